/*
 * Writes a restore's marker as text and reads it back, refusing any text whose paths could carry a
 * rename outside the data folder. The text is UTF-8 lines: a fixed heading, the target, staging
 * and PreRestore folders, then one relative path for each file. Writing checks nothing; reading
 * checks first the shape, then the three folders, then each file under all three. Folders are
 * compared with links resolved, and the nearest existing folder stands in for one that is not
 * there yet.
 */
#include "office/restoremarker.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace bv {

namespace {

const QString kMarkerHeading = QStringLiteral("Brelvano restore 1");

// The folder itself when it exists, else the nearest folder above it that
// does, with links resolved; empty when nothing of the path exists.
QString canonicalOfNearest(const QString& path) {
    // canonicalFilePath gives an empty string for a path that does not exist, so the loop climbs
    // first. With only /data there, /data/PreRestore X/Sub takes three tries and gives /data.
    QString p = QDir::cleanPath(path);
    for (;;) {
        const QFileInfo fi(p);
        if (fi.exists())
            return fi.canonicalFilePath();
        // The root is its own parent, and that ends the loop.
        const QString up = fi.absolutePath();
        if (up == p)
            return QString();
        p = up;
    }
}

// The added slash keeps out a neighbour with a longer name: /data2/x begins with /data but does
// not lie inside it.
bool inside(const QString& canonical, const QString& folder) {
    return !canonical.isEmpty() &&
           (canonical == folder || canonical.startsWith(folder + QLatin1Char('/')));
}

// A relative path as the restore writes them: "NAME" or "Sub Folder/NAME".
bool plainRelative(const QString& rel) {
    if (rel.isEmpty() || rel.startsWith(QLatin1Char('/')) || HasControlCharacter(rel) ||
        rel.contains(QLatin1Char('\\')))
        return false;
    // Empty parts are kept by the split, so "A/" gives "A" and "" and is refused below, as "A/B/C"
    // is for its three parts.
    const QStringList parts = rel.split(QLatin1Char('/'));
    if (parts.size() > 2)
        return false;
    return std::none_of(parts.begin(), parts.end(), [](const QString& part) {
        return part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..");
    });
}

} // namespace

// Line feeds count as control characters. A name holding one would read back from the marker as
// two entries.
bool HasControlCharacter(const QString& name) {
    return std::any_of(name.begin(), name.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

QByteArray EncodeRestoreMarker(const RestoreMarker& m) {
    QStringList lines{kMarkerHeading, m.target, m.staging, m.preRestore};
    lines << m.files;
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

std::optional<RestoreMarker> ReadRestoreMarker(const QByteArray& bytes, const QString& dataRoot,
                                               QString* refusal) {
    // The caller's text is written only here, so it stays as it was when the marker is accepted.
    auto refuse = [refusal](const QString& why) -> std::optional<RestoreMarker> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // The closing line feed leaves one empty entry after the split, dropped here. A second one
    // would stay as an empty file name, which plainRelative refuses.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() < 4 || lines[0] != kMarkerHeading)
        return refuse(QStringLiteral("It is not a restore marker, or it is damaged."));
    RestoreMarker m{lines[1], lines[2], lines[3], lines.mid(4)};
    const QString root = QFileInfo(dataRoot).canonicalFilePath();
    if (root.isEmpty())
        return refuse(QStringLiteral("The data folder can not be found."));
    const auto outside = [](const QString& what, const QString& path) {
        return QStringLiteral("It names ") + what + QStringLiteral(" outside the data folder: ") +
               QDir::toNativeSeparators(path);
    };
    for (const QString* folder : {&m.target, &m.staging, &m.preRestore}) {
        if (!QDir::isAbsolutePath(*folder) || HasControlCharacter(*folder))
            return refuse(outside(QStringLiteral("a folder"), *folder));
    }
    // The target is the data folder or a folder in it, links resolved.
    const QString target = QFileInfo(m.target).canonicalFilePath();
    if (!QFileInfo(m.target).isDir() || !inside(target, root))
        return refuse(outside(QStringLiteral("a folder"), m.target));
    // The staging and PreRestore folders are the restore's own, directly in the data folder.
    const QFileInfo staging(QDir::cleanPath(m.staging));
    // The parent is resolved rather than the folder itself, so a staging folder that is gone still
    // passes if its place is right.
    if (staging.fileName() != RestoreStagingName ||
        QFileInfo(staging.absolutePath()).canonicalFilePath() != root ||
        (staging.exists() && (staging.isSymLink() || !staging.isDir())))
        return refuse(outside(QStringLiteral("a folder"), m.staging));
    const QFileInfo pre(QDir::cleanPath(m.preRestore));
    if (!pre.fileName().startsWith(PreRestorePrefix) ||
        QFileInfo(pre.absolutePath()).canonicalFilePath() != root ||
        (pre.exists() && (pre.isSymLink() || !pre.isDir())))
        return refuse(outside(QStringLiteral("a folder"), m.preRestore));
    const QString stagingRoot = canonicalOfNearest(m.staging);
    // While the PreRestore folder is not there, this and the nearest folder of each file both come
    // out as the data folder, so the comparison below still holds.
    const QString preRoot = canonicalOfNearest(m.preRestore);
    for (const QString& rel : m.files) {
        if (!plainRelative(rel))
            return refuse(outside(QStringLiteral("a file"), rel));
        // The folders each file goes through stay where they are named, links resolved.
        const QString live = QDir(m.target).filePath(rel);
        const QString staged = QDir(m.staging).filePath(rel);
        const QString aside = QDir(m.preRestore).filePath(rel);
        if (!inside(canonicalOfNearest(QFileInfo(live).absolutePath()), target))
            return refuse(outside(QStringLiteral("a file"), live));
        // A restore only writes into folders that are there.
        if (!QFileInfo(QFileInfo(live).absolutePath()).isDir())
            return refuse(QStringLiteral("It names a folder that is not there: ") +
                          QDir::toNativeSeparators(QFileInfo(live).absolutePath()));
        if (!inside(canonicalOfNearest(QFileInfo(staged).absolutePath()), stagingRoot))
            return refuse(outside(QStringLiteral("a file"), staged));
        if (!inside(canonicalOfNearest(QFileInfo(aside).absolutePath()), preRoot))
            return refuse(outside(QStringLiteral("a file"), aside));
        // What is put in place is a plain file the restore copied, never a link.
        const QFileInfo stagedInfo(staged);
        // A staged file that is missing passes: a run that stopped partway has already renamed
        // some into place.
        if (stagedInfo.isSymLink() || (stagedInfo.exists() && !stagedInfo.isFile()))
            return refuse(QStringLiteral("It would put something other than a file in place: ") +
                          QDir::toNativeSeparators(staged));
    }
    return m;
}

} // namespace bv
