/*
 * Runs the cards window: the user picks a card kind and for whom, and the window gathers record
 * positions and hands them to the cards routines. cmdCommand_Click is the main path; for a range
 * of students it only opens a frame, and cmdOkWhatStudents_Click carries on from there. Both end
 * in printKind, except for kind 8, which has its own printing routine. sheet_ lives as long as the
 * window and carries the state of the sheet from one run to the next, so leaving first settles any
 * cards still held.
 */
#include "reports/windows/frmCards.h"

#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/windows/centring.h"
#include "core/windows/frmInput.h"
#include "core/windows/frmNudge.h"
#include "core/windows/navigator.h"
#include "records/classdata.h"
#include "records/codedefinitions.h"
#include "reports/labels.h"
#include "reports/queries.h"
#include "reports/windows/optionarrays.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <numeric>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::InputSpec;
using platform::MessageSpec;

void frmCards::registerWith(Navigator& navigator, AppContext& ctx) {
    // The lambda keeps a reference to ctx, so ctx must outlive the registration. Form_Load runs
    // before the window is handed over, so callers get it with its data loaded.
    navigator.registerWindow(QStringLiteral("frmCards"), [&ctx] {
        auto* w = new frmCards(ctx);
        w->Form_Load();
        return w;
    });
}

void frmCards::Form_Load() {
    ProgramState& st = ctx_.state;
    centreOnScreen(this, 900);
    ReadCodeDefinitions(st);
    LoadClassCount(st);
    labels::EnsureNameOrders(st);
    sheet_.LastCardTop = 0;
}

int frmCards::cardKind() const {
    return ChosenOption(optType);
}

int frmCards::whom() const {
    return ChosenOption(optWhom);
}

// --- choices ----------------------------------------------------------------------------------

void frmCards::optType_Click(int index) {
    ChooseOption(optType, index);
    // Only the card count restarts; sheet_.held is not touched, so cards already waiting are still
    // asked about on leaving.
    sheet_.CardsOnPage = 0;
    // Disabling the options does not uncheck them, and cmdCommand_Click looks at whom() before it
    // tests for kind 8, so a class chosen earlier still asks for its number.
    for (QRadioButton* o : optWhom)
        o->setEnabled(index != 8);
}

void frmCards::optWhom_Click(int index) {
    ChooseOption(optWhom, index);
    sheet_.CardsOnPage = 0;
}

void frmCards::optWhom_RightClick(int index) {
    if (index == 3)
        ShowHelpTopic(ctx_, help::CardsFromSNToSN);
}

// --- printing ---------------------------------------------------------------------------------

void frmCards::cmdCommand_Click(int index) {
    ProgramState& st = ctx_.state;
    // Index 0 chooses the font and prints nothing; any other index starts a print run.
    if (index == 0) {
        auto& p = st.print;
        p.PrintJobId = printjob::RecordCards;
        p.SuggestedFontName = QStringLiteral("Courier New");
        p.SuggestedFontSize = 8;
        if (PrintSupport(ctx_).ChooseFontForPrintJob() != 2)
            Label1->setText(QStringLiteral("Font Selected!"));
        return;
    }
    // Cleared at the start of each run so that the class of an earlier run does not limit this
    // one.
    CardClassNumber = 0;
    const int forWhom = whom();
    if (forWhom == 1) {
        const QString answer =
            ctx_.dialogs()
                .input(platform::FigureInput(
                    QStringLiteral("Cards for What Class?"),
                    QStringLiteral("Enter the Number of the Class for which you wish "
                                   "to print cards.")))
                .value_or(QString());
        // A cancelled input arrives as an empty string through value_or, so cancelling and
        // entering nothing both end the run without a message.
        if (answer.isEmpty())
            return;
        const int64_t number = queries::TypedNumber(answer);
        // The number stays 64 bits wide until it is known to lie between 1 and the class count;
        // only then is the cast to int sure to keep its value.
        if (number < 1 || number > LoadClassCount(st)) {
            DataEntryProblem(ctx_, QStringLiteral("There is no such Class Number."));
            CardClassNumber = 0;
            return;
        }
        CardClassNumber = int(number);
    }
    std::vector<int> positions;
    if (forWhom == 2) {
        const QString answer =
            ctx_.dialogs()
                .input(platform::FigureInput(
                    QStringLiteral("Card for What Student?"),
                    QStringLiteral("Enter the Number of the Student for whom you "
                                   "wish to print a card.")))
                .value_or(QString());
        if (answer.isEmpty())
            return;
        const int64_t number = queries::TypedNumber(answer);
        const int position = labels::LookupLabelStudent(st, number);
        if (position == 0) {
            // The number was not found and may not fit an int, so it is clamped: 3000000000
            // becomes 2147483647.
            st.handOver.SelectedNumber = int(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
            RecordNotFoundMessage(ctx_);
            st.handOver.LookupFailed = 0;
            return;
        }
        st.handOver.SelectedNumber = int(number);
        positions = {position};
    }
    // The run pauses here. The frame's OK button continues it in cmdOkWhatStudents_Click, with
    // CardClassNumber still 0.
    if (forWhom == 3) {
        frameWhatStudents->show();
        txtFromStudent->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (cardKind() == 8) {
        cards::PrintOneCardPerPage(ctx_, sheet_, CardClassNumber);
        return;
    }
    if (forWhom != 2) {
        labels::EnsureNameOrders(st);
        // Entry 0 is not a student, so copying starts one further on; begin() + 1 needs that entry
        // to exist, which is why the name orders are seen to first. A class run passes the whole
        // order too, together with its class number.
        positions.assign(st.files.StudentsByName.begin() + 1, st.files.StudentsByName.end());
    }
    printKind(positions, forWhom == 2);
}

void frmCards::printKind(const std::vector<int>& positions, bool oneStudent) {
    const int kind = cardKind();
    // Kind 8 and a missing choice end here without printing. The message is confirmed before
    // PrintCards is called, so refusing it leaves the sheet as it was.
    if (kind < 0 || kind > 7)
        return;
    if (cards::IsScheduleCard(kind) && !ConfirmScheduleMessage())
        return;
    cards::PrintCards(ctx_, sheet_, cards::CardRun{kind, positions, oneStudent, CardClassNumber});
}

bool frmCards::ConfirmScheduleMessage() {
    HandOverState& h = ctx_.state.handOver;
    const QString crlf = ctx_.state.CrLf;
    const Answer keep = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("SSC Message"),
        QStringLiteral("The current SSC Message is:") + crlf + crlf + h.HandOverText + crlf + crlf +
            QStringLiteral("Do you want to keep it?"),
        Icon::None, Buttons::YesNo, 1, false});
    if (keep == Answer::No) {
        // The input window answers by CallerCode "C"; the lists window still
        // returns by its own code afterwards.
        const QString caller = h.CallerCode;
        frmInput::edit(ctx_, QStringLiteral("C"), QString());
        h.CallerCode = caller;
        // Left without saving: the run stops as for an empty message.
        if (h.HandOverText == QLatin1String("."))
            h.HandOverText.clear();
    }
    // Answering Yes to an empty message also gives false, so schedule cards are not printed
    // without a text.
    return !h.HandOverText.isEmpty();
}

