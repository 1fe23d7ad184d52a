/*
 * Drives the charge window against a small school on disk and checks the ledger bytes, the
 * account's record, the balances in memory and the help or message boxes that follow. The base
 * fixture stands in for the window that opens a charge: it reads the account's record, copies its
 * balances into the program state and sets the caller code before the window loads. A second
 * fixture registers the real student and charge windows with a navigator, so that the opening and
 * the return run through it. Stored values must be set before a window is opened, because the
 * balances are copied at that point.
 */
#include "core/data/categoryfiles.h"
#include "core/data/postingjournal.h"
#include "core/data/familyfile.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/values/legacy.h"
#include "core/windows/clicklabel.h"
#include "core/windows/frmSelectDate.h"
#include "core/windows/navigator.h"
#include "core/data/studentfile.h"
#include "office/windows/mainstartup.h"
#include "income/windows/frmCharge.h"
#include "records/studentschool.h"
#include "records/windows/frmSRD.h"
#include "support/schoolenv.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <cstring>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The text must parse, since the result is dereferenced unchecked.
Currency money(const char* text) {
    return *Currency::parse(QString::fromLatin1(text));
}

// One ledger entry byte by byte: the day number as a little-endian double, the
// category as 16 bits, the amount in ten-thousandths as 64 bits, 16 characters.
QByteArray entryBytes(double day, int16_t category, int64_t raw, const char* memo) {
    // 8 + 2 + 8 + 16 = 34 bytes. Filling with spaces first pads a short memo; a memo of more than
    // 16 characters would run past the end. The numbers are copied as they lie in memory, so the
    // expected bytes hold on a little-endian machine.
    QByteArray b(34, ' ');
    std::memcpy(b.data(), &day, 8);
    std::memcpy(b.data() + 8, &category, 2);
    std::memcpy(b.data() + 10, &raw, 8);
    std::memcpy(b.data() + 18, memo, std::strlen(memo));
    return b;
}

// Whole days counted from 30 December 1899, so adding or subtracting 1 moves one calendar day.
const double Sep3 = 45538; // 3 Sep 2024

// MONTHS.DAT: 1 tuition, 2 fixed 40, 3 COSTUMES variable, 4 not in use.
void writeCategories(const SchoolFixture& school) {
    // Categories are numbered from 1, so slot 0 stays empty and 21 slots hold 20 categories.
    std::array<QString, 21> names, rates, kinds;
    for (int n = 1; n <= 20; ++n) {
        // Dashes for a name mark a category as not in use, and a charge to it is refused.
        // Categories 4 to 20 stay this way.
        names[n] = QString::number(n).rightJustified(2) + QStringLiteral(" ---------");
        rates[n] = "0";
        kinds[n] = "V";
    }
    names[1] = " 1 TUITION  ";
    kinds[1] = "T";
    names[2] = " 2 RECITAL  ";
    // A fixed category carries its amount here, in the kind, and not in the rates. It is what gets
    // posted when the amount box is left empty.
    kinds[2] = "40";
    names[3] = " 3 COSTUMES ";
    school.writeFile(school.inYearStudio("MONTHS.DAT"), IncomeCategoryFileText(names, rates, kinds));
}

FamilyRecord makeFamily(int number, const char* name) {
    FamilyRecord f;
    f.Number = static_cast<int16_t>(number);
    f.Name = name;
    // The amount a family charge to category 1 takes when none is typed.
    f.Tuition = money("120");
    for (auto& s : f.Statuses)
        s = "V";
    f.Flags = "0000000";
    return f;
}

// A school with two students and one family, ready for a charge window. Jo Smith and the Baker
// family both have number 7, so their ledgers differ only by prefix, ST7.DAT and FM7.DAT, and a
// mix-up of the two account kinds shows in the files.
struct ChargeWindowTest : ::testing::Test {
    SchoolEnv env;
    // Refers into env, so it must stay declared after it.
    ProgramState& st = env.state;
    // One line for each help window opened, with the title and the range of help lines asked for.
    QStringList helps;

    void SetUp() override {
        writeCategories(env.school);
        env.school.writeConvertedAddressFile();
        // Ann is written first, so Jo is record 2 with number 7; code that confuses position with
        // number reads the wrong student.
        StudentRecord other = makeStudent(3, "Able, Ann");
        StudentRecord jo = makeStudent(7, "Smith, Jo");
        for (int n = 1; n <= 20; ++n)
            jo.Statuses[n] = "V";
        env.school.appendRecords(students(), QList<StudentRecord>{other, jo});
        env.school.appendRecords(families(),
                                 QList<FamilyRecord>{makeFamily(7, "Baker, Lee")});
        env.state.setIncomeDate(QDate(2024, 9, 3));
        // Runs in place of a modal window, so no test waits for a click. The help request is read
        // from the program state, which must be filled in before the help window is opened.
        env.fakes.dialogs.setModalHandler([this](QWidget* w) {
            if (w->objectName() == "frmHelp")
                helps << st.help.HelpTitle + QStringLiteral(" %1-%2 top %3")
                                                 .arg(st.help.HelpFirstLine)
                                                 .arg(st.help.HelpLastLine)
                                                 .arg(st.help.HelpTopTwips);
            return 0;
        });
    }
    QString students() const { return env.school.inYearStudio("STUDENTS.DAT"); }
    QString families() const { return env.school.inYearStudio("FAMILY.DAT"); }

