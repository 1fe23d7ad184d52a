/*
 * Runs the receivables list code against a small school held by ARSchool: the walk over accounts,
 * the balance sums, the list lines, the number lookups and the page breaks. GetStudent and
 * GetFamily load a record into state.files.StudentRec or FamilyRec, and the tests read that shared
 * record before loading the next one. Expected message boxes are queued on the fake dialogs before
 * the call that raises them. Printed pages are read back from a recording canvas once the document
 * has ended.
 */
#include "core/listprinting.h"
#include "receivables/arschool.h"
#include "receivables/receivables.h"

#include <gtest/gtest.h>
#include <limits>

using namespace bv;
using namespace bv::test;
using platform::Answer;

// Students in name order without family members, then the families.
TEST(Receivables, AccountsInTheirOrder) {
    ARSchool s;
    QStringList visited;
    for (const ReceivableAccount& a : ReceivableAccounts(s.state)) {
        if (a.kind == 'S') {
            // Position is a place in the data file, not an account number; the number comes from
            // the record just loaded.
            ASSERT_TRUE(GetStudent(s.state, a.position));
            visited << "S" + QString::number(s.state.files.StudentRec.Number);
        } else {
            ASSERT_TRUE(GetFamily(s.state, a.position));
            visited << "F" + QString::number(s.state.files.FamilyRec.Number);
        }
    }
    // Max Cole (60) precedes Jo Smith (57) because names decide, not numbers.
    EXPECT_EQ(visited, (QStringList{"S60", "S57", "F45"}));
}

// A damaged amount: the box names the account, its amount is left out and the list goes on.
TEST(Receivables, AnOverflowingBalanceIsLeftOut) {
    ARSchool s;
    StudentRecord jo = s.studentNo(57);
    // Five raw units below the int64 maximum, so adding the 1.00 of category 3 cannot fit.
    jo.Balances[1] = Currency::fromRaw(std::numeric_limits<int64_t>::max() - 5);
    jo.Balances[3] = cash("1");
    StudentRecord max = s.studentNo(60);
    max.Balances[1] = cash("20");
    max.Balances[2] = cash("5"); // not checked
    {
        // The guard lives in this block alone, so it is gone before the listing starts.
        DirectPostingWrites setUp;
        ASSERT_TRUE(s.state.files.StudentFile->put(s.positionOf(57), jo));
        ASSERT_TRUE(s.state.files.StudentFile->put(s.positionOf(60), max));
    }
    // The braces set all checks to false; the index is the category number itself.
    CategoryChecks checked{};
    checked[1] = checked[3] = true;
    s.fakes.dialogs.expectMessage(
        "Serious Data Problem Detected", Answer::OK,
        "serious data corruption problem.\r\nIt appears to be in the Smith, Jo account.\r\n\r\n"
        "You should try to examine this account ledger");
    Currency total;
    QStringList listed;
    for (const ReceivableAccount& a : ReceivableAccounts(s.state)) {
        // The kind is tested first, so a family's position is not used to read a student.
        if (a.kind != 'S' || !GetStudent(s.state, a.position))
            continue;
        const StudentRecord& r = s.state.files.StudentRec;
        if (!HasCheckedBalance(r.Balances, checked))
            continue;
        // An overflowing sum comes back as an empty optional, so the account adds neither to the
        // total nor to the names.
        if (const auto b = ListBalance(s.ctx, r.Balances, checked, r.Name, false)) {
            total = *AddAmount(total, *b);
            listed << r.Name.trimmed();
        }
    }
    EXPECT_EQ(listed, QStringList{"Cole, Max"});
    // Max's checked category 1 gives 20; his 5 in category 2 stays out, as does Jo's whole
    // balance.
    EXPECT_EQ(total, cash("20"));
    EXPECT_EQ(s.fakes.dialogs.shown().back().icon, platform::Icon::Critical);
    // The lower end is guarded too: one dollar below the smallest raw value gives an empty result.
    EXPECT_FALSE(AddAmount(Currency::fromRaw(std::numeric_limits<int64_t>::min()), cash("-1")));
}

