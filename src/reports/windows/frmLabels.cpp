/*
 * Drives the label printing window: the option handlers keep the mailing, class, sort and codes
 * choices consistent, and OK turns them into one print call. Three routes lead to paper. Most
 * choices are confirmed and printed straight from OK, the two range choices open a frame whose own
 * button prints, and single students are collected in a held list that is printed as a batch. The
 * class range and the held list are kept in members between calls, so OK resets the first and
 * leaving asks about the second.
 */
#include "reports/windows/frmLabels.h"

#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/frmNudge.h"
#include "core/windows/navigator.h"
#include "records/classdata.h"
#include "reports/labels.h"
#include "reports/windows/optionarrays.h"

#include <QCheckBox>
#include <algorithm>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

// Passes -1, an index no button has; classOption uses the same value to report that nothing is
// checked.
template <std::size_t N> void clearAll(const std::array<QRadioButton*, N>& options) {
    ChooseOption(options, -1);
}

// Works on a copy of the palette and sets it back, so the colour roles not named here stay as they
// were.
void colour(QLineEdit* box, const QColor& background, const QColor& text) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, background);
    p.setColor(QPalette::Text, text);
    box->setPalette(p);
}

// The basic 16-colour palette's red (4) and white (15).
const QColor PaletteRed(128, 0, 0);
const QColor PaletteWhite(255, 255, 255);

} // namespace

// The factory keeps a reference to ctx, so the context must live as long as the registration.
// Form_Load runs before the window is handed over, so the navigator receives it already filled in.
void frmLabels::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(QStringLiteral("frmLabels"), [&ctx] {
        auto* w = new frmLabels(ctx);
        w->Form_Load();
        return w;
    });
}

