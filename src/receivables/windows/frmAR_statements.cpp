/*
 * Takes the user from the Statements menu to finished statements. Opening the menu resets the
 * display, the range and the totals; a menu choice sets ARModeCode_, and the option panel then
 * gathers the boxes, the late fee and the message. Ok in the panel either handles a single account
 * at once or shows a summary and waits for the print button to start the batch. The boxes are
 * turned into a StatementOptions snapshot just before a run. FinishStatementRun restores the panel
 * and menus and, in the printing modes, reports TotalBilled_.
 */
#include "core/data/lookups.h"
#include "core/data/returnaddress.h"
#include "core/data/studentfile.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/waitcursor.h"
#include "income/categories.h"
#include "receivables/statementsettings.h"
#include "receivables/windows/frmAR.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

// This text in Label1 doubles as the flag that a font has been chosen: the option panels compare
// the label with it and ask for a font only when it differs.
const QString FontSelected = QStringLiteral("Statement Font Selected");
const QString MessagePrompt =
    QStringLiteral("Scroll; select a message; press [Enter]; OR enter a new one here.");

// Qt reports a partially checked box as checked in isChecked(), so code that must tell grey from a
// real tick has to look at checkState().
void setGrey(QCheckBox* box) {
    box->setTristate(true);
    box->setCheckState(Qt::PartiallyChecked);
}

// Tristate is switched off first, so later clicks move the box between checked and clear only.
void setChecked(QCheckBox* box, bool on) {
    box->setTristate(false);
    box->setChecked(on);
}

} // namespace

// Boxes 0, 1 and 2 select students, families and classes, 3 and 4 balances due and credit
// balances, 5 the late fee and 6 the message. The result is a snapshot: boxes changed afterwards
// do not reach a run already given it.
StatementOptions frmAR::CurrentStatementOptions() const {
    StatementOptions o;
    o.checked = checkedCategories();
    o.balanceDue = chkBox[3]->isChecked();
    o.creditBalance = chkBox[4]->isChecked();
    // A grey late-fee box keeps the fee of the window's earlier run.
    o.lateFeeBox = chkBox[5]->checkState() != Qt::Unchecked;
    o.LateFeeAmount = LateFeeAmount_;
    o.StatementMessageLine1 = StatementMessageLine1_;
    o.StatementMessageLine2 = StatementMessageLine2_;
    o.categories = categories_;
    o.returnAddress = returnAddress_;
    return o;
}

// Turned off once the options are accepted and on again by FinishStatementRun, so the user can't
// start another operation from these menus in between.
void frmAR::setStatementMenus(bool enabled) {
    for (const char* name : {"mnuMasterARList", "mnuClassARList", "mnuGoTo", "mnuAll", "mnuYouSelect"})
        action(QString::fromLatin1(name))->setEnabled(enabled);
}

// --- the Statements menu -------------------------------------------------------------------

void frmAR::mnuStatements_Opening() {
    ProgramState& st = ctx_.state;
    // Read at every opening of the menu; CurrentStatementOptions later hands this stored address
    // to the run.
    returnAddress_ = ReadReturnAddress(st);
    lblReturnAddress->setText(st.config.ReturnAddressOn != 0
                                  ? QStringLiteral("Return Address is ON.")
                                  : QStringLiteral("Return Address is OFF."));

    // The element type is spelled out because the list mixes different widget classes, from which
    // the compiler could not deduce a common pointer type.
    for (QWidget* w : std::initializer_list<QWidget*>{lst1, lblARTitle, Frame1, lstClasses,
                                                      lblClickHere, lstHistory, frameWhatStudents,
                                                      lblTotal})
        w->hide();
    Frame2->show();
    Frame2->setEnabled(false);
    for (const char* name : {"mnuMasterARList", "mnuClassARList", "mnuGoTo"})
        action(QString::fromLatin1(name))->setEnabled(true);

    // The totals start from zero at each opening of the menu, not at each run.
    StatementBalance_ = Currency();
    TotalBilled_ = Currency();
    colourCategoryCaptions(QColor(0, 64, 0));
    chkBox[1]->setEnabled(true);
    chkBox[2]->setEnabled(true);
    for (std::size_t i = 0; i <= 2; ++i)
        chkBox[i]->hide();
    cmdOk2->hide();
    // A range confirmed during an earlier opening must not limit a new run.
    clearRange();

    Label1->show();
    cmdPrintAll->setText(QStringLiteral("&Print"));
    lblStatementDate->setText(QStringLiteral("Statement Date: ") +
                              FormatTypedDate(st, st.config.StatementDate));
}

