/*
 * Builds the fixed-width text lines for classes and, from them, the picker list and a student's
 * schedule. LoadClassLists reads the records and hands them to BuildClassLists, whose arrays are
 * indexed by class number; BuildStudentSchedule then looks up a student's slots in them. Lines
 * start with a five-character sort key and a blank, so they are sorted whole and cut at offset 6
 * for display.
 */
#include "records/classlists.h"

#include "core/data/lookups.h"
#include "core/files/paths.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "records/classdata.h"

#include <algorithm>

namespace bv {

namespace {

// key() returns a reference, so its out-of-range answer must be an object that outlives the call.
const QString NoLine;

} // namespace

QString ClassColumn(const QString& field, int width) {
    return legacy::padTo(field, width) + QLatin1Char(' ');
}

QString ClassListLine(int classNumber, const ClassRecord& c) {
    using legacy::padTo;
    const QString enrolled =
        legacy::formatNumber(static_cast<double>(c.Enrolled), QStringLiteral("00"));
    // The order and widths are a contract: the key and its blank fill offsets 0 to 5, which
    // callers remove with mid(6). The studio is cut from offset 6 to keep the blank before the
    // room, so "Studio 12" adds " 12".
    return padTo(c.SortKey, 5) + QLatin1Char(' ') +
           QString::number(classNumber).rightJustified(3, QLatin1Char(' ')) + QLatin1Char(' ') +
           padTo(c.Day, 4) + padTo(c.Time, 14) + ClassColumn(c.Description, 14) +
           ClassColumn(c.Teacher, 18) + enrolled + padTo(c.Studio, 9).mid(6, 3);
}

// One extra element lets a class number serve directly as the index, leaving element 0 unused.
ClassLists::ClassLists()
    : ClassListKeys(ClassListCapacity + 1), ClassListLines(ClassListCapacity + 1),
      ClassAmounts(ClassListCapacity + 1) {}

const QString& ClassLists::key(int classNumber) const {
    if (classNumber < 1 || classNumber > ClassListCapacity)
        return NoLine;
    return ClassListKeys[static_cast<std::size_t>(classNumber)];
}

Currency ClassLists::amount(int classNumber) const {
    if (classNumber < 1 || classNumber > ClassListCapacity)
        return Currency();
    return ClassAmounts[static_cast<std::size_t>(classNumber)];
}

ClassLists BuildClassLists(const QList<ClassRecord>& classes, bool sortBySortKey) {
    ClassLists out;
    // This total includes deleted classes and those beyond the capacity.
    out.ClassCount = static_cast<int>(classes.size());
    // Classes past the lists' room are left out rather than written past them.
    const int last = std::min(out.ClassCount, ClassListCapacity);
    QStringList kept;
    for (int n = 1; n <= last; ++n) {
        const ClassRecord& c = classes[n - 1];
        const QString line = ClassListLine(n, c);
        // A skipped class leaves its elements empty, so the other classes keep their own numbers
        // as indexes.
        if (line.contains(QLatin1String("Deleted")))
            continue;
        out.ClassListKeys[static_cast<std::size_t>(n)] = line;
        out.ClassListLines[static_cast<std::size_t>(n)] = line.mid(6);
        out.ClassAmounts[static_cast<std::size_t>(n)] = c.amount();
        // The closed mark goes on the picker line alone; the stored key and line stay without it.
        kept << (c.isClosed() ? line + QLatin1Char('*') : line);
    }
    // Sorting must come before the cut below, which removes the key. Unsorted lines stay in
    // class-number order.
    if (sortBySortKey)
        SortVariantArray(kept);
    for (const QString& line : kept)
        out.PickerLines << line.mid(6);
    return out;
}

Flow LoadClassLists(AppContext& ctx, ClassLists& lists) {
    // On a missing folder the caller's lists and the shared class count are left as they were.
    if (!folderExists(ctx.state.folders.YearStudioFolder))
        return MissingYearStudioFolder(
            ctx, QStringLiteral("Studio "),
            QStringLiteral("Double-click My Computer; double-click your Local Disk (C:); "
                           "double-click Program Files; double-click the BVW Folder.  Now look "
                           "for "));
    const bool sorted = legacy::Val(ctx.state.config.ConfigOptions[6]) == 1.0;
    lists = BuildClassLists(ReadClasses(ctx.state), sorted);
    ctx.state.files.ClassCount = lists.ClassCount;
    return Flow::Continue;
}

StudentScheduleView BuildStudentSchedule(const ClassLists& lists,
                                         const std::array<int, 26>& classSlots) {
    StudentScheduleView view;
    // A count of 0 in slot 0 gives an empty view, whatever the other slots hold.
    if (classSlots[0] <= 0)
        return view;
    QStringList keys;
    for (int slot = 1; slot <= 25; ++slot) {
        const int c = classSlots[static_cast<std::size_t>(slot)];
        // A number past the class lists names no class at all.
        if (c <= 0 || c > ClassListCapacity)
            continue;
        // A deleted class has an empty line and no amount, so it adds a blank line and no fee.
        keys << lists.key(c);
        view.fees += lists.amount(c);
    }
    // The hidden sorted list compares without regard to case; equal lines keep their order.
    std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& k : keys)
        view.lines << k.mid(6);
    return view;
}

QString ScheduleLabelText(int classCount, int minutes) {
    QString text =
        QStringLiteral("Schedule: ") + QString::number(classCount) + QStringLiteral(" Classes");
    if (classCount <= 0)
        return text;
    // Dividing by 60.0 keeps the fraction: 2 classes and 90 minutes give "Schedule: 2 Classes (90
    // minutes - 01.50 hours)".
    return text + QStringLiteral(" (") + QString::number(minutes) + QStringLiteral(" minutes - ") +
           legacy::formatNumber(static_cast<double>(minutes) / 60.0, QStringLiteral("00.00")) +
           QStringLiteral(" hours)");
}

} // namespace bv
