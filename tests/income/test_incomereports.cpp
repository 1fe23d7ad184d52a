/*
 * Checks the income analysis, the spreadsheets, the tuition potential and the apportionment of
 * income to classes against exact lines and amounts. A typical test writes transactions to the
 * school's file and reopens it, lets a summing function fill its table from that file, and
 * compares the lines made from the sums. Printouts go to a recorded document, where text, page,
 * height and boldness can be looked up, or to a real PDF read back as text. The fixtures share one
 * school state, so transactions must be written before sums are built, and expected dialog boxes
 * queued before printing starts.
 */
#include "auditschool.h"
#include "income/apportionreports.h"
#include "income/auditprint.h"
#include "income/incomeanalysis.h"
#include "income/incomeyears.h"
#include "records/classdata.h"
#include "support/pdftext.h"
#include "support/recordingcanvas.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <limits>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

QString sp(int n) {
    return QString(n, QLatin1Char(' '));
}

// Category names: 1 TUITION, 2 RECITAL, 3 COSTUMES, 24 RENTALS; the rest not in use.
AuditCategoryNames SomeCategories() {
    // Names are numbered from 1 to 30 and are 12 characters wide: two for the number, a blank and
    // nine for the name. Nine dashes in place of a name mark a category as not in use.
    AuditCategoryNames names;
    for (int n = 1; n <= 30; ++n)
        names[n] = QString::number(n).rightJustified(2) + " ---------";
    names[1] = " 1 TUITION  ";
    names[2] = " 2 RECITAL  ";
    names[3] = " 3 COSTUMES ";
    names[24] = "24 RENTALS  ";
    return names;
}

// Gives all 30 categories a name, so that a report has its greatest number of rows and must break
// to a new page. Names are filled out to the same 12 characters, as in " 1 CAT1     ".
AuditCategoryNames EveryCategoryInUse() {
    AuditCategoryNames names;
    for (int n = 1; n <= 30; ++n)
        names[n] = (QString::number(n).rightJustified(2) + " CAT" + QString::number(n)).leftJustified(12);
    return names;
}

// The amount is passed for both amount arguments and already includes the tax: with "582.50" and
// "82.50" the reports show 500.00 net, 82.50 tax and 582.50 in total. The tax is set on the record
// afterwards because it is not one of the arguments passed to transaction().
TransactionRecord paid(double when, int category, const char* amount, const char* tax) {
    TransactionRecord t = transaction(when, 57, category, amount, amount, Cash, "Cash", "");
    t.Tax = money(tax);
    return t;
}

struct IncomeReportTest : ::testing::Test {
    MoneySchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;

    // Tests that need smaller type overwrite the font size after this has run; the derived fixture
    // calls this version first and then adds its classes.
    void SetUp() override {
        s.st.config.ConfigOptions[16] = "1";
        s.st.print.PrintFontName = "Courier New";
        s.st.print.PrintFontSize = 10;
    }
    // No printer: the next printout goes to a real PDF file of that name.
    QString offerPdf(const char* name) {
        // Nothing here switches the printer back on, so later printouts in the same test also go
        // the PDF way. Tests that look at recorded pages as well do that before calling this.
        s.env.fakes.printing.setHasPrinter(false);
        s.env.fakes.printing.setRealPdf(true);
        const QString pdf = s.env.school.inData(name);
        // The two boxes are queued in the order they are to appear: the printer error, answered
        // Yes, and then the request for a file name. Call this before the PrintSupport for the
        // printout is made.
        boxes.expectMessage("Printer Error", Answer::Yes).expectSaveFile("Save Printout As", pdf);
        return pdf;
    }
    // Replaces the whole transactions file: it is emptied first, since appendRecords adds to what
    // is there, and reopened at the end so that the sums are built from the new records.
    void writeTransactions(const QList<TransactionRecord>& all) {
        DirectPostingWrites setUp;
        s.env.school.writeFile(s.trans(), QByteArray());
        s.env.school.appendRecords(s.trans(), all);
        OpenTransFile(s.ctx);
    }
};

