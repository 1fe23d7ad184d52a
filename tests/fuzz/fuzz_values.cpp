// Val, the whole-number conversions, the format patterns and the dates take any
// text or number without overflow; a date read is written and read back the same.
#include "core/values/legacy.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace bv::legacy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const double number = in.ConsumeFloatingPoint<double>();
    const double day = in.ConsumeFloatingPoint<double>();
    // Taken last because it uses up all remaining bytes. Going through c_str() ends the text at
    // the first zero byte.
    const QString text = QString::fromLatin1(in.ConsumeRemainingBytesAsString().c_str());

    const double v = Val(text);
    (void)leadingNumberText(text);
    // Runs the same conversions on a number read from text and on one built directly from the
    // input, so large magnitudes don't depend on the text spelling them out.
    for (double x : {v, number}) {
        (void)roundHalfEven(x);
        (void)toInt16HalfEven(x);
        (void)intFloor(x);
        for (const char* pattern :
             {"###0.00", "#,##0.00", "00000", "00.00", "0.00", "#,##0", "0", "00", "000",
              "$#,##0.00"})
            (void)formatNumber(x, QString::fromLatin1(pattern));
    }

    if (const auto date = parseDate(text)) {
        // The four-digit year keeps the century, which a two-digit pattern would lose on the way
        // back.
        const auto back = parseDate(formatDate(*date, QStringLiteral("mm/dd/yyyy")));
        if (!back || *back != *date)
            std::abort();
    }
    const QDateTime when = dateTimeFromDayNumber(day);
    (void)dateFromDayNumber(day);
    // Results are dropped: only a crash or a sanitizer report can fail these calls.
    for (const char* pattern : {"mm-dd-yy", "mmm dd yyyy", "dddd, mmm d, yyyy", "hh:mm AM/PM"})
        (void)formatDateTime(when, QString::fromLatin1(pattern));
    (void)toDayNumber(when);
    (void)fromCp1252(toCp1252(text));
    return 0;
}
