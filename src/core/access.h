#pragma once

#include "core/files/layouts/passwordfile.h"

#include <QString>
#include <optional>

namespace bv {

struct AppContext;
class ProgramState;

// ---------------------------------------------------------------------------
// The password file ZQR.DAT of the data folder. The names-file program reads it
// with the same layout, so it keeps its 16 bytes; it is written owner-only.

QString passwordFilePath(const QString& dataRoot);

// What the login finds. The login writes a level's four records at once and a
// record never written reads as 0, so a file of 8 bytes holds level 1 only and
// one of zeros holds no password; either is whole, and the next new password
// writes all 16 bytes. A file where no level was ever set is a first run, where
// a password may be set without one; a file that is there but damaged or
// unreadable lets nobody set a password over it, and only a password that is
// still whole in it logs in.
enum class PasswordFileState {
    Missing,    // no file, no byte, or no record written: no password yet
    Intact,     // whole records, each level either a whole password or never set
    Damaged,    // a record cut short, bytes past the eighth, a level in part, or a
                // value no password letter gives
    Unreadable, // there, but it cannot be read
};
struct PasswordFileRead {
    PasswordFileState state = PasswordFileState::Missing;
    // The levels that are whole; a damaged level reads as one nothing matches.
    PasswordFile file;
    QString path;
    QString error; // why it could not be read
};
// Reads ZQR.DAT of the data folder; nothing is made or written.
PasswordFileRead readPasswordFile(const QString& dataRoot);
// replaced as replaceFileDurably's: the new file is in place even when false.
bool savePasswordFile(const QString& dataRoot, const PasswordFile& file, QString* error = nullptr,
                      bool* replaced = nullptr);

// A level has a password when a typed entry can match it: none of its four
// stored characters is the 0 of a record never written.
bool hasPassword(const PasswordFile::Stored& stored);

// ---------------------------------------------------------------------------
// The login check.

// The key filter: only "a" to "|" (the lower-case letters, "{" and "|") may be typed.
bool isPasswordCharacter(QChar c);

enum class LoginResult {
    Nothing, // empty entry: the window waits
    Failed,  // a wrong key or password: one more try, then the program ends
    Level1,
    Level2,
    EndProgram, // the names-file program: an attempt to set a password
    // A new password the login would compare equal to the other level's: it is
    // refused, nothing is written, and it is no failed attempt.
    SameAsOtherLevel,
};

struct LoginCheck {
    LoginResult result = LoginResult::Nothing;
    // Set when the entry set a new password of that level; the caller writes
    // `file` (already changed) before it logs the user in.
    bool passwordSet = false;
    // The new password, and whether more letters were typed than it keeps.
    QString newPassword;
    bool lettersLeftOut = false;
};

// The password a "{" or "|" entry sets: the four characters after the marker,
// as the login compares them, so that what was typed after the marker logs in
// again. The marker and three characters keep the marker as the first of four.
QString NewPasswordOf(const QString& entry);

// The check of one entry. currentLevel is the level this run is logged in at
// already (0 at start; the configuration window shows the login again).
// "{" or "|" first sets that level's password only while the level has none yet
// or the user is logged in at level 2, and never over a damaged or unreadable
// file (fileIntact false); otherwise the entry is checked as a password like any
// other, so that nobody at the prompt can take over level 2. A new password
// whose compared letters are the other level's is refused (SameAsOtherLevel):
// level 1 is compared first, so level 2 could never be reached again.
// The names-file program sets no password (passwordsMayChange false): such an
// entry that is not a password ends the program.
LoginCheck checkLogin(PasswordFile& file, const QString& entry, int currentLevel,
                      bool passwordsMayChange = true, bool fileIntact = true);

// ---------------------------------------------------------------------------
// The refusals every subsystem shows.

void Level2RequiredMessage(AppContext& ctx);
void NoCardAccessMessage(AppContext& ctx);

// Operations refused below level 2 or without the card and EFT right. Every
// window asks requireAccess before it runs one of these.
enum class Operation {
    // main window
    RenameLocation,
    DeleteYear,
    RenameYear,
    ChangeDataFilePath,
    UpdateInstallationFiles,
    ImportData1,
    ImportData2,
    ReceiveEMail,
    DeleteBulkSentEMails,
    DeleteIndividualSentEMails,
    // configuration window
    ConfigurationLevel2Tab,
    CardPasswordLevel,
    // student and family windows
    AdjustStudentsGrade,
    StudentAuditsAndLedgers,
    FamilyAuditsAndLedgers,
    // folder browser
    BrowserDeleteFile,
    BrowseTransactionFolders,
    // audits and income ledgers window
    Level2AuditReports,
    PrintAuditDisplay,
    // accounts receivable window: the credit-balance totals are left out, no message
    CreditBalanceTotals,
    // automatic card payments and EFT (main window's Income menu)
    CheckExpirationDates,
    PostCreditCardPayments,
    DisplayCreditCardList,
    PrintCreditCardList,
    RemoveAllFromCardList,
    ListAllCardClients,
    EftOperations,
    // EFT and card status of the student and family windows
    StudentEftStatus,
    FamilyEftStatus,
    StudentCardStatus,
    FamilyCardStatus,
    StudentRemoveFromAccpl,
    FamilyRemoveFromAccpl,
};

enum class AccessRight { Level2, CardEft };
AccessRight rightNeeded(Operation op);

// True when the run's access allows the operation; no message.
bool hasAccess(const ProgramState& state, Operation op);
// The one access check: when the right is missing, shows the operation's
// refusal (Level2RequiredMessage, NoCardAccessMessage or its own box) and
// returns false. Operations that are only left out quietly show nothing.
bool requireAccess(AppContext& ctx, Operation op);

} // namespace bv
