/*
 * Tests the income category window against a real MONTHS.DAT in a temporary-style school
 * environment, with dialogs and clipboard faked and help requests collected as titles. Most tests
 * load the window directly, start a change, choose a category, fill in name, rate and kind, and
 * save or cancel. They then compare the file, the list line and the state of the controls. The
 * change must be started before a category is chosen, and the expected boxes queued before the
 * step that raises them. The last test goes through the main window and the navigator instead.
 */
#include "core/data/categoryfiles.h"
#include "core/windows/navigator.h"
#include "income/windows/frmIncomeCat.h"
#include "office/windows/frmMainMenu.h"
#include "support/schoolenv.h"
#include "support/typing.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Gives a test a fresh set of starting category files, a fixed year and an income date of
// September 3, 2024. Windows made by load() share this state through env.ctx, so a later change of
// the date reaches a window already loaded.
struct IncomeCatWindowTest : ::testing::Test {
    SchoolEnv env;
    // Titles of the help windows asked for, in order. Tests that loop clear it on each pass so
    // that earlier requests don't count.
    QStringList helps;

    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on missing
        // files.
        ASSERT_TRUE(WriteStartingCategoryFiles(env.school.yearStudioFolder()));
        env.state.folders.CurrentYear = "0000-00";
        env.state.setIncomeDate(QDate(2024, 9, 3));
        // Stands in for opening a help window. The title is read at the moment of the call, so the
        // window must have set it in the state beforehand.
        env.ctx.helpWindow = [this] { helps << env.state.help.HelpTitle; };
    }
    QString months() const { return env.school.inYearStudio("MONTHS.DAT"); }
    // The file holds 20 names, then 20 rates, then 20 kinds, one to a line. Category n is
    // therefore at n - 1, 20 + n - 1 and 40 + n - 1; category 3 is at 2, 22 and 42. The final line
    // end adds an empty last element.
    QStringList monthLines() const {
        return QString::fromLatin1(env.school.readFile(months())).split("\r\n");
    }
    // Form_Load is called by hand because the window is made without the navigator. It isn't shown
    // either, so checks on its controls can't rely on isVisible(). The caller owns the window.
    std::unique_ptr<frmIncomeCat> load() {
        auto w = std::make_unique<frmIncomeCat>(env.ctx);
        w->Form_Load();
        return w;
    }
};

} // namespace

// The list is filled but disabled until a change is started. While the income date is the one the
// window loaded with, the long date is shown and the other label stays empty.
TEST_F(IncomeCatWindowTest, LoadsTheListAndTheIncomeDate) {
    auto w = load();
    EXPECT_EQ(w->windowTitle(), "Income Categories / Posting for 0000-00");
    ASSERT_EQ(w->lst1->count(), 20);
    EXPECT_EQ(w->lst1->item(0)->text(), "  1 ---------  0.000%  Variable");
    EXPECT_EQ(w->lst1->item(19)->text(), " 20 ---------  0.000%  Variable");
    EXPECT_FALSE(w->lst1->isEnabled());
    EXPECT_EQ(w->lblLabel3->text(), "Tuesday, September 3, 2024");
    EXPECT_EQ(w->lblIncDate->text(), "");
    // The loaded window follows the new date without a reload: one label now gives the date and
    // the other points to it.
    env.state.setIncomeDate(QDate(2024, 9, 10));
    EXPECT_EQ(w->lblIncDate->text(), "Income Date\nSep 10 2024");
    EXPECT_EQ(w->lblLabel3->text(), "<< See Income Posting Date!");
    EXPECT_TRUE(w->action("mnuAll")->isEnabled());
    EXPECT_TRUE(w->action("mnuDeleteGlobalCharge")->isEnabled());
    EXPECT_TRUE(w->Frame1->isHidden());
}

