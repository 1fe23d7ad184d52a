#pragma once

#include "core/files/keptbytes.h"
#include "core/values/currency.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace bv {

// One class of CLASS.DAT; the record number is the class number. Records are
// never removed: a deleted class keeps its place with the description "Deleted".
struct ClassRecord {
    static constexpr int Length = 80;

    QString Number;      // 4, "  5 "; "0" for a deleted class
    QString Day;         // 4, "Mon".."Sun"
    QString Time;        // 14, " 9:00A-10:15"
    QString Description; // 14
    QString Teacher;     // 18
    QString Studio;      // 9, "Studio " + room code
    QString SortKey;     // 5, day digit, "*", 24-hour start hour, first minute digit
    int16_t Enrolled = 0;
    // 10: closed flag "X", minutes "045", amount "45.00", comment index as a character code
    QString ClassData;
    // Bytes of the text fields before it read as blanks (zero bytes), kept
    // while unchanged.
    codec::KeptBytes keptBytes;

    static ClassRecord decode(const QByteArray& bytes);
    QByteArray encode() const;

    bool isDeleted() const { return Description.contains(QLatin1String("Deleted")); }
    bool isClosed() const { return ClassData.startsWith(QLatin1Char('X')); }
    // Characters 2..4 of the class data, read as a number.
    int minutes() const;
    // The number at the start of characters 5..9 of the class data.
    Currency amount() const;
    // The code of character 10 of the class data; 0 = no comment.
    int commentIndex() const;
    // Character 10 of the class data becomes the character of this code.
    void setCommentIndex(int index);

    // Class data as a save writes it: an open class carries the character of code 0.
    static QString makeClassData(bool closed, int minutes, Currency amount, int commentIndex);
};

} // namespace bv
