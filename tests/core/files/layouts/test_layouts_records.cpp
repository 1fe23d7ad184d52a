/*
 * Pins down the byte layouts of fixed-length records, so that a moved offset, a changed width or a
 * different filler byte fails a test. The round-trip tests build an image by hand with
 * LayoutImage, decode it, compare the fields and expect encode to return the same bytes. Others
 * fill a fresh record and compare its encoding with an expected image. The rest covers rules on
 * top of the layout: which backup logs count as whole, how card numbers and passwords are shifted
 * for storage, and how a class's packed data is read and made.
 */
#include "core/files/layouts/attendancerecord.h"
#include "core/files/layouts/backuplogrecord.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/memorecord.h"
#include "core/files/layouts/monthlyrecord.h"
#include "core/files/layouts/passwordfile.h"
#include "core/files/layouts/printfontrecord.h"
#include "core/files/layouts/registrationdaterecord.h"
#include "core/files/layouts/reminderrecord.h"
#include "core/files/wholerecords.h"
#include "core/values/legacy.h"
#include "layoutimage.h"

#include <gtest/gtest.h>

using namespace bv;
using bv::test::LayoutImage;
using bv::test::padded;

namespace {

TEST(PrintFontRecordLayout, ReadsAndWritesEveryFieldAtItsOffset) {
    // LayoutImage fills with blanks unless given another byte. The fields take 2 + 15 + 4 + 2 + 2
    // = 25 bytes; the float starts at the odd offset 17, so the record is packed without alignment
    // padding.
    LayoutImage img(25);
    img.i16(0, -59).text(2, "Courier New").f32(17, 10.5f).i16(21, -2).i16(23, 3);
    const auto r = PrintFontRecord::decode(img);
    EXPECT_EQ(r.PrintJobId, -59);
    EXPECT_EQ(r.FontName, padded("Courier New", 15));
    EXPECT_EQ(r.FontSize, 10.5f);
    EXPECT_EQ(r.VerticalAdjust, -2);
    EXPECT_EQ(r.HorizontalAdjust, 3);
    EXPECT_EQ(r.encode(), img.bytes());
}

TEST(MonthlyRecordLayout, CountInFirstTwoBytesRestKept) {
    LayoutImage img(8, '\0');
    // The letters land in bytes 5 to 7, outside the count. They must survive decode and encode, so
    // the record has to carry along the six bytes it does not interpret.
    img.i16(0, 312).text(5, "xyz");
    const auto r = MonthlyRecord::decode(img);
    EXPECT_EQ(r.ActiveStudents, 312);
    EXPECT_EQ(r.encode(), img.bytes());

    // A new record: the count and six zero bytes.
    MonthlyRecord fresh;
    fresh.ActiveStudents = 7;
    EXPECT_EQ(fresh.encode(), LayoutImage(8, '\0').i16(0, 7).bytes());
}

TEST(ReminderRecordLayout, ReadsAndWritesEveryFieldAtItsOffset) {
    LayoutImage img(70);
    // The date takes bytes 0 to 7 and the message the other 62. The "!" sits in the last byte, so
    // a message read one character short would lose it.
    img.f64(0, 46094.0).text(8, "Order recital costumes").text(69, "!");
    const auto r = ReminderRecord::decode(img);
    EXPECT_EQ(r.Date, 46094.0);
    EXPECT_EQ(r.Message, padded("Order recital costumes", 61) + "!");
    EXPECT_EQ(r.encode(), img.bytes());
}

TEST(BackupLogRecordLayout, NineteenBytesThenNothing) {
    LayoutImage img(30, '\0');
    // Date in bytes 0 to 7, year in 8 to 14, location at 15, note length at 17. The note starts at
    // 19, which leaves it 30 - 19 = 11 characters.
    img.text(0, "03-07-09").text(8, "2008-09").i16(15, 2).i16(17, 0);
    const auto r = BackupLogRecord::decode(img);
    EXPECT_EQ(r.BackupDate, "03-07-09");
    EXPECT_EQ(r.Year, "2008-09");
    EXPECT_EQ(r.Location, 2);
    EXPECT_TRUE(r.Note.isEmpty());
    EXPECT_EQ(r.encode(), img.bytes());
}

TEST(BackupLogRecordLayout, NoteIsLengthThenCharactersAndStaysInTheRecord) {
    BackupLogRecord r;
    r.BackupDate = QStringLiteral("12-31-25");
    r.Year = QStringLiteral("2025-26");
    r.Location = 1;
    r.Note = QStringLiteral("abc");
    EXPECT_EQ(r.encode(), LayoutImage(30, '\0')
                              .text(0, "12-31-25")
                              .text(8, "2025-26")
                              .i16(15, 1)
                              .i16(17, 3)
                              .text(19, "abc")
                              .bytes());

    // A damaged length never reaches past the record.
    LayoutImage bad(30, 'n');
    bad.i16(17, 32000);
    // The length is cut to the room left: bytes 19 to 29 are all 'n', so the note comes back as
    // eleven of them.
    EXPECT_EQ(BackupLogRecord::decode(bad).Note,
              QString(BackupLogRecord::NoteRoom, QLatin1Char('n')));
    // The length is signed: -5 means no note, where an unsigned reading would give 65531 and fill
    // the whole room.
    bad.i16(17, -5);
    EXPECT_TRUE(BackupLogRecord::decode(bad).Note.isEmpty());
}

// A log is whole only as a backup writes it: one record of a "mm-dd-yy" date,
// a year, a location from 1 and a note within its room. One cut after its date,
// or one with bytes no backup writes, is damaged, never read as blanks and zero.
TEST(BackupLogRecordLayout, ALogIsWholeOnlyAsABackupWritesIt) {
    BackupLogRecord written;
    written.BackupDate = QStringLiteral("09-01-24");
    written.Year = QStringLiteral("2023-24");
    written.Location = 2;
    const QByteArray log = written.encode();
    // Gives a copy of the log with some bytes overwritten; it takes out as many as it puts in, so
    // the length stays 30. A plain literal passed here ends at its first zero byte: "\x0c\x00"
    // replaces byte 17 alone. Byte 18 is already 0, so the note length reads 12, one more than its
    // room.
    const auto with = [&log](int at, const QByteArray& bytes) {
        QByteArray b = log;
        b.replace(at, bytes.size(), bytes);
        return b;
    };
    BackupLogRecord noted = written;
    noted.Note = QStringLiteral("Summer");
    const QByteArray notARecord = "its record 1 holds bytes that are not a backup log record";
    // An empty damage text means the log is whole, and an empty file counts as that too. A wrong
    // size is reported by its leftover, 38 - 30 = 8 bytes, while a full-length record with wrong
    // contents is reported by its number, counted from 1.
    const struct {
        const char* what;
        QByteArray bytes;
        QByteArray damage;
    } cases[] = {
        {"as the backup writes it", log, ""},
        {"with a note", noted.encode(), ""},
        {"empty", QByteArray(), ""},
        {"cut after its date", log.left(8),
         "it ends with 8 bytes that are not a whole backup log record"},
        {"cut in its location", log.left(16),
         "it ends with 16 bytes that are not a whole backup log record"},
        {"its date's own length of zeros after a whole record", log + log.left(8),
         "it ends with 8 bytes that are not a whole backup log record"},
        {"zeros after its date", log.left(8) + QByteArray(22, '\0'), notARecord},
        {"all zeros", QByteArray(30, '\0'), notARecord},
        {"a date of letters", with(0, "Sept 1st"), notARecord},
        {"a control byte in its year", with(10, "\x01"), notARecord},
        {"its year padded with zero bytes", with(13, QByteArray(2, '\0')), ""},
        {"location 0", with(15, QByteArray(2, '\0')), notARecord},
        {"a note longer than its room", with(17, "\x0c\x00"), notARecord},
        {"a note of zeros", with(17, "\x03\x00"), notARecord},
    };
    const auto shape = RecordShapeOf(QStringLiteral("Backup 09-01-24.log"));
    // The shape is dereferenced below, so the test has to stop here if the name is not recognised.
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->length, BackupLogRecord::Length);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RecordBytesDamage(c.bytes, *shape).toStdString(), c.damage.toStdString());
    }
    // The file name selects the shape. Letter case does not matter, but a word in place of the
    // date gives no shape.
    EXPECT_TRUE(RecordShapeOf(QStringLiteral("BACKUP 12-31-25.LOG")));
    EXPECT_FALSE(RecordShapeOf(QStringLiteral("Backup notes.log")));
}

