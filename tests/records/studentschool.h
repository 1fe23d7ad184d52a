/*
 * Builds ready-made student and class records, so that a test names just the fields it is about.
 * Student text goes through padTo to the width of its field, because the records stand for stored
 * ones, whose text carries trailing blanks. makeStudentInClasses starts from makeStudent and adds
 * the class slots, while makeClass stands on its own. Nothing here touches a file: storing the
 * records is left to the caller.
 */
#pragma once

#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/values/legacy.h"
#include "support/fixture.h"

#include <QDate>

namespace bv::test {

// A student as the office program stores one, every text field filled, so
// that nothing in it is one of the rules that change a record when it is saved.
inline StudentRecord makeStudent(int number, const QString& name) {
    using legacy::padTo;
    StudentRecord r;
    r.Number = static_cast<int16_t>(number);
    r.Name = padTo(name, 30);
    r.Address = padTo(QStringLiteral("12 Oak St"), 30);
    r.City = padTo(QStringLiteral("Springfield"), 15);
    r.State = padTo(QStringLiteral("IL"), 4);
    r.PostalCode = padTo(QStringLiteral("62701"), 10);
    r.Guardian = padTo(QStringLiteral("Pat Parent"), 30);
    r.Phone1 = padTo(QStringLiteral("555-0101"), 12);
    r.Phone2 = padTo(QStringLiteral("555-0102"), 12);
    r.Phone3 = padTo(QStringLiteral("--"), 12);
    r.BirthDate = legacy::toDayNumber(QDate(2015, 3, 12));
    r.Age = padTo(QStringLiteral("9"), 2);
    r.Grade = padTo(QStringLiteral("4"), 2);
    // The amount is in cents, so 4550 is 45.50; the statement amount further down, 1250, is 12.50.
    r.Tuition = Currency::fromCents(4550);
    r.FamilyNumber = 0;
    r.Codes = padTo(QStringLiteral("AB"), 4);
    r.Year = padTo(QStringLiteral("2023"), 4);
    r.Misc = padTo(QStringLiteral("likes tap"), 64);
    r.PrevStatementDate = legacy::toDayNumber(QDate(2024, 8, 1));
    r.PrevStatementAmount = Currency::fromCents(1250);
    // The nine texts match the loop bound of 9 below; change both together.
    const char* sizes[] = {"24", "22", "26", "20", "30", "48", "50", "M", "x"};
    for (int k = 0; k < 9; ++k)
        r.Measurements[static_cast<std::size_t>(k)] = padTo(QString::fromLatin1(sizes[k]), 4);
    for (auto& s : r.Statuses)
        s = QStringLiteral(" ");
    r.Flags = padTo(QString(), 4);
    r.Spare = padTo(QString(), 50);
    return r;
}

// The same student holding these classes in slots 1, 2, ... (slot 0 their count).
inline StudentRecord makeStudentInClasses(int number, const QString& name,
                                          std::initializer_list<int> classes) {
    StudentRecord r = makeStudent(number, name);
    int slot = 0;
    // The slot number goes up before the write, which keeps slot 0 free for the count: {3, 1}
    // gives Classes[1] = 3, Classes[2] = 1 and then Classes[0] = 2. A class listed twice takes two
    // slots.
    for (int c : classes)
        r.Classes[static_cast<std::size_t>(++slot)] = static_cast<int16_t>(c);
    r.Classes[0] = static_cast<int16_t>(slot);
    return r;
}

// A class of the given minutes and price.
inline ClassRecord makeClass(int number, const QString& day, const QString& time,
                             const QString& description, const QString& sortKey, int minutes,
                             const QString& price, int enrolled = 1) {
    ClassRecord c;
    // Right-aligned in three places, then widened to four: 1 becomes two blanks, "1" and one
    // blank.
    c.Number = legacy::padTo(QString::number(number).rightJustified(3, QLatin1Char(' ')), 4);
    c.Day = day;
    c.Time = time;
    c.Description = description;
    c.Teacher = QStringLiteral("Miss Lee");
    c.Studio = QStringLiteral("Studio A1");
    c.SortKey = sortKey;
    c.Enrolled = static_cast<int16_t>(enrolled);
    // The parse result is dereferenced unchecked, so the price must be text that Currency::parse
    // accepts, such as "30.00".
    c.ClassData = ClassRecord::makeClassData(false, minutes, *Currency::parse(price), 0);
    return c;
}

} // namespace bv::test
