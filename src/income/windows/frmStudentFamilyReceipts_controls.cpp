/*
 * Builds the receipts window: year entries on top, then the category boxes with the hidden list in
 * the same place, then the buttons and menus. Controls are made before menus, and Form_Load fills
 * them afterwards. Buttons, keys and menu items only call the window's handlers, which hold the
 * logic. Paired menu items share a handler and differ in one flag, which says whether a second
 * year folder is used.
 */
#include "core/messages.h"
#include "core/windows/controlevents.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/twips.h"
#include "core/windows/entryboxes.h"
#include "income/windows/frmStudentFamilyReceipts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bv {

frmStudentFamilyReceipts::frmStudentFamilyReceipts(AppContext& ctx, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmStudentFamilyReceipts"));
    setWindowTitle(QStringLiteral("Student / Family Receipts"));
    // Needed before buildControls, which attaches and holds boxes through it.
    events_ = new ControlEvents(this, ctx_);
    buildControls();
    buildMenus();
}

void frmStudentFamilyReceipts::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);

    auto* entries = new QGridLayout;
    Label2 = MakeLabel(central, QStringLiteral("Label2"), QStringLiteral("For what Calendar Year?"));
    txtWhatYear = MakeTextBox(central, QStringLiteral("txtWhatYear"),
                              QStringLiteral(" Enter A Year (2007 for example) "));
    txtWhatYear->setMaxLength(4);
    Label1 = MakeLabel(central, QStringLiteral("Label1"),
                       QStringLiteral("Receipt Report from how many years?"));
    txtHowManyYears = MakeTextBox(central, QStringLiteral("txtHowManyYears"));
    // A year and a count: a paste is taken only when it is a number.
    for (QLineEdit* box : {txtWhatYear, txtHowManyYears})
        events_->hold(box, NumberBox(ctx_, windowTitle()));
    entries->addWidget(Label2, 0, 0, 1, 3);
    entries->addWidget(txtWhatYear, 0, 3);
    entries->addWidget(Label1, 1, 0, 1, 3);
    entries->addWidget(txtHowManyYears, 1, 3);
    // Slot 0 is a filler, so that the tips can be indexed 1 and 2 like the boxes.
    const char* tips[3] = {"", " Enter The First Year (2006-07 for example) ",
                           " Enter The Second Year (2007-08 for example) "};
    for (std::size_t i = 1; i <= 2; ++i) {
        lblYear[i] = MakeLabel(central, ArrayName(QStringLiteral("lblYear"), i),
                               QStringLiteral("Year %1:").arg(i));
        txtYear[i] = MakeTextBox(central, ArrayName(QStringLiteral("txtYear"), i),
                                 QString::fromLatin1(tips[i]));
        // Seven characters hold a school year such as 2006-07.
        txtYear[i]->setMaxLength(7);
        // Label and box sit side by side: Year 1 in columns 0 and 1, Year 2 in columns 2 and 3.
        entries->addWidget(lblYear[i], 2, int(i - 1) * 2);
        entries->addWidget(txtYear[i], 2, int(i - 1) * 2 + 1);
        // Both boxes share the handler, but it only ever resets Year 1; Year 2 is free to edit.
        events_->attach(txtYear[i], {.change = [this] { txtYear_Change(); }});
    }
    layout->addLayout(entries);

    // The on-screen receipts are shown over the category boxes.
    auto* middle = new QGridLayout;
    const QString frameTip = QStringLiteral(" After Making Selections Click Options ");
    Frame2 = new QGroupBox(
        QStringLiteral("            << for Categories >>             "), central);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setToolTip(frameTip);
    auto* boxes = new QGridLayout(Frame2);
    for (std::size_t n = 1; n <= 20; ++n) {
        chkCat[n] = new QCheckBox(Frame2);
        chkCat[n]->setObjectName(ArrayName(QStringLiteral("chkCat"), n));
        chkCat[n]->setToolTip(frameTip);
        // clicked answers to the user alone. The setChecked calls in readCategories do not raise
        // it, so loading the ticks leaves the tips as they are. n is copied, giving each box its
        // own index.
        connect(chkCat[n], &QCheckBox::clicked, this, [this, n] { chkCat_Click(int(n)); });
        // Two columns of ten, filled downwards: box 10 is at row 9, column 0, box 11 at row 0,
        // column 1, and box 20 at row 9, column 1.
        boxes->addWidget(chkCat[n], int((n - 1) % 10), int((n - 1) / 10));
    }
    lst1 = MakeList(central, QStringLiteral("lst1"));
    // A fixed-width font, so that spacing lines up from one receipt line to the next.
    lst1->setFont(QFont(QStringLiteral("Courier New"), 9));
    lst1->setMinimumSize(twipsToPixels(3900), twipsToPixels(4120));
    lst1->hide();
    middle->addWidget(Frame2, 0, 0);
    // The same cell as Frame2, which is why showList raises the list and Clear hides it.
    middle->addWidget(lst1, 0, 0);
    layout->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    cmdOk = MakeButton(central, QStringLiteral("cmdOk"), QStringLiteral("O&k"), {},
                       [this] { cmdOk_Click(); });
    cmdClear = MakeButton(central, QStringLiteral("cmdClear"), QStringLiteral("&Clear"), {},
                          [this] { cmdClear_Click(); });
    cmdEsc = MakeButton(central, QStringLiteral("cmdEsc"), QStringLiteral("Esc"), {},
                        [this] { cmdEsc_Click(); });
    // Works wherever the focus is in the window, and leaves by the same guarded method as the
    // button and the close box.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { cmdEsc_Click(); });
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdClear);
    buttons->addStretch();
    buttons->addWidget(cmdEsc);
    layout->addLayout(buttons);
}

