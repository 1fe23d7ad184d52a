/*
 * Checks how the two tuition scales are saved, deleted, shown, printed and guarded against bad
 * entries, with each case running against a temporary school. A case queues the dialog answers it
 * expects, calls the function, then compares files on disk, the rates in env.state.tuition and the
 * dialogs shown. Scale files hold fourteen numbers, one per CRLF line. For scale 1 the first seven
 * become student rates for 1 to 7 classes and the last seven family rates for 2 to 8 classes;
 * scale 2 keeps its fourteen in MinuteTuitionRates. Rates must be loaded or saved before anything
 * that depends on them is called.
 */
#include "records/tuitionscales.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "records/tuition.h"

#include "support/pdftext.h"
#include "support/schoolenv.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;

namespace {

// The order matters: 50 to 30 load as StudentTuitionRates[1] to [7], then 42 to 30 as
// FamilyTuitionRates[2] to [8]. The same bytes also serve for scale 2, where the last 30 lands in
// MinuteTuitionRates[14].
const QByteArray kScale1 =
    "50\r\n45\r\n40\r\n38\r\n36\r\n35\r\n30\r\n42\r\n40\r\n38\r\n36\r\n34\r\n32\r\n30\r\n";

// Adds scale file helpers to the shared school environment. Each setter writes the file and then
// reads it, so that disk and in-memory rates agree; writing alone would leave the old rates in
// ctx.
struct ScaleEnv : test::SchoolEnv {
    // Only 2 selects the second file; any other number falls through to the scale 1 file.
    QString scalePath(int scale) const {
        return school.inYearStudio(scale == 2 ? QStringLiteral("TuitionScale2.dat")
                                              : QStringLiteral("TuitionScale.dat"));
    }
    void setScale1(const QByteArray& bytes) {
        school.writeFile(scalePath(1), bytes);
        ReadTuitionScale1(ctx);
    }
    void setScale2(const QByteArray& bytes) {
        school.writeFile(scalePath(2), bytes);
        ReadTuitionScale2(ctx);
    }
};

// Fills boxes from index 0, so box n on screen is entry n - 1. The loop does not check the length,
// so a caller must pass no more than fourteen texts.
ScaleTexts texts(std::initializer_list<const char*> list) {
    ScaleTexts out;
    int i = 0;
    for (const char* t : list)
        out[i++] = QString::fromLatin1(t);
    return out;
}

} // namespace

// Covers the whole round trip: formatted box text goes in, plain numbers reach the file, and the
// rates in memory change without a separate read by the test.
TEST(TuitionScales, SaveWritesFourteenPlainNumbersAndReadsThemBack) {
    ScaleEnv env;
    env.fakes.dialogs.expectMessage("Done", Answer::OK,
                                    "The displayed values have been saved.\r\n\r\nBrelvano will "
                                    "now shut down so that it can configure tuition values.\r\n"
                                    "Please run Brelvano again");
    // The mix is deliberate: a trailing zero to drop (37.50), a thousands comma (1,234.00) and
    // 1.00, the smallest amount the save accepts.
    const ScaleTexts boxes = texts({"45.00", "37.50", "1,234.00", "30.00", "30.00", "30.00",
                                    "30.00", "42.00", "40.00", "38.00", "36.00", "34.00", "32.00",
                                    "1.00"});
    EXPECT_EQ(SaveTuitionScale(env.ctx, 1, boxes), ScaleSave::Saved);
    TuitionScaleSavedMessage(env.ctx);
    // Commas and needless decimals are stripped, so 37.50 becomes 37.5 and 1,234.00 becomes 1234.
    // The last line is also ended with CRLF.
    EXPECT_EQ(env.school.readFile(env.scalePath(1)),
              "45\r\n37.5\r\n1234\r\n30\r\n30\r\n30\r\n30\r\n42\r\n40\r\n38\r\n36\r\n34\r\n32\r\n1\r\n");
    EXPECT_EQ(env.state.tuition.StudentTuitionRates[2], Currency::fromCents(3750));
    // Box 14 is the seventh family box. Family rates start at 2 classes, so it maps to index 8
    // rather than 7.
    EXPECT_EQ(env.state.tuition.FamilyTuitionRates[8], Currency::fromUnits(1));
    EXPECT_EQ(ScaleRateText(env.state.tuition.StudentTuitionRates[3]), "1234.00");
    // Saving one scale must not create the other scale's file.
    EXPECT_FALSE(QFileInfo::exists(env.scalePath(2)));
}

