/*
 * Pins down the fixed byte layouts of payment, ledger and bank account records by comparing them
 * with images built by hand. A typical test writes known bytes at explicit offsets, decodes them,
 * checks the fields and then expects encode to give the same bytes back. Others go the opposite
 * way, filling a fresh record with unpadded text and expecting the hand-built image. The image
 * builders are shared between tests, so a changed byte there shifts the expectations of several at
 * once. The last tests cover the reference field and the character shift used for stored account
 * numbers.
 */
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/eftaccount.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/values/legacy.h"
#include "layoutimage.h"

#include <functional>
#include <gtest/gtest.h>

using namespace bv;
using bv::test::expectLayoutKeepsEveryByte;
using bv::test::LayoutImage;

namespace {

// The parse result is dereferenced unchecked, so pass only literals that parse as an amount. Up to
// four decimals matter here, as in 6.5421.
Currency money(const char* text) {
    return *Currency::parse(QString::fromLatin1(text));
}

// Family 57 pays 150.25 by check; this allocation is 100.00 with 6.5421 tax,
// apportioned over three classes (slot 25 is the last one).
LayoutImage transactionImage() {
    // Amounts are 64-bit little-endian counts of ten-thousandths: 150.25 is 1502500, or 0x16ED24,
    // stored as 24 ED 16. The two arrays have 26 slots, classes from 66 in steps of 2 and amounts
    // from 118 in steps of 8, so slot 25 of the amounts ends at 326, where the four spare bytes
    // begin.
    LayoutImage img(330, '\0');
    img.at(0, {0x00, 0x00, 0x00, 0x00, 0x60, 0x85, 0xE3, 0x40}) // 39979 = 15 Jun 2009
        .at(8, {0xC7, 0xFF})                                    // -57
        .text(10, 16, "Check 1043")
        .at(26, {0x24, 0xED, 0x16, 0x00, 0x00, 0x00, 0x00, 0x00}) // 150.25
        .at(34, {0x03, 0x00})
        .at(36, {0x40, 0x42, 0x0F, 0x00, 0x00, 0x00, 0x00, 0x00}) // 100.00
        .at(44, {0x8D, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}) // 6.5421
        .text(52, 12, "June tuition")
        .at(64, {0x03, 0x00})
        .at(66 + 2 * 1, {0x07, 0x00})
        .at(66 + 2 * 2, {0x0C, 0x00})
        .at(66 + 2 * 25, {0xD7, 0x00})                                       // class 215
        .at(118 + 8 * 1, {0xF8, 0x24, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00})   // 7.50
        .at(118 + 8 * 2, {0x08, 0xE2, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00})   // 12.34
        .at(118 + 8 * 25, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}); // 0.0001
    // the spare bytes stay zero, as in every record the windows create
    return img;
}

} // namespace

// Holds no state; it exists so that the typed suite can run one test body for each record type in
// the list.
template <class R> class MoneyLayouts : public ::testing::Test {};
using MoneyLayoutTypes = ::testing::Types<TransactionRecord, AccountLedgerEntry, EftAccount>;
TYPED_TEST_SUITE(MoneyLayouts, MoneyLayoutTypes);

TYPED_TEST(MoneyLayouts, KeepEveryByteAndReadCutRecords) {
    // The last branch catches any type not named above it, so a type added to the list needs its
    // own branch or it is held to 120. The sizes are the sums of the fields: a ledger entry is 8 +
    // 2 + 8 + 16 = 34.
    const int expected = std::is_same_v<TypeParam, TransactionRecord>    ? 330
                         : std::is_same_v<TypeParam, AccountLedgerEntry> ? 34
                                                                         : 120;
    expectLayoutKeepsEveryByte<TypeParam>(expected);
}

TEST(TransactionRecordLayout, DecodesEveryFieldAtItsOffset) {
    // The bytes are kept in a variable because the final check compares the encoded record with
    // this same image.
    const QByteArray image = transactionImage().bytes();
    const TransactionRecord t = TransactionRecord::decode(image);

    // Exact comparison of a double works here because a whole day number has an exact binary form.
    EXPECT_EQ(t.TransDate, 39979.0);
    EXPECT_EQ(legacy::dateFromDayNumber(t.TransDate), QDate(2009, 6, 15));
    EXPECT_EQ(t.AccountRef, -57);
    // Decoding keeps the padding: ten characters of text come back with six blanks to fill the
    // 16-byte field. The memo below fills its 12 bytes exactly and so shows none.
    EXPECT_EQ(t.Reference, "Check 1043      ");
    EXPECT_EQ(t.TotalPaid, money("150.25"));
    EXPECT_EQ(t.Category, 3);
    EXPECT_EQ(t.Amount, money("100"));
    EXPECT_EQ(t.Tax, money("6.5421"));
    EXPECT_EQ(t.Memo, "June tuition");
    EXPECT_EQ(t.Method, 3);
    // Slots 0 and 3 were never written in the image, so they prove that neighbouring values do not
    // spill over and that indexes are not shifted by one.
    EXPECT_EQ(t.ApportionClass[0], 0);
    EXPECT_EQ(t.ApportionClass[1], 7);
    EXPECT_EQ(t.ApportionClass[2], 12);
    EXPECT_EQ(t.ApportionClass[3], 0);
    EXPECT_EQ(t.ApportionClass[25], 215);
    EXPECT_EQ(t.ApportionAmount[1], money("7.5"));
    EXPECT_EQ(t.ApportionAmount[2], money("12.34"));
    EXPECT_EQ(t.ApportionAmount[25], money("0.0001"));
    // Zero bytes in the spare come back as four NUL characters, not as blanks, unlike the zeroed
    // text fields tested further down.
    EXPECT_EQ(t.Spare, QString(4, QChar(0)));

    EXPECT_EQ(t.encode(), image);
}

