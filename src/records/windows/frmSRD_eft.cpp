#include "core/windows/navigator.h"
#include "records/windows/frmSRD.h"
#include "records/windows/recordwindowparts.h"

namespace bv {

// "EFT Status - Edit": the EFT accounts window, back to this student after.
void frmSRD::mnuEftStatus_Click() {
    Navigator* nav = ctx_.navigator;
    if (!nav || !nav->isRegistered(QStringLiteral("frmEFT")) || !MayOpenEftWindow(ctx_))
        return;
    SaveStudentRecord();
    nav->open(this, QStringLiteral("frmEFT"), QStringLiteral("S1"));
}

} // namespace bv