void frmStudentFamilyReceipts::buildMenus() {
    // Each row gives its own name and that of its parent menu, which is empty for Options itself.
    // Names matter: mnuOptions() finds the menu by its name, so a renamed row must be changed
    // there too. The handlers for one account get false for the current folder alone and true for
    // two.
    const std::vector<MenuRow> rows{
        {"mnuOptions", "", "&Options", "", [this] { mnuOptions_Click(); }},
        {"mnuDisplayAllStudentsAndFamiliesCurrentYear", "mnuOptions",
         "&a) Display All Accounts-Current Year"},
        {"mnu2PrintAllStudents", "mnuOptions", "&b) Print All Accounts-Current Year", "",
         [this] { mnu2PrintAllStudents_Click(); }},
        {"mnuPrintAllStudentsMultipleYears", "mnuOptions", "&c) Print All Students-Multiple Years",
         "", [this] { mnuPrintAllStudentsMultipleYears_Click(); }},
        {"mnuPrintAllFamiliesMultipleYears", "mnuOptions", "&d) Print All Families-Multiple Years",
         "", [this] { mnuPrintAllFamiliesMultipleYears_Click(); }},
        {"", "mnuOptions", "-"},
        {"mnuDisplayOneStudentCurrentYear", "mnuOptions", "&e) Display One Student-Current Year",
         "", [this] { mnuDisplayOneStudent_Click(false); }},
        {"mnuDisplayOneStudentMultipleYears", "mnuOptions",
         "&f) Display One Student-Multiple Years", "", [this] { mnuDisplayOneStudent_Click(true); }},
        {"mnuPrintOneStudentCurrentYear", "mnuOptions", "&g) Print One Student-Current Year", "",
         [this] { mnuPrintOneStudent_Click(false); }},
        {"mnuPrintOneStudentMultipleYears", "mnuOptions", "&h) Print One Student Multiple Years",
         "", [this] { mnuPrintOneStudent_Click(true); }},
        {"", "mnuOptions", "-"},
        {"mnuDisplayOneFamilyCurrentYear", "mnuOptions", "&i) Display One Family-Current Year", "",
         [this] { mnuDisplayOneFamily_Click(false); }},
        {"mnuDisplayOneFamilyMultipleYears", "mnuOptions", "&j) Display One Family-Multiple Years",
         "", [this] { mnuDisplayOneFamily_Click(true); }},
        {"mnuPrintOneFamilyCurrentYear", "mnuOptions", "&k) Print One Family-Current Year", "",
         [this] { mnuPrintOneFamily_Click(false); }},
        {"mnuPrintOneFamilyMultipleYears", "mnuOptions", "&l) Print One Family-Multiple Years", "",
         [this] { mnuPrintOneFamily_Click(true); }},
        {"", "mnuOptions", "-"},
        HelpMenuRow("mnuHelp1", "mnuOptions", "Hel&p", help::CalendarYearReceipts, "F1"),
    };
    // Stays empty when there is no help window. That is decided here, once, so the help window
    // must be set in ctx before this window is built.
    ShowHelpFn help;
    if (ctx_.helpWindow)
        help = [this](int first, int last, const QString& title) {
            ShowHelpTopic(ctx_, first, last, title);
        };
    menus_ = BuildMenus(menuBar(), rows, help);
    // The top-level Help shows the whole topic; the Options menu's F1 item its first part.
    QAction* top = menuBar()->addAction(QStringLiteral("&Help"));
    top->setObjectName(QStringLiteral("mnuHelp"));
    // Greyed by the same test, so the top-level Help cannot be chosen when there is nothing to
    // show it.
    top->setEnabled(bool(help));
    connect(top, &QAction::triggered, this,
            [this] { ShowHelpTopic(ctx_, help::StudentFamilyCalendarYearReceipts); });
    // Added by hand, as this action is not among the rows; action("mnuHelp") can then find it. It
    // must follow the assignment to menus_ above, which would throw the entry away.
    menus_.actions.insert(QStringLiteral("mnuHelp"), top);
}

} // namespace bv
