#include "core/mailsettings.h"

#include "core/values/legacy.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/settings.h"
#include "core/files/textfiles.h"

#include <QFile>

#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace bv {

QString MailSettingsFilePath(const QString& programFolder) {
    return resolveCase(programFolder, QStringLiteral("BVWMail.INI"));
}

std::optional<MailSettings> ReadMailSettingsFile(const QString& path) {
    if (!QFileInfo::exists(path))
        return std::nullopt;
    bool ok = false;
    const QStringList lines = ReadTextLines(path, &ok);
    if (!ok)
        return std::nullopt;
    MailSettings m;
    auto value = [&](int pair) { return lines.value(2 * pair - 1); };
    // Numbers are read as their leading digits; the ports carry blanks around them.
    auto whole = [&](int pair) {
        const double v = std::clamp(legacy::Val(value(pair)), -2147483648.0, 2147483647.0);
        return int(legacy::roundHalfEven(v));
    };
    for (int pair = 1; pair <= 13 && 2 * pair - 2 < lines.size(); ++pair)
        m.MailHeaders << lines[2 * pair - 2];
    m.FromAddress = value(1);
    m.MailServer = value(2);
    m.SmtpAuthentication = value(3);
    m.SmtpAccount = value(4);
    m.SmtpPassword = value(5);
    m.UseApop = value(6);
    m.MailPort = whole(7);
    m.MaxContinuousMails = whole(8);
    m.MailPauseSeconds = legacy::Val(value(9));
    m.MailOptionFlags = value(10);
    m.PopServer = value(11);
    m.PopPort = whole(12);
    m.ReplyToAddress = value(13);
    return m;
}

void ApplyMailBatchDefaults(MailSettings& mail) {
    if (mail.MaxContinuousMails == 0) {
        mail.MaxContinuousMails = 21;
        mail.MailPauseSeconds = 2.5;
    }
}

} // namespace bv

namespace bv {

namespace {

const char* const kStandardHeaders[13] = {
    "[E-Mail Address]", "[SMTP Server]", "[Requires Authentication]", "[Account Name]",
    "[*****]", "[Use APOP]", "[Port]", "[Max Continuous E-Mails]", "[E-Mail Pause Time]",
    "[Option Flags]", "[POP3 Mail Server]", "[POP3 Port]", "[Reply To Address]"};

QString portText(int port) {
    return QLatin1Char(' ') + QString::number(port) + QLatin1Char(' ');
}

} // namespace

QByteArray MailSettingsFileData(const MailSettings& m) {
    LegacyTextWriter w;
    const QStringList values{m.FromAddress,
                             m.MailServer,
                             m.SmtpAuthentication,
                             m.SmtpAccount,
                             m.SmtpPassword,
                             m.UseApop,
                             portText(m.MailPort),
                             LegacyTextWriter::numberText(m.MaxContinuousMails),
                             LegacyTextWriter::numberText(m.MailPauseSeconds),
                             m.MailOptionFlags,
                             m.PopServer,
                             portText(m.PopPort),
                             m.ReplyToAddress};
    for (int pair = 0; pair < 13; ++pair) {
        const QString header = pair < 6 && pair < m.MailHeaders.size()
                                   ? m.MailHeaders.at(pair)
                                   : QString::fromLatin1(kStandardHeaders[pair]);
        w.writeLine(header);
        w.writeLine(values.at(pair));
    }
    return w.data();
}

namespace {
// Headers 1 to 6 as read, 7 to 13 standard, as the file is written.
MailSettings& standardised(MailSettings& m) {
    while (m.MailHeaders.size() < 13)
        m.MailHeaders << QString::fromLatin1(kStandardHeaders[m.MailHeaders.size()]);
    for (int pair = 6; pair < 13; ++pair)
        m.MailHeaders[pair] = QString::fromLatin1(kStandardHeaders[pair]);
    return m;
}
} // namespace

bool SaveMailSettings(MailSettings& m, const QString& programFolder, QString* error) {
    standardised(m);
    return replaceFileAtomically(MailSettingsFilePath(programFolder), MailSettingsFileData(m),
                                 /*ownerOnly=*/true, error);
}

bool WriteMailTemplate(MailSettings& m, const QString& programFolder, QString* error) {
    LegacyTextWriter w;
    const QStringList lines{"[E-Mail Address]", "Your E-Mail Address?", "[SMTP Server]",
                            "Your SMTP Server?", "[Requires Authentication]", "0",
                            "[Account Name]", "Your E-Mail Account?", "[*****]", "Password?",
                            "[Use APOP]", m.UseApop, "[Port]", portText(25), "[Config 2]", "0",
                            "[Config 3]", "0", "[Config 4]", "0", "[Config 5]", "0",
                            "[Pop Port]", "0", "[Reply To Address]", "-"};
    for (const QString& l : lines)
        w.writeLine(l);
    m.MailPort = 25;
    return replaceFileAtomically(MailSettingsFilePath(programFolder), w.data(), true, error);
}

namespace {

// What is wrong with a settings file that is there; empty when it has the shape.
QString mailFileDamage(const QByteArray& bytes) {
    // Text has no control character but its line breaks and tabs.
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\r' && c != '\n' && c != '\t') || u == 0x7F)
            return QStringLiteral("it holds bytes that are not text");
    }
    const QStringList lines = SplitTextLines(bytes);
    // Written back, anything past the 26 lines would be lost.
    if (lines.size() < 24 || lines.size() > 26)
        return QStringLiteral("it holds %1 lines, where the mail settings take 26").arg(lines.size());
    for (int line = 0; line < 24; line += 2) {
        const QString header = lines[line].trimmed();
        if (!header.startsWith(QLatin1Char('[')) || !header.endsWith(QLatin1Char(']')))
            return QStringLiteral("line %1 should be a header such as %2 but reads \"%3\"")
                .arg(line + 1)
                .arg(QString::fromLatin1(kStandardHeaders[line / 2]))
                .arg(lines[line].left(40));
    }
    // A number its setting cannot hold would be written back changed.
    constexpr double single = std::numeric_limits<float>::max();
    const struct {
        int line; // 1-based, the value line of its pair
        const char* what;
        bool whole;
        double low, high;
        const char* range;
    } numbers[] = {
        {14, "a port", true, 0, 65535, "0 to 65535"},
        {16, "a count of e-mails", true, -32768, 32767, "-32768 to 32767"},
        {18, "a pause", false, -single, single, "-3.4E+38 to 3.4E+38"},
        {24, "a port", true, 0, 65535, "0 to 65535"},
    };
    for (const auto& n : numbers) {
        const QString text = lines[n.line - 1];
        // A number and nothing else: what follows it would be lost in the rewrite.
        bool figure = text.trimmed().isEmpty();
        if (!figure)
            text.trimmed().toDouble(&figure);
        if (!figure)
            return QStringLiteral("line %1 reads \"%2\", which is not %3")
                .arg(n.line)
                .arg(text.trimmed().left(40), QLatin1String(n.what));
        double v = legacy::Val(text);
        if (n.whole && v >= n.low - 1 && v <= n.high + 1)
            v = double(legacy::roundHalfEven(v));
        if (!(v >= n.low && v <= n.high))
            return QStringLiteral("line %1 reads \"%2\", outside the range of %3 (%4)")
                .arg(n.line)
                .arg(text.trimmed().left(40), QLatin1String(n.what), QLatin1String(n.range));
    }
    return QString();
}

} // namespace

