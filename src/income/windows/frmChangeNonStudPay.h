#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/transactionrecord.h"
#include "income/categories.h"
#include "income/windows/paymentby.h"

#include <QWidget>

namespace bv {

class ControlEvents;

// "Change A Non Student Payment": transaction HandOverValue, already found to
// be a non-student payment, changed (re-dated to the income date) or voided.
class frmChangeNonStudPay : public QWidget, public PaymentChangeControls {
    Q_OBJECT
public:
    explicit frmChangeNonStudPay(AppContext& ctx, QWidget* parent = nullptr);

    void Form_Load();

    // Handlers.
    void txtCheckAmnt_Change();
    void txtCheckAmnt_LostFocus();
    void lstBalWindow_DblClick(int row);
    void cmdSave_Click();
    void cmdEscape_Click();
    void cmdHelp_Click();

    // The user changed what the window showed on opening or chose a category.
    bool recordChanged() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showHelp();
    bool categoryInUse(int row) const;
    void CloseWindow();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    NonStudentCategories categories_;
    TransactionRecord transaction_;
    int number_ = 0;
    ShownPaymentChange loaded_; // as the window opened
    QString acceptedTotal_;     // the total box's last value that was not refused
    bool chosen_ = false;       // a category was chosen (by a double-click or Enter)
    bool filling_ = false;      // the boxes are filled from the transaction
    bool leaving_ = false;
};

} // namespace bv
