/*
 * Drives the account ledger window and the two posting windows reached from it, one to change or
 * void a charge and one to post an adjustment. The navigator opens each window by name, and the
 * windows share the account shown, the posting date and the hand-over fields through the school's
 * state. Printing is checked on a recording canvas or in a real PDF, posting by comparing the
 * ledger file's bytes and the stored category sums. Expected boxes have to be queued before the
 * call that raises them, and deferred deletes sent before a closed window can be seen as gone.
 */
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/printfontrecord.h"
#include "core/windows/controlevents.h"
#include "core/windows/navigator.h"
#include "income/charges.h"
#include "income/transactions.h"
#include "income/windows/frmAcctLedger.h"
#include "income/windows/frmAdjust.h"
#include "income/windows/frmChangeCharge.h"
#include "moneyschool.h"
#include "records/windows/frmSRD.h"
#include "support/recordingcanvas.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

const QString Title = QStringLiteral("57 Smith, Jo - Account Ledger");
// "Memo" starts at column 74, where the rows below also place their memo or description.
const QString Heading =
    QStringLiteral("Date    Category        Charge        Paid  TotalPd    Reference         Memo");

QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

// The boxes reference and the navigator are built from s, so s must stay the first member. Tests
// that need the student window register it themselves.
struct LedgerPostingTest : ::testing::Test {
    MoneySchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;
    Navigator nav{s.st};
    // One text for each help window shown, made of its title and its first and last line, such as
    // "Changing A Charge 304-317".
    QStringList helps;

    void SetUp() override {
        s.ctx.navigator = &nav;
        frmAcctLedger::registerWith(nav, s.ctx);
        frmChangeCharge::registerWith(nav, s.ctx);
        frmAdjust::registerWith(nav, s.ctx);
        // Answers every modal window with 0 and notes the help ones, so a refused save can be
        // checked by the help lines it asked for.
        boxes.setModalHandler([this](QWidget* w) {
            if (w->objectName() == "frmHelp")
                helps << s.st.help.HelpTitle + QStringLiteral(" %1-%2")
                                                   .arg(s.st.help.HelpFirstLine)
                                                   .arg(s.st.help.HelpLastLine);
            return 0;
        });
        s.st.config.ConfigOptions[16] = "1"; // no copies question unless a test asks
        rememberFont(-5);
        // Sep 20 is Sep3 + 17, the date expected in entries posted without choosing another day.
        s.st.setIncomeDate(QDate(2024, 9, 20));
    }
    // Unloads the windows by name while the context still has its navigator, then sends the
    // deferred deletes, which no event loop would deliver here.
    void TearDown() override {
        for (const char* name : {"frmChangeCharge", "frmAdjust", "frmAcctLedger"})
            nav.unload(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        s.ctx.navigator = nullptr;
    }
    // Print job 10 remembered without its reminder: no font questions.
    void rememberFont(int horizontalAdjust) {
        // The file is read for the print settings, so a test that wants another column calls this
        // again before it prints.
        PrintFontRecord r;
        r.PrintJobId = -10;
        r.FontName = "Courier New";
        r.FontSize = 10;
        r.HorizontalAdjust = static_cast<int16_t>(horizontalAdjust);
        s.env.school.writeFile(s.env.school.inData("LastFont.Dat"), r.encode());
    }
    // Jo's ledger: charges and payments as the postings leave them.
    void ledger(const QList<AccountLedgerEntry>& entries, const QList<TransactionRecord>& paid = {}) {
        s.posted(MoneySchool::Jo, entries, paid);
    }
    // Shows Jo's account before asking for the window, because the navigator is given a name and
    // no account.
    frmAcctLedger* open() {
        s.show(MoneySchool::Jo);
        auto* w = qobject_cast<frmAcctLedger*>(nav.window("frmAcctLedger"));
        w->show();
        QApplication::processEvents(); // the rebuild once shown
        return w;
    }
    // Gives null for a window of another type or one that is not visible. The visibility test is
    // needed because the navigator also hands out windows that have not been shown yet, as open
    // relies on.
    template <class W> W* shown(const char* name) {
        auto* w = qobject_cast<W*>(nav.window(QString::fromLatin1(name)));
        return w && w->isVisible() ? w : nullptr;
    }
    // Looks a row up by the key in column 0, which stays with the entry however the grid is
    // sorted. Null means no such key; callers use the result unchecked.
    QTreeWidgetItem* row(frmAcctLedger* w, const QString& key) {
        for (int i = 0; i < w->ListView1->topLevelItemCount(); ++i)
            if (w->ListView1->topLevelItem(i)->text(0) == key)
                return w->ListView1->topLevelItem(i);
        return nullptr;
    }
    // The latest document only, so a loop that prints twice looks at its own pass. Something must
    // have been printed before this is called.
    RecordingCanvas& printout() { return s.env.fakes.printing.lastDocument(); }
    // The printed texts of a page that start with one of the row dates.
    QStringList printedRows(int page = 0) {
        // A row is known by the slash of its MM/dd date, the third character; the heading and the
        // totals have none there. The length test comes before the index so that short texts are
        // not read past their end, and page 0 takes in all pages.
        QStringList out;
        for (const auto& item : printout().items(RecordingCanvas::Kind::Text))
            if ((page == 0 || item.page == page) && item.text.size() > 5 && item.text[2] == '/')
                out << item.text;
        return out;
    }
};

// The charge ends at column 30, and 43 blanks for the empty payment columns bring the memo to
// column 74.
const QString ChargeRow = "09/03   1 TUITION        90.00" + blanks(43) + "Sept            ";
// The 8 blanks are the empty charge column. The amount paid then ends at column 42, the total paid
// at 51, and the reference fills 16 places from column 56; two blanks later the description starts
// at column 74.
const QString PaymentRow = "09/04   3 COSTUMES " + blanks(3) + blanks(8) + blanks(4) + "   15.00" +
                           " " + "   20.00" + blanks(4) + "1001            " + blanks(2) +
                           "June        ";

} // namespace

