/*
 * Sends one e-mail at a time from the values left in HandOverState, keeps a text copy of what went
 * out, and writes the address list for bulk mail. For a single message an SMTP object is filled
 * from the mail settings, its addresses are checked, and the compose window and the send then
 * alternate until the message goes or the user gives up. Failures arrive as a result number plus a
 * MailFailure, and the two are turned into words separately and joined for the message box.
 * Callers set the hand-over values before each send, because subject and attachment are emptied
 * when it ends. The bulk list instead joins the address file with the student file, and it reads
 * through the program's shared student buffer.
 */
#include "core/sendmail.h"

#include "core/data/studentfile.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/textfiles.h"
#include "core/settings.h"
#include "core/values/legacy.h"

#include <QDir>
#include <QRandomGenerator>
#include <QHash>
#include <QSet>

namespace bv {


// Numbers without words of their own, such as 13, 14 or 23, give nullopt, and ReportSendFailure
// then shows the bare number. A new case here therefore also moves that number from the plain
// error box to the one with a Cancel button.
std::optional<QString> SendResultText(int code, const QString& crLf) {
    const QString blank = crLf + crLf;
    switch (code) {
    case 1:
        return QStringLiteral("An unknown error has occurred");
    case 2:
        return QStringLiteral("An error has resulted because there was no message specified");
    case 3:
        return QStringLiteral("The process has run out of memory.");
    case 4:
        return QStringLiteral(
            "An error has occurred due to a problem with the message body or attachments.");
    case 5:
        return QStringLiteral("There was a problem initiating the conversation with the mail server.") +
               blank + QStringLiteral("Make sure that the setting of the Domain property is correct.");
    case 6:
        return QStringLiteral("There was an error terminating the conversation with the SMTP mail server.");
    case 7:
        return QStringLiteral(
                   "The from address was not formatted correctly or was rejected by the SMTP mail "
                   "server. Some SMTP mail servers will only accept mail from particular addresses or "
                   "domains. SMTP mail servers may also reject a from address if the server can not "
                   "successfully do a reverse lookup on the from address.") +
               blank +
               QStringLiteral("You might try putting a check mark in the Authentication CheckBox in "
                              "the E-Mail Configuration Tab, then entering a valid Account Name and "
                              "Password.") +
               blank +
               QStringLiteral("Remember, some servers require the E-Mail Address as the Account "
                              "Name.  For example, [office@yourstudio.com] rather than [office].");
    case 8:
        return QStringLiteral("An error was reported in response to a recipient address. The SMTP "
                              "server may refuse to handle mail for unknown recipients.");
    case 9:
        return QStringLiteral("There was an error connecting to the SMTP mail server.");
    case 10:
        return QStringLiteral("There was an error opening a file. If you have specified file "
                              "attachments, make sure that that they exist and that you have "
                              "access to them.");
    case 11:
        return QStringLiteral("There was an error reading a file. If you have specified file "
                              "attachments, make sure that they exist and that you have access to "
                              "them.");
    case 12:
        return QStringLiteral("There was an error writing to a file. Make sure that you have "
                              "sufficient disk space & that the path is valid.");
    case 15:
        return QStringLiteral("No mail server specified.");
    case 16:
        return QStringLiteral("Could not create socket.");
    case 17:
        return QStringLiteral("Could not resolve host.  Make sure you have an Internet connection.");
    case 18:
        return QStringLiteral("Connected but server sent back bad response.");
    case 19:
        return QStringLiteral("Could not create thread.");
    case 20:
        return QStringLiteral("Cancelled as a result of calling the Cancel() method.");
    case 21:
        return QStringLiteral("The operation timed-out while the host was being resolved.");
    case 22:
        return QStringLiteral("The operation timed-out while connecting.");
    case 24:
        return QStringLiteral("ESMTP Authentication failed.");
    case 25:
        return QStringLiteral("The selected ESMTP Authentication mode is not supported by the server.");
    case 26:
        return QStringLiteral("ESMTP Authentication protocol error.");
    default:
        return std::nullopt;
    }
}

// An empty result means there is nothing to add, and ReportSendFailure tests for exactly that
// before joining this text to the result's words. The meaning of f.reply depends on the cause: for
// Refused it is what the server answered, for BadAddress it is the address itself.
QString MailFailureText(const platform::MailFailure& f, const QString& crLf) {
    using Cause = platform::MailFailure::Cause;
    const QString at = f.host + QLatin1Char(':') + QString::number(f.port);
    switch (f.cause) {
    case Cause::None:
        return QString();
    case Cause::UnknownHost:
        return QStringLiteral("Brelvano can not find the mail server ") + f.host + QLatin1Char('.');
    case Cause::Unreachable:
        return QStringLiteral("Brelvano can not reach the mail server at ") + at + QLatin1Char('.');
    case Cause::TimedOut:
        return QStringLiteral("The mail server at ") + at + QStringLiteral(" did not answer in time.");
    case Cause::Untrusted:
        return QStringLiteral("The certificate of the mail server at ") + at +
               QStringLiteral(" is not trusted, so Brelvano did not go on.");
    case Cause::NoSecureLine:
        return QStringLiteral("Brelvano could not make a secure connection to the mail server at ") + at +
               QLatin1Char('.');
    case Cause::NoLogin:
        return QStringLiteral("The mail server at ") + at + QStringLiteral(" does not offer a login.");
    case Cause::Refused:
        // Only a temporary refusal gets the second line asking to try later; a lasting one ends
        // with the server's reply.
        if (f.temporary())
            return QStringLiteral("The mail server refused for now with: ") + f.reply + crLf +
                   QStringLiteral("That refusal is temporary: please try again later.");
        return QStringLiteral("The mail server refused with: ") + f.reply;
    case Cause::Dropped:
        return QStringLiteral("The mail server at ") + at +
               QStringLiteral(" ended the conversation unexpectedly.");
    case Cause::BadAddress:
        return QStringLiteral("The address \"") + f.reply +
               QStringLiteral("\" can not be given to a mail server.");
    }
    // The switch has no default, so compilers that warn about unhandled enum values can point out
    // a new Cause. Until it has words it gives the empty text, the same as None.
    return QString();
}

// Gives null when the program has no mail service, so callers test the result before using it. The
// state is only read here; recipients, subject and attachments are left to the caller.
std::unique_ptr<platform::SmtpObject> MakeSchoolSmtp(AppContext& ctx, const SchoolSmtpSpec& spec) {
    if (!ctx.services.mail)
        return nullptr;
    const ProgramState& st = ctx.state;
    const MailSettings& m = st.mail;
    auto smtp = ctx.services.mail->makeSmtp();
    // The compose window asks and holds its boxes as the program's windows do.
    smtp->composeThrough(&ctx.dialogs());
    smtp->MailServer = m.MailServer.trimmed();
    smtp->MailPort = m.MailPort;
    smtp->FromAddr = m.FromAddress.trimmed();
    smtp->From = st.config.SchoolName;
    // Name and address are set together or not at all. A stored reply address without an @ counts
    // as none, even when the spec asks for one.
    if (spec.replyTo && m.ReplyToAddress.contains(QLatin1Char('@'))) {
        smtp->ReplyToName = st.config.SchoolName;
        smtp->ReplyToAddress = m.ReplyToAddress.trimmed();
    }
    smtp->LogFile =
        spec.logFile.isEmpty() ? InYearStudio(st, QStringLiteral("imap.log")) : spec.logFile;
    // The setting is text and only its being above zero matters: "1" and "5" both lead to the same
    // 256.
    if (spec.optionFlags && legacy::Val(m.MailOptionFlags) > 0)
        smtp->OptionFlags = 256;
    // Only the value 1 turns the login on. Account and password are passed exactly as stored,
    // while the server name and the from address above lose their outer spaces.
    if (legacy::Val(m.SmtpAuthentication) == 1) {
        smtp->ESMTP_AuthMode = 1;
        smtp->ESMTP_Account = m.SmtpAccount;
        smtp->ESMTP_Password = m.SmtpPassword;
    }
    return smtp;
}

// Compares code units with plain ASCII ranges instead of asking QChar for letters, so an accented
// letter is refused, and so are a space and a plus sign.
bool IsEMailAddressCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
           u == '.' || u == '-' || u == '@' || u == '_';
}