// September of two calendar years counts as one month; a category out of
// use is counted in the months but not listed; non-student income by name;
// voids add nothing; unknown categories and transactions without a date (0,
// which is not 30 December 1899, or no day at all) are in no month and are
// named at the end.
TEST_F(IncomeReportTest, AnalysisLinesByMonthAndCategory) {
    // Made with date 0 and then changed to a NaN, which stands for no day at all. Together with
    // the plain date 0 at the end of the list it makes the two transactions reported as having no
    // date.
    TransactionRecord noDate = paid(0, 1, "7", "0");
    noDate.TransDate = std::numeric_limits<double>::quiet_NaN();
    // September gets 582.50 from 2024 and 500.00 from 2025, 1,082.50 in all, of which 82.50 is
    // tax. The void has category 0, which lies within 0 to 30, so the second "Left out" line
    // counts 31 and -2 but not the void.
    writeTransactions({paid(day(2024, 9, 3), 1, "582.50", "82.50"),
                       paid(day(2025, 9, 1), 2, "500", "0"),
                       paid(day(2024, 10, 2), 6, "3", "0"),
                       paid(day(2024, 11, 2), 24, "25", "0"),
                       transaction(day(2024, 9, 4), 0, 0, "0", "0", Cash, "Void", "Void"),
                       paid(day(2024, 9, 4), 31, "9", "0"), paid(day(2024, 9, 4), -2, "9", "0"),
                       noDate, paid(0, 1, "40", "0")});
    IncomeAnalysis analysis;
    ASSERT_TRUE(BuildIncomeAnalysisTables(s.ctx, analysis));
    const QStringList lines = IncomeAnalysisLines(analysis, SomeCategories());
    // Both tables close with this same line. The listed categories add up to 1,025.00 net; the
    // other 3.00 is October's payment in category 6, which has no line of its own but still
    // belongs to the total.
    const QString total = "  TOTAL          1,028.00        82.50      1,110.50";
    const QStringList expected{
        sp(17) + "Income Analysis by Month",
        "",
        "                   AMOUNT          TAX         TOTAL",
        "",
        "  September      1,000.00        82.50      1,082.50",
        "  October            3.00         0.00          3.00",
        "  November          25.00         0.00         25.00",
        "  December           0.00         0.00          0.00",
        "  January            0.00         0.00          0.00",
        "  February           0.00         0.00          0.00",
        "  March              0.00         0.00          0.00",
        "  April              0.00         0.00          0.00",
        "  May                0.00         0.00          0.00",
        "  June               0.00         0.00          0.00",
        "  July               0.00         0.00          0.00",
        "  August             0.00         0.00          0.00",
        "",
        total,
        "",
        "",
        sp(16) + "Income Analysis by Category",
        "",
        "  TUITION          500.00        82.50        582.50",
        "  RECITAL          500.00         0.00        500.00",
        "  COSTUMES           0.00         0.00          0.00",
        "  RENTALS           25.00         0.00         25.00",
        "",
        total,
        "",
        "  Left out: 2 transaction(s) with no date.",
        "  Left out: 2 transaction(s) with a category outside 0 to 30."};
    // The whole list is compared, so the order of the lines, the blank lines and the column widths
    // are part of what is checked.
    EXPECT_EQ(lines, expected);
}

// The printed analysis: each line after 11 blanks, read back from a PDF.
TEST_F(IncomeReportTest, AnalysisPrintedToPdf) {
    writeTransactions({paid(day(2024, 9, 3), 1, "1082.50", "82.50")});
    IncomeAnalysis analysis;
    ASSERT_TRUE(BuildIncomeAnalysisTables(s.ctx, analysis));
    const QStringList lines = IncomeAnalysisLines(analysis, SomeCategories());
    {
        // The PrintSupport lives only inside this block, so the document is looked at after the
        // printing object is gone. The other printing tests follow the same pattern.
        PrintSupport print(s.ctx);
        ASSERT_TRUE(PrintIncomeAnalysis(print, lines));
    }
    const RecordingCanvas& doc = s.env.fakes.printing.lastDocument();
    // The month lines have two blanks of their own, so on the page September starts after 13
    // blanks.
    EXPECT_TRUE(doc.pageLines(1).contains(sp(11) + "  September      1,000.00        82.50      1,082.50"));

    const QString pdf = offerPdf("analysis.pdf");
    {
        PrintSupport print(s.ctx);
        ASSERT_TRUE(PrintIncomeAnalysis(print, lines));
    }
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Income Analysis by Month")) << text.toStdString();
    // simplified() turns runs of blanks into one, so the check does not depend on how column gaps
    // come back from a PDF. Exact spacing is checked on the recorded page above.
    EXPECT_TRUE(text.simplified().contains("September 1,000.00 82.50 1,082.50"));
    EXPECT_TRUE(text.simplified().contains("TUITION 1,000.00 82.50 1,082.50"));
}