// Every row in the grid's order, no method, descriptions and memos at column
// 74, the totals; a HorizontalAdjust of -5 prints as -3, 2 moves all by five.
TEST_F(LedgerPostingTest, PrintEntireLedger) {
    // The payment has 15 for this category out of a total of 20, so the two amounts cannot be
    // confused in the row or the totals.
    ledger({entry(Sep3, 1, "90", "Sept")},
           {transaction(Sep3 + 1, 57, 3, "15", "20", Check, "1001", "June")});
    for (const int adjust : {-5, 2}) {
        SCOPED_TRACE(adjust);
        rememberFont(adjust);
        auto* w = open();
        boxes.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
        w->action("mnuPrintEntireLedger")->trigger();
        boxes.verifyAllUsed();
        // The raised value is also kept in the print state: -5 becomes -3, while 2 stays.
        EXPECT_EQ(s.st.print.HorizontalAdjust, std::max(adjust, -3));
        // With -3 this is 0 and the rows start at the left edge; with 2 it is 5 and they start at
        // 5 * 120 = 600.
        const double column = std::max(adjust, -3) + 3; // blanks before column 1 of the rows
        RecordingCanvas& p = printout();
        EXPECT_EQ(p.title(), Title);
        EXPECT_TRUE(p.ended());
        const auto* heading = p.findText("Date    Category        Charge");
        ASSERT_TRUE(heading);
        // The heading moves by leading blanks in its text and keeps x at 0, whereas the rows keep
        // their text and move by x.
        EXPECT_EQ(heading->text, blanks(int(column)) + Heading);
        EXPECT_TRUE(heading->bold);
        EXPECT_EQ(heading->x, 0);
        EXPECT_EQ(printedRows(), (QStringList{ChargeRow, PaymentRow}));
        for (const QString& r : {ChargeRow, PaymentRow}) {
            EXPECT_EQ(r.indexOf(r == ChargeRow ? "Sept" : "June"), 73);
            EXPECT_EQ(p.findText(r)->x, column * 120);
            EXPECT_FALSE(p.findText(r)->bold);
        }
        // The payment method is left out of the printout.
        EXPECT_EQ(p.findText("Check"), nullptr);
        const auto* totals = p.findText("Total Charges");
        ASSERT_TRUE(totals);
        // The balance takes off the 15 paid on the listed category and not the total of 20: 90 -
        // 15 = 75.
        EXPECT_EQ(totals->text, "Total Charges = $90.00     Total Payments = $15.00     "
                                "Current Balance = $75.00");
        // The totals stand one column to the right of the rows: 120 for an adjustment of -5 and
        // 720 for 2.
        EXPECT_EQ(totals->x, (column + 1) * 120);
        EXPECT_EQ(p.pageCount(), 1);
        EXPECT_TRUE(shown<frmAcctLedger>("frmAcctLedger")); // stays open
        // The next pass needs a new window, opened after its own font record is written.
        nav.unload("frmAcctLedger");
    }
}