// RangeOn_ is 1 only while both names belong to a confirmed range, so the three are cleared
// together.
void frmAR::clearRange() {
    RangeFromName_.clear();
    RangeToName_.clear();
    RangeOn_ = 0;
}

void frmAR::mnuYouSelect_Click() {
    // The operation is refused while statements are set to skip e-mail accounts, and the mode
    // stays as it was.
    if (StatementsSkipEMail(ctx_.state)) {
        const QString crlf = ctx_.state.CrLf;
        ctx_.dialogs().beep();
        ctx_.dialogs().message(
            QStringLiteral("You Select Warning!"),
            QStringLiteral("You need to turn off (uncheck) the Skip E-Mail Addresses "
                           "configuration setting") +
                crlf + QStringLiteral("before proceeding with this \"You Select\" operation.") +
                crlf + crlf +
                QStringLiteral("From the Brelvano Main Window click Configuration, then select the "
                               "Skip E-Mail Addresses tab.  Remove the check mark from the "
                               "Statements Setting.") +
                crlf + crlf +
                QStringLiteral("Be sure to remember to check it again when you have finished "
                               "this operation."),
            Icon::Critical);
        return;
    }
    ChooseOperation(QStringLiteral("YS"));
}

void frmAR::mnuFromTo_Click() {
    frameWhatStudents->show();
    frameWhatStudents->raise();
    // The numbers of the last range are selected: what is typed replaces them.
    for (QLineEdit* box : {txtToStudent, txtFromStudent})
        box->selectAll();
    txtFromStudent->setFocus();
}

void frmAR::mnuByCode_Click() {
    const std::optional<QString> code = ctx_.dialogs().input(platform::InputSpec{
        QStringLiteral("Print Statments for What Code?"),
        QStringLiteral("Brelvano will print statements for each non-family student with a "
                       "balance due and with the following code:"), QString()});
    // Cancel gives no value and is turned into empty text, so it is treated like an empty entry.
    // The code is kept in the member because the summary and the print run both read it later.
    StatementCode_ = code.value_or(QString());
    if (StatementCode_.isEmpty()) {
        StepBackOrLeave();
        return;
    }
    ChooseOperation(QStringLiteral("BC"));
}

// --- the student range ---------------------------------------------------------------------

void frmAR::rangeRefused(const QString& detail) {
    DataEntryProblem(ctx_, detail);
    txtFromStudent->clear();
    txtToStudent->clear();
    txtFromStudent->setFocus();
    clearRange();
}

