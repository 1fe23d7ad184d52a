/*
 * Keeps labels in step with the program's income date: a shared follower reads the date from the
 * state and passes it to each window's own formatting.
 */
#include "core/windows/incomedatelabel.h"

#include "core/values/legacy.h"

#include <QLabel>

namespace bv {

QString incomeDateText(const QDate& date) {
    return legacy::formatDate(date, QStringLiteral("mmm dd yyyy"));
}

bool incomeDateIsToday(const AppContext& ctx) {
    const QDate d = ctx.state.incomeDate();
    // With no valid date picked, or no clock to compare with, the date counts as today.
    return !d.isValid() || !ctx.services.clock || d == ctx.services.clock->today();
}

void followIncomeDate(AppContext& ctx, QObject* owner,
                      std::function<void(const QDate& date, bool isToday)> update) {
    auto apply = [&ctx, update](const QDate&) {
        update(ctx.state.incomeDate(), incomeDateIsToday(ctx));
    };
    // The first call fills the label at once, as the signal comes only with a later change.
    apply(ctx.state.incomeDate());
    // With owner as the context, Qt drops the connection when the label is destroyed.
    QObject::connect(&ctx.state, &ProgramState::incomeDateChanged, owner, apply);
}

void followIncomeDateOnRecordWindow(AppContext& ctx, QLabel* label) {
    followIncomeDate(ctx, label, [label](const QDate& date, bool isToday) {
        if (isToday) {
            label->clear();
            label->hide();
        } else {
            label->setText(QStringLiteral("Income Date = ") + incomeDateText(date));
            label->show();
        }
    });
}

void followIncomeDateOnLedger(AppContext& ctx, QLabel* label) {
    followIncomeDate(ctx, label, [label](const QDate& date, bool isToday) {
        if (isToday)
            label->clear();
        else
            label->setText(QStringLiteral("Income Date\n") + incomeDateText(date));
    });
}

} // namespace bv
