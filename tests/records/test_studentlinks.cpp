/*
 * Drives the student window and the windows reached from it by their own actions, clicks and keys,
 * and then compares the files in the school folder, the shared program state and what the windows
 * show with what is expected. A typical test lets the fixture write the student and family files,
 * opens a student with open(), tells the fake dialogs which boxes will come and how to answer
 * them, and only then runs the action. That order is needed because the boxes are answered while
 * the action is still running. The program state, the navigator and the fakes live as long as one
 * test, so a test that loops over cases puts its files, flags and windows back itself. Checks on
 * files read them from disk again, so a window that only looks right does not pass.
 */
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/memorecord.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/files/paths.h"
#include "core/values/legacy.h"
#include "core/windows/clicklabel.h"
#include "core/windows/frmInput.h"
#include "core/windows/frmSelectDate.h"
#include "core/windows/navigator.h"
#include "records/cardonfile.h"
#include "records/familyschool.h"
#include "records/studentschool.h"
#include "records/windows/frmEMailAddresses.h"
#include "records/windows/frmFRD.h"
#include "records/windows/frmMemo.h"
#include "records/windows/frmMemo2.h"
#include "records/windows/frmSRD.h"
#include "core/files/fileproblem.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/folderbytes.h"
#include "support/pipeinplace.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Three students of a year that is not the practice year: Ann Smith (57) on
// her own, Kim Baker (9) in family 12, Lee Jones (30) in family 99, which is not there.
class StudentLinksTest : public ::testing::Test {
protected:
    // The order of the records matters: 57, 9 and 30 stand at places 0, 1 and 2 of the students
    // file, and PreviousStatementAndPicture reaches student 9 as all[1]. Family 12 is put second,
    // after family 5, so its place in the file and its number differ.
    void SetUp() override {
        school.applyTo(state);
        // Level 2 with the card right. The card test varies the second value, and the openers test
        // goes down to level 1 to be refused the audits.
        state.access = AccessState{2, true};
        StudentRecord ann = makeStudent(57, "Smith, Ann");
        StudentRecord kim = makeStudent(9, "Baker, Kim");
        kim.FamilyNumber = 12;
        StudentRecord lee = makeStudent(30, "Jones, Lee");
        lee.FamilyNumber = 99;
        school.appendRecords(studentsPath(), QList<StudentRecord>{ann, kim, lee});
        school.appendRecords(school.inYearStudio("FAMILY.DAT"),
                             QList<FamilyRecord>{makeFamily(5, "Aaron, Al", {}),
                                                 makeFamily(12, "Baker, Pat", {9})});
        // ctx is declared above nav and so is built before it; the navigator is joined to it here,
        // once both exist.
        ctx.navigator = &nav;
    }
    // Windows go before the members they were given. The Memo 2 windows are not unloaded by name
    // like the other three, so they are looked up among the top-level widgets and deleted by hand.
    void TearDown() override {
        // The windows are collected first and deleted afterwards. A QPointer turns null if
        // deleting one window takes another with it, and deleting null does nothing.
        QList<QPointer<QWidget>> memos;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmMemo2*>(w))
                memos.append(w);
        for (const QPointer<QWidget>& w : memos)
            delete w.data();
        nav.unload("frmSRD");
        nav.unload("frmFRD");
        nav.unload("frmEMailAddresses");
        // deleteLater only posts an event, and no event loop runs between tests. Delivering those
        // events here ends the windows while ctx, nav and state still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString studentsPath() const { return school.inYearStudio("STUDENTS.DAT"); }
    QString cardPath() const { return school.inYearStudio("2811.dat"); }
    // Reads the students file afresh at each call, so a check sees what was written and not what a
    // window holds. A number that is not in the file gives a default record.
    StudentRecord stored(int number) const {
        for (const StudentRecord& s : school.readRecords<StudentRecord>(studentsPath()))
            if (s.Number == number)
                return s;
        return {};
    }
    // The student window as the office program registers it, on the student given.
    frmSRD* open(int number, bool withFamilies = true) {
        // Registering comes first, since nav.window() finds a window by its registered name.
        frmSRD::registerWith(nav, ctx, {});
        // The family e-mail test passes false, because it registers a widget of its own under the
        // name frmFRD.
        if (withFamilies)
            frmFRD::registerWith(nav, ctx);
        frmEMailAddresses::registerWith(nav, ctx);
        auto* srd = qobject_cast<frmSRD*>(nav.window("frmSRD"));
        // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_NE(srd, nullptr);
        srd->show();
        EXPECT_TRUE(srd->ShowStudentByNumber(number));
        return srd;
    }
    // Rewrites the whole file with the records in their old order, so the places of the students
    // do not change. The old file has to go first, since the records are appended. Of the four
    // flags the tests look at the first one, the mark of the automatic payment list: "1" sets it,
    // "0" clears it.
    void setFlags(int number, const QString& flags) {
        QList<StudentRecord> all = school.readRecords<StudentRecord>(studentsPath());
        for (StudentRecord& s : all)
            if (s.Number == number)
                s.Flags = legacy::padTo(flags, 4);
        QFile::remove(studentsPath());
        school.appendRecords(studentsPath(), all);
    }
    // The record is for kind "S" and account 57, the pair FindCardOnFile is asked for. A card of
    // another account is made by changing AccountNumber afterwards, as the card test does. The
    // number is given in clear through setClearNumber, and the marker set here is the "XxxX" that
    // the test looks for later.
    CreditCardOnFile card(const QString& clear, const QString& expiry, const QString& holder) {
        CreditCardOnFile c;
        c.Kind = "S";
        c.AccountNumber = 57;
        c.setClearNumber(clear);
        c.Expiry = expiry;
        c.Holder = holder;
        c.Marker = CreditCardOnFile::ScrambledMarker;
        return c;
    }

    // The order of these members is a rule: they are built from top to bottom and destroyed in
    // reverse. ctx takes state and the services of the fakes, and nav takes state, so both must
    // stay below what they use.
    SchoolFixture school{"2024-25"};
    ProgramState state;
    FakeServices fakes;
    AppContext ctx{state, fakes.services()};
    Navigator nav{state};
};

// --- the card on file -------------------------------------------------------------------

