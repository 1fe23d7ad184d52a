/*
 * Builds the EFT list window and the entry dialog it owns: creates their widgets, places them from
 * twips measurements and ties mouse, keyboard, menu and focus events to the handler methods. Both
 * constructors build the controls first, because everything after that works on the widgets. The
 * list window keeps a grid and a category list hidden at the start and adds a menu bar driven by a
 * table. The dialog serves new and changed entries alike; the edit flag, together with the
 * processor code, decides its wording, name order, colours and tab order, and its width is worked
 * out from its boxes.
 */
#include "core/messages.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/twips.h"
#include "receivables/windows/frmEFT.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <algorithm>
#include <tuple>
#include <utility>

namespace bv {

namespace {

// Takes the design measurements in twips and converts each one on its own; left and top count from
// the parent widget, not from the screen.
void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                   twipsToPixels(height));
}

} // namespace

frmEFT::frmEFT(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmEFT"));
    // Closing the window does not destroy the object, so pointers to it and the lambdas below that
    // capture it stay valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildControls();
    buildMenus();
}

void frmEFT::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // Has to exist before the attach calls below; being a child of the window, it goes when the
    // window goes.
    events_ = new ControlEvents(this, ctx_);

    lblEFTProcessor = MakeLabel(central, QStringLiteral("lblEFTProcessor"));
    lblEFTProcessor->setAlignment(Qt::AlignCenter);
    QFont banner = lblEFTProcessor->font();
    banner.setBold(true);
    lblEFTProcessor->setFont(banner);
    // The rows are stacked without overlap: the grid ends at 4300, the message label runs from
    // 4320 to 4770 and this banner starts at 4800.
    place(lblEFTProcessor, 120, 4800, 7600, 300);

    lblListAllAccounts = MakeLabel(central, QStringLiteral("lblListAllAccounts"));
    lblListAllAccounts->setAlignment(Qt::AlignCenter);
    place(lblListAllAccounts, 120, 4320, 8700, 450);

    ListViewEFTAccounts = new QTableWidget(central);
    ListViewEFTAccounts->setObjectName(QStringLiteral("ListViewEFTAccounts"));
    // The column count must be set before the labels, since QTableWidget only labels columns that
    // exist. Columns 0 and 3 are both headed "No.", so code has to tell them apart by index, not
    // by heading.
    ListViewEFTAccounts->setColumnCount(7);
    ListViewEFTAccounts->setHorizontalHeaderLabels(
        {QStringLiteral("No."), QStringLiteral("Stud/Fam Name"), QStringLiteral("Account Name"),
         QStringLiteral("No."), QStringLiteral("Bank Account No."), QStringLiteral("Type"),
         QStringLiteral("Bank Tracking No")});
    ListViewEFTAccounts->verticalHeader()->hide();
    ListViewEFTAccounts->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewEFTAccounts->setSelectionMode(QAbstractItemView::SingleSelection);
    // With no edit triggers a double-click cannot open a cell editor and is left to the handler
    // attached below.
    ListViewEFTAccounts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt then delivers right-button presses to the widget as plain mouse events instead of turning
    // them into a context menu request.
    ListViewEFTAccounts->setContextMenuPolicy(Qt::PreventContextMenu);
    place(ListViewEFTAccounts, 15, 0, 8925, 4300);
    ListViewEFTAccounts->hide();
    events_->attach(ListViewEFTAccounts,
                    {.dblClick = [this] { ListViewEFTAccounts_DblClick(); },
                     .rightClick = [this] { ListViewEFTAccounts_RightClick(); }});
    // Clicks on the heading belong to the header view, not to the table body, so they need a
    // connection of their own; the signal passes the column's index.
    connect(ListViewEFTAccounts->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListViewEFTAccounts_HeaderClick(column); });

    lstBalWindow = MakeList(central, QStringLiteral("lstBalWindow"),
                            QStringLiteral(" Click The Category(ies) - When Done RIGHT Click ANY "
                                           "Highlighted Category "));
    // Each click marks or unmarks one row and leaves the others alone, so several categories can
    // be collected before the right button ends the choice.
    lstBalWindow->setSelectionMode(QAbstractItemView::MultiSelection);
    lstBalWindow->setContextMenuPolicy(Qt::PreventContextMenu);
    // Lies inside the area of the grid (2000 to 6900 across, 300 to 3600 down), and being created
    // later it is stacked above it. Both start hidden.
    place(lstBalWindow, 2000, 300, 4900, 3300);
    lstBalWindow->hide();
    // Space marks or unmarks the category the arrows stand on, as a click does;
    // Enter posts the marked ones, as the right button does.
    events_->attach(lstBalWindow,
                    {.choose = [this] { lstBalWindow_RightClick(); },
                     .rightClick = [this] { lstBalWindow_RightClick(); }});

    cmdEsc = MakeButton(central, QStringLiteral("cmdEsc"), QStringLiteral("Esc"), QString(),
                        [this] { cmdEsc_Click(); });
    place(cmdEsc, 7900, 4780, 900, 350);
    // Works wherever the focus is in this window and runs the same handler as the button, so both
    // ways out behave alike.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdEsc_Click(); });
}

