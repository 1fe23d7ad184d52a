#include "core/files/fileproblem.h"

#include "core/files/datafileopener.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"

#include <QDir>

namespace bv {

QString FileProblemText(const QString& operation, const QString& path, const QString& detail) {
    QString text = QStringLiteral("Brelvano could not ") + operation + QStringLiteral(" the file") +
                   QStringLiteral("\r\n\r\n") + QDir::toNativeSeparators(path);
    if (!detail.isEmpty())
        text += QStringLiteral("\r\n\r\n(") + detail + QStringLiteral(")");
    return text;
}

namespace {
// The box of a name that is no plain file (NotAPlainFile): what is there.
// endsTheRun: the program can not go on without the file. then: what to do
// once it is moved away, when not to put the file back from the backup.
platform::MessageSpec notAFileBox(const QString& path, const QString& kind, const QString& what,
                                  bool endsTheRun, const QString& then = QString()) {
    const QString crlf = QStringLiteral("\r\n");
    // "it is a named pipe, not a file" -> "there is a named pipe, not a file"
    const QString there = QStringLiteral("there") + what.mid(2);
    const bool link = what.startsWith(QLatin1String("it is a link"));
    const QString thing = link                                            ? QStringLiteral("link")
                          : what.startsWith(QLatin1String("it is a folder")) ? QStringLiteral("folder")
                                                                            : QStringLiteral("it");
    const QString moveIt = thing == QLatin1String("it") ? QStringLiteral("Move it away")
                                                        : QStringLiteral("Move the ") + thing +
                                                              QStringLiteral(" away");
    return platform::MessageSpec{
        QStringLiteral("Data File Problem"),
        (kind.isEmpty() ? QStringLiteral("Where Brelvano keeps the file")
                        : QStringLiteral("Where Brelvano keeps the %1 file").arg(kind)) +
            crlf + crlf + QDir::toNativeSeparators(path) + crlf + crlf + there +
            QStringLiteral(".  ") +
            (endsTheRun ? QStringLiteral("Brelvano can not go on.  ")
                        : QStringLiteral("Brelvano neither reads nor writes it.  ")) +
            moveIt +
            (then.isEmpty() ? QStringLiteral(" and put back the file from your backup, then run "
                                             "Brelvano again.")
                            : then),
        platform::Icon::Critical, platform::Buttons::OK, 1, true};
}

platform::MessageSpec fileProblemBox(const QString& operation, const QString& path,
                                     const QString& detail) {
    return platform::MessageSpec{QStringLiteral("Data File Problem"),
                                 FileProblemText(operation, path, detail),
                                 platform::Icon::Critical, platform::Buttons::OK, 1, true};
}
} // namespace

namespace {
// The box of a file problem: what is at the name, when the gate refused it for
// being no plain file; else what could not be done and why.
platform::MessageSpec problemBox(const QString& operation, const QString& path,
                                 const QString& detail) {
    return IsNotAPlainFile(detail) ? notAFileBox(path, QString(), detail, false)
                                   : fileProblemBox(operation, path, detail);
}
} // namespace

void ReportFileProblem(AppContext& ctx, const QString& operation, const QString& path,
                       const QString& detail) {
    // What the opener refuses (a link leading out of the data folder, a name
    // that is no plain file) is said once a run, as a damaged file is: every
    // later read or write of it is refused quietly.
    if (IsDataFileRefusal(detail)) {
        SayFileProblemOnce(ctx, path, problemBox(operation, path, detail));
        return;
    }
    ctx.dialogs().message(fileProblemBox(operation, path, detail));
}

void ReportFileProblemEveryTime(AppContext& ctx, const QString& operation, const QString& path,
                                const QString& detail) {
    SayFileProblem(ctx, path, problemBox(operation, path, detail));
}

void ReportFileProblemOnce(AppContext& ctx, const QString& operation, const QString& path,
                           const QString& detail) {
    SayFileProblemOnce(ctx, path, problemBox(operation, path, detail));
}

} // namespace bv

#include <QFile>
#include <QDateTime>
#include <QFileInfo>

