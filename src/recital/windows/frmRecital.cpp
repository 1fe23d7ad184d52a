/*
 * Runs the recital window: choosing, creating and relabelling a performance, stepping through its
 * dances and leaving for another window. Choosing a performance sets CurrentPerformance and
 * DanceCount; Next and Previous then put the wanted position in DanceToShow, and ShowDance reads
 * that dance into dance_, the fields and the dancer list. filling_ is on while code writes the
 * fields, so that their change handler reacts to typing only. Form_Load must run before the window
 * is used, and each way out goes through leaveTo, which acts once.
 */
#include "recital/windows/frmRecital.h"

#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/helptopics.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/frmNudge.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "recital/recitalfiles.h"
#include "recital/windows/frmTickets.h"
#include "records/classdata.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>

namespace bv {

using platform::InputSpec;

namespace {

// Field indexes in txtRecital. Fields 2 to 5 hold class slots 1 to 4 of the dance; 6 to 9 are
// costume, costume source, music and comments.
constexpr int NameField = 0, NumberField = 1, FirstClassField = 2, LastClassField = 5;

bool isClassField(int index) {
    return index >= FirstClassField && index <= LastClassField;
}

// An unused class slot shows as an empty field and not as "0".
QString classText(int16_t value) {
    return value > 0 ? QString::number(value) : QString();
}

// A dialog left without an answer and an empty answer both become empty text, so callers need a
// single test to stop.
QString answerText(const std::optional<QString>& answer) {
    return answer ? *answer : QString();
}

} // namespace

// The factory keeps a reference to ctx, which must therefore outlive the registration. endProgram
// is copied and may be empty, so it is tested before the call.
void frmRecital::registerWith(Navigator& navigator, AppContext& ctx,
                              std::function<void()> endProgram) {
    navigator.registerWindow(QStringLiteral("frmRecital"), [&ctx, endProgram] {
        auto* w = new frmRecital(ctx);
        // Connected before Form_Load runs, because Form_Load itself can emit programEnd and a
        // later connection would miss it.
        QObject::connect(w, &frmRecital::programEnd, w, [endProgram] {
            if (endProgram)
                endProgram();
        });
        w->Form_Load();
        return w;
    });
}

QString frmRecital::folder() const {
    return ctx_.state.folders.YearStudioFolder;
}

// Opens the student file first; if that ends the program, the rest of the setup is not done.
// Otherwise the window starts with no performance chosen, so whatever needs one is switched off
// here and switched on by the performance handlers.
Flow frmRecital::Form_Load() {
    ProgramState& st = ctx_.state;
    if (OpenStudentFile(ctx_) == Flow::EndProgram) {
        emit programEnd();
        return Flow::EndProgram;
    }
    LoadStudentNumbers(st);
    // A performance file that cannot be read is said, and none is made over it.
    const QString problem = recital::PerformancesProblem(folder());
    // CountPerformances makes the file when there is none, so it is called only after
    // PerformancesProblem has found nothing wrong. A folder without the file is no problem: the
    // count is 0, Select is off, and New stays on for the first performance.
    PerformanceCount = problem.isEmpty() ? recital::CountPerformances(folder()) : 0;
    action(QStringLiteral("mnuSelectPerformance"))->setEnabled(PerformanceCount > 0);
    action(QStringLiteral("mnuNewPerformance"))->setEnabled(problem.isEmpty());
    // Said once a run: the start has said it already when it met it.
    const QString performances = recital::PerformancesPath(folder());
    // A refusal by the data-file gate is reported through the shared routine; any other reason
    // gets this window's own message with the path and the reason in it.
    if (IsDataFileRefusal(problem)) {
        ReportFileProblemOnce(ctx_, QStringLiteral("read"), performances, problem);
    } else if (!problem.isEmpty()) {
        SayFileProblemOnce(
            ctx_, performances,
            platform::MessageSpec{
                QStringLiteral("Data File Problem"),
                QStringLiteral("Brelvano could not read the recital's performance file") + CrLf +
                    CrLf + QDir::toNativeSeparators(performances) + CrLf + CrLf +
                    QStringLiteral("(") + problem + QStringLiteral(")") + CrLf + CrLf +
                    QStringLiteral("The recital window shows no performances and makes none "
                                   "until the file can be read.  Put PERFORMS.DAT back from your "
                                   "backup, then open the recital window again."),
                platform::Icon::Critical, platform::Buttons::OK, 1, true});
    }
    action(QStringLiteral("mnuChangeLabel"))->setEnabled(false);
    LoadClassCount(st);
    for (QLineEdit* t : txtRecital)
        t->setEnabled(false);
    setBarButtons(false);
    for (const char* m : {"mnuOptions", "mnuLists"})
        menu(QString::fromLatin1(m))->setEnabled(false);
    for (const char* a : {"mnuNextDance", "mnuPreviousDance"})
        action(QString::fromLatin1(a))->setEnabled(false);
    // Without a navigator, or when a target window is not registered, its button and menu item are
    // switched off together.
    const bool srd = ctx_.navigator && ctx_.navigator->isRegistered(QStringLiteral("frmSRD"));
    const bool frd = ctx_.navigator && ctx_.navigator->isRegistered(QStringLiteral("frmFRD"));
    action(QStringLiteral("mnuSRD"))->setEnabled(srd);
    action(QStringLiteral("mnuFRD"))->setEnabled(frd);
    cmdMenu[5]->setEnabled(srd);
    cmdMenu[6]->setEnabled(frd);
    cmdMenu[9]->setEnabled(static_cast<bool>(ctx_.helpWindow));
    action(QStringLiteral("mnuHelp"))->setEnabled(static_cast<bool>(ctx_.helpWindow));
    setWindowTitle(QStringLiteral("Recital for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    resize(twipsToPixels(7550), twipsToPixels(6840));
    centreOnScreen(this);
    return Flow::Continue;
}

// New, Del, Order, ASCII, Find, "<" and ">".
void frmRecital::setBarButtons(bool on) {
    // Buttons 5, 6 and 9 are left out because they do not depend on a performance; Form_Load sets
    // them once.
    for (int i : {0, 1, 2, 3, 4, 7, 8})
        cmdMenu[std::size_t(i)]->setEnabled(on);
}

// --- performances --------------------------------------------------------------------------

void frmRecital::clearDanceFields() {
    // 0 means that no dance is shown. From there Next goes to dance 1 and Previous to the last
    // one.
    CurrentDance = 0;
    dance_ = DanceRecord{};
    lstDancers->clear();
    // Without this flag, clearing a field would run txtRecital_Change, which could put text back
    // or complain about a class.
    filling_ = true;
    for (QLineEdit* t : txtRecital) {
        t->clear();
        t->setEnabled(true);
    }
    txtRecital[NumberField]->setText(QStringLiteral("0"));
    filling_ = false;
    events_->forgetEntered();
}

void frmRecital::mnuNewPerformance_Click() {
    const int n = PerformanceCount + 1;
    const QString label = answerText(ctx_.dialogs().input(
        InputSpec{QStringLiteral("Create A Performance"),
                  QStringLiteral("Enter a description of Performance Number ") +
                      QString::number(n) + QStringLiteral(" which you wish to create.") + CrLf +
                      CrLf + QStringLiteral("See the Manual for suggestions."),
                  QString(), false, InputKind::Text, PerformanceLabel::Length}));
    if (label.isEmpty())
        return;
    const int written = recital::AppendPerformance(folder(), label);
    // AppendPerformance gives the number it wrote, or 0. Comparing with n catches a failure and
    // also a file whose count no longer agrees with PerformanceCount. The window's state is
    // changed only after this test.
    if (written != n) {
        DataEntryProblem(ctx_, QStringLiteral("The performance could not be saved."));
        return;
    }
    PerformanceCount = n;
    CurrentPerformance = n;
    // The first count makes the new performance's empty dance file; if a file for this number is
    // already there, its dances are counted.
    DanceCount = recital::CountDances(folder(), n);
    clearDanceFields();
    Label5->setText(label);
    action(QStringLiteral("mnuSelectPerformance"))->setEnabled(true);
    action(QStringLiteral("mnuChangeLabel"))->setEnabled(true);
    // mnuLists is not touched here; Next and Previous switch it on once there is a dance to show.
    menu(QStringLiteral("mnuOptions"))->setEnabled(true);
    cmdChange[0]->setEnabled(true);
    setBarButtons(true);
}

// Rows are added in performance order, so row r stands for performance r + 1 and the row after the
// last one is the way out. Sorting or filtering this list would break lstPerformances_Click, which
// works from the row alone.
void frmRecital::mnuSelectPerformance_Click() {
    lstPerformances->clear();
    for (int n = 1; n <= PerformanceCount; ++n) {
        // A label that cannot be read still gets a row with just its number, which keeps the later
        // rows matched to their performances.
        const QString label = recital::ReadPerformance(folder(), n).value_or(QString());
        lstPerformances->addItem(QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ') +
                                 label.trimmed());
    }
    lstPerformances->addItem(QStringLiteral("Click to select, or click HERE to abort."));
    // The performance buttons stay off while the list is open, so none acts on the former
    // performance during the choice.
    cmdChange[0]->setEnabled(false);
    for (int i : {0, 1, 2, 3, 4, 7, 8})
        cmdMenu[std::size_t(i)]->setEnabled(false);
    lstPerformances->show();
    lstPerformances->raise();
    lstPerformances->setFocus();
}

void frmRecital::lstPerformances_Click(int row) {
    if (row < 0)
        return;
    lstPerformances->hide();
    // With three performances, rows 0 to 2 choose one and row 3 aborts. Aborting keeps the former
    // performance and turns the buttons back on only if there was one to work with.
    if (row >= PerformanceCount) {
        if (menu(QStringLiteral("mnuOptions"))->isEnabled())
            setBarButtons(true);
        cmdChange[0]->setEnabled(CurrentPerformance > 0);
        return;
    }
    CurrentPerformance = row + 1;
    // The row " 2 Spring" becomes the caption "Performance-2 Spring", the form whose dash
    // LabelPerformanceText looks for.
    Label5->setText(QStringLiteral("Performance-") + lstPerformances->item(row)->text().trimmed());
    DanceCount = recital::CountDances(folder(), CurrentPerformance);
    for (const char* m : {"mnuOptions", "mnuLists"})
        menu(QString::fromLatin1(m))->setEnabled(true);
    for (const char* a : {"mnuNextDance", "mnuPreviousDance", "mnuChangeLabel"})
        action(QString::fromLatin1(a))->setEnabled(true);
    setBarButtons(true);
    // Must come before the first dance is shown: it sets CurrentDance to 0, so Next shows dance 1.
    // Left at 5 from the former performance, it would lead to dance 6.
    clearDanceFields();
    cmdChange[0]->setEnabled(true);
    if (DanceCount > 0)
        mnuNextDance_Click();
    cmdMenu[0]->setFocus();
    Label7->hide();
}

void frmRecital::mnuChangeLabel_Click() {
    if (CurrentPerformance < 1)
        return;
    const QString label = answerText(ctx_.dialogs().input(
        InputSpec{QStringLiteral("New Performance Label"),
                  QStringLiteral("Enter the NEW label you wish to use for this performance."),
                  QString(), false, InputKind::Text, PerformanceLabel::Length}));
    if (label.isEmpty())
        return;
    // The file is written first, so a failed save leaves the old caption on screen.
    if (!recital::RewritePerformance(folder(), CurrentPerformance, label)) {
        DataEntryProblem(ctx_, QStringLiteral("The performance label could not be saved."));
        return;
    }
    // The label is cut to the record's length, so the caption shows no more than the file keeps.
    Label5->setText(QStringLiteral("Performance-") + QString::number(CurrentPerformance) +
                    QStringLiteral(" - ") + label.left(PerformanceLabel::Length).trimmed());
}

// --- dances --------------------------------------------------------------------------------

void frmRecital::mnuNextDance_Click() {
    if (DanceCount < 1)
        return;
    // Wraps round: with 3 dances, Next on dance 3 asks for 1. CurrentDance itself moves only when
    // ShowDance has read the dance.
    DanceToShow = CurrentDance >= DanceCount ? 1 : CurrentDance + 1;
    menu(QStringLiteral("mnuLists"))->setEnabled(true);
    cmdChange[0]->setEnabled(true);
    ShowDance();
}

void frmRecital::mnuPreviousDance_Click() {
    if (DanceCount < 1)
        return;
    // Wraps the other way: on dance 1, or with none shown, the last dance is asked for.
    DanceToShow = CurrentDance <= 1 ? DanceCount : CurrentDance - 1;
    menu(QStringLiteral("mnuLists"))->setEnabled(true);
    cmdChange[0]->setEnabled(true);
    ShowDance();
}

// Besides restoring size and place, this reads the dance at DanceToShow again, so text typed but
// not saved gives way to the stored values.
void frmRecital::mnuRefresh_Click() {
    resize(twipsToPixels(7550), twipsToPixels(6705));
    centreOnScreen(this);
    ShowDance();
}

// Loads the dance at DanceToShow, fills the fields, then looks up each cast number to build the
// dancer list. A number the student file does not know leads to one repair of the dance and a
// second build of the list.
void frmRecital::ShowDance() {
    if (DanceCount == 0)
        return;
    // Counted again from the file, so that the wrap of Next and Previous follows its present
    // length.
    DanceCount = recital::CountDances(folder(), CurrentPerformance);
    auto d = recital::ReadDance(folder(), CurrentPerformance, DanceToShow);
    // Nothing has been changed yet at this point, so a failed read leaves the former dance on
    // screen and CurrentDance still naming it.
    if (!d)
        return;
    dance_ = *d;
    CurrentDance = DanceToShow;
    filling_ = true;
    txtRecital[NameField]->setText(legacy::rtrim(dance_.DanceName));
    txtRecital[NumberField]->setText(QString::number(dance_.DanceNumber));
    for (int i = 1; i <= 4; ++i)
        txtRecital[std::size_t(FirstClassField + i - 1)]->setText(classText(dance_.Classes[i]));
    txtRecital[6]->setText(legacy::rtrim(dance_.Costume));
    txtRecital[7]->setText(legacy::rtrim(dance_.CostumeSource));
    txtRecital[8]->setText(legacy::rtrim(dance_.Music));
    txtRecital[9]->setText(legacy::rtrim(dance_.Comments));
    filling_ = false;
    events_->forgetEntered();
    ProgramState& st = ctx_.state;
    bool repaired = false;
    // Runs at most twice. A pass stops at the first unknown number; after a successful repair the
    // list is emptied and built from slot 1 again. The repaired flag keeps this from going round
    // for ever.
    for (;;) {
        lstDancers->clear();
        int unknown = 0;
        for (int slot = 1; slot <= recital::MaxCast && unknown == 0; ++slot) {
            const int number = dance_.Cast[std::size_t(slot)];
            if (number < 1)
                continue;
            st.handOver.SelectedNumber = number;
            const int pos = StRecordNum(ctx_, number);
            if (pos < 1) {
                // The miss is dealt with below, so the failure mark is taken back and does not
                // linger in the shared hand-over state.
                st.handOver.LookupFailed = 0;
                unknown = number;
                continue;
            }
            // A student who is found but cannot be read is left out of the list without counting
            // as unknown, so no repair is started for them.
            if (GetStudent(st, pos))
                lstDancers->addItem(recital::CastLine(st.files.StudentRec));
        }
        // No cast is cut to the dancers of a student file that is missing.
        if (unknown == 0 || !StudentFileRefusal(st).isEmpty())
            break;
        // Reached with an unknown number still in the cast. If the repair fails, or has been done
        // once already, the message is shown and the list stays with the dancers found before that
        // number.
        if (repaired || !repairUnknownStudent(unknown)) {
            DataEntryProblem(ctx_, QStringLiteral("The dance could not be saved."));
            break;
        }
        repaired = true;
    }
    // After a repair the window goes back to its state outside an edit: Change is on, the other
    // change buttons are off.
    if (repaired) {
        cmdChange[0]->setEnabled(true);
        for (int i : {1, 2, 3})
            cmdChange[std::size_t(i)]->setEnabled(false);
        DanceEditState = 0;
    }
}

// --- fields --------------------------------------------------------------------------------

void frmRecital::showStoredField(int index) {
    // Puts a text field back to what dance_ holds. The number and class fields take the default
    // branch and keep their text.
    QString stored;
    switch (index) {
    case NameField:
        stored = dance_.DanceName;
        break;
    case 6:
        stored = dance_.Costume;
        break;
    case 7:
        stored = dance_.CostumeSource;
        break;
    case 8:
        stored = dance_.Music;
        break;
    case 9:
        stored = dance_.Comments;
        break;
    default:
        return;
    }
    filling_ = true;
    txtRecital[std::size_t(index)]->setText(legacy::rtrim(stored));
    filling_ = false;
}

// Three kinds of field react differently: the dance number is put back at once, class numbers are
// checked but left as typed, and the text fields keep typing only during an edit.
void frmRecital::txtRecital_Change(int index) {
    if (filling_)
        return;
    if (index == NumberField) {
        filling_ = true;
        txtRecital[NumberField]->setText(QString::number(dance_.DanceNumber));
        filling_ = false;
        return;
    }
    if (isClassField(index)) {
        const int classCount = ctx_.state.files.ClassCount;
        // All four class fields are checked whichever one changed, and the break limits it to one
        // message. With 12 classes, 12 passes and 13 is reported; 0 passes as no class.
        for (int i = FirstClassField; i <= LastClassField; ++i) {
            // Read wide, so that "99999" is no class rather than an overflow.
            const double value = legacy::Val(txtRecital[std::size_t(i)]->text());
            if (value < 0 || value > classCount) {
                DataEntryProblem(ctx_, QStringLiteral("No Such Class"));
                break;
            }
        }
        return;
    }
    // Outside state -1 the stored text replaces what was typed, which makes the field read-only
    // although it is enabled.
    if (DanceEditState != -1)
        showStoredField(index);
}

void frmRecital::txtRecital_GotFocus(int index) {
    // The dance number cannot be edited, so focus moves straight on to the first class field.
    if (index == NumberField) {
        txtRecital[FirstClassField]->setFocus(Qt::TabFocusReason);
        return;
    }
    QLineEdit* t = txtRecital[std::size_t(index)];
    t->setStyleSheet(QStringLiteral("QLineEdit { background-color: #FFFFC0; color: #FF0000; }"));
}

void frmRecital::txtRecital_LostFocus(int index) {
    txtRecital[std::size_t(index)]->setStyleSheet(
        QStringLiteral("QLineEdit { background-color: #FFFFFF; color: #004000; }"));
}

// Enter (13) moves to the next field as Tab does and returns true; for other keys nothing is done
// and false is returned.
bool frmRecital::txtRecital_KeyPress(int, int charCode) {
    if (charCode != 13)
        return false;
    focusNextChild();
    return true;
}

// --- other items ---------------------------------------------------------------------------

void frmRecital::mnuFind_Click() {
    FindStudent(ctx_);
}

// This window stays on screen but is disabled before the ticket window appears, so only the
// tickets take input.
void frmRecital::mnuTickets_Click() {
    auto* tickets = new frmTickets(ctx_, this);
    setEnabled(false);
    tickets->show();
    tickets->activateWindow();
}

void frmRecital::mnuPrinterAdjustment_Click() {
    frmNudge::open(ctx_, this, QStringLiteral("R"));
}

void frmRecital::mnuHelp_Click() {
    ShowHelpTopic(ctx_, help::ManagingYourRecital);
}

void frmRecital::cmdMenu_Click(int index) {
    // Buttons 0 to 3 also ask whether mnuOptions is enabled, so a click does nothing while that
    // menu is off. Previous and Next need no such test here, as they check DanceCount themselves.
    const bool options = menu(QStringLiteral("mnuOptions"))->isEnabled();
    switch (index) {
    case 0:
        if (options)
            mnuNewDance_Click();
        break;
    case 1:
        if (options)
            mnuDeleteDance_Click();
        break;
    case 2:
        if (options)
            mnuOrder_Click();
        break;
    case 3:
        if (options)
            mnuCastTextFiles_Click();
        break;
    case 4:
        mnuFind_Click();
        break;
    case 5:
        mnuSRD_Click();
        break;
    case 6:
        mnuFRD_Click();
        break;
    case 7:
        mnuPreviousDance_Click();
        break;
    case 8:
        mnuNextDance_Click();
        break;
    case 9:
        mnuHelp_Click();
        break;
    default:
        break;
    }
}

// --- leaving -------------------------------------------------------------------------------

void frmRecital::cmdEsc_Click() {
    // Each call closes just one layer: the temporary list, then the participation grid, then order
    // mode, then the other lists. Only when none of them is open does the window itself close.
    if (lstTemp->isVisible()) {
        lstTemp->hide();
        return;
    }
    if (ListViewStudents->isVisible()) {
        hideParticipationGrid();
        return;
    }
    // Tested before the plain list branch, which hides the lists but would leave OrderMode at 1.
    if (OrderMode == 1) {
        lstPerformances->hide();
        lstTemp->clear();
        EndOrderMode();
        return;
    }
    if (lstPerformances->isVisible() || lstMisc->isVisible()) {
        lstPerformances->hide();
        lstMisc->clear();
        lstMisc->hide();
        lstTemp->clear();
        // A report list disabled the menus and hid the change buttons; the
        // performance list disabled Change. Neither happens without a performance.
        if (CurrentPerformance > 0) {
            setMenusEnabled(true);
            menu(QStringLiteral("mnuLists"))->setEnabled(true);
            for (QPushButton* b : cmdChange)
                b->show();
            cmdChange[0]->setEnabled(true);
        }
        return;
    }
    leaveTo(ctx_.state.handOver.CallerCode);
}

// The letter names the window to go to, whatever opened this one; Esc and the close box pass the
// caller's own code instead.
void frmRecital::mnuSRD_Click() {
    leaveTo(QStringLiteral("S"));
}

void frmRecital::mnuFRD_Click() {
    leaveTo(QStringLiteral("F"));
}

void frmRecital::mnuMainWindow_Click() {
    leaveTo(QStringLiteral("M"));
}

// With the counts at 0, Next, Previous, ShowDance and Change Label return at once, so a late call
// cannot reach a dance file.
void frmRecital::ResetRecitalWindow() {
    PerformanceCount = CurrentPerformance = DanceCount = CurrentDance = DanceToShow = 0;
    DanceEditState = 0;
    OrderMode = 0;
    dance_ = DanceRecord{};
    lstDancers->clear();
    lstPerformances->clear();
    lstMisc->clear();
    lstTemp->clear();
}

// Back to the window a caller code names; an opener other than that window is
// hidden, so that none stays on screen disabled.
void frmRecital::leaveTo(const QString& callerCode) {
    if (left_)
        return;
    // Set before hiding and before the navigator is called, so that a close or second leave
    // arriving meanwhile does not start the whole departure again.
    left_ = true;
    ResetRecitalWindow();
    // Read before the navigator takes over, since it needs both the opener and the target, and
    // these differ when a menu item chose the target.
    const QString opener = ctx_.state.handOver.CallerCode;
    hide();
    if (Navigator* nav = ctx_.navigator)
        nav->leaveTo(QStringLiteral("frmRecital"), opener, callerCode);
}

void frmRecital::closeEvent(QCloseEvent* event) {
    // Once leaveTo has run, a close is accepted. Before that the close is refused and turned into
    // a return to the caller, so the reset and the hand-over to the navigator are not skipped.
    if (left_) {
        event->accept();
        return;
    }
    event->ignore();
    lstPerformances->hide();
    lstMisc->hide();
    lstTemp->hide();
    ListViewStudents->hide();
    leaveTo(ctx_.state.handOver.CallerCode);
}

} // namespace bv
