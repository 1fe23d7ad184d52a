/*
 * Looks years up in the year list and turns a listed year, or a year and a location number, into a
 * folder path below DataRoot. Both path functions answer an empty string for no folder, and the
 * location's path is built on the year's, so a refused year refuses its locations too.
 */
#include "core/data/yearfolders.h"

#include "core/files/paths.h"

namespace bv {

int FindYear(const QStringList& yearList, const QString& name) {
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < yearList.size() && i < YearSlots; ++i)
        if (yearList[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool IsListedYear(const QStringList& yearList, const QString& text) {
    // value(i) gives an empty string past the end of a short list, where indexing would not be
    // allowed.
    for (int i = 0; i < YearSlots; ++i)
        if (yearList.value(i) == text)
            return true;
    return false;
}

QString YearFolderOf(const ProgramState& state, const QString& listedYear) {
    const QString y = listedYear;
    if (y.isEmpty() || y == QLatin1String(".") || y == QLatin1String("..") ||
        y.contains(QLatin1Char('/')) || y.contains(QLatin1Char('\\')) ||
        y.contains(QChar(0)) || state.folders.DataRoot.isEmpty())
        return QString();
    return resolveCase(state.folders.DataRoot, y);
}

QString YearLocationFolderOf(const ProgramState& state, const QString& listedYear, int location) {
    const QString year = YearFolderOf(state, listedYear);
    if (year.isEmpty() || location < 1 || location > 5)
        return QString();
    return resolveCase(year, QStringLiteral("STUDIO") + QString::number(location));
}

} // namespace bv
