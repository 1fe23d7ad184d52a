// Entering, changing, deleting and reordering dances; building and changing casts.
#include "recital/windows/frmRecital.h"

#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "recital/castrules.h"
#include "recital/recitalfiles.h"
#include "recital/recitalreports.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace bv {

namespace {

// Indexes into txtRecital. The classes take 2 to 5, and 6 to 9 are costume, source, music and
// comments, as fieldsToDance reads them.
constexpr int NameField = 0, NumberField = 1, FirstClassField = 2;

// A typed number read wide, so that "99999" is out of range rather than wrapped.
double typedNumber(const std::optional<QString>& answer) {
    // A cancelled dialog gives 0, the same as an empty or zero entry, so callers can leave on
    // anything below 1. A caller that must tell a cancel from a typed 0 has to look at the answer
    // itself, as lstMisc_DblClick does.
    return answer ? legacy::Val(*answer) : 0;
}

} // namespace

void frmRecital::setMenusEnabled(bool on) {
    // mnuLists is left out on purpose: it also depends on a performance being chosen, and
    // setEditing deals with that.
    for (const char* m : {"mnuOptions", "mnuPerformances", "mnuGoTo"})
        menu(QString::fromLatin1(m))->setEnabled(on);
    setBarButtons(on);
}

void frmRecital::setEditing(bool editing) {
    setMenusEnabled(!editing);
    // Lists needs both conditions: no entry open and a performance selected, so with
    // CurrentPerformance at 0 it stays grey even when the other menus come back.
    menu(QStringLiteral("mnuLists"))->setEnabled(!editing && CurrentPerformance > 0);
}

// Copies the fields into dance_ except the four classes. SaveChanges still needs the old classes
// in dance_ to compare with the typed ones; copying them here would make every class change look
// like no change, and the cast would not be rebuilt.
void frmRecital::fieldsToDance() {
    auto text = [this](int i) { return txtRecital[std::size_t(i)]->text(); };
    dance_.DanceName = text(NameField);
    dance_.DanceNumber = int16_t(legacy::Val(text(NumberField)));
    dance_.Costume = text(6);
    dance_.CostumeSource = text(7);
    dance_.Music = text(8);
    dance_.Comments = text(9);
}

// The end of both saves: the dance written, the idle buttons and menus, the dance shown.
void frmRecital::finishSave() {
    // Written before the recount, since CountDances works from the performance's folder. With 12
    // dances on file, saving No. 13 gives a DanceCount of 13 only in this order. The callers have
    // set DanceToShow by now, ready for ShowDance at the end.
    writeCurrentDance();
    cmdChange[0]->setEnabled(true);
    for (int i : {1, 2, 3})
        cmdChange[std::size_t(i)]->setEnabled(false);
    setEditing(false);
    DanceCount = recital::CountDances(folder(), CurrentPerformance);
    DanceEditState = 0;
    ShowDance();
}

void frmRecital::writeCurrentDance() {
    if (!recital::WriteDance(folder(), CurrentPerformance, CurrentDance, dance_))
        DataEntryProblem(ctx_, QStringLiteral("The dance could not be saved."));
}

// --- new dance and changes ----------------------------------------------------------------

void frmRecital::mnuNewDance_Click() {
    if (CurrentPerformance < 1)
        return;
    // The message has the limit written out as text, so a change to MaxDances must be made there
    // as well.
    if (DanceCount >= recital::MaxDances) {
        DataEntryProblem(ctx_, QStringLiteral("150 = Maximum Dances/Performance"));
        return;
    }
    // Has to come before the entry is set up: if the ordering is on, this ends it, which enables
    // the menus and shows the current dance, and would overwrite the blank entry if done later.
    closeLists();
    // -1 marks an open entry, new or changed; adding or cutting a dancer is refused until it is
    // saved or cancelled.
    DanceEditState = -1;
    clearDanceFields();
    // The new dance takes the next number, 13 after 12, but nothing is written yet. DanceToShow is
    // left alone, so Cancel can go back to the dance shown before.
    CurrentDance = DanceCount + 1;
    dance_.DanceNumber = int16_t(CurrentDance);
    // Marks the coming text as the program's own, since setText raises the same change event as
    // typing.
    filling_ = true;
    txtRecital[NumberField]->setText(QString::number(CurrentDance));
    filling_ = false;
    cmdChange[0]->setEnabled(false);
    cmdChange[1]->setEnabled(true);
    cmdChange[2]->setEnabled(true);
    cmdChange[3]->setEnabled(false);
    setEditing(true);
    txtRecital[NameField]->setFocus(Qt::OtherFocusReason);
}

