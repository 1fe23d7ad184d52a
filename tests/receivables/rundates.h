#pragma once

#include <QDate>
#include <QString>
#include <array>

namespace bv::test {

// A bulk run's income date against the fixtures' today (Tuesday, September 3,
// 2024): the day number TRANS.DAT holds for it and the lines the confirmation
// shows about it, from the blank line before them to what follows them.
struct RunDateCase {
    QDate incomeDate;
    double stored;
    QString dateLines;
};
// Today, then an earlier day; kind "EFT" or "CC", dayFile the file named by today.
inline std::array<RunDateCase, 2> RunDateCases(const QString& kind, const QString& dayFile,
                                               const QString& after) {
    return {{{{2024, 9, 3},
              45538,
              "\r\n\r\nThe date of the " + kind +
                  " Transactions will be today, Tuesday, September 3, 2024." + after},
             {{2024, 9, 1},
              45536,
              "\r\n\r\nThe date of the " + kind +
                  " Transactions will be the Income Date, Sunday, September 1, 2024, not today "
                  "(Tuesday, September 3, 2024).\r\nThe " +
                  dayFile + " will be dated today." + after}}};
}

} // namespace bv::test
