/*
 * Sends mail over SMTP and fetches it over POP3 through libcurl, with GMime composing outgoing
 * messages and parsing incoming ones. Both mail objects keep one curl handle for a whole session,
 * so several messages can share a connection and its login. A transfer resets the handle's
 * options, sets its own and then performs. While it runs, curl's debug callback feeds the
 * conversation to a transcript, which writes the log with secrets masked and remembers the last
 * command and the last refusal. Those memories, together with curl's own code, become the result
 * number and the failure cause, so the debug hook is part of the error handling and not only of
 * the logging.
 */
#include "platform/qt/curlmail.h"

#include "platform/qt/mailwindows.h"
#include "platform/plainfile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUuid>

#include <curl/curl.h>
// glib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <algorithm>
#include <mutex>

namespace bv::platform {

namespace {

// The constructors call this, and so do composing and parsing themselves, because ComposeMessage
// can be used without any curl object having been made. The once flag makes repeated calls
// harmless.
void InitLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        g_mime_init();
    });
}

// --- composing -----------------------------------------------------------------

QByteArray Utf8(const QString& s) {
    return s.toUtf8();
}

// A line-oriented text with bare LF and CR LF both made CR LF.
QByteArray ToCrLf(const QByteArray& in) {
    QByteArray out;
    // Room for about one added byte in twenty: 1000 bytes reserve 1050, and a text with more line
    // ends than that simply grows.
    out.reserve(in.size() + in.size() / 20);
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        // A CR alone counts as a line end too, and a LF right after it is skipped so that the pair
        // gives one break: "a\r\nb\rc\n" becomes "a\r\nb\r\nc\r\n".
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < in.size() && in[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// The caller owns the reference returned. Line ends are made bare LF here because ToCrLf puts CR
// LF into the whole composed message at the end.
GMimePart* TextPart(const QString& text, bool html) {
    GMimeTextPart* part = g_mime_text_part_new_with_subtype(html ? "html" : "plain");
    QByteArray body = Utf8(text);
    body.replace("\r\n", "\n");
    g_mime_text_part_set_text(part, body.constData());
    // The 7-bit limit makes GMime choose an encoding that turns accented letters into plain ASCII,
    // so the body also passes servers that do not carry 8-bit text.
    GMimeContentEncoding enc = g_mime_part_get_best_content_encoding(
        GMIME_PART(part), GMIME_ENCODING_CONSTRAINT_7BIT);
    g_mime_part_set_content_encoding(GMIME_PART(part), enc);
    return GMIME_PART(part);
}

// The character set of a text file (a ".txt" without NUL bytes): plain ASCII,
// UTF-8 when every byte sequence reads as UTF-8, else Windows-1252, in which
// the system writes its own text files. nullptr for any other file.
const char* TextFileCharset(const QString& path, const QByteArray& data) {
    if (QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) != 0 ||
        data.contains('\0'))
        return nullptr;
    // ASCII is tested first, as it would also pass the UTF-8 test below. There, a lone byte E9
    // reads as U+FFFD and comes back as the three bytes EF BF BD; the data differ, so the file is
    // taken for windows-1252.
    if (std::all_of(data.begin(), data.end(), [](char c) { return uchar(c) < 0x80; }))
        return "us-ascii";
    // Bytes that are not UTF-8 come back changed (as replacement characters).
    return QString::fromUtf8(data).toUtf8() == data ? "utf-8" : "windows-1252";
}

// Loads the whole file into a new part that the caller must release. On failure the result is
// nullptr and *error says whether opening or reading failed; on success *error is left as it was.
GMimePart* AttachmentPart(const QString& path, int* error) {
    QFile file(path);
    if (!OpenPlainFile(file, QIODevice::ReadOnly)) {
        *error = mailresult::FileOpen;
        return nullptr;
    }
    const QByteArray data = file.readAll();
    // readAll returns what it got before an error, so without this test a file cut short would be
    // attached as if it were complete.
    if (file.error() != QFileDevice::NoError) {
        *error = mailresult::FileRead;
        return nullptr;
    }
    const char* charset = TextFileCharset(path, data);
    GMimePart* part = charset ? g_mime_part_new_with_type("text", "plain")
                              : g_mime_part_new_with_type("application", "octet-stream");
    if (charset)
        g_mime_object_set_content_type_parameter(GMIME_OBJECT(part), "charset", charset);
    // The stream takes its own copy of the bytes, so data may go out of scope. The wrapper and the
    // part each hold a reference to what they are given, which is why the local ones are dropped
    // straight away.
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(data.constData(), data.size());
    GMimeDataWrapper* content =
        g_mime_data_wrapper_new_with_stream(stream, GMIME_CONTENT_ENCODING_DEFAULT);
    g_object_unref(stream);
    g_mime_part_set_content(part, content);
    g_object_unref(content);
    g_mime_object_set_disposition(GMIME_OBJECT(part), "attachment");
    g_mime_part_set_filename(part, Utf8(QFileInfo(path).fileName()).constData());
    // Base64 also shields the file from ToCrLf, which runs over the finished message: it then
    // changes only the line ends between the encoded lines and not bytes of the file itself.
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
    return part;
}

} // namespace

