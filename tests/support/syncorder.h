#pragma once

#include "core/files/filesync.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace bv::test {

// Watches the order of the program's writes and syncs while it lives: a
// posting's journal may only be removed once every file written since the
// last removal is on the disk (synced itself, or its filesystem synced), and
// every rename and removal too (its folder synced, or its filesystem).
class SyncOrderCheck {
public:
    // One line for each file or entry still unsynced when a journal was removed.
    QStringList problems() const {
        QStringList out;
        QHash<QString, uint64_t> data;    // file -> filesystem
        QHash<QString, uint64_t> entries; // renamed or removed -> filesystem
        for (const FileEvent& e : log_.events()) {
            const bool journal = isJournal(e.path);
            switch (e.kind) {
            case FileEventKind::Write:
                if (!journal)
                    data.insert(e.path, e.device);
                break;
            case FileEventKind::Rename:
                if (data.contains(e.from))
                    data.insert(e.path, data.take(e.from));
                entries.insert(e.path, e.device);
                break;
            case FileEventKind::Remove:
                if (!journal) {
                    data.remove(e.path);
                    entries.insert(e.path, e.device);
                    break;
                }
                for (auto it = data.cbegin(); it != data.cend(); ++it)
                    out << QFileInfo(it.key()).fileName() + " not on the disk when " + e.path +
                               " was removed";
                for (auto it = entries.cbegin(); it != entries.cend(); ++it)
                    out << "the entry of " + QFileInfo(it.key()).fileName() +
                               " not on the disk when " + e.path + " was removed";
                data.clear();
                entries.clear();
                break;
            case FileEventKind::SyncFile:
                data.remove(e.path);
                break;
            case FileEventKind::SyncFolder:
                entries.removeIf(
                    [&](const auto& it) { return QFileInfo(it.key()).absolutePath() == e.path; });
                break;
            case FileEventKind::SyncFileSystem:
                data.removeIf([&](const auto& it) { return it.value() == e.device; });
                entries.removeIf([&](const auto& it) { return it.value() == e.device; });
                break;
            }
        }
        out.sort();
        return out;
    }
    // Journals removed while it lived.
    int journalsRemoved() const {
        int n = 0;
        for (const FileEvent& e : log_.events())
            n += e.kind == FileEventKind::Remove && isJournal(e.path);
        return n;
    }
    // Syncs of files, folders and filesystems while it lived.
    int syncs() const {
        int n = 0;
        for (const FileEvent& e : log_.events())
            n += e.kind == FileEventKind::SyncFile || e.kind == FileEventKind::SyncFolder ||
                 e.kind == FileEventKind::SyncFileSystem;
        return n;
    }

private:
    static bool isJournal(const QString& path) {
        return QFileInfo(path).fileName().compare("POSTING.JNL", Qt::CaseInsensitive) == 0;
    }
    FileEventLog log_;
};

} // namespace bv::test
