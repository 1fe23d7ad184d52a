/*
 * Reads and changes the school's numbered configuration slots, and derives and checks the password
 * for card and EFT data. The status functions only read the ConfigState they are given. The change
 * functions write into the live state first and then pass through saved(), which writes the file
 * and shows the completion box. Font reminders, the theme and the card key live in files of their
 * own and bypass that path. For card access, DeriveCardEftPassword computes the password from the
 * key file and two settings, and CheckCardEftEntry compares a typed entry with it and sets the
 * session's right.
 */
#include "office/configoptions.h"

#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/values/legacy.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/files/paths.h"
#include "core/files/recordcodec.h"
#include "core/settings.h"
#include "core/files/textfiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace bv {

namespace {

// In bytes. cardKey makes a key of this length and refuses a file of any other length.
constexpr int CardKeyLength = 32;
// In bytes. Each record of LastFont.Dat begins with its 16-bit id, so ids stand at offsets 0, 25,
// 50 and so on.
constexpr int PrintFontRecordLength = 25;

// The completion box comes only after a good write, so a failed save returns false without it.
// Callers that show a box of their own, or none, pass false for completionMessage.
bool saved(AppContext& ctx, bool completionMessage = true) {
    if (!SaveConfiguration(ctx))
        return false;
    if (completionMessage)
        OperationCompleteMessage(ctx);
    return true;
}

// Hands out a reference into the live state, so an assignment through it takes effect at once,
// before anything is written. The index is the slot number itself, not shifted by one.
QString& slot(AppContext& ctx, int n) {
    return ctx.state.config.ConfigOptions[static_cast<std::size_t>(n)];
}

// Compares the number read from the text rather than the text itself, so the slot need not hold
// exactly "1".
bool isOne(const QString& value) {
    return legacy::Val(value) == 1.0;
}

// 1 turns into 0 and anything else into 1; saved.
bool toggleOne(AppContext& ctx, int n) {
    // s refers to the slot itself, so the assignment below is what SaveConfiguration then finds in
    // the state.
    QString& s = slot(ctx, n);
    s = isOne(s) ? QStringLiteral("0") : QStringLiteral("1");
    return saved(ctx);
}

// An empty text becomes "--", so the stored setting is never empty; a longer one keeps its first
// 15 characters.
QString cut15OrDashes(const QString& text) {
    return text.isEmpty() ? QStringLiteral("--") : text.left(15);
}

} // namespace

// Joins with two line breaks, the first ending the status line and the second making the blank
// line.
QString WithChangeHint(const QString& status) {
    return status + CrLf + CrLf + QStringLiteral("To Change it, click the Change Button.");
}

QString ApportionStatus(const ConfigState& c) {
    return isOne(c.ConfigOptions[1]) ? QStringLiteral("The Apportion Prompt is ON.")
                                     : QStringLiteral("The Apportion Prompt is OFF.");
}

QString ReceiptStatus(const ConfigState& c) {
    return isOne(c.ConfigOptions[3]) ? QStringLiteral("The Receipt Prompt is ON.")
                                     : QStringLiteral("The Receipt Prompt is OFF.");
}

QString FamilyShareStatus(const ConfigState& c) {
    // This slot holds two-digit codes, so the first digit is tested instead of comparing with 1:
    // "10" and "11" are ON, "20" and "21" are OFF. ToggleFamilyShare flips that same digit.
    return c.ConfigOptions[5].trimmed().startsWith(QLatin1Char('1'))
               ? QStringLiteral("The Family Share Option is ON.")
               : QStringLiteral("The Family Share Option is OFF.");
}

QString ClassListStatus(const ConfigState& c) {
    return isOne(c.ConfigOptions[6])
               ? QStringLiteral("Your Class List is currently in Chronological Order")
               : QStringLiteral("Your Class List is currently in Numerical Order");
}

