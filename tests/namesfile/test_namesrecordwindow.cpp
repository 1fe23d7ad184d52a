#include "core/values/legacy.h"
#include "core/windows/dialogwindows.h"
#include "core/windows/twips.h"
#include "namesenv.h"
#include "namesfile/contacts.h"
#include "namesfile/windows/frmLists.h"
#include "namesfile/windows/frmMainMenu.h"
#include "namesfile/windows/frmSRD.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

using namespace bv;
using bv::platform::Answer;
using bv::test::contact;
using bv::test::NamesEnv;

namespace {

// "Smith, Jo" (1), "Baker-Smith, Jo" (2), " Lead, Blank" whose name begins with
// a blank (3, no name-list entry), "Cole, Ann" temporarily deleted (4). The
// name list: Baker-Smith, Cole, Smith.
struct WindowEnv : NamesEnv {
    std::unique_ptr<names::frmSRD> w;
    WindowEnv() {
        NonStudRecord cole = contact(40, "Cole, Ann");
        cole.Codes = "t";
        NonStudRecord baker = contact(20, "Baker-Smith, Jo");
        baker.Address = "4 Oak Ave";
        baker.Guardian = "Pat Baker";
        writeContacts({contact(10, "Smith, Jo"), baker, contact(30, " Lead, Blank"), cole});
        OpenNamesFile(nc);
        w = std::make_unique<names::frmSRD>(nc);
        w->Form_Load();
    }
    NonStudRecord record(int position) const { return contacts().at(position - 1); }
    QString shown() const { return w->cboName->currentText(); }
};

// The record window as the main window's "&Records" shows it, on the names file written.
struct RecordsFromMain {
    names::frmMainMenu main;
    names::frmSRD* w;
    explicit RecordsFromMain(NamesEnv& e) : main(e.nc), w(main.records()) {
        OpenNamesFile(e.nc);
        w->Form_Load();
        main.cmdMenu_Click(2);
    }
};

} // namespace

TEST(NamesRecordWindow, CaptionAndFirstEntry) {
    WindowEnv e;
    EXPECT_EQ(e.w->windowTitle(), "Kellory - Record Display");
    EXPECT_EQ(e.w->cboName->count(), 3);
    EXPECT_EQ(e.shown(), "Baker-Smith, Jo");
    EXPECT_EQ(e.w->txtSRD[0]->text(), "4 Oak Ave");
    EXPECT_EQ(e.w->lblStudNum->text(), "Record 2/4");
}

// Next and Previous wrap on the name list's three entries, not the four records.
TEST(NamesRecordWindow, NextAndPreviousWrapAtTheEnds) {
    WindowEnv e;
    e.w->mnuPrevious_Click();
    EXPECT_EQ(e.shown(), "Smith, Jo");
    e.w->mnuNext_Click();
    EXPECT_EQ(e.shown(), "Baker-Smith, Jo");
    e.w->mnuNext_Click();
    e.w->mnuNext_Click();
    EXPECT_EQ(e.shown(), "Smith, Jo");
    e.w->mnuNext_Click();
    EXPECT_EQ(e.shown(), "Baker-Smith, Jo");
}

TEST(NamesRecordWindow, Find) {
    {
        // One letter, either case: the first name beginning with it.
        WindowEnv e;
        e.fakes.dialogs.expectInput("Find/Display Another Record", "s",
                                    "Enter one letter to jump to that section of the list.");
        e.w->mnuSelect_Click();
        EXPECT_EQ(e.shown(), "Smith, Jo");
    }
    {
        // A fragment: each name holding it is offered in turn.
        WindowEnv e;
        e.fakes.dialogs.expectInput("Find/Display Another Record", "smith, jo")
            .expectMessage("Found this Person - Ok?", Answer::No,
                           "(If No, BVW will continue the search for SMITH, JO).")
            .expectMessage("Found this Person - Ok?", Answer::Yes);
        e.w->mnuSelect_Click();
        EXPECT_EQ(e.shown(), "Smith, Jo");
        EXPECT_EQ(e.nc.names.CurrentRecord, 1);
    }
    {
        // Nothing found, and every find refused. Both boxes say the search
        // ignores case, as it does ("smith, jo" found "Smith, Jo" above).
        WindowEnv e;
        e.fakes.dialogs.expectInput("Find/Display Another Record", "q",
                                    "(This operation is NOT case sensitive.)")
            .expectMessage("BVW Data Entry Problem", Answer::OK,
                           "Can't find a Name q.\r\n\r\nEnter any part of an actual name in your "
                           "records,\r\nand BVW will find that name.\r\n\r\nRemember, this search is "
                           "NOT case sensitive:\r\nUPPER and lower case letters find\r\nthe same names.")
            .expectInput("Find/Display Another Record", "Cole")
            .expectMessage("Found this Person - Ok?", Answer::No)
            .expectMessage("BVW Data Entry Problem", Answer::OK, "Can't find a Name Cole.");
        e.w->mnuSelect_Click();
        e.w->mnuSelect_Click();
    }
}

