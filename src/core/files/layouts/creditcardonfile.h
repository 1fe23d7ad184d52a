#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace bv {

// One card on file in 2811.dat; students ("S") and families ("F") share the file.
struct CreditCardOnFile {
    static constexpr int Length = 60;
    static constexpr int NumberWidth = 16;
    // The mark of a record whose card number is stored scrambled.
    static inline const QString ScrambledMarker = QStringLiteral("XxxX");

    QString Kind; // 1, "S" or "F"
    int16_t AccountNumber = 0;
    QString CardNumber; // 16, as stored (scrambled)
    QString Expiry;     // 5, "mm/yy"
    QString Holder;     // 30
    QString Marker;     // 4
    QString Spare = QString(2, QChar(0));

    static CreditCardOnFile decode(const QByteArray& bytes);
    // The kind and the account number alone, the rest as a new record: whose
    // entry it is, what a run reads of every entry.
    static CreditCardOnFile decodeAccount(const QByteArray& bytes);
    QByteArray encode() const;

    // The stored form of a card number: padded with blanks to 16, then every
    // blank or digit (codes 32..57) moved up by the shift.
    static QString scrambleNumber(const QString& clear);
    // Every character moved down by the shift; one that cannot be is left as it is.
    static QString unscrambleNumber(const QString& stored);

    QString clearNumber() const { return unscrambleNumber(CardNumber); }
    void setClearNumber(const QString& clear) { CardNumber = scrambleNumber(clear); }
    bool isScrambled() const { return Marker == ScrambledMarker; }
    // A record of the older card file holds the number in clear: scramble it and
    // set the marker, so that readers get the digits back. Marked records stay as they are.
    void markScrambled();
};

} // namespace bv
