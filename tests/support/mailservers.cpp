/*
 * Runs an SMTP server and a POP3 server as child processes for tests and takes apart the messages
 * that pass through them. Each server object keeps its files in its own temporary folder, starts
 * its process in the constructor and waits there for a line of output that shows it is up. What
 * the SMTP server took in is read back from numbered files in that folder, what the POP3 server
 * still holds from its mbox file. The message readers work on raw bytes with CRLF line ends, and
 * those for mailboxes and parts build on the one for a single header.
 */
#include "support/mailservers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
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

// Port 0 lets the system choose a number. The socket closes on return, which frees the number for
// whoever is to bind it but doesn't reserve it.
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
            // An empty marker takes the first line whatever it holds, which is how the SMTP
            // server's port is read.
            if (marker.isEmpty() || line.contains(marker))
                return line.trimmed();
        }
        // The 20 seconds start anew with each batch of output. The wait also fails when the
        // process has ended.
        if (!p.waitForReadyRead(20000)) {
            ADD_FAILURE() << "server did not start: " << seen.constData()
                          << p.readAllStandardError().constData();
            return {};
        }
    }
}

} // namespace

QByteArray ReceivedHeader(const QByteArray& message, const QByteArray& name) {
    QByteArray head = message.left(message.indexOf("\r\n\r\n"));
    // Folded lines are joined before the split, so that a value is whole on one line: "a\r\n b"
    // becomes "a b".
    head.replace("\r\n ", " ");
    head.replace("\r\n\t", " ");
    for (const QByteArray& line : head.split('\n')) {
        // The first header of that name wins, in any case of letters. For "Subject: Hi" the value
        // starts at 7 + 2 = 9, and trimming removes the "\r" that the split at "\n" leaves.
        if (line.toLower().startsWith(name.toLower() + ": "))
            return line.mid(name.size() + 2).trimmed();
    }
    return {};
}

namespace {

// RFC 2047 words (=?charset?B|Q?text?=) decoded; blanks between two words dropped.
QString DecodeWords(const QByteArray& text) {
    static const QRegularExpression word(QStringLiteral("=\\?([^?]+)\\?([bBqQ])\\?([^?]*)\\?="));
    const QString in = QString::fromLatin1(text);
    QString out;
    qsizetype at = 0;
    bool lastWasWord = false;
    for (auto it = word.globalMatch(in); it.hasNext();) {
        const auto m = it.next();
        const QString between = in.mid(at, m.capturedStart() - at);
        // Text between two words is kept unless it is only blanks: "=?utf-8?Q?a?= =?utf-8?Q?b?="
        // gives "ab", but "x =?utf-8?Q?b?=" gives "x b".
        if (!(lastWasWord && between.trimmed().isEmpty()))
            out += between;
        QByteArray bytes = m.captured(3).toLatin1();
        if (m.captured(2).compare(QLatin1String("b"), Qt::CaseInsensitive) == 0) {
            bytes = QByteArray::fromBase64(bytes);
        } else {
            // In Q text "_" is a blank and "=XX" a byte in hex. The underscores go first, so that
            // one written as "=5F" stays an underscore.
            bytes.replace('_', ' ');
            bytes = QByteArray::fromPercentEncoding(bytes, '=');
        }
        // A charset Qt doesn't know is read as Latin-1 rather than lost.
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        out += decoder.isValid() ? QString(decoder.decode(bytes)) : QString::fromLatin1(bytes);
        at = m.capturedEnd();
        lastWasWord = true;
    }
    return out + in.mid(at);
}

} // namespace

QList<Mailbox> ReceivedMailboxes(const QByteArray& message, const QByteArray& header) {
    const QByteArray value = ReceivedHeader(message, header);
    QList<Mailbox> out;
    QByteArray name, address;
    bool quoted = false, inAngle = false;
    auto finish = [&] {
        // An empty entry, as from an empty header or a trailing comma, adds nothing. The name is
        // trimmed because the blank between the closing quote and "<" was added to it.
        if (!name.trimmed().isEmpty() || !address.isEmpty())
            out << Mailbox{DecodeWords(name.trimmed()), QString::fromUtf8(address)};
        name.clear();
        address.clear();
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quoted) {
            // A backslash takes the next character as it is, so an escaped quote doesn't end the
            // name.
            if (c == '\\' && i + 1 < value.size())
                name += value[++i];
            else if (c == '"')
                quoted = false;
            else
                name += c;
        } else if (inAngle) {
            if (c == '>')
                inAngle = false;
            else
                address += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '<') {
            inAngle = true;
        } else if (c == ',') {
            finish();
        } else {
            name += c;
        }
    }
    // No comma follows the last mailbox, so it is finished here.
    finish();
    return out;
}

