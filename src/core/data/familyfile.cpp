#include "core/data/familyfile.h"

#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/settings.h"

#include <QFileInfo>

namespace bv {

QString FamilyFilePath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("FAMILY.DAT"));
}

Flow OpenFamilyFile(AppContext& ctx) {
    ProgramState& st = ctx.state;
    st.files.FamilyFile.reset();
    st.files.FamilyCount = 0;
    const QString path = FamilyFilePath(st);
    if (ReportNotAFile(ctx, path, QStringLiteral("family")))
        return Flow::EndProgram;
    const qint64 size = QFileInfo(path).size();
    if (QFileInfo(path).isFile() && size % FamilyRecord::Length != 0 &&
        !KeepDamagedRecordFile(ctx, path, FamilyRecord::Length, QStringLiteral("family"))) {
        ReportFileProblem(ctx, QStringLiteral("keep a copy of the damaged file"), path);
        return Flow::EndProgram;
    }
    auto file = std::make_unique<TypedRecordFile<FamilyRecord>>(path);
    if (!file->open(true)) {
        ReportFileProblem(ctx, QStringLiteral("open"), path, file->errorString());
        return Flow::EndProgram;
    }
    st.files.FamilyCount = file->count();
    st.files.FamilyFile = std::move(file);
    return Flow::Continue;
}

bool GetFamily(ProgramState& state, int position) {
    auto& f = state.files.FamilyFile;
    if (!f)
        return false;
    auto r = f->get(position);
    if (!r)
        return false;
    state.files.FamilyRec = *r;
    return true;
}

bool PutFamily(AppContext& ctx, int position) {
    auto& f = ctx.state.files.FamilyFile;
    if (!f || !f->put(position, ctx.state.files.FamilyRec)) {
        ReportFileProblem(ctx, QStringLiteral("write record %1 of").arg(position),
                          FamilyFilePath(ctx.state),
                          f ? f->errorString() : QStringLiteral("not open"));
        return false;
    }
    return true;
}

} // namespace bv
