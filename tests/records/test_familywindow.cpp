#include "core/windows/clicklabel.h"
#include "core/windows/navigator.h"
#include "familyschool.h"
#include "records/windows/frmFRD.h"
#include "records/windows/frmSRD.h"
#include "support/places.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QAction>
#include <QFile>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Families in file order: Smith (12, two members), Abernathy (30, one member),
// Carter (41, temporarily deleted), Baker-Smith (20, none). In name order:
// Abernathy, Baker-Smith, Carter, Smith.
class FamilyWindowTest : public ::testing::Test {
protected:
    FamilySchool env;
    ProgramState& st = env.state;
    QByteArray before;

    void SetUp() override {
        FamilyRecord smith = makeFamily(12, "Smith, Pat", {3, 4});
        smith.MemberClasses = 2;
        smith.ClassMinutes = 210;
        smith.Tuition = Currency::fromRaw(349965); // shown as 35.00, stored as it is
        FamilyRecord carter = makeFamily(41, "Carter, Cy", {});
        carter.Flags = legacy::padTo("01", 7);
        families = {smith, makeFamily(30, "Abernathy, Al", {5}), carter,
                    makeFamily(20, "Baker-Smith, Jo", {})};
        students = {
            makeMember(3, "Smith, Kim", 12, {4, 7}, 120), makeMember(4, "Smith, Lee", 12, {}, 0),
            makeMember(5, "Abernathy, Ann", 30, {2}, 45), makeMember(60, "Loner, Lou", 0, {1}, 45)};
    }

    QList<FamilyRecord> families;
    QList<StudentRecord> students;

    std::unique_ptr<frmFRD> load() {
        env.write(students, families);
        before = env.school.readFile(env.path("FAMILY.DAT"));
        auto w = std::make_unique<frmFRD>(env.ctx);
        w->Form_Load();
        return w;
    }
    FamilyRecord storedAt(int position) const {
        return env.school.readRecords<FamilyRecord>(env.path("FAMILY.DAT")).at(position - 1);
    }
    QStringList names(const frmFRD& w) const {
        QStringList out;
        for (const NameListEntry& e : w.nameList())
            out << e.text;
        return out;
    }
    QStringList memberLines(const frmFRD& w) const {
        QStringList out;
        for (int i = 0; i < w.lstMembers->count(); ++i)
            out << w.lstMembers->item(i)->text();
        return out;
    }
    void activate(frmFRD& w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // The files written afresh, the window loaded and active, and the tuition
    // box entered with its text selected.
    std::unique_ptr<frmFRD> loadIntoTuition() {
        for (const char* file : {"FAMILY.DAT", "STUDENTS.DAT"})
            QFile::remove(env.path(file));
        auto w = load();
        activate(*w);
        w->txtFRD[FamTuition]->setFocus(Qt::TabFocusReason);
        w->txtFRD[FamTuition]->selectAll();
        return w;
    }
};

} // namespace

TEST_F(FamilyWindowTest, LoadsInNameOrderAndShowsTheFirstFamily) {
    auto w = load();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(names(*w),
              (QStringList{"Abernathy, Al", "Baker-Smith, Jo", "Carter, Cy", "Smith, Pat"}));
    EXPECT_EQ(w->windowTitle(), "FRD - Family Record Display - 0000-00");
    EXPECT_EQ(w->lblFamNum->text(), " Family No. 00030");
    EXPECT_EQ(w->StatusBar1[4]->text(), "Record 2/4");
    EXPECT_EQ(w->StatusBar1[5]->text(), "1 Member");
    EXPECT_EQ(memberLines(*w), QStringList{"00005 Ann Abernathy: 2 "});
    EXPECT_EQ(st.files.FamilyNumbers, (std::vector<int>{0, 12, 30, 41, 20}));
    EXPECT_EQ(st.files.FamiliesByName, (std::vector<int>{0, 2, 4, 3, 1}));
    // Showing every family writes each back byte for byte.
    for (int i = 0; i < 4; ++i)
        w->mnuNext_Click();
    EXPECT_EQ(env.school.readFile(env.path("FAMILY.DAT")), before);
}

