#include "core/access.h"
#include "core/appcontext.h"
#include "core/files/datafileopener.h"
#include "core/files/filesync.h"
#include "core/windows/frmPassWord.h"
#include "support/fakeservices.h"
#include "support/fixture.h"
#include "support/pipeinplace.h"
#include "support/typing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <cerrno>
#include <functional>
#include <optional>

using namespace bv;
using bv::test::FakeServices;
using bv::test::PipeWatch;
using bv::test::SchoolFixture;
using bv::test::KeyAsX;
using bv::test::TypeInto;
using platform::Answer;
using platform::Icon;

namespace {

// ZQR.DAT as the names-file program reads it: eight little-endian 16-bit values.
QByteArray passwordBytes(const QString& level1, const QString& level2) {
    QByteArray b(16, '\0');
    auto put = [&](int offset, const QString& pw) {
        for (int i = 0; i < pw.size(); ++i) {
            const int16_t v = PasswordFile::scrambleChar(pw[i], i);
            b[offset + 2 * i] = static_cast<char>(v & 0xff);
            b[offset + 2 * i + 1] = static_cast<char>((v >> 8) & 0xff);
        }
    };
    put(0, level1);
    put(8, level2);
    return b;
}

bool ownerOnly(const QString& path) {
    const auto p = QFile::permissions(path);
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    return (p & QFile::ReadOwner) && (p & QFile::WriteOwner) && !(p & others);
}

struct LoginRun {
    Flow flow = Flow::Continue;
    QString whatLevel;
    bool escVisible = true;
};

// Types each entry in turn, ending it with Enter, as a person would.
LoginRun runLogin(FakeServices& fakes, AppContext& ctx, const QStringList& entries) {
    LoginRun r;
    fakes.dialogs.setModalHandler([&](QWidget* w) {
        auto* login = qobject_cast<frmPassWord*>(w);
        EXPECT_NE(login, nullptr);
        for (const QString& e : entries) {
            if (login->outcome() != frmPassWord::Outcome::Waiting)
                break;
            QTest::keyClicks(login->txtEntry, e);
            QTest::keyClick(login->txtEntry, Qt::Key_Return);
        }
        r.whatLevel = login->lblWhatLevel->text();
        r.escVisible = !login->Command1->isHidden();
        return login->result();
    });
    r.flow = ShowLogin(ctx, nullptr, nullptr);
    return r;
}

class Login : public ::testing::Test {
protected:
    SchoolFixture school;
    FakeServices fakes;
    ProgramState state;
    AppContext ctx{state, fakes.services()};

