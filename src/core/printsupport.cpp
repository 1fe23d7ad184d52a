/*
 * Takes a printout from the questions before it to the closing line and the end of its document.
 * LoadPrinterFonts fills the print state at start-up; PrepareJob then settles copies, orientation
 * and font, remembering fonts by job in LastFont.Dat. StartPrintDocument opens a canvas on the
 * printer or, failing that, on a PDF file, and the print methods do nothing while there is no
 * canvas. EndPrintJob or EndDocument finishes the document, while KeepSheetOpen parks it in the
 * program state for a later ContinueOpenSheet. Answers travel as numbers through MsgAnswer, where
 * 2 means that the job stops.
 */
#include "core/printsupport.h"

#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/messagebox.h"
#include "core/values/legacy.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace bv {

namespace {

using legacy::blanks;

// A file name from a report title: letters, digits, blanks, '-' and '_' kept.
QString fileNameFrom(const QString& title) {
    // Each other character becomes one underscore, so "Fees 3/4" gives "Fees 3_4". Only a title
    // that is empty or all blanks falls back to "Printout".
    QString out;
    for (QChar c : title.trimmed())
        out += (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') ||
                c == QLatin1Char('_'))
                   ? c
                   : QLatin1Char('_');
    return out.isEmpty() ? QStringLiteral("Printout") : out;
}

// The next half point below the size (from 10.7 to 10.5, from 10.5 to 10).
double HalfPointSmaller(double size) {
    // For 10.7 this is ceil(20.4) = 21, halved to 10.5; for 10.5 it is ceil(20) = 20, halved to
    // 10. The result is below the size given each time, which lets the loop that uses it come to
    // an end.
    return std::ceil(size * 2 - 1) / 2;
}

// A size above 4 never steps below 4, since 4.5 and 4.2 both go to 4. What is still too big at 4
// is printed at that size.
constexpr double kSmallestFittedSize = 4;

// Half a point at a time, down to the smallest size a page is still read at.
template <typename TooBig>
void stepFontDownWhile(platform::PrintCanvas& canvas, TooBig tooBig) {
    // The test has to measure anew in each round, because every step changes the widths and
    // heights the canvas reports.
    while (canvas.fontSize() > kSmallestFittedSize && tooBig())
        canvas.setFontSize(HalfPointSmaller(canvas.fontSize()));
}

} // namespace

void FitColumnsToPage(platform::PrintCanvas& canvas, int lastColumn, double x) {
    // The last column ends where the column after it would start.
    stepFontDownWhile(canvas, [&] {
        // Column n starts at n - 1 average widths, so lastColumn widths reach the start of the
        // column after it. With x = 0, 80 columns of 100 units need 8000. The half unit keeps a
        // rounding difference from costing a font step.
        return x + lastColumn * canvas.averageCharWidth() > canvas.pageWidth() + 0.5;
    });
}

// The rightmost column the lines reach, or 0 when all of them are blank. A line "abc" with two
// blanks after it, put at column 5, ends in column 7 (5 + 3 - 1). Columns below 1 count as 1, as
// columnX places them.
int LastColumn(int column, const QStringList& lines) {
    int last = 0;
    for (const QString& line : lines) {
        const int visible = int(legacy::rtrim(line).size());
        if (visible > 0)
            last = std::max(last, std::max(column, 1) + visible - 1);
    }
    return last;
}

// The widest of all the blocks decides, so that blocks at different columns share one font size
// and stay lined up.
void FitColumnsToPage(platform::PrintCanvas& canvas, const QList<ColumnLines>& texts,
                      double x) {
    int last = 0;
    for (const ColumnLines& t : texts)
        last = std::max(last, LastColumn(t.column, t.lines));
    FitColumnsToPage(canvas, last, x);
}

// Measures the real width of each line instead of counting characters, which suits text that is
// not laid out in columns. Blanks at the end of a line don't count.
void FitTextToPage(platform::PrintCanvas& canvas, const QStringList& lines, double x) {
    auto widest = [&] {
        double w = 0;
        for (const QString& line : lines)
            w = std::max(w, canvas.textWidth(legacy::rtrim(line)));
        return w;
    };
    stepFontDownWhile(canvas, [&] { return x + widest() > canvas.pageWidth() + 0.5; });
}

// Shrinks the font until this many lines fit below top. The line height comes from the canvas and
// falls with the size.
void FitLinesToPage(platform::PrintCanvas& canvas, int lines, double top) {
    stepFontDownWhile(canvas, [&] {
        return top + lines * canvas.textHeight() > canvas.pageHeight() + 0.5;
    });
}

void KeepWholeOnPage(platform::PrintCanvas& canvas, double height) {
    // At the very top of a page no new one is begun: a block higher than the page would otherwise
    // leave an empty page behind and fit no better on the next.
    if (canvas.currentY() > 0 && canvas.currentY() + height > canvas.pageHeight() + 0.5)
        canvas.newPage();
}

PrintSupport::PrintSupport(AppContext& ctx) : ctx_(ctx) {}

// A printout still held here was never ended, so it is dropped with killDoc instead of being sent.
// EndDocument and KeepSheetOpen both take the canvas away first, so their documents are not
// touched.
PrintSupport::~PrintSupport() {
    if (canvas_)
        canvas_->killDoc();
    if (busy_)
        busy_->closeBusy();
}