    // The account shown in the record window the charge window was opened from.
    void showAccount(bool family) {
        // Both files must be open before a record is read below.
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        ASSERT_EQ(OpenFamilyFile(env.ctx), Flow::Continue);
        // The caller code tells the charge window whether a family or a student is being charged.
        st.handOver.CallerCode = family ? "F" : "S";
        st.handOver.CallerCode2.clear();
        if (family) {
            // The argument is the position in the file, not the account number: the family is
            // record 1 with number 7.
            ASSERT_TRUE(GetFamily(st, 1));
            st.family.CurrentFamilyRecord = 1;
            st.family.CurrentFamilyNumber = 7;
            // Copied from the record just read, so GetFamily has to come first.
            st.family.FamilyBalances = st.files.FamilyRec.Balances;
            st.family.FamilyStatuses = st.files.FamilyRec.Statuses;
        } else {
            ASSERT_TRUE(GetStudent(st, 2));
            st.student.CurrentStudentRecord = 2;
            st.student.CurrentStudentNumber = 7;
            st.student.StudentBalances = st.files.StudentRec.Balances;
            st.student.StudentStatuses = st.files.StudentRec.Statuses;
        }
    }
    // Opens a charge window without showing it, which is why Form_Load is called by hand. A failed
    // ASSERT in showAccount returns only from there, and the window is still built. The caller
    // owns the window.
    std::unique_ptr<frmCharge> open(bool family) {
        showAccount(family);
        auto w = std::make_unique<frmCharge>(env.ctx);
        w->Form_Load();
        return w;
    }
    // Puts a balance and status straight into the record file, past the posting code. Call it
    // before open(), which copies the balances into memory. Without a tuition the stored one
    // stays.
    void setStored(bool family, int category, const char* balance, const char* status,
                   const char* tuition = nullptr) {
        if (family) {
            FamilyRecord f = env.school.readRecords<FamilyRecord>(families()).at(0);
            f.Balances[category] = money(balance);
            f.Statuses[category] = status;
            if (tuition)
                f.Tuition = money(tuition);
            DirectPostingWrites setUp;
            env.school.writeFile(families(), f.encode());
        } else {
            auto all = env.school.readRecords<StudentRecord>(students());
            all[1].Balances[category] = money(balance);
            all[1].Statuses[category] = status;
            if (tuition)
                all[1].Tuition = money(tuition);
            // The file is rewritten from its first two records, so this suits only tests whose
            // student file holds just those two.
            env.school.writeFile(students(), all[0].encode() + all[1].encode());
        }
    }
    // Reads the file again rather than the program state, so it shows what really reached the
    // disk. The status pointer is written without a check and must not be null.
    Currency storedBalance(bool family, int category, QString* status) const {
        if (family) {
            const FamilyRecord f = env.school.readRecords<FamilyRecord>(families()).at(0);
            *status = f.Statuses[category];
            return f.Balances[category];
        }
        const StudentRecord s = env.school.readRecords<StudentRecord>(students()).at(1);
        *status = s.Statuses[category];
        return s.Balances[category];
    }
};

} // namespace

// Loading shows a credit with its minus sign, turns "Smith, Jo" into "Jo Smith" for the title and
// chooses no category, so that the user has to pick one for each charge.
TEST_F(ChargeWindowTest, LoadShowsTheAccountTheCategoriesAndTheDate) {
    setStored(false, 3, "-25", "-");
    auto w = open(false);
    EXPECT_EQ(w->windowTitle(), "Post A Charge for Jo Smith");
    ASSERT_EQ(w->lstBalWindow->count(), 20);
    EXPECT_EQ(w->lstBalWindow->item(0)->text(), " 1 TUITION        - 0 -");
    EXPECT_EQ(w->lstBalWindow->item(2)->text(), " 3 COSTUMES     -$25.00");
    EXPECT_EQ(w->lstBalWindow->currentRow(), -1);
    EXPECT_EQ(w->lblLabelDate->text(), "The date of this charge will be Sep 03 2024.");
    // The memo field of a ledger entry has 16 characters.
    EXPECT_EQ(w->txtDescription->maxLength(), 16);

    auto f = open(true);
    EXPECT_EQ(f->windowTitle(), "Post A Charge for Lee Baker");
}

