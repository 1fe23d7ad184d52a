/*
 * Exercises printing from the choice of font to the finished document, with scripted dialogs, a
 * recording canvas and a school folder on disk. PrepareJob settles font, copies and orientation;
 * StartPrintJob opens the busy window and writes the heading; the body follows, and EndPrintJob
 * adds the footer. Between printouts the chosen font lives in LastFont.Dat, where a negative job
 * id means that it is used without asking. ProgramState carries the current font and the last
 * answer between these steps and the windows. The later tests drive the font, adjustment and busy
 * windows directly.
 */
#include "core/printsupport.h"
#include "core/windows/frmBusy.h"
#include "core/windows/frmFonts.h"
#include "core/windows/frmHelp.h"
#include "core/windows/frmNudge.h"
#include "support/pdftext.h"
#include "support/textorder.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace bv;
using namespace bv::test;
using platform::Answer;
using Kind = RecordingCanvas::Kind;

namespace {

// A busy window that only remembers what it was told.
struct RecordingBusy : BusyIndicator {
    // Not owned. The log belongs to the fixture and must outlive the indicator, which is destroyed
    // while the test still reads what it wrote.
    QStringList* log;
    explicit RecordingBusy(QStringList* l) : log(l) {}
    void showFor(const QString&, int, int) override { *log << "show"; }
    // Range and progress are left out of the log, so a normal printout reads exactly "show",
    // "close".
    void setRange(int, int) override {}
    void setProgress(int) override {}
    void closeBusy() override { *log << "close"; }
};

// Builds one LastFont.Dat record. The sign of the id matters: a positive id has the font offered
// in a question, a negative one has it used silently.
PrintFontRecord fontRecord(int id, const QString& name, float size, int v = 0, int h = 0) {
    PrintFontRecord r;
    r.PrintJobId = int16_t(id);
    r.FontName = name;
    r.FontSize = size;
    r.VerticalAdjust = int16_t(v);
    r.HorizontalAdjust = int16_t(h);
    return r;
}

// Gives each test its own school folder, program state and fakes. The context is built from the
// state and the fakes, so these have to be declared before it.
class PrintSupportTest : public ::testing::Test {
protected:
    void SetUp() override {
        school.applyTo(state);
        state.config.SchoolName = "Brelvano Dance";
        state.config.LocationNames = {"Main Street", "North Studio"};
        state.config.LocationCaptionSuffix = " - North Studio";
        state.config.ConfigOptions[16] = "1"; // copies question off unless a test turns it on
        // Each call makes a new indicator, but all of them write to the one log, so the order of
        // show and close can be checked over a whole printout.
        ctx.busy = [this] { return std::make_unique<RecordingBusy>(&busyLog); };
        // Fills the printer font list and the default font, Courier New 11, which many
        // expectations below rest on. A test that changes the fake's fonts has to load them again.
        ASSERT_TRUE(PrintSupport(ctx).LoadPrinterFonts());
    }

    QString lastFont() const { return school.inData("LastFont.Dat"); }
    QList<PrintFontRecord> fonts() const { return school.readRecords<PrintFontRecord>(lastFont()); }

    // A two-page report as the reports write one.
    void printTwoPageReport(PrintSupport& print, const QString& title) {
        platform::PrintCanvas* c = print.StartPrintJob(title);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller
        // still runs its own checks.
        ASSERT_NE(c, nullptr);
        print.UsePrintFont();
        state.print.PrintTab = 1;
        print.PrintBoldLine("Name                 Class");
        c->print("Adams, Amy            Ballet 1");
        c->print("Baker, Ben            Tap 2");
        c->newPage();
        // StartPrintJob writes the heading of the first page only; later pages need this call. The
        // heading switches to the default font, so the print font has to be chosen again before
        // the body goes on.
        print.PrintPageHeading(title);
        print.UsePrintFont();
        print.PrintBoldLine("Name                 Class");
        c->print("Carter, Cy            Jazz 3");
        print.EndPrintJob();
    }

    SchoolFixture school{"2000-01", 2};
    ProgramState state;
    FakeServices fakes;
    AppContext ctx{state, fakes.services()};
    QStringList busyLog;
};

} // namespace

TEST_F(PrintSupportTest, TwoPageReportHasHeadingTitleBoldLinesPageBreakAndFooter) {
    fakes.printing.setFontNames({"Arial", "Courier New"});
    // SetUp loaded the fonts before this test changed the list, so they are loaded a second time.
    PrintSupport(ctx).LoadPrinterFonts();
    // The negative id lets PrepareJob take the font without a question, which is why no dialog is
    // expected. The vertical adjustment of 2 must reach the print state, and the horizontal -5
    // decides the footer column.
    school.appendRecords<PrintFontRecord>(lastFont(), {fontRecord(-1, "Courier New", 10, 2, -5)});

    PrintSupport print(ctx);
    ASSERT_TRUE(print.PrepareJob(printjob::ClassListChronological, "Courier New", 10));
    EXPECT_EQ(state.print.VerticalAdjust, 2);
    printTwoPageReport(print, "Class List");
    EXPECT_TRUE(fakes.dialogs.shown().empty());
    EXPECT_EQ(busyLog, QStringList({"show", "close"}));

    RecordingCanvas& doc = fakes.printing.lastDocument();
    EXPECT_TRUE(doc.ended());
    EXPECT_EQ(doc.pageCount(), 2);
    const auto texts = doc.items(Kind::Text);
    // Page one has five texts: year line, title, bold line and two rows. Page two has year line,
    // title, bold line, one row and the footer.
    ASSERT_EQ(texts.size(), 10u);

    // Heading: centred, bold, in the default font, 2 x 90 + 365 twips down.
    const double line11 = 11 * 20 * 1.15;
    // The canvas counts 0.6 of the point size as the width of a character, and a point is 20
    // twips. The 22 characters of the year line are 22 * 132 = 2904 twips wide, so on a page of
    // 11520 the line starts at 5760 - 1452 = 4308.
    auto expectCentred = [](const RecordingCanvas::Item& i) {
        EXPECT_DOUBLE_EQ(i.x, 11520 / 2.0 - i.text.size() * 11 * 20 * 0.6 / 2);
    };
    // Index 0 and index 5 are where the headings of the two pages begin, so both pages are held to
    // the same layout.
    for (int page : {0, 5}) {
        const auto& year = texts[page];
        EXPECT_EQ(year.text, "2000-01 * North Studio");
        EXPECT_DOUBLE_EQ(year.y, 545);
        EXPECT_TRUE(year.bold);
        EXPECT_EQ(year.fontName, "Courier New");
        EXPECT_EQ(year.fontSize, 11);
        expectCentred(year);
        const auto& title = texts[page + 1];
        EXPECT_EQ(title.text, "* * Class List * *");
        // A line of 11 points is 253 twips high, so the title stands at 545 + 506 = 1051, with one
        // empty line between it and the year.
        EXPECT_DOUBLE_EQ(title.y, 545 + 2 * line11);
        EXPECT_TRUE(title.bold);
        expectCentred(title);
        const auto& heads = texts[page + 2];
        EXPECT_EQ(heads.text, "Name                 Class");
        EXPECT_TRUE(heads.bold);
        EXPECT_DOUBLE_EQ(heads.x, 0);
        // The heading is in 11 points, so 10 here shows that UsePrintFont took effect after it.
        EXPECT_EQ(heads.fontSize, 10);
        // PrintBoldLine must switch bold off again, or the rows that follow would be bold too.
        EXPECT_FALSE(texts[page + 3].bold);
    }
    EXPECT_EQ(texts[0].page, 1);
    EXPECT_EQ(texts[5].page, 2);
    EXPECT_EQ(texts[3].text, "Adams, Amy            Ballet 1");
    EXPECT_EQ(texts[8].text, "Carter, Cy            Jazz 3");
    ASSERT_EQ(doc.items(Kind::NewPage).size(), 1u);

    // Footer: column 5 for a horizontal adjustment of -5, Arial 9, today's date and time.
    const auto& footer = texts[9];
    EXPECT_EQ(footer.text,
              "Brelvano Dance - North Studio, Tuesday, September 3, 2024, 10:00:00 AM");
    EXPECT_EQ(footer.fontName, "Arial");
    EXPECT_EQ(footer.fontSize, 9);
    EXPECT_FALSE(footer.bold);
    // Column 5 leaves four character widths before it: 4 * 108 = 432 twips in 9 points.
    EXPECT_DOUBLE_EQ(footer.x, 4 * 9 * 20 * 0.6);
    // With ten texts in all, this also shows that the footer is printed once, on the last page,
    // and not on page one.
    EXPECT_EQ(footer.page, 2);
}

