#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/eftaccount.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/values/currency.h"
#include "income/receipts.h"

#include <QWidget>
#include <array>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace bv {

class ControlEvents;
class Navigator;
class Posting;

// "Enter A Payment for <name>": one payment by cash, check or card on the
// current student's (CallerCode "S") or family's account, spread over its
// categories; each allocation is recorded at once.
class frmPayment : public QWidget {
    Q_OBJECT
public:
    explicit frmPayment(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmPayment"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    void LoadPaymentCategories();
    void PostChargeFromPayment(Currency chargeAmount);
    void ClosePaymentWindow();

    // Handlers.
    void optCash_Click();
    void optCheck_Click();
    void optCharge_Click();
    void cboCharge_Click(int index);
    void txtCheckAmnt_Change();
    void txtCheckAmnt_LostFocus();
    void txtReference_LostFocus();
    void txtMemo_GotFocus();
    void lstBalWindow_DblClick(int row);
    void cmdSave_Click();
    void cmdEscape_Click();
    void cmdHelp_Click();

    // The card on file: asked once the window is shown.
    void CardOnFileQuestion();
    int cardMode() const { return cardMode_; }
    int eftMode() const { return eftMode_; }

    bool recorded() const { return recorded_; }
    Currency remaining() const { return remaining_; }
    int chosenCategory() const { return category_; }
    const PaymentReceipt& receipt() const { return receipt_; }

    QLineEdit* txtCheckAmnt = nullptr;
    QLineEdit* txtReference = nullptr;
    QLineEdit* txtMemo = nullptr;
    QLineEdit* txtPayment = nullptr;
    QLineEdit* txtTransNum = nullptr;
    QLabel* lblRemaining = nullptr;
    QGroupBox* fraPaymentBy = nullptr;
    QRadioButton* optCheck = nullptr;
    QRadioButton* optCash = nullptr;
    QRadioButton* optCharge = nullptr;
    QComboBox* cboCharge = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    QListWidget* lstBalWindow = nullptr;
    QLabel* lblBalance = nullptr;
    QLabel* lblIncDate = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdEscape = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    enum class Checked { Go, Stop, Closed };
    void buildControls();
    Checked CategoryChecks(int row);
    Checked OfferCharge();
    void PayAssist();
    void ApportionPayment();
    void showHelpEnteringPayment();
    void showBalance();
    // True when the payment is recorded: the window then closes instead.
    bool closeIfRecorded();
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

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    std::array<QString, 21> rates_;
    std::array<QString, 21> kinds_;
    int lateFee_ = 0;
    int category_ = 0;
    QString categoryName_;
    Currency total_;
    Currency remaining_;
    Currency paymentAmount_;
    TransactionRecord transaction_;
    PaymentReceipt receipt_;
    bool recorded_ = false;
    bool autoApplied_ = false;
    bool offerMade_ = false;
    bool largeConfirmed_ = false;
    bool leaving_ = false;
    // Card on file (PayerRecord: its record in the card file, 0 none) and EFT:
    // 0 none, 1 a line per allocation, 2 summed until the last one.
    int payerRecord_ = 0;
    int cardMode_ = 0;
    int acceptedCardMode_ = 0; // what Charge restores after Cash or Check
    int eftMode_ = 0;
    Currency cardTotal_;
    Currency eftTotal_;
    bool cardAsked_ = false;
};

} // namespace bv
