#pragma once

// The desktop as a benchmark sees it: a clock that stands on the school's
// reference day and never waits, and boxes that nobody reads. A box on the
// generated school is a fault of the generator, so each one is counted and
// its title printed.

#include "bench/largeschool.h"
#include "platform/canvasstate.h"
#include "platform/dialogs.h"

#include <deque>
#include "platform/services.h"

#include <QWidget>
#include <memory>
#include <cstdio>

namespace bv::bench {

class BenchClock : public platform::Clock {
public:
    QDate today() const override { return SchoolReferenceDate; }
    QDateTime now() const override { return QDateTime(SchoolReferenceDate, QTime(10, 0)); }
    void wait(int) override {}
};

// A printer that keeps nothing: it counts what is printed, with fixed Courier
// measures (0.6 em a character, 1.15 em a line) on a Letter page.
class BenchCanvas : public platform::CanvasState {
public:
    double textWidth(const QString& text) const override { return text.size() * averageCharWidth(); }
    double textHeight() const override { return fontSize_ * 20 * 1.15; }
    double averageCharWidth() const override { return fontSize_ * 20 * 0.6; }
    double pageWidth() const override { return 11520; }
    double pageHeight() const override { return 15120; }
    void line(double, double, double x2, double y2, int) override { x_ = x2, y_ = y2; }
    void box(double, double, double x2, double y2, int) override { x_ = x2, y_ = y2; }
    void newPage() override { ++page_, x_ = 0, y_ = 0; }
    bool endDoc() override { return true; }
    void killDoc() override {}
    void setCopies(int) override {}
    int copies() const override { return 1; }
    void setOrientation(platform::Orientation) override {}
    platform::Orientation orientation() const override { return platform::Orientation::Portrait; }
    long long pieces() const { return pieces_; }

protected:
    void printPiece(const QString&) override { ++pieces_; }

private:
    long long pieces_ = 0;
};

class BenchPrinting : public platform::Printing {
public:
    bool hasPrinter() const override { return true; }
    QString printerName() const override { return QStringLiteral("Bench"); }
    QStringList fontNames() const override { return {QStringLiteral("Courier New")}; }
    QString fontFor(const QString& name) const override {
        return name == QStringLiteral("Courier New") ? name : QString();
    }
    std::unique_ptr<platform::PrintCanvas> startDocument(const QString&) override {
        return std::make_unique<BenchCanvas>();
    }
    std::unique_ptr<platform::PrintCanvas> startPdf(const QString&, const QString&) override {
        return std::make_unique<BenchCanvas>();
    }
    int defaultCopies() const override { return 1; }
    platform::Orientation defaultOrientation() const override {
        return platform::Orientation::Portrait;
    }
    void setDefaultCopies(int) override {}
    void setDefaultOrientation(platform::Orientation) override {}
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
        if (!typed.empty()) {
            const QString answer = typed.front();
            typed.pop_front();
            return answer;
        }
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
    std::optional<QString> folderName(const QString& title, const QString&,
                                      const QStringList&) override {
        note(title);
        return std::nullopt;
    }
    void beep() override {}
    int execModal(QWidget* window) override {
        note(window ? window->objectName() : QString());
        return 0;
    }
    int boxes() const { return boxes_; }

    // A pass that asks questions: its typed answers in order, and the titles
    // of the boxes it shows on its way (not reported as unexpected).
    std::deque<QString> typed;
    QStringList expected;

private:
    void note(const QString& title) {
        if (expected.contains(title))
            return;
        if (boxes_++ < 5)
            std::fprintf(stderr, "bench: unexpected box \"%s\"\n", qPrintable(title));
    }
    int boxes_ = 0;
};

} // namespace bv::bench
