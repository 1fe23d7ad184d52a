/*
 * Puts one question before an edit is dropped and reduces the answer to go on or stay; the title
 * form only words the question and hands it to the other.
 */
#include "core/unsavededit.h"

#include "core/messagebox.h"

namespace bv {

bool SettleUnsavedEdit(AppContext& ctx, MessageSpec question, const std::function<bool()>& save) {
    // Overrides whatever the caller set, so Escape can never count as a No and lose the edit.
    question.escape = Answer::Cancel;
    const Answer a = ctx.dialogs().message(question);
    if (a == Answer::No)
        return true;
    return a == Answer::Yes && save();
}

bool SettleUnsavedEdit(AppContext& ctx, const QString& title, const QString& what,
                       const std::function<bool()>& save) {
    return SettleUnsavedEdit(
        ctx,
        MessageSpec{title,
                    QStringLiteral("This ") + what + QStringLiteral(" has not been saved.") +
                        CrLf + CrLf + QStringLiteral("Do you want to save it before you leave?"),
                    Icon::Question, Buttons::YesNoCancel},
        save);
}

} // namespace bv
