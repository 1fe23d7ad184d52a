/*
 * Checks the income spreadsheet that gathers several school-year folders, either cut to one
 * calendar year or with the years combined, and the windows that ask for it. The fixture puts
 * transactions into two year folders; RunIncomeSpreadsheet reads the requested ones, prints rows
 * that start with January, and returns what was left out or not found. Entries are checked through
 * plain functions and again through the windows, which show refusals in boxes and print once the
 * entries pass. The window tests need the navigator in place before the audits window is opened,
 * and deliver deferred deletions themselves.
 */
#include "core/windows/navigator.h"
#include "income/incomeyears.h"
#include "income/windows/frmAuditLedgers.h"
#include "income/windows/incomeyearswindow.h"
#include "support/pdftext.h"
#include "support/typing.h"
#include "yearsschool.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The title shared by the boxes that refuse an entry.
const char* const Problem = "Brelvano Data Entry Problem";

// The amounts line of a row: each month "  " and 8 characters, then " " and 9.
QString rowLine(const std::map<int, const char*>& months, const char* total) {
    // The map is keyed by calendar month, and months not named print as 0.00. The line comes to 1
    // + 12 x 10 + 1 + 9 = 131 characters; a total line has one more, for its wider last column.
    QString line = " ";
    for (int m = 1; m <= 12; ++m)
        line += "  " + QString(months.count(m) ? months.at(m) : "0.00").rightJustified(8);
    return line + " " + QString(total).rightJustified(9);
}
// A total line: each month " " and 9, then " " and 10.
QString totalLine(const std::map<int, const char*>& months, const char* total) {
    QString line = " ";
    for (int m = 1; m <= 12; ++m)
        line += " " + QString(months.count(m) ? months.at(m) : "0.00").rightJustified(9);
    return line + " " + QString(total).rightJustified(10);
}

struct IncomeYearsTest : ::testing::Test {
    // A fresh school for each test, with the boxes and the printing taken from its own fakes, so
    // that expectations do not carry over from one test to the next.
    YearsSchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;
    FakePrinting& printing = s.env.fakes.printing;

    IncomeYearsTest() {
        s.st.folders.CurrentYear = "2024-25";
        // The folder of the current year is made before transactions are added to it.
        QDir().mkpath(s.folder("2024-25"));
        // 2023-24: a SHOP sale of 107.00 with 7.00 tax in March, a payment in the
        // category not in use, a non-student RENTALS payment and one of 2023.
        s.addTransactions(s.folder("2023-24"),
                          {taxed(day(2024, 3, 5), 57, 5, "107", "0.07", "107", Cash, "Cash", ""),
                           YearsSchool::paid(2024, 3, 9, 57, 4, "10"),
                           YearsSchool::paid(2024, 6, 1, 0, 24, "25"),
                           YearsSchool::paid(2023, 9, 1, 57, 1, "80")});
        // 2024-25: a payment of 2 January 2024 (counted in January) and September's.
        s.addTransactions(s.folder("2024-25"), {YearsSchool::paid(2024, 1, 2, 57, 1, "60"),
                                                YearsSchool::paid(2024, 9, 3, 57, 1, "90")});
    }
    // The last argument chooses between this studio's folders, the default, and those of every
    // location.
    IncomeSheetRequest request(const QString& calendarYear, const QStringList& years,
                               bool all = false) const {
        return IncomeSheetRequest{calendarYear, years, all};
    }
    SpreadsheetPrintout printout(const QString& title = "Calendar Year 2024 Spreadsheet") const {
        return SpreadsheetPrintout{title, "Courier New  or  Condensed", 8};
    }
    // The texts printed at a column (1-based) of the report font: asked at 8
    // points, printed smaller when its widest line needs it, its columns
    // 12 characters wide at the size printed (the size of the "CAT" heading).
    QStringList atColumn(const RecordingCanvas& doc, int column) const {
        // The position depends on the size really printed: at 8 points column 3 lies at 2 x 12 x 8
        // = 192. The size is taken from the first "CAT", and 8 is kept if none was printed. Texts
        // of another size are passed over, even if they start at the same place.
        double size = 8;
        for (const auto& item : doc.items(RecordingCanvas::Kind::Text))
            if (item.text == "CAT") {
                size = item.fontSize;
                break;
            }
        QStringList out;
        for (const auto& item : doc.items(RecordingCanvas::Kind::Text))
            if (item.x == (column - 1) * 12 * size && item.fontSize == size)
                out << item.text;
        return out;
    }
};

} // namespace

