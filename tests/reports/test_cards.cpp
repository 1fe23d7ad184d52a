/*
 * Runs student record cards and schedule cards through PrintCards, PrintOneCardPerPage and the
 * frmCards window, and checks what reached the printer. The fixture builds a small school on disk.
 * A printing test queues the dialogs it expects with their answers, starts the run, then reads
 * pages, positions and text back from the recorded document or a PDF. The queue has to be filled
 * before the call, because the run asks its questions while it executes. Two things carry over
 * from run to run within a test: the sheet, which remembers held cards and how many are on the
 * current page, and env.state, whose print settings and message text a run may rewrite.
 */
#include "reports/cards.h"
#include "reports/windows/frmCards.h"

#include "queryschool.h"
#include "reports/labels.h"
#include "support/pdftext.h"
#include "support/typing.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <functional>

using namespace bv;
using namespace bv::test;
using namespace bv::cards;
using legacy::padTo;
using platform::Answer;

namespace {

// Four students in name order Adams, Baker, Carter, Dunn (Baker temporarily
// deleted by a "t" that is not the first code character), ten classes.
class CardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SchoolFixture& school = env.school;
        const auto pupil = [](int n, const char* name, const char* codes,
                              std::initializer_list<int> classes) {
            return QuerySchool::pupil(n, name, "9", "4", "2004", codes, classes, "Pat Parent",
                                      "likes tap");
        };
        StudentRecord adams = pupil(21, "Adams, Amy", "AB", {3, 7, 9});
        StudentRecord gap = pupil(24, "Dunn, Di", "A", {3, 0, 9});
        // Element 0 is overwritten with 2, the number of nonzero classes in {3, 0, 9}. The zero
        // stays between the two classes, so Dunn is the student whose second slot is empty.
        gap.Classes[0] = 2;
        // The records go in as Dunn, Adams, Baker, Carter, which is not name order. A test can
        // therefore tell a run by record position (Dunn first) from a run by name (Adams first).
        school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                             QList<StudentRecord>{gap, adams, pupil(22, "Baker, Ben", "At", {3}),
                                                  pupil(23, "Carter, Cy", "C", {7})});
        QList<ClassRecord> classes;
        for (int c = 1; c <= 10; ++c)
            classes << makeClass(c, "Mon", " 4:00P- 5:00", "Ballet " + QString::number(c), "1*16",
                                 60, "40.00");
        school.appendRecords(school.inYearStudio("CLASS.DAT"), classes);
        // The records must be on disk before the file is opened. A fatal failure here also keeps
        // the test body from running on a school that did not load.
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        auto& p = env.state.print;
        p.DefaultFontName = "Arial";
        p.DefaultFontSize = 10;
        p.PrintFontName = "Courier New";
        p.PrintFontSize = 10;
        p.VerticalAdjust = 2;
        env.state.handOver.HandOverText = "Welcome back";
    }

    FakeDialogs& boxes() { return env.fakes.dialogs; }
    // The whole school as a run list in name order. The order list counts from 1, so its element 0
    // is left out. The numbers are positions in the student file, not student numbers; position()
    // gives the same kind of value for one student.
    std::vector<int> all() {
        labels::EnsureNameOrders(env.state);
        return {env.state.files.StudentsByName.begin() + 1, env.state.files.StudentsByName.end()};
    }
    int position(int number) {
        labels::EnsureNameOrders(env.state);
        return StudentPosition(env.state, number);
    }
    // Queues the two boxes that open a run, in the order they appear. Yes to the first includes
    // Baker, who carries the "t" code; tests that pass No expect no card for him. A one-student
    // run asks "Card Printing" after these two, so that box is queued after this call.
    void expectRun(Answer includeDeleted = Answer::Yes) {
        boxes().expectMessage("Include Temporarily Deleted Student?", includeDeleted);
        boxes().expectMessage("Printing Cards", Answer::OK, "About to print the cards . . .");
    }
    // The closing box of a run; queue it last, after any "Card Printing" question.
    void expectDone() { boxes().expectMessage("Brelvano Ok . . ."); }
    // One record card of student 21, held in the printer: not yet printed.
    void holdOneCard(frmCards& w) {
        // The window must already have been through Form_Load. The click on cmdCommand[1] carries
        // out the whole run, so its boxes are queued before it. No to "Card Printing" is what
        // leaves the document open with the card on it, the state that holdsCards() reports.
        w.optType_Click(4);
        w.optWhom_Click(2);
        boxes().expectInput("Card for What Student?", "21");
        expectRun();
        boxes().expectMessage("Card Printing", Answer::No);
        expectDone();
        w.cmdCommand_Click(1);
    }
    // The header items of a document: page, top.
    std::vector<std::pair<int, double>> cardTops(const RecordingCanvas& doc) {
        // A card's header reads like "Adams, Amy (AB  ) No. 00021", so the text ") No. " picks out
        // one item per card. The size of the result is then the number of cards, and its order is
        // the order of printing.
        std::vector<std::pair<int, double>> out;
        for (const auto& item : doc.items(RecordingCanvas::Kind::Text))
            if (item.text.contains(") No. "))
                out.emplace_back(item.page, item.y);
        return out;
    }
    SchoolEnv env;
    // Passed to each direct PrintCards call of a test, so cards held by one call are still there
    // for the next. The fixture is built anew for each test, so nothing passes from test to test.
    CardSheet sheet;
};

} // namespace

