/*
 * Drives the receivables window of the office program end to end against a made-up school: opening
 * it, choosing categories and classes, running operations by code, help, configuration, and the
 * way back to whichever window called it. The base fixture keeps one shared state, a navigator
 * over it and a shown main window. Tests open the window by its shortcut, act on its controls,
 * then check widgets, shared state and the files on disk. Message boxes go through a fake that
 * must be told of each box before the action that raises it. A second fixture adds a year with
 * statement folders and their history file, to test deleting them.
 */
#include "core/windows/navigator.h"
#include "office/windows/frmMainMenu.h"
#include "officewindows.h"
#include "receivables/arschool.h"
#include "receivables/windows/frmAR.h"
#include "receivables/windows/frmConfiguration.h"
#include "records/windows/frmFRD.h"
#include "records/windows/frmSRD.h"
#include "support/folderbytes.h"
#include "support/pipeinplace.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The office program on the receivables school, its main window shown.
struct ARWindowTest : ::testing::Test {
    // Declaration order matters: nav is built from s.state and main from s.ctx, and members are
    // destroyed in reverse, so the main window goes first and the shared state last.
    ARSchool s;
    Navigator nav{s.state};
    std::unique_ptr<frmMainMenu> main;
    // Filled by the helpWindow hook, one entry in each list for each help request, so the two
    // lists stay in step and can be compared in the order of the requests.
    QStringList helps;
    QList<int> helpTops;

