// The bulk card posting window: its questions, the day's files and the run.

#include "core/files/layouts/printfontrecord.h"
#include "core/files/paths.h"
#include "core/windows/navigator.h"
#include "income/moneyschool.h"
#include "platform/titlewidth.h"
#include "receivables/restorepoint.h"
#include "receivables/rundates.h"
#include "receivables/windows/frmGlobalCreditCards.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QListWidget>
#include <gtest/gtest.h>

namespace bv::test {
namespace {

using platform::Answer;

// Jo is on the list with his card and owes SHOP (5).
struct CardsWindow : MoneySchool {
    // Declared before nav so that it is destroyed after it: nav holds a factory that hands out
    // this widget's address.
    QWidget opener;
    Navigator nav{st};
    CardsWindow() {
        ctx.navigator = &nav;
        nav.registerWindow("frmMainMenu", [this] { return &opener; });
        // The caller code "M" is the one open() passes, so both must change together for the
        // window to come back to opener.
        nav.setCallerWindow("M", "frmMainMenu");
        frmGlobalCreditCards::registerWith(nav, ctx);
        st.folders.CurrentYear = "2024-25";
        st.config.ConfigOptions[16] = "1";
        st.print.PrinterFonts = env.fakes.printing.fontNames();
        st.print.DefaultFontName = "Courier New";
        st.print.DefaultFontSize = 10;
        PrintFontRecord f;
        f.PrintJobId = -67;
        f.FontName = "Courier New";
        f.FontSize = 8;
        env.school.appendRecords(env.school.inData("LastFont.Dat"), QList<PrintFontRecord>{f});
        {
            // The guard covers only this block. It is gone before a test posts, so the runs under
            // test work without it.
            DirectPostingWrites setUp;
            // writeFile takes the bytes of the whole file, so all records are read, the second is
            // changed, and all are encoded again in their old order. Record positions therefore
            // stay as they were.
            auto all = env.school.readRecords<StudentRecord>(students());
            all[1].Flags = "1000";
            QByteArray b;
            for (const auto& r : all)
                b += r.encode();
            env.school.writeFile(students(), b);
        }
        // The number, expiry and name here come back in the batch file, so line() repeats them and
        // must change with them.
        env.school.appendRecords(
            env.school.inYearStudio("2811.dat"),
            QList<CreditCardOnFile>{cardOnFile("S", 57, "4111111111111111", "12/26", "Jo Smith")});
        owe("50");
    }
    // Deletions put off with deleteLater wait for an event loop, and none runs here. Sending those
    // events by hand lets the window go while nav, opener and the school still exist.
    ~CardsWindow() {
        nav.unload("frmGlobalCreditCards");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Puts an open "+" balance into category 5. A posted run leaves that balance at zero with "Z",
    // so a test that wants another posting on the same school must call this again first.
    void owe(const char* amount) { setStored(MoneySchool::Jo, 5, amount, "+"); }
    // The result is null when the navigator gives no window or one of another type, which run()
    // checks before using it.
    frmGlobalCreditCards* open() {
        return qobject_cast<frmGlobalCreditCards*>(nav.open(&opener, "frmGlobalCreditCards", "M"));
    }
    FakeDialogs& boxes() { return env.fakes.dialogs; }
    // The name is fixed to 090324, month, day and two-digit year of 3 September 2024, the school's
    // today. Tests take an empty result to mean that no batch file was written.
    QByteArray batch() const {
        return bytes(QDir(st.folders.CardTransactionsFolder).filePath("PdSPScc090324.txt"));
    }
    // The amount must be given as the file prints it: owe("50") is matched by line("50.00").
    // Fields are split by tabs and the line ends with CR LF.
    QByteArray line(const char* amount) const {
        return QByteArray("auth\tauthpostauth\t") + amount +
               "\tJo Smith\t12 Oak St\tSpringfield\tIL\t62701\t4111111111111111\t12/26\r\n";
    }
    // The confirmation, holding confirmText, answered Yes; then dayFileAnswers.
    void run(const std::function<void()>& dayFileAnswers,
             const QString& confirmText = "in the SHOP Category who are active in Studio 1 of "
                                          "2024-25.") {
        // Boxes are answered while the posting call is still running, so every answer must be
        // queued before it. dayFileAnswers is called after the confirmation is queued because its
        // boxes come later. The function returns void, as the ASSERT macros require.
        frmGlobalCreditCards* w = open();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->lstBalWindow->count(), 20);
        // Rows count from 0 and categories from 1, so row 4 is category 5, the one owe() fills.
        // The same 4 goes to PostGlobalCardPayments below.
        EXPECT_EQ(w->lstBalWindow->item(4)->text(), " 5 SHOP     ");
        boxes().expectMessage("Important - Brelvano Is Ready To Post - Please Read and Confirm!",
                              Answer::Yes, confirmText);
        dayFileAnswers();
        w->PostGlobalCardPayments(4);
        // Catches a box that was expected and never came, such as a missing "Done". The window
        // must also have closed itself, whether the run posted, was cancelled or failed.
        boxes().verifyAllUsed();
        EXPECT_FALSE(w->isVisible());
    }
};

// Four runs share one school and one day, each starting from the files the last one left. The
// first finds no file for the day, so it goes from the confirmation to the restore point without
// the serious warning.
TEST(CardsWindowTest, RunsOfADayAddToTheFileOrReplaceIt) {
    CardsWindow e;
    e.run([&] {
        e.boxes()
            .expectMessage("Restore Point", Answer::OK, "See Appendix N.")
            .expectMessage("Done", Answer::OK, "Brelvano has just posted 1 Credit Card Payemnts.")
            .expectMessage("Brelvano Ok . . .");
    });
    EXPECT_EQ(e.batch(), CardBatchHeadingBytes + e.line("50.00"));
    EXPECT_EQ(ReadRestorePoint(e.st, RestoreKind::Card)->date, "090324");
    // Posting paid the whole 50.00: the balance is zero and its status went from "+" to "Z".
    EXPECT_EQ(e.stored(MoneySchool::Jo, 5), std::make_pair(Currency(), QString("Z")));

    // No: the second run adds its heading and lines.
    e.owe("20");
    // The warning about the day's file comes before the restore point, so the user can still back
    // out before anything is saved or posted.
    e.run([&] {
        e.boxes()
            .expectMessage(
                "Credit Card Serious Warning", Answer::No,
                "There is already a file containing CC Transactions for today, 09-03-24.")
            .expectMessage("Credit Card Operation", Answer::OK,
                           "Brelvano will add the new CC Transactions to the ones already in the")
            .expectMessage("Restore Point")
            .expectMessage("Done", Answer::OK, "posted 1 Credit Card")
            .expectMessage("Brelvano Ok . . .");
    });
    EXPECT_EQ(e.batch(),
              CardBatchHeadingBytes + e.line("50.00") + CardBatchHeadingBytes + e.line("20.00"));

    // Cancel: nothing changes.
    e.owe("30");
    // Taken after owe("30"), so it holds Jo with 30.00 open. It serves twice: to show that Cancel
    // changed nothing, and later that going back undid the last run.
    const QByteArray students = e.bytes(e.students());
    e.run([&] {
        e.boxes()
            .expectMessage("Credit Card Serious Warning", Answer::Cancel)
            .expectMessage("CC Operation Aborted", Answer::OK,
                           "You have just aborted this CC Global Payment process.");
    });
    EXPECT_EQ(e.bytes(e.students()), students);
    // The two transactions are those of the 50.00 and 20.00 runs; the cancelled run added none.
    EXPECT_EQ(e.env.school.readRecords<TransactionRecord>(e.trans()).size(), 2);

    // Yes: the day's files go (the restore point holds them), the run starts a new one.
    e.run([&] {
        // No owe() is needed first, since the cancelled run left the 30.00 open. The restore point
        // comes before the box that reports the deletion. "Done!" belongs to the deletion and
        // "Done" to the posting, so the two titles are not interchangeable.
        e.boxes()
            .expectMessage("Credit Card Serious Warning", Answer::Yes)
            .expectMessage("Credit Card Operation", Answer::OK,
                           "Brelvano is about to delete a CC File containing CC Transactions")
            .expectMessage("Restore Point")
            .expectMessage("Done!", Answer::OK,
                           "CC Transaction Files dated 09-03-24 have been deleted.")
            .expectMessage("Done")
            .expectMessage("Brelvano Ok . . .");
    });
    EXPECT_EQ(e.batch(), CardBatchHeadingBytes + e.line("30.00"));
    // Going back puts the files as they were before this last run.
    QStringList removed;
    // Going back must undo both halves of the run: Jo owes 30.00 again, and the deleted batch file
    // returns with its two headings and two lines.
    ASSERT_TRUE(GoBackToRestorePoint(e.ctx, RestoreKind::Card, &removed));
    EXPECT_EQ(e.bytes(e.students()), students);
    EXPECT_EQ(e.batch(),
              CardBatchHeadingBytes + e.line("50.00") + CardBatchHeadingBytes + e.line("20.00"));
}

// The confirmation names the date the transactions carry, the income date:
// as ever when it is today, and as not today when an earlier day was chosen.
// TRANS.DAT holds that day; the batch file is the one named by today.
TEST(CardsWindowTest, TheConfirmationNamesTheDateTheTransactionsCarry) {
    // Each case gets a school of its own, because a posted run leaves Jo with nothing to pay and a
    // batch file that would bring up the warning.
    for (const RunDateCase& c :
         RunDateCases("CC", "CC Transaction File",
                      "\r\n\r\n\r\nDO YOU WANT TO POST THE Credit Card PAYMENTS NOW?")) {
        SCOPED_TRACE(c.incomeDate.toString(Qt::ISODate).toStdString());
        CardsWindow e;
        // Must be set before the run, which words the confirmation and dates the transaction from
        // it. c.dateLines takes the place of run()'s default confirmation text.
        e.st.setIncomeDate(c.incomeDate);
        e.run(
            [&] {
                e.boxes()
                    .expectMessage("Restore Point", Answer::OK)
                    .expectMessage("Done", Answer::OK, "posted 1 Credit Card")
                    .expectMessage("Brelvano Ok . . .");
            },
            c.dateLines);
        const auto stored = e.env.school.readRecords<TransactionRecord>(e.trans());
        // Fatal on purpose: the next line indexes the first record.
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0].TransDate, c.stored);
        EXPECT_EQ(e.batch(), CardBatchHeadingBytes + e.line("50.00"));
    }
}

