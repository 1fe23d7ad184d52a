/*
 * Runs the master accounts list and the printing of statements from the receivables window, from
 * the menu entry through categories and options to the total billed. The fixture opens the window
 * as a user would; its helpers choose a Statements entry, set the categories and type a message. A
 * statement run has two steps: cmdOk accepts the categories and opens the option frame, and cmdOk2
 * accepts the options, after which cmdPrintAll prints, except for one student, who is printed at
 * once. Expected boxes are queued before the click that raises them. Recorded statements add up
 * over all runs of a test.
 */
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "office/windows/frmMainMenu.h"
#include "officewindows.h"
#include "receivables/runschool.h"
#include "receivables/statementrun.h"
#include "receivables/windows/frmAR.h"
#include "support/pdftext.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The office program on the run school with the receivables window open.
struct ARRunWindowTest : ::testing::Test {
    RunSchool s;
    // Built on s.state and so declared after s; the main window depends on both and is destroyed
    // before them.
    Navigator nav{s.state};
    std::unique_ptr<frmMainMenu> main;
    frmAR* w = nullptr;
    QStringList helps;

    // The context must hold the navigator before the main menu is built from it, and the windows
    // must be registered before Ctrl+A opens one. A failed assertion here skips the test body, so
    // w is not null in the tests.
    void SetUp() override {
        s.ctx.navigator = &nav;
        s.state.config.LocationNames = QStringList{"Main Studio"};
        s.ctx.helpWindow = [this] { helps << s.state.help.HelpTitle; };
        s.rememberFont(9, 12);
        s.rememberFont(7, 10);
        main = std::make_unique<frmMainMenu>(s.ctx);
        RegisterOfficeWindows(s.ctx, *main, {});
        main->updateMenuStates();
        main->show();
        QTest::keyClick(main.get(), Qt::Key_A, Qt::ControlModifier);
        w = qobject_cast<frmAR*>(nav.window("frmAR"));
        ASSERT_NE(w, nullptr);
    }
    // Windows are unloaded and pending deletions carried out while the school and the main window
    // they were opened from still exist.
    void TearDown() override {
        nav.unload("frmAR");
        nav.unload("frmSRD");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Clears all twenty boxes first, so the result is exactly the given set, whatever an earlier
    // run or the menu entry left checked. The numbers must lie in 1 to 20, as they index chkCat
    // directly.
    void checkCategories(std::initializer_list<int> categories) {
        for (std::size_t n = 1; n <= 20; ++n)
            w->chkCat[n]->setChecked(false);
        for (int n : categories)
            w->chkCat[std::size_t(n)]->setChecked(true);
    }
    QStringList listLines() const {
        QStringList out;
        for (int i = 0; i < w->lst1->count(); ++i)
            out << w->lst1->item(i)->text();
        return out;
    }
    // The Statements menu opened, an entry chosen, categories 1..5 and Ok.
    void statementsEntry(const char* entry) {
        // Leaves the window at the option frame. For one student the number is not asked for here
        // but at the cmdOk2 that follows.
        w->mnuStatements_Opening();
        w->action(entry)->trigger();
        checkCategories({1, 2, 3, 4, 5});
        w->cmdOk->click();
    }
    // Return goes to the line edit inside the combo box, where the text is typed. The boxes the
    // message raises open during this key press and have to be queued before the call.
    void typeMessage(const QString& text) {
        w->cboMessage->setEditText(text);
        QTest::keyClick(w->cboMessage->lineEdit(), Qt::Key_Return);
    }
};

} // namespace

