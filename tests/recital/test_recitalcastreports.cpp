/*
 * Checks the recital window's printed and written reports by running its menu handlers and reading
 * back what was recorded. The fixture's helpers put dance records straight into performance 1's
 * file and then make the window show them again, since such a write does not pass through the
 * window. A test queues the expected dialog answers first, runs the handler, calls verifyAllUsed,
 * and then examines the recorded document, the text of a PDF or the text file. Positions are in
 * twips, 1440 to the inch, counted from the top left of the page.
 */
#include "recital/recitaldancesschool.h"

#include "records/familyschool.h"
#include "support/pdftext.h"
#include "support/recordingcanvas.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace bv;
using namespace bv::test;
using platform::Answer;
using Kind = RecordingCanvas::Kind;

namespace {

// Ten points at 23 twips a point, the same line height per point that expectInsidePages allows; a
// bare 10 points would be 200 twips.
constexpr double Line10 = 230; // a 10-point line, in twips

class RecitalCastReportsTest : public RecitalDancesTest {
protected:
    // Performance 1 becomes n dances named "Dance d", each made by shape.
    void writeDances(int n, const std::function<void(int, DanceRecord&)>& shape = {}) {
        QByteArray bytes;
        for (int i = 1; i <= n; ++i) {
            // A fresh record on each pass keeps one dance's cast or costume out of the next. The
            // name, number and class are set before shape runs, so shape can override them, and
            // what it leaves alone keeps the record's defaults.
            DanceRecord d;
            d.DanceName = QStringLiteral("Dance %1").arg(i);
            d.DanceNumber = int16_t(i);
            d.Classes = {0, 1, 0, 0, 0};
            if (shape)
                shape(i, d);
            bytes += d.encode();
        }
        // The records replace whatever performance 1 held in its file, so the performance has to
        // be chosen again before the window works with them. Row 0 of the list is performance 1.
        env.school.writeFile(dancePath(), bytes);
        w->mnuSelectPerformance_Click();
        w->lstPerformances_Click(0);
    }
    // Three dances of Abernathy and Calloway; Brook also in dance 3.
    void writeThreeCastDances() {
        // Cast slots count from 1, and slot 0 is left alone. Dances 1 and 2 get two dancers and
        // dance 3 gets three, so the printed count tells the lists apart.
        writeDances(3, [](int i, DanceRecord& d) {
            d.Cast[1] = 21;
            d.Cast[2] = 22;
            if (i == 3)
                d.Cast[3] = 23;
        });
    }
    // Dance 1 shown with n dancers: Calloway, Brook, Abernathy, Calloway, ...
    void showLargeDance(int n) {
        DanceRecord d = stored(1);
        // The remainder runs 1, 2, 0, so the slots get 22, 23, 21 and round again. With n at 80,
        // student 21 is in slots 3, 6, ... 78, which is 26 times.
        for (int slot = 1; slot <= n; ++slot)
            d.Cast[std::size_t(slot)] = int16_t(21 + slot % 3);
        // A failed ASSERT here leaves the helper, not the test that called it. Dance 2 is shown in
        // between so that dance 1 is loaded again after the write, instead of staying on show with
        // its former cast.
        ASSERT_TRUE(recital::WriteDance(env.school.yearStudioFolder(), 1, 1, d));
        showDance(2);
        showDance(1);
    }
    QString document(const QString& name) const {
        return env.school.inYearStudio("Recital Documents/" + name);
    }
    // Splitting at CR LF gives one more element than there are line ends, so a file that ends with
    // a line end has an empty string as its last element. The measurement test counts on that.
    QStringList fileLines(const QString& name) const {
        return QString::fromLatin1(env.school.readFile(document(name))).split("\r\n");
    }
    // Nothing printed below the page.
    static void expectInsidePages(const RecordingCanvas& doc) {
        // An item's y is the top of its text, so the height of the line is added before comparing:
        // 10-point text at y 15600 would end at 15830.
        for (const auto& item : doc.items(Kind::Text))
            EXPECT_LE(item.y + item.fontSize * 23, doc.pageHeight())
                << item.text.toStdString() << " on page " << item.page;
    }
    // The whole text must be equal, blanks included, unlike findText, which also finds a part of
    // an item. The result points at an element of the recorded list, so it is good only while that
    // document lives; null means there is no such text.
    static const RecordingCanvas::Item* exactText(const RecordingCanvas& doc, const QString& text) {
        for (const auto& item : doc.items())
            if (item.kind == Kind::Text && item.text == text)
                return &item;
        return nullptr;
    }
};

TEST_F(RecitalCastReportsTest, DanceListStartsANewPageAfterEveryTwelfthDance) {
    const struct {
        int dances, pages;
    } cases[] = {{11, 1}, {12, 2}, {13, 2}, {24, 2}, {25, 3}}; // 12: the footer goes over
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dances);
        writeDances(c.dances);
        env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
        w->mnuDanceListPrint_Click();
        env.fakes.dialogs.verifyAllUsed();
        const RecordingCanvas& doc = env.fakes.printing.lastDocument();
        EXPECT_EQ(doc.pageCount(), c.pages);
        for (int d = 1; d <= c.dances; ++d) {
            const auto* name = exactText(doc, QStringLiteral("Dance %1 ").arg(d));
            ASSERT_NE(name, nullptr) << d;
            // Twelve dances go to a page: in whole-number division dance 12 gives 11 / 12 + 1 = 1
            // and dance 13 gives 12 / 12 + 1 = 2.
            EXPECT_EQ(name->page, (d - 1) / 12 + 1) << d;
            EXPECT_TRUE(name->bold && name->italic) << d;
        }
        // The bound counts the pages that hold dances, rounded up: 25 dances give 36 / 12 = 3. For
        // 12 dances it is 1, so the loop does not run and the second page, which takes the footer,
        // is not asked for a heading.
        for (int page = 2; page <= (c.dances + 11) / 12; ++page) {
            const QStringList texts = doc.texts(page);
            ASSERT_FALSE(texts.isEmpty());
            EXPECT_EQ(texts.first(), "Performance-1 Spring Show - Page " + QString::number(page));
        }
        expectInsidePages(doc);
    }
}

