#pragma once

#include "core/files/layouts/classrecord.h"
#include "core/values/legacy.h"
#include "support/schoolenv.h"

#include <QList>
#include <QStringList>

namespace bv::test {

// A class as the classes window stores one.
inline ClassRecord listedClass(int number, const QString& day, const QString& time,
                               const QString& description, const QString& teacher,
                               const QString& studio, const QString& sortKey, int enrolled,
                               int comment = 0, bool closed = false) {
    ClassRecord c;
    c.Number = legacy::padTo(QString::number(number).rightJustified(3, QLatin1Char(' ')), 4);
    c.Day = day;
    c.Time = time;
    c.Description = description;
    c.Teacher = teacher;
    c.Studio = studio;
    c.SortKey = sortKey;
    c.Enrolled = static_cast<int16_t>(enrolled);
    c.ClassData = ClassRecord::makeClassData(closed, 45, Currency::fromUnits(30), comment);
    return c;
}

// Five classes: Miss Lee teaches 10, 12 (closed, room 12) and 5 students;
// class 3 is deleted; Mr Cole's class 4 is empty and carries a "Scro" comment.
inline QList<ClassRecord> ListSchoolClasses() {
    ClassRecord deleted = listedClass(0, "", "", "Deleted", "", "", "3*170", 0);
    deleted.Number = QStringLiteral("0");
    deleted.ClassData = QStringLiteral("000000000") + QChar(0);
    return {
        listedClass(1, "Mon", " 4:00P-5:00", "Tap I", "Miss Lee", "Studio 1", "1*160", 10, 1),
        listedClass(2, "Tue", " 9:00A-10:15", "TAP II", "Miss Lee", "Studio 12", "2*090", 12, 0,
                    true),
        deleted,
        listedClass(4, "Wed", " 5:00P-5:45", "Ballet", " Mr Cole", "Studio 1", "3*170", 0, 3),
        listedClass(5, "Thu", " 6:15P-7:45", "Jazz", "Miss Lee", "Studio 1", "4*181", 5, 2),
    };
}

inline QStringList ListSchoolComments() {
    return {QStringLiteral(" "), QStringLiteral("Level 1"), QStringLiteral(" Level 2 "),
            QStringLiteral("Scroll later")};
}

// The comment file of the data folder as the classes window writes it.
inline QByteArray ListSchoolCommentFile() {
    QByteArray out;
    for (const QString& c : ListSchoolComments())
        out += '"' + c.toLatin1() + "\"\r\n";
    return out;
}

} // namespace bv::test
