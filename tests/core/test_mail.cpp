/*
 * Tests mail from its settings file to delivery: loading and repairing the settings, sending one
 * message, building the bulk address list and running a bulk send. Many cases use a scripted
 * FakeMail, while others send through curl to a test SMTP server. The call under test runs its
 * windows and boxes inside itself, so answers and compose window callbacks are set up before it
 * and the results read after it. What to send, and to whom, is passed in through state.handOver
 * and, for bulk runs, the address file.
 */
#include "core/bulkmail.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/mailsettings.h"
#include "core/sendmail.h"
#include "core/windows/dialogwindows.h"
#include "platform/qt/curlmail.h"
#include "platform/qt/systemservices.h"

#include "support/mailrecords.h"
#include "support/mailservers.h"
#include "support/schoolenv.h"
#include "support/typing.h"
#include "support/whenshown.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;
using test::FakeMail;

namespace {

// Ends each line with a carriage return and line feed, the last one too, so the result can be
// compared with a whole file byte for byte.
QByteArray Lines(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

// A school environment with mail settings filled in and the two folders where sent mail is kept.
// Tests change single settings after construction, before they call the code under test.
struct MailEnv : test::SchoolEnv {
    MailEnv() : test::SchoolEnv() {
        test::UseSchoolMailSettings(state);
        // The bulk run puts this date into the names of the subject and message files it keeps, so
        // it is fixed here for the names to be predictable.
        state.mainWindow.MainWindowDate = QStringLiteral("09-03-24");
    }
    FakeMail& mail() { return fakes.mail; }
    QString sentFolder() const { return school.inYearStudio(QStringLiteral("E-Mails Sent")); }
    QString bulkFolder() const { return school.inYearStudio(QStringLiteral("Bulk E-Mail Sent")); }
    // A folder that was not created gives an empty list, so checking that nothing was kept needs
    // no separate check for the folder.
    QStringList sentFiles() const {
        return QDir(sentFolder()).entryList(QDir::Files, QDir::Name);
    }
};

// The number is narrowed to 16 bits as the record stores it, so it has to fit that range. Without
// codes the student counts as an ordinary one; "t" marks a deleted student.
StudentRecord Student(int number, const QString& name, const QString& codes = QString()) {
    StudentRecord s;
    s.Number = int16_t(number);
    s.Name = name;
    s.Codes = codes;
    return s;
}

} // namespace

// --- mail settings ------------------------------------------------------------------

TEST(MailSettingsFile, NoFileGivesTheCompletedStandardFileOwnerOnly) {
    MailEnv env;
    const QString path = env.school.inProgram(QStringLiteral("BVWMail.INI"));
    // Makes sure the load starts with no file at all. The result is ignored because it is also
    // false when there was nothing to remove.
    QFile::remove(path);
    ASSERT_TRUE(LoadMailSettings(env.state.mail, env.state.folders.ProgramFolder));
    // The file is thirteen headers, each followed by its value on the next line, 26 lines in all.
    // The ports are written with a blank on both sides and must still be read back as plain
    // numbers, as 25 is below.
    EXPECT_EQ(env.school.readFile(path),
              Lines({"[E-Mail Address]", "Your E-Mail Address?", "[SMTP Server]", "Your SMTP Server?",
                     "[Requires Authentication]", "0", "[Account Name]", "Your E-Mail Account?",
                     "[*****]", "Password?", "[Use APOP]", "", "[Port]", " 25 ",
                     "[Max Continuous E-Mails]", "21", "[E-Mail Pause Time]", "2.5", "[Option Flags]",
                     "0", "[POP3 Mail Server]", "0", "[POP3 Port]", " 0 ", "[Reply To Address]", "-"}));
    // The file holds a password, so nobody but its owner may have access. Qt can report the
    // owner's rights under both the User and the Owner flags, so both are masked out; whatever is
    // left belongs to the group or to others.
    EXPECT_EQ(QFile(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser |
                                            QFileDevice::ReadOwner | QFileDevice::WriteOwner),
              0);
    const MailSettings& m = env.state.mail;
    EXPECT_EQ(m.MailPort, 25);
    EXPECT_EQ(m.MaxContinuousMails, 21);
    EXPECT_EQ(m.MailPauseSeconds, 2.5);
    EXPECT_EQ(m.ReplyToAddress, "-");
    EXPECT_EQ(m.PopServer, "0");
}

// Each case writes a complete file, loads it and checks both the values in memory and the file as
// written back. Headers 5 and 6 are looked at apart because they are the ones an older file may
// have under different words.
TEST(MailSettingsFile, RepairsAndKeepsValues) {
    struct Case {
        const char* what;
        QStringList file;
        int batch;
        double pause;
        QString header5, header6;
    };
    // Header n stands at index 2n - 2 and its value at 2n - 1. The password has a comma and a
    // quotation mark in it, so it survives only if the line is taken whole and not split like a
    // quoted field.
    const QStringList standard{"[E-Mail Address]", "office@school.example", "[SMTP Server]", "smtp.example",
                               "[Requires Authentication]", "1", "[Account Name]", "office", "[*****]",
                               "pa,ss\"word", "[Use APOP]", "1", "[Port]", " 465 ",
                               "[Max Continuous E-Mails]", "40", "[E-Mail Pause Time]", "1.5",
                               "[Option Flags]", "256", "[POP3 Mail Server]", "pop.example",
                               "[POP3 Port]", " 995 ", "[Reply To Address]", "replies@school.example"};
    QStringList oldForm = standard;
    // Index 8 is header 5 and index 10 is header 6. The load goes by position rather than by these
    // words, and writes the current headers back.
    oldForm[8] = "[Password]";
    oldForm[10] = "[Spare]";
    QStringList zeroBatch = standard;
    // Index 15 is the eighth value, the number of mails before a pause. A zero here resets the
    // pause time too: the file still says 1.5, yet the pair comes back as the standard 21 and 2.5.
    zeroBatch[15] = "0";
    const std::vector<Case> cases{
        {"standard", standard, 40, 1.5, "[*****]", "[Use APOP]"},
        {"an old header 6", oldForm, 40, 1.5, "[*****]", "[Use APOP]"},
        {"eighth value 0", zeroBatch, 21, 2.5, "[*****]", "[Use APOP]"},
    };
    for (const Case& c : cases) {
        MailEnv env;
        const QString path = env.school.inProgram(QStringLiteral("BVWMail.INI"));
        env.school.writeFile(path, Lines(c.file));
        // Reading by others is switched on so that the load has something to take away; the check
        // on ReadOther below would prove nothing otherwise.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        MailSettings m;
        ASSERT_TRUE(LoadMailSettings(m, env.state.folders.ProgramFolder)) << c.what;
        EXPECT_EQ(m.MaxContinuousMails, c.batch) << c.what;
        EXPECT_EQ(m.MailPauseSeconds, c.pause) << c.what;
        EXPECT_EQ(m.SmtpPassword, "pa,ss\"word") << c.what;
        EXPECT_EQ(m.MailPort, 465);
        EXPECT_EQ(m.PopPort, 995);
        // The file ends in a line ending, so the split gives 27 parts with an empty last one. That
        // is why mid(0, 26) is taken below before the lines are joined again.
        const QStringList written = QString::fromLatin1(env.school.readFile(path)).split("\r\n");
        EXPECT_EQ(written.value(8), c.header5) << c.what;
        EXPECT_EQ(written.value(10), c.header6) << c.what;
        EXPECT_EQ(written.value(9), "pa,ss\"word") << c.what;
        EXPECT_FALSE(QFile(path).permissions() & QFileDevice::ReadOther) << c.what;
        // The next start reads the same password back.
        MailSettings again;
        ASSERT_TRUE(LoadMailSettings(again, env.state.folders.ProgramFolder));
        EXPECT_EQ(again.SmtpPassword, "pa,ss\"word") << c.what;
        // The second load must leave the file byte for byte as the first one wrote it, so a repair
        // is done once and is not repeated or added to at later starts.
        EXPECT_EQ(env.school.readFile(path), Lines(written.mid(0, 26))) << c.what;
    }
}

// A damaged file met at every start is kept once: four starts on the same
// damage leave one copy, each naming it; another damage gets a copy of its
// own, and the first damage met again names its first copy.
TEST(MailSettingsFile, ADamageIsKeptOnceHoweverOftenItIsMet) {
    MailEnv env;
    const QString folder = env.state.folders.ProgramFolder;
    const QString path = env.school.inProgram(QStringLiteral("BVWMail.INI"));
    // Cut off after a header whose value does not follow.
    const QByteArray cut = "[E-Mail Address]\r\noffice@school.example\r\n[SMTP Server]\r\n";
    // Thirty zero bytes and a line ending. The length is given because a plain string literal
    // would end at its first zero.
    const QByteArray noText = QByteArray(30, '\0') + "\r\n";
    // Plays one start of the program on the given damage and returns the name of the kept copy. A
    // damaged file does not make the load fail: it returns true and tells of the damage through
    // the last argument, with its text and the path of the copy.
    auto start = [&](const QByteArray& onDisk) {
        env.school.writeFile(path, onDisk);
        MailSettings m;
        MailSettingsDamage damage;
        EXPECT_TRUE(LoadMailSettings(m, folder, nullptr, &damage));
        EXPECT_FALSE(damage.text.isEmpty());
        EXPECT_EQ(env.school.readFile(path), onDisk); // never written over
        return QFileInfo(damage.keptAs).fileName();
    };
    auto copies = [&] {
        return QDir(folder).entryList({QStringLiteral("BVWMail.INI.damaged*")}, QDir::Files,
                                      QDir::Name);
    };
    // The same damage is written again before each start, so the load has to recognise that its
    // content is already kept. Comparing names alone could not do that, since the first name is
    // taken from the second start on.
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(start(cut), "BVWMail.INI.damaged");
        EXPECT_EQ(copies(), QStringList{"BVWMail.INI.damaged"});
    }
    EXPECT_EQ(start(noText), "BVWMail.INI.damaged2");
    EXPECT_EQ(start(noText), "BVWMail.INI.damaged2");
    // The first damage comes back while a second copy exists. The search must therefore cover the
    // earlier copies and not just the latest one.
    EXPECT_EQ(start(cut), "BVWMail.INI.damaged");
    EXPECT_EQ(copies(), (QStringList{"BVWMail.INI.damaged", "BVWMail.INI.damaged2"}));
    // The copies hold the damaged bytes unchanged, zeros included.
    EXPECT_EQ(env.school.readFile(path + ".damaged"), cut);
    EXPECT_EQ(env.school.readFile(path + ".damaged2"), noText);
}