QString PayAssistStatus(const ConfigState& c) {
    // Whatever does not count as a zero setting reads as YES, not just "1"; TogglePayAssist uses
    // the same test, so label and toggle agree.
    return IsZeroSetting(c.ConfigOptions[14]) ? QStringLiteral("The current setting is NO.")
                                              : QStringLiteral("The current setting is YES.");
}

QString CreditBalanceStatus(const ConfigState& c) {
    return IsZeroSetting(c.ConfigOptions[18])
               ? QStringLiteral("Current Setting = INCLUDE Credit Balances on all AR Lists.")
               : QStringLiteral("Current Setting = EXCLUDE Credit Balances from all AR Lists.");
}

QString AccessLevelStatus(int accessLevel) {
    // Any level other than 2 is described as Level 1.
    return accessLevel == 2 ? QStringLiteral("You have Level 2 Access.")
                            : QStringLiteral("You have Level 1 Access.");
}

bool SaveRegistrationDefaults(AppContext& ctx, const QString& city, const QString& state,
                              const QString& postalCode) {
    ConfigState& c = ctx.state.config;
    // An empty postal code is stored as "0", unlike city and state, which become "--". All three
    // values are set before the single save, so one write covers them.
    slot(ctx, 2) = postalCode.isEmpty() ? QStringLiteral("0") : postalCode.left(15);
    c.DefaultCity = cut15OrDashes(city);
    c.DefaultState = cut15OrDashes(state);
    return saved(ctx);
}

bool ToggleApportionPrompt(AppContext& ctx) {
    return toggleOne(ctx, 1);
}

bool ToggleReceiptPrompt(AppContext& ctx) {
    return toggleOne(ctx, 3);
}

bool ToggleFamilyShare(AppContext& ctx) {
    QString& s = slot(ctx, 5);
    // Only the first digit changes between 1 and 2; the second is carried over, so "11" becomes
    // "21" and a second toggle brings "11" back.
    static const QHash<QString, QString> flip{{QStringLiteral("10"), QStringLiteral("20")},
                                              {QStringLiteral("11"), QStringLiteral("21")},
                                              {QStringLiteral("20"), QStringLiteral("10")},
                                              {QStringLiteral("21"), QStringLiteral("11")}};
    const auto it = flip.find(s.trimmed());
    // An unknown code is left as it stands, and nothing is written to the settings file.
    if (it == flip.end()) {
        OperationCompleteMessage(ctx);
        return true;
    }
    s = it.value();
    return saved(ctx);
}

bool SavePicturePath(AppContext& ctx, const QString& path) {
    // "0" stands for no path, so an emptied entry does not leave the slot blank.
    slot(ctx, 8) = path.isEmpty() ? QStringLiteral("0") : path;
    return saved(ctx);
}

bool ToggleClassListSetting(AppContext& ctx) {
    return toggleOne(ctx, 6);
}

bool RestoreFontReminders(AppContext& ctx) {
    const QString path = resolveCase(ctx.state.folders.DataRoot, QStringLiteral("LastFont.Dat"));
    QFile f(path);
    if (f.exists()) {
        QString why;
        // A missing file is no failure and goes straight to the message, but one that exists and
        // can't be opened ends here, before "Done!" could be shown.
        if (!OpenDataFile(f, QIODevice::ReadOnly, &why)) {
            ReportFileProblem(ctx, QStringLiteral("read"), path, why);
            return false;
        }
        QByteArray data = f.readAll();
        f.close();
        bool changed = false;
        // Only the id of each whole record changes; every other byte stays.
        for (qsizetype at = 0; at + PrintFontRecordLength <= data.size();
             at += PrintFontRecordLength) {
            const int16_t id = codec::getI16(data, static_cast<int>(at));
            // A negative id is made positive, so -7 becomes 7. INT16_MIN is left out because its
            // positive value, 32768, does not fit in 16 bits.
            if (id < 0 && id != INT16_MIN) {
                codec::putI16(data, static_cast<int>(at), static_cast<int16_t>(-id));
                changed = true;
            }
        }
        QString error;
        // The file is replaced only when some id changed; otherwise it is not written at all.
        if (changed && !replaceFileAtomically(path, data, false, &error)) {
            ReportFileProblem(ctx, QStringLiteral("write"), path, error);
            return false;
        }
    }
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Font Reminder"),
        QStringLiteral("Done!") + CrLf + CrLf +
            QStringLiteral(
                "Brelvano will now remind you again of the previous font/font size you used."),
        Icon::None, Buttons::OK});
    return true;
}

