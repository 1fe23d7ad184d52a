/*
 * Shows the classes of the current year one at a time and lets the user add, change, close, empty
 * or delete them. Form_Load and each save go through OpenClassFile, which reads the count and
 * hands a valid number to ShowClass, the one place where a record fills the fields. Unsaved work
 * is marked in the shared RecordChanged, and moving, refreshing and leaving first pass
 * settlePendingChanges. The reminder label doubles as a flag: while it shows, leaving recalculates
 * tuition. Typed comments go through a list kept in step with choices_.
 */
#include "records/windows/frmClasses.h"

#include "core/helptopics.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "core/windows/waitcursor.h"
#include "records/classdata.h"
#include "records/tuition.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <utility>

namespace bv {

namespace {

// Window size in twips, 1440 to the inch: 9640 is about 6.7 inches.
constexpr int kWidthTwips = 9640;
constexpr int kHeightTwips = 6430;

// Held in the order of the keys 1 to 7 that Field_KeyPress turns into days, so index 0 is the day
// for key 1.
const QStringList DayNames{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                           QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat"),
                           QStringLiteral("Sun")};

} // namespace

frmClasses::frmClasses(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmClasses"));
    setWindowTitle(QStringLiteral("Classes - Add/Change/Delete"));
    buildControls();
    buildMenus();
}

frmClasses::~frmClasses() = default;

void frmClasses::registerWith(Navigator& navigator, AppContext& ctx,
                              std::function<void()> endProgram) {
    // The closure keeps its own copy of endProgram, which may be empty and is tested before the
    // call. ctx is held by reference and must outlive the registration.
    navigator.registerWindow(QStringLiteral("frmClasses"), [&ctx, endProgram] {
        auto* w = new frmClasses(ctx);
        QObject::connect(w, &frmClasses::programEnd, w, [endProgram] {
            if (endProgram)
                endProgram();
        });
        w->Form_Load();
        return w;
    });
}

QAction* frmClasses::action(const QString& name) const {
    return menus_.action(name);
}

// The order matters twice: Enter moves along it, and cmdSave_Click uses the position of a refused
// entry to find its field.
std::array<QLineEdit*, 7> frmClasses::entryFields() const {
    return {txtDay, txtTime, txtDesc, txtTeacher, txtStudio, txtLength, txtAmount};
}

// --- load and showing ------------------------------------------------------------------

void frmClasses::Form_Load() {
    const ProgramState& st = ctx_.state;
    resizeInTwips(this, kWidthTwips, kHeightTwips);
    centreOnScreen(this, 170);
    setWindowTitle(QStringLiteral("Classes - Add/Change/Delete for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    lblHelp[6]->setText(
        LabelCaption(QStringLiteral("After making these changes to your class database,") + CrLf +
                     QStringLiteral("you MUST use &Options, then Refresh in the SRD!")));
    fillCommentList();
    // Only a first wish: OpenClassFile sets it to 0 when there is no class to show.
    shownNumber_ = 1;
    OpenClassFile();
}

void frmClasses::fillCommentList() {
    // choices_ keeps the comments as stored while the box shows them for editing. Both have the
    // same order and length, so an index into one is valid in the other.
    choices_ = ClassCommentChoices(ctx_.state.files.ClassComments);
    // Without the block, clearing and filling the box would send out index and text changes as
    // though the user had made them.
    const QSignalBlocker block(Combo1);
    Combo1->clear();
    Combo1->addItems(choices_);
    // The blank entry stands for no comment: shown as an empty line, so that
    // what is typed over it is the whole comment, with no blank nobody typed.
    for (int i = 0; i < choices_.size(); ++i) {
        if (choices_[i].trimmed().isEmpty())
            Combo1->setItemText(i, QString());
    }
}

QString frmClasses::listedComment() const {
    const QString text = Combo1->currentText();
    const int at = Combo1->currentIndex();
    // Turns the empty line shown for a blank entry back into the stored text. If the user has
    // instead emptied the line of a real comment, its item text is not empty, and the empty text
    // itself is returned.
    if (text.isEmpty() && at >= 0 && at < choices_.size() && Combo1->itemText(at).isEmpty())
        return choices_[at];
    return text;
}

void frmClasses::OpenClassFile() {
    ProgramState& st = ctx_.state;
    // A class file that can not be used is kept as it is: the window opens
    // with no class and says why, and nothing can be added over it.
    if (const QString held = ClassFileRefusal(ctx_); !held.isEmpty()) {
        st.files.ClassCount = 0;
        for (QPushButton* b : {cmdSave, cmdDelete, cmdAdd, cmdEmpty})
            b->setEnabled(false);
        shownNumber_ = 0;
        Label2->setText(ClassCountLabel({}));
        lblHelp[6]->setText(held);
        lblHelp[6]->show();
        // The label now carries the reason for the refusal, not the reminder. This flag keeps
        // recomputeIfReminded from taking the visible label as a call to recalculate.
        fileHeld_ = true;
        st.RecordChanged = 0;
        return;
    }
    const int count = LoadClassCount(st);
    if (count >= 1) {
        cmdDelete->setEnabled(true);
        // A number outside 1 to count falls back to the first class, which also covers the 0 left
        // when there was none before.
        if (shownNumber_ < 1 || shownNumber_ > count)
            shownNumber_ = 1;
        ShowClass(shownNumber_);
    } else {
        cmdSave->setEnabled(false);
        cmdDelete->setEnabled(false);
        // 0 stands for no class shown; shownClassOnFile then refuses the actions that need a
        // record.
        shownNumber_ = 0;
        Label2->setText(ClassCountLabel({}));
    }
    st.RecordChanged = 0;
}

// Puts the comment list away first, so an entry still open in it is not taken over to the class
// about to be shown. The fields and shownNumber_ change only once the record has been read and
// found usable; a fault goes to classDataFault, which has the window leave.
void frmClasses::ShowClass(int number) {
    ProgramState& st = ctx_.state;
    Combo1->hide();
    txtComments->show();
    txtComments->clear();
    commentEditing_ = false;

    const auto record = ReadClassRecord(st, number);
    if (!record) {
        classDataFault(number, ClassDataFault{62, QStringLiteral("Input past end of file")});
        return;
    }
    // The result holds either the view to show or the fault found in the record, so the fault has
    // to be tested before the view is taken out.
    const auto shown = ClassViewOf(*record, choices_);
    if (const auto* fault = std::get_if<ClassDataFault>(&shown)) {
        classDataFault(number, *fault);
        return;
    }
    const ClassView& v = std::get<ClassView>(shown);
    shownNumber_ = number;
    // A class shown is the one a save writes: never the unsaved new one.
    newClass_ = false;
    lblClassNum->setText(v.number);
    txtDay->setText(v.day);
    txtTime->setText(v.time);
    txtDesc->setText(v.description);
    txtTeacher->setText(v.teacher);
    txtStudio->setText(v.room);
    txtLength->setText(v.length);
    txtAmount->setText(v.amount);
    lblNumInClass->setText(v.students);
    closed_ = v.closed;
    enrolled_ = v.enrolled;
    cmdAdd->setEnabled(true);
    cmdDelete->setEnabled(true);
    cmdSave->setEnabled(true);
    cmdEmpty->setEnabled(v.enrolled > 0);
    // The fields now match the file, so there is nothing to save.
    st.RecordChanged = 0;
    commentIndex_ = v.commentIndex;
    txtComments->setText(v.comment);
    Label2->setText(ClassCountLabel(ReadClasses(st)));
}

// Clears RecordChanged before the Esc is queued, so that leaving does not ask about saving a class
// that could not be shown.
void frmClasses::classDataFault(int number, const ClassDataFault& fault) {
    RepairClassData(ctx_, number, fault);
    setNewClassMode(false);
    ctx_.state.RecordChanged = 0;
    ctx_.dialogs().beep();
    // Left as by Esc once the operation that showed the class has ended (the
    // load itself runs before the window is shown).
    QMetaObject::invokeMethod(
        this, [this] { cmdEscape_Click(); }, Qt::QueuedConnection);
}

// While a new class is entered, the actions that need a stored record, or would move away from the
// entry, are switched off. Going back enables only controls whose "built" property is true. Save
// stays enabled both ways.
void frmClasses::setNewClassMode(bool on) {
    newMode_ = on;
    for (QPushButton* b :
         {cmdAdd, cmdDelete, cmdEmpty, cmdClose, cmdGoTo, cmdNext, cmdPrevious, cmdListClasses}) {
        b->setEnabled(!on && b->property("built").toBool());
    }
    // The loop above may have enabled Empty; a class without students has nobody to remove.
    if (!on && enrolled_ <= 0)
        cmdEmpty->setEnabled(false);
    cmdSave->setEnabled(true);
    mnuOptions->setEnabled(!on);
    // The items' keys answer even in a disabled menu.
    for (QAction* a : mnuOptions->actions())
        a->setEnabled(!on && a->property("built").toBool());
}

void frmClasses::showReminder() {
    // Showing the label is also what makes recomputeIfReminded do its work on leaving.
    lblHelp[6]->show();
}

void frmClasses::setFieldColours(QLineEdit* field, bool editing) {
    QPalette p = field->palette();
    if (editing) {
        // The amount gets a stronger yellow than the other fields while it is edited.
        p.setColor(QPalette::Base,
                   field == txtAmount ? QColor(0xFF, 0xFF, 0x80) : QColor(0xFF, 0xFF, 0xC0));
        p.setColor(QPalette::Text, QColor(0xFF, 0, 0));
    } else {
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, QColor(0, 0x40, 0));
    }
    field->setPalette(p);
}

// --- new and save --------------------------------------------------------------------

bool frmClasses::shownClassOnFile() const {
    // The number alone is not enough, since a new class has one before it has a record; newClass_
    // rules that case out.
    return !newClass_ && shownNumber_ >= 1 && shownNumber_ <= ctx_.state.files.ClassCount;
}

void frmClasses::cmdAdd_Click() {
    for (QLineEdit* t : {txtDay, txtTime, txtTeacher, txtDesc, txtStudio})
        t->clear();
    txtLength->setText(QStringLiteral("000"));
    txtAmount->clear();
    // Emptied for the new class, not yet typed.
    ctx_.state.RecordChanged = 0;
    shownNumber_ = NewClassNumber(ReadClasses(ctx_.state));
    lblClassNum->setText(ClassNumberField(shownNumber_));
    lblNumInClass->setText(QStringLiteral(" 0"));
    closed_ = false;
    enrolled_ = 0;
    setNewClassMode(true);
    // Kept apart from newMode_: Esc ends the mode but leaves the unsaved entry on screen, and
    // newClass_ stays true until ShowClass shows a stored record. Until then Close, Delete, Empty
    // and Refresh refuse it.
    newClass_ = true;
    txtDay->setFocus();
}

// Checks the entry, writes the record, and for a new class its blank attendance, then reads the
// class file again. Each early return after the first check leaves RecordChanged set, so the typed
// values stay on screen and still count as unsaved.
void frmClasses::cmdSave_Click() {
    ProgramState& st = ctx_.state;
    if (st.RecordChanged == 0) {
        ctx_.dialogs().beep();
        ctx_.dialogs().message(
            MessageSpec{QStringLiteral("Classes"),
                        QStringLiteral("Brelvano detected no class database changes to Save."),
                        Icon::None, Buttons::OK});
        return;
    }
    // RecordChanged has two values for unsaved work: 2 for a comment and -1 for the other changes.
    // settlePendingChanges passes the value on when it asks the user.
    if (commentEditing_ && listedComment() != txtComments->text())
        st.RecordChanged = 2;
    if (!commentEditing_)
        st.RecordChanged = -1;

    ClassEntry entry{txtDay->text(),    txtTime->text(),   txtDesc->text(),  txtTeacher->text(),
                     txtStudio->text(), txtLength->text(), txtAmount->text()};
    const ClassEntryCheck check = CheckClassEntry(ctx_, entry);
    // Amount and time are put back from the entry before the result is tested, so the fields show
    // the values that were checked even when the entry is refused.
    txtAmount->setText(entry.amount);
    txtTime->setText(entry.time);
    if (!check.accepted) {
        const std::array<QLineEdit*, 7> fields = entryFields();
        // refusedAt counts from 1 in the order of entryFields: 2 gives index 1, the time field. A
        // 0 gives -1, and no field takes the focus.
        const int at = static_cast<int>(check.refusedAt) - 1;
        if (at >= 0 && at < 7)
            fields[static_cast<std::size_t>(at)]->setFocus();
        return;
    }
    showReminder();

    const int number = shownNumber_;
    const bool wasNew = newClass_;
    // Loaded before the comment's index is worked out, because that takes the number of stored
    // comments.
    LoadClassComments(ctx_);
    const int comment =
        SavedCommentIndex(commentEditing_, txtComments->text(), choices_, commentIndex_,
                          static_cast<int>(st.files.ClassComments.size()));
    // A new class starts with no students; an existing one keeps the count it was shown with,
    // since the form has no entry for it.
    const ClassRecord record =
        BuildClassRecord(number, entry, closed_, wasNew ? int16_t(0) : enrolled_, comment);
    if (!WriteClassRecord(ctx_, number, record))
        return;
    // Attendance is written only after the record itself and only for a new class; an existing
    // class keeps the attendance it has.
    if (wasNew && !WriteBlankAttendance(ctx_, number))
        return;
    st.RecordChanged = 0;
    OperationCompleteMessage(ctx_);
    // New-class mode ends first, because OpenClassFile shows the class and ShowClass then sets the
    // buttons to suit it. Reading the count again lets the number just added pass the range check.
    setNewClassMode(false);
    OpenClassFile();
    cmdAdd->setFocus();
}

// --- the class shown -------------------------------------------------------------------

void frmClasses::cmdClose_Click() {
    if (!shownClassOnFile()) {
        ctx_.dialogs().beep();
        return;
    }
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Closing & ReOpening A Class . . ."),
        QStringLiteral("If this class is currently Open, it will now be CLOSED.") + CrLf + CrLf +
            QStringLiteral("If this class is currently Closed, it will now be OPEN.") + CrLf +
            CrLf +
            QStringLiteral("A class which is closed has an asterisk (*) after the number of "
                           "students currently registered."),
        Icon::Information, Buttons::OK});
    // The new state is the opposite of what the label shows: with an asterisk the class is closed
    // and becomes open, without one it becomes closed.
    closed_ = !lblNumInClass->text().contains(QLatin1Char('*'));
    // Marks a change so that cmdSave_Click does not stop at its "no changes" test. That save
    // writes the whole form, so other edits waiting in the fields go with it.
    ctx_.state.RecordChanged = -1;
    showReminder();
    cmdSave_Click();
}