// Rows past the page go on a page headed by the title with " (cont)" and the heading.
TEST_F(LedgerPostingTest, PageBreaksRepeatTheTitleAndHeading) {
    // 70 rows are more than one page holds and fewer than two pages hold, as the page count below
    // confirms.
    QList<AccountLedgerEntry> many;
    for (int i = 0; i < 70; ++i)
        many << entry(Sep3, 1, "1", "Lesson");
    ledger(many);
    auto* w = open();
    boxes.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->PrintEntireListView();
    boxes.verifyAllUsed();
    RecordingCanvas& p = printout();
    ASSERT_EQ(p.pageCount(), 2);
    const QStringList second = p.texts(2);
    ASSERT_GE(second.size(), 3);
    EXPECT_EQ(second[0], Title + " (cont)");
    EXPECT_EQ(second[1], Heading);
    // The counts of both pages must add up to 70, so the break neither drops a row nor prints one
    // twice.
    const int first = int(printedRows(1).size());
    EXPECT_EQ(first + printedRows(2).size(), 70);
    // Less than three rows' room was left under the last row of the first page.
    double lastY = 0;
    // Keeps the y of the last text met on page 1, which is its last row because the items come in
    // the order of printing.
    for (const auto& item : p.items(RecordingCanvas::Kind::Text))
        if (item.page == 1)
            lastY = item.y;
    // A line is 230 high. The two bounds put the room measured from the top of the last row
    // between 690 and 920: that row still had three lines' room, the next one would not.
    EXPECT_LT(p.pageHeight() - (lastY + 230), 3 * 230);
    EXPECT_GE(p.pageHeight() - lastY, 3 * 230);
    const auto* totals = p.findText("Total Charges = $70.00");
    ASSERT_TRUE(totals);
    // The totals come once the rows are done, so they belong to the second page.
    EXPECT_EQ(totals->page, 2);
}

// Without a printer the ledger goes to a PDF file, read back as text.
TEST_F(LedgerPostingTest, PrintEntireLedgerToPdf) {
    ledger({entry(Sep3, 1, "90", "Sept")},
           {transaction(Sep3 + 1, 57, 3, "15", "20", Check, "1001", "June")});
    auto* w = open();
    // Yes to the printer error leads to the file question. The real PDF setting is needed because
    // an outside program reads the file afterwards.
    s.env.fakes.printing.setHasPrinter(false);
    s.env.fakes.printing.setRealPdf(true);
    const QString pdf = s.env.school.inData("ledger.pdf");
    boxes.expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf)
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->PrintEntireListView();
    boxes.verifyAllUsed();
    QProcess p;
    // The layout option keeps the columns apart with blanks, and the last argument sends the text
    // to standard output. The test needs pdftotext on the machine: if it cannot start, the wait
    // returns false and the test stops there.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("* * " + Title + " * *")) << text.toStdString();
    // The words of each line, and the memos standing under the heading's "Memo".
    const QStringList lines = text.split('\n');
    // Compares with the blanks squeezed but returns the line as it was, so that positions in it
    // can still be measured. An empty text means that no line matched.
    auto line = [&](const QString& start) {
        for (const QString& l : lines)
            if (l.simplified().startsWith(start))
                return l;
        return QString();
    };
    const QString heading = line("Date Category");
    EXPECT_EQ(heading.simplified(), Heading.simplified());
    EXPECT_EQ(line("09/03").simplified(), "09/03 1 TUITION 90.00 Sept");
    EXPECT_EQ(line("09/04").simplified(), "09/04 3 COSTUMES 15.00 20.00 1001 June");
    // Both columns are measured in the extracted text itself, so the check does not depend on how
    // wide pdftotext makes the left margin.
    EXPECT_EQ(line("09/03").indexOf("Sept"), heading.indexOf("Memo"));
    EXPECT_EQ(line("09/04").indexOf("June"), heading.indexOf("Memo"));
    EXPECT_EQ(line("Total Charges").simplified(),
              "Total Charges = $90.00 Total Payments = $15.00 Current Balance = $75.00");
    EXPECT_FALSE(text.contains("Check"));
}

