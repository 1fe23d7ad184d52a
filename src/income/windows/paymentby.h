#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/values/currency.h"
#include "core/windows/controlevents.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// What the payment windows share: the "Payment by " frame with its options and
// card kinds, and the TOTAL box's limits.
namespace bv {

struct PaymentByControls {
    QGroupBox* fraPaymentBy = nullptr;
    QRadioButton* optCheck = nullptr;
    QRadioButton* optCash = nullptr;
    QRadioButton* optCharge = nullptr;
    QComboBox* cboCharge = nullptr; // "Visa", "MasterCard", "Discover", "Amer Exp"; none chosen
};
// Builds them into c.
void MakePaymentBy(QWidget* parent, PaymentByControls& c);
// The label beside the TOTAL box, "TOTAL" until an option names itself there.
QLabel* MakeTotalLabel(QWidget* parent, const QString& name);
// Labels whose text changes as a payment goes on (what is left, the
// balance, the tax split, the date) take the width their columns have and
// never widen them, so that no box moves under the pointer; the column of
// what is left is wide enough for the largest amount from the start.
void KeepColumnsSteady(QGridLayout* grid, int remainingColumn, QLabel* remaining,
                       std::initializer_list<QLabel*> others);

// An option chosen. Cash: the reference "Cash" and locked, method 4; Check:
// the reference emptied and open, method 3; Charge: the same, method 0 until
// a card kind is chosen, and the card list takes the focus. The TOTAL label
// names the option ("TOTAL Cash").
enum class PaymentOption { Check, Cash, Charge };
void ChoosePaymentOption(PaymentOption option, QLineEdit* reference, QComboBox* cards,
                         QLabel* totalLabel, int16_t& method);
// The method of the card kind at index: its position, "Amer Exp" 6.
int16_t CardKindMethod(int index);

// A payment window's money box, a TOTAL or an amount: the focus colours; a
// letter or a figure past the cent typed beeps and is not typed, the figure
// staying; Enter moves on; a paste that is no figure to the cent is refused
// whole with help, the box keeping what it held (MoneyBox). own's other
// handlers stay.
ControlHandlers PaymentMoneyBox(AppContext& ctx, QLineEdit* box, std::function<void()> help,
                                ControlHandlers own = {});

// A change in the TOTAL box: an amount above 8000 beeps and empties the box.
// Anything else stays as typed ("0" on the way to "0.50" too): what is no
// total is refused when the box is left. The total it holds then (0 when
// emptied, or while it is no figure yet).
Currency TotalBoxChange(AppContext& ctx, QLineEdit* totalBox);

// The TOTAL box left holding what is no total: a total below 0.01 or what is
// no whole figure ("1,50" typed on the way to "1,500"): it beeps, is emptied
// and takes the focus back; false then.
bool TotalBoxLeft(AppContext& ctx, QLineEdit* totalBox);

// The TOTAL box left holding a large total: "Check Amount is <total>." (the
// total as money, "712.40") and
// "Are you sure?" asked with the buttons given (Yes/No, or OK alone). Yes or
// OK: true. No empties the box; Esc and the close box keep the total as
// typed; either way the box takes the focus back with the caret where it was,
// and false.
bool LargeTotalConfirmed(AppContext& ctx, QLineEdit* totalBox, Currency total,
                         platform::Buttons buttons);

// Asked on saving when the payment is not cash and has no reference: true
// when the user saves anyway.
bool SaveWithoutReference(AppContext& ctx);

// What the buttons of the payment windows do.
struct PaymentHandlers {
    std::function<void()> save;
    std::function<void()> escape;
    std::function<void()> help;
};
// Save, Esc and Help of the payment windows.
struct PaymentButtons {
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdEscape = nullptr;
    QPushButton* cmdHelp = nullptr;
};
// Builds them into b, Save with its tip, each with its handler; the Esc key
// presses Esc.
void MakePaymentButtons(QWidget* parent, PaymentButtons& b, const QString& saveTip,
                        const PaymentHandlers& handlers);

// The windows changing a saved payment, a student's or a non-student one,
// show it alike: the heading over the total, reference, memo and amount
// boxes, the category list, the transaction number, the date line and the
// buttons. Each window lays them out, sizes the list and dresses the date
// line itself.
//
// What such a window shows that its save would store (the four boxes, the
// category line, the date line): leaving asks to save only when the user
// changed it, never for what a refusal or the program put back.
struct ShownPaymentChange {
    std::array<QString, 4> boxes; // total, reference, memo, amount
    int category = -1;
    QString date;
    bool operator==(const ShownPaymentChange&) const = default;
};
struct PaymentChangeControls : PaymentButtons {
    QLineEdit* txtCheckAmnt = nullptr;
    QLineEdit* txtReference = nullptr;
    QLineEdit* txtMemo = nullptr;
    QLineEdit* txtPayment = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lstBalWindow = nullptr;
    QLabel* lblTrans = nullptr;
    QLabel* lblTodayDate = nullptr;

