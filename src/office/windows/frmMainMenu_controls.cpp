/*
 * Builds the main menu window and wires its controls to the methods that do the work. The
 * constructor makes the controls first, since the event hookups after it need the pointers that
 * buildControls sets. The picture and five lists share one place in the middle of the window; the
 * lists start hidden, and an operation swaps one with the picture by hide and show. Labels that
 * stand for a menu item call runMenuItem with its name, the same way in that the menus use.
 */
#include "core/windows/centring.h"
#include "core/windows/clicklabel.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "office/windows/frmMainMenu.h"

#include "core/windows/controlevents.h"
#include "core/windows/pictures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace bv {

frmMainMenu::frmMainMenu(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmMainMenu"));
    buildControls();
    buildMenus();
    resizeInTwips(this, kWidthTwips, kHeightTwips);

    // With the window as parent, the timer is deleted with it. The interval is in milliseconds, so
    // the first tick comes ten seconds after the start, not at once.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &frmMainMenu::Timer1_Timer);
    Timer1->start();

    // The window follows the shared state through signals. As this is the receiver, Qt drops both
    // connections when the window is destroyed, even if the state lives on.
    connect(&ctx_.state, &ProgramState::accessChanged, this, &frmMainMenu::showAccessLabels);
    connect(&ctx_.state, &ProgramState::operationCompleted, this, [this] { Image1->show(); });
    events_ = new ControlEvents(this, ctx_);
    events_->attach(lstBadCards, {.keyPress = [this](int c) { return lstBadCards_KeyPress(c); },
                                  .dblClick = [this] { lstBadCards_DblClick(); }});
    // HERE sends to the list shown: the keys reach it as the mouse does.
    events_->attach(lblClickHere, {.click = [this] { lblClickHere_Click(); }});
    ControlEvents::TakeKeysAsClicks(lblClickHere);
    events_->attach(lst1, {.keyPress = [this](int c) { return lst1_KeyPress(c); }});
    attachYearLists();
}