TEST_F(PrintSupportTest, FooterColumnFollowsTheHorizontalAdjustment) {
    const struct {
        int adjust;
        int column;
    } cases[] = {{-8, 1}, {-6, 1}, {-5, 5}, {0, 10}, {3, 13}};
    // From -5 upwards the column is 10 plus the adjustment, so 3 gives column 13 and x = 12 * 108
    // = 1296. At -6 and -8 the footer goes to column 1 instead, not to 4 or 2.
    for (const auto& c : cases) {
        // Set directly in the state, without PrepareJob, so that no font record can replace it.
        state.print.HorizontalAdjust = c.adjust;
        PrintSupport print(ctx);
        ASSERT_NE(print.StartPrintJob("Class List"), nullptr);
        print.EndPrintJob();
        const auto* footer = fakes.printing.lastDocument().findText("Brelvano Dance");
        ASSERT_NE(footer, nullptr);
        EXPECT_DOUBLE_EQ(footer->x, (c.column - 1) * 9 * 20 * 0.6) << "adjustment " << c.adjust;
    }
}

TEST_F(PrintSupportTest, TitleIsFramedUnlessItIsARoster) {
    const struct {
        QString title, printed;
    } cases[] = {{"Class List", "* * Class List * *"},
                 {"Attendance Roster", "Attendance Roster"},
                 {"Roster of Class 12", "Roster of Class 12"},
                 {"roster", "* * roster * *"}};
    // A title with "Roster" anywhere in it is printed bare. The comparison is case-sensitive, so
    // "roster" still gets its stars.
    for (const auto& c : cases) {
        PrintSupport print(ctx);
        ASSERT_NE(print.StartPrintJob(c.title), nullptr);
        print.EndPrintJob();
        // Entry 1 is the title, below the year line. value() gives an empty string where the entry
        // is missing, so a short document fails the comparison instead of reading out of range.
        EXPECT_EQ(fakes.printing.lastDocument().texts().value(1), c.printed);
    }
}

// Follows one job over three printouts. Each PrepareJob call uses a new PrintSupport object, so
// what is remembered has to come from the file or the program state.
TEST_F(PrintSupportTest, FontIsAskedThenOfferedThenSuppressed) {
    const int job = printjob::ClassNote;
    // First printout: no record yet; the current font is kept and remembered.
    fakes.dialogs.expectMessage("Font Selection", Answer::Yes, "Font:  Arial\r\nPoint: 9\r\n");
    ASSERT_TRUE(PrintSupport(ctx).PrepareJob(job, "Arial", 9));
    ASSERT_EQ(fonts().size(), 1);
    EXPECT_EQ(fonts()[0].PrintJobId, job);
    // Yes keeps the font in use, Courier New 11. The Arial 9 passed to PrepareJob is only the
    // recommendation and must not be the one stored.
    EXPECT_EQ(fonts()[0].FontName.trimmed(), "Courier New");
    EXPECT_EQ(fonts()[0].FontSize, 11.0f);
    const auto& box = fakes.dialogs.shown().back();
    EXPECT_EQ(box.defaultButton, 2); // No preselected
    EXPECT_TRUE(box.text.startsWith("Current Vertical Adjustment Factor:  0.\r\n"));
    EXPECT_TRUE(box.text.contains(QString(79, '-')));
    EXPECT_TRUE(box.text.endsWith(QString(22, ' ') + "Is this what you want?"));

    // Second: the remembered font is offered; keep it and stop the reminders.
    fakes.dialogs
        .expectMessage("Confirm Previous Font/Font Size", Answer::Yes, "Suggest: Arial; 9 point.")
        .expectMessage("Previous Font/Font Size - Continue to Remind You?", Answer::No);
    ASSERT_TRUE(PrintSupport(ctx).PrepareJob(job, "Arial", 9));
    EXPECT_TRUE(
        fakes.dialogs.shown()[1].text.contains(QString(18, ' ') + "Vertical Adjustment: 0"));
    ASSERT_EQ(fonts().size(), 1);
    // Answering No to further reminders is stored by turning the id negative; the record is
    // changed, not added a second time.
    EXPECT_EQ(fonts()[0].PrintJobId, -job);

    // Third: used without a question.
    state.print.PrintFontName = "Arial";
    // The font in use is changed to Arial 9 first, so that Courier New 11 below can only have come
    // from the record.
    state.print.PrintFontSize = 9;
    ASSERT_TRUE(PrintSupport(ctx).PrepareJob(job, "Arial", 9));
    // One box from the first printout and two from the second; the third adds none.
    EXPECT_EQ(fakes.dialogs.shown().size(), 3u);
    EXPECT_EQ(state.print.PrintFontName, "Courier New");
    EXPECT_EQ(state.print.PrintFontSize, 11);
    // PrepareJob leaves 6 here when the job goes on and 2 when it stops, even when nothing was
    // asked.
    EXPECT_EQ(state.print.MsgAnswer, 6);
}