TEST_F(ARRunWindowTest, MasterListDisplayAtBothLevels) {
    for (int level : {2, 1}) {
        SCOPED_TRACE(level);
        s.state.access.AccessLevel = level;
        w->mnuMasterARList_Opening();
        w->action("mnuMasterDisplay")->trigger();
        checkCategories({1, 2, 3, 4, 5});
        s.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK, "Includes Credit Balances");
        w->cmdOk->click();
        const QStringList lines = listLines();
        // The rows do not depend on the access level; just the total below them does, which is
        // hidden at level 1.
        ASSERT_EQ(lines.size(), 7);
        EXPECT_EQ(lines[4], "Smith, Jo            S-00057  1 100.00; 3 25.00; ");
        EXPECT_EQ(w->lblTotal->isVisibleTo(w), level == 2);
        if (level == 2) {
            EXPECT_EQ(w->lblTotal->text(), "7 Accounts Owe a Total of $402.50");
        }
        EXPECT_EQ(w->lblARTitle->text(), "Accounts Receivable");
        EXPECT_TRUE(w->chkMailingLabels->isVisibleTo(w));
        EXPECT_EQ(w->ListTitle(), "Includes Credit Balances");
        EXPECT_TRUE(w->lst1->toolTip().contains("Double-click A Student or Family"));
        // The list takes the width of the window, so that several balances show whole.
        EXPECT_EQ(w->lst1->geometry(), QRect(twipsToPixels(60), twipsToPixels(500),
                                             twipsToPixels(9400), twipsToPixels(4650)));
        // A row longer than the school has: Smith's two balances and two more of four figures, the
        // longest of which has a two-digit category.
        const QString several = lines[4] + "4 1,250.00; 12 1,000.50; ";
        // The width left for text: the list without its frame on both sides and without a vertical
        // scroll bar, which takes its share once the rows do not fit.
        const int room = w->lst1->width() - 2 * w->lst1->frameWidth() -
                         w->lst1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        EXPECT_LE(w->lst1->fontMetrics().horizontalAdvance(several), room);
        w->cmdEsc->click();
    }
}

// The labels of the shown list's categories.
TEST_F(ARRunWindowTest, MailingLabelsFromTheList) {
    w->action("mnuMasterDisplay")->trigger();
    checkCategories({3});
    s.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->cmdOk->click();
    s.fakes.dialogs.expectMessage("AR Mailing Labels", Answer::OK).expectMessage("Brelvano Ok . . .");
    // The box works as a button: a click prints the labels at once and then hides both itself and
    // the list.
    w->chkMailingLabels->click();
    EXPECT_FALSE(w->chkMailingLabels->isVisibleTo(w));
    EXPECT_FALSE(w->lst1->isVisibleTo(w));
    const QStringList texts = s.fakes.printing.lastDocument().texts();
    // With category 3 alone on the list, Smith gets a label for the balance of 25.00 there. The
    // label bears the parent's name, not the student's.
    EXPECT_EQ(texts.filter("Pat Parent").size(), 1); // Smith
    EXPECT_EQ(texts.filter("The Baker Family").size(), 1);
    EXPECT_EQ(texts.filter("The Hill Family").size(), 0);
}

TEST_F(ARRunWindowTest, MasterListToAFile) {
    const QString path = s.path("MasterARList.txt");
    // No to the first question beeps and leaves the category frame disabled, so there is nothing
    // to press Ok on.
    s.fakes.dialogs.expectMessage("Make A Master AR Text File", Answer::No);
    w->action("mnuMasterFile")->trigger();
    EXPECT_EQ(s.fakes.dialogs.beeps(), 1);
    EXPECT_FALSE(w->Frame2->isEnabled());

    s.fakes.dialogs.expectMessage("Make A Master AR Text File", Answer::Yes, "[MasterARList.txt]")
        .expectMessage("Make Category Selection");
    w->action("mnuMasterFile")->trigger();
    EXPECT_EQ(w->ARModeCode(), "MF");
    checkCategories({1, 2});
    s.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK, "Includes Credit Balances");
    w->cmdOk->click();
    const QByteArray first = s.school.readFile(path);
    EXPECT_TRUE(first.startsWith("          Master Accounts Receivable List\r\n"));
    // The last line names the categories used, which lets the second run below be told from this
    // one.
    EXPECT_TRUE(first.endsWith("    Income Categories 1 2\r\n"));

    // A second run replaces it; a folder in the way is reported and no
    // completion box follows.
    s.fakes.dialogs.expectMessage("Make A Master AR Text File", Answer::Yes)
        .expectMessage("Make Category Selection")
        .expectMessage("Brelvano Ok . . .");
    w->action("mnuMasterFile")->trigger();
    checkCategories({3});
    w->cmdOk->click();
    EXPECT_TRUE(s.school.readFile(path).endsWith("    Income Categories 3\r\n"));
    ASSERT_TRUE(QFile::remove(path));
    // A folder under the file's name makes the write fail. The file has to be removed first, or
    // the folder could not be made.
    ASSERT_TRUE(QDir().mkdir(path));
    s.fakes.dialogs.expectMessage("Make A Master AR Text File", Answer::Yes)
        .expectMessage("Make Category Selection")
        .expectMessage("Data File Problem", Answer::OK, "MasterARList.txt");
    w->action("mnuMasterFile")->trigger();
    w->cmdOk->click();
}