    // The context must be complete before frmMainMenu is built from it, and the office windows
    // must be registered before a shortcut is pressed, since ar() looks for frmAR through nav.
    void SetUp() override {
        s.ctx.navigator = &nav;
        s.state.access = AccessState{2, true};
        s.state.config.LocationNames = QStringList{"Main Studio"};
        // Stands in for the real help window: it only notes what the shared help state held at the
        // moment of the request, because the next request may overwrite it.
        s.ctx.helpWindow = [this] {
            helps << s.state.help.HelpTitle;
            helpTops << s.state.help.HelpTopTwips;
        };
        main = std::make_unique<frmMainMenu>(s.ctx);
        RegisterOfficeWindows(s.ctx, *main, {});
        main->updateMenuStates();
        main->show();
        main->activateWindow();
        // Shortcuts only reach an active window, so a test that started before activation could
        // lose its first key press.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    // The windows are unloaded while the main window and shared state still exist. The posted
    // deletions are then delivered by hand, since no event loop runs between tests to do it.
    void TearDown() override {
        nav.unload("frmAR");
        nav.unload("frmSRD");
        nav.unload("frmFRD");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Null when no receivables window is open, as qobject_cast passes a null through and also
    // gives null for another type. Callers check it before use.
    frmAR* ar() { return qobject_cast<frmAR*>(nav.window("frmAR")); }
    frmAR* openFromMain() {
        QTest::keyClick(main.get(), Qt::Key_A, Qt::ControlModifier);
        frmAR* w = ar();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // A window closed with deleteLater lives on until its event is delivered. Delivering those
    // events first makes a null QPointer mean "really destroyed", and a non-null one mean "no
    // deletion was pending either".
    static bool gone(QPointer<frmAR>& w) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }
    // Clears all twenty boxes before setting the wanted ones, so nothing carries over from an
    // earlier step. Category numbers start at 1, and so does the index into chkCat. An empty list
    // leaves no category chosen.
    static void checkOnly(frmAR* w, std::initializer_list<int> categories) {
        for (std::size_t n = 1; n <= 20; ++n)
            w->chkCat[n]->setChecked(false);
        for (int n : categories)
            w->chkCat[std::size_t(n)]->setChecked(true);
    }
    static QStringList pickerLines(const frmAR* w) {
        QStringList out;
        for (int i = 0; i < w->lstClasses->count(); ++i)
            out << w->lstClasses->item(i)->text();
        return out;
    }
};

} // namespace

TEST_F(ARWindowTest, OpensFromTheMainWindowWithItsCategories) {
    // Both ways in are checked before the shortcut is used, so a failure to open can be told apart
    // from an entry that was switched off.
    ASSERT_TRUE(main->menuAction("mnuAR")->isEnabled());
    ASSERT_TRUE(main->Command1[3]->isEnabled());
    frmAR* w = openFromMain();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // The caller stays disabled for as long as the receivables window is open; the Esc tests check
    // that it is enabled again.
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(w->windowTitle(), "Accounts Receivable for 0000-00");
    EXPECT_EQ(w->Frame2->title(), "       << for Categories >>        ");
    EXPECT_EQ(w->chkAllCat->text(), "&All Active Categories");
    EXPECT_EQ(w->chkCat[1]->text(), " 1 TUITION  ");
    EXPECT_EQ(w->chkCat[6]->text(), " 6 ---------");
    // Frame2 itself is still disabled here, so isEnabled() would be false for all twenty boxes.
    // isEnabledTo asks whether a box would be usable if the frame were on, which holds for
    // categories 1 to 5 only.
    for (std::size_t n = 1; n <= 20; ++n)
        EXPECT_EQ(w->chkCat[n]->isEnabledTo(w->Frame2), n <= 5) << n;
    EXPECT_EQ(w->categories().names[1], "TUITION  ");
    EXPECT_EQ(w->categories().kinds[2], "40");
    EXPECT_FALSE(w->Frame2->isEnabled());
    EXPECT_EQ(s.state.config.StatementDate, "Sep 03 2024");
    EXPECT_TRUE(s.fakes.dialogs.shown().empty());
    // Every e-mail entry is live.
    for (const char* item : {"mnuByEMail", "mnuCreateMessageAndSubject", "mnuEmailPrepareStatements",
                             "mnuEMailDisplayEditStatementList", "mnuEMailStatements",
                             "mnuOneStudentEMail", "mnuOneFamilyEMail", "mnuClassEMail"})
        EXPECT_TRUE(w->action(item)->isEnabled()) << item;
    for (const char* item : {"mnuMasterDisplay", "mnuMasterPrint", "mnuMasterFile", "mnuAll",
                             "mnuClassDisplay", "mnuClassPrint", "mnuClassFile", "mnuCreditBalance",
                             "mnuCreditDisplay", "mnuCreditFile", "mnuCreditOne",
                             "mnuClassStatements", "mnuOneStudentPrint", "mnuOneFamilyPrint",
                             "mnuYouSelect", "mnuFromTo", "mnuByCode", "mnuStatementFont",
                             "mnuMessageMaintenance", "mnuStatementMaintenance"})
        EXPECT_TRUE(w->action(item)->isEnabled()) << item;
    EXPECT_TRUE(w->action("mnuStatementConfiguration")->isEnabled());
    // The one entry in this test that has to be hidden on opening.
    EXPECT_FALSE(w->action("mnuEditTheList")->isVisible());

    // "All Active Categories" leaves the categories not in use as they are.
    w->ChooseOperation("PM");
    EXPECT_TRUE(w->Frame2->isEnabled());
    // Box 6 belongs to a category not in use, but setChecked works on a disabled box, so it can be
    // ticked here as a marker.
    w->chkCat[6]->setChecked(true);
    // Ticking "all" sets 1 to 5. Box 6 stays ticked from before and box 7 stays clear, which gives
    // n <= 6. The second click clears 1 to 5 again and leaves only 6.
    w->chkAllCat->click();
    for (std::size_t n = 1; n <= 7; ++n)
        EXPECT_EQ(w->chkCat[n]->isChecked(), n <= 6) << n;
    w->chkAllCat->click();
    for (std::size_t n = 1; n <= 7; ++n)
        EXPECT_EQ(w->chkCat[n]->isChecked(), n == 6) << n;
}

// MONTHS.DAT missing, or no plain file: one "Data File Problem" naming it,
// the boxes off, the window open; nothing waits on it and nothing is written.
struct CategoryFileForm {
    // Becomes the test's name once its spaces are taken out.
    const char* what;
    // Turns the good file at path into the faulty form. A plain function pointer is enough because
    // the lambdas below capture nothing.
    void (*make)(const QString& path);
};

// Runs the body below once for each form, each time with a fresh school and main window from
// ARWindowTest.
class ARWindowCategoryFileTest : public ARWindowTest,
                                 public ::testing::WithParamInterface<CategoryFileForm> {};

TEST_P(ARWindowCategoryFileTest, TheWindowStillOpensWithOneBox) {
    const QString path = s.path("MONTHS.DAT");
    GetParam().make(path);
    // Taken after the file has been spoiled, so the comparison at the end shows only what opening
    // the window did to the data folder.
    const auto before = BytesUnder(s.school.dataRoot());
    // The watch has to be in place before the window opens, as it reports whether that opening got
    // stuck on the path. Opening a named pipe for reading normally blocks until a writer comes.
    PipeWatch watch(path);
    s.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "MONTHS.DAT");
    frmAR* w = openFromMain();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // Without category names no box may be usable, and again the question is put relative to the
    // frame, which is off as a whole.
    for (std::size_t n = 1; n <= 20; ++n)
        EXPECT_FALSE(w->chkCat[n]->isEnabledTo(w->Frame2)) << n;
    s.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(s.fakes.dialogs.shown().size(), 1u);
    EXPECT_FALSE(watch.stop()) << "an open waited on the pipe";
    EXPECT_EQ(BytesUnder(s.school.dataRoot()), before);
    // Nothing may have put a plain file there. isFile() follows links, so it would also notice a
    // file newly made at the target of the dangling link.
    EXPECT_FALSE(QFileInfo(path).isFile());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ARWindowCategoryFileTest,
    ::testing::Values(
        CategoryFileForm{"missing", [](const QString& p) { QFile::remove(p); }},
        CategoryFileForm{"a named pipe", [](const QString& p) { PutPipeInPlaceOf(p); }},
        CategoryFileForm{"a link to nothing",
                         [](const QString& p) {
                             // QFile::link does not replace an existing name, so the real file has
                             // to go first. The link then points to a ".gone" name that nothing
                             // creates.
                             QFile::remove(p);
                             QFile::link(p + QStringLiteral(".gone"), p);
                         }}),
    [](const ::testing::TestParamInfo<CategoryFileForm>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "a named
        // pipe" becomes "anamedpipe".
        QString name = QString::fromLatin1(info.param.what);
        name.remove(QLatin1Char(' '));
        return name.toStdString();
    });