QString PrintSupport::lastFontPath() const {
    return resolveCase(ctx_.state.folders.DataRoot, QStringLiteral("LastFont.Dat"));
}

// A blank stands where the minus sign would, so 3 gives " 3" and -3 gives "-3".
QString PrintSupport::signedForm(int value) {
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

// Seven digits hide what is left over from storing sizes as float: 10.1 comes back from the file
// as 10.1000003... and is still shown as 10.1.
QString PrintSupport::sizeText(double size) {
    return QString::number(size, 'g', 7);
}

// A text of 20 characters in a line of 80 starts at column 31 (60 / 2 + 1). With 21 characters the
// sum is 30.5, which rounds to the even 30. A text longer than the line gives column 1 or less,
// which columnX takes as the left edge.
int PrintSupport::HeadingColumn(int length, int lineWidth) {
    return int(legacy::roundHalfEven((lineWidth - length) / 2.0 + 1));
}

// Columns count from 1 and are as wide as the average character of the font now set, so the font
// has to be chosen before a column is turned into a position.
double PrintSupport::columnX(int column) const {
    if (!canvas_ || column <= 1)
        return 0;
    return (column - 1) * canvas_->averageCharWidth();
}

// A name shorter than the field can't have been cut, and one the printer lists needs no search, so
// both come back as they are.
QString PrintSupport::printerFontFor(const QString& stored) const {
    const QString name = legacy::rtrim(stored).trimmed();
    const QStringList& fonts = ctx_.state.print.PrinterFonts;
    if (name.size() < FontNameWidth || fonts.contains(name))
        return name;
    // LastFont.Dat keeps 15 characters of a name: a longer printer font comes
    // back cut and is the one (the shortest, if several) that begins so.
    QString found;
    // "Lucida Sans Typ" finds "Lucida Sans Typewriter" here. Letter case has to match. With no
    // such font the cut name is returned, and it is left to isUsableFont to turn it down.
    for (const QString& f : fonts) {
        if (f.size() > name.size() && f.startsWith(name) &&
            (found.isEmpty() || f.size() < found.size()))
            found = f;
    }
    return found.isEmpty() ? name : found;
}

// Sizes 6 and 14 themselves are allowed. The isfinite test matters for records read from the file:
// a NaN would pass both comparisons.
bool PrintSupport::isUsableFont(const QString& name, double size) const {
    if (!std::isfinite(size) || size < 6 || size > 14)
        return false;
    const QString trimmed = legacy::rtrim(name).trimmed();
    if (trimmed.isEmpty())
        return false;
    // When the printer's font list is empty there is nothing to check against, so any name that
    // isn't blank is accepted.
    return ctx_.state.print.PrinterFonts.isEmpty() || !installedFontFor(trimmed).isEmpty();
}

// The name itself if the printer lists it, otherwise the font the printing service gives for it.
// An empty result means that there is none.
QString PrintSupport::installedFontFor(const QString& name) const {
    if (ctx_.state.print.PrinterFonts.contains(name))
        return name;
    const platform::Printing* printing = ctx_.services.printing;
    return printing ? printing->fontFor(name) : QString();
}

// Returns the first record of the job with its number counted from 1, which is how put() takes it.
// A negated job id marks a font whose reminder was turned off: with anySign, job 12 is found under
// 12 and under -12.
std::optional<PrintSupport::FoundFont> PrintSupport::findFont(const QString& path, int jobId,
                                                              bool anySign) {
    const QList<QByteArray> records = RecordFile::readAll(path, PrintFontRecord::Length);
    for (int i = 0; i < records.size(); ++i) {
        PrintFontRecord r = PrintFontRecord::decode(records[i]);
        if (anySign ? std::abs(int(r.PrintJobId)) == std::abs(jobId) : r.PrintJobId == jobId)
            return FoundFont{i + 1, r};
    }
    return std::nullopt;
}

// --- start-up ---------------------------------------------------------------

bool PrintSupport::LoadPrinterFonts() {
    // False means only that there is no printer and the user chose not to go on loading. A driver
    // that can't set copies brings a message, and the start goes on.
    auto& p = ctx_.state.print;
    platform::Printing* printing = ctx_.services.printing;
    const QString crlf = ctx_.state.CrLf;

    // Has to come before the lookups below, since installedFontFor searches this list first.
    p.PrinterFonts = printing ? printing->fontNames() : QStringList();
    // Courier New, else Courier, as the printer has them or their twins.
    p.DefaultFontName = installedFontFor(QStringLiteral("Courier New"));
    if (p.DefaultFontName.isEmpty())
        p.DefaultFontName = installedFontFor(QStringLiteral("Courier"));
    // The last resort is the printer's first font. With no fonts at all the name stays empty.
    if (p.DefaultFontName.isEmpty())
        p.DefaultFontName = p.PrinterFonts.value(0);
    p.DefaultFontSize = ctx_.state.profile.namesFile() ? 12 : 11;
    // The current choice starts as the default, so that the first font question has a selection to
    // show.
    p.PrintFontName = p.DefaultFontName;
    p.PrintFontSize = p.DefaultFontSize;
    // The names-file program keeps no receipt font and leaves copies and
    // orientation to the printer.
    if (ctx_.state.profile.namesFile()) {
        // A copy count of 0 makes ConfirmCopiesAndOrientation pass without a question and keeps
        // ApplyCopiesAndOrientation from setting a count.
        p.PrinterCopies = 0;
        return true;
    }

    // The receipt's font, whatever the sign of its id: a receipt font whose
    // reminder was turned off is still the receipt font.
    p.ReceiptFontName.clear();
    // Emptied beforehand, so that a missing record, or one whose size is not a number, leaves no
    // receipt font instead of an old one.
    p.ReceiptFontSize = 0;
    if (auto found = findFont(lastFontPath(), printjob::Receipt);
        found && std::isfinite(found->record.FontSize)) {
        p.ReceiptFontName = printerFontFor(found->record.FontName);
        p.ReceiptFontSize = found->record.FontSize;
        p.ReceiptHorizontalAdjust = found->record.HorizontalAdjust;
    }

    if (!printing || !printing->hasPrinter()) {
        // With 0 copies no later printout asks the user to confirm a copy count. Printing stays
        // possible, as StartPrintDocument offers a PDF file when there is no printer.
        p.PrinterCopies = 0;
        const Answer a = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Printer Error"),
            QStringLiteral(
                "Brelvano has intercepted a Microsoft Windows Printer Error situation.") +
                crlf + crlf +
                QStringLiteral("This is usually because Brelvano can not detect a default printer "
                               "driver set through Windows.  Be aware that if you do not have a "
                               "default printer, then Brelvano will not be able to print.  If you "
                               "try printing, unpredictable results will occur.") +
                crlf + crlf + QStringLiteral("Do you want to continue to load Brelvano?"),
            Icon::Critical, Buttons::YesNo, 1, false});
        return a == Answer::Yes;
    }

    p.PrinterCopies = printing->defaultCopies();
    p.PrinterOrientation = int(printing->defaultOrientation());
    if (p.PrinterCopies == 0) {
        ctx_.dialogs().message(
            QStringLiteral("Printer Driver Configuration - INFORMATION"),
            QStringLiteral("Your Default Printer Driver will not allow Brelvano to set") + crlf +
                QStringLiteral("the Number of Copies to any number other than 1."),
            Icon::Information);
    }
    return true;
}