TEST_F(StudentLinksTest, CardStatusOverTheCardFileAndTheMark) {
    // Each case starts from newly written files and a new window, triggers the card status action
    // once, and then compares the card file, the student's first flag, the status bar panel and
    // the boxes shown. A new case needs only a row in the table.
    struct Card {
        QString number, expiry, holder;
    };
    using Script = std::function<void(FakeDialogs&)>;
    // One row: what is on file and marked before, the boxes and answers in between, and the card
    // and mark afterwards. The script only queues the boxes; it runs before the action does.
    struct Case {
        const char* what;
        bool onFile;     // 4111111111111111, "05/09", "ANN SMITH" before
        QString flags;   // before
        Script script;
        std::optional<Card> after; // the card of 57 afterwards; nullopt = none
        QChar mark;      // first flag afterwards
        // A row that leaves out the last three has the card right, the ordinary year and a disk
        // with room.
        bool cardRight = true;
        bool practice = false;
        bool diskFull = false;
    };
    const QString addNew = "Ann Smith has NO Credit Card Data.";
    // Queues the input boxes in the order in which they are asked: number, expiry, holder. An
    // empty number means Cancel, and nothing is queued after it. An expiry or holder left out
    // means that no such box is expected, so this helper cannot say Cancel for those two; the
    // cases that need it call expectInput with nullopt themselves.
    auto entries = [](std::optional<QString> number, std::optional<QString> expiry = {},
                      std::optional<QString> holder = {}) {
        // Captured by value, because the returned function runs after entries() has returned and
        // its parameters are gone.
        return [=](FakeDialogs& d) {
            d.expectInput("Credit Card Data", number, "Enter the Credit Card Number for Ann Smith.");
            if (number && expiry.has_value())
                d.expectInput("Credit Card Data", expiry, "May 2009 would be [05/09].");
            if (holder.has_value())
                d.expectInput("Credit Card Data", holder, "as printed on the Credit Card.");
        };
    };
    // This is both the card put on file for the onFile rows and the card expected where nothing
    // may change. Rows that expect it unchanged also get the byte-for-byte comparison further
    // down.
    const Card ann{"4111111111111111", "05/09", "ANN SMITH"};
    const std::vector<Case> cases{
        {"no card right", false, "0", [](FakeDialogs& d) { d.expectMessage("Credit Card / EFT Access"); },
         std::nullopt, '0', false},
        {"practice year", false, "0",
         [](FakeDialogs& d) {
             d.expectMessage("Practice Year Problem", Answer::OK,
                             "does not have the Automatic Credit Card Payment operation.");
         },
         std::nullopt, '0', true, true},
        {"a new card on the list", false, "0",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status", Answer::Yes, addNew);
             entries("4111111111111111", "05/09", "ANN SMITH")(d);
             d.expectMessage("Credit Card Status", Answer::Yes, "Automatic Credit Card Payment List?");
         },
         ann, '1'},
        {"12 digits, not on the list", false, "1",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status", Answer::Yes, addNew);
             // The number field is 16 wide, so these 12 digits are stored with four blanks after
             // them.
             entries("411111111111", "12/27", "JO")(d);
             // No to the list also takes an existing mark away: the flag is "1" before this case
             // and '0' after it.
             d.expectMessage("Credit Card Status", Answer::No);
         },
         Card{"411111111111    ", "12/27", "JO"}, '0'},
        {"shown masked, kept as offered, changed in place", true, "1",
         [&](FakeDialogs& d) {
             // The number appears as twelve stars and its last four digits, which keeps the 16
             // places.
             d.expectMessage("Credit Card Status - Ann Smith", Answer::OK,
                             "Credit Card Number: ************1111\r\n\r\nExpiration Date: "
                             "05/09\r\n\r\nCard Holder: ANN SMITH\r\n\r\nAutomatic Monthly "
                             "Payment = Yes");
             d.expectMessage("Credit Card Status", Answer::Yes, "CHANGE");
             // The masked text given back as it was offered means that the number stays: the
             // stored one must still be 4111111111111111, not the stars, while expiry and holder
             // change.
             entries("************1111", "06/30", "ANN B SMITH")(d);
             d.expectMessage("Credit Card Status", Answer::Yes);
         },
         Card{"4111111111111111", "06/30", "ANN B SMITH"}, '1'},
        {"a dash", false, "0",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status", Answer::Yes);
             // No expiry is queued, since the number is refused as soon as it is entered and the
             // questions end there.
             entries("4111-1111")(d);
             d.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                             "Only numbers are valid for a Credit Card Number.");
         },
         std::nullopt, '0'},
        {"17 digits", false, "0",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status", Answer::Yes);
             // 17 digits are one more than the field holds; the number is refused whole and not
             // cut to 16.
             entries("41111111111111112")(d);
             d.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                             "A Credit Card Number has at most 16 digits.");
         },
         std::nullopt, '0'},
        {"a bad expiry", false, "0",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status", Answer::Yes);
             // The expiry needs two digits on each side of the slash, as in 05/09. With 5/9 the
             // questions stop before the holder is asked, and no card is written.
             entries("4111111111111111", "5/9")(d);
             d.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                             "You did not enter a correct Expiration Date.");
         },
         std::nullopt, '0'},
        {"Cancel at the number", true, "1",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status - Ann Smith");
             d.expectMessage("Credit Card Status", Answer::Yes);
             entries(std::nullopt)(d);
         },
         ann, '1'},
        {"Cancel at the expiry", true, "1",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status - Ann Smith");
             d.expectMessage("Credit Card Status", Answer::Yes);
             // A new number is already entered when the expiry is cancelled. The old card must
             // still be there byte for byte, so nothing may be written before all three entries
             // are in.
             d.expectInput("Credit Card Data", "4222222222222222");
             d.expectInput("Credit Card Data", std::nullopt);
         },
         ann, '1'},
        {"Cancel at the holder", true, "1",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status - Ann Smith");
             d.expectMessage("Credit Card Status", Answer::Yes);
             entries("4222222222222222", "01/30")(d);
             d.expectInput("Credit Card Data", std::nullopt, "Holder");
         },
         ann, '1'},
        {"an empty holder", false, "0",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status", Answer::Yes);
             // An empty holder ends the entry like Cancel: no further box comes, no card is
             // written and the mark stays as it was.
             entries("4222222222222222", "01/30", "")(d);
         },
         std::nullopt, '0'},
        {"kept", true, "1",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status - Ann Smith");
             d.expectMessage("Credit Card Status", Answer::No);
         },
         ann, '1'},
        {"removed when asked once more", true, "1",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status - Ann Smith");
             // Cancel is the button that removes the card here, which is why a second question
             // follows it. Escape and the close box must not count as this Cancel; the rows below
             // check that they keep the card.
             d.expectMessage("Credit Card Status", Answer::Cancel, "REMOVE");
             d.expectMessage("Remove Credit Card Information", Answer::Yes,
                             "remove the Credit Card Information of Ann Smith.");
             // After the Yes both go: the card leaves the file and the mark turns from '1' to '0'.
             d.expectMessage("Brelvano Ok . . .");
         },
         std::nullopt, '0'},
        {"No to the second question keeps it", true, "1",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status - Ann Smith");
             d.expectMessage("Credit Card Status", Answer::Cancel, "REMOVE");
             d.expectMessage("Remove Credit Card Information", Answer::No);
         },
         ann, '1'},
        {"Escape at the second question keeps it", true, "1",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status - Ann Smith");
             d.expectMessage("Credit Card Status", Answer::Cancel, "REMOVE");
             d.expectMessageDismissed("Remove Credit Card Information",
                                      FakeDialogs::Dismissal::Escape);
         },
         ann, '1'},
        {"Escape keeps it", true, "1",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status - Ann Smith");
             d.expectMessageDismissed("Credit Card Status", FakeDialogs::Dismissal::Escape,
                                      "REMOVE");
         },
         ann, '1'},
        {"the close box keeps it", true, "1",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status - Ann Smith");
             d.expectMessageDismissed("Credit Card Status", FakeDialogs::Dismissal::CloseBox,
                                      "REMOVE");
         },
         ann, '1'},
        {"no card but the mark: removing it asks once more", false, "1",
         [&](FakeDialogs& d) {
             // There is no card to take out, but the mark is still set. The same button and the
             // same second question clear it.
             d.expectMessage("Credit Card Status", Answer::Cancel, addNew);
             d.expectMessage("Remove Credit Card Information", Answer::Yes);
             d.expectMessage("Brelvano Ok . . .");
         },
         std::nullopt, '0'},
        {"a card off the list placed on it", true, "0",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status - Ann Smith", Answer::OK,
                             "Automatic Monthly Payment = No");
             // Only the mark changes here. The card is expected byte for byte as before, so being
             // on file and being on the list are two separate things.
             d.expectMessage("ACCPL", Answer::Yes, "Do you want to place this account on the ACCPL?");
             d.expectMessage("Brelvano Ok . . .");
         },
         ann, '1'},
        {"a failed write keeps the mark", false, "0",
         [&](FakeDialogs& d) {
             d.expectMessage("Credit Card Status", Answer::Yes);
             entries("4111111111111111", "05/09", "ANN SMITH")(d);
             d.expectMessage("Credit Card Status", Answer::Yes);
             // The list question was answered Yes, yet the mark must stay '0', since a student may
             // not be on the list without a card that reached the disk. Only the card file's box
             // is expected.
             d.expectMessage("Data File Problem", Answer::OK, "2811.dat");
         },
         std::nullopt, '0', true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The window of the last case is unloaded and its deletion carried out before the files
        // are rewritten, so nothing it held can enter this case.
        nav.unload("frmSRD");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(cardPath());
        if (c.onFile)
            school.appendRecords(cardPath(), QList<CreditCardOnFile>{
                                                 card("4000000000000002", "01/30", "OTHER"),
                                                 card(ann.number, ann.expiry, ann.holder)});
        if (c.onFile) { // another account's card first, which nothing may change
            QList<CreditCardOnFile> cards = school.readRecords<CreditCardOnFile>(cardPath());
            // card() makes every record for account 57, so the first one is turned over to account
            // 8 here. That puts the card of 57 at place 2 and lets the checks see whether the card
            // of 8 was touched.
            cards[0].AccountNumber = 8;
            QFile::remove(cardPath());
            school.appendRecords(cardPath(), cards);
        }
        setFlags(57, c.flags);
        // Taken after the rewriting above, so it is the file exactly as the action finds it.
        const QByteArray cardsBefore = school.readFile(cardPath());
        state.access = AccessState{2, c.cardRight};
        // Set for every case, since the practice-year row changes it for those that follow.
        state.folders.CurrentYear = c.practice ? "0000-00" : "2024-25";
        frmSRD* srd = open(57);
        c.script(fakes.dialogs);
        {
            // The full disk lasts only to the closing brace. The optional starts it for the one
            // row that asks for it and ends it before the files are read back.
            std::optional<DiskFullAfter> full;
            if (c.diskFull)
                full.emplace(0);
            srd->action("mnuCardStatus")->trigger();
        }
        // A queued box that never came fails here, so a script says both what is asked and that
        // nothing of it was skipped.
        fakes.dialogs.verifyAllUsed();
        // Places count from 1, and 0 means that no card was found.
        const CardOnFile now = FindCardOnFile(cardPath(), "S", 57);
        if (c.after) {
            ASSERT_GT(now.position, 0);
            // A changed card keeps place 2, behind the card of account 8. A new card in an empty
            // file gets place 1.
            EXPECT_EQ(now.position, c.onFile ? 2 : 1);
            EXPECT_EQ(now.card.clearNumber(), c.after->number.leftJustified(16, ' '));
            EXPECT_EQ(now.card.Expiry, c.after->expiry);
            EXPECT_EQ(now.card.Holder.trimmed(), c.after->holder);
            EXPECT_EQ(now.card.Marker, "XxxX");
        } else {
            EXPECT_EQ(now.position, 0);
        }
        // The card of 8 must still be at place 1, also in the rows where the card of 57 is
        // removed.
        if (c.onFile) {
            EXPECT_EQ(FindCardOnFile(cardPath(), "S", 8).position, 1);
        }
        // A card kept as it was is kept byte for byte.
        if (c.onFile && c.after && c.after->number == ann.number &&
            c.after->expiry == ann.expiry && c.after->holder == ann.holder) {
            EXPECT_EQ(school.readFile(cardPath()), cardsBefore);
        }
        // The mark is checked twice, in the file and in the panel, so that the window and the
        // record cannot part ways.
        EXPECT_EQ(stored(57).Flags.at(0), c.mark);
        EXPECT_EQ(srd->StatusBar1[1]->text(), c.mark == '1' ? "ACCPL" : "");
        // The file holds card numbers, so its permissions must give neither the group nor others
        // the right to read it.
        if (QFileInfo::exists(cardPath())) {
            EXPECT_FALSE(QFileInfo(cardPath()).permissions() &
                         (QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        // No box ever shows the number in clear.
        for (const auto& box : fakes.dialogs.shown())
            EXPECT_FALSE(box.text.contains("4111111111111111") ||
                         box.defaultText.contains("4111111111111111"));
    }
}

// Leaving the list and removing the card are two questions. The mark goes in both rounds; the card
// goes only in the round that answers Yes to the second one.
TEST_F(StudentLinksTest, RemovingFromTheListKeepsOrDropsTheCard) {
    for (const Answer alsoCard : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(alsoCard == Answer::Yes ? "Yes" : "No");
        nav.unload("frmSRD");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QFile::remove(cardPath());
        // The only card in the file, so it is at place 1 when it is kept and at place 0, not
        // found, when it is dropped.
        school.appendRecords(cardPath(), QList<CreditCardOnFile>{card("4111", "05/09", "ANN")});
        setFlags(57, "1");
        frmSRD* srd = open(57);
        ASSERT_EQ(srd->StatusBar1[1]->text(), "ACCPL");
        // No to the first question changes nothing.
        fakes.dialogs.expectMessage("Remove from ACCPL", Answer::No,
                                    "This student is currently on the Automatic Credit Card "
                                    "Payment List.");
        // Panel 1 is the one that reads ACCPL; a click on it while the student is on the list
        // starts the removal.
        srd->StatusBar1_PanelClick(1);
        EXPECT_EQ(stored(57).Flags.at(0), '1');
        fakes.dialogs.expectMessage("Remove from ACCPL", Answer::Yes)
            .expectMessage("Automatic Credit Card Payment List", alsoCard)
            .expectMessage("Brelvano Ok . . .");
        srd->StatusBar1_PanelClick(1);
        EXPECT_EQ(stored(57).Flags.at(0), '0');
        EXPECT_EQ(srd->StatusBar1[1]->text(), "");
        EXPECT_EQ(FindCardOnFile(cardPath(), "S", 57).position, alsoCard == Answer::Yes ? 0 : 1);
    }
}

// --- memos ---------------------------------------------------------------------------------

TEST_F(StudentLinksTest, MemoOneIsShownEditedAndWritten) {
    // The steps share one file and run in order, each starting from what the last one left. The
    // first save adds a record for 57 behind that of student 8; later saves rewrite this record,
    // so the file never holds more than two.
    const QString memos = school.inData("sMemo.dat");
    school.appendRecords(memos, QList<MemoRecord>{{8, "another student"}});
    frmSRD* srd = open(57);
    struct Step {
        bool edit;       // Yes in the memo window
        QString typed;   // the input window's text; "" saved as it is
        bool dontSave;   // "Do NOT Save"
        QString stored;  // 57's memo afterwards; nullopt-like "-" = no record
        // Set only where the question must come. Left unset, no box is queued for the step.
        std::optional<Answer> removal = std::nullopt; // the answer to "Remove Memo"
    };
    // The last step types two blanks, which count as an empty memo and bring up the question. Yes
    // does not take the record out of the file: it stays with 298 blanks.
    const Step steps[] = {
        {false, {}, false, "-"},
        {true, "Allergic to peanuts", false, "Allergic to peanuts"},
        {true, "x", true, "Allergic to peanuts"},             // "Do NOT Save": kept
        {true, "", false, "Allergic to peanuts", Answer::No}, // saved empty, not removed
        {true, "Allergic to peanuts", false, "Allergic to peanuts"},
        {true, "  ", false, "", Answer::Yes}, // saved empty and removed
    };
    // Carries the text from the memo window to the input window opened after it, to show that
    // editing starts from what was just read. After the loop it holds what the last step was
    // shown.
    QString shownMemo;
    for (const Step& s : steps) {
        if (s.removal)
            fakes.dialogs.expectMessage("Remove Memo", *s.removal,
                                        "Do you want to remove the memo of Ann Smith?\r\n\r\n"
                                        "Allergic to peanuts");
        // The handler stands in the place of the modal loop. It is called for the memo window and,
        // after Yes, once more for the input window, and the number it returns is taken as the
        // window's answer.
        fakes.dialogs.setModalHandler([&](QWidget* w) {
            if (auto* m = qobject_cast<frmMemo*>(w)) {
                EXPECT_EQ(m->windowTitle(), "Memo 1 - Ann Smith");
                EXPECT_EQ(m->Label1->text(), "Ann Smith");
                shownMemo = m->lblMemo->text();
                (s.edit ? m->cmdYes : m->cmdNo)->click();
                return s.edit ? 1 : 0;
            }
            auto* in = qobject_cast<frmInput*>(w);
            EXPECT_NE(in, nullptr);
            if (!in)
                return 0;
            EXPECT_EQ(in->txt1->storedText(), shownMemo);
            in->txt1->setStoredText(s.typed);
            // Button 0 saves and button 1 is "Do NOT Save".
            in->cmdCommand[s.dontSave ? 1 : 0]->click();
            return 1;
        });
        srd->action("mnuMemo1")->trigger();
        fakes.dialogs.verifyAllUsed();
        const QList<MemoRecord> all = school.readRecords<MemoRecord>(memos);
        EXPECT_EQ(all.at(0).Memo.trimmed(), "another student");
        if (s.stored == "-") {
            EXPECT_EQ(all.size(), 1);
        } else {
            ASSERT_EQ(all.size(), 2);
            EXPECT_EQ(all.at(1).Number, 57);
            // The memo field is filled with blanks to 298 characters, so the cleared memo, "", is
            // compared with 298 blanks.
            EXPECT_EQ(all.at(1).Memo, s.stored.leftJustified(298, ' '));
        }
    }
    EXPECT_EQ(shownMemo, "Allergic to peanuts");

    // The practice year has no memos.
    state.folders.CurrentYear = "0000-00";
    // The fake counts beeps over the whole test, so only the difference tells what this action
    // did.
    const int beeps = fakes.dialogs.beeps();
    fakes.dialogs.expectMessage("Memo Problem", Answer::OK,
                                "Students in the Tutorial Year do not have memos.");
    srd->action("mnuMemo1")->trigger();
    EXPECT_EQ(fakes.dialogs.beeps(), beeps + 1);
}

// Shift+F1, Alt+Y and the editor left by each of its ways, keys as X sends
// them: backing out writes nothing; a box saved empty asks first, naming whose
// memo goes, and only Yes clears it.
TEST_F(StudentLinksTest, AMemoLeftWithoutSavingStaysAndAnEmptiedOneGoesOnlyByYes) {
    const QString memos = school.inData("sMemo.dat");
    school.appendRecords(memos, QList<MemoRecord>{{8, "another student"}, {57, "Walks home"}});
    // These bytes are written back before each way of leaving, so each way finds "Walks home" in
    // the file, whatever the one before it did.
    const QByteArray before = school.readFile(memos);
    frmSRD* srd = open(57);
    // The window on screen and given the keyboard, as the program shows it.
    auto onScreen = [](QWidget* w) {
        // Keys go to the active window. Without the wait a key could be sent before the window has
        // the keyboard.
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    };
    // A button pressed by its Alt key is clicked a moment later, so the window may still be open
    // when the key call returns.
    auto closed = [](QDialog* d) { return QTest::qWaitFor([d] { return !d->isVisible(); }); };
    struct Way {
        const char* what;
        std::function<void(frmInput*)> leave;
        std::optional<Answer> removal; // the answer to "Remove Memo"; unset: none asked
        bool dismissed;                // the question pushed away by Esc
        QString stored;
    };
    const auto save = [](frmInput* in) { ChordAsX(in->txt1, Qt::Key_S, Qt::AltModifier); };
    const Way ways[] = {
        {"Esc", [](frmInput* in) { KeyAsX(in->txt1, Qt::Key_Escape); }, {}, false, "Walks home"},
        {"Alt+N",
         [](frmInput* in) { ChordAsX(in->txt1, Qt::Key_N, Qt::AltModifier); },
         {},
         false,
         "Walks home"},
        {"a click on Do NOT Save",
         [](frmInput* in) { in->cmdCommand[1]->click(); },
         {},
         false,
         "Walks home"},
        {"saved empty, No", save, Answer::No, false, "Walks home"},
        {"saved empty, Esc on the question", save, Answer::No, true, "Walks home"},
        {"saved empty, Yes", save, Answer::Yes, false, ""},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        school.writeFile(memos, before);
        onScreen(srd);
        // Asked before the removal answer, so the Answer::No in the Esc row is not used; there the
        // question gets no button at all.
        if (way.dismissed)
            fakes.dialogs.expectMessageDismissed("Remove Memo", FakeDialogs::Dismissal::Escape,
                                                 "the memo of Ann Smith?\r\n\r\nWalks home");
        else if (way.removal)
            fakes.dialogs.expectMessage("Remove Memo", *way.removal,
                                        "Do you want to remove the memo of Ann Smith?\r\n\r\n"
                                        "Walks home");
        // Each input window adds its tip, so the comparison with a list of one also shows that the
        // editor opened exactly once.
        QStringList tips;
        fakes.dialogs.setModalHandler([&](QWidget* w) {
            if (auto* m = qobject_cast<frmMemo*>(w)) {
                onScreen(m);
                // Alt arrives first and closes nothing; Alt+Y answers Yes.
                ChordAsX(m->focusWidget(), Qt::Key_Y, Qt::AltModifier);
                EXPECT_TRUE(closed(m));
                // The window's own result is handed on here, unlike in the test above, so the keys
                // must really have set the right answer.
                return m->result();
            }
            auto* in = qobject_cast<frmInput*>(w);
            EXPECT_NE(in, nullptr);
            if (!in)
                return 0;
            onScreen(in);
            EXPECT_EQ(in->txt1->storedText(), "Walks home");
            tips << in->cmdCommand[1]->toolTip();
            // The box is emptied by keys in every way. Leaving without saving therefore has a real
            // change to drop, and saving has an empty memo to ask about.
            in->txt1->selectAll();
            KeyAsX(in->txt1, Qt::Key_Delete);
            EXPECT_EQ(in->txt1->storedText(), "");
            way.leave(in);
            EXPECT_TRUE(closed(in));
            return in->result();
        });
        ChordAsX(srd, Qt::Key_F1, Qt::ShiftModifier);
        fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(tips, QStringList{" Closes The Window And Leaves The Memo As It Was "});
        // Where the memo stays, the whole file must be as it was. Only Yes may change it, and then
        // the record of 57 remains with a blank memo.
        if (way.stored == "Walks home") {
            EXPECT_EQ(school.readFile(memos), before);
        } else {
            const QList<MemoRecord> all = school.readRecords<MemoRecord>(memos);
            ASSERT_EQ(all.size(), 2);
            EXPECT_EQ(all.at(0).Memo.trimmed(), "another student");
            EXPECT_EQ(all.at(1).Number, 57);
            EXPECT_EQ(all.at(1).Memo, QString(298, ' '));
        }
    }
}

TEST_F(StudentLinksTest, AFamilyMemoWindowShowsTheAmpersand) {
    // The question is asked for "F", so it takes the name from this record in the shared state; no
    // family window is needed.
    state.files.FamilyRec = makeFamily(12, "Baker, Pat & Lou & Sam Jones", {});
    fakes.dialogs.setModalHandler([](QWidget* w) {
        auto* m = qobject_cast<frmMemo*>(w);
        EXPECT_EQ(m->windowTitle(), "Memo 1 - Pat & Lou & Sam Jones Baker");
        // Counted from the first ampersand, " Lou & Sam Jones Bak" is 20 characters, so the label
        // loses the last two letters of the surname, while the title above shows it whole.
        EXPECT_EQ(m->Label1->text(), "Pat & Lou & Sam Jones Bak"); // 20 after the "&"
        EXPECT_EQ(m->lblMemo->text(), "a memo");
        QTest::keyClick(m->cmdYes, Qt::Key_X); // any key closes: not an edit
        return 0;
    });
    EXPECT_EQ(frmMemo::ask(ctx, "F", "a memo"), 0);
}

// The memo question closes at any key, but for a modifier's own press, which
// waits for its key: Alt+Y is Yes, Alt+N and a plain key are No.
TEST_F(StudentLinksTest, TheMemoQuestionWaitsForTheKeyAModifierGoesWith) {
    state.files.FamilyRec = makeFamily(12, "Baker, Pat", {});
    const struct {
        const char* what;
        std::function<void(frmMemo*)> keys;
        // What frmMemo::ask must return: 1 for Yes, 0 for No.
        int mode;
    } cases[] = {
        {"Alt+Y", [](frmMemo* m) { ChordAsX(m->focusWidget(), Qt::Key_Y, Qt::AltModifier); }, 1},
        {"Alt+N", [](frmMemo* m) { ChordAsX(m->focusWidget(), Qt::Key_N, Qt::AltModifier); }, 0},
        {"Shift+Q", [](frmMemo* m) { ChordAsX(m->focusWidget(), Qt::Key_Q, Qt::ShiftModifier); },
         0},
        {"modifiers alone, then Enter",
         [](frmMemo* m) {
             // Each modifier is pressed alone and the window checked after each, so the failure
             // names the key that closed it.
             for (Qt::Key own : {Qt::Key_Control, Qt::Key_Alt, Qt::Key_Shift, Qt::Key_Meta}) {
                 KeyPressAsX(m->focusWidget(), own);
                 EXPECT_TRUE(m->isVisible()) << own;
             }
             // Enter counts as a plain key here and gives 0; it does not press the Yes button.
             KeyAsX(m->focusWidget(), Qt::Key_Return);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fakes.dialogs.setModalHandler([&](QWidget* w) {
            auto* m = qobject_cast<frmMemo*>(w);
            m->show();
            m->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(m));
            c.keys(m);
            EXPECT_TRUE(QTest::qWaitFor([m] { return !m->isVisible(); }));
            return m->result();
        });
        // ask() returns only after the handler has seen the window close, so its number is the
        // answer of the keys alone.
        EXPECT_EQ(frmMemo::ask(ctx, "F", "a memo"), c.mode);
    }
}

// Follows Memo 2 from an empty list through adding, refused entries and deleting. The line of
// student 8 stands first in the file and must come through each step unchanged.
TEST_F(StudentLinksTest, MemoTwoAddsAndDeletesDatedNotes) {
    const QString notes = school.inYearStudio("Memo2.txt");
    const QByteArray others = "\"8\",\"2024/08/01\",\"ZZ\",\"paid late\"\r\n";
    school.writeFile(notes, others);
    frmSRD* srd = open(57);
    srd->action("mnuMemo2")->trigger();
    // This window is reached through the student window and not through the modal handler. It
    // stays open while the test goes on, with the student window disabled behind it.
    frmMemo2* w = srd->memo2Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Memo 2 - Ann Smith");
    EXPECT_FALSE(srd->isEnabled());
    EXPECT_EQ(w->ListView1->topLevelItemCount(), 0);

    // Box 0 holds the initials and box 1 the note. Save is clicked as a button, so its own checks
    // run too.
    auto add = [&](const QString& initials, const QString& note) {
        w->mnuAdd_Click();
        w->txtMemo2[0]->setText(initials);
        w->txtMemo2[1]->setText(note);
        w->cmdSave->click();
    };
    fakes.dialogs.expectMessage("Entry Problem", Answer::OK,
                                "You must have an entry in the Initials Text Box.");
    // Without initials nothing is written: the file and the list below hold only the two notes
    // that follow.
    add("", "no initials");
    add("AB", "costume paid");
    add("CD", "say \"hi\""); // pasted: the quote becomes '
    // A typed quote beeps and is not typed.
    const int beeps = fakes.dialogs.beeps();
    // Opened only to type into and never saved, so "ab" must not show up in the file compared
    // next.
    w->mnuAdd_Click();
    w->txtMemo2[1]->setFocus();
    // Each field in the file stands between double quotes, so a quote inside a note would end the
    // field early.
    QTest::keyClicks(w->txtMemo2[1], "a\"b");
    EXPECT_EQ(w->txtMemo2[1]->text(), "ab");
    EXPECT_EQ(fakes.dialogs.beeps(), beeps + 1);

    // The date expected is a fixed day, so it cannot come from the computer's own clock.
    EXPECT_EQ(school.readFile(notes), others + "\"57\",\"2024/09/03\",\"AB\",\"costume paid\"\r\n"
                                               "\"57\",\"2024/09/03\",\"CD\",\"say 'hi'\"\r\n");
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 2);
    EXPECT_EQ(w->ListView1->topLevelItem(1)->text(0), "2");
    EXPECT_EQ(w->ListView1->topLevelItem(1)->text(1), "2024/09/03");
    // The list shows the initials filled to three places, while the file above holds "CD" without
    // the blank.
    EXPECT_EQ(w->ListView1->topLevelItem(1)->text(2), "CD ");

    // None ticked, or two: the problem box, nothing deleted.
    for (int ticked : {0, 2}) {
        // With 0 neither row passes i < ticked; with 2 both do. Delete needs exactly one.
        for (int i = 0; i < 2; ++i)
            w->ListView1->topLevelItem(i)->setCheckState(0, i < ticked ? Qt::Checked : Qt::Unchecked);
        fakes.dialogs.expectMessage("Problem", Answer::OK, "ONE ITEM");
        w->mnuDelete_Click();
    }
    // One ticked, No at the second question: a beep, nothing deleted.
    w->ListView1->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // Both rows were ticked by the loop above and the first has just been cleared, so Item 2 is
    // the one asked about.
    fakes.dialogs.expectMessage("Remove an Item", Answer::Yes, "You want to remove Item 2 from the List?")
        .expectMessage("ABOUT TO DELETE . . .for ", Answer::No, "Item Date: 2024/09/03\r\nItem Note: say 'hi'.");
    w->mnuDelete_Click();
    // Three lines are the one of student 8 and both notes, so No has deleted nothing.
    EXPECT_EQ(school.readFile(notes).count('\n'), 3);
    fakes.dialogs.expectMessage("Remove an Item", Answer::Yes)
        .expectMessage("ABOUT TO DELETE . . .for ", Answer::Yes)
        .expectMessage("Done . . .", Answer::OK, "Item #2 has been removed from the list.");
    // Set up before the deletion, because deleting a note also closes the window, and the signal
    // would be over by the time of the check.
    QSignalSpy closed(w, &frmMemo2::closed);
    w->mnuDelete_Click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(srd->isEnabled());
    // Only the line of the ticked note is gone; the other note of 57 and that of student 8 keep
    // their bytes and their order.
    EXPECT_EQ(school.readFile(notes), others + "\"57\",\"2024/09/03\",\"AB\",\"costume paid\"\r\n");
}

// By the keys alone: Space ticks the note the keys stand on (and again takes
// the tick away), and Delete removes that note.
TEST_F(StudentLinksTest, MemoTwoTicksANoteBySpace) {
    const QString notes = school.inYearStudio("Memo2.txt");
    school.writeFile(notes, "\"57\",\"2024/08/01\",\"AB\",\"costume paid\"\r\n"
                            "\"57\",\"2024/08/02\",\"CD\",\"shoes\"\r\n");
    frmSRD* srd = open(57);
    srd->action("mnuMemo2")->trigger();
    frmMemo2* w = srd->memo2Window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(test::ShowActive(w));
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 2);
    w->ListView1->setFocus();
    // This ends on the second note. Both rows are checked after the Space, so a tick on the wrong
    // one shows.
    test::PressKeysAsX("Down Down");
    test::KeyAsX(w->ListView1, Qt::Key_Space);
    EXPECT_EQ(w->ListView1->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(w->ListView1->topLevelItem(0)->checkState(0), Qt::Unchecked);
    test::KeyAsX(w->ListView1, Qt::Key_Space);
    EXPECT_EQ(w->ListView1->topLevelItem(1)->checkState(0), Qt::Unchecked);
    // The second Space took the tick away, so a third is needed before Delete has its one note.
    test::KeyAsX(w->ListView1, Qt::Key_Space);
    fakes.dialogs.expectMessage("Remove an Item", Answer::Yes, "You want to remove Item 2 from the List?")
        .expectMessage("ABOUT TO DELETE . . .for ", Answer::Yes)
        .expectMessage("Done . . .", Answer::OK, "Item #2 has been removed from the list.");
    w->mnuDelete_Click();
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(school.readFile(notes), "\"57\",\"2024/08/01\",\"AB\",\"costume paid\"\r\n");
}

// A note typed and saved into an empty list reads whole, its number, date and
// initials beside it: the columns are made for what the list holds after each
// note, not only for the notes it opened with.
TEST_F(StudentLinksTest, MemoTwoShowsANoteSavedWholeBesideItsDateAndInitials) {
    frmSRD* srd = open(57);
    srd->action("mnuMemo2")->trigger();
    frmMemo2* w = srd->memo2Window();
    ASSERT_NE(w, nullptr);
    // The list starts empty, so columns made at opening had no note to go by. Only widths made
    // again after the save can pass the last check.
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 0);
    const QString note = QStringLiteral("Called mother about the recital costume fitting and the ba");
    w->mnuAdd_Click();
    TypeInto(w->txtMemo2[0], "AB");
    TypeInto(w->txtMemo2[1], note);
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(w->ListView1->topLevelItem(0)->text(1), "2024/09/03");
    // Typing stops at the box's maximum length, so the note is expected cut to that length and not
    // as the constant has it.
    EXPECT_EQ(w->ListView1->topLevelItem(0)->text(3), note.left(w->txtMemo2[1]->maxLength()));
    ExpectWholeColumns(w->ListView1, w);
}

// Initials or a note typed and not saved are never dropped by leaving: Esc
// (the key and the button), Exit and the close box ask first. Cancel (Esc or
// the close box on the question) goes back to the typing, No leaves without
// writing, Yes saves as Save does, and a Save that refuses keeps the window
// with the typing. A window with nothing typed, or no boxes shown, leaves at once.
TEST_F(StudentLinksTest, MemoTwoAsksBeforeLeavingANoteNotSaved) {
    // Every way of leaving is run with every case, 4 by 8 or 32 rounds, so no way can skip the
    // question.
    const QString notes = school.inYearStudio("Memo2.txt");
    const QByteArray others = "\"8\",\"2024/08/01\",\"ZZ\",\"paid late\"\r\n";
    const QByteArray saved = "\"57\",\"2024/09/03\",\"AB\",\"costume paid\"\r\n";
    enum class Way { EscKey, EscButton, Exit, CloseBox };
    const std::pair<Way, const char*> ways[] = {{Way::EscKey, "the Esc key"},
                                                {Way::EscButton, "the Esc button"},
                                                {Way::Exit, "Exit"},
                                                {Way::CloseBox, "the close box"}};
    // The answer to the question: none asked, a button, or the question pushed away.
    enum class Reply { None, Yes, No, Escape, CloseBox };
    // What is typed, how the question is answered, whether the window goes, and the bytes expected
    // after the line of student 8. A note of two blanks counts as nothing typed, so that row
    // expects no question.
    const struct {
        const char* what;
        bool add;
        QString initials, note;
        Reply reply;
        bool leaves;
        QByteArray written;
        bool refused = false; // Save's own box
    } cases[] = {
        {"untouched", false, "", "", Reply::None, true, ""},
        {"Add, nothing typed", true, "", "  ", Reply::None, true, ""},
        {"Esc on the question", true, "AB", "costume paid", Reply::Escape, false, ""},
        {"the question's close box", true, "AB", "costume paid", Reply::CloseBox, false, ""},
        {"No", true, "AB", "costume paid", Reply::No, true, ""},
        {"Yes", true, "AB", "costume paid", Reply::Yes, true, saved},
        {"initials only, Esc on the question", true, "AB", "", Reply::Escape, false, ""},
        {"Yes without initials", true, "", "costume paid", Reply::Yes, false, "", true},
    };
    frmSRD* srd = open(57);
    for (const auto& [way, wayName] : ways) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " by " + wayName);
            school.writeFile(notes, others);
            // A round that stayed in the memo window ends with that window deleted and the student
            // window still disabled. A disabled window takes no keys, so Shift+F2 below would not
            // arrive.
            srd->setEnabled(true);
            ASSERT_TRUE(ShowActive(srd));
            KeyAsX(srd, Qt::Key_F2, Qt::ShiftModifier);
            // A QPointer, because the window deletes itself when it is left; the pointer then
            // turns null, which is what the check below looks at.
            QPointer<frmMemo2> w = srd->memo2Window();
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(ShowActive(w));
            if (c.add) {
                w->findChild<QAction*>("mnuAdd")->trigger();
                TypeInto(w->txtMemo2[0], c.initials);
                KeyAsX(w->txtMemo2[0], Qt::Key_Return);
                TypeInto(w->txtMemo2[1], c.note);
            }
            QSignalSpy closed(w.data(), &frmMemo2::closed);
            const QString question =
                "This memo has not been saved.\r\n\r\nDo you want to save it before you leave?";
            using Dismissal = FakeDialogs::Dismissal;
            switch (c.reply) {
            case Reply::None:
                break;
            case Reply::Yes:
            case Reply::No:
                fakes.dialogs.expectMessage(
                    "Memo Not Saved", c.reply == Reply::Yes ? Answer::Yes : Answer::No, question);
                break;
            case Reply::Escape:
            case Reply::CloseBox:
                fakes.dialogs.expectMessageDismissed(
                    "Memo Not Saved",
                    c.reply == Reply::Escape ? Dismissal::Escape : Dismissal::CloseBox, question);
                break;
            }
            // Comes after the question in the queue, as this box is raised by the save that the
            // Yes starts.
            if (c.refused)
                fakes.dialogs.expectMessage("Entry Problem", Answer::OK,
                                            "You must have an entry in the Initials Text Box.");
            switch (way) {
            case Way::EscKey:
                KeyAsX(w->focusWidget(), Qt::Key_Escape);
                break;
            case Way::EscButton:
                QTest::mouseClick(w->cmdEsc, Qt::LeftButton);
                break;
            case Way::Exit:
                w->findChild<QAction*>("mnuExit")->trigger();
                break;
            case Way::CloseBox:
                w->close();
                break;
            }
            fakes.dialogs.verifyAllUsed();
            EXPECT_EQ(school.readFile(notes), others + c.written);
            // The signal comes once when the window is left and not at all when the user goes back
            // to the typing.
            EXPECT_EQ(closed.count(), c.leaves ? 1 : 0);
            EXPECT_EQ(srd->isEnabled(), c.leaves);
            // Carries out the deletion now, so that the pointer can be checked for null in the
            // same round.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (c.leaves) {
                EXPECT_TRUE(w.isNull());
                continue;
            }
            // Back to the typing, as it was.
            ASSERT_FALSE(w.isNull());
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->txtMemo2[0]->text(), c.initials);
            EXPECT_EQ(w->txtMemo2[1]->text(), c.note);
            // The caret where it was; from the Esc button, in the note, or in the
            // initials when the note is empty.
            const bool inInitials = way == Way::EscButton && c.note.isEmpty();
            EXPECT_EQ(w->focusWidget(), w->txtMemo2[inInitials ? 0 : 1]);
            // Deleted and not closed: closing it with the typing still unsaved would ask the
            // question again.
            delete w.data();
        }
    }
}