// One box under 1.00 refuses the whole set: nothing is written even though the other thirteen
// boxes are valid. 0.99 still fails, while 1.00 passes in the save test.
TEST(TuitionScales, SaveRefusesABoxBelowOneAndLeavesTheFile) {
    for (const char* bad : {"0.00", "0.50", "0.99"}) {
        // A fresh environment for each value keeps the beep count and the list of shown dialogs
        // from carrying over, so exactly one beep can be expected each time.
        ScaleEnv env;
        env.setScale2(kScale1);
        const QByteArray before = env.school.readFile(env.scalePath(2));
        ScaleTexts boxes;
        boxes.fill(QStringLiteral("20.00"));
        boxes[9] = QString::fromLatin1(bad);
        env.fakes.dialogs.expectMessage("Tuition Configuration Entry Problem", Answer::OK,
                                        "You must enter a value greater than 0 in each of the "
                                        "text boxes");
        EXPECT_EQ(SaveTuitionScale(env.ctx, 2, boxes), ScaleSave::Refused) << bad;
        EXPECT_EQ(env.school.readFile(env.scalePath(2)), before) << bad;
        EXPECT_EQ(env.fakes.dialogs.shown().back().icon, platform::Icon::Critical);
        EXPECT_EQ(env.fakes.dialogs.beeps(), 1);
    }
}

// Deleting keeps the file and overwrites it with fourteen zeros. Answering No must leave both the
// file and the loaded rates as they were.
TEST(TuitionScales, DeleteAsksThenWritesZerosAndClearsTheRates) {
    ScaleEnv env;
    env.setScale1(kScale1);
    env.fakes.dialogs.expectMessage("Delete Tuition Scale 1 Data", Answer::No,
                                    "About to delete all values in your Tuition Scale 1 data file.");
    EXPECT_FALSE(DeleteTuitionScale(env.ctx, 1));
    EXPECT_EQ(env.school.readFile(env.scalePath(1)), kScale1);
    EXPECT_TRUE(Scale1InUse(env.state.tuition));

    env.fakes.dialogs.expectMessage("Delete Tuition Scale 1 Data", Answer::Yes);
    EXPECT_TRUE(DeleteTuitionScale(env.ctx, 1));
    EXPECT_EQ(env.school.readFile(env.scalePath(1)), QByteArray("0\r\n").repeated(14));
    // A scale counts as in use by its rates, so a file full of zeros frees the school to set up
    // the other scale.
    EXPECT_FALSE(Scale1InUse(env.state.tuition));
    EXPECT_EQ(env.state.tuition.FamilyTuitionRates[8], Currency());
    EXPECT_EQ(env.fakes.dialogs.shown()[0].icon, platform::Icon::Exclamation);

    env.fakes.dialogs.expectMessage("Delete Tuition Scale 2 Data", Answer::Yes,
                                    "About to delete all values in your Tuition Scale 2 data file.");
    // No scale 2 file exists yet at this point, so the delete also has to create it with its
    // fourteen zeros.
    EXPECT_TRUE(DeleteTuitionScale(env.ctx, 2));
    EXPECT_EQ(env.fakes.dialogs.shown().back().icon, platform::Icon::None);
    EXPECT_EQ(env.school.readFile(env.scalePath(2)), QByteArray("0\r\n").repeated(14));
}

