/*
 * Exercises the functions behind the income apportionment window without opening it: header texts,
 * grid rows, stepping with wrap-around, the answers to Find, and the saving of one class slot into
 * TRANS.DAT. Cases that need a file build a school folder with known transactions and pass in
 * records read back from it. Texts are compared as returned, and savings are compared against the
 * raw bytes of TRANS.DAT. A save also changes the record the caller passes, so the cases check
 * that this copy agrees with the file after a good save and after a failed write.
 */
#include "core/data/transactionfile.h"
#include "income/apportionment.h"
#include "moneyschool.h"
#include "nonstudentschool.h"

#include <QMap>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Three transactions: Jo's 90.00 tuition over classes 11, 12 and 14, a
// family payment, and a void.
struct ApportionSchool : MoneySchool {
    ApportionSchool() {
        DirectPostingWrites setUp;
        TransactionRecord jo = transaction(Sep3, 57, 1, "90", "90", 3, "1001", "SEPT");
        for (int slot : {1, 2, 3}) {
            // Slots 1, 2 and 3 get classes 11, 12 and 14: 10 + slot, and one more for the third.
            // Three times 30.00 makes up the whole 90.00.
            jo.ApportionClass[slot] = static_cast<int16_t>(10 + slot + (slot == 3));
            jo.ApportionAmount[slot] = money("30");
        }
        // A negative account is a family: -45 shows as F-45, while 57 shows as S-57.
        TransactionRecord family = transaction(Sep3 + 1, -45, 3, "40", "40", 4, "Cash", "");
        TransactionRecord voided =
            transaction(Sep3, 0, 0, "0", "0", 3, "Void 09/03/2024", "Void S-57");
        voided.Spare = "ABCD"; // a converted year keeps bytes there
        // The order of the list gives the numbers the cases use: 1 is Jo's, 2 the family's, 3 the
        // void.
        env.school.appendRecords(trans(), QList<TransactionRecord>{jo, family, voided});
        OpenTransFile(ctx);
        // No CLASS.DAT is written for these cases, so the count is set by hand. It is the highest
        // class a slot takes: 20 passes and 21 is refused.
        st.files.ClassCount = 20;
    }
    // n counts from 1 and must name a transaction in the file, as the result is dereferenced
    // unchecked.
    TransactionRecord read(int n) { return *ReadTransaction(ctx, n); }
};

} // namespace

TEST(Apportionment, HeaderAndGridOfAFamilyTransaction) {
    ApportionSchool s;
    const auto names = ApportionCategoryNames(s.st);
    // The names come without their number and padding: " 1 TUITION  " in MONTHS.DAT gives
    // "TUITION".
    EXPECT_EQ(names[1], "TUITION");
    EXPECT_EQ(names[3], "COSTUMES");
    const auto h = ApportionHeader(s.st, 2, s.read(2), names);
    EXPECT_EQ(h[0], "Transaction No. 2");
    EXPECT_EQ(h[1], "Student/Family F-45");
    EXPECT_EQ(h[2], " Date: Sep 04 2024");
    EXPECT_EQ(h[3].trimmed(), "Memo:");
    EXPECT_EQ(h[4], " Total Paid: $40.00");
    EXPECT_EQ(h[5], "Paid for: COSTUMES");
    EXPECT_EQ(h[6], " Amount:    $40.00");
    EXPECT_EQ(ApportionHeader(s.st, 1, s.read(1), names)[1], "Student/Family S-57");
    // A void has account 0 and category 0, so the header shows neither S nor F and nothing after
    // "Paid for: ".
    const auto v = ApportionHeader(s.st, 3, s.read(3), names);
    EXPECT_EQ(v[1], "Student/Family  0");
    EXPECT_EQ(v[5], "Paid for: ");
    EXPECT_EQ(ApportionGridRow(s.read(1), 3), QStringList({"3", " 14", "     30.00"}));
    // An unused slot shows its class 0 as three blanks, but its amount still as 0.00, set right in
    // ten characters.
    EXPECT_EQ(ApportionGridRow(s.read(1), 4), QStringList({"4", "   ", "      0.00"}));
}

// A non-student payment is paid for its category's whole name: NSIC.DAT holds
// nine characters a name, not MONTHS.DAT's twelve.
TEST(Apportionment, HeaderOfANonStudentTransaction) {
    NonStudentSchool s;
    const auto names = ApportionCategoryNames(s.st);
    // Non-student categories follow the twenty of MONTHS.DAT, so number n of NSIC.DAT is found at
    // 20 + n: SHOP at 21, RENTALS at 24.
    EXPECT_EQ(names[21], "SHOP");
    EXPECT_EQ(names[24], "RENTALS");
    EXPECT_EQ(names[1], "TUITION");
    const auto h = ApportionHeader(s.st, 2, *ReadTransaction(s.ctx, 2), names);
    EXPECT_EQ(h[1], "Student/Family  0");
    EXPECT_EQ(h[5], "Paid for: RENTALS");
}

