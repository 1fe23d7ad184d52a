#pragma once

#include "core/appcontext.h"
#include "core/flow.h"

namespace bv {

// The one-time conversions of files left by the previous version, run at the
// end of every settings load in this order: the old student and transaction
// files, the old names file (both end the program when done), the e-mail
// address files, the bank account file and the card file's marker.
//
// Not built yet: this is the single place the settings load calls them from,
// and it does nothing for now.
Flow ConvertVersion8Files(AppContext& ctx);

} // namespace bv
