#include "core/data/registrationdates.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/values/legacy.h"
#include "core/windows/clicklabel.h"
#include "core/windows/navigator.h"
#include "records/studentschool.h"
#include "records/windows/frmNewRecord.h"
#include "records/windows/frmSRD.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Types each character as a key that carries it (also those no key of the test keyboard has).
void typeText(QWidget* box, const QString& text) {
    // The character travels only as the event's text, with an unknown key and no modifier, so a
    // filter has to judge the text. The events go straight to the box, which therefore needs no
    // focus.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

// Finds a dialog by its object name among the visible top-level windows. A dialog that is hidden
// but not yet deleted counts as closed, so nullptr also serves as the check that a dialog has
// gone.
frmNewRecord* openDialog(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return qobject_cast<frmNewRecord*>(w);
    return nullptr;
}

// Two students of 2024-25 (numbers 3 and 20), opened from a stand-in main window.
class StudentRegistrationTest : public ::testing::Test {
protected:
    // Sets up one studio with two school years. LastNums.DAT holds the last student number on its
    // first line and the last family number on its second, so the next student here is 121.
    void SetUp() override {
        school.applyTo(state);
        state.config.YearList = {"2023-24", "2024-25"};
        state.config.LocationCount = 1;
        state.config.DefaultCity = "Springfield";
        state.config.DefaultState = "IL";
        state.config.ConfigOptions[2] = "62701";
        ctx.navigator = &nav;
        // The factory hands out the fixture's own member and makes no new window, so tests can
        // look at mainWindow directly.
        nav.registerWindow("frmMainMenu", [this] { return &mainWindow; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmSRD::registerWith(nav, ctx, {});
        school.writeFile(school.inData("LastNums.DAT"), "120\r\n45\r\n");
        // Smith is record 1 and Carter record 2 in the file, but by name Carter comes first, so
        // the window opens on record 2. Many checks below rest on this difference.
        students = {makeStudent(3, "Smith, Jo"), makeStudent(20, "Carter, Cal")};
    }
    // Some tests end with a dialog still open, so those are deleted first, then the student
    // window. topLevelWidgets returns a list of its own, which the deletions do not change while
    // it is walked.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmNewRecord*>(w))
                delete w;
        nav.unload("frmSRD");
        // Deletions still pending must happen now, while the state, context and navigator that the
        // windows use are alive; the members are destroyed after TearDown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Writes the students to the file before the window reads it, so a test that wants other
    // students must change the list before calling this. A second call would append them all
    // again.
    frmSRD* open() {
        school.appendRecords(studentsPath(), students);
        return qobject_cast<frmSRD*>(nav.open(&mainWindow, "frmSRD", "M"));
    }
    // Asks the navigator anew each time. After a registration the pointer got from open() may be
    // stale, so tests take the window from here.
    frmSRD* current() { return qobject_cast<frmSRD*>(nav.window("frmSRD")); }
    QString studentsPath() const { return school.inYearStudio("STUDENTS.DAT"); }
    // Reads the file afresh at each call and counts from 0, while CurrentStudentRecord counts from
    // 1: record 3 is stored()[2].
    QList<StudentRecord> stored() const { return school.readRecords<StudentRecord>(studentsPath()); }
    // Types into a dialog box and presses Ok.
    void enterName(frmNewRecord* d, const QString& last, const QString& first) {
        // setText sends no key events, so the dialog's key filter is passed by and only the checks
        // behind Ok apply. After an accepted name the dialog may be deleted by the flush, so the
        // caller must not use d again.
        d->txtLastName->setText(last);
        d->txtFirstName->setText(first);
        d->OKButton->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The order of these members matters: ctx is built from state and fakes, and nav from state,
    // so those must be declared first.
    SchoolFixture school{"2024-25"};
    ProgramState state;
    FakeServices fakes;
    AppContext ctx{state, fakes.services()};
    Navigator nav{state};
    QWidget mainWindow;
    QList<StudentRecord> students;
};

} // namespace

TEST_F(StudentRegistrationTest, NewOpensTheDialogAndOkRegistersAndShowsTheStudent) {
    // A contact who is not a student but has the same name makes the registration ask one question
    // more, which is queued below.
    QDir().mkpath(school.inData("NonStud"));
    NonStudRecord contact;
    contact.Number = 1;
    contact.Name = "Fairweather, Jonah";
    school.appendRecords(school.inData("NonStud/NonStuds.Dat"), QList<NonStudRecord>{contact});
    frmSRD* w = open();
    ASSERT_TRUE(w);
    const QByteArray before = school.readFile(studentsPath());

    w->cmdMenu[2]->click();
    frmNewRecord* d = openDialog("frmNewStudent");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), "Register New Student No. 121");
    EXPECT_FALSE(w->isEnabled());
    // The dialog only shows number 121. The file still says 120 until a name is accepted, so a
    // cancelled dialog uses up no number.
    EXPECT_EQ(school.readFile(school.inData("LastNums.DAT")), "120\r\n45\r\n");

    fakes.dialogs.expectMessage("Some Information About Jonah Fairweather", Answer::OK,
                                "Jonah Fairweather, is also in Kellory?");
    enterName(d, "Fairweather", "Jonah");
    // The student window has taken the name over and cleared it. A name left here would still look
    // like one waiting to be registered.
    EXPECT_TRUE(state.handOver.NewStudentName.isEmpty());
    frmSRD* again = current();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isVisible());
    EXPECT_TRUE(again->isEnabled());
    EXPECT_EQ(again->cboName->currentText(), "Fairweather, Jonah");
    EXPECT_EQ(again->lblStudNum->text(), " Student No. 00121");
    // The position in the file, counted from 1: the new student comes after the two already there.
    EXPECT_EQ(state.student.CurrentStudentRecord, 3);

    EXPECT_EQ(school.readFile(school.inData("LastNums.DAT")), "121\r\n45\r\n");
    const QByteArray after = school.readFile(studentsPath());
    // Two students filled 1200 bytes, 600 each, so three make 1800. The first 1200 must be byte
    // for byte as before, since registering only appends.
    ASSERT_EQ(after.size(), 1800);
    EXPECT_EQ(after.left(1200), before);
    EXPECT_EQ(stored()[2].Number, 121);
    // The date is looked up by student number, not by record position. No date was asked for, so
    // the registration supplied it by itself.
    const auto date = FindRegistrationDate(school.inData("StRD.dat"), 121);
    ASSERT_EQ(date->position, 1);
    EXPECT_EQ(legacy::dateFromDayNumber(date->record.RegistrationDate), QDate(2024, 9, 3));
}

