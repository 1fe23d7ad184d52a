#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/classrecord.h"
#include "core/flow.h"
#include "core/values/currency.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace bv {

// The class lists hold room for this many classes; class numbers past it have no line.
inline constexpr int ClassListCapacity = 520;

// A column of a class line (the description, the teacher): the field cut to the
// column's width, then a blank, so that what follows (the teacher, the class
// count, the room) never runs into it.
QString ClassColumn(const QString& field, int width);

// The line of one class as the class pickers and the schedule show it:
// sort key (5), blank, number right-aligned in 3, blank, day (4), time (14),
// description (14, then a blank), teacher (the whole 18, then a blank),
// enrolled count "00", the room (characters 7 to 9 of the studio field). A
// closed class's picker line adds "*".
QString ClassListLine(int classNumber, const ClassRecord& c);

// The class lines of CLASS.DAT, by class number (index 0 unused). A deleted
// class has no line and no amount.
struct ClassLists {
    std::vector<QString> ClassListKeys;  // the whole line, sort key first
    std::vector<QString> ClassListLines; // the line from its 7th character
    std::vector<Currency> ClassAmounts;  // the class price
    // The picker's lines (from the 7th character, "*" for a closed class), in
    // class-number order or, when sorted, in sort-key order.
    QStringList PickerLines;
    int ClassCount = 0; // records in CLASS.DAT, deleted ones included

    ClassLists();
    const QString& key(int classNumber) const;
    Currency amount(int classNumber) const;
    bool hasLine(int classNumber) const { return !key(classNumber).isEmpty(); }
};

// sortBySortKey: the "ClassList" setting (option slot 6) is 1.
ClassLists BuildClassLists(const QList<ClassRecord>& classes, bool sortBySortKey);

// Reads CLASS.DAT of the year-and-location folder into lists and sets ClassCount.
// A missing year-and-location folder is reported, the settings go back to the
// practice year and the program ends (EndProgram).
Flow LoadClassLists(AppContext& ctx, ClassLists& lists);

// The shown student's schedule: the lines of the classes in slots 1..25 (when
// slot 0 is above 0) in sort-key order without their sort key, and the sum of
// the class prices.
struct StudentScheduleView {
    QStringList lines;
    Currency fees;
};
StudentScheduleView BuildStudentSchedule(const ClassLists& lists,
                                         const std::array<int, 26>& classSlots);

// "Schedule: 0 Classes" or "Schedule: 3 Classes (135 minutes - 02.25 hours)".
QString ScheduleLabelText(int classCount, int minutes);

} // namespace bv