// Memo2.txt that is no plain file (a named pipe, a link to nothing): the
// window opens at once and empty, one box names the file, a note added is
// refused without another, and every file stays as it was.
TEST_F(StudentLinksTest, MemoTwoOverANotesFileThatIsNoPlainFileSaysSoOnce) {
    const QString notes = school.inYearStudio("Memo2.txt");
    const struct {
        const char* what;
        std::function<void()> make;
    } forms[] = {
        {"a named pipe",
         [&] {
             school.writeFile(notes, "\"57\",\"2024/08/01\",\"ZZ\",\"paid late\"\r\n");
             // An ordinary notes file is written first and the pipe is then put in its place.
             PutPipeInPlaceOf(notes);
         }},
        {"a link to nothing",
         [&] {
             QFile::remove(notes);
             ASSERT_TRUE(QFile::link(school.inYearStudio("gone.txt"), notes));
         }},
    };
    frmSRD* srd = open(57);
    for (const auto& form : forms) {
        SCOPED_TRACE(form.what);
        // An ASSERT inside the lambda leaves only the lambda. This macro ends the test as well
        // when the file could not be made.
        ASSERT_NO_FATAL_FAILURE(form.make());
        // A problem with a file is told once and then remembered in the state. Forgetting it lets
        // the second form bring its own box.
        ForgetFileProblem(state, notes);
        const auto before = BytesUnder(school.dataRoot());
        const std::size_t shownBefore = fakes.dialogs.shown().size();
        // Started before the window opens the notes. Opening a named pipe can wait for the other
        // end without limit, and stop() tells whether that happened.
        PipeWatch watch(notes);
        // One box is queued for the opening and the save together; a second one would also show in
        // the count below.
        fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                    QDir::toNativeSeparators(notes));
        srd->action("mnuMemo2")->trigger();
        QPointer<frmMemo2> w = srd->memo2Window();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ListView1->topLevelItemCount(), 0);
        w->mnuAdd_Click();
        w->txtMemo2[0]->setText("AB");
        w->txtMemo2[1]->setText("costume paid");
        w->cmdSave->click();
        fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(fakes.dialogs.shown().size(), shownBefore + 1)
            << fakes.dialogs.shownTitles().join(", ").toStdString();
        EXPECT_FALSE(watch.stop()) << "an open waited on the pipe";
        // All files under the data folder are compared, not only the notes, so a refused save may
        // not leave anything anywhere else either.
        EXPECT_EQ(BytesUnder(school.dataRoot()), before);
        EXPECT_FALSE(QFileInfo(notes).isFile());
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The memo window was deleted and not left in the usual way, so the student window is
        // enabled by hand for the next form.
        srd->setEnabled(true);
    }
}

