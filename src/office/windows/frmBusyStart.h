#pragma once

#include "core/appcontext.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>
#include <array>
#include <optional>

class QFrame;
class QLabel;
class QProgressBar;

namespace bv {

// The splash window of the start-up: the date and a greeting, a month's
// colours, and the caption and progress of the current start-up step.
class frmBusyStart : public QWidget {
    Q_OBJECT
public:
    explicit frmBusyStart(AppContext& ctx, QWidget* parent = nullptr);

    // One start-up step: its caption (empty keeps the current one).
    void setStep(const QString& caption);
    void setRange(int minimum, int maximum);
    void setProgress(int value);

    // 18-23 evening, 1-11 morning, 12-17 afternoon; midnight keeps "Greetings.".
    static QString greetingForHour(int hour);
    // The colours of a month; "same" months keep the base colours.
    struct MonthScheme {
        QColor todayIs;
        QColor label1;
        std::optional<QColor> background;
        std::optional<QColor> label4Background;
        bool october = false; // lines 8-11 and the busy text black, the step caption green
    };
    static MonthScheme schemeForMonth(int month);
    // "dddd, mmm d, yyyy - " and the greeting of the hour.
    static QString todayText(const QDateTime& now);

    QProgressBar* pbr = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2_1 = nullptr; // the two-part busy text
    QLabel* Label3 = nullptr;   // the caption of the current step
    QLabel* Label4 = nullptr;   // the coloured panel behind Label1
    QLabel* lblTodayIs = nullptr;
    QLabel* Picture1 = nullptr;
    std::array<QFrame*, 11> Line{}; // Line1..Line11

private:
    void Form_Load();

    AppContext& ctx_;
};

} // namespace bv
