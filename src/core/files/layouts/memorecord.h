#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace bv {

// One memo of sMemo.dat (students) or fMemo.dat (families), keyed by number.
struct MemoRecord {
    static constexpr int Length = 300;

    int16_t Number = 0;
    QString Memo; // 298

    static MemoRecord decode(const QByteArray& bytes);
    QByteArray encode() const;
};

} // namespace bv
