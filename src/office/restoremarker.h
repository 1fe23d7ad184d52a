#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The marker a restore leaves in the data folder while it puts the staged
// files in place: what it restores into and which files. Read at the next
// start, it is followed only where every path stays inside the data folder.
namespace bv {

// The marker's name in the data folder, the folder the files are copied into
// before any live file is touched, and the start of the folders that keep the
// files a restore replaced.
inline const QString RestoreMarkerName = QStringLiteral("Restore.marker");
inline const QString RestoreStagingName = QStringLiteral("Restore Staging");
inline const QString PreRestorePrefix = QStringLiteral("PreRestore");

// The folder restored into, the staging folder, the PreRestore folder, and
// the files relative to the first two.
struct RestoreMarker {
    QString target;
    QString staging;
    QString preRestore;
    QStringList files;
};
QByteArray EncodeRestoreMarker(const RestoreMarker& marker);
// The marker's bytes read and checked against the data folder: the target must
// lie inside it (after links), the staging folder be its "Restore Staging",
// the PreRestore folder one directly inside it, and every file stay inside its
// folders (no absolute path, no "..", no link on the way, no link staged).
// nullopt, with refusal saying why, for anything else.
std::optional<RestoreMarker> ReadRestoreMarker(const QByteArray& bytes, const QString& dataRoot,
                                               QString* refusal = nullptr);

// A name holding a control character, which no restored file may have.
bool HasControlCharacter(const QString& name);

} // namespace bv
