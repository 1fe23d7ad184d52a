/*
 * Opens the three companion windows of the classes window through OpenFromClassesWindow, the memo
 * window after its report title, class number and enrolled count have been put in the shared
 * program state.
 */
#include "records/windows/frmClasses.h"

#include "core/values/legacy.h"
#include "records/classedit.h"
#include "records/classnote.h"
#include "records/windows/classcompanions.h"

#include <QLineEdit>

// The classes window's openers of its companion windows.
namespace bv {

void frmClasses::mnuAddStudentsToaClass_Click() {
    OpenFromClassesWindow(ctx_, this, QStringLiteral("frmAddStudents2Class"));
}

void frmClasses::mnuEnterMeasurements_Click() {
    OpenFromClassesWindow(ctx_, this, QStringLiteral("frmClassMeasure"));
}

void frmClasses::mnuWriteAndPrintMemo_Click() {
    ProgramState& st = ctx_.state;
    const auto shown = ReadClassRecord(st, shownNumber_);
    // Without a record to read, the title is built from an empty record that carries the
    // description in the box.
    ClassRecord c = shown.value_or(ClassRecord{});
    if (!shown)
        c.Description = txtDesc->text();
    st.print.ReportTitle = ClassNoteTitle(
        shownNumber_, c, legacy::formatDate(ctx_.clock().today(), st.config.DateFormat));
    st.handOver.HandOverValue = shownNumber_;
    st.handOver.ModeCode = enrolled_;
    OpenFromClassesWindow(ctx_, this, QStringLiteral("frmClassMemo"));
}

} // namespace bv