// --- one message ---------------------------------------------------------------------

TEST(SendOneEMail, NewMessageIsSentAndKept) {
    MailEnv env;
    auto& h = env.state.handOver;
    // The blanks around the address are there on purpose. The mail server must get the address
    // trimmed, while the kept copy shows it just as it was handed over, which gives the two blanks
    // after "ADDRESS:" and the one at the end of that line.
    h.MailTo = QStringLiteral(" ann@example.com ");
    h.MailTo2 = QStringLiteral("mom@example.com");
    h.MailToName = QStringLiteral("Ann Adams");
    h.MailCopyAddress = QStringLiteral("mom@example.com");
    env.mail().composes << FakeMail::Compose{true, "Lessons", "See you Monday."};
    // The clock is fixed because the kept copy carries the time of sending: 14:05 is written as
    // 2:05pm.
    env.fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(14, 5)));
    env.fakes.dialogs.expectMessage("Brelvano E-Mail Sent - Ok", Answer::OK,
                                    " Your message to Ann Adams at\r\n ann@example.com was successfull. "
                                    "\r\n\r\nCC TO: mom@example.com");
    SendOneEMail(env.ctx);

    ASSERT_EQ(env.mail().sends.size(), 1);
    const FakeMail::Sent& s = env.mail().sends[0];
    EXPECT_EQ(env.mail().captions, QStringList{"Send an E-Mail to Ann Adams"});
    EXPECT_EQ(s.server, "smtp.school.example");
    EXPECT_EQ(s.port, 587);
    EXPECT_EQ(s.from, "Kellory Dance");
    EXPECT_EQ(s.fromAddr, "office@school.example");
    EXPECT_EQ(s.replyToName, "Kellory Dance");
    EXPECT_EQ(s.replyToAddress, "replies@school.example");
    ASSERT_EQ(s.recipients.size(), 2);
    EXPECT_EQ(s.recipients[0].address, "ann@example.com");
    // Type 1 is the To address and type 2 the copy address.
    EXPECT_EQ(s.recipients[0].type, 1);
    EXPECT_EQ(s.recipients[1].address, "mom@example.com");
    EXPECT_EQ(s.recipients[1].type, 2);
    EXPECT_EQ(s.authMode, 1);
    EXPECT_EQ(s.password, "pa,ss");
    EXPECT_EQ(s.logFile, env.school.inYearStudio("imap.log"));

    const QStringList files = env.sentFiles();
    ASSERT_EQ(files.size(), 1);
    ASSERT_TRUE(files[0].startsWith("Ann Adams-")) << files[0].toStdString();
    // The name and its dash take ten characters at the front and the extension four at the end;
    // what is left is the code. Text that is no number would become 0 in toInt and fail the lower
    // bound. The code changes from run to run, so the expected file text below is built from the
    // one found.
    const QString code = files[0].mid(10).chopped(4);
    EXPECT_GE(code.toInt(), 1);
    EXPECT_LE(code.toInt(), 1001);
    EXPECT_EQ(env.school.readFile(env.sentFolder() + "/" + files[0]),
              Lines({"Brelvano E-Mail", " ", "TO: Ann Adams", "ADDRESS:  ann@example.com ",
                     "CC TO: mom@example.com", "FILE NAME CODE: " + code, "DATE: Sep 03 2024, 2:05pm",
                     "SUBJECT: Lessons", " ", "MESSAGE: See you Monday."}));
    // The subject handed over is emptied when the message is done, so that it cannot carry over
    // into the next one.
    EXPECT_TRUE(h.MailSubject.isEmpty());
}

TEST(SendOneEMail, ReplyIsKeptAsReturnMail) {
    MailEnv env;
    auto& h = env.state.handOver;
    h.MailTo = QStringLiteral("zoe@example.com");
    // A name that would lead out of the folder if it were used as it stands. In the file name the
    // first dot and the slash become underscores, while the "TO:" line inside the file keeps the
    // name as given.
    h.MailToName = QStringLiteral("../Zoe");
    h.MailSubject = QStringLiteral("Re: Costumes");
    // A dash in the settings means no reply address, so the message must go out with that field
    // empty and not with the dash in it.
    env.state.mail.ReplyToAddress = QStringLiteral("-");
    // "0" switches the login off, which shows as authMode 0 below; the message in the test before
    // this one went out with 1.
    env.state.mail.SmtpAuthentication = QStringLiteral("0");
    env.mail().composes << FakeMail::Compose{true, "Re: Costumes", "Yes."};
    env.fakes.dialogs.expectMessage("Brelvano E-Mail Sent - Ok");
    SendOneEMail(env.ctx);
    ASSERT_EQ(env.mail().sends.size(), 1);
    EXPECT_TRUE(env.mail().sends[0].replyToAddress.isEmpty());
    EXPECT_EQ(env.mail().sends[0].authMode, 0);
    const QStringList files = env.sentFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith("ReplyTo__._Zoe-")) << files[0].toStdString();
    const QByteArray kept = env.school.readFile(env.sentFolder() + "/" + files[0]);
    // A return mail has its own first line and goes straight from the name to the file name code,
    // with no address line between them.
    EXPECT_TRUE(kept.startsWith("Brelvano Return E-Mail\r\n \r\nTO: ../Zoe\r\nFILE NAME CODE: "));
    EXPECT_FALSE(kept.contains("ADDRESS:"));
    EXPECT_TRUE(h.MailSubject.isEmpty());
}

// Runs one message into each way of not being sent. Whatever the way, no copy may be kept, the
// attachment handed over must be cleared and the mail object must be released.
TEST(SendOneEMail, CancelledAttachmentErrorAndSendErrors) {
    struct Case {
        const char* what;
        // How the first compose window ends: true sends the message, false closes it.
        bool composeSends;
        QList<int> attachmentResults;
        QList<int> sendResults;
        std::function<void(test::FakeDialogs&)> boxes;
        int sends;
        int windows = 1; // compose windows shown: OK on a failed send comes back to the message
    };
    // An attachment error shows no compose window, because the attachment is tried before the
    // window opens; hence 0 sends and 0 windows. A send that the server refuses still counts as 1,
    // since the fake records the attempt and not the success.
    const std::vector<Case> cases{
        {"compose cancelled", false, {}, {}, [](auto&) {}, 0},
        {"attachment error", true, {7}, {},
         [](auto& d) { d.expectMessage("Brelvano E-Mail", Answer::OK, "Attachment Error 7"); }, 0, 0},
        {"recipient refused, Cancel", true, {}, {8},
         [](auto& d) {
             // Cancel on the error gives a second box saying that the operation is cancelled. OK
             // gives no such box and goes back to the message instead.
             d.expectMessage("Brelvano E-Mail", Answer::Cancel, "An error was reported in response to a recipient")
                 .expectMessage("Brelvano E-Mail", Answer::OK, "Brelvano is cancelling your E-Mail operation.");
         },
         1},
        {"login refused, OK, then closed", true, {}, {24},
         [](auto& d) { d.expectMessage("Brelvano E-Mail", Answer::OK, "ESMTP Authentication failed."); }, 1, 2},
        {"a number without words, OK, then closed", true, {}, {40},
         [](auto& d) {
             // An error number that has no words of its own falls back to this general text with
             // the number in it.
             d.expectMessage("Brelvano E-Mail", Answer::OK,
                             "Brelvano detected an error sending your message. Error: 40");
         },
         1, 2},
    };
    for (const Case& c : cases) {
        MailEnv env;
        auto& h = env.state.handOver;
        h.MailTo = QStringLiteral("ann@example.com");
        h.MailToName = QStringLiteral("Ann Adams");
        h.MailAttachment = QStringLiteral("Statement.txt");
        // The attachment is handed over as a bare file name and looked for in the year's folder,
        // so the file has to be there.
        env.school.writeFile(env.school.inYearStudio("Statement.txt"), "due");
        env.mail().attachmentResults = c.attachmentResults;
        env.mail().sendResults = c.sendResults;
        env.mail().composes << FakeMail::Compose{c.composeSends, "S", "B"};
        // After OK the window is shown again. This second script entry closes it unsent, which
        // ends the call without another attempt.
        if (c.windows > 1)
            env.mail().composes << FakeMail::Compose{false, "S", "B"};
        c.boxes(env.fakes.dialogs);
        SendOneEMail(env.ctx);
        EXPECT_EQ(env.mail().captions.size(), c.windows) << c.what;
        EXPECT_EQ(env.mail().sends.size(), c.sends) << c.what;
        EXPECT_TRUE(env.sentFiles().isEmpty()) << c.what;
        EXPECT_TRUE(h.MailAttachment.isEmpty()) << c.what;
        EXPECT_EQ(env.mail().smtpAlive, 0) << c.what;
        env.fakes.dialogs.verifyAllUsed();
    }
}

// --- the bulk address list -------------------------------------------------------------

