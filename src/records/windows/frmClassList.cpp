/*
 * Shows lists of classes in a grid, picked by description, comment, teacher or studio, and sends
 * them to printer, file or clipboard. The menu handlers turn a choice, sometimes made in one of
 * two pop-up lists, into a call of showList, which fills rows_ and draws the grid from it. Sorting
 * reorders rows_ itself, and the exports read rows_, so they follow the order on screen. The
 * export menu is on just while there are rows to send, and goes off after a successful printout or
 * file. Leaving brings back the classes window.
 */
#include "records/windows/frmClassList.h"

#include "core/busyindicator.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/windows/centring.h"
#include "core/windows/frmNudge.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "platform/services.h"
#include "records/classdata.h"
#include "records/classedit.h"

#include <QAction>
#include <QCloseEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

namespace bv {

namespace {

constexpr int kWidthTwips = 9360;
constexpr int kHeightTwips = 6800;

} // namespace

frmClassList::frmClassList(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmClassList"));
    setWindowTitle(QStringLiteral("Display / Print Class Lists"));
    buildControls();
    buildMenus();
}

frmClassList::~frmClassList() = default;

// The navigator calls this factory when it needs the window, and gets it back with Form_Load
// already done. ctx is held by reference and must outlive the registration.
void frmClassList::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(QStringLiteral("frmClassList"), [&ctx] {
        auto* w = new frmClassList(ctx);
        w->Form_Load();
        return w;
    });
}

QAction* frmClassList::action(const QString& name) const {
    return menus_.action(name);
}