TEST(RegistrationDateRecordLayout, ReadsAndWritesEveryFieldAtItsOffset) {
    LayoutImage img(60);
    // The fields take 2 + 8 + 40 + 10 = 60 bytes. The old address is padded with blanks but the
    // spare bytes are zero, so the two fillers must not be mixed up.
    img.i16(0, 121).f64(2, 45900.0).text(10, "jane@example.com").zeros(50, 10);
    const auto r = RegistrationDateRecord::decode(img);
    EXPECT_EQ(r.Number, 121);
    EXPECT_EQ(r.RegistrationDate, 45900.0);
    EXPECT_EQ(r.OldEMail, padded("jane@example.com", 40));
    EXPECT_EQ(r.Spare, QString(10, QChar(0)));
    EXPECT_EQ(r.encode(), img.bytes());

    // A record registration appends: the number, the date, a blank old address, zero spare.
    RegistrationDateRecord fresh;
    fresh.Number = 121;
    fresh.RegistrationDate = 45900.0;
    EXPECT_EQ(fresh.encode(), LayoutImage(60).i16(0, 121).f64(2, 45900.0).zeros(50, 10).bytes());
}

TEST(MemoRecordLayout, ReadsAndWritesEveryFieldAtItsOffset) {
    LayoutImage img(300);
    // The memo runs from byte 2 to 299, 298 characters; the "#" marks its last one.
    img.i16(0, -45).text(2, "Allergic to peanuts.").text(299, "#");
    const auto r = MemoRecord::decode(img);
    EXPECT_EQ(r.Number, -45);
    EXPECT_EQ(r.Memo, padded("Allergic to peanuts.", 297) + "#");
    EXPECT_EQ(r.encode(), img.bytes());
}

