#pragma once

#include "core/appcontext.h"

#include <QString>
#include <functional>

class QLabel;
class QListWidget;

namespace bv {

class ControlEvents;

// A step that goes on by a "click HERE" label with the lines highlighted in a
// list: the label is a stop of the Tab key and takes Enter and Space as a
// click; Enter on a highlighted line goes on as the label does.
void AttachClickHere(ControlEvents& events, QListWidget* list, QLabel* here,
                     const std::function<void()>& goOn);

// The step is over (the label stays as a title or goes): the label is no stop
// of the Tab key any more, and the frame of its focus goes with the focus.
void EndClickHere(QLabel* here);

// True when a line of the list is highlighted. Otherwise the step is refused
// with the box of a choice not made, naming what is to be chosen ("class"),
// and the list has the keys again.
bool ClickHereHasLines(AppContext& ctx, QListWidget* list, const QString& what);

} // namespace bv
