#include "core/data/numberpositions.h"

#include <algorithm>

namespace bv {

NumberPositions& NumberPositions::operator=(std::vector<int> numbers) {
    numbers_ = std::move(numbers);
    first_.clear();
    first_.reserve(numbers_.size());
    for (std::size_t pos = 1; pos < numbers_.size(); ++pos)
        first_.try_emplace(numbers_[pos], static_cast<int>(pos));
    return *this;
}

void NumberPositions::noteFirst(int number, int position) {
    if (position > 0)
        first_.try_emplace(number, position);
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
    if (auto it = first_.find(old); it != first_.end() && it->second == pos) {
        first_.erase(it);
        for (std::size_t p = position + 1; p < numbers_.size(); ++p) {
            if (numbers_[p] == old) {
                first_.emplace(old, static_cast<int>(p));
                break;
            }
        }
    }
    auto [it, added] = first_.try_emplace(number, pos);
    if (!added && pos < it->second)
        it->second = pos;
}

int NumberPositions::find(int number, int count, int after) const {
    const int last = std::min<int>(count, static_cast<int>(numbers_.size()) - 1);
    if (after <= 0) {
        const auto it = first_.find(number);
        return it != first_.end() && it->second <= last ? it->second : 0;
    }
    // Later records of a number given to more than one: rare, so looked for in turn.
    for (int pos = after + 1; pos <= last; ++pos) {
        if (numbers_[static_cast<std::size_t>(pos)] == number)
            return pos;
    }
    return 0;
}

} // namespace bv
