/*
 * Sets up a school of five students and two families on disk for query tests to search. The
 * constructor builds the records with pupil and household, appends them to the student and family
 * files, and only then opens both files through the shared context. It also sets a print font in
 * the program state. At the end, a printer for QString makes failed comparisons readable.
 */
#pragma once

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/familyrecord.h"
#include "records/studentschool.h"
#include "support/schoolenv.h"

#include <gtest/gtest.h>

namespace bv::test {

// A small school for the query window. Name order: Adams, Baker, Carter, Dunn, Evans.
//   21 Adams   age 9,  grade "4 ", 2004, classes 3 7, guardian Pat Green
//   22 Baker   age 7,  grade " 4", 1999, no classes, codes "tA", family 1
//   23 Carter  age "", grade "K ", 2004, class 5, phones 555-7777 and 555-7770
//   24 Dunn    age 12, grade "6 ", 2005, class 3, codes "A t", family 1
//   25 Evans   age 10, grade "5 ", 2003, no classes, family 2
// Families: 1 Baker (temporarily deleted, misc "tap group"), 2 Evans (misc "likes tap").
struct QuerySchool {
    SchoolEnv env;

    static StudentRecord pupil(int number, const char* name, const char* age, const char* grade,
                               const char* year, const char* codes, std::initializer_list<int> classes,
                               const char* guardian, const char* misc, int family = 0,
                               const char* postal = "62701") {
        using legacy::padTo;
        StudentRecord r = makeStudentInClasses(number, QString::fromLatin1(name), classes);
        r.Age = padTo(QString::fromLatin1(age), 2);
        // Padding goes on the right, so "4" is stored as "4 " while " 4" already fills the field;
        // the same grade is thus on file in two forms.
        r.Grade = padTo(QString::fromLatin1(grade), 2);
        r.Year = padTo(QString::fromLatin1(year), 4);
        r.Codes = padTo(QString::fromLatin1(codes), 4);
        r.Guardian = padTo(QString::fromLatin1(guardian), 30);
        r.Misc = padTo(QString::fromLatin1(misc), 64);
        // The default 0 means no family, as for Adams and Carter.
        r.FamilyNumber = int16_t(family);
        r.PostalCode = padTo(QString::fromLatin1(postal), 10);
        return r;
    }

    static FamilyRecord household(int number, const char* name, const char* misc, const char* flags) {
        using legacy::padTo;
        FamilyRecord f;
        f.Number = int16_t(number);
        f.Name = padTo(QString::fromLatin1(name), 30);
        f.MailingName = padTo(QString::fromLatin1(name), 35);
        f.Misc = padTo(QString::fromLatin1(misc), 60);
        // Flags are stored as passed, without padding, so callers give all seven characters. A "1"
        // in the second place is what makes Baker's family temporarily deleted.
        f.Flags = QString::fromLatin1(flags);
        for (auto& s : f.Statuses)
            s = QStringLiteral(" ");
        return f;
    }

    QuerySchool() {
        StudentRecord carter = pupil(23, "Carter, Cy", "", "K", "2004", "%", {5}, "Lee Brown", "TAP");
        carter.Phone1 = legacy::padTo(QStringLiteral("555-7777"), 12);
        carter.Phone2 = legacy::padTo(QStringLiteral("555-7770"), 12);
        // The records go in neither by name nor by number, so name order in a result cannot come
        // from file order. Values overlap as well: "Pat Green", "Green Pat" and "Sam Greenway", or
        // "TAP", "Tap shoes" and "likes tap", differ in word order, word ending or case. Check the
        // tests' expected matches before changing one.
        env.school.appendRecords(
            env.school.inYearStudio("STUDENTS.DAT"),
            QList<StudentRecord>{
                pupil(24, "Dunn, Di", "12", "6", "2005", "A t", {3}, "Green Pat", "", 1, "10001"),
                pupil(21, "Adams, Amy", "9", "4", "2004", "AB", {3, 7}, "Pat Green", "likes tap"),
                carter,
                pupil(22, "Baker, Ben", "7", " 4", "1999", "tA", {}, "Sam Greenway", "Tap shoes", 1,
                      "62702"),
                pupil(25, "Evans, Eve", "10", "5", "2003", "C", {}, "Jo Evans", "", 2, "44101")});
        env.school.appendRecords(env.school.inYearStudio("FAMILY.DAT"),
                                 QList<FamilyRecord>{household(2, "Evans", "likes tap", "       "),
                                                     household(1, "Baker", "tap group", " 1     ")});
        EXPECT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        EXPECT_EQ(OpenFamilyFile(env.ctx), Flow::Continue);
        env.state.print.PrintFontName = QStringLiteral("Courier New");
        env.state.print.PrintFontSize = 10;
    }
};

} // namespace bv::test

// Failures show texts as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
// GoogleTest finds PrintTo through the namespace of its argument, so it has to sit in the one
// QString belongs to, which these macros supply when Qt is built with a namespace.
QT_END_NAMESPACE
