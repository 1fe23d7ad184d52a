/*
 * Creates, lays out and reads the codes file so that callers get all its lines even from a short
 * or missing file, a line's place in the list fixing its code character.
 */
#include "core/data/codesfile.h"

#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"

#include <QFileInfo>

namespace bv {

QString UndefinedCodeLine(int i) {
    return QString(QChar(37 + i)) + QString(CodeLineWidth - 1, QLatin1Char(' '));
}

QByteArray CodesFileBytes(const QStringList& lines) {
    LegacyTextWriter w;
    for (int i = 0; i < CodesFileLines; ++i)
        w.writeFields({lines.value(i)});
    return w.data();
}

bool EnsureCodesFile(AppContext& ctx, const QString& path, const QString& allLine) {
    // QFileInfo gives size 0 for a missing file, so this one test covers both cases.
    if (QFileInfo(path).size() >= 10)
        return true;
    QStringList lines{allLine};
    for (int i = 1; i < CodesFileLines; ++i)
        lines << UndefinedCodeLine(i);
    QString error;
    if (!replaceFileAtomically(path, CodesFileBytes(lines), false, &error)) {
        ReportFileProblem(ctx, QStringLiteral("write"), path, error);
        return false;
    }
    return true;
}

QStringList ReadCodesFile(const QString& path, const QString& allLine) {
    QStringList lines;
    if (auto reader = LegacyTextReader::fromFile(path)) {
        while (lines.size() < CodesFileLines && !reader->atEnd())
            lines << reader->field();
    }
    // A short file must not leave codes without a line: the rest read as undefined.
    if (lines.isEmpty())
        lines << allLine;
    while (lines.size() < CodesFileLines)
        lines << UndefinedCodeLine(static_cast<int>(lines.size()));
    return lines;
}

} // namespace bv
