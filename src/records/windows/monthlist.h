#pragma once

#include "core/windows/controlevents.h"

#include <QString>
#include <functional>

class QListWidget;
class QWidget;

namespace bv {

// The month picker of the class dates: "01" to "12".
QListWidget* MakeMonthList(QWidget* parent, const QString& tip);
// The month highlighted, 1..12; 0 when none is.
int ChosenMonth(const QListWidget* list);
// Its events: Enter on a highlighted month goes on to the next step, as Tab
// does (with none highlighted it beeps, as every list does).
ControlHandlers MonthListKeys(const QListWidget* list, std::function<void()> goOn);

} // namespace bv