void frmRecital::cmdChange_Click(int index) {
    switch (index) {
    case 0:
        ChangeDance();
        break;
    case 1:
        SaveNewDance();
        break;
    case 2:
        CancelDance();
        break;
    case 3:
        SaveChanges();
        break;
    default:
        break;
    }
}

// Class fields hold numbers; an empty one is 0.
static std::array<int16_t, DanceRecord::ClassSlots>
typedClasses(const std::array<QLineEdit*, 10>& fields) {
    // All slots start at 0 and slot 0 is never filled, because classes count from 1.
    std::array<int16_t, DanceRecord::ClassSlots> classes{};
    for (int i = 1; i <= 4; ++i) {
        // Class 1 comes from field 2 + 1 - 1 = 2 and class 4 from field 5.
        const double v = legacy::Val(fields[std::size_t(FirstClassField + i - 1)]->text());
        // Clamped before the cast because six characters can exceed 16 bits: "999999" becomes
        // 32767 instead of a conversion with no defined result.
        classes[std::size_t(i)] = int16_t(std::clamp(v, -32768.0, 32767.0));
    }
    return classes;
}

void frmRecital::SaveNewDance() {
    // ChangeDance sets -1 too, so the state alone doesn't prove a new dance; the number one past
    // the count does.
    if (DanceEditState != -1 || CurrentDance != DanceCount + 1)
        return;
    if (txtRecital[NameField]->text().trimmed().isEmpty()) {
        // The entry stays open: a name can still be typed, or the entry cancelled.
        DataEntryProblem(ctx_, QStringLiteral("Can't save - the dance has no name."));
        txtRecital[NameField]->setFocus(Qt::OtherFocusReason);
        return;
    }
    WaitCursor wait;
    fieldsToDance();
    // The classes go into dance_ first because the cast is built from them and the enrolments.
    dance_.Classes = typedClasses(txtRecital);
    recital::BuildCastFromClasses(dance_, recital::ReadEnrolments(ctx_.state));
    DanceToShow = CurrentDance;
    finishSave();
}

void frmRecital::ChangeDance() {
    // Refused while lstMisc covers the fields, and when an entry is already open.
    if (lstMisc->isVisible() || DanceEditState == -1)
        return;
    if (CurrentDance < 1 || dance_.DanceNumber < 1) {
        DataEntryProblem(ctx_, QStringLiteral("Can't Change Dance No. 0"));
        txtRecital[NameField]->setFocus(Qt::OtherFocusReason);
        return;
    }
    DanceEditState = -1;
    setEditing(true);
    txtRecital[NameField]->setFocus(Qt::OtherFocusReason);
    cmdChange[0]->setEnabled(false);
    cmdChange[1]->setEnabled(false);
    cmdChange[2]->setEnabled(true);
    cmdChange[3]->setEnabled(true);
}

// Serves the Save Changes button and also the Add and Cut commands, which alter dance_.Cast and
// then call this with no entry open. In that case the class fields still match dance_.Classes, so
// the rebuild is skipped and the hand-made change to the cast survives.
void frmRecital::SaveChanges() {
    if (CurrentDance < 1 || CurrentDance > DanceCount)
        return;
    WaitCursor wait;
    DanceToShow = CurrentDance;
    fieldsToDance();
    const auto classes = typedClasses(txtRecital);
    if (classes != dance_.Classes) {
        // A class change rebuilds the cast: dancers added by hand go.
        DanceEditState = 1;
        dance_.Classes = classes;
        recital::BuildCastFromClasses(dance_, recital::ReadEnrolments(ctx_.state));
    }
    finishSave();
}

void frmRecital::CancelDance() {
    setEditing(false);
    cmdChange[0]->setEnabled(true);
    for (int i : {1, 2, 3})
        cmdChange[std::size_t(i)]->setEnabled(false);
    DanceEditState = 0;
    clearDanceFields();
    // The dance to go back to may lie beyond the last one on file, so it is pulled down to
    // DanceCount, which is 0 in an empty performance.
    if (DanceToShow > DanceCount)
        DanceToShow = DanceCount;
    ShowDance();
}

// --- delete and order ---------------------------------------------------------------------

