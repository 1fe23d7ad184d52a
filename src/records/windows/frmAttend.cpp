/*
 * Drives the attendance window: class sheets with marks typed into a grid, dates and students
 * added or removed, sheets initialized, and reports. A class chosen by list, number or step goes
 * through chooseClass to ShowAttendanceGrid, which reads sheet_ from file and fills Grid1. Typed
 * marks live in Grid1 and its editor Text1 until SaveAttendance; other changes write an altered
 * copy of sheet_ and show the grid again. RecordChanged in the shared state is 1 while marks are
 * unsaved, and WarnUnsavedAttendance has to settle them before the sheet is replaced or hidden.
 */
#include "records/windows/frmAttend.h"

#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/unsavededit.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/frmNudge.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "core/windows/wholeentries.h"
#include "platform/qt/gridcontrol.h"
#include "records/attendancereports.h"
#include "records/classdata.h"
#include "records/classedit.h"
#include "records/classlists.h"
#include "records/studentlist.h"
#include "records/windows/attendsurface.h"
#include "records/windows/frmGlobalDates.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <utility>

namespace bv {

namespace {
constexpr int Slots = AttendanceRecord::Slots;
using legacy::padTo;
using legacy::rtrim;

// Pads on the left but cuts nothing: 42 in width 5 gets three blanks in front, while a six-digit
// number takes six places and pushes the columns after it.
QString RightAligned(int n, int width) {
    return QString::number(n).rightJustified(width, QLatin1Char(' '));
}

// A mark as the cell shows it: without trailing blanks (a sheet never written holds zero bytes).
QString CellText(const QString& mark) {
    QString t = mark;
    // Only the end is trimmed: "A " becomes "A", while a blank in front of a letter stays.
    while (!t.isEmpty() && (t.back() == QLatin1Char(' ') || t.back() == QChar(0)))
        t.chop(1);
    return t;
}

// Plain A to Z in either case; an accented letter such as é (233) is refused.
bool IsAsciiLetter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
} // namespace

frmAttend::~frmAttend() = default;

void frmAttend::registerWith(Navigator& navigator, AppContext& ctx,
                             std::function<void()> endProgram) {
    // endProgram is copied into the maker and again into each window's connection, so the caller's
    // own copy may go. ctx is held by reference and has to outlive the registration.
    navigator.registerWindow(QStringLiteral("frmAttend"), [&ctx, endProgram] {
        auto* w = new frmAttend(ctx);
        QObject::connect(w, &frmAttend::programEnd, w, [endProgram] {
            if (endProgram)
                endProgram();
        });
        w->Form_Load();
        return w;
    });
}

// --- load and views ---------------------------------------------------------------------

void frmAttend::Form_Load() {
    ProgramState& st = ctx_.state;
    // Kept from the opening, because leave tells the navigator both who opened the window and
    // where to go, and the two can differ.
    opener_ = st.handOver.CallerCode;
    if (OpenStudentFile(ctx_) == Flow::Continue) {
        LoadStudentNumbers(st);
        BuildStudentsByName(st);
    }
    resizeInTwips(this, 9650, 7000);
    centreOnScreen(this, -115);
    setWindowTitle(QStringLiteral("Attendance for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    LoadClassCount(st);
    st.RecordChanged = 0;
    // The handed-over student number moves into handedOver_ and the shared field is cleared, since
    // the menu methods use that same field for their own codes 1 and 2.
    handedOver_ = st.handOver.HandOverValue;
    st.handOver.HandOverValue = 0;
    // The two record windows can be gone to only where they are registered; otherwise their menu
    // entries are greyed.
    const bool srd = ctx_.navigator && ctx_.navigator->isRegistered(QStringLiteral("frmSRD"));
    const bool frd = ctx_.navigator && ctx_.navigator->isRegistered(QStringLiteral("frmFRD"));
    action(QStringLiteral("mnuSRD"))->setEnabled(srd);
    action(QStringLiteral("mnuFRD"))->setEnabled(frd);
    // The start view has to come first: it clears the surface and would wipe out a student record
    // drawn before it.
    showStartView();
    if (handedOver_ > 0)
        studentRecord(false, handedOver_);
}

// Hides only. The class, the sheet and RecordChanged stay as they are, and SaveAttendance refuses
// while the grid is hidden, so unsaved marks must be settled before this is called.
void frmAttend::hideViews() {
    Grid1->hide();
    Text1->hide();
    lstPerfect->hide();
    lstClasses->hide();
    lst1->hide();
    lblList1->hide();
    showButtons(false);
}

void frmAttend::showButtons(bool shown) {
    for (QPushButton* b : cmdButton)
        b->setVisible(shown);
}

void frmAttend::showStartView() {
    surface->clear();
    hideViews();
    lblMenu->show();
    const QDateTime now = ctx_.clock().now();
    // Hours 0 and 12 both read as 12: 00:05 shows as 12:05a, 12:30 as 12:30p and 14:07 as 2:07p.
    const int hour = now.time().hour() % 12 == 0 ? 12 : now.time().hour() % 12;
    Label1->setText(legacy::formatDate(now.date(), ctx_.state.config.DateFormat) +
                    QStringLiteral(" | ") + QString::number(hour) + QLatin1Char(':') +
                    QStringLiteral("%1").arg(now.time().minute(), 2, 10, QLatin1Char('0')) +
                    (now.time().hour() < 12 ? QLatin1Char('a') : QLatin1Char('p')));
}

// Runs as the menu opens. Unsaved marks are settled here because the start view hides the sheet;
// this is why the methods behind the menu's reports and lists don't ask again.
void frmAttend::mnuOptions_Opening() {
    if (!WarnUnsavedAttendance()) {
        backToTheSheet();
        return;
    }
    showStartView();
    if (handedOver_ == 0)
        ctx_.state.handOver.HandOverValue = 0;
}

void frmAttend::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    fitSurfaceToWindow();
}

// The text printed on the window takes the window's whole width, also before
// the window is first shown (a record handed over at opening).
void frmAttend::fitSurfaceToWindow() {
    // The width does not fall below 9600 twips, which is 640 pixels at 96 dpi, however narrow the
    // window gets. The height is kept.
    if (surface)
        surface->resize(std::max(width(), twipsToPixels(9600)), surface->height());
}

void frmAttend::mouseDoubleClickEvent(QMouseEvent* event) {
    surface->clear();
    QMainWindow::mouseDoubleClickEvent(event);
}

// --- choosing a class -------------------------------------------------------------------

void frmAttend::LoadAttendanceClassList() {
    ProgramState& st = ctx_.state;
    ClassLists lists;
    if (LoadClassLists(ctx_, lists) == Flow::EndProgram) {
        emit programEnd();
        return;
    }
    const QList<ClassRecord> classes = ReadClasses(st);
    // Counts deleted classes too: it is the highest class number, and stepClass and
    // mnuAnotherClass_Click use it as their upper limit.
    st.files.ClassCount = int(classes.size());
    QStringList lines;
    // A class's number is its place in the file, counted from 1. Deleted classes are passed over
    // without renumbering: with class 2 deleted the lines read 1, 3, 4.
    for (int n = 1; n <= classes.size(); ++n) {
        const ClassRecord& c = classes[n - 1];
        if (c.isDeleted())
            continue;
        // The teacher's whole field: the list has the room, and a name cut short
        // can not tell two teachers apart.
        lines << padTo(c.SortKey, 5) + QLatin1Char(' ') + RightAligned(n, 5) + QLatin1Char(' ') +
                     padTo(c.Day, 4) + padTo(c.Time, 14) + ClassColumn(c.Description, 14) +
                     ClassColumn(c.Teacher, 18) + QStringLiteral("%1").arg(c.Enrolled, 2, 10, QLatin1Char('0')) +
                     c.Studio.mid(6, 3) + (c.isClosed() ? QStringLiteral("*") : QString());
    }
    // Each line leads with the five-character key, a blank and the right-aligned number, so
    // sorting whole lines orders by key and, among equal keys, by class number.
    if (legacy::Val(st.config.ConfigOptions[6]) == 1)
        SortVariantArray(lines);
    lstClasses->clear();
    // Drops the sort key and its blank, 5 + 1 = 6 characters, now that sorting is done. The shown
    // line then starts with the class number, which lstClasses_DblClick reads back.
    for (const QString& line : lines)
        lstClasses->addItem(line.mid(6, 72));
    lblList1->setText(QStringLiteral("Double-click or press Enter to select a class"));
    placePicker(lstClasses);
    lblList1->show();
    lstClasses->show();
    lstClasses->setFocus();
}

// A class picker shows its lines whole, its caption centred over it.
void frmAttend::placePicker(QListWidget* picker) {
    const int left = PlaceListShowingWholeEntries(this, picker, rectInTwips(2485, 720, 4850, 3390));
    // The caption takes the left edge and width the list ended up with. At 420 twips and 300 high
    // it ends at 720, where the list was asked to begin.
    lblList1->setGeometry(left, twipsToPixels(420), picker->width(), twipsToPixels(300));
}

void frmAttend::mnuClassRecord_Click() {
    surface->clear();
    ctx_.state.handOver.HandOverValue = 1;
    LoadAttendanceClassList();
}

void frmAttend::lstClasses_DblClick() {
    QListWidgetItem* item = lstClasses->currentItem();
    if (!item)
        return;
    // The line begins with the right-aligned class number, so "   12 Mon" gives 12. Classes count
    // from 1, which leaves 0 to mean that no number was found.
    const int n = int(legacy::Val(item->text()));
    if (n == 0) {
        DataEntryProblem(ctx_, QStringLiteral("That is not a valid class."));
        lstClasses->hide();
        lblList1->hide();
        return;
    }
    // On success chooseClass hides the picker itself; after a refusal it is still up and is taken
    // down here.
    if (!chooseClass(n)) {
        lstClasses->hide();
        lblList1->hide();
    }
}

// Makes a class the current one. False means it could not be read or has nobody enrolled, and then
// the class shown before stays current. True means the class was taken, even if ShowAttendanceGrid
// goes on to refuse its sheet. Marks of the former class must be settled by the caller, because
// classNumber_ changes here.
bool frmAttend::chooseClass(int number) {
    const auto record = ReadClassRecord(ctx_.state, number);
    if (!record || record->Enrolled == 0) {
        DataEntryProblem(ctx_, QStringLiteral("There are no students in the Class ") +
                                   QString::number(number) + ctx_.state.CrLf +
                                   QStringLiteral("Attendance File."));
        return false;
    }
    classNumber_ = number;
    class_ = *record;
    classText_ = class_.Day + QLatin1Char(' ') + class_.Time + QLatin1Char(' ') + class_.Description;
    surface->clear();
    lstPerfect->hide();
    lst1->hide();
    // Shown before the grid is built, because ShowAttendanceGrid hides the buttons again when it
    // refuses the sheet.
    showButtons(true);
    lblMenu->hide();
    lstClasses->hide();
    lblList1->hide();
    ShowAttendanceGrid();
    return true;
}

void frmAttend::stepClass(int step) {
    if (!WarnUnsavedAttendance())
        return;
    const int count = ctx_.state.files.ClassCount;
    if (count == 0)
        return;
    // With no class chosen the count starts from class 1. The ends join: of 12 classes, one step
    // on from 12 gives 1 and one step back from 1 gives 12.
    const int from = classNumber_ == 0 ? 1 : classNumber_;
    int next = from + step;
    if (next > count)
        next = 1;
    if (next < 1)
        next = count;
    chooseClass(next);
}

void frmAttend::mnuNextClass_Click() {
    stepClass(1);
}

void frmAttend::mnuPreviousClass_Click() {
    stepClass(-1);
}

void frmAttend::mnuAnotherClass_Click() {
    if (!WarnUnsavedAttendance())
        return;
    if (ctx_.state.files.ClassCount == 0)
        return;
    const auto answer = ctx_.dialogs().input(platform::FigureInput(
        QStringLiteral("Display Another Class"),
        QStringLiteral("Enter the number of the class which you wish to display.")));
    if (!answer || answer->isEmpty())
        return;
    const double n = legacy::Val(*answer);
    // Compared before the fraction is cut off: 0.5 is refused, while 3.7 passes and opens class 3.
    if (n < 1 || n > ctx_.state.files.ClassCount) {
        DataEntryProblem(ctx_, QStringLiteral("That is not a valid Class Number."));
        return;
    }
    chooseClass(int(n));
}

// --- the grid ---------------------------------------------------------------------------

void frmAttend::ShowAttendanceGrid() {
    ProgramState& st = ctx_.state;
    // Mutes Grid1_LeaveCell, Grid1_EnterCell and Text1_Change while the grid is refilled. Without
    // it, moving the current cell would write the old editor text into the new sheet and count as
    // an edit. Every way out of this method has to lower it again.
    busy_ = true;
    Text1->hide();
    rowNames_.clear();
    WaitCursor wait;
    // Read from the file each time. The methods that change dates or students rely on this: they
    // write a copy and then call here to bring sheet_ and the grid up to date.
    sheet_ = ReadAttendance(st, classNumber_);
    // The rows are found before the grid shows: a sheet without a current
    // student is refused with no empty grid behind the box.
    const QStringList deletedLog = ReadDeletedStudentLog(st);
    QStringList rows;
    bool anyCurrent = false, anyStarred = false;
    for (int s = 0; s < Slots; ++s) {
        const int number = sheet_.Students[std::size_t(s)];
        if (number <= 0)
            continue;
        const RowStudent row = GetStudentName(ctx_, deletedLog, number);
        if (row.kind == RowStudent::Kind::Current) {
            const auto student = st.files.StudentFile->get(row.position);
            // Padded to 20, so a current student's entry in rowNames_ is never empty, even with a
            // blank name. An empty entry therefore marks a deleted student, and sortByName depends
            // on that.
            const QString name = padTo(student ? student->Name : QString(), 20);
            rows << name + RightAligned(number, 5);
            rowNames_ << name;
            anyCurrent = true;
        } else {
            rows << QStringLiteral("* ") + row.text;
            rowNames_ << QString();
            anyStarred = true;
        }
    }
    lblMenu->show();
    // The heading names the class now current, whether or not its sheet can show.
    Label1->setText(QStringLiteral("Class ") + QString::number(classNumber_) + QStringLiteral(", ") +
                    (padTo(class_.Day, 4) + padTo(class_.Time, 14) + padTo(class_.Description, 14)).trimmed());
    // Only deleted students, or none at all, means the sheet is refused. classNumber_ stays on
    // this class, so stepping goes on from here.
    if (!anyCurrent) {
        unsetCursor();
        busy_ = false;
        Grid1->hide();
        showButtons(false);
        DataEntryProblem(ctx_, QStringLiteral("This class has not been initialized.") + st.CrLf +
                                   st.CrLf + QStringLiteral("See the on-line Help window."));
        return;
    }
    Grid1->setGeometry(rectInTwips(0, 420, 9490, 5100));
    // Cut down to the heading row, so the rows added below start at 1 and none are left from the
    // sheet before.
    Grid1->setRows(1);
    Grid1->setCols(Slots + 1);
    Grid1->setGridBackground(QColor(0xFF, 0xFF, 0xC0));
    Grid1->setColWidth(0, 3000);
    for (int k = 1; k <= Slots; ++k) {
        // A date never written reads as zero bytes: shown blank, never as boxes.
        Grid1->setTextMatrix(0, k, QString(sheet_.Dates[std::size_t(k - 1)]).replace(QChar(0), QLatin1Char(' ')));
        Grid1->setColWidth(k, 700);
    }
    for (const QString& text : rows)
        Grid1->addRow(text);
    // Row r takes its marks from slot r - 1. That fits the names only while the occupied slots
    // stand together at the front of the sheet, since empty slots got no row above.
    for (int r = 1; r < Grid1->rows(); ++r)
        for (int k = 1; k <= Slots; ++k)
            Grid1->setTextMatrix(r, k, CellText(sheet_.Marks[std::size_t(k - 1)][std::size_t(r - 1)]));
    // The later dates show in the room the window and the screen have before the grid scrolls.
    FitGridToColumns(Grid1, twipsToPixels(9490));
    Grid1->show();
    if (anyStarred)
        ctx_.dialogs().message(QStringLiteral("Class ") + QString::number(classNumber_) +
                                   QStringLiteral(" Attendance"),
                               QStringLiteral("The * means that student") + st.CrLf +
                                   QStringLiteral("has been deleted from your school."));
    // Moved while busy_ is still up, so no editor opens yet; the first keys are taken by the grid
    // itself, in Grid1_KeyPress.
    Grid1->setCurrentCell(1, 1);
    // The grid shows the sheet as it is on file: nothing is left to save.
    st.RecordChanged = 0;
    // The flag belongs to a cell of the sheet shown before, and would bring up the undated box for
    // a cell of this one.
    undatedMark_ = false;
    busy_ = false;
    Text1->hide();
    Grid1->setToolTip(QStringLiteral(" Click A Cell To Enter An Attendance Mark "));
    // The marks typed next go to the sheet, whatever chose the class.
    Grid1->setFocus(Qt::OtherFocusReason);
}

// Grid column 1 stands for Dates[0]. Column 0 holds the names and counts as undated.
bool frmAttend::columnDated(int col) const {
    return col >= 1 && col <= Slots && IsMarkedColumn(sheet_.Dates[std::size_t(col - 1)]);
}

// One editor serves the whole grid and is laid over the current cell.
void frmAttend::placeEditor() {
    const QRect cell = Grid1->currentCellRect();
    // The cell's rectangle is measured from the grid's corner, so the grid's own position is
    // added: a cell at 200, 20 in a grid at 0, 28 puts the editor at 200, 48.
    Text1->setGeometry(QRect(Grid1->geometry().topLeft() + cell.topLeft(), cell.size()));
    // Tells Text1_Change that the program is filling the editor; otherwise merely entering a cell
    // would count as an unsaved change.
    settingEditor_ = true;
    Text1->setText(Grid1->text());
    settingEditor_ = false;
    // With the old mark selected, the first letter typed replaces it in the editor, and the
    // editor's text is what the cell keeps when it is left.
    Text1->selectAll();
    Text1->show();
    Text1->raise();
    Text1->setFocus();
    Grid1->setToolTip(QString());
}

// Writes to the current cell, so it has to run before the current cell moves. A hidden editor may
// hold the text of another cell and is ignored.
void frmAttend::storeEditor() {
    if (!Text1->isHidden())
        Grid1->setText(Text1->text());
}

// A cell under a column without a date keeps no mark: what was typed there is
// cleared and, when there was anything, the box says why. False for a dated column.
bool frmAttend::dropUndatedMark(int row, int col) {
    if (row < 1 || col < 1 || columnDated(col))
        return false;
    // The flag is read first on purpose: the tests after it may be skipped once one is true, but
    // the flag has to be lowered each time.
    const bool typed = std::exchange(undatedMark_, false) ||
                       (!Text1->isHidden() && !Text1->text().isEmpty()) ||
                       !Grid1->textMatrix(row, col).isEmpty();
    // Still true with nothing typed: the column is undated, and Grid1_LeaveCell must not write the
    // editor into it.
    if (!typed)
        return true;
    Grid1->setTextMatrix(row, col, QString());
    settingEditor_ = true;
    Text1->clear();
    settingEditor_ = false;
    undatedMessage();
    return true;
}

void frmAttend::Grid1_LeaveCell(int row, int col) {
    if (busy_ || row < 1 || col < 1)
        return;
    if (dropUndatedMark(row, col))
        return;
    // Written by the row and column handed in, which name the cell being left, not by the grid's
    // idea of the current cell.
    if (!Text1->isHidden())
        Grid1->setTextMatrix(row, col, Text1->text());
}

// The current cell is left for something other than another cell (Tab, a button,
// a menu key, Esc): it is explained as a move to another cell explains it.
void frmAttend::leaveEditor() {
    // Deals only with a mark under an undated column. The text of a dated cell is not stored here;
    // SaveAttendance calls storeEditor for that.
    if (busy_ || Grid1->isHidden())
        return;
    dropUndatedMark(Grid1->row(), Grid1->col());
}

void frmAttend::Grid1_EnterCell(int row, int col) {
    if (busy_)
        return;
    if (row < 1 || col < 1) {
        ctx_.dialogs().beep();
        ctx_.dialogs().message(QStringLiteral("Grid Error!"), QStringLiteral("Please, select only data cells."));
        // Muted during the move to the first data cell, so the step back raises neither a leave
        // nor another enter.
        busy_ = true;
        Text1->hide();
        Grid1->setCurrentCell(1, 1);
        busy_ = false;
        return;
    }
    placeEditor();
}

// The keyboard's way from cell to cell: the text is stored first, while the old cell is still
// current.
void frmAttend::moveTo(int row, int col) {
    storeEditor();
    Grid1->setCurrentCell(row, col);
    // Entering a cell normally puts the editor there; this covers a move after which it is still
    // hidden.
    if (Text1->isHidden())
        placeEditor();
}

// True means the key is used up and the editor must not see it. Up, Left and Right stop at the
// edge of the data cells.
bool frmAttend::Text1_KeyDown(int qtKey) {
    const int row = Grid1->row(), col = Grid1->col();
    const int last = Grid1->rows() - 1;
    switch (qtKey) {
    case Qt::Key_Up:
        moveTo(std::max(1, row - 1), col);
        return true;
    case Qt::Key_Down:
        // Down from the last row goes to the top of the next column: with 20 students, row 20 of
        // column 3 leads to row 1 of column 4. In the last column it returns to row 1 of the same
        // column.
        moveTo(row < last ? row + 1 : 1, row < last ? col : std::min(col + 1, Slots));
        return true;
    case Qt::Key_Left:
        moveTo(row, std::max(1, col - 1));
        return true;
    case Qt::Key_Right:
        moveTo(row, std::min(Slots, col + 1));
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        leaveEditor();
        return false; // the focus moves on as usual
    default:
        return false;
    }
}

// Takes one typed character; true means it is used up. Letters are put in here rather than by the
// editor, so that they arrive in capitals and only under a date.
bool frmAttend::Text1_KeyPress(int charCode) {
    // Enter moves like Down, so a column can be marked from top to bottom.
    if (charCode == 13) {
        Text1_KeyDown(Qt::Key_Down);
        return true;
    }
    // Backspace empties the whole cell in the grid at once and returns false, so the editor still
    // does its own deleting.
    if (charCode == 8) {
        Grid1->setText(QString());
        ctx_.state.RecordChanged = 1;
        return false;
    }
    if (!IsAsciiLetter(charCode)) {
        // The editor goes back to what the cell holds, without counting as a change.
        settingEditor_ = true;
        Text1->setText(Grid1->text());
        settingEditor_ = false;
        Text1->selectAll();
        notALetterMessage();
        return true;
    }
    const QChar letter = QChar(charCode).toUpper();
    // No date above, so the letter is dropped with just a beep. undatedMark_ remembers the
    // attempt, and dropUndatedMark explains it once the cell is left.
    if (!columnDated(Grid1->col())) {
        ctx_.dialogs().beep();
        Grid1->setText(QString());
        settingEditor_ = true;
        Text1->clear();
        settingEditor_ = false;
        undatedMark_ = true;
        return true;
    }
    // A cell holds at most two letters: "A" and then "b" give "AB", and a third letter leaves
    // "AB". This is the grid's running copy; the editor's text replaces it when the cell is left.
    Grid1->setText((Grid1->text() + letter).left(2));
    ctx_.state.RecordChanged = 1;
    Text1->insert(QString(letter));
    return true;
}

// Answers what a paste may put into the editor; no value means the paste is refused.
std::optional<QString> frmAttend::Text1_Pasted(const QString& text) const {
    // Under a column without a date no letter is kept, typed or pasted.
    if (!columnDated(Grid1->col()))
        return std::nullopt;
    return MarkTyped(text);
}

// Tests the column as Text1_Pasted does, so the box gives the reason that applied.
void frmAttend::Text1_PasteRefused() {
    if (columnDated(Grid1->col()))
        notALetterMessage();
    else
        undatedMessage();
}

void frmAttend::undatedMessage() {
    ctx_.dialogs().beep();
    ctx_.dialogs().message(QStringLiteral("Mark Attendance Problem"),
                           QStringLiteral("You must have a Class Date in the column before marking attendance."));
}

void frmAttend::notALetterMessage() {
    ctx_.dialogs().beep();
    ctx_.dialogs().message(QStringLiteral("Attendance Entry Error"),
                           QStringLiteral("Please re-enter this attendance mark.  You can only type letters (A-Z or a-z)."));
}

void frmAttend::Text1_Change() {
    if (!settingEditor_ && !busy_)
        ctx_.state.RecordChanged = 1;
}

// Handles keys typed while the grid, not the editor, has the focus, as right after a sheet is
// shown. The rules are those of Text1_KeyPress, except that a character that is no letter brings
// only a beep and no box.
void frmAttend::Grid1_KeyPress(QKeyEvent* event) {
    // Delete and the editing shortcuts are no marks, whatever text they carry.
    const int c = ControlEvents::CharCode(*event);
    // A negative code means the key carries no character to enter. The event is then left
    // unaccepted here.
    if (busy_ || c < 0 || Grid1->row() < 1 || Grid1->col() < 1)
        return;
    event->accept();
    if (c == 8) {
        Grid1->setText(QString());
        ctx_.state.RecordChanged = 1;
        return;
    }
    if (!IsAsciiLetter(c)) {
        ctx_.dialogs().beep();
        return;
    }
    if (!columnDated(Grid1->col())) {
        ctx_.dialogs().beep();
        Grid1->setText(QString());
        undatedMark_ = true;
        return;
    }
    Grid1->setText((Grid1->text() + QChar(c).toUpper()).left(2));
    ctx_.state.RecordChanged = 1;
}

// --- saving and the warning -------------------------------------------------------------

bool frmAttend::writeSheet() {
    return WriteAttendance(ctx_, classNumber_, sheet_);
}

// Builds the record from the grid and writes it. False means nothing was written, which includes
// no class being chosen or the grid being hidden.
bool frmAttend::SaveAttendance() {
    if (classNumber_ == 0 || Grid1->isHidden())
        return false;
    // The cell still being edited counts too: a mark under no date is dropped, then the editor's
    // text goes into the grid, from which the record is built.
    leaveEditor();
    storeEditor();
    busy_ = true;
    bool written = false;
    {
        BusyGuard busyWindow(ctx_.busy);
        WaitCursor wait;
        // Worked on as a copy: sheet_ changes only after the write succeeded, so it keeps matching
        // the file when the write fails.
        AttendanceRecord updated = sheet_;
        // The reverse of the filling in ShowAttendanceGrid: row r goes back to slot r - 1, and "A"
        // is padded to "A " for the two-character field.
        for (int r = 1; r < Grid1->rows() && r <= Slots; ++r)
            for (int k = 1; k <= Slots; ++k)
                updated.Marks[std::size_t(k - 1)][std::size_t(r - 1)] = padTo(Grid1->textMatrix(r, k), 2);
        written = WriteAttendance(ctx_, classNumber_, updated);
        if (written)
            sheet_ = updated;
    }
    // A failed write keeps the typed marks and the warning.
    ctx_.state.RecordChanged = written ? 0 : 1;
    busy_ = false;
    return written;
}

// Asks whether the caller may go on. True means nothing was unsaved, the marks were saved, or they
// were given up; on false the caller has to stop and leave the sheet on show.
bool frmAttend::WarnUnsavedAttendance() {
    ProgramState& st = ctx_.state;
    leaveEditor();
    // Only 1 stands for unsaved marks; leave also puts -1 in this field.
    if (st.RecordChanged != 1)
        return true;
    // Lowered while the question is open, so a second call in that time doesn't ask again. It goes
    // back to 1 below if the marks are kept.
    st.RecordChanged = 0;
    ctx_.dialogs().beep();
    // Esc keeps the marks: only No lets them go. A save that fails keeps them too.
    if (SettleUnsavedEdit(
            ctx_,
            MessageSpec{QStringLiteral("Attendance WARNING!"),
                        QStringLiteral("YOU HAVE CHANGED THE ATTENDANCE RECORD, BUT YOU HAVE NOT "
                                       "SAVED THE CHANGE!") +
                            st.CrLf + st.CrLf +
                            QStringLiteral("If you use another attendance operation, or leave the "
                                           "Attendance Window, or change the displayed class you "
                                           "will lose the changes!") +
                            st.CrLf + st.CrLf + QStringLiteral("DO YOU WANT TO SAVE THE CHANGES NOW?"),
                        Icon::Exclamation, Buttons::YesNo},
            [this] { return SaveAttendance(); }))
        return true;
    st.RecordChanged = 1;
    return false;
}

// A menu opened over marks kept by the save question closes, and the keys go
// back to the cell they were typed in.
void frmAttend::backToTheSheet() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        activateWindow();
    }
    if (!Text1->isHidden())
        Text1->setFocus();
    else if (!Grid1->isHidden())
        Grid1->setFocus();
}

