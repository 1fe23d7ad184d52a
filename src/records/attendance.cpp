/*
 * Reads class attendance sheets, changes them in memory and puts them back on disk. A sheet
 * travels by value: ReadAttendance or AttendanceSheets hands out a decoded copy, the date and
 * student functions alter that copy, and nothing is kept until a writer gets it. All writing ends
 * in WriteAttendanceRecords, which reads the file again and replaces it whole, so sheets not
 * handed in keep what the file holds at that moment. Class numbers and enrolment entries count
 * from 1, while slots, dates and marks inside a sheet count from 0.
 */
#include "records/attendance.h"

#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/recordcodec.h"
#include "core/files/recordfile.h"
#include "core/files/textfiles.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "records/classdata.h"
#include "records/studentdeletion.h"
#include "records/studentlist.h"

#include <QDate>

namespace bv {

namespace {
constexpr int Slots = AttendanceRecord::Slots;
const QString NoDate = QStringLiteral("00/00");

// Serves both as the answer for a record that cannot be read and as the filler for gaps in the
// file, so a skipped class reads the same before and after a higher class is written.
QByteArray NeverWritten() {
    return QByteArray(AttendanceRecord::Length, '\0');
}

bool TwoDigits(const QString& text, int from, int low, int high) {
    const QChar a = text.at(from), b = text.at(from + 1);
    // QChar::isDigit also accepts digits of other scripts, which the subtraction of '0' below
    // would turn into wrong values; the upper bound leaves only 0 to 9. The caller must make sure
    // that both positions exist.
    if (!a.isDigit() || !b.isDigit() || a.unicode() > '9' || b.unicode() > '9')
        return false;
    const int v = (a.unicode() - '0') * 10 + (b.unicode() - '0');
    return v >= low && v <= high;
}
} // namespace

QString AttendFilePath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("ATTEND.DAT"));
}

AttendanceRecord ReadAttendance(const ProgramState& state, int classNumber) {
    if (classNumber >= 1) {
        RecordFile f(AttendFilePath(state), AttendanceRecord::Length);
        if (f.openReadOnly())
            if (auto b = f.read(classNumber))
                return AttendanceRecord::decode(*b);
    }
    // A class number below 1, a file that does not open and a record that is not there all end
    // here, so the caller cannot tell them apart from an empty sheet.
    return AttendanceRecord::decode(NeverWritten());
}

// The file is read once, here. Sheets written afterwards do not show in this object.
AttendanceSheets::AttendanceSheets(const ProgramState& state)
    : records_(RecordFile::readAll(AttendFilePath(state), AttendanceRecord::Length)) {}

AttendanceRecord AttendanceSheets::sheet(int classNumber) const {
    if (classNumber >= 1 && classNumber <= records_.size())
        return AttendanceRecord::decode(records_[classNumber - 1]);
    return AttendanceRecord::decode(NeverWritten());
}

namespace {

// The records given, each at its class number, in one replace of the file.
bool WriteAttendanceRecords(AppContext& ctx, const std::map<int, QByteArray>& sheets) {
    const QString path = AttendFilePath(ctx.state);
    // Starting from the records on disk carries over the classes that the map does not name.
    QList<QByteArray> records = RecordFile::readAll(path, AttendanceRecord::Length);
    for (const auto& [number, bytes] : sheets) {
        if (number < 1)
            continue;
        // With 3 records on file and class 6 given, three records are added: 4 and 5 stay zero
        // bytes and 6 is overwritten just below.
        while (records.size() < number)
            records.append(NeverWritten());
        records[number - 1] = bytes;
    }
    QString error;
    if (RecordFile::writeAll(path, records, false, &error))
        return true;
    ReportFileProblem(ctx, QStringLiteral("write"), path, error);
    return false;
}

} // namespace

bool WriteAttendanceSheets(AppContext& ctx, const std::map<int, AttendanceRecord>& sheets) {
    std::map<int, QByteArray> records;
    for (const auto& [number, sheet] : sheets)
        records.emplace(number, sheet.encode());
    return WriteAttendanceRecords(ctx, records);
}

bool WriteAttendance(AppContext& ctx, int classNumber, const AttendanceRecord& sheet) {
    return WriteAttendanceSheets(ctx, {{classNumber, sheet}});
}

// --- dates --------------------------------------------------------------------------

bool IsClassDateText(const QString& text) {
    // The length is tested first because the later tests index fixed positions of the text.
    return text.size() == 5 && text.at(2) == QLatin1Char('/') && TwoDigits(text, 0, 1, 12) &&
           TwoDigits(text, 3, 1, 31);
}

