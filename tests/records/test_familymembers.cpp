#include "core/data/postingjournal.h"
#include "familyschool.h"
#include "records/familymembers.h"
#include "records/tuition.h"
#include "support/folderbytes.h"
#include "support/pipeinplace.h"
#include "support/syncorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Family 12 (Baker) with member 20; student 57 (Smith) on its own with a
// balance, four ledger entries and three payments; family 30 full; family 40
// with three members; family 50 with one member, 51.
void fill(FamilySchool& env) {
    StudentRecord jo = makeMember(57, "Smith, Jo", 0, {4, 7}, 90);
    jo.Balances[3] = cash("50");
    jo.Statuses[3] = "+";
    jo.Balances[5] = cash("-15");
    jo.Statuses[5] = "-";
    jo.Balances[0] = cash("99");
    FamilyRecord baker = makeFamily(12, "Baker, Ann", {20});
    baker.Balances[3] = cash("-20");
    baker.Statuses[3] = "-";
    baker.Balances[5] = cash("15");
    baker.Statuses[5] = "+";
    baker.Balances[0] = cash("7");
    QList<StudentRecord> students{makeMember(20, "Baker, Tim", 12, {2}, 60), jo};
    for (int n : {31, 32, 33, 34, 35})
        students << makeMember(n, QStringLiteral("Full, Kid%1").arg(n), 30, {1}, 30);
    for (int n : {41, 42, 43})
        students << makeMember(n, QStringLiteral("Three, Kid%1").arg(n), 40, {n - 40}, 45);
    students << makeMember(51, "Lone, Lee", 50, {3}, 45);
    students << makeMember(60, "Other, Al", 0, {}, 0);
    FamilyRecord lone = makeFamily(50, "Lone, Lou", {51});
    lone.Balances[2] = cash("80");
    lone.Statuses[2] = "+";
    env.write(students, {baker, makeFamily(30, "Full, Fay", {31, 32, 33, 34, 35}),
                         makeFamily(40, "Three, Tess", {41, 42, 43}), lone});

    QList<AccountLedgerEntry> mine, family;
    for (int i = 0; i < 4; ++i)
        mine << ledgerEntry(i, 3, "12.50", QStringLiteral("Jo %1").arg(i));
    for (int i = 0; i < 10; ++i)
        family << ledgerEntry(i, 3, "5", QStringLiteral("Baker %1").arg(i));
    env.school.appendRecords(env.path("ST57.DAT"), mine);
    env.school.appendRecords(env.path("FM12.DAT"), family);
    env.school.appendRecords(env.path("FM50.DAT"),
                             QList<AccountLedgerEntry>{ledgerEntry(0, 2, "80", "Lone")});
    env.school.appendRecords(env.path("TRANS.DAT"),
                             QList<TransactionRecord>{payment(57, 3, "10"), payment(-12, 3, "4"),
                                                      payment(60, 1, "8"), payment(57, 5, "3"),
                                                      payment(-50, 2, "20"), payment(57, 3, "1")});
}

int familyPosIn(const ProgramState& st, int number) {
    return PositionOfNumber(st.files.FamilyNumbers, st.files.FamilyCount, number);
}

using SchoolStep = std::function<void(FamilySchool&)>;

// How many writes a whole posting makes, counted on a school of its own;
// every file it wrote is on the disk before its journal goes.
int writesOf(const std::function<bool(FamilySchool&)>& posting, const SchoolStep& prepare) {
    FamilySchool probe;
    fill(probe);
    if (prepare)
        prepare(probe);
    int n = 0;
    probe.ctx.postingWriteFault = [&](const QString&) {
        ++n;
        return WriteFault::None;
    };
    SyncOrderCheck check;
    EXPECT_TRUE(posting(probe));
    EXPECT_EQ(check.problems(), QStringList());
    EXPECT_EQ(check.journalsRemoved(), 1);
    return n;
}