// Ticked rows print in the grid's order, whatever the order of the print list;
// the ledger closes afterwards.
TEST_F(LedgerPostingTest, PrintSelectedItems) {
    // Keys follow the posting order: 1 is TUITION, 2 is COSTUMES, 3 is RECITAL. The payment adds a
    // row that is left unticked.
    ledger({entry(Sep3, 1, "90", "Sept"), entry(Sep3 - 1, 3, "15", "COSTUME"),
            entry(Sep3 + 2, 2, "40", "RECITAL")},
           {transaction(Sep3 + 1, 57, 1, "60", "60", Cash, "", "")});
    auto* w = open();
    w->ListView1_ColumnClick(2); // by category name
    // Nothing ticked.
    boxes.expectMessage("Problem", Answer::OK,
                        "Can't continue because you have not selected any items.\r\n\r\nYou must "
                        "select the Ledger items that you want to print.");
    w->mnuPrintSelected_Click();
    boxes.verifyAllUsed();
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());

    row(w, "3")->setCheckState(0, Qt::Checked);  // RECITAL, second by name
    row(w, "2")->setCheckState(0, Qt::Checked);  // COSTUMES, third by name
    // Cancel at the copies question.
    s.st.config.ConfigOptions[16] = "0";
    s.st.print.PrinterCopies = 1;
    s.st.print.PrinterOrientation = 1;
    const int beeps = boxes.beeps();
    boxes.expectMessage("Printer Configuration Validation", Answer::Cancel);
    w->mnuPrintSelected_Click();
    boxes.verifyAllUsed();
    // Cancel costs one beep and leaves no document. The ticks are kept, so the next call prints
    // the same two rows.
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());

    boxes.expectMessage("Printer Configuration Validation", Answer::OK)
        .expectMessage("Print Selected Ledger", Answer::OK,
                       "IMPORTANT: You must change the sort for this print option by clicking "
                       "the Charge Header, then the Category Header, then the Date Header.")
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    // The pointer turns null when the window is deleted, which lets the end of the test ask about
    // it without touching a dead object.
    QPointer<frmAcctLedger> ledgerWindow = w;
    w->mnuPrintSelected_Click();
    boxes.verifyAllUsed();
    EXPECT_EQ(printout().title(), "57 Smith, Jo - Selected Account Ledger");
    EXPECT_EQ(printedRows(), (QStringList{
                                 "09/05   2 RECITAL        40.00" + blanks(43) + "RECITAL         ",
                                 "09/02   3 COSTUMES       15.00" + blanks(43) + "COSTUME         ",
                             }));
    // The totals are those of the whole ledger, 90 + 15 + 40 = 145, although the two ticked rows
    // come to 55.
    EXPECT_TRUE(printout().findText("Total Charges = $145.00"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either outcome counts as closed: deleted, or still there but hidden.
    EXPECT_TRUE(ledgerWindow.isNull() || !ledgerWindow->isVisible());
}

// A charge row double-clicked: refused with no category highlighted, then
// changed with the income date, then another voided; each time back to a
// fresh ledger.
TEST_F(LedgerPostingTest, ChangeAndVoidAChargeFromTheLedger) {
    // The account has to be shown before posting, since the posting calls name a category and an
    // amount but no account.
    s.show(MoneySchool::Jo);
    ASSERT_TRUE(PostCharge(s.ctx, 1, money("90"), "Sept"));
    ASSERT_TRUE(PostCharge(s.ctx, 3, money("40"), "COSTUME"));
    ASSERT_TRUE(PostCharge(s.ctx, 1, money("10"), "Books"));
    // Both files are kept as they are now, so that the refused save can be shown to write nothing
    // at all.
    const QByteArray before = s.bytes(s.ledger(MoneySchool::Jo));
    const QByteArray students = s.bytes(s.students());
    auto* w = open();
    w->ListView1->setCurrentItem(row(w, "2"));
    w->ListView1_DblClick();
    auto* c = shown<frmChangeCharge>("frmChangeCharge");
    ASSERT_TRUE(c);
    // The ledger is locked while the charge is open, so no second row can be opened from it.
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(c->windowTitle(), "Change A Posted Charge");
    EXPECT_EQ(c->txtCharge->text(), "40");
    EXPECT_EQ(c->txtDescription->text(), "COSTUME");
    // List rows count from 0 and categories from 1, so row 2 is category 3.
    EXPECT_EQ(c->lstBalWindow->currentRow(), 2);
    EXPECT_EQ(c->lblTodayDate->text(), "The charge will be dated Sep 20 2024 unless you click here.");

    // Saved with no category highlighted: refused, amount emptied.
    c->txtCharge->setText("25");
    c->lstBalWindow->clearSelection();
    c->cmdSave_Click();
    EXPECT_EQ(helps, QStringList{"Changing A Charge 304-317"});
    EXPECT_EQ(c->txtCharge->text(), "");
    // The list back on its first line with no category chosen.
    EXPECT_EQ(ControlEvents::ChosenLine(c->lstBalWindow), -1);
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), before);
    EXPECT_EQ(s.bytes(s.students()), students);

    // The date line: a right click sets the posting date only; a left click takes it.
    boxes.expectInput("Enter Ledger Posting Date", QString("09/21/2024"));
    c->lblTodayDate_RightClick();
    EXPECT_EQ(s.st.incomeDate(), QDate(2024, 9, 21));
    EXPECT_EQ(c->lblTodayDate->text(), "The charge will be dated Sep 20 2024 unless you click here.");
    c->lblTodayDate_Click();
    EXPECT_EQ(c->lblTodayDate->text(), "This changed Charge Date will be Sep 21 2024.");
    // Typed again because the refused save emptied the box.
    c->txtCharge->setText("25");
    c->lstBalWindow->setCurrentRow(4); // SHOP double-clicked
    c->lstBalWindow_DblClick(4);
    boxes.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    c->cmdSave_Click();
    boxes.verifyAllUsed();
    // An entry takes 34 bytes, so the second one lies at bytes 34 to 67. It is replaced in place
    // with the new date, category and amount, and the entries before and after it stay byte for
    // byte.
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)),
              before.left(34) + entry(Sep3 + 18, 5, "25", "COSTUME").encode() + before.mid(68));
    // The 40 leaves category 3, which drops to zero with the mark Z, and category 5 gains the new
    // amount of 25 and not the old 40.
    EXPECT_EQ(s.stored(MoneySchool::Jo, 3), std::make_pair(Currency(), QString("Z")));
    EXPECT_EQ(s.stored(MoneySchool::Jo, 5), std::make_pair(money("25"), QString("+")));
    EXPECT_EQ(s.st.handOver.CallerCode2, "");
    auto* again = shown<frmAcctLedger>("frmAcctLedger");
    ASSERT_TRUE(again);
    // The save comes back to another window than the one opened first, so w must not be used from
    // here on.
    EXPECT_NE(again, w);
    QApplication::processEvents();
    // 90 + 25 + 10 = 125, read from the file as changed.
    EXPECT_EQ(again->lblTotalCharges->text(), "$125.00");

    // Amount 0 voids entry 1 after Yes; No writes nothing.
    const QByteArray changed = s.bytes(s.ledger(MoneySchool::Jo));
    again->ListView1->setCurrentItem(row(again, "1"));
    again->ListView1_DblClick();
    c = shown<frmChangeCharge>("frmChangeCharge");
    ASSERT_TRUE(c);
    c->txtCharge->setText("0");
    // Row 0 is category 1, the one the charge already has.
    c->lstBalWindow_DblClick(0);
    boxes.expectMessage("Void A Charge", Answer::No, "Remove (delete) posted charge No. 1?");
    c->cmdSave_Click();
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), changed);
    EXPECT_TRUE(c->isVisible());
    boxes.expectMessage("Void A Charge", Answer::Yes)
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    c->cmdSave_Click();
    boxes.verifyAllUsed();
    // The first 34 bytes are gone and the rest moves up, so the later entries get new numbers.
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), changed.mid(34));
    // Category 1 held 90 + 10; without the voided 90 it keeps 10.
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(money("10"), QString("+")));
    // The question is the last box but one, as the completion box follows it. Its second button is
    // the default.
    EXPECT_EQ(boxes.shown().at(boxes.shown().size() - 2).defaultButton, 2);
}

