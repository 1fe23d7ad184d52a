#pragma once

#include "core/appcontext.h"

#include <QPointer>
#include <QWidget>

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace bv {

class Navigator;

// "Select Income Date": the posting date that new charges, payments and
// adjustments receive. Modeless; its opener stays disabled until it closes.
// The windows that show the income date follow the program state's signal.
class frmSelectDate : public QWidget {
    Q_OBJECT
public:
    explicit frmSelectDate(AppContext& ctx, QWidget* opener = nullptr, QWidget* parent = nullptr);

    // Sets DateCallerCode, disables the opener and shows the window (deleted when closed).
    static frmSelectDate* open(AppContext& ctx, QWidget* opener, const QString& dateCallerCode);
    // Registers the window as "frmSelectDate" for openers that go through the
    // navigator; on leaving it enables the window DateCallerCode names.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    QCalendarWidget* MonthView1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* lblTyped = nullptr; // a date being typed on the calendar

    void MonthView1_DateClick(const QDate& date);
    void OKButton_Click();
    void CancelButton_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void takeDate(const QDate& date);
    void leave();
    void handBack();
    void typedKey(QKeyEvent* event, bool* handled);

    AppContext& ctx_;
    QPointer<QWidget> opener_;
    QString typed_;
    bool leaving_ = false; // by Save or Esc
};

} // namespace bv