TEST_F(ARRunWindowTest, MasterListPrintoutCancelledAtTheBlankLineQuestion) {
    w->action("mnuMasterPrint")->trigger();
    checkCategories({1});
    s.fakes.dialogs.expectMessage("Optional AR List Format", Answer::Cancel);
    w->cmdOk->click();
    EXPECT_TRUE(s.fakes.printing.documents().empty());

    // After Cancel the same entry can be chosen again, and a count of one document shows that the
    // cancelled run left nothing behind.
    w->action("mnuMasterPrint")->trigger();
    s.fakes.dialogs.expectMessage("Optional AR List Format", Answer::No)
        .expectMessage("Brelvano Ok . . .");
    w->cmdOk->click();
    ASSERT_EQ(s.fakes.printing.documents().size(), 1u);
    EXPECT_NE(s.fakes.printing.lastDocument().findText("Categories 1"), nullptr);
}

// No printer: the list says it is done only once its PDF file is written; a
// refused offer or a cancelled file ends it with no box.
TEST_F(ARRunWindowTest, MasterListWithoutAPrinterSaysDoneOnlyWhenTheFileIsWritten) {
    QTemporaryDir out;
    const QString pdf = out.filePath("master.pdf");
    s.fakes.printing.setHasPrinter(false);
    s.fakes.printing.setRealPdf(true);
    enum class Offer { Refused, Cancelled, Written };
    // Written comes last on purpose: the file stays on disk, and in an earlier round it would
    // break the check that a refused or cancelled offer leaves none.
    for (Offer offer : {Offer::Refused, Offer::Cancelled, Offer::Written}) {
        SCOPED_TRACE(int(offer));
        w->action("mnuMasterPrint")->trigger();
        checkCategories({1});
        s.fakes.dialogs.expectMessage("Optional AR List Format", Answer::No)
            .expectMessage("Printer Error", offer == Offer::Refused ? Answer::No : Answer::Yes,
                           "save this printout as a PDF file instead?");
        // The file dialog follows only an accepted offer. The empty optional stands for Cancel in
        // that dialog.
        if (offer != Offer::Refused)
            s.fakes.dialogs.expectSaveFile("Save Printout As", offer == Offer::Written
                                                                   ? std::optional<QString>(pdf)
                                                                   : std::nullopt);
        if (offer == Offer::Written)
            s.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                          "Operation has been completed.");
        w->cmdOk->click();
        s.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(QFileInfo::exists(pdf), offer == Offer::Written);
    }
    EXPECT_TRUE(PdfText(pdf).contains("Categories 1"));
}