void frmAR::cmdOkWhatStudents_Click() {
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    RangeFromName_.clear();
    RangeToName_.clear();
    // The limits are tested on the doubles before the conversion to int, so a huge entry can't
    // overflow it. A fraction is cut off: 12.7 passes the test and looks up student 12.
    const double from = legacy::Val(txtFromStudent->text());
    const double to = legacy::Val(txtToStudent->text());
    if (from < 1 || from > 32000 || to < 1 || to > 32000) {
        rangeRefused(QStringLiteral("You have not entered a valid student number."));
        return;
    }
    // The name of a non-family student, or the refusal's text.
    auto nameOf = [&](int number, const QString& notFound, QString& name) -> QString {
        // A number without a position and a record that can't be read get the same "can't find"
        // text.
        const int pos = StudentPosition(st, number);
        if (pos < 1 || !GetStudent(st, pos))
            return notFound + QString::number(number) + QLatin1Char('.');
        // This is a reference to the shared record that GetStudent fills, so the name is copied
        // out before the second lookup overwrites it.
        const StudentRecord& s = st.files.StudentRec;
        if (s.FamilyNumber > 0)
            return s.Name.trimmed() + QStringLiteral(" is a family student.") + crlf +
                   QStringLiteral("You must select a non-family student.");
        name = s.Name.trimmed();
        return QString();
    };
    // An empty refusal means success. The TO student is looked up only when the FROM student was
    // accepted, so the user sees one problem at a time.
    QString refusal = nameOf(int(from), QStringLiteral("Can't find Student Number "), RangeFromName_);
    if (refusal.isEmpty())
        refusal = nameOf(int(to), QStringLiteral("Can't find a Student Number "), RangeToName_);
    if (!refusal.isEmpty()) {
        rangeRefused(refusal);
        return;
    }
    // Names are compared, not numbers: FROM 40 "Adams" and TO 12 "Baker" is a valid range. Equal
    // names are refused, so one student can't be both ends. The comparison goes by character code,
    // which puts capitals before small letters.
    if (!(RangeFromName_ < RangeToName_)) {
        rangeRefused(QStringLiteral("The FROM student must alphabetically") + crlf +
                     QStringLiteral("preceed the TO student."));
        return;
    }
    const Answer a = ctx_.dialogs().message(
        QStringLiteral("From ...(SN) to ... (SN)"),
        QStringLiteral("Print statements for all students between") + crlf + RangeFromName_ +
            QStringLiteral(" and ") + RangeToName_ + QLatin1Char('?'),
        Icon::Question, Buttons::YesNo);
    frameWhatStudents->hide();
    if (a != Answer::Yes) {
        clearRange();
        return;
    }
    // The range holds non-family students, so families and classes are cleared and locked. This
    // comes after ChooseOperation because the option panel sets the same boxes.
    ChooseOperation(QStringLiteral("AS"));
    for (std::size_t i : {1u, 2u}) {
        chkBox[i]->setChecked(false);
        chkBox[i]->setEnabled(false);
    }
    // Set last, once both names are checked and confirmed; the runs ignore the names while this is
    // 0.
    RangeOn_ = 1;
}

void frmAR::cmdCancelWhatStudents_Click() {
    // Only the frame goes away; a range confirmed earlier stays in force.
    frameWhatStudents->hide();
}

// --- font and options ----------------------------------------------------------------------

void frmAR::ChooseStatementFont() {
    // Leaving either dialog keeps Label1 as it is, so the font is asked for again the next time a
    // panel needs one.
    PrintSupport print(ctx_);
    if (!print.PrepareCopies(printjob::ReceivablesPrintout9))
        return;
    if (print.PrepareFont(QStringLiteral("Courier New  or  Courier"), 12))
        Label1->setText(FontSelected);
}

void frmAR::ShowStatementOptions() {
    const QString mode = ARModeCode_;
    // ES and EF send by mail; the other modes print, and only they need a font and show its label.
    const bool eMail = mode == QLatin1String("ES") || mode == QLatin1String("EF");
    for (QPushButton* b : {cmdCancel, cmdOk, cmdHelp})
        b->hide();
    Frame1->show();
    cmdHelp2->show();
    cmdOk2->show();
    cmdOk2->setEnabled(true);
    cmdHelp2->setEnabled(true);
    cmdPrintAll->hide(); // shown once the options are confirmed
    for (QCheckBox* box : chkBox)
        box->show();
    if (!eMail && Label1->text() != FontSelected)
        ChooseStatementFont();
    // In the O modes Ok itself prints the single account, so the separate print button stays
    // disabled.
    const bool oneAccount = mode.startsWith(QLatin1Char('O'));
    cmdPrintAll->setEnabled(!oneAccount);
    if (oneAccount)
        cmdHelp->setEnabled(false);
    // Changes the ticks only; whether a box can be clicked is set separately for each mode.
    auto set = [this](std::initializer_list<std::size_t> on, std::initializer_list<std::size_t> off) {
        for (std::size_t i : on)
            chkBox[i]->setChecked(true);
        for (std::size_t i : off)
            chkBox[i]->setChecked(false);
    };
    // One-account modes fix boxes 0 to 4, leaving just the late fee and message open. OS, for
    // example, ticks 0, 3 and 4 and clears 1 and 2. AS and YS match no branch, so their ticks stay
    // as they were.
    if (mode == QLatin1String("OS") || mode == QLatin1String("ES")) {
        set({0, 3, 4}, {1, 2});
        for (std::size_t i = 0; i <= 4; ++i)
            chkBox[i]->setEnabled(false);
    } else if (mode == QLatin1String("OF") || mode == QLatin1String("EF")) {
        set({1, 3, 4}, {0, 2});
        for (std::size_t i = 0; i <= 4; ++i)
            chkBox[i]->setEnabled(false);
    } else if (mode == QLatin1String("BC")) {
        set({0}, {1, 2});
        // The code picks out non-family students, so families can't be added.
        chkBox[1]->setEnabled(false);
    }
    // Class statements are offered through ShowClassStatementOptions, so none of the modes here
    // may tick this box.
    chkBox[2]->setEnabled(false);
    Label1->setVisible(!eMail);
    cmdPrintAll->setText(eMail ? QStringLiteral("&Send") : QStringLiteral("&Print"));
}