TEST(EMailAddressRecordLayout, ReadsAndWritesEveryFieldAtItsOffset) {
    LayoutImage img(82);
    // Two addresses of 40 characters follow the number: the second starts at 2 + 40 = 42 and ends
    // with the record at 82.
    img.i16(0, 12).text(2, "main@example.com").text(42, "copy@example.org");
    const auto r = EMailAddressRecord::decode(img);
    EXPECT_EQ(r.Number, 12);
    EXPECT_EQ(r.Address1, padded("main@example.com", 40));
    EXPECT_EQ(r.Address2, padded("copy@example.org", 40));
    EXPECT_EQ(r.encode(), img.bytes());
}

// --- card file ---------------------------------------------------------------

TEST(CreditCardOnFileLayout, ReadsAndWritesEveryFieldAtItsOffset) {
    LayoutImage img(60);
    // The number takes bytes 3 to 18, the expiry 19 to 23, the holder 24 to 53, the marker 54 to
    // 57 and the spare 58 to 59.
    img.text(0, "F").i16(1, 40).text(3, "\\YYYYYYYYYYYYYYY").text(19, "05/09");
    img.text(24, "JANE Q SMITH").text(54, "XxxX").zeros(58, 2);
    const auto r = CreditCardOnFile::decode(img);
    EXPECT_EQ(r.Kind, "F");
    EXPECT_EQ(r.AccountNumber, 40);
    EXPECT_EQ(r.CardNumber, "\\YYYYYYYYYYYYYYY");
    EXPECT_EQ(r.Expiry, "05/09");
    EXPECT_EQ(r.Holder, padded("JANE Q SMITH", 30));
    EXPECT_EQ(r.Marker, "XxxX");
    // The marker tells a shifted number from one in clear. CardNumber keeps the stored form, and
    // clearNumber undoes the shift.
    EXPECT_TRUE(r.isScrambled());
    EXPECT_EQ(r.Spare, QString(2, QChar(0)));
    EXPECT_EQ(r.encode(), img.bytes());
    EXPECT_EQ(r.clearNumber(), "4111111111111111");
}