// Four cards overflow the first sheet of both stocks. Kind 4 takes three to a page, 1660, 5980 and
// 10300, and the fourth returns to 1660 on page 2. Kind 5 takes two, so four cards fill two pages
// exactly.
TEST_F(CardsTest, LaserCardsFillTheirSheetsAtTheirTops) {
    using Tops = std::vector<std::pair<int, double>>;
    // VerticalAdjust 2: index cards from 1660 every 4320 twips, post cards at 2340 and 8280.
    struct Case {
        int kind;
        Tops tops;
    };
    const Case cases[] = {
        {4, {{1, 1660}, {1, 5980}, {1, 10300}, {2, 1660}}},
        {5, {{1, 2340}, {1, 8280}, {2, 2340}, {2, 8280}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Drops the documents of the previous kind, so that the count of one below belongs to this
        // run. The sheet is not replaced: kind 5 starts at the top of a page only because the kind
        // 4 run, which ended with one card on page 2, set CardsOnPage back to 0.
        env.fakes.printing = {};
        expectRun();
        expectDone();
        EXPECT_TRUE(PrintCards(env.ctx, sheet, CardRun{c.kind, all(), false, 0}));
        ASSERT_EQ(env.fakes.printing.documents().size(), 1u);
        const RecordingCanvas& doc = env.fakes.printing.lastDocument();
        EXPECT_EQ(cardTops(doc), c.tops);
        EXPECT_TRUE(doc.ended());
        EXPECT_EQ(sheet.CardsOnPage, 0);
    }
}

// Prints the same student four times on one sheet object. After No the document stays open and the
// next run adds its card at the next position; after Yes it ends and nothing is held. The fourth
// card finds three on the page and so opens page 2, still in the same document.
TEST_F(CardsTest, OneStudentRunsHeldOnOneSheetUntilTheFourthStartsANewOne) {
    const int adams = position(21);
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE(run);
        expectRun();
        boxes().expectMessage("Card Printing", run == 4 ? Answer::Yes : Answer::No,
                              "Start the Printing?");
        expectDone();
        PrintCards(env.ctx, sheet, CardRun{4, {adams}, true, 0});
        EXPECT_EQ(sheet.held, run < 4);
        const RecordingCanvas& doc = env.fakes.printing.lastDocument();
        EXPECT_EQ(doc.ended(), run == 4);
    }
    ASSERT_EQ(env.fakes.printing.documents().size(), 1u);
    EXPECT_EQ(cardTops(env.fakes.printing.lastDocument()),
              (std::vector<std::pair<int, double>>{{1, 1660}, {1, 5980}, {1, 10300}, {2, 1660}}));
    EXPECT_EQ(sheet.CardsOnPage, 0);
}

// Checks the class list on continuous cards, where slots fill left, right, then the next line.
// Adams with 3, 7, 9 gets 3 and 7 side by side and 9 below. Dunn with 3, 0, 9 gets 3 alone on the
// first line, since the zero takes the right cell instead of letting 9 move up.
TEST_F(CardsTest, ClassesFillTwoColumnsAndAnEmptySlotKeepsItsCell) {
    expectRun(Answer::No);
    expectDone();
    PrintCards(env.ctx, sheet, CardRun{0, all(), false, 0});
    const auto& doc = env.fakes.printing.lastDocument();
    // A card that would run past the page's end starts the next page whole.
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(doc.pageLines(2).value(0).startsWith(" Dunn, Di"))
        << doc.pageLines(2).join("\n").toStdString();
    // Both pages are joined into one list, so that a higher index means further on in the print
    // even across the page break before Dunn.
    const QStringList lines = doc.pageLines(1) + doc.pageLines(2);
    const QString c3 = "  3 Mon  4:00P- 5:00  Ballet 3";
    const QString c7 = "  7 Mon  4:00P- 5:00  Ballet 7";
    const QString c9 = "  9 Mon  4:00P- 5:00  Ballet 9";
    // Continuous cards: CardLeftColumn 4, the right column 44.
    const auto startingWith = [&](const QString& start, qsizetype from) {
        // Returns the index of the first line at or after "from" that begins with the text, or -1
        // when there is none; the assertions on the results catch the -1.
        for (qsizetype i = from; i < lines.size(); ++i)
            if (lines[i].startsWith(start))
                return i;
        return qsizetype(-1);
    };
    // Columns count from 1: three blanks put the left class at column 4, and padding its text to
    // 40 characters puts the right one at column 4 + 40 = 44.
    const qsizetype first = startingWith(QString(3, ' ') + c3.leftJustified(40) + c7, 0);
    ASSERT_GE(first, 0) << lines.join("\n").toStdString();
    EXPECT_EQ(lines[first + 1].trimmed(), c9.trimmed());
    // Dunn: class 3, an empty slot, class 9 on the next line.
    const qsizetype dunn = startingWith(QString(3, ' ') + c3, startingWith(" Dunn, Di", 0) + 1);
    const qsizetype dunnHeader = startingWith(" Dunn, Di", 0);
    ASSERT_GT(dunnHeader, first);
    ASSERT_GT(dunn, dunnHeader);
    // Comparing the whole trimmed line, not just its start, shows that nothing was printed in the
    // right-hand cell.
    EXPECT_EQ(lines[dunn].trimmed(), c3.trimmed());
    EXPECT_TRUE(lines[dunn + 1].startsWith(QString(3, ' ') + c9));
    // Baker's "t" is not his first code character: no card after No.
    const QString text = lines.join("\n");
    EXPECT_FALSE(text.contains("Baker")) << text.toStdString();
    EXPECT_TRUE(text.contains("Carter, Cy (C   ) No. 00023"));
}

TEST_F(CardsTest, RecordCardBodyLines) {
    // Compares the first seven lines of one card in full. Padding to 66 characters starts the
    // right-hand text at column 67, and the date, padded to 65, starts one column earlier. The age
    // is worked out for the date on the card: born Mar 12 2015, the student is 9 on Sep 03 2024.
    const int adams = position(21);
    expectRun();
    boxes().expectMessage("Card Printing", Answer::Yes);
    expectDone();
    PrintCards(env.ctx, sheet, CardRun{0, {adams}, true, 0});
    const QStringList lines = env.fakes.printing.lastDocument().pageLines(1);
    const QString left(3, ' ');
    EXPECT_EQ(lines.mid(0, 7).join("\n").toStdString(),
              (QStringList{" Adams, Amy (AB  ) No. 00021",
                           // The date at column CardRightColumn - 1, the rest at CardRightColumn.
                           (left + "12 Oak St  Springfield IL 62701").leftJustified(65) + "Sep 03 2024",
                           (left + "555-0101     or 555-0102     or --").leftJustified(66) + "Year: 2004",
                           (left + padTo("Pat Parent", 30) + " Tuition: $45.50").leftJustified(66) +
                               "Fam: 00000",
                           (left + "Birthday-Age: Mar 12 2015-9 ").leftJustified(66) + "Grade: 4 ",
                           left + "likes tap",
                           left + "B: 24   W: 22   H: 26   I: 20   O: 30  G: 48   H: 50   S: M    M: x   "})
                  .join("\n")
                  .toStdString());
}

// A horizontal adjustment below the limit of a stock is raised to it, and one above is left alone.
// The limit is -1 for kinds 4 and 0 and -4 for kind 7, so -3 becomes -1 on kind 4 but stays -3 on
// kind 5.
TEST_F(CardsTest, HorizontalAdjustIsRaisedToTheStocksFloorAndStays) {
    struct Case {
        int kind;
        int before;
        int after;
    };
    const Case cases[] = {{4, -3, -1}, {0, -3, -1}, {5, -3, -3}, {7, -6, -4}, {6, 2, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(RaisedHorizontalAdjust(c.kind, c.before), c.after) << c.kind;
    }
    env.state.print.HorizontalAdjust = -6;
    expectRun();
    expectDone();
    PrintCards(env.ctx, sheet, CardRun{5, all(), false, 0});
    // The run writes the raised value back into the shared print settings, so later runs start
    // from -4 and not from the -6 that was set.
    EXPECT_EQ(env.state.print.HorizontalAdjust, -4);
    // Post cards: header at column HorizontalAdjust + 18 = 14.
    const auto* header = env.fakes.printing.lastDocument().findText("Adams, Amy (AB  ) No. 00021");
    ASSERT_NE(header, nullptr);
    // Column 14 counts from 1, so 13 columns lie to its left. Each is 120 twips wide, which puts
    // the header at x = 1560.
    EXPECT_EQ(header->x, 13 * 120);
    EXPECT_FALSE(header->underline);
}

// The message is brought to 140 characters, then cut at the last blank among the first 73, and
// that blank is dropped. "Welcome back" padded has a blank at 73, giving lines of 72 and 67. With
// 70 letters and a blank at 71, the lines are 70 and 69. With no blank in reach the cut falls
// after character 73 and nothing is dropped, giving 73 and 67.
TEST_F(CardsTest, ScheduleMessageSplitsAtTheLastBlankUpToSeventyThree) {
    struct Case {
        QString message;
        QString first;
        QString second;
    };
    const QString word73 = QString(73, 'x');
    const Case cases[] = {
        // A short message: the padding holds the last blank up to 73.
        {"Welcome back", "Welcome back" + QString(60, ' '), QString(67, ' ')},
        {QString(70, 'a') + " bbbbbbb", QString(70, 'a'), "bbbbbbb" + QString(62, ' ')},
        {word73 + "yy zz", word73, "yy zz" + QString(62, ' ')},
        {QString(200, 'z'), QString(73, 'z'), QString(67, 'z')},
    };
    for (const Case& c : cases) {
        // SplitMessage pads or shortens the string it is given, so it gets a copy and the case
        // itself stays as written. The 200 letters come back as 140, which loses the last 60.
        QString text = c.message;
        const MessageLines lines = SplitMessage(text);
        EXPECT_EQ(text.size(), 140);
        EXPECT_EQ(lines.first, c.first);
        EXPECT_EQ(lines.second, c.second);
    }
}

TEST_F(CardsTest, ScheduleCardsPrintTheMessageAndTheScheduleHeading) {
    const int adams = position(21);
    expectRun();
    boxes().expectMessage("Card Printing", Answer::Yes);
    expectDone();
    PrintCards(env.ctx, sheet, CardRun{2, {adams}, true, 0});
    const RecordingCanvas& doc = env.fakes.printing.lastDocument();
    const QStringList texts = doc.texts();
    // The two halves of the message arrive as separate text items, one right after the other,
    // blanks included. The second is all blanks here and is still printed.
    const qsizetype welcome = texts.indexOf("Welcome back" + QString(60, ' '));
    ASSERT_GE(welcome, 0) << texts.join("|").toStdString();
    EXPECT_EQ(texts[welcome + 1], QString(67, ' '));
    const auto* heading = doc.findText("Class Schedule");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->underline);
    // Printing changes the stored message too: the 12 characters set by the fixture are 140
    // afterwards.
    EXPECT_EQ(env.state.handOver.HandOverText.size(), 140);
}

// A hundred matching students make one document of 99 cards and a second with 1. The opening and
// closing boxes are queued once only, so the change of document happens within one run and without
// another question.
TEST_F(CardsTest, NinetyNineCardsEndADocumentAndAnEmptyOneIsNeverSent) {
    QList<StudentRecord> more;
    for (int n = 100; n < 200; ++n)
        more << QuerySchool::pupil(n, qPrintable(QString("Zed, %1").arg(n)), "9", "4", "2004", "A",
                                   {1}, "G", "");
    env.school.appendRecords(env.school.inYearStudio("STUDENTS.DAT"), more);
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    // The name order was built for four students at most. Clearing it makes all() build a new one
    // that takes in the hundred added records.
    env.state.files.StudentsByName.clear();
    expectRun(Answer::No);
    expectDone();
    // Class 1: nobody of the first four, then the hundred.
    PrintCards(env.ctx, sheet, CardRun{4, all(), false, 1});
    const auto& docs = env.fakes.printing.documents();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(cardTops(*docs[0]).size(), 99u);
    EXPECT_EQ(cardTops(*docs[1]).size(), 1u);
    EXPECT_TRUE(docs[0]->ended() && docs[1]->ended());
}

// Prints one student per page with no printer present, so the run goes through "Printer Error" and
// the save dialog to a real PDF. Yes to "test?" limits it to the first two names, Adams and Baker.
// Baker is left out by the No, and no third student takes his place.
TEST_F(CardsTest, OnePagePerStudentToPdf) {
    env.fakes.printing.setHasPrinter(false);
    env.fakes.printing.setRealPdf(true);
    const QString pdf = env.school.inData("onepage.pdf");
    boxes().expectMessage("One SRC per Page", Answer::OK, "You will have an opportunity");
    boxes().expectMessage("Include Temporarily Deleted Student?", Answer::No,
                          "include Temporarily Deleted Students?");
    boxes().expectMessage("test?", Answer::Yes);
    boxes().expectMessage("Printer Error", Answer::Yes);
    boxes().expectSaveFile("Save Printout As", pdf);
    expectDone();
    // The test covers the first two in name order; Baker is skipped.
    EXPECT_TRUE(PrintOneCardPerPage(env.ctx, sheet, 0));
    // Runs of blanks shrink to one here, so the expected texts have single blanks: the code field
    // "AB  " is looked for as "AB ".
    const QString text = PdfText(pdf).simplified();
    EXPECT_TRUE(text.contains("Adams, Amy (AB ) No. 00021 - Sep 03 2024")) << text.toStdString();
    EXPECT_TRUE(text.contains("Guardian: Pat Parent Tuition: $45.50")) << text.toStdString();
    EXPECT_TRUE(text.contains("Code(s):")) << text.toStdString();
    EXPECT_TRUE(text.contains("Class Schedule")) << text.toStdString();
    EXPECT_TRUE(text.contains("3 Mon 4:00P- 5:00 Ballet 3 7 Mon 4:00P- 5:00 Ballet 7")) << text.toStdString();
    EXPECT_FALSE(text.contains("Baker")) << text.toStdString();
}

TEST_F(CardsTest, OnePageTestRunWithOneStudentPrintsThatStudent) {
    // A school of its own with a single student, because a test run covers the first two names and
    // must cope with just one. Its boxes are queued on one.fakes, since boxes() belongs to the
    // fixture's env. A printer is present this time, so "Printing Cards" comes in place of the
    // printer error and the save dialog.
    SchoolEnv one;
    one.school.appendRecords(one.school.inYearStudio("STUDENTS.DAT"),
                             QList<StudentRecord>{makeStudent(5, "Solo, Sam")});
    ASSERT_EQ(OpenStudentFile(one.ctx), Flow::Continue);
    one.fakes.dialogs.expectMessage("One SRC per Page", Answer::OK);
    one.fakes.dialogs.expectMessage("Include Temporarily Deleted Student?", Answer::No);
    one.fakes.dialogs.expectMessage("test?", Answer::Yes);
    one.fakes.dialogs.expectMessage("Printing Cards", Answer::OK, "About to print one per page . . .");
    one.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    PrintOneCardPerPage(one.ctx, sheet, 0);
    ASSERT_EQ(one.fakes.printing.documents().size(), 1u);
    EXPECT_NE(one.fakes.printing.lastDocument().findText("Solo, Sam"), nullptr);
}

// --- the window ------------------------------------------------------------------------------

TEST_F(CardsTest, WindowAsksForTheClassOrStudentAndRefusesBadRanges) {
    frmCards w(env.ctx);
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), "Print Student Record Cards & Student Schedule Cards");
    EXPECT_EQ(w.optType[1]->text(), QString::fromUtf8("3\u00bd\" x 6\" SRC Continuous Form"));
    // Type 8 leaves no choice of students, so the whole row is disabled; going back to type 4 must
    // enable it again.
    w.optType_Click(8);
    for (QRadioButton* o : w.optWhom)
        EXPECT_FALSE(o->isEnabled());
    w.optType_Click(4);
    EXPECT_TRUE(w.optWhom[2]->isEnabled());

    // Class 11 is one past the ten classes of the fixture.
    w.optWhom_Click(1);
    boxes().expectInput("Cards for What Class?", "11");
    boxes().expectMessage("Brelvano Data Entry Problem", Answer::OK, "There is no such Class Number.");
    w.cmdCommand_Click(1);

    w.optWhom_Click(2);
    boxes().expectInput("Card for What Student?", "99999");
    boxes().expectMessage("Brelvano Data Entry Problem", Answer::OK, "can't find Student 99999.");
    w.cmdCommand_Click(1);
    // The failed search for student 99999 must not leave this flag set for whatever looks up a
    // student next.
    EXPECT_EQ(env.state.handOver.LookupFailed, 0);

    // For a range the first click only opens the frame; the run starts from the frame's own OK
    // button. isVisibleTo() is used because the window itself is not shown, and isVisible() would
    // be false for everything in it.
    w.optWhom_Click(3);
    w.cmdCommand_Click(1);
    EXPECT_TRUE(w.frameWhatStudents->isVisibleTo(&w));
    // From 3 to 2 runs backwards. The refusal empties both fields, so the range has to be typed
    // again in full.
    w.txtFromStudent->setText("3");
    w.txtToStudent->setText("2");
    boxes().expectMessage("Brelvano Data Entry Problem", Answer::OK,
                          "You have not entered valid Record Numbers\r\nin chronological sequence.");
    w.cmdOkWhatStudents_Click();
    EXPECT_TRUE(w.txtFromStudent->text().isEmpty());
    EXPECT_TRUE(w.txtToStudent->text().isEmpty());
    // Record positions 1 and 2 of the file: Dunn, then Adams.
    w.txtFromStudent->setText("1");
    w.txtToStudent->setText("2");
    expectRun();
    expectDone();
    w.cmdOkWhatStudents_Click();
    EXPECT_FALSE(w.frameWhatStudents->isVisibleTo(&w));
    const QStringList texts = env.fakes.printing.lastDocument().texts();
    EXPECT_LT(texts.indexOf("Dunn, Di (A   ) No. 00024"), texts.indexOf("Adams, Amy (AB  ) No. 00021"));
    EXPECT_TRUE(boxes().shown().size() > 0);
    boxes().verifyAllUsed();
}

