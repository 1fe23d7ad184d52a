/*
 * Exercises the class note feature from the address list through saving, leaving and printing to
 * opening it from the classes window. The fixture writes small data files, opens them and
 * registers the window with a navigator; tests then pass the class and title through shared state
 * and work the window's controls. Dialog answers are scripted before the click that raises them,
 * because the click runs the whole action. Results are read back from files on disk, recorded
 * print documents and shared state.
 */
#include "records/classnote.h"
#include "records/windows/frmClassMemo.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/printfontrecord.h"
#include "core/windows/navigator.h"
#include "records/classeswindowhost.h"
#include "records/studentschool.h"
#include "support/pdftext.h"
#include "support/schoolenv.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

StudentRecord inClass(int number, const QString& name, int family,
                      std::initializer_list<int> classes) {
    // Family 0 stands for no family. The cast narrows to the 16-bit field, so test family numbers
    // must fit in it.
    StudentRecord s = makeStudentInClasses(number, name, classes);
    s.FamilyNumber = static_cast<int16_t>(family);
    return s;
}

// Class 12 "Tap": Adams (family 1, which owes), Zed (no family), Cole
// (family 9, not on file, owing himself, enrolled twice); Baker is not in it.
struct NoteTest : ::testing::Test {
    SchoolEnv env;
    // Declared after env because it is built from env.state; members are destroyed in reverse
    // order, so it also goes before the state it uses.
    Navigator nav{env.state};

    void SetUp() override {
        // The context needs the navigator before any window is registered or opened with it.
        env.ctx.navigator = &nav;
        frmClassMemo::registerWith(nav, env.ctx);
        QList<ClassRecord> classes;
        // Class numbers run from 1 without gaps. Only 12 is "Tap"; class 1 stays "Ballet I", which
        // the title check in the last test relies on.
        for (int n = 1; n <= 12; ++n)
            classes << makeClass(n, "Mon", " 5:00P-5:45", n == 12 ? "Tap" : "Ballet I", "1*175", 45,
                                 "30.00", 3);
        env.school.appendRecords(path("CLASS.DAT"), classes);
        StudentRecord cole = inClass(4, "Cole, Cy", 9, {12, 12});
        cole.Statuses[3] = "+";
        StudentRecord zed = inClass(2, "Zed, Zoe", 0, {3, 12});
        zed.Guardian = "Mr. Zed";
        zed.Address = "9 Elm Rd";
        zed.City = "Salem";
        zed.State = "OR";
        zed.PostalCode = "97301";
        // The records go in as students 1, 3, 2, 4, so neither file order, student number nor name
        // gives the order the address list test expects.
        env.school.appendRecords(path("STUDENTS.DAT"),
                                 QList<StudentRecord>{inClass(1, "Adams, Amy", 1, {12}),
                                                      inClass(3, "Baker, Bo", 0, {1}), zed, cole});
        FamilyRecord owing;
        owing.Number = 1;
        owing.Name = "Adams";
        // Blanking each status first leaves the single "+" below as the only mark that can make
        // this family owe.
        for (auto& s : owing.Statuses)
            s = " ";
        owing.Statuses[20] = "+";
        env.school.appendRecords(path("FAMILY.DAT"), QList<FamilyRecord>{owing});
        // The data files must already be written when they are opened. A failed ASSERT here ends
        // SetUp, and the test body is then not run.
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        ASSERT_EQ(OpenFamilyFile(env.ctx), Flow::Continue);
        LoadStudentNumbers(env.state);
        // Set by hand to match the twelve class records written above.
        env.state.files.ClassCount = 12;
        PrintFontRecord font;
        font.PrintJobId = -73;
        font.FontName = "Courier New";
        font.FontSize = 12;
        // This goes in the data folder, not the studio folder used for the other files. The print
        // test expects its font name on the page.
        env.school.appendRecords(env.school.inData("LastFont.Dat"), QList<PrintFontRecord>{font});
    }
    void TearDown() override {
        nav.unload("frmClassMemo");
        // No event loop runs between tests, so deletions that were posted must be delivered here,
        // while nav and env still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString path(const char* name) const { return env.school.inYearStudio(name); }
    // The shared state is filled before the window opens, since that is how the note learns its
    // class and title. open(12, "Tap") gives "Note to Class 12 - Tap - Sep 03 2024". ASSERT macros
    // need a void function, so a failure is only recorded and null can be returned.
    frmClassMemo* open(int classNumber, const QString& description) {
        env.state.print.ReportTitle =
            QStringLiteral("Note to Class %1 - %2 - Sep 03 2024").arg(classNumber).arg(description);
        env.state.handOver.HandOverValue = classNumber;
        env.state.handOver.ModeCode = 1; // fewer than the class holds
        auto* w = qobject_cast<frmClassMemo*>(nav.open(nullptr, "frmClassMemo", "M"));
        EXPECT_NE(w, nullptr);
        return w;
    }
};

} // namespace

