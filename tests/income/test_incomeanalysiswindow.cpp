/*
 * Drives the audits window's analysis, spreadsheet, tuition and class ledger items through their
 * menu actions, with faked dialogs, printing and clipboard. A test opens the window through the
 * navigator, queues the boxes it expects along with the answers to give, triggers an action, and
 * then checks that the queue was used up. The queue has to be filled before the trigger, because
 * the boxes are answered while the action runs. Results are read from the list, the recorded
 * documents and the shared state. The fixture registers the audits window before a test and
 * unloads both windows after it.
 */
#include "auditschool.h"
#include "core/windows/navigator.h"
#include "income/windows/frmAuditLedgers.h"
#include "income/windows/frmStudentFamilyLedgers.h"
#include "support/recordingcanvas.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The audits window over the audit school, at level 2.
struct IncomeAnalysisWindowTest : ::testing::Test {
    // Declared first because boxes refers into it and nav is built on its state; members are
    // destroyed in reverse order, so it outlives both.
    AuditSchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;
    Navigator nav{s.st};

    // Registration is what lets open() ask the navigator for the audits window by name.
    void SetUp() override {
        s.ctx.navigator = &nav;
        s.st.folders.CurrentYear = "0000-00";
        s.st.handOver.CallerCode = "M";
        frmAuditLedgers::registerWith(nav, s.ctx);
    }
    // The ledgers window goes first, as it opens over the audits window.
    void TearDown() override {
        for (const char* name : {"frmStudentFamilyLedgers", "frmAuditLedgers"})
            nav.unload(QString::fromLatin1(name));
        // Deletions queued with deleteLater wait for an event loop, and none runs between tests.
        // Sending them here destroys the windows while the school and navigator they use still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The context lives in s, which outlasts nav, so the pointer is cleared before nav is
        // destroyed.
        s.ctx.navigator = nullptr;
    }
    // The window must be shown, since Qt reports a child such as the list as visible only when its
    // parents are. The test does not own the returned pointer; TearDown unloads the window.
    frmAuditLedgers* open() {
        auto* w = qobject_cast<frmAuditLedgers*>(nav.window("frmAuditLedgers"));
        w->show();
        return w;
    }
    QStringList analysis(frmAuditLedgers* w) const {
        QStringList out;
        for (int i = 0; i < w->lstAnalysis->count(); ++i)
            out << w->lstAnalysis->item(i)->text();
        return out;
    }
};

} // namespace

// Shown, not printed, in the room the window has; Esc closes the list and leaves
// the window open, of the same size, its Esc where it was.
TEST_F(IncomeAnalysisWindowTest, AnalysisShownAndEscClosesTheListOnly) {
    frmAuditLedgers* w = open();
    w->mnuOptions_Click();
    // Pending layout work is finished first, so the size and the Esc position recorded next are
    // settled values to compare with.
    QApplication::processEvents();
    const QSize size = w->size();
    const QRect esc = w->btnEsc->geometry();
    // No keeps the analysis on the screen, which is why the test ends up with no recorded
    // document.
    boxes.expectMessage("Income Analysis", Answer::No,
                        "Would you like this analysis sent to your printer?");
    w->action("mnuAnalysis")->trigger();
    boxes.verifyAllUsed();
    EXPECT_EQ(boxes.beeps(), 1);
    ASSERT_TRUE(w->lstAnalysis->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(w->size(), size);
    EXPECT_EQ(w->btnEsc->geometry(), esc);
    const QRect list = w->lstAnalysis->geometry();
    EXPECT_TRUE(w->centralWidget()->rect().contains(list));
    EXPECT_LT(list.bottom(), esc.top());
    // The height hint of row 0 stands for one line, so this asks for room for at least twelve
    // lines.
    EXPECT_GE(list.height(), 12 * w->lstAnalysis->sizeHintForRow(0));
    const QStringList lines = analysis(w);
    // Fatal on purpose: the next check indexes into the list.
    ASSERT_GT(lines.size(), 20);
    EXPECT_EQ(lines[0], QString(17, ' ') + "Income Analysis by Month");
    // Non-student RENTALS by its name; category 6, not in use, not listed.
    EXPECT_TRUE(lines.contains("  RENTALS           25.00         0.00         25.00"));
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());

    w->btnEsc->click();
    EXPECT_FALSE(w->lstAnalysis->isVisible());
    EXPECT_TRUE(w->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(w->size(), size);
}

// Shown again after it was scrolled, the analysis starts at its heading.
TEST_F(IncomeAnalysisWindowTest, AnalysisShownAgainFromTheTop) {
    frmAuditLedgers* w = open();
    // One expectation for each of the two triggers below; the wording of the question is left to
    // the test above.
    boxes.expectMessage("Income Analysis", Answer::No).expectMessage("Income Analysis", Answer::No);
    w->action("mnuAnalysis")->trigger();
    QApplication::processEvents();
    w->lstAnalysis->scrollToBottom();
    // Proves the list really moved. If its lines all fitted, the value would be 0 from the start
    // and the last check would pass without showing anything.
    ASSERT_GT(w->lstAnalysis->verticalScrollBar()->value(), 0);
    w->btnEsc->click();
    w->action("mnuAnalysis")->trigger();
    QApplication::processEvents();
    boxes.verifyAllUsed();
    EXPECT_EQ(w->lstAnalysis->verticalScrollBar()->value(), 0);
}

// Yes to the printer question leads on to the font question, and Yes there prints a single
// document. The lines go to the list as well, so the fifth one can be looked up on page 1, where
// it stands eleven spaces further in.
TEST_F(IncomeAnalysisWindowTest, AnalysisPrinted) {
    frmAuditLedgers* w = open();
    boxes.expectMessage("Income Analysis", Answer::Yes).expectMessage("Font Selection", Answer::Yes);
    w->action("mnuAnalysis")->trigger();
    boxes.verifyAllUsed();
    ASSERT_EQ(s.env.fakes.printing.documents().size(), 1u);
    const auto& doc = s.env.fakes.printing.lastDocument();
    EXPECT_EQ(doc.title(), "Income Analysis");
    EXPECT_EQ(s.st.print.PrintJobId, 48);
    EXPECT_TRUE(doc.pageLines(1).contains(QString(11, ' ') + analysis(w)[4]));
}

// A font size the spreadsheet cannot use only warns; Cancel at the font prints nothing.
TEST_F(IncomeAnalysisWindowTest, Spreadsheet) {
    frmAuditLedgers* w = open();
    // Size 12 brings the warning, yet the font question still follows. Cancel there raises a
    // second Print Problem box and leaves no document.
    s.st.print.PrintFontSize = 12;
    boxes.expectMessage("Print Problem", Answer::OK, "The current font configuration is not valid.")
        .expectMessage("Font Selection", Answer::Cancel)
        .expectMessage("Print Problem", Answer::Cancel);
    w->action("mnuSpreadsheet")->trigger();
    boxes.verifyAllUsed();
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());

    // With size 10 the font question is the single box, so a leftover warning would fail the run.
    s.st.print.PrintFontSize = 10;
    boxes.expectMessage("Font Selection", Answer::Yes);
    w->action("mnuSpreadsheet")->trigger();
    boxes.verifyAllUsed();
    ASSERT_EQ(s.env.fakes.printing.documents().size(), 1u);
    EXPECT_EQ(s.env.fakes.printing.lastDocument().title(), "Income Spreadsheet");
    EXPECT_EQ(s.st.print.PrintJobId, 31);
    EXPECT_TRUE(w->lstAnalysis->isVisible()); // the analysis stays shown
}