// --- buttons ----------------------------------------------------------------------------

void frmAttend::cmdButton_Click(int index) {
    // Save does the settling itself. The other buttons act on sheet_ or replace it, so marks
    // present only in the grid have to be settled first.
    if (index != 0 && !WarnUnsavedAttendance())
        return;
    switch (index) {
    case 0:
        SaveAttendance();
        break;
    case 1:
        // Prints sheet_, not the grid: marks saved at the question are in it, marks given up there
        // are not.
        if (classNumber_ > 0)
            PrintAttendanceGrid(ctx_, classNumber_, class_, sheet_);
        break;
    case 2:
        RemoveAttendanceStudent();
        break;
    case 3:
        AddAttendanceStudent();
        break;
    case 4:
        AddClassDate();
        break;
    case 5:
        ChangeClassDate();
        break;
    case 6:
        stepClass(-1);
        break;
    case 7:
        stepClass(1);
        break;
    default:
        break;
    }
}

void frmAttend::AddClassDate() {
    const QString crlf = ctx_.state.CrLf;
    const auto answer = ctx_.dialogs().input(InputSpec{
        QStringLiteral("Add A Class Date"),
        QStringLiteral("Enter the new class date for Class ") + QString::number(classNumber_) +
            QStringLiteral(".") + crlf + crlf + QStringLiteral("You must use the following format:") +
            crlf + crlf + QStringLiteral("02/16 = February 16") + crlf +
            QStringLiteral("11/08 = November 8") + crlf + QStringLiteral("10/24 = October 24") + crlf +
            QStringLiteral("05/01 = May 1") + crlf + crlf +
            QStringLiteral("(Remember, you can enter these globally instead of one at a time!)"), QString()});
    if (!answer)
        return;
    if (!IsClassDateText(*answer)) {
        DataEntryProblem(ctx_, QStringLiteral("Incorrect Attendance Date Format."));
        return;
    }
    // Changed as a copy, so a full sheet or a failed write leaves sheet_ and the grid as they
    // were. sheet_ gets the date when ShowAttendanceGrid reads the file again.
    AttendanceRecord changed = sheet_;
    // A negative answer means there was no column left for the date.
    if (AddDateToSheet(changed, *answer) < 0) {
        DataEntryProblem(ctx_, QStringLiteral("The 55 maximum has been reached."));
        return;
    }
    if (!WriteAttendance(ctx_, classNumber_, changed))
        return;
    ShowAttendanceGrid();
}