bool IsCopiesPromptOff(const ConfigState& c) {
    return isOne(c.ConfigOptions[16]);
}

QString CopiesPromptTip(const ConfigState& c) {
    return IsCopiesPromptOff(c) ? QStringLiteral(" Number Of Copies And Orientation Is NOT Available ")
                                : QStringLiteral(" Number Of Copies And Orientation Is Available ");
}

bool SetCopiesPromptOff(AppContext& ctx, bool ticked) {
    QString& s = slot(ctx, 16);
    // Acts only when the tick and the slot disagree. Setting the box to match what is stored
    // therefore returns false and saves nothing, and a value that is neither zero nor 1 is left
    // alone either way.
    if (ticked && IsZeroSetting(s))
        s = QStringLiteral("1");
    else if (!ticked && isOne(s))
        s = QStringLiteral("0");
    else
        return false;
    saved(ctx);
    return true;
}

bool SaveSkipEMailAddresses(AppContext& ctx, bool labels, bool statements) {
    const QString noLabels = QStringLiteral(
        "Brelvano will NOT print Mailing Labels for students/families with E-Mail Addresses.");
    const QString noStatements = QStringLiteral(
        "Brelvano will NOT print Statements for students/families with E-Mail Addresses.");
    // The first digit is 1 when labels are skipped and 2 when they are not; the second is 1 when
    // statements are skipped and 0 when they are not. Skipping statements alone thus gives "21".
    // SkipEMailChecksFor reads the same four codes back and must change along with them.
    QString code;
    QString text;
    if (labels && statements) {
        code = QStringLiteral("11");
        text = noLabels + CrLf + QStringLiteral("Also, it will NOT print Statements for "
                                                "students/families with E-Mail Addresses.");
    } else if (labels) {
        code = QStringLiteral("10");
        text = noLabels;
    } else if (statements) {
        code = QStringLiteral("21");
        text = noStatements;
    } else {
        code = QStringLiteral("20");
        text = QStringLiteral("Brelvano will print Mailing Labels and Statements for "
                              "students/families with E-Mail Addresses.");
    }
    slot(ctx, 15) = code;
    ctx.dialogs().message(
        MessageSpec{QStringLiteral("Configuration Set"), text, Icon::None, Buttons::OK});
    return saved(ctx, false);
}

SkipEMailChecks SkipEMailChecksFor(const QString& code) {
    const QString c = code.trimmed();
    if (c == QLatin1String("10"))
        return {true, false};
    if (c == QLatin1String("11"))
        return {true, true};
    if (c == QLatin1String("21"))
        return {false, true};
    // "20" and any unknown code both leave the two boxes unticked.
    return {false, false};
}

bool SaveCommPort(AppContext& ctx, const QString& port) {
    slot(ctx, 12) = port;
    return saved(ctx);
}

bool SavePhoneLabels(AppContext& ctx, const QString& label1, const QString& label2,
                     const QString& label3) {
    const QString labels[3] = {label1, label2, label3};
    // All three labels are checked before the slot is touched, so a refusal leaves the old
    // captions in place. The first bad label ends the check, and only its problem is shown.
    for (const QString& l : labels) {
        QString problem;
        if (l.startsWith(QLatin1Char(' ')))
            problem = QStringLiteral("You can not begin a label with a space.");
        else if (l.isEmpty())
            problem = QStringLiteral("You must make an entry in each text box.");
        if (!problem.isEmpty()) {
            ctx.dialogs().message(MessageSpec{QStringLiteral("Phone Labels"), problem,
                                              Icon::Critical, Buttons::OK});
            return false;
        }
    }
    // The labels are stored as one text, with the padding keeping them apart: "Home", "Work" and
    // "Cell" begin at positions 0, 10 and 20.
    QString joined;
    for (const QString& l : labels)
        joined += legacy::padTo(l, 10);
    slot(ctx, 13) = joined;
    // Sent after the slot is set, so a window that reads the captions in answer finds the new
    // ones.
    emit ctx.state.phoneLabelsChanged();
    return saved(ctx);
}