// Every category in use, so the spreadsheet runs over a page: the later page
// begins with its number and the heading, and the sums close it.
TEST_F(IncomeReportTest, SpreadsheetOverTwoPages) {
    const AuditCategoryNames names = EveryCategoryInUse();
    // The net of the first payment is 1,000.00. The second falls in January, the fifth month of a
    // year that starts in September, and in the last category, so it is printed near the end. The
    // third has no date.
    writeTransactions({paid(day(2024, 9, 3), 1, "1082.50", "82.50"),
                       paid(day(2025, 1, 3), 30, "20", "0"), paid(0, 1, "5", "0")});
    IncomeAnalysis analysis;
    ASSERT_TRUE(BuildIncomeAnalysisTables(s.ctx, analysis));
    s.st.print.PrintFontSize = 7;
    s.st.print.HorizontalAdjust = -4; // raised to -1
    {
        PrintSupport print(s.ctx);
        ASSERT_TRUE(PrintIncomeSpreadsheet(s.ctx, print, analysis, names));
    }
    // Printing changes the stored setting itself, not just a working copy, so the adjustment of -4
    // reads -1 afterwards.
    EXPECT_EQ(s.st.print.HorizontalAdjust, -1);
    const RecordingCanvas& doc = s.env.fakes.printing.lastDocument();
    ASSERT_GE(doc.pageCount(), 2);
    const QStringList one = doc.pageLines(1);
    // A category line has twelve months of ten characters, then a blank and a year total of nine.
    // The rows of sums below are alike but give the year ten characters.
    const QString tuition =
        " " + QString("  1,000.00") + QString("      0.00").repeated(11) + " " + " 1,000.00";
    EXPECT_TRUE(one.contains("  1 CAT1     ")); // column 2 with the adjustment at -1
    EXPECT_TRUE(one.contains(" " + tuition)) << one.join('\n').toStdString();
    EXPECT_TRUE(one.contains("  CAT"));
    const QStringList two = doc.pageLines(2);
    // The size is asserted first because the next check reads the first line of the page by its
    // index.
    ASSERT_GE(two.size(), 3);
    // Trimmed, so that only the wording counts and not how far across the page the heading stands.
    EXPECT_EQ(two[0].trimmed(), "Income Spreadsheet - Page 2");
    EXPECT_TRUE(two.contains("  CAT"));
    EXPECT_TRUE(two.contains("  " + SpreadsheetMonthHeading));
    const QStringList last = doc.pageLines(doc.pageCount());
    EXPECT_TRUE(last.contains("S U B  T O T A L S"));
    EXPECT_TRUE(last.contains("SALES TAX COLLECTED"));
    // Net 1,000.00 in September and 20.00 in January; tax 82.50.
    const QString sums = " " + QString("  1,000.00") + "      0.00" + "      0.00" + "      0.00" +
                         "     20.00" + QString("      0.00").repeated(7) + " " + "  1,020.00";
    // After September come three empty months, then 20.00 for January and seven more empty ones;
    // the year is 1,000.00 + 20.00 = 1,020.00.
    EXPECT_TRUE(last.contains(" " + sums)) << last.join('\n').toStdString();
    // These are the sums with the tax added: September is 1,000.00 + 82.50 = 1,082.50, and the
    // year 1,020.00 + 82.50 = 1,102.50.
    const QString totals = " " + QString("  1,082.50") + "      0.00" + "      0.00" + "      0.00" +
                           "     20.00" + QString("      0.00").repeated(7) + " " + "  1,102.50";
    EXPECT_TRUE(last.contains(totals));
    EXPECT_TRUE(last.contains("T O T A L S"));
    // The transaction without a date is in no month; a line after the sums names it.
    qsizetype leftOut = -1;
    // Keeps the position of the last matching line, or -1 when there is none. As the line "T O T A
    // L S" was just found, its index is at least 0, and a missing line therefore fails the
    // comparison that follows.
    for (qsizetype i = 0; i < last.size(); ++i)
        if (last[i].trimmed() == "Left out: 1 transaction(s) with no date.")
            leftOut = i;
    EXPECT_GT(leftOut, last.indexOf("T O T A L S")) << last.join('\n').toStdString();
    // The search is by part of the text, so it takes in the column heading, the category names
    // such as CAT1, and both the subtotal and the total captions.
    for (const auto& item : doc.items(RecordingCanvas::Kind::Text))
        if (item.text.contains("CAT") || item.text.contains("T O T A L S")) {
            EXPECT_TRUE(item.bold) << item.text.toStdString();
        }
}

// Two pages of the spreadsheet read back from a PDF.
TEST_F(IncomeReportTest, SpreadsheetToPdf) {
    const AuditCategoryNames names = EveryCategoryInUse();
    writeTransactions({paid(day(2024, 9, 3), 1, "1082.50", "82.50")});
    IncomeAnalysis analysis;
    ASSERT_TRUE(BuildIncomeAnalysisTables(s.ctx, analysis));
    s.st.print.PrintFontSize = 7;
    const QString pdf = offerPdf("sheet.pdf");
    {
        PrintSupport print(s.ctx);
        ASSERT_TRUE(PrintIncomeSpreadsheet(s.ctx, print, analysis, names));
    }
    // The PDF is read after the PrintSupport has ended.
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Income Spreadsheet - Page 2")) << text.toStdString();
    // The caption is printed with two blanks after "S U B"; simplified() leaves one, hence the
    // different spelling here.
    EXPECT_TRUE(text.simplified().contains("S U B T O T A L S"));
    // The figure after the caption tells the two rows apart: the subtotals begin with the net
    // 1,000.00, the totals with 1,082.50 including tax.
    EXPECT_TRUE(text.simplified().contains("T O T A L S 1,082.50"));
}

