#include "core/windows/dialogwindows.h"

#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/frmBusy.h"
#include "core/windows/frmFonts.h"
#include "core/windows/frmHelp.h"
#include "platform/dialogs.h"

namespace bv {

namespace {

void NotAFigureMessage(AppContext& ctx, const QString& title) {
    ctx.dialogs().message(platform::MessageSpec{
        title,
        QStringLiteral("What was pasted is not a number.  Only a number can be pasted here, "
                       "such as 12 or 1,250.00."),
        platform::Icon::Exclamation, platform::Buttons::OK, 1, true});
}

} // namespace

void installDialogWindows(AppContext& ctx) {
    ctx.busy = frmBusy::factory(ctx);
    ctx.fontWindow = [&ctx] { frmFonts::choose(ctx); };
    ctx.helpWindow = [&ctx] {
        frmHelp w(ctx);
        ctx.dialogs().execModal(&w);
    };
    // An input box's answer is held as every box's: a figure is pasted whole or not at all.
    ctx.dialogs().setInputWatcher([&ctx](QWidget* box, const platform::InputSpec& spec) {
        if (spec.kind != platform::InputKind::Figure) {
            HoldTextBox(ctx, box);
            return;
        }
        HoldTextBox(ctx, box,
                    FigureBox([&ctx, title = spec.title] { NotAFigureMessage(ctx, title); }));
    });
}

} // namespace bv
