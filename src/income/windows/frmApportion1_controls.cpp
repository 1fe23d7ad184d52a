/*
 * Creates the controls and menus of the apportionment window and lays them out. Mouse and keyboard
 * events are passed to the window's handlers, those of the grid and the two entry boxes partly
 * through one shared ControlEvents object. The grid and the reports share a cell of the layout, so
 * that one can take the other's place. Menu entries are kept in menus_ under their names, by which
 * the handlers find them later.
 */
#include "core/messages.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/twips.h"
#include "income/apportionment.h"
#include "income/windows/frmApportion1.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace bv {

frmApportion1::frmApportion1(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmApportion1"));
    setWindowTitle(QStringLiteral("Income Apportionment"));
    // Needed before buildControls, which attaches the grid and both entry boxes to it.
    events_ = new ControlEvents(this, ctx_);
    buildControls();
    buildMenus();
}

void frmApportion1::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    // The index matters: ShowTransaction fills label i with text i of ApportionHeader, and the
    // header layout below places the labels by the same numbers.
    for (std::size_t i = 0; i < lblLabel.size(); ++i) {
        lblLabel[i] = MakeLabel(central, ArrayName("lblLabel", i));
        lblLabel[i]->setFont(fixed);
    }

    ListView1 = new QTreeWidget(central);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels(
        {QStringLiteral("Slot"), QStringLiteral("Class"), QStringLiteral("Amount")});
    // Class and Amount are aligned to the right, as showGrid does for the cells beneath them.
    for (int c : {1, 2})
        ListView1->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    const int widths[3] = {700, 900, 1600};
    for (int c = 0; c < 3; ++c)
        ListView1->setColumnWidth(c, twipsToPixels(widths[c]));
    ListView1->setFont(fixed);
    // The columns take 700 + 900 + 1600 = 3200 twips, which leaves 500 of the 3700 for the frame
    // and the like. The height holds until showGrid sets one from the actual lines.
    ListView1->setMinimumSize(twipsToPixels(3700), twipsToPixels(5200));
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        ListView1_Click(ListView1->indexOfTopLevelItem(item));
    });
    // The keyboard's click: Enter or Space chooses the slot the arrows are on.
    events_->attach(ListView1, {.keyDown = [this](int key, Qt::KeyboardModifiers held) {
                        // Qt reports the main Enter key as Key_Return and the one on the keypad as
                        // Key_Enter, so both are tested.
                        const bool chooses = key == Qt::Key_Return || key == Qt::Key_Enter ||
                                             key == Qt::Key_Space;
                        // With Ctrl or Alt held the key is not taken, so that it stays free for
                        // other uses; Shift makes no difference.
                        if (!chooses || (held & (Qt::ControlModifier | Qt::AltModifier)))
                            return false;
                        // With no current item the index is -1, which ListView1_Click ignores.
                        ListView1_Click(ListView1->indexOfTopLevelItem(ListView1->currentItem()));
                        return true;
                    }});

    txtClass = MakeTextBox(central, QStringLiteral("txtClass"));
    txtAmount = MakeTextBox(central, QStringLiteral("txtAmount"));
    cmdSave = MakeButton(central, QStringLiteral("cmdSave"), QStringLiteral("&Save"), QString(),
                         [this] { cmdSave_Click(); });
    cmdCancel = MakeButton(central, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                           QString(), [this] { cmdCancel_Click(); });
    cmdPrevious = MakeButton(central, QStringLiteral("cmdPrevious"), QStringLiteral("<"), QString(),
                             [this] { cmdPrevious_Click(); });
    cmdNext = MakeButton(central, QStringLiteral("cmdNext"), QStringLiteral(">"), QString(),
                         [this] { cmdNext_Click(); });
    cmdSelect = MakeButton(central, QStringLiteral("cmdSelect"),
                           QStringLiteral("Select &Another Transaction"), QString(),
                           [this] { cmdSelect_Click(); });
    cmdEsc = MakeButton(central, QStringLiteral("cmdEsc"), QStringLiteral("Esc"), QString(),
                        [this] { cmdEsc_Click(); });
    // The shortcut belongs to the window, so Esc works wherever in it the focus is, not just on
    // the button.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { cmdEsc_Click(); });
    // Cancel and Esc take what the class box holds away: leaving it for them checks nothing.
    for (QPushButton* b : {cmdCancel, cmdEsc})
        ControlEvents::LeavingForItChecksNothing(b);
    lblHelp = MakeLabel(central, QStringLiteral("lblHelp"));
    lblHelp->setFont(fixed);
    Label4 = MakeLabel(central, QStringLiteral("Label4"));

    // Figures only, typed or pasted.
    events_->attach(
        txtClass,
        DigitsBox(
            [this] {
                // Runs when the box turns an entry down; the text is the one txtClass_LostFocus
                // uses for a class that doesn't exist.
                ctx_.dialogs().beep();
                DataEntryProblem(ctx_, InvalidClassText);
            },
            EntryBoxHandlers(txtClass, {.lostFocus = [this] { txtClass_LostFocus(); },
                                        .keyPress = [this](int c) { return txtClass_KeyPress(c); }})));
    // A money box: a letter or a figure past the cent is not typed; a paste
    // that is no figure to the cent is refused, the box keeping what it held.
    events_->attach(txtAmount,
                    MoneyBox(ctx_, txtAmount,
                             [this] { DataEntryProblem(ctx_, InvalidAmountText(ctx_.state)); },
                             EntryBoxHandlers(txtAmount, {.change = [this] { txtAmount_Change(); }})));

    // Seven labels in three rows: 0 to 2 in the first, 3 and 4 in the second, 5 and 6 in the
    // third.
    auto* header = new QGridLayout;
    header->addWidget(lblLabel[0], 0, 0);
    header->addWidget(lblLabel[1], 0, 1);
    header->addWidget(lblLabel[2], 0, 2);
    header->addWidget(lblLabel[3], 1, 0);
    header->addWidget(lblLabel[4], 1, 1);
    header->addWidget(lblLabel[5], 2, 0);
    header->addWidget(lblLabel[6], 2, 1);

    auto* edit = new QGridLayout;
    edit->addWidget(MakeLabel(central, QStringLiteral("lblClass"), QStringLiteral("Class")), 0, 0);
    edit->addWidget(txtClass, 0, 1);
    edit->addWidget(MakeLabel(central, QStringLiteral("lblAmount"), QStringLiteral("Amount")), 1,
                    0);
    edit->addWidget(txtAmount, 1, 1);
    edit->addWidget(cmdSave, 2, 0);
    edit->addWidget(cmdCancel, 2, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(lblHelp);
    right->addLayout(edit);
    right->addStretch(1);
    auto* navigation = new QHBoxLayout;
    navigation->addWidget(cmdPrevious);
    navigation->addWidget(cmdNext);

    // Must come before the body layout, which adds lstList1 and ListView2; until they are created
    // both pointers are null.
    buildReportControls(central);
    // The reports lie over the grid and the help, above the navigation, so
    // that showing one neither moves the controls nor widens the window.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ListView1, txtClass, txtAmount, cmdSave, cmdCancel}) {
        QSizePolicy keep = w->sizePolicy();
        // A hidden widget normally gives up its place in the layout. These five keep theirs, so
        // the columns don't shift when a report hides them.
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
    }
    auto* body = new QGridLayout;
    // The grid runs down all four rows on the left, beside the help and boxes, the navigation, the
    // select button and Esc.
    body->addWidget(ListView1, 0, 0, 4, 1);
    body->addLayout(right, 0, 1);
    body->addLayout(navigation, 1, 1);
    body->addWidget(cmdSelect, 2, 1);
    body->addWidget(cmdEsc, 3, 1);
    // Both reports cover row 0 across the two columns and so overlap the grid and the help, but
    // leave rows 1 to 3 on the right free: the navigation and Esc can still be reached.
    body->addWidget(lstList1, 0, 0, 1, 2);
    body->addWidget(ListView2, 0, 0, 1, 2);
    // Row 0 and column 0 take the spare room when the window grows, so the grid or the report
    // widens and the buttons keep their size.
    body->setRowStretch(0, 1);
    body->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(header);
    layout->addLayout(body, 1);
    layout->addWidget(Label4);
    // Enter in the class box calls focusNextChild, which follows this order and so lands in the
    // amount box.
    SetTabOrder({txtClass, txtAmount, cmdSave, cmdCancel});
}

