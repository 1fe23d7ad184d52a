/*
 * Opens the family file for the current year and location and moves single records between it and
 * FamilyRec, the one shared record buffer. OpenFamilyFile decides first whether the file may be
 * used at all; a file that is refused is still represented by an object in FamilyFile, with
 * FamilyCount left at 0. GetFamily and PutFamily then work on whatever object is there, so they
 * depend on OpenFamilyFile having run.
 */
#include "core/data/familyfile.h"

#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/settings.h"

#include <QFileInfo>

namespace bv {

QString FamilyFilePath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("FAMILY.DAT"));
}

namespace {

// "3 students belong to families (student 7, Smith, Jo, to family 2)"; empty
// when no student of the student file does.
QString studentsInFamilies(ProgramState& st) {
    QList<QByteArray> records;
    // An open student file is read through its own object; only when none is open are the records
    // read from the disk by path.
    if (auto& file = st.files.StudentFile) {
        if (auto all = file->readAllRecords())
            records = *all;
    } else {
        records = RecordFile::readAll(StudentFilePath(st), StudentRecord::Length);
    }
    int members = 0;
    QString first;
    for (const QByteArray& b : records) {
        const StudentRecord s = StudentRecord::decode(b);
        if (s.FamilyNumber <= 0)
            continue;
        // Only the first member found is described, as an example for the message; the later ones
        // are just counted.
        if (members++ == 0)
            first = QStringLiteral("student %1, %2, to family %3")
                        .arg(s.Number)
                        .arg(s.Name.trimmed())
                        .arg(s.FamilyNumber);
    }
    if (members == 0)
        return QString();
    return QStringLiteral("%1 %2 to families (%3)")
        .arg(members)
        .arg(members == 1 ? QStringLiteral("student belongs") : QStringLiteral("students belong"))
        .arg(first);
}

} // namespace

Flow OpenFamilyFile(AppContext& ctx) {
    ProgramState& st = ctx.state;
    // Closed and counted as 0 before any check, so that no early return leaves the previous
    // folder's families in use.
    st.files.FamilyFile.reset();
    st.files.FamilyCount = 0;
    const QString path = FamilyFilePath(st);
    if (ReportNotAFile(ctx, path, QStringLiteral("family")))
        return Flow::EndProgram;
    // Gone while students still name their families: not made again empty.
    const QString withoutIt = QStringLiteral("Brelvano shows no families and adds or changes none.");
    // The student scan is handed over as a function, since it reads the whole student file and is
    // of use only for a family file that is missing.
    const QString refusal = RefusalForMissingFile(
        ctx, path, QStringLiteral("family"), [&] { return studentsInFamilies(st); }, withoutIt);
    if (!refusal.isEmpty()) {
        st.files.FamilyFile = TypedRecordFile<FamilyRecord>::refusingWrites(path, refusal);
        return Flow::Continue;
    }
    // Cut or overwritten: held as a missing one is, never cut or rewritten.
    // The one read of the file that checks it serves the start-up's passes too.
    auto file = std::make_unique<TypedRecordFile<FamilyRecord>>(path);
    bool opened = false;
    if (const QString damage = file->openCheckedWhole(FamilyFileShape(), &opened);
        !damage.isEmpty()) {
        st.files.FamilyFile = TypedRecordFile<FamilyRecord>::heldAsMissing(
            path, RefusalForDamagedFile(ctx, path, QStringLiteral("family"), damage, withoutIt));
        return Flow::Continue;
    }
    // No damage was found, yet the file did not open: this is a system error, not a bad file, so
    // it ends the program instead of holding the file.
    if (!opened) {
        ReportFileProblem(ctx, QStringLiteral("open"), path, file->errorString());
        return Flow::EndProgram;
    }
    // The count is taken before the move, which leaves file empty.
    st.files.FamilyCount = file->count();
    st.files.FamilyFile = std::move(file);
    return Flow::Continue;
}

bool GetFamily(ProgramState& state, int position) {
    auto& f = state.files.FamilyFile;
    if (!f)
        return false;
    // FamilyRec is replaced only after a good read; on false it still holds the earlier record.
    auto r = f->get(position);
    if (!r)
        return false;
    state.files.FamilyRec = *r;
    return true;
}

bool PutFamily(AppContext& ctx, int position) {
    auto& f = ctx.state.files.FamilyFile;
    // A null file and a failed put share one report; the text "not open" stands in when there is
    // no object to ask for an error.
    if (!f || !f->put(position, ctx.state.files.FamilyRec)) {
        ReportFileProblem(ctx, QStringLiteral("write record %1 of").arg(position),
                          FamilyFilePath(ctx.state),
                          f ? f->errorString() : QStringLiteral("not open"));
        return false;
    }
    return true;
}

} // namespace bv
