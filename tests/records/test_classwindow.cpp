#include "records/windows/frmClasses.h"

#include "core/files/layouts/attendancerecord.h"
#include "core/values/legacy.h"
#include "office/windows/frmMainMenu.h"
#include "core/data/studentfile.h"
#include "core/windows/navigator.h"
#include "records/classdata.h"
#include "records/studentschool.h"
#include "support/keysbythebus.h"
#include "support/schoolenv.h"
#include "support/typing.h"

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

QByteArray field(const char* s, int width) {
    QByteArray b(s);
    return b + QByteArray(width - b.size(), ' ');
}

// Four records: 1 Ballet I with "Level 1", 2 Tap II, 3 Jazz closed with a
// stale count of 0, 4 deleted. Student 1 holds 1 and 2 (2 in slot 2),
// student 2 holds 3, student 3 has no class.
class ClassWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.ctx.navigator = &nav;
        env.state.mainWindow.MainWindowLoaded = 1;
        nav.registerWindow("frmMainMenu", [this] { return &mainWindow; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmClasses::registerWith(nav, env.ctx, [this] { ++programEnds; });

        ClassRecord one = makeClass(1, "Tue", " 4:00P-4:45", "Ballet I", "2*164", 45, "30.00", 1);
        one.setCommentIndex(1);
        ClassRecord jazz = makeClass(3, "Wed", " 6:00P-6:45", "Jazz", "3*186", 60, "40.00", 0);
        jazz.ClassData = ClassRecord::makeClassData(true, 60, Currency::fromUnits(40), 0);
        ClassRecord gone = makeClass(4, "Thu", " 7:00P-7:45", "Tap I", "4*197", 45, "30.00", 0);
        gone.Number = "0";
        gone.Description = "Deleted";
        env.school.appendRecords(
            classPath(), QList<ClassRecord>{one,
                                            makeClass(2, "Mon", " 5:00P-5:45", "Tap II", "1*175",
                                                      45, "35.00", 1),
                                            jazz, gone});
        StudentRecord s1 = makeStudent(1, "Adams, Amy");
        s1.Classes[0] = 2;
        s1.Classes[1] = 1;
        s1.Classes[2] = 2;
        s1.ClassMinutes = 90;
        StudentRecord s2 = makeStudent(2, "Baker, Bo");
        s2.Classes[0] = 1;
        s2.Classes[1] = 3;
        s2.ClassMinutes = 60;
        env.school.appendRecords(studentsPath(),
                                 QList<StudentRecord>{s1, s2, makeStudent(3, "Carter, Cal")});
        LoadClassComments(env.ctx);
        EXPECT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    }
    void TearDown() override { nav.unload("frmClasses"); }

    QString classPath() const { return env.school.inYearStudio("CLASS.DAT"); }
    QString studentsPath() const { return env.school.inYearStudio("STUDENTS.DAT"); }
    QString attendPath() const { return env.school.inYearStudio("ATTEND.DAT"); }
    ClassRecord stored(int n) const {
        return env.school.readRecords<ClassRecord>(classPath()).at(n - 1);
    }
    StudentRecord student(int position) const {
        return env.school.readRecords<StudentRecord>(studentsPath()).at(position - 1);
    }

    // Opened as the main window opens it, shown and active.
    frmClasses* open() {
        auto* w = qobject_cast<frmClasses*>(nav.open(&mainWindow, "frmClasses", "M"));
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    void type(QLineEdit* t, const QString& keys) {
        t->setFocus();
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Delete);
        QTest::keyClicks(t, keys);
    }
    QStringList comments() const { return env.state.files.ClassComments; }

    SchoolEnv env;
    Navigator nav{env.state};
    QWidget mainWindow;
    int programEnds = 0;
};

} // namespace