// Fails each write of a posting in turn (journal, data files, the journal's
// removal): each time one message and every file as it was. The write count.
int failEachWrite(FamilySchool& env, const std::function<bool(FamilySchool&)>& posting,
                  const SchoolStep& prepare = {}) {
    const int writes = writesOf(posting, prepare);
    if (prepare)
        prepare(env);
    const auto before = env.files();
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE(k);
        int n = 0;
        env.ctx.postingWriteFault = [&](const QString&) {
            return ++n == k ? WriteFault::Fail : WriteFault::None;
        };
        env.fakes.dialogs.expectMessage("Data File Problem");
        EXPECT_FALSE(posting(env));
        env.ctx.postingWriteFault = {};
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.files(), before);
        env.open();
    }
    return writes;
}

bool joinIn(FamilySchool& env, int family, int student) {
    return JoinFamily(env.ctx, familyPosIn(env.state, family), StudentPosition(env.state, student));
}

class FamilyMembership : public ::testing::Test {
protected:
    FamilySchool env;
    ProgramState& st = env.state;

    void SetUp() override { fill(env); }

    int studentPos(int number) { return StudentPosition(st, number); }
    int familyPos(int number) { return familyPosIn(st, number); }
    bool join(int family, int student) { return joinIn(env, family, student); }
};

} // namespace

TEST_F(FamilyMembership, AJoinMovesLedgerBalancesAndPaymentsIntoTheFamily) {
    const QByteArray studentLedger = env.school.readFile(env.path("ST57.DAT"));
    const QByteArray familyLedger = env.school.readFile(env.path("FM12.DAT"));
    ASSERT_TRUE(join(12, 57));
    env.fakes.dialogs.verifyAllUsed();

    const FamilyRecord f = env.familyNo(12);
    const StudentRecord s = env.studentNo(57);
    EXPECT_EQ(f.Members[1], 20);
    EXPECT_EQ(f.Members[2], 57);
    EXPECT_EQ(s.FamilyNumber, 12);
    // +50.00 joining -20.00 gives 30.00 "+"; 15 and -15 give 0, which no longer claims anything.
    EXPECT_EQ(f.Balances[3], cash("30"));
    EXPECT_EQ(f.Statuses[3], "+");
    EXPECT_EQ(f.Balances[5], Currency());
    EXPECT_EQ(f.Statuses[5], "Z");
    EXPECT_EQ(f.Balances[0], cash("7")); // category 0 stays on both
    EXPECT_EQ(s.Balances[0], cash("99"));
    for (int c = 1; c <= 20; ++c) {
        EXPECT_EQ(s.Balances[c], Currency()) << c;
        EXPECT_EQ(s.Statuses[c], "V") << c;
    }
    // 10 + 4 entries, the student's last and byte for byte; its file gone.
    EXPECT_EQ(env.school.readFile(env.path("FM12.DAT")), familyLedger + studentLedger);
    EXPECT_FALSE(QFileInfo::exists(env.path("ST57.DAT")));
    // Every payment of 57 now belongs to -12, nothing else moved.
    const QList<int> accounts{-12, -12, 60, -12, -50, -12};
    const QList<TransactionRecord> t = env.transactions();
    ASSERT_EQ(t.size(), accounts.size());
    for (int i = 0; i < t.size(); ++i)
        EXPECT_EQ(t[i].AccountRef, accounts[i]) << i;
    // Totals over both members.
    EXPECT_EQ(f.MemberClasses, 3);
    EXPECT_EQ(f.ClassMinutes, 150);
    EXPECT_FALSE(QFileInfo::exists(Posting::JournalPath(env.school.yearStudioFolder())));
}

TEST_F(FamilyMembership, ASixthMemberIsRefusedAndNothingWritten) {
    const auto before = env.files();
    EXPECT_FALSE(join(30, 57));
    EXPECT_EQ(env.files(), before);
}

TEST_F(FamilyMembership, AStudentAlreadyInAFamilyIsRefused) {
    const auto before = env.files();
    EXPECT_FALSE(join(12, 41));
    EXPECT_EQ(env.files(), before);
}

