#include "reports/windows/frmLists.h"

#include "core/data/codesfile.h"
#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/windows/frmFonts.h"
#include "core/windows/navigator.h"
#include "office/windows/frmMainMenu.h"
#include "officewindows.h"
#include "platform/qt/gridcontrol.h"
#include "records/studentschool.h"
#include "records/windows/frmSRD.h"
#include "reports/listsschool.h"
#include "support/boxtakeskeys.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Location 2 of the practice year: five students in file order, one of them
// temporarily deleted, one in family 3; two names of which one holds the other.
class ListsWindowTest : public ListsOfficeTest {
protected:
    ListsWindowTest() : ListsOfficeTest(2) {}
    // By name the students run 11, 12, 14 after 13, with 15 between 12 and 13; the file has them
    // as 13, 11, 14, 12, 15. An expected list in name order can therefore not come out right by
    // file order or by number. Student 14 carries the "t" of a temporarily deleted record.
    void SetUp() override {
        school.applyTo(state);
        state.config.LocationNames = QStringList{"Main Studio", "North"};
        state.config.LocationCaptionSuffix = " - North";
        state.access = AccessState{2, true};
        school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                             QList<StudentRecord>{pupil(13, "Smith, Jo", "%"),
                                                  pupil(11, "Adams, Amy", "AB"),
                                                  pupil(14, "Temp, Tia", "tA"),
                                                  pupil(12, "Baker-Smith, Jo", "A", 3),
                                                  pupil(15, "Cole, Cy", "B")});
        QStringList codes;
        codes << "% ALL STUDENTS        ";
        // The file gets 55 lines, the "%" line at index 0 and 54 undefined ones. Two of these are
        // then replaced by real definitions, each filled to 22 places like the first line, so the
        // code list has gaps to skip.
        for (int i = 1; i <= 54; ++i)
            codes << UndefinedCodeLine(i);
        codes[27] = legacy::padTo("A Advanced", 22);
        codes[28] = legacy::padTo("B Ballet", 22);
        school.writeFile(school.inYearStudio("CODES.DAT"), CodesFileBytes(codes));
        startOffice();
    }

    // Looked up afresh on each call, because a closed Lists window is destroyed and the next one
    // is another object.
    frmLists* lists() { return qobject_cast<frmLists*>(nav.window("frmLists")); }
    frmLists* openFromMain() {
        main->Command1[7]->click();
        frmLists* w = lists();
        // The ASSERT macros return without a value and so cannot stand in a function that returns
        // a pointer. A null is reported here and still handed back, which is why callers that need
        // the window assert it again.
        EXPECT_NE(w, nullptr);
        return w;
    }
    frmSRD* studentWindow() { return qobject_cast<frmSRD*>(nav.window("frmSRD")); }
    // The grid's "No." column from the top.
    static QStringList numbers(const frmLists* w) {
        QStringList out;
        // Row 0 holds the headings, so the students start at row 1.
        for (int r = 1; r < w->ListViewStudents->rows(); ++r)
            out << w->ListViewStudents->textMatrix(r, 0);
        return out;
    }
    // Writes all four boxes, the empty ones too, so that no code from an earlier selection stays
    // behind. OK runs the selection at once, so the message with the count has to be queued before
    // this is called.
    void selectByCodes(frmLists* w, const std::array<QString, 4>& boxes, bool orChosen) {
        for (std::size_t k = 0; k < 4; ++k)
            w->txtCodes[k]->setText(boxes[k]);
        (orChosen ? w->optOr : w->optAnd)->setChecked(true);
        w->cmdOk->click();
    }
    // As the system sends one: the first press, then the double-click.
    static void doubleClick(QWidget* widget, QPoint at) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    }
    bool gone(QPointer<frmLists>& w) {
        // Delivers the pending deletions now, as no event loop is running to do it. Without this a
        // closed window would still be found through its pointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }

};

} // namespace

