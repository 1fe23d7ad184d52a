#pragma once

#include <functional>
#include <optional>

#include "platform/services.h"
#include "support/fakedialogs.h"
#include "support/fakemail.h"
#include "support/fakeprinting.h"

#include <QDateTime>
#include <QStringList>

namespace bv::test {

// A clock that stands still until told: wait() moves it on at once.
class FakeClock : public platform::Clock {
public:
    FakeClock() : now_(QDate(2024, 9, 3), QTime(10, 0)) {}

    QDate today() const override { return now_.date(); }
    QDateTime now() const override { return now_; }
    void wait(int milliseconds) override;

    void setNow(const QDateTime& now) { now_ = now; }
    void setToday(const QDate& today) { now_.setDate(today); }
    qint64 totalWaited() const { return waited_; } // milliseconds
    const QList<int>& waits() const { return waits_; }
    // Called in each wait, as the event loop would run while the program waits.
    void setOnWait(std::function<void(int milliseconds)> hook) { onWait_ = std::move(hook); }

private:
    std::function<void(int)> onWait_;
    QDateTime now_;
    qint64 waited_ = 0;
    QList<int> waits_;
};

class FakeClipboard : public platform::Clipboard {
public:
    void setText(const QString& text) override {
        text_ = text;
        history_ << text;
    }
    QString text() const override { return text_; }
    const QStringList& history() const { return history_; } // every text set, in order
    // As on X11: a selection the middle button pastes.
    std::optional<QString> selectionText() const override { return selection_; }
    void setSelectionText(const QString& text) { selection_ = text; }
    void clearSelection() { selection_.reset(); }

private:
    QString text_;
    std::optional<QString> selection_ = QString();
    QStringList history_;
};

// Records what would have been opened; refuses links as the real shell does.
class FakeShell : public platform::Shell {
public:
    bool openUrl(const QString& url) override;
    bool openPath(const QString& path) override;

    const QStringList& urls() const { return urls_; }           // links opened
    const QStringList& refusedUrls() const { return refused_; } // links refused
    const QStringList& paths() const { return paths_; }
    void setOpenPathResult(bool result) { pathResult_ = result; }

private:
    QStringList urls_;
    QStringList refused_;
    QStringList paths_;
    bool pathResult_ = true;
};

// Every fake in one place, for building an AppContext in a test.
struct FakeServices {
    FakeDialogs dialogs;
    FakePrinting printing;
    FakeClock clock;
    FakeClipboard clipboard;
    FakeShell shell;
    FakeMail mail;

    platform::Services services() {
        return platform::Services{&dialogs, &printing, &clock, &clipboard, &shell, &mail};
    }
};

} // namespace bv::test
