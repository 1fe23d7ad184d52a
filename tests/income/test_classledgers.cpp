/*
 * Runs the printing of current account ledgers for one class against a small made-up school and
 * compares the pages line by line. The fixture writes student, class, ledger and transaction files
 * and then opens them, so records must be on file before its constructor ends. Tests script the
 * boxes they expect, call PrintClassLedgers with a class number, and read the finished documents
 * back from the fake printer by index. A student who belongs to a family leads to the family's
 * ledger, not one of their own. Later tests put long, damaged or unusable ledgers in place for
 * Max, the only student of class 3.
 */
#include "core/data/accountledger.h"
#include "core/data/transactionfile.h"
#include "income/classledgers.h"
#include "moneyschool.h"
#include "records/classdata.h"
#include "support/pdftext.h"
#include "support/recordingcanvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <QRegularExpression>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

const char* const Problem = "Brelvano Data Entry Problem";
const char* const Done = "Brelvano Ok . . .";

// Class 4 "Ballet I" holds Ann and Bob (both of family 45), Jo, Zed (no
// charges, no payments) and Ward, whose family 99 is not on file; Max is in
// class 3 only. Jo has a TUITION charge and payment on 3 Sep 2024.
struct ClassLedgerTest : ::testing::Test {
    MoneySchool s;
    // Refers into s, so s has to stay declared above it: members are initialised in the order of
    // declaration.
    FakeDialogs& boxes = s.env.fakes.dialogs;

    ClassLedgerTest() {
        DirectPostingWrites setUp;
        // Slot 0 of Classes holds how many classes follow, and the numbers start at slot 1. For
        // {2, 4} the array begins 2, 2, 4: a count of two, then classes 2 and 4.
        auto withClasses = [](StudentRecord r, std::initializer_list<int> classes) {
            r.Classes = {};
            int slot = 0;
            for (int c : classes)
                r.Classes[std::size_t(++slot)] = static_cast<int16_t>(c);
            r.Classes[0] = static_cast<int16_t>(slot);
            return r;
        };
        StudentRecord ann = withClasses(MoneySchool::student(58, "Able, Ann"), {2, 4});
        ann.FamilyNumber = 45;
        StudentRecord bob = withClasses(MoneySchool::student(59, "Able, Bob"), {4});
        bob.FamilyNumber = 45;
        StudentRecord ward = withClasses(MoneySchool::student(62, "Ward, Nora"), {4});
        ward.FamilyNumber = 99;
        // appendRecords adds to what a file already holds, so the students file is emptied first
        // and ends up with just the six records below. They are deliberately not in name order:
        // Bob comes last here, yet his ledger must print second.
        s.env.school.writeFile(s.students(), QByteArray());
        s.env.school.appendRecords(
            s.students(),
            QList<StudentRecord>{withClasses(MoneySchool::student(57, "Smith, Jo"), {4}), ann,
                                 withClasses(MoneySchool::student(60, "Cole, Max"), {3}),
                                 withClasses(MoneySchool::student(61, "Zed, Empty"), {1, 4}), ward,
                                 bob});
        QList<ClassRecord> classes;
        for (int n = 1; n <= 5; ++n)
            classes << makeClass(n, "Mon", " 4:00P- 5:00", QString("Group %1").arg(n), "1*16 ", 60, "40");
        // Index 3 is class 4, because the loop numbers the classes from 1.
        classes[3].Description = "Ballet I";
        s.env.school.appendRecords(s.env.school.inYearStudio("CLASS.DAT"), classes);
        s.env.school.appendRecords(s.ledger(MoneySchool::Jo),
                                   QList<AccountLedgerEntry>{entry(Sep3, 1, "50", "Sept tuition")});
        s.env.school.appendRecords(s.ledger(MoneySchool::Bakers),
                                   QList<AccountLedgerEntry>{entry(Sep3, 2, "40", "Recital")});
        // The second value is the account: a student number as it is, a family number negated (-45
        // is family 45), and 0 for a void that belongs to nobody. Max's payment of 10 has no
        // charge against it, which gives him a credit unless a test adds charges.
        s.env.school.appendRecords(
            s.trans(), QList<TransactionRecord>{
                           transaction(Sep3, 57, 1, "50", "50", 3, "1001", "Sept"),
                           transaction(Sep3, -45, 2, "15", "15", 4, "Cash", ""),
                           transaction(Sep3, 0, 0, "0", "0", 4, "Void 09/03/2024", "Void S-61"),
                           transaction(Sep3, 60, 1, "10", "10", 4, "Cash", "")});
        EXPECT_EQ(OpenStudentFile(s.ctx), Flow::Continue);
        EXPECT_EQ(OpenFamilyFile(s.ctx), Flow::Continue);
        OpenTransFile(s.ctx);
        s.st.print.PrintFontName = "Courier New";
        s.st.print.PrintFontSize = 10;
    }
    // Titles in the order the documents were printed, so comparing the list checks order and
    // repeats at once.
    QStringList titles() const {
        QStringList out;
        for (const auto& d : s.env.fakes.printing.documents())
            out << d->title();
        return out;
    }
};

} // namespace

