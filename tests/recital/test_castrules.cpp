#include "recital/castrules.h"
#include "recital/recitalfiles.h"

#include <gtest/gtest.h>

using namespace bv;
using namespace bv::recital;

namespace {

Enrolment in(int number, std::initializer_list<int> classes) {
    Enrolment e{number, {}};
    int slot = 0;
    for (int c : classes)
        e.classes[std::size_t(++slot)] = int16_t(c);
    e.classes[0] = int16_t(slot);
    return e;
}

QList<int> castOf(const DanceRecord& d) {
    QList<int> out;
    for (int slot = 1; slot <= MaxCast; ++slot)
        if (d.Cast[std::size_t(slot)] != 0)
            out << d.Cast[std::size_t(slot)];
    return out;
}

DanceRecord danceWith(std::initializer_list<int> classes, std::initializer_list<int> cast = {}) {
    DanceRecord d;
    int i = 0;
    for (int c : classes)
        d.Classes[std::size_t(++i)] = int16_t(c);
    i = 0;
    for (int n : cast)
        d.Cast[std::size_t(++i)] = int16_t(n);
    return d;
}

// Students 5 and 9 in class 1; 9 (again), 3 and 8 in class 2; 7 in class 4 only;
// the count slot 0 holds 1 or 2 and must not be read as a class.
const std::vector<Enrolment> School{in(5, {1}), in(3, {2}), in(9, {2, 1}),
                                    in(7, {4}), in(8, {2}), in(2, {3, 6})};

} // namespace

TEST(CastRules, BuildsTheCastFromTheClassesInOrder) {
    struct Case {
        std::initializer_list<int> classes;
        QList<int> cast;
    };
    const Case cases[] = {
        {{1, 2}, {5, 9, 3, 8}}, // 9 shares both classes: once, where class 1 put them
        {{2, 1}, {3, 9, 8, 5}}, {{0, 4, 0, 1}, {7, 5, 9}},
        {{2}, {3, 9, 8}}, // student 2 holds class 2 only in slot 0 (the count)
        {{0, 0, 0, 0}, {}},     {{6, -1}, {2}},
    };
    for (const Case& c : cases) {
        DanceRecord d = danceWith(c.classes, {44, 45}); // the old cast goes
        BuildCastFromClasses(d, School);
        EXPECT_EQ(castOf(d), c.cast);
    }
}

TEST(CastRules, BigClassesGiveTheFirst80DistinctStudentsAndNeverOverflow) {
    std::vector<Enrolment> school;
    for (int n = 1; n <= 85; ++n)
        school.push_back(in(n, {1}));
    for (int n = 101; n <= 400; ++n) // 300 more enrolments: far past 250
        school.push_back(in(n, {2}));
    school.push_back(in(500, {1, 2}));

    DanceRecord d = danceWith({1});
    BuildCastFromClasses(d, school);
    QList<int> first80;
    for (int n = 1; n <= 80; ++n)
        first80 << n;
    EXPECT_EQ(castOf(d), first80);

    DanceRecord big = danceWith({2, 1});
    BuildCastFromClasses(big, school);
    EXPECT_EQ(castOf(big).size(), 80);
    EXPECT_EQ(castOf(big).first(), 101);
    EXPECT_EQ(castOf(big).last(), 180);
}

TEST(CastRules, AddCutAndTheUnknownStudentRepair) {
    // Adding a dancer already cast casts them again; a full cast refuses.
    DanceRecord d = danceWith({1}, {5, 9, 3});
    EXPECT_TRUE(AddToCast(d, 5));
    EXPECT_EQ(castOf(d), (QList<int>{5, 9, 3, 5}));
    EXPECT_EQ(TimesInCast(d, 5), 2);
    // Cutting takes the first occurrence only.
    EXPECT_EQ(CutFromCast(d, 5), 1);
    EXPECT_EQ(castOf(d), (QList<int>{9, 3, 5}));
    EXPECT_EQ(CutFromCast(d, 77), 0);

    DanceRecord full;
    for (int slot = 1; slot <= MaxCast; ++slot)
        full.Cast[std::size_t(slot)] = int16_t(slot + 100);
    EXPECT_FALSE(AddToCast(full, 4));
    EXPECT_EQ(FirstEmptySlot(full), 0);
    EXPECT_EQ(CutFromCast(full, 140), 40);
    EXPECT_EQ(castOf(full).size(), 79);
    EXPECT_EQ(full.Cast[39], 139);
    EXPECT_EQ(full.Cast[40], 141);
    EXPECT_EQ(full.Cast[79], 180);
    EXPECT_EQ(full.Cast[80], 0);
    EXPECT_EQ(FirstEmptySlot(full), 80);

    // Only the unknown numbers go; the hand-added dancer and the order stay.
    DanceRecord hand = danceWith({1}, {5, 99, 9, 42, 98, 3});
    const QList<int> removed =
        RemoveUnknownFromCast(hand, [](int n) { return n != 99 && n != 98; });
    EXPECT_EQ(removed, (QList<int>{99, 98}));
    EXPECT_EQ(castOf(hand), (QList<int>{5, 9, 42, 3}));
    EXPECT_EQ(hand.Cast[5], 0);
}