// "&1 All" from the menu to the total billed, with a late fee of 5.
TEST_F(ARRunWindowTest, AllAccountsWithALateFee) {
    statementsEntry("mnuAll");
    EXPECT_TRUE(w->Frame1->isVisibleTo(w));
    EXPECT_EQ(w->Label1->text(), "Statement Font Selected");
    // SetUp remembers size 12 under 9 and size 10 under 7; statements take the 12.
    EXPECT_EQ(s.state.print.PrintFontSize, 12);
    EXPECT_FALSE(w->cmdPrintAll->isVisibleTo(w));
    EXPECT_EQ(w->lblReturnAddress->text(), "Return Address is OFF.");
    EXPECT_EQ(w->lblStatementDate->text(), "Statement Date: Sep 03 2024");
    for (std::size_t i : {0u, 1u, 5u})
        w->chkBox[i]->click();
    EXPECT_TRUE(w->chkBox[3]->isChecked()); // cleared boxes 3 get checked again on any click
    // The question shows 7.5 in brackets, and the answer of 5 overrides it for this run.
    s.fakes.dialogs.expectInput("Amount of Late Fee?", QString("5"), "[ 7.5 ]")
        .expectMessage("Print Statements", Answer::OK, "include accounts that have an E-Mail")
        .expectMessage("Ok to Print?", Answer::OK, "Ready?");
    w->cmdOk2->click();
    EXPECT_EQ(w->lblLateFee->text(), "Late Fee = $5.00");
    // From here until the run ends the options are fixed: the fee box and the master list menu are
    // locked. Both are checked again after printing.
    EXPECT_FALSE(w->chkBox[5]->isEnabled());
    EXPECT_FALSE(w->action("mnuMasterARList")->isEnabled());
    EXPECT_TRUE(w->cmdPrintAll->isVisibleTo(w));
    s.fakes.dialogs.expectMessage("Total Billed", Answer::OK,
                                  "Total amount billed in this operation is $387.50");
    w->cmdPrintAll->click();
    // Students come in order of name, Cole, Fox and Smith, and the families after them. Document 0
    // is therefore Cole's, with no fee, and document 1 is Fox's, with one.
    EXPECT_EQ(s.statementAccounts(), (QStringList{"S60", "S63", "S57", "F45", "F46"}));
    // The fee is added only where something is owed.
    EXPECT_NE(s.fakes.printing.document(1).findText("Late Fee"), nullptr);
    EXPECT_EQ(s.fakes.printing.document(0).findText("Late Fee"), nullptr);
    EXPECT_EQ(w->chkBox[5]->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(w->action("mnuMasterARList")->isEnabled());
    EXPECT_FALSE(w->Frame1->isVisibleTo(w));
    // Fox's own balance without the late fee of 5, although his statement shows the fee.
    EXPECT_EQ(s.studentNo(63).PrevStatementAmount, cash("40"));
}

// The late fee answers: a number, a decimal, a comma figure, nothing, no
// figure (refused as none) and a negative.
TEST_F(ARRunWindowTest, LateFeeAnswers) {
    // Figures with a decimal or commas are read as amounts. "12abc" counts as no figure rather
    // than as 12, and the negative answer is the one case with a box of its own.
    const struct {
        const char* answer;
        const char* label; // nullptr: box 5 cleared and the click ends
        bool refused;
    } cases[] = {
        {"5", "Late Fee = $5.00", false},
        {"7.5", "Late Fee = $7.50", false},
        {"1,250", "Late Fee = $1,250.00", false},
        {"99,999.99", "Late Fee = $99,999.99", false},
        {"", nullptr, false},
        {"abc", nullptr, false},
        {"12abc", nullptr, false},
        {"-5", nullptr, true},
    };
    // With this setting the run goes straight to "Ok to Print?"; the box about accounts with
    // E-Mail, expected in the test above, does not come.
    s.state.config.ConfigOptions[15] = "0";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        statementsEntry("mnuAll");
        w->chkBox[0]->setChecked(true);
        w->chkBox[5]->click();
        // The box has three states, so each round relies on the one before having left it clear. A
        // wrong start would make the rest of the round meaningless.
        ASSERT_EQ(w->chkBox[5]->checkState(), Qt::Checked);
        s.fakes.dialogs.expectInput("Amount of Late Fee?", QString(c.answer));
        if (c.refused)
            s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                          "The Late Fee can not be a negative amount.");
        if (c.label)
            s.fakes.dialogs.expectMessage("Ok to Print?");
        w->cmdOk2->click();
        EXPECT_EQ(w->lblLateFee->text(), c.label ? QString(c.label) : QString());
        // The whole fee shows, inside its frame.
        EXPECT_LE(w->lblLateFee->fontMetrics().horizontalAdvance(w->lblLateFee->text()),
                  w->lblLateFee->width());
        EXPECT_LE(w->lblLateFee->geometry().right(), w->Frame1->contentsRect().right());
        EXPECT_LE(w->chkBox[5]->sizeHint().width(), w->chkBox[5]->width());
        // The box's text and the fee label stand side by side and must not overlap even at
        // $99,999.99, the widest figure here.
        EXPECT_LT(w->chkBox[5]->geometry().right(), w->lblLateFee->geometry().left());
        EXPECT_EQ(w->chkBox[5]->isChecked(), c.label != nullptr);
        // Without a fee the options stay open and Ok can be pressed again. With one the run is
        // ready and Ok is locked.
        EXPECT_EQ(w->cmdOk2->isEnabled(), c.label == nullptr);
        if (c.label) {
            EXPECT_EQ(w->LateFeeAmount(), Currency::parseAmount(c.answer));
        }
        // The run left without printing: the box goes grey, then clear.
        s.fakes.dialogs.expectMessage("Total Billed");
        // Ends the run with no statement printed; the total box comes all the same.
        w->FinishStatementRun();
        w->chkBox[5]->click();
        w->chkBox[5]->click();
        EXPECT_EQ(w->chkBox[5]->checkState(), Qt::Unchecked);
        EXPECT_TRUE(w->lblLateFee->text().isEmpty());
    }
}