TEST_F(PrintSupportTest, RejectingTheRememberedFontChoosesAnotherInTheFontWindow) {
    school.appendRecords<PrintFontRecord>(
        lastFont(),
        {fontRecord(7, "Arial", 9), fontRecord(printjob::AccountLedger, "Courier", 10)});
    // Connects the hook to the real font window, so the test covers the way from question to
    // window to stored record.
    ctx.fontWindow = [this] { frmFonts::choose(ctx); };
    // Plays the user while the window is open: picks font and size, then clicks OK. The cast
    // relies on the window being a frmFonts, which the check of modalWindows confirms afterwards.
    fakes.dialogs.setModalHandler([](QWidget* w) {
        auto* fonts = static_cast<frmFonts*>(w);
        fonts->cboFont->setCurrentText("Times New Roman");
        fonts->cboSize->setCurrentText("8.5");
        fonts->cmdOk->click();
        return 1;
    });
    // The first No turns down the remembered font, and the second turns down the font in use,
    // which leads to the font window.
    fakes.dialogs.expectMessage("Confirm Previous Font/Font Size", Answer::No)
        .expectMessage("Font Selection", Answer::No);
    ASSERT_TRUE(PrintSupport(ctx).PrepareJob(printjob::AccountLedger, "Courier New", 10));
    EXPECT_EQ(fakes.dialogs.modalWindows(), QStringList{"frmFonts"});
    const auto stored = fonts();
    ASSERT_EQ(stored.size(), 2); // rewritten in place
    EXPECT_EQ(stored[1].PrintJobId, printjob::AccountLedger);
    EXPECT_EQ(stored[1].FontName.trimmed(), "Times New Roman");
    EXPECT_EQ(stored[1].FontSize, 8.5f);
    // The record of job 7 stands before the one that was rewritten and must come through
    // unchanged.
    EXPECT_EQ(stored[0].FontName.trimmed(), "Arial");
}

TEST_F(PrintSupportTest, CancellingTheFontStopsTheJobWithoutWriting) {
    school.appendRecords<PrintFontRecord>(lastFont(), {fontRecord(20, "Arial", 9)});
    fakes.dialogs.expectMessage("Confirm Previous Font/Font Size", Answer::No)
        .expectMessage("Font Selection", Answer::Cancel);
    // The record is offered and refused, then the next question is cancelled, so the job stops.
    EXPECT_FALSE(PrintSupport(ctx).PrepareJob(20, "Arial", 9));
    EXPECT_EQ(state.print.MsgAnswer, 2);
    EXPECT_EQ(fonts()[0].PrintJobId, 20);

    // A job never printed: Cancel, then the printer's default, or stop.
    fakes.dialogs.expectMessage("Font Selection", Answer::Cancel)
        .expectMessage("Print Problem", Answer::OK, "use your printer's default");
    // With no record for job 21, cancelling leads to a second box. OK there lets the job go on
    // with the printer's default, so PrepareJob returns true although no font was chosen.
    EXPECT_TRUE(PrintSupport(ctx).PrepareJob(21, "Arial", 9));
    fakes.dialogs.expectMessage("Font Selection", Answer::Cancel)
        .expectMessage("Print Problem", Answer::Cancel);
    EXPECT_FALSE(PrintSupport(ctx).PrepareJob(21, "Arial", 9));
    // Neither attempt for job 21 may leave a record; otherwise the next printout would offer a
    // font nobody chose.
    EXPECT_EQ(fonts().size(), 1);
    // PrepareJob only asks and decides. A document is first created by StartPrintJob.
    EXPECT_TRUE(fakes.printing.documents().empty());
}

TEST_F(PrintSupportTest, CopiesAndOrientationQuestion) {
    // Turns on the question that SetUp turned off for the other tests.
    state.config.ConfigOptions[16] = "0";
    // A negative id keeps the font questions away, so the copies question is the only box that can
    // appear.
    school.appendRecords<PrintFontRecord>(lastFont(), {fontRecord(-34, "Arial", 9)});
    const struct {
        int copies;
        int orientation;
        Answer answer;
        QString text; // empty: no question
        bool goesOn;
    } cases[] = {
        {1, 1, Answer::OK, "Brelvano will print One Copy using Portrait Orientation.", true},
        {3, 2, Answer::OK, "Brelvano will print 3 Copies using Landscape Orientation.", true},
        {2, 1, Answer::Cancel, "Brelvano will print 2 Copies using Portrait Orientation.", false},
        {0, 1, Answer::OK, "", true},
    };
    // The last entry has 0 copies, the value LoadPrinterFonts leaves when the printer driver will
    // not let the number be set. No question is asked then, and the job goes on.
    for (const auto& c : cases) {
        state.print.PrinterCopies = c.copies;
        state.print.PrinterOrientation = c.orientation;
        // The fake's counter runs on through the loop, so only the difference tells what this pass
        // added: one beep when the user cancels, none otherwise.
        const int beeps = fakes.dialogs.beeps();
        if (!c.text.isEmpty())
            fakes.dialogs.expectMessage("Printer Configuration Validation", c.answer, c.text);
        EXPECT_EQ(PrintSupport(ctx).PrepareJob(34, "Arial", 9), c.goesOn) << c.copies;
        EXPECT_EQ(fakes.dialogs.beeps() - beeps, c.goesOn ? 0 : 1);
        EXPECT_EQ(state.print.MsgAnswer, c.goesOn ? 6 : 2);
        // The number reaches the printer even when the user cancels: the third entry stops the
        // job, yet 2 copies are expected as the default.
        if (c.copies > 0) {
            EXPECT_EQ(fakes.printing.defaultCopies(), c.copies);
        }
        fakes.dialogs.verifyAllUsed();
    }
    // Orientation 1 is portrait. The landscape setting of the second entry must have been replaced
    // by the entries after it.
    EXPECT_EQ(fakes.printing.defaultOrientation(), platform::Orientation::Portrait);
}