// The long caption was cut short in the title bar of a window 6,720 twips wide.
TEST_F(CardsTest, WindowIsWideEnoughForItsCaptionAndStaysOnTheScreen) {
    frmCards w(env.ctx);
    w.Form_Load();
    QFont bold = w.font();
    bold.setBold(true);
    // The caption is measured in the window's font made bold, with 100 pixels to spare. The limit
    // below keeps the window within 984 pixels.
    EXPECT_GE(w.width(), QFontMetrics(bold).horizontalAdvance(w.windowTitle()) + 100);
    EXPECT_LE(w.width(), 1024 - 40);
}

// With "From . . . To . . ." chosen, the range frame shows its note whole and
// nothing stands over it: the font label and the buttons are below the frame,
// inside the window, on the screen.
TEST_F(CardsTest, TheRangeFrameShowsItsNoteWholeWithNothingOverIt) {
    frmCards w(env.ctx);
    w.Form_Load();
    // Shown for real, because the checks below rely on isVisible() and on the geometry of a
    // laid-out window.
    w.show();
    w.optWhom_Click(3);
    w.cmdCommand_Click(1);
    ASSERT_TRUE(w.frameWhatStudents->isVisible());
    auto* note = w.frameWhatStudents->findChild<QLabel*>("lblRange");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "Enter above two student Record Numbers in chronological order.");
    // The note wraps, so the height it needs depends on its width; a lower label would cut off its
    // last line.
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
    EXPECT_TRUE(w.frameWhatStudents->contentsRect().contains(note->geometry()));
    const QRect frame = w.frameWhatStudents->geometry();
    EXPECT_EQ(w.Label1->text(), "Font Not Selected");
    std::vector<QWidget*> below{w.Label1, w.cmdCommand[0], w.cmdCommand[1], w.cmdNudge,
                                w.cmdFind, w.cmdHelp, w.cmdEsc};
    for (QWidget* control : below) {
        SCOPED_TRACE(control->objectName().toStdString());
        // QRect::bottom() is the last row inside the frame, so a control on the very next row
        // passes and one that overlaps by a single pixel does not.
        EXPECT_GT(control->y(), frame.bottom());
        EXPECT_TRUE(w.rect().contains(control->geometry()));
    }
    EXPECT_GT(w.cmdEsc->y(), w.Label1->geometry().bottom());
    EXPECT_TRUE(w.screen()->availableGeometry().contains(w.frameGeometry()));
}

