/*
 * Exercises the label window and the labels helpers with a small set of student, family and class
 * records, faked dialogs and a fake printer that records text lines. A typical test queues the
 * boxes it expects together with their answers, picks options, runs the handler behind a button,
 * then compares the recorded lines with the expected ones. SetUp writes the record files before
 * opening them and opens them before the window loads. Printed documents pile up in the fake, so a
 * test that reads a second job through printed() empties the fake first.
 */
#include "reports/labels.h"
#include "reports/windows/frmLabels.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "records/studentschool.h"
#include "support/schoolenv.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;
using legacy::padTo;

namespace {

// Builds a student with the fields the label printouts depend on. Family 0 makes a non-family
// student; codes beginning with "t" mark one as temporarily deleted. Text is padded to fixed
// widths, which is why expected lines further down carry trailing blanks.
StudentRecord pupil(int number, const QString& name, const char* codes, int family = 0,
                    const char* postal = "62701", std::initializer_list<int> classes = {}) {
    StudentRecord r = makeStudent(number, name);
    r.Codes = padTo(QString::fromLatin1(codes), 4);
    r.FamilyNumber = int16_t(family);
    r.PostalCode = padTo(QString::fromLatin1(postal), 10);
    // The number is part of the guardian's name, so a printed "Guardian 15" shows which student
    // the label came from.
    r.Guardian = padTo(QStringLiteral("Guardian ") + QString::number(number), 30);
    r.Classes = {};
    // Class numbers start at element 1, because element 0 holds how many there are. For {3, 7} the
    // array begins 2, 3, 7 and the rest stays zero.
    int slot = 1;
    for (int c : classes)
        r.Classes[std::size_t(slot++)] = int16_t(c);
    r.Classes[0] = int16_t(classes.size());
    return r;
}

// Builds a family whose Name and MailingName differ, so a test can tell the sort key from the
// printed text: "Allen" places the household in name order, while "Allen Household" is what the
// label shows. The default flags are seven blanks; a "1" in the second position marks the family
// as temporarily deleted.
FamilyRecord household(int number, const QString& name, const QString& mailing,
                       const char* postal, const char* flags = "       ") {
    FamilyRecord f;
    f.Number = int16_t(number);
    f.Name = padTo(name, 30);
    f.MailingName = padTo(mailing, 35);
    f.Address = padTo(QStringLiteral("9 Elm Rd"), 30);
    f.City = padTo(QStringLiteral("Dayton"), 15);
    f.State = padTo(QStringLiteral("OH"), 4);
    f.PostalCode = padTo(QString::fromLatin1(postal), 10);
    f.Flags = QString::fromLatin1(flags);
    return f;
}

// Builds an e-mail record that ties an address to a student or family by number. Which of the two
// it means depends on the file it is appended to, StRD2.dat or FmRD2.dat.
EMailAddressRecord mail(int number, const char* address) {
    EMailAddressRecord r;
    r.Number = int16_t(number);
    r.Address1 = padTo(QString::fromLatin1(address), 40);
    r.Address2 = padTo(QString(), 40);
    return r;
}

// The address line prints at its full width of 30, so the expected text is padded the same way.
const QString Street = padTo(QStringLiteral("12 Oak St"), 30);
// Name order and postal code order lay out the city line differently: two blanks before the postal
// code in the first, three in the second. Keeping both constants lets a test catch the wrong
// layout as well as the wrong order.
const QString City2 = QStringLiteral("Springfield IL  ");  // two blanks
const QString City3 = QStringLiteral("Springfield IL   "); // three blanks
// The postal code closes the city line and keeps its field width of 10, so "62701" is expected
// with five blanks after it.
QString zip(const char* z) {
    return padTo(QString::fromLatin1(z), 10);
}

// googletest builds a new fixture object for each test, so held labels, chosen options and changes
// made through env.state do not carry over from one test to the next.
class LabelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // "20" is the setting under which students and families with e-mail addresses still get
        // labels. The e-mail tests replace it to turn skipping on.
        env.state.config.ConfigOptions[15] = "20";
        env.state.print.PrintFontName = "Courier New";
        // The codes test raises this to 12, because at 10 the spacing line and the label lines
        // would have the same size.
        env.state.print.PrintFontSize = 10;
        // Name order: Adams, Baker, Carter, Dunn, Evans, Ford.
        env.school.appendRecords(
            env.school.inYearStudio("STUDENTS.DAT"),
            QList<StudentRecord>{pupil(11, "Evans, Eve", "%", 0, "62701", {3, 7}),
                                 pupil(12, "Adams, Amy", "AB", 0, "73301", {12, 14}),
                                 pupil(13, "Baker, Ben", "B", 1, "10001", {14}),
                                 pupil(14, "Carter, Cy", "tA", 0, "62701"),
                                 pupil(15, "Dunn, Di", "AtB", 0, "10001", {28}),
                                 pupil(16, "Ford, Fay", "C", 0, "62701", {7})});
        // File order here is Baker, Gone, Allen. Name order and postal order both put Allen
        // (30301) ahead of Baker (44101), so a printout left in file order would show up in either
        // case.
        env.school.appendRecords(
            env.school.inYearStudio("FAMILY.DAT"),
            QList<FamilyRecord>{household(1, "Baker", "The Baker Family", "44101"),
                                household(2, "Gone", "Gone Family", "00001", " 1     "),
                                household(3, "Allen", "Allen Household", "30301")});
        QList<ClassRecord> classes;
        // Thirty classes set the upper limit for class answers: the prompt says "Maximum is 30."
        // and an answer of 31 is refused.
        for (int c = 1; c <= 30; ++c)
            classes << makeClass(c, "Mon", " 4:00P- 5:00", "Ballet", "1*16", 60, "40.00");
        env.school.appendRecords(env.school.inYearStudio("CLASS.DAT"), classes);
        // These are ASSERTs because a fatal failure in SetUp keeps googletest from running the
        // test body, which would otherwise use a window that was not created.
        ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
        ASSERT_EQ(OpenFamilyFile(env.ctx), Flow::Continue);
        window = std::make_unique<frmLabels>(env.ctx);
        window->Form_Load();
    }

    FakeDialogs& boxes() { return env.fakes.dialogs; }
    // The texts of the one document printed (spacing lines included).
    QStringList printed() {
        // EXPECT rather than ASSERT, since googletest's fatal assertions need a function returning
        // void. The check for an empty list below then avoids asking for the last document when
        // there is none.
        EXPECT_EQ(env.fakes.printing.documents().size(), 1u);
        if (env.fakes.printing.documents().empty())
            return {};
        return env.fakes.printing.lastDocument().texts();
    }
    // Looks at the document list directly, because printed() records a failure unless exactly one
    // document exists.
    bool nothingPrinted() const { return env.fakes.printing.documents().empty(); }
    // Queues OK for the confirmation that comes before many of the printouts. The student and
    // record number ranges do not expect this box, and neither do labels held for one student.
    void expectReady() {
        boxes().expectMessage("Ready to Print Labels", Answer::OK);
    }
    void expectDone() { boxes().expectMessage("Brelvano Ok . . ."); }
    // Goes through the button itself, so a check box toggles: clicking chkCodes a second time
    // turns it off again. Calls such as optMailing_Click run the window's handler directly.
    void click(QAbstractButton* b) { b->click(); }

    // The window is built from env.ctx, and members are destroyed in reverse order of declaration,
    // so env has to stand before window to outlive it.
    SchoolEnv env;
    std::unique_ptr<frmLabels> window;
};

} // namespace

