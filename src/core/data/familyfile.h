#pragma once

#include "core/appcontext.h"
#include "core/flow.h"

#include <QString>

namespace bv {

// FAMILY.DAT of the current year and location, in the spelling found on disk.
QString FamilyFilePath(const ProgramState& state);

// Closes the open family file and opens FAMILY.DAT of the year-and-location
// folder (created empty when missing); FamilyCount becomes its record count.
// A file that cannot be opened is reported; EndProgram then. One missing while
// students name families, or not whole, is held for the run: no family is read
// from it or written to it.
Flow OpenFamilyFile(AppContext& ctx);

// Reads record n of the open family file into FamilyRec; false past the end
// or when it cannot be read.
bool GetFamily(ProgramState& state, int position);
// Writes FamilyRec as record n; a failed write is reported, false then.
bool PutFamily(AppContext& ctx, int position);

} // namespace bv
