/*
 * Drives the student window frmSRD through its commands, on a school written to disk with five
 * students, and checks the files, the boxes and the window afterwards. A test may first alter the
 * students list; load() then stores it, opens the window and keeps the bytes of the student file
 * for comparison. The boxes are scripted: a test queues the expected ones with their answers, runs
 * the command and lets verifyAllUsed check the queue. Window and tests share one ctx and state, so
 * an access level or a write fault set later takes effect in a window already open.
 */
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/values/legacy.h"
#include "core/windows/clicklabel.h"
#include "office/windows/frmCode.h"
#include "records/studentprintout.h"
#include "records/studentschool.h"
#include "records/windows/frmSRD.h"
#include "support/fakeservices.h"
#include "support/families.h"
#include "support/fixture.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The three questions of a permanent deletion in the order they come up: whether to copy the
// student to the names file, the warning as the last point to back out, and, once the record is
// gone, whether the e-mail addresses go too.
const char* const OptionsTitle = "Delete A Student - Options";
const char* const WarningTitle = "*   *   *   Warning!   *   *   *";
const char* const RemoveAllTitle = "Remove ALL Student Data?";

// Five students in file order; "Smith, Ann" No. 57 is the third. Baker has a
// class, Dunn is in a family.
class StudentCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        school.applyTo(state);
        // Level 1 is enough for the menu commands; the date panel test raises it to 2 itself.
        state.access.AccessLevel = 1;
        school.appendRecords(
            school.inYearStudio("CLASS.DAT"),
            QList<ClassRecord>{
                makeClass(1, "Tue", " 4:00P- 4:45", "Ballet I", "2*164", 45, "30.00"),
                makeClass(2, "Mon", " 5:00P- 5:45", "Tap II", "1*175", 45, "35.00"),
            });
        StudentRecord baker = makeStudent(12, "Baker, Bo");
        // Element 0 holds the number of classes and the class numbers follow: 2, then 1 and 2. The
        // minutes agree with them, 45 + 45 = 90.
        baker.Classes[0] = 2;
        baker.Classes[1] = 1;
        baker.Classes[2] = 2;
        baker.ClassMinutes = 90;
        StudentRecord dunn = makeStudent(44, "Dunn, Di");
        dunn.FamilyNumber = 6;
        students = {makeStudent(3, "Adams, Amy"), baker, makeStudent(57, "Smith, Ann"),
                    makeStudent(20, "Carter, Cy"), dunn};
        // The number in the name ties this file to Ann; a permanent deletion must take it away
        // together with the record.
        school.writeFile(school.inYearStudio("ST57.DAT"), QByteArray(80, 'L'));
        QList<EMailAddressRecord> mail;
        // Ann's addresses stand before Amy's, so a removal has to go by number: with 57 taken out,
        // the one record left must be 3.
        for (int number : {57, 3}) {
            EMailAddressRecord r;
            r.Number = static_cast<int16_t>(number);
            r.Address1 = legacy::padTo(number == 57 ? "ann@example.com" : "amy@example.com", 40);
            r.Address2 = legacy::padTo(number == 57 ? "mum@example.com" : "", 40);
            mail << r;
        }
        school.appendRecords(mailPath(), mail);
        // The copy to the names file needs this folder to exist already; without it the copy fails
        // with a "Data File Problem" box.
        QDir(school.dataRoot()).mkpath("NonStud");
    }

    QString studentsPath() const { return school.inYearStudio("STUDENTS.DAT"); }
    QString mailPath() const { return school.inData("StRD2.dat"); }
    QString namesPath() const { return school.inData("NonStud/NonStuds.DAT"); }
    QList<StudentRecord> stored() const {
        return school.readRecords<StudentRecord>(studentsPath());
    }
    QList<int> storedNumbers() const {
        QList<int> out;
        for (const StudentRecord& r : stored())
            out << r.Number;
        return out;
    }
    // Writes the student list, opens the window on it and then takes the snapshot in before.
    // Changes to students therefore have to be made ahead of the call. The records are appended,
    // so a second call in one test needs STUDENTS.DAT removed first, or the file would hold ten
    // students.
    std::unique_ptr<frmSRD> load() {
        school.appendRecords(studentsPath(), students);
        keepFamiliesOfStudents(school); // Dunn's
        auto w = std::make_unique<frmSRD>(ctx);
        // ASSERT cannot be used in a function that returns a value; a failed load is reported and
        // the test runs on.
        EXPECT_EQ(w->Form_Load(), Flow::Continue);
        before = school.readFile(studentsPath());
        return w;
    }
    QStringList items(const QListWidget* l) const {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    void writeCodes(const QMap<QChar, QString>& defined) {
        QByteArray file = "\"% ALL STUDENTS        \"\r\n";
        for (int code = 38; code <= 91; ++code) {
            const QChar c(code);
            file += "\"" + legacy::padTo(QString(c) + ' ' + defined.value(c), 22).toLatin1() +
                    "\"\r\n";
        }
        school.writeFile(school.inYearStudio("CODES.DAT"), file);
    }

    SchoolFixture school;
    ProgramState state;
    FakeServices fakes;
    // Built from state and fakes, so it has to be declared after them: members are initialised in
    // the order of their declaration.
    AppContext ctx{state, fakes.services()};
    QList<StudentRecord> students;
    // STUDENTS.DAT as it stood right after loading; empty until load() has run.
    QByteArray before;
};

} // namespace

