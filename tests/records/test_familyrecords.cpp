/*
 * Drives the family window frmFRD through its menu actions, status panels and public handlers,
 * then judges the outcome by the bytes left in the data files and by the shared program state. A
 * test may alter the fixture's families first, then writes them and loads the window, shows one
 * family by name, queues the dialogs it expects with their answers, and triggers the action.
 * Expectations are queued before the trigger, and verifyAllUsed afterwards proves that the queued
 * boxes came up. The bytes taken at load serve as the yardstick for what changed and what was left
 * alone. A derived fixture adds a navigator for the tests in which other windows open from this
 * one.
 */
#include "core/data/registrationdates.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/layouts/eftaccount.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/memorecord.h"
#include "core/windows/clicklabel.h"
#include "core/windows/frmInput.h"
#include "core/windows/frmSelectDate.h"
#include "core/windows/navigator.h"
#include "records/cardonfile.h"
#include "familyschool.h"
#include "records/registration.h"
#include "records/studentprintout.h"
#include "records/windows/frmEMailAddresses.h"
#include "records/windows/frmFRD.h"
#include "records/windows/frmMemo.h"
#include "records/windows/frmNewRecord.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Families in file order: Smith (12, two members), Abernathy (30, one member),
// Carter (41, temporarily deleted), Baker-Smith (20, none). In name order:
// Abernathy, Baker-Smith, Carter, Smith. The last numbers given: 100 and 40.
class FamilyRecordsTest : public ::testing::Test {
protected:
    // The order of the members matters: st and dialogs are references into env, so env has to be
    // declared, and therefore built, before them.
    FamilySchool env{"2024-25"};
    ProgramState& st = env.state;
    FakeDialogs& dialogs = env.fakes.dialogs;
    // The family file as load or openWindow wrote it. Tests compare against it to prove that a
    // refusal wrote nothing or that a change touched just the expected bytes.
    QByteArray before;
    // Kept in file order, so families[3] is the record at position 4. A test that wants other
    // contents changes this list before the window is loaded, since the file is written from it at
    // that moment.
    QList<FamilyRecord> families;
    QList<StudentRecord> students;

    void SetUp() override {
        FamilyRecord carter = makeFamily(41, "Carter, Cy", {});
        // The second flag character is the mark of temporary deletion; the first one marks the
        // ACCPL. Padding to 7 fills the whole field, so Carter starts as "01" and five blanks.
        carter.Flags = legacy::padTo("01", 7);
        families = {makeFamily(12, "Smith, Pat", {3, 4}), makeFamily(30, "Abernathy, Al", {5}),
                    carter, makeFamily(20, "Baker-Smith, Jo", {})};
        students = {makeMember(3, "Smith, Kim", 12, {}, 0), makeMember(4, "Smith, Lee", 12, {}, 0),
                    makeMember(5, "Abernathy, Ann", 30, {}, 0)};
        st.config.DefaultCity = "Springfield";
        st.config.DefaultState = "IL";
        // This option comes back as the postal code of a newly registered family, as the city and
        // state above do in their own fields.
        st.config.ConfigOptions[2] = "62701";
        st.config.DateFormat = "mmm dd yyyy";
        // The years that a transfer accepts and the search goes through, in this order. "0000-00"
        // is the practice year, which a transfer refuses although it is listed.
        st.config.YearList = {"2023-24", "WNTR-08", "0000-00"};
        // With two locations, a transfer from location 3 is out of range, and the search looks for
        // a second studio folder under a year.
        st.config.LocationCount = 2;
        // The second line is the last family number given, so the next registration proposes 41.
        // The first line has to survive a registration unchanged.
        env.school.writeFile(numbersPath(), "100\r\n40\r\n");
    }

    // A registration dialog is a top-level widget that outlasts the call that opened it. No event
    // loop runs between tests, so the deferred deletions are sent by hand here; otherwise a
    // visible dialog could be found by newFamilyDialog in a later test.
    void TearDown() override {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<frmNewFamily*>(t))
                t->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Writes both lists, takes the snapshot and then runs the load handler, in that order, so
    // before holds the file as it stood ahead of anything the load does. Changes made to families
    // after this call do not reach the file.
    std::unique_ptr<frmFRD> load() {
        env.write(students, families);
        before = familyBytes();
        auto w = std::make_unique<frmFRD>(env.ctx);
        w->Form_Load();
        return w;
    }
    QString familyPath() const { return env.path("FAMILY.DAT"); }
    QByteArray familyBytes() const { return env.school.readFile(familyPath()); }
    QString numbersPath() const { return env.school.inData("LastNums.DAT"); }
    // Positions count from 1, as CurrentFamilyRecord does, hence the subtraction: position 4 reads
    // index 3. The file is read again at each call, so the result is what is on disk and not what
    // the window holds.
    FamilyRecord storedAt(int position) const {
        return env.school.readRecords<FamilyRecord>(familyPath()).at(position - 1);
    }
    // The family of that name on show.
    void showFamily(frmFRD& w, const QString& name) {
        for (int i = 0; i < w.nameList().size(); ++i)
            if (w.nameList()[i].text == name) {
                // ShowFamilyRecord takes the index in the name-ordered list, not the file
                // position. Smith is first in the file but has index 3 here.
                w.ShowFamilyRecord(i);
                return;
            }
        ADD_FAILURE() << "no family " << name.toStdString();
    }
    // Looks among the top-level widgets because the menu handler returns while the dialog is still
    // open. The visibility check passes over dialogs that are closed but not yet deleted; null
    // means that no registration is under way.
    frmNewFamily* newFamilyDialog() const {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmNewFamily*>(t); d && d->isVisible())
                return d;
        return nullptr;
    }
    // A family of another year and location.
    void otherYear(const QString& folder, const QList<FamilyRecord>& records) {
        // The folder may name a year and a studio together, and mkpath creates both levels. With
        // an empty list the folder exists without a family file, which is a different case from a
        // folder that is missing.
        const QString dir = env.school.inData(folder);
        QDir().mkpath(dir);
        if (!records.isEmpty())
            env.school.appendRecords(QDir(dir).filePath("FAMILY.DAT"), records);
    }
};

} // namespace

// --- registration -------------------------------------------------------------------------------

