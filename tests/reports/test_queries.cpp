/*
 * Runs the student and family queries, and the window that starts them, against a small sample
 * school whose input boxes, message boxes, clipboard and printer are fakes. A test scripts the
 * answers first, then runs a query, and last compares the returned lines, the clipboard text, the
 * printed document or the boxes with exact expected values. The functions that turn a list line
 * back into an account need no school data and are checked from a table of lines. The window tests
 * build on the same fixture, but choose an option and press OK through the click handlers instead
 * of calling a query themselves.
 */
#include "reports/queries.h"
#include "reports/incomequeries.h"
#include "reports/windows/frmQuery.h"

#include "queryschool.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <optional>

using namespace bv;
using namespace bv::test;
using namespace bv::queries;
using platform::Answer;

namespace {

using Query = std::function<QueryShown(AppContext&, const QueryChoice&)>;

// GoogleTest builds a new object of this class for each test, so records appended, settings
// changed or clipboard text left by one test can't reach the next. Loops inside a single test do
// share the one school, which is why they reset what they compare.
class QueriesTest : public ::testing::Test {
protected:
    FakeDialogs& boxes() { return s.env.fakes.dialogs; }
    QString clipboard() { return s.env.fakes.clipboard.text(); }
    // The name each data line holds, found as the students' and families' names.
    static QStringList namesIn(const QStringList& lines) {
        // Full student names stand before the bare family names, and the inner loop stops at its
        // first hit. So a line with "Baker, Ben" gives that name alone and not "Baker" as well. A
        // line without a known name, such as a heading, adds nothing, so callers may pass the
        // whole list.
        QStringList out;
        for (const QString& l : lines)
            for (const char* n : {"Adams, Amy", "Baker, Ben", "Carter, Cy", "Dunn, Di", "Evans, Eve",
                                  "Baker", "Evans"})
                if (l.contains(QString::fromLatin1(n))) {
                    out << QString::fromLatin1(n);
                    break;
                }
        return out;
    }
    QuerySchool s;
};

} // namespace

// --- lists of students: input -> names listed, box, clipboard ---------------------------------

