/*
 * Checks the text and figures worked out from recital records, using records built in memory and
 * comparing strings exactly, padding included. For participation, a small program of dances is
 * built, a student's dance numbers are collected from it, and those numbers are judged against a
 * gap. Costs go through two steps in the same way: an amount is taken from free costume text, then
 * set into a report line. The remaining tests cover vendor, family, clipboard, ticket and label
 * layouts.
 */
#include "recital/recitalreports.h"

#include "recital/recitalfiles.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::recital;

namespace {

// Builds count dances with the student cast in those listed, by one-based number. A repeated
// number takes the next free slot, so {4, 4} fills slots 1 and 2 of dance 4. Values must lie
// within 1 to count.
QList<DanceRecord> dancesWith(int count, int student, std::initializer_list<int> in) {
    QList<DanceRecord> dances(count);
    for (int d : in) {
        int slot = 1;
        while (dances[d - 1].Cast[std::size_t(slot)] != 0)
            ++slot;
        dances[d - 1].Cast[std::size_t(slot)] = int16_t(student);
    }
    return dances;
}

} // namespace

TEST(RecitalReports, ParticipationProblemsByGap) {
    struct Case {
        std::initializer_list<int> dances;
        int gap;
        bool problem;
    };
    // A problem is a difference between neighbouring numbers that is no larger than the gap: with
    // gap 3, 4 and 7 clash but 4 and 8 do not. {2, 9, 10} shows that later pairs count too, and a
    // single dance has no pair to clash.
    const Case cases[] = {
        {{4, 6}, 3, true},  {{4, 7}, 3, true},  {{4, 8}, 3, false}, {{4, 5}, 1, true},
        {{4, 6}, 1, false}, {{4, 4}, 1, true},  {{4}, 3, false},    {{2, 9, 10}, 1, true},
    };
    for (const Case& c : cases) {
        const QList<int> in = DancesOfStudent(dancesWith(10, 21, c.dances), 21);
        // A student cast twice in one dance is listed twice, so {4, 4} comes back unmerged.
        EXPECT_EQ(in, QList<int>(c.dances));
        EXPECT_EQ(HasParticipationProblem(in, c.gap), c.problem) << in.first() << " gap " << c.gap;
    }
    // The name takes 20 columns and each number is right-aligned in four, so the first 4 lands in
    // column 24.
    const QList<int> twice{4, 4, 8};
    EXPECT_EQ(ParticipationLine(QStringLiteral("Calloway, Priya"), twice, 20),
              "Calloway, Priya        4   4   8");
    EXPECT_EQ(ParticipationClipboardLine(QStringLiteral("Calloway, Priya"), {4, 12}),
              "Calloway, Priya               \t  # 4  # 12");
    // A gap of three is spelled out as a word, while 1 is printed as a digit.
    EXPECT_EQ(ProblemListClosingLine(3),
              "These students have less than three numbers between their dances.");
    EXPECT_EQ(ProblemListClosingLine(1),
              "These students have less than 1 numbers between their dances.");
}