// Gives the index of the first refused character, or the text's length when none is refused. For
// "ann lee" the loop stops at the space and returns 3.
qsizetype EMailAddressRefusedAt(const QString& text) {
    qsizetype at = 0;
    while (at < text.size() && IsEMailAddressCharacter(text.at(at)))
        ++at;
    return at;
}

// Judges characters only, not the form of an address: "abc" passes without an @, and empty text
// passes because 0 equals its size.
bool IsEMailAddressText(const QString& text) {
    return EMailAddressRefusedAt(text) == text.size();
}

void NotAnEMailAddressMessage(AppContext& ctx) {
    ctx.dialogs().message(MessageSpec{QStringLiteral("E-Mail Address Problem"),
                                      QStringLiteral("That does not appear to be a valid E-Mail Address."),
                                      Icon::Critical, Buttons::OK});
}

// Replaces one character by one, so the length stays the same: "A/B" becomes "A_B". Without this a
// slash in a person's name would be read as a folder in the path. A dot is replaced only in first
// place, so ".ann" becomes "_ann" while "J. Lee" keeps its dot.
QString SafeFileNamePart(const QString& name) {
    QString out = name;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            c.unicode() == 0x7f || (i == 0 && c == QLatin1Char('.')))
            out[i] = QLatin1Char('_');
    }
    return out;
}

