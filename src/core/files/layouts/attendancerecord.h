#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace bv {

// One class's attendance sheet in ATTEND.DAT; the record number is the class number.
// Index k below is date k + 1 and s is student slot s + 1.
struct AttendanceRecord {
    static constexpr int Slots = 55;
    static constexpr int Length = Slots * 5 + Slots * 2 + Slots * Slots * 2; // 6435
    // Where Students starts: a new sheet is the blank one with its students put there.
    static constexpr int StudentsOffset = Slots * 5;

    // "MM/DD"; "00/00" = no date; five blanks = an empty entry.
    std::array<QString, Slots> Dates;
    // Student numbers; 0 = free. Occupied slots run from the first without gaps.
    std::array<int16_t, Slots> Students{};
    // Marks[k][s]: the mark of student slot s on date k, two characters; blanks = none.
    // Stored date by date, all slots of a date together.
    std::array<std::array<QString, Slots>, Slots> Marks;

    // The empty sheet written for a new class: no dates, no students, no marks.
    static AttendanceRecord blank();

    static AttendanceRecord decode(const QByteArray& bytes);
    QByteArray encode() const;
};

} // namespace bv
