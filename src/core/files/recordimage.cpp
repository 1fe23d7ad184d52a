#include "core/files/recordimage.h"

#include "core/files/wholerecords.h"

#include <QFileInfo>

namespace bv {

RecordFileImage::RecordFileImage(const RecordFile* file, int length) : length_(length) {
    // A file held as missing is passed over as one: no records.
    if (!file || file->heldAsMissing())
        return;
    // Read once at its opening, where it was checked; else read (and checked) now.
    auto all = file->recordLength() == length ? file->keptWholeRead() : std::nullopt;
    if (!all)
        all = ReadRecordBlock(file->path(), length);
    if (all) {
        sizeOnDisk_ = QFileInfo(file->path()).size();
        read_ = std::move(*all);
        bytes_ = read_;
    }
}

} // namespace bv