TEST(TransactionRecordLayout, NewRecordPadsTextAndLeavesSpareZero) {
    // Slots and spare bytes not assigned below must encode as zeros, since the expected image
    // holds zeros there. A different default in the record would break this comparison.
    TransactionRecord t;
    t.TransDate = 39979;
    t.AccountRef = -57;
    t.Reference = "Check 1043";
    t.TotalPaid = money("150.25");
    t.Category = 3;
    t.Amount = money("100");
    t.Tax = money("6.5421");
    t.Memo = "June tuition, with more"; // cut at 12
    t.Method = 3;
    t.ApportionClass[1] = 7;
    t.ApportionClass[2] = 12;
    t.ApportionClass[25] = 215;
    t.ApportionAmount[1] = money("7.5");
    t.ApportionAmount[2] = money("12.34");
    t.ApportionAmount[25] = money("0.0001");

    EXPECT_EQ(t.encode(), transactionImage().bytes());
}

TEST(TransactionRecordLayout, ConvertedRecordKeepsItsSpareCharacters) {
    LayoutImage img = transactionImage();
    // Offset 326 is the end of the amount array, 118 + 26 * 8. Characters found there must survive
    // a read and write, though a new record leaves them zero.
    img.text(326, 4, "AB12");
    const TransactionRecord t = TransactionRecord::decode(img.bytes());
    EXPECT_EQ(t.Spare, "AB12");
    EXPECT_EQ(t.encode(), img.bytes());
}

// A text field of zero bytes (as the older version left a field never set)
// reads as blanks; written back unchanged it keeps its bytes, changed it is
// written as any text is.
TEST(TypedTextFields, ZeroBytesReadAsBlanksAndStayUntilTheFieldChanges) {
    // Two forms of zeroing are covered: the reference is zero over its full 16 bytes, while the
    // memo keeps "June" and has zeros only in its last eight.
    LayoutImage paid = transactionImage();
    paid.zeros(10, 16).zeros(52 + 4, 8);
    // The description at 18 is left as the zeros the image starts with; only the date, category
    // and amount are filled in.
    LayoutImage charge(34, '\0');
    charge.f64(0, 45538).i16(8, 1).money(10, 250000);
    ClassRecord tap;
    tap.Number = "  3 ";
    tap.Description = "Tap";
    // The class image comes from encode and not from a hand-built layout. Its 18 teacher bytes at
    // 36 are then overwritten with zeros, equal in length so that later offsets stay put.
    tap.ClassData = ClassRecord::makeClassData(false, 45, money("40"), 0);
    QByteArray tapBytes = tap.encode();
    tapBytes.replace(36, 18, QByteArray(18, '\0'));
    // Each case pairs a reader, which lists the text fields as decoded, with a writer that changes
    // one field and encodes. The offset and bytes of that field let the loop work out the expected
    // image for any record type.
    const struct {
        const char* what;
        QByteArray image;
        std::function<QStringList(const QByteArray&)> read;
        QStringList asRead;
        std::function<QByteArray(const QByteArray&)> changed; // one field changed, encoded
        int at;
        QByteArray written; // the changed field's bytes
    } cases[] = {
        {"a transaction's reference and memo", paid,
         [](const QByteArray& b) {
             const auto t = TransactionRecord::decode(b);
             return QStringList{t.Reference, t.Memo, t.Spare};
         },
         {QString(16, ' '), "June        ", QString(4, QChar(0))},
         [](const QByteArray& b) {
             // Only the memo is assigned. The reference in the same record is still zero bytes and
             // has to be written as zeros, so the choice between zeros and blanks is made per
             // field.
             auto t = TransactionRecord::decode(b);
             t.Memo = "Void S-57";
             return t.encode();
         },
         52, "Void S-57   "},
        {"a ledger entry's description", charge,
         [](const QByteArray& b) { return QStringList{AccountLedgerEntry::decode(b).Description}; },
         {QString(16, ' ')},
         [](const QByteArray& b) {
             // Four characters are written with twelve blanks after them; none of the old zero
             // bytes may remain in the changed field.
             auto e = AccountLedgerEntry::decode(b);
             e.Description = "Sept";
             return e.encode();
         },
         18, "Sept            "},
        {"a class's teacher", tapBytes,
         [](const QByteArray& b) { return QStringList{ClassRecord::decode(b).Teacher}; },
         {QString(18, ' ')},
         [](const QByteArray& b) {
             auto c = ClassRecord::decode(b);
             c.Teacher = "Ms Lind";
             return c.encode();
         },
         36, "Ms Lind           "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.read(c.image), c.asRead);
        const QByteArray changed = c.changed(c.image);
        EXPECT_EQ(changed.mid(c.at, c.written.size()), c.written);
        // The expected image is the original with just the changed field replaced. The replacement
        // has the same length as the field, so comparing whole images catches a change anywhere
        // else.
        QByteArray unchanged = c.image;
        unchanged.replace(c.at, c.written.size(), c.written);
        EXPECT_EQ(changed, unchanged) << "every other byte as read";
    }
    // Read and written again with no field changed: every byte as it was.
    EXPECT_EQ(TransactionRecord::decode(paid).encode(), paid.bytes());
    // The description reads as 16 blanks yet must be written as 16 zeros, so a decoded record has
    // to carry more than the visible string.
    EXPECT_EQ(AccountLedgerEntry::decode(charge).encode(), charge.bytes());
    EXPECT_EQ(ClassRecord::decode(tapBytes).encode(), tapBytes);
}

