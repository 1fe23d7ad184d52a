// The automatic card payment list as a whole: expiry, the list, its
// printout and repair, emptying it and the list of card clients.

#include "core/data/familyfile.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "income/moneyschool.h"
#include "receivables/cardlist.h"
#include "support/pdftext.h"
#include "support/recordingcanvas.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace bv::test {
namespace {

using platform::Answer;

// On the list: Jo (card expired 08/24, tuition 85) and the Bakers (09/24,
// tuition 120); Ann's card (expired) is off the list; Max has no card.
struct CardListSchool : MoneySchool {
    // Record positions follow from the checks below: index 0 is Ann, 1 is Jo and 2 is Max. The
    // first character of Flags is the list mark; a student has four such characters and a family
    // seven.
    CardListSchool() {
        DirectPostingWrites setUp;
        auto all = env.school.readRecords<StudentRecord>(students());
        all[0].Flags = "0000";
        all[1].Flags = "1000";
        all[1].Tuition = money("85");
        all[2].Flags = "0000";
        QByteArray b;
        // The student file is written back whole and in its old order, so each record keeps the
        // position that flags() and the tests count on.
        for (const auto& r : all)
            b += r.encode();
        env.school.writeFile(students(), b);
        FamilyRecord f = env.school.readRecords<FamilyRecord>(families()).at(0);
        f.Flags = "1000000";
        env.school.writeFile(families(), f.encode());
        // Both files are opened after the rewrite, so the new marks and tuition are already on
        // disk by then.
        EXPECT_EQ(OpenStudentFile(ctx), Flow::Continue);
        EXPECT_EQ(OpenFamilyFile(ctx), Flow::Continue);
        env.school.appendRecords(
            cards(),
            QList<CreditCardOnFile>{cardOnFile("S", 57, "4111111111111111", "08/24", "Jo Smith"),
                                    cardOnFile("F", 45, "6011000000000004", "09/24", "Lee Baker"),
                                    cardOnFile("S", 58, "5500000000000004", "01/23", "Ann Able")});
    }
    QString cards() const { return env.school.inYearStudio("2811.dat"); }
    // Positions count from 1, hence the step back by one. The record is read from disk on each
    // call, so a test sees what was really written.
    QString flags(int position) const {
        return env.school.readRecords<StudentRecord>(students()).at(position - 1).Flags;
    }
};

TEST(CardListTest, ExpiryByTwoDigitYearAndMonth) {
    const QDate today(2024, 9, 3);
    struct Case {
        const char* expiry;
        bool expired;
    };
    // Comparing the text would fail here: 12/23 is expired though 12 is above 09, and 01/25 is
    // valid though 01 is below it. A card is good through its printed month, so 09/24 still holds
    // on 3 September, and a month of one digit reads the same way.
    const Case cases[] = {{"09/24", false}, {"08/24", true},  {"12/23", true},
                          {"01/25", false}, {"10/24", false}, {"9/24", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expiry);
        EXPECT_EQ(CardIsExpired(QString::fromLatin1(c.expiry), today), c.expired);
    }
}

TEST(CardListTest, AnExpiredCardLeavesTheListButKeepsItsRecord) {
    CardListSchool s;
    const QByteArray cards = s.bytes(s.cards());
    const ExpiryCheck check = CheckCardExpiry(s.ctx, s.cards(), QDate(2024, 9, 3));
    ASSERT_TRUE(check.ok);
    // Ann's card, 01/23, is older than Jo's but is not named, because her mark is already clear.
    EXPECT_EQ(check.names, QStringList{"Smith, Jo"});
    EXPECT_EQ(s.flags(2), "0000");
    EXPECT_EQ(s.env.school.readRecords<FamilyRecord>(s.families()).at(0).Flags, "1000000");
    EXPECT_EQ(s.bytes(s.cards()), cards);
}

TEST(CardListTest, AnAccountNoLongerOnFileEndsTheCheck) {
    CardListSchool s;
    // The account of this last card does not exist. The check shows a message box, which has to be
    // scripted beforehand, and also hands the reason back in error with ok false.
    s.env.school.appendRecords(s.cards(),
                               QList<CreditCardOnFile>{cardOnFile("S", 999, "4", "01/20", "x")});
    s.env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem");
    const ExpiryCheck check = CheckCardExpiry(s.ctx, s.cards(), QDate(2024, 9, 3));
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.error, "Student 999 is not on file");
}

