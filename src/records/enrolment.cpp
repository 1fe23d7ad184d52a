/*
 * Fills the enrolment window's class picker and student lists, and puts students into classes. A
 * picked line is turned back into a class number, which selects the students to list and the class
 * to add to. Each EnrolmentEntry carries a record position and a student number, so the student
 * can be fetched and verified before the change. Adding updates the student record and one class
 * count; RecomputeAfterEnrolment follows once the additions are done.
 */
#include "records/enrolment.h"

#include "core/data/studentfile.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "records/classedit.h"
#include "records/classlists.h"
#include "records/studentclasses.h"

#include <algorithm>

namespace bv {

namespace {

// The text a number has after the system's number-to-text: a blank where a
// plus sign would stand.
QString signedNumber(int value) {
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

void sortByText(QStringList& texts) {
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

// Element 0 is the student's number of classes, not a class, and is copied along with the slots.
ClassSlots heldOf(const ClassEnrolment& classes) {
    ClassSlots held{};
    std::copy(classes.begin(), classes.end(), held.begin());
    return held;
}

} // namespace

QStringList EnrolmentPickerLines(const QList<ClassRecord>& classes, bool bySortKey) {
    using legacy::padTo;
    QStringList lines;
    for (qsizetype i = 0; i < classes.size(); ++i) {
        const ClassRecord& c = classes[i];
        if (c.isDeleted())
            continue;
        // The key takes 5 characters and the blank a sixth, the 6 that are cut off after sorting.
        // The class number is the place in the list, deleted classes counted: with class 2
        // deleted, the next line still says 3.
        QString line = padTo(c.SortKey, 5) + QLatin1Char(' ') +
                       QString::number(i + 1).rightJustified(3, QLatin1Char(' ')) +
                       QLatin1Char(' ') + padTo(c.Day, 4) + padTo(c.Time, 14) +
                       ClassColumn(c.Description, 14) + ClassColumn(c.Teacher, 18) +
                       signedNumber(c.Enrolled);
        if (c.isClosed())
            line += QLatin1Char('*');
        lines << line;
    }
    // As text, the sort key orders the classes by day and time, then by number.
    if (bySortKey)
        std::stable_sort(lines.begin(), lines.end());
    for (QString& line : lines)
        line = line.mid(6);
    return lines;
}

int PickedClassNumber(const QString& entry) {
    // Relies on the key having been cut off, so that the number leads the entry: "  7 Mon" gives
    // 7.
    return static_cast<int>(legacy::Val(entry));
}

EnrolmentLists ListStudentsForClass(const ProgramState& state, int classNumber) {
    EnrolmentLists out;
    const auto& file = state.files.StudentFile;
    const auto all = file ? file->readAllRecords() : std::nullopt;
    // No open file and a failed read both give two empty lists, the same as a file without
    // students.
    if (!all)
        return out;
    for (qsizetype i = 0; i < all->size(); ++i) {
        const StudentRecord s = StudentRecord::decode((*all)[i]);
        if (s.Codes.startsWith(QLatin1Char('t')) || s.Name.isEmpty() ||
            s.Name.startsWith(QLatin1Char(' ')))
            continue;
        // Tested before the class itself, so a student with a full record is left out of inClass
        // even when already in this class.
        if (s.Classes[0] >= MaxStudentClasses)
            continue;
        const QString name = legacy::padTo(s.Name, 30);
        if (HoldsClass(heldOf(s.Classes), classNumber)) {
            out.inClass << name.left(22) + QLatin1Char(' ');
            continue;
        }
        // Sorting parts a row from its record, so the 1-based position and the number travel with
        // the text.
        out.canAdd << EnrolmentEntry{name.left(20) + QStringLiteral("   ") +
                                         QString::number(s.Number),
                                     static_cast<int>(i + 1), s.Number};
    }
    std::stable_sort(out.canAdd.begin(), out.canAdd.end(),
                     [](const EnrolmentEntry& a, const EnrolmentEntry& b) {
                         return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
                     });
    sortByText(out.inClass);
    return out;
}

EnrolOutcome AddStudentToClass(AppContext& ctx, const EnrolmentEntry& entry, int classNumber) {
    ProgramState& st = ctx.state;
    st.handOver.SelectedNumber = entry.number;
    // The entry remembers where its student was: a student no longer there
    // (the file changed under the list) is not found.
    if (!GetStudent(st, entry.position) || st.files.StudentRec.Number != entry.number) {
        RecordNotFoundMessage(ctx);
        ctx.dialogs().beep();
        return EnrolOutcome::NotFound;
    }
    // A reference to the shared record GetStudent has just filled. The slots are changed in a
    // copy, so a refusal leaves this record as it was read.
    StudentRecord& s = st.files.StudentRec;
    ClassSlots held = heldOf(s.Classes);
    if (!PutClassInSlots(held, classNumber)) {
        // Fewer than 25 classes but every slot taken: the record is damaged.
        DataEntryProblem(ctx,
                         QStringLiteral("The class record of ") + legacy::rtrim(s.Name) +
                             QStringLiteral(" has no empty class slot.  Nothing was changed."));
        return EnrolOutcome::Refused;
    }
    // The new count comes from the record's own value: 3 classes become 4.
    held[0] = s.Classes[0] + 1;
    for (std::size_t k = 0; k < held.size(); ++k)
        s.Classes[k] = static_cast<int16_t>(held[k]);
    if (PutStudent(ctx, entry.position) == Flow::EndProgram)
        return EnrolOutcome::EndProgram;
    // Runs after the student record has been put, so Failed does not take the class out of that
    // record again.
    if (!ChangeEnrolledCount(ctx, classNumber, 1))
        return EnrolOutcome::Failed;
    return EnrolOutcome::Added;
}

Flow RecomputeAfterEnrolment(AppContext& ctx, const Progress& progress) {
    auto bar = [&](int value) {
        if (progress)
            progress(value);
    };
    bar(20);
    // Offsets below 25 show 20, those from 25 to 64 show 50 and the rest 70: offset 40 gives 50,
    // offset 65 gives 70.
    const Flow flow = RecomputeTuition(
        ctx, [&](int offset) { bar(offset < 25   ? 20
                                   : offset < 65 ? 50
                                                 : 70); }, false);
    bar(90);
    return flow;
}

} // namespace bv
