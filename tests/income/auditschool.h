#pragma once

#include "core/files/layouts/printfontrecord.h"
#include "income/transactions.h"
#include "nonstudentschool.h"

#include <QDir>
#include <QFileInfo>

namespace bv::test {

inline double day(int year, int month, int dayOfMonth) {
    return legacy::toDayNumber(QDate(year, month, dayOfMonth));
}

// A stored allocation as the payment windows write it: the shared tax split
// of `paid` at the category's rate.
inline TransactionRecord taxed(double when, int account, int category, const char* paid,
                               const char* rate, const char* total, int method,
                               const char* reference, const char* memo) {
    TransactionRecord t = transaction(when, account, category, paid, total, method, reference, memo);
    const TaxSplit split = SplitTax(t.Amount, QString::fromLatin1(rate));
    t.Amount = split.amount;
    t.Tax = split.tax;
    return t;
}

// The non-student school (1 Jo's check 1001 of 50.00, 2 RENTALS 25.00 cash,
// 3 a voided cash payment, all on 3 Sep 2024) with the rest of a year's income:
//  4, 5  the Bakers' check 2002 of 100.00 split: TUITION 80.00, COSTUMES 20.00 (0.13)
//  6     Max's SHOP 10.70 (0.07) by Visa, memo "Void shoes" (a real payment)
//  7     Jo's RECITAL 40.00 (0.07) cash on 4 Sep
//  8     5.00 Auto CC from student 99, whom no record has
//  9     7.00 EFT from family 77, which no record has
// 10     3.00 AmEx in category 6, not in use
// 11     2.00 MasterCard, 3 Sep; 12  4.00 Discover, 1 Oct; 13  6.00 cash, 15 Sep 2023
struct AuditSchool : NonStudentSchool {
    AuditSchool() {
        env.school.appendRecords(
            trans(),
            QList<TransactionRecord>{
                transaction(Sep3, -45, 1, "80", "100", Check, "2002", "Oct"),
                taxed(Sep3, -45, 3, "20", "0.13", "100", Check, "2002", "Costume"),
                taxed(Sep3, 60, 5, "10.70", "0.07", "10.70", Visa, "4111", "Void shoes"),
                taxed(Sep3 + 1, 57, 2, "40", "0.07", "40", Cash, "Cash", ""),
                transaction(Sep3, 99, 1, "5", "5", AutoCreditCard, "Auto Credit Card", ""),
                transaction(Sep3, -77, 1, "7", "7", Eft, "Auto EFT", ""),
                transaction(Sep3, 57, 6, "3", "3", AmericanExpress, "8888", ""),
                transaction(Sep3, 57, 1, "2", "2", MasterCard, "CC Pay", ""),
                transaction(day(2024, 10, 1), 57, 1, "4", "4", Discover, "6011", ""),
                transaction(day(2023, 9, 15), 57, 1, "6", "6", Cash, "Cash", "")});
        OpenTransFile(ctx);
        st.folders.CurrentLocation = 1;
        st.access.AccessLevel = 2;
        st.config.ConfigOptions[16] = "1"; // no copies question
        st.print.PrintFontName = "Courier New"; // as start-up leaves it
        st.print.PrintFontSize = 10;
        rememberFonts(0);
    }
    // The print jobs of the audits window remembered without their reminder.
    void rememberFonts(int horizontalAdjust, float size = 8) {
        QByteArray records;
        for (int job : {32, 33}) {
            PrintFontRecord r;
            r.PrintJobId = static_cast<int16_t>(-job);
            r.FontName = "Courier New";
            r.FontSize = size;
            r.HorizontalAdjust = static_cast<int16_t>(horizontalAdjust);
            records += r.encode();
        }
        env.school.writeFile(env.school.inData("LastFont.Dat"), records);
    }
    // Every file under the program and data folders, by path.
    QMap<QString, QByteArray> allFiles() const {
        QMap<QString, QByteArray> out;
        for (const QString& top : {env.school.programFolder(), env.school.dataRoot()}) {
            std::function<void(const QDir&)> walk = [&](const QDir& dir) {
                for (const QFileInfo& f :
                     dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
                    if (f.isDir())
                        walk(QDir(f.filePath()));
                    else
                        out.insert(f.filePath(), bytes(f.filePath()));
                }
            };
            walk(QDir(top));
        }
        return out;
    }
};

} // namespace bv::test
