// The rows of the labels, cards, queries and the record analysis.

#include "everyprintout.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "receivables/arlabels.h"
#include "reports/cards.h"
#include "reports/incomequeries.h"
#include "reports/labels.h"
#include "reports/queries.h"
#include "reports/queryschool.h"
#include "reports/recordanalysis.h"

namespace bv::test {
namespace {

using namespace cards;
using namespace queries;
using legacy::padTo;
using platform::Answer;

// Students with names, guardians and addresses as long as their fields take,
// in ten classes; one family. Adams owes tuition, for the receivables labels.
struct LabelSchool : QuerySchool {
    // Takes the students the base class has stored, stretches their fields and writes them back,
    // then adds a family and ten classes. The student and family files are opened last, so nothing
    // is loaded from the shorter records.
    LabelSchool() {
        QList<StudentRecord> all = env.school.readRecords<StudentRecord>(
            env.school.inYearStudio("STUDENTS.DAT"));
        for (StudentRecord& r : all) {
            // The surname with its comma and space takes 22 of the 30 characters, which leaves
            // eight for the old name. Anything longer is cut by left(30), so the field is never
            // exceeded.
            r.Name = padTo(QStringLiteral("Montgomery-Whitfield, ") + r.Name.trimmed(), 30).left(30);
            r.Guardian = QStringLiteral("Alexandra Montgomery-Whitfield");
            r.Address = QStringLiteral("12345 Northwest Evergreen Blvd.");
            r.City = QStringLiteral("Independence   ");
            // Slot 1 of both arrays belongs together, and ReceivablesLabels ticks the same index.
            // Moving one without the other would leave that printout without anyone to print.
            r.Statuses[1] = QStringLiteral("+");
            r.Balances[1] = *Currency::parse("40");
        }
        QByteArray bytes;
        for (const StudentRecord& r : all)
            bytes += r.encode();
        // Replaces the whole file, with the records in the order they were read. Appending would
        // leave the short versions in front of the long ones.
        env.school.writeFile(env.school.inYearStudio("STUDENTS.DAT"), bytes);
        FamilyRecord f = household(3, "Montgomery-Whitfield", "", "       ");
        f.MailingName = QStringLiteral("The Montgomery-Whitfield Family ");
        f.Address = QStringLiteral("12345 Northwest Evergreen Blvd.");
        f.City = QStringLiteral("Independence   ");
        f.Statuses[1] = QStringLiteral("+");
        env.school.appendRecords(env.school.inYearStudio("FAMILY.DAT"), QList<FamilyRecord>{f});
        QList<ClassRecord> classes;
        for (int c = 1; c <= 10; ++c)
            classes << makeClass(c, "Mon", " 4:00P- 5:00", "Ballet and Tap " + QString::number(c),
                                 "1*16", 60, "40.00");
        env.school.appendRecords(env.school.inYearStudio("CLASS.DAT"), classes);
        // EXPECT and not ASSERT, because googletest's ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        EXPECT_EQ(OpenFamilyFile(env.ctx), Flow::Continue);
        env.state.config.ConfigOptions[15] = "20";
    }
    FakeDialogs& boxes() { return env.fakes.dialogs; }
};

// Part of the address given to the students and to the family alike, so one text serves both kinds
// of label.
const char* const Street = "Evergreen Blvd";

// Serves the three label layouts. The question is answered No, so the labels are not addressed to
// the guardian, and the surname looked for is also part of each student's name.
void NonStudentLabels(const AtFont& font, LabelKind kind) {
    LabelSchool s;
    font.start(s.env);
    s.boxes().expectMessage("Label Addressed To Guardian . . . ?", Answer::No);
    font.printsThenDone(s.boxes());
    labels::PrintNonFamilyLabels(s.env.ctx, kind, false);
    font.printed(s.env, {"Montgomery-Whitfield", Street, "Independence"});
}

// The text checked is the family's mailing name, which differs from the plain surname given to
// household.
void FamilyLabels(const AtFont& font) {
    LabelSchool s;
    font.start(s.env);
    s.boxes().expectMessage("Family Labels", Answer::OK);
    font.printsThenDone(s.boxes());
    labels::PrintFamilyLabels(s.env.ctx, LabelKind::OneByTwoFiveEighths, false);
    font.printed(s.env, {"The Montgomery-Whitfield Family", Street});
}

// Both questions are queued before the print, in the order they come up. The name looked for is
// the guardian's, not the student's.
void CodeLabels(const AtFont& font) {
    LabelSchool s;
    font.start(s.env);
    s.boxes().expectMessage("Include Code on Label?", Answer::Yes)
        .expectMessage("Labels by Codes", Answer::Yes);
    font.printsThenDone(s.boxes());
    labels::PrintCodeLabels(s.env.ctx, LabelKind::OneByTwoFiveEighths, "A");
    font.printed(s.env, {"Alexandra Montgomery-Whitfield", Street});
}

void ClassLabels(const AtFont& font) {
    LabelSchool s;
    font.start(s.env);
    font.printsThenDone(s.boxes());
    labels::PrintClassLabels(s.env.ctx, LabelKind::OneByTwoFiveEighths, 1, 1, 10);
    font.printed(s.env, {"Montgomery-Whitfield", Street});
}

void ReceivablesLabels(const AtFont& font) {
    LabelSchool s;
    font.start(s.env);
    // The braces clear every category, so only index 1 is ticked, the one LabelSchool fills with a
    // balance of 40.
    CategoryChecks checked{};
    checked[1] = true;
    // Builds the name order before the labels are asked for, since the call below gets only the
    // context and the ticked categories.
    labels::EnsureNameOrders(s.env.state);
    s.boxes().expectMessage("AR Mailing Labels", Answer::OK);
    font.printsThenDone(s.boxes());
    EXPECT_TRUE(ARMailingLabels(s.env.ctx, checked));
    font.printed(s.env, {"Montgomery-Whitfield", Street});
}

// The name order counts from 1, so slot 0 is skipped: slots 0 to 3 give three student numbers. It
// has to be built first, as begin() + 1 on an empty list would be invalid.
std::vector<int> EveryStudent(SchoolEnv& env) {
    labels::EnsureNameOrders(env.state);
    return {env.state.files.StudentsByName.begin() + 1, env.state.files.StudentsByName.end()};
}

// Runs all eight card kinds. The welcome text is set whatever the kind, and only the surname is
// looked for, as that is common to record cards, schedule cards and post cards.
void Cards(const AtFont& font, int kind) {
    LabelSchool s;
    s.env.state.handOver.HandOverText =
        "Welcome back to the new season; classes begin on Monday, September 9.";
    font.start(s.env);
    CardSheet sheet;
    s.boxes().expectMessage("Include Temporarily Deleted Student?", Answer::Yes)
        .expectMessage("Printing Cards", Answer::OK);
    font.printsThenDone(s.boxes());
    EXPECT_TRUE(PrintCards(s.env.ctx, sheet, CardRun{kind, EveryStudent(s.env), false, 0}));
    font.printed(s.env, {"Montgomery-Whitfield"});
}

// Has to equal the number of students that LabelSchool holds, so adding a student to the base data
// means raising it.
constexpr int OneCardPages = 3;

void OneCardPerPage(const AtFont& font) {
    LabelSchool s;
    font.start(s.env);
    CardSheet sheet;
    // Four boxes in a fixed order. The answer No to "test?" leads on to the real cards, and the
    // page count goes to the font because each student takes a page.
    s.boxes().expectMessage("One SRC per Page", Answer::OK)
        .expectMessage("Include Temporarily Deleted Student?", Answer::No)
        .expectMessage("test?", Answer::No)
        .expectMessage("Printing Cards", Answer::OK);
    font.printsThenDone(s.boxes(), OneCardPages); // a page a student
    EXPECT_TRUE(PrintOneCardPerPage(s.env.ctx, sheet, 0));
    font.printed(s.env, {"Montgomery-Whitfield", "Ballet and Tap", Street});
}

// Expects only the input box, with no print offer or done box queued, so the row has no SaysDone.
void ClassCountQuery(const AtFont& font) {
    LabelSchool s;
    font.start(s.env);
    s.boxes().expectInput("? ? In How Many Classes ? ?", "1");
    ListByClassCount(s.env.ctx, QueryChoice{true, false});
    font.printed(s.env, {"Montgomery-Whitfield, Carter", "There are"});
}

void AgeQuery(const AtFont& font) {
    LabelSchool s;
    font.start(s.env);
    // The input comes first and the clipboard question after it. Answering No leaves the list to
    // go to paper, where the check looks for it.
    s.boxes().expectInput("? ? Who is this Age ? ?", "9+").expectMessage("Clipboard?", Answer::No);
    ListAge(s.env.ctx, QueryChoice{true, false});
    font.printed(s.env, {"Montgomery-Whitfield, Adams", "students on this list."});
}

void RecordAnalysisPrintout(const AtFont& font) {
    LabelSchool s;
    font.start(s.env);
    // The year in this title is the one printed in the heading below, so the two texts change
    // together.
    s.boxes().expectMessage("Record Analysis - 0000-00", Answer::Yes)
        .expectMessage("Ready to Print", Answer::OK);
    font.printsThenDone(s.boxes());
    RecordAnalysis(s.env.ctx);
    font.printed(s.env, {"RECORD ANALYSIS 0000-00", "Active Students."});
}

} // namespace

namespace {
// The number in a card row picks the kind. Up to 4, even numbers are record cards and odd ones
// schedule cards, but 5 is the post card and 6 the laser schedule card, so the pattern cannot be
// carried on.
const Printout kReports[] = {
    {"NonFamilyLabelsContinuous",
     [](const AtFont& f) { NonStudentLabels(f, LabelKind::Continuous); }, SaysDone},
    {"NonFamilyLabelsOneByFour", [](const AtFont& f) { NonStudentLabels(f, LabelKind::OneByFour); },
     SaysDone},
    {"NonFamilyLabelsThreeAcross",
     [](const AtFont& f) { NonStudentLabels(f, LabelKind::OneByTwoFiveEighths); }, SaysDone},
    {"FamilyLabels", FamilyLabels, SaysDone},
    {"CodeLabels", CodeLabels, SaysDone},
    {"ClassLabels", ClassLabels, SaysDone},
    {"ReceivablesLabels", ReceivablesLabels, SaysDone},
    {"RecordCardsContinuous", [](const AtFont& f) { Cards(f, 0); }, SaysDone},
    {"ScheduleCardsContinuous", [](const AtFont& f) { Cards(f, 1); }, SaysDone},
    {"RecordCardsIndex", [](const AtFont& f) { Cards(f, 2); }, SaysDone},
    {"ScheduleCardsIndex", [](const AtFont& f) { Cards(f, 3); }, SaysDone},
    {"RecordCardsLaser", [](const AtFont& f) { Cards(f, 4); }, SaysDone},
    {"PostCards", [](const AtFont& f) { Cards(f, 5); }, SaysDone},
    {"ScheduleCardsLaser", [](const AtFont& f) { Cards(f, 6); }, SaysDone},
    {"SchedulePostCards", [](const AtFont& f) { Cards(f, 7); }, SaysDone},
    {"OneRecordCardPerPage", OneCardPerPage, SaysDone},
    {"ClassCountQuery", ClassCountQuery},
    {"AgeQuery", AgeQuery},
    {"RecordAnalysis", RecordAnalysisPrintout, SaysDone},
};
BV_PRINTOUT_TABLE(Reports, kReports);
} // namespace

} // namespace bv::test
