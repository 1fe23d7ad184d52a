/*
 * Loads, checks, saves and mails the two e-mail addresses of one student or family. Form_Load
 * turns the caller's code and the shared record buffers into account_, which then decides the
 * file, the name and the opener for the rest of the window's life. A box is checked as it is left
 * and both are checked again before saving or mailing, so a refused text stays in its box with the
 * caret at the trouble. Leaving goes through cmdEsc_Click, which gives control back to the caller
 * and unloads the window.
 */
#include "records/windows/frmEMailAddresses.h"

#include "core/data/lookups.h"
#include "core/files/fileproblem.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/sendmail.h"
#include "core/settings.h"
#include "core/windows/centring.h"
#include "core/windows/navigator.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bv {

using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

void frmEMailAddresses::registerWith(Navigator& navigator, AppContext& ctx) {
    // The factory keeps a reference to the context, so the context must outlive the registration.
    // The account is read in Form_Load, after the caller has set CallerCode and the record buffer.
    navigator.registerWindow(QStringLiteral("frmEMailAddresses"), [&ctx] {
        auto* w = new frmEMailAddresses(ctx);
        w->Form_Load();
        return w;
    });
}

void frmEMailAddresses::Form_Load() {
    const ProgramState& st = ctx_.state;
    callerCode_ = st.handOver.CallerCode;
    account_ = {};
    // Code "F" means a family; with another code the student record buffer is used.
    account_.family = callerCode_ == QLatin1String("F");
    if (account_.family) {
        const FamilyRecord& f = st.files.FamilyRec;
        account_.number = f.Number;
        account_.name = f.MailingName.trimmed();
        account_.familyName = f.Name.trimmed();
    } else {
        const StudentRecord& s = st.files.StudentRec;
        account_.number = s.Number;
        account_.name = FirstNameFirst(s.Name).trimmed();
    }
    lblName->setText(QString::number(account_.number) + QLatin1Char(' ') + account_.name);
    const QString path = EMailAddressesPath(st, account_.family);
    const EMailAddressesOnFile found = FindEMailAddresses(path, account_.number);
    // A failed read is reported, and loading then goes on with what the result holds, so the
    // window still opens.
    if (!found.readOk)
        ReportFileProblem(ctx_, QStringLiteral("read"), path, found.error);
    txtAddress[1]->setText(found.address1);
    txtAddress[2]->setText(found.address2);
    // Shown as left; what they hold is judged as the user leaves them, or by Save.
    for (int i = 1; i <= 2; ++i)
        showLeft(txtAddress[std::size_t(i)]);
    cmdSendEMail->setToolTip(QStringLiteral(" Send E-Mail To ") + lblName->text() +
                             QLatin1Char(' '));
}

void frmEMailAddresses::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    adjustSize();
    // The size is taken after Form_Load has set the name, so a long name widens the window before
    // its size is fixed.
    setFixedSize(size());
    centreOnScreen(this, 110);
}

// The record window that opened this one: the student window for "S", the family window for "F".
QWidget* frmEMailAddresses::opener() const {
    const QString name = account_.family ? QStringLiteral("frmFRD") : QStringLiteral("frmSRD");
    Navigator* nav = ctx_.navigator;
    return nav && nav->isRegistered(name) ? nav->window(name) : nullptr;
}

// The opener's "E" panel (panel 3 of its status bar).
void frmEMailAddresses::setOpenerPanel(const QString& text) {
    if (QWidget* w = opener())
        if (auto* panel = w->findChild<QLabel*>(QStringLiteral("StatusBar1_3")))
            panel->setText(text);
}

void frmEMailAddresses::saveAddresses() {
    SaveEMailAddresses(ctx_, account_, txtAddress[1]->text(), txtAddress[2]->text(),
                       [this](bool on) { setOpenerPanel(on ? QStringLiteral("E") : QString()); });
}

void frmEMailAddresses::SaveStudentEMailAddresses() {
    saveAddresses();
}

void frmEMailAddresses::SaveFamilyEMailAddresses() {
    saveAddresses();
}

// Nothing is written unless both boxes pass; an address that is refused blocks the save of the
// other one too.
void frmEMailAddresses::cmdSave_Click() {
    if (!addressesHeld())
        return;
    if (account_.family)
        SaveFamilyEMailAddresses();
    else
        SaveStudentEMailAddresses();
}

