#include "core/windows/runningcopy.h"

#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "platform/qt/singleinstance.h"

#include <QDir>
#include <QSysInfo>

namespace bv {

namespace {

using platform::Buttons;
using platform::FolderLock;
using platform::Icon;
using platform::MessageSpec;

const QString& Office = platform::OfficeProgram;
const QString& NamesFile = platform::NamesProgram;

QString where(const platform::LockHolder& holder) {
    if (holder.host.isEmpty() || holder.host == QSysInfo::machineHostName())
        return QStringLiteral("in another session on this computer");
    return QStringLiteral("on the computer ") + holder.host;
}

} // namespace

bool HoldDataFolder(AppContext& ctx, platform::SingleInstance& instance, const QString& folder) {
    const QString& n = ctx.state.CrLf;
    // A folder that is not there has nothing to keep apart; the start says so itself.
    if (!folderExists(folder))
        return true;
    const bool namesFile = ctx.state.profile.namesFile();
    const FolderLock::Result result = instance.tryLock(folder, namesFile ? NamesFile : Office);
    if (result == FolderLock::Result::Locked)
        return true;
    const FolderLock& lock = instance.lock();
    if (result == FolderLock::Result::Failed) {
        ReportFileProblem(ctx, QStringLiteral("lock"), lock.path(), lock.error());
        return false;
    }
    if (lock.holder().program == (namesFile ? Office : NamesFile)) {
        // Each program holds the other's lock only while it changes that
        // program's files: the names file while it writes a student file, the
        // office program while it restores the names file.
        const QString program = namesFile ? QStringLiteral("Kellory") : QStringLiteral("Brelvano");
        ctx.dialogs().message(MessageSpec{
            namesFile ? program : QStringLiteral("Termination"),
            QStringLiteral("Sorry, ") + program + QStringLiteral(" can not start now: ") +
                (namesFile ? QStringLiteral("Brelvano is restoring the Kellory files")
                           : QStringLiteral("Kellory is transferring a name into a student file")) +
                QStringLiteral(" of the data folder") + n + n + QDir::toNativeSeparators(folder) +
                n + n + QStringLiteral("Start ") + program + QStringLiteral(" again when the ") +
                (namesFile ? QStringLiteral("restore") : QStringLiteral("transfer")) +
                QStringLiteral(" is done."),
            Icon::None, Buttons::OK});
        return false;
    }
    // A copy in this session comes forward; the names file then ends quietly.
    const bool broughtForward = instance.notifyRunning();
    if (broughtForward && namesFile)
        return false;
    const QString program = namesFile ? QStringLiteral("Kellory") : QStringLiteral("Brelvano");
    QString text = QStringLiteral("Sorry, ") + program + QStringLiteral(" is already running!");
    if (!broughtForward)
        text += n + n + QStringLiteral("It is working with the data folder") + n + n +
                QDir::toNativeSeparators(folder) + n + n + QStringLiteral("It runs ") +
                where(lock.holder()) + QStringLiteral(".  Use that copy, or end it first.");
    ctx.dialogs().message(MessageSpec{namesFile ? program : QStringLiteral("Termination"), text,
                                      Icon::None, Buttons::OK});
    return false;
}

} // namespace bv