// The counterpart of ShowStatementOptions for class runs: the class box is ticked, students and
// families are locked out, balances due are fixed on and credit balances are left to the user.
void frmAR::ShowClassStatementOptions() {
    Frame1->show();
    for (QCheckBox* box : chkBox)
        box->show();
    for (std::size_t i : {0u, 1u}) {
        chkBox[i]->setChecked(false);
        chkBox[i]->setEnabled(false);
    }
    chkBox[2]->setChecked(true);
    chkBox[2]->setEnabled(true);
    chkBox[3]->setChecked(true);
    chkBox[3]->setEnabled(false);
    chkBox[4]->setChecked(false);
    chkBox[4]->setEnabled(true);
    cmdOk2->show();
    cmdOk2->setEnabled(true);
    cmdHelp2->setEnabled(true);
    cmdPrintAll->show();
    cmdPrintAll->setEnabled(true);
    for (QPushButton* b : {cmdOk, cmdHelp, cmdCancel})
        b->hide();
    // A moment for the panel to show before the font questions.
    if (ctx_.services.clock)
        ctx_.clock().wait(1000);
    if (Label1->text() != FontSelected)
        ChooseStatementFont();
}

void frmAR::showOptionsHelp() {
    ShowHelpTopic(ctx_, help::StatementsForCheckBoxes, 2580);
}

// --- the option boxes and the message --------------------------------------------------------

void frmAR::chkBox_Click(int index) {
    // A box that was grey takes only checked and clear from now on.
    QCheckBox* clicked = chkBox[std::size_t(index)];
    // The click has already changed the state when this runs. Qt moves a grey box to checked, so
    // the first click on a carried-over option turns it on.
    if (clicked->isTristate())
        setChecked(clicked, clicked->checkState() != Qt::Unchecked);
    // Balances due can't be left out: whichever box was clicked, a clear box 3 is ticked again
    // with a beep.
    if (!chkBox[3]->isChecked()) {
        chkBox[3]->setChecked(true);
        ctx_.dialogs().beep();
    }
    // Class statements and individual accounts exclude each other. Ticking 0 or 1 clears 2, and
    // ticking 2 clears both, while students and families may be on together.
    if ((index == 0 || index == 1) && (chkBox[0]->isChecked() || chkBox[1]->isChecked()))
        chkBox[2]->setChecked(false);
    if (index == 2 && chkBox[2]->isChecked()) {
        chkBox[0]->setChecked(false);
        chkBox[1]->setChecked(false);
    }
    // An empty label is what makes cmdOk2_Click ask for an amount, so clearing and ticking the box
    // again lets the user enter a new fee.
    if (index == 5 && chkBox[5]->checkState() == Qt::Unchecked)
        lblLateFee->clear();
    // The message list is open from the tick until Enter is handled. cmdOk2_Click relies on this:
    // a list still showing means the message was never accepted.
    if (index == 6) {
        if (chkBox[6]->checkState() == Qt::Unchecked) {
            cboMessage->hide();
        } else {
            GetStatementMessages();
            cboMessage->show();
            cboMessage->raise();
            cboMessage->setFocus();
        }
    }
}

