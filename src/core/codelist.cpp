#include "core/codelist.h"

#include "core/data/codesfile.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"

namespace bv {

DefineResult DefineCodeLine(QString& line, int index, const std::optional<QString>& answer) {
    if (!answer)
        return DefineResult::Kept;
    // A double quote would end the quoted line early and shift every line after it.
    if (answer->contains(QLatin1Char('"')))
        return DefineResult::Refused;
    // The code character comes from the index, not from the old line: 1 gives "&" (37 + 1 = 38),
    // 28 gives "A" (65) and 54 gives "[" (91). An empty answer leaves just that character and
    // blanks.
    line = legacy::padTo(QString(QChar(37 + index)) + QLatin1Char(' ') + *answer, CodeLineWidth);
    return DefineResult::Defined;
}

QString CodeDefinition(const QString& line) {
    return legacy::rtrim(line.mid(2, CodeDefinitionLength));
}

bool WriteCodesFile(AppContext& ctx, const QString& path, const QString& allLine,
                    const QStringList& lines) {
    QStringList out{allLine};
    for (int i = 1; i < CodesFileLines; ++i)
        out << lines.value(i);
    QString error;
    if (!replaceFileAtomically(path, CodesFileBytes(out), false, &error)) {
        ReportFileProblem(ctx, QStringLiteral("write"), path, error);
        return false;
    }
    return true;
}

bool DefineCode(AppContext& ctx, QStringList& lines, int index, const QString& path,
                const QString& allLine) {
    // The upper test keeps lines[index] below within the list when the caller's row lies past its
    // end.
    if (index < 1 || index >= lines.size()) {
        ctx.dialogs().beep();
        return false;
    }
    QString line = lines[index];
    // The box opens holding the definition, so that OK keeps it; emptied, it clears it.
    QString shown = CodeDefinition(line);
    for (;;) {
        const auto answer = ctx.dialogs().input(platform::InputSpec{
            QStringLiteral("Define A Code"),
            QStringLiteral("Enter your Code Definition below.  You are limited to 20 Characters."),
            shown, false, platform::InputKind::Text, CodeDefinitionLength});
        const DefineResult result = DefineCodeLine(line, index, answer);
        if (result == DefineResult::Kept)
            return false;
        if (result == DefineResult::Defined)
            break;
        // Reached for a refused answer, which DefineCodeLine returns just for text that was
        // entered, so the answer dereferenced below holds a value. The line itself is still
        // unchanged here.
        DataEntryProblem(ctx, QStringLiteral("A Code Definition can not hold a double quote (\")."));
        // Back to the box with what was typed there, to be put right.
        shown = *answer;
    }
    QStringList changed = lines;
    changed[index] = line;
    // The list keeps what the file holds: a failed write changes neither.
    if (!WriteCodesFile(ctx, path, allLine, changed))
        return false;
    lines = changed;
    return true;
}

QStringList CodeListPrintLines(const QStringList& lines) {
    QStringList out;
    for (int i = 1; i <= 27; ++i)
        out << lines.value(i) + QString(10, QLatin1Char(' ')) + lines.value(i + 27);
    return out;
}

void PrintCodes(AppContext& ctx, const QStringList& lines, const CodePrintout& how) {
    PrintSupport print(ctx);
    if (how.askCopies) {
        if (!print.PrepareJob(printjob::StudentCodeList, how.suggestedFont, 12))
            return;
    } else {
        PrintState& p = ctx.state.print;
        p.PrintJobId = printjob::StudentCodeList;
        p.SuggestedFontName = how.suggestedFont;
        p.SuggestedFontSize = 12;
        // A return of 2 ends the printout here, before a print job has been started that would
        // need ending.
        if (print.ChooseFontForPrintJob() == 2)
            return;
    }
    platform::PrintCanvas* canvas = print.StartPrintJob(QStringLiteral("Student Codes"));
    if (!canvas)
        return;
    print.UsePrintFont();
    for (const QString& line : CodeListPrintLines(lines)) {
        canvas->setCurrentX(print.columnX(15));
        canvas->print(line);
    }
    print.EndPrintJob();
}

} // namespace bv