// A keyboard user changes a charge's category: Enter on the ledger's row opens
// it, Down to the category and Enter choose it as a double-click does (the
// memo box takes the keys), and Save stores it; the other entries stay.
TEST_F(LedgerPostingTest, TheKeysChangeAChargesCategory) {
    s.show(MoneySchool::Jo);
    ASSERT_TRUE(PostCharge(s.ctx, 1, money("90"), "Sept"));
    ASSERT_TRUE(PostCharge(s.ctx, 3, money("40"), "COSTUME"));
    const QByteArray before = s.bytes(s.ledger(MoneySchool::Jo));
    auto* w = open();
    w->show();
    w->ListView1->setFocus();
    w->ListView1->setCurrentItem(row(w, "2"));
    KeyAsX(w->ListView1, Qt::Key_Return);
    auto* c = shown<frmChangeCharge>("frmChangeCharge");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->lstBalWindow->currentRow(), 2);
    c->show();
    // The list needs the focus before the keys are sent, since the memo box takes it again once a
    // category is chosen.
    c->lstBalWindow->setFocus();
    // Two steps down lead from row 2 to row 4, which is category 5.
    KeyAsX(c->lstBalWindow, Qt::Key_Down);
    KeyAsX(c->lstBalWindow, Qt::Key_Down);
    KeyAsX(c->lstBalWindow, Qt::Key_Return);
    // This asks the window for its focus child, which works even if the window is not the active
    // one.
    EXPECT_EQ(c->focusWidget(), c->txtDescription);
    boxes.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    c->cmdSave_Click();
    boxes.verifyAllUsed();
    const QByteArray after = s.bytes(s.ledger(MoneySchool::Jo));
    // The same length shows that the entry was replaced and not added; the first 34 bytes are then
    // compared and the second 34 decoded.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(34), before.left(34));
    const AccountLedgerEntry changed = AccountLedgerEntry::decode(after.mid(34, 34));
    EXPECT_EQ(changed.Category, 5); // SHOP
    // The whole 40 moves from category 3 to category 5, as the amount was not edited.
    EXPECT_EQ(s.stored(MoneySchool::Jo, 3), std::make_pair(Currency(), QString("Z")));
    EXPECT_EQ(s.stored(MoneySchool::Jo, 5), std::make_pair(money("40"), QString("+")));
}