// The checks run from the general to the particular: practice year, text of both boxes, then a
// first address to send to. The hand-over values are set after the last of them, so a refused send
// leaves them as they were.
void frmEMailAddresses::cmdSendEMail_Click() {
    ProgramState& st = ctx_.state;
    if (st.folders.CurrentYear == PracticeYear) {
        ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Practice Year Information"),
            QStringLiteral(
                "Students in the Practice Year (0000-00) do not have E-Mail Addresses."),
            Icon::Information, Buttons::OK});
        return;
    }
    if (!addressesHeld())
        return;
    if (txtAddress[1]->text().trimmed().isEmpty()) {
        ctx_.dialogs().message(
            MessageSpec{QStringLiteral("E-Mail Problem"),
                        QStringLiteral("There is no E-Mail Address associated with this record."),
                        Icon::Critical, Buttons::OK});
        return;
    }
    // The second address is handed over twice, as copy address and as MailTo2, and may be empty.
    // The name for a family comes from its Name, not from the mailing name in the title.
    HandOverState& h = st.handOver;
    h.MailCopyAddress = txtAddress[2]->text();
    h.MailTo2 = txtAddress[2]->text();
    h.MailTo = txtAddress[1]->text().trimmed();
    h.MailToName = account_.family ? FirstNameFirst(st.files.FamilyRec.Name).trimmed()
                                   : account_.name;
    SendOneEMail(ctx_);
}

void frmEMailAddresses::cmdHelp_Click() {
    ShowHelpTopic(ctx_, help::EMailAddresses);
}

void frmEMailAddresses::cmdEsc_Click() {
    ProgramState& st = ctx_.state;
    // The opener is looked up while the window is still loaded; its panel gets its raised frame
    // back before the caller is enabled.
    if (QWidget* w = opener()) {
        if (auto* panel = w->findChild<QFrame*>(QStringLiteral("StatusBar1_3")))
            panel->setFrameShadow(QFrame::Raised);
    }
    // Uses the code kept at load, since the shared one may have changed in the meantime. The
    // shared code is cleared right after.
    if (ctx_.navigator)
        ctx_.navigator->enableCaller(callerCode_);
    st.handOver.CallerCode.clear();
    st.handOver.MailCopyAddress.clear();
    hide();
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmEMailAddresses"));
}

// QDialog calls this for the Esc key. Its own version would just hide the dialog and leave the
// caller disabled.
void frmEMailAddresses::reject() {
    cmdEsc_Click();
}

void frmEMailAddresses::txtAddress_GotFocus(int index) {
    txtAddress[static_cast<std::size_t>(index)]->setStyleSheet(
        QStringLiteral("QLineEdit { background: rgb(255,255,192); color: red; }"));
}

void frmEMailAddresses::showLeft(QLineEdit* box) {
    box->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: rgb(0,100,0); }"));
}

// The message about a refused address takes the focus and can bring a second leave of a box while
// the first is running. leaving_ makes that second leave restore the colours and nothing more, so
// no message follows from it.
void frmEMailAddresses::txtAddress_LostFocus(int index) {
    QLineEdit* t = txtAddress[static_cast<std::size_t>(index)];
    showLeft(t);
    if (leaving_)
        return;
    const QString text = t->text().trimmed();
    if (text != t->text())
        t->setText(text);
    if (!IsEMailAddressText(text)) {
        leaving_ = true;
        refuseAddress(t, true);
        leaving_ = false;
    }
}

void frmEMailAddresses::refuseAddress(QLineEdit* box, bool say) {
    if (say)
        NotAnEMailAddressMessage(ctx_);
    // The address stays for correcting, the caret at what is refused there.
    box->setFocus(Qt::OtherFocusReason);
    // The position is worked out from the box's present text, so the caret lands on the place to
    // correct.
    box->setCursorPosition(int(EMailAddressRefusedAt(box->text())));
}

// Stops at the first box that fails, so one refusal is shown at a time. Blanks around an address
// are ignored here.
bool frmEMailAddresses::addressesHeld() {
    for (std::size_t i = 1; i <= 2; ++i) {
        QLineEdit* t = txtAddress[i];
        if (IsEMailAddressText(t->text().trimmed()))
            continue;
        // A box holding the caret with what is no address was refused as the
        // click that brought us here left it: it has said so already.
        refuseAddress(t, !t->hasFocus());
        return false;
    }
    return true;
}

// True means the key is used up. Backspace (8) goes through to the box, and Enter (13) moves on to
// the next control.
bool frmEMailAddresses::txtAddress_KeyPress(int index, int charCode) {
    if (charCode == 8)
        return false;
    if (charCode == 13) {
        focusNextChild();
        return true;
    }
    // A QChar holds one 16-bit unit, so codes from 0x10000 up are refused before the conversion
    // could cut them short.
    if (charCode > 0 && charCode < 0x10000 && IsEMailAddressCharacter(QChar(charCode)))
        return false;
    ctx_.dialogs().beep();
    // A character that can not stand in an address beeps and empties the whole box, so the address
    // is typed again from the start.
    txtAddress[static_cast<std::size_t>(index)]->clear();
    return true;
}

} // namespace bv
