#pragma once

#include "core/data/categoryfiles.h"
#include "core/data/familyfile.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/values/legacy.h"
#include "records/studentschool.h"
#include "support/schoolenv.h"

#include <gtest/gtest.h>

#include <functional>

namespace bv::test {

inline Currency money(const char* text) {
    return *Currency::parse(QString::fromLatin1(text));
}

// A card on file as the card status window stores it.
inline CreditCardOnFile cardOnFile(const char* kind, int number, const char* clear,
                                   const char* expiry, const char* holder) {
    CreditCardOnFile c;
    c.Kind = QString::fromLatin1(kind);
    c.AccountNumber = static_cast<int16_t>(number);
    c.setClearNumber(QString::fromLatin1(clear));
    c.Expiry = QString::fromLatin1(expiry);
    c.Holder = legacy::padTo(QString::fromLatin1(holder), 30);
    c.Marker = CreditCardOnFile::ScrambledMarker;
    return c;
}

// The heading line of a card batch file.
inline const QByteArray CardBatchHeadingBytes =
    "!BATCH\tauthtype\tcard-amount\tcard-name\tcard-address1\tcard-city\tcard-state\t"
    "card-zip\tcard-number\tcard-exp\tcard-cvv\r\n";

// 3 Sep 2024, the income date of the money tests.
inline constexpr double Sep3 = 45538;

inline AccountLedgerEntry entry(double day, int category, const char* amount, const char* memo) {
    AccountLedgerEntry e;
    e.EntryDate = day;
    e.Category = static_cast<int16_t>(category);
    e.Amount = money(amount);
    e.Description = legacy::padTo(QString::fromLatin1(memo), 16);
    return e;
}

inline TransactionRecord transaction(double day, int account, int category, const char* amount,
                                     const char* total, int method, const char* reference,
                                     const char* memo) {
    TransactionRecord t;
    t.TransDate = day;
    t.AccountRef = static_cast<int16_t>(account);
    t.Category = static_cast<int16_t>(category);
    t.Amount = money(amount);
    t.TotalPaid = money(total);
    t.Method = static_cast<int16_t>(method);
    t.Reference = legacy::padTo(QString::fromLatin1(reference), 16);
    t.Memo = legacy::padTo(QString::fromLatin1(memo), 12);
    return t;
}

// MONTHS.DAT items with every category out of use, untaxed and variable, for a
// test to name the ones it needs.
struct CategoryItems {
    std::array<QString, 21> names, rates, kinds;
    CategoryItems() {
        for (int n = 1; n <= 20; ++n) {
            names[n] = QString::number(n).rightJustified(2) + QStringLiteral(" ---------");
            rates[n] = "0";
            kinds[n] = "V";
        }
    }
    // 1 TUITION ("T"), 2 RECITAL (fixed 40), 3 COSTUMES (variable).
    CategoryItems& withTuitionRecitalCostumes() {
        names[1] = " 1 TUITION  ";
        kinds[1] = "T";
        names[2] = " 2 RECITAL  ";
        kinds[2] = "40";
        names[3] = " 3 COSTUMES ";
        return *this;
    }
    QByteArray text() const { return IncomeCategoryFileText(names, rates, kinds); }
};

// MONTHS.DAT of the money tests: 1 TUITION ("T", untaxed), 2 RECITAL (fixed
// 40, 0.07), 3 COSTUMES (variable, 0.13), 4 LATE FEE (fixed 10), 5 SHOP
// (variable, 0.07); 6..20 not in use ("---------").
inline QByteArray MoneyCategoryFileText() {
    CategoryItems items;
    auto& [names, rates, kinds] = items.withTuitionRecitalCostumes();
    rates[2] = "0.07";
    rates[3] = "0.13";
    names[4] = " 4 LATE FEE ";
    kinds[4] = "10";
    names[5] = " 5 SHOP     ";
    rates[5] = "0.07";
    return items.text();
}

// A school for the money tests. MONTHS.DAT: 1 TUITION ("T", untaxed),
// 2 RECITAL (fixed 40, 0.07), 3 COSTUMES (variable, 0.13), 4 LATE FEE (fixed
// 10), 5 SHOP (variable, 0.07); 6..20 not in use. Students: 58 Ann Able (in
// family 45), 57 Jo Smith, 60 Max Cole; family 45 Lee Baker. Every status "V".
struct MoneySchool {
    SchoolEnv env;
    ProgramState& st = env.state;
    AppContext& ctx = env.ctx;

    enum Account { Jo, Max, Bakers };

