#pragma once

#include "core/appcontext.h"
#include "core/values/currency.h"

#include <cstdint>
#include <initializer_list>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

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
PaymentByControls MakePaymentBy(QWidget* parent);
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

// A change in the TOTAL box: an amount outside 0.01..8000 beeps and empties
// the box. The total it holds then (0 when emptied).
Currency TotalBoxChange(AppContext& ctx, QLineEdit* totalBox);

// Asked on saving when the payment is not cash and has no reference: true
// when the user saves anyway.
bool SaveWithoutReference(AppContext& ctx);

} // namespace bv
