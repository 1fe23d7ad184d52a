/*
 * Sends account statements by e-mail in three ways: for all accounts in separate steps, for one
 * class in a single run, and for one student or family. The batch keeps its state between menu
 * clicks in the window's members: subject, message, late fee, statement folder and number of ready
 * statements. Preparing fills a folder named after the day, and viewing and editing work from the
 * ready list in that folder. Subject and message are also kept in files, so that they can be
 * offered or used again. A step that fails returns false or an empty optional, and its caller then
 * stops.
 */
#include "core/bulkmail.h"
#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/messages.h"
#include "core/sendmail.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/frmInput.h"
#include "core/windows/waitcursor.h"
#include "income/categories.h"
#include "platform/qt/desktopkeys.h"
#include "receivables/statementmail.h"
#include "receivables/statementsend.h"
#include "receivables/windows/frmAR.h"
#include "records/studentfields.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>


namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

const QString StatementsTitle = QStringLiteral("Brelvano E-Mail Statements");
// The question in GetTheSubjectAndMessage spells this text out in brackets, so a new default has
// to be changed there as well.
const QString DefaultSubject = QStringLiteral("Your Statement");
const QString NothingPrepared = QStringLiteral("You have not prepared any statements for E-Mailing!");

QString joined(const QStringList& lines, const QString& crlf) {
    return lines.join(crlf);
}

// The list of the ready statements is placed for step 3 and put back where
// the other lists expect it once hidden.
class GeometryOnHide : public QObject {
public:
    // home_ is the geometry at the moment this object is made, so it must be made after
    // buildControls has placed the list. The widget is also its parent, so it is deleted with the
    // list and no pointer to it needs to be kept.
    GeometryOnHide(QWidget* widget) : QObject(widget), widget_(widget), home_(widget->geometry()) {
        widget->installEventFilter(this);
    }
    // Acts on the hide event itself, so code that hides the list need not remember to move it
    // back. Returning false lets the widget receive the event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Hide)
            widget_->setGeometry(home_);
        return false;
    }

private:
    QWidget* widget_;
    QRect home_;
};

// The file made empty when missing; false after reporting a failure.
bool ensureFile(AppContext& ctx, const QString& path) {
    // A file that is there, even an empty one, is left as it is. The code that reads a subject or
    // a message takes an empty file as none stored.
    if (QFileInfo::exists(path))
        return true;
    QString error;
    if (replaceFileAtomically(path, QByteArray(), false, &error))
        return true;
    ReportFileProblem(ctx, QStringLiteral("make"), path, error);
    return false;
}

bool writeMailText(AppContext& ctx, const QString& path, const QString& text) {
    QString error;
    if (WriteMailTextFile(path, text, &error))
        return true;
    ReportFileProblem(ctx, QStringLiteral("write"), path, error);
    return false;
}

// The message typed in the text-input window; the window's opener code is kept.
QString enterMessage(AppContext& ctx, const QString& text) {
    // Editing goes through shared hand-over state: CallerCode is saved before the window opens and
    // put back after it, and HandOverText is emptied so that the text is not left there for the
    // next user of it.
    HandOverState& h = ctx.state.handOver;
    const QString caller = h.CallerCode;
    QString typed = frmInput::edit(ctx, QString(), text);
    h.CallerCode = caller;
    h.HandOverText.clear();
    // A single full stop is a way to enter an empty message; a longer text that only contains one
    // is kept.
    if (typed == QLatin1String("."))
        typed.clear();
    return StoredMessageText(typed);
}

} // namespace

