/*
 * Checks how ten income categories that belong to no student, and the payments posted to them, are
 * kept on disk. Category tests enter a name and a rate, write the file and compare its bytes or
 * read it back. Payment tests build a record with NonStudentAllocation, hand it to the append,
 * rewrite or void function and then read the transactions again, so the stored record is what
 * counts. A NonStudentSchool starts with three transactions, of which number 2 is the non-student
 * one. Amounts include their tax, and category n is stored as n + 20.
 */
#include "income/nonstudent.h"
#include "income/transactions.h"
#include "nonstudentschool.h"
#include "support/syncorder.h"

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Fills in what a person enters for the payment as a whole. Category, amount, tax and date are
// left to NonStudentAllocation, so a record from here is not ready for posting.
TransactionRecord payment(const char* reference, const char* total, int method,
                          const char* memo = "") {
    TransactionRecord p;
    p.Reference = reference;
    p.TotalPaid = money(total);
    p.Method = static_cast<int16_t>(method);
    p.Memo = memo;
    return p;
}

} // namespace

// Category 3 named with eight letters at 0.07: the file line by line.
TEST(NonStudentCategories, NamingACategoryRewritesTheFile) {
    NonStudentSchool s;
    NonStudentCategories c = ReadNonStudentCategoriesOrStart(s.nsic());
    ASSERT_TRUE(c.problems.isEmpty());
    ApplyNonStudentEntry(c, 3, "COSTUMES", "0.07");
    ASSERT_TRUE(WriteNonStudentCategories(s.nsic(), c));
    EXPECT_EQ(s.bytes(s.nsic()), QByteArray("\"SHOP     \"\r\n\"---------\"\r\n\"COSTUMES \"\r\n"
                                            "\"RENTALS  \"\r\n\"---------\"\r\n\"---------\"\r\n"
                                            "\"---------\"\r\n\"---------\"\r\n\"---------\"\r\n"
                                            "\"---------\"\r\n"
                                            "0.07\r\n0\r\n0.07\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"));
    const NonStudentCategories back = ReadNonStudentCategories(s.nsic());
    EXPECT_TRUE(back.problems.isEmpty());
    // The arrays are indexed by category number, from 1. The ninth character is the padding blank,
    // which reading keeps.
    EXPECT_EQ(back.names[3], "COSTUMES ");
    // The rate is a fraction in the file and a percentage with three decimals in the list: 0.07
    // becomes 7.000%.
    EXPECT_EQ(NonStudentListLine(back, 3), "3 COSTUMES   7.000%");
    EXPECT_EQ(NonStudentListLine(back, 10), "10 ---------  0.000%");

    // A name longer than nine is cut; a rate is kept as its leading number.
    ApplyNonStudentEntry(c, 10, "FUNDRAISING", "0.125 %");
    // FUNDRAISING has eleven letters, so the last two are lost. The percent sign typed after the
    // rate does not scale it: 0.125 still stands for 12.5 percent.
    EXPECT_EQ(c.names[10], "FUNDRAISI");
    EXPECT_EQ(c.rates[10], "0.125");
}

// A missing file is no error here: the reader sets missing and gives unused categories, which can
// be written at once.
TEST(NonStudentCategories, AMissingFileStartsUnusedAndTheStartingFileReadsBack) {
    NonStudentSchool s;
    QFile::remove(s.nsic());
    const NonStudentCategories c = ReadNonStudentCategoriesOrStart(s.nsic());
    EXPECT_TRUE(c.missing);
    EXPECT_EQ(NonStudentListLine(c, 1), "1 ---------  0.000%");
    ASSERT_TRUE(WriteNonStudentCategories(s.nsic(), c));
    // Byte for byte the file a new year starts with.
    const QString other = s.env.school.inYearStudio("new");
    QDir().mkpath(other);
    ASSERT_TRUE(WriteStartingCategoryFiles(other));
    EXPECT_EQ(s.bytes(s.nsic()), s.bytes(other + "/NSIC.DAT"));
}

