/*
 * Drives the lists window as a user would, through menu items, mouse clicks, keys and scripted
 * message boxes, and looks at what reaches the screen, clipboard, files or recorded print pages. A
 * test may change the fixture's students and classes until write() saves them and starts the
 * office; after that it opens the window and runs an item. Most roster items then show a class
 * list, from which a double-click or the prompt in Label1 carries out the job. Expected boxes have
 * to be queued before the action that raises them. The derived fixture adds earlier school years
 * for the search for students who have left.
 */
#include "reports/windows/frmLists.h"

#include "core/data/studentfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/values/legacy.h"
#include "records/studentschool.h"
#include "reports/listsschool.h"
#include "support/fakeservices.h"
#include "support/pdftext.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;
using Kind = RecordingCanvas::Kind;

namespace {

QString sp(int n) {
    return QString(n, QLatin1Char(' '));
}

// The year is fixed at 2015, since the birthday lists depend on month and day.
StudentRecord born(StudentRecord s, int month, int day) {
    s.BirthDate = legacy::toDayNumber(QDate(2015, month, day));
    return s;
}

// Five classes: 1 Tap with two students, 2 Ballet with two, 3 deleted, 4 Jazz
// with nobody enrolled, 5 Hip Hop with Jones, who has no birth date. Brown is
// in class 2 twice.
class RostersWindowTest : public ListsOfficeTest {
protected:
    // Records are prepared here but not yet written, which leaves each test free to change them
    // first. Courier New at 10 points has characters 6 points wide, or 120 twips, and the position
    // checks below count columns in that unit.
    void SetUp() override {
        school.applyTo(state);
        state.access = AccessState{2, true};
        state.print.PrintFontName = "Courier New";
        state.print.PrintFontSize = 10;
        // Ages 8 and 7 give class 1 its average of 7.5. Adams has the code "tB" and so is
        // temporarily deleted: rosters still list such a student, but birthday lists and labels do
        // not.
        StudentRecord smith = born(pupil(21, "Smith, Mary", "A", 5, {1, 2}), 4, 12);
        smith.Age = "8 ";
        StudentRecord adams = born(pupil(22, "Adams, Ann", "tB", 0, {1}), 4, 3);
        adams.Age = "7 ";
        StudentRecord jones = pupil(23, "Jones, Al", "%", 0, {5});
        jones.BirthDate = 0; // no birth date
        StudentRecord brown = born(pupil(24, "Brown, Bo", "AB", 5, {2, 2}), 4, 3);
        students = {smith, adams, jones, brown};
        ClassRecord deleted = makeClass(3, "    ", sp(14), "Deleted", "9*99", 0, "0.00", 0);
        classes = {makeClass(1, "Mon ", " 9:00A-10:15  ", "Tap", "1*09", 45, "10.00", 2),
                   makeClass(2, "Tue ", " 4:30P- 5:30  ", "Ballet", "2*16", 60, "10.00", 2),
                   deleted,
                   makeClass(4, "Wed ", " 6:00P- 7:00  ", "Jazz", "3*18", 60, "10.00", 0),
                   makeClass(5, "Thu ", " 5:00P- 6:00  ", "Hip Hop", "4*17", 60, "10.00", 1)};
    }
    void write() {
        // Later changes to the two lists would not reach the files, so this comes after any change
        // a test makes to them.
        school.appendRecords(school.inYearStudio("STUDENTS.DAT"), students);
        school.appendRecords(school.inYearStudio("CLASS.DAT"), classes);
        startOffice();
    }
    // The school written, the window open and active, the item run: the
    // list of its classes is shown.
    frmLists* openClassList(const char* item) {
        write();
        frmLists* w = open();
        // Keyboard focus is dependable once the window is active, and the tests that use this
        // helper check focus or send keys.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        run(w, item);
        return w;
    }
    // Highlights the classes of these list rows only.
    static void highlight(frmLists* w, std::initializer_list<int> rows) {
        // Rows are positions in the list and not class numbers. The deleted class 3 is not listed,
        // so row 2 is class 4 and row 3 is class 5.
        w->lst1->clearSelection();
        for (int r : rows)
            w->lst1->item(r)->setSelected(true);
    }
    // A user's double-click reaches the widget as a click and then a double-click, so both are
    // sent. The point is in viewport coordinates, which is why the viewport receives the events
    // and not the list itself.
    static void doubleClick(frmLists* w, int row) {
        QWidget* view = w->lst1->viewport();
        const QPoint at = w->lst1->visualItemRect(w->lst1->item(row)).center();
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        QTest::mouseDClick(view, Qt::LeftButton, {}, at);
    }
    // Label1 serves as heading and as button: with a job pending for the highlighted classes, a
    // click on it starts the job.
    static void clickPrompt(frmLists* w) { QTest::mouseClick(w->Label1, Qt::LeftButton); }
    QByteArray file(const QString& name) { return school.readFile(school.inYearStudio(name)); }
    // Announces the closing box of a finished job.
    void ok() { fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK, "completed"); }
    void font() { fakes.dialogs.expectMessage("Font Selection", Answer::Yes); }
    // A job printed before offers its font again.
    void fontAgain() {
        // Two boxes come up in place of the single font question: one confirms the earlier font,
        // the other asks whether to keep reminding.
        fakes.dialogs.expectMessage("Confirm Previous Font/Font Size", Answer::Yes)
            .expectMessage("Previous Font/Font Size - Continue to Remind You?", Answer::Yes);
    }

