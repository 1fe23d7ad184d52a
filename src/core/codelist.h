#pragma once

#include "core/appcontext.h"

#include <QString>
#include <QStringList>
#include <optional>

// The code list of either program (CODES.DAT: the "all" line, then one line a
// code letter): defining one code and printing the list. The office program
// and the names-file program differ only in the file, its line 0 and the
// printout's questions.
namespace bv {

enum class DefineResult { Defined, Kept, Refused };
// The line of code `index` (1..54) with an answer to the definition prompt:
// nullopt (Cancel) keeps it, a double quote is refused, an empty answer clears
// it; an answer longer than 20 characters is cut to 20.
DefineResult DefineCodeLine(QString& line, int index, const std::optional<QString>& answer);

// A code line's definition: what follows its code character and blank, with
// no blanks after it.
QString CodeDefinition(const QString& line);

// Rewrites the whole file: allLine, then lines 1..54 of the list (a line the
// list does not hold is written empty). False after a reported failure.
bool WriteCodesFile(AppContext& ctx, const QString& path, const QString& allLine,
                    const QStringList& lines);

// "&Define": row 0 or none (index < 1) only beeps; otherwise the prompt
// (opening with the code's definition, selected), the rule above, the list
// line replaced and the file rewritten. True when the line was written.
bool DefineCode(AppContext& ctx, QStringList& lines, int index, const QString& path,
                const QString& allLine);

// The 27 printed lines: line i, ten blanks, line i + 27.
QStringList CodeListPrintLines(const QStringList& lines);

struct CodePrintout {
    QString suggestedFont;
    bool askCopies = true; // the copies and orientation question (unless slot 16 says no)
};
// Print job 34: the questions, the heading "Student Codes" and the 27 lines
// at column 15. No completion message.
void PrintCodes(AppContext& ctx, const QStringList& lines, const CodePrintout& how);

} // namespace bv