// A new person is shown by its record position: the number drawn may be another's.
TEST(NamesRecordWindow, NewPersonAndItsRefusals) {
    WindowEnv e;
    e.fakes.dialogs.expectInput("Enter A New Person", " Doe, Jane")
        .expectMessage("BVW Data Entry Problem", Answer::OK,
                       "You can't have a space before the last name.\r\nSee the examples in the Input Box.")
        .expectInput("Enter A New Person", "Doe,Jane")
        .expectMessage("BVW Data Entry Problem", Answer::OK,
                       "You must have a comma and space\r\nafter the last name and before the first "
                       "name.\r\nSee the examples in the Input Box.")
        .expectInput("Enter A New Person", "Doe, Jane", "EXAMPLES:");
    e.w->cmdMenu[2]->click();
    e.w->cmdMenu[2]->click();
    EXPECT_EQ(e.contacts().size(), 4);
    e.w->cmdMenu[2]->click();
    ASSERT_EQ(e.contacts().size(), 5);
    EXPECT_EQ(e.record(5).Name.trimmed(), "Doe, Jane");
    EXPECT_EQ(e.shown(), "Doe, Jane");
    EXPECT_EQ(e.nc.names.CurrentRecord, 5);
    EXPECT_EQ(e.w->lblStudNum->text(), "Record 5/5");
}

// A name pasted into the new person's input box comes in as typing would let
// it: a line break and a tab a blank, an escape gone; a letter the file cannot
// hold is refused with one box and the box stays empty, so nobody is added.
TEST(NamesRecordWindow, ANewPersonPastedIsHeldToWhatTypingLetsIn) {
    WindowEnv e;
    installDialogWindows(e.ctx);
    test::PasteEveryInputBoxReply(e.fakes.dialogs, e.fakes.clipboard);
    e.fakes.dialogs.expectInput("Enter A New Person", "Doe,\r\nJane")
        .expectInput("Enter A New Person", "Roe, Ja\tne\x1b")
        .expectInput("Enter A New Person", QString::fromUtf8("Nowak, \u0141ukasz"))
        .expectMessage("BVW", Answer::OK,
                       QString::fromUtf8("The letter \"\u0141\" cannot be stored in BVW's files."));
    for (int i = 0; i < 3; ++i)
        e.w->cmdMenu[2]->click();
    e.fakes.dialogs.verifyAllUsed();
    const QList<NonStudRecord> all = e.contacts();
    ASSERT_EQ(all.size(), 6);
    EXPECT_EQ(legacy::toCp1252(all[4].Name), legacy::padTo("Doe, Jane", 30).toLatin1());
    EXPECT_EQ(legacy::toCp1252(all[5].Name), legacy::padTo("Roe, Ja ne", 30).toLatin1());
}

// The e-mail box takes the 52 characters its field holds: a 38-character
// address typed or pasted is stored whole; typing stops at the 52nd, which
// are stored whole with no box; a longer paste is refused with a box saying
// how long one may be, and the box keeps what it held.
TEST(NamesRecordWindow, ALongAddressIsStoredWholeOrRefused) {
    const QString address = "jonathan.fairweather-smith@school.test";
    ASSERT_EQ(address.size(), 38);
    const QString tooLong = "jonathan.fairweather-smith.and.family@school.example";
    ASSERT_EQ(tooLong.size() + 1, 53);
    for (bool paste : {false, true}) {
        SCOPED_TRACE(paste ? "pasted" : "typed");
        WindowEnv e;
        QLineEdit* box = e.w->txtSRD[14];
        e.w->txtSRD_GotFocus(14);
        box->clear();
        if (paste)
            test::PasteInto(e.fakes.clipboard, box, address);
        else
            test::TypeInto(box, address);
        e.w->txtSRD_LostFocus(14);
        EXPECT_EQ(box->text(), address);
        EXPECT_EQ(e.school.readFile(e.namesFile()).mid(600 + 283, 52),
                  legacy::padTo(address, 52).toLatin1());
        const QByteArray stored = e.school.readFile(e.namesFile());

        // Entered again and typed over, the typing stops at the field and
        // what it holds is stored whole as the box is left by Tab. Pasted
        // over, one character too many refuses the paste: the box keeps the
        // stored address and nothing cut is stored.
        e.w->show();
        e.w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(e.w.get()));
        box->setFocus();
        box->selectAll();
        const std::size_t shown = e.fakes.dialogs.shown().size();
        if (paste) {
            e.fakes.dialogs.expectMessage("E-Mail Address Problem", Answer::OK,
                                          "An E-Mail Address may be at most 52 characters long.");
            test::PasteInto(e.fakes.clipboard, box, tooLong + "m");
            EXPECT_EQ(box->text(), address);
            e.fakes.dialogs.verifyAllUsed();
            test::KeyAsX(box, Qt::Key_Tab);
            EXPECT_EQ(e.school.readFile(e.namesFile()), stored);
            continue;
        }
        test::TypeInto(box, tooLong + "m");
        EXPECT_EQ(box->text(), tooLong);
        test::KeyAsX(box, Qt::Key_Tab);
        EXPECT_FALSE(box->hasFocus());
        EXPECT_EQ(e.fakes.dialogs.shown().size(), shown);
        EXPECT_EQ(box->text(), tooLong);
        EXPECT_EQ(e.school.readFile(e.namesFile()).mid(600 + 283, 52), tooLong.toLatin1());
        box->setFocus();
        EXPECT_EQ(box->text(), tooLong);
    }
}