TEST_F(IncomeYearsTest, TheCalendarYearsSpreadsheet) {
    // The files and the transaction count are noted before the run and compared afterwards,
    // because the report opens files of other years and must leave the current year as it was.
    const auto before = s.allFiles();
    const int count = s.st.files.TransactionCount;
    // Calendar year 2024 lies partly in the school year 2023-24 and partly in 2024-25, so both
    // folders are needed. The 80.00 of September 2023 is in the first folder but outside the year
    // asked for, and appears in no row.
    ASSERT_TRUE(RunIncomeSpreadsheet(s.ctx, printout(),
                                       request("2024", {"2023-24", "2024-25"})));
    const RecordingCanvas& doc = printing.lastDocument();
    EXPECT_EQ(doc.title(), "Calendar Year 2024 Spreadsheet");
    // Labels and amounts start in the same column, so they alternate in this list. March's
    // subtotal is 110.00: the 100.00 of SHOP and the 10.00 of category 4, which has no row but
    // still counts.
    const QStringList rows = atColumn(doc, 3);
    // Labels and lines of the categories in use; category 4 has no row.
    EXPECT_EQ(rows, (QStringList{
                        " 1 TUITION  ", rowLine({{1, "60.00"}, {9, "90.00"}}, "150.00"),
                        " 2 CLASSES  ", rowLine({}, "0.00"),
                        " 3 COSTUMES ", rowLine({}, "0.00"),
                        " 5 SHOP     ", rowLine({{3, "100.00"}}, "100.00"),
                        "21 SHOP     ", rowLine({}, "0.00"),
                        "24 RENTALS  ", rowLine({{6, "25.00"}}, "25.00"),
                        totalLine({{1, "60.00"}, {3, "110.00"}, {6, "25.00"}, {9, "90.00"}},
                                  "285.00")}));
    // The totals add the 7.00 of tax to the subtotals: March becomes 117.00, and the year 285.00 +
    // 7.00 = 292.00.
    EXPECT_EQ(atColumn(doc, 2),
              (QStringList{"SALES TAX COLLECTED", totalLine({{3, "7.00"}}, "7.00"),
                           "       ----       ---       ---       ---       ---       ---     -----     -----       ---      ----      ----       ---     -----",
                           "T O T A L S",
                           totalLine({{1, "60.00"}, {3, "117.00"}, {6, "25.00"}, {9, "90.00"}},
                                     "292.00")}));
    EXPECT_EQ(atColumn(doc, 4),
              (QStringList{"CAT", "       JAN       FEB       MAR       APRIL     MAY       JUNE     JULY       AUG       SEPT     OCT       NOV        DEC     TOTAL"}));
    EXPECT_EQ(atColumn(doc, 1), QStringList{"S U B  T O T A L S"});
    EXPECT_EQ(atColumn(doc, 7), QStringList{"This report is for the current active studio."});
    EXPECT_TRUE(doc.findText("S U B  T O T A L S")->bold);
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.ended());
    // Nothing was written, nothing made, and the audits' transaction count is the current year's.
    EXPECT_EQ(s.allFiles(), before);
    EXPECT_EQ(s.st.files.TransactionCount, count);
}