void frmClasses::cmdDelete_Click() {
    if (!shownClassOnFile()) {
        ctx_.dialogs().beep();
        return;
    }
    const DeleteOutcome outcome = DeleteClass(ctx_, shownNumber_);
    if (outcome == DeleteOutcome::Declined || outcome == DeleteOutcome::Deleted)
        showReminder();
    // Shown again whatever the outcome, so the form follows the file and not what was on screen
    // before.
    ShowClass(shownNumber_);
}

void frmClasses::cmdEmpty_Click() {
    ctx_.dialogs().beep();
    if (!shownClassOnFile())
        return;
    const Answer a =
        ctx_.dialogs().message(MessageSpec{QStringLiteral("Permission to Empty A Class"),
                                           QStringLiteral("Remove all students from Class ") +
                                               QString::number(shownNumber_) + QStringLiteral("?"),
                                           Icon::Question, Buttons::OKCancel, 2});
    if (a != Answer::OK)
        return;
    EmptyOutcome outcome;
    {
        // The wait cursor lasts for the emptying alone and is gone before the outcome is acted on.
        WaitCursor wait;
        outcome = EmptyClass(ctx_, shownNumber_);
    }
    if (outcome == EmptyOutcome::EndProgram) {
        // Nothing more is shown or read once the end of the program has been asked for.
        emit programEnd();
        return;
    }
    if (outcome == EmptyOutcome::Failed)
        return;
    showReminder();
    ShowClass(shownNumber_);
}