// The address box refuses at entry what is no address, as the office's
// address boxes do: a blank or an angle bracket typed, "Name <address>"
// pasted or left in the box. The stored address stays.
TEST(NamesRecordWindow, TheAddressBoxRefusesWhatIsNoAddress) {
    WindowEnv e;
    QLineEdit* box = e.w->txtSRD[14];
    const QByteArray stored = e.school.readFile(e.namesFile());
    e.w->txtSRD_GotFocus(14);
    EXPECT_EQ(box->text(), "x@example.com");
    box->end(false);
    const int beeps = e.fakes.dialogs.beeps();
    test::TypeInto(box, " <>");
    EXPECT_EQ(box->text(), "x@example.com");
    EXPECT_EQ(e.fakes.dialogs.beeps(), beeps + 3);
    for (const test::PasteWay way : {test::PasteWay::CtrlV, test::PasteWay::ShiftInsert}) {
        box->selectAll();
        e.fakes.dialogs.expectMessage("E-Mail Address Problem", Answer::OK,
                                      "That does not appear to be a valid E-Mail Address.");
        test::PasteBy(way, e.fakes.clipboard, box, "Jo Baker <jo@example.com>");
        EXPECT_EQ(box->text(), "x@example.com");
        e.fakes.dialogs.verifyAllUsed();
    }
    // However it came into the box, it is not stored: it stays in the box
    // for correcting, the caret back in it at the blank, and no later save
    // takes it.
    e.w->show();
    e.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.w.get()));
    box->setFocus();
    box->setText("Jo Baker <jo@example.com>");
    e.fakes.dialogs.expectMessage("E-Mail Address Problem", Answer::OK,
                                  "That does not appear to be a valid E-Mail Address.");
    test::KeyAsX(box, Qt::Key_Tab);
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(box->text(), "Jo Baker <jo@example.com>");
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->cursorPosition(), 2);
    EXPECT_EQ(e.school.readFile(e.namesFile()), stored);
    e.nc.state().RecordChanged = -1;
    e.w->SaveRecordDisplay();
    EXPECT_EQ(e.school.readFile(e.namesFile()).mid(600 + 283, 52),
              legacy::padTo("x@example.com", 52).toLatin1());
    EXPECT_EQ(box->text(), "Jo Baker <jo@example.com>");
    // A pasted address with a line break at its end is taken whole.
    e.w->txtSRD_GotFocus(14);
    box->selectAll();
    test::PasteInto(e.fakes.clipboard, box, "jo@example.com\r\n");
    e.w->txtSRD_LostFocus(14);
    EXPECT_EQ(e.record(2).EMail.trimmed(), "jo@example.com");
}

// A pasted address keeps its words apart where a tab or a line break stood;
// the codes box takes a paste only as typing would: code characters are taken,
// anything else (lower-case letters, a blank) is refused whole with a box, as
// is more than its four characters, and the stored codes stay.
TEST(NamesRecordWindow, AnAddressAndCodesArePastedAsTypingWould) {
    WindowEnv e; // Baker-Smith, Jo (record 2), codes "%"
    QLineEdit* address = e.w->txtSRD[0];
    e.w->txtSRD_GotFocus(0);
    address->selectAll();
    test::PasteInto(e.fakes.clipboard, address, "9 Oak\tRoad\r\n");
    e.w->txtSRD_LostFocus(0);
    EXPECT_EQ(e.record(2).Address, legacy::padTo("9 Oak Road", 30));

    QLineEdit* codes = e.w->txtSRD[12];
    const struct {
        QString pasted;
        QString title; // of the box that refuses it; empty when taken
        QString held;
    } cases[] = {
        {"cd", "BVW", "AB"},
        {"A B", "BVW", "AB"},
        {"ABCDE", "BVW", "AB"},
        {"A[", "BVW", "AB"}, // "[" is no code the names file's list offers
        {"XY", "", "XY"},
    };
    e.w->txtSRD_GotFocus(12);
    codes->setText("AB");
    e.w->txtSRD_LostFocus(12);
    const int beeps = e.fakes.dialogs.beeps();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        e.w->txtSRD_GotFocus(12);
        codes->selectAll();
        const QByteArray before = e.school.readFile(e.namesFile());
        if (!c.title.isEmpty())
            e.fakes.dialogs.expectMessage(c.title, Answer::OK);
        test::PasteInto(e.fakes.clipboard, codes, c.pasted);
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(codes->text(), c.held);
        e.w->txtSRD_LostFocus(12);
        EXPECT_EQ(e.record(2).Codes, legacy::padTo(c.held, 4));
        if (!c.title.isEmpty()) {
            EXPECT_EQ(e.school.readFile(e.namesFile()), before);
        }
    }
    EXPECT_EQ(e.fakes.dialogs.shown().size(), 4u);
    // Each paste that is no codes beeps, as a key that is no code does.
    EXPECT_EQ(e.fakes.dialogs.beeps(), beeps + 3);
    EXPECT_TRUE(e.fakes.dialogs.shown().front().text.startsWith(
        "Codes are the characters & through Z"));
}