// A file the join would write that is damaged or cannot be written: refused
// before anything is written, with the system's message naming the file.
TEST_F(FamilyMembership, AFileThatCannotBeWrittenRefusesTheJoinBeforeAnyWrite) {
    const struct {
        const char* what;
        std::function<void(FamilySchool&)> damage;
        const char* message;
    } cases[] = {
        {"a transaction file cut in a record",
         [](FamilySchool& s) {
             QFile t(s.path("TRANS.DAT"));
             ASSERT_TRUE(t.open(QIODevice::Append));
             t.write("xx");
         },
         "is damaged"},
        {"a folder where the family's ledger should be",
         [](FamilySchool& s) {
             QFile::remove(s.path("FM12.DAT"));
             ASSERT_TRUE(QDir(s.school.yearStudioFolder()).mkdir("FM12.DAT"));
         },
         "FM12.DAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FamilySchool s;
        fill(s);
        c.damage(s);
        const auto before = s.files();
        s.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, c.message);
        EXPECT_FALSE(joinIn(s, 12, 57));
        s.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(s.files(), before);
    }
}

// A ledger that is no plain file, or leads out of the data folder, where a
// join or a removal with its ledger would read it: one box says what is
// there, nothing waits on it, and every file stays as it was (a file outside
// is never copied in).
TEST(FamilyMembershipFiles, ALedgerThatIsNoPlainFileIsSaidAndNothingIsWritten) {
    QTemporaryDir home;
    const QString outside = QDir(home.path()).filePath("letter.txt");
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3 * AccountLedgerEntry::Length, 'L'));
    }
    auto pipe = [](const QString& p) { PutPipeInPlaceOf(p); };
    auto linkOut = [&](const QString& p) {
        QFile::remove(p);
        ASSERT_TRUE(QFile::link(outside, p));
    };
    auto join = [](FamilySchool& s) { return joinIn(s, 12, 57); };
    auto removeWithLedger = [](FamilySchool& s) {
        return RemoveFamilyMember(s.ctx, familyPosIn(s.state, 50),
                                  StudentPosition(s.state, 51), true);
    };
    const struct {
        const char* what;
        const char* file;
        std::function<void(const QString&)> make;
        std::function<bool(FamilySchool&)> posting;
        const char* says;
    } cases[] = {
        {"the joining student's ledger, a named pipe", "ST57.DAT", pipe, join,
         "there is a named pipe, not a file"},
        {"the family's ledger at a join, a link out", "FM12.DAT", linkOut, join,
         "it is a link leading out of the data folder"},
        {"the leaving student's old ledger, a link out", "ST51.DAT", linkOut, removeWithLedger,
         "it is a link leading out of the data folder"},
        {"the family's ledger at a removal, a named pipe", "FM50.DAT", pipe, removeWithLedger,
         "there is a named pipe, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FamilySchool s;
        fill(s);
        const QString path = s.path(QLatin1String(c.file));
        if (!QFileInfo::exists(path))
            s.school.writeFile(path, QByteArray(AccountLedgerEntry::Length, 'x'));
        ASSERT_NO_FATAL_FAILURE(c.make(path));
        const auto before = BytesUnder(s.school.dataRoot());
        PipeWatch watch(path);
        s.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, QDir::toNativeSeparators(path));
        EXPECT_FALSE(c.posting(s));
        s.fakes.dialogs.verifyAllUsed();
        ASSERT_EQ(s.fakes.dialogs.shown().size(), 1u);
        EXPECT_TRUE(s.fakes.dialogs.shown().back().text.contains(QLatin1String(c.says)))
            << s.fakes.dialogs.shown().back().text.toStdString();
        EXPECT_FALSE(watch.stop()) << "an open waited on the pipe";
        EXPECT_EQ(BytesUnder(s.school.dataRoot()), before);
    }
}