TEST(CardListTest, TheListShowsMarkedAccountsWithTheLastFourDigits) {
    CardListSchool s;
    const CardListing listing = BuildCardListing(s.ctx, s.cards(), false);
    EXPECT_EQ(listing.damaged, 0);
    // 85 for Jo plus 120 for the Bakers; Ann adds nothing.
    EXPECT_EQ(listing.tuition, money("205"));
    QStringList lines = listing.lines;
    // Sorting frees the comparison from the order in which the listing yields its lines; Baker
    // then comes before Smith.
    lines.sort();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QString("Baker, Lee                 F-00045  ************0004 09/24 ") +
                            legacy::padTo("Lee Baker", 30) + "    120.00");
    EXPECT_EQ(lines[1], QString("Smith, Jo                  S-00057  ************1111 08/24 ") +
                            legacy::padTo("Jo Smith", 30) + "     85.00");
    // With true as the last argument sixteen zeros stand in for the number, so not even Jo's last
    // four digits, 1111, may remain.
    const CardListing zeros = BuildCardListing(s.ctx, s.cards(), true);
    EXPECT_TRUE(zeros.lines.join('\n').contains(" 0000000000000000 "));
    EXPECT_FALSE(zeros.lines.join('\n').contains("1111"));
}

TEST(CardListTest, DamagedRecordsAreCountedAndTheRepairKeepsEveryReadableOne) {
    CardListSchool s;
    const QByteArray good = s.bytes(s.cards());
    s.env.school.appendRecords(s.cards(),
                               QList<CreditCardOnFile>{cardOnFile("S", 999, "4", "01/20", "x")});
    {
        DirectPostingWrites setUp;
        // Thirteen bytes cannot hold a card record, so this tail is the second damaged entry
        // beside the card of S 999. The callback still comes just once for the two.
        s.env.school.writeFile(s.cards(), s.bytes(s.cards()) + QByteArray("half a record"));
    }
    int told = 0;
    s.env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem");
    const CardListing listing = BuildCardListing(s.ctx, s.cards(), false, [&] { ++told; });
    EXPECT_EQ(told, 1);
    EXPECT_EQ(listing.damaged, 2);
    EXPECT_EQ(listing.lines.size(), 2);
    EXPECT_EQ(listing.readable, good) << "Ann's card is kept, off the list as she is";
    // The repaired file equals listing.readable byte for byte, so the listing must be built from
    // the same file first: a card missing from readable would be lost.
    ASSERT_TRUE(RepairCardFile(s.ctx, s.cards(), listing));
    EXPECT_EQ(s.bytes(s.cards()), good);
    // Qt gives each class of user its own hex digit, so 0x0077 covers the rights of group and
    // others. None may be left on a file of whole card numbers.
    EXPECT_EQ(QFileInfo(s.cards()).permissions() & 0x0077, QFileDevice::Permissions());
}

TEST(CardListTest, ThePrintedListInNameOrderWithItsTotals) {
    CardListSchool s;
    s.st.print.PrintFontName = "Courier New";
    s.st.print.PrintFontSize = 8;
    const CardListing listing = BuildCardListing(s.ctx, s.cards(), true);
    // Without a printer the job offers a file instead: Yes in the error box leads to the save
    // dialog, which here answers with the PDF path.
    s.env.fakes.printing.setHasPrinter(false);
    s.env.fakes.printing.setRealPdf(true);
    QTemporaryDir out;
    const QString pdf = out.filePath("list.pdf");
    s.env.fakes.dialogs.expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf);
    {
        // The block ends the life of PrintSupport before the PDF is read.
        PrintSupport print(s.ctx);
        ASSERT_TRUE(PrintCardList(s.ctx, print, listing));
    }
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Automatic Credit Card Payment List")) << text.toStdString();
    EXPECT_LT(text.indexOf("Baker, Lee"), text.indexOf("Smith, Jo"));
    // The pattern takes one or more blanks between the totals, since their number may differ in
    // text taken from a PDF.
    EXPECT_TRUE(text.contains(
        QRegularExpression("Total Accounts Printed = 2 +Total Tuition Amount = \\$205\\.00")))
        << text.toStdString();
    EXPECT_TRUE(text.contains("This document contains sensitive Credit Card data."));
    EXPECT_FALSE(text.contains("4111111111111111"));
    EXPECT_FALSE(text.contains("1111 "));
}