// The amounts of a printed line, left to right ("1,234.50", "$0.59", "-3.00").
QList<Currency> amountsIn(const QString& line) {
    // Two digits must follow the point and then a word boundary, so "9.41" is an amount but
    // "9.4118" gives no match at all. Times such as "4:00P" have no point and are passed over. The
    // expression is built once and kept between calls.
    static const QRegularExpression amount("-?\\$?[0-9][0-9,]*\\.[0-9][0-9]\\b");
    QList<Currency> out;
    // The dollar sign is taken out before parsing, so "$0.59" is read as 0.59. A figure that can't
    // be parsed still takes its place in the list as a default Currency, which keeps the figures
    // after it in their columns.
    for (auto it = amount.globalMatch(line); it.hasNext();)
        out << Currency::parseAmount(it.next().captured().remove('$')).value_or(Currency());
    return out;
}

// The figures of the lines, column by column, added up as they are printed.
QList<Currency> columnSums(const QStringList& lines) {
    QList<Currency> sums;
    for (const QString& line : lines) {
        const QList<Currency> figures = amountsIn(line);
        // The list grows to the widest line seen so far and does not shrink, so lines with fewer
        // figures add to the first columns only. With no lines the result is empty.
        sums.resize(std::max(sums.size(), figures.size()));
        for (qsizetype i = 0; i < figures.size(); ++i)
            sums[i] += figures[i];
    }
    return sums;
}

// Three payments of 10.00 with 6.25% tax in them (9.4118 net and 0.5882 tax
// each) in September, October and November, in three categories, each
// 3.3333 of it apportioned to class 4. Every line of every income report
// prints 9.41, 0.59 and 10.00, or 3.33; each total line prints the sum of the
// lines above it (28.23, 1.77, 30.00 and 9.99), where the exact sums would
// round to 28.24, 1.76 and 10.00.
TEST_F(IncomeReportTest, EveryTotalIsTheSumOfThePrintedLines) {
    // The exact sums are 28.2354 net, 1.7646 tax and 9.9999 apportioned. A report that added first
    // and rounded afterwards would therefore differ by a cent from its own printed lines.
    QList<TransactionRecord> payments;
    // September, October and November go to categories 1, 2 and 3, as month - 8 gives.
    for (int month : {9, 10, 11}) {
        TransactionRecord t = paid(day(2024, month, 3), month - 8, "10", "0.5882");
        // The first slot of a distribution is 1. One slot is enough here, as the test needs just
        // one class with an uneven amount.
        t.ApportionClass[1] = 4;
        t.ApportionAmount[1] = money("3.3333");
        payments << t;
    }
    writeTransactions(payments);
    const AuditCategoryNames names = SomeCategories();
    IncomeAnalysis analysis;
    ASSERT_TRUE(BuildIncomeAnalysisTables(s.ctx, analysis));

    // Each report as lines and, for each, the lines that add up to it.
    struct Total {
        // Pairs a printed total with the lines it must equal. The reports add their pairs as they
        // are made, and one loop at the end checks them all in the same way.
        const char* report;
        QStringList lines;
        QString total;
    };
    QList<Total> totals;

    const QStringList analysisLines = IncomeAnalysisLines(analysis, names);
    const QString analysisTotal = "  TOTAL             28.23         1.77         30.00";
    // Two, because the table by month and the table by category close with the same total.
    EXPECT_EQ(analysisLines.count(analysisTotal), 2) << analysisLines.join('\n').toStdString();
    EXPECT_TRUE(analysisLines.contains("  September          9.41         0.59         10.00"));
    EXPECT_TRUE(analysisLines.contains("  TUITION            9.41         0.59         10.00"));
    const qsizetype byCategory = analysisLines.indexOf(sp(16) + "Income Analysis by Category");
    // The months begin at index 4, after the title, a blank, the column heading and another blank;
    // twelve of them and one more blank put the total at 17. In the category table four lines
    // start two below its title, and the total stands seven below it.
    totals << Total{"analysis by month", analysisLines.mid(4, 12), analysisLines[17]}
           << Total{"analysis by category", analysisLines.mid(byCategory + 2, 4),
                    analysisLines[byCategory + 7]};

    // The audit sums are filled in by hand with the same unrounded amounts, so this part tests the
    // lines of the summary and not how audits are added up.
    AuditSums audit;
    for (int c = 1; c <= 3; ++c) {
        audit.net[c] = money("9.4118");
        audit.tax[c] = money("0.5882");
    }
    const QStringList summary = AuditSummaryLines(names, audit, nullptr, nullptr);
    EXPECT_EQ(summary[5],
              "Totals" + sp(7) + "    $28.23" + sp(6) + "  $1.77" + sp(5) + "    $30.00");
    // The first four lines are taken as the addends, one for each category in use; the total
    // stands at index 5, after a line that is not added.
    totals << Total{"audit summary", summary.mid(0, 4), summary[5]};

    ClassIncome income;
    // Month 13 asks for all twelve months together.
    ASSERT_TRUE(SumClassIncome(s.ctx, 4, 13, income));
    const ClassIncomeReport byMonth = ClassIncomeByMonthReport(income, "4 Ballet I");
    EXPECT_EQ(byMonth.totalLine, sp(17) + "Total" + sp(6) + "     $9.99");
    totals << Total{"class income by month", byMonth.printed, byMonth.totalLine};

    MasterApportionment master;
    ASSERT_TRUE(SumMasterApportionment(s.ctx, 10, master));
    // The line ends with the year's figure, which must be 3 x 3.33 = 9.99 as printed, not the
    // 10.00 that 9.9999 would round to.
    EXPECT_TRUE(MasterAmountLine(master[4]).endsWith("     9.99"));

    // Both spreadsheets: the category lines add up to the net sums, and each
    // line's months to its year.
    std::vector<QStringList> sheets;
    // The first pass prints from the analysis already built; the second reads the current year's
    // folder for itself. The same checks then apply to both printouts.
    for (bool years : {false, true}) {
        {
            PrintSupport print(s.ctx);
            if (years)
                ASSERT_TRUE(PrintIncomeSpreadsheet(
                    s.ctx, print, "Combined Year Spreadsheet",
                    IncomeSheetRequest{QString(), {s.st.folders.CurrentYear}, false}));
            else
                ASSERT_TRUE(PrintIncomeSpreadsheet(s.ctx, print, analysis, names));
        }
        QStringList figures;
        // A line of figures is known by its 13 amounts, twelve months and the year. Captions,
        // category names and column headings have none and drop out.
        for (const QString& text : s.env.fakes.printing.lastDocument().texts())
            if (amountsIn(text).size() == 13)
                figures << text;
        // Without this, a printout lacking its three closing rows would make the indexes below run
        // before the start of the list.
        ASSERT_GE(figures.size(), 3);
        const QStringList categoryLines = figures.mid(0, figures.size() - 3);
        // The last three rows of figures are, in the order printed, the net sums, the tax and the
        // gross.
        const QString netSums = figures[figures.size() - 3];
        const QString taxSums = figures[figures.size() - 2];
        const QString grossSums = figures.last();
        EXPECT_EQ(amountsIn(netSums).last(), money("28.23")) << netSums.toStdString();
        EXPECT_EQ(amountsIn(taxSums).last(), money("1.77")) << taxSums.toStdString();
        EXPECT_EQ(amountsIn(grossSums).last(), money("30.00")) << grossSums.toStdString();
        const char* name = years ? "years spreadsheet" : "analysis spreadsheet";
        // Two rules are recorded for a sheet: the category lines add up to the net sums, and net
        // plus tax gives the gross, as in 28.23 + 1.77 = 30.00.
        totals << Total{name, categoryLines, netSums} << Total{name, {netSums, taxSums}, grossSums};
        sheets.push_back(figures);
    }
    // Across a line, the twelve months add up to the year.
    for (const QStringList& figures : sheets)
        for (const QString& line : figures + QStringList{MasterAmountLine(master[4])}) {
            QList<Currency> row = amountsIn(line);
            ASSERT_EQ(row.size(), 13) << line.toStdString();
            const Currency year = row.takeLast();
            Currency months;
            for (Currency month : row)
                months += month;
            EXPECT_EQ(months, year) << line.toStdString();
        }

    for (const Total& t : totals) {
        SCOPED_TRACE(t.report);
        // Lists are equal only if they have the same length, so a total line with a column too
        // many or too few fails as well as one with a wrong figure.
        EXPECT_EQ(columnSums(t.lines), amountsIn(t.total)) << t.total.toStdString();
    }
}

