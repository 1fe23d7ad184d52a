/*
 * Runs the jobs behind the Lists window's menus from end to end and compares what they leave
 * behind: list boxes, grids, text files, clipboard text, recorded print pages and one real PDF.
 * SetUp writes a small school of students, families and classes, and each test then opens the
 * window and triggers menu items by name. Answers to the message boxes are queued on
 * `fakes.dialogs` before the action that asks for them, in the order in which the job shows them.
 * Most expected texts are spelled out to the last space, so a change in padding, sorting or line
 * ends shows up here.
 */
#include "reports/windows/frmLists.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/paths.h"
#include "core/windows/navigator.h"
#include "office/windows/frmMainMenu.h"
#include "officewindows.h"
#include "platform/qt/gridcontrol.h"
#include "records/familyschool.h"
#include "reports/listsschool.h"
#include "records/studentschool.h"
#include "records/windows/frmFRD.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/pdftext.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// The practice year: four students (one temporarily deleted, one without
// classes) and two families, the Smiths at record position 1.
class ListsOperationsTest : public ListsOfficeTest {
protected:
    // The names are deliberately out of alphabetical order in the file, and the families too:
    // Smith is record 1 and Able record 2, while lists in name order show Able first. Tests that
    // map a line back to a record depend on this difference. Students 21 and 24 belong to family
    // 5; family 7 has no members.
    void SetUp() override {
        school.applyTo(state);
        state.access = AccessState{2, true};
        school.appendRecords(school.inYearStudio("STUDENTS.DAT"),
                             QList<StudentRecord>{pupil(21, "Smith, Mary", "A", 5, {1, 2}),
                                                  pupil(22, "Adams, Ann", "tB", 0),
                                                  pupil(23, "Jones, Al", "%", 0),
                                                  pupil(24, "Brown, Bo", "AB", 5, {2})});
        school.appendRecords(school.inYearStudio("FAMILY.DAT"),
                             QList<FamilyRecord>{makeFamily(5, "Smith, Mary", {21, 24}),
                                                 makeFamily(7, "Able, Al", {})});
        // Class 1 is in the morning and class 2 in the afternoon, so the day and time grid has
        // both an AM and a PM entry to convert. Mary Smith takes both classes, Bo Brown just the
        // second.
        school.appendRecords(
            school.inYearStudio("CLASS.DAT"),
            QList<ClassRecord>{makeClass(1, "Mon ", " 9:00A-10:15  ", "Tap", "1*09", 45, "10.00"),
                               makeClass(2, "Tue ", " 4:30P- 5:30  ", "Ballet", "2*16", 60,
                                         "10.00")});
        startOffice();
    }

    // A closed window is deleted through a posted event, which outside a running event loop would
    // stay in the queue. Delivering the deferred deletions first lets the QPointer turn null at
    // once, so the result tells whether the window was really destroyed and not merely hidden.
    bool gone(QPointer<frmLists>& w) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }
    QByteArray file(const char* name) { return school.readFile(school.inYearStudio(name)); }
    // The font question of a job printed for the first time.
    void expectFont(Answer a = Answer::Yes) {
        // Cancel at the font question brings up a second box, "Print Problem", and the job has to
        // consume both entries. With any other answer just the first one is queued.
        fakes.dialogs.expectMessage("Font Selection", a);
        if (a == Answer::Cancel)
            fakes.dialogs.expectMessage("Print Problem", Answer::Cancel);
    }

};

} // namespace