// Ok without a category refuses every code and runs nothing; with one, the
// code's operation runs ("EM" leaving the frame as it is).
TEST_F(ARWindowTest, OkDispatchesByTheCode) {
    frmAR* w = openFromMain();
    QStringList ran;
    // "EM" and "eM" are both listed because codes are case-sensitive: "EM" keeps the frame up and
    // sets no list title, while "eM" hides it and sets the title like the others.
    const QStringList codes{"DM", "PM", "MF", "DC", "PC", "FL", "AS", "CL",
                            "OF", "EF", "OS", "ES", "YS", "BC", "EM", "eM"};
    // Replaces each code's real operation with one that just records the code, so the test sees
    // the dispatch and not the work. The code is copied into the lambda, while the record is
    // shared.
    for (const QString& code : codes)
        w->SetOperation(code, [&ran, code] { ran << code; });
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        // Choosing an operation turns the frame on and stores the code that Ok will look up later.
        w->ChooseOperation(code);
        EXPECT_EQ(w->ARModeCode(), code);
        EXPECT_TRUE(w->Frame2->isEnabled());
        // First pass, with no category: Ok must show the box, leave the frame up and run nothing.
        checkOnly(w, {});
        s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                      "an AR list, you must select at least one");
        w->cmdOk->click();
        EXPECT_FALSE(w->Frame2->isHidden());
        EXPECT_TRUE(ran.isEmpty());

        // Second pass, with category 1. Comparing the whole list with one code proves that the
        // operation ran exactly once and that no other code's operation ran with it.
        checkOnly(w, {1});
        w->cmdOk->click();
        EXPECT_EQ(ran, QStringList{code});
        EXPECT_EQ(w->Frame2->isHidden(), code != "EM");
        EXPECT_EQ(w->ListTitle(), code == "EM" ? QString() : QStringLiteral("Accounts Receivable"));
        // Both the record and the window go back to their starting state, otherwise the next code
        // would find the hidden frame and the old entry.
        ran.clear();
        w->ResetARWindow();
    }
    // "YS" sets the statement boxes first.
    EXPECT_TRUE(w->chkBox[0]->isChecked() && w->chkBox[1]->isChecked() &&
                w->chkBox[3]->isChecked() && w->chkBox[4]->isChecked());
    // Read after the loop, so this is what remains after the last code and its reset, not the
    // state at the moment "YS" was dispatched.
    EXPECT_FALSE(w->chkBox[2]->isChecked());
    for (std::size_t i = 0; i <= 4; ++i)
        EXPECT_FALSE(w->chkBox[i]->isEnabled()) << i;
    // Cancel hides the frame and keeps the code.
    w->ChooseOperation("PM");
    w->cmdCancel->click();
    EXPECT_TRUE(w->Frame2->isHidden());
    EXPECT_EQ(w->ARModeCode(), "PM");
}