TEST_F(ClassLedgerTest, ClassNumberChecked) {
    // Below the range, above it, not a number, and empty. Each refusal shows its own box, so one
    // is expected for every pass, and 0 is the answer that means no class.
    for (const char* typed : {"0", "6", "x", ""}) {
        boxes.expectMessage(Problem, Answer::OK, "That does not appear to be a valid Class Number.");
        EXPECT_EQ(CheckLedgerClass(s.ctx, typed), 0) << typed;
    }
    EXPECT_EQ(CheckLedgerClass(s.ctx, "4"), 4);
    // The five class records written by the fixture; this count is what makes 6 too high above.
    EXPECT_EQ(s.st.files.ClassCount, 5);
    boxes.verifyAllUsed();
}

// Name order; a family once per member; a family not on file told and skipped.
TEST_F(ClassLedgerTest, EveryLedgerOfTheClass) {
    // The first box comes from Ward, whose family 99 has no record; the second closes the run.
    boxes.expectMessage(Problem, Answer::OK, "FmRecordNum").expectMessage(Done);
    // The result counts ledgers printed, not students: Ann, Bob, Jo and Zed make 4, and Ward is
    // left out.
    EXPECT_EQ(PrintClassLedgers(s.ctx, 4), 4);
    boxes.verifyAllUsed();
    EXPECT_EQ(titles(), (QStringList{"45 Baker, Lee - Current Account Ledger",
                                     "45 Baker, Lee - Current Account Ledger",
                                     "57 Smith, Jo - Current Account Ledger",
                                     "61 Zed, Empty - Current Account Ledger"}));
    // The class number, description, day and time are padded to fixed columns, so the spaces are
    // part of what is checked.
    const QString classLine = "Class   4 Ballet I       Mon   4:00P- 5:00  ";

    // Jo: the charge before the payment of the same day and category.
    const QStringList jo = s.env.fakes.printing.document(2).pageLines(1);
    // indexOf with a regular expression has to match the whole line, hence the closing ".*" for
    // whatever follows the memo.
    const auto charge = jo.indexOf(QRegularExpression("^   09/03 +1 TUITION +50\\.00 +Sept tuition.*"));
    const auto payment = jo.indexOf(QRegularExpression("^   09/03 +1 TUITION  - +50\\.00    50\\.00    1001 +Sept.*"));
    ASSERT_GE(charge, 0) << jo.join('\n').toStdString();
    // Payment directly after charge also shows that nothing is printed between the two.
    EXPECT_EQ(payment, charge + 1);
    EXPECT_TRUE(jo.contains(
        "    Total Charges = $50.00     Total Payments = $50.00     Current Balance = $0.00"))
        << jo.join('\n').toStdString();
    EXPECT_TRUE(jo.contains("     " + classLine));
    EXPECT_TRUE(jo.contains(
        "   Date    Category        Charge        Paid  TotalPd    Reference         Memo"));

    // The family: its own charge and payment; the void of account 0 nowhere.
    const QStringList family = s.env.fakes.printing.document(0).pageLines(1);
    // 40.00 charged in the family's ledger less the 15.00 paid by account -45 leaves 25.00.
    EXPECT_TRUE(family.contains(
        "    Total Charges = $40.00     Total Payments = $15.00     Current Balance = $25.00"));
    EXPECT_EQ(family.filter("Void").size(), 0);

    // Zed: headings, no lines, zero totals; no ledger file made.
    const QStringList zed = s.env.fakes.printing.document(3).pageLines(1);
    EXPECT_TRUE(zed.contains(
        "    Total Charges = $0.00     Total Payments = $0.00     Current Balance = $0.00"));
    // Every dated line has a slash in it, so no slash on the page means no charge and no payment
    // was printed.
    EXPECT_EQ(zed.filter("/").size(), 0);
    // Printing must only read: an account without a ledger file still has none afterwards.
    EXPECT_FALSE(QFileInfo::exists(s.env.school.inYearStudio("ST61.DAT")));
}

