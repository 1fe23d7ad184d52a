/*
 * Sets up the payment window: the shared PaymentWindow part supplies the common controls, and the
 * code here words them, adds a transaction number and a balance label, and hooks up the handlers.
 * The constructor runs buildControls once, after the base part exists. Focus and change events
 * then reach this window's own handlers.
 */
#include "core/messages.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "income/windows/frmPayment.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace bv {

frmPayment::frmPayment(AppContext& ctx, QWidget* parent)
    : PaymentWindow(ctx, QStringLiteral("frmPayment"), QStringLiteral("Enter A Payment"), parent) {
    buildControls();
}

void frmPayment::buildControls() {
    // The base hands back three labels, which are kept below under the names this window uses for
    // them.
    const Headings h = buildPaymentControls(
        {.totalName = QStringLiteral("Label6"),
         .referenceHeadName = QStringLiteral("Label2"),
         .referenceHead = QStringLiteral("Reference                   Transaction   Unallocated"),
         .referenceTip = QStringLiteral(" Enter Check Or Credit Card Number or EFT "),
         .memoHeadName = QStringLiteral("Label4"),
         .memoTip = QStringLiteral(" Enter Optional Memo ")});
    Label6 = h.total;
    Label2 = h.reference;
    Label4 = h.memo;
    txtTransNum = MakeTextBox(this, QStringLiteral("txtTransNum"),
                              QStringLiteral(" Income Transaction Number "));
    txtTransNum->setReadOnly(true);
    // With no focus policy, Tab and the mouse pass the box by; code can still fill it.
    txtTransNum->setFocusPolicy(Qt::NoFocus);
    lstBalWindow->setMinimumHeight(twipsToPixels(2700));
    lblBalance = MakeLabel(this, QStringLiteral("lblBalance"));

    // Enter moves on as Tab does; the entry boxes show where the typing goes.
    attachMoneyBox(txtCheckAmnt, {.lostFocus = [this] { txtCheckAmnt_LostFocus(); },
                                  .change = [this] { txtCheckAmnt_Change(); }});
    events_->attach(txtReference,
                    EntryBoxHandlers(txtReference, {.lostFocus = [this] { txtReference_LostFocus(); }}));
    events_->attach(txtMemo, EntryBoxHandlers(txtMemo, {.gotFocus = [this] { txtMemo_GotFocus(); }}));
    attachMoneyBox(txtPayment);

    grid_->addWidget(txtTransNum, 2, 1);
    // The balance takes columns 0 and 1 of row 6 and Label3 columns 2 to 4, so they never overlap.
    grid_->addWidget(lblBalance, 6, 0, 1, 2);
    grid_->addWidget(Label3, 6, 2, 1, 3);
    KeepColumnsSteady(grid_, 2, lblRemaining, {lblBalance, Label3, lblIncDate});
}

} // namespace bv