TEST(Receivables, ListLinesAndWhatADoubleClickReads) {
    // The name is cut to 20 characters, here "Baker-Smith, Jo-Anne", then come a blank, the kind,
    // a dash and the number padded to five digits. The amount keeps its own leading blanks after
    // one separating blank.
    const QString line = ARListLine("Baker-Smith, Jo-Anne Marie     ", 'S', 58, "  $12.50");
    EXPECT_EQ(line, "Baker-Smith, Jo-Anne S-00058   $12.50");
    const ARListAccount a = ParseARListLine(line);
    EXPECT_EQ(a.kind, 'S');
    EXPECT_EQ(a.number, 58);
    EXPECT_EQ(ParseARListLine(ARListLine("Baker, Lee", 'F', 45, "$1.00")).number, 45);
    // A line without an account reads as number 0, which callers can use to tell it from an
    // account line.
    EXPECT_EQ(ParseARListLine("Total").number, 0);
}

TEST(Receivables, NumberLookups) {
    ARSchool s;
    NumberLookup found{60, 0, 0};
    LocateStudentNumber(s.ctx, found);
    EXPECT_EQ(found.FoundPosition, s.positionOf(60));
    EXPECT_EQ(found.NumberNotFound, 0);

    s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                  "Brelvano can't find Student 77.");
    NumberLookup missing{77, 0, 0};
    LocateStudentNumber(s.ctx, missing);
    EXPECT_EQ(missing.NumberNotFound, 1);
    // A miss still leaves a nonzero position, 5 here and 2 for the family below, so NumberNotFound
    // must be tested before FoundPosition is used.
    EXPECT_EQ(missing.FoundPosition, 5);
    EXPECT_EQ(s.state.handOver.SelectedNumber, 77);

    s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                  "Brelvano can't find that family.\r\n\r\nBe sure to enter a "
                                  "valid Number or Name.");
    NumberLookup family{46, 0, 0};
    LocateFamilyNumber(s.ctx, family);
    EXPECT_EQ(family.NumberNotFound, 1);
    EXPECT_EQ(family.FoundPosition, 2);
}

// The page title of a printed list, and the break when less than k lines are left.
TEST(Receivables, NewListPageAndPaging) {
    ARSchool s;
    s.state.print.VerticalAdjust = 2;
    s.state.print.ReportTitle = "Accounts Receivable";
    s.state.print.DefaultFontName = "Courier New";
    s.state.print.PrintFontName = "Courier New";
    s.state.print.PrintFontSize = 10;
    PrintSupport print(s.ctx);
    platform::PrintCanvas* c = print.StartPrintDocument("Accounts Receivable");
    ASSERT_NE(c, nullptr);
    print.UsePrintFont();
    c->setBold(false);
    c->print("first line");
    const double lineHeight = c->textHeight(); // 230 at 10 points
    // Seven lines remain and six are asked for, so no break comes.
    c->setCurrentY(c->pageHeight() - 7 * lineHeight);
    EXPECT_FALSE(ListBreakAfterLine(s.ctx, print, ListRoomLeft(s.ctx, print), 6));
    c->setCurrentY(c->pageHeight() - 5 * lineHeight);
    // The room is measured before the balance line prints: 5 * 230 = 1150, less than the 1380 that
    // six lines need. The line still goes on the old page and the break follows it.
    const double room = ListRoomLeft(s.ctx, print);
    c->print("a balance line");
    EXPECT_TRUE(ListBreakAfterLine(s.ctx, print, room, 6));
    EXPECT_FALSE(c->bold()); // the bold state is kept
    c->print("next");
    print.EndDocument();

    const RecordingCanvas& doc = s.fakes.printing.lastDocument();
    const auto* title = doc.findText("Accounts Receivable - Page 2");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->page, 2);
    EXPECT_TRUE(title->bold);
    // Each step of VerticalAdjust moves the row by 90, so the title stands at 180 + 365 = 545, and
    // the next text at 545 + 460 = 1005.
    EXPECT_EQ(title->y, 2 * 90 + 365);
    EXPECT_EQ(title->x, (doc.pageWidth() - doc.textWidth(title->text)) / 2);
    const auto* next = doc.findText("next");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->y, 2 * 90 + 365 + 2 * lineHeight); // after the title and an empty line
    EXPECT_FALSE(next->bold);
}
