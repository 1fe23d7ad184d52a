/*
 * Exercises the names file's two ways of sending mail, SendEMailToContact for one person and
 * EMailAllRecords for the whole list. The pattern is to build a NamesMailEnv, give it a record or
 * a contacts file, script the dialogs with their answers, make the call, then check what was sent
 * and which files were left in the NonStud folders. The scripts have to be in place before the
 * call, because the call itself raises the dialogs. Two tests replace the fake mail service with
 * the curl one, talking to a local test SMTP server, so that real message headers and logins are
 * checked too.
 */
#include "core/files/textfiles.h"
#include "namesfile/contacts.h"
#include "core/files/fileproblem.h"
#include "namesfile/nameslists.h"
#include "namesfile/namesmail.h"
#include "namesenv.h"
#include "platform/qt/curlmail.h"
#include "support/mailrecords.h"
#include "support/mailservers.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace bv;
using bv::platform::Answer;
using bv::test::contact;
using bv::test::NamesEnv;

namespace {

// Mail settings complete enough for a run to go through; a test then spoils the one setting it is
// about, such as the server or the sender.
struct NamesMailEnv : NamesEnv {
    QString message = QStringLiteral("Recital tickets are ready.");
    // The first hook reads message through this when it is called, so a test may change message up
    // to the run. A copy of the struct would still read the original's message.
    BulkRunHooks hooks{[this] { return message; }, [](int) { return QString(); }};
    NamesMailEnv() {
        // The first word, Kellory, turns up in the subject prompt and in the bulk file names, as
        // in EMailAddressAllKellory.txt.
        state.config.SchoolName = QStringLiteral("Kellory Dance");
        state.mail.MailServer = QStringLiteral("smtp.school.example");
        state.mail.MailPort = 587;
        state.mail.FromAddress = QStringLiteral("office@school.example");
        // Set, together with the option flags below, so that the tests can show that neither
        // reaches a message: the sends are expected with an empty reply address and flags of 0.
        state.mail.ReplyToAddress = QStringLiteral("replies@school.example");
        state.mail.MailOptionFlags = QStringLiteral("1");
        state.mail.MaxContinuousMails = 21;
        state.mail.MailPauseSeconds = 2.5;
        // Becomes the ending of the bulk subject and message file names, as in
        // EMailAllKellorySubject-09-03-24.txt.
        names.StartDateText = QStringLiteral("09-03-24");
    }
    QString folder(const char* name) const { return school.inData(QStringLiteral("NonStud/") + name); }
    void contacts(int n) {
        QList<NonStudRecord> all;
        for (int i = 1; i <= n; ++i) {
            NonStudRecord r = contact(i, QStringLiteral("Person%1, Al").arg(i));
            r.EMail = QStringLiteral("p%1@example.com").arg(i);
            all << r;
        }
        writeContacts(all);
        OpenNamesFile(nc);
    }
};

} // namespace

