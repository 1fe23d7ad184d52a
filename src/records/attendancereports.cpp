/*
 * Prints attendance as a grid for one class, a record for one student, lists of perfect attendance
 * and rosters. Sheets and classes are read into memory first, and lines of varying width are
 * composed and measured with FitColumnsToPage before they are printed. The reports share the print
 * settings and the student indexes in the program state: the grid and the rosters raise a too
 * small HorizontalAdjust there for good, and code that walks StudentsByName needs EnsureNameOrder
 * before it. Students on a sheet are matched by number, and their names are looked up separately.
 */
#include "records/attendancereports.h"

#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "records/classdata.h"
#include "records/studentlist.h"

#include <QDate>

namespace bv {

namespace {
constexpr int Slots = AttendanceRecord::Slots;
using legacy::padTo;
using legacy::rtrim;

// An empty mark has no first character to index, so it counts as a blank.
QChar FirstOf(const QString& mark) {
    return mark.isEmpty() ? QLatin1Char(' ') : mark.at(0);
}
// A null character counts as blank as well, as zero bytes in a record would give.
bool BlankMark(const QString& mark) {
    const QChar c = FirstOf(mark);
    return c == QLatin1Char(' ') || c == QChar(0);
}

QString RightAligned(int n, int width) {
    return QString::number(n).rightJustified(width, QLatin1Char(' '));
}

// The blank of the sign position, then the digits.
QString SignedCount(int n) {
    // 7 becomes " 7" and -7 stays "-7", so digits line up whatever the sign.
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

void EnsureNameOrder(ProgramState& state) {
    auto& f = state.files;
    // Both arrays leave entry 0 unused, so one that fits the student file has StudentCount + 1
    // entries. Any other size makes it load again.
    if (f.StudentNumbers.size() != std::size_t(f.StudentCount) + 1)
        LoadStudentNumbers(state);
    if (f.StudentsByName.size() != std::size_t(f.StudentCount) + 1)
        BuildStudentsByName(state);
}

std::optional<StudentRecord> StudentAt(ProgramState& state, int position) {
    // Callers may pass a position straight from an index: no open file and a position below 1 both
    // give nothing.
    if (!state.files.StudentFile || position < 1)
        return std::nullopt;
    return state.files.StudentFile->get(position);
}

// The 25 characters before the marks of a printed sheet's row.
QString GridNamePart(ProgramState& state, const RowStudent& row) {
    switch (row.kind) {
    case RowStudent::Kind::Current: {
        const auto s = StudentAt(state, row.position);
        return padTo(s ? s->Name : QString(), 24) + QLatin1Char(' ');
    }
    case RowStudent::Kind::Deleted: {
        // In a text such as a name followed by ", No. 12" the name ends before the comma, and the
        // tail " No. 12" found below starts right after it, so the comma is dropped.
        const qsizetype no = row.text.indexOf(QLatin1String(", No."));
        const QString name = no < 0 ? row.text : row.text.left(no);
        // A name of 16 or more characters is cut to 15 and given a blank, which keeps it apart
        // from the number.
        const QString namePart = name.size() < 16 ? padTo(name, 15) : name.left(15) + QLatin1Char(' ');
        const qsizetype rest = row.text.indexOf(QLatin1String(" No."));
        return padTo(QLatin1Char('*') + namePart + (rest < 0 ? QString() : row.text.mid(rest)), 25);
    }
    case RowStudent::Kind::Missing:
        break;
    }
    return QStringLiteral(" * ") + row.text + QLatin1Char(' ');
}
} // namespace

// Ends the page and heads the next one with the title. The new page is started first, so the
// number printed is already the new page's.
void AttendancePageBreak(AppContext& ctx, PrintSupport& print, const QString& title) {
    platform::PrintCanvas* c = print.canvas();
    if (!c)
        return;
    c->newPage();
    const QString heading = title + QStringLiteral(" - Page ") + QString::number(c->page());
    const bool wasBold = c->bold();
    c->setBold(true);
    c->setCurrentY(ctx.state.print.VerticalAdjust * 90 + 365);
    // A heading wider than the page would get a negative start; it begins at the left edge
    // instead.
    c->setCurrentX(std::max(0.0, (c->pageWidth() - c->textWidth(heading)) / 2));
    c->print(heading);
    // The caller's weight is put back, so rows after the break look like those before it.
    c->setBold(wasBold);
    c->newLine();
}

QList<int> AttendanceBandEnds(double fontSize) {
    QList<int> ends;
    // The ends are exclusive. At size 8 they are 15, 32, 49 and 55, at other sizes 17, 34, 51 and
    // 55; the last one is cut to the number of slots.
    int end = fontSize == 8 ? 15 : 17;
    while (true) {
        ends << std::min(end, Slots);
        if (end >= Slots)
            break;
        end += 17;
    }
    return ends;
}

QString AttendancePercentText(int absent, int present) {
    const int counted = absent + present;
    if (counted == 0)
        return QStringLiteral("0");
    // Tenths, halves up, in whole numbers.
    const long long tenths = (2000LL * present + counted) / (2LL * counted);
    return QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
}

void PrintAttendanceGrid(AppContext& ctx, int classNumber, const ClassRecord& cls,
                         const AttendanceRecord& sheet) {
    ProgramState& st = ctx.state;
    PrintSupport print(ctx);
    if (!print.PrepareJob(printjob::AttendanceReports[0], QStringLiteral("Courier New  or  Condensed"), 8))
        return;
    auto& p = st.print;
    // Text starts at column HorizontalAdjust + 4, so -3 is the least value that keeps it at column
    // 1 or beyond. The raised value stays in the shared print settings.
    p.HorizontalAdjust = std::max(p.HorizontalAdjust, -3);
    const QString title = QStringLiteral("Attendance Record - Class ") + QString::number(classNumber);
    platform::PrintCanvas* c = print.StartPrintJob(title);
    if (!c)
        return;
    c->setBold(true);
    print.UsePrintFont();
    c->setBold(true);
    // A sheet of 55 students at 8 points runs past the page; the printer goes on.
    c->setAutoNewPage(true);
    EnsureNameOrder(st);
    const QStringList deletedLog = ReadDeletedStudentLog(st);
    // Names are looked up once per row and not once per band, so the messages about a missing
    // student appear once for each slot holding that number.
    QList<RowStudent> rows;
    for (int s = 0; s < Slots; ++s)
        if (sheet.Students[std::size_t(s)] > 0)
            rows << GetStudentName(ctx, deletedLog, sheet.Students[std::size_t(s)]);
    // Built with the same test as rows, so rows[r] and rowSlots[r] mean the same student; a change
    // to one condition must be made to the other.
    QList<int> rowSlots;
    for (int s = 0; s < Slots; ++s)
        if (sheet.Students[std::size_t(s)] > 0)
            rowSlots << s;

    // The bands of dates first: the size that holds the widest is known
    // before anything is printed.
    struct Band {
        QString heading;
        QStringList lines;
        int end = 0;
    };
    QList<Band> bands;
    int absent = 0, present = 0;
    const QList<int> ends = AttendanceBandEnds(p.PrintFontSize);
    int first = 0;
    for (int b = 0; b < ends.size(); ++b) {
        Band band;
        band.end = ends[b];
        const int last = ends[b] - 1;
        // Rows start at column HorizontalAdjust + 4 and spend 25 characters on the name. With an
        // adjustment of 0 the marks begin at column 29, which is where 28 blanks put the first
        // date.
        band.heading = QString(std::max(0, p.HorizontalAdjust + 28), QLatin1Char(' '));
        for (int k = first; k <= last; ++k)
            if (IsMarkedColumn(sheet.Dates[std::size_t(k)]))
                band.heading += sheet.Dates[std::size_t(k)] + QLatin1Char(' ');
        for (int r = 0; r < rows.size(); ++r) {
            QString line = GridNamePart(st, rows[r]);
            for (int k = first; k <= last; ++k) {
                if (!IsMarkedColumn(sheet.Dates[std::size_t(k)]))
                    continue;
                // Two characters of mark and four blanks take the same six places as a date and
                // its blank, so marks stay under their dates. The "00/00" columns are skipped in
                // both loops for the same reason.
                const QString mark = padTo(sheet.Marks[std::size_t(k)][std::size_t(rowSlots[r])], 2);
                // Only marks beginning with A or P enter the percentage; other letters are printed
                // but not counted.
                absent += FirstOf(mark) == QLatin1Char('A') ? 1 : 0;
                present += FirstOf(mark) == QLatin1Char('P') ? 1 : 0;
                line += mark + QStringLiteral("    ");
            }
            band.lines << line;
        }
        bands << band;
        // ends[b] is also the index of the next band's first date. The size test must come first,
        // as 55 is past the last date. If that next date is "00/00" the grid ends here, and later
        // dates are neither printed nor counted.
        if (ends[b] >= Slots || !IsMarkedColumn(sheet.Dates[std::size_t(ends[b])]))
            break;
        first = ends[b];
    }
    const QString closing = rtrim(cls.Day) + QLatin1Char(' ') + rtrim(cls.Time) +
                            QLatin1Char(' ') + rtrim(cls.Description) + QLatin1Char(' ') +
                            rtrim(cls.Teacher) + QStringLiteral("  ") +
                            AttendancePercentText(absent, present) +
                            QStringLiteral("% Attendance  (* = Deleted Student)");
    // The closing line is put among the lines so that its width is measured too.
    QStringList headings, lines{closing};
    for (const Band& band : bands) {
        headings << band.heading;
        lines << band.lines;
    }
    FitColumnsToPage(*c, {{1, headings}, {p.HorizontalAdjust + 4, lines}});

    for (int b = 0; b < bands.size(); ++b) {
        c->setCurrentX(0);
        c->print(bands[b].heading);
        for (const QString& line : bands[b].lines)
            print.PrintAt(p.HorizontalAdjust + 4, line);
        if (b == bands.size() - 1)
            break;
        c->newLine();
        // These breaks fit the ends 17, 34 and 51: more than 22 students break after the second
        // band, 13 to 22 after the third. At size 8 the ends are 32 and 49, so neither test holds
        // and the automatic new page does the work.
        if ((bands[b].end == 34 && cls.Enrolled > 22) ||
            (bands[b].end == 51 && cls.Enrolled >= 13 && cls.Enrolled <= 22))
            AttendancePageBreak(ctx, print, title);
    }
    c->newLine();
    print.PrintAt(p.HorizontalAdjust + 4, closing);
    // The completion message depends on the job having ended well.
    if (print.EndPrintJob())
        OperationCompleteMessage(ctx);
}

// Writes the same record to the window and, when a canvas is there, to paper. Each sheet slot
// holding the student's number gives a block of its own, so a student entered twice in a class
// appears twice.
void StudentAttendanceRecord(AppContext& ctx, int position, StudentRecordOutput out) {
    ProgramState& st = ctx.state;
    const auto student = StudentAt(st, position);
    if (!student)
        return;
    auto& p = st.print;
    platform::PrintCanvas& w = out.window;
    platform::PrintCanvas* paper = out.paper ? out.paper->canvas() : nullptr;
    const int number = student->Number;
    w.setCurrentX(40);
    w.setCurrentY(100);
    w.print(QString::number(number) + QLatin1Char(' ') + padTo(student->Name, 30));
    // The window also breaks after 9 entries when paper is in use, so both show the same lines. An
    // entry is five characters of date, a colon, two of mark and two blanks; 9 of them less the
    // last blanks make 88 characters, 10 make 98.
    const int perLine = paper ? 9 : 10;
    const double paperHeadX = p.HorizontalAdjust * 50 + 275;
    const double paperX = p.HorizontalAdjust * 50 + 400;
    // A full line of entries stays inside the window and on the paper, at
    // whatever size was chosen (each entry is ten characters, the last one's
    // two blanks leave no mark).
    FitColumnsToPage(w, perLine * 10 - 2, 200);
    if (paper)
        FitColumnsToPage(*paper, perLine * 10 - 2, paperX);
    const QList<ClassRecord> classes = ReadClasses(st);
    const AttendanceSheets sheets(st);
    // The stored count and the records read may differ; the smaller one keeps the index valid.
    const int classCount = std::min<int>(st.files.ClassCount, int(classes.size()));
    for (int c = 1; c <= classCount; ++c) {
        const AttendanceRecord sheet = sheets.sheet(c);
        for (int s = 0; s < Slots; ++s) {
            if (sheet.Students[std::size_t(s)] != number)
                continue;
            const ClassRecord& cls = classes[c - 1];
            // Checked only before a class begins, so a class's block is not split by the message.
            // The window is cleared after the message has been shown; the paper is not affected.
            if (w.currentY() > 4800) {
                ctx.dialogs().message(FirstNameFirst(rtrim(student->Name)),
                                      QStringLiteral("Click Ok for additional") + st.CrLf +
                                          QStringLiteral("attendance data.") + st.CrLf + st.CrLf +
                                          QStringLiteral("(Move this window if") + st.CrLf +
                                          QStringLiteral("it covers data.)"));
                if (out.clearWindow)
                    out.clearWindow();
            }
            const QString head = QStringLiteral("Class ") + QString::number(c) + QLatin1Char(' ') +
                                 rtrim(cls.Day) + QStringLiteral(", ") + padTo(cls.Time, 14);
            w.newLine();
            w.newLine();
            w.setCurrentX(100);
            w.print(head + padTo(cls.Description, 14));
            if (paper) {
                paper->newLine();
                paper->newLine();
                paper->setCurrentX(paperHeadX);
                paper->setUnderline(true);
                paper->print(head + rtrim(cls.Description));
                paper->setUnderline(false);
                paper->setCurrentX(paperX);
            }
            w.setCurrentX(200);
            int entries = 0;
            for (int k = 0; k < Slots; ++k) {
                const QString& date = sheet.Dates[std::size_t(k)];
                // "00/00" and blank dates are left out here, so entries counts only what is
                // printed and the line breaks stay even.
                if (!IsCountedDate(date))
                    continue;
                const QString entry = date + QLatin1Char(':') +
                                      padTo(sheet.Marks[std::size_t(k)][std::size_t(s)], 2) +
                                      QStringLiteral("  ");
                w.print(entry, false);
                if (paper)
                    paper->print(entry, false);
                if (++entries % perLine == 0) {
                    w.newLine();
                    w.setCurrentX(200);
                    if (paper) {
                        paper->newLine();
                        paper->setCurrentX(paperX);
                    }
                }
            }
            // A full line has already been ended and its position set back to 200, so only a
            // partly filled line needs ending. The paper test below works the same way with its
            // own margin.
            if (w.currentX() > 200)
                w.newLine();
            if (paper && paper->currentX() > paperX)
                paper->newLine();
        }
    }
    if (paper) {
        paper->newLine();
        // The paper job was started before this call and is ended here, so the caller must not go
        // on printing to it.
        out.paper->EndPrintJob();
    }
}

// Builds one line per student for each class. A student needs at least one P and no A in the
// class; other marks and blanks do not matter here, whereas PerfectAttendanceAllClasses rejects a
// student for any mark that is neither blank nor P.
QStringList PerfectAttendanceByClass(AppContext& ctx) {
    ProgramState& st = ctx.state;
    EnsureNameOrder(st);
    QStringList lines;
    const QList<ClassRecord> classes = ReadClasses(st);
    const AttendanceSheets sheets(st);
    const QStringList deletedLog = ReadDeletedStudentLog(st);
    const int classCount = std::min<int>(st.files.ClassCount, int(classes.size()));
    bool previousAdded = false;
    for (int c = 1; c <= classCount; ++c) {
        // The blank line is added when the next class begins, whether or not that class lists
        // anyone. Classes without lines add no blanks of their own, but the list can end with one.
        if (previousAdded)
            lines << QStringLiteral(" ");
        previousAdded = false;
        const ClassRecord& cls = classes[c - 1];
        const AttendanceRecord sheet = sheets.sheet(c);
        // Two dates at least: a second date that is a date, not "00/00".
        if (sheet.Dates[1].mid(2, 1) != QLatin1String("/") || !IsMarkedColumn(sheet.Dates[1]))
            continue;
        for (int s = 0; s < Slots; ++s) {
            const int number = sheet.Students[std::size_t(s)];
            if (number <= 0)
                continue;
            bool candidate = false, absent = false;
            // The first A ends the search, since nothing after it can change the result.
            for (int k = 0; k < Slots && !absent; ++k) {
                if (!IsMarkedColumn(sheet.Dates[std::size_t(k)]))
                    continue;
                const QChar first = FirstOf(sheet.Marks[std::size_t(k)][std::size_t(s)]);
                absent = first == QLatin1Char('A');
                candidate = candidate || first == QLatin1Char('P');
            }
            if (!candidate || absent)
                continue;
            // The name is looked up only for a student who qualifies, so messages about missing
            // students come only for rows that are listed.
            const RowStudent row = GetStudentName(ctx, deletedLog, number);
            // Deleted and missing students keep the row's own text; for a current student it is
            // replaced by the name on record.
            QString name = row.text;
            if (row.kind == RowStudent::Kind::Current)
                if (const auto student = StudentAt(st, row.position))
                    name = student->Name;
            lines << padTo(name, 25) + QStringLiteral("  ") + padTo(cls.Day, 4) +
                         padTo(cls.Time, 14) + padTo(cls.Description, 14);
            previousAdded = true;
        }
    }
    return lines;
}

// Judges each student over all enrolled classes together: one P anywhere is enough if no class
// holds another nonblank mark, and a student with no marks at all is not listed.
QStringList PerfectAttendanceAllClasses(ProgramState& state) {
    EnsureNameOrder(state);
    QStringList names;
    const AttendanceSheets sheets(state);
    // Many students share a class, so each sheet is decoded once, on first use. A std::map keeps
    // its elements in place when others are added, which keeps the returned references valid.
    std::map<int, AttendanceRecord> read;
    const auto sheetOf = [&](int c) -> const AttendanceRecord& {
        auto it = read.find(c);
        if (it == read.end())
            it = read.emplace(c, sheets.sheet(c)).first;
        return it->second;
    };
    for (int i = 1; i <= state.files.StudentCount; ++i) {
        const auto student = StudentAt(state, state.files.StudentsByName[std::size_t(i)]);
        if (!student)
            continue;
        bool present = false, disqualified = false;
        // Enrolments use entries 1 to 25, and 0 means none. Once disqualified is set, the
        // conditions of all three loops end the search.
        for (int k = 1; k <= 25 && !disqualified; ++k) {
            const int c = student->Classes[std::size_t(k)];
            if (c <= 0)
                continue;
            const AttendanceRecord& sheet = sheetOf(c);
            for (int s = 0; s < Slots && !disqualified; ++s) {
                if (sheet.Students[std::size_t(s)] != student->Number)
                    continue;
                for (int d = 0; d < Slots && !disqualified; ++d) {
                    // Marks under "00/00" or blank dates are ignored, so a leftover mark there
                    // cannot disqualify anyone.
                    if (!IsCountedDate(sheet.Dates[std::size_t(d)]))
                        continue;
                    const QString& mark = sheet.Marks[std::size_t(d)][std::size_t(s)];
                    if (BlankMark(mark))
                        continue;
                    if (FirstOf(mark) == QLatin1Char('P'))
                        present = true;
                    else
                        disqualified = true;
                }
            }
        }
        if (present && !disqualified)
            names << student->Name.trimmed();
    }
    return names;
}

void PrintPerfectList(AppContext& ctx, PrintSupport& print, const QString& title,
                      const QStringList& lines, int column, int linesLeft) {
    platform::PrintCanvas* c = print.StartPrintJob(title);
    if (!c)
        return;
    print.UsePrintFont();
    // The font is chosen before this, because the fit is measured with the canvas as it stands.
    FitColumnsToPage(*c, LastColumn(column, lines));
    for (const QString& line : lines) {
        print.PrintAt(column, line);
        // The room is measured after the row is printed. With linesLeft at 5, a new page starts
        // once less than five text heights remain below it.
        if (c->pageHeight() - c->currentY() < linesLeft * c->textHeight())
            AttendancePageBreak(ctx, print, title);
    }
    if (print.EndPrintJob())
        OperationCompleteMessage(ctx);
}

// --- rosters ------------------------------------------------------------------------

QStringList RosterClassLines(const QList<ClassRecord>& classes) {
    QStringList lines;
    for (int n = 1; n <= classes.size(); ++n) {
        const ClassRecord& c = classes[n - 1];
        // The fields are joined so that one search finds "Deleted" in whichever of them holds it.
        const QString whole = c.SortKey + c.Number + c.Day + c.Time + c.Description + c.Teacher +
                              QString::number(c.Enrolled);
        if (whole.contains(QLatin1String("Deleted")))
            continue;
        // n is the class number and not the line's place in the list: skipped classes leave gaps,
        // so the class must be taken from the first three characters.
        lines << RightAligned(n, 3) + QLatin1Char(' ') + padTo(c.Day, 4) + padTo(c.Time, 14) +
                     padTo(c.Description, 14) + SignedCount(c.Enrolled);
    }
    return lines;
}

namespace {

constexpr double RuleLeft = 490;
constexpr double RuleRight = 10850;

// Keeps the place of the rules on the page being printed. Vertical rules can be drawn only when
// the page is finished, because they run from top to the last horizontal rule. It holds references
// to the job and must not outlive it.
struct RosterPage {
    AppContext& ctx;
    PrintSupport& print;
    platform::PrintCanvas& c;
    QString title;
    double top = 0; // where the column rules start
    double lastRule = 0;

