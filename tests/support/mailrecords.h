#pragma once

#include "core/bulkmail.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/printfontrecord.h"
#include "core/programstate.h"
#include "support/fakeprinting.h"
#include "support/fixture.h"

#include <QList>
#include <QString>
#include <ostream>

namespace bv {
inline void PrintTo(const BulkRecipient& r, std::ostream* os) {
    *os << '{' << r.number.toStdString() << ", " << r.to.toStdString() << ", " << r.to2.toStdString() << ", "
        << r.name.toStdString() << '}';
}
} // namespace bv

namespace bv::test {

// A record of StRD2.dat: the student number and the two addresses.
inline EMailAddressRecord AddressRecord(int number, const QString& a1, const QString& a2 = QString()) {
    EMailAddressRecord r;
    r.Number = int16_t(number);
    r.Address1 = a1;
    r.Address2 = a2;
    return r;
}

// Names as a record can hold them, the last a plain one that would catch a
// shift: whatever a name holds, each message must go to its own address.
struct NameCase {
    const char* what;
    QString name;
    QString address;
};
inline const QList<NameCase> kNameCases{
    {"a quote", QStringLiteral("O\"Brien, Pat"), QStringLiteral("pat@school.test")},
    {"a quote and a comma", QStringLiteral("Abbott \"Jr\", Ann"), QStringLiteral("ann@school.test")},
    {"a comma", QStringLiteral("Fairweather, Jonah"), QStringLiteral("jonah@school.test")},
    {"a line break", QStringLiteral("Line\r\nBreak, Lou"), QStringLiteral("lou@school.test")},
    {"non-ASCII", QStringLiteral("B\u00e4cker-\u00d8rsted, Zo\u00eb"), QStringLiteral("zoe@school.test")},
    {"plain, last", QStringLiteral("Baker, Bea"), QStringLiteral("bea@school.test")},
};

// The mail settings of the mail tests: smtp.school.example on 587 with a
// login, a reply-to, and batches of 21 with pauses of 2.5 seconds.
inline void UseSchoolMailSettings(ProgramState& state) {
    state.config.SchoolName = QStringLiteral("Kellory Dance");
    state.mail.MailServer = QStringLiteral("smtp.school.example");
    state.mail.MailPort = 587;
    state.mail.FromAddress = QStringLiteral("office@school.example");
    state.mail.ReplyToAddress = QStringLiteral("replies@school.example");
    state.mail.SmtpAuthentication = QStringLiteral("1");
    state.mail.SmtpAccount = QStringLiteral("office");
    state.mail.SmtpPassword = QStringLiteral("pa,ss");
    state.mail.MailOptionFlags = QStringLiteral("0");
    state.mail.MaxContinuousMails = 21;
    state.mail.MailPauseSeconds = 2.5;
}

// The school's mail sent to a test server on 127.0.0.1 and its port, without a login.
inline void UseTestServer(ProgramState& state, int port) {
    state.mail.MailServer = QStringLiteral("127.0.0.1");
    state.mail.MailPort = port;
    state.mail.SmtpAuthentication = QStringLiteral("0");
}

// The same with a login of the account and password given.
inline void UseTestServerLogin(ProgramState& state, int port, const QString& account, const QString& password) {
    UseTestServer(state, port);
    state.mail.SmtpAuthentication = QStringLiteral("1");
    state.mail.SmtpAccount = account;
    state.mail.SmtpPassword = password;
}

// The e-mail lists' font (job 72) remembered: choosing it asks nothing.
inline void RememberListFont(SchoolFixture& school, FakePrinting& printing) {
    PrintFontRecord r;
    r.PrintJobId = -72;
    r.FontName = QStringLiteral("Courier New");
    r.FontSize = 10;
    school.appendRecords<PrintFontRecord>(school.inData("LastFont.Dat"), {r});
    printing.setFontNames({"Courier New", "Arial"});
}

} // namespace bv::test