TEST_F(RecitalCastReportsTest, VendorPrintListsMatchingSourcesByCaseAndBreaksThePage) {
    writeDances(70, [](int i, DanceRecord& d) {
        // Every third dance has the source in capitals, so a search that ignored case would list
        // it too. That leaves out 23 of the 70 dances; the other 47 are enough to need a second
        // page, and they match on a part of their source.
        d.CostumeSource = i % 3 == 0 ? QStringLiteral("ACME") : QStringLiteral("Acme Costumes");
        d.Costume = QStringLiteral("Blue %1").arg(i);
    });
    env.fakes.dialogs.expectInput("Costume Vendor Dance List", QStringLiteral("Acme"));
    w->mnuVendorPrint_Click();
    env.fakes.dialogs.verifyAllUsed();
    const RecordingCanvas& doc = env.fakes.printing.lastDocument();
    QList<int> listed;
    for (const auto& item : doc.items(Kind::Text)) {
        if (!item.italic)
            continue;
        EXPECT_DOUBLE_EQ(item.x, 11 * 120);
        // Takes the number out of the brackets: "Dance 5 (5)" gives "5)" after the first bracket
        // and "5" once the last character is gone. Italic text without such a number would give 0
        // and spoil the comparison below.
        listed << item.text.section('(', 1).chopped(1).toInt();
        const auto* costume = exactText(doc, legacy::padTo("Blue " + QString::number(listed.last()), 30));
        ASSERT_NE(costume, nullptr);
        EXPECT_DOUBLE_EQ(costume->y, item.y);
        EXPECT_DOUBLE_EQ(costume->x, 56 * 120);
    }
    QList<int> matching;
    // Built by the rule that set the sources, so the comparison covers order and duplicates as
    // well as missing dances.
    for (int i = 1; i <= 70; ++i)
        if (i % 3 != 0)
            matching << i;
    EXPECT_EQ(listed, matching);
    const auto* first = exactText(doc, "Dance 1 (1)");
    ASSERT_NE(first, nullptr);
    // The vendor line has to stand directly before the first dance, and on page 2 directly after
    // the page heading, so a reader of either page knows whose list it is.
    EXPECT_EQ(doc.texts(1).at(doc.texts(1).indexOf("Dance 1 (1)") - 1), "Costume Vendor: Acme");
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_EQ(doc.texts(2).mid(0, 2),
              (QStringList{"Performance-1 Spring Show - Page 2", "Costume Vendor: Acme"}));
    expectInsidePages(doc);
}

