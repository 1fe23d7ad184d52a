/*
 * Shows one student record at a time, takes edits to it and opens the ledger, posting, list and
 * statement windows for it. ShowStudentRecord copies a record from the file into the controls,
 * into shown_ and into the shared st.student; SaveStudentRecord builds a record from these and
 * writes it back. RecordChanged is -1 while an edit is pending and 0 after a write. Moves by
 * position and the posting windows save first, because the pending edit lives only in the
 * controls. A call that ends the program sets ended_, so callers test it before going on.
 */
#include "records/windows/frmSRD.h"

#include "core/access.h"
#include "core/data/familylookup.h"
#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/data/transactionfile.h"
#include "core/helptopics.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/clicklabel.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "records/codedefinitions.h"
#include "records/tuition.h"
#include "records/windows/recordwindowparts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace bv {

frmSRD::~frmSRD() = default;

// The navigator keeps this factory and runs it whenever it has to make the window. The lambda
// holds ctx by reference, so the context must outlive the registration, while the endProgram
// callback is copied into it.
void frmSRD::registerWith(Navigator& navigator, AppContext& ctx, std::function<void()> endProgram) {
    navigator.registerWindow(QStringLiteral("frmSRD"), [&ctx, endProgram] {
        auto* w = new frmSRD(ctx);
        // Connected before Form_Load, because the load itself can end the program and the signal
        // would otherwise have no listener.
        QObject::connect(w, &frmSRD::programEnd, w, [endProgram] {
            if (endProgram)
                endProgram();
        });
        w->Form_Load();
        return w;
    });
    // The EFT window hands back by "S1".
    registerReturns(navigator, QStringLiteral("frmSRD"), {QStringLiteral("S"), QStringLiteral("S1")});
}

// Takes the Flow of a call directly, so a result can be passed in unchecked: Continue does
// nothing. ended_ is set before the signal goes out and makes sure that it goes out once.
void frmSRD::endProgram(Flow flow) {
    if (flow != Flow::EndProgram || ended_)
        return;
    ended_ = true;
    emit programEnd();
}

// --- load -------------------------------------------------------------------------

Flow frmSRD::Form_Load() {
    ProgramState& st = ctx_.state;
    setPhoneLabels();
    setWindowTitle(StudentWindowCaption(st));

    // The classes come before the names: filling the name list shows its first student, and the
    // schedule of that student is built from classLists_.
    LoadClasses();
    if (ended_)
        return Flow::EndProgram;
    FillStudentNameList();
    if (ended_)
        return Flow::EndProgram;
    ShowIncomeDateLabel();
    BuildStudentsByName(st);
    BuildStudentNumbers(st);
    BuildFamilyNumbers(st);

    // Marks the record changed by hand, so the student on show is written even though nobody
    // edited it. With no student on show the save returns early and the flag stays at -1.
    st.RecordChanged = -1;
    SaveStudentRecord();
    if (ended_)
        return Flow::EndProgram;

    EnsureCodesFile(ctx_);
    ReadCodeDefinitions(st);

    cmdMenu[10]->setEnabled(ctx_.navigator &&
                            ctx_.navigator->isRegistered(QStringLiteral("frmLists")));
    sizeAndCentre();
    // A name left by the new-student dialog is registered here, at the end of the load, when the
    // classes, the name list and the code definitions are all ready.
    if (!st.handOver.NewStudentName.isEmpty()) {
        RegisterNewStudent();
        if (ended_)
            return Flow::EndProgram;
        show();
    }
    if (transferredPosition_ > 0) {
        // The position is used once: exchange sets it back to 0, so a later load does not jump to
        // the same student again.
        const int position = std::exchange(transferredPosition_, 0);
        ShowStudentAtPosition(position);
        cboName->setFocus();
        return ended_ ? Flow::EndProgram : Flow::Continue;
    }
    writeCitiesList();
    return ended_ ? Flow::EndProgram : Flow::Continue;
}

// Opening a posting window turns most of the button bar off; this is where the bar comes back on.
void frmSRD::ReturnFromCaller() {
    RecordWindow::ReturnFromCaller();
    enableButtonBar();
}

void frmSRD::showPlace(int place) {
    ShowStudentAtPosition(place);
}

void frmSRD::LoadClasses() {
    // A failed load shows only in ended_, which callers must test. The picker is refilled from
    // whatever classLists_ then holds.
    endProgram(LoadClassLists(ctx_, classLists_));
    lstClasses->clear();
    lstClasses->addItems(classLists_.PickerLines);
}