// Each charge saved on a freshly opened window: posted ones append their 34
// bytes to the account's ledger and move the balance and status in the
// record; refused ones show the help and change no byte.
TEST_F(ChargeWindowTest, PostingACharge) {
    struct Case {
        const char* what;
        bool family;
        // The list row from 0, one less than the category number; -1 chooses nothing.
        int row;
        const char* amount;
        const char* memo;
        const char* startBalance; // in the chosen category, status "+"/"-"; nullptr = never posted
        const char* tuition;
        // Posted: the amount in the ledger, the balance and status after. nullptr = refused.
        const char* posted;
        const char* balance;
        const char* status;
    };
    // A single charge may reach 8000 and the balance 8900: 900 + 8000 passes, 900.01 + 8000 does
    // not. Against a credit of 25, a charge of 25 gives 0 with status Z and a charge of 10 gives
    // -15, still a credit. With the amount left empty, category 1 takes the account's tuition
    // unless that is 0, category 2 its fixed 40, and category 3 has nothing to offer and is
    // refused.
    const QList<Case> cases = {
        {"student 7", false, 2, "25.00", "COSTUME", nullptr, nullptr, "25", "25", "+"},
        {"family 7", true, 2, "25.00", "COSTUME", nullptr, nullptr, "25", "25", "+"},
        {"8000", false, 2, "8000", "", nullptr, nullptr, "8000", "8000", "+"},
        {"8000.01", false, 2, "8000.01", "", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"to 8900", false, 2, "8000", "", "900", nullptr, "8000", "8900", "+"},
        {"to 8900.01", false, 2, "8000", "", "900.01", nullptr, nullptr, nullptr, nullptr},
        {"0.004", false, 2, "0.004", "", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"0.01", false, 2, "0.01", "", nullptr, nullptr, "0.01", "0.01", "+"},
        {"no figure", false, 2, "0.01abc", "", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"cancels a credit", false, 2, "25", "", "-25", nullptr, "25", "0", "Z"},
        {"part of a credit", false, 2, "10", "", "-25", nullptr, "10", "-15", "-"},
        {"tuition offered", false, 0, "", "Sept", nullptr, "45.50", "45.5", "45.5", "+"},
        {"family tuition offered", true, 0, "", "", nullptr, nullptr, "120", "120", "+"},
        {"no tuition", false, 0, "", "", nullptr, "0", nullptr, nullptr, nullptr},
        {"typed beats tuition", false, 0, "30", "", nullptr, "45.50", "30", "30", "+"},
        {"fixed offered", false, 1, "", "", nullptr, nullptr, "40", "40", "+"},
        {"variable needs an amount", false, 2, "", "", nullptr, nullptr, nullptr, nullptr,
         nullptr},
        {"not in use", false, 3, "10", "", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"no category", false, -1, "10", "", nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh school for each case.
        QFile::remove(env.school.inYearStudio(c.family ? "FM7.DAT" : "ST7.DAT"));
        const int category = c.row + 1;
        // Row -1 gives category 0, for which there is no balance to set up.
        if (category >= 1) {
            // Only the chosen category is put back; other categories, and the tuition when the
            // case names none, stay as earlier cases left them. A case that depends on the tuition
            // must therefore name it.
            if (c.startBalance)
                setStored(c.family, category, c.startBalance,
                          QString(c.startBalance).startsWith('-') ? "-" : "+", c.tuition);
            else
                setStored(c.family, category, "0", "V", c.tuition);
        }
        // Taken after the setup and before the save, so that any difference comes from the charge.
        const QByteArray beforeStudents = env.school.readFile(students());
        const QByteArray beforeFamilies = env.school.readFile(families());
        helps.clear();
        // Opened after setStored, so that the window works with the balance of this case.
        auto w = open(c.family);
        if (c.row >= 0)
            w->lstBalWindow->setCurrentRow(c.row);
        w->txtCharge->setText(c.amount);
        w->txtDescription->setText(c.memo);
        w->cmdSave_Click();
        const QString ledger = env.school.inYearStudio(c.family ? "FM7.DAT" : "ST7.DAT");
        if (!c.posted) {
            // Exactly one help window, whatever the reason for the refusal.
            EXPECT_EQ(helps, QStringList{"Posting An Individual Charge 368-384 top 2600"});
            EXPECT_FALSE(QFileInfo::exists(ledger));
            EXPECT_EQ(env.school.readFile(students()), beforeStudents);
            EXPECT_EQ(env.school.readFile(families()), beforeFamilies);
            EXPECT_EQ(w->txtDescription->text(), c.memo); // nothing reset
            continue;
        }
        EXPECT_TRUE(helps.isEmpty());
        // The ledger was removed before the case, so the whole file must be this one entry.
        EXPECT_EQ(env.school.readFile(ledger),
                  entryBytes(Sep3, static_cast<int16_t>(category), money(c.posted).raw(), c.memo));
        QString status;
        EXPECT_EQ(storedBalance(c.family, category, &status), money(c.balance));
        EXPECT_EQ(status, c.status);
        // The list shows the new balance, nothing is chosen, the boxes are empty.
        EXPECT_TRUE(w->lstBalWindow->item(c.row)->text().endsWith(
            c.status == QString("Z") ? "$0.00" : QString()));
        EXPECT_EQ(w->lstBalWindow->currentRow(), -1);
        EXPECT_EQ(w->txtCharge->text(), "");
        EXPECT_EQ(w->txtDescription->text(), "");
        // Every other byte of the two record files as it was.
        auto other = [](const QByteArray& b, int from, int length) {
            // Returns the bytes without the given stretch, so that the rest can be compared in one
            // step.
            return b.left(from) + b.mid(from + length);
        };
        if (c.family) {
            EXPECT_EQ(env.school.readFile(students()), beforeStudents);
            // The 189 bytes from 262 are the only part of the family file that a charge may
            // change.
            EXPECT_EQ(other(env.school.readFile(families()), 262, 189),
                      other(beforeFamilies, 262, 189));
        } else {
            EXPECT_EQ(env.school.readFile(families()), beforeFamilies);
            // Jo's is the second student record, hence the 600 added to the offset; the family's
            // is the first and needs none.
            EXPECT_EQ(other(env.school.readFile(students()), 600 + 355, 189),
                      other(beforeStudents, 600 + 355, 189));
        }
    }
}

// A memo typed or pasted and the charge saved: the ledger entry holds what
// typing lets in; a letter the file cannot hold, or a paste longer than the
// memo's 16 letters, is refused with one box and the memo stays as it was.
TEST_F(ChargeWindowTest, AMemoIsStoredAsTypingLetsIn) {
    // A capital L with a stroke, one of the letters that the file cannot hold.
    const QString letter = QString::fromUtf8("\u0141");
    // Line breaks and tabs become a space, with CR LF together giving one, and the NUL and escape
    // characters vanish. A space left at the end would not show, because the ledger pads the memo
    // with spaces. A paste with a bad letter or of 27 characters is refused whole, not cut:
    // "Nowak," does not get in either.
    const struct {
        bool paste; // else typed
        QString text;
        const char* memo; // the ledger entry's memo
        QString box;      // the letter a box names, or empty
        bool tooLong = false;
    } cases[] = {
        {true, "TAP\r\nSHOES", "TAP SHOES", ""},
        {true, "TAP\nSHOES\n", "TAP SHOES", ""},
        {true, QString("TAP\tSHOES") + QChar(0) + "\x1b", "TAP SHOES", ""},
        {true, "COSTUME FOR THE SPRING SHOW", "", "", true},
        {true, QString::fromUtf8("Nowak, \u0141ukasz"), "SHOES", letter},
        {false, letter, "SHOES", letter},
        {false, QString::fromUtf8("\u0663"), "SHOES", QString::fromUtf8("\u0663")},
    };
    // All cases post to the same ledger, which grows by one entry each time.
    int entries = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto w = open(false);
        w->lstBalWindow->setCurrentRow(2);
        w->txtCharge->setText("25.00");
        if (!c.box.isEmpty()) {
            // An earlier memo makes it visible that a refused letter leaves the box as it was.
            w->txtDescription->setText("SHOES");
            env.fakes.dialogs.expectMessage("Brelvano", Answer::OK,
                                            "The letter \"" + c.box + "\" cannot be stored");
        }
        if (c.tooLong)
            env.fakes.dialogs.expectMessage("Brelvano", Answer::OK, "it holds at most 16 characters.");
        if (c.paste)
            PasteInto(env.fakes.clipboard, w->txtDescription, c.text);
        else
            TypeInto(w->txtDescription, c.text);
        // Checked before the save: the box has to come up while the memo is entered, not when the
        // charge is posted.
        env.fakes.dialogs.verifyAllUsed();
        w->cmdSave_Click();
        const QByteArray ledger = env.school.readFile(env.school.inYearStudio("ST7.DAT"));
        // The size must be right before the last 34 bytes can be taken as this case's entry.
        ASSERT_EQ(ledger.size(), ++entries * 34);
        EXPECT_EQ(ledger.right(34), entryBytes(Sep3, 3, money("25").raw(), c.memo));
    }
}