void frmAR::GetStatementMessages() {
    cboMessage->clear();
    cboMessage->addItems(ReadStatementMessages(ctx_));
    // The prompt is set after the items, because adding items to an empty combo box selects the
    // first one and puts its text in the edit field.
    cboMessage->setEditText(MessagePrompt);
}

// True means the key was dealt with here. Only Enter (13) is; other keys return false.
bool frmAR::cboMessage_KeyPress(int charCode) {
    if (charCode != 13)
        return false;
    const QString crlf = ctx_.state.CrLf;
    QString text = StoredMessageText(cboMessage->currentText());
    // An empty entry drops the earlier message as well, but leaves the list open for another try.
    if (text.isEmpty()) {
        ctx_.dialogs().beep();
        StatementMessageLine1_.clear();
        StatementMessageLine2_.clear();
        return true;
    }
    if (text.size() > StatementMessageLimit) {
        ctx_.dialogs().message(
            QStringLiteral("Statement message Problem"),
            QStringLiteral("Your message has been truncated because it exceeded the 130 character "
                           "limit") +
                crlf +
                QStringLiteral("You may wish to change it when you see it displayed in the next "
                               "dialog box."));
        // Cut before it is split and compared, so the printed lines, the search and the saved copy
        // all use the same text.
        text = text.left(StatementMessageLimit);
    }
    const StatementMessageLines lines = SplitStatementMessage(text);
    QStringList known;
    for (int i = 0; i < cboMessage->count(); ++i)
        known << cboMessage->itemText(i);
    // The match is exact, capitals included. A message picked from the list is found and goes
    // straight to use, while an edited one counts as new.
    if (!known.contains(text)) {
        // Cancel drops the message typed: Esc and the close box use it as No does,
        // without putting it in the list.
        MessageSpec question{
            QStringLiteral("Statement Message"),
            QStringLiteral("Would you like to save this new message in the Message List?"),
            Icon::Question, Buttons::YesNoCancel};
        question.escape = Answer::No;
        const Answer a = ctx_.dialogs().message(question);
        // Cancel gives the message up altogether: both lines are emptied, the box is cleared and
        // the list is loaded afresh.
        if (a == Answer::Cancel) {
            StatementMessageLine1_.clear();
            StatementMessageLine2_.clear();
            cboMessage->hide();
            setChecked(chkBox[6], false);
            GetStatementMessages();
            return true;
        }
        // No uses the message without storing it. When Yes was chosen and the save fails, the
        // method stops before taking over the new lines, and the list stays open.
        if (a == Answer::Yes && !AppendStatementMessage(ctx_, text))
            return true;
    }
    StatementMessageLine1_ = lines.line1;
    StatementMessageLine2_ = lines.line2;
    ctx_.dialogs().message(QStringLiteral("Statement Message"),
                           QStringLiteral("Here is how your message will appear:") + crlf + crlf +
                               lines.line1 + crlf + lines.line2 + crlf + crlf +
                               QStringLiteral("(If you need to change it, click the Include A "
                                              "Message check box twice.)"));
    cboMessage->hide();
    return true;
}

void frmAR::mnuMessageMaintenance_Click() {
    const QString crlf = ctx_.state.CrLf;
    const Answer a = ctx_.dialogs().message(
        QStringLiteral("Delete Statement Messages"),
        QStringLiteral("This operation will delete all of the Statement Messages in the "
                       "Statement Message file with the exception of the five default messages "
                       "provided by Brelvano.  All other messages that you have saved will be "
                       "deleated from the list.") +
            crlf + crlf + QStringLiteral("Is this what you want to do"),
        Icon::Question, Buttons::YesNo);
    if (a != Answer::Yes)
        return;
    // The completion message appears only when the reset succeeded.
    if (ResetStatementMessages(ctx_))
        OperationCompleteMessage(ctx_);
}

// --- Ok and the runs -------------------------------------------------------------------------