TEST(Apportionment, NextAndPreviousWrapAround) {
    // The first argument is the number shown and the second the count. With a single transaction
    // the next one is itself.
    EXPECT_EQ(NextTransactionNumber(3, 3), 1);
    EXPECT_EQ(NextTransactionNumber(1, 3), 2);
    EXPECT_EQ(PreviousTransactionNumber(1, 3), 3);
    EXPECT_EQ(PreviousTransactionNumber(2, 3), 1);
    EXPECT_EQ(NextTransactionNumber(1, 1), 1);
}

TEST(Apportionment, FindAnswers) {
    // An empty answer gives number 0 without a problem, which sets it apart from a wrong one.
    // Wrong answers have two messages: 0, 32001 and letters are no transaction number, while 4 is
    // a proper number with just 3 transactions on file. A leading blank does no harm.
    const struct {
        const char* answer;
        int number;
        const char* problem;
    } cases[] = {
        {"", 0, ""},
        {"0", 0, "That is not a valid transaction number."},
        {"32001", 0, "That is not a valid transaction number."},
        {"abc", 0, "That is not a valid transaction number."},
        {"4", 0, "That is not a valid transaction."},
        {"3", 3, ""},
        {" 2", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const FoundTransaction f = FindTransactionNumber(c.answer, 3);
        EXPECT_EQ(f.number, c.number);
        EXPECT_EQ(f.problem, c.problem);
    }
}

// A slot edit writes only bytes 66..325 of its record.
TEST(Apportionment, ASlotEditWritesOnlyTheSlots) {
    ApportionSchool s;
    const QByteArray before = s.bytes(s.trans());
    TransactionRecord t = s.read(1);
    // Class 12 is valid, yet the amount 0 empties the slot, so the class is stored as 0 too.
    ASSERT_TRUE(SaveApportionSlot(s.ctx, 1, t, 3, "12", "0"));
    EXPECT_EQ(t.ApportionClass[3], 0);
    EXPECT_EQ(t.ApportionAmount[3], Currency());
    // The upper limits together: the last slot, the last class and the largest amount.
    ASSERT_TRUE(SaveApportionSlot(s.ctx, 1, t, 25, "20", "9000"));
    const QByteArray after = s.bytes(s.trans());
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(66), before.left(66));
    // From byte 326 on come the last four bytes of record 1 and the whole of records 2 and 3.
    EXPECT_EQ(after.mid(326), before.mid(326));
    const TransactionRecord stored = s.read(1);
    EXPECT_EQ(stored.ApportionClass[1], 11);
    EXPECT_EQ(stored.ApportionClass[3], 0);
    EXPECT_EQ(stored.ApportionAmount[3], Currency());
    EXPECT_EQ(stored.ApportionClass[25], 20);
    EXPECT_EQ(stored.ApportionAmount[25], money("9000"));
    EXPECT_EQ(t.ApportionClass, stored.ApportionClass);

    // The voided record keeps its spare bytes too.
    TransactionRecord v = s.read(3);
    // The save itself accepts a voided record; the window is what refuses one, when a slot is
    // clicked.
    ASSERT_TRUE(SaveApportionSlot(s.ctx, 3, v, 1, "5", "12.5"));
    // A record takes 330 bytes, so record 3 starts at 660 and its spare bytes at 660 + 326 = 986.
    EXPECT_EQ(s.bytes(s.trans()).mid(2 * 330 + 326, 4), QByteArray("ABCD"));
}

TEST(Apportionment, RefusedClassesAndAmounts) {
    // The values lie just outside the limits: class 21 of 20, and one cent above 9000. A negative
    // amount is answered as no valid amount, not as one out of range.
    const struct {
        const char* cls;
        const char* amount;
        const char* message;
    } cases[] = {
        {"0", "10", "That is not a valid Class."},  {"21", "10", "That is not a valid Class."},
        {"", "10", "That is not a valid Class."},   {"5", "9000.01", "Must be between 0 and 9000."},
        {"5", "-1", "That is not a valid amount."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " / " + c.amount);
        ApportionSchool s;
        const QByteArray before = s.bytes(s.trans());
        TransactionRecord t = s.read(1);
        s.env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, c.message);
        EXPECT_FALSE(SaveApportionSlot(s.ctx, 1, t, 2, c.cls, c.amount));
        s.env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(s.bytes(s.trans()), before);
    }
}

// A failed write names TRANS.DAT and leaves the record, and what is shown, as the file holds it.
TEST(Apportionment, AFailedWriteLeavesTheFile) {
    ApportionSchool s;
    const QByteArray before = s.bytes(s.trans());
    // One save makes three writes, and k chooses the one that fails: with k = 2 the first passes
    // and the second is refused.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        int n = 0;
        s.ctx.postingWriteFault = [&](const QString&) {
            return ++n == k ? WriteFault::Fail : WriteFault::None;
        };
        TransactionRecord t = s.read(1);
        // The second write is the record's; the others are the journal's.
        s.env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                          k == 2 ? "TRANS.DAT" : "");
        EXPECT_FALSE(SaveApportionSlot(s.ctx, 1, t, 2, "5", "1"));
        s.env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(s.bytes(s.trans()), before);
        // Slot 2 still has its class 12, not the 5 asked for, so a grid drawn from this record
        // agrees with the file.
        EXPECT_EQ(t.ApportionClass[2], 12);
    }
}
