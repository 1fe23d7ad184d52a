/*
 * Checks that a return address of three 34-byte lines survives decoding and encoding, and that its
 * first line decides whether it counts as on.
 */
#include "core/files/layouts/returnaddressrecord.h"

#include <gtest/gtest.h>

using namespace bv;

TEST(ReturnAddressRecordLayout, RoundTripsAByteImageAndSaysWhetherItIsOn) {
    QByteArray image;
    image += QByteArray("Brelvano School of Dance").leftJustified(34, ' ');
    image += QByteArray("12 Pine St, Springfield").leftJustified(34, ' ');
    image += QByteArray("555-0199 \xe9t\xe9").leftJustified(34, ' ');
    ASSERT_EQ(image.size(), ReturnAddressRecord::Length);
    const ReturnAddressRecord r = ReturnAddressRecord::decode(image);
    EXPECT_EQ(r.Line1.trimmed(), "Brelvano School of Dance");
    EXPECT_EQ(r.Line2.trimmed(), "12 Pine St, Springfield");
    EXPECT_EQ(r.Telephone.trimmed(), QString::fromUtf8("555-0199 été"));
    EXPECT_EQ(r.encode(), image);
    EXPECT_TRUE(r.isOn());

    // On means a non-blank among the first three characters of Line1: "  D" is on, "   Dance" is
    // off.
    const struct {
        const char* line1;
        bool on;
    } cases[] = {{"   Dance", false}, {"", false}, {"  D", true}, {"D", true}};
    for (const auto& c : cases) {
        ReturnAddressRecord x = r;
        x.Line1 = c.line1;
        // Encoding brings the line back to its full width, so the rule is tried on the stored
        // form.
        EXPECT_EQ(ReturnAddressRecord::decode(x.encode()).isOn(), c.on) << c.line1;
    }
    // Nothing there reads as blanks: off.
    EXPECT_FALSE(ReturnAddressRecord::decode(QByteArray()).isOn());
    EXPECT_EQ(ReturnAddressRecord::decode(QByteArray()).encode(), QByteArray(102, ' '));
}