// The two name boxes fill the record's one name of 30 characters: typing in
// either stops at what the other leaves after ", ", and the name stored is
// the two boxes as they showed.
TEST_F(StudentRegistrationTest, TheNameBoxesTakeWhatTheRecordKeepsOfAName) {
    // The last name has 23 characters and ", " takes 2, which leaves 5 of the 30 for the first
    // names: "Jonat". The other ten characters typed are dropped.
    frmSRD* w = open();
    w->cmdMenu[2]->click();
    frmNewRecord* d = openDialog("frmNewStudent");
    ASSERT_TRUE(d);
    typeText(d->txtLastName, "Fairweather-Worthington");
    typeText(d->txtFirstName, "Jonathan Quincy");
    EXPECT_EQ(d->txtLastName->text(), "Fairweather-Worthington");
    EXPECT_EQ(d->txtFirstName->text(), "Jonat");
    // A shorter last name leaves the first names more room.
    d->txtLastName->setFocus();
    // Twelve backspaces take off "-Worthington" and leave the 11 letters of "Fairweather". The
    // first names may now have 30 - 11 - 2 = 17 characters, and "Jonathan Quincy" needs 15.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(d->txtLastName, Qt::Key_Backspace);
    typeText(d->txtFirstName, "han Quincy");
    EXPECT_EQ(d->txtFirstName->text(), "Jonathan Quincy");
    d->OKButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(stored().size(), 3);
    // The joined name has 28 characters, so the record holds it with two blanks after it.
    EXPECT_EQ(stored()[2].Name, legacy::padTo("Fairweather, Jonathan Quincy", 30));
}

