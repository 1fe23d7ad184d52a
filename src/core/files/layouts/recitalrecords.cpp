/*
 * Converts performance labels and dances between fixed-width records and their structs. Each
 * decode has an encode that repeats its offsets by hand, so a moved field must be changed in both.
 */
#include "core/files/layouts/recitalrecords.h"

#include "core/files/recordcodec.h"

namespace bv {

using namespace codec;

PerformanceLabel PerformanceLabel::decode(const QByteArray& b) {
    PerformanceLabel p;
    p.Label = getText(b, 0, 60);
    return p;
}

QByteArray PerformanceLabel::encode() const {
    QByteArray b = blankRecord(Length);
    putText(b, 0, 60, Label);
    return b;
}

namespace {
constexpr int ClassOffset = 77;
constexpr int CastOffset = 182;
// The cast list closes the record: 182 + 2 * 81 = 344.
static_assert(CastOffset + 2 * DanceRecord::CastSlots == DanceRecord::Length);
} // namespace

DanceRecord DanceRecord::decode(const QByteArray& b) {
    DanceRecord d;
    d.DanceName = getText(b, 0, 25);
    d.DanceNumber = getI16(b, 25);
    d.Costume = getText(b, 27, 30);
    d.CostumeSource = getText(b, 57, 20);
    // Slot 0 is stored too, so class 1 stands at byte 79 and the five slots end at 87, where the
    // music starts.
    for (int i = 0; i < ClassSlots; ++i)
        d.Classes[i] = getI16(b, ClassOffset + 2 * i);
    d.Music = getText(b, 87, 25);
    d.Comments = getText(b, 112, 70);
    for (int i = 0; i < CastSlots; ++i)
        d.Cast[i] = getI16(b, CastOffset + 2 * i);
    return d;
}

QByteArray DanceRecord::encode() const {
    QByteArray b = blankRecord(Length);
    putText(b, 0, 25, DanceName);
    putI16(b, 25, DanceNumber);
    putText(b, 27, 30, Costume);
    putText(b, 57, 20, CostumeSource);
    for (int i = 0; i < ClassSlots; ++i)
        putI16(b, ClassOffset + 2 * i, Classes[i]);
    putText(b, 87, 25, Music);
    putText(b, 112, 70, Comments);
    // Unused slot 0 is written back as read, which keeps student 1 of the cast at byte 184.
    for (int i = 0; i < CastSlots; ++i)
        putI16(b, CastOffset + 2 * i, Cast[i]);
    return b;
}

} // namespace bv
