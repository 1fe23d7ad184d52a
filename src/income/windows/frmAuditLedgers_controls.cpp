/*
 * Creates the window's controls and menus and ties each to its handler, without loading any income
 * data. The constructor sets the title and the event helper first, because buildControls uses
 * both, and builds the menus last. The grid, the analysis list and the choice panels share one
 * cell of the layout and start hidden, so the handlers change the view by showing and hiding them.
 * The menu is a table of rows whose names later serve to look up its actions.
 */
#include "core/windows/controlevents.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/twips.h"
#include "core/windows/entryboxes.h"
#include "income/windows/frmAuditLedgers.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace bv {

frmAuditLedgers::frmAuditLedgers(AppContext& ctx, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmAuditLedgers"));
    setWindowTitle(QStringLiteral("Audits & Income Ledgers"));
    // Must exist before buildControls, which attaches Label5 and the two range boxes through it.
    // As a child of the window it is deleted with it.
    events_ = new ControlEvents(this, ctx_);
    buildControls();
    buildMenus();
}

namespace {

// The parent matters beyond ownership: Qt makes radio buttons with the same parent exclude one
// another, so the frame passed here decides which options form one choice.
QRadioButton* MakeOption(QWidget* parent, const QString& name, const QString& caption) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

QGroupBox* MakeFrame(QWidget* parent, const QString& name, const QString& caption) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    return f;
}

} // namespace

