/*
 * Builds the text of class lists, class rosters, birthday lists and the list of an earlier year's
 * students who are not in the open student file. For a roster, RosterMembers collects the students
 * of a class; their records then go to BuildScreenRoster, to ClipboardRosterText, or through
 * CollectRosterLines to RosterFileLines and RosterPrintout. A layout number ties headings, columns
 * and lines together, so these change as a set. GetStudent puts each record it reads into the
 * shared state.files.StudentRec, so a record that is needed later must be copied before the next
 * read. The results are lines and structures; writing and printing them is left to the callers.
 */
#include "reports/rosters.h"

#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/listrules.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "records/studentfields.h"
#include "reports/labels.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace bv {

namespace {

// Text starting at character position `column` of a file line.
QString atColumn(int column, const QString& text) {
    // Columns count from 1, so column 9 puts 8 blanks before the text. The max keeps columns 0 and
    // 1 at no blanks instead of a negative count.
    return legacy::blanks(std::max(0, column - 1)) + text;
}

// The pattern decides the use: the rosters pass the caller's date format, the birthday lists pass
// "mmmm dd".
QString birthDateText(const StudentRecord& s, const QString& pattern) {
    return legacy::formatDate(legacy::dateFromDayNumber(s.BirthDate), pattern);
}

// The age is stored as text, so it is read as a number here; the cast drops any fraction.
int64_t ageValue(const StudentRecord& s) {
    return int64_t(legacy::Val(s.Age));
}

// The pattern fills up with zeros to three digits: 7 becomes 007.
QString enrolmentDigits(const ClassRecord& c) {
    return legacy::formatNumber(double(c.Enrolled), QStringLiteral("000"));
}

// The nine measurements, 4 characters each, two blanks between.
QString measurementColumns(const StudentRecord& s) {
    QStringList m;
    for (const QString& v : s.Measurements)
        m << FixedWidth(v, 4);
    return m.join(legacy::blanks(2));
}

// Sorting works on the whole finished line. Roster lines begin with the name in a fixed width, so
// they come out by name, and what follows the name decides between equal ones.
QStringList sortedLines(const QStringList& lines) {
    SortedTextList sorted;
    for (const QString& l : lines)
        sorted.add(l);
    return sorted.items();
}

} // namespace

// --- the class list ----------------------------------------------------------------------

QString RosterClassEntry(int classNumber, const ClassRecord& c) {
    // The widths fix the columns: number 1 to 3, day 5 to 8, time 9 to 22, description 23 to 36,
    // teacher 38 to 55, enrolment from 57. ClipboardRosterText cuts this entry by position and
    // RosterEntryClassNumber reads the number at its start, so a changed width affects both. A
    // star after the enrolment marks a closed class.
    return QString::number(classNumber).rightJustified(3, QLatin1Char(' ')) + legacy::blanks(1) +
           FixedWidth(c.Day, 4) + FixedWidth(c.Time, 14) + FixedWidth(c.Description, 14) + legacy::blanks(1) +
           FixedWidth(c.Teacher, 18) + legacy::blanks(1) + QString::number(c.Enrolled) +
           (c.isClosed() ? QStringLiteral("*") : QString());
}

