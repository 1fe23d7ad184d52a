/*
 * Builds student, family, ledger and payment records with fixed dates and field widths, and a
 * school that holds them on disk. FamilySchool appends the records, opens both files and fills the
 * number lists, after which windows can be loaded on it. Its readers go back to the disk, so a
 * test sees what was stored and not what the program holds in memory.
 */
#pragma once

#include "core/data/familyfile.h"
#include "core/data/familylookup.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/transactionrecord.h"
#include "records/studentschool.h"
#include "support/families.h"
#include "support/schoolenv.h"

#include <QDir>
#include <QMap>
#include <gtest/gtest.h>

namespace bv::test {

// The text must be an amount that parse accepts, as its result is taken without a check.
inline Currency cash(const char* text) {
    return *Currency::parse(QString::fromLatin1(text));
}

// Classes go in from slot 1 and slot 0 keeps their count, so {4, 9} is stored as 2, 4, 9. The
// minutes are taken as given and not worked out from the classes.
inline StudentRecord makeMember(int number, const QString& name, int family,
                                std::initializer_list<int> classes, int minutes) {
    StudentRecord s = makeStudent(number, name);
    s.FamilyNumber = static_cast<int16_t>(family);
    int slot = 1;
    for (int c : classes)
        s.Classes[static_cast<std::size_t>(slot++)] = static_cast<int16_t>(c);
    s.Classes[0] = static_cast<int16_t>(classes.size());
    s.ClassMinutes = static_cast<int16_t>(minutes);
    for (auto& st : s.Statuses)
        st = QStringLiteral("V");
    return s;
}

// day counts from 1 September 2024: 0 is that day and 30 is 1 October.
inline AccountLedgerEntry ledgerEntry(int day, int category, const char* amount,
                                      const QString& text) {
    AccountLedgerEntry e;
    e.EntryDate = legacy::toDayNumber(QDate(2024, 9, 1).addDays(day));
    e.Category = static_cast<int16_t>(category);
    e.Amount = cash(amount);
    e.Description = legacy::padTo(text, 16);
    return e;
}

// A payment with a single category, so the total paid and the category's amount are the same.
inline TransactionRecord payment(int account, int category, const char* amount) {
    TransactionRecord t;
    t.TransDate = legacy::toDayNumber(QDate(2024, 9, 2));
    t.AccountRef = static_cast<int16_t>(account);
    t.Reference = legacy::padTo(QStringLiteral("Cash"), 16);
    t.TotalPaid = cash(amount);
    t.Category = static_cast<int16_t>(category);
    t.Amount = cash(amount);
    t.Memo = legacy::padTo(QString(), 12);
    t.Method = 4;
    return t;
}

// A school with students and families written, both files open and the
// number lists built as the record windows leave them.
struct FamilySchool : SchoolEnv {
    using SchoolEnv::SchoolEnv;
    QString path(const QString& name) const { return school.inYearStudio(name); }

    // The records must be on disk before open, which builds the lists from the files. A second
    // call adds to the files and does not replace them.
    void write(const QList<StudentRecord>& students, const QList<FamilyRecord>& families) {
        school.appendRecords(path("STUDENTS.DAT"), students);
        school.appendRecords(path("FAMILY.DAT"), families);
        open();
    }
    // Each file is opened before the number list made from it. A failed opening is recorded, but
    // the remaining steps still run.
    void open() {
        EXPECT_EQ(OpenStudentFile(ctx), Flow::Continue);
        LoadStudentNumbers(state);
        EXPECT_EQ(OpenFamilyFile(ctx), Flow::Continue);
        BuildFamilyNumbers(state);
    }
    // Returns the first record with this number. If there is none the test is marked as failed and
    // goes on with a blank record, because a function with a result cannot use ASSERT.
    StudentRecord studentNo(int number) const {
        for (const StudentRecord& s : school.readRecords<StudentRecord>(path("STUDENTS.DAT")))
            if (s.Number == number)
                return s;
        ADD_FAILURE() << "no student " << number;
        return {};
    }
    FamilyRecord familyNo(int number) const {
        for (const FamilyRecord& f : school.readRecords<FamilyRecord>(path("FAMILY.DAT")))
            if (f.Number == number)
                return f;
        ADD_FAILURE() << "no family " << number;
        return {};
    }
    QList<TransactionRecord> transactions() const {
        return school.readRecords<TransactionRecord>(path("TRANS.DAT"));
    }
    // Every file of the year-and-location folder by name, with its bytes.
    QMap<QString, QByteArray> files() const {
        // Subfolders are left out. Two of these maps, taken before and after an action, can be
        // compared to show that no file was changed, added or removed.
        QMap<QString, QByteArray> out;
        const QDir dir(school.yearStudioFolder());
        for (const QString& name : dir.entryList(QDir::Files))
            out.insert(name, school.readFile(dir.filePath(name)));
        return out;
    }
};

} // namespace bv::test
