// The EFT account file and the day's processor files.

#include "core/data/postingjournal.h"
#include "core/values/legacy.h"
#include "core/windows/navigator.h"
#include "income/eft.h"
#include "income/windows/frmAdjust.h"
#include "moneyschool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace bv::test {
namespace {

using platform::Answer;

// Takes the account number in clear and stores it scrambled, as the record keeps it. The upload
// lines expected below show it in clear again, so the writer has to undo the scrambling.
EftAccount account(const char* holder, const char* routing, const char* number, const char* type,
                   const char* name, const char* reference) {
    EftAccount a;
    a.HolderName = QString::fromLatin1(holder);
    a.RoutingNumber = QString::fromLatin1(routing);
    a.AccountNumber = scrambleAccountNumber(QString::fromLatin1(number));
    a.AccountType = QString::fromLatin1(type);
    a.StudFamName = QString::fromLatin1(name);
    a.AccountReference = QString::fromLatin1(reference);
    return a;
}

// The school with two EFT accounts on file: record 1 is student 57 (S57), record 2 is family 45
// (F45). The tests rely on that order when they read or delete by position.
struct EftSchool : MoneySchool {
    QDate day{2024, 9, 3};
    EftSchool() {
        env.school.appendRecords(
            accounts(),
            QList<EftAccount>{account("Smith Jo", "123456789", "00012345678", "C", "Smith, Jo", "S57"),
                              account("Baker Lee", "987654321", "5555", "S", "Baker, Lee", "F45")});
    }
    QString accounts() const { return env.school.inData("EFTRec.dat"); }
    // Only builds the path; the folder itself need not exist yet.
    QString eft(const QString& name) const {
        return QDir(st.folders.EftTransactionsFolder).filePath(name);
    }
    QByteArray file(const QString& name) const { return bytes(eft(name)); }