TEST(FamilyMembershipRules, StatusAfterAJoin) {
    const struct {
        const char* balance;
        const char* kept;
        bool keptPosted;
        const char* joining;
        bool joiningPosted;
        const char* expected;
    } cases[] = {{"30", "-", true, "V", false, "+"},
                 {"-1", "+", true, "V", false, "-"},
                 {"0", "+", true, "V", false, "Z"},
                 {"0", "-", true, "V", false, "Z"},
                 {"0", "V", false, "V", false, "V"},
                 {"0", "P", true, "V", false, "P"},
                 {"0", "Z", true, "V", false, "Z"},
                 {"0.0001", "V", false, "V", false, "+"},
                 // The joining side's postings count as much as the kept side's.
                 {"0", "V", false, "P", true, "P"},
                 {"0", "V", false, "Z", true, "Z"},
                 {"0", "V", false, "+", true, "Z"},
                 {"0", "V", false, "-", true, "Z"},
                 {"0", "P", true, "P", true, "P"},
                 {"0", "P", true, "Z", true, "Z"},
                 {"0", "+", true, "-", true, "Z"},
                 {"-5", "V", false, "P", true, "-"},
                 // A "V" beside postings (files of earlier versions) is posted, not paid.
                 {"0", "V", true, "V", false, "Z"},
                 {"0", "V", false, "V", true, "Z"},
                 {"0", "V", true, "P", true, "Z"},
                 {"7", "V", true, "V", true, "+"},
                 // A letter without a posting behind it says nothing.
                 {"0", "P", false, "V", false, "V"},
                 {"0", "Z", false, "P", true, "P"},
                 {"0", " ", false, "V", false, "V"},
                 {"0", " ", true, "V", false, "Z"},
                 {"0", " ", false, "P", true, "P"}};
    for (const auto& c : cases)
        EXPECT_EQ(
            StatusAfterJoin(cash(c.balance), c.kept, c.keptPosted, c.joining, c.joiningPosted),
            c.expected)
            << c.balance << " [" << c.kept << "] " << c.keptPosted << " [" << c.joining << "] "
            << c.joiningPosted;
}