// The message box: lengths, the list, new messages with Yes, No and Cancel.
TEST_F(ARRunWindowTest, MessageEntry) {
    // Starts from the five default messages. Their bytes are kept, so that later checks can tell
    // exactly what was added to the file.
    ASSERT_TRUE(ResetStatementMessages(s.ctx));
    const QString file = StatementMessageFilePath(s.state);
    const QByteArray defaults = s.school.readFile(file);
    statementsEntry("mnuAll");
    w->chkBox[6]->click();
    ASSERT_TRUE(w->cboMessage->isVisibleTo(w));
    EXPECT_EQ(w->cboMessage->count(), 5);
    EXPECT_EQ(w->cboMessage->currentText(),
              "Scroll; select a message; press [Enter]; OR enter a new one here.");

    // The four texts sit on the limits of two lines of 65. 64 + 1 = 65 just fills one line; 39 + 1
    // + 26 = 66 is one too many and breaks at the blank, which is dropped; 70 without a blank is
    // cut into 65 and 5; 60 + 1 + 70 = 131 loses its last character, leaving 69 on the second
    // line.
    const QString w65 = QString(64, 'a') + '.';
    const QString blank40 = QString(39, 'b') + ' ' + QString(26, 'c');
    const QString noBlank70 = QString(70, 'd');
    const QString long131 = QString(60, 'e') + ' ' + QString(70, 'f');
    const struct {
        QString text;
        const char* saveAnswer; // nullptr: no question
        bool tooLong;
        QString line1;
        QString line2;
        bool saved;
    } cases[] = {
        {w65, "Yes", false, w65, "", true},
        {blank40, "No", false, QString(39, 'b'), QString(26, 'c'), false},
        {noBlank70, "No", false, QString(65, 'd'), "ddddd", false},
        {long131, "No", true, QString(60, 'e'), QString(69, 'f'), false},
        {"Thank you for your prompt payment.", nullptr, false,
         "Thank you for your prompt payment.", "", false},
    };
    // Grows only by messages answered with Yes, each in quotes on a line of its own at the end of
    // the file.
    QByteArray expectedFile = defaults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // An entry hides the message box when it is done, so each round checks box 6, reads the
        // messages again and shows the box itself.
        w->chkBox[6]->setChecked(true);
        w->GetStatementMessages();
        w->cboMessage->show();
        // The warning about the length comes before the question about saving. A message from the
        // default list is not asked about at all.
        if (c.tooLong)
            s.fakes.dialogs.expectMessage("Statement message Problem", Answer::OK, "130 character");
        if (c.saveAnswer)
            s.fakes.dialogs.expectMessage("Statement Message",
                                          QString(c.saveAnswer) == "Yes" ? Answer::Yes : Answer::No,
                                          "save this new message");
        s.fakes.dialogs.expectMessage("Statement Message", Answer::OK,
                                      "Here is how your message will appear:");
        typeMessage(c.text);
        EXPECT_EQ(w->StatementMessageLine1(), c.line1);
        EXPECT_EQ(w->StatementMessageLine2(), c.line2);
        EXPECT_FALSE(w->cboMessage->isVisibleTo(w));
        if (c.saved)
            expectedFile += "\"" + c.text.toLatin1() + "\"\r\n";
        EXPECT_EQ(s.school.readFile(file), expectedFile);
    }
    // Cancel to the save question: no message at all and box 6 cleared.
    w->chkBox[6]->setChecked(true);
    w->cboMessage->show();
    s.fakes.dialogs.expectMessage("Statement Message", Answer::Cancel, "save this new message");
    // Cancel drops the message altogether: there is no preview, box 6 is cleared and the file
    // stays as it was.
    typeMessage("Closed on Monday");
    EXPECT_EQ(w->StatementMessageLine1(), "");
    EXPECT_FALSE(w->chkBox[6]->isChecked());
    EXPECT_FALSE(w->cboMessage->isVisibleTo(w));
    EXPECT_EQ(s.school.readFile(file), expectedFile);

    // Esc or the close box keeps the message typed, as No does: it goes on the
    // statements, not into the list.
    for (const auto how : {FakeDialogs::Dismissal::Escape, FakeDialogs::Dismissal::CloseBox}) {
        // The same message is typed in both rounds, and the question comes both times, because the
        // first round did not put it in the list.
        w->chkBox[6]->setChecked(true);
        w->GetStatementMessages();
        w->cboMessage->show();
        s.fakes.dialogs.expectMessageDismissed("Statement Message", how, "save this new message")
            .expectMessage("Statement Message", Answer::OK, "Here is how your message will appear:");
        typeMessage("Closed on Monday");
        s.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(w->StatementMessageLine1(), "Closed on Monday");
        EXPECT_TRUE(w->chkBox[6]->isChecked());
        EXPECT_EQ(s.school.readFile(file), expectedFile);
    }
}

