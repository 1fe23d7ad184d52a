#pragma once

#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/values/legacy.h"
#include "support/fixture.h"

#include <QList>
#include <QMap>
#include <QString>

namespace bv::test {

// A family as the office program stores one, its members in slots 1, 2, ..
inline FamilyRecord makeFamily(int number, const QString& name, const QList<int>& members) {
    using legacy::padTo;
    FamilyRecord r;
    r.Number = static_cast<int16_t>(number);
    r.Name = padTo(name, 30);
    r.Address = padTo(QStringLiteral("9 Elm Road"), 30);
    r.City = padTo(QStringLiteral("Shelbyville"), 15);
    r.State = padTo(QStringLiteral("IN"), 4);
    r.PostalCode = padTo(QStringLiteral("46176"), 10);
    r.MailingName = padTo(QStringLiteral("The ") + name.section(QLatin1Char(','), 0, 0) +
                              QStringLiteral(" Family"),
                          35);
    r.Phone1 = padTo(QStringLiteral("555-0900"), 12);
    r.Phone2 = padTo(QStringLiteral("--"), 12);
    r.Phone3 = padTo(QStringLiteral("--"), 12);
    r.Tuition = Currency::fromCents(0);
    r.Misc = padTo(QStringLiteral("--"), 60);
    int slot = 1;
    for (int m : members)
        r.Members[static_cast<std::size_t>(slot++)] = static_cast<int16_t>(m);
    for (auto& s : r.Statuses)
        s = QStringLiteral("V");
    r.Flags = padTo(QStringLiteral("0000000"), 7);
    return r;
}

// The families the students of STUDENTS.DAT belong to, as a school keeps them:
// each family a student names that FAMILY.DAT does not hold is added, named
// after its first member's surname, with its members (up to five) in file
// order. Families already on file stay as they are.
inline void keepFamiliesOfStudents(const SchoolFixture& school) {
    const QString familyPath = school.inYearStudio(QStringLiteral("FAMILY.DAT"));
    QList<int> onFile;
    for (const FamilyRecord& f : school.readRecords<FamilyRecord>(familyPath))
        onFile << f.Number;
    QMap<int, QList<int>> members;
    QMap<int, QString> surnames;
    for (const StudentRecord& s :
         school.readRecords<StudentRecord>(school.inYearStudio(QStringLiteral("STUDENTS.DAT")))) {
        if (s.FamilyNumber <= 0 || onFile.contains(s.FamilyNumber))
            continue;
        if (!surnames.contains(s.FamilyNumber))
            surnames.insert(s.FamilyNumber, s.Name.section(QLatin1Char(','), 0, 0).trimmed());
        if (members[s.FamilyNumber].size() < 5)
            members[s.FamilyNumber] << s.Number;
    }
    QList<FamilyRecord> added;
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        added << makeFamily(it.key(), surnames.value(it.key()), it.value());
    if (!added.isEmpty())
        school.appendRecords(familyPath, added);
}

} // namespace bv::test