// Completes what buildMenus left open: the items of the e-mail menu without a handler get one
// here, and the e-mail operations are tied to their codes. Each name in the table must match a row
// in buildMenus.
void frmAR::registerEMailStatements() {
    platform::MenuOpening::connect(menu(QStringLiteral("mnuByEMail")), this,
                                   [this] { mnuByEMail_Opening(); });
    const std::pair<const char*, void (frmAR::*)()> items[] = {
        {"mnuCreateMessageAndSubject", &frmAR::mnuCreateMessageAndSubject_Click},
        {"mnuEmailPrepareStatements", &frmAR::mnuEmailPrepareStatements_Click},
        {"mnuEMailDisplayEditStatementList", &frmAR::mnuEMailDisplayEditStatementList_Click},
        {"mnuEditTheList", &frmAR::mnuEditTheList_Click},
    };
    for (const auto& [name, handler] : items) {
        QAction* item = action(QString::fromLatin1(name));
        // handler = handler copies the table entry into the lambda, which is needed because the
        // table is gone once this method returns. The this->* call then runs the chosen method on
        // this window.
        connect(item, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
        item->setEnabled(true);
    }
    // The case of the first letter matters: eM is the batch over all accounts, chosen by step 2,
    // and EM the run for one class, chosen from the class menu. Code that ignored case would mix
    // them up.
    SetOperation(QStringLiteral("eM"), [this] { eMailPreparationRoutine(); });
    SetOperation(QStringLiteral("EM"), [this] { EMailAClass(); });
    for (const char* code : {"ES", "EF"})
        SetOperation(QString::fromLatin1(code), [this] { ShowStatementOptions(); });
    new GeometryOnHide(lst1);
}

// Only warns. With no mail server name, blanks counting as none, the message appears when the menu
// opens, but no item is disabled, so a subject and a message can still be entered before mail is
// configured.
void frmAR::mnuByEMail_Opening() {
    const QString crlf = ctx_.state.CrLf;
    if (ctx_.state.mail.MailServer.trimmed().isEmpty())
        ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Brelvano E-Mail Problem"),
            QStringLiteral("You have not configured Brelvano to send E-Mail.") + crlf + crlf +
                QStringLiteral("To do so, go to Configuration, then click the E-Mail tab."),
            Icon::Critical, Buttons::OK, 1, true});
}

// --- the subject, the message and the late fee ------------------------------------------------

std::optional<QString> frmAR::askStatementSubject(const QString& title, const QString& prompt) {
    // The stored subject, if there is one, replaces the one in memory and is offered as the
    // answer. Cancel and an empty answer are treated alike: the user is told, and "Your Statement"
    // is saved instead. So Cancel does not stop the run; only a file that can't be made or written
    // gives an empty optional.
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    const QString path = BatchSubjectFilePath(st);
    if (!ensureFile(ctx_, path))
        return std::nullopt;
    const QString stored = ReadMailTextFile(path);
    if (!stored.isEmpty())
        MailedStatementSubject_ = stored;
    QString subject = ctx_.dialogs()
                          .input(platform::InputSpec{title, prompt, MailedStatementSubject_})
                          .value_or(QString());
    if (subject.isEmpty()) {
        ctx_.dialogs().message(QStringLiteral("E-Mail Subject"),
                               QStringLiteral("You did not enter a Subject.") + crlf + crlf +
                                   QStringLiteral("Brelvano will use the default subject: \"") +
                                   DefaultSubject + QLatin1Char('"'));
        subject = DefaultSubject;
    }
    MailedStatementSubject_ = StoredMessageText(subject);
    if (!writeMailText(ctx_, path, MailedStatementSubject_))
        return std::nullopt;
    return MailedStatementSubject_;
}

// Works as askStatementSubject does but has no default, so an empty message is accepted and
// written. False means a file failure, which has already been reported.
bool frmAR::askStatementMessage() {
    const QString path = BatchMessageFilePath(ctx_.state);
    if (!ensureFile(ctx_, path))
        return false;
    const QString stored = ReadMailTextFile(path);
    if (!stored.isEmpty())
        MailedStatementMessage_ = stored;
    MailedStatementMessage_ = enterMessage(ctx_, MailedStatementMessage_);
    return writeMailText(ctx_, path, MailedStatementMessage_);
}

// Gives true only for an amount of zero or more. "7.5" sets a fee of 7.50 and "0" a fee of
// nothing, and both let the caller go on. A text that is no amount beeps, a negative amount brings
// a message, and Cancel or an empty answer does neither; in these three cases the fee is reset and
// false ends the caller's step.
bool frmAR::askLateFee(const QString& title, const QString& defaultText, const QString& prompt) {
    const std::optional<QString> answer =
        ctx_.dialogs().input(platform::AmountInput(title, prompt, defaultText));
    const std::optional<Currency> typed =
        answer && !answer->isEmpty() ? Currency::parseAmount(*answer) : std::nullopt;
    if (answer && !answer->isEmpty() && !typed)
        ctx_.dialogs().beep(); // no figure: no fee
    // Needed beside fee, because a typed zero and no valid answer would otherwise look the same
    // below.
    const bool given = typed.has_value();
    const Currency fee = typed.value_or(Currency());
    if (fee.raw() < 0)
        DataEntryProblem(ctx_, QStringLiteral("The Late Fee can not be a negative amount."));
    if (!given || fee.raw() < 0) {
        // No fee: "Include A Late Fee" is cleared and the step ends.
        chkBox[5]->setTristate(false);
        chkBox[5]->setChecked(false);
        // Clears a fee left from an earlier run, which prepareMailedStatements would otherwise put
        // on the next statements.
        LateFeeAmount_ = Currency();
        return false;
    }
    LateFeeAmount_ = fee;
    return true;
}

