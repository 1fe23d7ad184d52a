/*
 * Checks what RecordBytesDamage says about a file's bytes when given the shape of its records. The
 * test encodes good records of several layouts, then spoils some, either by setting a field before
 * encoding or by overwriting bytes in an encoded record, so that the bad place is known. A table
 * pairs the bytes with their shape and the exact sentence expected, and one loop runs it. The last
 * checks are on RecordShapeOf, which finds a shape from a file name.
 */
#include "core/files/layouts/attendancerecord.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/files/recordcodec.h"
#include "core/files/wholerecords.h"
#include "support/recordgate.h"

#include <gtest/gtest.h>
#include <limits>

using namespace bv;

// The one wholeness check: a length that is not a whole number of records, or
// a record holding what no writer stores (a date no date was ever stored as, a
// control character in a text field, a class length the class window refuses,
// a ledger entry of no category or of an amount no posting makes); real
// records, a date with its time of day and dates never set included, are whole,
// and so are text fields padded with zero bytes, as a field never set holds.
TEST(WholeRecords, AFileIsWholeUnlessCutWithinARecordOrHoldingWhatWasNeverARecord) {
    StudentRecord lucy;
    lucy.Number = 1;
    lucy.Name = QStringLiteral("Abernathy, Lucy");
    lucy.BirthDate = 41741;         // 12 Apr 2014
    // The whole part counts days and the fraction is the time: .75 is three quarters of a day,
    // 18:00. A check that took only whole days would refuse this record.
    lucy.PrevStatementDate = 45538.75; // an evening
    // The second record is one with no field set, and it must pass too. withDate below spoils this
    // one, which is why its cases name record 2.
    const QByteArray students = lucy.encode() + StudentRecord().encode();
    ClassRecord tap;
    tap.Number = QStringLiteral("  3 ");
    tap.Day = QStringLiteral("Wed");
    tap.Description = QStringLiteral("Tap");
    tap.Enrolled = 12;
    tap.ClassData = ClassRecord::makeClassData(false, 45, Currency::fromUnits(40), 0);
    ClassRecord deleted;
    deleted.Number = QStringLiteral("0");
    deleted.Description = QStringLiteral("Deleted");
    deleted.ClassData = QStringLiteral("000000000") + QChar(0);
    const QByteArray classes = tap.encode() + deleted.encode();
    TransactionRecord paid;
    paid.TransDate = 45538;
    paid.AccountRef = -4;
    paid.Category = 21;
    paid.Amount = Currency::fromUnits(1000000000);
    paid.TotalPaid = paid.Amount;
    // Copies of paid with one amount changed in each, so a refusal can come from that amount
    // alone. paid itself stands at exactly one billion and passes; -1000000001 in a single
    // apportioned element is refused although Amount is still good.
    TransactionRecord huge = paid;
    huge.Amount = Currency::fromRaw(std::numeric_limits<int64_t>::max());
    TransactionRecord apportionedHuge = paid;
    apportionedHuge.ApportionAmount[7] = Currency::fromUnits(-1000000001);
    // The sentence is 40 characters, so nine of them make 360, cut to the 330 of one record. The
    // length is then whole, and only a look at the fields can tell that this is text.
    const QByteArray text = QByteArray("Dear parents, the recital is on Friday. ").repeated(9).left(
        TransactionRecord::Length);
    const RecordShape transactions = *RecordShapeOf("TRANS.DAT");
    // Two payments, the second spoiled where it stands.
    auto paidTwiceWith = [&](int at, const QByteArray& spoil) {
        // Takes out as many bytes as it puts in, so the result stays two whole records, and at is
        // an offset within the second. The cases use 10 for the reference, 16 bytes wide, and 52
        // for the memo, 12 wide; 52 + 11 is therefore the memo's last byte.
        QByteArray b = paid.encode() + paid.encode();
        b.replace(TransactionRecord::Length + at, spoil.size(), spoil);
        return b;
    };
    TransactionRecord converted = paid; // from the older form, its spare bytes kept
    // The count of 4 is needed because the literal starts with a zero byte, at which a plain C
    // string would end. Spare may hold such control characters, while the reference and memo may
    // not.
    converted.Spare = QString::fromLatin1("\0s\1z", 4);
    // Classes of every length and amount the class window stores, then one
    // spoiled in its class data (the closed flag first).
    auto classWith = [&](const char* data) {
        // data must have nine characters: one for the flag, three for the length, five for the
        // amount. "X100-5.00" reads as X, 100 and -5.00, and " -5 45.00" as a blank, -5 and 45.00.
        // The fixed count also lets the flag be a zero byte.
        ClassRecord c = tap;
        c.ClassData = QString::fromLatin1(data, 9) + QChar(0);
        return c.encode();
    };
    // The literal "\0" "015" is split in two because an octal escape takes up to three digits:
    // "\0015" would be character 1 followed by a 5, and the flag and length would be wrong.
    const QByteArray storedClasses = classes + classWith("X100-5.00") + classWith(" 9991250.") +
                                     classWith("\0" "015     ") + classWith("00000.00 ");
    // Every kind of entry a posting writes: a charge, an adjustment, a deleted
    // global charge, a balance carried into the year, one of no category.
    auto ledgerEntry = [](double day, int category, Currency amount, const char* memo) {
        AccountLedgerEntry e;
        e.EntryDate = day;
        e.Category = static_cast<int16_t>(category);
        e.Amount = amount;
        e.Description = QString::fromLatin1(memo);
        return e.encode();
    };
    // Five good entries, so a bad one added after them is record 6 and one put before them is
    // record 1. Their categories include both 0 and 20, and the cases refuse -1 and 21, though 21
    // is good in a transaction such as paid.
    const QByteArray ledger =
        ledgerEntry(45538, 1, Currency::fromUnits(8000), "Tuition") +
        ledgerEntry(45538.5, 3, Currency::fromUnits(-9999999), "AdjEFT overpaid") +
        ledgerEntry(45539, 20, Currency(), "Posting Error") +
        ledgerEntry(45540, 2, Currency::fromUnits(1000000000), "PrevBal Transfer") +
        ledgerEntry(0, 0, Currency::fromCents(1), "");
    // A multiple of the entry length, so the noise can only be refused for what its records hold.
    const QByteArray ledgerNoise = test::RandomBytes(17 * AccountLedgerEntry::Length, 18);
    auto withDate = [&](double day) {
        QByteArray b = students;
        // 157 is where the birth date stands in a student. The write goes into the second record
        // of a copy, leaving the first record good.
        codec::putF64(b, StudentRecord::Length + 157, day);
        return b;
    };
    // A cut file is reported by the bytes after its last whole record: 50 bytes of 34-byte ledger
    // entries leave 16. Length comes before content, as those 50 blanks would also fail as an
    // entry. The date 6e-154 is about what eight blanks read as in a double, so a blank field is
    // not taken for a date near zero. In the 0xFF ledger the date is not a number and the category
    // is -1.
    const struct {
        const char* what;
        QByteArray bytes;
        RecordShape shape;
        const char* damage;
    } cases[] = {
        {"whole students", students, StudentFileShape(), ""},
        {"empty", QByteArray(), StudentFileShape(), ""},
        {"cut to half a record", students.left(300), StudentFileShape(),
         "it ends with 300 bytes that are not a whole student record"},
        {"cut mid-way", students.left(StudentRecord::Length + 250), StudentFileShape(),
         "it ends with 250 bytes that are not a whole student record"},
        {"a birth date of no number", withDate(std::numeric_limits<double>::quiet_NaN()),
         StudentFileShape(), "its record 2 holds bytes that are not a student record"},
        {"a birth date past any date", withDate(1e300), StudentFileShape(),
         "its record 2 holds bytes that are not a student record"},
        {"a birth date a sliver above nothing", withDate(6e-154), StudentFileShape(),
         "its record 2 holds bytes that are not a student record"},
        {"a family of blanks", QByteArray(FamilyRecord::Length, ' '), FamilyFileShape(),
         "its record 1 holds bytes that are not a family record"},
        {"a student of zeros at the end", students + QByteArray(StudentRecord::Length, '\0'),
         StudentFileShape(), "its record 3 holds bytes that are not a student record"},
        {"classes, one deleted", classes, *RecordShapeOf("CLASS.DAT"), ""},
        {"a class of zeros", classes + QByteArray(ClassRecord::Length, '\0'),
         *RecordShapeOf("class.dat"), "its record 3 holds bytes that are not a class record"},
        {"a class of letters", QByteArray(ClassRecord::Length, 'q') + classes,
         *RecordShapeOf("CLASS.DAT"), "its record 1 holds bytes that are not a class record"},
        {"a class of printable noise", classes + QByteArray("Zk#q9@Lp").repeated(10),
         *RecordShapeOf("CLASS.DAT"), "its record 3 holds bytes that are not a class record"},
        {"transactions of a billion", paid.encode() + paid.encode(), transactions, ""},
        {"a transaction of a huge amount", paid.encode() + huge.encode(), transactions,
         "its record 2 holds bytes that are not an income transaction record"},
        {"a transaction apportioning past a billion", apportionedHuge.encode(), transactions,
         "its record 1 holds bytes that are not an income transaction record"},
        {"a transaction of text", paid.encode() + text, transactions,
         "its record 2 holds bytes that are not an income transaction record"},
        {"attendance never written", QByteArray(2 * AttendanceRecord::Length, '\0'),
         *RecordShapeOf("ATTEND.DAT"), ""},
        {"a transaction with a bell in its reference", paidTwiceWith(10 + 3, "\a"), transactions,
         "its record 2 holds bytes that are not an income transaction record"},
        {"a transaction with a line break in its memo", paidTwiceWith(52 + 11, "\n"),
         transactions, "its record 2 holds bytes that are not an income transaction record"},
        {"a transaction whose reference ends in a zero byte", paidTwiceWith(10 + 15, QByteArray(1, '\0')),
         transactions, ""},
        {"a transaction whose reference and memo are zero bytes",
         paidTwiceWith(10, QByteArray(16, '\0')) + paidTwiceWith(52, QByteArray(12, '\0')),
         transactions, ""},
        {"a transaction with a bell among zero bytes in its memo",
         paidTwiceWith(52, QByteArray("\0\0\a\0", 4)), transactions,
         "its record 2 holds bytes that are not an income transaction record"},
        {"a converted transaction", paid.encode() + converted.encode(), transactions, ""},
        {"classes of every length and amount stored", storedClasses, *RecordShapeOf("CLASS.DAT"),
         ""},
        {"a class of length -99", classes + classWith("X-9945.00"), *RecordShapeOf("CLASS.DAT"),
         "its record 3 holds bytes that are not a class record"},
        {"a class of length -5", classWith(" -5 45.00") + classes, *RecordShapeOf("CLASS.DAT"),
         "its record 1 holds bytes that are not a class record"},
        {"a class of an amount too large to show", classes + classWith("X0459E999"),
         *RecordShapeOf("CLASS.DAT"), ""},
        {"a class of an amount of letters", classes + classWith("X045abc  "),
         *RecordShapeOf("CLASS.DAT"), "its record 3 holds bytes that are not a class record"},
        {"ledger entries every posting writes", ledger, *RecordShapeOf("st12.dat"), ""},
        {"a ledger of noise of whole length", ledgerNoise, *RecordShapeOf("FM18.DAT"),
         "its record 1 holds bytes that are not a ledger record"},
        {"a ledger of bytes 0xFF", QByteArray(68, '\xff'), *RecordShapeOf("st12.dat"),
         "its record 1 holds bytes that are not a ledger record"},
        {"a ledger entry in category 21", ledger + ledgerEntry(45538, 21, Currency(), ""),
         *RecordShapeOf("ST12.DAT"), "its record 6 holds bytes that are not a ledger record"},
        {"a ledger entry in category -1", ledgerEntry(45538, -1, Currency(), "") + ledger,
         *RecordShapeOf("ST12.DAT"), "its record 1 holds bytes that are not a ledger record"},
        {"a ledger entry of no date", ledger + ledgerEntry(std::numeric_limits<double>::quiet_NaN(), 1, Currency(), ""),
         *RecordShapeOf("ST12.DAT"), "its record 6 holds bytes that are not a ledger record"},
        {"a ledger entry past a billion",
         ledger + ledgerEntry(45538, 1, Currency::fromUnits(-1000000001), "Adj"),
         *RecordShapeOf("ST12.DAT"), "its record 6 holds bytes that are not a ledger record"},
        {"a ledger entry with a tab in its memo", ledger + ledgerEntry(45538, 1, Currency(), "Adj\tlate"),
         *RecordShapeOf("ST12.DAT"), "its record 6 holds bytes that are not a ledger record"},
        {"a ledger entry whose memo is zero bytes",
         ledger + ledgerEntry(45538, 1, Currency(), "").replace(18, 16, QByteArray(16, '\0')),
         *RecordShapeOf("ST12.DAT"), ""},
        {"a ledger entry of zero bytes", ledger + QByteArray(AccountLedgerEntry::Length, '\0'),
         *RecordShapeOf("ST12.DAT"), "its record 6 holds bytes that are not a ledger record"},
        {"a class whose teacher and studio are zero bytes",
         classes + tap.encode().replace(36, 18 + 9, QByteArray(27, '\0')),
         *RecordShapeOf("CLASS.DAT"), ""},
        {"a class with an escape in its teacher",
         classes + tap.encode().replace(40, 1, "\x1b"), *RecordShapeOf("CLASS.DAT"),
         "its record 3 holds bytes that are not a class record"},
        {"a ledger cut short", QByteArray(50, ' '), *RecordShapeOf("FM3.DAT"),
         "it ends with 16 bytes that are not a whole ledger record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RecordBytesDamage(c.bytes, c.shape).toStdString(), c.damage);
    }
    // The name is matched whatever its case, and ledger names such as st12.dat and FM3.DAT carry a
    // number that varies. STX.DAT has a letter in that place and gets no shape.
    EXPECT_EQ(RecordShapeOf("Students.dat")->length, StudentRecord::Length);
    EXPECT_EQ(RecordShapeOf("2PERFORM.DAT")->kind.toStdString(), "dance");
    EXPECT_FALSE(RecordShapeOf("Cities.txt"));
    EXPECT_FALSE(RecordShapeOf("STX.DAT"));
}
