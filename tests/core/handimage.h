#pragma once

#include <QByteArray>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <random>

// Record images made by hand for the money, names-file and recital layouts:
// literal bytes and blank-padded ASCII placed at offsets, with no help from
// the codecs under test.
namespace handimage {

class HandImage {
public:
    explicit HandImage(int length) : bytes_(length, '\0') {}

    HandImage& at(int offset, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes)
            bytes_[offset++] = static_cast<char>(b);
        return *this;
    }
    // text followed by blanks up to width
    HandImage& text(int offset, int width, const char* text) {
        bool ended = false;
        for (int i = 0; i < width; ++i) {
            ended = ended || text[i] == '\0';
            bytes_[offset + i] = ended ? ' ' : text[i];
        }
        return *this;
    }
    HandImage& fill(int offset, int width, char c) {
        for (int i = 0; i < width; ++i)
            bytes_[offset + i] = c;
        return *this;
    }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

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

} // namespace handimage