// Replaces the constructor's plain title with one naming the year and location. No list is read
// yet beyond the class count; the grid waits for a menu choice.
void frmClassList::Form_Load() {
    ProgramState& st = ctx_.state;
    resizeInTwips(this, kWidthTwips, kHeightTwips);
    setWindowTitle(QStringLiteral("Lists of Classes for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    centreOnScreen(this);
    LoadClassCount(st);
}

void frmClassList::showHelp(int first, int last, const QString& title) {
    ShowHelpTopic(ctx_, first, last, title);
}

// --- the lists ---------------------------------------------------------------------------

void frmClassList::mnuOptions_Opening() {
    clearShown();
}

// Empties rows_ together with the grid, so that no export can send rows the user no longer sees.
// It runs when the Options menu opens and on the first Escape.
void frmClassList::clearShown() {
    rows_.clear();
    ListViewClasses->clear();
    ListViewClasses->hide();
    lstDsply1->clear();
    lstDsply1->hide();
    lstDsply2->clear();
    lstDsply2->hide();
    exportDone();
}

// Switches the export menu off but leaves the grid and rows_ alone. Sorting does not switch it
// back on; that takes a fresh showList.
void frmClassList::exportDone() {
    setExportEnabled(false);
}

// The menu itself is switched, not only its entry in the menu bar: a menu that
// is merely left enabled comes back on with its window (after Printer
// Adjustment, for one) whatever is shown.
void frmClassList::setExportEnabled(bool on) {
    menus_.menu(QStringLiteral("mnuPrintThisGrid"))->setEnabled(on);
}

// The single way into the grid: every display choice ends here and rebuilds the rows from the
// class records. The busy guard and wait cursor last until the function returns, so messages shown
// by the callers come after them.
void frmClassList::showList(const ClassListChoice& choice) {
    ProgramState& st = ctx_.state;
    BusyGuard busy(ctx_.busy);
    WaitCursor wait;
    // Kept in shared state because mnuPrintGridToFile_Click later derives the file name from it.
    st.print.ReportTitle = ClassListTitle(choice);
    rows_ = ClassListRows(ReadClasses(st), ClassCommentChoices(st.files.ClassComments), choice);
    fillGrid();
    ListViewClasses->setEnabled(true);
    ListViewClasses->show();
    // Every column whole, Comments and its heading included, where the screen has
    // the room; Esc stays under the grid's right edge.
    FitGridToColumns(ListViewClasses, twipsToPixels(9000));
    // QRect::right() is the last pixel inside, hence the + 1. With the grid at 10 and 600 wide,
    // right() is 609; a button 80 wide goes to 530 and ends on 609 as well.
    cmdEscape->move(ListViewClasses->geometry().right() + 1 - cmdEscape->width(), cmdEscape->y());
    // A list without a class has nothing to export.
    setExportEnabled(!rows_.isEmpty());
}

// Draws rows_ as it stands, without sorting or filtering, so whoever changes rows_ must call this
// afterwards. clear() removes the items but keeps the headings.
void frmClassList::fillGrid() {
    ListViewClasses->clear();
    QList<QTreeWidgetItem*> items;
    for (const ClassListRow& r : rows_) {
        auto* item = new QTreeWidgetItem(r.columns());
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    // Added in one call rather than one by one, which spares the grid an update per row. The grid
    // owns the items from here on.
    ListViewClasses->addTopLevelItems(items);
}

// clipboardKind 0 displays the list and stops, 1 also copies it, and 2 copies it in the word
// processing form. The clipboard is emptied first in all three cases, even for display alone.
void frmClassList::showAllClasses(int clipboardKind) {
    platform::Clipboard* clipboard = ctx_.services.clipboard;
    if (clipboard)
        clipboard->setText(QString());
    showList(ClassListChoice{});
    if (clipboardKind == 0)
        return;
    const bool wordProcessing = clipboardKind == 2;
    // Must follow showList, which has just filled rows_ with all classes.
    if (clipboard)
        clipboard->setText(AllClassesClipboardText(rows_, wordProcessing));
    ctx_.dialogs().message(MessageSpec{QStringLiteral("ClipBoard Request Confirmation"),
                                       AllClassesClipboardMessage(wordProcessing),
                                       Icon::Information});
}

void frmClassList::mnuDisplayOnly_Click() {
    showAllClasses(0);
}

// The 2 in the name is not the kind passed: this handler sends 1, and the one without a digit
// sends 2.
void frmClassList::mnuDisplayAndSendToClipBoard2_Click() {
    showAllClasses(1);
}

void frmClassList::mnuDisplayAndSendToClipBoard_Click() {
    showAllClasses(2);
}

void frmClassList::mnuByDescription_Click() {
    const auto answer = ctx_.dialogs().input(InputSpec{
        QStringLiteral("What Type of Classes?"),
        QStringLiteral("Enter any part of the class description for which you want a list.") +
            CrLf + CrLf +
            QStringLiteral("For example, enter [Tap] to display a list of all classes which have "
                           "Tap in the description.") +
            CrLf + CrLf +
            QStringLiteral("(The search is NOT case sensitive.  So, you can enter [TAP] or [tap] "
                           "or [Tap].)"),
        QString()});
    // Cancelling gives no value and an empty box an empty string; both end here, so no list is
    // built for a blank search.
    if (!answer || answer->isEmpty())
        return;
    showList(ClassListChoice{ClassListKind::Description, *answer});
}

void frmClassList::mnuByComments_Click() {
    lstDsply1->clear();
    for (const ClassCommentEntry& e :
         ClassCommentPickerEntries(ClassCommentChoices(ctx_.state.files.ClassComments))) {
        auto* item = new QListWidgetItem(e.text, lstDsply1);
        // The entry's own index travels with the item, because its row in the picker need not be
        // the same number. lstDsply1_DblClick reads it back from the same role.
        item->setData(Qt::UserRole, e.index);
    }
    lstDsply1->show();
    lstDsply1->raise();
    lstDsply1->setFocus();
}

void frmClassList::lstDsply1_DblClick() {
    const QListWidgetItem* item = lstDsply1->currentItem();
    // There may be no current item, for instance when the picker is empty.
    if (!item)
        return;
    const ClassListChoice choice{ClassListKind::Comment, item->text(),
                                 item->data(Qt::UserRole).toInt()};
    lstDsply1->hide();
    showList(choice);
}

// One list box serves three questions. pickerUse_ remembers which was asked until
// lstDsply2_DblClick acts on the answer, so it is set before the list shows. Teacher fills it with
// names; Studio and Schedule both use the studio entries and a lower box.
void frmClassList::showNamePicker(PickerUse use) {
    pickerUse_ = use;
    const QList<ClassRecord> classes = ReadClasses(ctx_.state);
    lstDsply2->clear();
    lstDsply2->addItems(use == PickerUse::Teacher ? ClassTeacherNames(classes)
                                                  : ClassStudioEntries(classes));
    lstDsply2->setFixedHeight(twipsToPixels(use == PickerUse::Teacher ? 2500 : 2000));
    lstDsply2->show();
    lstDsply2->raise();
    lstDsply2->setFocus();
}

void frmClassList::mnuByTeacher_Click() {
    showNamePicker(PickerUse::Teacher);
}

void frmClassList::mnuByStudio_Click() {
    showNamePicker(PickerUse::Studio);
}

void frmClassList::mnuCalendar_Click() {
    // The calendar is loaded before the studio is asked for and kept in the member until the
    // double click. If none is loaded, the picker does not open.
    calendar_ = LoadCalendar(ctx_);
    if (calendar_)
        showNamePicker(PickerUse::Schedule);
}

void frmClassList::lstDsply2_DblClick() {
    const QListWidgetItem* item = lstDsply2->currentItem();
    if (!item)
        return;
    // A copy of the text, since clearing the list further down deletes the item.
    const QString entry = item->text();
    lstDsply2->hide();
    switch (pickerUse_) {
    case PickerUse::Teacher:
        showList(ClassListChoice{ClassListKind::Teacher, entry});
        // Works on the rows showList has just stored, so the two calls cannot change places. Where
        // there is no summary, the usual completion message appears instead.
        if (const auto summary = TeacherSummaryText(rows_))
            ctx_.dialogs().message(MessageSpec{entry, *summary, Icon::Information});
        else
            OperationCompleteMessage(ctx_);
        break;
    case PickerUse::Studio:
        showList(ClassListChoice{ClassListKind::Studio, entry});
        break;
    case PickerUse::Schedule: {
        // The room code goes by way of the shared hand-over text, as PrintWeeklySchedule has no
        // argument for it, and so must be set before that call.
        ctx_.state.handOver.HandOverText = StudioEntryRoomCode(entry);
        // The test of calendar_ guards the dereference after it. If printing reports failure, no
        // completion message is shown.
        const bool printed = calendar_ && PrintWeeklySchedule(ctx_, *calendar_);
        lstDsply2->clear();
        if (printed)
            OperationCompleteMessage(ctx_);
        break;
    }
    }
}

// Sorts upwards by the column's text, ignoring case; a second click does not reverse it. The sort
// is stable, so equal rows keep their earlier order: sorting by one column and then by teacher
// leaves each teacher's classes in the first column's order. column must be a valid index into
// columns().
void frmClassList::ListViewClasses_ColumnClick(int column) {
    std::stable_sort(rows_.begin(), rows_.end(),
                     [column](const ClassListRow& a, const ClassListRow& b) {
                         return a.columns()[column].compare(b.columns()[column],
                                                            Qt::CaseInsensitive) < 0;
                     });
    fillGrid();
}

// A right click anywhere is a shortcut for sorting by the first column.
void frmClassList::ListViewClasses_RightClick() {
    ListViewClasses_ColumnClick(0);
}

// --- printouts and exports ----------------------------------------------------------------

void frmClassList::mnuPrntChrono_Click() {
    // This printout and the numerical one below take nothing from rows_, so they need no list on
    // display.
    if (PrintChronologicalClassList(ctx_))
        OperationCompleteMessage(ctx_);
}

void frmClassList::mnuPrntNum_Click() {
    if (PrintNumericalClassList(ctx_))
        OperationCompleteMessage(ctx_);
}

void frmClassList::mnuNudge_Click() {
    frmNudge::open(ctx_, this, QStringLiteral("Class"));
}

void frmClassList::mnuPrintGridToPrinter_Click() {
    // On failure the export menu stays on, so the user can try again without rebuilding the list.
    if (!PrintClassGrid(ctx_, rows_))
        return;
    OperationCompleteMessage(ctx_);
    exportDone();
}

void frmClassList::mnuPrintGridToFile_Click() {
    const ProgramState& st = ctx_.state;
    // The user is told the name and place before the file is written. The name comes from the
    // report title that showList stored for the list on display.
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Print Class List to ASCII File"),
        QStringLiteral("This grid will be sent to a file exactly as it is now displayed.  The "
                       "file will be in the ") +
            st.folders.CurrentYear + QStringLiteral(",") + CrLf + QStringLiteral("Studio ") +
            QString::number(st.folders.CurrentLocation) +
            QStringLiteral(" folder.  The Filename will be: [") +
            GridFileName(st.print.ReportTitle) + QStringLiteral("].") + CrLf + CrLf +
            QStringLiteral("You can easily find it and display it's contents through the "
                           "Brelvano Browse Operation.") +
            CrLf + QStringLiteral("Go to Lists, Other Lists, then Browse.") + CrLf + CrLf +
            QStringLiteral("You can import this file into most word processing programs.  You "
                           "can also E-Mail it as an attachment."),
        Icon::Information});
    if (!WriteClassGridFile(ctx_, rows_))
        return;
    OperationCompleteMessage(ctx_);
    exportDone();
}

void frmClassList::mnuPrintGridToClipboard_Click() {
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Send Displayed List to Clipboard"),
        QStringLiteral("This grid will be sent to Windows' Clipboard sorted exactly as it is now "
                       "displayed.") +
            CrLf + QStringLiteral("It will be in tab-delimited format; eight fields.") + CrLf +
            CrLf +
            QStringLiteral("You can import this file into most Word Processing, Database, and "
                           "Spreadsheet programs."),
        Icon::Information});
    if (platform::Clipboard* clipboard = ctx_.services.clipboard) {
        clipboard->setText(QString());
        // Built from rows_, so the copy has the order the user last sorted to.
        clipboard->setText(GridClipboardText(rows_));
    }
    OperationCompleteMessage(ctx_);
    exportDone();
}