// Students in a family and "t" students add nothing; "T" counts; a family
// temporarily deleted adds nothing.
TEST_F(IncomeReportTest, TuitionPotential) {
    {
        DirectPostingWrites setUp;
        // The student records are read, changed in memory and written back as a whole. The file is
        // emptied in between, since appending alone would leave the old records in front of the
        // changed ones.
        auto students = s.env.school.readRecords<StudentRecord>(s.students());
        students[0].Tuition = money("50");   // Ann, in family 45
        students[1].Tuition = money("100");  // Jo
        students[2].Tuition = money("70");   // Max, "t"
        students[2].Codes = "tX  ";
        StudentRecord big = MoneySchool::student(61, "Tall, Ty");
        big.Tuition = money("30");
        big.Codes = "T   ";
        students << big;
        s.env.school.writeFile(s.students(), QByteArray());
        s.env.school.appendRecords(s.students(), students);
        // A copy of the first family serves as the deleted one. It gets its own number and
        // tuition, so that its 80.00 would show in the sum if it were counted.
        FamilyRecord gone = s.env.school.readRecords<FamilyRecord>(s.families()).at(0);
        gone.Number = 46;
        gone.Tuition = money("80");
        gone.Flags = "0100000";
        s.env.school.appendRecords(s.families(), QList<FamilyRecord>{gone});
    }
    // Both files are opened after the records are in place, because the sums are taken from the
    // state and not from the paths.
    ASSERT_EQ(OpenStudentFile(s.ctx), Flow::Continue);
    ASSERT_EQ(OpenFamilyFile(s.ctx), Flow::Continue);
    const TuitionPotential sum = SumTuitionPotential(s.st);
    // 100.00 and 30.00 count. The 50.00 of the student in a family and the 70.00 of the "t"
    // student do not.
    EXPECT_EQ(sum.students, money("130"));
    // The added family's 80.00 would have made this 200.00.
    EXPECT_EQ(sum.families, money("120"));
    EXPECT_EQ(TuitionPotentialText(s.st, sum),
              "The total tuition in your active student registration records is:    $130.00\r\n\r\n"
              "The total tuition in your family registration records is:    $120.00\r\n\r\n"
              "The total tuition in all of your registration records is:    $250.00\r\n\r\n"
              "(Above totals do NOT include temporarily deleted students/families.)");
}