void frmAR::askPreviousStatementLine(const QString& title) {
    const QString crlf = ctx_.state.CrLf;
    const Answer a = ctx_.dialogs().message(
        title,
        QStringLiteral("Finally, do you want Brelvano to include the date and the amount billed") +
            crlf + QStringLiteral("on the most recent previous statement?"),
        Icon::Question, Buttons::YesNo);
    // -1 means on and 0 off, so test for not zero. An answer other than Yes turns the line off.
    // The setting is in the shared configuration and not in this window, so it stays after this
    // run until something changes it.
    ctx_.state.config.PreviousStatementLineOn = a == Answer::Yes ? -1 : 0;
}

// Step 1 of the batch. Each part is asked only when the one before it succeeded, and what was
// entered so far stays saved: ending at the late fee does not undo the subject and the message,
// which are already in their files.
void frmAR::mnuCreateMessageAndSubject_Click() {
    const QString crlf = ctx_.state.CrLf;
    const Answer a = ctx_.dialogs().message(
        StatementsTitle,
        joined({QStringLiteral("SUBJECT . . ."),
                QStringLiteral("   In this operation you enter the Subject Line for the E-Mail "
                               "Statements."),
                QStringLiteral("   If you have already entered a Subject Line, Brelvano will "
                               "display it for you"),
                QStringLiteral("   and you can accept that same line again."), QString(),
                QStringLiteral("MESSAGE . . ."),
                QStringLiteral("   Then, you will enter a Message for the E-Mail Statements.  If "
                               "you have already"),
                QStringLiteral("   entered one, Brelvano will display that for you and you can "
                               "accept"),
                QStringLiteral("   that same Message again."), QString(),
                QStringLiteral("LATE FEE . . ."),
                QStringLiteral("   You can then enter an Optional Late Fee to be included on all "
                               "statements.")},
               crlf),
        Icon::Information, Buttons::OKCancel);
    if (a != Answer::OK)
        return;
    const std::optional<QString> subject =
        askStatementSubject(QStringLiteral("E-Mail Statement"),
                            QStringLiteral("Enter a subject for the Subject line in the E-mail "
                                           "header."));
    if (!subject || !askStatementMessage())
        return;
    // The field starts empty, so a plain OK counts as no answer and ends the step before the last
    // question; a typed 0 goes on without a fee.
    if (!askLateFee(QStringLiteral("Amount of Late Fee?"), QString(),
                    joined({QStringLiteral("Enter the amount of the Late Fee."), QString(),
                            QStringLiteral("For example, for a $5.00 Late Fee, enter [ 5 ]."),
                            QStringLiteral("Or, for a $7.50 Late Fee, enter [ 7.5 ]."), QString(),
                            QStringLiteral("For no Late Fee, enter [0].")},
                           crlf)))
        return;
    askPreviousStatementLine(QStringLiteral("Include Most Recent Previous Statement Data?"));
    ctx_.dialogs().message(
        *subject,
        joined({QStringLiteral("Step 1 - Creating the E-Mail Subject, Message, and Late Fee has "
                               "been completed."),
                QString(), QStringLiteral("Step 2 - Preparing the Statements is next."), QString(),
                QStringLiteral("To do that, click Ok; then click Statements, by E-Mail, and "
                               "select #2.")},
               crlf));
}

// --- preparing ---------------------------------------------------------------------------------

void frmAR::mnuEmailPrepareStatements_Click() {
    // Only the start of step 2: the categories are still to be chosen, and the work is done in
    // eMailPreparationRoutine, which is registered under eM.
    const QString crlf = ctx_.state.CrLf;
    const Answer a = ctx_.dialogs().message(
        StatementsTitle,
        joined({QStringLiteral("Brelvano will prepare a statement for every student and family "
                               "with a balance due in the category or categories that you "
                               "select, and with an E-Mail address."),
                QString(),
                QStringLiteral("When Brelvano has finished, you can then send out the "
                               "statements."),
                QString(),
                QStringLiteral("To continue, click Ok, then Select the Category or Categories "
                               "on the left.")},
               crlf),
        Icon::Information, Buttons::OKCancel);
    if (a != Answer::OK)
        return;
    // Zeroed before the choice of categories, so that a run given up halfway does not leave the
    // counts of an earlier one.
    StudentAddressCount_ = 0;
    FamilyAddressCount_ = 0;
    ReadyCount_ = 0;
    ChooseOperation(QStringLiteral("eM"));
}

