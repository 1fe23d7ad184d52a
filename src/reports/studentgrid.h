#pragma once

#include "core/appcontext.h"
#include "core/listrules.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The lists window's student grid and its code-definition list, as rules the
// window shows.
namespace bv {

// CODES.DAT made (empty) when missing; its 55 lines read into CodeDefinitions
// when the file holds more than 9 bytes, else CodeDefinitions is left as it was.
void LoadCodeDefinitions(AppContext& ctx);
// The lines of the code-definition list: every line 0..54 whose third
// character is not a blank, in file order.
QStringList CodeDefinitionListLines(const QStringList& codeDefinitions);

// One row: "No." as five digits, the trimmed name, the family number and the
// code field as stored.
struct StudentGridRow {
    QString number;
    QString name;
    QString family;
    QString codes;
};

struct StudentGrid {
    std::vector<StudentGridRow> rows;
    ListClipboardText clipboard; // the heading line and one line a row, when asked for
};

// Every student in name order except the temporarily deleted ones (selection
// empty), or the students the selection picks, temporarily deleted ones
// included. Reads each into StudentRec. With clipboard, the clipboard text gets
// "Name", "No.", "Family", "Code" and a line a row: first name first, number,
// family number, the code field (empty when it holds "%").
StudentGrid BuildStudentGrid(ProgramState& state, const std::optional<CodeSelection>& selection,
                             bool clipboard);

} // namespace bv
