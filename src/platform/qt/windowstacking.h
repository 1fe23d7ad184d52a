#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace bv::platform {

// A window that opens another disables itself and stays on screen behind it. A
// click on the disabled window would bring it to the front with nothing there
// to answer the keys, and the working window hidden behind it. This keeps the
// window the user works in (the last enabled one that was active) in front:
// whenever a disabled window becomes active, that window is raised and
// activated again.
class EnabledWindowInFront : public QObject {
    Q_OBJECT
public:
    explicit EnabledWindowInFront(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> lastEnabled_;
};

// Installs it on the running application (the programs do; tests may).
void KeepEnabledWindowInFront();

} // namespace bv::platform
