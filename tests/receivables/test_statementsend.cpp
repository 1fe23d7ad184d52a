/*
 * Drives SendReadyStatements from its opening questions to its closing boxes, first with a fake
 * mail service and later with curl against a local test server. SendEnv holds the mail settings
 * and the statement folder. Its ready() writes the statement files and the list naming them,
 * start() queues answers to the two opening questions, and the test adds the later boxes before it
 * calls send(). Boxes must be queued in the order they appear. Afterwards the tests compare the
 * result, the mail that went out, the state left behind and the printed lists.
 */
#include "core/files/textfiles.h"
#include "platform/qt/curlmail.h"
#include "receivables/statementmail.h"
#include "receivables/statementsend.h"

#include "support/mailrecords.h"
#include "support/mailservers.h"
#include "support/pdftext.h"
#include "support/schoolenv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;
using test::FakeMail;

namespace {

// A school with its mail settings and a statement folder of ready lines written
// as the preparation writes them.
struct SendEnv : test::SchoolEnv {
    QString folder;

    // The folder is made here and not in ready(), because some tests write their own list into it
    // without calling ready().
    SendEnv() {
        test::UseSchoolMailSettings(state);
        folder = school.inYearStudio(QStringLiteral("Statements0903"));
        QDir().mkpath(folder);
    }
    FakeMail& mail() { return fakes.mail; }
    static QString fileOf(int n) { return QStringLiteral("S%1Statement.txt").arg(n); }
    // n ready lines, each with its statement file; names "Student n".
    void ready(int n, const QString& namePrefix = QStringLiteral("Student ")) {
        QByteArray lines;
        for (int i = 1; i <= n; ++i) {
            // This n hides the parameter inside the loop body, while the loop condition still
            // reads the count passed in.
            const QString n = QString::number(i);
            lines += ("\"s" + n + "@example.com\",\"" + fileOf(i) + "\",\"" + namePrefix + n + "\"\r\n").toLatin1();
            school.writeFile(folder + "/" + fileOf(i), QStringLiteral("Statement %1\r\n").arg(i).toLatin1());
        }
        school.writeFile(folder + "/AFileOfStatementsReady.txt", lines);
    }
    // The count is handed over apart from the list on disk, so a test normally passes the number
    // it gave ready(). Class 0 stands for a run without a class.
    StatementSendResult send(int readyCount, int classNumber = 0) {
        return SendReadyStatements(ctx, {folder, readyCount, QStringLiteral("Your Statement"),
                                         QStringLiteral("Thank you."), classNumber});
    }
    // The questions before the sending: the printed list and the go-ahead.
    test::FakeDialogs& start(int count, bool printed = false) {
        // Returns the dialogs so that a test can chain the boxes that follow. The count is part of
        // both texts and must match the run.
        return fakes.dialogs
            .expectMessage("Brelvano E-Mail", printed ? Answer::Yes : Answer::No,
                           "Would you like a printed list of the " + QString::number(count) +
                               " statements as they are E-Mailed?")
            .expectMessage("Brelvano E-Mail Statements", Answer::OK,
                           "Brelvano is ready to E-Mail " + QString::number(count) +
                               " statements.\r\n\r\nMake sure that you are connected to the Internet.");
    }
    // Messages sent on each connection, in order.
    QList<int> perConnection() const {
        // A Connect event opens a new count, and a Send event with result 0 adds one to the
        // latest. The blank in " 0" keeps a result such as 10 from passing as success, and the
        // isEmpty() test keeps last() off an empty list.
        QList<int> out;
        for (const QString& e : fakes.mail.events) {
            if (e.startsWith("Connect"))
                out << 0;
            else if (e.startsWith("Send ") && e.endsWith(" 0") && !out.isEmpty())
                ++out.last();
        }
        return out;
    }
};

} // namespace