TEST_F(StudentRegistrationTest, AHigherNumberWarnsFirstAndCancelWritesNothing) {
    // Student 130 is already in the file while LastNums.DAT would give out 121 next. A number in
    // use above the next one is what sets off the warning.
    students.append(makeStudent(130, "Adams, Amy"));
    frmSRD* w = open();
    const QByteArray before = school.readFile(studentsPath());
    fakes.dialogs.expectMessage("  IMPORTANT WARNING!", Answer::Cancel, "(121)");
    // Beeps are counted from here on, so only those of the warning are checked.
    const int beeps = fakes.dialogs.beeps();
    w->action("mnuRegister")->trigger();
    EXPECT_EQ(openDialog("frmNewStudent"), nullptr);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(fakes.dialogs.beeps(), beeps + 3);
    EXPECT_EQ(school.readFile(school.inData("LastNums.DAT")), "120\r\n45\r\n");
    // After Cancel neither the number file nor the student file may differ; the same menu item can
    // then be tried again from the same state.
    EXPECT_EQ(school.readFile(studentsPath()), before);

    // OK goes on to the dialog.
    fakes.dialogs.expectMessage("  IMPORTANT WARNING!", Answer::OK, "(121)");
    w->action("mnuRegister")->trigger();
    ASSERT_TRUE(openDialog("frmNewStudent"));
}

TEST_F(StudentRegistrationTest, EscInTheDialogReturnsToTheSameStudent) {
    frmSRD* w = open();
    w->cmdMenu[8]->click();
    // The name is read after the button has moved the window to another record, so the test shows
    // that cancelling returns to that student and not just to the one shown at opening.
    const QString shown = w->cboName->currentText();
    w->cmdMenu[2]->click();
    frmNewRecord* d = openDialog("frmNewStudent");
    ASSERT_TRUE(d);
    d->txtLastName->setText("Lee");
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    QTest::keyClick(d->txtLastName, Qt::Key_Escape);
    EXPECT_EQ(openDialog("frmNewStudent"), nullptr);
    // The navigator still holds the very same window: cancelling neither closes nor reloads it.
    EXPECT_EQ(current(), w);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->cboName->currentText(), shown);
    EXPECT_TRUE(state.handOver.NewStudentName.isEmpty());
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(StudentRegistrationTest, ASecondStudentOfTheSameNameIsWarnedAboutButKept) {
    frmSRD* w = open();
    w->cmdMenu[2]->click();
    // Two warnings follow each other, the first with the name as "Jo Smith" and the second with
    // the stored form in capitals. Both must be queued before Ok is pressed.
    fakes.dialogs.expectMessage("WARNING!  -  WARNING!  -  WARNING!", Answer::OK,
                                "the student you just registered, Jo Smith,");
    fakes.dialogs.expectMessage("WARNING!  -  WARNING!  -  WARNING!", Answer::OK,
                                "more than one student named\r\nSMITH, JO");
    enterName(openDialog("frmNewStudent"), "Smith", "Jo");
    ASSERT_EQ(stored().size(), 3);
    frmSRD* again = current();
    // The new one is shown, not the first Smith, Jo of the list.
    EXPECT_EQ(again->lblStudNum->text(), " Student No. 00121");
    // With two students named "Smith, Jo", the name cannot tell them apart. The number 121 and
    // position 3 can, as the older one is number 3 at position 1.
    EXPECT_EQ(state.student.CurrentStudentRecord, 3);
}