// --- e-mail addresses ------------------------------------------------------------------------

// Delete in an address deletes the character after the cursor, as X sends
// the key (with character 127), and Ctrl+C copies without changing it: Save
// keeps the record, the address one character shorter.
TEST_F(StudentLinksTest, DeleteInAnAddressDeletesOneCharacterAndSaveKeepsTheRecord) {
    const QString file = school.inData("StRD2.dat");
    // The record of student 9 stands first, to show that saving the addresses of 57 rewrites one
    // record and keeps its neighbour.
    school.writeFile(file, EMailAddressRecord{9, "kim@x.com", ""}.encode() +
                               EMailAddressRecord{57, "lucy@school.test", "mom@x.com"}.encode());
    frmSRD* srd = open(57);
    srd->action("mnuEMail")->trigger();
    auto* w = qobject_cast<frmEMailAddresses*>(nav.window("frmEMailAddresses"));
    ASSERT_NE(w, nullptr);
    // The address boxes count from 1: 1 is the main address and 2 the copy.
    QLineEdit* box = w->txtAddress[1];
    ASSERT_EQ(box->text(), "lucy@school.test");
    box->setFocus();
    const int beeps = fakes.dialogs.beeps();
    box->selectAll();
    KeyAsX(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "lucy@school.test");
    EXPECT_EQ(fakes.clipboard.text(), "lucy@school.test");
    // Home also drops the selection left by selectAll. Otherwise Delete would take the whole
    // address and not one character.
    KeyAsX(box, Qt::Key_Home);
    KeyAsX(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), "ucy@school.test");
    // A refused character beeps, so an unchanged count shows that Delete was not taken for a typed
    // character.
    EXPECT_EQ(fakes.dialogs.beeps(), beeps);
    fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->cmdSave->click();
    fakes.dialogs.verifyAllUsed();
    const QByteArray kept = EMailAddressRecord{9, "kim@x.com", ""}.encode() +
                            EMailAddressRecord{57, "ucy@school.test", "mom@x.com"}.encode();
    EXPECT_EQ(school.readFile(file), kept);
    EXPECT_EQ(srd->StatusBar1[3]->text(), "E");
    w->cmdEsc->click();
}