namespace bv {

bool ReportNotAFile(AppContext& ctx, const QString& path, const QString& kind,
                    const QString& then) {
    const QString what = NotAPlainFile(path);
    if (what.isEmpty())
        return false;
    SayFileProblem(ctx, path, notAFileBox(path, kind, what, true, then));
    return true;
}

namespace {

// What the boxes of a held file say after the problem: what to do, and what
// the program does meanwhile.
QString putItBack(const QString& path, const QString& withoutIt) {
    return QStringLiteral("Put ") + QFileInfo(path).fileName() +
           QStringLiteral(" back from your backup (or restore the backup of this year and "
                          "location), then run Brelvano again.  Until then ") +
           withoutIt;
}

std::pair<qint64, QDateTime> fileStamp(const QString& path) {
    const QFileInfo info(path);
    return {info.size(), info.lastModified()};
}

} // namespace

QString RefusalForMissingFile(AppContext& ctx, const QString& path, const QString& kind,
                              const std::function<QString()>& referrer,
                              const QString& withoutIt) {
    auto& refusals = ctx.state.files.MissingFileRefusals;
    // A link leading out of the data folder is as good as missing: what it
    // leads to is not the school's, and is neither read nor written. So is
    // a name that is no plain file (a pipe, a device, a link to nothing).
    if (const QString outside = DataFileRefusal(path); !outside.isEmpty()) {
        if (const auto known = refusals.constFind(path); known != refusals.constEnd())
            return *known;
        const QString name = QFileInfo(path).fileName();
        const bool linkOut = !IsNotAPlainFile(outside);
        const QString refusal =
            name + (linkOut ? QStringLiteral(" is a link leading out of the data folder")
                            : QStringLiteral(" is not a file (") + outside + QStringLiteral(")")) +
            QStringLiteral("; put the file itself back from your backup");
        refusals.insert(path, refusal);
        const QString crlf = QStringLiteral("\r\n");
        SayFileProblemOnce(
            ctx, path,
            platform::MessageSpec{
                QStringLiteral("Data File Problem"),
                QStringLiteral("The %1 file").arg(kind) + crlf + crlf +
                    QDir::toNativeSeparators(path) + crlf + crlf + QStringLiteral("(") + outside +
                    QStringLiteral(")") + crlf + crlf +
                    (linkOut ? QStringLiteral("Brelvano neither reads nor writes a file outside "
                                              "the data folder.  Put ")
                             : QStringLiteral("Brelvano reads and writes only plain files.  Put ")) +
                    name +
                    QStringLiteral(" itself back from your backup (or restore the "
                                   "backup of this year and location), then run "
                                   "Brelvano again.  Until then ") +
                    withoutIt,
                platform::Icon::Critical, platform::Buttons::OK, 1, true});
        return refusal;
    }
    if (QFileInfo(path).size() > 0) {
        refusals.remove(path); // put back meanwhile
        ctx.state.files.DamagedFileStamps.remove(path);
        return QString();
    }
    if (const auto known = refusals.constFind(path); known != refusals.constEnd())
        return *known;
    const QString reference = referrer();
    const QString name = QFileInfo(path).fileName();
    const QString refusal =
        reference.isEmpty()
            ? QString()
            : name + QStringLiteral(" is missing or empty while other files refer to it; put it "
                                    "back from your backup");
    refusals.insert(path, refusal);
    if (refusal.isEmpty())
        return refusal;
    const QString crlf = QStringLiteral("\r\n");
    ctx.dialogs().message(platform::MessageSpec{
        QStringLiteral("Data File Problem"),
        QStringLiteral("The %1 file").arg(kind) + crlf + crlf + QDir::toNativeSeparators(path) +
            crlf + crlf + QStringLiteral("is missing or empty, but ") + reference +
            QStringLiteral(".") + crlf + crlf +
            QStringLiteral("Brelvano has not made a new, empty file in its place: that would lose "
                           "what the old one held.  ") +
            putItBack(path, withoutIt),
        platform::Icon::Critical, platform::Buttons::OK, 1, true});
    return refusal;
}

QString RefusalForDamagedFile(AppContext& ctx, const QString& path, const QString& kind,
                              const QString& damage, const QString& withoutIt) {
    FileState& files = ctx.state.files;
    const QString refusal = DamageRefusal(path, damage);
    files.MissingFileRefusals.insert(path, refusal);
    files.DamagedFileStamps.insert(path, fileStamp(path));
    const QString crlf = QStringLiteral("\r\n");
    SayFileProblemOnce(
        ctx, path,
        platform::MessageSpec{
            QStringLiteral("Data File Problem"),
            QStringLiteral("The %1 file").arg(kind) + crlf + crlf + QDir::toNativeSeparators(path) +
                crlf + crlf + QStringLiteral("is damaged: ") + damage + QStringLiteral(".") + crlf +
                crlf +
                QStringLiteral("Brelvano has kept it as it is and reads nothing from it, so "
                               "that nothing is computed or written from a damaged file.  ") +
                putItBack(path, withoutIt),
            platform::Icon::Critical, platform::Buttons::OK, 1, true});
    return refusal;
}

QString HeldFileRefusal(const ProgramState& state, const QString& path, const RecordShape& shape) {
    const QString refusal = state.files.MissingFileRefusals.value(path);
    // Empty, or a link still leading out of the data folder: held as it is.
    if (refusal.isEmpty() || QFileInfo(path).size() == 0 || !DataFileRefusal(path).isEmpty())
        return refusal;
    // Held until it is changed, and then until it is whole.
    const auto stamp = state.files.DamagedFileStamps.constFind(path);
    if (stamp != state.files.DamagedFileStamps.constEnd() && *stamp == fileStamp(path))
        return refusal;
    return RecordFileDamage(path, shape).isEmpty() ? QString() : refusal;
}

namespace {
// File names in the data folder are matched ignoring letter case.
QString problemKey(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toUpper();
}
} // namespace

void SayFileProblem(AppContext& ctx, const QString& path, const platform::MessageSpec& box) {
    ctx.state.files.FileProblemsSaid.insert(problemKey(path));
    ctx.dialogs().message(box);
}

bool SayFileProblemOnce(AppContext& ctx, const QString& path, const platform::MessageSpec& box) {
    if (FileProblemSaid(ctx.state, path))
        return false;
    SayFileProblem(ctx, path, box);
    return true;
}

bool FileProblemSaid(const ProgramState& state, const QString& path) {
    return state.files.FileProblemsSaid.contains(problemKey(path));
}

void ForgetFileProblem(ProgramState& state, const QString& path) {
    state.files.FileProblemsSaid.remove(problemKey(path));
}

QString DamagedCopyName(const QString& path) {
    QString copy = path + QStringLiteral(".damaged");
    for (int i = 2; QFileInfo::exists(copy) || QFileInfo(copy).isSymLink(); ++i)
        copy = path + QStringLiteral(".damaged") + QString::number(i);
    return copy;
}

QString KeepDamagedCopy(const QString& path, QString* error) {
    QFile f(path);
    if (!OpenDataFile(f, QIODevice::ReadOnly, error)) {
        return QString();
    }
    const QByteArray bytes = f.readAll();
    // The earlier copies, in the order DamagedCopyName gives their names.
    for (int i = 1;; ++i) {
        const QString earlier =
            path + QStringLiteral(".damaged") + (i == 1 ? QString() : QString::number(i));
        const QFileInfo info(earlier);
        if (!info.exists() && !info.isSymLink())
            break;
        QFile e(earlier);
        if (!info.isSymLink() && OpenDataFile(e, QIODevice::ReadOnly) && e.readAll() == bytes)
            return earlier;
    }
    const QString copy = DamagedCopyName(path);
    return copyFileWhole(path, copy, error) ? copy : QString();
}

bool WriteLinesOrReport(AppContext& ctx, const QString& path, const QStringList& lines) {
    LegacyTextWriter w;
    for (const QString& line : lines)
        w.writeLine(line);
    QString error;
    if (w.save(path, false, &error))
        return true;
    ReportFileProblem(ctx, QStringLiteral("write"), path, error);
    return false;
}

} // namespace bv
