#pragma once

#include "income/categories.h"
#include "income/windows/paymentby.h"

namespace bv {

// "Enter A Non Student Payment": one payment received outside the accounts,
// by cash, check or card, spread over the non-student categories; each
// allocation is recorded at once.
class frmNonStudPay : public PaymentWindow {
    Q_OBJECT
public:
    explicit frmNonStudPay(AppContext& ctx, QWidget* parent = nullptr);

    void Form_Load();

    // Handlers.
    void optCash_Click() override;
    void optCheck_Click() override;
    void optCharge_Click() override;
    void txtCheckAmnt_Change() override;
    void txtCheckAmnt_LostFocus() override;
    void lstBalWindow_DblClick(int row) override;
    void cmdSave_Click() override;
    void cmdEscape_Click() override;

    QLabel* lblTransNum = nullptr;
    QLabel* Label1 = nullptr; // the reference heading
    QLabel* Label2 = nullptr; // the memo heading
    QLabel* Label4 = nullptr; // TOTAL

private:
    void buildControls();
    void CategoryChosen(int row);
    void closeWindow() override;

    NonStudentCategories categories_;
    Currency confirmedTotal_; // the large total last confirmed
};

} // namespace bv