void frmRecital::mnuDeleteDance_Click() {
    ctx_.dialogs().beep();
    if (CurrentDance < 1 || CurrentDance > DanceCount)
        return;
    const Answer a = ctx_.dialogs().message(
        MessageSpec{QStringLiteral("Remove A Dance"),
                    QStringLiteral("Remove Dance No. ") + QString::number(CurrentDance) +
                        QLatin1Char('?') + CrLf + QStringLiteral("You sure?"),
                    Icon::Question, Buttons::YesNo, 2});
    if (a != Answer::Yes)
        return;
    WaitCursor wait;
    QString error;
    if (!recital::RemoveDance(folder(), CurrentPerformance, CurrentDance, &error)) {
        DataEntryProblem(ctx_, QStringLiteral("The dance could not be removed. ") + error);
        return;
    }
    // Counted again from the files, not just lowered by one; if nothing is left the fields are
    // cleared, otherwise the display moves on to another dance.
    DanceCount = recital::CountDances(folder(), CurrentPerformance);
    if (DanceCount == 0) {
        clearDanceFields();
    } else {
        mnuNextDance_Click();
    }
    // The normal cursor comes back before the closing message, which would otherwise wait for the
    // user under an hourglass.
    wait.restore();
    OperationCompleteMessage(ctx_);
}

void frmRecital::mnuOrder_Click() {
    if (CurrentPerformance < 1)
        return;
    // Must precede OrderMode = 1: with the mode already set, closeLists would take it as an
    // ordering in progress and end it.
    closeLists();
    OrderMode = 1;
    showOrderList();
}

void frmRecital::showOrderList() {
    ListAllDances();
    // Lists stays grey for as long as the ordering lasts, as its commands would take over the
    // screen; EndOrderMode brings it back through setEditing(false).
    menu(QStringLiteral("mnuLists"))->setEnabled(false);
    // Two lines: the instruction is wider than the list it stands under.
    Label7->setWordWrap(true);
    // The list ends at 690 + 4600 = 5290 twips, so the label starts 40 below it and ends at 5910,
    // just above the button row at 5940.
    Label7->setGeometry(twipsToPixels(360), twipsToPixels(5330), twipsToPixels(6735),
                        twipsToPixels(580));
    Label7->show();
    // The cast list reaches down behind this spot, and raising the label keeps it on top.
    Label7->raise();
    // The keys start on the first dance, nothing highlighted yet.
    if (lstMisc->count() > 2)
        lstMisc->setCurrentRow(2, QItemSelectionModel::NoUpdate);
    lstMisc->setFocus();
}

void frmRecital::lstMisc_DblClick(int row) {
    // Rows 0 and 1 are heading lines, so dance 1 is on row 2 and, with 12 dances, the last is on
    // row 13. Outside the ordering a double-click in this list is ignored.
    if (OrderMode != 1 || row < 2 || row - 1 > DanceCount)
        return;
    const int k = row - 1;
    Label7->hide();
    const auto answer = ctx_.dialogs().input(platform::FigureInput(
        QStringLiteral("Change Dance Number"),
        QStringLiteral("This Dance is No. ") + QString::number(k) + CrLf + CrLf +
            QStringLiteral("Enter the new number below.") + CrLf + CrLf +
            QStringLiteral("(When done, use Options then Refresh to update the screen.)")));
    const double j = typedNumber(answer);
    // The range is tested before the cast to int, and floor refuses fractions. With 12 dances,
    // moving No. 4 to "7" is accepted, while "4", "13" and "2.5" are not.
    if (j >= 1 && j <= DanceCount && int(j) != k && j == std::floor(j)) {
        QString error;
        // A successful move rebuilds the list and keeps the mode on, so several dances can be
        // moved in a row. A cancel, a refused number or a failed move falls through to
        // EndOrderMode.
        if (recital::MoveDance(folder(), CurrentPerformance, k, int(j), &error)) {
            showOrderList();
            return;
        }
        DataEntryProblem(ctx_, QStringLiteral("The dance could not be moved. ") + error);
    } else if (answer && !answer->isEmpty()) {
        DataEntryProblem(ctx_, QStringLiteral("You didn't enter a valid Dance Number."));
    }
    EndOrderMode();
}

void frmRecital::Label7_Click() {
    if (OrderMode != 1)
        return;
    EndOrderMode();
    cmdMenu[0]->setFocus(); // the dances' buttons, as after choosing a performance
}

// The single way back from the ordering, used by the label, by closeLists and by a move that
// didn't take place. It hides lstMisc, without which ChangeDance would keep refusing, and restores
// the buttons and menus before the dance is shown.
void frmRecital::EndOrderMode() {
    lstMisc->clear();
    lstMisc->hide();
    Label7->hide();
    OrderMode = 0;
    for (QPushButton* b : cmdChange)
        b->show();
    cmdChange[0]->setEnabled(true);
    setEditing(false);
    DanceToShow = CurrentDance;
    ShowDance();
}

void frmRecital::closeLists() {
    lstPerformances->hide();
    lstTemp->hide();
    // Hiding the list is not enough while ordering, since the mode, the buttons and the Lists menu
    // must be reset too. EndOrderMode already hides lstMisc and Label7, hence the return.
    if (OrderMode == 1) {
        EndOrderMode();
        return;
    }
    lstMisc->hide();
    Label7->hide();
}

