/*
 * Turns typed and stored statement dates into checked or formatted ones, falling back to the typed
 * text or today, and saves the please-return switch.
 */
#include "receivables/statementsettings.h"

#include "core/settings.h"
#include "core/values/legacy.h"

namespace bv {

QString FormatTypedDate(const ProgramState& state, const QString& typed) {
    const auto date = legacy::parseDate(typed);
    return date ? legacy::formatDate(*date, state.config.DateFormat) : typed;
}

TypedDate CheckTypedDate(const QString& typed) {
    // Length is tested first: "1/5/2024" has 8 characters and is TooShort, though it may read as a
    // date.
    if (typed.size() <= 9)
        return TypedDate::TooShort;
    return legacy::isDate(typed) ? TypedDate::Accepted : TypedDate::NotADate;
}

QString TodayStatementDate(AppContext& ctx) {
    return legacy::formatDate(ctx.clock().today(), ctx.state.config.DateFormat);
}

QDate StatementDay(AppContext& ctx) {
    const auto date = legacy::parseDate(ctx.state.config.StatementDate);
    return date ? *date : ctx.clock().today();
}

bool SetPleaseReturn(AppContext& ctx, bool on) {
    ConfigState& c = ctx.state.config;
    c.PleaseReturnOn = on ? 1 : 0;
    // The number and its text in slot 9 must agree before the save.
    c.ConfigOptions[9] = QString::number(c.PleaseReturnOn);
    return SaveConfiguration(ctx);
}

} // namespace bv