    QList<StudentRecord> students;
    QList<ClassRecord> classes;
};

// The list entry of class 1. The description takes 14 characters and the teacher 18, so changing
// the class in SetUp means changing this text.
const QString Tap = "  1 Mon  9:00A-10:15  Tap" + sp(12) + "Miss Lee" + sp(11) + "2";

} // namespace

TEST_F(RostersWindowTest, DisplayOnlyShowsTheRosterAndWritesItsFile) {
    write();
    frmLists* w = open();
    w->mnuRosters_Click();
    run(w, "DisplayOnlyClassRoster");
    EXPECT_TRUE(w->lst1->isVisible());
    EXPECT_EQ(w->Label1->text(), "Double-Click to Select A Class Roster");
    ASSERT_EQ(w->lst1->count(), 4) << "the deleted class is not listed";
    EXPECT_EQ(w->lst1->item(0)->text(), Tap);
    EXPECT_TRUE(w->lst1->item(2)->text().startsWith("  4 Wed"));

    // The first box offers the file and the second names it. Both must be queued before the
    // double-click, which shows the roster and writes the file in one go.
    fakes.dialogs.expectMessage("Create A Class Roster ASCII File", Answer::Yes)
        .expectMessage("Create A Class Roster ASCII File", Answer::OK, "[Class1.txt]");
    ok();
    doubleClick(w, 0);
    EXPECT_FALSE(w->lst1->isVisible());
    EXPECT_EQ(w->Label1->text(), Tap + " Students");
    const QStringList lines = items(w->lst4);
    ASSERT_EQ(lines.size(), 2) << "a temporarily deleted student is listed";
    EXPECT_TRUE(lines[0].startsWith("Adams, Ann            (tB  )    22     0 555-0101"));
    EXPECT_TRUE(lines[1].startsWith("Smith, Mary           (A   )    21     5 555-0101"));
    // The file repeats the screen: the heading, a line holding a single blank, then the roster
    // lines, each ended by carriage return and line feed.
    EXPECT_EQ(file("CLASS1.TXT"),
              (Tap + " Students\r\n \r\n" + lines[0] + "\r\n" + lines[1] + "\r\n").toLatin1());
    // This item must leave the clipboard alone; the next menu item is the one that fills it.
    EXPECT_TRUE(fakes.clipboard.text().isEmpty());
}

// Long descriptions and teachers: each class line reads whole, teacher and
// count included, with no sideways scrolling.
TEST_F(RostersWindowTest, TheClassListShowsWholeLines) {
    classes.clear();
    for (int n = 1; n <= 30; ++n) {
        // Description and teacher fill their 14 and 18 characters and the count has two digits,
        // which gives a line as wide as those fields allow. Thirty classes also make the list
        // long.
        ClassRecord c = makeClass(n, "Wed ", "10:45A-11:45P ", "Contemporary J", "3*10", 60, "10.00", 12);
        c.Teacher = "Maximiliana Worthy";
        classes << c;
    }
    write();
    frmLists* w = open();
    w->mnuRosters_Click();
    run(w, "DisplayOnlyClassRoster");
    ASSERT_EQ(w->lst1->count(), 30);
    EXPECT_TRUE(w->lst1->item(0)->text().endsWith("Maximiliana Worthy 12"));
    ExpectWholeEntries(w->lst1, w);
    EXPECT_FALSE(w->lst1->geometry().intersects(w->btnEsc->geometry()));
}

