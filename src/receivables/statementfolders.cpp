/*
 * Lists, checks and deletes the folders that statement runs leave in the year's folder, keeping
 * the history file in step with them. RemoveStatementFolder checks the folder again itself,
 * deletes its contents, then the folder, and only then rewrites the history, so a failure on the
 * way leaves the name listed and the removal can be tried again.
 */
#include "receivables/statementfolders.h"

#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "receivables/statementmail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace bv {

std::optional<QStringList> StatementHistoryNames(const ProgramState& state) {
    const QString path = StatementHistoryFilePath(state);
    if (!QFileInfo::exists(path) && !replaceFileAtomically(path, QByteArray()))
        return std::nullopt;
    const auto lines = ReadStatementHistory(state);
    if (!lines)
        return std::nullopt;
    QStringList names;
    for (const QString& line : *lines) {
        // Only neighbours are compared: A, A, B, A comes out as A, B, A.
        if (names.isEmpty() || names.last() != line)
            names << line;
    }
    return names;
}

bool IsStatementFolderName(const QString& name) {
    // The anchors keep out longer names. Statements0305 and Class 12 Statements-0305 match;
    // Statements03-05, the form used for one statement, does not, so such a folder cannot be
    // deleted here.
    static const QRegularExpression pattern(
        QStringLiteral("^(Statements[0-9]{4}|Class [0-9]+ Statements-[0-9]{4})$"));
    return pattern.match(name).hasMatch();
}

QString StatementFolderDate(const QString& name) {
    const QString mmdd = name.right(4);
    return mmdd.left(2) + QLatin1Char('/') + mmdd.right(2);
}

StatementFolderKind CheckStatementFolder(const ProgramState& state, const QString& name) {
    if (!IsStatementFolderName(name))
        return StatementFolderKind::Other;
    const QFileInfo info(resolveCase(state.folders.YearStudioFolder, name));
    // Asked before exists(), which follows a link and would make one with a missing target look
    // Gone.
    if (info.isSymLink())
        return StatementFolderKind::Other;
    if (!info.exists())
        return StatementFolderKind::Gone;
    return info.isDir() ? StatementFolderKind::Folder : StatementFolderKind::Other;
}

bool RemoveStatementFolder(const ProgramState& state, const QString& name, QString* error) {
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    switch (CheckStatementFolder(state, name)) {
    case StatementFolderKind::Other:
        return fail(name + QStringLiteral(" is not a folder of statements."));
    case StatementFolderKind::Folder: {
        const QString folder = resolveCase(state.folders.YearStudioFolder, name);
        // Hidden and system entries are listed too, since rmdir refuses a folder that still holds
        // anything.
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // A subfolder stops the removal where it is met; files deleted before it stay deleted.
        for (const QFileInfo& e : entries) {
            // Links go as links; whatever they point at stays.
            if (e.isDir() && !e.isSymLink())
                return fail(e.fileName() + QStringLiteral(" in ") + name + QStringLiteral(" is a folder."));
            QFile file(e.absoluteFilePath());
            if (!file.remove())
                return fail(e.fileName() + QStringLiteral(": ") + file.errorString());
        }
        if (!QDir(state.folders.YearStudioFolder).rmdir(QFileInfo(folder).fileName()))
            return fail(QStringLiteral("The folder ") + name + QStringLiteral(" could not be removed."));
        break;
    }
    // The history is still cleaned below when the folder is already gone.
    case StatementFolderKind::Gone:
        break;
    }
    const auto lines = ReadStatementHistory(state);
    if (!lines)
        return fail(QStringLiteral("The statement history could not be read."));
    LegacyTextWriter kept;
    for (const QString& line : *lines) {
        if (line != name)
            kept.writeLine(line);
    }
    QString why;
    if (!kept.save(StatementHistoryFilePath(state), false, &why))
        return fail(why);
    return true;
}

} // namespace bv