namespace {

// One side of a category: its letter, its balance, and whether postings lie
// behind it (a ledger entry for what is due, a payment for a credit, both at
// 0). Files of earlier versions hold "V" beside postings.
struct CategorySide {
    QString status;
    Currency balance;
    bool posted = false;
};

// Every pair of a family's and a student's category, 20 to an account
// (category c of account k holds pair 20k + c - 1): each side one of the five
// letters at 0 or at a balance, with postings unless it is "V"; and the sides
// whose letter disagrees with their postings.
struct CategoryPair {
    CategorySide family, student;
};
QList<CategoryPair> AllCategoryPairs() {
    QList<CategorySide> sides;
    for (const QString status : {"V", "P", "+", "-", "Z"}) {
        sides.append({status, Currency(), status != "V"});
        sides.append({status, cash(status == "-" ? "-12.50" : "12.50"), status != "V"});
    }
    sides.append({"V", Currency(), true});
    sides.append({"V", cash("12.50"), true});
    sides.append({"V", cash("-12.50"), true});
    sides.append({"P", Currency(), false});
    QList<CategoryPair> out;
    for (const CategorySide& f : sides)
        for (const CategorySide& s : sides)
            out.append({f, s});
    return out;
}

int AccountsFor(const QList<CategoryPair>& pairs) {
    return int(pairs.size() + 19) / 20;
}

const CategoryPair* PairAt(const QList<CategoryPair>& pairs, int account, int category) {
    const int i = 20 * account + category - 1;
    return i < pairs.size() ? &pairs[i] : nullptr;
}

// A category holds postings when either side was ever posted in it: then it is
// never "V"; the letter follows the sign of the balance, and at 0 it is "P"
// only when what was posted on both sides was paid.
void ExpectCombinedCategory(const CategoryPair& p, const Currency& balance, const QString& status) {
    auto side = [](const CategorySide& s) {
        return s.status + "@" + s.balance.toPlain() + (s.posted ? " posted" : "");
    };
    const std::string where = (side(p.family) + " + " + side(p.student)).toStdString();
    EXPECT_EQ(balance, p.family.balance + p.student.balance) << where;
    const bool posted = p.family.posted || p.student.posted;
    const bool unpaid = (p.family.posted && p.family.status != "P") ||
                        (p.student.posted && p.student.status != "P");
    const QString expected = balance > Currency()   ? "+"
                             : balance < Currency() ? "-"
                             : !posted              ? "V"
                             : unpaid               ? "Z"
                                                    : "P";
    EXPECT_EQ(status, expected) << where;
}

// Writes the pairs, 20 to an account: student 100 + k and family 200 + k hold
// pairs 20k to 20k + 19 in categories 1 to 20, with the postings behind each
// side in its ledger and in TRANS.DAT; `members` makes each student the member
// of its family already.
void WriteCategoryPairs(FamilySchool& env, const QList<CategoryPair>& pairs, bool members) {
    QList<StudentRecord> students;
    QList<FamilyRecord> families;
    QList<TransactionRecord> transactions;
    for (int k = 0; k < AccountsFor(pairs); ++k) {
        StudentRecord s =
            makeMember(100 + k, QStringLiteral("Pair, Kid%1").arg(k), members ? 200 + k : 0, {}, 0);
        const QString name = QStringLiteral("Pair, Fam%1").arg(k);
        FamilyRecord f =
            members ? makeFamily(200 + k, name, {100 + k}) : makeFamily(200 + k, name, {});
        for (auto& status : f.Statuses)
            status = "V";
        QList<AccountLedgerEntry> studentLedger, familyLedger;
        auto post = [&](const CategorySide& side, int c, int account,
                        QList<AccountLedgerEntry>& ledger) {
            if (!side.posted)
                return;
            if (side.balance >= Currency()) {
                const Currency charge = side.balance.isZero() ? cash("5") : side.balance;
                ledger << ledgerEntry(c, c, "0", "Charge");
                ledger.last().Amount = charge;
            }
            if (side.balance <= Currency()) {
                TransactionRecord t = payment(account, c, "5");
                t.TotalPaid = t.Amount =
                    side.balance.isZero() ? cash("5") : Currency() - side.balance;
                transactions << t;
            }
        };
        for (int c = 1; c <= 20; ++c) {
            const CategoryPair* p = PairAt(pairs, k, c);
            if (!p)
                continue;
            f.Statuses[c] = p->family.status;
            f.Balances[c] = p->family.balance;
            s.Statuses[c] = p->student.status;
            s.Balances[c] = p->student.balance;
            post(p->family, c, -(200 + k), familyLedger);
            post(p->student, c, 100 + k, studentLedger);
        }
        if (!studentLedger.isEmpty())
            env.school.appendRecords(env.path(QStringLiteral("ST%1.DAT").arg(100 + k)),
                                     studentLedger);
        if (!familyLedger.isEmpty())
            env.school.appendRecords(env.path(QStringLiteral("FM%1.DAT").arg(200 + k)),
                                     familyLedger);
        students << s;
        families << f;
    }
    env.school.appendRecords(env.path("TRANS.DAT"), transactions);
    env.write(students, families);
}

} // namespace

// A join of every status pair: the family's category holds what both held,
// and a category with postings on either side is never left "V", whatever the
// letters said.
TEST(FamilyMembershipStatuses, AJoinCombinesEveryStatusPair) {
    const QList<CategoryPair> pairs = AllCategoryPairs();
    FamilySchool env;
    WriteCategoryPairs(env, pairs, false);
    for (int k = 0; k < AccountsFor(pairs); ++k) {
        ASSERT_TRUE(joinIn(env, 200 + k, 100 + k));
        const FamilyRecord f = env.familyNo(200 + k);
        const StudentRecord s = env.studentNo(100 + k);
        for (int c = 1; c <= 20; ++c) {
            if (const CategoryPair* p = PairAt(pairs, k, c))
                ExpectCombinedCategory(*p, f.Balances[c], f.Statuses[c]);
            EXPECT_EQ(s.Balances[c], Currency()) << c;
            EXPECT_EQ(s.Statuses[c], "V") << c; // its postings are the family's now
        }
    }
    env.fakes.dialogs.verifyAllUsed();
}

