/*
 * Builds the name dialog's controls in code and wires them to the handlers of the class. Positions
 * are given in twips and turned into pixels by place, so the layout scales with twipsToPixels. The
 * two name boxes are tied to each other through their maximum lengths, and ControlEvents brings
 * their focus, key and paste events to the dialog. The constructor leaves the dialog at its short
 * height, with the help label lying below the visible part.
 */
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/pictures.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "records/windows/frmNewRecord.h"

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <utility>

namespace bv {

namespace {

constexpr int kWidthTwips = 9300;

void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                   twipsToPixels(height));
}

} // namespace

// The window flags ask for a title bar without the usual close button, which leaves the dialog's
// own buttons and the Esc key as the ways out. kind_ must be set before buildControls, which reads
// it for the labels, the length limits and the key filter.
frmNewRecord::frmNewRecord(AppContext& ctx, Kind kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx),
      kind_(kind) {
    setObjectName(kind == Kind::Student ? QStringLiteral("frmNewStudent")
                                        : QStringLiteral("frmNewFamily"));
    // Modeless: showing the dialog does not block its caller, so the outcome travels through the
    // hand-over state and the navigator, not through a return value.
    setModal(false);
    buildControls();
}

frmNewRecord::~frmNewRecord() = default;

void frmNewRecord::buildControls() {
    const bool student = kind_ == Kind::Student;
    Label1 = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Last Name"));
    Label2 = MakeLabel(this, QStringLiteral("Label2"),
                       student ? QStringLiteral("First Name (Middle Name or Middle Initial)")
                               : QStringLiteral("First Name(s) (Middle Name(s)"));
    txtLastName = MakeTextBox(this, QStringLiteral("txtLastName"));
    txtFirstName = MakeTextBox(this, QStringLiteral("txtFirstName"));
    OKButton = MakeButton(this, QStringLiteral("OKButton"), QStringLiteral("O&k"), QString(),
                          [this] { OKButton_Click(); });
    CancelButton = MakeButton(this, QStringLiteral("CancelButton"), QStringLiteral("Esc"),
                              QString(), [this] { CancelButton_Click(); });
    cmdHelp = MakeButton(this, QStringLiteral("cmdHelp"), QString(), QStringLiteral("Help"),
                         [this] { cmdHelp_Click(); });
    cmdHelp->setIcon(HelpPictureIcon(this));
    lblHelp = MakeLabel(this, QStringLiteral("lblHelp"));
    QFont helpFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    helpFont.setPointSizeF(7.5); // the 86-column rule and all thirteen lines fit the tall dialog
    lblHelp->setFont(helpFont);
    lblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1 = MakeLabel(this, QStringLiteral("Image1"));
    // The picture is asked for at 1200 by 900 twips, the size that Image1 is given below; change
    // both together.
    Image1->setPixmap(stagePicture(QSize(twipsToPixels(1200), twipsToPixels(900))));

    // All values are twips. The last name box ends at 240 + 3600 = 3840, which leaves 240 before
    // the first name box at 4080. A control meant to show in the short dialog must end above 2180.
    place(Label1, 240, 120, 3600, 285);
    place(txtLastName, 240, 420, 3600, 345);
    place(Label2, 4080, 120, 4000, 285);
    place(txtFirstName, 4080, 420, 3600, 345);
    place(OKButton, 240, 1080, 1200, 420);
    place(CancelButton, 1560, 1080, 1200, 420);
    place(cmdHelp, 2880, 1080, 600, 420);
    place(Image1, 7800, 780, 1200, 900);
    // Wholly below the short dialog: none of it shows until the help is asked for.
    place(lblHelp, 120, kShortHeightTwips, kWidthTwips - 240, kTallHeightTwips - kShortHeightTwips);

    for (QLineEdit* box : {txtLastName, txtFirstName})
        ShowEntryFocus(box, false);
    // The two boxes fill one name field: each takes what the other leaves of it.
    const AccountKind account = student ? AccountKind::Student : AccountKind::Family;
    for (auto [box, other] :
         {std::pair{txtLastName, txtFirstName}, std::pair{txtFirstName, txtLastName}}) {
        // Both boxes start with the room left by an empty partner. After that, each change in one
        // sets the limit of the other, so that the two together keep within the name field.
        box->setMaxLength(NameBoxRoom(account, QString()));
        connect(box, &QLineEdit::textChanged, other, [account, other](const QString& text) {
            other->setMaxLength(NameBoxRoom(account, text));
        });
    }
    setTabOrder(txtLastName, txtFirstName);
    setTabOrder(txtFirstName, OKButton);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, cmdHelp);

    events_ = new ControlEvents(this, ctx_);
    // Both boxes share one set of handlers and differ only in the NameBox kind. The same kind goes
    // to the key filter and to the paste check, so typing and pasting follow one rule.
    auto boxHandlers = [this](QLineEdit* box, NameBox kind) {
        return ControlHandlers{
            .gotFocus = [box] { ShowEntryFocus(box, true); },
            .lostFocus = [box] { ShowEntryFocus(box, false); },
            // The key filter sees typed characters only; a paste, every way it
            // comes, is taken whole when every character of it is one the box
            // takes, else refused whole and the box keeps what it held.
            .keyPress = [this, box, kind](int code) { return txtName_KeyPress(box, kind, code); },
            .takes = [kind](QChar c) { return NameCharacterAllowed(kind, c); }};
    };
    events_->attach(txtLastName, boxHandlers(txtLastName, NameBox::LastName));
    events_->attach(txtFirstName, boxHandlers(txtFirstName, firstNameBox()));

    setFixedWidth(twipsToPixels(kWidthTwips));
    // Also sets heightTwips_, so the first click on Help finds the short height and opens the tall
    // one.
    setHeightTwips(kShortHeightTwips);
}

} // namespace bv
