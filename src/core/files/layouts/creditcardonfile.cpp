/*
 * Converts the 60-byte card record to and from its fields and shifts card numbers between clear
 * and stored form. decode and encode move CardNumber as it stands; the shift is applied apart from
 * them, by clearNumber, setClearNumber and markScrambled.
 */
#include "core/files/layouts/creditcardonfile.h"

#include "core/files/recordcodec.h"

namespace bv {

using namespace codec;

namespace {
// Digits and blanks land on "H".."a": plain ASCII, safe in any text tool.
constexpr int kCardShift = 40;
} // namespace

CreditCardOnFile CreditCardOnFile::decodeAccount(const QByteArray& b) {
    CreditCardOnFile r;
    r.Kind = getText(b, 0, 1);
    r.AccountNumber = getI16(b, 1);
    return r;
}

CreditCardOnFile CreditCardOnFile::decode(const QByteArray& b) {
    CreditCardOnFile r = decodeAccount(b);
    r.CardNumber = getText(b, 3, NumberWidth);
    r.Expiry = getText(b, 19, 5);
    r.Holder = getText(b, 24, 30);
    r.Marker = getText(b, 54, 4);
    r.Spare = getText(b, 58, 2);
    return r;
}

QByteArray CreditCardOnFile::encode() const {
    QByteArray b = blankRecord(Length);
    putText(b, 0, 1, Kind);
    putI16(b, 1, AccountNumber);
    putText(b, 3, NumberWidth, CardNumber);
    putText(b, 19, 5, Expiry);
    putText(b, 24, 30, Holder);
    putText(b, 54, 4, Marker);
    putText(b, 58, 2, Spare);
    return b;
}

QString CreditCardOnFile::scrambleNumber(const QString& clear) {
    // Padded before the shift, so the fourteen blanks added to "12" are stored as "H" too.
    QByteArray raw = legacy::toCp1252(legacy::padTo(clear, NumberWidth));
    for (char& ch : raw) {
        const auto c = static_cast<uint8_t>(ch);
        // "5" is code 53 and becomes 93; codes outside 32..57 stay as they are.
        if (c >= 32 && c <= 57)
            ch = static_cast<char>(c + kCardShift);
    }
    return legacy::fromCp1252(raw);
}

QString CreditCardOnFile::unscrambleNumber(const QString& stored) {
    QByteArray raw = legacy::toCp1252(stored);
    for (char& ch : raw) {
        const auto c = static_cast<uint8_t>(ch);
        // Takes 93 back to 53. A "5" still in clear would come out as code 13, so an unmarked
        // record has to go through markScrambled before its number is read this way.
        if (c >= kCardShift)
            ch = static_cast<char>(c - kCardShift);
    }
    return legacy::fromCp1252(raw);
}

void CreditCardOnFile::markScrambled() {
    if (isScrambled())
        return;
    CardNumber = scrambleNumber(CardNumber);
    Marker = ScrambledMarker;
}

} // namespace bv
