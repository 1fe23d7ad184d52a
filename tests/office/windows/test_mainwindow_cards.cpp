// The main window's automatic card payment list operations.

#include "core/appcontext.h"
#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/layouts/studentrecord.h"
#include "core/values/legacy.h"
#include "core/windows/navigator.h"
#include "income/cardbatch.h"
#include "income/moneyschool.h"
#include "office/windows/frmMainMenu.h"
#include "receivables/restorepoint.h"
#include "receivables/windows/frmGlobalCreditCards.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/folderbytes.h"
#include "support/pipeinplace.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace bv;
using bv::test::cardOnFile;
using bv::test::FakeServices;
using bv::test::SchoolFixture;
using platform::Answer;

namespace {

// The first of the four flag characters marks membership of the payment list: "1000" is on it,
// "0000" is off. The name is padded to the 30 characters the record layout holds, and tuition must
// be text that Currency::parse accepts, because its result is dereferenced without a check.
StudentRecord Student(int number, const char* name, const char* flags, const char* tuition) {
    StudentRecord r;
    r.Number = int16_t(number);
    r.Name = legacy::padTo(QString::fromLatin1(name), 30);
    r.Flags = QString::fromLatin1(flags);
    r.Tuition = *Currency::parse(QString::fromLatin1(tuition));
    return r;
}

// Jo (on the list, card expired 08/24, tuition 85) and Lee (on the list,
// 12/26, tuition 60); Ann's card is off the list.
struct CardMenus : ::testing::Test {
    // Members are built in this order and destroyed in reverse. nav needs state, and ctx needs
    // state, the fake services and nav, so the window, declared last, is gone before anything it
    // was given.
    SchoolFixture school{QStringLiteral("2024-25")};
    FakeServices fakes;
    ProgramState state;
    Navigator nav{state};
    AppContext ctx{state, fakes.services(), &nav};
    std::unique_ptr<frmMainMenu> main;