TEST_F(FamilyRecordsTest, RegistrationWarnsOfAHigherNumberThenWritesNumberRecordAndDate) {
    auto w = load();
    showFamily(*w, "Smith, Pat");
    // Family 41 is on file although 40 was the last number given: Cancel writes nothing.
    dialogs.expectMessage("  IMPORTANT WARNING!", Answer::Cancel,
                          "about to assign to this new family (41) may not be correct.  There is "
                          "at least one current family number greater than 40.");
    // Button 15 and the menu item mnuRegister lead to the same check, so the two halves of this
    // test enter by different ways.
    w->cmdMenu[15]->click();
    dialogs.verifyAllUsed();
    EXPECT_EQ(newFamilyDialog(), nullptr);
    EXPECT_TRUE(w->isEnabled());
    // Refusing the warning must not use up a number, so the numbers file still ends in 40.
    EXPECT_EQ(env.school.readFile(numbersPath()), "100\r\n40\r\n");
    EXPECT_EQ(familyBytes(), before);

    // OK goes on, and 41 is given again.
    dialogs.expectMessage("  IMPORTANT WARNING!", Answer::OK);
    w->action("mnuRegister")->trigger();
    frmNewFamily* dialog = newFamilyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Register New Family No. 41");
    EXPECT_FALSE(w->isEnabled());
    dialog->txtLastName->setText("Zeller");
    dialog->txtFirstName->setText("Mr & Mrs Tom");
    dialog->OKButton_Click();
    // OK joins the two fields as "last, first" and leaves the name in the hand-over state. The
    // record itself is written later, when a window loads and finds that name there.
    EXPECT_EQ(st.handOver.NewFamilyName, "Zeller, Mr & Mrs Tom");

    // The window made again registers the family in its load and shows it by position.
    auto again = std::make_unique<frmFRD>(env.ctx);
    again->Form_Load();
    dialogs.verifyAllUsed();
    // The name is cleared once it has been used. Left in place, it would ask the next load for
    // another registration.
    EXPECT_TRUE(st.handOver.NewFamilyName.isEmpty());
    EXPECT_EQ(again->cboName->currentText(), "Zeller, Mr & Mrs Tom");
    EXPECT_EQ(again->StatusBar1[5]->text(), "0 Members");
    // Four families were on file, so the appended one stands at position 5, whatever its place in
    // the name-ordered list.
    EXPECT_EQ(st.family.CurrentFamilyRecord, 5);
    EXPECT_EQ(env.school.readFile(numbersPath()), "100\r\n41\r\n");

    const QByteArray after = familyBytes();
    // The size is asserted first: the file must have grown by exactly one record before its old
    // part and its new tail are compared separately.
    ASSERT_EQ(after.size(), before.size() + FamilyRecord::Length);
    EXPECT_EQ(after.left(before.size()), before);
    FamilyRecord expected;
    expected.Number = 41;
    expected.Name = "Zeller, Mr & Mrs Tom";
    // A new family holds "--" in these text fields rather than blanks, so a byte comparison would
    // fail if they were left empty.
    expected.Address = expected.MailingName = expected.Phone1 = expected.Phone2 =
        expected.Phone3 = expected.Misc = "--";
    expected.City = "Springfield";
    expected.State = "IL";
    expected.PostalCode = "62701";
    // The first status is a NUL character, while the remaining ones start as "V". Comparing the
    // encoded record catches a blank or a "V" written in the first place.
    expected.Statuses[0] = QString(QChar(0));
    for (std::size_t c = 1; c < expected.Statuses.size(); ++c)
        expected.Statuses[c] = "V";
    expected.Flags = "       ";
    EXPECT_EQ(after.mid(before.size()), expected.encode());
    EXPECT_EQ(env.school.readFile(env.school.inData("FmRD.dat")),
              NewRegistrationDate(41, QDate(2024, 9, 3)).encode());
}

TEST_F(FamilyRecordsTest, ThePracticeYearTakesItsOwnNumbersUnchecked) {
    auto w = load();
    // Changed after the load, so the window still works on the family file written above, while
    // the numbers come from the practice year's own file.
    st.folders.CurrentYear = "0000-00";
    env.school.writeFile(env.school.inData("0000-00.DAT"), "5\r\n7\r\n");
    w->mnuRegister_Click(); // no warning although 41 > 7
    frmNewFamily* dialog = newFamilyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Register New Family No. 8");
    // Cancelling leaves the number 8 free. The registration below takes 8 and not 9, which shows
    // that opening the dialog does not count the number up.
    dialog->CancelButton_Click();
    // Setting the hand-over name and calling RegisterNewFamily takes the place of pressing OK and
    // loading the window again.
    st.handOver.NewFamilyName = "Young, Ann";
    w->RegisterNewFamily();
    EXPECT_EQ(env.school.readFile(env.school.inData("0000-00.DAT")), "5\r\n8\r\n");
    EXPECT_EQ(env.school.readFile(numbersPath()), "100\r\n40\r\n");
    EXPECT_EQ(storedAt(5).Number, 8);
    EXPECT_EQ(st.family.CurrentFamilyNumber, 8);
}

TEST_F(FamilyRecordsTest, ASecondFamilyOfTheSameNameIsWarnedAboutAndKept) {
    auto w = load();
    // The name differs from "Smith, Pat" in case alone, so the warnings show that the comparison
    // of names ignores case.
    st.handOver.NewFamilyName = "smith, pat";
    // The list's own pair warning, then the registration's.
    dialogs.expectMessage("WARNING!  -  WARNING!  -  WARNING!", Answer::OK, "two families named");
    dialogs.expectMessage("WARNING!  -  WARNING!  -  WARNING!", Answer::OK,
                          "Brelvano believes that the family you just registered, pat smith,\r\n"
                          " was already a registered family.  Now you have two.");
    w->RegisterNewFamily();
    dialogs.verifyAllUsed();
    EXPECT_TRUE(dialogs.shown().back().text.contains("disastrous data corruption will probably"));
    // Both warnings inform without stopping anything: the new record is stored at position 5 and
    // put on show, and its name keeps the lower case in which it was handed over.
    EXPECT_EQ(st.family.CurrentFamilyRecord, 5);
    EXPECT_EQ(w->cboName->currentText(), "smith, pat");
}

// --- rename and transfer ----------------------------------------------------------------------

TEST_F(FamilyRecordsTest, RenameNeedsACommaAndBlankAndStoresTheNameAsTyped) {
    auto w = load();
    showFamily(*w, "Baker-Smith, Jo");
    dialogs.expectInput("Change A Family Name", QString("Baker Jo"),
                        "Enter the NEW name of this family:");
    dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                          "You must have a comma and space\r\nafter the last name.");
    w->action("mnuChangeName")->trigger();
    // This name does have a comma and a blank after it, yet it is refused under the same title:
    // double quotes are not accepted in a family name.
    dialogs.expectInput("Change A Family Name", QString("Say \"Hi\", Jo"));
    dialogs.expectMessage("Brelvano Data Entry Problem");
    w->mnuChangeName_Click();
    EXPECT_EQ(familyBytes(), before);

    dialogs.expectInput("Change A Family Name", QString("baker, mr & mrs jo"));
    dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                          "Done.\r\n\r\nBrelvano will now re-order your families.");
    w->mnuChangeName_Click();
    dialogs.verifyAllUsed();
    // The name is stored in the case in which it was typed, padded with blanks to the 30
    // characters of the field.
    EXPECT_EQ(storedAt(4).Name, legacy::padTo("baker, mr & mrs jo", 30));
    // Putting the old name back into the stored record and comparing the encodings proves that the
    // rename changed no other field.
    FamilyRecord rest = storedAt(4);
    rest.Name = families[3].Name;
    EXPECT_EQ(rest.encode(), families[3].encode());
    // Index 1, between Abernathy and Carter, shows that the list is ordered without regard to
    // case. Ordered by character code, a name starting with a small b would come after Smith.
    EXPECT_EQ(w->nameList().at(1).text, "baker, mr & mrs jo");
}

