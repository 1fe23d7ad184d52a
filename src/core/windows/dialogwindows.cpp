#include "core/windows/dialogwindows.h"

#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/frmBusy.h"
#include "core/windows/frmFonts.h"
#include "core/windows/frmHelp.h"
#include "platform/dialogs.h"

#include <QLineEdit>

namespace bv {

void installDialogWindows(AppContext& ctx) {
    ctx.busy = frmBusy::factory(ctx);
    ctx.fontWindow = [&ctx] { frmFonts::choose(ctx); };
    ctx.helpWindow = [&ctx] {
        frmHelp w(ctx);
        ctx.dialogs().execModal(&w);
    };
    // An input box's answer is held as every box's: a figure is pasted whole or
    // not at all, and an amount typed and pasted as in every money box.
    ctx.dialogs().setInputWatcher([&ctx](QWidget* box, const platform::InputSpec& spec) {
        auto* line = qobject_cast<QLineEdit*>(box);
        if (spec.kind == platform::InputKind::Amount && line)
            HoldTextBox(ctx, box, AmountBox(ctx, line, spec.title));
        else if (spec.kind != platform::InputKind::Text)
            HoldTextBox(ctx, box, NumberBox(ctx, spec.title));
        else
            HoldTextBox(ctx, box);
    });
    // So is every box of a window the platform builds (the compose window's subject and text).
    ctx.dialogs().setWindowWatcher([&ctx](QWidget* window) { new ControlEvents(window, ctx); });
}

} // namespace bv
