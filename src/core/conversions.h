#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/files/layouts/oldrecords.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/flow.h"

#include <QByteArray>

namespace bv {

// The one-time conversions of files left by the previous version, run at the
// end of every settings load in this order: the old student and transaction
// files, the old names file (both end the program when done), the e-mail
// address files, the bank account file and the card file's marker.
//
// Not wired yet: this is the single place the settings load calls them from,
// and it does nothing for now.
Flow ConvertVersion8Files(AppContext& ctx);

// One old record in the current layout. Slots the old layout lacks are zero.
StudentRecord ConvertOldStudent(const OldStudentRecord& old);
TransactionRecord ConvertOldTransaction(const OldTransactionRecord& old);
NonStudRecord ConvertOldNonStud(const OldNonStudRecord& old);

// A whole old file's bytes in the current layout, record n to record n.
// A trailing partial record is an error: returns false and leaves `out` alone.
bool ConvertOldStudentFile(const QByteArray& oldBytes, QByteArray& out);
bool ConvertOldTransactionFile(const QByteArray& oldBytes, QByteArray& out);
bool ConvertOldNamesFile(const QByteArray& oldBytes, QByteArray& out);

} // namespace bv
