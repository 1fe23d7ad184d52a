#include "core/data/ledgerfile.h"

#include "core/files/paths.h"

namespace bv {

QString AccountLedgerFilePath(const ProgramState& state, bool family, int number) {
    const QString name = (family ? QStringLiteral("FM") : QStringLiteral("ST")) +
                         QString::number(number) + QStringLiteral(".DAT");
    return resolveCase(state.folders.YearStudioFolder, name);
}

} // namespace bv
