#include "records/windows/frmSRD.h"

#include "core/windows/navigator.h"

namespace bv {

// The attendance window shows the shown student's attendance record at once.
void frmSRD::cmdAttend_Click() {
    SaveStudentRecord();
    if (ended_ || !ctx_.navigator)
        return;
    ProgramState& st = ctx_.state;
    st.handOver.CallerCode = QStringLiteral("S");
    st.handOver.HandOverValue = st.student.CurrentStudentNumber;
    ctx_.navigator->open(this, QStringLiteral("frmAttend"), QStringLiteral("S"));
}

} // namespace bv
