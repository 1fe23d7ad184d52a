#pragma once

#include "core/appcontext.h"
#include "core/busyindicator.h"

#include <QWidget>

class QProgressBar;

namespace bv {

// "Brelvano is Working!": shown while a printout or another long operation runs.
// The caller shows it, moves the progress bar as the work proceeds, and closes it.
class frmBusy : public QWidget, public BusyIndicator {
    Q_OBJECT
public:
    explicit frmBusy(AppContext& ctx, QWidget* parent = nullptr);
    ~frmBusy() override;

    // Places and shows the window with the bar's range; callerCode picks the text
    // ("CL", "EM"), empty follows the program's CallerCode.
    void showFor(const QString& callerCode = QString(), int minimum = 0,
                 int maximum = 100) override;
    void setRange(int minimum, int maximum) override;
    // Values outside the range are held at its ends.
    void setProgress(int value) override;
    void closeBusy() override { close(); }

    // The text the window shows now, and the rule behind it (hour on the 24-hour clock).
    QString busyText() const;
    static QString busyTextFor(const QString& callerCode, int hour24);

    // A factory for AppContext::busy.
    static BusyFactory factory(AppContext& ctx);

    QProgressBar* pbr = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void releaseCursor();

    AppContext& ctx_;
    QString callerCode_;
    bool cursorSet_ = false;
};

} // namespace bv