// Follows one address window from typing and pasting through saving, sending and removing. The
// steps build on each other: the two addresses saved are the ones sent, and emptying them takes
// away the record that was written before.
TEST_F(StudentLinksTest, EMailAddressesOfTheStudentFollowTheEPanel) {
    frmSRD* srd = open(57);
    EXPECT_EQ(srd->StatusBar1[3]->text(), "");
    srd->action("mnuEMail")->trigger();
    auto* w = qobject_cast<frmEMailAddresses*>(nav.window("frmEMailAddresses"));
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(srd->isEnabled());
    EXPECT_EQ(w->lblName->text(), "57 Ann Smith");
    EXPECT_EQ(w->cmdSendEMail->toolTip(), " Send E-Mail To 57 Ann Smith ");

    // Typing: a refused key beeps and empties the box; 40 characters at most:
    // typing stops at the 40th, as in every box, with no box shown.
    const int beeps = fakes.dialogs.beeps();
    w->txtAddress[1]->setFocus();
    // The blank is the refused key: "ann" is typed, the blank beeps and empties the box, and
    // "smith" is left.
    QTest::keyClicks(w->txtAddress[1], "ann smith");
    EXPECT_EQ(w->txtAddress[1]->text(), "smith");
    EXPECT_EQ(fakes.dialogs.beeps(), beeps + 1);
    w->txtAddress[1]->setText("ann@x.com");
    w->txtAddress[1]->selectAll();
    const std::size_t shown = fakes.dialogs.shown().size();
    // 37 letters and "@x.c" make 41 characters, so the final "c" is the one that finds no room.
    QTest::keyClicks(w->txtAddress[1], QString(37, 'a') + "@x.c"); // a 41st
    EXPECT_EQ(w->txtAddress[1]->text(), QString(37, 'a') + "@x.");
    EXPECT_EQ(fakes.dialogs.shown().size(), shown);
    // Pasted, a longer address is refused whole and the box keeps what it held.
    w->txtAddress[1]->setText("ann@x.com");
    fakes.dialogs.expectMessage("E-Mail Address Problem", Answer::OK,
                                "An E-Mail Address may be at most 40 characters long.");
    // Here 37 and 5 make 42 characters. Pasting does not cut at 40 as typing does.
    PasteInto(fakes.clipboard, w->txtAddress[1], QString(37, 'a') + "@x.co");
    EXPECT_EQ(w->txtAddress[1]->text(), "ann@x.com");
    fakes.dialogs.verifyAllUsed();
    // An address with a refused character is refused whole as it is pasted,
    // the box keeping what it held, and as the box is left however it came in.
    for (const QString pasted : {"ann smith@x.com", "ann,smith@x.com", "ann\nsmith@x.com",
                                 "Ann <ann@x.com>"}) {
        SCOPED_TRACE(pasted.toStdString());
        w->txtAddress[1]->setText("ann@x.com");
        w->txtAddress[1]->selectAll();
        fakes.dialogs.expectMessage("E-Mail Address Problem", Answer::OK,
                                    "That does not appear to be a valid E-Mail Address.");
        PasteInto(fakes.clipboard, w->txtAddress[1], pasted);
        EXPECT_EQ(w->txtAddress[1]->text(), "ann@x.com");
        fakes.dialogs.verifyAllUsed();
        // setText goes past the checks on keys and on pasting, so a bad address gets into the box
        // and the check made on leaving it is tested alone.
        w->txtAddress[1]->setText(pasted);
        fakes.dialogs.expectMessage("E-Mail Address Problem", Answer::OK,
                                    "That does not appear to be a valid E-Mail Address.");
        w->txtAddress_LostFocus(1);
        EXPECT_EQ(w->txtAddress[1]->text(), pasted); // kept for correcting
        fakes.dialogs.verifyAllUsed();
    }

    w->txtAddress[1]->setText("ann@x.com");
    w->txtAddress[2]->setText("mom@x.com");
    fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->cmdSave->click();
    EXPECT_EQ(srd->StatusBar1[3]->text(), "E");
    EXPECT_EQ(school.readFile(school.inData("StRD2.dat")),
              (EMailAddressRecord{57, "ann@x.com", "mom@x.com"}.encode()));

    // Send E-Mail hands the boxes over as they stand (from the school's
    // sender, without which the message would be refused before it is written).
    state.mail.FromAddress = QStringLiteral("office@school.example");
    // The message that the fake composer hands back as accepted, with its subject and its text.
    fakes.mail.composes << FakeMail::Compose{true, "Hello", "See you."};
    fakes.dialogs.expectMessage("Brelvano E-Mail Sent - Ok");
    w->cmdSendEMail->click();
    ASSERT_EQ(fakes.mail.sends.size(), 1);
    ASSERT_EQ(fakes.mail.sends[0].recipients.size(), 2);
    EXPECT_EQ(fakes.mail.sends[0].recipients[0].address, "ann@x.com");
    EXPECT_EQ(fakes.mail.sends[0].recipients[0].name, "Ann Smith");
    EXPECT_EQ(fakes.mail.sends[0].recipients[1].address, "mom@x.com");
    // The second address is handed over through the shared state. Leaving the window must empty it
    // again, which is checked after the Esc button below.
    EXPECT_EQ(state.handOver.MailCopyAddress, "mom@x.com");

    // Both emptied: removed, the panel cleared.
    w->txtAddress[1]->clear();
    w->txtAddress[2]->clear();
    // With both boxes empty a box for the removal comes first, and then the usual confirmation.
    fakes.dialogs.expectMessage("E-Mail Addresses for Ann Smith").expectMessage("Brelvano Ok . . .");
    w->cmdSave->click();
    EXPECT_EQ(srd->StatusBar1[3]->text(), "");
    // The record of 57 was the only one, so nothing is left in the file.
    EXPECT_EQ(school.readFile(school.inData("StRD2.dat")), QByteArray());
    fakes.dialogs.expectMessage("E-Mail Problem", Answer::OK,
                                "There is no E-Mail Address associated with this record.");
    w->cmdSendEMail->click();

    w->cmdEsc->click();
    EXPECT_TRUE(srd->isEnabled());
    // Both hand-over fields are cleared on leaving, so that the next window opened does not find a
    // caller or an address from this one.
    EXPECT_EQ(state.handOver.CallerCode, "");
    EXPECT_EQ(state.handOver.MailCopyAddress, "");

    // The practice year: the menu refuses; the panel opens the window.
    state.folders.CurrentYear = "0000-00";
    fakes.dialogs.expectMessage("E-Mail Address", Answer::OK,
                                "Practice Year students have no E-Mail adresses.");
    srd->action("mnuEMail")->trigger();
    // The refusal comes before anything is opened: the student window was not disabled.
    EXPECT_TRUE(srd->isEnabled());
}