// Other Lists holds two help items: each is reached by a letter of its own,
// the second (Browse's) by P.
TEST_F(ListsWindowTest, EachHelpOfOtherListsHasItsOwnLetter) {
    QStringList helps;
    // Stands in for the help window and notes the title that is set at the moment of the call, so
    // the list shows which help each letter reached, and in what order.
    ctx.helpWindow = [&] { helps << state.help.HelpTitle; };
    frmLists* w = openFromMain();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ChordAsX(KeyboardTarget(), Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }, 1000));
    // A letter that just one item of the open menu owns triggers that item at once. If two items
    // shared it, Qt would only move the highlight between them and no help title would be
    // recorded.
    TypeAsX("p");
    EXPECT_EQ(helps, QStringList{"Browse 0000-00 Brelvano Files"});
    ChordAsX(KeyboardTarget(), Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }, 1000));
    TypeAsX("h");
    EXPECT_EQ(helps, (QStringList{"Browse 0000-00 Brelvano Files",
                                  "Making an ASCII Text File/Clipboard Tab File"}));
}

// A menu item chosen by its keys whose work shows a box (a message, a help
// window): once the box is answered no menu opens again, so one Esc closes
// the Lists window.
TEST_F(ListsWindowTest, AnItemChosenByKeysOpensNoMenuAgainAndOneEscClosesTheWindow) {
    // `items` is typed after the menu title's chord, one letter for each level: "sh" opens a
    // submenu and picks from it, "h" picks straight from the menu. `help` tells whether the box is
    // a help window or a message, and so whether an answer has to be queued.
    struct Case {
        const char* what;
        Qt::Key title;
        const char* items;
        bool help;
    };
    const Case cases[] = {
        {"Alt+R S H: the help box of Send Class Roster To Clipboard", Qt::Key_R, "sh", false},
        {"Alt+T H: a help of Other Lists", Qt::Key_T, "h", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<frmLists> w = openFromMain();
        ASSERT_NE(w, nullptr);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        int boxes = 0;
        // One routine serves both kinds of box, as the help window and as the message hook, so
        // `boxes` counts whichever appears. It puts the focus on the menu bar before the box takes
        // the keys, the state from which a menu could open again once the box is gone.
        const auto box = [&] {
            ++boxes;
            // The bar holds the keys as the item runs, as Qt leaves them under X.
            w->menuBar()->setFocus(Qt::MenuBarFocusReason);
            BoxTakesTheKeys(w, Qt::ApplicationModal);
        };
        ctx.helpWindow = box;
        if (!c.help)
            fakes.dialogs.expectMessage("Send Roster to the Clipboard", Answer::OK);
        fakes.dialogs.setMessageHook([&](const platform::MessageSpec&) { box(); });
        ChordAsX(KeyboardTarget(), c.title, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }, 1000));
        TypeAsX(c.items);
        QTest::qWait(300); // a menu would open again now
        // The hook refers to variables of this pass through the loop, so it is removed before they
        // go out of scope.
        fakes.dialogs.setMessageHook({});
        fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // A single Esc has to do. If a menu had opened again, it would take this key and the Lists
        // window would stay.
        KeyAsX(KeyboardTarget(), Qt::Key_Escape);
        EXPECT_TRUE(gone(w) || !w->isVisible());
        EXPECT_TRUE(main->isEnabled());
    }
}