bool LoadMailSettings(MailSettings& m, const QString& programFolder, QString* error,
                      MailSettingsDamage* damage) {
    const QString path = MailSettingsFilePath(programFolder);
    const QFileInfo info(path);
    QByteArray onDisk;
    if (!info.exists() || info.size() < 2) {
        if (!WriteMailTemplate(m, programFolder, error))
            return false;
    } else {
        // Read through the gate: a name that is no plain file is not waited on.
        QFile f(path);
        if (!OpenDataFile(f, QIODevice::ReadOnly, error))
            return false;
        onDisk = f.readAll();
        f.close();
        KeepOwnerOnly(path);
        // A damaged file is kept as it is: its settings are read as far as they
        // go, and only the user's own save in the configuration writes it anew.
        // One copy of one damage: a start that meets the same bytes again
        // names the copy kept before.
        if (const QString wrong = mailFileDamage(onDisk); !wrong.isEmpty()) {
            const QString copy = KeepDamagedCopy(path, error);
            if (copy.isEmpty())
                return false;
            m = ReadMailSettingsFile(path).value_or(MailSettings{});
            ApplyMailBatchDefaults(m);
            while (m.MailHeaders.size() < 13)
                m.MailHeaders << QString::fromLatin1(kStandardHeaders[m.MailHeaders.size()]);
            m.MailHeaders[4] = QStringLiteral("[*****]");
            if (damage)
                *damage = {wrong, copy};
            return true;
        }
    }
    auto read = [&]() -> bool {
        const auto found = ReadMailSettingsFile(path);
        if (!found) {
            if (error)
                *error = QStringLiteral("The file could not be read.");
            return false;
        }
        m = *found;
        return true;
    };
    // Written back in the standard form only where it differs: a whole file
    // in that form is left as it is.
    auto save = [&]() {
        MailSettings standard = m;
        return MailSettingsFileData(standardised(standard)) == onDisk ||
               SaveMailSettings(m, programFolder, error);
    };
    if (!read() || !save() || !read())
        return false;
    if (m.MaxContinuousMails == 0) {
        ApplyMailBatchDefaults(m);
        if (!SaveMailSettings(m, programFolder, error))
            return false;
    }
    while (m.MailHeaders.size() < 13)
        m.MailHeaders << QString::fromLatin1(kStandardHeaders[m.MailHeaders.size()]);
    if (m.MailHeaders.at(5) != QLatin1String("[Use APOP]")) {
        m.MailHeaders[5] = QStringLiteral("[Use APOP]");
        m.MailHeaders[4] = QStringLiteral("[*****]");
        if (!SaveMailSettings(m, programFolder, error))
            return false;
    }
    m.MailHeaders[4] = QStringLiteral("[*****]");
    return true;
}

} // namespace bv
