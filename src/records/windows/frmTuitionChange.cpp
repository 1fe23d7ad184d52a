/*
 * Applies one tuition change to all students, all families or both. Form_Load sets the starting
 * choices, and cmdOk_Click reads the controls once, has the change accepted and confirmed, and
 * then applies it. Both Esc and the window's close button leave through cmdEscape_Click, where
 * left_ keeps the leaving from running twice.
 */
#include "records/windows/frmTuitionChange.h"

#include "core/busyindicator.h"
#include "core/messages.h"
#include "core/windows/centring.h"
#include "core/windows/entryboxes.h"
#include "core/windows/navigator.h"
#include "core/windows/waitcursor.h"
#include "records/globalchanges.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace bv {

frmTuitionChange::frmTuitionChange(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(ctx) {
    setObjectName(QStringLiteral("frmTuitionChange"));
    setWindowTitle(QStringLiteral("Global Tuition Change"));
    buildControls();
}

void frmTuitionChange::registerWith(Navigator& navigator, AppContext& ctx) {
    RegisterLoadedWindow<frmTuitionChange>(navigator, ctx, QStringLiteral("frmTuitionChange"));
}

void frmTuitionChange::Form_Load() {
    optPlus->setChecked(true);
    optAmount->setChecked(true);
    chkStudents->setChecked(true);
    adjustSize();
    centreOnScreen(this, 650);
    txtChange->setFocus();
    // The window opens in the box, which its first activation does not count as entering.
    ShowEntryFocus(txtChange, true);
}

void frmTuitionChange::cmdOk_Click() {
    // Read before any message appears, so what is confirmed is also what is applied.
    const TuitionChange change{
        optMinus->isChecked(), optPercent->isChecked(),
        TuitionChangeValue(txtChange->text(), optPercent->isChecked())};
    const bool students = chkStudents->isChecked();
    const bool families = chkFamilies->isChecked();
    ctx_.dialogs().beep();
    if (!TuitionChangeAccepted(ctx_, change, students, families))
        return;
    if (!ConfirmTuitionChange(ctx_, change, txtChange->text(), students, families))
        return;
    bool done = false;
    {
        // The block ends the busy state and the wait cursor before the closing message.
        BusyGuard busy(ctx_.busy);
        WaitCursor wait;
        done = ApplyTuitionChange(ctx_, change, students, families);
    }
    // The record windows load their record afresh rather than save a copy
    // taken before the change.
    if (Navigator* nav = ctx_.navigator) {
        nav->unload(QStringLiteral("frmSRD"));
        nav->unload(QStringLiteral("frmFRD"));
    }
    // Without success no completion message appears, though the record windows are unloaded either
    // way.
    if (done)
        OperationCompleteMessage(ctx_);
}

void frmTuitionChange::cmdEscape_Click() {
    if (left_)
        return;
    // Set before leaveTo, which may close this window and so come back through closeEvent.
    left_ = true;
    if (Navigator* nav = ctx_.navigator)
        nav->leaveTo(QStringLiteral("frmTuitionChange"), QStringLiteral("M"), QStringLiteral("M"));
    else
        hide();
}

void frmTuitionChange::closeEvent(QCloseEvent* event) {
    if (left_) {
        event->accept();
        return;
    }
    // Refuses the direct close and takes the Esc route, so the navigator can return to the main
    // window.
    event->ignore();
    cmdEscape_Click();
}

} // namespace bv
