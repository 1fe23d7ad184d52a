/*
 * Tests how students are chosen by their codes and how lists are sorted, copied and printed. The
 * code selection, clipboard text and sorted list are plain objects called directly. The printout
 * tests share a SchoolEnv whose font and column heading are set before each test; they open a
 * print job, draw on its canvas, end the job and then read the recorded document page by page.
 */
#include "core/listprinting.h"
#include "core/listrules.h"
#include "support/schoolenv.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;

namespace {

struct MatchCase {
    const char* name;
    // Boxes left out of a case are empty strings, so {"A", "B"} means two codes entered and two
    // boxes empty.
    std::array<QString, 4> boxes;
    bool orChosen;
    // Four characters wide in each case here, padded with blanks. The padding matters because
    // empty boxes are compared with it too.
    QString codeField;
    bool selected;
};

} // namespace

TEST(CodeSelection, AndOrAndTheFillers) {
    const QString t = QStringLiteral("t");
    const std::vector<MatchCase> cases{
        {"and, four empty boxes: everyone", {}, false, "AB  ", true},
        {"and, four empty boxes: a deleted student too", {}, false, "tA  ", true},
        {"or, four empty boxes: nobody", {}, true, "AB  ", false},
        {"or, empty boxes never match a blank", {}, true, "    ", false},
        {"and A B: AB", {"A", "B"}, false, "AB  ", true},
        {"and A B: A alone is not", {"A", "B"}, false, "A   ", false},
        {"or A B: AB", {"A", "B"}, true, "AB  ", true},
        {"or A B: A alone", {"A", "B"}, true, "A   ", true},
        {"or A B: percent", {"A", "B"}, true, "%   ", false},
        {"case-sensitive: a is not A", {"a"}, false, "A   ", false},
        {"case-sensitive under or", {"a"}, true, "AB  ", false},
        {"or t: the deleted", {t}, true, "tA  ", true},
        {"or t: not the others", {t}, true, "AB  ", false},
        {"percent: no codes", {"%"}, false, "%   ", true},
        {"two characters stand together: AB", {"AB"}, false, "AB  ", true},
        {"two characters stand together: BA is not", {"BA"}, false, "AB  ", false},
        {"codes in any box", {"", "", "", "B"}, false, "AB  ", true},
    };
    for (const MatchCase& c : cases) {
        const CodeSelection s = CodeSelection::FromBoxes(c.boxes, c.orChosen);
        EXPECT_EQ(s.Selects(c.codeField), c.selected) << c.name;
    }
    // The filler for an empty box depends on the mode. Under "and" it is a blank, which the
    // padding of "AB  " satisfies; under "or" it is character 160, which an ordinary blank does
    // not equal, so an empty box selects nobody.
    EXPECT_EQ(CodeSelection::FromBoxes({"A"}, false).SelectedCodes[1], " ");
    EXPECT_EQ(CodeSelection::FromBoxes({"A"}, true).SelectedCodes[1], QString(QChar(160)));
    // And: one digit a code entered, then "1" when none failed.
    EXPECT_EQ(CodeSelection::FromBoxes({"A", "C"}, false).CodeMatch("AB  "), "10");
    EXPECT_EQ(CodeSelection::FromBoxes({"A", "B"}, false).CodeMatch("AB  "), "1");
}

TEST(ListClipboardText, LinesEndLineFeedThenCarriageReturn) {
    ListClipboardText text;
    text.addLine({"Name", "No."});
    text.addLine({"Jo Smith", "7"});
    // The tab stands between fields, not after the last one, and the final line gets its ending as
    // well.
    EXPECT_EQ(text.text(), QString("Name\tNo.\n\rJo Smith\t7\n\r"));
}

TEST(SortedTextList, KeepsItsItemsSortedWithoutRegardToCase) {
    SortedTextList list;
    for (const char* s : {"smith", "Baker", "adams", "Smith", "baker"})
        list.add(QString::fromLatin1(s));
    // Items equal but for case keep the order they were added in: "Baker" came before "baker", and
    // "smith" before "Smith".
    EXPECT_EQ(list.items(), QStringList({"adams", "Baker", "baker", "smith", "Smith"}));
}

