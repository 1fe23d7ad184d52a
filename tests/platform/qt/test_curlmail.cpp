/*
 * Runs the curl-based SMTP and POP3 objects against test servers on the local machine and checks
 * result codes, the messages that arrive and the session log. Most tests start a server, take a
 * filled-in SMTP object from MailEnv, change some of its fields, then connect or send and compare
 * what the server received. Options such as the implicit TLS port or the connect timeout have to
 * be set before MailEnv makes the object, because they are handed to the factory at that moment.
 * Tests that cover many outcomes use tables whose entries each get a new MailEnv.
 */
#include "platform/qt/curlmail.h"

#include "support/mailservers.h"
#include "support/pipeinplace.h"

#include <QFile>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bv::platform;
using bv::test::TestCaFile;
using bv::test::TestPop3Server;
using bv::test::TestSmtpServer;

namespace {

// Holds what one mail test needs: a temporary folder that is deleted with it, the mail options and
// a log path inside that folder. Objects made from it write their log there, so it should outlive
// them.
struct MailEnv {
    QTemporaryDir dir;
    // Starts from the test authority's certificate file; a server with an untrusted certificate is
    // refused in spite of it.
    MailOptions options{TestCaFile()};
    QString log() const { return dir.filePath(QStringLiteral("imap.log")); }
    // A log that cannot be opened reads as empty bytes.
    QByteArray logText() const {
        QFile f(log());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // Makes an object that can be sent as it is, with one To recipient. Tests that want other
    // recipients call Clear(3) first or add to this one. The factory ends with this call while the
    // returned object lives on.
    std::unique_ptr<SmtpObject> smtp(int port) {
        CurlMailFactory factory(options);
        auto s = factory.makeSmtp();
        s->MailServer = QStringLiteral("127.0.0.1");
        s->MailPort = port;
        s->FromAddr = QStringLiteral("office@school.example");
        s->From = QStringLiteral("Kellory Dance");
        s->Subject = QStringLiteral("Recital times");
        // The line with a single dot matters: in SMTP it would end the message early unless the
        // client escapes it, and "Bye" would be lost.
        s->BodyText = QStringLiteral("Dear parents,\r\nthe recital starts at 7.\r\n.\r\nBye");
        s->LogFile = log();
        s->AddRecipient(QStringLiteral("Ann Adams"), QStringLiteral("ann@example.com"), 1);
        return s;
    }
};

// The header block of a received message, unfolded.
QByteArray Headers(const QByteArray& message) {
    QByteArray h = message.left(message.indexOf("\r\n\r\n"));
    // A header continues on the next line when that line starts with a blank or a tab. Joining
    // them turns "To: a,\r\n b" into "To: a, b", so a search by line sees the whole value.
    h.replace("\r\n ", " ");
    h.replace("\r\n\t", " ");
    return h;
}

// Returns the value of the first header with exactly this name, or empty bytes when there is none.
// The name must start the line, so asking for "To" does not find "Reply-To". Splitting at the line
// feed leaves a carriage return at the end, which trimmed() removes.
QByteArray Header(const QByteArray& message, const QByteArray& name) {
    for (const QByteArray& line : Headers(message).split('\n')) {
        if (line.startsWith(name + ": "))
            return line.mid(name.size() + 2).trimmed();
    }
    return {};
}

} // namespace

// Sends one HTML message after a STARTTLS login, with names and a subject that hold non-ASCII
// letters and line breaks. A line break in such a field must not start a header of its own.
TEST(CurlMail, StartTlsLoginWithEncodedHeadersAndHtmlBody) {
    TestSmtpServer server({.mode = "starttls", .user = "office", .password = "s3cr,et pass"});
    MailEnv env;
    auto s = env.smtp(server.port());
    s->ESMTP_AuthMode = 1;
    s->ESMTP_Account = QStringLiteral("office");
    s->ESMTP_Password = QStringLiteral("s3cr,et pass");
    s->ReplyToName = QStringLiteral("Kellory Dance");
    s->ReplyToAddress = QStringLiteral("replies@school.example");
    s->Clear(3);
    s->AddRecipient(QStringLiteral("Zoë Ärger"), QStringLiteral("zoe@example.com"), 1);
    // Type 1 becomes a To header and type 2 a Cc header. The line break in this name turns into a
    // blank, and the name is then quoted, as the Cc check below shows.
    s->AddRecipient(QStringLiteral("Ann\nBcc: evil@example.com"), QStringLiteral("ann@example.com"), 2);
    s->Subject = QStringLiteral("Café night\r\nX-Injected: yes");
    s->BodyText = QStringLiteral("<html><body><p>Hello</p></body></html>");
    s->BodyFormat = 1;
    ASSERT_EQ(s->Connect(0), 0);
    ASSERT_EQ(s->Send(), 0);
    s->Disconnect(0);

    const auto got = server.received();
    ASSERT_EQ(got.size(), 1);
    const auto& m = got[0];
    EXPECT_TRUE(m.authenticated);
    EXPECT_EQ(m.mailFrom, "office@school.example");
    // The envelope lists both kinds of recipient, in the order they were added.
    EXPECT_EQ(m.rcptTo, QStringList({"zoe@example.com", "ann@example.com"}));
    EXPECT_EQ(Header(m.data, "From"), "Kellory Dance <office@school.example>");
    EXPECT_EQ(Header(m.data, "Reply-To"), "Kellory Dance <replies@school.example>");
    // Counted over the whole header block, since Header() would stop at the first match and hide a
    // second one.
    EXPECT_EQ(Headers(m.data).count("Reply-To:"), 1);
    const QByteArray to = Header(m.data, "To");
    EXPECT_TRUE(to.contains("=?")) << to.constData(); // the non-ASCII name is encoded
    EXPECT_TRUE(to.endsWith("<zoe@example.com>")) << to.constData();
    EXPECT_EQ(Header(m.data, "Cc"), "\"Ann Bcc: evil@example.com\" <ann@example.com>");
    // Both headers would exist here if the line breaks in the name or the subject had been passed
    // through.
    EXPECT_TRUE(Header(m.data, "Bcc").isEmpty());
    EXPECT_TRUE(Header(m.data, "X-Injected").isEmpty());
    EXPECT_TRUE(Header(m.data, "Subject").startsWith("=?")) << Header(m.data, "Subject").constData();
    EXPECT_TRUE(Header(m.data, "Content-Type").startsWith("text/html"));
    EXPECT_TRUE(m.data.contains("<p>Hello</p>"));

    const QByteArray log = env.logText();
    EXPECT_TRUE(log.contains("STARTTLS"));
    // The log shows that a login took place, while the password must not be readable in it.
    EXPECT_TRUE(log.contains("C: AUTH "));
    EXPECT_FALSE(log.contains("s3cr,et pass"));
    EXPECT_FALSE(log.contains(QByteArray("\0office\0s3cr,et pass", 21).toBase64()));
    EXPECT_FALSE(log.contains(QByteArray("s3cr,et pass").toBase64()));
    // The mask leaves just the read bits of group and others, so zero means that neither can read
    // the log.
    EXPECT_EQ(QFile(env.log()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
}

// Sends a file over a connection that is encrypted from the start and checks that its bytes arrive
// unchanged.
TEST(CurlMail, ImplicitTlsWithAttachment) {
    TestSmtpServer server({.mode = "implicit"});
    MailEnv env;
    // Naming the server's port as the implicit TLS port makes the client start TLS at once there
    // instead of asking for STARTTLS. It must be set before smtp() is called.
    env.options.smtpsPort = server.port();
    const QString path = env.dir.filePath(QStringLiteral("Statement 1.txt"));
    QByteArray content;
    // 300 bytes run through the values 0 to 255 and then 0 to 43, so NUL, line ends and bytes
    // above 127 are all in the file.
    for (int i = 0; i < 300; ++i)
        content.append(char(i % 256));
    {
        // The inner block closes the file, which puts the bytes on disk before the file is
        // attached.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    auto s = env.smtp(server.port());
    ASSERT_EQ(s->AddAttachment(path, 0), 0);
    // A missing file gives 10 and is not added; the message still goes with the first attachment
    // alone.
    EXPECT_EQ(s->AddAttachment(env.dir.filePath(QStringLiteral("missing.txt")), 0), 10);
    // No Connect came before, so Send opens the connection itself.
    ASSERT_EQ(s->Send(), 0);
    const auto got = server.received();
    ASSERT_EQ(got.size(), 1);
    const QByteArray& data = got[0].data;
    EXPECT_TRUE(Header(data, "Content-Type").startsWith("multipart/mixed"));
    EXPECT_TRUE(data.contains("filename=\"Statement 1.txt\"")) << data.constData();
    // The text part, dot line included, and the attachment's bytes come through.
    EXPECT_TRUE(data.contains("the recital starts at 7.\r\n.\r\nBye"));
    // The text part was found unencoded above, so the first base64 header belongs to the
    // attachment. Its data starts after the next blank line, hence the 4 for the two line ends,
    // and stops at the line end before the following boundary. fromBase64 skips the line breaks in
    // between.
    const qsizetype b = data.indexOf("Content-Transfer-Encoding: base64");
    ASSERT_GT(b, 0);
    const qsizetype start = data.indexOf("\r\n\r\n", b) + 4;
    const qsizetype end = data.indexOf("\r\n--", start);
    EXPECT_EQ(QByteArray::fromBase64(data.mid(start, end - start)), content);
    EXPECT_FALSE(env.logText().contains("STARTTLS"));
}

// Pins the number that Connect or Send returns for each kind of failure. Some causes share a
// number, such as 9 for a refused connection and for an untrusted certificate; FailuresSayWhy
// tells those apart.
TEST(CurlMail, ResultCodes) {
    struct Case {
        const char* what;
        int expected;
        std::function<int(MailEnv&)> run;
    };
    // Applies setup after the defaults of smtp(), so a case states just what differs, then sends
    // without a separate Connect.
    auto sendTo = [](MailEnv& env, TestSmtpServer& server, auto setup) {
        auto s = env.smtp(server.port());
        setup(*s);
        return s->Send();
    };
    const std::vector<Case> cases{
        {"unknown host", 17,
         [](MailEnv& env) {
             auto s = env.smtp(25);
             s->MailServer = QStringLiteral("no such host");
             return s->Send();
         }},
        {"no server", 15,
         [](MailEnv& env) {
             auto s = env.smtp(25);
             s->MailServer.clear();
             return s->Connect(0);
         }},
        {"refused connection", 9,
         [](MailEnv& env) { return env.smtp(bv::test::ClosedPort())->Send(); }},
        {"certificate of no known authority", 9,
         [&](MailEnv& env) {
             TestSmtpServer server({.mode = "implicit", .untrustedCertificate = true});
             env.options.smtpsPort = server.port();
             return env.smtp(server.port())->Send();
         }},
        {"sender refused", 7,
         [&](MailEnv& env) {
             // The refused address is the one smtp() puts in FromAddr, so the case needs no setup.
             TestSmtpServer server({.mode = "plain", .refuseFrom = {"office@school.example"}});
             return sendTo(env, server, [](SmtpObject&) {});
         }},
        {"one recipient refused: nobody gets it", 8,
         [&](MailEnv& env) {
             TestSmtpServer server({.mode = "plain", .refuseRcpt = {"bad@example.com"}});
             const int r = sendTo(env, server, [](SmtpObject& s) {
                 s.AddRecipient(QStringLiteral("Bad"), QStringLiteral("bad@example.com"), 2);
             });
             EXPECT_TRUE(server.received().isEmpty());
             return r;
         }},
        {"address with a blank", 8,
         [&](MailEnv& env) {
             // The server is not told to refuse anything here, so the 8 comes from the client's
             // own check of the address.
             TestSmtpServer server({.mode = "plain"});
             return sendTo(env, server, [](SmtpObject& s) {
                 s.AddRecipient(QStringLiteral("X"), QStringLiteral("a b@example.com"), 1);
             });
         }},
        {"address with an angle bracket", 8,
         [&](MailEnv& env) {
             // An angle bracket would close the address early in the RCPT TO:<...> command.
             TestSmtpServer server({.mode = "plain"});
             return sendTo(env, server, [](SmtpObject& s) {
                 s.AddRecipient(QStringLiteral("X"), QStringLiteral("a>@example.com"), 1);
             });
         }},
        {"login refused", 24,
         [&](MailEnv& env) {
             TestSmtpServer server({.mode = "starttls", .user = "office", .password = "right"});
             return sendTo(env, server, [](SmtpObject& s) {
                 s.ESMTP_AuthMode = 1;
                 s.ESMTP_Account = QStringLiteral("office");
                 s.ESMTP_Password = QStringLiteral("wrong");
             });
         }},
        {"login where no TLS is offered: no password leaves", 25,
         [&](MailEnv& env) {
             // The password is the right one, yet the login must fail with 25, because this server
             // offers no encryption. The log check confirms that no AUTH command was sent.
             TestSmtpServer server({.mode = "plain", .user = "office", .password = "right"});
             const int r = sendTo(env, server, [](SmtpObject& s) {
                 s.ESMTP_AuthMode = 1;
                 s.ESMTP_Account = QStringLiteral("office");
                 s.ESMTP_Password = QStringLiteral("right");
             });
             EXPECT_FALSE(env.logText().contains("C: AUTH"));
             return r;
         }},
        {"server that never greets", 22,
         [](MailEnv& env) {
             // The system completes the TCP connection for a listening socket even though nothing
             // here answers. The client therefore connects and waits for a greeting until the 300
             // ms run out. Port 0 lets the system pick a free port.
             QTcpServer silent;
             silent.listen(QHostAddress::LocalHost, 0);
             env.options.connectTimeoutMs = 300;
             return env.smtp(silent.serverPort())->Connect(0);
         }},
    };
    // Each case gets its own folder, options and log, so a changed port or timeout does not reach
    // the next one. The log is printed when a code differs.
    for (const Case& c : cases) {
        MailEnv env;
        EXPECT_EQ(c.run(env), c.expected) << c.what << env.logText().toStdString();
    }
}

// A text file goes as text, declaring the character set it is written in, so
// that it reads right when opened; any other file goes as bytes.
TEST(CurlMail, TextAttachmentsDeclareTheirCharacterSet) {
    const QString name = QStringLiteral("Zo\u00eb B\u00e4cker-\u00d8rsted");
    struct Case {
        const char* file;
        QByteArray bytes;
        QByteArray type; // how the part's Content-Type begins
        const char* charset; // what the bytes read as, nullptr for none
    };
    // A .txt file made of plain ASCII is declared us-ascii, valid UTF-8 is declared utf-8, and
    // other text is declared windows-1252. The extension may be in capitals. A NUL byte makes even
    // a .txt file go as bytes, and that array gets its length explicitly because the NUL would
    // otherwise end it. The literal with \xe4 is split because the "c" after it would be read as
    // another hex digit.
    const std::vector<Case> cases{
        {"S42Statement.txt", "Statement for Zo\xeb B\xe4" "cker-\xd8rsted\r\n", "text/plain; charset=windows-1252",
         "windows-1252"},
        {"AcctLedgerST42-09-03-2024.txt", "42 Adams, Ann - Account Ledger\r\n", "text/plain; charset=us-ascii",
         "us-ascii"},
        {"notes.TXT", "Notes for " + name.toUtf8() + "\r\n", "text/plain; charset=utf-8", "utf-8"},
        {"Flyer.pdf", "%PDF-1.4\r\n\xe4\x00\x01", "application/octet-stream", nullptr},
        {"nul.txt", QByteArray("a\0b", 3), "application/octet-stream", nullptr},
    };
    // Serves all the cases, which is why each one looks at the last message received.
    TestSmtpServer server({.mode = "plain"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MailEnv env;
        const QString path = env.dir.filePath(QString::fromLatin1(c.file));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        auto s = env.smtp(server.port());
        ASSERT_EQ(s->AddAttachment(path, 0), 0);
        ASSERT_EQ(s->Send(), 0);
        const QList<bv::test::ReceivedPart> parts = bv::test::ReceivedParts(server.received().last().data);
        // Part 0 is the body text that smtp() sets, part 1 the attachment.
        ASSERT_EQ(parts.size(), 2);
        EXPECT_TRUE(parts[1].contentType.startsWith(c.type)) << parts[1].contentType.constData();
        EXPECT_TRUE(parts[1].contentType.contains(c.file)) << parts[1].contentType.constData();
        EXPECT_EQ(parts[1].body, c.bytes);
        // Decodes the received bytes with the declared character set and compares them with the
        // text that was written. This fails if the label and the bytes disagree, even when the
        // bytes arrived intact. The decoder is checked first, since Qt may not know a given
        // character set.
        if (c.charset) {
            QStringDecoder declared(c.charset);
            ASSERT_TRUE(declared.isValid());
            // The letters of these files are the same in Latin-1 and Windows-1252.
            const QString written = QByteArray(c.charset) == "utf-8" ? QString::fromUtf8(c.bytes)
                                                                     : QString::fromLatin1(c.bytes);
            EXPECT_EQ(QString(declared.decode(parts[1].body)), written);
        }
    }
    // Read as UTF-8, the Windows-1252 statement would lose its letters.
    EXPECT_FALSE(QString::fromUtf8(cases[0].bytes).contains(name));
    EXPECT_TRUE(QString::fromLatin1(cases[0].bytes).contains(name));
}

// Why a Connect or Send failed: where it went wrong, and what the server said.
// What the mail reads or writes by name is never waited on when a named pipe
// stands in its place: a body or an attachment so named is refused at once,
// also when it became one after it was added, and a log so named is left
// unwritten while the message goes.
TEST(CurlMail, NothingWaitsOnANamedPipe) {
    TestSmtpServer server({.mode = "plain"});
    MailEnv env;
    const QString body = env.dir.filePath(QStringLiteral("Letter.htm"));
    const QString attachment = env.dir.filePath(QStringLiteral("Statement 1.txt"));
    // All three start as ordinary files, so the attachment can be added normally before pipes take
    // their places.
    for (const QString& path : {body, attachment, env.log()}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Dear parents,\r\n");
    }
    auto s = env.smtp(server.port());
    ASSERT_EQ(s->AddAttachment(attachment, 0), 0);
    // A fatal failure inside a helper ends just the helper; this macro ends the test as well.
    for (const QString& path : {body, attachment, env.log()})
        ASSERT_NO_FATAL_FAILURE(bv::test::PutPipeInPlaceOf(path));
    // The watches need the pipes to be there already and must be running before the mail calls
    // below.
    bv::test::PipeWatch bodyWatch(body), attachmentWatch(attachment), logWatch(env.log());

    EXPECT_EQ(s->ImportBodyTextEx(body, 6), 10);
    EXPECT_EQ(s->AddAttachment(attachment, 0), 10);
    // The attachment was an ordinary file when it was added and is a pipe now. Send has to look
    // again, and it returns 10 before any message reaches the server.
    EXPECT_EQ(s->Send(), 10);
    EXPECT_TRUE(server.received().isEmpty());
    // A new object carries no attachment, so the log is the only pipe left in its way. The message
    // must go although the log cannot be written.
    auto plain = env.smtp(server.port());
    EXPECT_EQ(plain->Send(), 0);
    EXPECT_EQ(server.received().size(), 1);

    EXPECT_FALSE(bodyWatch.stop()) << "the body was waited on";
    EXPECT_FALSE(attachmentWatch.stop()) << "the attachment was waited on";
    EXPECT_FALSE(logWatch.stop()) << "the log was waited on";
}

// Checks the details kept in LastFailure beside the result code: cause, host, port, the server's
// words and whether the failure is temporary.
TEST(CurlMail, FailuresSayWhy) {
    using Cause = MailFailure::Cause;
    struct Case {
        const char* what;
        int expected;
        Cause cause;
        const char* reply; // what the server said, "" for nothing
        // Returns the failure by value, because the mail object ends with the call. The port goes
        // out through the reference, since each case learns it only when its server starts.
        std::function<std::pair<int, MailFailure>(MailEnv&, int& port)> run;
    };
    auto sendTo = [](MailEnv& env, int port, auto setup) {
        auto s = env.smtp(port);
        setup(*s);
        const int r = s->Send();
        return std::pair{r, s->LastFailure};
    };
    const std::vector<Case> cases{
        {"nothing listens", 9, Cause::Unreachable, "",
         [](MailEnv& env, int& port) {
             // The port comes from ClosedPort, so the connection is refused without a server in
             // the test.
             port = bv::test::ClosedPort();
             auto s = env.smtp(port);
             const int r = s->Connect(0);
             EXPECT_EQ(s->Send(), r); // the failed Connect stands, and so does its cause
             return std::pair{r, s->LastFailure};
         }},
        {"a certificate of no known authority", 9, Cause::Untrusted, "",
         [&](MailEnv& env, int& port) {
             TestSmtpServer server({.mode = "implicit", .untrustedCertificate = true});
             port = server.port();
             env.options.smtpsPort = port;
             auto s = env.smtp(port);
             const int r = s->Connect(0);
             return std::pair{r, s->LastFailure};
         }},
        {"a recipient refused", 8, Cause::Refused, "550 5.1.1 no such user",
         [&](MailEnv& env, int& port) {
             TestSmtpServer server({.mode = "plain", .refuseRcpt = {"ann@example.com"}});
             port = server.port();
             return sendTo(env, port, [](SmtpObject&) {});
         }},
        {"a recipient refused for now", 8, Cause::Refused, "451 4.3.0 mailbox busy, try again later",
         [&](MailEnv& env, int& port) {
             TestSmtpServer server({.mode = "plain", .refuseRcptLater = {"ann@example.com"}});
             port = server.port();
             return sendTo(env, port, [](SmtpObject&) {});
         }},
        {"the sender refused", 7, Cause::Refused, "553 5.1.8 sender refused",
         [&](MailEnv& env, int& port) {
             TestSmtpServer server({.mode = "plain", .refuseFrom = {"office@school.example"}});
             port = server.port();
             return sendTo(env, port, [](SmtpObject&) {});
         }},
        {"a login refused", 24, Cause::Refused, "535 5.7.8 Authentication credentials invalid",
         [&](MailEnv& env, int& port) {
             TestSmtpServer server({.mode = "starttls", .user = "office", .password = "right"});
             port = server.port();
             return sendTo(env, port, [](SmtpObject& s) {
                 s.ESMTP_AuthMode = 1;
                 s.ESMTP_Account = QStringLiteral("office");
                 s.ESMTP_Password = QStringLiteral("wrong");
             });
         }},
        {"a login where no TLS is offered", 25, Cause::NoSecureLine, "",
         [&](MailEnv& env, int& port) {
             TestSmtpServer server({.mode = "plain", .user = "office", .password = "right"});
             port = server.port();
             return sendTo(env, port, [](SmtpObject& s) {
                 s.ESMTP_AuthMode = 1;
                 s.ESMTP_Account = QStringLiteral("office");
                 s.ESMTP_Password = QStringLiteral("right");
             });
         }},
        {"an address no server takes", 8, Cause::BadAddress, "a b@example.com",
         [&](MailEnv& env, int& port) {
             // For an address the client rejects itself, the reply field holds that address
             // instead of a server's answer.
             TestSmtpServer server({.mode = "plain"});
             port = server.port();
             return sendTo(env, port, [](SmtpObject& s) {
                 s.AddRecipient(QStringLiteral("X"), QStringLiteral("a b@example.com"), 1);
             });
         }},
        {"a server that never greets", 22, Cause::TimedOut, "",
         [](MailEnv& env, int& port) {
             QTcpServer silent;
             silent.listen(QHostAddress::LocalHost, 0);
             port = silent.serverPort();
             env.options.connectTimeoutMs = 300;
             auto s = env.smtp(port);
             const int r = s->Connect(0);
             return std::pair{r, s->LastFailure};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MailEnv env;
        int port = 0;
        const auto [result, failure] = c.run(env, port);
        EXPECT_EQ(result, c.expected) << env.logText().toStdString();
        EXPECT_EQ(failure.cause, c.cause);
        EXPECT_EQ(failure.host, "127.0.0.1");
        EXPECT_EQ(failure.port, port);
        EXPECT_EQ(failure.reply, c.reply);
        // Replies that begin with 4 are temporary in SMTP: 451 gives true, 550 gives false, and so
        // does an empty reply.
        EXPECT_EQ(failure.temporary(), QByteArray(c.reply).startsWith('4'));
    }
    // A name that is no host name is not looked up.
    MailEnv env;
    auto s = env.smtp(25);
    s->MailServer = QStringLiteral("no such host");
    EXPECT_EQ(s->Send(), 17);
    EXPECT_EQ(s->LastFailure.cause, Cause::UnknownHost);
    EXPECT_EQ(s->LastFailure.host, "no such host");
}

// A failed Connect is remembered: Send returns the same 9, and Disconnect may still be called
// afterwards.
TEST(CurlMail, SendAfterAFailedConnectSendsNothing) {
    MailEnv env;
    auto s = env.smtp(bv::test::ClosedPort());
    EXPECT_EQ(s->Connect(0), 9);
    EXPECT_EQ(s->Send(), 9);
    s->Disconnect(0);
}

// Sends three messages through one Connect. Recipients have to be cleared between them, or each
// message would also go to the earlier addresses.
TEST(CurlMail, SeveralMessagesOnOneConnection) {
    TestSmtpServer server({.mode = "starttls"});
    MailEnv env;
    auto s = env.smtp(server.port());
    ASSERT_EQ(s->Connect(0), 0);
    for (const char* to : {"a@example.com", "b@example.com", "c@example.com"}) {
        s->Clear(3);
        s->AddRecipient(QStringLiteral("N"), QString::fromLatin1(to), 1);
        ASSERT_EQ(s->Send(), 0);
    }
    s->Disconnect(0);
    const auto got = server.received();
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[2].rcptTo, QStringList{"c@example.com"});
    // A single STARTTLS in the log shows that the connection was kept and not opened again for
    // each message.
    EXPECT_EQ(env.logText().count("C: STARTTLS"), 1);
}

TEST(CurlMail, Pop3WithStlsAndApop) {
    // The first message is plain. The second has encoded words in its headers and a
    // quoted-printable body, where "=C3=A9" stands for é and "=" at a line end joins two lines.
    const QList<QByteArray> box{
        "From: \"Ann Adams\" <ann@example.com>\nTo: office@school.example\nSubject: Lessons\n"
        "Date: Sat, 12 Dec 2026 10:00:00 +0000\n\nCan Ann start on Monday?\n",
        "From: =?utf-8?q?Zo=C3=AB?= <zoe@example.com>\nSubject: =?utf-8?q?Caf=C3=A9?=\n"
        "Date: Sun, 13 Dec 2026 11:00:00 +0000\nContent-Type: text/plain; charset=utf-8\n"
        "Content-Transfer-Encoding: quoted-printable\n\nH=C3=A9llo, a long line that is =\nsoft broken\n"};
    TestPop3Server server(QStringLiteral("office"), QStringLiteral("s3cr,et"), box);
    MailEnv env;
    CurlMailFactory factory(env.options);
    // The same steps must work with both login modes.
    for (int authMode : {0, 272}) {
        auto p = factory.makePop3();
        p->MailServer = QStringLiteral("127.0.0.1");
        p->MailPort = server.port();
        p->Account = QStringLiteral("office");
        p->PassWord = QStringLiteral("s3cr,et");
        p->LogFile = env.log();
        p->AuthMode = authMode;
        ASSERT_EQ(p->Connect(0), 0) << authMode;
        EXPECT_EQ(p->GetDownloadableCount(), 2);
        // Messages are numbered from 1 but stored from 0, so message 1 lands in Messages[0] and
        // message 2 in Messages[1]. Success returns the message number; number 7 does not exist in
        // a box of two and gives a negative result.
        EXPECT_EQ(p->DownloadSingleMessageHeaders(1), 1);
        EXPECT_EQ(p->Messages[0].From, "Ann Adams");
        EXPECT_EQ(p->Messages[0].FromAddr, "ann@example.com");
        EXPECT_EQ(p->Messages[0].Subject, "Lessons");
        EXPECT_EQ(p->Messages[0].Date, "Sat, 12 Dec 2026 10:00:00 +0000");
        EXPECT_LT(p->DownloadSingleMessageHeaders(7), 0);
        EXPECT_EQ(p->DownloadSingleMessage(2), 2);
        EXPECT_EQ(p->Messages[1].From, "Zoë");
        EXPECT_EQ(p->Messages[1].Subject, "Café");
        EXPECT_EQ(p->Messages[1].BodyText.toStdString(), "Héllo, a long line that is soft broken\r\n");
        p->Disconnect();
    }
    const QByteArray log = env.logText();
    EXPECT_TRUE(log.contains("C: STLS"));
    // The log names the account but masks the digest that follows it.
    EXPECT_TRUE(log.contains("C: APOP office ***"));
    EXPECT_FALSE(log.contains("s3cr,et"));

    auto p = factory.makePop3();
    server.logInWith(*p);
    ASSERT_EQ(p->Connect(0), 0);
    EXPECT_EQ(p->DeleteSingleMessage(1), 0);
    p->Disconnect();
    // Counted after Disconnect, because a POP3 server removes messages marked for deletion when
    // the session is closed properly.
    EXPECT_EQ(server.messagesLeft(), 1);

    // The same object can connect again after Disconnect; a refused login gives 24, as it does for
    // SMTP.
    p->PassWord = QStringLiteral("wrong");
    EXPECT_EQ(p->Connect(0), 24);
}