// Without the calendar year's filter a transaction with no date (0) is in no
// month, not in December; the page and the box name it.
TEST_F(IncomeYearsTest, CombinedYearsPutBothSeptembersInOneColumn) {
    // Made like an ordinary payment and then given date 0. If its 40.00 were placed by that date
    // it would land in December 1899's month.
    TransactionRecord noDate = YearsSchool::paid(2025, 9, 1, 57, 1, "40");
    noDate.TransDate = 0;
    s.addTransactions(s.folder("2024-25"), {YearsSchool::paid(2025, 9, 1, 57, 1, "5"), noDate});
    const auto reads = RunIncomeSpreadsheet(s.ctx, printout("Combined Year Spreadsheet"),
                                            request(QString(), {"2023-24", "2024-25"}));
    ASSERT_TRUE(reads);
    EXPECT_EQ(reads->noDate, 1);
    const QStringList rows = atColumn(printing.lastDocument(), 3);
    ASSERT_GE(rows.size(), 2);
    // September holds 80.00 from 2023, 90.00 from 2024 and 5.00 from 2025, together 175.00. With
    // January's 60.00 the year is 235.00; the 40.00 without a date is in neither figure.
    EXPECT_EQ(rows[1], rowLine({{1, "60.00"}, {9, "175.00"}}, "235.00"));
    EXPECT_EQ(atColumn(printing.lastDocument(), 7),
              (QStringList{"This report is for the current active studio.",
                           "Left out: 1 transaction(s) with no date."}));
    // The run itself returns what it left out, and the box comes from the separate call below, so
    // it is queued here.
    boxes.expectMessage("Not Everything Was Read", Answer::OK,
                        "1 transaction(s) with no date were left out.");
    ReportFolderReads(s.ctx, *reads);
}

TEST_F(IncomeYearsTest, AllStudiosReadsEveryLocationAndAMissingOneIsTold) {
    s.st.config.LocationCount = 3;
    // Only 2024-25 gets a folder for location 2, so this payment shows that a location is read in
    // one year even though its folder is absent in another.
    s.addTransactions(s.folder("2024-25", 2), {YearsSchool::paid(2024, 9, 4, 12, 1, "7")});
    // Location 3 has no folder in either year.
    const auto reads = RunIncomeSpreadsheet(s.ctx, printout(),
                                              request("2024", {"2023-24", "2024-25"}, true));
    ASSERT_TRUE(reads);
    // Location 3 is absent in both years and location 2 in 2023-24, which makes three.
    EXPECT_EQ(reads->missingFolders.size(), 3);
    const RecordingCanvas& doc = printing.lastDocument();
    // Row 1 is the line of amounts below the label of category 1: 90.00 from the first location
    // and 7.00 from the second in September.
    EXPECT_EQ(atColumn(doc, 3)[1], rowLine({{1, "60.00"}, {9, "97.00"}}, "157.00"));
    const QStringList closing = atColumn(doc, 7);
    // 2023-24 has no folder for location 2 either.
    ASSERT_EQ(closing.size(), 4);
    EXPECT_EQ(closing[0], "This report is for all of your studios.");
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(closing[i].startsWith("Not included (folder not found): ")) << i;
    EXPECT_TRUE(closing[1].endsWith("STUDIO2"));
    EXPECT_TRUE(closing[3].endsWith("STUDIO3"));
    // Looking for a folder must not create it.
    EXPECT_FALSE(QFileInfo::exists(s.folder("2023-24", 3)));

    // This Studio reads location 1 only.
    ASSERT_TRUE(RunIncomeSpreadsheet(s.ctx, printout(), request("2024", {"2024-25"})));
    // The number of locations is still 3 here, so it is the request, not the setting, that keeps
    // the 7.00 of location 2 out.
    EXPECT_EQ(atColumn(printing.lastDocument(), 3)[1], rowLine({{1, "60.00"}, {9, "90.00"}}, "150.00"));
}