// The main window's Ctrl+C and its "Classes" button, as the program registers the window.
TEST_F(ClassWindowTest, MainWindowOpensItOnClassOne) {
    Navigator mainNav(env.state);
    env.ctx.navigator = &mainNav;
    frmMainMenu main(env.ctx);
    main.registerWith(mainNav);
    frmClasses::registerWith(mainNav, env.ctx, {});
    main.updateMenuStates();
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    ASSERT_TRUE(main.menuAction("mnuClasses")->isEnabled());
    ASSERT_TRUE(main.Command1[0]->isEnabled());
    ASSERT_EQ(main.Command1[0]->text(), "Classes");
    const QByteArray before = env.school.readFile(classPath());

    const std::function<void()> presses[] = {
        [&] { QTest::keyClick(&main, Qt::Key_C, Qt::ControlModifier); },
        [&] { QTest::mouseClick(main.Command1[0], Qt::LeftButton); },
    };
    for (const auto& press : presses) {
        press();
        auto* w = qobject_cast<frmClasses*>(mainNav.window("frmClasses"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        EXPECT_FALSE(main.isEnabled());
        EXPECT_EQ(env.state.handOver.CallerCode, "M");
        EXPECT_EQ(w->windowTitle(), "Classes - Add/Change/Delete for 0000-00");
        EXPECT_EQ(w->lblClassNum->text(), "  1 ");
        EXPECT_EQ(w->txtDay->text(), "Tue");
        EXPECT_EQ(w->txtTime->text(), "4:00P-4:45");
        EXPECT_EQ(w->txtDesc->text(), "Ballet I");
        EXPECT_EQ(w->txtTeacher->text(), "Miss Lee");
        EXPECT_EQ(w->txtStudio->text(), "A1");
        EXPECT_EQ(w->txtLength->text(), "045");
        EXPECT_EQ(w->txtAmount->text(), "30.00");
        EXPECT_EQ(w->lblNumInClass->text(), "1");
        EXPECT_EQ(w->txtComments->text(), "Level 1");
        EXPECT_EQ(w->Label2->text(), "3 Classes");
        EXPECT_TRUE(w->lblHelp[6]->isHidden());
        // The button names in the instructions show their access keys, not an ampersand.
        EXPECT_EQ(w->lblHelp[0]->text(),
                  "To add a new class, use New; enter data in each field, then use Save.");
        EXPECT_EQ(w->lblHelp[6]->text(), "After making these changes to your class database,\r\n"
                                         "you MUST use Options, then Refresh in the SRD!");
        EXPECT_TRUE(w->cmdListClasses->isEnabled());
        EXPECT_TRUE(w->action("mnuAddStudentsToaClass")->isEnabled());
        EXPECT_TRUE(w->action("mnuEnterMeasurements")->isEnabled());
        EXPECT_TRUE(w->action("mnuWriteAndPrintMemo")->isEnabled());
        EXPECT_EQ(w->action("mnuRefresh")->shortcut(), QKeySequence(Qt::Key_F7));
        w->cmdEscape->click();
        EXPECT_TRUE(main.isEnabled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(env.school.readFile(classPath()), before);
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
}

// New after a deleted record takes its number; the sheet goes at that number
// of ATTEND.DAT; saving an existing class never touches ATTEND.DAT.
TEST_F(ClassWindowTest, NewClassTypedAndSavedByKeys) {
    frmClasses* w = open();
    w->cmdNext->click(); // class 2: no comment
    w->cmdAdd->click();
    EXPECT_EQ(w->lblClassNum->text(), "  4 ");
    EXPECT_EQ(w->lblNumInClass->text(), " 0");
    EXPECT_EQ(w->txtLength->text(), "000");
    EXPECT_TRUE(w->newClassMode());
    for (QPushButton* b : {w->cmdAdd, w->cmdDelete, w->cmdEmpty, w->cmdClose, w->cmdGoTo,
                           w->cmdNext, w->cmdPrevious})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_FALSE(w->mnuOptions->isEnabled());
    EXPECT_FALSE(w->action("mnuNext")->isEnabled());
    EXPECT_TRUE(w->txtDay->hasFocus());

    // The day by its key, the time with "a" made "A", Enter from field to field.
    QTest::keyClick(w->txtDay, Qt::Key_1);
    EXPECT_EQ(w->txtDay->text(), "Mon");
    EXPECT_TRUE(w->txtTime->hasFocus());
    EXPECT_EQ(w->txtTime->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
    QTest::keyClicks(w->txtTime, "9:00a-10:15");
    EXPECT_EQ(w->txtTime->text(), "9:00A-10:15");
    QTest::keyClick(w->txtTime, Qt::Key_Return);
    EXPECT_EQ(w->txtTime->palette().color(QPalette::Text), QColor(0, 0x40, 0));
    QTest::keyClicks(w->txtDesc, "Ballet II");
    QTest::keyClick(w->txtDesc, Qt::Key_Return);
    QTest::keyClicks(w->txtTeacher, "Mr Ray");
    QTest::keyClick(w->txtTeacher, Qt::Key_Return);
    QTest::keyClicks(w->txtStudio, "B");
    QTest::keyClick(w->txtStudio, Qt::Key_Return);
    // Enter selected the "000", which the typed length replaces.
    QTest::keyClicks(w->txtLength, "45");
    EXPECT_EQ(w->txtLength->text(), "45");
    QTest::keyClick(w->txtLength, Qt::Key_Return);
    EXPECT_TRUE(w->txtAmount->hasFocus());
    EXPECT_EQ(w->txtAmount->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x80));
    QTest::keyClicks(w->txtAmount, "12.5");
    QTest::keyClick(w->txtAmount, Qt::Key_Return);
    EXPECT_TRUE(w->cmdSave->hasFocus());

    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                    "Operation has been completed.");
    QTest::keyClick(w->cmdSave, Qt::Key_Space);
    env.fakes.dialogs.verifyAllUsed();
    const QByteArray expected = "  4 Mon " + field(" 9:00A-10:15", 14) + field("Ballet II", 14) +
                                field("Mr Ray", 18) + field("Studio B", 9) + "1*090" +
                                QByteArray("\0\0\0" "04512.50\0", 12);
    EXPECT_EQ(stored(4).encode(), expected);
    const QByteArray attend = env.school.readFile(attendPath());
    const int len = AttendanceRecord::Length;
    ASSERT_EQ(attend.size(), 4 * len);
    EXPECT_EQ(attend.left(3 * len), QByteArray(3 * len, '\0'));
    EXPECT_EQ(attend.mid(3 * len), AttendanceRecord::blank().encode());
    EXPECT_EQ(attend.mid(3 * len, 10), "00/0000/00");
    EXPECT_FALSE(w->newClassMode());
    EXPECT_TRUE(w->cmdNext->isEnabled());
    EXPECT_TRUE(w->cmdAdd->hasFocus());
    EXPECT_EQ(w->Label2->text(), "4 Classes");
    EXPECT_FALSE(w->lblHelp[6]->isHidden());

    // A change of an existing class: ATTEND.DAT stays as it is.
    w->cmdPrevious->click();
    ASSERT_EQ(w->shownClass(), 3);
    type(w->txtTeacher, "Mrs Ray");
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->cmdSave->click();
    EXPECT_EQ(stored(3).Teacher.trimmed(), "Mrs Ray");
    EXPECT_EQ(stored(3).ClassData.left(1), "X"); // still closed
    EXPECT_EQ(env.school.readFile(attendPath()), attend);
    // The next new class goes at the end.
    w->cmdAdd->click();
    EXPECT_EQ(w->lblClassNum->text(), "  5 ");
}

// A description pasted into class 1 and saved: the bytes stored hold what
// typing lets in; a letter the file cannot hold is refused with one box and
// the description stays as it was.
TEST_F(ClassWindowTest, APastedDescriptionIsStoredAsTypingLetsIn) {
    const struct {
        QString pasted;
        QByteArray stored; // empty: refused, nothing saved
    } cases[] = {
        {"Ballet\r\nII", field("Ballet II", 14)},
        {QString("Tap\tIII") + QChar(0) + "\x1b", field("Tap III", 14)},
        {QString::fromUtf8("Bal\u0142et"), QByteArray()},
    };
    frmClasses* w = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        type(w->txtDesc, "");
        if (c.stored.isEmpty()) {
            w->txtDesc->setText("Ballet I");
            env.fakes.dialogs.expectMessage("Brelvano", Answer::OK,
                                            QString::fromUtf8("The letter \"\u0142\" cannot be stored"));
            PasteInto(env.fakes.clipboard, w->txtDesc, c.pasted);
            EXPECT_EQ(w->txtDesc->text(), "Ballet I");
        } else {
            PasteInto(env.fakes.clipboard, w->txtDesc, c.pasted);
            env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
            w->cmdSave->click();
            EXPECT_EQ(legacy::toCp1252(stored(1).Description), c.stored);
        }
        env.fakes.dialogs.verifyAllUsed();
    }
}

TEST_F(ClassWindowTest, DayFieldKeysAndTimeCheckOnLeaving) {
    frmClasses* w = open();
    w->txtDay->setFocus();
    w->txtDay->selectAll();
    const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int k = 0; k < 7; ++k) {
        w->txtDay->setFocus();
        QTest::keyClick(w->txtDay, static_cast<char>('1' + k));
        EXPECT_EQ(w->txtDay->text(), days[k]);
        EXPECT_TRUE(w->txtTime->hasFocus());
    }
    env.fakes.dialogs.expectMessage("Class Day . . .", Answer::OK, "Press:  1 for Mon");
    w->txtDay->setFocus();
    w->txtDay->clear();
    QTest::keyClick(w->txtDay, Qt::Key_M);
    EXPECT_EQ(w->txtDay->text(), "m"); // the key still reaches the field

    env.fakes.dialogs.expectMessage("Entering Class Time . . .", Answer::OK,
                                    "The CORRECT FORM for entering class times is:");
    type(w->txtTime, "6:15p-7:45p");
    w->txtDesc->setFocus();
    EXPECT_EQ(w->txtTime->text(), "");
    EXPECT_TRUE(w->txtTime->hasFocus());
    env.fakes.dialogs.verifyAllUsed();
}

// A refused save writes nothing and puts the focus where the problem is.
TEST_F(ClassWindowTest, RefusedSavesWriteNothing) {
    struct Case {
        const char* name;
        QLineEdit* frmClasses::*field;
        const char* text;
        std::vector<std::pair<const char*, Answer>> boxes;
        QLineEdit* frmClasses::*focus;
    };
    const std::vector<Case> cases{
        {"empty teacher", &frmClasses::txtTeacher, "", {{"When Entering Classes . . .", Answer::OK}},
         &frmClasses::txtTeacher},
        {"bad day", &frmClasses::txtDay, "Mo", {{"Class Day . . .", Answer::OK}}, &frmClasses::txtDay},
        {"length 0", &frmClasses::txtLength, "0", {{"When Entering Classes . . .", Answer::OK}},
         &frmClasses::txtLength},
        {"length 200 No", &frmClasses::txtLength, "200",
         {{"When Entering Classes . . .", Answer::No}, {"Entering Classes", Answer::OK}},
         &frmClasses::txtLength},
        {"description Deleted", &frmClasses::txtDesc, "Deleted Tap",
         {{"When Entering Classes . . .", Answer::OK}}, &frmClasses::txtDesc},
    };
    const QByteArray before = env.school.readFile(classPath());
    frmClasses* w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->ShowClass(1);
        (w->*c.field)->setText(c.text);
        env.state.RecordChanged = -1;
        for (const auto& [title, answer] : c.boxes)
            env.fakes.dialogs.expectMessage(title, answer);
        w->cmdSave->click();
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_TRUE((w->*c.focus)->hasFocus());
        EXPECT_EQ(env.school.readFile(classPath()), before);
        EXPECT_TRUE(w->lblHelp[6]->isHidden());
    }
    // Nothing changed: nothing to save.
    w->ShowClass(1);
    env.fakes.dialogs.expectMessage("Classes", Answer::OK,
                                    "Brelvano detected no class database changes to Save.");
    w->cmdSave->click();

    // An amount above 200 pushed away by Esc or the close box saves nothing and
    // keeps the amount as typed, the keys in its box.
    w->txtAmount->setText("250");
    env.state.RecordChanged = -1;
    for (const auto how : {FakeDialogs::Dismissal::Escape, FakeDialogs::Dismissal::CloseBox}) {
        env.fakes.dialogs.expectMessageDismissed("Class Tuition Amount", how,
                                                 "for the class is 250?");
        w->cmdSave->click();
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.school.readFile(classPath()), before);
        EXPECT_EQ(w->txtAmount->text(), "250");
        EXPECT_TRUE(w->txtAmount->hasFocus());
    }
    // Answered No, it saves the class without an amount.
    env.fakes.dialogs.expectMessage("Class Tuition Amount", Answer::No, "for the class is 250?")
        .expectMessage("Brelvano Ok . . .");
    w->cmdSave->click();
    EXPECT_EQ(stored(1).ClassData.mid(4, 5), "0.00 ");
    EXPECT_EQ(w->txtAmount->text(), "0.00");
}

