#include "core/unsavededit.h"

#include "core/messagebox.h"

namespace bv {

bool SettleUnsavedEdit(AppContext& ctx, const QString& title, const QString& what,
                       const std::function<bool()>& save) {
    const Answer a = ctx.dialogs().message(MessageSpec{
        title,
        QStringLiteral("This ") + what + QStringLiteral(" has not been saved.") + CrLf + CrLf +
            QStringLiteral("Do you want to save it before you leave?"),
        Icon::Question, Buttons::YesNoCancel});
    if (a == Answer::No)
        return true;
    return a == Answer::Yes && save();
}

} // namespace bv