void frmSRD::FillStudentNameList() {
    ProgramState& st = ctx_.state;
    WaitCursor wait;
    if (OpenStudentFile(ctx_) == Flow::EndProgram) {
        endProgram(Flow::EndProgram);
        return;
    }
    {
        // Changing the items of a combo box can change its current index. The signals are held
        // back so that refilling the list does not count as choosing a student.
        const QSignalBlocker block(cboName);
        cboName->clear();
    }
    nameList_.clear();
    // From here until a record is shown, SaveStudentRecord refuses to write. Leaving early below
    // therefore cannot put the old fields into the file.
    shownValid_ = false;
    st.student.CurrentStudentListIndex = -1;
    QStringList upperNames;
    QList<NameListEntry> entries;
    if (ReadStudentNameList(ctx_, entries, upperNames) == Flow::EndProgram) {
        endProgram(Flow::EndProgram);
        return;
    }
    nameList_ = entries;
    {
        const QSignalBlocker block(cboName);
        // Items are added in the order of nameList_, so one index serves both the list and the
        // combo box. ShowStudentRecord and SaveStudentRecord depend on that. The item data carries
        // the record's position in the file.
        for (const NameListEntry& e : nameList_)
            cboName->addItem(e.text, e.position);
    }
    if (!nameList_.isEmpty())
        ShowStudentRecord(0);
    // The warning about equal names comes once and is then held back by -1, until findStarts sets
    // the flag to 0 again.
    if (st.files.DuplicateNamesChecked == 0) {
        st.files.DuplicateNamesChecked = -1;
        WarnEqualNames(ctx_, upperNames);
    }
}

void frmSRD::writeCitiesList() {
    WriteCitiesList(ctx_);
}

// --- showing and saving -----------------------------------------------------------------

void frmSRD::ShowStudentRecord(int listIndex) {
    ProgramState& st = ctx_.state;
    CurrentStudentState& cur = st.student;
    if (ended_ || st.files.StudentCount == 0 || nameList_.isEmpty() || !st.files.StudentFile)
        return;
    // A negative index, as a combo box gives when it has no current item, falls back to the first
    // entry; one past the end is ignored. With 3 entries, -1 shows entry 0 and 3 shows nothing.
    if (listIndex < 0)
        listIndex = 0;
    if (listIndex >= nameList_.size())
        return;
    events_->forgetEntered(); // a field of the record before is no longer in hand

    // 1. The record into the window's own buffer.
    cur.StudentClassFees = Currency();
    const int position = nameList_[listIndex].position;
    // If the read fails, the method returns before shown_, the list index and the fields are
    // touched, so these still belong together.
    const auto read = st.files.StudentFile->get(position);
    if (!read)
        return;
    const StudentRecord& r = *read;
    const bool tempDeleted = IsTemporarilyDeleted(r.Codes);
    const StudentFieldTexts texts = StudentFieldTextsOf(r, st.config.DateFormat);
    // The record and its texts are kept as they were read. SaveStudentRecord needs them beside the
    // edited fields to build the new record.
    shown_ = ShownStudent{r, texts};
    shownValid_ = true;
    tuition_.stored(texts.fields[FieldTuition]);

    // 2. Where it is.
    cur.CurrentStudentListIndex = listIndex;
    {
        const QSignalBlocker block(cboName);
        cboName->setCurrentIndex(listIndex);
        cboName->setEditText(nameList_[listIndex].text);
    }
    // Three different numbers identify the student: the student number, the position in the file
    // counted from 1, and the index in the name list counted from 0. Entry 0 of the list may well
    // stand at position 57 of the file.
    cur.CurrentStudentNumber = r.Number;
    cur.CurrentStudentRecord = position;
    StatusBar1[4]->setText(RecordPanelText(position, st.files.StudentCount));
    lblStudNum->setText(StudentNumberLabel(r.Number));

    // 3. The fields; filling them marks the record changed.
    for (int i = 0; i < StudentFieldCount; ++i)
        txtSRD[static_cast<std::size_t>(i)]->setText(texts.fields[static_cast<std::size_t>(i)]);
    lblAge->setText(texts.age);
    for (std::size_t s = 0; s < cur.StudentSchedule.size(); ++s)
        cur.StudentSchedule[s] = r.Classes[s];
    lblFamilyNumber->setText(texts.familyNumber);

    // 4. A family member's account is the family's.
    const bool familyMember = r.FamilyNumber > 0;
    setTuitionColour(familyMember);
    lblClickForFRD->setVisible(familyMember);
    // Must come after shown_ and shownValid_ are set, because buttonAvailable reads the family
    // number from them.
    enableButtonBar();
    // The card that pays for a family member is the family's.
    menus_.action(QStringLiteral("mnuCardStatus"))->setEnabled(!familyMember);

    // 5. The tuition heading.
    const TuitionHeadingKind heading = TuitionHeadingFor(st.tuition);
    Label3_0->setText(TuitionHeadingText(heading));
    QFont f = Label3_0->font();
    f.setBold(heading == TuitionHeadingKind::Plain);
    Label3_0->setFont(f);
    QPalette lp = Label3_0->palette();
    lp.setColor(QPalette::WindowText,
                heading == TuitionHeadingKind::Plain ? QColor(0, 0, 128) : QColor(255, 128, 128));
    Label3_0->setPalette(lp);

    // 7. Account flags and the previous statement.
    cur.StudentFlags = r.Flags;
    cur.StudentPrevStatementDate = r.PrevStatementDate;
    cur.StudentPrevStatementAmount = r.PrevStatementAmount;
    // Panel 1 is written twice in this method. The EFT step further down replaces this text, so a
    // student with both shows "EFT Account".
    if (OnAutomaticCardList(r.Flags)) {
        StatusBar1[1]->setText(QStringLiteral("ACCPL"));
        StatusBar1[1]->setToolTip(QStringLiteral("Automatic Credit Card Payment"));
    } else {
        StatusBar1[1]->clear();
        StatusBar1[1]->setToolTip(QStringLiteral(
            " ACCPL=Automatic Credit Card Payment | EFT=Electronic Funds Transfer "));
    }

    // 8. Undo texts.
    for (std::size_t i = 0; i < cur.StudentUndoValues.size(); ++i)
        cur.StudentUndoValues[i] = txtSRD[i]->text();
    // Emptied first, because the later steps only set the "$" and "E" marks and never remove those
    // of the student shown before.
    StatusBar1[2]->clear();
    StatusBar1[3]->clear();

    // 9. Balances.
    cur.StudentBalances = r.Balances;
    cur.StudentStatuses = r.Statuses;
    if (HasBalanceDue(r))
        StatusBar1[2]->setText(QStringLiteral("$"));

    // 10. The schedule in sort-key order, and the class fees.
    lstSchedule->clear();
    // Reads the class slots that were copied into cur.StudentSchedule above, so the copy has to
    // come first. The class fees come out of the same pass.
    const StudentScheduleView schedule = BuildStudentSchedule(classLists_, cur.StudentSchedule);
    lstSchedule->addItems(schedule.lines);
    cur.StudentClassFees = schedule.fees;

    // 11. The scale in use.
    StatusBar1[5]->setText(ScalePanelText(st.tuition));

    // 12. E-mail.
    if (links_.hasEMailAddress(st, r.Number))
        StatusBar1[3]->setText(QStringLiteral("E"));

    // 13. Temporarily deleted, or the schedule's totals.
    if (tempDeleted) {
        lblWhatClasses->setText(QStringLiteral("Temporarily Deleted"));
        // Its own minutes, not those of the student shown before.
        cur.StudentClassMinutes = r.ClassMinutes;
        // Only the Codes field stays open, since it is the codes that mark a record as temporarily
        // deleted and a change there is what can bring it back.
        for (int i = 0; i < StudentFieldCount; ++i)
            txtSRD[static_cast<std::size_t>(i)]->setEnabled(i == FieldCodes);
    } else {
        // Slot 0 decides whether there is a schedule at all. At 0 or less the minutes are taken as
        // 0, whatever the record holds; otherwise the slot and the record's minutes go to the
        // label.
        if (r.Classes[0] <= 0) {
            cur.StudentClassMinutes = 0;
            lblWhatClasses->setText(ScheduleLabelText(0, 0));
        } else {
            cur.StudentClassMinutes = r.ClassMinutes;
            lblWhatClasses->setText(ScheduleLabelText(r.Classes[0], r.ClassMinutes));
        }
        for (QLineEdit* t : txtSRD)
            t->setEnabled(true);
    }
    menus_.action(QStringLiteral("mnuChangeName"))->setEnabled(!tempDeleted);
    enableDeleteItems(r);

    // 14. EFT.
    if (links_.hasEftAccount(st, r.Number)) {
        StatusBar1[1]->setText(QStringLiteral("EFT Account"));
        StatusBar1[1]->setToolTip(QStringLiteral("Electronic Funds Transfer"));
    }

    // 15. Income date.
    ShowIncomeDateLabel();

    // 16. What the filling changed is written back.
    if (st.RecordChanged == -1)
        SaveStudentRecord();
}

