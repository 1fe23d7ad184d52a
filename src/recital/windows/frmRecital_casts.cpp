// Cast lists, measurements, ages, the "Recital Documents" files and dancers' labels.
#include "recital/windows/frmRecital.h"

#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/labelsheet.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "core/windows/waitcursor.h"
#include "recital/recitalfiles.h"
#include "recital/recitalreports.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <cmath>

namespace bv {

namespace {

// Gives the fixed-width text that the columns printed side by side below are built from.
QString pad(const QString& text, int width) {
    return legacy::padTo(text, width);
}

// Left and right ends of the horizontal rules, in the canvas's own units. RuleRight has to agree
// with measurementColumnRules, whose tenth vertical line falls on 3690 + 716 * 10 = 10850, so that
// the table closes in a corner.
constexpr int RuleLeft = 490, RuleRight = 10850;

// Draws across the page at the current height and then sets the position back to the left edge at
// that same height. The rule itself takes up no height, so a caller that wants space below it must
// add a newLine.
void rule(platform::PrintCanvas* c, int width = 2) {
    const double y = c->currentY();
    c->line(RuleLeft, y, RuleRight, y, width);
    c->setCurrentX(0);
    c->setCurrentY(y);
}

// "##.#": no leading zero, the tenth only when there is one ("8.", "8.5").
QString oneDecimal(double value) {
    // Works in whole tenths, so that rounding happens once, before the split. 8.46 becomes 85
    // tenths, whole 8 and tenth 5, giving "8.5"; 0.5 becomes 5 tenths and gives ".5"; an exact 0
    // leaves just the point.
    const int64_t tenths = legacy::roundHalfEven(value * 10);
    const int64_t whole = tenths / 10, tenth = std::llabs(tenths % 10);
    return (whole != 0 ? QString::number(whole) : QString()) + QLatin1Char('.') +
           (tenth != 0 ? QString::number(tenth) : QString());
}

} // namespace

// Tells the user as well as answering, so a caller that gets true simply returns without a message
// of its own. A dance counts as displayed when field 1 holds something other than "0" and
// CurrentDance is at least 1.
bool frmRecital::noDanceDisplayed() {
    if (txtRecital[1]->text() != QLatin1String("0") && CurrentDance >= 1)
        return false;
    DataEntryProblem(ctx_, QStringLiteral("There is NO DANCE DISPLAYED."));
    return true;
}

// Rebuilds the cast from the rows of lstDancers, in their order, and not from the slots of dance_.
// A row whose number leads to no readable student is passed over without a message, so the result
// can be shorter than the list; castOfDance, in contrast, stops at such a number.
recital::Cast frmRecital::shownCast() {
    recital::Cast cast;
    ProgramState& st = ctx_.state;
    for (int i = 0; i < lstDancers->count(); ++i) {
        // The student number is read back out of the row's text, from the six characters that
        // start at index 31. Whatever fills lstDancers must keep the number in that place, or the
        // casts printed and written from the display lose their dancers.
        const int number = int(legacy::Val(lstDancers->item(i)->text().mid(31, 6)));
        const int pos = StudentPosition(st, number);
        // GetStudent leaves its result in the shared StudentRec, which the next call replaces, so
        // the record has to be added to the cast before the loop goes on.
        if (pos > 0 && GetStudent(st, pos))
            cast << st.files.StudentRec;
    }
    return cast;
}

// Reads the cast from the dance's stored slots, which lets the all-dances commands work on dances
// that are not on display. The position serves just for the message, and dataFile chooses between
// its two wordings. An empty cast is a valid result and differs from nullopt, on which the callers
// give up the whole run.
std::optional<recital::Cast> frmRecital::castOfDance(const DanceRecord& dance, int position,
                                                    bool dataFile) {
    recital::Cast cast;
    ProgramState& st = ctx_.state;
    // Slots count from 1, and entry 0 of the array is not read. A number below 1 marks an unused
    // slot and is skipped rather than ending the loop, so a cast may have gaps between its
    // dancers.
    for (int slot = 1; slot <= recital::MaxCast; ++slot) {
        const int number = dance.Cast[std::size_t(slot)];
        if (number < 1)
            continue;
        st.handOver.SelectedNumber = number;
        const int pos = StRecordNum(ctx_, number);
        // The position is tested first, so GetStudent is not asked for a record below 1. A failed
        // read is treated like an unknown number: both end in the same message.
        if (pos < 1 || !GetStudent(st, pos)) {
            // The shared flag goes back to 0 whichever of the two steps failed, and the caller
            // learns of the failure from the nullopt. SelectedNumber keeps the number that could
            // not be found.
            st.handOver.LookupFailed = 0;
            const QString word = st.profile.Word;
            ctx_.dialogs().message(MessageSpec{
                QStringLiteral("Dance Cast Problem"),
                QStringLiteral("There is an unknown student ") + QString::number(number) +
                    QStringLiteral(" in Dance ") + QString::number(position) +
                    QLatin1Char('.') + CrLf + CrLf + word +
                    (dataFile ? QStringLiteral(" will abort this cast file.")
                              : QStringLiteral(" will abort the printing of casts.")) +
                    QStringLiteral("  Check that dance and make certain that all students are "
                                   "currently registered students.  Then, try printing again."),
                Icon::None, Buttons::OK, 1, true});
            return std::nullopt;
        }
        cast << st.files.StudentRec;
    }
    return cast;
}

// An all-dances output stopped: the window goes as Esc takes it.
void frmRecital::abortAllDances() {
    // The callers return straight after this, without showing a dance or a completion message,
    // since the window may no longer be there for them to work on.
    cmdEsc_Click();
}

// Any answer other than OK counts as a refusal and is acknowledged with a beep, so callers just
// return on false.
bool frmRecital::confirm(const QString& title, const QString& text) {
    const Answer a =
        ctx_.dialogs().message(MessageSpec{title, text, Icon::None, Buttons::OKCancel});
    if (a == Answer::OK)
        return true;
    ctx_.dialogs().beep();
    return false;
}

// Wording for messages, such as the year followed by ", Studio 2" for location 2. It is not a
// path: writeDocument takes the real directory from folder().
QString frmRecital::folderText() const {
    return ctx_.state.folders.CurrentYear + QStringLiteral(", Studio ") +
           QString::number(ctx_.state.folders.CurrentLocation);
}

// --- printed casts ----------------------------------------------------------------------------

void frmRecital::PrintDanceHeading(PrintSupport& print, int position, const DanceRecord& dance,
                                   bool firstPage, const QList<ColumnLines>& body) {
    // With firstPage set this also starts the printout; for a later page the caller must already
    // have called newPage. If there is no canvas it returns without a result, which is why the
    // callers look at print.canvas() again before they draw.
    PrintState& p = ctx_.state.print;
    platform::PrintCanvas* c = firstPage ? startRecitalPrintout(print, Label5->text()) : print.canvas();
    if (!c)
        return;
    if (!firstPage)
        print.PrintPageHeading(Label5->text());
    // The heading is kept in the shared print state, where dance 3 gives "Dance 3 " and its name,
    // with " - Page 2" added on a second page. It must be complete before HeadingColumn is called,
    // because its length decides the column.
    p.ColumnHeading = QStringLiteral("Dance ") + QString::number(position) + QLatin1Char(' ') +
                      legacy::rtrim(dance.DanceName);
    if (!firstPage)
        p.ColumnHeading += QStringLiteral(" - Page ") + QString::number(c->page());
    p.PrintTab = PrintSupport::HeadingColumn(int(p.ColumnHeading.size()), firstPage ? 80 : 96);
    const QString classes = QStringLiteral("Class(es):") + recital::ClassListText(dance);
    const QString music = QStringLiteral("Music:   ") + pad(dance.Music, 25);
    const QString costume = QStringLiteral("Costume: ") + pad(dance.Costume, 30);
    const QString source = pad(dance.CostumeSource, 20);
    const QString comments = pad(dance.Comments, 70);
    // The font is chosen from the lines handed over here, so the list has to hold the heading, the
    // dance's details and the body that the caller prints later. A line added to the printout but
    // not to this list would not be counted in the choice.
    print.UsePrintFont(QList<ColumnLines>{{p.PrintTab, {p.ColumnHeading}},
                                          {5, {classes, costume, comments}},
                                          {50, {music, source}}} +
                       body);
    print.PrintBoldLine(p.ColumnHeading);
    c->newLine();
    // Passing false keeps the line open, so that the music at column 50 lands beside the classes
    // at column 5. The costume and its source share a line in the same way.
    print.PrintAt(5, classes, false);
    print.PrintAt(50, music);
    print.PrintAt(5, costume, false);
    print.PrintAt(50, source);
    print.PrintAt(5, comments);
    c->newLine();
}

// Prints one dance as a complete document, from the heading to EndPrintJob, with the names in two
// columns. The texts are prepared before anything is drawn, because PrintDanceHeading needs them
// to choose the font. No newPage is called here, however long the cast. False means the printout
// did not start or did not end properly, and callers then skip their completion message.
bool frmRecital::printCastNames(PrintSupport& print, int position, const DanceRecord& dance,
                                const recital::Cast& cast) {
    QStringList names[2];
    // Names run across the page: with five dancers, 0, 2 and 4 go to the left column and 1 and 3
    // to the right. Index i is therefore found again as names[i % 2][i / 2] when the lines are
    // printed.
    for (int i = 0; i < cast.size(); ++i)
        names[i % 2] << recital::DisplayName(cast[i].Name, 24) + recital::NumberPart(cast[i]);
    // The count goes under the column that holds the last name: six dancers end on the right, at
    // 47, and five on the left, at 5. An empty cast is even too, but has no right column, so it is
    // sent to 5.
    const int column = cast.size() % 2 == 0 && !cast.isEmpty() ? 47 : 5;
    const QString count = QString::number(cast.size()) + QStringLiteral(" dancers are on this list.");
    PrintDanceHeading(print, position, dance, true,
                      {{5, names[0]}, {47, names[1]}, {column, {count}}});
    platform::PrintCanvas* c = print.canvas();
    if (!c)
        return false;
    rule(c);
    c->newLine();
    // Only a name in the right column ends its line. After an odd number of dancers the line is
    // still open, and the first newLine below closes it; after an even number that newLine already
    // gives a blank line.
    for (int i = 0; i < cast.size(); ++i)
        print.PrintAt(i % 2 == 0 ? 5 : 47, names[i % 2][i / 2], i % 2 == 1);
    c->newLine();
    c->newLine();
    print.PrintAt(column, count);
    c->newLine();
    return print.EndPrintJob();
}

void frmRecital::mnuCastPrint_Click() {
    if (noDanceDisplayed())
        return;
    if (!confirm(QStringLiteral("Print Dance Cast List"),
                 QStringLiteral("This operation will print a list of all dancers in Dance ") +
                     QString::number(CurrentDance) + QStringLiteral(", ") +
                     legacy::rtrim(dance_.DanceName) + QLatin1Char('.')))
        return;
    PrintSupport print(ctx_);
    if (!print.PrepareJob(26, QStringLiteral("Courier New  or  Courier"), 12))
        return;
    // Uses the cast as displayed, through shownCast, so a row without a readable student is left
    // off the page instead of stopping the printout.
    if (printCastNames(print, CurrentDance, dance_, shownCast()))
        OperationCompleteMessage(ctx_);
}

void frmRecital::mnuCastClipboard_Click() {
    if (noDanceDisplayed())
        return;
    if (!confirm(QStringLiteral("Send to Clipboard"),
                 QStringLiteral("This operation will send to the Clipboard all available data "
                                "for Dance ") +
                     QString::number(CurrentDance) + QStringLiteral(", ") +
                     legacy::rtrim(dance_.DanceName) + QLatin1Char('.')))
        return;
    // Nothing is printed here, yet the two headings in the shared print state are replaced. The
    // clipboard text does not depend on them: DanceClipboardText gets the label, the dance and the
    // cast directly.
    PrintState& p = ctx_.state.print;
    p.ReportTitle = Label5->text();
    p.ColumnHeading = QStringLiteral("Dance ") + QString::number(CurrentDance) +
                      QLatin1Char(' ') + dance_.DanceName;
    if (ctx_.services.clipboard) {
        ctx_.services.clipboard->setText(QString());
        ctx_.services.clipboard->setText(
            recital::DanceClipboardText(Label5->text(), CurrentDance, dance_, shownCast()));
    }
    ctx_.dialogs().message(MessageSpec{
        legacy::rtrim(dance_.DanceName) + QStringLiteral(" data to Clipboard"),
        QStringLiteral("Done.  This dance data has been sent to Windows' Clipboard.  Each line is "
                       "delimited by a carriage return, so you can paste it in WordPad, or "
                       "another Word Processing Program (not Notepad)."),
        Icon::None, Buttons::OK});
}

void frmRecital::mnuCastPrintAll_Click() {
    if (noDanceDisplayed() || DanceCount < 1)
        return;
    if (!confirm(QStringLiteral("Print Dance Lists"),
                 QStringLiteral("This operation will print a list of all dancers in each dance "
                                "(one dance per page)") +
                     CrLf + QStringLiteral("in Performance ") + QString::number(CurrentPerformance) +
                     QLatin1Char('.')))
        return;
    PrintSupport print(ctx_);
    if (!print.PrepareJob(26, QStringLiteral("Courier  or  Courier New"), 12))
        return;
    // One document a dance, but without a printer one PDF question for the run.
    print.BeginDocumentSeries();
    // Works from the stored dances and castOfDance, not from the display. The position d counts
    // from 1, as it appears in headings and messages, while the list counts from 0, hence dances[d
    // - 1].
    const QList<DanceRecord> dances = allDances();
    for (int d = 1; d <= dances.size(); ++d) {
        print.ApplyCopiesAndOrientation();
        // Each cast is looked up just before its page is printed. An unknown student in dance 3
        // therefore ends the run when dances 1 and 2 have already been printed.
        const auto cast = castOfDance(dances[d - 1], d, false);
        if (!cast) {
            abortAllDances();
            return;
        }
        // A printout that fails ends the whole run, with neither the return to the first dance nor
        // the completion message.
        if (!printCastNames(print, d, dances[d - 1], *cast))
            return;
    }
    showFirstDance();
    OperationCompleteMessage(ctx_);
}

// --- measurements -----------------------------------------------------------------------------

void frmRecital::PrintMeasurementHeading(PrintSupport& print) {
    // Expects a canvas, so callers check for one first. It leaves the font at 10 points and not
    // bold, and printMeasurements calls UsePrintFont again afterwards to get the rows back into
    // the font chosen for them.
    platform::PrintCanvas* c = print.canvas();
    const PrintState& p = ctx_.state.print;
    c->setFontName(p.PrintFontName);
    c->setFontSize(p.PrintFontSize > 0 ? p.PrintFontSize : p.SuggestedFontSize);
    rule(c, 4);
    c->setFontSize(10);
    c->setBold(true);
    // "Dancer" and 22 blanks take 28 columns, so from column 11 the first title starts at 39,
    // where printMeasurements puts the sizes. The titles are four characters wide with two blanks
    // between, matching the sizes padded to 4 and joined by two blanks. Change these together.
    print.PrintAt(11, QStringLiteral("Dancer") + QString(22, QLatin1Char(' ')) +
                          QStringLiteral("Bust  Wast  Hips  Insm  Otsm  Grth  Hght  Size  Misc"));
    rule(c, 4);
    c->newLine();
    c->setBold(false);
}

// Draws the vertical lines of the table on the current page, from the heading down to the given
// bottom. It can run only when the rows of that page are finished, since their height is not known
// earlier.
void frmRecital::measurementColumnRules(platform::PrintCanvas* c, double bottom) {
    // The top is worked out, not measured: a VerticalAdjust of 2 gives 2 * 90 + 2780 = 2960. It
    // does not follow the lines printed by the headings, so adding or removing one there means
    // adjusting 2780.
    const double top = ctx_.state.print.VerticalAdjust * 90 + 2780;
    for (int k = 1; k <= 10; ++k) {
        // Ten lines, 716 apart, enclose the nine measurement columns: the first stands at 4406 and
        // the last at 10850, the right end of the horizontal rules, where it is drawn thicker to
        // close the table.
        const double x = 3690 + 716 * k;
        c->line(x, top, x, bottom, k == 10 ? 4 : 2);
    }
    c->setCurrentX(0);
    c->setCurrentY(bottom);
}

// Prints one dance's measurements as a document of its own, over as many pages as the cast needs.
// names and sizes run parallel to the cast, one entry per dancer, and together with the count line
// form the body from which the font is chosen on each page.
bool frmRecital::printMeasurements(PrintSupport& print, int position, const DanceRecord& dance,
                                   const recital::Cast& cast) {
    WaitCursor wait;
    QStringList names, sizes;
    for (const StudentRecord& s : cast) {
        names << recital::DisplayName(s.Name, 24) + recital::NumberPart(s);
        QStringList m;
        for (const QString& v : s.Measurements)
            m << pad(v, 4);
        sizes << m.join(QStringLiteral("  "));
    }
    const QString count = QStringLiteral("There are ") + QString::number(cast.size()) +
                          QStringLiteral(" students in this dance.");
    const QList<ColumnLines> body{{5, names + QStringList{count}}, {39, sizes}};
    PrintDanceHeading(print, position, dance, true, body);
    platform::PrintCanvas* c = print.canvas();
    if (!c)
        return false;
    PrintMeasurementHeading(print);
    print.UsePrintFont(body);
    // Gives the column lines an end even when the cast is empty and the loop below does not run.
    double bottom = c->currentY();
    for (int i = 0; i < cast.size(); ++i) {
        // Room is measured before the row is printed, but the page is changed after it. The five
        // lines asked for are thus a reserve: when they no longer fit, this row still goes on the
        // page and becomes its last.
        const bool room = roomFor(print, 5);
        print.PrintAt(5, names[i], false);
        print.PrintAt(39, sizes[i]);
        rule(c);
        bottom = c->currentY();
        if (!room) {
            // The column lines must be drawn before newPage, as they belong to the page being left
            // and end at its last rule.
            measurementColumnRules(c, bottom);
            c->newPage();
            PrintDanceHeading(print, position, dance, false, body);
            PrintMeasurementHeading(print);
            print.UsePrintFont(body);
            // Heights from the previous page mean nothing here, so the bottom starts again below
            // the new heading.
            bottom = c->currentY();
        }
    }
    // The position is still on the last row's rule, so this draws a thicker line over it as the
    // table's lower edge.
    rule(c, 4);
    measurementColumnRules(c, bottom);
    c->newLine();
    print.PrintAt(5, count);
    c->newLine();
    return print.EndPrintJob();
}

void frmRecital::mnuMeasurementsPrint_Click() {
    if (noDanceDisplayed())
        return;
    PrintSupport print(ctx_);
    if (!print.PrepareJob(27, QStringLiteral("Courier  or  Courier New"), 10))
        return;
    if (printMeasurements(print, CurrentDance, dance_, shownCast()))
        OperationCompleteMessage(ctx_);
}

void frmRecital::mnuMeasurementsPrintAll_Click() {
    // No dance needs to be on display, because the dances and their casts are read from storage; a
    // chosen performance is enough.
    if (CurrentPerformance < 1)
        return;
    PrintSupport print(ctx_);
    if (!print.PrepareJob(27, QStringLiteral("Courier  or  Courier New"), 10))
        return;
    print.BeginDocumentSeries();
    const QList<DanceRecord> dances = allDances();
    for (int d = 1; d <= dances.size(); ++d) {
        const auto cast = castOfDance(dances[d - 1], d, false);
        if (!cast) {
            abortAllDances();
            return;
        }
        if (!printMeasurements(print, d, dances[d - 1], *cast))
            return;
    }
    OperationCompleteMessage(ctx_);
}

// Reports a failed write itself, with the file's name and the reason, so callers return on false
// without a further message.
bool frmRecital::writeDocument(const QString& name, const QByteArray& bytes) {
    QString error;
    if (recital::WriteRecitalDocument(folder(), name, bytes, &error))
        return true;
    DataEntryProblem(ctx_, name + QStringLiteral(" could not be written. ") + error);
    return false;
}

void frmRecital::mnuMeasurementsFile_Click() {
    if (noDanceDisplayed())
        return;
    const int p = CurrentPerformance, d = CurrentDance;
    ctx_.state.print.ColumnHeading = QStringLiteral("Dance ") + QString::number(d) +
                                     QStringLiteral(" Measurements - ") + dance_.DanceName;
    const QString name = recital::MeasurementsFileName(p, d);
    {
        // The inner block ends the wait cursor before the closing message asks for a click.
        WaitCursor wait;
        if (!writeDocument(name, recital::MeasurementsFile(dance_, shownCast(), ctx_.clock().now().date())))
            return;
    }
    ctx_.dialogs().message(MessageSpec{
        name,
        QStringLiteral("Done!  The file \"") + name + QStringLiteral("\" has been created.") +
            CrLf + QStringLiteral("It is located in the ") + folderText() +
            QStringLiteral(", Recital Documents directory.") + CrLf + CrLf +
            QStringLiteral("You can find it and view its contents with the ") +
            ctx_.state.profile.Word + QStringLiteral(" Browse Operation.") + CrLf +
            QStringLiteral("Go to Lists, Other Lists, then Browse."),
        Icon::None, Buttons::OK});
}

// Writes one measurements file per stored dance of the performance. The opening message has just
// an OK button, so it announces the run and offers no way to decline it. When a cast or a write
// fails, the files of the dances before it remain.
void frmRecital::mnuMeasurementsFileAll_Click() {
    if (CurrentPerformance < 1)
        return;
    const QList<DanceRecord> dances = allDances();
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Create Measurements.txt Files"),
        QStringLiteral("About to create a Cast File containing measurements for each of the ") +
            CrLf + QString::number(dances.size()) +
            QStringLiteral(" dances in this Performance."),
        Icon::None, Buttons::OK});
    {
        WaitCursor wait;
        for (int d = 1; d <= dances.size(); ++d) {
            const auto cast = castOfDance(dances[d - 1], d, false);
            if (!cast) {
                // The cursor has to be put back by hand here, since the destructor would not run
                // until after abortAllDances had taken the window away.
                wait.restore();
                abortAllDances();
                return;
            }
            if (!writeDocument(recital::MeasurementsFileName(CurrentPerformance, d),
                               recital::MeasurementsFile(dances[d - 1], *cast,
                                                         ctx_.clock().now().date())))
                return;
        }
    }
    const QString word = ctx_.state.profile.Word;
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Create Measurements.txt Files - DONE!"),
        QStringLiteral("The files have been created.") + CrLf + CrLf +
            QStringLiteral("They are located in the ") + folderText() + QLatin1Char(',') + CrLf +
            QStringLiteral("Recital Documents directory.  The Filenames contain the word "
                           "\"Measurements.\"") +
            CrLf + CrLf + QStringLiteral("You can find them and view their contents with the ") +
            word + QStringLiteral(" Browse Operation.") + CrLf +
            QStringLiteral("Go to Lists, Other Lists, then Browse."),
        Icon::Information, Buttons::OK});
}