TEST_F(CardsTest, ScheduleMessageLeftUnsavedStopsTheRun) {
    frmCards w(env.ctx);
    w.Form_Load();
    w.optType_Click(2);
    env.state.handOver.CallerCode = "M";
    boxes().expectMessage("SSC Message", Answer::No, "The current SSC Message is:\r\n\r\nWelcome back");
    // No to the message question opens the editor as a modal window. The handler closes it unsaved
    // and has to be in place before the click, which does not return until the editor is gone.
    boxes().setModalHandler([](QWidget* window) {
        static_cast<QDialog*>(window)->reject(); // left without saving
        return 0;
    });
    w.cmdCommand_Click(1);
    EXPECT_TRUE(env.fakes.printing.documents().empty());
    // The run must leave the caller code as it found it, even when it stops half way.
    EXPECT_EQ(env.state.handOver.CallerCode, "M");
}

TEST_F(CardsTest, EscWithHeldCardsAsksFirstAndYesPrintsThem) {
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(int(answer));
        env.fakes.printing = {};
        // The sheet in env.state.print outlives the window, so it is cleared with the printer
        // before the second answer; otherwise the next window could start from the first one's
        // cards.
        env.state.print.OpenSheet.reset();
        frmCards w(env.ctx);
        w.Form_Load();
        holdOneCard(w);
        EXPECT_TRUE(w.holdsCards());
        EXPECT_FALSE(env.fakes.printing.lastDocument().ended());
        boxes().expectMessage("Exiting Cards", answer, "click the YES button to print them");
        w.cmdEsc_Click();
        EXPECT_EQ(env.fakes.printing.lastDocument().ended(), answer == Answer::Yes);
        EXPECT_EQ(env.state.config.CodeDefinitions.size(), 55);
    }
}

