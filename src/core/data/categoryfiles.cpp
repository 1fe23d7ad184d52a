/*
 * Builds the category files' contents in memory and, for a new folder, writes all three to disk.
 * The two text functions take arrays numbered from 1, so element 0 is never written.
 * WriteStartingCategoryFiles fills such arrays with placeholder names and rates, passes them
 * through the same two functions, and stops at the first file that cannot be replaced.
 */
#include "core/data/categoryfiles.h"

#include "core/files/paths.h"
#include "core/files/textfiles.h"

#include <QDir>

namespace bv {

QByteArray IncomeCategoryFileText(const std::array<QString, 21>& names,
                                  const std::array<QString, 21>& rates,
                                  const std::array<QString, 21>& kinds) {
    LegacyTextWriter w;
    for (int n = 1; n <= 20; ++n)
        w.writeFields({names[n]});
    // writeLine puts the rate out bare, where writeFields would quote it as a text.
    for (int n = 1; n <= 20; ++n)
        w.writeLine(rates[n]);
    for (int n = 1; n <= 20; ++n)
        w.writeFields({kinds[n]});
    return w.data();
}

QByteArray NonStudentCategoryFileText(const std::array<QString, 11>& names,
                                      const std::array<QString, 11>& rates) {
    LegacyTextWriter w;
    for (int n = 1; n <= 10; ++n)
        w.writeFields({names[n]});
    for (int n = 1; n <= 10; ++n)
        w.writeLine(rates[n]);
    return w.data();
}

bool WriteStartingCategoryFiles(const QString& yearStudioFolder, QString* error,
                                QString* failedPath) {
    const QDir dir(yearStudioFolder);
    std::array<QString, 21> names, rates, kinds;
    for (int n = 1; n <= 20; ++n) {
        names[n] = QString::number(n).rightJustified(2) + QStringLiteral(" ---------");
        rates[n] = QStringLiteral("0");
        kinds[n] = QStringLiteral("V");
    }

    std::array<QString, 11> nonStudentNames, nonStudentRates;
    for (int n = 1; n <= 10; ++n) {
        nonStudentNames[n] = QStringLiteral("---------");
        nonStudentRates[n] = QStringLiteral("0");
    }

    LegacyTextWriter expenses;
    const char* named[] = {"PAYROLL",  "FED TAX WITHELD", "STATE TAX WITHELD",
                           "SOCIAL SEC", "MISC",          "F.U.T.",
                           "S.U.T.",   "W/C INS",         "MEDICARE"};
    // The n < 9 test keeps the index inside the nine names; the other 41 entries become 17 blanks.
    // leftJustified pads but does not cut, and the longest name, STATE TAX WITHELD, is exactly 17
    // characters.
    for (int n = 0; n < 50; ++n)
        expenses.writeFields(
            {QString::fromLatin1(n < 9 ? named[n] : "").leftJustified(17, QLatin1Char(' '))});
    for (int n = 0; n < 50; ++n)
        expenses.writeFields({int64_t(0), int64_t(0)});

    const std::pair<const char*, QByteArray> files[] = {
        {"MONTHS.DAT", IncomeCategoryFileText(names, rates, kinds)},
        {"NSIC.DAT", NonStudentCategoryFileText(nonStudentNames, nonStudentRates)},
        {"EXPCAT.DAT", expenses.data()},
    };
    for (const auto& [name, contents] : files) {
        const QString path = dir.filePath(QLatin1String(name));
        // Each file is replaced on its own, not the three together: if NSIC.DAT fails, MONTHS.DAT
        // is already the new one and EXPCAT.DAT is not tried.
        if (!replaceFileAtomically(path, contents, false, error)) {
            if (failedPath)
                *failedPath = path;
            return false;
        }
    }
    return true;
}

} // namespace bv