TEST_F(QueriesTest, AgeYearGradeAndClassCountListTheMatchingStudents) {
    // asksClipboard is false for the class-count query, which goes from its input straight to the
    // closing box. The closing text may be just a part of the full message.
    struct Case {
        const char* what;
        Query query;
        const char* inputTitle;
        QString input;
        bool filter;
        bool asksClipboard;
        QStringList names;
        const char* boxTitle;
        QString boxText;
    };
    // The ages are Amy 9, Di 12 and Eve 10, so "9+" takes in the bound itself, and "7-" also finds
    // students whose blank age counts as 0. A blank typed before the grade is kept: " 4" gives the
    // title "Grade  4 List" with two blanks and matches nobody, while "4" finds two students.
    // "abc" is counted as 0 classes, yet the title repeats it as typed.
    const Case cases[] = {
        {"9 and older", ListAge, "? ? Who is this Age ? ?", "9+", false, true,
         {"Adams, Amy", "Dunn, Di", "Evans, Eve"}, "Age 9+", "There are 3 students on this list."},
        {"7 and under, blank age counts 0", ListAge, "? ? Who is this Age ? ?", "7-", false, true,
         {"Baker, Ben", "Carter, Cy"}, "Age 7-", "There are 2 students on this list."},
        {"the filter judges each record", ListAge, "? ? Who is this Age ? ?", "7-", true, true,
         {"Carter, Cy"}, "Age 7-", "There are 1 students"},
        {"exact year", ListYearEnrolled, "? ? Year Enrolled ? ?", "2004", false, true,
         {"Adams, Amy", "Carter, Cy"}, "Students with Year 2004", "Finished.  There are 2 students"},
        {"grade with a blank before it", ListGrade, "? Have Grade; Find Students ?", " 4", false,
         true, {}, "Grade  4 List", "There are 0 active students in Grade  4."},
        {"grade alone, either side blank", ListGrade, "? Have Grade; Find Students ?", "4", false,
         true, {"Adams, Amy", "Baker, Ben"}, "Grade 4 List", "There are 2 active students in Grade 4."},
        {"no classes, never a deleted one", ListByClassCount, "? ? In How Many Classes ? ?", "0",
         false, false, {"Evans, Eve"}, "Students Who Are In 0 Classes",
         "There are 1 active students on this list."},
        {"letters read as 0", ListByClassCount, "? ? In How Many Classes ? ?", "abc", false, false,
         {"Evans, Eve"}, "Students Who Are In abc Classes", "There are 1 active students"},
        {"two classes", ListByClassCount, "? ? In How Many Classes ? ?", "2", false, false,
         {"Adams, Amy"}, "Students Who Are In 2 Classes", "There are 1 active students"},
        {"postal code part", ListPostalCode, "? ? Postal Code ? ?", "6270", false, true,
         {"Adams, Amy", "Baker, Ben", "Carter, Cy"}, "6270 Postal (Zip) Codes",
         "There are 3 students on this list of 6270 Postal Codes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The boxes are scripted in the order the query opens them: the input, then the clipboard
        // question where there is one, then the closing box with the count.
        boxes().expectInput(c.inputTitle, c.input);
        if (c.asksClipboard)
            boxes().expectMessage("Clipboard?", Answer::No);
        boxes().expectMessage(c.boxTitle, Answer::OK, c.boxText);
        // The first value of QueryChoice asks for printing and the second turns the filter on.
        // With printing off the lines come back in the result.
        const QueryShown shown = c.query(s.env.ctx, QueryChoice{false, c.filter});
        EXPECT_EQ(shown.list, ResultList::Lst1);
        // The names are compared as a list, so this fixes their order as well as who is on it.
        EXPECT_EQ(namesIn(shown.lines), c.names);
        // Checked inside the loop, so that a box that never opened is reported under its own case
        // and its answer isn't left for the next one.
        boxes().verifyAllUsed();
    }
}

TEST_F(QueriesTest, OutOfRangeAndEmptyAnswersEndSilentlyAndEmptyTheClipboardFirst) {
    // clears tells whether the query empties the clipboard before it judges the answer. Queries
    // with clears set to false must leave the old text alone when the answer is empty.
    struct Case {
        Query query;
        const char* inputTitle;
        QString input;
        bool clears;
    };
    // Ages 1, 100 and 9999 and the year 1959 are refused without a closing box, unlike a valid
    // search that finds nobody, which still reports a count of 0. The payment memo query clears
    // the clipboard even on an empty answer, unlike the guardian, address and e-mail searches.
    const Case cases[] = {
        {ListAge, "? ? Who is this Age ? ?", "100", true},
        {ListAge, "? ? Who is this Age ? ?", "9999", true},
        {ListAge, "? ? Who is this Age ? ?", "1", true},
        {ListYearEnrolled, "? ? Year Enrolled ? ?", "1959", true},
        {ListYearEnrolled, "? ? Year Enrolled ? ?", "", true},
        {ListMisc, "? ? Misc ? ?", "", true},
        {ListPostalCode, "? ? Postal Code ? ?", "", true},
        {ListGrade, "? Have Grade; Find Students ?", "", true},
        {FindByGuardian, "? Have Guardian; Find Student ?", "", false},
        {FindByAddress, "? Have Address; Find Student ?", "", false},
        {FindByEMail, "? Have E-Mail Address; Find Student/Family ?", "", false},
        {ListByClassCount, "? ? In How Many Classes ? ?", "", false},
        {FindPaymentsByMemo, "? Find Transaction ?", "", true},
    };
    for (const Case& c : cases) {
        // The inner parentheses are needed: they build a QString first, which then becomes a
        // std::string. Without them two plain character pointers would be added, which doesn't
        // compile.
        SCOPED_TRACE(c.inputTitle + (" " + c.input).toStdString());
        // Set again in each round, because an earlier query that cleared the clipboard would
        // otherwise make a later one look as if it had done so too.
        s.env.fakes.clipboard.setText("old");
        boxes().expectInput(c.inputTitle, c.input);
        EXPECT_EQ(c.query(s.env.ctx, QueryChoice{}).list, ResultList::None);
        EXPECT_EQ(clipboard(), c.clears ? "" : "old");
        // The input box being the last one shown proves that no message followed it.
        EXPECT_EQ(boxes().shown().back().kind, FakeDialogs::Kind::Input);
        boxes().verifyAllUsed();
    }
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());
}