// Renames the shown student, Carter, who is record 2. The record stays at its place in the file;
// only the list by name is sorted again.
TEST_F(StudentRegistrationTest, RenameStoresTheNameAndReSortsTheList) {
    frmSRD* w = open();
    ASSERT_EQ(w->cboName->currentText(), "Carter, Cal");
    fakes.dialogs.expectInput("Change A Student Name", QString("Young, Cal"));
    fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                "Done.\r\n\r\nBrelvano will now re-order your students.");
    w->action("mnuChangeName")->trigger();
    EXPECT_EQ(stored()[1].Name.trimmed(), "Young, Cal");
    EXPECT_EQ(stored()[0].Name.trimmed(), "Smith, Jo");
    EXPECT_EQ(w->cboName->itemText(0), "Smith, Jo");
    EXPECT_EQ(w->cboName->itemText(1), "Young, Cal");
    // After the new sorting the window shows the first student of the list, not the one just
    // renamed.
    EXPECT_EQ(w->cboName->currentText(), "Smith, Jo");
    // Entry 0 is not a student; from entry 1 on, each holds a record position in name order. Smith
    // (record 1) now comes before Young (record 2), where Carter came before Smith.
    EXPECT_EQ(state.files.StudentsByName, std::vector<int>({0, 1, 2}));

    // A temporarily deleted student keeps its name.
    EXPECT_TRUE(w->action("mnuChangeName")->isEnabled());
    StudentRecord gone = makeStudent(5, "Gone, Al");
    gone.Codes = "t   ";
    school.appendRecords(studentsPath(), QList<StudentRecord>{gone});
    // The record was added to the file behind the window's back, so the list must be filled again
    // before it can be chosen. "Gone, Al" then sorts first, at index 0.
    w->FillStudentNameList();
    w->cboName_Click(0);
    ASSERT_EQ(w->cboName->currentText(), "Gone, Al");
    EXPECT_FALSE(w->action("mnuChangeName")->isEnabled());
    // Index 1 is now Smith, Jo, who is not deleted, so the item can be tried once more.
    w->cboName_Click(1);

    // A refused name changes nothing.
    const QByteArray before = school.readFile(studentsPath());
    // Without the comma, last and first names cannot be told apart, so the entry is refused and
    // the file must stay the same to the byte.
    fakes.dialogs.expectInput("Change A Student Name", QString("Young Cal"));
    fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                "You must have a comma and space");
    w->action("mnuChangeName")->trigger();
    EXPECT_EQ(school.readFile(studentsPath()), before);
    // Typing into the list is refused again afterwards.
    EXPECT_EQ(state.handOver.LoopIndex, 0);
}

TEST_F(StudentRegistrationTest, TheRegistrationDateItemAsksForTheShownStudent) {
    frmSRD* w = open();
    fakes.dialogs.expectMessage("Student Registration Date", Answer::Yes,
                                "no Registration Date available\r\nfor Cal Carter.");
    fakes.dialogs.expectInput("Enter Registration Date", QString("03/07/2009"));
    w->action("mnuRegistrationDate")->trigger();
    // Carter is record 2 but number 20, and the date is kept under the number. The entry is read
    // month first: 03/07/2009 is March 7.
    const auto date = FindRegistrationDate(school.inData("StRD.dat"), 20);
    ASSERT_EQ(date->position, 1);
    EXPECT_EQ(legacy::dateFromDayNumber(date->record.RegistrationDate), QDate(2009, 3, 7));
}

TEST_F(StudentRegistrationTest, ATransferredStudentIsShownByItsPosition) {
    // Another Carter, Cal in 2023-24 under another number.
    QDir().mkpath(school.inData("2023-24/STUDIO1"));
    // The same name under number 44, while this year's Carter is number 20. Only the number or the
    // position shows which of the two is on the screen after the transfer.
    school.appendRecords(school.inData("2023-24/STUDIO1/STUDENTS.DAT"),
                         QList<StudentRecord>{makeStudent(44, "Carter, Cal")});
    frmSRD* w = open();
    // The answers are used up in the order the transfer asks: number, year, location, two
    // confirmations, then the report.
    fakes.dialogs.expectInput("Transfer Who?", QString("44"));
    fakes.dialogs.expectInput("Transfer From What Year?", QString("2023-24"));
    fakes.dialogs.expectInput("Transfer From What Location (Studio)?", QString("1"));
    fakes.dialogs.expectMessage("Transfer A Student", Answer::Yes);
    fakes.dialogs.expectMessage("Transfer A Student", Answer::Yes);
    fakes.dialogs.expectMessage("Transfer A Student", Answer::OK, "has\r\nbeen transferred");
    w->action("mnuTransfer")->trigger();
    ASSERT_EQ(stored().size(), 3);
    EXPECT_EQ(stored()[2].Number, 44);
    EXPECT_EQ(w->lblStudNum->text(), " Student No. 00044");
    // Looking the student up by name could end at record 2, the Carter already there; the window
    // must go to position 3, where the transferred record was appended.
    EXPECT_EQ(state.student.CurrentStudentRecord, 3);
    EXPECT_EQ(w->StatusBar1[4]->text(), "Record 3/3");
}

