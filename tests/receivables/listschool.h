#pragma once

#include "receivables/receivables.h"
#include "receivables/runschool.h"

namespace bv::test {

// The run school with more for the class lists and the credit reports
// (categories 1 and 3 are the ones the class tests check):
//   class 4 (Wed Jazz 3): 80 "Adams, Nora" +120.00 in 1, -10.00 in 3, +7.00 in 2;
//     family 47 "Quinn, Kay" (+70.00 in 1) through 81 "Quinn, Amy" (own +3.00
//     in 2), 82 "Quinn, Bea" (own +5.00 in 1) and 83 "Quinn, Cy" (own nothing);
//     84 "Zorn, Zed" of family 99, which is not on file.
//   classes 1 and 5: families 201..221 "Fam 01".."Fam 21", +10.00 in 1 each, one
//     member with nothing of their own in class 1 ("Aa, Kid 01"..) and one in
//     class 5 ("Ab, Kid 01"..); class 5 also holds 58 of family 45.
//   credits: 90 "Young, Vi" -1.00 in 1, -2.00 in 2, -3.00 in 3 and +50.00 in 4;
//     family 46 "Hill, Ada" -8.00 in 3; 59 "Able, Ann" (of family 45) own -9.00 in 1.
struct ListSchool : RunSchool {
    explicit ListSchool(bool withFamilies = true) {
        QList<StudentRecord> students;
        QList<FamilyRecord> families;
        StudentRecord nora = makeStudent(80, "Adams, Nora");
        nora.Classes[0] = 1;
        nora.Classes[1] = 4;
        owe(nora, 1, "120", "+");
        owe(nora, 3, "-10", "-");
        owe(nora, 2, "7", "+");
        students << nora;
        StudentRecord amy = makeMember(81, "Quinn, Amy", 47, {4}, 60);
        owe(amy, 2, "3", "+");
        StudentRecord bea = makeMember(82, "Quinn, Bea", 47, {4}, 60);
        owe(bea, 1, "5", "+");
        students << amy << bea << makeMember(83, "Quinn, Cy", 47, {4}, 60)
                 << makeMember(84, "Zorn, Zed", 99, {4}, 60);
        FamilyRecord quinn = makeFamily(47, "Quinn, Kay", {81, 82, 83});
        owe(quinn, 1, "70", "+");
        families << quinn;
        if (withFamilies) {
            for (int k = 1; k <= 21; ++k) {
                const QString n = QString::number(k).rightJustified(2, QLatin1Char('0'));
                students << makeMember(300 + k, "Aa, Kid " + n, 200 + k, {1}, 60)
                         << makeMember(400 + k, "Ab, Kid " + n, 200 + k, {5}, 60);
                FamilyRecord f = makeFamily(200 + k, "Fam " + n, {300 + k, 400 + k});
                owe(f, 1, "10", "+");
                families << f;
            }
        }
        StudentRecord vi = makeStudent(90, "Young, Vi");
        owe(vi, 1, "-1", "-");
        owe(vi, 2, "-2", "-");
        owe(vi, 3, "-3", "-");
        owe(vi, 4, "50", "+");
        students << vi;
        write(students, families);

        FamilyRecord hill = familyNo(46);
        owe(hill, 3, "-8", "-");
        StudentRecord ann = studentNo(59);
        owe(ann, 1, "-9", "-");
        {
            DirectPostingWrites setUp;
            EXPECT_TRUE(state.files.FamilyFile->put(2, hill));
            EXPECT_TRUE(state.files.StudentFile->put(positionOf(59), ann));
        }
        BuildStudentsByName(state);
        BuildFamiliesByName(state);
        fakes.clock.setToday(QDate(2024, 9, 3));
    }
};

inline CategoryChecks categoryChecks(std::initializer_list<int> categories) {
    CategoryChecks c{};
    for (int n : categories)
        c[std::size_t(n)] = true;
    return c;
}

} // namespace bv::test
