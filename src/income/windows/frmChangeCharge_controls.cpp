/*
 * Builds the window once, in the constructor, so that Form_Load finds its controls in place. The
 * shared posting controls get this window's texts and its Esc handler, and the date label is then
 * wired so that a click or a key can switch the charge to a new date.
 */
#include "core/windows/controlevents.h"
#include "income/windows/frmChangeCharge.h"

#include <QLabel>

namespace bv {

frmChangeCharge::frmChangeCharge(AppContext& ctx, QWidget* parent)
    : PostingWindow(ctx, QStringLiteral("frmChangeCharge"),
                    QStringLiteral("Change A Posted Charge"), parent) {
    buildControls();
}

void frmChangeCharge::buildControls() {
    PostingWindowTexts texts;
    texts.amountTip = QStringLiteral(" Enter The New Charge ");
    texts.saveTip = QStringLiteral(" Save The Change ");
    texts.escName = QStringLiteral("btnEsc");
    texts.dateName = QStringLiteral("lblTodayDate");
    texts.dateTip = QStringLiteral(" Right Click To Enter A Specific New Charge Date ");
    texts.leftText = QColor(Qt::blue);
    texts.enterInList = false;
    const OwnControls own = buildPostingControls(texts, [this] { btnEsc_Click(); });
    // The shared builder creates both controls, so the pointers must be taken before the label is
    // styled and attached.
    btnEsc = own.escape;
    lblTodayDate = own.date;
    lblTodayDate->setStyleSheet(QStringLiteral("color: red;"));
    events_->attach(lblTodayDate, {.click = [this] { lblTodayDate_Click(); },
                                   .rightClick = [this] { lblTodayDate_RightClick(); }});
    // The only way to date the change: the keys reach it as the mouse does.
    ControlEvents::TakeKeysAsClicks(lblTodayDate);
}

} // namespace bv