TEST_F(ListsWindowTest, TheMainWindowOpensItWithAllStudentsAndNoBox) {
    ASSERT_TRUE(main->menuAction("mnuLists")->isEnabled());
    ASSERT_TRUE(main->Command1[7]->isEnabled());
    QTest::keyClick(main.get(), Qt::Key_T, Qt::ControlModifier);
    frmLists* w = lists();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Lists for 0000-00 - North");
    EXPECT_FALSE(main->isEnabled());
    EXPECT_TRUE(fakes.dialogs.shown().empty());
    // Name order: Adams, Baker-Smith, Cole, Smith. Tia Temp is temporarily deleted and is missing
    // from the list of all students, hence four rows for five records.
    EXPECT_EQ(numbers(w), QStringList({"00011", "00012", "00015", "00013"}));
    EXPECT_EQ(w->ListViewStudents->textMatrix(0, 3), "Code(s)");
    EXPECT_EQ(w->ListViewStudents->textMatrix(2, 1), "Baker-Smith, Jo");
    EXPECT_EQ(w->ListViewStudents->textMatrix(2, 2), "3");
    EXPECT_EQ(w->ListViewStudents->textMatrix(2, 3), "A   ");
    EXPECT_TRUE(w->optAnd->isChecked());
    EXPECT_FALSE(w->fraCodes->isVisible());
    // Not built yet: present and off.
    for (const char* item : {"mnuBrowse", "mnuExplorer", "mnuSRC", "mnuSSC", "mnuPrint1", "mnuPrint4", "mnuAllInfoClipBoard", "mnuPrintThisGrid",
                             "mnuPrintToFile", "mnuRecordAnalysisByMonth", "mnuDisplayFamilies",
                             "mnuAsciiStudentNames", "mnuNoEMailAddresses"})
        EXPECT_TRUE(w->action(item)->isEnabled()) << item;
    EXPECT_TRUE(w->action("mnuRecordAnalysisCurrent")->isEnabled());
    EXPECT_TRUE(w->action("mnuSRD")->isEnabled());
    EXPECT_TRUE(w->action("mnuFRD")->isEnabled()); // the family window is part of the program

    fakes.dialogs.expectMessage("Master Student List", Answer::OK,
                                "There are 4 students on this list.");
    w->mnuDisplayAllStudents_Click();
    // A header click sorts by that column's text.
    w->ListViewStudents_ColumnClick(3);
    // Sorted as text the codes run "%", "A", "AB", "B": the percent sign comes before the letters,
    // and "A" followed by blanks before "AB".
    EXPECT_EQ(numbers(w), QStringList({"00013", "00012", "00011", "00015"}));
}

