#pragma once

#include "platform/mail.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace bv::platform {

// The mail objects on libcurl (SMTP, SMTPS, STARTTLS, POP3, POP3S) with
// messages composed and parsed by GMime. Certificates and host names are
// always checked; caFile adds a certificate authority (tests bring their own).
struct MailOptions {
    QString caFile;
    int connectTimeoutMs = 30000;
    int idleTimeoutMs = 60000; // a transfer that stalls this long fails
    // Ports where TLS starts with the connection (tests move them to their servers).
    int smtpsPort = 465;
    int pop3sPort = 995;
};

class CurlMailFactory : public MailFactory {
public:
    explicit CurlMailFactory(MailOptions options = {}) : options_(std::move(options)) {}
    std::unique_ptr<SmtpObject> makeSmtp() override;
    std::unique_ptr<Pop3Object> makePop3() override;

private:
    MailOptions options_;
};

// The conversation as the log keeps it: commands and replies, one a line,
// with the arguments of AUTH, PASS and APOP (and the lines of a login that
// follow AUTH) replaced by "***". The file is readable by the owner only.
class MailTranscript {
public:
    void open(const QString& path);
    void client(const QByteArray& data);
    void server(const QByteArray& data);

    QString lastCommand; // the verb of the last command sent, upper case
    int lastReply = 0;   // the code of the last reply
    QString lastRefusal; // the last reply that said no (4xx, 5xx, -ERR) since open()
    bool authOffered = false;
    bool authSent = false;

private:
    void write(const char* direction, const QByteArray& line);
    QString path_;
    bool inLogin_ = false;
};

// The message as it goes on the wire (headers encoded, attachments base64).
// Empty with an error number when an attachment cannot be read.
QByteArray ComposeMessage(const SmtpObject& smtp, int* error);

// The result number for a failed transfer: curl's code and the last command.
int SmtpResultFor(int curlCode, const QString& lastCommand, bool resolved);
// Why a transfer to host:port failed: curl's code and what the server said.
MailFailure FailureFor(int curlCode, const MailTranscript& transcript, const QString& host, int port);

} // namespace bv::platform
