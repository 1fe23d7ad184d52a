/*
 * Handles the e-mail items of the main menu: bulk sending, clearing out the kept copies, emptying
 * the mail log and a help text. Each bulk item asks for its recipients, turns the answer into a
 * run specification and passes it to RunBulk, which does the sending for them all. Sending to all
 * students can stop halfway, with the address list on screen, and goes on from a click on HERE or
 * the Enter key. The shared state carries the caller code and the folders between these steps.
 */
#include "office/windows/frmMainMenu.h"

#include "core/bulkmail.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/sendmail.h"
#include "core/settings.h"
#include "core/windows/clicklabel.h"
#include "core/windows/frmBrowse2.h"
#include "core/windows/frmInput.h"
#include "reports/bulkselections.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QTimer>

namespace bv {

void frmMainMenu::mnuEMailAllStudents_Click() {
    ProgramState& s = ctx_.state;
    // The code is set before the address list is made and stays set while the list is on screen.
    // RunBulk clears it after sending; a list that was not written clears it here, so that no
    // later operation finds it.
    s.handOver.CallerCode = QStringLiteral("X");
    const BulkAddressList list = MakeBulkEMailAddressList(ctx_);
    if (!list.written) {
        s.handOver.CallerCode.clear();
        return;
    }
    Image1->hide();
    // With the value 1 the user sees the addresses first and this method ends without sending;
    // lblClickHere_Click picks the work up again. With any other value the sending starts at once.
    if (s.handOver.HandOverValue == 1) {
        lstBadCards->clear();
        lstBadCards->addItems(list.viewItems);
        lstBadCards->show();
        lstBadCards->raise();
        lblClickHere->show();
        lblClickHere->raise();
        QGuiApplication::restoreOverrideCursor();
        // Key presses go to the widget with the focus, so without this Enter would not reach
        // lstBadCards_KeyPress.
        lstBadCards->setFocus();
        return;
    }
    EMailAllStudentsFinish();
}

void frmMainMenu::lblClickHere_Click() {
    lblClickHere->hide();
    lstBadCards->clear();
    lstBadCards->hide();
    Image1->show();
    EMailAllStudentsFinish();
}

bool frmMainMenu::lstBadCards_KeyPress(int charCode) {
    // Enter on the list of addresses goes on to send, as HERE does; any other
    // key puts the list away unsent.
    if (charCode == 13 && lblClickHere->isVisible()) {
        lblClickHere_Click();
        return true;
    }
    hideList();
    Image1->show();
    return true;
}

void frmMainMenu::EMailAllStudentsFinish() {
    RunBulk(AllStudentsRunSpec(ctx_.state));
}

// Every bulk sending in this file ends here. The hooks let the sending code ask for a message or a
// file without knowing the windows that do the asking.
void frmMainMenu::RunBulk(const BulkRunSpec& spec) {
    BulkRunHooks hooks;
    hooks.enterMessage = [this] { return frmInput::edit(ctx_, QStringLiteral("E"), QString()); };
    hooks.pickFile = [this](int mode) { return frmBrowse2::pick(ctx_, mode, this); };
    // The run yields to the event loop while it pauses: no second run, and no
    // exit, until it has ended.
    const bool wasRunning = running_;
    // Both flags go up before updateMenuStates, so that the menus are set for a run in progress,
    // and come down before the second call. The earlier value of running_ is put back rather than
    // false, so an outer operation that had set it still counts as running.
    running_ = true;
    bulkRunning_ = true;
    updateMenuStates();
    SendBulkRun(ctx_, spec, hooks);
    bulkRunning_ = false;
    running_ = wasRunning;
    updateMenuStates();
    ctx_.state.handOver.CallerCode.clear();
    Image1->show();
    // An item asked for during the run waits in afterRun_, where "close" stands for closing the
    // window and other text is a menu item's name. It is copied and cleared first, so that it runs
    // once.
    if (!afterRun_.isEmpty()) {
        const QString item = afterRun_;
        afterRun_.clear();
        // A delay of zero runs the item from the event loop, after this method and its callers
        // have returned. With this as context, the call is dropped if the window is destroyed
        // before then.
        QTimer::singleShot(0, this, [this, item] {
            if (item == QLatin1String("close"))
                close();
            else
                runMenuItem(item);
        });
    }
}

void frmMainMenu::mnuEMailStudentsByCode_Click() {
    const QString& crLf = ctx_.state.CrLf;
    const auto code = ctx_.dialogs().input(platform::InputSpec{
        QStringLiteral("Brelvano E-Mail to WHAT CODE?"),
        QStringLiteral("Enter the Code for which you wish to send E-Mails.") + crLf + crLf + crLf +
            QStringLiteral("Send E-Mail to Students with Code . . . ."), QString()});
    // A cancelled box gives no value and an OK on an empty box gives an empty one; both end with a
    // beep and no run.
    if (!code || code->isEmpty()) {
        ctx_.dialogs().beep();
        return;
    }
    RunBulk(CodeRunSpec(ctx_, *code));
}

void frmMainMenu::mnuEMailStudentsInAClass_Click() {
    const QString& crLf = ctx_.state.CrLf;
    const auto text = ctx_.dialogs().input(platform::InputSpec{
        QStringLiteral("Brelvano E-Mail to WHAT CLASS?"),
        QStringLiteral("Enter the Number of the Class for which you wish to send E-Mails.") + crLf + crLf +
            QStringLiteral("OR, if you want to send to all students who have class (any class) on Monday, "
                           "enter Mon, or Tue, or Wed, or Thu, or Fri, or Sat, or Sun."), QString()});
    // A cancelled box is never parsed: it becomes the same empty answer as text that cannot be
    // read, and both get the beep below.
    const std::optional<ClassAnswer> answer = text ? ParseClassAnswer(*text) : std::nullopt;
    if (!answer) {
        ctx_.dialogs().beep();
        return;
    }
    // The weekday is looked at first, and the class number counts only when there is none. An
    // answer read as a weekday goes to all that day's classes, any other to a single class.
    if (!answer->weekday.isEmpty()) {
        EMailStudentsInSpecificDAYclass(answer->weekday);
        return;
    }
    RunBulk(ClassRunSpec(ctx_, answer->classNumber));
}

void frmMainMenu::EMailStudentsInSpecificDAYclass(const QString& day) {
    RunBulk(WeekdayRunSpec(ctx_, day));
}

void frmMainMenu::mnuEMailMultipleClasses_Click() {
    const QString& crLf = ctx_.state.CrLf;
    const auto text = ctx_.dialogs().input(platform::InputSpec{
        QStringLiteral("Bulk E-Mail to What Classes"),
        QStringLiteral("Enter the number of the classes for which you wish to send E-Mails.") + crLf + crLf +
            QStringLiteral("To send a bulk E-Mail to more than one class, separate each class with a colon "
                           "like this: [12:2:36]") +
            crLf + crLf +
            QStringLiteral("In the above example, Brelvano will send an E-Mail to all students with an "
                           "E-Mail address who are in Class 12, or Class 2, or Class 36."), QString()});
    // Leaving the box empty or cancelling ends quietly here; only text that gives no classes
    // brings up the problem message.
    if (!text || text->isEmpty())
        return;
    const auto classes = ParseClassList(*text);
    if (!classes || classes->isEmpty()) {
        ctx_.dialogs().message(QStringLiteral("Bulk E-Mail Multiple Classes - PROBLEM"),
                               QStringLiteral("You have not entered classes in the correct format."));
        return;
    }
    // All the classes go into one run: for 12:2:36 the user is asked for the message by a single
    // call of RunBulk, not three.
    RunBulk(MultipleClassesRunSpec(ctx_, *classes));
}

// --- housekeeping ------------------------------------------------------------------

void frmMainMenu::DeleteSentEMails(const QString& folderName, const QString& title, const QString& text) {
    ProgramState& s = ctx_.state;
    if (ctx_.dialogs().message(MessageSpec{title, text, Icon::Question, Buttons::YesNo, 2, false}) !=
        Answer::Yes)
        return;
    // The folder name serves twice: as the place under the year's folder where the copies lie, and
    // as the key that finds its standard folder entry. A caller's text must fit both.
    const QStringList failed =
        DeleteSentMailCopies(resolveCase(s.folders.YearStudioFolder, folderName));
    // The standard folder is made again after the deletion, even when some files could not be
    // deleted. An unknown name gives a null pointer, and the test before the call then leaves
    // marked false.
    const StandardFolder* folder = FindStandardFolder(folderName);
    const bool marked = folder && MakeStandardFolder(ctx_, *folder);
    // Files left behind are listed and end the method, so the completion message appears only when
    // nothing failed and the folder was made.
    if (!failed.isEmpty()) {
        ctx_.dialogs().message(QStringLiteral("Brelvano E-Mail"),
                               QStringLiteral("Brelvano could not delete these files of the ") + folderName +
                                   QStringLiteral(" folder:") + s.CrLf + s.CrLf + failed.join(s.CrLf),
                               Icon::Critical);
        return;
    }
    if (marked)
        OperationCompleteMessage(ctx_);
}

void frmMainMenu::mnuDeleteBulkSentEMails_Click() {
    const ProgramState& s = ctx_.state;
    const QString& crLf = s.CrLf;
    // The question names the current year and location because the deletion covers the copies of
    // that one folder only.
    DeleteSentEMails(
        QStringLiteral("Bulk E-Mail Sent"), QStringLiteral("Delete Bulk E-Mails?"),
        QStringLiteral("Brelvano keeps a copy of Bulk E-Mails that you send in a folder named") + crLf +
            QStringLiteral("Bulk E-Mail Sent.  These are E-Mails that you send to All Students, or to") + crLf +
            QStringLiteral("All Students in A Class, or All Students with a Common Code.  It does not") + crLf +
            QStringLiteral("include E-Mailed Statements.") + crLf + crLf +
            QStringLiteral("Do you want to delete all of those ") + s.folders.CurrentYear +
            QStringLiteral(", Location ") + QString::number(s.folders.CurrentLocation) +
            QStringLiteral(", Bulk E-Mails?"));
}

void frmMainMenu::mnuDeleteIndividualSentEMails_Click() {
    const ProgramState& s = ctx_.state;
    const QString& crLf = s.CrLf;
    DeleteSentEMails(
        QStringLiteral("E-Mails Sent"), QStringLiteral("Delete Sent E-Mails?"),
        QStringLiteral("Brelvano keeps a copy of the individual E-Mails that you send in a folder named") +
            crLf +
            QStringLiteral("E-Mails Sent.  These are E-Mails that you send through the SRD, FRD, or Reply from") +
            crLf +
            QStringLiteral("the Brelvano Receive E-Mails Operation.  It does not include Bulk E-Mails, or "
                           "E-Mailed Statements.") +
            crLf + crLf + QStringLiteral("Do you want to delete all of those ") + s.folders.CurrentYear +
            QStringLiteral(", Location ") + QString::number(s.folders.CurrentLocation) +
            QStringLiteral(", individual E-Mails?"));
}

void frmMainMenu::mnuEmptyImapLogFile_Click() {
    const ProgramState& s = ctx_.state;
    const QString path = InYearStudio(s, QStringLiteral("imap.log"));
    // The log is made when missing, readable by the owner only like every log of the mail.
    auto makeEmpty = [&path] {
        // Failing to set the permissions counts as failure, even though the file exists by then.
        // The file closes when f goes out of scope.
        QFile f(path);
        return OpenDataFile(f, QIODevice::WriteOnly | QIODevice::Truncate) &&
               f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    // Making a missing log first means that the size read below belongs to a real file, and a new
    // one counts as 0 bytes.
    if (!QFileInfo::exists(path) && !makeEmpty()) {
        ReportFileProblem(ctx_, QStringLiteral("make"), path);
        return;
    }
    const LogSizeAdvice advice = AdviseOnLogSize(QFileInfo(path).size());
    // When there is no need to empty the log, the box has only an OK button. Its answer is not
    // Yes, so the method ends below with the log untouched.
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Empty imap.log File?"), EmptyLogText(advice, s.CrLf), Icon::None,
        advice.askToEmpty ? Buttons::YesNo : Buttons::OK, 1, false});
    if (a != Answer::Yes)
        return;
    // The old log is removed and a new one made in its place, so the new file gets the owner-only
    // permissions afresh. If the removal fails, makeEmpty is not tried.
    if (!QFile::remove(path) || !makeEmpty()) {
        ReportFileProblem(ctx_, QStringLiteral("empty"), path);
        return;
    }
    OperationCompleteMessage(ctx_);
}