namespace {

class ListPrintoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.state.print.PrintFontName = "Courier New";
        // Courier New at 10 points is 6 points, or 120 twips, a character. The positions expected
        // below rest on that width.
        env.state.print.PrintFontSize = 10;
        env.state.print.ColumnHeading = "Name    No.";
    }
    SchoolEnv env;
};

} // namespace

TEST_F(ListPrintoutTest, PageHeadingWithOrWithoutTheColumnHeading) {
    struct Case {
        const char* title;
        const char* listMode;
        bool columnHeading;
    };
    for (const Case& c : {Case{"Master Student List", "P1", true},
                          Case{"Master Student List", "PB", false},
                          Case{"E-Mail Address List", "P1", false}}) {
        PrintSupport print(env.ctx);
        ASSERT_NE(print.StartPrintJob(c.title), nullptr);
        env.state.print.PrintTab = 7; // as the list sets it once its document is open
        print.UsePrintFont();
        platform::PrintCanvas& canvas = *print.canvas();
        // The heading is bold, but the canvas must come back as it was. It is tried with bold off
        // and then on, so a heading that simply left one fixed setting behind would fail one of
        // the two.
        canvas.setBold(false);
        ListPrintout(env.ctx, print).PrintPageHeading(c.listMode);
        EXPECT_FALSE(canvas.bold()) << c.title << c.listMode;
        canvas.setBold(true);
        ListPrintout(env.ctx, print).PrintPageHeading(c.listMode);
        EXPECT_TRUE(canvas.bold());
        print.EndPrintJob();

        const RecordingCanvas& doc = env.fakes.printing.lastDocument();
        const QString title = QString::fromLatin1(c.title) + " - Page 2";
        const QStringList expected = c.columnHeading ? QStringList{title, "Name    No."}
                                                     : QStringList{title};
        EXPECT_EQ(doc.texts(2), expected) << c.title << c.listMode;
        const auto* heading = doc.findText(title);
        ASSERT_NE(heading, nullptr);
        EXPECT_TRUE(heading->bold);
        EXPECT_EQ(heading->y, 365);
        // Centred: 28 characters of 120 twips on an 11520-twip page.
        EXPECT_EQ(heading->x, (11520 - 28 * 120) / 2);
        if (c.columnHeading) {
            const auto* columns = doc.findText("Name    No.");
            EXPECT_TRUE(columns->bold);
            // Tab 7 counts columns from 1, so six character widths lie before it.
            EXPECT_EQ(columns->x, 6 * 120);
            EXPECT_EQ(columns->y, 365 + 2 * 230); // after the title and an empty line
        }
        EXPECT_EQ(doc.texts(3).value(0), QString::fromLatin1(c.title) + " - Page 3");
    }
}

TEST_F(ListPrintoutTest, PageBreaksAfterTheLineWhoseRoomWasUnderKLines) {
    // 10-point lines of 230 twips on a page of 15120: the room before line i is
    // 15120 - (i - 1) x 230.
    for (const auto& [k, lastLine] : std::vector<std::pair<int, int>>{{2, 65}, {3, 64}, {5, 62}, {7, 60}}) {
        PrintSupport print(env.ctx);
        ASSERT_NE(print.StartPrintJob("Master Student List"), nullptr);
        print.UsePrintFont();
        platform::PrintCanvas& canvas = *print.canvas();
        canvas.setCurrentY(0);
        ListPrintout list(env.ctx, print);
        int brokeAfter = 0;
        for (int i = 1; i <= 80 && brokeAfter == 0; ++i) {
            // The room must be read before the line is printed, because printing moves the
            // position down.
            const double room = list.RoomLeft();
            canvas.print(QStringLiteral("line %1").arg(i));
            if (list.BreakAfterLine(room, k, "P1"))
                brokeAfter = i;
        }
        print.EndPrintJob();
        EXPECT_EQ(brokeAfter, lastLine) << "k = " << k;
        const RecordingCanvas& doc = env.fakes.printing.lastDocument();
        EXPECT_EQ(doc.texts(1).last(), QStringLiteral("line %1").arg(lastLine));
        EXPECT_EQ(doc.texts(2).value(0), "Master Student List - Page 2");
    }
}