TEST(AccountLedgerEntryLayout, RoundTripsAHandBuiltEntry) {
    LayoutImage img(34, '\0');
    // The amount is negative to check sign extension over all eight bytes: -42.50 is -425000
    // ten-thousandths, in two's complement D8 83 F9 followed by FF bytes.
    img.at(0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x88, 0xE3, 0x40}) // 40000 = 6 Jul 2009
        .at(8, {0x04, 0x00})
        .at(10, {0xD8, 0x83, 0xF9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) // -42.50
        .text(18, 16, "AdjEFT refund");

    const AccountLedgerEntry e = AccountLedgerEntry::decode(img.bytes());
    EXPECT_EQ(legacy::dateFromDayNumber(e.EntryDate), QDate(2009, 7, 6));
    EXPECT_EQ(e.Category, 4);
    EXPECT_EQ(e.Amount, money("-42.5"));
    EXPECT_EQ(e.Description, "AdjEFT refund   ");
    EXPECT_EQ(e.encode(), img.bytes());

    // The same entry built from unpadded text must give the same bytes, with encode adding the
    // three blanks after the 13-character description.
    AccountLedgerEntry fresh;
    fresh.EntryDate = 40000;
    fresh.Category = 4;
    fresh.Amount = money("-42.5");
    fresh.Description = "AdjEFT refund";
    EXPECT_EQ(fresh.encode(), img.bytes());
}

TEST(AccountLedgerEntryLayout, DescriptionIsCutAtSixteen) {
    AccountLedgerEntry e;
    e.Description = "Adj Late payment fee waived";
    const QByteArray bytes = e.encode();
    // The description is the last field, so everything from 18 on is the text: 16 characters kept,
    // the rest dropped, and the record stays at 34 bytes.
    EXPECT_EQ(bytes.mid(18), QByteArray("Adj Late payment"));
    EXPECT_EQ(bytes.size(), 34);
}

namespace {

// Family 108's checking account 000123456789, stored shifted.
LayoutImage eftImage() {
    // Text is padded with blanks, so the empty text at 106 fills its eight bytes with blanks and
    // not zeros. In the stored number each digit moves 17 codes up, '0' (48) becoming 'A' (65).
    LayoutImage img(120, '\0');
    img.text(0, 40, "Mary Smith")
        .text(40, 9, "123456789")
        .text(49, 20, "AAABCDEFGHIJ")
        .text(69, 1, "C")
        .text(70, 30, "Smith, Mary")
        .text(100, 6, "F108")
        .text(106, 8, "")
        .at(114, {0x01, 0x02, 0x00, 0x00, 0x00, 0xFF}); // whatever the file held
    return img;
}

} // namespace

