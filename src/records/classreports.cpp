/*
 * Selects classes and formats them as rows, turns the rows into clipboard text, a text file or a
 * printout, and prints two further lists straight from CLASS.DAT. ClassListRows fixes the column
 * widths that the exports then join without measuring again. ReportTitle in the shared print state
 * names the export file and heads the grid printout, so it must be set before either is asked for.
 * The two file-based lists overwrite it through startList once their print job has been accepted.
 * They share printClassList and differ only in the body passed to it.
 */
#include "records/classreports.h"

#include "core/files/fileproblem.h"
#include "core/files/textfiles.h"
#include "core/listprinting.h"
#include "core/listrules.h"
#include "core/messagebox.h"
#include "core/printsupport.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "records/classdata.h"
#include "records/classlists.h"

#include <QDir>
#include <algorithm>

namespace bv {

namespace {

using legacy::padTo;

// The width is a minimum: 7 in width 2 gives " 7", but 123 in width 2 stays "123" and moves
// whatever follows one place to the right.
QString rightAligned(int value, int width) {
    return QString::number(value).rightJustified(width, QLatin1Char(' '));
}

// The comment a class shows: none for index 0, an index of 256 or more, one
// past the list, or a text that begins with "Scro".
QString classComment(const ClassRecord& c, const QStringList& commentChoices) {
    const int index = c.commentIndex();
    if (index <= 0 || index >= 256 || index >= commentChoices.size())
        return QString();
    const QString text = commentChoices[index].trimmed();
    return text.startsWith(QLatin1String("Scro")) ? QString() : text;
}

bool selects(const ClassRecord& c, const ClassListChoice& choice) {
    switch (choice.kind) {
    case ClassListKind::All:
        return true;
    case ClassListKind::Teacher:
        // Only the record's field is trimmed, so choice.text must come without outer blanks, as
        // ClassTeacherNames and ClassStudioEntries deliver it. Case matters here, unlike in the
        // description search.
        return c.Teacher.trimmed() == choice.text;
    case ClassListKind::Studio:
        return c.Studio.trimmed() == choice.text;
    case ClassListKind::Description:
        return c.Description.contains(choice.text, Qt::CaseInsensitive);
    case ClassListKind::Comment:
        // Compares the index, not the wording, so two comment choices with the same text remain
        // separate lists.
        return c.commentIndex() == choice.commentIndex;
    }
    return false;
}

// The field is passed as a pointer to member, so teachers and studios share this code. Blank
// fields are dropped. Duplicates are found by exact text while the sort ignores case, so "Ann" and
// "ANN" both stay and end up side by side.
QStringList sortedDistinct(const QList<ClassRecord>& classes, QString ClassRecord::*field) {
    QStringList out;
    for (const ClassRecord& c : classes) {
        const QString v = (c.*field).trimmed();
        if (!v.isEmpty() && !out.contains(v))
            out << v;
    }
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return out;
}

// The enrolled count in the printouts' brackets: two blanks for none.
QString printedCount(const ClassRecord& c) {
    return c.Enrolled == 0 ? QStringLiteral("  ") : rightAligned(c.Enrolled, 2);
}

QString closedMark(const ClassRecord& c) {
    return c.isClosed() ? QStringLiteral("*") : QString();
}

// Copies and font of a class-list printout, then the document with its heading.
platform::PrintCanvas* startList(PrintSupport& print, ProgramState& st, int job,
                                 const QString& title) {
    // When the job is refused, ReportTitle keeps its old value and no document is started.
    if (!print.PrepareJob(job, QStringLiteral("Courier New  or  Courier"), 10))
        return nullptr;
    st.print.ReportTitle = title;
    platform::PrintCanvas* p = print.StartPrintJob(title);
    // The font is applied only once a document is open; a null canvas goes back to the caller, who
    // must print nothing.
    if (p)
        print.UsePrintFont();
    return p;
}

// The numerical or chronological printout: copies, font and heading, then
// body with the classes of the file.
template <class Body>
bool printClassList(AppContext& ctx, int job, const QString& title, Body body) {
    PrintSupport print(ctx);
    platform::PrintCanvas* p = startList(print, ctx.state, job, title);
    if (!p)
        return false;
    LoadClassCount(ctx.state);
    ListPrintout list(ctx, print);
    // The body runs between the start and the end of the document, so it should neither begin nor
    // end one itself. The classes are a temporary that lives until the call returns; the body must
    // not keep a reference to them.
    body(print, list, p, ReadClasses(ctx.state));
    return print.EndPrintJob();
}

// A new page with its title when fewer than four lines are left.
void pageCheck(ListPrintout& list, platform::PrintCanvas* p) {
    // With a text height of 200, a new page starts at 799 units left but not at 800. The callers
    // run this after a line, so it makes room for the next one.
    if (list.RoomLeft() < 4 * p->textHeight())
        list.PrintPageTitle();
}

// The export file: the title and date, an empty line, a line a row.
LegacyTextWriter gridFile(const QString& title, const QDate& today,
                          const QList<ClassListRow>& rows) {
    // Builds the whole file in memory. GridFileBytes and WriteClassGridFile both use it, so for
    // the same title, date and rows they give the same content.
    LegacyTextWriter w;
    w.writeLine(title + QStringLiteral(" - ") + legacy::shortDate(today));
    w.writeLine(QString());
    for (const ClassListRow& r : rows)
        w.writeLine(QLatin1Char(' ') + r.exportColumns().join(QStringLiteral("  ")) +
                    QStringLiteral("  "));
    return w;
}

} // namespace

QStringList ClassListRow::columns() const {
    // Nine cells in the order of ClassListHeadings; a change to one needs the same change in the
    // other.
    return {code, number, day, time, description, teacher, studio, size, comments};
}

QStringList ClassListHeadings() {
    return {QStringLiteral("Code"),    QStringLiteral("No."),         QStringLiteral("Day"),
            QStringLiteral("Time"),    QStringLiteral("Description"), QStringLiteral("Teacher"),
            QStringLiteral("Studio"),  QStringLiteral("Size"),        QStringLiteral("Comments")};
}

QList<ClassListRow> ClassListRows(const QList<ClassRecord>& classes,
                                  const QStringList& commentChoices,
                                  const ClassListChoice& choice) {
    QList<ClassListRow> rows;
    for (int i = 0; i < classes.size(); ++i) {
        const ClassRecord& c = classes[i];
        // Skipped classes still use up their index: if the second of three classes is deleted, the
        // rows are numbered 1 and 3.
        if (c.isDeleted() || !selects(c, choice))
            continue;
        ClassListRow r;
        r.code = padTo(c.SortKey, 5);
        // The number comes from the position in the list, not from the record's Number field, so
        // `classes` must be the complete file in its own order.
        r.number = rightAligned(i + 1, 3);
        r.day = padTo(c.Day, 4);
        r.time = padTo(c.Time, 14);
        r.description = padTo(c.Description, 14);
        r.teacher = padTo(c.Teacher, 18);
        r.studioField = padTo(c.Studio, 9);
        // The last three of the nine characters: "Studio 12" gives " 12". The full field is kept
        // in studioField for AllClassesClipboardText.
        r.studio = r.studioField.right(3);
        r.enrolled = c.Enrolled;
        r.closed = c.isClosed();
        // A class without students shows "00" in the master list and two blanks in the selected
        // lists, while r.enrolled keeps the number for the totals.
        if (c.Enrolled != 0)
            r.size = rightAligned(c.Enrolled, 2);
        else
            r.size = choice.kind == ClassListKind::All ? QStringLiteral("00") : QStringLiteral("  ");
        // In a list chosen by comment each row shows the chosen text itself, so the index limits
        // and the "Scro" rule of classComment do not apply there.
        r.comments = choice.kind == ClassListKind::Comment ? choice.text.trimmed()
                                                           : classComment(c, commentChoices);
        rows << r;
    }
    return rows;
}

QString ClassListTitle(const ClassListChoice& choice) {
    // The teacher's name leads the title, whereas description and comment texts are put in
    // capitals: "ballet" gives "List of BALLET Classes". The title also becomes the export file's
    // name by way of GridFileName.
    switch (choice.kind) {
    case ClassListKind::All:
        return QStringLiteral("Master List of Classes");
    case ClassListKind::Teacher:
        return choice.text + QStringLiteral(" - List of Classes");
    case ClassListKind::Studio:
        return QStringLiteral("List of Classes in Studio ") + choice.text;
    case ClassListKind::Description:
    case ClassListKind::Comment:
        return QStringLiteral("List of ") + choice.text.toUpper() + QStringLiteral(" Classes");
    }
    return QString();
}

QStringList ClassTeacherNames(const QList<ClassRecord>& classes) {
    return sortedDistinct(classes, &ClassRecord::Teacher);
}

QStringList ClassStudioEntries(const QList<ClassRecord>& classes) {
    return sortedDistinct(classes, &ClassRecord::Studio);
}

QList<ClassCommentEntry> ClassCommentPickerEntries(const QStringList& commentChoices) {
    QList<ClassCommentEntry> out;
    // Starts at 1 because index 0 stands for no comment, and stops at 52 or at the end of a
    // shorter list.
    for (int i = 1; i <= 52 && i < commentChoices.size(); ++i) {
        // Blank choices are left out, so an entry's place in the picker is not its index; with
        // only choices 1 and 3 filled, the second entry carries index 3. That is why the index
        // travels with the text.
        if (!commentChoices[i].trimmed().isEmpty())
            out << ClassCommentEntry{i, commentChoices[i]};
    }
    return out;
}

QString StudioEntryRoomCode(const QString& entry) {
    // Takes the eighth and ninth characters: "Studio 12" gives "12" and "Studio 1" gives "1". An
    // entry of fewer than eight characters gives an empty text.
    return entry.mid(7, 2);
}

std::optional<QString> TeacherSummaryText(const QList<ClassListRow>& rows) {
    int students = 0;
    for (const ClassListRow& r : rows)
        students += r.enrolled;
    // Covers an empty list as well as one whose classes are all empty, and keeps the division
    // below from having a zero divisor.
    if (rows.isEmpty() || students == 0)
        return std::nullopt;
    // The cast forces a fractional result: 25 students in 10 classes give 2.50, where whole-number
    // division would give 2.
    const double average = static_cast<double>(students) / rows.size();
    return QStringLiteral("Number of Classes = ") + QString::number(rows.size()) + CrLf + CrLf +
           QStringLiteral("Total Students = ") + QString::number(students) + CrLf + CrLf +
           QStringLiteral("Average Class Size = ") +
           legacy::formatNumber(average, QStringLiteral("0.00")) + QStringLiteral(" students");
}

QString AllClassesClipboardText(const QList<ClassListRow>& rows, bool wordProcessing) {
    ListClipboardText text;
    for (const ClassListRow& r : rows) {
        const QStringList fields{r.number,  r.day,         r.time, r.description,
                                 r.teacher, r.studioField, r.size, r.comments};
        // For word processing the row is one cell joined by blanks, with "*" after a closed class.
        // For a spreadsheet the eight fields stay separate and the closed mark is left out, so
        // that no cell holds more than its own value.
        if (wordProcessing)
            text.addLine({fields.join(QLatin1Char(' ')) + (r.closed ? QStringLiteral("*") : QString())});
        else
            text.addLine(fields);
    }
    return text.text();
}

QString AllClassesClipboardMessage(bool wordProcessing) {
    if (wordProcessing)
        return QStringLiteral(
            "This grid has been sent to Windows ClipBoard formatted for word processing.");
    return QStringLiteral("This grid has been sent to Windows ClipBoard as a tab delimited file "
                          "formatted for") +
           CrLf + QStringLiteral("a spreadsheet or a database application.") + CrLf + CrLf +
           QStringLiteral("There are 8 cells (fields) corresponding to: 1) Class Number, 2) Day, "
                          "3) Time,") +
           CrLf +
           QStringLiteral("4) Description, 5) Teacher, 6) Studio, 7) Number of Students, and 8) "
                          "Comments.");
}

QString GridClipboardText(const QList<ClassListRow>& rows) {
    ListClipboardText text;
    text.addLine({QStringLiteral("No"), QStringLiteral("Day"), QStringLiteral(" Time"),
                  QStringLiteral("Description"), QStringLiteral("Teacher"),
                  QStringLiteral("Studio"), QStringLiteral("Size"), QStringLiteral("Comments")});
    // A row of eight blank cells separates the headings from the classes.
    text.addLine(QStringList(8, QStringLiteral(" ")));
    // Each class row gets one empty cell after its export columns.
    for (const ClassListRow& r : rows)
        text.addLine(r.exportColumns() << QString());
    return text.text();
}

QStringList GridPrintLines(const QList<ClassListRow>& rows) {
    QStringList out;
    for (const ClassListRow& r : rows)
        out << QString(5, QLatin1Char(' ')) + r.exportColumns().join(QStringLiteral("  ")) +
                   QStringLiteral("  ");
    return out;
}

QByteArray GridFileBytes(const QString& title, const QDate& today,
                         const QList<ClassListRow>& rows) {
    return gridFile(title, today, rows).data();
}

QString GridFileName(const QString& title) {
    QString name = title;
    // Characters are replaced one for one, so the length stays the same: "Studio A/B" becomes
    // "Studio A-B". Two titles that differ only in replaced characters therefore lead to the same
    // file name.
    for (QChar& ch : name) {
        if (!ch.isLetterOrNumber() && !QStringLiteral(" -_.,").contains(ch))
            ch = QLatin1Char('-');
    }
    return name + QStringLiteral(".txt");
}

QString ClassGridFilePath(const ProgramState& state) {
    return QDir(state.folders.YearStudioFolder).filePath(GridFileName(state.print.ReportTitle));
}

bool WriteClassGridFile(AppContext& ctx, const QList<ClassListRow>& rows) {
    const QString path = ClassGridFilePath(ctx.state);
    QString error;
    // The title is the same ReportTitle that ClassGridFilePath made the name from, so the heading
    // inside the file and its name agree.
    if (!gridFile(ctx.state.print.ReportTitle, ctx.clock().today(), rows).save(path, false, &error)) {
        ReportFileProblem(ctx, QStringLiteral("write"), path, error);
        return false;
    }
    return true;
}

// The number here is the record's own Number field. A line is 73 characters long, or 74 with the
// closed mark: 58 up to the end of the teacher column, 9 for the studio and 6 for the bracketed
// count with its two blanks. Deleted classes are included; the printing code drops them.
QStringList NumericalListLines(const QList<ClassRecord>& classes) {
    QStringList out;
    for (const ClassRecord& c : classes)
        out << padTo(c.Number, 4) + QLatin1Char(' ') + padTo(c.Day, 4) + QLatin1Char(' ') +
                   padTo(c.Time, 14) + ClassColumn(c.Description, 14) +
                   ClassColumn(c.Teacher, 18) + padTo(c.Studio, 9) + QStringLiteral("  (") +
                   printedCount(c) + QLatin1Char(')') + closedMark(c);
    return out;
}

QStringList ChronologicalListLines(const QList<ClassRecord>& classes) {
    QStringList out;
    for (const ClassRecord& c : classes)
        out << padTo(c.SortKey, 5) + padTo(c.Number, 4) + QStringLiteral("  ") +
                   padTo(c.Time, 14) + QLatin1Char(' ') + ClassColumn(c.Description, 14) +
                   ClassColumn(c.Teacher, 18) + padTo(c.Studio, 9) +
                   QStringLiteral("  (") + printedCount(c) + QLatin1Char(')') + closedMark(c);
    // The sort key opens the line, so sorting the whole text puts the classes in key order; equal
    // keys are then ordered by the Number text that follows. The key must stay in front until this
    // is done.
    std::sort(out.begin(), out.end());
    return out;
}

bool PrintClassGrid(AppContext& ctx, const QList<ClassListRow>& rows) {
    // No page goes out for a list without a class.
    if (rows.isEmpty())
        return false;
    PrintSupport print(ctx);
    // ReportTitle is passed to startList, which stores it in the same field, so the title set
    // earlier by the caller is kept.
    platform::PrintCanvas* p =
        startList(print, ctx.state, printjob::ClassListGrid, ctx.state.print.ReportTitle);
    if (!p)
        return false;
    // No ListPrintout watches the remaining room here, so page breaks are left to the canvas.
    p->setAutoNewPage(true);
    const QStringList lines = GridPrintLines(rows);
    // Measured over all lines before the first is printed, so the whole list gets the same fit.
    FitColumnsToPage(*p, LastColumn(1, lines));
    for (const QString& line : lines)
        p->print(line);
    return print.EndPrintJob();
}

bool PrintNumericalClassList(AppContext& ctx) {
    return printClassList(ctx, printjob::ClassListNumerical,
                          QStringLiteral("List of Classes - Numerical Order"),
                          [&](PrintSupport& print, ListPrintout& list, platform::PrintCanvas* p,
                              const QList<ClassRecord>& classes) {
                              // The left edge moves with the user's horizontal adjustment: an
                              // adjustment of 0 gives column 10. The fit below has to use the same
                              // column as the printing.
                              const int column = ctx.state.print.HorizontalAdjust + 10;
                              FitColumnsToPage(*p, LastColumn(column, NumericalListLines(classes)));
                              for (const QString& line : NumericalListLines(classes)) {
                                  // The test looks at the finished line, so the word counts in
                                  // whichever column it stands. A skipped line leaves no gap.
                                  if (!line.contains(QLatin1String("Deleted")))
                                      print.PrintAt(column, line);
                                  pageCheck(list, p);
                              }
                          });
}

bool PrintChronologicalClassList(AppContext& ctx) {
    return printClassList(
        ctx, printjob::ClassListChronological,
        QStringLiteral("List of Classes - Chronological Order"),
        [&](PrintSupport& print, ListPrintout& list, platform::PrintCanvas* p,
            const QList<ClassRecord>& classes) {
            const int column = ctx.state.print.HorizontalAdjust + 10;
            QStringList printed;
            // The five characters of the sort key are cut off here as they are when printing, or
            // the fit would allow for text that never reaches the page.
            for (const QString& line : ChronologicalListLines(classes))
                printed << line.mid(5);
            // column + 3 is the indent of the class lines under their day heading; it must match
            // the PrintAt in the loop below.
            FitColumnsToPage(*p, LastColumn(column + 3, printed));
            auto dayHeading = [&](int day) {
                p->setUnderline(true);
                print.PrintAt(column, legacy::dayName(day));
                p->setUnderline(false);
            };
            // Underlining is on only while pageCheck may print a page title. Checking before the
            // first heading keeps that heading from standing alone at the foot of a page.
            p->setUnderline(true);
            pageCheck(list, p);
            p->setUnderline(false);
            // The heading of day 1 is printed even if no class falls on it. Starting lastDay at 1
            // keeps the first class of that day from printing it again.
            dayHeading(1);
            int lastDay = 1;
            for (const QString& line : ChronologicalListLines(classes)) {
                // A deleted class prints nothing, not even its day's heading.
                if (line.contains(QLatin1String("Deleted")))
                    continue;
                // The first character of the sort key is the day: a key starting with "3" opens
                // day 3. Anything but a digit gives 0, which the range test refuses, so such a
                // class is printed under the heading already in force. Since the lines are sorted,
                // each day's classes come together and need one heading.
                const int day = line.left(1).toInt();
                if (day != lastDay && day >= 1 && day <= 7) {
                    p->newLine();
                    dayHeading(day);
                    lastDay = day;
                }
                print.PrintAt(column + 3, line.mid(5));
                pageCheck(list, p);
            }
        });
}

} // namespace bv