// Builds the complete message, headers and body, as bytes with CR LF line ends. When an attachment
// cannot be read the result is empty and *error is set, so callers must test *error before using
// the bytes.
QByteArray ComposeMessage(const SmtpObject& smtp, int* error) {
    InitLibraries();
    *error = mailresult::Ok;
    GMimeMessage* msg = g_mime_message_new(TRUE);
    // Names and subject pass through OneLine because a line break inside one would end the header
    // early and turn the rest into header lines of its own.
    g_mime_message_add_mailbox(msg, GMIME_ADDRESS_TYPE_FROM, Utf8(OneLine(smtp.From)).constData(),
                               Utf8(smtp.FromAddr.trimmed()).constData());
    if (!smtp.ReplyToAddress.isEmpty())
        g_mime_message_add_mailbox(msg, GMIME_ADDRESS_TYPE_REPLY_TO,
                                   Utf8(OneLine(smtp.ReplyToName)).constData(),
                                   Utf8(smtp.ReplyToAddress.trimmed()).constData());
    for (const MailRecipient& r : smtp.recipients()) {
        // Type 2 becomes a Cc header; every other type is written as To.
        g_mime_message_add_mailbox(msg, r.type == 2 ? GMIME_ADDRESS_TYPE_CC : GMIME_ADDRESS_TYPE_TO,
                                   Utf8(OneLine(r.name)).constData(),
                                   Utf8(r.address.trimmed()).constData());
    }
    g_mime_message_set_subject(msg, Utf8(OneLine(smtp.Subject)).constData(), "utf-8");
    GDateTime* now = g_date_time_new_now_local();
    g_mime_message_set_date(msg, now);
    g_date_time_unref(now);
    // The message id ends in whatever follows the first @ of the sender's address. An address
    // without an @ gives an empty section, and then localhost stands in.
    const QString domain = smtp.FromAddr.section(QLatin1Char('@'), 1).trimmed();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('@') +
                       (domain.isEmpty() ? QStringLiteral("localhost") : domain);
    g_mime_message_set_message_id(msg, Utf8(id).constData());

    GMimePart* body = TextPart(smtp.BodyText, smtp.BodyFormat == 1);
    if (smtp.attachments().isEmpty()) {
        g_mime_message_set_mime_part(msg, GMIME_OBJECT(body));
    } else {
        GMimeMultipart* mixed = g_mime_multipart_new_with_subtype("mixed");
        g_mime_multipart_add(mixed, GMIME_OBJECT(body));
        for (const QString& path : smtp.attachments()) {
            GMimePart* att = AttachmentPart(path, error);
            if (!att) {
                // The multipart holds its own reference to body, so the local one has to be
                // released as well, here just as on the normal way out.
                g_object_unref(mixed);
                g_object_unref(body);
                g_object_unref(msg);
                return {};
            }
            g_mime_multipart_add(mixed, GMIME_OBJECT(att));
            g_object_unref(att);
        }
        g_mime_message_set_mime_part(msg, GMIME_OBJECT(mixed));
        g_object_unref(mixed);
    }
    g_object_unref(body);
    // GMime hands over a newly allocated string; ToCrLf works on a copy of it, so it can be freed
    // before the message is returned.
    char* text = g_mime_object_to_string(GMIME_OBJECT(msg), nullptr);
    const QByteArray out = ToCrLf(QByteArray(text));
    g_free(text);
    g_object_unref(msg);
    return out;
}

