/*
 * Lists one student's dated notes and lets the user add or delete them in the notes file.
 * Form_Load has to be called once the window is built: it makes a missing file and fills the list.
 * Adding writes the file first and then appends a row; deleting finds the note by student, date
 * and text, and then closes the window. Esc, Exit and a close from elsewhere all pass
 * settleUnsavedNote, and closing_ sees to it that closed() is emitted once.
 */
#include "records/windows/frmMemo2.h"

#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/unsavededit.h"
#include "core/windows/centring.h"
#include "core/windows/screenfit.h"
#include "core/windows/twips.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

void frmMemo2::Form_Load() {
    resizeInTwips(this, 9015, 3225);
    centreOnScreen(this, 370);
    setWindowTitle(QStringLiteral("Memo 2 - ") + studentName_);
    const QString path = DatedNotesPath(ctx_.state);
    // A student's first note may come before any file exists, so an empty one is made for the read
    // that follows. An existing file is left as it is. If making it fails, that is reported and
    // loading goes on.
    if (!QFileInfo::exists(path)) {
        QString error;
        if (!replaceFileAtomically(path, QByteArray(), false, &error))
            ReportFileProblem(ctx_, QStringLiteral("make"), path, error);
    }
    showInputs(false);
    SetupListView();
}

// Rebuilds the list from the file. The count goes back to 0 with the rows, so numbering starts
// again at 1. The list is hidden while it fills, to spare a redraw for each row.
void frmMemo2::SetupListView() {
    ListView1->hide();
    ListView1->clear();
    count_ = 0;
    const QString path = DatedNotesPath(ctx_.state);
    const DatedNotesRead read = ReadDatedNotes(path, studentNumber_);
    // A failed read is reported but does not end the method, so the list is shown again in either
    // case.
    if (!read.readOk)
        ReportFileProblem(ctx_, QStringLiteral("read"), path, read.error);
    for (const DatedNote& n : read.notes)
        addItem(n);
    ListView1->show();
    // Each note reads whole where the screen has the room, as after each note added.
    FitGridToColumns(ListView1, 0);
}

// The count is raised first, so the first row is number 1. Date and initials are padded or cut to
// exactly 10 and 3 characters: "AB" becomes "AB " and "ABCD" would become "ABC". Being built on
// ListView1, the item joins the list at its end and belongs to it.
void frmMemo2::addItem(const DatedNote& note) {
    ++count_;
    auto* item = new QTreeWidgetItem(
        ListView1, {QString::number(count_), note.date.leftJustified(10, QLatin1Char(' '), true),
                    note.initials.leftJustified(3, QLatin1Char(' '), true), note.note});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
}

// The Esc button is not among these and stays in view. Hiding does not clear the boxes, which is
// why settleUnsavedNote looks at visible ones only and mnuAdd_Click empties them before showing
// them.
void frmMemo2::showInputs(bool on) {
    for (std::size_t i = 0; i < 2; ++i) {
        txtMemo2[i]->setVisible(on);
        lblMemo2[i]->setVisible(on);
    }
    cmdSave->setVisible(on);
}

void frmMemo2::mnuAdd_Click() {
    for (QLineEdit* t : txtMemo2)
        t->clear();
    showInputs(true);
    txtMemo2[0]->setFocus();
}

// False means that nothing was written, and the inputs stay open with their text for another try.
// settleUnsavedNote depends on this result when it saves on the way out.
bool frmMemo2::cmdSave_Click() {
    const QString initials = txtMemo2[0]->text().trimmed();
    const QString note = txtMemo2[1]->text().trimmed();
    // Both texts are trimmed already, so a box of spaces counts as empty. When both are empty, the
    // message is about the initials.
    if (initials.isEmpty() || note.isEmpty()) {
        ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Entry Problem"),
            initials.isEmpty() ? QStringLiteral("You must have an entry in the Initials Text Box.")
                               : QStringLiteral("You must have an entry in the Memo . . . Text Box."),
            Icon::Exclamation, Buttons::OK});
        return false;
    }
    const DatedNote added = MakeDatedNote(studentNumber_, ctx_.clock().today(), initials, note);
    const QString path = DatedNotesPath(ctx_.state);
    QString error;
    if (!AppendDatedNote(path, added, &error)) {
        ReportFileProblem(ctx_, QStringLiteral("write"), path, error);
        return false;
    }
    showInputs(false);
    // The row is made from the record just written, so the file need not be read again.
    addItem(added);
    FitGridToColumns(ListView1, 0);
    return true;
}

// Initials or a note typed and not saved are saved, or let go, by the user's
// answer before the window closes; false: the user stays with them.
bool frmMemo2::settleUnsavedNote() {
    // After a successful save the boxes are hidden, so their leftover text raises no question
    // here.
    const bool typed = std::any_of(txtMemo2.begin(), txtMemo2.end(), [](const QLineEdit* t) {
        return t->isVisible() && !t->text().trimmed().isEmpty();
    });
    if (!typed)
        return true;
    // Back to the typing afterwards: the box with the caret, or (from the Esc
    // button) the note, else the initials.
    QLineEdit* typing = txtMemo2[txtMemo2[1]->text().trimmed().isEmpty() ? 0 : 1];
    for (QLineEdit* t : txtMemo2)
        if (t->hasFocus())
            typing = t;
    // Saving goes through cmdSave_Click, so its check for an empty box and its report of a file
    // problem hold here too.
    if (SettleUnsavedEdit(ctx_, QStringLiteral("Memo Not Saved"), QStringLiteral("memo"),
                          [this] { return cmdSave_Click(); }))
        return true;
    typing->setFocus();
    return false;
}