void frmClasses::mnuRefresh_Click() {
    // A new class left unsaved has no record to count into.
    if (txtTeacher->text().isEmpty() || !shownClassOnFile()) {
        ctx_.dialogs().beep();
        return;
    }
    // The class is shown again from the file: what was typed is settled first.
    if (settlePendingChanges() != Settled::GoOn)
        return;
    // The count is brought up to date first and the class then shown from the file, so the figure
    // on screen is the stored one.
    if (!RefreshClassCount(ctx_, shownNumber_))
        return;
    ShowClass(shownNumber_);
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Refresh Class Registration Statistics - DONE"),
        QStringLiteral("Finished checking Class ") + QString::number(shownNumber_) +
            QStringLiteral(" population for accurate number of students currently registered."),
        Icon::Information, Buttons::OK});
}

// --- moving ---------------------------------------------------------------------------------

frmClasses::Settled frmClasses::settlePendingChanges() {
    // Yes keeps the marker and returns Stay: nothing is saved here, the caller stops, and the user
    // can press Save. Cancel drops the changes and leaves the window. Any other answer drops the
    // marker and lets the caller go on. A caller must stop on anything but GoOn, since after Left
    // the window is already on its way out.
    ProgramState& st = ctx_.state;
    // A comment chosen in the open list and not yet taken is a change too.
    const QString listed = listedComment();
    if (st.RecordChanged == 0 && Combo1->isVisible() && !listed.isEmpty() &&
        listed != txtComments->text())
        st.RecordChanged = 2;
    if (st.RecordChanged != -1 && st.RecordChanged != 2)
        return Settled::GoOn;
    const Answer a = AskSaveChangedClass(ctx_, st.RecordChanged);
    if (a == Answer::Yes)
        return Settled::Stay;
    st.RecordChanged = 0;
    if (a == Answer::Cancel) {
        // Needed for the callers that did not come through Esc. After cmdEscape_Click the label is
        // already hidden, so the tuition is not recalculated twice.
        recomputeIfReminded();
        leaveWindow();
        return Settled::Left;
    }
    return Settled::GoOn;
}