// The three date tests differ on purpose-built texts: "00/00" is free, unmarked and not counted;
// five blanks are free and not counted but still a marked column; "09/14" is marked, counted and
// not free.
bool IsMarkedColumn(const QString& date) {
    return date != NoDate;
}

std::optional<QString> MarkTyped(const QString& text) {
    // One unfit character refuses the whole text, so "P1" gives nothing. An empty text passes the
    // loop and comes back as an empty mark, which is different from a refusal.
    for (const QChar c : text) {
        if (c.unicode() > 0x7F || !c.isLetter())
            return std::nullopt;
    }
    return text.toUpper();
}

bool IsCountedDate(const QString& date) {
    // Val reads the number at the start and stops at the slash: "09/14" gives 9, while "00/00" and
    // blanks give 0.
    return legacy::Val(date) > 0;
}

bool IsFreeDate(const QString& date) {
    return date == NoDate || !date.contains(QLatin1Char('/'));
}

// Takes the first gap wherever it lies, so the dates of a sheet need not stand in calendar order.
int AddDateToSheet(AttendanceRecord& sheet, const QString& date) {
    for (int k = 0; k < Slots; ++k) {
        if (IsFreeDate(sheet.Dates[std::size_t(k)])) {
            sheet.Dates[std::size_t(k)] = date;
            return k;
        }
    }
    return -1;
}

DateChange ParseDateChange(const QString& answer) {
    DateChange change;
    if (answer.isEmpty())
        return change;
    // Val stops at the colon, so "12:09/14" gives column 12 and the date "09/14". The column is
    // checked before the date: a column out of range gives Nothing even when its date is
    // malformed, and "12" without a colon gives BadFormat.
    const double column = legacy::Val(answer);
    if (column < 1 || column > Slots)
        return change;
    const int colon = answer.indexOf(QLatin1Char(':'));
    const QString date = colon < 0 ? QString() : answer.mid(colon + 1);
    if (!IsClassDateText(date) && date != NoDate && date != QString(5, QLatin1Char(' '))) {
        change.kind = DateChange::Kind::BadFormat;
        return change;
    }
    change.kind = DateChange::Kind::Change;
    // The column stays 1-based here; the matching entry of Dates is one lower.
    change.column = int(column);
    change.date = date;
    return change;
}

// --- students -----------------------------------------------------------------------

int OccupiedSlots(const AttendanceRecord& sheet) {
    // The count is also the index of the first free slot, but only while the students stand
    // without gaps, which AddStudentToSheet and RemoveSlotFromSheet keep up.
    int n = 0;
    for (int16_t s : sheet.Students)
        n += s != 0 ? 1 : 0;
    return n;
}

// Searching for 0 finds the first free slot, and AddStudentToSheet depends on that.
int SlotOfStudent(const AttendanceRecord& sheet, int number) {
    for (int s = 0; s < Slots; ++s)
        if (sheet.Students[std::size_t(s)] == number)
            return s;
    return -1;
}

bool AddStudentToSheet(AttendanceRecord& sheet, int number) {
    const int free = SlotOfStudent(sheet, 0);
    if (free < 0)
        return false;
    // The number must fit 16 bits. A number already on the sheet is not looked for and would take
    // a second slot. Marks are left alone, so a freed slot has to be blanked when it is freed, as
    // RemoveSlotFromSheet does.
    sheet.Students[std::size_t(free)] = int16_t(number);
    return true;
}

void RemoveSlotFromSheet(AttendanceRecord& sheet, int slot) {
    if (slot < 0 || slot >= Slots)
        return;
    // Marks are indexed by date first and slot second, so each date's row is shifted by itself.
    // Going upwards matters: every slot copies from a neighbour that has not been overwritten yet.
    for (int s = slot; s < Slots - 1; ++s) {
        sheet.Students[std::size_t(s)] = sheet.Students[std::size_t(s + 1)];
        for (auto& date : sheet.Marks)
            date[std::size_t(s)] = date[std::size_t(s + 1)];
    }
    // After the shift the last slot still repeats the one before it; without clearing it the last
    // student of a full sheet would stand there twice.
    sheet.Students[Slots - 1] = 0;
    for (auto& date : sheet.Marks)
        date[Slots - 1] = QStringLiteral("  ");
}

