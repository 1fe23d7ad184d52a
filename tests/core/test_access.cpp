/*
 * Tests three things: how checkLogin reads a typed entry, which operations requireAccess refuses
 * and with what message, and how savePasswordFile gets a new password onto the disk. checkLogin
 * works on a PasswordFile in memory and may change it, so each case has a file of its own.
 * requireAccess is run against fake services that record the boxes shown. The save test works in a
 * temporary folder with a log of file events, whose order it checks after the save.
 */
#include "core/access.h"
#include "core/appcontext.h"
#include "core/files/filesync.h"
#include "support/fakeservices.h"
#include "support/syncorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using namespace bv;
using bv::test::FakeServices;
using platform::Icon;

namespace {

TEST(LoginCheck, RulesOfTheEntry) {
    struct Case {
        const char* entry;
        int currentLevel;
        LoginResult result;
        bool set;
    };
    PasswordFile empty;
    PasswordFile both;
    both.Level1 = PasswordFile::scramble("abcd");
    both.Level2 = PasswordFile::scramble("wxyz");
    // On a file with no password a bare word fails; an entry starting with { sets the level 1
    // password and one starting with | sets level 2. "{ab" fails because marker and letters
    // together are fewer than four characters.
    const Case onEmpty[] = {
        {"", 0, LoginResult::Nothing, false},    {"abc", 0, LoginResult::Failed, false},
        {"abcd", 0, LoginResult::Failed, false}, {"{abcd", 0, LoginResult::Level1, true},
        {"|abcd", 0, LoginResult::Level2, true}, {"{ab", 0, LoginResult::Failed, false},
    };
    for (const Case& c : onEmpty) {
        SCOPED_TRACE(c.entry);
        PasswordFile f = empty;
        const LoginCheck r = checkLogin(f, c.entry, c.currentLevel);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.passwordSet, c.set);
    }
    // Once passwords are there, the level already held decides: "|abcd" at level 0 and "{abcd" at
    // level 1 are refused, while "{efgh" at level 2 sets a new level 1 password. "abcD" fails
    // against abcd, so case counts.
    const Case onBoth[] = {
        {"wxyz", 0, LoginResult::Level2, false},  {"|abcd", 0, LoginResult::Failed, false},
        {"{abcd", 1, LoginResult::Failed, false}, {"{efgh", 2, LoginResult::Level1, true},
        {"abcD", 0, LoginResult::Failed, false},
    };
    for (const Case& c : onBoth) {
        SCOPED_TRACE(c.entry);
        PasswordFile f = both;
        const LoginCheck r = checkLogin(f, c.entry, c.currentLevel);
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.passwordSet, c.set);
        // When no password was set the file must encode to the same bytes, after a login that
        // works as well as after one that fails.
        if (!r.passwordSet) {
            EXPECT_EQ(f.encode(), both.encode());
        }
    }
    // Over a damaged file nothing is set, not even at level 2.
    for (int level : {0, 2}) {
        PasswordFile f = empty;
        const LoginCheck r = checkLogin(f, "|abcd", level, /*passwordsMayChange=*/true,
                                        /*fileIntact=*/false);
        EXPECT_EQ(r.result, LoginResult::Failed);
        EXPECT_FALSE(r.passwordSet);
        EXPECT_EQ(f.encode(), empty.encode());
    }
}

// A new password is the four characters after the marker, the ones the login
// compares: what was typed after the marker logs in again, and the check says
// when more letters were typed than a password keeps.
TEST(LoginCheck, ANewPasswordIsWhatTheLoginCompares) {
    struct Case {
        const char* entry;
        const char* password;
        bool lettersLeftOut;
        const char* logsIn;
    };
    const Case cases[] = {
        {"|ballet", "ball", true, "ballet"},
        {"{jazzhands", "jazz", true, "jazzhands"},
        {"|tapx", "tapx", false, "tapx"},
        {"{abc", "{abc", false, "{abc"}, // the marker and three: the marker is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const bool level1 = c.entry[0] == '{';
        PasswordFile f;
        const LoginCheck set = checkLogin(f, c.entry, 0);
        ASSERT_TRUE(set.passwordSet);
        EXPECT_EQ(set.result, level1 ? LoginResult::Level1 : LoginResult::Level2);
        EXPECT_EQ(set.newPassword, c.password);
        EXPECT_EQ(set.lettersLeftOut, c.lettersLeftOut);
        EXPECT_EQ(level1 ? f.Level1 : f.Level2, PasswordFile::scramble(c.password));
        // The other level must still be in its never-set state, so a marker can not write to the
        // wrong password.
        EXPECT_EQ(level1 ? f.Level2 : f.Level1, PasswordFile::Stored{});
        // The next start, with the file as written.
        PasswordFile next = PasswordFile::decode(f.encode());
        // Login is tried on a file encoded and decoded again, with the letters as typed: "ballet"
        // logs in because its first four, ball, are the ones compared.
        const LoginCheck again = checkLogin(next, c.logsIn, 0);
        EXPECT_FALSE(again.passwordSet);
        EXPECT_EQ(again.result, level1 ? LoginResult::Level1 : LoginResult::Level2);
    }
}