// A save clears the category, the amount and the memo but keeps the window open. The second charge
// is therefore refused until a category is chosen again, and it then goes in with a blank memo.
TEST_F(ChargeWindowTest, TheWindowStaysForTheNextChargeAndWantsACategoryAgain) {
    auto w = open(false);
    w->lstBalWindow->setCurrentRow(2);
    w->txtCharge->setText("25");
    w->txtDescription->setText("COSTUME");
    w->cmdSave_Click();
    w->txtCharge->setText("5");
    w->cmdSave_Click(); // no category chosen after the save
    EXPECT_EQ(helps, QStringList{"Posting An Individual Charge 368-384 top 2600"});
    // A real double-click selects the row before its handler runs; calling the handler alone would
    // not do that.
    w->lstBalWindow->setCurrentRow(2); // as the double-click chooses it
    w->lstBalWindow_DblClick(2);
    w->cmdSave_Click();
    // Two entries, 25 as 250000 and 5 as 50000: the refused save added none, and choosing the
    // category kept the 5 that was typed.
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio("ST7.DAT")),
              entryBytes(Sep3, 3, 250000, "COSTUME") + entryBytes(Sep3, 3, 50000, ""));
    // The balance in memory must be carried forward as well: 25 + 5 = 30.
    EXPECT_EQ(st.student.StudentBalances[3], money("30"));
    EXPECT_EQ(w->lstBalWindow->item(2)->text(), " 3 COSTUMES      $30.00");
}