TEST_F(RostersWindowTest, DisplayAndSendToClipboardThenNoFile) {
    write();
    frmLists* w = open();
    w->mnuRosters_Click();
    run(w, "DisplayAndClipboardClassRoster");
    // Seven fields are announced, and the expected line for Brown has six tabs between them. The
    // code is not among the fields.
    fakes.dialogs.expectMessage("Class Roster", Answer::OK, "there will be 7 fields");
    doubleClick(w, 1);
    const QString text = fakes.clipboard.text();
    // The text ends with a line end, so the empty piece after it is skipped. Brown holds class 2
    // in two slots and still gives one line.
    const QStringList lines = text.split("\n\r", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << "Brown is listed once: " << text.toStdString();
    EXPECT_TRUE(lines[1].startsWith("Smith, Mary"));
    EXPECT_EQ(lines[0], "Brown, Bo                     \t   24\t   5\t555-0101    \t555-0102    \t--"
                        "          \t Age 9 ");
    // Display Only afterwards offers the file again; No leaves none.
    run(w, "DisplayOnlyClassRoster");
    // Row 1 is class 2. After No the roster is still shown, but no file may appear.
    fakes.dialogs.expectMessage("Create A Class Roster ASCII File", Answer::No);
    doubleClick(w, 1);
    EXPECT_FALSE(QFile::exists(school.inYearStudio("CLASS2.TXT")));
    EXPECT_EQ(items(w->lst4).size(), 2);
}

TEST_F(RostersWindowTest, ClipboardLayoutOnDoubleClick) {
    write();
    frmLists* w = open();
    run(w, "mnuClipBoardRoster3");
    // The mode code is 987 while a clipboard layout waits for its class, and it returns to 0 once
    // the double-click has used it.
    EXPECT_EQ(w->modeCode(), 987);
    fakes.dialogs.expectMessage("1 Mon  9:00A-10:15  Tap" + sp(12) + "Miss Lee", Answer::OK,
                                "3 Name / Guardian / Phones\r\n\r\nThis Roster");
    doubleClick(w, 0);
    EXPECT_EQ(w->modeCode(), 0);
    const QStringList lines = fakes.clipboard.text().split("\n\r");
    // Class heading, column headings and two students make four lines, and the final line end adds
    // an empty fifth piece.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], "Name\tNum.\tFamily\tGuardian\tPhone1\tPhone2\tPhone3");
    EXPECT_TRUE(lines[2].startsWith("Adams, Ann"));
    EXPECT_TRUE(lines[3].startsWith("Smith, Mary"));
    EXPECT_FALSE(w->lst1->isVisible());
}

TEST_F(RostersWindowTest, RosterFilesForTheHighlightedClasses) {
    write();
    frmLists* w = open();
    // An adjustment of -5 lies beyond what the job accepts; at the end of the test it has been
    // brought back to -2.
    state.print.HorizontalAdjust = -5;
    run(w, "mnuFileRoster3");
    EXPECT_EQ(w->Label1->text(), "Highlight the class or classes, then click HERE or press Enter to make the file(s).");
    // A double-click while files are pending only beeps.
    doubleClick(w, 0);
    EXPECT_EQ(fakes.dialogs.beeps(), 1);
    EXPECT_TRUE(fakes.dialogs.shown().empty());

    // These rows are Tap and Jazz. Nobody is enrolled in Jazz, so a single file box is queued
    // although two classes are highlighted.
    highlight(w, {0, 2});
    fakes.dialogs.expectMessage("Class Roster Text File Creation", Answer::OK,
                                "[Roster 3 - Class 1.txt]");
    ok();
    clickPrompt(w);
    // Today's date comes from the fake clock, the same source the window uses, so the expected
    // title does not depend on the day the test runs.
    const QString today = legacy::shortDate(fakes.clock.today());
    const QString phones = "555-0101     555-0102     --          ";
    // In "Studio A1002" the last three digits are the enrolled count of 2, written straight after
    // the studio.
    const QByteArray expected =
        (sp(8) + "Roster 3 for Class 1 as of - " + today + "\r\n\r\n" + sp(5) +
         "    1 Mon  9:00A-10:15  Tap           Miss Lee           Studio A1002\r\n\r\n" + sp(12) +
         "Name" + sp(20) + "No.    Fam  Guardian" + sp(23) + "Phone 1      Phone 2      Phone 3\r\n" +
         sp(6) + "Adams, Ann" + sp(17) + "    22      0  Pat Parent" + sp(21) + phones + "\r\n" +
         sp(6) + "Smith, Mary" + sp(16) + "    21      5  Pat Parent" + sp(21) + phones + "\r\n" +
         "\r\n" + sp(6) + "(There are 2 students in this Roster File.)\r\n")
            .toLatin1();
    EXPECT_EQ(file("Roster 3 - Class 1.txt"), expected);
    EXPECT_FALSE(QFile::exists(school.inYearStudio("Roster 3 - Class 4.txt")))
        << "no file for a class without students";
    EXPECT_EQ(state.print.HorizontalAdjust, -2);
    EXPECT_FALSE(w->lst1->isVisible());
    EXPECT_EQ(w->modeCode(), 0);
}

// The prompt to click stands for no key: Enter on the class list makes the
// files of the highlighted classes as its click does.
TEST_F(RostersWindowTest, EnterMakesTheRosterFilesThePromptMakes) {
    frmLists* w = openClassList("mnuFileRoster3");
    ASSERT_EQ(QApplication::focusWidget(), w->lst1);
    // Space highlights the row under the caret. Ctrl with Down moves the caret without touching
    // the highlight, so after two moves and a second Space, rows 0 and 2 are both highlighted.
    QTest::keyClick(w->lst1, Qt::Key_Space);
    QTest::keyClick(w->lst1, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(w->lst1, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(w->lst1, Qt::Key_Space);
    // Row 2 is Jazz with nobody enrolled, so the file for class 1 is the one box to expect before
    // the closing one.
    fakes.dialogs.expectMessage("Class Roster Text File Creation", Answer::OK,
                                "[Roster 3 - Class 1.txt]");
    ok();
    test::KeyAsX(w->lst1, Qt::Key_Return);
    fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(file("Roster 3 - Class 1.txt").contains("(There are 2 students in this Roster File.)"));
    EXPECT_EQ(fakes.dialogs.beeps(), 0);
    EXPECT_EQ(w->modeCode(), 0);
}

// Each item that asks for classes opens their list with the caret in it, on
// the first class and none highlighted yet, whatever box came before it; the
// classes highlighted by the keys are the ones the prompt then prints.
TEST_F(RostersWindowTest, TheClassListOpensWithTheCaretInIt) {
    write();
    frmLists* w = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Each case queues its own boxes just before its item runs, because two of the items ask
    // something before they show the list.
    struct Case {
        const char* item;
        std::function<void()> boxes;
    };
    const QList<Case> cases{
        {"DisplayOnlyClassRoster", [] {}},
        {"mnuClipBoardRoster3", [] {}},
        {"mnuFileRoster3", [] {}},
        {"mnuPrntRoster8", [&] { fakes.dialogs.expectMessage("Printer ON?"); }},
        {"mnuPrntRoster1", [&] { font(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Focus is first moved away to another button. Without this, the caret left in the list by
        // the previous case would make the focus check pass by itself.
        w->btnEsc->setFocus();
        w->mnuRosters_Click();
        c.boxes();
        run(w, c.item);
        fakes.dialogs.verifyAllUsed();
        ASSERT_TRUE(w->lst1->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w->lst1);
        EXPECT_EQ(w->lst1->currentRow(), 0);
        EXPECT_TRUE(w->lst1->selectedItems().isEmpty());
    }
    // Down and Space (its blank as X sends it) highlight the Ballet class
    // and no other, though every line begins with a blank; the prompt prints it alone.
    QTest::keyClick(w->lst1, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(w->lst1, Qt::Key_Space);
    ASSERT_EQ(w->lst1->selectedItems().size(), 1);
    EXPECT_TRUE(w->lst1->selectedItems().at(0)->text().startsWith("  2 Tue"));
    // The last case of the loop, mnuPrntRoster1, is still waiting for its classes, so the prompt
    // now raises that item's question about blank lines.
    fakes.dialogs.expectMessage("Print Blank Line?", Answer::No);
    ok();
    clickPrompt(w);
    ASSERT_EQ(fakes.printing.documents().size(), 1u);
    EXPECT_TRUE(fakes.printing.lastDocument().texts().join('|').contains("Ballet"));
    EXPECT_FALSE(fakes.printing.lastDocument().texts().join('|').contains("Tap"));
}

// HERE is reached by Tab and takes Enter and Space as a click; with no class
// highlighted it refuses with a box and prints or makes nothing, saying nothing
// is completed. A list that a double-click chooses from has no HERE to stop at.
TEST_F(RostersWindowTest, TheHerePromptTakesTheKeysAndRefusesNoClass) {
    frmLists* w = openClassList("DisplayOnlyClassRoster");
    ASSERT_EQ(QApplication::focusWidget(), w->lst1);
    test::KeyAsX(w->lst1, Qt::Key_Tab);
    // In this mode a double-click chooses the class, so Tab has to pass the label by.
    EXPECT_NE(QApplication::focusWidget(), w->Label1);

    // Opening queues the boxes raised by the menu item, goingOn those raised once a class is
    // highlighted, and done tells whether the output exists. The same steps can then check a print
    // job and a file job.
    struct Case {
        const char* item;
        std::function<void()> opening;
        std::function<void()> goingOn;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"mnuPrntRoster1", [&] { font(); },
         [&] { fakes.dialogs.expectMessage("Print Blank Line?", Answer::No); },
         [&] { return fakes.printing.documents().size() == 1; }},
        {"mnuFileRoster3", [] {},
         [&] {
             fakes.dialogs.expectMessage("Class Roster Text File Creation", Answer::OK,
                                         "[Roster 3 - Class 1.txt]");
         },
         [&] { return QFile::exists(school.inYearStudio("Roster 3 - Class 1.txt")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        w->mnuRosters_Click();
        c.opening();
        run(w, c.item);
        ASSERT_EQ(QApplication::focusWidget(), w->lst1);
        test::KeyAsX(w->lst1, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->Label1);
        // With nothing highlighted the prompt must refuse. The list stays visible and takes the
        // focus back, so the user can choose a class and try again without starting over.
        fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                    "You must select a class by scrolling");
        test::KeyAsX(w->Label1, Qt::Key_Return);
        fakes.dialogs.verifyAllUsed();
        EXPECT_FALSE(c.done());
        EXPECT_TRUE(w->lst1->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w->lst1);

        // Space highlights the class under the caret. Going to the prompt, back to the list and to
        // the prompt again shows that both directions work and that the highlight survives the
        // moves.
        test::KeyAsX(w->lst1, Qt::Key_Space); // the Tap class
        test::KeyAsX(w->lst1, Qt::Key_Tab);
        test::BacktabAsX(w->Label1, Qt::NoModifier);
        ASSERT_EQ(QApplication::focusWidget(), w->lst1);
        test::KeyAsX(w->lst1, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->Label1);
        c.goingOn();
        ok();
        test::KeyAsX(w->Label1, Qt::Key_Space);
        fakes.dialogs.verifyAllUsed();
        EXPECT_TRUE(c.done());
        EXPECT_FALSE(w->lst1->isVisible());
        // When the job is done the label drops out of the Tab order, so it is no stop while it
        // serves as a plain heading.
        EXPECT_EQ(w->Label1->focusPolicy(), Qt::NoFocus);
    }
    // The second case makes a file, so the last document is still the one printed by the first.
    EXPECT_TRUE(fakes.printing.lastDocument().texts().join('|').contains("Tap"));
}

TEST_F(RostersWindowTest, FilesThenAPrintItemPrintsInstead) {
    write();
    frmLists* w = open();
    // The file job is left pending on purpose. Choosing a print item must replace it, or the
    // prompt would go on to write files for the highlighted class.
    run(w, "mnuFileRoster1");
    font();
    run(w, "mnuPrntRoster1");
    EXPECT_EQ(w->modeCode(), 0);
    EXPECT_EQ(w->Label1->text(), "Highlight the class or classes to print, then click HERE or press Enter.");
    highlight(w, {1});
    fakes.dialogs.expectMessage("Print Blank Line?", Answer::No);
    ok();
    clickPrompt(w);
    ASSERT_EQ(fakes.printing.documents().size(), 1u);
    EXPECT_FALSE(QFile::exists(school.inYearStudio("Roster 1 - Class 2.txt")));
}

TEST_F(RostersWindowTest, PrintedLayoutOneBreaksItsPages) {
    // Forty more students join Smith and Adams in class 1, enough to run past one page. The
    // enrolled count is a field of its own and is set to 42 to agree with them.
    for (int i = 0; i < 40; ++i)
        students << pupil(100 + i, QString("Kid%1, Kim").arg(i, 2, 10, QChar('0')).toLatin1().constData(), "C", 0,
                          {1});
    classes[0].Enrolled = 42;
    write();
    frmLists* w = open();
    state.print.HorizontalAdjust = -5;
    font();
    run(w, "mnuPrntRoster1");
    // Rows 0 to 2 are classes 1, 2 and 4. The last has nobody enrolled, so two documents come out.
    highlight(w, {0, 1, 2});
    fakes.dialogs.expectMessage("Print Blank Line?", Answer::Yes);
    ok();
    clickPrompt(w);
    ASSERT_EQ(fakes.printing.documents().size(), 2u) << "class 4 has nobody";
    const RecordingCanvas& doc = fakes.printing.document(0);
    const QString title = "    1 Mon  9:00A-10:15  Tap Miss Lee Studio A1";
    EXPECT_EQ(doc.title(), title);
    ASSERT_GE(doc.pageCount(), 2);
    const RecordingCanvas::Item* heading = doc.findText("No.     Family    Code");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->bold);
    // Columns count from 1, so column 12 starts 11 widths in; less 2 for the adjustment that makes
    // 9 x 120. The name in column 6 gives 3 x 120 in the same way.
    EXPECT_EQ(heading->x, 9 * 120) << "column 12 less 2";
    const RecordingCanvas::Item* adams = doc.findText("Adams, Ann");
    ASSERT_NE(adams, nullptr);
    EXPECT_TRUE(adams->bold);
    EXPECT_EQ(adams->x, 3 * 120) << "column 6 less 2";
    // Page 2 starts with the title's first 36 characters and the heading.
    const QStringList page2 = doc.texts(2);
    ASSERT_GE(page2.size(), 3);
    // Later pages carry the first 36 characters of the title, with the page number after them.
    EXPECT_EQ(page2[0], title.left(36) + " - Page 2");
    EXPECT_TRUE(page2[1].startsWith("Name"));
    const QStringList all = doc.texts();
    EXPECT_TRUE(all.contains("(There are 42 students on this roster printout.)"));
    // A blank line follows every student: the break falls within 3 lines of the bottom.
    for (const auto& item : doc.items(Kind::Text)) {
        if (item.page == 1 && item.text.startsWith("Kid")) {
            EXPECT_LT(item.y, 15120 - 230);
        }
    }
    EXPECT_EQ(state.print.HorizontalAdjust, -2);
}

TEST_F(RostersWindowTest, LayoutEightWithAndWithoutAnAddress) {
    auto rec = [](int n, const char* a1) {
        EMailAddressRecord r;
        r.Number = int16_t(n);
        r.Address1 = legacy::padTo(QString::fromLatin1(a1), 40);
        r.Address2 = legacy::padTo(QString(), 40);
        return r;
    };
    // Smith's first record has no at sign, so the second one supplies the address. Adams has no
    // record, and that line must end after the padded third phone.
    school.appendRecords(school.inData("StRD2.dat"),
                         QList<EMailAddressRecord>{rec(21, "mary.at.home"), rec(21, "mary@x.org")});
    write();
    frmLists* w = open();
    // This layout tells of its 8-point default in a box of its own and does not raise the font
    // question. The size check further down holds the printed line to it.
    fakes.dialogs.expectMessage("Printer ON?", Answer::OK, "default font size 8 point");
    run(w, "mnuPrntRoster8");
    ok();
    // A double-click prints that one class at once, without the prompt.
    doubleClick(w, 0);
    const RecordingCanvas& doc = fakes.printing.lastDocument();
    const RecordingCanvas::Item* smith = doc.findText("Smith, Mary");
    ASSERT_NE(smith, nullptr);
    EXPECT_EQ(smith->text, "Smith, Mary" + sp(16) + "    21   555-0101      555-0102      --" + sp(10) +
                               "  mary@x.org");
    EXPECT_TRUE(smith->bold);
    EXPECT_EQ(smith->fontSize, 8);
    EXPECT_TRUE(doc.findText("Adams, Ann")->text.endsWith("--          "));
}

TEST_F(RostersWindowTest, MeasurementSheetRulesAndColumns) {
    write();
    frmLists* w = open();
    state.print.HorizontalAdjust = -5;
    fakes.dialogs.expectMessage("Create a Text File Instead?", Answer::No);
    font();
    run(w, "mnuPrntRoster4");
    // The font name is changed after the font question has been answered. The line is still
    // expected in Courier New, whose equal character widths keep the measurements between the
    // ruled columns.
    state.print.PrintFontName = "Arial";
    highlight(w, {0});
    ok();
    clickPrompt(w);
    // The saved adjustment is brought back to -2, yet the sheet does not use it: text in column 5
    // stands at 4 x 120, in step with rules drawn at fixed positions.
    EXPECT_EQ(state.print.HorizontalAdjust, -2);
    const RecordingCanvas& doc = fakes.printing.lastDocument();
    EXPECT_EQ(doc.title(), "  1 Mon 9:00A-10:15  Tap  Miss Lee  Studio A1");
    const RecordingCanvas::Item* line = doc.findText("Adams, Ann");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "Adams, Ann" + sp(19) + "22   24    22    26    20    30    48    50    M" +
                              sp(5) + "x   ");
    EXPECT_EQ(line->fontName, "Courier New");
    EXPECT_EQ(line->fontSize, 10);
    EXPECT_EQ(line->x, 4 * 120) << "column 5, no adjustment";
    std::vector<RecordingCanvas::Item> rules, columns;
    // A line whose two ends have the same height is a horizontal rule; the others are column
    // lines.
    for (const auto& l : doc.items(Kind::Line))
        (l.y == l.y2 ? rules : columns).push_back(l);
    // Two heading rules, one under each of the two students, the closing rule.
    ASSERT_EQ(rules.size(), 5u);
    EXPECT_EQ(rules[0].width, 4);
    EXPECT_EQ(rules[2].width, 2);
    EXPECT_EQ(rules[4].width, 4);
    for (const auto& r : rules) {
        EXPECT_EQ(r.x, 490);
        EXPECT_EQ(r.x2, 10850);
    }
    ASSERT_EQ(columns.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        // Ten column lines stand 716 apart. The last is at 4406 + 9 x 716 = 10850, exactly where
        // the horizontal rules end, and it is drawn thicker to close the sheet.
        EXPECT_EQ(columns[i].x, 4406 + 716 * int(i));
        EXPECT_EQ(columns[i].y, state.print.VerticalAdjust * 90 + 1340);
        EXPECT_EQ(columns[i].y2, rules[3].y) << "down to the last student's rule";
        EXPECT_EQ(columns[i].width, i == 9 ? 4 : 2);
    }
    // This sheet leaves out the line with the number of students that the other printed layouts
    // carry.
    EXPECT_FALSE(doc.texts().join('|').contains("students on this roster"));
}

TEST_F(RostersWindowTest, LayoutFivePrintsItsAverageToPdf) {
    write();
    QTemporaryDir out;
    const QString pdf = out.filePath("roster5.pdf");
    fakes.printing.setHasPrinter(false);
    fakes.printing.setRealPdf(true);
    frmLists* w = open();
    // The warning about the average age comes first, then the offer of a text file, which must be
    // declined for the printing to go on.
    fakes.dialogs.expectMessage("Warning", Answer::OK, "average age")
        .expectMessage("Create a Text File Instead?", Answer::No);
    font();
    run(w, "mnuPrntRoster5");
    fakes.dialogs.expectMessage("Print Blank Line?", Answer::No)
        .expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf);
    ok();
    // The double-click starts the job, which finds no printer and asks for a file name instead;
    // the PDF exists once the boxes queued above are answered.
    doubleClick(w, 0);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = PdfText(pdf);
    // The average is (8 + 7) / 2, so the temporarily deleted Adams counts in it as well as in the
    // total of 2 students.
    EXPECT_TRUE(text.contains("(Average Age of this class = 7.5 years.)")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Smith, Mary +21 +Apr 12 2015 +08")))
        << text.toStdString();
    EXPECT_TRUE(text.contains("(There are 2 students on this roster printout.)"));
}

TEST_F(RostersWindowTest, BirthdaysDisplayedPrintedAndByClass) {
    write();
    frmLists* w = open();
    w->mnuOtherLists_Click();
    // There is no month 13: the item beeps and shows no list. The same item is then run again with
    // a valid month.
    fakes.dialogs.expectInput("Birthday List", "13");
    run(w, "mnuDisplayBirthday");
    EXPECT_EQ(fakes.dialogs.beeps(), 1);
    fakes.dialogs.expectInput("Birthday List", "4")
        .expectMessage("April Birthdays", Answer::OK, "WordPad");
    run(w, "mnuDisplayBirthday");
    EXPECT_EQ(w->Label1->text(), "** 2 Birthdays in April **") << "not the deleted student";
    // The name field is padded to 30 characters. Both entries are in day order, although Smith
    // comes before Brown in the file.
    EXPECT_EQ(items(w->lst4), QStringList({"April 03  Brown, Bo" + sp(21), "April 12  Smith, Mary" + sp(19)}));
    // Clipboard text begins with an empty line and the title, and names are turned round to read
    // first name first.
    EXPECT_EQ(fakes.clipboard.text(),
              "\n\r* Birthday List for April *\n\rApril 03  Bo Brown\n\rApril 12  Mary Smith\n\r");

    fakes.dialogs.expectInput("Birthday List", "4");
    font();
    ok();
    run(w, "PrintAllBirthdays");
    const RecordingCanvas& all = fakes.printing.lastDocument();
    const QStringList page = all.texts();
    EXPECT_TRUE(page.contains("April 03  Brown, Bo" + sp(21)));
    EXPECT_TRUE(page.contains("Total student birthdays on this printout for April = 2 ."));
    // Column 22 starts 21 widths in, moved by the current adjustment, and each width is 120 twips.
    EXPECT_EQ(all.findText("April 03")->x, (21 + state.print.HorizontalAdjust) * 120);

    fontAgain();
    fakes.dialogs.expectInput("Birthday List", "4");
    run(w, "mnuPrintBirthdaysByClass");
    EXPECT_EQ(w->Label1->text(), "Highlight the class or classes to print, then click HERE or press Enter.");
    // The four rows are classes 1, 2, 4 and 5.
    highlight(w, {0, 1, 2, 3});
    ok();
    clickPrompt(w);
    // Class 4 has nobody and class 5 no birthday: no page for them.
    ASSERT_EQ(fakes.printing.documents().size(), 3u);
    EXPECT_EQ(fakes.printing.document(1).texts().filter("April 12").size(), 1);
    EXPECT_EQ(fakes.printing.document(1).texts().filter("April 03").size(), 0)
        << "class 1 without its temporarily deleted student";
    const RecordingCanvas& byClass = fakes.printing.lastDocument();
    EXPECT_EQ(byClass.title(), "April Birthday List    2 Tue  4:30P- 5:30  Ballet        ");
    EXPECT_TRUE(byClass.texts().contains("April 12  Smith, Mary" + sp(19)));
    EXPECT_FALSE(w->lst1->isVisible());
}

TEST_F(RostersWindowTest, BirthdayLabelsOnTheThreeStocks) {
    write();
    frmLists* w = open();
    struct Case {
        int option;
        // Measured in twips and before the horizontal adjustment, which moves labels by 50 twips a
        // step and not by a character width.
        double firstX; // the first label's left edge
    } cases[] = {{0, 720}, {1, 680}, {2, 305}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Old text is put on the clipboard in each round, so that the check for an empty clipboard
        // shows the item has cleared it.
        fakes.clipboard.setText("old");
        fakes.dialogs.expectInput("Birthday List", "4");
        // The first round finds no earlier print job and gets the plain font question; the later
        // rounds are asked to confirm the font used before.
        if (fakes.printing.documents().empty())
            font();
        else
            fontAgain();
        run(w, "mnuBirthdayLabels");
        EXPECT_EQ(fakes.clipboard.text(), "");
        ASSERT_TRUE(w->Frame3->isVisible());
        w->optType[std::size_t(c.option)]->setChecked(true);
        ok();
        w->cmdPrintLabels->click();
        EXPECT_FALSE(w->Frame3->isVisible());
        const RecordingCanvas& doc = fakes.printing.lastDocument();
        const QStringList texts = doc.texts();
        // Exactly one label for each student: Brown holds class 2 twice and Smith is in two
        // classes, and neither may give a second label.
        EXPECT_EQ(texts.filter("Bo Brown").size(), 1);
        EXPECT_EQ(texts.filter("Mary Smith").size(), 1);
        EXPECT_EQ(texts.filter("Al Jones").size(), 0) << "no birth date";
        EXPECT_EQ(texts.filter("Ann Adams").size(), 0) << "temporarily deleted";
        EXPECT_EQ(doc.findText("Bo Brown")->x, state.print.HorizontalAdjust * 50 + c.firstX);
    }
    EXPECT_EQ(w->optType[2]->text(), "1\" x 2 5/8\" Laser / Ink Jet");
}

namespace {

// The earlier year 2023-24 of location 1, listed in the year list.
class WhoIsNotHereTest : public RostersWindowTest {
protected:
    void earlierYear(const QList<StudentRecord>& earlier, bool withFolder = true) {
        // All three years are in the list, but 2022-23 gets a year folder without the location's
        // folder below it. That gives a test a year which can be chosen but not read.
        state.config.YearList = {"0000-00", "2023-24", "2022-23"};
        QDir(school.dataRoot()).mkpath("2023-24");
        if (withFolder) {
            QDir(school.dataRoot()).mkpath("2023-24/STUDIO1");
            school.appendRecords(school.dataRoot() + "/2023-24/STUDIO1/STUDENTS.DAT", earlier);
        }
        QDir(school.dataRoot()).mkpath("2022-23");
    }
    // Queues the confirmation and then the year to be typed, the two boxes each run of the item
    // starts with, so it has to be called again before every run.
    void ask(const char* year) {
        fakes.dialogs.expectMessage("Who's Not Here?", Answer::Yes, "Is this what you want to do?")
            .expectInput("Who's Not Here? from What Year?", QString::fromLatin1(year));
    }
};

} // namespace

TEST_F(WhoIsNotHereTest, TwoStudentsAreShownButNotOffered) {
    // Smith is also in the current year and so drops out. Gone is listed in spite of the "t" code,
    // which marks a deletion in the earlier year.
    earlierYear({pupil(21, "Smith, Mary", "A"), pupil(90, "Gone, Gil", "tA"),
                 pupil(91, "Away, Abe", "A")});
    write();
    frmLists* w = open();
    ask("2023-24");
    run(w, "mnuWhoseNotHere");
    // The first line is the heading and the students follow in name order. With two names the
    // window stops here; the next test shows that three bring the offer to print.
    const QStringList lines = items(w->lst2);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "      Here are 2 students from 2023-24 who are not here in 0000-00.");
    EXPECT_TRUE(lines[1].startsWith("Away, Abe" + sp(16) + "     91  555-0101"));
    EXPECT_TRUE(lines[2].startsWith("Gone, Gil"));
    EXPECT_TRUE(fakes.printing.documents().empty());
}

TEST_F(WhoIsNotHereTest, ThreePrintedThenLabelledToGuardianAndStudent) {
    // Brown, number 24, is still enrolled in the current year, which leaves exactly the three
    // students that the offer needs.
    earlierYear({pupil(90, "Gone, Gil", "A"), pupil(91, "Away, Abe", "A"), pupil(92, "Lost, Lu", "A"),
                 pupil(24, "Brown, Bo", "A")});
    write();
    frmLists* w = open();
    ask("2023-24");
    fakes.dialogs.expectMessage("Who's Not Here?", Answer::Yes, "sent to your printer?");
    font();
    run(w, "mnuWhoseNotHere");
    const RecordingCanvas& doc = fakes.printing.lastDocument();
    const QStringList texts = doc.texts();
    // The printed heading has five blanks at its end that the one on the screen lacks.
    EXPECT_TRUE(texts.contains("      Here are 3 students from 2023-24 who are not here in 0000-00.     "));
    EXPECT_EQ(texts.filter("Away, Abe").size(), 1);

    struct Case {
        Answer guardian;
        const char* addressee;
    } cases[] = {{Answer::Yes, "Pat Parent"}, {Answer::No, "Abe Away"}};
    // The item is run anew for each addressee. Declining the printed list is what leads on to the
    // offer of labels.
    for (const Case& c : cases) {
        ask("2023-24");
        fakes.dialogs.expectMessage("Who's Not Here?", Answer::No, "sent to your printer?")
            .expectMessage("Mailing Labels for Who's Not Here??", Answer::Yes);
        run(w, "mnuWhoseNotHere");
        ASSERT_TRUE(w->frameNotHereLabels->isVisible());
        // The list printed earlier was a different job, so the first label run still gets the
        // plain font question and the second one the confirmation.
        if (c.guardian == Answer::Yes)
            font();
        else
            fontAgain();
        fakes.dialogs.expectMessage("Label Addressed To Guardian . . . ?", c.guardian);
        ok();
        w->cmdPrintNotHereLabels->click();
        const RecordingCanvas& labels = fakes.printing.lastDocument();
        const QStringList lines = labels.texts();
        // The three students share the guardian name "Pat Parent", which appears on each label,
        // while a student's own name appears on one.
        EXPECT_EQ(lines.filter(c.addressee).size(), c.guardian == Answer::Yes ? 3 : 1);
        // In name order: Away, Gone, Lost.
        const RecordingCanvas::Item* first = labels.findText("12 Oak St");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->x, state.print.HorizontalAdjust * 50 + 680);
    }
}

TEST_F(WhoIsNotHereTest, YearsThatListNobodyOrAreNotThere) {
    earlierYear({pupil(90, "Gone, Gil", "A")});
    write();
    frmLists* w = open();
    // The current year lists nobody.
    ask("0000-00");
    run(w, "mnuWhoseNotHere");
    EXPECT_EQ(items(w->lst2),
              QStringList{"      Here are 0 students from 0000-00 who are not here in 0000-00."});
    // A year not in the list.
    ask("1999-00");
    fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                "Brelvano can not find the year you entered.");
    run(w, "mnuWhoseNotHere");
    // A listed year without the location's folder names what is missing.
    ask("2022-23");
    fakes.dialogs.expectMessage("Who's Not Here?", Answer::OK, "2022-23");
    run(w, "mnuWhoseNotHere");
    // A listed year with its folder.
    ask("2023-24");
    run(w, "mnuWhoseNotHere");
    EXPECT_EQ(items(w->lst2).size(), 2);
}
