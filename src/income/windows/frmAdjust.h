#pragma once

#include "core/files/layouts/eftaccount.h"
#include "income/windows/postingwindows.h"

#include <optional>

namespace bv {

class Navigator;

// "Post an Adjustment for <name>": corrects one category balance of the
// current student's (CallerCode "S") or family's account by a signed amount
// with an explanation, one ledger entry each. The window stays open for the
// next adjustment; it returns to the record window, also when opened from the
// account ledger.
class frmAdjust : public PostingWindow {
    Q_OBJECT
public:
    explicit frmAdjust(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmAdjust"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();

    // Handlers.
    void lstBalWindow_DblClick(int row) override;
    void cmdSave_Click() override;
    void cmdEscape_Click();
    void cmdMenu_Click(int index) override; // 1: help, then a fresh start
    void showHelp() override;

    QPushButton* cmdEscape = nullptr;
    QLabel* lblLabelDate = nullptr;

private:
    // The EFT credit offered for a lowered balance of an EFT account: nullopt
    // when not offered or declined; accepted, the account's entry (nullopt,
    // said so, when it has none).
    std::optional<std::optional<EftAccount>> OfferEftCredit(Currency change);
    void buildControls();
};

} // namespace bv
