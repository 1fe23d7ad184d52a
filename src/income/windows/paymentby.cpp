#include "income/windows/paymentby.h"

#include "income/categories.h"
#include "income/payments.h"
#include "income/transactions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>

namespace bv {

namespace {

// The TOTAL label's caption before an option is chosen and with each option.
const char* const TotalCaptions[] = {"TOTAL", "TOTAL Check", "TOTAL Cash", "TOTAL Charge"};

} // namespace

QLabel* MakeTotalLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // As wide as its longest caption from the start: choosing an option moves
    // neither the TOTAL box nor the window's edge.
    int width = 0;
    for (const char* caption : TotalCaptions) {
        label->setText(QString::fromLatin1(caption));
        width = std::max(width, label->sizeHint().width());
    }
    label->setText(QString::fromLatin1(TotalCaptions[0]));
    label->setMinimumWidth(width);
    return label;
}

void KeepColumnsSteady(QGridLayout* grid, int remainingColumn, QLabel* remaining,
                       std::initializer_list<QLabel*> others) {
    const auto steady = [](QLabel* label) {
        QSizePolicy p = label->sizePolicy();
        p.setHorizontalPolicy(QSizePolicy::Ignored);
        label->setSizePolicy(p);
    };
    steady(remaining);
    for (QLabel* label : others)
        steady(label);
    const QString widest = CurrencyText(Currency::fromUnits(-8000));
    grid->setColumnMinimumWidth(remainingColumn,
                                remaining->fontMetrics().horizontalAdvance(widest) +
                                    2 * remaining->margin() + remaining->indent() + 4);
}

PaymentByControls MakePaymentBy(QWidget* parent) {
    PaymentByControls c;
    c.fraPaymentBy = new QGroupBox(QStringLiteral("Payment by "), parent);
    c.fraPaymentBy->setObjectName(QStringLiteral("fraPaymentBy"));
    auto makeOption = [&c](const char* name, const char* caption) {
        auto* o = new QRadioButton(QString::fromLatin1(caption), c.fraPaymentBy);
        o->setObjectName(QString::fromLatin1(name));
        return o;
    };
    c.optCheck = makeOption("optCheck", "Check");
    c.optCash = makeOption("optCash", "Cash");
    c.optCharge = makeOption("optCharge", "Charge");
    c.cboCharge = new QComboBox(c.fraPaymentBy);
    c.cboCharge->setObjectName(QStringLiteral("cboCharge"));
    c.cboCharge->addItems({QStringLiteral("Visa"), QStringLiteral("MasterCard"),
                           QStringLiteral("Discover"), QStringLiteral("Amer Exp")});
    c.cboCharge->setCurrentIndex(-1);
    c.cboCharge->setEnabled(false);
    auto* options = new QHBoxLayout(c.fraPaymentBy);
    options->addWidget(c.optCheck);
    options->addWidget(c.optCash);
    options->addWidget(c.optCharge);
    options->addWidget(c.cboCharge);
    return c;
}

void ChoosePaymentOption(PaymentOption option, QLineEdit* reference, QComboBox* cards,
                         QLabel* totalLabel, int16_t& method) {
    switch (option) {
    case PaymentOption::Cash:
        reference->setText(QStringLiteral("Cash"));
        reference->setEnabled(false);
        cards->setEnabled(false);
        method = Cash;
        totalLabel->setText(QString::fromLatin1(TotalCaptions[2]));
        break;
    case PaymentOption::Check:
        reference->setEnabled(true);
        reference->clear();
        cards->setEnabled(false);
        method = Check;
        totalLabel->setText(QString::fromLatin1(TotalCaptions[1]));
        break;
    case PaymentOption::Charge:
        reference->setEnabled(true);
        reference->clear();
        cards->setEnabled(true);
        cards->setFocus();
        method = Visa;
        totalLabel->setText(QString::fromLatin1(TotalCaptions[3]));
        break;
    }
}

int16_t CardKindMethod(int index) {
    return static_cast<int16_t>(index < 3 ? index : AmericanExpress);
}

Currency TotalBoxChange(AppContext& ctx, QLineEdit* totalBox) {
    const auto value = PaymentTotal(totalBox->text());
    if (!value) {
        ctx.dialogs().beep();
        const QSignalBlocker quiet(totalBox); // emptying is no new entry
        totalBox->clear();
    }
    return value.value_or(Currency());
}

bool SaveWithoutReference(AppContext& ctx) {
    return ctx.dialogs().message(platform::MessageSpec{
               QStringLiteral("Have You Forgotten Something?"),
               QStringLiteral("You have not entered a Check/Charge Reference.  Save anyway?"),
               platform::Icon::None, platform::Buttons::YesNo, 1, true}) == platform::Answer::Yes;
}

} // namespace bv