// The renamed contact is shown, wherever the new name sorts.
TEST(NamesRecordWindow, RenameShowsTheRenamedContact) {
    WindowEnv e;
    e.w->mnuPrevious_Click(); // Smith, Jo (record 1)
    e.fakes.dialogs.expectInput("Change A Student Name", "Smith Jo")
        .expectMessage("BVW Data Entry Problem", Answer::OK,
                       "You must have a comma and space\r\nafter the last name.")
        .expectInput("Change A Student Name", "Adams, Jo");
    e.w->mnuChangeName_Click();
    EXPECT_EQ(e.record(1).Name.trimmed(), "Smith, Jo");
    e.w->mnuChangeName_Click();
    EXPECT_EQ(e.record(1).Name.trimmed(), "Adams, Jo");
    EXPECT_EQ(e.shown(), "Adams, Jo");
    EXPECT_EQ(e.nc.names.CurrentRecord, 1);
    EXPECT_EQ(e.w->cboName->itemText(0), "Adams, Jo");
}

TEST(NamesRecordWindow, TemporarilyDeletedContactIsShownLocked) {
    WindowEnv e;
    e.w->mnuNext_Click(); // Cole, Ann
    EXPECT_EQ(e.shown(), "Cole, Ann");
    for (int i = 0; i < RecordDisplay::FieldCount; ++i)
        EXPECT_EQ(e.w->txtSRD[std::size_t(i)]->isEnabled(), i == 12) << i;
    for (const char* name : {"mnuChangeName", "mnuDelete", "mnuTempDelete"})
        EXPECT_FALSE(e.w->menuAction(name)->isEnabled()) << name;
    // Erasing the "t" reinstates the contact.
    e.w->txtSRD_GotFocus(12);
    e.w->txtSRD[12]->clear();
    e.w->txtSRD_LostFocus(12);
    EXPECT_EQ(e.record(4).Codes.trimmed(), "%");
    EXPECT_TRUE(e.w->txtSRD[0]->isEnabled());
    EXPECT_TRUE(e.w->menuAction("mnuDelete")->isEnabled());
}

// Another code typed over the "t" reinstates the contact as erasing it does:
// leaving the codes field opens its fields at once, and Tab, Enter or
// Shift+Tab go on to the neighbouring field, so a blank typed next lands there
// and does not press "&New".
TEST(NamesRecordWindow, ACodeTypedOverTheTOpensTheContactAtOnce) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int focused;
    } cases[] = {{"Tab", Qt::Key_Tab, Qt::NoModifier, 13},
                 {"Enter", Qt::Key_Return, Qt::NoModifier, 13},
                 {"Shift+Tab", Qt::Key_Tab, Qt::ShiftModifier, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowEnv e;
        e.w->show();
        e.w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(e.w.get()));
        e.w->mnuNext_Click(); // Cole, Ann
        ASSERT_FALSE(e.w->txtSRD[0]->isEnabled());
        QLineEdit* codes = e.w->txtSRD[12];
        codes->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), codes);
        codes->selectAll();
        QTest::keyClicks(codes, "B");
        QTest::keyClick(codes, c.key, c.modifiers);

        EXPECT_EQ(e.record(4).Codes.trimmed(), "B");
        for (int i = 0; i < RecordDisplay::FieldCount; ++i)
            EXPECT_TRUE(e.w->txtSRD[std::size_t(i)]->isEnabled()) << i;
        EXPECT_TRUE(e.w->cboName->isEnabled());
        EXPECT_TRUE(e.w->menuAction("mnuTempDelete")->isEnabled());
        ASSERT_EQ(QApplication::focusWidget(), e.w->txtSRD[std::size_t(c.focused)]);
        QTest::keyClicks(QApplication::focusWidget(), " ");
        EXPECT_EQ(e.w->txtSRD[std::size_t(c.focused)]->text(), " ");
        EXPECT_EQ(e.shown(), "Cole, Ann");
    }
}

// Leaving a field writes the record; each row types into one field.
TEST(NamesRecordWindow, FieldRules) {
    struct Case {
        int field;
        QString typed;
        QString shownAfter;
        QByteArray stored; // bytes of the record at the field's offset
        int offset;
        QString age;       // "" = unchanged
    };
    const QList<Case> cases{
        {4, "", "--", "--  ", 91, ""},                          // guardian
        {0, "9 Pine Rd", "9 Pine Rd", "9 Pine Rd ", 32, ""},      // address
        {12, "", "%", "%   ", 179, ""},                          // codes emptied
        {10, "09/04/1990", "Sep 04 1990", QByteArray(), 0, "33"}, // birth date
    };
    for (const Case& c : cases) {
        WindowEnv e;
        QLineEdit* box = e.w->txtSRD[std::size_t(c.field)];
        e.w->txtSRD_GotFocus(c.field);
        box->setText(c.typed);
        e.w->txtSRD_LostFocus(c.field);
        EXPECT_EQ(box->text(), c.shownAfter) << c.field;
        if (!c.stored.isEmpty()) {
            EXPECT_EQ(e.school.readFile(e.namesFile()).mid(600 + c.offset, c.stored.size()), c.stored)
                << c.field;
        }
        if (!c.age.isEmpty()) {
            EXPECT_EQ(e.w->lblAge->text(), c.age);
            EXPECT_EQ(e.record(2).Age.trimmed(), c.age);
            EXPECT_EQ(legacy::dateFromDayNumber(e.record(2).BirthDate), QDate(1990, 9, 4));
        }
    }
}

