#pragma once

#include "core/appcontext.h"
#include "platform/mail.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace bv {

// The words a failed send is explained in; nullopt for a number without words.
std::optional<QString> SendResultText(int code, const QString& crLf);

// What went wrong with the mail server, in words ("" when the result number
// says all there is): the server not found or not reached, its certificate not
// trusted, or its refusal as it said it, a refusal for now with the advice to
// try again later.
QString MailFailureText(const platform::MailFailure& failure, const QString& crLf);

// What a kind of message leaves out of, or changes in, the school's mail object.
struct SchoolSmtpSpec {
    bool replyTo = true;     // the school's reply-to, when the settings hold one
    bool optionFlags = true; // the option flags of the settings
    QString logFile;         // empty: imap.log of the year and location
};

// A mail object with the school's server, port, sender, reply-to, log file,
// authentication and option flags set from the mail settings. nullptr when the
// program has no mail component.
std::unique_ptr<platform::SmtpObject> MakeSchoolSmtp(AppContext& ctx,
                                                     const SchoolSmtpSpec& spec = {});

// The characters an address box of either program takes: letters, digits,
// ".", "-", "@", "_".
bool IsEMailAddressCharacter(QChar c);
// Every character one the box takes (a pasted text is held to the same rule).
bool IsEMailAddressText(const QString& text);
// Where the first character no address box takes stands; the text's length when none.
qsizetype EMailAddressRefusedAt(const QString& text);
// "E-Mail Address Problem": what a box holds or was given is no address.
void NotAnEMailAddressMessage(AppContext& ctx);

// The name part of a kept copy: separators, control characters and a leading
// dot become "_", so the file stays inside "E-Mails Sent".
QString SafeFileNamePart(const QString& name);

// Where the names-file program's single messages differ: its own "E-Mails
// Sent" folder and log, no reply-to and no option flags, the compose title
// "E-Mail to " and the name, codes 10..108 and its own success box.
struct OneMailSpec {
    bool namesFile = false;
    QString sentFolder; // the names file's "E-Mails Sent"
};

// Sends one message from the hand-over values (MailTo, MailTo2, MailToName,
// MailSubject, MailAttachment, MailCopyAddress) through the compose window, says
// how it went, and keeps a copy in "E-Mails Sent" of a message sent. A send that
// failed goes back to the message on OK (Cancel ends): nothing typed is dropped
// unasked. MailSubject and MailAttachment are empty again afterwards.
void SendOneEMail(AppContext& ctx, const OneMailSpec& spec = {});

// The folder of bulk runs, "Bulk E-Mail Sent" of the year and location.
QString BulkMailFolder(const ProgramState& state);

struct BulkAddressList {
    int count = 0;          // lines written (BulkAddressCount)
    bool showList = false;  // the user asked to see the list first
    QStringList viewItems;  // " name: first, second" for the main window's list
    bool written = true;    // false: the file could not be written (reported)
};

// Writes EMailAddressAllStudents.txt afresh from StRD2.dat: one line per
// student number whose first address holds "@" and who has a record not
// temporarily deleted. With CallerCode "X" it first asks whether to show the list.
BulkAddressList MakeBulkEMailAddressList(AppContext& ctx);

} // namespace bv
