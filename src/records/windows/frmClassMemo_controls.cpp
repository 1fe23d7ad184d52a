/*
 * Builds the note window: its title, note box, choices, buttons and Esc key, all placed by hand on
 * one central widget. The constructor calls buildControls once, so the control pointers are set
 * before Form_Load uses them. Each button calls its click method directly, and the Esc key shares
 * cmdEscape_Click with the Esc button. The starting choices already satisfy the address check made
 * before printing.
 */
#include "records/windows/frmClassMemo.h"

#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>

namespace bv {

frmClassMemo::frmClassMemo(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmClassMemo"));
    setWindowTitle(QStringLiteral("Create A Note to A Class"));
    buildControls();
}

frmClassMemo::~frmClassMemo() = default;

void frmClassMemo::buildControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);

    lblTitle = MakeLabel(central, QStringLiteral("lblTitle"));
    // font() gives a copy, so the bold version has to be set back on the label to take effect.
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    txt1 = new QPlainTextEdit(central);
    txt1->setObjectName(QStringLiteral("txt1"));
    // Made again with the controls, as the box is.
    (new ControlEvents(central, ctx_))->hold(txt1);
    QFont courier(QStringLiteral("Courier New"), 9);
    // The hint asks for another typewriter face where Courier New is not installed.
    courier.setStyleHint(QFont::TypeWriter);
    txt1->setFont(courier);
    // Tab moves on to the next control instead of putting a tab character into the note.
    txt1->setTabChangesFocus(true);

    // Both radio buttons get the same parent, and Qt lets only one of such a group be on; no
    // button group is needed.
    auto radio = [&](const char* name, const char* caption) {
        auto* r = new QRadioButton(QString::fromLatin1(caption), central);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    auto check = [&](const char* name, const char* caption, const char* tip) {
        auto* c = new QCheckBox(QString::fromLatin1(caption), central);
        c->setObjectName(QString::fromLatin1(name));
        c->setToolTip(QString::fromLatin1(tip));
        return c;
    };
    optAllStudents = radio("optAllStudents", "&All Students in this Class");
    optNoBalances = radio("optNoBalances", "Students in this Class with &No Balance");
    optAllStudents->setChecked(true);
    chkAddressStudent =
        check("chkAddressStudent", "Address to Student", " Use Student's Name In Address ");
    chkAddressGuardian =
        check("chkAddressGuardian", "Address to Guardian", " Use Guardian's Name In Address ");
    // Check boxes do not exclude each other as the radio buttons do. Ticking Guardian leaves
    // Student ticked until the user clears it, and cmdPrint_Click refuses that state.
    chkAddressStudent->setChecked(true);

    cmdSave = MakeButton(central, QStringLiteral("cmdSave"), QStringLiteral("&Save"),
                         QStringLiteral(" Save To A File "), [this] { cmdSave_Click(); });
    cmdPrint = MakeButton(central, QStringLiteral("cmdPrint"), QString(), QStringLiteral(" Print "),
                          [this] { cmdPrint_Click(); });
    // The theme's printer icon is used where there is one, otherwise the style's standard picture,
    // so the button without a caption still shows something.
    cmdPrint->setIcon(QIcon::fromTheme(QStringLiteral("document-print"),
                                       style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    cmdHelp = MakeButton(central, QStringLiteral("cmdHelp"), QString(), QStringLiteral("Help"),
                         [this] { cmdHelp_Click(); });
    cmdHelp->setIcon(HelpPictureIcon(this));
    cmdEscape = MakeButton(central, QStringLiteral("cmdEscape"), QStringLiteral("Esc"),
                           QStringLiteral("Close Window"), [this] { cmdEscape_Click(); });

    // Positions are fixed, with no layout to adjust them: a control made larger means moving its
    // neighbours by hand. The note box and the Esc button share the right edge 9240 (240 + 9000
    // and 8100 + 1140), inside the window's width of 9600.
    lblTitle->setGeometry(rectInTwips(240, 120, 9000, 300));
    txt1->setGeometry(rectInTwips(240, 480, 9000, 4200));
    optAllStudents->setGeometry(rectInTwips(240, 4800, 4200, 300));
    optNoBalances->setGeometry(rectInTwips(240, 5100, 4200, 300));
    chkAddressStudent->setGeometry(rectInTwips(4600, 4800, 2600, 300));
    chkAddressGuardian->setGeometry(rectInTwips(4600, 5100, 2600, 300));
    cmdSave->setGeometry(rectInTwips(240, 5520, 1200, 420));
    cmdPrint->setGeometry(rectInTwips(1560, 5520, 600, 420));
    cmdHelp->setGeometry(rectInTwips(2280, 5520, 600, 420));
    cmdEscape->setGeometry(rectInTwips(8100, 5520, 1140, 420));
    resizeInTwips(this, 9600, 6700);

    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdEscape_Click(); });
}

} // namespace bv