void frmClasses::moveBy(int step) {
    if (settlePendingChanges() != Settled::GoOn)
        return;
    const int count = ctx_.state.files.ClassCount;
    if (count == 0) {
        ctx_.dialogs().beep();
        return;
    }
    // Wraps at both ends: with 12 classes, Next from 12 gives 13 and so 1, and Previous from 1
    // gives 0 and so 12.
    int n = shownNumber_ + step;
    if (n > count)
        n = 1;
    if (n < 1)
        n = count;
    ShowClass(n);
}

void frmClasses::mnuNext_Click() {
    moveBy(1);
}

void frmClasses::mnuPrevious_Click() {
    moveBy(-1);
}

void frmClasses::cmdGoTo_Click() {
    if (settlePendingChanges() != Settled::GoOn)
        return;
    const auto answer = ctx_.dialogs().input(platform::FigureInput(
        QStringLiteral("What Class?"),
        QStringLiteral("Enter the Number of the Class you want to go to.") + CrLf + CrLf +
            QStringLiteral("(You can also scroll by using Ctrl+X and Ctrl+Z.)")));
    // A cancelled question counts as 0 and is refused like a number out of range. The comparison
    // with floor refuses fractions: 3.5 beeps, 3 is shown.
    const double n = answer ? legacy::Val(*answer) : 0;
    if (n < 1 || n > ctx_.state.files.ClassCount || n != std::floor(n)) {
        ctx_.dialogs().beep();
        return;
    }
    ShowClass(static_cast<int>(n));
}