TEST_F(IncomeYearsTest, RowsBreakToANewPageWithTheHeading) {
    // Names for 1 to 20 are written here and ten more for non-student income below. That fills all
    // 30 rows, too many for one page.
    CategoryItems items;
    for (int n = 1; n <= 20; ++n)
        items.names[std::size_t(n)] = QString::number(n).rightJustified(2) + " NAMED " +
                                      QString::number(n).rightJustified(2, '0');
    s.env.school.writeFile(s.env.school.inYearStudio("MONTHS.DAT"), items.text());
    // Eleven places for ten names, as place 0 is not filled and the index is the number of the
    // item.
    std::array<QString, 11> names, rates;
    for (int n = 1; n <= 10; ++n) {
        names[std::size_t(n)] = "OTHER " + QString::number(n).rightJustified(2, '0') + " ";
        rates[std::size_t(n)] = "0";
    }
    s.env.school.writeFile(s.nsic(), NonStudentCategoryFileText(names, rates));
    ASSERT_TRUE(RunIncomeSpreadsheet(s.ctx, printout(), request("2024", {"2024-25"})));
    const RecordingCanvas& doc = printing.lastDocument();
    ASSERT_EQ(doc.pageCount(), 2);
    const QStringList page2 = doc.texts(2);
    ASSERT_GE(page2.size(), 3);
    EXPECT_EQ(page2[0], "Calendar Year 2024 Spreadsheet- Studio 1 - Page 2");
    EXPECT_EQ(page2[1], "CAT");
    // Found by part of its text, since the title and the studio stand in front of it.
    const auto* heading = doc.findText("- Page 2");
    EXPECT_EQ(heading->y, s.st.print.VerticalAdjust * 90 + 365);
    EXPECT_TRUE(heading->bold);
    // Every row is printed once, whichever page it fell on.
    const QStringList rows = atColumn(doc, 3);
    EXPECT_EQ(rows.count(" 1 NAMED 01"), 1);
    EXPECT_EQ(rows.count("20 NAMED 20"), 1);
    // The ten non-student names carry on the numbering after 20, so the last of them is 30. The
    // search covers both pages, and a row repeated after the break would give 2.
    EXPECT_EQ(rows.count("30 OTHER 10 "), 1);
}

