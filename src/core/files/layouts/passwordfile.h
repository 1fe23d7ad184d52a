#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace bv {

// ZQR.DAT: eight 2-byte records, characters 1..4 of the level-1 password and
// then of the level-2 password, each stored shifted by an amount that depends on
// its position. Both programs read it, so the shift lives here only.
struct PasswordFile {
    static constexpr int Length = 16;
    static constexpr int RecordLength = 2;
    using Stored = std::array<int16_t, 4>;

    Stored Level1{}; // records 1..4
    Stored Level2{}; // records 5..8

    static PasswordFile decode(const QByteArray& bytes);
    QByteArray encode() const;

    // The stored value of one password character at position 0..3.
    static int16_t scrambleChar(QChar c, int position);
    // A password as it is stored: its first four characters, the ones the
    // login compares.
    static Stored scramble(const QString& password);
    // True when the first four characters of the entry are the stored password.
    // A record never written holds 0, which no character matches.
    static bool matches(const Stored& stored, const QString& entry);
};

} // namespace bv
