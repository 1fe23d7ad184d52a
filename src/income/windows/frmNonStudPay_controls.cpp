/*
 * Lays out the non-student payment window on top of the controls its base class builds.
 * buildPaymentControls has to run first, because the code after it adjusts, attaches and places
 * boxes that it makes. The handlers attached here lead to the total box methods and to the check
 * that closes a recorded payment.
 */
#include "core/messages.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/windowtables.h"
#include "income/windows/frmNonStudPay.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace bv {

frmNonStudPay::frmNonStudPay(AppContext& ctx, QWidget* parent)
    : PaymentWindow(ctx, QStringLiteral("frmNonStudPay"),
                    QStringLiteral("Enter A Non Student Payment"), parent) {
    buildControls();
}

void frmNonStudPay::buildControls() {
    // The names and texts that differ for this window go in, and the three headings made from them
    // come back; they are kept in the members below.
    const Headings h = buildPaymentControls(
        {.totalName = QStringLiteral("Label4"),
         .referenceHeadName = QStringLiteral("Label1"),
         .referenceHead = QStringLiteral("Reference                    Transaction   Unallocated"),
         .referenceTip = QStringLiteral(" Enter Check OR Credit Card Number "),
         .memoHeadName = QStringLiteral("Label2"),
         .memoTip = QString()});
    Label4 = h.total;
    Label1 = h.reference;
    Label2 = h.memo;
    lblTransNum = MakeLabel(this, QStringLiteral("lblTransNum"));
    lblRemaining->setToolTip(
        QStringLiteral(" Amount Of Total Payment As Yet To Be Allocated To A Category "));
    // All ten categories at once.
    lstBalWindow->setMinimumHeight(QFontMetrics(lstBalWindow->font()).lineSpacing() * 11);

    // Enter moves on as Tab does; the entry boxes show where the typing goes.
    // Once the payment is recorded, touching any of them closes the window.
    auto closeIfRecordedNow = [this] { closeIfRecorded(); };
    // Typing in the total goes to txtCheckAmnt_Change, which makes the recorded check itself, so
    // that check is attached directly for the focus alone.
    attachMoneyBox(txtCheckAmnt, {.gotFocus = closeIfRecordedNow,
                                  .lostFocus = [this] { txtCheckAmnt_LostFocus(); },
                                  .change = [this] { txtCheckAmnt_Change(); }});
    events_->attach(txtReference, EntryBoxHandlers(txtReference, {.gotFocus = closeIfRecordedNow}));
    // The memo reacts to a change and not to the focus, so merely stepping into it after the
    // payment is recorded leaves the window open.
    events_->attach(txtMemo, EntryBoxHandlers(txtMemo, {.change = closeIfRecordedNow}));
    attachMoneyBox(txtPayment, {.gotFocus = closeIfRecordedNow, .change = closeIfRecordedNow});

    grid_->addWidget(lblTransNum, 2, 1);
    grid_->addWidget(Label3, 6, 0, 1, 5);
    KeepColumnsSteady(grid_, 2, lblRemaining, {lblTransNum, Label3, lblIncDate});
}

} // namespace bv
