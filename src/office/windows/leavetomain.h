#pragma once

#include "core/appcontext.h"

#include <QString>

class QWidget;

namespace bv {

// A small window of the main window leaves: hidden, the main window enabled
// and shown again, and the window unloaded so that it loads afresh next time.
void LeaveToMainWindow(AppContext& ctx, QWidget* window, const QString& name);

} // namespace bv