    ShownPaymentChange shownChange() const;
    // The total box left holding no total it can keep: it beeps, gets back
    // `accepted` (what it held before), selected for typing over, and keeps
    // the focus; no other box changes.
    void refuseTotal(AppContext& ctx, const QString& accepted);
};
// Builds them into c: the list with its tip, a double-click on a line
// handed to dblClick with its row.
void MakePaymentChangeControls(QWidget* parent, PaymentChangeControls& c, const QString& listTip,
                               std::function<void(int row)> dblClick,
                               const PaymentHandlers& handlers);
// Esc or the close box on a change to a payment not saved: asks Yes, No or
// Cancel. True: the window leaves now (No); Yes saves, and the window leaves
// when the save does; Cancel stays with what was typed.
bool LeaveUnsavedPaymentChange(AppContext& ctx, const std::function<void()>& save);

// The student and the non-student payment windows: one payment by check,
// cash or card, its TOTAL spread over categories of the list, each
// allocation recorded at once; the controls they share, built and laid out
// alike, and the steps both take alike. The close box does what Esc does;
// once the payment is recorded a click in the window closes it.
class PaymentWindow : public QWidget, public PaymentByControls, public PaymentButtons {
    Q_OBJECT
public:
    // Handlers.
    virtual void optCash_Click() = 0;
    virtual void optCheck_Click() = 0;
    virtual void optCharge_Click() = 0;
    void cboCharge_Click(int index);
    virtual void txtCheckAmnt_Change() = 0;
    virtual void txtCheckAmnt_LostFocus() = 0;
    virtual void lstBalWindow_DblClick(int row) = 0;
    virtual void cmdSave_Click() = 0;
    virtual void cmdEscape_Click() = 0;
    void cmdHelp_Click();

    bool recorded() const { return recorded_; }
    Currency remaining() const { return remaining_; }
    int chosenCategory() const { return category_; }

    QLineEdit* txtCheckAmnt = nullptr;
    QLineEdit* txtReference = nullptr;
    QLineEdit* txtMemo = nullptr;
    QLineEdit* txtPayment = nullptr;
    QLabel* lblRemaining = nullptr;
    QLabel* Label3 = nullptr; // the tax split of the last allocation
    QListWidget* lstBalWindow = nullptr;
    QLabel* lblIncDate = nullptr;

protected:
    PaymentWindow(AppContext& ctx, const QString& name, const QString& title, QWidget* parent);

    // What differs between the windows' shared controls.
    struct Texts {
        QString totalName;         // the TOTAL label
        QString referenceHeadName; // the heading over the reference
        QString referenceHead;
        QString referenceTip;
        QString memoHeadName; // the heading over the memo
        QString memoTip;
    };
    // The window's own names for the headings built with the shared controls.
    struct Headings {
        QLabel* total = nullptr;
        QLabel* reference = nullptr;
        QLabel* memo = nullptr;
    };
    // Builds the shared controls with their handlers, in a grid that leaves
    // the transaction number's place (row 2, column 1) and row 6 to the window.
    Headings buildPaymentControls(const Texts& texts);
    QGridLayout* grid_ = nullptr;

    // A money box's events (the TOTAL or the amount) with the window's own:
    // PaymentMoneyBox with the help on entering a payment.
    void attachMoneyBox(QLineEdit* box, ControlHandlers own = {});
    // The total label named by the option; false when the payment was
    // recorded and the window closes instead.
    bool choosePaymentOption(PaymentOption option);
    // True when the payment is recorded: the window then closes instead.
    bool closeIfRecorded();
    // Closes the window, its values with it.
    virtual void closeWindow() = 0;
    // The help on entering a payment; then the list on its first line with
    // no category chosen, and the amount box emptied; a Save it refused gives
    // the amount box the caret.
    virtual void showHelpEnteringPayment();
    // Saving without a reference asked about when not cash; false (the
    // reference box focused) when the user does not want to.
    bool referenceGivenOrWaived();
    // The entries and the total taken into the transaction; the tax split
    // of amount at rate shown.
    void takeEntries(Currency amount, const QString& rate);
    // What is left to allocate is the whole total, shown so.
    void wholeTotalLeft();
    // After an allocation: what is left shown and the card kind locked.
    // True when all is allocated: the payment is recorded. Else false: the
    // TOTAL and reference locked and the memo and amount emptied for the next
    // allocation.
    bool allocated(Currency amount);

    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    QLabel* totalLabel_ = nullptr;
    int category_ = 0;
    Currency total_;
    Currency remaining_;
    TransactionRecord transaction_;
    bool recorded_ = false;
    bool leaving_ = false;
    bool saving_ = false; // a Save runs
};

} // namespace bv
