#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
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