// The participation heading sets no print tab of its own: it starts at the
// page's left edge, over the names, whatever the printout before it used.
TEST_F(RecitalCastReportsTest, ParticipationHeadingStandsOverTheNamesAfterAnotherPrintout) {
    env.fakes.dialogs.expectInput("Costume Vendor Dance List", QStringLiteral("Nobody"));
    w->mnuVendorPrint_Click(); // leaves its print tab at 7
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->mnuParticipationPrint_Click();
    env.fakes.dialogs.verifyAllUsed();
    const RecordingCanvas& doc = env.fakes.printing.lastDocument();
    const auto* heading = doc.findText("Student              Dances . . .");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->bold);
    // The heading starts at the page edge although its first word stands further right: the 13
    // blanks in the page line below belong to the text and not to a tab. A tab left over from the
    // vendor list would show here as an x above 0.
    EXPECT_DOUBLE_EQ(heading->x, 0);
    const auto* name = doc.findText("Abernathy, Lucy");
    ASSERT_NE(name, nullptr);
    EXPECT_DOUBLE_EQ(name->x, 6 * 120); // column 7
    EXPECT_EQ(doc.pageLines(1).filter("Student").value(0),
              "             Student              Dances . . .");
}

TEST_F(RecitalCastReportsTest, CostListMovesToTheSecondColumnThenToANewPage) {
    writeDances(3, [](int i, DanceRecord& d) {
        d.Costume = i == 1 ? QStringLiteral("Red $35.50") : QStringLiteral("Plain");
        // Each dance gives one student 52 slots, long enough to use up a column. The order by
        // name, 21, 23, 22, differs from the order by number, so the positions below also show how
        // the list is sorted.
        const int student = i == 1 ? 21 : i == 2 ? 23 : 22; // by name: 21, 23, 22
        for (int slot = 1; slot <= 52; ++slot)
            d.Cast[std::size_t(slot)] = int16_t(student);
    });
    env.fakes.dialogs.expectMessage("Student/Costume/Cost List", Answer::Yes)
        .expectMessage("Recital", Answer::Yes, "print this list?")
        .expectMessage("Brelvano Ok . . .");
    w->mnuCostumeCost_Click();
    env.fakes.dialogs.verifyAllUsed();
    const RecordingCanvas& doc = env.fakes.printing.lastDocument();
    const auto* heading = doc.findText("Student / Dances / Costume Cost");
    const auto* lucy = exactText(doc, legacy::padTo("Abernathy, Lucy", 20));
    const auto* sam = exactText(doc, legacy::padTo("Brook, Sam", 20));
    const auto* priya = exactText(doc, legacy::padTo("Calloway, Priya", 20));
    ASSERT_TRUE(heading && lucy && sam && priya);
    EXPECT_TRUE(heading->bold);
    // The columns are measured in lines of the heading's font. Student 21 stands three lines below
    // the heading and the second column begins one line higher than that, because the blank line
    // on top of the first column is not repeated there.
    const double line = heading->fontSize * 23;
    // The first column holds the blank line, the three blanks and Lucy's name.
    EXPECT_EQ(lucy->page, 1);
    EXPECT_DOUBLE_EQ(lucy->x, 1800);
    EXPECT_DOUBLE_EQ(lucy->y, heading->y + 3 * line);
    // Sam starts the second column at the top of the columns.
    EXPECT_EQ(sam->page, 1);
    EXPECT_DOUBLE_EQ(sam->x, 6500);
    EXPECT_DOUBLE_EQ(sam->y, lucy->y - line);
    // Priya goes to a new page, first column, at the same height.
    EXPECT_EQ(priya->page, 2);
    EXPECT_DOUBLE_EQ(priya->x, 1800);
    EXPECT_DOUBLE_EQ(priya->y, sam->y);
    EXPECT_EQ(doc.texts(2).first(), "Performance-1 Spring Show - Page 2");
    // On the new page a repeated heading has to end above the first name; page 1's copy is passed
    // over by the page test.
    for (const auto& item : doc.items(Kind::Text))
        if (item.page == 2 && item.text.startsWith("Student / Dances")) {
            EXPECT_LT(item.y, priya->y - line);
        }
    // An entry joins the dance's number and name, and its price is the amount found in the costume
    // text "Red $35.50".
    const auto* cost = doc.findText("  Dance 1 Dance 1");
    ASSERT_NE(cost, nullptr);
    EXPECT_TRUE(cost->text.endsWith("$35.50")) << cost->text.toStdString();
    EXPECT_NE(doc.findText(env.state.config.SchoolName.trimmed()), nullptr);
    expectInsidePages(doc);
}