// Address 1 typed past its field keeps its first 40, with no box. An address
// the box holds that is no address (a blank inside, as an older file may hold
// it) is refused by Save and as the box is left, and stays there for
// correcting, the caret at the blank: neither Save (clicked or Alt+S) nor Tab
// writes it, each saying so once. Corrected, Save stores both; Esc leaves at
// once, whatever a box holds.
TEST_F(StudentLinksTest, AnAddressBoxKeepsWhatItRefusesAndNothingOfItIsSaved) {
    const QString file = school.inData("StRD2.dat");
    const QByteArray before = EMailAddressRecord{9, "kim@x.com", ""}.encode() +
                              EMailAddressRecord{57, "ann@x.com", "mom smith@x.com"}.encode();
    school.writeFile(file, before);
    frmSRD* srd = open(57);
    srd->action("mnuEMail")->trigger();
    auto* w = qobject_cast<frmEMailAddresses*>(nav.window("frmEMailAddresses"));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(ShowActive(w));
    QLineEdit* one = w->txtAddress[1];
    QLineEdit* two = w->txtAddress[2];
    ASSERT_EQ(two->text(), "mom smith@x.com");

    // 36 letters and "@x.c" are exactly 40 characters, so the "om" typed after them must be
    // dropped.
    const QString forty = QString(36, 'a') + "@x.c";
    one->setFocus();
    one->selectAll();
    const std::size_t shown = fakes.dialogs.shown().size();
    TypeInto(one, forty + "om");
    EXPECT_EQ(one->text(), forty);
    EXPECT_EQ(fakes.dialogs.shown().size(), shown);

    // Runs one way of leaving or saving and checks that it is refused once. The bad address stays,
    // the box has the keyboard, the caret stands at 3, just before the blank after "mom", and the
    // file is as it was.
    const auto refused = [&](const char* how, const std::function<void()>& act) {
        SCOPED_TRACE(how);
        fakes.dialogs.expectMessage("E-Mail Address Problem", Answer::OK,
                                    "That does not appear to be a valid E-Mail Address.");
        act();
        fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(two->text(), "mom smith@x.com");
        EXPECT_TRUE(two->hasFocus());
        EXPECT_EQ(two->cursorPosition(), 3);
        EXPECT_EQ(school.readFile(file), before);
    };
    // The first address has the keyboard here, so the refusal must bring it over to the second
    // box.
    refused("Save clicked from address 1", [&] { QTest::mouseClick(w->cmdSave, Qt::LeftButton); });
    // Moves the caret away from the blank, so that the 3 checked next was set by this refusal and
    // is not left from the last one.
    two->setCursorPosition(0);
    refused("Tab", [&] { KeyAsX(two, Qt::Key_Tab); });
    refused("Save clicked", [&] { QTest::mouseClick(w->cmdSave, Qt::LeftButton); });
    refused("Alt+S", [&] { ChordAsX(two, Qt::Key_S, Qt::AltModifier); });

    // The last refusal left the caret before the blank, so this one Delete corrects the address.
    KeyAsX(two, Qt::Key_Delete);
    EXPECT_EQ(two->text(), "momsmith@x.com");
    fakes.dialogs.expectMessage("Brelvano Ok . . .");
    ChordAsX(two, Qt::Key_S, Qt::AltModifier); // the button's click comes a moment later
    const QByteArray after = EMailAddressRecord{9, "kim@x.com", ""}.encode() +
                             EMailAddressRecord{57, forty, "momsmith@x.com"}.encode();
    EXPECT_TRUE(QTest::qWaitFor([&] { return school.readFile(file) == after; }, 1000));
    fakes.dialogs.verifyAllUsed();

    two->setFocus();
    two->setText("mom smith@x.com");
    QTest::mouseClick(w->cmdEsc, Qt::LeftButton);
    // No box was queued: Esc leaves without checking the address, and the file keeps what the last
    // save wrote.
    fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(srd->isEnabled());
    EXPECT_EQ(school.readFile(file), after);
}