TEST(CreditCardOnFileLayout, StoredNumberIsShiftedAndComesBack) {
    // The stored form is fixed for good: existing card files depend on it.
    struct Case {
        const char* clear;
        const char* stored;
    } cases[] = {
        {"4111111111111111", "\\YYYYYYYYYYYYYYY"},
        {"371449635398431", "[_Y\\\\a^[][a`\\[YH"}, // 15 digits and a blank
        {"601100000000", "^XYYXXXXXXXXHHHH"},       // 12 digits and four blanks
        {"", "HHHHHHHHHHHHHHHH"},
    };
    // A character is stored 40 codes higher: '4' is 52 and becomes 92, a backslash; a blank is 32
    // and becomes 72, 'H'. A short number is first padded to 16 with blanks, so an empty one is
    // stored as sixteen 'H' and reads back as sixteen blanks.
    for (const auto& c : cases) {
        CreditCardOnFile r;
        r.Kind = QStringLiteral("S");
        r.setClearNumber(QString::fromLatin1(c.clear));
        r.Marker = CreditCardOnFile::ScrambledMarker;
        EXPECT_EQ(r.encode().mid(3, 16), QByteArray(c.stored)) << c.clear;
        EXPECT_EQ(CreditCardOnFile::decode(r.encode()).clearNumber(), padded(c.clear, 16))
            << c.clear;
    }
}

TEST(CreditCardOnFileLayout, OlderRecordIsScrambledWhenMarked) {
    LayoutImage old(60);
    // Bytes 54 to 57 stay blank here, so the record has no marker and its number is still in
    // clear.
    old.text(0, "S").i16(1, 7).text(3, "5500000000000004").text(19, "11/12").text(24, "AMY BROWN");
    auto r = CreditCardOnFile::decode(old);
    EXPECT_FALSE(r.isScrambled());
    r.markScrambled();
    EXPECT_TRUE(r.isScrambled());
    EXPECT_EQ(r.clearNumber(), "5500000000000004");
    const QByteArray once = r.encode();
    EXPECT_EQ(once.mid(54, 4), "XxxX");
    EXPECT_EQ(once.left(3), old.bytes().left(3));
    EXPECT_EQ(once.mid(19, 35), old.bytes().mid(19, 35)); // expiry and holder unchanged

    // Marking again changes nothing.
    r.markScrambled();
    // The marker prevents a second shift. Without that check '0', stored as 88, would move on to
    // 128 and clearNumber would no longer give the number back.
    EXPECT_EQ(r.encode(), once);
}

TEST(CreditCardOnFileLayout, UnscramblingOddBytesDoesNotFail) {
    // A record never written holds zero bytes; they stay as they are.
    CreditCardOnFile r = CreditCardOnFile::decode(QByteArray(60, '\0'));
    EXPECT_EQ(r.clearNumber(), QString(16, QChar(0)));
}

// --- password file -----------------------------------------------------------

TEST(PasswordFileLayout, EightRecordsOfTwoBytes) {
    LayoutImage img(16, '\0');
    // Bytes 0 to 7 belong to the first level and 8 to 15 to the second. Values at 8 and 14 show
    // where the second level begins and ends, and the -1 that stored values are signed.
    img.i16(0, 154).i16(2, 211).i16(4, 188).i16(6, 141).i16(8, 1).i16(14, -1);
    const auto f = PasswordFile::decode(img);
    const PasswordFile::Stored level1 = {154, 211, 188, 141};
    const PasswordFile::Stored level2 = {1, 0, 0, -1};
    EXPECT_EQ(f.Level1, level1);
    EXPECT_EQ(f.Level2, level2);
    EXPECT_EQ(f.encode(), img.bytes());
}

