#pragma once

#include "core/bulkmail.h"
#include "namesfile/namesstate.h"

#include <QString>

// E-mail to the names file's contacts: one message to the contact shown, or
// one message to every contact with an address, through the shared senders.
namespace bv {

// The names file's "E-Mails Sent" and "Bulk E-Mail Sent" folders.
QString NamesSentFolder(const NamesFileState& names);
QString NamesBulkFolder(const NamesFileState& names);

// "&1 Send an E-Mail to This Record": the e-mail field must hold "@".
void SendEMailToContact(NamesContext& nc, const QString& emailField);

// EMailAddressAllKellory.txt afresh: "position","address","name" for every
// contact in file order whose address holds "@" and who is not temporarily
// deleted, a double quote in a value doubled. The count, or -1 after a box
// naming the file.
int MakeBulkEMailAddressList(NamesContext& nc);

// How the names file's bulk run differs from the all-students run.
BulkRunSpec NamesBulkRunSpec(const NamesFileState& names);

// "&2 Send an E-Mail to All Records": the mail settings checked, the list
// made, then the run with the windows the hooks lend.
void EMailAllRecords(NamesContext& nc, const BulkRunHooks& hooks);

} // namespace bv
