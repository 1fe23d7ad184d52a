/*
 * Runs the message-box and help routines against scripted dialogs and compares what they show with
 * the exact wording. One test walks a table in which each entry pairs a routine with the box it
 * must produce, with state and fakes made anew for each entry. The others check that answers come
 * back to the caller, that the completion signal goes out once, and that the help settings are in
 * place when the help window opens.
 */
#include "core/messages.h"
#include "support/fakeservices.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace bv;
using bv::platform::Answer;
using bv::platform::Buttons;
using bv::platform::Icon;
using bv::test::FakeServices;

namespace {

// The show function gives every routine the same signature, whatever arguments it takes.
// beepBefore is compared with the flag recorded with the box and beepsAfter with the fake's beep
// counter; the question boxes expect true and 0, so the counter leaves out the beep that belongs
// to the box itself.
struct MessageCase {
    const char* name;
    std::function<Answer(AppContext&)> show;
    QString title;
    QString text;
    Icon icon;
    Buttons buttons;
    bool beepBefore;
    int beepsAfter;
    bool emptiesProblemText;
};

const QString CrLf = QStringLiteral("\r\n");

std::vector<MessageCase> cases() {
    return {
        {"OperationCompleteMessage", [](AppContext& c) { return OperationCompleteMessage(c); },
         "Brelvano Ok . . .", "Operation has been completed.", Icon::None, Buttons::OK, false, 0,
         false},
        {"DataEntryProblem",
         [](AppContext& c) { return DataEntryProblem(c, QStringLiteral("Bad tuition.")); },
         "Brelvano Data Entry Problem",
         "Sorry, Brelvano can't process that." + CrLf + "Make sure that your entry is within the" +
             CrLf + "specified requested range and that it" + CrLf + "references valid data." +
             CrLf + CrLf + "Bad tuition." + CrLf + CrLf + "Please, enter again, or see the Manual.",
         Icon::Information, Buttons::OK, true, 1, true},
        {"NoRecordsMessage", [](AppContext& c) { return NoRecordsMessage(c); },
         "Brelvano Data Entry Problem",
         "Sorry, Brelvano can't process that." + CrLf + "Make sure that your entry is within the" +
             CrLf + "specified requested range and that it" + CrLf + "references valid data." +
             CrLf + CrLf + "Not available - you have NO STUDENTS" + CrLf + CrLf +
             "Please, enter again, or see the Manual.",
         Icon::Information, Buttons::OK, true, 1, true},
        {"RecordNotFoundMessage", [](AppContext& c) { return RecordNotFoundMessage(c); },
         "Brelvano Data Entry Problem",
         "Brelvano can't find Student 45." + CrLf + CrLf + "You seem to have entered a number for" +
             CrLf + "which there is no currently registered student." + CrLf + CrLf +
             "Or, Brelvano is attempting to display a student" + CrLf +
             "whose number does not exist, or who has been" + CrLf + "deleted from your school",
         Icon::Critical, Buttons::OK, true, 1, true},
        {"InvalidCategoryMessage", [](AppContext& c) { return InvalidCategoryMessage(c); },
         "BrelvanoData Entry Problem",
         "That is not a valid Income Category." + CrLf + CrLf +
             "The Category Number must be from 1 thru 20." + CrLf + CrLf +
             "The Category must be an ACTIVE category." + CrLf +
             "That means that you must have assigned it a label.",
         Icon::Critical, Buttons::OK, false, 1, true},
        {"AskRecordCategoryPaid", [](AppContext& c) { return AskRecordCategoryPaid(c); },
         "Category Status?",
         "The resulting balance is zero." + CrLf + CrLf + "Record this category as PAID?",
         Icon::Question, Buttons::YesNo, true, 0, false},
        {"NoChargeDueWarning", [](AppContext& c) { return NoChargeDueWarning(c); },
         "Posting A Payment -- Warning",
         "There is no charge due!" + CrLf + CrLf + "DO YOU WANT TO POST A CHARGE?" + CrLf + CrLf +
             "Failure to do so will result in a CREDIT BALANCE" + CrLf +
             "after posting the payment.",
         Icon::Question, Buttons::YesNoCancel, true, 0, false},
    };
}

} // namespace