// --- data files ------------------------------------------------------------------------------

void frmRecital::NamesAllDancesOneFile() {
    if (noDanceDisplayed() || DanceCount < 1)
        return;
    const int p = CurrentPerformance;
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Create ASCII Text File - All Dances"),
        QStringLiteral("Ready to make an ASCII Text File of All Dances in this Performance.  "
                       "There will be one file containing all available data for each dance.") +
            CrLf + CrLf + QStringLiteral("The name of the file will be: [") +
            recital::AllDancesFileName(p) + QStringLiteral("].  You can find it in ") + CrLf +
            QStringLiteral("the ") + folderText() + QStringLiteral(", Recital Documents folder.") +
            CrLf + CrLf +
            QStringLiteral("You can use the Browse opration to find, display, and copy the "
                           "contents of this file.") +
            CrLf + QStringLiteral("For the Browse Operation click Other Lists, and then Browse."),
        Icon::None, Buttons::OKCancel});
    if (a != Answer::OK)
        return;
    const QList<DanceRecord> dances = allDances();
    // The casts are gathered completely before the file is written, so an unknown student in a
    // late dance leaves no half-filled file. casts[i] belongs to dances[i], and AllDancesFile
    // receives both lists in that order.
    QList<recital::Cast> casts;
    for (int d = 1; d <= dances.size(); ++d) {
        const auto cast = castOfDance(dances[d - 1], d, true);
        if (!cast) {
            abortAllDances();
            return;
        }
        casts << *cast;
    }
    if (!writeDocument(recital::AllDancesFileName(p),
                       recital::AllDancesFile(Label5->text(), dances, casts,
                                              ctx_.clock().now().date())))
        return;
    showFirstDance();
    OperationCompleteMessage(ctx_);
}