TEST(StatementSend, FortyFiveStatementsInBatchesOfTwentyOne) {
    SendEnv env;
    env.ready(45);
    // Left over from an earlier run, to show below that the new run removes it.
    env.school.writeFile(env.folder + "/imap.log", "an older run\r\n");
    env.start(45)
        .expectMessage("Brelvano E-Mail", Answer::OK, "Brelvano has finished E-Mailing 45 statements.")
        .expectMessage("Brelvano Ok . . .");
    const StatementSendResult r = env.send(45);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(r.end, StatementSendResult::End::Finished);
    EXPECT_EQ(r.sent, 45);
    // The first connection carries 20 statements, the second 21 and the third the remaining 4,
    // which makes 45.
    EXPECT_EQ(env.perConnection(), QList<int>({20, 21, 4}));
    // One wait for each change of connection, so three connections give two waits and none follows
    // the last.
    EXPECT_EQ(env.fakes.clock.waits(), QList<int>({2500, 2500}));
    ASSERT_EQ(env.mail().sends.size(), 45);
    for (int i = 0; i < 45; ++i) {
        const FakeMail::Sent& s = env.mail().sends[i];
        ASSERT_EQ(s.recipients.size(), 1);
        EXPECT_EQ(s.recipients[0].address, QStringLiteral("s%1@example.com").arg(i + 1));
        EXPECT_EQ(s.recipients[0].name, QStringLiteral("Student %1").arg(i + 1));
        EXPECT_EQ(s.recipients[0].type, 1);
        EXPECT_EQ(s.attachments, QStringList{env.folder + "/" + SendEnv::fileOf(i + 1)});
    }
    const FakeMail::Sent& last = env.mail().sends.last();
    EXPECT_EQ(last.subject, "Your Statement");
    EXPECT_EQ(last.body, "Thank you.");
    EXPECT_EQ(last.from, "Kellory Dance");
    EXPECT_EQ(last.fromAddr, "office@school.example");
    EXPECT_EQ(last.authMode, 1);
    EXPECT_EQ(last.account, "office");
    EXPECT_TRUE(last.replyToAddress.isEmpty());
    EXPECT_EQ(last.logFile, env.folder + "/imap.log");
    EXPECT_FALSE(QFile::exists(env.folder + "/imap.log")); // each run logs afresh
    // One mail object serves all three connections, and by the end it must be disconnected and
    // released.
    EXPECT_EQ(env.mail().smtpMade, 1);
    EXPECT_EQ(env.mail().smtpAlive, 0);
    EXPECT_EQ(env.mail().events.last(), "Disconnect");
    // The run must not leave its caller code in the shared state; the error cases check the same
    // after a stop.
    EXPECT_TRUE(env.state.handOver.CallerCode.isEmpty());
    // Nothing marks a statement as sent: the list can go again.
    EXPECT_TRUE(QFile::exists(env.folder + "/AFileOfStatementsReady.txt"));
}

TEST(StatementSend, NothingPreparedIsRefused) {
    // Either sign is enough for a refusal. The three-line list is on disk in both rows, so the
    // count of 0 or the empty folder name decides, not the files.
    struct Case {
        const char* what;
        bool folder;
        int readyCount;
    };
    const Case cases[] = {{"no statements", true, 0}, {"no folder", false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SendEnv env;
        env.ready(3);
        env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                        "You have not prepared any statements for E-Mailing!");
        const StatementSendResult r =
            SendReadyStatements(env.ctx, {c.folder ? env.folder : QString(), c.readyCount, "S", "M", 0});
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(r.end, StatementSendResult::End::NotStarted);
        EXPECT_EQ(env.mail().smtpMade, 0);
    }
}

// The window's subject and message when it has them, else the ones saved last.
TEST(StatementSend, EmptySubjectAndMessageComeFromTheirFiles) {
    SendEnv env;
    env.ready(1);
    // The comma belongs to the subject: the quoted line has to come back as one value and not be
    // split there.
    env.school.writeFile(env.school.inYearStudio("EmailStatementSubject.txt"), "\"September, Statement\"\r\n");
    env.school.writeFile(env.school.inYearStudio("EmailStatementMessage.txt"), "\"Please pay by the 10th.\"\r\n");
    env.start(1).expectMessage("Brelvano E-Mail").expectMessage("Brelvano Ok . . .");
    SendReadyStatements(env.ctx, {env.folder, 1, QString(), QString(), 0});
    ASSERT_EQ(env.mail().sends.size(), 1);
    EXPECT_EQ(env.mail().sends[0].subject, "September, Statement");
    EXPECT_EQ(env.mail().sends[0].body, "Please pay by the 10th.");
}