void frmApportion1::buildMenus() {
    // The names in the first column are looked up as text elsewhere, such as "mnuNext" in
    // mnuDisplayDistributions_Click, so a renamed row must be renamed there too. The second column
    // names the parent menu, and a row with the text "-" is a separator. The doubled ampersand in
    // the last row shows as a single one, since a lone one marks the access key.
    const std::vector<MenuRow> rows{
        {"mnuGoTo", "", "&GoTo", "", [this] { mnuGoTo_Opening(); }},
        {"mnuFind", "mnuGoTo", "Find / Select A &Transaction", "Ctrl+F",
         [this] { cmdSelect_Click(); }},
        {"mnuNext", "mnuGoTo", "&Next Transaction", "Ctrl+X", [this] { cmdNext_Click(); }},
        {"mnuPrevious", "mnuGoTo", "&Previous Transaction", "Ctrl+Z",
         [this] { cmdPrevious_Click(); }},
        {"", "mnuGoTo", "-"},
        {"mnuSRD", "mnuGoTo", "Student Record Display (SRD)", "F5", [this] { mnuSRD_Click(); }},
        {"mnuFRD", "mnuGoTo", "Family Record Display (FRD)", "F6", [this] { mnuFRD_Click(); }},
        {"mnuMainMenu", "mnuGoTo", "Main &Window", "Ctrl+W", [this] { mnuMainMenu_Click(); }},
        {"", "mnuGoTo", "-"},
        {"mnuNudge", "mnuGoTo", "Printer &Adjustment", "", [this] { mnuNudge_Click(); }},
        {"mnuOptions", "", "&Reports", "", [this] { mnuOptions_Opening(); }},
        {"mnuDisplayDistributions", "mnuOptions", "&Display Transaction Distributions", "Ctrl+D",
         [this] { mnuDisplayDistributions_Click(); }},
        {"mnuClassReport", "mnuOptions", "&Class Income Report", "",
         [this] { mnuClassReport_Opening(); }},
        {"mnuDisplayClassByMonth", "mnuClassReport", "&1 Display by Month", "",
         [this] { mnuDisplayClassByMonth_Click(); }},
        {"mnuDisplayClassByCategory", "mnuClassReport", "&2 Display by Tuition Category", "",
         [this] { mnuDisplayClassByCategory_Click(); }},
        {"mnuPrintClass", "mnuClassReport", "&3 Print by Month", "",
         [this] { mnuPrintClass_Click(); }},
        {"mnuPrintClassByCategory", "mnuClassReport", "&4 Print by Tuition Category", "",
         [this] { mnuPrintClassByCategory_Click(); }},
        {"mnuMasterReport", "mnuOptions", "&Master Apportionment Report", "",
         [this] { mnuMasterReport_Opening(); }},
        {"mnuDisplayMaster", "mnuMasterReport", "&1 Display Only", "",
         [this] { mnuDisplayMaster_Click(); }},
        {"mnuPrintMaster", "mnuMasterReport", "&2 Print && Make ASCII File", "",
         [this] { mnuPrintMaster_Click(); }},
    };
    // Kept in a member because action() and the handlers fetch entries from it as long as the
    // window lives.
    menus_ = BuildMenus(menuBar(), rows);
}

} // namespace bv
