#pragma once

#include "core/programstate.h"

#include <QString>

namespace bv {

// The ledger file of one account in the year-and-location folder: "ST" or "FM",
// the account number without blanks, ".DAT" (ST45.DAT, FM12.DAT), in the
// spelling found on disk.
QString AccountLedgerFilePath(const ProgramState& state, bool family, int number);

} // namespace bv