void frmAttend::ChangeClassDate() {
    const QString crlf = ctx_.state.CrLf;
    const auto answer = ctx_.dialogs().input(InputSpec{
        QStringLiteral("Change A Class Date"),
        QStringLiteral("Enter the Column number of the date you want to change, followed by a "
                       "colon, followed by the new date.") +
            crlf + crlf + QStringLiteral("For example, to change the date in column 12, enter:") +
            crlf + crlf + QStringLiteral("12:09/01"), QString()});
    // A cancelled box is passed on as empty text.
    const DateChange change = ParseDateChange(answer.value_or(QString()));
    if (change.kind == DateChange::Kind::Nothing)
        return;
    if (change.kind == DateChange::Kind::BadFormat) {
        DataEntryProblem(ctx_, QStringLiteral("Incorrect Attendance Date Format"));
        return;
    }
    AttendanceRecord changed = sheet_;
    // The typed column is the one counted in the grid, from 1: "12:09/01" puts 09/01 into
    // Dates[11]. ParseDateChange has to answer with a column from 1 to Slots, as nothing checks it
    // here.
    changed.Dates[std::size_t(change.column - 1)] = change.date;
    if (!WriteAttendance(ctx_, classNumber_, changed))
        return;
    ShowAttendanceGrid();
}

