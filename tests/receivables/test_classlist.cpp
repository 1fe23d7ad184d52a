#include "core/files/paths.h"
#include "receivables/classlist.h"
#include "receivables/listschool.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

const QString Header80 =
    "S-00080 Adams, Nora                  AB   555-0101    "; // 54 characters
const QString Header47 = "F-00047 Quinn, Amy                   AB   555-0101    ";
const QString Header82 = "F-00047 Quinn, Bea                   AB   555-0101    ";
const QString Indent(55, ' ');

} // namespace

// One class walked: a student's own balances, a family through its first
// member, a later member with own balances, a member with none, a member
// whose family is not on file (its message, then left out), a balance in an
// unchecked category and a student outside the class.
TEST(ClassARList, WalkOfOneClass) {
    ListSchool s(false);
    ASSERT_EQ(Header80.size(), 54);
    s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, "FmRecordNum");
    const QList<ClassARList> lists = BuildClassARLists(s.ctx, {4}, categoryChecks({1, 3}));
    ASSERT_EQ(lists.size(), 1);
    const ClassARList& list = lists[0];
    EXPECT_EQ(list.description, " 4 Wed  6:00P- 7:00  Jazz 3         Miss Lee          ");
    EXPECT_EQ(ClassARScreenLines(list),
              (QStringList{"Adams, Nora          S-00080  1   120.00; 3   -10.00; ",
                           "Quinn, Amy           S-00081  1    70.00; ",
                           "Quinn, Bea           S-00082  1     5.00; "}));
    EXPECT_EQ(ClassARDoneText(list), "3 Accounts in Class 4 Owe a Total of $185.00");
    EXPECT_EQ(list.accounts[0].kind, 'S');
    EXPECT_EQ(list.accounts[1].kind, 'F');
    EXPECT_EQ(list.accounts[2].kind, 'S');

    const ReceivableCategories cats = ReadReceivableCategories(s.ctx);
    EXPECT_EQ(ClassARLines(list.accounts[0], cats),
              (QStringList{Header80 + " TUITION     $120.00", Indent + "COSTUMES    -$10.00",
                           Indent + "Total   $110.00"}));
    EXPECT_EQ(ClassARLines(list.accounts[1], cats), QStringList{Header47 + " TUITION      $70.00"});
    EXPECT_EQ(ClassARLines(list.accounts[2], cats), QStringList{Header82 + " TUITION       $5.00"});
    EXPECT_EQ(s.fakes.dialogs.beeps(), 1);
}

// A family is listed once in a run however many families the run meets: the
// 21 families of class 1 are not listed again through their members in
// class 5, where family 45 is met for the first time.
TEST(ClassARList, FamiliesListedOnceAcrossTheClassesOfARun) {
    ListSchool s;
    const QList<ClassARList> lists = BuildClassARLists(s.ctx, {1, 5}, categoryChecks({1, 3}));
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[0].accounts.size(), 21);
    EXPECT_EQ(lists[0].total, cash("210"));
    EXPECT_EQ(lists[0].accounts[20].header.left(8), "F-00221 ");
    ASSERT_EQ(lists[1].accounts.size(), 1);
    EXPECT_EQ(lists[1].accounts[0].header.left(24), "F-00045 Baker-Smith, Jo ");
    EXPECT_EQ(lists[1].total, cash("162.50"));

    // The other way round the members of class 5 list the families.
    const QList<ClassARList> reversed = BuildClassARLists(s.ctx, {5, 1}, categoryChecks({1}));
    EXPECT_EQ(reversed[0].accounts.size(), 22);
    EXPECT_TRUE(reversed[1].accounts.isEmpty());
    EXPECT_EQ(reversed[1].total, Currency());
}

// A damaged balance that overflows the class total: the box names the
// account, the amount is left out, the list goes on.
TEST(ClassARList, AnOverflowingAmountIsLeftOut) {
    ListSchool s(false);
    StudentRecord nora = s.studentNo(80);
    nora.Balances[3] = Currency::fromRaw(std::numeric_limits<int64_t>::max() - 5);
    {
        DirectPostingWrites setUp;
        ASSERT_TRUE(s.state.files.StudentFile->put(s.positionOf(80), nora));
    }
    s.fakes.dialogs.expectMessage("Serious Data Problem Detected", Answer::OK, "Adams, Nora account")
        .expectMessage("Brelvano Data Entry Problem");
    const QList<ClassARList> lists = BuildClassARLists(s.ctx, {4}, categoryChecks({1, 3}));
    EXPECT_EQ(lists[0].total, cash("195"));
    EXPECT_EQ(lists[0].accounts[0].entries.size(), 1);
}

// The file of a class byte for byte.
TEST(ClassARList, FileBytes) {
    ListSchool s(false);
    s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem");
    const CategoryChecks checked = categoryChecks({1, 3});
    const QList<ClassARList> lists = BuildClassARLists(s.ctx, {4}, checked);
    const QString c10(9, ' ');
    const QStringList expected{
        c10 + "AR List - Class  4 Wed  6:00P- 7:00  Jazz 3         Miss Lee          ",
        c10 + "File created 9/3/2024",
        "",
        "",
        c10 + Header80 + " TUITION     $120.00",
        c10 + Indent + "COSTUMES    -$10.00",
        c10 + "    " + Indent + "Total   $110.00",
        "",
        c10 + Header47 + " TUITION      $70.00",
        "",
        c10 + Header82 + " TUITION       $5.00",
        "",
        c10 + "Total Accounts Receivable for Class 4 is $185.00.",
        "",
        c10 + "Categories 1 3",
    };
    EXPECT_EQ(ClassARFileBytes(s.ctx, lists[0], ReadReceivableCategories(s.ctx), checked),
              (expected.join("\r\n") + "\r\n").toLatin1());
    EXPECT_EQ(ClassARFilePath(s.state, 4), s.path("AR List - Class 4.txt"));
}