    // Leaves the print position at the left edge on the rule, where the next row starts.
    void ruleAcross(double y) {
        c.line(RuleLeft, y, RuleRight, y, 2);
        lastRule = y;
        c.setCurrentX(0);
        c.setCurrentY(y);
    }
    void columnRules() {
        // The ten rules run from 4100 to 10850, the last one on RuleRight, and enclose nine
        // columns, one for each entry of a ClassDateList.
        for (int k = 1; k <= 10; ++k)
            c.line(3350 + 750 * k, top, 3350 + 750 * k, lastRule, 2);
    }
    // After a row that began with less than five rows' room left.
    void breakIfFull(double spaceBefore, double rowHeight) {
        // spaceBefore is the room measured before the row was printed, so the break comes after a
        // complete row with its rule.
        if (spaceBefore >= 5 * rowHeight)
            return;
        // This must come before the page break, since the rules belong on the page being left.
        columnRules();
        c.setBold(true);
        AttendancePageBreak(ctx, print, title);
        c.newLine();
        c.newLine();
        ruleAcross(c.currentY());
    }
};

// False when the roster was not printed or written.
bool PrintOneRoster(AppContext& ctx, int classNumber, const ClassRecord& cls,
                    const RosterOptions& options, ClassDateList& dates) {
    ProgramState& st = ctx.state;
    auto& p = st.print;
    p.HorizontalAdjust = std::max(p.HorizontalAdjust, -2);
    PrintSupport print(ctx);
    print.ApplyCopiesAndOrientation();
    const bool enrolled = cls.Enrolled > 0;
    const QString title = QStringLiteral("Attendance-") + QString::number(classNumber) +
                          QLatin1Char(' ') + rtrim(cls.Day) + QLatin1Char(' ') + rtrim(cls.Time) +
                          QLatin1Char(' ') + rtrim(cls.Description) + QLatin1Char(' ') +
                          rtrim(cls.Teacher) + QLatin1Char(' ') + rtrim(cls.Studio);
    platform::PrintCanvas* c = enrolled ? print.StartPrintJob(title) : print.StartPrintDocument(title);
    if (!c)
        return false;
    // The font is fixed here and not taken from the print settings: rows are padded by character
    // count and must end before column rules that stand at fixed positions.
    c->setFontName(QStringLiteral("Courier New"));
    c->setFontSize(10);
    RosterPage page{ctx, print, *c, title, p.VerticalAdjust * 90.0 + 1420, 0};
    int count = 0;
    if (enrolled) {
        // The caller's list is refilled for each class with students, so after a run it holds the
        // dates of the last such class printed.
        if (options.dates)
            dates = WeekdayDatesInMonth(options.year, options.month, cls.Day.left(3));
        c->newLine();
        c->newLine();
        c->setBold(true);
        page.ruleAcross(c->currentY() + 5);
        if (options.dates) {
            // The dates stand above the rule just drawn. Each starts 30 units right of its column
            // rule, the first at 4130 beside 4100, and the height is then set back so that the
            // first row starts from the rule.
            const double y = c->currentY();
            for (int k = 0; k < 9; ++k) {
                if (dates[std::size_t(k)].isEmpty())
                    continue;
                c->setCurrentY(y - 240);
                c->setCurrentX(4130 + 750 * k);
                c->print(dates[std::size_t(k)], false);
            }
            c->setCurrentY(y);
            c->setCurrentX(0);
        }
        EnsureNameOrder(st);
        for (int i = 1; i <= st.files.StudentCount; ++i) {
            const auto s = StudentAt(st, st.files.StudentsByName[std::size_t(i)]);
            // The search starts at entry 1, as entry 0 is not an enrolment. A student who holds
            // the class twice is still printed once.
            if (!s || std::find(s->Classes.begin() + 1, s->Classes.end(), classNumber) ==
                          s->Classes.end())
                continue;
            const double spaceBefore = c->pageHeight() - c->currentY();
            const QString number = RightAligned(s->Number, 5);
            // Both forms take 30 characters: 19, 4 and 5 with two blanks, or 24 and 5 with one.
            // Codes that begin with a percent sign are printed as four blanks.
            const QString row =
                options.codes
                    ? padTo(s->Name, 19) + QLatin1Char(' ') +
                          (s->Codes.startsWith(QLatin1Char('%')) ? QString(4, QLatin1Char(' '))
                                                                 : padTo(s->Codes, 4)) +
                          QLatin1Char(' ') + number
                    : padTo(s->Name, 24) + QLatin1Char(' ') + number;
            c->newLine();
            print.PrintAt(5, row);
            ++count;
            // The telephone line belongs to the same row, so the rule is drawn only after it.
            if (options.phones)
                print.PrintAt(5, padTo(s->Phone1, 12) + QStringLiteral("  ") + padTo(s->Phone2, 12));
            page.ruleAcross(c->currentY());
            page.breakIfFull(spaceBefore, c->textHeight());
        }
    } else {
        // A class without students gets 25 empty ruled rows, and its count stays 0.
        for (int i = 0; i < 25; ++i) {
            const double spaceBefore = c->pageHeight() - c->currentY();
            c->newLine();
            print.PrintAt(5, QStringLiteral("  "));
            page.ruleAcross(c->currentY());
            page.breakIfFull(spaceBefore, c->textHeight());
        }
    }
    // Empty rows follow down to 13500, three lines high with telephones and two without, like the
    // rows of students.
    c->setCurrentY(page.lastRule);
    while (c->currentY() < 13500) {
        const double before = c->currentY();
        for (int k = 0; k < (options.phones ? 3 : 2); ++k)
            c->newLine();
        // If the position did not move down, the height could stay below the limit for ever; this
        // ends the loop.
        if (c->currentY() <= before)
            break;
        page.ruleAcross(c->currentY());
    }
    // The last page gets its vertical rules here, once the final horizontal rule is known.
    page.columnRules();
    print.PrintAt(5, SignedCount(count) + QStringLiteral(" students this printout."));
    return print.EndPrintJob();
}

} // namespace

bool PrintAttendanceRosters(AppContext& ctx, const QList<int>& classNumbers,
                            const RosterOptions& options, ClassDateList& dates) {
    ProgramState& st = ctx.state;
    auto& p = st.print;
    p.PrintJobId = printjob::AttendanceRoster;
    // Copies are settled once, before the first roster, and a refusal prints nothing.
    if (!PrintSupport(ctx).PrepareCopies(printjob::AttendanceRoster))
        return false;
    if (options.dates && (options.month < 1 || options.month > 12)) {
        NoMonthChosenMessage(ctx);
        return false;
    }
    p.SuggestedFontName = QStringLiteral("Courier  or  Courier New");
    p.SuggestedFontSize = 10;
    const QList<ClassRecord> classes = ReadClasses(st);
    // The busy state covers the whole run and is closed by hand below, so that it is over before
    // the completion message appears.
    BusyGuard busy(ctx.busy);
    for (int n : classNumbers) {
        // Numbers without a class are passed over and do not make the run fail.
        if (n < 1 || n > classes.size())
            continue;
        // No printer and no PDF file, or a file not written: the run stops unfinished.
        if (!PrintOneRoster(ctx, n, classes[n - 1], options, dates))
            return false;
    }
    busy.close();
    OperationCompleteMessage(ctx);
    return true;
}

} // namespace bv
