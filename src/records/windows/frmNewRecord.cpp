/*
 * Drives the name dialog from load to hand-over, with one Kind value choosing between the student
 * and the family wording, windows and codes. Form_Load sets height, help text and caption; each
 * typed key goes through txtName_KeyPress; OKButton_Click checks both names together and passes
 * them on through the shared hand-over state. Ok and Cancel both end in finish, and done_ lets
 * just one of them act.
 */
#include "records/windows/frmNewRecord.h"

#include "core/data/lastnumbers.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/windows/centring.h"
#include "core/windows/entryboxes.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bv {

namespace {

QString helpText(frmNewRecord::Kind kind) {
    // The rule is 3 blanks and 83 dashes, 86 columns, and both branches come to 13 lines. The
    // label's font and height are chosen for that size, so a longer text needs them changed too.
    const QString rule = QStringLiteral("   ") + QString(83, QLatin1Char('-'));
    const QString finished = QString(26, QLatin1Char(' ')) + QStringLiteral("When finished, click Ok.");
    QStringList lines;
    if (kind == frmNewRecord::Kind::Student) {
        lines << QStringLiteral("  Enter the last name of the New Student in the Last Name")
              << QStringLiteral("   Text Box.  Then, press [Enter] or [Tab].") << QString()
              << QStringLiteral("   You can use only letters [A-Z] and [a-z] and ['].")
              << rule << QStringLiteral("   Enter the First Name and an optional Middle Name or")
              << QStringLiteral("   Optional Middle Initial.  Then, press [Enter] or [Tab].")
              << QString()
              << QStringLiteral("   Examples: Mary Ann    or    Thomas J.    or    Ella Rose")
              << QString() << QStringLiteral("   You can use only [A-Z], [a-z], [.], [ ].") << rule
              << finished;
    } else {
        // A doubled "&" of the label's text shows as one.
        lines << QStringLiteral("  Enter the last name of the New Family in the Last Name")
              << QStringLiteral("   Text Box.  Then, press [Enter] or [Tab].") << QString()
              << QStringLiteral("   You can use only [A-Z], [a-z] and ['].")
              << rule << QStringLiteral("   Enter the First Name(s) and optional Middle Name(s) or")
              << QStringLiteral("   Optional Middle Initial(s).  Then, press [Enter] or [Tab].")
              << QString()
              << QStringLiteral("   Ie.: John & Mary   or   Mrs. Jane   or   Mr. & Mrs. John")
              << QString() << QStringLiteral("   You can use only [A-Z], [a-z], [.], [ ], [&].")
              << rule << finished;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

NameBox frmNewRecord::firstNameBox() const {
    return kind_ == Kind::Student ? NameBox::StudentFirstName : NameBox::FamilyFirstName;
}

QString frmNewRecord::recordWindow() const {
    return kind_ == Kind::Student ? QStringLiteral("frmSRD") : QStringLiteral("frmFRD");
}

QString frmNewRecord::callerCode() const {
    return kind_ == Kind::Student ? QStringLiteral("S") : QStringLiteral("F");
}

// Keeps the height in twips as well as setting it in pixels, because cmdHelp_Click compares it
// with kShortHeightTwips to tell which way to switch.
void frmNewRecord::setHeightTwips(int twips) {
    heightTwips_ = twips;
    setFixedHeight(twipsToPixels(twips));
}

void frmNewRecord::Form_Load() {
    setHeightTwips(kShortHeightTwips);
    centreOnScreen(this, 1900);
    lblHelp->setText(helpText(kind_));
    const bool student = kind_ == Kind::Student;
    // The number is only looked at for the caption. Without one the title stays "Register New
    // Student No. " with nothing after it.
    const auto next = PeekNextNumber(ctx_, student ? NumberKind::Student : NumberKind::Family);
    const QString caption = student ? QStringLiteral("Register New Student No. ")
                                    : QStringLiteral("Register New Family No. ");
    setWindowTitle(next ? caption + QString::number(*next) : caption);
}

void frmNewRecord::cmdHelp_Click() {
    setHeightTwips(heightTwips_ == kShortHeightTwips ? kTallHeightTwips : kShortHeightTwips);
}

// Empties the whole box, not just the last key: one refused character means the name is typed
// again from its start.
void frmNewRecord::refuse(QLineEdit* box) {
    ctx_.dialogs().beep();
    box->clear();
}

bool frmNewRecord::txtName_KeyPress(QLineEdit* box, NameBox kind, int charCode) {
    // Backspace passes through to the box, since the filter below would otherwise judge it as a
    // character of the name.
    if (charCode == 8)
        return false;
    if (charCode == 13)
        return EnterMovesOn()(charCode);
    // Codes of 0 or less are refused before they are turned into a QChar.
    if (charCode > 0 && NameCharacterAllowed(kind, QChar(charCode)))
        return false;
    refuse(box);
    return true;
}

void frmNewRecord::OKButton_Click() {
    if (done_)
        return;
    const QString last = txtLastName->text();
    const QString first = txtFirstName->text();
    // An empty string means that both names are acceptable. Otherwise both boxes are cleared and
    // done_ stays false, so the dialog can be filled in again.
    const QString problem = NewNameProblem(firstNameBox(), last, first);
    if (!problem.isEmpty()) {
        ctx_.dialogs().beep();
        DataEntryProblem(ctx_, problem);
        txtLastName->clear();
        txtFirstName->clear();
        return;
    }
    // Set before anything is shown or unloaded, so that a second Ok or a late Esc during the
    // registration returns at once.
    done_ = true;
    const QString name = last + QStringLiteral(", ") + first;
    // The name must be in the hand-over state before the record window is made, because its load
    // looks there. "Smith" and "Mary Ann" become "Smith, Mary Ann".
    HandOverState& h = ctx_.state.handOver;
    (kind_ == Kind::Student ? h.NewStudentName : h.NewFamilyName) = name;
    hide(); // out of the way of the boxes the registration may show
    // The record window is made again: its load registers the name and shows it.
    if (Navigator* nav = ctx_.navigator; nav && nav->isRegistered(recordWindow())) {
        nav->unload(recordWindow());
        if (QWidget* w = nav->window(recordWindow())) {
            w->setEnabled(true);
            w->show();
            w->raise();
            w->activateWindow();
        }
    }
    finish();
}

void frmNewRecord::CancelButton_Click() {
    if (done_)
        return;
    done_ = true;
    // Cancelling goes back to the record window by its code, S or F, and leaves the hand-over
    // names untouched.
    if (Navigator* nav = ctx_.navigator)
        nav->returnToCaller(callerCode());
    finish();
}

void frmNewRecord::finish() {
    hide();
    if (testAttribute(Qt::WA_DeleteOnClose))
        deleteLater();
}

void frmNewRecord::reject() {
    // Esc, and any other way of closing the dialog.
    CancelButton_Click();
}

} // namespace bv