// A disk full at the restore point stops the card run before its first
// account, and its box says so: nothing posted, no batch file, no file changed.
TEST(CardsWindowTest, AFullDiskAtTheRestorePointPostsNothingAndSaysSo) {
    CardsWindow e;
    const QByteArray students = e.bytes(e.students());
    const QByteArray trans = e.bytes(e.trans());
    {
        // The inner scope ends the full disk as soon as the run is over, so the checks below read
        // files under normal conditions.
        DiskFullAfter full(0);
        e.run([&] {
            e.boxes()
                .expectMessage("Restore Point", Answer::OK)
                .expectMessage("Data File Problem", Answer::OK,
                               "Students.dat\r\n\r\n(");
        });
    }
    // The box is checked in two parts. The expectation above covers the file name up to the
    // opening bracket, and this covers everything from the closing bracket on, which leaves the
    // bracketed text between them unchecked.
    EXPECT_TRUE(e.boxes().shown().back().text.endsWith(
        ")\r\n\r\nNo restore point was made, and nothing was posted: the card posting did not "
        "start."));
    EXPECT_EQ(e.bytes(e.students()), students);
    EXPECT_EQ(e.bytes(e.trans()), trans);
    EXPECT_TRUE(e.batch().isEmpty());
    EXPECT_FALSE(ReadRestorePoint(e.st, RestoreKind::Card));
    // The two reports belong to a run that posted, so none may be printed here.
    EXPECT_EQ(e.env.fakes.printing.documents().size(), 0u);
}