void frmMainMenu::buildControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralSurface"));
    setCentralWidget(central);

    // The object name equals the member's name, so findChild or a style sheet can pick the label
    // out. The helper captures by reference and must not outlive this call.
    auto label = [&](const char* name, const QString& text = QString()) {
        auto* l = new ClickLabel(text, central);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblTN = label("lblTN");
    lblTN->setAlignment(Qt::AlignCenter);
    QFont big = lblTN->font();
    big.setPointSize(16);
    big.setBold(true);
    lblTN->setFont(big);
    lblUseBy = label("lblUseBy");
    lblUseBy->setAlignment(Qt::AlignCenter);
    lblDateTime = label("lblDateTime");
    lblDateTime->setAlignment(Qt::AlignCenter);
    lblAccessLevel = label("lblAccessLevel");
    lblAccessLevel->setFrameShape(QFrame::Panel);
    lblCreditCardAccess = label("lblCreditCardAccess");
    lblCreditCardAccess->setFrameShape(QFrame::Panel);
    lblAlarmSet = label("lblAlarmSet", QStringLiteral("Brelvano Alarm Clock is Off"));
    lblQEL = label("lblQEL");
    lblQEL->setAlignment(Qt::AlignCenter);
    Label1 = label("Label1");
    Label1->setAlignment(Qt::AlignCenter);

    // A twip is 1/1440 inch. At 15 twips to the pixel, 6600 by 3600 gives 440 by 240 pixels, and
    // the halved minimum below, 220 by 120, lets the window shrink under the picture's full size.
    const QSize pictureSize(twipsToPixels(6600), twipsToPixels(3600));
    Image1 = label("Image1");
    Image1->setPixmap(stagePicture(pictureSize));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setMinimumSize(pictureSize / 2);

    auto list = [&](const char* name, const QString& tip = QString()) {
        QListWidget* l = MakeList(central, QString::fromLatin1(name), tip);
        l->hide();
        return l;
    };
    lstYears = list("lstYears", QStringLiteral(" Double-Click The Year You Want To Access "));
    lstStudios = list("lstStudios", QStringLiteral(" Double-Click The Studio You Want To Access "));
    lstBadCards = list("lstBadCards");
    lst1 = list("lst1");
    lstPrint = list("lstPrint");
    lblClickHere = label("lblClickHere", QStringLiteral("After viewing the list click HERE."));
    lblClickHere->hide();

    // The picture, with the lists that are shown over it in its place.
    auto* middle = new QWidget(central);
    auto* stack = new QGridLayout(middle);
    stack->setContentsMargins(0, 0, 0, 0);
    // The picture and the lists all go into cell 0,0 and so overlap. Code that shows a list has to
    // hide the picture or raise the list, or the one may cover the other.
    stack->addWidget(Image1, 0, 0);
    for (QListWidget* l : {lstYears, lstStudios, lstBadCards, lst1, lstPrint})
        stack->addWidget(l, 0, 0);
    // Row 1 puts HERE beneath the list, so that both can be seen at once.
    stack->addWidget(lblClickHere, 1, 0);

    // This layout has no parent until addLayout below hands it to the window's layout; the buttons
    // themselves belong to central from the start.
    auto* buttons = new QHBoxLayout;
    const auto defs = MainMenuButtons();
    Command1 = MakeArray<QPushButton, 9>([&](std::size_t i) {
        // The index is captured by value because the click comes long after this loop has ended.
        // It runs from 0 to 8, so the button table needs at least nine entries.
        QPushButton* b = MakeButton(
            central, ArrayName(QStringLiteral("Command1"), i), QString::fromLatin1(defs[i].caption),
            QString::fromLatin1(defs[i].tip), [this, i] { Command1_Click(static_cast<int>(i)); });
        // Narrower than the style's usual button, so that the nine fit the window.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 14);
        buttons->addWidget(b);
        return b;
    });

    auto* access = new QHBoxLayout;
    access->addWidget(lblAccessLevel);
    access->addStretch();
    access->addWidget(lblAlarmSet);
    access->addStretch();
    access->addWidget(lblCreditCardAccess);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(buttons);
    layout->addWidget(lblTN);
    layout->addWidget(lblUseBy);
    layout->addWidget(lblDateTime);
    // Only the middle has a stretch factor, so it takes the extra height when the window grows.
    layout->addWidget(middle, 1);
    layout->addWidget(Label1);
    layout->addLayout(access);
    layout->addWidget(lblQEL);

    connect(lblAccessLevel, &ClickLabel::clicked, this, [this] { AccessLevelInfo(ctx_); });
    connect(lblCreditCardAccess, &ClickLabel::clicked, this, [this] { CardAccessInfo(ctx_); });
    connect(lblDateTime, &ClickLabel::clicked, this, &frmMainMenu::lblDateTime_Click);
    connect(lblTN, &ClickLabel::clicked, this, [this] { PracticeYearMessage(ctx_); });
    connect(Label1, &ClickLabel::clicked, this, [this] { PracticeYearMessage(ctx_); });
    connect(lblAlarmSet, &ClickLabel::clicked, this, [this] {
        unsetCursor();
        runMenuItem(QStringLiteral("mnuAlarmClock"));
    });
    connect(lblQEL, &ClickLabel::clicked, this,
            [this] { runMenuItem(QStringLiteral("mnuAboutBrelvano")); });
    for (ClickLabel* l : {lblTN, lblDateTime, lblCreditCardAccess, Label1})
        connect(l, &ClickLabel::doubleClicked, this, [this] { unsetCursor(); });
}

// The menus come from the item table: a menu runs its opening steps, an item
// its checks and action.
void frmMainMenu::buildMenus() {
    std::vector<MenuRow> rows;
    for (const MenuItemDef& d : MainMenuItems()) {
        const QString name = QString::fromLatin1(d.name);
        MenuRow row{name, QString::fromLatin1(d.parent), QString::fromLatin1(d.caption),
                    QString::fromLatin1(d.shortcut)};
        // A top menu acts when it opens and an item when it is chosen; a submenu keeps an empty
        // action, as it only holds others. The name is captured by value, since the action
        // outlives this loop.
        if (d.action == MenuAction::TopMenu)
            row.action = [this, name] { topMenuOpening(name); };
        else if (d.action != MenuAction::SubMenu)
            row.action = [this, name] { runMenuItem(name); };
        rows.push_back(std::move(row));
    }
    menus_ = BuildMenus(menuBar(), rows);
}

} // namespace bv