// The batch and class runs' subject and message: what the window holds, else
// what their files hold.
void frmAR::loadBatchTexts() {
    // Step 1 writes member and file together, so the files matter when the members are still
    // empty, as in a new window where step 1 was skipped.
    if (MailedStatementSubject_.isEmpty())
        MailedStatementSubject_ = ReadMailTextFile(BatchSubjectFilePath(ctx_.state));
    if (MailedStatementMessage_.isEmpty())
        MailedStatementMessage_ = ReadMailTextFile(BatchMessageFilePath(ctx_.state));
}

// Makes the folder, settles what happens to a ready list already in it, then writes the address
// lists for the run. An empty optional means that the run can't go on; the two address counts are
// set only when the lists were written.
std::optional<StatementAddressLists> frmAR::CreateEMailAddressList(const QString& folderName) {
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    if (!MakeStatementFolder(ctx_, folderName, true))
        return std::nullopt;
    const QString folder = StatementFolderPath(st, folderName);
    const QString ready = ReadyListPath(folder);
    // size() is 0 for a missing file as well as for an empty one, so neither brings up the
    // question.
    if (QFileInfo(ready).size() > 0) {
        const Answer a = ctx_.dialogs().message(
            QStringLiteral("Important Question"),
            QStringLiteral("There is already a file of statements that are ready to be sent in "
                           "the directory ") +
                folderName + QLatin1Char('.') + crlf + crlf +
                QStringLiteral("If you add to that list, you may be duplicating names.") + crlf +
                crlf +
                QStringLiteral("Do you want Brelvano to delete that list and re-populate it with "
                               "fresh data?"),
            Icon::Exclamation, Buttons::YesNo);
        // No keeps the list and the run goes on, which may leave an account in it twice, as the
        // question warns. After Yes the old list must really be gone: if the delete fails, the run
        // stops instead of mixing old and new lines.
        if (a == Answer::Yes && !QFile::remove(ready)) {
            ReportFileProblem(ctx_, QStringLiteral("delete"), ready);
            return std::nullopt;
        }
    }
    std::optional<StatementAddressLists> lists = WriteStatementAddressLists(ctx_, folder);
    if (lists) {
        StudentAddressCount_ = int(lists->students.size());
        FamilyAddressCount_ = int(lists->families.size());
    }
    return lists;
}

// The statements of the run written; false when a failed write stopped it.
bool frmAR::prepareMailedStatements(const QString& folder, const StatementAddressLists& lists,
                                    int classNumber) {
    ProgramState& st = ctx_.state;
    StatementOptions options = CurrentStatementOptions();
    options.lateFeeBox = true; // the run's own fee, 0 for none
    options.LateFeeAmount = LateFeeAmount_;
    chkBox[3]->setChecked(true);
    chkBox[4]->setChecked(true);
    MailedStatementRun run(ctx_, options, folder, MailedStatementMessage_, lists, TotalBilled_);
    bool whole = false;
    {
        // The inner block ends the busy display and the wait cursor before the caller opens a
        // message box.
        BusyGuard busy(ctx_.busy);
        WaitCursor wait;
        busy.setRange(0, st.files.StudentCount + st.files.FamilyCount + 10);
        // Holds a reference to busy, which dies with this block while run lives on, so run may
        // report progress only inside the block.
        run.progress = [&busy](int value) { busy.setProgress(value); };
        // Class number 0 asks for all accounts; a number above 0 limits the run to that class.
        whole = classNumber > 0 ? run.PrepareClass(classNumber) : run.PrepareAll();
    }
    // Taken even from a run that stopped early, so the count then covers what was got ready before
    // the failure.
    ReadyCount_ = run.Ready();
    return whole;
}