void frmAR::cmdOk2_Click() {
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    // isHidden() tells whether the list itself was hidden, whatever the state of its parent. If it
    // is still open, the text is discarded and box 6 cleared, and the method goes on without it.
    if (!cboMessage->isHidden()) {
        ctx_.dialogs().beep();
        ctx_.dialogs().message(
            QStringLiteral("Important Warning!"),
            QStringLiteral("You have a Statement Message in the Message Text Box above, however "
                           "you did not press Enter.  Because the Enter key was not pressed, "
                           "Brelvano can not use that message."),
            Icon::Exclamation);
        GetStatementMessages();
        cboMessage->hide();
        setChecked(chkBox[6], false);
    }
    // A grey box does not count as checked here, so a carried-over fee is used without a question.
    // A filled label means the amount was already given for this tick.
    if (chkBox[5]->checkState() == Qt::Checked && lblLateFee->text().isEmpty()) {
        const std::optional<QString> answer = ctx_.dialogs().input(platform::AmountInput(
            QStringLiteral("Amount of Late Fee?"),
            QStringLiteral("Enter the amount of the Late Fee.") + crlf + crlf +
                QStringLiteral("For example, for a $5.00 Late Fee, enter [ 5 ].") + crlf + crlf +
                QStringLiteral("Or, for a $7.50 Late Fee, enter [ 7.5 ].")));
        // Cancel, an empty entry and an unreadable figure all clear the fee box and return to the
        // panel, so Ok must be clicked again; only the unreadable figure beeps.
        const auto typed = answer ? Currency::parseAmount(*answer) : std::nullopt;
        if (!answer || answer->isEmpty() || !typed) {
            if (answer && !answer->isEmpty())
                ctx_.dialogs().beep(); // no figure: no fee
            setChecked(chkBox[5], false);
            return;
        }
        const Currency fee = *typed;
        // Zero is accepted: only an amount below it is refused.
        if (fee.raw() < 0) {
            DataEntryProblem(ctx_, QStringLiteral("The Late Fee can not be a negative amount."));
            setChecked(chkBox[5], false);
            return;
        }
        LateFeeAmount_ = fee;
        lblLateFee->setText(QStringLiteral("Late Fee = ") + CurrencyText(fee));
        // Locked so that the tick, the label and LateFeeAmount_ stay in step until the run is
        // over.
        chkBox[5]->setEnabled(false);
    }
    // At least one kind of account and one kind of balance are needed. Otherwise the help topic
    // opens and the panel stays usable, since nothing has been locked yet.
    const bool accounts = chkBox[0]->isChecked() || chkBox[1]->isChecked() || chkBox[2]->isChecked();
    const bool balances = chkBox[3]->isChecked() || chkBox[4]->isChecked();
    if (!accounts || !balances) {
        ctx_.dialogs().beep();
        showOptionsHelp();
        return;
    }
    // From here the options count as accepted: Ok and the menus stay off until FinishStatementRun
    // turns them on again.
    cmdHelp2->setEnabled(false);
    cmdOk2->setEnabled(false);
    cmdPrintAll->show();
    setStatementMenus(false);
    const QString mode = ARModeCode_;
    if (!mode.startsWith(QLatin1Char('O')))
        cmdPrintAll->setFocus();
    // One-account modes do their work right away. The others only confirm here, and
    // cmdPrintAll_Click starts the batch.
    if (mode == QLatin1String("OS") || mode == QLatin1String("ES"))
        StatementForOneStudent();
    else if (mode == QLatin1String("OF") || mode == QLatin1String("EF"))
        StatementForOneFamily();
    else
        ConfirmStatementRun();
}

