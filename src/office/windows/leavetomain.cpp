/*
 * Hands control from a leaving window back to caller "M", with a deferred delete where there is no
 * navigator.
 */
#include "office/windows/leavetomain.h"

#include "core/windows/navigator.h"

#include <QWidget>

namespace bv {

void LeaveToMainWindow(AppContext& ctx, QWidget* window, const QString& name) {
    window->hide();
    if (Navigator* nav = ctx.navigator) {
        nav->returnToCaller(QStringLiteral("M"));
        nav->unload(name);
    } else {
        window->deleteLater();
    }
}

} // namespace bv