// --- before a printout --------------------------------------------------------

bool PrintSupport::PrepareJob(int jobId, const QString& suggestedFontName,
                              double suggestedFontSize) {
    // The order matters: PrepareCopies records the job id by which PrepareFont looks up the
    // remembered font. If the copies are cancelled, the font question is not asked.
    return PrepareCopies(jobId) && PrepareFont(suggestedFontName, suggestedFontSize);
}

bool PrintSupport::PrepareCopies(int jobId) {
    auto& p = ctx_.state.print;
    p.PrintJobId = jobId;
    // The confirmation belongs to the setting. When a configuration option leaves the printer's
    // own setup alone, there is nothing to confirm and the job goes on.
    if (ApplyCopiesAndOrientation()) {
        if (ConfirmCopiesAndOrientation() == 2) {
            ctx_.dialogs().beep();
            return false;
        }
    }
    return true;
}

bool PrintSupport::PrepareFont(const QString& suggestedFontName, double suggestedFontSize) {
    auto& p = ctx_.state.print;
    // The suggestion has to be in the state first, because the boxes opened by
    // ChooseFontForPrintJob show it from there.
    p.SuggestedFontName = suggestedFontName;
    p.SuggestedFontSize = suggestedFontSize;
    return ChooseFontForPrintJob() != 2;
}

bool PrintSupport::ApplyCopiesAndOrientation() {
    const auto& p = ctx_.state.print;
    // Any value other than 0 in this option leaves the printer's copies and orientation alone, and
    // the false result also spares the user the question.
    if (legacy::Val(ctx_.state.config.ConfigOptions[16]) != 0)
        return false;
    if (platform::Printing* printing = ctx_.services.printing) {
        if (p.PrinterCopies > 0)
            printing->setDefaultCopies(p.PrinterCopies);
        printing->setDefaultOrientation(p.PrinterOrientation == 2
                                            ? platform::Orientation::Landscape
                                            : platform::Orientation::Portrait);
    }
    return true;
}

int PrintSupport::ConfirmCopiesAndOrientation() {
    const auto& p = ctx_.state.print;
    // No copy count to confirm counts as if OK had been clicked, so 1 is both stored and returned.
    if (p.PrinterCopies == 0) {
        setAnswer(1);
        return 1;
    }
    const QString copies = p.PrinterCopies == 1
                               ? QStringLiteral("One Copy")
                               : QString::number(p.PrinterCopies) + QStringLiteral(" Copies");
    const QString orientation = p.PrinterOrientation == 1
                                    ? QStringLiteral("Portrait Orientation.")
                                    : QStringLiteral("Landscape Orientation.");
    const Answer a = ctx_.dialogs().message(QStringLiteral("Printer Configuration Validation"),
                                            QStringLiteral("Brelvano will print ") + copies +
                                                QStringLiteral(" using ") + orientation,
                                            Icon::Information, Buttons::OKCancel);
    setAnswer(int(a));
    return int(a);
}

