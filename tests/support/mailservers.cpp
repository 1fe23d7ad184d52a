#include "support/mailservers.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace bv::test {

namespace {

QString SupportFile(const QString& name) {
    return QStringLiteral(BV_SOURCE_DIR "/tests/support/") + name;
}

int FreePort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Reads the process's output until a line satisfies ready; the line, or "" when it ended.
QByteArray WaitForLine(QProcess& p, QProcess::ProcessChannel channel, const QByteArray& marker) {
    p.setReadChannel(channel);
    QByteArray seen;
    while (true) {
        while (p.canReadLine()) {
            const QByteArray line = p.readLine();
            seen += line;
            if (marker.isEmpty() || line.contains(marker))
                return line.trimmed();
        }
        if (!p.waitForReadyRead(20000)) {
            ADD_FAILURE() << "server did not start: " << seen.constData()
                          << p.readAllStandardError().constData();
            return {};
        }
    }
}

} // namespace

QString TestCaFile() {
    return SupportFile(QStringLiteral("mailcerts/ca.pem"));
}

int ClosedPort() {
    return FreePort();
}

TestSmtpServer::TestSmtpServer(Options o) {
    QStringList args{SupportFile(QStringLiteral("smtpserver.py")), QStringLiteral("--out"), dir_.path(),
                     QStringLiteral("--mode"), o.mode};
    const QString cert = o.untrustedCertificate ? QStringLiteral("other") : QStringLiteral("server");
    args << QStringLiteral("--cert") << SupportFile(QStringLiteral("mailcerts/") + cert + QStringLiteral(".pem"))
         << QStringLiteral("--key") << SupportFile(QStringLiteral("mailcerts/") + cert + QStringLiteral(".key"));
    if (!o.user.isEmpty())
        args << QStringLiteral("--user") << o.user << QStringLiteral("--password") << o.password;
    for (const QString& a : o.refuseFrom)
        args << QStringLiteral("--refuse-from") << a;
    for (const QString& a : o.refuseRcpt)
        args << QStringLiteral("--refuse-rcpt") << a;
    process_.start(QStringLiteral("/usr/bin/python3"), args);
    if (!process_.waitForStarted(20000)) {
        ADD_FAILURE() << "python3 did not start";
        return;
    }
    port_ = WaitForLine(process_, QProcess::StandardOutput, QByteArray()).toInt();
}

TestSmtpServer::~TestSmtpServer() {
    if (process_.state() != QProcess::NotRunning) {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

QList<TestSmtpServer::Received> TestSmtpServer::received() const {
    QList<Received> out;
    for (int i = 1;; ++i) {
        QFile eml(dir_.filePath(QString::number(i) + QStringLiteral(".eml")));
        QFile env(dir_.filePath(QString::number(i) + QStringLiteral(".env")));
        if (!eml.open(QIODevice::ReadOnly) || !env.open(QIODevice::ReadOnly))
            break;
        Received r;
        r.data = eml.readAll();
        QStringList lines = QString::fromUtf8(env.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        r.mailFrom = lines.takeFirst();
        r.authenticated = lines.takeLast() == QLatin1String("AUTH True");
        r.rcptTo = lines;
        out << r;
    }
    return out;
}

TestPop3Server::TestPop3Server(const QString& user, const QString& password,
                               const QList<QByteArray>& messages)
    : user_(user), password_(password) {
    const passwd* pw = getpwnam("dovecot");
    if (!pw) {
        ADD_FAILURE() << "no dovecot user";
        return;
    }
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup);
    const QString root = dir_.path();
    QDir(root).mkpath(QStringLiteral("run"));
    QDir(root).mkpath(QStringLiteral("mail/") + user);
    mbox_ = root + QStringLiteral("/mail/") + user + QStringLiteral("/inbox");
    {
        QFile box(mbox_);
        box.open(QIODevice::WriteOnly);
        for (const QByteArray& m : messages) {
            QByteArray text = m;
            text.replace("\r\n", "\n");
            QByteArray escaped;
            QList<QByteArray> lines = text.split('\n');
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            for (const QByteArray& line : lines) {
                QByteArray l = line;
                int i = 0;
                while (i < l.size() && l[i] == '>')
                    ++i;
                if (l.mid(i).startsWith("From "))
                    l.prepend('>');
                escaped += l + '\n';
            }
            box.write("From sender@example.com Sat Dec 12 00:00:00 2026\n" + escaped + "\n");
        }
    }
    for (const QString& p : {root + QStringLiteral("/mail"), root + QStringLiteral("/mail/") + user, mbox_}) {
        if (chown(QFile::encodeName(p).constData(), pw->pw_uid, pw->pw_gid) != 0)
            ADD_FAILURE() << "chown failed";
    }
    {
        QFile users(root + QStringLiteral("/users"));
        users.open(QIODevice::WriteOnly);
        users.write((user + QStringLiteral(":{PLAIN}") + password + QStringLiteral(":::::\n")).toUtf8());
    }
    port_ = FreePort();
    const QString conf = QStringLiteral(
                             "base_dir = %1/run\nstate_dir = %1/run\nlog_path = /dev/stderr\n"
                             "protocols = pop3\nlisten = 127.0.0.1\nssl = required\n"
                             "ssl_cert = <%2\nssl_key = <%3\nauth_mechanisms = plain apop\n"
                             "first_valid_uid = 1\n"
                             "mail_location = mbox:%1/mail/%u:INBOX=%1/mail/%u/inbox\n"
                             "passdb {\n  driver = passwd-file\n  args = scheme=PLAIN %1/users\n}\n"
                             "userdb {\n  driver = static\n  args = uid=dovecot gid=dovecot home=%1/mail/%u\n}\n"
                             "service pop3-login {\n  inet_listener pop3 {\n    address = 127.0.0.1\n    port = %4\n  }\n"
                             "  inet_listener pop3s {\n    port = 0\n  }\n}\n"
                             "service imap-login {\n  inet_listener imap {\n    port = 0\n  }\n"
                             "  inet_listener imaps {\n    port = 0\n  }\n}\n"
                             "service anvil {\n  chroot =\n}\nservice pop3-login {\n  chroot =\n}\n")
                             .arg(root, SupportFile(QStringLiteral("mailcerts/server.pem")),
                                  SupportFile(QStringLiteral("mailcerts/server.key")))
                             .arg(port_);
    {
        QFile f(root + QStringLiteral("/dovecot.conf"));
        f.open(QIODevice::WriteOnly);
        f.write(conf.toUtf8());
    }
    process_.start(QStringLiteral("/usr/sbin/dovecot"),
                   {QStringLiteral("-F"), QStringLiteral("-c"), root + QStringLiteral("/dovecot.conf")});
    if (!process_.waitForStarted(20000)) {
        ADD_FAILURE() << "dovecot did not start";
        return;
    }
    // The master logs this once its listeners are bound.
    WaitForLine(process_, QProcess::StandardError, QByteArrayLiteral("starting up"));
}

TestPop3Server::~TestPop3Server() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

int TestPop3Server::messagesLeft() const {
    QFile box(mbox_);
    if (!box.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    for (const QByteArray& line : box.readAll().split('\n')) {
        if (line.startsWith("From "))
            ++n;
    }
    return n;
}

} // namespace bv::test

namespace bv::test {

void TestPop3Server::logInWith(platform::Pop3Object& pop3) const {
    pop3.MailServer = QStringLiteral("127.0.0.1");
    pop3.MailPort = port_;
    pop3.Account = user_;
    pop3.PassWord = password_;
}

} // namespace bv::test
