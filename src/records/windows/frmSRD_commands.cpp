// The student window's deletions, Copy and its printout, the code definitions
// and the Date panel's maintenance prompt.
#include "core/access.h"
#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/controlevents.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "records/classdata.h"
#include "records/codedefinitions.h"
#include "records/studentdeletion.h"
#include "records/studentprintout.h"
#include "records/windows/frmSRD.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace bv {

// The items of this file on their menus, the codes list's click and the "Code(s)" label.
void frmSRD::buildCommands() {
    // These six items stand in buildMenus without a handler of their own, and here they get one.
    // The name is what links an item to its row, so a renamed row must be renamed here too.
    wireItems({
        {"mnuTemporaryDelete", [this] { mnuTemporaryDelete_Click(); }},
        {"mnuUnTemporarilyDeleteAll", [this] { mnuUnTemporarilyDeleteAll_Click(); }},
        {"mnuPermanentDelete", [this] { mnuPermanentDelete_Click(); }},
        {"mnuCopy", [this] { mnuCopy_Click(); }},
        {"mnuCodeList", [this] { mnuCodeList_Click(); }},
        {"mnuCodeDefinition", [this] { mnuCodeDefinition_Click(); }},
    });
    // Code lines are set in columns, which hold only in a fixed-width face. The style hint lets Qt
    // pick another typewriter font where Courier New is not installed.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    lst3->setFont(fixed);
    connect(lst3, &QListWidget::itemClicked, this, [this] { lst3_Click(); });
    events_->attach(lblField[FieldCodes], {.click = [this] { mnuCodeDefinition_Click(); }});
    // A code defined meanwhile is shown as stored, without a new start.
    connect(&ctx_.state, &ProgramState::codeDefinitionsChanged, this,
            [this] { ReadCodeDefinitions(ctx_.state); });
}

// Both deletions need a student without classes, outside a family, not deleted already.
void frmSRD::enableDeleteItems(const StudentRecord& shown) {
    // Classes[0] above zero means the student is registered in a class, and a FamilyNumber of zero
    // means no family. With Classes[0] = 0 and FamilyNumber = 12 the result is false and both
    // items go grey.
    const bool on =
        shown.Classes[0] <= 0 && shown.FamilyNumber <= 0 && !IsTemporarilyDeleted(shown.Codes);
    // Greying the items does not replace the checks in the handlers: MaintenancePrompt calls
    // mnuPermanentDelete_Click directly, without passing through the menu.
    menus_.action(QStringLiteral("mnuPermanentDelete"))->setEnabled(on);
    menus_.action(QStringLiteral("mnuTemporaryDelete"))->setEnabled(on);
}

// The shown student with its pending edit written, read again into StudentRec.
bool frmSRD::readShownStudent() {
    ProgramState& st = ctx_.state;
    // Record positions count from 1, so anything lower means no current student. In these cases
    // nothing is saved or read.
    if (ended_ || st.files.StudentCount == 0 || !shownValid_ || st.student.CurrentStudentRecord < 1)
        return false;
    // The save must come before the read, because GetStudent fills the same StudentRec buffer
    // anew. ended_ is tested again since the save lies in between, and the && then skips the read.
    SaveStudentRecord();
    return !ended_ && GetStudent(st, st.student.CurrentStudentRecord);
}

// Both deletions call this before they ask the user, so that frmAR is not left open on a student
// about to go. Without a navigator it does nothing.
void frmSRD::closeReceivables() {
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR"));
}

// --- deletions -------------------------------------------------------------------------