// --- the transcript ------------------------------------------------------------

namespace {
// Word i of a line, words split at blanks.
QByteArray Word(const QByteArray& line, int i) {
    // Past the last word value() gives an empty array, so a bare command has an empty word 1 and
    // needs no check by the caller.
    return line.split(' ').value(i);
}
} // namespace

// Runs before each transfer. The old refusal is dropped so that it cannot be blamed for a later
// failure, while authSent and lastCommand stay: they belong to the connection, which may serve
// several transfers, and CurlSmtp::open resets them.
void MailTranscript::open(const QString& path) {
    path_ = path;
    inLogin_ = false;
    lastRefusal.clear();
}

// The file is opened and closed again for each line, so the log holds the conversation up to the
// last line even when the program ends in the middle of it.
void MailTranscript::write(const char* direction, const QByteArray& line) {
    if (path_.isEmpty())
        return;
    // Made readable by the owner only; a log that is no plain file (a named
    // pipe) is not waited on, and the conversation goes on unlogged.
    QFile file(path_);
    if (!OpenPlainFile(file, QIODevice::WriteOnly | QIODevice::Append, 0600))
        return;
    file.write(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")).toLatin1() +
               direction + line + "\r\n");
}

void MailTranscript::client(const QByteArray& data) {
    // One call may carry several commands, so the data is cut at LF and each line is judged
    // separately.
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QByteArray verb = Word(line, 0).toUpper();
        // Between AUTH and the server's verdict each client line may hold a secret and is logged
        // as ***. Leaving before lastCommand is set keeps it at AUTH, so a failure in mid-login is
        // still reported as one of the login.
        if (inLogin_) {
            write("C: ", "***");
            continue;
        }
        // The goodbye after a refusal is not the command that failed.
        if (verb != "QUIT" && verb != "RSET")
            lastCommand = QString::fromLatin1(verb);
        if (verb == "AUTH") {
            authSent = true;
            inLogin_ = true;
            const QByteArray mech = Word(line, 1);
            // Only the mechanism is logged. "AUTH PLAIN abc" has two blanks and becomes "AUTH
            // PLAIN ***"; "AUTH LOGIN" has one, carries no secret and stays as it is.
            write("C: ", "AUTH " + mech + (line.count(' ') > 1 ? " ***" : ""));
        } else if (verb == "PASS") {
            write("C: ", "PASS ***");
        } else if (verb == "APOP") {
            // The account name is kept for the log; the digest computed from the password is
            // masked.
            authSent = true;
            write("C: ", "APOP " + Word(line, 1) + " ***");
        } else {
            write("C: ", line);
        }
    }
}

void MailTranscript::server(const QByteArray& data) {
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        bool ok = false;
        // Three leading digits are an SMTP reply code. POP3 replies do not convert: "+OK" leaves
        // ok false, and a refusal there is known by "-ERR" instead.
        const int code = line.left(3).toInt(&ok);
        if (ok)
            lastReply = code;
        // The line is kept with its code, because MailFailure::temporary looks at its first digit.
        // Of a refusal in several lines the last one stays.
        if ((ok && code >= 400 && code < 600) || line.startsWith("-ERR"))
            lastRefusal = QString::fromUtf8(line).trimmed();
        // The login lasts as long as the server sends challenges: "334" in SMTP, "+ " or a lone
        // "+" in POP3. "+OK" is none of these, so it ends the login, and so does a refusal.
        if (inLogin_ && !(line.startsWith("334") || line.startsWith("+ ") || line == "+")) {
            inLogin_ = false;
        }
        const QByteArray upper = line.toUpper();
        if (upper.startsWith("250-AUTH") || upper.startsWith("250 AUTH") ||
            upper.startsWith("250-AUTH=") )
            authOffered = true;
        // A challenge may carry what the server knows of the login; keep it out.
        write("S: ", inLogin_ && line.startsWith("334") ? QByteArray("334 ***") : line);
    }
}

