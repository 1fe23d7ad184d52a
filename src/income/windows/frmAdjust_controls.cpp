#include "core/windows/controlevents.h"
#include "core/windows/incomedatelabel.h"
#include "income/windows/frmAdjust.h"
#include "income/windows/postingwindows.h"

#include <QLabel>

namespace bv {

frmAdjust::frmAdjust(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmAdjust"));
    setWindowTitle(QStringLiteral("Post An Adjustment to An Acount Ledger"));
    events_ = new ControlEvents(this);
    buildControls();
    followIncomeDate(ctx_, this, [this](const QDate& date, bool) {
        lblLabelDate->setText(QStringLiteral("The date of this adjustment will be ") +
                              incomeDateText(date) + QStringLiteral("."));
    });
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
    texts.escName = QStringLiteral("cmdEscape");
    texts.dateName = QStringLiteral("lblLabelDate");
    const PostingWindowControls c =
        BuildPostingWindow(this, events_, texts, [this] { cmdEscape_Click(); });
    cmdEscape = c.escape;
    lblLabelDate = c.date;
}

} // namespace bv
