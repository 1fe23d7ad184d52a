#pragma once

#include "platform/services.h"

namespace bv::platform {

// True only for a well-formed http or https link with a host: the only kind
// the system hands to the browser.
bool isWebLink(const QString& url);

class SystemClock : public Clock {
public:
    QDate today() const override;
    QDateTime now() const override;
    // Keeps handling events until the time has passed, so windows stay alive.
    void wait(int milliseconds) override;
};

class QtClipboard : public Clipboard {
public:
    void setText(const QString& text) override;
    QString text() const override;
    std::optional<QString> selectionText() const override;
};

class QtShell : public Shell {
public:
    bool openUrl(const QString& url) override;
    // False when the path does not exist.
    bool openPath(const QString& path) override;
};

} // namespace bv::platform