void frmClassList::mnuHelpPrintGrid_Click() {
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Print this Grid"),
        QStringLiteral("You can send the grid, as it is displayed and sorted, to:") + CrLf + CrLf +
            QStringLiteral("1) Your printer.") + CrLf + CrLf +
            QStringLiteral("2) A file that word processing programs can read, and that you can "
                           "send as an E-Mail attachment.") +
            CrLf + CrLf +
            QStringLiteral("3) The clipboard, in tab-delimited form, to paste into a "
                           "spreadsheet, a database or a word processor."),
        Icon::Information});
}

// --- leaving ------------------------------------------------------------------------------

void frmClassList::cmdEscape_Click() {
    // Escape works in two stages: with a grid or picker showing it clears that and stays, and the
    // next press leaves the window. The menu's Exit skips the first stage.
    if (ListViewClasses->isVisible() || lstDsply1->isVisible() || lstDsply2->isVisible()) {
        clearShown();
        return;
    }
    leaveWindow();
}

void frmClassList::mnuExit_Click() {
    leaveWindow();
}

// Shared by Escape, Exit and the close box. left_ is set before anything else so that a close
// event raised during the unload does not start the work again.
void frmClassList::leaveWindow() {
    if (left_)
        return;
    left_ = true;
    lstDsply1->clear();
    lstDsply2->clear();
    rows_.clear();
    // This text lives in shared state and would otherwise outlast the window.
    ctx_.state.handOver.CallerCode2.clear();
    hide();
    if (Navigator* nav = ctx_.navigator) {
        if (nav->isRegistered(QStringLiteral("frmClasses"))) {
            if (QWidget* classes = nav->window(QStringLiteral("frmClasses"))) {
                classes->setEnabled(true);
                classes->show();
                classes->raise();
                classes->activateWindow();
            }
        }
        // Kept last, after the classes window is enabled and in front, because this window may not
        // exist once it is unloaded.
        nav->unload(QStringLiteral("frmClassList"));
    }
}

// A close from outside is refused and turned into leaveWindow, so the classes window comes back.
// Once left_ is set, the close is let through.
void frmClassList::closeEvent(QCloseEvent* event) {
    if (left_) {
        event->accept();
        return;
    }
    event->ignore();
    leaveWindow();
}

} // namespace bv