// Returns the number typed, or nothing, with a beep, when the box is cancelled, left empty or
// outside 1 to 32000. A fraction is cut off: 250.9 gives 250. An accepted number is also left in
// the shared SelectedNumber.
std::optional<int> frmAttend::askStudentNumber(const QString& title, const QString& prompt) {
    const auto answer = ctx_.dialogs().input(platform::FigureInput(title, prompt));
    const double n = answer ? legacy::Val(*answer) : 0;
    if (!answer || answer->isEmpty() || n < 1 || n > 32000) {
        ctx_.dialogs().beep();
        return std::nullopt;
    }
    ctx_.state.handOver.SelectedNumber = int(n);
    return int(n);
}

void frmAttend::AddAttendanceStudent() {
    ProgramState& st = ctx_.state;
    // Checked before the question, so nobody types a number for a sheet with no room.
    const int occupied = OccupiedSlots(sheet_);
    if (occupied >= Slots) {
        DataEntryProblem(ctx_, QStringLiteral("The 55 maximum has been reached."));
        return;
    }
    const auto number = askStudentNumber(
        QStringLiteral("Add What Student?"),
        QStringLiteral("Enter the number of the student you wish to add to this Class Attendance Report.") +
            st.CrLf + st.CrLf + QStringLiteral("(There are ") + QString::number(occupied) +
            QStringLiteral(" students in this file.  The max is 55.)"));
    if (!number)
        return;
    if (SlotOfStudent(sheet_, *number) >= 0) {
        DataEntryProblem(ctx_, QStringLiteral("The student is already in the file."));
        return;
    }
    // Positions in the student file count from 1; anything lower means there is no such student. A
    // position whose record can't be read is treated the same way.
    const int position = StudentPosition(st, *number);
    const auto student = position > 0 ? st.files.StudentFile->get(position) : std::nullopt;
    if (!student) {
        RecordNotFoundMessage(ctx_);
        return;
    }
    if (ctx_.dialogs().message(QStringLiteral("Add A Student"),
                               QStringLiteral("Add ") + FirstNameFirst(student->Name.trimmed()) +
                                   QStringLiteral(" to this file?"),
                               Icon::Question, Buttons::YesNo) != Answer::Yes)
        return;
    AttendanceRecord changed = sheet_;
    AddStudentToSheet(changed, *number);
    {
        BusyGuard busyWindow(ctx_.busy);
        WaitCursor wait;
        if (!WriteAttendance(ctx_, classNumber_, changed))
            return;
    }
    // Has to come before the sorting: it reads the sheet with the new student in it and rebuilds
    // rowNames_, and sortByName works from both.
    ShowAttendanceGrid();
    sortByName();
}

