/*
 * Checks that record types keep their fields at fixed places in a file image and give the same
 * bytes back. Typed tests run one set of checks over a list of types: length, cut images, round
 * trips and storage in a record file. The tests after them build images of the student, family and
 * older layouts at offsets written out by hand, decode them, compare the fields and encode again.
 * Because those images do not come from the encoder, matching mistakes in decode and encode cannot
 * cancel out. Text comes back padded with blanks to its field's width.
 */
#include "core/files/layouts/attendancerecord.h"
#include "core/files/layouts/backuplogrecord.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/memorecord.h"
#include "core/files/layouts/monthlyrecord.h"
#include "core/files/layouts/oldrecords.h"
#include "core/files/layouts/passwordfile.h"
#include "core/files/layouts/printfontrecord.h"
#include "core/files/layouts/registrationdaterecord.h"
#include "core/files/layouts/reminderrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/recordfile.h"
#include "layoutimage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace bv;
using bv::test::LayoutImage;
using bv::test::padded;

namespace {

// Takes the raw stored number, so money(1234500) is 123.45 and money(-1) is minus one
// ten-thousandth.
Currency money(int64_t tenThousandths) {
    return Currency::fromRaw(tenThousandths);
}

// --- properties every layout must have ---------------------------------------

template <class R> struct Expected;
// Lengths are written out here and not taken from the type, so a changed field that alters
// R::Length fails a test instead of moving both sides together. The general template has no body:
// a type listed in Layouts without a line here does not compile.
template <> struct Expected<StudentRecord> { static constexpr int length = 600; };
template <> struct Expected<FamilyRecord> { static constexpr int length = 460; };
template <> struct Expected<PrintFontRecord> { static constexpr int length = 25; };
template <> struct Expected<MonthlyRecord> { static constexpr int length = 8; };
template <> struct Expected<PasswordFile> { static constexpr int length = 16; };
template <> struct Expected<ReminderRecord> { static constexpr int length = 70; };
template <> struct Expected<BackupLogRecord> { static constexpr int length = 30; };
template <> struct Expected<RegistrationDateRecord> { static constexpr int length = 60; };
template <> struct Expected<CreditCardOnFile> { static constexpr int length = 60; };
template <> struct Expected<MemoRecord> { static constexpr int length = 300; };
template <> struct Expected<ClassRecord> { static constexpr int length = 80; };
template <> struct Expected<EMailAddressRecord> { static constexpr int length = 82; };
template <> struct Expected<AttendanceRecord> { static constexpr int length = 6435; };
template <> struct Expected<OldStudentRecord> { static constexpr int length = 530; };
template <> struct Expected<OldTransactionRecord> { static constexpr int length = 230; };
template <> struct Expected<OldNonStudRecord> { static constexpr int length = 530; };

// Holds nothing; it only carries the record type, which the tests see as TypeParam.
template <class R> class EveryLayout : public ::testing::Test {};
using Layouts =
    ::testing::Types<StudentRecord, FamilyRecord, PrintFontRecord, MonthlyRecord, PasswordFile,
                     ReminderRecord, BackupLogRecord, RegistrationDateRecord, CreditCardOnFile,
                     MemoRecord, ClassRecord, EMailAddressRecord, AttendanceRecord,
                     OldStudentRecord, OldTransactionRecord, OldNonStudRecord>;
// Runs each TYPED_TEST below once for every type in Layouts. A new record type needs an entry in
// that list as well as its Expected length, or none of these checks reach it.
TYPED_TEST_SUITE(EveryLayout, Layouts);

TYPED_TEST(EveryLayout, HasItsRecordLength) {
    EXPECT_EQ(TypeParam::Length, Expected<TypeParam>::length);
    // The constant and the size that encode really produces are checked apart, since either could
    // be wrong alone.
    EXPECT_EQ(TypeParam{}.encode().size(), Expected<TypeParam>::length);
}

TYPED_TEST(EveryLayout, ShortOrEmptyImageDecodesWithoutHarm) {
    // Cuts range from nothing to one byte short, so they fall inside fields as well as between
    // them: 0, 1, 3, 300 and 599 for the student, 0, 1, 3, 4 and 7 for the 8-byte monthly record.
    // Only the restored full length is checked here, not what the cut fields hold.
    for (int n : {0, 1, 3, TypeParam::Length / 2, TypeParam::Length - 1}) {
        const auto r = TypeParam::decode(QByteArray(n, '\x7f'));
        EXPECT_EQ(r.encode().size(), TypeParam::Length) << n;
    }
    // Bytes past the record are not part of it.
    EXPECT_EQ(TypeParam::decode(QByteArray(TypeParam::Length + 40, 'A')).encode(),
              TypeParam::decode(QByteArray(TypeParam::Length, 'A')).encode());
}

// Every byte of a record belongs to a field that keeps it: any image read and
// written again comes back unchanged. (The backup log's note has its own test.)
TYPED_TEST(EveryLayout, AnyImageComesBackByteForByte) {
    if constexpr (!std::is_same_v<TypeParam, BackupLogRecord>) {
        // The fixed seed gives the same images on each run, so a failure can be repeated.
        std::mt19937 gen(1234);
        // Printable bytes: no float field can become a NaN, whose bits may change.
        std::uniform_int_distribution<int> printable(0x20, 0x7e);
        for (int round = 0; round < 3; ++round) {
            QByteArray image(TypeParam::Length, ' ');
            for (char& c : image)
                c = static_cast<char>(printable(gen));
            // Comparing whole images also covers bytes that no test checks by field name, such as
            // spare areas.
            EXPECT_EQ(TypeParam::decode(image).encode(), image);
        }
    }
}

TYPED_TEST(EveryLayout, GoesThroughTheRecordFile) {
    // Declared before the record file, so it is destroyed after it and the folder is removed only
    // once the file object is gone.
    QTemporaryDir dir;
    TypedRecordFile<TypeParam> file(dir.filePath("X.DAT"));
    ASSERT_TRUE(file.open());
    const TypeParam r{};
    // add returns the new record's number, counting from 1, and get below takes that same number.
    EXPECT_EQ(file.add(r), 1);
    EXPECT_EQ(file.add(r), 2);
    EXPECT_EQ(file.count(), 2);
    auto back = file.get(2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->encode(), r.encode());
}

// --- student and family ------------------------------------------------------

TEST(StudentRecordLayout, ReadsAndWritesEveryFieldAtItsOffset) {
    LayoutImage img(600);
    // Bytes not set here stay blank. Repeated fields are set at their first and last places, which
    // pins both start and count: classes run from 267 in steps of 2, so number 25 is at 267 + 50 =
    // 317; measurements from 319 in steps of 4, number 8 at 351; balances from 355 in steps of 8,
    // number 20 at 515; statuses from 523, one byte each, number 20 at 543.
    img.i16(0, 1234)
        .text(2, "Smith, Jane")
        .text(32, "12 Elm Street")
        .text(62, "Springfield")
        .text(77, "IL")
        .text(81, "62701")
        .text(91, "Mary Smith")
        .text(121, "555-1111")
        .text(133, "555-2222")
        .text(145, "555-3333")
        .f64(157, 36597.0) // 12 Mar 2000
        .text(165, "25")
        .text(167, "10")
        .money(169, 1234500)
        .i16(177, -3)
        .text(179, "Zt%")
        .text(183, "2024")
        .text(187, "likes tap")
        .f64(251, 46000.5)
        .money(259, -250000)
        .i16(267, 3)
        .i16(269, 7)
        .i16(317, 12)
        .text(319, "32")
        .text(351, "xs")
        .money(355, 1)
        .money(363, 450000)
        .money(515, -1)
        .text(523, "V+")
        .text(543, "P")
        .text(544, "1")
        .i16(548, 135)
        .text(550, "spare")
        .text(599, "Q");

    const auto r = StudentRecord::decode(img);
    EXPECT_EQ(r.Number, 1234);
    EXPECT_EQ(r.Name, padded("Smith, Jane", 30));
    EXPECT_EQ(r.Address, padded("12 Elm Street", 30));
    EXPECT_EQ(r.City, padded("Springfield", 15));
    EXPECT_EQ(r.State, padded("IL", 4));
    EXPECT_EQ(r.PostalCode, padded("62701", 10));
    EXPECT_EQ(r.Guardian, padded("Mary Smith", 30));
    EXPECT_EQ(r.Phone1, padded("555-1111", 12));
    EXPECT_EQ(r.Phone2, padded("555-2222", 12));
    EXPECT_EQ(r.Phone3, padded("555-3333", 12));
    EXPECT_EQ(r.BirthDate, 36597.0);
    // Age and Grade are two bytes wide, so these values fill them and no padding shows.
    EXPECT_EQ(r.Age, "25");
    EXPECT_EQ(r.Grade, "10");
    EXPECT_EQ(r.Tuition, money(1234500));
    EXPECT_EQ(r.FamilyNumber, -3);
    EXPECT_EQ(r.Codes, "Zt% ");
    EXPECT_EQ(r.Year, "2024");
    EXPECT_EQ(r.Misc, padded("likes tap", 64));
    EXPECT_EQ(r.PrevStatementDate, 46000.5);
    EXPECT_EQ(r.PrevStatementAmount, money(-250000));
    EXPECT_EQ(r.Classes[0], 3);
    EXPECT_EQ(r.Classes[1], 7);
    EXPECT_EQ(r.Classes[2], 0x2020); // blanks read as a number
    EXPECT_EQ(r.Classes[25], 12);
    EXPECT_EQ(r.Measurements[0], "32  ");
    EXPECT_EQ(r.Measurements[8], "xs  ");
    EXPECT_EQ(r.Balances[0], money(1));
    EXPECT_EQ(r.Balances[1], money(450000));
    EXPECT_EQ(r.Balances[20], money(-1));
    EXPECT_EQ(r.Statuses[0], "V");
    EXPECT_EQ(r.Statuses[1], "+");
    EXPECT_EQ(r.Statuses[20], "P");
    EXPECT_EQ(r.Flags, "1   ");
    EXPECT_EQ(r.ClassMinutes, 135);
    // The spare area runs from 550 to 599, 50 bytes; the Q in its last byte shows that it reaches
    // the end of the record.
    EXPECT_EQ(r.Spare, padded("spare", 49) + "Q");

    // Also proves that untouched slots keep their blanks: Classes[2] goes back as two blanks, not
    // as a zero.
    EXPECT_EQ(r.encode(), img.bytes());
}

TEST(StudentRecordLayout, LongTextIsCutAndShortTextPadded) {
    StudentRecord r;
    // 36 characters for a 30-byte field, so the last six are lost.
    r.Name = QStringLiteral("Abcdefghij-Klmnopqrst, Uvwxyzabcdefg");
    r.Codes = QStringLiteral("%");
    r.Measurements[3] = QStringLiteral("123456");
    const QByteArray b = r.encode();
    EXPECT_EQ(b.mid(2, 30), "Abcdefghij-Klmnopqrst, Uvwxyza");
    EXPECT_EQ(b.mid(32, 30), QByteArray(30, ' ')); // next field untouched
    EXPECT_EQ(b.mid(179, 4), "%   ");
    // Measurements[3] is at 319 + 3 * 4 = 331. Its "56" must be dropped and not run on into
    // Measurements[4] at 335.
    EXPECT_EQ(b.mid(331, 4), "1234");
    EXPECT_EQ(b.mid(335, 4), "    ");
}

TEST(StudentRecordLayout, WindowsTextKeepsItsCharacters) {
    LayoutImage img(600);
    // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this tells
    // the two apart. In the literal a hex escape runs on while hex digits follow; each one here is
    // followed by a letter past f or by the closing quote.
    img.text(2, "M\xfcller, J\xe9r\xf4me \x80"); // cp1252: u-umlaut, e-acute, o-circumflex, euro
    // Statuses start at 523, so these two bytes are Statuses[1] and Statuses[2].
    img.text(524, "\x80").text(525, "\xe9");       // one-letter fields alike
    const auto r = StudentRecord::decode(img);
    EXPECT_EQ(r.Name.trimmed(), QString::fromUtf8("Müller, Jérôme €"));
    EXPECT_EQ(r.Statuses[1], QString::fromUtf8("€"));
    EXPECT_EQ(r.Statuses[2], QString::fromUtf8("é"));
    EXPECT_EQ(r.encode(), img.bytes());
}

TEST(FamilyRecordLayout, ReadsAndWritesEveryFieldAtItsOffset) {
    // Follows the student's layout up to 91, where a 35-byte mailing name takes the place of the
    // 30-byte guardian and moves the phones to 126. Members are seven 16-bit numbers from 248, the
    // last at 248 + 12 = 260. Balances run from 262 to the last at 262 + 160 = 422, statuses from
    // 430 to 450, then seven bytes of flags up to the class minutes at 458.
    LayoutImage img(460);
    img.i16(0, 77)
        .text(2, "Jones, Bob")
        .text(32, "4 Oak Lane")
        .text(62, "Shelbyville")
        .text(77, "IN")
        .text(81, "46176")
        .text(91, "Mr. and Mrs. Bob Jones")
        .text(126, "555-0001")
        .text(138, "555-0002")
        .text(150, "555-0003")
        .money(162, 995000)
        .text(170, "Z exempt")
        .i16(230, 4)
        .f64(232, 46100.0)
        .money(240, 123456)
        .i16(248, 0)
        .i16(250, 12)
        .i16(258, 37)
        .i16(260, 0)
        .money(262, 5)
        .money(270, 700000)
        .money(422, -30000)
        .text(430, "VP")
        .text(450, "-")
        .text(451, "01")
        .i16(458, 210);

    const auto r = FamilyRecord::decode(img);
    EXPECT_EQ(r.Number, 77);
    EXPECT_EQ(r.Name, padded("Jones, Bob", 30));
    EXPECT_EQ(r.Address, padded("4 Oak Lane", 30));
    EXPECT_EQ(r.City, padded("Shelbyville", 15));
    EXPECT_EQ(r.State, padded("IN", 4));
    EXPECT_EQ(r.PostalCode, padded("46176", 10));
    EXPECT_EQ(r.MailingName, padded("Mr. and Mrs. Bob Jones", 35));
    EXPECT_EQ(r.Phone1, padded("555-0001", 12));
    EXPECT_EQ(r.Phone2, padded("555-0002", 12));
    EXPECT_EQ(r.Phone3, padded("555-0003", 12));
    EXPECT_EQ(r.Tuition, money(995000));
    EXPECT_EQ(r.Misc, padded("Z exempt", 60));
    EXPECT_EQ(r.MemberClasses, 4);
    EXPECT_EQ(r.PrevStatementDate, 46100.0);
    EXPECT_EQ(r.PrevStatementAmount, money(123456));
    // Places 2 to 4 were left blank in the image and so read as 0x2020, 8224, while the zeros at
    // both ends were written as such. A blank slot is therefore not the same as an empty one
    // holding 0.
    const std::array<int16_t, 7> members = {0, 12, 0x2020, 0x2020, 0x2020, 37, 0};
    EXPECT_EQ(r.Members, members);
    EXPECT_EQ(r.Balances[0], money(5));
    EXPECT_EQ(r.Balances[1], money(700000));
    EXPECT_EQ(r.Balances[20], money(-30000));
    EXPECT_EQ(r.Statuses[0], "V");
    EXPECT_EQ(r.Statuses[1], "P");
    EXPECT_EQ(r.Statuses[20], "-");
    EXPECT_EQ(r.Flags, padded("01", 7));
    EXPECT_EQ(r.ClassMinutes, 210);

    EXPECT_EQ(r.encode(), img.bytes());
}

// A bulk payment run checks its accounts by these fields alone: read as the
// whole record reads them, and nothing else read.
TEST(AccountFieldsLayout, AreReadAloneAsTheWholeRecordReadsThem) {
    std::mt19937 gen(99);
    // Any byte value will do, because the fields compared are whole numbers, money and text. A
    // floating-point field could turn into a NaN, which does not equal even itself.
    std::uniform_int_distribution<int> anyByte(0, 255);
    auto image = [&](int length) {
        QByteArray b(length, ' ');
        for (char& c : b)
            c = static_cast<char>(anyByte(gen));
        return b;
    };
    // Generic, so one check serves both students and families, which name these fields alike.
    auto sameAccountFields = [](const auto& part, const auto& whole) {
        EXPECT_EQ(part.Number, whole.Number);
        EXPECT_EQ(part.Balances, whole.Balances);
        EXPECT_EQ(part.Statuses, whole.Statuses);
        EXPECT_EQ(part.Flags, whole.Flags);
        // A full decode gives text at its full width even when the field is all blanks, so an
        // empty string here means that the field was not read at all.
        EXPECT_TRUE(part.Name.isEmpty() && part.Misc.isEmpty());
    };
    for (int round = 0; round < 3; ++round) {
        const QByteArray s = image(StudentRecord::Length);
        const StudentRecord part = StudentRecord::decodeAccount(s);
        sameAccountFields(part, StudentRecord::decode(s));
        // Codes is compared for students only; the family record's own extra check is that its
        // members were left alone.
        EXPECT_EQ(part.Codes, StudentRecord::decode(s).Codes);
        EXPECT_TRUE(part.Spare.isEmpty());
        EXPECT_EQ(part.Classes, ClassEnrolment{});

        const QByteArray f = image(FamilyRecord::Length);
        const FamilyRecord familyPart = FamilyRecord::decodeAccount(f);
        sameAccountFields(familyPart, FamilyRecord::decode(f));
        // The outer parentheses are needed: without them the macro would split its arguments at
        // the comma inside the template's brackets.
        EXPECT_EQ(familyPart.Members, (std::array<int16_t, 7>{}));
    }
}

// --- layouts of the older version --------------------------------------------

TEST(OldStudentRecordLayout, ReadsAndWritesEveryFieldAtItsOffset) {
    // The same as the present student layout up to the classes at 267, but with 16 of them instead
    // of 26. That is 20 bytes less, so measurements start at 299 and not 319, balances at 335 and
    // not 355, statuses at 503 and not 523. The record ends with six bytes of flags at 524 and has
    // no class minutes.
    LayoutImage img(530);
    img.i16(0, 45)
        .text(2, "Brown, Amy")
        .text(32, "9 Pine Road")
        .text(62, "Ogdenville")
        .text(77, "OR")
        .text(81, "97000")
        .text(91, "Ann Brown")
        .text(121, "555-4444")
        .text(133, "555-5555")
        .text(145, "555-6666")
        .f64(157, 38000.0)
        .text(165, "7")
        .text(167, "K")
        .money(169, 600000)
        .i16(177, 9)
        .text(179, "AB")
        .text(183, "2008")
        .text(187, "old comment")
        .f64(251, 39500.0)
        .money(259, 75000)
        .i16(267, 15)
        .i16(269, 2)
        .i16(297, 31)
        .text(299, "26")
        .text(331, "M")
        .money(335, 11)
        .money(343, 220000)
        .money(495, -9)
        .text(503, "V+")
        .text(523, "Z")
        .text(524, "1abcde");

    const auto r = OldStudentRecord::decode(img);
    EXPECT_EQ(r.Number, 45);
    EXPECT_EQ(r.Name, padded("Brown, Amy", 30));
    EXPECT_EQ(r.Address, padded("9 Pine Road", 30));
    EXPECT_EQ(r.City, padded("Ogdenville", 15));
    EXPECT_EQ(r.State, padded("OR", 4));
    EXPECT_EQ(r.PostalCode, padded("97000", 10));
    EXPECT_EQ(r.Guardian, padded("Ann Brown", 30));
    EXPECT_EQ(r.Phone1, padded("555-4444", 12));
    EXPECT_EQ(r.Phone2, padded("555-5555", 12));
    EXPECT_EQ(r.Phone3, padded("555-6666", 12));
    EXPECT_EQ(r.BirthDate, 38000.0);
    EXPECT_EQ(r.Age, "7 ");
    EXPECT_EQ(r.Grade, "K ");
    EXPECT_EQ(r.Tuition, money(600000));
    EXPECT_EQ(r.FamilyNumber, 9);
    EXPECT_EQ(r.Codes, "AB  ");
    EXPECT_EQ(r.Year, "2008");
    EXPECT_EQ(r.Misc, padded("old comment", 64));
    EXPECT_EQ(r.PrevStatementDate, 39500.0);
    EXPECT_EQ(r.PrevStatementAmount, money(75000));
    EXPECT_EQ(r.Classes[0], 15);
    EXPECT_EQ(r.Classes[1], 2);
    // The last of the 16 classes, at 267 + 30 = 297.
    EXPECT_EQ(r.Classes[15], 31);
    EXPECT_EQ(r.Measurements[0], "26  ");
    EXPECT_EQ(r.Measurements[8], "M   ");
    EXPECT_EQ(r.Balances[0], money(11));
    EXPECT_EQ(r.Balances[1], money(220000));
    EXPECT_EQ(r.Balances[20], money(-9));
    EXPECT_EQ(r.Statuses[0], "V");
    EXPECT_EQ(r.Statuses[1], "+");
    EXPECT_EQ(r.Statuses[20], "Z");
    EXPECT_EQ(r.Flags, "1abcde");

    EXPECT_EQ(r.encode(), img.bytes());
}

TEST(OldTransactionRecordLayout, ReadsAndWritesEveryFieldAtItsOffset) {
    // There are 16 apportion slots, held as two separate runs and not as pairs: class numbers from
    // 66, the last at 66 + 30 = 96, then amounts from 98, the last at 98 + 15 * 8 = 218. Four
    // spare bytes from 226 fill the record up to 230.
    LayoutImage img(230);
    img.f64(0, 39400.0)
        .i16(8, -12)
        .text(10, "Check 1001")
        .money(26, 1500000)
        .i16(34, 3)
        .money(36, 1070000)
        .money(44, 70000)
        .text(52, "memo here")
        .i16(64, 3)
        .i16(66, 0)
        .i16(68, 5)
        .i16(96, 16)
        .money(98, 0)
        .money(106, 250000)
        .money(218, 10000)
        .text(226, "sp4!");

    const auto r = OldTransactionRecord::decode(img);
    EXPECT_EQ(r.TransDate, 39400.0);
    EXPECT_EQ(r.AccountRef, -12);
    EXPECT_EQ(r.Reference, padded("Check 1001", 16));
    EXPECT_EQ(r.TotalPaid, money(1500000));
    EXPECT_EQ(r.Category, 3);
    EXPECT_EQ(r.Amount, money(1070000));
    EXPECT_EQ(r.Tax, money(70000));
    EXPECT_EQ(r.Memo, padded("memo here", 12));
    EXPECT_EQ(r.Method, 3);
    // A written zero, unlike the slots between 5 and 16, which the image leaves blank.
    EXPECT_EQ(r.ApportionClass[0], 0);
    EXPECT_EQ(r.ApportionClass[1], 5);
    EXPECT_EQ(r.ApportionClass[15], 16);
    EXPECT_EQ(r.ApportionAmount[0], money(0));
    EXPECT_EQ(r.ApportionAmount[1], money(250000));
    EXPECT_EQ(r.ApportionAmount[15], money(10000));
    EXPECT_EQ(r.Spare, "sp4!");

    EXPECT_EQ(r.encode(), img.bytes());
}

TEST(OldNonStudRecordLayout, ReadsAndWritesEveryFieldAtItsOffset) {
    // Shares its first 169 bytes with the old student layout, then holds a date as a double where
    // that one has tuition. From 251 come 16 carried numbers, the last at 251 + 30 = 281, and a
    // 52-byte e-mail address from 283 up to the balances at 335.
    LayoutImage img(530);
    img.i16(0, 29999)
        .text(2, "Green, Al")
        .text(32, "1 Main")
        .text(62, "Capital City")
        .text(77, "XY")
        .text(81, "00000")
        .text(91, "--")
        .text(121, "555-7777")
        .text(133, "555-8888")
        .text(145, "555-9999")
        .f64(157, 30000.0)
        .text(165, "41")
        .text(167, "--")
        .f64(169, 39000.0)
        .i16(177, 0)
        .text(179, "%")
        .text(183, "2007")
        .text(187, "a contact")
        .i16(251, 8)
        .i16(281, -8)
        .text(283, "al@example.com")
        .money(335, 3)
        .money(495, 4)
        .byte(503, 0)
        .text(504, "V")
        .text(523, "V")
        .text(524, "ZZZZZZ");

    const auto r = OldNonStudRecord::decode(img);
    EXPECT_EQ(r.Number, 29999);
    EXPECT_EQ(r.Name, padded("Green, Al", 30));
    EXPECT_EQ(r.Address, padded("1 Main", 30));
    EXPECT_EQ(r.City, padded("Capital City", 15));
    EXPECT_EQ(r.State, padded("XY", 4));
    EXPECT_EQ(r.PostalCode, padded("00000", 10));
    EXPECT_EQ(r.Guardian, padded("--", 30));
    EXPECT_EQ(r.HomePhone, padded("555-7777", 12));
    EXPECT_EQ(r.WorkPhone, padded("555-8888", 12));
    EXPECT_EQ(r.Phone3, padded("555-9999", 12));
    EXPECT_EQ(r.BirthDate, 30000.0);
    EXPECT_EQ(r.Age, "41");
    EXPECT_EQ(r.Grade, "--");
    EXPECT_EQ(r.DateEntered, 39000.0);
    EXPECT_EQ(r.FamilyNumber, 0);
    EXPECT_EQ(r.Codes, "%   ");
    EXPECT_EQ(r.YearEntered, "2007");
    EXPECT_EQ(r.Comments, padded("a contact", 64));
    EXPECT_EQ(r.CarriedNumbers[0], 8);
    EXPECT_EQ(r.CarriedNumbers[15], -8);
    EXPECT_EQ(r.EMail, padded("al@example.com", 52));
    EXPECT_EQ(r.Balances[0], money(3));
    EXPECT_EQ(r.Balances[20], money(4));
    // The zero byte has to come back as a string of one NUL character, not as an empty string, or
    // the encoder would have no way to tell it from a blank. LayoutImage writes it with byte
    // because text stops at the first zero.
    EXPECT_EQ(r.Statuses[0], QString(QChar(0)));
    EXPECT_EQ(r.Statuses[1], "V");
    EXPECT_EQ(r.Statuses[20], "V");
    EXPECT_EQ(r.Spare, "ZZZZZZ");

    EXPECT_EQ(r.encode(), img.bytes());
}

} // namespace