TEST_F(NoteTest, AddressListOrderAndBalances) {
    const auto all = ClassNoteAddresses(env.ctx, 12, NoteAddressee::Student, false);
    // Cole's two enrolments give one entry and Baker gives none. The order Zed, Adams, Cole
    // matches family numbers 0, 1, 9.
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].name, "Zoe Zed");
    EXPECT_EQ(all[0].address, "9 Elm Rd");
    // The postal code keeps its trailing padding, so comparisons have to include the spaces.
    EXPECT_EQ(all[0].city, "Salem OR   97301     ");
    EXPECT_EQ(all[1].name, "Amy Adams");
    EXPECT_EQ(all[2].name, "Cy Cole");
    for (const auto& a : all)
        EXPECT_FALSE(a.noNote);

    // Adams owes nothing himself but his family does; Cole's family is not on file.
    const auto paying = ClassNoteAddresses(env.ctx, 12, NoteAddressee::Guardian, true);
    // Students who owe stay in the list with noNote set instead of being dropped, so a caller must
    // test the flag and cannot go by the size.
    ASSERT_EQ(paying.size(), 3);
    EXPECT_EQ(paying[0].name, "Mr. Zed                       ");
    EXPECT_FALSE(paying[0].noNote);
    EXPECT_TRUE(paying[1].noNote);
    EXPECT_TRUE(paying[2].noNote);
}

TEST_F(NoteTest, FileNamesAndBytes) {
    // The name keeps the title up to the class number and puts the date in place of the
    // description. The three-digit case shows that the number is not cut to two digits.
    EXPECT_EQ(ClassNoteFileName("Note to Class 12 - Tap - Sep 03 2024", "Sep 03 2024"),
              "Note to Class 12-Sep 03 2024.txt");
    EXPECT_EQ(ClassNoteFileName("Note to Class 123 - Tap - Sep 03 2024", "Sep 03 2024"),
              "Note to Class 123-Sep 03 2024.txt");

    frmClassMemo* w = open(12, "Tap");
    EXPECT_EQ(w->windowTitle(), "Create A Note to A Class - 0000-00");
    EXPECT_EQ(w->lblTitle->text(), "Note to Class 12 - Tap - Sep 03 2024");
    const QString file = path("Note to Class 12-Sep 03 2024.txt");
    w->txt1->setPlainText("First text");
    // Cancel at the file name prompt must leave nothing on disk.
    env.fakes.dialogs.expectMessage("Save Note", Answer::Cancel,
                                    "The name of the file is: Note to Class 12-Sep 03 2024.txt");
    w->cmdSave->click();
    EXPECT_FALSE(QFile::exists(file));
    // The second save replaces the first, so the file read below holds only the longer text. Its
    // line breaks become CRLF and the last line gains one too.
    for (const char* text : {"First text", "Dear parents,\nNo class Monday.\n\nMiss Lee"}) {
        w->txt1->setPlainText(text);
        env.fakes.dialogs.expectMessage("Save Note", Answer::OK,
                                        "in the Studio 1 folder of the 0000-00 folder.");
        env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
        w->cmdSave->click();
    }
    EXPECT_EQ(env.school.readFile(file), "Dear parents,\r\nNo class Monday.\r\n\r\nMiss Lee\r\n");

    // A folder where the file goes: the failure names it and no success follows.
    QFile::remove(file);
    QDir(env.school.yearStudioFolder()).mkdir("Note to Class 12-Sep 03 2024.txt");
    env.fakes.dialogs.expectMessage("Save Note", Answer::OK);
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                    "Note to Class 12-Sep 03 2024");
    w->cmdSave->click();

    // Class 123 has a name of its own.
    w->cmdEscape->click();
    nav.unload("frmClassMemo");
    // Only twelve classes are on file, so 123 can reach the file name only through the values
    // handed over.
    frmClassMemo* third = open(123, "Tap");
    EXPECT_EQ(third->noteFileName(), "Note to Class 123-Sep 03 2024.txt");
}