    void SetUp() override { school.applyTo(state); }
    QString zqr() const { return school.inData(QStringLiteral("ZQR.DAT")); }
    void writeZqr(const QByteArray& b) { school.writeFile(zqr(), b); }
    LoginRun run(const QStringList& entries) { return runLogin(fakes, ctx, entries); }
};


TEST_F(Login, EachLevelLogsInWithItsPassword) {
    struct Case {
        const char* entry;
        int level;
        const char* whatLevel;
    };
    const Case cases[] = {
        {"abcd", 1, "You have LEVEL 1 Access only."},
        {"wxyz", 2, "You have LEVEL 2 Access."},
        {"abcdqq", 1,
         "You have LEVEL 1 Access only."}, // characters after the fourth are not compared
    };
    writeZqr(passwordBytes("abcd", "wxyz"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        state.access = AccessState{0, true}; // the card right as the configuration window left it
        const LoginRun r = run({QString::fromLatin1(c.entry)});
        EXPECT_EQ(r.flow, Flow::Continue);
        EXPECT_EQ(state.access.AccessLevel, c.level);
        // A level-1 login takes the card right away; level 2 leaves it.
        EXPECT_EQ(state.access.CardEftAccess, c.level == 2);
        EXPECT_EQ(r.whatLevel, QString::fromLatin1(c.whatLevel));
        EXPECT_FALSE(r.escVisible);
    }
    EXPECT_EQ(fakes.clock.waits(), (QList<int>{1900, 1900, 1900}));
    EXPECT_EQ(school.readFile(zqr()), passwordBytes("abcd", "wxyz")); // nothing written
}

TEST_F(Login, MissingFileIsMadeOwnerOnlyAndALevel2PasswordIsSetOnIt) {
    ASSERT_FALSE(QFile::exists(zqr()));
    const LoginRun r = run({"|qrst"});
    EXPECT_EQ(r.flow, Flow::Continue);
    EXPECT_EQ(state.access.AccessLevel, 2);
    EXPECT_EQ(school.readFile(zqr()), passwordBytes("", "qrst"));
    EXPECT_TRUE(ownerOnly(zqr()));

    // The next run logs in with it.
    state.access = AccessState{};
    EXPECT_EQ(run({"qrst"}).flow, Flow::Continue);
    EXPECT_EQ(state.access.AccessLevel, 2);
}

// The new file in place, the sync of its folder then failing: the box says the
// password is saved (with the reason), never that it was lost, and the next
// login takes it.
TEST_F(Login, ANewPasswordWhoseFolderSyncFailsIsSaidToBeSaved) {
    writeZqr(passwordBytes("abcd", ""));
    fakes.dialogs.expectMessage("Brelvano PassWord", Answer::OK,
                                "The new password is saved, but the disk then reported an "
                                "error.\r\n\r\nInput/output error");
    {
        SyncsFail folder(1); // the new file's own sync goes through
        EXPECT_EQ(run({"|qrst"}).flow, Flow::Continue);
    }
    fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(state.access.AccessLevel, 2);
    EXPECT_EQ(school.readFile(zqr()), passwordBytes("abcd", "qrst"));
    state.access = AccessState{};
    EXPECT_EQ(run({"qrst"}).flow, Flow::Continue);
    EXPECT_EQ(state.access.AccessLevel, 2);
}

// A new password keeps the four letters after the marker, the ones the login
// compares, so that what was typed logs in at the next start; when more were
// typed, one box says which four are the password. Four letters say nothing.
TEST_F(Login, ALongNewPasswordKeepsTheLettersTheLoginComparesAndSaysWhich) {
    struct Case {
        const char* entry;
        int level;
        const char* box; // nullptr: none
        QByteArray stored;
    };
    const Case cases[] = {
        {"|ballet", 2, "Your new Level 2 PassWord is:   ball", passwordBytes("", "ball")},
        {"{jazzhand", 1, "Your new Level 1 PassWord is:   jazz", passwordBytes("jazz", "")},
        {"|tapx", 2, nullptr, passwordBytes("", "tapx")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        QFile::remove(zqr());
        state.access = AccessState{};
        if (c.box)
            fakes.dialogs.expectMessage(
                "Brelvano PassWord", Answer::OK,
                QStringLiteral("A PassWord keeps only four letters.\r\n\r\n") + c.box +
                    "\r\n\r\nType these four letters to log in.  Letters typed after them are "
                    "not checked.");
        EXPECT_EQ(run({QString::fromLatin1(c.entry)}).flow, Flow::Continue);
        fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(state.access.AccessLevel, c.level);
        EXPECT_EQ(school.readFile(zqr()), c.stored);

        // The next start: what was typed after the marker logs in, with no box.
        state.access = AccessState{};
        const LoginRun again = run({QString::fromLatin1(c.entry + 1)});
        EXPECT_EQ(again.flow, Flow::Continue);
        EXPECT_EQ(state.access.AccessLevel, c.level);
        EXPECT_EQ(school.readFile(zqr()), c.stored);
        fakes.dialogs.verifyAllUsed();
    }
    // A file an earlier copy wrote from "|ballet" ("llet") still logs in as before.
    writeZqr(passwordBytes("abcd", "llet"));
    state.access = AccessState{};
    EXPECT_EQ(run({"llet"}).flow, Flow::Continue);
    EXPECT_EQ(state.access.AccessLevel, 2);
    EXPECT_EQ(school.readFile(zqr()), passwordBytes("abcd", "llet"));
}

TEST_F(Login, OpeningTightensAFileOthersCouldRead) {
    writeZqr(passwordBytes("abcd", "wxyz"));
    QFile::setPermissions(zqr(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                     QFile::ReadOther);
    run({"abcd"});
    EXPECT_TRUE(ownerOnly(zqr()));
}

TEST_F(Login, BraceAndThreeCharactersStoresTheBraceAndStaysUsable) {
    run({"{abc"});
    EXPECT_EQ(state.access.AccessLevel, 1);
    EXPECT_EQ(school.readFile(zqr()), passwordBytes("{abc", ""));
    // Typed again, it is a password like any other, not a new setting refused.
    state.access = AccessState{};
    EXPECT_EQ(run({"{abc"}).flow, Flow::Continue);
    EXPECT_EQ(state.access.AccessLevel, 1);
    EXPECT_TRUE(fakes.dialogs.shown().empty());
}

TEST_F(Login, SettingALevelThatHasAPasswordIsAFailedAttemptUnlessLoggedInAtLevel2) {
    const QByteArray before = passwordBytes("abcd", "wxyz");
    writeZqr(before);
    fakes.dialogs.expectMessage("PassWord - Second Attempt", Answer::OK, "not correct");
    LoginRun r = run({"|hack", "abcd"});
    EXPECT_EQ(r.flow, Flow::Continue);
    EXPECT_EQ(state.access.AccessLevel, 1); // the second try was the level-1 password
    EXPECT_EQ(school.readFile(zqr()), before);

    fakes.dialogs.expectMessage("PassWord - Second Attempt");
    state.access = AccessState{};
    run({"{zzzz", "abcd"});
    EXPECT_EQ(school.readFile(zqr()), before);

    // Shown again from the configuration window after a level-2 login.
    state.access = AccessState{2, false};
    r = run({"|newp"});
    EXPECT_EQ(r.flow, Flow::Continue);
    EXPECT_EQ(state.access.AccessLevel, 2);
    EXPECT_EQ(school.readFile(zqr()), passwordBytes("abcd", "newp"));
}

// The two levels never hold the same compared letters: level 1 is compared
// first, so level 2 would be lost. A new password equal to the other level's
// is refused with a box that says why; nothing is written, the window waits,
// and it is no failed attempt (a wrong password after it is the first one).
TEST_F(Login, ANewPasswordEqualToTheOtherLevelsIsRefused) {
    const struct {
        const char* what;
        QByteArray stored;
        int loggedIn;        // the level this run is at already (0: start-up)
        const char* entry;   // refused
        const char* box;     // what the refusal says
        const char* after;   // typed next, logs in at `level`
        bool keptBox;        // `after` sets a password from more than four letters
        int level;
        QByteArray written;  // the file at the end
    } cases[] = {
        {"level 1 as level 2's", passwordBytes("", "tang"), 0, "{tangerine",
         "Your new Level 1 PassWord would be:   tang\r\n\r\nThat is the Level 2 PassWord.",
         "tangos", false, 2, passwordBytes("", "tang")},
        {"level 2 as level 1's", passwordBytes("ball", "wxyz"), 2, "|ballroom",
         "Your new Level 2 PassWord would be:   ball\r\n\r\nThat is the Level 1 PassWord.",
         "|quickstep", true, 2, passwordBytes("ball", "quic")},
        {"four letters alike", passwordBytes("danc", "wxyz"), 2, "|dancing",
         "Your new Level 2 PassWord would be:   danc", "{waltz", true, 1,
         passwordBytes("walt", "wxyz")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeZqr(c.stored);
        state.access = AccessState{c.loggedIn, false};
        fakes.dialogs
            .expectMessage("Brelvano PassWord", Answer::OK, QString::fromLatin1(c.box))
            .expectMessage("PassWord - Second Attempt");
        if (c.keptBox)
            fakes.dialogs.expectMessage("Brelvano PassWord", Answer::OK, "keeps only four");
        int failedBeforeWrong = -1;
        fakes.dialogs.setModalHandler([&](QWidget* w) {
            auto* login = static_cast<frmPassWord*>(w);
            TypeInto(login->txtEntry, QString::fromLatin1(c.entry));
            KeyAsX(login->txtEntry, Qt::Key_Return);
            EXPECT_EQ(login->outcome(), frmPassWord::Outcome::Waiting);
            EXPECT_EQ(login->txtEntry->text(), "");
            EXPECT_EQ(school.readFile(zqr()), c.stored);
            failedBeforeWrong = login->failedAttempts();
            TypeInto(login->txtEntry, "zzzz");
            KeyAsX(login->txtEntry, Qt::Key_Return);
            TypeInto(login->txtEntry, QString::fromLatin1(c.after));
            KeyAsX(login->txtEntry, Qt::Key_Return);
            return login->result();
        });
        EXPECT_EQ(ShowLogin(ctx, nullptr, nullptr), Flow::Continue);
        fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(failedBeforeWrong, 0);
        EXPECT_EQ(state.access.AccessLevel, c.level);
        EXPECT_EQ(school.readFile(zqr()), c.written);
    }
}

// A password file that is there but cannot be read is not an empty one:
// no entry sets a password over it and none logs in.
TEST_F(Login, UnreadableFileAllowsNoNewPassword) {
    const QByteArray stored = passwordBytes("abcd", "wxyz");
    writeZqr(stored);
    DataFileRefusesOpening unreadable(zqr(), EACCES);
    fakes.dialogs.expectMessage("Password File Problem", Answer::OK, "can not read the password file")
        .expectMessage("Brelvano Data Entry Problem", Answer::OK,
                       "Second PassWord attempt failed!");
    const LoginRun r = run({"|abcd", "{abcd"});
    EXPECT_EQ(r.flow, Flow::EndProgram);
    EXPECT_EQ(state.access.AccessLevel, 0);
    EXPECT_EQ(school.readFile(zqr()), stored);
}

// What is no plain file where the password file goes (a folder, a named pipe,
// a link to nothing) holds no password: one box says what is there, nobody is
// asked to type, and the program ends; nothing is made in its place.
TEST_F(Login, APasswordFileThatIsNoPlainFileIsSaidOnceAndEndsTheProgram) {
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
        const char* said;
    } cases[] = {
        {"a folder", [](const QString& p) { return QDir().mkpath(p); },
         "there is a folder, not a file.  Brelvano can not go on."},
        {"a named pipe",
         [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         "there is a named pipe, not a file.  Brelvano can not go on."},
        {"a link to nothing", [&](const QString& p) { return QFile::link(p + ".gone", p); },
         ", which is not there.  Brelvano can not go on."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(zqr()).removeRecursively();
        QFile::remove(zqr());
        ASSERT_TRUE(c.make(zqr()));
        PipeWatch pipe(zqr());
        fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                    "Where Brelvano keeps the password file\r\n\r\n" +
                                        QDir::toNativeSeparators(zqr()));
        bool asked = false;
        fakes.dialogs.setModalHandler([&](QWidget*) {
            asked = true;
            return 0;
        });
        EXPECT_EQ(ShowLogin(ctx, nullptr, nullptr), Flow::EndProgram);
        fakes.dialogs.verifyAllUsed();
        EXPECT_FALSE(asked);
        EXPECT_TRUE(fakes.dialogs.shown().back().text.contains(QLatin1String(c.said)))
            << fakes.dialogs.shown().back().text.toStdString();
        EXPECT_EQ(state.access.AccessLevel, 0);
        EXPECT_FALSE(QFileInfo(zqr()).isFile());
        EXPECT_FALSE(pipe.stop()) << "the login waited on the pipe";
    }
    EXPECT_EQ(fakes.dialogs.shown().size(), 3u);
}

// The login writes a level's four records at once, and a record never
// written reads as 0: a file of 8 bytes (level 1 only) or of zeros (no level
// set) is whole, as a missing or empty one is, and the next new password
// writes all 16 bytes with the other level kept. A record cut short, bytes
// past the eighth record, a level in part or a value no password letter gives
// is damaged: reported, nobody sets a password over it, and a password still
// whole in it logs in.
TEST(LoginFile, APasswordFileIsWholeByItsRecords) {
    const QByteArray intact = passwordBytes("abcd", "wxyz");
    QByteArray level1Damaged = intact;
    level1Damaged[2] = char(0xff); // the second character of level 1 is no character
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes; // nullopt: no file
        bool folder;
        QStringList entries;    // typed in turn, each ended by Enter
        int level;              // the level logged in at, 0 = the program ends
        QStringList boxes;      // titles of the boxes shown, in order
        std::optional<QByteArray> written; // the file afterwards; nullopt: as it was
    };
    const QString damaged = "Password File Problem";
    const QString second = "PassWord - Second Attempt";
    const QString ends = "Brelvano Data Entry Problem";
    const QStringList setLevel2{"|qrst"};
    const QStringList setThenLevel1{"|qrst", "abcd"};
    const QStringList setThenLevel2{"|qrst", "wxyz"};
    const Case cases[] = {
        {"missing", std::nullopt, false, setLevel2, 2, {}, passwordBytes("", "qrst")},
        // An empty file is read as a missing one: no password set.
        {"empty", QByteArray(), false, setLevel2, 2, {}, passwordBytes("", "qrst")},
        {"16 zero bytes", QByteArray(16, '\0'), false, setLevel2, 2, {}, passwordBytes("", "qrst")},
        {"8 zero bytes", QByteArray(8, '\0'), false, setLevel2, 2, {}, passwordBytes("", "qrst")},
        {"8 bytes: level 1 logs in", intact.left(8), false, {"abcd"}, 1, {}, std::nullopt},
        {"8 bytes: level 2 is set beside level 1", intact.left(8), false, setLevel2, 2, {},
         passwordBytes("abcd", "qrst")},
        {"level 2 only", passwordBytes("", "wxyz"), false, {"wxyz"}, 2, {}, std::nullopt},
        {"7 bytes", intact.left(7), false, setThenLevel1, 0, {damaged, second, ends}, std::nullopt},
        {"9 bytes", intact.left(9), false, setThenLevel1, 1, {damaged, second}, std::nullopt},
        {"10 bytes: level 2 in part", intact.left(10), false, setThenLevel1, 1, {damaged, second},
         std::nullopt},
        {"15 bytes", intact.left(15), false, setThenLevel1, 1, {damaged, second}, std::nullopt},
        {"17 bytes", intact + QByteArray(1, 'x'), false, setThenLevel2, 2, {damaged, second},
         std::nullopt},
        {"level 1 damaged", level1Damaged, false, setThenLevel2, 2, {damaged, second}, std::nullopt},
        {"8 bytes, level 1 damaged", level1Damaged.left(8), false, setThenLevel1, 0,
         {damaged, second, ends}, std::nullopt},
        {"a folder", std::nullopt, true, setThenLevel2, 0, {QStringLiteral("Data File Problem")},
         std::nullopt},
        {"intact", intact, false, setThenLevel2, 2, {second}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SchoolFixture fresh;
        FakeServices fakes;
        ProgramState state;
        AppContext ctx{state, fakes.services()};
        fresh.applyTo(state);
        const QString path = fresh.inData(QStringLiteral("ZQR.DAT"));
        if (c.folder)
            ASSERT_TRUE(QDir().mkpath(path));
        else if (c.bytes)
            fresh.writeFile(path, *c.bytes);
        for (const QString& title : c.boxes)
            fakes.dialogs.expectMessage(title);
        const LoginRun r = runLogin(fakes, ctx, c.entries);
        EXPECT_EQ(state.access.AccessLevel, c.level);
        EXPECT_EQ(r.flow, c.level ? Flow::Continue : Flow::EndProgram);
        fakes.dialogs.verifyAllUsed();
        if (c.written) {
            EXPECT_EQ(fresh.readFile(path), *c.written);
            EXPECT_TRUE(ownerOnly(path));
        } else if (c.folder) {
            EXPECT_TRUE(QFileInfo(path).isDir());
        } else if (c.bytes) {
            EXPECT_EQ(fresh.readFile(path), *c.bytes);
        }
    }
}

TEST_F(Login, TwoFailedAttemptsEndTheProgram) {
    writeZqr(passwordBytes("abcd", "wxyz"));
    fakes.dialogs.expectMessage("PassWord - Second Attempt")
        .expectMessage("Brelvano Data Entry Problem", Answer::OK,
                       "Second PassWord attempt failed!");
    const LoginRun r = run({"zzzz", "abc"}); // the second is too short
    EXPECT_EQ(r.flow, Flow::EndProgram);
    EXPECT_EQ(state.access.AccessLevel, 0);
    EXPECT_EQ(r.whatLevel, "Second Attempt");
}

TEST_F(Login, AWrongKeyFailsTheMomentItIsTyped) {
    writeZqr(passwordBytes("abcd", "wxyz"));
    fakes.dialogs.expectMessage("PassWord - Second Attempt");
    fakes.dialogs.setModalHandler([&](QWidget* w) {
        auto* login = static_cast<frmPassWord*>(w);
        QTest::keyClicks(login->txtEntry, "ab");
        QTest::keyClicks(login->txtEntry, "C"); // upper case
        EXPECT_EQ(login->failedAttempts(), 1);
        EXPECT_EQ(login->txtEntry->text(), QString());
        QTest::keyClicks(login->txtEntry, "abcd");
        QTest::keyClick(login->txtEntry, Qt::Key_Return);
        return login->result();
    });
    EXPECT_EQ(ShowLogin(ctx, nullptr, nullptr), Flow::Continue);
    EXPECT_EQ(state.access.AccessLevel, 1);
}

TEST_F(Login, EmptyEnterWaitsEscEndsAndPastedTextIsHeldToTheKeys) {
    writeZqr(passwordBytes("abcd", "wxyz"));
    fakes.dialogs.setModalHandler([&](QWidget* w) {
        auto* login = static_cast<frmPassWord*>(w);
        QTest::keyClick(login->txtEntry, Qt::Key_Return);
        EXPECT_EQ(login->outcome(), frmPassWord::Outcome::Waiting);
        QTest::keyClick(login->txtEntry, Qt::Key_Escape);
        return login->result();
    });
    EXPECT_EQ(ShowLogin(ctx, nullptr, nullptr), Flow::EndProgram);
    EXPECT_TRUE(fakes.dialogs.shown().empty());

    fakes.dialogs.expectMessage("PassWord - Second Attempt");
    fakes.dialogs.setModalHandler([&](QWidget* w) {
        auto* login = static_cast<frmPassWord*>(w);
        login->txtEntry->setText("ABCD"); // as a paste would put it there
        login->txtEntry_LostFocus();
        EXPECT_EQ(login->outcome(), frmPassWord::Outcome::Waiting);
        login->Command1_Click();
        return login->result();
    });
    EXPECT_EQ(ShowLogin(ctx, nullptr, nullptr), Flow::EndProgram);
}

} // namespace