TEST_F(StudentRegistrationTest, ACompletedSearchReadsTheWindowAfreshFromTheMainWindow) {
    QDir().mkpath(school.inData("2023-24/STUDIO1"));
    frmSRD* w = open();
    // Hidden first, so that finding it visible afterwards proves that the search brought it back.
    mainWindow.hide();
    fakes.dialogs.expectInput("Find A Student in Another Year/Location", QString("zz"));
    fakes.dialogs.expectMessage("Search Complete!", Answer::OK, "were searched.");
    w->action("mnuSearchAllYears")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    // The student window is loaded again but stays hidden behind the main window until it is
    // opened from there.
    frmSRD* again = current();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->isVisible());
    // The search goes through other years, so the current year must be the starting one again at
    // its end.
    EXPECT_EQ(state.folders.CurrentYear, "2024-25");
}

// --- the dialogs ---------------------------------------------------------------------------

namespace {

// Runs the dialogs without the student window. Of the windows to return to, only the family's is
// set up, as a bare widget that counts how it is reached.
class NewRecordDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        school.applyTo(state);
        school.writeFile(school.inData("LastNums.DAT"), "120\r\n45\r\n");
        ctx.navigator = &nav;
        // Each load makes a new widget and familyWindow points at the latest. The count tells a
        // window loaded anew from one merely shown again, which the callback below counts.
        nav.registerWindow("frmFRD", [this] {
            ++familyLoads;
            familyWindow = new QWidget;
            familyWindow->setObjectName("frmFRD");
            return familyWindow;
        });
        nav.setCallerWindow("F", "frmFRD", [this] { ++familyShownAgain; });
    }
    void TearDown() override {
        nav.unload("frmFRD");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The family's dialog or the student's, loaded.
    std::unique_ptr<frmNewRecord> loaded(bool family) {
        // No navigator opens the dialog here, so Form_Load is called by hand. The dialog is
        // returned hidden; a test that needs focus must show and activate it first.
        std::unique_ptr<frmNewRecord> d;
        if (family)
            d = std::make_unique<frmNewFamily>(ctx);
        else
            d = std::make_unique<frmNewStudent>(ctx);
        d->Form_Load();
        return d;
    }

    SchoolFixture school{"2024-25"};
    ProgramState state;
    FakeServices fakes;
    AppContext ctx{state, fakes.services()};
    Navigator nav{state};
    QWidget* familyWindow = nullptr;
    int familyLoads = 0;
    int familyShownAgain = 0;
};

} // namespace

// Each caption shows the last number of its own line in LastNums.DAT plus one: 120 gives 121 and
// 45 gives 46.
TEST_F(NewRecordDialogTest, CaptionsShowTheNextNumbers) {
    frmNewStudent s(ctx);
    s.Form_Load();
    EXPECT_EQ(s.windowTitle(), "Register New Student No. 121");
    EXPECT_EQ(s.Label2->text(), "First Name (Middle Name or Middle Initial)");
    frmNewFamily f(ctx);
    f.Form_Load();
    EXPECT_EQ(f.windowTitle(), "Register New Family No. 46");
    EXPECT_EQ(f.Label2->text(), "First Name(s) (Middle Name(s)");
    EXPECT_TRUE(f.lblHelp->text().contains("   Ie.: John & Mary"));
    EXPECT_TRUE(s.lblHelp->text().endsWith(QString(26, ' ') + "When finished, click Ok."));
}

