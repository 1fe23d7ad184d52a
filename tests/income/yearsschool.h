#pragma once

#include "auditschool.h"
#include "core/files/paths.h"
#include "income/yearreceipts.h"

#include <QDir>

namespace bv::test {

// The money school for the calendar-year receipts and reports. MONTHS.DAT:
// 1 TUITION and 2 CLASSES (both kind "T"), 3 COSTUMES, 4 not in use, 5 SHOP
// (0.07); NSIC.DAT: 1 SHOP (0.07), 4 RENTALS. Year 2023-24 has its own folder
// for location 1 (students 57 and 60 and family 45 again); the year list
// names the current year, 2023-24, 2024-25 (made by the tests that need it)
// and 2025-26 (which has no folder). The spreadsheet's font (job 58) is
// remembered: no font question.
struct YearsSchool : AuditSchool {
    YearsSchool() {
        CategoryItems items;
        items.withTuitionRecitalCostumes();
        items.names[2] = " 2 CLASSES  ";
        items.kinds[2] = "T";
        items.names[5] = " 5 SHOP     ";
        items.rates[5] = "0.07";
        env.school.writeFile(env.school.inYearStudio("MONTHS.DAT"), items.text());
        // The current files hold no transactions of the tests but what they add.
        env.school.writeFile(trans(), QByteArray());
        st.config.YearList = QStringList{"0000-00", "2023-24", "2024-25", "2025-26"};
        st.config.LocationNames = QStringList{"Main Studio", "Uptown"};
        st.config.LocationCount = 1;
        st.config.SchoolName = "Starlight Dance";
        QDir().mkpath(folder("2023-24"));
        QByteArray fonts = env.school.readFile(env.school.inData("LastFont.Dat"));
        PrintFontRecord font;
        font.PrintJobId = -58;
        font.FontName = "Courier New";
        font.FontSize = 8;
        env.school.writeFile(env.school.inData("LastFont.Dat"), fonts + font.encode());
        env.school.appendRecords(QDir(folder("2023-24")).filePath("STUDENTS.DAT"),
                                 QList<StudentRecord>{student(57, "Smith, Jo"),
                                                      student(60, "Cole, Max")});
        FamilyRecord f;
        f.Number = 45;
        f.Name = legacy::padTo("Baker, Lee", 30);
        env.school.appendRecords(QDir(folder("2023-24")).filePath("FAMILY.DAT"),
                                 QList<FamilyRecord>{f});
    }
    // A year's location folder (made by the test when it needs one).
    QString folder(const QString& year, int location = 1) const {
        return env.school.dataRoot() + "/" + year + "/STUDIO" + QString::number(location);
    }
    void addTransactions(const QString& folderPath, const QList<TransactionRecord>& list) {
        QDir().mkpath(folderPath);
        env.school.appendRecords(QDir(folderPath).filePath("TRANS.DAT"), list);
    }
    // A payment of the account (student number, negated family number).
    static TransactionRecord paid(int year, int month, int dayOfMonth, int account, int category,
                                  const char* amount) {
        return transaction(day(year, month, dayOfMonth), account, category, amount, amount, Cash,
                           "Cash", "");
    }
};

} // namespace bv::test
