#pragma once

#include "platform/mail.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace bv::test {

// Records every mail object made and everything sent; answers Connect, Send,
// AddAttachment and the compose window from scripts (0 / send when a script is empty).
class FakeMail : public platform::MailFactory {
public:
    struct Sent {
        QString server;
        int port = 0;
        QString fromAddr, from, subject, body;
        int bodyFormat = 0;
        QList<platform::MailRecipient> recipients;
        QStringList attachments;
        QString replyToName, replyToAddress;
        int authMode = 0;
        QString account, password;
        int optionFlags = 0;
        QString logFile;
        int result = 0;
    };
    struct Compose {
        bool send = true;
        QString subject;
        QString body;
    };

    std::unique_ptr<platform::SmtpObject> makeSmtp() override;
    std::unique_ptr<platform::Pop3Object> makePop3() override;

    QList<int> connectResults;    // one per Connect, in order
    QList<int> sendResults;       // one per Send that reaches the server
    QList<int> attachmentResults; // one per AddAttachment that the fake answers
    QList<Compose> composes;      // one per compose window
    // Why a Connect or Send that returns the number failed (none when absent).
    QHash<int, platform::MailFailure> failures;

    // The mailbox the POP3 objects read: headers of messages 1..popMessages;
    // the header download of message popHeaderFailAt fails with -5.
    int popMessages = 0;
    int popHeaderFailAt = 0;

    QList<Sent> sends;      // every Send, with its result
    QStringList events;     // "Connect 0", "Send a@b 0", "Disconnect", "Compose <caption>"
    QStringList captions;   // of the compose windows
    int smtpMade = 0;
    int smtpAlive = 0;      // objects not yet released

    // The addresses of the sends that succeeded, in order.
    QStringList sentTo() const;
};

} // namespace bv::test
