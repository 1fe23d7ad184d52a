#pragma once

#include "core/files/layouts/fieldwalk.h"
#include "core/files/layouts/storedfields.h"

#include <type_traits>

// Field runs that several record layouts share at the same offsets.
namespace bv::codec {

// Number through postal code (bytes 0..90) open every student, names and family record.
template <class Io, class R> void walkAddressHead(Io& io, R& r) {
    io.i16(0, r.Number);
    io.text(2, 30, r.Name);
    io.text(32, 30, r.Address);
    io.text(62, 15, r.City);
    io.text(77, 4, r.State);
    io.text(81, 10, r.PostalCode);
}

// Student and names records go on alike up to the grade (bytes 91..168); only the first two
// phones are named differently.
template <class Io, class R, class Phone>
void walkPersonHead(Io& io, R& r, Phone& phoneA, Phone& phoneB) {
    walkAddressHead(io, r);
    io.text(91, 30, r.Guardian);
    io.text(121, 12, phoneA);
    io.text(133, 12, phoneB);
    io.text(145, 12, r.Phone3);
    io.f64(StudentAt::BirthDate, r.BirthDate); // names records alike
    io.text(StudentAt::Age, 2, r.Age);
    io.text(167, 2, r.Grade);
}

// The class slots come before the measurements, so a record with more slots has the
// measurements, balances and statuses further on.
constexpr int studentMeasurementsAt(std::size_t classSlots) {
    return 267 + 2 * static_cast<int>(classSlots);
}
constexpr int studentBalancesAt(std::size_t classSlots) {
    return studentMeasurementsAt(classSlots) + 9 * 4;
}
constexpr int studentStatusesAt(std::size_t classSlots) {
    return studentBalancesAt(classSlots) + 21 * 8;
}
constexpr int studentBodyEnd(std::size_t classSlots) {
    return studentStatusesAt(classSlots) + 21;
}

// A student record, old or new, up to the statuses; the tail after them differs.
template <class Io, class R> void walkStudentBody(Io& io, R& r) {
    walkPersonHead(io, r, r.Phone1, r.Phone2);
    io.currency(StudentAt::Tuition, r.Tuition);
    io.i16(177, r.FamilyNumber);
    io.text(179, 4, r.Codes);
    io.text(183, 4, r.Year);
    io.text(187, 64, r.Misc);
    io.f64(251, r.PrevStatementDate);
    io.currency(259, r.PrevStatementAmount);
    io.i16s(267, r.Classes);
    io.texts(studentMeasurementsAt(r.Classes.size()), 4, r.Measurements);
    io.currencies(studentBalancesAt(r.Classes.size()), r.Balances);
    io.texts(studentStatusesAt(r.Classes.size()), 1, r.Statuses);
}

// A names record, old or new, up to the statuses (bytes 0..523); only the spare after them
// differs in width.
template <class Io, class R> void walkNonStudBody(Io& io, R& r) {
    walkPersonHead(io, r, r.HomePhone, r.WorkPhone);
    io.f64(169, r.DateEntered);
    io.i16(177, r.FamilyNumber);
    io.text(179, 4, r.Codes);
    io.text(183, 4, r.YearEntered);
    io.text(187, 64, r.Comments);
    io.i16s(251, r.CarriedNumbers);
    io.text(283, 52, r.EMail);
    io.currencies(335, r.Balances);
    io.texts(503, 1, r.Statuses);
}
constexpr int NonStudBodyEnd = 524;

// A transaction record, old or new: the apportioning slots, and so everything after the
// method, move with the record's slot count.
template <class Io, class R> void walkTransaction(Io& io, R& r) {
    using T = TransactionAt;
    io.f64(T::TransDate, r.TransDate);
    io.i16(T::AccountRef, r.AccountRef);
    io.typedText(T::Reference, 16, r.Reference, r.keptBytes);
    io.currency(T::TotalPaid, r.TotalPaid);
    io.i16(T::Category, r.Category);
    io.currency(T::Amount, r.Amount);
    io.currency(T::Tax, r.Tax);
    io.typedText(T::Memo, 12, r.Memo, r.keptBytes);
    io.i16(T::Method, r.Method);
    constexpr int Slots = std::remove_cvref_t<R>::ApportionSlots;
    io.i16s(66, r.ApportionClass);
    io.currencies(66 + 2 * Slots, r.ApportionAmount);
    io.text(66 + 10 * Slots, 4, r.Spare);
}

} // namespace bv::codec