TEST_F(ListsWindowTest, CodeSelectionCases) {
    struct Case {
        const char* name;
        std::array<QString, 4> boxes;
        bool orChosen;
        QStringList expected;
    };
    // With "and" each filled box must be found in the student's code, so empty boxes exclude
    // nobody; with "or" one match is enough, so empty boxes find nobody. Selection by codes does
    // not leave out temporarily deleted students: "tA" matches A, and t alone finds just that
    // student. Upper and lower case differ, so "a" finds none.
    const std::vector<Case> cases{
        {"and, empty: all, the deleted too", {}, false, {"00011", "00012", "00015", "00013", "00014"}},
        {"or, empty: none", {}, true, {}},
        {"and A B", {"A", "B"}, false, {"00011"}},
        {"or A B", {"A", "B"}, true, {"00011", "00012", "00015", "00014"}},
        {"case-sensitive", {"a"}, true, {}},
        {"or t alone", {"t"}, true, {"00014"}},
        {"percent", {"%"}, false, {"00013"}},
        {"together in order", {"AB"}, false, {"00011"}},
    };
    frmLists* w = openFromMain();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // While the panel shows, the GoTo keys do nothing.
    w->mnuDisplayByCodes_Click();
    // F5 and Ctrl+W would otherwise leave for another window. The GoTo menu is off while the panel
    // shows, and the window has to be still there after both keys.
    QTest::keyClick(w, Qt::Key_F5);
    QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(w->isVisible());
    w->cmdCancel->click();
    for (const Case& c : cases) {
        w->mnuDisplayByCodes_Click();
        EXPECT_TRUE(w->fraCodes->isVisible());
        EXPECT_FALSE(w->menu("mnuGoTo")->menuAction()->isEnabled());
        EXPECT_FALSE(w->action("mnuSRD")->isEnabled() && w->menu("mnuGoTo")->isEnabled());
        EXPECT_EQ(w->listMode(), "DC");
        // The number is taken from the expected list, so the message and the grid are checked
        // against the same value, including 0 for an empty result.
        fakes.dialogs.expectMessage("Master Student List", Answer::OK,
                                    QString("There are %1 students").arg(c.expected.size()));
        selectByCodes(w, c.boxes, c.orChosen);
        EXPECT_EQ(numbers(w), c.expected) << c.name;
        EXPECT_FALSE(w->fraCodes->isVisible());
        EXPECT_TRUE(w->menu("mnuGoTo")->menuAction()->isEnabled());
    }
    EXPECT_EQ(fakes.dialogs.pending(), 0u);
    // With the panel gone, F5 goes to the student window.
    QPointer<frmLists> guard(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_TRUE(gone(guard));
    ASSERT_NE(studentWindow(), nullptr);
    EXPECT_TRUE(studentWindow()->isVisible());
}

// The code panel's frame shows its whole caption, closing ">" included, and
// stands inside the window beside the code list it may show.
TEST_F(ListsWindowTest, TheCodePanelShowsItsWholeCaption) {
    frmLists* w = openFromMain();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->mnuDisplayByCodes_Click();
    ASSERT_TRUE(w->fraCodes->isVisible());
    EXPECT_EQ(w->fraCodes->title(), " < Master List by Code > ");
    const QFontMetrics metrics(w->fraCodes->font());
    // The caption is measured in two ways: the box must be as wide as Qt's own minimum for it,
    // frame included, and wider than the bare text in the box's font.
    EXPECT_GE(w->fraCodes->width(), w->fraCodes->minimumSizeHint().width());
    EXPECT_GT(w->fraCodes->width(), metrics.horizontalAdvance(w->fraCodes->title()));
    // A widget's position is relative to its parent, so the panel's corner is mapped to the window
    // before its rectangle is compared with the window's.
    const QRect frame(w->fraCodes->mapTo(w, QPoint(0, 0)), w->fraCodes->size());
    EXPECT_TRUE(w->rect().contains(frame));
    EXPECT_GE(w->fraCodes->x(), w->lst3->geometry().right());
    w->cmdCancel->click();
}

// The grid shows each heading and each name whole, a name of the field's full
// 30 letters too, without a sideways scroll bar while the screen has the room:
// the grid of all students and a grid by codes alike.
TEST_F(ListsWindowTest, TheGridShowsItsColumnsWhole) {
    const QString longest = QStringLiteral("Featherstonehaugh, Maximiliana");
    ASSERT_EQ(longest.size(), 30);
    // The name is added before Lists is opened and so is in its first display. It follows Adams,
    // Baker-Smith and Cole in row 4. With code A, Cole drops out and it moves up to row 3, while
    // Temp with "tA" joins as the fourth student.
    school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                         QList<StudentRecord>{pupil(16, "Featherstonehaugh, Maximiliana", "A")});
    frmLists* w = openFromMain();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    platform::GridControl* grid = w->ListViewStudents;
    ASSERT_EQ(grid->textMatrix(4, 1), longest);
    ExpectWholeColumns(grid, w);
    w->mnuDisplayByCodes_Click();
    fakes.dialogs.expectMessage("Master Student List", Answer::OK, "There are 4 students");
    selectByCodes(w, {"A"}, false);
    // Lets the grid finish its layout after the new selection, so that the widths measured are
    // those on the screen.
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->textMatrix(3, 1), longest);
    ExpectWholeColumns(grid, w);
}

TEST_F(ListsWindowTest, BothCopiesPutTheirBytesOnTheClipboard) {
    frmLists* w = openFromMain();
    fakes.dialogs.expectMessage("ClipBoard Confirmation", Answer::OK, "FirstName/LastName.")
        .expectMessage("Master Student List", Answer::OK, "There are 4 students");
    w->mnuCopyAllStudents_Click();
    // Columns are parted by tabs and lines end in LF CR. Names are turned round, so "Baker-Smith,
    // Jo" becomes "Jo Baker-Smith". Codes keep their four places, except that "%" is copied as an
    // empty field.
    EXPECT_EQ(fakes.clipboard.text(), QString("Name\tNo.\tFamily\tCode\n\r"
                                              "Amy Adams\t11\t0\tAB  \n\r"
                                              "Jo Baker-Smith\t12\t3\tA   \n\r"
                                              "Cy Cole\t15\t0\tB   \n\r"
                                              "Jo Smith\t13\t0\t\n\r"));

    // This only opens the panel and marks the copy as pending; the clipboard is filled when OK is
    // clicked. The mark must be 0 again afterwards, or the next plain display by codes would copy
    // too.
    w->mnuCopyByCodes_Click();
    fakes.dialogs.expectMessage("ClipBoard Confirmation", Answer::OK, "tab delimited format.")
        .expectMessage("Master Student List", Answer::OK, "There are 1 students");
    selectByCodes(w, {"t"}, true);
    EXPECT_EQ(fakes.clipboard.text(), QString("Name\tNo.\tFamily\tCode\n\rTia Temp\t14\t0\ttA  \n\r"));
    EXPECT_EQ(w->codesToClipboard(), 0);

    // Cancel drops the pending copy: the next display leaves the clipboard alone.
    const int copies = int(fakes.clipboard.history().size());
    w->mnuCopyByCodes_Click();
    w->cmdCancel->click();
    EXPECT_EQ(w->codesToClipboard(), 0);
    w->mnuDisplayByCodes_Click();
    fakes.dialogs.expectMessage("Master Student List", Answer::OK, "There are 2 students");
    selectByCodes(w, {"B"}, false);
    EXPECT_EQ(fakes.clipboard.history().size(), copies);
}