TEST_F(QueriesTest, AgeListLinesAndClipboardBytes) {
    boxes().expectInput("? ? Who is this Age ? ?", "9+");
    boxes().expectMessage("Clipboard?", Answer::Yes);
    // Answering Yes adds a second paragraph to the closing box, after the count.
    boxes().expectMessage("Age 9+", Answer::OK,
                          "There are 3 students on this list.\r\n\r\nThe list has been sent to "
                          "Windows Clipboard.");
    const QueryShown shown = ListAge(s.env.ctx, {});
    // The list has a heading, an empty line and then the students behind a margin of 15 blanks.
    // The age takes two places, so 9 is followed by a blank and 12 is not.
    EXPECT_EQ(shown.lines, (QStringList{QString(17, ' ') + "Students Who Are Age 9+", "",
                                        QString(15, ' ') + "Adams, Amy               9 ",
                                        QString(15, ' ') + "Dunn, Di                 12",
                                        QString(15, ' ') + "Evans, Eve               10"}));
    // The clipboard copy drops the left margins of the list, and its student lines end in a line
    // feed, whereas the lists in the next test end theirs in a carriage return.
    EXPECT_EQ(clipboard(), "Students Who Are Age 9+\n\r \r"
                           "Adams, Amy               9 \n"
                           "Dunn, Di                 12\n"
                           "Evans, Eve               10\n"
                           " \nThere are 3students on this list\n");
}

