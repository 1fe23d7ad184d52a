#include "office/restore.h"

#include "core/data/lastnumbers.h"
#include "core/files/paths.h"
#include "core/programstate.h"
#include "office/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bv {

namespace {

const QString kStagingName = QStringLiteral("Restore Staging");
const QString kPreRestorePrefix = QStringLiteral("PreRestore");
const QString kMarkerHeading = QStringLiteral("Brelvano restore 1");

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString kindLabel(BackupKind kind) {
    switch (kind) {
    case BackupKind::Location:
        return QStringLiteral("Location");
    case BackupKind::DataFolder:
        return QStringLiteral("Data Folder");
    case BackupKind::Music:
        return QStringLiteral("Music");
    case BackupKind::NamesFile:
        return QStringLiteral("Kellory");
    case BackupKind::None:
        break;
    }
    return QString();
}

bool hasControl(const QString& name) {
    return std::any_of(name.begin(), name.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Names of the restore's own folders and marker, which no restored file may take.
bool reservedName(const QString& name) {
    return name.compare(RestoreMarkerName, Qt::CaseInsensitive) == 0 ||
           name.compare(kStagingName, Qt::CaseInsensitive) == 0 ||
           name.startsWith(kPreRestorePrefix, Qt::CaseInsensitive);
}

bool renameOver(const QString& from, const QString& to, QString* error) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// The restore's own state, as the marker holds it.
struct Marker {
    QString target;
    QString staging;
    QString preRestore;
    QStringList files;
};

QByteArray encodeMarker(const Marker& m) {
    QStringList lines{kMarkerHeading, m.target, m.staging, m.preRestore};
    lines << m.files;
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

std::optional<Marker> decodeMarker(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() < 4 || lines[0] != kMarkerHeading)
        return std::nullopt;
    Marker m{lines[1], lines[2], lines[3], lines.mid(4)};
    for (const QString& rel : m.files) {
        if (rel.isEmpty() || rel.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            return std::nullopt;
    }
    return m;
}

// Each staged file renamed into its place, the live one first moved aside;
// then the modes, and the marker and staging folder gone. Safe to run again
// after any stop: what was done already is seen and skipped.
bool finishRestore(const Marker& m, const QString& markerPath, RestoreProblem* problem,
                   const std::function<void()>& step, const RestoreFault& fault = {}) {
    for (const QString& rel : m.files) {
        const QString staged = QDir(m.staging).filePath(rel);
        const QString live = QDir(m.target).filePath(rel);
        if (QFileInfo::exists(staged)) {
            if (fault && fault(RestoreStep::MoveAside, live)) {
                *problem = {live, QStringLiteral("stopped")};
                return false;
            }
            QString error;
            if (QFileInfo(live).exists() || QFileInfo(live).isSymLink()) {
                const QString aside = QDir(m.preRestore).filePath(rel);
                if (!QDir().mkpath(QFileInfo(aside).absolutePath()) ||
                    !renameOver(live, aside, &error)) {
                    *problem = {live, error.isEmpty() ? QStringLiteral("The folder ") +
                                                            m.preRestore +
                                                            QStringLiteral(" can not be made.")
                                                      : error};
                    return false;
                }
            }
            if (!renameOver(staged, live, &error)) {
                *problem = {live, error};
                return false;
            }
        }
        step();
    }
    for (const QString& rel : m.files)
        QFile::setPermissions(QDir(m.target).filePath(rel), kOwnerFile);
    if (!QFile::remove(markerPath)) {
        *problem = {markerPath, QStringLiteral("The marker can not be removed.")};
        return false;
    }
    QDir(m.staging).removeRecursively();
    return true;
}

// The larger of the live and the restored number of each kind, so that a
// number given since the backup is never given again.
bool keepHigherNumbers(const QString& staged, const QString& live, RestoreProblem* problem) {
    if (!QFileInfo::exists(live))
        return true;
    const auto restored = ReadLastNumbers(staged);
    const auto current = ReadLastNumbers(live);
    if (!current)
        return true; // a damaged live file gives way to the backup's
    LastNumbers merged = *current;
    if (restored) {
        merged.student = std::max(restored->student, current->student);
        merged.family = std::max(restored->family, current->family);
    }
    QString error;
    if (!WriteLastNumbers(staged, merged, &error)) {
        *problem = {staged, error};
        return false;
    }
    QFile::remove(staged + QStringLiteral(".lock"));
    return true;
}

} // namespace

BackupKind KindOfBackupFolder(const QString& folderName) {
    if (folderName.startsWith(LocationBackupPrefix))
        return BackupKind::Location;
    if (folderName.startsWith(DataFolderBackupPrefix))
        return BackupKind::DataFolder;
    if (folderName.startsWith(MusicBackupPrefix))
        return BackupKind::Music;
    if (folderName.startsWith(NamesFileBackupPrefix))
        return BackupKind::NamesFile;
    return BackupKind::None;
}

QString RestoreTarget(BackupKind kind, const FolderState& folders) {
    switch (kind) {
    case BackupKind::Location:
        return folders.YearStudioFolder;
    case BackupKind::DataFolder:
        return folders.DataRoot;
    case BackupKind::Music:
        return resolveCase(folders.DataRoot, QStringLiteral("Music"));
    case BackupKind::NamesFile:
        return resolveCase(folders.DataRoot, QStringLiteral("NonStud"));
    case BackupKind::None:
        break;
    }
    return QString();
}

QString BackupLogPath(const QString& datedFolder) {
    const QFileInfo fi(datedFolder);
    return QDir(fi.absolutePath())
        .filePath(QStringLiteral("Backup ") + fi.fileName().right(8) + QStringLiteral(".log"));
}

std::optional<BackupLogRecord> ReadBackupLog(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = f.read(BackupLogRecord::Length);
    bytes.resize(BackupLogRecord::Length, '\0');
    return BackupLogRecord::decode(bytes);
}

RestorePlan PlanRestore(BackupKind kind, const QString& source, const FolderState& folders) {
    RestorePlan plan;
    plan.kind = kind;
    plan.source = source;
    plan.target = RestoreTarget(kind, folders);
    plan.dataRoot = folders.DataRoot;
    auto refuse = [&plan](const QString& path, const QString& why) {
        plan.refusal = QDir::toNativeSeparators(path) + QStringLiteral(" ") + why;
        plan.files.clear();
        plan.sources.clear();
        return plan;
    };

    // Plain files of one folder of the backup into one folder of the target.
    auto addFolder = [&](const QString& from, const QString& to, const QString& prefix) -> bool {
        const QFileInfoList entries = QDir(from).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& fi : entries) {
            const QString name = fi.fileName();
            if (fi.isSymLink()) {
                refuse(fi.filePath(), QStringLiteral("is a link, not a file."));
                return false;
            }
            if (fi.isDir())
                continue; // handled by the caller, or not restored
            if (!fi.isFile()) {
                refuse(fi.filePath(), QStringLiteral("is not a plain file."));
                return false;
            }
            if (hasControl(name) || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
                (prefix.isEmpty() && reservedName(name))) {
                refuse(fi.filePath(), QStringLiteral("has a name that can not be restored."));
                return false;
            }
            const QString dest = resolveCase(to, name);
            const QFileInfo destInfo(dest);
            if (destInfo.absolutePath() != QFileInfo(to).absoluteFilePath() || destInfo.isDir()) {
                refuse(fi.filePath(), QStringLiteral("would not land in ") +
                                          QDir::toNativeSeparators(to) + QStringLiteral("."));
                return false;
            }
            plan.files << prefix + destInfo.fileName();
            plan.sources << fi.absoluteFilePath();
        }
        return true;
    };

    if (plan.target.isEmpty())
        return refuse(source, QStringLiteral("is not a Brelvano backup folder."));
    if (!QFileInfo(source).isDir() || QFileInfo(source).isSymLink())
        return refuse(source, QStringLiteral("is not a folder."));
    if (!addFolder(source, plan.target, QString()))
        return plan;
    if (kind == BackupKind::Location) {
        for (const QString& sub : LocationSubFolders()) {
            const QFileInfo from(QDir(source).filePath(sub));
            const QString to = resolveCase(plan.target, sub);
            if (!from.isDir() || from.isSymLink() || !QFileInfo(to).isDir() || QFileInfo(to).isSymLink())
                continue;
            if (!addFolder(from.filePath(), to, QFileInfo(to).fileName() + QLatin1Char('/')))
                return plan;
        }
    }
    return plan;
}

bool RunRestore(const RestorePlan& plan, const QString& stamp,
                const std::function<void(int, int)>& progress, RestoreProblem* problem,
                const RestoreFault& fault) {
    const int total = 2 * static_cast<int>(plan.files.size()) + 2;
    int done = 0;
    auto step = [&] { progress(++done, total); };

    Marker m;
    m.target = QFileInfo(plan.target).absoluteFilePath();
    m.staging = QDir(plan.dataRoot).filePath(kStagingName);
    m.files = plan.files;
    const QString base = QDir(plan.dataRoot).filePath(kPreRestorePrefix + QLatin1Char(' ') + stamp +
                                                      QLatin1Char(' ') + kindLabel(plan.kind));
    QString pre = base;
    for (int n = 2; QFileInfo::exists(pre); ++n)
        pre = base + QStringLiteral(" (%1)").arg(n);
    m.preRestore = pre;

    // (1) Everything into the staging folder; any failure leaves the live files untouched.
    QDir staging(m.staging);
    if (staging.exists() && !staging.removeRecursively()) {
        *problem = {m.staging, QStringLiteral("An earlier staging folder can not be removed.")};
        return false;
    }
    auto abandon = [&](const QString& file, const QString& reason) {
        QDir(m.staging).removeRecursively();
        *problem = {QDir::toNativeSeparators(file), reason};
        return false;
    };
    if (!QDir().mkpath(m.staging))
        return abandon(m.staging, QStringLiteral("The folder can not be made."));
    for (qsizetype i = 0; i < plan.files.size(); ++i) {
        const QString staged = QDir(m.staging).filePath(plan.files[i]);
        if (!QDir().mkpath(QFileInfo(staged).absolutePath()))
            return abandon(staged, QStringLiteral("The folder can not be made."));
        QString error;
        if (fault && fault(RestoreStep::StagingCopy, staged))
            return abandon(plan.sources[i], QString::fromLocal8Bit(std::strerror(EIO)));
        if (!copyFileWhole(plan.sources[i], staged, &error))
            return abandon(plan.sources[i], error);
        if (plan.kind == BackupKind::DataFolder) {
            const QString name = QFileInfo(staged).fileName();
            if (name.compare(QStringLiteral("LastNums.DAT"), Qt::CaseInsensitive) == 0 ||
                name.compare(QStringLiteral("0000-00.DAT"), Qt::CaseInsensitive) == 0) {
                RestoreProblem merge;
                if (!keepHigherNumbers(staged, QDir(m.target).filePath(plan.files[i]), &merge))
                    return abandon(merge.file, merge.reason);
            }
        }
        step();
    }

    // (2) The marker: from here on a stop is finished at the next start.
    const QString markerPath = QDir(plan.dataRoot).filePath(RestoreMarkerName);
    QString error;
    if (!replaceFileAtomically(markerPath, encodeMarker(m), true, &error))
        return abandon(markerPath, error);
    step();

    // (3) and (4).
    if (!finishRestore(m, markerPath, problem, step, fault))
        return false;
    step();
    return true;
}

InterruptedRestore CompleteInterruptedRestore(const QString& dataRoot) {
    InterruptedRestore out;
    const QString markerPath = QDir(dataRoot).filePath(RestoreMarkerName);
    if (!QFileInfo::exists(markerPath))
        return out;
    QFile f(markerPath);
    std::optional<Marker> m;
    if (f.open(QIODevice::ReadOnly))
        m = decodeMarker(f.readAll());
    if (!m) {
        out.outcome = InterruptedRestore::Outcome::Failed;
        out.problem = {markerPath, QStringLiteral("The marker can not be read.")};
        return out;
    }
    out.preRestoreFolder = m->preRestore;
    out.outcome = finishRestore(*m, markerPath, &out.problem, [] {})
                      ? InterruptedRestore::Outcome::Completed
                      : InterruptedRestore::Outcome::Failed;
    return out;
}

Flow FinishInterruptedRestore(AppContext& ctx) {
    const InterruptedRestore done = CompleteInterruptedRestore(ctx.state.folders.DataRoot);
    const QString& n = ctx.state.CrLf;
    switch (done.outcome) {
    case InterruptedRestore::Outcome::None:
        return Flow::Continue;
    case InterruptedRestore::Outcome::Completed:
        ctx.dialogs().message(platform::MessageSpec{
            QStringLiteral("Restore Completed"),
            QStringLiteral("Brelvano has finished a restore that was interrupted.") + n + n +
                QStringLiteral("The files it replaced are kept in ") +
                QDir::toNativeSeparators(done.preRestoreFolder) + QStringLiteral("."),
            platform::Icon::Information, platform::Buttons::OK, 1, true});
        return Flow::Continue;
    case InterruptedRestore::Outcome::Failed:
        break;
    }
    ctx.dialogs().message(platform::MessageSpec{
        QStringLiteral("Restore Problem"),
        QStringLiteral("Brelvano could not finish a restore that was interrupted: ") +
            QDir::toNativeSeparators(done.problem.file) + n + n + done.problem.reason + n + n +
            QStringLiteral("Brelvano will try again when it starts next.  It will now terminate."),
        platform::Icon::Critical, platform::Buttons::OK, 1, true});
    return Flow::EndProgram;
}

} // namespace bv
