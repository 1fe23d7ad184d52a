/*
 * Shows a POP3 mailbox page by page and lets the user read, answer or delete a message.
 * cmdLogIn_Click opens the session and counts the messages, LoadMessagePage fetches the headers of
 * one page, and a double-click downloads the whole message into a viewer whose result picks reply
 * or delete. The grid row, the sender and subject arrays and the server's message number must stay
 * in step throughout. A deletion ends the session and logs in again. The ways out wait until no
 * message is open and then go through leave.
 */
#include "reports/windows/frmReceiveEMail.h"

#include "core/helptopics.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/sendmail.h"
#include "core/settings.h"
#include "core/windows/centring.h"
#include "core/windows/clicklabel.h"
#include "core/windows/navigator.h"
#include "core/windows/screenfit.h"
#include "reports/bulkselections.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

namespace bv {

frmReceiveEMail::frmReceiveEMail(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    buildControls();
}

frmReceiveEMail::~frmReceiveEMail() {
    // Matters when the window is destroyed without leave, which would already have ended the
    // session and cleared PopObject.
    if (Connected && PopObject)
        PopObject->Disconnect();
}

void frmReceiveEMail::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(QStringLiteral("frmReceiveEMail"), [&ctx] { return new frmReceiveEMail(ctx); });
}

void frmReceiveEMail::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    centreOnScreen(this, -190);
    cmdLogIn->setFocus();
}

// --- login and pages -------------------------------------------------------------

void frmReceiveEMail::cmdLogIn_Click() {
    // Opens a fresh session and shows the first page. Any failure is reported and closes the
    // window through leave. LoadMessagePage needs PopObject and MessageCount, so both are set
    // before it is called.
    const ProgramState& st = ctx_.state;
    const MailSettings& m = st.mail;
    if (!ctx_.services.mail)
        return;
    PopObject = ctx_.services.mail->makePop3();
    // TLS follows the mail layer's rule for the POP3 port (995 from the start, STLS otherwise).
    PopObject->MailPort = m.PopPort;
    PopObject->MailServer = m.PopServer.trimmed();
    // The mailbox is opened with the account and password stored for sending.
    PopObject->Account = m.SmtpAccount.trimmed();
    PopObject->LogFile = InYearStudio(st, QStringLiteral("imap.log"));
    PopObject->PassWord = m.SmtpPassword.trimmed();
    PopObject->PreferredBodyFormat = 2;
    PopObject->AuthMode = m.UseApop.trimmed() == QLatin1String("1") ? 272 : 0;
    const int result = PopObject->Connect(0);
    // Set even when Connect fails, so that leave still calls Disconnect on the object.
    Connected = true;
    // A negative count is a failure as well. With result 0 and count -3 the message below reports
    // code -3; with a result other than 0 the count is not asked for and the result is reported.
    const int count = result == 0 ? PopObject->GetDownloadableCount() : 0;
    if (result != 0 || count < 0) {
        const QString why = MailFailureText(PopObject->LastFailure, st.CrLf);
        ctx_.dialogs().message(QStringLiteral("Brelvano E-Mail"),
                               QStringLiteral("Connection failure.  Code: ") +
                                   QString::number(result != 0 ? result : count) + QStringLiteral(".") +
                                   (why.isEmpty() ? QString() : st.CrLf + st.CrLf + why));
        leave();
        return;
    }
    MessageCount = count;
    setWindowTitle(MailboxCaption(MessageCount));
    PageCount = MailboxPageCount(MessageCount);
    CurrentPage = 0;
    LoadMessagePage();
}