TEST_F(ARRunWindowTest, MessageMaintenanceRestoresTheDefaults) {
    // A sixth message, added so that No and Yes can be told apart: it survives No, and after Yes
    // the five defaults are left.
    ASSERT_TRUE(AppendStatementMessage(s.ctx, "Closed on Monday"));
    s.fakes.dialogs.expectMessage("Delete Statement Messages", Answer::No);
    w->action("mnuMessageMaintenance")->trigger();
    EXPECT_TRUE(s.school.readFile(StatementMessageFilePath(s.state)).contains("Closed"));
    s.fakes.dialogs.expectMessage("Delete Statement Messages", Answer::Yes)
        .expectMessage("Brelvano Ok . . .");
    w->action("mnuMessageMaintenance")->trigger();
    EXPECT_EQ(ReadStatementMessages(s.ctx).size(), 5);
}

// "&4 One Student": the number typed, the statement at once, the total.
TEST_F(ARRunWindowTest, OneStudentAndAFamilyStudentRefused) {
    statementsEntry("mnuOneStudentPrint");
    // Print All has no part here, since the statement goes out as soon as the number is entered.
    EXPECT_FALSE(w->cmdPrintAll->isEnabled());
    for (std::size_t i = 0; i <= 4; ++i)
        EXPECT_EQ(w->chkBox[i]->isChecked(), i == 0 || i == 3 || i == 4) << i;
    s.fakes.dialogs.expectInput("Statement for One Student", QString("57"))
        .expectMessage("Total Billed", Answer::OK, "$125.00");
    w->cmdOk2->click();
    EXPECT_EQ(s.statementAccounts(), QStringList{"S57"});

    // Student 58 belongs to a family and gets no statement. The run still ends with its total of
    // $0.00, and the account list below holds just the S57 of the first run.
    statementsEntry("mnuOneStudentPrint");
    s.fakes.dialogs.expectInput("Statement for One Student", QString("58"))
        .expectMessage("Brelvano Data Entry Problem", Answer::OK, "This is a Family Student.")
        .expectMessage("Total Billed", Answer::OK, "$0.00");
    w->cmdOk2->click();
    EXPECT_EQ(s.statementAccounts(), QStringList{"S57"});
}

