/*
 * Exercises the helpers that build window parts from tables and captions, using real Qt widgets.
 * Rows become nested menus, captions become label text, and buttons answer Enter when focused.
 * Handlers write to local logs and counters by reference, so a test triggers an action or sends a
 * key and then compares what was recorded.
 */
#include "core/windows/windowtables.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;

TEST(WindowTables, MenusFromRows) {
    QMainWindow window;
    QStringList log;
    bool allowed = false;
    // The second field names the parent menu, and an empty one puts the row on the menu bar.
    // mnuSearch has no handler yet becomes a menu, because mnuSearchAllYears names it as parent;
    // mnuLedger has neither handler nor children and ends up disabled.
    const std::vector<MenuRow> rows{
        {"mnuGoTo", "", "&GoTo", "", [&] { log << "opening"; }},
        {"mnuNext", "mnuGoTo", "&Next Student", "Ctrl+X", [&] { log << "next"; }},
        {"", "mnuGoTo", "-"},
        {"mnuLedger", "mnuGoTo", "Student's Account Ledger", "Ctrl+L"},
        {"mnuSearch", "mnuGoTo", "&Search"},
        {"mnuSearchAllYears", "mnuSearch", "&2 Search in All Years", "", [&] { log << "search"; },
         [&] { return allowed; }},
        {"mnuUndoHelp", "mnuGoTo", " ^ Help", "", {}, {}, 974, 986, "UnDo An Editing Mistake"},
    };
    QString help;
    const MenuSet set =
        BuildMenus(window.menuBar(), rows, [&](int first, int last, const QString& t) {
            help = QStringLiteral("%1-%2 %3").arg(first).arg(last).arg(t);
        });

    ASSERT_NE(set.menu("mnuGoTo"), nullptr);
    EXPECT_EQ(set.menu("mnuSearch")->title(), "&Search");
    QStringList shown;
    for (QAction* a : set.menu("mnuGoTo")->actions())
        shown << (a->isSeparator() ? "-" : a->objectName());
    EXPECT_EQ(shown, QStringList({"mnuNext", "-", "mnuLedger", "mnuSearch", "mnuUndoHelp"}));
    EXPECT_EQ(set.action("mnuNext")->shortcut(), QKeySequence("Ctrl+X"));
    EXPECT_FALSE(set.action("mnuLedger")->isEnabled()); // its window is not there

    // No menu is opened here, so the signal is emitted by hand to run the handler of the mnuGoTo
    // row.
    emit set.menu("mnuGoTo")->aboutToShow();
    set.action("mnuNext")->trigger();
    set.action("mnuSearchAllYears")->trigger(); // the guard stops it
    // The guard is asked at each trigger, not once at building, so this change takes effect on the
    // existing action.
    allowed = true;
    set.action("mnuSearchAllYears")->trigger();
    EXPECT_EQ(log, QStringList({"opening", "next", "search"}));
    set.action("mnuUndoHelp")->trigger();
    EXPECT_EQ(help, "974-986 UnDo An Editing Mistake");

    // Without a help window a help item is disabled.
    QMainWindow other;
    EXPECT_FALSE(BuildMenus(other.menuBar(), rows).action("mnuUndoHelp")->isEnabled());
}

TEST(WindowTables, LabelsShowAccessKeysWithoutTheirAmpersand) {
    // In "&&&Empty" the first two ampersands give one literal "&" and the third, marking the E,
    // disappears. One before a space or at the end marks nothing and stays.
    const std::pair<QString, QString> cases[] = {
        {"use &New; then &Save.", "use New; then Save."},
        {"Display && Send", "Display & Send"},
        {"&&&Empty", "&Empty"},
        {"   Ie.: John & Mary", "   Ie.: John & Mary"},
        {"(See Page 5-17 & 5-18.)", "(See Page 5-17 & 5-18.)"},
        {"ends with &", "ends with &"},
        {"", ""},
    };
    QWidget window;
    for (const auto& [caption, shown] : cases) {
        EXPECT_EQ(LabelCaption(caption), shown) << caption.toStdString();
        EXPECT_EQ(MakeLabel(&window, "lblHelp", caption)->text(), shown) << caption.toStdString();
    }
}

TEST(WindowTables, EnterOnAFocusedButtonPressesIt) {
    QWidget window;
    int ok = 0, other = 0;
    QPushButton* cmdOk = MakeButton(&window, "cmdOk", "&Ok", {}, [&] { ++ok; });
    QPushButton* cmdOther = MakeButton(&window, "cmdOther", "Other", {}, [&] { ++other; });
    cmdOther->move(0, 40);
    window.show();
    cmdOk->setFocus();
    QTest::keyClick(cmdOk, Qt::Key_Return);
    // Keypad Enter carries a modifier of its own, so a test for no modifiers at all would miss it.
    QTest::keyClick(cmdOk, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(cmdOk, Qt::Key_Return, Qt::ShiftModifier); // not a plain Enter
    EXPECT_EQ(ok, 2);
    EXPECT_EQ(other, 0);
    cmdOk->setEnabled(false);
    QTest::keyClick(cmdOk, Qt::Key_Return);
    EXPECT_EQ(ok, 2);
}