// --- comments ------------------------------------------------------------------------------

void frmClasses::showHelp() {
    ShowHelpTopic(ctx_, help::EnteringAndCreatingClassComments);
}

void frmClasses::lblComments_Click() {
    Combo1->hide();
    txtComments->show();
    showHelp();
}

void frmClasses::lblComments_RightClick() {
    const Answer a = ctx_.dialogs().message(
        MessageSpec{QStringLiteral("Comments List"),
                    QStringLiteral("Do you want to remove all comments from your list") + CrLf +
                        QStringLiteral("except for the three default comments?"),
                    Icon::Question, Buttons::YesNo, 2});
    if (a != Answer::Yes)
        return;
    if (!ResetClassComments(ctx_))
        return;
    OperationCompleteMessage(ctx_);
    fillCommentList();
    // The class shown has no comment now either; a later save must not bring it back.
    if (ctx_.state.files.ClassCount > 0 && !newClass_) {
        // Read again because the class shown may be a deleted one, which is left alone. value(0)
        // gives an empty text if there are no choices, where indexing would fail.
        if (const auto c = ReadClassRecord(ctx_.state, shownNumber_); c && !c->isDeleted()) {
            commentIndex_ = 0;
            txtComments->setText(choices_.value(0));
        }
    }
}

void frmClasses::mnuRemoveCommentsFromAllClasses_Click() {
    const ProgramState& st = ctx_.state;
    ctx_.dialogs().beep();
    const Answer a = ctx_.dialogs().message(
        MessageSpec{QStringLiteral("Remove Comments?"),
                    QStringLiteral("About to remove comments from all of your ") + CrLf +
                        YearAndStudioText(st) + QStringLiteral(" classes."),
                    Icon::Question, Buttons::OKCancel, 2});
    if (a != Answer::OK)
        return;
    if (!RemoveCommentsFromAllClasses(ctx_))
        return;
    OperationCompleteMessage(ctx_);
    // An unsaved new class has no record that was just changed, so its typed comment stays.
    if (!newClass_) {
        commentIndex_ = 0;
        txtComments->setText(choices_.value(0));
    }
}

