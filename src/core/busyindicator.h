#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace bv {

// The busy window as the rules code sees it: shown for a long operation, with a
// progress bar whose range and value the operation sets, closed at its end.
// The windows library supplies the real one (frmBusy); rules-only tests run without.
class BusyIndicator {
public:
    virtual ~BusyIndicator() = default;
    // callerCode picks the text ("CL", "EM"); empty follows the program's CallerCode.
    virtual void showFor(const QString& callerCode = QString(), int minimum = 0,
                         int maximum = 100) = 0;
    virtual void setRange(int minimum, int maximum) = 0;
    virtual void setProgress(int value) = 0;
    virtual void closeBusy() = 0;
};

using BusyFactory = std::function<std::unique_ptr<BusyIndicator>()>;

// The busy window for one operation, when the program has one: shown when
// made, closed when the operation's scope ends (or earlier by close()).
class BusyGuard {
public:
    explicit BusyGuard(const BusyFactory& factory, bool show = true) {
        if (show && factory)
            busy_ = factory();
        if (busy_)
            busy_->showFor();
    }
    ~BusyGuard() { close(); }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    void setRange(int minimum, int maximum) {
        if (busy_)
            busy_->setRange(minimum, maximum);
    }
    void setProgress(int value) {
        if (busy_)
            busy_->setProgress(value);
    }
    void close() {
        if (busy_)
            busy_->closeBusy();
        busy_.reset();
    }

private:
    std::unique_ptr<BusyIndicator> busy_;
};

} // namespace bv