// The family's account going to its last member combines the same pairs into
// the student, and leaves the family "V" at 0 with nothing posted to it; a
// removal without the transfer changes neither side's categories.
TEST(FamilyMembershipStatuses, ARemovalAndATransferCombineEveryStatusPair) {
    const QList<CategoryPair> pairs = AllCategoryPairs();
    for (const bool transfer : {true, false}) {
        SCOPED_TRACE(transfer ? "transfer" : "removal");
        FamilySchool env;
        WriteCategoryPairs(env, pairs, true);
        for (int k = 0; k < AccountsFor(pairs); ++k) {
            ASSERT_TRUE(RemoveFamilyMember(env.ctx, familyPosIn(env.state, 200 + k),
                                           StudentPosition(env.state, 100 + k), transfer));
            const FamilyRecord f = env.familyNo(200 + k);
            const StudentRecord s = env.studentNo(100 + k);
            for (int c = 1; c <= 20; ++c) {
                const CategoryPair* p = PairAt(pairs, k, c);
                if (!p)
                    continue;
                if (transfer) {
                    ExpectCombinedCategory(*p, s.Balances[c], s.Statuses[c]);
                    EXPECT_EQ(f.Balances[c], Currency()) << c;
                    EXPECT_EQ(f.Statuses[c], "V") << c;
                } else {
                    EXPECT_EQ(f.Balances[c], p->family.balance) << c;
                    EXPECT_EQ(f.Statuses[c], p->family.status) << c;
                    EXPECT_EQ(s.Balances[c], p->student.balance) << c;
                    EXPECT_EQ(s.Statuses[c], p->student.status) << c;
                }
            }
        }
        env.fakes.dialogs.verifyAllUsed();
    }
}

TEST_F(FamilyMembership, TheMiddleOfThreeLeavesTheOthersPacked) {
    const QByteArray trans = env.school.readFile(env.path("TRANS.DAT"));
    ASSERT_TRUE(RemoveFamilyMember(env.ctx, familyPos(40), studentPos(42), false));
    const FamilyRecord f = env.familyNo(40);
    EXPECT_EQ(f.Members[1], 41);
    EXPECT_EQ(f.Members[2], 43);
    for (int slot : {0, 3, 4, 5, 6})
        EXPECT_EQ(f.Members[slot], 0) << slot;
    EXPECT_EQ(f.MemberClasses, 2);
    EXPECT_EQ(f.ClassMinutes, 90);
    const StudentRecord s = env.studentNo(42);
    EXPECT_EQ(s.FamilyNumber, 0);
    EXPECT_EQ(s.Classes[0], 1); // it keeps its classes and address
    EXPECT_EQ(s.Address.trimmed(), "12 Oak St");
    EXPECT_EQ(env.school.readFile(env.path("TRANS.DAT")), trans);
}

TEST_F(FamilyMembership, TheLastMemberTakesTheFamilysAccountWithATransfer) {
    const QByteArray familyLedger = env.school.readFile(env.path("FM50.DAT"));
    // A ledger the student still has is kept, not overwritten.
    env.school.appendRecords(env.path("ST51.DAT"),
                             QList<AccountLedgerEntry>{ledgerEntry(0, 1, "1", "old")});
    const QByteArray oldStudentLedger = env.school.readFile(env.path("ST51.DAT"));
    ASSERT_TRUE(RemoveFamilyMember(env.ctx, familyPos(50), studentPos(51), true));

    EXPECT_EQ(env.school.readFile(env.path("ST51.DAT")), familyLedger);
    EXPECT_FALSE(QFileInfo::exists(env.path("FM50.DAT")));
    EXPECT_EQ(env.school.readFile(env.path("CopyOfST51.DAT")), oldStudentLedger);
    const FamilyRecord f = env.familyNo(50);
    const StudentRecord s = env.studentNo(51);
    for (int c = 0; c <= 20; ++c) {
        EXPECT_EQ(f.Balances[c], Currency()) << c;
        EXPECT_EQ(f.Statuses[c], "V") << c;
    }
    EXPECT_EQ(s.Balances[2], cash("80"));
    EXPECT_EQ(s.Statuses[2], "+");
    EXPECT_EQ(s.FamilyNumber, 0);
    EXPECT_EQ(f.Members[1], 0);
    EXPECT_EQ(f.MemberClasses, 0);
    EXPECT_EQ(f.ClassMinutes, 0);
    const QList<TransactionRecord> t = env.transactions();
    EXPECT_EQ(t[4].AccountRef, 51);
    EXPECT_EQ(t[1].AccountRef, -12);
}

