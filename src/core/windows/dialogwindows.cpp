#include "core/windows/dialogwindows.h"

#include "core/windows/frmBusy.h"
#include "core/windows/frmFonts.h"
#include "core/windows/frmHelp.h"

namespace bv {

void installDialogWindows(AppContext& ctx) {
    ctx.busy = frmBusy::factory(ctx);
    ctx.fontWindow = [&ctx] { frmFonts::choose(ctx); };
    ctx.helpWindow = [&ctx] {
        frmHelp w(ctx);
        ctx.dialogs().execModal(&w);
    };
}

} // namespace bv