// A contact stored without a birth date (day 0) shows an empty date and no
// age, keeps them so when the field is passed through, and has no age after a
// refresh; a date typed then gives the age.
TEST(NamesRecordWindow, NoBirthDateShowsEmptyAndNoAge) {
    NamesEnv e;
    NonStudRecord none = contact(50, "Doe, Jane");
    none.BirthDate = 0;
    none.Age = "12"; // what the age of day 0 left in the field
    e.writeContacts({none, contact(60, "Eve, Ann")});
    ASSERT_TRUE(OpenNamesFile(e.nc));
    ASSERT_TRUE(RefreshAges(e.nc));
    EXPECT_EQ(e.contacts().at(0).BirthDate, 0);
    EXPECT_EQ(e.contacts().at(0).Age.trimmed(), "");
    EXPECT_EQ(e.contacts().at(1).Age.trimmed(), "44");

    names::frmSRD w(e.nc);
    w.Form_Load();
    ASSERT_EQ(w.cboName->currentText(), "Doe, Jane");
    EXPECT_EQ(w.txtSRD[10]->text(), "");
    EXPECT_EQ(w.lblAge->text(), "");
    w.txtSRD_GotFocus(10);
    w.txtSRD_LostFocus(10);
    EXPECT_EQ(w.txtSRD[10]->text(), "");
    EXPECT_EQ(w.lblAge->text(), "");
    w.txtSRD_GotFocus(0);
    w.txtSRD[0]->setText("9 Pine Rd");
    w.txtSRD_LostFocus(0);
    NonStudRecord stored = e.contacts().at(0);
    EXPECT_EQ(stored.Address.trimmed(), "9 Pine Rd");
    EXPECT_EQ(stored.BirthDate, 0);
    EXPECT_EQ(stored.Age.trimmed(), "");

    w.txtSRD_GotFocus(10);
    w.txtSRD[10]->setText("09/04/1990");
    w.txtSRD_LostFocus(10);
    EXPECT_EQ(w.lblAge->text(), "33");
    stored = e.contacts().at(0);
    EXPECT_EQ(legacy::dateFromDayNumber(stored.BirthDate), QDate(1990, 9, 4));
    EXPECT_EQ(stored.Age.trimmed(), "33");
}

// A birth date left by a window key, an access key or the close box is
// checked and its age derived as Tab leaves it: the same box, the same bytes.
TEST(NamesRecordWindow, ABirthDateLeftByAnyWayIsStoredAsTabStoresIt) {
    using test::KeyAsX;
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](WindowEnv& e) { KeyAsX(e.w->txtSRD[10], k, m); };
    };
    const struct {
        const char* way;
        std::function<void(WindowEnv&)> leave;
    } ways[] = {
        {"Tab", key(Qt::Key_Tab)},
        {"Ctrl+X", key(Qt::Key_X, Qt::ControlModifier)},
        {"Ctrl+Z", key(Qt::Key_Z, Qt::ControlModifier)},
        {"Ctrl+W", key(Qt::Key_W, Qt::ControlModifier)},
        {"Esc", key(Qt::Key_Escape)},
        {"the close box", [](WindowEnv& e) { e.w->close(); }},
        {"Alt+F, then no name",
         [](WindowEnv& e) {
             e.fakes.dialogs.expectInput("Find/Display Another Record", QString());
             KeyAsX(e.w->txtSRD[10], Qt::Key_F, Qt::AltModifier);
             QTest::qWait(200); // the button presses itself a moment later
         }},
    };
    const struct {
        const char* typed;
        QDate stored;
        const char* age;
        bool box; // "Entering A Birth Date"
    } dates[] = {{"Mar 03 2015", QDate(2015, 3, 3), "9", false},
                 {"Feb 30 2015", QDate(2024, 9, 3), "0", true}};
    for (const auto& d : dates) {
        QByteArray byTab;
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(d.typed) + ", " + way.way);
            WindowEnv e;
            e.w->show();
            e.w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(e.w.get()));
            ASSERT_EQ(e.shown(), "Baker-Smith, Jo");
            QLineEdit* box = e.w->txtSRD[10];
            QTest::mouseClick(box, Qt::LeftButton);
            box->selectAll();
            test::TypeInto(box, d.typed);
            if (d.box)
                e.fakes.dialogs.expectMessage("Entering A Birth Date", Answer::OK,
                                              "it will default to today's date");
            way.leave(e);
            e.fakes.dialogs.verifyAllUsed();
            EXPECT_EQ(legacy::dateFromDayNumber(e.record(2).BirthDate), d.stored);
            EXPECT_EQ(e.record(2).Age.trimmed(), d.age);
            const QByteArray record =
                e.school.readFile(e.namesFile()).mid(NonStudRecord::Length, NonStudRecord::Length);
            if (byTab.isEmpty())
                byTab = record;
            EXPECT_EQ(record, byTab);
        }
    }
}