TEST(BulkAddressList, OneLinePerStudentWithAnAddress) {
    MailEnv env;
    // Three students, the second of them deleted by the code "t". The records below refer to them
    // by number.
    env.school.appendRecords<StudentRecord>(
        env.school.inYearStudio("STUDENTS.DAT"),
        {Student(1, "Adams, Ann"), Student(2, "Baker, Bo", "t"), Student(3, "Cole, Cy", "AB")});
    // Two of the six records survive, in the order of this file and not of the students: 3, then
    // 1. Number 2 is deleted, 4 has no student, 5 has neither a student nor an address with an at
    // sign, and the last record is a second one for 3, where the first one wins.
    env.school.appendRecords<EMailAddressRecord>(
        env.school.inData("StRD2.dat"),
        {test::AddressRecord(3, "cy@example.com", "mom@example.com"), test::AddressRecord(1, " ann@example.com "),
         test::AddressRecord(2, "bo@example.com"), test::AddressRecord(4, "nobody@example.com"), test::AddressRecord(5, "no at sign"),
         test::AddressRecord(3, "dup@example.com")});
    // The student file is opened before the numbers are loaded, and both before the list is made,
    // since the list matches address records to students by number.
    ASSERT_EQ(OpenStudentFile(env.ctx), Flow::Continue);
    LoadStudentNumbers(env.state);
    env.state.handOver.CallerCode = QStringLiteral("X");
    env.fakes.dialogs.expectMessage("Brelvano E-Mail", Answer::Yes, "Would you like to see that list now?");
    const BulkAddressList list = MakeBulkEMailAddressList(env.ctx);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(env.state.handOver.BulkAddressCount, 2);
    EXPECT_EQ(env.state.handOver.HandOverValue, 1);
    // Name and both addresses on one line. An empty second address leaves the comma and blank
    // after the first one in place.
    EXPECT_EQ(list.viewItems, QStringList({" Cole, Cy: cy@example.com, mom@example.com",
                                           " Adams, Ann: ann@example.com, "}));
    // The text fields are quoted because names contain a comma. RunEnv::recipients writes this
    // same form: number, first address, copy address, name.
    EXPECT_EQ(env.school.readFile(env.bulkFolder() + "/EMailAddressAllStudents.txt"),
              "3,\"cy@example.com\",\"mom@example.com\",\"Cole, Cy\"\r\n"
              "1,\"ann@example.com\",\"\",\"Adams, Ann\"\r\n");

    // Without a caller code the question about seeing the list is not scripted, and the view list
    // must stay empty.
    env.state.handOver.CallerCode.clear();
    EXPECT_EQ(MakeBulkEMailAddressList(env.ctx).viewItems, QStringList());
}

// --- the bulk run ------------------------------------------------------------------------

namespace {

// Sets up a bulk run: the address file, the answers to the opening questions and the two hooks
// that supply the message text and the attachment.
struct RunEnv : MailEnv {
    QString attachment;
    QString message = QStringLiteral("Classes resume Monday.");
    // The hooks read the members when they are called, so a test may still change message or
    // attachment after construction. They hold this object's address, so a copied or moved RunEnv
    // would go on reading the old one.
    BulkRunHooks hooks{[this] { return message; }, [this](int) { return attachment; }};

    void recipients(int n, bool secondAddress = false) {
        QByteArray data;
        for (int i = 1; i <= n; ++i)
            data += QStringLiteral("%1,\"s%1@example.com\",\"%2\",\"Student %1\"\r\n")
                        .arg(i)
                        .arg(secondAddress && i == 2 ? QStringLiteral("p2@example.com") : QString())
                        .toLatin1();
        QDir().mkpath(bulkFolder());
        school.writeFile(bulkFolder() + "/EMailAddressAllStudents.txt", data);
    }
    // The questions up to the confirmation, a text message, no attachment, no range.
    test::FakeDialogs& start(bool range = false) {
        // The attachment answer is chosen now, so attachment must be set before start is called.
        // With range on, the caller goes on to script the questions for the first and last number
        // on the returned object.
        auto& d = fakes.dialogs;
        d.expectInput("Brelvano E-Mail - Subject", QStringLiteral("News"))
            .expectMessage("Brelvano E-Mail - Send an HTML Message?", Answer::No)
            .expectMessage("Brelvano E-Mail - Attachment?", attachment.isEmpty() ? Answer::No : Answer::Yes)
            .expectMessage("E-Mail All Students", range ? Answer::Yes : Answer::No);
        return d;
    }
    // The run's settings are built from the state at the moment of the call, so changes to the
    // state made after start still count.
    BulkRunResult run() { return SendBulkRun(ctx, AllStudentsRunSpec(state), hooks); }
    // The lists' font remembered and no copies question: printing asks nothing.
    void rememberListFont() {
        test::RememberListFont(school, fakes.printing);
        state.config.ConfigOptions[16] = QStringLiteral("1");
    }
};

} // namespace

// The fake's event log is what shows where the pauses fell; the clock shows just how many there
// were and how long.
TEST(BulkRun, BatchesPauseBeforeEveryMaxthMessage) {
    struct Case {
        int count, max;
        QList<int> pausedBefore; // message numbers
    };
    // The pause comes before each message whose number is a multiple of the maximum. With 21 the
    // first pause follows 20 messages, not 21, and a maximum of 1 pauses even before the first
    // message. Zero means no pauses at all.
    const std::vector<Case> cases{{50, 21, {21, 42}}, {3, 1, {1, 2, 3}}, {5, 0, {}}};
    for (const Case& c : cases) {
        RunEnv env;
        env.state.mail.MaxContinuousMails = c.max;
        env.recipients(c.count);
        env.start()
            .expectMessage("Brelvano E-Mail - News", Answer::OK,
                           " Brelvano is about to send " + QString::number(c.count) + " E-Mails.")
            .expectMessage("Brelvano E-Mail - Printed List?", Answer::No)
            .expectMessage("Brelvano E-Mail", Answer::OK,
                           "Done!  Brelvano has just sent " + QString::number(c.count) +
                               " E-Mails to your students.")
            .expectMessage("Brelvano Ok . . .");
        const BulkRunResult r = env.run();
        EXPECT_EQ(r.sent, c.count);
        EXPECT_EQ(env.fakes.clock.waits().size(), c.pausedBefore.size()) << c.max;
        for (int w : env.fakes.clock.waits())
            EXPECT_EQ(w, 2500);
        // A pause: the connection closed and opened again before that message.
        QList<int> paused;
        // Counts the sends passed so far. After 20 sends, a Disconnect with a Connect right behind
        // it is the pause before message 21. The Disconnect that ends the run has no Connect after
        // it and is not counted.
        int message = 0;
        const QStringList& ev = env.mail().events;
        for (int i = 0; i < ev.size(); ++i) {
            if (ev[i].startsWith("Send "))
                ++message;
            if (ev[i] == "Disconnect" && i + 1 < ev.size() && ev[i + 1].startsWith("Connect"))
                paused << message + 1;
        }
        EXPECT_EQ(paused, c.pausedBefore) << c.max;
        // The pauses reopen the connection on the same mail object rather than making a new one,
        // and that object is gone when the run ends.
        EXPECT_EQ(env.mail().smtpMade, 1);
        EXPECT_EQ(env.mail().smtpAlive, 0);
        const FakeMail::Sent& s = env.mail().sends.last();
        EXPECT_EQ(s.subject, "News");
        EXPECT_EQ(s.body, "Classes resume Monday.");
        // The run keeps its subject and its text in two files of their own, each ended with a line
        // ending that the sent message does not have.
        EXPECT_EQ(env.school.readFile(env.bulkFolder() + "/EMailAllStudentsSubject-09-03-24.txt"), "News\r\n");
        EXPECT_EQ(env.school.readFile(env.bulkFolder() + "/EMailAllStudentsMessage-09-03-24.txt"),
                  "Classes resume Monday.\r\n");
    }
}

TEST(BulkRun, RangesAndBadEntries) {
    struct Case {
        const char* first;
        // Null when the first number is already refused, so that the second question does not come
        // up.
        const char* last; // nullptr: not asked
        QStringList sentTo;
    };
    // Six messages are on the list. Halves are accepted: 2.5 begins at 2 and 3.5 ends at 4, so
    // three messages go; rounding halves upward would have begun at 3. A range that runs backwards
    // is found out after the second question, the other bad entries after the first.
    const std::vector<Case> cases{
        {"5", "5", {"s5@example.com"}},
        {"2.5", "3.5", {"s2@example.com", "s3@example.com", "s4@example.com"}},
        {"0", nullptr, {}},
        {"9", nullptr, {}},
        {"3", "2", {}},
        {"abc", nullptr, {}},
    };
    for (const Case& c : cases) {
        RunEnv env;
        env.recipients(6);
        auto& d = env.start(true).expectInput("First E-Mail to Send", QString::fromLatin1(c.first),
                                              "Any number between 1 and 6");
        if (c.last)
            d.expectInput("Last E-Mail to Send", QString::fromLatin1(c.last));
        // A bad entry gives this one box and ends the run before the confirmation, so no further
        // boxes are scripted.
        if (c.sentTo.isEmpty()) {
            d.expectMessage("Brelvano", Answer::OK, "That is not a valid number.");
        } else {
            d.expectMessage("Brelvano E-Mail - News", Answer::OK,
                            " Brelvano is about to send " + QString::number(c.sentTo.size()) + " E-Mails.")
                .expectMessage("Brelvano E-Mail - Printed List?", Answer::No)
                .expectMessage("Brelvano E-Mail", Answer::OK)
                .expectMessage("Brelvano Ok . . .");
        }
        env.run();
        EXPECT_EQ(env.mail().sentTo(), c.sentTo) << c.first;
        EXPECT_TRUE(env.fakes.clock.waits().isEmpty());
    }
}