// A category runs from 1 to 10, a name may not be empty, and a rate of 99 still passes while 100
// does not; an empty rate is accepted. Quotes and line breaks are refused because the file puts
// names in quotes and one value on each line, so either would upset the reading.
TEST(NonStudentCategories, EntriesRefused) {
    struct Case {
        int category;
        const char* name;
        const char* rate;
        bool valid;
    } cases[] = {
        {3, "COSTUMES", "0.07", true}, {3, "COSTUMES", "0", true},   {3, "COSTUMES", "99", true},
        {10, "X", "", true},           {3, "", "0.07", false},       {3, "COSTUMES", "100", false},
        {3, "COSTUMES", "-1", false},  {0, "COSTUMES", "0.07", false}, {11, "COSTUMES", "0", false},
        {3, "SAY \"HI\"", "0", false}, {3, "TWO\nLINES", "0", false}, {3, "COSTUMES", "0\"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NonStudentEntryValid(c.category, c.name, c.rate), c.valid)
            << c.category << " " << c.name << " " << c.rate;
}

// Each allocation is one transaction of account 0 in category 21..30; no
// other file moves.
TEST(NonStudentPayments, AllocationsAsStored) {
    // The tax is contained in the amount, not added to it: 107 at 0.07 holds 107 x 0.07 / 1.07 =
    // 7, and 100 holds 6.5421. For 0.01 at 0.13 the result is 0.00115, stored as 0.0012 because
    // money has four decimals.
    struct Case {
        int category;
        const char* rate;
        const char* paid;
        const char* total;
        int method;
        const char* reference;
        const char* amount;
        const char* tax;
    } cases[] = {
        {4, "0", "30", "30", 4, "Cash", "30", "0"},
        {1, "0.07", "107", "107", 3, "2002", "107", "7"},
        {1, "0.07", "100", "100", 6, "AX1", "100", "6.5421"},
        {10, "0.13", "0.01", "0.01", 0, "", "0.01", "0.0012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        NonStudentSchool s;
        const auto before = s.folderFiles();
        const TransactionRecord r =
            NonStudentAllocation(s.st, payment(c.reference, c.total, c.method, "Hall"),
                                 c.category, money(c.paid), c.rate);
        // The result is the number of the new transaction, 4 after the three already there. The
        // count in memory has to move with the file.
        EXPECT_EQ(PostNonStudentAllocation(s.ctx, r), 4);
        EXPECT_EQ(s.st.files.TransactionCount, 4);
        const auto all = s.transactions();
        ASSERT_EQ(all.size(), 4);
        const TransactionRecord& t = all[3];
        EXPECT_EQ(t.TransDate, Sep3);
        EXPECT_EQ(t.AccountRef, 0);
        EXPECT_EQ(t.Category, c.category + 20);
        EXPECT_EQ(t.Amount, money(c.amount));
        EXPECT_EQ(t.Tax, money(c.tax));
        EXPECT_EQ(t.TotalPaid, money(c.total));
        EXPECT_EQ(t.Method, c.method);
        // Reference and memo are fixed-width fields of 16 and 12 characters, so they read back
        // with trailing blanks.
        EXPECT_EQ(t.Reference, legacy::padTo(c.reference, 16));
        EXPECT_EQ(t.Memo, legacy::padTo("Hall", 12));
        for (int slot = 0; slot < TransactionRecord::ApportionSlots; ++slot)
            EXPECT_EQ(t.ApportionClass[slot], 0);
        // Taking TRANS.DAT out of the map does two things: its first three records are compared
        // with the old file, and the other files remain for the comparison below.
        auto after = s.folderFiles();
        EXPECT_EQ(after.take("TRANS.DAT").left(3 * TransactionRecord::Length),
                  before.value("TRANS.DAT"));
        auto rest = before;
        rest.remove("TRANS.DAT");
        EXPECT_EQ(after, rest); // STUDENTS.DAT, FAMILY.DAT, ledgers, NSIC.DAT untouched
    }
}

// A change passes the stored record through NonStudentAllocation again. Date, category, amount and
// tax are set anew, while the method and the apportionment slots come through from the record that
// was read.
TEST(NonStudentPayments, ChangeAndVoid) {
    NonStudentSchool s;
    s.st.setIncomeDate(QDate(2024, 9, 5));
    const TransactionRecord read = s.transactions()[1];
    TransactionRecord edited = read;
    edited.Reference = "Cash";
    edited.TotalPaid = money("30");
    edited.Memo = "Hall rent";
    edited.ApportionClass[3] = 7; // kept as it was
    const TransactionRecord changed =
        NonStudentAllocation(s.st, edited, 1, money("30"), QStringLiteral("0.07"));
    ASSERT_TRUE(RewriteNonStudentPayment(s.ctx, 2, changed));
    TransactionRecord t = s.transactions()[1];
    // Day number of 5 September 2024, counted from 30 December 1899.
    EXPECT_EQ(t.TransDate, 45540); // re-dated
    EXPECT_EQ(t.Category, 21);
    EXPECT_EQ(t.Amount, money("30"));
    // 30 x 0.07 / 1.07, to four decimals.
    EXPECT_EQ(t.Tax, money("1.9626"));
    EXPECT_EQ(t.Method, 4);
    EXPECT_EQ(t.ApportionClass[3], 7);
    EXPECT_EQ(s.st.files.TransactionCount, 3);

    // The neighbouring record is kept in encoded form, to show that voiding number 2 writes at its
    // own position.
    const QByteArray first = s.transactions()[0].encode();
    ASSERT_TRUE(VoidNonStudentPayment(s.ctx, 2, t));
    t = s.transactions()[1];
    EXPECT_EQ(t.AccountRef, 0);
    EXPECT_EQ(t.Category, 0);
    EXPECT_EQ(t.Amount, Currency());
    EXPECT_EQ(t.Tax, Currency());
    EXPECT_EQ(t.TotalPaid, Currency());
    EXPECT_EQ(t.Memo, legacy::padTo("Void", 12));
    // The reference takes the clock's date, while TransDate stays on the income date. The text is
    // 15 characters long, so one blank fills the field.
    EXPECT_EQ(t.Reference, legacy::padTo("Void " + legacy::formatDate(s.env.fakes.clock.today(),
                                                                     "mm/dd/yyyy"),
                                         16));
    EXPECT_EQ(t.TransDate, 45540);
    EXPECT_EQ(s.transactions()[0].encode(), first);
}

// A write that fails, or a program killed in it, leaves TRANS.DAT as before.
TEST(NonStudentPayments, AFailedWriteLeavesTheFileAsBefore) {
    // Each entry returns true on success, so the loop can treat the three alike. An append reports
    // success as a transaction number above zero.
    struct Run {
        const char* what;
        std::function<bool(NonStudentSchool&)> run;
    } runs[] = {
        {"append",
         [](NonStudentSchool& s) {
             return PostNonStudentAllocation(
                        s.ctx, NonStudentAllocation(s.st, payment("Cash", "30", 4), 4,
                                                    money("30"), "0")) > 0;
         }},
        {"rewrite",
         [](NonStudentSchool& s) {
             TransactionRecord r = s.transactions()[1];
             r.Memo = "Changed";
             return RewriteNonStudentPayment(s.ctx, 2, r);
         }},
        {"void",
         [](NonStudentSchool& s) {
             return VoidNonStudentPayment(s.ctx, 2, s.transactions()[1]);
         }},
    };
    for (const Run& r : runs) {
        // A run without faults counts the writes. The runs after it break off at write 1, 2 and so
        // on up to that count, so each step of the posting is interrupted once for each kind of
        // fault.
        int writes = 0;
        {
            NonStudentSchool s;
            s.ctx.postingWriteFault = [&](const QString&) {
                ++writes;
                return WriteFault::None;
            };
            SyncOrderCheck check;
            ASSERT_TRUE(r.run(s)) << r.what;
            EXPECT_EQ(check.problems(), QStringList()) << r.what;
            EXPECT_EQ(check.journalsRemoved(), 1) << r.what;
        }
        // Without a lower limit the loop below could run zero times and pass without checking
        // anything.
        ASSERT_GE(writes, 3) << r.what;
        // After Fail the posting must tell the user, undo its own work and keep the count at 3.
        // After Stop there is no message, and the files are put back when the program next starts.
        for (const WriteFault kind : {WriteFault::Fail, WriteFault::Stop}) {
            for (int k = 1; k <= writes; ++k) {
                SCOPED_TRACE(std::string(r.what) + " write " + std::to_string(k));
                NonStudentSchool s;
                const auto before = s.folderFiles();
                int n = 0;
                s.ctx.postingWriteFault = [&](const QString&) {
                    return ++n == k ? kind : WriteFault::None;
                };
                if (kind == WriteFault::Fail)
                    s.env.fakes.dialogs.expectMessage("Data File Problem");
                EXPECT_FALSE(r.run(s));
                // Cleared first, so that the writes made while putting the files back do not meet
                // the fault.
                s.ctx.postingWriteFault = {};
                if (kind == WriteFault::Fail) {
                    s.env.fakes.dialogs.verifyAllUsed();
                    EXPECT_EQ(s.st.files.TransactionCount, 3);
                } else {
                    ExpectTakenBackAtNextStart(s.env);
                }
                EXPECT_EQ(s.folderFiles(), before);
            }
        }
    }
}

TEST(NonStudentPayments, TheNumberTypedForAChange) {
    NonStudentSchool s;
    // A damaged record with a category past the ten.
    s.env.school.appendRecords(
        s.trans(), QList<TransactionRecord>{transaction(Sep3, 0, 31, "5", "5", 4, "Cash", "")});
    // The record was added to the file directly, so the file is opened again to bring the count to
    // 4.
    OpenTransFile(s.ctx);
    // Cancel and an empty answer ask for nothing. A number that exists but is no non-student
    // payment is still returned along with its refusal. Cut to 16 bits, 65538 would become 2, the
    // one payment that may be changed, so the range must be checked on the full number. A fraction
    // is cut off, not rounded: 2.9 finds 2.
    struct Case {
        std::optional<QString> answer;
        NonStudentLookup result;
        int number;
    } cases[] = {
        {std::nullopt, NonStudentLookup::Nothing, 0},
        {"", NonStudentLookup::Nothing, 0},
        {"0", NonStudentLookup::NotFound, 0},
        {"-2", NonStudentLookup::NotFound, 0},
        {"5", NonStudentLookup::NotFound, 0},     // TransactionCount + 1
        {"70000", NonStudentLookup::NotFound, 0}, // never wrapped to 4464
        {"65538", NonStudentLookup::NotFound, 0},
        {"abc", NonStudentLookup::NotFound, 0},
        {"1", NonStudentLookup::NotNonStudent, 1}, // a student's payment
        {"3", NonStudentLookup::NotNonStudent, 3}, // voided
        {"4", NonStudentLookup::NotNonStudent, 4}, // category 31
        {"2", NonStudentLookup::Found, 2},
        {" 2.9", NonStudentLookup::Found, 2},
    };
    for (const Case& c : cases) {
        const NonStudentTransaction found = FindNonStudentTransaction(s.ctx, c.answer);
        EXPECT_EQ(found.result, c.result) << c.answer.value_or("(cancel)").toStdString();
        EXPECT_EQ(found.number, c.number) << c.answer.value_or("(cancel)").toStdString();
    }
}
