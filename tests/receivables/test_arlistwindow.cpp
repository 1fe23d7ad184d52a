/*
 * Drives the receivables window through its class lists and credit balance reports, on screen, on
 * paper, in PDF and in text files, and compares rows, totals and file bytes with fixed figures.
 * The fixture opens the main menu on a test school and reaches the window by its shortcut; a test
 * then triggers a menu entry, picks classes or categories and goes on with Ok or Enter. Boxes come
 * up during those calls, so the expected ones and their answers have to be queued beforehand.
 * Access level, printer setting and recorded documents live in the shared school object and carry
 * over between the steps of a test.
 */
#include "core/files/paths.h"
#include "core/windows/navigator.h"
#include "office/windows/frmMainMenu.h"
#include "officewindows.h"
#include "receivables/listschool.h"
#include "receivables/windows/frmAR.h"
#include "records/windows/frmSRD.h"
#include "support/pdftext.h"
#include "support/textorder.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Heads the printed report and the clipboard copy. The label on the window stops at "Credit
// Balance", so the two titles have to be compared separately.
const QString AllCreditsTitle = "Accounts with A Credit Balance - All Categories";

// The office program on the list school with the receivables window open.
struct ARListWindowTest : ::testing::Test {
    // With families the school also has accounts F-00201 to F-00221, which together owe $210.00.
    // They raise class 5 from $162.50 to $372.50, so expected totals depend on this flag.
    explicit ARListWindowTest(bool withFamilies = true) : s(withFamilies) {}
    // The order of the members matters: nav is built on s.state, and main on s.ctx. Destruction
    // runs the other way, so the main window goes first and the school last.
    ListSchool s;
    Navigator nav{s.state};
    std::unique_ptr<frmMainMenu> main;
    // Points at the window the navigator holds; the fixture does not delete it but unloads it by
    // name in TearDown.
    frmAR* w = nullptr;

    // The navigator goes into the context before the main menu is built from it, and the office
    // windows are registered before Ctrl+A asks for one. If frmAR does not open, the fatal
    // assertion ends SetUp and the test body is skipped, so the tests use w without a null check.
    void SetUp() override {
        s.ctx.navigator = &nav;
        s.state.config.LocationNames = QStringList{"Main Studio"};
        s.state.print.HorizontalAdjust = 0;
        s.rememberFont(7, 10);
        s.rememberFont(8, 10);
        main = std::make_unique<frmMainMenu>(s.ctx);
        RegisterOfficeWindows(s.ctx, *main, {});
        main->updateMenuStates();
        main->show();
        QTest::keyClick(main.get(), Qt::Key_A, Qt::ControlModifier);
        w = qobject_cast<frmAR*>(nav.window("frmAR"));
        ASSERT_NE(w, nullptr);
    }
    // Unloads both windows a test may have opened, then carries out any pending deleteLater while
    // main, nav and the school still exist. Left to a later event loop, such a deletion could run
    // after the objects the windows refer to are gone.
    void TearDown() override {
        nav.unload("frmAR");
        nav.unload("frmSRD");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QStringList listLines() const {
        QStringList out;
        for (int i = 0; i < w->lst1->count(); ++i)
            out << w->lst1->item(i)->text();
        return out;
    }
    // A class entry of the menu, the classes picked, HERE, categories 1 and 3.
    void pickClasses(const char* entry, std::initializer_list<int> classes) {
        // Rows are matched by the class number read from their text, and selecting adds to the
        // selection already there. The order of the numbers passed in therefore has no effect: {5,
        // 4} and {4, 5} select the same rows.
        w->mnuClassARList_Opening();
        w->action(entry)->trigger();
        for (int i = 0; i < w->lstClasses->count(); ++i)
            for (int n : classes)
                if (PickerClassNumber(w->lstClasses->item(i)->text()) == n)
                    w->lstClasses->item(i)->setSelected(true);
        // HERE closes the picking step, so the selection has to be complete before it and the
        // categories are set after it.
        w->lblClickHere_Click();
        // Sets all twenty boxes, not just the two wanted, so that nothing checked in an earlier
        // round stays on. The boxes are numbered from 1.
        for (std::size_t n = 1; n <= 20; ++n)
            w->chkCat[n]->setChecked(n == 1 || n == 3);
    }
};

// The school without the extra families, where the Quinns are the single accounts S-00081 and
// S-00082 instead of family F-00047.
struct ARClassWindowTest : ARListWindowTest {
    ARClassWindowTest() : ARListWindowTest(false) {}
};

} // namespace

