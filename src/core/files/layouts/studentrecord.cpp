/*
 * Reads and writes a student record through one field walk, which also serves the date check and
 * the text width lookup. Passes that need less read a few fields at fixed offsets instead.
 */
#include "core/files/layouts/studentrecord.h"

#include "core/files/layouts/sharedfields.h"

namespace bv {

using namespace codec;

namespace {
// 26 class slots give 267 + 52 + 36 + 168 + 21 = 544, where the flags start.
static_assert(studentBodyEnd(ClassEnrolment{}.size()) == 544);
static_assert(studentMeasurementsAt(ClassEnrolment{}.size()) ==
              StudentRecord::ClassesOffset + 2 * int(ClassEnrolment{}.size()));

constexpr int FlagsAt = 544;

constexpr auto walk = [](auto& io, auto& r) {
    walkStudentBody(io, r);
    io.text(FlagsAt, 4, r.Flags);
    io.i16(StudentRecord::ClassMinutesOffset, r.ClassMinutes);
    io.text(550, 50, r.Spare);
};
} // namespace

StudentRecord StudentRecord::decode(const QByteArray& b) {
    return decodeFields<StudentRecord>(b, walk);
}

// Encoding such a partial record would write the fields left out here as empty, so it is for
// reading only.
StudentRecord StudentRecord::decodeAccount(const QByteArray& b) {
    return decodeFields<StudentRecord>(b, [](auto& io, auto& r) {
        io.i16(0, r.Number);
        io.text(StudentRecord::CodesOffset, 4, r.Codes);
        // With 26 slots the balances stand at 355 and the statuses at 523.
        io.currencies(studentBalancesAt(r.Classes.size()), r.Balances);
        io.texts(studentStatusesAt(r.Classes.size()), 1, r.Statuses);
        io.text(FlagsAt, 4, r.Flags);
    });
}

ClassEnrolment StudentRecord::classesIn(const QByteArray& bytes) {
    ClassEnrolment classes{};
    getI16s(bytes, ClassesOffset, classes);
    return classes;
}

int16_t StudentRecord::classMinutesIn(const QByteArray& bytes) {
    return getI16(bytes, ClassMinutesOffset);
}

int StudentRecord::unstorableDateAt(const QByteArray& bytes) {
    return firstUnstorableDate<StudentRecord>(bytes, walk);
}

int StudentRecord::textWidth(QString StudentRecord::*field) {
    return textFieldWidth<StudentRecord>(field, walk);
}

QByteArray StudentRecord::encode() const {
    return encodeFields(*this, walk);
}

} // namespace bv