TEST_F(QueriesTest, GradeYearMiscAndPostalClipboardTextsEndLinesWithCarriageReturns) {
    struct Case {
        Query query;
        const char* inputTitle;
        QString input;
        const char* boxTitle;
        QString clip;
    };
    // Student names stand here without margin or padding. In the Misc text a line holding one
    // blank separates the students from the families: Amy comes first, then Baker and Evans.
    const Case cases[] = {
        {ListGrade, "? Have Grade; Find Students ?", "4", "Grade 4 List",
         "Students Who Are In Grade 4\n\r \rAdams, Amy\rBaker, Ben\r"},
        {ListYearEnrolled, "? ? Year Enrolled ? ?", "2004", "Students with Year 2004",
         "Students with Year 2004\n\r \rAdams, Amy\rCarter, Cy\r"},
        {ListMisc, "? ? Misc ? ?", "tap", "tap",
         "Students and Families with tap in the Misc field\n\r \rAdams, Amy\r \rBaker\rEvans\r"},
        {ListPostalCode, "? ? Postal Code ? ?", "4410", "4410 Postal (Zip) Codes",
         "Students with Postal Code 4410\n\r \rEvans, Eve\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boxTitle);
        boxes().expectInput(c.inputTitle, c.input);
        boxes().expectMessage("Clipboard?", Answer::Yes);
        // The expected text is a fragment that leaves out the first letter, so it fits both "Sent"
        // and "sent" at that place.
        boxes().expectMessage(c.boxTitle, Answer::OK, "ent to Windows Clipboard.");
        c.query(s.env.ctx, QueryChoice{});
        EXPECT_EQ(clipboard(), c.clip);
        boxes().verifyAllUsed();
    }
}

TEST_F(QueriesTest, MiscIsCaseSensitiveListsFamiliesAfterStudentsAndFiltersFamiliesByTheirFlag) {
    for (const bool filter : {false, true}) {
        boxes().expectInput("? ? Misc ? ?", "tap");
        boxes().expectMessage("Clipboard?", Answer::No);
        boxes().expectMessage("tap", Answer::OK, "Finished.  \r\n\r\nHave A Nice Day");
        const QueryShown shown = ListMisc(s.env.ctx, QueryChoice{false, filter});
        // Turning the filter on removes the Baker family and keeps Evans, while Amy stays in both
        // runs. Family names are padded to 30 characters but the student's name is not, so the
        // padding must be part of the comparison.
        const QStringList expected =
            filter ? QStringList{QString(12, ' ') + "Adams, Amy", "",
                                 QString(12, ' ') + legacy::padTo("Evans", 30)}
                   : QStringList{QString(12, ' ') + "Adams, Amy", "",
                                 QString(12, ' ') + legacy::padTo("Baker", 30),
                                 QString(12, ' ') + legacy::padTo("Evans", 30)};
        // The first two lines, the heading and the line below it, are skipped.
        EXPECT_EQ(shown.lines.mid(2), expected);
    }
}

TEST_F(QueriesTest, FindingQueriesShowNumberedLinesIgnoringCase) {
    boxes().expectInput("? Have Guardian; Find Student ?", "green");
    QueryShown shown = FindByGuardian(s.env.ctx, {});
    // Searches that find accounts begin with four lines: heading, blank, a hint about
    // double-clicking, blank. Results therefore start at index 4, and the checks below cut the
    // list there.
    EXPECT_EQ(shown.lines.mid(0, 4),
              (QStringList{QString(12, ' ') + "Students with Guardian green", " ",
                           "  (Double-click a student to go to that SRD.)", " "}));
    // The text may stand anywhere in the guardian's name, so "green" finds Pat Green, Sam Greenway
    // and Green Pat. The student number is right-aligned in five places at the start of the line,
    // where StudentOfLine reads it back after a double click.
    EXPECT_EQ(shown.lines.mid(4),
              (QStringList{"   21 Adams, Amy               " + legacy::padTo("Pat Green", 30),
                           "   22 Baker, Ben               " + legacy::padTo("Sam Greenway", 30),
                           "   24 Dunn, Di                 " + legacy::padTo("Green Pat", 30)}));
    boxes().expectInput("? Have Guardian; Find Student ?", "GREEN");
    // With the filter on, Amy alone is left of the three students found before. The capitals in
    // the input make no difference.
    EXPECT_EQ(namesIn(FindByGuardian(s.env.ctx, QueryChoice{false, true}).lines.mid(4)),
              QStringList{"Adams, Amy"});

    // A text in two phones of one student lists that student twice.
    boxes().expectInput("Brelvano", "555-777");
    shown = FindByPhone(s.env.ctx, {});
    // "555-777" is the beginning of both 555-7777 and 555-7770, so student 23 gets one line for
    // each number.
    EXPECT_EQ(shown.lines.mid(4), (QStringList{"   23 Carter, Cy               555-7777    ",
                                               "   23 Carter, Cy               555-7770    "}));
    EXPECT_EQ(shown.lines[2], QString(8, ' ') + "(Double-click a student to go to that SRD.)");

    boxes().expectInput("? Have Address; Find Student ?", "OAK");
    // Four heading lines plus five matches.
    EXPECT_EQ(FindByAddress(s.env.ctx, {}).lines.size(), 4 + 5);
}

TEST_F(QueriesTest, EMailQueryListsAStudentOnceAndSkipsNumbersOfNoStudent) {
    // The addresses are padded to 40 characters before they are stored. The expected lines below
    // carry no such padding, so the query must trim it. The number is narrowed to 16 bits, so test
    // numbers have to fit that range.
    auto mail = [](int n, const char* a1, const char* a2) {
        EMailAddressRecord r;
        r.Number = int16_t(n);
        r.Address1 = legacy::padTo(QString::fromLatin1(a1), 40);
        r.Address2 = legacy::padTo(QString::fromLatin1(a2), 40);
        return r;
    };
    s.env.school.appendRecords(s.env.school.inData("StRD2.dat"),
                               QList<EMailAddressRecord>{mail(99, "ghost@x.com", ""),
                                                         mail(21, "amy@x.com", "amy2@x.com"),
                                                         mail(23, "cy@ex.com", "")});
    boxes().expectInput("? Have E-Mail Address; Find Student/Family ?", "X.COM");
    const QueryShown shown = FindByEMail(s.env.ctx, {});
    EXPECT_EQ(shown.list, ResultList::Lst1Wide);
    EXPECT_EQ(shown.lines[0], " Students with \"X.COM\" in an E-Mail Address");
    // Both addresses are printed whichever of them matched. When the second is empty, the comma
    // and blank after the first remain.
    EXPECT_EQ(shown.lines.mid(4), (QStringList{"   21  Adams, Amy amy@x.com, amy2@x.com",
                                               "   23  Carter, Cy cy@ex.com, "}));
}

TEST_F(QueriesTest, DoubleClickedLinesNameTheirAccount) {
    struct Case {
        std::function<LineAccount(const QString&)> parse;
        QString line;
        bool family;
        int number;
    };
    // A number of 0 means the line names no account, as with headings, age lists and non-student
    // transactions. "S-" marks a student and "F-" a family, and leading zeros are dropped:
    // "S-00045" gives 45. StudentOfLine needs the number at the front, so the 9 at the end of an
    // age line isn't taken for an account.
    const Case cases[] = {
        {StudentOfLine, "   21 Adams, Amy", false, 21},
        {StudentOfLine, QString(12, ' ') + "Students with Guardian x", false, 0},
        {StudentOfLine, QString(15, ' ') + "Adams, Amy               9 ", false, 0},
        {StudentOfLine, "t Adams, Amy", false, 0},
        {AccountOfReferenceLine, "S-00045, Tr 7 - REF", false, 45},
        {AccountOfReferenceLine, "F-00012, Tr 8 - REF", true, 12},
        {AccountOfReferenceLine, "NonStud, Tr 9 - REF", false, 0},
        {AccountOfMemoLine, " " + legacy::padTo("Adams, Amy", 25) + " S-00021, Tr 00003 - x", false, 21},
        {AccountOfMemoLine, " " + legacy::padTo("Baker", 25) + " F-00001, Tr 00004 - x", true, 1},
        {AccountOfMemoLine, " A Non-Student Transaction        , Tr 00005 - x", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const LineAccount a = c.parse(c.line);
        EXPECT_EQ(a.number, c.number);
        // With number 0 there is no account for the family flag to describe, so it is left
        // unchecked.
        if (c.number > 0) {
            EXPECT_EQ(a.family, c.family);
        }
    }
}

// --- printed forms ---------------------------------------------------------------------------

TEST_F(QueriesTest, PrintedAgeListPutsNamesInTwoColumnsAndCountsAtColumnSix) {
    boxes().expectInput("? ? Who is this Age ? ?", "9+");
    boxes().expectMessage("Clipboard?", Answer::No);
    const QueryShown shown = ListAge(s.env.ctx, QueryChoice{true, false});
    // A printed query returns no list, so there is nothing for a window to show.
    EXPECT_EQ(shown.list, ResultList::None);
    ASSERT_EQ(s.env.fakes.printing.documents().size(), 1u);
    const RecordingCanvas& doc = s.env.fakes.printing.lastDocument();
    // 10 points: 120 twips a column.
    const auto* adams = doc.findText("Adams, Amy (9)");
    const auto* dunn = doc.findText("Dunn, Di (12)");
    const auto* evans = doc.findText("Evans, Eve (10)");
    // Stops the test here if a name wasn't printed, because the pointers are used below.
    ASSERT_TRUE(adams && dunn && evans);
    // Positions count from zero: column 12 starts at 11 * 120 = 1320 twips and column 54 at 53 *
    // 120 = 6360. The names run across before they run down, so Adams and Dunn share a row and
    // Evans begins the next one on the left.
    EXPECT_EQ(adams->x, 11 * 120);
    EXPECT_EQ(dunn->x, 53 * 120);
    EXPECT_EQ(dunn->y, adams->y);
    EXPECT_EQ(evans->x, 11 * 120);
    EXPECT_GT(evans->y, adams->y);
    const auto* total = doc.findText("There are 3 students on this list.");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->x, 5 * 120);
    EXPECT_TRUE(doc.ended());
}

TEST_F(QueriesTest, PrintedClassCountListStartsAtColumnTwentyEightLessTheNumber) {
    boxes().expectInput("? ? In How Many Classes ? ?", "2");
    ListByClassCount(s.env.ctx, QueryChoice{true, false});
    const RecordingCanvas& doc = s.env.fakes.printing.lastDocument();
    const auto* line = doc.findText("Adams, Amy");
    ASSERT_NE(line, nullptr);
    // findText also finds an entry by part of its text, so the full text is compared separately.
    // The two numbers after the padded name go with the count of two classes asked for.
    EXPECT_EQ(line->text, legacy::padTo("Adams, Amy", 30) + " 3 7");
    // 28 less 2 is column 26, whose left edge lies at 25 * 120 = 3000 twips.
    EXPECT_EQ(line->x, 25 * 120);
    EXPECT_NE(doc.findText("There are 1 active students on this list."), nullptr);
    // A number past 28 prints at column 1.
    s.env.fakes.printing = {};
    boxes().expectInput("? ? In How Many Classes ? ?", "99999");
    ListByClassCount(s.env.ctx, QueryChoice{true, false});
    EXPECT_NE(s.env.fakes.printing.lastDocument().findText("There are 0 active students"), nullptr);
}

TEST_F(QueriesTest, CancelledPrinterConfirmationBeepsAndPrintsNothing) {
    // Two copies bring up the confirmation box; the print tests above keep the default and script
    // no such box. Cancelling must leave no document, not even an empty one.
    s.env.state.print.PrinterCopies = 2;
    boxes().expectInput("? ? Year Enrolled ? ?", "2004");
    boxes().expectMessage("Clipboard?", Answer::No);
    boxes().expectMessage("Printer Configuration Validation", Answer::Cancel);
    EXPECT_EQ(ListYearEnrolled(s.env.ctx, QueryChoice{true, false}).list, ResultList::None);
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());
    EXPECT_EQ(boxes().beeps(), 1);
}