TEST_F(FamilyWindowTest, NamesDifferingOnlyInCaseRaiseTheWarning) {
    families << makeFamily(50, "SMITH, PAT", {});
    env.fakes.dialogs.expectMessage("WARNING!  -  WARNING!  -  WARNING!", Answer::OK,
                                    "Brelvano believes that you have two families named SMITH, "
                                    "PAT.");
    auto w = load();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(w->nameList().size(), 5);
}

TEST_F(FamilyWindowTest, AnEmptyFileShowsNothingAndNavigationDoesNothing) {
    families.clear();
    // The fixture's students still name their families: said once, nothing made.
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                    "is missing or empty, but 3 students belong to families");
    auto w = load();
    EXPECT_EQ(w->cboName->count(), 0);
    w->mnuNext_Click();
    w->mnuPrevious_Click();
    w->mnuFind_Click(); // no box
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(w->lblFamNum->text().isEmpty());
}

TEST_F(FamilyWindowTest, NextAndPreviousGoRoundTheEnds) {
    auto w = load();
    w->mnuPrevious_Click();
    EXPECT_EQ(w->cboName->currentText(), "Smith, Pat");
    w->mnuNext_Click();
    EXPECT_EQ(w->cboName->currentText(), "Abernathy, Al");
}

TEST_F(FamilyWindowTest, PanelsMembersAndClasses) {
    auto w = load();
    w->mnuPrevious_Click(); // Smith
    EXPECT_EQ(memberLines(*w), (QStringList{"00003 Kim Smith: 4 7 ", "00004 Lee Smith: "}));
    EXPECT_EQ(w->Label4->text(), "2 Classes - 3.5 hrs");
    EXPECT_EQ(w->lblTotalFamilyMinutes->text(), "210");
    EXPECT_EQ(w->txtFRD[FamTuition]->text(), "35.00");
    EXPECT_TRUE(w->StatusBar1[5]->text().isEmpty());
    w->mnuPrevious_Click(); // Carter
    EXPECT_EQ(w->StatusBar1[5]->text(), "Temp Del");
    EXPECT_FALSE(w->txtFRD[FamAddress]->isEnabled());
    EXPECT_FALSE(w->lblTempDeleted->isHidden());
    w->mnuPrevious_Click(); // Baker-Smith
    EXPECT_EQ(w->StatusBar1[5]->text(), "0 Members");
    EXPECT_TRUE(w->lblTempDeleted->isHidden());
    EXPECT_TRUE(w->txtFRD[FamAddress]->isEnabled());
}

TEST_F(FamilyWindowTest, FindByNumberOrName) {
    const QString kellory = QStringLiteral("Brelvano \"Find\" Problem");
    const struct {
        const char* answer;
        QList<std::pair<QString, Answer>> boxes;
        const char* shown;
    } cases[] = {
        {"", {}, "Abernathy, Al"},
        {"32001", {}, "Abernathy, Al"},
        {"-5", {}, "Abernathy, Al"},
        {"12", {}, "Smith, Pat"},
        {"99", {{"Brelvano Data Entry Problem", Answer::OK}}, "Abernathy, Al"},
        {"sm", {}, "Smith, Pat"},
        {"b", {}, "Baker-Smith, Jo"},
        {"0", {{kellory, Answer::No}}, "Abernathy, Al"},
        {"abc", {{kellory, Answer::No}}, "Abernathy, Al"},
        {"smi",
         {{"Found this Family - Ok?", Answer::No}, {"Found this Family - Ok?", Answer::Yes}},
         "Smith, Pat"},
        {"smi",
         {{"Found this Family - Ok?", Answer::No},
          {"Found this Family - Ok?", Answer::No},
          {kellory, Answer::No}},
         "Smith, Pat"},
    };
    auto w = load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        w->ShowFamilyRecord(0);
        env.fakes.dialogs.expectInput("Find/Display Another Family - Current Year/Location",
                                      QString::fromLatin1(c.answer));
        for (const auto& [title, answer] : c.boxes)
            env.fakes.dialogs.expectMessage(title, answer);
        w->mnuFind_Click();
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(w->cboName->currentText(), c.shown);
    }
}

