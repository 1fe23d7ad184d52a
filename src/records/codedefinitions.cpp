/*
 * Ties the general code-list routines to one file, CODES.DAT, handing each of them that reads or
 * writes it the same first line. The file is the master: ReadCodeDefinitions refreshes the copy in
 * the program state, while ReadStudentCodes returns lines that DefineStudentCode and
 * PrintStudentCodes then take.
 */
#include "records/codedefinitions.h"

#include "core/codelist.h"
#include "core/settings.h"

namespace bv {

namespace {
const QString AllStudentsLine = QStringLiteral("% ALL STUDENTS        ");
} // namespace

QString CodesFilePath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("CODES.DAT"));
}

bool EnsureCodesFile(AppContext& ctx) {
    return EnsureCodesFile(ctx, CodesFilePath(ctx.state), AllStudentsLine);
}

void ReadCodeDefinitions(ProgramState& state) {
    state.config.CodeDefinitions = ReadCodesFile(CodesFilePath(state), AllStudentsLine);
}

QStringList ReadStudentCodes(AppContext& ctx) {
    EnsureCodesFile(ctx);
    return ReadCodesFile(CodesFilePath(ctx.state), AllStudentsLine);
}

bool DefineStudentCode(AppContext& ctx, QStringList& lines, int index) {
    if (!DefineCode(ctx, lines, index, CodesFilePath(ctx.state), AllStudentsLine))
        return false;
    // Sent only after DefineCode succeeds. CodeDefinitions is not reloaded here.
    emit ctx.state.codeDefinitionsChanged();
    return true;
}

void PrintStudentCodes(AppContext& ctx, const QStringList& lines) {
    PrintCodes(ctx, lines, CodePrintout{QStringLiteral("Courier  or  Courier New"), true});
}

} // namespace bv