TEST(StatementSend, ConnectionSendAndAttachmentErrors) {
    // The numbers in connects and sendResults are handed out in order by the fake, 0 meaning
    // success; an empty list lets each call succeed. boxes queues what follows the two opening
    // questions.
    struct Case {
        const char* what;
        int lines;
        QList<int> connects, sendResults;
        int missingFile; // a statement file deleted by hand (line number), 0 for none
        std::function<void(test::FakeDialogs&)> boxes;
        QStringList sentTo;
        QStringList failed;
        StatementSendResult::End end;
    };
    // Start of the stop message, to which a case adds its count. The lambdas capture it by
    // reference, so it must outlive the table.
    const QString cancelled = QStringLiteral("Brelvano is cancelling your E-Mail operation.\r\n\r\nBrelvano has E-Mailed ");
    const std::vector<Case> cases{
        {"connection error, OK: only sends on a good connection count", 3, {9, 0}, {}, 0,
         [](test::FakeDialogs& d) {
             // OK after the failed connection gives up only Student 1, whose send reports the same
             // 9. The next connection gets 0, and the other two statements go out.
             d.expectMessage("Brelvano E-MailError 9", Answer::OK,
                             "A Connection error 9 has occurred.\r\nPlease see your documentation or FAQ on the web site.")
                 .expectMessage("Brelvano E-MailError 9", Answer::OK, "A Send error 9 has occurred.")
                 .expectMessage("Brelvano E-Mail", Answer::OK, "Brelvano has finished E-Mailing 2 statements.")
                 .expectMessage("Brelvano E-Mail", Answer::No, "Brelvano had a problem sending 1 E-Mails.");
         },
         {"s2@example.com", "s3@example.com"}, {"Student 1"}, StatementSendResult::End::Finished},
        {"connection error, Cancel", 3, {17}, {}, 0,
         [&](test::FakeDialogs& d) {
             // Nothing was sent, yet failedNames stays empty: in these cases only an error
             // answered with OK puts a name on it.
             d.expectMessage("Brelvano E-MailError 17", Answer::Cancel, "A Connection error 17 has occurred.")
                 .expectMessage("Brelvano E-Mail Failure", Answer::OK, cancelled + "0 statements.");
         },
         {}, {}, StatementSendResult::End::Stopped},
        {"three send errors, OK", 5, {}, {8, 0, 4, 0, 8}, 0,
         [](test::FakeDialogs& d) {
             // The codes 8, 0, 4, 0, 8 fall on statements 1 to 5, so 2 and 4 are sent while 1, 3
             // and 5 are noted as failed.
             d.expectMessage("Brelvano E-MailError 8", Answer::OK,
                             "A Send error 8 has occurred.\r\nBrelvano will log this incident and report it to you "
                             "later.  You should try to continue.\r\nPlease see your documentation or FAQ on the web "
                             "site.")
                 .expectMessage("Brelvano E-MailError 4", Answer::OK)
                 .expectMessage("Brelvano E-MailError 8", Answer::OK)
                 .expectMessage("Brelvano E-Mail", Answer::OK, "Brelvano has finished E-Mailing 2 statements.")
                 .expectMessage("Brelvano E-Mail", Answer::No, "Brelvano had a problem sending 3 E-Mails.");
         },
         {"s2@example.com", "s4@example.com"}, {"Student 1", "Student 3", "Student 5"},
         StatementSendResult::End::Finished},
        {"send error, Cancel", 4, {}, {0, 8}, 0,
         [&](test::FakeDialogs& d) {
             // Statement 1 went out before the error on statement 2, so the stop message counts 1.
             d.expectMessage("Brelvano E-MailError 8", Answer::Cancel)
                 .expectMessage("Brelvano E-Mail", Answer::OK, cancelled + "1 statements.");
         },
         {"s1@example.com"}, {}, StatementSendResult::End::Stopped},
        {"a statement file deleted by hand", 4, {}, {}, 3,
         [](test::FakeDialogs& d) {
             // A missing attachment gives no choice to go on: statements 1 and 2 are sent, 3 stops
             // the run and 4 does not go out.
             d.expectMessage("Brelvano E-Mail", Answer::OK,
                             "Attachment Error 10\r\n\r\nBrelvano has E-Mailed 2 statements.");
         },
         {"s1@example.com", "s2@example.com"}, {}, StatementSendResult::End::Stopped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SendEnv env;
        env.ready(c.lines);
        // Removed after ready() has written it, so the list still names a file that is gone.
        if (c.missingFile)
            QFile::remove(env.folder + "/" + SendEnv::fileOf(c.missingFile));
        env.mail().connectResults = c.connects;
        env.mail().sendResults = c.sendResults;
        c.boxes(env.start(c.lines));
        const StatementSendResult r = env.send(c.lines);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.mail().sentTo(), c.sentTo);
        EXPECT_EQ(r.failedNames, c.failed);
        EXPECT_EQ(r.sent, c.sentTo.size());
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(env.mail().smtpAlive, 0);
        EXPECT_TRUE(env.state.handOver.CallerCode.isEmpty());
        // A stopped run beeps once and ends with a disconnect, even where the connection itself
        // failed with 17.
        if (c.end == StatementSendResult::End::Stopped) {
            EXPECT_EQ(env.fakes.dialogs.beeps(), 1);
            EXPECT_EQ(env.mail().events.last(), "Disconnect");
        }
    }
}