// A save that cannot write must not touch the rates in memory, otherwise the program would charge
// by values that are not on disk.
TEST(TuitionScales, FailedWriteIsReportedAndKeepsTheRates) {
    ScaleEnv env;
    env.setScale1(kScale1);
    // Something that is not a file stands where the scale is written.
    QFile::remove(env.scalePath(1));
    // The old file has to be removed first, since a directory cannot be made where a file stands.
    // The inner folder keeps that directory from being empty, so it cannot simply be replaced by a
    // file.
    QDir().mkpath(env.scalePath(1) + "/in the way");
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "TuitionScale.dat");
    ScaleTexts boxes;
    boxes.fill(QStringLiteral("20.00"));
    EXPECT_EQ(SaveTuitionScale(env.ctx, 1, boxes), ScaleSave::WriteFailed);
    // Still 50 from the loaded scale, not the 20.00 that the boxes held.
    EXPECT_EQ(env.state.tuition.StudentTuitionRates[1], Currency::fromUnits(50));
    EXPECT_EQ(env.fakes.dialogs.shownTitles(), QStringList{"Data File Problem"});
}

// The rules of a box that is left, in each column's order.
TEST(TuitionScales, LeaveRulesOfTheRateBoxes) {
    // One row of the table: the box being left, its text, the text of the box before it, and the
    // expected outcome. The field n is the number of classes for the family column, so it starts
    // at 2 there.
    struct Case {
        RateColumn column;
        int n;
        const char* text;
        const char* previous;
        int scaleInUse; // 0 none, 1 or 2
        const char* result;
        const char* title; // "" no box
        const char* textContains;
        int beeps;
        bool toHelp;
    };
    // Rejected characters give 0.00 and a beep. A nonzero student or hourly entry while the other
    // scale is in use is blanked and sends the user to help; a zero is let through because it sets
    // up nothing. A rise over the previous box only warns: 120 after 45.00 stays 120.00. With an
    // empty previous text there is nothing to compare. Family n = 5 is named Text Box 4 in the
    // message, as the family boxes begin at 2 classes.
    const Case cases[] = {
        // characters: only a plain amount
        {RateColumn::Student, 1, "45", "", 0, "45.00", "", "", 0, false},
        {RateColumn::Student, 1, "12-5", "", 0, "0.00", "", "", 1, false},
        {RateColumn::Student, 1, "1/2", "", 0, "0.00", "", "", 1, false},
        {RateColumn::Hourly, 3, "abc", "", 0, "0.00", "", "", 1, false},
        {RateColumn::Family, 2, "1,234.5", "", 0, "1234.50", "", "", 0, false},
        // one scale only; the family boxes are exempt
        {RateColumn::Student, 3, "40", "45.00", 2, "", "Tuition Scale problem",
         "You already have entries in the Tuition Scale 2 Configuration.  You can NOT configure "
         "Brelvano for both scales - only one.\r\n\r\nBefore making any entries in this scale, you "
         "must delete all entries in Tuition Scale 2.",
         1, true},
        {RateColumn::Hourly, 1, "10", "", 1, "", "Tuition Scale problem",
         "entries in the Tuition Scale 1 Configuration", 1, true},
        {RateColumn::Hourly, 1, "0", "", 1, "0.00", "", "", 0, false},
        {RateColumn::Family, 4, "30", "32.00", 2, "30.00", "", "", 0, false},
        // rising rates warn and keep the value
        {RateColumn::Student, 3, "120", "45.00", 0, "120.00", "Tuition Scale Problem",
         "Are you certain that the value you entered in Student Text Box 3 is correct?\r\n\r\nIt "
         "is greater than the value in the previous Text Box.  That means that when a student "
         "takes 3 classes, the cost per class is greater than if the student were taking only 2 "
         "Classes.  That doesn't seem right.\r\n\r\nIt appears that maybe you have entered the "
         "total tuition for taking 3 classes.\r\n\r\nYou are supposed to enter the COST PER CLASS "
         "when taking 3 classes, not the total tuition for the student's 3 classes.",
         0, false},
        {RateColumn::Family, 5, "150", "36.00", 0, "150.00", "Tuition Scale Problem",
         "Are you certain that the value you entered in Family Text Box 4 is correct?\r\n\r\nIt is "
         "greater than the value in the previous Text Box.  That means that when a family "
         "registers for 5 classes, the cost per class is greater than if the family were taking "
         "only 4 Classes.",
         0, false},
        {RateColumn::Family, 5, "1x", "36.00", 0, "0.00", "", "", 1, false},
        {RateColumn::Family, 2, "99", "", 0, "99.00", "", "", 0, false},
        {RateColumn::Student, 1, "99", "", 0, "99.00", "", "", 0, false},
    };
    for (const Case& c : cases) {
        // Each row gets its own school, so a scale loaded for one row cannot block an entry in the
        // next.
        ScaleEnv env;
        if (c.scaleInUse == 1)
            env.setScale1(kScale1);
        if (c.scaleInUse == 2)
            env.setScale2(kScale1);
        // An empty title means no dialog is expected, and the size check further down confirms
        // that none appeared.
        if (*c.title)
            env.fakes.dialogs.expectMessage(c.title, Answer::OK, c.textContains);
        const RateLeave r = LeaveRateBox(env.ctx, c.column, c.n, c.text, c.previous);
        EXPECT_EQ(r.text, c.result) << c.text;
        EXPECT_EQ(r.toHelp, c.toHelp) << c.text;
        EXPECT_EQ(env.fakes.dialogs.beeps(), c.beeps) << c.text;
        EXPECT_EQ(env.fakes.dialogs.shown().size(), *c.title ? 1u : 0u) << c.text;
    }
}