void frmCards::cmdOkWhatStudents_Click() {
    ProgramState& st = ctx_.state;
    const int64_t from = queries::TypedNumber(txtFromStudent->text());
    const int64_t to = queries::TypedNumber(txtToStudent->text());
    const int64_t count = st.files.StudentCount;
    // Equal numbers are allowed and give one card. Both ends are checked against StudentCount
    // before the casts to int below, and on a bad entry the frame stays open for another try.
    if (from < 1 || from > count || to < 1 || to > count || from > to) {
        DataEntryProblem(ctx_, QStringLiteral("You have not entered valid Record Numbers") +
                                   st.CrLf + QStringLiteral("in chronological sequence."));
        txtFromStudent->clear();
        txtToStudent->clear();
        txtFromStudent->setFocus(Qt::OtherFocusReason);
        return;
    }
    frameWhatStudents->hide();
    if (cardKind() == 8)
        return;
    // The numbers serve directly as record positions: 5 to 8 gives four entries, 5, 6, 7 and 8, in
    // file order and not by name.
    std::vector<int> positions(std::size_t(to - from + 1));
    std::iota(positions.begin(), positions.end(), int(from));
    printKind(positions, false);
}

void frmCards::cmdCancelWhatStudents_Click() {
    frameWhatStudents->hide();
}

// --- the other buttons ---------------------------------------------------------------------

void frmCards::cmdNudge_Click() {
    frmNudge::open(ctx_, this, QStringLiteral("C"));
}

void frmCards::cmdHelp_Click() {
    ShowHelpTopic(ctx_, help::PrintingRecordAndScheduleCards);
}

void frmCards::cmdFind_Click() {
    FindStudent(ctx_);
}

// --- leaving ---------------------------------------------------------------------------------

namespace {

// Yes prints the cards held, No leaves them unprinted. With cards held, Esc and
// the close box answer Cancel: the window stays with them.
Answer askExiting(AppContext& ctx, bool held) {
    MessageSpec question{
        QStringLiteral("Exiting Cards"),
        QStringLiteral("If you have individual cards still in the printer which have not "
                       "yet been printed, click the YES button to print them and clear the "
                       "printer buffer; otherwise, click NO to exit this window."),
        Icon::None, Buttons::YesNo, 1, false};
    if (held)
        question.escape = Answer::Cancel;
    return ctx.dialogs().message(question);
}

} // namespace

// Esc asks only when cards are held, whereas closeEvent asks whenever the window has not yet been
// left.
void frmCards::cmdEsc_Click() {
    if (sheet_.held && !settleHeldCards())
        return;
    leave();
}

// Returns false only for Cancel, which keeps the window open. No returns true without printing,
// and Yes ends the held sheet first.
bool frmCards::settleHeldCards() {
    const Answer a = askExiting(ctx_, sheet_.held);
    if (a == Answer::Cancel)
        return false;
    if (a == Answer::Yes)
        cards::EndHeldSheet(ctx_, sheet_);
    return true;
}

void frmCards::leave() {
    if (left_)
        return;
    // Set before the unload below, so that a second call does nothing and a close event arriving
    // meanwhile is accepted without asking again.
    left_ = true;
    hide();
    if (Navigator* nav = ctx_.navigator) {
        if (QWidget* lists = nav->window(QStringLiteral("frmLists"))) {
            // The lists window is enabled before it is activated, since a disabled window takes no
            // input. Unloading this window comes last, after its members have been used.
            lists->setEnabled(true);
            lists->activateWindow();
        }
        nav->unload(QStringLiteral("frmCards"));
    }
}

void frmCards::closeEvent(QCloseEvent* event) {
    if (left_) {
        event->accept();
        return;
    }
    // Refused at first, so that Cancel leaves the window standing; otherwise leave() takes it down
    // through the navigator and gives control back to the lists window.
    event->ignore();
    if (settleHeldCards())
        leave();
}

} // namespace bv