// Second half of step 2. The texts are loaded first, because prepareMailedStatements hands the
// message to the run that writes the statements.
void frmAR::eMailPreparationRoutine() {
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    loadBatchTexts();
    // The folder name comes from today's date, so a second run on the same day can meet the list
    // of the first, which is the case CreateEMailAddressList asks about.
    const QString name = BatchStatementFolderName(ctx_.clock().today());
    const std::optional<StatementAddressLists> lists = CreateEMailAddressList(name);
    if (!lists)
        return;
    // Set only once the address lists exist, but before the statements are written. Step 3 takes
    // an empty StatementFolder_ to mean that nothing was prepared, so from here on it can be
    // opened, even if the run stops halfway.
    StatementFolder_ = StatementFolderPath(st, name);
    if (!prepareMailedStatements(StatementFolder_, *lists, 0)) {
        leaveTo(QStringLiteral("M"));
        return;
    }
    ctx_.dialogs().message(
        QStringLiteral("Brelvano E-Mail"),
        joined({QStringLiteral("Brelvano has ") + QString::number(ReadyCount_) +
                    QStringLiteral(" statements ready to be E-Mailed."),
                QString(), QStringLiteral("Step 3 - Viewing (and Editing) the List is the next step."),
                QString(), QStringLiteral("To do that, click Statements, then by E-Mail, then #3"),
                QString(), QStringLiteral("                  (Remember: Step 3 is Optional!)")},
               crlf));
}

// --- the list of ready statements --------------------------------------------------------------

void frmAR::mnuEMailDisplayEditStatementList_Click() {
    const QString crlf = ctx_.state.CrLf;
    if (StatementFolder_.isEmpty()) {
        DataEntryProblem(ctx_, NothingPrepared);
        return;
    }
    const Answer a = ctx_.dialogs().message(
        StatementsTitle,
        QStringLiteral("This operation will allow you to take a look at who is in the current "
                       "list of statements that Brelvano is ready to E-Mail.  After displaying the "
                       "list, you will have an opportunity to delete one or more of the accounts "
                       "in the list.") +
            crlf + crlf +
            QStringLiteral("To do that, click <Edit This List> on the Menu Bar.  Brelvano will "
                           "list each account, one at a time, and ask you if you want to keep the "
                           "account on the list.") +
            crlf + crlf + QStringLiteral("If you don't want to edit the list, press the <Esc> key."),
        Icon::Information, Buttons::OKCancel);
    if (a != Answer::OK)
        return;
    Frame2->hide();
    // A run that got no statement ready may have left no list file. Making it empty shows an empty
    // list instead of a read failure.
    if (!ensureFile(ctx_, ReadyListPath(StatementFolder_)))
        return;
    const std::optional<QList<ReadyLine>> lines = ReadReadyList(StatementFolder_);
    if (!lines) {
        ReportFileProblem(ctx_, QStringLiteral("read"), ReadyListPath(StatementFolder_));
        return;
    }
    lst1->clear();
    for (const ReadyLine& line : *lines)
        lst1->addItem(line.name);
    lst1->setGeometry(twipsToPixels(3250), 0, twipsToPixels(3000), twipsToPixels(6000));
    lst1->show();
    // Frame1 and the other controls made after lst1 would otherwise lie in front of it.
    lst1->raise();
    // Comes last, so editing is offered only for a list that could be read.
    action(QStringLiteral("mnuEditTheList"))->setVisible(true);
}

void frmAR::mnuEditTheList_Click() {
    action(QStringLiteral("mnuEditTheList"))->setVisible(false);
    lst1->hide();
    const QString readyPath = ReadyListPath(StatementFolder_);
    // Reads the ready list from its file again and does not use the lines in lst1, since those
    // hold only names while whole entries have to be written back. Answers are gathered in kept
    // and the file is replaced once at the end. Of three accounts answered Yes, No, Yes two
    // remain; Cancel at any of them leaves the file as it was.
    const std::optional<QList<ReadyLine>> lines = ReadReadyList(StatementFolder_);
    if (!lines) {
        ReportFileProblem(ctx_, QStringLiteral("read"), readyPath);
        return;
    }
    QList<ReadyLine> kept;
    for (const ReadyLine& line : *lines) {
        const Answer a = ctx_.dialogs().message(
            StatementsTitle,
            QStringLiteral("Keep ") + line.name + QStringLiteral(" on the list to be E-Mailed?"),
            Icon::Question, Buttons::YesNoCancel);
        if (a == Answer::Cancel) {
            ctx_.dialogs().message(StatementsTitle, QStringLiteral("Operation has been cancelled!"));
            return;
        }
        if (a == Answer::Yes)
            kept.append(line);
    }
    QString failedPath, error;
    if (!ReplaceReadyList(StatementFolder_, kept, &failedPath, &error)) {
        ReportFileProblem(ctx_, QStringLiteral("write"), failedPath, error);
        return;
    }
    // Changed only after the list was replaced, so the count and the list agree.
    ReadyCount_ = int(kept.size());
    ctx_.dialogs().message(StatementsTitle, QStringLiteral("There are ") +
                                                QString::number(ReadyCount_) +
                                                QStringLiteral(" statements ready to be E-Mailed."));
}