// The display takes the first selected class alone; the "Done" box at every level.
TEST_F(ARClassWindowTest, DisplayOfTheFirstSelectedClass) {
    for (int level : {2, 1}) {
        SCOPED_TRACE(level);
        s.state.access.AccessLevel = level;
        // Passed as 5, 4 on purpose: class 4 stands higher in the list and is the one displayed,
        // whatever the order of picking.
        pickClasses("mnuClassDisplay", {5, 4});
        EXPECT_EQ(w->ARModeCode(), "DC");
        // The Data Entry Problem box is queued in this file's runs that go on to list class 4, and
        // not in those for classes 1, 3 or 5. The total nets the credit in category 3: 120.00 -
        // 10.00 + 70.00 + 5.00 = 185.00.
        s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem")
            .expectMessage("Done", Answer::OK, "3 Accounts in Class 4 Owe a Total of $185.00");
        w->cmdOk->click();
        EXPECT_EQ(listLines(), (QStringList{"Adams, Nora          S-00080  1   120.00; 3   -10.00; ",
                                            "Quinn, Amy           S-00081  1    70.00; ",
                                            "Quinn, Bea           S-00082  1     5.00; "}));
        EXPECT_EQ(w->lblARTitle->text(),
                  "Accounts Receivable - Class 4 Wed  6:00P- 7:00  Jazz 3");
        EXPECT_TRUE(w->lst1->isVisibleTo(w));
        EXPECT_FALSE(w->lblTotal->isVisibleTo(w));
        EXPECT_EQ(w->SelectedClassNumber(), 4);
        s.fakes.dialogs.verifyAllUsed();
        // Leaves the shown list, so that the round at the other level starts again from the menu.
        w->cmdEsc->click();
    }
    // Nobody in the class owes anything in the checked categories.
    pickClasses("mnuClassDisplay", {3});
    // Replaces the categories 1 and 3 that pickClasses has just set. With no balance in category 5
    // the completion box still comes, with a count of 0 and $0.00, and the list stays empty.
    for (std::size_t n = 1; n <= 20; ++n)
        w->chkCat[n]->setChecked(n == 5);
    s.fakes.dialogs.expectMessage("Done", Answer::OK, "0 Accounts in Class 3 Owe a Total of $0.00");
    w->cmdOk->click();
    EXPECT_EQ(w->lst1->count(), 0);
}

