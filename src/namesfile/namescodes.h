#pragma once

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

enum class DefineResult { Defined, Kept, Refused };
// The line of code `index` (1..53) with an answer to the definition prompt:
// nullopt (Cancel) keeps it, a double quote is refused, an empty answer clears it.
DefineResult DefineCodeLine(QString& line, int index, const std::optional<QString>& answer);
// Rewrites the whole file from the list's lines 1..53; false after a reported failure.
bool WriteNamesCodes(NamesContext& nc, const QStringList& lines);
// The 27 printed lines: line i, ten blanks, line i + 27 (the last right-hand one empty).
QStringList CodeListPrintLines(const QStringList& lines);
// "&Print Codes": the font question of its job, then the heading "Student
// Codes" and the 27 lines at column 15. No copies or orientation are asked.
void PrintCodes(AppContext& ctx, const QStringList& lines);

} // namespace bv