// --- one class ---------------------------------------------------------------------------------

void frmAR::EMailAClass() {
    // Does the steps of the batch in one go for a single class, without the viewing step: texts,
    // late fee, previous-statement line, confirmation, preparing, sending. Subject and message use
    // the same members and files as the batch, so what is entered here is what step 1 offers next.
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    // Copied once, so the whole run keeps to one class even if the selection changes while its
    // boxes are open.
    const int classNumber = SelectedClassNumber_;
    const QString number = QString::number(classNumber);
    Frame2->hide();
    if (!askStatementSubject(QStringLiteral("E-Mail Statements to Class ") + number,
                             QStringLiteral("Enter a subject for the Subject Line in the E-Mail "
                                            "Header.")) ||
        !askStatementMessage())
        return;
    // With 0 offered, a plain OK means no fee and goes on. An emptied field or Cancel ends the run
    // here, with the subject and the message already saved.
    if (!askLateFee(QStringLiteral("Amount of Late Fee for Class ") + number, QStringLiteral("0"),
                    joined({QStringLiteral("Enter the amount of any Late Fee."), QString(),
                            QStringLiteral("For example, for a $5.00 Late Fee, enter [ 5 ]."),
                            QStringLiteral("Or, for a $7.50 Late Fee, enter [ 7.5 ]."), QString(),
                            QStringLiteral("For no Late Fee, enter [0].  The default is Zero.")},
                           crlf)))
        return;
    askPreviousStatementLine(QStringLiteral("Include Most Recent Previous Statement Data for Class ") +
                             number + QLatin1Char('?'));
    const Answer a = ctx_.dialogs().message(
        StatementsTitle,
        QStringLiteral("Brelvano will check all of your students and families with a balance due "
                       "in whatever category or categories you selected.  If the student or "
                       "family in Class ") +
            number +
            QStringLiteral(" has an E-Mail address, Brelvano will prepare a statement for "
                           "E-Mailing.") +
            crlf + crlf +
            QStringLiteral("When Brelvano has finished, it will then send out the statements.") +
            crlf + crlf + QStringLiteral("To continue, click Ok."),
        Icon::Information, Buttons::OKCancel);
    if (a != Answer::OK)
        return;
    StudentAddressCount_ = 0;
    FamilyAddressCount_ = 0;
    ReadyCount_ = 0;
    const QString name = ClassStatementFolderName(classNumber, ctx_.clock().today());
    const std::optional<StatementAddressLists> lists = CreateEMailAddressList(name);
    if (!lists)
        return;
    // The class run has a folder member of its own. StatementFolder_ is left alone, so step 3
    // still shows the batch's list after a class was mailed.
    ClassStatementFolder_ = StatementFolderPath(st, name);
    if (!prepareMailedStatements(ClassStatementFolder_, *lists, classNumber)) {
        leaveTo(QStringLiteral("M"));
        return;
    }
    ctx_.dialogs().message(QStringLiteral("E-Mail Class Statements"),
                           QStringLiteral("Brelvano has ") + QString::number(ReadyCount_) +
                               QStringLiteral(" statements ready to be E-Mailed to Class ") +
                               number + QLatin1Char('.'));
    SendReadyStatements(ctx_, {ClassStatementFolder_, ReadyCount_, MailedStatementSubject_,
                               MailedStatementMessage_, classNumber});
}

// --- one account ---------------------------------------------------------------------------------

bool frmAR::EMailOneAccount(QChar kind, const QString& typedNumber) {
    // False comes back in one case only, a found account without an address. True covers an
    // account that was not found and also a sending that was cancelled or failed, so it does not
    // mean that mail went out.
    ProgramState& st = ctx_.state;
    // Any kind other than S is handled as a family from here on.
    const bool student = kind == QLatin1Char('S');
    const std::optional<OneStatementAccount> account =
        FindOneStatementAccount(ctx_, checkedCategories(), kind, typedNumber);
    if (!account)
        return true;
    StatementBalance_ = account->balance;
    const QString address = AccountEMailAddress(st, !student, account->number);
    const QString name = FirstNameFirst(account->name.trimmed());
    if (address.isEmpty()) {
        ctx_.dialogs().message(
            QStringLiteral("Problem"),
            QStringLiteral("Sorry, ") + name +
                (student ? QStringLiteral(" doesn't seem to have an E-Mail address on file.")
                         : QStringLiteral(" does not appear to have an E-Mail address on file.")),
            Icon::Critical);
        return false;
    }
    SendTheOneStudentFamilyEMail(StatementAccount{kind, account->position, account->balance},
                                 account->number, address, name);
    return true;
}