TEST(PasswordFileLayout, StoredCharactersAreShiftedByPosition) {
    // The stored form is fixed for good: both programs read the same file.
    const PasswordFile::Stored abcd = {97 + 57, 98 + 113, 99 + 89, 100 + 41};
    // The four positions add 57, 113, 89 and 41, so 'a' becomes 97 + 57 = 154 and "abcd" is stored
    // as 154, 211, 188, 141.
    EXPECT_EQ(PasswordFile::scramble(QStringLiteral("abcd")), abcd);
    // A password keeps its first four characters, the ones the login compares.
    EXPECT_EQ(PasswordFile::scramble(QStringLiteral("abcdef")), abcd);
    // A character past 'z' follows the same sums without wrapping round: '{' is 123 and becomes
    // 180.
    const PasswordFile::Stored braceFirst = {'{' + 57, 'a' + 113, 'b' + 89, 'c' + 41};
    EXPECT_EQ(PasswordFile::scramble(QStringLiteral("{abc")), braceFirst);
    // The same letter stores differently at each position.
    const auto aaaa = PasswordFile::scramble(QStringLiteral("aaaa"));
    // 'a' gives 97 + 57 = 154 in the first place and 97 + 113 = 210 in the second.
    EXPECT_NE(aaaa[0], aaaa[1]);
}