// --- apportionment ----------------------------------------------------------------------

// Ten classes (4 Ballet, 7 Tap, 9 Jazz). 90.00 tuition in October over 4, 7
// and 9; a void whose distribution still names class 4; 20.00 costumes in
// January to class 7 with 5.00 to class 25, which is not a class.
struct ApportionReportTest : IncomeReportTest {
    // Class n is at index n - 1, so class 4 is classes[3]. The report tables, by contrast, are
    // indexed by the class number itself.
    QList<ClassRecord> classes;
    void SetUp() override {
        IncomeReportTest::SetUp();
        for (int n = 1; n <= 10; ++n)
            classes << makeClass(n, "Mon", " 4:00P- 5:00", QString("Class %1").arg(n), "1*16 ", 60, "40");
        classes[3].Description = "Ballet I";
        classes[6].Description = "Tap II";
        classes[6].Day = "Wed";
        classes[8].Description = "Jazz";
        {
            // The class records go into CLASS.DAT before LoadClassCount is called, so that the
            // count is taken with all ten in place.
            DirectPostingWrites setUp;
            s.env.school.appendRecords(s.env.school.inYearStudio("CLASS.DAT"), classes);
        }
        LoadClassCount(s.st);
        TransactionRecord tuition = paid(day(2024, 10, 5), 1, "90", "0");
        // Raised before use, so the three classes fill slots 1, 2 and 3 with 30.00 each, together
        // the 90.00 paid.
        int slot = 0;
        for (int cls : {4, 7, 9}) {
            tuition.ApportionClass[++slot] = static_cast<int16_t>(cls);
            tuition.ApportionAmount[slot] = money("30");
        }
        // The void has no amount but keeps 30.00 for class 4 in its distribution. If the sums
        // looked at the distribution alone, class 4 would show 60.00 in October instead of 30.00.
        TransactionRecord voided = transaction(day(2024, 10, 6), 0, 0, "0", "0", Cash, "Void", "Void S-57");
        voided.ApportionClass[1] = 4;
        voided.ApportionAmount[1] = money("30");
        TransactionRecord costumes = paid(day(2025, 1, 10), 3, "25", "0");
        // Starts at slot 2 and leaves slot 1 unfilled, so the sums must go on past an unused slot
        // to find the 20.00 for class 7.
        costumes.ApportionClass[2] = 7;
        costumes.ApportionAmount[2] = money("20");
        costumes.ApportionClass[3] = 25;
        costumes.ApportionAmount[3] = money("5");
        writeTransactions({tuition, voided, costumes});
    }
};

TEST_F(ApportionReportTest, ClassAndMonthAnswers) {
    struct Case {
        std::optional<QString> answer;
        int number;
        bool beep;
    };
    // A cancelled box, an empty answer, "0" and text give 0 without a beep. A number above the ten
    // classes also gives 0 but beeps. The highest class, 10, is still accepted.
    for (const Case& c : {Case{std::nullopt, 0, false}, Case{"", 0, false}, Case{"0", 0, false},
                          Case{"x", 0, false}, Case{"11", 0, true}, Case{"4", 4, false},
                          Case{"10", 10, false}}) {
        const ReportClassAnswer a = CheckReportClass(c.answer, 10);
        EXPECT_EQ(a.number, c.number) << c.answer.value_or("(cancel)").toStdString();
        EXPECT_EQ(a.beep, c.beep) << c.answer.value_or("(cancel)").toStdString();
    }
    struct Month {
        std::optional<QString> answer;
        int month;
    };
    // 1 to 12 are months and 13 means all of them, while 0 stands for no usable answer. "2.5" is
    // refused and not cut down to 2.
    for (const Month& m : {Month{"13", 13}, Month{"0", 0}, Month{"x", 0}, Month{"14", 0},
                           Month{"2.5", 0}, Month{"", 0}, Month{std::nullopt, 0}, Month{"1", 1}})
        EXPECT_EQ(CheckReportMonth(m.answer), m.month) << m.answer.value_or("(cancel)").toStdString();
}

