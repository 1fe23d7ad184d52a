/*
 * Fakes for sending and fetching mail, steered and observed through one FakeMail. The objects it
 * makes hold a reference to it, take prepared results from the front of its lists and write back
 * what they were asked to send; with the connect, send and compose lists empty, those steps
 * succeed. The FakeMail must outlive the objects, as FakeSmtp's destructor still counts down in
 * it.
 */
#include "support/fakemail.h"

namespace bv::test {

namespace {

class FakeSmtp : public platform::SmtpObject {
public:
    explicit FakeSmtp(FakeMail& mail) : mail_(mail) {
        ++mail_.smtpMade;
        ++mail_.smtpAlive;
    }
    ~FakeSmtp() override { --mail_.smtpAlive; }

    int Connect(int) override {
        connected_ = mail_.connectResults.isEmpty() ? 0 : mail_.connectResults.takeFirst();
        LastFailure = mail_.failures.value(connected_);
        mail_.events << QStringLiteral("Connect %1").arg(connected_);
        return connected_;
    }
    void Disconnect(int) override {
        connected_ = 0;
        mail_.events << QStringLiteral("Disconnect");
    }
    int Send() override {
        // A failed Connect decides the result and leaves sendResults untouched: after Connect gave
        // 7, Send returns 7 and the next queued result waits for a later send. Disconnect sets the
        // code back to 0, so a Send after it draws on the list again.
        int result = connected_;
        if (result == 0) {
            result = mail_.sendResults.isEmpty() ? 0 : mail_.sendResults.takeFirst();
            LastFailure = mail_.failures.value(result);
        }
        // Filled by position, so the order here must follow the fields of Sent. Failed sends are
        // recorded as well.
        FakeMail::Sent s{MailServer, MailPort, FromAddr, From, Subject, BodyText, BodyFormat,
                         recipients_, attachments_, ReplyToName, ReplyToAddress, ESMTP_AuthMode,
                         ESMTP_Account, ESMTP_Password, OptionFlags, LogFile, result};
        mail_.sends << s;
        mail_.events << QStringLiteral("Send %1 %2")
                            .arg(recipients_.isEmpty() ? QString() : recipients_.first().address)
                            .arg(result);
        return result;
    }
    int AddAttachment(const QString& path, int options) override {
        // Once results are queued the base class is bypassed, and a path is attached only for a 0.
        if (mail_.attachmentResults.isEmpty())
            return SmtpObject::AddAttachment(path, options);
        const int r = mail_.attachmentResults.takeFirst();
        if (r == 0)
            attachments_.append(path);
        return r;
    }
    int DoSendDlg(const QString& caption, int) override {
        mail_.captions << caption;
        mail_.events << QStringLiteral("Compose ") + caption;
        const FakeMail::Compose c = mail_.composes.isEmpty()
                                        ? FakeMail::Compose{true, QStringLiteral("Subject"), QStringLiteral("Text")}
                                        : mail_.composes.takeFirst();
        if (!c.send)
            return 1;
        Subject = c.subject;
        BodyText = c.body;
        return 0;
    }

private:
    FakeMail& mail_;
    int connected_ = 0;
};

class FakePop3 : public platform::Pop3Object {
public:
    explicit FakePop3(FakeMail& mail) : mail_(mail) {}
    int Connect(int) override { return 0; }
    int GetDownloadableCount() override { return mail_.popMessages; }
    int DownloadSingleMessageHeaders(int n) override {
        if (n < 1 || n > mail_.popMessages || n == mail_.popHeaderFailAt)
            return -5;
        platform::MailMessage m;
        m.number = n;
        m.From = QStringLiteral("Sender %1").arg(n);
        m.FromAddr = QStringLiteral("s%1@example.com").arg(n);
        m.Subject = QStringLiteral("Note %1").arg(n);
        Messages.append(m);
        // Success is the count of headers held, not n: with three messages, the second set to fail
        // and Messages empty at first, calls for 1, 2 and 3 return 1, -5 and 2.
        return int(Messages.size());
    }
    int DownloadSingleMessage(int) override { return -1; }
    int DeleteSingleMessage(int) override { return 1; }
    void Disconnect() override {}
    int DoViewDlg(int, const QString&, int) override { return 1; }

private:
    FakeMail& mail_;
};

} // namespace

std::unique_ptr<platform::SmtpObject> FakeMail::makeSmtp() {
    return std::make_unique<FakeSmtp>(*this);
}

std::unique_ptr<platform::Pop3Object> FakeMail::makePop3() {
    return std::make_unique<FakePop3>(*this);
}

QStringList FakeMail::sentTo() const {
    QStringList out;
    for (const Sent& s : sends) {
        // Only a successful send counts, and with its first recipient alone, so the list can be
        // shorter than sends.
        if (s.result == 0 && !s.recipients.isEmpty())
            out << s.recipients.first().address;
    }
    return out;
}

} // namespace bv::test