void frmSRD::mnuTemporaryDelete_Click() {
    // The record stays in the file: a temporary deletion replaces the student's codes and goes
    // through the same save as a typed edit.
    ProgramState& st = ctx_.state;
    if (ended_)
        return;
    if (st.files.StudentCount == 0 || !readShownStudent()) {
        ctx_.dialogs().beep();
        return;
    }
    // A copy, because StudentRec is a shared buffer that later reads overwrite. The checks and the
    // message below all use this one student.
    const StudentRecord student = st.files.StudentRec;
    // Tested ahead of closeReceivables, so a registered student is refused with this message while
    // frmAR stays open.
    if (student.Classes[0] > 0) {
        DataEntryProblem(ctx_, QStringLiteral("You can't delete a student who is") + CrLf +
                                   QStringLiteral("registered in a class."));
        return;
    }
    closeReceivables();
    if (RefuseBlockedDeletion(ctx_, student, DeletionKind::Temporary))
        return;
    ctx_.dialogs().beep();
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Temporarily Delete"),
        QStringLiteral("About to temporarily delete ") + legacy::rtrim(student.Name) +
            QStringLiteral(".") + CrLf + CrLf +
            QStringLiteral("The student will no longer appear on any lists,") + CrLf +
            QStringLiteral("and will be by-passed in global posting and mailing labels.") + CrLf +
            CrLf +
            QStringLiteral("To reinstate after temporarily deleting, erase the \" t \" from the "
                           "Code Text Box."),
        Icon::None, Buttons::OKCancel});
    ctx_.dialogs().beep();
    // Cancel leaves the codes alone, but an edit that was pending at the start has already been
    // saved by readShownStudent.
    if (a != Answer::OK)
        return;
    // The whole box is replaced, so the codes that stood in it before are not kept.
    txtSRD[FieldCodes]->setText(TemporarilyDeletedCodes);
    // -1 marks the record as changed and 0 as unchanged. It is set here so that the save does not
    // depend on the box's own change handling.
    st.RecordChanged = -1;
    SaveStudentRecord();
    ShowStudentRecord(cboName->currentIndex());
}

// Lifts the temporary deletion of the students together, after telling how many there are. The
// question appears even when the count is 0.
void frmSRD::mnuUnTemporarilyDeleteAll_Click() {
    ProgramState& st = ctx_.state;
    if (ended_)
        return;
    // A pending edit may itself add or erase the temporary code, so it is saved before the
    // students are counted.
    SaveStudentRecord();
    const int count = CountTemporarilyDeletedStudents(st);
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("ReInstate Temp Deleted Students?"),
        QStringLiteral("You have ") + QString::number(count) +
            QStringLiteral(" temporarily deleted students.") + CrLf + CrLf +
            QStringLiteral("Do you want Brelvano to Un-temporarily delete them?"),
        Icon::Question, Buttons::YesNo});
    if (a != Answer::Yes)
        return;
    // A negative result means the run failed. The program is then ended, without the completion
    // message.
    if (ReinstateTemporarilyDeletedStudents(ctx_) < 0) {
        endProgram(Flow::EndProgram);
        return;
    }
    OperationCompleteMessage(ctx_);
    // The shown student as the file now holds it: an edit must not write a "t" back.
    st.RecordChanged = 0;
    ShowStudentRecord(cboName->currentIndex());
}