TEST_F(ApportionReportTest, ClassByMonth) {
    ClassIncome income;
    ASSERT_TRUE(SumClassIncome(s.ctx, 4, 13, income));
    const QString classLine = ApportionClassLine(4, classes[3]);
    EXPECT_EQ(classLine, "4 Mon  4:00P- 5:00  Ballet I       Miss Lee          ");
    const ClassIncomeReport r = ClassIncomeByMonthReport(income, classLine);
    // The indexes below depend on this layout: a title at 0, January to December at 2 to 13, the
    // total at 15 and the class at 17.
    ASSERT_EQ(r.list.size(), 18);
    EXPECT_EQ(r.list[0], sp(6) + "Class Income Apportionment Report by Month");
    EXPECT_EQ(r.list[2], sp(17) + "January  " + sp(2) + "     $0.00");
    EXPECT_EQ(r.list[11], sp(17) + "October  " + sp(2) + "    $30.00"); // the void adds nothing
    EXPECT_EQ(r.list[15], sp(17) + "Total" + sp(6) + "    $30.00");
    EXPECT_EQ(r.list[17], " " + classLine);
    // These are the twelve month lines without title or total; the test of the totals adds them
    // up.
    EXPECT_EQ(r.printed.size(), 12);

    ClassIncome seven;
    ASSERT_TRUE(SumClassIncome(s.ctx, 7, 13, seven));
    // Income by month is indexed by calendar month, so October is 10 and January 1. The master
    // table counts its months from September instead.
    EXPECT_EQ(seven.byMonth[10], money("30"));
    EXPECT_EQ(seven.byMonth[1], money("20"));
}

// Only "T" categories are listed; a month or all months.
TEST_F(ApportionReportTest, ClassByCategory) {
    const IncomeCategories categories = ReadIncomeCategories(IncomeCategoryFilePath(s.st));
    const QString classLine = ApportionClassLine(7, classes[6]);
    struct Case {
        int month;
        const char* tuition;
        const char* last;
    };
    // Class 7 has 30.00 of tuition in October and 20.00 for costumes in January. As costumes are
    // not listed, all months give 30.00 and not 50.00, and January alone gives 0.00.
    for (const Case& c : {Case{13, "$30.00", " Income Received During All Months"},
                          Case{10, "$30.00", " Income Received During October  "},
                          Case{1, "$0.00", " Income Received During January  "}}) {
        ClassIncome income;
        ASSERT_TRUE(SumClassIncome(s.ctx, 7, c.month, income));
        const ClassIncomeReport r = ClassIncomeByCategoryReport(income, categories, classLine, c.month);
        const QStringList expected{
            " Class Income Apportionment Report by Income Category",
            "  ",
            sp(15) + " 1 TUITION  " + "  " + QString(c.tuition).rightJustified(10),
            " ",
            sp(17) + "Total" + sp(6) + QString(c.tuition).rightJustified(10),
            "  ",
            " " + classLine,
            c.last};
        EXPECT_EQ(r.list, expected) << c.month;
    }
}

TEST_F(ApportionReportTest, ClassReportPrinted) {
    ClassIncome income;
    ASSERT_TRUE(SumClassIncome(s.ctx, 9, 13, income));
    const QString classLine = ApportionClassLine(9, classes[8]);
    const ClassIncomeReport r = ClassIncomeByMonthReport(income, classLine);
    const QString pdf = offerPdf("class.pdf");
    // Queued after the two boxes from offerPdf, since this one follows the finished printout.
    boxes.expectMessage("Brelvano Ok . . .");
    {
        PrintSupport print(s.ctx);
        ASSERT_TRUE(PrintClassIncomeReport(s.ctx, print,
                                           "Class Income Apportionment Report by Month", classLine, r));
    }
    boxes.verifyAllUsed();
    const QString text = PdfText(pdf).simplified();
    EXPECT_TRUE(text.contains("9 Mon 4:00P- 5:00 Jazz Miss Lee")) << text.toStdString();
    // Two months in one search string show that the rows come out in calendar order with their own
    // amounts beside them.
    EXPECT_TRUE(text.contains("October $30.00 November $0.00"));
    EXPECT_TRUE(text.contains("Total $30.00"));
}

TEST_F(ApportionReportTest, MasterSumsAndGrid) {
    MasterApportionment sums;
    ASSERT_TRUE(SumMasterApportionment(s.ctx, 10, sums));
    // Ten classes and an unused place at 0, so that a class number is its own index. The 5.00 for
    // class 25 has no row here.
    ASSERT_EQ(sums.size(), 11);
    EXPECT_EQ(sums[4][2], money("30")); // October is the second month; the void adds nothing
    EXPECT_EQ(sums[4][0], money("30"));
    EXPECT_EQ(sums[7][5], money("20")); // January the fifth
    // Place 0 of a row holds the year: 30.00 from October and 20.00 from January.
    EXPECT_EQ(sums[7][0], money("50"));
    EXPECT_EQ(sums[1][0], Currency());
    // The year is kept first in the sums but shown last in the grid, after the class number and
    // the months from September to August.
    EXPECT_EQ(MasterGridRow(7, sums[7]),
              (QStringList{"  7", "     0.00", "    30.00", "     0.00", "     0.00", "    20.00",
                           "     0.00", "     0.00", "     0.00", "     0.00", "     0.00",
                           "     0.00", "     0.00", "    50.00"}));
}