void frmMainMenu::mnuOtherEMailOperations_Click() {
    const QString& crLf = ctx_.state.CrLf;
    const QString indent = QStringLiteral("    ");
    // Nothing is sent from here: the text only tells the user where the other kinds of e-mail are
    // started.
    ctx_.dialogs().message(
        QStringLiteral("Brelvano E-Mail"),
        QStringLiteral("To E-Mail One Student") + crLf + indent +
            QStringLiteral("Go to the student's SRD and click the E-Mail panel in the status bar.") + crLf + crLf +
            QStringLiteral("To E-Mail One Family") + crLf + indent +
            QStringLiteral("Go to the family's FRD and click the E-Mail panel in the status bar.") + crLf + crLf +
            QStringLiteral("To E-Mail Statements") + crLf + indent +
            QStringLiteral("Go to AR, then click Statements, then click by E-Mail.") + crLf + crLf +
            QStringLiteral("To E-Mail Account Ledgers") + crLf + indent +
            QStringLiteral("Go to the SRD or FRD and click Ledger, then E-Mail in the Menu Bar."));
}

// The key code is ignored, so any key puts the list away and brings the picture back.
bool frmMainMenu::lst1_KeyPress(int) {
    lst1->hide();
    lst1->clear();
    lblClickHere->hide();
    Image1->show();
    return true;
}

} // namespace bv
