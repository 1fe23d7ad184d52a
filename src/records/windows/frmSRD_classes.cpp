// The student window's class editing: adding the shown student to classes,
// dropping one or all, the adding method and the total cost of the classes.
#include "core/data/lookups.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "core/windows/waitcursor.h"
#include "records/classdata.h"
#include "records/classedit.h"
#include "records/studentclasses.h"
#include "records/windows/frmSRD.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace bv {

namespace {

// A picker or schedule line (the class line from its 7th character): number
// (3), blank, day (4), time (14), description (14), ...
struct LineParts {
    int number = 0;
    QString words; // description, day and time, as the questions name the class
};

// Offsets count from 0 in the line without its sort key: number 0 to 2, day 4 to 7, time 8 to 21,
// description 22 to 35. A line with "Ballet II", "Mon" and "4:00-5:00" in those places gives the
// words "Ballet II Mon 4:00-5:00". Both lists share this layout, so a change of the class line
// must be carried over here.
LineParts PartsOf(const QString& line) {
    LineParts p;
    p.number = static_cast<int>(legacy::intFloor(legacy::Val(line)));
    p.words = line.mid(22, 14).trimmed() + QLatin1Char(' ') + line.mid(4, 4).trimmed() +
              QLatin1Char(' ') + line.mid(8, 14).trimmed();
    return p;
}

// Gives an empty string when the list has no current item. The callers take an empty line as
// "nothing chosen" and stop there.
QString SelectedLine(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item ? item->text() : QString();
}

} // namespace

// --- state of the class editing ----------------------------------------------------

bool frmSRD::classEditing() const {
    // The label doubles as the mode flag, so there is no separate variable to keep in step.
    // isHidden() looks only at the label's own state; isVisible() would also turn false whenever
    // the whole window is hidden.
    return !Label7->isHidden();
}

// The class list covers the fields, which class editing disables: no other
// control moves and the window keeps its size.
void frmSRD::placeClassList() {
    // The caption is united with its field so that the list starts at the higher of the two and
    // covers both.
    const QRect first = txtSRD[FieldAddress]->geometry().united(lblField[FieldAddress]->geometry());
    const QRect last = txtSRD[StudentFieldCount - 1]->geometry();
    const QMargins margins = centralWidget()->layout()->contentsMargins();
    // QRect built from two points includes both corners, hence the - 1: with a width of 800 and
    // margins of 10, the list runs from x = 10 to x = 789, which is 780 pixels. bottom() is
    // already an inclusive coordinate and needs no correction.
    lstClasses->setGeometry(
        QRect(QPoint(margins.left(), first.top()),
              QPoint(centralWidget()->width() - margins.right() - 1, last.bottom())));
    // The list overlaps the fields, its siblings, and has to be on top of them to be seen and
    // clicked.
    lstClasses->raise();
}

// PanelSwitch is 1 for normal work and 0 while classes are edited. DropMode, the buttons and the
// lists are not touched here; the callers reset those themselves.
void frmSRD::leaveClassEditing() {
    PanelSwitch = 1;
    SetClassEditMode(PanelSwitch);
}

void frmSRD::hideClassControls() {
    // The focus goes back to the name list, not through the fields as the lists vanish.
    if (cboName->isEnabled())
        cboName->setFocus();
    cmdAll->hide();
    lstClasses->hide();
    cmdCancel->hide();
}

void frmSRD::enableMenuButtons() {
    // Each button as it was before the class editing began.
    for (std::size_t i = 0; i < cmdMenu.size(); ++i) {
        // Button 13 stays out of the whole exchange: disableMenuButtons neither saves nor disables
        // it, so its slot holds no state worth restoring.
        if (i != 13)
            cmdMenu[i]->setEnabled(menuButtonsBefore_[i]);
    }
    // A family member's account is posted from the family window.
    if (legacy::Val(lblFamilyNumber->text()) > 0) {
        // This comes after the restore because it must win over it: a family number above 0 keeps
        // these four buttons disabled even if they were enabled before.
        for (int i : {0, 14, 15, 16})
            cmdMenu[static_cast<std::size_t>(i)]->setEnabled(false);
    }
}

// Call this once for each editing session. A second call before enableMenuButtons would save the
// states already switched off, and the buttons would then stay disabled after the editing.
void frmSRD::disableMenuButtons() {
    for (std::size_t i = 0; i < cmdMenu.size(); ++i) {
        if (i == 13)
            continue;
        menuButtonsBefore_[i] = cmdMenu[i]->isEnabled();
        cmdMenu[i]->setEnabled(false);
    }
}