// Each row gives a name, the name of its parent (empty for a top-level menu), the caption, the
// shortcut and the handler. Parents stand before their children in the table. The names also serve
// as keys for action(), so renaming a row affects callers that look it up. A doubled ampersand in
// a caption shows as a single one; a single one marks the access key.
void frmEFT::buildMenus() {
    const std::vector<MenuRow> rows{
        {"mnuGoTo", "", "&GoTo", "", [this] { mnuGoTo_Opening(); }},
        {"mnuFRD", "mnuGoTo", "&Family Record Display (FRD)", "F6", [this] { mnuFRD_Click(); }},
        {"mnuSRD", "mnuGoTo", "&Student Record Display (SRD)", "F5", [this] { mnuSRD_Click(); }},
        {"mnuFind", "mnuGoTo", "F&ind Student / Student Number", "Ctrl+F",
         [this] { mnuFind_Click(); }},
        HelpMenuRow("mnuEFTHelp", "mnuGoTo", "EFT &Help", help::EFTOperations, "F1"),
        {"mnuExit", "mnuGoTo", "E&xit", "", [this] { mnuExit_Click(); }},
        {"mnuOptions", "", "&Options", "", [this] { mnuOptions_Opening(); }},
        {"mnuListAllEFTAccounts", "mnuOptions", "&1 List All EFT Accounts", "",
         [this] { mnuListAllEFTAccounts_Opening(); }},
        {"mnuDisplayAccountsList", "mnuListAllEFTAccounts", "&1 Display the List Only", "Ctrl+L",
         [this] { mnuDisplayAccountsList_Click(); }},
        {"mnuDisplayListAndClipBoard", "mnuListAllEFTAccounts", "&2 Display && Send to ClipBoard",
         "", [this] { mnuDisplayListAndClipBoard_Click(); }},
        {"mnuPrintAccountsList", "mnuListAllEFTAccounts", "&3 Display && Print", "",
         [this] { mnuPrintAccountsList_Click(); }},
        {"mnuNewRecord", "mnuOptions", "&2 New EFT Record", "Ctrl+N",
         [this] { mnuNewRecord_Click(); }},
        {"mnuPostEFTPayments", "mnuOptions", "&3 Post Global EFT Payments", "",
         [this] { mnuPostEFTPayments_Click(); }},
        {"mnuPrintDailyReport", "mnuOptions", "&4 Print A Daily EFT Transaction Report", "",
         [this] { mnuPrintDailyReport_Click(); }},
        HelpMenuRow("mnuHelpDailyReport", "mnuOptions", " ^ Help", help::DailyEFTTransactionsReport),
        {"mnuPrintEFTRegistrationForm", "mnuOptions", "&5 Print EFT Registration Form", "",
         [this] { mnuPrintEFTRegistrationForm_Click(); }},
        {"mnuPrivacyPolicy", "mnuOptions", "&6 Print Privacy Policy", "",
         [this] { mnuPrivacyPolicy_Click(); }},
        HelpMenuRow("mnuEFTFileMaintenance", "mnuOptions", "&7 EFT File Maintenance", help::DeletingEFTTransactionFiles),
        {"mnuGoBack2RestorePoint", "mnuOptions", "&8 Go Back to Most Recent Restore Point", "",
         [this] { mnuGoBack2RestorePoint_Click(); }},
    };
    // Whether help is available is decided once, while the menus are built: without a helpWindow
    // at that moment, BuildMenus receives an empty function.
    menus_ = BuildMenus(menuBar(), rows,
                        ctx_.helpWindow ? ShowHelpFn([this](int f, int l, const QString& t) {
                            ShowHelpTopic(ctx_, f, l, t);
                        })
                                        : ShowHelpFn{});
}