// Printed classes to PDF, one document each; the blank-line answers.
TEST_F(ARListWindowTest, PrintedClassesReadBackFromPdf) {
    QTemporaryDir out;
    const QString pdf = out.filePath("classes.pdf");
    s.fakes.printing.setHasPrinter(false);
    s.fakes.printing.setRealPdf(true);
    // The blank-line question comes first, then the box for class 4, then the offer of a PDF. Two
    // documents are printed, but the offer and the file name are asked for once.
    pickClasses("mnuClassPrint", {4, 5});
    s.fakes.dialogs.expectMessage("Print Class AR List", Answer::No)
        .expectMessage("Brelvano Data Entry Problem")
        .expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf)
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->cmdOk->click();
    s.fakes.dialogs.verifyAllUsed();
    const QString four = PdfText(pdf);
    // Checks the order of text pieces rather than whole lines. Adams has two balances and so a
    // total of her own, 120.00 - 10.00 = 110.00; the Quinns have one balance each and get no such
    // line, though both stand under family 47.
    EXPECT_TRUE(ContainsInOrder(
        four, {"AR List - Class", "4 Wed", "6:00P- 7:00", "Jazz 3", "Miss Lee",
               "S-00080 Adams, Nora", "AB", "555-0101", "TUITION", "$120.00", "COSTUMES",
               "-$10.00", "Total", "$110.00", "F-00047 Quinn, Amy", "TUITION", "$70.00",
               "F-00047 Quinn, Bea", "TUITION", "$5.00",
               "Total Accounts Receivable for this printout for Class 4 is $185.00.",
               "Categories 1 3"}))
        << four.toStdString();
    EXPECT_EQ(four.count("Total"), 2) << four.toStdString(); // one account with two balances
    // The second class goes beside the chosen file under its own title.
    const QString second = out.filePath("AR List - Class  5 Mon  9_00A-10_00  Hip Hop        Miss Lee.pdf");
    // Only the first path was chosen in the dialog. The second is made in the same folder from the
    // document's title, with the colons of the class time turned into underscores: 9:00A-10:00
    // becomes 9_00A-10_00.
    EXPECT_EQ(s.fakes.printing.pdfPaths(), (QStringList{pdf, second}))
        << s.fakes.printing.pdfPaths().join("|").toStdString();
    const QString five = PdfText(second);
    // Class 5 adds up to 150.00 + 12.50 = 162.50 for family 45 and 210.00 for the twenty-one other
    // families, which makes 372.50.
    EXPECT_TRUE(ContainsInOrder(five, {"AR List - Class", "5 Mon", "9:00A-10:00", "Hip Hop",
                                       "F-00201 Ab, Kid 01", "F-00221 Ab, Kid 21",
                                       "F-00045 Baker-Smith, Jo", "TUITION", "$150.00",
                                       "COSTUMES", "$12.50", "Total", "$162.50",
                                       "Total Accounts Receivable for this printout for Class 5 "
                                       "is $372.50.",
                                       "Categories 1 3"}))
        << five.toStdString();
    EXPECT_EQ(five.count("Kid"), 21); // class 1 with the families' other members was not in this run

    // On the printer, each account after a line holding one blank when asked for.
    s.fakes.printing.setHasPrinter(true);
    // Back to a recorded printer: the rest of the test reads the texts from the canvases instead
    // of from a PDF.
    s.fakes.printing.setRealPdf(false);
    for (Answer blank : {Answer::Yes, Answer::No}) {
        pickClasses("mnuClassPrint", {1, 5});
        s.fakes.dialogs.expectMessage("Print Class AR List", blank)
            .expectMessage("Brelvano Ok . . .");
        w->cmdOk->click();
        const auto& docs = s.fakes.printing.documents();
        // The two documents of this round are the last two recorded, class 1 before class 5.
        // Without this check a short list would make the index below run out of range.
        ASSERT_GE(docs.size(), 2u);
        const RecordingCanvas& one = *docs[docs.size() - 2];
        EXPECT_EQ(one.texts().filter(QRegularExpression("^F-002\\d\\d ")).size(), 21);
        // Counts entries that are exactly one blank, not texts that contain one. Yes gives one for
        // each of the 21 accounts, No gives none.
        EXPECT_EQ(one.texts().count(" "), blank == Answer::Yes ? 21 : 0);
        EXPECT_EQ(one.texts().filter("Total Accounts Receivable").value(0),
                  "Total Accounts Receivable for this printout for Class 1 is $210.00.");
        // A family already listed for class 1 is not listed again for class 5 in the same run.
        // Picked together with class 4 above, class 5 showed all 21 of them.
        EXPECT_EQ(docs.back()->texts().filter("F-").size(), 1); // family 45 alone
        EXPECT_TRUE(docs.back()->ended());
    }

    // Cancel at the blank-line question prints nothing.
    const std::size_t printed = s.fakes.printing.documents().size();
    pickClasses("mnuClassPrint", {4});
    s.fakes.dialogs.expectMessage("Print Class AR List", Answer::Cancel);
    w->cmdOk->click();
    EXPECT_EQ(s.fakes.printing.documents().size(), printed);
}