TEST_F(RecitalCastReportsTest, NamesOfAllDancesAreOneDocumentEach) {
    writeThreeCastDances();
    // Starting from dance 3 gives the last checks their point: the run ends on dance 1 and not
    // where it began.
    showDance(3);
    env.fakes.dialogs.expectMessage("Print Dance Lists", Answer::OK, "in Performance 1.")
        .expectMessage("Brelvano Ok . . .");
    // Earlier documents stay in the list, so the new ones are found by offset: dance d is at
    // before + d - 1.
    const std::size_t before = env.fakes.printing.documents().size();
    w->mnuCastPrintAll_Click();
    env.fakes.dialogs.verifyAllUsed();
    const auto& docs = env.fakes.printing.documents();
    ASSERT_EQ(docs.size(), before + 3);
    for (int d = 1; d <= 3; ++d) {
        SCOPED_TRACE(d);
        const RecordingCanvas& doc = *docs[before + std::size_t(d) - 1];
        EXPECT_TRUE(doc.ended());
        EXPECT_EQ(doc.pageCount(), 1);
        EXPECT_NE(exactText(doc, QStringLiteral("Dance %1 Dance %1").arg(d)), nullptr);
        EXPECT_NE(exactText(doc, QString::number(d == 3 ? 3 : 2) + " dancers are on this list."),
                  nullptr);
        EXPECT_NE(doc.findText(env.state.config.SchoolName + env.state.config.LocationCaptionSuffix + ", "),
                  nullptr); // its own footer
    }
    EXPECT_EQ(w->currentDance(), 1);
    EXPECT_EQ(w->txtRecital[0]->text().trimmed(), "Dance 1");
}

TEST_F(RecitalCastReportsTest, WithoutAPrinterAllDancesGoToOnePdfQuestion) {
    writeThreeCastDances();
    QTemporaryDir out;
    env.fakes.printing.setHasPrinter(false);
    env.fakes.printing.setRealPdf(true);
    // One question and one file name are queued for three documents. The later ones take their
    // names from the first, casts-2.pdf and casts-3.pdf, without asking again.
    env.fakes.dialogs.expectMessage("Print Dance Lists", Answer::OK)
        .expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", out.filePath("casts.pdf"))
        .expectMessage("Brelvano Ok . . .");
    w->mnuCastPrintAll_Click();
    env.fakes.dialogs.verifyAllUsed();
    const QStringList files{"casts.pdf", "casts-2.pdf", "casts-3.pdf"};
    for (int d = 1; d <= 3; ++d) {
        const QString text = PdfText(out.filePath(files[d - 1]));
        EXPECT_TRUE(text.contains(QStringLiteral("Dance %1 Dance %1\n").arg(d))) << text.toStdString();
        // Two dancers share a line, with blanks between them; the pattern leaves their number
        // open.
        EXPECT_TRUE(text.contains(QRegularExpression("Lucy Abernathy 00021 +Priya Calloway 00022")))
            << text.toStdString();
        EXPECT_EQ(text.contains("Sam Brook 00023"), d == 3) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::number(d == 3 ? 3 : 2) + " dancers are on this list."))
            << text.toStdString();
    }
}

