/*
 * Builds the enrolment window's labels, lists, buttons and menus and ties them to the click
 * methods. The constructor makes everything but fills no list; that waits for Form_Load, which
 * also hides what belongs to the later stage. Places and sizes are given in twips, and the class
 * picker gets its place later, in placeClassPicker.
 */
#include "records/windows/frmAddStudents2Class.h"

#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"

#include <QAction>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

namespace bv {

namespace {
constexpr int kWidthTwips = 8700;
} // namespace

frmAddStudents2Class::frmAddStudents2Class(AppContext& ctx, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmAddStudents2Class"));
    setWindowTitle(QStringLiteral("Add Students To A Class"));
    // Closing must not delete the window: leaving hides it and has the navigator unload it by
    // name.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildControls();
    buildMenus();
}

frmAddStudents2Class::~frmAddStudents2Class() = default;

void frmAddStudents2Class::buildControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    // The list lines are built in padded columns, which line up only in a font of equal character
    // widths; Label1 shows a piece of such a line.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    Label3 = MakeLabel(central, QStringLiteral("Label3"),
                       QStringLiteral("Double-click or press Enter to select a class."));
    lstClasses = MakeList(central, QStringLiteral("lstClasses"));
    Label1 = MakeLabel(central, QStringLiteral("Label1"));
    Label1->setFont(fixed);
    Image1 = MakeLabel(central, QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(20, 20));
    lstStudents = MakeList(central, QStringLiteral("lstStudents"),
                           QStringLiteral(" Double-Click A Student To Add To The Class "));
    lstInTheClass = MakeList(central, QStringLiteral("lstInTheClass"),
                             QStringLiteral(" These Students Are In The Class "));
    for (QListWidget* l : {lstClasses, lstStudents, lstInTheClass})
        l->setFont(fixed);
    Label2 = MakeLabel(central, QStringLiteral("Label2"),
                       QStringLiteral("                   ^ Double-click the student          you "
                                      "want to add to this class.^"));
    Label2->setWordWrap(true);
    cmdHelp = MakeButton(central, QStringLiteral("cmdHelp"), QString(), QStringLiteral("Help"),
                         [this] { cmdHelp_Click(); });
    cmdHelp->setIcon(HelpPictureIcon(this));
    cmdEsc = MakeButton(central, QStringLiteral("cmdEsc"), QStringLiteral("Esc"),
                        QStringLiteral("Close Window"), [this] { cmdEsc_Click(); });

    Label3->setGeometry(rectInTwips(1800, 0, 3855, 240));
    Image1->setGeometry(rectInTwips(240, 120, 360, 300));
    Label1->setGeometry(rectInTwips(660, 120, 6000, 300));
    // The two lists stand side by side: the first ends at 240 + 4000 = 4240, the second starts at
    // 4400 and ends at 8400, inside the window's 8700.
    lstStudents->setGeometry(rectInTwips(240, 540, 4000, 4000));
    lstInTheClass->setGeometry(rectInTwips(4400, 540, 4000, 4000));
    Label2->setGeometry(rectInTwips(240, 4580, 8160, 420));
    cmdHelp->setGeometry(rectInTwips(6600, 5040, 540, 420));
    cmdEsc->setGeometry(rectInTwips(7260, 5040, 1140, 420));

    // A shortcut on the window works whichever list or button has the focus. It may fire again
    // while leaving is under way; left_ in cmdEsc_Click stops that.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdEsc_Click(); });

    // Attached once the lists exist, since the handlers are tied to the list objects themselves.
    events_ = new ControlEvents(this, ctx_);
    events_->attach(lstClasses, {.dblClick = [this] { lstClasses_DblClick(); }});
    events_->attach(lstStudents, {.dblClick = [this] { lstStudents_DblClick(); }});
    resizeInTwips(this, kWidthTwips, 6250);
}

void frmAddStudents2Class::buildMenus() {
    const std::vector<MenuRow> rows{
        {"mnuSelectAClass", "", "&Select A Class", "", [this] { mnuSelectAClass_Click(); }},
        {"mnuExit", "", "E&xit", "", [this] { cmdEsc_Click(); }},
        {"mnuHelp", "", "&Help", "", [this] { cmdHelp_Click(); }},
    };
    menus_ = BuildMenus(menuBar(), rows);
    // Exit and Help stay out of the menu bar but can still be looked up through action(); the Esc
    // and Help buttons run the same methods.
    menus_.action(QStringLiteral("mnuExit"))->setVisible(false);
    menus_.action(QStringLiteral("mnuHelp"))->setVisible(false);
}

} // namespace bv