// The button leads to the same help that a refused save shows.
TEST_F(ChargeWindowTest, TheHelpButtonShowsTheChargeHelp) {
    auto w = open(false);
    w->cmdMenu_Click(1);
    EXPECT_EQ(helps, QStringList{"Posting An Individual Charge 368-384 top 2600"});
}

// A fault at each write of a charge (journal, ledger, record, journal
// removal): the ledger and record as before, the balance in memory too, and
// the window keeps what was typed.
TEST_F(ChargeWindowTest, AFaultAtEachWriteLeavesLedgerAndRecordAsBefore) {
    // Starting from a balance of 10 and a ledger that already has an entry, the way back must
    // restore earlier content and not merely delete the new file.
    setStored(false, 3, "10", "+");
    {
        // The block ends this object before the first charge is posted.
        DirectPostingWrites setUp;
        env.school.appendRecords(env.school.inYearStudio("ST7.DAT"),
                                 QList<AccountLedgerEntry>{AccountLedgerEntry::decode(
                                     entryBytes(Sep3 - 1, 3, 100000, "SHOES"))});
    }
    const QByteArray ledgerBefore = env.school.readFile(env.school.inYearStudio("ST7.DAT"));
    const QByteArray studentsBefore = env.school.readFile(students());
    // One round for each of the four writes. Each round must end where it began, so all of them
    // are compared with the same two snapshots.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        auto w = open(false);
        int n = 0;
        // Counts the writes and fails only the k-th. The function holds references to n and k, so
        // it must be taken out of the context before the round ends.
        env.ctx.postingWriteFault = [&](const QString&) {
            return ++n == k ? WriteFault::Fail : WriteFault::None;
        };
        env.fakes.dialogs.expectMessage("Data File Problem");
        w->lstBalWindow->setCurrentRow(2);
        w->txtCharge->setText("25");
        w->cmdSave_Click();
        env.ctx.postingWriteFault = {};
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.school.readFile(env.school.inYearStudio("ST7.DAT")), ledgerBefore);
        EXPECT_EQ(env.school.readFile(students()), studentsBefore);
        // A journal left behind would look like an unfinished posting at the next start.
        EXPECT_FALSE(QFileInfo::exists(Posting::JournalPath(env.school.yearStudioFolder())));
        // The program state is checked too, since a balance raised in memory alone would carry the
        // lost charge into the next one.
        EXPECT_EQ(st.student.StudentBalances[3], money("10"));
        EXPECT_EQ(st.student.StudentStatuses[3], "+");
        // The amount stays in its box, so the user can try again without typing it anew.
        EXPECT_EQ(w->txtCharge->text(), "25");
    }
}

