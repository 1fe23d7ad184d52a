#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/values/currency.h"
#include "income/categories.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace bv {

class ControlEvents;

// "Enter A Non Student Payment": one payment received outside the accounts,
// by cash, check or card, spread over the non-student categories; each
// allocation is recorded at once.
class frmNonStudPay : public QWidget {
    Q_OBJECT
public:
    explicit frmNonStudPay(AppContext& ctx, QWidget* parent = nullptr);

    void Form_Load();

    // Handlers.
    void optCash_Click();
    void optCheck_Click();
    void optCharge_Click();
    void cboCharge_Click(int index);
    void txtCheckAmnt_Change();
    void txtCheckAmnt_LostFocus();
    void lstBalWindow_DblClick(int row);
    void cmdSave_Click();
    void cmdEscape_Click();
    void cmdHelp_Click();

    bool recorded() const { return recorded_; }
    Currency remaining() const { return remaining_; }
    int chosenCategory() const { return category_; }

    QLineEdit* txtCheckAmnt = nullptr;
    QLineEdit* txtReference = nullptr;
    QLineEdit* txtMemo = nullptr;
    QLineEdit* txtPayment = nullptr;
    QLabel* lblTransNum = nullptr;
    QLabel* lblRemaining = nullptr;
    QGroupBox* fraPaymentBy = nullptr;
    QRadioButton* optCheck = nullptr;
    QRadioButton* optCash = nullptr;
    QRadioButton* optCharge = nullptr;
    QComboBox* cboCharge = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* lstBalWindow = nullptr;
    QLabel* lblIncDate = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdEscape = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void CategoryChosen(int row);
    void showHelpEnteringPayment();
    // True when the payment is recorded: the window then closes instead.
    bool closeIfRecorded();
    void CloseWindow();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    NonStudentCategories categories_;
    int category_ = 0;
    Currency total_;
    Currency remaining_;
    TransactionRecord transaction_;
    bool recorded_ = false;
    bool leaving_ = false;
};

} // namespace bv
