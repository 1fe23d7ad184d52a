#pragma once

#include "platform/mail.h"

namespace bv::platform {

// The compose window of a single message: the user writes the subject and the
// text. 0 = send (Subject and BodyText hold what was written), 1 = closed unsent.
int ShowComposeWindow(SmtpObject& smtp, const QString& caption, int flags);

// Shows one downloaded message: 1 closed, 11 delete asked, 12 reply asked.
int ShowMessageWindow(const MailMessage& message, const QString& caption, int flags);

} // namespace bv::platform
