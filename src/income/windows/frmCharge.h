#pragma once

#include "income/windows/postingwindows.h"

#include <array>

namespace bv {

class Navigator;

// "Post A Charge for <name>": one charge at a time to the current student's
// (CallerCode "S") or family's account, into its ledger file and its category
// balance. The window stays open for the next charge.
class frmCharge : public PostingWindow {
    Q_OBJECT
public:
    explicit frmCharge(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmCharge"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    void FillCategoryList();

    // Handlers.
    void lstBalWindow_DblClick(int row) override;
    void cmdSave_Click() override;
    void cmdEscape_Click();
    void cmdMenu_Click(int index) override; // 1: help
    void showHelp() override;

    QPushButton* cmdEscape = nullptr;
    QLabel* lblLabelDate = nullptr;

private:
    void buildControls();

    std::array<QString, 21> kinds_; // 1..20 from MONTHS.DAT
};

} // namespace bv