void frmSRD::showStudentAgain() {
    ShowStudentRecord(cboName->currentIndex());
    // Showing fills and enables the fields; while editing classes they stay disabled.
    if (classEditing()) {
        for (QLineEdit* t : txtSRD)
            t->setEnabled(false);
    }
}

// The index is checked at both ends because there may be no current student; the name is then
// empty instead of a read outside the list.
QString frmSRD::shownStudentName() const {
    const int i = ctx_.state.student.CurrentStudentListIndex;
    return i >= 0 && i < nameList_.size() ? FirstNameFirst(nameList_[i].text) : QString();
}

// Gathers the student from two places: schedule and minutes come from the program state, while
// tuition, codes and family number come from the window as it stands, edits included. Tuition text
// that is not an amount counts as zero, and the letter Z anywhere in the codes means exempt.
StudentEnrolment frmSRD::shownEnrolment() const {
    const CurrentStudentState& cur = ctx_.state.student;
    StudentEnrolment e;
    e.schedule = cur.StudentSchedule;
    e.minutes = cur.StudentClassMinutes;
    e.tuition = Currency::parseAmount(txtSRD[FieldTuition]->text()).value_or(Currency());
    e.exempt = txtSRD[FieldCodes]->text().contains(QLatin1Char('Z'));
    e.familyNumber = static_cast<int>(legacy::Val(lblFamilyNumber->text()));
    return e;
}

// The add and drop functions get this as their callback for writing the student. State and tuition
// box must both hold the new values before SaveStudentRecord runs. False means that the program is
// ending, and the caller must not go on as if the student were saved.
bool frmSRD::saveEnrolment(const StudentEnrolment& enrolment) {
    ProgramState& st = ctx_.state;
    st.student.StudentSchedule = enrolment.schedule;
    st.student.StudentClassMinutes = enrolment.minutes;
    // Amounts are compared, not texts: a box showing "45" stays as typed when the tuition is still
    // 45.00. Only a different amount is put in, since setText also fires the box's change signal.
    if (enrolment.tuition != Currency::parseAmount(txtSRD[FieldTuition]->text()).value_or(Currency()))
        txtSRD[FieldTuition]->setText(
            legacy::formatNumber(enrolment.tuition, QStringLiteral("###0.00")));
    st.RecordChanged = -1;
    SaveStudentRecord();
    return !ended_;
}

// --- adding --------------------------------------------------------------------------

void frmSRD::cmdAdd_Click() {
    ProgramState& st = ctx_.state;
    if (ended_)
        return;
    // The class order has changed since the last refresh, so everything is recomputed before a
    // class can be picked by its number. The flag is cleared before the check for a program end.
    if (st.config.ClassListOrderChanged == -1) {
        Refresh();
        st.config.ClassListOrderChanged = 0;
        if (ended_)
            return;
    }
    // Element 0 of the schedule holds the number of classes. The test stands before both ways of
    // adding, typed and picked.
    if (st.student.StudentSchedule[0] >= MaxStudentClasses) {
        MaximumClassesMessage(ctx_, shownStudentName());
        return;
    }
    if (!shownValid_ || st.student.CurrentStudentListIndex < 0 || st.files.StudentCount == 0 ||
        IsTemporarilyDeleted(txtSRD[FieldCodes]->text()))
        return;
    // Option 7 chooses how classes are added: "1" asks for typed numbers, anything else opens the
    // list. mnuAddMethod_Click changes the same option.
    if (st.config.ConfigOptions[7].trimmed() == QLatin1String("1")) {
        addTypedClasses();
        return;
    }
    // The list takes the focus first, so that disabling the fields moves it through none of them.
    cmdCancel->show();
    // Placed anew at each opening, because the position is taken from the fields as they lie now.
    placeClassList();
    lstClasses->show();
    lstClasses->setFocus();
    // A current row is needed for Enter to have a class to act on. An earlier choice is kept.
    if (!lstClasses->currentItem() && lstClasses->count() > 0)
        lstClasses->setCurrentRow(0);
    PanelSwitch = 0;
    SetClassEditMode(PanelSwitch);
    disableMenuButtons();
}

