/*
 * Sets up a program folder, a data folder and a names state that points at them, and supplies
 * ready-made contact records. Building a NamesEnv writes the configuration and path files; tests
 * then store records with writeContacts, run the code on nc, and compare the file's bytes or what
 * contacts() reads back.
 */
#pragma once

#include "core/files/layouts/nonstudrecord.h"
#include "core/values/legacy.h"
#include "core/settings.h"
#include "namesfile/namesstartup.h"
#include "namesfile/namesstate.h"
#include "support/schoolenv.h"

#include <QDir>
#include <QFile>

namespace bv::test {

// A program folder and data folder as the office program leaves them, with the
// names-file program's state pointing at them (the clock at 10:00 on 3 Sep 2024).
struct NamesEnv : SchoolEnv {
    // Has to be declared before nc, which is built from it.
    NamesFileState names;
    NamesContext nc{ctx, names};

    NamesEnv() {
        UseNamesFileProfile(state);
        QDir().mkpath(school.inData("NonStud"));
        names.NonStudFolder = school.inData("NonStud");
        school.writeFile(school.inProgram("BVWStud.ini"), StartingConfiguration(school.dataRoot()));
        school.writeFile(school.inProgram("UserPath.ini"),
                         "\"" + school.dataRoot().toUtf8() + "\"\r\n");
    }
    QString namesFile() const { return school.inData("NonStud/NonStuds.DAT"); }
    void writeContacts(const QList<NonStudRecord>& records) const {
        QFile::remove(namesFile());
        school.appendRecords(namesFile(), records);
    }
    QList<NonStudRecord> contacts() const { return school.readRecords<NonStudRecord>(namesFile()); }
};

// The stored age of 40 does not fit the default birth date, which makes 44 at the fixture's clock,
// so a refresh can be seen. Carried numbers, balances and statuses are filled, so losing them in a
// save changes the bytes.
inline NonStudRecord contact(int number, const QString& name, const QDate& birth = QDate(1980, 9, 3)) {
    NonStudRecord r;
    r.Number = int16_t(number);
    r.Name = name;
    r.Address = "12 Elm St";
    r.City = "Springfield";
    r.State = "IL";
    r.PostalCode = "62701";
    r.Guardian = "--";
    r.HomePhone = "555-0101";
    r.WorkPhone = "--";
    r.Phone3 = "--";
    r.BirthDate = legacy::toDayNumber(birth);
    r.Age = "40";
    r.Grade = "--";
    r.DateEntered = legacy::toDayNumber(QDate(2020, 1, 6));
    r.Codes = "AB";
    r.YearEntered = "2020";
    r.Comments = "Teacher";
    r.EMail = "x@example.com";
    r.CarriedNumbers[3] = 7;
    r.Balances[2] = Currency::fromUnits(5);
    for (auto& s : r.Statuses)
        s = "P";
    r.Spare = QString(76, ' ');
    return r;
}

} // namespace bv::test