bool AllianceAchChosen(const ConfigState& c) {
    // Anything other than 1 counts as Alliance ACH, including a slot that was never set.
    return !isOne(c.ConfigOptions[17]);
}

bool SaveEftProcessor(AppContext& ctx, bool allianceAch) {
    // The slot and EftProcessorCode describe the same choice and are changed together: "2" goes
    // with "ACH", "1" with "SPS".
    slot(ctx, 17) = allianceAch ? QStringLiteral("2") : QStringLiteral("1");
    ctx.state.config.EftProcessorCode = allianceAch ? QStringLiteral("ACH") : QStringLiteral("SPS");
    return saved(ctx);
}

bool TogglePayAssist(AppContext& ctx) {
    QString& s = slot(ctx, 14);
    s = IsZeroSetting(s) ? QStringLiteral("1") : QStringLiteral("0");
    return saved(ctx, false);
}

bool SaveCreditBalances(AppContext& ctx, bool exclude) {
    slot(ctx, 18) = exclude ? QStringLiteral("1") : QStringLiteral("0");
    return saved(ctx);
}

bool IsVistaTheme(const ConfigState& c) {
    return c.ThemeCode.startsWith(QLatin1Char('6'));
}

bool SaveTheme(AppContext& ctx, bool vista) {
    const QString path = resolveCase(ctx.state.folders.DataRoot, QStringLiteral("Theme.ini"));
    LegacyTextWriter w;
    // The first character carries the choice, since IsVistaTheme looks only for a leading "6".
    // ThemeCode in the state is not touched here.
    w.writeFields({vista ? QStringLiteral("6xxxx") : QStringLiteral("5xxxx")});
    QString error;
    if (!w.save(path, false, &error)) {
        ReportFileProblem(ctx, QStringLiteral("write"), path, error);
        return false;
    }
    ctx.dialogs().message(
        MessageSpec{QStringLiteral("Brelvano Configuration Message"),
                    QStringLiteral("Thank you for setting this new operating system configuration."),
                    Icon::None, Buttons::OK});
    return true;
}

// --- card and EFT access ------------------------------------------------------------

QString CardKeyFilePath(const ProgramState& state) {
    return resolveCase(state.folders.ProgramFolder, QStringLiteral("BVWCard.key"));
}