TEST_F(IncomeAnalysisWindowTest, TuitionPotentialAndProfitLoss) {
    frmAuditLedgers* w = open();
    // Both boxes are queued up front, in the order in which the two actions are triggered.
    boxes.expectMessage("Tuition Potential Analysis", Answer::OK,
                        "The total tuition in your family registration records is:    $120.00")
        .expectMessage("Profit/Loss Reports", Answer::OK,
                       "As of Version 6.0, Profit/Loss reports are available from the "
                       "Expenses/Payroll module.");
    w->action("mnuTuitionPotential")->trigger();
    w->action("mnuPandL")->trigger();
    boxes.verifyAllUsed();
}

// The class ledgers window opens over the audits window and gives it back.
TEST_F(IncomeAnalysisWindowTest, ClassLedgersWindow) {
    frmAuditLedgers* w = open();
    w->action("mnuStudent_Family_Ledgers")->trigger();
    auto* ledgers = qobject_cast<frmStudentFamilyLedgers*>(nav.window("frmStudentFamilyLedgers"));
    ASSERT_TRUE(ledgers);
    EXPECT_TRUE(ledgers->isVisible());
    EXPECT_EQ(ledgers->windowTitle(), "Print Student/Family Ledgers");
    // The audits window is disabled while the ledgers window is open, and Cancel enables it again
    // below.
    EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(ledgers->lblHelp->text().startsWith(
        " This operation prints the Account Ledger of each student in a specified class."));

    // Class 3 is refused in this school, so Print ends in the box and no document is recorded.
    ledgers->txtClass->setText("3");
    boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                        "That does not appear to be a valid Class Number.");
    ledgers->cmdPrint->click();
    boxes.verifyAllUsed();
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());

    // A QPointer turns null when its object is destroyed, so the last check can tell a deleted
    // window from a hidden one without touching freed memory.
    QPointer<frmStudentFamilyLedgers> gone = ledgers;
    ledgers->CancelButton->click();
    EXPECT_TRUE(w->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull() || !gone->isVisible());
}

// The class box takes a pasted class number whole; two cells of a spreadsheet
// ("2", a tab, "3") are refused whole with a box, never joined into class 23,
// and nothing is printed for them.
TEST_F(IncomeAnalysisWindowTest, TheClassBoxTakesOnlyAPastedNumber) {
    frmAuditLedgers* w = open();
    w->action("mnuStudent_Family_Ledgers")->trigger();
    auto* ledgers = qobject_cast<frmStudentFamilyLedgers*>(nav.window("frmStudentFamilyLedgers"));
    ASSERT_TRUE(ledgers);
    // A tab, a line break inside the text and a trailing letter are each refused; the box was
    // cleared before the paste and must still be empty after it.
    for (const QString& pasted : {QString("2\t3"), QString("2\r\n3"), QString("2 x")}) {
        SCOPED_TRACE(pasted.toStdString());
        ledgers->txtClass->clear();
        boxes.expectMessage("Print Student/Family Ledgers", Answer::OK,
                            "What was pasted is not a number.");
        PasteInto(s.env.fakes.clipboard, ledgers->txtClass, pasted);
        boxes.verifyAllUsed();
        EXPECT_EQ(ledgers->txtClass->text(), "");
    }
    // The class box is still empty here, and Print answers that with the same box as an unknown
    // class.
    boxes.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                        "That does not appear to be a valid Class Number.");
    ledgers->cmdPrint->click();
    boxes.verifyAllUsed();
    EXPECT_TRUE(s.env.fakes.printing.documents().empty());
    // Space and line end around a number are dropped, so " 12\r\n" arrives as "12".
    PasteInto(s.env.fakes.clipboard, ledgers->txtClass, " 12\r\n");
    EXPECT_EQ(ledgers->txtClass->text(), "12");
    ledgers->CancelButton->click();
}
