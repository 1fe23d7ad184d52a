/*
 * Builds the mailbox window's controls in one pass: the header list, the buttons, two padlock
 * pictures and a status bar, then the layouts that arrange them. The widgets belong to the window,
 * which frees them, and the class's public pointers are how other code reaches them afterwards.
 * Clicks and activations go straight to the window's handler methods. The layout part adds the
 * controls by pointer, so it has to come after they are made.
 */
#include "reports/windows/frmReceiveEMail.h"

#include "core/windows/centring.h"
#include "core/windows/clicklabel.h"
#include "core/windows/pictures.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace bv {

void frmReceiveEMail::buildControls() {
    setObjectName(QStringLiteral("frmReceiveEMail"));
    setWindowTitle(QStringLiteral("Brelvano Receive E-Mail"));
    // No control box, no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setToolTip(QStringLiteral(" Double-Click A Message To Read "));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The labels come before the widths because they give the tree its three columns; a new
    // QTreeWidget has one.
    ListView1->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("From"), QStringLiteral("Subject")});
    ListView1->setColumnWidth(0, twipsToPixels(1200));
    ListView1->setColumnWidth(1, twipsToPixels(2200));
    ListView1->setColumnWidth(2, twipsToPixels(4000));
    // The columns take 1200 + 2200 + 4000 = 7400 twips, so this width leaves 200 to spare.
    ListView1->setMinimumWidth(twipsToPixels(7600));
    ListView1->setMinimumHeight(twipsToPixels(3000));
    // The signal carries an item but the handler takes a row; rows count from 0, so the first
    // header gives 0.
    connect(ListView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ListView1_Click(ListView1->indexOfTopLevelItem(item)); });
    // Qt sends itemActivated for the platform's own way of opening an item, which can be the Enter
    // key as well as a double-click.
    connect(ListView1, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { ListView1_DblClick(ListView1->indexOfTopLevelItem(item)); });

    // Qt reads & as the mark of the shortcut key, so this caption stands for "<< Prev" with the
    // second < as its key.
    cmdPrev = MakeButton(this, QStringLiteral("cmdPrev"), QStringLiteral("<&< Prev"),
                         QStringLiteral(" < Previous Page "), [this] { cmdPrev_Click(); });
    cmdNext = MakeButton(this, QStringLiteral("cmdNext"), QStringLiteral("Next &>>"),
                         QStringLiteral(" Next Page > "), [this] { cmdNext_Click(); });
    cmdLogIn = MakeButton(this, QStringLiteral("cmdLogIn"), QStringLiteral("&Login"),
                          QStringLiteral(" Click To LogIn To Your Mail Server "), [this] { cmdLogIn_Click(); });
    cmdEsc = MakeButton(this, QStringLiteral("cmdEsc"), QStringLiteral("Esc"), QStringLiteral("Close Window"),
                        [this] { cmdEsc_Click(); });
    Command1 = MakeButton(this, QStringLiteral("Command1"), QString(), QStringLiteral("Help"),
                          [this] { Command1_Click(); });
    Command1->setIcon(HelpPictureIcon(this));
    // PageCount and CurrentPage start at 0, so there is no page to move to yet.
    cmdPrev->setEnabled(false);
    cmdNext->setEnabled(false);

    // A twip is 1/1440 inch, so 720 of them make a picture half an inch square.
    const QSize pictureSize(twipsToPixels(720), twipsToPixels(720));
    Image1 = new ClickLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(padlockPicture(pictureSize, false));
    Image2 = new ClickLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(padlockPicture(pictureSize, true));
    Image2->setToolTip(QStringLiteral(" Click To Close Window "));
    Image2->setCursor(Qt::PointingHandCursor);
    // Both pictures sit in the button row; a hidden widget takes no room in a layout, so Image2
    // leaves no gap beside Image1.
    Image2->hide();
    connect(Image2, &ClickLabel::clicked, this, &frmReceiveEMail::Image2_Click);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Image1);
    buttons->addWidget(Image2);
    buttons->addStretch();
    for (QPushButton* b : {cmdPrev, cmdNext, cmdLogIn, cmdEsc, Command1})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives the list the spare height when the window grows.
    layout->addWidget(ListView1, 1);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    cmdLogIn->setDefault(true);
}

} // namespace bv
