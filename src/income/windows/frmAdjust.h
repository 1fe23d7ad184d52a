#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/eftaccount.h"
#include "core/values/currency.h"

#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace bv {

class ControlEvents;
class Navigator;

// "Post an Adjustment for <name>": corrects one category balance of the
// current student's (CallerCode "S") or family's account by a signed amount
// with an explanation, one ledger entry each. The window stays open for the
// next adjustment; it returns to the record window, also when opened from the
// account ledger.
class frmAdjust : public QWidget {
    Q_OBJECT
public:
    explicit frmAdjust(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmAdjust"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();

    // Handlers.
    void lstBalWindow_DblClick(int row);
    void txtCharge_LostFocus();
    void cmdSave_Click();
    void cmdEscape_Click();
    void cmdMenu_Click(int index); // 1: help, then a fresh start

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
    // The EFT credit offered for a lowered balance of an EFT account: nullopt
    // when not offered or declined; accepted, the account's entry (nullopt,
    // said so, when it has none).
    std::optional<std::optional<EftAccount>> OfferEftCredit(Currency change);
    void buildControls();
    void fillCategoryList();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    int category_ = 0;
    Currency ChargeAmount;
    bool leaving_ = false;
};

} // namespace bv
