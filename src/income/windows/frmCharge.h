#pragma once

#include "core/appcontext.h"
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

// "Post A Charge for <name>": one charge at a time to the current student's
// (CallerCode "S") or family's account, into its ledger file and its category
// balance. The window stays open for the next charge.
class frmCharge : public QWidget {
    Q_OBJECT
public:
    explicit frmCharge(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmCharge"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    void FillCategoryList();

    // Handlers.
    void lstBalWindow_DblClick(int row);
    void txtCharge_LostFocus();
    void cmdSave_Click();
    void cmdEscape_Click();
    void cmdMenu_Click(int index); // 1: help

    int selectedCategory() const { return category_; }
    Currency chargeAmount() const { return ChargeAmount; }

    QLineEdit* txtCharge = nullptr;
    QLineEdit* txtDescription = nullptr;
    QListWidget* lstBalWindow = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdEscape = nullptr;
    std::array<QPushButton*, 2> cmdMenu{}; // [1] help
    QLabel* lblLabelDate = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showHelp();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    std::array<QString, 21> kinds_; // 1..20 from MONTHS.DAT
    int category_ = 0;
    Currency ChargeAmount;
    bool leaving_ = false;
};

} // namespace bv