// The class amount is a figure, its thousands comma taken whole, or the save
// is refused with a box and nothing is written. A pasted figure too long for
// the box is refused for its length, never called no number.
TEST_F(ClassWindowTest, TheAmountIsAFigureOrRefused) {
    const struct {
        const char* text;
        bool pasted;
        const char* stored; // the amount's five characters; nullptr: refused
        const char* title = "Class Tuition Amount";
        const char* refusal = "The amount is not a number.";
    } cases[] = {
        {"1,250", false, "1250."},
        {"45.5", false, "45.50"},
        {"12abc", false, nullptr},
        {"1,50", false, nullptr},
        {"1.2.3", false, nullptr},
        {"3\n4", true, nullptr},
        {"3\t4", true, nullptr},
        {"12\t50", true, nullptr},
        {"45.5\r\n", true, "45.50"},
        {"1,500.00", true, nullptr, "Brelvano", "The amount may be at most 5 characters long."}};
    frmClasses* w = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        w->ShowClass(1);
        const QByteArray before = env.school.readFile(classPath());
        QLineEdit* t = w->txtAmount;
        t->setFocus();
        t->selectAll();
        const QString held = t->text();
        if (c.pasted) {
            // Refused as it is pasted: the box keeps the amount it held.
            if (!c.stored)
                env.fakes.dialogs.expectMessage(c.title, Answer::OK, c.refusal);
            PasteInto(env.fakes.clipboard, t, QString::fromLatin1(c.text));
            if (!c.stored) {
                env.fakes.dialogs.verifyAllUsed();
                EXPECT_EQ(t->text(), held);
                EXPECT_EQ(env.school.readFile(classPath()), before);
                continue;
            }
        } else {
            QTest::keyClick(t, Qt::Key_Delete);
            QTest::keyClicks(t, c.text);
        }
        if (!c.stored) {
            env.fakes.dialogs.expectMessage("Class Tuition Amount", Answer::OK,
                                            "The amount is not a number.");
            w->cmdSave->click();
            env.fakes.dialogs.verifyAllUsed();
            EXPECT_TRUE(w->txtAmount->hasFocus());
            EXPECT_EQ(env.school.readFile(classPath()), before);
            continue;
        }
        if (QString::fromLatin1(c.text).startsWith("1,"))
            env.fakes.dialogs.expectMessage("Class Tuition Amount", Answer::Yes,
                                            "for the class is 1,250?");
        env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
        w->cmdSave->click();
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(stored(1).ClassData.mid(4, 5), c.stored);
    }
}

// A comment pasted into the comment list's box is held as one typed there,
// every way it is pasted, the list's own menu too: one line with no control
// character in ClassComments.txt, which stays readable, and the class keeps
// its comment.
TEST_F(ClassWindowTest, APastedCommentIsOneLineOfTheCommentsFile) {
    frmClasses* w = open();
    const QString file = env.school.inData("ClassComments.txt");
    QByteArray lines = "\" \"\r\n\"Level 1\"\r\n\"Level 2\"\r\n\"by Audition\"\r\n";
    int index = 4;
    for (const PasteWay way :
         {PasteWay::CtrlV, PasteWay::ShiftInsert, PasteWay::Menu, PasteWay::MiddleButton}) {
        SCOPED_TRACE(PasteWayName(way));
        const QString name = QString::fromLatin1(PasteWayName(way)).remove(' ');
        QTest::mouseDClick(w->txtComments, Qt::LeftButton);
        ASSERT_TRUE(w->Combo1->isVisible());
        w->Combo1->setEditText(QString());
        const QString pasted = "Tap\r\n" + name + "\tJazz\x1b";
        QApplication::clipboard()->setText(pasted); // what the box itself would paste
        PasteBy(way, env.fakes.clipboard, w->Combo1, pasted);
        EXPECT_EQ(w->Combo1->currentText(), "Tap " + name + " Jazz");
        w->txtDesc->setFocus();
        lines += "\"Tap " + name.toLatin1() + " Jazz\"\r\n";
        EXPECT_EQ(env.school.readFile(file), lines);
        env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
        w->cmdSave->click();
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(stored(1).commentIndex(), index);
        LoadClassComments(env.ctx);
        EXPECT_TRUE(env.state.files.ClassCommentsRead);
        EXPECT_EQ(comments().value(index), "Tap " + name + " Jazz");
        ++index;
    }
}