// A note typed since it was last saved is not lost by Esc or the close box:
// the user saves it, lets it go or stays with it.
TEST_F(NoteTest, LeavingAnUnsavedNoteAsksFirst) {
    const QString file = path("Note to Class 12-Sep 03 2024.txt");
    struct Case {
        const char* name;
        Answer answer;
        bool closeBox;
        bool leaves;
        const char* fileBytes; // nullptr: no file
    };
    // Between them the rows use each of the three answers and both ways out. Yes writes the file
    // with no further dialog scripted, unlike the Save button, which has two.
    const Case cases[] = {
        {"stay", Answer::Cancel, false, false, nullptr},
        {"let go", Answer::No, true, true, nullptr},
        {"save", Answer::Yes, false, true, "No class Monday.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "stay" case ends by saving, so without this its file would still be there when "let
        // go" expects none.
        QFile::remove(file);
        frmClassMemo* w = open(12, "Tap");
        ASSERT_NE(w, nullptr);
        w->txt1->setPlainText("No class Monday.");
        env.fakes.dialogs.expectMessage("Note Not Saved", c.answer,
                                        "This note has not been saved.");
        if (c.closeBox) {
            w->close();
        } else {
            w->cmdEscape->click();
        }
        // Proves the question was really asked; the window state alone would not show that.
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(w->isVisible(), !c.leaves);
        if (c.fileBytes) {
            EXPECT_EQ(env.school.readFile(file), QByteArray(c.fileBytes));
        } else {
            EXPECT_FALSE(QFile::exists(file));
        }
        if (!c.leaves) {
            EXPECT_EQ(w->txt1->toPlainText(), "No class Monday.");
            // Saved, it leaves without a question.
            env.fakes.dialogs.expectMessage("Save Note", Answer::OK)
                .expectMessage("Brelvano Ok . . .", Answer::OK);
            w->cmdSave->click();
            w->cmdEscape->click();
            env.fakes.dialogs.verifyAllUsed();
            EXPECT_FALSE(w->isVisible());
        }
        nav.unload("frmClassMemo");
        // Finishes the old window's deletion before the next case opens its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(NoteTest, AddressBoxesMustBeOneOfTwo) {
    frmClassMemo* w = open(12, "Tap");
    w->txt1->setPlainText("Hello");
    // The boxes can be both ticked or both clear, and each state must be refused. The checks below
    // show that this happens before Note.tmp is written or a document started.
    for (bool both : {true, false}) {
        w->chkAddressStudent->setChecked(both);
        w->chkAddressGuardian->setChecked(both);
        env.fakes.dialogs.expectMessage("Problem . . . .", Answer::OK,
                                        "You must check EITHER the Student Address Check Box\r\n"
                                        "OR the Guardian Address Check Box.");
        w->cmdPrint->click();
    }
    EXPECT_TRUE(env.fakes.printing.documents().empty());
    EXPECT_FALSE(QFile::exists(path("Note.tmp")));
}

// One document per student who gets a note, laid out as the letter it is.
TEST_F(NoteTest, PrintedOncePerStudent) {
    frmClassMemo* w = open(12, "Tap");
    w->txt1->setPlainText("No class Monday.\nMiss Lee");
    // Three notes come out although open() handed over a ModeCode of 1, so that value must not
    // limit the run.
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK, "Finished printing 3 notes.");
    w->cmdPrint->click();
    EXPECT_EQ(env.school.readFile(path("Note.tmp")), "No class Monday.\r\nMiss Lee\r\n");
    ASSERT_EQ(env.fakes.printing.documents().size(), 3u);
    const RecordingCanvas& first = env.fakes.printing.document(0);
    QStringList texts = first.texts();
    const qsizetype at = texts.indexOf("Zoe Zed");
    // Four blank lines come before the name, and this keeps the start index below from going
    // negative. The compared tail runs to the end of the page and has no title, so the title is
    // printed above it.
    ASSERT_GE(at, 4);
    EXPECT_EQ(texts.mid(at - 4),
              (QStringList{" ", " ", " ", " ", "Zoe Zed", "9 Elm Rd", "Salem OR   97301     ", " ",
                           " ", " ", " ", "No class Monday.", "Miss Lee"}));
    // The address block is indented further than the note text.
    EXPECT_LT(first.findText("Miss Lee")->x, first.findText("Zoe Zed")->x);
    EXPECT_EQ(first.findText("Zoe Zed")->fontName, "Courier New");
    EXPECT_TRUE(first.texts().join('|').contains("Note to Class 12 - Tap - Sep 03 2024"));
    EXPECT_EQ(env.state.print.VerticalAdjust, 0);

    // Only those who owe nothing: Zed alone.
    w->optNoBalances->setChecked(true);
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK, "Finished printing 1 notes.");
    w->cmdPrint->click();
    // Recorded documents add up over both runs: three from the first and one now, which makes
    // Zed's letter index 3.
    ASSERT_EQ(env.fakes.printing.documents().size(), 4u);
    EXPECT_NE(env.fakes.printing.document(3).findText("Zoe Zed"), nullptr);
}