// Cuts the body at the boundary named in Content-Type, then reads each piece as a small message of
// its own. A message without a boundary has no parts and gives an empty list.
QList<ReceivedPart> ReceivedParts(const QByteArray& message) {
    const QRegularExpression boundaryParam(QStringLiteral("boundary=\"?([^\";]+)\"?"));
    const auto m = boundaryParam.match(QString::fromLatin1(ReceivedHeader(message, "Content-Type")));
    QList<ReceivedPart> out;
    if (!m.hasMatch())
        return out;
    const QByteArray boundary = "--" + m.captured(1).toLatin1();
    QList<QByteArray> pieces;
    qsizetype at = message.indexOf(boundary);
    while (at >= 0) {
        const qsizetype start = message.indexOf("\r\n", at) + 2;
        // The CRLF before a boundary belongs to the boundary, so it is searched for with it and
        // stays out of the part.
        const qsizetype next = message.indexOf("\r\n" + boundary, start);
        // The closing boundary has "--" after it and starts no part; a piece with no boundary
        // after it is not taken either.
        if (next < 0 || message.mid(at + boundary.size(), 2) == "--")
            break;
        pieces << message.mid(start, next - start);
        // Skips the CRLF, so that at points to the "--" of the next boundary as it did for the
        // first.
        at = next + 2;
    }
    for (const QByteArray& piece : pieces) {
        const qsizetype split = piece.indexOf("\r\n\r\n");
        // The blank line is put back because ReceivedHeader looks for it to find the end of the
        // headers.
        const QByteArray head = piece.left(split) + "\r\n\r\n";
        QByteArray body = piece.mid(split + 4);
        if (ReceivedHeader(head, "Content-Transfer-Encoding").toLower() == "base64")
            body = QByteArray::fromBase64(body);
        out << ReceivedPart{ReceivedHeader(head, "Content-Type"), body};
    }
    return out;
}

QString TestCaFile() {
    return SupportFile(QStringLiteral("mailcerts/ca.pem"));
}

int ClosedPort() {
    return FreePort();
}

// Turns the options into arguments for the script, which gets dir_ as its output folder;
// received() and loginAttempts() read from there.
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
    for (const QString& a : o.refuseRcptLater)
        args << QStringLiteral("--refuse-rcpt-later") << a;
    // Without --port the script picks its own; either way the port is read back from its output.
    if (o.port)
        args << QStringLiteral("--port") << QString::number(o.port);
    process_.start(QStringLiteral("/usr/bin/python3"), args);
    if (!process_.waitForStarted(20000)) {
        ADD_FAILURE() << "python3 did not start";
        return;
    }
    // The first line of output is the port number. If none came, the text is empty and port_
    // becomes 0.
    port_ = WaitForLine(process_, QProcess::StandardOutput, QByteArray()).toInt();
}

TestSmtpServer::~TestSmtpServer() {
    if (process_.state() != QProcess::NotRunning) {
        // The end of its standard input is the server's signal to stop; it is killed only if it is
        // still running after 10 seconds.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

QList<TestSmtpServer::Received> TestSmtpServer::received() const {
    QList<Received> out;
    // Messages are numbered from 1, and the first number without both files ends the list.
    for (int i = 1;; ++i) {
        QFile eml(dir_.filePath(QString::number(i) + QStringLiteral(".eml")));
        QFile env(dir_.filePath(QString::number(i) + QStringLiteral(".env")));
        if (!eml.open(QIODevice::ReadOnly) || !env.open(QIODevice::ReadOnly))
            break;
        Received r;
        r.data = eml.readAll();
        // Skipping empty parts drops the one after the last line end, so the last entry is the
        // AUTH line. The first is the sender, and what remains between them are the recipients.
        QStringList lines = QString::fromUtf8(env.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        r.mailFrom = lines.takeFirst();
        r.authenticated = lines.takeLast() == QLatin1String("AUTH True");
        r.rcptTo = lines;
        out << r;
    }
    return out;
}

int TestSmtpServer::loginAttempts() const {
    QFile logins(dir_.filePath(QStringLiteral("logins")));
    if (!logins.open(QIODevice::ReadOnly))
        return 0;
    return int(logins.readAll().count('\n'));
}

// Writes the mailbox, the password file and the configuration before it starts dovecot, which
// reads them all from dir_.
TestPop3Server::TestPop3Server(const QString& user, const QString& password,
                               const QList<QByteArray>& messages)
    : user_(user), password_(password) {
    // The configuration below runs mail access under this account, so it must exist on the
    // machine.
    const passwd* pw = getpwnam("dovecot");
    if (!pw) {
        ADD_FAILURE() << "no dovecot user";
        return;
    }
    // A temporary folder is open to its owner only; the dovecot account must be able to pass
    // through it to the mailbox.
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
            // Text that ends in a line end splits into one empty piece too many: "a\nb\n" gives
            // "a", "b" and "".
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            for (const QByteArray& line : lines) {
                QByteArray l = line;
                // In an mbox file a line starting with "From " begins a message. Such a line
                // within a message gets one more ">", also after others: "From x" becomes ">From
                // x", and ">From x" becomes ">>From x". messagesLeft() counts by the same rule.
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
    // The server needs to own the folders as well as the file, to make its lock files and to
    // rewrite the mailbox after a deletion. Changing the owner takes root's rights.
    for (const QString& p : {root + QStringLiteral("/mail"), root + QStringLiteral("/mail/") + user, mbox_}) {
        if (chown(QFile::encodeName(p).constData(), pw->pw_uid, pw->pw_gid) != 0)
            ADD_FAILURE() << "chown failed";
    }
    {
        QFile users(root + QStringLiteral("/users"));
        users.open(QIODevice::WriteOnly);
        // The password is stored in plain text because APOP's digest can be checked only against
        // the password itself.
        users.write((user + QStringLiteral(":{PLAIN}") + password + QStringLiteral(":::::\n")).toUtf8());
    }
    port_ = FreePort();
    // The first arg call fills %1 to %3 and the second %4, while %u is left for dovecot to replace
    // with the user. Listeners with port 0 are switched off, so only POP3 on port_ remains.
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
    // With -F dovecot stays in the foreground, so process_ is the master itself and can be stopped
    // by the destructor.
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
        // The master gets the chance to stop its own child processes; killing it is the last
        // resort.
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
