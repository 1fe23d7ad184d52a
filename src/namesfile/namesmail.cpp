/*
 * Prepares mail for the names file's contacts and passes it to the shared senders. For one
 * contact, the hand-over state is filled and SendOneEMail is called. For all contacts,
 * EMailAllRecords first has the address list written, then starts the shared run with a spec that
 * names the same folder and file.
 */
#include "namesfile/namesmail.h"

#include "core/data/lookups.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/sendmail.h"
#include "namesfile/contacts.h"
#include "namesfile/nameslists.h"

#include <QDir>

namespace bv {

using platform::Icon;

QString NamesSentFolder(const NamesFileState& names) {
    return resolveCase(names.NonStudFolder, QStringLiteral("E-Mails Sent"));
}

QString NamesBulkFolder(const NamesFileState& names) {
    return resolveCase(names.NonStudFolder, QStringLiteral("Bulk E-Mail Sent"));
}

void SendEMailToContact(NamesContext& nc, const QString& emailField) {
    AppContext& ctx = nc.app;
    if (!emailField.contains(QLatin1Char('@'))) {
        ctx.dialogs().message(QStringLiteral("E-Mail Problem"),
                              QStringLiteral("This person has no E-Mail address."), Icon::Exclamation);
        ctx.dialogs().beep();
        return;
    }
    HandOverState& h = ctx.state.handOver;
    // The name comes from the shared record but the address from the caller's text, so NonStudRec
    // must already hold the contact that the address belongs to.
    h.MailToName = FirstNameFirst(nc.names.NonStudRec.Name.trimmed());
    h.MailTo = emailField.trimmed();
    // The hand-over state is shared, so the remaining fields are emptied to keep an earlier
    // message's values out of this one.
    h.MailTo2.clear();
    h.MailCopyAddress.clear();
    h.MailSubject.clear();
    h.MailAttachment.clear();
    OneMailSpec spec;
    spec.namesFile = true;
    spec.sentFolder = NamesSentFolder(nc.names);
    SendOneEMail(ctx, spec);
}

int MakeBulkEMailAddressList(NamesContext& nc) {
    AppContext& ctx = nc.app;
    ctx.state.print.MsgAnswer = 0;
    ctx.state.handOver.HandOverValue = 0;
    const auto contacts = ReadContacts(nc, false);
    if (!contacts)
        return -1;
    QStringList lines;
    for (std::size_t i = 0; i < contacts->size(); ++i) {
        const NonStudRecord& r = (*contacts)[i];
        // A temporarily deleted contact is on no list, this one included.
        if (!r.EMail.contains(QLatin1Char('@')) || ContactTemporarilyDeleted(r))
            continue;
        // The number is the record's position in the file, not a running count: if record 2 has no
        // address, the lines carry 1 and 3.
        lines << LegacyTextWriter::fieldsText(
            {QString::number(i + 1), r.EMail.trimmed(), r.Name.trimmed()});
    }
    const QString folder = NamesBulkFolder(nc.names);
    QDir().mkpath(folder);
    // Folder and file name must agree with folder and recipientFile in NamesBulkRunSpec.
    if (!WriteLinesOrReport(ctx, resolveCase(folder, QStringLiteral("EMailAddressAllKellory.txt")), lines))
        return -1;
    return int(lines.size());
}

BulkRunSpec NamesBulkRunSpec(const NamesFileState& names) {
    // Starts from the all-students spec made from a default ProgramState, so no current program
    // settings enter it through that argument; fields not set below keep that spec's values.
    BulkRunSpec s = AllStudentsRunSpec(ProgramState{});
    const QString date = names.StartDateText;
    s.folder = NamesBulkFolder(names);
    s.secondAddress = false;
    s.subjectFile = QStringLiteral("EMailAllKellorySubject-") + date + QStringLiteral(".txt");
    s.messageFile = QStringLiteral("EMailAllKelloryMessage-") + date + QStringLiteral(".txt");
    s.recipientFile = QStringLiteral("EMailAddressAllKellory.txt");
    s.subjectPrompt = QStringLiteral(
        "To send an E-Mail to those Kellory on the list, first, enter the E-Mail Subject below.");
    s.askBodyKind = false;
    return s;
}

void EMailAllRecords(NamesContext& nc, const BulkRunHooks& hooks) {
    AppContext& ctx = nc.app;
    const QString crLf = ctx.state.CrLf;
    if (ctx.state.mail.MailServer.isEmpty()) {
        ctx.dialogs().message(QStringLiteral("Brelvano E-Mail Problem"),
                              QStringLiteral("You have not configured Brelvano to send E-Mails.") + crLf +
                                  crLf +
                                  QStringLiteral("To do so, go to Configuration, then click the E-Mail tab."),
                              Icon::Critical);
        return;
    }
    ctx.state.handOver.CallerCode = QStringLiteral("X");
    // Only a negative result stops the run; a list of 0 addresses still goes on to SendBulkRun.
    // CallerCode stays "X" while the list is made and sent, and is cleared on both ways out.
    if (MakeBulkEMailAddressList(nc) < 0) {
        ctx.state.handOver.CallerCode.clear();
        return;
    }
    SendBulkRun(ctx, NamesBulkRunSpec(nc.names), hooks);
    ctx.state.handOver.CallerCode.clear();
}

} // namespace bv
