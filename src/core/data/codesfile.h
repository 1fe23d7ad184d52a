#pragma once

#include "core/appcontext.h"
#include "core/programprofile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// CODES.DAT, the meanings of the code letters, as both programs keep it: 55
// quoted lines of 22 characters, line 0 the "all" line, then each code
// character "&" to "[" with a blank and its definition. The office program has
// one in each year and location, the names-file program its own.
namespace bv {

inline constexpr int CodesFileLines = 55;
inline constexpr int CodeLineWidth = 22;
// A definition: what a line keeps after its code character and a blank.
inline constexpr int CodeDefinitionLength = CodeLineWidth - 2;

// The code characters, one a line from line 1: "&" (character 38) and on. The
// office's codes list offers all 54 of them, "&" to "["; the names file's
// offers the 53 before "[", whose line it keeps empty.
inline constexpr int FirstCodeCharacter = 38;
inline constexpr int OfficeCodeCount = CodesFileLines - 1;
inline constexpr int NamesFileCodeCount = OfficeCodeCount - 1;
// The codes the program's codes list offers: what its Codes boxes take.
inline int CodesOffered(const ProgramProfile& program) {
    return program.namesFile() ? NamesFileCodeCount : OfficeCodeCount;
}

// The line a code has with no definition: its character and 21 blanks (i = 1..54).
QString UndefinedCodeLine(int i);
// The file's bytes for lines 0..54 (missing lines are written empty).
QByteArray CodesFileBytes(const QStringList& lines);
// Writes the file with no definitions when it is missing or shorter than 10
// bytes. A failed write is reported; false then.
bool EnsureCodesFile(AppContext& ctx, const QString& path, const QString& allLine);
// Lines 0..54; lines the file does not hold read as undefined codes.
QStringList ReadCodesFile(const QString& path, const QString& allLine);

} // namespace bv