// The program stopped in the middle of a charge: the next start takes it back
// before the files are used, and says whose it was.
TEST_F(ChargeWindowTest, AChargeStoppedHalfWayIsTakenBackAtTheNextStart) {
    const QByteArray studentsBefore = env.school.readFile(students());
    // At k = 4 the ledger and the record are already written and only the removal of the journal
    // is missing, yet the charge is still taken back. The same message is expected in all four
    // rounds, k = 1 included.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        {
            // The inner block destroys the window before the next start begins.
            auto w = open(false);
            int n = 0;
            env.ctx.postingWriteFault = [&](const QString&) {
                // Stop, unlike Fail, leaves the files for the next start to put right, so no
                // message is expected while the charge is saved.
                return ++n == k ? WriteFault::Stop : WriteFault::None;
            };
            w->lstBalWindow->setCurrentRow(2);
            w->txtCharge->setText("25");
            w->cmdSave_Click();
            env.ctx.postingWriteFault = {};
        }
        // A new program state on the same folders: the second start can learn of the charge only
        // from the files.
        ProgramState next;
        env.school.applyTo(next);
        AppContext nextStart{next, env.fakes.services()};
        // Has to be queued before StartupDataWork, which takes the posting back and reports it.
        env.fakes.dialogs.expectMessage(
            "Posting Taken Back", Answer::OK,
            "Brelvano was stopped while it was posting a charge to the account of Jo Smith "
            "(student 7).");
        EXPECT_EQ(StartupDataWork(nextStart, [](StartupStep) {}), Flow::Continue);
        env.fakes.dialogs.verifyAllUsed();
        // There was no ledger before the charge, so the file must be gone again, not left empty.
        EXPECT_FALSE(QFileInfo::exists(env.school.inYearStudio("ST7.DAT")));
        EXPECT_FALSE(QFileInfo::exists(Posting::JournalPath(env.school.yearStudioFolder())));
        // The startup work went on to open the student file after taking the charge back.
        EXPECT_EQ(next.files.StudentCount, 2);
        QString status;
        EXPECT_EQ(storedBalance(false, 3, &status), Currency());
        EXPECT_EQ(status, "V");
    }
    Q_UNUSED(studentsBefore);
}

// The student window saves its own edit before a posting window opens and
// shows the record again after it: the edit and the charge both reach the file.
TEST_F(ChargeWindowTest, AnEditInTheStudentWindowAndAChargeBothStay) {
    // No navigator is involved here: the test makes the opener's and the return calls itself, in
    // their order.
    frmSRD srd(env.ctx);
    ASSERT_EQ(srd.Form_Load(), Flow::Continue);
    ASSERT_TRUE(srd.ShowStudentByNumber(7));
    srd.txtSRD[FieldGuardian]->setText("Pat Smith");
    // Marks the shown record as edited, so that the save below has something to write.
    st.RecordChanged = -1;
    // Must come before the charge window loads. Saved afterwards, the student window's older copy
    // could overwrite the posted balance.
    srd.SaveStudentRecord(); // what the opener does first
    st.handOver.CallerCode = "S";
    frmCharge w(env.ctx);
    w.Form_Load();
    w.lstBalWindow->setCurrentRow(2);
    w.txtCharge->setText("25");
    w.cmdSave_Click();
    // Shows the record again after the charge; the guardian must come back with it.
    srd.ReturnFromCaller();
    EXPECT_EQ(srd.txtSRD[FieldGuardian]->text(), "Pat Smith");
    // Read from the file, where the edit and the charge have to stand together in one record.
    const StudentRecord stored = env.school.readRecords<StudentRecord>(students()).at(1);
    EXPECT_EQ(stored.Guardian.trimmed(), "Pat Smith");
    EXPECT_EQ(stored.Balances[3], money("25"));
    EXPECT_EQ(stored.Statuses[3], "+");
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio("ST7.DAT")),
              entryBytes(Sep3, 3, 250000, ""));
}

namespace {

// The student window and the charge window as the office program registers them.
struct StudentWindowOpenerTest : ChargeWindowTest {
    // Declared in the derived fixture, so it is destroyed before env, whose context points to it
    // until TearDown clears the pointer.
    Navigator nav{st};
    frmSRD* srd = nullptr;

    void SetUp() override {
        // The base setup writes the school files that the lines below add to.
        ChargeWindowTest::SetUp();
        StudentRecord member = makeStudent(9, "Baker, Kim");
        // Kim belongs to the Baker family, so the account buttons are off for this student. As the
        // third record, Kim leaves Jo at position 2.
        member.FamilyNumber = 7;
        env.school.appendRecords(students(), QList<StudentRecord>{member});
        // The context needs the navigator before windows are registered and opened through it.
        env.ctx.navigator = &nav;
        frmSRD::registerWith(nav, env.ctx, {});
        frmCharge::registerWith(nav, env.ctx);
        srd = qobject_cast<frmSRD*>(nav.window("frmSRD"));
        // If this fails, TearDown still runs; deleting a null pointer there does nothing.
        ASSERT_NE(srd, nullptr);
        srd->show();
        ASSERT_TRUE(srd->ShowStudentByNumber(7));
    }
    void TearDown() override {
        // The charge window goes first, while the student window it was opened from still exists.
        delete chargeWindow();
        delete srd;
        // Windows that were closed with a deferred delete are destroyed now, while the navigator
        // and the context are still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        env.ctx.navigator = nullptr;
    }
    // The charge window when it is open, without loading one.
    frmCharge* chargeWindow() const {
        // Searches the application's own windows, because asking the navigator could create one. A
        // window that is closed but not yet deleted is not visible and does not count.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<frmCharge*>(w); c && c->isVisible())
                return c;
        return nullptr;
    }
    std::vector<int> enabledButtons() const {
        std::vector<int> on;
        for (int i = 0; i < 17; ++i)
            if (srd->cmdMenu[static_cast<std::size_t>(i)]->isEnabledTo(srd))
                on.push_back(i);
        return on;
    }
};

} // namespace

