#include "core/access.h"

#include "core/appcontext.h"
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

bool loadPasswordFile(const QString& dataRoot, PasswordFile& out, QString* error) {
    out = PasswordFile{};
    const QString path = passwordFilePath(dataRoot);
    if (!QFileInfo::exists(path))
        return replaceFileAtomically(path, QByteArray(), /*ownerOnly=*/true, error);

    QFile f(path);
    // A file made by an older copy may be readable by others; the scrambled
    // passwords are not for them.
    const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                        QFileDevice::WriteOther;
    if (f.permissions() & others)
        f.setPermissions(f.permissions() & ~others);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QByteArray bytes = f.read(PasswordFile::Length);
    bytes.append(QByteArray(PasswordFile::Length - bytes.size(), '\0'));
    out = PasswordFile::decode(bytes);
    return true;
}

bool savePasswordFile(const QString& dataRoot, const PasswordFile& file, QString* error) {
    return replaceFileAtomically(passwordFilePath(dataRoot), file.encode(), /*ownerOnly=*/true,
                                 error);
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

LoginCheck checkLogin(PasswordFile& file, const QString& entry, int currentLevel,
                      bool passwordsMayChange) {
    if (entry.isEmpty())
        return {LoginResult::Nothing, false};
    // Pasted text passes no key filter: hold it to the same characters.
    for (QChar c : entry) {
        if (!isPasswordCharacter(c))
            return {LoginResult::Failed, false};
    }
    if (entry.size() <= 3)
        return {LoginResult::Failed, false};

    const QChar first = entry.at(0);
    const bool setsPassword = first == QLatin1Char('{') || first == QLatin1Char('|');
    if (setsPassword && passwordsMayChange) {
        const bool level1 = first == QLatin1Char('{');
        PasswordFile::Stored& stored = level1 ? file.Level1 : file.Level2;
        if (!hasPassword(stored) || currentLevel == 2) {
            stored = PasswordFile::scramble(entry);
            return {level1 ? LoginResult::Level1 : LoginResult::Level2, true};
        }
        // Not allowed to set it: the entry may still be a password that
        // happens to begin with "{" or "|".
    }
    if (PasswordFile::matches(file.Level1, entry))
        return {LoginResult::Level1, false};
    if (PasswordFile::matches(file.Level2, entry))
        return {LoginResult::Level2, false};
    // Where no password may be set, such an entry ends the program.
    if (setsPassword && !passwordsMayChange)
        return {LoginResult::EndProgram, false};
    return {LoginResult::Failed, false};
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