void frmAuditLedgers::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    // Twelve titles and twelve widths, matched by position; a column added to one list needs its
    // partner in the other. The first column has no title and no width and is hidden below, which
    // leaves the eleven visible ones numbered 1 to 11.
    ListView1 = MakeReportView(central, QStringLiteral("ListView1"),
                               {QString(), QStringLiteral("No."), QStringLiteral("Date"),
                                QStringLiteral("Stud/Fam"), QStringLiteral("Name"),
                                QStringLiteral("Category"), QStringLiteral("Amount"),
                                QStringLiteral("Tax"), QStringLiteral("Method"),
                                QStringLiteral("Total Paid"), QStringLiteral("Reference"),
                                QStringLiteral("Memo")},
                               {0, 700, 1200, 1000, 1800, 1500, 1100, 900, 900, 1100, 1800, 1400});
    ListView1->setColumnHidden(0, true);
    // The number and the money columns: No., Amount, Tax and Total Paid. These are positions in
    // the title list above, counted from 0 with the hidden column included, so they must follow
    // any change in its order.
    for (int c : {1, 6, 7, 9})
        ListView1->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    ListView1->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    // The header emits sectionClicked only while its sections are clickable. The handler gets the
    // logical column, hidden one included: a click on Date calls ListView1_ColumnClick(2).
    ListView1->header()->setSectionsClickable(true);
    ListView1->setStyleSheet(QStringLiteral("QTreeWidget { background-color: #ffffe0; }"));
    // At least its own width, wider to show its columns whole (FitGridToColumns).
    ListView1->setFixedHeight(twipsToPixels(4620));
    ListView1->setMinimumWidth(twipsToPixels(9470));
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListView1_ColumnClick(column); });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] { ListView1_Click(); });
    ListView1->hide();

    lstCat = MakeList(central, QStringLiteral("lstCat"));
    lstCat->setFont(fixed);
    lstCat->setFixedSize(twipsToPixels(1815), twipsToPixels(5880));
    lstCat->hide();
    // The handler works with row numbers, so the clicked item is turned into its row here.
    // Selecting a row from code does not emit itemClicked and so does not run the handler.
    connect(lstCat, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstCat_Click(lstCat->row(item)); });
    lstAnalysis = MakeList(central, QStringLiteral("lstAnalysis"));
    lstAnalysis->setFont(fixed);
    // As high as the room above the totals and Esc, no higher: the window keeps its size.
    lstAnalysis->setFixedWidth(twipsToPixels(6900));
    // Ignored keeps the list's size hint out of the layout's reckoning; the height comes only from
    // the space left over.
    lstAnalysis->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    lstAnalysis->hide();

    Label1 = MakeLabel(central, QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    Label1->setFont(bold);
    Label5 = MakeLabel(central, QStringLiteral("Label5"));
    // A QLabel has no clicked signal, so the click comes through the event helper instead of a
    // connect.
    events_->attach(Label5, {.click = [this] { Label5_Click(); }});
    lblTotal = MakeLabel(central, QStringLiteral("lblTotal"));
    // The total takes the same enlarged bold font as Label1, so a change to that font alters both.
    lblTotal->setFont(bold);

    Frame1 = MakeFrame(central, QStringLiteral("Frame1"),
                       QStringLiteral("         << Display Range >>          "));
    auto* rangeLayout = new QGridLayout(Frame1);
    // The six options start without captions. Each connection captures its own index by value,
    // since i is gone by the time of the click. The clicked signal comes from the user's action
    // and not from setChecked, so code can mark a range without running optRange_Click.
    optRange = MakeArray<QRadioButton, 6>([&](std::size_t i) {
        auto* o = MakeOption(Frame1, ArrayName(QStringLiteral("optRange"), i), QString());
        connect(o, &QRadioButton::clicked, this, [this, i] { optRange_Click(int(i)); });
        // Fills the grid downwards, three to a column: index 2 goes to row 2, column 0, and index
        // 4 to row 1, column 1.
        rangeLayout->addWidget(o, int(i % 3), int(i / 3));
        return o;
    });
    Frame1->hide();

    Frame3 = MakeFrame(central, QStringLiteral("Frame3"), QStringLiteral("Audit Type"));
    auto* typeLayout = new QVBoxLayout(Frame3);
    optDaily = MakeOption(Frame3, QStringLiteral("optDaily"), QStringLiteral("&Daily"));
    optMonthly = MakeOption(Frame3, QStringLiteral("optMonthly"), QStringLiteral("&Monthly"));
    optSpecial = MakeOption(Frame3, QStringLiteral("optSpecial"), QStringLiteral("&Special"));
    // Of the three audit types only this one acts at once; the other two get no handler here and
    // merely hold their checked state.
    connect(optSpecial, &QRadioButton::clicked, this, [this] { optSpecial_Click(); });
    for (QRadioButton* o : {optDaily, optMonthly, optSpecial})
        typeLayout->addWidget(o);
    // One type is checked from the start, as is one output below, so neither group is ever without
    // a choice when Ok is first pressed.
    optDaily->setChecked(true);
    // A frame of its own keeps Display and Print exclusive between themselves and independent of
    // the audit type in Frame3.
    Frame2 = MakeFrame(central, QStringLiteral("Frame2"), QString());
    auto* outLayout = new QVBoxLayout(Frame2);
    optDisplay = MakeOption(Frame2, QStringLiteral("optDisplay"), QStringLiteral("Display"));
    optPrint = MakeOption(Frame2, QStringLiteral("optPrint"), QStringLiteral("Print"));
    outLayout->addWidget(optDisplay);
    outLayout->addWidget(optPrint);
    optDisplay->setChecked(true);
    Frame4 = MakeFrame(central, QStringLiteral("Frame4"), QString());
    auto* okLayout = new QVBoxLayout(Frame4);
    cmdOk = MakeButton(Frame4, QStringLiteral("cmdOk"), QStringLiteral("O&k"), QString(),
                       [this] { cmdOk_Click(); });
    okLayout->addWidget(cmdOk);
    // Hiding a frame hides the options and the button inside it too, so the children need no calls
    // of their own.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frame3, Frame4})
        w->hide();

    frmFromTo = MakeFrame(central, QStringLiteral("frmFromTo"), QStringLiteral("Print Transactions"));
    auto* printLayout = new QGridLayout(frmFromTo);
    txtFrom = MakeTextBox(frmFromTo, QStringLiteral("txtFrom"), QStringLiteral(" From What Transaction?"));
    txtTo = MakeTextBox(frmFromTo, QStringLiteral("txtTo"), QStringLiteral(" To What Transaction?"));
    lblMax = MakeLabel(frmFromTo, QStringLiteral("lblMax"));
    cmdPrint = MakeButton(frmFromTo, QStringLiteral("cmdPrint"), QStringLiteral("&Print"),
                          QStringLiteral(" Click To Print"), [this] { cmdPrint_Click(); });
    cmdCancel = MakeButton(frmFromTo, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                           QStringLiteral(" Cancel This Operation"), [this] { cmdCancel_Click(); });
    printLayout->addWidget(MakeLabel(frmFromTo, QStringLiteral("lblFrom"), QStringLiteral("From")), 0, 0);
    printLayout->addWidget(txtFrom, 0, 1);
    printLayout->addWidget(MakeLabel(frmFromTo, QStringLiteral("lblTo"), QStringLiteral("To")), 1, 0);
    printLayout->addWidget(txtTo, 1, 1);
    printLayout->addWidget(lblMax, 2, 0, 1, 2);
    printLayout->addWidget(cmdPrint, 3, 0);
    printLayout->addWidget(cmdCancel, 3, 1);
    frmFromTo->hide();
    for (QLineEdit* box : {txtFrom, txtTo}) {
        // Starts each box in the look it also gets on losing the focus; gaining the focus switches
        // it to the typing look.
        styleRangeBox(box, false);
        // Transaction numbers: a paste is taken only when it is a number.
        events_->attach(
            box, NumberBox(ctx_, windowTitle(),
                           {.gotFocus = [this, box] { styleRangeBox(box, true); },
                            .lostFocus = [this, box] { styleRangeBox(box, false); },
                            .keyPress = [this, box](int c) {
                                // 13 is the Enter key. From txtFrom it leads to txtTo and from
                                // txtTo to the Print button, which only receives the focus:
                                // printing still takes a separate press. The cast gives both
                                // branches of the choice a common type, as a line edit and a
                                // button have only base classes in common.
                                if (c != 13)
                                    return false;
                                // Enter moves on; the key itself is dropped.
                                (box == txtFrom ? txtTo : static_cast<QWidget*>(cmdPrint))
                                    ->setFocus(Qt::TabFocusReason);
                                return true;
                            }}));
    }

    btnEsc = MakeButton(central, QStringLiteral("btnEsc"), QStringLiteral("Esc"), QString(),
                        [this] { btnEsc_Click(); });
    // The button reacts only when pressed itself; the shortcut brings the Escape key to the same
    // handler whichever control of this window has the focus.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { btnEsc_Click(); });

    auto* top = new QGridLayout;
    // The grid, the analysis list and the row of choices all go into cell 0,0 and overlap there.
    // The layout does not choose between them, so code that shows one must hide or raise the
    // others as needed.
    top->addWidget(ListView1, 0, 0, Qt::AlignTop); // as wide as the window
    top->addWidget(lstAnalysis, 0, 0);
    auto* choices = new QHBoxLayout;
    choices->addWidget(lstCat, 0, Qt::AlignTop);
    choices->addWidget(Frame3, 0, Qt::AlignTop);
    choices->addWidget(Frame2, 0, Qt::AlignTop);
    choices->addWidget(Frame4, 0, Qt::AlignTop);
    choices->addWidget(frmFromTo, 0, Qt::AlignTop);
    // The stretch takes the spare width, which keeps the visible panels together at the left;
    // hidden ones take no room.
    choices->addStretch(1);
    top->addLayout(choices, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    auto* bottom = new QHBoxLayout;
    auto* labels = new QVBoxLayout;
    labels->addWidget(Label1);
    labels->addWidget(lblTotal);
    // Only the labels stretch, so the range frame, Label5 and Esc stay at the right edge whatever
    // the length of the total.
    bottom->addLayout(labels, 1);
    bottom->addWidget(Frame1);
    bottom->addWidget(Label5);
    bottom->addWidget(btnEsc, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(central);
    // The upper cell gets all the extra height when the window grows; the bottom row keeps its
    // own.
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
}

// Each row gives name, parent's name, caption, shortcut and handler. An empty parent puts the
// entry on the menu bar, and a row with "-" and no name is a separator. Parents stand before their
// children, and the order of the rows is the order within a menu. The two income reports share one
// handler and differ only in the window name they pass.
void frmAuditLedgers::buildMenus() {
    const std::vector<MenuRow> rows{
        {"mnuOptions", "", "&Options", "", [this] { mnuOptions_Click(); }},
        {"mnuAudits", "mnuOptions", "&Audits", "", [this] { mnuAudits_Click(); }},
        {"mnuDisplayMaster", "mnuOptions", "&Master Income Ledger"},
        {"mnuDisplayOnly", "mnuDisplayMaster", "&1 Display the Ledger", "",
         [this] { mnuDisplayOnly_Click(); }},
        {"DisplayTheledgerHELP", "mnuDisplayMaster", " ^Help", "",
         [this] { DisplayTheledgerHELP_Click(); }},
        {"mnuPrintMaster", "mnuDisplayMaster", "&2 Print the Ledger", "",
         [this] { mnuPrintMaster_Click(); }},
        {"mnuDisplayAndClipBoard", "mnuDisplayMaster", "&3 Send To Windows ClipBoard", "",
         [this] { mnuDisplayAndClipBoard_Click(); }},
        HelpMenuRow("mnuHelp", "mnuDisplayMaster", " ^ Help", help::ExportAnIncomeGridToTheClipboard),
        {"mnuDisplayAndAscii", "mnuDisplayMaster", "&4 Make an ASCII File", "",
         [this] { mnuDisplayAndAscii_Click(); }},
        HelpMenuRow("mnuHelp2", "mnuDisplayMaster", " ^ Help", help::ExportAnIncomeGridToATextFile),
        {"mnuCategory", "mnuOptions", "&Category Ledgers", "", [this] { mnuCategory_Click(); }},
        {"mnuDisplayCategory", "mnuCategory", "&Display", "",
         [this] { mnuDisplayCategory_Click(); }},
        {"mnuPrintCategory", "mnuCategory", "&Print", "", [this] { mnuPrintCategory_Click(); }},
        {"", "mnuOptions", "-"},
        {"mnuStudent_Family_Ledgers", "mnuOptions", "Student/Family YTD &Ledgers", "",
         [this] { mnuStudent_Family_Ledgers_Click(); }},
        {"mnuTaxYearReport", "mnuOptions", "&1 Calendar (Tax) Year Income Report", "",
         [this] { openIncomeReport(QStringLiteral("frmIncTaxYear")); }},
        {"mnuCombinedYears", "mnuOptions", "&2 Combined Years Income Report", "",
         [this] { openIncomeReport(QStringLiteral("frmCombineYears")); }},
        {"mnuAnalysis", "mnuOptions", "&3 Income Analysis", "", [this] { mnuAnalysis_Click(); }},
        {"mnuPandL", "mnuOptions", "&4 Profit / Loss Report", "", [this] { mnuPandL_Click(); }},
        {"mnuSpreadsheet", "mnuOptions", "&5 Spreadsheet", "", [this] { mnuSpreadsheet_Click(); }},
        {"mnuTuitionPotential", "mnuOptions", "&6 Tuition Potential Analysis", "",
         [this] { mnuTuitionPotential_Click(); }},
        {"", "mnuOptions", "-"},
        {"mnuHelpLevel2Access", "mnuOptions", "Help - Level 1 Access", "",
         [this] { mnuHelpLevel2Access_Click(); }},
        {"mnuGoTo", "", "&GoTo", "", [this] { mnuGoTo_Click(); }},
        {"mnuSRD", "mnuGoTo", "Student Record Display (SRD)", "F5", [this] { mnuSRD_Click(); }},
        {"mnuFRD", "mnuGoTo", "Family Record Display (FRD)", "F6", [this] { mnuFRD_Click(); }},
        {"mnuMainMenu", "mnuGoTo", "Main &Window", "Ctrl+W", [this] { mnuMainMenu_Click(); }},
        {"mnuFontSelection", "", "&Font Selection", "", [this] { mnuFontSelection_Click(); }},
        {"mnuNudge", "", "Printer &Adjustment", "", [this] { mnuNudge_Click(); }},
        {"mnuPrintThisDisplay", "", "P&rint This Display", "",
         [this] { mnuPrintThisDisplay_Click(); }},
    };
    // The result is kept because action() and menu() look entries up in it by row name. The
    // callback gives the help rows, which carry no handler of their own here, their way to
    // showHelp.
    menus_ = BuildMenus(menuBar(), rows,
                        [this](int first, int last, const QString& title) {
                            showHelp(first, last, title);
                        });
    // This entry starts out hidden. The name must match its row in the table above, so rename both
    // together.
    menus_.action(QStringLiteral("mnuPrintThisDisplay"))->setVisible(false);
}

} // namespace bv