TEST_F(ListsWindowTest, DoubleClickShowsThatStudentByNumber) {
    frmLists* w = openFromMain();
    QPointer<frmLists> guard(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QWidget* rows = w->ListViewStudents->viewport();
    // Beside the rows: nothing.
    doubleClick(rows, QPoint(rows->width() / 2, rows->height() - 5));
    EXPECT_TRUE(w->isVisible());
    // "Smith, Jo" is row 4; "Baker-Smith, Jo" comes first in the name list and contains it.
    const QRect smith = w->ListViewStudents->visualItemRect(w->ListViewStudents->item(4, 1));
    doubleClick(rows, smith.center());
    frmSRD* srd = studentWindow();
    ASSERT_NE(srd, nullptr);
    EXPECT_EQ(state.student.CurrentStudentNumber, 13);
    EXPECT_EQ(srd->cboName->currentText().trimmed(), "Smith, Jo");
    EXPECT_TRUE(srd->isVisible());
    EXPECT_TRUE(srd->isEnabled());
    EXPECT_TRUE(gone(guard));
    EXPECT_EQ(state.handOver.CallerCode, "S");
    EXPECT_TRUE(fakes.dialogs.shown().empty());
}

TEST_F(ListsWindowTest, DoubleClickOnANumberNoStudentHasGivesNotFound) {
    frmLists* w = openFromMain();
    // The grid is changed by hand so that it shows a number no record has. The cell is made
    // current because the handler is called directly, without the mouse press that would select
    // the row. The message names the number without its leading zeros: "00099" becomes 99.
    w->ListViewStudents->setTextMatrix(2, 0, "00099");
    w->ListViewStudents->setCurrentCell(2, 1);
    fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                "Brelvano can't find Student 99.");
    w->ListViewStudents_DblClick();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(fakes.dialogs.pending(), 0u);
}