// Follows the class picker from filling to HERE. ConfigOptions[6] decides the order: "0" keeps the
// records' order, "1" sorts by day and starting time.
TEST_F(ARWindowTest, ClassPickerLinesOrderAndHere) {
    frmAR* w = openFromMain();
    const QStringList inRecordOrder{
        "  1 Mon  4:00P- 5:00  Ballet 1       Miss Lee         12",
        "  3 Mon  3:00P- 4:00  Tap 2          Miss Lee         3",
        "  4 Wed  6:00P- 7:00  Jazz 3         Miss Lee         7*",
        "  5 Mon  9:00A-10:00  Hip Hop        Miss Lee         15*", // closed, its mark shown
    };
    s.state.config.ConfigOptions[6] = "0";
    w->ChooseClassOperation("DC", "Select the Class AR List to display,\nthen click HERE.",
                            " You Can Only Select ONE Class To Display ");
    EXPECT_EQ(pickerLines(w), inRecordOrder);
    EXPECT_FALSE(w->lstClasses->isHidden());
    EXPECT_EQ(w->lblClickHere->text(), "Select the Class AR List to display,\nthen click HERE.");
    // Zero means that no class has been chosen yet; the frame stays off until HERE accepts one.
    EXPECT_EQ(w->SelectedClassNumber(), 0);
    EXPECT_FALSE(w->Frame2->isEnabled());
    // The count is 5 although the picker holds four lines, numbered 1, 3, 4 and 5, so the number
    // of lines must not be taken for the number of class records.
    EXPECT_EQ(s.state.files.ClassCount, 5);

    // The option is changed while the window is open, and filling again is enough to apply it.
    s.state.config.ConfigOptions[6] = "1";
    w->FillClassPicker();
    // Sorted, the Monday classes come as 9:00A, 3:00P, 4:00P and then Wednesday, that is classes
    // 5, 3, 1, 4. Sorting the times as text would put 3:00P ahead of 9:00A.
    EXPECT_EQ(pickerLines(w), (QStringList{inRecordOrder[3], inRecordOrder[1], inRecordOrder[0],
                                           inRecordOrder[2]}));

    // HERE with no class chosen is refused with a box and keeps the picker.
    const int beeps = s.fakes.dialogs.beeps();
    s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                  "You must select a class by scrolling");
    w->lblClickHere_Click();
    s.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(s.fakes.dialogs.beeps(), beeps + 1);
    EXPECT_FALSE(w->lstClasses->isHidden());
    EXPECT_FALSE(w->Frame2->isEnabled());
    // Row 1 holds class 3, so the 3 expected below is the number of the class and not its place in
    // the list.
    w->lstClasses->item(1)->setSelected(true);
    w->lblClickHere_Click();
    EXPECT_TRUE(w->lstClasses->isHidden());
    EXPECT_TRUE(w->lblClickHere->isHidden());
    // Accepting a class hides the picker and opens the category frame, the step that comes next
    // before Ok.
    EXPECT_TRUE(w->Frame2->isEnabled());
    EXPECT_FALSE(w->Frame2->isHidden());
    EXPECT_EQ(w->SelectedClassNumber(), 3);
}

// The longest picker line (58 characters: teacher, an enrolment of three figures and the
// closed mark last) shows whole, inside the window.
TEST_F(ARWindowTest, ClassPickerShowsItsLongestLineWhole) {
    frmAR* w = openFromMain();
    w->ChooseClassOperation("EM", "Select a class to E-Mail statements,\nthen click HERE.");
    QListWidget* list = w->lstClasses;
    // The width left for text: the list without its frame on both sides and without a vertical
    // scroll bar, which is deducted whether or not one is showing.
    const int room = list->width() - 2 * list->frameWidth() -
                     list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    EXPECT_LE(list->fontMetrics().horizontalAdvance(QString(58, '0')) + 6, room);
    EXPECT_LE(list->geometry().right(), w->centralWidget()->width());
    // A lower limit on the font, so the line cannot be made to fit by shrinking it without end.
    EXPECT_GE(list->font().pointSizeF(), 6.5);
}