// --- the window ----------------------------------------------------------------------------------

namespace {

// Adds the query window to the school fixture. Form_Load is called by hand, and the tests ask
// isVisibleTo, which tells whether a widget would show inside its window even if the window itself
// isn't on screen.
class QueryWindowTest : public QueriesTest {
protected:
    void SetUp() override {
        // Has to be set before the window loads, since the suffix becomes part of its title.
        s.env.state.config.LocationCaptionSuffix = " - North";
        w = std::make_unique<frmQuery>(s.env.ctx);
        w->Form_Load();
    }
    // Members of the derived class are destroyed before those of the base, so the window goes
    // before the school whose context it was given.
    std::unique_ptr<frmQuery> w;
};

} // namespace

TEST_F(QueryWindowTest, OpensFreshWithDisplayChosenAndPrintOff) {
    EXPECT_EQ(w->windowTitle(), "Query for 0000-00 - North");
    EXPECT_EQ(w->optQ[12]->text(), "Have E-Mail Address, Find Student");
    EXPECT_EQ(w->optQ[6]->toolTip(),
              " List Of All Students & Families With A Common Entry In The Misc Field ");
    for (QRadioButton* o : w->optQ)
        EXPECT_FALSE(o->isChecked());
    EXPECT_TRUE(w->optDP[0]->isChecked());
    EXPECT_FALSE(w->optDP[1]->isEnabled());
    EXPECT_FALSE(w->chkTemp->isChecked());
    EXPECT_FALSE(w->action("mnuOptions")->isVisible());
    EXPECT_EQ(s.env.state.print.SuggestedFontName, "Courier  or  Courier New");
}