    CardMenus() {
        school.applyTo(state);
        // The first value is the access level and the second the right to card data. Tests that
        // want a refusal replace this pair.
        state.access = AccessState{2, true};
        // The order here fixes the positions that flags() takes: Jo is 1, Ann is 2 and Kim Lee is
        // 3.
        school.appendRecords<StudentRecord>(school.inYearStudio("STUDENTS.DAT"),
                                            {Student(57, "Smith, Jo", "1000", "85"),
                                             Student(58, "Able, Ann", "0000", "70"),
                                             Student(59, "Lee, Kim", "1000", "60")});
        // Each card is tied to its student by number. Ann's card, 01/23, is older than Jo's, but
        // she is off the list, so the expiration check must not count it.
        school.appendRecords<CreditCardOnFile>(
            cards(), {cardOnFile("S", 57, "4111111111111111", "08/24", "Card Holder"),
                      cardOnFile("S", 58, "5500000000000004", "01/23", "Card Holder"),
                      cardOnFile("S", 59, "6011000000000004", "12/26", "Card Holder")});
        // EXPECT is used because the ASSERT macros return from the function and cannot be used in
        // a constructor. The records have to be on disk before these opens.
        EXPECT_EQ(OpenStudentFile(ctx), Flow::Continue);
        EXPECT_EQ(OpenFamilyFile(ctx), Flow::Continue);
        main = std::make_unique<frmMainMenu>(ctx);
        main->registerWith(nav);
        // The posting window is registered under its name, which is how
        // nav.window("frmGlobalCreditCards") finds it later.
        frmGlobalCreditCards::registerWith(nav, ctx);
        main->updateMenuStates();
    }
    QString cards() const { return school.inYearStudio("2811.dat"); }
    // Reads the student file from disk on each call, so it shows what an operation has really
    // saved and not what is held in memory. Positions count from 1, so flags(3) reads element 2.
    QString flags(int position) const {
        return school.readRecords<StudentRecord>(school.inYearStudio("STUDENTS.DAT"))
            .at(position - 1)
            .Flags;
    }
    // Copies the row texts out, so they can still be compared after the list widget is cleared.
    QStringList items(QListWidget* list) const {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
};

} // namespace

// Runs the items first in the practice year and then without the card right. Each run must end in
// its one refusal box, except the posting, which shows its warning before the right is checked.
TEST_F(CardMenus, RefusedInThePracticeYearAndWithoutTheCardRight) {
    const char* items[] = {"mnuCheckExpirationDates", "mnuDisplayAutomaticCreditCardPaymentList",
                           "mnuPrintListOfCreditCards", "mnuListAllCCclients",
                           "mnuPostCreditCardPayments"};
    // Only the year changes here, while the card right is still granted, so the year alone causes
    // these refusals.
    state.folders.CurrentYear = "0000-00";
    for (const char* item : items) {
        SCOPED_TRACE(item);
        // The box and its answer are queued before the item runs, because the item blocks on the
        // box as soon as it opens.
        fakes.dialogs.expectMessage("Practice Year Problem", Answer::OK,
                                    "The practice year does not have the Automatic Credit Card "
                                    "Payment operation.");
        main->runMenuItem(item);
        fakes.dialogs.verifyAllUsed();
    }
    state.folders.CurrentYear = "2024-25";
    // The level stays at 2 and only the card right is withdrawn, so a refusal below cannot come
    // from the level.
    state.access = AccessState{2, false};
    for (const char* item : {"mnuCheckExpirationDates", "mnuDisplayAutomaticCreditCardPaymentList",
                             "mnuPrintListOfCreditCards", "mnuListAllCCclients",
                             "mnuRemoveAllFromACCPL", "mnuMostRecentRestorePoint"}) {
        SCOPED_TRACE(item);
        fakes.dialogs.expectMessage("Credit Card / EFT Access");
        main->runMenuItem(item);
        fakes.dialogs.verifyAllUsed();
    }
    // The posting warns first, then checks the right.
    fakes.dialogs.expectMessage("IMPORTANT WARNING!", Answer::OK)
        .expectMessage("Credit Card / EFT Access");
    main->runMenuItem("mnuPostCreditCardPayments");
    fakes.dialogs.verifyAllUsed();
    // Jo is still on the list, so the refused mnuRemoveAllFromACCPL stopped before it changed a
    // record.
    EXPECT_EQ(flags(1), "1000");
}

// The check clears the list flag of a student whose card has expired and reports how many it
// cleared. The count is 1, for Jo's 08/24 card; Ann's expired card is off the list and Kim Lee's
// 12/26 is still good.
TEST_F(CardMenus, ExpiredCardsLeaveTheListAndAreNamed) {
    fakes.dialogs.expectMessage("Check Expiration Dates", Answer::Yes)
        .expectMessage("Expired Cards - Report", Answer::No,
                       "Number of expired credit cards found\r\nand deleted from your ACCPL =  1");
    main->runMenuItem("mnuCheckExpirationDates");
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(flags(1), "0000");
    EXPECT_EQ(flags(3), "1000");
    // The report was answered with No, so the names are not put on screen.
    EXPECT_TRUE(main->lstBadCards->isHidden());
    // Nothing expired now.
    fakes.dialogs.expectMessage("Check Expiration Dates", Answer::Yes)
        .expectMessage("Expired Cards - Report", Answer::OK,
                       "Brelvano found no expired credit cards.");
    // The first run took Jo off the list, so a second run over the same files has nothing to find
    // and its report only needs an OK.
    main->runMenuItem("mnuCheckExpirationDates");
    fakes.dialogs.verifyAllUsed();
}

// The total adds the tuition of the students on the list: 85 + 60 = 145.00. Ann's 70 stays out,
// while Jo counts although her card has expired, because showing the list does not check dates.
TEST_F(CardMenus, TheListOnScreenWithItsTuitionPotential) {
    fakes.dialogs.expectMessage("Credit Card Tuition Potential", Answer::OK,
                                "The Total Credit Card Tuition Payment Potential\r\nfor these 2 "
                                "accounts is $145.00.");
    main->runMenuItem("mnuDisplayAutomaticCreditCardPaymentList");
    fakes.dialogs.verifyAllUsed();
    ASSERT_FALSE(main->lstBadCards->isHidden());
    const QStringList shown = items(main->lstBadCards);
    // One heading row and two accounts. The size is asserted because the rows are indexed next.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], "                 ACCPL (Automatic Credit Card Payment List)");
    // Rows are sorted by name, not by file position, so Lee (59) comes before Smith (57). The
    // number is filled to five digits and the card shows only its last four, behind twelve
    // asterisks.
    EXPECT_TRUE(shown[1].startsWith("Lee, Kim                   S-00059  ************0004 12/26"));
    EXPECT_TRUE(shown[2].startsWith("Smith, Jo                  S-00057  ************1111 08/24"));
    EXPECT_EQ(main->lstBadCards->toolTip(), " Double-click To Close ");
    // The click goes to the viewport because Qt item views receive their mouse events there and
    // not on the outer widget.
    QTest::mouseDClick(main->lstBadCards->viewport(), Qt::LeftButton);
    EXPECT_TRUE(main->lstBadCards->isHidden());
    // Closing must empty the list as well as hide it, so no card rows stay behind in a hidden
    // widget.
    EXPECT_EQ(main->lstBadCards->count(), 0);
}

// A card file that is no plain file (a named pipe): the list returns at
// once and empty, one box names the file, nothing is offered to be repaired
// and every file stays as it was.
TEST_F(CardMenus, TheListOverACardFileThatIsNoPlainFileSaysSoOnce) {
    // The swap comes after the fixture has written its files and opened the student and family
    // files, so the card file is the one file that cannot be read normally.
    bv::test::PutPipeInPlaceOf(cards());
    // The snapshot is taken with the pipe already in place, otherwise the swap itself would count
    // as a change.
    const auto before = bv::test::BytesUnder(school.dataRoot());
    // Opening a pipe can block until its other end is opened, so the watch has to be running
    // before the list is asked for.
    bv::test::PipeWatch watch(cards());
    fakes.dialogs.expectMessage("Data File Problem", Answer::OK, QDir::toNativeSeparators(cards()))
        .expectMessage("Credit Card Tuition Potential", Answer::OK, "for these 0 accounts");
    main->runMenuItem("mnuDisplayAutomaticCreditCardPaymentList");
    fakes.dialogs.verifyAllUsed();
    // The exact count catches a third box, such as an offer to repair the file.
    EXPECT_EQ(fakes.dialogs.shown().size(), 2u) << fakes.dialogs.shownTitles().join(", ").toStdString();
    EXPECT_FALSE(watch.stop()) << "an open waited on the pipe";
    EXPECT_EQ(bv::test::BytesUnder(school.dataRoot()), before);
    // Only the heading row is left.
    EXPECT_EQ(items(main->lstBadCards).size(), 1);
}

// Unlike the payment list, this one takes in every client with a card on file, so Ann appears
// although her flag is "0000".
TEST_F(CardMenus, EveryCardClientGoesToTheClipboard) {
    fakes.dialogs.expectMessage("List of Credit Card Accounts", Answer::Yes);
    main->runMenuItem("mnuListAllCCclients");
    fakes.dialogs.verifyAllUsed();
    // Clients are sorted by name and numbered without leading zeros, S-58 where the payment list
    // would show S-00058. Line breaks stand between clients, and none follows the last one.
    EXPECT_EQ(fakes.clipboard.text(), "\r\n \r\n     List of Credit Card Clients\r\n" +
                                          legacy::padTo("Able, Ann", 30) + "S-58\r\n" +
                                          legacy::padTo("Lee, Kim", 30) + "S-59\r\n" +
                                          legacy::padTo("Smith, Jo", 30) + "S-57");
    EXPECT_FALSE(main->lst1->isHidden());
}

// Emptying the list changes the flags in the student file and nothing in the card file. It is
// tried with No first, which must leave Jo flagged, and then with Yes.
TEST_F(CardMenus, RemoveAllEmptiesTheListAndKeepsTheCardFile) {
    const QByteArray before = school.readFile(cards());
    fakes.dialogs.expectMessage("Empty Automatic Credit Card Payment List", Answer::No);
    main->runMenuItem("mnuRemoveAllFromACCPL");
    EXPECT_EQ(flags(1), "1000");
    fakes.dialogs
        .expectMessage("Empty Automatic Credit Card Payment List", Answer::Yes,
                       "the ACCPL will be empty for 2024-25, Studio (Location) 1.")
        .expectMessage("Brelvano Ok . . .");
    main->runMenuItem("mnuRemoveAllFromACCPL");
    fakes.dialogs.verifyAllUsed();
    // Ann, position 2, was never on the list and must still read "0000".
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(flags(p), "0000");
    EXPECT_EQ(school.readFile(cards()), before);
}

// Going back to the restore point deletes the day's card file, and leaving
// the program no longer speaks of it; an upload file of the day still there
// (another location's EFT file) keeps the reminder.
TEST_F(CardMenus, TheExitReminderSpeaksOnlyOfUploadFilesThatExist) {
    const QDate day(2024, 9, 3);
    // Both the clock and the restore point fall on the same day as the upload files, which carry
    // that day in their names.
    fakes.clock.setNow(QDateTime(day, QTime(9, 0)));
    // The restore point is made before the upload file exists, so going back to it later has a
    // file to remove.
    ASSERT_TRUE(MakeRestorePoint(ctx, RestoreKind::Card, QDateTime(day, QTime(9, 5))));
    // The run's upload file and the reminder, as the card posting leaves them.
    const QString batch = CardBatchFilesOfDay(state, day).batch;
    // The parent folder is made first because the batch path may lie in a folder the fixture has
    // not created.
    QDir().mkpath(QFileInfo(batch).path());
    school.writeFile(batch, "!BATCH\r\n");
    // The reminder is kept in two places, the configuration in memory and ToUpload.txt on disk,
    // and both name the same day.
    state.config.UploadDate = "09-03-2024";
    school.writeFile(school.inData("ToUpload.txt"), "\"09-03-2024\"\r\n");

    // Cancel keeps the program running, so the same window can be asked to exit again further
    // down.
    fakes.dialogs.expectMessage("Security Reminder", Answer::Yes, "Don't forget to upload it.")
        .expectMessage("Exit Brelvano Student Operations", Answer::Cancel);
    main->runMenuItem("mnuExit2");
    fakes.dialogs.verifyAllUsed();

    fakes.dialogs.expectMessage("Return to A Restore Point", Answer::Yes)
        .expectMessage("CC Restore Point Found", Answer::Yes)
        .expectMessage("CC Restore Point", Answer::OK)
        .expectMessage("Credit Card Restore Point DONE", Answer::OK, QFileInfo(batch).fileName());
    main->runMenuItem("mnuMostRecentRestorePoint");
    fakes.dialogs.verifyAllUsed();
    // The rest of the test only means something once the file is gone, hence the assert.
    ASSERT_FALSE(QFile::exists(batch));

    // No security reminder is queued this time, so a reminder that still appeared would have no
    // answer waiting for it.
    fakes.dialogs.expectMessage("Exit Brelvano Student Operations", Answer::Cancel);
    main->runMenuItem("mnuExit2");
    fakes.dialogs.verifyAllUsed();

    // This file belongs to location 2, while the window works in location 1. It has the same day
    // in its name, written 09-03-24, which is enough to bring the reminder back.
    const QString eft = school.dataRoot() + "/2024-25/STUDIO2/EFT Transactions/PdSPSEFT09-03-24St2.txt";
    QDir().mkpath(QFileInfo(eft).path());
    school.writeFile(eft, "\"line\"\r\n");
    fakes.dialogs.expectMessage("Security Reminder", Answer::Yes)
        .expectMessage("Exit Brelvano Student Operations", Answer::Cancel);
    main->runMenuItem("mnuExit2");
    fakes.dialogs.verifyAllUsed();
}

// The fixture makes no restore point, so saying Yes to the first question leads straight to the
// problem box, which names the year and the location that were searched.
TEST_F(CardMenus, NoRestorePointToGoBackTo) {
    fakes.dialogs.expectMessage("Return to A Restore Point", Answer::Yes)
        .expectMessage("Restore Point Problem", Answer::OK,
                       "Sorry, Brelvano can find no Restore Point for 2024-25, Location 1.");
    main->runMenuItem("mnuMostRecentRestorePoint");
    fakes.dialogs.verifyAllUsed();
}

// The warning, the right and the category question come first; OK opens the
// posting window over a disabled main window, and leaving it comes back.
TEST_F(CardMenus, PostingOpensThePostingWindowAfterItsQuestions) {
    // Cancel at the warning ends the operation before any question follows, and the main window
    // stays enabled.
    fakes.dialogs.expectMessage("IMPORTANT WARNING!", Answer::Cancel);
    main->runMenuItem("mnuPostCreditCardPayments");
    fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(main->isEnabled());
    fakes.dialogs.expectMessage("IMPORTANT WARNING!", Answer::OK)
        .expectMessage("Post Payment to ACCPL Accounts", Answer::OK,
                       "you will need to select an Income Category.");
    main->runMenuItem("mnuPostCreditCardPayments");
    fakes.dialogs.verifyAllUsed();
    QWidget* w = nav.window("frmGlobalCreditCards");
    // Asserted because the pointer is used on the next lines.
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // The disabled main window keeps a second operation from starting while the posting is open;
    // closing the posting window must enable it again.
    EXPECT_FALSE(main->isEnabled());
    w->close();
    EXPECT_TRUE(main->isEnabled());
}