TEST_F(NoteTest, PrintedToPdfFiles) {
    // Without a printer, answering Yes to the error leads to a file prompt. Real PDF output is
    // switched on so that the text can be read back.
    env.fakes.printing.setHasPrinter(false);
    env.fakes.printing.setRealPdf(true);
    frmClassMemo* w = open(12, "Tap");
    w->chkAddressStudent->setChecked(false);
    w->chkAddressGuardian->setChecked(true);
    w->txt1->setPlainText("No class Monday.");
    const QString pdf = env.school.inData("notes.pdf");
    env.fakes.dialogs.expectMessage("Printer Error", Answer::Yes);
    // The file name is asked for once; the second and third letters take it with -2 and -3 added.
    env.fakes.dialogs.expectSaveFile("Save Printout As", pdf);
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK, "Finished printing 3 notes.");
    w->cmdPrint->click();
    // simplified() collapses runs of spaces, so the padded "OR   97301" is matched as "OR 97301".
    const QString one = PdfText(pdf).simplified();
    EXPECT_TRUE(one.contains("Mr. Zed 9 Elm Rd Salem OR 97301 No class Monday."))
        << one.toStdString();
    const QString two = PdfText(env.school.inData("notes-2.pdf")).simplified();
    EXPECT_TRUE(two.contains("Pat Parent 12 Oak St Springfield IL 62701 No class Monday."))
        << two.toStdString();
    EXPECT_TRUE(QFile::exists(env.school.inData("notes-3.pdf")));
}

// From the classes window on class 1, with its title handed over.
TEST_F(NoteTest, OpensFromTheClassesWindow) {
    ClassesWindowHost host(nav, env.ctx);
    frmClasses* classesWindow = host.open();
    ASSERT_NE(classesWindow, nullptr);
    // Here the classes window fills in the title and class number itself, where the other tests
    // use open().
    classesWindow->action("mnuWriteAndPrintMemo")->trigger();
    auto* w = qobject_cast<frmClassMemo*>(nav.window("frmClassMemo"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lblTitle->text(), "Note to Class 1 - Ballet I - Sep 03 2024");
    EXPECT_EQ(env.state.handOver.HandOverValue, 1);
    EXPECT_EQ(env.state.handOver.ModeCode, 3);
    // The classes window stays disabled while the note is open. Escape enables it again and clears
    // the title, and asks nothing because no text was typed.
    EXPECT_FALSE(classesWindow->isEnabled());
    w->cmdEscape->click();
    EXPECT_TRUE(classesWindow->isEnabled());
    EXPECT_TRUE(env.state.print.ReportTitle.isEmpty());
}