TEST_F(FamilyRecordsTest, ATransferIsRefusedUntilEveryAnswerIsRight) {
    auto w = load();
    const QString problem = "Brelvano Data Entry Problem";
    struct Case {
        const char* what;
        // The number of answers says how far the questions get before the refusal: one answer
        // stops at the number, two at the year, three at the location. An optional without a value
        // differs from one that holds an empty string, and both end the transfer quietly.
        QList<std::optional<QString>> answers; // number, year, location
        const char* refusal;                   // nullptr: ended without a box
    };
    // The limits follow from the fixture: 12 is Smith's number, 2019-20 is not in the year list,
    // and 3 exceeds the two locations. The year "wntr-08" passes in lower case, because the cases
    // that use it get as far as the location question.
    const QList<Case> cases{
        {"empty number", {QString()}, nullptr},
        {"zero", {QString("0")}, "That's not a valid Family Number."},
        {"too high", {QString("32001")}, "That's not a valid Family Number."},
        {"present", {QString("12")}, "Family 12 is already registered."},
        {"short year", {QString("7"), QString("2024")}, "0000-00 cant't be used; the year must"},
        {"practice", {QString("7"), QString("0000-00")}, "That is not a valid year."},
        {"unknown year", {QString("7"), QString("2019-20")}, "Can't find such a year in your database."},
        {"location 3", {QString("7"), QString("wntr-08"), QString("3")},
         "That is not a valid Studio (Location) Number."},
        {"location empty", {QString("7"), QString("wntr-08"), std::nullopt}, nullptr},
    };
    const QStringList titles{"Transfer Who?", "Transfer From What Year?",
                             "Transfer From What Location?"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.answers.size(); ++i)
            dialogs.expectInput(titles[i], c.answers[i]);
        if (c.refusal)
            dialogs.expectMessage(problem, Answer::OK, QString::fromLatin1(c.refusal));
        w->action("mnuTransfer")->trigger();
        // Checked inside the loop, so that a question which did not come up is reported under its
        // own case and cannot supply an answer to the next one.
        dialogs.verifyAllUsed();
    }
    // No at the look-up question; then a number the other year does not have.
    otherYear("WNTR-08/STUDIO1", {makeFamily(7, "Vance, Vi", {})});
    dialogs.expectInput("Transfer Who?", QString("7"));
    dialogs.expectInput("Transfer From What Year?", QString("wntr-08"));
    dialogs.expectInput("Transfer From What Location?", QString("1"));
    // The year typed as "wntr-08" appears in capitals in the question, as it stands in the year
    // list.
    dialogs.expectMessage("Transfer A Family", Answer::No,
                          "About to look for Family 7\r\nin WNTR-08, Location (Studio) 1.");
    w->mnuTransfer_Click();
    dialogs.expectInput("Transfer Who?", QString("8"));
    dialogs.expectInput("Transfer From What Year?", QString("WNTR-08"));
    dialogs.expectInput("Transfer From What Location?", QString("1"));
    dialogs.expectMessage("Transfer A Family", Answer::Yes);
    dialogs.expectMessage(problem, Answer::OK, "Couldn't find Family 8");
    w->mnuTransfer_Click();
    dialogs.verifyAllUsed();
    // One comparison at the end covers all the refusals above, since any write among them would
    // still show in the file.
    EXPECT_EQ(familyBytes(), before);
}

TEST_F(FamilyRecordsTest, ATransferredFamilyComesWithoutMembersTuitionOrBalances) {
    // The fields that a transfer has to reset are given values here, so that a reset which did not
    // happen would show. Mailing name, flags and previous statement are filled as well, because
    // they have to come across unchanged.
    FamilyRecord vance = makeFamily(7, "Vance, Vi", {21, 22});
    vance.Tuition = cash("85.50");
    vance.MemberClasses = 3;
    vance.ClassMinutes = 135;
    vance.Balances[0] = cash("10");
    vance.Balances[4] = cash("42.25");
    vance.Statuses[4] = "P";
    vance.Flags = legacy::padTo("1000000", 7);
    vance.MailingName = legacy::padTo("Mr & Mrs V. Vance", 35);
    vance.PrevStatementDate = 45000;
    vance.PrevStatementAmount = cash("42.25");
    // The wanted family stands second in its file, so the transfer has to find it by number and
    // cannot simply take the first record.
    otherYear("WNTR-08/STUDIO2", {makeFamily(3, "Other, Oz", {}), vance});
    const QByteArray there = env.school.readFile(env.school.inData("WNTR-08/STUDIO2/FAMILY.DAT"));
    auto w = load();

    dialogs.expectInput("Transfer Who?", QString("7"));
    dialogs.expectInput("Transfer From What Year?", QString("wntr-08"));
    dialogs.expectInput("Transfer From What Location?", QString("2"));
    dialogs.expectMessage("Transfer A Family", Answer::Yes);
    dialogs.expectMessage("Transfer A Family", Answer::Yes,
                          "Transfer Vance, Vi                     \r\nfrom WNTR-08, Location 2?");
    dialogs.expectMessage("Transfer A Family", Answer::OK,
                          "Vance, Vi has\r\nbeen transferred with no members,\r\nand with a "
                          "blank ledger.");
    w->mnuTransfer_Click();
    dialogs.verifyAllUsed();
    // The list of shown dialogs counts input boxes too: three questions are entries 0 to 2, the
    // look-up question is 3, and the final confirmation is 4. Its default is the second button, so
    // pressing Enter does not start the transfer.
    EXPECT_EQ(dialogs.shown()[4].defaultButton, 2);

    const QByteArray after = familyBytes();
    ASSERT_EQ(after.left(before.size()), before);
    // Starting from a copy of the source record and clearing the named fields states the rule in
    // full: whatever is not cleared here must be carried over, the number 7 and the flags
    // included.
    FamilyRecord expected = vance;
    expected.Tuition = Currency();
    expected.MemberClasses = 0;
    expected.ClassMinutes = 0;
    expected.Members.fill(0);
    expected.Balances.fill(Currency());
    // The "P" falls back to "V" together with the balance that was cleared in the same place.
    expected.Statuses[4] = "V";
    EXPECT_EQ(after.mid(before.size()), expected.encode());
    // A transfer copies: the file of the other year keeps its record, members and balances.
    EXPECT_EQ(env.school.readFile(env.school.inData("WNTR-08/STUDIO2/FAMILY.DAT")), there);
    // The family keeps the number it had, so the count of given numbers does not move, and the
    // transfer leaves no registration date behind.
    EXPECT_EQ(env.school.readFile(numbersPath()), "100\r\n40\r\n");
    EXPECT_FALSE(QFileInfo::exists(env.school.inData("FmRD.dat")));
    // Shown by its position, the list read afresh.
    EXPECT_EQ(st.family.CurrentFamilyRecord, 5);
    EXPECT_EQ(w->cboName->currentText(), "Vance, Vi");
    EXPECT_EQ(w->nameList().size(), 5);
}

