/*
 * Runs the window of student codes: it reads the code lines, shows them in the list, and lets one
 * be defined or all be printed. The list rows and lines_ share their indexes. Every way out passes
 * through leave().
 */
#include "office/windows/frmCode.h"

#include "core/windows/codeslist.h"
#include "core/windows/controlevents.h"
#include "core/windows/navigator.h"
#include "office/windows/leavetomain.h"
#include "records/codedefinitions.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>

namespace bv {

void frmCode::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(QStringLiteral("frmCode"), [&ctx] { return new frmCode(ctx); });
}

void frmCode::Form_Load() {
    const ProgramState& st = ctx_.state;
    setWindowTitle(QStringLiteral("Student Codes for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    lines_ = ReadStudentCodes(ctx_);
    FillCodesList(lstCodes, lines_);
    adjustSize();
}

void frmCode::DefineCode() {
    const int index = ControlEvents::ChosenLine(lstCodes);
    // Only the changed row is rewritten, and only when the definition reports a change.
    if (DefineStudentCode(ctx_, lines_, index))
        lstCodes->item(index)->setText(lines_[index]);
}

void frmCode::cmdPrint_Click() {
    PrintStudentCodes(ctx_, lines_);
}

void frmCode::cmdEsc_Click() {
    leave();
    close();
}

void frmCode::leave() {
    if (leaving_)
        return;
    // Set first, because cmdEsc_Click leaves and then closes, and closeEvent calls leave() again;
    // the second call must do nothing.
    leaving_ = true;
    lstCodes->clear();
    LeaveToMainWindow(ctx_, this, QStringLiteral("frmCode"));
}

// A window manager's close box leaves as Esc does.
void frmCode::closeEvent(QCloseEvent* event) {
    leave();
    event->accept();
}

} // namespace bv
