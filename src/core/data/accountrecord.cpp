/*
 * Carries the posted balances and statuses of the current student or family from the program state
 * into that account's record on file. The record is read afresh before saving, so its other fields
 * keep what the file holds, and the shared record buffer is brought into line afterwards. The same
 * record can also be handed to the posting to keep, by path, length and position.
 */
#include "core/data/accountrecord.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"

namespace bv {

namespace {

template <class R>
bool saveBalances(Posting& posting, TypedRecordFile<R>* file, int position,
                  const std::array<Currency, 21>& balances, const std::array<QString, 21>& statuses,
                  R& buffer) {
    if (!file)
        return posting.fail(QStringLiteral("write"), QStringLiteral("the account file"),
                            QStringLiteral("the file is not open"));
    auto record = file->get(position);
    if (!record)
        return posting.fail(QStringLiteral("read record %1 of").arg(position), file->path(),
                            file->errorString());
    // Slots run from 1 to 20; index 0 of the 21-element arrays is not copied. A status is cut to
    // its first character, so "AB" is stored as "A" and an empty one stays empty.
    for (int n = 1; n <= 20; ++n) {
        record->Balances[n] = balances[n];
        record->Statuses[n] = statuses[n].left(1);
    }
    if (!posting.put(*file, position, record->encode()))
        return false;
    // Set only after the put succeeded, so a failed save leaves the buffer as it was.
    buffer = *record;
    return true;
}

} // namespace

bool SavePostedBalances(AppContext& ctx, Posting& posting, bool family) {
    ProgramState& st = ctx.state;
    const bool ok = family ? saveBalances(posting, st.files.FamilyFile.get(),
                                          st.family.CurrentFamilyRecord, st.family.FamilyBalances,
                                          st.family.FamilyStatuses, st.files.FamilyRec)
                           : saveBalances(posting, st.files.StudentFile.get(),
                                          st.student.CurrentStudentRecord,
                                          st.student.StudentBalances, st.student.StudentStatuses,
                                          st.files.StudentRec);
    // The flag is cleared on success only; after a failure it keeps its value.
    if (ok)
        st.RecordChanged = 0;
    return ok;
}

void KeepAccountRecord(AppContext& ctx, Posting& posting, bool family) {
    ProgramState& st = ctx.state;
    // The path is worked out from the state when the file is not open, so this does not need an
    // open file as saving does.
    if (family)
        posting.keepRecord(st.files.FamilyFile ? st.files.FamilyFile->path() : FamilyFilePath(st),
                           FamilyRecord::Length, st.family.CurrentFamilyRecord);
    else
        posting.keepRecord(st.files.StudentFile ? st.files.StudentFile->path()
                                                : StudentFilePath(st),
                           StudentRecord::Length, st.student.CurrentStudentRecord);
}

} // namespace bv