TEST_F(ARRunWindowTest, YouSelectRefusedWhileSkippingEMail) {
    // The two settings differ in the second character: with "11" the entry is refused and the mode
    // does not change, with "10" it goes through without a box.
    s.state.config.ConfigOptions[15] = "11";
    s.fakes.dialogs.expectMessage("You Select Warning!", Answer::OK, "\"You Select\" operation.");
    w->action("mnuYouSelect")->trigger();
    EXPECT_NE(w->ARModeCode(), "YS");
    s.state.config.ConfigOptions[15] = "10";
    w->action("mnuYouSelect")->trigger();
    EXPECT_EQ(w->ARModeCode(), "YS");
}

// The range frame: refusals, then Cole to Fox as the run's first line.
TEST_F(ARRunWindowTest, FromToRange) {
    w->mnuStatements_Opening();
    w->action("mnuFromTo")->trigger();
    EXPECT_TRUE(w->frameWhatStudents->isVisibleTo(w));
    // The checks come in this order: FROM is a number and exists, TO exists, neither is a family
    // student, and FROM stands before TO. Each refusal clears FROM and leaves the range off.
    const struct {
        const char* from;
        const char* to;
        const char* refusal;
    } refusals[] = {
        {"0", "63", "You have not entered a valid student number."},
        {"999", "63", "Can't find Student Number 999."},
        {"60", "998", "Can't find a Student Number 998."},
        {"58", "63", "Baker-Smith, Jo is a family student."},
        {"63", "60", "preceed the TO student."},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.refusal);
        w->txtFromStudent->setText(r.from);
        w->txtToStudent->setText(r.to);
        s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, r.refusal);
        w->cmdOkWhatStudents->click();
        EXPECT_TRUE(w->txtFromStudent->text().isEmpty());
        EXPECT_FALSE(w->RangeOn());
    }
    w->txtFromStudent->setText("60");
    w->txtToStudent->setText("63");
    s.fakes.dialogs.expectMessage("From ...(SN) to ... (SN)", Answer::Yes, "Cole, Max and Fox, Lu?");
    w->cmdOkWhatStudents->click();
    EXPECT_TRUE(w->RangeOn());
    EXPECT_EQ(w->ARModeCode(), "AS");
    checkCategories({1, 2, 3, 4, 5});
    w->cmdOk->click();
    w->chkBox[0]->click();
    // A run limited to a range cannot also take box 1, which is locked as soon as the frame is in
    // use; the run by code below does the same.
    EXPECT_FALSE(w->chkBox[1]->isEnabled());
    s.fakes.dialogs.expectMessage("Print Statements")
        .expectMessage("Ok to Print?", Answer::OK, "From:\r\n Cole, Max\r\n\r\nTo:\r\n Fox, Lu");
    w->cmdOk2->click();
    // The whole amount is Fox's 40.00. Cole gets a statement too but adds nothing to the total.
    s.fakes.dialogs.expectMessage("Total Billed", Answer::OK, "$40.00");
    w->cmdPrintAll->click();
    EXPECT_EQ(s.statementAccounts(), (QStringList{"S60", "S63"}));
}