// --- the entry windows ------------------------------------------------------------------

namespace {

// A text separator, indented by the same three spaces as the help lines it stands between.
const QString Rule = QStringLiteral("   ") + QString(119, QLatin1Char('-'));

// Both versions have nine lines and follow the tab order of their window: an edit starts with the
// holder's name, a new entry with the student or family number. A change to the tab order should
// be matched here.
QStringList helpLines(bool edit, bool lastNameFirst) {
    const QString holder =
        QStringLiteral("   Enter the Account Holder's Name as: ") +
        (lastNameFirst ? QStringLiteral("[LastName FirstName].  Example: [Doyle Marian]")
                       : QStringLiteral("[FirstName LastName].  Example: [Marian Doyle]"));
    const QString examples = QStringLiteral("   Student 26 as [S26]          Family 108 as [F108]  "
                                            "        Student 1896 as [S1896]");
    const QString routing = QStringLiteral("   Enter the Bank Routing Number as nine numbers.");
    const QString finished =
        QStringLiteral("   When finished, double-check for accuracy, and then click Save.");
    if (edit)
        return {QString(), holder, Rule, routing, Rule,
                QStringLiteral("   Enter Student or Family Number as in the following examples:"),
                examples, Rule, finished};
    return {QString(),
            QStringLiteral("   Enter Student or Family Number as in the following examples: "
                           "(not starting with zero)"),
            examples, Rule, holder, Rule, routing, Rule, finished};
}

} // namespace

