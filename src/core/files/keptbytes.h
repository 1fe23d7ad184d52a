#pragma once

#include <QByteArray>
#include <utility>
#include <vector>

namespace bv::codec {

// The bytes of a record's text fields that read otherwise than they are
// stored (zero bytes, read as blanks), by offset, as read: a field written
// back with the text it was read as keeps them, so that a record read and
// written again keeps every byte. Empty for a record read without any.
class KeptBytes {
public:
    void keep(int off, QByteArray bytes) { fields_.emplace_back(off, std::move(bytes)); }
    const QByteArray* at(int off) const {
        for (const auto& [o, bytes] : fields_) {
            if (o == off)
                return &bytes;
        }
        return nullptr;
    }

private:
    std::vector<std::pair<int, QByteArray>> fields_;
};

} // namespace bv::codec
