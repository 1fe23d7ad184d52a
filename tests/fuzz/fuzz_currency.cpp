// Currency reads any text as an amount or as none, and no operation on any
// stored amount overflows or divides by zero.
#include "core/values/currency.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <cstdint>
#include <cstdlib>

using bv::Currency;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const Currency a = Currency::fromRaw(in.ConsumeIntegral<int64_t>());
    const Currency b = Currency::fromRaw(in.ConsumeIntegral<int64_t>());
    const int64_t n = in.ConsumeIntegral<int64_t>();
    const int64_t d = in.ConsumeIntegral<int64_t>();
    const QString rate = QString::fromLatin1(in.ConsumeRandomLengthString(64).c_str());
    const QString text = QString::fromLatin1(in.ConsumeRemainingBytesAsString().c_str());

    if (const auto parsed = Currency::parse(text)) {
        // What is shown of an amount reads back as the same amount.
        const auto back = Currency::parse(parsed->toPlain());
        if (!back || *back != *parsed)
            std::abort();
    }
    (void)Currency::fromLeadingNumber(text);
    (void)bv::ExactDecimal::parse(text);

    for (Currency x : {a, b}) {
        (void)(a + b);
        (void)(a - b);
        (void)(-x);
        (void)x.times(n);
        (void)x.mulDiv(n, d);
        (void)x.timesRate(rate);
        (void)x.divideByOnePlusRate(rate);
        (void)x.roundToCents();
        (void)x.roundToCentsEven();
        // The most negative amount has no positive twin and is no amount to read.
        const auto plain = Currency::parse(x.toPlain());
        if (x.raw() != INT64_MIN && (!plain || *plain != x))
            std::abort();
        (void)x.toFixed2();
        (void)x.toGrouped2();
    }
    return 0;
}
