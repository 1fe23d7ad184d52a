#pragma once

#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>

// Builds record images byte by byte from the layout tables, without the
// record codec: numbers are copied in the machine's own (little-endian) form.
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

} // namespace bv::test