// Sorts the sheet's rows by student name and writes it. If that write fails, the sheet stays on
// show unsorted, with the new student already on file.
void frmAttend::sortByName() {
    int rows = 0;
    // Counts the rows ahead of the first deleted student, whose name is empty: names in rows 1 to
    // 3 and a starred row 4 give 3, and that count is what goes to the sort.
    while (rows < rowNames_.size() && !rowNames_[rows].isEmpty())
        ++rows;
    AttendanceRecord sorted = sheet_;
    SortSheetRows(sorted, rowNames_, rows);
    if (!WriteAttendance(ctx_, classNumber_, sorted))
        return;
    ShowAttendanceGrid();
}

void frmAttend::RemoveAttendanceStudent() {
    ProgramState& st = ctx_.state;
    const auto number = askStudentNumber(
        QStringLiteral("Delete What Student?"),
        QStringLiteral("Enter the number of the student you wish to delete from this Class Attendance Report."));
    if (!number)
        return;
    const int slot = SlotOfStudent(sheet_, *number);
    if (slot < 0) {
        DataEntryProblem(ctx_, QStringLiteral("Can't find that student in this file."));
        return;
    }
    const int position = StudentPosition(st, *number);
    // A student deleted from the school has no record to take a name from, so the row goes without
    // a question.
    if (position > 0) {
        const auto student = st.files.StudentFile->get(position);
        if (ctx_.dialogs().message(QStringLiteral("Delete A Student"),
                                   QStringLiteral("Remove ") +
                                       (student ? student->Name.trimmed() : QString()) +
                                       QStringLiteral(" from this file?"),
                                   Icon::Question, Buttons::YesNo) != Answer::Yes)
            return;
    }
    AttendanceRecord changed = sheet_;
    RemoveSlotFromSheet(changed, slot);
    if (!WriteAttendance(ctx_, classNumber_, changed))
        return;
    ShowAttendanceGrid();
}