TEST(NamesRecordWindow, FieldEntryAndKeys) {
    WindowEnv e;
    // "--" is emptied for typing.
    e.w->txtSRD[4]->setText("--");
    e.w->txtSRD_GotFocus(4);
    EXPECT_EQ(e.w->txtSRD[4]->text(), "");
    e.w->txtSRD_LostFocus(4);
    // A character below "&" in the codes field beeps and leaves "%".
    e.w->txtSRD_GotFocus(12);
    EXPECT_TRUE(e.w->txtSRD_KeyPress(12, '!'));
    EXPECT_EQ(e.w->txtSRD[12]->text(), "%");
    EXPECT_EQ(e.fakes.dialogs.beeps(), 1);
    EXPECT_FALSE(e.w->txtSRD_KeyPress(12, 'B'));
    // A birth date too short: today, age 0, the box, nothing saved yet.
    const QByteArray before = e.school.readFile(e.namesFile());
    e.fakes.dialogs.expectMessage("Entering A Birth Date");
    e.w->txtSRD_LostFocus(12);
    const QByteArray saved = e.school.readFile(e.namesFile());
    e.w->txtSRD_GotFocus(10);
    e.w->txtSRD[10]->setText("1/2/80");
    e.w->txtSRD_LostFocus(10);
    EXPECT_EQ(e.w->txtSRD[10]->text(), "Sep 03 2024");
    EXPECT_EQ(e.w->lblAge->text(), "0");
    EXPECT_EQ(e.school.readFile(e.namesFile()), saved);
    Q_UNUSED(before);
}

TEST(NamesRecordWindow, UndoCopyAndEsc) {
    WindowEnv e;
    e.w->txtSRD_GotFocus(0);
    e.w->txtSRD[0]->setText("zzz");
    e.w->mnuUndo_Click();
    EXPECT_EQ(e.w->txtSRD[0]->text(), "4 Oak Ave");

    e.w->mnuCopy_Click();
    EXPECT_EQ(e.fakes.clipboard.text(), "Baker-Smith, Jo\t4 Oak Ave\tSpringfield IL 62701");

    QSignalSpy back(e.w.get(), &names::frmSRD::returnedToMain);
    e.w->show();
    e.w->Command1_Click();
    EXPECT_EQ(back.count(), 1);
    EXPECT_FALSE(e.w->isVisible());
    EXPECT_EQ(e.nc.state().handOver.CallerCode, "");
}

// Previous leaves the field through its leave rule and the caret stays in it:
// Undo still puts back what that field showed for the person now shown.
TEST(NamesRecordWindow, UndoAfterPreviousPutsBackTheFieldTheCaretStayedIn) {
    WindowEnv e;
    e.w->show();
    e.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.w.get()));
    QLineEdit* address = e.w->txtSRD[0];
    address->setFocus();
    e.w->menuAction("mnuPrevious")->trigger();
    ASSERT_EQ(e.shown(), "Smith, Jo");
    ASSERT_EQ(QApplication::focusWidget(), address);
    const QString shown = address->text();
    QTest::keyClicks(address, "zz");
    ASSERT_EQ(address->text(), shown + "zz");
    e.w->menuAction("mnuUndo")->trigger();
    EXPECT_EQ(address->text(), shown);
}

TEST(NamesRecordWindow, DeletionsAsk) {
    WindowEnv e;
    e.fakes.dialogs.expectMessage("Temporarily Delete", Answer::Cancel,
                                  "About to temporarily delete Baker-Smith, Jo.")
        .expectMessage("*   *   *   Warning!   *   *   *", Answer::Cancel, "from your database!")
        .expectMessage("Temporarily Delete", Answer::OK);
    e.w->mnuTempDelete_Click();
    e.w->mnuDelete_Click();
    EXPECT_EQ(e.contacts().size(), 4);
    e.w->mnuTempDelete_Click();
    EXPECT_EQ(e.record(2).Codes.trimmed(), "t");
    EXPECT_FALSE(e.w->txtSRD[0]->isEnabled());
}

// "&Records" opens the window; its return brings the main window back.
TEST(NamesRecordWindow, MainWindowRecordsButton) {
    NamesEnv e;
    e.writeContacts({contact(10, "Fairweather, Jonah")});
    OpenNamesFile(e.nc);
    names::frmMainMenu main(e.nc);
    main.records()->Form_Load();
    ASSERT_TRUE(main.cmdMenu[2]->isEnabled());
    main.cmdMenu_Click(2);
    EXPECT_FALSE(main.isEnabled());
    names::frmSRD* w = main.records();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->cboName->currentText(), "Fairweather, Jonah");
    w->mnuExit_Click();
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(w->isVisible());
}