// Showing scale 1 is not a passive view: it recalculates and stores the tuition of students and
// families. The starting amounts 999 and 777 are values the scale cannot produce here, so a
// skipped record would stand out.
TEST(TuitionScales, ShowingScaleOneChargesEveryRecordExemptOnesToo) {
    ScaleEnv env;
    StudentRecord zed;
    zed.Number = 1;
    zed.Name = "Zed, Zoe";
    zed.Codes = "AZ";
    zed.Tuition = Currency::fromUnits(999);
    zed.Classes[0] = 2;
    // Copied from zed, so amy also starts at 999; she differs in having no Z in her codes and in
    // taking more classes than the table has rates for.
    StudentRecord amy = zed;
    amy.Number = 2;
    amy.Name = "Amy, Ann";
    amy.Codes = "A";
    amy.Classes[0] = 9;
    env.school.appendRecords<StudentRecord>(env.school.inYearStudio("STUDENTS.DAT"), {zed, amy});
    FamilyRecord fam;
    fam.Number = 1;
    fam.Misc = "Zfree";
    fam.Tuition = Currency::fromUnits(777);
    // Members is filled from index 1 and holds student numbers, which link the family to the two
    // records above.
    fam.Members[1] = 1;
    fam.Members[2] = 2;
    env.school.appendRecords<FamilyRecord>(env.school.inYearStudio("FAMILY.DAT"), {fam});
    // Written directly instead of through setScale1, so the rates are not loaded yet and the show
    // call has to read them itself.
    env.school.writeFile(env.scalePath(1), kScale1);
    // Both data files must be open before the values are shown, because that call rewrites their
    // records.
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    ASSERT_EQ(OpenFamilyFile(env.ctx), Flow::Continue);

    ASSERT_EQ(Scale1ShowCurrentValues(env.ctx), Flow::Continue);
    const auto students =
        env.school.readRecords<StudentRecord>(env.school.inYearStudio("STUDENTS.DAT"));
    EXPECT_EQ(students[0].Tuition, Currency::fromUnits(90));  // 2 x 45, "Z" or not
    // Nine classes is past the end of the student rates, so the rate for 7 applies to all nine.
    EXPECT_EQ(students[1].Tuition, Currency::fromUnits(270)); // 9 x 30
    const auto families = env.school.readRecords<FamilyRecord>(env.school.inYearStudio("FAMILY.DAT"));
    // The count was never set on the record; it is summed from the members, 2 + 9.
    EXPECT_EQ(families[0].MemberClasses, 11);
    // Eleven classes use the last family rate, the one for 8 or more.
    EXPECT_EQ(families[0].Tuition, Currency::fromUnits(330)); // 11 x 30

    // Scale 2 only reads.
    const QByteArray studentsBefore = env.school.readFile(env.school.inYearStudio("STUDENTS.DAT"));
    env.school.writeFile(env.scalePath(2), kScale1);
    Scale2ShowCurrentValues(env.ctx);
    EXPECT_EQ(env.state.tuition.MinuteTuitionRates[14], Currency::fromUnits(30));
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio("STUDENTS.DAT")), studentsBefore);
}