// The class picker has the keys as it opens; HERE, reached by Tab, refuses with a
// box while no class is highlighted (nothing printed); Enter on a highlighted
// class goes on to the categories as HERE does, and the list prints.
TEST_F(ARListWindowTest, TheClassPickerGoesOnByTheKeysAndNeverForNoClass) {
    // The window must be shown and active before the focus checks, since
    // QApplication::focusWidget() returns null while no window of the program has the keyboard.
    w->show(); // as the main window opens it for a user at level 2
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->mnuClassARList_Opening();
    w->action("mnuClassPrint")->trigger();
    ASSERT_EQ(QApplication::focusWidget(), w->lstClasses);
    const std::size_t printed = s.fakes.printing.documents().size();

    KeyAsX(w->lstClasses, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->lblClickHere);
    // The refusal leaves the user where he was: the picker stays open, the category frame stays
    // disabled and the focus returns from HERE to the list, ready for the arrow keys.
    s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                  "You must select a class by scrolling");
    KeyAsX(w->lblClickHere, Qt::Key_Return);
    s.fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(w->lstClasses->isVisible());
    EXPECT_FALSE(w->Frame2->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->lstClasses);

    KeyAsX(w->lstClasses, Qt::Key_End);
    // Read from the bottom row after End, so the test holds whichever class the school lists last.
    const int last = PickerClassNumber(w->lstClasses->item(w->lstClasses->count() - 1)->text());
    KeyAsX(w->lstClasses, Qt::Key_Return);
    EXPECT_FALSE(w->lstClasses->isVisible());
    EXPECT_TRUE(w->Frame2->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->chkAllCat);
    EXPECT_EQ(w->SelectedClassNumber(), last);
    for (std::size_t n = 1; n <= 20; ++n)
        w->chkCat[n]->setChecked(n == 1 || n == 3);
    s.fakes.dialogs.expectMessage("Print Class AR List", Answer::No)
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->cmdOk->click();
    s.fakes.dialogs.verifyAllUsed();
    // Exactly one document more: the refused try above printed nothing, and one class was
    // highlighted for this run.
    ASSERT_EQ(s.fakes.printing.documents().size(), printed + 1);
    EXPECT_EQ(s.fakes.printing.lastDocument().texts().filter("Total Accounts Receivable").size(), 1);
    // The number is looked for between "Class " and " is", so that class 1 could not pass for
    // class 12.
    EXPECT_TRUE(s.fakes.printing.lastDocument()
                    .texts()
                    .filter("Total Accounts Receivable")
                    .value(0)
                    .contains(QStringLiteral("for Class %1 is").arg(last)));
}

// Each Class AR List item's prompt names Enter, and Enter on the class the
// arrows highlighted goes on to the categories as HERE does.
TEST_F(ARListWindowTest, TheClassARListPromptsNameEnterAndEnterGoesOn) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const struct {
        const char* item;
        const char* prompt;
    } items[] = {
        {"mnuClassDisplay", "Select the Class AR List to display,\nthen click HERE or press Enter."},
        {"mnuClassPrint",
         "Select the Class or Classes to Print AR List(s),\nthen click HERE or press Enter."},
        {"mnuClassFile",
         "Select the Class or Classes for AR File(s),\nthen click HERE or press Enter."},
    };
    for (const auto& c : items) {
        SCOPED_TRACE(c.item);
        w->mnuClassARList_Opening();
        // The file item alone asks before it opens the picker, so its answer has to be queued
        // before the trigger.
        if (QString(c.item) == "mnuClassFile")
            s.fakes.dialogs.expectMessage("Make Class AR File", Answer::Yes);
        w->action(c.item)->trigger();
        s.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(w->lblClickHere->text(), c.prompt);
        ASSERT_EQ(QApplication::focusWidget(), w->lstClasses);
        // With nothing highlighted yet, the first Down lands on the top row and not on the second.
        // That is why row 0 is the class expected after Enter. The next item is then chosen from
        // the category step without Esc, so each item has to bring back the picker by itself.
        KeyAsX(w->lstClasses, Qt::Key_Down);
        const int first = PickerClassNumber(w->lstClasses->item(0)->text());
        KeyAsX(w->lstClasses, Qt::Key_Return);
        EXPECT_FALSE(w->lstClasses->isVisible());
        EXPECT_TRUE(w->Frame2->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), w->chkAllCat);
        EXPECT_EQ(w->SelectedClassNumber(), first);
        s.fakes.dialogs.verifyAllUsed();
    }
}

// Master AR List > Print by its menu keys opens its category step with the
// keys on the categories, as the class lists do, not on Esc: Space there
// takes every category, and Enter on Ok goes on to the list.
TEST_F(ARListWindowTest, TheMasterListsCategoryStepTakesTheKeys) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Alt+R opens the menu and the letter p picks Print. A popup opens and closes through the
    // event loop, so both moves are waited for, up to a second each, before the next key or check.
    ChordAsX(KeyboardTarget(), Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }, 1000));
    TypeAsX("p");
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 1000));
    EXPECT_TRUE(w->Frame2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->chkAllCat);
    KeyAsX(w->chkAllCat, Qt::Key_Space);
    EXPECT_TRUE(w->chkCat[1]->isChecked());
    EXPECT_TRUE(w->chkCat[3]->isChecked());
}

