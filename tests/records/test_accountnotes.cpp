/*
 * Tests what is kept beside an account: a card, a memo, dated notes and e-mail addresses. Most
 * tests put records into a file of the temporary school, call the function under test, and compare
 * the whole file byte for byte, so that a change to a neighbouring record shows up as well.
 * Dialogs are scripted in advance on the fake services, in the order in which the code is to show
 * them. Failed writes are provoked with DiskFullAfter, whose effect is confined to a block so that
 * the checks after it run normally.
 */
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/memorecord.h"
#include "core/files/paths.h"
#include "records/cardonfile.h"
#include "records/emailaddresses.h"
#include "records/memos.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Each test gets its own school folder, program state and fake services, so no file or scripted
// dialog carries over from one test to the next.
class AccountNotesTest : public ::testing::Test {
protected:
    // The path functions take the state, so the school has to be applied to it before a test asks
    // for a path.
    void SetUp() override { school.applyTo(state); }

    // The number is given in clear and goes through setClearNumber, so the record holds the
    // scrambled form; the marker is set to say so.
    CreditCardOnFile card(const QString& kind, int number, const QString& clear) {
        CreditCardOnFile c;
        c.Kind = kind;
        c.AccountNumber = static_cast<int16_t>(number);
        c.setClearNumber(clear);
        c.Expiry = "01/30";
        c.Holder = "HOLDER";
        c.Marker = CreditCardOnFile::ScrambledMarker;
        return c;
    }
    EMailAddressRecord mail(int number, const QString& a1, const QString& a2 = {}) {
        return EMailAddressRecord{static_cast<int16_t>(number), a1, a2};
    }

    // The order of these members matters: ctx is built from state and fakes and must come after
    // both.
    SchoolFixture school{"2024-25"};
    ProgramState state;
    FakeServices fakes;
    AppContext ctx{state, fakes.services()};
};

// --- cards ------------------------------------------------------------------------

TEST_F(AccountNotesTest, ACardIsStoredScrambledInItsSixtyBytesOwnerOnly) {
    const QString path = CardFilePath(state);
    ASSERT_TRUE(SaveCardOnFile(path, "S", 57, "4111111111111111", "05/09", "ANN SMITH"));
    // The kind is one byte and the account number two, low byte first: 57 is 0x39, so the bytes
    // are 39 00.
    QByteArray expected("S\x39\x00", 3);
    // The shift is 40: "4" is code 52 and becomes 92, the backslash, and "1" is 49 and becomes 89,
    // "Y".
    expected += "\\YYYYYYYYYYYYYYY"; // each digit moved up by the shift
    expected += "05/09";
    expected += QByteArray("ANN SMITH").leftJustified(30, ' ');
    expected += "XxxX";
    // Two zero bytes end the record: 1 + 2 + 16 + 5 + 30 + 4 + 2 = 60.
    expected += QByteArray(2, '\0');
    EXPECT_EQ(school.readFile(path), expected);
    const auto perms = QFileInfo(path).permissions();
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                          QFileDevice::WriteGroup | QFileDevice::WriteOther));
    const CardOnFile back = FindCardOnFile(path, "S", 57);
    // Positions count from 1, which leaves 0 to mean that no card was found, as the next test
    // expects.
    EXPECT_EQ(back.position, 1);
    EXPECT_EQ(back.card.clearNumber(), "4111111111111111");
    EXPECT_EQ(MaskedCardNumber(back.card.clearNumber()), "************1111");
}

