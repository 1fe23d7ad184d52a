/*
 * Builds the main window's widgets and wires them up. The constructor makes the menus, then the
 * central controls, the timer and the hidden record window. The callbacks made here hold no
 * behaviour of their own: menu rows go to runMenuItem by object name, buttons to cmdMenu_Click by
 * index. The record window answers through signals, one for its return and one asking for the
 * lists window.
 */
#include "core/messages.h"
#include "core/windows/pictures.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "namesfile/nameshelp.h"
#include "namesfile/windows/frmMainMenu.h"
#include "namesfile/windows/frmSRD.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace bv::names {

frmMainMenu::frmMainMenu(NamesContext& nc, QWidget* parent) : QMainWindow(parent), nc_(nc) {
    setObjectName(QStringLiteral("frmMainMenu"));
    setWindowTitle(QStringLiteral("Brelvano for Windows - Kellory"));
    buildMenus();
    buildControls();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // In milliseconds, so one tick every 30 seconds. The timer is only set up here, not started.
    Timer1->setInterval(30000);
    connect(Timer1, &QTimer::timeout, this, &frmMainMenu::Timer1_Timer);
    // The record window is a window of its own (not a child, which this
    // window's disabling would disable too), hidden until "&Records".
    records_ = new frmSRD(nc_);
    // Without a parent nothing else ties the record window's life to this one. The lambda holds
    // its own copy of the pointer because destroyed is emitted when the members of this class are
    // already gone. With records_ as context, the connection drops if that window goes first, so
    // it is not deleted twice.
    connect(this, &QObject::destroyed, records_, [r = records_] { delete r; });
    connect(records_, &frmSRD::returnedToMain, this, &frmMainMenu::recordsClosed);
    connect(records_, &frmSRD::listsRequested, this, &frmMainMenu::openLists);
}

void frmMainMenu::buildMenus() {
    auto item = [this](const char* name) {
        const QString n = QLatin1String(name);
        return [this, n] { runMenuItem(n); };
    };
    // The second value names the menu a row hangs under and is empty for a menu on the bar itself.
    const std::vector<MenuRow> rows{
        {"mnuFile", "", "&File"},
        {"mnuMini", "mnuFile", "&Minimize", "", item("mnuMini")},
        {"mnuPrinter", "mnuFile", "&Printer Setup", "Ctrl+P", item("mnuPrinter")},
        {"mnuRefresh", "mnuFile", "&Refresh", "Shift+F5", item("mnuRefresh")},
        {"mnuConfig", "mnuFile", "C&onfiguration", "", item("mnuConfig")},
        {"mnuClose", "mnuFile", "E&xit", "", item("mnuClose")},
        {"mnuHelp1", "", "&Help"},
        HelpMenuRow("mnuHelp", "mnuHelp1", "&Help", nameshelp::MainWindow, "F1"),
        {"mnuAbout", "mnuHelp1", "A&bout Brelvano", "", item("mnuAbout")},
    };
    menus_ = BuildMenus(menuBar(), rows,
                        [this](int first, int last, const QString& title) {
                            ShowHelpTopic(nc_.app, first, last, title);
                        });
}

void frmMainMenu::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto label = [central](const char* name, const QString& text = {}) {
        QLabel* l = MakeLabel(central, QLatin1String(name), text);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    lblTN = label("lblTN");
    QFont big = lblTN->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblTN->setFont(big);
    Label1 = label("Label1");
    lblTime = label("lblTime");
    lblQEL = label("lblQEL", QStringLiteral("Kellory - the names file of Brelvano"));
    Image1 = label("Image1");
    Image1->setPixmap(stagePicture(QSize(twipsToPixels(3600), twipsToPixels(2400))));
    Image1->hide();

    struct ButtonRow {
        int index;
        const char* caption;
        bool enabled;
    };
    const ButtonRow buttonRows[] = {
        {2, "&Records", true}, {10, "&Lists", true}, {15, "&Mailing", true},
        {0, "&Codes", true},    {1, "E&xit", true},
    };
    auto* buttons = new QGridLayout;
    int column = 0;
    // The order of the rows is the order on screen, while index is the slot in cmdMenu: "&Codes"
    // has slot 0 but stands in column 3. Five of the sixteen slots are filled, and the others stay
    // null.
    for (const ButtonRow& row : buttonRows) {
        const int index = row.index;
        QPushButton* b = MakeButton(central, ArrayName(QStringLiteral("cmdMenu"), std::size_t(index)),
                                    QLatin1String(row.caption), {},
                                    [this, index] { cmdMenu_Click(index); });
        b->setEnabled(row.enabled);
        b->setMinimumHeight(twipsToPixels(600));
        cmdMenu[std::size_t(index)] = b;
        buttons->addWidget(b, 0, column++);
    }

    auto* layout = new QVBoxLayout(central);
    layout->addWidget(lblTN);
    layout->addWidget(Label1);
    layout->addWidget(lblTime);
    // The two stretches share the spare height, which keeps the picture midway between the clock
    // and the buttons.
    layout->addStretch();
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(lblQEL);
}

} // namespace bv::names
