/*
 * Builds the controls and menus of the query window and ties them to its handlers. The constructor
 * makes the controls first and the menus second, and both must exist before Form_Load touches
 * them. Captions and tips come from tables whose order fixes the index given to optQ_Click and
 * optICA_Click. Positions are in twips, and the result lists and the analysis frame start hidden
 * because they share the space of the query options.
 */
#include "reports/windows/frmQuery.h"

#include "core/windows/controlevents.h"
#include "core/windows/twips.h"

#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace bv {

namespace {

// One row of the question table. An empty tip makes makeOption set no tooltip.
struct OptionText {
    const char* caption;
    const char* tip;
};

// The position in this table is the question number, so a row may not move without changing the
// switch in cmdOk_Click, offersPrint and noFilter. In a caption a single & marks the access key
// and && shows as one ampersand.
const std::array<OptionText, 14> QueryOptions{{
    {"Students in &? Number of Classes", " List Of All Students Taking A Specified Number Of Classes "},
    {"Have G&uardian, Find Student", " You Know The Guardian Name But Not The Student's Name "},
    {"&Ages", " List Of Students With A Common Age "},
    {"Have &Reference, Find Payment Transaction", " List Of All Income Transactions With A Common Reference "},
    {"&Year Enrolled", " List Of All Students With A Common Year "},
    {"&Income Category Analysis", " Analysis Of Accounts In A Specified Income Category "},
    {"Have &Misc, Find Students && Families",
     " List Of All Students & Families With A Common Entry In The Misc Field "},
    {"Have Postal (&Zip) Code, Find Students", " List Of All Students With A Common Postal Code "},
    {"Have Memo, Find &Charges", " List Of All Charges With A Common Memo "},
    {"Have Memo, Find Payment &Transactions", " List Of All Income Transactions With A Common Memo "},
    {"Have A&ddress, Find Student", ""},
    {"Have &Phone Number, Find Student", ""},
    {"Have E-Mail Address, Find Student", " List Students With A Specified E-Mail Address "},
    {"Have Grade, Find Students", ""},
}};

// The order is fixed by cmdOk2_Click: 0 to 3 give account lists, 4 the statistics and 5 the class
// analysis.
const std::array<const char*, 6> AnalysisOptions{
    "List of Accounts Recorded as &Paid", "List of Accounts &Never Posted",
    "List of Accounts with A &Zero Balance", "List of Accounts with A Cre&dit Balance",
    "&Statistical Analysis ONLY - no list", "Payment Analysis for A &Class"};

QRadioButton* makeOption(QWidget* parent, const QString& name, const QString& caption,
                         const QString& tip) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    o->setAutoExclusive(false); // the window keeps the choice itself
    if (!tip.isEmpty())
        o->setToolTip(tip);
    return o;
}

} // namespace

frmQuery::frmQuery(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmQuery"));
    // Closing does not delete the window, so whoever holds it stays in charge of its lifetime.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildControls();
    buildMenus();
}

frmQuery::~frmQuery() = default;

