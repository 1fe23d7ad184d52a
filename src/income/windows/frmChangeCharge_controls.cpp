#include "core/windows/controlevents.h"
#include "income/windows/frmChangeCharge.h"
#include "income/windows/postingwindows.h"

#include <QLabel>

namespace bv {

frmChangeCharge::frmChangeCharge(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmChangeCharge"));
    setWindowTitle(QStringLiteral("Change A Posted Charge"));
    events_ = new ControlEvents(this);
    buildControls();
}

void frmChangeCharge::buildControls() {
    PostingWindowTexts texts;
    texts.amountCaption = QStringLiteral("Amount of Charge:");
    texts.amountTip = QStringLiteral(" Enter The New Charge ");
    texts.memoCaption = QStringLiteral("Memo (<Tab> to bypass):");
    texts.memoTip = QStringLiteral(" Optional Memo ");
    texts.saveTip = QStringLiteral(" Save The Change ");
    texts.escName = QStringLiteral("btnEsc");
    texts.dateName = QStringLiteral("lblTodayDate");
    texts.dateTip = QStringLiteral(" Right Click To Enter A Specific New Charge Date ");
    texts.leftText = QColor(Qt::blue);
    texts.enterInList = false;
    const PostingWindowControls c =
        BuildPostingWindow(this, events_, texts, [this] { btnEsc_Click(); });
    btnEsc = c.escape;
    lblTodayDate = c.date;
    lblTodayDate->setStyleSheet(QStringLiteral("color: red;"));
    events_->attach(lblTodayDate, {.click = [this] { lblTodayDate_Click(); },
                                   .rightClick = [this] { lblTodayDate_RightClick(); }});
}

} // namespace bv
