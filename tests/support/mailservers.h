#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "platform/mail.h"

namespace bv::test {

// The certificate authority of the test servers' certificates.
QString TestCaFile();
// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

// aiosmtpd on 127.0.0.1 and a free port, for as long as the object lives.
class TestSmtpServer {
public:
    struct Options {
        QString mode = QStringLiteral("starttls"); // "starttls", "implicit", "plain"
        QString user{};                            // non-empty: a login is required
        QString password{};
        QStringList refuseFrom{};
        QStringList refuseRcpt{};
        bool untrustedCertificate = false; // a certificate no test CA signed
        QStringList refuseRcptLater{};     // refused for now (451)
        int port = 0;                      // 0: a free port; else this one (a server that comes up late)
    };
    explicit TestSmtpServer(Options options);
    TestSmtpServer() : TestSmtpServer(Options{}) {}
    ~TestSmtpServer();

    int port() const { return port_; }

    struct Received {
        QByteArray data; // the message as received
        QString mailFrom;
        QStringList rcptTo;
        bool authenticated = false;
    };
    QList<Received> received() const;
    // Logins tried so far, accepted or refused.
    int loginAttempts() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

// A mailbox of a received header: the display name unquoted, its encoded
// words decoded.
struct Mailbox {
    QString name;
    QString address;
    bool operator==(const Mailbox&) const = default;
};
inline void PrintTo(const Mailbox& m, std::ostream* os) {
    *os << '"' << m.name.toStdString() << "\" <" << m.address.toStdString() << '>';
}
// The value of a header of a received message, unfolded ("" when absent).
QByteArray ReceivedHeader(const QByteArray& message, const QByteArray& name);
QList<Mailbox> ReceivedMailboxes(const QByteArray& message, const QByteArray& header);
// The parts of a received multipart message: each part's headers and its
// body, base64 undone.
struct ReceivedPart {
    QByteArray contentType;
    QByteArray body;
};
QList<ReceivedPart> ReceivedParts(const QByteArray& message);

// dovecot's POP3 server on 127.0.0.1 and a free port, with STLS and APOP, one
// user whose mailbox holds the given messages (RFC 822 texts).
class TestPop3Server {
public:
    TestPop3Server(const QString& user, const QString& password, const QList<QByteArray>& messages);
    ~TestPop3Server();

    int port() const { return port_; }
    // Points a POP3 object at this server with the user's login.
    void logInWith(platform::Pop3Object& pop3) const;
    // Messages left in the mailbox (after a session that deleted some has ended).
    int messagesLeft() const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    QString mbox_;
    QString user_;
    QString password_;
};

} // namespace bv::test