TEST(EftAccountLayout, RoundTripsAHandBuiltAccount) {
    const QByteArray image = eftImage().bytes();
    const EftAccount a = EftAccount::decode(image);

    EXPECT_EQ(a.HolderName, QString("Mary Smith").leftJustified(40));
    EXPECT_EQ(a.RoutingNumber, "123456789");
    // The decoded field is still in stored form and padded to 20; unscrambling both shifts it back
    // and drops the padding.
    EXPECT_EQ(a.AccountNumber, QString("AAABCDEFGHIJ").leftJustified(20));
    EXPECT_EQ(unscrambleAccountNumber(a.AccountNumber), "000123456789");
    EXPECT_EQ(a.AccountType, "C");
    EXPECT_EQ(a.StudFamName, QString("Smith, Mary").leftJustified(30));
    EXPECT_EQ(a.AccountReference, "F108  ");
    EXPECT_EQ(a.referenceKind(), QChar('F'));
    EXPECT_EQ(a.referenceNumber(), 108);
    EXPECT_EQ(a.Spare, QString(8, ' '));
    // The length is given because the value contains zero bytes, and a plain C string would end
    // after the first two.
    EXPECT_EQ(a.Reserved, QByteArray("\x01\x02\x00\x00\x00\xFF", 6));

    EXPECT_EQ(a.encode(), image);
}

TEST(EftAccountLayout, NewAccountStoresTheShiftedNumber) {
    EftAccount a;
    a.HolderName = "Mary Smith";
    a.RoutingNumber = "123456789";
    // The surrounding blanks are dropped before the shift; otherwise the stored text would not
    // start at the first digit.
    a.AccountNumber = scrambleAccountNumber(" 000123456789 ");
    a.AccountType = "C";
    a.StudFamName = "Smith, Mary";
    a.AccountReference = "F108";

    LayoutImage expected = eftImage();
    // A new account has zeros in its last six bytes, so the fixture's leftover values are cleared
    // first. The eight bytes before them are expected as blanks although the test never sets them.
    expected.at(114, {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(a.encode(), expected.bytes());
}

TEST(EftAccountLayout, ReferenceReadsKindAndNumber) {
    struct Case {
        const char* field;
        char kind;
        int number;
    };
    // The number may follow blanks and leading zeros, so "S 0042" gives 42. The kind is simply the
    // first character, even 'Q', and a blank field gives a blank kind with number 0.
    for (const Case& c :
         {Case{"S26   ", 'S', 26}, Case{"F108  ", 'F', 108}, Case{"S1896 ", 'S', 1896},
          Case{"S 0042", 'S', 42}, Case{"Q7    ", 'Q', 7}, Case{"      ", ' ', 0}}) {
        EftAccount a;
        a.AccountReference = c.field;
        EXPECT_EQ(a.referenceKind(), QChar(c.kind)) << c.field;
        EXPECT_EQ(a.referenceNumber(), c.number) << c.field;
    }
}

TEST(EftAccountNumber, ScramblesAndUnscramblesByTheShift) {
    struct Case {
        const char* clear;
        const char* stored;
    };
    // Punctuation shifts like digits do: '-' (45) becomes '>' (62), so "  12-34 " is trimmed and
    // stored as "BC>DE". The 20-digit case fills the field and leaves no room for padding.
    for (const Case& c : {Case{"000123456789", "AAABCDEFGHIJ"}, Case{"  12-34 ", "BC>DE"},
                          Case{"98765432109876543210", "JIHGFEDCBAJIHGFEDCBA"}, Case{"", ""}}) {
        EXPECT_EQ(scrambleAccountNumber(c.clear), c.stored) << c.clear;
        // the stored field comes back blank-padded to its width
        EXPECT_EQ(unscrambleAccountNumber(QString(c.stored).leftJustified(20)),
                  QString(c.clear).trimmed())
            << c.clear;
    }
}

TEST(EftAccountNumber, EveryPrintableCharacterComesBackWhole) {
    // Characters near the top of the code page wrap round to control codes;
    // none may become a blank that the trimming would eat.
    QByteArray all;
    // Starts at 33 because a blank, 32, counts as padding at the ends of a number and could not
    // come back.
    for (int code = 33; code <= 255; ++code)
        all.append(static_cast<char>(code));
    const QString clear = legacy::fromCp1252(all);
    // Steps by the width of the stored field, so that no chunk is cut when it is encoded.
    for (int from = 0; from < clear.size(); from += 20) {
        const QString chunk = clear.mid(from, 20);
        const QString stored = scrambleAccountNumber(chunk);
        // A longer result would be cut at 20 by encode, so the test stops here instead of
        // reporting a confusing mismatch below.
        ASSERT_EQ(stored.size(), chunk.size());
        EXPECT_FALSE(stored.contains(' ')) << from;
        EftAccount a;
        a.AccountNumber = stored;
        // Going through the encoded bytes also tests the code page conversion of the shifted
        // characters, control codes included.
        const EftAccount back = EftAccount::decode(a.encode());
        EXPECT_EQ(unscrambleAccountNumber(back.AccountNumber), chunk) << from;
    }
}
