#include "core/files/layouts/attendancerecord.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/files/recordcodec.h"
#include "core/files/wholerecords.h"

#include <gtest/gtest.h>
#include <limits>

using namespace bv;

// The one wholeness check: a length that is not a whole number of records, or
// a record whose dates hold what no date was ever stored as; real records, a
// date with its time of day and dates never set included, are whole.
TEST(WholeRecords, AFileIsWholeUnlessCutWithinARecordOrHoldingWhatWasNeverARecord) {
    StudentRecord lucy;
    lucy.Number = 1;
    lucy.Name = QStringLiteral("Abernathy, Lucy");
    lucy.BirthDate = 41741;         // 12 Apr 2014
    lucy.PrevStatementDate = 45538.75; // an evening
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
    TransactionRecord huge = paid;
    huge.Amount = Currency::fromRaw(std::numeric_limits<int64_t>::max());
    TransactionRecord apportionedHuge = paid;
    apportionedHuge.ApportionAmount[7] = Currency::fromUnits(-1000000001);
    const QByteArray text = QByteArray("Dear parents, the recital is on Friday. ").repeated(9).left(
        TransactionRecord::Length);
    const RecordShape transactions = *RecordShapeOf("TRANS.DAT");
    auto withDate = [&](double day) {
        QByteArray b = students;
        codec::putF64(b, StudentRecord::Length + 157, day);
        return b;
    };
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
        {"ledger entries of any bytes", QByteArray(68, '\xff'), *RecordShapeOf("st12.dat"), ""},
        {"a ledger cut short", QByteArray(50, ' '), *RecordShapeOf("FM3.DAT"),
         "it ends with 16 bytes that are not a whole ledger record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RecordBytesDamage(c.bytes, c.shape).toStdString(), c.damage);
    }
    EXPECT_EQ(RecordShapeOf("Students.dat")->length, StudentRecord::Length);
    EXPECT_EQ(RecordShapeOf("2PERFORM.DAT")->kind.toStdString(), "dance");
    EXPECT_FALSE(RecordShapeOf("Cities.txt"));
    EXPECT_FALSE(RecordShapeOf("STX.DAT"));
}
