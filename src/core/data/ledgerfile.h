#pragma once

#include "core/programstate.h"

#include <QString>

namespace bv {

// The ledger file of one account in the year-and-location folder: "ST" or "FM",
// the account number without blanks, ".DAT" (ST45.DAT, FM12.DAT), in the
// spelling found on disk.
QString AccountLedgerFilePath(const ProgramState& state, bool family, int number);

} // namespace bv

#include <QHash>

namespace bv {

// The ledger paths of a pass over many accounts: the folder's names are
// listed once, and each ledger goes by the spelling found on disk.
class LedgerFolder {
public:
    explicit LedgerFolder(const ProgramState& state);
    // The ledgers of another year-and-location folder.
    explicit LedgerFolder(const QString& folder);
    QString path(bool family, int number) const;

private:
    QString folder_;
    QHash<QString, QString> names_; // upper case -> as on disk
};

} // namespace bv