// Each entry typed into category n; a saved one changes its three items and
// its list line, a refused one leaves MONTHS.DAT byte for byte.
TEST_F(IncomeCatWindowTest, CreateOrChangeACategory) {
    // One attempt at a change and its expected outcome. A null storedName marks a refusal, and
    // then the file must stay as it was. Rows are counted from 0 and categories from 1, so row 2
    // is category 3.
    struct Case {
        const char* what;
        int row; // -1: no category chosen
        const char* name;
        const char* rate;
        const char* kind;
        // Saved: the stored items and the list line; refused: the box's detail.
        const char* storedName;
        const char* storedRate;
        const char* storedKind;
        const char* listLine;
        // Text expected in the refusal box, or null when none appears. Declining the late fee
        // percent is a refusal without such a box.
        const char* problem = nullptr;
        // Set when saving must first ask whether a percentage late fee is meant.
        bool askPercent = false;
        Answer percentAnswer = Answer::OK;
    };
    // A stored name is the number in two places, a space and the name padded to nine: " 3 COSTUMES
    // " has twelve characters. Rates are factors, so .07 is listed as 7.000% and 7 as 700.000%.
    // The name decides how a late fee is read: 10 under "LATE FEE%" is 10 percent, while 15 under
    // "LATE FEE" is $15.00. For other fixed amounts 9000 passes and 9001 does not. A comma must
    // sit at the thousands: "1,250.00" is stored as 1250, "1,50" is refused.
    const QList<Case> cases = {
        {"renamed", 2, "COSTUMES", "0", "V", " 3 COSTUMES ", "0", "V",
         "  3 COSTUMES   0.000%  Variable"},
        {"taxed, t for tuition", 0, "TUITION", ".07", "t", " 1 TUITION  ", "0.07", "T",
         "  1 TUITION    7.000%  Tuition"},
        {"a whole-number rate", 5, "SHOES", "7", "V", " 6 SHOES    ", "7", "V",
         "  6 SHOES      700.000%  Variable"},
        {"fixed amount", 1, "RECITAL", "0", "25", " 2 RECITAL  ", "0", "25",
         "  2 RECITAL    0.000%  $25.00 - Fixed"},
        {"fixed 9000", 6, "CAMP", "0", "9000", " 7 CAMP     ", "0", "9000",
         "  7 CAMP       0.000%  $9,000.00 - Fixed"},
        {"late fee percent", 4, "LATE FEE%", "0", "10", " 5 LATE FEE%", "0", "10",
         " 5 LATE FEE%  0.000%  10%", nullptr, true},
        {"late fee amount", 4, "LATE FEE", "0", "15", " 5 LATE FEE ", "0", "15",
         "  5 LATE FEE   0.000%  $15.00 - Fixed"},
        {"late fee percent declined", 4, "LATE FEE%", "0", "10", nullptr, nullptr, nullptr,
         nullptr, nullptr, true, Answer::Cancel},
        {"late fee taxed", 4, "LATE FEE%", "0.05", "10", nullptr, nullptr, nullptr, nullptr,
         "LATE FEE can't be taxable."},
        {"late fee 150", 4, "LATE FEE", "0", "150", nullptr, nullptr, nullptr, nullptr,
         "LATE FEE amount is unreasonable."},
        {"late fee 0", 4, "LATE FEE", "0", "0", nullptr, nullptr, nullptr, nullptr,
         "LATE FEE must have an amount."},
        {"fixed 9001", 6, "CAMP", "0", "9001", nullptr, nullptr, nullptr, nullptr,
         "Category creation error.  Press <Enter> for a Help Window."},
        {"fixed 0.5", 6, "CAMP", "0", "0.5", nullptr, nullptr, nullptr, nullptr,
         "Category creation error."},
        {"rate 99.5", 6, "CAMP", "99.5", "V", nullptr, nullptr, nullptr, nullptr,
         "Category creation error."},
        {"no name", 6, "", "0", "V", nullptr, nullptr, nullptr, nullptr,
         "Category creation error."},
        {"no category", -1, "CAMP", "0", "V", nullptr, nullptr, nullptr, nullptr,
         "Category creation error."},
        {"a quote in the name", 6, "CA\"MP", "0", "V", nullptr, nullptr, nullptr, nullptr,
         "Category creation error."},
        {"a quote in the kind", 6, "CAMP", "0", "2\"5", nullptr, nullptr, nullptr, nullptr,
         "Category creation error."},
        // A fixed amount is a figure, kept as the plain figure every reader takes whole.
        {"fixed with a comma", 6, "CAMP", "0", "1,250.00", " 7 CAMP     ", "0", "1250",
         "  7 CAMP       0.000%  $1,250.00 - Fixed"},
        {"fixed 12abc", 6, "CAMP", "0", "12abc", nullptr, nullptr, nullptr, nullptr,
         "Category creation error."},
        {"fixed 1,50", 6, "CAMP", "0", "1,50", nullptr, nullptr, nullptr, nullptr,
         "Category creation error."},
        {"late fee 12abc", 4, "LATE FEE", "0", "12abc", nullptr, nullptr, nullptr, nullptr,
         "LATE FEE must have an amount."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written afresh for each case, or a category saved by an earlier one would change the
        // starting point.
        ASSERT_TRUE(WriteStartingCategoryFiles(env.school.yearStudioFolder()));
        const QByteArray before = env.school.readFile(months());
        helps.clear();
        auto w = load();
        w->mnuChange_Click();
        EXPECT_EQ(w->Label1[0]->text(), "Double Click the Category to change.");
        EXPECT_FALSE(w->mnuOptions->isEnabled());
        // Without the double-click no category is chosen, which is what the row of -1 tests.
        if (c.row >= 0)
            w->lst1_DblClick(c.row);
        w->Text1[1]->setText(c.name);
        w->Text1[2]->setText(c.rate);
        w->Text1[3]->setText(c.kind);
        if (c.askPercent)
            env.fakes.dialogs.expectMessage("LATE FEE Category", c.percentAnswer,
                                            "Brelvano will create a LATE FEE Category for 10 "
                                            "percent.");
        if (c.problem)
            env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                            c.problem);
        w->cmdSave_Click();
        env.fakes.dialogs.verifyAllUsed();
        if (!c.storedName) {
            EXPECT_EQ(env.school.readFile(months()), before);
            // The general refusal also opens the help on naming categories; the LATE FEE messages
            // and a declined percentage open none. The start of the message tells them apart.
            const bool general = c.problem && QString(c.problem).startsWith("Category");
            EXPECT_EQ(helps, general ? QStringList{"Creating and Naming Income Categories"}
                                     : QStringList{});
            EXPECT_EQ(w->Text1[1]->text(), c.name); // left for correcting
            continue;
        }
        const QStringList lines = monthLines();
        ASSERT_EQ(lines.size(), 61); // 60 items and the final line end
        const int n = c.row + 1;
        EXPECT_EQ(lines[n - 1], QStringLiteral("\"%1\"").arg(c.storedName));
        EXPECT_EQ(lines[20 + n - 1], c.storedRate);
        EXPECT_EQ(lines[40 + n - 1], QStringLiteral("\"%1\"").arg(c.storedKind));
        // Every other item as it was.
        QStringList old = QString::fromLatin1(before).split("\r\n");
        // The three changed items are copied into the old lines, so comparing the whole lists
        // shows that the other 57 were left alone.
        for (int i : {n - 1, 20 + n - 1, 40 + n - 1})
            old[i] = lines[i];
        EXPECT_EQ(lines, old);
        EXPECT_EQ(w->lst1->item(c.row)->text(), c.listLine);
        EXPECT_FALSE(w->lst1->isEnabled());
        // isVisibleTo asks whether the box would show if the window did. isVisible would be false
        // here in any case, as the window was never shown.
        EXPECT_FALSE(w->Text1[1]->isVisibleTo(w.get()));
        EXPECT_TRUE(w->mnuOptions->isEnabled());
        // The existing reader takes it back.
        const IncomeCategories read = ReadIncomeCategories(months());
        EXPECT_TRUE(read.problems.isEmpty());
        // The reader's names are indexed by category number, so n is used as it is, unlike in the
        // raw lines.
        EXPECT_EQ(read.names[n], c.storedName);
    }
}