// Esc steps back one level at a time, then returns to the caller.
TEST_F(ARWindowTest, EscLevelsAndTheWayBack) {
    frmAR* w = openFromMain();
    QPointer<frmAR> guard(w);
    // The list, the labels box and the chosen operation are all set up by hand, so that the first
    // Esc has something of each to undo.
    w->lst1->addItem(ARListLine("Smith, Jo", 'S', 57, "$1.00"));
    w->lst1->show();
    w->chkMailingLabels->show();
    w->ChooseOperation("PM");
    // One press clears all of it together: both controls hidden, the list emptied and the code
    // blank. The window stays open and its caller stays disabled.
    w->cmdEsc->click();
    EXPECT_TRUE(w->chkMailingLabels->isHidden());
    EXPECT_TRUE(w->lst1->isHidden());
    EXPECT_EQ(w->lst1->count(), 0);
    EXPECT_EQ(w->ARModeCode(), "");
    EXPECT_FALSE(gone(guard));
    EXPECT_FALSE(main->isEnabled());
    // With nothing left to undo, the same button closes the window and gives the main window back.
    w->cmdEsc->click();
    EXPECT_TRUE(gone(guard));
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(main->isVisible());

    // From the student window: back to it, on its student.
    QTest::keyClick(main.get(), Qt::Key_F5);
    auto* srd = qobject_cast<frmSRD*>(nav.window("frmSRD"));
    ASSERT_NE(srd, nullptr);
    ASSERT_TRUE(srd->cmdMenu[4]->isEnabled());
    // Kept so that the return can be checked: a trip to receivables must not change which student
    // is shown.
    const int shown = s.state.student.CurrentStudentNumber;
    srd->cmdMenu[4]->click();
    // The earlier window has been destroyed, so both w and the guard must be pointed at the new
    // one before they are used.
    w = ar();
    guard = w;
    ASSERT_NE(w, nullptr);
    // CallerCode is how the window knows where Esc leads: "S" for the student window here, "F" for
    // the family window in a later test.
    EXPECT_EQ(s.state.handOver.CallerCode, "S");
    EXPECT_FALSE(srd->isEnabled());
    w->cmdEsc->click();
    EXPECT_TRUE(gone(guard));
    EXPECT_TRUE(srd->isEnabled());
    EXPECT_TRUE(srd->isVisible());
    EXPECT_EQ(s.state.student.CurrentStudentNumber, shown);

    // GoTo Main Window from the student window's receivables.
    srd->cmdMenu[4]->click();
    w = ar();
    guard = w;
    // Unlike Esc, this skips the caller. The code becomes "M", the main window is enabled, and the
    // student window is hidden but enabled again, so it is not stuck when next shown.
    w->mnuMainWindow_Click();
    EXPECT_TRUE(gone(guard));
    EXPECT_EQ(s.state.handOver.CallerCode, "M");
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(srd->isEnabled());
    EXPECT_FALSE(srd->isVisible());
}

// A double-click shows the account by its number's record position.
TEST_F(ARWindowTest, DoubleClickShowsTheAccount) {
    frmAR* w = openFromMain();
    QPointer<frmAR> guard(w);
    // The letter picks student or family and the number picks the account. Row 0 contains the text
    // "Smith, Jo" as well, so only the number 58 or 57 tells the first two rows apart. Rows 3 and
    // 4 name accounts that do not exist, and row 5 has no account.
    w->lst1->addItems({ARListLine("Baker-Smith, Jo", 'S', 58, "$5.00"),
                       ARListLine("Smith, Jo", 'S', 57, "$1.00"),
                       ARListLine("Baker, Lee", 'F', 45, "$9.00"),
                       ARListLine("Gone, Family", 'F', 46, "$9.00"),
                       ARListLine("Gone, Student", 'S', 99, "$9.00"), "Total"});
    w->lst1->show();
    // Called directly with a row number, so several rows can be tried in turn without going back
    // to the list each time.
    w->lst1_DblClick(1);
    auto* srd = qobject_cast<frmSRD*>(nav.window("frmSRD"));
    ASSERT_NE(srd, nullptr);
    EXPECT_TRUE(srd->isVisible());
    EXPECT_TRUE(srd->isEnabled());
    EXPECT_EQ(s.state.student.CurrentStudentNumber, 57);
    // The number is handed over as well as shown, and it must be that of the row clicked, 57.
    EXPECT_EQ(s.state.handOver.SelectedNumber, 57);
    EXPECT_FALSE(gone(guard)); // the receivables window stays beneath

    w->lst1_DblClick(2);
    auto* frd = qobject_cast<frmFRD*>(nav.window("frmFRD"));
    ASSERT_NE(frd, nullptr);
    EXPECT_TRUE(frd->isVisible());
    EXPECT_EQ(s.state.family.CurrentFamilyNumber, 45);

    s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                  "There is no Family 46.\r\nMaybe they have been deleted?");
    w->lst1_DblClick(3);
    s.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                  "Brelvano can't find Student 99.");
    w->lst1_DblClick(4);
    // No box is announced for this row; verifyAllUsed then confirms that the two announced for
    // rows 3 and 4 did appear.
    w->lst1_DblClick(5); // no account on the line: nothing
    s.fakes.dialogs.verifyAllUsed();
}

