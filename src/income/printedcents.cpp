#include "income/printedcents.h"

namespace bv {

Currency PrintedCents(Currency amount) {
    // Whole cents of the magnitude, half a cent up, in 128 bits so the ends cannot wrap.
    const __int128 raw = amount.raw();
    const __int128 magnitude = raw < 0 ? -raw : raw;
    __int128 cents = (magnitude + 50) / 100 * 100;
    if (raw < 0)
        cents = -cents;
    if (cents > INT64_MAX)
        cents = cents - 100; // the largest amount has no cent above it
    if (cents < INT64_MIN)
        cents = cents + 100;
    return Currency::fromRaw(static_cast<int64_t>(cents));
}

PrintedNetAndTax PrintedCents(Currency net, Currency tax) {
    const Currency total = PrintedCents(net + tax);
    const Currency printedTax = PrintedCents(tax);
    return {total - printedTax, printedTax};
}

void RoundToPrintedCents(CategoryMonthTable& net, CategoryMonthTable& tax) {
    for (std::size_t c = 0; c < net.size(); ++c)
        for (std::size_t m = 0; m < net[c].size(); ++m) {
            const PrintedNetAndTax printed = PrintedCents(net[c][m], tax[c][m]);
            net[c][m] = printed.net;
            tax[c][m] = printed.tax;
        }
}

} // namespace bv
