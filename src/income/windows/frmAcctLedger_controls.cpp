/*
 * Builds the ledger window's controls, layout and menu bar and ties user input to the window's
 * handler methods; no ledger record is read here. The constructor makes the event helper, then the
 * controls, then the menus, and the handlers later work through the member pointers and menu set
 * these steps fill. Several routes can lead to one handler, as the Esc key and the Esc button do.
 * The grid shares its place with a message label, while the category balance panel floats outside
 * the layout; label and panel both start hidden.
 */
#include "core/windows/controlevents.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/twips.h"
#include "income/windows/frmAcctLedger.h"
#include "platform/qt/desktopkeys.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace bv {

// events_ has to exist before buildControls runs, because that method attaches the grid and two
// labels through it. The grid gets its columns here but no rows; those come with Form_Activate.
frmAcctLedger::frmAcctLedger(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmAcctLedger"));
    setWindowTitle(QStringLiteral("Account Ledger"));
    events_ = new ControlEvents(this, ctx_);
    buildControls();
    buildMenus();
}

void frmAcctLedger::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    // Headings and widths pair up by position. Column 0 has no heading, which makes Date column 1,
    // the value sortColumn_ starts with.
    ListView1 = MakeReportView(central, QStringLiteral("ListView1"),
                               {QString(), QStringLiteral("Date"), QStringLiteral("Category"),
                                QStringLiteral("Charge"), QStringLiteral("Paid"),
                                QStringLiteral("Total Paid"), QStringLiteral("Method"),
                                QStringLiteral("Reference"), QStringLiteral("Memo")},
                               {529, 1764, 2469, 1411, 1411, 1746, 1587, 2646, 2646});
    // Counting the blank column 0, these are Charge, Paid and Total Paid. Only the headings are
    // aligned here, not the cells.
    for (int c : {3, 4, 5})
        ListView1->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    ListView1->header()->setSectionsClickable(true);
    // This only draws the arrow. Sorting is not switched on for the widget here, so a click on a
    // heading reorders rows only through ListView1_ColumnClick.
    ListView1->header()->setSortIndicatorShown(true);
    // At least its own width, wider to show its columns whole (FitGridToColumns).
    ListView1->setMinimumWidth(twipsToPixels(9510));
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListView1_ColumnClick(column); });
    // The signal's item and column are dropped, so the handler has to find the chosen row itself.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { ListView1_DblClick(); });
    events_->attach(ListView1, {.choose = [this] { ListView1_DblClick(); }});
    // customContextMenuRequested is emitted only under this policy. A right click on the grid
    // opens the calculator instead of a menu.
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this] { mnuCalc_click(); });

    lblInsteadOfListView = new QLabel(central); // its text is set as the ledger is read
    lblInsteadOfListView->setObjectName(QStringLiteral("lblInsteadOfListView"));
    lblInsteadOfListView->setFixedSize(twipsToPixels(9360), twipsToPixels(3735));
    lblInsteadOfListView->setAlignment(Qt::AlignCenter);
    lblInsteadOfListView->setWordWrap(true);
    lblInsteadOfListView->hide();

    Label1 = MakeLabel(central, QStringLiteral("Label1"), QString(),
                       QStringLiteral(" These Are The Balances In Each Category - Note: An Amount "
                                      "In Parentheses Is A Credit "));
    Label1->setFont(fixed);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->hide();
    events_->attach(Label1, {.click = [this] { Label1_Click(); }});

    lstPrint = new QListWidget(central);
    lstPrint->setObjectName(QStringLiteral("lstPrint"));
    // Lines settle in text order whatever order they are added in, and text compares character by
    // character: "10" comes before "9".
    lstPrint->setSortingEnabled(true);
    lstPrint->hide();

    Label3 = MakeLabel(central, QStringLiteral("Label3"),
                       QStringLiteral("  Total Charges  - Total Payments  =   Balance"));
    lblTotalCharges = MakeLabel(central, QStringLiteral("lblTotalCharges"));
    lblTotalPayments = MakeLabel(central, QStringLiteral("lblTotalPayments"));
    lblBalance = MakeLabel(central, QStringLiteral("lblBalance"), QString(),
                           QStringLiteral(" Check Category Balances "));
    for (QLabel* l : {lblTotalCharges, lblTotalPayments, lblBalance})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCurrentTuition = MakeLabel(central, QStringLiteral("lblCurrentTuition"));
    // A long name breaks the line rather than widening the window past the screen.
    lblCurrentTuition->setWordWrap(true);
    lblIncDate = MakeLabel(central, QStringLiteral("lblIncDate"), QString(),
                           QStringLiteral(" Double-Click To Change The Income Posting Date "));
    events_->attach(lblIncDate, {.dblClick = [this] { lblIncDate_DblClick(); }});
    lblInfo = MakeLabel(central, QStringLiteral("lblInfo"));
    btnEsc = MakeButton(central, QStringLiteral("btnEsc"), QStringLiteral("Esc"), QString(),
                        [this] { btnEsc_Click(); });
    // A main window does not react to Escape by itself as a dialog does. The shortcut works from
    // any control in the window that has the focus.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { btnEsc_Click(); });

    // The balance panel is placed by hand beside the narrowed grid (placePanel), outside the
    // layout: showing it never resizes the window or moves a button. The hint it covers keeps
    // its room while hidden, so nothing below the grid moves either.
    QSizePolicy keepRoom = lblInfo->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    lblInfo->setSizePolicy(keepRoom);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    auto* gridArea = new QGridLayout;
    gridArea->addWidget(ListView1, 0, 0);
    // Both widgets sit in cell 0,0, so the message appears where the grid stood when one is hidden
    // and the other shown.
    gridArea->addWidget(lblInsteadOfListView, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    // The grid takes the width the window has; narrowed beside the balance panel,
    // it leaves the rest to the panel.
    top->addLayout(gridArea, 1);
    top->addStretch(0);

    auto* totals = new QGridLayout;
    totals->addWidget(Label3, 0, 0, 1, 3);
    totals->addWidget(lblTotalCharges, 1, 0);
    totals->addWidget(lblTotalPayments, 1, 1);
    totals->addWidget(lblBalance, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(totals);
    auto* middle = new QVBoxLayout;
    middle->addWidget(lblCurrentTuition);
    middle->addWidget(lblIncDate);
    // The stretch of 1 gives spare width to the name and date lines rather than to the totals, the
    // hint or the button.
    bottom->addLayout(middle, 1);
    bottom->addWidget(lblInfo);
    bottom->addWidget(btnEsc, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(central);
    // Spare height goes to the grid's row, since the bottom row has no stretch factor.
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
}

void frmAcctLedger::buildMenus() {
    // A row holds its own name, its parent's name, the caption and, last, the handler; an empty
    // parent puts the entry on the menu bar itself. The letters after & should stay distinct
    // within a menu: Pay has P, so Print/E-Mail takes R.
    const std::vector<MenuRow> rows{
        {"mnuCharge", "", "&Charge", "", [this] { mnuCharge_Click(); }},
        {"mnuPayment", "", "&Pay", "", [this] { mnuPayment_Click(); }},
        {"mnuAdjustment", "", "&Adjust          ", "", [this] { mnuAdjustment_Click(); }},
        {"mnuBalances", "", "&Balances", "", [this] { mnuBalances_Click(); }},
        {"mnuDeleteAllCharges", "", "&Delete All Charges", "",
         [this] { mnuDeleteAllCharges_Click(); }},
        {"mnuChangeStatus", "", "Change &Status", "", [this] { mnuChangeStatus_Click(); }},
        {"mnuPrintEMailAll", "", "P&rint/E-Mail"},
        {"mnuEMailEntireLedger", "mnuPrintEMailAll", "&1 E-Mail Entire Ledger", "",
         [this] { mnuEMailEntireLedger_Click(); }},
        {"mnuPrintEntireLedger", "mnuPrintEMailAll", "&2 Print Entire Ledger", "",
         [this] { mnuPrintEntireLedger_Click(); }},
        HelpMenuRow("mnuHelpPrintEMailAll", "mnuPrintEMailAll", "Help", help::PrintEMailThisCompleteAccountLedger),
        {"", "mnuPrintEMailAll", "-"},
        {"mnuEMailSelected", "mnuPrintEMailAll", "&3 E-Mail Selected Items", "",
         [this] { mnuEMailSelected_Click(); }},
        {"mnuPrintSelected", "mnuPrintEMailAll", "&4 Print Selected Items", "",
         [this] { mnuPrintSelected_Click(); }},
        HelpMenuRow("mnuHelpPrintEMailSelected", "mnuPrintEMailAll", "Help", help::PrintEMailPartOfThisAccountLedger),
        HelpMenuRow("mnuHelp", "", "&Help", help::TheStudentFamilyAccountLedger),
    };
    menus_ = BuildMenus(menuBar(), rows,
                        [this](int first, int last, const QString& title) {
                            showHelp(first, last, title);
                        });
    // This has to follow BuildMenus, since the menu is looked up by name in menus_. Hooking the
    // opening gets the folder made before a mail command can be picked.
    platform::MenuOpening::connect(menus_.menu(QStringLiteral("mnuPrintEMailAll")), this,
                                   [this] { mnuPrintEMailAll_Click(); });
}

} // namespace bv