TEST_F(AccountNotesTest, AnOpenCardFileIsTightenedAndAMissingOneMadeOwnerOnly) {
    const QString path = CardFilePath(state);
    EXPECT_EQ(FindCardOnFile(path, "S", 1).position, 0);
    EXPECT_FALSE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Opens the file to other users on purpose; the plain lookup that follows has to take those
    // rights away again, without any save.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ReadOther);
    FindCardOnFile(path, "S", 1);
    EXPECT_FALSE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST_F(AccountNotesTest, ACardIsChangedInPlaceAndRemovedWithItsAccountOnly) {
    const QString path = CardFilePath(state);
    // Four records of 60 bytes. Two belong to S 57, the second and the fourth; F 57 shares the
    // number but not the kind, and S 8 the kind but not the number, so neither may be touched.
    school.appendRecords(path, QList<CreditCardOnFile>{card("F", 57, "5500000000000004"),
                                                       card("S", 57, "4000000000000002"),
                                                       card("S", 8, "4000000000000010"),
                                                       card("S", 57, "4000000000000028")});
    const QByteArray before = school.readFile(path);
    ASSERT_TRUE(SaveCardOnFile(path, "S", 57, "411111111111", "12/27", "JO"));
    const QList<CreditCardOnFile> after = school.readRecords<CreditCardOnFile>(path);
    ASSERT_EQ(after.size(), 4);
    // A twelve-digit number is filled with blanks to sixteen before it is scrambled, and the
    // blanks come back when it is read in clear.
    EXPECT_EQ(after[1].CardNumber, CreditCardOnFile::scrambleNumber("411111111111    "));
    EXPECT_EQ(after[1].clearNumber(), "411111111111    ");
    EXPECT_EQ(after[1].Expiry, "12/27");
    const QByteArray now = school.readFile(path);
    // Saving writes over the first match alone, bytes 60 to 119. The records before and after it
    // stay as they were, even the second one of S 57.
    EXPECT_EQ(now.left(60), before.left(60));
    EXPECT_EQ(now.mid(120), before.mid(120));

    ASSERT_TRUE(RemoveCardsOnFile(path, "S", 57));
    // Removal takes out both S 57 records, unlike saving, which changed one. What remains is the
    // first record, bytes 0 to 59, and the third, bytes 120 to 179.
    EXPECT_EQ(school.readFile(path), before.left(60) + before.mid(120, 60));
    // No copy of the earlier file may be left under this name, since it would still hold the
    // removed cards. Removing an e-mail address, tested further down, does leave a copy.
    EXPECT_FALSE(QFileInfo::exists(school.inYearStudio("CopyOf2811.dat")));
    EXPECT_FALSE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST_F(AccountNotesTest, AFailedCardWriteLeavesTheFileAsItWas) {
    const QString path = CardFilePath(state);
    school.appendRecords(path, QList<CreditCardOnFile>{card("S", 8, "4000000000000010"),
                                                       card("S", 9, "4000000000000028")});
    const QByteArray before = school.readFile(path);
    QString error;
    {
        // Ten bytes are less than one 60-byte record, so neither the save nor the removal can
        // finish. The block ends the shortage before the file is read back.
        DiskFullAfter full(10);
        EXPECT_FALSE(SaveCardOnFile(path, "S", 57, "4111", "01/30", "X", &error));
        EXPECT_FALSE(RemoveCardsOnFile(path, "S", 8, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(school.readFile(path), before);
}

TEST_F(AccountNotesTest, CardNumberAnswers) {
    using K = CardNumberAnswer::Kind;
    // Each row gives what was typed, the number on file, and the expected verdict and number. An
    // answer equal to the masked form of the stored number means "unchanged" and yields the stored
    // number: twelve stars and 1111 stand for 4111111111111111. A mask of another length, such as
    // ****1111, is refused as not digits. In the last row the stored number has trailing blanks,
    // which are dropped before it is masked and returned.
    const struct {
        QString answer, stored;
        K kind;
        QString number;
    } cases[] = {
        {"4111111111111111", "", K::Number, "4111111111111111"},
        {"411111111111", "", K::Number, "411111111111"},
        {"", "", K::Number, ""},
        {"4111-1111", "", K::NotDigits, ""},
        {"4111 1111", "", K::NotDigits, ""},
        {"41111111111111112", "", K::TooLong, ""},
        {"************1111", "4111111111111111", K::Number, "4111111111111111"},
        {"****1111", "4111111111111111", K::NotDigits, ""},
        {"********1234", "555555551234    ", K::Number, "555555551234"},
    };
    for (const auto& c : cases) {
        const CardNumberAnswer a = ReadCardNumberAnswer(c.answer, c.stored);
        EXPECT_EQ(a.kind, c.kind) << c.answer.toStdString();
        EXPECT_EQ(a.number, c.number) << c.answer.toStdString();
    }
    EXPECT_TRUE(IsExpiryAnswer("05/09"));
    // Accepted as well: the check wants five characters with a slash among them but does not
    // insist on its place. "05/9" fails on length and "05-09" for want of a slash.
    EXPECT_TRUE(IsExpiryAnswer("5/099"));
    EXPECT_FALSE(IsExpiryAnswer("05/9"));
    EXPECT_FALSE(IsExpiryAnswer("05-09"));
    // The mark is the first of four characters, 1 for true and 0 for false. An empty text is
    // filled out to four, and the characters after the mark are kept.
    EXPECT_EQ(WithAccplMark("", true), "1   ");
    EXPECT_EQ(WithAccplMark("1AB ", false), "0AB ");
}

// --- memos ---------------------------------------------------------------------------

TEST_F(AccountNotesTest, AMemoIsFoundWrittenInPlaceOrAppended) {
    const QString path = StudentMemoPath(state);
    // Looking up a memo in a missing file gives an empty text and also creates the file, as the
    // next check shows.
    EXPECT_EQ(FindMemo(path, 12).memo, "");
    EXPECT_TRUE(QFileInfo::exists(path));
    school.appendRecords(path, QList<MemoRecord>{{7, "seven"}, {12, "old"}});
    EXPECT_EQ(FindMemo(path, 12).memo, "old");
    ASSERT_TRUE(SaveMemo(path, 12, "new memo"));
    // Student 3 has no record, so this one is appended at the end, not sorted in by number, and
    // its 300 characters are cut to the 298 of the field.
    ASSERT_TRUE(SaveMemo(path, 3, QString(300, 'x')));
    const QList<MemoRecord> after = school.readRecords<MemoRecord>(path);
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0].Memo.trimmed(), "seven");
    EXPECT_EQ(after[1].Number, 12);
    EXPECT_EQ(after[1].Memo, QString("new memo").leftJustified(298, ' '));
    EXPECT_EQ(after[2].Memo, QString(298, 'x'));

    // Not saved: the memo stays, whatever the box held; saved empty, blank or
    // as ".": cleared; else the text within the field.
    for (const QString& answer : {QString(), QString("."), QString("new")})
        EXPECT_EQ(MemoToStore(answer, false), std::nullopt);
    // An empty text is a value to store and clears the memo; it must not be confused with nullopt
    // above, which means that nothing is written.
    EXPECT_EQ(MemoToStore("", true), QString(""));
    EXPECT_EQ(MemoToStore("   ", true), QString(""));
    EXPECT_EQ(MemoToStore(".", true), QString(""));
    EXPECT_EQ(MemoToStore("keep", true), QString("keep"));
    EXPECT_EQ(MemoToStore(QString(300, 'x'), true), QString(298, 'x'));
}

TEST_F(AccountNotesTest, DatedNotesAreAddedAndDeletedLeavingOtherStudentsAlone) {
    const QString path = DatedNotesPath(state);
    // The second line has blanks around its commas, a bare number and a comma inside a quoted
    // note. The reader must cope with all of it, and adding or deleting notes for student 12 must
    // not tidy it up.
    const QByteArray others = "\"7\",\"2024/09/01\",\"ZZ\",\"call mother\"\r\n"
                              "7 , \"2024/09/03\" , \"Q\" , \"moved, \"\r\n";
    school.writeFile(path, others);
    EXPECT_TRUE(ReadDatedNotes(path, 12).notes.isEmpty());
    const QDate today(2024, 9, 3);
    // The initials are trimmed and cut to three, so " abcd " is stored as "abc". Double quotes in
    // the note turn into single ones, as a double quote would end the quoted field early.
    ASSERT_TRUE(AppendDatedNote(path, MakeDatedNote(12, today, " abcd ", "paid \"late\"")));
    ASSERT_TRUE(AppendDatedNote(path, MakeDatedNote(12, today, "AB", "costume")));
    ASSERT_TRUE(AppendDatedNote(path, MakeDatedNote(12, today, "CD", "paid 'late'")));
    EXPECT_EQ(school.readFile(path),
              others + "\"12\",\"2024/09/03\",\"abc\",\"paid 'late'\"\r\n"
                       "\"12\",\"2024/09/03\",\"AB\",\"costume\"\r\n"
                       "\"12\",\"2024/09/03\",\"CD\",\"paid 'late'\"\r\n");
    const DatedNotesRead read = ReadDatedNotes(path, 12);
    ASSERT_EQ(read.notes.size(), 3);
    EXPECT_EQ(read.notes[0].initials, "abc");
    EXPECT_EQ(read.notes[1].note, "costume");

    // Both notes of that date and text go; the other students' lines stay byte for byte.
    ASSERT_TRUE(DeleteDatedNotes(path, 12, "2024/09/03", "paid 'late'"));
    EXPECT_EQ(school.readFile(path), others + "\"12\",\"2024/09/03\",\"AB\",\"costume\"\r\n");
    EXPECT_EQ(ReadDatedNotes(path, 7).notes.size(), 2);
    EXPECT_EQ(ReadDatedNotes(path, 7).notes[1].note, "moved, ");
}

// --- e-mail addresses ------------------------------------------------------------------

TEST_F(AccountNotesTest, AddressCharacters) {
    // This checks characters, not the shape of an address: an empty text and a lone "A" pass.
    // Letters, digits, dot, hyphen, underscore and @ are accepted; a blank, comma, plus, quote or
    // non-ASCII letter is not.
    for (const QString ok : {"jo.smith-2@mail_box.com", "", "A"})
        EXPECT_TRUE(IsEMailAddressText(ok)) << ok.toStdString();
    for (const QString bad : {"jo smith@x.com", "jo,smith@x", "jo+1@x.com", "\"@x", "jö@x.com"})
        EXPECT_FALSE(IsEMailAddressText(bad)) << bad.toStdString();
}

TEST_F(AccountNotesTest, SavingAddressesWritesRefusesOrRemoves) {
    const QString path = EMailAddressesPath(state, false);
    school.appendRecords(path, QList<EMailAddressRecord>{mail(5, "five@x.com")});
    const EMailAccount jo{false, 12, "Jo Smith", {}};
    std::vector<bool> panel;
    // Records the calls, so the test can tell that the refusal switched the panel off exactly
    // once.
    auto setPanel = [&](bool on) { panel.push_back(on); };

    // Address 2 alone: refused, nothing written, the panel cleared.
    fakes.dialogs.expectMessage("Problem", Answer::OK,
                                "You must have an entry in Address 1 if you are going to have an "
                                "entry in Address 2.\r\n\r\nThe Address 1 is the Main E-Mail "
                                "Address for each student/family.  The Address 2 is the Secondary "
                                "Address - the Carbon Copy.");
    // A blank Address 1 counts as empty, so the second address has nothing to accompany.
    EXPECT_FALSE(SaveEMailAddresses(ctx, jo, " ", "cc@x.com", setPanel));
    EXPECT_EQ(panel, std::vector<bool>{false});
    EXPECT_EQ(school.readRecords<EMailAddressRecord>(path).size(), 1);

    // Save: appended; then removing account 5 moves it to the first record;
    // saving again writes over it there, account 5's neighbour never touched.
    fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    EXPECT_TRUE(SaveEMailAddresses(ctx, jo, " jo@x.com ", "pat@x.com", setPanel));
    // A record takes 82 bytes, so the new one starts at offset 82, behind that of account 5. The
    // typed blanks around the first address are gone.
    EXPECT_EQ(school.readFile(path).mid(82),
              (EMailAddressRecord{12, "jo@x.com", "pat@x.com"}.encode()));
    fakes.dialogs.expectMessage("E-Mail Addresses for Amy Five", Answer::OK,
                                "You have no E-Mail Address entries.  Brelvano will delete Amy "
                                "Five from the E-Mail Address List.")
        .expectMessage("Brelvano Ok . . .");
    EXPECT_TRUE(SaveEMailAddresses(ctx, {false, 5, "Amy Five", {}}, "", "", setPanel));
    // The copy holds the file as it was just before the removal, with both accounts in it.
    EXPECT_EQ(school.readFile(school.inData("CopyOfStRd2.DAT")),
              mail(5, "five@x.com").encode() + mail(12, "jo@x.com", "pat@x.com").encode());
    fakes.dialogs.expectMessage("Brelvano Ok . . .");
    EXPECT_TRUE(SaveEMailAddresses(ctx, jo, "jo2@x.com", "", setPanel));
    EXPECT_EQ(school.readFile(path), mail(12, "jo2@x.com").encode());

    // Both empty for an account without a record: the notice, the file the same.
    const QByteArray now = school.readFile(path);
    fakes.dialogs.expectMessage("E-Mail Addresses F3 SMITH, PAT", Answer::OK,
                                "Brelvano will not include The Smiths in the E-Mail Address List.")
        .expectMessage("Brelvano Ok . . .");
    // The first field set to true makes this a family account, which uses a file of its own. The
    // trailing blanks of the last field do not show up in the dialog title.
    EXPECT_TRUE(SaveEMailAddresses(ctx, {true, 3, "The Smiths", "SMITH, PAT   "}, "", "", setPanel));
    EXPECT_EQ(school.readFile(EMailAddressesPath(state, true)), QByteArray());
    EXPECT_EQ(school.readFile(path), now);
}

TEST_F(AccountNotesTest, AFailedWriteIsReportedAndNothingFollows) {
    const QString path = EMailAddressesPath(state, false);
    school.appendRecords(path, QList<EMailAddressRecord>{mail(5, "five@x.com"), mail(7, "s@x.com")});
    const QByteArray before = school.readFile(path);
    {
        // With no room at all, even the first byte fails. The save then shows just the problem
        // message, and the removal its notice and the problem message, without the closing Ok
        // message of a finished operation.
        DiskFullAfter full(0);
        fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "StRD2.dat");
        // An empty panel callback is passed here and in the removal below, so the code must manage
        // without one.
        EXPECT_FALSE(SaveEMailAddresses(ctx, {false, 12, "Jo", {}}, "jo@x.com", "", {}));
        fakes.dialogs.expectMessage("E-Mail Addresses for Amy").expectMessage("Data File Problem");
        EXPECT_FALSE(SaveEMailAddresses(ctx, {false, 5, "Amy", {}}, "", "", {}));
        QString error;
        EXPECT_FALSE(SaveMemo(StudentMemoPath(state), 12, "memo", &error));
        EXPECT_FALSE(AppendDatedNote(DatedNotesPath(state), MakeDatedNote(12, {2024, 9, 3}, "A", "n"),
                                     &error));
    }
    // Confirms that the failure messages scripted above were really shown.
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(school.readFile(path), before);
    EXPECT_EQ(school.readFile(StudentMemoPath(state)), QByteArray());
}

TEST_F(AccountNotesTest, NoAddressesAreSavedInThePracticeYear) {
    // Changed after SetUp, so this test alone runs in the practice year. The save must stop before
    // it creates the address file, not merely before it writes a record.
    state.folders.CurrentYear = "0000-00";
    fakes.dialogs.expectMessage(
        "Practice Year Information", Answer::OK,
        "Students in the Practice Year (0000-00) do not have E-Mail Addresses.");
    EXPECT_FALSE(SaveEMailAddresses(ctx, {false, 12, "Jo", {}}, "jo@x.com", "", {}));
    EXPECT_FALSE(QFileInfo::exists(EMailAddressesPath(state, false)));
}

} // namespace
