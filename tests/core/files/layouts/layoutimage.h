#pragma once

#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <random>

// Builds record images byte by byte from the layout tables, without the
// record codec: numbers are copied in the machine's own (little-endian) form,
// or given as literal bytes.
namespace bv::test {

static_assert(std::endian::native == std::endian::little);

class LayoutImage {
public:
    explicit LayoutImage(int length, char fill = ' ') : bytes_(length, fill) {}

    LayoutImage& text(int off, const char* s) {
        return raw(off, s, static_cast<int>(std::strlen(s)));
    }
    LayoutImage& raw(int off, const void* p, int n) {
        std::memcpy(bytes_.data() + off, p, static_cast<std::size_t>(n));
        return *this;
    }
    LayoutImage& byte(int off, uint8_t v) { return raw(off, &v, 1); }
    LayoutImage& at(int off, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes)
            bytes_[off++] = static_cast<char>(b);
        return *this;
    }
    // text followed by blanks up to width
    LayoutImage& text(int off, int width, const char* s) {
        bool ended = false;
        for (int i = 0; i < width; ++i) {
            ended = ended || s[i] == '\0';
            bytes_[off + i] = ended ? ' ' : s[i];
        }
        return *this;
    }
    LayoutImage& fill(int off, int width, char c) {
        std::memset(bytes_.data() + off, c, static_cast<std::size_t>(width));
        return *this;
    }
    LayoutImage& zeros(int off, int n) {
        std::memset(bytes_.data() + off, 0, static_cast<std::size_t>(n));
        return *this;
    }
    LayoutImage& i16(int off, int16_t v) { return raw(off, &v, 2); }
    LayoutImage& f32(int off, float v) { return raw(off, &v, 4); }
    LayoutImage& f64(int off, double v) { return raw(off, &v, 8); }
    // Currency as stored: the amount in ten-thousandths.
    LayoutImage& money(int off, int64_t tenThousandths) { return raw(off, &tenThousandths, 8); }

    const QByteArray& bytes() const { return bytes_; }
    operator const QByteArray&() const { return bytes_; }

private:
    QByteArray bytes_;
};

// A fixed-width field as decoded: the text padded with blanks to the width.
inline QString padded(const char* s, int width) {
    return QString::fromLatin1(s).leftJustified(width, QLatin1Char(' '));
}

// What every layout must do whatever its fields: keep every byte of any image,
// and read a cut-off record without harm.
template <class R> void expectLayoutKeepsEveryByte(int expectedLength) {
    ASSERT_EQ(R::Length, expectedLength);
    EXPECT_EQ(R{}.encode().size(), expectedLength);

    std::mt19937 gen(static_cast<unsigned>(expectedLength));
    for (int round = 0; round < 20; ++round) {
        QByteArray image(expectedLength, '\0');
        for (char& c : image)
            c = static_cast<char>(gen() & 0xFF);
        ASSERT_EQ(R::decode(image).encode(), image) << "round " << round;
    }

    const QByteArray whole(expectedLength, 'x');
    for (int n : {0, 1, 7, expectedLength / 2, expectedLength - 1}) {
        const QByteArray encoded = R::decode(whole.left(n)).encode();
        ASSERT_EQ(encoded.size(), expectedLength) << "cut at " << n;
        // what was there is kept; the rest reads as blanks and zeros
        EXPECT_EQ(encoded.left(n), whole.left(n)) << "cut at " << n;
    }
}

} // namespace bv::test
