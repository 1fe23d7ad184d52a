/*
 * Builds a small school with bank accounts on file for tests of EFT runs. The constructor changes
 * the records of the money school on disk, opens the student and family files, and then adds the
 * accounts and settings. Tests take a run's input from spec() or write a single transfer with
 * transfer(), and compare state() from before and after to see which files changed. printedToPdf
 * stands apart and works with any school environment.
 */
#pragma once

#include "core/data/familylookup.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/printfontrecord.h"
#include "income/eft.h"
#include "income/moneyschool.h"
#include "receivables/eftrun.h"
#include "support/pdftext.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace bv::test {

// Takes the account number in plain digits and scrambles it here, as the record holds it. The
// reference is a letter and a number, "S57" for a student or "F45" for a family.
inline EftAccount eftEntry(const char* holder, const char* number, const char* type,
                           const char* name, const char* reference) {
    EftAccount a;
    a.HolderName = QString::fromLatin1(holder);
    a.RoutingNumber = QStringLiteral("123456789");
    a.AccountNumber = scrambleAccountNumber(QString::fromLatin1(number));
    a.AccountType = QString::fromLatin1(type);
    a.StudFamName = QString::fromLatin1(name);
    a.AccountReference = QString::fromLatin1(reference);
    return a;
}

// What print writes, printed to a real PDF and read back.
template <class Print> QString printedToPdf(SchoolEnv& env, Print print) {
    // With no printer, printing asks what to do and then where to save. Both settings stay in
    // force in env after the call.
    env.fakes.printing.setHasPrinter(false);
    env.fakes.printing.setRealPdf(true);
    QTemporaryDir out;
    const QString pdf = out.filePath("printout.pdf");
    // The answers must be queued before print() runs, in the order the questions come up.
    env.fakes.dialogs.expectMessage("Printer Error", platform::Answer::Yes)
        .expectSaveFile("Save Printout As", pdf);
    print();
    // The PDF has to be read here, since the temporary folder is deleted when the function
    // returns.
    return PdfText(pdf);
}

// Jo (57, three classes) owes 100.00 TUITION and 20.00 COSTUMES (0.13); Max
// (60) is temporarily deleted and owes 30.00; the Bakers (45, member Ann in
// class 21) owe 50.00 TUITION ("+") and hold a credit of 10.00 COSTUMES
// marked "+"; S999 is not in this location. Apportionment is on.
struct EftSchool : MoneySchool {
    QDate day{2024, 9, 3};
    EftSchool() {
        DirectPostingWrites setUp;
        // The code below relies on the order in the file: 0 is Ann, 1 is Jo and 2 is Max.
        auto all = env.school.readRecords<StudentRecord>(students());
        // Element 0 is the number of classes and the class numbers follow it. Balances and
        // Statuses are indexed by category number, so 1 is TUITION and 3 is COSTUMES.
        all[0].Classes[0] = 1; // Ann
        all[0].Classes[1] = 21;
        all[1].Balances[1] = money("100");
        all[1].Statuses[1] = "+";
        all[1].Balances[3] = money("20");
        all[1].Statuses[3] = "+";
        all[2].Codes = "t   ";
        all[2].Balances[1] = money("30");
        all[2].Statuses[1] = "+";
        QByteArray b;
        for (const auto& r : all)
            b += r.encode();
        env.school.writeFile(students(), b);
        FamilyRecord f = env.school.readRecords<FamilyRecord>(families()).at(0);
        f.Balances[1] = money("50");
        f.Statuses[1] = "+";
        f.Balances[3] = money("-10");
        f.Statuses[3] = "+";
        env.school.writeFile(families(), f.encode());
        // The files are opened only after their new contents are written, so that ctx works with
        // the changed balances.
        EXPECT_EQ(OpenStudentFile(ctx), Flow::Continue);
        EXPECT_EQ(OpenFamilyFile(ctx), Flow::Continue);
        // Jo's account must stay first, because transfer() takes the entry at 0.
        env.school.appendRecords(
            env.school.inData("EFTRec.dat"),
            QList<EftAccount>{eftEntry("Jo Smith", "11112222", "C", "Smith, Jo", "S57"),
                              eftEntry("Lee Baker", "33334444", "S", "Baker, Lee", "F45"),
                              eftEntry("Max Cole", "55556666", "C", "Cole, Max", "S60"),
                              eftEntry("Gone Away", "77778888", "C", "Away, Gone", "S999")});
        st.config.ConfigOptions[1] = "1";
        st.config.EftProcessorCode = "SPS";
        st.print.PrintFontName = "Courier New";
        st.print.PrintFontSize = 8;
    }
    EftRunSpec spec() {
        std::array<QString, 21> lines;
        for (int c = 1; c <= 20; ++c)
            lines[c] = QStringLiteral("%1 CAT%2     ").arg(c, 2).arg(c);
        lines[1] = " 1 TUITION      $100.00";
        lines[3] = " 3 COSTUMES      $20.00";
        return EftRunSpecFor(ctx, {0, 2}, lines);
    }
    // A transfer from Jo's account, written to the day's files as the EFT
    // window writes one.
    bool transfer(const char* amount, bool credit, const char* description) {
        const EftAccount jo = ReadEftAccounts(st).at(0);
        Posting p(ctx, "a transfer");
        EftTransfer t;
        t.amount = money(amount);
        t.credit = credit;
        t.accountName = "Smith, Jo";
        t.logDescription = QString::fromLatin1(description);
        // The posting is committed only if the transfer was written; the result is false if either
        // step fails.
        return WriteEftTransfer(ctx, p, jo, t, day) && p.commit();
    }
    QString eft(const QString& name) const {
        return QDir(st.folders.EftTransactionsFolder).filePath(name);
    }
    // Maps file names to contents, so two snapshots are equal only if no byte changed and no
    // transaction file was added or removed.
    QMap<QString, QByteArray> state() const {
        QMap<QString, QByteArray> m;
        for (const QString& f : {students(), families(), trans()})
            m[QFileInfo(f).fileName()] = bytes(f);
        for (const QFileInfo& f : QDir(st.folders.EftTransactionsFolder).entryInfoList(QDir::Files))
            m[f.fileName()] = bytes(f.filePath());
        return m;
    }
};

} // namespace bv::test