// A pasted type is T, V or a figure taken whole; anything else is refused
// whole with the window's own box and help, and the type box keeps what it held.
TEST_F(IncomeCatWindowTest, APastedTypeIsTakenWholeOrRefusedWhole) {
    auto w = load();
    w->mnuChange_Click();
    w->lst1_DblClick(6);
    w->Text1[1]->setText("CAMP");
    w->Text1[2]->setText("0");
    // A line end after the value is dropped, but a tab or line break between two parts refuses the
    // paste. "T\tV" must leave the old V, not a letter taken from the paste. An accepted "t" keeps
    // its case in the box.
    const struct {
        QString pasted;
        const char* held; // "V" is what the box held before
    } cases[] = {{"12\t50", "V"}, {"3\r\n4", "V"}, {"T\tV", "V"}, {"t\r\n", "t"}, {"45\r\n", "45"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        w->Text1[3]->setText("V");
        // With the old V selected, an accepted paste replaces it instead of being added to it; a
        // refused one must leave it there.
        w->Text1[3]->selectAll();
        helps.clear();
        // No accepted case ends up holding "V", so that value alone marks the refused ones.
        const bool refused = QString(c.held) == "V";
        if (refused)
            env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                            "Category creation error.");
        PasteInto(env.fakes.clipboard, w->Text1[3], c.pasted);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(w->Text1[3]->text(), c.held);
        EXPECT_EQ(helps, refused ? QStringList{"Creating and Naming Income Categories"}
                                 : QStringList{});
    }
    // The last paste left 45 in the box, and row 6 is category 7, so Save puts it at index 46 in
    // quotes.
    w->cmdSave_Click();
    EXPECT_EQ(monthLines().value(40 + 6), "\"45\"");
}

