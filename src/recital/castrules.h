#pragma once

#include "core/files/layouts/recitalrecords.h"
#include "core/files/layouts/studentrecord.h"
#include "core/programstate.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

// The casts of the dances: built from the classes, changed dancer by dancer.
namespace bv::recital {

// A student's number and class enrolment, in student-file order.
struct Enrolment {
    int number = 0;
    ClassEnrolment classes{};
};

// The students of the open student file with their classes, in file order.
std::vector<Enrolment> ReadEnrolments(ProgramState& state);

// The cast of a dance from its four classes: the students of class 1 in
// file order, then those of class 2 not yet cast, and so on; the first 80
// distinct students, the rest dropped without a word.
void BuildCastFromClasses(DanceRecord& dance, const std::vector<Enrolment>& students);

// The first empty slot of the cast, 0 when all 80 are taken.
int FirstEmptySlot(const DanceRecord& dance);
// Puts the number into the first empty slot (a dancer already cast is cast
// again); false when the cast is full.
bool AddToCast(DanceRecord& dance, int number);
// Takes out the first slot holding the number and closes up the later ones;
// the slot it was in, 0 when the cast does not hold it.
int CutFromCast(DanceRecord& dance, int number);
// Takes out every slot whose number `known` refuses, closing up the later
// ones; the numbers taken out, in slot order.
QList<int> RemoveUnknownFromCast(DanceRecord& dance, const std::function<bool(int)>& known);
// How many slots hold the number.
int TimesInCast(const DanceRecord& dance, int number);

} // namespace bv::recital
