#pragma once

// The desktop as a benchmark sees it: a clock that stands on the school's
// reference day and never waits, and boxes that nobody reads. A box on the
// generated school is a fault of the generator, so each one is counted and
// its title printed.

#include "bench/largeschool.h"
#include "platform/dialogs.h"
#include "platform/services.h"

#include <QWidget>
#include <cstdio>

namespace bv::bench {

class BenchClock : public platform::Clock {
public:
    QDate today() const override { return SchoolReferenceDate; }
    QDateTime now() const override { return QDateTime(SchoolReferenceDate, QTime(10, 0)); }
    void wait(int) override {}
};

class BenchDialogs : public platform::Dialogs {
public:
    using platform::Dialogs::message;
    platform::Answer message(const platform::MessageSpec& spec) override {
        note(spec.title);
        switch (spec.buttons) {
        case platform::Buttons::YesNo:
        case platform::Buttons::YesNoCancel:
            return spec.defaultButton == 2 ? platform::Answer::No : platform::Answer::Yes;
        default:
            return platform::Answer::OK;
        }
    }
    std::optional<QString> input(const platform::InputSpec& spec) override {
        note(spec.title);
        return std::nullopt;
    }
    std::optional<QString> saveFileName(const QString& title, const QString&,
                                        const QString&) override {
        note(title);
        return std::nullopt;
    }
    std::optional<QString> openFileName(const QString& title, const QString&,
                                        const QString&) override {
        note(title);
        return std::nullopt;
    }
    void beep() override {}
    int execModal(QWidget* window) override {
        note(window ? window->objectName() : QString());
        return 0;
    }
    int boxes() const { return boxes_; }

private:
    void note(const QString& title) {
        if (boxes_++ < 5)
            std::fprintf(stderr, "bench: unexpected box \"%s\"\n", qPrintable(title));
    }
    int boxes_ = 0;
};

} // namespace bv::bench