// One file per class, each after its box; a failed write keeps the old file
// and shows no completion box.
TEST_F(ARClassWindowTest, ClassFiles) {
    // No to the question gives one beep and leaves the picker closed, so no class can be chosen.
    s.fakes.dialogs.expectMessage("Make Class AR File", Answer::No);
    w->mnuClassARList_Opening();
    w->action("mnuClassFile")->trigger();
    EXPECT_EQ(s.fakes.dialogs.beeps(), 1);
    EXPECT_TRUE(w->lstClasses->isHidden());

    s.fakes.dialogs.expectMessage("Make Class AR File", Answer::Yes,
                                  "placed in the 0000-00, Studio 1 folder.");
    pickClasses("mnuClassFile", {4, 5});
    EXPECT_EQ(w->ARModeCode(), "FL");
    EXPECT_EQ(w->lblClickHere->text(),
              "Select the Class or Classes for AR File(s),\nthen click HERE or press Enter.");
    // Each class has its own box just before its file is made, and the completion box comes once
    // at the end. The problem box for class 4 precedes both.
    s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem")
        .expectMessage("Make Class AR List", Answer::OK,
                       "About to create an AR File for Class 4 Wed  6:00P- 7:00  Jazz 3         "
                       "Miss Lee.")
        .expectMessage("Make Class AR List", Answer::OK, "for Class 5 Mon  9:00A-10:00  Hip Hop")
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->cmdOk->click();
    // Nine blanks, so that the text starts in column 10.
    const QString c10(9, ' ');
    const QByteArray four = s.school.readFile(s.path("AR List - Class 4.txt"));
    EXPECT_TRUE(four.startsWith(
        (c10 + "AR List - Class  4 Wed  6:00P- 7:00  Jazz 3         Miss Lee          \r\n" + c10 +
         "File created 9/3/2024\r\n\r\n\r\n" + c10 + "S-00080 Adams, Nora")
            .toLatin1()))
        << four.toStdString();
    const QByteArray five = s.school.readFile(s.path("AR List - Class 5.txt"));
    // Lines the further categories up under the first. The account number, name, code and phone of
    // the row above fill 55 characters before TUITION. The Total line is set four further in,
    // which makes its amount end in the same column.
    const QString indent(55, ' ');
    EXPECT_TRUE(five.endsWith(
        (c10 + "F-00045 Baker-Smith, Jo              AB   555-0101     TUITION     $150.00\r\n" +
         c10 + indent + "COSTUMES     $12.50\r\n" + c10 + "    " + indent + "Total   $162.50\r\n" +
         "\r\n" + c10 + "Total Accounts Receivable for Class 5 is $162.50.\r\n\r\n" + c10 +
         "Categories 1 3\r\n")
            .toLatin1()))
        << five.toStdString();

    // A full disk at the second file: the first is new, the second as it was.
    for (qint64 room : {qint64(0), qint64(four.size())}) {
        // A room of 0 stops the class 4 file at once. A room of exactly the size of that file lets
        // it through and stops the class 5 file.
        SCOPED_TRACE(room);
        // Both files get known old contents in each round, because the second round would
        // otherwise start from what an earlier run wrote.
        s.school.writeFile(s.path("AR List - Class 4.txt"), "old four");
        s.school.writeFile(s.path("AR List - Class 5.txt"), "old five");
        s.fakes.dialogs.expectMessage("Make Class AR File", Answer::Yes);
        pickClasses("mnuClassFile", {4, 5});
        s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem")
            .expectMessage("Make Class AR List");
        // The box for class 5 is queued only when class 4 can be written: the run ends at the
        // first failure and does not go on to the next class.
        if (room > 0)
            s.fakes.dialogs.expectMessage("Make Class AR List");
        s.fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                      room > 0 ? "AR List - Class 5.txt" : "AR List - Class 4.txt");
        {
            // The limit ends with this block, so the files are read back under normal conditions.
            DiskFullAfter full(room);
            w->cmdOk->click();
        }
        s.fakes.dialogs.verifyAllUsed(); // no completion box
        EXPECT_EQ(s.school.readFile(s.path("AR List - Class 4.txt")),
                  room > 0 ? four : QByteArray("old four"));
        EXPECT_EQ(s.school.readFile(s.path("AR List - Class 5.txt")), QByteArray("old five"));
    }
}

