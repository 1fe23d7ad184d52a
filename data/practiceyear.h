/*
 * Fills student and class records through two small builders, then makes the folders, encodes the
 * records and writes the files. Class lists, family membership, the e-mail address and the
 * last-used numbers refer to each other by plain literals that nothing cross-checks, so a change
 * to one sample record has to be carried through to the others. The outcome of the writes is
 * gathered in one flag, so a failed file does not by itself stop the later ones.
 */
#pragma once

// The program folder a new installation starts with: the starting settings,
// the practice year 0000-00 (location 1) with a few sample students, a family
// and some classes, and the names-file folder. Every record is written
// through the program's own codecs. The people are invented.

#include "core/data/categoryfiles.h"
#include "core/data/lastnumbers.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/files/textfiles.h"
#include "core/values/legacy.h"
#include "core/settings.h"
#include "core/values/legacy.h"

#include <QDir>
#include <QList>
#include <QString>

namespace bv::practice {

// Details the caller does not pass get fixed sample values, with "--" where there is nothing to
// tell. A family of 0, the default, leaves the student outside the sample family. The numbers are
// narrowed to 16 bits, so they must not exceed 32767, and the class list must fit into Classes
// after its first element.
inline StudentRecord student(int number, const QString& name, const QDate& birth,
                             const QString& grade, std::initializer_list<int> classes,
                             int family = 0) {
    StudentRecord s;
    s.Number = static_cast<int16_t>(number);
    s.Name = name;
    s.Address = QStringLiteral("--");
    s.City = QStringLiteral("Springfield");
    s.State = QStringLiteral("--");
    s.PostalCode = QStringLiteral("00000");
    s.Guardian = QStringLiteral("--");
    s.Phone1 = QStringLiteral("555-0100");
    s.Phone2 = QStringLiteral("--");
    s.Phone3 = QStringLiteral("--");
    s.BirthDate = legacy::toDayNumber(birth);
    s.Grade = grade;
    s.FamilyNumber = static_cast<int16_t>(family);
    s.Codes = QStringLiteral("%");
    s.Year = QStringLiteral("2024");
    s.Misc = QStringLiteral("--");
    // Element 0 of Classes holds the count and the class numbers start at element 1, hence the
    // increment before the store. For {1, 2, 4} elements 1 to 3 become 1, 2 and 4, and element 0
    // becomes 3.
    int slot = 0;
    for (int c : classes)
        s.Classes[++slot] = static_cast<int16_t>(c);
    s.Classes[0] = static_cast<int16_t>(slot);
    for (auto& m : s.Measurements)
        m = QString();
    // Never posted, as registration leaves them.
    for (auto& st : s.Statuses)
        st = QStringLiteral("V");
    // The loop has just set element 0 to "V" as well, so this has to come after it.
    s.Statuses[0] = QStringLiteral(" ");
    s.Flags = QStringLiteral("0000");
    return s;
}

// The day is passed twice, as the shown text and as the digit that leads the sort key; the two
// must agree, as must the minutes and the time text.
inline ClassRecord danceClass(int number, const QString& day, int dayDigit, const QString& time,
                              const QString& startKey, const QString& description,
                              const QString& teacher, const QString& room, int minutes,
                              int commentIndex) {
    ClassRecord c;
    // Right-justified to three places before the padding to four, so that 1 and 10 line up on
    // their last digit.
    c.Number = legacy::padTo(QString::number(number).rightJustified(3, QLatin1Char(' ')), 4);
    c.Day = day;
    c.Time = time;
    c.Description = description;
    c.Teacher = teacher;
    c.Studio = QStringLiteral("Studio ") + room;
    // The day digit comes first, then the start. The callers pass the first three digits of the
    // 24-hour start time: Monday at 4:30 in the afternoon would give "1*163". Compared as text,
    // "1*160", "1*170", "3*163" and "6*100" fall in order of day and then of time.
    c.SortKey = QString::number(dayDigit) + QStringLiteral("*") + startKey;
    c.ClassData = ClassRecord::makeClassData(false, minutes, Currency(), commentIndex);
    return c;
}

// Writes the program folder into dir. False when a file could not be written.
inline bool writeProgramFolder(const QString& dir) {
    QDir root(dir);
    const QString yearStudio = root.filePath(QStringLiteral("0000-00/STUDIO1"));
    // mkpath makes missing parents, dir included, and succeeds on folders that already exist, so a
    // second run gets past this point. On failure nothing has been written yet.
    if (!QDir().mkpath(yearStudio) || !QDir().mkpath(root.filePath(QStringLiteral("NonStud"))))
        return false;
    bool ok = replaceFileAtomically(root.filePath(QStringLiteral("BVWStud.ini")),
                                    StartingConfiguration(dir));

    // The leading space in " 4:00P-4:45" keeps one-digit hours in line with "10:00A-11:30".
    const QList<ClassRecord> classes{
        danceClass(1, QStringLiteral("Mon"), 1, QStringLiteral(" 4:00P-4:45"),
                   QStringLiteral("160"), QStringLiteral("Ballet I"), QStringLiteral("Ada Mirelle"),
                   QStringLiteral("A"), 45, 1),
        danceClass(2, QStringLiteral("Mon"), 1, QStringLiteral(" 5:00P-6:00"),
                   QStringLiteral("170"), QStringLiteral("Jazz"), QStringLiteral("Tomas Quill"),
                   QStringLiteral("B"), 60, 0),
        danceClass(3, QStringLiteral("Wed"), 3, QStringLiteral(" 4:30P-5:15"),
                   QStringLiteral("163"), QStringLiteral("Tap"), QStringLiteral("Ada Mirelle"),
                   QStringLiteral("A"), 45, 2),
        danceClass(4, QStringLiteral("Sat"), 6, QStringLiteral("10:00A-11:30"),
                   QStringLiteral("100"), QStringLiteral("Ballet II"),
                   QStringLiteral("Ada Mirelle"), QStringLiteral("A"), 90, 3),
    };
    QList<QByteArray> classBytes;
    for (const auto& c : classes)
        classBytes << c.encode();
    // The write stands to the left of && so that it runs even when an earlier one failed; with ok
    // first it would be skipped.
    ok = RecordFile::writeAll(QDir(yearStudio).filePath(QStringLiteral("CLASS.DAT")), classBytes) &&
         ok;

    // The class numbers must exist in the list above, and students with family 1 must also be
    // members of the family record below. A sixth student also means raising the 5 given to
    // WriteLastNumbers.
    const QList<StudentRecord> students{
        student(1, QStringLiteral("Abernathy, Lucy"), QDate(2014, 4, 12), QStringLiteral("5"),
                {1, 3}, 1),
        student(2, QStringLiteral("Abernathy, Noah"), QDate(2016, 9, 30), QStringLiteral("3"), {2},
                1),
        student(3, QStringLiteral("Calloway, Priya"), QDate(2011, 1, 5), QStringLiteral("8"),
                {1, 2, 4}),
        student(4, QStringLiteral("Dunmore, Felix"), QDate(2018, 6, 21), QStringLiteral("K"), {3}),
        student(5, QStringLiteral("Esterhill, Mara"), QDate(2009, 11, 2), QStringLiteral("10"),
                {4}),
    };
    QList<QByteArray> studentBytes;
    for (const auto& s : students)
        studentBytes << s.encode();
    ok = RecordFile::writeAll(QDir(yearStudio).filePath(QStringLiteral("STUDENTS.DAT")),
                              studentBytes) &&
         ok;

    FamilyRecord f;
    f.Number = 1;
    f.Name = QStringLiteral("Abernathy, Claire");
    f.Address = QStringLiteral("--");
    f.City = QStringLiteral("Springfield");
    f.State = QStringLiteral("--");
    f.PostalCode = QStringLiteral("00000");
    f.MailingName = QStringLiteral("The Abernathy Family");
    f.Phone1 = QStringLiteral("555-0100");
    f.Phone2 = QStringLiteral("--");
    f.Phone3 = QStringLiteral("--");
    f.Misc = QStringLiteral("--");
    // Members are student numbers, filled from element 1; both students carry family 1 in their
    // own records.
    f.Members[1] = 1;
    f.Members[2] = 2;
    for (auto& st : f.Statuses)
        st = QStringLiteral("V");
    // Again after the loop, which covers element 0 too.
    f.Statuses[0] = QStringLiteral(" ");
    f.Flags = QStringLiteral("0000000");
    ok = RecordFile::writeAll(QDir(yearStudio).filePath(QStringLiteral("FAMILY.DAT")),
                              {f.encode()}) &&
         ok;

    // Has to stay ahead of the writes of MONTHS.DAT, NSIC.DAT and TuitionScale.dat below, so that
    // the practice values are what those files end up with.
    ok = WriteStartingCategoryFiles(yearStudio) && ok;

    // A few named categories, so that charges and payments can be tried at once.
    std::array<QString, 21> names, rates, kinds;
    // Categories count from 1, so element 0 stays empty and the arrays are one longer than the
    // number of categories. An unnamed entry is twelve characters: the number in two places, a
    // space and nine dashes.
    for (int n = 1; n <= 20; ++n) {
        names[n] = QString::number(n).rightJustified(2) + QStringLiteral(" ---------");
        rates[n] = QStringLiteral("0");
        kinds[n] = QStringLiteral("V");
    }
    const char* named[] = {"Tuition", "Reg Fee", "Costumes", "Recital"};
    // Replaces the first four placeholders at the same width: category 1 becomes " 1 Tuition  ".
    // leftJustified does not cut, so a name over nine characters would widen the entry.
    for (int n = 1; n <= 4; ++n)
        names[n] = QString::number(n).rightJustified(2) + QLatin1Char(' ') +
                   QString::fromLatin1(named[n - 1]).leftJustified(9);
    // Tuition is the one category of kind "T"; the other nineteen keep "V".
    kinds[1] = QStringLiteral("T");
    std::array<QString, 11> nonStudentNames, nonStudentRates;
    for (int n = 1; n <= 10; ++n) {
        nonStudentNames[n] = QStringLiteral("---------");
        nonStudentRates[n] = QStringLiteral("0");
    }
    // Padded by hand to the nine characters of the dashes they replace.
    nonStudentNames[1] = QStringLiteral("Tickets  ");
    nonStudentNames[2] = QStringLiteral("Rentals  ");
    // These two are chained, so NSIC.DAT is written only when MONTHS.DAT was.
    ok = replaceFileAtomically(QDir(yearStudio).filePath(QStringLiteral("MONTHS.DAT")),
                               IncomeCategoryFileText(names, rates, kinds)) &&
         replaceFileAtomically(QDir(yearStudio).filePath(QStringLiteral("NSIC.DAT")),
                               NonStudentCategoryFileText(nonStudentNames, nonStudentRates)) &&
         ok;

    // Scale 1 in use: per-class rates for students, then for families.
    LegacyTextWriter scale1;
    // One rate to a line, told apart by position alone: seven for students, from 50 down to 30,
    // then seven for families, starting again at 42. Leaving one out would shift all that follow.
    for (const char* rate :
         {"50", "45", "40", "38", "36", "35", "30", "42", "40", "38", "36", "34", "32", "30"})
        scale1.writeLine(QLatin1String(rate));
    ok = scale1.save(QDir(yearStudio).filePath(QStringLiteral("TuitionScale.dat"))) && ok;

    // One student with an address: the address file is in the current form, and the
    // e-mail windows have someone to write to.
    EMailAddressRecord address;
    // The number of Priya Calloway in the student list. The address file lies in the program
    // folder itself, not in the year's folder.
    address.Number = 3;
    address.Address1 = QStringLiteral("priya.calloway@example.com");
    ok = RecordFile::writeAll(root.filePath(QStringLiteral("StRD2.dat")), {address.encode()}) && ok;

    // The practice year's own numbers: students 1 to 5 and family 1 are taken.
    ok = WriteLastNumbers(root.filePath(QStringLiteral("0000-00.DAT")), LastNumbers{5, 1}) && ok;

    // Contacts are kept outside the year's folder and numbered separately from the students, so
    // number 1 does not clash with student 1.
    NonStudRecord contact;
    contact.Number = 1;
    contact.Name = QStringLiteral("Fairweather, Jonah");
    contact.Address = QStringLiteral("--");
    contact.City = QStringLiteral("Springfield");
    contact.State = QStringLiteral("--");
    contact.PostalCode = QStringLiteral("00000");
    contact.Guardian = QStringLiteral("--");
    contact.HomePhone = QStringLiteral("555-0142");
    contact.WorkPhone = QStringLiteral("--");
    contact.Phone3 = QStringLiteral("--");
    contact.DateEntered = legacy::toDayNumber(QDate(2024, 8, 15));
    contact.Codes = QStringLiteral("%");
    contact.YearEntered = QStringLiteral("2024");
    contact.Comments = QStringLiteral("Asked about adult tap");
    // Blank in every element, where students and the family have "V" from element 1 on.
    for (auto& st : contact.Statuses)
        st = QStringLiteral(" ");
    ok = RecordFile::writeAll(root.filePath(QStringLiteral("NonStud/NonStuds.DAT")),
                              {contact.encode()}) &&
         ok;
    // False when at least one write failed; the files that did succeed stay in place.
    return ok;
}

} // namespace bv::practice