// Prints nothing. It asks about the e-mail setting, shows the summary and then locks the fee and
// the message.
void frmAR::ConfirmStatementRun() {
    ProgramState& st = ctx_.state;
    QString question;
    if (StatementsSkipEMail(st))
        question = QStringLiteral("Brelvano is configured to skip accounts that have an E-Mail "
                                  "address.  Ok?");
    else if (StatementsIncludeEMail(st))
        question = QStringLiteral("Brelvano is configured to include accounts that have an "
                                  "E-Mail address.  Ok?");
    // The text is empty when neither e-mail setting applies, and then the question is skipped.
    if (!question.isEmpty() &&
        ctx_.dialogs().message(QStringLiteral("Print Statements"), question, Icon::Question,
                               Buttons::OKCancel) == Answer::Cancel) {
        ctx_.dialogs().message(QStringLiteral("Print Statements"),
                               QStringLiteral("Then press Esc after you leave this dialog box!"));
        return;
    }
    // Filled for the summary alone; cmdPrintAll_Click builds its own choice from the boxes as they
    // stand when printing starts.
    StatementRunChoice choice;
    choice.mode = ARModeCode_;
    choice.code = StatementCode_;
    choice.rangeOn = RangeOn_ == 1;
    choice.rangeFrom = RangeFromName_;
    choice.rangeTo = RangeToName_;
    choice.selectedClassNumber = SelectedClassNumber_;
    // A balance kind left out of the summary can't be added afterwards.
    for (std::size_t i : {3u, 4u})
        if (!chkBox[i]->isChecked())
            chkBox[i]->setEnabled(false);
    ctx_.dialogs().beep();
    ctx_.dialogs().message(QStringLiteral("Ok to Print?"),
                           StatementRunSummary(st, choice, SkipNote_));
    chkBox[5]->setEnabled(false);
    chkBox[6]->setEnabled(false);
}

void frmAR::cmdPrintAll_Click() {
    ProgramState& st = ctx_.state;
    // Class runs take their accounts from the selected classes and not from the choice built
    // below, so they branch off first. Both paths end in FinishStatementRun.
    if (chkBox[2]->isChecked()) {
        PrintClassStatements();
        FinishStatementRun();
        return;
    }
    const StatementOptions options = CurrentStatementOptions();
    PrintSupport print(ctx_);
    StatementRun run(ctx_, print, options, TotalBilled_);
    if (StatementsSkipEMail(st)) {
        SkipNote_ = StatementSkipNote;
        // Must come before RunAccounts to count for this run.
        run.SkipEMailAccounts();
    }
    StatementRunChoice choice;
    choice.mode = ARModeCode_;
    choice.students = chkBox[0]->isChecked();
    choice.families = chkBox[1]->isChecked();
    choice.creditBalance = chkBox[4]->isChecked();
    choice.rangeOn = RangeOn_ == 1;
    choice.rangeFrom = RangeFromName_;
    choice.rangeTo = RangeToName_;
    choice.code = StatementCode_;
    {
        const bool youSelect = choice.mode == QLatin1String("YS");
        BusyGuard busy(ctx_.busy, !youSelect);
        WaitCursor wait(!youSelect);
        // The scale covers all accounts on file, not just those chosen: 120 students and 30
        // families give 0 to 150.
        busy.setRange(0, st.files.StudentCount + st.files.FamilyCount);
        // The callback holds a reference to busy, so it may be called only inside this block. The
        // block's end also removes the indicators before the total is shown.
        run.progress = [&busy](int value) { busy.setProgress(value); };
        run.RunAccounts(choice);
    }
    FinishStatementRun();
}

// The class numbers are taken from the text of the selected rows, so PickerClassNumber has to
// understand the format used to fill lstClasses.
void frmAR::PrintClassStatements() {
    QList<int> classes;
    for (int i = 0; i < lstClasses->count(); ++i)
        if (lstClasses->item(i)->isSelected())
            classes << PickerClassNumber(lstClasses->item(i)->text());
    const StatementOptions options = CurrentStatementOptions();
    PrintSupport print(ctx_);
    StatementRun run(ctx_, print, options, TotalBilled_);
    BusyGuard busy(ctx_.busy);
    WaitCursor wait;
    // The scale ends at the last row's index: five rows give 0 to 4. An empty list would give -1,
    // which max raises to 0.
    busy.setRange(0, std::max(0, int(lstClasses->count()) - 1));
    run.progress = [&busy](int value) { busy.setProgress(value); };
    // The last selected class stays behind as the window's current one; with nothing selected the
    // old number is kept, and last() is not called on an empty list.
    if (!classes.isEmpty())
        SelectedClassNumber_ = classes.last();
    run.RunClasses(classes);
}

