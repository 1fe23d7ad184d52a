#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/studentrecord.h"
#include "core/listprinting.h"
#include "core/listrules.h"
#include "core/values/currency.h"

#include <QString>
#include <QStringList>
#include <climits>
#include <functional>
#include <optional>
#include <vector>

// The master student lists: the printed layouts, the all-information export
// and the printing of any such list of lines on a lists-window printout.
namespace bv {

class PrintSupport;

// A fixed-width field as stored, cut or padded to n characters.
QString FixedWidth(const QString& text, int n);
// The age formatted "00"; a blank age stays as stored.
QString AgeTwoDigits(const QString& age);
// The number right-aligned in five characters, blank-filled.
QString Num5(int number);
// One blank and the number for each class slot holding a class.
QString ClassListText(const StudentRecord& r);
// The measurement line of master list 4 (also column 18 of the all-information text).
QString MeasurementLine(const StudentRecord& r);

// A printed list of lines on a lists-window printout: where its heading and
// lines go, what its continuation pages carry, and what ends it. Columns are
// print columns counted from HorizontalAdjust, which is first raised to
// minimumAdjust when it is lower (and stays raised for the job).

// The layout of printed master list 1, 2, 3, 5, 6, 7 or 8 (heading and
// columns, no lines yet).
PrintedList MasterListLayout(int list, bool byCodes);
// A student's data line in list 1, 2, 3, 5 or 8.
QString MasterListLine(int list, bool byCodes, const StudentRecord& r);
// Lists 6 and 7: name 24, the number, the code field and its definitions.
QString CodeDefinitionLine(const StudentRecord& r, const QString& studentCodeText);

// The closing totals of lists 1 (by codes), 5 and 8.
struct MasterListTotals {
    int count = 0;
    Currency tuition;
    int64_t ages = 0;
    void add(const StudentRecord& r);
};
QStringList MasterListClosingLines(int list, bool byCodes, const MasterListTotals& totals);

// The lines of a printed master list 1, 2, 3, 5 or 8: every student in name
// order not temporarily deleted, or those the selection picks. Reads each into
// StudentRec.
PrintedList BuildMasterList(ProgramState& state, int list,
                            const std::optional<CodeSelection>& selection);
// Lists 6 (students outside a family only) and 7.
PrintedList BuildCodeDefinitionList(ProgramState& state, bool nonFamilyOnly);

// Master list 4: the six lines of one student, at PrintTab.
QStringList MasterList4Block(const StudentRecord& r, const QString& dateFormat);

// The index in StudentsByName where list 4 and the all-information export
// start: 1 for "All"/"ALL" (and "all" when allowLower), for a number no
// student has and for any other answer; else the student's place in name order.
int StartInNameOrder(const ProgramState& state, const QString& answer, bool allowLower);

// The all-information export: the heading line and a student's 21 columns.
QStringList AllInfoHeading();
QStringList AllInfoFields(const StudentRecord& r, const QString& dateFormat);
// The whole all-information text from index `start` of the name order: the
// heading and a line for each student not temporarily deleted; progress(index)
// for every student passed.
ListClipboardText AllInfoText(ProgramState& state, int start,
                              const std::function<void(int)>& progress = {});


// The student grid as printed and as saved to AllStudents.TXT, row by row in
// its present order: "No.", "Name", "Fam No.", "Code(s)".
using GridRows = std::vector<std::array<QString, 4>>;
// A printed grid row: the number at column 10, two blanks and the name cut to
// 22, the family at column 40, the codes at column 47.
QString GridPrintLine(const std::array<QString, 4>& row);
QStringList GridFileLines(const GridRows& rows);

} // namespace bv