// --- initializing -----------------------------------------------------------------------

void frmAttend::LoadInitializeClassList() {
    ProgramState& st = ctx_.state;
    const QList<ClassRecord> classes = ReadClasses(st);
    st.files.ClassCount = int(classes.size());
    lst1->clear();
    lst1->addItem(QStringLiteral(" All Classes"));
    // Every class gets a line, deleted ones included, and the list is not sorted: with " All
    // Classes" in row 0, the row number is the class number. lst1_DblClick depends on this.
    for (int n = 1; n <= classes.size(); ++n) {
        const ClassRecord& c = classes[n - 1];
        lst1->addItem(RightAligned(n, 5) + QLatin1Char(' ') + padTo(c.Day, 4) + padTo(c.Time, 14) +
                      ClassColumn(c.Description, 14) + ClassColumn(c.Teacher, 18) + padTo(c.Studio, 9));
    }
    lblList1->setText(QStringLiteral("Double-click or press Enter to select a class"));
    placePicker(lst1);
    lblList1->show();
    lst1->show();
    lst1->setFocus();
}

void frmAttend::mnuInitialize_Click() {
    ctx_.state.handOver.HandOverValue = 2;
    LoadInitializeClassList();
}

void frmAttend::lst1_DblClick() {
    ProgramState& st = ctx_.state;
    const int i = lst1->currentRow();
    if (i < 0)
        return;
    // The grid goes before the question is asked, and stays hidden when the answer is No.
    Grid1->hide();
    Text1->hide();
    ctx_.dialogs().beep();
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Attendance WARNING!"),
            QStringLiteral("Initializing classes destroys all current attendance data in the class(es) initialized.") +
                st.CrLf + st.CrLf + QStringLiteral("Continue?"),
            Icon::Exclamation, Buttons::YesNo, 2}) != Answer::Yes)
        return;
    QList<int> chosen;
    // Row 0 stands for classes 1 to ClassCount; any other row is itself the class number, so row 7
    // initializes class 7.
    if (i == 0)
        for (int c = 1; c <= st.files.ClassCount; ++c)
            chosen << c;
    else
        chosen << i;
    int leftOut = 0;
    {
        BusyGuard busyWindow(ctx_.busy);
        WaitCursor wait;
        leftOut = InitializeSheets(ctx_, chosen);
    }
    // A negative answer is no count of students: the method stops without the closing message, and
    // the list stays up.
    if (leftOut < 0)
        return;
    QString text = i == 0 ? QStringLiteral("All classes have been initialized.")
                          : QStringLiteral(" initialized.");
    if (leftOut > 0)
        text += st.CrLf + st.CrLf + QString::number(leftOut) +
                QStringLiteral(" students past the 55th were left out.");
    ctx_.dialogs().message(QStringLiteral("Done . . ."), text);
    lst1->hide();
    lblList1->hide();
    // sheet_ still holds the data from before. With no class current, SaveAttendance refuses, so
    // old marks can't be written over a fresh sheet.
    classNumber_ = 0;
    showButtons(false);
}

