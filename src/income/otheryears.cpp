/*
 * Reads transactions and account numbers straight from the files of a year and location folder,
 * without touching the files the program holds open. ExistingYearLocationFolder gives the folder,
 * which then goes to ForEachYearTransaction or AccountNumbersIn. One FolderReads is passed through
 * these calls and gathers what was missing, unreadable or left out. ReportFolderReads tells it in
 * a single box, so it belongs after the last read.
 */
#include "income/otheryears.h"

#include "core/data/studentfile.h"
#include "core/data/yearfolders.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/values/legacy.h"

#include <QDir>
#include <QFileInfo>

namespace bv {

using platform::Icon;

namespace {

void noteUnreadable(FolderReads& reads, const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    // A file tried several times in one run is still named once.
    if (!reads.unreadableFiles.contains(shown))
        reads.unreadableFiles << shown;
}

// The records of a file in `folder`, read once; a missing file has none.
std::optional<QList<QByteArray>> recordsOf(const QString& folder, const QString& name,
                                           int length, FolderReads& reads) {
    const QString path = resolveCase(folder, name);
    // A missing file gives an empty list, while nullopt is kept for a file that exists but could
    // not be read. Callers rely on the difference: only the second is noted as unreadable.
    if (!QFileInfo::exists(path))
        return QList<QByteArray>();
    RecordFile file(path, length);
    std::optional<QList<QByteArray>> all;
    if (file.openReadOnly())
        all = file.readAllRecords();
    // Catches both failures at once: the file did not open, or it opened and its records could not
    // be read.
    if (!all)
        noteUnreadable(reads, path);
    return all;
}

} // namespace

QString ExistingYearLocationFolder(const ProgramState& state, const QString& year, int location,
                                   FolderReads& reads) {
    const QString folder = YearLocationFolderOf(state, year, location);
    if (!folder.isEmpty() && folderExists(folder))
        return folder;
    // The path for the message is put together here because the folder found above may be empty.
    // Year 2023 and location 2 give the data root followed by 2023 and STUDIO2.
    const QString shown =
        QDir::toNativeSeparators(state.folders.DataRoot + QLatin1Char('/') + year +
                                 QStringLiteral("/STUDIO") + QString::number(location));
    if (!reads.missingFolders.contains(shown))
        reads.missingFolders << shown;
    // The empty result can be passed straight on: ForEachYearTransaction and AccountNumbersIn
    // return at once for an empty folder.
    return QString();
}

void ForEachYearTransaction(const QString& folder, FolderReads& reads,
                            const std::function<bool(const TransactionRecord&)>& counts,
                            const std::function<void(const TransactionRecord&)>& visit) {
    if (folder.isEmpty())
        return;
    const auto all =
        recordsOf(folder, QStringLiteral("TRANS.DAT"), TransactionRecord::Length, reads);
    if (!all)
        return;
    for (const QByteArray& bytes : *all) {
        const TransactionRecord t = TransactionRecord::decode(bytes);
        // Tested before the filter, so a transaction without a date is counted in noDate whatever
        // year was asked for, and the filter may rely on a date being there.
        if (legacy::isNoDate(t.TransDate)) {
            ++reads.noDate;
            continue;
        }
        if (!counts(t))
            continue;
        // Comes after the filter, so leftOut counts only transactions that would have taken part.
        // Categories 0 and 30 are visited; -1 and 31 are left out.
        if (t.Category < 0 || t.Category > 30) {
            ++reads.leftOut;
            continue;
        }
        visit(t);
    }
}

std::set<int> AccountNumbersIn(const QString& folder, bool families, FolderReads& reads) {
    std::set<int> numbers;
    if (folder.isEmpty())
        return numbers;
    const QString path = resolveCase(folder, families ? QStringLiteral("FAMILY.DAT")
                                                      : QStringLiteral("STUDENTS.DAT"));
    if (!QFileInfo::exists(path))
        return numbers;
    RecordFile file(path, families ? FamilyRecord::Length : StudentRecord::Length);
    if (!file.openReadOnly()) {
        noteUnreadable(reads, path);
        return numbers;
    }
    NumberPositions positions;
    LoadRecordNumbers(&file, positions);
    // Entries are taken from position 1 on. The set keeps a number once even if several records
    // carry it, and gives the numbers in rising order.
    for (std::size_t n = 1; n < positions.size(); ++n)
        numbers.insert(positions[n]);
    return numbers;
}

QString TransactionYearText(const TransactionRecord& t) {
    // Expects a dated transaction. ForEachYearTransaction drops the undated ones before it calls
    // the filter or the visitor, so both can use this without a test.
    return legacy::formatDate(legacy::dateFromDayNumber(t.TransDate), QStringLiteral("yyyy"));
}

QStringList LeftOutLines(int noDate, int outsideCategories) {
    QStringList lines;
    // A count of zero adds no line: 3 and 0 give one line, for the three without a date.
    if (noDate > 0)
        lines << QStringLiteral("Left out: ") + QString::number(noDate) +
                     QStringLiteral(" transaction(s) with no date.");
    if (outsideCategories > 0)
        lines << QStringLiteral("Left out: ") + QString::number(outsideCategories) +
                     QStringLiteral(" transaction(s) with a category outside 0 to 30.");
    return lines;
}

void ReportFolderReads(AppContext& ctx, const FolderReads& reads) {
    // Each of the four things clean() looks at has its own part below, so the box is never empty.
    // A new kind of omission has to be added in both places, or it goes untold.
    if (reads.clean())
        return;
    const QString crlf = ctx.state.CrLf;
    QStringList parts;
    if (!reads.missingFolders.isEmpty())
        parts << QStringLiteral("These folders were not found, so nothing was read from them:") +
                     crlf + reads.missingFolders.join(crlf);
    if (!reads.unreadableFiles.isEmpty())
        parts << QStringLiteral("These files could not be read, so nothing was taken from them:") +
                     crlf + reads.unreadableFiles.join(crlf);
    if (reads.noDate > 0)
        parts << QString::number(reads.noDate) +
                     QStringLiteral(" transaction(s) with no date were left out.");
    if (reads.leftOut > 0)
        parts << QString::number(reads.leftOut) +
                     QStringLiteral(" transaction(s) with a category outside 0 to 30 were left out.");
    // The double line break leaves a blank line between the parts.
    ctx.dialogs().message(QStringLiteral("Not Everything Was Read"), parts.join(crlf + crlf),
                          Icon::Exclamation);
}

} // namespace bv