// A ready line is outside input: a file name that leaves the folder is never attached.
TEST(StatementSend, AFileNameOutsideTheFolderIsNotAttached) {
    SendEnv env;
    env.school.writeFile(env.school.inYearStudio("private.txt"), "not for mailing");
    env.school.writeFile(env.folder + "/AFileOfStatementsReady.txt",
                         "\"a@example.com\",\"../private.txt\",\"Ann Able\"\r\n");
    env.start(1).expectMessage("Brelvano E-Mail", Answer::OK, "Attachment Error 10");
    env.send(1);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(env.mail().sends.isEmpty());
}

TEST(StatementSend, PrintedListsOfSentAndFailed) {
    struct Case {
        int classNumber;
        const char* doneTitle;
        const char* doneText;
        const char* sentTitle;
        const char* savedIn; // empty: the folder's full path
        const char* failedTitle;
    };
    const Case cases[] = {
        {0, "Brelvano E-Mail", "Brelvano has finished E-Mailing 3 statements.", "List of Statements E-Mailed Sep 03 2024",
         "", "Statements Not Sent - Sep 03 2024"},
        {12, "Brelvano E-Mail - Done", "Brelvano has finished E-Mailing 3 statements to Class 12.",
         "List of Statements E-Mailed Sep 03 2024", "Statements0903", "Statements Not Sent to Class 12- Sep 03 2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classNumber);
        SendEnv env;
        // Without its final blank the prefix is exactly 25 characters long, so the cut at 25 drops
        // the number: "Longer Family Name Number 1" is listed without its 1.
        env.ready(6, QStringLiteral("Longer Family Name Number "));
        test::RememberListFont(env.school, env.fakes.printing);
        env.fakes.printing.setHasPrinter(false);
        env.fakes.printing.setRealPdf(true);
        // Statements 1, 3 and 5 succeed and 2, 4 and 6 fail, which gives each list three entries.
        env.mail().sendResults = {0, 8, 0, 8, 0, 8};
        QTemporaryDir out;
        // Each list gets its own file. The sent list is offered before the mailing starts, the
        // failed list only after the box that reports the end.
        const QString sentPdf = out.filePath("sent.pdf");
        const QString failedPdf = out.filePath("failed.pdf");
        // No printer: each list is offered as a PDF file.
        env.fakes.dialogs.expectMessage("Brelvano E-Mail", Answer::Yes)
            .expectMessage("Printer Error", Answer::Yes)
            .expectSaveFile("Save Printout As", sentPdf)
            .expectMessage("Brelvano E-Mail Statements", Answer::OK)
            .expectMessage("Brelvano E-MailError 8", Answer::OK)
            .expectMessage("Brelvano E-MailError 8", Answer::OK)
            .expectMessage("Brelvano E-MailError 8", Answer::OK)
            .expectMessage(c.doneTitle, Answer::OK, c.doneText)
            .expectMessage("Brelvano E-Mail", Answer::Yes, "Brelvano had a problem sending 3 E-Mails.")
            .expectMessage("Printer Error", Answer::Yes)
            .expectSaveFile("Save Printout As", failedPdf)
            .expectMessage("Brelvano Ok . . .");
        env.send(6, c.classNumber);
        env.fakes.dialogs.verifyAllUsed();

        const QString sent = test::PdfText(sentPdf);
        EXPECT_TRUE(sent.contains(c.sentTitle)) << sent.toStdString();
        // The first 25 characters of the name, then the file name.
        EXPECT_TRUE(sent.contains(QRegularExpression("Longer Family Name Number +S1Statement.txt"))) << sent.toStdString();
        EXPECT_TRUE(sent.contains(QRegularExpression("Longer Family Name Number +S5Statement.txt")));
        EXPECT_FALSE(sent.contains("S2Statement.txt"));
        EXPECT_FALSE(sent.contains("Number 1"));
        // The folder's whole path (cut at the page's edge), or a class run's folder name.
        const QString savedIn =
            QString::fromLatin1(c.savedIn).isEmpty() ? env.folder.left(40) : QString::fromLatin1(c.savedIn) + "\n";
        // For a run without a class only the first 40 characters of the path are compared. For
        // class 12 the added newline proves that the folder name ends the line.
        EXPECT_TRUE(sent.contains("These statement files are saved in: " + savedIn)) << sent.toStdString();

        const QString failed = test::PdfText(failedPdf);
        EXPECT_TRUE(failed.contains(c.failedTitle)) << failed.toStdString();
        // Two names to a line, each cut to 25 characters and trimmed.
        EXPECT_TRUE(failed.contains(QRegularExpression("Longer Family Name Number +Longer Family Name Number\\s*\n")))
            << failed.toStdString();
        // The three failures fill one line with two names and a second with one. With their
        // numbers cut off they read alike, so they are counted.
        EXPECT_EQ(failed.count("Longer Family Name Number"), 3);
    }
}

TEST(StatementSend, ThreeStatementsThroughARealServerWithStartTlsAndLogin) {
    test::TestSmtpServer server({.mode = "starttls", .user = "office", .password = "s3cr,et pass"});
    platform::CurlMailFactory curl(platform::MailOptions{test::TestCaFile()});
    SendEnv env;
    // Only the mail service is replaced; the dialogs stay fake. The context holds a pointer, so
    // curl is declared before env and outlives it.
    env.ctx.services.mail = &curl;
    env.state.mail.MailServer = QStringLiteral("127.0.0.1");
    // The port is asked of the running server, not fixed. The user name comes from the settings
    // made in SendEnv.
    env.state.mail.MailPort = server.port();
    env.state.mail.SmtpPassword = QStringLiteral("s3cr,et pass");
    env.ready(3);
    env.start(3)
        .expectMessage("Brelvano E-Mail", Answer::OK, "Brelvano has finished E-Mailing 3 statements.")
        .expectMessage("Brelvano Ok . . .");
    env.send(3);
    env.fakes.dialogs.verifyAllUsed();
    const auto got = server.received();
    ASSERT_EQ(got.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QByteArray& m = got[i].data;
        EXPECT_TRUE(got[i].authenticated);
        EXPECT_EQ(got[i].rcptTo, QStringList{QStringLiteral("s%1@example.com").arg(i + 1)});
        EXPECT_TRUE(m.contains("Subject: Your Statement")) << m.constData();
        EXPECT_TRUE(m.contains("Thank you."));
        EXPECT_TRUE(m.contains(QStringLiteral("S%1Statement.txt").arg(i + 1).toLatin1()));
        // The attachment may travel in base64 or as plain text. Either form passes as long as the
        // content belongs to this very statement.
        EXPECT_TRUE(m.contains(QStringLiteral("Statement %1\r\n").arg(i + 1).toLatin1().toBase64()) ||
                    m.contains(QStringLiteral("Statement %1").arg(i + 1).toLatin1()));
        EXPECT_FALSE(m.contains("Reply-To:"));
    }
    QFile log(env.folder + "/imap.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("STARTTLS"));
    EXPECT_TRUE(text.contains("AUTH"));
    // The login must show in the log without its password, neither as typed nor in base64.
    EXPECT_FALSE(text.contains("s3cr,et pass"));
    EXPECT_FALSE(text.contains(QByteArray("s3cr,et pass").toBase64()));
    EXPECT_FALSE(text.contains(QByteArray("\0office\0s3cr,et pass", 21).toBase64()));
}

// A refused login is tried once: the run stops with one box, nothing more is
// asked, and every statement counts as not sent.
TEST(StatementSend, RefusedLoginStopsAfterOneLogin) {
    test::TestSmtpServer server({.mode = "starttls", .user = "office", .password = "right"});
    platform::CurlMailFactory curl(platform::MailOptions{test::TestCaFile()});
    SendEnv env;
    env.ctx.services.mail = &curl;
    test::UseTestServerLogin(env.state, server.port(), "office", "wrong");
    env.ready(3);
    // Unlike the connection errors above, a refused login ends in a single box, with no question
    // per statement and no closing box after it.
    env.start(3).expectMessage("Brelvano E-Mail Failure", Answer::OK,
                               "Brelvano has sent 0 E-Mails; 3 E-Mails were not sent.");
    const StatementSendResult r = env.send(3);
    env.fakes.dialogs.verifyAllUsed();
    // Counted at the server, so a silent second try would show.
    EXPECT_EQ(server.loginAttempts(), 1);
    EXPECT_TRUE(server.received().isEmpty());
    EXPECT_EQ(r.end, StatementSendResult::End::Stopped);
    EXPECT_EQ(r.sent, 0);
    // Sent and unsent together cover the whole list, though only one login was tried.
    EXPECT_EQ(r.unsent, 3);
    EXPECT_EQ(env.state.handOver.CallerCode, "");
}

// A statement to a name with accents: addressed under that name, and its text
// file declared in the character set it is written in, so that it reads right.
TEST(StatementSend, AStatementReadsRightInItsDeclaredCharacterSet) {
    test::TestSmtpServer server({.mode = "plain"});
    platform::CurlMailFactory curl(platform::MailOptions{test::TestCaFile()});
    SendEnv env;
    env.ctx.services.mail = &curl;
    test::UseTestServer(env.state, server.port());
    // The three accented letters take one byte each in windows-1252 but two in UTF-8, so a mix-up
    // of character sets shows in the comparisons below.
    const QString name = QStringLiteral("Zo\u00eb B\u00e4cker-\u00d8rsted");
    LegacyTextWriter statement;
    statement.writeLine(QStringLiteral("Statement for ") + name);
    // Number 7 is used for the only statement: the file name comes from the list, not from the
    // line's position.
    env.school.writeFile(env.folder + "/" + SendEnv::fileOf(7), statement.data());
    env.school.writeFile(env.folder + "/AFileOfStatementsReady.txt",
                         ReadyLineBytes({QStringLiteral("zoe@example.com"), SendEnv::fileOf(7), name}));
    env.start(1)
        .expectMessage("Brelvano E-Mail", Answer::OK, "Brelvano has finished E-Mailing 1 statements.")
        .expectMessage("Brelvano Ok . . .");
    env.send(1);
    env.fakes.dialogs.verifyAllUsed();
    const auto got = server.received();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(test::ReceivedMailboxes(got[0].data, "To"),
              (QList<test::Mailbox>{{name, QStringLiteral("zoe@example.com")}}));
    const auto parts = test::ReceivedParts(got[0].data);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[1].contentType, "text/plain; charset=windows-1252; name=S7Statement.txt");
    // The bytes must arrive as the writer made them, with no recoding on the way.
    EXPECT_EQ(parts[1].body, statement.data());
    // Decoding with the declared character set, as a mail program does, must give the name back.
    // The CR LF at the end comes from writeLine().
    QStringDecoder declared("windows-1252");
    EXPECT_EQ(QString(declared.decode(parts[1].body)), QStringLiteral("Statement for ") + name + "\r\n");
}