TEST_F(LabelsTest, OpensWithItsCaptionAndChoices) {
    env.state.folders.CurrentYear = "2000-01";
    env.state.config.LocationCaptionSuffix = " - North";
    // The fixture's window went through Form_Load before the year and the suffix were set, so the
    // caption has to be checked on a second window.
    frmLabels w(env.ctx);
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), "Print Labels for 2000-01 - North");
    EXPECT_EQ(w.frameMailing->title(), "     <<  Mailing Labels >>      ");
    EXPECT_EQ(w.optMailing[3]->text(), "All Students-Name, No., One Class");
    EXPECT_EQ(w.optType[0]->text(), "15/16\" Continuous Form");
    EXPECT_EQ(w.optType[2]->text(), "1\" x 2 5/8 Laser / Ink Jet");
    EXPECT_EQ(w.frameClass->title(), "       << Class Labels >>       ");
    // This text changes to "Font Selected!" once cmdFonts_Click has been answered with Yes.
    EXPECT_EQ(w.Label2->text(), "Font Not Selected");
    EXPECT_TRUE(w.optMailing[0]->isChecked());
    EXPECT_TRUE(w.optSort[0]->isChecked());
    EXPECT_EQ(w.labelKind(), LabelKind::OneByFour);
    EXPECT_TRUE(w.frameWhatStudents->isHidden());
    EXPECT_TRUE(w.txtCodes->isHidden());
}

// --- the printouts, record -> lines ---------------------------------------------------

TEST_F(LabelsTest, NonFamilyStudentsByNameSkipFamilyAndTemporarilyDeleted) {
    // Both passes expect the same students in the same order; the answer changes just the first
    // line of a label. To the student, "Adams, Amy" is turned round and trimmed to "Amy Adams"; to
    // the guardian, the line keeps its padding to 30. A label here is four lines: addressee,
    // street, city line and a blank.
    for (const Answer guardian : {Answer::No, Answer::Yes}) {
        env.fakes.printing = {};
        expectReady();
        boxes().expectMessage("Label Addressed To Guardian . . . ?", guardian,
                              "Brelvano will include students with E-Mail Addresses.");
        expectDone();
        window->cmdOk_Click();
        // Baker is in a family, Carter's codes begin with "t"; Dunn's "t" further on counts not.
        const bool g = guardian == Answer::Yes;
        EXPECT_EQ(printed(),
                  (QStringList{g ? padTo("Guardian 12", 30) : "Amy Adams", Street,
                               City2 + zip("73301"), " ",
                               g ? padTo("Guardian 15", 30) : "Di Dunn", Street,
                               City2 + zip("10001"), " ",
                               g ? padTo("Guardian 11", 30) : "Eve Evans", Street,
                               City2 + zip("62701"), " ",
                               g ? padTo("Guardian 16", 30) : "Fay Ford", Street,
                               City2 + zip("62701"), " "}));
        boxes().verifyAllUsed();
    }
}

TEST_F(LabelsTest, NonFamilyByPostalCodeInCodeOrderWithTheBlankLineAndThreeBlanks) {
    // Postal order gives five lines per label, with one blank line above the addressee as well as
    // one below the city line. The codes sort as 10001, 62701, 73301, which moves Adams from first
    // to last.
    window->optSort_Click(1);
    expectReady();
    boxes().expectMessage("Label Addressed To Guardian . . . ?", Answer::No);
    expectDone();
    window->cmdOk_Click();
    // Equal codes keep file order: Evans before Ford.
    EXPECT_EQ(printed(), (QStringList{" ", "Di Dunn", Street, City3 + zip("10001"), " ",
                                      " ", "Eve Evans", Street, City3 + zip("62701"), " ",
                                      " ", "Fay Ford", Street, City3 + zip("62701"), " ",
                                      " ", "Amy Adams", Street, City3 + zip("73301"), " "}));
}

