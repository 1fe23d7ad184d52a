// The day's card batch file and its masked copy.

#include "core/data/postingjournal.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/values/legacy.h"
#include "income/cardbatch.h"
#include "moneyschool.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace bv::test {
namespace {

const QByteArray Heading = CardBatchHeadingBytes;

// A school whose card file holds two student cards. Tests name a card by its place in that file,
// counted from 1: account 60's is record 1, Jo's (57) is record 2, and a card added by a test
// becomes record 3.
struct CardSchool : MoneySchool {
    // Gives the file names their 090324 and the upload date its 09-03-2024.
    QDate day{2024, 9, 3};
    CardSchool() {
        env.school.appendRecords(
            cards(),
            QList<CreditCardOnFile>{cardOnFile("S", 60, "4111111111111111", "11/26", "Max Cole"),
                                    cardOnFile("S", 57, "5500000000000004", "12/25", "Jo\tSmith")});
    }
    QString cards() const { return env.school.inYearStudio("2811.dat"); }
    QString cc(const char* name) const {
        return QDir(st.folders.CardTransactionsFolder).filePath(QString::fromLatin1(name));
    }
    // Each call makes its own Posting. When WriteCardPayment answers false, && skips the commit,
    // so nothing of that posting is committed.
    bool pay(int payerRecord, const char* amount) {
        Posting p(ctx, QStringLiteral("a test card payment"));
        return WriteCardPayment(ctx, p, cards(), payerRecord, money(amount), day) && p.commit();
    }
};

// A tab or line end inside a field would split the line into wrong columns, so each such character
// becomes a blank: the \r\n in the address gives the two blanks before Apt. The padding added by
// padTo is dropped, and 1234.5 comes out as 1,234.50.
TEST(CardBatchTest, LinesByteForByte) {
    CardCharge c;
    c.amount = money("1234.5");
    c.holder = legacy::padTo(QStringLiteral("Jo\tSmith"), 30);
    c.address = legacy::padTo(QStringLiteral("12 Oak St\r\nApt 2"), 30);
    c.city = legacy::padTo(QStringLiteral("Springfield"), 15);
    c.state = legacy::padTo(QStringLiteral("IL"), 4);
    c.postalCode = legacy::padTo(QStringLiteral("62701"), 10);
    c.clearNumber = QStringLiteral("4111111111111111");
    c.expiry = QStringLiteral("11/26");
    EXPECT_EQ(CardBatchHeading(), Heading);
    EXPECT_EQ(CardBatchLine(c, false),
              QByteArray("auth\tauthpostauth\t1,234.50\tJo Smith\t12 Oak St  Apt 2\tSpringfield\t"
                         "IL\t62701\t4111111111111111\t11/26\r\n"));
    EXPECT_EQ(CardBatchLine(c, true),
              QByteArray("auth\tauthpostauth\t1,234.50\tJo Smith\t12 Oak St  Apt 2\tSpringfield\t"
                         "IL\t62701\txxxxxxxxxxxxxxxx\t11/26\r\n"));
}

// Method and brand are two separate answers: 6500000000000002 has method 2 like the Discover
// number, yet its brand is Other, and 30000000000004 shares method 6 with American Express in the
// same way. The number starting with 7 and the empty one have no method and give -1.
TEST(CardBatchTest, CardKindsByFirstDigits) {
    struct Case {
        const char* number;
        int method;
        CardBrand brand;
    };
    const Case cases[] = {
        {"4111111111111111", 0, CardBrand::Visa},
        {"5500000000000004", 1, CardBrand::MasterCard},
        {"6011000000000004", 2, CardBrand::Discover},
        {"6500000000000002", 2, CardBrand::Other},
        {"371449635398431", 6, CardBrand::AmericanExpress},
        {"30000000000004", 6, CardBrand::Other},
        {"7000000000000000", -1, CardBrand::Other},
        {"", -1, CardBrand::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(CardMethodOf(QString::fromLatin1(c.number)), c.method);
        EXPECT_EQ(CardBrandOf(QString::fromLatin1(c.number)), c.brand);
    }
}

TEST(CardBatchTest, PaymentWindowChargeHeadingOnlyIntoAnEmptyFile) {
    CardSchool s;
    s.show(MoneySchool::Jo);
    ASSERT_TRUE(s.pay(2, "50"));
    ASSERT_TRUE(s.pay(2, "1025.75"));
    const QByteArray line1 = "auth\tauthpostauth\t50.00\tJo Smith\t12 Oak St\tSpringfield\tIL\t"
                             "62701\t5500000000000004\t12/25\r\n";
    const QByteArray line2 = "auth\tauthpostauth\t1,025.75\tJo Smith\t12 Oak St\tSpringfield\tIL\t"
                             "62701\t5500000000000004\t12/25\r\n";
    EXPECT_EQ(s.bytes(s.cc("PdSPScc090324.txt")), Heading + line1 + line2);
    QByteArray masked = Heading + line1 + line2;
    masked.replace("5500000000000004", "xxxxxxxxxxxxxxxx");
    EXPECT_EQ(s.bytes(s.cc("CopyPdSPScc090324.txt")), masked);
    // Two payments on one day still leave one date line here, not two.
    EXPECT_EQ(s.bytes(s.env.school.inData("ToUpload.txt")), QByteArray("\"09-03-2024\"\r\n"));
    EXPECT_EQ(s.st.config.UploadDate, "09-03-2024");
    // 0x0077 covers Qt's group and other permission bits, so no one but the owner may read, write
    // or run the files.
    for (const QString& f : {s.cc("PdSPScc090324.txt"), s.cc("CopyPdSPScc090324.txt")})
        EXPECT_EQ(QFileInfo(f).permissions() & 0x0077, QFileDevice::Permissions());
    EXPECT_EQ(QFileInfo(s.st.folders.CardTransactionsFolder).permissions() & 0x0077,
              QFileDevice::Permissions());
}

TEST(CardBatchTest, AFamilyIsChargedWithItsOwnAddress) {
    CardSchool s;
    {
        DirectPostingWrites setUp;
        FamilyRecord f = s.env.school.readRecords<FamilyRecord>(s.families()).at(0);
        f.Address = legacy::padTo(QStringLiteral("9 Elm Rd"), 30);
        f.City = legacy::padTo(QStringLiteral("Shelbyville"), 15);
        s.env.school.writeFile(s.families(), f.encode());
        s.env.school.appendRecords(
            s.cards(),
            QList<CreditCardOnFile>{cardOnFile("F", 45, "6011000000000004", "01/27", "Lee Baker")});
    }
    OpenFamilyFile(s.ctx);
    s.show(MoneySchool::Bakers);
    ASSERT_TRUE(s.pay(3, "10"));
    // State and postal code are empty here, but their tabs remain so that the card number stays in
    // its column.
    EXPECT_TRUE(s.bytes(s.cc("PdSPScc090324.txt"))
                    .endsWith("auth\tauthpostauth\t10.00\tLee Baker\t9 Elm Rd\tShelbyville\t\t\t"
                              "6011000000000004\t01/27\r\n"))
        << s.bytes(s.cc("PdSPScc090324.txt")).constData();
}

TEST(CardBatchTest, AFailedWriteLeavesEveryFileAsItWas) {
    // Each round makes another write fail: the first, the second, then the third. A fresh school
    // keeps the rounds apart.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        CardSchool s;
        s.show(MoneySchool::Jo);
        ASSERT_TRUE(s.pay(2, "50"));
        const QByteArray batch = s.bytes(s.cc("PdSPScc090324.txt"));
        const QByteArray copy = s.bytes(s.cc("CopyPdSPScc090324.txt"));
        // The first payment left 09-03-2024 here, and the second would write the same; a different
        // date makes an unwanted change visible.
        s.st.config.UploadDate = "08-30-2024";
        int n = 0;
        // Counts the writes and fails only the k-th. It is set after the first payment, whose
        // writes must not be counted, and holds n by reference.
        s.ctx.postingWriteFault = [&](const QString&) {
            return ++n == k ? WriteFault::Fail : WriteFault::None;
        };
        s.env.fakes.dialogs.expectMessage("Data File Problem");
        EXPECT_FALSE(s.pay(2, "25"));
        s.ctx.postingWriteFault = {};
        EXPECT_EQ(s.bytes(s.cc("PdSPScc090324.txt")), batch);
        EXPECT_EQ(s.bytes(s.cc("CopyPdSPScc090324.txt")), copy);
        EXPECT_EQ(s.st.config.UploadDate, "08-30-2024");
    }
}

TEST(CardBatchTest, AMissingCardRecordWritesNothing) {
    CardSchool s;
    s.show(MoneySchool::Jo);
    s.env.fakes.dialogs.expectMessage("Data File Problem");
    // Record 9 lies beyond the two cards on file.
    EXPECT_FALSE(s.pay(9, "50"));
    // An empty batch file may be left behind, but ToUpload.txt may not exist at all.
    EXPECT_FALSE(QFileInfo::exists(s.cc("PdSPScc090324.txt")) &&
                 QFileInfo(s.cc("PdSPScc090324.txt")).size() > 0);
    EXPECT_FALSE(QFileInfo::exists(s.env.school.inData("ToUpload.txt")));
}

} // namespace
} // namespace bv::test