TEST_F(IncomeYearsTest, EntryChecks) {
    EXPECT_EQ(CalendarYearProblem(s.st, "2100"),
              "That is not a valid calendar year.\r\n\r\nUse a year from 1994 thru 2050.");
    // An empty answer is refused with the same text as a year just below the range. The limits
    // themselves are allowed, as 2050 shows, and an empty text means there is no problem.
    EXPECT_EQ(CalendarYearProblem(s.st, ""), CalendarYearProblem(s.st, "1993"));
    EXPECT_EQ(CalendarYearProblem(s.st, "2050"), "");
    struct Case {
        QStringList names;
        int years;
        const char* text;
        bool duplicates;
    };
    // Only the first so many names are looked at. In the last case a repeated year stands in slot
    // 3, but with two years asked for it is no duplicate. The empty name gives a message that
    // begins with the blank where the name would be.
    const std::vector<Case> cases{
        {{"2023-24", "0000-00", "3", "4"}, 2, "You can't use Year 0000-00", false},
        {{"2023-24", "", "3", "4"}, 2, " is not a valid year.", false},
        {{"2023-24", "2024-25", "2025-26", "2023-24"}, 4,
         "You have duplicate years.\r\nEach year must be different.", true},
        // Slots beyond the number of years take no part.
        {{"2023-24", "2024-25", "2023-24", "4"}, 2, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto refusal = YearSlotsProblem(s.st, c.names, c.years);
        // No refusal is compared as an empty text, so the last case can sit in the same table as
        // the others.
        EXPECT_EQ(refusal ? refusal->text : QString(), QString(c.text));
        EXPECT_EQ(refusal && refusal->duplicates, c.duplicates);
    }
}

// --- the windows --------------------------------------------------------------------------

namespace {

struct IncomeYearsWindowTest : IncomeYearsTest {
    Navigator nav{s.st};
    // A QPointer turns null when the window is deleted, so it can't be left pointing at a window
    // that is gone.
    QPointer<frmAuditLedgers> audits;

    void SetUp() override {
        // The context must know the navigator, and the audits window must be registered with it,
        // before the window can be asked for by name.
        s.ctx.navigator = &nav;
        frmAuditLedgers::registerWith(nav, s.ctx);
        s.st.handOver.CallerCode = "M";
        audits = qobject_cast<frmAuditLedgers*>(nav.window("frmAuditLedgers"));
        audits->show();
    }
    void TearDown() override {
        // The report windows are unloaded before the audits window they were opened from. Deferred
        // deletions are then delivered at once, while the navigator is still set, so that no
        // window outlives the fixture.
        for (const char* name : {"frmIncTaxYear", "frmCombineYears", "frmAuditLedgers"})
            nav.unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s.ctx.navigator = nullptr;
    }
    // Opens a report window the way a user does, through the menu of the audits window, which
    // stays disabled while the report window is open. The checks are EXPECT ones because ASSERT
    // can't be used in a function that returns a value.
    IncomeYearsWindow* open(const char* item) {
        audits->action(item)->trigger();
        auto* w = qobject_cast<IncomeYearsWindow*>(
            nav.window(item == QString("mnuTaxYearReport") ? "frmIncTaxYear" : "frmCombineYears"));
        EXPECT_TRUE(w && w->isVisible());
        EXPECT_FALSE(audits->isEnabled());
        return w;
    }
    // Calls the focus handlers directly, since setText alone does not move the focus. names[0]
    // goes to slot 1. With an empty list just the number of years is entered.
    void years(IncomeYearsWindow* w, const QString& number, const QStringList& names) {
        w->txtHowManyYears_GotFocus();
        w->txtHowManyYears->setText(number);
        w->txtHowManyYears_LostFocus();
        for (int i = 0; i < names.size(); ++i) {
            w->txtYear[std::size_t(i + 1)]->setText(names[i]);
            w->txtYear_LostFocus(i + 1);
        }
    }
};

} // namespace

TEST_F(IncomeYearsWindowTest, TheTaxYearWindowRefusesWhatItCanNotReport) {
    IncomeYearsWindow* w = open("mnuTaxYearReport");
    EXPECT_EQ(w->windowTitle(), "Calendar (Tax Year) Income Report");
    // An unused slot shows its own number.
    EXPECT_EQ(w->txtYear[4]->text(), "4");
    w->txtWhatYear->setText("2024");
    // No number of years: nothing would be read.
    boxes.expectMessage(Problem, Answer::OK, "You must enter 1 thru 4.");
    w->cmdOk_Click();
    // A year not in the list, typed in small letters, then a calendar year out of range.
    years(w, "2", {});
    w->txtYear[1]->setText("2019-20");
    boxes.expectMessage(Problem, Answer::OK, "That is not a valid year.");
    w->txtYear_LostFocus(1);
    // The refused year is cleared from its slot.
    EXPECT_EQ(w->txtYear[1]->text(), "");
    w->txtHowManyYears->setText("5");
    boxes.expectMessage(Problem, Answer::OK, "You must enter 1 thru 4.");
    w->txtHowManyYears_LostFocus();
    // A refused number counts as 0, so the 2 entered before does not stay in force behind the
    // text.
    EXPECT_EQ(w->numberOfYears(), 0);
    // The fourth year repeats the first. The number of years must be 4 for the repeat to be
    // noticed.
    years(w, "4", {"2023-24", "2024-25", "2025-26", "2023-24"});
    boxes.expectMessage(Problem, Answer::OK, "You have duplicate years.");
    w->cmdOk_Click();
    // After duplicates all four slots go back to their numbers, so the years must be entered
    // again.
    for (std::size_t i = 1; i <= 4; ++i)
        EXPECT_EQ(w->txtYear[i]->text(), QString::number(i));
    w->txtWhatYear->setText("2100");
    boxes.expectMessage(Problem, Answer::OK, "Use a year from 1994 thru 2050.");
    w->cmdOk_Click();
    // None of the refusals above led to a printout.
    EXPECT_TRUE(printing.documents().empty());

    // A good run prints and leaves the window open for another.
    w->txtWhatYear->setText("2024");
    years(w, "2", {"2023-24", "2024-25"});
    // With two years asked for, slot 3 can't be typed into.
    EXPECT_FALSE(w->txtYear[3]->isEnabled());
    boxes.expectMessage("Brelvano Ok . . .", Answer::OK);
    w->cmdOk_Click();
    ASSERT_EQ(printing.documents().size(), 1u);
    EXPECT_TRUE(w->isVisible());
    w->cmdCancel_Click();
    EXPECT_TRUE(audits->isEnabled());
}

// After a refused number of years one press of Cancel closes the window, by
// its access key, by Esc and by the mouse: no second refusal, the audits
// window is back.
TEST_F(IncomeYearsWindowTest, OnePressOfCancelAfterARefusedNumberOfYears) {
    // The three ways reach Cancel differently: by a shortcut, by a key and by a click. The window
    // is opened anew for each.
    for (const char* way : {"Alt+C", "Esc", "mouse"}) {
        SCOPED_TRACE(way);
        // Boxes from earlier rounds are still in the list, so the number shown so far is noted and
        // the round is measured against it.
        const std::size_t shown = boxes.shown().size();
        QPointer<IncomeYearsWindow> w = open("mnuTaxYearReport");
        ASSERT_TRUE(w);
        // A widget has the keyboard focus only in the active window, and the check after Tab
        // relies on it.
        QApplication::setActiveWindow(w);
        w->txtHowManyYears->setFocus();
        TypeInto(w->txtHowManyYears, "7");
        boxes.expectMessage(Problem, Answer::OK, "You must enter 1 thru 4.");
        // Leaving the field with Tab brings the one refusal, after which the focus is back in the
        // field, as checked below. Cancel is thus pressed while the refused number still stands
        // there.
        KeyAsX(w->txtHowManyYears, Qt::Key_Tab);
        boxes.verifyAllUsed();
        ASSERT_TRUE(w->txtHowManyYears->hasFocus());
        if (QLatin1String(way) == QLatin1String("Alt+C"))
            ChordAsX(w->txtHowManyYears, Qt::Key_C, Qt::AltModifier);
        else if (QLatin1String(way) == QLatin1String("Esc"))
            KeyAsX(w->txtHowManyYears, Qt::Key_Escape);
        else
            QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
        // An access key clicks its button a moment later, as a press shows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w || w->isHidden(); }));
        boxes.verifyAllUsed();
        // One more than before: the refusal after Tab. A second check of the number on the way out
        // would make it two.
        EXPECT_EQ(boxes.shown().size(), shown + 1) << boxes.shownTitles().join(", ").toStdString();
        EXPECT_TRUE(audits->isEnabled());
        // Lets the closed window really be deleted before the next round opens one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(IncomeYearsWindowTest, TheCombinedWindowClosesAfterOneReport) {
    IncomeYearsWindow* w = open("mnuCombinedYears");
    QPointer<IncomeYearsWindow> alive = w;
    EXPECT_EQ(w->windowTitle(), "Income Report-Combined Years");
    // Combined years are not cut to a calendar year, so this window has no field for one.
    EXPECT_FALSE(w->txtWhatYear);
    years(w, "0", {});
    // "0" empties the field and no box is expected, whereas the "5" below does bring one.
    EXPECT_EQ(w->txtHowManyYears->text(), "");
    boxes.expectMessage(Problem, Answer::OK, "You must enter 1 thru 4.");
    w->txtHowManyYears->setText("5");
    w->txtHowManyYears_LostFocus();
    years(w, "2", {"2023-24", "2024-25"});
    w->optStudio[1]->setChecked(true);
    // Location 2 has no folders: told before the run is said to be complete.
    s.st.config.LocationCount = 2;
    // The boxes are queued in the order they must appear.
    boxes.expectMessage("Not Everything Was Read", Answer::OK, "STUDIO2")
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    w->cmdOk_Click();
    ASSERT_EQ(printing.documents().size(), 1u);
    EXPECT_EQ(printing.document(0).title(), "Combined Year Spreadsheet");
    EXPECT_TRUE(printing.document(0).findText("This report is for all of your studios."));
    // The audits window is back without a press of Cancel, unlike after a run from the tax year
    // window.
    EXPECT_TRUE(audits->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window is deleted and not just hidden, once the deferred deletion has been delivered.
    EXPECT_TRUE(alive.isNull());
}