// The name goes through printerFontFor because the record may hold only the beginning of it. The
// state gets the printer's full name.
void PrintSupport::takeRemembered(const PrintFontRecord& r) {
    auto& p = ctx_.state.print;
    p.PrintFontName = printerFontFor(r.FontName);
    p.PrintFontSize = r.FontSize;
    p.VerticalAdjust = r.VerticalAdjust;
    p.HorizontalAdjust = r.HorizontalAdjust;
}

// A remembered font the printer can not use (a damaged record, a font since
// removed, a size outside 6 to 14): the job stops before anything is printed,
// and the reminder comes back so that the next printout asks for the font.
void PrintSupport::rememberedFontUnusable(const FoundFont& found) {
    const QString crlf = ctx_.state.CrLf;
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Print Problem"),
        QStringLiteral("The font remembered for this print job can not be used:") + crlf + crlf +
            QStringLiteral("Font: ") + legacy::rtrim(found.record.FontName) + crlf +
            QStringLiteral("Point: ") + sizeText(found.record.FontSize) + crlf + crlf +
            QStringLiteral("The font must be one of your printer's fonts and the Font Size must "
                           "be between 6 and 14.") +
            crlf + crlf +
            QStringLiteral("This print job has been stopped.  The next time you print it, ") +
                ctx_.state.profile.Word + QStringLiteral(" will ask you for the font again."),
        Icon::Critical, Buttons::OK, 1, true});
    // Turning -12 back into 12 keeps font and adjustments in the same record but ends the silent
    // use of it: ChooseFontForPrintJob asks again for a positive id.
    if (found.record.PrintJobId < 0) {
        PrintFontRecord r = found.record;
        r.PrintJobId = int16_t(-r.PrintJobId);
        TypedRecordFile<PrintFontRecord> file(lastFontPath());
        if (file.open(false))
            file.put(found.recordNumber, r);
    }
    // The unusable values must not stay behind as the current selection. The answer 2 then tells
    // the callers that the job was cancelled.
    auto& p = ctx_.state.print;
    p.PrintFontName = p.DefaultFontName;
    p.PrintFontSize = p.DefaultFontSize;
    p.VerticalAdjust = 0;
    p.HorizontalAdjust = 0;
    setAnswer(2);
}

// Three ways lead through here. A record with a negated id is used without asking, a record with a
// positive id is offered first, and without a record the user confirms or chooses a font, which is
// then stored. A result of 2 stops the job; any other lets it go on.
int PrintSupport::ChooseFontForPrintJob() {
    auto& p = ctx_.state.print;
    const QString crlf = ctx_.state.CrLf;
    // The names-file program has no reminder to turn off: a record stored
    // negated (by the office program) is not its job's.
    const bool names = ctx_.state.profile.namesFile();
    const auto found = findFont(lastFontPath(), p.PrintJobId, !names);
    int recordNumber = 0;

    if (found) {
        const PrintFontRecord& r = found->record;
        // The adjustments are checked along with the font: one beyond 8 either way marks the
        // record as unusable even when its font is fine.
        const bool usable = isUsableFont(printerFontFor(r.FontName), r.FontSize) &&
                            std::abs(int(r.VerticalAdjust)) <= 8 &&
                            std::abs(int(r.HorizontalAdjust)) <= 8;
        if (r.PrintJobId < 0) {
            if (!usable) {
                rememberedFontUnusable(*found);
                return 2;
            }
            takeRemembered(r);
            setAnswer(6);
            return 6;
        }
        const QString indent = blanks(names ? 6 : 18);
        const QString lastTime =
            names ? QStringLiteral("The last time you printed this operation") + crlf +
                        QStringLiteral("you used the following font & fontsize:")
                  : QStringLiteral("The last time you printed this operation you used") + crlf +
                        QStringLiteral("the following font & fontsize:");
        const Answer again = ctx_.dialogs().message(
            QStringLiteral("Confirm Previous Font/Font Size"),
            QStringLiteral("Suggest: ") + p.SuggestedFontName + QStringLiteral("; ") +
                sizeText(p.SuggestedFontSize) + QStringLiteral(" point.") + crlf + crlf +
                lastTime + crlf + crlf + indent +
                r.FontName + QStringLiteral(";  ") + sizeText(r.FontSize) +
                QStringLiteral(" point") + crlf + indent + QStringLiteral("Vertical Adjustment: ") +
                QString::number(r.VerticalAdjust) + crlf + indent +
                QStringLiteral("Horizontal Adjustment: ") + QString::number(r.HorizontalAdjust) +
                crlf + crlf + QStringLiteral("Do you want to use that again this time?"),
            Icon::None, Buttons::YesNo);
        if (again == Answer::Yes) {
            // Checked only after a Yes. On No the user goes on to choose a font, and that choice
            // overwrites the bad record, so no complaint is needed.
            if (!usable) {
                rememberedFontUnusable(*found);
                return 2;
            }
            takeRemembered(r);
            setAnswer(6);
            if (names)
                return 6;
            const Answer remind = ctx_.dialogs().message(
                QStringLiteral("Previous Font/Font Size - Continue to Remind You?"),
                QStringLiteral("Do you want Brelvano to remind you about this font and font size "
                               "each time") +
                    crlf + QStringLiteral("you use this print operation?") + crlf + crlf +
                    QStringLiteral("(If you do supress the reminder by clicking No, you can always "
                                   "restore it by going to") +
                    crlf +
                    QStringLiteral("Configuration in the Brelvano Main Window, then clicking "
                                   "Restore Font Reminder.)"),
                Icon::None, Buttons::YesNo);
            if (remind == Answer::No) {
                // The record found is const, so a copy is changed. Taking the absolute value first
                // makes sure that the stored id is negative, 7 becoming -7.
                PrintFontRecord suppressed = r;
                suppressed.PrintJobId = int16_t(-std::abs(int(r.PrintJobId)));
                TypedRecordFile<PrintFontRecord> file(lastFontPath());
                // A failure here is only reported. The font has already been taken over, so this
                // printout goes on and the reminder simply comes again next time.
                if (!file.open(false) || !file.put(found->recordNumber, suppressed))
                    ctx_.dialogs().message(
                        QStringLiteral("Print Problem"),
                        QStringLiteral("Brelvano could not save the font reminder in ") +
                            lastFontPath() + QLatin1Char('.'),
                        Icon::Exclamation);
            }
            return 6;
        }
        if (ConfirmFontSelection() == 2)
            return 2;
        // The new choice replaces the job's old record. A second record for the same job would
        // never be found, since findFont stops at the first.
        recordNumber = found->recordNumber;
    } else {
        if (ConfirmFontSelection() == 2) {
            const Answer a = ctx_.dialogs().message(
                QStringLiteral("Print Problem"),
                QStringLiteral("You have not selected a valid font or font size.") + crlf + crlf +
                    QStringLiteral("Therefore, ") + ctx_.state.profile.Word +
                    QStringLiteral(" will use your printer's default") + crlf +
                    QStringLiteral("font and font size.") + crlf + crlf +
                    QStringLiteral("This may not produce an acceptable printout."),
                Icon::Question, Buttons::OKCancel);
            // OK gives an answer other than 2, so the job goes on, but nothing is written and the
            // next printout asks for a font again. Cancel gives 2 and stops it.
            setAnswer(int(a));
            return int(a);
        }
        recordNumber = 0; // appended
    }
    // The result is not needed: writeFont reports a failure itself, and the chosen font still
    // holds for this printout.
    writeFont(recordNumber);
    return p.MsgAnswer;
}