TEST_F(PrintSupportTest, UnusableRememberedFontStopsTheJobAndAsksNextTime) {
    QByteArray damaged = fontRecord(-10, "Arial", 9).encode();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The size follows two bytes of job id and 15 characters of name, hence offset 17. NaN is a
    // telling value because every ordered comparison with it is false, so a test for "below 6 or
    // above 14" alone would let it pass.
    memcpy(damaged.data() + 17, &nan, 4);
    const struct {
        QString name;
        QByteArray record;
    } cases[] = {
        {"damaged size", damaged},
        {"unknown font", fontRecord(-10, "Wingdings", 10).encode()},
        {"size too large", fontRecord(-10, "Arial", 20).encode()},
        {"size too small", fontRecord(-10, "Arial", 5.5f).encode()},
        {"adjustment out of range", fontRecord(-10, "Arial", 10, 300, 0).encode()},
    };
    // Each entry breaks one rule: a size that is no number, a font the printer lacks, sizes
    // outside 6 to 14, or an adjustment out of range. All must end in the same way.
    for (const auto& c : cases) {
        // Replaces the whole file, so the record is the only one and the outcome of the previous
        // pass is gone.
        school.writeFile(lastFont(), c.record);
        fakes.dialogs.expectMessage("Print Problem", Answer::OK, "can not be used");
        PrintSupport print(ctx);
        EXPECT_FALSE(print.PrepareJob(printjob::AccountLedger, "Courier New", 10))
            << c.name.toStdString();
        EXPECT_EQ(state.print.MsgAnswer, 2);
        // The bad values must not stay in the state; the default font and size are put back.
        EXPECT_EQ(state.print.PrintFontName, "Courier New");
        EXPECT_EQ(state.print.PrintFontSize, 11);
        // The id goes from -10 to 10. Without this the job would stop at every printout, and the
        // user would never be offered another font.
        EXPECT_EQ(fonts()[0].PrintJobId, printjob::AccountLedger)
            << c.name.toStdString(); // reminder back
        fakes.dialogs.verifyAllUsed();
    }
    // The next printout asks again; taking the bad font again still stops.
    fakes.dialogs.expectMessage("Confirm Previous Font/Font Size", Answer::Yes)
        .expectMessage("Print Problem", Answer::OK, "can not be used");
    EXPECT_FALSE(PrintSupport(ctx).PrepareJob(printjob::AccountLedger, "Courier New", 10));
    EXPECT_TRUE(fakes.printing.documents().empty());
}

// LastFont.Dat keeps 15 characters of a font name; many printer fonts have
// longer names, and the remembered font must still be that font.
TEST_F(PrintSupportTest, AFontNameLongerThanItsRecordIsFoundAgain) {
    // "DejaVu Sans Mono" has 16 characters, one more than a record holds. Its first 15 also begin
    // "DejaVu Sans Mono Oblique", so the search has two candidates and must return the plain one.
    fakes.printing.setFontNames({"Arial", "Courier New", "DejaVu Sans Mono",
                                 "DejaVu Sans Mono Oblique", "DejaVu Sans Condensed"});
    ASSERT_TRUE(PrintSupport(ctx).LoadPrinterFonts());
    ctx.fontWindow = [this] { frmFonts::choose(ctx); };
    fakes.dialogs.setModalHandler([](QWidget* w) {
        auto* fonts = static_cast<frmFonts*>(w);
        fonts->cboFont->setCurrentText("DejaVu Sans Mono");
        fonts->cboSize->setCurrentText("10");
        fonts->cmdOk->click();
        return 1;
    });
    fakes.dialogs.expectMessage("Font Selection", Answer::No);
    ASSERT_TRUE(PrintSupport(ctx).PrepareJob(printjob::ClassNote, "Courier New", 10));
    ASSERT_EQ(fonts().size(), 1);
    EXPECT_EQ(fonts()[0].FontName, "DejaVu Sans Mon"); // the record's 15 characters

    // Offered next time: taken, and the body is printed in that font.
    state.print.PrintFontName = "Arial";
    // The offered font is accepted while Arial is the font in use, so the full name checked below
    // must have been found again from the cut one.
    fakes.dialogs.expectMessage("Confirm Previous Font/Font Size", Answer::Yes)
        .expectMessage("Previous Font/Font Size - Continue to Remind You?", Answer::Yes);
    {
        PrintSupport print(ctx);
        ASSERT_TRUE(print.PrepareJob(printjob::ClassNote, "Courier New", 10));
        EXPECT_EQ(state.print.PrintFontName, "DejaVu Sans Mono");
        ASSERT_NE(print.StartPrintJob("Class Note"), nullptr);
        print.UsePrintFont();
        print.canvas()->print("Dear dancers");
        print.EndPrintJob();
    }
    const auto* body = fakes.printing.lastDocument().findText("Dear dancers");
    ASSERT_NE(body, nullptr);
    // Checks the printed text too, since a name restored in the state alone would not prove that
    // the canvas was given it.
    EXPECT_EQ(body->fontName, "DejaVu Sans Mono");
    fakes.dialogs.verifyAllUsed();

    // Suppressed reminders and the receipt font are found the same way.
    school.writeFile(lastFont(), fontRecord(-73, "DejaVu Sans Mono", 10).encode() +
                                     fontRecord(-59, "DejaVu Sans Condensed", 9).encode());
    // The receipt font is read from record 59 while the fonts are loaded, so the new file takes
    // effect only after another load.
    ASSERT_TRUE(PrintSupport(ctx).LoadPrinterFonts());
    EXPECT_EQ(state.print.ReceiptFontName, "DejaVu Sans Condensed");
    // The id -73 belongs to ClassNote, so this path asks nothing and still has to restore the full
    // name.
    ASSERT_TRUE(PrintSupport(ctx).PrepareJob(printjob::ClassNote, "Courier New", 10));
    EXPECT_EQ(state.print.PrintFontName, "DejaVu Sans Mono");

    // A cut name that no printer font begins with still stops the job.
    school.writeFile(lastFont(), fontRecord(-73, "Lucida Sans Typewriter", 10).encode());
    fakes.dialogs.expectMessage("Print Problem", Answer::OK, "can not be used");
    // The record holds "Lucida Sans Typ", which begins none of the listed fonts, so the job is
    // refused as for any unknown font.
    EXPECT_FALSE(PrintSupport(ctx).PrepareJob(printjob::ClassNote, "Courier New", 10));
}