// Curl's code decides first. Where it does not tell which step failed, the last command sent does:
// a code outside the cases below with lastCommand RCPT gives 8, RecipientRefused. CurlPop3 uses
// the same mapping for its transfers.
int SmtpResultFor(int curlCode, const QString& lastCommand, bool resolved) {
    switch (CURLcode(curlCode)) {
    case CURLE_OK:
        return mailresult::Ok;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_URL_MALFORMAT:
        return mailresult::UnknownHost;
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return mailresult::ConnectFailed;
    case CURLE_OPERATION_TIMEDOUT:
        // The same timeout has two meanings: when curl knows the server's IP address the name was
        // found and the result is 22, otherwise 21.
        return resolved ? mailresult::ConnectTimeout : mailresult::ResolveTimeout;
    case CURLE_LOGIN_DENIED:
        return mailresult::LoginRefused;
    case CURLE_USE_SSL_FAILED:
        return mailresult::AuthNotSupported;
    case CURLE_OUT_OF_MEMORY:
        return 3;
    case CURLE_READ_ERROR:
        return mailresult::FileRead;
    default:
        break;
    }
    if (lastCommand == QLatin1String("MAIL"))
        return mailresult::SenderRefused;
    if (lastCommand == QLatin1String("RCPT"))
        return mailresult::RecipientRefused;
    if (lastCommand == QLatin1String("AUTH"))
        return mailresult::AuthProtocol;
    if (lastCommand == QLatin1String("DATA"))
        return mailresult::MessageBody;
    // No command at all, or only the hello, means the conversation broke down at the greeting.
    if (lastCommand.isEmpty() || lastCommand == QLatin1String("EHLO") ||
        lastCommand == QLatin1String("HELO"))
        return mailresult::Greeting;
    // Commands not named above end here, among them the POP3 ones: a refused DELE gives 18.
    return mailresult::BadResponse;
}

MailFailure FailureFor(int curlCode, const MailTranscript& transcript, const QString& host, int port) {
    using Cause = MailFailure::Cause;
    MailFailure f;
    f.host = host.trimmed();
    f.port = port;
    switch (CURLcode(curlCode)) {
    case CURLE_OK:
        return MailFailure{};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_URL_MALFORMAT:
        f.cause = Cause::UnknownHost;
        return f;
    case CURLE_COULDNT_CONNECT:
        f.cause = Cause::Unreachable;
        return f;
    case CURLE_OPERATION_TIMEDOUT:
        f.cause = Cause::TimedOut;
        return f;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        f.cause = Cause::Untrusted;
        return f;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_USE_SSL_FAILED:
        f.cause = Cause::NoSecureLine;
        return f;
    default:
        break;
    }
    // A denied login arrives here as well, so the user gets the server's own words. With no
    // refusal on record the server is taken to have ended the conversation.
    if (!transcript.lastRefusal.isEmpty()) {
        f.cause = Cause::Refused;
        f.reply = transcript.lastRefusal;
    } else {
        f.cause = Cause::Dropped;
    }
    return f;
}

namespace {

// --- one curl connection --------------------------------------------------------

int DebugCallback(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    // Only the protocol lines are passed on. The message text reaches this callback under other
    // types and is left out, so it is not logged and a word at the start of a line in it is not
    // mistaken for a command.
    auto* t = static_cast<MailTranscript*>(user);
    if (type == CURLINFO_HEADER_OUT)
        t->client(QByteArray(data, qsizetype(size)));
    else if (type == CURLINFO_HEADER_IN)
        t->server(QByteArray(data, qsizetype(size)));
    return 0;
}

size_t WriteCallback(char* data, size_t size, size_t count, void* user) {
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    // Curl treats any count other than the one it handed over as a write error and aborts the
    // transfer.
    return size * count;
}

struct Upload {
    QByteArray data;
    qsizetype pos = 0;
};

// Hands out the message in pieces as large as curl's buffer: 100000 bytes with a buffer of 64000
// go as 64000, then 36000, and a further call gets 0, which means the end.
size_t ReadCallback(char* buffer, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), u->data.size() - u->pos);
    memcpy(buffer, u->data.constData() + u->pos, size_t(n));
    u->pos += n;
    return size_t(n);
}

