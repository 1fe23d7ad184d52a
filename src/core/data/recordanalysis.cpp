/*
 * Tallies the student file and then the family file, reading each record into the buffers shared
 * in the program state, so a caller must not rely on what those buffers held before.
 */
#include "core/data/recordanalysis.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"

namespace bv {

int64_t RecordCounts::minutesPerActiveStudent() const {
    // M includes the minutes of deleted students, while only active ones divide it: 3 students, 1
    // deleted and M = 301 give 301 / 2 = 150.
    const int32_t active = activeStudents();
    return active > 0 ? M / active : 0;
}

RecordCounts CountRecords(ProgramState& state) {
    RecordCounts c;
    c.N = state.files.StudentCount;
    for (int n = 1; n <= state.files.StudentCount; ++n) {
        if (!GetStudent(state, n))
            continue; // a record that cannot be read adds only to N
        const StudentRecord& r = state.files.StudentRec;
        const bool deleted = r.Codes.startsWith(QLatin1Char('t'));
        if (deleted)
            ++c.T;
        if (r.FamilyNumber > 0)
            ++c.F;
        c.SC += r.Classes[0];
        c.M += r.ClassMinutes;
        if (r.Classes[0] == 0) {
            ++c.NC;
            if (deleted)
                ++c.NCT;
        }
    }
    c.FC = state.files.FamilyCount;
    for (int n = 1; n <= state.files.FamilyCount; ++n) {
        if (!GetFamily(state, n))
            continue;
        const FamilyRecord& f = state.files.FamilyRec;
        // Flags shorter than two characters give an empty string here, so such a family counts as
        // active.
        if (f.Flags.mid(1, 1) == QLatin1String("1"))
            ++c.TF;
        bool member = false;
        // Slot 0 is not looked at; one positive slot from 1 to 6 makes the family count as having
        // a member.
        for (int k = 1; k <= 6; ++k)
            member = member || f.Members[std::size_t(k)] > 0;
        if (!member)
            ++c.NM;
    }
    return c;
}

} // namespace bv
