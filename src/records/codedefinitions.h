#pragma once

#include "core/appcontext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace bv {

// CODES.DAT of the year-and-location folder: 55 quoted lines of 22 characters,
// line 0 "% ALL STUDENTS        ", then each code character "&" to "[" with a
// blank and its definition.
QString CodesFilePath(const ProgramState& state);
// The file with every code undefined.
QByteArray DefaultCodesFile();
// The line a code has with no definition: its character and 21 blanks (i = 1..54).
QString UndefinedCodeLine(int i);

// Writes the file with no definitions when it is missing or shorter than 10
// bytes. A failed write is reported; false then.
bool EnsureCodesFile(AppContext& ctx);
// Lines 0..54 of CODES.DAT into CodeDefinitions; lines the file does not hold
// read as undefined codes.
void ReadCodeDefinitions(ProgramState& state);

} // namespace bv
