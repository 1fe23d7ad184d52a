#pragma once

#include "core/data/categoryfiles.h"
#include "core/data/familyfile.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/values/legacy.h"
#include "income/categories.h"
#include "moneyschool.h"
#include "records/studentschool.h"
#include "support/schoolenv.h"

#include <QDir>
#include <QMap>
#include <gtest/gtest.h>

namespace bv::test {

// A small school for the runs over many accounts. MONTHS.DAT: 1 TUITION ("T"),
// 2 RECITAL (fixed 40), 3 COSTUMES (variable), 4 LATE FEE (fixed 10, or a
// percentage), 5..20 not in use. Three classes. Every balance 0 and status "V"
// unless set. Students, in file order:
//   1 Vee, Val    #10  code "A",  class 2
//   2 Pay, Pat    #11  code "a"
//   3 Plus, Pam   #12
//   4 Zed, Zoe    #13
//   5 Minus, Mo   #14
//   6 Gone, Gus   #15  code "tA" (temporarily deleted), class 2
//   7 Kid, Kim    #16  family 40, code "A", class 2
//   8 Kid, Kit    #17  family 40, classes 2 and 3
//   9 Solo, Sam   #18  family 41
//  10 Nil, Ned    #19  tuition 0
// Families: 1 Kid, Ken #40 (members 16, 17 and 99, which has no record),
// 2 Away, Al #41 (temporarily deleted, member 18), 3 Empty, Em #42 (no members).
// Tuition 100 for the students, 150, 90 and 80 for the families.
struct GlobalSchool {
    SchoolEnv env;
    ProgramState& st = env.state;
    AppContext& ctx = env.ctx;

    static constexpr int StudentCount = 10;
    static constexpr int FamilyCount = 3;

    explicit GlobalSchool(const char* lateFeeName = " 4 LATE FEE ",
                          const char* lateFeeKind = "10") {
        CategoryItems items;
        auto& [names, rates, kinds] = items.withTuitionRecitalCostumes();
        names[4] = QString::fromLatin1(lateFeeName);
        kinds[4] = QString::fromLatin1(lateFeeKind);
        names[12] = "12 EXAMS    ";
        env.school.writeFile(env.school.inYearStudio("MONTHS.DAT"), items.text());
        env.school.appendRecords(
            env.school.inYearStudio("CLASS.DAT"),
            QList<ClassRecord>{makeClass(1, "Mon", " 4:00P- 5:00P", "Tap", "1*164", 60, "40"),
                               makeClass(2, "Tue", " 4:00P- 5:00P", "Ballet", "2*164", 60, "40"),
                               makeClass(3, "Wed", " 4:00P- 5:00P", "Jazz", "3*164", 60, "40")});
        QList<StudentRecord> s{
            student(10, "Vee, Val", "A", {2}), student(11, "Pay, Pat", "a"),
            student(12, "Plus, Pam"),          student(13, "Zed, Zoe"),
            student(14, "Minus, Mo"),          student(15, "Gone, Gus", "tA", {2}),
            student(16, "Kid, Kim", "A", {2}), student(17, "Kid, Kit", "", {2, 3}),
            student(18, "Solo, Sam"),          student(19, "Nil, Ned")};
        s[6].FamilyNumber = 40;
        s[7].FamilyNumber = 40;
        s[8].FamilyNumber = 41;
        s[9].Tuition = Currency();
        env.school.appendRecords(students(), s);
        FamilyRecord ken = family(40, "Kid, Ken", "150");
        ken.Members[1] = 16;
        ken.Members[3] = 17;
        ken.Members[5] = 99;
        FamilyRecord al = family(41, "Away, Al", "90");
        al.Flags = "0100000";
        al.Members[1] = 18;
        env.school.appendRecords(families(),
                                 QList<FamilyRecord>{ken, al, family(42, "Empty, Em", "80")});
        st.setIncomeDate(QDate(2024, 9, 3));
        EXPECT_EQ(OpenStudentFile(ctx), Flow::Continue);
        LoadStudentNumbers(st);
        EXPECT_EQ(OpenFamilyFile(ctx), Flow::Continue);
    }

    static StudentRecord student(int number, const char* name, const char* code = "",
                                 std::initializer_list<int> classes = {}) {
        StudentRecord r = makeStudent(number, QString::fromLatin1(name));
        r.Tuition = Currency::fromUnits(100);
        r.Codes = legacy::padTo(QString::fromLatin1(code), 4);
        r.Classes[0] = static_cast<int16_t>(classes.size());
        int i = 1;
        for (int c : classes)
            r.Classes[static_cast<std::size_t>(i++)] = static_cast<int16_t>(c);
        for (auto& x : r.Statuses)
            x = QStringLiteral("V");
        return r;
    }
    static FamilyRecord family(int number, const char* name, const char* tuition) {
        FamilyRecord f;
        f.Number = static_cast<int16_t>(number);
        f.Name = legacy::padTo(QString::fromLatin1(name), 30);
        f.Tuition = *Currency::parse(QString::fromLatin1(tuition));
        for (auto& x : f.Statuses)
            x = "V";
        f.Flags = "0000000";
        return f;
    }

    QString students() const { return env.school.inYearStudio("STUDENTS.DAT"); }
    QString families() const { return env.school.inYearStudio("FAMILY.DAT"); }
    QString ledger(bool family, int number) const {
        return env.school.inYearStudio(
            QStringLiteral("%1%2.DAT")
                .arg(family ? QStringLiteral("FM") : QStringLiteral("ST"))
                .arg(number));
    }
    QList<StudentRecord> studentRecords() const {
        return env.school.readRecords<StudentRecord>(students());
    }
    QList<FamilyRecord> familyRecords() const {
        return env.school.readRecords<FamilyRecord>(families());
    }
    QList<AccountLedgerEntry> entries(bool family, int number) const {
        return env.school.readRecords<AccountLedgerEntry>(ledger(family, number));
    }

    // Sets a stored balance and status (position 1-based; family or student).
    void set(bool family, int position, int category, const char* balance, const char* status) {
        DirectPostingWrites setUp;
        if (family) {
            auto all = familyRecords();
            all[position - 1].Balances[category] = *Currency::parse(QString::fromLatin1(balance));
            all[position - 1].Statuses[category] = QString::fromLatin1(status);
            QByteArray b;
            for (const auto& r : all)
                b += r.encode();
            env.school.writeFile(families(), b);
        } else {
            auto all = studentRecords();
            all[position - 1].Balances[category] = *Currency::parse(QString::fromLatin1(balance));
            all[position - 1].Statuses[category] = QString::fromLatin1(status);
            QByteArray b;
            for (const auto& r : all)
                b += r.encode();
            env.school.writeFile(students(), b);
        }
        OpenStudentFile(ctx);
        OpenFamilyFile(ctx);
    }
    // Writes an entry straight into a ledger, as an earlier posting left it.
    void addEntry(bool family, int number, const AccountLedgerEntry& e) {
        env.school.appendRecords(ledger(family, number), QList<AccountLedgerEntry>{e});
    }

    QMap<QString, QByteArray> files() const { return env.school.yearStudioFiles(); }
};

} // namespace bv::test