// A keyboard user types a new comment into the comment list and saves with
// Alt+S: the comment is kept and stored as a click on Save keeps it.
TEST_F(ClassWindowTest, AltSFromTheCommentListKeepsTheCommentTyped) {
    frmClasses* w = open();
    const QString file = env.school.inData("ClassComments.txt");
    QTest::mouseDClick(w->txtComments, Qt::LeftButton);
    ASSERT_TRUE(w->Combo1->isVisible());
    w->Combo1->setFocus();
    w->Combo1->setEditText(QString());
    QTest::keyClicks(w->Combo1, QStringLiteral("Tap Jazz"));
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    QTest::keyClick(w->Combo1, 's', Qt::AltModifier); // as X sends it: the text "s"
    // The button presses itself a moment later, the comment already kept.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored(1).commentIndex() == 4; }, 1000));
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(env.school.readFile(file),
              "\" \"\r\n\"Level 1\"\r\n\"Level 2\"\r\n\"by Audition\"\r\n\"Tap Jazz\"\r\n");
    EXPECT_EQ(w->txtComments->text(), "Tap Jazz");
}

// The comment list shows its blank entry, which stands for no comment, as an
// empty line: what is typed there is the comment stored, with no blank before
// it, however the blank entry was reached (the list opened on a class with no
// comment, or the arrows onto it); the blank entry left as it is still takes
// the comment away.
TEST_F(ClassWindowTest, ACommentTypedOverTheBlankEntryIsStoredAsTyped) {
    const QString file = env.school.inData("ClassComments.txt");
    const QByteArray defaults = "\" \"\r\n\"Level 1\"\r\n\"Level 2\"\r\n\"by Audition\"\r\n";
    struct Case {
        const char* name;
        int cls;          // 3 has no comment, 1 "Level 1"
        bool byF4;        // else a double-click opens the list
        int ups;          // Up presses to the blank entry
        const char* typed;
        int index;        // the comment index stored
        QByteArray added; // what ClassComments.txt gains
    };
    const Case cases[] = {
        {"no comment, double-click", 3, false, 0, "Bring tap shoes", 4, "\"Bring tap shoes\"\r\n"},
        {"no comment, F4", 3, true, 0, "Bring tap shoes", 4, "\"Bring tap shoes\"\r\n"},
        {"Level 1, Up to the blank", 1, false, 1, "Jazz shoes", 4, "\"Jazz shoes\"\r\n"},
        {"Level 1, Up to the blank, nothing typed", 1, true, 1, "", 0, ""},
    };
    const QByteArray classes = env.school.readFile(classPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.school.writeFile(file, defaults);
        env.school.writeFile(classPath(), classes);
        LoadClassComments(env.ctx);
        frmClasses* w = open();
        w->ShowClass(c.cls);
        if (c.byF4) {
            w->txtComments->setFocus();
            KeyAsX(w->txtComments, Qt::Key_F4);
        } else {
            QTest::mouseDClick(w->txtComments, Qt::LeftButton);
        }
        ASSERT_TRUE(w->Combo1->isVisible());
        for (int i = 0; i < c.ups; ++i)
            KeyAsX(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(w->Combo1->currentText(), ""); // the blank entry shows empty
        TypeInto(QApplication::focusWidget(), c.typed);
        EXPECT_EQ(w->Combo1->currentText(), c.typed);
        KeyAsX(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(w->Combo1->isHidden());
        env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                        "Operation has been completed.");
        ChordAsX(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return env.state.RecordChanged == 0; }, 1000));
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.school.readFile(file), defaults + c.added);
        EXPECT_EQ(stored(c.cls).commentIndex(), c.index);
        EXPECT_EQ(w->txtComments->text(), c.index == 0 ? QString(" ") : QString(c.typed));
        nav.unload("frmClasses");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Focused, the comment box opens its list by Enter, Space, F4 and Alt+Down as
// a double-click opens it, on the class's own comment and with the caret in
// it; another comment chosen there by the arrows is stored by Alt+S.
TEST_F(ClassWindowTest, TheCommentBoxOpensItsListByTheKeys) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Enter", Qt::Key_Return, Qt::NoModifier},
                {"Space", Qt::Key_Space, Qt::NoModifier},
                {"F4", Qt::Key_F4, Qt::NoModifier},
                {"Alt+Down", Qt::Key_Down, Qt::AltModifier}};
    const QByteArray before = env.school.readFile(classPath());
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        frmClasses* w = open();
        w->ShowClass(1); // "Level 1"
        w->txtComments->setFocus();
        if (k.key == Qt::Key_Space)
            TypeInto(w->txtComments, " "); // X gives Space its blank
        else
            ChordAsX(w->txtComments, k.key, k.modifiers);
        ASSERT_TRUE(w->Combo1->isVisible());
        EXPECT_TRUE(w->txtComments->isHidden());
        EXPECT_EQ(QApplication::focusWidget(), w->Combo1);
        EXPECT_EQ(w->Combo1->currentText(), "Level 1");
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.school.readFile(classPath()), before);
        nav.unload("frmClasses");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmClasses* w = open();
    w->ShowClass(1);
    w->txtComments->setFocus();
    KeyAsX(w->txtComments, Qt::Key_F4);
    KeyAsX(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(w->Combo1->currentText(), "Level 2");
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    ChordAsX(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored(1).commentIndex() == 2; }, 1000));
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(w->txtComments->text(), "Level 2");
}

TEST_F(ClassWindowTest, DeleteRefusedWithStudentsAndWithAStaleCount) {
    frmClasses* w = open();
    const QByteArray before = env.school.readFile(classPath());
    env.fakes.dialogs.expectMessage("Class Deletion Error", Answer::OK,
                                    "There are  1 Students in this class.");
    w->cmdDelete->click();
    EXPECT_EQ(env.school.readFile(classPath()), before);
    EXPECT_TRUE(w->lblHelp[6]->isHidden());

    // Class 3 says 0, but a student holds it: counted, written, refused.
    env.fakes.dialogs.expectInput("What Class?", QStringLiteral("3"),
                                  "Enter the Number of the Class you want to go to.");
    w->cmdGoTo->click();
    ASSERT_EQ(w->shownClass(), 3);
    EXPECT_EQ(w->lblNumInClass->text(), "0*");
    env.fakes.dialogs.expectMessage("Class Deletion Error", Answer::OK, "There are  1 Students");
    w->cmdDelete->click();
    EXPECT_EQ(stored(3).Enrolled, 1);
    EXPECT_EQ(stored(3).Description.trimmed(), "Jazz");
    EXPECT_EQ(w->lblNumInClass->text(), "1*");
}