// Opened from the ledger: the help resets the entries, a save stays open with
// the explanation, Esc closes the ledger as well.
TEST_F(LedgerPostingTest, AdjustFromTheLedger) {
    // Sets a stored sum without any ledger entry, which is why opening the ledger brings up the
    // box about no transactions; that box must be queued before open.
    s.setStored(MoneySchool::Jo, 1, "90", "+");
    boxes.expectMessage("Income Information", Answer::OK, "There are no transactions to display.");
    auto* w = open();
    w->action("mnuAdjustment")->trigger();
    auto* a = shown<frmAdjust>("frmAdjust");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->windowTitle(), "Post an Adjustment for Jo Smith");
    EXPECT_EQ(a->lblLabelDate->text(), "The date of this adjustment will be Sep 20 2024.");
    EXPECT_EQ(a->txtCharge->maxLength(), 8);
    // The stored text gets "Adj" in front, so 12 typed characters make 15.
    EXPECT_EQ(a->txtDescription->maxLength(), 12);

    a->txtCharge->setText("20");
    a->lstBalWindow->setCurrentRow(0);
    const int beeps = boxes.beeps();
    a->cmdSave_Click(); // no explanation
    EXPECT_EQ(boxes.beeps(), beeps + 1);
    EXPECT_EQ(helps, QStringList{"Posting An Adjustment 251-268"});
    // A refused save empties the amount and drops the category, so both are entered again below.
    EXPECT_EQ(a->txtCharge->text(), "");
    EXPECT_EQ(a->selectedCategory(), 0);
    // The size is 0 for a missing file as well as for an empty one, so either passes.
    EXPECT_FALSE(QFileInfo(s.ledger(MoneySchool::Jo)).size() > 0);

    a->txtCharge->setText("20");
    a->txtDescription->setText("Overbilled");
    a->lstBalWindow->setCurrentRow(0);
    a->cmdSave_Click();
    // The typed 20 is stored as -20 with "Adj" before the explanation, dated Sep3 + 17, the income
    // date.
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)),
              entry(Sep3 + 17, 1, "-20", "AdjOverbilled").encode());
    // 90 - 20 = 70, and the list line shows the same sum without the window being opened anew.
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(money("70"), QString("+")));
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->txtCharge->text(), "");
    // The explanation stays for a further adjustment, while the amount and the category are
    // cleared.
    EXPECT_EQ(a->txtDescription->text(), "Overbilled");
    EXPECT_EQ(a->lstBalWindow->currentRow(), -1);
    EXPECT_TRUE(a->lstBalWindow->item(0)->text().endsWith("$70.00"));

    QPointer<frmAcctLedger> ledgerWindow = w;
    a->cmdEscape_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Esc closed the ledger behind the adjustment too; the pointer is null only after the deferred
    // deletes have been sent.
    EXPECT_TRUE(ledgerWindow.isNull());
    EXPECT_EQ(s.st.handOver.CallerCode2, "");
    boxes.verifyAllUsed();
}

// F4 in the student window opens the adjustment for the shown student.
TEST_F(LedgerPostingTest, F4InTheStudentWindow) {
    // This window is not registered in SetUp nor unloaded in TearDown, so the test does both
    // itself.
    frmSRD::registerWith(nav, s.ctx, {});
    auto* srd = qobject_cast<frmSRD*>(nav.window("frmSRD"));
    ASSERT_TRUE(srd);
    srd->show();
    ASSERT_TRUE(srd->ShowStudentByNumber(57));
    EXPECT_TRUE(srd->cmdMenu[14]->isEnabled());
    // The key is checked as the action's shortcut, and the action is then triggered directly
    // instead of sending the key.
    EXPECT_EQ(srd->action("mnuPostAdjustment")->shortcut(), QKeySequence(Qt::Key_F4));
    srd->action("mnuPostAdjustment")->trigger();
    auto* a = shown<frmAdjust>("frmAdjust");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->windowTitle(), "Post an Adjustment for Jo Smith");
    // The student window is locked while the adjustment is open, and Esc gives it back.
    EXPECT_FALSE(srd->isEnabled());
    a->cmdEscape_Click();
    EXPECT_TRUE(srd->isEnabled());
    nav.unload("frmSRD");
}