// Scale 1 prints from the loaded rates, scale 2 from the box texts handed in. Columns are lined up
// by padding with spaces, so the exact spacing is part of what is checked.
TEST(TuitionScales, RateTablesAsPrinted) {
    ScaleEnv env;
    env.setScale1(kScale1);
    env.fakes.dialogs.expectMessage("Print Tuition Scale 1", Answer::OK,
                                    "Make certain that your printer is ON and ready.")
        .expectMessage("Brelvano Ok . . .");
    PrintTuitionScale1(env.ctx);
    auto& doc = env.fakes.printing.lastDocument();
    const QStringList texts = doc.texts();
    const QString b16(16, ' ');
    const QString b14(14, ' ');
    EXPECT_TRUE(texts.contains(QString(15, ' ') + "Student Is In" + QString(10, ' ') +
                               "Cost per Class" + QString(10, ' ') + "Total Tuition"));
    EXPECT_TRUE(texts.contains(b16 + " 1 Class    " + b14 + " $50.00" + b14 + "   $50.00"));
    // The open-ended row is totalled at its lowest count: 7 x 30 = 210. The family row for 8+
    // gives 8 x 30 = 240 in the same way.
    EXPECT_TRUE(texts.contains(b16 + " 7+Classes  " + b14 + " $30.00" + b14 + "  $210.00"));
    EXPECT_TRUE(texts.contains(QString(15, ' ') + "Family Takes " + QString(10, ' ') +
                               "Cost per Class" + QString(10, ' ') + "Total Tuition"));
    EXPECT_TRUE(texts.contains(b16 + " 8+Classes  " + b14 + " $30.00" + b14 + "  $240.00"));
    // Space padding lines up only in a fixed-width font.
    EXPECT_EQ(doc.findText("Student Is In")->fontName, "Courier New");
    EXPECT_TRUE(doc.findText("Student Is In")->bold);
    EXPECT_FALSE(doc.findText(" 1 Class ")->bold);

    // Scale 2 from the boxes: lines 14 to 24 all take box 14.
    ScaleTexts boxes;
    // Box i holds 30 - i, so every box differs: the first is 30.00 and the fourteenth 17.00. A row
    // that took the wrong box would show it.
    for (int i = 0; i < 14; ++i)
        boxes[i] = QString::number(30 - i) + ".00";
    env.fakes.dialogs.expectMessage("Print Tuition Scale 2", Answer::Cancel);
    PrintTuitionScale2(env.ctx, boxes);
    // Cancel must print nothing, so the scale 1 document is still the only one.
    EXPECT_EQ(env.fakes.printing.documents().size(), 1u);
    env.fakes.dialogs.expectMessage("Print Tuition Scale 2", Answer::OK)
        .expectMessage("Brelvano Ok . . .");
    PrintTuitionScale2(env.ctx, boxes);
    const QStringList lines = Scale2Lines(boxes);
    // Each line stands for another half hour, up to 24 half hours or 720 minutes, though there are
    // only fourteen boxes.
    ASSERT_EQ(lines.size(), 24);
    EXPECT_EQ(lines[0], QString(15, ' ') + QString::fromUtf8(" \u00bd    (30 min)") +
                            QString(13, ' ') + " $30.00" + QString(16, ' ') + "   $30.00");
    EXPECT_EQ(lines[13], QString(15, ' ') + "7+   (420 min)" + QString(13, ' ') + " $17.00" +
                             QString(16, ' ') + "  $238.00");
    EXPECT_EQ(lines[23], QString(15, ' ') + "12   (720 min)" + QString(13, ' ') + " $17.00" +
                             QString(16, ' ') + "  $408.00");
    auto& doc2 = env.fakes.printing.lastDocument();
    // The 24 rows are set at size 11, while the column heading keeps the default size.
    EXPECT_EQ(doc2.findText("(720 min)")->fontSize, 11);
    EXPECT_EQ(doc2.findText("Number of Hours")->fontSize, env.state.print.DefaultFontSize);
}

