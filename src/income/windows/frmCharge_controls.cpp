/*
 * Builds the charge window's controls by passing its own tips and an escape callback to
 * buildPostingControls, then keeps the returned escape button and date label; both pointers stay
 * null until buildControls has run from the constructor.
 */
#include "income/windows/frmCharge.h"

#include <QLabel>

namespace bv {

frmCharge::frmCharge(AppContext& ctx, QWidget* parent)
    : PostingWindow(ctx, QStringLiteral("frmCharge"),
                    QStringLiteral("Post A Charge to An Account Ledger"), parent) {
    buildControls();
}

void frmCharge::buildControls() {
    PostingWindowTexts texts;
    texts.amountTip = QStringLiteral(" Enter Amount Of Charge ");
    texts.saveTip = QStringLiteral(" Save The Charge ");
    texts.escTip = QStringLiteral("Close Window");
    texts.dateLead = QStringLiteral("The date of this charge will be ");
    const OwnControls own = buildPostingControls(texts, [this] { cmdEscape_Click(); });
    cmdEscape = own.escape;
    lblLabelDate = own.date;
}

} // namespace bv
