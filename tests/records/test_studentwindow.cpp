#include "core/files/layouts/eftaccount.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/values/legacy.h"
#include "core/windows/clicklabel.h"
#include "core/windows/navigator.h"
#include "office/windows/frmMainMenu.h"
#include "records/studentschool.h"
#include "records/windows/frmSRD.h"
#include "support/fakeservices.h"
#include "support/families.h"
#include "support/fixture.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

const QString Today = QStringLiteral("Sep 03 2024"); // the fake clock's day

// Four students, in file order: a temporarily deleted one, one with three
// classes of 45 minutes, one on the card list with a balance due, one in a family.
// In name order: Adams (3), Baker-Smith (4), Carter (2), Smith (1).
class StudentWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        school.applyTo(state);
        school.appendRecords(
            school.inYearStudio("CLASS.DAT"),
            QList<ClassRecord>{
                makeClass(1, "Tue", " 4:00P- 4:45", "Ballet I", "2*164", 45, "30.00"),
                makeClass(2, "Mon", " 5:00P- 5:45", "Tap II", "1*175", 45, "35.00"),
                makeClass(3, "Wed", " 6:00P- 6:45", "Jazz", "3*186", 45, "40.00"),
            });
        StudentRecord smith = makeStudent(12, "Smith, Jo");
        smith.Codes = legacy::padTo("t", 4);
        StudentRecord carter = makeStudent(20, "Carter, Cal");
        carter.Classes[0] = 3;
        carter.Classes[1] = 3;
        carter.Classes[2] = 1;
        carter.Classes[3] = 2;
        carter.ClassMinutes = 135;
        StudentRecord adams = makeStudent(1, "Adams, Amy");
        adams.Tuition = Currency::fromRaw(123456); // shown as 12.35
        adams.Flags = legacy::padTo("1", 4);
        adams.Balances[3] = Currency::fromCents(2500);
        adams.Statuses[3] = "+";
        StudentRecord baker = makeStudent(7, "Baker-Smith, Jo");
        baker.FamilyNumber = 3;
        students = {smith, carter, adams, baker};
    }

    QString studentsPath() const { return school.inYearStudio("STUDENTS.DAT"); }
    // The students, and the family Baker-Smith belongs to, on file.
    void writeStudents() {
        school.appendRecords(studentsPath(), students);
        keepFamiliesOfStudents(school);
        before = school.readFile(studentsPath());
    }
    QList<StudentRecord> stored() const {
        return school.readRecords<StudentRecord>(studentsPath());
    }
    StudentRecord storedAt(int position) const { return stored().at(position - 1); }

    // Writes the students and loads the window on them.
    std::unique_ptr<frmSRD> load() {
        writeStudents();
        auto w = std::make_unique<frmSRD>(ctx);
        EXPECT_EQ(w->Form_Load(), Flow::Continue);
        return w;
    }
    // The window opened from a stand-in main window, as its F5 opens it.
    frmSRD* openOver(Navigator& nav, QWidget& mainWindow) {
        ctx.navigator = &nav;
        nav.registerWindow("frmMainMenu", [&mainWindow] { return &mainWindow; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmSRD::registerWith(nav, ctx, {});
        writeStudents();
        return qobject_cast<frmSRD*>(nav.open(&mainWindow, "frmSRD", "M"));
    }
    // Two cities known; a double-click on the city field opens the picker.
    void openCityPicker(frmSRD& w) {
        school.writeFile(school.inYearStudio("Cities.txt"),
                         "\"Springfield\",\"62701\"\r\n\"Shelbyville\",\"12345\"\r\n");
        w.txtSRD[FieldCity]->setFocus();
        QTest::mouseDClick(w.txtSRD[FieldCity], Qt::LeftButton);
    }
    // The window shown and active, so that focus moves as a person moves it.
    void activate(frmSRD& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The students written afresh and the window loaded on them, shown and active.
    std::unique_ptr<frmSRD> loadActive() {
        QFile::remove(studentsPath());
        auto w = load();
        activate(*w);
        return w;
    }
    QStringList listTexts(const QComboBox* c) const {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    QStringList listTexts(const QListWidget* l) const {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    QString shownName(const frmSRD& w) const { return w.cboName->currentText(); }

    SchoolFixture school;
    ProgramState state;
    FakeServices fakes;
    AppContext ctx{state, fakes.services()};
    QList<StudentRecord> students;
    QByteArray before;
};

} // namespace

TEST_F(StudentWindowTest, LoadListsByNameAndShowsTheFirstStudent) {
    auto w = load();
    EXPECT_EQ(w->windowTitle(), "SRD - Student Record Display - 0000-00");
    EXPECT_EQ(listTexts(w->cboName),
              QStringList({"Adams, Amy", "Baker-Smith, Jo", "Carter, Cal", "Smith, Jo"}));
    EXPECT_EQ(w->cboName->itemData(0).toInt(), 3);
    EXPECT_EQ(state.files.StudentsByName, std::vector<int>({0, 3, 4, 2, 1}));
    EXPECT_EQ(state.files.StudentNumbers, std::vector<int>({0, 12, 20, 1, 7}));

    EXPECT_EQ(shownName(*w), "Adams, Amy");
    EXPECT_EQ(w->lblStudNum->text(), " Student No. 00001");
    EXPECT_EQ(w->txtSRD[FieldTuition]->text(), "12.35");
    EXPECT_EQ(w->txtSRD[FieldBirthDate]->text(), "Mar 12 2015");
    EXPECT_EQ(w->lblAge->text(), "9");
    EXPECT_EQ(w->lblFamilyNumber->text(), "0");
    EXPECT_EQ(w->Label3_0->text(), "Tuition");
    EXPECT_EQ(w->lblField[FieldPhone1]->text(), "Phone 1   ");
    EXPECT_EQ(w->lblWhatClasses->text(), "Schedule: 0 Classes");
    EXPECT_EQ(state.student.CurrentStudentRecord, 3);
    EXPECT_EQ(state.RecordChanged, 0);

    // The load's files: the codes, and the cities of the students.
    EXPECT_EQ(school.readFile(school.inYearStudio("CODES.DAT")).count('\n'), 55);
    EXPECT_EQ(state.config.CodeDefinitions.size(), 55);
    EXPECT_EQ(school.readFile(school.inYearStudio("Cities.txt")), "\"Springfield\",\"62701\"\r\n");
    // Showing wrote the record back, and wrote it exactly.
    EXPECT_EQ(school.readFile(studentsPath()), before);
    EXPECT_TRUE(fakes.dialogs.shown().empty());
}

TEST_F(StudentWindowTest, TheFamilyButtonShowsAPictureAndItsTip) {
    auto w = load();
    QPushButton* family = w->cmdMenu[3];
    EXPECT_TRUE(family->text().isEmpty());
    EXPECT_FALSE(family->icon().isNull());
    EXPECT_EQ(family->toolTip(), " Family Record Display");
    // A drawn picture, not a blank one.
    const QImage picture = family->icon().pixmap(family->iconSize()).toImage();
    int painted = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            painted += qAlpha(picture.pixel(x, y)) > 0;
    EXPECT_GT(painted, picture.width() * picture.height() / 5);
}

TEST_F(StudentWindowTest, EveryShownRecordWritesBackItsOwnBytes) {
    auto w = load();
    for (int step = 0; step < 5; ++step)
        w->cmdMenu[8]->click();
    for (int step = 0; step < 5; ++step)
        w->cmdMenu[11]->click();
    EXPECT_EQ(school.readFile(studentsPath()), before);
}

TEST_F(StudentWindowTest, NextAndPreviousWrapAroundTheEnds) {
    auto w = load();
    w->cmdMenu[11]->click(); // previous from the first
    EXPECT_EQ(shownName(*w), "Smith, Jo");
    EXPECT_EQ(w->StatusBar1[4]->text(), "Record 1/4");
    w->cmdMenu[8]->click(); // next from the last
    EXPECT_EQ(shownName(*w), "Adams, Amy");
    w->action("mnuNext")->trigger();
    EXPECT_EQ(shownName(*w), "Baker-Smith, Jo");

    // The keys work while a text box has the focus, rather than its cut and undo.
    activate(*w);
    w->txtSRD[FieldAddress]->setFocus();
    QTest::keyClick(w->txtSRD[FieldAddress], Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(shownName(*w), "Carter, Cal");
    QTest::keyClick(w->txtSRD[FieldAddress], Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownName(*w), "Baker-Smith, Jo");
    EXPECT_EQ(w->txtSRD[FieldAddress]->text(), "12 Oak St");
}

TEST_F(StudentWindowTest, ScheduleOfThreeClassesInSortKeyOrder) {
    auto w = load();
    w->cboName_Click(2);
    EXPECT_EQ(shownName(*w), "Carter, Cal");
    EXPECT_EQ(w->lblWhatClasses->text(), "Schedule: 3 Classes (135 minutes - 02.25 hours)");
    const QStringList lines = listTexts(w->lstSchedule);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "  2 Mon  5:00P- 5:45  Tap II         Miss Lee           01 A1");
    EXPECT_TRUE(lines[1].startsWith("  1 Tue"));
    EXPECT_TRUE(lines[2].startsWith("  3 Wed"));
    EXPECT_EQ(state.student.StudentClassFees, Currency::fromUnits(105));
    EXPECT_EQ(state.student.StudentClassMinutes, 135);
    EXPECT_EQ(storedAt(2).ClassMinutes, 135);
}

TEST_F(StudentWindowTest, TemporarilyDeletedStudentOnlyOpensItsCodes) {
    auto w = load();
    w->cboName_Click(2); // Carter first: his minutes must not follow to the next student
    w->cboName_Click(3);
    EXPECT_EQ(shownName(*w), "Smith, Jo");
    EXPECT_EQ(w->lblWhatClasses->text(), "Temporarily Deleted");
    for (int i = 0; i < StudentFieldCount; ++i)
        EXPECT_EQ(w->txtSRD[static_cast<std::size_t>(i)]->isEnabled(), i == FieldCodes) << i;
    EXPECT_EQ(storedAt(1).ClassMinutes, 0);
    w->cboName_Click(0);
    EXPECT_TRUE(w->txtSRD[FieldAddress]->isEnabled());
    EXPECT_EQ(school.readFile(studentsPath()), before);
}

TEST_F(StudentWindowTest, StatusBarPanelsAndFamilyMember) {
    auto address = [](int number, const QString& first) {
        EMailAddressRecord r;
        r.Number = static_cast<int16_t>(number);
        r.Address1 = first;
        return r;
    };
    school.appendRecords(
        school.inData("StRD2.dat"),
        QList<EMailAddressRecord>{address(7, "no address"), address(1, "amy@example.org")});
    EftAccount eft;
    eft.AccountReference = "S7";
    school.appendRecords(school.inData("EFTRec.dat"), QList<EftAccount>{eft});
    state.tuition.MinuteTuitionRates[1] = Currency::fromUnits(20);
    auto w = load();

    EXPECT_EQ(w->StatusBar1[1]->text(), "ACCPL");
    EXPECT_EQ(w->StatusBar1[1]->toolTip(), "Automatic Credit Card Payment");
    EXPECT_EQ(w->StatusBar1[2]->text(), "$");
    EXPECT_EQ(w->StatusBar1[3]->text(), "E");
    EXPECT_EQ(w->StatusBar1[4]->text(), "Record 3/4");
    EXPECT_EQ(w->StatusBar1[5]->text(), "Scale 2");
    EXPECT_EQ(w->StatusBar1[7]->text(), "Esc");
    EXPECT_EQ(w->Label3_0->text(), "Tuition Scale 2");
    EXPECT_FALSE(w->lblClickForFRD->isVisibleTo(w.get()));
    EXPECT_TRUE(w->action("mnuCardStatus")->isEnabled());

    w->cmdMenu[8]->click(); // Baker-Smith, in family 3, with a bank account
    EXPECT_EQ(w->StatusBar1[1]->text(), "EFT Account");
    EXPECT_EQ(w->StatusBar1[1]->toolTip(), "Electronic Funds Transfer");
    EXPECT_EQ(w->StatusBar1[2]->text(), "");
    EXPECT_EQ(w->StatusBar1[3]->text(), "");
    EXPECT_EQ(w->lblFamilyNumber->text(), "3");
    EXPECT_TRUE(w->lblClickForFRD->isVisibleTo(w.get()));
    EXPECT_EQ(w->txtSRD[FieldTuition]->palette().color(QPalette::Text), QColor(192, 192, 192));
    for (int i : {0, 14, 15, 16})
        EXPECT_FALSE(w->cmdMenu[static_cast<std::size_t>(i)]->isEnabled()) << i;
    EXPECT_FALSE(w->action("mnuCardStatus")->isEnabled());
}

TEST_F(StudentWindowTest, FindByNumberShowsThatStudentNotANameThatContainsIt) {
    auto w = load();
    // "Baker-Smith, Jo" holds "Smith, Jo" and comes first in the list.
    fakes.dialogs.expectInput("Find/Display Another Student - Current Year/Location", QString("12"),
                              "Enter one or two letters to jump to that section of the list.");
    w->cmdMenu[1]->click();
    EXPECT_EQ(shownName(*w), "Smith, Jo");
    EXPECT_EQ(state.student.CurrentStudentNumber, 12);
    // The hit's recomputation looks up every family member in turn and leaves
    // the last one looked up (Baker-Smith, 7) for the lookup messages.
    EXPECT_EQ(state.handOver.SelectedNumber, 7);

    fakes.dialogs.expectInput("Find/Display Another Student - Current Year/Location", QString("99"))
        .expectMessage("Brelvano Data Entry Problem", Answer::OK,
                       "Brelvano can't find Student 99.");
    w->mnuFind_Click();
    EXPECT_EQ(shownName(*w), "Smith, Jo");
    fakes.dialogs.verifyAllUsed();
}

TEST_F(StudentWindowTest, FindByNameFragment) {
    auto w = load();
    const QString title = "Find/Display Another Student - Current Year/Location";
    fakes.dialogs.expectInput(title, QString("c"));
    w->mnuFind_Click();
    EXPECT_EQ(shownName(*w), "Carter, Cal");

    fakes.dialogs.expectInput(title, QString("ba"));
    w->mnuFind_Click();
    EXPECT_EQ(shownName(*w), "Baker-Smith, Jo");

    // Each entry holding the text in turn, until one is right.
    fakes.dialogs.expectInput(title, QString("smith"))
        .expectMessage("Found this Student - Ok?", Answer::No,
                       "IS THIS THE CORRECT STUDENT?\r\n\r\n(If No, Brelvano will continue the "
                       "search for SMITH).")
        .expectMessage("Found this Student - Ok?", Answer::Yes);
    w->mnuFind_Click();
    EXPECT_EQ(shownName(*w), "Smith, Jo");

    // Nothing found: the offer to look in the names file.
    fakes.dialogs.expectInput(title, QString("zz"))
        .expectMessage("Brelvano \"Find\" Problem", Answer::No, "Sorry, can't find a Name zz.");
    w->mnuFind_Click();
    EXPECT_EQ(shownName(*w), "Smith, Jo");

    fakes.dialogs.expectInput(title, std::nullopt);
    w->mnuFind_Click();
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(state.files.DuplicateNamesChecked, 0);
}

TEST_F(StudentWindowTest, NameListTextCanNotBeTyped) {
    auto w = load();
    QTest::keyClicks(w->cboName->lineEdit(), "Q");
    EXPECT_EQ(w->cboName->currentText(), "Adams, Amy");
    EXPECT_EQ(fakes.dialogs.beeps(), 1);
}

// Each field's leave rule, typed and left as a person does.
TEST_F(StudentWindowTest, LeaveRulesOfTheFields) {
    const struct {
        int field;
        QString typed;
        QString shown;                                    // the field after leaving
        std::function<QString(const StudentRecord&)> get; // the stored value then
        QString stored;
        QString box; // a box expected, or empty
    } cases[] = {
        {FieldAddress, "", "--", [](const StudentRecord& r) { return r.Address; },
         legacy::padTo("--", 30), ""},
        {FieldGuardian, "Lee Ray", "Lee Ray", [](const StudentRecord& r) { return r.Guardian; },
         legacy::padTo("Lee Ray", 30), ""},
        {FieldTuition, "12.5", "12.50", [](const StudentRecord& r) { return r.Tuition.toPlain(); },
         "12.5", ""},
        {FieldTuition, "", "0.00", [](const StudentRecord& r) { return r.Tuition.toPlain(); }, "0",
         ""},
        // Refused: the box says so and keeps the tuition it held.
        {FieldTuition, "12a", "12.35", [](const StudentRecord& r) { return r.Tuition.toPlain(); },
         "12.3456", "Student Tuition"},
        // Numbers far longer than an amount: whole cents are taken, a part of
        // a cent is no sum of money and refused.
        {FieldTuition, "." + QString(39, '0'), "0.00",
         [](const StudentRecord& r) { return r.Tuition.toPlain(); }, "0", ""},
        {FieldTuition, "0." + QString(130, '0') + "1", "12.35",
         [](const StudentRecord& r) { return r.Tuition.toPlain(); }, "12.3456", "Student Tuition"},
        {FieldTuition, "25." + QString(200, '9'), "12.35",
         [](const StudentRecord& r) { return r.Tuition.toPlain(); }, "12.3456", "Student Tuition"},
        {FieldBirthDate, "03/12/2010", "Mar 12 2010",
         [](const StudentRecord& r) {
             return legacy::formatDate(legacy::dateFromDayNumber(r.BirthDate), "mm/dd/yyyy") +
                    r.Age;
         },
         "03/12/201014", ""},
        {FieldBirthDate, "1/2/99", Today,
         [](const StudentRecord& r) {
             return legacy::formatDate(legacy::dateFromDayNumber(r.BirthDate), "mm/dd/yyyy") +
                    r.Age;
         },
         "03/12/20159 ", "Entering A Birth Date"},
        {FieldBirthDate, "", Today,
         [](const StudentRecord& r) {
             return legacy::formatDate(legacy::dateFromDayNumber(r.BirthDate), "mm/dd/yyyy");
         },
         "09/03/2024", ""},
        {FieldCodes, "", "%", [](const StudentRecord& r) { return r.Codes; }, "%   ", ""},
        {FieldCodes, "AZ", "AZ", [](const StudentRecord& r) { return r.Codes; }, "AZ  ", ""},
        {FieldCodes, "Ab", "%", [](const StudentRecord& r) { return r.Codes; }, "%   ", ""},
        {FieldCodes, "A 1", "%1", [](const StudentRecord& r) { return r.Codes; }, "%1  ", ""},
        {FieldFirstMeasurement, "", "", [](const StudentRecord& r) { return r.Measurements[0]; },
         "    ", ""},
        {FieldFirstMeasurement + 1, "21", "21",
         [](const StudentRecord& r) { return r.Measurements[1]; }, "21  ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("field %1 typed '%2'").arg(c.field).arg(c.typed).toStdString());
        auto w = loadActive();
        if (!c.box.isEmpty())
            fakes.dialogs.expectMessage(c.box);
        QLineEdit* t = w->txtSRD[static_cast<std::size_t>(c.field)];
        t->setFocus();
        EXPECT_EQ(state.handOver.HandOverValue, c.field);
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Delete);
        QTest::keyClicks(t, c.typed);
        w->txtSRD[FieldMisc]->setFocus();
        EXPECT_EQ(t->text(), c.shown);
        EXPECT_EQ(c.get(storedAt(3)), c.stored);
        fakes.dialogs.verifyAllUsed();
    }
}

// Every code the codes list offers can be given, "[" too: typed after what the
// box holds, or pasted, it is kept as it shows, without a beep, and stored.
TEST_F(StudentWindowTest, EveryCodeTheCodesListOffersCanBeGiven) {
    const struct {
        const char* held;
        bool paste; // else typed
        const char* given;
        const char* shown;
    } cases[] = {{"ZB", false, "[", "ZB["}, {"A", true, "[&", "A[&"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        students[2].Codes = legacy::padTo(c.held, 4);
        auto w = loadActive();
        QLineEdit* t = w->txtSRD[FieldCodes];
        t->setFocus();
        KeyAsX(t, Qt::Key_End);
        const int beeps = fakes.dialogs.beeps();
        if (c.paste)
            PasteInto(fakes.clipboard, t, c.given);
        else
            TypeInto(t, c.given);
        EXPECT_EQ(t->text(), c.shown);
        w->txtSRD[FieldMisc]->setFocus();
        EXPECT_EQ(t->text(), c.shown);
        EXPECT_EQ(legacy::toCp1252(storedAt(3).Codes), legacy::padTo(c.shown, 4).toLatin1());
        EXPECT_EQ(fakes.dialogs.beeps(), beeps);
        fakes.dialogs.verifyAllUsed();
    }
    // A paste holding what is no code is refused whole, the box naming the codes.
    auto w = loadActive();
    QLineEdit* t = w->txtSRD[FieldCodes];
    t->setFocus();
    const QString held = t->text();
    fakes.dialogs.expectMessage("Brelvano", Answer::OK,
                                "Codes are the characters & through [: the capital letters, the "
                                "figures and & ' ( ) * + , - . / : ; < = > ? @ [");
    PasteInto(fakes.clipboard, t, "[\\");
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(t->text(), held);
}

// The tuition box: a figure, typed or pasted, is shown "###0.00" and stored;
// anything else is refused with the box's message, and the box and the record
// keep the tuition they held, also once the record is left and shown again.
TEST_F(StudentWindowTest, TuitionIsAFigureOrRefused) {
    const struct {
        const char* text;
        bool pasted;
        const char* shown;
        const char* stored;
    } cases[] = {
        {"1,250.00", false, "1250.00", "1250"}, {"12,345", false, "12345.00", "12345"},
        {"12abc", false, "12.35", "12.3456"},    {"1,50.00", false, "12.35", "12.3456"},
        {"1.2.3", false, "12.35", "12.3456"},    {"3.004", false, "12.35", "12.3456"},
        {"3\n4", true, "12.35", "12.3456"},      {"3\t4", true, "12.35", "12.3456"},
        {"12\t50", true, "12.35", "12.3456"},    {"1,500.00\r\n", true, "1500.00", "1500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto w = loadActive();
        QLineEdit* t = w->txtSRD[FieldTuition];
        t->setFocus();
        t->selectAll();
        const int beeps = fakes.dialogs.beeps();
        const bool refused = QString(c.shown) == "12.35";
        if (refused)
            fakes.dialogs.expectMessage("Student Tuition", Answer::OK,
                                        "The tuition must be a figure, such as 45.00 or 1,250.00.");
        if (c.pasted)
            PasteInto(fakes.clipboard, t, QString::fromLatin1(c.text));
        else
            QTest::keyClicks(t, c.text);
        w->txtSRD[FieldMisc]->setFocus();
        EXPECT_EQ(t->text(), c.shown);
        EXPECT_EQ(storedAt(3).Tuition.toPlain(), c.stored);
        EXPECT_EQ(fakes.dialogs.beeps(), beeps + (refused ? 1 : 0));
        fakes.dialogs.verifyAllUsed();
        w->mnuNext_Click();
        w->mnuPrevious_Click();
        EXPECT_EQ(t->text(), c.shown);
        EXPECT_EQ(storedAt(3).Tuition.toPlain(), c.stored);
    }
    // "3", Enter, "4": what the box shows at each step is what is stored.
    auto w = loadActive();
    QLineEdit* t = w->txtSRD[FieldTuition];
    t->setFocus();
    t->selectAll();
    QTest::keyClicks(t, "3");
    QTest::keyClick(t, Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "4");
    w->txtSRD[FieldMisc]->setFocus();
    EXPECT_EQ(t->text(), "3.00");
    EXPECT_EQ(storedAt(3).Tuition.toPlain(), "3");
}

namespace {

// The tuition's 8 bytes in a student record: then the family number (2), then the codes.
constexpr int TuitionAt = StudentRecord::CodesOffset - 2 - 8;

QByteArray TuitionBytes(Currency tuition) {
    StudentRecord r;
    r.Tuition = tuition;
    return r.encode().mid(TuitionAt, 8);
}

} // namespace

// 120.00 shown, 130 typed and the box left (130.00 stored), then a tuition that
// is no figure and the record left every way there is: the record keeps 130.00,
// the last tuition stored, not the one it was shown with; one box says so, over
// a tuition box that already shows what it says stays.
TEST_F(StudentWindowTest, ARefusedTuitionKeepsTheLastTuitionStoredHoweverTheRecordIsLeft) {
    students[2].Tuition = Currency::fromUnits(120); // Adams, shown first
    const auto ctrl = [](Qt::Key key) {
        return [key](frmSRD&, QLineEdit* box) { KeyPressAsX(box, key, Qt::ControlModifier); };
    };
    const struct {
        const char* way;
        std::function<void(frmSRD&, QLineEdit*)> leave;
        const char* then; // the student shown afterwards; empty: the window is closed
        bool pasted = false;
    } cases[] = {
        {"a click elsewhere",
         [](frmSRD& w, QLineEdit*) { QTest::mouseClick(w.txtSRD[FieldMisc], Qt::LeftButton); },
         "Adams, Amy"},
        {"Tab", [](frmSRD&, QLineEdit* box) { KeyPressAsX(box, Qt::Key_Tab); },
         "Adams, Amy"},
        {"Ctrl+X", ctrl(Qt::Key_X), "Baker-Smith, Jo"},
        {"Ctrl+Z", ctrl(Qt::Key_Z), "Smith, Jo"},
        {"Ctrl+F to another student",
         [this](frmSRD&, QLineEdit* box) {
             fakes.dialogs.expectInput("Find/Display Another Student - Current Year/Location",
                                       "20");
             KeyPressAsX(box, Qt::Key_F, Qt::ControlModifier);
         },
         "Carter, Cal"},
        {"Esc", [](frmSRD&, QLineEdit* box) { KeyPressAsX(box, Qt::Key_Escape); }, ""},
        {"the close box", [](frmSRD& w, QLineEdit*) { w.close(); }, ""},
        // The box emptied, then a paste it refuses, then the box left.
        {"a refused paste, then Tab",
         [](frmSRD&, QLineEdit* box) { KeyPressAsX(box, Qt::Key_Tab); }, "Adams, Amy", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        auto w = loadActive();
        QLineEdit* box = w->txtSRD[FieldTuition];
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(box->text(), "120.00");
        box->selectAll();
        TypeInto(box, "130");
        QTest::mouseClick(w->txtSRD[FieldMisc], Qt::LeftButton);
        EXPECT_EQ(storedAt(3).Tuition, Currency::fromUnits(130));

        // The box takes the focus from the window, as a real one does.
        QWidget messageBox;
        QStringList underTheBox; // the tuition box as each box shows
        fakes.dialogs.setMessageHook([&](const platform::MessageSpec&) {
            underTheBox << box->text();
            messageBox.show();
            messageBox.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&messageBox));
        });
        fakes.dialogs.expectMessage("Student Tuition", Answer::OK, "The tuition stays as it was.");
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        if (c.pasted) {
            KeyPressAsX(box, Qt::Key_Backspace);
            EXPECT_EQ(box->text(), "");
            PasteInto(fakes.clipboard, box, "abc");
            EXPECT_EQ(box->text(), "130.00");
        } else {
            TypeInto(box, "13x");
        }
        c.leave(*w, box);
        fakes.dialogs.verifyAllUsed();
        fakes.dialogs.setMessageHook({});
        EXPECT_EQ(underTheBox, QStringList{"130.00"});

        const QByteArray record =
            school.readFile(studentsPath()).mid(2 * StudentRecord::Length, StudentRecord::Length);
        EXPECT_EQ(record.mid(TuitionAt, 8), TuitionBytes(Currency::fromUnits(130)));
        QByteArray want = before.mid(2 * StudentRecord::Length, StudentRecord::Length);
        want.replace(TuitionAt, 8, TuitionBytes(Currency::fromUnits(130)));
        EXPECT_EQ(record, want);

        // The box shows what is stored, here and once the student is shown again.
        if (QString(c.then).isEmpty()) {
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(box->text(), "130.00");
            // Nor does it keep the colour of a box in hand.
            EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Base),
                      QApplication::palette(box).color(QPalette::Active, QPalette::Base));
        } else {
            EXPECT_EQ(shownName(*w), c.then);
            EXPECT_EQ(box->text(), storedAt(state.student.CurrentStudentRecord).Tuition.toFixed2());
        }
        w->cboName->setCurrentIndex(0);
        emit w->cboName->activated(0);
        EXPECT_EQ(box->text(), "130.00");
        EXPECT_EQ(storedAt(3).Tuition, Currency::fromUnits(130));
    }
}

// A birth date left by a window key, a menu item or the close box is checked
// and its age derived as a click elsewhere leaves it: the same box, the same
// bytes stored.
TEST_F(StudentWindowTest, ABirthDateLeftByAnyWayIsStoredAsAClickLeavesIt) {
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](frmSRD&, QLineEdit* box) { KeyAsX(box, k, m); };
    };
    const struct {
        const char* way;
        std::function<void(frmSRD&, QLineEdit*)> leave;
    } ways[] = {
        {"a click on >",
         [](frmSRD& w, QLineEdit*) { QTest::mouseClick(w.cmdMenu[8], Qt::LeftButton); }},
        {"Ctrl+X", key(Qt::Key_X, Qt::ControlModifier)},
        {"Ctrl+Z", key(Qt::Key_Z, Qt::ControlModifier)},
        {"Ctrl+W", key(Qt::Key_W, Qt::ControlModifier)},
        {"Esc", key(Qt::Key_Escape)},
        {"the close box", [](frmSRD& w, QLineEdit*) { w.close(); }},
        {"Next Student clicked in its menu",
         [](frmSRD& w, QLineEdit*) {
             w.mnuGoTo->popup(w.mapToGlobal(QPoint(10, 10)));
             ASSERT_TRUE(QTest::qWaitForWindowExposed(w.mnuGoTo));
             QTest::mouseClick(w.mnuGoTo, Qt::LeftButton, {},
                               w.mnuGoTo->actionGeometry(w.action("mnuNext")).center());
         }},
        {"the Esc panel",
         [](frmSRD& w, QLineEdit*) { QTest::mouseClick(w.StatusBar1[7], Qt::LeftButton); }},
    };
    const struct {
        const char* typed;
        const char* stored; // birth date and age
        bool box;           // "Entering A Birth Date"
    } dates[] = {{"Feb 30 2015", "09/03/20240 ", true}, {"Jan 05 2019", "01/05/20195 ", false}};
    for (const auto& d : dates) {
        QByteArray byClick;
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(d.typed) + ", " + way.way);
            auto w = loadActive();
            ASSERT_EQ(shownName(*w), "Adams, Amy");
            QLineEdit* box = w->txtSRD[FieldBirthDate];
            QTest::mouseClick(box, Qt::LeftButton);
            box->selectAll();
            TypeInto(box, d.typed);
            if (d.box)
                fakes.dialogs.expectMessage("Entering A Birth Date", Answer::OK,
                                            "it will default to today's date");
            way.leave(*w, box);
            fakes.dialogs.verifyAllUsed();
            const StudentRecord r = storedAt(3);
            EXPECT_EQ(legacy::formatDate(legacy::dateFromDayNumber(r.BirthDate), "mm/dd/yyyy") +
                          r.Age,
                      d.stored);
            const QByteArray record =
                school.readFile(studentsPath()).mid(2 * StudentRecord::Length, StudentRecord::Length);
            if (byClick.isEmpty())
                byClick = record;
            EXPECT_EQ(record, byClick);
        }
    }
}