    // Writes one transfer as a posting of its own. commit is reached only if every line could be
    // added, so true means that the whole set of files was written.
    bool write(const EftAccount& a, const EftTransfer& t) {
        Posting p(ctx, QStringLiteral("a test transfer"));
        return WriteEftTransfer(ctx, p, a, t, day) && p.commit();
    }
};

// A transfer to be taken from the account; tests set credit afterwards to turn it round. The name
// is padded to 30 because the day's log prints it at that width.
EftTransfer debit(const char* amount, const char* description) {
    EftTransfer t;
    t.amount = money(amount);
    t.accountName = legacy::padTo(QStringLiteral("Smith, Jo"), 30);
    t.achDescription = QString::fromLatin1(description);
    t.logDescription = QString::fromLatin1(description);
    return t;
}

// Covers both processors in both directions. SPS quotes each field, so a double quote inside a
// name becomes a single one. ACH has no quotes round its fields, so commas and tabs become spaces:
// "Smith, Jo" turns into "Smith  Jo" with two spaces, while quotes stay as typed. SPS writes CHK
// or Savings by account type; ACH writes CHK for both.
TEST(EftFilesTest, SpsAndAchLinesByteForByte) {
    struct Case {
        const char* processor;
        bool credit;
        const char* type;
        const char* holder;
        const char* description;
        const char* upload;
        const char* uploadName;
        // The copy has the same line with the account number masked to its last four digits. Null
        // where a case does not check it.
        const char* copy;
        const char* copyName;
    };
    const Case cases[] = {
        {"SPS", false, "C", "Smith Jo", "TUITION",
         "\"Smith Jo\",\"123456789\",\"00012345678\",\"75.50\",\"\",\"CHK\",\"0\",\"S57\",\"Debit\",\"09/03/2024\"\r\n",
         "PdSPSEFT09-03-24St1.txt",
         "\"Smith Jo\",\"123456789\",\"xxxxxxx5678\",\"75.50\",\"\",\"CHK\",\"0\",\"S57\",\"Debit\",\"09/03/2024\"\r\n",
         "CopyPdSPSEFT09-03-24St1.txt"},
        {"SPS", true, "S", "Jo \"JJ\" Smith", "Adj x",
         "\"Jo 'JJ' Smith\",\"123456789\",\"00012345678\",\"75.50\",\"\",\"Savings\",\"0\",\"S57\",\"CREDIT\",\"09/03/2024\"\r\n",
         "PdSPSEFT09-03-24St1.txt", nullptr, nullptr},
        {"ACH", false, "S", "Smith Jo", "SHOP, 2\tpairs",
         "09/03/2024,75.50,Smith Jo,DEBIT,PPD,123456789,00012345678,CHK,SHOP  2 pairs,S57\r\n",
         "PdEFT09-03-24Studio1.CSV",
         "09/03/2024,75.50,Smith Jo,DEBIT,PPD,123456789,xxxxxxx5678,CHK,SHOP  2 pairs,S57\r\n",
         "CopyPdEFT09-03-24Studio1.txt"},
        {"ACH", true, "C", "Smith, Jo", "Adj \"ok\"",
         "09/03/2024,75.50,Smith  Jo,CREDIT,PPD,123456789,00012345678,CHK,Adj \"ok\",S57\r\n",
         "PdEFT09-03-24Studio1.CSV", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upload);
        EftSchool s;
        s.st.config.EftProcessorCode = c.processor;
        EftAccount a = account(c.holder, "123456789", "00012345678", c.type, "Smith, Jo", "S57");
        EftTransfer t = debit("75.5", c.description);
        t.credit = c.credit;
        ASSERT_TRUE(s.write(a, t));
        EXPECT_EQ(s.file(c.uploadName), QByteArray(c.upload));
        if (c.copy) {
            EXPECT_EQ(s.file(c.copyName), QByteArray(c.copy));
        }
        // The log has the same name for both processors.
        const QByteArray log = s.file("PdEFT09-03-24Studio1.tmp");
        EXPECT_TRUE(log.startsWith("\"Smith, Jo                     \",\""));
        // The log shows the direction by sign, right-aligned in eight places: a credit of 75.50 is
        // "  -75.50". The upload keeps the amount positive and says CREDIT instead.
        EXPECT_TRUE(log.contains(c.credit ? "\"  -75.50\"" : "\"   75.50\"")) << log.constData();
        // Four separators between quoted fields make five fields.
        EXPECT_EQ(log.count("\",\""), 4) << "five fields";
        // The date of the waiting upload is kept twice, in this file and in the settings in
        // memory, and both have to agree.
        EXPECT_EQ(s.bytes(s.env.school.inData("ToUpload.txt")), QByteArray("\"09-03-2024\"\r\n"));
        EXPECT_EQ(s.st.config.UploadDate, "09-03-2024");
        // The upload carries full bank account numbers, so neither the group nor other users may
        // read it.
        EXPECT_EQ(QFileInfo(s.eft(c.uploadName)).permissions() &
                      (QFile::ReadGroup | QFile::ReadOther),
                  QFile::Permissions());
    }
}

TEST(EftFilesTest, ZeroAmountAndSecondLineAppend) {
    EftSchool s;
    s.st.config.EftProcessorCode = "SPS";
    const EftAccount a = ReadEftAccounts(s.st).at(0);
    ASSERT_TRUE(s.write(a, debit("50", "TUITION")));
    EftTransfer credit = debit("0", "Adj oops");
    credit.credit = true;
    // An amount of zero still gets its line, and it is added after the first one instead of
    // replacing the file.
    ASSERT_TRUE(s.write(a, credit));
    const QList<QByteArray> lines = s.file("PdSPSEFT09-03-24St1.txt").split('\n');
    // Each line ends in a line break, so splitting two lines gives a third, empty part.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains("\"50.00\"") && lines[0].contains("Debit"));
    EXPECT_TRUE(lines[1].contains("\"0.00\"") && lines[1].contains("CREDIT"));
}

TEST(EftFilesTest, TwoEntriesSameReferenceUseTheLaterOne) {
    EftSchool s;
    // Now two records carry S57, the fixture's first and this one at the end.
    s.env.school.appendRecords(
        s.accounts(), QList<EftAccount>{account("Jo Later", "111111111", "999", "C", "Smith, Jo", "S57")});
    const auto found = FindEftAccount(ReadEftAccounts(s.st), "S57");
    ASSERT_TRUE(found);
    // Names are padded to the width of the record, so the spaces are trimmed before comparing.
    EXPECT_EQ(found->HolderName.trimmed(), "Jo Later");
    // The whole reference has to match: S5 must not find S57.
    EXPECT_FALSE(FindEftAccount(ReadEftAccounts(s.st), "S5"));
}

TEST(EftFilesTest, NoEntryIsNamedAndNothingWritten) {
    EftSchool s;
    s.env.fakes.dialogs.expectMessage("EFT Operation", Answer::OK,
                                      "There is no EFT Account for S60 in EFTRec.dat.");
    EXPECT_FALSE(EftAccountOrMessage(s.ctx, "S60"));
    // Passes if the folder was never made or is there but empty; either way no transfer was
    // written.
    EXPECT_FALSE(QDir(s.st.folders.EftTransactionsFolder).exists() &&
                 !QDir(s.st.folders.EftTransactionsFolder).isEmpty());
}

// Fails each of the first six writes of a posting in turn, for both processors. The transfer must
// then report failure and leave the folder, the upload date file and the date in memory as they
// were.
TEST(EftFilesTest, AFailureAtEachFileLeavesEveryFileAsBefore) {
    for (const char* processor : {"SPS", "ACH"}) {
        for (int k = 1; k <= 6; ++k) {
            SCOPED_TRACE(QStringLiteral("%1 write %2").arg(processor).arg(k).toStdString());
            EftSchool s;
            s.st.config.EftProcessorCode = processor;
            const EftAccount a = ReadEftAccounts(s.st).at(0);
            // With a first line already there, taking back means restoring old contents, not just
            // deleting new files.
            ASSERT_TRUE(s.write(a, debit("10", "TUITION"))); // the day's first line
            // Maps every file of the folder by name to its bytes, so a file left over from the
            // failed posting shows up as well as a changed one.
            auto before = [&] {
                QMap<QString, QByteArray> m;
                for (const QFileInfo& f :
                     QDir(s.st.folders.EftTransactionsFolder).entryInfoList(QDir::Files))
                    m[f.fileName()] = s.bytes(f.filePath());
                m["ToUpload"] = s.bytes(s.env.school.inData("ToUpload.txt"));
                return m;
            };
            const auto was = before();
            // A value that no posting would write, so that even setting the same day's date again
            // would be noticed.
            s.st.config.UploadDate = "old";
            int n = 0;
            // Asked before each write; the k-th one fails and the others go through.
            s.ctx.postingWriteFault = [&](const QString&) {
                return ++n == k ? WriteFault::Fail : WriteFault::None;
            };
            s.env.fakes.dialogs.expectMessage("Data File Problem");
            EXPECT_FALSE(s.write(a, debit("20", "TUITION")));
            s.ctx.postingWriteFault = {};
            EXPECT_EQ(before(), was);
            EXPECT_EQ(s.st.config.UploadDate, "old");
        }
    }
}

// All but the last four characters become x, one for one, so the length stays visible. Four or
// fewer leave nothing to mask.
TEST(EftAccountFileTest, MaskedNumbers) {
    EXPECT_EQ(MaskedAccountNumber("12345678"), "xxxx5678");
    EXPECT_EQ(MaskedAccountNumber("5678"), "5678");
    EXPECT_EQ(MaskedAccountNumber(""), "");
}

// The answer is the text of the problem, and empty means the entry is accepted. A holder needs
// more than one letter and no commas, a routing number is nine digits, and a reference is a
// capital S or F with a number.
TEST(EftAccountFileTest, EntryChecksInOrder) {
    struct Case {
        const char* holder;
        const char* routing;
        const char* reference;
        const char* problem;
    };
    const Case cases[] = {
        {"J", "123456789", "S1", "Account Holder Name entry.  It does not"},
        {"Smith, Jo", "123456789", "S1", "You cannot use commas."},
        {"Jo Smith", "12345678", "S1", "Bank Routing Number"},
        {"Jo Smith", "12345678a", "S1", "Bank Routing Number"},
        {"Jo Smith", "123456789", "s1", "Student/Family Number"},
        {"Jo Smith", "123456789", "", "Student/Family Number"},
        {"Jo Smith", "123456789", "F108", ""},
    };
    for (const Case& c : cases) {
        const QString problem = EftEntryProblem(c.holder, c.routing, c.reference);
        if (*c.problem)
            EXPECT_TRUE(problem.contains(c.problem)) << c.holder << " " << c.routing;
        else
            EXPECT_TRUE(problem.isEmpty());
    }
}

TEST(EftAccountFileTest, WriteAndDeleteKeepTheCopyAndLog) {
    EftSchool s;
    const QByteArray before = s.bytes(s.accounts());
    EftAccount third = account("Max Cole", "222222222", "42", "C", "Cole, Max", "S60");
    // Records are numbered from 1. With two on file, 3 is the next free place, so the record is
    // added at the end.
    ASSERT_TRUE(WriteEftAccount(s.ctx, 3, third));
    EXPECT_EQ(s.bytes(s.accounts()), before + third.encode());
    EXPECT_EQ(QFileInfo(s.accounts()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());

    const QByteArray three = s.bytes(s.accounts());
    ASSERT_TRUE(DeleteEftAccount(s.ctx, 2));
    // A record is 120 bytes. Deleting the second keeps bytes 0 to 119 and everything from 240, so
    // the third moves up into its place.
    EXPECT_EQ(s.bytes(s.accounts()), three.left(120) + three.mid(240));
    // The copy holds the file as it was just before the deletion, with all three accounts.
    EXPECT_EQ(s.bytes(s.env.school.inData("CopyOfEFTRec.dat")), three);
    EXPECT_EQ(s.bytes(s.env.school.inData("XEFTNames.DAT")),
              QByteArray("\"Baker, Lee, No. F45   , 09-03-2024\"\r\n"));
    ASSERT_TRUE(DeleteEftAccount(s.ctx, 1));
    // After the first deletion the remaining account has become record 1, so the same number is
    // deleted again.
    ASSERT_TRUE(DeleteEftAccount(s.ctx, 1));
    EXPECT_EQ(s.bytes(s.accounts()), QByteArray());
    EXPECT_EQ(CountEftAccounts(s.st), 0);
}

// The adjustment window's EFT credit: asked before anything is written, then
// the ledger entry, the record and the credit lines go through one posting.
TEST(EftFilesTest, AdjustmentCreditsTheBankAccount) {
    struct Case {
        Answer offer;
        int fault; // the posting write that fails, 0 none
    };
    // Accepted, declined, and accepted with the third write failing.
    for (const Case& c : {Case{Answer::Yes, 0}, Case{Answer::No, 0}, Case{Answer::Yes, 3}}) {
        // Gives each case a different number in the trace, since the same answer occurs twice.
        SCOPED_TRACE(static_cast<int>(c.offer) * 10 + c.fault);
        EftSchool s;
        s.st.config.EftProcessorCode = "SPS";
        s.setStored(MoneySchool::Jo, 1, "50", "+");
        Navigator nav(s.st);
        s.ctx.navigator = &nav;
        frmAdjust::registerWith(nav, s.ctx);
        auto* a = qobject_cast<frmAdjust*>(nav.window("frmAdjust"));
        ASSERT_TRUE(a);
        // Jo owes 50 in category 1, the first row of the list. Taking 20 off leaves 30.
        a->txtCharge->setText("20");
        a->txtDescription->setText("refund");
        a->lstBalWindow->setCurrentRow(0);
        auto& boxes = s.env.fakes.dialogs;
        boxes.expectMessage("EFT Account", c.offer,
                            "This student is an EFT Account.  Brelvano can make an EFT "
                            "Transaction\r\nto credit this student's bank account with the $20.00?");
        // The second box comes only after Yes. Declining the bank credit does not cancel the
        // adjustment.
        if (c.offer == Answer::Yes)
            boxes.expectMessage("EFT Operation", Answer::OK, "will append this new EFT Transaction");
        int n = 0;
        if (c.fault) {
            s.ctx.postingWriteFault = [&](const QString&) {
                return ++n == c.fault ? WriteFault::Fail : WriteFault::None;
            };
            boxes.expectMessage("Data File Problem");
        } else if (c.offer == Answer::Yes) {
            boxes.expectMessage("EFT Operation Done");
        }
        a->cmdSave_Click();
        s.ctx.postingWriteFault = {};
        boxes.verifyAllUsed();
        const QByteArray upload = s.file("PdSPSEFT09-03-24St1.txt");
        // A failed write takes back all parts together: no ledger entry, no upload line, and the
        // balance still 50.
        if (c.fault) {
            EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), QByteArray());
            EXPECT_EQ(upload, QByteArray());
            EXPECT_EQ(s.stored(MoneySchool::Jo, 1).first, money("50"));
        } else {
            EXPECT_EQ(s.stored(MoneySchool::Jo, 1).first, money("30"));
            // The adjustment is stored as a negative charge, and its description tells whether the
            // bank account was credited too.
            EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)),
                      entry(Sep3, 1, "-20", c.offer == Answer::Yes ? "AdjEFTrefund" : "Adjrefund")
                          .encode());
            // Both sides must agree: with Yes the credit line is there, with No the upload has
            // none.
            EXPECT_EQ(upload.contains("\"20.00\"") && upload.contains("CREDIT"),
                      c.offer == Answer::Yes);
            if (c.offer == Answer::Yes) {
                EXPECT_TRUE(s.file("PdEFT09-03-24Studio1.tmp")
                                .endsWith("\"  -20.00\",\"Adj refund TUITION\"\r\n"));
            }
        }
        nav.unload("frmAdjust");
        // The window is deleted through a deferred event. Sending it here destroys the window
        // while the navigator and the school it uses still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace bv::test