// The recorded printout: the totals line as written, the notice bold in its
// own font.
TEST(CardListTest, ThePrintedTotalsAndNotice) {
    CardListSchool s;
    s.st.print.PrintFontName = "Courier New";
    s.st.print.PrintFontSize = 8;
    const CardListing listing = BuildCardListing(s.ctx, s.cards(), false);
    {
        PrintSupport print(s.ctx);
        ASSERT_TRUE(PrintCardList(s.ctx, print, listing));
    }
    const RecordingCanvas& doc = s.env.fakes.printing.lastDocument();
    EXPECT_EQ(doc.texts().filter("Total Accounts").value(0),
              "Total Accounts Printed = 2     Total Tuition Amount = $205.00");
    const auto* notice = doc.findText("sensitive Credit Card data");
    // findText gives a null pointer when no text matches, so this has to stop the test before the
    // pointer is used.
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->bold);
    EXPECT_EQ(notice->fontName, "Ariel");
    const auto* smith = doc.findText("Smith, Jo");
    ASSERT_NE(smith, nullptr);
    EXPECT_TRUE(smith->text.contains("************1111 08/24")) << smith->text.toStdString();
    EXPECT_TRUE(doc.ended());
}

TEST(CardListTest, RemoveAllClearsEveryMarkAndKeepsTheCards) {
    CardListSchool s;
    const QByteArray cards = s.bytes(s.cards());
    const QByteArray students = s.bytes(s.students());
    int done = 0;
    // The callback gets a running count, and done keeps the last one: three students and one
    // family make 4.
    ASSERT_TRUE(RemoveAllFromCardList(s.ctx, [&](int n) { done = n; }));
    EXPECT_EQ(done, 4);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(s.flags(p).left(1), "0");
    EXPECT_EQ(s.env.school.readRecords<FamilyRecord>(s.families()).at(0).Flags, "0000000");
    EXPECT_EQ(s.bytes(s.cards()), cards);
    // Nothing but the mark changed.
    auto after = s.env.school.readRecords<StudentRecord>(s.students());
    // Jo's was the only student mark set, so putting it back must give the old file byte for byte.
    // A change to another field or record would show up here.
    after[1].Flags = "1000";
    QByteArray back;
    for (const auto& r : after)
        back += r.encode();
    EXPECT_EQ(back, students);
}

TEST(CardListTest, EveryCardClientOnTheClipboard) {
    CardListSchool s;
    const CardClients clients = ListCardClients(s.ctx, s.cards());
    ASSERT_TRUE(clients.ok);
    // The clients come in the order of the card file and include Ann, since the mark plays no
    // part. The account number has no leading zeros here, unlike S-00057 in the listing.
    EXPECT_EQ(clients.items, QStringList({legacy::padTo("Smith, Jo", 30) + "S-57",
                                          legacy::padTo("Baker, Lee", 30) + "F-45",
                                          legacy::padTo("Able, Ann", 30) + "S-58"}));
    QStringList sorted{"     List of Credit Card Clients", " "};
    sorted << clients.items;
    sorted.sort(); // the list box sorts the blank item above the title
    // The line break stands before each item, not after it, so the text starts with one and ends
    // without one.
    EXPECT_EQ(CardClientsClipboardText(sorted, "\r\n"),
              "\r\n \r\n     List of Credit Card Clients\r\n" + legacy::padTo("Able, Ann", 30) +
                  "S-58\r\n" + legacy::padTo("Baker, Lee", 30) + "F-45\r\n" +
                  legacy::padTo("Smith, Jo", 30) + "S-57");
    // An item is cut to 49 characters; the client lines, 34 long, stay whole.
    EXPECT_EQ(CardClientsClipboardText({QString(60, 'a')}, "\n"), "\n" + QString(49, 'a'));
}

} // namespace
} // namespace bv::test
