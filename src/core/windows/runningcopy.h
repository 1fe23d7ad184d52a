#pragma once

#include "core/appcontext.h"

#include <QString>

namespace bv {

namespace platform {
class SingleInstance;
}

// One running copy of each program per data folder; the two programs may run
// side by side. Takes this program's lock in `folder` before anything there is
// written. When another copy holds it, the names-file program first asks that
// copy to come forward and ends quietly when it does; otherwise one box says
// which program holds the folder. False: the caller ends, having touched no
// file of the folder.
bool HoldDataFolder(AppContext& ctx, platform::SingleInstance& instance, const QString& folder);

} // namespace bv
