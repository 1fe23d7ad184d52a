#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace bv::platform {

class Dialogs;
class MailFactory;
class Printing;

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
    virtual QDateTime now() const = 0;
    // A timed pause that keeps the windows alive (instant in tests).
    virtual void wait(int milliseconds) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;
    // The text on the clipboard: nothing where it holds none, or where the
    // program that put it there has left.
    virtual QString text() const = 0;
    // The text selected last, which the middle button pastes where the desktop
    // keeps one (nothing where it has gone as above); nullopt where it keeps none.
    virtual std::optional<QString> selectionText() const = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens an http or https link in the browser; anything else is refused (false).
    virtual bool openUrl(const QString& url) = 0;
    // Opens a local file or folder with its usual program.
    virtual bool openPath(const QString& path) = 0;
};

// Everything of the desktop that the windows and rules reach through.
struct Services {
    Dialogs* dialogs = nullptr;
    Printing* printing = nullptr;
    Clock* clock = nullptr;
    Clipboard* clipboard = nullptr;
    Shell* shell = nullptr;
    MailFactory* mail = nullptr;
};

} // namespace bv::platform