TEST_F(RecitalCastReportsTest, MeasurementsBreakThePageWhenLessThanFiveLinesRemain) {
    showLargeDance(70);
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->mnuMeasurementsPrint_Click();
    env.fakes.dialogs.verifyAllUsed();
    const RecordingCanvas& doc = env.fakes.printing.lastDocument();
    EXPECT_EQ(doc.pageCount(), 2);
    QList<const RecordingCanvas::Item*> dancers;
    // A five-digit student number follows the name on a dancer's line, so " 0002" picks out
    // students 21 to 23 and passes over the headings and the count.
    for (const auto& item : doc.items())
        if (item.kind == Kind::Text && item.text.contains(" 0002"))
            dancers << &item;
    ASSERT_EQ(dancers.size(), 70);
    int onFirst = 0;
    while (dancers[onFirst]->page == 1)
        ++onFirst;
    // The lookups below go back to onFirst - 2, so at least two dancers must be on page 1, and at
    // least one on page 2 for there to be a break.
    ASSERT_GT(onFirst, 1);
    ASSERT_LT(onFirst, 70);
    // The break follows the first line printed with less than five lines left.
    const double height = doc.pageHeight();
    // Five lines are 1150 twips. The last dancer on page 1 starts less than that above the page's
    // end, while the one before still had that much.
    EXPECT_LT(height - dancers[onFirst - 1]->y, 5 * Line10);
    EXPECT_GE(height - dancers[onFirst - 2]->y, 5 * Line10);
    // The column rules of page 1 reach the rule under its last dancer.
    QList<RecordingCanvas::Item> columns;
    // Equal x at both ends means a vertical line, which leaves out the horizontal rules.
    for (const auto& item : doc.items(Kind::Line))
        if (item.page == 1 && item.x == item.x2)
            columns << item;
    ASSERT_EQ(columns.size(), 10);
    EXPECT_DOUBLE_EQ(columns.first().x, 4406);
    EXPECT_DOUBLE_EQ(columns.last().x, 10850);
    EXPECT_EQ(columns.last().width, 4);
    EXPECT_DOUBLE_EQ(columns.first().y, env.state.print.VerticalAdjust * 90 + 2780);
    // The lower end is one 10-point line below the top of the last dancer, so it depends on where
    // the break fell and not on a fixed depth.
    EXPECT_DOUBLE_EQ(columns.first().y2, dancers[onFirst - 1]->y + Line10);
    // Page 2 repeats the heading with its page number.
    const auto* second = exactText(doc, "Dance 1 Dance 1 - Page 2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->page, 2);
    EXPECT_TRUE(second->bold);
    const auto* count = exactText(doc, "There are 70 students in this dance.");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->page, 2);
    expectInsidePages(doc);
}

TEST_F(RecitalCastReportsTest, AFullCastGoesOnToANewPageRatherThanOffThePaper) {
    showLargeDance(80);
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->mnuAges_Click();
    env.fakes.dialogs.verifyAllUsed();
    const RecordingCanvas& ages = env.fakes.printing.lastDocument();
    EXPECT_EQ(ages.pageCount(), 2);
    // Student 21 fills 26 of the 80 slots, so 26 lines over both pages show that none of them was
    // lost or repeated at the break.
    EXPECT_EQ(ages.texts().filter("Abernathy, Lucy").size(), 26);
    EXPECT_NE(ages.findText("There are 80 dancers; the Average Age is"), nullptr);
    expectInsidePages(ages);

    env.fakes.dialogs.expectMessage("Print Dance Cast List", Answer::OK)
        .expectMessage("Brelvano Ok . . .");
    w->mnuCastPrint_Click();
    env.fakes.dialogs.verifyAllUsed();
    const RecordingCanvas& names = env.fakes.printing.lastDocument();
    EXPECT_NE(names.findText("80 dancers are on this list."), nullptr);
    expectInsidePages(names);
}

