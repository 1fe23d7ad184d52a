/*
 * Builds the text lines of several lists about families and students: families with their members,
 * deleted records, active students by month, registration dates, class minutes, and class days and
 * times. Most builders walk a file, load one record at a time into the shared program state with
 * GetFamily or GetStudent, and format it at once, before the next load replaces it. A caller
 * should therefore expect the current student or family to have changed afterwards. Two of the
 * lists are ordered by sorting their text, so the start of each line decides its place.
 */
#include "reports/familylists.h"

#include "core/data/familyfile.h"
#include "core/data/registrationdates.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/monthlyrecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/files/textfiles.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "records/classdata.h"
#include "reports/masterlists.h"

#include <QFile>

namespace bv {

// `lines` and `positions` grow together, one position for each line, so a line's index leads back
// to its family; member lines carry the family's position, not the student's. `count` counts
// families only. FamiliesByName is read from index 1.
FamilyList BuildFamilyList(AppContext& ctx) {
    ProgramState& st = ctx.state;
    FamilyList out;
    const std::vector<int>& byName = st.files.FamiliesByName;
    for (std::size_t i = 1; i < byName.size(); ++i) {
        const int position = byName[i];
        if (!GetFamily(st, position))
            continue;
        const FamilyRecord f = st.files.FamilyRec;
        // A "1" as the second character of Flags keeps the family, and so its members, off the
        // list.
        if (f.Flags.mid(1, 1) == QLatin1String("1"))
            continue;
        out.lines << Num5(f.Number) + QLatin1Char(' ') + legacy::padTo(f.Name, 30) +
                         QLatin1Char(' ') + legacy::padTo(f.Phone1, 12) + QLatin1Char(' ') +
                         legacy::padTo(f.Phone2, 12) + QLatin1Char(' ') +
                         legacy::padTo(f.Phone3, 12);
        out.positions.push_back(position);
        ++out.count;
        for (std::size_t slot = 1; slot <= 6 && slot < f.Members.size(); ++slot) {
            const int member = f.Members[slot];
            if (member == 0)
                continue;
            // The hand-over number changes as a side effect and is left at the last member looked
            // up.
            st.handOver.SelectedNumber = member;
            const int at = StRecordNum(ctx, member);
            if (at == 0 || !GetStudent(st, at)) {
                // A member without a readable student record ends the whole list, not just this
                // family. The caller gets the lines made so far and the two numbers that name the
                // trouble.
                out.problemFamily = f.Number;
                out.problemMember = member;
                return out;
            }
            out.lines << QString(5, QLatin1Char(' ')) + Num5(member) + QLatin1Char(' ') +
                             legacy::padTo(st.files.StudentRec.Name, 30);
            out.positions.push_back(position);
        }
        out.lines << QStringLiteral(" ");
        // The blank line belongs to no family.
        out.positions.push_back(0);
    }
    return out;
}

QStringList FamilyListFileLines(const QString& title, const QStringList& lines) {
    QStringList out{QString(10, QLatin1Char(' ')) + title, QString()};
    for (const QString& line : lines)
        out << QString(4, QLatin1Char(' ')) + line;
    return out;
}

QString DeletedLogPath(const ProgramState& state, bool families) {
    return InYearStudio(state, families ? QStringLiteral("XFAMILY.DAT")
                                        : QStringLiteral("XSTUDENT.DAT"));
}

// An append of no bytes adds nothing to a log that already has entries. The result and `error` are
// those of the append.
bool EnsureDeletedLog(const QString& path, QString* error) {
    return appendToFile(path, QByteArray(), error);
}

// A log that cannot be read gives an empty list. At most one quotation mark is taken from each
// end, each on its own, so quotes inside a line stay; a line that is a single quote becomes empty.
QStringList ReadDeletedLog(const QString& path) {
    QStringList out;
    auto reader = LegacyTextReader::fromFile(path);
    if (!reader)
        return out;
    while (!reader->atEnd()) {
        QString line = reader->line();
        if (line.startsWith(QLatin1Char('"')))
            line = line.mid(1);
        if (line.endsWith(QLatin1Char('"')))
            line.chop(1);
        out << line;
    }
    return out;
}

QStringList MonthlyCountLines(const ProgramState& state) {
    QStringList out{QStringLiteral("       NUMBER OF ACTIVE STUDENTS AS OF"),
                    QStringLiteral("   LAST DAY OF THE MONTH ") + state.folders.CurrentYear +
                        state.config.LocationCaptionSuffix,
                    QStringLiteral(" ")};
    const QString path = InYearStudio(state, QStringLiteral("MonthlyRecord.dat"));
    TypedRecordFile<MonthlyRecord> file(path);
    // A file that does not open, or a month without a record, counts as 0, so the list has its
    // twelve month lines in either case.
    const bool open = file.open(true);
    for (int month = 1; month <= 12; ++month) {
        int count = 0;
        if (open) {
            if (auto r = file.get(month))
                count = r->ActiveStudents;
        }
        out << QString(15, QLatin1Char(' ')) + legacy::padTo(legacy::monthName(month), 10) +
                   Num5(count);
    }
    return out;
}

RegistrationDateList BuildRegistrationDateList(ProgramState& state) {
    SortedTextList keys;
    const QString path = RegistrationDatesPath(state, AccountKind::Student);
    for (const QByteArray& b : RecordFile::readAll(path, RegistrationDateRecord::Length)) {
        const RegistrationDateRecord rec = RegistrationDateRecord::decode(b);
        if (!(rec.RegistrationDate > 10))
            continue;
        const int position = StudentPosition(state, rec.Number);
        if (position == 0 || !GetStudent(state, position))
            continue;
        const StudentRecord& r = state.files.StudentRec;
        // The day number leads the key so that sorting the text sorts by date, which holds while
        // the numbers have equally many digits: 36526 comes before 36557. The formatted date alone
        // could sort by day or month first.
        keys.add(LegacyTextWriter::numberText(rec.RegistrationDate) + QLatin1Char(' ') +
                 legacy::formatDate(legacy::dateFromDayNumber(rec.RegistrationDate),
                                    state.config.DateFormat) +
                 QStringLiteral("  ") + legacy::padTo(r.Name, 25) + QLatin1Char(' ') +
                 Num5(r.Number));
    }
    RegistrationDateList out;
    out.keys = keys.items();
    for (const QString& key : out.keys)
        out.shown << QLatin1Char(' ') + key.mid(6, 45);
    return out;
}

QString RegistrationDateClipboard(const QStringList& shown, const QString& today) {
    QStringList lines{QStringLiteral("List of Students & Their Registration Dates"),
                      QStringLiteral(" ")};
    lines << shown << QStringLiteral(" ") << QStringLiteral("Compiled: ") + today;
    return lines.join(QLatin1Char('\n')) + QStringLiteral("\n\r");
}

// The field put first decides the order: the name, or the minutes. Dividing by 60.0 keeps the
// fraction, so 90 minutes show as 01.50 hours. Students with the code "t" are left out.
QStringList MinutesLines(ProgramState& state, bool byName) {
    SortedTextList lines;
    for (int position = 1; position <= state.files.StudentCount; ++position) {
        if (!GetStudent(state, position))
            continue;
        const StudentRecord& r = state.files.StudentRec;
        if (r.Codes.contains(QLatin1Char('t')))
            continue;
        const QString minutes = Num5(r.ClassMinutes) + QStringLiteral(" Minutes (") +
                                legacy::formatNumber(r.ClassMinutes / 60.0, QStringLiteral("00.00")) +
                                QStringLiteral(" hr.) ");
        lines.add(byName ? legacy::padTo(r.Name, 22) + QLatin1Char(' ') + minutes
                         : minutes + legacy::padTo(r.Name, 25) + QLatin1Char(' ') +
                               Num5(r.Number));
    }
    return lines.items();
}

// Gives one row for each filled slot, in record order and then slot order, so a student with three
// classes has three rows. Slots that are empty or name a class beyond the list give none.
std::vector<std::array<QString, 3>> DayAndTimeRows(ProgramState& state) {
    const QList<ClassRecord> classes = ReadClasses(state);
    std::vector<std::array<QString, 3>> rows;
    for (int position = 1; position <= state.files.StudentCount; ++position) {
        if (!GetStudent(state, position))
            continue;
        const StudentRecord& r = state.files.StudentRec;
        for (int slot = 1; slot <= 25; ++slot) {
            const int c = r.Classes[std::size_t(slot)];
            if (c <= 0 || c > classes.size())
                continue;
            const ClassRecord& cls = classes[c - 1];
            // Padded so that the five characters of the time and the letter after them can be
            // taken apart: "04:30P" on "MON" becomes "MON PM 04:30".
            const QString time = legacy::padTo(cls.Time, 14);
            rows.push_back({legacy::formatNumber(double(r.Number), QStringLiteral("00000")),
                            r.Name.trimmed(),
                            (cls.Day.trimmed() + QLatin1Char(' ') + time.mid(5, 1) +
                             QStringLiteral("M ") + time.left(5))
                                .trimmed()});
        }
    }
    return rows;
}

} // namespace bv