// The same address window opened for "F" takes its name from the family record, writes to a file
// of its own and marks the panel of the family window, not that of the student window.
TEST_F(StudentLinksTest, EMailAddressesOfAFamilyShowInTheFamilyWindowsPanel) {
    frmSRD* srd = open(57, false);
    // A stand-in for the family window: its status bar's "E" panel.
    QWidget family;
    // The address window has only this object name to find the panel by, so the name must match
    // the one in the real family window.
    auto* panel = new QLabel(&family);
    panel->setObjectName("StatusBar1_3");
    nav.registerWindow("frmFRD", [&family] { return &family; });
    // Ties the caller code "F" to the window name, so that leaving the address window knows which
    // window to enable.
    nav.setCallerWindow("F", "frmFRD");
    state.files.FamilyRec = makeFamily(12, "Baker, Pat", {9});
    nav.open(&family, "frmEMailAddresses", "F");
    auto* w = qobject_cast<frmEMailAddresses*>(nav.window("frmEMailAddresses"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lblName->text(), "12 The Baker Family");
    w->txtAddress[1]->setText("bakers@x.com");
    fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->cmdSave->click();
    EXPECT_EQ(panel->text(), "E");
    // The student window is there as well, and its panel must stay empty when a family's address
    // is saved.
    EXPECT_EQ(srd->StatusBar1[3]->text(), "");
    EXPECT_EQ(school.readFile(school.inData("FmRD2.dat")),
              (EMailAddressRecord{12, "bakers@x.com", ""}.encode()));
    fakes.dialogs.expectMessage("Problem", Answer::OK, "Secondary Address (the Carbon Copy).");
    w->txtAddress[1]->clear();
    w->txtAddress[2]->setText("cc@x.com");
    w->cmdSave->click();
    // A copy address without a main one brings the box above, and the "E" goes.
    EXPECT_EQ(panel->text(), "");
    w->cmdEsc->click();
    EXPECT_TRUE(family.isEnabled());
}

// --- the family window and the other links -----------------------------------------------------

TEST_F(StudentLinksTest, TheFamilyLabelOpensTheStudentsFamily) {
    frmSRD* srd = open(9);
    // Student 9 has a family number, 12, so the label that leads to the family is shown.
    EXPECT_FALSE(srd->lblClickForFRD->isHidden());
    QTest::mouseClick(srd->lblClickForFRD, Qt::LeftButton);
    auto* frd = qobject_cast<frmFRD*>(nav.window("frmFRD"));
    ASSERT_NE(frd, nullptr);
    EXPECT_TRUE(frd->isVisible());
    EXPECT_TRUE(frd->isEnabled());
    EXPECT_FALSE(srd->isEnabled());
    EXPECT_EQ(frd->cboName->currentText(), "Baker, Pat");
    // The number of the family that was opened is kept in the shared state, and it must be the one
    // from the student's record.
    EXPECT_EQ(state.family.CurrentFamilyNumber, 12);
    // Back from the family window by F5.
    frd->mnuSRD_Click();
    EXPECT_TRUE(srd->isEnabled());
    // F6 opens the family window on its current entry.
    srd->action("mnuFRD")->trigger();
    EXPECT_FALSE(srd->isEnabled());
    EXPECT_TRUE(frd->isVisible());
}

// Student 30 points to family 99, which the family file does not hold. The question is reached
// once by the menu and once by the label; No leaves the file byte for byte, and Yes sets the
// number to 0, which stands for no family.
TEST_F(StudentLinksTest, AFamilyThatIsNotThereCanBeRemovedFromTheRecord) {
    frmSRD* srd = open(30);
    const QByteArray before = school.readFile(studentsPath());
    fakes.dialogs.expectMessage("Serious Problem Encountered", Answer::No,
                                "Sorry, there does not appear to be a Family #99 in this Studio "
                                "(Location).\r\n\r\nWould you like Brelvano to fix Lee Jones's "
                                "SRD\r\nby removing the reference to Family 99?");
    srd->action("mnuCurrentFRD")->trigger();
    EXPECT_EQ(school.readFile(studentsPath()), before);
    EXPECT_EQ(stored(30).FamilyNumber, 99);
    fakes.dialogs.expectMessage("Serious Problem Encountered", Answer::Yes)
        .expectMessage("Brelvano Ok . . .", Answer::OK,
                       "Brelvano has corrected Lee Jones's SRD.\r\n\r\nThere is no longer a "
                       "reference to her being in Family 99.");
    QTest::mouseClick(srd->lblFamilyNumber, Qt::LeftButton);
    EXPECT_EQ(stored(30).FamilyNumber, 0);
    EXPECT_EQ(srd->lblFamilyNumber->text(), "0");
    // No family window was opened in either round, so the student window is still the one in use.
    EXPECT_TRUE(srd->isEnabled());
}

TEST_F(StudentLinksTest, PreviousStatementAndPicture) {
    QList<StudentRecord> all = school.readRecords<StudentRecord>(studentsPath());
    // Place 1 is student 9. A date of 0 means that no statement was sent, which brings the second
    // message; student 57 keeps the date and amount from makeStudent.
    all[1].PrevStatementDate = 0;
    QFile::remove(studentsPath());
    school.appendRecords(studentsPath(), all);
    // The date in the message follows this setting, so it is fixed here for the text compared
    // below.
    state.config.DateFormat = "mm/dd/yyyy";
    frmSRD* srd = open(57);
    fakes.dialogs.expectMessage("Previous Statement", Answer::OK,
                                "08/01/2024 was the last time a statement was sent to Ann Smith."
                                "\r\n$12.50 was the total amount billed.");
    srd->action("mnuPreviousStatement")->trigger();
    ASSERT_TRUE(srd->ShowStudentByNumber(9));
    fakes.dialogs.expectMessage("Previous Statement", Answer::OK,
                                "Brelvano can find no available record of a previous statement "
                                "for this student.");
    srd->action("mnuPreviousStatement")->trigger();

    // Pictures: a folder that is not there, a picture that is not there, one that is.
    state.config.ConfigOptions[8] = school.dataRoot() + "/NoSuchFolder";
    fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                "Check the picture drive and the path.\r\nBrelvano can't access "
                                "your pictures.");
    srd->action("mnuPicture")->trigger();
    state.config.ConfigOptions[8] = school.dataRoot();
    fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                "Brelvano can not find a picture for this student.");
    srd->action("mnuPicture")->trigger();
    EXPECT_TRUE(srd->Picture1->isHidden());
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The name is made from the student's number: student 9 is shown, so Pic9.bmp in the folder is
    // found.
    ASSERT_TRUE(image.save(school.inData("Pic9.bmp"), "BMP"));
    srd->action("mnuPicture")->trigger();
    EXPECT_FALSE(srd->Picture1->isHidden());
    // The picture is shown at its own size and is not scaled to the label.
    EXPECT_EQ(srd->Picture1->pixmap().size(), QSize(40, 50));
    QTest::mouseClick(srd->Picture1, Qt::LeftButton);
    EXPECT_TRUE(srd->Picture1->isHidden());
    srd->action("mnuPicture")->trigger();
    srd->mnuNext_Click(); // moving on hides it
    EXPECT_TRUE(srd->Picture1->isHidden());
}

