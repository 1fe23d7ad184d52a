#pragma once

#include "core/files/filesync.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <vector>

namespace bv::test {

// Follows the program's writes and syncs in order: a posting's journal may
// only be removed once every file written since the posting began is on the
// disk (synced itself, or its filesystem synced), and every rename and
// removal too (its folder synced, or its filesystem).
class SyncOrder {
public:
    // Takes the next event; the problems it shows are added to problems().
    void note(const FileEvent& e) {
        const bool journal = isJournal(e.path);
        switch (e.kind) {
        case FileEventKind::Begin:
            data_.clear(); // what was written before is not the posting's
            entries_.clear();
            break;
        case FileEventKind::Write:
            if (!journal)
                data_.insert(e.path, e.device);
            break;
        case FileEventKind::Rename:
            if (data_.contains(e.from)) {
                renamedUnsynced_ << QFileInfo(e.path).fileName();
                data_.insert(e.path, data_.take(e.from));
            }
            entries_.insert(e.path, e.device);
            break;
        case FileEventKind::Remove:
            if (!journal) {
                data_.remove(e.path);
                entries_.insert(e.path, e.device);
                break;
            }
            ++journalsRemoved_;
            for (auto it = data_.cbegin(); it != data_.cend(); ++it)
                problems_ << QFileInfo(it.key()).fileName() + " not on the disk when " + e.path +
                                 " was removed";
            for (auto it = entries_.cbegin(); it != entries_.cend(); ++it)
                problems_ << "the entry of " + QFileInfo(it.key()).fileName() +
                                 " not on the disk when " + e.path + " was removed";
            data_.clear();
            entries_.clear();
            break;
        case FileEventKind::SyncFile:
            data_.remove(e.path);
            break;
        case FileEventKind::SyncFolder:
            entries_.removeIf(
                [&](const auto& it) { return QFileInfo(it.key()).absolutePath() == e.path; });
            break;
        case FileEventKind::SyncFileSystem:
            data_.removeIf([&](const auto& it) { return it.value() == e.device; });
            entries_.removeIf([&](const auto& it) { return it.value() == e.device; });
            break;
        }
        if (e.kind == FileEventKind::SyncFile || e.kind == FileEventKind::SyncFolder ||
            e.kind == FileEventKind::SyncFileSystem)
            ++syncs_;
    }
    // One line for each file or entry still unsynced when a journal was removed.
    QStringList problems() const {
        QStringList out = problems_;
        out.sort();
        return out;
    }
    int journalsRemoved() const { return journalsRemoved_; }
    int syncs() const { return syncs_; }
    // Files renamed into place before their bytes were on the disk: without a
    // journal to take them back, a crash may leave them short.
    QStringList renamedUnsynced() const { return renamedUnsynced_; }
    // Files and entries written since the last journal's removal (or the
    // start) and not yet on the disk.
    QStringList unsynced() const {
        QStringList out;
        for (auto it = data_.cbegin(); it != data_.cend(); ++it)
            out << QFileInfo(it.key()).fileName();
        for (auto it = entries_.cbegin(); it != entries_.cend(); ++it)
            out << "the entry of " + QFileInfo(it.key()).fileName();
        out.sort();
        return out;
    }

private:
    static bool isJournal(const QString& path) {
        return QFileInfo(path).fileName().compare("POSTING.JNL", Qt::CaseInsensitive) == 0;
    }
    QHash<QString, uint64_t> data_;    // file -> filesystem
    QHash<QString, uint64_t> entries_; // renamed or removed -> filesystem
    QStringList problems_;
    QStringList renamedUnsynced_;
    int journalsRemoved_ = 0;
    int syncs_ = 0;
};

// Where the first event of that kind on the file (or folder) stands in the
// log; events.size() when there is none.
inline std::size_t FirstEventAt(const std::vector<FileEvent>& events, FileEventKind kind,
                                const QString& path) {
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind == kind && QFileInfo(events[i].path) == QFileInfo(path))
            return i;
    }
    return events.size();
}

// What the events before the one at end wrote, renamed or removed and had not
// yet made durable there (SyncOrder::unsynced), joined for a test's message.
inline QString UnsyncedBefore(const std::vector<FileEvent>& events, std::size_t end) {
    SyncOrder order;
    for (std::size_t i = 0; i < end && i < events.size(); ++i)
        order.note(events[i]);
    return order.unsynced().join(QStringLiteral(", "));
}

// The order of the writes and syncs made while it lives (see SyncOrder).
class SyncOrderCheck {
public:
    QStringList problems() const { return replay().problems(); }
    // Journals removed while it lived.
    int journalsRemoved() const { return replay().journalsRemoved(); }
    // Syncs of files, folders and filesystems while it lived.
    int syncs() const { return replay().syncs(); }
    QStringList renamedUnsynced() const { return replay().renamedUnsynced(); }
    QStringList unsynced() const { return replay().unsynced(); }

private:
    SyncOrder replay() const {
        SyncOrder order;
        for (const FileEvent& e : log_.events())
            order.note(e);
        return order;
    }
    FileEventLog log_;
};

} // namespace bv::test