namespace {

// Students come first in order of name, then the family accounts, which is why Hill follows Young.
// The amounts add up to 10 + 20 + 15 + 6 + 8 = 59.00, the total the reports show.
const QStringList AllCreditLines{
    "Adams, Nora          S-00080  3 -10.00; ",
    "Cole, Max            S-00060  2 -20.00; ",
    "Evans, Kai           S-00062  1 -15.00; ",
    "Young, Vi            S-00090  1 -1.00; 2 -2.00; 3 -3.00; ",
    "Hill, Ada            F-00046  3 -8.00; ",
};
const QStringList CategoryTwoLines{
    "Cole, Max            S-00060   -20.00; ",
    "Young, Vi            S-00090   -2.00; ",
};

} // namespace

// Both credit reports on screen at both levels, and the clipboard copy.
TEST_F(ARClassWindowTest, CreditReportsDisplayed) {
    // Category 0 stands for the report on all categories. An empty total means that the label must
    // be hidden, as it is at level 1.
    struct Case {
        int category;
        int level;
        QStringList lines;
        QString title;
        QString total;
    };
    const Case cases[] = {
        {0, 2, AllCreditLines, "Accounts with A Credit Balance",
         "Total Credit Balances Displayed = $59.00"},
        {0, 1, AllCreditLines, "Accounts with A Credit Balance", ""},
        {2, 2, CategoryTwoLines, "Accounts with A Credit Balance for RECITAL",
         "Total Credit Balances this Display = $22.00"},
        {2, 1, CategoryTwoLines, "Accounts with A Credit Balance for RECITAL", ""},
    };
    for (const Case& c : cases) {
        // Both values in one number: 21 is category 2 at level 1.
        SCOPED_TRACE(c.category * 10 + c.level);
        s.state.access.AccessLevel = c.level;
        w->mnuMasterARList_Opening();
        for (std::size_t n = 1; n <= 20; ++n)
            w->chkCat[n]->setChecked(false); // the boxes play no part
        if (c.category == 0) {
            // No means display. The report on one category first asks for its number, and then
            // puts the category's name in the same kind of question.
            s.fakes.dialogs.expectMessage("Print the Credit Balance Report?", Answer::No,
                                          "      This report is by default a Display.      ");
        } else {
            s.fakes.dialogs.expectInput("Credit Balance Report - One Category", "2")
                .expectMessage("Print Credit Balance Report for RECITAL?", Answer::No,
                               "This report is by default a Display of RECITAL Credit Balances.");
        }
        s.fakes.dialogs.expectMessage("Send List to Clipboadr?", Answer::Yes)
            .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.")
            .expectMessage("Accounts with A Credit Balance", Answer::OK,
                           "This list has been sent to Windows Clipboard.");
        w->action(c.category == 0 ? "mnuCreditDisplay" : "mnuCreditOne")->trigger();
        s.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(listLines(), c.lines);
        EXPECT_EQ(w->lblARTitle->text(), c.title);
        EXPECT_EQ(w->lblTotal->isVisibleTo(w), !c.total.isEmpty());
        if (!c.total.isEmpty()) {
            EXPECT_EQ(w->lblTotal->text(), c.total);
        }
        const QString clipTitle = c.category == 0 ? AllCreditsTitle : c.title;
        // The clipboard holds the title with the date, a line feed and a carriage return, then the
        // rows of the list, each ended by a carriage return alone.
        EXPECT_EQ(s.fakes.clipboard.text(),
                  clipTitle + " as of - 9/3/2024\n\r" + c.lines.join('\r') + "\r");
        const QStringList& history = s.fakes.clipboard.history();
        EXPECT_EQ(history.value(history.size() - 2), ""); // emptied first
        w->cmdEsc->click();
        // The part after the loop runs at level 2 again, whatever the last case used.
        s.state.access.AccessLevel = 2;
    }

    // A double-click opens the student window on the account.
    s.fakes.dialogs.expectMessage("Print the Credit Balance Report?", Answer::No)
        .expectMessage("Send List to Clipboadr?", Answer::No)
        .expectMessage("Brelvano Ok . . .");
    w->action("mnuCreditDisplay")->trigger();
    // Row 3, counted from 0, is Young, Vi with S-00090, hence student number 90 below.
    w->lst1_DblClick(3);
    auto* srd = qobject_cast<frmSRD*>(nav.window("frmSRD"));
    ASSERT_NE(srd, nullptr);
    EXPECT_TRUE(srd->isVisible());
    EXPECT_EQ(s.state.student.CurrentStudentNumber, 90);
}

