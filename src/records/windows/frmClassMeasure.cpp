#include "records/windows/frmClassMeasure.h"

#include "core/busyindicator.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/unsavededit.h"
#include "core/windows/centring.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "core/windows/wholeentries.h"
#include "platform/qt/gridcontrol.h"
#include "records/classdata.h"
#include "records/windows/classcompanions.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <memory>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {
constexpr int kColumns = 10;
} // namespace

void frmClassMeasure::registerWith(Navigator& navigator, AppContext& ctx,
                                   std::function<void()> endProgram) {
    RegisterClassCompanion<frmClassMeasure>(navigator, ctx, QStringLiteral("frmClassMeasure"),
                                            std::move(endProgram));
}

void frmClassMeasure::Form_Load() {
    const ProgramState& st = ctx_.state;
    resizeInTwips(this, 9525, 6750);
    setWindowTitle(QStringLiteral("Class Measurements for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    centreOnScreen(this);
    LoadClassCount(ctx_.state);
    ShowClassPicker();
}

void frmClassMeasure::ShowClassPicker() {
    Label1->hide();
    Text1->hide();
    Grid1->hide();
    editRow_ = editCol_ = -1;
    cmdSelect->setEnabled(false);
    cmdSave->setEnabled(false);
    lstClasses->clear();
    lstClasses->addItems(MeasurePickerLines(ReadClasses(ctx_.state)));
    // Each class whole, teacher and location included; the caption stays over it.
    const int left =
        PlaceListShowingWholeEntries(this, lstClasses, rectInTwips(2300, 360, 4850, 3390));
    lblSelectClass->move(left, lblSelectClass->y());
    lblSelectClass->show();
    lstClasses->show();
    lstClasses->setFocus();
}

void frmClassMeasure::hidePicker() {
    lstClasses->clear();
    lstClasses->hide();
    lblSelectClass->hide();
}

void frmClassMeasure::lstClasses_DblClick() {
    const int entry = lstClasses->currentRow();
    if (entry < 0)
        return;
    const QList<ClassRecord> classes = ReadClasses(ctx_.state);
    const QString refusal = MeasurePickRefusal(classes, entry);
    if (!refusal.isEmpty()) {
        // The picker stays as it was, for another pick.
        DataEntryProblem(ctx_, refusal);
        lstClasses->setFocus();
        return;
    }
    classNumber_ = entry;
    Label1->setText(MeasureClassTitle(classes[entry - 1]));
    Label1->show();
    hidePicker();
    noClickYet_ = true;
    buildGrid();
}

void frmClassMeasure::buildGrid() {
    Text1->hide();
    WaitCursor wait;
    BusyGuard busy(ctx_.busy);
    Grid1->setGeometry(rectInTwips(15, 300, 9370, 4950));
    const QList<MeasureRow> rows = ClassMeasureRows(ctx_.state, classNumber_);
    editRow_ = editCol_ = -1;
    {
        const QSignalBlocker block(Grid1);
        Grid1->clear();
        Grid1->setFixedCols(0);
        Grid1->setCols(kColumns);
        Grid1->setRows(1 + static_cast<int>(rows.size()));
        const QStringList headings = MeasureHeadings();
        for (int c = 0; c < kColumns; ++c)
            Grid1->setTextMatrix(0, c, headings[c]);
        for (int r = 0; r < rows.size(); ++r) {
            Grid1->setTextMatrix(r + 1, 0, rows[r].student);
            for (int c = 1; c < kColumns; ++c)
                Grid1->setTextMatrix(r + 1, c, rows[r].values[static_cast<std::size_t>(c - 1)]);
        }
        // A column is at least as wide as its heading, with the cell's margins.
        const auto widths = MeasureColumnWidths();
        const QFontMetrics metrics(Grid1->font());
        for (int c = 0; c < kColumns; ++c)
            Grid1->setColWidth(
                c, std::max(widths[static_cast<std::size_t>(c)],
                            15 * (metrics.horizontalAdvance(headings[c].trimmed()) + 8)));
        Grid1->setRowHeight(0, twipsToPixels(400));
        Grid1->setCurrentCell(-1, -1);
    }
    savedRows_ = gridRows();
    Grid1->show();
    // The keys go to the grid, as a click would: its arrows reach the cells.
    Grid1->setFocus(Qt::OtherFocusReason);
    Grid1->setFocus();
    cmdSelect->setEnabled(true);
    cmdSave->setEnabled(true);
}

bool frmClassMeasure::isDataCell(int row, int col) const {
    return row >= 1 && row < Grid1->rows() && col >= 1 && col < kColumns;
}

void frmClassMeasure::Grid1_EnterCell(int row, int col) {
    if (!isDataCell(row, col)) {
        Text1->hide();
        editRow_ = editCol_ = -1;
        return;
    }
    // The edit box follows the current cell, by mouse or by keyboard. The cell
    // is brought into full view first: a scroll after the box is laid would
    // hide it again, or leave it over another cell. The box still belongs to
    // the cell left while that scroll stores it.
    Grid1->scrollTo(Grid1->currentIndex());
    editRow_ = row;
    editCol_ = col;
    Text1->setGeometry(Grid1->currentCellRect());
    Text1->setText(Grid1->textMatrix(row, col));
    Text1->selectAll();
    editorUntouched_ = true;
    Text1->show();
    Text1->raise();
    Text1->setFocus();
}

// A click into the edit box before anything is typed there is a click on its
// cell: the cell's text stays selected, so that what is typed replaces it
// instead of being added to it.
bool frmClassMeasure::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::MouseButtonPress && editorUntouched_ &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Text1->setFocus();
        Text1->selectAll();
        return true;
    }
    // Tab or Shift+Tab from another control comes into the grid at its first
    // or last measurement cell (within the grid they move the cell instead).
    if ((watched == Text1 || watched == Grid1) && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            enterGridByTab(reason == Qt::TabFocusReason);
    }
    return QMainWindow::eventFilter(watched, event);
}

