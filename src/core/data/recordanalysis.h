#pragma once

#include "core/programstate.h"

#include <cstdint>

namespace bv {

// What the current year and location hold, counted in one pass over the open
// student file and one over the open family file. Every record counts in N, F,
// SC, M, NC, FC and NM, temporarily deleted ones included. The counts are
// 32-bit: a large school passes 32,767 student/classes.
struct RecordCounts {
    int32_t N = 0;   // student records
    int32_t T = 0;   // temporarily deleted students (first code "t")
    int32_t F = 0;   // students in a family
    int32_t SC = 0;  // student/classes: the sum of class slot 0
    int64_t M = 0;   // weekly class minutes of all students
    int32_t NC = 0;  // students in no class
    int32_t NCT = 0; // of those, temporarily deleted
    int32_t FC = 0;  // family records
    int32_t TF = 0;  // temporarily deleted families (second flag "1")
    int32_t NM = 0;  // families without a member

    int32_t activeStudents() const { return N - T; }
    int32_t nonFamilyStudents() const { return N - F; }
    int32_t activeFamilies() const { return FC - TF; }
    int32_t accountLedgers() const { return N + FC - F; }
    int32_t activeInNoClass() const { return NC - NCT; }
    // Whole minutes per active student; 0 when there is none.
    int64_t minutesPerActiveStudent() const;
};

// Reads every student into StudentRec and every family into FamilyRec.
// The main window's monthly count and the lists window's analysis both count here.
RecordCounts CountRecords(ProgramState& state);

} // namespace bv
