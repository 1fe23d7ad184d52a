#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace bv {

// One performance of PERFORMS.DAT; the record number is the performance number.
struct PerformanceLabel {
    static constexpr int Length = 60;

    QString Label; // 60

    static PerformanceLabel decode(const QByteArray& bytes);
    QByteArray encode() const;
};

// One dance of a performance's dance file (<n>PERFORM.DAT); the record
// number is the dance's position.
struct DanceRecord {
    static constexpr int Length = 344;
    static constexpr int ClassSlots = 5; // index 0 unused, 1..4 classes
    static constexpr int CastSlots = 81; // index 0 unused, 1..80 student numbers

    QString DanceName; // 25
    int16_t DanceNumber = 0;
    QString Costume;       // 30
    QString CostumeSource; // 20
    std::array<int16_t, ClassSlots> Classes{};
    QString Music;    // 25
    QString Comments; // 70
    std::array<int16_t, CastSlots> Cast{};

    static DanceRecord decode(const QByteArray& bytes);
    QByteArray encode() const;
};

} // namespace bv
