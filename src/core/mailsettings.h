#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace bv {

// The school's mail account as BVWMail.INI of the program folder holds it:
// thirteen pairs of a header line and a value line, values as plain text.
struct MailSettings {
    QString FromAddress;
    QString MailServer;
    QString SmtpAuthentication; // "1": the server wants a login
    QString SmtpAccount;
    QString SmtpPassword;
    QString UseApop;
    int MailPort = 0;
    int MaxContinuousMails = 0;
    double MailPauseSeconds = 0;
    QString MailOptionFlags;
    QString PopServer;
    int PopPort = 0;
    QString ReplyToAddress;
    QStringList MailHeaders; // the header lines as read, pair 1 first
};

QString MailSettingsFilePath(const QString& programFolder);

// Reads the file line by line, so that a value holding a comma or a double
// quote stays whole. Pairs the file lacks keep their empty values; nullopt when
// the file is missing or cannot be read.
std::optional<MailSettings> ReadMailSettingsFile(const QString& path);

// A batch size of 0 means the defaults: 21 messages, then a pause of 2.5 seconds.
void ApplyMailBatchDefaults(MailSettings& mail);

// The file's 26 lines from the settings: headers 1 to 6 as read, 7 to 13 standard.
QByteArray MailSettingsFileData(const MailSettings& mail);
// Rewrites the whole file, readable by the owner only. False with the reason.
bool SaveMailSettings(MailSettings& mail, const QString& programFolder, QString* error = nullptr);
// The template of a new installation; MailPort becomes 25.
bool WriteMailTemplate(MailSettings& mail, const QString& programFolder, QString* error = nullptr);
// A file that is there but is not in the settings' shape: what is wrong with
// it, and the copy it is kept as.
struct MailSettingsDamage {
    QString text;
    QString keptAs;
};
// Start-up: reads the file (the template when it is missing or nearly empty),
// writes it back in the standard form and repairs an earlier form. An existing
// file is made readable by the owner only. A damaged one (fewer than the 24
// lines of the first twelve pairs, a header line that is no "[...]" header,
// bytes that are no text, a port, count or pause its setting cannot hold) is
// read as far as it goes but neither rewritten nor repaired: it is kept as
// BVWMail.INI.damaged (KeepDamagedCopy: a copy of the same bytes is kept once)
// and `damage` tells. False with the reason when it could
// not be read, written or kept.
bool LoadMailSettings(MailSettings& mail, const QString& programFolder, QString* error = nullptr,
                      MailSettingsDamage* damage = nullptr);

} // namespace bv