namespace {

// Hours 0 and 12 both leave no remainder and are shown as 12: 0:05 gives "12:05am", 12:00 gives
// "12:00pm" and 13:05 gives "1:05pm".
QString TimeText(const QTime& t) {
    const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2%3")
        .arg(h)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

// Called on each way out of SendOneEMail. A subject left behind would make the next message count
// as a reply, and an attachment left behind would go out with it. The recipient's name and
// addresses stay as they are.
void EndSend(HandOverState& h) {
    h.MailAttachment.clear();
    h.MailSubject.clear();
}

// Says why one message was not sent: the result's words and the failure's.
// With a message written, OK (and Esc, which keeps it) goes back to the
// message to send again or leave; true when the user chose that. Cancel ends.
bool ReportSendFailure(AppContext& ctx, const platform::SmtpObject& smtp, int result,
                       bool messageWritten) {
    const QString crLf = ctx.state.CrLf;
    const QString why = MailFailureText(smtp.LastFailure, crLf);
    // Before a message is written there is nothing to keep, so Esc is given no answer of its own
    // here.
    const std::optional<Answer> escape =
        messageWritten ? std::optional<Answer>(Answer::OK) : std::nullopt;
    if (const auto text = SendResultText(result, crLf)) {
        // The result's words speak of the server's answer; when none was asked, only why.
        const QString shown = smtp.LastFailure.beforeServer() ? why
                              : why.isEmpty()                 ? *text
                                                              : *text + crLf + crLf + why;
        const Answer a = ctx.dialogs().message(MessageSpec{QStringLiteral("Brelvano E-Mail"), shown,
                                                           Icon::Critical, Buttons::OKCancel, 1,
                                                           false, escape});
        if (a == Answer::Cancel) {
            // Cancel is the one answer that returns false after a message was written, and that
            // ends the loop in SendOneEMail.
            ctx.dialogs().message(MessageSpec{QStringLiteral("Brelvano E-Mail"),
                                              QStringLiteral("Brelvano is cancelling your E-Mail operation."),
                                              Icon::None, Buttons::OK, 1, true});
            return false;
        }
        return messageWritten;
    }
    // Reached when the number has no words. This box offers no Cancel, so with a message written
    // the user always returns to the compose window and can leave from there.
    ctx.dialogs().message(QStringLiteral("Brelvano E-Mail"),
                          QStringLiteral("Brelvano detected an error sending your message. Error: ") +
                              QString::number(result) + (why.isEmpty() ? QString() : crLf + crLf + why));
    return messageWritten;
}

} // namespace

// The order matters: addresses and attachment are checked before the compose window opens, so a
// bad one costs no typing, and the copy is written only after a send that returned 0.
void SendOneEMail(AppContext& ctx, const OneMailSpec& spec) {
    ProgramState& st = ctx.state;
    HandOverState& h = st.handOver;
    const QString crLf = st.CrLf;
    // The upper bound of bounded() is excluded, so the names-file program draws 10 to 108 and the
    // office program 1 to 1001. The number goes into both the copy's text and its file name. It is
    // random, not counted, so it can repeat.
    const int code = spec.namesFile ? int(QRandomGenerator::global()->bounded(10, 109))
                                    : int(QRandomGenerator::global()->bounded(1, 1002));
    const QString sentFolder = spec.namesFile ? spec.sentFolder
                                              : resolvePath(st.folders.YearStudioFolder,
                                                            QStringLiteral("E-Mails Sent"));
    // Made before the SMTP object, since the names-file program also keeps its mail log in this
    // folder.
    QDir().mkpath(sentFolder);

    SchoolSmtpSpec smtpSpec;
    // The names-file program turns off the two switches for the reply address and the option
    // flags, and names its own log; the office program uses the spec as it stands by default.
    if (spec.namesFile)
        smtpSpec = {false, false, resolveCase(sentFolder, QStringLiteral("imap.log"))};
    auto smtp = MakeSchoolSmtp(ctx, smtpSpec);
    if (!smtp) {
        EndSend(h);
        return;
    }
    smtp->AddRecipient(h.MailToName, h.MailTo.trimmed(), 1);
    if (!h.MailTo2.isEmpty())
        smtp->AddRecipient(h.MailToName, h.MailTo2.trimmed(), 2);
    // An address no server takes is said before the message is written, so
    // that no typed message is lost to it.
    if (const int refused = smtp->CheckAddresses(); refused != platform::mailresult::Ok) {
        ReportSendFailure(ctx, *smtp, refused, false);
        EndSend(h);
        return;
    }
    // A subject handed over is what marks a reply. It fills in the compose window's subject,
    // changes the copy's heading, leaves out its ADDRESS line and puts "ReplyTo_" before the file
    // name.
    const bool reply = !h.MailSubject.isEmpty();
    if (reply)
        smtp->Subject = h.MailSubject;
    if (!h.MailAttachment.isEmpty()) {
        const int r = smtp->AddAttachment(resolvePath(st.folders.YearStudioFolder, h.MailAttachment), 0);
        if (r != 0) {
            ctx.dialogs().message(QStringLiteral("Brelvano E-Mail"),
                                  QStringLiteral("Attachment Error ") + QString::number(r),
                                  Icon::Critical);
            EndSend(h);
            return;
        }
    }
    const QString dialogTitle = spec.namesFile
                                    ? QStringLiteral("E-Mail to ") + h.MailToName
                                    : QStringLiteral("Send an E-Mail to ") + h.MailToName.trimmed();
    // The copy kept of the message holds what was sent: a letter the files
    // cannot hold is refused before anything goes. After that refusal, or a
    // send that failed and the user's OK, the window comes back with the
    // subject and text as typed, the recipients and attachment as before.
    for (;;) {
        // An answer of 1 leaves with nothing sent and no copy kept.
        if (smtp->DoSendDlg(dialogTitle, 32) == 1) {
            EndSend(h);
            return;
        }
        // Subject and body are tested as one text because both are written into the copy. The same
        // smtp object goes round the loop, which is how the typed text survives.
        if (const QString letter = legacy::firstCharacterNotCp1252(smtp->Subject + smtp->BodyText);
            !letter.isEmpty()) {
            LetterNotStoredMessage(ctx, letter);
            continue;
        }
        const int result = smtp->Send();
        // The only way to the code below, so the success message and the copy belong to a message
        // that was really sent.
        if (result == 0)
            break;
        if (!ReportSendFailure(ctx, *smtp, result, true)) {
            EndSend(h);
            return;
        }
    }
    if (spec.namesFile) {
        ctx.dialogs().message(QStringLiteral("Brelvano E-Mail"),
                              QStringLiteral("Your message to ") + h.MailToName +
                                  QStringLiteral(" at ") + h.MailTo +
                                  QStringLiteral(" was successfull. "));
    } else {
        QString text = QStringLiteral(" Your message to ") + h.MailToName + QStringLiteral(" at") +
                       crLf + QStringLiteral(" ") + h.MailTo.trimmed() +
                       QStringLiteral(" was successfull. ");
        if (!h.MailCopyAddress.isEmpty())
            text += crLf + crLf + QStringLiteral("CC TO: ") + h.MailCopyAddress;
        ctx.dialogs().message(QStringLiteral("Brelvano E-Mail Sent - Ok"), text);
    }

    LegacyTextWriter w;
    w.writeLine(reply ? QStringLiteral("Brelvano Return E-Mail") : QStringLiteral("Brelvano E-Mail"));
    w.writeLine(QStringLiteral(" "));
    w.writeLine(QStringLiteral("TO: ") + h.MailToName);
    if (!reply)
        w.writeLine(QStringLiteral("ADDRESS: ") + h.MailTo);
    if (!h.MailCopyAddress.isEmpty())
        w.writeLine(QStringLiteral("CC TO: ") + h.MailCopyAddress);
    w.writeLine(QStringLiteral("FILE NAME CODE: ") + QString::number(code));
    const QDateTime now = ctx.clock().now();
    w.writeLine(QStringLiteral("DATE: ") + legacy::formatDate(now.date(), st.config.DateFormat) +
                QStringLiteral(", ") + TimeText(now.time()));
    w.writeLine(QStringLiteral("SUBJECT: ") + smtp->Subject);
    w.writeLine(QStringLiteral(" "));
    w.writeLine(QStringLiteral("MESSAGE: ") + smtp->BodyText);
    // With the name "A/B" and code 57 a reply is kept as "ReplyTo_A_B-57.txt", any other message
    // as "A_B-57.txt".
    const QString name = (reply ? QStringLiteral("ReplyTo_") : QString()) +
                         SafeFileNamePart(h.MailToName) + QLatin1Char('-') +
                         QString::number(code) + QStringLiteral(".txt");
    QString error;
    // The message has already gone, so a failure here is only reported and does not lead back to
    // the send loop, which would mail it twice.
    if (!w.append(resolveCase(sentFolder, name), &error)) {
        ctx.dialogs().message(QStringLiteral("Brelvano E-Mail"),
                              QStringLiteral("Your message was sent, but Brelvano could not keep "
                                             "its copy in the E-Mails Sent folder.") +
                                  crLf + crLf + error,
                              Icon::Critical);
    }
    EndSend(h);
}

// Works out the path only; MakeBulkEMailAddressList creates the folder.
QString BulkMailFolder(const ProgramState& state) {
    return resolvePath(state.folders.YearStudioFolder, QStringLiteral("Bulk E-Mail Sent"));
}

// Overwrites the shared StudentRec while it walks the students, so a caller that still needs the
// record held there must read it again afterwards.
BulkAddressList MakeBulkEMailAddressList(AppContext& ctx) {
    ProgramState& st = ctx.state;
    BulkAddressList out;
    // Both values are cleared first because the question below is asked only for caller code "X";
    // other callers would otherwise find the answer from an earlier job.
    st.print.MsgAnswer = 0;
    st.handOver.HandOverValue = 0;
    if (st.handOver.CallerCode == QLatin1String("X")) {
        const Answer a = ctx.dialogs().message(
            QStringLiteral("Brelvano E-Mail"),
            QStringLiteral("Brelvano can display a list of the names and E-Mail addresses before sending?") +
                st.CrLf + st.CrLf + QStringLiteral("Would you like to see that list now?"),
            Icon::Question, Buttons::YesNo);
        st.print.MsgAnswer = int(a);
        if (a == Answer::Yes) {
            st.handOver.HandOverValue = 1;
            out.showList = true;
        }
    }
    const QString folder = BulkMailFolder(st);
    QDir().mkpath(folder);
    LegacyTextWriter w;
    QSet<int> listed;
    // The record positions of each student number, in file order: one pass, not
    // one search of the whole file per address.
    QHash<int, QList<int>> positions;
    // Positions start at 1, as index 0 is unused. The second bound keeps the index inside the
    // array should the count be larger than the array is.
    for (int pos = 1; pos <= st.files.StudentCount && pos < int(st.files.StudentNumbers.size()); ++pos)
        positions[st.files.StudentNumbers[std::size_t(pos)]].append(pos);
    const QString addresses = InDataRoot(st, QStringLiteral("StRD2.dat"));
    for (const QByteArray& b : RecordFile::readAll(addresses, EMailAddressRecord::Length)) {
        const EMailAddressRecord r = EMailAddressRecord::decode(b);
        // The first address decides: a record with an @ only in Address2 is passed over. A number
        // enters the listed set only once its line is written, so a later record for the same
        // number can still be used if the earlier one found no usable student.
        if (!r.Address1.contains(QLatin1Char('@')) || listed.contains(r.Number))
            continue;
        // A number that no student has gives an empty list, and its address drops out. When
        // several records share a number, the first usable one wins: with positions 7 and 300, and
        // a code t at 7, the name comes from 300.
        for (const int pos : positions.value(r.Number)) {
            if (!GetStudent(st, pos))
                continue;
            // Refers to the shared buffer, which the next GetStudent fills anew; the name is
            // therefore copied out before the loop goes on.
            const StudentRecord& s = st.files.StudentRec;
            // The comparison is case-sensitive, so a capital T does not exclude a student.
            if (s.Codes.contains(QLatin1Char('t')))
                continue;
            const QString a1 = r.Address1.trimmed();
            const QString a2 = r.Address2.trimmed();
            const QString name = s.Name.trimmed();
            w.writeFields({int64_t(r.Number), a1, a2, name});
            listed.insert(r.Number);
            ++out.count;
            if (out.showList)
                out.viewItems << QStringLiteral(" ") + name + QStringLiteral(": ") + a1 +
                                     QStringLiteral(", ") + a2;
            // Stops after one line, so that a number held by several records is not mailed more
            // than once.
            break;
        }
    }
    QString error;
    // Also runs when no address qualified. Callers look at out.written to learn whether the file
    // was saved, since the count is that of the lines gathered either way.
    if (!w.save(resolveCase(folder, QStringLiteral("EMailAddressAllStudents.txt")), false, &error)) {
        out.written = false;
        ctx.dialogs().message(QStringLiteral("Brelvano E-Mail"),
                              QStringLiteral("Brelvano could not write the list of E-Mail addresses.") +
                                  st.CrLf + st.CrLf + error,
                              Icon::Critical);
    }
    st.handOver.BulkAddressCount = out.count;
    return out;
}

} // namespace bv
