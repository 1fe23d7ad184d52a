#include "income/windows/postingwindows.h"

#include "core/windows/navigator.h"
#include "income/payments.h"

#include <QLineEdit>
#include <QSignalBlocker>

#include <QWidget>

namespace bv {

void LeavePostingWindow(AppContext& ctx, const QString& windowName) {
    ProgramState& st = ctx.state;
    Navigator* nav = ctx.navigator;
    if (!nav)
        return;
    if (st.handOver.CallerCode2 == QLatin1String("Ledger")) {
        const QString ledger = QStringLiteral("frmAcctLedger");
        nav->unload(ledger);
        st.handOver.CallerCode2.clear();
        if (QWidget* w = nav->window(ledger)) {
            w->show();
            w->raise();
            w->activateWindow();
        }
    } else {
        nav->returnToCaller(st.handOver.CallerCode == QLatin1String("S") ? QStringLiteral("S")
                                                                        : QStringLiteral("F"));
    }
    nav->unload(windowName);
}

Currency TakeTotalBox(AppContext& ctx, QLineEdit* box) {
    const auto value = PaymentTotal(box->text());
    if (!value) {
        ctx.dialogs().beep();
        const QSignalBlocker quiet(box);
        box->clear();
    }
    return value.value_or(Currency());
}

} // namespace bv