void frmSRD::addTypedClasses() {
    ProgramState& st = ctx_.state;
    const QString name = shownStudentName();
    const auto answer = ctx_.dialogs().input(InputSpec{
        QStringLiteral("Add What Class(es)?"),
        QStringLiteral("Enter the number of the class in which you want to put") + CrLf + name +
            QStringLiteral(".") + CrLf + CrLf +
            QStringLiteral("To add the student to more than one class, separate each class with "
                           "a colon like this: [16:4:26]") +
            CrLf + CrLf +
            QStringLiteral("In the above example, Brelvano will add a student to Class 16, Class "
                           "4, and Class 26."),
        QString(), false});
    if (!answer || answer->isEmpty())
        return;
    const QList<int> numbers = ParseClassNumbers(*answer);
    // The whole entry is counted before the first class is added. With 3 classes held, typing
    // 16:4:26 asks for 3 + 3 = 6 places; if the limit is lower, none of the three is added.
    if (st.student.StudentSchedule[0] + numbers.size() > MaxStudentClasses) {
        DataEntryProblem(ctx_, QStringLiteral("You are adding this student to too many classes."));
        return;
    }
    for (int c : numbers) {
        // Each number is checked against the schedule as it is now, including classes added
        // earlier in this loop. A refusal ends the loop, but the classes before it stay, since
        // each one was saved in its own turn.
        if (RefuseTypedClass(ctx_, c, classLists_.ClassCount, st.student.StudentSchedule, name))
            return;
        // Built again for each class: the previous pass changed the schedule and perhaps the
        // tuition, and an old copy would write those changes away.
        StudentEnrolment e = shownEnrolment();
        const bool added =
            AddClassToStudent(ctx_, e, c, AddMethod::Alternate,
                              [this](const StudentEnrolment& s) { return saveEnrolment(s); });
        LoadClasses();
        leaveClassEditing();
        enableMenuButtons();
        cmdCancel->hide();
        showStudentAgain();
        if (!added || ended_)
            return;
    }
}

void frmSRD::lstClasses_DblClick() {
    const QString line = SelectedLine(lstClasses);
    if (line.isEmpty() || ended_)
        return;
    ProgramState& st = ctx_.state;
    const QString name = shownStudentName();
    // A full schedule ends the editing, as no other choice could succeed. The refusals further
    // down leave the list open so that another class can be picked.
    if (st.student.StudentSchedule[0] >= MaxStudentClasses) {
        MaximumClassesMessage(ctx_, name);
        LoadClasses();
        leaveClassEditing();
        enableMenuButtons();
        hideClassControls();
        showStudentAgain();
        return;
    }
    const int c = PartsOf(line).number;
    if (line.contains(QLatin1String("Deleted"))) {
        ClassSelectionProblem(ctx_, QStringLiteral("Sorry, this class has been deleted."));
        return;
    }
    // A star at the very end of the line marks a closed class.
    if (line.endsWith(QLatin1Char('*'))) {
        ClassSelectionProblem(ctx_, QStringLiteral("Sorry, this Class is CLOSED."));
        return;
    }
    if (HoldsClass(st.student.StudentSchedule, c)) {
        AlreadyInClassMessage(ctx_, name, c);
        return;
    }
    addPickedClass(c);
}

void frmSRD::addPickedClass(int c) {
    ProgramState& st = ctx_.state;
    const QString name = shownStudentName();
    bool added = false;
    {
        // The inner block ends the wait cursor before any later question is shown.
        WaitCursor wait;
        StudentEnrolment e = shownEnrolment();
        added = AddClassToStudent(ctx_, e, c, AddMethod::Default,
                                  [this](const StudentEnrolment& s) { return saveEnrolment(s); });
    }
    if (!added) {
        // Said already, naming the file: the student as the file holds it now.
        LoadClasses();
        leaveClassEditing();
        enableMenuButtons();
        hideClassControls();
        showStudentAgain();
        return;
    }
    showStudentAgain();

    // Characters 4 to 34 of the line without its sort key: day, time, the start of the title.
    const QString what = classLists_.key(c).mid(6).mid(3, 31).trimmed();
    QString comment;
    // The comment stays empty, and the message shows "()", when the class record can not be read,
    // the code is outside 1 to 255 or past the end of the list, or the text begins with "Scro".
    // With 40 entries, codes 1 to 39 can be used.
    if (const auto record = ReadClassRecord(st, c)) {
        const int code = record->commentIndex();
        const QStringList& comments = st.files.ClassComments;
        if (code >= 1 && code <= 255 && code < comments.size() &&
            !comments[code].startsWith(QLatin1String("Scro")))
            comment = comments[code];
    }
    const Answer more = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Add Another Class?"),
        what + CrLf + QStringLiteral("has been added to ") + name + QStringLiteral("'s schedule.") +
            CrLf + CrLf + QStringLiteral("(") + comment + QStringLiteral(")") + CrLf + CrLf +
            QStringLiteral("Do you want to add another class?"),
        Icon::None, Buttons::YesNo});
    // Yes keeps the editing as it is, list open and buttons disabled, so the next class can be
    // picked at once.
    if (more == Answer::Yes) {
        lstClasses->setFocus();
        return;
    }
    // showStudentAgain has to come last: it disables the fields whenever classEditing() still
    // holds, so the editing must be over by then.
    LoadClasses();
    leaveClassEditing();
    enableMenuButtons();
    hideClassControls();
    showStudentAgain();
}

