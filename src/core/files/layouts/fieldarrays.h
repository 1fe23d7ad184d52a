/*
 * Reads and writes whole arrays as elements at equal steps from a start offset, using the codec's
 * single-field functions. The array type supplies the count N, so resizing an array moves the end
 * of its run in the record and can make it overlap the next field.
 */
#pragma once

#include "core/files/recordcodec.h"

#include <array>

// Runs of equal fields laid one after another in a record image.
namespace bv::codec {

// The single copy needs the whole run inside the image, 14 bytes for seven numbers; otherwise each
// element goes through getI16 on its own.
template <std::size_t N> void getI16s(const QByteArray& b, int off, std::array<int16_t, N>& out) {
    // Inside the image, one copy of a size known here: no call per record.
    if (holds(b, off, static_cast<int>(2 * N))) {
        qFromLittleEndian<int16_t>(b.constData() + off, static_cast<qsizetype>(N), out.data());
        return;
    }
    for (std::size_t i = 0; i < N; ++i)
        out[i] = getI16(b, off + 2 * static_cast<int>(i));
}
template <std::size_t N> void putI16s(QByteArray& b, int off, const std::array<int16_t, N>& in) {
    for (std::size_t i = 0; i < N; ++i)
        putI16(b, off + 2 * static_cast<int>(i), in[i]);
}

// Steps of 8 bytes: with off 262, element 3 is read at 262 + 24 = 286.
template <std::size_t N>
void getCurrencies(const QByteArray& b, int off, std::array<Currency, N>& out) {
    for (std::size_t i = 0; i < N; ++i)
        out[i] = getCurrency(b, off + 8 * static_cast<int>(i));
}
template <std::size_t N>
void putCurrencies(QByteArray& b, int off, const std::array<Currency, N>& in) {
    for (std::size_t i = 0; i < N; ++i)
        putCurrency(b, off + 8 * static_cast<int>(i), in[i]);
}

// width is both the step and the length of each text: with width 1 and off 430, element 4 is the
// character at 434.
template <std::size_t N>
void getTexts(const QByteArray& b, int off, int width, std::array<QString, N>& out) {
    for (std::size_t i = 0; i < N; ++i)
        out[i] = getText(b, off + width * static_cast<int>(i), width);
}
template <std::size_t N>
void putTexts(QByteArray& b, int off, int width, const std::array<QString, N>& in) {
    for (std::size_t i = 0; i < N; ++i)
        putText(b, off + width * static_cast<int>(i), width, in[i]);
}

} // namespace bv::codec