// The one-category question: anything but 1..20 only beeps.
TEST_F(ARClassWindowTest, CategoryAnswers) {
    int beeps = s.fakes.dialogs.beeps();
    // The empty optional is Cancel and differs from an empty answer, though both just beep. 21 and
    // 0 lie right outside the range, and 2.5 is not rounded to a category.
    for (std::optional<QString> answer :
         {std::optional<QString>("21"), std::optional<QString>("0"),
          std::optional<QString>("-1"), std::optional<QString>("abc"),
          std::optional<QString>(""), std::optional<QString>(), std::optional<QString>("2.5")}) {
        SCOPED_TRACE(answer.value_or("(cancel)").toStdString());
        s.fakes.dialogs.expectInput("Credit Balance Report - One Category", answer,
                                    "Enter the Category Number for which you want this Credit "
                                    "Balance Report.");
        w->action("mnuCreditOne")->trigger();
        s.fakes.dialogs.verifyAllUsed();
        // Raised by one per answer, so a missing beep or a double one fails at the answer that
        // caused it.
        EXPECT_EQ(s.fakes.dialogs.beeps(), ++beeps);
    }
    // 20 is the highest number taken. The report runs although there is nothing to list: the list
    // stays empty and the total reads $0.00.
    s.fakes.dialogs.expectInput("Credit Balance Report - One Category", "20")
        .expectMessage("Print Credit Balance Report for ---------?", Answer::No)
        .expectMessage("Send List to Clipboadr?", Answer::No)
        .expectMessage("Brelvano Ok . . .");
    w->action("mnuCreditOne")->trigger();
    EXPECT_EQ(w->lst1->count(), 0);
    EXPECT_EQ(w->lblTotal->text(), "Total Credit Balances this Display = $0.00");
}

// The printed reports: lines, totals at level 2 only, the clipboard copy of
// the lines a display would have shown.
TEST_F(ARClassWindowTest, CreditReportsPrinted) {
    // The width of everything before the category in an account's first row, so that its further
    // balances and its total stand under the first.
    const QString pad60(60, ' ');
    for (int level : {2, 1}) {
        SCOPED_TRACE(level);
        s.state.access.AccessLevel = level;
        s.fakes.dialogs.expectMessage("Print the Credit Balance Report?", Answer::Yes)
            .expectMessage("Optional AR List Format", Answer::No)
            .expectMessage("Send List to Clipboadr?", Answer::Yes)
            .expectMessage("Brelvano Ok . . .")
            .expectMessage("Accounts with A Credit Balance");
        w->action("mnuCreditDisplay")->trigger();
        s.fakes.dialogs.verifyAllUsed();
        const RecordingCanvas& doc = s.fakes.printing.lastDocument();
        EXPECT_EQ(doc.title(), AllCreditsTitle);
        const QStringList texts = doc.texts();
        // Young alone has more than one balance and so gets a total line: -1.00 - 2.00 - 3.00 =
        // -6.00.
        EXPECT_TRUE(ContainsInOrder(
            texts.join('\n'),
            {"Student Accounts",
             "   80 Adams, Nora            AB   555-0101     555-0102     COSTUMES    -10.00",
             "   60 Cole, Max                   555-0101     555-0102     RECITAL     -20.00",
             "   62 Evans, Kai             C    555-0101     555-0102     TUITION     -15.00",
             "   90 Young, Vi              AB   555-0101     555-0102     TUITION      -1.00",
             pad60 + "RECITAL      -2.00", pad60 + "COSTUMES     -3.00",
             pad60 + "    Total    -6.00", "Family Accounts",
             "   46 Hill, Ada                   555-0900     --           COSTUMES     -8.00"}))
            << texts.join('\n').toStdString();
        EXPECT_TRUE(doc.findText("Student Accounts")->bold);
        // value(0) gives an empty string when no text matches, which is what level 1 has to
        // produce.
        EXPECT_EQ(texts.filter("Total Credit Balances").value(0),
                  level == 2 ? "Total Credit Balances for this printout is $59.00." : "");
        EXPECT_FALSE(texts.join('\n').contains("Able, Ann")); // a member's own credit
        EXPECT_FALSE(texts.join('\n').contains("50.00"));     // a positive balance
        // The clipboard gets the short rows of the display, not the printed ones with phone
        // numbers, while the list on the window stays empty.
        EXPECT_EQ(s.fakes.clipboard.text(),
                  AllCreditsTitle + " as of - 9/3/2024\n\r" + AllCreditLines.join('\r') + "\r");
        EXPECT_EQ(w->lst1->count(), 0);
    }

    // One category: one line per account, the name without its trailing blanks.
    s.fakes.dialogs.expectInput("Credit Balance Report - One Category", "3")
        .expectMessage("Print Credit Balance Report for COSTUMES?", Answer::Yes)
        .expectMessage("Optional AR List Format", Answer::Yes)
        .expectMessage("Send List to Clipboadr?", Answer::No)
        .expectMessage("Brelvano Ok . . .");
    w->action("mnuCreditOne")->trigger();
    const RecordingCanvas& one = s.fakes.printing.lastDocument();
    EXPECT_EQ(one.title(), "Accounts with A Credit Balance for COSTUMES");
    const QStringList texts = one.texts();
    // Adams, Young and Hill have a credit in category 3. The pattern asks for a leading account
    // number, so headings do not count.
    EXPECT_EQ(texts.filter(QRegularExpression("^ +\\d+ .* COSTUMES ")).size(), 3);
    EXPECT_TRUE(texts.contains(
        "   90 Young, Vi              AB   555-0101     555-0102     COSTUMES    -3.00"))
        << texts.join('\n').toStdString();
    // The level is still 1 from the loop, so there is no grand total, and with one balance per
    // account there are no account totals either.
    EXPECT_FALSE(texts.join('\n').contains("Total "));
}

