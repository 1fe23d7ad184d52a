/*
 * Converts an attendance record between its fixed-length bytes and its arrays of dates, students
 * and marks. decode and encode must use the same offsets and widths, or a record read and written
 * back would change.
 */
#include "core/files/layouts/attendancerecord.h"

#include "core/files/layouts/fieldarrays.h"

namespace bv {

using namespace codec;

namespace {
constexpr int StudentsOffset = AttendanceRecord::StudentsOffset;
constexpr int MarksOffset = StudentsOffset + AttendanceRecord::Slots * 2;
// Fails the build if the slot count or an offset shifts the layout of stored records.
static_assert(MarksOffset == 385 && AttendanceRecord::Length == 6435);

int markOffset(int date, int slot) {
    // Marks lie date by date, two bytes each: with 55 slots, date 2 and slot 3 give 385 + 2 * (3 +
    // 110) = 611.
    return MarksOffset + 2 * (slot + AttendanceRecord::Slots * date);
}
} // namespace

AttendanceRecord AttendanceRecord::blank() {
    AttendanceRecord r;
    r.Dates.fill(QStringLiteral("00/00"));
    for (auto& row : r.Marks)
        row.fill(QStringLiteral("  "));
    return r;
}

AttendanceRecord AttendanceRecord::decode(const QByteArray& b) {
    AttendanceRecord r;
    getTexts(b, 0, 5, r.Dates);
    getI16s(b, StudentsOffset, r.Students);
    for (int k = 0; k < Slots; ++k)
        for (int s = 0; s < Slots; ++s)
            r.Marks[k][s] = getText(b, markOffset(k, s), 2);
    return r;
}

QByteArray AttendanceRecord::encode() const {
    QByteArray b = blankRecord(Length);
    putTexts(b, 0, 5, Dates);
    putI16s(b, StudentsOffset, Students);
    for (int k = 0; k < Slots; ++k)
        for (int s = 0; s < Slots; ++s)
            putText(b, markOffset(k, s), 2, Marks[k][s]);
    return b;
}

} // namespace bv