// Removes the shown student for good, in stages that can still be called off: the blocking check,
// the names-file question, the warning and the copy. The question about registration data comes
// after the removal and no longer affects it. MaintenancePrompt also ends up here.
void frmSRD::mnuPermanentDelete_Click() {
    ProgramState& st = ctx_.state;
    if (ended_)
        return;
    closeReceivables();
    if (st.files.StudentCount == 0 || !readShownStudent()) {
        ctx_.dialogs().beep();
        return;
    }
    // Student and position are kept apart from the shared state, since both are needed after the
    // files have been changed: the position to show the student again on failure, the number for
    // the e-mail addresses.
    const StudentRecord student = st.files.StudentRec;
    const int position = st.student.CurrentStudentRecord;
    if (RefuseBlockedDeletion(ctx_, student, DeletionKind::Permanent))
        return;
    const Answer options = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Delete A Student - Options"),
        QStringLiteral("If you delete this student, Brelvano will erase all of the student's "
                       "information from the SRD.  It will keep a record of the student's Name, "
                       "Number, and Deletion Date in a deleted student file.  (See Lists, Other "
                       "Lists, Deleted Students.)") +
            CrLf + CrLf +
            QStringLiteral("However, you can elect to send this student's record to Kellory.  "
                           "That way, even though the information is gone from the SRD, you will "
                           "still be able to view it in Kellory.  The student's code there will "
                           "be ZZZZ.") +
            CrLf + CrLf +
            QStringLiteral("Do you want to send this deleted record to Kellory?"),
        Icon::Information, Buttons::YesNoCancel});
    if (options == Answer::Cancel)
        return;
    // Yes copies and then removes, No removes without a copy, and Cancel has already left above.
    const bool copyToNamesFile = options == Answer::Yes;
    const QString name = FirstNameFirst(legacy::rtrim(student.Name)).trimmed();
    ctx_.dialogs().beep();
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("*   *   *   Warning!   *   *   *"),
            QStringLiteral("About to remove ") + name + CrLf + QStringLiteral("from your database!"),
            Icon::Exclamation, Buttons::OKCancel, 2}) != Answer::OK)
        return;
    // The names-file copy comes first: without it the student is not removed.
    if (copyToNamesFile && !CopyStudentToNamesFile(ctx_))
        return;
    // readShownStudent has saved the last edit, so nothing is lost by clearing the mark. Left set,
    // it could let a later save write the fields of a student who is gone.
    st.RecordChanged = 0;
    bool removed = false;
    {
        // The inner block ends the wait cursor with the removal, before the next dialog opens.
        WaitCursor wait;
        removed = RemoveStudentRecord(ctx_, position, student);
    }
    if (!removed) {
        // Every file is as it was; the student file is opened again on it.
        FillStudentNameList();
        if (!ended_)
            ShowStudentAtPosition(position);
        return;
    }
    // Stays true when the user answers No, so the closing message still appears. A failed address
    // removal is what suppresses it.
    bool addressesDone = true;
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Remove ALL Student Data?"),
            QStringLiteral("Do you want to remove any Registration Data and E-Mail Address "
                           "information that") +
                CrLf + QStringLiteral("might be on this computer associated with ") + name +
                QStringLiteral("?") + CrLf + CrLf +
                QStringLiteral("NOTE:  If this student is in another Studio (Location), or if "
                               "this student is in one or") +
                CrLf +
                QStringLiteral("            more previous years, you should NOT remove this "
                               "information."),
            Icon::Question, Buttons::YesNo}) == Answer::Yes)
        addressesDone = RemoveStudentEMailAddresses(ctx_, student.Number);
    // The set of names has changed, so an earlier check for duplicates no longer counts.
    st.files.DuplicateNamesChecked = 0;
    if (addressesDone)
        ctx_.dialogs().message(QStringLiteral("Done"),
                               QStringLiteral("The student has been deleted as per your "
                                              "instructions."));

    // Both guards last until the method returns, early return included, and so cover the refilling
    // and the rebuilt orders.
    BusyGuard busy(ctx_.busy);
    WaitCursor wait;
    FillStudentNameList();
    if (ended_)
        return;
    // The orders by name and by number still include the removed student until they are built
    // again.
    BuildStudentsByName(st);
    BuildStudentNumbers(st);
    // Nobody has edited the student now shown. The mark is set so that the save below has a
    // changed record to write.
    st.RecordChanged = -1;
    SaveStudentRecord();
    writeCitiesList();
}

// --- Copy ----------------------------------------------------------------------------------

void frmSRD::mnuCopy_Click() {
    ProgramState& st = ctx_.state;
    if (ended_ || st.files.StudentCount == 0 || !shownValid_)
        return;
    // The clipboard gets what is on the screen, an unsaved edit included, while the printout
    // further down uses the stored record after that edit has been saved.
    StudentCopySource shown;
    shown.listName = cboName->currentText();
    shown.address = txtSRD[FieldAddress]->text();
    shown.city = txtSRD[FieldCity]->text();
    shown.state = txtSRD[FieldState]->text();
    shown.postalCode = txtSRD[FieldPostalCode]->text();
    shown.tuition = txtSRD[FieldTuition]->text();
    for (int i = 0; i < lstSchedule->count(); ++i)
        shown.schedule << lstSchedule->item(i)->text();
    if (ctx_.services.clipboard)
        ctx_.services.clipboard->setText(StudentCopyText(shown));
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Print the SRD?"),
        QStringLiteral("Done - sent to Clipboard.") + CrLf + CrLf +
            QStringLiteral("Would you like to send this SRD to your printer?  If YES, make "
                           "certain that it is on."),
        Icon::Question, Buttons::YesNo});
    if (a != Answer::Yes)
        return;
    // The shown student as stored, not whatever a pass read into the buffer last.
    if (!readShownStudent())
        return;
    // Runs before StudentCodeText is handed to the printout. StudentRec still holds the student
    // that readShownStudent has just read.
    BuildCodeText(st);
    PrintStudentRecord(ctx_, st.files.StudentRec, ReadClasses(st), st.config.StudentCodeText);
}

