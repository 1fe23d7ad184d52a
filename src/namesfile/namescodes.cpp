/*
 * Binds the shared code-list routines to the names file's own CODES.DAT: each call passes on the
 * path from NamesCodesPath, and reading, writing and defining also pass the same header line.
 * Reading and writing both cut the list to ShownLines, so a row means the same in a list read,
 * edited and written back.
 */
#include "namesfile/namescodes.h"

#include "core/data/codesfile.h"
#include "core/values/legacy.h"
#include "core/files/paths.h"

namespace bv {

namespace {
const QString AllRecordsLine = legacy::padTo(QStringLiteral("% ALL RECORDS"), CodeLineWidth);
// The header is row 0, so the codes start at row 1 with "&".
constexpr int ShownLines = 1 + NamesFileCodeCount; // the header and "&" to "Z"
} // namespace

QString NamesCodesPath(const NamesFileState& names) {
    return resolveCase(names.NonStudFolder, QStringLiteral("CODES.DAT"));
}

bool EnsureNamesCodesFile(NamesContext& nc) {
    return EnsureCodesFile(nc.app, NamesCodesPath(nc.names), AllRecordsLine);
}

QStringList ReadNamesCodes(const NamesFileState& names) {
    return ReadCodesFile(NamesCodesPath(names), AllRecordsLine).mid(0, ShownLines);
}

bool WriteNamesCodes(NamesContext& nc, const QStringList& lines) {
    // The unused code "[" is kept empty: the list holds no line for it.
    return WriteCodesFile(nc.app, NamesCodesPath(nc.names), AllRecordsLine, lines.mid(0, ShownLines));
}

bool DefineNamesCode(NamesContext& nc, QStringList& lines, int index) {
    return DefineCode(nc.app, lines, index, NamesCodesPath(nc.names), AllRecordsLine);
}

void PrintNamesCodes(NamesContext& nc, const QStringList& lines) {
    PrintCodes(nc.app, lines, CodePrintout{QStringLiteral("Courier New  or  Courier"), false});
}

} // namespace bv
