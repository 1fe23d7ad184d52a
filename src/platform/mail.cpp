/*
 * Takes files and addresses into a mail message and tests them first. Methods report through
 * mailresult codes; a file that fails to open or read leaves the attachments and body as they
 * were. CheckAddresses also fills LastFailure.
 */
#include "platform/mail.h"

#include "platform/plainfile.h"

#include <QFile>

namespace bv::platform {

// The file is opened only to prove that it can be read; just its path is kept.
int SmtpObject::AddAttachment(const QString& path, int options) {
    Q_UNUSED(options);
    // A name that is no plain file (a named pipe) is refused without waiting on it.
    QFile file(path);
    if (!OpenPlainFile(file, QIODevice::ReadOnly))
        return mailresult::FileOpen;
    attachments_.append(path);
    return mailresult::Ok;
}

int SmtpObject::ImportBodyTextEx(const QString& path, int flags) {
    Q_UNUSED(flags);
    QFile file(path);
    if (!OpenPlainFile(file, QIODevice::ReadOnly))
        return mailresult::FileOpen;
    const QByteArray data = file.readAll();
    // An empty array can mean an empty file or a failed read, so error() decides before the body
    // is replaced.
    if (file.error() != QFileDevice::NoError)
        return mailresult::FileRead;
    BodyText = QString::fromUtf8(data);
    BodyFormat = 1;
    return mailresult::Ok;
}

// Swaps character for character, so the length stays and CR LF becomes two blanks.
QString OneLine(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return out;
}

// Stops at the first bad address, sender before recipients; an empty recipient list passes.
int SmtpObject::CheckAddresses() {
    const auto refused = [this](const QString& address, int result) {
        LastFailure = MailFailure{MailFailure::Cause::BadAddress, MailServer.trimmed(), MailPort,
                                  address.trimmed()};
        return result;
    };
    if (!IsSendableAddress(FromAddr.trimmed()))
        return refused(FromAddr, mailresult::SenderRefused);
    for (const MailRecipient& r : recipients_) {
        if (!IsSendableAddress(r.address.trimmed()))
            return refused(r.address, mailresult::RecipientRefused);
    }
    return mailresult::Ok;
}

// Callers trim first, since any blank refuses the address: "Ann <a@b>" fails.
bool IsSendableAddress(const QString& address) {
    if (address.isEmpty())
        return false;
    for (const QChar c : address) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSpace() || c == QLatin1Char('<') ||
            c == QLatin1Char('>'))
            return false;
    }
    return true;
}

} // namespace bv::platform