// A host name curl may be given: letters, digits, dots, hyphens (and an IPv6 literal).
bool IsHostName(const QString& host) {
    // 253 characters is the longest a DNS name can be.
    if (host.isEmpty() || host.size() > 253)
        return false;
    // isLetterOrNumber accepts letters of every script, hence the extra limit to ASCII. Characters
    // such as / @ and # are refused, so the name cannot change the meaning of the address that
    // ServerUrl builds around it.
    for (const QChar c : host) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') ||
              c == QLatin1Char(':') || c == QLatin1Char('[') || c == QLatin1Char(']')) ||
            c.unicode() > 0x7f)
            return false;
    }
    return true;
}

// The handle of one session: kept between performs so the connection is reused.
class CurlSession {
public:
    // Only a reference to the options is kept, so they must live as long as the session.
    CurlSession(const MailOptions& options) : options_(options) {}
    ~CurlSession() { close(); }

    CURL* handle() {
        if (!curl_)
            curl_ = curl_easy_init();
        return curl_;
    }
    // Ends the session: the protocol's goodbye is sent.
    void close() {
        // For POP3 this goodbye matters beyond courtesy: the server removes the messages marked by
        // DELE only when it receives QUIT.
        if (curl_)
            curl_easy_cleanup(curl_);
        curl_ = nullptr;
    }
    // Tells that a handle exists, not that the server still holds the connection.
    bool open() const { return curl_ != nullptr; }

    // Common options of every transfer.
    void prepare(const QString& url, MailTranscript& transcript, bool requireTls,
                 const QString& user, const QString& password) {
        CURL* c = handle();
        // Clears the options but keeps the live connection. Without it the NOOP or the no-body
        // setting of one transfer would carry over into the next.
        curl_easy_reset(c);
        url_ = url.toUtf8();
        curl_easy_setopt(c, CURLOPT_URL, url_.constData());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps,pop3,pop3s");
        // With ALL the transfer fails with CURLE_USE_SSL_FAILED when the server offers no TLS;
        // with TRY it goes on without.
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options_.caFile.isEmpty()) {
            caFile_ = options_.caFile.toUtf8();
            curl_easy_setopt(c, CURLOPT_CAINFO, caFile_.constData());
        }
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(options_.connectTimeoutMs));
        // Less than one byte a second for the whole idle time ends the transfer as timed out. The
        // time is in whole seconds: 30000 ms gives 30, while 500 ms would give 0, which switches
        // the limit off, and is raised to 1.
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(std::max(1, options_.idleTimeoutMs / 1000)));
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        // Curl calls the debug function only in verbose mode, and the results depend on what the
        // transcript learns from it.
        curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, DebugCallback);
        curl_easy_setopt(c, CURLOPT_DEBUGDATA, &transcript);
        if (!user.isEmpty()) {
            user_ = user.toUtf8();
            password_ = password.toUtf8();
            curl_easy_setopt(c, CURLOPT_USERNAME, user_.constData());
            curl_easy_setopt(c, CURLOPT_PASSWORD, password_.constData());
        }
    }
    // Has to be asked before close(): without a handle the answer is false, and a timeout would
    // then count as one of the name lookup.
    bool resolved() {
        char* ip = nullptr;
        return curl_ && curl_easy_getinfo(curl_, CURLINFO_PRIMARY_IP, &ip) == CURLE_OK && ip && *ip;
    }

private:
    const MailOptions& options_;
    CURL* curl_ = nullptr;
    QByteArray url_, caFile_, user_, password_;
};

QString ServerUrl(const char* plain, const char* tls, bool tlsFromStart, const QString& host,
                  int port) {
    return QString::fromLatin1(tlsFromStart ? tls : plain) + QStringLiteral("://") + host.trimmed() +
           QLatin1Char(':') + QString::number(port);
}

// --- SMTP ----------------------------------------------------------------------

class CurlSmtp : public SmtpObject {
public:
    // The session is given the member and not the parameter, which has been moved from by then.
    explicit CurlSmtp(MailOptions options) : options_(std::move(options)), session_(options_) {
        InitLibraries();
    }

    // Starts afresh even when a session is open. The result is remembered because a Send after a
    // failed Connect returns it without trying again.
    int Connect(int) override {
        session_.close();
        connectTried_ = true;
        LastFailure = MailFailure{};
        connectResult_ = open();
        if (connectResult_ != mailresult::Ok)
            session_.close();
        return connectResult_;
    }