void frmSRD::DoubleClickClassesList() {
    const QString line = SelectedLine(lstClasses);
    if (line.isEmpty() || ended_)
        return;
    const Answer a = ctx_.dialogs().message(
        MessageSpec{QStringLiteral("Add A Class"),
                    QStringLiteral("Add ") + PartsOf(line).words + QStringLiteral(", to ") +
                        shownStudentName() + QStringLiteral("'s schedule?"),
                    Icon::None, Buttons::YesNo, 2});
    // No ends the whole class editing, not just this choice.
    if (a != Answer::Yes) {
        leaveClassEditing();
        enableMenuButtons();
        hideClassControls();
        showStudentAgain();
        return;
    }
    // The checks for a full schedule and for deleted, closed or already held classes are made
    // there, after the question has been answered with Yes.
    lstClasses_DblClick();
}

// --- dropping ------------------------------------------------------------------------

void frmSRD::cmdDrop_Click() {
    ProgramState& st = ctx_.state;
    if (ended_ || !shownValid_ || st.student.CurrentStudentListIndex < 0 ||
        st.files.StudentCount == 0 || IsTemporarilyDeleted(txtSRD[FieldCodes]->text()))
        return;
    if (st.student.StudentSchedule[0] <= 0) {
        ctx_.dialogs().beep();
        return;
    }
    // Asked before anything is switched, so a refusal leaves the window as it was.
    if (dropRefusedForClassFile())
        return;
    cmdAll->show();
    cmdAll->setEnabled(true);
    cmdCancel->show();
    // The focus is parked on this button before the mode change, and moves on to the schedule once
    // that is enabled.
    cmdAll->setFocus();
    PanelSwitch = 0;
    SetClassEditMode(PanelSwitch);
    disableMenuButtons();
    lstSchedule->setEnabled(true);
    // The schedule and the Drop All button ignore the user until this is set.
    DropMode = true;
    lstSchedule->setFocus();
    if (!lstSchedule->currentItem() && lstSchedule->count() > 0)
        lstSchedule->setCurrentRow(0);
}

// A drop changes the counts in the class file: while that file can not be used
// its box says so, before any question, and the drop ends with nothing changed.
bool frmSRD::dropRefusedForClassFile() {
    if (!SayClassFileHeld(ctx_))
        return false;
    // From cmdDrop_Click there is no editing to undo yet. DoubleClickScheduleList has already
    // cleared DropMode when it calls, so classEditing() is what catches that case.
    if (DropMode || classEditing()) {
        DropMode = false;
        leaveClassEditing();
        enableMenuButtons();
        hideClassControls();
    }
    return true;
}

void frmSRD::lstSchedule_DblClick() {
    if (!DropMode || ended_)
        return;
    const QString line = SelectedLine(lstSchedule);
    if (line.isEmpty() || dropRefusedForClassFile())
        return;
    // Cleared before the drop starts, so that another double click meanwhile is ignored by the
    // test at the top.
    DropMode = false;
    dropScheduleClass(PartsOf(line).number);
}

