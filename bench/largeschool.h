#pragma once

// A large invented school for measuring the everyday passes: students with
// the spread of real names (shared surnames, households), families of two to
// five members, classes with times and fees, enrolments, both tuition scales,
// a year of income transactions, e-mail addresses, bank accounts, reminders
// and the category files. Written as a program folder that BV81-S opens (the
// starting settings, UserPath.ini naming the folder itself, the practice-year
// tree) through the program's own codecs. The same seed gives the same bytes.

#include <QDate>
#include <QString>
#include <cstdint>

namespace bv::bench {

struct SchoolSize {
    int students = 5000;
    int families = 1500;
    int classes = 400;
    int transactions = 32000;
};

// The sizes the benchmarks compare: 1,000, 2,000 and 5,000 students.
SchoolSize SizeForStudents(int students);

// The day the generated ages and the transactions' year are reckoned from.
inline const QDate SchoolReferenceDate{2026, 9, 8};

// The year-and-location folder of the school, relative to its program folder.
inline const QString SchoolYearStudio = QStringLiteral("0000-00/STUDIO1");

// Writes the school into programFolder (made when missing; files of the same
// names replaced). False, with the reason, when a file could not be written.
bool WriteLargeSchool(const QString& programFolder, const SchoolSize& size, uint64_t seed,
                      QString* error = nullptr);

} // namespace bv::bench
