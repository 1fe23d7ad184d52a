#include "core/data/numberpositions.h"

#include <algorithm>

namespace bv {

int NumberPositions::first(int number) const {
    const unsigned i = slot(number);
    if (i < static_cast<unsigned>(TableSize))
        return firstSmall_.empty() ? 0 : firstSmall_[i];
    const auto it = firstOther_.find(number);
    return it != firstOther_.end() ? it->second : 0;
}

void NumberPositions::setFirst(int number, int position) {
    const unsigned i = slot(number);
    if (i >= static_cast<unsigned>(TableSize)) {
        if (position > 0)
            firstOther_[number] = position;
        else
            firstOther_.erase(number);
        return;
    }
    if (firstSmall_.empty())
        firstSmall_.assign(TableSize, 0);
    firstSmall_[i] = position;
}

void NumberPositions::rebuildFirst() {
    firstOther_.clear();
    // From the last record back, so that each number keeps its first position.
    for (std::size_t pos = numbers_.size(); pos-- > 1;)
        setFirst(numbers_[pos], static_cast<int>(pos));
}

NumberPositions& NumberPositions::operator=(std::vector<int> numbers) {
    // Only the numbers held have a position in the table: those alone are cleared.
    if (!firstSmall_.empty()) {
        for (const int number : numbers_) {
            const unsigned i = slot(number);
            if (i < static_cast<unsigned>(TableSize))
                firstSmall_[i] = 0;
        }
    }
    numbers_ = std::move(numbers);
    rebuildFirst();
    return *this;
}

void NumberPositions::noteFirst(int number, int position) {
    if (position > 0 && first(number) == 0)
        setFirst(number, position);
}

void NumberPositions::push_back(int number) {
    numbers_.push_back(number);
    noteFirst(number, static_cast<int>(numbers_.size()) - 1);
}

void NumberPositions::set(std::size_t position, int number) {
    if (position == 0 || position >= numbers_.size())
        return;
    const int pos = static_cast<int>(position);
    const int old = numbers_[position];
    if (old == number)
        return;
    numbers_[position] = number;
    // The old number's first position moves on to its next record, if any.
    if (first(old) == pos) {
        int next = 0;
        for (std::size_t p = position + 1; p < numbers_.size(); ++p) {
            if (numbers_[p] == old) {
                next = static_cast<int>(p);
                break;
            }
        }
        setFirst(old, next);
    }
    const int had = first(number);
    if (had == 0 || pos < had)
        setFirst(number, pos);
}

int NumberPositions::find(int number, int count, int after) const {
    const int last = std::min<int>(count, static_cast<int>(numbers_.size()) - 1);
    if (after <= 0) {
        const int pos = first(number);
        return pos <= last ? pos : 0;
    }
    // Later records of a number given to more than one: rare, so looked for in turn.
    for (int pos = after + 1; pos <= last; ++pos) {
        if (numbers_[static_cast<std::size_t>(pos)] == number)
            return pos;
    }
    return 0;
}

} // namespace bv