void frmSRD::dropScheduleClass(int c) {
    ProgramState& st = ctx_.state;
    // The line comes from the list on screen and the schedule from the program state. If the two
    // disagree, nothing is dropped or written.
    if (!HoldsClass(st.student.StudentSchedule, c)) {
        ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Data File Problem"),
            QStringLiteral("Brelvano has detected a problem with the array containing this "
                           "student's classes.  You will not be able to delete the selected class "
                           "from the schedule.") +
                CrLf + CrLf +
                QStringLiteral("To correct the problem, you will need to use the Delete ALL "
                               "Classes operation to clear the array.  Then, add the student to "
                               "any classes that were deleted through this error.") +
                CrLf + CrLf + QStringLiteral("We apologize for this inconvenience."),
            Icon::Critical, Buttons::OK});
        leaveClassEditing();
        enableMenuButtons();
        hideClassControls();
        ctx_.dialogs().beep();
        return;
    }
    if (st.student.StudentSchedule[0] <= 0) {
        ctx_.dialogs().beep();
        return;
    }
    StudentEnrolment e = shownEnrolment();
    DropClassFromStudent(ctx_, e, c,
                         [this](const StudentEnrolment& s) { return saveEnrolment(s); });
    // The window is rebuilt without asking whether the drop succeeded, so it shows the student as
    // read again in either case.
    LoadClasses();
    leaveClassEditing();
    enableMenuButtons();
    hideClassControls();
    showStudentAgain();
}

void frmSRD::DoubleClickScheduleList() {
    if (!DropMode || ended_)
        return;
    DropMode = false;
    ProgramState& st = ctx_.state;
    if (st.student.StudentSchedule[0] <= 0) {
        ctx_.dialogs().beep();
        return;
    }
    const QString line = SelectedLine(lstSchedule);
    if (line.isEmpty() || dropRefusedForClassFile())
        return;
    const Answer a = ctx_.dialogs().message(
        MessageSpec{QStringLiteral("Drop A Class"),
                    QStringLiteral("Drop ") + PartsOf(line).words + QStringLiteral(", from ") +
                        shownStudentName() + QStringLiteral("'s schedule?"),
                    Icon::None, Buttons::YesNo, 2});
    if (a != Answer::Yes) {
        enableMenuButtons();
        hideClassControls();
        leaveClassEditing();
        return;
    }
    // Goes straight to the drop: lstSchedule_DblClick would return at once, since DropMode is
    // already off here.
    dropScheduleClass(PartsOf(line).number);
}

void frmSRD::cmdAll_Click() {
    ProgramState& st = ctx_.state;
    if (!DropMode || ended_ || dropRefusedForClassFile())
        return;
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Drop All Classes?"),
        QStringLiteral("Drop ") + shownStudentName() + QStringLiteral(" from ALL classes?"),
        Icon::Question, Buttons::YesNo});
    if (a != Answer::Yes) {
        // Answering No counts as Quit and leaves the drop mode altogether; cmdCancel_Click clears
        // DropMode itself.
        cmdCancel_Click();
        return;
    }
    DropMode = false;
    if (st.student.StudentSchedule[0] <= 0) {
        ctx_.dialogs().beep();
        return;
    }
    StudentEnrolment e = shownEnrolment();
    {
        WaitCursor wait;
        DropAllClassesOfStudent(ctx_, e,
                                [this](const StudentEnrolment& s) { return saveEnrolment(s); });
    }
    LoadClasses();
    leaveClassEditing();
    enableMenuButtons();
    hideClassControls();
    showStudentAgain();
}

// Quits adding as well as dropping. It takes nothing back: classes added or dropped before were
// already saved one by one.
void frmSRD::cmdCancel_Click() {
    ProgramState& st = ctx_.state;
    st.RecordChanged = 0;
    DropMode = false;
    leaveClassEditing();
    enableMenuButtons();
    LoadClasses();
    hideClassControls();
    // The mark is off while the window is reset and set again just before the save, so
    // SaveStudentRecord finds the record marked as changed even if no class was picked.
    st.RecordChanged = -1;
    SaveStudentRecord();
    showStudentAgain();
}

// --- menus and the status bar ---------------------------------------------------------

void frmSRD::mnuAddMethod_Click() {
    // 7 is the index in ConfigOptions that cmdAdd_Click reads.
    ChangeAddMethod(ctx_, 7, QStringLiteral("Add A Class Method"));
}

void frmSRD::mnuRefresh_Click() {
    Refresh();
}

void frmSRD::ShowTotalClassCost() {
    // The fees come from the program state; nothing is added up here.
    TotalClassCostMessage(ctx_, ctx_.state.student.StudentClassFees);
}

} // namespace bv
