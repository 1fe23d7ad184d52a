#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/returnaddressrecord.h"

#include <QString>

namespace bv {

// Address7.dat in the data folder, shared by all years and locations.
QString ReturnAddressFilePath(const ProgramState& state);

// Record 1 as the statement settings window opens it: a file shorter than 100
// bytes (damaged or foreign) is made again empty first. A record that is not
// there reads as blanks. Sets ReturnAddressOn.
ReturnAddressRecord OpenReturnAddress(AppContext& ctx);

// Record 1 read as it stands (statements, receipts); blanks when it is not
// there. Sets ReturnAddressOn.
ReturnAddressRecord ReadReturnAddress(ProgramState& state);

// Writes the whole of record 1; a failure is reported naming the file.
bool WriteReturnAddress(AppContext& ctx, const ReturnAddressRecord& record);

} // namespace bv