// The tuition is grey for a family member, whose account is the family's, and dark green for a
// student with an account of their own.
void frmSRD::setTuitionColour(bool familyMember) {
    tuitionFamilyMember_ = familyMember;
    SetEnabledColour(txtSRD[FieldTuition], QPalette::Text,
                     familyMember ? QColor(192, 192, 192) : QColor(0, 64, 0));
}

void frmSRD::setFieldFocusColours(int index, bool focused) {
    SetFocusBackground(txtSRD[static_cast<std::size_t>(index)], focused);
}

// Writes the shown student only when RecordChanged is -1, so it can be called before any step that
// needs the file up to date. It writes to CurrentStudentRecord, not to the entry the combo box
// stands on.
void frmSRD::SaveStudentRecord() {
    ProgramState& st = ctx_.state;
    // Nothing shown means nothing to write (and no record to write it to).
    if (ended_ || st.files.StudentCount == 0 || !shownValid_ || st.student.CurrentStudentRecord < 1)
        return;
    // A refused tuition still in its box is never written.
    tuition_.beforeWrite();
    if (st.RecordChanged != -1)
        return;
    // The "--" that txtSRD_LostFocus puts into empty fields is for display only. It is taken out
    // before the fields are read, so the record gets an empty text.
    for (int i = FieldFirstMeasurement; i < StudentFieldCount; ++i) {
        QLineEdit* t = txtSRD[static_cast<std::size_t>(i)];
        if (t->text().startsWith(QLatin1String("--")))
            t->clear();
    }
    StudentFieldTexts now;
    // The list may already stand on the entry being moved to: the name is the
    // shown entry's, never the next student's.
    const int shownIndex = st.student.CurrentStudentListIndex;
    // If entry 2 is shown and the combo box already stands on 5, the name comes from entry 2 of
    // the list. If it still stands on 2, its current text is used.
    now.name =
        shownIndex >= 0 && shownIndex < nameList_.size() && cboName->currentIndex() != shownIndex
            ? nameList_[shownIndex].text
            : cboName->currentText();
    for (int i = 0; i < StudentFieldCount; ++i)
        now.fields[static_cast<std::size_t>(i)] = txtSRD[static_cast<std::size_t>(i)]->text();
    now.age = lblAge->text();
    now.familyNumber = lblFamilyNumber->text();
    // The record is built in the shared StudentRec buffer, which PutStudent then writes. Whatever
    // another read had left in that buffer is replaced here.
    st.files.StudentRec = StudentRecordFromFields(now, shown_, st.student, ctx_.clock().today());
    if (PutStudent(ctx_, st.student.CurrentStudentRecord) == Flow::EndProgram) {
        endProgram(Flow::EndProgram);
        return;
    }
    tuition_.stored(now.fields[FieldTuition]);
    // Reset last: clearing the dashes above changes fields, which marks the record again. After a
    // failed write the flag is still -1.
    st.RecordChanged = 0;
}

