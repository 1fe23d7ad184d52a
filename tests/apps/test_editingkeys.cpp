/*
 * Opens windows from several parts of the program over fake services and sends real key events and
 * pastes to one text box in each. A fixture struct writes the data its window needs, opens the
 * window and brings it to the point where the box can be used. An opener function then wraps
 * fixture, fakes and box in an Opened, which keeps the window alive while a test works on it. The
 * two tests are loops over tables of cases that open a fresh window for each case tried, then
 * compare the box's text, the clipboard or the dialogs shown with what the row says.
 */
#include "core/files/layouts/nonstudrecord.h"
#include "core/windows/frmPassWord.h"
#include "core/windows/navigator.h"
#include "income/moneyschool.h"
#include "income/windows/frmApportion1.h"
#include "namesfile/contacts.h"
#include "namesfile/namesenv.h"
#include "namesfile/windows/frmSRD.h"
#include "platform/qt/gridcontrol.h"
#include "receivables/eftschool.h"
#include "receivables/windows/frmEFT.h"
#include "records/attendanceschool.h"
#include "records/classeswindowhost.h"
#include "records/studentfields.h"
#include "records/studentschool.h"
#include "records/windows/frmAttend.h"
#include "records/windows/frmClasses.h"
#include "records/windows/frmEMailAddresses.h"
#include "records/windows/frmMemo2.h"
#include "records/windows/frmNewRecord.h"
#include "records/windows/frmSRD.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Delete and the editing shortcuts of a text box, sent as X sends them (Delete
// with character 127, Ctrl+C with character 3), in every box whose key rule
// looks at more than Enter: they do what they do in any text box and never
// reach the rule.

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// A box on screen and what keeps it there: its window, the window's school.
struct Opened {
    // Holds a fixture of whatever type: a shared_ptr<void> made from a typed one still runs the
    // right destructor. The two pointers below are borrowed from that fixture and are good only
    // while this is held.
    std::shared_ptr<void> keep;
    FakeServices* fakes = nullptr;
    QLineEdit* box = nullptr;
};

// Ann Smith (57) of 2024-25, codes "%AB", opened in the student window from a
// stand-in main window, with the windows it opens.
struct StudentWindow : SchoolEnv {
    // Built from the state in the SchoolEnv base, which exists before any member does.
    Navigator nav{state};
    QWidget mainWindow;
    frmSRD* srd = nullptr;