TEST_F(ClassWindowTest, CloseTwiceThenDeleteAnEmptyClass) {
    frmClasses* w = open();
    w->cmdNext->click(); // class 2
    env.fakes.dialogs.expectMessage("Closing & ReOpening A Class . . .")
        .expectMessage("Brelvano Ok . . .");
    w->cmdClose->click();
    EXPECT_EQ(stored(2).ClassData, QStringLiteral("X04535.00") + QChar(0));
    EXPECT_EQ(w->lblNumInClass->text(), "1*");
    EXPECT_FALSE(w->lblHelp[6]->isHidden());
    env.fakes.dialogs.expectMessage("Closing & ReOpening A Class . . .")
        .expectMessage("Brelvano Ok . . .");
    w->cmdClose->click();
    EXPECT_EQ(stored(2).ClassData, QChar(0) + QStringLiteral("04535.00") + QChar(0));
    EXPECT_EQ(w->lblNumInClass->text(), "1");

    // Emptied first, then deleted: the record keeps its sort key.
    env.fakes.dialogs.expectMessage("Permission to Empty A Class", Answer::OK,
                                    "Remove all students from Class 2?")
        .expectMessage("Delete A Class", Answer::Yes, "Ok to Delete Class  2?");
    w->cmdEmpty->click();
    EXPECT_FALSE(w->cmdEmpty->isEnabled());
    w->cmdDelete->click();
    EXPECT_EQ(stored(2).Number, "0   ");
    EXPECT_EQ(stored(2).SortKey, "1*170"); // as the saves wrote it
    EXPECT_EQ(w->txtDesc->text(), "Deleted");
    EXPECT_EQ(w->Label2->text(), "2 Classes");
}

// Emptying clears the slot that holds the class; leaving then brings every
// student's minutes up to date and asks for the student window's refresh.
TEST_F(ClassWindowTest, EmptyThenLeaveRecomputesMinutes) {
    frmClasses* w = open();
    w->cmdNext->click(); // class 2, held by student 1 in slot 2
    const StudentRecord s1 = student(1);
    env.fakes.dialogs.expectMessage("Permission to Empty A Class", Answer::Cancel);
    w->cmdEmpty->click();
    EXPECT_EQ(student(1).encode(), s1.encode());
    EXPECT_TRUE(w->lblHelp[6]->isHidden());
    EXPECT_EQ(env.fakes.dialogs.shown().back().defaultButton, 2);

    env.fakes.dialogs.expectMessage("Permission to Empty A Class", Answer::OK);
    w->cmdEmpty->click();
    EXPECT_EQ(student(1).Classes[0], 1);
    EXPECT_EQ(student(1).Classes[1], 1);
    EXPECT_EQ(student(1).Classes[2], 0);
    EXPECT_EQ(stored(2).Enrolled, 0);
    EXPECT_EQ(w->lblNumInClass->text(), "0");
    EXPECT_FALSE(w->lblHelp[6]->isHidden());
    EXPECT_EQ(student(1).ClassMinutes, 90); // until the window is left

    env.fakes.dialogs.expectMessage("Important: REFRESH!", Answer::OK,
                                    "Please don't forget to press <Shift>/<F5> in the SRD");
    w->cmdEscape->click();
    EXPECT_EQ(student(1).ClassMinutes, 45);
    EXPECT_EQ(student(2).ClassMinutes, 60);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(env.state.handOver.CallerCode, "");
}

TEST_F(ClassWindowTest, LeavingWithoutChangesWritesNothing) {
    const QByteArray classes = env.school.readFile(classPath());
    const QByteArray students = env.school.readFile(studentsPath());
    frmClasses* w = open();
    w->cmdNext->click();
    w->cmdPrevious->click();
    w->cmdPrevious->click(); // wraps to the last record
    EXPECT_EQ(w->shownClass(), 4);
    w->close(); // the close box runs Esc
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(env.school.readFile(classPath()), classes);
    EXPECT_EQ(env.school.readFile(studentsPath()), students);
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
}

TEST_F(ClassWindowTest, RefreshCountsTheClassAgain) {
    frmClasses* w = open();
    w->ShowClass(3);
    EXPECT_EQ(w->lblNumInClass->text(), "0*");
    env.fakes.dialogs.expectMessage(
        "Refresh Class Registration Statistics - DONE", Answer::OK,
        "Finished checking Class 3 population for accurate number of students currently "
        "registered.");
    QTest::keyClick(w, Qt::Key_F7);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(stored(3).Enrolled, 1);
    EXPECT_EQ(w->lblNumInClass->text(), "1*");
    EXPECT_TRUE(w->cmdEmpty->isEnabled());
}