// --- moving between students ----------------------------------------------------------

int frmSRD::shownIndex() const {
    return ctx_.state.student.CurrentStudentListIndex;
}

void frmSRD::showEntry(int listIndex) {
    ShowStudentRecord(listIndex);
}

void frmSRD::saveShown() {
    SaveStudentRecord();
}

void frmSRD::moved() {
    Picture1->hide();
    Picture1->clear();
}

// Turns a file position into a list index. A record that is not in the list gives false, and then
// nothing is saved or moved. The save must come before the show, which overwrites the fields.
bool frmSRD::ShowStudentAtPosition(int position) {
    const int i = NameListIndexOfPosition(nameList_, position);
    if (i < 0)
        return false;
    SaveStudentRecord();
    ShowStudentRecord(i);
    return true;
}

// A position of 0 means that no record has this number, and the && then skips the move.
bool frmSRD::ShowStudentByNumber(int number) {
    const int pos = StudentPosition(ctx_.state, number);
    return pos > 0 && ShowStudentAtPosition(pos);
}

// --- Find -------------------------------------------------------------------------------

void frmSRD::showHit(int listIndex) {
    ProgramState& st = ctx_.state;
    // The hit must be on show before Refresh runs, because refreshWindow shows the combo box's
    // current entry again.
    ShowStudentRecord(listIndex);
    Refresh();
    if (ended_)
        return;
    cboName->setFocus();
    ShowStudentRecord(listIndex);
    GetStudent(st, st.student.CurrentStudentRecord);
    SaveStudentRecord();
}

void frmSRD::findStarts() {
    // Lets the next filling of the name list look for equal names again.
    ctx_.state.files.DuplicateNamesChecked = 0;
}

void frmSRD::findNumber(int number) {
    ProgramState& st = ctx_.state;
    st.handOver.SelectedNumber = number;
    // Several records may carry the number, so the search goes on from the last position found. If
    // 120 is at positions 4 and 90 and the list lacks 4, the record at 90 is shown.
    for (int pos = StudentPosition(st, number); pos > 0; pos = StudentPosition(st, number, pos)) {
        // The entry that shows this record, not the first whose name holds its name.
        const int i = NameListIndexOfPosition(nameList_, pos);
        if (i >= 0) {
            showHit(i);
            return;
        }
    }
    RecordNotFoundMessage(ctx_);
}

// The part that Refresh and BriefUpdateClassList share. It gives false when there are no students
// or the program is ending, and the caller must then stop. The classes are loaded first because
// the schedule shown below is built from them.
bool frmSRD::refreshWindow() {
    ProgramState& st = ctx_.state;
    if (st.files.StudentCount == 0) {
        NoRecordsMessage(ctx_);
        return false;
    }
    LoadClasses();
    if (ended_)
        return false;
    WaitCursor wait;
    SaveStudentRecord();
    sizeAndCentre();
    // Forces one write of the shown student, whether or not a field was edited.
    st.RecordChanged = -1;
    SaveStudentRecord();
    ShowStudentRecord(cboName->currentIndex());
    // Comes after ShowStudentRecord, which fills the same panel with the payment marks.
    StatusBar1[1]->setText(st.folders.CurrentYear + QStringLiteral("  |  Location ") +
                           QString::number(st.folders.CurrentLocation));
    ReadCodeDefinitions(st);
    return !ended_;
}

void frmSRD::Refresh() {
    if (!refreshWindow())
        return;
    {
        // The inner block ends the wait cursor before the beeps and the second showing.
        WaitCursor wait;
        if (RecomputeTuition(ctx_) == Flow::EndProgram) {
            endProgram(Flow::EndProgram);
            return;
        }
    }
    ctx_.dialogs().beep();
    SaveStudentRecord();
    ctx_.dialogs().beep();
    // The recomputed tuition and minutes on show, so that the next edit keeps them.
    const QString panel = StatusBar1[1]->text();
    showStudentAgain();
    // Showing the student has rewritten panel 1, so the year and location set by refreshWindow are
    // put back.
    StatusBar1[1]->setText(panel);
}