TEST(BulkRun, FailuresStopsAndAttachments) {
    RunEnv env;
    // A failed first connection with OK: every message is still tried.
    env.recipients(3);
    // The first connection fails with 9 and the next one succeeds. OK on the connection error goes
    // on to message 1, which fails with the same number and is noted as failed; messages 2 and 3
    // then go out.
    env.mail().connectResults = {9, 0};
    env.start()
        .expectMessage("Brelvano E-Mail - News", Answer::OK)
        .expectMessage("Brelvano E-Mail - Printed List?", Answer::No)
        .expectMessage("Brelvano E-MailError 9", Answer::OK, "A Connection error 9 has occurred.")
        .expectMessage("Brelvano E-MailError 9", Answer::OK, "A Send error 9 has occurred.")
        .expectMessage("Brelvano E-Mail", Answer::OK, "Done!  Brelvano has just sent 2 E-Mails")
        .expectMessage("Brelvano E-Mail", Answer::No, "Brelvano had a problem sending 1 E-Mails.")
        .expectMessage("Brelvano Ok . . .");
    BulkRunResult r = env.run();
    EXPECT_EQ(r.sent, 2);
    EXPECT_EQ(r.failedNames, QStringList{"Student 1"});
    EXPECT_EQ(env.mail().sentTo(), QStringList({"s2@example.com", "s3@example.com"}));
    env.fakes.dialogs.verifyAllUsed();

    // A send error, then Cancel: the run stops and says how far it came.
    RunEnv stop;
    stop.recipients(4, true);
    // The first message goes and the second is refused. Cancel ends the run there, so messages 3
    // and 4 are not tried and the list of failures is not offered.
    stop.mail().sendResults = {0, 8};
    stop.start()
        .expectMessage("Brelvano E-Mail - News", Answer::OK)
        .expectMessage("Brelvano E-Mail - Printed List?", Answer::No)
        .expectMessage("Brelvano E-MailError 8", Answer::Cancel, "A Send error 8 has occurred.")
        .expectMessage("Brelvano E-Mail", Answer::OK,
                       "Brelvano is cancelling your E-Mail operation.\r\n\r\nBrelvano has sent 1 E-Mails, "
                       "the last of them to line 1 of the list.");
    r = stop.run();
    EXPECT_EQ(r.end, BulkRunResult::End::Stopped);
    // The refused message is in this count as well, because the fake records attempts. That is
    // what lets the recipients of the second one be examined below.
    EXPECT_EQ(stop.mail().sends.size(), 2);
    ASSERT_EQ(stop.mail().sends[1].recipients.size(), 2); // the second line's copy address
    EXPECT_EQ(stop.mail().sends[1].recipients[1].address, "p2@example.com");
    EXPECT_EQ(stop.mail().sends[1].recipients[1].type, 2);
    EXPECT_EQ(stop.mail().sends[0].recipients.size(), 1);
    EXPECT_EQ(stop.mail().smtpAlive, 0);
    stop.fakes.dialogs.verifyAllUsed();

    // An attachment that cannot be added stops the run at that message.
    RunEnv att;
    att.recipients(3);
    att.attachment = att.school.inYearStudio("Flyer.pdf");
    att.school.writeFile(att.attachment, "%PDF");
    // The attachment is added anew for each message: it works for the first and fails for the
    // second. Unlike a send error this offers no way to go on, so the third message is not tried.
    att.mail().attachmentResults = {0, 10};
    att.start()
        .expectMessage("Brelvano E-Mail - News", Answer::OK)
        .expectMessage("Brelvano E-Mail - Printed List?", Answer::No)
        .expectMessage("Brelvano E-Mail", Answer::OK, "Attachment Error 10");
    r = att.run();
    EXPECT_EQ(r.end, BulkRunResult::End::Stopped);
    EXPECT_EQ(att.mail().sentTo(), QStringList{"s1@example.com"});
    EXPECT_EQ(att.mail().sends[0].attachments, QStringList{att.attachment});
    att.fakes.dialogs.verifyAllUsed();
}

TEST(BulkRun, EarlyEndsBeep) {
    RunEnv env;
    env.recipients(2);
    // An empty subject ends the run at its first question, with a beep and no box.
    env.fakes.dialogs.expectInput("Brelvano E-Mail - Subject", QString());
    env.run();
    EXPECT_EQ(env.fakes.dialogs.beeps(), 1);

    RunEnv unsaved;
    unsaved.recipients(2);
    // A message text of just "." also ends the run with a beep. By then the subject and the HTML
    // question have been answered, but nothing has been sent.
    unsaved.message = QStringLiteral(".");
    unsaved.fakes.dialogs.expectInput("Brelvano E-Mail - Subject", QStringLiteral("A, B"))
        .expectMessage("Brelvano E-Mail - Send an HTML Message?", Answer::No);
    unsaved.run();
    EXPECT_EQ(unsaved.fakes.dialogs.beeps(), 1);
    EXPECT_TRUE(unsaved.mail().sends.isEmpty());
    // The subject comes back cut at its comma.
    unsaved.fakes.dialogs.expectInput("Brelvano E-Mail - Subject", std::nullopt);
    // This run serves to read the default text offered with the subject question. It is given no
    // text in answer, so it ends there.
    unsaved.run();
    EXPECT_EQ(unsaved.fakes.dialogs.shown().back().defaultText, "A");
}

TEST(BulkRun, PrintedListsAndTheFailureListAsPdf) {
    RunEnv env;
    env.recipients(3);
    env.rememberListFont();
    // The second of three messages fails, so the two printed lists must divide the students
    // between them.
    env.mail().sendResults = {0, 8, 0};
    env.start()
        .expectMessage("Brelvano E-Mail - News", Answer::OK)
        .expectMessage("Brelvano E-Mail - Printed List?", Answer::Yes)
        .expectMessage("Brelvano E-MailError 8", Answer::OK)
        .expectMessage("Brelvano E-Mail", Answer::OK, "Done!  Brelvano has just sent 2 E-Mails")
        .expectMessage("Brelvano E-Mail", Answer::Yes, "Brelvano had a problem sending 1 E-Mails.")
        .expectMessage("Brelvano Ok . . .");
    env.run();
    // The list of sent mails is printed first and the list of failures second; the document
    // numbers below follow that order.
    ASSERT_GE(env.fakes.printing.documents().size(), 2u);
    const QStringList sentList = env.fakes.printing.document(0).texts();
    EXPECT_TRUE(sentList.contains("Student 1")) << sentList.join("|").toStdString();
    EXPECT_TRUE(sentList.contains("Student 3"));
    // The texts are compared as whole entries, so a student who failed must not turn up in the
    // sent list.
    EXPECT_FALSE(sentList.contains("Student 2"));
    const QStringList failed = env.fakes.printing.document(1).texts();
    EXPECT_TRUE(failed.contains("Student 2"));
    EXPECT_TRUE(failed.contains("E-Mail Subject: News"));

    RunEnv pdfRun;
    pdfRun.recipients(2);
    pdfRun.rememberListFont();
    // With no printer the failure list is offered as a file: Yes on "Printer Error" leads to the
    // save box. A real PDF is asked for from the fake because an outside tool has to read it
    // afterwards.
    pdfRun.fakes.printing.setHasPrinter(false);
    pdfRun.fakes.printing.setRealPdf(true);
    pdfRun.mail().sendResults = {8, 8};
    // The folder and the PDF in it are removed when the test ends.
    QTemporaryDir out;
    const QString pdf = out.filePath("failed.pdf");
    pdfRun.start()
        .expectMessage("Brelvano E-Mail - News", Answer::OK)
        .expectMessage("Brelvano E-Mail - Printed List?", Answer::No)
        .expectMessage("Brelvano E-MailError 8", Answer::OK)
        .expectMessage("Brelvano E-MailError 8", Answer::OK)
        .expectMessage("Brelvano E-Mail", Answer::OK, "has just sent 0 E-Mails")
        .expectMessage("Brelvano E-Mail", Answer::Yes, "Brelvano had a problem sending 2 E-Mails.")
        .expectMessage("Printer Error", Answer::Yes)
        .expectSaveFile("Save Printout As", pdf)
        .expectMessage("Brelvano Ok . . .");
    pdfRun.run();
    QProcess p;
    // Needs the pdftotext tool on the machine; without it the text stays empty and the checks
    // below fail. The -layout option keeps names that are printed side by side on one line, which
    // the pattern with its run of blanks relies on.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("List of E-Mails Not Sent - Sep 03 2024")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Student 1 +Student 2"))) << text.toStdString();
    EXPECT_TRUE(text.contains("E-Mail Subject: News"));
}