// Esc or the close box on the question keeps the held cards and the window,
// whether Esc or the close box asked it; with nothing held the close box still
// leaves as No does.
TEST_F(CardsTest, EscOnTheExitQuestionKeepsTheHeldCards) {
    frmCards w(env.ctx);
    w.Form_Load();
    w.show();
    holdOneCard(w);
    ASSERT_TRUE(w.holdsCards());
    // Tries four combinations, Esc and the close box as the way in and as the way out of the
    // question. One held card serves for all of them, because each dismissal must leave it
    // untouched.
    for (const bool byCloseBox : {false, true}) {
        for (const auto how : {FakeDialogs::Dismissal::Escape, FakeDialogs::Dismissal::CloseBox}) {
            boxes().expectMessageDismissed("Exiting Cards", how, "click the YES button to print them");
            if (byCloseBox)
                w.close();
            else
                w.cmdEsc_Click();
            boxes().verifyAllUsed();
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(w.holdsCards());
            EXPECT_FALSE(env.fakes.printing.lastDocument().ended());
        }
    }

    frmCards empty(env.ctx);
    empty.Form_Load();
    empty.show();
    boxes().expectMessageDismissed("Exiting Cards", FakeDialogs::Dismissal::Escape);
    empty.close();
    boxes().verifyAllUsed();
    EXPECT_FALSE(empty.isVisible());
    // With no cards held, the dismissed question counts as No and the window closes.
    EXPECT_EQ(boxes().shown().back().answer, Answer::No);
}