TEST_F(ListsOperationsTest, FamilyDoubleClickOpensThatFamilyByItsLine) {
    // The six lines are Able, a blank, Smith, her two member students and another blank. Row 0
    // therefore leads to family record 2, and rows 2, 3 and 4 all lead to record 1, since a
    // member's line counts for the family above it. Rows 1 and 5 are the blanks and lead nowhere.
    struct Case {
        int row;
        int familyRecord; // 0: nothing happens
    } cases[] = {{2, 1}, {3, 1}, {4, 1}, {0, 2}, {1, 0}, {5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        frmLists* w = open();
        QPointer<frmLists> guard(w);
        run(w, "mnuDisplayFamilies");
        EXPECT_EQ(w->Label1->text(),
                  "List of 2 Active Families    (Double-click a family to go to that FRD.)");
        ASSERT_TRUE(w->lst3->isVisible());
        ASSERT_EQ(w->lst3->count(), 6);
        EXPECT_EQ(w->lst3->item(3)->text().left(10), "        21") << "a member's student number";
        // Zero is no family's position, so whatever stands here after the double-click was put
        // there by it, not left over from the case before.
        state.family.CurrentFamilyRecord = 0;
        QWidget* view = w->lst3->viewport();
        const QPoint at = w->lst3->visualItemRect(w->lst3->item(c.row)).center();
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        QTest::mouseDClick(view, Qt::LeftButton, {}, at);
        if (c.familyRecord == 0) {
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(state.family.CurrentFamilyRecord, 0);
            // A blank line leaves the window open, so this case closes it itself; in the other
            // branch the double-click has already done so.
            w->CloseListsWindow();
        } else {
            EXPECT_TRUE(gone(guard));
            auto* frd = qobject_cast<frmFRD*>(nav.window("frmFRD"));
            ASSERT_NE(frd, nullptr);
            EXPECT_TRUE(frd->isVisible());
            EXPECT_TRUE(frd->isEnabled());
            EXPECT_EQ(state.family.CurrentFamilyRecord, c.familyRecord);
            EXPECT_EQ(state.handOver.CallerCode, "F");
            nav.unload("frmFRD");
        }
        // Clears up for the next case: the closed window is destroyed before another is opened,
        // and the main window is enabled by hand because the family window was unloaded and not
        // left by its own exit.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main->setEnabled(true);
    }
    EXPECT_TRUE(fakes.dialogs.shown().empty());
}

TEST_F(ListsOperationsTest, AFamilyWithAMissingMemberShowsAndWritesNothing) {
    // Family 8 names student 24, who exists, and 77, who does not. One good member is not enough:
    // the job stops with two messages, first the number it could not find and then the family it
    // belongs to, and no file appears.
    school.appendRecords(school.inYearStudio("FAMILY.DAT"),
                         QList<FamilyRecord>{makeFamily(8, "Zed, Zoe", {24, 77})});
    // The family was added after SetUp had started the office, so the family file is opened again
    // before the list is made.
    ASSERT_EQ(OpenFamilyFile(ctx), Flow::Continue);
    frmLists* w = open();
    QPointer<frmLists> guard(w);
    fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, "77")
        .expectMessage("Family Problem", Answer::OK,
                       "There is an error in family 8\r\n\r\nTrying to find a non-existing "
                       "student 77");
    run(w, "mnuCreateFamilyASCIIFile");
    EXPECT_FALSE(QFile::exists(school.inYearStudio("Family List.txt")));
    EXPECT_TRUE(gone(guard)) << "the Esc action closes the window";
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(ListsOperationsTest, FamilyListPrintedAndFiled) {
    frmLists* w = open();
    // The earlier content is a marker: if the job touched the file before the font question was
    // answered, the Cancel below would leave something else in it.
    school.writeFile(school.inYearStudio("Family List.txt"), "earlier\r\n");
    // Cancel at the font leaves the earlier file as it was.
    fakes.dialogs.expectMessage("Family List File Creation", Answer::OK, "[Family List.txt]");
    expectFont(Answer::Cancel);
    run(w, "mnuPrintFamilies");
    EXPECT_EQ(file("Family List.txt"), "earlier\r\n");
    EXPECT_TRUE(fakes.printing.documents().empty());

    fakes.dialogs.expectMessage("Family List File Creation", Answer::OK)
        .expectMessage("Font Selection", Answer::Yes)
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    run(w, "mnuPrintFamilies");
    // The phone columns are the same for both families, so the expected lines differ just in
    // number, name and padding.
    const QString phones = "555-0900     --           --          ";
    // Families come in name order, each followed by its members and a line of five spaces. The
    // name and its padding fill 31 places on a family line (8 + 23 for "Able, Al", 11 + 20 for
    // "Smith, Mary") and 30 on a member line (11 + 19, 9 + 21). Jones belongs to no family and so
    // does not appear.
    const QByteArray expected =
        ("          Active Family List\r\n\r\n"
         "        7 Able, Al" + QString(23, ' ') + phones + "\r\n" +
         "     \r\n" +
         "        5 Smith, Mary" + QString(20, ' ') + phones + "\r\n" +
         "            21 Smith, Mary" + QString(19, ' ') + "\r\n" +
         "            24 Brown, Bo" + QString(21, ' ') + "\r\n" +
         "     \r\n")
            .toLatin1();
    EXPECT_EQ(file("Family List.txt"), expected);
    const QStringList page = fakes.printing.lastDocument().pageLines(1);
    // The printed line is the same as the filed one: four spaces of margin and four before the 5
    // make the eight spaces that stand before it in the file.
    EXPECT_TRUE(page.contains(QString(4, ' ') + "    5 Smith, Mary" + QString(20, ' ') + phones))
        << page.join('\n').toStdString();
}

TEST_F(ListsOperationsTest, DeletedLogsMissingAndFull) {
    frmLists* w = open();
    // No log of deleted students has been written by the fixture. The job reports that there is
    // nothing to display and leaves an empty file behind, so absent and empty end alike.
    fakes.dialogs.expectMessage("Display DeletedStudents", Answer::OK,
                                "There are no deleted records to display.");
    run(w, "mnuDisplayDeletedStudents");
    EXPECT_TRUE(QFile::exists(school.inYearStudio("XSTUDENT.DAT"))) << "made when missing";
    EXPECT_EQ(file("XSTUDENT.DAT"), "");

    // Each line of the log stands in double quotes. The commas inside belong to the text, so a
    // line must come out as one entry without its quotes and not as four fields.
    school.writeFile(school.inYearStudio("XFAMILY.DAT"),
                     "\"Doe, Jan, No. 6, 01-02-2024\"\r\n\"Roe, Ray, No. 9, 03-04-2024\"\r\n");
    run(w, "mnuDisplayDeletedFamilies");
    EXPECT_TRUE(w->lst5->isVisible());
    EXPECT_EQ(items(w->lst5),
              QStringList({"Doe, Jan, No. 6, 01-02-2024", "Roe, Ray, No. 9, 03-04-2024"}));

    expectFont();
    run(w, "mnuPrintDeletedFamilies");
    const RecordingCanvas& doc = fakes.printing.lastDocument();
    EXPECT_EQ(doc.title(), "List of Deleted Families");
    EXPECT_TRUE(doc.pageLines(1).contains(QString(29, ' ') + "Doe, Jan, No. 6, 01-02-2024"));
    // Printing leaves nothing in `lst1`, although the deleted families have been shown and printed
    // by now.
    EXPECT_EQ(w->lst1->count(), 0);
}

TEST_F(ListsOperationsTest, MonthsAndTheDayAndTimeGrid) {
    frmLists* w = open();
    run(w, "mnuRecordAnalysisByMonth");
    EXPECT_TRUE(w->lst5->isVisible());
    const QStringList months = items(w->lst5);
    // January stands at index 3, after three heading lines, and the twelve months fill indexes 3
    // to 14, which makes 15 lines.
    ASSERT_EQ(months.size(), 15);
    EXPECT_EQ(months[0], "       NUMBER OF ACTIVE STUDENTS AS OF");
    EXPECT_EQ(months[3], QString(15, ' ') + "January       0");
    EXPECT_TRUE(QFile::exists(school.inYearStudio("MonthlyRecord.dat")));

    fakes.dialogs.expectMessage("Students-Day/Time", Answer::OK, "\"What students");
    run(w, "mnuStudentsByDayTime");
    ASSERT_TRUE(w->ListView1->isVisible());
    QStringList rows;
    // Row 0 holds the headings. Below it comes one row for each class a student takes, not one per
    // student: Mary Smith has two and Bo Brown one. Students without classes have no row. The
    // class time " 9:00A" turns into "AM  9:00" and " 4:30P" into "PM  4:30".
    for (int r = 1; r < w->ListView1->rows(); ++r)
        rows << w->ListView1->textMatrix(r, 0) + "|" + w->ListView1->textMatrix(r, 1) + "|" +
                    w->ListView1->textMatrix(r, 2);
    EXPECT_EQ(rows, QStringList({"00021|Smith, Mary|Mon AM  9:00", "00021|Smith, Mary|Tue PM  4:30",
                                 "00024|Brown, Bo|Tue PM  4:30"}));
}

TEST_F(ListsOperationsTest, AllInfoGoesToTheClipboardOnce) {
    frmLists* w = open();
    // The four rows announced are the heading and the three active students, Brown, Jones and
    // Smith. The number typed next is where the copy begins in name order: 23 is Jones, so Brown,
    // who comes before him, is left out and three lines remain.
    fakes.dialogs.expectMessage("Export Data", Answer::Yes, "You now have 21 columns, 4 rows.")
        .expectInput("Master List 4 - All Info", QString("23"))
        .expectMessage("Clipboard Copy Process Finished", Answer::OK);
    const int before = int(fakes.clipboard.history().size());
    run(w, "mnuAllInfoClipBoard");
    // Cleared, then set once with the whole text.
    EXPECT_EQ(fakes.clipboard.history().size(), before + 2);
    // The lines end in line feed and then carriage return, the reverse of the text files.
    // Splitting at "\n\r" therefore gives an empty last element after the final line end.
    const QStringList lines = fakes.clipboard.text().split("\n\r");
    ASSERT_EQ(lines.size(), 4) << "heading, Jones, Smith; the last line ends too";
    EXPECT_EQ(lines[3], "");
    EXPECT_TRUE(lines[0].startsWith("Name\tStud Num\tFamily Num\tAddress\t"));
    const QStringList jones = lines[1].split('\t');
    ASSERT_EQ(jones.size(), 21);
    // Some fields keep the fixed width of their record: the name is filled to 30 places (9 + 21)
    // and the number is set right in five.
    EXPECT_EQ(jones[0], "Jones, Al" + QString(21, ' '));
    EXPECT_EQ(jones[1], "   23");
    EXPECT_EQ(jones[16], "") << "no codes";
    // This column lists the classes. Jones takes none and gets a single space, while Smith's
    // classes 1 and 2 come out as "  1 2".
    EXPECT_EQ(jones[19], " ");
    EXPECT_EQ(jones[20], "0");
    EXPECT_TRUE(lines[2].startsWith("Smith, Mary"));
    EXPECT_EQ(lines[2].split('\t')[19], "  1 2");

    // No: a beep and nothing more.
    fakes.dialogs.expectMessage("Export Data", Answer::No);
    run(w, "mnuAllInfoClipBoard");
    EXPECT_EQ(fakes.dialogs.beeps(), 1);
}

TEST_F(ListsOperationsTest, StudentNameFileBytesAndClipboard) {
    frmLists* w = open();
    // With No to both questions the job writes names alone, first name first: "Brown, Bo" becomes
    // "Bo Brown". The order is still by last name, and Adams, temporarily deleted, is left out.
    fakes.dialogs.expectMessage("Select Name Format", Answer::No)
        .expectMessage("Confirmation", Answer::OK)
        .expectMessage("Make ASCII Text File", Answer::No)
        .expectMessage("Create ASCII Text File - STUDENT1.TXT", Answer::OK,
                       "Ready to make an ASCII Text File of names only.")
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    run(w, "mnuAsciiStudentNames");
    // In the file a blank line follows each name and one more closes it, all with CR LF. The
    // clipboard gets the same names without blank lines and with LF CR, so the two texts cannot
    // share one expected value.
    EXPECT_EQ(file("STUDENT1.TXT"), "Bo Brown\r\n\r\nAl Jones\r\n\r\nMary Smith\r\n\r\n\r\n");
    EXPECT_EQ(fakes.clipboard.text(), "Bo Brown\n\rAl Jones\n\rMary Smith\n\r");

    // Cancel at the confirmation: the file stays as it was.
    fakes.dialogs.expectMessage("Create ASCII Text File - STUDENT5.TXT", Answer::Cancel,
                                "of temporarily deleted studentnames and addresses.");
    run(w, "mnuAsciiDeletedStudents");
    EXPECT_FALSE(QFile::exists(school.inYearStudio("STUDENT5.TXT")));
}

TEST_F(ListsOperationsTest, EMailFilesDisplayAndTheNoEMailList) {
    // Both addresses are filled to their field width of 40, and an absent one is a field of
    // blanks. The expected lines show that the padding is gone again in every output.
    auto mail = [](int n, const char* a, const char* b) {
        EMailAddressRecord r;
        r.Number = int16_t(n);
        r.Address1 = legacy::padTo(a, 40);
        r.Address2 = legacy::padTo(b, 40);
        return r;
    };
    // Student 22 is temporarily deleted and has "-" as the first address. Although the second
    // address is filled in, nothing of this record reaches the files or the display.
    school.appendRecords(school.inData("StRD2.dat"),
                         QList<EMailAddressRecord>{mail(24, "bo@x.org", ""),
                                                   mail(21, "mary@x.org", "dad@y.org"),
                                                   mail(22, "-", "ann@x.org")});
    school.appendRecords(school.inData("FmRD2.dat"),
                         QList<EMailAddressRecord>{mail(7, "able@x.org", "")});
    frmLists* w = open();
    fakes.dialogs.expectMessage("E-Mail Address Files", Answer::Yes)
        .expectMessage("Include Multiple Addresses in CSV File?", Answer::Yes)
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    run(w, "mnuEMailAsciiTextFile");
    EXPECT_EQ(file("E-Mail Address List.TXT"),
              "\"Brown, Bo\",\"bo@x.org\",\"\"\r\n\"Smith, Mary\",\"mary@x.org\",\"dad@y.org\"\r\n"
              "\"Able, Al\",\"able@x.org\",\"\"\r\n");
    // Each CSV line has the name turned round and always two address columns, so a record with one
    // address ends in a comma. As in the text file, the family comes after the students.
    EXPECT_EQ(file("E-Mail Address List.CSV"),
              "Bo Brown,bo@x.org,\r\nMary Smith,mary@x.org,dad@y.org\r\nAl Able,able@x.org,\r\n");

    // The 3 counts the lines of the list and not the addresses: Mary Smith has two, which would
    // make four.
    fakes.dialogs.expectMessage("Student and Family E-Mail Addresses.", Answer::No,
                                "Send this list of 3 E-Mail addresses to your printer?");
    run(w, "mnuEMailDisplayPrint");
    EXPECT_TRUE(w->lst2->isVisible());
    // Here students and families are sorted together by name, unlike in the files above. Each
    // address starts after 28 characters: 2 + 8 + 13 + 5 for Able with the " (F) " mark, 2 + 9 +
    // 17 for Brown and 2 + 11 + 15 for Smith.
    EXPECT_EQ(items(w->lst2),
              QStringList({"  Able, Al" + QString(13, ' ') + " (F) able@x.org, ",
                           "  Brown, Bo" + QString(17, ' ') + "bo@x.org, ",
                           "  Smith, Mary" + QString(15, ' ') + "mary@x.org, dad@y.org"}));
    EXPECT_EQ(fakes.dialogs.shown().back().defaultButton, 2);

    fakes.dialogs.expectMessage("No E-Mail Address", Answer::OK)
        .expectMessage("Print the List?", Answer::Yes)
        .expectMessage("Font Selection", Answer::Yes);
    run(w, "mnuNoEMailAddresses");
    EXPECT_EQ(w->Label1->text(), "List of 2 Students and Families with NO E-Mail Address");
    // Students and families are looked up separately. Mary Smith has an address of her own, but
    // the Smith family has no record in the family address file, so it is listed with "(F)". Adams
    // is left out as temporarily deleted.
    EXPECT_EQ(items(w->lst2), QStringList({"Jones, Al", "Smith, Mary (F)"}));
    const RecordingCanvas& doc = fakes.printing.lastDocument();
    EXPECT_EQ(doc.title(), "List of Students/Families with No E-Mail Addresses");
    EXPECT_TRUE(doc.pageLines(1).contains(QString(15, ' ') + "Jones, Al"));
}

TEST_F(ListsOperationsTest, GridPrintedAndSavedInItsSortedOrder) {
    frmLists* w = open();
    // Sorting by family number puts Jones with 0 first. Brown and Smith, both in family 5, keep
    // their name order, which is why 00024 comes second in the file further down.
    w->ListViewStudents_ColumnClick(2); // by "Fam No."
    fakes.dialogs.expectMessage("Print the Grid", Answer::Yes)
        .expectMessage("Font Selection", Answer::Yes)
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    run(w, "mnuPrintThisGrid");
    const QStringList page = fakes.printing.lastDocument().pageLines(1);
    const QStringList rows = page.filter(QRegularExpression("^ {9}000"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].startsWith("         00023  Jones, Al"));
    // Position 39 is where the heading "Fam" begins: ten spaces, the ten characters of "No.
    // Name" and nineteen spaces. The check ties the column of values to its heading.
    EXPECT_EQ(rows[0].mid(39, 1), "0");
    EXPECT_TRUE(page.contains("          No.   Name" + QString(19, ' ') + "Fam    Code"));

    fakes.dialogs.expectMessage("Create An ASCII File", Answer::Yes)
        .expectMessage("Create An ASCII File", Answer::OK, "AllStudents.TXT")
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    run(w, "mnuPrintToFile");
    // Each grid row becomes a block: the number alone on its line, then one line for each other
    // column with its heading and its value. The code keeps its four places, hence the spaces
    // after "%".
    EXPECT_TRUE(file("AllStudents.TXT")
                    .startsWith("00023\r\n     Name    Jones, Al\r\n     Fam No.    0\r\n"
                                "     Code(s)    %   \r\n00024\r\n"));

    // No disables the item.
    fakes.dialogs.expectMessage("Create An ASCII File", Answer::No);
    run(w, "mnuPrintToFile");
    EXPECT_FALSE(w->action("mnuPrintToFile")->isEnabled());
}

TEST_F(ListsOperationsTest, PrintedListCancelledAtCopiesOrFont) {
    // More than one copy makes the print jobs ask first. The test leaves at each of the two
    // questions in turn, and neither way may produce a document or open the code panel.
    state.print.PrinterCopies = 2;
    frmLists* w = open();
    fakes.dialogs.expectMessage("Printer Configuration Validation", Answer::Cancel);
    run(w, "mnuPrint1");
    EXPECT_EQ(fakes.dialogs.beeps(), 1);
    fakes.dialogs.expectMessage("Printer Configuration Validation", Answer::OK);
    expectFont(Answer::Cancel);
    run(w, "mnuPrint3");
    EXPECT_TRUE(fakes.printing.documents().empty());
    EXPECT_FALSE(w->fraCodes->isVisible());
}

TEST_F(ListsOperationsTest, ListTwoByCodesToPdf) {
    QTemporaryDir out;
    const QString pdf = out.filePath("list2.pdf");
    // Without a printer the job shows "Printer Error", and Yes there leads on to a file name for a
    // PDF. Real PDF output is switched on because the test reads the text back from the file and
    // not from the recorded pages.
    fakes.printing.setHasPrinter(false);
    fakes.printing.setRealPdf(true);
    frmLists* w = open();
    expectFont();
    fakes.dialogs.expectMessage("Master Student List", Answer::Yes, "Selected Codes only?");
    w->mnuPrint_Click(); // the Print submenu opening
    run(w, "mnuPrint2");
    // The menu item does not print yet. It opens the code panel and stores "P2" as the mode, and
    // the OK button later picks up the job from there, which is why the remaining answers are
    // queued only before that click.
    ASSERT_TRUE(w->fraCodes->isVisible());
    EXPECT_EQ(w->listMode(), "P2");
    w->txtCodes[0]->setText("A");
    fakes.dialogs.expectMessage("Print Blank Line?", Answer::No)
        .expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf)
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->cmdOk->click();
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("* * Master Student List * *")) << text.toStdString();
    // The heading shows all four code boxes joined by "and", the three empty ones too. The
    // patterns allow any number of spaces because text taken from a PDF does not keep the exact
    // column spacing.
    EXPECT_TRUE(text.contains(QRegularExpression("\\(Selected List by Code: A and +and +and +\\.\\)")))
        << text.toStdString();
    const QStringList lines = text.split('\n');
    // Bo Brown has the codes "AB", so the single code A selects him, while Jones with "%" is left
    // out.
    const QStringList brown = lines.filter("Brown, Bo");
    ASSERT_EQ(brown.size(), 1) << text.toStdString();
    EXPECT_TRUE(brown[0].contains(QRegularExpression("Brown, Bo +24 +AB +Pat Parent +12 Oak St")));
    EXPECT_EQ(lines.filter("Jones, Al").size(), 0) << "not selected";
    EXPECT_TRUE(text.contains(QRegularExpression("Name +No\\. Code +Guardian +Address")));
}