TEST(PasswordFileLayout, FirstFourCharactersDecide) {
    // Four positions have to agree. "jazzy" matches because its fifth character is ignored, "jaz"
    // fails for want of a fourth, and "zzaj" has the right letters in the wrong places.
    const auto stored = PasswordFile::scramble(QStringLiteral("jazz"));
    struct Case {
        const char* entry;
        bool match;
    } cases[] = {{"jazz", true},  {"jazzy", true}, {"jaz", false},
                 {"jazx", false}, {"zzaj", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(PasswordFile::matches(stored, QString::fromLatin1(c.entry)), c.match) << c.entry;

    // Records never written hold 0, which no typable character matches.
    const PasswordFile::Stored empty{};
    // The smallest sum in this range is 'a' + 41 = 138, so a stored 0 cannot come from these
    // characters.
    for (char16_t ch = 'a'; ch <= '|'; ++ch)
        EXPECT_FALSE(PasswordFile::matches(empty, QString(4, QChar(ch))));
}

// --- classes -----------------------------------------------------------------

TEST(ClassRecordLayout, ReadsAndWritesEveryFieldAtItsOffset) {
    LayoutImage img(80);
    img.text(0, "  5 ")
        .text(4, "Mon")
        .text(8, " 9:00A-10:15")
        .text(22, "Ballet I")
        .text(36, "Ms. Rivera")
        .text(54, "Studio B")
        .text(63, "1*090")
        .i16(68, 14)
        .text(70, "X04545.00")
        .byte(79, 2);
    const auto r = ClassRecord::decode(img);
    EXPECT_EQ(r.Number, "  5 ");
    EXPECT_EQ(r.Day, "Mon ");
    EXPECT_EQ(r.Time, padded(" 9:00A-10:15", 14));
    EXPECT_EQ(r.Description, padded("Ballet I", 14));
    EXPECT_EQ(r.Teacher, padded("Ms. Rivera", 18));
    EXPECT_EQ(r.Studio, padded("Studio B", 9));
    EXPECT_EQ(r.SortKey, "1*090");
    EXPECT_EQ(r.Enrolled, 14);
    // These answers are unpacked from the ten bytes at 70: "X" for closed, "045" minutes, "45.00"
    // as the amount and a last byte holding the comment index.
    EXPECT_TRUE(r.isClosed());
    EXPECT_FALSE(r.isDeleted());
    EXPECT_EQ(r.minutes(), 45);
    EXPECT_EQ(r.amount(), Currency::fromUnits(45));
    EXPECT_EQ(r.commentIndex(), 2);
    EXPECT_EQ(r.encode(), img.bytes());
}

TEST(ClassRecordLayout, ClassDataReadAndMade) {
    struct Case {
        // One flag byte, three digits of minutes, five characters of amount and one index byte.
        // The literals with a zero byte carry an explicit size, since the zero would otherwise end
        // them.
        QByteArray data;
        bool closed;
        int minutes;
        int64_t cents;
        int comment;
    } cases[] = {
        {QByteArray("X04545.00", 9) + '\x02', true, 45, 4500, 2},
        {QByteArray("\0"
                    "0600.00 ",
                    9) +
             '\0',
         false, 60, 0, 0},
        {QByteArray("0090", 4) + "7.5  " + '\xc8', false, 90, 750, 200},
        {QByteArray("000000000", 9) + '\0', false, 0, 0, 0}, // a deleted class
    };
    for (const auto& c : cases) {
        ClassRecord r;
        r.ClassData = legacy::fromCp1252(c.data);
        EXPECT_EQ(r.isClosed(), c.closed) << c.data.toHex().constData();
        EXPECT_EQ(r.minutes(), c.minutes) << c.data.toHex().constData();
        EXPECT_EQ(r.amount(), Currency::fromCents(c.cents)) << c.data.toHex().constData();
        EXPECT_EQ(r.commentIndex(), c.comment) << c.data.toHex().constData();
        // Reading the parts must not tidy the stored text: "7.5  " is understood as 7.50 but goes
        // back with its two blanks.
        EXPECT_EQ(r.encode().mid(70, 10), c.data);
    }

    EXPECT_EQ(legacy::toCp1252(ClassRecord::makeClassData(true, 45, Currency::fromUnits(45), 2)),
              QByteArray("X04545.00", 9) + '\x02');
    // An open class carries the character of code 0; an amount of 0 is "0.00 ".
    EXPECT_EQ(legacy::toCp1252(ClassRecord::makeClassData(false, 60, Currency(), 0)),
              QByteArray("\0"
                         "0600.00 \0",
                         10));
    // A five-character field cuts a longer amount.
    EXPECT_EQ(
        legacy::toCp1252(ClassRecord::makeClassData(false, 30, Currency::fromUnits(250), 255)),
        QByteArray("\0"
                   "030250.0\xff",
                   10));
}

TEST(ClassRecordLayout, DeletedDescriptionMarksADeletedClass) {
    ClassRecord r;
    // "Deleted" and seven blanks fill the 14-character field. No other field is set, so the
    // description alone decides.
    r.Description = QStringLiteral("Deleted       ");
    EXPECT_TRUE(r.isDeleted());
}

// --- attendance --------------------------------------------------------------

TEST(AttendanceRecordLayout, DatesStudentsThenMarksDateByDate) {
    LayoutImage img(6435);
    // 55 dates of 5 bytes end at 275, 55 student numbers of 2 bytes at 385, and 55 x 55 marks of 2
    // bytes at 6435.
    img.text(0, "09/15").text(5, "09/22").text(270, "00/00");
    img.i16(275, 45).i16(277, 12).i16(383, 0);
    // Student slot 2 on date 3, then the last slot on the last date.
    img.text(385 + 2 * (1 + 55 * 2), "P").text(6433, "AX");
    const auto r = AttendanceRecord::decode(img);
    EXPECT_EQ(r.Dates[0], "09/15");
    EXPECT_EQ(r.Dates[1], "09/22");
    EXPECT_EQ(r.Dates[2], "     ");
    EXPECT_EQ(r.Dates[54], "00/00");
    EXPECT_EQ(r.Students[0], 45);
    EXPECT_EQ(r.Students[1], 12);
    EXPECT_EQ(r.Students[54], 0);
    // The date is the first index and the student the second: offset 385 + 2 * (1 + 55 * 2) = 607
    // is date 2, student 1. With the indices swapped, the "P " would turn up in the next check
    // instead.
    EXPECT_EQ(r.Marks[2][1], "P ");
    EXPECT_EQ(r.Marks[1][2], "  ");
    EXPECT_EQ(r.Marks[54][54], "AX");
    EXPECT_EQ(r.encode(), img.bytes());
}

TEST(AttendanceRecordLayout, NewSheetHasNoDatesStudentsOrMarks) {
    QByteArray expected;
    // An unused date is the text "00/00", not blanks; an unused student slot is 0, and an empty
    // mark is two blanks.
    for (int k = 0; k < 55; ++k)
        expected += "00/00";
    expected += QByteArray(110, '\0');
    expected += QByteArray(6050, ' ');
    EXPECT_EQ(AttendanceRecord::blank().encode(), expected);
}

} // namespace