void frmReceiveEMail::LoadMessagePage() {
    // The buttons stay off during the download, so the user can neither turn the page nor leave
    // halfway through.
    cmdNext->setEnabled(false);
    cmdPrev->setEnabled(false);
    cmdEsc->setEnabled(false);
    ListView1->clear();
    Image2->hide();
    Image1->show();
    pageShown_ = false;
    // The grid is filled from the first entry of Messages onwards, so headers of the former page
    // must not linger there.
    PopObject->DeleteAll();
    cmdLogIn->setEnabled(false);

    const int first = MailboxPageFirst(CurrentPage);
    const int last = MailboxPageLast(CurrentPage, MessageCount);
    for (int n = first; n <= last; ++n) {
        const int r = PopObject->DownloadSingleMessageHeaders(n);
        // One failed header gives up the whole page and ends the session. The page and login
        // buttons stay disabled, so leaving is all that remains.
        if (r < 0) {
            ctx_.dialogs().message(QStringLiteral("Brelvano"),
                                   QStringLiteral("Download failure.  Code: ") + QString::number(r) +
                                       QStringLiteral("."));
            UnLoading();
            // Esc stays: the window must not trap the user.
            cmdEsc->setEnabled(true);
            return;
        }
    }
    // A short last page fills only some slots; clearing them first keeps the former page's senders
    // out of the rest.
    SenderAddresses.fill(QString());
    SenderNames.fill(QString());
    MessageSubjects.fill(QString());
    int p = 0;
    for (const platform::MailMessage& msg : PopObject->Messages) {
        // Slots are counted from 1, so grid row 0 belongs to slot 1 and slot 0 stays empty. The
        // check stops before an index beyond the page size is written.
        if (++p > kMailboxPageSize)
            break;
        auto* item = new QTreeWidgetItem(ListView1, {MailboxDateColumn(msg.Date), msg.From, msg.Subject});
        Q_UNUSED(item);
        SenderAddresses[std::size_t(p)] = msg.FromAddr;
        MessageSubjects[std::size_t(p)] = msg.Subject;
        SenderNames[std::size_t(p)] = msg.From;
    }
    // Senders and subjects read whole where the screen has the room.
    FitGridToColumns(ListView1, twipsToPixels(7600));
    cmdPrev->setEnabled(CurrentPage > 0);
    // There is a next page if messages remain after the last one shown here.
    cmdNext->setEnabled(MessageCount > last);
    Image1->hide();
    Image2->show();
    pageShown_ = true;
    cmdEsc->setEnabled(true);
    showPageText();
}

void frmReceiveEMail::showPageText() {
    // An empty text leaves the status bar as it is.
    const QString text = MailboxStatusText(CurrentPage, MessageCount);
    if (!text.isEmpty())
        StatusBar1->showMessage(text);
}

void frmReceiveEMail::cmdPrev_Click() {
    if (CurrentPage <= 0 || !PopObject)
        return;
    --CurrentPage;
    LoadMessagePage();
}

void frmReceiveEMail::cmdNext_Click() {
    // Pages count from 0: with PageCount 3 the last page is 2, and 2 + 1 >= 3 stops there.
    if (CurrentPage + 1 >= PageCount || !PopObject)
        return;
    ++CurrentPage;
    LoadMessagePage();
}

// --- a message --------------------------------------------------------------------

void frmReceiveEMail::ListView1_Click(int row) {
    // Turns a grid row into a slot number starting at 1. A row outside the page leaves the former
    // selection in place.
    if (row >= 0 && row < kMailboxPageSize)
        SelectedIndex = row + 1;
}