// Without a printer the run's two reports go to PDF files: each is offered a
// name of its own, so the second never offers to replace the first, and both
// are written.
TEST(CardsWindowTest, TheTwoReportsSavedAsPdfGetNamesOfTheirOwn) {
    CardsWindow e;
    // With no printer, each report brings its own "Printer Error"; Yes leads to a save prompt. Two
    // reports therefore need two pairs of answers, by card number first and by name second.
    e.env.fakes.printing.setHasPrinter(false);
    QTemporaryDir out;
    const QString byCard = out.filePath("by card.pdf");
    const QString byName = out.filePath("by name.pdf");
    e.run([&] {
        e.boxes()
            .expectMessage("Restore Point", Answer::OK)
            .expectMessage("Printer Error", Answer::Yes)
            .expectSaveFile("Save Printout As", byCard)
            .expectMessage("Printer Error", Answer::Yes)
            .expectSaveFile("Save Printout As", byName)
            .expectMessage("Done", Answer::OK, "posted 1 Credit Card")
            .expectMessage("Brelvano Ok . . .");
    });
    // For a save box the recorded text is the path the program offered, not the one the test
    // chose. Only the file name is compared, so the folder does not matter.
    QStringList offered;
    for (const auto& box : e.boxes().shown())
        if (box.kind == FakeDialogs::Kind::SaveFile)
            offered << QFileInfo(box.text).fileName();
    EXPECT_EQ(offered, (QStringList{"Automatic Credit Card Payments Posted 03-Sep-2024 by Card "
                                    "Number.pdf",
                                    "Automatic Credit Card Payments Posted 03-Sep-2024 by "
                                    "Name.pdf"}));
    // The files go where the user chose, in the order the reports were printed, whatever names
    // were offered.
    EXPECT_EQ(e.env.fakes.printing.pdfPaths(), (QStringList{byCard, byName}));
    ASSERT_EQ(e.env.fakes.printing.documents().size(), 2u);
    EXPECT_TRUE(e.env.fakes.printing.document(0).findText("Credit Card Num   Exp"));
    EXPECT_TRUE(e.env.fakes.printing.document(1).findText("Student/Family Name"));
}