// With no printer, answering Yes to the printer error leads to a save dialog and the table goes to
// a PDF. The text is then read back from the real file.
TEST(TuitionScales, BothTablesToPdf) {
    ScaleEnv env;
    env.setScale1(kScale1);
    env.fakes.printing.setHasPrinter(false);
    env.fakes.printing.setRealPdf(true);
    // The folder is deleted when this object goes out of scope, so it has to outlive both reads.
    QTemporaryDir out;
    const QString one = out.filePath("scale1.pdf");
    const QString two = out.filePath("scale2.pdf");
    env.fakes.dialogs.expectMessage("Print Tuition Scale 1", Answer::OK)
        .expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", one)
        .expectMessage("Brelvano Ok . . .");
    PrintTuitionScale1(env.ctx);
    const QString text1 = test::PdfText(one);
    EXPECT_TRUE(text1.contains("Tuition Scale 1")) << text1.toStdString();
    // Matches one or more spaces between columns, since text taken from a PDF need not keep the
    // exact padding.
    EXPECT_TRUE(text1.contains(QRegularExpression(" 1 Class +\\$50\\.00 +\\$50\\.00")))
        << text1.toStdString();
    EXPECT_TRUE(text1.contains(QRegularExpression(" 7\\+Classes +\\$30\\.00 +\\$210\\.00")));
    EXPECT_TRUE(text1.contains(QRegularExpression(" 8\\+Classes +\\$30\\.00 +\\$240\\.00")));

    ScaleTexts boxes;
    for (int i = 0; i < 14; ++i)
        boxes[i] = QString::number(30 - i) + ".00";
    env.fakes.dialogs.expectMessage("Print Tuition Scale 2", Answer::OK)
        .expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", two)
        .expectMessage("Brelvano Ok . . .");
    PrintTuitionScale2(env.ctx, boxes);
    const QString text2 = test::PdfText(two);
    EXPECT_TRUE(text2.contains("Tuition Scale 2")) << text2.toStdString();
    EXPECT_TRUE(text2.contains(QRegularExpression("\u00bd +\\(30 min\\) +\\$30\\.00 +\\$30\\.00")))
        << text2.toStdString();
    EXPECT_TRUE(text2.contains(QRegularExpression("7\\+ +\\(420 min\\) +\\$17\\.00 +\\$238\\.00")));
    // Checks a row between the fourteenth and the last: 690 minutes is 23 half hours, and 23 x 17
    // = 391.
    EXPECT_TRUE(text2.contains(QRegularExpression("11\\.5 \\(690 min\\) +\\$17\\.00 +\\$391\\.00")));
    EXPECT_TRUE(text2.contains(QRegularExpression("12 +\\(720 min\\) +\\$17\\.00 +\\$408\\.00")));
}
