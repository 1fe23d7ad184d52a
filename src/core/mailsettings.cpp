#include "core/mailsettings.h"

#include "core/values/legacy.h"
#include "core/files/paths.h"
#include "core/settings.h"

#include <QFileInfo>
#include <algorithm>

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