TEST_F(ARWindowTest, HelpEntries) {
    frmAR* w = openFromMain();
    w->action("mnuStatementsHelp")->trigger();
    w->action("mnuCreditHelp")->trigger();
    // The two help buttons are tried with an operation chosen, the state in which the category
    // frame is enabled.
    w->ChooseOperation("PM");
    w->cmdHelp->click();
    w->cmdHelp2->click();
    EXPECT_EQ(helps, (QStringList{"Sending Out Statements", "Accounts with A Credit Balance",
                                  "Selecting Categories", "Statements for Check Boxes . . ."}));
    // The help state is shared and overwritten by each request, so these line limits belong to the
    // last one, from cmdHelp2.
    EXPECT_EQ(s.state.help.HelpFirstLine, 151);
    EXPECT_EQ(s.state.help.HelpLastLine, 167);
    // Only the last topic asks for a position of its own; the other three leave it at 0.
    EXPECT_EQ(helpTops, (QList<int>{0, 0, 0, 2580}));
}

// "Statement Configuration" over the disabled window; its Esc gives it back.
TEST_F(ARWindowTest, StatementConfigurationOverTheWindow) {
    frmAR* w = openFromMain();
    w->mnuStatementConfiguration_Click();
    // findChild sees only windows parented to w. One made without that parent has to be looked for
    // among the application's top-level widgets.
    auto* conf = w->findChild<frmConfiguration*>();
    if (!conf)
        for (QWidget* top : QApplication::topLevelWidgets())
            if ((conf = qobject_cast<frmConfiguration*>(top)))
                break;
    ASSERT_NE(conf, nullptr);
    EXPECT_TRUE(conf->isVisible());
    EXPECT_EQ(conf->windowTitle(), "Statement Configuration");
    EXPECT_FALSE(w->isEnabled());
    // Typed in figures, the date must reach the receivables window's label as "Oct 01 2024", and
    // without that window being reopened.
    conf->txtStatementDate->setText("10/01/2024");
    s.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
    conf->cmdStatementDateOK->click();
    conf->cmdEsc->click();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->lblStatementDate->text(), "Statement Date: Oct 01 2024");
}

// The family window's AR button opens it for the family window, and Esc goes back there.
TEST_F(ARWindowTest, TheFamilyWindowOpensItAndEscReturns) {
    QTest::keyClick(main.get(), Qt::Key_F6);
    auto* frd = qobject_cast<frmFRD*>(nav.window("frmFRD"));
    ASSERT_NE(frd, nullptr);
    ASSERT_TRUE(frd->cmdMenu[4]->isEnabled());
    // The button sits at the same index as in the student window, but the caller code it leaves is
    // "F", so Esc must return here.
    frd->cmdMenu[4]->click();
    frmAR* w = ar();
    ASSERT_NE(w, nullptr);
    QPointer<frmAR> guard(w);
    EXPECT_EQ(s.state.handOver.CallerCode, "F");
    EXPECT_FALSE(frd->isEnabled());
    w->cmdEsc->click();
    EXPECT_TRUE(gone(guard));
    EXPECT_TRUE(frd->isEnabled());
    EXPECT_TRUE(frd->isVisible());
}

// --- the statement folders' maintenance ---------------------------------------------------

namespace {

// The receivables window open on a year whose history names batch and class
// folders, a repeated name, a crafted line, a folder removed by hand and a link.
struct StatementFoldersWindowTest : ARWindowTest {
    // Set by SetUp once the folders and history exist, and used by every helper below, so none of
    // them works before it.
    frmAR* w = nullptr;
    // A folder outside the school's data, the target of the Statements0905 link. It lasts as long
    // as the fixture and then removes itself.
    QTemporaryDir outside;