// --- casts --------------------------------------------------------------------------------

void frmRecital::mnuAddDancer_Click() {
    if (CurrentDance < 1 || CurrentDance > DanceCount || DanceEditState == -1) {
        ctx_.dialogs().beep();
        return;
    }
    // Cast slots count from 1 and 0 means empty, so a number in the last slot is taken as a full
    // cast before the user is asked anything.
    if (dance_.Cast[recital::MaxCast] != 0) {
        DataEntryProblem(ctx_, QStringLiteral("Max of 80 dancers in this dance"));
        return;
    }
    const auto answer = ctx_.dialogs().input(platform::FigureInput(
        QStringLiteral("Add A Dancer"),
        QStringLiteral("Enter the Student Number of the dancer you want to ADD to this dance.")));
    const double number = typedNumber(answer);
    if (number < 1)
        return;
    ProgramState& st = ctx_.state;
    // Beyond the 16-bit numbers no student has it: the lookup says so.
    const int wanted = number > 99999 ? 99999 : int(number);
    st.handOver.SelectedNumber = wanted;
    const int pos = StRecordNum(ctx_, wanted);
    if (pos < 1 || st.handOver.LookupFailed == 1) {
        // Reset so that this failed lookup isn't taken for the result of the next one.
        st.handOver.LookupFailed = 0;
        return;
    }
    // GetStudent fills StudentRec, from which both the name in the question and the number added
    // to the cast are taken.
    if (!GetStudent(st, pos) || recital::FirstEmptySlot(dance_) == 0)
        return;
    const Answer a = ctx_.dialogs().message(
        MessageSpec{QStringLiteral("Add A Dancer"),
                    QStringLiteral("Add ") + FirstNameFirst(st.files.StudentRec.Name.trimmed()) +
                        QLatin1Char('?'),
                    Icon::Question, Buttons::YesNo, 2});
    if (a != Answer::Yes)
        return;
    recital::AddToCast(dance_, st.files.StudentRec.Number);
    SaveChanges();
}

void frmRecital::mnuCutDancer_Click() {
    if (CurrentDance < 1 || CurrentDance > DanceCount || DanceEditState == -1) {
        ctx_.dialogs().beep();
        return;
    }
    const auto answer = ctx_.dialogs().input(platform::FigureInput(
        QStringLiteral("Cut A Dancer"),
        QStringLiteral(
            "Enter the Student Number of the dancer whom you wish to remove from this dance.")));
    const double number = typedNumber(answer);
    if (number < 1)
        return;
    // The range test comes first, so int(number) is only reached for values it can hold, and no
    // cast entry can be above 32767.
    if (number > 32767 || recital::TimesInCast(dance_, int(number)) == 0) {
        DataEntryProblem(ctx_, QStringLiteral("Student is NOT in this Dance."));
        return;
    }
    ProgramState& st = ctx_.state;
    // The number stands in for the name if no student record is found, so an entry whose student
    // is gone can still be cut.
    QString name = QString::number(int(number));
    if (const int pos = StudentPosition(st, int(number)); pos > 0 && GetStudent(st, pos))
        name = FirstNameFirst(st.files.StudentRec.Name.trimmed());
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Cut A Dancer"),
        QStringLiteral("Cut ") + name + QLatin1Char('?') + CrLf + QStringLiteral("You sure?"),
        Icon::Question, Buttons::YesNo, 2});
    if (a != Answer::Yes)
        return;
    recital::CutFromCast(dance_, int(number));
    SaveChanges();
}

// A cast number no student has: the lookup has spoken; the unknown numbers go,
// the later dancers close up and the dance is saved.
bool frmRecital::repairUnknownStudent(int number) {
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Dance Cast Problem"),
        QStringLiteral("There is an unknown student ") + QString::number(number) +
            QStringLiteral(" in this dance.") + CrLf + CrLf + ctx_.state.profile.Word +
            QStringLiteral(" will remove that Student Number and display the cast.  To "
                           "correctly update the display, use Refresh in the Options Menu."),
        Icon::None, Buttons::OK, 1, true});
    ProgramState& st = ctx_.state;
    // Every number without a student goes, not only the one named in the message; the test passed
    // in returns true for numbers to keep.
    recital::RemoveUnknownFromCast(dance_, [&st](int n) { return StudentPosition(st, n) > 0; });
    // Written directly instead of through SaveChanges, which would end by showing the dance again;
    // the caller gets the result of the write.
    return recital::WriteDance(folder(), CurrentPerformance, CurrentDance, dance_);
}

} // namespace bv