TEST_F(StudentWindowOpenerTest, F2AndTheChargeButtonOpenTheChargeWindowForTheShownStudent) {
    // Both ways in run on the same windows, so the second round also shows that the charge window
    // can be opened again after Esc.
    for (bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "Charge button" : "F2");
        st.handOver.CallerCode2 = "Ledger"; // left over from an earlier window
        if (byButton)
            srd->cmdMenu[16]->click();
        else
            srd->action("mnuPostCharge")->trigger();
        frmCharge* w = chargeWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "Post A Charge for Jo Smith");
        EXPECT_EQ(st.handOver.CallerCode, "S");
        // The leftover code must be cleared, or the charge window would see a caller that did not
        // open it.
        EXPECT_EQ(st.handOver.CallerCode2, "");
        EXPECT_EQ(st.files.StudentRec.Number, 7);
        // The student window is locked during the charge, so the shown student cannot change under
        // it.
        EXPECT_FALSE(srd->isEnabled());
        // Only Next (and the hidden button) keep their state while the charge window is open.
        EXPECT_EQ(enabledButtons(), (std::vector<int>{8}));
        w->cmdEscape_Click();
        EXPECT_TRUE(srd->isEnabled());
        // Esc gives the buttons back, among them 16, the charge button used above.
        EXPECT_EQ(enabledButtons(), (std::vector<int>{1, 2, 8, 11, 16}));
    }
}

TEST_F(StudentWindowOpenerTest, AChargePostedThenEscShowsTheNewBalance) {
    // The panel is empty while nothing is owed and shows a dollar sign once there is a balance;
    // the check after Esc proves that the student window was refreshed.
    EXPECT_EQ(srd->StatusBar1[2]->text(), "");
    srd->action("mnuPostCharge")->trigger();
    frmCharge* w = chargeWindow();
    ASSERT_NE(w, nullptr);
    w->lstBalWindow->setCurrentRow(2);
    w->txtCharge->setText("25");
    w->cmdSave_Click();
    w->cmdEscape_Click();
    EXPECT_TRUE(srd->isEnabled());
    EXPECT_EQ(srd->cboName->currentText(), "Smith, Jo");
    EXPECT_EQ(srd->StatusBar1[2]->text(), "$");
    EXPECT_EQ(st.student.StudentBalances[3], money("25"));
    EXPECT_EQ(st.student.StudentStatuses[3], "+");
    const StudentRecord stored = env.school.readRecords<StudentRecord>(students()).at(1);
    EXPECT_EQ(stored.Balances[3], money("25"));
}

TEST_F(StudentWindowOpenerTest, AnEditPendingInTheStudentWindowIsSavedBeforeTheCharge) {
    // The edit is not marked as changed by the test: the opener itself must notice text in a field
    // that still has the focus.
    srd->txtSRD[FieldGuardian]->setText("Pat Smith"); // typed, the field not left
    srd->action("mnuPostCharge")->trigger();
    // Checked before any charge is posted, so the edit must have been saved by the opening alone.
    EXPECT_EQ(env.school.readRecords<StudentRecord>(students()).at(1).Guardian.trimmed(),
              "Pat Smith");
    frmCharge* w = chargeWindow();
    ASSERT_NE(w, nullptr);
    w->lstBalWindow->setCurrentRow(2);
    w->txtCharge->setText("25");
    w->cmdSave_Click();
    w->cmdEscape_Click();
    // Read again after the charge, because posting rewrites the record and must not bring back the
    // old guardian.
    const StudentRecord stored = env.school.readRecords<StudentRecord>(students()).at(1);
    EXPECT_EQ(stored.Guardian.trimmed(), "Pat Smith");
    EXPECT_EQ(stored.Balances[3], money("25"));
    EXPECT_EQ(srd->txtSRD[FieldGuardian]->text(), "Pat Smith");
}