// Typed or pasted into a field, then left as a person leaves it: the bytes
// stored hold what typing lets in; a letter the file cannot hold is refused
// with one box and the field keeps what it held.
TEST_F(StudentWindowTest, PastedTextIsStoredAsTypingLetsIn) {
    const QString lukasz = QString::fromUtf8("Nowak, \u0141ukasz");
    const struct {
        int field;
        bool paste; // else typed
        QString text;
        std::function<QString(const StudentRecord&)> get;
        QByteArray stored; // the field's bytes
        QString box;       // the letter a box names, or empty
    } cases[] = {
        {FieldPostalCode, true, "12345\r\n6789", [](const StudentRecord& r) { return r.PostalCode; },
         "12345 6789", ""},
        {FieldPostalCode, true, QString("123\t45") + QChar(0) + "\x1b", 
         [](const StudentRecord& r) { return r.PostalCode; }, "123 45    ", ""},
        {FieldPhone1, true, "555-\n0100", [](const StudentRecord& r) { return r.Phone1; },
         "555- 0100   ", ""},
        {FieldPhone2, true, QString::fromUtf8("555-\uFF10\uFF11"), [](const StudentRecord& r) { return r.Phone2; },
         "555-1234    ", QString::fromUtf8("\uFF10")},
        {FieldYear, true, "2024\n", [](const StudentRecord& r) { return r.Year; }, "2024", ""},
        {FieldGrade, true, "\t4", [](const StudentRecord& r) { return r.Grade; }, " 4", ""},
        {FieldCodes, true, "12A", [](const StudentRecord& r) { return r.Codes; }, "12A ", ""},
        {FieldFirstMeasurement + 1, true, "2\r\n1", [](const StudentRecord& r) { return r.Measurements[1]; },
         "2 1 ", ""},
        {FieldGuardian, true, lukasz, [](const StudentRecord& r) { return r.Guardian; },
         legacy::padTo("Lee Ray", 30).toLatin1(), QString::fromUtf8("\u0141")},
        {FieldGuardian, false, QString::fromUtf8("\u0141"), [](const StudentRecord& r) { return r.Guardian; },
         legacy::padTo("Lee Ray", 30).toLatin1(), QString::fromUtf8("\u0141")},
        // The letter is refused before the codes' own key rule could make them "%".
        {FieldCodes, false, QString::fromUtf8("\u0141"), [](const StudentRecord& r) { return r.Codes; },
         "AB  ", QString::fromUtf8("\u0141")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("field %1 given '%2'").arg(c.field).arg(c.text).toStdString());
        QFile::remove(studentsPath());
        students[2].Guardian = legacy::padTo("Lee Ray", 30);
        students[2].Phone2 = legacy::padTo("555-1234", 12);
        auto w = load();
        activate(*w);
        if (!c.box.isEmpty())
            fakes.dialogs.expectMessage("Brelvano", Answer::OK,
                                        "The letter \"" + c.box + "\" cannot be stored");
        QLineEdit* t = w->txtSRD[static_cast<std::size_t>(c.field)];
        t->setFocus();
        if (c.box.isEmpty()) {
            t->selectAll();
            QTest::keyClick(t, Qt::Key_Delete);
        } else {
            t->end(false);
        }
        if (c.paste)
            PasteInto(fakes.clipboard, t, c.text);
        else
            TypeInto(t, c.text);
        w->txtSRD[FieldMisc]->setFocus();
        EXPECT_EQ(legacy::toCp1252(c.get(storedAt(3))), c.stored);
        fakes.dialogs.verifyAllUsed();
    }
}

