/*
 * Runs the lists window: it loads the student data, fills the student grid with everyone or with
 * those matching up to four codes, and leaves for another window. Form_Load opens the student file
 * before building the number and name lists, then displays all students. The copy commands set a
 * flag and run the matching display command, which sends the rows to the clipboard as well and
 * clears the flag. Leaving is steered by CallerCode in the shared hand-over state: a menu item
 * stores a letter, btnEsc_Click first closes any open list, and CloseListsWindow passes the letter
 * to the navigator through leaveTo.
 */
#include "reports/windows/frmLists.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/clickhere.h"
#include "core/windows/controlevents.h"
#include "core/windows/frmNudge.h"
#include "core/windows/entryboxes.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "platform/qt/gridcontrol.h"
#include "records/studentlist.h"
#include "records/windows/frmSRD.h"
#include "reports/recordanalysis.h"
#include "reports/studentgrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace bv {

void frmLists::registerWith(Navigator& navigator, AppContext& ctx) {
    // The factory keeps a reference to ctx, so ctx must outlive the registration. Form_Load runs
    // here and not in the constructor, so code that creates the window directly has to call it.
    navigator.registerWindow(QStringLiteral("frmLists"), [&ctx] {
        auto* w = new frmLists(ctx);
        w->Form_Load();
        return w;
    });
}

void frmLists::showHelp(int first, int last, const QString& title) {
    ShowHelpTopic(ctx_, first, last, title);
}

void frmLists::setMenuEnabled(const QString& name, bool on) {
    // A name without a menu is ignored, so callers need not check first.
    if (QMenu* m = menu(name)) {
        m->setEnabled(on);
        m->menuAction()->setEnabled(on);
    }
}

void frmLists::setItemEnabled(const QString& name, bool on) {
    // Switching off always works. Switching on is refused for a name in notBuilt_, unless a menu
    // has that name too.
    if (QAction* a = action(name))
        a->setEnabled(on && (!notBuilt_.contains(name) || menu(name)));
}

