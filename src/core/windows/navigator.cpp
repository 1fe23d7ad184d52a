#include "core/windows/navigator.h"

namespace bv {

Navigator::Navigator(ProgramState& state, QObject* parent) : QObject(parent), state_(state) {}

void Navigator::registerWindow(const QString& name, Factory factory) {
    factories_.insert(name, std::move(factory));
}

bool Navigator::isRegistered(const QString& name) const {
    return factories_.contains(name);
}

QWidget* Navigator::window(const QString& name) {
    auto it = windows_.find(name);
    if (it != windows_.end() && !it->isNull())
        return it->data();
    auto f = factories_.find(name);
    if (f == factories_.end())
        return nullptr;
    QWidget* w = (*f)();
    windows_.insert(name, w);
    return w;
}

void Navigator::unload(const QString& name) {
    auto it = windows_.find(name);
    if (it == windows_.end())
        return;
    if (!it->isNull())
        it->data()->deleteLater();
    windows_.erase(it);
}

void Navigator::reloadHidden(const QString& name, bool keepPlace) {
    if (!isRegistered(name))
        return;
    int place = 0;
    if (keepPlace) {
        if (auto* old = dynamic_cast<KeepsPlace*>(windows_.value(name).data()))
            place = old->shownPlace();
    }
    unload(name);
    QWidget* w = window(name);
    if (!w)
        return;
    w->hide();
    if (auto* fresh = dynamic_cast<KeepsPlace*>(w); fresh && place > 0)
        fresh->showPlace(place);
}

void Navigator::setCallerWindow(const QString& callerCode, const QString& windowName,
                                std::function<void()> refresh) {
    callers_.insert(callerCode, CallerEntry{windowName, std::move(refresh)});
}

QWidget* Navigator::open(QWidget* opener, const QString& target, const QString& callerCode) {
    if (!isRegistered(target))
        return nullptr;
    // Set before the target is made: its Form_Load reads whom it serves.
    state_.handOver.CallerCode = callerCode;
    QWidget* w = window(target);
    if (!w)
        return nullptr;
    if (opener)
        opener->setEnabled(false);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void Navigator::returnToCaller(const QString& callerCode) {
    auto it = callers_.find(callerCode);
    if (it == callers_.end())
        it = callers_.find(QStringLiteral("M"));
    if (it == callers_.end())
        return;
    QWidget* w = window(it->window);
    if (!w)
        return;
    w->setEnabled(true);
    // A window the desktop brought back from minimized may still ask to be
    // shown so (its own state and hints were never told): shown, it would stay
    // off the screen with nothing else up. It is asked for as a normal window.
    if (!w->isVisible() && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        w->setWindowState(Qt::WindowMinimized);
        w->setWindowState(Qt::WindowNoState);
    }
    w->show();
    w->raise();
    // The window that was left had the keyboard: the caller takes it back, or
    // its shortcuts (the main window's F5) find no active window to answer in.
    w->activateWindow();
    if (it->refresh)
        it->refresh();
}

void Navigator::leaveTo(const QString& windowName, const QString& opener,
                        const QString& target) {
    const QString code = target == QLatin1String("S") || target == QLatin1String("F")
                             ? target
                             : QStringLiteral("M");
    if (QWidget* self = windows_.value(windowName))
        self->hide();
    const QString openerWindow = opener == QLatin1String("S")   ? QStringLiteral("frmSRD")
                                 : opener == QLatin1String("F") ? QStringLiteral("frmFRD")
                                                                : QString();
    if (!openerWindow.isEmpty() && opener != code && isRegistered(openerWindow)) {
        if (QWidget* w = window(openerWindow)) {
            w->setEnabled(true);
            w->hide();
        }
    }
    state_.handOver.CallerCode = code;
    returnToCaller(code);
    unload(windowName);
}

bool Navigator::enableCaller(const QString& callerCode) {
    auto it = callers_.find(callerCode);
    if (it == callers_.end())
        return false;
    QWidget* w = window(it->window);
    if (!w)
        return false;
    w->setEnabled(true);
    if (w->isVisible())
        w->activateWindow();
    return true;
}

bool Navigator::refreshCaller(const QString& callerCode) {
    auto it = callers_.find(callerCode);
    if (it == callers_.end() || !it->refresh)
        return false;
    it->refresh();
    return true;
}

} // namespace bv