TEST_F(ListsOperationsTest, AFailedWriteNamesTheFileAndKeepsTheOldOne) {
    frmLists* w = open();
    school.writeFile(school.inYearStudio("Family1.txt"), "old\r\n");
    fakes.dialogs.expectMessage("Create ASCII Text File - Family1.txt", Answer::OK)
        .expectMessage("Data File Problem", Answer::OK, "Family1.txt");
    {
        // The write failure lasts as long as this object lives. The inner braces end it before the
        // file is read back and the job is run again below.
        DiskFullAfter full(0);
        run(w, "mnuAsciiFamilyAddresses");
    }
    EXPECT_EQ(file("Family1.txt"), "old\r\n");
    EXPECT_FALSE(fakes.dialogs.shownTitles().contains("Brelvano Ok . . ."));
    // Both answers must have been used before new ones are queued; otherwise a leftover from the
    // failed run could answer a box of the second run.
    fakes.dialogs.verifyAllUsed();

    // Written: every family in name order, temporarily deleted ones too.
    fakes.dialogs.expectMessage("Create ASCII Text File - Family1.txt", Answer::OK)
        .expectMessage("Brelvano Ok . . .", Answer::OK);
    run(w, "mnuAsciiFamilyAddresses");
    EXPECT_EQ(file("Family1.txt"), "The Able Family\r\n9 Elm Road\r\nShelbyville IN 46176\r\n\r\n"
                                   "The Smith Family\r\n9 Elm Road\r\nShelbyville IN 46176\r\n\r\n");
    // The clipboard differs from the file in more than its line ends: tabs separate the parts of
    // an address, and there are two spaces before the ZIP code where the file has one.
    EXPECT_EQ(fakes.clipboard.text(), "The Able Family\t9 Elm Road\tShelbyville IN  46176\n\r"
                                      "The Smith Family\t9 Elm Road\tShelbyville IN  46176\n\r");
}

TEST_F(ListsOperationsTest, ADoubleClickOnAnotherListInTheSameBoxDoesNothing) {
    state.config.CodeDefinitions = QStringList{"% ALL STUDENTS", "A Advanced"};
    frmLists* w = open();
    run(w, "mnuDisplayFamilies");
    // The family list and the code list share `lst3`. Row 0 was the Able family a moment ago and
    // is now a code definition, so a double-click that still used the old row positions would open
    // that family.
    w->mnuCodeDefinitionList_Click(); // hides the family list
    w->mnuCodeDefinitionList_Click(); // the code list in the same box
    ASSERT_EQ(items(w->lst3), QStringList({"% ALL STUDENTS", "A Advanced"}));
    QWidget* view = w->lst3->viewport();
    const QPoint at = w->lst3->visualItemRect(w->lst3->item(0)).center();
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    QTest::mouseDClick(view, Qt::LeftButton, {}, at);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(nav.window("frmFRD")->isVisible());
}