TEST_F(NewRecordDialogTest, EachKeyIsTypedOrBeepsAndEmptiesItsBox) {
    // lastBox picks the box typed into; the other box is filled with "Keep" to show that a refused
    // character empties its own box only.
    struct Case {
        const char* name;
        bool family;
        bool lastBox;
        QString typed;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"digit in last name", false, true, "7", false},
        {"n with tilde in last name", false, true, QString(QChar(0x00F1)), true},
        {"hyphen in last name", false, true, "-", true},
        {"apostrophe in last name", true, true, "'", true},
        {"blank in last name", false, true, " ", true},
        {"ampersand in family first names", true, false, "&", true},
        {"ampersand in student first name", false, false, "&", false},
        {"point in student first name", false, false, ".", true},
        {"hyphen in student first name", false, false, "-", false},
        {"quote in family first names", true, false, "\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<frmNewRecord> d = loaded(c.family);
        d->show();
        d->activateWindow();
        QLineEdit* box = c.lastBox ? d->txtLastName : d->txtFirstName;
        QLineEdit* other = c.lastBox ? d->txtFirstName : d->txtLastName;
        other->setText("Keep");
        box->setFocus();
        typeText(box, "Ab");
        const int beeps = fakes.dialogs.beeps();
        typeText(box, c.typed);
        // A refused character takes with it what was typed before: "Ab" and then "7" leaves the
        // box empty, with exactly one beep.
        EXPECT_EQ(box->text(), c.accepted ? "Ab" + c.typed : QString());
        EXPECT_EQ(fakes.dialogs.beeps(), beeps + (c.accepted ? 0 : 1));
        EXPECT_EQ(other->text(), "Keep");
    }
}

// A paste, every way it comes (Ctrl+V and Shift+Insert as X sends them, the
// box's own menu, the middle button at the start of the box), is taken where
// it goes when every character of it is one the box takes and it fits; else
// it is refused whole with a box, and the box keeps what was typed there.
TEST_F(NewRecordDialogTest, APasteIsTakenOrRefusedWholeNeverEmptyingTheBox) {
    struct Case {
        const char* what;
        bool family;
        bool lastBox;
        QString typed;
        QString pasted;
        QString taken;   // what the paste puts in; empty: refused
        QString refusal; // the refusing box's text
    };
    // With "Keep" in the other box, the last name may have 30 - 2 - 4 = 24 characters, the limit
    // the refusal names. These 26 are too many even for an empty box.
    const QString longName(26, 'm');
    const std::vector<Case> cases{
        {"a last name", false, true, "", "Elizabeth", "Elizabeth", ""},
        {"a last name after one typed", false, true, "Lee", "-Elizabeth", "-Elizabeth", ""},
        {"a last name with a figure", false, true, "Lee", "Smith2", "",
         "What was pasted holds \"2\", which this box does not take.\r\nNothing was pasted."},
        {"a first name", false, false, "Mary ", "Elizabeth", "Elizabeth", ""},
        {"a student's first names with &", false, false, "Ann", "John & Mary", "",
         "What was pasted holds \"&\", which this box does not take."},
        {"a family's first names with &", true, false, "", "John & Mary", "John & Mary", ""},
        {"a tab between first names", true, false, "", "Mr.\tJohn", "Mr. John", ""},
        {"a last name past the field", false, true, "Lee", longName, "",
         "What was pasted is longer than this box takes: it holds at most 24 characters."},
    };
    for (const test::PasteWay way : {test::PasteWay::CtrlV, test::PasteWay::ShiftInsert,
                                     test::PasteWay::Menu, test::PasteWay::MiddleButton}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " by " + test::PasteWayName(way));
            std::unique_ptr<frmNewRecord> d = loaded(c.family);
            ASSERT_TRUE(test::ShowActive(d.get()));
            QLineEdit* box = c.lastBox ? d->txtLastName : d->txtFirstName;
            QLineEdit* other = c.lastBox ? d->txtFirstName : d->txtLastName;
            // The other box is filled first, because its length decides how much room the tested
            // box has when the paste comes.
            other->setFocus();
            test::TypeInto(other, "Keep");
            box->setFocus();
            test::TypeInto(box, c.typed);
            const int beeps = fakes.dialogs.beeps();
            if (!c.refusal.isEmpty())
                fakes.dialogs.expectMessage("Brelvano", Answer::OK, c.refusal);
            test::PasteBy(way, fakes.clipboard, box, c.pasted);
            // Checked after each paste, so a refusal that showed no message fails in its own case.
            fakes.dialogs.verifyAllUsed();
            // The middle button pastes at the start of the box, the other ways at the caret after
            // the typed text: "Lee" with "-Elizabeth" gives "-ElizabethLee" by the button and
            // "Lee-Elizabeth" otherwise.
            const bool atStart = way == test::PasteWay::MiddleButton;
            EXPECT_EQ(box->text(), atStart ? c.taken + c.typed : c.typed + c.taken);
            EXPECT_EQ(other->text(), "Keep");
            if (c.refusal.isEmpty()) {
                EXPECT_EQ(fakes.dialogs.beeps(), beeps);
            }
        }
    }
}