TEST_F(StudentCommandsTest, PermanentDeletionWithTheNamesFileCopyAndTheAddresses) {
    auto w = load();
    ASSERT_TRUE(w->ShowStudentByNumber(57));
    // Yes asks for the copy in the names file, and Yes to the third question removes the e-mail
    // addresses. The next test answers No to both.
    fakes.dialogs.expectMessage(OptionsTitle, Answer::Yes, "send this deleted record to Kellory?");
    fakes.dialogs.expectMessage(WarningTitle, Answer::OK, "About to remove Ann Smith\r\nfrom");
    fakes.dialogs.expectMessage(RemoveAllTitle, Answer::Yes,
                                "might be on this computer associated with Ann Smith?");
    fakes.dialogs.expectMessage("Done", Answer::OK,
                                "The student has been deleted as per your instructions.");
    w->action("mnuPermanentDelete")->trigger();
    fakes.dialogs.verifyAllUsed();
    // The boxes are kept in the order they were shown, so index 1 is the warning.
    EXPECT_EQ(fakes.dialogs.shown()[1].defaultButton, 2); // Cancel is the default

    EXPECT_EQ(storedNumbers(), (QList<int>{3, 12, 20, 44}));
    EXPECT_EQ(school.readFile(school.inYearStudio("CopyOfSTUDENTS.DAT")), before);
    EXPECT_EQ(school.readFile(school.inYearStudio("XSTUDENT.DAT")),
              QByteArray("\"Smith, Ann, No. 57, 09-03-2024\"\r\n"));
    EXPECT_FALSE(QFileInfo::exists(school.inYearStudio("ST57.DAT")));
    // The first address goes into EMail, the second behind the deletion date in Comments. Both
    // come from the address file, so the copy has to be made before Ann's address record is
    // removed from it.
    const QList<NonStudRecord> names = school.readRecords<NonStudRecord>(namesPath());
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names[0].Codes, "ZZZZ");
    EXPECT_EQ(names[0].Comments.trimmed(), "Deleted Sep 03 2024 | mum@example.com");
    EXPECT_EQ(names[0].EMail.trimmed(), "ann@example.com");
    const QList<EMailAddressRecord> mail = school.readRecords<EMailAddressRecord>(mailPath());
    ASSERT_EQ(mail.size(), 1);
    EXPECT_EQ(mail[0].Number, 3);

    // The window on the file as it now is, the first student on show.
    EXPECT_EQ(state.files.StudentCount, 4);
    EXPECT_EQ(w->cboName->count(), 4);
    EXPECT_EQ(w->cboName->currentText(), "Adams, Amy");
    // Entry 0 is a filler, so entry n is the number of record n: after the deletion record 3 is
    // 20, where 57 was.
    EXPECT_EQ(state.files.StudentNumbers, std::vector<int>({0, 3, 12, 20, 44}));
    // Byte for byte the record first written: moving the window from Ann to Adams must not store
    // anything of hers in the first record.
    EXPECT_EQ(stored().at(0).encode(), students[0].encode());
}