// F7 shows the class again from the file: what was typed is settled first,
// as Ctrl+X settles it. Yes stays with the typing and counts nothing; No
// drops it and counts.
TEST_F(ClassWindowTest, RefreshSettlesWhatWasTypedFirst) {
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(static_cast<int>(answer));
        frmClasses* w = open();
        w->ShowClass(3);
        type(w->txtDesc, "Jazz II");
        env.fakes.dialogs.expectMessage(
            "Class Data Has Changed", answer,
            "Some of this class data has changed since you displayed it.");
        if (answer == Answer::No)
            env.fakes.dialogs.expectMessage("Refresh Class Registration Statistics - DONE");
        QTest::keyClick(w->txtDesc, Qt::Key_F7);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(stored(3).Description.trimmed(), "Jazz");
        EXPECT_EQ(stored(3).Enrolled, answer == Answer::No ? 1 : 0);
        EXPECT_EQ(w->txtDesc->text(), answer == Answer::No ? "Jazz" : "Jazz II");
        env.state.RecordChanged = 0;
        w->cmdEscape->click();
        nav.unload("frmClasses");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A time the field refuses on leaving keeps the focus whatever key leaves it:
// the box says so once and the key does not go on, as a click into another
// field would not move there.
TEST_F(ClassWindowTest, ARefusedTimeHoldsEveryKeyThatLeavesIt) {
    const QByteArray before = env.school.readFile(classPath());
    const struct {
        const char* way;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } ways[] = {{"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
                {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
                {"F7", Qt::Key_F7, Qt::NoModifier},
                {"Alt+S", Qt::Key_S, Qt::AltModifier},
                {"Alt+N", Qt::Key_N, Qt::AltModifier}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        frmClasses* w = open();
        type(w->txtTime, "6:15P-7:45P");
        env.fakes.dialogs.expectMessage("Entering Class Time . . .", Answer::OK,
                                        "The CORRECT FORM for entering class times is:");
        KeyAsX(w->txtTime, way.key, way.modifiers);
        QTest::qWait(200); // a button pressed by its access key acts a moment later
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(w->shownClass(), 1);
        EXPECT_FALSE(w->newClassMode());
        EXPECT_EQ(w->txtTime->text(), "");
        EXPECT_EQ(w->focusWidget(), w->txtTime);
        EXPECT_EQ(env.school.readFile(classPath()), before);
        env.state.RecordChanged = 0;
        w->cmdEscape->click();
        nav.unload("frmClasses");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A window key pressed in the open comment list closes it onto the comment
// box and leaves the caret in a box the user sees, never nowhere.
TEST_F(ClassWindowTest, AWindowKeyInTheCommentListLeavesTheCaretInABox) {
    frmClasses* w = open();
    w->ShowClass(2);
    QTest::mouseDClick(w->txtComments, Qt::LeftButton);
    ASSERT_TRUE(w->Combo1->isVisible());
    ASSERT_TRUE(w->Combo1->hasFocus());
    KeyAsX(w->Combo1, Qt::Key_X, Qt::ControlModifier);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(w->shownClass(), 3);
    EXPECT_TRUE(w->Combo1->isHidden());
    QWidget* caret = w->focusWidget();
    ASSERT_NE(caret, nullptr);
    EXPECT_NE(caret, w);
    EXPECT_TRUE(caret->isVisible());
}

// The comment list opens on the class's own comment; left without another
// choice it changes nothing: no question on leaving, and a save of another
// field keeps the comment. Another entry chosen is the class's new comment.
TEST_F(ClassWindowTest, TheCommentListOpensOnTheClassesOwnComment) {
    QList<ClassRecord> classes = env.school.readRecords<ClassRecord>(classPath());
    classes[1].setCommentIndex(2); // class 2: "Level 2"
    QFile::remove(classPath());
    env.school.appendRecords(classPath(), classes);
    struct Case {
        int cls;
        const char* comment;
    };
    for (const Case& c : {Case{2, "Level 2"}, Case{3, " "}, Case{1, "Level 1"}}) {
        SCOPED_TRACE(c.comment);
        frmClasses* w = open();
        w->ShowClass(c.cls);
        const QByteArray before = env.school.readFile(classPath());
        QTest::mouseDClick(w->txtComments, Qt::LeftButton);
        ASSERT_TRUE(w->Combo1->isVisible());
        // The blank entry (no comment) shows as an empty line.
        EXPECT_EQ(w->Combo1->currentText(), QString(c.comment).trimmed());
        QTest::mouseClick(w->txtTeacher, Qt::LeftButton);
        EXPECT_TRUE(w->Combo1->isHidden());
        EXPECT_EQ(w->txtComments->text(), c.comment);
        EXPECT_EQ(env.state.RecordChanged, 0);
        // Esc asks nothing.
        KeyAsX(w->txtTeacher, Qt::Key_Escape);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(env.school.readFile(classPath()), before);
        nav.unload("frmClasses");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Looked at, then another field saved: the comment stays.
        w = open();
        w->ShowClass(c.cls);
        QTest::mouseDClick(w->txtComments, Qt::LeftButton);
        type(w->txtTeacher, "Mr Ray");
        env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
        w->cmdSave->click();
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(stored(c.cls).Teacher.trimmed(), "Mr Ray");
        // The comment index, the last byte of the class data, as it was.
        const qsizetype commentAt = (c.cls - 1) * 80 + 79;
        EXPECT_EQ(env.school.readFile(classPath()).at(commentAt), before.at(commentAt));
        EXPECT_EQ(stored(c.cls).commentIndex(), c.cls == 3 ? 0 : c.cls);
        env.fakes.dialogs.expectMessage("Important: REFRESH!");
        w->cmdEscape->click();
        env.fakes.dialogs.verifyAllUsed();
        nav.unload("frmClasses");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Another entry chosen and the list left: Esc asks about the comments.
    frmClasses* w = open();
    w->ShowClass(2);
    QTest::mouseDClick(w->txtComments, Qt::LeftButton);
    w->Combo1->setCurrentIndex(3);
    env.fakes.dialogs.expectMessage("Class Data Has Changed", Answer::Yes,
                                    "The Class Comments have changed");
    KeyAsX(w->Combo1, Qt::Key_Escape);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(w->isVisible());
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(stored(2).commentIndex(), 3);
}

// -1 and 2 ask with their own texts; Yes stays, No moves on, Cancel leaves
// (recomputing while the reminder shows). Escape and the close box stay with
// the changes, as Yes does.
TEST_F(ClassWindowTest, PendingChangesAreSettledBeforeMoving) {
    using Dismissal = FakeDialogs::Dismissal;
    struct Case {
        bool comment;
        Answer answer;
        int shownAfter; // 0: the window was left
        const char* text;
        std::optional<Dismissal> dismissed = std::nullopt;
    };
    const char* fields = "Some of this class data has changed since you displayed it.";
    const char* comment = "The Class Comments have changed since you originally displayed";
    for (const Case& c : {Case{false, Answer::Yes, 1, fields}, Case{false, Answer::No, 2, fields},
                          Case{true, Answer::Yes, 1, comment}, Case{true, Answer::No, 2, comment},
                          Case{false, Answer::Cancel, 0, fields},
                          Case{true, Answer::Cancel, 0, comment},
                          Case{false, Answer::Yes, 1, fields, Dismissal::Escape},
                          Case{true, Answer::Yes, 1, comment, Dismissal::CloseBox}}) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(static_cast<int>(c.answer));
        SCOPED_TRACE(c.dismissed ? "pushed away" : "answered");
        frmClasses* w = open();
        if (c.comment) {
            QTest::mouseDClick(w->txtComments, Qt::LeftButton);
            EXPECT_TRUE(w->Combo1->isVisible());
            EXPECT_EQ(w->Combo1->currentText(), "Level 1");
            w->Combo1->setCurrentIndex(2); // "Level 2" chosen, and the list left
            QTest::mouseClick(w->txtDesc, Qt::LeftButton);
            EXPECT_EQ(w->txtComments->text(), "Level 2");
            EXPECT_EQ(env.state.RecordChanged, 2);
        } else {
            w->txtTeacher->setFocus();
            QTest::keyClicks(w->txtTeacher, "x");
            EXPECT_EQ(env.state.RecordChanged, -1);
        }
        if (c.answer == Answer::Cancel) {
            // A change already made to the file is followed up on the way out.
            w->lblHelp[6]->show();
            env.fakes.dialogs.expectMessage("Class Data Has Changed", c.answer, c.text)
                .expectMessage("Important: REFRESH!");
        } else if (c.dismissed) {
            env.fakes.dialogs.expectMessageDismissed("Class Data Has Changed", *c.dismissed, c.text);
        } else {
            env.fakes.dialogs.expectMessage("Class Data Has Changed", c.answer, c.text);
        }
        w->cmdNext->click();
        env.fakes.dialogs.verifyAllUsed();
        if (c.shownAfter == 0) {
            EXPECT_FALSE(w->isVisible());
            EXPECT_TRUE(mainWindow.isEnabled());
        } else {
            EXPECT_EQ(w->shownClass(), c.shownAfter);
            EXPECT_EQ(env.state.RecordChanged, c.answer == Answer::Yes ? (c.comment ? 2 : -1) : 0);
            env.state.RecordChanged = 0;
            w->cmdEscape->click();
        }
        nav.unload("frmClasses");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // GoTo settles too.
    frmClasses* w = open();
    type(w->txtDesc, "Ballet 1");
    env.fakes.dialogs.expectMessage("Class Data Has Changed", Answer::No)
        .expectInput("What Class?", QStringLiteral("9"));
    w->cmdGoTo->click();
    EXPECT_EQ(w->shownClass(), 1);
    EXPECT_EQ(w->txtDesc->text(), "Ballet 1"); // not found: nothing shown again
    EXPECT_EQ(stored(1).Description.trimmed(), "Ballet I");
}

TEST_F(ClassWindowTest, EscInNewClassModeKeepsTheTypedFields) {
    frmClasses* w = open();
    w->cmdAdd->click();
    QTest::keyClick(w->txtDay, Qt::Key_3);
    QTest::keyClicks(w->txtTime, "2:00P-3:00");
    env.fakes.dialogs.expectMessage("Class Data Has Changed", Answer::No);
    w->cmdEscape->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->newClassMode());
    EXPECT_TRUE(w->cmdNext->isEnabled());
    EXPECT_TRUE(w->mnuOptions->isEnabled());
    EXPECT_EQ(w->txtDay->text(), "Wed");
    // Another class shown: its later save must not write a new attendance sheet.
    w->cmdNext->click();
    type(w->txtTeacher, "Mr Ray");
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->cmdSave->click();
    EXPECT_FALSE(QFile::exists(attendPath()));
}

// A new class left by Esc before it was saved is no class on file: Delete and
// Close beep and ask nothing, CLASS.DAT stays as it was, and a Save then still
// makes the class, which Delete then asks about.
TEST_F(ClassWindowTest, ANewClassLeftUnsavedIsNoClassToDeleteOrClose) {
    frmClasses* w = open();
    const QByteArray before = env.school.readFile(classPath());
    w->cmdAdd->click();
    const int number = w->shownClass();
    w->cmdEscape->click(); // nothing typed: nothing asked
    ASSERT_FALSE(w->newClassMode());
    ASSERT_TRUE(w->cmdDelete->isEnabled());
    w->cmdDelete->click();
    w->cmdClose->click();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(env.school.readFile(classPath()), before);
    EXPECT_EQ(w->shownClass(), number);

    QTest::keyClick(w->txtDay, Qt::Key_3);
    type(w->txtTime, "2:00P-3:00");
    type(w->txtDesc, "Tap");
    type(w->txtTeacher, "Mr Ray");
    type(w->txtStudio, "A");
    type(w->txtLength, "045");
    // Nor is it a class to count again: F7 beeps and reads nothing.
    const int beeps = env.fakes.dialogs.beeps();
    QTest::keyClick(w->txtLength, Qt::Key_F7);
    EXPECT_EQ(env.fakes.dialogs.beeps(), beeps + 1);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(env.school.readFile(classPath()), before);
    EXPECT_EQ(w->txtTeacher->text(), "Mr Ray");
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->cmdSave->click();
    env.fakes.dialogs.verifyAllUsed();
    ASSERT_EQ(w->shownClass(), number);
    env.fakes.dialogs.expectMessage("Delete A Class", Answer::No);
    w->cmdDelete->click();
    env.fakes.dialogs.verifyAllUsed();
}

TEST_F(ClassWindowTest, CommentsChosenCreatedRefusedResetAndRemoved) {
    frmClasses* w = open();
    const QString file = env.school.inData("ClassComments.txt");
    EXPECT_EQ(w->Combo1->count(), 4);

    // A new comment typed into the list is appended and stored with the class.
    QTest::mouseDClick(w->txtComments, Qt::LeftButton);
    w->Combo1->setEditText("Pointe");
    w->txtDesc->setFocus();
    EXPECT_TRUE(w->Combo1->isHidden());
    EXPECT_EQ(w->txtComments->text(), "Pointe");
    EXPECT_EQ(env.school.readFile(file),
              "\" \"\r\n\"Level 1\"\r\n\"Level 2\"\r\n\"by Audition\"\r\n\"Pointe\"\r\n");
    EXPECT_EQ(w->Combo1->count(), 5);
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->cmdSave->click();
    EXPECT_EQ(stored(1).commentIndex(), 4);
    EXPECT_EQ(w->txtComments->text(), "Pointe");

    // An existing one is chosen by its text.
    QTest::mouseDClick(w->txtComments, Qt::LeftButton);
    w->Combo1->setCurrentIndex(3);
    QTest::keyClick(w->Combo1, Qt::Key_Return);
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->cmdSave->click();
    EXPECT_EQ(stored(1).commentIndex(), 3);
    EXPECT_EQ(comments().size(), 5);

    // A double quote would break the file: refused, the comment shown kept.
    QTest::mouseDClick(w->txtComments, Qt::LeftButton);
    w->Combo1->setEditText("6\" heels");
    env.fakes.dialogs.expectMessage("Entering and Creating Class Comments", Answer::OK,
                                    "double quote");
    w->txtDesc->setFocus();
    EXPECT_EQ(w->txtComments->text(), "by Audition");
    EXPECT_EQ(comments().size(), 5);

    // The right button on "Comments" resets the list; the class loses its comment.
    env.fakes.dialogs.expectMessage("Comments List", Answer::Yes, "except for the three default")
        .expectMessage("Brelvano Ok . . .");
    QTest::mouseClick(w->lblComments, Qt::RightButton);
    EXPECT_EQ(env.fakes.dialogs.shown().back().title, "Brelvano Ok . . .");
    EXPECT_EQ(env.school.readFile(file),
              "\" \"\r\n\"Level 1\"\r\n\"Level 2\"\r\n\"by Audition\"\r\n");
    EXPECT_EQ(w->Combo1->count(), 4);
    EXPECT_EQ(stored(1).commentIndex(), 0);
    EXPECT_EQ(w->txtComments->text(), " ");

    // Removing the comments of every class.
    ClassRecord two = stored(2);
    two.setCommentIndex(2);
    ASSERT_TRUE(WriteClassRecord(env.ctx, 2, two));
    env.fakes.dialogs.expectMessage("Remove Comments?", Answer::OK,
                                    "About to remove comments from all of your \r\n0000-00, "
                                    "Studio 1 classes.")
        .expectMessage("Brelvano Ok . . .");
    w->action("mnuRemoveCommentsFromAllClasses")->trigger();
    EXPECT_EQ(stored(2).commentIndex(), 0);
    EXPECT_EQ(stored(2).ClassData.left(9), QChar(0) + QStringLiteral("04535.00"));
}

// A year with no classes yet: no student holds one.
TEST_F(ClassWindowTest, AnEmptyClassFile) {
    env.school.writeFile(classPath(), QByteArray());
    env.school.writeFile(studentsPath(), QByteArray());
    env.school.appendRecords(studentsPath(),
                             QList<StudentRecord>{makeStudent(1, "Adams, Amy"),
                                                  makeStudent(2, "Baker, Bo")});
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    frmClasses* w = open();
    EXPECT_FALSE(w->cmdSave->isEnabled());
    EXPECT_FALSE(w->cmdDelete->isEnabled());
    EXPECT_EQ(w->Label2->text(), "0 Classes");
    const int beeps = env.fakes.dialogs.beeps();
    w->cmdNext->click();
    w->cmdPrevious->click();
    w->cmdClose->click();
    EXPECT_EQ(env.fakes.dialogs.beeps(), beeps + 3);
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
    w->cmdAdd->click();
    EXPECT_EQ(w->lblClassNum->text(), "  1 ");
    EXPECT_TRUE(w->cmdSave->isEnabled());
}

// Damage met while showing: the repair only on Yes, then the window is left.
TEST_F(ClassWindowTest, DamagedClassDataIsRepairedOnYes) {
    ClassRecord two = stored(2);
    two.ClassData = QChar(0) + QStringLiteral("0459E999") + QChar(0);
    ASSERT_TRUE(WriteClassRecord(env.ctx, 2, two));
    frmClasses* w = open();
    env.fakes.dialogs.expectMessage("Class Data Error", Answer::OK, "Error 6 Overflow.")
        .expectMessage("Class Data Problem", Answer::Yes, "serious problem with some data in Class 2.")
        .expectMessage("Class Data Problem", Answer::OK, "Brelvano has fixed the problem");
    w->cmdNext->click();
    QCoreApplication::processEvents();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(stored(2).ClassData, QStringLiteral("000000000") + QChar(0));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
}

// Once the comment box shows its list box, F4 or Alt+Down drops the list, as
// its arrow does: the list taking the focus is no leaving of the box. Esc
// there closes the list only; Enter takes the line, and Save stores it.
TEST_F(ClassWindowTest, TheCommentListDropsByTheKeysAndEscClosesOnlyIt) {
    for (Qt::KeyboardModifiers alt : {Qt::KeyboardModifiers(Qt::NoModifier),
                                      Qt::KeyboardModifiers(Qt::AltModifier)}) {
        const Qt::Key drop = alt ? Qt::Key_Down : Qt::Key_F4;
        SCOPED_TRACE(alt ? "Alt+Down" : "F4");
        const QByteArray before = env.school.readFile(classPath());
        frmClasses* w = open();
        w->ShowClass(1); // "Level 1"
        w->txtComments->setFocus();
        ChordAsX(w->txtComments, drop, alt);
        ASSERT_TRUE(w->Combo1->isVisible());
        ChordAsX(QApplication::focusWidget(), drop, alt);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->Combo1->view()->isVisible(); }, 1000));
        EXPECT_TRUE(w->Combo1->isVisible());
        EXPECT_EQ(env.state.RecordChanged, 0);

        KeyAsX(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->Combo1->view()->isVisible(); }, 1000));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->Combo1->isVisible());
        EXPECT_EQ(w->Combo1->currentText(), "Level 1");
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.school.readFile(classPath()), before);

        ChordAsX(QApplication::focusWidget(), drop, alt);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->Combo1->view()->isVisible(); }, 1000));
        KeyAsX(QApplication::focusWidget(), Qt::Key_Down);
        KeyAsX(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->Combo1->view()->isVisible(); }, 1000));
        EXPECT_EQ(w->Combo1->currentText(), "Level 2");
        env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                        "Operation has been completed.");
        ChordAsX(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return stored(1).commentIndex() == 2; }, 1000));
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(w->txtComments->text(), "Level 2");

        // Back to the first comment for the next key.
        QList<ClassRecord> classes = env.school.readRecords<ClassRecord>(classPath());
        classes[0].setCommentIndex(1);
        QFile::remove(classPath());
        env.school.appendRecords(classPath(), classes);
        nav.unload("frmClasses");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// With a screen reader's bus running, Qt's bridge to it takes each key the