// The hints leave a title bar without a close button, so the way out is through the dialog's own
// buttons and keys. Form_Load comes last because it needs the finished controls.
frmEFTRecord::frmEFTRecord(AppContext& ctx, bool edit, int n, frmEFT* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ctx_(ctx), edit_(edit), n_(n), owner_(owner) {
    setObjectName(edit ? QStringLiteral("frmEditEFTRecord") : QStringLiteral("frmNewEFTRecord"));
    // The list window stays usable while this one is open.
    setModal(false);
    buildControls();
    Form_Load();
}

void frmEFTRecord::buildControls() {
    events_ = new ControlEvents(this, ctx_);
    // The comparison is exact and case-sensitive: any code but "ACH", even an empty one, counts as
    // the other processor. The last name comes first only when both conditions hold, so a new
    // entry asks for the first name first whatever the processor, and so does an edit under "ACH".
    const bool sps = ctx_.state.config.EftProcessorCode != QLatin1String("ACH");
    const bool lastNameFirst = edit_ && sps;

    auto* lblHolder = MakeLabel(this, QStringLiteral("Label1"),
                                QStringLiteral("Account Holder Name"));
    lblHolder->setToolTip(lastNameFirst ? QStringLiteral(" LastName then FirstName ")
                                        : QStringLiteral(" FirstName then LastName "));
    auto* lblRouting = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("Bank Routing No."));
    lblRouting->setToolTip(QStringLiteral(" Nine Numbers "));
    auto* lblAccount = MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("Bank Account #"));
    auto* lblNumber = MakeLabel(this, QStringLiteral("Label4"), QStringLiteral("Stud/Fam Number"));

    txtAccountHolderName = MakeTextBox(this, QStringLiteral("txtAccountHolderName"),
                                       lastNameFirst ? QStringLiteral(" Enter LastName then FirstName ")
                                                     : QStringLiteral(" Enter FirstName then LastName "));
    // The four limits (40, 9, 20 and 6) are repeated in the width loop further down; change both
    // together, or a full box may scroll.
    txtAccountHolderName->setMaxLength(40);
    txtBankRoutingNumber = MakeTextBox(this, QStringLiteral("txtBankRoutingNumber"));
    txtBankRoutingNumber->setMaxLength(9);
    txtBankAccountNumber = MakeTextBox(this, QStringLiteral("txtBankAccountNumber"));
    txtBankAccountNumber->setMaxLength(20);
    txtStFmNum = MakeTextBox(this, QStringLiteral("txtStFmNum"),
                             edit_ ? QStringLiteral(" Type the Stud/Fam Number then press <Enter> ")
                                   : QStringLiteral(" Type the Stud/Fam Number then <Enter> "));
    // Room for the letter and up to five figures; the example S1896 takes five characters.
    txtStFmNum->setMaxLength(6);
    lblStudFamName = MakeLabel(this, QStringLiteral("lblStudFamName"));
    // A new entry has no name to show yet when it opens.
    lblStudFamName->setVisible(edit_);
    lblHelp = MakeLabel(this, QStringLiteral("lblHelp"),
                        helpLines(edit_, lastNameFirst).join(QLatin1Char('\n')));
    lblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = lblHelp->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblHelp->setFont(small);
    OKButton = MakeButton(this, QStringLiteral("OKButton"), QStringLiteral("&Save"), QString(),
                          [this] { OKButton_Click(); });
    CancelButton = MakeButton(this, QStringLiteral("CancelButton"), QStringLiteral("Esc"),
                              QString(), [this] { CancelButton_Click(); });

    // Each box as wide as its field typed in capitals (the save asks the user
    // to check every entry, so none may scroll), each label as its caption:
    // the row of boxes sets the window's width, never narrower than its design.
    for (auto [box, chars] :
         {std::pair{txtAccountHolderName, 40}, std::pair{txtBankRoutingNumber, 9},
          std::pair{txtBankAccountNumber, 20}, std::pair{txtStFmNum, 6}})
        ShowWholeField(box, chars, FieldLetters::Capitals);
    // Each column takes the largest of its design width, its box's minimum and its label's hint,
    // then moves left on by that width plus the gap. The minimum widths are read here, so the loop
    // above has to run first. Where the design widths win, left goes 200, 4000, 5700 and ends at
    // 8100 twips, rounding aside.
    const int gap = twipsToPixels(200);
    int left = gap;
    for (auto [label, box, width] : {std::tuple{lblHolder, txtAccountHolderName, 3600},
                                     std::tuple{lblRouting, txtBankRoutingNumber, 1500},
                                     std::tuple{lblAccount, txtBankAccountNumber, 2200}}) {
        const int wide = std::max({twipsToPixels(width), box->minimumWidth(),
                                   label->sizeHint().width()});
        label->setGeometry(left, twipsToPixels(150), wide, twipsToPixels(280));
        box->setGeometry(left, twipsToPixels(430), wide, twipsToPixels(330));
        left += wide + gap;
    }
    // The number box has a second row to itself: the first row's boxes end at 760 twips and this
    // label starts at 900.
    const int numberWide = std::max({twipsToPixels(1200), txtStFmNum->minimumWidth(),
                                     lblNumber->sizeHint().width()});
    lblNumber->setGeometry(gap, twipsToPixels(900), numberWide, twipsToPixels(280));
    txtStFmNum->setGeometry(gap, twipsToPixels(1180), numberWide, twipsToPixels(330));
    // The name found: a name field's 30 characters, in capitals too.
    const int nameWide = std::max(twipsToPixels(3600), FieldTextWidth(lblStudFamName->fontMetrics(),
                                                                      30, FieldLetters::Capitals));
    lblStudFamName->setGeometry(gap + numberWide + gap, twipsToPixels(1200), nameWide,
                                twipsToPixels(300));
    // 8100 is just where the row ends at its design widths; wider boxes push the buttons to the
    // right instead of running under them.
    const int buttonsLeft = std::max(left, twipsToPixels(8100));
    OKButton->setGeometry(buttonsLeft, twipsToPixels(430), twipsToPixels(900), twipsToPixels(380));
    CancelButton->setGeometry(buttonsLeft, twipsToPixels(1150), twipsToPixels(900),
                              twipsToPixels(380));
    // At the design widths this gives 8100 + 900 + 200 = 9200, the minimum itself; beyond that the
    // window grows with the row.
    const int wide = std::max(twipsToPixels(9200), buttonsLeft + twipsToPixels(900) + gap);
    // Leaves 100 twips free on either side, and follows the window when it is wider.
    lblHelp->setGeometry(twipsToPixels(100), twipsToPixels(1650), wide - twipsToPixels(200),
                         twipsToPixels(2000));

    // The text colour of a box without the focus tells the two windows apart: dark green for an
    // edit, blue for a new entry.
    const QColor leftText = edit_ ? QColor(0, 64, 0) : QColor(Qt::blue);
    for (QLineEdit* box :
         {txtAccountHolderName, txtBankRoutingNumber, txtBankAccountNumber, txtStFmNum}) {
        // A fresh set for each box; the lambdas copy the box pointer, so they stay valid after the
        // loop.
        ControlHandlers own;
        own.gotFocus = [box] { ShowEntryFocus(box, true); };
        own.lostFocus = [box, leftText] { ShowEntryFocus(box, false, leftText); };
        // Replaces the handler set just above rather than adding to it, so it has to repaint the
        // box itself before the lookup.
        if (box == txtStFmNum)
            own.lostFocus = [this, box, leftText] {
                ShowEntryFocus(box, false, leftText);
                txtStFmNum_LostFocus();
            };
        if (box == txtBankRoutingNumber) {
            // Must be set before DigitsBox is called, because that takes the handlers gathered so
            // far and its result replaces them.
            own.keyPress = [this](int c) { return txtBankRoutingNumber_KeyPress(c); };
            // Figures only, typed or pasted.
            own = DigitsBox([this] { RoutingNumberPasteRefused(); }, own);
        } else {
            own.keyPress = EnterMovesOn();
        }
        events_->attach(box, own);
        // Paints every box as left; the one that starts with the focus is repainted at the end, so
        // that step must stay after this loop.
        SetBoxColours(box, Qt::white, leftText);
    }
    SetTabOrder({txtStFmNum, txtAccountHolderName, txtBankRoutingNumber, txtBankAccountNumber,
                 OKButton, CancelButton});
    // An edit chains the same six controls again, with the number after the bank boxes instead of
    // first.
    if (edit_)
        SetTabOrder({txtAccountHolderName, txtBankRoutingNumber, txtBankAccountNumber, txtStFmNum,
                     OKButton, CancelButton});

    resize(wide, twipsToPixels(4185));
    // Centring depends on the window's size, so it follows the resize.
    centreOnScreen(this, 520);
    // The first box has the focus from the start: painted as entered.
    QLineEdit* first = edit_ ? txtAccountHolderName : txtStFmNum;
    // The window is not on screen yet, so no focus event has painted the box; the direct call
    // below does it.
    first->setFocus(Qt::OtherFocusReason);
    ShowEntryFocus(first, true);
}

} // namespace bv