    MoneySchool() {
        env.school.writeFile(env.school.inYearStudio("MONTHS.DAT"), MoneyCategoryFileText());
        StudentRecord ann = student(58, "Able, Ann");
        ann.FamilyNumber = 45;
        StudentRecord jo = student(57, "Smith, Jo");
        jo.Classes[0] = 3;
        jo.Classes[1] = 11;
        jo.Classes[2] = 12;
        jo.Classes[3] = 14;
        env.school.appendRecords(students(), QList<StudentRecord>{ann, jo, student(60, "Cole, Max")});
        FamilyRecord f;
        f.Number = 45;
        f.Name = legacy::padTo(QStringLiteral("Baker, Lee"), 30);
        f.Tuition = money("120");
        for (auto& s : f.Statuses)
            s = "V";
        f.Flags = "0000000";
        f.Members[1] = 58;
        env.school.appendRecords(families(), QList<FamilyRecord>{f});
        st.setIncomeDate(QDate(2024, 9, 3));
        EXPECT_EQ(OpenStudentFile(ctx), Flow::Continue);
        EXPECT_EQ(OpenFamilyFile(ctx), Flow::Continue);
    }
    static StudentRecord student(int number, const char* name) {
        StudentRecord r = makeStudent(number, QString::fromLatin1(name));
        for (auto& s : r.Statuses)
            s = QStringLiteral("V");
        return r;
    }
    QString students() const { return env.school.inYearStudio("STUDENTS.DAT"); }
    QString families() const { return env.school.inYearStudio("FAMILY.DAT"); }
    QString trans() const { return env.school.inYearStudio("TRANS.DAT"); }
    QString ledger(Account a) const {
        return env.school.inYearStudio(a == Jo ? "ST57.DAT" : a == Max ? "ST60.DAT" : "FM45.DAT");
    }
    QByteArray bytes(const QString& path) const { return env.school.readFile(path); }

    // The account as the record window shows it before it opens a posting window.
    void show(Account a) {
        st.handOver.CallerCode = a == Bakers ? "F" : "S";
        st.handOver.CallerCode2.clear();
        if (a == Bakers) {
            ASSERT_TRUE(GetFamily(st, 1));
            st.family.CurrentFamilyRecord = 1;
            st.family.CurrentFamilyNumber = 45;
            st.family.FamilyBalances = st.files.FamilyRec.Balances;
            st.family.FamilyStatuses = st.files.FamilyRec.Statuses;
            st.family.FamilyClasses = {2, 21, 0, 23};
        } else {
            const int position = a == Jo ? 2 : 3;
            ASSERT_TRUE(GetStudent(st, position));
            st.student.CurrentStudentRecord = position;
            st.student.CurrentStudentNumber = a == Jo ? 57 : 60;
            st.student.StudentBalances = st.files.StudentRec.Balances;
            st.student.StudentStatuses = st.files.StudentRec.Statuses;
            for (int i = 0; i < 26; ++i)
                st.student.StudentSchedule[i] = st.files.StudentRec.Classes[i];
        }
        st.RecordChanged = 0;
    }
    // The stored balance and status of a category.
    std::pair<Currency, QString> stored(Account a, int category) const {
        if (a == Bakers) {
            const FamilyRecord f = env.school.readRecords<FamilyRecord>(families()).at(0);
            return {f.Balances[category], f.Statuses[category]};
        }
        const StudentRecord s = env.school.readRecords<StudentRecord>(students()).at(a == Jo ? 1 : 2);
        return {s.Balances[category], s.Statuses[category]};
    }
    // Sets a stored balance and status, and the memory of the shown account.
    void setStored(Account a, int category, const char* balance, const char* status) {
        rewriteStored(a, [&](CategoryBalances& balances, CategoryStatus& statuses) {
            balances[category] = money(balance);
            statuses[category] = status;
        });
        show(a);
    }
    // An account's ledger entries and payments as postings leave them: the
    // entries in its ledger, the payments in TRANS.DAT, and its stored balance
    // raised by each entry and lowered by each payment, with the status of its sign.
    void posted(Account a, const QList<AccountLedgerEntry>& entries,
                const QList<TransactionRecord>& payments = {}) {
        DirectPostingWrites setUp;
        env.school.appendRecords(ledger(a), entries);
        if (!payments.isEmpty())
            env.school.appendRecords(trans(), payments);
        rewriteStored(a, [&](CategoryBalances& balances, CategoryStatus& statuses) {
            auto change = [&](int category, Currency amount) {
                balances[category] += amount;
                const Currency b = balances[category];
                statuses[category] = b > Currency() ? "+" : b < Currency() ? "-" : "Z";
            };
            for (const AccountLedgerEntry& e : entries)
                change(e.Category, e.Amount);
            for (const TransactionRecord& t : payments)
                change(t.Category, -t.Amount);
        });
    }

private:
    // Rewrites the account's stored balances and statuses, then opens both files again.
    void rewriteStored(Account a,
                       const std::function<void(CategoryBalances&, CategoryStatus&)>& change) {
        DirectPostingWrites setUp;
        if (a == Bakers) {
            FamilyRecord f = env.school.readRecords<FamilyRecord>(families()).at(0);
            change(f.Balances, f.Statuses);
            env.school.writeFile(families(), f.encode());
        } else {
            auto all = env.school.readRecords<StudentRecord>(students());
            StudentRecord& s = all[a == Jo ? 1 : 2];
            change(s.Balances, s.Statuses);
            QByteArray b;
            for (const auto& r : all)
                b += r.encode();
            env.school.writeFile(students(), b);
        }
        OpenStudentFile(ctx);
        OpenFamilyFile(ctx);
    }
};

} // namespace bv::test