// The boxes of a failed run keep their words and add why, as the server
// showed it: not reached, its certificate not trusted, a refusal, a refusal for now.
TEST(BulkRun, FailureBoxesSayWhyThroughARealServer) {
    struct Case {
        const char* what;
        std::optional<test::TestSmtpServer::Options> server; // none: nothing listens
        QString box;                                          // with %1 for the port
    };
    const QString please = QStringLiteral("Please see your documentation or FAQ on the web site.");
    const QString logged = QStringLiteral(
        "Brelvano will log this incident and report it to you later.  You should try to continue.\r\n");
    // The expected texts are whole boxes: the error number, the reason the server showed, then the
    // closing words. Send errors have the sentence about logging in them and connection errors do
    // not; the temporary refusal adds a line of its own before that.
    const std::vector<Case> cases{
        {"nothing listens", std::nullopt,
         "A Connection error 9 has occurred.\r\nBrelvano can not reach the mail server at 127.0.0.1:%1.\r\n" +
             please},
        {"an untrusted certificate", test::TestSmtpServer::Options{.mode = "implicit", .untrustedCertificate = true},
         "A Connection error 9 has occurred.\r\nThe certificate of the mail server at 127.0.0.1:%1 is not "
         "trusted, so Brelvano did not go on.\r\n" +
             please},
        {"a refusal", test::TestSmtpServer::Options{.mode = "plain", .refuseRcpt = {"s1@example.com"}},
         "A Send error 8 has occurred.\r\nThe mail server refused with: 550 5.1.1 no such user\r\n" + logged +
             please},
        {"a refusal for now", test::TestSmtpServer::Options{.mode = "plain", .refuseRcptLater = {"s1@example.com"}},
         "A Send error 8 has occurred.\r\nThe mail server refused for now with: 451 4.3.0 mailbox busy, try "
         "again later\r\nThat refusal is temporary: please try again later.\r\n" +
             logged + please},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<test::TestSmtpServer> server;
        if (c.server)
            server.emplace(*c.server);
        // ClosedPort gives a port where nothing listens, for the case that has no server.
        const int port = server ? server->port() : test::ClosedPort();
        platform::MailOptions options{test::TestCaFile()};
        // In implicit mode TLS begins with the connection itself. The test server has a port of
        // its own choosing, so curl must be told that this is the one to treat that way.
        if (c.server && c.server->mode == "implicit")
            options.smtpsPort = port;
        platform::CurlMailFactory curl(options);
        RunEnv env;
        // The context holds a plain pointer to the mail factory. The factory is declared before
        // the environment, so it is destroyed after it.
        env.ctx.services.mail = &curl;
        test::UseTestServer(env.state, port);
        env.recipients(1);
        const bool connection = c.box.startsWith("A Connection");
        auto& d = env.start()
                      .expectMessage("Brelvano E-Mail - News", Answer::OK)
                      .expectMessage("Brelvano E-Mail - Printed List?", Answer::No);
        // A connection error is answered with Cancel, which ends the run with one more box. A send
        // error is answered with OK, so the run goes on to its usual closing boxes and counts one
        // failure.
        if (connection) {
            d.expectMessage("Brelvano E-MailError 9", Answer::Cancel)
                .expectMessage("Brelvano E-Mail Failure", Answer::OK, "Brelvano is cancelling your E-Mail operation.");
        } else {
            d.expectMessage("Brelvano E-MailError 8", Answer::OK)
                .expectMessage("Brelvano E-Mail", Answer::OK, "Done!  Brelvano has just sent 0 E-Mails")
                .expectMessage("Brelvano E-Mail", Answer::No, "Brelvano had a problem sending 1 E-Mails.")
                .expectMessage("Brelvano Ok . . .");
        }
        env.run();
        d.verifyAllUsed();
        const auto& shown = d.shown();
        const auto box = std::find_if(shown.begin(), shown.end(),
                                      [](const auto& b) { return b.title.startsWith("Brelvano E-MailError"); });
        ASSERT_NE(box, shown.end());
        // The box is compared whole, so words added or lost anywhere in it show up. The case is
        // constant, so %1 is replaced in a copy.
        EXPECT_EQ(box->text, QString(c.box).replace("%1", QString::number(port)));
        if (server) {
            // A refused recipient leaves no message accepted at the server, just as a failed
            // connection does.
            EXPECT_TRUE(server->received().isEmpty());
        }
    }
}

// One message to Ann through a real server from the real compose window, in
// the office program or in the names file.
struct ComposeToAnn {
    // The order of these members matters. The environment's context points to curl, so curl comes
    // first and is destroyed after env.
    test::TestSmtpServer server{{.mode = "starttls"}};
    platform::CurlMailFactory curl{platform::MailOptions{test::TestCaFile()}};
    MailEnv env;
    OneMailSpec spec;
    explicit ComposeToAnn(bool namesFile) {
        env.ctx.services.mail = &curl;
        test::UseTestServer(env.state, server.port());
        env.state.handOver.MailTo = QStringLiteral("ann@example.com");
        env.state.handOver.MailToName = QStringLiteral("Ann Adams");
        // The names file keeps its sent mail in a folder of its own, which has to be passed in the
        // spec; the office program uses the year's folder.
        if (namesFile) {
            spec.namesFile = true;
            spec.sentFolder = env.school.inData(QStringLiteral("NonStud/E-Mails Sent"));
        }
    }
    // The box that says the message went, in the words of its program.
    void expectSentBox() {
        // The two programs use different titles for this box. The text given is just the part that
        // they share.
        env.fakes.dialogs.expectMessage(spec.namesFile ? "Brelvano E-Mail" : "Brelvano E-Mail Sent - Ok",
                                        Answer::OK, "was successfull.");
    }
    // SendOneEMail with the boxes scripted before it, each of them shown.
    void send() {
        // The call returns when the message has been sent or left, so window callbacks and boxes
        // must be set up before this point.
        SendOneEMail(env.ctx, spec);
        env.fakes.dialogs.verifyAllUsed();
    }
};

// The compose window made the active one, and its subject and text boxes.
struct ComposeBoxes {
    QLineEdit* subject;
    QPlainTextEdit* body;
};
static ComposeBoxes ActiveCompose(QDialog* compose) {
    // Keyboard focus counts only in an active window, so the helper waits until the window is
    // active before any keys are sent. A box that is not found comes back as null, which the
    // callers check.
    compose->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(compose));
    return {compose->findChild<QLineEdit*>(QStringLiteral("txtSubject")),
            compose->findChild<QPlainTextEdit*>(QStringLiteral("txtBody"))};
}

// Sends the compose window's message by Ctrl+Enter in its text.
static void SendByCtrlEnter(QDialog* compose, QWidget* body) {
    test::ChordAsX(body, Qt::Key_Return, Qt::ControlModifier);
    // A window still open here would keep SendOneEMail waiting for ever. The failure is noted and
    // the window closed by hand, so that the test can end.
    if (compose->isVisible()) {
        ADD_FAILURE() << "Ctrl+Enter did not send";
        compose->reject();
    }
}

// Types the message as X sends the keys: the subject, Enter on to the text, the text.
static void TypeTheMessage(QLineEdit* subject, QPlainTextEdit* body) {
    test::TypeInto(subject, QStringLiteral("Costumes"));
    // Enter has to move the caret on to the text without sending. If it sent, the text typed next
    // would not be in the message.
    test::KeyAsX(subject, Qt::Key_Return);
    test::TypeInto(body, QStringLiteral("Bring the shoes."));
}

// A mail cannot be called back. In both programs' compose window, typed as X
// sends the keys, Enter after the subject moves the caret to the text and
// sends nothing; Ctrl+Enter sends the subject and text as typed.
TEST(SendOneEMail, EnterAfterTheSubjectSendsNothingAndCtrlEnterSends) {
    for (const bool namesFile : {false, true}) {
        SCOPED_TRACE(namesFile ? "names file" : "office");
        ComposeToAnn run(namesFile);
        // Both flags start at the value that fails, so the test cannot pass if the callback does
        // not run.
        bool sentOnEnter = true;
        bool caretInText = false;
        test::WhenShown(QStringLiteral("DoSendDlg"), [&](QDialog* compose) {
            const auto [subject, body] = ActiveCompose(compose);
            ASSERT_TRUE(subject && body);
            test::TypeInto(subject, QStringLiteral("Costumes"));
            test::KeyAsX(subject, Qt::Key_Return);
            // Leaves a moment for a send wrongly begun by Enter to show itself, either by the
            // window closing or by a message at the server.
            QTest::qWait(50);
            sentOnEnter = !compose->isVisible() || !run.server.received().isEmpty();
            caretInText = body->hasFocus();
            test::TypeInto(body, QStringLiteral("Bring the shoes."));
            // In the text box Enter is an ordinary line break. The server must see it as a
            // carriage return and line feed between the two lines.
            test::KeyAsX(body, Qt::Key_Return);
            test::TypeInto(body, QStringLiteral("Ann"));
            SendByCtrlEnter(compose, body);
        });
        run.expectSentBox();
        run.send();
        EXPECT_FALSE(sentOnEnter);
        EXPECT_TRUE(caretInText);
        const auto got = run.server.received();
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(got[0].rcptTo, QStringList{"ann@example.com"});
        EXPECT_EQ(test::ReceivedHeader(got[0].data, "Subject"), "Costumes");
        // The empty line before the text is the end of the headers, so this also shows that the
        // message body begins with what was typed.
        EXPECT_TRUE(got[0].data.contains("\r\n\r\nBring the shoes.\r\nAnn"))
            << got[0].data.constData();
    }
}