// Reloads the classes and shows the student again, but leaves out the tuition computation that
// Refresh adds.
void frmSRD::BriefUpdateClassList() {
    refreshWindow();
}

// --- fields ---------------------------------------------------------------------------

void frmSRD::txtSRD_GotFocus(int index) {
    ProgramState& st = ctx_.state;
    if (ended_ || index < 0 || index >= StudentFieldCount)
        return;
    QLineEdit* t = txtSRD[static_cast<std::size_t>(index)];
    // The city picker belongs to the City field alone, so going to any other field closes it.
    if (index != FieldCity)
        closeCityPicker();
    if (index == FieldTuition &&
        TuitionHelpReminder(ctx_, help::TheStudentTuitionField,
                            QStringLiteral("Student Tuition Help Reminder"))) {
        // A right-click gives the focus before it arrives itself: it must not
        // show the same help a second time. Later clicks, and clicks after the
        // box was left, show it again.
        tuitionReminderShown_ = true;
        // A zero timer fires only when the event loop is running again, so the click that brought
        // the focus still finds the flag set.
        QTimer::singleShot(0, this, [this] { tuitionReminderShown_ = false; });
    }
    if (st.files.StudentCount == 0) {
        NoRecordsMessage(ctx_);
        return;
    }
    // At most 10 characters are selected: a code of 6 is selected whole. Clearing
    // PostalCodeChanged starts a new visit, so the leave can tell whether the code was edited.
    if (index == FieldPostalCode) {
        t->setSelection(0, std::min<int>(10, static_cast<int>(t->text().size())));
        PostalCodeChanged = false;
    }
    setFieldFocusColours(index, true);
    const QString todayText = legacy::formatDate(ctx_.clock().today(), st.config.DateFormat);
    const QString text = FocusedFieldText(index, t->text(), todayText);
    // setText drops the selection and moves the cursor even for an equal text, so it is called
    // only when the text differs.
    if (text != t->text())
        t->setText(text);
    // Remembers the field in hand for mnuUndo_Click; leaving a field sets it back to -1.
    st.handOver.HandOverValue = index;
}

// Runs for texts set by the program as well as for typed ones, so filling the fields also marks
// the record.
void frmSRD::txtSRD_Change(int index) {
    ctx_.state.RecordChanged = -1;
    if (index == FieldPostalCode)
        PostalCodeChanged = true;
}

// True means that the key was dealt with here and is not typed. Enter moves to the next control. A
// refused key in Codes empties the field and leaves "%", the same text an empty Codes field gets
// when it is left.
bool frmSRD::txtSRD_KeyPress(int index, int charCode) {
    if (charCode == 13) {
        focusNextPrevChild(true);
        return true;
    }
    if (index == FieldCodes && CodeKeyRefused(ctx_.state.profile, charCode)) {
        QLineEdit* t = txtSRD[FieldCodes];
        t->clear();
        ctx_.dialogs().beep();
        t->insert(QStringLiteral("%"));
        return true;
    }
    return false;
}

void frmSRD::txtSRD_LostFocus(int index) {
    ProgramState& st = ctx_.state;
    if (index == FieldTuition)
        tuitionReminderShown_ = false;
    if (ended_ || leaving_ || index < 0 || index >= StudentFieldCount)
        return;
    // Messages and showing the record again can move the focus and bring this method back in. The
    // guard turns such a nested leave away and is released on every return below.
    const QScopedValueRollback<bool> guard(leaving_, true);
    QLineEdit* t = txtSRD[static_cast<std::size_t>(index)];
    QLineEdit* postal = txtSRD[FieldPostalCode];

    setFieldFocusColours(index, false);
    // A postal code that was only visited has nothing to save, so just its focus colour is taken
    // back.
    if (index == FieldPostalCode && !PostalCodeChanged)
        return;
    st.handOver.HandOverValue = -1;

    if (FillsEmptyWithDashes(index)) {
        if (t->text().isEmpty())
            t->setText(QStringLiteral("--"));
        if (PostalCodeNeedsZeros(postal->text()))
            postal->setText(QStringLiteral("00000"));
    }

    // A refused tuition: nothing is saved by this leave.
    if (index == FieldTuition && !tuition_.leave())
        return;

    // A refused date shows the rule's text and age, beeps and returns without saving. A valid date
    // is saved here only if it changes the age; otherwise the save at the end takes it.
    if (index == FieldBirthDate) {
        const BirthDateLeave r =
            BirthDateLeaveRule(t->text(), ctx_.clock().today(), st.config.DateFormat);
        t->setText(r.text);
        if (r.kind == BirthDateLeave::Kind::Refused) {
            ctx_.dialogs().beep();
            lblAge->setText(r.age);
            BirthDateMessage(ctx_);
            return;
        }
        if (r.kind == BirthDateLeave::Kind::Date && lblAge->text() != r.age) {
            lblAge->setText(r.age);
            // The age is a label and not one of the fields that mark the record, so the flag is
            // set by hand.
            st.RecordChanged = -1;
            SaveStudentRecord();
        }
    }

    // Codes decide whether the student counts as temporarily deleted and which fields are open.
    // After "%" is saved the record is therefore shown again, and the rest of the leave is
    // skipped.
    if (index == FieldCodes && t->text().isEmpty()) {
        t->setText(QStringLiteral("%"));
        SaveStudentRecord();
        ShowStudentRecord(cboName->currentIndex());
        return;
    }

    // While the picker is open the choice of city is still going on, so the cities list is not
    // rewritten on this leave.
    if (index == FieldCity && cboCity->isHidden()) {
        BusyGuard busy(ctx_.busy);
        SaveStudentRecord();
        WaitCursor wait;
        writeCitiesList();
    }

    if (index == FieldPostalCode) {
        WaitCursor wait;
        SaveStudentRecord();
        // Zeros put in here come after the save above; the save at the end of the method writes
        // them.
        if (PostalCodeNeedsZeros(postal->text()))
            postal->setText(QStringLiteral("00000"));
        BusyGuard busy(ctx_.busy);
        cboCity->clear();
        writeCitiesList();
    }

    setFieldFocusColours(index, false);
    SaveStudentRecord();
}