void frmReceiveEMail::ListView1_DblClick(int row) {
    ListView1_Click(row);
    if (!PopObject || SelectedIndex < 1 || !pageShown_)
        return;
    HandOverState& h = ctx_.state.handOver;
    // Makes Esc, the picture and the window's close button refuse to leave while the viewer is up.
    MessageOpen = true;
    h.MailSubject.clear();
    PopObject->PreferredBodyFormat = 2;
    // Server numbers run on across pages. The fifth row gives SelectedIndex 5, so it is message 5
    // on page 0 and kMailboxPageSize + 5 on page 1.
    const int n = CurrentPage * kMailboxPageSize + SelectedIndex;
    const int index = PopObject->DownloadSingleMessage(n);
    // A failed download gives 0, which matches neither branch below, so only the status text is
    // refreshed.
    const int shown = index > 0 ? PopObject->DoViewDlg(index, QStringLiteral("Message"), 3) : 0;
    // Whatever the viewer gave, or a failed download: the message is no longer open.
    MessageOpen = false;
    const std::size_t i = std::size_t(SelectedIndex);
    // 12 leads to a reply. The sender's data goes into the shared hand-over state for
    // SendOneEMail, and the second recipient, copy address and attachment are emptied so that
    // nothing from an earlier mail is sent along.
    if (shown == 12) {
        h.MailTo = SenderAddresses[i];
        h.MailToName = SenderNames[i];
        h.MailSubject = QStringLiteral("Re: ") + MessageSubjects[i].trimmed();
        h.MailTo2.clear();
        h.MailCopyAddress.clear();
        h.MailAttachment.clear();
        SendOneEMail(ctx_);
        h.MailSubject.clear();
    } else if (shown == 11) {
        // Only a result of 0 counts as deleted; otherwise the grid stays as it was.
        if (PopObject->DeleteSingleMessage(n) == 0) {
            ListView1->clear();
            // Copied, because the sender names are wiped further down.
            const QString name = SenderNames[i];
            const QString& crLf = ctx_.state.CrLf;
            // The wording of the notice changes with even and odd months; both forms give the
            // message number and the sender.
            if (ctx_.clock().today().month() % 2 == 0)
                ctx_.dialogs().message(QStringLiteral("Brelvano Delete Message"),
                                       QStringLiteral("Brelvano has taken Message Number ") + QString::number(n) +
                                           QStringLiteral(", from") + crLf + name +
                                           QStringLiteral(", off your server."));
            else
                ctx_.dialogs().message(QStringLiteral("Delete Message #") + QString::number(n),
                                       QStringLiteral("Brelvano has removed ") + name + QStringLiteral(" 's") +
                                           crLf + QStringLiteral("message from your server."));
            // The deletion takes effect when the session ends; then a new login numbers afresh.
            PopObject->Disconnect();
            Connected = false;
            SelectedIndex = 0;
            PageCount = 0;
            CurrentPage = 0;
            MessageCount = 0;
            SenderAddresses.fill(QString());
            SenderNames.fill(QString());
            MessageSubjects.fill(QString());
            PopObject.reset();
            pageShown_ = false;
            // Called directly, so it works although the login button is disabled. It draws the
            // page itself or leaves the window, hence the return straight after it.
            cmdLogIn_Click();
            return;
        }
    }
    showPageText();
}

// --- closing ----------------------------------------------------------------------

bool frmReceiveEMail::refuseWhileMessageOpen() {
    if (!MessageOpen)
        return false;
    ctx_.dialogs().message(QStringLiteral("Displayed Message Open?"),
                           QStringLiteral("Brelvano believes that you have a displayed Message open and minimized.") +
                               ctx_.state.CrLf + QStringLiteral("Please find it on the Windows Task bar and close it."));
    return true;
}

void frmReceiveEMail::closingEffect() {
    // Without a full page on screen there is nothing to clear, so the pauses are skipped.
    if (!pageShown_)
        return;
    ListView1->clear();
    ctx_.clock().wait(200);
    Image2->hide();
    Image1->show();
    ctx_.clock().wait(400);
    pageShown_ = false;
}

void frmReceiveEMail::UnLoading() {
    // Ends the session but keeps PopObject. A second call does nothing, since pageShown_ and
    // Connected are false by then.
    closingEffect();
    if (Connected && PopObject)
        PopObject->Disconnect();
    Connected = false;
}

void frmReceiveEMail::leave() {
    if (left_)
        return;
    // Comes before the reset because Disconnect needs the object. The navigator's unload is the
    // last step, so nothing here uses the window after it.
    UnLoading();
    PopObject.reset();
    left_ = true;
    hide();
    if (Navigator* nav = ctx_.navigator) {
        nav->returnToCaller(QStringLiteral("M"));
        nav->unload(QStringLiteral("frmReceiveEMail"));
    }
}

void frmReceiveEMail::cmdEsc_Click() {
    // The Escape key also comes here through keyPressEvent, so the button's state is checked to
    // ignore the key while a page loads.
    if (!cmdEsc->isEnabled() || refuseWhileMessageOpen())
        return;
    leave();
}

void frmReceiveEMail::Image2_Click() {
    if (refuseWhileMessageOpen())
        return;
    leave();
}

void frmReceiveEMail::Command1_Click() {
    ShowHelpTopic(ctx_, help::ReceiveDisplayDeleteReplyToEMail);
}

void frmReceiveEMail::closeEvent(QCloseEvent* event) {
    if (left_) {
        event->accept();
        return;
    }
    // A close by the user is held back and turned into leave, if no message is open and no page is
    // loading. Once left_ is set, the event is accepted.
    event->ignore();
    if (!refuseWhileMessageOpen() && cmdEsc->isEnabled())
        leave();
}

void frmReceiveEMail::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cmdEsc_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace bv
