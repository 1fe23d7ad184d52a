/*
 * Fills a list with the twelve months as two-digit lines and turns its highlighted line into a
 * month number, which the Enter handler tests before it goes on.
 */
#include "records/windows/monthlist.h"

#include "core/windows/controlevents.h"
#include "core/windows/windowtables.h"

#include <QListWidget>
#include <utility>

namespace bv {

QListWidget* MakeMonthList(QWidget* parent, const QString& tip) {
    QListWidget* list = MakeList(parent, QStringLiteral("lstMonths"), tip);
    for (int m = 1; m <= 12; ++m)
        list->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    return list;
}

int ChosenMonth(const QListWidget* list) {
    return ControlEvents::ChosenLine(list) + 1;
}

ControlHandlers MonthListKeys(const QListWidget* list, std::function<void()> goOn) {
    return {.keyPress = [list, goOn = std::move(goOn)](int code) {
        if (code != 13 || ChosenMonth(list) < 1)
            return false;
        goOn();
        return true;
    }};
}

} // namespace bv
