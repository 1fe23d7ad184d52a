#pragma once

#include "platform/dialogs.h"

#include <QString>

// The message and input box names the program's routines use, and the line break that
// joins the lines of a message.
namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::InputKind;
using platform::InputSpec;
using platform::MessageSpec;

inline const QString CrLf = QStringLiteral("\r\n");

} // namespace bv