void SortSheetRows(AttendanceRecord& sheet, const QStringList& shownNames, int rows) {
    // Limiting the rows to the names given and to the slots keeps every index below in range.
    rows = std::min({rows, int(shownNames.size()), Slots});
    QStringList names = shownNames.mid(0, rows);
    // The local names move with the rows so that later comparisons still match name and student.
    // The caller's list is not changed and no longer fits the sheet's order afterwards.
    const auto swapRows = [&](int a, int b) {
        names.swapItemsAt(a, b);
        std::swap(sheet.Students[std::size_t(a)], sheet.Students[std::size_t(b)]);
        for (auto& date : sheet.Marks)
            std::swap(date[std::size_t(a)], date[std::size_t(b)]);
    };
    // Each pass carries the greatest remaining name to the end, so the next pass can stop one row
    // earlier. The strict comparison leaves equal names alone; it goes by character code, so
    // capitals sort before small letters.
    for (int pass = 0; pass < rows - 1; ++pass)
        for (int i = 0; i < rows - 1 - pass; ++i)
            if (names[i + 1] < names[i])
                swapRows(i, i + 1);
}

int InitializeSheets(AppContext& ctx, const QList<int>& classNumbers) {
    // Each class's students, in the order they take its slots.
    struct Enrolled {
        std::array<int16_t, Slots> students{};
        int used = 0;
    };
    std::map<int, Enrolled> classes;
    // A class listed twice gets one entry.
    for (int c : classNumbers)
        classes.try_emplace(c);
    auto& files = ctx.state.files;
    // One walk of the student file in name order for all the classes. A file
    // that cannot be read gives sheets without students, as a record that
    // cannot be read gives none.
    std::optional<QList<QByteArray>> records;
    if (!classes.empty() && files.StudentFile) {
        // Entry 0 of the name order is unused, so an order that fits has one entry more than there
        // are students; any other size means it must be built.
        if (files.StudentsByName.size() != std::size_t(files.StudentCount) + 1)
            BuildStudentsByName(ctx.state);
        records = files.StudentFile->readAllRecords();
    }
    const int count = records ? int(records->size()) : 0;
    int leftOut = 0;
    for (int i = 1; records && i <= files.StudentCount; ++i) {
        const int position = files.StudentsByName[std::size_t(i)];
        // The order may point past the records actually read; such positions are skipped rather
        // than indexed.
        if (position < 1 || position > count)
            continue;
        const QByteArray& record = records->at(position - 1);
        const ClassEnrolment held = StudentRecord::classesIn(record);
        for (int k = 1; k <= 25; ++k) {
            // The lookup is made for each of the 25 entries, so a student holding the class twice
            // takes two slots, and past the limit is counted twice in leftOut.
            const auto it = classes.find(held[std::size_t(k)]);
            if (it == classes.end())
                continue;
            Enrolled& e = it->second;
            if (e.used < Slots)
                e.students[std::size_t(e.used++)] = codec::getI16(record, 0);
            else
                ++leftOut;
        }
    }
    // Every new sheet is the blank one with its students.
    const QByteArray blank = AttendanceRecord::blank().encode();
    std::map<int, QByteArray> sheets;
    for (const auto& [c, e] : classes) {
        // The sheets are made as raw bytes: the blank is encoded once, then each student number
        // goes in at two bytes a slot, slot 3 landing 6 bytes after StudentsOffset.
        QByteArray bytes = blank;
        for (int slot = 0; slot < e.used; ++slot)
            codec::putI16(bytes, AttendanceRecord::StudentsOffset + 2 * slot,
                          e.students[std::size_t(slot)]);
        sheets.emplace(c, std::move(bytes));
    }
    // The count is 0 or more, which keeps -1 free as the sign of a failed write.
    return WriteAttendanceRecords(ctx, sheets) ? leftOut : -1;
}

QStringList ReadDeletedStudentLog(const ProgramState& state) {
    QStringList lines;
    auto reader = LegacyTextReader::fromFile(DeletedRecordsLogPath(state, false));
    if (!reader)
        return lines;
    while (!reader->atEnd()) {
        const QString line = reader->line();
        // Quotes are taken off only when both ends have one; an inner quote stays.
        if (!line.isEmpty())
            lines << (line.startsWith(QLatin1Char('"')) && line.endsWith(QLatin1Char('"'))
                          ? line.mid(1, line.size() - 2)
                          : line);
    }
    return lines;
}

RowStudent FindRowStudent(const ProgramState& state, const QStringList& deletedLog, int number) {
    RowStudent row;
    // The student file is asked first, so a number found both there and in the log counts as a
    // current student.
    if (const int position = StudentPosition(state, number); position > 0) {
        row.kind = RowStudent::Kind::Current;
        row.position = position;
        return row;
    }
    // "No. 12," matches student 12 only, never 123.
    const QString key = QStringLiteral("No. ") + QString::number(number) + QLatin1Char(',');
    for (const QString& line : deletedLog) {
        // The search starts at the second character, so a line that begins with the key, with
        // nothing before it, does not match.
        if (line.indexOf(key, 1) > 0) {
            row.kind = RowStudent::Kind::Deleted;
            // QString::left returns the whole text for a negative length; the lower bound of 0
            // makes a line shorter than 12 characters give an empty text instead.
            row.text = line.left(std::max<qsizetype>(0, line.size() - 12));
            return row;
        }
    }
    row.text = QStringLiteral("No Such Student ") + QString::number(number);
    return row;
}

