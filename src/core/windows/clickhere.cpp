/*
 * Ties a list and its label to one action through ControlEvents, and checks that lines are
 * selected before the step goes on.
 */
#include "core/windows/clickhere.h"

#include "core/messages.h"
#include "core/windows/controlevents.h"
#include "core/windows/windowtables.h"

#include <QLabel>
#include <QListWidget>

namespace bv {

void AttachClickHere(ControlEvents& events, QListWidget* list, QLabel* here,
                     const std::function<void()>& goOn) {
    events.attach(list, {.choose = goOn});
    events.attach(here, {.click = goOn});
    ControlEvents::TakeKeysAsClicks(here);
}

void EndClickHere(QLabel* here) {
    // Its leave, which takes the frame away, runs while it is still a stop.
    if (here->hasFocus())
        here->clearFocus();
    // ControlEvents clicks a label by Enter or Space only while its policy includes Tab focus, so
    // this ends those keys too.
    here->setFocusPolicy(Qt::NoFocus);
}

bool ClickHereHasLines(AppContext& ctx, QListWidget* list, const QString& what) {
    if (!list->selectedItems().isEmpty())
        return true;
    NoLineChosenMessage(ctx, what);
    if (list->isVisible())
        GiveListTheKeys(list);
    return false;
}

} // namespace bv
