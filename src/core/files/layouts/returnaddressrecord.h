#pragma once

#include <QByteArray>
#include <QString>

namespace bv {

// Address7.dat of the data folder: record 1 is the return address that
// statements and receipts print, three blank-padded fields of 34 characters.
struct ReturnAddressRecord {
    static constexpr int Length = 102;
    static constexpr int FieldWidth = 34;

    QString Line1;     // 34; three blanks at its start turn the return address off
    QString Line2;     // 34
    QString Telephone; // 34, printed after "Phone: "

    // The return address prints when line 1 does not start with three blanks.
    bool isOn() const;

    static ReturnAddressRecord decode(const QByteArray& bytes);
    QByteArray encode() const;
};

} // namespace bv