TEST_F(StudentCommandsTest, PermanentDeletionWithoutCopyKeepsTheAddresses) {
    auto w = load();
    ASSERT_TRUE(w->ShowStudentByNumber(57));
    const QByteArray mailBefore = school.readFile(mailPath());
    fakes.dialogs.expectMessage(OptionsTitle, Answer::No);
    fakes.dialogs.expectMessage(WarningTitle, Answer::OK);
    fakes.dialogs.expectMessage(RemoveAllTitle, Answer::No);
    fakes.dialogs.expectMessage("Done");
    w->mnuPermanentDelete_Click();
    EXPECT_EQ(storedNumbers(), (QList<int>{3, 12, 20, 44}));
    EXPECT_EQ(school.readFile(mailPath()), mailBefore);
    // With No to the first question the names file is not even created.
    EXPECT_FALSE(QFileInfo::exists(namesPath()));
}

TEST_F(StudentCommandsTest, CancellingEitherQuestionWritesNothing) {
    // First round: Cancel at the options, and no warning is queued because none may follow. Second
    // round: Yes at the options, then Cancel at the warning, which also shows that the copy to the
    // names file waits until the warning is accepted.
    for (bool atWarning : {false, true}) {
        SCOPED_TRACE(atWarning ? "warning" : "options");
        auto w = load();
        ASSERT_TRUE(w->ShowStudentByNumber(57));
        const QMap<QString, QByteArray> files = school.yearStudioFiles();
        fakes.dialogs.expectMessage(OptionsTitle, atWarning ? Answer::Yes : Answer::Cancel);
        if (atWarning)
            fakes.dialogs.expectMessage(WarningTitle, Answer::Cancel);
        w->mnuPermanentDelete_Click();
        fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(school.yearStudioFiles(), files);
        EXPECT_FALSE(QFileInfo::exists(namesPath()));
        EXPECT_EQ(w->cboName->currentText(), "Smith, Ann");
        // load() in the next round appends its five students, so this round's file has to go.
        QFile::remove(studentsPath());
    }
}

// A write that fails: the box names the file, nothing after it is asked, and
// the window goes on with the file as it was.
TEST_F(StudentCommandsTest, AFailedRemovalAsksNothingMoreAndKeepsTheStudent) {
    auto w = load();
    ASSERT_TRUE(w->ShowStudentByNumber(57));
    const QMap<QString, QByteArray> files = school.yearStudioFiles();
    // Fails the write of the temporary student file and lets other paths through, so the removal
    // stops at one known point.
    ctx.postingWriteFault = [](const QString& path) {
        return path.endsWith("STUDENTS.TMP") ? WriteFault::Fail : WriteFault::None;
    };
    fakes.dialogs.expectMessage(OptionsTitle, Answer::No);
    fakes.dialogs.expectMessage(WarningTitle, Answer::OK);
    fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "STUDENTS.TMP");
    w->mnuPermanentDelete_Click();
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(school.yearStudioFiles(), files);
    EXPECT_EQ(w->cboName->currentText(), "Smith, Ann");
    EXPECT_EQ(state.files.StudentCount, 5);
    // Edits go on reaching the file.
    w->txtSRD[FieldGuardian]->setText("Max Smith");
    // The fault is still in place here, and the save has to succeed all the same.
    w->SaveStudentRecord();
    EXPECT_EQ(stored().at(2).Guardian.trimmed(), "Max Smith");
}

TEST_F(StudentCommandsTest, TheAccplStopsBothDeletions) {
    // Flags beginning with 1 put Ann on the ACCPL. The list is written by load(), so the flag has
    // to be set before it.
    students[2].Flags = legacy::padTo("1", 4);
    auto w = load();
    ASSERT_TRUE(w->ShowStudentByNumber(57));
    const QMap<QString, QByteArray> files = school.yearStudioFiles();
    // The refusal is the one box for each command: neither the notice of the temporary deletion
    // nor the options question is reached.
    fakes.dialogs.expectMessage("Delete Student - Problem", Answer::OK, "is on the ACCPL");
    w->mnuTemporaryDelete_Click();
    fakes.dialogs.expectMessage("Delete Student - Problem", Answer::OK, "is on the ACCPL");
    w->mnuPermanentDelete_Click();
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(school.yearStudioFiles(), files);
}

