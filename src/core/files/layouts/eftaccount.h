#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

namespace bv {

// One bank account for automatic payments, in EFTRec.dat of the data folder.
struct EftAccount {
    static constexpr int Length = 120;

    QString HolderName;       // 40
    QString RoutingNumber;    // 9
    QString AccountNumber;    // 20, the stored (shifted) form
    QString AccountType;      // 1: "C" checking, "S" savings
    QString StudFamName;      // 30
    QString AccountReference; // 6: "S" or "F" and the number
    QString Spare;            // 8
    QByteArray Reserved;      // 6 bytes no field writes; kept as read

    // The reference as it is read back: its first character, and the
    // numeric value of the five characters after it.
    QChar referenceKind() const;
    int referenceNumber() const;

    static EftAccount decode(const QByteArray& bytes);
    // The routing number and the reference alone, the rest left empty: what
    // a check of the whole list reads of each entry.
    static EftAccount decodeReference(const QByteArray& bytes);
    QByteArray encode() const;
};

// Every character of a stored bank account number sits this many codes above
// the typed one (modulo 256, so that every Windows-1252 character survives).
// The same amount in both programs and in the conversion of old files.
inline constexpr int AccountNumberShift = 17;

// The stored form of a typed account number: blanks trimmed, each character shifted up.
QString scrambleAccountNumber(const QString& clear);
// The clear form of a stored account field: blanks trimmed, each character shifted down.
QString unscrambleAccountNumber(const QString& stored);

} // namespace bv