// Two ways of not posting on one school: No closes the window with the files untouched, and in the
// practice year a notice comes up in place of the confirmation.
TEST(CardsWindowTest, NoAtTheConfirmationAndThePracticeYear) {
    CardsWindow f;
    const QByteArray students = f.bytes(f.students());
    frmGlobalCreditCards* w = f.open();
    f.boxes().expectMessage("Important - Brelvano Is Ready To Post - Please Read and Confirm!",
                            Answer::No);
    w->PostGlobalCardPayments(4);
    f.boxes().verifyAllUsed();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(f.batch().isEmpty());
    EXPECT_EQ(f.bytes(f.students()), students);
    f.st.folders.CurrentYear = "0000-00";
    // The window closed after No, so it is opened again through the navigator and the newly
    // returned pointer is used.
    frmGlobalCreditCards* again = f.open();
    f.boxes().expectMessage("Practice Year Problem", Answer::OK,
                            "The practice year does not have the Automatic Credit Card Payment "
                            "operation.");
    again->PostGlobalCardPayments(4);
    f.boxes().verifyAllUsed();
}

// The caption shows whole in the title bar and the twenty categories without
// scrolling, on the screen; Esc leaves the window, as its close box does, with
// nothing posted.
TEST(CardsWindowTest, ShowsItsCaptionWholeAndEscLeavesIt) {
    CardsWindow f;
    const QByteArray students = f.bytes(f.students());
    frmGlobalCreditCards* w = f.open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Global Posting Credit Card Payments");
    EXPECT_GE(w->width(), platform::TitleWidth(*w, w->windowTitle()));
    EXPECT_TRUE(w->screen()->availableGeometry().contains(w->frameGeometry()));
    // Lets pending layout work finish, so that the scroll bar's range is the final one. A maximum
    // of 0 means there is nothing to scroll to.
    QApplication::processEvents();
    EXPECT_EQ(w->lstBalWindow->verticalScrollBar()->maximum(), 0); // all twenty categories
    // The opener is disabled while this window is up and must be enabled again on leaving, or the
    // user would be left with a dead menu.
    EXPECT_FALSE(f.opener.isEnabled());
    QApplication::setActiveWindow(w);
    // The key goes to the list and not to the window, so this also shows that the list does not
    // keep Esc to itself.
    QTest::keyClick(w->lstBalWindow, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(f.opener.isEnabled());
    EXPECT_TRUE(f.boxes().shown().empty());
    EXPECT_EQ(f.bytes(f.students()), students);
}

} // namespace
} // namespace bv::test