TEST_F(QueryWindowTest, OptionsSitInsideTheirFrameBelowItsCaption) {
    const QRect frame = w->frmFrame0->geometry();
    // contentsRect counts from the frame's own corner, so its top is added to the frame's position
    // to get the first place below the caption.
    EXPECT_GE(w->optQ[0]->geometry().top(), frame.top() + w->frmFrame0->contentsRect().top());
    EXPECT_LE(w->optQ[13]->geometry().bottom(), frame.bottom());
    for (std::size_t i = 1; i < w->optQ.size(); ++i)
        EXPECT_GT(w->optQ[i]->geometry().top(), w->optQ[i - 1]->geometry().bottom()) << i;
}

TEST_F(QueryWindowTest, ChoosingAnOptionSetsPrintAndTheFilter) {
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        // Ticked before each click, so that the check further down proves the click itself takes
        // the tick away.
        w->chkTemp->setChecked(true);
        w->optQ_Click(i);
        // Options 0, 2, 4, 8 and 9 can print. The filter is open for 1, 2, 4, 6, 7, 12 and 13, so
        // just 2 and 4 offer both.
        const bool print = i == 0 || i == 2 || i == 4 || i == 8 || i == 9;
        EXPECT_EQ(w->optDP[1]->isEnabled(), print);
        EXPECT_EQ(w->optDP[1]->isVisibleTo(w.get()), print);
        EXPECT_FALSE(w->chkTemp->isChecked());
        EXPECT_EQ(w->chkTemp->isEnabled(),
                  !(i == 0 || i == 3 || i == 5 || i == 8 || i == 9 || i == 10 || i == 11));
    }
    // A Print left from the age query does not print the postal-code list.
    w->optQ_Click(2);
    w->optDP[1]->setChecked(true);
    w->optQ_Click(7);
    EXPECT_TRUE(w->optDP[0]->isChecked());
    boxes().expectInput("? ? Postal Code ? ?", "6270");
    boxes().expectMessage("Clipboard?", Answer::No);
    boxes().expectMessage("6270 Postal (Zip) Codes");
    w->cmdOk_Click();
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());
    EXPECT_TRUE(w->lst1->isVisibleTo(w.get()));
}

