#include "office/windows/frmAbout.h"

#include "core/webpages.h"
#include "core/windows/navigator.h"
#include "office/windows/leavetomain.h"
#include "core/windows/waitcursor.h"

#include <QCloseEvent>

namespace bv {

void frmAbout::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(QStringLiteral("frmAbout"), [&ctx] { return new frmAbout(ctx); });
}

void frmAbout::openPage(const QString& url) {
    {
        WaitCursor wait;
        // Only an http or https address is handed to the browser; no command is built from it.
        if (platform::Shell* shell = ctx_.services.shell)
            shell->openUrl(url);
    }
    cmdOK_Click();
}

void frmAbout::lblURL1_Click() {
    openPage(ProductHomePage);
}

void frmAbout::lblURL2_Click() {
    openPage(ProductUpdatePage);
}

void frmAbout::lblURL3_Click() {
    openPage(ProductSupportPage);
}

void frmAbout::Label3_Click() {
    openPage(ProductSupportPage);
}

void frmAbout::cmdOK_Click() {
    if (leaving_)
        return;
    leaving_ = true;
    LeaveToMainWindow(ctx_, this, QStringLiteral("frmAbout"));
}

// Esc answers the "Esc" button.
void frmAbout::reject() {
    cmdOK_Click();
}

void frmAbout::closeEvent(QCloseEvent* event) {
    cmdOK_Click();
    event->accept();
}

} // namespace bv
