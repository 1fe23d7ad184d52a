#pragma once

#include "core/files/layouts/eftaccount.h"
#include "income/receipts.h"
#include "income/windows/paymentby.h"

#include <array>
#include <optional>

namespace bv {

class Navigator;
class Posting;

// "Enter A Payment for <name>": one payment by cash, check or card on the
// current student's (CallerCode "S") or family's account, spread over its
// categories; each allocation is recorded at once.
class frmPayment : public PaymentWindow {
    Q_OBJECT
public:
    explicit frmPayment(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmPayment"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    void LoadPaymentCategories();
    // False when the charge was refused (said in its box).
    bool PostChargeFromPayment(Currency chargeAmount);
    void ClosePaymentWindow();

    // Handlers.
    void optCash_Click() override;
    void optCheck_Click() override;
    void optCharge_Click() override;
    void txtCheckAmnt_Change() override;
    void txtCheckAmnt_LostFocus() override;
    void txtReference_LostFocus();
    void txtMemo_GotFocus();
    void lstBalWindow_DblClick(int row) override;
    void cmdSave_Click() override;
    void cmdEscape_Click() override;

    // The card on file: asked once the window is shown.
    void CardOnFileQuestion();
    int cardMode() const { return cardMode_; }
    int eftMode() const { return eftMode_; }

    const PaymentReceipt& receipt() const { return receipt_; }

    QLineEdit* txtTransNum = nullptr;
    QLabel* Label2 = nullptr; // the reference heading
    QLabel* Label4 = nullptr; // the memo heading
    QLabel* Label6 = nullptr; // TOTAL
    QLabel* lblBalance = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Stop: the checks end and a save goes on; Refused: a charge asked for was
    // refused, and the save ends with nothing recorded.
    enum class Checked { Go, Stop, Closed, Refused };
    void buildControls();
    Checked CategoryChecks(int row);
    Checked OfferCharge();
    void PayAssist();
    void ApportionPayment();
    void showHelpEnteringPayment() override;
    void showBalance();
    // After a refusal, while no allocation of this payment is on file: the
    // caption says that nothing was recorded, the boxes keep what was typed.
    void nothingRecorded();
    void closeWindow() override;
    // Card and EFT payments: the check of the reference, the line of an
    // allocation (asked before it is posted, written in its posting), the
    // total still pending when the window closes.
    bool EftReferenceCheck();
    struct Lines {
        Currency eft;  // 0: no EFT line with this allocation
        Currency card; // 0: no card line
        std::optional<EftAccount> eftAccount;
    };
    Lines LinesOfAllocation(Currency amount);
    bool WriteLines(Posting& posting, const Lines& lines);
    void LinesWritten(const Lines& lines);
    void SendPendingTotals();
    void cardOption(bool keep);

    std::array<QString, 21> rates_;
    std::array<QString, 21> kinds_;
    int lateFee_ = 0;
    QString categoryName_;
    Currency paymentAmount_;
    PaymentReceipt receipt_;
    bool autoApplied_ = false;
    bool offerMade_ = false;
    bool largeConfirmed_ = false;
    // Card on file (PayerRecord: its record in the card file, 0 none) and EFT:
    // 0 none, 1 a line per allocation, 2 summed until the last one.
    int payerRecord_ = 0;
    int cardMode_ = 0;
    int acceptedCardMode_ = 0; // what Charge restores after Cash or Check
    int eftMode_ = 0;
    Currency cardTotal_;
    Currency eftTotal_;
    bool cardAsked_ = false;
    bool anyRecorded_ = false;           // an allocation of this payment is on file
    bool refusedWithNoneRecorded_ = false; // Esc then leaves without the warning
};

} // namespace bv