// Every box takes at most what its field holds: typing stops at its end, and a
// longer paste is refused whole with a box, the box and the file keeping what
// they held; what it shows is what is stored, never more.
TEST_F(StudentWindowTest, EveryBoxTakesAtMostWhatItsFieldHolds) {
    using Get = std::function<QString(const StudentRecord&)>;
    const struct {
        int field;
        int holds;
        Get get;
    } fields[] = {
        {FieldState, 4, [](const StudentRecord& r) { return r.State; }},
        {FieldGrade, 2, [](const StudentRecord& r) { return r.Grade; }},
        {FieldYear, 4, [](const StudentRecord& r) { return r.Year; }},
        {FieldFirstMeasurement + 6, 4, [](const StudentRecord& r) { return r.Measurements[6]; }},
        {FieldPhone1, 12, [](const StudentRecord& r) { return r.Phone1; }},
        {FieldPostalCode, 10, [](const StudentRecord& r) { return r.PostalCode; }},
        {FieldGuardian, 30, [](const StudentRecord& r) { return r.Guardian; }},
        {FieldMisc, 64, [](const StudentRecord& r) { return r.Misc; }},
    };
    const QString letters = LettersPastAnyField();
    for (const auto& f : fields) {
        for (const bool paste : {false, true}) {
            SCOPED_TRACE(QString("field %1 %2").arg(f.field).arg(paste ? "pasted" : "typed").toStdString());
            auto w = loadActive();
            QLineEdit* t = w->txtSRD[static_cast<std::size_t>(f.field)];
            t->setFocus();
            t->selectAll();
            const QString held = t->text();
            const QString kept = f.get(storedAt(3));
            if (paste) {
                fakes.dialogs.expectMessage(
                    "Brelvano", Answer::OK,
                    QString("it holds at most %1 characters.\r\nNothing was pasted.").arg(f.holds));
                PasteInto(fakes.clipboard, t, "12\r\n34" + letters);
                fakes.dialogs.verifyAllUsed();
                EXPECT_EQ(t->text(), held);
                w->txtSRD[f.field == FieldAddress ? FieldCity : FieldAddress]->setFocus();
                EXPECT_EQ(f.get(storedAt(3)), kept);
                t->setFocus();
                t->selectAll();
                PasteInto(fakes.clipboard, t, letters.left(f.holds));
            } else {
                QTest::keyClicks(t, letters);
            }
            const QString whole = letters.left(f.holds);
            EXPECT_EQ(t->text(), whole);
            w->txtSRD[f.field == FieldAddress ? FieldCity : FieldAddress]->setFocus();
            EXPECT_EQ(f.get(storedAt(3)), whole);
            EXPECT_EQ(t->text(), whole);
        }
    }
}

