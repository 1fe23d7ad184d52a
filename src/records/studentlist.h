#pragma once

#include "core/appcontext.h"
#include "core/flow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The student window's name list and the two index arrays of the student file.
namespace bv {

// One entry of the name list: the trimmed name and the record position it shows.
struct NameListEntry {
    QString text;
    int position = 0;
};

// Reads every record of the open student file for the name list, in name
// order (without regard to case; equal names in record order). A name that
// begins with a blank is reported and stored as "STUDENT, SOMEONE".
// upperNames gets every stored name (30 characters) in upper case, in record
// order, for the equal-name check. EndProgram when a repaired record can not
// be written.
Flow ReadStudentNameList(AppContext& ctx, QList<NameListEntry>& entries, QStringList& upperNames);

// Calls repeated(i) once for each name held more than once, i its first place,
// in the order of those first places.
void ForEachRepeatedName(const QStringList& upperNames, const std::function<void(int)>& repeated);
// The equal-name warning, once for each name that more than one student holds
// (sixty students of one name give one box, not one for every pair).
void WarnEqualNames(AppContext& ctx, const QStringList& upperNames);

// The name-list index of a record position; -1 when no entry shows it.
int NameListIndexOfPosition(const QList<NameListEntry>& entries, int position);

// StudentNumbers[position] for every record of the open student file.
void BuildStudentNumbers(ProgramState& state);
// The positions 1..n of names (one per record, in record order) in name order,
// without regard to case, equal names in record order; element 0 is 0.
std::vector<int> PositionsByName(const QStringList& names);
// StudentsByName[i]: the record position of the i-th name in name order (i from 1).
void BuildStudentsByName(ProgramState& state);
// The comparison both name orders sort by: without regard to case; < 0, 0, > 0.
int CompareNameOrder(const QString& a, const QString& b);

// --- Find -----------------------------------------------------------------------

struct FindRequest {
    enum class Kind { Nothing, Number, Text };
    Kind kind = Kind::Nothing;
    int number = 0;
    QString text;
};
// The answer of the Find prompt: nothing (cancelled, empty, or a number past
// 0..32000), a student number (a value above 0), or a text (0 included).
FindRequest ParseFindAnswer(const std::optional<QString>& answer);
// A name-list entry matches a text of one or two characters when it begins
// with them, a longer one when it holds it; without regard to case.
bool FindTextMatches(const QString& entry, const QString& text);

} // namespace bv
