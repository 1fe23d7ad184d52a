/*
 * Converts the two stored passwords between file bytes and arrays of four shifted values, and
 * compares a typed entry by shifting it the same way rather than unshifting what is stored.
 */
#include "core/files/layouts/passwordfile.h"

#include "core/files/layouts/fieldarrays.h"

namespace bv {

using namespace codec;

namespace {
// Every shift is positive, so no character can give the 0 of an empty record.
constexpr std::array<int16_t, 4> kShift = {57, 113, 89, 41};
} // namespace

PasswordFile PasswordFile::decode(const QByteArray& b) {
    PasswordFile f;
    getI16s(b, 0, f.Level1);
    getI16s(b, 8, f.Level2);
    return f;
}

QByteArray PasswordFile::encode() const {
    QByteArray b(Length, '\0');
    putI16s(b, 0, Level1);
    putI16s(b, 8, Level2);
    return b;
}

int16_t PasswordFile::scrambleChar(QChar c, int position) {
    const auto code = static_cast<uint8_t>(legacy::toCp1252(QString(c)).at(0));
    // The mask keeps the index within the four shifts. "A" (65) at position 0 is stored as 122, at
    // position 1 as 178.
    return static_cast<int16_t>(code + kShift[static_cast<std::size_t>(position & 3)]);
}

PasswordFile::Stored PasswordFile::scramble(const QString& password) {
    const QString four = password.left(4);
    Stored s{};
    // A password shorter than four characters leaves 0 in the remaining slots.
    for (int i = 0; i < four.size(); ++i)
        s[static_cast<std::size_t>(i)] = scrambleChar(four[i], i);
    return s;
}

bool PasswordFile::matches(const Stored& stored, const QString& entry) {
    // This must come first, as the loop reads four characters of the entry.
    if (entry.size() < 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (stored[static_cast<std::size_t>(i)] != scrambleChar(entry[i], i))
            return false;
    }
    return true;
}

} // namespace bv