TEST(NamesMail, OneMessageAndItsCopy) {
    NamesMailEnv e;
    NonStudRecord r = contact(5, "Baker-Smith, Jo");
    // The single mail takes the person from this record in memory; no contacts file is written or
    // opened here.
    e.names.NonStudRec = r;
    e.fakes.mail.composes = {{true, "Costumes", "Bring the shoes."}};
    e.fakes.dialogs.expectMessage("Brelvano E-Mail", Answer::OK,
                                  "Your message to Jo Baker-Smith at jo@example.com was successfull. ");
    // The spaces around the address must be gone by the time it is shown in the dialog and written
    // to the copy.
    SendEMailToContact(e.nc, " jo@example.com ");
    ASSERT_EQ(e.fakes.mail.sends.size(), 1);
    const auto& sent = e.fakes.mail.sends[0];
    EXPECT_EQ(sent.recipients.size(), 1);
    EXPECT_TRUE(sent.replyToAddress.isEmpty());
    EXPECT_EQ(sent.optionFlags, 0);
    EXPECT_EQ(sent.logFile, e.folder("E-Mails Sent/imap.log"));
    EXPECT_EQ(e.fakes.mail.captions, QStringList{"E-Mail to Jo Baker-Smith"});
    const QStringList files = QDir(e.folder("E-Mails Sent")).entryList({"*.txt"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString name = files[0];
    ASSERT_TRUE(name.startsWith("Jo Baker-Smith-"));
    // The prefix "Jo Baker-Smith-" has 15 characters and ".txt" has 4, hence 19. For "Jo
    // Baker-Smith-57.txt", 21 characters long, this takes 2 characters from position 15, giving
    // 57. Anything but a number gives 0, which fails the lower bound below.
    const int code = name.mid(15, name.size() - 19).toInt();
    EXPECT_GE(code, 10);
    EXPECT_LE(code, 108);
    const QByteArray copy = e.school.readFile(e.folder("E-Mails Sent/") + name);
    // The code in the text must be the one in the file name, so it is put in from there. The
    // blank-looking lines hold one space, and lines end in CR LF.
    EXPECT_EQ(copy, "Brelvano E-Mail\r\n \r\nTO: Jo Baker-Smith\r\nADDRESS: jo@example.com\r\n"
                    "FILE NAME CODE: " + QByteArray::number(code) +
                        "\r\nDATE: Sep 03 2024, 10:00am\r\nSUBJECT: Costumes\r\n \r\n"
                        "MESSAGE: Bring the shoes.\r\n");
}

TEST(NamesMail, NoAddress) {
    // Two forms of no address: the "--" placeholder, and text without an @.
    for (const QString& field : {QStringLiteral("--"), QStringLiteral("jo.example.com")}) {
        NamesMailEnv e;
        e.names.NonStudRec = contact(5, "Baker-Smith, Jo");
        e.fakes.dialogs.expectMessage("E-Mail Problem", Answer::OK, "This person has no E-Mail address.");
        SendEMailToContact(e.nc, field);
        // The refusal comes before any SMTP object is made.
        EXPECT_EQ(e.fakes.mail.smtpMade, 0);
        EXPECT_EQ(e.fakes.dialogs.beeps(), 1);
    }
}

// An address no server takes is refused before the message is written, so
// that no typed message is lost to the refusal.
TEST(NamesMail, AnAddressNoServerTakesIsRefusedBeforeTheMessageIsWritten) {
    // The refused text is whichever address fails. In the last case the recipient is good and the
    // sender is empty, so the dialog shows an empty pair of quotes.
    const struct {
        QString to;
        QString from;
        QString refused;
    } cases[] = {
        {"Jo Baker <jo@example.com>", "office@school.example", "Jo Baker <jo@example.com>"},
        {"jo baker@example.com", "office@school.example", "jo baker@example.com"},
        {"jo@example.com", "", ""}, // no sender set up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        NamesMailEnv e;
        e.state.mail.FromAddress = c.from;
        e.names.NonStudRec = contact(5, "Baker-Smith, Jo");
        e.fakes.dialogs.expectMessage("Brelvano E-Mail", Answer::OK,
                                      "The address \"" + c.refused +
                                          "\" can not be given to a mail server.");
        SendEMailToContact(e.nc, c.to);
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_TRUE(e.fakes.mail.captions.isEmpty()); // no compose window
        EXPECT_TRUE(e.fakes.mail.sends.isEmpty());
        // A folder that was never made also lists no files, so this holds whether or not the
        // folder exists.
        EXPECT_FALSE(QDir(e.folder("E-Mails Sent")).entryList({"*.txt"}, QDir::Files).size() > 0);
    }
}

// Every contact with an address but the temporarily deleted one; the list
// doubles a double quote; the names file's folder, subject prompt and log.
TEST(NamesMail, BulkRunOfThreeContacts) {
    NamesMailEnv e;
    NonStudRecord a = contact(11, "Avery, \"Jo\"");
    a.EMail = "jo@example.com";
    NonStudRecord b = contact(12, "Brook, Al");
    b.EMail = "--";
    NonStudRecord c = contact(13, "Cole, Ann");
    c.EMail = "ann@example.com";
    c.Codes = "t";
    NonStudRecord d = contact(14, "Dane, Di");
    d.EMail = "di@example.com";
    e.writeContacts({a, b, c, d});
    OpenNamesFile(e.nc);
    // Answering No to "E-Mail All Students" sends the whole list in one go; Yes would lead to the
    // prompts for a first and last number, as in BrokenUpRun.
    e.fakes.dialogs
        .expectInput("Brelvano E-Mail - Subject", QStringLiteral("Recital"),
                     "To send an E-Mail to those Kellory on the list, first, enter the E-Mail Subject below.")
        .expectMessage("Brelvano E-Mail - Attachment?", Answer::No)
        .expectMessage("E-Mail All Students", Answer::No, "You have 2 E-Mails to send.")
        .expectMessage("Brelvano E-Mail - Recital", Answer::OK, " Brelvano is about to send 2 E-Mails.")
        .expectMessage("Brelvano E-Mail - Printed List?", Answer::No)
        .expectMessage("Brelvano E-Mail", Answer::OK, "Done!  Brelvano has just sent 2 E-Mails")
        .expectMessage("BVW Ok . . .");
    EMailAllRecords(e.nc, e.hooks);
    EXPECT_EQ(e.fakes.mail.sentTo(), (QStringList{"jo@example.com", "di@example.com"}));
    // The numbers are places among the four contacts, not a count of the messages: Brook (2) and
    // Cole (3) are left out, and Dane remains 4.
    EXPECT_EQ(e.school.readFile(e.folder("Bulk E-Mail Sent/EMailAddressAllKellory.txt")),
              QByteArray("\"1\",\"jo@example.com\",\"Avery, \"\"Jo\"\"\"\r\n"
                         "\"4\",\"di@example.com\",\"Dane, Di\"\r\n"));
    EXPECT_EQ(e.fakes.mail.sends[0].logFile, e.folder("Bulk E-Mail Sent/imap.log"));
    EXPECT_TRUE(e.fakes.mail.sends[0].replyToAddress.isEmpty());
    EXPECT_TRUE(QFile::exists(e.folder("Bulk E-Mail Sent/EMailAllKellorySubject-09-03-24.txt")));
    EXPECT_EQ(e.school.readFile(e.folder("Bulk E-Mail Sent/EMailAllKelloryMessage-09-03-24.txt")),
              QByteArray("Recital tickets are ready.\r\n"));
    EXPECT_EQ(e.state.handOver.CallerCode, "");
}

// Whatever a contact's name holds, the list gives back each contact's own line
// and each message goes to that contact's own address under that name; the
// e-mail text file reads back the same way.
TEST(NamesMail, NamesOfAnyFormReachTheirOwnAddresses) {
    test::TestSmtpServer server;
    platform::CurlMailFactory curl(platform::MailOptions{test::TestCaFile()});
    NamesMailEnv e;
    // Must be set before the run. The factory is declared before e, so it is destroyed after it
    // and this pointer does not outlive its target.
    e.ctx.services.mail = &curl;
    test::UseTestServer(e.state, server.port());
    QList<NonStudRecord> all;
    QList<BulkRecipient> expected;
    QList<QStringList> textFile;
    for (int i = 0; i < test::kNameCases.size(); ++i) {
        const test::NameCase& c = test::kNameCases[i];
        NonStudRecord r = contact(21 + i, c.name);
        r.EMail = c.address;
        all << r;
        // The list is expected to give back the name exactly as stored, numbered from 1, while the
        // text file below holds only name and address, in that order.
        expected << BulkRecipient{QString::number(i + 1), c.address, QString(), c.name};
        textFile << QStringList{c.name, c.address};
    }
    e.writeContacts(all);
    OpenNamesFile(e.nc);
    // The 6 in these texts is the number of entries in kNameCases; a case added there needs the
    // texts changed as well.
    e.fakes.dialogs.expectInput("Brelvano E-Mail - Subject", QStringLiteral("Recital"))
        .expectMessage("Brelvano E-Mail - Attachment?", Answer::No)
        .expectMessage("E-Mail All Students", Answer::No, "You have 6 E-Mails to send.")
        .expectMessage("Brelvano E-Mail - Recital", Answer::OK, " Brelvano is about to send 6 E-Mails.")
        .expectMessage("Brelvano E-Mail - Printed List?", Answer::No)
        .expectMessage("Brelvano E-Mail", Answer::OK, "Done!  Brelvano has just sent 6 E-Mails")
        .expectMessage("BVW Ok . . .");
    EMailAllRecords(e.nc, e.hooks);
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(ReadBulkRecipients(e.folder("Bulk E-Mail Sent/EMailAddressAllKellory.txt"), false), expected);
    const auto got = server.received();
    // Stops here on a wrong count, since the loop indexes kNameCases by the received messages.
    ASSERT_EQ(got.size(), test::kNameCases.size());
    for (int i = 0; i < got.size(); ++i) {
        const test::NameCase& c = test::kNameCases[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(got[i].rcptTo, QStringList{c.address});
        // A header has to stay on one line, so the name is compared in its OneLine form, unlike
        // the list above, which keeps the raw name.
        EXPECT_EQ(test::ReceivedMailboxes(got[i].data, "To"),
                  (QList<test::Mailbox>{{platform::OneLine(c.name), c.address}}))
            << test::ReceivedHeader(got[i].data, "To").constData();
    }

    // The text file is built from the contacts read again from disk, then read back record by
    // record. Comparing whole lists also catches a name that splits into two records.
    ASSERT_TRUE(WriteLinesOrReport(e.ctx, EMailFilePath(e.state), BuildEMailFile(*ReadContacts(e.nc, false)).fileLines));
    auto reader = LegacyTextReader::fromFile(EMailFilePath(e.state));
    ASSERT_TRUE(reader);
    QList<QStringList> read;
    while (!reader->atEnd())
        read << reader->record();
    EXPECT_EQ(read, textFile);
}

TEST(NamesMail, NotConfigured) {
    NamesMailEnv e;
    // Only the server is missing; sender and contacts are there, so the refusal can come from
    // nothing else. It comes before the subject prompt, which is not scripted.
    e.state.mail.MailServer.clear();
    e.contacts(2);
    e.fakes.dialogs.expectMessage("Brelvano E-Mail Problem", Answer::OK,
                                  "You have not configured Brelvano to send E-Mails.");
    EMailAllRecords(e.nc, e.hooks);
    EXPECT_EQ(e.fakes.mail.smtpMade, 0);
}

// 270 addresses broken up as 91..180: 90 messages, list lines 91 to 180, a
// pause before every 21st.
TEST(NamesMail, BrokenUpRun) {
    NamesMailEnv e;
    e.contacts(270);
    // Both ends count: 180 - 91 + 1 = 90 messages. The expected texts may be just a part of what
    // is shown, as "just sent 90 E-Mails" is here.
    e.fakes.dialogs.expectInput("Brelvano E-Mail - Subject", QStringLiteral("News"))
        .expectMessage("Brelvano E-Mail - Attachment?", Answer::No)
        .expectMessage("E-Mail All Students", Answer::Yes, "You have 270 E-Mails to send.")
        .expectInput("First E-Mail to Send", QStringLiteral("91"))
        .expectInput("Last E-Mail to Send", QStringLiteral("180"))
        .expectMessage("Brelvano E-Mail - News", Answer::OK, " Brelvano is about to send 90 E-Mails.")
        .expectMessage("Brelvano E-Mail - Printed List?", Answer::No)
        .expectMessage("Brelvano E-Mail", Answer::OK, "just sent 90 E-Mails")
        .expectMessage("BVW Ok . . .");
    EMailAllRecords(e.nc, e.hooks);
    const QStringList to = e.fakes.mail.sentTo();
    ASSERT_EQ(to.size(), 90);
    EXPECT_EQ(to.first(), "p91@example.com");
    EXPECT_EQ(to.last(), "p180@example.com");
    EXPECT_EQ(e.fakes.clock.waits().size(), 4u); // before messages 21, 42, 63, 84
}

// The names file's run stops at a refused login after one try, as the office's does.
TEST(NamesMail, RefusedLoginStopsAfterOneLogin) {
    test::TestSmtpServer server({.mode = "starttls", .user = "office", .password = "right"});
    platform::CurlMailFactory curl(platform::MailOptions{test::TestCaFile()});
    NamesMailEnv e;
    e.ctx.services.mail = &curl;
    // The user name matches the server's, so the password alone causes the refusal.
    test::UseTestServerLogin(e.state, server.port(), "office", "wrong");
    e.contacts(3);
    // The failure box takes the place of the "Done!" box and the one after it, and counts all
    // three messages as not sent.
    e.fakes.dialogs.expectInput("Brelvano E-Mail - Subject", QStringLiteral("Recital"))
        .expectMessage("Brelvano E-Mail - Attachment?", Answer::No)
        .expectMessage("E-Mail All Students", Answer::No, "You have 3 E-Mails to send.")
        .expectMessage("Brelvano E-Mail - Recital", Answer::OK, " Brelvano is about to send 3 E-Mails.")
        .expectMessage("Brelvano E-Mail - Printed List?", Answer::No)
        .expectMessage("Brelvano E-Mail Failure", Answer::OK,
                       "Brelvano has sent 0 E-Mails; 3 E-Mails were not sent.");
    EMailAllRecords(e.nc, e.hooks);
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(server.loginAttempts(), 1);
    EXPECT_TRUE(server.received().isEmpty());
    // Left empty after a failed run just as after the successful one in BulkRunOfThreeContacts.
    EXPECT_EQ(e.state.handOver.CallerCode, "");
}