void frmMemo2::mnuDelete_Click() {
    const QString& CrLf = ctx_.state.CrLf;
    // With the inputs hidden, cmdEsc_Click at the end finds no visible typing and closes without a
    // question.
    showInputs(false);
    QTreeWidgetItem* ticked = nullptr;
    int ticks = 0;
    // ticked ends as the last ticked row and is used only when the count is exactly 1. With rows 2
    // and 5 ticked, ticks is 2 and the request is refused.
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListView1->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) {
            ++ticks;
            ticked = item;
        }
    }
    if (ticks != 1) {
        ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Problem"),
            QStringLiteral("You must place a check mark in the ONE ITEM you wish to remove from "
                           "the list.  Then, click Delete in the Menu Bar.") +
                CrLf + CrLf + QStringLiteral("Brelvano will then delete that Item."),
            Icon::Exclamation, Buttons::OK});
        return;
    }
    const QString n = ticked->text(0);
    // Trimming takes off the padding that addItem put on the date. Date and note, with the student
    // number, are what DeleteDatedNotes gets; the item number serves only the messages.
    const QString date = ticked->text(1).trimmed();
    const QString note = ticked->text(3).trimmed();
    // The second question is asked only after Yes to the first. Any other answer to either one
    // beeps and leaves the file untouched.
    if (ctx_.dialogs().message(MessageSpec{QStringLiteral("Remove an Item"),
                                           QStringLiteral("You want to remove Item ") + n +
                                               QStringLiteral(" from the List?"),
                                           Icon::Question, Buttons::YesNo}) != Answer::Yes ||
        ctx_.dialogs().message(MessageSpec{QStringLiteral("ABOUT TO DELETE . . .for "),
                                           QStringLiteral("Item Date: ") + date + CrLf +
                                               QStringLiteral("Item Note: ") + note +
                                               QStringLiteral("."),
                                           Icon::Exclamation, Buttons::YesNo}) != Answer::Yes) {
        ctx_.dialogs().beep();
        return;
    }
    const QString path = DatedNotesPath(ctx_.state);
    QString error;
    if (!DeleteDatedNotes(path, studentNumber_, date, note, &error)) {
        ReportFileProblem(ctx_, QStringLiteral("write"), path, error);
        return;
    }
    ctx_.dialogs().message(MessageSpec{QStringLiteral("Done . . ."),
                                       QStringLiteral("Item #") + n +
                                           QStringLiteral(" has been removed from the list."),
                                       Icon::Information, Buttons::OK});
    cmdEsc_Click();
}

// The 62 characters named in the text are the note box's maximum length set in buildControls; the
// two must change together.
void frmMemo2::mnuHelpMemo2_Click() {
    const QString& CrLf = ctx_.state.CrLf;
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Memo 2 Help"),
        QStringLiteral("To Add an Item to the Memo 2 List, click Add in the Menu Bar.  Enter your "
                       "Initials and a memo (maximum of 62 characters).  Then, click the Save "
                       "button.  Brelvano will use today's date as the date of the Memo.") +
            CrLf + CrLf +
            QStringLiteral("To remove an Item from the Memo 2 List, place a check mark in the Check "
                           "Box to the left of the item you want to remove, then click Delete on "
                           "the Menu Bar.") +
            CrLf + CrLf +
            QStringLiteral(
                "There is no practical limit to the number of items that you can have in this "
                "list."),
        Icon::Information, Buttons::OK});
}

void frmMemo2::mnuExit_Click() {
    cmdEsc_Click();
}

void frmMemo2::cmdEsc_Click() {
    if (closing_ || !settleUnsavedNote())
        return;
    // Set before the signal and close(), so that a second call returns at once and closeEvent
    // neither asks nor emits again.
    closing_ = true;
    emit closed();
    close();
}

// The close box, or a close standing for it, leaves as Esc does.
void frmMemo2::closeEvent(QCloseEvent* event) {
    // Skipped when cmdEsc_Click has already settled the note. Otherwise the same steps are taken
    // here, and ignoring the event keeps the window open with the typing.
    if (!closing_) {
        if (!settleUnsavedNote()) {
            event->ignore();
            return;
        }
        closing_ = true;
        emit closed();
    }
    QMainWindow::closeEvent(event);
}

void frmMemo2::txtMemo2_GotFocus(int index) {
    QLineEdit* t = txtMemo2[static_cast<std::size_t>(index)];
    t->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255,255,192); color: red; }"));
}

void frmMemo2::txtMemo2_LostFocus(int index) {
    QLineEdit* t = txtMemo2[static_cast<std::size_t>(index)];
    t->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: rgb(0,100,0); }"));
}

// True means the key has been dealt with and does not reach the box. Enter leads from the initials
// to the note and from the note to Save.
bool frmMemo2::txtMemo2_KeyPress(int index, int charCode) {
    if (charCode == 13) {
        if (index == 0)
            txtMemo2[1]->setFocus(Qt::TabFocusReason);
        else
            cmdSave->setFocus(Qt::TabFocusReason);
        return true;
    }
    // A QChar holds one 16-bit unit, so only codes from 1 to 0xFFFF are tested; others are left to
    // the box. Code 34, the double quote, beeps and is dropped, while 65, the letter A, goes in.
    if (charCode > 0 && charCode < 0x10000 && !NoteCharacterAllowed(QChar(charCode))) {
        ctx_.dialogs().beep();
        return true;
    }
    return false;
}

} // namespace bv
