#pragma once

#include "core/data/categoryfiles.h"
#include "core/data/transactionfile.h"
#include "income/nonstudent.h"
#include "moneyschool.h"

#include <QDir>
#include <QMap>

namespace bv::test {

// The money school with non-student categories: 1 SHOP (0.07), 4 RENTALS
// (untaxed); the others not in use. TRANS.DAT holds 1 a payment of Jo Smith,
// 2 a non-student payment in RENTALS (25.00 cash), 3 a voided one.
struct NonStudentSchool : MoneySchool {
    NonStudentSchool() {
        std::array<QString, 11> names, rates;
        for (int n = 1; n <= 10; ++n) {
            names[n] = QStringLiteral("---------");
            rates[n] = QStringLiteral("0");
        }
        names[1] = QStringLiteral("SHOP     ");
        rates[1] = QStringLiteral("0.07");
        names[4] = QStringLiteral("RENTALS  ");
        env.school.writeFile(nsic(), NonStudentCategoryFileText(names, rates));
        TransactionRecord voided =
            transaction(Sep3, 0, 0, "0", "0", 4, "Void 09/02/2024", "Void");
        env.school.appendRecords(
            trans(), QList<TransactionRecord>{
                         transaction(Sep3, 57, 1, "50", "50", 3, "1001", "Sept"),
                         transaction(Sep3, 0, 24, "25", "25", 4, "Cash", "Hall"), voided});
        OpenTransFile(ctx);
    }
    QString nsic() const { return env.school.inYearStudio("NSIC.DAT"); }
    QList<TransactionRecord> transactions() const {
        return env.school.readRecords<TransactionRecord>(trans());
    }
    // Every file of the year-and-location folder, by name.
    QMap<QString, QByteArray> folderFiles() const {
        QMap<QString, QByteArray> out;
        QDir dir(env.school.yearStudioFolder());
        for (const QString& name : dir.entryList(QDir::Files))
            out.insert(name, bytes(dir.filePath(name)));
        return out;
    }
};

// A test of the non-student windows as the non-student income window opens
// them (CallerCode "M"), the titles of the help shown kept in order.
struct NonStudentTest : ::testing::Test {
    NonStudentSchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;
    QStringList helps;

    NonStudentTest() {
        s.ctx.helpWindow = [this] { helps << s.st.help.HelpTitle; };
        s.st.handOver.CallerCode = "M";
    }
};

} // namespace bv::test
