#pragma once

#include "core/appcontext.h"
#include "core/values/currency.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>

// The classes of one student: putting the student into a class and taking the
// student out of one or all, with the class's enrolled count, the student's
// weekly minutes and tuition, and the family's totals kept in step.
namespace bv {

inline constexpr int MaxStudentClasses = 25;

// Slot 0 the class count, slots 1..25 the class numbers, the used ones first.
using ClassSlots = std::array<int, 26>;

bool HoldsClass(const ClassSlots& schedule, int classNumber);
// The class into the first empty slot and the count raised; false when no slot is free.
bool PutClassInSlots(ClassSlots& schedule, int classNumber);
// The slot holding the class emptied, the later ones moved down by one, slot 25
// emptied and the count lowered (never below 0); false when no slot holds it.
bool RemoveClassFromSlots(ClassSlots& schedule, int classNumber);

// The class numbers typed for the alternate method: the whole-number value of
// the answer, then after each ":" the value of the next three characters
// ("16:4:26" gives 16, 4 and 26). Empty for an empty answer.
QList<int> ParseClassNumbers(const QString& answer);

// The shown student's enrolment, as the student window holds it and writes it.
struct StudentEnrolment {
    ClassSlots schedule{};
    int minutes = 0;
    Currency tuition;    // what the tuition field holds
    bool exempt = false; // "Z" in the codes
    int familyNumber = 0;
};

// Writes the student record with these values; false when it could not be
// written (the writer has said so).
using SaveEnrolment = std::function<bool(const StudentEnrolment&)>;

enum class AddMethod {
    Default,  // picked from the class list: tuition by the scales unless exempt
    Alternate // typed: tuition by the scales for every student, the family's by scale 1 only
};

// Each of these writes in order: the class's enrolled count, the student
// (through save), the family record. A failure is reported naming the file and
// stops there; false then. Before the class is written nothing has changed.
bool AddClassToStudent(AppContext& ctx, StudentEnrolment& student, int classNumber,
                       AddMethod method, const SaveEnrolment& save);
bool DropClassFromStudent(AppContext& ctx, StudentEnrolment& student, int classNumber,
                          const SaveEnrolment& save);
// Every class dropped, tuition and minutes 0 whatever the scales and codes; the
// family recounted from its members and its tuition recomputed, exempt or not.
bool DropAllClassesOfStudent(AppContext& ctx, StudentEnrolment& student, const SaveEnrolment& save);

// --- boxes of the class editing ----------------------------------------------

// "... is in the maximum 25 classes."
void MaximumClassesMessage(AppContext& ctx, const QString& name);
// "... is already in Class n."
void AlreadyInClassMessage(AppContext& ctx, const QString& name, int classNumber);
// "Class Selection Problem" with the given text.
void ClassSelectionProblem(AppContext& ctx, const QString& text);
// A typed class refused with its box: not existing, deleted, closed or taken.
// classCount: records in CLASS.DAT. True when refused.
bool RefuseTypedClass(AppContext& ctx, int classNumber, int classCount, const ClassSlots& schedule,
                      const QString& name);
// "Total Cost of Classes - FYI".
void TotalClassCostMessage(AppContext& ctx, Currency fees);

} // namespace bv