// The copy kept of a message holds what was sent: in both programs a letter
// the files cannot hold is refused with a box before anything goes, and the
// compose window comes back holding the subject and text as typed.
TEST(SendOneEMail, ALetterTheFilesCannotHoldComesBackToTheWindow) {
    for (const bool namesFile : {false, true}) {
        SCOPED_TRACE(namesFile ? "names file" : "office");
        ComposeToAnn run(namesFile);
        const QString sentFolder = namesFile ? run.spec.sentFolder : run.env.sentFolder();
        bool sentWithTheLetter = true;
        QString subjectBack, bodyBack;
        test::WhenShown(QStringLiteral("DoSendDlg"), [&](QDialog* compose) {
            auto* subject = compose->findChild<QLineEdit*>(QStringLiteral("txtSubject"));
            auto* body = compose->findChild<QPlainTextEdit*>(QStringLiteral("txtBody"));
            ASSERT_TRUE(subject && body);
            // A Cyrillic letter, which the program's files cannot hold. The text is harmless and
            // has a line break, to show that it comes back with its lines.
            subject->setText(QString::fromUtf8("Costumes \u0436"));
            body->setPlainText(QStringLiteral("Bring\nthe shoes."));
            test::ClickButton(compose, "cmdSend");
            // Set up after the click but still in time: the window comes back after this callback
            // has returned to the send. The inner callback then looks at the server before it
            // sends again, so it sees the result of the first attempt alone.
            test::WhenShown(QStringLiteral("DoSendDlg"), [&](QDialog* again) {
                sentWithTheLetter = !run.server.received().isEmpty();
                auto* subject = again->findChild<QLineEdit*>(QStringLiteral("txtSubject"));
                auto* body = again->findChild<QPlainTextEdit*>(QStringLiteral("txtBody"));
                ASSERT_TRUE(subject && body);
                subjectBack = subject->text();
                bodyBack = body->toPlainText();
                // Taking the letter out is enough. The text is not touched, so what arrives is the
                // text that the window gave back.
                subject->setText(QStringLiteral("Costumes"));
                test::ClickButton(again, "cmdSend");
            });
        });
        run.env.fakes.dialogs.expectMessage("Brelvano", Answer::OK,
                                        QString::fromUtf8("The letter \"\u0436\" cannot be stored"));
        run.expectSentBox();
        run.send();
        EXPECT_FALSE(sentWithTheLetter);
        EXPECT_EQ(subjectBack, QString::fromUtf8("Costumes \u0436"));
        EXPECT_EQ(bodyBack, "Bring\nthe shoes.");
        const auto got = run.server.received();
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(test::ReceivedHeader(got[0].data, "Subject"), "Costumes");
        EXPECT_TRUE(got[0].data.contains("\r\n\r\nBring\r\nthe shoes.")) << got[0].data.constData();
        const QStringList kept = QDir(sentFolder).entryList({"Ann Adams-*"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        const QByteArray copy = run.env.school.readFile(sentFolder + "/" + kept[0]);
        // The box gives the line break as a single line feed, while the kept file has a carriage
        // return before it, as at its other line ends.
        EXPECT_TRUE(copy.contains("SUBJECT: Costumes\r\n \r\nMESSAGE: Bring\r\nthe shoes.\r\n"))
            << copy.constData();
    }
}

// In both programs the compose window's subject and text paste through the
// program's one rule: an empty clipboard, or one whose owner has left (here
// since the box's menu opened), pastes nothing by the box's menu, Ctrl+V,
// Shift+Insert or the middle button; nothing ends the program, and what was
// typed stays and is sent. A text of several lines pasted into the message
// keeps its lines.
TEST(SendOneEMail, AClipboardWhoseOwnerLeftPastesNothingIntoTheMessage) {
    using test::PasteWay;
    for (const bool namesFile : {false, true}) {
        SCOPED_TRACE(namesFile ? "names file" : "office");
        ComposeToAnn run(namesFile);
        installDialogWindows(run.env.ctx);
        // The system's clipboard behind the program's own interface. The test switches the context
        // between this and the fake one, so that both the rule and the real thing are tried.
        platform::QtClipboard desktop;
        QString subjectAfter, bodyAfter;
        test::WhenShown(QStringLiteral("DoSendDlg"), [&](QDialog* compose) {
            const auto [subject, body] = ActiveCompose(compose);
            ASSERT_TRUE(subject && body);
            TypeTheMessage(subject, body);
            for (QWidget* box : std::initializer_list<QWidget*>{subject, body}) {
                // The program's clipboard holding nothing, every way (a paste
                // of Qt's own would bring what the desktop's holds).
                run.env.ctx.services.clipboard = &run.env.fakes.clipboard;
                QApplication::clipboard()->setText(QStringLiteral("Tights"));
                for (const PasteWay way : {PasteWay::Menu, PasteWay::CtrlV, PasteWay::ShiftInsert,
                                           PasteWay::MiddleButton}) {
                    SCOPED_TRACE(test::PasteWayName(way));
                    test::PasteBy(way, run.env.fakes.clipboard, box, QString());
                }
                // The desktop's clipboard: its owner leaves after the menu opened.
                run.env.ctx.services.clipboard = &desktop;
                QApplication::clipboard()->setText(QStringLiteral("Tights"));
                QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2),
                                            box->mapToGlobal(QPoint(2, 2)));
                // The menu is opened by an event and this call returns with it still open, so the
                // test can look for it among the top-level windows and act while it is shown.
                QApplication::sendEvent(box, &menuEvent);
                QMenu* menu = nullptr;
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
                        menu = m;
                }
                ASSERT_NE(menu, nullptr);
                // The text was there when the menu opened, so its Paste entry could be enabled for
                // a text that is gone by the time it is chosen. That gap is what this step tries.
                QApplication::clipboard()->clear();
                for (QAction* a : menu->actions()) {
                    if (a->text().startsWith(QStringLiteral("&Paste")) && a->isEnabled())
                        a->trigger();
                }
                menu->close();
                // The two key combinations are tried on the emptied clipboard as well. The middle
                // button was covered with the fake clipboard above.
                test::KeyAsX(box, Qt::Key_V, Qt::ControlModifier);
                test::KeyAsX(box, Qt::Key_Insert, Qt::ShiftModifier);
            }
            EXPECT_EQ(subject->text(), "Costumes");
            EXPECT_EQ(body->toPlainText(), "Bring the shoes.");
            // What the desktop's clipboard holds comes in, its lines kept in the message.
            QApplication::clipboard()->setText(QStringLiteral("\r\nTights\r\nand a bag"));
            // The caret goes to the end first. The pasted text begins with a line break, which
            // puts it on a line of its own below the typed one; each carriage return and line feed
            // pair becomes a single break in the box.
            body->moveCursor(QTextCursor::End);
            test::KeyAsX(body, Qt::Key_V, Qt::ControlModifier);
            // Read now, because the window is gone once the message has been sent.
            subjectAfter = subject->text();
            bodyAfter = body->toPlainText();
            SendByCtrlEnter(compose, body);
        });
        run.expectSentBox();
        run.send();
        EXPECT_EQ(subjectAfter, "Costumes");
        EXPECT_EQ(bodyAfter, "Bring the shoes.\nTights\nand a bag");
        const auto got = run.server.received();
        ASSERT_EQ(got.size(), 1);
        EXPECT_EQ(test::ReceivedHeader(got[0].data, "Subject"), "Costumes");
        EXPECT_TRUE(got[0].data.contains("\r\n\r\nBring the shoes.\r\nTights\r\nand a bag"))
            << got[0].data.constData();
    }
}

// In both programs Esc, the close box or Cancel on a message typed asks
// first: No, the default (or Esc on the question), goes back to the message
// as typed, which Send then sends; Yes leaves and nothing goes. A window with
// nothing typed leaves without a word; one come back after a refused letter
// holds the user's typing and asks.
TEST(SendOneEMail, LeavingATypedMessageAsksFirst) {
    enum class Way { Esc, CloseBox, Cancel };
    // How the question about leaving is answered. NoQuestion stands for the cases where it must
    // not appear, and no box is scripted for them.
    enum class Reply { Yes, No, EscOnTheQuestion, NoQuestion };
    const struct {
        const char* what;
        Way way;
        bool typed;
        Reply reply;
    } cases[] = {
        {"Esc, No", Way::Esc, true, Reply::No},
        {"Esc, Esc on the question", Way::Esc, true, Reply::EscOnTheQuestion},
        {"Esc, Yes", Way::Esc, true, Reply::Yes},
        {"the close box, No", Way::CloseBox, true, Reply::No},
        {"the close box, Yes", Way::CloseBox, true, Reply::Yes},
        {"Cancel, No", Way::Cancel, true, Reply::No},
        {"Cancel, Yes", Way::Cancel, true, Reply::Yes},
        {"Esc with nothing typed", Way::Esc, false, Reply::NoQuestion},
        {"the close box with nothing typed", Way::CloseBox, false, Reply::NoQuestion},
    };
    for (const bool namesFile : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(namesFile ? "names file, " : "office, ") + c.what);
            ComposeToAnn run(namesFile);
            installDialogWindows(run.env.ctx);
            bool stayed = false;
            QString bodyAfter;
            test::WhenShown(QStringLiteral("DoSendDlg"), [&](QDialog* compose) {
                const auto [subject, body] = ActiveCompose(compose);
                ASSERT_TRUE(subject && body);
                if (c.typed)
                    TypeTheMessage(subject, body);
                // The question is asked and answered inside these calls, so on the way out the
                // window is either still shown or already closed.
                switch (c.way) {
                case Way::Esc:
                    test::KeyAsX(body, Qt::Key_Escape);
                    break;
                case Way::CloseBox:
                    compose->close();
                    break;
                case Way::Cancel:
                    test::ClickButton(compose, "cmdCancel");
                    break;
                }
                stayed = compose->isVisible();
                bodyAfter = body->toPlainText();
                if (stayed) {
                    // After Esc and No the caret must be back in the text, so that typing can go
                    // on. The close box and the Cancel button are not held to this.
                    EXPECT_TRUE(body->hasFocus() || c.way != Way::Esc);
                    // Still open means that the answer was to stay, so the message is now sent to
                    // show that it was not harmed.
                    test::ChordAsX(body, Qt::Key_Return, Qt::ControlModifier);
                }
                // Reached with the window open only if something went wrong. Closing it by force
                // lets the modal call return instead of hanging the test.
                if (compose->isVisible()) {
                    ADD_FAILURE() << "the window stayed open";
                    compose->done(QDialog::Rejected);
                }
            });
            test::FakeDialogs& boxes = run.env.fakes.dialogs;
            const QString question = QStringLiteral(
                "This message has not been sent.\r\n\r\nDo you want to leave without sending it?");
            switch (c.reply) {
            case Reply::Yes:
                boxes.expectMessage("E-Mail Not Sent", Answer::Yes, question);
                break;
            case Reply::No:
                boxes.expectMessage("E-Mail Not Sent", Answer::No, question);
                break;
            case Reply::EscOnTheQuestion:
                boxes.expectMessageDismissed("E-Mail Not Sent", test::FakeDialogs::Dismissal::Escape,
                                             question);
                break;
            case Reply::NoQuestion:
                break;
            }
            // Staying and sending go together: both No and Esc on the question keep the window,
            // and a window that stayed is sent from. The other replies must leave the server with
            // nothing.
            const bool sends = c.reply == Reply::No || c.reply == Reply::EscOnTheQuestion;
            if (sends)
                run.expectSentBox();
            run.send();
            EXPECT_EQ(stayed, sends);
            const auto& shown = boxes.shown();
            const auto asked = std::find_if(shown.begin(), shown.end(),
                                            [](const auto& b) { return b.title == "E-Mail Not Sent"; });
            if (asked != shown.end()) {
                EXPECT_EQ(asked->buttons, platform::Buttons::YesNo);
                // Buttons are counted from 1, so on a Yes and No box 2 is No, and Enter pressed
                // without reading keeps the message.
                EXPECT_EQ(asked->defaultButton, 2); // No
            }
            const auto got = run.server.received();
            ASSERT_EQ(got.size(), sends ? 1 : 0);
            if (sends) {
                EXPECT_EQ(bodyAfter, "Bring the shoes.");
                EXPECT_EQ(test::ReceivedHeader(got[0].data, "Subject"), "Costumes");
                EXPECT_TRUE(got[0].data.contains("\r\n\r\nBring the shoes.")) << got[0].data.constData();
            }
        }
    }
}