TEST_F(PrintSupportTest, InvalidFontMessageText) {
    // The limits of 6 and 14 in this text are the ones the font window and PrepareJob apply; if
    // they change, the wording has to follow.
    fakes.dialogs.expectMessage("Print Problem", Answer::OK,
                                "You have not selected a valid font or font size.\r\nYou must "
                                "select a Font and a Font Size.\r\n\r\nThe Font Size must be "
                                "between 6 and 14.\r\n\r\nTherefore, Brelvano will use your "
                                "printer's default font and font size.\r\nThis may not produce "
                                "an acceptable printout.");
    PrintSupport(ctx).InvalidFontMessage();
    EXPECT_EQ(fakes.dialogs.shown().back().icon, platform::Icon::Critical);
}

TEST_F(PrintSupportTest, LoadPrinterFontsDefaultsReceiptFontAndPrinterValues) {
    const struct {
        QStringList fonts;
        QString expected;
    } defaults[] = {{{"Arial", "Courier", "Courier New"}, "Courier New"},
                    {{"Arial", "Courier"}, "Courier"},
                    {{"Tahoma", "Arial"}, "Tahoma"}};
    // Courier New is preferred even when it is listed last, then Courier, and without either the
    // first font of the printer, here Tahoma.
    for (const auto& d : defaults) {
        fakes.printing.setFontNames(d.fonts);
        ASSERT_TRUE(PrintSupport(ctx).LoadPrinterFonts());
        EXPECT_EQ(state.print.DefaultFontName, d.expected);
        EXPECT_EQ(state.print.PrintFontName, d.expected);
        EXPECT_EQ(state.print.DefaultFontSize, 11);
        EXPECT_EQ(state.print.PrinterFonts, d.fonts);
    }

    // The receipt font is found whatever the sign of its id.
    for (int id : {59, -59}) {
        // The record of job 12 comes first, so the search has to go past it and compare the id
        // without its sign.
        school.writeFile(lastFont(), fontRecord(12, "Courier", 8).encode() +
                                         fontRecord(id, "Arial", 10.5f, 1, 3).encode());
        ASSERT_TRUE(PrintSupport(ctx).LoadPrinterFonts());
        EXPECT_EQ(state.print.ReceiptFontName, "Arial") << id;
        // 10.5 is exact both as the float of the record and as the double of the state, so plain
        // equality holds.
        EXPECT_EQ(state.print.ReceiptFontSize, 10.5);
        EXPECT_EQ(state.print.ReceiptHorizontalAdjust, 3);
    }

    fakes.printing.setDefaultCopies(2);
    fakes.printing.setDefaultOrientation(platform::Orientation::Landscape);
    // Copies and orientation are read from the printer on every load; landscape arrives as 2.
    ASSERT_TRUE(PrintSupport(ctx).LoadPrinterFonts());
    EXPECT_EQ(state.print.PrinterCopies, 2);
    EXPECT_EQ(state.print.PrinterOrientation, 2);

    // Zero copies stands for a driver that does not let the number be set. The user is told, the
    // load still succeeds, and the 0 later keeps PrepareJob from asking about copies.
    fakes.printing.setDefaultCopies(0);
    fakes.dialogs.expectMessage("Printer Driver Configuration - INFORMATION", Answer::OK,
                                "will not allow Brelvano to set\r\nthe Number of Copies");
    ASSERT_TRUE(PrintSupport(ctx).LoadPrinterFonts());
    EXPECT_EQ(state.print.PrinterCopies, 0);
}

TEST_F(PrintSupportTest, NoPrinterAtStartAsksWhetherToGoOn) {
    fakes.printing.setHasPrinter(false);
    fakes.dialogs.expectMessage("Printer Error", Answer::Yes, "Do you want to continue to load");
    // The return value is the user's decision whether the program goes on loading, not whether a
    // printer was found.
    EXPECT_TRUE(PrintSupport(ctx).LoadPrinterFonts());
    EXPECT_EQ(state.print.PrinterCopies, 0);
    EXPECT_EQ(state.print.DefaultFontName, "Courier New"); // fonts are still known
    fakes.dialogs.expectMessage("Printer Error", Answer::No);
    EXPECT_FALSE(PrintSupport(ctx).LoadPrinterFonts());
}

TEST_F(PrintSupportTest, NoPrinterOffersAPdfFileOrStopsCleanly) {
    fakes.printing.setHasPrinter(false);
    fakes.dialogs.expectMessage("Printer Error", Answer::No, "save this printout as a PDF file");
    {
        PrintSupport print(ctx);
        // Refusing the PDF file gives a null canvas, so callers have to test the result before
        // printing. The stop is also recorded as 2.
        EXPECT_EQ(print.StartPrintJob("Class List"), nullptr);
        EXPECT_EQ(state.print.MsgAnswer, 2);
    }
    EXPECT_TRUE(fakes.printing.documents().empty());
    // The busy window may open only once there is somewhere to print; otherwise it would have
    // appeared for a job that never began.
    EXPECT_TRUE(busyLog.isEmpty());

    // The name is given without an extension, and ".pdf" is expected to be added, both in the file
    // that is written and in the path shown to the user at the end.
    const QString pdf = school.inData("Class List");
    fakes.dialogs.expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf);
    PrintSupport print(ctx);
    ASSERT_NE(print.StartPrintJob("Class List"), nullptr);
    print.EndPrintJob();
    EXPECT_EQ(fakes.printing.pdfPaths(), QStringList{pdf + ".pdf"});
    EXPECT_EQ(fakes.dialogs.shown().back().text, school.inData("Class List.pdf"));
}

// Leaving the block without EndPrintJob runs the destructor, which has to discard the document and
// close the busy window. This covers a report that returns early.
TEST_F(PrintSupportTest, UnfinishedPrintoutIsDiscardedAndTheBusyWindowClosed) {
    {
        PrintSupport print(ctx);
        ASSERT_NE(print.StartPrintJob("Class List"), nullptr);
    }
    EXPECT_TRUE(fakes.printing.lastDocument().killed());
    EXPECT_FALSE(fakes.printing.lastDocument().ended());
    EXPECT_EQ(busyLog, QStringList({"show", "close"}));
}

