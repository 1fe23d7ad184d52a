#include "records/windows/frmSRD.h"

#include "core/access.h"
#include "core/windows/navigator.h"
#include "records/windows/frmAdjustGrades.h"

namespace bv {

void frmSRD::mnuGradeAdjust_Click() {
    if (ctx_.state.files.StudentCount < 1) {
        ctx_.dialogs().beep();
        return;
    }
    if (!requireAccess(ctx_, Operation::AdjustStudentsGrade) || !AdjustGradeExplanation(ctx_))
        return;
    // The return shows the student again from the file: a pending edit goes first.
    SaveStudentRecord();
    if (ended_ || !ctx_.navigator)
        return;
    ctx_.navigator->open(this, QStringLiteral("frmAdjustGrades"), QStringLiteral("S"));
}

} // namespace bv