void MissingStudentMessages(AppContext& ctx, int number) {
    const QString crlf = ctx.state.CrLf;
    DataEntryProblem(ctx, QStringLiteral("Can't find Student ") + QString::number(number));
    DataEntryProblem(ctx, QStringLiteral("Sub GetStudentName in ATTEND error.") + crlf + crlf +
                              QStringLiteral("Carefully check the names in this attendance file.") +
                              crlf + QStringLiteral("Brelvano believes they are not accurate.") +
                              crlf + crlf + QStringLiteral("Delete all No Such Students."));
}

RowStudent GetStudentName(AppContext& ctx, const QStringList& deletedLog, int number) {
    RowStudent row = FindRowStudent(ctx.state, deletedLog, number);
    // The row is returned even when nobody was found, and its text can then be shown in place of a
    // name.
    if (row.kind == RowStudent::Kind::Missing)
        MissingStudentMessages(ctx, number);
    return row;
}

// --- class dates --------------------------------------------------------------------

ClassDateList WeekdayDatesInMonth(int year, int month, const QString& day) {
    ClassDateList list;
    static const QStringList days{QStringLiteral("Mon"), QStringLiteral("Tue"),
                                  QStringLiteral("Wed"), QStringLiteral("Thu"),
                                  QStringLiteral("Fri"), QStringLiteral("Sat"),
                                  QStringLiteral("Sun")};
    // A name not in the list gives -1 and so weekday 0, which returns nine empty entries.
    const int weekday = int(days.indexOf(day)) + 1; // Qt: 1 = Monday
    if (weekday < 1 || month < 1 || month > 12)
        return list;
    const auto daysOn = [weekday](int y, int m) {
        QStringList out;
        const QDate first(y, m, 1);
        for (int d = 1; d <= first.daysInMonth(); ++d)
            if (QDate(y, m, d).dayOfWeek() == weekday)
                out << QStringLiteral("%1/%2").arg(m, 2, 10, QLatin1Char('0'))
                           .arg(d, 2, 10, QLatin1Char('0'));
        return out;
    };
    const QStringList first = daysOn(year, month);
    for (int i = 0; i < first.size() && i < 5; ++i)
        list[std::size_t(i)] = first[i];
    // The month after December is January of the next year.
    const QStringList second = month == 12 ? daysOn(year + 1, 1) : daysOn(year, month + 1);
    int next = 0;
    // Index 4 belongs to the first month only if it has five such days. Four days and then four
    // fill entries 0 to 7 and leave 8 empty; five and then five fill all nine and drop the second
    // month's fifth.
    for (int i = 4; i < 9 && next < second.size(); ++i)
        if (list[std::size_t(i)].isEmpty())
            list[std::size_t(i)] = second[next++];
    return list;
}

int AppendClassDates(AttendanceRecord& sheet, const ClassDateList& dates) {
    int used = 0;
    for (int k = 0; k < Slots && used < int(dates.size()); ++k) {
        QString& date = sheet.Dates[std::size_t(k)];
        if (!IsFreeDate(date))
            continue;
        const QString& entry = dates[std::size_t(used++)];
        // Empty entries use up a date too and count in the result. A date made five blanks is
        // still free, so a later append starts with it again.
        date = entry.isEmpty() ? QString(5, QLatin1Char(' ')) : entry;
    }
    return used;
}

void NoMonthChosenMessage(AppContext& ctx) {
    NoLineChosenMessage(ctx, QStringLiteral("month"));
}

bool AppendClassDatesToClasses(AppContext& ctx, int from, int to, int year, int month) {
    const QList<ClassRecord> classes = ReadClasses(ctx.state);
    const AttendanceSheets stored(ctx.state);
    std::map<int, AttendanceRecord> sheets;
    // The upper end is cut to the classes on file; from must be at least 1, since it is used as an
    // index less one.
    for (int c = from; c <= to && c <= classes.size(); ++c) {
        const ClassRecord& record = classes[c - 1];
        if (record.Enrolled == 0)
            continue;
        AttendanceRecord sheet = stored.sheet(c);
        AppendClassDates(sheet, WeekdayDatesInMonth(year, month, record.Day.left(3)));
        sheets.emplace(c, std::move(sheet));
    }
    // When no class in the range has students there is nothing to write, and that counts as
    // success.
    return sheets.empty() || WriteAttendanceSheets(ctx, sheets);
}

} // namespace bv