// Gives the entries and, at the same index, their class numbers, so a chosen row leads back to its
// class even after sorting.
RosterClassList BuildRosterClassList(const QList<ClassRecord>& classes, bool chronological) {
    RosterClassList out;
    // Deleted classes are included in this count although they get no entry, so it can be larger
    // than the number of entries.
    out.ClassCount = int(classes.size());
    struct Keyed {
        QString key;
        int number;
    };
    std::vector<Keyed> lines;
    for (int i = 0; i < classes.size(); ++i) {
        const ClassRecord& c = classes[i];
        if (c.isDeleted())
            continue;
        // The class number is the place in the file plus one, with deleted classes counted, so
        // skipping one does not renumber those after it. The sort key takes 5 characters and a
        // blank in front of the entry, which makes a prefix of 6.
        lines.push_back({FixedWidth(c.SortKey, 5) + legacy::blanks(1) + RosterClassEntry(i + 1, c), i + 1});
    }
    // Without the chronological order the classes stay in file order. Keys are compared as plain
    // text, so SortKey has to be written so that text order is time order.
    if (chronological) {
        std::stable_sort(lines.begin(), lines.end(),
                         [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    }
    for (const Keyed& k : lines) {
        // mid(6) takes the sort prefix of 5 + 1 characters off again; it must match the key built
        // above. The rest is cut to the width of the list.
        out.entries << k.key.mid(6).left(RosterEntryWidth);
        out.classNumbers.push_back(k.number);
    }
    return out;
}

// The reverse of RosterClassEntry: reads the number at the start of an entry, so "  7 Mon" gives
// 7.
int RosterEntryClassNumber(const QString& entry) {
    return int(legacy::Val(entry));
}

bool OnRoster(const StudentRecord& s, int classNumber) {
    // Class slots are numbered 1 to 25, and index 0 of the array is not looked at. The first match
    // ends the search, so a student who has the class in two slots is still listed once.
    for (int slot = 1; slot <= 25; ++slot) {
        if (s.Classes[std::size_t(slot)] == classNumber)
            return true;
    }
    return false;
}

// Reads through the whole student file on each call and returns copies in file order; sorting
// comes later, when the lines are built. Afterwards StudentRec holds whatever was read last, not
// the record the caller may have had there.
std::vector<StudentRecord> RosterMembers(ProgramState& state, int classNumber) {
    std::vector<StudentRecord> out;
    for (int pos = 1; pos <= state.files.StudentCount; ++pos) {
        // GetStudent has to succeed before StudentRec is looked at; the && keeps that order, and a
        // position that can't be read is skipped.
        if (GetStudent(state, pos) && OnRoster(state.files.StudentRec, classNumber))
            out.push_back(state.files.StudentRec);
    }
    return out;
}

QString RosterClassComment(const ClassRecord& c, const QStringList& comments) {
    const int index = c.commentIndex();
    // Only numbers 1 to 255 refer to a comment. A number within that range but beyond the end of
    // the list gives an empty text too, because value() returns a default instead of failing.
    if (index < 1 || index > 255)
        return QString();
    const QString comment = comments.value(index);
    // A comment starting with "Scro" in exactly this spelling counts as no comment.
    if (comment.startsWith(QLatin1String("Scro")))
        return QString();
    return comment.trimmed();
}

// --- on screen and on the clipboard ------------------------------------------------------

QString RosterScreenLine(const StudentRecord& s) {
    // Codes that start with % are shown as 8 blanks, the same width as the bracketed form (2 + 4 +
    // 2), so the numbers and phones after them stay in their columns.
    const QString codes = s.Codes.startsWith(QLatin1Char('%'))
                              ? legacy::blanks(8)
                              : QStringLiteral(" (") + FixedWidth(s.Codes, 4) + QStringLiteral(") ");
    return FixedWidth(s.Name, 21) + codes + Num5(s.Number) + legacy::blanks(1) + Num5(s.FamilyNumber) +
           legacy::blanks(1) + FixedWidth(s.Phone1, 12) + legacy::blanks(1) + FixedWidth(s.Phone2, 12) + legacy::blanks(1) +
           FixedWidth(s.Phone3, 12) + QStringLiteral("  Age ") + FixedWidth(s.Age, 2);
}

// The fields behind one clipboard line, joined with tabs by BuildScreenRoster. The widths differ
// from the screen line: the name has 30 characters instead of 21, and the family number is filled
// up to 4.
QStringList RosterScreenClipboardFields(const StudentRecord& s) {
    return {FixedWidth(s.Name, 30),
            Num5(s.Number),
            QString::number(s.FamilyNumber).rightJustified(4, QLatin1Char(' ')),
            FixedWidth(s.Phone1, 12),
            FixedWidth(s.Phone2, 12),
            FixedWidth(s.Phone3, 12),
            QStringLiteral(" Age ") + FixedWidth(s.Age, 2)};
}

// Screen lines and clipboard lines are built side by side but sorted separately, each by its own
// text. Index n of one is therefore not tied to index n of the other.
ScreenRoster BuildScreenRoster(const std::vector<StudentRecord>& members) {
    QStringList lines;
    QStringList clip;
    for (const StudentRecord& s : members) {
        lines << RosterScreenLine(s);
        clip << RosterScreenClipboardFields(s).join(QLatin1Char('\t'));
    }
    ScreenRoster out;
    out.lines = sortedLines(lines);
    // Each line gets its ending, the last one as well, so the clipboard text closes with a line
    // end; without members it stays empty.
    for (const QString& l : sortedLines(clip))
        out.clipboard += l + ListClipboardText::LineEnd;
    return out;
}

// The second line holds a single blank, not an empty text, between the prompt and the students.
QStringList ScreenRosterFileLines(const QString& prompt, const QStringList& lines) {
    return QStringList{prompt, QStringLiteral(" ")} + lines;
}

const ClipboardRosterLayout& ClipboardLayout(int layout) {
    // The headings stand in the same order as the fields that ClipboardRosterFields gives for the
    // same layout; a column added or moved in one has to be added or moved in the other.
    static const ClipboardRosterLayout layouts[7] = {
        {QStringLiteral("1 Name / Family / Code"),
         {QStringLiteral("Name"), QStringLiteral("Num."), QStringLiteral("Family"),
          QStringLiteral("Code")}},
        {QStringLiteral("2 Name / Family / Guardian / Address"),
         {QStringLiteral("Name"), QStringLiteral("Num."), QStringLiteral("Family"),
          QStringLiteral("Guardian"), QStringLiteral("Address"), QStringLiteral("City"),
          QStringLiteral("State"), QStringLiteral("Postal Code")}},
        {QStringLiteral("3 Name / Guardian / Phones"),
         {QStringLiteral("Name"), QStringLiteral("Num."), QStringLiteral("Family"),
          QStringLiteral("Guardian"), QStringLiteral("Phone1"), QStringLiteral("Phone2"),
          QStringLiteral("Phone3")}},
        {QStringLiteral("4 Name / Measurements"),
         {QStringLiteral("Name"), QStringLiteral("Num."), QStringLiteral("Bust"),
          QStringLiteral("Waist"), QStringLiteral("Hips"), QStringLiteral("Inseam"),
          QStringLiteral("Outseam"), QStringLiteral("Girth"), QStringLiteral("Height"),
          QStringLiteral("Size"), QStringLiteral("Misc")}},
        {QStringLiteral("5 Name / B'Date / Age / Average Age"),
         {QStringLiteral("Name"), QStringLiteral("Num."), QStringLiteral("BirthDate"),
          QStringLiteral("  Age")}},
        {QStringLiteral("6 Name / Number / 3Phones / Age"),
         {QStringLiteral("Name"), QStringLiteral("Num."), QStringLiteral("Phone1"),
          QStringLiteral("Phone2"), QStringLiteral("Phone3"), QStringLiteral("Age")}},
        {QStringLiteral("7 Name / Address (street only) / Phones"),
         {QStringLiteral("Name"), QStringLiteral("Num."), QStringLiteral("Family"),
          QStringLiteral("Address"), QStringLiteral("Phone1"), QStringLiteral("Phone2"),
          QStringLiteral("Phone3")}},
    };
    // A number outside the range takes the nearest layout: 0 gives the first and 9 the seventh.
    // The reference stays valid because the table is static.
    return layouts[std::clamp(layout, 1, 7) - 1];
}

// Gives the cells of one student, padded to fixed widths although tabs separate them, so that
// sorting the joined lines compares names of equal length. An unknown layout gives no cells.
QStringList ClipboardRosterFields(int layout, const StudentRecord& s, const QString& dateFormat) {
    const QString num = Num5(s.Number);
    const QString fam = Num5(s.FamilyNumber);
    const QString p1 = FixedWidth(s.Phone1, 12);
    const QString p2 = FixedWidth(s.Phone2, 12);
    const QString p3 = FixedWidth(s.Phone3, 12);
    switch (layout) {
    case 1: {
        const QString codes = FixedWidth(s.Codes, 4);
        // A % anywhere in the four code characters leaves the cell empty, while the screen line
        // tests only the first character.
        return {FixedWidth(s.Name, 30), num, fam,
                codes.contains(QLatin1Char('%')) ? QString() : codes};
    }
    case 2:
        return {FixedWidth(s.Name, 24),    num,
                fam,                  FixedWidth(s.Guardian, 30),
                FixedWidth(s.Address, 30), FixedWidth(s.City, 14),
                FixedWidth(s.State, 4),    FixedWidth(s.PostalCode, 10)};
    case 3:
        return {FixedWidth(s.Name, 27), num, fam, FixedWidth(s.Guardian, 30), p1, p2, p3};
    case 4: {
        QStringList out{FixedWidth(s.Name, 25), num};
        for (const QString& m : s.Measurements)
            out << FixedWidth(m, 4);
        return out;
    }
    case 5:
        return {FixedWidth(s.Name, 30), num, birthDateText(s, dateFormat),
                QString(s.Age).remove(QLatin1Char(' '))};
    case 6:
        return {FixedWidth(s.Name, 30), num, p1, p2, p3, FixedWidth(s.Age, 2)};
    case 7:
        return {FixedWidth(s.Name, 27), num, fam, FixedWidth(s.Address, 30), p1, p2, p3};
    default:
        return {};
    }
}

// Keeps up to 15 digits without rounding to a fixed number of decimals: a sum of 25 over 3
// students gives 8.33333333333333, and 24 over 3 gives 8. With no students there is no average and
// the text is empty.
QString AverageAgeDigits(int64_t sum, int count) {
    if (count <= 0)
        return QString();
    return QString::number(double(sum) / count, 'g', 15);
}

QString ClipboardRosterText(int layout, const QString& entry,
                            const std::vector<StudentRecord>& members, const QString& dateFormat) {
    ListClipboardText text;
    // The first 54 characters of the class entry become the title. They end inside the teacher
    // column (38 to 55), so the enrolment and its star, which start at 57, are left off.
    text.addLine({entry.left(54).trimmed()});
    text.addLine(ClipboardLayout(layout).headings);
    QStringList lines;
    int64_t sum = 0;
    for (const StudentRecord& s : members) {
        lines << ClipboardRosterFields(layout, s, dateFormat).join(QLatin1Char('\t'));
        // The sum is taken for every layout but used only by layout 5. Each member counts in the
        // average, whatever the age field holds.
        sum += ageValue(s);
    }
    // Only the student lines are sorted. The title and headings are added before and the average
    // after, so these keep their places.
    for (const QString& l : sortedLines(lines))
        text.addLine({l});
    if (layout == 5 && !members.empty()) {
        text.addLine({QString()});
        text.addLine({QStringLiteral("Average Age: ") + AverageAgeDigits(sum, int(members.size()))});
    }
    return text.text();
}

// --- roster files and printouts ----------------------------------------------------------

const RosterLayout& RosterLayoutOf(int layout) {
    // The blanks in a heading are counted so that it stands over the columns of RosterStudentLine.
    // In layout 1 the heading starts at column 12 and has "No." after 28 characters, at 40 to 42;
    // the line starts at 6 and has its number after 32, from 38 on. A changed width in the line
    // needs changed blanks here.
    static const RosterLayout layouts[8] = {
        {12, 12, 6, QStringLiteral("Name") + legacy::blanks(24) + QStringLiteral("No.     Family    Code")},
        {9, 9, 3,
         QStringLiteral("Name") + legacy::blanks(17) + QStringLiteral("No.    Fam  Guardian") + legacy::blanks(23) +
             QStringLiteral("Address")},
        {14, 13, 7,
         QStringLiteral("Name") + legacy::blanks(20) + QStringLiteral("No.    Fam  Guardian") + legacy::blanks(23) +
             QStringLiteral("Phone 1      Phone 2      Phone 3")},
        {0, 13, 6,
         QStringLiteral("Name") + legacy::blanks(16) +
             QStringLiteral("No. Bust  Wast  Hips  Insm  Otsm  Grth  Hght  Size  Misc")},
        {12, 13, 10,
         QStringLiteral("    Name") + legacy::blanks(23) + QStringLiteral("No.     Birthday     Age")},
        {12, 12, 6,
         QStringLiteral(" Name") + legacy::blanks(22) +
             QStringLiteral("No.   Phone1        Phone2        Age")},
        {14, 14, 7,
         QStringLiteral("Name") + legacy::blanks(19) + QStringLiteral("No.    Fam  Address") + legacy::blanks(24) +
             QStringLiteral("Phone 1      Phone 2      Phone 3")},
        {14, 0, 7,
         QStringLiteral("Name") + legacy::blanks(25) +
             QStringLiteral("Phone 1       Phone 2       Phone 3       E-Mail Address 1")},
    };
    // Clamped like the clipboard layouts, but with eight to choose from: 0 gives the first and 9
    // the eighth.
    return layouts[std::clamp(layout, 1, 8) - 1];
}

// One student as a line of fixed columns, under the heading RosterLayoutOf has for the same
// layout. The date format matters only in layout 5 and the e-mail address only in layout 8.
QString RosterStudentLine(int layout, const StudentRecord& s, const QString& dateFormat,
                          const QString& eMail) {
    const QString num = Num5(s.Number);
    const QString fam = Num5(s.FamilyNumber);
    const QString p1 = FixedWidth(s.Phone1, 12);
    const QString p2 = FixedWidth(s.Phone2, 12);
    const QString p3 = FixedWidth(s.Phone3, 12);
    switch (layout) {
    case 1:
        return FixedWidth(s.Name, 30) + legacy::blanks(2) + num + legacy::blanks(6) + fam + legacy::blanks(4) + FixedWidth(s.Codes, 4);
    case 2:
        return FixedWidth(s.Name, 24) + legacy::blanks(1) + num + legacy::blanks(2) + fam + legacy::blanks(2) +
               FixedWidth(s.Guardian, 30) + legacy::blanks(1) + FixedWidth(s.Address, 30) + legacy::blanks(1) +
               FixedWidth(s.City, 14) + legacy::blanks(1) + FixedWidth(s.State, 4) + legacy::blanks(1) +
               FixedWidth(s.PostalCode, 10);
    case 3:
        return FixedWidth(s.Name, 27) + legacy::blanks(1) + num + legacy::blanks(2) + fam + legacy::blanks(2) +
               FixedWidth(s.Guardian, 30) + legacy::blanks(1) + p1 + legacy::blanks(1) + p2 + legacy::blanks(1) + p3;
    case 4:
        return FixedWidth(s.Name, 25) + legacy::blanks(1) + num + legacy::blanks(1) + measurementColumns(s);
    case 5:
        return FixedWidth(s.Name, 30) + legacy::blanks(1) + num + legacy::blanks(5) + birthDateText(s, dateFormat) +
               legacy::blanks(3) + AgeTwoDigits(s.Age);
    case 6:
        return FixedWidth(s.Name, 30) + legacy::blanks(1) + num + legacy::blanks(3) + p1 + legacy::blanks(2) + p2 + legacy::blanks(2) +
               FixedWidth(s.Age, 2);
    case 7:
        return FixedWidth(s.Name, 27) + legacy::blanks(1) + num + legacy::blanks(2) + fam + legacy::blanks(2) +
               FixedWidth(s.Address, 30) + legacy::blanks(1) + p1 + legacy::blanks(1) + p2 + legacy::blanks(1) + p3;
    case 8: {
        QString line = FixedWidth(s.Name, 27) + legacy::blanks(1) + num + legacy::blanks(3) + p1 + legacy::blanks(2) + p2 +
                       legacy::blanks(2) + p3;
        // The address is the last column and has no fixed width, so without one the line simply
        // ends after the third phone.
        if (!eMail.trimmed().isEmpty())
            line += legacy::blanks(2) + eMail.trimmed();
        return line;
    }
    default:
        return QString();
    }
}

QString MeasurementRosterLine(const StudentRecord& s) {
    // The same columns as layout 4 of RosterStudentLine, but with three blanks between the number
    // and the measurements instead of one.
    return FixedWidth(s.Name, 25) + legacy::blanks(1) + Num5(s.Number) + legacy::blanks(3) + measurementColumns(s);
}

QString MeasurementRosterTitle(int classNumber, const ClassRecord& c) {
    // The fields are trimmed and joined with blanks, so the title closes up around short texts and
    // has no fixed columns after the class number.
    return QString::number(classNumber).rightJustified(3, QLatin1Char(' ')) + legacy::blanks(1) +
           c.Day.trimmed() + legacy::blanks(1) + c.Time.trimmed() + legacy::blanks(2) + c.Description.trimmed() +
           legacy::blanks(2) + c.Teacher.trimmed() + legacy::blanks(2) + c.Studio.trimmed();
}

QString RosterClassLine(int classNumber, const ClassRecord& c, bool fileForm) {
    const QString head = Num5(classNumber) + legacy::blanks(1) + FixedWidth(c.Day, 4) + FixedWidth(c.Time, 14);
    // The file form keeps description and teacher at 14 and 18 characters so that what follows
    // stays in its column; the other form trims them, and the studio moves with their length.
    const QString middle = fileForm ? FixedWidth(c.Description, 14) + FixedWidth(c.Teacher, 18)
                                    : c.Description.trimmed() + legacy::blanks(1) + c.Teacher.trimmed();
    return head + middle + legacy::blanks(1) + FixedWidth(c.Studio, 9) + enrolmentDigits(c);
}

// Tells whether a class is skipped: its line contains "Deleted" in this spelling, or its record
// shows nobody enrolled. The enrolment comes from the class record; the students are not counted
// here.
bool RosterClassPassedBy(const QString& classLine, const ClassRecord& c) {
    return classLine.contains(QLatin1String("Deleted")) || c.Enrolled <= 0;
}

QString RosterAverageLine(int64_t sum, int count) {
    // The average is shown with one decimal: a sum of 25 over 3 students gives 8.3. Both callers
    // test for students first, so the 0 only guards the division.
    const double average = count > 0 ? double(sum) / count : 0;
    return QStringLiteral("(Average Age of this class = ") +
           legacy::formatNumber(average, QStringLiteral("##.#")) + QStringLiteral(" years.)");
}

// Gathers what the file and the printout share: the sorted lines and the sum of the ages, from
// which layout 5 makes its average.
RosterLines CollectRosterLines(int layout, const std::vector<StudentRecord>& members,
                               const QString& dateFormat, const EMailOf& eMailOf) {
    RosterLines out;
    QStringList lines;
    for (const StudentRecord& s : members) {
        // The lookup is called only for layout 8, and only when one was given; an empty EMailOf
        // leaves the addresses out instead of failing.
        const QString eMail = layout == 8 && eMailOf ? eMailOf(s.Number) : QString();
        lines << RosterStudentLine(layout, s, dateFormat, eMail);
        out.ageSum += ageValue(s);
    }
    out.lines = sortedLines(lines);
    return out;
}

// Reads the address file once and returns a function that answers from memory, so a roster does
// not read the file again for each student. Later changes to the file are not seen by a function
// already made.
EMailOf RosterEMailLookup(const ProgramState& state) {
    QHash<int, QString> first;
    const QString path = InDataRoot(state, QStringLiteral("StRD2.dat"));
    for (const QByteArray& bytes : RecordFile::readAll(path, EMailAddressRecord::Length)) {
        const EMailAddressRecord r = EMailAddressRecord::decode(bytes);
        // The first record with an @ in its first address wins for a student; later ones are
        // passed over. A record without @ is skipped, so a usable one further on can still be
        // taken.
        if (r.Address1.contains(QLatin1Char('@')) && !first.contains(r.Number))
            first.insert(r.Number, r.Address1.trimmed());
    }
    // The table is captured by value, because the local one is gone when the function is called. A
    // number without an address gives an empty text.
    return [first](int number) { return first.value(number); };
}

// The name depends only on layout and class, for example "Roster 3 - Class 12.txt", so a second
// run for the same pair gives the same name.
QString RosterFileName(int layout, int classNumber) {
    return QStringLiteral("Roster ") + QString::number(layout) + QStringLiteral(" - Class ") +
           QString::number(classNumber) + QStringLiteral(".txt");
}

QStringList RosterFileLines(int layout, int classNumber, const ClassRecord& c,
                            const RosterLines& lines, const QDate& today) {
    const RosterLayout& l = RosterLayoutOf(layout);
    QStringList out;
    out << atColumn(9, QStringLiteral("Roster ") + QString::number(layout) +
                           QStringLiteral(" for Class ") + QString::number(classNumber) +
                           QStringLiteral(" as of - ") + legacy::shortDate(today));
    out << QString();
    out << atColumn(6, RosterClassLine(classNumber, c, true));
    out << QString();
    out << atColumn(l.fileHeadingColumn, l.columnHeading);
    // The average needs at least one student; an empty roster goes straight from the heading to
    // the closing count, which then says 0.
    if (layout == 5 && lines.count() > 0) {
        out << atColumn(10, RosterAverageLine(lines.ageSum, lines.count()));
        out << QString();
    }
    for (const QString& line : lines.lines)
        out << atColumn(l.lineTab, line);
    out << QString();
    out << atColumn(l.lineTab, QStringLiteral("(There are ") + QString::number(lines.count()) +
                                   QStringLiteral(" students in this Roster File.)"));
    return out;
}

// Describes the printout for the list printer from the same RosterLines as the file, so both show
// the same students in the same order. The columns are handed over as tabs, so the lines carry no
// leading blanks here as they do in the file.
PrintedList RosterPrintout(int layout, const RosterLines& lines, bool blankAfterEach) {
    const RosterLayout& l = RosterLayoutOf(layout);
    PrintedList out;
    out.minimumAdjust = -2;
    out.headingTab = l.printHeadingColumn;
    out.lineTab = l.lineTab;
    out.columnHeading = l.columnHeading;
    out.boldLines = layout <= 3 || layout == 8;
    if (layout == 5 && lines.count() > 0)
        out.leadLines = {RosterAverageLine(lines.ageSum, lines.count()), QString()};
    out.lines = lines.lines;
    out.blankAfterEach = blankAfterEach;
    out.breakFactor = 3;
    // The mode carries the layout number at its end: layout 3 gives "PR3".
    out.pageListMode = QStringLiteral("PR") + QString::number(layout);
    out.pageTitleChars = 36;
    out.closingLines = {QStringLiteral("(There are ") + QString::number(lines.count()) +
                        QStringLiteral(" students on this roster printout.)")};
    return out;
}

// --- birthdays ---------------------------------------------------------------------------

int BirthdayMonth(const StudentRecord& s) {
    // 0 means that there is no usable birth date. It is outside 1 to 12, so such a student matches
    // no real month.
    if (s.BirthDate <= 0)
        return 0;
    const QDate d = legacy::dateFromDayNumber(s.BirthDate);
    return d.isValid() ? d.month() : 0;
}

QString BirthdayLine(const StudentRecord& s) {
    // Within one month the two-digit day puts the sorted lines in day order: "March 07" comes
    // before "March 21", which "March 7" would not. Names decide between students with the same
    // day.
    return birthDateText(s, QStringLiteral("mmmm dd")) + legacy::blanks(2) + FixedWidth(s.Name, 30);
}

// Starts with the same date as BirthdayLine, but the name is turned round by FirstNameFirst, so
// students who share a day can stand in another order than on screen.
QString BirthdayClipboardLine(const StudentRecord& s) {
    return birthDateText(s, QStringLiteral("mmmm dd")) + legacy::blanks(2) +
           FirstNameFirst(legacy::rtrim(s.Name));
}

QString BirthdayTitle(int month) {
    return QStringLiteral("* Birthday List for ") + legacy::monthName(month) + QStringLiteral(" *");
}

namespace {

// The common test of the birthday lists and labels. The month has to be 1 to 12: a 0 would pick
// the students without a usable birth date, since BirthdayMonth gives 0 for them.
bool hasBirthdayIn(const StudentRecord& s, int month) {
    return !IsTemporarilyDeleted(s.Codes) && BirthdayMonth(s) == month;
}

} // namespace

BirthdayList BuildBirthdayList(ProgramState& state, int month) {
    QStringList lines;
    // The title and the empty line go through the same sort as the students further down, so their
    // places come from their text and not from being added first.
    QStringList clip{BirthdayTitle(month), QString()};
    for (int pos = 1; pos <= state.files.StudentCount; ++pos) {
        if (!GetStudent(state, pos))
            continue;
        // A reference into the shared record, valid for this student only until the next
        // GetStudent; both lines are therefore built within the same pass.
        const StudentRecord& s = state.files.StudentRec;
        if (!hasBirthdayIn(s, month))
            continue;
        lines << BirthdayLine(s);
        clip << BirthdayClipboardLine(s);
    }
    BirthdayList out;
    out.lines = sortedLines(lines);
    out.clipboardLines = sortedLines(clip);
    return out;
}

// The birthday lines of one class, without title or clipboard text. RosterMembers reads the whole
// student file for it, so a call per class reads the file once per class.
QStringList ClassBirthdayLines(ProgramState& state, int month, int classNumber) {
    QStringList lines;
    for (const StudentRecord& s : RosterMembers(state, classNumber)) {
        if (hasBirthdayIn(s, month))
            lines << BirthdayLine(s);
    }
    return sortedLines(lines);
}

std::vector<StudentRecord> BirthdayLabelStudents(ProgramState& state, int month) {
    // The name order has to be in place before StudentsByName is read below.
    labels::EnsureNameOrders(state);
    std::vector<StudentRecord> out;
    const std::vector<int>& byName = state.files.StudentsByName;
    // Entries are used from index 1 on. Each holds a position in the student file, and following
    // them gives the labels in name order without sorting here.
    for (std::size_t i = 1; i < byName.size(); ++i) {
        if (GetStudent(state, byName[i]) && hasBirthdayIn(state.files.StudentRec, month))
            out.push_back(state.files.StudentRec);
    }
    return out;
}

std::vector<LabelLine> BirthdayLabelLines(const StudentRecord& s) {
    // erase needs a line to remove, so this relies on StudentLines giving at least one line and
    // giving the empty one first.
    std::vector<LabelLine> lines = labels::StudentLines(s, false);
    lines.erase(lines.begin()); // no empty line above the name
    return lines;
}

QString ClassBirthdayTitle(int month, int classNumber, const ClassRecord& c) {
    return legacy::monthName(month) + QStringLiteral(" Birthday List") + Num5(classNumber) +
           legacy::blanks(1) + FixedWidth(c.Day, 4) + FixedWidth(c.Time, 14) + FixedWidth(c.Description, 14);
}

// --- who's not here ----------------------------------------------------------------------

QString NotHereLine(const StudentRecord& s) {
    // The name takes the first 25 characters, the part that NotHereLabelEntry cuts out again.
    return FixedWidth(s.Name, 25) + legacy::blanks(2) + Num5(s.Number) + legacy::blanks(2) + FixedWidth(s.Phone1, 12) +
           legacy::blanks(3) + FixedWidth(s.Phone2, 12) + legacy::blanks(3) + FixedWidth(s.Phone3, 12);
}

// Keeps the name and puts the record's position behind it, from character 26 on: position 137
// makes 25 characters of name followed by "137". The entry can be sorted by name and still leads
// back to its record.
QString NotHereLabelEntry(const QString& line, int position) {
    return FixedWidth(line, 25) + QString::number(position);
}

int NotHereEntryPosition(const QString& entry) {
    // Skips the 25 characters of the name, so digits in a name can't be taken for the position.
    // The position belongs to the earlier year's student file, not to the open one.
    return int(legacy::Val(entry.mid(25)));
}

QString MatchYearListEntry(const QStringList& yearList, const QString& answer) {
    // Looks at the first 20 entries only and ignores upper and lower case. It returns the entry as
    // the list spells it, since that text goes on to name a folder. Empty entries are skipped, so
    // an empty answer finds nothing.
    for (const QString& y : yearList.mid(0, 20)) {
        if (!y.isEmpty() && y.toUpper() == answer.toUpper())
            return y;
    }
    return QString();
}

// Compares by student number, not by name: a student of the earlier year is listed when no record
// in the open file has that number. yearEntry names the folder, while answerAsTyped is used only
// in the closing sentence.
NotHereResult FindWhoIsNotHere(ProgramState& state, const QString& yearEntry,
                               const QString& answerAsTyped,
                               const std::function<void(int, int)>& progress) {
    NotHereResult out;
    const FolderState& f = state.folders;
    // The path is resolved one step at a time, since each folder has to be found before the next
    // name is looked up in it. Location 2 leads to the folder "Studio2" within the year.
    const QString yearFolder = resolveCase(f.DataRoot, yearEntry);
    const QString folder = resolveCase(
        yearFolder, QStringLiteral("Studio") + QString::number(f.CurrentLocation).remove(' '));
    out.folder = folder;
    if (!folderExists(folder)) {
        // On failure, problem names the folder or file that could not be used, and the function
        // returns before ok is set. A caller has to test ok before using the lists.
        out.problem = folder;
        return out;
    }
    const QString path = resolveCase(folder, QStringLiteral("STUDENTS.DAT"));
    RecordFile earlier(path, StudentRecord::Length);
    if (!pathExists(path) || !earlier.openReadOnly()) {
        out.problem = path;
        return out;
    }
    // The numbers of the open student file, read once.
    QSet<int> current;
    for (int pos = 1; pos <= state.files.StudentCount; ++pos) {
        if (GetStudent(state, pos))
            current.insert(state.files.StudentRec.Number);
    }
    const int total = earlier.count();
    SortedTextList lines;
    SortedTextList entries;
    for (int pos = 1; pos <= total; ++pos) {
        // Progress is reported before the record is read, so it also moves on for records that are
        // skipped and ends at the total.
        if (progress)
            progress(pos, total);
        const std::optional<QByteArray> bytes = earlier.read(pos);
        // A record that can't be read or is not of full length is passed over, because decode
        // needs all of its bytes.
        if (!bytes || bytes->size() != StudentRecord::Length)
            continue;
        const StudentRecord s = StudentRecord::decode(*bytes);
        if (current.contains(s.Number))
            continue;
        const QString line = NotHereLine(s);
        lines.add(line);
        // The position is that of the earlier file, which is where the record for a label has to
        // be fetched from.
        entries.add(NotHereLabelEntry(line, pos));
        ++out.count;
    }
    earlier.close();
    // The sentence goes into the same sorted list as the students, so its text decides its place,
    // not the fact that it is added last. It is not added to the label entries, which therefore
    // hold only students.
    lines.add(QStringLiteral("      Here are ") + QString::number(out.count) +
              QStringLiteral(" students from ") + answerAsTyped +
              QStringLiteral(" who are not here in ") + f.CurrentYear + QStringLiteral("."));
    out.lines = lines.items();
    out.labelEntries = entries.items();
    // Set only after everything has succeeded. It is also set when nobody is missing: the count is
    // then 0 and the sentence is the only line.
    out.ok = true;
    return out;
}

} // namespace bv
