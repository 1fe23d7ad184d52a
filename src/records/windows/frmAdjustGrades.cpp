/*
 * Changes the grade of the students in one go, by the button pressed. Each button stores its kind
 * in GradeChangeKind and calls the member ApplyGradeChange, which runs the function of the same
 * name in bv and then leaves through cmdEscape_Click, so one opening makes at most one change.
 */
#include "records/windows/frmAdjustGrades.h"

#include "core/busyindicator.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/windows/centring.h"
#include "core/windows/navigator.h"
#include "core/windows/waitcursor.h"

#include <QCloseEvent>
#include <QPushButton>

namespace bv {

frmAdjustGrades::frmAdjustGrades(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(ctx) {
    setObjectName(QStringLiteral("frmAdjustGrades"));
    setWindowTitle(QStringLiteral("Adjust Grade"));
    buildControls();
}

void frmAdjustGrades::registerWith(Navigator& navigator, AppContext& ctx) {
    RegisterLoadedWindow<frmAdjustGrades>(navigator, ctx, QStringLiteral("frmAdjustGrades"));
}

void frmAdjustGrades::Form_Load() {
    adjustSize();
    centreOnScreen(this, 100);
}

void frmAdjustGrades::cmdPlus_Click() {
    GradeChangeKind = GradeChange::Plus;
    ApplyGradeChange();
}

void frmAdjustGrades::cmdMinus_Click() {
    GradeChangeKind = GradeChange::Minus;
    ApplyGradeChange();
}

void frmAdjustGrades::cmdEstimate_Click() {
    GradeChangeKind = GradeChange::Estimate;
    ApplyGradeChange();
}

void frmAdjustGrades::ApplyGradeChange() {
    // The inner block ends the wait cursor and the busy window before the message box opens.
    bool done = false;
    {
        WaitCursor wait;
        BusyGuard busy(ctx_.busy);
        done = bv::ApplyGradeChange(ctx_, GradeChangeKind);
    }
    if (done)
        OperationCompleteMessage(ctx_);
    // The window is left whether or not the change was made; only the message depends on it.
    cmdEscape_Click();
}

// The student window shows its record again from the file as it comes back.
void frmAdjustGrades::cmdEscape_Click() {
    if (left_)
        return;
    // Raised before the navigator is called, so a close that follows is accepted by closeEvent
    // instead of leaving a second time.
    left_ = true;
    GradeChangeKind = GradeChange::None;
    if (Navigator* nav = ctx_.navigator)
        nav->leaveTo(QStringLiteral("frmAdjustGrades"), QStringLiteral("S"), QStringLiteral("S"));
    else
        hide();
}

void frmAdjustGrades::closeEvent(QCloseEvent* event) {
    if (left_) {
        event->accept();
        return;
    }
    event->ignore();
    cmdEscape_Click();
}

} // namespace bv