// --- temporary deletion and reinstatement -----------------------------------------------------

TEST_F(FamilyRecordsTest, TemporaryDeletionChangesOnlyItsFlag) {
    // The second character is a blank instead of "0", and the tail is unusual on purpose: a
    // handler that rebuilt the field instead of changing one character would be caught by the byte
    // comparison.
    families[3].Flags = "1 0xy9z"; // on the ACCPL, other characters of their own
    EftAccount eft;
    eft.HolderName = "Jo Baker-Smith";
    // An EFT entry refers to its account by a letter and a number; "F20" is family 20, which is
    // Baker-Smith in this fixture.
    eft.AccountReference = "F20";
    env.school.appendRecords(env.school.inData("EFTRec.dat"), QList<EftAccount>{eft});
    auto w = load();

    // A member keeps the family.
    showFamily(*w, "Abernathy, Al");
    dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                          "You can't delete a family that has\r\nfamily members.");
    w->action("mnuTemporaryDelete")->trigger();
    dialogs.verifyAllUsed();

    showFamily(*w, "Baker-Smith, Jo");
    dialogs.expectMessage("IMPORTANT WARNING  -  EFT Family", Answer::Cancel,
                          "Brelvano finds Jo Baker-Smith on your EFT List.");
    w->mnuTemporaryDelete_Click();
    // The EFT warning has its second button, Cancel, as the default, so Enter alone does not go on
    // to the deletion.
    EXPECT_EQ(dialogs.shown().back().defaultButton, 2);
    dialogs.expectMessage("IMPORTANT WARNING  -  EFT Family", Answer::OK);
    dialogs.expectMessage("Temporarily Delete", Answer::Cancel,
                          "About to temporarily delete Baker-Smith, Jo.\r\n\r\nThe family will "
                          "no longer appear on any lists,");
    w->mnuTemporaryDelete_Click();
    dialogs.verifyAllUsed();
    EXPECT_EQ(familyBytes(), before);

    dialogs.expectMessage("IMPORTANT WARNING  -  EFT Family", Answer::OK);
    dialogs.expectMessage("Temporarily Delete", Answer::OK);
    w->mnuTemporaryDelete_Click();
    dialogs.verifyAllUsed();
    QByteArray expected = before;
    // The flags begin after three whole records plus their offset within the fourth. That offset
    // is found by searching the encoded record for the distinctive flag text, so the test does not
    // depend on a fixed field position.
    const int flags = 3 * FamilyRecord::Length + static_cast<int>(families[3].encode().indexOf("1 0xy9z"));
    expected[flags + 1] = '1';
    EXPECT_EQ(familyBytes(), expected);
    // The panel that counts members now shows the deletion and is the way to undo it. Permanent
    // deletion is blocked too, so a temporarily deleted family has to be reinstated before it can
    // be removed.
    EXPECT_EQ(w->StatusBar1[5]->text(), "Temp Del");
    EXPECT_FALSE(w->lblTempDeleted->isHidden());
    EXPECT_FALSE(w->action("mnuChangeName")->isEnabled());
    EXPECT_FALSE(w->action("mnuTemporaryDelete")->isEnabled());
    EXPECT_FALSE(w->action("mnuPermanentDelete")->isEnabled());

    // Reinstated by the panel: No keeps it, Yes gives the record back as it was.
    dialogs.expectMessage("Re-instate?", Answer::No,
                          "This family is temporarily deleted.  Do you want to Re-instate "
                          "Baker-Smith, Jo?");
    w->StatusBar1_PanelClick(5);
    EXPECT_EQ(familyBytes(), expected);
    dialogs.expectMessage("Re-instate?", Answer::Yes);
    w->StatusBar1_PanelClick(5);
    dialogs.verifyAllUsed();
    QByteArray back = before;
    // Reinstating writes "0" into the second character, where the record held a blank at the
    // start, so the expected bytes differ from before in this one place.
    back[flags + 1] = '0';
    EXPECT_EQ(familyBytes(), back);
    EXPECT_TRUE(w->action("mnuPermanentDelete")->isEnabled());
}

TEST_F(FamilyRecordsTest, ADoubleClickOnTheLabelReinstates) {
    auto w = load();
    showFamily(*w, "Carter, Cy");
    dialogs.expectMessage("Re-instate?", Answer::Yes, "Re-instate Carter, Cy?");
    QTest::mouseDClick(w->lblTempDeleted, Qt::LeftButton);
    dialogs.verifyAllUsed();
    // Carter's "01" becomes "00" and the five blanks behind it stay, which shows the same
    // single-character change on a plain flags field.
    EXPECT_EQ(storedAt(3).Flags, "00     ");
    EXPECT_TRUE(w->lblTempDeleted->isHidden());
    EXPECT_EQ(w->StatusBar1[5]->text(), "0 Members");
}

// --- permanent deletion -------------------------------------------------------------------------