// display sends and posts it again once the bus answers, and Qt looks for a
// window key a second time for the copy. Esc in the open comment list: the
// list took it and closed as the display sent it, and the second look found
// the window's own Esc, which closed the window behind it. A key's window key
// is looked for once: the list closes alone, and the window stays with its
// edit, nothing asked, nothing stored.
TEST_F(ClassWindowTest, WithTheBusRunningEscInTheCommentListClosesOnlyTheList) {
    const QByteArray before = env.school.readFile(classPath());
    frmClasses* w = open();
    w->ShowClass(1); // "Level 1"
    type(w->txtDesc, "Ballet One");
    w->txtComments->setFocus();
    KeyOnDisplay(Qt::Key_Tab); // on, to come back by Shift+Tab
    ASSERT_NE(QApplication::focusWidget(), w->txtComments);

    KeysByTheBus bus;
    KeyOnDisplay(Qt::Key_Backtab, Qt::ShiftModifier);
    bus.passOn();
    ASSERT_EQ(QApplication::focusWidget(), w->txtComments);
    for (int press = 0; press < 2; ++press) {
        KeyOnDisplay(Qt::Key_F4);
        bus.passOn();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Combo1->view()->isVisible(); }, 1000));
    KeyOnDisplay(Qt::Key_Escape);
    bus.passOn();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->Combo1->view()->isVisible(); }, 1000));
    QTest::qWait(50);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtDesc->text(), "Ballet One");
    EXPECT_EQ(w->Combo1->currentText(), "Level 1");
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(env.school.readFile(classPath()), before);
}