// A window come back after a refused letter holds the user's typing: Esc there asks too.
TEST(SendOneEMail, EscOnAWindowComeBackWithTheTypingAsksFirst) {
    ComposeToAnn run(false);
    test::WhenShown(QStringLiteral("DoSendDlg"), [&](QDialog* compose) {
        auto* subject = compose->findChild<QLineEdit*>(QStringLiteral("txtSubject"));
        ASSERT_NE(subject, nullptr);
        // The subject is set by code and not by keys, and the window that comes back is not typed
        // in at all. It must still count as holding the user's words.
        subject->setText(QString::fromUtf8("Costumes \u0436"));
        test::ClickButton(compose, "cmdSend");
        test::WhenShown(QStringLiteral("DoSendDlg"), [&](QDialog* again) {
            auto* body = again->findChild<QPlainTextEdit*>(QStringLiteral("txtBody"));
            ASSERT_NE(body, nullptr);
            body->setFocus();
            // Yes is scripted for the question, so this Esc closes the window and the message is
            // dropped without reaching the server.
            test::KeyAsX(body, Qt::Key_Escape);
            EXPECT_FALSE(again->isVisible());
        });
    });
    run.env.fakes.dialogs.expectMessage("Brelvano", Answer::OK, QString::fromUtf8("The letter \"\u0436\""))
        .expectMessage("E-Mail Not Sent", Answer::Yes, "This message has not been sent.");
    run.send();
    EXPECT_TRUE(run.server.received().isEmpty());
}

// A send that fails drops nothing typed. In both programs, after the server
// could not be reached or refused the recipient, OK (or Esc, which keeps the
// message) brings the compose window back with the subject, text, recipients
// and attachment as before: Send then sends exactly that once and keeps one
// copy, and leaving asks first. Cancel says the operation is cancelled and
// ends: nothing sent, no copy kept.
TEST(SendOneEMail, AFailedSendComesBackToTheMessageAsTyped) {
    enum class Reply { OK, Esc, Cancel };
    enum class Then { Send, Leave };
    const struct {
        const char* what;
        bool serverComesUp; // a closed port where a server is started while the window is back;
                            // else a server that refuses the recipient every time
        QList<Reply> replies; // to each failure box in turn
        // Has no effect in the case that cancels at the first failure, because no window comes
        // back there.
        Then then;          // what the window come back is left by
        bool sent;
    } cases[] = {
        {"not reached, OK, the server up, Send", true, {Reply::OK}, Then::Send, true},
        {"not reached, Esc on the box, the server up, Send", true, {Reply::Esc}, Then::Send, true},
        {"refused, OK, refused again, Cancel", false, {Reply::OK, Reply::Cancel}, Then::Send, false},
        {"refused, Cancel", false, {Reply::Cancel}, Then::Send, false},
        {"refused, OK, then Esc and leave", false, {Reply::OK}, Then::Leave, false},
    };
    for (const bool namesFile : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(namesFile ? "names file, " : "office, ") + c.what);
            MailEnv env;
            platform::CurlMailFactory curl{platform::MailOptions{test::TestCaFile()}};
            env.ctx.services.mail = &curl;
            installDialogWindows(env.ctx);
            std::optional<test::TestSmtpServer> server;
            // A port known to be closed is set up first, so the same port can be served later. A
            // refusing server picks its own port, and the 0 is then not used.
            const int port = c.serverComesUp ? test::ClosedPort() : 0;
            if (!c.serverComesUp)
                server.emplace(test::TestSmtpServer::Options{.refuseRcpt = {"ann@example.com"}});
            test::UseTestServer(env.state, server ? server->port() : port);
            auto& h = env.state.handOver;
            h.MailTo = QStringLiteral("ann@example.com");
            h.MailTo2 = QStringLiteral("mom@example.com");
            h.MailToName = QStringLiteral("Ann Adams");
            // A bare file name, found in the year's folder; the window that comes back shows it
            // with its full path.
            h.MailAttachment = QStringLiteral("Ledger.txt");
            env.school.writeFile(env.school.inYearStudio("Ledger.txt"), "Balance 40.00\r\n");
            OneMailSpec spec;
            QString sentFolder = env.sentFolder();
            if (namesFile) {
                spec.namesFile = true;
                spec.sentFolder = sentFolder = env.school.inData(QStringLiteral("NonStud/E-Mails Sent"));
            }

            // The windows that come back: one for each failure box not cancelled.
            const qsizetype backs = c.replies.size() - (c.replies.last() == Reply::Cancel ? 1 : 0);
            // What each of them showed: subject, text, To, CC, attachment.
            QList<QStringList> cameBack;
            // A std::function and not a plain lambda, because it has to name itself to be set up
            // again for the next window. It refers to the variables around it, so it must be used
            // before they go.
            std::function<void(QDialog*)> again = [&](QDialog* compose) {
                const auto [subject, body] = ActiveCompose(compose);
                ASSERT_TRUE(subject && body);
                QStringList seen{subject->text(), body->toPlainText()};
                for (const char* name : {"txtTo", "txtCc", "txtAttachment"}) {
                    auto* line = compose->findChild<QLineEdit*>(QLatin1String(name));
                    seen << (line ? line->text() : QStringLiteral("(none)"));
                }
                cameBack << seen;
                if (cameBack.size() < backs) {
                    test::WhenShown(QStringLiteral("DoSendDlg"), again);
                } else if (c.then == Then::Leave) {
                    // Leaving asks the question scripted further down, and Yes closes the window.
                    // The return skips the click on Send.
                    test::KeyAsX(body, Qt::Key_Escape);
                    return;
                } else if (c.serverComesUp) {
                    // The server starts on the port that was closed at the first attempt, while
                    // the window is open. The program's settings stay the same, so the second
                    // attempt succeeds without the user changing anything.
                    server.emplace(test::TestSmtpServer::Options{.port = port});
                }
                // Sent again as it came back, by the mouse.
                test::ClickButton(compose, "cmdSend");
            };
            test::WhenShown(QStringLiteral("DoSendDlg"), [&](QDialog* compose) {
                const auto [subject, body] = ActiveCompose(compose);
                ASSERT_TRUE(subject && body);
                TypeTheMessage(subject, body);
                test::KeyAsX(body, Qt::Key_Return);
                test::TypeInto(body, QStringLiteral("Ann"));
                // Set up before the send, because the window that comes back is shown later in the
                // same SendOneEMail call. When the first failure is cancelled no callback may be
                // left waiting.
                if (backs > 0)
                    test::WhenShown(QStringLiteral("DoSendDlg"), again);
                SendByCtrlEnter(compose, body);
            });
            test::FakeDialogs& boxes = env.fakes.dialogs;
            const QString why = c.serverComesUp
                                    ? QStringLiteral("There was an error connecting to the SMTP mail server.")
                                    : QStringLiteral("An error was reported in response to a recipient address.");
            // One failure box for each reply, in turn. Esc is scripted as a dismissal because it
            // must act like OK here and bring the message back, not like Cancel.
            for (const Reply r : c.replies) {
                if (r == Reply::Esc)
                    boxes.expectMessageDismissed("Brelvano E-Mail", test::FakeDialogs::Dismissal::Escape, why);
                else
                    boxes.expectMessage("Brelvano E-Mail", r == Reply::OK ? Answer::OK : Answer::Cancel, why);
            }
            if (c.replies.last() == Reply::Cancel)
                boxes.expectMessage("Brelvano E-Mail", Answer::OK, "Brelvano is cancelling your E-Mail operation.");
            if (c.then == Then::Leave)
                boxes.expectMessage("E-Mail Not Sent", Answer::Yes, "This message has not been sent.");
            if (c.sent)
                boxes.expectMessage(namesFile ? "Brelvano E-Mail" : "Brelvano E-Mail Sent - Ok", Answer::OK,
                                    "was successfull.");
            SendOneEMail(env.ctx, spec);
            boxes.verifyAllUsed();

            for (const auto& b : boxes.shown()) {
                // The style of the box matters as well: it must offer both OK and Cancel, since
                // the choice between going back and giving up hangs on them.
                if (b.text.startsWith(why)) {
                    EXPECT_EQ(b.buttons, platform::Buttons::OKCancel);
                    EXPECT_EQ(b.icon, platform::Icon::Critical);
                }
                if (b.text == "Brelvano is cancelling your E-Mail operation.") {
                    EXPECT_TRUE(b.beep);
                }
            }
            // Fails if a window came back after Cancel, or did not come back after OK or Esc.
            ASSERT_EQ(cameBack.size(), backs);
            for (const QStringList& seen : cameBack)
                EXPECT_EQ(seen, (QStringList{"Costumes", "Bring the shoes.\nAnn", "Ann Adams <ann@example.com>",
                                             "Ann Adams <mom@example.com>",
                                             env.school.inYearStudio("Ledger.txt")}));
            // With the port still closed there is no server to ask, and nothing counts as
            // received.
            const auto got = server ? server->received() : QList<test::TestSmtpServer::Received>{};
            const QStringList kept = QDir(sentFolder).entryList({"Ann Adams-*"}, QDir::Files);
            // What was handed over is cleared on failure as on success, so a given-up message
            // leaves nothing behind for the next one.
            EXPECT_TRUE(h.MailSubject.isEmpty());
            EXPECT_TRUE(h.MailAttachment.isEmpty());
            if (!c.sent) {
                EXPECT_TRUE(got.isEmpty());
                EXPECT_TRUE(kept.isEmpty());
                continue;
            }
            // Exactly one message, though two attempts were made: the failed one must not be
            // delivered later as well.
            ASSERT_EQ(got.size(), 1);
            EXPECT_EQ(got[0].rcptTo, QStringList({"ann@example.com", "mom@example.com"}));
            EXPECT_EQ(test::ReceivedHeader(got[0].data, "Subject"), "Costumes");
            // The text and the attachment arrive as separate parts, and the attachment's bytes are
            // those of the file, although it was added again for the second attempt.
            const auto parts = test::ReceivedParts(got[0].data);
            ASSERT_EQ(parts.size(), 2);
            EXPECT_EQ(parts[0].body.trimmed(), "Bring the shoes.\r\nAnn");
            EXPECT_EQ(parts[1].body, "Balance 40.00\r\n");
            ASSERT_EQ(kept.size(), 1);
            const QByteArray copy = env.school.readFile(sentFolder + "/" + kept[0]);
            EXPECT_TRUE(copy.contains("SUBJECT: Costumes\r\n \r\nMESSAGE: Bring the shoes.\r\nAnn\r\n"))
                << copy.constData();
        }
    }
}