    // Also forgets a failed Connect, so a later Send opens a connection by itself.
    void Disconnect(int) override {
        session_.close();
        connectTried_ = false;
        connectResult_ = mailresult::Ok;
    }

    int Send() override {
        // After a failed Connect its failure stands.
        if (connectTried_ && connectResult_ != mailresult::Ok)
            return connectResult_;
        LastFailure = MailFailure{};
        if (recipients_.isEmpty())
            return mailresult::NoMessage;
        if (const int refused = CheckAddresses(); refused != mailresult::Ok)
            return refused;
        // Composed before any connection is opened, so an attachment that cannot be read ends the
        // call with its own error number.
        int error = mailresult::Ok;
        Upload upload{ComposeMessage(*this, &error)};
        if (error != mailresult::Ok)
            return error;
        // Without a Connect, Send opens the connection itself. In a run after Connect the session
        // is normally still there; it is missing when an earlier message failed and closed it, and
        // the next message then opens a new one.
        if (!session_.open() || !connectTried_) {
            const int r = open();
            if (r != mailresult::Ok) {
                session_.close();
                return r;
            }
        }
        // Resets the handle, so the NOOP request that open() set does not replace the sending of
        // the message.
        prepare();
        CURL* c = session_.handle();
        const QByteArray from = "<" + FromAddr.trimmed().toUtf8() + ">";
        curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
        curl_slist* rcpt = nullptr;
        for (const MailRecipient& r : recipients_)
            rcpt = curl_slist_append(rcpt, ("<" + r.address.trimmed().toUtf8() + ">").constData());
        // Curl does not copy this list, so it may be freed only after the perform; upload, too, is
        // read through a pointer until then.
        curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadCallback);
        curl_easy_setopt(c, CURLOPT_READDATA, &upload);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
        const CURLcode rc = curl_easy_perform(c);
        curl_slist_free_all(rcpt);
        const int result = SmtpResultFor(rc, transcript_.lastCommand, session_.resolved());
        // curl ends the connection after a refusal; the next message opens a new one.
        if (result != mailresult::Ok) {
            LastFailure = FailureFor(rc, transcript_, MailServer, MailPort);
            session_.close();
        }
        return result;
    }

    int DoSendDlg(const QString& caption, int flags) override {
        return ShowComposeWindow(*this, caption, flags);
    }

private:
    bool tlsFromStart() const { return MailPort == options_.smtpsPort; }
    // Wanting a login also makes TLS a requirement, since prepare() passes this as requireTls.
    bool wantsLogin() const { return ESMTP_AuthMode == 1; }

    void prepare() {
        transcript_.open(LogFile);
        session_.prepare(ServerUrl("smtp", "smtps", tlsFromStart(), MailServer, MailPort), transcript_,
                         wantsLogin(), wantsLogin() ? ESMTP_Account.trimmed() : QString(),
                         wantsLogin() ? ESMTP_Password : QString());
    }

    // Connects, says hello, secures the line and logs in.
    int open() {
        // A missing server has its own result number and leaves LastFailure without a cause.
        if (MailServer.trimmed().isEmpty())
            return mailresult::NoServer;
        if (!IsHostName(MailServer.trimmed()) || MailPort <= 0 || MailPort > 65535) {
            LastFailure = MailFailure{MailFailure::Cause::UnknownHost, MailServer.trimmed(), MailPort, QString()};
            return mailresult::UnknownHost;
        }
        // These describe one connection and the transcript does not reset them itself. A left-over
        // authSent would hide that the new connection was never logged in.
        transcript_.authOffered = false;
        transcript_.authSent = false;
        transcript_.lastCommand.clear();
        prepare();
        CURL* c = session_.handle();
        QByteArray ignored;
        // NOOP changes nothing on the server, but to send it curl has to connect, say hello,
        // secure the line and log in, so trouble with any of these shows before a message is sent.
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "NOOP");
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteCallback);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &ignored);
        const CURLcode rc = curl_easy_perform(c);
        int result = SmtpResultFor(rc, transcript_.lastCommand, session_.resolved());
        if (result != mailresult::Ok)
            LastFailure = FailureFor(rc, transcript_, MailServer, MailPort);
        // NOOP can succeed without a login when the server offers none. Only the transcript shows
        // that no AUTH was sent, and that is turned into result 25 here.
        if (result == mailresult::Ok && wantsLogin() && !transcript_.authSent) {
            result = mailresult::AuthNotSupported;
            LastFailure = MailFailure{MailFailure::Cause::NoLogin, MailServer.trimmed(), MailPort, QString()};
        }
        return result;
    }

    // Must stay declared before session_, which takes a reference to it when constructed.
    MailOptions options_;
    CurlSession session_;
    MailTranscript transcript_;
    bool connectTried_ = false;
    int connectResult_ = mailresult::Ok;
};