TEST_F(FamilyWindowTest, FieldRulesOnLeavingABox) {
    const struct {
        int field;
        const char* typed;
        const char* shown;
        bool beep;
    } cases[] = {
        {FamPostalCode, "", "00000", false},      {FamAddress, "", "--", false},
        {FamTuition, "12a", "0.00", true},        {FamTuition, "12.5", "12.50", false},
        {FamTuition, "1,250.00", "1250.00", false}, {FamTuition, "1,50", "1250.00", true},
        {FamTuition, "-5", "1250.00", true},
        {FamTuition, "", "0.00", false},          {FamTuition, "1.2.3", "0.00", true},
        {FamMisc, "Z exempt", "Z exempt", false},
    };
    auto w = load();
    activate(*w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* box = w->txtFRD[static_cast<std::size_t>(c.field)];
        box->setFocus(Qt::TabFocusReason);
        box->setText(QString::fromLatin1(c.typed));
        const int beeps = env.fakes.dialogs.beeps();
        // A refused tuition: the box says so and keeps the tuition it held.
        if (c.beep)
            env.fakes.dialogs.expectMessage("Family Tuition", Answer::OK,
                                            "The tuition must be a figure");
        w->txtFRD[FamState]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(box->text(), c.shown);
        EXPECT_EQ(env.fakes.dialogs.beeps() - beeps, c.beep ? 1 : 0);
        env.fakes.dialogs.verifyAllUsed();
    }
    const FamilyRecord f = storedAt(2);
    EXPECT_EQ(f.PostalCode, legacy::padTo("00000", 10));
    EXPECT_EQ(f.Address, legacy::padTo("--", 30));
    EXPECT_EQ(f.Tuition, Currency());
    EXPECT_EQ(f.Misc.trimmed(), "Z exempt");
}