void frmQuery::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // Must exist before the attach calls further down, which route clicks and double-clicks
    // through it.
    events_ = new ControlEvents(this, ctx_);

    frmFrame0 = new QGroupBox(QStringLiteral("            << Query Options >>           "), central);
    frmFrame0->setObjectName(QStringLiteral("frmFrame_0"));
    frmFrame0->setGeometry(rectInTwips(2550, 60, 4700, 4900));
    // The buttons are children of the central widget, not of the frame drawn round them, so their
    // positions are measured from the window. The last one ends at 480 + 13 * 315 + 300 = 4875
    // twips, while the frame ends at 60 + 4900 = 4960.
    optQ = MakeArray<QRadioButton, 14>([&](std::size_t i) {
        auto* o = makeOption(central, ArrayName("optQ", i), QueryOptions[i].caption,
                             QueryOptions[i].tip);
        // The first clear of the frame's caption, the last inside the frame.
        o->setGeometry(rectInTwips(2790, 480 + int(i) * 315, 4400, 300));
        // The index is captured by value because the handler runs long after this lambda has
        // returned.
        connect(o, &QRadioButton::clicked, this, [this, i] { optQ_Click(int(i)); });
        return o;
    });

    frmFrame1 = new QGroupBox(QString(), central);
    frmFrame1->setObjectName(QStringLiteral("frmFrame_1"));
    frmFrame1->setGeometry(rectInTwips(2550, 5000, 4700, 1500));
    // Unlike the question buttons, these two keep Qt's automatic exclusion within frmFrame1.
    // Marking one clears the other, which optQ_Click and optICA_Click rely on.
    optDP = MakeArray<QRadioButton, 2>([&](std::size_t i) {
        auto* o = new QRadioButton(i == 0 ? QStringLiteral("Display") : QStringLiteral("Print"),
                                   frmFrame1);
        o->setObjectName(ArrayName("optDP", i));
        o->setGeometry(rectInTwips(240 + int(i) * 1300, 240, 1200, 300));
        return o;
    });
    chkTemp = new QCheckBox(QStringLiteral("Eliminate Temporarily Deleted Students"), frmFrame1);
    chkTemp->setObjectName(QStringLiteral("chkTemp"));
    chkTemp->setGeometry(rectInTwips(240, 600, 4300, 300));
    cmdOptions = MakeButton(frmFrame1, "cmdOptions", "&Options", " Display The List Of Query Options ",
                            [this] { cmdOptions_Click(); });
    cmdOptions->setGeometry(rectInTwips(240, 1000, 1400, 400));
    cmdOk = MakeButton(frmFrame1, "cmdOk", "O&k", " Start The Query Search ", [this] { cmdOk_Click(); });
    cmdOk->setGeometry(rectInTwips(1800, 1000, 1400, 400));

    cmdEscape = MakeButton(central, "cmdEscape", "Esc", "Close Window", [this] { cmdEscape_Click(); });
    cmdEscape->setGeometry(rectInTwips(7800, 6000, 1200, 400));

    Label1 = MakeLabel(central, "Label1",
                       "  Use Ctrl+F (or click this label) to set    the font for Query print "
                       "operations.  ",
                       " <Ctrl> + [F] To Set Font ");
    Label1->setWordWrap(true);
    Label1->setGeometry(rectInTwips(120, 5100, 2300, 1200));
    // A click on the label does the same as the Ctrl+F menu entry.
    events_->attach(Label1, {.click = [this] { mnuFonts_Click(); }});

    QFont listFont(QStringLiteral("Courier New"));
    listFont.setPointSizeF(8.25);
    listFont.setBold(true);
    // Addresses of the members, so that one loop can create all four lists and store each pointer
    // in its own field.
    std::array<QListWidget**, 4> lists{&lst1, &lst2, &lst3, &lst4};
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // The underscore is taken out of the name, and counting starts at 1 to match lst1 to lst4.
        QListWidget* l = MakeList(central, ArrayName("lst", i + 1).remove(QLatin1Char('_')));
        l->setFont(listFont);
        l->hide();
        *lists[i] = l;
    }
    // Only the first three lists react to a double-click; lst4 is for reading.
    events_->attach(lst1, {.dblClick = [this] { lst1_DblClick(); }});
    events_->attach(lst2, {.dblClick = [this] { lst2_DblClick(); }});
    events_->attach(lst3, {.dblClick = [this] { lst3_DblClick(); }});

    frameICA = new QGroupBox(QStringLiteral("  << Income Category Analysis >>  "), central);
    frameICA->setObjectName(QStringLiteral("frameICA"));
    // Shares its top left corner with frmFrame0 but ends at 60 + 3700 = 3760 twips. Question 11
    // starts at 480 + 11 * 315 = 3945, which is why openAnalysisFrame hides the lower buttons as
    // well.
    frameICA->setGeometry(rectInTwips(2550, 60, 4700, 3700));
    // It stands over the query options, which must not show through.
    frameICA->setAutoFillBackground(true);
    lblCategory = MakeLabel(frameICA, "lblCategory");
    lblCategory->setGeometry(rectInTwips(240, 300, 4200, 300));
    optICA = MakeArray<QRadioButton, 6>([&](std::size_t i) {
        auto* o = makeOption(frameICA, ArrayName("optICA", i), AnalysisOptions[i], {});
        o->setGeometry(rectInTwips(240, 700 + int(i) * 360, 4300, 300));
        connect(o, &QRadioButton::clicked, this, [this, i] { optICA_Click(int(i)); });
        return o;
    });
    // Gives cmdOk2_Click a valid analysis even if the user clicks none. Setting the mark in code
    // emits no clicked signal, so optICA_Click does not run here.
    optICA[0]->setChecked(true);
    cmdOk2 = MakeButton(frameICA, "cmdOk2", "O&k", " Accept The Secection ", [this] { cmdOk2_Click(); });
    cmdOk2->setGeometry(rectInTwips(240, 3000, 1400, 400));
    cmdHelp = MakeButton(frameICA, "cmdHelp", "&Help", {}, [this] { cmdHelp_Click(); });
    cmdHelp->setIcon(HelpPictureIcon(this));
    cmdHelp->setGeometry(rectInTwips(1800, 3000, 1400, 400));
    frameICA->hide();

    // A shortcut of the window gets the key whichever child has the focus, so Esc also works from
    // inside a list.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdEscape_Click(); });
}

void frmQuery::buildMenus() {
    // Each row gives a name, the parent's name, a caption and, where needed, a shortcut and a
    // handler. Other methods look actions up by name, so the two help entries, which share one
    // handler, still need different names.
    const std::vector<MenuRow> rows{
        {"mnuGoTo", "", "&GoTo"},
        {"mnuFonts", "mnuGoTo", "Fo&nt Selection", "Ctrl+F", [this] { mnuFonts_Click(); }},
        {"mnuOptions", "mnuGoTo", "&Options", "Ctrl+O", [this] { cmdOptions_Click(); }},
        {"mnuHelp2", "mnuGoTo", "&Help", "F1", [this] { mnuHelp_Click(); }},
        {"", "mnuGoTo", "-"},
        {"mnuSRD", "mnuGoTo", "&Student Record Display (SRD)", "F5", [this] { mnuSRD_Click(); }},
        {"mnuFRD", "mnuGoTo", "&Family Record Display (FRD)", "F6", [this] { mnuFRD_Click(); }},
        {"mnuMainMenu", "mnuGoTo", "Main &Window", "Ctrl+W", [this] { mnuMainMenu_Click(); }},
        {"mnuHelp", "", "H&elp", "", [this] { mnuHelp_Click(); }},
    };
    menus_ = BuildMenus(menuBar(), rows);
    // There is no list to come back from until a query has been started, so cmdOk_Click makes this
    // entry visible.
    menus_.action(QStringLiteral("mnuOptions"))->setVisible(false);
}

} // namespace bv
