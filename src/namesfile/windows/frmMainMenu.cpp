#include "namesfile/windows/frmMainMenu.h"

#include "core/values/legacy.h"
#include "core/windows/frmPassWord.h"
#include "core/windows/pictures.h"
#include "core/printsupport.h"
#include "core/windows/centring.h"
#include "core/windows/twips.h"
#include "namesfile/contacts.h"
#include "namesfile/namesclock.h"
#include "namesfile/namesstartup.h"
#include "namesfile/windows/frmCode.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace bv::names {

namespace {

struct MenuRow {
    const char* name;
    const char* parent; // "" = the menu bar
    const char* caption;
    const char* shortcut;
};

const MenuRow kMenus[] = {
    {"mnuFile", "", "&File", ""},
    {"mnuMini", "mnuFile", "&Minimize", ""},
    {"mnuPrinter", "mnuFile", "&Printer Setup", "Ctrl+P"},
    {"mnuRefresh", "mnuFile", "&Refresh", "Shift+F5"},
    {"mnuConfig", "mnuFile", "C&onfiguration", ""},
    {"mnuClose", "mnuFile", "E&xit", ""},
    {"mnuHelp1", "", "&Help", ""},
    {"mnuHelp", "mnuHelp1", "&Help", "F1"},
    {"mnuAbout", "mnuHelp1", "A&bout Brelvano", ""},
};

struct ButtonRow {
    int index;
    const char* caption;
    bool enabled; // the windows behind the others come later
};

const ButtonRow kButtons[] = {
    {2, "&Records", false}, {10, "&Lists", false}, {15, "&Mailing", false},
    {0, "&Codes", true},    {1, "E&xit", true},
};

// The hourglass for one step.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

frmMainMenu::frmMainMenu(NamesContext& nc, QWidget* parent) : QMainWindow(parent), nc_(nc) {
    setObjectName(QStringLiteral("frmMainMenu"));
    setWindowTitle(QStringLiteral("Brelvano for Windows - Kellory"));
    buildMenus();
    buildControls();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(30000);
    connect(Timer1, &QTimer::timeout, this, &frmMainMenu::Timer1_Timer);
}

void frmMainMenu::buildMenus() {
    QHash<QString, QMenu*> menus;
    for (const MenuRow& row : kMenus) {
        const QString name = QLatin1String(row.name);
        const QString parent = QLatin1String(row.parent);
        const QString caption = QLatin1String(row.caption);
        if (parent.isEmpty()) {
            QMenu* m = menuBar()->addMenu(caption);
            m->setObjectName(name);
            menus.insert(name, m);
            continue;
        }
        QAction* a = menus.value(parent)->addAction(caption);
        a->setObjectName(name);
        if (*row.shortcut)
            a->setShortcut(QKeySequence(QLatin1String(row.shortcut)));
        connect(a, &QAction::triggered, this, [this, name] { runMenuItem(name); });
        actions_.insert(name, a);
    }
}

void frmMainMenu::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto label = [&](const char* name) {
        auto* l = new QLabel(central);
        l->setObjectName(QLatin1String(name));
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
    lblQEL = label("lblQEL");
    lblQEL->setText(QStringLiteral("Kellory - the names file of Brelvano"));
    Image1 = label("Image1");
    Image1->setPixmap(stagePicture(QSize(twipsToPixels(3600), twipsToPixels(2400))));
    Image1->hide();

    auto* buttons = new QGridLayout;
    int column = 0;
    for (const ButtonRow& row : kButtons) {
        auto* b = new QPushButton(QLatin1String(row.caption), central);
        b->setObjectName(QStringLiteral("cmdMenu_%1").arg(row.index));
        b->setEnabled(row.enabled);
        b->setMinimumHeight(twipsToPixels(600));
        const int index = row.index;
        connect(b, &QPushButton::clicked, this, [this, index] { cmdMenu_Click(index); });
        cmdMenu[std::size_t(row.index)] = b;
        buttons->addWidget(b, 0, column++);
    }

    auto* layout = new QVBoxLayout(central);
    layout->addWidget(lblTN);
    layout->addWidget(Label1);
    layout->addWidget(lblTime);
    layout->addStretch();
    layout->addWidget(Image1, 0, Qt::AlignHCenter);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(lblQEL);
}

void frmMainMenu::SetCaptions() {
    lblTN->setText(SchoolCaption(nc_.state()));
    Timer1_Timer();
}

void frmMainMenu::Timer1_Timer() {
    const QDateTime now = nc_.app.clock().now();
    Label1->setText(legacy::formatDate(now.date(), QStringLiteral("dddd, mmmm d, yyyy")));
    lblTime->setText(ClockText(now.time()));
}

void frmMainMenu::placeWindow() {
    resize(twipsToPixels(9600), twipsToPixels(7350));
    centreOnScreen(this);
}

Flow frmMainMenu::Form_Load() {
    nc_.names.StartDateText =
        legacy::formatDate(nc_.app.clock().today(), QStringLiteral("mm-dd-yy"));
    SetCaptions();
    placeWindow();
    show();
    Timer1->start();

    const Flow login = ShowLogin(nc_.app, Image1, this, [this] {
        WaitCursor wait;
        RefreshAges(nc_);
    });
    if (login == Flow::EndProgram)
        return Flow::EndProgram;
    mnuRefresh_Click();
    return Flow::Continue;
}

void frmMainMenu::mnuRefresh_Click() {
    placeWindow();
    WaitCursor wait;
    RefreshAges(nc_); // without records it beeps

}

void frmMainMenu::mnuPrinter_Click() {
    QPrinter printer;
    QPrintDialog setup(&printer, this);
    setup.setObjectName(QStringLiteral("PrinterSetupDialog"));
    setup.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    nc_.app.dialogs().execModal(&setup);
    WaitCursor wait;
    LoadPrinterFonts(nc_.app);
}

void frmMainMenu::cmdMenu_Click(int index) {
    switch (index) {
    case 0: {
        setEnabled(false);
        auto* codes = new frmCode(nc_, this);
        connect(codes, &frmCode::closed, this, &frmMainMenu::codesClosed);
        codes->show();
        break;
    }
    case 1:
        runMenuItem(QStringLiteral("mnuClose"));
        break;
    default:
        break;
    }
}

void frmMainMenu::codesClosed() {
    setEnabled(true);
    show();
    activateWindow();
}

void frmMainMenu::runMenuItem(const QString& name) {
    if (!isEnabled())
        return;
    if (name == QLatin1String("mnuMini"))
        showMinimized();
    else if (name == QLatin1String("mnuPrinter"))
        mnuPrinter_Click();
    else if (name == QLatin1String("mnuRefresh"))
        mnuRefresh_Click();
    else if (name == QLatin1String("mnuHelp"))
        MainWindowHelp(nc_.app);
    else if (name == QLatin1String("mnuAbout"))
        AboutBox(nc_.app);
    else if (name == QLatin1String("mnuConfig"))
        AddressDefaultsMessage(nc_.app);
    else if (name == QLatin1String("mnuClose") && ExitQuestion(nc_.app))
        exitProgram();
}

void frmMainMenu::exitProgram() {
    ending_ = true;
    nc_.names.File.reset();
    emit programEnd();
    close();
}

void frmMainMenu::closeEvent(QCloseEvent* event) {
    if (ending_) {
        event->accept();
        return;
    }
    // A window open over this one keeps it: its own Esc returns here first.
    if (!isEnabled() || !ExitQuestion(nc_.app)) {
        event->ignore();
        return;
    }
    ending_ = true;
    nc_.names.File.reset();
    emit programEnd();
    event->accept();
}

} // namespace bv::names
