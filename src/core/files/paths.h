#pragma once

#include <QString>

namespace bv {

// File and folder names in the data and program folders are matched ignoring
// letter case: the existing entry's spelling wins, a new one gets the given spelling.
QString resolveCase(const QString& folder, const QString& name);
// Joins a folder and a relative path of several parts, resolving case at each step.
QString resolvePath(const QString& folder, const QString& relative);
bool pathExists(const QString& path);
bool folderExists(const QString& path);

// Writes a whole file through a temporary file, flushed and renamed over the old one,
// so that a crash leaves the old file or the new one, never half of each.
// ownerOnly: created readable by the owner only (passwords, card, bank, mail settings).
bool replaceFileAtomically(const QString& path, const QByteArray& data, bool ownerOnly = false,
                           QString* error = nullptr);

} // namespace bv