void frmClasses::txtComments_DblClick() {
    // The list opens on the class's own comment: looking at it changes nothing.
    const QString own = txtComments->text();
    txtComments->hide();
    Combo1->show();
    {
        const QSignalBlocker block(Combo1);
        // A comment missing from the list gives -1, and its text is then put in the edit line by
        // hand. A blank one shows as an empty line, which listedComment turns back into the stored
        // blank, so leaving the list untouched finds no difference.
        const int at = static_cast<int>(choices_.indexOf(own));
        Combo1->setCurrentIndex(at);
        Combo1->setEditText(at < 0 ? own : Combo1->itemText(at));
    }
    Combo1->setFocus();
}

void frmClasses::Combo1_LostFocus() {
    // A list already put away, as by ShowClass or a click on the comments label, has nothing to
    // take over.
    if (Combo1->isHidden())
        return;
    const QString text = listedComment();
    const QString shown = txtComments->text();
    if (text == shown) {
        Combo1->hide();
        txtComments->show();
        return;
    }
    // An emptied line is not taken as a comment: the list stays open and the class's comment is
    // unchanged.
    if (text.isEmpty())
        return;
    Combo1->hide();
    txtComments->show();
    txtComments->setText(text);
    // The new text goes into the stored list before the class counts as edited. If that fails, the
    // former comment is put back and neither commentEditing_ nor RecordChanged is touched.
    if (text != QLatin1String(" ") && !choices_.contains(text)) {
        if (!AppendClassComment(ctx_, choices_, text)) {
            txtComments->setText(shown);
            return;
        }
        fillCommentList();
    }
    // Another comment chosen: the class's comment is edited.
    commentEditing_ = true;
    ctx_.state.RecordChanged = 2;
}

bool frmClasses::Combo1_KeyPress(int charCode) {
    if (charCode != 13)
        return false;
    if (listedComment() != txtComments->text())
        ctx_.state.RecordChanged = 2;
    // Enter only moves the focus on; the comment itself is taken in Combo1_LostFocus.
    focusNextChild();
    return true;
}

// --- fields -----------------------------------------------------------------------------------

void frmClasses::Field_GotFocus(QLineEdit* field) {
    setFieldColours(field, true);
}

void frmClasses::Field_LostFocus(QLineEdit* field) {
    // Setting the focus or showing a message below can make a field lose focus again while this
    // still runs. leaving_ turns that inner call away, and left_ does so while the window is being
    // left.
    if (leaving_ || left_)
        return;
    const QScopedValueRollback<bool> guard(leaving_, true);
    setFieldColours(field, false);
    if (field == txtTime && !ClassTimeAccepted(txtTime->text())) {
        ClassTimeFormMessage(ctx_);
        txtTime->clear();
        txtTime->setFocus();
        return;
    }
    // Left otherwise than by Tab, the amount hands on to Save.
    const bool tabbed = std::exchange(tabbing_, false);
    if (field == txtAmount && !tabbed)
        cmdSave->setFocus();
}

