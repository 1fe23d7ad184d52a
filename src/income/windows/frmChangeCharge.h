#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/values/currency.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace bv {

class ControlEvents;
class Navigator;

// "Change A Posted Charge": entry HandOverValue of the current account's
// ledger file, opened by a double-click in the account ledger. A new amount
// rewrites the entry, 0 removes it; either way the window goes back to a
// freshly loaded ledger.
class frmChangeCharge : public QWidget {
    Q_OBJECT
public:
    explicit frmChangeCharge(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmChangeCharge"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();

    // Handlers.
    void lstBalWindow_DblClick(int row);
    void txtCharge_LostFocus();
    void lblTodayDate_Click();
    void lblTodayDate_RightClick();
    void cmdSave_Click();
    void btnEsc_Click();
    void cmdMenu_Click(int index); // 1: help

    int newCategory() const { return newCategory_; }
    Currency chargeAmount() const { return ChargeAmount; }

    QLineEdit* txtCharge = nullptr;
    QLineEdit* txtDescription = nullptr;
    QListWidget* lstBalWindow = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* btnEsc = nullptr;
    std::array<QPushButton*, 2> cmdMenu{}; // [1] help
    QLabel* lblTodayDate = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void fillCategoryList();
    void showHelp();
    void showEntryDate();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    int entryNumber_ = 0;
    AccountLedgerEntry entry_;
    int newCategory_ = 0;
    Currency ChargeAmount;
    bool leaving_ = false;
};

} // namespace bv