// A tuition that is no figure, typed or pasted, costs the family nothing: the
// box and the record keep the tuition they held, also once the family is left.
TEST_F(FamilyWindowTest, ARefusedTuitionKeepsTheTuitionItHeld) {
    families[1].Tuition = Currency::fromUnits(1500); // Abernathy, shown first
    const struct {
        const char* text;
        bool paste;
        const char* shown;
        int64_t stored; // in units
    } cases[] = {
        {"12abc", false, "1500.00", 1500}, {"1,50.00", false, "1500.00", 1500},
        {"3.004", false, "1500.00", 1500}, {"12\t50", true, "1500.00", 1500},
        {"1,2\r\n50", true, "1500.00", 1500}, {"1,250.00\n", true, "1250.00", 1250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto w = loadIntoTuition();
        QLineEdit* box = w->txtFRD[FamTuition];
        const bool refused = c.stored == 1500;
        if (refused)
            env.fakes.dialogs.expectMessage("Family Tuition", Answer::OK,
                                            "The tuition must be a figure");
        if (c.paste)
            PasteBy(PasteWay::ShiftInsert, env.fakes.clipboard, box, QString::fromLatin1(c.text));
        else
            QTest::keyClicks(box, c.text);
        w->txtFRD[FamState]->setFocus(Qt::TabFocusReason);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(box->text(), c.shown);
        w->mnuNext_Click();
        w->mnuPrevious_Click();
        EXPECT_EQ(box->text(), c.shown);
        EXPECT_EQ(storedAt(2).Tuition, Currency::fromUnits(c.stored));
        if (refused) {
            EXPECT_EQ(env.school.readFile(env.path("FAMILY.DAT")), before);
        }
    }
}

// A refused tuition keeps the family's last tuition stored, not the one it was
// shown with, whether the box is left, the family is left by Ctrl+X with it
// still in the box, or it is pasted into the emptied box: one box says so over
// a tuition box that shows what is stored.
TEST_F(FamilyWindowTest, ARefusedTuitionKeepsTheLastTuitionStored) {
    families[1].Tuition = Currency::fromUnits(1500); // Abernathy, shown first
    const struct {
        const char* way;
        bool pasted;
        bool next; // left by Ctrl+X, else by Tab
    } cases[] = {{"Tab", false, false}, {"Ctrl+X", false, true}, {"a refused paste", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        auto w = loadIntoTuition();
        QLineEdit* box = w->txtFRD[FamTuition];
        TypeInto(box, "1250");
        KeyPressAsX(box, Qt::Key_Tab);
        EXPECT_EQ(storedAt(2).Tuition, Currency::fromUnits(1250));

        QStringList underTheBox;
        env.fakes.dialogs.setMessageHook(
            [&](const platform::MessageSpec&) { underTheBox << box->text(); });
        env.fakes.dialogs.expectMessage("Family Tuition", Answer::OK,
                                        "The tuition stays as it was.");
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        if (c.pasted) {
            KeyPressAsX(box, Qt::Key_Backspace);
            // Ctrl+V is this window's Previous Statement.
            PasteBy(PasteWay::ShiftInsert, env.fakes.clipboard, box, "abc");
            EXPECT_EQ(box->text(), "1250.00");
        } else {
            TypeInto(box, "12x");
        }
        if (c.next)
            KeyPressAsX(box, Qt::Key_X, Qt::ControlModifier);
        else
            KeyPressAsX(box, Qt::Key_Tab);
        env.fakes.dialogs.verifyAllUsed();
        env.fakes.dialogs.setMessageHook({});
        EXPECT_EQ(underTheBox, QStringList{"1250.00"});
        EXPECT_EQ(storedAt(2).Tuition, Currency::fromUnits(1250));
        EXPECT_EQ(w->cboName->currentText(), c.next ? "Baker-Smith, Jo" : "Abernathy, Al");
        w->ShowFamilyRecord(0);
        EXPECT_EQ(box->text(), "1250.00");
    }
}

// Every box takes at most what its field holds: typing stops at its end, and a
// longer paste is refused whole with a box, the box and the file keeping what
// they held; a paste that fills the field is taken.
TEST_F(FamilyWindowTest, EveryBoxTakesAtMostWhatItsFieldHolds) {
    const struct {
        int field;
        int holds;
        QString FamilyRecord::*stored;
    } fields[] = {
        {FamState, 4, &FamilyRecord::State},          {FamPhone1, 12, &FamilyRecord::Phone1},
        {FamPostalCode, 10, &FamilyRecord::PostalCode}, {FamMailingName, 35, &FamilyRecord::MailingName},
        {FamMisc, 60, &FamilyRecord::Misc},
    };
    const QString letters = LettersPastAnyField();
    for (const auto& f : fields) {
        for (const bool paste : {false, true}) {
            SCOPED_TRACE(QString("field %1 %2").arg(f.field).arg(paste ? "pasted" : "typed").toStdString());
            for (const char* file : {"FAMILY.DAT", "STUDENTS.DAT"})
                QFile::remove(env.path(file));
            auto w = load();
            activate(*w);
            QLineEdit* box = w->txtFRD[static_cast<std::size_t>(f.field)];
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            const QString held = box->text();
            const QString kept = storedAt(2).*f.stored;
            if (paste) {
                env.fakes.dialogs.expectMessage(
                    "Brelvano", Answer::OK,
                    QString("it holds at most %1 characters.\r\nNothing was pasted.").arg(f.holds));
                PasteBy(PasteWay::ShiftInsert, env.fakes.clipboard, box, "12\n34" + letters);
                env.fakes.dialogs.verifyAllUsed();
                EXPECT_EQ(box->text(), held);
                w->txtFRD[f.field == FamAddress ? FamCity : FamAddress]->setFocus(Qt::TabFocusReason);
                EXPECT_EQ(storedAt(2).*f.stored, kept);
                box->setFocus(Qt::TabFocusReason);
                box->selectAll();
                PasteBy(PasteWay::ShiftInsert, env.fakes.clipboard, box, letters.left(f.holds));
            } else {
                QTest::keyClicks(box, letters);
            }
            const QString whole = letters.left(f.holds);
            EXPECT_EQ(box->text(), whole);
            w->txtFRD[f.field == FamAddress ? FamCity : FamAddress]->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(storedAt(2).*f.stored, whole);
        }
    }
}

TEST_F(FamilyWindowTest, UndoPutsBackWhatWasShown) {
    auto w = load();
    activate(*w);
    w->txtFRD[FamMailingName]->setFocus(Qt::TabFocusReason);
    w->txtFRD[FamMailingName]->setText("Someone Else");
    w->mnuUndo_Click();
    EXPECT_EQ(w->txtFRD[FamMailingName]->text(), "The Abernathy Family");
    // In the name list there is nothing to undo.
    w->txtFRD[FamMailingName]->setText("Someone Else");
    w->cboName->setFocus(Qt::TabFocusReason);
    w->mnuUndo_Click();
    EXPECT_EQ(w->txtFRD[FamMailingName]->text(), "Someone Else");
}

TEST_F(FamilyWindowTest, CopyPutsTheAddressAndMembersOnTheClipboard) {
    auto w = load();
    w->mnuPrevious_Click();
    w->mnuCopy_Click();
    EXPECT_EQ(env.fakes.clipboard.text(),
              "Smith, Pat\r\n9 Elm Road\r\nShelbyville IN  46176\r\n\r\n00003 Kim Smith: 4 7 "
              "\r\n00004 Lee Smith: ");
}

// An edit not yet left is written to the family it was made in before the next is shown.
TEST_F(FamilyWindowTest, AnEditIsKeptAcrossNext) {
    auto w = load();
    activate(*w);
    w->txtFRD[FamMailingName]->setFocus(Qt::TabFocusReason);
    w->txtFRD[FamMailingName]->setText("The Al Abernathys");
    QTest::keyClick(w.get(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(w->cboName->currentText(), "Baker-Smith, Jo");
    const FamilyRecord f = storedAt(2);
    EXPECT_EQ(f.MailingName.trimmed(), "The Al Abernathys");
    EXPECT_EQ(f.Name.trimmed(), "Abernathy, Al");
    EXPECT_EQ(storedAt(4).MailingName.trimmed(), "The Baker-Smith Family");
}

TEST_F(FamilyWindowTest, AMemberWithoutAStudentIsOfferedARepair) {
    families[1].Members[2] = 77; // Abernathy lists a student that is not there
    env.fakes.dialogs
        .expectMessage("Brelvano Data Entry Problem", Answer::OK, "can't find Student 77")
        .expectMessage("Brelvano Data Entry Problem", Answer::OK, "Student 77")
        .expectMessage("Serious Family Problem", Answer::Yes)
        .expectMessage("Serious Family Problem", Answer::OK, "The family has been fixed.");
    auto w = load();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(storedAt(2).Members[2], 0);
    EXPECT_EQ(memberLines(*w), QStringList{"00005 Ann Abernathy: 2 "});
}

TEST_F(FamilyWindowTest, AddingAStudentByNumberJoinsIt) {
    auto w = load();
    env.fakes.dialogs.expectInput("Add A Family Member", "60", "add to Family  30.")
        .expectMessage("Add this Student?", Answer::Yes, "to Family  30?");
    w->cmdAdd_Click();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(memberLines(*w), (QStringList{"00005 Ann Abernathy: 2 ", "00060 Lou Loner: 1 "}));
    EXPECT_EQ(w->Label4->text(), "2 Classes - 1.5 hrs");
    EXPECT_EQ(env.studentNo(60).FamilyNumber, 30);

    // Again: now a family student.
    env.fakes.dialogs.expectInput("Add A Family Member", "60")
        .expectMessage("Problem", Answer::OK, "60 Lou Loner\r\nis already a family student.");
    w->cmdAdd_Click();
    env.fakes.dialogs.verifyAllUsed();
}

TEST_F(FamilyWindowTest, DroppingTheOnlyMemberWithATransfer) {
    auto w = load();
    w->cmdDrop_Click();
    EXPECT_TRUE(w->dropMode());
    EXPECT_FALSE(w->cmdCancel->isHidden());
    env.fakes.dialogs.expectMessage("Drop this Student?", Answer::OK, "Remove Ann Abernathy")
        .expectMessage(" * * * * Transfer Ledger? * * * *", Answer::Yes)
        .expectMessage("Brelvano Ok . . .");
    w->lstMembers_DblClick(0);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_FALSE(w->dropMode());
    EXPECT_EQ(w->StatusBar1[5]->text(), "0 Members");
    EXPECT_EQ(env.studentNo(5).FamilyNumber, 0);
    EXPECT_EQ(storedAt(2).Members[1], 0);
}

TEST_F(FamilyWindowTest, ThePickListTakesTheStudentFromItsEntry) {
    st.config.ConfigOptions[4] = "1";
    students << makeMember(7, "Abcdefghijklmnopqrstuvwx, Y", 0, {}, 0);
    auto w = load();
    w->cmdAdd_Click();
    EXPECT_FALSE(w->cboStudNames->isHidden());
    EXPECT_EQ(w->Label4->text(), "Select Student, then Click &+Add");
    ASSERT_EQ(w->cboStudNames->count(), 2);
    // A one-digit number after a 20-character name.
    EXPECT_EQ(w->cboStudNames->itemText(0), "Abcdefghijklmnopqrst   7");
    w->cboStudNames->setCurrentIndex(0);
    env.fakes.dialogs.expectMessage("Add this Student?", Answer::Yes);
    w->cmdAdd_Click();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(w->cboStudNames->isHidden());
    EXPECT_EQ(env.studentNo(7).FamilyNumber, 30);
}

// Dropping, its Quit and the pick list move no control: the member list
// stays where the user double-clicks a member, the window keeps its size.
TEST_F(FamilyWindowTest, MemberOperationsMoveNoControl) {
    st.config.ConfigOptions[4] = "1";
    auto w = load();
    activate(*w);
    ASSERT_TRUE(w->ShowFamilyByNumber(12));
    const WindowPlaces normal = PlacesOf(w.get());
    const auto clearOfTheMembers = [&](const char* control) {
        const WindowPlaces now = PlacesOf(w.get());
        ASSERT_TRUE(now.controls.contains(control)) << control;
        EXPECT_FALSE(now.controls[control].intersects(now.controls["lstMembers"])) << control;
        EXPECT_TRUE(QRect(QPoint(), now.window.size()).contains(now.controls[control])) << control;
    };

    // A box entered and left keeps its colours for while it is enabled only.
    w->txtFRD[FamAddress]->setFocus();
    QApplication::processEvents();
    w->txtFRD[FamCity]->setFocus();
    QApplication::processEvents();
    w->cmdDrop_Click();
    ASSERT_TRUE(w->dropMode());
    {
        SCOPED_TRACE("- Drop");
        ExpectSamePlaces(normal, PlacesOf(w.get()));
        for (QLineEdit* box : w->txtFRD) {
            EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
            EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::Text),
                      QApplication::palette(box).color(QPalette::Disabled, QPalette::Text))
                << box->objectName().toStdString();
        }
    }
    clearOfTheMembers("Label7");
    clearOfTheMembers("cmdCancel");
    w->cmdCancel_Click();
    {
        SCOPED_TRACE("Quit");
        ExpectSamePlaces(normal, PlacesOf(w.get()));
    }

    w->cmdAdd_Click();
    ASSERT_FALSE(w->cboStudNames->isHidden());
    ExpectSamePlaces(normal, PlacesOf(w.get()), {"Label4"}); // its text changes
    clearOfTheMembers("cboStudNames");
    w->cboStudNames->setCurrentIndex(-1);
    w->cmdAdd_Click(); // nothing chosen: the list closes
    ASSERT_TRUE(w->cboStudNames->isHidden());
    EXPECT_FALSE(w->lblGoToSRD->isHidden());
    const WindowPlaces after = PlacesOf(w.get());
    ExpectSamePlaces(normal, after, {"Label4"}); // "Family Members: Classes" again
    EXPECT_EQ(after.controls.keys(), normal.controls.keys());
}

// The double-click that picks a member in drop mode ends with a click on the
// list: it must not carry the user off to the student window.
TEST_F(FamilyWindowTest, TheDoubleClicksOwnClickStaysInTheFamilyWindow) {
    Navigator nav{st};
    env.ctx.navigator = &nav;
    frmSRD::registerWith(nav, env.ctx, {});
    auto w = load();
    w->cmdDrop_Click();
    env.fakes.dialogs.expectMessage("Drop this Student?", Answer::Cancel);
    w->lstMembers_DblClick(0);
    w->lstMembers_Click(0);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(nav.window("frmSRD")->isVisible());
    env.ctx.navigator = nullptr;
    nav.unload("frmSRD");
}

// Down to a member and Enter or Space show that student in the student window,
// as a click on the member does; the SRD button shows the member selected in
// the list. In drop mode Enter asks to remove the member, as a double-click does.
TEST_F(FamilyWindowTest, MembersAreChosenByTheKeysAsByTheMouse) {
    Navigator nav{st};
    env.ctx.navigator = &nav;
    frmSRD::registerWith(nav, env.ctx, {});
    const struct {
        int downs;
        const char* how; // "Return", "Space" or the SRD button
        const char* shown;
    } cases[] = {{0, "Return", "Smith, Kim"}, {1, "Space", "Smith, Lee"}, {1, "SRD", "Smith, Lee"}};
    const auto loadAfresh = [this] {
        for (const char* file : {"FAMILY.DAT", "STUDENTS.DAT"})
            QFile::remove(env.path(file));
        return load();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto w = loadAfresh();
        activate(*w);
        ASSERT_TRUE(w->ShowFamilyByNumber(12));
        auto* srd = qobject_cast<frmSRD*>(nav.window("frmSRD"));
        ASSERT_NE(srd, nullptr);
        srd->hide();
        ASSERT_TRUE(srd->ShowStudentByNumber(60)); // another student shown there before
        w->lstMembers->setFocus();
        KeyAsX(w->lstMembers, Qt::Key_Home);
        for (int i = 0; i < c.downs; ++i)
            KeyAsX(w->lstMembers, Qt::Key_Down);
        EXPECT_FALSE(srd->isVisible()); // moving through the list opens nothing
        if (QString(c.how) == "SRD")
            w->cmdMenu[3]->click();
        else
            KeyAsX(w->lstMembers, QString(c.how) == "Return" ? Qt::Key_Return : Qt::Key_Space);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_TRUE(srd->isVisible());
        EXPECT_EQ(srd->cboName->currentText(), c.shown);
        EXPECT_FALSE(w->isEnabled());
    }
    auto w = loadAfresh();
    activate(*w);
    ASSERT_TRUE(w->ShowFamilyByNumber(12));
    w->cmdDrop_Click();
    w->lstMembers->setFocus();
    KeyAsX(w->lstMembers, Qt::Key_Home);
    env.fakes.dialogs.expectMessage("Drop this Student?", Answer::Cancel, "Remove Kim Smith");
    KeyAsX(w->lstMembers, Qt::Key_Return);
    env.fakes.dialogs.verifyAllUsed();
    env.ctx.navigator = nullptr;
    nav.unload("frmSRD");
}

// The city box drops the city list at the first Alt+Down (F4 is the window's
// Post an Adjustment); a city chosen in the list by the arrows and Enter,
// then Enter in the picker, is stored with its postal code.
TEST_F(FamilyWindowTest, TheCityPickerOpensByTheKeys) {
    env.school.writeFile(env.path("Cities.txt"),
                         "\"Springfield\",\"62701\"\r\n\"Shelbyville\",\"12345\"\r\n");
    auto w = load();
    activate(*w);
    QLineEdit* city = w->txtFRD[FamCity];
    city->setFocus();
    ASSERT_TRUE(ChooseByAltDown(city, w->cboCity, 1)); // on to the next city
    EXPECT_EQ(w->cboCity->currentText(), "Shelbyville:12345");
    KeyAsX(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(w->cboCity->isHidden());
    EXPECT_EQ(storedAt(2).City, legacy::padTo("Shelbyville", 15)); // Abernathy, shown
    EXPECT_EQ(storedAt(2).PostalCode, legacy::padTo("12345", 10));
}

// Every box shows its field whole at the window's own size.
TEST_F(FamilyWindowTest, EveryBoxShowsItsWholeField) {
    auto w = load();
    activate(*w);
    QCoreApplication::processEvents();
    ExpectWholeFields(
        w.get(), w->txtFRD,
        {"4580 Westminster Heights Rd 12", "Springfield Hts", "Ill.", "62704-1234",
         "Mr. and Mrs. Jonathan Q. Williamson", "217-682-3706", "217-682-3706", "217-682-3706",
         "12345.67", "Pays by check on the first of the month; 2 sisters in ballet"},
        FamilyFieldWidths);
}