void frmLists::Form_Load() {
    ProgramState& st = ctx_.state;
    setWindowTitle(QStringLiteral("Lists for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    resizeInTwips(this, 9650, 7400);
    centreOnScreen(this);

    LoadCodeDefinitions(ctx_);
    // The number and name lists are built only after the file has opened. If it does not, the
    // window still loads and the grid shows what the state yields.
    if (OpenStudentFile(ctx_) == Flow::Continue) {
        LoadStudentNumbers(st);
        BuildStudentsByName(st);
    }
    // A destination that is not registered, or a missing navigator, leaves its menu item disabled,
    // so the user cannot choose a window that cannot be opened.
    const bool frd = ctx_.navigator && ctx_.navigator->isRegistered(QStringLiteral("frmFRD"));
    const bool srd = ctx_.navigator && ctx_.navigator->isRegistered(QStringLiteral("frmSRD"));
    action(QStringLiteral("mnuFRD"))->setEnabled(frd);
    action(QStringLiteral("mnuSRD"))->setEnabled(srd);
    for (const QString& finder : {QStringLiteral("Browse"), QStringLiteral("Explorer")})
        action(QStringLiteral("mnu") + finder)
            ->setEnabled(ctx_.navigator && ctx_.navigator->isRegistered(QStringLiteral("frm") + finder));
    action(QStringLiteral("mnuFontSelection"))->setEnabled(static_cast<bool>(ctx_.fontWindow));

    // 33 marks the display made while loading: mnuDisplayAllStudents_Click then skips its count
    // message and sets the code back to 0, so later calls show it.
    st.handOver.ModeCode = 33;
    mnuDisplayAllStudents_Click();
}

// A show event can come more than once, and by then a menu item may have overwritten CallerCode
// with a destination. Only the first code found is kept, and leaveTo later passes both opener and
// destination.
void frmLists::showEvent(QShowEvent* event) {
    // The navigator sets CallerCode as it shows the window: that is the opener.
    if (opener_.isEmpty())
        opener_ = ctx_.state.handOver.CallerCode;
    QMainWindow::showEvent(event);
}

// --- the display area --------------------------------------------------------------------

void frmLists::hideDisplayArea() {
    for (QListWidget* l : {lst5, lst2, lst1, lst3, lst4})
        l->hide();
    Label1->setText(QString());
    Label1->hide();
    EndClickHere(Label1); // a title again, no step to click
    lblComments->hide();
    ListViewStudents->hide();
    // placeGrid enables the grid again when it is next shown.
    ListViewStudents->setEnabled(false);
    ListView1->hide();
    Frame3->hide();
    frameNotHereLabels->hide();
}

void frmLists::mnuMasterStudentLists_Click() {
    hideDisplayArea();
    setItemEnabled(QStringLiteral("mnuPrintToFile"), false);
}

void frmLists::mnuOtherLists_Click() {
    hideDisplayArea();
    lst3->clear();
    DeletedListKind.clear();
    setMenuEnabled(QStringLiteral("mnuCopy"), false);
    setItemEnabled(QStringLiteral("mnuPrintToFile"), false);
    setItemEnabled(QStringLiteral("mnuPrintThisGrid"), false);
    QFont f = lst1->font();
    f.setPointSizeF(9.75);
    lst1->setFont(f);
}

void frmLists::mnuGoTo_Click() {
    setItemEnabled(QStringLiteral("mnuPrintToFile"), false);
    lst2->hide();
    Label1->hide();
    lblComments->hide();
    // While lst3 is visible, btnEsc_Click only closes lists and returns. Hiding it here lets
    // mnuSRD_Click, mnuFRD_Click and mnuMainWindow_Click, which all end there, get past that test.
    lst3->hide();
    lst3->clear();
}

void frmLists::mnuCopy_Click() {
    setItemEnabled(QStringLiteral("mnuPrintToFile"), false);
}

void frmLists::mnuPrint_Click() {
    lst1->clear();
    lst1->hide();
    ctx_.state.print.ReportTitle = QStringLiteral("Master Student List");
}

// --- the student grid ----------------------------------------------------------------------

namespace {
// Used both to place a grid and as the width given to the fitting step, so the two must stay the
// same value.
constexpr int kGridWidthTwips = 5400;
} // namespace

void frmLists::placeGrid(platform::GridControl* grid, int heightTwips) {
    grid->setGeometry(rectInTwips(2000, 95, kGridWidthTwips, heightTwips));
    grid->setEnabled(true);
    // Leaves only heading row 0, so rows from an earlier display cannot remain.
    grid->setRows(1);
    grid->show();
}

// Every column whole: the grid widens for its texts, the window too where it must,
// before it scrolls sideways.
void frmLists::fitGrid(platform::GridControl* grid) {
    FitGridToColumns(grid, twipsToPixels(kGridWidthTwips));
}

// Without a selection the grid is built for all students. Callers run placeGrid first, which
// empties and shows the grid; the copy, print and save items are enabled at the end, once there is
// something for them to act on.
void frmLists::fillStudentGrid(const std::optional<CodeSelection>& selection, bool clipboard) {
    const StudentGrid grid = BuildStudentGrid(ctx_.state, selection, clipboard);
    // Row 0 is the heading, so 3 students need 4 rows, and the student at index 0 goes to row 1.
    ListViewStudents->setRows(int(grid.rows.size()) + 1);
    for (std::size_t i = 0; i < grid.rows.size(); ++i) {
        const StudentGridRow& r = grid.rows[i];
        const int row = int(i) + 1;
        ListViewStudents->setTextMatrix(row, 0, r.number);
        ListViewStudents->setTextMatrix(row, 1, r.name);
        ListViewStudents->setTextMatrix(row, 2, r.family);
        ListViewStudents->setTextMatrix(row, 3, r.codes);
    }
    // No row is current until one is clicked.
    ListViewStudents->setCurrentCell(-1, -1);
    fitGrid(ListViewStudents);
    if (clipboard && ctx_.services.clipboard)
        ctx_.services.clipboard->setText(grid.clipboard.text());
    setMenuEnabled(QStringLiteral("mnuCopy"), true);
    setItemEnabled(QStringLiteral("mnuPrintToFile"), true);
    setItemEnabled(QStringLiteral("mnuPrintThisGrid"), true);
}

bool frmLists::eventFilter(QObject* watched, QEvent* event) {
    // Copy, print and save act on the grid shown: never on one nobody sees.
    if (watched == ListViewStudents && event->type() == QEvent::HideToParent) {
        setMenuEnabled(QStringLiteral("mnuCopy"), false);
        setItemEnabled(QStringLiteral("mnuPrintToFile"), false);
        setItemEnabled(QStringLiteral("mnuPrintThisGrid"), false);
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmLists::studentCountMessage(int count) {
    ctx_.dialogs().message(QStringLiteral("Master Student List"),
                           QStringLiteral("There are ") + QString::number(count) +
                               QStringLiteral(" students on this list."));
}

void frmLists::mnuDisplayAllStudents_Click() {
    HandOverState& h = ctx_.state.handOver;
    // Read once at the start, because the flag is cleared before the confirmation is shown.
    const bool clipboard = AllToClipboard == 1;
    {
        // The inner block ends the wait cursor before a message box opens.
        WaitCursor wait;
        placeGrid(ListViewStudents, 6200);
        fillStudentGrid(std::nullopt, clipboard);
    }
    if (clipboard) {
        AllToClipboard = 0;
        ctx_.dialogs().message(QStringLiteral("ClipBoard Confirmation"),
                               QStringLiteral("This grid has been sent to Windows ClipBoard in a "
                                              "tab delimited format, FirstName/LastName.") +
                                   CrLf + QStringLiteral("There are four fields/columns."));
    }
    // The heading row is not a student: 121 rows are reported as 120 students.
    if (h.ModeCode != 33)
        studentCountMessage(ListViewStudents->rows() - 1);
    h.ModeCode = 0;
}

void frmLists::mnuCopyAllStudents_Click() {
    AllToClipboard = 1;
    mnuDisplayAllStudents_Click();
}

void frmLists::mnuCopyByCodes_Click() {
    // The flag stays set while the code panel is open. cmdOk_Click acts on it and clears it in
    // mode DC.
    CodesToClipboard = 1;
    mnuDisplayByCodes_Click();
}

void frmLists::mnuDisplayByCodes_Click() {
    PanelSwitch = 1;
    ShowCodePanel(PanelSwitch);
    for (QLineEdit* t : txtCodes)
        t->clear();
    // Tells cmdOk_Click to fill the grid; modes beginning with P go to PrintMasterList instead.
    ListMode = QStringLiteral("DC");
    txtCodes[0]->setFocus(Qt::OtherFocusReason);
}

void frmLists::ShowCodePanel(int panelSwitch) {
    const bool on = panelSwitch == 1;
    if (on)
        fraCodes->move(fraCodes->x(), 0);
    // The four top menus are off exactly while the panel shows, so no other command from them can
    // start while codes are being entered. Each path that closes the panel has to come through
    // here to turn them on again.
    fraCodes->setVisible(on);
    for (const char* m : {"mnuMasterStudentLists", "mnuRosters", "mnuGoTo", "mnuOtherLists"})
        setMenuEnabled(QString::fromLatin1(m), !on);
}

void frmLists::cmdCancel_Click() {
    lst3->hide();
    lst3->clear();
    PanelSwitch = 0;
    ShowCodePanel(PanelSwitch);
    // A cancelled copy is not left waiting for the next selection.
    CodesToClipboard = 0;
}

void frmLists::cmdOk_Click() {
    lst3->hide();
    lst3->clear();
    PanelSwitch = 0;
    ShowCodePanel(PanelSwitch);
    // Taken before the grid is filled, so the filling and the confirmation below follow the same
    // choice.
    const bool clipboard = CodesToClipboard == 1;
    std::array<QString, 4> boxes;
    for (std::size_t k = 0; k < 4; ++k)
        boxes[k] = txtCodes[k]->text();
    const CodeSelection selection = CodeSelection::FromBoxes(boxes, optOr->isChecked());
    SelectedCodes = selection.SelectedCodes;
    {
        WaitCursor wait;
        // The grid is placed, and so emptied, in every mode, but only DC fills it again.
        placeGrid(ListViewStudents, 6035);
        if (ListMode == QLatin1String("DC"))
            fillStudentGrid(selection, clipboard);
    }
    if (ListMode == QLatin1String("DC") && clipboard) {
        CodesToClipboard = 0;
        ctx_.dialogs().message(
            QStringLiteral("ClipBoard Confirmation"),
            QStringLiteral("This grid has been sent to Windows ClipBoard in a tab delimited format."));
    }
    // A print mode gets the same selection and shows no count here; otherwise the count is taken
    // from the grid just placed.
    if (!ListMode.startsWith(QLatin1Char('P')))
        studentCountMessage(ListViewStudents->rows() - 1);
    else
        PrintMasterList(selection);
}

void frmLists::txtCodes_GotFocus(int index) {
    SetBoxColours(txtCodes[std::size_t(index)], QColor(128, 0, 0), Qt::white);
}

void frmLists::txtCodes_LostFocus(int index) {
    SetBoxColours(txtCodes[std::size_t(index)], Qt::white, QColor(0, 64, 0));
}

bool frmLists::txtCodes_KeyPress(int /*index*/, int charCode) {
    // Only Enter, character 13, is handled: it moves to the next control.
    if (charCode != 13)
        return false;
    focusNextChild();
    return true;
}

void frmLists::ListViewStudents_ColumnClick(int column) {
    ListViewStudents->sortRows(column);
}

void frmLists::ListView1_ColumnClick(int column) {
    ListView1->sortRows(column);
}

void frmLists::ListViewStudents_DblClick() {
    ProgramState& st = ctx_.state;
    // The row double-clicked: a double-click beside the rows selects none.
    const int row = ListViewStudents->currentRow();
    // Stops when no students are loaded, when the row is the heading (0) or none (-1), or when the
    // current row is not the selected one.
    if (st.files.StudentCount == 0 || row < 1 ||
        !ListViewStudents->selectionModel()->isRowSelected(row, QModelIndex()))
        return;
    const double value = legacy::Val(ListViewStudents->textMatrix(row, 0));
    if (value <= 0)
        return;
    const int number = int(value);
    st.handOver.SelectedNumber = number;
    // Shown by the number, never by a name that another student's may contain.
    const int position = StudentPosition(st, number);
    // A position of 0 or below means the number was not found, and the student window is then not
    // requested. The cast gives null if another kind of window comes back.
    auto* srd = position > 0 && ctx_.navigator
                    ? qobject_cast<frmSRD*>(ctx_.navigator->window(QStringLiteral("frmSRD")))
                    : nullptr;
    // The order matters: a null window is caught before it is used, and the student record is read
    // before the window is asked to show it. Any failure leaves this window open with the message.
    if (!srd || !GetStudent(st, position) || !srd->ShowStudentByNumber(number)) {
        RecordNotFoundMessage(ctx_);
        return;
    }
    // The exit goes through mnuSRD_Click, so it follows the same path as the menu item.
    ListViewStudents->hide();
    mnuSRD_Click();
}

// --- the code-definition list --------------------------------------------------------------

void frmLists::mnuCodeDefinitionList_Click() {
    // The command is a toggle: a second call closes the list and changes nothing else.
    if (lst3->isVisible()) {
        lst3->hide();
        lst3->clear();
        return;
    }
    LoadCodeDefinitions(ctx_);
    for (QListWidget* l : {lst5, lst3, lst2, lst1, lst4})
        l->hide();
    Label1->setText(QString());
    lst3->clear();
    lst3->addItems(CodeDefinitionListLines(ctx_.state.config.CodeDefinitions));
    lst3->setGeometry(twipsToPixels(5), twipsToPixels(485), twipsToPixels(3000),
                      twipsToPixels(4830));
    lst3->show();
    // Brings the list in front of sibling controls, such as the code panel, from which
    // cmdCodeList_Click can open it.
    lst3->raise();
}

void frmLists::cmdCodeList_Click() {
    mnuCodeDefinitionList_Click();
}

// --- other lists -----------------------------------------------------------------------------

void frmLists::mnuRecordAnalysisCurrent_Click() {
    RecordAnalysis(ctx_);
}

void frmLists::mnuFontSelection_Click() {
    HandOverState& h = ctx_.state.handOver;
    ctx_.state.print.MsgAnswer = 0;
    // CallerCode is lent to the font window as "L" and put back afterwards. Without the restore,
    // closing this window would pass "L" to the navigator as its destination.
    h.CallerCode2 = h.CallerCode;
    h.CallerCode = QStringLiteral("L");
    if (ctx_.fontWindow)
        ctx_.fontWindow();
    h.CallerCode = h.CallerCode2;
}

void frmLists::mnuPrinterAdjustment_Click() {
    frmNudge::open(ctx_, this, QStringLiteral("Lists"));
}

// --- leaving -------------------------------------------------------------------------------

void frmLists::btnEsc_Click() {
    setItemEnabled(QStringLiteral("mnuPrintToFile"), false);
    setItemEnabled(QStringLiteral("mnuPrintThisGrid"), false);
    Label1->hide();
    lblComments->hide();
    // Leaving takes two steps while lst1 or lst3 is visible: the first call clears the lists and
    // returns, and the next one leaves. This holds for the menu items that call this method too;
    // the letter they stored stays in CallerCode.
    if (lst1->isVisible() || lst3->isVisible()) {
        ListViewStudents->hide();
        lst5->hide();
        lst5->clear();
        lst1->clear();
        lst2->clear();
        lst1->hide();
        lst3->hide();
        setMenuEnabled(QStringLiteral("mnuCopy"), false);
        return;
    }
    CloseListsWindow();
}

void frmLists::mnuSRD_Click() {
    // The letter must be stored before btnEsc_Click, which reads it on the way out through
    // CloseListsWindow.
    ctx_.state.handOver.CallerCode = QStringLiteral("S");
    btnEsc_Click();
}

void frmLists::mnuFRD_Click() {
    ctx_.state.handOver.CallerCode = QStringLiteral("F");
    btnEsc_Click();
}

void frmLists::mnuMainWindow_Click() {
    ctx_.state.handOver.CallerCode = QStringLiteral("M");
    btnEsc_Click();
}

// Resets the form's working text and lists, then leaves. Unlike btnEsc_Click it does not stop at
// an open list.
void frmLists::CloseListsWindow() {
    LineText.clear();
    CodeMatch.clear();
    CodeScratch.clear();
    ListMode.clear();
    DeletedListKind.clear();
    AsciiFileKind.clear();
    SelectedCodes = {};
    LineTab = 0;
    lst1->clear();
    lst2->clear();
    lst3->clear();
    leaveTo(ctx_.state.handOver.CallerCode);
}

void frmLists::leaveTo(const QString& callerCode) {
    if (left_)
        return;
    // Set before the window is hidden and handed to the navigator, so a close arriving from then
    // on is accepted by closeEvent and a second leaveTo does nothing.
    left_ = true;
    ProgramState& st = ctx_.state;
    // For the family destination the current family record is read again before the switch; a
    // record number of 0 means there is none to read.
    if (callerCode == QLatin1String("F") && st.family.CurrentFamilyRecord > 0)
        GetFamily(st, st.family.CurrentFamilyRecord);
    hide();
    if (Navigator* nav = ctx_.navigator)
        nav->leaveTo(QStringLiteral("frmLists"), opener_, callerCode);
}

void frmLists::closeEvent(QCloseEvent* event) {
    if (left_) {
        event->accept();
        return;
    }
    // A close from the title bar is refused at first and turned into a normal exit, so the
    // navigator learns of it. Accepting it directly would make the window vanish without handing
    // control to another one.
    event->ignore();
    CloseListsWindow();
}

} // namespace bv