TEST_F(FamilyMembership, WithoutATransferTheFamilyKeepsItsAccount) {
    const auto before = env.files();
    ASSERT_TRUE(RemoveFamilyMember(env.ctx, familyPos(50), studentPos(51), false));
    EXPECT_EQ(env.school.readFile(env.path("FM50.DAT")), before["FM50.DAT"]);
    EXPECT_EQ(env.school.readFile(env.path("TRANS.DAT")), before["TRANS.DAT"]);
    EXPECT_EQ(env.familyNo(50).Balances[2], cash("80"));
    EXPECT_EQ(env.studentNo(51).Balances[2], Currency());
}

TEST_F(FamilyMembership, TuitionFollowsTheScaleInUse) {
    // Scale 1: family rate n for n classes, n x rate; below 2 classes nothing.
    st.tuition.StudentTuitionRates[1] = cash("40");
    for (int n = 2; n <= 8; ++n)
        st.tuition.FamilyTuitionRates[n] = cash("30") - Currency::fromUnits(n);
    ASSERT_TRUE(join(12, 57)); // 1 + 2 classes
    EXPECT_EQ(env.familyNo(12).Tuition, (cash("30") - Currency::fromUnits(3)).times(3));
    ASSERT_TRUE(RemoveFamilyMember(env.ctx, familyPos(12), studentPos(57), false));
    EXPECT_EQ(env.familyNo(12).Tuition, Currency()); // one class in all

    // Scale 2: whole half hours x the band's rate; 45 minutes is band 1.
    st.tuition = TuitionState{};
    for (int b = 1; b <= 14; ++b)
        st.tuition.MinuteTuitionRates[b] = Currency::fromUnits(10 + b);
    ASSERT_TRUE(RemoveFamilyMember(env.ctx, familyPos(40), studentPos(43), false));
    EXPECT_EQ(env.familyNo(40).ClassMinutes, 90);
    EXPECT_EQ(env.familyNo(40).Tuition, Currency::fromUnits(13).times(3));
    ASSERT_TRUE(RemoveFamilyMember(env.ctx, familyPos(40), studentPos(42), false));
    EXPECT_EQ(env.familyNo(40).Tuition, Currency::fromUnits(11).times(1));
}

TEST_F(FamilyMembership, TheMinutesPickTheirBand) {
    for (int b = 1; b <= 14; ++b)
        st.tuition.MinuteTuitionRates[b] = Currency::fromUnits(10 + b);
    FamilyRecord f = env.familyNo(30); // five members of 30 minutes: band 5
    RecomputeFamilyTotals(env.ctx, f);
    EXPECT_EQ(f.ClassMinutes, 150);
    EXPECT_EQ(f.MemberClasses, 5);
    EXPECT_EQ(f.Tuition, Currency::fromUnits(15).times(5));
    // 420 minutes or more: band 14.
    EXPECT_EQ(Scale2Tuition(st.tuition, 420), Currency::fromUnits(24).times(14));
}