void frmRecital::mnuDataFiles_Click() {
    if (noDanceDisplayed() || DanceCount < 1)
        return;
    // Read before the question, because its text states how many files will be made; the same list
    // then drives the loop.
    const QList<DanceRecord> dances = allDances();
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Create ASCII Text Files for Each Dance"),
        QStringLiteral("Ready to make ") + QString::number(dances.size()) +
            QStringLiteral(" ASCII Text Files - one for each dance in this performance.") + CrLf +
            QStringLiteral("The files will be placed in the ") + folderText() +
            QStringLiteral(", Recital Documents folder.") + CrLf + CrLf +
            QStringLiteral("You can use the Browse opration to find, display, and copy the "
                           "contents of these files.") +
            CrLf + QStringLiteral("For the Browse Operation click Other Lists, and then Browse."),
        Icon::None, Buttons::OKCancel});
    if (a != Answer::OK)
        return;
    // Each file is written as soon as its cast is known, unlike in NamesAllDancesOneFile. If dance
    // 4 has an unknown student, the files of dances 1 to 3 are already in the folder.
    for (int d = 1; d <= dances.size(); ++d) {
        const auto cast = castOfDance(dances[d - 1], d, true);
        if (!cast) {
            abortAllDances();
            return;
        }
        if (!writeDocument(recital::OneDanceFileName(CurrentPerformance, d, dances[d - 1].DanceName),
                           recital::OneDanceFile(Label5->text(), dances[d - 1], *cast,
                                                 ctx_.clock().now().date())))
            return;
    }
    showFirstDance();
    OperationCompleteMessage(ctx_);
}