std::optional<std::pair<QString, QString>> frmAR::GetTheSubjectAndMessage() {
    // Single statements have their own pair of files, apart from the batch's. A text found there
    // is used without asking, and the caller then shows both texts for confirmation. The user is
    // asked only when a file is empty, and what is entered stays for the next single statement.
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    const QString subjectPath = OneSubjectFilePath(st);
    if (!ensureFile(ctx_, subjectPath))
        return std::nullopt;
    QString subject = ReadMailTextFile(subjectPath);
    if (subject.isEmpty()) {
        // No takes the default at once. Yes followed by a blank or cancelled entry tells the user
        // and takes the default too, so there is a subject to store in either case.
        const Answer a = ctx_.dialogs().message(
            QStringLiteral("E-Mail Subject?"),
            QStringLiteral("There is no Subject for this E-Mail.  If you do not enter a Subject,") +
                crlf + QStringLiteral("Brelvano will use [Your Statement] as the default Subject.") +
                crlf + crlf + QStringLiteral("Do you want to enter a Subject?"),
            Icon::Question, Buttons::YesNo);
        if (a == Answer::Yes)
            subject = ctx_.dialogs()
                          .input(platform::InputSpec{
                              QStringLiteral("E-Mail Statement"),
                              QStringLiteral("Enter a subject for the Subject line in the E-mail "
                                             "header."),
                              MailedStatementSubject_})
                          .value_or(QString());
        if (a == Answer::Yes && !subject.isEmpty()) {
            ctx_.dialogs().message(QStringLiteral("E-Mail Statement Subject"),
                                   QStringLiteral("The Subject of the E-Mail will be:") + crlf +
                                       crlf + subject);
        } else if (a == Answer::Yes) {
            ctx_.dialogs().message(
                QStringLiteral("E-Mail Subject"),
                QStringLiteral("You did not enter a Subject,") + crlf + crlf +
                    QStringLiteral("so Brelvano will use the default subject: \"") +
                    DefaultSubject + QLatin1Char('"'));
        }
        if (subject.isEmpty())
            subject = DefaultSubject;
        subject = StoredMessageText(subject);
        if (!writeMailText(ctx_, subjectPath, subject))
            return std::nullopt;
    }
    const QString messagePath = OneMessageFilePath(st);
    if (!ensureFile(ctx_, messagePath))
        return std::nullopt;
    QString message = ReadMailTextFile(messagePath);
    if (message.isEmpty()) {
        message = enterMessage(ctx_, QString());
        if (!writeMailText(ctx_, messagePath, message))
            return std::nullopt;
    }
    return std::make_pair(subject, message);
}

