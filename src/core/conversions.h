#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/files/layouts/registrationdaterecord.h"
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
// EndProgram after a conversion that ends the program, a declined one or a failure.
Flow ConvertVersion8Files(AppContext& ctx);

// The record count of the old student file of the year-and-location folder; -1 (and the
// end of the program, settings back at the practice year) when the folder is gone.
int OpenOldStudentFile(AppContext& ctx);
// The questions, the conversion of the year-and-location folder and its log line; always
// EndProgram.
Flow ConvertYearStudio(AppContext& ctx);
// The same for the names file.
Flow ConvertNamesFile(AppContext& ctx);

// One old record in the current layout. Slots the old layout lacks are zero.
StudentRecord ConvertOldStudent(const OldStudentRecord& old);
TransactionRecord ConvertOldTransaction(const OldTransactionRecord& old);
NonStudRecord ConvertOldNonStud(const OldNonStudRecord& old);

// A whole old file's bytes in the current layout, record n to record n.
// A trailing partial record is an error: returns false and leaves `out` alone.
bool ConvertOldStudentFile(const QByteArray& oldBytes, QByteArray& out);
bool ConvertOldTransactionFile(const QByteArray& oldBytes, QByteArray& out);
bool ConvertOldNamesFile(const QByteArray& oldBytes, QByteArray& out);

// Converts the old student and transaction files of one year-and-location folder,
// each new file written whole and renamed into place: TRANS.DAT kept as
// TRANSOld.DAT (once), the new TRANS.DAT from TRANSOld.DAT, then STUDENTS.DAT
// from STUDENT.DAT, which is what marks the folder converted. After a stop
// anywhere, running it again gives the same bytes. On failure `error` names the file.
bool ConvertStudentAndTransactionFiles(const QString& folder, QString* error = nullptr);

// Converts NonStud\\NonStud.Dat of the data folder into NonStud\\NonStuds.Dat, written
// whole and renamed into place. Returns the number of records converted, or -1 with
// `error` naming the file. The caller logs NamesFileLogLine after it.
int ConvertNamesFileData(const QString& dataRoot, QString* error = nullptr);
inline const QString NamesFileLogLine = QStringLiteral("Names File");

// The two-address file built from a registration-date file: one record per old
// address holding an at sign, trimmed, in file order. False on a partial record.
bool ConvertOldEMailAddresses(const QByteArray& registrationBytes, QByteArray& out);
// StRD2.dat from StRD.dat, and FmRD2.dat from FmRD.dat when FmRD2.dat is empty itself,
// each written whole and renamed into place. `error` names the file on failure.
bool ConvertEMailAddressFiles(const QString& dataRoot, QString* error = nullptr);

// The line of `Converted Years.txt` for a year and location, e.g. 2008-09 Studio 1.
QString ConvertedYearLine(const QString& year, int location);
bool IsConvertedYearLogged(const QString& dataRoot, const QString& line);
// Appends the line, heading a new (or nearly empty) log with its two title lines.
bool LogConvertedYear(const QString& dataRoot, const QString& line, QString* error = nullptr);

// EFTRec.dat from EFTNames.dat, owner-only, each account number scrambled as the EFT
// windows store it; EFTNames.dat made owner-only. The record count, or -1 with `error`.
int ConvertEftAccountFile(const QString& dataRoot, QString* error = nullptr);
// 2811.dat of the folder with every unmarked record scrambled and marked, replaced whole
// and owner-only. Marked records are left as they are.
bool ScrambleCardFile(const QString& folder, QString* error = nullptr);

} // namespace bv