TEST_F(StudentCommandsTest, TemporaryDeletionLeavesCodeTAndReinstatingGivesPercent) {
    // Carter has the code t from the start, so together with Ann there will be two students to
    // reinstate, one shown in the window and one not.
    students[3].Codes = legacy::padTo("t", 4);
    auto w = load();
    ASSERT_TRUE(w->ShowStudentByNumber(57));
    EXPECT_TRUE(w->action("mnuTemporaryDelete")->isEnabled());
    fakes.dialogs.expectMessage(
        "Temporarily Delete", Answer::OK,
        "About to temporarily delete Smith, Ann.\r\n\r\nThe student will no longer appear on any "
        "lists,\r\nand will be by-passed in global posting and mailing labels.\r\n\r\nTo "
        "reinstate after temporarily deleting, erase the \" t \" from the Code Text Box.");
    w->action("mnuTemporaryDelete")->trigger();
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(stored().at(2).Codes, "t   ");
    EXPECT_EQ(w->txtSRD[FieldCodes]->text(), "t");
    EXPECT_EQ(w->lblWhatClasses->text(), "Temporarily Deleted");
    EXPECT_FALSE(w->txtSRD[FieldAddress]->isEnabled());
    // While the shown student has the code t, these commands are switched off along with the
    // address box.
    for (const char* item : {"mnuTemporaryDelete", "mnuPermanentDelete", "mnuChangeName"})
        EXPECT_FALSE(w->action(item)->isEnabled()) << item;

    fakes.dialogs.expectMessage("ReInstate Temp Deleted Students?", Answer::Yes,
                                "You have 2 temporarily deleted students.\r\n\r\nDo you want "
                                "Brelvano to Un-temporarily delete them?");
    fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->action("mnuUnTemporarilyDeleteAll")->trigger();
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(stored().at(2).Codes, "%   ");
    EXPECT_EQ(stored().at(3).Codes, "%   ");
    // The shown student as reinstated: an edit does not write the "t" back.
    EXPECT_EQ(w->txtSRD[FieldCodes]->text(), "%");
    EXPECT_TRUE(w->txtSRD[FieldAddress]->isEnabled());
    EXPECT_NE(w->lblWhatClasses->text(), "Temporarily Deleted");
    w->txtSRD[FieldAddress]->setText("1 New Rd");
    w->SaveStudentRecord();
    EXPECT_EQ(stored().at(2).Codes, "%   ");
}

TEST_F(StudentCommandsTest, CancelOrClassesLeaveTheCodes) {
    auto w = load();
    ASSERT_TRUE(w->ShowStudentByNumber(57));
    fakes.dialogs.expectMessage("Temporarily Delete", Answer::Cancel);
    w->mnuTemporaryDelete_Click();
    EXPECT_EQ(school.readFile(studentsPath()), before);
    ASSERT_TRUE(w->ShowStudentByNumber(12));
    EXPECT_FALSE(w->action("mnuTemporaryDelete")->isEnabled());
    EXPECT_FALSE(w->action("mnuPermanentDelete")->isEnabled());
    fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                "You can't delete a student who is\r\nregistered in a class.");
    // Called directly, because trigger() does nothing on a disabled action and the handler's own
    // refusal would not be reached.
    w->mnuTemporaryDelete_Click();
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(school.readFile(studentsPath()), before);
    ASSERT_TRUE(w->ShowStudentByNumber(44)); // in a family
    // Dunn has no classes; the family number 6 alone switches both items off.
    EXPECT_FALSE(w->action("mnuPermanentDelete")->isEnabled());
    EXPECT_FALSE(w->action("mnuTemporaryDelete")->isEnabled());
}

