#pragma once

#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/printfontrecord.h"
#include "core/files/recordfile.h"
#include "core/settings.h"
#include "receivables/arschool.h"

#include <QRegularExpression>

namespace bv::test {

// The receivables school with balances for the runs and lists (categories
// 1..5 in use). Students in name order:
//   59 Able, Ann        family 45, class 11
//   58 Baker-Smith, Jo  family 45, classes 3 and 5
//   60 Cole, Max        +20.00 in 1, -20.00 in 2 (sum 0), class 11, codes blank
//   61 Drew, Tia        +30.00 in 1, codes "t" (temporarily deleted)
//   62 Evans, Kai       -15.00 in 1 only (a credit), codes "C"
//   63 Fox, Lu          +40.00 in 1, codes "B", class 3, an e-mail address
//   64 Gray, Al         nothing owed, class 3
//   65 Hill, Bo         family 46, class 11
//   57 Smith, Jo        +100.00 in 1, +25.00 in 3, codes "AB", classes 3 and 11
// Families: 45 "Baker, Lee" +150.00 in 1, +12.50 in 3; 46 "Hill, Ada" +60.00
// in 1 with an e-mail address. StRD2.dat also holds Max without an at sign.
struct RunSchool : ARSchool {
    RunSchool() {
        StudentRecord tia = makeStudent(61, "Drew, Tia");
        tia.Codes = "t   ";
        StudentRecord kai = makeStudent(62, "Evans, Kai");
        kai.Codes = "C   ";
        StudentRecord lu = makeStudent(63, "Fox, Lu");
        lu.Codes = "B   ";
        lu.Classes[0] = 1;
        lu.Classes[1] = 3;
        StudentRecord al = makeStudent(64, "Gray, Al");
        al.Classes[0] = 1;
        al.Classes[1] = 3;
        StudentRecord bo = makeMember(65, "Hill, Bo", 46, {11}, 45);
        for (StudentRecord* r : {&tia, &kai, &lu, &al})
            for (auto& status : r->Statuses)
                status = "V";
        owe(tia, 1, "30", "+");
        owe(kai, 1, "-15", "-");
        owe(lu, 1, "40", "+");
        FamilyRecord hill = makeFamily(46, "Hill, Ada", {65});
        owe(hill, 1, "60", "+");
        write({tia, kai, lu, al, bo}, {hill});

        StudentRecord jo = studentNo(57);
        owe(jo, 1, "100", "+");
        owe(jo, 3, "25", "+");
        StudentRecord max = studentNo(60);
        owe(max, 1, "20", "+");
        owe(max, 2, "-20", "-");
        max.Classes[0] = 1;
        max.Classes[1] = 11;
        FamilyRecord baker = familyNo(45);
        owe(baker, 1, "150", "+");
        owe(baker, 3, "12.5", "+");
        {
            DirectPostingWrites setUp;
            EXPECT_TRUE(state.files.StudentFile->put(positionOf(57), jo));
            EXPECT_TRUE(state.files.StudentFile->put(positionOf(60), max));
            EXPECT_TRUE(state.files.FamilyFile->put(1, baker));
        }
        BuildStudentsByName(state);
        BuildFamiliesByName(state);

        eMail(false, {{63, "lu@example.com"}, {60, "no address"}});
        eMail(true, {{46, "hill@example.com"}});
        state.config.StatementDate = "Sep 03 2024";
        state.config.ConfigOptions[16] = "1";
        state.config.ConfigOptions[15] = "20";
        state.print.PrintFontName = "Courier New";
        state.print.PrintFontSize = 10;
        state.print.DefaultFontName = "Courier New";
        state.access = AccessState{2, true};
    }

    // The job's font used again without a question (stored negated).
    void rememberFont(int jobId, double size) {
        PrintFontRecord remembered;
        remembered.PrintJobId = int16_t(-jobId);
        remembered.FontName = "Courier New";
        remembered.FontSize = size;
        school.appendRecords(school.inData("LastFont.Dat"), QList<PrintFontRecord>{remembered});
    }

    template <class R> static void owe(R& r, int n, const char* amount, const char* status) {
        r.Balances[std::size_t(n)] = cash(amount);
        r.Statuses[std::size_t(n)] = status;
    }

    void eMail(bool families, std::initializer_list<std::pair<int, const char*>> addresses) {
        QList<QByteArray> records;
        for (const auto& [number, address] : addresses) {
            EMailAddressRecord r;
            r.Number = int16_t(number);
            r.Address1 = legacy::padTo(QString::fromLatin1(address), 40);
            r.Address2 = legacy::padTo(QString(), 40);
            records << r.encode();
        }
        QByteArray bytes;
        for (const QByteArray& r : records)
            bytes += r;
        school.writeFile(InDataRoot(state, families ? "FmRD2.dat" : "StRD2.dat"), bytes);
    }

    // "S57" or "F45" for each recorded statement, in print order.
    QStringList statementAccounts() const {
        QStringList out;
        static const QRegularExpression family(QStringLiteral("Family (\\d{5})"));
        static const QRegularExpression student(QStringLiteral("(\\d{5}) [A-Za-z]"));
        for (const auto& doc : fakes.printing.documents()) {
            const QString all = doc->texts().join(QLatin1Char('\n'));
            if (const auto m = family.match(all); m.hasMatch())
                out << QStringLiteral("F") + QString::number(m.captured(1).toInt());
            else if (const auto n = student.match(all); n.hasMatch())
                out << QStringLiteral("S") + QString::number(n.captured(1).toInt());
        }
        return out;
    }
};

} // namespace bv::test