TEST_F(FamilyRecordsTest, PermanentDeletionIsBlockedByTheCardListCardsAndEft) {
    // Makes a card for a family ("F") or a student ("S") with the given number. The clear number
    // is set first and the record is marked as scrambled at the end.
    auto card = [](const char* kind, int number) {
        CreditCardOnFile c;
        c.Kind = QString::fromLatin1(kind);
        c.AccountNumber = static_cast<int16_t>(number);
        c.setClearNumber("4111111111111111");
        c.Expiry = "12/27";
        c.Holder = "Jo Baker-Smith";
        c.markScrambled();
        return c;
    };
    struct Case {
        const char* what;
        const char* flags;
        QList<CreditCardOnFile> cards;
        const char* eft;
        const char* title; // nullptr: no block, the confirmation comes
    };
    // The cases shed one obstacle at a time. The first has the list flag, a card and an EFT entry,
    // the second the last two, the third EFT alone, so the title that appears proves the order of
    // the checks. The fourth gives number 20 to a student, and the letter keeps it from blocking
    // family 20.
    const QList<Case> cases{
        {"ACCPL", "1000000", {card("F", 20)}, "F20", "Delete Family - Problem"},
        {"card F 20", "0000000", {card("S", 3), card("F", 20)}, "F20", "Delete A Family - Problem"},
        {"EFT F20", "0000000", {card("S", 20)}, "F20", "IMPORTANT WARNING  -  EFT Family Account"},
        {"student 20's card and EFT", "0000000", {card("S", 20)}, "S20", nullptr},
    };
    env.write(students, families);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The records are appended, so the files of the previous case have to go first; otherwise
        // its card or EFT entry would still block the deletion.
        QFile::remove(env.path("2811.dat"));
        QFile::remove(env.school.inData("EFTRec.dat"));
        env.school.appendRecords(env.path("2811.dat"), c.cards);
        EftAccount a;
        a.HolderName = "Holder";
        a.AccountReference = QString::fromLatin1(c.eft);
        env.school.appendRecords(env.school.inData("EFTRec.dat"), QList<EftAccount>{a});
        QFile::remove(familyPath());
        families[3].Flags = QString::fromLatin1(c.flags);
        env.school.appendRecords(familyPath(), families);
        const QByteArray file = familyBytes();
        // A new window for each case reads the files just written, where a window kept from the
        // case before would hold the old flags.
        auto w = std::make_unique<frmFRD>(env.ctx);
        w->Form_Load();
        showFamily(*w, "Baker-Smith, Jo");
        if (c.title)
            dialogs.expectMessage(QString::fromLatin1(c.title));
        else
            dialogs.expectMessage("*   *   *   Warning!   *   *   *", Answer::Cancel,
                                  "About to remove Baker-Smith, Jo               \r\nfrom your "
                                  "database!");
        w->action("mnuPermanentDelete")->trigger();
        dialogs.verifyAllUsed();
        EXPECT_EQ(familyBytes(), file);
    }
    const auto& shown = dialogs.shown();
    // One box appears per case, so entry 0 belongs to the ACCPL case and entry 2 to the EFT case.
    EXPECT_TRUE(shown[0].text.startsWith("Sorry, the ACCPL contains the name Jo Baker-Smith."));
    EXPECT_TRUE(shown[2].text.startsWith("Brelvano finds Jo Baker-Smith on your EFT List."));
}

TEST_F(FamilyRecordsTest, PermanentDeletionKeepsACopyLogsAndRemovesTheLedger) {
    const QString ledger = env.path("FM20.DAT");
    // The contents do not matter to the test; the ledger is found by the family number in its
    // name, and its removal is what gets checked.
    env.school.writeFile(ledger, QByteArray(80, 'L'));
    // One address belongs to the family being deleted and one to Smith, so a removal that took too
    // much or too little would change the size of the file.
    const QList<EMailAddressRecord> mail{{20, "jo@x.com", ""}, {12, "smith@x.com", ""}};
    env.school.appendRecords(env.school.inData("FmRD2.dat"), mail);
    env.school.appendRecords(env.school.inData("FmRD.dat"),
                             QList<RegistrationDateRecord>{NewRegistrationDate(20, QDate(2020, 1, 2))});
    const QByteArray dates = env.school.readFile(env.school.inData("FmRD.dat"));
    auto w = load();
    showFamily(*w, "Baker-Smith, Jo");
    EXPECT_TRUE(w->action("mnuPermanentDelete")->isEnabled());

    // No to the last question keeps the addresses.
    dialogs.expectMessage("*   *   *   Warning!   *   *   *", Answer::OK);
    dialogs.expectMessage("Remove ALL Family Data?", Answer::No,
                          "might be on this computer associated with Baker-Smith, Jo?");
    dialogs.expectMessage("Brelvano Ok . . .");
    w->action("mnuPermanentDelete")->trigger();
    dialogs.verifyAllUsed();
    // Baker-Smith is the last of the four records, so the file must equal its first three. The
    // copy still holds all four, as the file stood before the deletion.
    EXPECT_EQ(familyBytes(), before.left(3 * FamilyRecord::Length));
    EXPECT_EQ(env.school.readFile(env.path("CopyOfFAMILY.DAT")), before);
    EXPECT_EQ(env.school.readFile(env.path("XFAMILY.DAT")),
              QByteArray("\"Baker-Smith, Jo, No. 20, 09-03-2024\"\r\n"));
    EXPECT_FALSE(QFileInfo::exists(ledger));
    EXPECT_FALSE(QFileInfo::exists(env.path("FAMILY.TMP")));
    EXPECT_EQ(env.school.readFile(env.school.inData("FmRD2.dat")).size(),
              2 * EMailAddressRecord::Length);
    // The registration date of family 20 outlives its record, whatever the answer about the
    // remaining family data.
    EXPECT_EQ(env.school.readFile(env.school.inData("FmRD.dat")), dates);
    EXPECT_EQ(w->nameList().size(), 3);
    EXPECT_EQ(st.files.FamilyCount, 3);

    // Yes takes the family's addresses out, the others stay.
    showFamily(*w, "Carter, Cy");
    dialogs.expectMessage("Re-instate?", Answer::Yes);
    // Carter is temporarily deleted in the fixture, and permanent deletion is disabled in that
    // state, so the reinstatement has to come first.
    w->StatusBar1_PanelClick(5);
    dialogs.expectMessage("*   *   *   Warning!   *   *   *", Answer::OK);
    dialogs.expectMessage("Remove ALL Family Data?", Answer::Yes);
    dialogs.expectMessage("Brelvano Ok . . .");
    w->mnuPermanentDelete_Click();
    dialogs.verifyAllUsed();
    // The log is added to and not replaced: the line of the first deletion stays ahead of the
    // second.
    EXPECT_EQ(env.school.readFile(env.path("XFAMILY.DAT")),
              QByteArray("\"Baker-Smith, Jo, No. 20, 09-03-2024\"\r\n\"Carter, Cy, No. 41, "
                         "09-03-2024\"\r\n"));
    EXPECT_EQ(env.school.readRecords<FamilyRecord>(familyPath()).size(), 2);
    // Family 41 had no addresses; 20's stay from the first deletion.
    EXPECT_EQ(env.school.readFile(env.school.inData("FmRD2.dat")).size(),
              2 * EMailAddressRecord::Length);
}

TEST_F(FamilyRecordsTest, AFailedWriteOfTheDeletionLeavesTheFilesAndShowsNoSuccess) {
    auto w = load();
    showFamily(*w, "Baker-Smith, Jo");
    // Taken after the load and before the first failure, this covers all the files that the
    // fixture reports and not just the family file.
    const auto files = env.files();
    // The copy, the family file and the log line in turn.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        int n = 0;
        // The counter starts at zero in each round and the k-th write is made to fail. With k at
        // 3, the copy and the family file have already gone through, so the comparison below also
        // proves that finished writes are undone.
        env.ctx.postingWriteFault = [&](const QString&) {
            return ++n == k ? WriteFault::Fail : WriteFault::None;
        };
        dialogs.expectMessage("*   *   *   Warning!   *   *   *", Answer::OK);
        dialogs.expectMessage("Data File Problem");
        w->mnuPermanentDelete_Click();
        dialogs.verifyAllUsed();
        EXPECT_EQ(env.files(), files);
        // The family has to be still in the list after the failure, and showing it again gives the
        // next round the same starting point.
        showFamily(*w, "Baker-Smith, Jo");
    }
}