TEST_F(RecitalCastReportsTest, MeasurementAndDataFilesThroughTheWindow) {
    showDance(3);
    env.fakes.dialogs.expectMessage("Performance 1 Dance 3 Measurements.txt", Answer::OK,
                                    "Done!  The file \"Performance 1 Dance 3 Measurements.txt\"");
    w->mnuMeasurementsFile_Click();
    env.fakes.dialogs.verifyAllUsed();
    // The three dancers have the same sizes, so their lines differ in name and number alone, and
    // the sizes start 38 characters in whatever the length of the name.
    const QString sizes = "24    22    26    20    30    48    50    M     x   ";
    const QStringList one = fileLines("Performance 1 Dance 3 Measurements.txt");
    ASSERT_GE(one.size(), 10);
    EXPECT_EQ(one[0], "    Dance 3 Measurements - Dance 3");
    // indexOf with a regular expression needs the whole line to match, so the pattern ends in .*;
    // the dancers' lines follow this heading directly.
    const int dancer = int(one.indexOf(QRegularExpression("^ +Dancer .*")));
    ASSERT_GT(dancer, 0);
    // The closing empty string is what follows the last line end, so nothing may come after the
    // last dancer.
    EXPECT_EQ(one.mid(dancer + 1),
              (QStringList{legacy::padTo("    Lucy Abernathy 00021", 38) + sizes,
                           legacy::padTo("    Priya Calloway 00022", 38) + sizes,
                           legacy::padTo("    Sam Brook 00023", 38) + sizes, ""}));

    // Every dance its own file; dance 3's is the same as the one written alone.
    const QByteArray alone = env.school.readFile(document("Performance 1 Dance 3 Measurements.txt"));
    env.fakes.dialogs.expectMessage("Create Measurements.txt Files", Answer::OK, "\r\n5 dances")
        .expectMessage("Create Measurements.txt Files - DONE!", Answer::OK);
    w->mnuMeasurementsFileAll_Click();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(env.school.readFile(document("Performance 1 Dance 3 Measurements.txt")), alone);
    for (int d = 1; d <= 5; ++d)
        EXPECT_EQ(fileLines(QStringLiteral("Performance 1 Dance %1 Measurements.txt").arg(d)).first(),
                  QStringLiteral("    Dance %1 Measurements - Dance %1").arg(d));

    // All the data in one file: the dances in order, each with its names two to a line.
    env.fakes.dialogs.expectMessage("Create ASCII Text File - All Dances", Answer::OK,
                                    "[Performance 1 All Dances.txt]")
        .expectMessage("Brelvano Ok . . .");
    w->NamesAllDancesOneFile();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(w->currentDance(), 1);
    const QStringList all = fileLines("Performance 1 All Dances.txt");
    EXPECT_EQ(all[0], "    Performance-1 Spring Show");
    QList<int> headings;
    for (int d = 1; d <= 5; ++d)
        headings << int(all.indexOf(QStringLiteral("    Dance %1 Dance %1").arg(d)));
    // indexOf gives -1 for a missing heading. With the first index above 0 and the list in rising
    // order, none of the five can be missing.
    EXPECT_TRUE(std::is_sorted(headings.begin(), headings.end()));
    EXPECT_GT(headings.first(), 0);
    const QString pair = legacy::padTo("    Lucy Abernathy", 46) + "Priya Calloway";
    // Index 2 is dance 3, so the slice runs from its heading up to that of dance 4. Students 21
    // and 22 share a line and 23 has one alone; the count over the whole file then shows that 23
    // appears in no other dance.
    EXPECT_EQ(all.mid(headings[2], headings[3] - headings[2]).filter(pair).size(), 1);
    EXPECT_EQ(all.mid(headings[2], headings[3] - headings[2]).filter("    Sam Brook").size(), 1);
    EXPECT_EQ(all.filter("Sam Brook").size(), 1);

    // One data file a dance, named after it.
    showDance(4);
    env.fakes.dialogs.expectMessage("Create ASCII Text Files for Each Dance", Answer::OK,
                                    "Ready to make 5 ASCII Text Files")
        .expectMessage("Brelvano Ok . . .");
    w->mnuDataFiles_Click();
    env.fakes.dialogs.verifyAllUsed();
    // The run started from dance 4 and still ends on dance 1.
    EXPECT_EQ(w->currentDance(), 1);
    for (int d = 1; d <= 5; ++d) {
        const QStringList lines = fileLines(QStringLiteral("Performance 1 Dance %1 Dance %1.txt").arg(d));
        EXPECT_EQ(lines.filter(QStringLiteral("    Dance %1 Dance %1").arg(d)).size(), 1) << d;
        EXPECT_EQ(lines.filter(pair).size(), 1) << d;
        EXPECT_EQ(lines.filter("Sam Brook").size(), d == 3 ? 1 : 0) << d;
    }
}

