/*
 * Builds the student name list and the by-name position array from the open student file, finds
 * names held more than once, and reads and matches what is typed into a search. Both orderings go
 * through one case-blind comparison, so the list and StudentsByName sort alike. Record positions
 * count from 1 throughout, while list indexes count from 0. Reading the list can also write: a
 * record whose name is empty or starts with a blank is renamed through the shared StudentRec. The
 * upper-case names gathered by that read are what the equal-name check expects.
 */
#include "records/studentlist.h"

#include "core/data/studentfile.h"
#include "core/messagebox.h"
#include "core/values/legacy.h"

#include <QHash>
#include <algorithm>
#include <numeric>

namespace bv {

namespace {

bool nameLess(const QString& a, const QString& b) {
    return CompareNameOrder(a, b) < 0;
}

} // namespace

Flow ReadStudentNameList(AppContext& ctx, QList<NameListEntry>& entries, QStringList& upperNames) {
    ProgramState& st = ctx.state;
    entries.clear();
    upperNames.clear();
    auto& file = st.files.StudentFile;
    const int count = file ? st.files.StudentCount : 0;
    for (int pos = 1; pos <= count; ++pos) {
        auto r = file->get(pos);
        // A position that can not be read is left out of both results, so an index into upperNames
        // is not necessarily position - 1; each entry carries its own position instead.
        if (!r)
            continue;
        if (r->Name.startsWith(QLatin1Char(' ')) || r->Name.isEmpty()) {
            const QString number = QString::number(r->Number);
            ctx.dialogs().message(MessageSpec{
                QStringLiteral("Student ") + number + QStringLiteral(" Name Problem"),
                QStringLiteral("There is a serious problem with the name of Student No. ") +
                    number + QStringLiteral(".") + CrLf + CrLf +
                    QStringLiteral("Brelvano will change the name to STUDENT, SOMEONE.") + CrLf +
                    QStringLiteral(
                        "You should go immediately to that student's record and fix the name.") +
                    CrLf + CrLf + QStringLiteral("This is an important warning!"),
                Icon::Critical, Buttons::OK});
            r->Name = legacy::padTo(QStringLiteral("STUDENT, SOMEONE"), 30);
            // PutStudent is given only the position, so the repaired record has to be in
            // StudentRec before the call. If the write ends the program, both lists stay partly
            // filled and entries unsorted.
            st.files.StudentRec = *r;
            if (PutStudent(ctx, pos) == Flow::EndProgram)
                return Flow::EndProgram;
        }
        entries.append(NameListEntry{r->Name.trimmed(), pos});
        // Padding to 30 makes names that differ only in trailing blanks equal for the repeat
        // check. A repaired name is taken here in its new form.
        upperNames << legacy::padTo(r->Name, 30).toUpper();
    }
    // Only entries is sorted; upperNames keeps record order. The stable sort leaves equal names in
    // record order.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const NameListEntry& a, const NameListEntry& b) { return nameLess(a.text, b.text); });
    return Flow::Continue;
}

void ForEachRepeatedName(const QStringList& upperNames,
                         const std::function<void(int)>& repeated) {
    // The first walk counts and the second reports. For A, B, A the counts are 2 and 1: index 0 is
    // reported and A's count set to 0, so index 2 stays silent.
    QHash<QString, int> seen; // name -> times met so far
    seen.reserve(upperNames.size());
    for (const QString& name : upperNames)
        ++seen[name];
    for (int i = 0; i < upperNames.size(); ++i) {
        // A reference into the hash, so that the zero written below is seen at the name's later
        // places.
        int& count = seen[upperNames[i]];
        if (count > 1)
            repeated(i);
        count = 0; // said at its first place only
    }
}

void WarnEqualNames(AppContext& ctx, const QStringList& upperNames) {
    ForEachRepeatedName(upperNames, [&](int i) {
        ctx.dialogs().beep();
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("WARNING!  -  WARNING!  -  WARNING!"),
            QStringLiteral("Brelvano believes that you have more than one student named") + CrLf +
                legacy::rtrim(upperNames[i]) + QStringLiteral(" in this studio.") + CrLf + CrLf +
                QStringLiteral(
                    "This is a SERIOUS problem.  You need to immediately change one of") +
                CrLf +
                QStringLiteral("the names by using a unique middle initial or a middle name.") +
                CrLf + CrLf +
                QStringLiteral(
                    "Or, possibly you have accidently registered the same student twice.") +
                CrLf + QStringLiteral("If so, you need to delete one instance of that student.") +
                CrLf + CrLf +
                QStringLiteral("If you do not, then serious data corruption could result!") + CrLf +
                CrLf + QStringLiteral("This is a very serious warning!  Please, do not ignore."),
            Icon::Critical, Buttons::OK});
        ctx.dialogs().beep();
    });
}

// The entries are in name order, so a position says nothing about its index and the list is
// searched from the start.
int NameListIndexOfPosition(const QList<NameListEntry>& entries, int position) {
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].position == position)
            return i;
    }
    return -1;
}

void BuildStudentNumbers(ProgramState& state) {
    LoadStudentNumbers(state);
}

// Qt compares character values here, not by the rules of a language, so an accented letter sorts
// after z.
int CompareNameOrder(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

std::vector<int> PositionsByName(const QStringList& names) {
    std::vector<int> order(static_cast<std::size_t>(names.size()));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return nameLess(names[a - 1], names[b - 1]); });
    // The 0 goes in after the sort, because the comparison reads names[a - 1] and a 0 would index
    // before the list. Names Lee, Adams give 0, 2, 1.
    order.insert(order.begin(), 0);
    return order;
}

void BuildStudentsByName(ProgramState& state) {
    const auto& file = state.files.StudentFile;
    const int count = file ? state.files.StudentCount : 0;
    QStringList names;
    names.reserve(count);
    for (int pos = 1; pos <= count; ++pos) {
        auto r = file->get(pos);
        // An unreadable record still adds a blank name, since PositionsByName takes the place in
        // the list as the position; skipping it would shift every later one.
        names << (r ? legacy::padTo(r->Name, 30) : QString(30, QLatin1Char(' ')));
    }
    state.files.StudentsByName = PositionsByName(names);
}

// --- Find -----------------------------------------------------------------------

FindRequest ParseFindAnswer(const std::optional<QString>& answer) {
    FindRequest r;
    if (!answer || answer->isEmpty())
        return r;
    const double value = legacy::Val(*answer);
    // Tested before rounding, so 32000 passes, 32000.4 gives Nothing, and the later cast to int
    // always fits.
    if (value > 32000 || value < 0)
        return r;
    const int64_t number = legacy::roundHalfEven(value);
    // A value that rounds to 0 is searched as text: 0.5 rounds to the even 0 and becomes Text,
    // while 1.5 becomes number 2.
    if (number > 0) {
        r.kind = FindRequest::Kind::Number;
        r.number = static_cast<int>(number);
        return r;
    }
    r.kind = FindRequest::Kind::Text;
    r.text = *answer;
    return r;
}

// "an" finds "Anders, Joe" but not "Jordan, Sue"; "and" finds "Sandler, Amy" as well. An empty
// text matches every entry.
bool FindTextMatches(const QString& entry, const QString& text) {
    const QString e = entry.toUpper();
    const QString t = text.toUpper();
    if (t.size() <= 2)
        return e.left(t.size()) == t && e.size() >= t.size();
    return e.contains(t);
}

} // namespace bv