// --- reports ----------------------------------------------------------------------------

void frmAttend::showPerfectList(const QString& caption, const QStringList& lines, int left, int width) {
    lstPerfect->clear();
    lstPerfect->addItems(lines);
    // The list starts at 750 twips, 30 below the caption, which runs from 420 to 720.
    lstPerfect->setGeometry(rectInTwips(left, 750, width, 3930));
    lblList1->setText(caption);
    lblList1->setGeometry(rectInTwips(left, 420, width, 300));
    lblList1->show();
    Grid1->hide();
    Text1->hide();
    lstPerfect->show();
}

// Only a list that goes there replaces what the clipboard held.
bool frmAttend::askClipboard() {
    const bool yes = ctx_.dialogs().message(QStringLiteral("Send List to Clipboadr?"),
                                            QStringLiteral("Do you want to send the list to Windows Clipboard?"),
                                            Icon::Question, Buttons::YesNo) == Answer::Yes;
    if (yes && ctx_.services.clipboard)
        ctx_.services.clipboard->setText(QString());
    // The answer is passed on even where there is no clipboard; sendToClipboard tests for that
    // itself.
    return yes;
}

// The heading, a line feed and a carriage return, then each line and a carriage return.
void frmAttend::sendToClipboard(const QString& heading, const QStringList& lines) {
    if (!ctx_.services.clipboard)
        return;
    QString text = heading + QStringLiteral("\n\r");
    for (const QString& line : lines)
        text += line + QLatin1Char('\r');
    ctx_.services.clipboard->setText(text);
    ctx_.dialogs().message(QStringLiteral("Perfect Attendance"),
                           QStringLiteral("This list has been sent to Windows Clipboard.  You can "
                                          "paste it into many word processor programs - WordPad, for example."));
}

void frmAttend::mnuPerfect_Click(bool print) {
    ProgramState& st = ctx_.state;
    PrintSupport printing(ctx_);
    bool toClipboard = false;
    if (print) {
        st.print.PrintJobId = printjob::AttendanceReports[1];
        // Asked before the list is worked out, so giving up here leaves the window as it was.
        if (!printing.PrepareFont(QStringLiteral("Courier New"), 10))
            return;
    } else {
        toClipboard = askClipboard();
    }
    showButtons(false);
    QStringList lines;
    {
        // The wait cursor covers only the working out and is gone before the list is shown or a
        // box opens.
        WaitCursor wait;
        lines = PerfectAttendanceByClass(ctx_);
    }
    const QString caption = QStringLiteral("Perfect Attendance as of ") +
                            legacy::formatDate(ctx_.clock().today(), st.config.DateFormat);
    showPerfectList(caption, lines, 840, 7815);
    if (print) {
        PrintPerfectList(ctx_, printing, QStringLiteral("Perfect Attendance Report"), lines, 20, 5);
        return;
    }
    if (toClipboard)
        sendToClipboard(caption.trimmed(), lines);
}

void frmAttend::mnuAbsolutePerfect_Click(bool print) {
    ProgramState& st = ctx_.state;
    bool toClipboard = false;
    if (!print) {
        toClipboard = askClipboard();
    }
    showButtons(false);
    QStringList names;
    {
        WaitCursor wait;
        names = PerfectAttendanceAllClasses(st);
    }
    showPerfectList(QStringLiteral("Perfect Attendance ALL CLASSES"), names, 2490, 4845);
    if (toClipboard) {
        const QDateTime now = ctx_.clock().now();
        sendToClipboard(QStringLiteral("Perfect Attendance ALL CLASSES as of - ") +
                            legacy::shortDate(now.date()) + QLatin1Char(' ') +
                            legacy::formatDateTime(now, QStringLiteral("h:mm:ss AM/PM")),
                        names);
    }
    // Unlike in mnuPerfect_Click, the font is asked for after the list is on show, so giving up
    // the printing still leaves the list to read.
    if (print) {
        PrintSupport printing(ctx_);
        st.print.PrintJobId = printjob::AttendanceReports[1];
        if (!printing.PrepareFont(QStringLiteral("Courier New"), 10))
            return;
        PrintPerfectList(ctx_, printing, QStringLiteral("Perfect Attendance ALL CLASSES"), names, 40, 3);
    }
}

void frmAttend::mnuPerfectAttendHelp_Click() {
    const QString c = ctx_.state.CrLf;
    ctx_.dialogs().message(
        QStringLiteral("Perfect Attendance - Help"),
        QStringLiteral("1 Perfect Attendance Class Records") + c +
            QStringLiteral("     This will let you know who has Perfect Attendance class-by-class.") + c + c +
            QStringLiteral("2 Perfect Attendance ALL Classes") + c +
            QStringLiteral("     This will list each student who has Perfect Attendance in all of the classes in") + c +
            QStringLiteral("      which the student is enrolled.  For example:  If a student is in five classes,") + c +
            QStringLiteral("      and has perfect attendance in all but one, she will not be on this list.") + c + c +
            QStringLiteral("Both displays can be sent to Windows Clipboard to be pasted into many") + c +
            QStringLiteral("word processing programs - WordPad, for example.  If you select Courier New") + c +
            QStringLiteral("font, the format will look better."));
}

void frmAttend::mnuStudent_Click(bool print) {
    studentRecord(print, handedOver_);
}