TEST_F(StudentWindowTest, AddressLeftWithoutPostalCodeStoresZeros) {
    auto w = load();
    activate(*w);
    w->txtSRD[FieldPostalCode]->setFocus();
    w->txtSRD[FieldPostalCode]->clear();
    w->txtSRD[FieldAddress]->setFocus(); // the postal code's leave saves it as "00000"
    EXPECT_EQ(w->txtSRD[FieldPostalCode]->text(), "00000");
    EXPECT_EQ(storedAt(3).PostalCode, "00000     ");
    w->txtSRD[FieldAddress]->clear();
    w->txtSRD[FieldGuardian]->setFocus();
    EXPECT_EQ(storedAt(3).Address, legacy::padTo("--", 30));
    // Entering a "--" field again empties it for typing.
    w->txtSRD[FieldAddress]->setFocus();
    EXPECT_EQ(w->txtSRD[FieldAddress]->text(), "");
}

TEST_F(StudentWindowTest, EnterMovesToTheNextField) {
    auto w = load();
    activate(*w);
    w->txtSRD[FieldAddress]->setFocus();
    QTest::keyClick(w->txtSRD[FieldAddress], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->txtSRD[FieldCity]);
    EXPECT_EQ(w->txtSRD[FieldAddress]->text(), "12 Oak St");
}

