/*
 * Builds the window for making a new year: its labels, the seven option boxes, the buttons and the
 * menus, each connected to its handler. The constructor creates the controls first, then the
 * menus, and runs Form_Load last, because that hides widgets which must exist by then. The widgets
 * belong to their Qt parents, so the member pointers only refer to them and are not deleted here.
 * The option number is the index used throughout: for the captions, the tips, chkOption and the
 * argument of chkOption_Click.
 */
#include "core/messages.h"
#include "core/windows/centring.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "office/windows/frmNewYear.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bv {

frmNewYear::frmNewYear(AppContext& ctx, std::function<void()> endProgram, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), endProgram_(std::move(endProgram)) {
    setObjectName(QStringLiteral("frmNewYear"));
    setWindowTitle(QStringLiteral("Create A New Year"));
    buildControls();
    buildMenus();
    Form_Load();
}

void frmNewYear::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    lblFrom = MakeLabel(central, QStringLiteral("lblFrom"));
    lblTo = MakeLabel(central, QStringLiteral("lblTo"));
    lblTo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Line1 = new QFrame(central);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);

    fraOptions = new QGroupBox(QStringLiteral("       <<  Transfer Options >>       "), central);
    fraOptions->setObjectName(QStringLiteral("fraOptions"));
    fraOptions->setAlignment(Qt::AlignHCenter);
    // Entry 0 is a filler so that the index equals the option number; the tips below follow the
    // same numbering, and the loop starts at 1.
    const char* const captions[8] = {"",
                                     "&1 Classes, Students && Families",
                                     "&2 Classes (without students)",
                                     "&3 Employees",
                                     "&4 Families (with no members)",
                                     "&5 Students (You Select)",
                                     "&6 Students && Families",
                                     "&7 Inc. && Exp. Category Labels"};
    const char* const tips[8] = {
        "",
        " Transfer Student, Class and Family Records ",
        " Transfer Your Classes With No Students ",
        " Transfer Your Employee Records ",
        " Transfer Your Famiy Records Only (no students) ",
        " You Can Select Which Specific Students To Transfer One At A Time ",
        " Transfer Your Student and Family Records ",
        " Transfer Income and Expense Category Names, AP Names, Cities List, Tuition Scales  "};
    auto* grid = new QGridLayout(fraOptions);
    for (int i = 1; i <= 7; ++i) {
        // A doubled ampersand in the caption shows one.
        auto* box = new QCheckBox(QString::fromLatin1(captions[i]), fraOptions);
        box->setObjectName(ArrayName(QStringLiteral("chkOption"), static_cast<std::size_t>(i)));
        box->setToolTip(QString::fromLatin1(tips[i]));
        // The clicked signal comes from the user's action and not from setChecked, so the boxes
        // that chkOption_Click unticks do not call it again.
        connect(box, &QCheckBox::clicked, this, [this, i] { chkOption_Click(i); });
        chkOption[static_cast<std::size_t>(i)] = box;
        // Four rows, filled column by column: option 4 lands in row 3, column 0, option 5 in row
        // 0, column 1, and option 7 in row 2, column 1. An eighth option would take the cell used
        // by the buttons.
        grid->addWidget(box, (i - 1) % 4, (i - 1) / 4);
    }
    cmdOk = MakeButton(fraOptions, QStringLiteral("cmdOk"), QStringLiteral("O&k"),
                       QStringLiteral(" Start The Transfer "), [this] { cmdOk_Click(); });
    cmdCancel = MakeButton(fraOptions, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                           QStringLiteral(" Cancel This Transfer "), [this] { cmdCancel_Click(); });
    // Both buttons share the one free cell, row 3, column 1; the opposite alignments keep them
    // apart.
    grid->addWidget(cmdOk, 3, 1, Qt::AlignLeft);
    grid->addWidget(cmdCancel, 3, 1, Qt::AlignRight);

    cmdEsc = MakeButton(central, QStringLiteral("cmdEsc"), QStringLiteral("Esc"),
                        QStringLiteral("Close Window"), [this] { cmdEsc_Click(); });
    // A QMainWindow does not close on Escape by itself as a dialog does, so the key is tied to the
    // same handler as the button.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &frmNewYear::cmdEsc_Click);

    // Made without a parent; addLayout below hands the inner layouts to the outer one, which then
    // owns them.
    auto* labels = new QHBoxLayout;
    labels->addWidget(lblFrom);
    labels->addStretch();
    labels->addWidget(lblTo);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdEsc);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(labels);
    layout->addWidget(Line1);
    layout->addWidget(fraOptions);
    // Hidden widgets take no room in a layout, so this stretch takes up the free height and keeps
    // the Esc button at the bottom whether or not the options are shown.
    layout->addStretch();
    layout->addLayout(bottom);
}

void frmNewYear::buildMenus() {
    // The second field names the parent menu, and an empty one puts the row on the menu bar
    // itself. A parent row stands before its children.
    const std::vector<MenuRow> rows{
        {"mnuOptions", "", "&Options"},
        {"mnuNewYear", "mnuOptions", "&Make the New Year", "", [this] { mnuNewYear_Click(); }},
        {"mnuTransfer", "mnuOptions", "Transfer Data from the &Old Year", "",
         [this] { mnuTransfer_Click(); }},
        {"mnuTransferBalances", "mnuOptions", "Transfer &Balances from the Old Year", "",
         [this] { mnuTransferBalances_Click(); }},
        HelpMenuRow("mnuHelpTransferBalances", "mnuOptions", " ^Help", help::TransferingPreviousYearBalances),
        HelpMenuRow("mnuHelp", "", "&Help", help::TransferingDataFromYearToYear, "F1"),
    };
    // The result is kept because action() looks up names in it. Whether there is a help window is
    // decided here, once: without one an empty function is passed, and setting helpWindow later
    // does not change these menus.
    menus_ = BuildMenus(menuBar(), rows,
                        ctx_.helpWindow ? ShowHelpFn([this](int f, int l, const QString& t) {
                            ShowHelpTopic(ctx_, f, l, t);
                        })
                                        : ShowHelpFn{});
}

} // namespace bv
