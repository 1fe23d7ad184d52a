#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/classrecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The costume measurements of a whole class in one grid: the class picker,
// the rows of the class's students, and saving the rows into their records.
namespace bv {

// Entry 0 is two blanks; entry n is class n (deleted ones too): number in
// five, blank, day, time, description and teacher (each in its column, a blank
// after it) and studio field.
QStringList MeasurePickerLines(const QList<ClassRecord>& classes);
// Why entry n cannot be chosen ("That is not a valid class.", "There are no
// students in Class n."); empty when it can.
QString MeasurePickRefusal(const QList<ClassRecord>& classes, int entry);
// Day, blank, time, blank, description.
QString MeasureClassTitle(const ClassRecord& c);

// The headings of the grid's row 0.
QStringList MeasureHeadings();
// The grid's column widths in twips.
std::array<int, 10> MeasureColumnWidths();

// One student's row: "Name-22  " + the number in five, then the nine
// measurements without their trailing blanks.
struct MeasureRow {
    QString student;
    std::array<QString, 9> values;
    bool operator==(const MeasureRow&) const = default;
};
// Every student of the open student file holding class n, once each, codes
// ignored; sorted by the student column's text.
QList<MeasureRow> ClassMeasureRows(const ProgramState& state, int classNumber);
// The student number at the end of a row's student column.
int MeasureRowNumber(const QString& student);

// What typing a text into a measurement cell leaves there: the text itself;
// nothing when it holds what no key types there (a tab, a line break: the
// cells of several measurements pasted at once).
std::optional<QString> MeasurementTyped(const QString& text);

// Whether saving `grid` would store anything `saved` does not hold: each
// measurement is compared as it is stored, blank-padded or cut to four
// characters, so "--" typed over "--  " is no change.
bool MeasurementsDiffer(const QList<MeasureRow>& grid, const QList<MeasureRow>& saved);

enum class MeasureSave { Saved, NotFound, EndProgram };
// Every row's student is looked up first: a number no longer in the file is
// reported by the not-found message and nothing is written. Then each record
// is read afresh and only its nine measurements (each blank-padded or cut to
// four characters) are written.
MeasureSave SaveClassMeasurements(AppContext& ctx, const QList<MeasureRow>& rows);

} // namespace bv