void frmLabels::Form_Load() {
    ProgramState& st = ctx_.state;
    setWindowTitle(QStringLiteral("Print Labels for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    // The returned count is not kept here; cmdOk_Click asks for it again before it checks a class
    // range.
    LoadClassCount(st);
    labels::EnsureNameOrders(st);
    centreOnScreen(this);
}

// Whatever is not option 0 or 2 counts as OneByFour, including the case where no type is checked.
LabelKind frmLabels::labelKind() const {
    if (optType[0]->isChecked())
        return LabelKind::Continuous;
    if (optType[2]->isChecked())
        return LabelKind::OneByTwoFiveEighths;
    return LabelKind::OneByFour;
}

bool frmLabels::anyClassOption() const {
    return classOption() >= 0;
}

// Gives the index of the first checked class option, or -1 for none. The index goes on to
// PrintClassLabels to tell it which class option was chosen.
int frmLabels::classOption() const {
    for (std::size_t i = 0; i < optClass.size(); ++i)
        if (optClass[i]->isChecked())
            return int(i);
    return -1;
}

// --- printing -------------------------------------------------------------------------

void frmLabels::cmdOk_Click() {
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    // One-student labels are only stored on OK, so this comes before the class and codes checks,
    // which do not concern them.
    if (optMailing[2]->isChecked()) {
        HoldOneStudentLabel();
        return;
    }
    // A first class above 0 is what selects class printing further down. Without this reset, a
    // range from an earlier OK would be printed again in place of the present choice.
    FirstClassNumber = 0;
    LastClassNumber = 0;
    // A checked box counts even while it is disabled.
    if (chkCodes->isChecked() && txtCodes->text().isEmpty()) {
        ctx_.dialogs().beep();
        ctx_.dialogs().message(QStringLiteral("Selection Problem"),
                               QStringLiteral("When you select the Codes Check Box,") + crlf +
                                   QStringLiteral("you must enter at least one code."),
                               Icon::None);
        return;
    }
    if (anyClassOption()) {
        const auto answer = ctx_.dialogs().input(platform::InputSpec{
            QStringLiteral("Labels for What Class?"),
            QStringLiteral("Enter the Number of the Class or Classes.") + crlf +
                QStringLiteral("Maximum is ") + QString::number(st.files.ClassCount) +
                QStringLiteral(".") + crlf + crlf + QStringLiteral("This will print Class 34:") +
                crlf + QStringLiteral("    [34]") + crlf + crlf +
                QStringLiteral("This will print Class 12 through Class 28:") + crlf +
                QStringLiteral("    [12-28]"),
            {}, false});
        // A cancelled box and a blank answer both end quietly, with the class range still at 0.
        if (!answer || answer->isEmpty())
            return;
        const labels::ClassRange range = labels::ParseClassAnswer(*answer);
        // A reversed range gets its own message before the limits are tested: from 28 to 12 is
        // reported as a wrong second number even when both classes exist.
        if (range.last < range.first) {
            DataEntryProblem(ctx_, QStringLiteral("The second class number is not valid."));
            return;
        }
        const int count = LoadClassCount(st);
        // Both ends must lie between 1 and the class count. With 40 classes, 12 to 28 passes,
        // while 0 or 41 is refused.
        if (range.first < 1 || range.first > count || range.last < 1 || range.last > count) {
            DataEntryProblem(ctx_, QStringLiteral("Invalid Class Number(s)."));
            return;
        }
        // Converted to int only after the limits are checked, so the values are known to fit.
        FirstClassNumber = int(range.first);
        LastClassNumber = int(range.last);
    }
    if (optMailing[3]->isChecked()) {
        const Answer a = ctx_.dialogs().message(
            QStringLiteral("Labels"),
            QStringLiteral("This will print one label for each student who is in at least one "
                           "class.  The label will contain the Student Name, Student Number, and "
                           "One Class Number in which the student is registered.  The labels will "
                           "be sorted by class."),
            Icon::None, Buttons::OKCancel);
        if (a == Answer::Cancel)
            return;
    }
    ctx_.dialogs().beep();
    // The two range choices stop here without the Ready to Print question; printing continues in
    // cmdOkWhatStudents_Click once the numbers are accepted.
    if (optMailing[4]->isChecked() || optMailing[5]->isChecked()) {
        // One frame serves both choices, so its note is rewritten each time: option 4 takes
        // student numbers, option 5 record numbers.
        Label3->setText(optMailing[4]->isChecked()
                            ? QStringLiteral("Enter above two non-family student numbers in an "
                                             "alphabetical sequence.")
                            : QStringLiteral("Enter above two non-family student Record Numbers "
                                             "in chronological order."));
        frameWhatStudents->show();
        txtFromStudent->setFocus(Qt::OtherFocusReason);
        return; // the frame's O&k prints
    }
    ctx_.dialogs().beep();
    const auto& p = st.print;
    const Answer ready = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Ready to Print Labels"),
        QStringLiteral("Brelvano is about to print labels based upon the selections you made "
                       "using") +
            crlf + QStringLiteral("the Option Buttons.") + crlf + crlf +
            QStringLiteral("   Font: ") + p.PrintFontName + QStringLiteral("    Font Size: ") +
            PrintSupport::sizeText(p.PrintFontSize) + crlf +
            QStringLiteral("   Vertical Adjustment: ") +
            PrintSupport::signedForm(p.VerticalAdjust) + crlf +
            QStringLiteral("   Horizontal Adjustment: ") +
            PrintSupport::signedForm(p.HorizontalAdjust) + crlf + crlf +
            QStringLiteral("Make sure that your printer is ON and that the labels are positioned "
                           "correctly."),
        Icon::None, Buttons::OKCancel, 2, false});
    if (ready == Answer::Cancel) {
        ctx_.dialogs().beep();
        return;
    }
    const LabelKind kind = labelKind();
    const bool byPostalCode = optSort[1]->isChecked();
    // The order of the tests decides the job. A class range wins over everything, and codes come
    // before the mailing options because the codes box can be ticked while option 0 is checked;
    // tested the other way round, the codes would be ignored. The postal code order reaches only
    // the family and non-family labels.
    if (FirstClassNumber > 0)
        labels::PrintClassLabels(ctx_, kind, classOption(), FirstClassNumber, LastClassNumber);
    else if (chkCodes->isChecked())
        labels::PrintCodeLabels(ctx_, kind, txtCodes->text());
    else if (optMailing[1]->isChecked())
        labels::PrintFamilyLabels(ctx_, kind, byPostalCode);
    else if (optMailing[0]->isChecked())
        labels::PrintNonFamilyLabels(ctx_, kind, byPostalCode);
    else if (optMailing[3]->isChecked())
        labels::PrintOneClassLabels(ctx_, kind);
}