TEST_F(StudentCommandsTest, CopyPutsTheStudentOnTheClipboardAndPrintsTheShownOne) {
    auto w = load();
    ASSERT_TRUE(w->ShowStudentByNumber(12));
    // The clipboard is filled whatever the answer is; No merely leaves out the printout.
    fakes.dialogs.expectMessage("Print the SRD?", Answer::No,
                                "Done - sent to Clipboard.\r\n\r\nWould you like to send this SRD "
                                "to your printer?  If YES, make certain that it is on.");
    w->action("mnuCopy")->trigger();
    // Four lines, then a blank line and one line for each class, cut to 49 characters. No line
    // break follows the last class.
    EXPECT_EQ(fakes.clipboard.text(),
              "Baker, Bo\r\n12 Oak St\r\nSpringfield IL  62701\r\n45.50\r\n\r\n" +
                  w->lstSchedule->item(0)->text().left(49) + "\r\n" +
                  w->lstSchedule->item(1)->text().left(49));
    EXPECT_TRUE(fakes.printing.documents().empty());

    // After Refresh the buffer holds the file's last student; the printout is of the shown one.
    ASSERT_TRUE(w->ShowStudentByNumber(57));
    w->Refresh();
    EXPECT_EQ(state.files.StudentRec.Number, 44);
    fakes.dialogs.expectMessage("Print the SRD?", Answer::Yes);
    w->mnuCopy_Click();
    fakes.dialogs.verifyAllUsed();
    // Ann has no classes, so the text stops after the tuition, without the blank line.
    EXPECT_EQ(fakes.clipboard.text(),
              "Smith, Ann\r\n12 Oak St\r\nSpringfield IL  62701\r\n45.50\r\n");
    ASSERT_EQ(fakes.printing.documents().size(), 1u);
    // The codes are printed in their stored width of 4, hence the two blanks after AB, and the
    // number with five digits.
    EXPECT_EQ(fakes.printing.lastDocument().texts().value(0), "Smith, Ann (AB  ) No. 00057");
}

TEST_F(StudentCommandsTest, TheCodeDefinitionListAndTheStudentsDefinitions) {
    writeCodes({{'A', "Beginner"}, {'K', "Company"}});
    auto w = load();
    ASSERT_TRUE(w->ShowStudentByNumber(57)); // codes "AB": B has no definition
    w->action("mnuCodeList")->trigger();
    EXPECT_FALSE(w->lst3->isHidden());
    // Lines without a definition are left out; the others keep their padding to 22 characters.
    EXPECT_EQ(items(w->lst3), QStringList({"% ALL STUDENTS        ", "A Beginner            ",
                                           "K Company             "}));
    // An item view takes its mouse events on the viewport, and visualItemRect gives viewport
    // coordinates. The click on an entry must both hide the list and empty it.
    QTest::mouseClick(w->lst3->viewport(), Qt::LeftButton, {},
                      w->lst3->visualItemRect(w->lst3->item(1)).center());
    EXPECT_TRUE(w->lst3->isHidden());
    EXPECT_EQ(w->lst3->count(), 0);
    // The right click on the codes box shows it, the next hides it.
    w->txtSRD_RightClick(FieldCodes);
    EXPECT_FALSE(w->lst3->isHidden());
    w->txtSRD_RightClick(FieldCodes);
    EXPECT_TRUE(w->lst3->isHidden());

    fakes.dialogs.expectMessage("Student's Code Definitions", Answer::OK, "Beginner\r\n");
    w->action("mnuCodeDefinition")->trigger();
    // The queued text need only occur in the box, so the whole text is compared here: A gives its
    // definition and a line break, and B, which has none, adds nothing behind it.
    EXPECT_EQ(fakes.dialogs.shown().back().text, "Beginner\r\n");
    // The test changes the codes in the box without saving them; the answer has to go by the box.
    w->txtSRD[FieldCodes]->setText("%");
    // The counter runs on through the test, so the beep is measured against its value just before
    // the click.
    const int beeps = fakes.dialogs.beeps();
    fakes.dialogs.expectMessage("Student's Code Definitions", Answer::OK,
                                "Student has no defined code(s).");
    QTest::mouseClick(w->lblField[FieldCodes], Qt::LeftButton); // the "Code(s)" label
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(fakes.dialogs.beeps(), beeps + 1);
    EXPECT_EQ(w->action("mnuCodeDefinition")->shortcut(), QKeySequence("Ctrl+O"));
}

