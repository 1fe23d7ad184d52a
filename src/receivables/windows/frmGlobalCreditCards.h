#pragma once

#include "core/appcontext.h"
#include "receivables/cardrun.h"

#include <QWidget>

class QLabel;
class QListWidget;

namespace bv {

class ControlEvents;
class Navigator;

// "Global Posting Credit Card Payments": a double-click on a category posts
// its whole balance for every account on the automatic card payment list.
class frmGlobalCreditCards : public QWidget {
    Q_OBJECT
public:
    explicit frmGlobalCreditCards(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmGlobalCreditCards"; each opening loads it
    // afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    // The double-click on a category line: the questions, the run, the reports.
    void PostGlobalCardPayments(int row);
    // The window serves one run: it leaves, the main window enabled again.
    void Leave();

    QLabel* Label1 = nullptr;
    QListWidget* lstBalWindow = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The day-file decision; false when the run is aborted. deleteDayFiles:
    // the day's files go once the restore point holds them.
    bool DayFileDecision(bool& deleteDayFiles);
    void Aborted();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    bool leaving_ = false;
};

} // namespace bv
