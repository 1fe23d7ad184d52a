#pragma once

#include "core/appcontext.h"
#include "platform/serial.h"

#include <memory>

namespace bv {

class Navigator;

// The office program's dialer (frmDialer): the shown student's phones
// (CallerCode "S") or else the shown family's, under the configured phone
// labels; "Esc" goes back to that window.
// The line to the modem lives as long as the navigator's registration.
void RegisterOfficeDialer(Navigator& navigator, AppContext& ctx,
                          std::shared_ptr<platform::SerialLine> line);

} // namespace bv