// Class 5 exists but nobody is in it. The closing box still appears, and no empty document is sent
// to the printer.
TEST_F(ClassLedgerTest, NoStudentInTheClass) {
    boxes.expectMessage(Done);
    EXPECT_EQ(PrintClassLedgers(s.ctx, 5), 0);
    boxes.verifyAllUsed();
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());
}

// A ledger longer than a page continues under the title and " (cont)".
TEST_F(ClassLedgerTest, LongLedgerContinues) {
    {
        DirectPostingWrites setUp;
        QList<AccountLedgerEntry> many;
        // Ninety charges of 1 on consecutive days are enough to pass the end of a page. With Max's
        // payment of 10 the totals become 90 - 10 = 80.
        for (int i = 0; i < 90; ++i)
            many << entry(Sep3 + i, 1, "1", "Lesson");
        s.env.school.appendRecords(s.ledger(MoneySchool::Max), many);
    }
    boxes.expectMessage(Done);
    EXPECT_EQ(PrintClassLedgers(s.ctx, 3), 1);
    const RecordingCanvas& doc = s.env.fakes.printing.document(0);
    ASSERT_GE(doc.pageCount(), 2);
    const QStringList two = doc.pageLines(2);
    EXPECT_TRUE(two.contains("60 Cole, Max - Current Account Ledger (cont)")) << two.join('\n').toStdString();
    // The totals belong after the last entry, so they are looked for on the final page, whatever
    // its number.
    EXPECT_TRUE(doc.pageLines(doc.pageCount())
                    .contains("    Total Charges = $90.00     Total Payments = $10.00     "
                              "Current Balance = $80.00"));
}

// Damaged entries are asked about once; the ledger prints what could be read.
TEST_F(ClassLedgerTest, DamagedChargesAsked) {
    {
        DirectPostingWrites setUp;
        // One entry with a usable date, then two whose dates are far out of range. Two bad ones
        // are needed to show that the question is not repeated for each.
        s.env.school.appendRecords(s.ledger(MoneySchool::Max),
                                   QList<AccountLedgerEntry>{entry(Sep3, 1, "5", "Good"),
                                                             entry(2990000, 1, "7", "Bad"),
                                                             entry(2990001, 1, "7", "Bad")});
    }
    boxes.expectMessage("Data File Problem", Answer::Yes, "St60 charges data file")
        .expectMessage("Data File Problem", Answer::OK, "Brelvano will check each posted charge")
        .expectMessage(Done);
    EXPECT_EQ(PrintClassLedgers(s.ctx, 3), 1);
    boxes.verifyAllUsed();
    // Only the good 5.00 counts: 5 - 10 = -5. Had the two bad entries of 7 been added, the charges
    // would read 19.00.
    EXPECT_TRUE(s.env.fakes.printing.document(0).pageLines(1).contains(
        "    Total Charges = $5.00     Total Payments = $10.00     Current Balance = -$5.00"));
}