// Stores the current font and adjustments under the current job id. A record number above 0
// overwrites that record, and 0 adds a new one at the end.
bool PrintSupport::writeFont(int recordNumber) {
    const auto& p = ctx_.state.print;
    PrintFontRecord r;
    r.PrintJobId = int16_t(p.PrintJobId);
    r.FontName = legacy::rtrim(p.PrintFontName);
    r.FontSize = float(p.PrintFontSize);
    r.VerticalAdjust = int16_t(p.VerticalAdjust);
    r.HorizontalAdjust = int16_t(p.HorizontalAdjust);
    TypedRecordFile<PrintFontRecord> file(lastFontPath());
    bool ok = file.open(true);
    if (ok)
        ok = recordNumber > 0 ? file.put(recordNumber, r) : file.add(r) > 0;
    if (!ok)
        ctx_.dialogs().message(QStringLiteral("Print Problem"),
                               QStringLiteral("Brelvano could not save the font of this print job "
                                              "in ") +
                                   lastFontPath() + QLatin1Char('.'),
                               Icon::Exclamation);
    return ok;
}

// Yes keeps the current selection, Cancel gives 2, and No opens the font window, whose outcome is
// then read from MsgAnswer.
int PrintSupport::ConfirmFontSelection() {
    auto& p = ctx_.state.print;
    const QString crlf = ctx_.state.CrLf;
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Font Selection"),
        QStringLiteral("Current Vertical Adjustment Factor: ") + signedForm(p.VerticalAdjust) +
            QStringLiteral(".") + crlf + QStringLiteral("Current Horizontal Adjustment Factor: ") +
            signedForm(p.HorizontalAdjust) + QStringLiteral(".") + crlf + crlf +
            QStringLiteral("The suggested Font & Point Size for this print job:") + crlf + crlf +
            QStringLiteral("Font:  ") + p.SuggestedFontName + crlf + QStringLiteral("Point: ") +
            sizeText(p.SuggestedFontSize) + crlf + QString(79, QLatin1Char('-')) + crlf +
            QStringLiteral("Your current font and point size selection:") + crlf + crlf +
            QStringLiteral("Font: ") + p.PrintFontName + crlf + QStringLiteral("Point: ") +
            sizeText(p.PrintFontSize) + crlf + crlf + blanks(22) +
            QStringLiteral("Is this what you want?"),
        Icon::None, Buttons::YesNoCancel, 2, false});
    setAnswer(int(a));
    if (a == Answer::No) {
        // Clears the No before the window opens, so that what is returned at the end is the
        // window's answer and not the one from this box.
        setAnswer(0);
        if (ctx_.fontWindow) {
            ctx_.fontWindow();
        } else {
            // No window to choose in: as if the font window were left with Esc.
            p.PrintFontName = p.DefaultFontName;
            p.PrintFontSize = p.DefaultFontSize;
            setAnswer(2);
        }
    }
    return p.MsgAnswer;
}

void PrintSupport::InvalidFontMessage() {
    const QString crlf = ctx_.state.CrLf;
    ctx_.dialogs().message(
        QStringLiteral("Print Problem"),
        QStringLiteral("You have not selected a valid font or font size.") + crlf +
            QStringLiteral("You must select a Font and a Font Size.") + crlf + crlf +
            QStringLiteral("The Font Size must be between 6 and 14.") + crlf + crlf +
            QStringLiteral("Therefore, Brelvano will use your printer's default font and font "
                           "size.") +
            crlf + QStringLiteral("This may not produce an acceptable printout."),
        Icon::Critical, Buttons::OK);
}

