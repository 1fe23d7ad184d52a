/*
 * Puts classes into a student's enrolment and takes them out, keeping the class's enrolled count,
 * the student and the student's family in step. A change goes through in that order, and the first
 * failure ends it with false, leaving earlier steps as they are. The student is written through
 * the caller's save function, while the family goes through the shared FamilyRec buffer in the
 * program state. In a schedule, element 0 holds the number of classes and the others hold class
 * numbers, 0 meaning free. The message boxes are separate: the add and drop functions do not show
 * them, so a typed class number needs RefuseTypedClass first.
 */
#include "records/studentclasses.h"

#include "core/data/familyfile.h"
#include "core/data/familylookup.h"
#include "core/files/fileproblem.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "records/classdata.h"
#include "records/classedit.h"
#include "records/tuition.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <limits>

namespace bv {

namespace {

// Keeps a sum of minutes within what a 16-bit record field can hold: 32700 + 90 becomes 32767
// instead of wrapping to a negative number, and a result below 0 becomes 0.
int toMinutesField(int minutes) {
    return std::clamp(minutes, 0, 32767);
}

// The range is tested while the value is still a double, because converting one that does not fit
// an int is undefined. An entry such as 3000000000 therefore gives 0, which RefuseTypedClass turns
// away as a class that does not exist.
int wholeValue(const QString& text) {
    const double v = legacy::Val(text);
    if (v <= std::numeric_limits<int>::min() || v >= std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(legacy::intFloor(v));
}

// Scale 1 by classes, then scale 2 by minutes, each when in use: scale 2 stands
// when both are.
Currency StudentTuitionBy(const TuitionState& t, Currency current, int classes, int minutes) {
    // With neither scale in use the tuition passed in comes back unchanged, so an amount entered
    // by hand survives a class change.
    Currency tuition = current;
    if (Scale1InUse(t))
        tuition = StudentScale1Tuition(t, classes);
    if (Scale2InUse(t))
        tuition = Scale2Tuition(t, minutes);
    return tuition;
}

// Decides the family's tuition only; the family's class and minute counts are updated and written
// under every rule.
enum class FamilyTuition {
    UnlessExempt, // both scales, a "Z" family keeps its tuition
    Scale1Only,   // scale 1 alone, exempt or not
    Always        // both scales, exempt or not
};

// The student's family record changed by counts, its tuition set by the rule,
// and written. A student without a family, or whose family has no record, has
// nothing to change.
bool UpdateFamily(AppContext& ctx, int familyNumber,
                  const std::function<void(FamilyRecord&)>& counts, FamilyTuition rule) {
    // True here means nothing needed doing, so callers report success for a student without a
    // family.
    if (familyNumber <= 0)
        return true;
    ProgramState& st = ctx.state;
    int position = 0;
    {
        // ModeCode is 64 for the lookup alone. The inner block ends right after it, so the old
        // value is back before the family is read, changed and written.
        const QScopedValueRollback<int> quiet(st.handOver.ModeCode, 64);
        position = FmRecordNum(ctx, familyNumber);
    }
    if (position <= 0)
        return true;
    if (!GetFamily(st, position)) {
        ReportFileProblem(ctx, QStringLiteral("read record %1 of").arg(position),
                          FamilyFilePath(st));
        return false;
    }
    FamilyRecord& f = st.files.FamilyRec;
    // The counts must change first, since both scales below work out the tuition from
    // MemberClasses and ClassMinutes.
    counts(f);
    const TuitionState& t = st.tuition;
    if (rule != FamilyTuition::UnlessExempt || !IsTuitionExempt(f)) {
        if (Scale1InUse(t))
            f.Tuition = FamilyScale1Tuition(t, f.MemberClasses);
        if (rule != FamilyTuition::Scale1Only && Scale2InUse(t))
            f.Tuition = Scale2Tuition(t, f.ClassMinutes);
    }
    return PutFamily(ctx, position);
}

// The deltas are signed: dropping a 45-minute class passes -1 and -45, taking a family from 3
// classes and 150 minutes to 2 and 105. Neither count goes below 0.
void ChangeFamilyCounts(FamilyRecord& f, int classDelta, int minuteDelta) {
    f.MemberClasses = static_cast<int16_t>(std::clamp(f.MemberClasses + classDelta, 0, 32767));
    f.ClassMinutes = static_cast<int16_t>(toMinutesField(f.ClassMinutes + minuteDelta));
}

// One class put in (step +1) or taken out (-1): the class's count, the
// student's slots, minutes and tuition (unless kept), the student written,
// then the family's counts and tuition by the rule.
bool ChangeOneClass(AppContext& ctx, StudentEnrolment& student, int classNumber, int step,
                    bool keepsTuition, FamilyTuition rule, const SaveEnrolment& save) {
    // Supplies the class's minutes as well as changing its count, so nothing about the student is
    // altered when this fails.
    const auto classMinutes = ChangeEnrolledCount(ctx, classNumber, step);
    if (!classMinutes)
        return false;
    if (step > 0)
        PutClassInSlots(student.schedule, classNumber);
    else
        RemoveClassFromSlots(student.schedule, classNumber);
    const int minutes = step * *classMinutes;
    student.minutes = toMinutesField(student.minutes + minutes);
    // Comes after the slots and minutes are updated, because the scales use the new schedule[0]
    // and the new minutes.
    if (!keepsTuition)
        student.tuition = StudentTuitionBy(ctx.state.tuition, student.tuition, student.schedule[0],
                                           student.minutes);
    if (!save(student))
        return false;
    return UpdateFamily(
        ctx, student.familyNumber,
        [step, minutes](FamilyRecord& f) { ChangeFamilyCounts(f, step, minutes); }, rule);
}

} // namespace

// --- slots --------------------------------------------------------------------------

bool HoldsClass(const ClassSlots& schedule, int classNumber) {
    // The search starts after element 0. Otherwise a student in 7 classes would seem to be in
    // class 7. Numbers of 0 or less are refused because 0 would match a free slot.
    return classNumber > 0 &&
           std::find(schedule.begin() + 1, schedule.end(), classNumber) != schedule.end();
}

// Takes the first free slot and does not look for the class elsewhere, so a duplicate has to be
// ruled out beforehand with HoldsClass.
bool PutClassInSlots(ClassSlots& schedule, int classNumber) {
    const auto free = std::find(schedule.begin() + 1, schedule.end(), 0);
    if (free == schedule.end())
        return false;
    *free = classNumber;
    schedule[0] = std::max(0, schedule[0]) + 1;
    return true;
}

bool RemoveClassFromSlots(ClassSlots& schedule, int classNumber) {
    const auto at = std::find(schedule.begin() + 1, schedule.end(), classNumber);
    if (classNumber <= 0 || at == schedule.end())
        return false;
    // Closes the gap so that the used slots stay together: 3 | 7, 12, 9, 0 without class 12
    // becomes 2 | 7, 9, 0, 0. The last slot is cleared because the shift leaves its old value
    // there, which would show a class twice when all slots were full.
    std::move(at + 1, schedule.end(), at);
    schedule[MaxStudentClasses] = 0;
    schedule[0] = std::max(0, schedule[0] - 1);
    return true;
}

// The first number is read from the start of the answer, and each later one from at most three
// characters after a colon. Text that gives no number still adds a 0, so callers get one entry per
// colon plus one.
QList<int> ParseClassNumbers(const QString& answer) {
    QList<int> numbers;
    if (answer.isEmpty())
        return numbers;
    numbers << wholeValue(answer);
    for (int i = answer.indexOf(QLatin1Char(':')); i >= 0;
         i = answer.indexOf(QLatin1Char(':'), i + 1))
        numbers << wholeValue(answer.mid(i + 1, 3));
    return numbers;
}

// --- adding and dropping ---------------------------------------------------------

bool AddClassToStudent(AppContext& ctx, StudentEnrolment& student, int classNumber,
                       AddMethod method, const SaveEnrolment& save) {
    // Tested before anything changes: ChangeOneClass raises the class's count first and does not
    // look at whether PutClassInSlots found room.
    if (std::find(student.schedule.begin() + 1, student.schedule.end(), 0) ==
        student.schedule.end())
        return false; // no free slot
    // Only the default method respects exemption. With any other, an exempt student's tuition is
    // recalculated too, and the family's follows scale 1 alone.
    const bool byDefault = method == AddMethod::Default;
    return ChangeOneClass(ctx, student, classNumber, +1, byDefault && student.exempt,
                          byDefault ? FamilyTuition::UnlessExempt : FamilyTuition::Scale1Only,
                          save);
}

bool DropClassFromStudent(AppContext& ctx, StudentEnrolment& student, int classNumber,
                          const SaveEnrolment& save) {
    // A class the student does not hold gives false before any count is touched.
    return HoldsClass(student.schedule, classNumber) &&
           ChangeOneClass(ctx, student, classNumber, -1, student.exempt,
                          FamilyTuition::UnlessExempt, save);
}

bool DropAllClassesOfStudent(AppContext& ctx, StudentEnrolment& student,
                             const SaveEnrolment& save) {
    // Has to run before the schedule is cleared, as the slots are the only list of which classes
    // to count down.
    for (int slot = 1; slot <= MaxStudentClasses; ++slot) {
        const int c = student.schedule[static_cast<std::size_t>(slot)];
        if (c > 0 && !ChangeEnrolledCount(ctx, c, -1))
            return false; // the counts are taken again from the students at the next start
    }
    // Unlike dropping a single class, this sets the tuition to zero even for an exempt student,
    // and the family's is recalculated under the matching Always rule.
    student.schedule.fill(0);
    student.tuition = Currency();
    student.minutes = 0;
    if (!save(student))
        return false;
    return UpdateFamily(
        ctx, student.familyNumber,
        [&ctx](FamilyRecord& f) {
            // The family's totals are set afresh instead of reduced by a delta, so the student is
            // saved first. The copy gives both helpers the same record, while f, the shared
            // buffer, is being changed.
            const FamilyRecord members = f;
            f.ClassMinutes =
                static_cast<int16_t>(toMinutesField(FamilyMemberMinutes(ctx, members)));
            f.MemberClasses =
                static_cast<int16_t>(std::clamp(FamilyMemberClasses(ctx, members), 0, 32767));
        },
        FamilyTuition::Always);
}

// --- boxes -----------------------------------------------------------------------

void MaximumClassesMessage(AppContext& ctx, const QString& name) {
    // The 25 is plain text and does not follow MaxStudentClasses; the two have to be changed
    // together.
    ctx.dialogs().beep();
    ctx.dialogs().message(MessageSpec{QStringLiteral("Adding A Class Problem"),
                                      name + CrLf + QStringLiteral("is in the maximum 25 classes."),
                                      Icon::Critical, Buttons::OK});
}

void AlreadyInClassMessage(AppContext& ctx, const QString& name, int classNumber) {
    ClassSelectionProblem(ctx, name + CrLf + QStringLiteral("is already in Class ") +
                                   QString::number(classNumber) + QLatin1Char('.'));
}

void ClassSelectionProblem(AppContext& ctx, const QString& text) {
    ctx.dialogs().beep();
    ctx.dialogs().message(MessageSpec{QStringLiteral("Class Selection Problem"), text,
                                      Icon::Exclamation, Buttons::OK});
}

// True means the class was refused and the user has been told why; false means it may be added. A
// full schedule is not tested here.
bool RefuseTypedClass(AppContext& ctx, int classNumber, int classCount, const ClassSlots& schedule,
                      const QString& name) {
    if (classNumber < 1 || classNumber > classCount) {
        ctx.dialogs().beep();
        DataEntryProblem(ctx, QStringLiteral("You entered a class that does not exist."));
        return true;
    }
    // Read only once the number is known to lie between 1 and classCount. A record that cannot be
    // read counts as a refusal.
    const auto c = ReadClassRecord(ctx.state, classNumber);
    if (!c) {
        SayClassRecordUnread(ctx, classNumber);
        return true;
    }
    // The number as the system prints a number into text: a blank before it.
    const QString shown = QLatin1Char(' ') + QString::number(classNumber);
    if (c->isDeleted()) {
        ClassSelectionProblem(ctx, QStringLiteral("Sorry, Class ") + shown +
                                       QStringLiteral(" has been deleted."));
        return true;
    }
    if (c->isClosed()) {
        ClassSelectionProblem(ctx, QStringLiteral("Sorry, Class ") + shown +
                                       QStringLiteral(" is CLOSED."));
        return true;
    }
    if (HoldsClass(schedule, classNumber)) {
        AlreadyInClassMessage(ctx, name, classNumber);
        return true;
    }
    return false;
}

// Only displays the total handed in; neither the fees nor the student's tuition is calculated or
// changed here.
void TotalClassCostMessage(AppContext& ctx, Currency fees) {
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Total Cost of Classes - FYI"),
        QStringLiteral("The total cost of this student's classes is ") +
            legacy::formatNumber(fees, QStringLiteral("$#,##0.00")) + QLatin1Char('.') + CrLf +
            CrLf +
            QStringLiteral(
                "This is the total of the price for all of the classes the student is taking "
                "based upon the Class Prices that you entered when creating classes.  (If you "
                "did not enter a price for each class, then this figure is meaningless.)") +
            CrLf + CrLf +
            QStringLiteral(
                "This figure may not match the amount in the student's Tuition Text Box.  This "
                "could be because the student has a unique multiple-class discount, or a family "
                "rate discount, or because Brelvano has calculated the tuition in the Tuition "
                "Text Box based upon one of the scales you created in one of the Tuition Scale "
                "tabs in Configuration, etc., etc.") +
            CrLf + CrLf + QStringLiteral("This is for your information, only."),
        Icon::None, Buttons::OK});
}

} // namespace bv
