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

const QString Office = QStringLiteral("BV81-S");
const QString NamesFile = QStringLiteral("BV81-N");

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
    if (!namesFile && lock.holder().program == NamesFile) {
        // The names file holds the office program's lock only while it writes
        // a student file.
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Termination"),
            QStringLiteral("Sorry, Brelvano can not start now: Kellory is transferring a name "
                           "into a student file of the data folder") +
                n + n + QDir::toNativeSeparators(folder) + n + n +
                QStringLiteral("Start Brelvano again when the transfer is done."),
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