void frmSRD::txtSRD_DblClick(int index) {
    if (index != FieldCity || ended_)
        return;
    OpenCityPicker(ctx_.state, cboCity, txtSRD[FieldCity]);
}

void frmSRD::txtSRD_RightClick(int index) {
    if (index == FieldTuition && !std::exchange(tuitionReminderShown_, false)) {
        ctx_.dialogs().beep();
        ShowHelpTopic(ctx_, help::StudentTuitionFieldReminder);
    }
    if (index == FieldCodes)
        mnuCodeList_Click();
}

void frmSRD::lblTuition_Click() {
    ShowHelpTopic(ctx_, help::TheStudentTuitionField);
}

void frmSRD::lblCity_RightClick() {
    ShowHelpTopic(ctx_, help::EnteringTheCityAndThePostalCode);
}

// Puts back the text the field had when the student was last shown, not the last keystroke. The
// restored text marks the record changed, so the next save writes it.
void frmSRD::mnuUndo_Click() {
    int h = ctx_.state.handOver.HandOverValue;
    // Next, Find and the like leave the field first; the caret stays in it.
    if (h < 0)
        h = ControlEvents::CaretIn(txtSRD);
    if (h < 0 || h >= StudentFieldCount)
        return;
    txtSRD[static_cast<std::size_t>(h)]->setText(
        ctx_.state.student.StudentUndoValues[static_cast<std::size_t>(h)]);
}

void frmSRD::mnuHelp_Click() {
    ShowHelpTopic(ctx_, help::StudentRecordDisplaySRD);
}

// --- menus, buttons, panels --------------------------------------------------------------

void frmSRD::mnuGoTo_Opening() {
    if (ctx_.state.files.StudentCount == 0) {
        NoRecordsMessage(ctx_);
        return;
    }
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR"));
    // Saving as the menu opens means that its commands start from a written record.
    SaveStudentRecord();
}

void frmSRD::mnuOptions_Opening() {
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR"));
    SaveStudentRecord();
}

void frmSRD::mnuShowMoreInfo_Opening() {
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR"));
}

