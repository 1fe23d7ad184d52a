#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace bv {

// The keys of a record file's records, so that a question asked of every record
// shown does not read and decode the whole file each time. The keys are read
// again whenever the file may have been written since, by this program or
// another: its identity, size, change times differ, or it was changed so
// shortly before it was read that a later write could leave the same times
// (its bytes are then compared with those the keys came from).
class RecordFileIndex {
public:
    // The key a record stands for; an empty text for none.
    using KeyOf = std::function<QString(const QByteArray& record)>;

    RecordFileIndex(int recordLength, KeyOf keyOf);

    // Whether a record of the file at path stands for key (a missing file has none).
    bool contains(const QString& path, const QString& key);
    // Forgets the keys: the next question reads the file.
    void drop();

private:
    // What the file system tells of a file without reading it.
    struct Stamp {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modified = 0; // nanoseconds
        qint64 changed = 0;  // nanoseconds
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& path);
    void readKeys(const QString& path);

    int length_;
    KeyOf keyOf_;
    QString path_;
    Stamp stamp_;
    bool settled_ = false;
    bool read_ = false;
    QList<QByteArray> records_;
    QSet<QString> keys_;
};

} // namespace bv
