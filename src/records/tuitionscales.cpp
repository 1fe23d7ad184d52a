/*
 * Checks the rates typed into a tuition scale's fourteen boxes, saves or zeroes the scale's file,
 * and prints the rate tables. A box's text passes through LeaveRateBox as it is left. For a save,
 * the texts go through CleanRateTexts and then SaveTuitionScale, which parses, writes and reads
 * them back. The rates in ctx.state.tuition are shared: the one-scale check looks at them,
 * deleting zeroes them and scale 1's table prints from them, while scale 2's table is worked out
 * from box texts. Rates are identified by position alone, so index order must agree between boxes,
 * file and memory.
 */
#include "records/tuitionscales.h"

#include "core/files/fileproblem.h"
#include "core/values/legacy.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/files/paths.h"
#include "core/printsupport.h"
#include "core/data/studentfile.h"
#include "records/studentfields.h"
#include "records/tuition.h"

namespace bv {

namespace {

const QString PrintFont = QStringLiteral("Courier New");

// The printed amounts: one fixed currency form, whatever the machine's locale.
QString money(Currency amount) {
    return legacy::formatNumber(amount, QStringLiteral("$#,##0.00"));
}

using legacy::blanks;

// Rule 4 belongs to the window (colours); rule 3 here.
RateLeave characterRule(AppContext& ctx, const QString& text, bool* reset) {
    const TuitionLeave r = TuitionLeaveRule(text);
    if (r.refused)
        ctx.dialogs().beep();
    // The caller may pass nullptr when it does not need to know whether the text was refused.
    if (reset)
        *reset = r.refused;
    return RateLeave{r.text, false};
}

// A rate box's amount; one that is no figure counts as none.
Currency RateValue(const QString& text) {
    return Currency::parseAmount(text).value_or(Currency());
}

// True when the entry must be rejected because the other scale already has entries. Only a
// positive amount is rejected: a zero, or a text that is no figure, passes without a message even
// while the other scale is in use.
bool oneScaleOnly(AppContext& ctx, int otherScale, const QString& text) {
    const TuitionState& t = ctx.state.tuition;
    const bool otherInUse = otherScale == 2 ? Scale2InUse(t) : Scale1InUse(t);
    if (!otherInUse || RateValue(text) <= Currency())
        return false;
    const QString other = QString::number(otherScale);
    ctx.dialogs().beep();
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Tuition Scale problem"),
        QStringLiteral("You already have entries in the Tuition Scale ") + other +
            QStringLiteral(" Configuration.  You can NOT configure Brelvano for both scales - "
                           "only one.") +
            CrLf + CrLf +
            QStringLiteral("Before making any entries in this scale, you must delete all entries "
                           "in Tuition Scale ") +
            other + QStringLiteral("."),
        Icon::Critical, Buttons::OK});
    return true;
}

// Only warns: it returns nothing and changes no text, so the value stays whatever the user
// answers. Equal rates pass, so 40 after 40 is silent while 45 after 40 brings up the box. A
// previous text that is no figure counts as zero, and then every positive rate warns.
void risingRate(AppContext& ctx, bool family, int n, const QString& text,
                const QString& previous) {
    if (RateValue(text) <= RateValue(previous))
        return;
    const QString num = QString::number(n);
    const QString prev = QString::number(n - 1);
    const QString who = family ? QStringLiteral("family") : QStringLiteral("student");
    const QString text1 =
        family ? QStringLiteral("Are you certain that the value you entered in Family Text Box ") +
                     prev + QStringLiteral(" is correct?")
               : QStringLiteral("Are you certain that the value you entered in Student Text Box ") +
                     num + QStringLiteral(" is correct?");
    const QString text2 =
        QStringLiteral("It is greater than the value in the previous Text Box.  That means that "
                       "when a ") +
        (family ? QStringLiteral("family registers for ") : QStringLiteral("student takes ")) +
        num + QStringLiteral(" classes, the cost per class is greater than if the ") + who +
        QStringLiteral(" were taking only ") + prev + QStringLiteral(" Classes.  That doesn't seem right.");
    const QString text3 =
        QStringLiteral("It appears that maybe you have entered the total tuition for taking ") +
        num + QStringLiteral(" classes.");
    const QString text4 = QStringLiteral("You are supposed to enter the COST PER CLASS when taking ") +
                          num + QStringLiteral(" classes, not the total tuition for the ") + who +
                          QStringLiteral("'s ") + num + QStringLiteral(" classes.");
    ctx.dialogs().message(MessageSpec{QStringLiteral("Tuition Scale Problem"),
                                      text1 + CrLf + CrLf + text2 + CrLf + CrLf + text3 + CrLf +
                                          CrLf + text4,
                                      Icon::Exclamation, Buttons::OK});
}

} // namespace