TEST_F(FamilyRecordsTest, TheDatePanelAsksForTheCodeOnlyAtLevelTwo) {
    auto w = load();
    showFamily(*w, "Baker-Smith, Jo");
    // At level 1 the panel refuses before it asks for anything; at level 2 it asks for a code.
    st.access.AccessLevel = 1;
    dialogs.expectMessage("Function Not Available");
    w->StatusBar1_PanelClick(8);
    dialogs.verifyAllUsed();
    st.access.AccessLevel = 2;
    dialogs.expectInput("Brelvano", QString("nothing"));
    w->StatusBar1_PanelClick(8);
    // The right code depends on the family number and leads to the same confirmation as the menu
    // item for permanent deletion. The wrong answer before it ends without a further box.
    dialogs.expectInput("Brelvano", FamilyMaintenanceCode(20));
    dialogs.expectMessage("*   *   *   Warning!   *   *   *", Answer::Cancel);
    w->StatusBar1_PanelClick(8);
    dialogs.verifyAllUsed();
    EXPECT_EQ(familyBytes(), before);
    // Family 20 and student 20 share a number, so their codes must differ, or the code for
    // deleting the student would open the deletion of the family.
    EXPECT_NE(FamilyMaintenanceCode(20), MaintenanceCodesFor(20).deleteStudent);
}

// --- registration date and search ---------------------------------------------------------------

TEST_F(FamilyRecordsTest, TheRegistrationDateIsShownOrEntered) {
    auto w = load();
    showFamily(*w, "Baker-Smith, Jo");
    const QString title = "Family Registration Date";
    const QString dates = env.school.inData("FmRD.dat");
    struct Case {
        const char* answer;
        const char* box; // the box after the answer
    };
    // The answer "h" ends quietly, while the other two each bring their own message. None of the
    // three may store a date.
    const QList<Case> cases{{"h", nullptr},
                            {"13/45/2009", "You entered an incorrect date format."},
                            {"1/2/09", "You entered an incorrect date."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        dialogs.expectMessage(title, Answer::Yes,
                              "Sorry, there is no Registration Date available\r\nfor Jo "
                              "Baker-Smith.\r\n\r\nWould you like to enter one?");
        dialogs.expectInput("Enter Registration Date", QString::fromLatin1(c.answer));
        if (c.box)
            dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                  QString::fromLatin1(c.box));
        w->action("mnuRegistrationDate")->trigger();
        dialogs.verifyAllUsed();
        // Either a missing file or an empty one is accepted, since what counts is that no record
        // was written.
        EXPECT_FALSE(QFileInfo::exists(dates) && QFileInfo(dates).size() > 0);
    }
    dialogs.expectMessage(title, Answer::Yes);
    dialogs.expectInput("Enter Registration Date", QString("03/15/2021"));
    w->mnuRegistrationDate_Click();
    EXPECT_EQ(env.school.readFile(dates), NewRegistrationDate(20, QDate(2021, 3, 15)).encode());
    // With a date on file the same menu item reports it and no longer asks. March 15 is shown as
    // "Mar 15 2021" because of the date format set in the fixture.
    dialogs.expectMessage(title, Answer::OK,
                          "When you register a family, Brelvano records the Registration "
                          "Date.\r\n\r\nThe Registration Date for Jo Baker-Smith is Mar 15 2021.");
    w->mnuRegistrationDate_Click();
    dialogs.verifyAllUsed();
}

TEST_F(FamilyRecordsTest, TheSearchReadsEveryYearAndNamesAMissingLocation) {
    // "Avance" contains the search text in its middle, so its appearance shows that the match is
    // by part of the name and ignores case.
    otherYear("2023-24/Studio1", {makeFamily(7, "Vance, Vi", {}), makeFamily(9, "Avance, Al", {})});
    // This folder exists without a family file, which leaves the second studio of WNTR-08 as the
    // location that is missing altogether.
    otherYear("2023-24/Studio2", {});
    otherYear("WNTR-08/STUDIO1", {makeFamily(3, "Vance, Bo", {})}); // no Studio2 folder
    auto w = load();
    dialogs.expectInput("Find Another Family in Another Year/Location", QString("vance"));
    // The finds come in the order of the year list, and within one file in record order. Answering
    // No moves on to the next match, so the three boxes must appear in exactly this sequence.
    dialogs.expectMessage("Found This Family - Ok?", Answer::No,
                          "Found: 7, Vance, Vi in 2023-24, Location 1.");
    dialogs.expectMessage("Found This Family - Ok?", Answer::No, "Found: 9, Avance, Al");
    dialogs.expectMessage("Found This Family - Ok?", Answer::No,
                          "Found: 3, Vance, Bo in WNTR-08, Location 1.");
    dialogs.expectMessage("Search Complete!", Answer::OK,
                          "All your years and locations were searched.");
    w->action("mnuSearch")->trigger();
    dialogs.verifyAllUsed();
    EXPECT_TRUE(dialogs.shown().back().text.contains(
        QDir::toNativeSeparators(env.school.inData("WNTR-08")) + QDir::separator() + "Studio2"));
    // The search reads other years without leaving the program in one of them; later writes would
    // otherwise go to the wrong folder.
    EXPECT_EQ(st.folders.CurrentYear, env.school.year());

    // Yes ends it with the window as it was.
    dialogs.expectInput("Find Another Family in Another Year/Location", QString("VANCE, VI"));
    // The first match is accepted, so neither a second match nor the closing box is expected.
    dialogs.expectMessage("Found This Family - Ok?", Answer::Yes);
    w->mnuSearch_Click();
    dialogs.verifyAllUsed();
    EXPECT_EQ(familyBytes(), before);
}

// --- the family's links ----------------------------------------------------------------------

namespace {

// Adds a navigator to the family fixture, so that the window is created by name and can hand over
// to other windows and be enabled again on return.
class FamilyLinksTest : public FamilyRecordsTest {
protected:
    void SetUp() override {
        FamilyRecordsTest::SetUp();
        st.access = AccessState{2, true};
        // The context has to point at the navigator before openWindow registers the windows,
        // because they receive this context.
        env.ctx.navigator = &nav;
    }
    void TearDown() override {
        // The windows work with the context and state held in the base fixture, so they are
        // unloaded before the base class clears up.
        nav.unload("frmFRD");
        nav.unload("frmEMailAddresses");
        FamilyRecordsTest::TearDown();
    }
    // Does the work of load, but obtains the window through the navigator and shows it. As there,
    // changes to families have to be made before the call.
    frmFRD* openWindow(const QString& name) {
        env.write(students, families);
        before = familyBytes();
        frmFRD::registerWith(nav, env.ctx);
        frmEMailAddresses::registerWith(nav, env.ctx);
        auto* w = qobject_cast<frmFRD*>(nav.window("frmFRD"));
        // An ASSERT cannot be used here because it returns without a value, and this function has
        // to return a pointer.
        EXPECT_NE(w, nullptr);
        w->show();
        showFamily(*w, name);
        return w;
    }
    QString cardPath() const { return env.path("2811.dat"); }