// --- code definitions ----------------------------------------------------------------------

void frmSRD::mnuCodeList_Click() {
    // The same item opens and closes the list: a second choice while it is open works like a click
    // on it.
    if (!lst3->isHidden()) {
        lst3_Click();
        return;
    }
    lst3->clear();
    lst3->addItems(DefinedCodeLines(ctx_.state.config.CodeDefinitions));
    // At the window's top left, over the fields.
    const QPoint topLeft =
        lst3->parentWidget()->mapFrom(this, QPoint(twipsToPixels(5), twipsToPixels(440)));
    // setGeometry counts from the parent widget, which is why the window position was mapped
    // first. At 96 dots per inch 15 twips make a pixel, so 3000 by 4830 twips come to 200 by 322
    // pixels.
    lst3->setGeometry(QRect(topLeft, QSize(twipsToPixels(3000), twipsToPixels(4830))));
    lst3->show();
    lst3->raise();
}

// Emptying the list loses nothing, as mnuCodeList_Click fills it afresh from the current
// definitions at each opening.
void frmSRD::lst3_Click() {
    lst3->hide();
    lst3->clear();
}

// Explains the codes as they stand in the box, so an edit not yet saved counts. The "Code(s)"
// label leads here as well as the menu item.
void frmSRD::mnuCodeDefinition_Click() {
    if (ended_ || ctx_.state.files.StudentCount == 0 || !shownValid_)
        return;
    const CodeDefinitionText t = StudentCodeDefinitionText(txtSRD[FieldCodes]->text(),
                                                           ctx_.state.config.CodeDefinitions);
    if (t.beep)
        ctx_.dialogs().beep();
    ctx_.dialogs().message(QStringLiteral("Student's Code Definitions"), t.text);
}

// --- the Date panel ------------------------------------------------------------------------

void frmSRD::MaintenancePrompt() {
    ProgramState& st = ctx_.state;
    if (ended_ || st.files.StudentCount == 0 || !shownValid_)
        return;
    // Its answers delete or detach a student: only for level 2.
    if (st.access.AccessLevel < 2) {
        Level2RequiredMessage(ctx_);
        return;
    }
    // A student with a class on the schedule gets a beep and no prompt, in line with the rule that
    // a registered student is not deleted.
    if (st.student.StudentSchedule[0] > 0) {
        ctx_.dialogs().beep();
        return;
    }
    const auto answer = ctx_.dialogs().input(
        InputSpec{QStringLiteral("Brelvano"), QString(), QString(), false});
    if (!answer)
        return;
    // The codes are worked out from the shown student's number. An answer that equals neither of
    // them closes the prompt without any effect.
    const MaintenanceCodes codes = MaintenanceCodesFor(st.student.CurrentStudentNumber);
    if (*answer == codes.deleteStudent) {
        ctx_.dialogs().beep();
        // This runs the full deletion with its own checks and questions, so it can still be
        // refused or cancelled.
        mnuPermanentDelete_Click();
    } else if (*answer == codes.detachFromFamily) {
        ctx_.dialogs().beep();
        // Zero stands for no family. It is put in the label first, then the record is marked
        // changed, saved and shown again as stored.
        lblFamilyNumber->setText(QStringLiteral("0"));
        st.RecordChanged = -1;
        SaveStudentRecord();
        ShowStudentRecord(cboName->currentIndex());
    }
}

} // namespace bv