QString ScaleRateText(Currency rate) {
    return legacy::formatNumber(rate, QStringLiteral("###0.00"));
}

// The arrays in memory are used from index 1, and the family ones from index 2, while the result
// starts at 0. For scale 1, i = 0 takes student rate 1, i = 6 student rate 7, i = 7 family rate 2
// and i = 13 family rate 8. Any scale number other than 2 is treated as scale 1.
ScaleValues ScaleRatesInMemory(const TuitionState& t, int scale) {
    ScaleValues v{};
    for (int i = 0; i < 14; ++i) {
        if (scale == 2)
            v[i] = t.MinuteTuitionRates[i + 1];
        else
            v[i] = i < 7 ? t.StudentTuitionRates[i + 1] : t.FamilyTuitionRates[i - 7 + 2];
    }
    return v;
}

Flow Scale1ShowCurrentValues(AppContext& ctx) {
    ReadTuitionScale1(ctx);
    // With scale 1 not in use the records are left alone, and only the rates in memory have been
    // refreshed.
    if (!Scale1InUse(ctx.state.tuition))
        return Flow::Continue;
    // A failed pass over the students ends here, before the family class counts are touched.
    if (ApplyScale1ToStudents(ctx, false) == Flow::EndProgram)
        return Flow::EndProgram;
    LoadStudentNumbers(ctx.state);
    return UpdateFamilyClassCounts(ctx, false);
}

void Scale2ShowCurrentValues(AppContext& ctx) {
    ReadTuitionScale2(ctx);
}

RateLeave LeaveRateBox(AppContext& ctx, RateColumn column, int n, const QString& text,
                       const QString& previous) {
    // The order of the checks differs by column. Student and hourly boxes first face the one-scale
    // check, whose refusal empties the box, moves the focus and skips the remaining rules.
    switch (column) {
    case RateColumn::Student:
        if (oneScaleOnly(ctx, 2, text))
            return RateLeave{QString(), true};
        // Box 1 has no box before it to compare with. The comparison uses the text as typed, since
        // the character rule runs only afterwards.
        if (n > 1)
            risingRate(ctx, false, n, text, previous);
        return characterRule(ctx, text, nullptr);
    case RateColumn::Family: {
        bool reset = false;
        RateLeave r = characterRule(ctx, text, &reset);
        // Here the character rule has already run, so the comparison uses its cleaned text and is
        // skipped when the text was refused. Family boxes start at 2, which makes 3 the first one
        // with a predecessor.
        if (!reset && n >= 3)
            risingRate(ctx, true, n, r.text, previous);
        return r;
    }
    case RateColumn::Hourly:
        if (oneScaleOnly(ctx, 1, text))
            return RateLeave{QString(), true};
        return characterRule(ctx, text, nullptr);
    }
    return RateLeave{text, false};
}

ScaleTexts CleanRateTexts(AppContext& ctx, const ScaleTexts& texts) {
    ScaleTexts out;
    // Each refused text beeps on its own, so one call can beep several times.
    for (int i = 0; i < 14; ++i)
        out[i] = characterRule(ctx, texts[i], nullptr).text;
    return out;
}

// The lines carry no labels, so a rate is known only by its place: the caller must pass the values
// in the order ScaleRatesInMemory gives. A rate left at zero still takes its line, which keeps the
// later ones in place.
bool WriteTuitionScale(AppContext& ctx, int scale, const ScaleValues& values) {
    QByteArray data;
    for (const Currency& v : values)
        data += v.toPlain().toLatin1() + "\r\n";
    const QString path = TuitionScaleFilePath(ctx.state, scale);
    QString error;
    if (!replaceFileAtomically(path, data, false, &error)) {
        ReportFileProblem(ctx, QStringLiteral("write"), path, error);
        return false;
    }
    return true;
}

