#pragma once

#include "core/codelist.h"
#include "namesfile/namesstate.h"

#include <QString>
#include <QStringList>
#include <optional>

// The names file's own CODES.DAT in the NonStud folder: the header line
// "% ALL RECORDS" and the codes "&" to "Z"; the line of "[" is written empty.
namespace bv {

QString NamesCodesPath(const NamesFileState& names);
// Made with every code undefined when shorter than 10 bytes; false after a reported failure.
bool EnsureNamesCodesFile(NamesContext& nc);
// Lines 0..53: the header and the codes "&" to "Z".
QStringList ReadNamesCodes(const NamesFileState& names);

// Rewrites the whole file from the list's lines 1..53; false after a reported failure.
bool WriteNamesCodes(NamesContext& nc, const QStringList& lines);
// "&Define" on row `index` of the list (lines 0..53).
bool DefineNamesCode(NamesContext& nc, QStringList& lines, int index);
// "&Print Codes": the font question of its job, then the heading "Student
// Codes" and the 27 lines at column 15. No copies or orientation are asked.
void PrintNamesCodes(NamesContext& nc, const QStringList& lines);

} // namespace bv
