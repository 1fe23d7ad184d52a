#include "records/codedefinitions.h"

#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/settings.h"

#include <QFileInfo>

namespace bv {

namespace {
const QString AllStudentsLine = QStringLiteral("% ALL STUDENTS        ");
} // namespace

QString CodesFilePath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("CODES.DAT"));
}

QString UndefinedCodeLine(int i) {
    return QString(QChar(37 + i)) + QString(21, QLatin1Char(' '));
}

QByteArray DefaultCodesFile() {
    LegacyTextWriter w;
    w.writeFields({AllStudentsLine});
    for (int i = 1; i <= 54; ++i)
        w.writeFields({UndefinedCodeLine(i)});
    return w.data();
}

bool EnsureCodesFile(AppContext& ctx) {
    const QString path = CodesFilePath(ctx.state);
    if (QFileInfo(path).size() >= 10)
        return true;
    QString error;
    if (!replaceFileAtomically(path, DefaultCodesFile(), false, &error)) {
        ReportFileProblem(ctx, QStringLiteral("write"), path, error);
        return false;
    }
    return true;
}

void ReadCodeDefinitions(ProgramState& state) {
    QStringList lines;
    if (auto reader = LegacyTextReader::fromFile(CodesFilePath(state))) {
        while (lines.size() < 55 && !reader->atEnd())
            lines << reader->field();
    }
    // A short file must not leave codes without a line: the rest read as undefined.
    if (lines.isEmpty())
        lines << AllStudentsLine;
    while (lines.size() < 55)
        lines << UndefinedCodeLine(static_cast<int>(lines.size()));
    state.config.CodeDefinitions = lines;
}

} // namespace bv