namespace {

std::optional<QByteArray> cardKey(AppContext& ctx) {
    const QString path = CardKeyFilePath(ctx.state);
    QFile f(path);
    // A new key is made only when there is no file. A key that exists but can't be read, or has
    // the wrong length, gives nullopt instead, because a fresh key would change the password
    // derived from it.
    if (!f.exists()) {
        QByteArray key(CardKeyLength, '\0');
        QRandomGenerator::system()->generate(key.begin(), key.end());
        QString error;
        // The key is handed out only once it is on disk; otherwise a password could be shown that
        // no later run could derive again.
        if (!replaceFileAtomically(path, key, true, &error)) {
            ReportFileProblem(ctx, QStringLiteral("make"), path, error);
            return std::nullopt;
        }
        return key;
    }
    QString why;
    if (!OpenDataFile(f, QIODevice::ReadOnly, &why)) {
        ReportFileProblem(ctx, QStringLiteral("read"), path, why);
        return std::nullopt;
    }
    const QByteArray key = f.readAll();
    f.close();
    if (key.size() != CardKeyLength) {
        ReportFileProblem(ctx, QStringLiteral("read"), path,
                          QStringLiteral("The key in it is damaged."));
        return std::nullopt;
    }
    // A key left readable by others is closed to them.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Qt also reports the current user's rights as ReadUser and WriteUser, so these are masked out
    // along with the owner's. Without that, a file already limited to its owner could still look
    // open to others.
    if ((QFileInfo(path).permissions() & ~(ownerOnly | QFileDevice::ReadUser |
                                           QFileDevice::WriteUser)) != 0)
        QFile::setPermissions(path, ownerOnly);
    return key;
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
    // Equal sizes are needed before the loop, which indexes b by the length of a.
    if (a.size() != b.size())
        return false;
    // Differences are gathered over the full length rather than returning at the first one, so the
    // time taken does not tell where the texts part. One differing bit leaves diff nonzero.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

std::optional<QString> DeriveCardEftPassword(AppContext& ctx) {
    const auto key = cardKey(ctx);
    if (!key)
        return std::nullopt;
    const ConfigState& c = ctx.state.config;
    const QString first = c.SchoolName.left(1);
    // The newline keeps the letter and the number apart: a school "Dance" with number 42 gives
    // "D", newline, "42". Changing the first letter, the number or the key file changes the
    // password.
    const QByteArray message =
        first.toUtf8() + '\n' + QByteArray::number(c.SystemSettingsNumber);
    const QByteArray mac =
        QMessageAuthenticationCode::hash(message, *key, QCryptographicHash::Sha256);
    // The first eight bytes of the hash form one number, highest byte first: 0x01 then 0x02 gives
    // 258. The cast to unsigned keeps bytes above 127 from being extended as negative numbers.
    quint64 n = 0;
    for (int i = 0; i < 8; ++i)
        n = (n << 8) | static_cast<unsigned char>(mac[i]);
    // The remainder keeps the last ten decimal digits, so 12345678901234 gives 5678901234, and
    // zeros on the left make 42 into 0000000042. With an empty SchoolName the password is the ten
    // digits alone.
    return first + QString::number(n % 10000000000ULL).rightJustified(10, QLatin1Char('0'));
}

void ShowCardEftPasswordOnce(AppContext& ctx, const QString& password) {
    ctx.dialogs().beep();
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Credit Card Access PassWord"),
        QStringLiteral("               Your Credit Card/EFT Access PassWord is: ") + password +
            CrLf + CrLf + QStringLiteral("IMPORTANT WARNING:") + CrLf +
            QStringLiteral("   This is the ONLY time Brelvano will release this PassWord!!") + CrLf +
            QStringLiteral("   Once you click Ok, Brelvano will never again release this PassWord "
                           "to anyone!") +
            CrLf + QStringLiteral("   Please write it down and keep it in a safe place!!") + CrLf +
            CrLf + QStringLiteral("(See Page 5-23 in your User Manual.)"),
        Icon::Exclamation, Buttons::OK});
    ctx.dialogs().beep();
    // Set after the box has been closed, then saved. This function does not test the flag itself,
    // so showing the password only once depends on the caller checking it first.
    ctx.state.config.CardPasswordShown = true;
    SaveConfiguration(ctx);
}

bool CheckCardEftEntry(AppContext& ctx, const QString& entry,
                       const std::optional<QString>& password) {
    // With no password available or an empty entry the answer is no. The entry is compared as
    // typed, so case and blanks count.
    const bool right = password && !entry.isEmpty() &&
                       equalInConstantTime(entry.toUtf8(), password->toUtf8());
    // The access level is passed back unchanged. A wrong entry also takes away a right granted
    // earlier in the session.
    ctx.state.setAccess(ctx.state.access.AccessLevel, right);
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Credit Card Access"),
        right ? QStringLiteral("You have EFT and Credit Card Access this session.")
              : QStringLiteral("You do NOT have EFT or Credit Card Access this session."),
        Icon::None, Buttons::OK});
    return right;
}

} // namespace bv