// A click on "All Students", then the arrows choose the option they reach in
// the row, Enter on it changes nothing more, and Alt+P prints for what is
// chosen: one student's card, a class's, or everyone's.
TEST_F(CardsTest, TheArrowsChooseForWhomAltPPrints) {
    struct Case {
        const char* keys;
        int chosen;
        std::function<void()> asked; // what Alt+P asks before the run
        QStringList cards;
    };
    const auto oneStudent = [this] {
        boxes().expectInput("Card for What Student?", QString("21"));
        expectRun();
        // Yes ends the document at once, so no held card is left for the case that follows.
        boxes().expectMessage("Card Printing", Answer::Yes, "Start the Printing?");
    };
    const Case cases[] = {
        {"Down Down", 2, oneStudent, {"Adams, Amy (AB  ) No. 00021"}},
        {"Down Down Enter", 2, oneStudent, {"Adams, Amy (AB  ) No. 00021"}},
        {"Down Down Up", 1,
         [this] {
             boxes().expectInput("Cards for What Class?", QString("7"));
             expectRun();
         },
         {"Adams, Amy (AB  ) No. 00021", "Carter, Cy (C   ) No. 00023"}},
        {"", 0, [this] { expectRun(); },
         {"Adams, Amy (AB  ) No. 00021", "Baker, Ben (At  ) No. 00022",
          "Carter, Cy (C   ) No. 00023", "Dunn, Di (A   ) No. 00024"}},
    };
    // Each case calls its own "asked" just before Alt+P, so only the boxes of that case are
    // queued. "Down Down Up" goes from option 0 to 1, 2 and back to 1, and class 7 then gives
    // Adams and Carter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        env.fakes.printing = {};
        frmCards w(env.ctx);
        w.Form_Load();
        // Keyboard focus exists only in an active window; without this the focus check and the key
        // presses would have no target.
        ASSERT_TRUE(ShowActive(&w));
        // A radio button reacts only over its indicator and caption, not over its full width, so
        // the click goes near the left edge instead of the centre.
        QTest::mouseClick(w.optWhom[0], Qt::LeftButton, {}, QPoint(6, w.optWhom[0]->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), w.optWhom[0]);
        PressKeysAsX(c.keys);
        ExpectKeysOnTheChosenOption(w.optWhom, c.chosen);
        c.asked();
        expectDone();
        ChordAsX(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        // Lets events run until the queued boxes have been used, as the run may start only after
        // the key press has been delivered.
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxes().pending() == 0; }));
        boxes().verifyAllUsed();
        ASSERT_EQ(env.fakes.printing.documents().size(), 1u);
        EXPECT_EQ(env.fakes.printing.lastDocument().texts().filter(") No. "), c.cards);
    }
}
