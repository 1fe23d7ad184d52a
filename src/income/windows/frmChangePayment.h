#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/values/currency.h"
#include "income/windows/paymentby.h"

#include <QWidget>
#include <array>

namespace bv {

class ControlEvents;
class Navigator;

// "Change A Payment": one saved allocation of the account shown in the
// account ledger (transaction HandOverValue) is changed or voided; the window
// then returns to the ledger, which is built again.
class frmChangePayment : public QWidget, public PaymentChangeControls {
    Q_OBJECT
public:
    explicit frmChangePayment(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmChangePayment"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();

    // Handlers.
    void txtCheckAmnt_Change();
    void txtCheckAmnt_LostFocus();
    void lstBalWindow_DblClick(int row);
    void lblTodayDate_Click();
    void lblTodayDate_RightClick();
    void cmdSave_Click();
    void cmdEscape_Click();
    void cmdHelp_Click();

    // The user changed what the window showed on opening (a box, the
    // category line, the date line) or chose a category.
    bool changed() const;
    const TransactionRecord& transaction() const { return transaction_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void fillCategories();
    void showPaymentDate();
    void showHelpChangingPayment();
    void leave();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    std::array<QString, 21> rates_;
    TransactionRecord transaction_;
    int number_ = 0;
    Currency total_;
    QString acceptedTotal_;     // the total box's last value that was not refused
    ShownPaymentChange loaded_; // as the window opened
    bool chosen_ = false;       // a category was chosen (by a double-click or Enter)
    bool filling_ = false;
    bool leaving_ = false;
};

} // namespace bv
