#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/transactionrecord.h"
#include "income/categories.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace bv {

class ControlEvents;

// "Change A Non Student Payment": transaction HandOverValue, already found to
// be a non-student payment, changed (re-dated to the income date) or voided.
class frmChangeNonStudPay : public QWidget {
    Q_OBJECT
public:
    explicit frmChangeNonStudPay(AppContext& ctx, QWidget* parent = nullptr);

    void Form_Load();

    // Handlers.
    void txtCheckAmnt_LostFocus();
    void lstBalWindow_DblClick(int row);
    void cmdSave_Click();
    void cmdEscape_Click();
    void cmdHelp_Click();

    bool recordChanged() const { return recordChanged_; }

    QLineEdit* txtCheckAmnt = nullptr;
    QLineEdit* txtReference = nullptr;
    QLineEdit* txtMemo = nullptr;
    QLineEdit* txtPayment = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstBalWindow = nullptr;
    QLabel* lblTrans = nullptr;
    QLabel* lblTodayDate = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdEscape = nullptr;
    QPushButton* cmdHelp = nullptr;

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
    bool loaded_ = false; // the boxes are filled: edits from now on are changes
    bool recordChanged_ = false;
    bool leaving_ = false;
};

} // namespace bv