void frmRecital::mnuCastTextFiles_Click() {
    if (noDanceDisplayed())
        return;
    const QString p = QString::number(CurrentPerformance), d = QString::number(CurrentDance);
    const QString word = ctx_.state.profile.Word;
    // The file names shown here are put together by hand, [2Cast7.txt] for performance 2 and dance
    // 7, while the files get theirs from CastTextFileName and CastCsvFileName. A change to either
    // naming has to be made in both places.
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Make Cast Text Files"),
        word + QStringLiteral(" is ready to make two files of Cast ") + d +
            QStringLiteral(", Performance ") + p + QStringLiteral(".") + CrLf + CrLf +
            QStringLiteral("The name of the first file will be: [") + p + QStringLiteral("Cast") +
            d + QStringLiteral(".txt]") + CrLf +
            QStringLiteral("It will be a one-column text file listing the names of each dancer in "
                           "Dance No. ") +
            d + QStringLiteral(".") + CrLf + CrLf +
            QStringLiteral("The second file will be named: [") + p + QStringLiteral("Cast") + d +
            QStringLiteral(".csv]") + CrLf +
            QStringLiteral("This is a comma delimited file - the names are separated by a space "
                           "and comma.") +
            CrLf +
            QStringLiteral("For example:  Lucy Abernathy, Priya Calloway, Sam Brook, Ann Able, "
                           "etc.") +
            CrLf + CrLf + QStringLiteral("The files will be located in the ") + folderText() +
            QStringLiteral(", Recital Documents directory.") + CrLf +
            QStringLiteral("You can find these files and view their contents with the ") + word +
            QStringLiteral(" Browse Operation (Lists, Other Lists, Browse)."),
        Icon::None, Buttons::YesNo});
    if (a != Answer::Yes)
        return;
    {
        WaitCursor wait;
        const recital::Cast cast = shownCast();
        const QDate today = ctx_.clock().now().date();
        // Both files come from the same cast and date. The second is attempted only if the first
        // was written, so a failure brings up a single message.
        if (!writeDocument(recital::CastTextFileName(CurrentPerformance, CurrentDance),
                           recital::CastTextFile(dance_, cast, today)) ||
            !writeDocument(recital::CastCsvFileName(CurrentPerformance, CurrentDance),
                           recital::CastCsvFile(dance_, cast, today)))
            return;
    }
    OperationCompleteMessage(ctx_);
}

