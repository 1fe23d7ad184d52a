#pragma once

#include "core/appcontext.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace bv {

// "Print Adjustment": shifts the printing of the next jobs up or down and left
// or right in steps of about 1/16 inch, into VerticalAdjust and HorizontalAdjust.
// Modeless; the report window that opened it stays disabled until it closes.
class frmNudge : public QWidget {
    Q_OBJECT
public:
    explicit frmNudge(AppContext& ctx, QWidget* opener = nullptr, QWidget* parent = nullptr);

    // Sets CallerCode2 (the opener's report kind), disables the opener and shows
    // the window (deleted when closed).
    static frmNudge* open(AppContext& ctx, QWidget* opener, const QString& callerCode2);

    QLabel* lblInstructions = nullptr;
    QLabel* lblHeads = nullptr;
    QListWidget* vList = nullptr;
    QListWidget* hList = nullptr;
    QLabel* lblArrow = nullptr;
    QPushButton* cmdOk = nullptr;

    void cmdOk_Click() { close(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    AppContext& ctx_;
    QPointer<QWidget> opener_;
    bool closed_ = false;
};

} // namespace bv