// Each button runs the same method as its menu command where there is one. Indexes without a case,
// such as 3 and 9, go to linkButton.
void frmSRD::cmdMenu_Click(int index) {
    Picture1->hide();
    Picture1->clear();
    // Button 4 opens frmAR itself and button 0 opens the ledger; the other buttons unload frmAR
    // first.
    if (index != 0 && index != 4 && ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR"));
    switch (index) {
    case 1:
        mnuFind_Click();
        break;
    case 2:
        mnuRegister_Click();
        break;
    case 8:
        mnuNext_Click();
        break;
    case 11:
        mnuPrevious_Click();
        break;
    case 0:
        mnuLedger_Click();
        break;
    case 7:
        // The categories window reloads the record windows: a pending edit goes first.
        SaveStudentRecord();
        if (!ended_ && ctx_.navigator) {
            ctx_.state.handOver.CallerCode = QStringLiteral("S");
            ctx_.navigator->open(this, QStringLiteral("frmIncomeCat"), QStringLiteral("S"));
        }
        break;
    case 12:
        cmdRecital_Click();
        break;
    case 14:
        mnuPostAdjustment_Click();
        break;
    case 15:
        mnuPostPayment_Click();
        break;
    case 16:
        mnuPostCharge_Click();
        break;
    case 4:
        if (ctx_.state.files.StudentCount == 0) {
            ctx_.dialogs().beep();
            break;
        }
        // The statements read the student file: a pending edit goes first.
        SaveStudentRecord();
        if (!ended_ && ctx_.navigator)
            ctx_.navigator->open(this, QStringLiteral("frmAR"), QStringLiteral("S"));
        break;
    case 6:
        cmdLedgers_Click();
        break;
    case 10:
        // The lists read other students into the shared buffer: the shown one is written first.
        if (ctx_.state.student.CurrentStudentRecord > 0) {
            SaveStudentRecord();
            if (!ended_ && ctx_.navigator)
                ctx_.navigator->open(this, QStringLiteral("frmLists"), QStringLiteral("S"));
        }
        break;
    default:
        linkButton(index);
        break;
    }
}

namespace {

// The window each button opens; buttons without one run an operation of this window.
QString ButtonWindow(int index) {
    // Has to agree with what the buttons really open, because a button is enabled by whether the
    // window named here is registered. An index without a window, such as 1 or 8, gives an empty
    // string.
    switch (index) {
    case 0:
        return QStringLiteral("frmAcctLedger");
    case 4:
        return QStringLiteral("frmAR");
    case 3:
        return QStringLiteral("frmFRD");
    case 6:
        return QStringLiteral("frmAuditLedgers");
    case 7:
        return QStringLiteral("frmIncomeCat");
    case 9:
        return QStringLiteral("frmAttend");
    case 10:
        return QStringLiteral("frmLists");
    case 12:
        return QStringLiteral("frmRecital");
    case 14:
        return QStringLiteral("frmAdjust");
    case 15:
        return QStringLiteral("frmPayment");
    case 16:
        return QStringLiteral("frmCharge");
    default:
        return {};
    }
}

bool PostsToAccount(int index) {
    // Covers the ledger at 0 and the posting buttons from 14 up. A new button numbered above 16
    // would count as posting too, and would be off for family members.
    return index == 0 || index >= 14;
}

} // namespace

// The built-in buttons are on without further tests. Past that list a button needs a registered
// window, and one that posts to an account also needs a student outside a family: with family
// number 12 the charge button is off, with 0 it depends on the window alone.
bool frmSRD::buttonAvailable(int index) const {
    if (std::find(kBuiltButtons.begin(), kBuiltButtons.end(), index) != kBuiltButtons.end())
        return true;
    const QString window = ButtonWindow(index);
    if (window.isEmpty() || !ctx_.navigator || !ctx_.navigator->isRegistered(window))
        return false;
    return !(PostsToAccount(index) && shownValid_ && shown_.record.FamilyNumber > 0);
}

// Every button as its operation and the shown student allow; class editing keeps them off.
void frmSRD::enableButtonBar() {
    // isHidden asks about the button's own state. isVisible would also be false while the whole
    // window is not yet on screen, as during the load.
    if (!cmdCancel->isHidden())
        return;
    for (int i = 0; i < static_cast<int>(cmdMenu.size()); ++i)
        cmdMenu[static_cast<std::size_t>(i)]->setEnabled(buttonAvailable(i));
    const std::array<std::pair<const char*, int>, 4> items{{{"mnuPostCharge", 16},
                                                            {"mnuPostPayment", 15},
                                                            {"mnuPostAdjustment", 14},
                                                            {"mnuLedger", 0}}};
    // The items stay for a family member (they beep); only a missing window turns them off.
    for (const auto& [item, button] : items)
        menus_.action(QString::fromLatin1(item))
            ->setEnabled(ctx_.navigator && ctx_.navigator->isRegistered(ButtonWindow(button)));
}

// A shown student outside a family, with its pending edit written and its record read again.
bool frmSRD::readyToPost() {
    ProgramState& st = ctx_.state;
    if (ended_ || st.files.StudentCount == 0 || !shownValid_ || st.student.CurrentStudentRecord < 1)
        return false;
    if (shown_.record.FamilyNumber > 0) {
        ctx_.dialogs().beep();
        return false;
    }
    SaveStudentRecord();
    // The save writes nothing when no edit is pending, and the shared buffer may hold another
    // student by then. The record is read again so that the balances below, and the name and
    // number the callers take from StudentRec, are this student's.
    if (ended_ || !GetStudent(st, st.student.CurrentStudentRecord))
        return false;
    st.student.StudentBalances = st.files.StudentRec.Balances;
    st.student.StudentStatuses = st.files.StudentRec.Statuses;
    st.handOver.CallerCode2.clear();
    return true;
}

void frmSRD::openPostingWindow(const QString& window) {
    Navigator* nav = ctx_.navigator;
    // Tested before the buttons go off: they come on again when the opened window hands back,
    // which one that never opened could not do.
    if (!nav || !nav->isRegistered(window))
        return;
    // The bar stays off until the window hands back; Next and the hidden button keep theirs.
    for (int i = 0; i < static_cast<int>(cmdMenu.size()); ++i)
        if (i != 8 && i != 13)
            cmdMenu[static_cast<std::size_t>(i)]->setEnabled(false);
    // Set before the window loads: its load reads which account it is for.
    ctx_.state.handOver.CallerCode = QStringLiteral("S");
    nav->open(this, window, QStringLiteral("S"));
}

void frmSRD::cmdRecital_Click() {
    ProgramState& st = ctx_.state;
    if (st.files.StudentCount == 0) {
        NoRecordsMessage(ctx_);
        return;
    }
    // The return shows the student again from the file: a pending edit goes first.
    SaveStudentRecord();
    if (ended_ || !ctx_.navigator)
        return;
    st.handOver.CallerCode = QStringLiteral("S");
    ctx_.navigator->open(this, QStringLiteral("frmRecital"), QStringLiteral("S"));
}

void frmSRD::mnuPostCharge_Click() {
    if (readyToPost())
        openPostingWindow(QStringLiteral("frmCharge"));
}

void frmSRD::mnuPostPayment_Click() {
    if (!readyToPost())
        return;
    // Taken from the buffer that readyToPost has just filled, so this line must stay behind that
    // test.
    ctx_.state.handOver.HandOverText = ctx_.state.files.StudentRec.Name.trimmed();
    openPostingWindow(QStringLiteral("frmPayment"));
}

void frmSRD::mnuPostAdjustment_Click() {
    if (readyToPost())
        openPostingWindow(QStringLiteral("frmAdjust"));
}

void frmSRD::mnuLedger_Click() {
    ProgramState& st = ctx_.state;
    if (!readyToPost())
        return;
    // The address is looked up by the number in the record readyToPost read again. The false asks
    // for a student's account, not a family's.
    st.handOver.MailTo = AccountEMailAddress(st, false, st.files.StudentRec.Number);
    st.handOver.MailTo2.clear();
    openPostingWindow(QStringLiteral("frmAcctLedger"));
}

void frmSRD::mnuApportion_Click() {
    if (!ApportionWindowAvailable(ctx_))
        return;
    // The return shows the student again from the file: a pending edit goes first.
    SaveStudentRecord();
    if (ended_ || !ctx_.navigator)
        return;
    ctx_.state.handOver.CallerCode = QStringLiteral("S");
    ctx_.navigator->open(this, QStringLiteral("frmApportion1"), QStringLiteral("S"));
}

// Panel 5 the total cost of the classes, 7 Esc, 10 the dialer.
void frmSRD::ownPanelClick(int panel) {
    if (panel == 5)
        ShowTotalClassCost();
    else if (panel == 7)
        Command1_Click();
    else if (panel == 10)
        PhonePanel_Click();
}

// The dialer reads the shown student's phones from the record buffer.
void frmSRD::PhonePanel_Click() {
    ProgramState& st = ctx_.state;
    Navigator* nav = ctx_.navigator;
    // The port and the window are tested before anything is saved, so a click without a dialer
    // leaves the pending edit alone.
    if (!DialerPortSet(ctx_) || !nav || !nav->isRegistered(QStringLiteral("frmDialer")))
        return;
    if (ended_ || st.files.StudentCount == 0 || !shownValid_ || st.student.CurrentStudentRecord < 1)
        return;
    SaveStudentRecord();
    if (ended_ || !GetStudent(st, st.student.CurrentStudentRecord))
        return;
    nav->open(this, QStringLiteral("frmDialer"), QStringLiteral("S"));
}

// The value 1 gives the ordinary controls back; any other value turns them off for class editing.
// PanelSwitch runs the other way round, 0 for ordinary use and -1 for editing. With 1 every field
// is enabled, even for a temporarily deleted student, until ShowStudentRecord limits them again.
void frmSRD::SetClassEditMode(int panelSwitch) {
    const bool on = panelSwitch == 1;
    cboName->setEnabled(on);
    for (QLineEdit* t : txtSRD)
        t->setEnabled(on);
    lstSchedule->setEnabled(on);
    mnuGoTo->setEnabled(on);
    mnuOptions->setEnabled(on);
    mnuShowMoreInfo->setEnabled(on);
    lblFamilyNumber->setEnabled(on);
    cmdAdd->setVisible(on);
    cmdDrop->setVisible(on);
    PanelSwitch = panelSwitch == 1 ? 0 : -1;
    Label7->setVisible(!on);
    lblWhatClasses->setVisible(on);
}

// --- leaving ------------------------------------------------------------------------------

void frmSRD::Command1_Click() {
    // Esc goes back one step at a time. With the class list open it ends the class editing, saves
    // and stays on the student; otherwise it leaves for the main window, cancelling first if
    // cmdCancel is showing.
    ProgramState& st = ctx_.state;
    closeCityPicker();
    if (!lstClasses->isHidden()) {
        // The schedule is kept in st.student and not in a text field, so no field change marks it
        // and the flag is set by hand.
        st.RecordChanged = -1;
        leaveClassEditing();
        enableMenuButtons();
        hideClassControls();
        SaveStudentRecord();
        // Shown again so that the schedule, the fees and the enabled fields match the record just
        // saved.
        ShowStudentRecord(cboName->currentIndex());
        return;
    }
    if (!cmdCancel->isHidden())
        cmdCancel_Click();
    mnuMainWindow_Click();
}

void frmSRD::mnuMainWindow_Click() {
    // The pending edit is written before the student file is opened again, and an ended program
    // stops here without leaving for the main window.
    SaveStudentRecord();
    if (ended_)
        return;
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR"));
    if (OpenStudentFile(ctx_) == Flow::EndProgram) {
        endProgram(Flow::EndProgram);
        return;
    }
    leaveToMainWindow(QStringLiteral("frmFRD"));
}

void frmSRD::closeEvent(QCloseEvent* event) {
    // Once the program is ending the window has to accept the close, since an ignored close event
    // would hold up the closing of the application's windows.
    if (ended_) {
        event->accept();
        return;
    }
    // The close box leaves the window loaded and runs Esc.
    event->ignore();
    Command1_Click();
}

void frmSRD::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The fields have their new places by now; the class list follows them.
    if (!lstClasses->isHidden())
        placeClassList();
}

} // namespace bv