// The key filter sees typed characters only: Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+Z,
// Delete, the arrows and Ctrl+V, as X sends them, do what they do in any box,
// with no beep; Enter moves on.
TEST_F(NewRecordDialogTest, TheEditingKeysEditAsInAnyBox) {
    frmNewStudent d(ctx);
    d.Form_Load();
    ASSERT_TRUE(test::ShowActive(&d));
    d.txtLastName->setFocus();
    test::TypeInto(d.txtLastName, "Smith");
    const int beeps = fakes.dialogs.beeps();
    test::KeyAsX(d.txtLastName, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(d.txtLastName->selectedText(), "Smith");
    test::KeyAsX(d.txtLastName, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(fakes.clipboard.text(), "Smith");
    // Ctrl+C has already put "Smith" on the clipboard. Overwriting it lets the check after Ctrl+X
    // prove that the cut stored it again.
    fakes.clipboard.setText("before");
    test::KeyAsX(d.txtLastName, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(d.txtLastName->text(), "");
    EXPECT_EQ(fakes.clipboard.text(), "Smith");
    test::KeyAsX(d.txtLastName, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(d.txtLastName->text(), "Smith");
    // From the end, two steps left put the caret between "i" and "t", so Delete removes the "t"
    // and leaves "Smih".
    test::KeyAsX(d.txtLastName, Qt::Key_End);
    test::KeyAsX(d.txtLastName, Qt::Key_Left);
    test::KeyAsX(d.txtLastName, Qt::Key_Left);
    test::KeyAsX(d.txtLastName, Qt::Key_Delete);
    EXPECT_EQ(d.txtLastName->text(), "Smih");
    test::KeyAsX(d.txtLastName, Qt::Key_Home);
    test::KeyAsX(d.txtLastName, Qt::Key_V, Qt::ControlModifier); // "Smith", copied above
    EXPECT_EQ(d.txtLastName->text(), "SmithSmih");
    EXPECT_EQ(fakes.dialogs.beeps(), beeps);

    // The caret stands after the pasted "Smith", so Backspace removes that "h" and the text
    // becomes "SmitSmih". Enter then adds nothing and moves the focus to the first names.
    test::KeyAsX(d.txtLastName, Qt::Key_Backspace);
    test::KeyAsX(d.txtLastName, Qt::Key_Return);
    EXPECT_EQ(d.txtLastName->text(), "SmitSmih");
    EXPECT_TRUE(d.txtFirstName->hasFocus());
}

// Ok must check the names by itself, since text can get into the boxes without passing the key
// filter, as setText does here. Refused are a name of one letter, a leading blank and a quotation
// mark.
TEST_F(NewRecordDialogTest, OkRefusesBadEntriesAndHandsBackTheNameUnchanged) {
    struct Case {
        QString last, first;
        const char* refusal;
    };
    const std::vector<Case> cases{
        {"S", "Mary Ann", "The Last Name entry is not correct."},
        {" Smith", "Mary Ann", "The Last Name entry is not correct."},
        {"Smith", "M", "The First Name entry is not correct."},
        {"Smith", " Mary", "The First Name entry is not correct."},
        {"Smith", "Mary \"Al\"", "The First Name entry is not correct."},
    };
    frmNewFamily d(ctx);
    d.Form_Load();
    d.show();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.last + "|" + c.first).toStdString());
        fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, c.refusal);
        d.txtLastName->setText(c.last);
        d.txtFirstName->setText(c.first);
        d.OKButton->click();
        EXPECT_TRUE(d.isVisible());
        // Both boxes are emptied, even the one whose entry was good, and the dialog stays open for
        // another try.
        EXPECT_EQ(d.txtLastName->text(), "");
        EXPECT_EQ(d.txtFirstName->text(), "");
        EXPECT_TRUE(state.handOver.NewFamilyName.isEmpty());
    }
    EXPECT_EQ(familyLoads, 0);
    d.txtLastName->setText("O'Neil");
    d.txtFirstName->setText("Mary Ann");
    d.OKButton->click();
    EXPECT_EQ(state.handOver.NewFamilyName, "O'Neil, Mary Ann");
    EXPECT_TRUE(state.handOver.NewStudentName.isEmpty());
    EXPECT_EQ(familyLoads, 1); // the family window was loaded again
    EXPECT_TRUE(familyWindow->isVisible());
    EXPECT_FALSE(d.isVisible());
    // The dialog hands back a name and nothing else: even after Ok the number file is unchanged.
    EXPECT_EQ(school.readFile(school.inData("LastNums.DAT")), "120\r\n45\r\n");
}