TEST(RecitalReports, CostumeCosts) {
    struct Case {
        const char* costume;
        const char* line;
    };
    // The first dollar sign decides, blanks after it are skipped, and text without one costs
    // $0.00. A comma is accepted in 1,250 where three digits follow, but in "12,5" it ends the
    // amount at 12.
    const Case cases[] = {
        {"Red $35.50", "  Dance 3 Waltz               $35.50"},
        {"$ 12", "  Dance 3 Waltz               $12.00"},
        {"Blue tutu", "  Dance 3 Waltz                $0.00"},
        {"2 x $9.99 and $5", "  Dance 3 Waltz                $9.99"},
        {"Gold $1,250.00", "  Dance 3 Waltz              $1,250.00"},
        {"$12,5 each", "  Dance 3 Waltz               $12.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CostumeCostLine(3, QStringLiteral("Waltz"), CostumeCost(QString::fromLatin1(c.costume))),
                  QString::fromLatin1(c.line));
}

TEST(RecitalReports, VendorFamilyAndClipboardLines) {
    QList<DanceRecord> dances(3);
    dances[0].DanceName = "Waltz";
    dances[0].Costume = "Red $35.50";
    dances[0].CostumeSource = "Dance ACME";
    dances[2].DanceName = "Tango";
    dances[2].CostumeSource = "acme";
    // The vendor is matched within the source text, so "Dance ACME" is listed, while dance 3 with
    // "acme" is left out. The printed 1 is the position in the list.
    EXPECT_EQ(VendorListLines("Performance-1 Spring", dances, "ACME"),
              (QStringList{"Performance-1 Spring ", "", "Costume Vendor: ACME", "",
                           "     1 Waltz                    ",
                           "       Red $35.50                    ", ""}));
    EXPECT_EQ(FamilyLine(3, "Smith"), "    3 Smith                         ");
    // The mark has its own column and the number is right-aligned in five, so marked and unmarked
    // lines stay level.
    EXPECT_EQ(FamilyMemberLine(true, 12, "Smith, Jane  "), "    *   12 Jane Smith");
    EXPECT_EQ(FamilyMemberLine(false, 7, "Smith, Tom"), "         7 Tom Smith");

    DanceRecord d;
    d.DanceName = "Waltz";
    d.Classes = {0, 3, 0, 5, 0};
    StudentRecord jane;
    jane.Name = "Smith, Jane";
    const QString text = DanceClipboardText("Performance-1 Spring", 2, d, {jane});
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    const QStringList lines = text.split(QLatin1Char('\r'));
    // Nine lines each end in a bare carriage return, so splitting leaves an empty tenth item.
    EXPECT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[1], "Dance 2 Waltz");
    EXPECT_EQ(lines[3], "Class(es): 3 : 5 ");
    EXPECT_EQ(lines[8], "Jane Smith");
    EXPECT_EQ(lines[9], "");
}

TEST(RecitalReports, TicketColumnsAndLabelLines) {
    struct Case {
        int length, width, column;
    };
    // The one-based column fits width / 2 - length / 2 + 1, with halves going to the even number:
    // 79 in 80 gives 1.5 and so 2, while 9 in 80 gives 36.5 and so 36. Text wider than the line
    // starts at column 1.
    const Case cases[] = {{79, 80, 2}, {80, 80, 1}, {95, 80, 1}, {49, 50, 2},
                          {50, 50, 1}, {8, 50, 22}, {9, 80, 36}, {0, 80, 41}};
    for (const Case& c : cases)
        EXPECT_EQ(TicketColumn(c.length, c.width), c.column) << c.length << "/" << c.width;

    // With a "-", the text starts two characters after the first one, skipping the performance
    // digit; kind 2 also drops the leading blank. The long label comes out as its first 28
    // characters.
    const struct {
        const char* caption;
        int kind;
        const char* text;
    } performances[] = {
        {"Performance-1 Spring Show", 1, " Spring Show"},
        {"Performance-1 Spring Show", 2, "Spring Show"},
        {"Performance-2 - Winter Gala", 0, " - Winter Gala"},
        // Right after a performance is created its caption is the label as
        // typed, with no "-": the label prints whole, not from its second letter.
        {"Spring Show", 0, "Spring Show"},
        {"Spring Show", 1, "Spring Show"},
        {"Spring Show", 2, "Spring Show"},
        {"An Evening of Dance in Forty Two Parts and More", 2, "An Evening of Dance in Forty"},
    };
    for (const auto& c : performances)
        EXPECT_EQ(LabelPerformanceText(c.caption, c.kind), QString(c.text)) << c.caption << " " << c.kind;
    const QString line = QStringLiteral(" Abernathy-Whitfield, Lucy Anne 00021 F-00003");
    // The leading blank goes and the name is cut to 15 characters, so both numbers still fit
    // whole.
    EXPECT_EQ(DancerLabelLines(line, "Spring Show", 4, "Waltz"),
              (QStringList{"Abernathy-Whitf 00021 F-00003", "Spring Show",
                           "4 Waltz                    "}));
}
