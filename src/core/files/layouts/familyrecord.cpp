/*
 * Converts the 460-byte family record to and from its fields by way of one field list. walk serves
 * decode, encode, the date check and the width lookup, so a changed offset or width reaches all
 * four together. decodeAccount has a short list of its own, which must be kept in step with walk
 * by hand.
 */
#include "core/files/layouts/familyrecord.h"

#include "core/files/layouts/sharedfields.h"
#include "core/files/layouts/storedfields.h"

namespace bv {

using namespace codec;

namespace {
// The offsets leave room for 21 balances of 8 bytes (262 + 168 = 430) and 21 one-character
// statuses (430 + 21 = 451).
constexpr int BalancesAt = 262;
constexpr int StatusesAt = 430;
constexpr int FlagsAt = 451;

constexpr auto walk = [](auto& io, auto& r) {
    walkAddressHead(io, r);
    io.text(91, 35, r.MailingName);
    io.text(126, 12, r.Phone1);
    io.text(138, 12, r.Phone2);
    io.text(150, 12, r.Phone3);
    io.currency(FamilyAt::Tuition, r.Tuition);
    io.text(FamilyAt::Misc, 60, r.Misc);
    io.i16(FamilyAt::MemberClasses, r.MemberClasses);
    io.f64(232, r.PrevStatementDate);
    io.currency(240, r.PrevStatementAmount);
    io.i16s(FamilyAt::Members, r.Members);
    io.currencies(BalancesAt, r.Balances);
    io.texts(StatusesAt, 1, r.Statuses);
    io.text(FlagsAt, 7, r.Flags);
    io.i16(FamilyAt::ClassMinutes, r.ClassMinutes);
};
} // namespace

FamilyRecord FamilyRecord::decode(const QByteArray& b) {
    return decodeFields<FamilyRecord>(b, walk);
}

FamilyRecord FamilyRecord::decodeAccount(const QByteArray& b) {
    return decodeFields<FamilyRecord>(b, [](auto& io, auto& r) {
        io.i16(0, r.Number);
        io.currencies(BalancesAt, r.Balances);
        io.texts(StatusesAt, 1, r.Statuses);
        io.text(FlagsAt, 7, r.Flags);
    });
}

int FamilyRecord::unstorableDateAt(const QByteArray& bytes) {
    return firstUnstorableDate<FamilyRecord>(bytes, walk);
}

int FamilyRecord::textWidth(QString FamilyRecord::*field) {
    // The width comes from the field's own entry in walk: MailingName gives 35.
    return textFieldWidth<FamilyRecord>(field, walk);
}

QByteArray FamilyRecord::encode() const {
    return encodeFields(*this, walk);
}

} // namespace bv
