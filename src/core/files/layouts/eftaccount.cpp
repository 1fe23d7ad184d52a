/*
 * Converts the 120-byte bank account record to and from its fields, reads the number out of its
 * reference, and shifts account numbers between typed and stored form. decode starts from
 * decodeReference and adds the other fields, so the read offsets of the routing number and the
 * reference stand in one place. AccountNumber passes through decode and encode in its stored form;
 * the two free functions do the shifting.
 */
#include "core/files/layouts/eftaccount.h"

#include "core/files/recordcodec.h"
#include "core/values/legacy.h"

namespace bv {

using namespace codec;

namespace {
constexpr int ReservedOffset = 114;
constexpr int ReservedWidth = EftAccount::Length - ReservedOffset;

// Only blanks: a shifted character can be a tab or a zero byte, which must stay.
QString trimBlanks(const QString& s) {
    int from = 0;
    int to = s.size();
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

QString shifted(const QString& text, int by) {
    // Trimming comes before the shift in both directions: a padding blank left on a stored field
    // would turn into code 15. Typed code 248 is stored as 9, a tab, which a trim of all
    // whitespace would take off the end.
    QByteArray bytes = legacy::toCp1252(trimBlanks(text));
    // Adding 256 keeps the sum from going below zero on the way down: 9 - 17 + 256 = 248. On the
    // way up "5" (53) becomes 70.
    for (char& c : bytes)
        c = static_cast<char>((static_cast<uint8_t>(c) + by + 256) % 256);
    return legacy::fromCp1252(bytes);
}
} // namespace

QString scrambleAccountNumber(const QString& clear) {
    return shifted(clear, AccountNumberShift);
}

QString unscrambleAccountNumber(const QString& stored) {
    return shifted(stored, -AccountNumberShift);
}

QChar EftAccount::referenceKind() const {
    return AccountReference.isEmpty() ? QChar(' ') : AccountReference[0];
}

int EftAccount::referenceNumber() const {
    QStringView number = QStringView(AccountReference).mid(1, 5);
    while (!number.isEmpty() && number.front() == u' ')
        number = number.sliced(1);
    while (!number.isEmpty() && number.back() == u' ')
        number.chop(1);
    // Digits padded by blanks, as the program writes it: read directly (a run
    // reads thousands); anything else as Val reads it.
    int n = 0;
    // An all-blank number has no digits to read and goes to Val as well.
    bool digits = !number.isEmpty();
    for (QChar c : number) {
        if (c < u'0' || c > u'9') {
            digits = false;
            break;
        }
        // At most five digits get here, so n stays within 99999 and cannot overflow.
        n = n * 10 + (c.unicode() - u'0');
    }
    if (digits)
        return n;
    return static_cast<int>(legacy::roundHalfEven(legacy::Val(AccountReference.mid(1, 5))));
}

EftAccount EftAccount::decodeReference(const QByteArray& b) {
    EftAccount a;
    a.RoutingNumber = getText(b, 40, 9);
    a.AccountReference = getText(b, 100, 6);
    return a;
}

EftAccount EftAccount::decode(const QByteArray& b) {
    EftAccount a = decodeReference(b);
    a.HolderName = getText(b, 0, 40);
    a.AccountNumber = getText(b, 49, 20);
    a.AccountType = getText(b, 69, 1);
    a.StudFamName = getText(b, 70, 30);
    a.Spare = getText(b, 106, 8);
    a.Reserved = b.mid(ReservedOffset, ReservedWidth);
    return a;
}

QByteArray EftAccount::encode() const {
    QByteArray b = blankRecord(Length);
    putText(b, 0, 40, HolderName);
    putText(b, 40, 9, RoutingNumber);
    putText(b, 49, 20, AccountNumber);
    putText(b, 69, 1, AccountType);
    putText(b, 70, 30, StudFamName);
    putText(b, 100, 6, AccountReference);
    putText(b, 106, 8, Spare);
    // Brought to exactly six bytes, since a new account has none here: replacing six bytes with
    // fewer would shorten the record.
    QByteArray reserved = Reserved.left(ReservedWidth);
    reserved.append(QByteArray(ReservedWidth - reserved.size(), '\0'));
    b.replace(ReservedOffset, ReservedWidth, reserved);
    return b;
}

} // namespace bv