// Serves both kinds of account, with 'S' for a student and 'F' for a family; the mode code then
// decides between mail and print.
void frmAR::oneAccountStatement(QChar kind) {
    const bool student = kind == QLatin1Char('S');
    const QString crlf = ctx_.state.CrLf;
    AccountKind_ = QString(kind);
    StatementBalance_ = Currency();
    const std::optional<QString> answer = ctx_.dialogs().input(platform::FigureInput(
        student ? QStringLiteral("Statement for One Student")
                : QStringLiteral("Statement for One Family"),
        student ? QStringLiteral("Enter the Number of the Student for whom you wish to "
                                 "Print/E-Mail a statement.") +
                      crlf + crlf +
                      QStringLiteral("The statement will be Printed/E-Mailed as soon as you "
                                     "click Ok.")
                : QStringLiteral("Enter the Number of the Family for whom you wish to "
                                 "Print/E-Mail a statement.") +
                      crlf + crlf +
                      QStringLiteral("If you are Printing, the statement will print as soon as "
                                     "you click Ok.")));
    // Cancel and a blank entry skip the statement but still reach FinishStatementRun, which closes
    // the panel and unlocks the menus.
    if (answer && !answer->trimmed().isEmpty()) {
        // The boxes must match the account before the options are read from them: for 'F' box 1 is
        // ticked and boxes 0 and 2 are cleared, with both kinds of balance on.
        setChecked(chkBox[student ? 0 : 1], true);
        setChecked(chkBox[student ? 1 : 0], false);
        setChecked(chkBox[2], false);
        chkBox[3]->setChecked(true);
        chkBox[4]->setChecked(true);
        for (std::size_t i = 0; i <= 4; ++i)
            chkBox[i]->setEnabled(false);
        const QString mode = ARModeCode_;
        if (mode == QLatin1String("ES") || mode == QLatin1String("EF")) {
            if (!EMailOneAccount(kind, *answer))
                return; // no address: the panel stays as it is
        } else {
            PrintSupport print(ctx_);
            StatementForOneAccount(ctx_, print, CurrentStatementOptions(), kind, *answer,
                                   TotalBilled_);
        }
    }
    FinishStatementRun();
}

void frmAR::StatementForOneStudent() {
    oneAccountStatement(QLatin1Char('S'));
}

void frmAR::StatementForOneFamily() {
    oneAccountStatement(QLatin1Char('F'));
}

// Common end of the batch, class and one-account runs. It undoes the locks they set, so a new way
// out of a run should pass through here too.
void frmAR::FinishStatementRun() {
    Frame1->hide();
    // Grey marks the fee and message as carried over: the next run keeps the earlier fee without
    // asking, until the user clicks the box.
    setGrey(chkBox[5]);
    setGrey(chkBox[6]);
    for (QPushButton* b : {cmdCancel, cmdOk, cmdHelp, cmdOk2})
        b->hide();
    for (QCheckBox* box : chkBox) {
        box->setEnabled(true);
        box->hide();
    }
    lblARTitle->hide();
    lblARTitle->clear();
    Frame2->show();
    Frame2->setEnabled(false);
    colourCategoryCaptions(QColor(0, 64, 0));
    setStatementMenus(true);
    // Enabled for the next use of the panel even though it is closed now, since the run had
    // switched some of them off.
    for (QPushButton* b : {cmdOk2, cmdHelp2, cmdPrintAll})
        b->setEnabled(true);
    const QString mode = ARModeCode_;
    // The mail modes end without this message. TotalBilled_ is not cleared here; that happens when
    // the Statements menu opens.
    if (mode != QLatin1String("ES") && mode != QLatin1String("EF"))
        ctx_.dialogs().message(QStringLiteral("Total Billed"),
                               QStringLiteral("Total amount billed in this operation is ") +
                                   CurrencyText(TotalBilled_));
}

} // namespace bv