// Checks the hand-over to windows of other parts with plain widgets under their names. Each opener
// must show its window, disable the student window and leave the right caller code; returnToCaller
// with that code must enable the student window again.
TEST_F(StudentLinksTest, OpenersHandOverToTheirWindows) {
    // Stand-ins for the windows of other parts, registered as the program will register them.
    std::map<QString, QWidget*> standIns;
    for (const char* name : {"frmQuery", "frmAttend", "frmApportion1", "frmAuditLedgers",
                             "frmAdjustGrades", "frmEFT"}) {
        // These widgets have no parent, so the test owns them and deletes them at its end.
        auto* w = new QWidget;
        w->setObjectName(name);
        standIns[name] = w;
        nav.registerWindow(name, [w] { return w; });
    }
    frmSRD* srd = open(57);
    srd = qobject_cast<frmSRD*>(nav.window("frmSRD"));
    // Two transactions, so that the income windows open.
    school.writeFile(school.inYearStudio("TRANS.DAT"), QByteArray(2 * TransactionRecord::Length, ' '));
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* window;
        QString callerCode;
        std::function<void(FakeDialogs&)> script;
    };
    const std::vector<Case> cases{
        {"query", [&] { srd->action("mnuQuery")->trigger(); }, "frmQuery", "S", {}},
        {"attendance", [&] { srd->cmdMenu[9]->click(); }, "frmAttend", "S", {}},
        {"apportion", [&] { srd->action("mnuApportion")->trigger(); }, "frmApportion1", "S", {}},
        {"ledgers", [&] { srd->cmdMenu[6]->click(); }, "frmAuditLedgers", "S", {}},
        {"grades", [&] { srd->action("mnuGradeAdjust")->trigger(); }, "frmAdjustGrades", "S",
         [](FakeDialogs& d) { d.expectMessage("Adjust Grade", Answer::OK, "[Estimate]"); }},
        {"EFT", [&] { srd->action("mnuEftStatus")->trigger(); }, "frmEFT", "S1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both fields are set to values no opener leaves, so a code or number from the case before
        // cannot make this one pass.
        state.handOver.CallerCode.clear();
        state.handOver.HandOverValue = -1;
        // Rows without boxes give {}, an empty function, and calling an empty std::function
        // throws.
        if (c.script)
            c.script(fakes.dialogs);
        c.run();
        EXPECT_TRUE(standIns[c.window]->isVisible());
        EXPECT_FALSE(srd->isEnabled());
        EXPECT_EQ(state.handOver.CallerCode, c.callerCode);
        if (QString(c.window) == "frmAttend") {
            // The attendance window is told which student to show by this number, so it must be 57
            // and no longer -1.
            EXPECT_EQ(state.handOver.HandOverValue, 57);
        }
        // Does by hand what a real window does when it is left: it goes away and sends control
        // back to its caller.
        standIns[c.window]->hide();
        nav.returnToCaller(c.callerCode);
        EXPECT_TRUE(srd->isEnabled());
    }
    // Level 1 may not open the audits.
    state.access = AccessState{1, true};
    fakes.dialogs.expectMessage("Function Not Available");
    // The same button opened the ledgers at level 2 in the table above; at level 1 only the box
    // comes and the student window stays enabled.
    srd->cmdMenu[6]->click();
    EXPECT_TRUE(srd->isEnabled());
    // The posting date, from the menu and the label.
    srd->action("mnuPostingDate")->trigger();
    EXPECT_FALSE(srd->isEnabled());
    // The date window is not asked for by name here, so it is searched for among the top-level
    // widgets, and only the visible one is closed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<frmSelectDate*>(w); d && d->isVisible())
            d->close();
    EXPECT_TRUE(srd->isEnabled());
    EXPECT_EQ(state.handOver.DateCallerCode, "S");
    // The phone panel without a port says where to set one.
    state.config.ConfigOptions[12] = "0";
    fakes.dialogs.expectMessage("Configuration Problem");
    srd->StatusBar1_PanelClick(10);
    for (auto& [name, w] : standIns)
        delete w;
}

} // namespace