// Shows one student's record on the surface and, with print set, sends it to the printer as well.
// A number of 0 means that none was handed over, and the user is asked. The other views are hidden
// before that, so a cancelled question leaves the window without them.
void frmAttend::studentRecord(bool print, int number) {
    ProgramState& st = ctx_.state;
    showButtons(false);
    Grid1->hide();
    Text1->hide();
    lstPerfect->hide();
    surface->clear();
    if (number == 0) {
        const auto asked = askStudentNumber(
            QStringLiteral("What Student Record?"),
            QStringLiteral("Enter the number of the student whose attendance record you wish to see."));
        if (!asked)
            return;
        number = *asked;
    }
    const int position = StudentPosition(st, number);
    if (position < 1) {
        // A handed-over number has not been through askStudentNumber, so it is put into the shared
        // state here, before the message.
        st.handOver.SelectedNumber = number;
        RecordNotFoundMessage(ctx_);
        return;
    }
    const auto student = st.files.StudentFile->get(position);
    if (!student)
        return;
    // Each record starts at the window's own size and gets smaller only where
    // a line of entries would not fit the window as it is now.
    fitSurfaceToWindow();
    surface->setFontSize(AttendSurface::StartingFontSize);
    PrintSupport printing(ctx_);
    if (print) {
        st.print.PrintJobId = printjob::AttendanceReports[2];
        if (!printing.PrepareFont(QStringLiteral("Courier New  or  Condensed"), 8))
            return;
        // A negative adjustment is raised to 0 for this report; a positive one stays as it is.
        st.print.HorizontalAdjust = std::max(st.print.HorizontalAdjust, 0);
        const QString title = QStringLiteral("Attendance Record - ") + QString::number(number) +
                              QLatin1Char(' ') + rtrim(student->Name);
        if (!printing.StartPrintJob(title))
            return;
        printing.UsePrintFont();
    }
    StudentAttendanceRecord(ctx_, position,
                            {*surface, [this] { surface->clear(); }, print ? &printing : nullptr});
    // The handed-over student is used up only once the record was shown. After an earlier return,
    // such as a refused font, the menu takes the same student again.
    handedOver_ = 0;
    st.handOver.HandOverValue = 0;
}

// --- leaving ----------------------------------------------------------------------------

void frmAttend::mnuGlobal_Click() {
    ProgramState& st = ctx_.state;
    const int year = ctx_.clock().today().year();
    const QString c = st.CrLf;
    ctx_.dialogs().beep();
    if (ctx_.dialogs().message(
            QStringLiteral("HELP!  Globally Enter Class Dates"),
            QStringLiteral("This operation will automatically enter two consecutive months of class dates at "
                           "the top of your Class Attendance Grid.  These will be appended to the existing "
                           "class dates, thereby replacing the 00/00 dates.") +
                c + c +
                QStringLiteral("You will select the class (or classes) and the first month.  Based upon the day "
                               "on which each class meets, Brelvano will append the appropriate class dates for "
                               "the month selected and the following month.") +
                c + c + QStringLiteral("Brelvano will assume that the months belong in the Calendar Year ") +
                QString::number(year) +
                QStringLiteral(" (January thru December).  If you wish the year to be other than ") +
                QString::number(year) + QStringLiteral(" (") + QString::number(year + 1) +
                QStringLiteral(", for example), type that year in the Year box."),
            Icon::None, Buttons::OKCancel) != Answer::OK)
        return;
    // The dialog has this window as its parent and is shown without waiting: the method returns at
    // once, with this window disabled.
    auto* dialog = new frmGlobalDates(ctx_, this);
    setEnabled(false);
    dialog->show();
}

void frmAttend::mnuFind_Click() {
    FindStudent(ctx_);
}

void frmAttend::mnuNudge_Click() {
    frmNudge::open(ctx_, this, QStringLiteral("Attend"));
}

// Forgets the class, the sheet and what was handed over. Unsaved marks must be settled beforehand:
// with classNumber_ at 0, SaveAttendance writes nothing.
void frmAttend::ResetAttendanceWindow() {
    classText_.clear();
    classNumber_ = 0;
    handedOver_ = 0;
    lstPerfect->clear();
    rowNames_.clear();
    sheet_ = AttendanceRecord();
    auto& h = ctx_.state.handOver;
    h.HandOverValue = 0;
    h.ModeCode = 0;
    h.SelectedNumber = 0;
}

void frmAttend::mnuSRD_Click() {
    goTo(QStringLiteral("S"));
}

void frmAttend::mnuFRD_Click() {
    goTo(QStringLiteral("F"));
}

void frmAttend::mnuTitle_Click() {
    goTo(QStringLiteral("M"));
}

// A GoTo key leaves without the menu being opened: the cell and the unsaved
// marks are explained as opening the menu explains them, while the sheet they
// belong to is still shown.
void frmAttend::goTo(const QString& target) {
    if (!WarnUnsavedAttendance())
        return;
    // Cleared after the question, which still needs the class and sheet for saving, and before the
    // window is left.
    ResetAttendanceWindow();
    leave(target);
}

// From a sheet Esc leaves at once; a report or class list it only closes.
void frmAttend::cmdEsc_Click() {
    if (!WarnUnsavedAttendance())
        return;
    if (Grid1->isHidden() && (lstPerfect->isVisible() || lstClasses->isVisible() || lst1->isVisible())) {
        hideViews();
        return;
    }
    ReturnFromAttendance();
}

// Goes back by the caller code as it stands now; leave hands the navigator opener_ beside it.
void frmAttend::ReturnFromAttendance() {
    leave(ctx_.state.handOver.CallerCode);
}

void frmAttend::leave(const QString& target) {
    // left_ is tested first, so a second call neither asks nor leaves again. After goTo or
    // cmdEsc_Click the question has already been settled and passes straight through.
    if (left_ || !WarnUnsavedAttendance())
        return;
    // Raised before the window is hidden and the navigator called, so a close that follows is
    // accepted by closeEvent.
    left_ = true;
    ProgramState& st = ctx_.state;
    // The student window is returned to with -1, other targets with 0. Neither is the 1 that
    // stands for unsaved marks here.
    st.RecordChanged = target == QLatin1String("S") ? -1 : 0;
    hide();
    if (Navigator* nav = ctx_.navigator)
        nav->leaveTo(QStringLiteral("frmAttend"), opener_, target);
}

void frmAttend::closeEvent(QCloseEvent* event) {
    if (left_) {
        event->accept();
        return;
    }
    // The close is refused and the ordinary way out taken instead. If the user keeps the unsaved
    // marks, leave stops and the window stays open with them.
    event->ignore();
    ReturnFromAttendance();
}

} // namespace bv