// The window opens across the middle of the screen, 900 twips above its
// centre, whole on the screen; not in a corner where its buttons are cut.
TEST(NamesRecordWindow, PlacedAboveTheScreenCentre) {
    WindowEnv e;
    // At the width it will show with, so that it stays centred once shown.
    EXPECT_GE(e.w->width(), e.w->minimumSizeHint().width());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame(e.w->pos(), e.w->size());
    EXPECT_NEAR(frame.center().x(), screen.center().x(), 2);
    EXPECT_NEAR(frame.center().y(), screen.center().y() - twipsToPixels(900), 2);
}

// Every box shows as many characters as it takes, whole, and the window still fits the screen.
TEST(NamesRecordWindow, EveryBoxShowsItsWholeField) {
    WindowEnv e;
    e.w->show();
    QCoreApplication::processEvents();
    const std::pair<int, QString> samples[] = {
        {0, "4580 Westminster Heights Rd 12"},
        {1, "Fort Lauderdale"},
        {2, "Ill."},
        {3, "62704-1234"},
        {4, "Mrs. Jonathan Q. Williamson Jr"},
        {5, "217-682-3706"},
        {6, "217-682-3706"},
        {7, "217-682-3706"},
        {10, "September 03, 2024"},
        {11, "12"},
        {12, "ABCD"},
        {13, "Met at the spring open house; wants the summer brochure in June."},
        {14, "jonathan.williamson.and.family@springfield-dance.org"}};
    for (const auto& [index, text] : samples) {
        QLineEdit* box = e.w->txtSRD[std::size_t(index)];
        ASSERT_EQ(text.size(), box->maxLength()) << index;
        bv::test::ExpectWholeText(box, text);
    }
    EXPECT_LE(e.w->frameGeometry().width(), 1024);
}

// Every box takes at most what its field keeps: typing stops at the field's
// end, and a paste one letter longer is refused whole with a box, the box and
// the names file keeping what they held; what a box shows is what is stored.
TEST(NamesRecordWindow, EveryBoxTakesAtMostWhatItsFieldKeeps) {
    const struct {
        int field;
        int offset; // in the record
        int width;
    } fields[] = {{0, 32, 30}, {1, 62, 15},  {2, 77, 4},   {3, 81, 10},
                  {4, 91, 30}, {5, 121, 12}, {11, 167, 2}, {13, 187, 64}};
    const QString letters = test::LettersPastAnyField();
    for (const auto& f : fields) {
        for (const bool paste : {false, true}) {
            SCOPED_TRACE(
                QString("field %1 %2").arg(f.field).arg(paste ? "pasted" : "typed").toStdString());
            NamesEnv e;
            e.writeContacts({contact(10, "Avery, Ann")});
            RecordsFromMain shown(e);
            names::frmSRD* w = shown.w;
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            QLineEdit* box = w->txtSRD[std::size_t(f.field)];
            QLineEdit* other = w->txtSRD[f.field == 0 ? 1 : 0];
            const QString longer = letters.left(f.width + 1);
            const QString whole = letters.left(f.width);
            box->setFocus();
            box->selectAll();
            if (paste) {
                const QString held = box->text();
                const QByteArray before = e.school.readFile(e.namesFile());
                e.fakes.dialogs.expectMessage(
                    "BVW", Answer::OK,
                    QString("it holds at most %1 characters.\r\nNothing was pasted.").arg(f.width));
                test::PasteInto(e.fakes.clipboard, box, longer);
                e.fakes.dialogs.verifyAllUsed();
                EXPECT_EQ(box->text(), held);
                other->setFocus();
                EXPECT_EQ(e.school.readFile(e.namesFile()), before);
                box->setFocus();
                box->selectAll();
                test::PasteInto(e.fakes.clipboard, box, whole);
            } else {
                test::TypeInto(box, longer);
            }
            EXPECT_EQ(box->text(), whole);
            other->setFocus();
            EXPECT_EQ(e.school.readFile(e.namesFile()).mid(f.offset, f.width), whole.toLatin1());
            EXPECT_EQ(box->text(), whole);
        }
    }
}

// A new or a changed name is typed in an input box that takes the 30
// characters the record keeps of a name: what it shows is what is stored.
TEST(NamesRecordWindow, ANameBoxTakesWhatTheRecordKeepsOfAName) {
    WindowEnv e;
    installDialogWindows(e.ctx);
    test::TypeEveryInputBoxReply(e.fakes.dialogs);
    e.fakes.dialogs.expectInput("Enter A New Person", "Worthington-Fairweather, Jonathan");
    e.w->cmdMenu[2]->click();
    ASSERT_EQ(e.contacts().size(), 5);
    EXPECT_EQ(legacy::toCp1252(e.contacts()[4].Name), "Worthington-Fairweather, Jonat");
    e.fakes.dialogs.expectInput("Change A Student Name", "Fairweather-Smith, Jonathan Quincy");
    e.w->mnuChangeName_Click();
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(legacy::toCp1252(e.contacts()[4].Name), "Fairweather-Smith, Jonathan Qu");
    EXPECT_EQ(e.shown(), "Fairweather-Smith, Jonathan Qu");
}

