#pragma once

#include "core/values/currency.h"

#include <array>

// The one rounding of the income reports' figures. A report prints each
// line's figures to the cent ("#,##0.00" rounds halves away from zero), and
// every total it prints is the sum of the figures printed above it, so that
// a column adds up on paper to its total line.
namespace bv {

// The amount as printed.
Currency PrintedCents(Currency amount);

// A line's net and tax as printed: the money taken (net plus tax) and the tax
// are rounded, the net is their difference, so the line adds across as well.
struct PrintedNetAndTax {
    Currency net;
    Currency tax;
    Currency total() const { return net + tax; }
};
PrintedNetAndTax PrintedCents(Currency net, Currency tax);

// Net and tax by category (0..30) and month (1..12), rounded cell by cell as
// above: the sums of a month, of a category and of the year are then sums of
// printed figures, and the by-month and by-category totals agree.
using CategoryMonthTable = std::array<std::array<Currency, 13>, 31>;
void RoundToPrintedCents(CategoryMonthTable& net, CategoryMonthTable& tax);

} // namespace bv
