#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/classrecord.h"
#include "core/flow.h"
#include "records/tuition.h"

#include <QList>
#include <QString>
#include <QStringList>

// Enrolling many students in one class: the class picker, the two student
// lists, putting a student into the class, and the recomputation of class
// counts, minutes and tuition when the enrolment window is left.
namespace bv {

// The picker's entries: each class not deleted, as sort key, blank, number in
// three, blank, day, time, description and teacher (each in its column, a blank
// after it) and the enrolled count with a blank before a positive number ("*"
// after a closed class); in class-number order, or by sort key when bySortKey.
// Each from its 7th character, whole: a count of three figures shows whole.
QStringList EnrolmentPickerLines(const QList<ClassRecord>& classes, bool bySortKey);
// The class number at the start of a picker entry.
int PickedClassNumber(const QString& entry);

struct EnrolmentEntry {
    QString text;
    int position = 0; // record position in the student file
    int number = 0;   // the student number
};
// The students of the open student file for class n, each list sorted by its
// text: those who can be added ("Name-20   12") and those already in the class
// ("Name-22 "). Temporarily deleted students, blank names and students with
// 25 classes are in neither.
struct EnrolmentLists {
    QList<EnrolmentEntry> canAdd;
    QStringList inClass;
};
EnrolmentLists ListStudentsForClass(const ProgramState& state, int classNumber);

enum class EnrolOutcome { Added, NotFound, Refused, Failed, EndProgram };
// The student at the entry's record position put into the first empty slot
// and its class count raised; the student record is written, then the class's
// enrolled count. A student no longer at that position gets the not-found
// message; a record with no empty slot is refused with a box naming the
// student. Nothing is written then; a failed write is reported naming the file.
EnrolOutcome AddStudentToClass(AppContext& ctx, const EnrolmentEntry& entry, int classNumber);

// The whole recomputation after students were added: every student's and
// family's class counts, minutes and tuition from the class file and the two
// scales, "Z" records included; ages untouched. progress hears 20, 50, 70 and 90.
Flow RecomputeAfterEnrolment(AppContext& ctx, const Progress& progress = {});

} // namespace bv