// --- ages -------------------------------------------------------------------------------------

void frmRecital::mnuAges_Click() {
    if (noDanceDisplayed())
        return;
    PrintSupport print(ctx_);
    if (!print.PrepareJob(27, QStringLiteral("Courier  or  Courier New"), 10))
        return;
    {
        WaitCursor wait;
        platform::PrintCanvas* c = startRecitalPrintout(print, QStringLiteral("Dance ") +
                                                       QString::number(CurrentDance) +
                                                       QLatin1Char(' ') + dance_.DanceName);
        if (!c)
            return;
        PrintState& p = ctx_.state.print;
        p.ColumnHeading = QString(14, QLatin1Char(' ')) + QStringLiteral("Name") +
                          QString(25, QLatin1Char(' ')) +
                          QStringLiteral("No.     Birthday    Age");
        print.PrintBoldLine(p.ColumnHeading);
        // One pass over the cast builds the lines and adds up the ages. The lines are held back
        // until the average is known, because UsePrintFont must see them together with the closing
        // line before any is printed.
        const recital::Cast cast = shownCast();
        double sum = 0;
        QStringList lines;
        for (const StudentRecord& s : cast) {
            // The age is stored as text and turned into a number here, both for the sum and for
            // the two-digit column. Ages 7, 8 and 10 add up to 25, and 25 / 3 is shown as "8.3".
            const double age = legacy::Val(s.Age);
            sum += age;
            lines << pad(s.Name, 30) + QLatin1Char(' ') +
                         QString::number(s.Number).rightJustified(5, QLatin1Char(' ')) +
                         QString(5, QLatin1Char(' ')) +
                         legacy::formatDate(legacy::dateFromDayNumber(s.BirthDate),
                                            ctx_.state.config.DateFormat) +
                         QString(3, QLatin1Char(' ')) +
                         legacy::formatNumber(age, QStringLiteral("00"));
        }
        // A dance without dancers has no average to give.
        const QString average = cast.isEmpty()
                                    ? QStringLiteral("There are 0 dancers.")
                                    : QStringLiteral("There are ") + QString::number(cast.size()) +
                                          QStringLiteral(" dancers; the Average Age is ") +
                                          oneDecimal(sum / cast.size()) + QStringLiteral(" years.");
        print.UsePrintFont({{17, lines + QStringList{average}}});
        for (const QString& line : lines)
            print.PrintAt(17, line);
        c->newLine();
        print.PrintAt(17, average);
        c->newLine();
        if (!print.EndPrintJob())
            return;
    }
    OperationCompleteMessage(ctx_);
}

