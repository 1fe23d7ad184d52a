/*
 * Runs the enrolment window: pick a class, then double-click students into it one by one.
 * Form_Load enters through mnuSelectAClass_Click, which puts up the picker; lstClasses_DblClick
 * sets classNumber_ and calls listStudents, which fills both student lists and entries_. An add
 * runs listStudents again, so rows and entries_ stay in step. added_ outlives a change of class,
 * and cmdEsc_Click reads it to decide whether the recomputation runs before the classes window
 * comes back.
 */
#include "records/windows/frmAddStudents2Class.h"

#include "core/busyindicator.h"
#include "core/data/studentfile.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/navigator.h"
#include "core/windows/screenfit.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "core/windows/wholeentries.h"
#include "records/classdata.h"
#include "records/windows/classcompanions.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace bv {

void frmAddStudents2Class::registerWith(Navigator& navigator, AppContext& ctx,
                                        std::function<void()> endProgram) {
    RegisterClassCompanion<frmAddStudents2Class>(
        navigator, ctx, QStringLiteral("frmAddStudents2Class"), std::move(endProgram));
}

void frmAddStudents2Class::Form_Load() {
    const ProgramState& st = ctx_.state;
    setWindowTitle(QStringLiteral("Add Students to A Class for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    // Centred at the width the class picker gives it.
    mnuSelectAClass_Click();
    centreOnScreen(this, -65);
}

// Goes back to the picking stage, both at loading and from the menu. added_ is left alone, so
// enrolments in an earlier class still bring the recomputation on leaving.
void frmAddStudents2Class::mnuSelectAClass_Click() {
    for (QListWidget* l : {lstClasses, lstStudents, lstInTheClass}) {
        l->clear();
        l->hide();
    }
    entries_.clear();
    Label1->hide();
    Image1->hide();
    Label2->hide();
    Label3->show();
    ProgramState& st = ctx_.state;
    LoadClassCount(st);
    const bool bySortKey = legacy::Val(st.config.ConfigOptions[6]) == 1;
    lstClasses->addItems(EnrolmentPickerLines(ReadClasses(st), bySortKey));
    placeClassPicker();
    lstClasses->show();
    lstClasses->setFocus();
}

// The picker shows each entry whole, teacher and count included.
void frmAddStudents2Class::placeClassPicker() {
    const int left = PlaceListShowingWholeEntries(this, lstClasses, rectInTwips(1800, 240, 3855, 5070),
                                                  {cmdHelp, cmdEsc});
    Label3->move(left, Label3->y());
    WidenLabelToText(Label3);
}

void frmAddStudents2Class::lstClasses_DblClick() {
    QListWidgetItem* item = lstClasses->currentItem();
    if (!item)
        return;
    // Copied out first, because clearing the list below deletes the item.
    const QString entry = item->text();
    classNumber_ = PickedClassNumber(entry);
    // The heading is characters 3 to 34 of the line: a line of 40 loses its first three and its
    // last five.
    Label1->setText(entry.mid(3, 32));
    Label1->show();
    Image1->show();
    Label3->hide();
    lstClasses->clear();
    lstClasses->hide();
    // On EndProgram this returns before the lists are shown, hence the visibility test before the
    // focus is given.
    listStudents();
    // The keys go on where the mouse goes next: the students to add.
    if (lstStudents->isVisible())
        lstStudents->setFocus(Qt::OtherFocusReason);
}

void frmAddStudents2Class::listStudents() {
    if (OpenStudentFile(ctx_) == Flow::EndProgram) {
        emit programEnd();
        return;
    }
    LoadStudentNumbers(ctx_.state);
    lstStudents->clear();
    lstInTheClass->clear();
    const EnrolmentLists lists = ListStudentsForClass(ctx_.state, classNumber_);
    // Same order as the rows added below: row n of lstStudents is entries_[n], which
    // lstStudents_DblClick relies on.
    entries_ = lists.canAdd;
    for (const EnrolmentEntry& e : entries_)
        lstStudents->addItem(e.text);
    lstInTheClass->addItems(lists.inClass);
    lstStudents->show();
    lstInTheClass->show();
    Label2->show();
}

void frmAddStudents2Class::lstStudents_DblClick() {
    const int row = lstStudents->currentRow();
    // A list can have a current row with nothing selected, so the selection is tested as well as
    // the index.
    if (row < 0 || row >= entries_.size() || lstStudents->selectedItems().isEmpty()) {
        ctx_.dialogs().beep();
        return;
    }
    switch (AddStudentToClass(ctx_, entries_[row], classNumber_)) {
    case EnrolOutcome::EndProgram:
        emit programEnd();
        return;
    case EnrolOutcome::Added:
    case EnrolOutcome::Failed: // the student is in the class; its count could not be written
        // Raised before the relisting, so it holds even if listStudents stops early.
        added_ = true;
        listStudents();
        return;
    case EnrolOutcome::NotFound:
    case EnrolOutcome::Refused:
        return;
    }
}

void frmAddStudents2Class::cmdHelp_Click() {
    ShowHelpTopic(ctx_, help::AddingManyStudentsToAClassAtOneTime);
}

void frmAddStudents2Class::cmdEsc_Click() {
    if (left_)
        return;
    // Raised before the recomputation, so a second Esc or a close during it starts nothing twice.
    left_ = true;
    if (added_) {
        WaitCursor wait;
        BusyGuard busy(ctx_.busy);
        busy.setRange(0, 100);
        const Flow flow =
            RecomputeAfterEnrolment(ctx_, [&](int value) { busy.setProgress(value); });
        // Both guards end here by hand, before the program ends or the windows change.
        busy.close();
        wait.restore();
        if (flow == Flow::EndProgram) {
            emit programEnd();
            return;
        }
    }
    ReturnToClassesWindow(ctx_, this, QStringLiteral("frmAddStudents2Class"));
}

// The close box goes through cmdEsc_Click too, so it can't skip the recomputation.
void frmAddStudents2Class::closeEvent(QCloseEvent* event) {
    CloseThroughEsc(event, left_, [this] { cmdEsc_Click(); });
}

} // namespace bv
