#include "records/windows/monthlist.h"

#include "core/windows/controlevents.h"
#include "core/windows/windowtables.h"

#include <QListWidget>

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

} // namespace bv
