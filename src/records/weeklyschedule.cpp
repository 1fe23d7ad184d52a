/*
 * Lays out one studio's classes as a week of seven day columns by 96 ten-minute rows and prints it
 * on two pages. LoadCalendar supplies the row keys and labels, and its success is required first,
 * because the later code indexes both lists without checking their length. BuildWeeklySchedule
 * finds a class's start row by its key and its end through ClassTimeKey. Keys are compared as
 * text, so they need leading zeros and rising order. PrintWeeklySchedule takes the room from
 * HandOverText, builds the grid, shrinks the font until everything fits and then prints.
 */
#include "records/weeklyschedule.h"

#include "core/files/fileproblem.h"
#include "core/files/textfiles.h"
#include "core/messagebox.h"
#include "core/printsupport.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "records/classdata.h"

namespace bv {

namespace {

// Twelve characters, the width every cell must have for the columns to line up.
const QString kEmptyCell(12, QLatin1Char(' '));

// The day headings of both pages after the first day, at their print columns.
constexpr std::array<std::pair<int, const char*>, 6> kDayColumns{{{36, "TUESDAY"},
                                                                  {51, "WEDNESDAY"},
                                                                  {66, "THURSDAY"},
                                                                  {82, "FRIDAY"},
                                                                  {96, "SATURDAY"},
                                                                  {112, "SUNDAY"}}};

// The leading whole number of a text, as Val reads it.
int leadingNumber(const QString& text) {
    return static_cast<int>(legacy::intFloor(legacy::Val(text)));
}

} // namespace

QString CalendarFilePath(const ProgramState& state) {
    return InDataRoot(state, QStringLiteral("CALENDAR.DAT"));
}

std::optional<Calendar> LoadCalendar(AppContext& ctx) {
    const QString path = CalendarFilePath(ctx.state);
    auto reader = LegacyTextReader::fromFile(path);
    Calendar c;
    if (reader) {
        // The first 96 fields become keys and the next 96 labels. Reading stops early at the end
        // of the file, leaving the lists short.
        for (int i = 0; i < 2 * CalendarRows && !reader->atEnd(); ++i)
            (i < CalendarRows ? c.keys : c.labels) << reader->field();
    }
    // Labels are filled last, so a full label list implies a full key list. The reader is tested
    // first because the last condition uses it.
    if (!reader || c.labels.size() < CalendarRows || reader->ranOut()) {
        ReportFileProblem(ctx, QStringLiteral("read"), path,
                          QStringLiteral("The calendar file must hold 96 row keys and 96 row "
                                         "labels; nothing was printed."));
        return std::nullopt;
    }
    return c;
}

// The end carries no half-day letter of its own, so the letter just before the hyphen, which
// belongs to the start, decides whether 12 is added. Without a hyphen the end hour is read as 0.
QString ClassTimeKey(const QString& time) {
    const QString t = time.trimmed();
    const int hyphen = t.indexOf(QLatin1Char('-'));
    const QString end = hyphen < 0 ? QString() : t.mid(hyphen + 1);
    int endHour = leadingNumber(end);
    const int startHour = leadingNumber(t);
    const QChar half = hyphen > 0 ? t[hyphen - 1].toUpper() : QChar();
    // A morning class whose end hour is smaller than its start hour has passed noon: "11:00A-1:30"
    // turns 1 into 13 and gives "133".
    if (half == QLatin1Char('A') && startHour > endHour)
        endHour += 12;
    else if (half == QLatin1Char('P') && (endHour != 12 || startHour != 12))
        endHour += 12; // an afternoon class ending at 12 ends at midnight
    // Only the tens digit of the minutes is kept, matching the ten-minute rows. An end without a
    // colon gives just the hour, and "19" sorts before "190", so the filling still stops at the
    // right row.
    const int colon = end.indexOf(QLatin1Char(':'));
    const QString minute = colon >= 0 ? end.mid(colon + 1, 1) : QString();
    return QStringLiteral("%1").arg(endHour, 2, 10, QLatin1Char('0')) + minute;
}

// Three blanks, a mark, four blanks, a mark and three blanks make the twelve characters of a cell.
QString ScheduleContinuationCell() {
    const QChar mark(168);
    return QStringLiteral("   ") + mark + QStringLiteral("    ") + mark + QStringLiteral("   ");
}

// The added blank keeps room 1 apart from room 11: a text ending in "11" does not end in "1 ".
QString ScheduleStudioKey(const QString& roomCode) {
    return roomCode.size() == 1 ? roomCode + QLatin1Char(' ') : roomCode;
}

ScheduleGrid BuildWeeklySchedule(const QList<ClassRecord>& classes, const Calendar& calendar,
                                 const QString& studioKey) {
    ScheduleGrid grid;
    for (ScheduleColumn& column : grid)
        column.fill(kEmptyCell);
    const QString continuation = ScheduleContinuationCell();
    for (const ClassRecord& c : classes) {
        if (!legacy::padTo(c.Studio, 9).endsWith(studioKey))
            continue;
        // The first character of SortKey is the day, 1 for the Monday column, and the last three
        // are the start row's key. A day outside 1 to 7 would index past the grid, so such a class
        // is left out.
        const int day = leadingNumber(c.SortKey.left(1));
        if (day < 1 || day > 7)
            continue;
        const int start = calendar.keys.indexOf(c.SortKey.right(3));
        if (start < 0)
            continue; // before the first row
        ScheduleColumn& column = grid[static_cast<std::size_t>(day - 1)];
        column[static_cast<std::size_t>(start)] = legacy::padTo(c.Description, 12);
        // A class starting in the last row has space for its description only.
        if (start + 1 >= CalendarRows)
            continue;
        column[static_cast<std::size_t>(start + 1)] = legacy::padTo(c.Teacher, 12);
        const QString endKey = ClassTimeKey(c.Time);
        // For a class from "090" to "101", the description is at 090, the teacher at 091 and the
        // marks run from 092 to 100. The teacher is written whatever the end is, so even a
        // ten-minute class takes two rows.
        for (int row = start + 2; row < CalendarRows && calendar.keys[row] < endKey; ++row)
            column[static_cast<std::size_t>(row)] = continuation;
    }
    return grid;
}

bool PrintWeeklySchedule(AppContext& ctx, const Calendar& calendar) {
    ProgramState& st = ctx.state;
    PrintSupport print(ctx);
    if (!print.PrepareJob(printjob::WeeklyClassSchedule, QStringLiteral("Courier New  or  Condensed"),
                          8))
        return false;
    LoadClassCount(st);
    const QString studioKey = ScheduleStudioKey(st.handOver.HandOverText);
    const ScheduleGrid grid = BuildWeeklySchedule(ReadClasses(st), calendar, studioKey);
    platform::PrintCanvas* p = print.StartPrintDocument(QStringLiteral("Weekly Schedule"));
    if (!p)
        return false;
    print.UsePrintFont();
    const int va = st.print.VerticalAdjust;
    const int ha = st.print.HorizontalAdjust;
    // Rows are counted from 1 here and from 0 in the grid. Between the two labels, the seven cells
    // with their separators take 7 x 15 = 105 characters.
    auto rowLine = [&](int row) {
        const QString& label = calendar.labels[row - 1];
        QString line = label;
        for (const ScheduleColumn& column : grid)
            line += QStringLiteral(" | ") + column[static_cast<std::size_t>(row - 1)];
        return line + QStringLiteral(" | ") + label;
    };
    // The week is wider than a portrait page at the suggested size (the
    // "Condensed" face it names is not to be had): the chosen size comes down
    // until the rows, the day names and the title fit, and the first page's
    // fifty-nine lines.
    QStringList rows;
    for (int row = 1; row <= CalendarRows; ++row)
        rows << rowLine(row);
    // These offsets repeat the ones used for printing in the page lambda below; if one side
    // changes, the other must follow or the fit is measured from the wrong margin.
    FitColumnsToPage(*p, LastColumn(1, rows), ha * 20 + 900);
    FitColumnsToPage(*p, LastColumn(kDayColumns.back().first,
                                    {QString::fromLatin1(kDayColumns.back().second)}));
    FitColumnsToPage(*p, LastColumn(89, {st.folders.CurrentYear +
                                         QStringLiteral(" Weekly Schedule - Page 1")}));
    FitLinesToPage(*p, 5 + CalendarFirstPageRows, va * 90 + 365);
    const int location = st.folders.CurrentLocation;
    // Locations count from 1. A number outside the list gives an empty name instead of an invalid
    // index.
    const QString locationName = location >= 1 && location <= st.config.LocationNames.size()
                                     ? st.config.LocationNames[location - 1]
                                     : QString();

    auto page = [&](int number, const char* hours, int firstRow, int lastRow) {
        p->setCurrentY(va * 90 + 365);
        p->setCurrentX(ha * 20 + 1530);
        p->setUnderline(true);
        p->print(locationName + QStringLiteral(", Studio ") + studioKey, false);
        print.PrintAt(89, st.folders.CurrentYear + QStringLiteral(" Weekly Schedule - Page ") +
                              QString::number(number));
        p->setUnderline(false);
        p->newLine();
        p->newLine();
        p->setCurrentX(ha * 20 + 450);
        // Printed without ending the line, so that the other day names can follow at their own
        // columns.
        p->print(QString::fromLatin1(hours) + QStringLiteral("MONDAY"), false);
        for (const auto& [column, name] : kDayColumns)
            print.PrintAt(column, QString::fromLatin1(name), false);
        p->newLine();
        p->newLine();
        for (int row = firstRow; row <= lastRow; ++row) {
            p->setCurrentX(ha * 20 + 900);
            p->print(rows[row - 1]);
        }
    };
    page(1, "8AM - 5PM       ", 1, CalendarFirstPageRows);
    p->newPage();
    // The second page continues at row 55 and holds the remaining 42 rows.
    page(2, "5PM - 12AM      ", CalendarFirstPageRows + 1, CalendarRows);
    p->newLine();
    return print.EndPrintJob();
}

} // namespace bv