    void SetUp() override {
        ARWindowTest::SetUp();
        // One batch folder and one class folder, each with a statement, a ready list and a log, so
        // a deletion has to cope with a folder that is not empty.
        for (const char* folder : {"Statements0901", "Class 12 Statements-0902"}) {
            QDir().mkpath(s.school.inYearStudio(folder));
            s.school.writeFile(s.school.inYearStudio(folder) + "/S57Statement.txt", "statement");
            s.school.writeFile(s.school.inYearStudio(folder) + "/AFileOfStatementsReady.txt", "line");
            s.school.writeFile(s.school.inYearStudio(folder) + "/imap.log", "log");
        }
        s.school.writeFile(outside.filePath("kept.txt"), "kept");
        // A deletion that followed this link would take kept.txt with it, which is how the tests
        // notice.
        QFile::link(outside.path(), s.school.inYearStudio("Statements0905"));
        // Seven lines: Statements0901 twice in a row and once more at the end, the class folder, a
        // name with parent steps in it, Statements0903 which has no folder, and the linked
        // Statements0905.
        s.school.writeFile(s.school.inYearStudio("EMailStatementHistory.txt"),
                           "Statements0901\r\nStatements0901\r\nClass 12 Statements-0902\r\n"
                           "Statements\\..\\..\r\nStatements0903\r\nStatements0905\r\nStatements0901\r\n");
        w = openFromMain();
        ASSERT_NE(w, nullptr);
    }
    QStringList listed() const {
        QStringList out;
        for (int i = 0; i < w->lstHistory->count(); ++i)
            out << w->lstHistory->item(i)->text();
        return out;
    }
    // Triggering an entry from code opens no menu, so the menu's opening step is run by hand
    // first.
    void open() {
        w->mnuGoTo_Opening();
        w->action("mnuStatementMaintenance")->trigger();
    }
    // Clicks the first line with this text, so for Statements0901 the upper of its two entries.
    // The row is -1 when the text is absent, which is caught before an item is fetched.
    void click(const QString& line) {
        const int row = int(listed().indexOf(line));
        ASSERT_GE(row, 0) << line.toStdString();
        QListWidgetItem* item = w->lstHistory->item(row);
        // The rectangle is measured in the viewport, so a line scrolled out of sight would give a
        // point that the click could not hit.
        w->lstHistory->scrollToItem(item);
        QTest::mouseClick(w->lstHistory->viewport(), Qt::LeftButton, {},
                          w->lstHistory->visualItemRect(item).center());
    }
    QByteArray history() const { return s.school.readFile(s.school.inYearStudio("EMailStatementHistory.txt")); }
    // Announces the boxes that one deletion raises, in order: one for No, two for Yes then Cancel,
    // three for Yes then OK. The second answer plays no part when the first is No. The date comes
    // from the folder's last four digits, so 0902 is given as "09/02".
    void expectDeleteBoxes(const QString& name, const QString& date, Answer first, Answer second = Answer::OK) {
        auto& d = s.fakes.dialogs;
        d.expectMessage("E-Mail Statement Maintainence", first,
                        "The folder \"" + name + "\" contains statements sent on " + date +
                            ",\r\nfor the year 0000-00, Studio 1.\r\n\r\nDo you want to delete the folder " + name + "?");
        if (first == Answer::Yes)
            d.expectMessage("E-Mail Statement Maintainence", second,
                            "About to remove copies of statements from " + date + ".");
        if (first == Answer::Yes && second == Answer::OK)
            d.expectMessage("E-Mail Statements Maintenance", Answer::OK,
                            "Brelvano has deleted " + name + ".");
    }
};

} // namespace

TEST_F(StatementFoldersWindowTest, ListsEachNameOnceAndDeletesAFolderWithItsLines) {
    open();
    ASSERT_TRUE(w->lstHistory->isVisible());
    // Only a repeat directly after its twin is dropped: seven history lines give six entries under
    // the two headings, and the last Statements0901 is listed again.
    EXPECT_EQ(listed(), QStringList({"E-Mail Statement Dates", " ", "Statements0901", "Class 12 Statements-0902",
                                     "Statements\\..\\..", "Statements0903", "Statements0905", "Statements0901"}));

    // No keeps everything.
    expectDeleteBoxes("Class 12 Statements-0902", "09/02", Answer::No);
    click("Class 12 Statements-0902");
    s.fakes.dialogs.verifyAllUsed();
    const auto& shown = s.fakes.dialogs.shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().icon, platform::Icon::Question);
    // The second button is the default, so a bare Enter does not say Yes to the deletion.
    EXPECT_EQ(shown.back().defaultButton, 2);
    EXPECT_TRUE(QFile::exists(s.school.inYearStudio("Class 12 Statements-0902/S57Statement.txt")));

    // Cancel at the second box keeps everything too.
    expectDeleteBoxes("Statements0901", "09/01", Answer::Yes, Answer::Cancel);
    click("Statements0901");
    s.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(s.fakes.dialogs.shown().back().defaultButton, 2);
    EXPECT_TRUE(QDir(s.school.inYearStudio("Statements0901")).exists());

    // Both boxes agreed to: the folder goes with its contents, and the third box reports it.
    expectDeleteBoxes("Statements0901", "09/01", Answer::Yes);
    click("Statements0901");
    s.fakes.dialogs.verifyAllUsed();
    EXPECT_FALSE(QFileInfo::exists(s.school.inYearStudio("Statements0901")));
    EXPECT_TRUE(QDir(s.school.inYearStudio("Class 12 Statements-0902")).exists());
    // All three Statements0901 lines are gone, including the separate last one, while the other
    // four keep their order.
    EXPECT_EQ(history(), "Class 12 Statements-0902\r\nStatements\\..\\..\r\nStatements0903\r\nStatements0905\r\n");
    // The list closes after a deletion, so it is not left showing names that have gone.
    EXPECT_FALSE(w->lstHistory->isVisible());
    EXPECT_FALSE(QFile::exists(s.school.inYearStudio("EmTemp")));
}

