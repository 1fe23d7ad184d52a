/*
 * Checks the fixed byte layouts of contact, performance label and dance records against images
 * built by hand. Each image is decoded and encoded again, and a second record filled with unpadded
 * values must produce the same bytes, so padding, defaults and offsets are tested from both sides.
 * Array fields carry values in their first, middle or last slots to expose an index that is off by
 * one. The expected sizes are set once for the three types in a typed test.
 */
#include "core/files/layouts/nonstudrecord.h"
#include "core/files/layouts/recitalrecords.h"
#include "core/values/legacy.h"
#include "layoutimage.h"

#include <gtest/gtest.h>

using namespace bv;
using bv::test::expectLayoutKeepsEveryByte;
using bv::test::LayoutImage;

namespace {

// The parse result is used without a check, so the text must be a valid amount.
Currency money(const char* text) {
    return *Currency::parse(QString::fromLatin1(text));
}

// A contact copied in from a deleted student, with carried values at both
// ends of their arrays and the spare of a converted older file.
LayoutImage nonStudImage() {
    // The builder calls must keep their order around the statuses: the fill writes 'V' to slots 1
    // to 20, then slots 3 and 20 are overwritten at 503 + 3 = 506 and 503 + 20 = 523. With the
    // fill last, both signs would be lost. The other arrays start at 251 (16 numbers of 2 bytes)
    // and 335 (21 amounts of 8 bytes).
    LayoutImage img(600, '\0');
    img.at(0, {0x30, 0x75}) // 30000
        .text(2, 30, "Baker, Anne Marie")
        .text(32, 30, "12 Elm Street")
        .text(62, 15, "Springfield")
        .text(77, 4, "IL")
        .text(81, 10, "62704")
        .text(91, 30, "Tom Baker")
        .text(121, 12, "555-0101")
        .text(133, 12, "555-0102")
        .text(145, 12, "--")
        .at(157, {0x00, 0x00, 0x00, 0x00, 0xC0, 0xD5, 0xE1, 0x40}) // 36526 = 1 Jan 2000
        .text(165, 2, "9")
        .text(167, 2, "4")
        .at(169, {0x00, 0x00, 0x00, 0x00, 0x60, 0x85, 0xE3, 0x40}) // 39979 = 15 Jun 2009
        .at(177, {0x00, 0x00})
        .text(179, 4, "ZZZZ")
        .text(183, 4, "2009")
        .text(187, 64, "Deleted Jun 15 2009 | dad@example.com")
        .at(251, {0x01, 0x00})          // carried number 0
        .at(251 + 2 * 15, {0xFF, 0xFF}) // carried number 15: -1
        .text(283, 52, "anne@example.com")
        .at(335 + 8 * 3, {0x90, 0xD0, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00})  // 25.00
        .at(335 + 8 * 20, {0xD8, 0x83, 0xF9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) // -42.50
        .at(503, {0x00})                                                    // status 0
        .fill(504, 20, 'V')
        .text(506, 1, "+")
        .text(523, 1, "-")
        .text(524, 6, "OLD123")
        .fill(530, 70, '*');
    return img;
}

} // namespace

// An empty fixture, needed only as the template over which the typed suite is instantiated.
template <class R> class NamesRecitalLayouts : public ::testing::Test {};
using NamesRecitalLayoutTypes = ::testing::Types<NonStudRecord, PerformanceLabel, DanceRecord>;
TYPED_TEST_SUITE(NamesRecitalLayouts, NamesRecitalLayoutTypes);

TYPED_TEST(NamesRecitalLayouts, KeepEveryByteAndReadCutRecords) {
    // Any type other than the first two falls through to 344, so extend this choice together with
    // the type list. For a dance, 344 is the cast offset 182 plus 81 slots of 2 bytes.
    const int expected = std::is_same_v<TypeParam, NonStudRecord>      ? 600
                         : std::is_same_v<TypeParam, PerformanceLabel> ? 60
                                                                       : 344;
    expectLayoutKeepsEveryByte<TypeParam>(expected);
}

TEST(NonStudRecordLayout, DecodesEveryFieldAtItsOffset) {
    const QByteArray image = nonStudImage().bytes();
    const NonStudRecord r = NonStudRecord::decode(image);

    EXPECT_EQ(r.Number, 30000);
    // Text fields come back at full width with trailing blanks, so the expected strings are padded
    // to the field's length.
    EXPECT_EQ(r.Name, QString("Baker, Anne Marie").leftJustified(30));
    EXPECT_EQ(r.Address, QString("12 Elm Street").leftJustified(30));
    EXPECT_EQ(r.City, "Springfield    ");
    EXPECT_EQ(r.State, "IL  ");
    EXPECT_EQ(r.PostalCode, "62704     ");
    EXPECT_EQ(r.Guardian, QString("Tom Baker").leftJustified(30));
    EXPECT_EQ(r.HomePhone, "555-0101    ");
    EXPECT_EQ(r.WorkPhone, "555-0102    ");
    EXPECT_EQ(r.Phone3, "--          ");
    EXPECT_EQ(legacy::dateFromDayNumber(r.BirthDate), QDate(2000, 1, 1));
    EXPECT_EQ(r.Age, "9 ");
    EXPECT_EQ(r.Grade, "4 ");
    EXPECT_EQ(legacy::dateFromDayNumber(r.DateEntered), QDate(2009, 6, 15));
    EXPECT_EQ(r.FamilyNumber, 0);
    EXPECT_EQ(r.Codes, "ZZZZ");
    EXPECT_EQ(r.YearEntered, "2009");
    // Trimmed here to compare the readable part; the next check makes sure that the field itself
    // still has its full 64 characters.
    EXPECT_EQ(legacy::rtrim(r.Comments), "Deleted Jun 15 2009 | dad@example.com");
    EXPECT_EQ(r.Comments.size(), 64);
    // Slots 0 and 15 are the two ends of the array and slot 1 an untouched neighbour. The bytes FF
    // FF must read as -1, which shows that the numbers are signed.
    EXPECT_EQ(r.CarriedNumbers[0], 1);
    EXPECT_EQ(r.CarriedNumbers[1], 0);
    EXPECT_EQ(r.CarriedNumbers[15], -1);
    EXPECT_EQ(r.EMail, QString("anne@example.com").leftJustified(52));
    // Eight zero bytes must equal a default amount. Slot 20 is the last one, ending at 335 + 21 *
    // 8 = 503, where the statuses start.
    EXPECT_EQ(r.Balances[0], Currency());
    EXPECT_EQ(r.Balances[3], money("25"));
    EXPECT_EQ(r.Balances[20], money("-42.5"));
    // A zero status byte is a string holding one NUL character, neither empty nor blank, so that
    // it can be written back as zero.
    EXPECT_EQ(r.Statuses[0], QString(QChar(0)));
    EXPECT_EQ(r.Statuses[1], "V");
    EXPECT_EQ(r.Statuses[3], "+");
    EXPECT_EQ(r.Statuses[20], "-");
    // The spare is the remaining 76 bytes, from 524 to 600, and is returned whole as six
    // characters plus 70 asterisks.
    EXPECT_EQ(r.Spare, "OLD123" + QString(70, '*'));

    EXPECT_EQ(r.encode(), image);
}

TEST(NonStudRecordLayout, FieldsSetUnpaddedGiveTheSameImage) {
    // The family number and the unused array slots are not set, so this also checks that their
    // defaults encode as zero bytes.
    NonStudRecord r;
    r.Number = 30000;
    r.Name = "Baker, Anne Marie";
    r.Address = "12 Elm Street";
    r.City = "Springfield";
    r.State = "IL";
    r.PostalCode = "62704";
    r.Guardian = "Tom Baker";
    r.HomePhone = "555-0101";
    r.WorkPhone = "555-0102";
    r.Phone3 = "--";
    // Dates are stored as day numbers in a double; 1 Jan 2000 must become 36526 to match the
    // image.
    r.BirthDate = legacy::toDayNumber(QDate(2000, 1, 1));
    r.Age = "9";
    r.Grade = "4";
    r.DateEntered = legacy::toDayNumber(QDate(2009, 6, 15));
    r.Codes = "ZZZZ";
    r.YearEntered = "2009";
    r.Comments = "Deleted Jun 15 2009 | dad@example.com";
    r.CarriedNumbers[0] = 1;
    r.CarriedNumbers[15] = -1;
    r.EMail = "anne@example.com";
    r.Balances[3] = money("25");
    r.Balances[20] = money("-42.5");
    // Set explicitly to match the zero byte at 503; the loop below starts at 1 and leaves this
    // slot alone.
    r.Statuses[0] = QString(QChar(0));
    for (int i = 1; i <= 20; ++i)
        r.Statuses[i] = "V";
    // These two must follow the loop, which would otherwise overwrite them with 'V'.
    r.Statuses[3] = "+";
    r.Statuses[20] = "-";
    r.Spare = "OLD123" + QString(70, '*');

    EXPECT_EQ(r.encode(), nonStudImage().bytes());
}

TEST(PerformanceLabelLayout, LabelIsPaddedAndCutToSixty) {
    LayoutImage img(60, '\0');
    // The label is the whole record, so its padding decides the record's size.
    img.text(0, 60, "Spring Recital - Saturday 2 PM");
    const PerformanceLabel p = PerformanceLabel::decode(img.bytes());
    EXPECT_EQ(p.Label, QString("Spring Recital - Saturday 2 PM").leftJustified(60));
    EXPECT_EQ(p.encode(), img.bytes());

    PerformanceLabel fresh;
    fresh.Label = "Spring Recital - Saturday 2 PM";
    EXPECT_EQ(fresh.encode(), img.bytes());

    // 63 characters for a 60-byte field: 58 times 'a' leaves room for "bc", and "def" is dropped.
    fresh.Label = QString(58, 'a') + "bcdef";
    EXPECT_EQ(fresh.encode(), QByteArray(58, 'a') + "bc");
}

TEST(DanceRecordLayout, RoundTripsAHandBuiltDance) {
    LayoutImage img(344, '\0');
    // Class slots 0 and 3 and most cast slots stay zero. Cast slot 80 sits at 182 + 160 = 342 and
    // takes the last two bytes, so a wrong array length or start would show there.
    img.text(0, 25, "Tap Trio")
        .at(25, {0x03, 0x00})
        .text(27, 30, "$45.00 red vest")
        .text(57, 20, "Vendor Co")
        .at(77 + 2 * 1, {0x07, 0x00})
        .at(77 + 2 * 2, {0x0C, 0x00})
        .at(77 + 2 * 4, {0xD7, 0x00})
        .text(87, 25, "Sing Sing Sing")
        .text(112, 70, "Enter stage left")
        .at(182 + 2 * 1, {0x68, 0x07})   // 1896
        .at(182 + 2 * 2, {0x7B, 0x00})   // 123
        .at(182 + 2 * 80, {0x30, 0x75}); // 30000 in the last slot

    const DanceRecord d = DanceRecord::decode(img.bytes());
    EXPECT_EQ(d.DanceName, QString("Tap Trio").leftJustified(25));
    EXPECT_EQ(d.DanceNumber, 3);
    EXPECT_EQ(d.Costume, QString("$45.00 red vest").leftJustified(30));
    EXPECT_EQ(d.CostumeSource, QString("Vendor Co").leftJustified(20));
    // Comparing the whole array also checks the gap: the zero in slot 3 is kept and 215 stays in
    // slot 4 instead of moving up.
    EXPECT_EQ(d.Classes, (std::array<int16_t, 5>{0, 7, 12, 0, 215}));
    EXPECT_EQ(d.Music, QString("Sing Sing Sing").leftJustified(25));
    EXPECT_EQ(d.Comments, QString("Enter stage left").leftJustified(70));
    // Cast numbers are read by slot, with slot 0 empty in this image and the first dancer in slot
    // 1.
    EXPECT_EQ(d.Cast[0], 0);
    EXPECT_EQ(d.Cast[1], 1896);
    EXPECT_EQ(d.Cast[2], 123);
    EXPECT_EQ(d.Cast[3], 0);
    EXPECT_EQ(d.Cast[80], 30000);
    EXPECT_EQ(d.encode(), img.bytes());

    // The classes are assigned with their zero slots, while the cast sets three slots and relies
    // on the others starting at zero.
    DanceRecord fresh;
    fresh.DanceName = "Tap Trio";
    fresh.DanceNumber = 3;
    fresh.Costume = "$45.00 red vest";
    fresh.CostumeSource = "Vendor Co";
    fresh.Classes = {0, 7, 12, 0, 215};
    fresh.Music = "Sing Sing Sing";
    fresh.Comments = "Enter stage left";
    fresh.Cast[1] = 1896;
    fresh.Cast[2] = 123;
    fresh.Cast[80] = 30000;
    EXPECT_EQ(fresh.encode(), img.bytes());
}
