// The student window's registration, registration date, rename, transfer and
// searches in other years.
#include "core/data/lastnumbers.h"
#include "core/data/studentfile.h"
#include "core/messagebox.h"
#include "core/windows/navigator.h"
#include "core/windows/waitcursor.h"
#include "records/registration.h"
#include "records/windows/frmNewRecord.h"
#include "records/windows/frmSRD.h"

#include <QComboBox>
#include <QPointer>

namespace bv {

// Clears the handed-over name first, so that one left from an earlier registration cannot be taken
// for the new student's.
void frmSRD::mnuRegister_Click() {
    ProgramState& st = ctx_.state;
    if (ended_)
        return;
    st.handOver.NewStudentName.clear();
    SaveStudentRecord();
    const auto next = PeekNextNumber(ctx_, NumberKind::Student);
    if (!next)
        return;
    if (st.folders.CurrentYear != QLatin1String("0000-00")) {
        // The check is given the last number used: with 58 next, it gets 57. HandOverValue holds
        // the same number during the check and goes back to 0 whatever the answer.
        st.handOver.HandOverValue = *next - 1;
        const int answer = CheckNextStudentNumber(ctx_, *next - 1);
        st.handOver.HandOverValue = 0;
        if (answer == static_cast<int>(Answer::Cancel)) {
            ctx_.dialogs().beep();
            return;
        }
    }
    openNewRecordDialog(new frmNewStudent(ctx_));
}

void frmSRD::RegisterNewStudent() {
    ProgramState& st = ctx_.state;
    // Takes the name and empties the hand-over in one step, so it cannot be used twice.
    const QString name = std::exchange(st.handOver.NewStudentName, QString());
    WaitCursor wait;
    const RegisteredStudent r = AppendNewStudentRecord(ctx_, name);
    if (r.flow == Flow::EndProgram) {
        endProgram(Flow::EndProgram);
        return;
    }
    // Position 0 means that no record was added.
    if (r.position == 0)
        return;
    st.RecordChanged = 0;
    // Both indexes are rebuilt before the name list is filled, as the new record is not in them
    // yet.
    BuildStudentsByName(st);
    BuildStudentNumbers(st);

    // The new student on show, by its record position (a name may be there twice).
    auto showNew = [this, &r] {
        FillStudentNameList();
        if (!ended_)
            ShowStudentAtPosition(r.position);
    };
    st.files.DuplicateNamesChecked = -1;
    showNew();
    if (ended_ || !r.dateWritten)
        return;
    // The list already holds the new student, so a count of 1 is the student alone and 2 means a
    // namesake. The normal cursor returns before the warning waits for an answer.
    if (CountEqualNames(nameList_, name) > 1) {
        wait.restore();
        WarnSecondStudent(ctx_, name);
    }
    st.files.DuplicateNamesChecked = 0;
    NoteAlsoInNamesFile(ctx_, name);
    showNew();
}

void frmSRD::mnuRegistrationDate_Click() {
    ProgramState& st = ctx_.state;
    if (ended_ || st.files.StudentCount == 0 || !shownValid_)
        return;
    SaveStudentRecord();
    ShowRegistrationDate(ctx_, shown_.record.Number, shown_.record.Name);
}

void frmSRD::mnuChangeName_Click() {
    ProgramState& st = ctx_.state;
    if (ended_)
        return;
    if (st.files.StudentCount == 0 || !shownValid_) {
        ctx_.dialogs().beep();
        return;
    }
    const auto name = AskNewStudentName(ctx_);
    if (!name)
        return;
    // The name goes into the window first and is then saved like any edit; the lists are rebuilt
    // after that, so they show the new name.
    putNewName(*name);
    SaveStudentRecord();
    if (ended_)
        return;
    FillStudentNameList();
    BuildStudentsByName(st);
}

void frmSRD::mnuTransfer_Click() {
    if (ended_)
        return;
    SaveStudentRecord();
    const TransferredStudent t = TransferStudent(ctx_);
    if (t.flow == Flow::EndProgram) {
        endProgram(Flow::EndProgram);
        return;
    }
    // Position 0 means that nobody was brought over, and the window stays as it is.
    if (t.position == 0)
        return;
    // The load reads the file afresh and shows the student brought over.
    transferredPosition_ = t.position;
    Form_Load();
}

// Shows the data afresh after a search that asks for it. The navigator is kept in a local pointer
// because unload may destroy this window, after which no member may be touched. Without a
// registration the window reloads in place.
void frmSRD::reloadAfterSearch() {
    Command1_Click();
    if (ended_)
        return;
    Navigator* nav = ctx_.navigator;
    if (nav && nav->isRegistered(QStringLiteral("frmSRD"))) {
        nav->unload(QStringLiteral("frmSRD"));
        nav->window(QStringLiteral("frmSRD"));
    } else {
        Form_Load();
    }
}

void frmSRD::mnuSearchOneYear_Click() {
    if (!ended_ && SearchOneYear(ctx_))
        reloadAfterSearch();
}

void frmSRD::mnuSearchAllYears_Click() {
    if (!ended_ && SearchAllYears(ctx_))
        reloadAfterSearch();
}

} // namespace bv
