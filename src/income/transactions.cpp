/*
 * Splits a payment into net and tax, words that split and the payment methods, and turns a
 * transaction into its void form. The split and its text share one test of the rate, so a category
 * shows a tax text exactly when its payments are split.
 */
#include "income/transactions.h"

#include "core/values/legacy.h"
#include "income/categories.h"

namespace bv {

namespace {
// A rate that does not parse counts as untaxed, as 0 or a negative one does.
bool taxed(const QString& rate) {
    auto r = ExactDecimal::parse(rate);
    return r && r->num > 0;
}
} // namespace

TaxSplit SplitTax(Currency paid, const QString& rate) {
    TaxSplit s;
    s.amount = paid;
    if (!taxed(rate)) {
        s.net = paid;
        return s;
    }
    s.net = paid.divideByOnePlusRate(rate);
    // Tax is what the rounded net leaves, so both add up to paid: 100 at 0.07 gives net 93.4579
    // and tax 6.5421.
    s.tax = paid - s.net;
    return s;
}

QString TaxSplitText(const TaxSplit& split, const QString& rate) {
    if (!taxed(rate))
        return QString();
    return QStringLiteral(" Amount: ") +
           CurrencyText(split.net) +
           QStringLiteral(" + Tax: ") +
           CurrencyText(split.tax);
}

QString MethodLedgerName(int method) {
    switch (method) {
    case Visa:
        return QStringLiteral("Visa      ");
    case MasterCard:
        return QStringLiteral("MstrCrd   ");
    case Discover:
        return QStringLiteral("Discover  ");
    case Check:
        return QStringLiteral("Check     ");
    case Cash:
        return QStringLiteral("Cash      ");
    case AutoCreditCard:
        return QStringLiteral("Auto CCPay");
    case AmericanExpress:
        return QStringLiteral("AmEx");
    case Eft:
        return QStringLiteral("EFT Pay");
    }
    return QString();
}

QString MethodAuditName(int method) {
    switch (method) {
    case Visa:
        return QStringLiteral("Visa   ");
    case MasterCard:
        return QStringLiteral("MstrCrd");
    case Discover:
        return QStringLiteral("Dscover");
    case Check:
        return QStringLiteral("Check  ");
    case Cash:
        return QStringLiteral("Cash   ");
    case AutoCreditCard:
        return QStringLiteral("Auto CC");
    case AmericanExpress:
        return QStringLiteral("AmEx   ");
    case Eft:
        return QStringLiteral("EFT Pay");
    }
    return QString();
}

// The sign tells the kind of account, and a family's number is printed without it: -12 gives "Void
// F-12".
QString VoidMemo(int accountRef) {
    if (accountRef > 0)
        return QStringLiteral("Void S-") + QString::number(accountRef);
    if (accountRef < 0)
        return QStringLiteral("Void F-") + QString::number(-accountRef);
    return QStringLiteral("Void");
}

// A memo made by VoidMemo from this record's AccountRef has to be made before the call, because
// the number is set to 0 here.
void MakeVoid(TransactionRecord& r, const QDate& today, const QString& memo) {
    r.AccountRef = 0;
    r.Category = 0;
    r.TotalPaid = Currency();
    r.Amount = Currency();
    r.Tax = Currency();
    r.Reference = QStringLiteral("Void ") + legacy::formatDate(today, QStringLiteral("mm/dd/yyyy"));
    r.Memo = memo;
}

} // namespace bv
