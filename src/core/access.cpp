#include "core/access.h"

#include "core/appcontext.h"
#include "core/files/datafileopener.h"
#include "core/files/paths.h"
#include "platform/dialogs.h"

#include <QFile>
#include <QFileInfo>

namespace bv {

using platform::Buttons;
using platform::Icon;

// --- ZQR.DAT ---------------------------------------------------------------

QString passwordFilePath(const QString& dataRoot) {
    return resolveCase(dataRoot, QStringLiteral("ZQR.DAT"));
}

namespace {

// A stored value one of the password characters gives at that position.
bool isStoredCharacter(int16_t value, int position) {
    for (char16_t c = u'a'; c <= u'|'; ++c) {
        if (PasswordFile::scrambleChar(QChar(c), position) == value)
            return true;
    }
    return false;
}

enum class LevelState { Unset, Whole, Damaged };

LevelState levelState(const PasswordFile::Stored& stored) {
    int zeros = 0;
    for (int i = 0; i < 4; ++i) {
        const int16_t v = stored[static_cast<std::size_t>(i)];
        if (v == 0)
            ++zeros;
        else if (!isStoredCharacter(v, i))
            return LevelState::Damaged;
    }
    if (zeros == 4)
        return LevelState::Unset;
    return zeros == 0 ? LevelState::Whole : LevelState::Damaged;
}

} // namespace

PasswordFileRead readPasswordFile(const QString& dataRoot) {
    PasswordFileRead out;
    out.path = passwordFilePath(dataRoot);
    const QFileInfo info(out.path);
    if (!info.exists() && !info.isSymLink())
        return out;

    // Through the opener: what is no plain file (a named pipe) is not waited on.
    QFile f(out.path);
    if (!OpenDataFile(f, QIODevice::ReadOnly, &out.error)) {
        out.state = PasswordFileState::Unreadable;
        // Nothing matches a file that could not be read.
        out.file.Level1.fill(-1);
        out.file.Level2.fill(-1);
        return out;
    }
    // A file made by an older copy may be readable by others; the scrambled
    // passwords are not for them.
    const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                        QFileDevice::WriteOther;
    if (f.permissions() & others)
        f.setPermissions(f.permissions() & ~others);
    QByteArray bytes = f.read(PasswordFile::Length + 1);
    const qint64 have = bytes.size();
    bytes = bytes.left(PasswordFile::Length);
    // The login writes a level's four records at once, and a record never
    // written reads as 0: a file of 8 bytes holds level 1 only.
    bytes.append(QByteArray(PasswordFile::Length - bytes.size(), '\0'));
    out.file = PasswordFile::decode(bytes);

    LevelState level1 = levelState(out.file.Level1);
    LevelState level2 = levelState(out.file.Level2);
    // A record cut short damages its level; bytes past the last record, the file.
    const bool cut = have % PasswordFile::RecordLength != 0;
    if (cut && have < PasswordFile::Length)
        (have < PasswordFile::Length / 2 ? level1 : level2) = LevelState::Damaged;
    const bool whole = !cut && have <= PasswordFile::Length && level1 != LevelState::Damaged &&
                       level2 != LevelState::Damaged;
    if (!whole) {
        out.state = PasswordFileState::Damaged;
        // Only a whole password of a damaged file logs in.
        if (level1 != LevelState::Whole)
            out.file.Level1.fill(-1);
        if (level2 != LevelState::Whole)
            out.file.Level2.fill(-1);
        return out;
    }
    // No level ever set (no byte, or only zeros): no password, as a missing file.
    out.state = level1 == LevelState::Unset && level2 == LevelState::Unset
                    ? PasswordFileState::Missing
                    : PasswordFileState::Intact;
    return out;
}

bool savePasswordFile(const QString& dataRoot, const PasswordFile& file, QString* error,
                      bool* replaced) {
    // The old passwords must not come back after a power cut: the folder's
    // entry is synced too.
    return replaceFileDurably(passwordFilePath(dataRoot), file.encode(), /*ownerOnly=*/true, error,
                              replaced);
}

bool hasPassword(const PasswordFile::Stored& stored) {
    for (int16_t v : stored) {
        if (v == 0)
            return false;
    }
    return true;
}

// --- the check ---------------------------------------------------------------

bool isPasswordCharacter(QChar c) {
    return c >= QLatin1Char('a') && c <= QLatin1Char('|');
}

namespace {
LoginCheck resultOnly(LoginResult result) {
    LoginCheck check;
    check.result = result;
    return check;
}
} // namespace

QString NewPasswordOf(const QString& entry) {
    return entry.size() <= 4 ? entry : entry.mid(1, 4);
}

LoginCheck checkLogin(PasswordFile& file, const QString& entry, int currentLevel,
                      bool passwordsMayChange, bool fileIntact) {
    if (entry.isEmpty())
        return resultOnly(LoginResult::Nothing);
    // Pasted text passes no key filter: hold it to the same characters.
    for (QChar c : entry) {
        if (!isPasswordCharacter(c))
            return resultOnly(LoginResult::Failed);
    }
    if (entry.size() <= 3)
        return resultOnly(LoginResult::Failed);

    const QChar first = entry.at(0);
    const bool setsPassword = first == QLatin1Char('{') || first == QLatin1Char('|');
    if (setsPassword && passwordsMayChange) {
        const bool level1 = first == QLatin1Char('{');
        PasswordFile::Stored& stored = level1 ? file.Level1 : file.Level2;
        const PasswordFile::Stored& other = level1 ? file.Level2 : file.Level1;
        if (fileIntact && (!hasPassword(stored) || currentLevel == 2)) {
            const QString password = NewPasswordOf(entry);
            const PasswordFile::Stored scrambled = PasswordFile::scramble(password);
            if (hasPassword(other) && scrambled == other) {
                LoginCheck refused = resultOnly(LoginResult::SameAsOtherLevel);
                refused.newPassword = password;
                return refused;
            }
            stored = scrambled;
            LoginCheck set = resultOnly(level1 ? LoginResult::Level1 : LoginResult::Level2);
            set.passwordSet = true;
            set.newPassword = password;
            set.lettersLeftOut = entry.size() > 1 + password.size();
            return set;
        }
        // Not allowed to set it: the entry may still be a password that
        // happens to begin with "{" or "|".
    }
    if (PasswordFile::matches(file.Level1, entry))
        return resultOnly(LoginResult::Level1);
    if (PasswordFile::matches(file.Level2, entry))
        return resultOnly(LoginResult::Level2);
    // Where no password may be set, such an entry ends the program.
    if (setsPassword && !passwordsMayChange)
        return resultOnly(LoginResult::EndProgram);
    return resultOnly(LoginResult::Failed);
}

// --- refusals ----------------------------------------------------------------

void Level2RequiredMessage(AppContext& ctx) {
    ctx.dialogs().message(QStringLiteral("Function Not Available"),
                          QStringLiteral("Sorry, Level 2 Access is required for this function."),
                          Icon::Critical);
}

void NoCardAccessMessage(AppContext& ctx) {
    ctx.dialogs().message(QStringLiteral("Credit Card / EFT Access"),
                          QStringLiteral("Sorry, you do not have Credit Card / EFT Access."),
                          Icon::Critical);
}

namespace {

enum class Refusal {
    Standard, // Level2RequiredMessage or NoCardAccessMessage
    Quiet,    // the operation leaves its part out; no box
    NotValidAccess,
    Level2Password,
};

struct OperationRule {
    Operation op;
    AccessRight right;
    Refusal refusal;
};

constexpr OperationRule kRules[] = {
    {Operation::RenameLocation, AccessRight::Level2, Refusal::Standard},
    {Operation::DeleteYear, AccessRight::Level2, Refusal::Standard},
    {Operation::RenameYear, AccessRight::Level2, Refusal::Standard},
    {Operation::ChangeDataFilePath, AccessRight::Level2, Refusal::Standard},
    {Operation::UpdateInstallationFiles, AccessRight::Level2, Refusal::Standard},
    {Operation::ImportData1, AccessRight::Level2, Refusal::Standard},
    {Operation::ImportData2, AccessRight::Level2, Refusal::Standard},
    {Operation::ReceiveEMail, AccessRight::Level2, Refusal::Standard},
    {Operation::DeleteBulkSentEMails, AccessRight::Level2, Refusal::Standard},
    {Operation::DeleteIndividualSentEMails, AccessRight::Level2, Refusal::Standard},
    {Operation::ConfigurationLevel2Tab, AccessRight::Level2, Refusal::Standard},
    {Operation::CardPasswordLevel, AccessRight::Level2, Refusal::NotValidAccess},
    {Operation::AdjustStudentsGrade, AccessRight::Level2, Refusal::Standard},
    {Operation::StudentAuditsAndLedgers, AccessRight::Level2, Refusal::Standard},
    {Operation::FamilyAuditsAndLedgers, AccessRight::Level2, Refusal::Standard},
    {Operation::BrowserDeleteFile, AccessRight::Level2, Refusal::Standard},
    {Operation::BrowseTransactionFolders, AccessRight::CardEft, Refusal::Standard},
    {Operation::Level2AuditReports, AccessRight::Level2, Refusal::Quiet},
    {Operation::PrintAuditDisplay, AccessRight::Level2, Refusal::Level2Password},
    {Operation::CreditBalanceTotals, AccessRight::Level2, Refusal::Quiet},
    {Operation::CheckExpirationDates, AccessRight::CardEft, Refusal::Standard},
    {Operation::PostCreditCardPayments, AccessRight::CardEft, Refusal::Standard},
    {Operation::DisplayCreditCardList, AccessRight::CardEft, Refusal::Standard},
    {Operation::PrintCreditCardList, AccessRight::CardEft, Refusal::Standard},
    {Operation::RemoveAllFromCardList, AccessRight::CardEft, Refusal::Standard},
    {Operation::ListAllCardClients, AccessRight::CardEft, Refusal::Standard},
    {Operation::EftOperations, AccessRight::CardEft, Refusal::Standard},
    {Operation::StudentEftStatus, AccessRight::CardEft, Refusal::Standard},
    {Operation::FamilyEftStatus, AccessRight::CardEft, Refusal::Standard},
    {Operation::StudentCardStatus, AccessRight::CardEft, Refusal::Standard},
    {Operation::FamilyCardStatus, AccessRight::CardEft, Refusal::Standard},
    {Operation::StudentRemoveFromAccpl, AccessRight::CardEft, Refusal::Standard},
    {Operation::FamilyRemoveFromAccpl, AccessRight::CardEft, Refusal::Standard},
};

const OperationRule& ruleOf(Operation op) {
    for (const OperationRule& r : kRules) {
        if (r.op == op)
            return r;
    }
    // Every operation has a row; an unknown value is refused at level 2's rule.
    static constexpr OperationRule unknown{Operation::RenameLocation, AccessRight::Level2,
                                           Refusal::Standard};
    return unknown;
}

} // namespace

AccessRight rightNeeded(Operation op) {
    return ruleOf(op).right;
}

bool hasAccess(const ProgramState& state, Operation op) {
    switch (ruleOf(op).right) {
    case AccessRight::Level2:
        return state.access.AccessLevel == 2;
    case AccessRight::CardEft:
        return state.access.CardEftAccess;
    }
    return false;
}

bool requireAccess(AppContext& ctx, Operation op) {
    if (hasAccess(ctx.state, op))
        return true;
    const OperationRule& rule = ruleOf(op);
    switch (rule.refusal) {
    case Refusal::Standard:
        if (rule.right == AccessRight::Level2)
            Level2RequiredMessage(ctx);
        else
            NoCardAccessMessage(ctx);
        break;
    case Refusal::Quiet:
        break;
    case Refusal::NotValidAccess:
        ctx.dialogs().message(
            QStringLiteral("Not Valid Access"),
            QStringLiteral("You do not have the proper Access Level to use this function."),
            Icon::Critical);
        break;
    case Refusal::Level2Password:
        // A box without a title of its own.
        ctx.dialogs().message(platform::MessageSpec{
            QString(), QStringLiteral("Sorry, A Level 2 Password is required for this operation."),
            Icon::None, Buttons::OK, 1, /*beep=*/true});
        break;
    }
    return false;
}

} // namespace bv
