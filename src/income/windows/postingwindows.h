#pragma once

#include "core/appcontext.h"
#include "core/windows/navigator.h"

#include "core/values/currency.h"

#include <QString>

class QLineEdit;

namespace bv {

// Registers a window of the income windows by name; each opening makes it
// afresh and runs its Form_Load.
template <class W> void RegisterLoadedWindow(Navigator& navigator, AppContext& ctx,
                                             const QString& name) {
    navigator.registerWindow(name, [&ctx] {
        auto* w = new W(ctx);
        w->Form_Load();
        return w;
    });
}

// A posting window leaves. Opened from the account ledger (CallerCode2
// "Ledger"), the ledger is made again from its files and shown, and
// CallerCode2 cleared; otherwise the student ("S") or family window takes
// over again. The posting window itself is unloaded.
void LeavePostingWindow(AppContext& ctx, const QString& windowName);

// The TOTAL box at each change of its text: a value outside 0.01..8000 beeps
// and empties the box (without another change event). The value taken; 0
// for an emptied box.
Currency TakeTotalBox(AppContext& ctx, QLineEdit* box);

} // namespace bv
