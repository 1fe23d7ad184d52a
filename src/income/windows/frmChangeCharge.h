#pragma once

#include "core/files/layouts/ledgerentry.h"
#include "income/windows/postingwindows.h"

namespace bv {

class Navigator;

// "Change A Posted Charge": entry HandOverValue of the current account's
// ledger file, opened by a double-click in the account ledger. A new amount
// rewrites the entry, 0 removes it; either way the window goes back to a
// freshly loaded ledger. The category highlighted in the list when Save is
// pressed is the new one; the window opens with the charge's own highlighted.
class frmChangeCharge : public PostingWindow {
    Q_OBJECT
public:
    explicit frmChangeCharge(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmChangeCharge"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();

    // Handlers.
    void lstBalWindow_DblClick(int row) override;
    void lblTodayDate_Click();
    void lblTodayDate_RightClick();
    void cmdSave_Click() override;
    void btnEsc_Click();
    void cmdMenu_Click(int index) override; // 1: help
    void showHelp() override;

    QPushButton* btnEsc = nullptr;
    QLabel* lblTodayDate = nullptr;

private:
    void buildControls();
    void showEntryDate();

    int entryNumber_ = 0;
    AccountLedgerEntry entry_;
};

} // namespace bv
