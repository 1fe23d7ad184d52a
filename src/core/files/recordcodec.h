#pragma once

#include "core/files/keptbytes.h"
#include "core/values/currency.h"
#include "core/values/legacy.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <cstring>

// Field access by explicit offsets in a fixed-length record image:
// little-endian integers, IEEE floats, Windows-1252 blank-padded text.
namespace bv::codec {

inline uint8_t byteAt(const QByteArray& b, int off) {
    return off < b.size() ? static_cast<uint8_t>(b[off]) : 0;
}

// The passes over whole files read these for every record: a field inside the
// record is one load, only one at the end is read byte by byte.
inline bool holds(const QByteArray& b, int off, int width) {
    return off >= 0 && off <= b.size() - width;
}

inline int16_t getI16(const QByteArray& b, int off) {
    if (holds(b, off, 2))
        return qFromLittleEndian<int16_t>(b.constData() + off);
    return static_cast<int16_t>(byteAt(b, off) | (byteAt(b, off + 1) << 8));
}
// n integers of 16 bits side by side from off on; any past the end read as 0.
inline void getI16s(const QByteArray& b, int off, int16_t* out, int n) {
    if (off >= 0 && n >= 0 && off + 2 * n <= b.size()) {
        qFromLittleEndian<int16_t>(b.constData() + off, n, out);
        return;
    }
    for (int i = 0; i < n; ++i)
        out[i] = getI16(b, off + 2 * i);
}
inline int32_t getI32(const QByteArray& b, int off) {
    if (holds(b, off, 4))
        return qFromLittleEndian<int32_t>(b.constData() + off);
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | byteAt(b, off + i);
    return static_cast<int32_t>(v);
}
inline int64_t getI64(const QByteArray& b, int off) {
    if (holds(b, off, 8))
        return qFromLittleEndian<int64_t>(b.constData() + off);
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | byteAt(b, off + i);
    return static_cast<int64_t>(v);
}
inline double getF64(const QByteArray& b, int off) {
    uint64_t v = static_cast<uint64_t>(getI64(b, off));
    double d;
    std::memcpy(&d, &v, 8);
    return d;
}
inline float getF32(const QByteArray& b, int off) {
    uint32_t v = static_cast<uint32_t>(getI32(b, off));
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}
// A text field holds what was typed or a fixed word, padded with blanks:
// never a control character. In a field padded to its width a zero byte is
// padding (what a field never set holds, as the older version left it), not
// one; in text of a counted length it is. Where the first one stands; -1
// when none.
inline int controlByteAt(const QByteArray& b, int from, int width, bool padded = true) {
    for (int i = from; i < from + width; ++i) {
        const uint8_t c = byteAt(b, i);
        if (c < 0x20 && (c != 0 || !padded))
            return i;
    }
    return -1;
}

inline Currency getCurrency(const QByteArray& b, int off) {
    return Currency::fromRaw(getI64(b, off));
}
// Text exactly as stored, padding included, so that encoding it again gives the same bytes.
inline QString getText(const QByteArray& b, int off, int width) {
    if (off >= 0 && width >= 0 && off + width <= b.size())
        return legacy::fromCp1252(b.constData() + off, width);
    QByteArray raw = b.mid(off, width);
    if (raw.size() < width)
        raw.append(QByteArray(width - raw.size(), ' '));
    return legacy::fromCp1252(raw);
}
// A field of what was typed or a fixed word (the fields controlByteAt
// judges): a zero byte in it is padding and reads as a blank. kept, when
// given, keeps the field's bytes when it held one (putTypedText).
inline QString getTypedText(const QByteArray& b, int off, int width, KeptBytes* kept = nullptr) {
    QString text = getText(b, off, width);
    if (text.contains(QChar(0))) {
        text.replace(QChar(0), QLatin1Char(' '));
        if (kept)
            kept->keep(off, b.mid(off, width));
    }
    return text;
}

inline void putI16(QByteArray& b, int off, int16_t v) {
    b[off] = static_cast<char>(v & 0xFF);
    b[off + 1] = static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}
inline void putI32(QByteArray& b, int off, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b[off + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}
inline void putI64(QByteArray& b, int off, int64_t v) {
    auto u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        b[off + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}
inline void putF64(QByteArray& b, int off, double d) {
    int64_t v;
    std::memcpy(&v, &d, 8);
    putI64(b, off, v);
}
inline void putF32(QByteArray& b, int off, float f) {
    int32_t v;
    std::memcpy(&v, &f, 4);
    putI32(b, off, v);
}
inline void putCurrency(QByteArray& b, int off, Currency c) {
    putI64(b, off, c.raw());
}
// Blank-padded to the width and cut to it.
inline void putText(QByteArray& b, int off, int width, const QString& text) {
    const qsizetype n = std::min<qsizetype>(text.size(), width);
    char* d = b.data() + off;
    legacy::toCp1252(text.constData(), n, d);
    std::memset(d + n, ' ', static_cast<std::size_t>(width - n));
}

// A field of what was typed: the bytes it was read from while it holds the
// text they read as, else the text as putText writes it.
inline void putTypedText(QByteArray& b, int off, int width, const QString& text,
                         const KeptBytes& kept) {
    const QByteArray* read = kept.at(off);
    if (read && read->size() == width &&
        getTypedText(*read, 0, width) == text.left(width).leftJustified(width, QLatin1Char(' '))) {
        std::memcpy(b.data() + off, read->constData(), static_cast<std::size_t>(width));
        return;
    }
    putText(b, off, width, text);
}

// A record image of the given length, all blanks where nothing is written;
// numeric fields are always written in full by encode().
inline QByteArray blankRecord(int length) {
    return QByteArray(length, ' ');
}

} // namespace bv::codec