// The range frame opened again shows the last numbers selected, so that the
// numbers typed replace them rather than follow them.
TEST_F(ARRunWindowTest, TheRangeOpenedAgainTakesTheNumbersTyped) {
    w->mnuStatements_Opening();
    w->action("mnuFromTo")->trigger();
    QTest::keyClicks(w->txtFromStudent, "60");
    QTest::keyClicks(w->txtToStudent, "63");
    // Cancel closes the frame but leaves the numbers in it, which is the state the second opening
    // has to deal with.
    w->cmdCancelWhatStudents->click();
    w->action("mnuFromTo")->trigger();
    // Keys are sent without clearing the boxes. If the old number were not selected, these would
    // add to it and FROM could read 6060.
    QTest::keyClicks(w->txtFromStudent, "60");
    QTest::keyClicks(w->txtToStudent, "63");
    EXPECT_EQ(w->txtFromStudent->text(), "60");
    EXPECT_EQ(w->txtToStudent->text(), "63");
    s.fakes.dialogs.expectMessage("From ...(SN) to ... (SN)", Answer::Yes, "Cole, Max and Fox, Lu?");
    w->cmdOkWhatStudents->click();
    s.fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(w->RangeOn());
}

// Code "B" and the class run from the picker.
TEST_F(ARRunWindowTest, ByCodeAndByClass) {
    w->mnuStatements_Opening();
    // The code is asked for when the entry is chosen, before the categories, so the answer is
    // queued ahead of the trigger.
    s.fakes.dialogs.expectInput("Print Statments for What Code?", QString("B"));
    w->action("mnuByCode")->trigger();
    checkCategories({1, 2, 3, 4, 5});
    w->cmdOk->click();
    EXPECT_TRUE(w->chkBox[0]->isChecked());
    EXPECT_FALSE(w->chkBox[1]->isEnabled());
    s.fakes.dialogs.expectMessage("Print Statements")
        .expectMessage("Ok to Print?", Answer::OK, "Code: B.");
    w->cmdOk2->click();
    // Fox and Smith have code B: 40.00 + 125.00 = 165.00.
    s.fakes.dialogs.expectMessage("Total Billed", Answer::OK, "$165.00");
    w->cmdPrintAll->click();
    EXPECT_EQ(s.statementAccounts(), (QStringList{"S63", "S57"}));

    w->mnuStatements_Opening();
    w->action("mnuClassStatements")->trigger();
    for (int i = 0; i < w->lstClasses->count(); ++i) {
        const int number = PickerClassNumber(w->lstClasses->item(i)->text());
        // Sets every row one way or the other, so class 3 is the single class selected whatever
        // was highlighted before.
        w->lstClasses->item(i)->setSelected(number == 3);
    }
    w->lblClickHere_Click();
    checkCategories({1, 2, 3, 4, 5});
    w->cmdOk->click();
    EXPECT_TRUE(w->chkBox[2]->isChecked());
    EXPECT_TRUE(w->cmdPrintAll->isVisibleTo(w));
    s.fakes.dialogs.expectMessage("Print Statements")
        .expectMessage("Ok to Print?", Answer::OK, "Specified Class(es)");
    w->cmdOk2->click();
    // Fox and Smith bring the 165.00 of the run before, and family 45 the remaining 162.50.
    s.fakes.dialogs.expectMessage("Total Billed", Answer::OK, "$327.50");
    w->cmdPrintAll->click();
    // The first two entries are from the run by code. The class run added F45, S63 and S57, so an
    // account billed in one run is billed again in the next.
    EXPECT_EQ(s.statementAccounts(), (QStringList{"S63", "S57", "F45", "S63", "S57"}));
}
