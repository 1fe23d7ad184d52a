/*
 * Builds the mail page of the configuration window, moves its values between the controls and the
 * shared settings in ctx_.state.mail, and prints them. buildMailTab has to run first, because
 * loading, saving and printing use the control pointers it sets. loadMailTab fills the controls
 * from the settings; saveMailTab copies them back and passes the result to SaveMailSettings. In
 * between, mailBox_LostFocus and txtPopPort_Click replace a zero entry with a default. Help texts
 * are tied to the controls by object name, so a control and its table entry must be spelled alike.
 */
#include "office/windows/frmConfigMain.h"

#include "core/helptopics.h"
#include "core/messagebox.h"
#include "core/files/textfiles.h"
#include "core/mailsettings.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "core/windows/clicklabel.h"
#include "core/windows/controlevents.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// The E-Mail tab (13): the school's mail account, checked, saved and printed.

namespace bv {


namespace {

const QString kTitle = QStringLiteral("E-Mail Configuration");

// One help entry. The control field is the object name that mailLabel_RightClick searches for.
// Both char strings are read as Latin-1, so a character outside that set would come out wrong.
struct MailHelp {
    const char* control;
    const char* title;
    // May be empty, as it is for lblReplyTo, whose text is put together at the moment of the
    // right-click.
    QStringList paragraphs;
};

// Puts one blank line between two paragraphs and nothing after the last. An empty list gives an
// empty string.
QString Join(const QStringList& paragraphs) {
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

// The table is built on the first call and kept until the program ends, so references to its
// entries stay valid. It can hold fixed text only: the Reply-To help quotes the current sender
// address, which a table built once could not follow.
const std::vector<MailHelp>& HelpTexts() {
    static const std::vector<MailHelp> texts{
        {"lblEMailAddress", "E-Mail Configuration Help - Your E-Mail Address",
         {"Enter your E-Mail address.",
          "For example, [office@yourstudio.com] or [YourStudio@yourisp.net].  Case does not matter in "
          "E-Mail addresses.  You can use all UPPER case, or all lower case, or a combination of UPPER / "
          "lower case."}},
        {"lblEMailSMTPServer", "E-Mail Configuration Help - Your SMTP Mail Server",
         {"Enter your Outgoing SMTP Mail Server.",
          "[smtp.yourisp.net]\r\n[mail.yourstudio.com]",
          "You can find this from Outlook Express, Tools, Accounts, Mail, Properties.  Or, you can\r\n"
          "contact your ISP.  They can tell you what it is."}},
        {"lblPort", "E-Mail Configuration Help - Your Outgoing Port",
         {"This is the Outgoing port - computer connection point used with the TCP/IP protocol - for your "
          "ISP.  The default is Port 25.  Most Brelvano Users will use 25.  You should not change this "
          "default unless you have specific knowledge that your server uses a different port.  AOL, for "
          "example, uses Port 587.",
          "If you have a client, which is not a mail server, it can not use port 25.  Instead, the client "
          "system will usually choose a port above 1024.  If you have a special case, you can find the "
          "port number by checking with your web hosting service.",
          "You can find your Outgoing Port# from Outlook Express, Tools, Accounts, Mail, Properties.  Or, "
          "you can contact your ISP.  They can tell you what it is.",
          "If your ISP Server requires SSL, then you must use Port 465.  For more details, please see the "
          "FAQ on our web site."}},
        {"chkServerAuthentication", "E-Mail Configuration Help - ESMTP Authentication",
         {"Some servers require that a user authentication code be sent before being able to access an "
          "account.  If your server requires this, then place a check in the Check Box.  Brelvano will "
          "then send the ESMTP authentication code.",
          "You can find if this is a requirement for you from Outlook Express, Tools, Accounts, Mail, "
          "Properties.  Or, you can contact your ISP.  They can tell you if it is required."}},
        {"lblEMailAccountName", "E-Mail Configuration Help - Your Account Name",
         {"Enter your E-Mail Account Name.",
          "Usually, the account name is the part of your E-Mail address before the @ sign.  For example, "
          "if your address is [office@yourstudio.com], your account name is [office].",
          "In come cases, the account name is the entire E-Mail address, not just the part before the @ "
          "sign.\r\n[office@yourstudio.com]  You may need to experiment.",
          "You can find the Account name from Outlook Express, Tools, Accounts, Mail, Properties."}},
        {"lblEMailPassword", "E-Mail Configuration Help - Your Password",
         {"Enter your Internet Password.",
          "This is the password that you use to access your account on the Internet.  It is case "
          "sensitive."}},
        {"chkOptionFlags", "E-Mail Configuration Help",
         {"When this box is checked along with ESMTP authentication box, the authentication account name "
          "will not be appended to the end of the MAIL FROM command.",
          "This option is to be used for servers which reject the MAIL FROM command when the "
          "authentication account name is appended.",
          "The default is checked.  You should not change this default unless told to do so by Brelvano "
          "Support."}},
        {"lblPOPServer", "E-Mail Configuration Help - Your POP3 Mail Server",
         {"Enter the name of your Incoming POP3 Mail Server.",
          "[pop.yourisp.net]\r\n[mail.yourstudio.com]",
          "You can find this from Outlook Express, Tools, Accounts, Mail, Properties.  Or, you can\r\n"
          "contact your ISP.  They can tell you what it is.",
          "For more details, please see FAQ #14 on our web site."}},
        {"lblPopPort", "E-Mail Configuration Help - Your InComing Port",
         {"POP3 mail servers listen for mail requests and forward mail to the requesting party. The "
          "default port on which the POP3 server listens for these requests is 110.  You should use that "
          "Port.",
          "However, if your ISP Server requires SSL, then change that Port to 995. (You will also need to "
          "change the Outgoing SMTP Port to 465.)",
          "For more details, please see the FAQ on our web site."}},
        {"chkAPOP", "E-Mail Configuration Help - Encrypted Password",
         {"Brelvano sends your Password as clear text unless your server supports the optional high "
          "security APOP authentication.  If so, Brelvano uses that method which seriously reduces the "
          "chance of a third party capturing your password.",
          "If you want Brelvano to encrypt your password for greater security, you should place a check "
          "mark in the APOP Check Box.  That is the default.  We do not recommend that you change that "
          "default unless told to do so by Brelvano Support."}},
        {"lblMaxEMails", "E-Mail Configuration Help - Bulk E-Mailing",
         {"Your ISP may limit the number of continuous E-Mails that can be sent through its server on one "
          "connection.  This is to prevent you from sending SPAM.  That limit may be as few as 20.  Many "
          "ISPs set limits.",
          "Brelvano anticipates this.  It sends only 21 E-Mails on one open connection.  It then closes "
          "that connection, pauses for 2.5 seconds, then opens another connection, sends another 21 "
          "E-Mails, closes that connection, etc., etc., until all E-Mails are sent."}},
        {"lblPauseTime", "E-Mail Configuration Help - Bulk E-Mailing",
         {"This is the time in seconds that Brelvano pauses between connections when it sends many "
          "E-Mails.  The default is 2.5 seconds."}},
        {"lblReplyTo", "E-Mail Configuration Help - Reply-To Address", {}},
    };
    return texts;
}

} // namespace

// Creates the controls, their help handlers and the button row inside f. The group box must
// already have a QVBoxLayout, since the static_cast does not check this and another layout type
// would be undefined behaviour. The controls get f as their parent, so Qt deletes them together
// with it.
void frmConfigMain::buildMailTab(QGroupBox* f) {
    auto* v = static_cast<QVBoxLayout*>(f->layout());
    auto* grid = new QGridLayout;
    const QString tip = QStringLiteral(" Right-click The Label To The Left For Help ");
    // Shared by box and check through reference capture. Each uses the current row and then moves
    // on, so the order of the calls below is the order on the screen: the address gets row 0, the
    // SMTP server row 1, the port row 2 and the authentication check box row 3.
    int row = 0;
    auto labelFor = [&](const char* name, const QString& caption) {
        auto* l = new ClickLabel(caption, f);
        l->setObjectName(QString::fromLatin1(name));
        // The pointer l is captured by value because the local variable is gone by the time the
        // handler runs. The object name is read at the click and serves as the key into HelpTexts.
        events_->attach(l, {.rightClick = [this, l] { mailLabel_RightClick(l->objectName()); }});
        return l;
    };
    // Adds a label in column 0 and its text box in column 1. The two port boxes pass a maxLength
    // of 5, which is enough for 65535, the highest TCP port; the others leave it at 0.
    auto box = [&](const char* labelName, const QString& caption, const char* name, int maxLength = 0) {
        QLineEdit* t = textBox(f, name, maxLength);
        t->setToolTip(tip);
        // Marks the entry of this text box as belonging to the mail page. It is done here so that
        // a box added through this helper cannot miss the mark.
        boxes_[t].mail = true;
        grid->addWidget(labelFor(labelName, caption), row, 0, Qt::AlignRight);
        grid->addWidget(t, row, 1);
        ++row;
        return t;
    };
    // A check box carries its own caption, so it fills column 1 alone and has no label to click.
    // Its help key is therefore its own name, such as chkAPOP, where a text box uses the name of
    // its label.
    auto check = [&](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, f);
        c->setObjectName(QString::fromLatin1(name));
        events_->attach(c, {.rightClick = [this, c] { mailLabel_RightClick(c->objectName()); }});
        grid->addWidget(c, row, 1);
        ++row;
        return c;
    };
    txtEMailAddress = box("lblEMailAddress", QStringLiteral("My E-Mail Address:"), "txtEMailAddress");
    txtEMailSMTPServer =
        box("lblEMailSMTPServer", QStringLiteral("My Outgoing Mail SMTP Server:"), "txtEMailSMTPServer");
    txtPort = box("lblPort", QStringLiteral("Port #:"), "txtPort", 5);
    chkServerAuthentication = check("chkServerAuthentication", QStringLiteral("My Server Requires Authentication"));
    txtEMailAccountName = box("lblEMailAccountName", QStringLiteral(" Account Name:"), "txtEMailAccountName");
    txtEMailPassword = box("lblEMailPassword", QStringLiteral("Password:"), "txtEMailPassword");
    // Hides the characters on the screen only. text() still returns the real password, which
    // saveMailTab relies on.
    txtEMailPassword->setEchoMode(QLineEdit::Password);
    chkOptionFlags = check("chkOptionFlags", QStringLiteral("OptionFlags"));
    // Qt emits toggled for changes made by code as well as by clicks, so setChecked in loadMailTab
    // also comes through here. Setting the state the box already has emits nothing.
    connect(chkOptionFlags, &QCheckBox::toggled, this, [this](bool on) {
        chkOptionFlags->setStyleSheet(on ? QStringLiteral("color: #000080") : QStringLiteral("color: grey"));
    });
    txtPOPServer = box("lblPOPServer", QStringLiteral("My Incoming Mail POP Server:"), "txtPOPServer");
    txtPopPort = box("lblPopPort", QStringLiteral("Port #:"), "txtPopPort", 5);
    // Replaces the general tip that box has just set, so it must come after that call.
    txtPopPort->setToolTip(QStringLiteral(" Incoming POP Port Number "));
    // This box gets a click handler besides the focus and key handlers. Its zero check hangs on
    // that click, because mailBox_LostFocus has no branch for txtPopPort.
    events_->attach(txtPopPort, {.gotFocus = [this] { box_GotFocus(txtPopPort); },
                                 .lostFocus = [this] { box_LostFocus(txtPopPort); },
                                 .keyPress = [this](int c) { return box_KeyPress(txtPopPort, c); },
                                 .click = [this] { txtPopPort_Click(); }});
    chkAPOP = check("chkAPOP", QStringLiteral("APOP Authentication"));
    txtMaxEMails = box("lblMaxEMails", QStringLiteral("Maximum Continuous E-Mails On A Single Connection:"),
                       "txtMaxEMails");
    txtPauseTime = box("lblPauseTime", QStringLiteral("Pause Time Between Connections:"), "txtPauseTime");
    txtPauseTime->setToolTip(QStringLiteral(" Number of Seconds "));
    txtReplyTo = box("lblReplyTo", QStringLiteral("Reply-To Address:"), "txtReplyTo");
    v->addLayout(grid);
    auto* hint = new QLabel(QStringLiteral("Right-click any label for help."), f);
    hint->setObjectName(QStringLiteral("lblRightClickHelp"));
    v->addWidget(hint);
    cmdEMailSave = button(f, "cmdEMailSave", QStringLiteral("&Save"), &frmConfigMain::cmdEMailSave_Click);
    cmdEMailPrint = button(f, "cmdEMailPrint", QStringLiteral("&Print"), &frmConfigMain::cmdEMailPrint_Click);
    cmdEMailHelp = button(f, "cmdEMailHelp", QStringLiteral("&Help"), nullptr);
    // The button was made without a handler because the help call needs a topic as well as the
    // context; the lambda supplies both.
    connect(cmdEMailHelp, &QPushButton::clicked, this,
            [this] { ShowHelpTopic(ctx_, help::BrelvanoEMailConfiguration); });
    auto* h = new QHBoxLayout;
    h->addWidget(cmdEMailSave);
    h->addWidget(cmdEMailPrint);
    h->addWidget(cmdEMailHelp);
    h->addStretch();
    v->addLayout(h);
    v->addStretch();
}

// Overwrites what the controls hold, so typing that was not saved is lost. The three switches are
// stored as text: exactly "1", or "256" for chkOptionFlags, ticks the box, and any other value, an
// empty one included, clears it.
void frmConfigMain::loadMailTab() {
    const MailSettings& m = ctx_.state.mail;
    txtEMailAddress->setText(m.FromAddress);
    txtEMailSMTPServer->setText(m.MailServer);
    txtPort->setText(QString::number(m.MailPort));
    chkServerAuthentication->setChecked(m.SmtpAuthentication == QLatin1String("1"));
    txtEMailAccountName->setText(m.SmtpAccount);
    txtEMailPassword->setText(m.SmtpPassword);
    chkOptionFlags->setChecked(m.MailOptionFlags == QLatin1String("256"));
    txtPOPServer->setText(m.PopServer);
    txtPopPort->setText(QString::number(m.PopPort));
    chkAPOP->setChecked(m.UseApop == QLatin1String("1"));
    txtMaxEMails->setText(QString::number(m.MaxContinuousMails).trimmed());
    // saveMailTab reads this text back with legacy::Val, so both functions have to agree on the
    // decimal sign, or 2.5 would not survive loading and saving.
    txtPauseTime->setText(LegacyTextWriter::numberText(m.MailPauseSeconds));
    txtReplyTo->setText(m.ReplyToAddress.trimmed());
}

// Checks the one box that is passed in. A box that none of the branches names is left as it is.
void frmConfigMain::mailBox_LostFocus(QLineEdit* box) {
    // Compares the numeric value and not the text, so "0" and "0.0" are treated alike. The message
    // comes before the reset, so the user still sees the rejected entry while reading it.
    auto zero = [&](const QString& message, const QString& reset) {
        if (legacy::Val(box->text()) != 0)
            return;
        ctx_.dialogs().message(kTitle, message);
        box->setText(reset);
    };
    if (box == txtPort)
        zero(QStringLiteral("Zero is not a valid Port Number."), QStringLiteral("25"));
    else if (box == txtMaxEMails)
        zero(QStringLiteral("Zero is not a valid number."), QStringLiteral("21"));
    else if (box == txtPauseTime)
        zero(QStringLiteral("Zero is not a valid time.  Use 2.5 second as the minimum."), QStringLiteral("2.5"));
    else if (box == txtReplyTo) {
        if (!txtReplyTo->text().contains(QLatin1Char('@')))
            txtReplyTo->setText(QStringLiteral("-"));
        // Goes into the shared settings at once, without waiting for Save; the other boxes are
        // copied only in saveMailTab. The settings file is not written here.
        ctx_.state.mail.ReplyToAddress = txtReplyTo->text();
    }
}

// The zero test for the incoming port. A click while the box holds 0 shows the message and puts in
// 110, the standard POP3 port; any other number is left alone.
void frmConfigMain::txtPopPort_Click() {
    if (legacy::Val(txtPopPort->text()) != 0)
        return;
    ctx_.dialogs().message(kTitle, QStringLiteral("Zero is not a valid Port Number."));
    txtPopPort->setText(QStringLiteral("110"));
}

void frmConfigMain::cmdEMailSave_Click() {
    // 13 is the number of this page, so it must change here if the pages are renumbered.
    saveTab(13);
}

// Copies the controls into the shared settings, writes them to the program folder and returns
// whether the write worked. The settings in memory change before the write, so after a failure
// they hold the new values although the save did not succeed.
bool frmConfigMain::saveMailTab() {
    MailSettings& m = ctx_.state.mail;
    auto whole = [](const QLineEdit* box) {
        // The clamp must come before the conversion, because turning a double outside the int
        // range into an int is undefined. Both limits are whole numbers, so rounding cannot leave
        // the range again. "587" gives 587, "5000000000" is cut to 2147483647, and "2.5" rounds to
        // the even neighbour 2.
        const double v = std::clamp(legacy::Val(box->text()), -2147483648.0, 2147483647.0);
        return int(legacy::roundHalfEven(v));
    };
    m.MailServer = txtEMailSMTPServer->text();
    m.FromAddress = txtEMailAddress->text();
    m.ReplyToAddress = txtReplyTo->text();
    m.SmtpPassword = txtEMailPassword->text();
    m.SmtpAccount = txtEMailAccountName->text();
    m.PopServer = txtPOPServer->text();
    m.MailPort = whole(txtPort);
    m.PopPort = whole(txtPopPort);
    // This value is held to the narrower signed 16-bit range: an entry of 40000 is stored as
    // 32767.
    m.MaxContinuousMails = std::clamp(whole(txtMaxEMails), -32768, 32767);
    // Stays a double and does not go through whole, which would turn the default pause of 2.5
    // seconds into 2.
    m.MailPauseSeconds = legacy::Val(txtPauseTime->text());
    // loadMailTab compares with these exact strings, "1" here and "256" below. Change both sides
    // together, or a ticked box would come back clear.
    m.SmtpAuthentication = chkServerAuthentication->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    m.MailOptionFlags = chkOptionFlags->isChecked() ? QStringLiteral("256") : QStringLiteral("0");
    m.UseApop = chkAPOP->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    QString error;
    if (!SaveMailSettings(m, ctx_.state.folders.ProgramFolder, &error)) {
        ctx_.dialogs().message(kTitle,
                               QStringLiteral("Brelvano could not write BVWMail.INI.") + ctx_.state.CrLf +
                                   ctx_.state.CrLf + error,
                               Icon::Critical);
        // Leaves before the suggestion and the completion message, so a failed save is not
        // reported as done.
        return false;
    }
    ctx_.dialogs().message(
        QStringLiteral("A Suggestion . . . ."),
        QStringLiteral("We strongly recommend that you print these configuration settings once you have "
                       "them working Ok.") +
            ctx_.state.CrLf + ctx_.state.CrLf +
            QStringLiteral("If something should happen to the E-Mail Configuration File, or if your computer "
                           "crashes, or if you install Brelvano on another computer, then you will have a "
                           "printout of the correct E-Mail settings.  Our experience with hundreds of studios "
                           "like yours has been that this printout will save you much frustration later!"),
        Icon::Exclamation);
    OperationCompleteMessage(ctx_);
    return true;
}

// Prints what the controls show now and not ctx_.state.mail, so edits that were not saved appear
// on the paper. Any answer but Yes to the first question, or but OK to the second, ends it before
// a print job is started.
void frmConfigMain::cmdEMailPrint_Click() {
    const QString title = QStringLiteral("Print E-Mail Configuration Settings");
    const QString crLf = ctx_.state.CrLf;
    if (ctx_.dialogs().message(
            title,
            QStringLiteral("After you have correctly configured Brelvano to send and receive E-Mails, we "
                           "recommend that you print the configuration settings and place the printout in "
                           "the pocket of your User Manual.") +
                crLf + crLf +
                QStringLiteral("In case someone accidently changes the settings, or you need to re-install "
                               "Brelvano, or you change your version of Windows, you will have a record of "
                               "the correct settings.") +
                crLf + crLf + QStringLiteral("Would you like to Print the E-Mail Settings now?"),
            Icon::Question, Buttons::YesNo) != Answer::Yes)
        return;
    if (ctx_.dialogs().message(title, QStringLiteral("Make certain that your printer is ON and ready."),
                               Icon::None, Buttons::OKCancel) != Answer::OK)
        return;
    PrintSupport print(ctx_);
    platform::PrintCanvas* c = print.StartPrintJob(QStringLiteral("Brelvano E-Mail Configuration Settings"));
    // Without a canvas there is nothing to draw on, so the method leaves before it sets a font or
    // reaches EndPrintJob.
    if (!c)
        return;
    // The font belongs to the canvas of this job, so it is set after StartPrintJob and before the
    // first line is printed.
    c->setFontName(QStringLiteral("Courier New"));
    c->setFontSize(ctx_.state.print.DefaultFontSize);
    auto checked = [](const QCheckBox* b) {
        return b->isChecked() ? QStringLiteral("CHECKED") : QStringLiteral("NOT CHECKED");
    };
    // The password is never printed.
    const QList<QPair<QString, QString>> lines{
        {"E-Mail Address: ", txtEMailAddress->text().trimmed()},
        {"Outgoing SMTP MailServer: ", txtEMailSMTPServer->text().trimmed()},
        {"Incoming POP Mail Server: ", txtPOPServer->text().trimmed()},
        {"Server Requires Authentication: ", checked(chkServerAuthentication)},
        {"SMTP Port Number: ", txtPort->text().trimmed()},
        {"POP3 Port Number: ", txtPopPort->text().trimmed()},
        {"Account Name: ", txtEMailAccountName->text().trimmed()},
        {"OptionFlags: ", checked(chkOptionFlags)},
        {"APOP Authentication: ", checked(chkAPOP)},
        {"Max Continuous E-Mails on Single Connection: ", txtMaxEMails->text().trimmed()},
        {"Pause Time Between Connections: ", txtPauseTime->text().trimmed() + QStringLiteral(" seconds")},
        {"Reply To Address: ", txtReplyTo->text().trimmed()},
    };
    // The font is fixed: a long address goes on to the next line instead of
    // off the paper.
    for (const auto& [label, value] : lines)
        print.PrintWrappedAt(22, label + value);
    // Completion is reported only when EndPrintJob returns true.
    if (print.EndPrintJob())
        OperationCompleteMessage(ctx_);
}

// Searches the table from the top and shows the first entry whose control name matches. A name
// without an entry shows nothing.
void frmConfigMain::mailLabel_RightClick(const QString& name) {
    for (const MailHelp& h : HelpTexts()) {
        if (name != QLatin1String(h.control))
            continue;
        QString text = Join(h.paragraphs);
        // The joined text is empty for this entry, so it is replaced here as a whole.
        if (name == QLatin1String("lblReplyTo")) {
            // Read from the text box and not from the settings, so the help quotes the sender
            // address as it is typed at this moment.
            const QString from = txtEMailAddress->text();
            text = QStringLiteral("Some studios may find it desirable to have replies sent to a different "
                                  "address.  Entering an E-Mail Address in this Reply-To Text Box will cause "
                                  "all replies to your messages to be sent to the Reply-To address instead of "
                                  "to your sender address, ") +
                   from + QStringLiteral(".") + QStringLiteral("\r\n\r\n") +
                   QStringLiteral("For example, you are sending E-Mail using ") + from +
                   QStringLiteral(", but you want replies to go to [info@yourstudio.com].  Then enter "
                                  "info@yourstudio.com as the Reply-To Address.");
        }
        ctx_.dialogs().message(QString::fromLatin1(h.title), text);
        return;
    }
}

} // namespace bv