// A ledger file the program can not use, or that is not whole, prints its
// payments (and of one not whole, with Yes, the charges that can be read) with
// no total of charges and no balance: never charges of 0.00 and a credit made
// of the payments.
TEST_F(ClassLedgerTest, AHeldLedgerPrintsNoChargesAndNoBalance) {
    const QByteArray good = entry(Sep3, 3, "25", "Costume").encode();
    const struct {
        const char* what;
        std::function<void()> make;
        std::function<void()> boxes;
        bool costume; // its good charge printed
    } cases[] = {
        {"noise", [&] { s.env.school.writeFile(s.ledger(MoneySchool::Max), QByteArray(30, 'x')); },
         [&] {
             boxes.expectMessage("Data File Problem", Answer::Yes, "St60 charges data file")
                 .expectMessage("Data File Problem", Answer::OK);
         },
         false},
        {"an entry of category 25 after a charge",
         [&] {
             s.env.school.writeFile(s.ledger(MoneySchool::Max),
                                    good + entry(Sep3, 25, "5", "").encode());
         },
         [&] {
             boxes.expectMessage("Data File Problem", Answer::Yes, "St60 charges data file")
                 .expectMessage("Data File Problem", Answer::OK);
         },
         true},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(s.ledger(MoneySchool::Max))); },
         [&] { boxes.expectMessage("Data File Problem", Answer::OK, "there is a folder, not a file"); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            DirectPostingWrites setUp;
            // Clears what the case before left, whether folder or file. A leftover file would stop
            // mkpath from making a folder of the same name.
            QDir(s.ledger(MoneySchool::Max)).removeRecursively();
            QFile::remove(s.ledger(MoneySchool::Max));
            c.make();
        }
        // The boxes of the case are scripted ahead of the closing one, in the order they come up.
        c.boxes();
        boxes.expectMessage(Done);
        EXPECT_EQ(PrintClassLedgers(s.ctx, 3), 1);
        boxes.verifyAllUsed();
        // All cases share one fixture and its printouts pile up, so the newest document is the one
        // to read.
        const QStringList lines = s.env.fakes.printing.lastDocument().pageLines(1);
        // The amounts after "Total Charges =" and "Current Balance =" are left blank, since an
        // unknown total must not look like zero.
        EXPECT_TRUE(lines.contains(
            "    Total Charges =      Total Payments = $10.00     Current Balance = "))
            << lines.join('\n').toStdString();
        EXPECT_EQ(lines.filter("-$10.00").size(), 0);
        // The good charge is printed in the one case where it can be read, even though no total is
        // given for it.
        EXPECT_EQ(lines.filter("Costume").size(), c.costume ? 1 : 0);
    }
}

TEST_F(ClassLedgerTest, ToPdf) {
    // Without a printer the run offers a PDF instead: Yes to the error box leads to the save
    // dialog, and the ledgers go to the chosen file.
    s.env.fakes.printing.setHasPrinter(false);
    s.env.fakes.printing.setRealPdf(true);
    const QString pdf = s.env.school.inData("ledgers.pdf");
    boxes.expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf)
        .expectMessage(Done);
    EXPECT_EQ(PrintClassLedgers(s.ctx, 3), 1);
    boxes.verifyAllUsed();
    // simplified() turns each run of white space into one space, so the text is compared without
    // the column spacing.
    const QString text = PdfText(pdf).simplified();
    EXPECT_TRUE(text.contains("60 Cole, Max - Current Account Ledger")) << text.toStdString();
    EXPECT_TRUE(text.contains("09/03 1 TUITION - 10.00 10.00 Cash"));
    // Max has no ledger file here, which is a true zero: charges of 0.00 and a credit of 10.00 are
    // right, unlike for a ledger that can not be used.
    EXPECT_TRUE(text.contains(
        "Total Charges = $0.00 Total Payments = $10.00 Current Balance = -$10.00"));
    EXPECT_TRUE(text.contains("Class 3 Group 3 Mon 4:00P- 5:00"));
}
