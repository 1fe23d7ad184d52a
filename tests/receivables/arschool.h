#pragma once

#include "core/data/familylookup.h"
#include "core/files/layouts/classrecord.h"
#include "income/moneyschool.h"
#include "records/familyfields.h"
#include "records/familyschool.h"
#include "records/studentlist.h"

namespace bv::test {

// A school for the receivables: MONTHS.DAT of the money tests (1 TUITION "T",
// 2 RECITAL, 3 COSTUMES, 4 LATE FEE, 5 SHOP; 6..20 "---------", not in use).
// Students: 57 "Smith, Jo" (classes 3 and 11, codes "AB"), 60 "Cole, Max",
// 58 "Baker-Smith, Jo" and 59 "Able, Ann" in family 45 "Baker, Lee". CLASS.DAT: five classes, 2 deleted, 4 closed.
struct ARSchool : FamilySchool {
    ARSchool() {
        school.writeFile(path("MONTHS.DAT"), MoneyCategoryFileText());

        StudentRecord jo = makeStudent(57, "Smith, Jo");
        jo.Classes[0] = 2;
        jo.Classes[1] = 3;
        jo.Classes[2] = 11;
        StudentRecord max = makeStudent(60, "Cole, Max");
        max.Codes = "    ";
        StudentRecord bakerJo = makeMember(58, "Baker-Smith, Jo", 45, {3, 5}, 90);
        StudentRecord ann = makeMember(59, "Able, Ann", 45, {11}, 45);
        for (StudentRecord* s : {&jo, &max})
            for (auto& status : s->Statuses)
                status = "V";
        write({bakerJo, jo, max, ann}, {makeFamily(45, "Baker, Lee", {58, 59})});
        BuildStudentsByName(state);
        BuildFamiliesByName(state);

        QList<ClassRecord> classes{
            makeClass(1, "Mon", " 4:00P- 5:00", "Ballet 1", "1*164", 60, "40", 12),
            makeClass(2, "Tue", " 5:00P- 6:00", "Deleted", "2*175", 60, "40", 0),
            makeClass(3, "Mon", " 3:00P- 4:00", "Tap 2", "1*153", 60, "40", 3),
            makeClass(4, "Wed", " 6:00P- 7:00", "Jazz 3", "3*186", 60, "40", 7),
            makeClass(5, "Mon", " 9:00A-10:00", "Hip Hop", "1*091", 60, "40", 15),
        };
        classes[3].ClassData = ClassRecord::makeClassData(true, 60, Currency::fromCents(4000), 0);
        classes[4].ClassData = ClassRecord::makeClassData(true, 60, Currency::fromCents(4000), 0);
        school.appendRecords(path("CLASS.DAT"), classes);
    }

    int positionOf(int number) const {
        return StudentPosition(state, number);
    }
};

} // namespace bv::test