// Scrolling hides the edit box; what was typed there goes into its cell
// first, so that the grid shows what Save will store.
void frmClassMeasure::Grid1_Scroll() {
    if (!Text1->isHidden())
        storeEditor();
    Text1->hide();
}

void frmClassMeasure::Grid1_LeaveCell(int row, int col) {
    if (row == editRow_ && col == editCol_)
        storeEditor();
}

void frmClassMeasure::storeEditor() {
    if (isDataCell(editRow_, editCol_))
        Grid1->setTextMatrix(editRow_, editCol_, Text1->text());
}

// A character typed on the grid itself (the edit box hidden by Save or by
// scrolling, or the grid just built) goes into the current cell's edit box, as
// after a click there; with no student's cell current yet, into the first
// measurement. It never searches the grid's texts, which would carry the
// typing to some other student's cell.
void frmClassMeasure::Grid1_KeyPress(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->accept();
        tabFromCell(key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    const bool arrow =
        key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    const QString typed = event->text();
    const bool character = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(event->modifiers() & Qt::ControlModifier);
    if (!arrow && !character)
        return;
    // The first arrow or character goes to the first measurement, never into
    // the heading row.
    const bool noCellYet = Grid1->row() < 1 && Grid1->rows() > 1;
    if (noCellYet) {
        event->accept();
        Grid1->setCurrentCell(1, 1);
    }
    if (!character)
        return;
    event->accept();
    const int row = Grid1->row(), col = Grid1->col();
    if (!isDataCell(row, col)) {
        ctx_.dialogs().beep(); // a name or a heading takes no typing
        return;
    }
    if (Text1->isHidden() || row != editRow_ || col != editCol_) {
        storeEditor();
        Grid1_EnterCell(row, col);
    }
    Text1->setFocus();
    const std::unique_ptr<QKeyEvent> copy(event->clone());
    QCoreApplication::sendEvent(Text1, copy.get());
}

void frmClassMeasure::tabFromCell(bool next) {
    const int rows = Grid1->rows();
    int row = Grid1->row(), col = Grid1->col();
    if (row < 1) { // no student's cell current yet: Tab goes to the first
        row = 1;
        col = next ? 0 : 1;
    }
    col += next ? 1 : -1;
    if (col >= kColumns) {
        col = 1;
        ++row;
    } else if (col < 1) {
        col = kColumns - 1;
        --row;
    }
    if (row >= 1 && row < rows) {
        Grid1->setCurrentCell(row, col);
        return;
    }
    // On past the grid: what the edit box holds is its cell's, and the focus
    // goes from the grid to the next control as Tab takes it from any other.
    storeEditor();
    Grid1->setFocus(Qt::OtherFocusReason);
    Text1->hide();
    focusNextPrevChild(next);
}

void frmClassMeasure::enterGridByTab(bool forward) {
    if (Grid1->isHidden() || Grid1->rows() < 2)
        return;
    const int row = forward ? 1 : Grid1->rows() - 1;
    const int col = forward ? 1 : kColumns - 1;
    if (Grid1->row() != row || Grid1->col() != col)
        Grid1->setCurrentCell(row, col);
    else if (Text1->isHidden())
        Grid1_EnterCell(row, col);
}

void frmClassMeasure::Grid1_Click(int row, int col) {
    const bool firstClick = noClickYet_;
    noClickYet_ = false;
    if (row != 0 && col != 0) {
        // A click on the cell already current (the one Save went back to, or
        // one whose edit box scrolling hid) moves nothing: the edit box is laid
        // over it here, as over any cell clicked, once what it held is stored.
        if (isDataCell(row, col) && Text1->isHidden()) {
            storeEditor();
            Grid1_EnterCell(row, col);
        }
        return;
    }
    const QString crlf = ctx_.state.CrLf;
    if (firstClick) {
        ctx_.dialogs().message(QStringLiteral("Measurement Entry Help"),
                               QStringLiteral("1. Click the appropriate cell.") + crlf +
                                   QStringLiteral("2. Enter measurement data.") + crlf +
                                   QStringLiteral("3. Press Enter.") + crlf +
                                   QStringLiteral("4. When finished, click Save.") + crlf + crlf +
                                   QStringLiteral("Please, click only data cells!") + crlf + crlf +
                                   QStringLiteral("Click Help below for more details."));
    } else {
        ctx_.dialogs().beep();
        ctx_.dialogs().message(QStringLiteral("Grid Error!"),
                               QStringLiteral("Please, select only data cells."));
        ctx_.dialogs().beep();
    }
    if (Grid1->rows() > 1)
        Grid1->setCurrentCell(1, 1);
}

bool frmClassMeasure::Text1_KeyPress(int charCode) {
    if (charCode != 13)
        return false;
    const int rows = Grid1->rows();
    int row = editRow_, col = editCol_;
    if (!isDataCell(row, col))
        return true;
    storeEditor();
    if (++col >= kColumns) {
        col = 1;
        if (++row >= rows)
            row = 1;
    }
    Grid1->setCurrentCell(row, col);
    return true;
}

void frmClassMeasure::Text1_PasteRefused() {
    ctx_.dialogs().beep();
    ctx_.dialogs().message(QStringLiteral("Measurement Entry Problem"),
                           QStringLiteral("Only one measurement can be pasted into a cell.") +
                               ctx_.state.CrLf +
                               QStringLiteral("What was pasted holds a tab or a line break; "
                                              "nothing was pasted."));
}

QList<MeasureRow> frmClassMeasure::gridRows() const {
    QList<MeasureRow> rows;
    for (int r = 1; r < Grid1->rows(); ++r) {
        MeasureRow row;
        row.student = Grid1->textMatrix(r, 0);
        for (int c = 1; c < kColumns; ++c)
            row.values[static_cast<std::size_t>(c - 1)] = Grid1->textMatrix(r, c);
        rows << row;
    }
    return rows;
}

bool frmClassMeasure::save() {
    // What is being typed belongs to its cell before anything is written.
    storeEditor();
    if (Grid1->rows() > 1)
        Grid1->setCurrentCell(1, 1);
    Text1->hide();
    MeasureSave result;
    {
        WaitCursor wait;
        BusyGuard busy(ctx_.busy);
        result = SaveClassMeasurements(ctx_, gridRows());
    }
    if (result == MeasureSave::EndProgram) {
        emit programEnd();
        return false;
    }
    if (result != MeasureSave::Saved)
        return false;
    savedRows_ = gridRows();
    OperationCompleteMessage(ctx_);
    return true;
}

void frmClassMeasure::cmdSave_Click() {
    if (Grid1->isHidden())
        return;
    save();
}

bool frmClassMeasure::warnUnsaved() {
    if (Grid1->isHidden())
        return true;
    // What is being typed counts as typed into its cell.
    storeEditor();
    if (!MeasurementsDiffer(gridRows(), savedRows_))
        return true;
    ctx_.dialogs().beep();
    const QString crlf = ctx_.state.CrLf;
    // Esc keeps the grid as typed: only No lets it go.
    if (SettleUnsavedEdit(
            ctx_,
            MessageSpec{QStringLiteral("Class Measurement WARNING!"),
                        QStringLiteral("If you have not saved your new data entries, you will "
                                       "loose those changes if you use another operation, or "
                                       "leave this Window, or change the displayed class.") +
                            crlf + crlf + QStringLiteral("Do you want to save the grid now?"),
                        Icon::Exclamation, Buttons::YesNo},
            [this] { return save(); }))
        return true;
    if (!Text1->isHidden())
        Text1->setFocus();
    else
        Grid1->setFocus();
    return false;
}

void frmClassMeasure::cmdSelect_Click() {
    if (!warnUnsaved())
        return;
    ShowClassPicker();
}

void frmClassMeasure::cmdHelp_Click() {
    ShowHelpTopic(ctx_, help::EnteringMeasurementsForAClass);
}

void frmClassMeasure::cmdEsc_Click() {
    if (left_)
        return;
    if (!Grid1->isHidden() || !lstClasses->isHidden()) {
        if (!warnUnsaved())
            return;
        hidePicker();
        Grid1->hide();
        Label1->hide();
        Text1->hide();
        editRow_ = editCol_ = -1;
        cmdSelect->setEnabled(true);
        cmdSave->setEnabled(false);
        return;
    }
    left_ = true;
    lstClasses->clear();
    ReturnToClassesWindow(ctx_, this, QStringLiteral("frmClassMeasure"));
}

void frmClassMeasure::closeEvent(QCloseEvent* event) {
    CloseThroughEsc(event, left_, [this] { cmdEsc_Click(); });
}

} // namespace bv