TEST_F(ApportionReportTest, MasterFileBytes) {
    MasterApportionment sums;
    ASSERT_TRUE(SumMasterApportionment(s.ctx, 10, sums));
    const QByteArray bytes = ApportionMasterFileBytes(classes, sums);
    QByteArray expected =
        "Class Income Distribution Master List\r\n"
        "        SEPT       OCT       NOV       DEC       JAN       FEB       MAR       APR"
        "       MAY       JUN       JUL       AUG     TOTAL\n\r\r\n";
    for (int n = 1; n <= 10; ++n) {
        const ClassRecord& c = classes[n - 1];
        // The class number is written as it is, not padded, so the line of class 10 is one
        // character longer than the others. Day, time and description are padded to 4, 14 and 14
        // characters.
        expected += "    " + QByteArray::number(n) + " " + legacy::toCp1252(legacy::padTo(c.Day, 4) + legacy::padTo(c.Time, 14)) +
                    legacy::toCp1252(legacy::padTo(c.Description, 14)) + " Miss Lee          \r\n";
        QByteArray amounts = " ";
        // p counts months from September: 2 is October, when classes 4, 7 and 9 got 30.00, and 5
        // is January, when class 7 got 20.00.
        for (int p = 1; p <= 12; ++p)
            amounts += n == 7 && p == 5 ? "     20.00"
                       : (n == 4 || n == 7 || n == 9) && p == 2 ? "     30.00"
                                                                : "      0.00";
        amounts += n == 7 ? "     50.00" : n == 4 || n == 9 ? "     30.00" : "      0.00";
        // A line of amounts ends with a tab before the line break, and this is compared byte for
        // byte like the rest.
        expected += " " + amounts + "\t\r\n";
    }
    EXPECT_EQ(bytes, expected);
}

// Forty classes run over a page: the later page carries its heading.
TEST_F(ApportionReportTest, MasterPrintoutOverAPage) {
    // These forty classes are handed straight to the printing function and are not written to
    // CLASS.DAT. The sums still come from the transactions of the fixture, so class 7 keeps its
    // 30.00 and 20.00.
    QList<ClassRecord> many;
    for (int n = 1; n <= 40; ++n)
        many << makeClass(n, "Tue", " 5:00P- 6:00", QString("Group %1").arg(n), "2*17 ", 60, "40");
    MasterApportionment sums;
    ASSERT_TRUE(SumMasterApportionment(s.ctx, 40, sums));
    s.st.print.PrintFontSize = 8;
    {
        PrintSupport print(s.ctx);
        ASSERT_TRUE(PrintMasterApportionment(s.ctx, print, many, sums));
    }
    const RecordingCanvas& doc = s.env.fakes.printing.lastDocument();
    ASSERT_EQ(doc.pageCount(), 2);
    const RecordingCanvas::Item* heading = doc.findText(MasterPrintMonthHeading);
    // The pointer is asserted before its fields are read, so a heading that was not printed ends
    // the test with a plain failure.
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->y, 1500);
    EXPECT_EQ(doc.findText(" 1 Tue  5:00P- 6:00  Group 1")->y, 1900);
    const RecordingCanvas::Item* page2 = doc.findText(" CLASS INCOME DISTRIBUTION MASTER LIST - Page 2");
    ASSERT_TRUE(page2);
    EXPECT_EQ(page2->page, 2);
    EXPECT_EQ(page2->y, 365);
    // Class 33 at 1900 + 32 x 400 = 14,700: the first class of page 2, at 1200.
    const RecordingCanvas::Item* first = doc.findText(" 33 Tue");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->page, 2);
    EXPECT_EQ(first->y, 1200);
    // Class 32 stands at 1900 + 31 x 400 = 14,300 and is the last one that stays on page 1.
    EXPECT_EQ(doc.findText(" 32 Tue")->page, 1);

    const QString pdf = offerPdf("master.pdf");
    {
        PrintSupport print(s.ctx);
        ASSERT_TRUE(PrintMasterApportionment(s.ctx, print, many, sums));
    }
    const QString text = PdfText(pdf);
    // The page heading stands at column 84, past a portrait page at 8 points.
    EXPECT_GT(text.indexOf("Group 33"), text.indexOf('\f')) << text.toStdString();
    // The form feed separates the pages in the text read back. If there were none, its index would
    // be -1 and this check would fail, so the two comparisons together prove a page break between
    // classes 32 and 33.
    EXPECT_GT(text.indexOf('\f'), text.indexOf("Group 32"));
    EXPECT_TRUE(text.contains("MARCH"));
    // Part of the row of class 7, from September to February.
    EXPECT_TRUE(text.simplified().contains("0.00 30.00 0.00 0.00 20.00 0.00"));
}

} // namespace
