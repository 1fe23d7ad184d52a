#include "records/windows/classcompanions.h"

#include "core/windows/navigator.h"
#include "records/classdata.h"
#include "records/windows/frmClasses.h"

namespace bv {

QWidget* OpenFromClassesWindow(AppContext& ctx, QWidget* classesWindow, const QString& name) {
    Navigator* nav = ctx.navigator;
    if (!nav)
        return nullptr;
    // The classes window keeps the caller code it was opened with.
    return nav->open(classesWindow, name, ctx.state.handOver.CallerCode);
}

void ReturnToClassesWindow(AppContext& ctx, QWidget* self, const QString& name) {
    self->hide();
    Navigator* nav = ctx.navigator;
    if (!nav)
        return;
    if (auto* classes = qobject_cast<frmClasses*>(nav->isRegistered(QStringLiteral("frmClasses"))
                                                      ? nav->window(QStringLiteral("frmClasses"))
                                                      : nullptr)) {
        classes->setEnabled(true);
        classes->show();
        classes->raise();
        classes->activateWindow();
        // The class shown again with its new count, unless it holds an edit not yet saved.
        if (ctx.state.RecordChanged == 0)
            classes->OpenClassFile();
        else
            LoadClassCount(ctx.state);
    }
    nav->unload(name);
}

} // namespace bv