TEST_F(StudentWindowTest, UndoPutsBackTheShownText) {
    auto w = load();
    activate(*w);
    QLineEdit* guardian = w->txtSRD[FieldGuardian];
    guardian->setFocus();
    QTest::keyClicks(guardian, " and Sam");
    EXPECT_EQ(guardian->text(), "Pat Parent and Sam");
    QTest::keyClick(guardian, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(guardian->text(), "Pat Parent");
    EXPECT_EQ(state.RecordChanged, -1);
    w->txtSRD[FieldMisc]->setFocus();
    EXPECT_EQ(school.readFile(studentsPath()), before);
    // With no field in hand there is nothing to undo.
    w->cboName->setFocus();
    EXPECT_EQ(state.handOver.HandOverValue, -1);
    w->mnuUndo_Click();
    EXPECT_EQ(w->txtSRD[FieldMisc]->text(), "likes tap");
}

// Next leaves the field through its leave rule and the caret stays in it:
// Undo still puts back what that field showed for the student now shown.
TEST_F(StudentWindowTest, UndoAfterNextPutsBackTheFieldTheCaretStayedIn) {
    auto w = load();
    activate(*w);
    QLineEdit* guardian = w->txtSRD[FieldGuardian];
    guardian->setFocus();
    w->action("mnuNext")->trigger();
    ASSERT_EQ(QApplication::focusWidget(), guardian);
    const QString shown = guardian->text();
    QTest::keyClicks(guardian, "zz");
    ASSERT_EQ(guardian->text(), shown + "zz");
    QTest::keyClick(guardian, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(guardian->text(), shown);
}

TEST_F(StudentWindowTest, SaveEmptiesDashMeasurementsAndFillsAnEmptyCode) {
    students[2].Measurements[0] = legacy::padTo("--", 4);
    students[2].Measurements[8] = legacy::padTo("-- x", 4);
    students[2].Codes = legacy::padTo("", 4);
    auto w = load();
    EXPECT_EQ(w->txtSRD[FieldFirstMeasurement]->text(), "");
    const StudentRecord r = storedAt(3);
    EXPECT_EQ(r.Measurements[0], "    ");
    EXPECT_EQ(r.Measurements[8], "    ");
    EXPECT_EQ(r.Measurements[1], "22  ");
    EXPECT_EQ(r.Codes, "%   ");
    EXPECT_EQ(state.student.StudentUndoValues[FieldFirstMeasurement], "--");
}

TEST_F(StudentWindowTest, CityPickerFillsCityAndPostalCode) {
    auto w = load();
    activate(*w);
    openCityPicker(*w);
    ASSERT_FALSE(w->cboCity->isHidden());
    EXPECT_FALSE(w->cboCity->view()->isVisible()); // the mouse's double-click: its list closed
    EXPECT_EQ(listTexts(w->cboCity), QStringList({"Springfield:62701", "Shelbyville:12345"}));
    EXPECT_EQ(w->cboCity->currentText(), "Springfield");
    w->cboCity->setCurrentIndex(1);
    QTest::keyClick(w->cboCity, Qt::Key_Return);
    EXPECT_TRUE(w->cboCity->isHidden());
    EXPECT_EQ(w->txtSRD[FieldCity]->text(), "Shelbyville");
    EXPECT_EQ(w->txtSRD[FieldPostalCode]->text(), "12345");
    EXPECT_EQ(storedAt(3).City, legacy::padTo("Shelbyville", 15));
    EXPECT_EQ(storedAt(3).PostalCode, legacy::padTo("12345", 10));
    EXPECT_EQ(QApplication::focusWidget(), w->txtSRD[FieldState]);
}

// The city box drops the city list at the first Alt+Down (F4 is the window's
// Post an Adjustment); Esc there closes the list only. A city chosen in the
// list by the arrows and Enter, then Enter in the picker, is stored with its
// postal code.
TEST_F(StudentWindowTest, TheCityPickerOpensByTheKeys) {
    auto w = loadActive();
    // Two cities known (the window's load writes the students' own).
    school.writeFile(school.inYearStudio("Cities.txt"),
                     "\"Springfield\",\"62701\"\r\n\"Shelbyville\",\"12345\"\r\n");
    QLineEdit* city = w->txtSRD[FieldCity];
    city->setFocus();
    ChordAsX(city, Qt::Key_Down, Qt::AltModifier);
    ASSERT_FALSE(w->cboCity->isHidden());
    ASSERT_TRUE(ListShows(w->cboCity));
    EXPECT_EQ(w->cboCity->currentText(), "Springfield");
    // The line in hand is the box's own city, shown: Down moves on from it.
    EXPECT_EQ(w->cboCity->view()->currentIndex().data().toString(), "Springfield:62701");
    EXPECT_TRUE(w->cboCity->view()->selectionModel()->isSelected(w->cboCity->view()->currentIndex()));
    KeyAsX(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(ListShows(w->cboCity, false));
    EXPECT_FALSE(w->cboCity->isHidden());
    EXPECT_TRUE(w->isVisible());

    ASSERT_TRUE(ChooseByAltDown(QApplication::focusWidget(), w->cboCity, 1)); // on to the next city
    EXPECT_EQ(w->cboCity->currentText(), "Shelbyville:12345");
    EXPECT_EQ(storedAt(3).City, legacy::padTo("Springfield", 15)); // nothing chosen yet
    KeyAsX(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(w->cboCity->isHidden());
    EXPECT_EQ(storedAt(3).City, legacy::padTo("Shelbyville", 15));
    EXPECT_EQ(storedAt(3).PostalCode, legacy::padTo("12345", 10));
}

// Adams (position 3) lives in Springfield 62701. Enter on the bare city or on
// its entry keeps both; an unknown text is refused and the picker stays; Esc
// closes it. In no case may the stored city or code be lost.
TEST_F(StudentWindowTest, CityPickerNeverErasesTheCity) {
    struct Case {
        const char* name;
        std::function<void(QComboBox*)> act;
        bool pickerStays;
        const char* city; // stored afterwards
        const char* postal;
    };
    const Case cases[] = {
        {"Enter on the bare city", [](QComboBox* c) { QTest::keyClick(c, Qt::Key_Return); }, false,
         "Springfield", "62701"},
        {"Down to its entry, Enter",
         [](QComboBox* c) {
             QTest::keyClick(c, Qt::Key_Down);
             EXPECT_EQ(c->currentText(), "Springfield:62701");
             QTest::keyClick(c, Qt::Key_Return);
         },
         false, "Springfield", "62701"},
        {"Enter on an unknown text",
         [](QComboBox* c) {
             c->setEditText("Nowhere");
             QTest::keyClick(c, Qt::Key_Return);
         },
         true, "Springfield", "62701"},
        {"Tab on an empty text",
         [](QComboBox* c) {
             c->setEditText("");
             QTest::keyClick(c, Qt::Key_Tab);
         },
         true, "Springfield", "62701"},
        {"Esc", [](QComboBox* c) { QTest::keyClick(c, Qt::Key_Escape); }, false, "Springfield",
         "62701"},
        {"Down twice to another entry, Enter",
         [](QComboBox* c) {
             QTest::keyClick(c, Qt::Key_Down);
             QTest::keyClick(c, Qt::Key_Down);
             QTest::keyClick(c, Qt::Key_Return);
         },
         false, "Shelbyville", "12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        school.writeFile(studentsPath(), QByteArray());
        auto w = load();
        activate(*w);
        openCityPicker(*w);
        ASSERT_FALSE(w->cboCity->isHidden());
        EXPECT_EQ(w->cboCity->currentText(), "Springfield");
        const int beeps = fakes.dialogs.beeps();
        c.act(w->cboCity);
        EXPECT_EQ(w->cboCity->isHidden(), !c.pickerStays);
        EXPECT_EQ(fakes.dialogs.beeps(), beeps + (QString(c.name) == "Esc" ? 0 : 1));
        EXPECT_TRUE(w->isVisible());
        if (!c.pickerStays)
            w->txtSRD[FieldAddress]->setFocus(); // the city left as a person leaves it
        EXPECT_EQ(storedAt(3).City, legacy::padTo(c.city, 15));
        EXPECT_EQ(storedAt(3).PostalCode, legacy::padTo(c.postal, 10));
        if (QString(c.city) == "Springfield") {
            EXPECT_EQ(school.readFile(studentsPath()), before);
        }
    }
}

TEST_F(StudentWindowTest, EscKeyLeavesTheClassListFirstThenTheWindow) {
    Navigator nav(state);
    QWidget mainWindow;
    auto* w = openOver(nav, mainWindow);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    // Class editing, as the Add button starts it.
    w->lstClasses->show();
    w->cmdCancel->show();
    w->SetClassEditMode(0);
    w->lstClasses->setFocus();
    QTest::keyClick(w->lstClasses, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->lstClasses->isHidden());
    EXPECT_TRUE(w->cboName->isEnabled());
    EXPECT_FALSE(mainWindow.isEnabled());

    // Then Esc in a field: back to the main window, the edit written.
    w->txtSRD[FieldGuardian]->setFocus();
    w->txtSRD[FieldGuardian]->setText("Pat Parent Jr");
    QTest::keyClick(w->txtSRD[FieldGuardian], Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(storedAt(3).Guardian, legacy::padTo("Pat Parent Jr", 30));
    // Left as the window was disabled, the field still has its normal colour.
    const QLineEdit* guardian = w->txtSRD[FieldGuardian];
    EXPECT_EQ(guardian->palette().color(QPalette::Active, QPalette::Base),
              QApplication::palette(guardian).color(QPalette::Active, QPalette::Base));
    delete w;
}

// Without a window manager a click into an inactive window gives the field the
// focus only when the window becomes active: the click still enters the field.
TEST_F(StudentWindowTest, FieldClickedInAnInactiveWindowIsEntered) {
    students[2].Address = legacy::padTo("--", 30);
    auto w = load();
    activate(*w);
    w->txtSRD[FieldGuardian]->setFocus();
    w->txtSRD[FieldGuardian]->setText("Pat Parent Jr"); // typed, not yet left
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    QTest::mouseClick(w->txtSRD[FieldAddress], Qt::LeftButton);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_EQ(QApplication::focusWidget(), w->txtSRD[FieldAddress]);
    EXPECT_EQ(w->txtSRD[FieldAddress]->text(), "");
    EXPECT_EQ(storedAt(3).Guardian, legacy::padTo("Pat Parent Jr", 30)); // the field left
    QTest::keyClicks(w->txtSRD[FieldAddress], "12 Elm Street");
    QTest::keyClick(w->txtSRD[FieldAddress], Qt::Key_Tab);
    EXPECT_EQ(storedAt(3).Address, legacy::padTo("12 Elm Street", 30));
}

TEST_F(StudentWindowTest, StatusBarShowsEveryPanelAtTheWindowsSize) {
    auto w = load();
    activate(*w);
    w->Refresh(); // the widest first panel: the year and location
    ASSERT_EQ(w->StatusBar1[1]->text(), "0000-00  |  Location 1");
    QCoreApplication::processEvents(); // the bar's layout follows the new text
    EXPECT_EQ(w->statusBar()->width(), w->width());
    // As much room right of the last panel as left of the first, clear of the frame.
    const int margin = w->StatusBar1[1]->x();
    const int usable = w->statusBar()->width() - margin;
    for (int p = 1; p <= 10; ++p) {
        const QLabel* panel = w->StatusBar1[static_cast<std::size_t>(p)];
        SCOPED_TRACE(p);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_LT(panel->geometry().right(), usable);
        EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(panel->text()));
    }
}

TEST_F(StudentWindowTest, EmptyStudentFile) {
    students.clear();
    // A school with no students counts none in its classes (a count would
    // say the student file was lost).
    school.writeFile(school.inYearStudio("CLASS.DAT"), QByteArray());
    school.appendRecords(school.inYearStudio("CLASS.DAT"),
                         QList<ClassRecord>{makeClass(1, "Tue", " 4:00P- 4:45", "Ballet I",
                                                      "2*164", 45, "30.00", 0)});
    auto w = load();
    EXPECT_EQ(w->cboName->count(), 0);
    w->cmdMenu[8]->click();
    w->cmdMenu[11]->click();
    w->cmdMenu[1]->click(); // no prompt
    fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                "Not available - you have NO STUDENTS");
    w->txtSRD_GotFocus(FieldAddress);
    fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(school.readFile(studentsPath()).isEmpty());
}

TEST_F(StudentWindowTest, NameProblemsAtLoad) {
    students[0].Name = legacy::padTo(" Smith, Jo", 30);
    students.append(makeStudent(30, "ADAMS, AMY"));
    fakes.dialogs
        .expectMessage("Student 12 Name Problem", Answer::OK,
                       "There is a serious problem with the name of Student No. 12.")
        .expectMessage("WARNING!  -  WARNING!  -  WARNING!", Answer::OK,
                       "ADAMS, AMY in this studio.");
    auto w = load();
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(storedAt(1).Name, legacy::padTo("STUDENT, SOMEONE", 30));
    EXPECT_EQ(state.files.DuplicateNamesChecked, -1);
    // Once checked, a new fill does not warn again.
    w->FillStudentNameList();
    fakes.dialogs.verifyAllUsed();
}

TEST_F(StudentWindowTest, EscReturnsToTheMainWindowAndSReturnsHere) {
    Navigator nav(state);
    QWidget mainWindow;
    auto* w = openOver(nav, mainWindow); // as the main window's F5 opens it
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_EQ(w->cboName->currentText(), "Adams, Amy");

    w->cmdMenu[8]->click();
    w->close(); // the close box runs Esc
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(state.handOver.CallerCode, "");

    // A window opened with "S" comes back to the entry that was shown.
    nav.open(&mainWindow, "frmSRD", "M");
    w->setEnabled(false);
    nav.returnToCaller("S");
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->cboName->currentText(), "Baker-Smith, Jo");
    EXPECT_EQ(school.readFile(studentsPath()), before);
    delete w;
}

TEST_F(StudentWindowTest, ChoosingAnotherNameSavesTheEditToItsOwnRecord) {
    auto w = load();
    activate(*w);
    // An edit not yet saved (a wheel turn on the list does not move the focus).
    w->txtSRD[FieldGuardian]->setText("Pat Parent Jr");
    // The list stands on the new entry before it says so: the edit and the
    // name still belong to Adams.
    w->cboName->setCurrentIndex(1);
    emit w->cboName->activated(1);
    EXPECT_EQ(shownName(*w), "Baker-Smith, Jo");
    EXPECT_EQ(storedAt(3).Guardian, legacy::padTo("Pat Parent Jr", 30));
    // Chosen with the keyboard.
    w->cboName->setFocus();
    QTest::keyClick(w->cboName, Qt::Key_Up);
    EXPECT_EQ(shownName(*w), "Adams, Amy");
    w->txtSRD[FieldGuardian]->setText("Pat Parent");
    w->cboName->setCurrentIndex(1);
    emit w->cboName->activated(1);
    EXPECT_EQ(w->txtSRD[FieldGuardian]->text(), "Pat Parent");
    EXPECT_EQ(storedAt(3).Name, legacy::padTo("Adams, Amy", 30));
    EXPECT_EQ(storedAt(3).Guardian, legacy::padTo("Pat Parent", 30));
    EXPECT_EQ(school.readFile(studentsPath()), before);
}

TEST_F(StudentWindowTest, OpeningAMenuSavesTheShownRecord) {
    auto w = load();
    w->txtSRD[FieldPhone2]->setText("555-0199"); // typed, the field not yet left
    emit w->mnuOptions->aboutToShow();
    EXPECT_EQ(storedAt(3).Phone2, legacy::padTo("555-0199", 12));
    EXPECT_EQ(state.RecordChanged, 0);
    w->txtSRD[FieldPhone2]->setText("555-0100");
    emit w->mnuGoTo->aboutToShow();
    EXPECT_EQ(storedAt(3).Phone2, legacy::padTo("555-0100", 12));
}

TEST_F(StudentWindowTest, HelpTopicsAndTheTuitionReminder) {
    QStringList helps;
    ctx.helpWindow = [&] {
        helps << QString("%1-%2 %3")
                     .arg(state.help.HelpFirstLine)
                     .arg(state.help.HelpLastLine)
                     .arg(state.help.HelpTitle);
    };
    state.config.ConfigOptions[5] = "21";
    auto w = load();
    activate(*w);
    fakes.dialogs.expectMessage("Student Tuition Help Reminder", Answer::No,
                                "Do you want Brelvano to display that Help Window Reminder again?");
    w->txtSRD[FieldTuition]->setFocus();
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(state.config.ConfigOptions[5], "20");
    w->txtSRD[FieldMisc]->setFocus();
    w->txtSRD[FieldTuition]->setFocus(); // asked no more
    QTest::mouseClick(w->txtSRD[FieldTuition], Qt::RightButton);
    QTest::mouseClick(w->Label3_0, Qt::LeftButton);
    QTest::mouseClick(w->lblField[FieldCity], Qt::RightButton);
    w->action("mnuHelp")->trigger();
    w->action("mnuUndoHelp")->trigger();
    w->StatusBar1_PanelClick(6);
    EXPECT_EQ(helps, QStringList({"1679-1707 The Student Tuition Field",
                                  "1679-1707 Student Tuition Field Reminder",
                                  "1679-1707 The Student Tuition Field",
                                  "3280-3298 Entering the City and the Postal Code",
                                  "1879-1901 Student Record Display (SRD)",
                                  "974-986 UnDo An Editing Mistake",
                                  "1879-1901 Student Record Display (SRD)"}));
}

// A right-click that gives the tuition box the focus while the reminder is on
// shows one help window, the reminder's; a later right-click shows its own.
TEST_F(StudentWindowTest, ARightClickIntoTheTuitionBoxShowsOneHelp) {
    QStringList helps;
    ctx.helpWindow = [&] { helps << state.help.HelpTitle; };
    state.config.ConfigOptions[5] = "11";
    auto w = load();
    activate(*w);
    w->txtSRD[FieldMisc]->setFocus();
    fakes.dialogs.expectMessage("Student Tuition Help Reminder", Answer::Yes);
    QTest::mouseClick(w->txtSRD[FieldTuition], Qt::RightButton);
    fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(w->txtSRD[FieldTuition]->hasFocus());
    EXPECT_EQ(helps, QStringList{"The Student Tuition Field"});
    QCoreApplication::processEvents();
    QTest::mouseClick(w->txtSRD[FieldTuition], Qt::RightButton); // the box keeps the focus
    EXPECT_EQ(helps, QStringList({"The Student Tuition Field", "Student Tuition Field Reminder"}));
    EXPECT_EQ(state.config.ConfigOptions[5], "11");
}

TEST_F(StudentWindowTest, IncomeDateAndPhoneLabels) {
    state.config.ConfigOptions[13] = "Home      Work      Cell      ";
    state.setIncomeDate(QDate(2024, 9, 10));
    auto w = load();
    EXPECT_EQ(w->lblIncDate->text(), "Income Date = Sep 10 2024");
    EXPECT_FALSE(w->lblIncDate->isHidden());
    EXPECT_EQ(w->lblField[FieldPhone2]->text(), "Work      ");
    state.setIncomeDate(QDate(2024, 9, 3));
    EXPECT_TRUE(w->lblIncDate->isHidden());
    EXPECT_EQ(w->lblIncDate->text(), "");
}

TEST_F(StudentWindowTest, LaterOperationsArePresentButDisabled) {
    auto w = load();
    for (const char* name :
         {"mnuFRD", "mnuPostCharge", "mnuLedger", "mnuEMail", "mnuQuery"}) {
        ASSERT_NE(w->action(name), nullptr) << name;
        EXPECT_FALSE(w->action(name)->isEnabled()) << name;
    }
    for (const char* name : {"mnuMainWindow", "mnuFind", "mnuNext", "mnuPrevious", "mnuUndo",
                             "mnuRefresh", "mnuAddMethod", "mnuRegister", "mnuTransfer",
                             "mnuChangeName", "mnuRegistrationDate", "mnuSearchOneYear",
                             "mnuSearchAllYears", "mnuPermanentDelete", "mnuTemporaryDelete",
                             "mnuUnTemporarilyDeleteAll", "mnuCopy", "mnuCodeList",
                             "mnuCodeDefinition", "mnuCardStatus", "mnuMemo1", "mnuMemo2",
                             "mnuPicture", "mnuPreviousStatement", "mnuPostingDate",
                             "mnuEftStatus", "mnuGradeAdjust"})
        EXPECT_TRUE(w->action(name)->isEnabled()) << name;
    for (int i = 0; i < 17; ++i) {
        const bool built = i == 1 || i == 2 || i == 8 || i == 11;
        EXPECT_EQ(w->cmdMenu[static_cast<std::size_t>(i)]->isEnabled(), built) << i;
    }
    EXPECT_TRUE(w->cmdAdd->isEnabled());
    EXPECT_TRUE(w->cmdDrop->isEnabled());
}

TEST_F(StudentWindowTest, OtherWindowsChooseByPositionOrNumber) {
    auto w = load();
    EXPECT_TRUE(w->ShowStudentByNumber(12));
    EXPECT_EQ(shownName(*w), "Smith, Jo");
    EXPECT_TRUE(w->ShowStudentAtPosition(4));
    EXPECT_EQ(shownName(*w), "Baker-Smith, Jo");
    EXPECT_FALSE(w->ShowStudentByNumber(99));
    EXPECT_FALSE(w->ShowStudentAtPosition(9));
    EXPECT_EQ(shownName(*w), "Baker-Smith, Jo");
    EXPECT_TRUE(fakes.dialogs.shown().empty());
}

// The main window's F5 and its "SRD" button, pressed as a person presses them
// on the shown main window, bring up the student window on its first student.
TEST_F(StudentWindowTest, MainWindowF5AndSRDButtonOpenTheStudentWindow) {
    Navigator nav(state);
    ctx.navigator = &nav;
    frmMainMenu mainWindow(ctx);
    mainWindow.registerWith(nav);
    frmSRD::registerWith(nav, ctx, {});
    writeStudents();
    // Loaded hidden at start-up, as the program does.
    auto* w = qobject_cast<frmSRD*>(nav.window("frmSRD"));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    mainWindow.updateMenuStates();

    mainWindow.show();
    mainWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    ASSERT_TRUE(mainWindow.menuAction("mnuSRD")->isEnabled());
    ASSERT_TRUE(mainWindow.Command1[1]->isEnabled());

    // F5 twice (the second after coming back with Esc), then the button.
    const std::function<void()> presses[] = {
        [&] { QTest::keyClick(&mainWindow, Qt::Key_F5); },
        [&] { QTest::keyClick(&mainWindow, Qt::Key_F5); },
        [&] { QTest::mouseClick(mainWindow.Command1[1], Qt::LeftButton); },
    };
    for (const auto& press : presses) {
        w->cmdMenu[8]->click(); // away from the first entry while hidden
        press();
        ASSERT_TRUE(w->isVisible());
        EXPECT_TRUE(w->isEnabled());
        EXPECT_FALSE(mainWindow.isEnabled());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(shownName(*w), "Baker-Smith, Jo"); // the current entry shown again
        EXPECT_EQ(state.RecordChanged, 0);
        // Esc: back to the main window, which takes the keys again.
        w->Command1->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(mainWindow.isEnabled());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
        w->cmdMenu[11]->click();
    }
    EXPECT_EQ(school.readFile(studentsPath()), before);
    EXPECT_TRUE(fakes.dialogs.shown().empty());
    nav.unload("frmSRD");
}

// While the student window is open the main window is disabled; closing it
// then would end the program over an edit not yet written.
TEST_F(StudentWindowTest, MainWindowStaysOpenOverTheStudentWindow) {
    Navigator nav(state);
    ctx.navigator = &nav;
    frmMainMenu mainWindow(ctx);
    mainWindow.registerWith(nav);
    frmSRD::registerWith(nav, ctx, {});
    writeStudents();
    mainWindow.updateMenuStates();
    mainWindow.show();
    QSignalSpy ended(&mainWindow, &frmMainMenu::programEnd);

    mainWindow.Command1_Click(1);
    auto* w = qobject_cast<frmSRD*>(nav.window("frmSRD"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    w->txtSRD[FieldGuardian]->setText("Pat Parent Jr"); // typed, the field not yet left
    EXPECT_FALSE(mainWindow.close());
    EXPECT_EQ(ended.count(), 0);
    EXPECT_TRUE(fakes.dialogs.shown().empty()); // no exit question either
    EXPECT_TRUE(w->isVisible());

    // Esc writes the edit; then the main window closes with its reminder.
    w->Command1->click();
    EXPECT_EQ(storedAt(3).Guardian, legacy::padTo("Pat Parent Jr", 30));
    fakes.dialogs.expectMessage("Exit Brelvano Student Operations", Answer::OK);
    EXPECT_TRUE(mainWindow.close());
    EXPECT_EQ(ended.count(), 1);
    nav.unload("frmSRD");
}

TEST_F(StudentWindowTest, PhonePanelOpensTheDialerForTheShownStudent) {
    QWidget mainWindow;
    Navigator nav(state);
    frmSRD* w = openOver(nav, mainWindow);
    ASSERT_NE(w, nullptr);
    QWidget dialer;
    dialer.setObjectName("frmDialer");
    nav.registerWindow("frmDialer", [&dialer] { return &dialer; });

    state.config.ConfigOptions[12] = "0";
    fakes.dialogs.expectMessage("Configuration Problem", Answer::OK,
                                "You can't use the Brelvano Phone Dialer until you set your Comm "
                                "Port.\r\n\r\nPlease do that in the Brelvano Main Window.  Click "
                                "Configuration,\r\nthen the Communication tab.");
    emit w->StatusBar1[10]->clicked();
    fakes.dialogs.verifyAllUsed();
    EXPECT_FALSE(dialer.isVisible());

    state.config.ConfigOptions[12] = "3";
    w->cmdMenu[8]->click(); // the next student
    const QString shown = shownName(*w);
    state.files.StudentRec = StudentRecord{}; // a pass over the file left another record there
    emit w->StatusBar1[10]->clicked();
    EXPECT_TRUE(dialer.isVisible());
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(state.handOver.CallerCode, "S");
    EXPECT_EQ(legacy::rtrim(state.files.StudentRec.Name), shown);
    delete w;
}

// Every box shows its field whole at the window's own size: a phone number of
// twelve characters keeps its first digit.
TEST_F(StudentWindowTest, EveryBoxShowsItsWholeField) {
    auto w = load();
    activate(*w);
    QCoreApplication::processEvents();
    ExpectWholeFields(
        w.get(), w->txtSRD,
        {"4580 Westminster Heights Rd 12", "Springfield Hts", "Ill.", "62704-1234",
         "Mrs. Jonathan Q. Williamson Jr", "217-682-3706", "217-682-3706", "217-682-3706",
         "12345.67", "2001", "Sep 03 2024", "12", "ABCD",
         "Allergic to peanuts; picked up by her grandmother on Tuesday 5pm", "34.5", "28.5",
         "36.0", "30.5", "41.5", "58.0", "62.5", "12 S", "Tall"},
        StudentFieldWidths);
}