// The address box shows the stored address without the blanks that pad it to
// its 52 characters, however the record was reached with the focus in the
// box: the next and previous keys, and the lists window left by Esc. End and a
// letter then add the letter; no box says the address is too long.
TEST(NamesRecordWindow, TheAddressBoxShowsTheStoredAddressHoweverTheRecordIsReached) {
    NamesEnv e;
    NonStudRecord ann = contact(10, "Avery, Ann");
    ann.EMail = "ann@example.com";
    ann.Grade = "5";
    NonStudRecord bo = contact(20, "Baker, Bo");
    bo.EMail = "bo.baker@school.test";
    NonStudRecord cy = contact(30, "Cole, Cy");
    cy.EMail = "cy@example.org";
    e.writeContacts({ann, bo, cy});
    RecordsFromMain shown(e);
    names::frmMainMenu& main = shown.main;
    names::frmSRD* w = shown.w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QLineEdit* box = w->txtSRD[14];
    box->setFocus();
    ASSERT_EQ(box->text(), "ann@example.com");
    EXPECT_EQ(w->txtSRD[11]->text(), "5");
    const QByteArray stored = e.school.readFile(e.namesFile());

    struct Step {
        const char* keys;
        std::function<void()> press;
        const char* shows;
    };
    const QList<Step> steps{
        {"Ctrl+X", [&] { test::KeyAsX(box, Qt::Key_X, Qt::ControlModifier); },
         "bo.baker@school.test"},
        {"Ctrl+X", [&] { test::KeyAsX(box, Qt::Key_X, Qt::ControlModifier); }, "cy@example.org"},
        {"Ctrl+Z", [&] { test::KeyAsX(box, Qt::Key_Z, Qt::ControlModifier); },
         "bo.baker@school.test"},
        {"Alt+L, then Esc",
         [&] {
             test::KeyAsX(box, Qt::Key_Alt, Qt::AltModifier);
             QTest::keyClick(box, 'l', Qt::AltModifier); // as X sends it: the text "l"
             // A button's access key clicks it a moment later, as a mouse would.
             ASSERT_TRUE(QTest::qWaitFor([&] { return main.lists() != nullptr; }));
             ASSERT_TRUE(QTest::qWaitForWindowActive(main.lists()));
             test::KeyAsX(main.lists()->focusWidget() ? main.lists()->focusWidget()
                                                      : main.lists(),
                          Qt::Key_Escape);
             ASSERT_TRUE(w->isEnabled());
         },
         "bo.baker@school.test"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.keys);
        s.press();
        // Shown so before the box is entered again.
        EXPECT_EQ(box->text(), QString::fromLatin1(s.shows));
        if (!box->hasFocus()) {
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            box->setFocus();
        }
        test::KeyAsX(box, Qt::Key_End);
        test::TypeInto(box, "m");
        EXPECT_EQ(box->text(), QString::fromLatin1(s.shows) + "m");
        test::KeyAsX(box, Qt::Key_Backspace);
        EXPECT_TRUE(e.fakes.dialogs.shown().empty());
    }
    // Nothing was stored but the records as they were.
    w->txtSRD[0]->setFocus();
    EXPECT_EQ(e.school.readFile(e.namesFile()), stored);
}

// A new person made by the keys (Ctrl+N, or Alt+N on "&New") leaves the caret
// in the address, the first field to fill: the address and city typed next go
// into their fields and are stored, without a beep or a box.
TEST(NamesRecordWindow, ANewPersonByKeysTakesTheAddressTypedNext) {
    struct Case {
        const char* keys;
        std::function<void(QWidget* at)> press;
    };
    const QList<Case> cases{
        {"Ctrl+N", [](QWidget* at) { test::ChordAsX(at, Qt::Key_N, Qt::ControlModifier); }},
        {"Alt+N", [](QWidget* at) { test::ChordAsX(at, Qt::Key_N, Qt::AltModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        NamesEnv e;
        e.writeContacts({contact(10, "Avery, Ann")});
        RecordsFromMain shown(e);
        names::frmSRD* w = shown.w;
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->cboName->setFocus();
        e.fakes.dialogs.expectInput("Enter A New Person", "Doe, Jane");
        c.press(w->cboName);
        // A button's access key clicks it a moment later, as a mouse would.
        ASSERT_TRUE(QTest::qWaitFor([&] { return e.contacts().size() == 2; }));
        e.fakes.dialogs.verifyAllUsed();
        ASSERT_EQ(QApplication::focusWidget(), w->txtSRD[0]);
        EXPECT_EQ(w->txtSRD[0]->text(), "");
        test::TypeInto(QApplication::focusWidget(), "18 Birch Lane");
        test::KeyAsX(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w->txtSRD[1]);
        test::TypeInto(QApplication::focusWidget(), "Shelbyville");
        test::KeyAsX(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(e.fakes.dialogs.beeps(), 0);
        EXPECT_EQ(e.fakes.dialogs.shownTitles(), QStringList{"Enter A New Person"});
        const QByteArray stored = e.school.readFile(e.namesFile()).mid(600, 600);
        EXPECT_EQ(stored.mid(2, 30 + 30 + 15),
                  legacy::padTo("Doe, Jane", 30).toLatin1() +
                      legacy::padTo("18 Birch Lane", 30).toLatin1() +
                      legacy::padTo("Shelbyville", 15).toLatin1());
    }
}
