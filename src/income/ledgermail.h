#pragma once

#include "core/appcontext.h"
#include "income/ledgerprint.h"

#include <QByteArray>
#include <QDate>
#include <QString>

// The account ledger sent by e-mail: written as a dated text file in the
// "Account Ledgers" folder of the year and location and handed to
// SendOneEMail as the attachment.
namespace bv {

// "Account Ledgers" of the year and location.
QString LedgerMailFolder(const ProgramState& state);

// "AcctLedgerST57-09-20-2024.txt", or with "AcctLedgerSelected" for the ticked
// rows; "FM" and the family number for a family's ledger.
QString LedgerMailFileName(const ProgramState& state, bool selected, const QDate& today);

// The file: the account line dated "mm-dd-yyyy", an empty line, the column
// heading, the rows from column 1, and when the document has totals an empty
// line and the totals from column HorizontalAdjust + 5 (column 1 at least).
QByteArray LedgerMailText(const ProgramState& state, const LedgerDocument& document,
                          const QDate& today);

// The account's first address holding "@" in StRD2.dat / FmRD2.dat; when
// there is none, the "no E-Mail address on file" box and an empty text.
QString LedgerMailAddress(AppContext& ctx);

// Writes the file (replacing one of the same day whole), tells where it was
// saved, and hands it to SendOneEMail for the account at address. A file
// that cannot be written is reported and nothing is sent. False then.
bool MailLedger(AppContext& ctx, const LedgerDocument& document, bool selected,
                const QString& address);

} // namespace bv