// "Credit Balance List.txt" byte for byte at both levels; a failed write keeps the old file.
TEST_F(ARClassWindowTest, CreditFile) {
    const QString path = s.path("Credit Balance List.txt");
    const QString c5(4, ' ');
    const QString pad60(60, ' ');
    QStringList expected{
        "          Master Credit Balance List",
        "          File created 9/3/2024",
        "",
        "",
        c5 + "   80 Adams, Nora            AB   555-0101     555-0102     COSTUMES    -10.00",
        "",
        c5 + "   60 Cole, Max                   555-0101     555-0102     RECITAL     -20.00",
        "",
        c5 + "   62 Evans, Kai             C    555-0101     555-0102     TUITION     -15.00",
        "",
        c5 + "   90 Young, Vi              AB   555-0101     555-0102     TUITION      -1.00",
        c5 + pad60 + "RECITAL      -2.00",
        c5 + pad60 + "COSTUMES     -3.00",
        c5 + pad60 + "    Total    -6.00",
        "",
        "",
        "              Family Accounts",
        "",
        c5 + "   46 Hill, Ada                   555-0900     --           COSTUMES     -8.00",
        "",
        c5 + "Total Credit Balances in this file is $59.00.",
    };
    for (int level : {2, 1}) {
        SCOPED_TRACE(level);
        s.state.access.AccessLevel = level;
        s.fakes.dialogs
            .expectMessage("Make Credit Balance List ASCII File", Answer::OK,
                           "in the 0000-00, Studio 1 folder.  The Filename is: [Credit Balance "
                           "List.txt].")
            .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
        w->action("mnuCreditFile")->trigger();
        s.fakes.dialogs.verifyAllUsed();
        // The last two entries are the blank line and the total. At level 1 both are absent and
        // the file ends with the row of the Hill family.
        const QStringList lines = level == 2 ? expected : expected.mid(0, expected.size() - 2);
        // The file ends with a line break, so the split yields one more, empty, entry after the
        // last line.
        EXPECT_EQ(QString::fromLatin1(s.school.readFile(path)).split("\r\n"), lines + QStringList{""});
    }

    s.school.writeFile(path, "old list");
    s.fakes.dialogs.expectMessage("Make Credit Balance List ASCII File")
        .expectMessage("Data File Problem", Answer::OK, "Credit Balance List.txt");
    {
        // The heading lines take 75 bytes, so a room of 100 runs out in the row for Adams, after
        // part of the list is made. The old file must still be whole.
        DiskFullAfter full(100);
        w->action("mnuCreditFile")->trigger();
    }
    s.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(s.school.readFile(path), QByteArray("old list"));
}