TEST_F(PrintSupportTest, PdfOfTheReportReadsBackInOrder) {
    fakes.printing.setHasPrinter(false);
    // Writes a true PDF file, so the text is read back from what a user would get and not from the
    // recorded calls.
    fakes.printing.setRealPdf(true);
    fakes.printing.setFontNames({"Arial", "Courier New"});
    // PrepareJob is not called here, so the font list and the print font it would have settled are
    // set by hand.
    state.print.PrinterFonts = fakes.printing.fontNames();
    state.print.PrintFontName = "Courier New";
    state.print.PrintFontSize = 10;
    QTemporaryDir out;
    const QString pdf = out.filePath("classlist.pdf");
    fakes.dialogs.expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf);
    PrintSupport print(ctx);
    printTwoPageReport(print, "Class List");
    // Catches a helper that returned early, before the text tool is started on a file that is not
    // there.
    ASSERT_TRUE(QFile::exists(pdf));

    QProcess p;
    // pdftotext has to be installed. The layout option keeps the columns of a line together, and
    // "-" sends the text to standard output.
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // The form feed marks the end of a page in the tool's output, so its place in the list shows
    // that Carter and the second heading come after the page break.
    const QStringList order{"2000-01 * North Studio",
                            "* * Class List * *",
                            "Name",
                            "Adams, Amy",
                            "Baker, Ben",
                            "\f",
                            "2000-01 * North Studio",
                            "* * Class List * *",
                            "Carter, Cy",
                            "Brelvano Dance - North Studio, Tuesday, September 3, 2024"};
    EXPECT_TRUE(ContainsInOrder(text, order));
}