namespace {

// A document that did not reach its PDF file (or the printer, pdf empty).
void documentProblem(AppContext& ctx, const QString& pdf) {
    // The printing service may be absent. The message then goes out without a printer name.
    const platform::Printing* printing = ctx.services.printing;
    ctx.dialogs().message(QStringLiteral("Print Problem"),
                          pdf.isEmpty() ? ctx.state.profile.Word +
                                              QStringLiteral(" could not print on ") +
                                              (printing ? printing->printerName() : QString()) +
                                              QLatin1Char('.')
                                        : ctx.state.profile.Word +
                                              QStringLiteral(" could not write ") + pdf +
                                              QLatin1Char('.'),
                          Icon::Critical);
}

} // namespace

// --- the printout -------------------------------------------------------------

platform::PrintCanvas* PrintSupport::StartPrintJob(const QString& title) {
    // Opens the document and prints its heading. A null result means that there is no printout:
    // the user has already been told or has declined, and the answer is set to 2.
    ctx_.state.print.ReportTitle = title;
    if (!StartPrintDocument(title))
        return nullptr;
    PrintPageHeading(title);
    return canvas_.get();
}

bool PrintSupport::startPdf(platform::Printing& printing, const QString& title,
                            const QString& file) {
    // The file name is kept only once the canvas exists, so that a later failure at the end of the
    // document can name the right file. A failure to start is reported here, and callers needn't
    // do it again.
    canvas_ = printing.startPdf(title, file);
    if (canvas_)
        pdfFile_ = file;
    else
        documentProblem(ctx_, file);
    return canvas_ != nullptr;
}

void PrintSupport::BeginDocumentSeries() {
    // Until the series ends, the offer of a PDF file is made for its first document at most. The
    // later ones take their names from the file chosen then, or are lost if none was.
    series_ = true;
    seriesDocuments_ = 0;
    seriesPdf_.clear();
    seriesTitle_.clear();
    seriesFiles_.clear();
}

QString PrintSupport::nextSeriesFile(const QString& title) const {
    // The files go into the folder the user chose. If the first document, titled "Labels", was
    // saved as May.pdf, the next with that title becomes May-2.pdf, while one titled "Receipts"
    // becomes Receipts.pdf.
    const QFileInfo chosen(seriesPdf_);
    const QString base = chosen.dir().filePath(
        title == seriesTitle_ ? chosen.completeBaseName() : fileNameFrom(title));
    QString file = base + QStringLiteral(".pdf");
    // A file already there (from this run or before it) is never overwritten.
    for (int n = 2; QFileInfo::exists(file) || seriesFiles_.contains(file); ++n)
        file = base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".pdf");
    return file;
}

// No printer, and no PDF file either: the printout is cancelled.
platform::PrintCanvas* PrintSupport::nothingToPrint() {
    // documentLost_ records the loss for the whole object, and the answer 2 makes it look like a
    // cancelled job to callers that read MsgAnswer.
    documentLost_ = true;
    setAnswer(2);
    return nullptr;
}

platform::PrintCanvas* PrintSupport::StartPrintDocument(const QString& title) {
    const QString crlf = ctx_.state.CrLf;
    // Taken and emptied in one step, so that the name is gone even if this document never starts.
    const QString pdfName = std::exchange(pdfName_, QString()); // this document's only
    // A printout of this object that is still open gets its closing line and is sent. The sheet
    // parked in the program state is ended next, so neither is open when the new document begins.
    if (canvas_) // a printout still open is ended first
        EndPrintJob();
    FinishOpenSheet(ctx_);
    pdfFile_.clear();
    // A heading that does not set its own print tab starts at the left edge,
    // not where the last printout left it.
    ctx_.state.print.PrintTab = 0;

    platform::Printing* printing = ctx_.services.printing;
    if (printing && printing->hasPrinter())
        canvas_ = printing->startDocument(title);
    // Only for the second and later documents of a series, so the user is not asked again for each
    // of them.
    if (!canvas_ && series_ && seriesDocuments_ > 0) {
        // The series' offer has been answered: the next file, or nothing.
        if (!seriesPdf_.isEmpty() && printing) {
            const QString file = nextSeriesFile(title);
            if (startPdf(*printing, title, file))
                seriesFiles_ << file;
        }
        if (!canvas_)
            return nothingToPrint();
        ++seriesDocuments_;
        return canvas_.get();
    }
    // Reached without a printer, and also when there is one but it could not start the document.
    if (!canvas_) {
        // Without a printer the printout can go to a PDF file instead of into nothing.
        const Answer a = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Printer Error"),
            ctx_.state.profile.Word + QStringLiteral(" can not find a printer to print on.") +
                crlf + crlf +
                QStringLiteral("Do you want to save this printout as a PDF file instead?"),
            Icon::Question, Buttons::YesNo, 1, true});
        if (a == Answer::Yes && printing) {
            // The name set for this document is suggested first, and its title otherwise. Both go
            // through fileNameFrom, since either may hold characters that don't belong in a file
            // name.
            const QString start = QDir(ctx_.state.folders.DataRoot)
                                      .filePath(fileNameFrom(pdfName.isEmpty() ? title : pdfName) +
                                                ".pdf");
            if (auto path = ctx_.dialogs().saveFileName(QStringLiteral("Save Printout As"), start,
                                                        QStringLiteral("PDF files (*.pdf)"))) {
                QString file = *path;
                if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                    file += QStringLiteral(".pdf");
                // Remembered only when the file could be started. Otherwise seriesPdf_ stays
                // empty, and the rest of the series ends in nothingToPrint.
                if (startPdf(*printing, title, file) && series_) {
                    seriesPdf_ = file;
                    seriesTitle_ = title;
                    seriesFiles_ = {file};
                }
            }
        }
        // Counted even when the offer was declined or failed, because a count above 0 is what
        // keeps the question from coming back.
        if (series_)
            ++seriesDocuments_;
        if (!canvas_)
            return nothingToPrint();
    } else if (series_) {
        ++seriesDocuments_;
    }
    // Documents of a series return before the busy window below is opened.
    if (series_)
        return canvas_.get();

    if (ctx_.busy) {
        busy_ = ctx_.busy();
        if (busy_)
            busy_->showFor();
    }
    return canvas_.get();
}