    StudentWindow() : SchoolEnv("2024-25") {
        state.access = AccessState{2, true};
        state.config.YearList = {"2024-25"};
        state.config.LocationCount = 1;
        StudentRecord ann = makeStudent(57, "Smith, Ann");
        ann.Codes = "%AB ";
        // The student must be on file before the window opens and is asked for number 57.
        school.appendRecords(school.inYearStudio("STUDENTS.DAT"), QList<StudentRecord>{ann});
        school.writeFile(school.inData("LastNums.DAT"), "120\r\n45\r\n");
        QDir().mkpath(school.inData("NonStud"));
        ctx.navigator = &nav;
        // The student window is opened with caller code "M", and the next line ties that code to
        // this name, so both must be registered before nav.open.
        nav.registerWindow("frmMainMenu", [this] { return &mainWindow; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmSRD::registerWith(nav, ctx, {});
        frmEMailAddresses::registerWith(nav, ctx);
        srd = qobject_cast<frmSRD*>(nav.open(&mainWindow, "frmSRD", "M"));
        // A constructor cannot use ASSERT_NE, since that macro returns from the function, so the
        // failure is noted and the if below guards the pointer.
        EXPECT_NE(srd, nullptr);
        if (srd) {
            EXPECT_TRUE(srd->ShowStudentByNumber(57));
        }
    }
    ~StudentWindow() {
        // Gathered as QPointers because deleting one window may delete another in the list; its
        // entry then turns null, and deleting null does nothing.
        QList<QPointer<QWidget>> opened;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmNewRecord*>(w) || qobject_cast<frmMemo2*>(w))
                opened.append(w);
        for (const QPointer<QWidget>& w : opened)
            delete w.data();
        // The window opened from the student window is unloaded before the student window itself.
        nav.unload("frmEMailAddresses");
        nav.unload("frmSRD");
        // Deletions put off with deleteLater run now, while the navigator, the main window and the
        // school's state still exist. Left pending, they could run after those are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Opens the student window and lets the given function pick or open the box. When the window did
// not open, the function is not called and the box is null, which the tests catch with ASSERT_NE.
Opened InStudentWindow(const std::function<QLineEdit*(StudentWindow&)>& box) {
    auto env = std::make_shared<StudentWindow>();
    QLineEdit* b = env->srd ? box(*env) : nullptr;
    return {env, &env->fakes, b};
}

// Goes through the menu as a user would, then asks the navigator for the window it opened. The
// cast gives null when there is none, so a failed opening ends as a null box and not a crash.
QLineEdit* EMailBox(StudentWindow& e, int i) {
    e.srd->action("mnuEMail")->trigger();
    auto* w = qobject_cast<frmEMailAddresses*>(e.nav.window("frmEMailAddresses"));
    return w ? w->txtAddress[std::size_t(i)] : nullptr;
}

// Opens the memo window and runs its Add before handing over a box, since the tests need one that
// is visible and enabled. The table uses index 0 for the initials and 1 for the note.
QLineEdit* MemoBox(StudentWindow& e, int i) {
    e.srd->action("mnuMemo2")->trigger();
    frmMemo2* w = e.srd->memo2Window();
    if (!w)
        return nullptr;
    w->mnuAdd_Click();
    return w->txtMemo2[std::size_t(i)];
}

// Looks for the new-record window by type among the top-level widgets and passes over a hidden
// one. The search starts after click() returns, so it relies on that window being shown without
// blocking.
QLineEdit* NewStudentBox(StudentWindow& e, bool last) {
    e.srd->cmdMenu[2]->click();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<frmNewRecord*>(w); d && d->isVisible())
            return last ? d->txtLastName : d->txtFirstName;
    }
    return nullptr;
}

// The classes window on a single class, Monday Tap. The navigator is declared before the host
// because the host is built from it, and the class is written to file before the host opens the
// window.
struct ClassesWindow : SchoolEnv {
    Navigator nav{state};
    ClassesWindowHost host{nav, ctx};
    frmClasses* w = nullptr;
    ClassesWindow() : SchoolEnv("2024-25") {
        ctx.navigator = &nav;
        school.appendRecords(
            school.inYearStudio("CLASS.DAT"),
            QList<ClassRecord>{makeClass(1, "Mon", " 4:00P- 5:00P", "Tap", "1*164", 60, "40")});
        w = host.open();
    }
};

// The box is named by a pointer to member, such as &frmClasses::txtDay, and read from the window
// only once that exists. One opener therefore serves the day, the time and the amount.
Opened InClassesWindow(QLineEdit* frmClasses::*box) {
    auto env = std::make_shared<ClassesWindow>();
    return {env, &env->fakes, env->w ? env->w->*box : nullptr};
}

// Class 1 of the attendance window, the editor over Amy's second mark.
struct AttendanceWindow : AttendanceSchool {
    Navigator nav{state};
    QWidget mainWindow;
    frmAttend* w = nullptr;
    AttendanceWindow() {
        ctx.navigator = &nav;
        nav.registerWindow("frmMainMenu", [this] { return &mainWindow; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmAttend::registerWith(nav, ctx, {});
        classes({makeClass(1, "Tue", " 4:00P-4:45", "Ballet I", "2*164", 45, "30.00", 1)});
        students({pupil(5, "Adams, Amy", {1})});
        // One pupil, number 5, with two dates: her mark for 09/01 is "P" and the one for 09/08 is
        // empty.
        sheets({{1, sheet({"09/01", "09/08"}, {5}, {{"P", ""}})}});
        state.handOver.HandOverValue = 0;
        w = qobject_cast<frmAttend*>(nav.open(&mainWindow, "frmAttend", "M"));
        // Leaving early keeps w null; the openers below turn that into a null box.
        if (!w)
            return;
        w->action("mnuClassRecord")->trigger();
        // The double-click handler takes no row, so the class has to be the current one before it
        // is called.
        w->lstClasses->setCurrentRow(0);
        w->lstClasses_DblClick();
        // Making the cell current brings the editor Text1 over it. Column 2 is the second date,
        // 09/08, so the editor starts on the empty mark.
        w->Grid1->setCurrentCell(1, 2);
    }
    ~AttendanceWindow() {
        nav.unload("frmAttend");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Jo's transaction over three classes, slot 1 chosen.
struct ApportionWindow : MoneySchool {
    std::unique_ptr<frmApportion1> w;
    ApportionWindow() {
        DirectPostingWrites setUp;
        TransactionRecord jo = transaction(Sep3, 57, 1, "90", "90", 3, "1001", "SEPT");
        jo.ApportionClass[1] = 12;
        jo.ApportionAmount[1] = money("90");
        env.school.appendRecords(trans(), QList<TransactionRecord>{jo});
        env.school.writeFile(env.school.inYearStudio("CLASS.DAT"), QByteArray(20 * 80, ' '));
        // No navigator opens this window, so the caller code is set by hand, and Form_Load is
        // called by hand before the window is shown.
        st.handOver.CallerCode = "M";
        w = std::make_unique<frmApportion1>(ctx);
        w->Form_Load();
        w->show();
        // The list counts rows from 0 and the apportionment slots count from 1, so row 0 is slot
        // 1, the one holding class 12 and 90.
        w->ListView1_Click(0);
    }
};

// A new EFT entry's window.
struct EftEntryWindow : EftSchool {
    QWidget opener;
    Navigator nav{st};
    frmEFTRecord* record = nullptr;
    EftEntryWindow() {
        ctx.navigator = &nav;
        nav.registerWindow("frmMainMenu", [this] { return &opener; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmEFT::registerWith(nav, ctx);
        st.folders.CurrentYear = "2024-25";
        // The record window is reached in two steps. If the first window fails to open, record
        // stays null and the opener hands on a null box.
        if (auto* w = qobject_cast<frmEFT*>(nav.open(&opener, "frmEFT", "M"))) {
            w->mnuNewRecord_Click();
            record = w->recordWindow();
        }
    }
    ~EftEntryWindow() {
        nav.unload("frmEFT");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The names file's record window on Jo Smith, codes "%AB".
struct NamesWindow : NamesEnv {
    std::unique_ptr<names::frmSRD> w;
    NamesWindow() {
        NonStudRecord jo = contact(10, "Smith, Jo");
        jo.Codes = "%AB";
        writeContacts({jo});
        // The contact has to be on file before the names file is opened, and that has to be open
        // before the window loads.
        OpenNamesFile(nc);
        w = std::make_unique<names::frmSRD>(nc);
        w->Form_Load();
        w->show();
    }
};

// The login window needs no records and no navigator. It is shown at once because the tests insist
// on a visible box.
struct LoginWindow : SchoolEnv {
    frmPassWord w{ctx};
    LoginWindow() { w.show(); }
};

} // namespace

TEST(EditingKeys, DeleteAndTheCopyKeysDoInEveryBoxWhatTheyDoInAnyTextBox) {
    struct Case {
        const char* what;
        std::function<Opened()> open;
        QString text;        // put in the box before the keys
        QString afterDelete; // Home, then Delete
        bool copies = true;  // a box that hides what it holds copies nothing
    };
    using S = StudentWindow;
    // Each opener is stored here and run later in the loop, so building the table opens no window.
    // Expected texts follow from Delete at the start of the box: "45.50" loses its 4 and becomes
    // "5.50".
    const std::vector<Case> cases{
        {"the student's codes",
         [] { return InStudentWindow([](S& e) { return e.srd->txtSRD[FieldCodes]; }); }, "%AB",
         "AB"},
        {"the student's tuition",
         [] { return InStudentWindow([](S& e) { return e.srd->txtSRD[FieldTuition]; }); }, "45.50",
         "5.50"},
        {"e-mail address 1", [] { return InStudentWindow([](S& e) { return EMailBox(e, 1); }); },
         "lucy@school.test", "ucy@school.test"},
        {"e-mail address 2", [] { return InStudentWindow([](S& e) { return EMailBox(e, 2); }); },
         "lucy@school.test", "ucy@school.test"},
        {"memo 2 initials", [] { return InStudentWindow([](S& e) { return MemoBox(e, 0); }); },
         "AS", "S"},
        {"memo 2 note", [] { return InStudentWindow([](S& e) { return MemoBox(e, 1); }); },
         "paid late", "aid late"},
        {"a new student's last name",
         [] { return InStudentWindow([](S& e) { return NewStudentBox(e, true); }); }, "Smith",
         "mith"},
        {"a new student's first name",
         [] { return InStudentWindow([](S& e) { return NewStudentBox(e, false); }); }, "Ann", "nn"},
        {"the class day", [] { return InClassesWindow(&frmClasses::txtDay); }, "Mon", "on"},
        {"the class time", [] { return InClassesWindow(&frmClasses::txtTime); }, "4:00P-5:00",
         ":00P-5:00"},
        {"the class amount", [] { return InClassesWindow(&frmClasses::txtAmount); }, "40.00",
         "0.00"},
        {"an attendance mark",
         [] {
             auto e = std::make_shared<AttendanceWindow>();
             return Opened{e, &e->fakes, e->w ? e->w->Text1 : nullptr};
         },
         "PA", "A"},
        {"the apportionment's class",
         [] {
             auto e = std::make_shared<ApportionWindow>();
             return Opened{e, &e->env.fakes, e->w->txtClass};
         },
         "12", "2"},
        {"an EFT routing number",
         [] {
             auto e = std::make_shared<EftEntryWindow>();
             return Opened{e, &e->env.fakes, e->record ? e->record->txtBankRoutingNumber : nullptr};
         },
         "123456789", "23456789"},
        {"the names file's codes",
         [] {
             auto e = std::make_shared<NamesWindow>();
             // In the names file's window the boxes are reached by number: 12 holds the codes and
             // 14, in the next row, the e-mail address.
             return Opened{e, &e->fakes, e->w->txtSRD[12]};
         },
         "%AB", "AB"},
        {"the names file's e-mail address",
         [] {
             auto e = std::make_shared<NamesWindow>();
             return Opened{e, &e->fakes, e->w->txtSRD[14]};
         },
         "lucy@school.test", "ucy@school.test"},
        {"the password",
         [] {
             auto e = std::make_shared<LoginWindow>();
             return Opened{e, &e->fakes, e->w.txtEntry};
         },
         "ab", "b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives to the end of the loop's body, so this row's window is closed before the next row
        // opens its own.
        const Opened o = c.open();
        // An ASSERT leaves the whole test, so the rows after a box that failed to open are not
        // tried; the EXPECTs further down let the run go on.
        ASSERT_NE(o.box, nullptr);
        QLineEdit* box = o.box;
        FakeDialogs& boxes = o.fakes->dialogs;
        ASSERT_TRUE(box->isVisible());
        ASSERT_TRUE(box->isEnabled());
        box->activateWindow();
        box->setFocus(Qt::OtherFocusReason);
        boxes.verifyAllUsed(); // whatever entering the box shows is no part of the keys
        // Both counts are taken after the box is entered and compared at the end of the row, so a
        // key rule that beeps or shows a dialog for any key in between fails the row.
        const int beeps = boxes.beeps();
        const std::size_t shown = boxes.shown().size();
        // setText sends no key event, so the starting text does not pass through the key rule.
        box->setText(c.text);

        // setText leaves the cursor at the end, where Delete has nothing to remove; Home puts it
        // before the first character.
        KeyAsX(box, Qt::Key_Home);
        KeyAsX(box, Qt::Key_Delete);
        EXPECT_EQ(box->text(), c.afterDelete);
        box->setText(c.text);
        // The cursor goes before the last character, so Delete takes that one: with "Mon" it
        // stands at 2 and "Mo" is left.
        box->setCursorPosition(int(c.text.size()) - 1);
        KeyAsX(box, Qt::Key_Delete, Qt::KeypadModifier);
        EXPECT_EQ(box->text(), c.text.chopped(1)) << "the keypad's Delete";

        // Copying changes nothing and puts the selection on the clipboard. Ctrl+C
        // reaches the box as in a window without a Copy item of its own on it.
        box->setText(c.text);
        box->selectAll();
        // A known text goes on the clipboard first, so a box that copies nothing can be told from
        // one that copies: the password row must still find "before" there.
        o.fakes->clipboard.setText("before");
        KeyPressAsX(box, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(box->text(), c.text);
        EXPECT_EQ(o.fakes->clipboard.text(), c.copies ? c.text : QString("before"));
        // With one character selected, a copy of the whole text would show: "%AB" must put just
        // "%" on the clipboard.
        box->setSelection(0, 1);
        o.fakes->clipboard.setText("before");
        KeyAsX(box, Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(box->text(), c.text);
        EXPECT_EQ(o.fakes->clipboard.text(), c.copies ? c.text.left(1) : QString("before"));

        EXPECT_EQ(boxes.beeps(), beeps);
        EXPECT_EQ(boxes.shown().size(), shown);
        boxes.verifyAllUsed();
    }
}

// A short box or a cell whose key rule refuses characters takes a paste only
// as typing would, every way a paste comes in: what typing gives is taken as
// typing takes it, and anything else is refused whole with a box, the box
// keeping what it held.
TEST(EditingKeys, AShortBoxTakesAPasteOnlyAsTypingWould) {
    struct Case {
        const char* what;
        std::function<Opened()> open;
        QString pasted;
        QString held;      // the box afterwards, empty before
        QString refusedBy; // the title of the box that refuses it; empty when taken
        bool menu = true;  // the box has a menu of its own (a right-click may have another use)
    };
    // The openers are named here because two rows share each one; every call still makes a fresh
    // window.
    const auto attendance = [] {
        auto e = std::make_shared<AttendanceWindow>();
        return Opened{e, &e->fakes, e->w ? e->w->Text1 : nullptr};
    };
    const auto apportion = [] {
        auto e = std::make_shared<ApportionWindow>();
        return Opened{e, &e->env.fakes, e->w->txtClass};
    };
    const auto routing = [] {
        auto e = std::make_shared<EftEntryWindow>();
        return Opened{e, &e->env.fakes, e->record ? e->record->txtBankRoutingNumber : nullptr};
    };
    const auto codes = [] {
        return InStudentWindow([](StudentWindow& e) { return e.srd->txtSRD[FieldCodes]; });
    };
    const auto namesCodes = [] {
        auto e = std::make_shared<NamesWindow>();
        return Opened{e, &e->fakes, e->w->txtSRD[12]};
    };
    const auto newLast = [] {
        return InStudentWindow([](StudentWindow& e) { return NewStudentBox(e, true); });
    };
    const auto newFirst = [] {
        return InStudentWindow([](StudentWindow& e) { return NewStudentBox(e, false); });
    };
    // Each box has one row that is taken and one that is refused. Taken text may be changed on the
    // way in: "a" is held as "A", and "021000021" loses its line end. A refused row leaves the box
    // empty, as "0210-00021" does.
    const std::vector<Case> cases{
        {"a new student's last name", newLast, "Elizabeth", "Elizabeth", ""},
        {"a new student's last name with a figure", newLast, "Eliza7", "", "Brelvano"},
        {"a new student's first names", newFirst, "Mary Ann", "Mary Ann", ""},
        {"a new student's first names with a hyphen", newFirst, "Mary-Ann", "", "Brelvano"},
        {"an attendance mark", attendance, "a", "A", ""},
        {"an attendance mark, a figure", attendance, "1", "", "Attendance Entry Error"},
        {"the apportionment's class", apportion, "12", "12", ""},
        {"the apportionment's class, two cells", apportion, "1\t2", "",
         "Brelvano Data Entry Problem"},
        {"an EFT routing number", routing, "021000021\n", "021000021", ""},
        {"an EFT routing number with a hyphen", routing, "0210-00021", "", "EFT Entry Problem"},
        {"the student's codes", codes, "XY", "XY", "", false},
        {"the student's codes, lower case", codes, "xy", "", "Brelvano", false},
        {"the names file's codes", namesCodes, "XY", "XY", ""},
        {"the names file's codes, lower case", namesCodes, "xy", "", "BVW"},
    };
    // Four ways over fourteen rows make 56 pairs; the two rows without a menu skip that way, so 54
    // windows are opened.
    for (const PasteWay way : {PasteWay::CtrlV, PasteWay::ShiftInsert, PasteWay::Menu,
                               PasteWay::MiddleButton}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " by " + PasteWayName(way));
            if (way == PasteWay::Menu && !c.menu)
                continue;
            const Opened o = c.open();
            ASSERT_NE(o.box, nullptr);
            QLineEdit* box = o.box;
            FakeDialogs& boxes = o.fakes->dialogs;
            ASSERT_TRUE(box->isVisible());
            box->activateWindow();
            box->setFocus(Qt::OtherFocusReason);
            boxes.verifyAllUsed(); // whatever entering the box shows is no part of the paste
            const std::size_t shown = boxes.shown().size();
            // Emptied after the focus is set, so what the box holds at the end can only come from
            // the paste.
            box->clear();
            // The answer is lined up before the paste because the refusing dialog is shown while
            // the paste is being handled.
            if (!c.refusedBy.isEmpty())
                boxes.expectMessage(c.refusedBy, Answer::OK);
            PasteBy(way, o.fakes->clipboard, box, c.pasted);
            // Fails when a refusal was expected and no dialog came.
            boxes.verifyAllUsed();
            EXPECT_EQ(box->text(), c.held);
            // Catches dialogs beyond the expected one: the count must grow by exactly 1 for a
            // refused paste and by 0 for a taken one.
            EXPECT_EQ(boxes.shown().size(), shown + (c.refusedBy.isEmpty() ? 0 : 1));
        }
    }
}
