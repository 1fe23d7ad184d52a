#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace bv::platform {

class Dialogs;

// Result codes the callers test and explain: 0 is success.
namespace mailresult {
constexpr int Ok = 0;
constexpr int Unknown = 1;
constexpr int NoMessage = 2;
constexpr int MessageBody = 4;
constexpr int Greeting = 5;
constexpr int Terminating = 6;
constexpr int SenderRefused = 7;
constexpr int RecipientRefused = 8;
constexpr int ConnectFailed = 9; // refused connection, failed TLS, bad certificate
constexpr int FileOpen = 10;
constexpr int FileRead = 11;
constexpr int NoServer = 15;
constexpr int UnknownHost = 17;
constexpr int BadResponse = 18;
constexpr int ResolveTimeout = 21;
constexpr int ConnectTimeout = 22;
constexpr int LoginRefused = 24;
constexpr int AuthNotSupported = 25; // also: a login asked for where no TLS is offered
constexpr int AuthProtocol = 26;

// The server refused the login itself (account or password): every later try
// with the same login is refused as well, and repeated refusals can lock the
// account at the provider, so a run of messages stops at the first.
constexpr bool IsLoginRefused(int result) {
    return result == LoginRefused;
}
} // namespace mailresult

// Why the last Connect or Send failed, in terms the user can act on.
struct MailFailure {
    enum class Cause {
        None,        // nothing more to say than the result number
        UnknownHost, // the server's name is not found
        Unreachable, // nothing answers at the server's port
        TimedOut,    // the server does not answer in time
        Untrusted,   // the server's certificate is not trusted
        NoSecureLine, // no secure connection could be made
        NoLogin,     // a login is asked for and the server offers none
        Refused,     // the server said no: reply holds what it said
        Dropped,     // the server ended the conversation unasked
        BadAddress,  // an address no server can be given: reply holds it
    };
    Cause cause = Cause::None;
    QString host;
    int port = 0;
    QString reply;
    // A refusal for now (an SMTP reply 4xx): the same message may go later.
    bool temporary() const { return cause == Cause::Refused && reply.startsWith(QLatin1Char('4')); }
    // Stopped here before any server was asked: words about what a server
    // answered do not apply.
    bool beforeServer() const { return cause == Cause::BadAddress; }
};

struct MailRecipient {
    QString name;
    QString address;
    int type = 1; // 1 To, 2 CC
};

// One outgoing message, or one run of messages on one connection: the
// properties are set, then the operations called. Subject, sender and body
// stay between messages; Clear(3) drops the recipients and the attachment.
class SmtpObject {
public:
    virtual ~SmtpObject() = default;

    QString MailServer;
    int MailPort = 25; // 465: TLS from the start
    QString FromAddr;
    QString From; // the sender's display name
    QString Subject;
    QString BodyText;
    int BodyFormat = 0; // 1: BodyText is HTML
    QString LogFile;    // the conversation is appended here, secrets left out
    int OptionFlags = 0;
    int ESMTP_AuthMode = 0; // 1: log in with the account and password
    QString ESMTP_Account;
    QString ESMTP_Password;
    // The one Reply-To of the message; empty address for none.
    QString ReplyToName;
    QString ReplyToAddress;
    // Why the last Connect or Send failed.
    MailFailure LastFailure;

    void AddRecipient(const QString& name, const QString& address, int type) {
        recipients_.append(MailRecipient{name, address, type});
    }
    // 0 attached; an error number when the file cannot be opened or read.
    virtual int AddAttachment(const QString& path, int options);
    // Reads an HTML document as the body. 0 or an error number.
    int ImportBodyTextEx(const QString& path, int flags);
    // 3 (and any other value): recipients and attachment.
    void Clear(int what) {
        Q_UNUSED(what);
        recipients_.clear();
        attachments_.clear();
        composeStart_.reset();
    }
    const QList<MailRecipient>& recipients() const { return recipients_; }
    const QStringList& attachments() const { return attachments_; }

    // Opens the connection (and logs in). 0 or an error number. Send after a
    // failed Connect sends nothing and returns that error.
    virtual int Connect(int flags) = 0;
    virtual void Disconnect(int flags) = 0;
    // Sends the message to every recipient, or to none: 0 or an error number.
    virtual int Send() = 0;
    // The sender's and every recipient's address is one a server can be
    // given: 0; else SenderRefused or RecipientRefused, with LastFailure
    // naming the address. Send makes this check first; a caller may make it
    // before the user writes the message.
    int CheckAddresses();
    // The compose window where the user writes the subject and text: 1 = closed
    // unsent, 0 = send. Subject and BodyText then hold what was written.
    virtual int DoSendDlg(const QString& caption, int flags) = 0;

    // The boxes the compose window asks through, whose window watcher holds
    // what comes into its text boxes; unset: the desktop's own boxes.
    void composeThrough(Dialogs* dialogs) { composeDialogs_ = dialogs; }
    Dialogs* composeDialogs() const { return composeDialogs_; }
    // The subject and text the compose window first opened with for this
    // message, taken as it first opens: a window that comes back (a refused
    // letter) shows the user's own typing.
    struct ComposeStart {
        QString subject;
        QString text;
    };
    const ComposeStart& composeStart() {
        if (!composeStart_)
            composeStart_ = ComposeStart{Subject, BodyText};
        return *composeStart_;
    }

protected:
    QList<MailRecipient> recipients_;
    QStringList attachments_;

private:
    Dialogs* composeDialogs_ = nullptr;
    std::optional<ComposeStart> composeStart_;
};

struct MailMessage {
    int number = 0; // on the server, from 1
    QString Date;
    QString From; // display name
    QString FromAddr;
    QString Subject;
    QString BodyText;    // the plain-text part, when the message has one
    QString HtmlBody;    // the HTML part of a message without a plain-text part
    QStringList Attachments; // the names of the attached files, never opened
};

// The school's mailbox for one login.
class Pop3Object {
public:
    virtual ~Pop3Object() = default;

    QString MailServer;
    int MailPort = 110; // 995: TLS from the start
    QString Account;
    QString PassWord;
    QString LogFile;
    int PreferredBodyFormat = 0;
    int AuthMode = 0; // 272: APOP
    QList<MailMessage> Messages;
    // Why the last step on the server failed.
    MailFailure LastFailure;

    void DeleteAll() { Messages.clear(); }

    virtual int Connect(int flags) = 0;
    // Messages on the server (numbered from 1), or a negative number on failure.
    virtual int GetDownloadableCount() = 0;
    // Adds message n's headers to Messages: its index there (from 1), negative on failure.
    virtual int DownloadSingleMessageHeaders(int n) = 0;
    // Adds the whole message n: its index in Messages (from 1), or 0 / negative on failure.
    virtual int DownloadSingleMessage(int n) = 0;
    // 0 when deleted (on the server at Disconnect).
    virtual int DeleteSingleMessage(int n) = 0;
    virtual void Disconnect() = 0;
    // Shows Messages[index - 1]: 1 closed, 11 delete asked, 12 reply asked.
    virtual int DoViewDlg(int index, const QString& caption, int flags) = 0;
};

// Makes the mail objects; one object serves one message, run or login.
class MailFactory {
public:
    virtual ~MailFactory() = default;
    virtual std::unique_ptr<SmtpObject> makeSmtp() = 0;
    virtual std::unique_ptr<Pop3Object> makePop3() = 0;
};

// Header values: line breaks inside a name or subject become blanks.
QString OneLine(const QString& text);
// An address a server can be given: no control character, blank or angle bracket.
bool IsSendableAddress(const QString& address);

} // namespace bv::platform
