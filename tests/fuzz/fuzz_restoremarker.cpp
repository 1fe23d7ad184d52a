// The restore marker's reader takes any file: it refuses it, or what it accepts
// stays inside the data folder and reads back the same once written.
#include "office/restoremarker.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

// A data folder with a year, a location and a sub-folder for paths to name.
const QString& dataRoot() {
    static QTemporaryDir dir;
    static const bool made = QDir().mkpath(dir.filePath(QStringLiteral("2000-01/STUDIO1/CC Transactions")));
    (void)made;
    static const QString root = QFileInfo(dir.path()).canonicalFilePath();
    return root;
}

bool inside(const QString& path, const QString& root) {
    const QString c = QFileInfo(path).canonicalFilePath();
    return c == root || c.startsWith(root + QLatin1Char('/'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString& root = dataRoot();
    // In inputs whose first byte is odd, "@" stands for the data folder, so that
    // markers naming its real folders reach the checks past the folders.
    QByteArray input = bytes;
    if (!bytes.isEmpty() && (bytes[0] & 1))
        input = bytes.mid(1).replace('@', root.toUtf8());
    QString refusal;
    const auto marker = bv::ReadRestoreMarker(input, root, &refusal);
    if (!marker) {
        if (refusal.isEmpty())
            std::abort();
        return 0;
    }
    if (!inside(marker->target, root))
        std::abort();
    for (const QString& rel : marker->files) {
        if (!inside(QFileInfo(QDir(marker->target).filePath(rel)).absolutePath(), root))
            std::abort();
    }
    const auto again = bv::ReadRestoreMarker(bv::EncodeRestoreMarker(*marker), root);
    if (!again || again->files != marker->files || again->target != marker->target)
        std::abort();
    return 0;
}
