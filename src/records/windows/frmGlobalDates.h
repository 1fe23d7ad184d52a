#pragma once

#include "core/appcontext.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace bv {

class ControlEvents;

// "Add Class Dates Globally": two months of a class's weekday appended to the
// attendance sheets of a range of classes. The attendance window that opened
// it stays disabled until it closes.
class frmGlobalDates : public QWidget {
    Q_OBJECT
public:
    frmGlobalDates(AppContext& ctx, QWidget* opener);

    void cmdPrint_Click();
    void cmdCancel_Click();

    QLineEdit* txtFrom = nullptr;
    QLineEdit* txtTo = nullptr;
    QLineEdit* txtYear = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* lstMonths = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    void paintField(QLineEdit* field, bool entered);

    AppContext& ctx_;
    QWidget* opener_;
    ControlEvents* events_ = nullptr;
    bool closed_ = false;
};

} // namespace bv