TEST(SendOneEMail, ALetterTheFilesCannotHoldSendsNothingUntilItIsGone) {
    struct Case {
        const char* what;
        QList<FakeMail::Compose> composes;
        const char* letter;
        int sends;
    };
    // Six letters that the files cannot hold. The box names the first of them and does not list
    // the rest.
    const QString ru = QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442");
    // The number of compose entries is also the number of windows expected. The last case has an
    // accented letter and the euro sign; the euro sign is in Windows-1252 but not in Latin-1, so a
    // check against Latin-1 would wrongly refuse it.
    const QList<Case> cases = {
        {"letter in the text, then taken out", {{true, "Lessons", ru}, {true, "Lessons", "Hi"}}, "\u041f", 1},
        {"letter in the subject, then cancelled", {{true, QString::fromUtf8("Le\u0151"), "Hi"}, {false, "", ""}}, "\u0151", 0},
        {"letters Windows-1252 holds", {{true, QString::fromUtf8("Zo\u00eb \u20ac5"), "Hi"}}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MailEnv env;
        env.state.handOver.MailTo = QStringLiteral("ann@example.com");
        env.state.handOver.MailToName = QStringLiteral("Ann Adams");
        env.mail().composes = c.composes;
        if (*c.letter)
            env.fakes.dialogs.expectMessage(
                "Brelvano", Answer::OK,
                "The letter \"" + QString::fromUtf8(c.letter) + "\" cannot be stored in Brelvano's files.");
        if (c.sends)
            env.fakes.dialogs.expectMessage("Brelvano E-Mail Sent - Ok");
        SendOneEMail(env.ctx);
        env.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(env.mail().captions.size(), c.composes.size());
        EXPECT_EQ(env.mail().sends.size(), c.sends);
        // Sent and kept go together: as many copies as messages, and none when the message was
        // given up.
        EXPECT_EQ(env.sentFiles().size(), c.sends);
    }
}

// A single message that cannot go says why under the words of its number.
TEST(SendOneEMail, TheBoxSaysWhy) {
    MailEnv env;
    env.state.handOver.MailTo = QStringLiteral("ann@example.com");
    env.state.handOver.MailToName = QStringLiteral("Ann Adams");
    // The error number chooses the first words of the box. The entry in failures for the same
    // number supplies the reason that is shown below them, with the server and port it names.
    env.mail().sendResults = {9};
    // OK goes back to the message, closed there unsent.
    env.mail().composes = {{true, "S", "B"}, {false, "", ""}};
    env.mail().failures[9] = {platform::MailFailure::Cause::Unreachable, QStringLiteral("smtp.school.example"), 587,
                              QString()};
    env.fakes.dialogs.expectMessage(
        "Brelvano E-Mail", Answer::OK,
        "There was an error connecting to the SMTP mail server.\r\n\r\nBrelvano can not reach the mail server "
        "at smtp.school.example:587.");
    SendOneEMail(env.ctx);
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(env.sentFiles().isEmpty());
}

TEST(BulkRun, ThreeRecipientsThroughARealServer) {
    test::TestSmtpServer server({.mode = "starttls"});
    platform::CurlMailFactory curl(platform::MailOptions{test::TestCaFile()});
    RunEnv env;
    env.ctx.services.mail = &curl;
    env.state.mail.MailServer = QStringLiteral("127.0.0.1");
    env.state.mail.MailPort = server.port();
    env.state.mail.SmtpAuthentication = QStringLiteral("0");
    // The second line gets a copy address, so that one message of the three has two recipients.
    env.recipients(3, true);
    env.start()
        .expectMessage("Brelvano E-Mail - News", Answer::OK)
        .expectMessage("Brelvano E-Mail - Printed List?", Answer::No)
        .expectMessage("Brelvano E-Mail", Answer::OK, "Done!  Brelvano has just sent 3 E-Mails to your students.")
        .expectMessage("Brelvano Ok . . .");
    env.run();
    const auto got = server.received();
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].rcptTo, QStringList{"s1@example.com"});
    // The copy address must be in the envelope, which decides who gets the mail, and also in the
    // Cc header, which the reader sees. The next line checks the header.
    EXPECT_EQ(got[1].rcptTo, QStringList({"s2@example.com", "p2@example.com"}));
    EXPECT_TRUE(got[1].data.contains("Cc: Student 2 <p2@example.com>")) << got[1].data.constData();
    EXPECT_TRUE(got[2].data.contains("Subject: News"));
    EXPECT_TRUE(got[2].data.contains("Reply-To: Kellory Dance <replies@school.example>"));
    EXPECT_TRUE(got[2].data.contains("\r\n\r\nClasses resume Monday."));
    // The log of the exchange is left in the year's folder after the run.
    EXPECT_TRUE(QFile::exists(env.school.inYearStudio("imap.log")));
}

// A login the server refuses is tried once, not once a message: the run stops
// with one box that says so, and every message counts as not sent.
TEST(BulkRun, RefusedLoginStopsTheRunAfterOneLogin) {
    test::TestSmtpServer server({.mode = "starttls", .user = "office", .password = "right"});
    platform::CurlMailFactory curl(platform::MailOptions{test::TestCaFile()});
    RunEnv env;
    env.ctx.services.mail = &curl;
    // The server expects another password, so the login is refused while the connection itself
    // works. A connection that fails outright can be passed with OK and tried again; a refused
    // login would fail the same way for each message.
    test::UseTestServerLogin(env.state, server.port(), "office", "wrong");
    env.recipients(3);
    env.start()
        .expectMessage("Brelvano E-Mail - News", Answer::OK, " Brelvano is about to send 3 E-Mails.")
        .expectMessage("Brelvano E-Mail - Printed List?", Answer::No)
        .expectMessage("Brelvano E-Mail Failure", Answer::OK, "The mail server refused Brelvano's login");
    const BulkRunResult r = env.run();
    env.fakes.dialogs.verifyAllUsed();
    // Counted at the server, so a repeated login would show even if no box told of it.
    EXPECT_EQ(server.loginAttempts(), 1);
    EXPECT_TRUE(server.received().isEmpty());
    EXPECT_EQ(r.end, BulkRunResult::End::Stopped);
    EXPECT_EQ(r.sent, 0);
    // Messages that were not tried count as unsent too: all three, although there was one login
    // and no message was offered.
    EXPECT_EQ(r.unsent, 3);
    const QString box = env.fakes.dialogs.shown().back().text;
    // 535 is the SMTP reply for credentials that were not accepted. The box quotes the server's
    // own line and then gives both counts.
    EXPECT_TRUE(box.contains("\r\nThe mail server refused with: 535")) << box.toStdString();
    EXPECT_TRUE(box.contains("Brelvano has sent 0 E-Mails; 3 E-Mails were not sent.")) << box.toStdString();
    EXPECT_EQ(env.state.handOver.CallerCode, "");
}

// An address no server can be given is refused before any server is asked:
// the box gives that reason alone, not the words of a server's refusal.
TEST(SendOneEMail, AnAddressNoServerTakesSaysOnlyThat) {
    MailEnv env;
    // The blank inside the address is what makes it unusable; blanks around an address are trimmed
    // and do no harm.
    env.state.handOver.MailTo = QStringLiteral("ann adams@example.com");
    env.state.handOver.MailToName = QStringLiteral("Ann Adams");
    env.mail().sendResults = {8};
    // Error 8 is also the number of a recipient refused by the server. The cause is what tells the
    // two apart, so the box must go by the cause and leave out the words that belong to the
    // number.
    env.mail().failures[8] = {platform::MailFailure::Cause::BadAddress, QStringLiteral("smtp.school.example"), 587,
                              QStringLiteral("ann adams@example.com")};
    env.fakes.dialogs.expectMessage("Brelvano E-Mail", Answer::OK);
    SendOneEMail(env.ctx);
    env.fakes.dialogs.verifyAllUsed();
    ASSERT_EQ(env.fakes.dialogs.shown().size(), 1u);
    // Compared as a whole, so that the sentence about a recipient being refused cannot stand
    // before or after it.
    EXPECT_EQ(env.fakes.dialogs.shown()[0].text,
              "The address \"ann adams@example.com\" can not be given to a mail server.");
    EXPECT_TRUE(env.sentFiles().isEmpty());
}