// The short dialog shows none of the help; the tall one shows every line of it whole.
TEST_F(NewRecordDialogTest, TheHelpIsHiddenWholeOrShownWhole) {
    frmNewStudent s(ctx);
    frmNewFamily f(ctx);
    for (frmNewRecord* d : {static_cast<frmNewRecord*>(&s), static_cast<frmNewRecord*>(&f)}) {
        SCOPED_TRACE(d->objectName().toStdString());
        d->Form_Load();
        d->show();
        const QRect help = d->lblHelp->geometry();
        // In the short dialog the help label begins at or below the bottom edge, which is what
        // keeps it out of sight.
        EXPECT_GE(help.top(), d->height());
        d->cmdHelp->click();
        const QFontMetrics metrics(d->lblHelp->font());
        const QStringList lines = d->lblHelp->text().split('\n');
        // Fixing the count at 13 also makes sure that the width check below really goes through
        // the help's lines.
        ASSERT_EQ(lines.size(), 13);
        // Measures the text with the label's own font and alignment and with tabs expanded, so the
        // result is the room the drawn text needs, not the size the label was given.
        const QRect text = metrics.boundingRect(
            help, int(d->lblHelp->alignment()) | Qt::TextExpandTabs, d->lblHelp->text());
        // Text taller than its label can stick out at the top as well as the bottom, depending on
        // the alignment, so both edges are checked.
        EXPECT_GE(text.top(), help.top());
        EXPECT_LE(text.bottom(), d->height())
            << text.height() << " of " << d->height() - help.top();
        for (const QString& line : lines)
            EXPECT_LE(help.left() + metrics.horizontalAdvance(line), d->width())
                << line.toStdString();
        d->cmdHelp->click();
        d->hide();
    }
}

TEST_F(NewRecordDialogTest, EscReturnsWithoutANameAndHelpToggles) {
    frmNewFamily d(ctx);
    d.Form_Load();
    d.show();
    // Noted before the first click, so that the second click can be seen to restore exactly this
    // height.
    const int shortHeight = d.height();
    d.cmdHelp->click();
    EXPECT_GT(d.height(), shortHeight);
    EXPECT_TRUE(d.lblHelp->geometry().top() < d.height());
    d.cmdHelp->click();
    EXPECT_EQ(d.height(), shortHeight);

    d.CancelButton->click();
    EXPECT_FALSE(d.isVisible());
    // Cancelling goes through the callback for showing the window again, with no name handed over.
    // The one load counted below comes from the window not having existed yet.
    EXPECT_EQ(familyShownAgain, 1);
    EXPECT_EQ(familyLoads, 1); // made to be shown again, not loaded anew
    EXPECT_TRUE(state.handOver.NewFamilyName.isEmpty());
}