TEST_F(RecitalCastReportsTest, FamilyReportStarsTheMembersWhoDance) {
    // Two Dunns of family 7, Ava dancing in dance 2; a family marked deleted.
    nav.unload("frmRecital");
    // The window is unloaded before the files change and opened again afterwards, so it starts
    // from the new students and families.
    StudentRecord ava = makeStudentInClasses(24, "Dunn, Ava", {});
    ava.FamilyNumber = 7;
    StudentRecord max = makeStudentInClasses(25, "Dunn, Max", {});
    max.FamilyNumber = 7;
    env.school.appendRecords(env.school.inYearStudio("STUDENTS.DAT"),
                             QList<StudentRecord>{ava, max});
    // Student 21 dances in this performance, so the family would be reported if its flag did not
    // keep it out.
    FamilyRecord gone = makeFamily(8, "Ames, Gone", {21});
    gone.Flags = "0100000";
    // Student 26 has no record and stands between the two others: the report names the missing
    // number in a message and still goes on to 25.
    env.school.appendRecords(env.school.inYearStudio("FAMILY.DAT"),
                             QList<FamilyRecord>{makeFamily(7, "Dunn, Pat", {24, 26, 25}), gone});
    castDance(env, 2, {21, 24});
    w = qobject_cast<frmRecital*>(nav.open(&mainWindow, "frmRecital", "M"));
    ASSERT_NE(w, nullptr);
    w->mnuSelectPerformance_Click();
    w->lstPerformances_Click(0);
    showDance(3);

    env.fakes.dialogs.expectMessage("Family Participation Report", Answer::Yes)
        .expectMessage("Brelvano Data Entry Problem", Answer::OK, "Student 26.")
        .expectMessage("Brelvano Ok . . .");
    w->action("mnuFamilies")->trigger();
    env.fakes.dialogs.verifyAllUsed();
    // The star marks a member with a part in the performance, here 24 through dance 2; 25 is
    // listed without one. Members' names are turned to first name first, while the family's name
    // stays as stored.
    EXPECT_EQ(miscLines(), (QStringList{"    7 " + legacy::padTo("Dunn, Pat", 30),
                                        "    *   24 Ava Dunn", "        25 Max Dunn", " "}));
    EXPECT_TRUE(w->lstMisc->isVisible());
    EXPECT_FALSE(w->menu("mnuOptions")->isEnabled());
    EXPECT_FALSE(QFile::exists(env.school.inYearStudio("FamMemInPerf.tmp")));

    // Esc closes the list but not the window, which stays on the dance shown before the report.
    w->cmdEsc_Click();
    EXPECT_FALSE(w->lstMisc->isVisible());
    EXPECT_EQ(idleState(w), (IdleState{true, true, true, true, true, true, true, true}));
    EXPECT_EQ(w->currentDance(), 3);
}

TEST_F(RecitalCastReportsTest, CastListToPdfReadsBack) {
    showDance(3);
    QTemporaryDir out;
    const QString pdf = out.filePath("cast.pdf");
    env.fakes.printing.setHasPrinter(false);
    env.fakes.printing.setRealPdf(true);
    env.fakes.dialogs.expectMessage("Print Dance Cast List", Answer::OK)
        .expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf)
        .expectMessage("Brelvano Ok . . .");
    w->mnuCastPrint_Click();
    env.fakes.dialogs.verifyAllUsed();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("Performance-1 Spring Show")) << text.toStdString();
    // The line end right after the heading keeps one with a page number, such as "Dance 3 Dance 3
    // - Page 2", from matching.
    EXPECT_TRUE(text.contains(QRegularExpression("Dance 3 Dance 3\\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Lucy Abernathy 00021 +Priya Calloway 00022")))
        << text.toStdString();
    // Three dancers at two to a line leave the last one alone, so this line may hold nothing else.
    EXPECT_TRUE(text.contains(QRegularExpression("\\n *Sam Brook 00023\\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains("3 dancers are on this list.")) << text.toStdString();
}

} // namespace
