/*
 * Builds the path of an account's ledger file, either with one lookup on disk for a single account
 * or from a folder listing held by LedgerFolder.
 */
#include "core/data/ledgerfile.h"

#include "core/files/paths.h"

namespace bv {

QString AccountLedgerFilePath(const ProgramState& state, bool family, int number) {
    const QString name = (family ? QStringLiteral("FM") : QStringLiteral("ST")) +
                         QString::number(number) + QStringLiteral(".DAT");
    return resolveCase(state.folders.YearStudioFolder, name);
}

} // namespace bv

#include <QDir>

namespace bv {

LedgerFolder::LedgerFolder(const ProgramState& state)
    : LedgerFolder(state.folders.YearStudioFolder) {}

LedgerFolder::LedgerFolder(const QString& folder) : folder_(folder) {
    for (const QString& name : QDir(folder_).entryList(QDir::Files))
        names_.insert(name.toUpper(), name);
}

QString LedgerFolder::path(bool family, int number) const {
    const QString name = (family ? QStringLiteral("FM") : QStringLiteral("ST")) +
                         QString::number(number) + QStringLiteral(".DAT");
    // The built name is already upper case, so it serves as the key; a ledger not in the listing
    // made at construction gets this default spelling.
    return QDir(folder_).filePath(names_.value(name, name));
}

} // namespace bv