// Down to a category and Enter (or Space) choose it to change as a
// double-click does: its boxes take the typing, and Save stores it there.
TEST_F(IncomeCatWindowTest, TheCategoryToChangeIsChosenByTheKeys) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Space");
        ASSERT_TRUE(WriteStartingCategoryFiles(env.school.yearStudioFolder()));
        auto w = load();
        // Shown here, unlike in most tests, because the keys and the focus are part of what is
        // tested.
        w->show();
        w->mnuChange_Click();
        w->lst1->setFocus();
        // Down moves from row 1 to row 2, which is category 3, the number checked below and stored
        // at line index 2.
        w->lst1->setCurrentRow(1);
        KeyAsX(w->lst1, Qt::Key_Down);
        QTest::keyClick(w->lst1, key);
        EXPECT_EQ(w->chosenCategory(), 3);
        // Choosing by key must also move the focus to the name box, so that typing can go on from
        // there.
        EXPECT_EQ(w->focusWidget(), w->Text1[1]);
        w->Text1[1]->setText("COSTUMES");
        w->Text1[2]->setText("0");
        w->Text1[3]->setText("V");
        w->cmdSave_Click();
        EXPECT_EQ(monthLines()[2], "\" 3 COSTUMES \"");
        // The list of shown boxes is not cleared between passes, so this covers both keys.
        EXPECT_TRUE(env.fakes.dialogs.shown().empty());
    }
}

// Calls the lost-focus handler directly with 1, the index of the name box. Leaving an unused name
// fills the rate with 0 and turns the kind into a capital V; leaving "LATE FEE%" asks for its help
// and sets the range of help lines in the shared state.
TEST_F(IncomeCatWindowTest, LeavingTheBoxesFillsInAndOpensTheLateFeeHelp) {
    auto w = load();
    w->mnuChange_Click();
    w->lst1_DblClick(3);
    w->Text1[3]->setText("v");
    w->Text1[1]->setText("---------");
    w->Text1_LostFocus(1);
    EXPECT_EQ(w->Text1[2]->text(), "0");
    EXPECT_EQ(w->Text1[3]->text(), "V");
    w->Text1[1]->setText("LATE FEE%");
    w->Text1_LostFocus(1);
    EXPECT_EQ(helps, QStringList{"Creating A LATE FEE Category"});
    EXPECT_EQ(env.state.help.HelpFirstLine, 1398);
    EXPECT_EQ(env.state.help.HelpLastLine, 1429);

    // Back to the unused name, so that Save stores category 4 as empty again: name at index 3,
    // rate at 23, kind at 43.
    w->Text1[1]->setText("---------");
    w->Text1_LostFocus(1);
    w->cmdSave_Click();
    EXPECT_EQ(monthLines()[3], "\" 4 ---------\"");
    EXPECT_EQ(monthLines()[23], "0");
    EXPECT_EQ(monthLines()[43], "\"V\"");
}

// Cancel after a category was chosen and a name typed must undo the whole change: one beep, an
// empty name box, a disabled list, the options menu back, and a chosen category of 0, meaning
// none. The file is compared byte for byte.
TEST_F(IncomeCatWindowTest, CancelEndsTheChange) {
    const QByteArray before = env.school.readFile(months());
    auto w = load();
    w->mnuChange_Click();
    w->lst1_DblClick(2);
    w->Text1[1]->setText("COSTUMES");
    w->cmdCancel_Click();
    EXPECT_EQ(env.fakes.dialogs.beeps(), 1);
    EXPECT_FALSE(w->lst1->isEnabled());
    EXPECT_TRUE(w->mnuOptions->isEnabled());
    EXPECT_EQ(w->Text1[1]->text(), "");
    EXPECT_EQ(w->chosenCategory(), 0);
    EXPECT_EQ(env.school.readFile(months()), before);
}

// Ctrl+P and the Posting button are live once the window is registered; Esc
// brings the main window back with its buttons.
TEST_F(IncomeCatWindowTest, TheMainWindowOpensItAndEscGoesBack) {
    // Declared before the main window, which is registered with it, so it is destroyed after that
    // window.
    Navigator nav(env.state);
    env.ctx.navigator = &nav;
    env.state.access = AccessState{2, true};
    frmMainMenu main(env.ctx);
    main.registerWith(nav);
    main.updateMenuStates();
    // The posting item is disabled as long as no income category window is registered. The menu
    // states are worked out again after registration, and the item is then enabled.
    EXPECT_FALSE(main.menuAction("mnuPosting")->isEnabled());
    frmIncomeCat::registerWith(nav, env.ctx);
    main.updateMenuStates();
    EXPECT_TRUE(main.menuAction("mnuPosting")->isEnabled());
    EXPECT_EQ(main.menuAction("mnuPosting")->shortcut(), QKeySequence("Ctrl+P"));

    main.show();
    // Opening the posting window hides the main window and its buttons; Esc must restore both and
    // leave the main window enabled.
    main.runMenuItem("mnuPosting");
    auto* w = qobject_cast<frmIncomeCat*>(nav.window("frmIncomeCat"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Income Categories / Posting for 0000-00");
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(main.Command1[0]->isHidden());

    w->btnEsc_Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(main.Command1[0]->isHidden());
    // Unloaded by hand, as this fixture has no TearDown to do it.
    nav.unload("frmIncomeCat");
}