// Headings, a name with parent steps and a link are refused alike: one beep, no box and nothing
// changed on disk.
TEST_F(StatementFoldersWindowTest, CraftedLinesAndLinksOnlyBeep) {
    open();
    const QByteArray before = history();
    int beeps = 0;
    for (const char* line : {"E-Mail Statement Dates", " ", "Statements\\..\\..", "Statements0905"}) {
        SCOPED_TRACE(line);
        click(QString::fromLatin1(line));
        // A running total, 1 to 4 over the loop, so a line that beeped twice or not at all fails
        // at its own step.
        EXPECT_EQ(s.fakes.dialogs.beeps(), ++beeps);
        EXPECT_TRUE(s.fakes.dialogs.shown().empty());
    }
    EXPECT_EQ(history(), before);
    EXPECT_EQ(s.school.readFile(outside.filePath("kept.txt")), "kept");
    // The link itself must survive too, not only the folder it leads to.
    EXPECT_TRUE(QFileInfo(s.school.inYearStudio("Statements0905")).isSymLink());
    EXPECT_TRUE(QFile::exists(s.school.inYearStudio("EMailStatementHistory.txt")));
    EXPECT_TRUE(QDir(s.school.inYearStudio("Statements0901")).exists());
}

// By the keys the first Down passes over the heading and the blank line under
// it to the first folder, and Enter asks about that folder.
TEST_F(StatementFoldersWindowTest, TheFirstDownReachesTheFirstFolder) {
    // focusWidget() is null while the application has no active window, so activation has to come
    // before the focus check.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    open();
    // Opening the maintenance must put the focus on the list, otherwise the keys would go
    // elsewhere.
    ASSERT_EQ(QApplication::focusWidget(), w->lstHistory);
    KeyAsX(w->lstHistory, Qt::Key_Down);
    ASSERT_EQ(w->lstHistory->selectedItems().size(), 1);
    EXPECT_EQ(w->lstHistory->selectedItems().at(0)->text(), "Statements0901");
    // The two rows above are the blank line and the heading, so the choice has to stay where it
    // is.
    KeyAsX(w->lstHistory, Qt::Key_Up); // nothing above it to choose
    EXPECT_EQ(w->lstHistory->selectedItems().at(0)->text(), "Statements0901");
    const QByteArray before = history();
    expectDeleteBoxes("Statements0901", "09/01", Answer::No);
    KeyAsX(w->lstHistory, Qt::Key_Return);
    s.fakes.dialogs.verifyAllUsed();
    // The count covers the whole test, so it also shows that neither Down nor Up beeped.
    EXPECT_EQ(s.fakes.dialogs.beeps(), 1); // the box's own beep before it asks
    EXPECT_EQ(history(), before);
}

// A folder deleted by hand still leaves the history, with the done box.
TEST_F(StatementFoldersWindowTest, AFolderAlreadyGoneLeavesTheHistory) {
    open();
    expectDeleteBoxes("Statements0903", "09/03", Answer::Yes);
    click("Statements0903");
    s.fakes.dialogs.verifyAllUsed();
    // Only the line of the missing folder is removed. The two neighbouring Statements0901 lines
    // both remain, since repeats are dropped from the list shown and not from the file.
    EXPECT_EQ(history(), "Statements0901\r\nStatements0901\r\nClass 12 Statements-0902\r\nStatements\\..\\..\r\n"
                         "Statements0905\r\nStatements0901\r\n");
}

// A year without a history gets an empty one and a list of its two headings.
TEST_F(StatementFoldersWindowTest, AMissingHistoryIsMadeEmpty) {
    // Removed after the window has opened, so it is opening the maintenance that has to cope with
    // the missing file.
    QFile::remove(s.school.inYearStudio("EMailStatementHistory.txt"));
    open();
    EXPECT_EQ(listed(), QStringList({"E-Mail Statement Dates", " "}));
    EXPECT_EQ(history(), "");
    // Checked apart from the contents, because an empty result alone need not mean that the file
    // exists.
    EXPECT_TRUE(QFile::exists(s.school.inYearStudio("EMailStatementHistory.txt")));
}