TEST(AccessCheck, EachOperationIsRefusedWithItsBox) {
    struct Case {
        Operation op;
        const char* title; // "" = refused without a box
    };
    const Case level2[] = {
        {Operation::DeleteYear, "Function Not Available"},
        {Operation::ReceiveEMail, "Function Not Available"},
        {Operation::AdjustStudentsGrade, "Function Not Available"},
        {Operation::BrowserDeleteFile, "Function Not Available"},
        {Operation::CardPasswordLevel, "Not Valid Access"},
        {Operation::PrintAuditDisplay, ""},
        {Operation::CreditBalanceTotals, nullptr},
    };
    const Case card[] = {
        {Operation::EftOperations, "Credit Card / EFT Access"},
        {Operation::CheckExpirationDates, "Credit Card / EFT Access"},
        {Operation::StudentEftStatus, "Credit Card / EFT Access"},
        {Operation::StudentCardStatus, "Credit Card / EFT Access"},
        {Operation::FamilyRemoveFromAccpl, "Credit Card / EFT Access"},
        {Operation::BrowseTransactionFolders, "Credit Card / EFT Access"},
    };
    // Each call has its own fakes and state, so a box left from one check can not satisfy the
    // next. The expected box is set up before requireAccess runs; a null title means a refusal
    // that shows nothing.
    auto check = [](const Case& c, int level, bool cardRight, bool allowed) {
        FakeServices fakes;
        ProgramState state;
        state.access = AccessState{level, cardRight};
        AppContext ctx{state, fakes.services()};
        if (!allowed && c.title)
            fakes.dialogs.expectMessage(QString::fromLatin1(c.title));
        EXPECT_EQ(requireAccess(ctx, c.op), allowed);
        if (allowed || !c.title) {
            EXPECT_TRUE(fakes.dialogs.shown().empty());
        } else {
            EXPECT_EQ(fakes.dialogs.shown().front().icon,
                      QLatin1String(c.title).isEmpty() ? Icon::None : Icon::Critical);
        }
    };
    // The card right is set the opposite way to the level here, and again in the loop below: level
    // 1 with the right is refused these operations and level 2 without it is allowed them. For the
    // card operations the right alone counts, so level 2 without it is refused.
    for (const Case& c : level2) {
        SCOPED_TRACE(static_cast<int>(c.op));
        check(c, 1, true, false);
        check(c, 2, false, true);
    }
    for (const Case& c : card) {
        SCOPED_TRACE(static_cast<int>(c.op));
        check(c, 2, false, false);
        check(c, 1, true, true);
    }
}

} // namespace

// A new password is on the disk when the login goes on: ZQR.DAT is synced,
// renamed into place and its folder synced after, so that a power cut can not
// bring back the old file (and with it the old password, or none). A disk
// that can not sync keeps the old file and says why.
TEST(PasswordFileSave, TheFileAndItsEntryAreOnTheDiskBeforeItIsSaidSaved) {
    PasswordFile old;
    old.Level1 = PasswordFile::scramble("tapx");
    PasswordFile changed = old;
    changed.Level2 = PasswordFile::scramble("ball");
    const struct {
        const char* what;
        bool there;      // ZQR.DAT there before
        bool syncsFail;  // the disk fails every sync
    } cases[] = {{"a new file", false, false}, {"a file replaced", true, false},
                 {"a failing disk", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.path() + "/ZQR.DAT";
        if (c.there) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old.encode());
        }
        FileEventLog log;
        // Held in an optional so that syncs fail for one case only and work again after reset,
        // before the file is read back.
        std::optional<SyncsFail> failing;
        if (c.syncsFail)
            failing.emplace();
        QString error;
        const bool saved = savePasswordFile(dir.path(), changed, &error);
        failing.reset();
        QFile f(path);
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if (c.syncsFail) {
            EXPECT_FALSE(saved);
            EXPECT_FALSE(error.isEmpty());
            // A save that fails must leave the old bytes whole, so the old password still works.
            EXPECT_EQ(bytes, old.encode());
            continue;
        }
        ASSERT_TRUE(saved) << error.toStdString();
        EXPECT_EQ(bytes, changed.encode());
        EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
        const std::vector<FileEvent>& events = log.events();
        const std::size_t renamed = test::FirstEventAt(events, FileEventKind::Rename, path);
        // The rename must be found in the log before its place can be compared: an index past the
        // end would make the order below meaningless.
        ASSERT_LT(renamed, events.size());
        EXPECT_LT(renamed, test::FirstEventAt(events, FileEventKind::SyncFolder, dir.path()));
        EXPECT_EQ(test::UnsyncedBefore(events, events.size()).toStdString(), "");
    }
}