TEST_F(StudentWindowOpenerTest, AFamilyMemberBeepsAndNothingOpens) {
    ASSERT_TRUE(srd->ShowStudentByNumber(9));
    // The account buttons are off for a family member; the menu item answers with a beep.
    EXPECT_EQ(enabledButtons(), (std::vector<int>{1, 2, 8, 11}));
    const QByteArray before = env.school.readFile(students());
    // The count runs on through the test, so only the difference matters.
    const int beeps = env.fakes.dialogs.beeps();
    srd->action("mnuPostCharge")->trigger();
    EXPECT_EQ(env.fakes.dialogs.beeps(), beeps + 1);
    EXPECT_EQ(chargeWindow(), nullptr);
    EXPECT_TRUE(srd->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(env.school.inYearStudio("ST9.DAT")));
    // The refusal must leave the student file unchanged, byte for byte.
    EXPECT_EQ(env.school.readFile(students()), before);
    // Back on a student outside a family, the charge button is there again.
    ASSERT_TRUE(srd->ShowStudentByNumber(7));
    EXPECT_TRUE(srd->cmdMenu[16]->isEnabled());
}

// An item is enabled only when the window it opens is registered. Registering another window in
// the fixture would change what is expected here.
TEST_F(StudentWindowOpenerTest, WindowsNotThereYetLeaveTheirItemsDisabled) {
    // Payment, adjustment, ledger and categories windows are not registered here.
    for (const char* item : {"mnuPostPayment", "mnuPostAdjustment", "mnuLedger"})
        EXPECT_FALSE(srd->action(item)->isEnabled()) << item;
    EXPECT_TRUE(srd->action("mnuPostCharge")->isEnabled());
    for (int button : {0, 7, 14, 15})
        EXPECT_FALSE(srd->cmdMenu[static_cast<std::size_t>(button)]->isEnabled()) << button;
    srd->StatusBar1_PanelClick(2); // the balance panel asks for the ledger: nothing opens
    EXPECT_TRUE(srd->isEnabled());
    // An empty caller code shows that no hand-over was even begun.
    EXPECT_EQ(st.handOver.CallerCode, "");
}

// The income date chosen by keys in the date window (Left, Left, Alt+S, as X
// sends them) is the date the charge window names and the ledger entry holds.
TEST_F(ChargeWindowTest, TheIncomeDateChosenByKeysIsTheDatePosted) {
    QWidget opener;
    // A guarded pointer, because the window may delete itself on closing; it then reads as null
    // instead of dangling.
    QPointer<frmSelectDate> date = frmSelectDate::open(env.ctx, &opener, "S");
    // The keys need an active window, and the focus widget read next depends on it too.
    ASSERT_TRUE(QTest::qWaitForWindowActive(date));
    QWidget* calendar = date->focusWidget();
    // Each Left goes back one day: from 3 September to the 1st after two.
    KeyAsX(calendar, Qt::Key_Left);
    KeyAsX(calendar, Qt::Key_Left);
    ChordAsX(calendar, Qt::Key_S, Qt::AltModifier);
    // Closing may take a turn of the event loop. The null check comes first, so that a deleted
    // window is not touched.
    ASSERT_TRUE(QTest::qWaitFor([&] { return date.isNull() || !date->isVisible(); }));
    EXPECT_EQ(st.incomeDate(), QDate(2024, 9, 1));

    // Opened only now, so that it reads the new income date when it loads.
    auto w = open(false);
    EXPECT_EQ(w->lblLabelDate->text(), "The date of this charge will be Sep 01 2024.");
    w->lstBalWindow->setCurrentRow(2);
    w->txtCharge->setText("25.00");
    w->txtDescription->setText("COSTUME");
    w->cmdSave_Click();
    // Two days before Sep3 is 45536, the day number of 1 September.
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio("ST7.DAT")),
              entryBytes(Sep3 - 2, 3, money("25").raw(), "COSTUME"));
}

// Enter held on Save posts the charge once: the repeats of the held key press
// Save no more, neither posting again nor, with no line chosen after the
// save, showing the help.
TEST_F(ChargeWindowTest, EnterHeldOnSavePostsOnce) {
    auto w = open(false);
    // Unlike most tests here, this one needs the window shown and active, because the held key
    // goes to whichever widget has the focus.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->lstBalWindow->setCurrentRow(2);
    w->txtCharge->setText("25.00");
    w->txtDescription->setText("COSTUME");
    w->cmdSave->setFocus();
    HoldKeyAsX(Qt::Key_Return);
    // The whole file is one entry; a repeat that posted again would make it longer.
    EXPECT_EQ(env.school.readFile(env.school.inYearStudio("ST7.DAT")),
              entryBytes(Sep3, 3, 250000, "COSTUME"));
    EXPECT_TRUE(helps.isEmpty());
    QString status;
    EXPECT_EQ(storedBalance(false, 3, &status), money("25"));
}
