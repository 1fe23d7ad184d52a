#include "records/codedefinitions.h"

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

} // namespace bv