TEST_F(LabelsTest, EMailSkipBySettingWithItsSentence) {
    // Ford has a usable address. Evans has a record too, but its text "no address" does not count
    // as one, so Evans keeps a label even when skipping is on.
    env.school.appendRecords(env.school.inData("StRD2.dat"),
                             QList<EMailAddressRecord>{mail(16, "fay@example.com"),
                                                       mail(11, "no address")});
    env.school.appendRecords(env.school.inData("FmRD2.dat"),
                             QList<EMailAddressRecord>{mail(3, "allen@example.com")});
    // The first character of the setting decides: 1 skips, 2 includes. The second character varies
    // along with the postal column here, but the sort itself is chosen by optSort_Click. The skip
    // sentence is worded differently in the two orders, while the include sentence is the same in
    // both.
    const struct {
        QString slot;
        bool postal;
        QString sentence;
        QStringList names;
    } cases[] = {
        {"10", false, "Brelvano will skip students with E-Mail Addresses.",
         {"Amy Adams", "Di Dunn", "Eve Evans"}},
        {"11", true, "Brelvano will skip any student with an E-Mail Address.",
         {"Di Dunn", "Eve Evans", "Amy Adams"}},
        {"20", false, "Brelvano will include students with E-Mail Addresses.",
         {"Amy Adams", "Di Dunn", "Eve Evans", "Fay Ford"}},
        {"21", true, "Brelvano will include students with E-Mail Addresses.",
         {"Di Dunn", "Eve Evans", "Fay Ford", "Amy Adams"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot.toStdString());
        env.state.config.ConfigOptions[15] = c.slot;
        env.fakes.printing = {};
        window->optSort_Click(c.postal ? 1 : 0);
        expectReady();
        boxes().expectMessage("Label Addressed To Guardian . . . ?", Answer::No, c.sentence);
        expectDone();
        window->cmdOk_Click();
        QStringList names;
        // Keeps just the addressees. Spacing lines start with a blank, and the street and city
        // lines are recognised by how they begin, so the same filter works for the four-line and
        // the five-line layout.
        for (const QString& t : printed())
            if (t.contains(QLatin1Char(' ')) && !t.startsWith(QLatin1Char(' ')) &&
                !t.startsWith("12 Oak") && !t.startsWith("Springfield"))
                names << t;
        EXPECT_EQ(names, c.names);
        boxes().verifyAllUsed();
    }
    // Families: the household with an address gets no label, in either order.
    for (const QString slot : {"10", "20"}) {
        for (int sort : {0, 1}) {
            // Both settings end in 0 while the sort changes, so for families skipping has to
            // follow the first character in either order.
            env.state.config.ConfigOptions[15] = slot;
            env.fakes.printing = {};
            // The sort is picked after the mailing option, because a click on a mailing option can
            // put the sort back to alphabetical, as the option interplay test shows for the
            // non-family option.
            window->optMailing_Click(1);
            window->optSort_Click(sort);
            expectReady();
            boxes().expectMessage("Family Labels", Answer::OK,
                                  slot == "10"
                                      ? "Brelvano will skip families with E-Mail Addresses."
                                      : "Brelvano will include families with E-Mail Addresses.");
            expectDone();
            window->cmdOk_Click();
            const QStringList texts = printed();
            // Household 3, Allen, is the one with an e-mail record, so its label is present
            // exactly when the setting is "20".
            EXPECT_EQ(texts.contains("Allen Household"), slot == "20");
            EXPECT_FALSE(texts.contains("Gone Family")); // temporarily deleted
            boxes().verifyAllUsed();
        }
    }
}

TEST_F(LabelsTest, MissingEMailFilesAreMadeEmptyAndSkipNobody) {
    // "10" asks for skipping, yet with no e-mail file there is nobody to skip. Reading creates
    // StRD2.dat with a size of 0, skipping() answers false, and the sentence shown to the user
    // becomes the "include" one, so the wording follows what will really happen and not the bare
    // setting.
    env.state.config.ConfigOptions[15] = "10";
    const labels::EMailSkip skip = labels::ReadEMailSkip(env.ctx, false);
    EXPECT_FALSE(skip.skipping());
    EXPECT_TRUE(QFile::exists(env.school.inData("StRD2.dat")));
    EXPECT_EQ(QFile(env.school.inData("StRD2.dat")).size(), 0);
    EXPECT_EQ(labels::EMailSkipText(skip, labels::SkipWording::StudentsByName),
              "Brelvano will include students with E-Mail Addresses.");
}

TEST_F(LabelsTest, FamilyLinesInNameAndPostalOrder) {
    // A family label in name order is five lines: mailing name, street, city line and two blanks.
    // Household 2 is left out because of its flag.
    window->optMailing_Click(1);
    expectReady();
    boxes().expectMessage("Family Labels", Answer::OK,
                          "Brelvano will skip Temporarily Deleted Families.");
    expectDone();
    window->cmdOk_Click();
    EXPECT_EQ(printed(), (QStringList{"Allen Household", "9 Elm Rd", "Dayton OH  " + zip("30301"),
                                      " ", " ", "The Baker Family", "9 Elm Rd",
                                      "Dayton OH  " + zip("44101"), " ", " "}));
    env.fakes.printing = {};
    // The family option is still chosen from the first job, so changing the sort is enough for the
    // second.
    window->optSort_Click(1);
    expectReady();
    boxes().expectMessage("Family Labels", Answer::OK);
    expectDone();
    window->cmdOk_Click();
    const QStringList texts = printed();
    EXPECT_LT(texts.indexOf("Allen Household"), texts.indexOf("The Baker Family"));
}

TEST_F(LabelsTest, CodesMatchAnyTypedCharacterAndIncludeEveryone) {
    // The first argument is the record's code field, the second what the user typed. One typed
    // character found anywhere in the field is enough: in "Bx" the x is missing from "AB  " but
    // the B is there, so it matches.
    EXPECT_TRUE(labels::CodesMatch("AB  ", "Bx"));
    EXPECT_TRUE(labels::CodesMatch("AB  ", "x "));  // a typed blank finds the blanks
    EXPECT_FALSE(labels::CodesMatch("ABCD", "x "));
    EXPECT_FALSE(labels::CodesMatch("AB  ", "x"));

    click(window->chkCodes);
    EXPECT_FALSE(window->txtCodes->isHidden());
    // Differs from the fixture's 10 so that the two sizes checked below can be told apart.
    env.state.print.PrintFontSize = 12;
    window->txtCodes->setText("Bx");
    expectReady();
    // Yes to this question adds the codes in brackets after the name, trimmed, as in "(AB)". The
    // next question chooses the addressee: No for the student, Yes for the guardian.
    boxes().expectMessage("Include Code on Label?", Answer::Yes);
    boxes().expectMessage("Labels by Codes", Answer::No);
    expectDone();
    window->cmdOk_Click();
    // Adams (AB), Baker (B, a family student), Dunn (AtB): labels by codes skip nobody.
    const QStringList texts = printed();
    EXPECT_EQ(texts, (QStringList{"  ", "Amy Adams (AB)", Street, City2 + zip("73301"), " ",
                                  "  ", "Ben Baker (B)", Street, City2 + zip("10001"), " ",
                                  "  ", "Di Dunn (AtB)", Street, City2 + zip("10001"), " "}));
    // Item 0 is the two-blank spacing line above the first label, which stays at 10. Item 1 is the
    // name, which follows PrintFontSize.
    const auto items = env.fakes.printing.lastDocument().items(RecordingCanvas::Kind::Text);
    EXPECT_EQ(items[0].fontSize, 10);
    EXPECT_EQ(items[1].fontSize, 12);

    // The guardian trimmed, no code: a single blank after the addressee; "t" students too.
    env.fakes.printing = {};
    // "t" occurs in Carter's "tA" and Dunn's "AtB". Carter comes first by name, so the line after
    // the spacing line is Guardian 14, and the leading "t" that excludes Carter from the
    // non-family labels has no such effect here.
    window->txtCodes->setText("t");
    expectReady();
    boxes().expectMessage("Include Code on Label?", Answer::No);
    boxes().expectMessage("Labels by Codes", Answer::Yes);
    expectDone();
    window->cmdOk_Click();
    EXPECT_EQ(printed().mid(1, 1), QStringList{"Guardian 14 "});
    EXPECT_EQ(printed().filter("Guardian").size(), 2); // Carter and Dunn
}

TEST_F(LabelsTest, ClassLabelsOptionsAndRange) {
    // Adams is in class 12, the first class of the range, so the first four lines printed are
    // Adams's. The four options differ in what follows the name: number alone, address, number
    // with class and phone, or number with class.
    const struct {
        int option;
        QStringList adams;
    } cases[] = {
        {0, {"Amy Adams", "No. 12", " ", " "}},
        {1, {"Amy Adams", Street, City2 + zip("73301"), " "}},
        {2, {"Amy Adams", "No. 12", "Class 12", padTo("555-0101", 12)}},
        {3, {"Amy Adams", "No. 12", "Class 12", " "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        env.fakes.printing = {};
        window->optClass_Click(c.option);
        // The class question comes before the confirmation. The answer "12-28" covers both ends,
        // so Dunn in class 28 is included, while classes 3 and 7 fall outside and leave out Evans
        // and Ford.
        boxes().expectInput("Labels for What Class?", QString("12-28"), "Maximum is 30.");
        expectReady();
        expectDone();
        window->cmdOk_Click();
        const QStringList texts = printed();
        EXPECT_EQ(texts.mid(0, 4), c.adams);
        boxes().verifyAllUsed();
    }
    // Class 12: Adams; 14: Adams and Baker; 28: Dunn. One label per class in the range.
    QStringList names;
    // The fake is emptied at the start of a pass, not at the end, so printed() still returns the
    // job of the last case, option 3, whose labels carry a class line.
    for (const QString& t : printed())
        if (t.contains("Class "))
            names << t;
    EXPECT_EQ(names, (QStringList{"Class 12", "Class 14", "Class 14", "Class 28"}));
    // Adams is in classes 12 and 14, both in the range, and so gets two labels.
    EXPECT_EQ(printed().filter("Amy Adams").size(), 2);
}

// A student in several classes gets one label, and the labels run in order of class number. Adams,
// in 12 and 14, appears under 12 alone. Carter has no classes and gets no label; Baker gets one
// although a family student.
TEST_F(LabelsTest, OneClassPerStudentUnderItsLowestClass) {
    window->optMailing_Click(3);
    boxes().expectMessage("Labels", Answer::OK, "one label for each student");
    expectReady();
    expectDone();
    window->cmdOk_Click();
    // Evans (3 and 7) under class 3; Ford under 7; Adams under 12; Baker 14; Dunn 28.
    EXPECT_EQ(printed(),
              (QStringList{"Eve Evans", "No. 11", "Class 3", " ", "Fay Ford", "No. 16", "Class 7",
                           " ", "Amy Adams", "No. 12", "Class 12", " ", "Ben Baker", "No. 13",
                           "Class 14", " ", "Di Dunn", "No. 15", "Class 28", " "}));
}

// --- refusals -------------------------------------------------------------------------

TEST_F(LabelsTest, RefusalsShowTheirBoxAndPrintNothing) {
    // Empty codes.
    click(window->chkCodes);
    // The codes box is ticked while the codes field is still empty, which is refused before any
    // confirmation appears.
    boxes().expectMessage("Selection Problem", Answer::OK, "you must enter at least one code.");
    window->cmdOk_Click();
    // A second click turns the codes box off again, so the class checks below start without it.
    click(window->chkCodes);
    // Class answers.
    window->optClass_Click(0);
    // With 30 classes the valid numbers are 1 to 30. "28-12" has its own message because both
    // numbers exist but run backwards. "99999" is too large for a 16-bit number and the twenty
    // nines too large for a 64-bit one, so such answers must be refused as invalid and not wrap
    // round to a class that exists.
    const struct {
        QString answer, problem;
    } classes[] = {{"28-12", "The second class number is not valid."},
                   {"0", "Invalid Class Number(s)."},
                   {"31", "Invalid Class Number(s)."},
                   {"12-31", "Invalid Class Number(s)."},
                   {"99999", "Invalid Class Number(s)."},
                   {"99999999999999999999", "Invalid Class Number(s)."}};
    for (const auto& c : classes) {
        boxes().expectInput("Labels for What Class?", c.answer);
        boxes().expectMessage("Brelvano Data Entry Problem", Answer::OK, c.problem);
        window->cmdOk_Click();
        // A refused answer must leave no class number behind for a later job to pick up.
        EXPECT_EQ(window->firstClassNumber(), 0);
    }
    // No message is queued after this input: an answer without text ends the request quietly
    // instead of reporting a problem.
    boxes().expectInput("Labels for What Class?", QString());
    window->cmdOk_Click();
    // Cancel at the confirmation.
    window->optMailing_Click(0);
    // Cancel comes before the guardian question, so no further box is queued.
    boxes().expectMessage("Ready to Print Labels", Answer::Cancel);
    window->cmdOk_Click();
    boxes().verifyAllUsed();
    EXPECT_TRUE(nothingPrinted());
}

TEST_F(LabelsTest, StudentRangeFailuresAndTheRange) {
    // With this option cmdOk_Click prints nothing yet. It reveals the frame for the two student
    // numbers, and cmdOkWhatStudents_Click then checks them and prints.
    window->optMailing_Click(4);
    window->cmdOk_Click();
    EXPECT_FALSE(window->frameWhatStudents->isHidden());
    EXPECT_EQ(window->Label3->text(),
              "Enter above two non-family student numbers in an alphabetical sequence.");
    // The cleared column tells whether the FROM field is emptied after the message: the family
    // student refusals keep what was typed, the others clear it. "13" to "12" is also in the wrong
    // name order, yet the family message appears, so that check comes before the order check. "12"
    // to "12" shows that FROM must come strictly before TO.
    const struct {
        QString from, to, problem;
        bool cleared;
    } cases[] = {
        {"0", "12", "You have not entered a valid student number.", true},
        {"12", "32001", "You have not entered a valid student number.", true},
        {"99", "12", "Can't find Student Number 99.", true},
        {"13", "12", "Baker, Ben is a family student.", false},
        {"12", "98", "Can't find a Student Number 98.", true},
        {"12", "13", "You must select a non-family student.", false},
        {"16", "12", "The FROM student must alphabetically", true},
        {"12", "12", "preceed the TO student.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem.toStdString());
        window->txtFromStudent->setText(c.from);
        window->txtToStudent->setText(c.to);
        boxes().expectMessage("Brelvano Data Entry Problem", Answer::OK, c.problem);
        window->cmdOkWhatStudents_Click();
        EXPECT_EQ(window->txtFromStudent->text().isEmpty(), c.cleared);
        // The frame stays open after a refusal so that other numbers can be entered.
        EXPECT_FALSE(window->frameWhatStudents->isHidden());
    }
    // Adams to Evans by name: Baker (family) and Carter ("t") are passed over.
    window->txtFromStudent->setText("12");
    // Student 11 is a valid end for a range starting at 12, because the order is that of the
    // names: Adams comes before Evans.
    window->txtToStudent->setText("11");
    // The range goes straight to the guardian question, without the "Ready to Print Labels" box.
    boxes().expectMessage("Label Addressed To Guardian . . . ?", Answer::No);
    expectDone();
    window->cmdOkWhatStudents_Click();
    EXPECT_TRUE(window->frameWhatStudents->isHidden());
    EXPECT_EQ(printed(), (QStringList{"Amy Adams", Street, City2 + zip("73301"), " ", "Di Dunn",
                                      Street, City2 + zip("10001"), " ", "Eve Evans", Street,
                                      City2 + zip("62701"), " "}));
    const auto& shown = boxes().shown();
    // Guards the index below: with fewer than two boxes shown, subtracting 2 would reach outside
    // the list. The last box is the closing message, and the one before it is the guardian
    // question, which in this path says nothing about e-mail.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[shown.size() - 2].title, "Label Addressed To Guardian . . . ?");
    EXPECT_FALSE(shown[shown.size() - 2].text.contains("E-Mail"));
}

TEST_F(LabelsTest, RecordRangeFailuresAndTheRange) {
    // Works like the student number range, but the numbers are positions in the student file
    // counted from 1: 1 Evans, 2 Adams, 3 Baker, 4 Carter, 5 Dunn, 6 Ford.
    window->optMailing_Click(5);
    window->cmdOk_Click();
    EXPECT_EQ(window->Label3->text(),
              "Enter above two non-family student Record Numbers in chronological order.");
    // The file has six records, so 7 is out of range. "3" to "7" also starts at Baker, yet it gets
    // the sequence message, so the numbers are checked before the records are looked at for family
    // students. Baker is refused at either end.
    const struct {
        QString from, to, problem;
        bool cleared;
    } cases[] = {
        {"0", "2", "You have not entered valid Record Numbers", true},
        {"3", "7", "in chronological sequence.", true},
        {"4", "2", "in chronological sequence.", true},
        {"3", "6", "Baker, Ben is a family student.", false},
        {"1", "3", "Baker, Ben is a family student.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem.toStdString());
        window->txtFromStudent->setText(c.from);
        window->txtToStudent->setText(c.to);
        boxes().expectMessage("Brelvano Data Entry Problem", Answer::OK, c.problem);
        window->cmdOkWhatStudents_Click();
        EXPECT_EQ(window->txtFromStudent->text().isEmpty(), c.cleared);
    }
    // Carter is accepted as the start of the range although no label is printed for a temporarily
    // deleted student; the ends are refused for family students, not for the "t" code.
    window->txtFromStudent->setText("4");
    window->txtToStudent->setText("6");
    boxes().expectMessage("Label Addressed To Guardian . . . ?", Answer::Yes);
    expectDone();
    window->cmdOkWhatStudents_Click();
    // Record 4 Carter ("t") is passed over.
    EXPECT_EQ(printed().filter("Guardian"),
              (QStringList{padTo("Guardian 15", 30), padTo("Guardian 16", 30)}));
}

// --- labels held one at a time ------------------------------------------------------------

TEST_F(LabelsTest, HeldLabelsUpToASheetThenOfferedForPrinting) {
    // With this option a click on OK asks for one student and holds the label in memory instead of
    // printing it. An unknown number adds nothing to the list.
    window->optMailing_Click(2);
    boxes().expectInput("Label for What Student?", QString("77"));
    boxes().expectMessage("Brelvano Data Entry Problem", Answer::OK, "Brelvano can't find Student 77.");
    window->cmdOk_Click();
    EXPECT_EQ(window->heldLabelCount(), 0);

    // Odd turns hold Baker (13) and even turns Carter (14), ten of each. The message box shows the
    // name at its full field width of 30.
    for (int i = 1; i <= 20; ++i) {
        boxes().expectInput("Label for What Student?", QString(i % 2 ? "13" : "14"));
        boxes().expectMessage("Print One Student", Answer::OK,
                              "Print information for " +
                                  padTo(i % 2 ? "Baker, Ben" : "Carter, Cy", 30) +
                                  "\r\nhas been memorized.");
        window->cmdOk_Click();
    }
    EXPECT_EQ(window->heldLabelCount(), 20);
    // The 21st: the sheet is full; Cancel keeps them, OK prints the twenty.
    boxes().expectMessage("Labels for One Student", Answer::Cancel,
                          "The maximum of 20 individual student labels");
    // With a full sheet the click no longer asks for a student; it offers to print what is held.
    // Cancel must lose none of the twenty labels.
    window->cmdOk_Click();
    EXPECT_EQ(window->heldLabelCount(), 20);
    EXPECT_TRUE(nothingPrinted());
    boxes().expectMessage("Labels for One Student", Answer::OK);
    expectDone();
    window->cmdOk_Click();
    EXPECT_EQ(window->heldLabelCount(), 0);
    const QStringList texts = printed();
    // Family and "t" students are printed when held, always to the student.
    EXPECT_EQ(texts.mid(0, 3), (QStringList{"Ben Baker", Street, City2 + zip("10001")}));
    // Ten labels for Carter on a single page confirm that the whole list was printed and that it
    // fits one sheet.
    EXPECT_EQ(texts.filter("Cy Carter").size(), 10);
    EXPECT_EQ(env.fakes.printing.lastDocument().pageCount(), 1);
}

TEST_F(LabelsTest, HeldLabelsStopAtThirtyOnOtherStockAndWhenTheStockChanges) {
    window->optMailing_Click(2);
    // This stock takes 30 labels before it is full, against 20 for the stock the window opens
    // with.
    click(window->optType[2]);
    for (int i = 1; i <= 30; ++i) {
        boxes().expectInput("Label for What Student?", QString("12"));
        boxes().expectMessage("Print One Student");
        window->cmdOk_Click();
    }
    click(window->optType[0]); // continuous: the list still holds no more than 30
    boxes().expectMessage("Labels for One Student", Answer::Cancel,
                          "The maximum of 30 individual student labels");
    window->cmdOk_Click();
    // Thirty labels are already more than the 20 this stock allows. The full check must therefore
    // work for a count above the limit, not just equal to it, and Cancel must not cut the list
    // down to 20.
    click(window->optType[1]);
    boxes().expectMessage("Labels for One Student", Answer::Cancel,
                          "The maximum of 20 individual student labels");
    window->cmdOk_Click();
    EXPECT_EQ(window->heldLabelCount(), 30);
}

TEST_F(LabelsTest, ClosingWithHeldLabels) {
    // The window has to be shown first, since isVisible() is what tells a window kept open from
    // one that closed.
    window->show();
    window->optMailing_Click(2);
    boxes().expectInput("Label for What Student?", QString("12"));
    boxes().expectMessage("Print One Student");
    window->cmdOk_Click();
    // Yes prints them and keeps the window open, by the button and by the close box.
    for (int way = 0; way < 2; ++way) {
        // The first way out printed the held label and emptied the list, so a new one must be held
        // before the close box has anything to ask about.
        if (way == 1) {
            boxes().expectInput("Label for What Student?", QString("12"));
            boxes().expectMessage("Print One Student");
            window->cmdOk_Click();
        }
        boxes().expectMessage("Label Print Job Pending", Answer::Yes,
                              "You have  1 label(s) in memory not yet printed.");
        expectDone();
        if (way == 0)
            window->btnEsc_Click();
        else
            window->close();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->heldLabelCount(), 0);
    }
    // One document for each of the two ways out. The same count is checked again after the
    // dismissals and after No, to show that neither of them prints.
    EXPECT_EQ(env.fakes.printing.documents().size(), 2u);
    // Esc or the close box on the question keeps the labels held and the window open,
    // whether Esc or the close box asked it.
    boxes().expectInput("Label for What Student?", QString("12"));
    boxes().expectMessage("Print One Student");
    window->cmdOk_Click();
    // Four combinations: the question can be raised by either way out and dismissed in either
    // manner. The label has to survive all four, because the same one is used throughout.
    for (const bool byCloseBox : {false, true}) {
        for (const auto how : {FakeDialogs::Dismissal::Escape, FakeDialogs::Dismissal::CloseBox}) {
            boxes().expectMessageDismissed("Label Print Job Pending", how,
                                           "You have  1 label(s) in memory not yet printed.");
            if (byCloseBox)
                window->close();
            else
                window->btnEsc_Click();
            boxes().verifyAllUsed();
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->heldLabelCount(), 1);
        }
    }
    EXPECT_EQ(env.fakes.printing.documents().size(), 2u);
    // No: the labels are dropped and the window closes.
    boxes().expectMessage("Label Print Job Pending", Answer::No);
    window->btnEsc_Click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->heldLabelCount(), 0);
    EXPECT_EQ(env.fakes.printing.documents().size(), 2u);
    // The caller code is checked after the one path that really closes the window.
    EXPECT_EQ(env.state.handOver.CallerCode, "M");
}

// --- by the keys -----------------------------------------------------------------------

// The window opens on "NonFamily Students"; the arrows choose the mailing
// option they reach, Enter on it changes nothing more, and Alt+P prints what
// is chosen: one student's label held and printed as the window closes, the
// families, or every non-family student.
TEST_F(LabelsTest, TheArrowsChooseTheMailingOptionThatAltPPrints) {
    // One row: the keys to press, the mailing option they should reach, the boxes Alt+P should
    // bring up, and the addressees expected on the printout.
    struct Case {
        const char* keys;
        int chosen;
        std::function<void()> boxes; // what Alt+P asks
        QStringList addressees;
    };
    // Here Alt+P just holds the label, so neither the confirmation nor the closing message is
    // queued. The printing boxes follow later, when the window is closed.
    const auto oneStudent = [this] {
        boxes().expectInput("Label for What Student?", QString("12"));
        boxes().expectMessage("Print One Student", Answer::OK, "has been memorized.");
    };
    const Case cases[] = {
        {"Down Down", 2, oneStudent, {"Amy Adams"}},
        {"Down Down Enter", 2, oneStudent, {"Amy Adams"}},
        {"Down Down Up", 1,
         [this] {
             expectReady();
             boxes().expectMessage("Family Labels", Answer::OK);
             expectDone();
         },
         {"Allen Household", "The Baker Family"}},
        {"", 0,
         [this] {
             expectReady();
             boxes().expectMessage("Label Addressed To Guardian . . . ?", Answer::No);
             expectDone();
         },
         {"Amy Adams", "Di Dunn", "Eve Evans", "Fay Ford"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        env.fakes.printing = {};
        // A new window for each row, so that the arrows start from option 0 and no label is left
        // held from the row before.
        frmLabels w(env.ctx);
        w.Form_Load();
        ASSERT_TRUE(ShowActive(&w));
        // Keys go to the widget that has the focus, so the arrows count correctly only if the
        // first mailing option has it to begin with.
        ASSERT_EQ(QApplication::focusWidget(), w.optMailing[0]);
        PressKeysAsX(c.keys);
        ExpectKeysOnTheChosenOption(w.optMailing, c.chosen);
        // This is the function stored in the row, not the fixture's boxes(). It has to run before
        // Alt+P, because the answers must be queued by the time the boxes appear.
        c.boxes();
        ChordAsX(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
        // Waits until the queued boxes have been used up before looking at the held labels,
        // because what follows depends on the job having run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxes().pending() == 0; }));
        // A label held for one student prints as the window closes.
        if (w.heldLabelCount() > 0) {
            boxes().expectMessage("Label Print Job Pending", Answer::Yes,
                                  "You have  1 label(s) in memory not yet printed.");
            expectDone();
            KeyAsX(QApplication::focusWidget(), Qt::Key_Escape);
        }
        boxes().verifyAllUsed();
        // Each label's addressee stands above its address line.
        const QStringList texts = printed();
        QStringList addressees;
        // Starts at 1 so that the line above exists. Finding the addressee by its address line
        // works for student and family labels alike, although their blank lines differ.
        for (int i = 1; i < texts.size(); ++i) {
            if (texts[i] == Street || texts[i] == "9 Elm Rd")
                addressees << texts[i - 1];
        }
        EXPECT_EQ(addressees, c.addressees);
    }
}

// --- the option interplay -----------------------------------------------------------------

TEST_F(LabelsTest, OptionInterplay) {
    // The two strings list the checked options as digits, so an empty string means none is checked
    // and two digits would reveal two checked at once.
    struct State {
        QString mailing; // checked mailing options as digits
        QString klass;
        bool alpha, postal, alphaOn, postalOn, codesOn, codesChecked;
    };
    auto now = [&] {
        State s;
        for (int i = 0; i < 6; ++i)
            if (window->optMailing[std::size_t(i)]->isChecked())
                s.mailing += QString::number(i);
        for (int i = 0; i < 4; ++i)
            if (window->optClass[std::size_t(i)]->isChecked())
                s.klass += QString::number(i);
        s.alpha = window->optSort[0]->isChecked();
        s.postal = window->optSort[1]->isChecked();
        s.alphaOn = window->optSort[0]->isEnabled();
        s.postalOn = window->optSort[1]->isEnabled();
        s.codesOn = window->chkCodes->isEnabled();
        s.codesChecked = window->chkCodes->isChecked();
        return s;
    };
    // The steps build on one another: each starts from the state the previous one left, so their
    // order matters. For example, "postal drops codes" both unticks and disables the codes box,
    // and "alphabetical" then enables it again without restoring the tick. Number and record
    // ranges allow alphabetical order alone, and one student or one class per student switches
    // both sorts off.
    const struct {
        const char* step;
        std::function<void()> click;
        State after;
    } steps[] = {
        {"class 2", [&] { window->optClass_Click(2); }, {"", "2", true, false, true, false, false, false}},
        {"families", [&] { window->optMailing_Click(1); }, {"1", "", true, false, true, true, false, false}},
        {"postal", [&] { window->optSort_Click(1); }, {"1", "", false, true, true, true, false, false}},
        {"non-family", [&] { window->optMailing_Click(0); }, {"0", "", true, false, true, true, true, false}},
        {"codes", [&] { click(window->chkCodes); }, {"0", "", true, false, true, true, true, true}},
        {"postal drops codes", [&] { window->optSort_Click(1); }, {"0", "", false, true, true, true, false, false}},
        {"alphabetical", [&] { window->optSort_Click(0); }, {"0", "", true, false, true, true, true, false}},
        {"one student", [&] { window->optMailing_Click(2); }, {"2", "", false, false, false, false, false, false}},
        {"all one class", [&] { window->optMailing_Click(3); }, {"3", "", false, false, false, false, false, false}},
        {"[SN]", [&] { window->optMailing_Click(4); }, {"4", "", true, false, true, false, false, false}},
        {"[RN]", [&] { window->optMailing_Click(5); }, {"5", "", true, false, true, false, false, false}},
        {"class keeps [RN]", [&] { window->optClass_Click(0); }, {"5", "0", true, false, true, false, false, false}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.click();
        const State got = now();
        EXPECT_EQ(got.mailing, s.after.mailing);
        EXPECT_EQ(got.klass, s.after.klass);
        EXPECT_EQ(got.alpha, s.after.alpha);
        EXPECT_EQ(got.postal, s.after.postal);
        EXPECT_EQ(got.alphaOn, s.after.alphaOn);
        EXPECT_EQ(got.postalOn, s.after.postalOn);
        EXPECT_EQ(got.codesOn, s.after.codesOn);
        EXPECT_EQ(got.codesChecked, s.after.codesChecked);
    }
    EXPECT_EQ(window->optMailing[0]->palette().color(QPalette::WindowText), QColor(0, 0, 128));
}

TEST_F(LabelsTest, HeldLabelsBlockTheMailingOptionsButTheClickStays) {
    // Choosing one student has already disabled the sorts and the codes box. The checks below rely
    // on that: if a blocked click on option 0 or 1 took effect, the sort would be enabled again.
    window->optMailing_Click(2);
    boxes().expectInput("Label for What Student?", QString("12"));
    boxes().expectMessage("Print One Student");
    window->cmdOk_Click();
    for (int option : {0, 1}) {
        boxes().expectMessage("One Student Labels", Answer::OK,
                              "You must first print the One Student labels which are in memory.");
        window->optMailing_Click(option);
        EXPECT_TRUE(window->optMailing[std::size_t(option)]->isChecked());
        EXPECT_FALSE(window->optSort[0]->isEnabled()); // nothing else changed
        EXPECT_FALSE(window->chkCodes->isEnabled());
    }
    EXPECT_EQ(boxes().shown().back().icon, platform::Icon::Critical);
}

TEST_F(LabelsTest, FontsSetTheJobAndTheLabel) {
    // Answering Yes is enough to mark the font as selected; the handler also leaves the job number
    // and the suggested font name in the shared print state.
    boxes().expectMessage("Font Selection", Answer::Yes);
    window->cmdFonts_Click();
    EXPECT_EQ(env.state.print.PrintJobId, 20);
    EXPECT_EQ(env.state.print.SuggestedFontName, "Courier  or  Courier New");
    EXPECT_EQ(window->Label2->text(), "Font Selected!");
}