// Each document of a series goes to a file named after it; "-2", "-3" only
// where a file of that name is already there.
TEST_F(PrintSupportTest, SeriesPdfFilesAreNamedAfterTheirOwnDocuments) {
    fakes.printing.setHasPrinter(false);
    fakes.printing.setRealPdf(true);
    QTemporaryDir out;
    {
        // Puts a file in the way of the last title. It is closed at the end of the block, so its
        // contents are on disk before printing starts.
        QFile old(out.filePath("Old Report.pdf"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    const QString first = "1 Abernathy, Claire - Current Account Ledger";
    const QString second = "2 Calloway, Priya - Current Account Ledger";
    // The comma of a title becomes an underscore in the file name. The name chosen in the save
    // window belongs to the first title, so when that title comes again it goes to "ledgers-2.pdf"
    // and not to a name made from the title.
    const struct {
        QString title;
        QString file;
    } cases[] = {
        {first, "ledgers.pdf"}, // the file chosen in the save window
        {second, "2 Calloway_ Priya - Current Account Ledger.pdf"},
        {second, "2 Calloway_ Priya - Current Account Ledger-2.pdf"},
        {first, "ledgers-2.pdf"},
        {"Old Report", "Old Report-2.pdf"},
    };
    // One answer and one file name serve all five documents; a second question would break the
    // series.
    fakes.dialogs.expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", out.filePath("ledgers.pdf"));
    PrintSupport print(ctx);
    // Has to come before the first StartPrintJob, so that the jobs that follow count as one
    // series.
    print.BeginDocumentSeries();
    int n = 0;
    for (const auto& c : cases) {
        platform::PrintCanvas* canvas = print.StartPrintJob(c.title);
        ASSERT_NE(canvas, nullptr) << c.title.toStdString();
        // The running number tells apart documents with the same title, so a file that received
        // the wrong one is noticed.
        canvas->print(QStringLiteral("Document %1").arg(++n));
        print.EndPrintJob();
    }
    fakes.dialogs.verifyAllUsed();
    // Starts again at 0, so that the second loop expects the same numbers in the same order.
    n = 0;
    for (const auto& c : cases) {
        const QString text = PdfText(out.filePath(c.file));
        EXPECT_TRUE(ContainsInOrder(text, {"* * " + c.title + " * *",
                                           QStringLiteral("Document %1").arg(++n)}))
            << c.file.toStdString();
    }
    // The file that was there first must keep its contents; the new document took "-2" instead of
    // overwriting it.
    QFile old(out.filePath("Old Report.pdf"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("kept"));
}

// --- the print windows ------------------------------------------------------------

TEST_F(PrintSupportTest, FontWindowAcceptsPrinterFontsFromSixToFourteenPoints) {
    state.print.SuggestedFontName = "Courier New";
    state.print.SuggestedFontSize = 10;
    state.print.VerticalAdjust = -2;
    state.print.HorizontalAdjust = 3;
    const struct {
        QString font, size;
        bool accepted;
    } cases[] = {{"Courier New", "14", true}, {"Arial", "8.5", true},
                 {"Courier New", "6", true},  {"Courier New", "14.5", false},
                 {"Courier New", "5", false}, {"Courier New", "", false},
                 {"Wingdings", "10", false},  {"courier new", "10", false}};
    // Typed sizes need not be in the list: 14 is accepted as the upper limit, while 14.5, 5 and an
    // empty size are refused. Font names must match exactly, so "courier new" is refused.
    for (const auto& c : cases) {
        // Reset to 0 so that the check at the end shows that OK, accepted or not, leaves the
        // answer alone.
        state.print.MsgAnswer = 0;
        frmFonts w(ctx);
        EXPECT_EQ(w.windowTitle(), "Select Font & Font Size (Points)");
        EXPECT_EQ(w.lblRecommend->text(), "Recommend: Courier New; 10 point");
        EXPECT_EQ(w.lblAdjust->text(), "Vertical Adjustment = -2   Horizontal Adjustment = 3");
        EXPECT_EQ(w.cboFont->currentText(), "Courier New");
        // The window has to be visible first, or the visibility check after an accepted OK would
        // prove nothing.
        w.show();
        w.cboFont->setCurrentText(c.font);
        w.cboSize->setCurrentText(c.size);
        const int beeps = fakes.dialogs.beeps();
        if (!c.accepted)
            fakes.dialogs.expectMessage("Brelvano Print Format Problem", Answer::OK,
                                        " You must select a valid Font Name for your printer."
                                        "\r\n\r\nThe Font Size must be between 6 and 14.");
        w.cmdOk->click();
        EXPECT_EQ(w.isVisible(), !c.accepted)
            << c.font.toStdString() << " " << c.size.toStdString();
        // A refusal adds two beeps to the counter, an accepted choice none.
        EXPECT_EQ(fakes.dialogs.beeps() - beeps, c.accepted ? 0 : 2);
        // The typed name is expected in the state even after a refusal. The size is compared only
        // when the choice was accepted.
        EXPECT_EQ(state.print.PrintFontName, c.font);
        if (c.accepted) {
            EXPECT_EQ(state.print.PrintFontSize, c.size.toDouble());
        }
        EXPECT_EQ(state.print.MsgAnswer, 0);
        fakes.dialogs.verifyAllUsed();
    }
}

// The size list holds the sizes only, no empty entry; without a size the box
// can take, the box shows none and OK refuses it. Nothing recommended (0 points),
// it shows the size in use (11).
TEST_F(PrintSupportTest, FontWindowSizeListHasNoEmptyEntry) {
    const struct {
        double suggested;
        QString shown;
    } cases[] = {{10, "10"}, {11, "11"}, {0, "11"}, {20, ""}};
    // 11 is not among the list entries, yet the box shows it because it is a usable size. 20 is
    // above the limit of 14, so the box stays empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suggested);
        state.print.SuggestedFontName = "Courier New";
        state.print.SuggestedFontSize = c.suggested;
        frmFonts w(ctx);
        QStringList sizes;
        for (int i = 0; i < w.cboSize->count(); ++i)
            sizes << w.cboSize->itemText(i);
        EXPECT_EQ(sizes, (QStringList{"6", "7", "8", "8.5", "9", "10", "12"}));
        EXPECT_EQ(w.cboSize->currentText(), c.shown);
        if (c.shown.isEmpty()) {
            w.show();
            fakes.dialogs.expectMessage("Brelvano Print Format Problem", Answer::OK,
                                        "The Font Size must be between 6 and 14.");
            w.cmdOk->click();
            EXPECT_TRUE(w.isVisible());
            fakes.dialogs.verifyAllUsed();
        }
    }
}

TEST_F(PrintSupportTest, FontWindowEscGivesTheDefaultAndCancels) {
    // Values other than the defaults, so that the return to Courier New 11 after Esc can be seen.
    state.print.PrintFontName = "Arial";
    state.print.PrintFontSize = 9;
    frmFonts w(ctx);
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(state.print.PrintFontName, "Courier New");
    EXPECT_EQ(state.print.PrintFontSize, 11);
    EXPECT_EQ(state.print.MsgAnswer, 2);

    fakes.dialogs.expectMessage(
        "Printer Adjustment", Answer::OK,
        "click Printer Adjustment in GoTo in most Brelvano window menu bars");
    // The label answers a click by telling the user where the adjustment is made. The event is
    // sent straight to it, so it arrives although Esc has closed the window.
    QTest::mouseClick(w.lblAdjust, Qt::LeftButton);
    // Checks the caption while the help window is open. Should the window never open, this handler
    // would not run, and the line numbers checked below would be what fails.
    fakes.dialogs.setModalHandler([](QWidget* help) {
        EXPECT_EQ(static_cast<frmHelp*>(help)->Label2->text(),
                  "Selecting Printer Fonts and Font Sizes");
        return 0;
    });
    w.cmdHelp->click();
    EXPECT_EQ(state.help.HelpFirstLine, 1710);
    EXPECT_EQ(state.help.HelpLastLine, 1741);
}

namespace {

// What fontconfig prints a font name in, as fc-match tells it.
QString FontconfigFamily(const QString& name) {
    QProcess p;
    p.start(QStringLiteral("fc-match"), {QStringLiteral("-f"), QStringLiteral("%{family[0]}"), name});
    // The result is not tested here: if fc-match is missing, the function returns an empty name,
    // which the calling test refuses.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

// On a machine without the Windows fonts (fonts-liberation2 installed) the box
// offers the metric twin that fontconfig prints Courier New in.
TEST_F(PrintSupportTest, FontWindowOnTheMachinesFontsPreselectsTheTwinOfCourierNew) {
    fakes.printing.useSystemFonts();
    ASSERT_TRUE(PrintSupport(ctx).LoadPrinterFonts());
    const QString twin = FontconfigFamily("Courier New");
    ASSERT_FALSE(twin.isEmpty());
    // A proportional font would mean that fontconfig only fell back to something else, and the
    // columns of the reports would not line up in it.
    EXPECT_TRUE(QFontInfo(QFont(twin)).fixedPitch()) << twin.toStdString();
    EXPECT_EQ(state.print.DefaultFontName, twin);
    EXPECT_EQ(state.print.PrintFontName, twin);
    // A copy, because removeDuplicates changes the list it is called on; it returns the number of
    // entries removed, which must be 0.
    QStringList listed = state.print.PrinterFonts;
    EXPECT_EQ(listed.removeDuplicates(), 0);
    // Qt adds the foundry in square brackets when several of them supply a family of the same
    // name. Such entries must not reach the user's list.
    for (const QString& family : state.print.PrinterFonts)
        EXPECT_FALSE(family.contains('[')) << family.toStdString();

    state.print.SuggestedFontName = "Courier New";
    state.print.SuggestedFontSize = 10;
    frmFonts w(ctx);
    EXPECT_EQ(w.lblRecommend->text(), "Recommend: Courier New; 10 point");
    // The label keeps the recommended name, while the box preselects the font that is really on
    // the machine.
    EXPECT_EQ(w.cboFont->currentText(), twin);
    EXPECT_EQ(w.cboSize->currentText(), "10");
    for (int i = 0; i < w.cboFont->count(); ++i)
        EXPECT_FALSE(w.cboFont->itemText(i).contains('[')) << w.cboFont->itemText(i).toStdString();
    w.show();
    QTest::keyClick(w.cboFont->lineEdit(), Qt::Key_Return); // Return is OK
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(state.print.PrintFontName, twin);
    EXPECT_EQ(state.print.PrintFontSize, 10);
    EXPECT_TRUE(fakes.dialogs.shown().empty());
}

// A Windows font name typed in the box is taken when fontconfig prints it in a
// twin; a name it would only fall back from is refused as before.
TEST_F(PrintSupportTest, FontWindowTakesATypedWindowsFontThatHasATwin) {
    fakes.printing.useSystemFonts();
    ASSERT_TRUE(PrintSupport(ctx).LoadPrinterFonts());
    // This suggestion names two fonts and matches no single one. The size of 12 must still be
    // taken from it.
    state.print.SuggestedFontName = "Courier  or  Courier New";
    state.print.SuggestedFontSize = 12;
    const struct {
        QString font, size;
        bool accepted;
    } cases[] = {{"Courier New", "11", true},   {"Arial", "9", true},
                 {"Times New Roman", "12", true}, {"Liberation Mono", "8.5", true},
                 {"Wingdings", "10", false},     {"Courier New", "15", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font.toStdString() + " " + c.size.toStdString());
        frmFonts w(ctx);
        EXPECT_EQ(w.cboSize->currentText(), "12");
        w.show();
        // Emptied first, since keyClicks adds to the text that is there and would otherwise run on
        // from the preselected font.
        w.cboFont->setCurrentText(QString());
        // Typed key by key and not set at once, so that whatever the box does during typing takes
        // part.
        QTest::keyClicks(w.cboFont->lineEdit(), c.font);
        w.cboSize->setCurrentText(c.size);
        if (!c.accepted) {
            fakes.dialogs.expectMessage("Brelvano Print Format Problem", Answer::OK,
                                        " You must select a valid Font Name for your printer.");
        }
        QTest::keyClick(w.cboFont->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(w.isVisible(), !c.accepted);
        // The name stays as the user typed it and is not replaced by the name of the twin.
        EXPECT_EQ(state.print.PrintFontName, c.font);
        if (c.accepted) {
            EXPECT_EQ(state.print.PrintFontSize, c.size.toDouble());
            EXPECT_TRUE(PrintSupport(ctx).isUsableFont(c.font, c.size.toDouble()));
        }
        fakes.dialogs.verifyAllUsed();
    }
}

TEST_F(PrintSupportTest, AdjustmentWindowSetsBothFactorsAndEnablesItsOpener) {
    const struct {
        int vRow, hRow; // -1: nothing selected
        int vertical, horizontal;
    } cases[] = {{-1, -1, 0, 0}, {5, 12, -3, 4}, {0, 16, -8, 8}, {8, -1, 0, 0}};
    // The lists run from -8 to 8, so the factor is the row minus 8: row 5 gives -3 and row 12
    // gives 4. A list without a selection gives 0 and not the previous factor.
    for (const auto& c : cases) {
        // Starts from factors that no entry expects, so a value left unchanged would be noticed.
        state.print.VerticalAdjust = 6;
        state.print.HorizontalAdjust = -6;
        QWidget classList;
        frmNudge* w = frmNudge::open(ctx, &classList, "Class");
        EXPECT_EQ(state.handOver.CallerCode2, "Class");
        EXPECT_FALSE(classList.isEnabled());
        ASSERT_EQ(w->vList->count(), 17);
        EXPECT_EQ(w->vList->item(0)->text(), "-8");
        // Numbers from 0 up have a leading space, in the place where negative ones have their
        // sign.
        EXPECT_EQ(w->vList->item(8)->text(), " 0");
        EXPECT_EQ(w->hList->item(16)->text(), " 8");
        EXPECT_TRUE(w->vList->selectedItems().isEmpty());
        EXPECT_TRUE(w->lblInstructions->text().contains(
            "The previous vertical adjustment factor was: 6\n"
            "    The previous horizontal adjustment factor was: -6"));
        if (c.vRow >= 0)
            w->vList->item(c.vRow)->setSelected(true);
        if (c.hRow >= 0)
            w->hList->item(c.hRow)->setSelected(true);
        // Uses the close box once in place of OK; this way out must also enable the opener again.
        if (c.vRow == 8)
            w->close(); // the close box
        else
            w->cmdOk->click();
        EXPECT_EQ(state.print.VerticalAdjust, c.vertical);
        EXPECT_EQ(state.print.HorizontalAdjust, c.horizontal);
        EXPECT_TRUE(classList.isEnabled());
        // Without a running event loop, deferred deletions would stay in the queue. They are
        // carried out here, before classList goes out of scope, and w must not be used afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(BusyWindow, TextByCallerCodeAndHour) {
    // A caller code with its own text wins over the hour: "EM" at 3 gives the mail text, an empty
    // code at 3 does not. Otherwise the hour counts on a twelve-hour clock, so 16 is 4 and shares
    // a text with 6, 13 is 1 and goes with 3, 21 is 9 and goes with 7, and 23 is 11 and goes with
    // 12.
    const struct {
        QString caller;
        int hour;
        QString text;
    } cases[] = {
        {"CL", 10, "    Busy - Updating Your Class Database."},
        {"EM", 3, "    Sending Mail-Please Wait Until Done."},
        {"S", 10, "        Much to do!  Your patience appreciated."},
        {"", 0, "        Much to do!  Your patience appreciated."}, // midnight is 12
        {"", 12, "        Much to do!  Your patience appreciated."},
        {"", 23, "        Much to do!  Your patience appreciated."},
        {"", 16, "     Busy, busy, busy!  Thanks for waiting."},
        {"", 6, "     Busy, busy, busy!  Thanks for waiting."},
        {"", 13, "       Busy now!  Thanks for having patience."},
        {"", 3, "       Busy now!  Thanks for having patience."},
        {"", 7, "       Very hard at work!  Thanks for waiting."},
        {"", 21, "       Very hard at work!  Thanks for waiting."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmBusy::busyTextFor(c.caller, c.hour), c.text) << c.hour;
}

TEST(BusyWindow, ShowsItsCaptionAndProgress) {
    ProgramState state;
    FakeServices fakes;
    AppContext ctx{state, fakes.services()};
    state.handOver.CallerCode = "EM";
    fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(16, 0)));
    // factory() returns a function that makes the window, the same kind of hook as ctx.busy; it is
    // called at once here.
    auto busy = frmBusy::factory(ctx)();
    auto* w = dynamic_cast<frmBusy*>(busy.get());
    ASSERT_NE(w, nullptr);
    // An empty caller makes the window take the code from the hand-over state, here "EM", although
    // the clock stands at 16:00.
    busy->showFor(QString(), 0, 50);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Brelvano is Working!");
    EXPECT_EQ(w->size(), QSize(380, 71));
    EXPECT_EQ(w->busyText(), "    Sending Mail-Please Wait Until Done.");
    busy->setProgress(20);
    EXPECT_EQ(w->pbr->value(), 20);
    busy->setProgress(80); // held at the end of the range
    EXPECT_EQ(w->pbr->value(), 50);
    // A code passed in goes before the "EM" that is still in the hand-over state.
    busy->showFor("CL");
    EXPECT_EQ(w->busyText(), "    Busy - Updating Your Class Database.");
    // "M" has no text of its own, so the hour decides, and 16:00 gives the text for 4.
    state.handOver.CallerCode = "M";
    busy->showFor();
    EXPECT_EQ(w->busyText(), "     Busy, busy, busy!  Thanks for waiting.");
    busy->closeBusy();
    // Closing hides the window without destroying it; busy still owns it, so the pointer is valid
    // here.
    EXPECT_FALSE(w->isVisible());
}