TEST(Messages, EachRoutineShowsItsExactBox) {
    for (const MessageCase& c : cases()) {
        SCOPED_TRACE(c.name);
        // New objects for each entry keep the boxes and beeps of the previous entry out of the
        // counts below.
        ProgramState state;
        // RecordNotFoundMessage must put this number into its text, as "Student 45".
        state.handOver.SelectedNumber = 45;
        // Filled beforehand, because a text that was empty from the start could not show which
        // routines clear it and which leave it alone.
        state.handOver.ProblemText = QStringLiteral("Bad tuition.");
        FakeServices fake;
        AppContext ctx{state, fake.services()};
        // The scripted answer has to be one the box can give; Yes is among the buttons of both
        // YesNo and YesNoCancel.
        fake.dialogs.expectMessage(c.title, c.buttons == Buttons::OK ? Answer::OK : Answer::Yes);

        const Answer a = c.show(ctx);

        // An ASSERT rather than an EXPECT, since the next line indexes the first box.
        ASSERT_EQ(fake.dialogs.shown().size(), 1u);
        const auto& box = fake.dialogs.shown()[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.beep, c.beepBefore);
        EXPECT_EQ(fake.dialogs.beeps(), c.beepsAfter);
        EXPECT_EQ(a, box.answer);
        EXPECT_EQ(state.handOver.ProblemText.isEmpty(), c.emptiesProblemText);
    }
}

TEST(Messages, QuestionsHandBackTheAnswer) {
    ProgramState state;
    FakeServices fake;
    AppContext ctx{state, fake.services()};
    // No and Cancel differ from the Yes used by the table test, so a routine that handed back a
    // fixed answer would fail here.
    fake.dialogs.expectMessage("Category Status?", Answer::No)
        .expectMessage("Posting A Payment -- Warning", Answer::Cancel);
    EXPECT_EQ(AskRecordCategoryPaid(ctx), Answer::No);
    EXPECT_EQ(NoChargeDueWarning(ctx), Answer::Cancel);
}

TEST(Messages, OperationCompleteShowsTheMainPictureAgain) {
    ProgramState state;
    FakeServices fake;
    AppContext ctx{state, fake.services()};
    // The spy must be connected before the call, or the signal would be missed.
    QSignalSpy spy(&state, &ProgramState::operationCompleted);
    fake.dialogs.expectMessage("Brelvano Ok . . .");
    OperationCompleteMessage(ctx);
    EXPECT_EQ(spy.count(), 1);
}

TEST(Messages, HelpTopicsOfThePostingWindows) {
    struct Seen {
        int first, last, top;
        QString title;
    };
    ProgramState state;
    FakeServices fake;
    AppContext ctx{state, fake.services()};
    std::vector<Seen> seen;
    // Copies the help settings at the moment the window would open. HelpTopTwips is 0 again once
    // the routine has returned, so reading it afterwards would miss the 2600.
    ctx.helpWindow = [&] {
        seen.push_back({state.help.HelpFirstLine, state.help.HelpLastLine, state.help.HelpTopTwips,
                        state.help.HelpTitle});
    };
    HelpIncomePostingDate(ctx);
    HelpEnteringPayment(ctx);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, 1013);
    EXPECT_EQ(seen[0].last, 1040);
    EXPECT_EQ(seen[0].title, "Income Posting Date");
    EXPECT_EQ(seen[0].top, 0);
    EXPECT_EQ(seen[1].first, 778);
    EXPECT_EQ(seen[1].last, 802);
    EXPECT_EQ(seen[1].title, "Entering A Payment");
    EXPECT_EQ(seen[1].top, 2600);
    EXPECT_EQ(state.help.HelpTopTwips, 0); // one showing only
}