// --- POP3 ----------------------------------------------------------------------

void CollectPart(GMimeObject*, GMimeObject* object, gpointer data) {
    // Called for each part of the message in turn. Containers such as a multipart are no GMimePart
    // and are passed over.
    auto* m = static_cast<MailMessage*>(data);
    if (!GMIME_IS_PART(object))
        return;
    GMimePart* part = GMIME_PART(object);
    GMimeContentDisposition* disposition = g_mime_object_get_content_disposition(object);
    const char* file = g_mime_part_get_filename(part);
    // A file name is enough to count as an attachment, even for a text part not marked as one, so
    // a named text file is listed and not shown as the body.
    if ((disposition && g_mime_content_disposition_is_attachment(disposition)) || (file && *file)) {
        m->Attachments << (file ? QString::fromUtf8(file) : QStringLiteral("(unnamed)"));
        return;
    }
    if (!GMIME_IS_TEXT_PART(object))
        return;
    GMimeContentType* type = g_mime_object_get_content_type(object);
    const bool plain = g_mime_content_type_is_type(type, "text", "plain");
    const bool html = g_mime_content_type_is_type(type, "text", "html");
    // The first part of each kind that holds text wins. An empty plain part leaves BodyText empty,
    // so a later plain part can still fill it.
    QString* target = plain && m->BodyText.isEmpty() ? &m->BodyText
                      : html && m->HtmlBody.isEmpty() ? &m->HtmlBody
                                                      : nullptr;
    if (!target)
        return;
    if (char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(object))) {
        *target = QString::fromUtf8(text);
        // CR LF is first reduced to LF; otherwise the next step would turn it into CR CR LF.
        target->replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        target->replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        g_free(text);
    }
}

// Takes a whole message or only its headers, in which case the body stays empty. Data that GMime
// cannot parse gives a message with nothing but its number.
MailMessage ParseMessage(const QByteArray& data, int number) {
    InitLibraries();
    MailMessage m;
    m.number = number;
    GMimeStream* stream = g_mime_stream_mem_new_with_buffer(data.constData(), data.size());
    GMimeParser* parser = g_mime_parser_new_with_stream(stream);
    g_object_unref(stream);
    GMimeMessage* msg = g_mime_parser_construct_message(parser, nullptr);
    g_object_unref(parser);
    if (!msg)
        return m;
    if (const char* s = g_mime_message_get_subject(msg))
        m.Subject = QString::fromUtf8(s);
    if (const char* d = g_mime_object_get_header(GMIME_OBJECT(msg), "Date"))
        m.Date = QString::fromUtf8(d).trimmed();
    // The list and its addresses belong to the message: they are not released here and must not be
    // used after msg is.
    InternetAddressList* from = g_mime_message_get_from(msg);
    if (from && internet_address_list_length(from) > 0) {
        InternetAddress* ia = internet_address_list_get_address(from, 0);
        if (const char* n = internet_address_get_name(ia))
            m.From = QString::fromUtf8(n);
        // A group entry has a name but no address of its own, so FromAddr stays empty for it.
        if (INTERNET_ADDRESS_IS_MAILBOX(ia))
            m.FromAddr =
                QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(ia)));
    }
    // Every part: the first plain text is the body, the first HTML is kept for a
    // message without plain text, and attachments are only named.
    g_mime_message_foreach(msg, CollectPart, &m);
    if (!m.BodyText.isEmpty())
        m.HtmlBody.clear();
    g_object_unref(msg);
    return m;
}

class CurlPop3 : public Pop3Object {
public:
    explicit CurlPop3(MailOptions options) : options_(std::move(options)), session_(options_) {
        InitLibraries();
    }