void frmAR::SendTheOneStudentFamilyEMail(const StatementAccount& account, int number,
                                         const QString& address, const QString& name) {
    // The order is folder, texts, confirmation, statement file, connection, attachment, sending.
    // No statement is made or sent before the user has confirmed. If the mailing fails later, the
    // statement file is not deleted and stays in the folder.
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    chkBox[3]->setChecked(true);
    chkBox[4]->setChecked(true);
    const QString folderName = OneStatementFolderName(ctx_.clock().today());
    if (!MakeStatementFolder(ctx_, folderName, false))
        return;
    OneStatementFolder_ = StatementFolderPath(st, folderName);
    const auto texts = GetTheSubjectAndMessage();
    if (!texts)
        return;
    const auto& [subject, message] = *texts;
    const Answer confirmed = ctx_.dialogs().message(
        QStringLiteral("E-Mail One Statement"),
        QStringLiteral("The E-Mail Subject is:") + crlf + subject + crlf + crlf +
            QStringLiteral("The E-Mail Message is:") + crlf + message,
        Icon::None, Buttons::OKCancel);
    // Both files are emptied on this path because an empty file is the sign by which
    // GetTheSubjectAndMessage knows that it has to ask.
    if (confirmed != Answer::OK) {
        // Next time the subject and message are asked for again.
        writeMailText(ctx_, OneSubjectFilePath(st), QString());
        writeMailText(ctx_, OneMessageFilePath(st), QString());
        ctx_.dialogs().message(
            QStringLiteral("Cancel E-Mail One Statement"),
            QStringLiteral("Brelvano will cancel this one statement-sending operation.  Please "
                           "send it again.") +
                crlf +
                QStringLiteral("This time, Brelvano will ask you to enter the E-Mail Subject and "
                               "E-Mail Message that you want."),
            Icon::Critical);
        return;
    }

    WaitCursor wait;
    StatementOptions options = CurrentStatementOptions();
    options.balanceDue = true;
    options.creditBalance = true;
    MailedStatementJob job;
    job.folder = OneStatementFolder_;
    job.account = account;
    job.number = number;
    job.layout = {true, address, MailedStatementMessage_};
    job.name = name;
    job.ready = false;
    // Without a newly written statement there is nothing to attach, so no mail session is started.
    if (MakeMailedStatementFile(ctx_, options, job, TotalBilled_) != MailedStatementOutcome::Written)
        return;
    const QString file = resolvePath(OneStatementFolder_, StatementFileName(account.kind, number));

    QFile::remove(ImapLogPath(OneStatementFolder_));
    HandOverState& h = st.handOver;
    // CallerCode holds EM while the mail is under way, and the opener's own code must come back at
    // the end. finish does that, so each way out below this point has to call it.
    const QString caller = h.CallerCode;
    h.CallerCode = QStringLiteral("EM");
    BusyGuard busy(ctx_.busy);
    std::unique_ptr<platform::SmtpObject> smtp =
        MakeSchoolSmtp(ctx_, StatementSmtpSpec(OneStatementFolder_));
    // Ends the mail session and undoes what was set up for sending. It captures by reference, so
    // it works on the smtp, busy and wait of this call, and it tests smtp because it also serves
    // the case where none could be made. It runs before the closing messages, so these appear
    // without the busy display and the wait cursor.
    auto finish = [&] {
        if (smtp) {
            smtp->Disconnect(0);
            smtp->Clear(3);
            smtp.reset();
        }
        busy.close();
        wait.restore();
        h.CallerCode = caller;
    };
    if (!smtp) {
        finish();
        return;
    }
    smtp->Subject = subject;
    smtp->BodyText = message;
    smtp->AddRecipient(name, address, 1);
    const int connected = smtp->Connect(0);
    // Connect, AddAttachment and Send give 0 for success. After a failed connection the user
    // decides: OK goes on to the attachment and the sending, another answer cancels. The error box
    // comes before finish because it needs LastFailure, and finish destroys smtp.
    if (connected != 0 && MailConnectionErrorBox(ctx_, connected, smtp->LastFailure) != Answer::OK) {
        finish();
        ctx_.dialogs().beep();
        ctx_.dialogs().message(QStringLiteral("Brelvano E-Mail Failure"),
                               QStringLiteral("Brelvano is cancelling your E-Mail operation."));
        return;
    }
    const int attached = smtp->AddAttachment(file, 0);
    if (attached != 0) {
        finish();
        ctx_.dialogs().message(QStringLiteral("Brelvano E-Mail"),
                               QStringLiteral("Attachment Error ") + QString::number(attached),
                               Icon::Critical);
        return;
    }
    const int sent = smtp->Send();
    if (sent != 0) {
        // OK and Cancel alike: the statement was not e-mailed.
        MailSendErrorBox(ctx_, sent, smtp->LastFailure);
        finish();
        ctx_.dialogs().beep();
        ctx_.dialogs().message(QStringLiteral("Brelvano E-Mail"),
                               QStringLiteral("Brelvano is cancelling your E-Mail operation."));
        return;
    }
    // The session is closed and the caller code restored before the success message, so a box left
    // open on the screen holds no connection.
    finish();
    ctx_.dialogs().message(
        QStringLiteral("Statement for ") + name,
        QStringLiteral("E-Mailed to ") + address + QLatin1Char('.') + crlf + crlf +
            QStringLiteral("The total amount billed was ") + CurrencyText(TotalBilled_) +
            QLatin1Char('.') + crlf + crlf + QStringLiteral("A copy has been saved in ") +
            QDir::toNativeSeparators(OneStatementFolder_) + QLatin1Char('.') + crlf +
            QStringLiteral("Use the Browse Operation to view it."));
}

} // namespace bv