// Option 4 selects the check by student number; otherwise the entries are checked as record
// numbers. Either check yields the positions to print, so the printing step is the same for both.
void frmLabels::cmdOkWhatStudents_Click() {
    const labels::RangeCheck check =
        optMailing[4]->isChecked()
            ? labels::CheckStudentRange(ctx_, txtFromStudent->text(), txtToStudent->text())
            : labels::CheckRecordRange(ctx_, txtFromStudent->text(), txtToStudent->text());
    if (!check.ok) {
        // The frame stays open after a failed check. The check itself decides whether the entries
        // are wiped or left for the user to correct.
        if (check.clearBoxes) {
            txtFromStudent->clear();
            txtToStudent->clear();
            txtFromStudent->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    frameWhatStudents->hide();
    labels::PrintRangeLabels(ctx_, labelKind(), check.positions);
}

// The text in both boxes is left alone, so cancelling does not erase the numbers typed.
void frmLabels::cmdCancelWhatStudents_Click() {
    frameWhatStudents->hide();
}

// --- one student at a time -------------------------------------------------------------

void frmLabels::HoldOneStudentLabel() {
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    // The list holds 30: continuous stock stops there too.
    const bool fourInch = labelKind() == LabelKind::OneByFour;
    // The limit follows the label type chosen now, not the one in use when the labels were stored.
    // With 25 held for another type, a switch to 1 x 4 is already past 20, which is why the test
    // is >= and not an equality.
    if (HeldLabelCount >= (fourInch ? 20 : 30)) {
        ctx_.dialogs().beep();
        const QString full =
            fourInch ? QStringLiteral("The maximum of 20 individual student labels has been "
                                      "reached for 1 x 4 labels.  You need to print labels for "
                                      "those twenty before selecting any more.")
                     : QStringLiteral("The maximum of 30 individual student labels has been "
                                      "reached for 1 x 2 5/8 labels.  You need to print labels "
                                      "for those thirty before selecting any more.");
        const Answer a = ctx_.dialogs().message(
            QStringLiteral("Labels for One Student"),
            full + crlf + crlf + QStringLiteral("Make sure your printer is ON and the labels are ready."),
            Icon::None, Buttons::OKCancel);
        // Printing empties the list, but no student is asked for in this call; the user presses OK
        // again to add the next one.
        if (a == Answer::OK)
            PrintHeldLabels();
        return;
    }
    const auto answer = ctx_.dialogs().input(platform::FigureInput(
        QStringLiteral("Label for What Student?"),
        QStringLiteral("Enter the Number of the Student for whom you wish to print a label.")));
    if (!answer || answer->isEmpty())
        return;
    // The number is looked up in its wide form, so an entry too large for int cannot wrap round to
    // some other student's number.
    const int64_t number = labels::WideNumber(*answer);
    const int position = labels::LookupLabelStudent(st, number);
    if (position == 0) {
        // The field is an int, so the number is clamped: 3000000000 is stored as 2147483647.
        st.handOver.SelectedNumber = int(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
        RecordNotFoundMessage(ctx_);
        return;
    }
    // Loads the record into StudentRec, from which the message below takes the name.
    GetStudent(st, position);
    // The count is raised before it is used as an index, so slot 0 stays unused and the first
    // student goes into slot 1. Nothing looks for repeats: a student entered twice takes two slots
    // and gets two labels.
    HeldStudentLabels[std::size_t(++HeldLabelCount)] = position;
    ctx_.dialogs().message(QStringLiteral("Print One Student"),
                           QStringLiteral("Print information for ") + st.files.StudentRec.Name +
                               crlf + QStringLiteral("has been memorized."),
                           Icon::None);
}

void frmLabels::PrintHeldLabels() {
    // Copies slots 1 to HeldLabelCount. With 3 held, that is begin() + 1 up to, but not including,
    // begin() + 4.
    const std::vector<int> held(HeldStudentLabels.begin() + 1,
                                HeldStudentLabels.begin() + 1 + HeldLabelCount);
    // The namespace must be written out, as the bare name would mean this method itself.
    labels::PrintHeldLabels(ctx_, labelKind(), held);
    HeldLabelCount = 0;
    HeldStudentLabels.fill(0);
}

// --- the options ------------------------------------------------------------------------

void frmLabels::optMailing_Click(int index) {
    ChooseOption(optMailing, index);
    // Held labels block only the options for family and non-family labels; the other choices can
    // still be made while labels wait.
    if (HeldLabelCount > 0 && (index == 0 || index == 1)) {
        ctx_.dialogs().beep();
        ctx_.dialogs().message(QStringLiteral("One Student Labels"),
                               QStringLiteral("You must first print the One Student labels which "
                                              "are in memory."),
                               Icon::Critical);
        return;
    }
    // Mailing and class choices exclude each other; optClass_Click does the reverse for options 0
    // to 3.
    clearAll(optClass);
    // Everything is enabled first and the blocks below then narrow it, so their order matters. For
    // index 4, codes are switched off, both sort options are disabled and cleared, and the last
    // block brings back sort option 0 alone, enabled and checked.
    for (QRadioButton* o : optSort)
        o->setEnabled(true);
    ChooseOption(optSort, 0);
    chkCodes->setEnabled(true);
    if (index >= 1 && index <= 4) {
        chkCodes->setEnabled(false);
        txtCodes->clear();
        txtCodes->setEnabled(false);
    }
    if (index == 0) {
        chkCodes->setEnabled(true);
        txtCodes->setEnabled(true);
    }
    // These choices take no sort order from the user, so the sort options are closed; options 4
    // and 5 get the first one back just below.
    if (index >= 2) {
        for (QRadioButton* o : optSort)
            o->setEnabled(false);
        optSort[0]->setChecked(false);
        clearAll(optClass);
    }
    if (index == 4 || index == 5) {
        optSort[0]->setEnabled(true);
        optSort[0]->setChecked(true);
        chkCodes->setEnabled(false);
    }
}

void frmLabels::optClass_Click(int index) {
    ChooseOption(optClass, index);
    QPalette p = optMailing[0]->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    optMailing[0]->setPalette(p);
    for (int i = 0; i <= 3; ++i)
        optMailing[std::size_t(i)]->setChecked(false);
    // Class labels are offered only in the first sort order, because PrintClassLabels takes no
    // sort argument.
    optSort[0]->setEnabled(true);
    ChooseOption(optSort, 0);
    optSort[1]->setEnabled(false);
    // Unticked before it is disabled, since cmdOk_Click looks only at the tick and not at whether
    // the box is enabled.
    setCodesChecked(false);
    chkCodes->setEnabled(false);
}

// Sort option 1 is postal code order, which PrintCodeLabels has no argument for, so choosing it
// drops the codes as well.
void frmLabels::optSort_Click(int index) {
    ChooseOption(optSort, index);
    if (index == 1) {
        setCodesChecked(false);
        chkCodes->setEnabled(false);
    } else {
        chkCodes->setEnabled(true);
    }
}

void frmLabels::chkCodes_Click() {
    // The text box has to be visible before it is given the focus below.
    txtCodes->setVisible(chkCodes->isChecked());
    if (chkCodes->isChecked()) {
        txtCodes->setFocus(Qt::OtherFocusReason);
    } else {
        txtCodes->clear();
    }
}

// Does its own clearing and hiding instead of counting on chkCodes_Click, because setting a check
// box from code does not emit clicked. Passing true changes the tick only and leaves the text box
// as it is.
void frmLabels::setCodesChecked(bool checked) {
    chkCodes->setChecked(checked);
    if (!checked) {
        txtCodes->clear();
        txtCodes->hide();
    }
}

// Only the two range options have a help topic here; a right click on another index does nothing.
void frmLabels::optMailing_RightClick(int index) {
    if (index == 4)
        ShowHelpTopic(ctx_, help::MailingLabelsFromSNToSN);
    else if (index == 5)
        ShowHelpTopic(ctx_, help::MailingLabelsFromRNToRN);
}

// Dark red on pale yellow marks the box being typed in; blue on white is its resting look.
void frmLabels::rangeBoxFocus(QLineEdit* box, bool entered) {
    if (entered)
        colour(box, QColor(255, 255, 192), PaletteRed);
    else
        colour(box, PaletteWhite, QColor(0, 0, 255));
}

// The codes box is inverted while in use, white on dark red, and goes back to dark green on white.
void frmLabels::codesFocus(bool entered) {
    if (entered)
        colour(txtCodes, PaletteRed, PaletteWhite);
    else
        colour(txtCodes, PaletteWhite, QColor(0, 64, 0));
}

// --- the other buttons ---------------------------------------------------------------------

void frmLabels::cmdFonts_Click() {
    auto& p = ctx_.state.print;
    // The job and the suggested font are stored in the shared print state before the chooser is
    // called.
    p.PrintJobId = printjob::Labels;
    p.SuggestedFontName = QStringLiteral("Courier  or  Courier New");
    p.SuggestedFontSize = 10;
    // A result of 2 leaves the label text as it was; any other result is shown as a font chosen.
    if (PrintSupport(ctx_).ChooseFontForPrintJob() != 2)
        Label2->setText(QStringLiteral("Font Selected!"));
}

void frmLabels::cmdNudge_Click() {
    frmNudge::open(ctx_, this, QStringLiteral("L"));
}

void frmLabels::cmdHelp_Click() {
    ShowHelpTopic(ctx_, help::MailingAndOtherLabels);
}

void frmLabels::cmdFind_Click() {
    FindStudent(ctx_);
}

// --- leaving ---------------------------------------------------------------------------------

void frmLabels::btnEsc_Click() {
    ProgramState& st = ctx_.state;
    if (HeldLabelCount > 0) {
        ctx_.dialogs().beep();
        // Only No drops the held labels: Esc and the close box stay with them.
        MessageSpec question{
            QStringLiteral("Label Print Job Pending"),
            QStringLiteral("You have ") + PrintSupport::signedForm(HeldLabelCount) +
                QStringLiteral(" label(s) in memory not yet printed.  If you exit the Printing "
                               "Labels Window, that print job will be lost.") +
                st.CrLf + st.CrLf + QStringLiteral("Do you want to print that job?"),
            Icon::Critical, Buttons::YesNo};
        question.escape = Answer::Cancel;
        const Answer a = ctx_.dialogs().message(question);
        // Yes prints and keeps the window open. The list is then empty, so the next Esc leaves
        // without asking.
        if (a == Answer::Yes) {
            PrintHeldLabels();
            return;
        }
        if (a == Answer::Cancel)
            return;
    }
    FirstClassNumber = 0;
    HeldLabelCount = 0;
    HeldStudentLabels.fill(0);
    st.handOver.CallerCode = QStringLiteral("M");
    // Set before the window is hidden and unloaded, so that a close event arriving from here on is
    // accepted instead of starting this routine again.
    left_ = true;
    hide();
    // Without a navigator the window is just hidden. Unloading comes last, and no member is used
    // after it, since the window may be gone by then.
    if (Navigator* nav = ctx_.navigator) {
        nav->returnToCaller(QStringLiteral("M"));
        nav->unload(QStringLiteral("frmLabels"));
    }
}

void frmLabels::closeEvent(QCloseEvent* event) {
    if (left_) {
        event->accept();
        return;
    }
    // The close box runs Esc: held labels are offered first, and printing
    // them keeps the window open.
    event->ignore();
    // The event was refused, but when the user does leave, btnEsc_Click hides the window itself.
    btnEsc_Click();
}

} // namespace bv
