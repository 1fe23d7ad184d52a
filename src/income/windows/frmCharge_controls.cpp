#include "core/windows/controlevents.h"
#include "core/windows/incomedatelabel.h"
#include "income/windows/frmCharge.h"
#include "income/windows/postingwindows.h"

#include <QLabel>

namespace bv {

frmCharge::frmCharge(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmCharge"));
    setWindowTitle(QStringLiteral("Post A Charge to An Account Ledger"));
    events_ = new ControlEvents(this);
    buildControls();
    followIncomeDate(ctx_, this, [this](const QDate& date, bool) {
        lblLabelDate->setText(QStringLiteral("The date of this charge will be ") +
                              incomeDateText(date) + QStringLiteral("."));
    });
}

void frmCharge::buildControls() {
    PostingWindowTexts texts;
    texts.amountCaption = QStringLiteral("Amount of Charge:");
    texts.amountTip = QStringLiteral(" Enter Amount Of Charge ");
    texts.memoCaption = QStringLiteral("Memo (<Tab> to bypass):");
    texts.memoTip = QStringLiteral(" Optional Memo ");
    texts.saveTip = QStringLiteral(" Save The Charge ");
    texts.escName = QStringLiteral("cmdEscape");
    texts.escTip = QStringLiteral("Close Window");
    texts.dateName = QStringLiteral("lblLabelDate");
    const PostingWindowControls c =
        BuildPostingWindow(this, events_, texts, [this] { cmdEscape_Click(); });
    cmdEscape = c.escape;
    lblLabelDate = c.date;
}

} // namespace bv
