#include "namesfile/namescodes.h"

#include "core/data/codesfile.h"
#include "core/files/fileproblem.h"
#include "core/values/legacy.h"
#include "core/files/paths.h"
#include "core/printsupport.h"

namespace bv {

namespace {
const QString AllRecordsLine = legacy::padTo(QStringLiteral("% ALL RECORDS"), CodeLineWidth);
constexpr int ShownLines = 54; // the header and "&" to "Z"
} // namespace

QString NamesCodesPath(const NamesFileState& names) {
    return resolveCase(names.NonStudFolder, QStringLiteral("CODES.DAT"));
}

bool EnsureNamesCodesFile(NamesContext& nc) {
    return EnsureCodesFile(nc.app, NamesCodesPath(nc.names), AllRecordsLine);
}

QStringList ReadNamesCodes(const NamesFileState& names) {
    return ReadCodesFile(NamesCodesPath(names), AllRecordsLine).mid(0, ShownLines);
}

DefineResult DefineCodeLine(QString& line, int index, const std::optional<QString>& answer) {
    if (!answer)
        return DefineResult::Kept;
    // A double quote would end the quoted line early and shift every line after it.
    if (answer->contains(QLatin1Char('"')))
        return DefineResult::Refused;
    line = legacy::padTo(QString(QChar(37 + index)) + QLatin1Char(' ') + *answer, CodeLineWidth);
    return DefineResult::Defined;
}

bool WriteNamesCodes(NamesContext& nc, const QStringList& lines) {
    QStringList out{AllRecordsLine};
    for (int i = 1; i < ShownLines; ++i)
        out << lines.value(i);
    out << QString(); // the unused code "[" is kept empty
    const QString path = NamesCodesPath(nc.names);
    QString error;
    if (!replaceFileAtomically(path, CodesFileBytes(out), false, &error)) {
        ReportFileProblem(nc.app, QStringLiteral("write"), path, error);
        return false;
    }
    return true;
}

QStringList CodeListPrintLines(const QStringList& lines) {
    QStringList out;
    for (int i = 1; i <= 27; ++i)
        out << lines.value(i) + QString(10, QLatin1Char(' ')) + lines.value(i + 27);
    return out;
}

void PrintCodes(AppContext& ctx, const QStringList& lines) {
    PrintState& p = ctx.state.print;
    p.PrintJobId = printjob::StudentCodeList;
    p.SuggestedFontName = QStringLiteral("Courier New  or  Courier");
    p.SuggestedFontSize = 12;
    PrintSupport print(ctx);
    if (print.ChooseFontForPrintJob() == 2)
        return;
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
