/*
 * Fills and edits the cast array of a DanceRecord, whose slots run from 1 to MaxCast, with 0
 * marking an empty one. The enrolments read from the open student file are the input for building
 * a whole cast; the other functions test or change one record in memory. Removals close the gap
 * they leave, so a cast without gaps stays without them. Storing the changed record is left to the
 * caller.
 */
#include "recital/castrules.h"

#include "recital/recitalfiles.h"

#include <algorithm>

namespace bv::recital {

std::vector<Enrolment> ReadEnrolments(ProgramState& state) {
    std::vector<Enrolment> out;
    auto& file = state.files.StudentFile;
    if (!file)
        return out;
    for (int pos = 1; pos <= state.files.StudentCount; ++pos) {
        if (auto bytes = file->read(pos))
            out.push_back({StudentRecord::decode(*bytes).Number, StudentRecord::classesIn(*bytes)});
    }
    return out;
}

void BuildCastFromClasses(DanceRecord& dance, const std::vector<Enrolment>& students) {
    std::fill(dance.Cast.begin(), dance.Cast.end(), int16_t(0));
    // The collection grows as needed: big classes never overflow it.
    std::vector<int> collected;
    for (int c = 1; c <= 4; ++c) {
        const int cls = dance.Classes[std::size_t(c)];
        // An unused class slot must not be searched for: 0 would match every enrolment entry that
        // holds 0.
        if (cls < 1)
            continue;
        for (const Enrolment& e : students) {
            if (std::find(e.classes.begin() + 1, e.classes.end(), cls) != e.classes.end())
                collected.push_back(e.number);
        }
    }
    int placed = 0;
    for (int number : collected) {
        if (placed == MaxCast)
            break;
        // A student of classes 5 and 9 is collected twice but cast once, at the place the earlier
        // class gave.
        if (TimesInCast(dance, number) > 0)
            continue;
        dance.Cast[std::size_t(++placed)] = int16_t(number);
    }
}

int FirstEmptySlot(const DanceRecord& dance) {
    for (int slot = 1; slot <= MaxCast; ++slot) {
        if (dance.Cast[std::size_t(slot)] == 0)
            return slot;
    }
    return 0;
}

bool AddToCast(DanceRecord& dance, int number) {
    const int slot = FirstEmptySlot(dance);
    if (slot == 0)
        return false;
    dance.Cast[std::size_t(slot)] = int16_t(number);
    return true;
}

namespace {

void closeUp(DanceRecord& dance, int slot) {
    for (int i = slot; i < MaxCast; ++i)
        dance.Cast[std::size_t(i)] = dance.Cast[std::size_t(i + 1)];
    dance.Cast[std::size_t(MaxCast)] = 0;
}

} // namespace

int CutFromCast(DanceRecord& dance, int number) {
    for (int slot = 1; slot <= MaxCast; ++slot) {
        if (dance.Cast[std::size_t(slot)] == number) {
            closeUp(dance, slot);
            return slot;
        }
    }
    return 0;
}

QList<int> RemoveUnknownFromCast(DanceRecord& dance, const std::function<bool(int)>& known) {
    QList<int> removed;
    int slot = 1;
    while (slot <= MaxCast) {
        const int number = dance.Cast[std::size_t(slot)];
        if (number >= 1 && !known(number)) {
            removed << number;
            // The slot is not advanced, as closing up moved the next dancer into it: with 7
            // unknown, 4 7 7 9 becomes 4 9. The 0 that closeUp puts at the end is not taken out,
            // so the loop ends.
            closeUp(dance, slot);
            continue;
        }
        ++slot;
    }
    return removed;
}

int TimesInCast(const DanceRecord& dance, int number) {
    return int(std::count(dance.Cast.begin() + 1, dance.Cast.end(), int16_t(number)));
}

} // namespace bv::recital
