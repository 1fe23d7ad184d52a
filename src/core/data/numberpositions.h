#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace bv {

// [position] -> number of every record of a file (index 0 unused), with the
// first position of each number kept beside it so that a number is found
// without a pass over the file. The list changes only through these members,
// which keep the two in step.
class NumberPositions {
public:
    NumberPositions() = default;
    NumberPositions& operator=(std::vector<int> numbers);
    void assign(std::size_t count, int number) { *this = std::vector<int>(count, number); }
    void push_back(int number);
    void reserve(std::size_t count) { numbers_.reserve(count); }
    // The number of the record at position (1..size()-1).
    void set(std::size_t position, int number);
    void clear() { *this = std::vector<int>(); }

    std::size_t size() const { return numbers_.size(); }
    bool empty() const { return numbers_.empty(); }
    int operator[](std::size_t position) const { return numbers_[position]; }
    const std::vector<int>& numbers() const { return numbers_; }
    std::vector<int>::const_iterator begin() const { return numbers_.begin(); }
    std::vector<int>::const_iterator end() const { return numbers_.end(); }
    friend bool operator==(const NumberPositions& a, const std::vector<int>& b) {
        return a.numbers_ == b;
    }

    // The first position after `after`, among positions 1..count, whose number
    // is `number`; 0 when there is none.
    int find(int number, int count, int after = 0) const;

private:
    void noteFirst(int number, int position);
    // The first position of a number, 0 for none.
    int first(int number) const;
    void setFirst(int number, int position);
    void rebuildFirst();

    std::vector<int> numbers_;
    // Record numbers are 16-bit: their first positions in a table by number,
    // any other number in the map.
    static constexpr int TableSize = 65536;
    // A number's place in the table; TableSize or more for any other number.
    static unsigned slot(int number) { return static_cast<unsigned>(number) + TableSize / 2u; }
    std::vector<int> firstSmall_;
    std::unordered_map<int, int> firstOther_;
};

} // namespace bv
