#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/storedfields.h"

#include <functional>

namespace bv {

// Every transaction of TRANS.DAT in number order, the file read once and each
// transaction read in place: for passes that need only its numbers. False,
// reported, when the file cannot be read.
bool ForEachStoredTransaction(
    AppContext& ctx, const std::function<void(int number, const StoredTransaction&)>& visit);

} // namespace bv