TEST_F(QueryWindowTest, ResultListHidesTheLowerOptionsAndEscBringsThemBack) {
    w->optQ_Click(1);
    boxes().expectInput("? Have Guardian; Find Student ?", "");
    w->cmdOk_Click();
    EXPECT_FALSE(w->lst1->isVisibleTo(w.get()));
    // The options menu appears after the first OK, even when an empty answer gave no list.
    EXPECT_TRUE(w->action("mnuOptions")->isVisible());

    boxes().expectInput("? Have Guardian; Find Student ?", "green");
    w->cmdOk_Click();
    EXPECT_TRUE(w->lst1->isVisibleTo(w.get()));
    // Four heading lines plus the three students whose guardian matches.
    EXPECT_EQ(w->lst1->count(), 7);
    // The list takes the place of options 7 to 13, while those up to 6 stay in view.
    for (int i = 7; i <= 13; ++i)
        EXPECT_FALSE(w->optQ[std::size_t(i)]->isVisibleTo(w.get())) << i;
    EXPECT_TRUE(w->optQ[6]->isVisibleTo(w.get()));
    // With a list open, Esc leads back to the options and empties the list.
    w->cmdEscape_Click();
    EXPECT_FALSE(w->lst1->isVisibleTo(w.get()));
    EXPECT_EQ(w->lst1->count(), 0);
    EXPECT_TRUE(w->optQ[13]->isVisibleTo(w.get()));
}

// The closing box counts the list the user already sees behind it.
TEST_F(QueryWindowTest, TheClosingBoxStandsOverItsList) {
    struct Case {
        int option;
        const char* inputTitle;
        const char* answer;
        const char* closingTitle;
    };
    const Case cases[] = {{2, "? ? Who is this Age ? ?", "9+", "Age 9+"},
                          {13, "? Have Grade; Find Students ?", "5", "Grade 5 List"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Puts the window back to its options and empties the list, so that lines from the
        // previous case can't satisfy the count below.
        w->cmdOptions_Click();
        w->lst1->clear();
        w->optQ_Click(c.option);
        // Stays -1 if the closing box never opens and becomes 0 if the list is hidden at that
        // moment. Both fail the check for more than 2 lines.
        int shownLines = -1;
        // The hook runs while cmdOk_Click is still waiting on the box, the one moment at which the
        // order of list and box can be seen. It refers to local variables, so it is removed before
        // the round ends.
        s.env.fakes.dialogs.setMessageHook([&](const platform::MessageSpec& box) {
            if (box.title == QLatin1String(c.closingTitle))
                shownLines = w->lst1->isVisibleTo(w.get()) ? w->lst1->count() : 0;
        });
        boxes().expectInput(c.inputTitle, c.answer);
        boxes().expectMessage("Clipboard?", Answer::No);
        boxes().expectMessage(c.closingTitle);
        w->cmdOk_Click();
        s.env.fakes.dialogs.setMessageHook({});
        // The age list begins with two heading lines, so more than two means that students are
        // already showing. The next check makes sure no line is added once the box has closed.
        EXPECT_GT(shownLines, 2);
        EXPECT_EQ(shownLines, w->lst1->count());
    }
}

TEST_F(QueryWindowTest, HelpShowsItsThreeParagraphs) {
    // The expected fragment runs across a paragraph break, which fixes the blank line between the
    // two parts. The last check covers the end of the text.
    boxes().expectMessage("? QUERY ?", Answer::OK,
                          "etc.\r\n\r\nThe Reports containing a list of students can be sent");
    w->mnuHelp_Click();
    EXPECT_TRUE(boxes().shown().back().text.endsWith("Otherwise, it will be difficult to read."));
}