bool frmClasses::Field_KeyPress(QLineEdit* field, int charCode) {
    if (field == txtDay) {
        if (charCode >= '1' && charCode <= '7') {
            // Key 3 gives index 2, "Wed", and replaces whatever the field held. The text is set by
            // code and not typed, so the change is marked here.
            txtDay->setText(DayNames[charCode - '1']);
            ctx_.state.RecordChanged = -1;
            txtTime->setFocus(Qt::TabFocusReason);
            return true;
        }
        ClassDayKeysMessage(ctx_);
        return false; // the key still reaches the field
    }
    if (charCode == 13) {
        if (field == txtAmount) {
            // Enter in the last field moves to the Save button without saving; it takes a further
            // key press to write the class.
            cmdSave->setFocus();
            return true;
        }
        const auto fields = entryFields();
        const auto it = std::find(fields.begin(), fields.end(), field);
        // As Tab: the next field's text is selected, so typing replaces the "000" of a new class.
        if (it != fields.end() && it + 1 != fields.end())
            (*(it + 1))->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (field == txtTime && (charCode == 'a' || charCode == 'p')) {
        // Typed as "9:30a", the time reads "9:30A". Returning true uses the key up, so the small
        // letter is not added as well.
        txtTime->insert(QString(QChar(charCode).toUpper()));
        ctx_.state.RecordChanged = -1;
        return true;
    }
    return false;
}

// --- leaving ----------------------------------------------------------------------------------

void frmClasses::recomputeIfReminded() {
    ProgramState& st = ctx_.state;
    // isHidden tells whether the label itself was put away, whatever the state of the window
    // around it.
    if (lblHelp[6]->isHidden() || fileHeld_)
        return;
    // CallerCode is set for the length of the recalculation only and is cleared before the result
    // is looked at, so no path leaves it behind.
    st.handOver.CallerCode = QStringLiteral("CL");
    lblHelp[6]->hide();
    const Flow flow = RecalculateTuition(ctx_, st.mainWindow.MainWindowLoaded != 0);
    st.handOver.CallerCode.clear();
    if (flow == Flow::EndProgram) {
        emit programEnd();
        return;
    }
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Important: REFRESH!"),
        QStringLiteral("Please don't forget to press <Shift>/<F5> in the SRD to Syncronize the "
                       "SRD module with the changes you have made in the Class Module."),
        Icon::Exclamation, Buttons::OK});
}

// The recalculation comes before the question about unsaved changes, so it works from what has
// been saved so far. During a new entry Esc only ends that mode, and a second Esc leaves the
// window.
void frmClasses::cmdEscape_Click() {
    if (left_)
        return;
    mnuOptions->setEnabled(true);
    recomputeIfReminded();
    if (settlePendingChanges() != Settled::GoOn)
        return;
    if (newMode_) {
        setNewClassMode(false);
        return;
    }
    leaveWindow();
}

void frmClasses::leaveWindow() {
    if (left_)
        return;
    // Set before hide(), which can take the focus from a field: Field_LostFocus then returns at
    // once instead of checking the time or moving the focus in a window that is going away.
    left_ = true;
    shownNumber_ = 0;
    newClass_ = false;
    newMode_ = false;
    ctx_.state.handOver.CallerCode2.clear();
    hide();
    if (Navigator* nav = ctx_.navigator) {
        // The caller is brought back before this window is unloaded, and nothing here uses the
        // window's members after that.
        nav->returnToCaller(QStringLiteral("M"));
        nav->unload(QStringLiteral("frmClasses"));
    }
}

// A close is first refused and sent through Esc, so that tuition and unsaved changes are dealt
// with in the same order. It is accepted only once leaveWindow has set left_; if the user chooses
// to stay, the window remains open.
void frmClasses::closeEvent(QCloseEvent* event) {
    if (left_) {
        event->accept();
        return;
    }
    event->ignore();
    cmdEscape_Click();
}

} // namespace bv