// --- labels -----------------------------------------------------------------------------------

void frmRecital::PrintCastLabels(int kind) {
    // Prints a label for each row of lstDancers, using the row's text and not the student records.
    // The sheets are filled downwards, ten labels to a column, while the continuous form is one
    // run of labels. It gives no completion message.
    if (noDanceDisplayed())
        return;
    LabelKind = kind;
    PrintState& p = ctx_.state.print;
    // PrepareFont takes no job number, unlike PrepareJob, so the number has to be in the print
    // state before the call.
    p.PrintJobId = 28;
    PrintSupport print(ctx_);
    if (!print.PrepareFont(QStringLiteral("Courier  or  Courier New"), 10))
        return;
    // Limits the shift to the left: an adjustment of -5 becomes -3. The limited value is written
    // back to the shared print state and is not confined to this printout.
    if (p.HorizontalAdjust < -3)
        p.HorizontalAdjust = -3;
    const QString performance = recital::LabelPerformanceText(Label5->text(), kind);
    WaitCursor wait;
    platform::PrintCanvas* c = print.StartPrintDocument(Label5->text());
    if (!c)
        return;
    // Without a chosen font name the canvas keeps both its own font and its own size.
    if (!p.PrintFontName.isEmpty()) {
        c->setFontName(p.PrintFontName);
        c->setFontSize(p.PrintFontSize);
    }
    // The bv:: is needed because the member LabelKind hides the type of that name inside this
    // class. The cast relies on the type's values being numbered like kind.
    const auto stock = static_cast<bv::LabelKind>(kind);
    const int top = labelgeometry::FirstRowTop(p.VerticalAdjust);
    // Holds the height of the previous label, so it starts one pitch above the first one; the loop
    // adds LabelPitch before it prints.
    int labelTop = top;
    if (kind == 0) {
        c->newLine();
        c->newLine();
        labelTop = 0;
    }
    int labelsOnPage = 0;
    for (int i = 0; i < lstDancers->count(); ++i) {
        // Counted before use, so the first label on a sheet is number 1 for ColumnBase and
        // LabelRoom. On the continuous form the count is not reset and runs on across pages.
        ++labelsOnPage;
        const int x = p.HorizontalAdjust * labelgeometry::HorizontalStep +
                      labelgeometry::ColumnBase(stock, labelsOnPage);
        const QStringList lines = recital::DancerLabelLines(
            lstDancers->item(i)->text(), performance, CurrentDance, dance_.DanceName);
        int y = labelTop + labelgeometry::LabelPitch;
        // The label is measured as a whole before any of it is printed: if its lines, at the
        // current text height, would pass the end of the page, none of them stays behind.
        if (kind == 0 && y + lines.size() * c->textHeight() > c->pageHeight()) {
            // The continuous form runs on into the next page, where the label
            // goes whole at the top and the next ones follow an inch apart.
            c->newPage();
            y = 0;
        }
        c->setCurrentY(y);
        labelTop = int(c->currentY());
        const double room = labelgeometry::LabelRoom(stock, labelsOnPage, x, c->pageWidth());
        for (const QString& line : lines)
            PrintLabelLine(*c, line, x, room);
        c->newLine();
        // The continuous form has a single column and changes pages above, so the counting for
        // sheets does not apply to it.
        if (kind == 0)
            continue;
        // A full sheet must be tested before a full column, since the last label of a sheet also
        // completes a column of ten.
        if (labelsOnPage == labelgeometry::LabelsPerPage(stock)) {
            // No blank sheet after the last label.
            if (i + 1 == lstDancers->count())
                break;
            c->newPage();
            labelTop = top;
            c->setCurrentY(top);
            labelsOnPage = 0;
        } else if (labelsOnPage % 10 == 0) {
            // After ten labels the next column begins: label 11 gets the height of label 1 again,
            // and its sideways place comes from ColumnBase.
            labelTop = top;
        }
    }
    print.EndDocument();
}

// The 10 points advised here are also the size PrintCastLabels hands to PrepareFont, so the two
// should change together.
void frmRecital::mnuLabelsHelp_Click() {
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Labels"),
        QStringLiteral("This will print a three-line label for each dancer in this dance: 1) name "
                       "of dancer (Stud No, Fam No), 2) performance, 3) name of dance.") +
            CrLf + CrLf +
            QStringLiteral("If you are using 1 x 2 5/8 labels, you should use a 10 point font "
                           "size.  If using  1 x 4 labels, you may be able to use a 12 point "
                           "font.  You should test it out on your printer."),
        Icon::None, Buttons::OK});
}

} // namespace bv
