#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace bv {

// The hourglass while an operation runs; the normal pointer again whichever
// way the scope is left.
class WaitCursor {
public:
    explicit WaitCursor(bool setNow = true) {
        if (setNow)
            set();
    }
    ~WaitCursor() { restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void set() {
        if (!set_ && qGuiApp)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        set_ = true;
    }
    void restore() {
        if (set_ && qGuiApp)
            QGuiApplication::restoreOverrideCursor();
        set_ = false;
    }

private:
    bool set_ = false;
};

} // namespace bv
