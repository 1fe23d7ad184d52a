/*
 * Builds the category list, the Esc button and the Options menu, and ties them to the handlers
 * that ask for and post the adjustment. Mouse and keyboard choices in the list both end in
 * lst1_DblClick, and the button and the Esc key both end in cmdEsc_Click, so each action has one
 * path.
 */
#include "core/messages.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/twips.h"
#include "core/windows/controlevents.h"
#include "income/windows/frmAdjustAll.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bv {

frmAdjustAll::frmAdjustAll(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmAdjustAll"));
    buildControls();
    buildMenus();
}

void frmAdjustAll::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    lst1 = MakeList(central, QStringLiteral("lst1"), QStringLiteral(" Double-Click The Category "));
    // The font must be set before the height below, which is measured from it.
    lst1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The factor leaves one line to spare beyond the twenty: a line spacing of 16 pixels gives
    // 336, of which the lines take 320.
    lst1->setMinimumHeight(QFontMetrics(lst1->font()).lineSpacing() * 21); // all twenty at once
    connect(lst1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lst1_DblClick(lst1->row(item)); });
    (new ControlEvents(this, ctx_))->attach(lst1, {.choose = [this] {
                                                lst1_DblClick(ControlEvents::ChosenLine(lst1));
                                            }});
    // Hidden until an amount and a reason are given; its room stays, so Esc keeps its place.
    QSizePolicy keepRoom = lst1->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    lst1->setSizePolicy(keepRoom);
    lst1->hide();
    layout->addWidget(lst1, 1);
    auto* buttons = new QHBoxLayout;
    cmdEsc = MakeButton(central, QStringLiteral("cmdEsc"), QStringLiteral("Esc"),
                        QStringLiteral("Close Window"), [this] { cmdEsc_Click(); });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { cmdEsc_Click(); });
    buttons->addStretch();
    buttons->addWidget(cmdEsc);
    layout->addLayout(buttons);
}

void frmAdjustAll::buildMenus() {
    // A row's second text names the menu it belongs to; an empty one puts it on the menu bar. The
    // handlers differ just in the AdjustOperation they pass to ask().
    const std::vector<MenuRow> rows{
        {"mnuOptions", "", "&Options"},
        {"mnuNonFamily", "mnuOptions", "&1 NonFamily Student Accounts", "",
         [this] { mnuNonFamily_Click(); }},
        {"mnuFamily", "mnuOptions", "&2 Family Accounts", "", [this] { mnuFamily_Click(); }},
        {"mnuNonFamilyClass", "mnuOptions", "&3 NonFamily Accounts in A Class", "",
         [this] { mnuNonFamilyClass_Click(); }},
        {"mnuFamilyClass", "mnuOptions", "&4 Family Accounts in A Class", "",
         [this] { mnuFamilyClass_Click(); }},
        HelpMenuRow("mnuHelp", "mnuOptions", "&Help", help::MakingAGlobalAdjustment, "F1"),
    };
    // Whether help can be shown is settled here, once: without a help window at this moment
    // BuildMenus gets an empty function, and setting ctx_.helpWindow later doesn't change that.
    menus_ = BuildMenus(menuBar(), rows,
                        ctx_.helpWindow ? ShowHelpFn([this](int f, int l, const QString& t) {
                            ShowHelpTopic(ctx_, f, l, t);
                        })
                                        : ShowHelpFn{});
    mnuOptions = menus_.menu(QStringLiteral("mnuOptions"));
}

} // namespace bv
