#include "core/files/recordimage.h"

#include "core/files/wholerecords.h"

#include <QFileInfo>

namespace bv {

RecordFileImage::RecordFileImage(const RecordFile* file, int length) : length_(length) {
    // A file held as missing is passed over as one: no records.
    if (!file || file->heldAsMissing())
        return;
    if (auto all = ReadRecordBlock(file->path(), length)) {
        sizeOnDisk_ = QFileInfo(file->path()).size();
        read_ = std::move(*all);
        bytes_ = read_;
    }
}

} // namespace bv