TEST_F(ListsWindowTest, CodeListTogglesAndEscClearsItBeforeClosing) {
    frmLists* w = openFromMain();
    QPointer<frmLists> guard(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(w->lst3->isVisible());
    QStringList lines;
    for (int i = 0; i < w->lst3->count(); ++i)
        lines << w->lst3->item(i)->text();
    // Of the 55 lines in the code file just the three defined ones are shown, with their padding
    // kept.
    EXPECT_EQ(lines, QStringList({"% ALL STUDENTS        ", legacy::padTo("A Advanced", 22),
                                  legacy::padTo("B Ballet", 22)}));
    // The button switches the same list as the menu item: a second use hides it and empties it
    // too.
    w->cmdCodeList->click();
    EXPECT_FALSE(w->lst3->isVisible());
    EXPECT_EQ(w->lst3->count(), 0);

    // Esc with the list showing only clears it; the next Esc leaves.
    w->mnuCodeDefinitionList_Click();
    // With the code list open, Esc is used up by clearing the display, which turns the Copy menu
    // off as well. The window itself survives and is only left by an Esc with no list showing.
    w->btnEsc->click();
    EXPECT_FALSE(w->lst3->isVisible());
    EXPECT_FALSE(w->menu("mnuCopy")->isEnabled());
    EXPECT_FALSE(gone(guard));
    // GoTo Main Window behaves the same.
    w->mnuCodeDefinitionList_Click();
    w->mnuMainWindow_Click();
    EXPECT_FALSE(gone(guard));
    EXPECT_FALSE(main->isEnabled());
    w->btnEsc->click();
    EXPECT_TRUE(gone(guard));
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(ListsWindowTest, EachWayOutLeavesTheRightWindowsOnScreen) {
    // A plain widget under the name "frmFRD" stands in for the family window, and caller code "F"
    // points to it. The way back to it can thus be checked without any family records.
    QWidget familyWindow;
    familyWindow.setObjectName("frmFRD");
    nav.registerWindow("frmFRD", [&] { return &familyWindow; });
    nav.setCallerWindow("F", "frmFRD");

    // What is expected of one window at the end. `on` is the window in use, `behind` one that is
    // visible but disabled under it, and `offScreen` one that is hidden but left enabled, ready to
    // be shown again.
    struct Shown {
        bool enabled, visible;
    };
    struct Case {
        const char* opener;
        const char* way; // "Esc", "S", "F", "M"
        Shown main, srd, frd;
    };
    const Shown on{true, true}, offScreen{true, false}, behind{false, true};
    // Esc goes back to the opener, while S, F and M go to the student, family and main window
    // whoever opened Lists. For example, "S" by "F" hides the student window, shows the family
    // window and keeps the main window disabled behind it.
    const std::vector<Case> cases{
        {"M", "Esc", on, offScreen, offScreen},   {"M", "S", behind, on, offScreen},
        {"M", "F", behind, offScreen, on},        {"M", "M", on, offScreen, offScreen},
        {"S", "Esc", behind, on, offScreen},      {"S", "M", on, offScreen, offScreen},
        {"S", "F", behind, offScreen, on},        {"F", "Esc", behind, offScreen, on},
        {"F", "S", behind, on, offScreen},        {"F", "M", on, offScreen, offScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opener) + " by " + c.way);
        // Back to the main window alone.
        familyWindow.hide();
        if (frmSRD* srd = studentWindow())
            srd->hide();
        main->setEnabled(true);
        main->show();

        const QString opener = QString::fromLatin1(c.opener);
        if (opener == "M") {
            main->Command1[7]->click();
        } else if (opener == "S") {
            QTest::keyClick(main.get(), Qt::Key_F5);
            frmSRD* srd = studentWindow();
            ASSERT_TRUE(srd->cmdMenu[10]->isEnabled());
            srd->cmdMenu[10]->click();
            EXPECT_FALSE(srd->isEnabled());
        } else {
            main->setEnabled(false);
            familyWindow.show();
            nav.open(&familyWindow, "frmLists", "F");
        }
        QPointer<frmLists> w = lists();
        ASSERT_FALSE(w.isNull());
        const QString way = QString::fromLatin1(c.way);
        if (way == "Esc")
            w->btnEsc->click();
        else if (way == "S")
            w->mnuSRD_Click();
        else if (way == "F")
            w->mnuFRD_Click();
        else
            w->mnuMainWindow_Click();
        EXPECT_TRUE(gone(w));
        frmSRD* srd = studentWindow();
        EXPECT_EQ(main->isEnabled(), c.main.enabled);
        EXPECT_EQ(main->isVisible(), c.main.visible);
        EXPECT_EQ(srd && srd->isVisible(), c.srd.visible);
        if (srd && srd->isVisible()) {
            EXPECT_EQ(srd->isEnabled(), c.srd.enabled);
        }
        EXPECT_EQ(familyWindow.isVisible(), c.frd.visible);
        EXPECT_EQ(familyWindow.isEnabled(), c.frd.enabled);
    }
    nav.unload("frmFRD"); // the stand-in lives on this stack
}

TEST_F(ListsWindowTest, RecordAnalysisFromTheOtherListsMenu) {
    frmLists* w = openFromMain();
    // An arbitrary value that the analysis must leave as it is; a changed number afterwards would
    // mean that the job had used the hand-over field.
    state.handOver.HandOverValue = 999;
    // The analysis counts all five records, the temporarily deleted one too, where the student
    // grid shows four.
    fakes.dialogs.expectMessage("Record Analysis - 0000-00 - North", Answer::No,
                                "You have a total of 5 Student Records.");
    w->mnuOtherLists_Click();
    w->action("mnuRecordAnalysisCurrent")->trigger();
    EXPECT_EQ(state.handOver.HandOverValue, 999);
    EXPECT_EQ(fakes.dialogs.pending(), 0u);
}

// Copy, Print This Grid and Save to a File act on the student grid: they are
// offered only while it shows, whichever menu's opening took it away.
TEST_F(ListsWindowTest, GridMenusOnlyWhileTheGridShows) {
    frmLists* w = openFromMain();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Reads the three states anew on each call, in the order Copy, Print This Grid, Save to a
    // File.
    const auto offered = [w] {
        return std::array<bool, 3>{w->menu("mnuCopy")->menuAction()->isEnabled(),
                                   w->action("mnuPrintThisGrid")->isEnabled(),
                                   w->action("mnuPrintToFile")->isEnabled()};
    };
    constexpr std::array<bool, 3> all{true, true, true}, none{false, false, false};
    for (const char* opened : {"mnuMasterStudentLists", "mnuOtherLists", "mnuRosters"}) {
        SCOPED_TRACE(opened);
        ASSERT_TRUE(w->ListViewStudents->isVisible());
        EXPECT_EQ(offered(), all);
        emit w->menu(opened)->aboutToShow(); // what the menu bar sends as it opens it
        QApplication::processEvents();
        EXPECT_FALSE(w->ListViewStudents->isVisible());
        EXPECT_EQ(offered(), none);

        // Showing all students brings the grid back, so the next menu in the loop again starts
        // with a visible grid and all three items on.
        fakes.dialogs.expectMessage("Master Student List", Answer::OK,
                                    "There are 4 students on this list.");
        w->action("mnuDisplayAllStudents")->trigger();
        fakes.dialogs.verifyAllUsed();
    }
    // The code list's Esc takes the grid away as well.
    w->mnuCodeDefinitionList_Click();
    w->btnEsc->click();
    EXPECT_FALSE(w->ListViewStudents->isVisible());
    EXPECT_EQ(offered(), none);
}

// Font Selection before any print job: the font box recommends nothing (no
// "Recommend: ; 0 point") and offers the size chosen now, which OK keeps.
TEST_F(ListsWindowTest, FontSelectionWithNoPrintJobRecommendsNothing) {
    ctx.fontWindow = [this] { frmFonts::choose(ctx); };
    // An empty name and size 0 are the state before any job has suggested a font. The chosen font
    // is set apart from them, so the box has a size to offer and nothing to recommend.
    state.print.SuggestedFontName.clear();
    state.print.SuggestedFontSize = 0;
    state.print.PrintFontName = "Courier New";
    state.print.PrintFontSize = 9;
    frmLists* w = openFromMain();
    QStringList labels;
    QString size;
    // Runs in place of the modal box. The box has to be shown first, because a label of a hidden
    // window counts as not visible and the list would stay empty. OK is clicked without changing
    // anything, so the size must still be 9 afterwards.
    fakes.dialogs.setModalHandler([&](QWidget* box) {
        auto* fonts = static_cast<frmFonts*>(box);
        box->show();
        for (const QLabel* label : box->findChildren<QLabel*>())
            if (label->isVisible())
                labels << label->text();
        size = fonts->cboSize->currentText();
        fonts->cmdOk->click();
        return 1;
    });
    run(w, "mnuFontSelection");
    // Confirms that the one box shown was the font window, the type the handler casts to.
    EXPECT_EQ(fakes.dialogs.modalWindows(), QStringList{"frmFonts"});
    for (const QString& label : labels)
        EXPECT_FALSE(label.contains("Recommend")) << label.toStdString();
    EXPECT_EQ(labels.size(), 3); // "Font", "Size" and the adjustments
    EXPECT_EQ(size, "9");
    EXPECT_TRUE(fakes.dialogs.shown().empty());
    EXPECT_EQ(state.print.PrintFontSize, 9);
    EXPECT_NE(state.print.MsgAnswer, 2);
}
