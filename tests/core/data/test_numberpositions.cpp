#include "core/data/numberpositions.h"

#include <gtest/gtest.h>

namespace bv {
namespace {

// The answer of a plain look through the list, which the kept first positions must agree with.
int scan(const std::vector<int>& numbers, int number, int count, int after) {
    const int last = std::min<int>(count, static_cast<int>(numbers.size()) - 1);
    for (int pos = std::max(after, 0) + 1; pos <= last; ++pos) {
        if (numbers[static_cast<std::size_t>(pos)] == number)
            return pos;
    }
    return 0;
}

void expectAgreesWithScan(const NumberPositions& p) {
    const int size = static_cast<int>(p.size());
    for (int number = -1; number <= 9; ++number) {
        for (int count = 0; count <= size; ++count) {
            for (int after = 0; after < size; ++after)
                EXPECT_EQ(p.find(number, count, after), scan(p.numbers(), number, count, after))
                    << "number " << number << " count " << count << " after " << after;
        }
    }
}

TEST(NumberPositions, FindsTheFirstPositionAfterEveryChange) {
    NumberPositions p;
    EXPECT_EQ(p.find(5, 10), 0);
    p = std::vector<int>{0, 5, 7, 5, 0, 9};
    expectAgreesWithScan(p);
    EXPECT_EQ(p.find(5, 5), 1);
    EXPECT_EQ(p.find(5, 5, 1), 3);
    EXPECT_EQ(p.find(9, 4), 0); // past the count

    // A record added at the end, twice with a number already there.
    p.push_back(3);
    p.push_back(7);
    expectAgreesWithScan(p);
    EXPECT_EQ(p.find(3, 6), 6);

    // The first of a number given another: the next of its records is found.
    p.set(1, 8);
    expectAgreesWithScan(p);
    EXPECT_EQ(p.find(5, 7), 3);
    // Its last record changed too: no record has it any more.
    p.set(3, 2);
    expectAgreesWithScan(p);
    EXPECT_EQ(p.find(5, 7), 0);
    // A number moved to an earlier position than its first.
    p.set(2, 9);
    p.set(1, 7);
    expectAgreesWithScan(p);
    EXPECT_EQ(p.find(7, 7), 1);
    p.set(99, 4); // no such position: nothing changes
    EXPECT_EQ(p, (std::vector<int>{0, 7, 9, 2, 0, 9, 3, 7}));

    // Read again (a file whose records were removed): the old positions are gone.
    p = std::vector<int>{0, 9};
    expectAgreesWithScan(p);
    EXPECT_EQ(p.find(7, 7), 0);
    p.clear();
    EXPECT_EQ(p.find(9, 7), 0);
}

} // namespace
} // namespace bv

namespace bv {
namespace {

// Record numbers are 16-bit, but a caller may hand any int: both kinds are found.
TEST(NumberPositions, NumbersAtAndBeyondTheSixteenBitEdges) {
    NumberPositions p;
    p = std::vector<int>{0, 32767, -32768, 40000, -40000, 40000, 32767};
    const struct {
        int number, after, position;
    } cases[] = {{32767, 0, 1},  {32767, 1, 6},  {-32768, 0, 2}, {40000, 0, 3},
                 {40000, 3, 5},  {-40000, 0, 4}, {32768, 0, 0},  {-32769, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(p.find(c.number, 6, c.after), c.position) << c.number << " after " << c.after;

    p.set(3, 7);  // 40000's first record gets another number: its next is found
    EXPECT_EQ(p.find(40000, 6), 5);
    p.set(5, 32768);
    EXPECT_EQ(p.find(40000, 6), 0);
    EXPECT_EQ(p.find(32768, 6), 5);
    p.push_back(-40000); // a later record of a number already there keeps the first
    EXPECT_EQ(p.find(-40000, 7), 4);
}

} // namespace
} // namespace bv