TEST_F(FamilyMembership, TheAddressIsSharedOnlyWhenTheSettingSaysSo) {
    st.config.ConfigOptions[5] = "20";
    ASSERT_TRUE(join(12, 57));
    EXPECT_EQ(env.studentNo(57).Address.trimmed(), "12 Oak St");

    st.config.ConfigOptions[5] = "11";
    ASSERT_TRUE(RemoveFamilyMember(env.ctx, familyPos(12), studentPos(57), false));
    ASSERT_TRUE(join(12, 57));
    const StudentRecord s = env.studentNo(57);
    EXPECT_EQ(s.Address.trimmed(), "9 Elm Road");
    EXPECT_EQ(s.City.trimmed(), "Shelbyville");
    EXPECT_EQ(s.PostalCode.trimmed(), "46176");
    EXPECT_EQ(s.Phone1.trimmed(), "555-0900");
    EXPECT_EQ(s.Guardian, legacy::padTo("The Baker Family", 30));
}

TEST_F(FamilyMembership, ShareCopiesTheAddressBlockToEveryMember) {
    FamilyRecord f = env.familyNo(40);
    f.Address = legacy::padTo("1 New Way", 30);
    ASSERT_TRUE(ShareFamilyAddress(env.ctx, f));
    for (int n : {41, 42, 43})
        EXPECT_EQ(env.studentNo(n).Address.trimmed(), "1 New Way") << n;
    EXPECT_EQ(env.studentNo(57).Address.trimmed(), "12 Oak St");
}

// A failure at any write of a join (journal, ledgers, records, transactions,
// the journal's removal) leaves every file as it was, with one message.
TEST_F(FamilyMembership, AFailureAtEachWriteOfAJoinLeavesEveryFileAsItWas) {
    EXPECT_GE(failEachWrite(env, [](FamilySchool& s) { return joinIn(s, 12, 57); }), 8);
}

// Stopped at any write, the next start puts the files back as they were.
TEST_F(FamilyMembership, AJoinStoppedAtEachWriteIsTakenBackAtTheNextStart) {
    const int writes = writesOf([](FamilySchool& s) { return joinIn(s, 12, 57); }, {});
    const auto before = env.files();
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE(k);
        int n = 0;
        env.ctx.postingWriteFault = [&](const QString&) {
            return ++n == k ? WriteFault::Stop : WriteFault::None;
        };
        EXPECT_FALSE(join(12, 57));
        env.ctx.postingWriteFault = {};
        ProgramState next;
        env.school.applyTo(next);
        AppContext nextStart{next, env.fakes.services()};
        // Past the journal's first write the user is told whose posting it was.
        if (QFileInfo::exists(Posting::JournalPath(env.school.yearStudioFolder())))
            env.fakes.dialogs.expectMessage(
                "Posting Taken Back", Answer::OK,
                k == 1 ? QString()
                       : QStringLiteral("the move of Jo Smith (student 57) into "
                                        "the family of Ann Baker (family 12)"));
        EXPECT_EQ(RecoverPostings(nextStart), Flow::Continue);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.files(), before);
        env.open();
    }
}

TEST_F(FamilyMembership, AFailureAtEachWriteOfATransferLeavesEveryFileAsItWas) {
    const auto oldLedger = [](FamilySchool& s) {
        s.school.appendRecords(s.path("ST51.DAT"),
                               QList<AccountLedgerEntry>{ledgerEntry(0, 1, "1", "old")});
    };
    EXPECT_GE(failEachWrite(
                  env,
                  [](FamilySchool& s) {
                      return RemoveFamilyMember(s.ctx, familyPosIn(s.state, 50),
                                                StudentPosition(s.state, 51), true);
                  },
                  oldLedger),
              8);
}

TEST_F(FamilyMembership, ThePickListHoldsStudentsInNoFamilyInNameOrder) {
    const QList<PickListEntry> list = StudentPickList(st);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].text, "Other, Al" + QString(11, ' ') + "   60");
    EXPECT_EQ(list[0].number, 60);
    EXPECT_EQ(list[1].text, "Smith, Jo" + QString(11, ' ') + "   57");
    EXPECT_EQ(list[1].position, studentPos(57));
}