// Tab and Shift+Tab walk every control shown, in the screen's order, both ways:
// from Amount on to Comments and New, and back to Description, Teacher and Day.
// Enter in Amount still goes to Save. Nothing is written by walking.
TEST_F(ClassWindowTest, TabAndShiftTabWalkEveryShownControl) {
    frmClasses* w = open();
    const QByteArray before = env.school.readFile(classPath());
    struct Case {
        const char* name;
        bool newClass;
    };
    for (const Case c : {Case{"class 1", false}, Case{"a new class", true}}) {
        SCOPED_TRACE(c.name);
        if (c.newClass) {
            w->cmdAdd->click();
            QTest::keyClick(w->txtDay, Qt::Key_2); // Tue, then on to Time
            QTest::keyClicks(w->txtTime, "4:00P-4:45");
        }
        std::vector<QWidget*> order{w->txtDay,     w->txtTime,   w->txtDesc,  w->txtTeacher,
                                    w->txtStudio,  w->txtLength, w->txtAmount, w->txtComments};
        for (QPushButton* b : {w->cmdAdd, w->cmdSave, w->cmdDelete, w->cmdEmpty, w->cmdClose,
                               w->cmdGoTo, w->cmdPrevious, w->cmdNext, w->cmdListClasses,
                               w->cmdEscape})
            if (b->isEnabled())
                order.push_back(b);
        w->txtDay->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> forward{QApplication::focusWidget()};
        for (std::size_t i = 1; i <= order.size(); ++i) {
            KeyAsX(QApplication::focusWidget(), Qt::Key_Tab);
            forward.push_back(QApplication::focusWidget());
        }
        std::vector<QWidget*> expected = order;
        expected.push_back(w->txtDay); // round again
        EXPECT_EQ(forward, expected);
        std::vector<QWidget*> backward{QApplication::focusWidget()};
        for (std::size_t i = 1; i <= order.size(); ++i) {
            BacktabAsX(QApplication::focusWidget(), Qt::NoModifier);
            backward.push_back(QApplication::focusWidget());
        }
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(backward, expected);
        w->txtAmount->setFocus(Qt::TabFocusReason);
        KeyAsX(w->txtAmount, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), w->cmdSave);
    }
    EXPECT_TRUE(env.fakes.dialogs.shown().empty());
    EXPECT_EQ(env.school.readFile(classPath()), before);
}
