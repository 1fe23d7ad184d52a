#pragma once

#include <QIODevice>
#include <QString>

class QFile;

namespace bv::platform {

// open(2) of a file by its name that never waits on what is there: a named
// pipe with nobody at its other end holds a plain open for good. The name is
// opened non-blocking and kept only when it is a plain file, which then
// blocks as flags ask. The descriptor, or -1 with errno set; notPlain: the
// mode (st_mode) of what was there when it is no plain file, else 0; size:
// the length of the file opened.
int OpenPlainFile(const QString& path, int flags, int mode = 0666, unsigned* notPlain = nullptr,
                  qint64* size = nullptr);

// The same for a QFile read whole or appended to (ReadOnly, or WriteOnly with
// Append): the file is then read or written through that descriptor. A file
// that Append makes gets createMode.
bool OpenPlainFile(QFile& file, QIODevice::OpenMode mode, int createMode = 0666);

} // namespace bv::platform
