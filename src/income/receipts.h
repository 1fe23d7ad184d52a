#pragma once

#include "core/appcontext.h"
#include "core/values/currency.h"

#include <QString>
#include <QStringList>

// The receipt of one payment, collected while the payment window allocates it
// and printed on the printer in the receipt's font (print job 59).
namespace bv {

struct PaymentReceipt {
    QString heading;         // line 0
    QStringList allocations; // lines 1, 2, ...; more than 21 are kept too
    bool totalShown = false; // the total was appended to the heading

    // Counter: the allocation lines collected.
    int count() const { return static_cast<int>(allocations.size()); }
    void clear() { *this = PaymentReceipt(); }
};

// Line 0, made before the first allocation is written: the income date,
// "  From: ", the first 27 characters of HandOverText, three blanks, the TOTAL
// label, for a check " #" and the reference, and two blanks.
QString ReceiptHeading(const ProgramState& state, const QString& totalLabel,
                       const QString& reference);

// After an allocation is written (the receipt option on): the total is
// appended to the heading at the first, and the line "Tr", the number with a
// leading blank, a blank, the category name, two blanks and the amount in the
// currency format right-aligned in 9 is added.
void AddReceiptLine(PaymentReceipt& receipt, Currency total, int number,
                    const QString& categoryName, Currency amount);

// ConfigOptions slot 3 ("Receipt=") is 1.
bool ReceiptOptionOn(const ProgramState& state);

// Prints the receipt: the centred location and year, "* * Receipt for
// Payment * *", the heading, the allocations three to a printed line, the
// signature line and "Thank You!"; then asks "Form Feed the Receipt?": Yes
// feeds the sheet out, No draws a dashed cut line and leaves the sheet open
// for the next receipt. HandOverText is cleared. False when nothing could be
// printed (no printer and no PDF file).
bool PrintPaymentReceipt(AppContext& ctx, const PaymentReceipt& receipt);

} // namespace bv