void PrintSupport::PrintPageHeading(const QString& title) {
    if (!canvas_)
        return;
    // The heading starts 365 units down, and each step of the vertical adjustment moves it by 90:
    // an adjustment of 2 gives 545.
    canvas_->setCurrentY(ctx_.state.print.VerticalAdjust * 90 + 365);
    // The names-file program centres by characters in a line of PageWidthChars.
    headingLines(title, ctx_.state.profile.namesFile());
}

// Prints the same two lines at the present height, without moving to the top of the page as
// PrintPageHeading does.
void PrintSupport::PrintHeadingByCharacters(const QString& title) {
    if (canvas_)
        headingLines(title, true);
}

// Uses canvas_ unchecked, so callers have to make sure that there is one. The font is set before
// anything is centred, because both ways of centring measure with it. It stays set afterwards, and
// UsePrintFont changes to the job's font.
void PrintSupport::headingLines(const QString& title, bool byCharacters) {
    const auto& p = ctx_.state.print;
    const auto& f = ctx_.state.folders;
    platform::PrintCanvas& c = *canvas_;
    c.setFontName(p.DefaultFontName);
    c.setFontSize(p.DefaultFontSize);
    c.setBold(true);
    auto centred = [&](const QString& text) {
        if (byCharacters)
            c.setCurrentX(columnX(HeadingColumn(text.size(), ctx_.state.config.PageWidthChars)));
        else
            c.setCurrentX(c.pageWidth() / 2 - c.textWidth(text) / 2);
        c.print(text);
    };
    // Locations count from 1 and the list from 0. A number outside the list gives an empty name.
    const QString location = ctx_.state.config.LocationNames.value(f.CurrentLocation - 1);
    centred(byCharacters ? location + QStringLiteral(" * ") + f.CurrentYear
                         : f.CurrentYear + QStringLiteral(" * ") + location);
    c.newLine();
    // A title containing "Roster", in just this spelling, is printed without the stars.
    centred(title.contains(QLatin1String("Roster"))
                ? title
                : QStringLiteral("* * ") + title + QStringLiteral(" * *"));
    c.setBold(false);
    c.newLine();
}

// Takes up the sheet left by KeepSheetOpen, or returns null when there is none and the caller has
// to start a document of its own.
platform::PrintCanvas* PrintSupport::ContinueOpenSheet() {
    auto& sheet = ctx_.state.print.OpenSheet;
    if (!sheet)
        return nullptr;
    // This object's own printout has to be ended before canvas_ is replaced, or it would be lost
    // without its end.
    if (canvas_)
        EndPrintJob();
    canvas_ = std::move(sheet);
    pdfFile_ = std::exchange(ctx_.state.print.OpenSheetPdf, QString());
    if (ctx_.busy) {
        busy_ = ctx_.busy();
        if (busy_)
            busy_->showFor();
    }
    return canvas_.get();
}

void PrintSupport::KeepSheetOpen() {
    // There is room for one kept sheet, so an earlier one is ended before this one takes its
    // place.
    FinishOpenSheet(ctx_);
    // Moving the canvas out keeps the destructor from killing the document. From here on the print
    // methods of this object do nothing. The PDF name goes along, so that a later failure can
    // still name it.
    ctx_.state.print.OpenSheet = std::move(canvas_);
    ctx_.state.print.OpenSheetPdf = std::exchange(pdfFile_, QString());
    if (busy_) {
        busy_->closeBusy();
        busy_.reset();
    }
}

bool PrintSupport::FinishOpenSheet(AppContext& ctx) {
    // Taken out of the state before it is ended, so that a sheet that fails is not tried again.
    // With no sheet open the result is true.
    auto sheet = std::move(ctx.state.print.OpenSheet);
    const QString pdf = std::exchange(ctx.state.print.OpenSheetPdf, QString());
    if (!sheet || sheet->endDoc())
        return true;
    documentProblem(ctx, pdf);
    return false;
}