// Parses and checks all fourteen texts before anything is written, so a refusal leaves both the
// file and the rates in memory as they were. Checking stops at the first value under 1, which
// gives one message however many boxes fail.
ScaleSave SaveTuitionScale(AppContext& ctx, int scale, const ScaleTexts& texts) {
    ScaleValues values{};
    for (int i = 0; i < 14; ++i) {
        values[i] = RateValue(texts[i]);
        if (values[i] < Currency::fromUnits(1)) {
            ctx.dialogs().beep();
            ctx.dialogs().message(
                MessageSpec{QStringLiteral("Tuition Configuration Entry Problem"),
                            QStringLiteral("You must enter a value greater than 0 in each of the "
                                           "text boxes"),
                            Icon::Critical, Buttons::OK});
            return ScaleSave::Refused;
        }
    }
    if (!WriteTuitionScale(ctx, scale, values))
        return ScaleSave::WriteFailed;
    // The rates in memory are replaced by reading the new file, not by copying the values. A
    // failure here also returns WriteFailed, although the file has by then been rewritten.
    if (!(scale == 2 ? ReadTuitionScale2(ctx) : ReadTuitionScale1(ctx)))
        return ScaleSave::WriteFailed;
    return ScaleSave::Saved;
}

// Only shows the box; ending the program is left to the caller.
void TuitionScaleSavedMessage(AppContext& ctx) {
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Done"),
        QStringLiteral("The displayed values have been saved.") + CrLf + CrLf +
            QStringLiteral("Brelvano will now shut down so that it can configure tuition values.") +
            CrLf +
            QStringLiteral(
                "Please run Brelvano again and make certain that the new tuition values are "
                "displayed."),
        Icon::None, Buttons::OK});
}

// False covers both an answer other than Yes and a failed write, so a caller cannot tell the two
// apart from the result.
bool DeleteTuitionScale(AppContext& ctx, int scale) {
    const QString n = QString::number(scale);
    ctx.dialogs().beep();
    const Answer a = ctx.dialogs().message(
        MessageSpec{QStringLiteral("Delete Tuition Scale ") + n + QStringLiteral(" Data"),
                    QStringLiteral("About to delete all values in your Tuition Scale ") + n +
                        QStringLiteral(" data file."),
                    scale == 2 ? Icon::None : Icon::Exclamation, Buttons::YesNo});
    if (a != Answer::Yes)
        return false;
    // The file goes first: if it cannot be written, the rates in memory stay and still match what
    // was on disk.
    if (!WriteTuitionScale(ctx, scale, ScaleValues{}))
        return false;
    TuitionState& t = ctx.state.tuition;
    if (scale == 2) {
        t.MinuteTuitionRates.fill(Currency());
    } else {
        t.StudentTuitionRates.fill(Currency());
        t.FamilyTuitionRates.fill(Currency());
    }
    return true;
}

// --- printed tables ------------------------------------------------------------

QString Scale1Heading(bool family) {
    return blanks(15) + (family ? QStringLiteral("Family Takes ") : QStringLiteral("Student Is In")) +
           blanks(10) + QStringLiteral("Cost per Class") + blanks(10) +
           QStringLiteral("Total Tuition");
}

// One line per class count, with the total as rate times count: a rate of 40 at n = 3 prints
// $40.00 and $120.00. The family rows run from 2 to 8 and index their array with n directly.
QStringList Scale1Lines(const TuitionState& t, bool family) {
    QStringList out;
    const int first = family ? 2 : 1;
    const int last = family ? 8 : 7;
    for (int n = first; n <= last; ++n) {
        const Currency rate = family ? t.FamilyTuitionRates[n] : t.StudentTuitionRates[n];
        // The three labels are all ten characters long so that the amounts line up. The last row
        // is the open-ended one, shown as "7+Classes" or "8+Classes".
        const QString label = n == 1      ? QStringLiteral(" Class    ")
                              : n == last ? QStringLiteral("+Classes  ")
                                          : QStringLiteral(" Classes  ");
        // Padding does not cut: a rate longer than seven characters, such as $1,000.00, is printed
        // whole and pushes the total to the right.
        out << blanks(16) + QString::number(n).rightJustified(2) + label + blanks(14) +
                   money(rate).rightJustified(7) + blanks(14) +
                   money(rate.times(n)).rightJustified(9);
    }
    return out;
}

