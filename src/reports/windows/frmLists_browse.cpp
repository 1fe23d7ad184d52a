#include "reports/windows/frmLists.h"

#include "core/windows/navigator.h"

namespace bv {

namespace {

// A window of the file finders, loaded afresh (the year's tree, the folder to start in).
QWidget* freshWindow(Navigator* nav, const QString& name) {
    if (!nav || !nav->isRegistered(name))
        return nullptr;
    nav->unload(name);
    return nav->window(name);
}

} // namespace

void frmLists::mnuBrowse_Click() {
    if (QWidget* browser = freshWindow(ctx_.navigator, QStringLiteral("frmBrowse"))) {
        setEnabled(false);
        browser->show();
        browser->activateWindow();
    }
}

void frmLists::mnuExplorer_Click() {
    if (QWidget* explorer = freshWindow(ctx_.navigator, QStringLiteral("frmExplorer"))) {
        setEnabled(false);
        explorer->show();
        explorer->activateWindow();
    }
}

} // namespace bv