// A code defined in the codes window while the student window is loaded is
// shown by it as stored, without a new start: the student's definitions and
// the list of the defined codes.
TEST_F(StudentCommandsTest, ACodeDefinedMeanwhileIsShownAsStored) {
    writeCodes({{'A', "Beginner"}});
    auto w = load();
    ASSERT_TRUE(w->ShowStudentByNumber(57)); // codes "AB"
    fakes.dialogs.expectMessage("Student's Code Definitions", Answer::OK);
    w->action("mnuCodeDefinition")->trigger();
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(fakes.dialogs.shown().back().text, "Beginner\r\n");

    frmCode codes(ctx);
    // Row 0 is the % line, character 37, so B is in row 66 - 37 = 29.
    const int b = 'B' - 37;
    codes.lstCodes->setCurrentRow(b);
    fakes.dialogs.expectInput("Define A Code", QString("Jazz Company"));
    codes.DefineCode();
    fakes.dialogs.verifyAllUsed();
    const QByteArray file = school.readFile(school.inYearStudio("CODES.DAT"));
    // Padded like the other lines: B, a blank, 12 characters of text and 8 blanks make 22.
    EXPECT_TRUE(file.contains("\"B Jazz Company        \"\r\n")) << file.toStdString();

    fakes.dialogs.expectMessage("Student's Code Definitions", Answer::OK);
    w->action("mnuCodeDefinition")->trigger();
    fakes.dialogs.verifyAllUsed();
    // The break after "Beginner" was there before, when B was still empty; now the new definition
    // follows it, with no break at the end.
    EXPECT_EQ(fakes.dialogs.shown().back().text, "Beginner\r\nJazz Company");
    w->action("mnuCodeList")->trigger();
    EXPECT_EQ(items(w->lst3), QStringList({"% ALL STUDENTS        ", "A Beginner            ",
                                           "B Jazz Company        "}));
}

TEST_F(StudentCommandsTest, TheDatePanelAsksOnlyAtLevelTwo) {
    auto w = load();
    ASSERT_TRUE(w->ShowStudentByNumber(44));
    // At level 1 the click ends with this box and no code is asked for.
    fakes.dialogs.expectMessage("Function Not Available", Answer::OK,
                                "Sorry, Level 2 Access is required for this function.");
    emit w->StatusBar1[8]->clicked();
    fakes.dialogs.verifyAllUsed();

    state.access.AccessLevel = 2;
    // Both codes depend on the student's number, so they are worked out for 44, the student on
    // show.
    const MaintenanceCodes codes = MaintenanceCodesFor(44);
    // An answer that is neither of the two codes leaves the file as it was, and no box follows.
    fakes.dialogs.expectInput("Brelvano", QString("wrong"));
    emit w->StatusBar1[8]->clicked();
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(school.readFile(studentsPath()), before);

    // The second code takes the student out of its family.
    fakes.dialogs.expectInput("Brelvano", codes.detachFromFamily);
    emit w->StatusBar1[8]->clicked();
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(stored().at(4).FamilyNumber, 0);
    EXPECT_EQ(w->lblFamilyNumber->text(), "0");

    // The first starts the permanent deletion from its first question.
    fakes.dialogs.expectInput("Brelvano", codes.deleteStudent);
    fakes.dialogs.expectMessage(OptionsTitle, Answer::No);
    fakes.dialogs.expectMessage(WarningTitle, Answer::OK);
    fakes.dialogs.expectMessage(RemoveAllTitle, Answer::No);
    fakes.dialogs.expectMessage("Done");
    emit w->StatusBar1[8]->clicked();
    fakes.dialogs.verifyAllUsed();
    // Dunn was the last record, so the other four keep their places, Ann still third.
    EXPECT_EQ(storedNumbers(), (QList<int>{3, 12, 57, 20}));

    // A student with classes: a beep and no question.
    ASSERT_TRUE(w->ShowStudentByNumber(12));
    const int beeps = fakes.dialogs.beeps();
    emit w->StatusBar1[8]->clicked();
    EXPECT_EQ(fakes.dialogs.beeps(), beeps + 1);
}
