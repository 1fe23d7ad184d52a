#pragma once

#include "core/files/recordcodec.h"
#include "core/flow.h"
#include "core/files/recordfile.h"
#include "core/values/currency.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstring>

namespace bv {

// A record file read whole once for passes over it. Each pass changes the few
// fields it computes where they stand; write() then puts back the records whose
// bytes are no longer what was read, in file order, neighbours with one write.
// So the file ends as if every record had been decoded, changed and written
// back by each pass in turn.
class RecordFileImage {
public:
    // A file that cannot be read gives an empty image: passed over, as each of
    // its records would be.
    RecordFileImage(const RecordFile* file, int length);

    int count() const { return static_cast<int>(bytes_.size() / length_); }
    // Where record pos (1..count) starts in bytes().
    int at(int pos) const { return (pos - 1) * length_; }
    const QByteArray& bytes() const { return bytes_; }
    QByteArray record(int pos) const { return bytes_.mid(at(pos), length_); }
    // The file's size when read or last written: another program that added a
    // record since has made the image stale.
    qint64 sizeOnDisk() const { return sizeOnDisk_; }

    // Field changes; the image is copied only when a byte really changes.
    void setI16(int off, int16_t v) {
        if (codec::getI16(bytes_, off) != v)
            codec::putI16(bytes_, off, v);
    }
    void setCurrency(int off, Currency v) {
        if (codec::getCurrency(bytes_, off) != v)
            codec::putCurrency(bytes_, off, v);
    }
    // A field's stored bytes, as encoded.
    void setBytes(int off, const QByteArray& field) {
        // Compared here: a field is a few bytes, set for every record of a pass.
        const char* at = bytes_.constData() + off;
        const char* to = field.constData();
        qsizetype same = 0;
        while (same < field.size() && at[same] == to[same])
            ++same;
        if (same < field.size())
            std::memcpy(bytes_.data() + off, to, static_cast<std::size_t>(field.size()));
    }

    // A failed write is reported by failed (given the first position of the
    // write and the file's error), and nothing after it is written.
    template <class Failed> Flow write(RecordFile* file, Failed failed) {
        if (!file || read_.constData() == bytes_.constData())
            return Flow::Continue;
        const int n = count();
        int pos = 1;
        while (pos <= n) {
            if (!changed(pos)) {
                ++pos;
                continue;
            }
            const int first = pos;
            QList<QByteArray> run;
            while (pos <= n && changed(pos))
                run.append(record(pos++));
            if (!file->writeRun(first, run))
                return failed(first, file->errorString());
        }
        read_ = bytes_;
        return Flow::Continue;
    }

private:
    bool changed(int pos) const {
        return std::memcmp(read_.constData() + at(pos), bytes_.constData() + at(pos), length_) != 0;
    }

    int length_;
    qint64 sizeOnDisk_ = -1;
    QByteArray read_;  // as the file holds them
    QByteArray bytes_; // as the passes leave them
};

} // namespace bv
