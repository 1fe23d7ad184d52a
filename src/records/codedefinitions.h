#pragma once

#include "core/appcontext.h"
#include "core/data/codesfile.h"

#include <QString>

namespace bv {

// CODES.DAT of the year-and-location folder; line 0 is "% ALL STUDENTS".
QString CodesFilePath(const ProgramState& state);

// Writes the file with no definitions when it is missing or shorter than 10
// bytes. A failed write is reported; false then.
bool EnsureCodesFile(AppContext& ctx);
// Lines 0..54 of CODES.DAT into CodeDefinitions; lines the file does not hold
// read as undefined codes.
void ReadCodeDefinitions(ProgramState& state);
// Lines 0..54 of CODES.DAT, the file made first when it is missing.
QStringList ReadStudentCodes(AppContext& ctx);
// "&Define" on row `index` of the codes list: the line replaced and the file
// rewritten; true when the line changed (and the state says so).
bool DefineStudentCode(AppContext& ctx, QStringList& lines, int index);
// The printout of the list, with the copies question unless option slot 16 says no.
void PrintStudentCodes(AppContext& ctx, const QStringList& lines);

} // namespace bv