void PrintSupport::UsePrintFont() {
    if (!canvas_)
        return;
    canvas_->setFontName(ctx_.state.print.PrintFontName);
    canvas_->setFontSize(ctx_.state.print.PrintFontSize);
}

void PrintSupport::UsePrintFont(const QList<ColumnLines>& lines) {
    // The font has to be set first, since the fitting shrinks whatever size the canvas has at that
    // moment.
    UsePrintFont();
    if (canvas_)
        FitColumnsToPage(*canvas_, lines);
}

void PrintSupport::PrintBoldLine(const QString& text) {
    if (!canvas_)
        return;
    canvas_->setBold(true);
    PrintAt(ctx_.state.print.PrintTab, text);
    canvas_->setBold(false);
}

void PrintSupport::PrintAt(int column, const QString& text, bool newline) {
    if (!canvas_)
        return;
    const double x = columnX(column);
    // A line that already reaches past the column is not printed over: the text goes to the next
    // line instead. If the line ends exactly at the column, the text follows on it.
    if (canvas_->currentX() > x)
        canvas_->newLine();
    canvas_->setCurrentX(x);
    canvas_->print(text, newline);
}

void PrintSupport::PrintWrappedAt(int column, const QString& text) {
    if (!canvas_)
        return;
    // Splits the text into pieces that fit between the column and the right edge, and prints each
    // at the same column. An empty text still prints one empty piece.
    const double room = canvas_->pageWidth() - columnX(column);
    QString rest = text;
    do {
        qsizetype fit = rest.size();
        // Stops at one character even if that is too wide, so each round uses up some of the text
        // and the loop ends.
        while (fit > 1 && canvas_->textWidth(rest.left(fit)) > room)
            --fit;
        qsizetype cut = fit;
        if (fit < rest.size()) {
            // The blank or slash stays at the end of its piece. If 10 characters of
            // "C:\Data\Report.pdf" fit, the last backslash among them is at index 7, so 8
            // characters are printed and "Report.pdf" follows. With no such place the piece is cut
            // where the room ends.
            const qsizetype breakAt = std::max({rest.lastIndexOf(QLatin1Char(' '), fit - 1),
                                                rest.lastIndexOf(QLatin1Char('/'), fit - 1),
                                                rest.lastIndexOf(QLatin1Char('\\'), fit - 1)});
            if (breakAt > 0)
                cut = breakAt + 1;
        }
        PrintAt(column, rest.left(cut));
        rest = rest.mid(cut);
    } while (!rest.isEmpty());
}

void PrintSupport::PrintContinuedRows(const QStringList& rows, int column, const QString& title,
                                      const QString& heading) {
    platform::PrintCanvas* c = canvas_.get();
    if (!c)
        return;
    // Worked out once in the font now set, so that the rows on every page start at the same
    // position.
    const double x = columnX(column);
    for (const QString& row : rows) {
        c->setCurrentX(x);
        c->print(row);
        if (c->pageHeight() - c->currentY() < 3 * c->textHeight()) {
            c->newPage();
            c->setCurrentY(ctx_.state.print.VerticalAdjust * 90 + 365);
            c->setBold(true);
            c->print(title + QStringLiteral(" (cont)"));
            c->newLine();
            PrintBoldLine(heading);
            c->setBold(false);
            c->newLine();
        }
    }
}

bool PrintSupport::EndPrintJob() {
    if (canvas_) {
        const auto& p = ctx_.state.print;
        platform::PrintCanvas& c = *canvas_;
        // The closing line starts at column 10, moved by the horizontal adjustment: 3 gives column
        // 13 and -5 gives column 5. Anything below -5 goes to the left edge.
        const int column = p.HorizontalAdjust < -5 ? 1 : p.HorizontalAdjust + 10;
        c.setFontName(QStringLiteral("Arial"));
        c.setFontSize(9);
        c.setBold(false);
        c.newLine();
        // Comes after the change to Arial 9, because the column is measured in the font that
        // prints the line.
        c.setCurrentX(columnX(column));
        // The program's clock decides the printed time where there is one, and the system's
        // otherwise.
        const QDateTime now =
            ctx_.services.clock ? ctx_.clock().now() : QDateTime::currentDateTime();
        const QString location =
            ctx_.state.profile.namesFile() ? QString() : ctx_.state.config.LocationCaptionSuffix;
        c.print(ctx_.state.config.SchoolName + location +
                QStringLiteral(", ") + legacy::formatDate(now.date(), "dddd, mmmm d, yyyy") +
                QStringLiteral(", ") + legacy::formatDateTime(now, "h:mm:ss AM/PM"));
    }
    // Also called when nothing is open. EndDocument then finds no canvas and returns false without
    // a message.
    return EndDocument();
}

// True only if a document was open and was sent. Ends it without the closing line that EndPrintJob
// adds.
bool PrintSupport::EndDocument() {
    const bool open = canvas_ != nullptr;
    const bool sent = open && canvas_->endDoc();
    // The canvas is let go whether or not it was sent, so the destructor has nothing left to kill.
    canvas_.reset();
    if (busy_) {
        busy_->closeBusy();
        busy_.reset();
    }
    if (open && !sent) { // said once the busy window is gone
        documentLost_ = true;
        // pdfFile_ is empty for a document that went to the printer, and the message then names
        // the printer instead of a file.
        documentProblem(ctx_, pdfFile_);
    }
    return sent;
}

} // namespace bv
