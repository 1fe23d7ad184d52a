/*
 * Gives the shared posting window the captions, tips and length limits of an adjustment, then
 * keeps the two controls that this window holds itself.
 */
#include "income/windows/frmAdjust.h"

#include <QLabel>

namespace bv {

frmAdjust::frmAdjust(AppContext& ctx, QWidget* parent)
    : PostingWindow(ctx, QStringLiteral("frmAdjust"),
                    QStringLiteral("Post An Adjustment to An Acount Ledger"), parent) {
    buildControls();
}

void frmAdjust::buildControls() {
    PostingWindowTexts texts;
    texts.amountCaption = QStringLiteral("Adjustment Amount:");
    texts.amountTip = QStringLiteral(" Enter Amount Of Adjustment (Positive Or Negative) ");
    texts.amountLength = 8;
    texts.memoCaption = QStringLiteral("Memo (explanation):");
    texts.memoTip = QStringLiteral(" Enter Mandatory Explanation ");
    texts.memoLength = 12;
    texts.saveTip = QStringLiteral(" Save The Adjustment ");
    texts.dateLead = QStringLiteral("The date of this adjustment will be ");
    // The base creates the controls and hands back those two; until this returns, cmdEscape and
    // lblLabelDate are null.
    const OwnControls own = buildPostingControls(texts, [this] { cmdEscape_Click(); });
    cmdEscape = own.escape;
    lblLabelDate = own.date;
}

} // namespace bv
