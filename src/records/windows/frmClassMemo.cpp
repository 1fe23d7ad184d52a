/*
 * Takes one note for the class named in the shared state, saves it as a text file and prints it to
 * addresses drawn from that class. Form_Load fixes the file name, which both Save and the question
 * asked on leaving write to. keptText_ holds the note as last saved or printed, so leaving asks
 * only about text that differs from it. The Esc button and closeEvent both lead to
 * cmdEscape_Click, where left_ stops a second pass.
 */
#include "records/windows/frmClassMemo.h"

#include "core/helptopics.h"
#include "core/messages.h"
#include "core/unsavededit.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/navigator.h"
#include "core/windows/waitcursor.h"
#include "records/classnote.h"
#include "records/windows/classcompanions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

void frmClassMemo::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(QStringLiteral("frmClassMemo"), [&ctx] {
        auto* w = new frmClassMemo(ctx);
        w->Form_Load();
        return w;
    });
}

void frmClassMemo::Form_Load() {
    const ProgramState& st = ctx_.state;
    if (st.files.ClassCount == 0) {
        // Left as by Esc once the opening has ended.
        QMetaObject::invokeMethod(
            this, [this] { cmdEscape_Click(); }, Qt::QueuedConnection);
        return;
    }
    setWindowTitle(QStringLiteral("Create A Note to A Class - ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    centreOnScreen(this);
    lblTitle->setText(st.print.ReportTitle);
    // Worked out once for each opening, from the class title and today's date, so repeated saves
    // go to the same file even if midnight passes meanwhile.
    fileName_ = ClassNoteFileName(st.print.ReportTitle,
                                  legacy::formatDate(ctx_.clock().today(), st.config.DateFormat));
    txt1->setFocus();
}

void frmClassMemo::cmdSave_Click() {
    const Answer a = ctx_.dialogs().message(
        MessageSpec{QStringLiteral("Save Note"), SaveClassNoteQuestion(ctx_.state, fileName_),
                    Icon::Information, Buttons::OKCancel});
    if (a != Answer::OK) {
        txt1->setFocus();
        return;
    }
    const bool written =
        WriteClassNote(ctx_, ClassNoteFilePath(ctx_.state, fileName_), txt1->toPlainText());
    txt1->setFocus();
    if (written) {
        // Set only after a successful write; after a failed one the note still counts as unsaved
        // and leaving asks about it.
        keptText_ = txt1->toPlainText();
        OperationCompleteMessage(ctx_);
    }
}

void frmClassMemo::cmdPrint_Click() {
    ProgramState& st = ctx_.state;
    // Equal states mean both boxes are ticked or neither is, so this one test refuses both cases.
    if (chkAddressStudent->isChecked() == chkAddressGuardian->isChecked()) {
        ctx_.dialogs().message(
            QStringLiteral("Problem . . . ."),
            QStringLiteral("You must check EITHER the Student Address Check Box") + st.CrLf +
                QStringLiteral("OR the Guardian Address Check Box."),
            Icon::Critical);
        return;
    }
    const QString note = txt1->toPlainText();
    // The temporary copy must be written before any address is gathered; a failure here ends the
    // printing with keptText_ unchanged.
    if (!WriteClassNote(ctx_, NoteTempPath(st), note))
        return;
    QList<NoteAddress> addresses;
    {
        // The inner block ends the wait cursor before printing starts.
        WaitCursor wait;
        addresses = ClassNoteAddresses(ctx_, st.handOver.HandOverValue,
                                       chkAddressStudent->isChecked() ? NoteAddressee::Student
                                                                      : NoteAddressee::Guardian,
                                       optNoBalances->isChecked());
    }
    const auto printed = PrintClassNotes(ctx_, addresses, NoteLines(note), st.print.ReportTitle);
    // An empty result leaves keptText_ as it was, so a note that was not printed is still asked
    // about on leaving.
    if (!printed)
        return;
    keptText_ = note;
    FinishedPrintingNotesMessage(ctx_, *printed);
}

void frmClassMemo::cmdHelp_Click() {
    ShowHelpTopic(ctx_, help::CreateANoteForAClass);
}

// A note typed since it was last saved or printed is saved, or let go, by the
// user's answer before the window closes; false: the user stays with it.
bool frmClassMemo::settleUnsavedNote() {
    const QString note = txt1->toPlainText();
    if (note.trimmed().isEmpty() || note == keptText_)
        return true;
    // The save offered here writes the same file as cmdSave_Click, but the text is the copy taken
    // above, the one that was compared.
    if (SettleUnsavedEdit(ctx_, QStringLiteral("Note Not Saved"), QStringLiteral("note"), [&] {
            return WriteClassNote(ctx_, ClassNoteFilePath(ctx_.state, fileName_), note);
        }))
        return true;
    txt1->setFocus();
    return false;
}

void frmClassMemo::cmdEscape_Click() {
    if (left_ || !settleUnsavedNote())
        return;
    // Set before the window hands over, so that a close arriving during the return finds the
    // leaving already done and does not ask again.
    left_ = true;
    txt1->clear();
    ctx_.state.print.ReportTitle.clear();
    ReturnToClassesWindow(ctx_, this, QStringLiteral("frmClassMemo"));
}

void frmClassMemo::closeEvent(QCloseEvent* event) {
    CloseThroughEsc(event, left_, [this] { cmdEscape_Click(); });
}

} // namespace bv