    // Built from the state in the base class, which exists by then. As a member of the derived
    // class it is also destroyed before that state.
    Navigator nav{env.state};
};

} // namespace

TEST_F(FamilyLinksTest, CardStatusOfAFamilyOverTheCardFileAndTheFlags) {
    // Temporary deletion does not stand in the way of the card data, and the "x" shows whether the
    // later flag changes keep to their own character.
    families[3].Flags = "01x    "; // temporarily deleted, a character of its own
    frmFRD* w = openWindow("Baker-Smith, Jo");
    const QString title = "Credit Card Data";
    // No card: the question alone, ending in the no-data line; a 15-digit number.
    dialogs.expectMessage("Credit Card Status", Answer::Yes,
                          "Click Cancel to remove all Credit Card Information\r\n\r\nThere is NO "
                          "Credit Card Data for this Family.");
    dialogs.expectInput(title, QString("411111111111111"),
                        "Enter the Credit Card Number for Jo Baker-Smith.");
    dialogs.expectInput(title, QString("05/09"), "May 2002 would be [05/02].");
    dialogs.expectInput(title, QString("JO BAKER"));
    dialogs.expectMessage("Credit Card Status", Answer::No,
                          "Do you want this account included in your Automatic Credit Card "
                          "Payment List?");
    w->action("mnuCardStatus")->trigger();
    dialogs.verifyAllUsed();
    CardOnFile found = FindCardOnFile(cardPath(), "F", 20);
    ASSERT_EQ(found.position, 1);
    // The number has 15 digits in a field of 16, so it comes back with one blank at the end.
    EXPECT_EQ(found.card.clearNumber(), "411111111111111 ");
    EXPECT_EQ(found.card.Holder.trimmed(), "JO BAKER");
    // The mask covers the group and other bits of Qt's permission flags. The separate owner and
    // user bits are left out, since they describe the owner's own access.
    EXPECT_EQ(QFileInfo(cardPath()).permissions() & 0x0077, 0); // owner only
    EXPECT_EQ(storedAt(4).Flags, "01x    "); // the mark cleared, the rest as it was

    // Shown masked; Yes to the list sets only the first character.
    dialogs.expectMessage("Credit Card Status - Jo Baker-Smith", Answer::OK,
                          "Credit Card Number: ***********1111\r\n");
    dialogs.expectMessage("Credit Card Status", Answer::Yes);
    // Handing the masked text back means that the number is unchanged: the stored digits stay, and
    // the eleven asterisks must not be taken for a new number. The expiry date alone changes in
    // this pass.
    dialogs.expectInput(title, QString("***********1111")); // left as offered
    dialogs.expectInput(title, QString("06/10"));
    dialogs.expectInput(title, QString("JO BAKER"));
    dialogs.expectMessage("Credit Card Status", Answer::Yes);
    w->mnuCardStatus_Click();
    dialogs.verifyAllUsed();
    found = FindCardOnFile(cardPath(), "F", 20);
    EXPECT_EQ(found.card.clearNumber(), "411111111111111 ");
    EXPECT_EQ(found.card.Expiry, "06/10");
    // Joining the list turns "01x" into "11x", and the status panel follows without the family
    // being shown again.
    EXPECT_EQ(storedAt(4).Flags, "11x    ");
    EXPECT_EQ(w->StatusBar1[1]->text(), "ACCPL");

    // The ACCPL panel: No to the card question keeps the card and clears the mark.
    dialogs.expectMessage("Remove from ACCPL", Answer::Yes,
                          "This family is currently on the Automatic Credit Card Payment List.");
    // Leaving the list and removing the card are separate questions, so No here clears the first
    // flag and leaves the card at position 1.
    dialogs.expectMessage("Automatic Credit Card Payment List", Answer::No);
    dialogs.expectMessage("Brelvano Ok . . .");
    w->StatusBar1_PanelClick(1);
    dialogs.verifyAllUsed();
    EXPECT_EQ(storedAt(4).Flags, "01x    ");
    EXPECT_EQ(FindCardOnFile(cardPath(), "F", 20).position, 1);

    // Cancel removes the card, and a bad number writes nothing.
    dialogs.expectMessage("Credit Card Status - Jo Baker-Smith");
    dialogs.expectMessage("Credit Card Status", Answer::Yes);
    dialogs.expectInput(title, QString("4111-1111"));
    dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                          "Only numbers are valid for a Credit Card Number.");
    w->mnuCardStatus_Click();
    dialogs.verifyAllUsed();

    // Escape and the close box keep the card byte for byte; so does No to the
    // second question that Cancel asks.
    auto cardBytes = [&] {
        QFile f(cardPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray kept = cardBytes();
    ASSERT_FALSE(kept.isEmpty());
    // Cancel is the button that removes the card in this box. Dismissing the box must therefore
    // not be taken as Cancel, as it would be where Cancel means doing nothing.
    for (const auto how : {FakeDialogs::Dismissal::Escape, FakeDialogs::Dismissal::CloseBox}) {
        dialogs.expectMessage("Credit Card Status - Jo Baker-Smith");
        dialogs.expectMessageDismissed("Credit Card Status", how, "remove all Credit Card");
        w->mnuCardStatus_Click();
    }
    dialogs.expectMessage("Credit Card Status - Jo Baker-Smith");
    dialogs.expectMessage("Credit Card Status", Answer::Cancel);
    dialogs.expectMessage("Remove Credit Card Information", Answer::No, "Jo Baker-Smith");
    w->mnuCardStatus_Click();
    dialogs.verifyAllUsed();
    EXPECT_EQ(cardBytes(), kept);
    EXPECT_EQ(storedAt(4).Flags, "01x    ");

    dialogs.expectMessage("Credit Card Status - Jo Baker-Smith");
    dialogs.expectMessage("Credit Card Status", Answer::Cancel);
    dialogs.expectMessage("Remove Credit Card Information", Answer::Yes);
    dialogs.expectMessage("Brelvano Ok . . .");
    w->mnuCardStatus_Click();
    dialogs.verifyAllUsed();
    // Position 0 means that no card was found, since positions count from 1.
    EXPECT_EQ(FindCardOnFile(cardPath(), "F", 20).position, 0);
    // Runs over all the boxes of the test, the failed and dismissed ones included: the full number
    // may be typed in but must not be shown in a message text.
    for (const auto& box : dialogs.shown())
        EXPECT_FALSE(box.text.contains("411111111111111")) << box.text.toStdString();
}

TEST_F(FamilyLinksTest, MemoPreviousStatementAndEMail) {
    // Set before openWindow, because the window reads these fields from the file. Abernathy is
    // left without them and so gives the message that no statement is on record.
    families[3].PrevStatementDate = legacy::toDayNumber(QDate(2024, 8, 1));
    families[3].PrevStatementAmount = cash("1234.5");
    frmFRD* w = openWindow("Abernathy, Al");
    dialogs.expectMessage("Previous Statement", Answer::OK,
                          "Brelvano can find no available record of a previous statement for "
                          "this family.");
    w->action("mnuPreviousStatement")->trigger();
    showFamily(*w, "Baker-Smith, Jo");
    // The amount entered as 1234.5 is shown with a thousands comma and two decimals, and the date
    // in the format set in the fixture.
    dialogs.expectMessage("Previous Statement", Answer::OK,
                          "Aug 01 2024 was the last time a statement was sent to Jo "
                          "Baker-Smith.\r\n$1,234.50 was the total amount billed.");
    w->mnuPreviousStatement_Click();
    dialogs.verifyAllUsed();

    // The memo: edited; saved empty or as "." it goes only when the question
    // naming the family is answered Yes.
    const QString memos = env.school.inData("fMemo.dat");
    // Each step starts from the memo the one before it left. An empty text answered No keeps "Pays
    // by cheque"; a dot answered Yes clears it.
    const struct {
        QString typed, stored;
        std::optional<Answer> removal;
    } steps[] = {{"Pays by cheque", "Pays by cheque", {}},
                 {"", "Pays by cheque", Answer::No},
                 {".", "", Answer::Yes}};
    for (const auto& [typed, stored, removal] : steps) {
        SCOPED_TRACE(typed.toStdString());
        if (removal)
            dialogs.expectMessage("Remove Memo", *removal,
                                  "Do you want to remove the memo of Jo Baker-Smith?");
        // Serves both windows that may open in one step: the memo window, where Yes goes on to
        // editing, and the input box, which receives the typed text. It is set anew in each step
        // because the text differs.
        dialogs.setModalHandler([&](QWidget* m) {
            if (auto* memo = qobject_cast<frmMemo*>(m)) {
                memo->cmdYes->click();
                return 1;
            }
            auto* in = qobject_cast<frmInput*>(m);
            EXPECT_NE(in, nullptr);
            // The expectation above records the failure but does not stop the handler, so this
            // return keeps the null pointer from being used.
            if (!in)
                return 0;
            in->txt1->setStoredText(typed);
            in->cmdCommand[0]->click();
            return 1;
        });
        w->action("mnuMemo")->trigger();
        dialogs.verifyAllUsed();
        const QList<MemoRecord> all = env.school.readRecords<MemoRecord>(memos);
        // A removed memo leaves its record in place with 298 blanks, so the count is still one
        // after the last step. The assertion also guards the access to the first element.
        ASSERT_EQ(all.size(), 1);
        EXPECT_EQ(all[0].Number, 20);
        EXPECT_EQ(all[0].Memo, stored.leftJustified(298, ' '));
    }

    // E-mail: the practice year refuses the menu item; the window shows the mailing name.
    st.folders.CurrentYear = "0000-00";
    dialogs.expectMessage("E-Mail Address", Answer::OK,
                          "Practice Year families have no e-mail adresses.");
    w->action("mnuEMail")->trigger();
    dialogs.verifyAllUsed();
    EXPECT_TRUE(w->isEnabled());
    st.folders.CurrentYear = env.school.year();
    w->action("mnuEMail")->trigger();
    auto* mail = qobject_cast<frmEMailAddresses*>(nav.window("frmEMailAddresses"));
    ASSERT_NE(mail, nullptr);
    EXPECT_TRUE(mail->isVisible());
    // The family window is disabled while the address window is open and stays so until that one
    // is left by its Esc button; saving alone does not return.
    EXPECT_FALSE(w->isEnabled());
    EXPECT_EQ(st.handOver.CallerCode, "F");
    EXPECT_EQ(mail->lblName->text(), "20 The Baker-Smith Family");
    mail->txtAddress[1]->setText("jo@x.com");
    dialogs.expectMessage("Brelvano Ok . . .");
    mail->cmdSave->click();
    // The panel shows the new address at once, while the address window is still open.
    EXPECT_EQ(w->StatusBar1[3]->text(), "E");
    mail->cmdEsc->click();
    EXPECT_TRUE(w->isEnabled());
}

TEST_F(FamilyLinksTest, OpenersHandOverToTheirWindows) {
    // The test owns its stand-ins; the navigator only points at them.
    std::map<QString, std::unique_ptr<QWidget>> standIns;
    for (const char* name : {"frmQuery", "frmEFT"}) {
        auto* s = new QWidget;
        s->setObjectName(name);
        standIns[name].reset(s);
        // The pointer is captured by value, because the loop variable is gone by the time the
        // navigator calls the function.
        nav.registerWindow(name, [s] { return s; });
    }
    frmFRD* w = openWindow("Smith, Pat");
    EXPECT_TRUE(w->action("mnuQuery")->isEnabled());
    // The two openers leave different codes, "F" and "F1", and returning with either one has to
    // enable the family window again.
    for (const auto& [item, window, code] :
         std::vector<std::tuple<const char*, const char*, QString>>{
             {"mnuQuery", "frmQuery", "F"}, {"mnuEftStatus", "frmEFT", "F1"}}) {
        SCOPED_TRACE(item);
        // Cleared so that the check below sees the code set by this opener and not one left from
        // the previous turn.
        st.handOver.CallerCode.clear();
        w->action(item)->trigger();
        EXPECT_TRUE(standIns[window]->isVisible());
        EXPECT_FALSE(w->isEnabled());
        EXPECT_EQ(st.handOver.CallerCode, code);
        standIns[window]->hide();
        // A plain widget does not return to its caller by itself, so the test makes the call that
        // ends the visit.
        nav.returnToCaller(code);
        EXPECT_TRUE(w->isEnabled());
    }
    // The posting date, from the menu and the label.
    for (int way = 0; way < 2; ++way) {
        if (way == 0)
            w->action("mnuPostingDate")->trigger();
        else
            QTest::mouseDClick(w->lblIncDate, Qt::LeftButton);
        EXPECT_FALSE(w->isEnabled());
        // The date window has a caller code of its own, apart from the CallerCode used by the
        // openers above.
        EXPECT_EQ(st.handOver.DateCallerCode, "F");
        // The date window is found among the visible top-level widgets. Closing it without
        // choosing a date must be enough to enable the family window again.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmSelectDate*>(t); d && d->isVisible())
                d->close();
        EXPECT_TRUE(w->isEnabled());
    }
}