    int Connect(int) override {
        session_.close();
        LastFailure = MailFailure{};
        if (MailServer.trimmed().isEmpty())
            return mailresult::NoServer;
        if (!IsHostName(MailServer.trimmed()) || MailPort <= 0 || MailPort > 65535) {
            LastFailure = MailFailure{MailFailure::Cause::UnknownHost, MailServer.trimmed(), MailPort, QString()};
            return mailresult::UnknownHost;
        }
        QByteArray ignored;
        // As in SMTP, NOOP serves to connect and log in; its reply is a single line, so no body is
        // expected.
        const int r = perform(QString(), "NOOP", true, &ignored);
        if (r != mailresult::Ok)
            session_.close();
        return r;
    }

    int GetDownloadableCount() override {
        QByteArray list;
        // An empty path without a command of its own makes curl send LIST, which answers with one
        // line for each message: "1 1205\r\n2 890\r\n" counts 2, the empty rest after the last
        // line end being skipped.
        if (perform(QString(), nullptr, false, &list) != mailresult::Ok)
            return -1;
        int count = 0;
        for (const QByteArray& line : list.split('\n')) {
            if (!line.trimmed().isEmpty())
                ++count;
        }
        return count;
    }

    int DownloadSingleMessageHeaders(int n) override {
        QByteArray headers;
        // TOP n 0 asks for the headers and no lines of the body, so long messages can be listed
        // without loading them.
        const QByteArray top = "TOP " + QByteArray::number(n) + " 0";
        if (n < 1 || perform(QString(), top.constData(), false, &headers) != mailresult::Ok)
            return -1;
        Messages.append(ParseMessage(headers, n));
        return int(Messages.size());
    }

    int DownloadSingleMessage(int n) override {
        QByteArray data;
        // A number as the path makes curl retrieve that message. A number below 1 is stopped
        // before the server is asked, as an empty path or a wrong one would mean something else.
        if (n < 1 || perform(QString::number(n), nullptr, false, &data) != mailresult::Ok)
            return -1;
        Messages.append(ParseMessage(data, n));
        return int(Messages.size());
    }

    int DeleteSingleMessage(int n) override {
        QByteArray ignored;
        if (n < 1)
            return mailresult::Unknown;
        // Curl joins the command and the path into "DELE n". The message is only marked by this;
        // Disconnect makes the deletion final.
        return perform(QString::number(n), "DELE", true, &ignored);
    }

    void Disconnect() override { session_.close(); }

    int DoViewDlg(int index, const QString& caption, int flags) override {
        // An index outside the list answers 1, the same as a window that was closed, so the caller
        // does nothing further.
        if (index < 1 || index > Messages.size())
            return 1;
        return ShowMessageWindow(Messages.at(index - 1), caption, flags);
    }

private:
    // The one way to the server for all POP3 steps. The handle is kept, so steps after the first
    // can use the connection already logged in; TLS is required here whatever the port.
    int perform(const QString& path, const char* custom, bool noBody, QByteArray* out) {
        transcript_.open(LogFile);
        const bool tls = MailPort == options_.pop3sPort;
        session_.prepare(ServerUrl("pop3", "pop3s", tls, MailServer, MailPort) + QLatin1Char('/') + path,
                         transcript_, true, Account.trimmed(), PassWord.trimmed());
        CURL* c = session_.handle();
        if (AuthMode == 272)
            curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=+APOP");
        if (custom)
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, custom);
        if (noBody)
            curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteCallback);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, out);
        const CURLcode rc = curl_easy_perform(c);
        // Set after each step, so a success wipes the failure of the step before it.
        LastFailure = FailureFor(rc, transcript_, MailServer, MailPort);
        return SmtpResultFor(rc, transcript_.lastCommand, session_.resolved());
    }

    MailOptions options_;
    CurlSession session_;
    MailTranscript transcript_;
};

} // namespace

std::unique_ptr<SmtpObject> CurlMailFactory::makeSmtp() {
    // Each object gets its own copy of the options, so it does not depend on the factory staying
    // alive.
    return std::make_unique<CurlSmtp>(options_);
}

std::unique_ptr<Pop3Object> CurlMailFactory::makePop3() {
    return std::make_unique<CurlPop3>(options_);
}

} // namespace bv::platform
