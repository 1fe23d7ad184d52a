#pragma once

#include <QString>

class QListWidget;
class QWidget;

namespace bv {

// The month picker of the class dates: "01" to "12".
QListWidget* MakeMonthList(QWidget* parent, const QString& tip);
// The month highlighted, 1..12; 0 when none is.
int ChosenMonth(const QListWidget* list);

} // namespace bv