QString Scale2Heading() {
    return blanks(14) + QStringLiteral("Number of Hours") + blanks(10) +
           QStringLiteral("Cost per \u00bd Hour") + blanks(10) + QStringLiteral("Total Tuition");
}

// Prints 24 half-hour steps from only fourteen rates. The total is the rate times the number of
// half hours, so a text that is no figure prints as zero amounts.
QStringList Scale2Lines(const ScaleTexts& texts) {
    static const char* const labels[24] = {
        " \u00bd    (30 min)", " 1    (60 min)", "1.5   (90 min)", " 2   (120 min)",
        "2.5  (150 min)",      " 3   (180 min)", "3.5  (210 min)", " 4   (240 min)",
        "4.5  (270 min)",      " 5   (300 min)", "5.5  (330 min)", " 6   (360 min)",
        "6.5  (390 min)",      "7+   (420 min)", "7.5  (450 min)", " 8   (480 min)",
        "8.5  (510 min)",      " 9   (540 min)", "9.5  (570 min)", "10   (600 min)",
        "10.5 (630 min)",      "11   (660 min)", "11.5 (690 min)", "12   (720 min)"};
    QStringList out;
    for (int k = 1; k <= 24; ++k) {
        // Steps past the fourteenth reuse the last box's rate. With 5.00 in box 14, the 12-hour
        // row (k = 24) reads texts[13] and totals $120.00.
        const Currency rate = RateValue(texts[std::min(k, 14) - 1]);
        out << blanks(15) + QString::fromUtf8(labels[k - 1]) + blanks(13) +
                   money(rate).rightJustified(7) + blanks(16) +
                   money(rate.times(k)).rightJustified(9);
    }
    return out;
}

namespace {

// The prompt, then the job in the fixed-pitch font at the default size;
// nullptr when cancelled or nothing can be printed.
platform::PrintCanvas* startScalePrint(AppContext& ctx, PrintSupport& print, int scale) {
    const QString title = QStringLiteral("Tuition Scale ") + QString::number(scale);
    if (ctx.dialogs().message(MessageSpec{QStringLiteral("Print ") + title,
                                          QStringLiteral("Make certain that your printer is ON "
                                                         "and ready."),
                                          Icon::None, Buttons::OKCancel}) != Answer::OK)
        return nullptr;
    // The font goes into the shared print state before the job starts, and is applied to the
    // canvas only once there is one.
    PrintState& p = ctx.state.print;
    p.PrintFontName = PrintFont;
    p.PrintFontSize = p.DefaultFontSize;
    platform::PrintCanvas* canvas = print.StartPrintJob(title);
    if (!canvas)
        return nullptr;
    print.UsePrintFont();
    p.PrintTab = 0;
    return canvas;
}

} // namespace

void PrintTuitionScale1(AppContext& ctx) {
    PrintSupport print(ctx);
    platform::PrintCanvas* canvas = startScalePrint(ctx, print, 1);
    if (!canvas)
        return;
    for (bool family : {false, true}) {
        // A blank line separates the family table from the student table above it.
        if (family)
            canvas->newLine();
        print.PrintBoldLine(Scale1Heading(family));
        for (const QString& line : Scale1Lines(ctx.state.tuition, family))
            canvas->print(line);
    }
    if (print.EndPrintJob())
        OperationCompleteMessage(ctx);
}

void PrintTuitionScale2(AppContext& ctx, const ScaleTexts& texts) {
    PrintSupport print(ctx);
    platform::PrintCanvas* canvas = startScalePrint(ctx, print, 2);
    if (!canvas)
        return;
    print.PrintBoldLine(Scale2Heading());
    // Set after the bold heading, so this size is meant for the rows that follow.
    canvas->setFontSize(11);
    for (const QString& line : Scale2Lines(texts))
        canvas->print(line);
    canvas->newLine();
    // The completion message depends on the job ending successfully, not merely on the lines
    // having been sent.
    if (print.EndPrintJob())
        OperationCompleteMessage(ctx);
}

} // namespace bv
