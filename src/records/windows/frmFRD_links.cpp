// The family window's links: the card on file and the automatic-payment list,
// the memo, the previous statement, e-mail, the posting date and the query.
#include "core/data/familyfile.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/windows/clicklabel.h"
#include "core/windows/frmSelectDate.h"
#include "core/windows/navigator.h"
#include "records/accountlinks.h"
#include "records/cardonfile.h"
#include "records/studentfields.h"
#include "records/windows/frmFRD.h"
#include "records/windows/frmMemo.h"

#include <QFrame>

namespace bv {

using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

// --- the card on file -------------------------------------------------------------------

bool frmFRD::setAccplMark(bool on) {
    ProgramState& st = ctx_.state;
    // The mark is changed in the flags of the current family first, and RecordChanged set to -1
    // then makes the save below treat the record as changed.
    st.family.FamilyFlags = WithAccplMark(st.family.FamilyFlags, on);
    st.RecordChanged = -1;
    SaveFamilyRecord();
    // A failed write leaves the change pending: the record on file is what counts.
    const bool written = st.RecordChanged == 0;
    // Shows the family again by its place in the name list, so that the window follows the record
    // whether or not the write went through. The caller learns the outcome from the return value.
    ShowFamilyRecord(st.family.CurrentFamilyListIndex);
    return written;
}

void frmFRD::mnuCardStatus_Click() {
    ProgramState& st = ctx_.state;
    // Record positions start at 1, so anything lower means that no record is current.
    if (!shownValid_ || st.family.CurrentFamilyRecord < 1)
        return;
    SaveFamilyRecord();
    // The account carries setAccplMark along as a callback, so the dialog can change the mark
    // without knowing this window, and it gets back whether the change was written.
    EditCardStatus(ctx_, CardAccount{true, st.family.CurrentFamilyNumber, shownFamilyName(),
                                     OnAutomaticCardList(st.family.FamilyFlags),
                                     [this](bool on) { return setAccplMark(on); }});
}

void frmFRD::RemoveFromAccpl() {
    ProgramState& st = ctx_.state;
    if (!shownValid_ || st.family.CurrentFamilyRecord < 1 ||
        !OnAutomaticCardList(st.family.FamilyFlags))
        return;
    SaveFamilyRecord();
    // The namespace has to be named here. Without it the compiler would find this method of the
    // same name, which takes no arguments, and reject the call.
    bv::RemoveFromAccpl(ctx_, CardAccount{true, st.family.CurrentFamilyNumber, shownFamilyName(),
                                          OnAutomaticCardList(st.family.FamilyFlags),
                                          [this](bool on) { return setAccplMark(on); }});
}

// --- memo, previous statement, e-mail ----------------------------------------------------

void frmFRD::mnuMemo_Click() {
    ProgramState& st = ctx_.state;
    if (st.files.FamilyCount == 0 || !shownValid_)
        return;
    SaveFamilyRecord();
    // The memo window names the family from the record buffer.
    if (!GetFamily(st, st.family.CurrentFamilyRecord))
        return;
    EditAccountMemo(ctx_, true, st.family.CurrentFamilyNumber);
}

void frmFRD::mnuPreviousStatement_Click() {
    const ProgramState& st = ctx_.state;
    if (!shownValid_)
        return;
    // Built from the values already in the program state, so nothing is saved or read first.
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Previous Statement"),
        PreviousStatementText(st.family.FamilyPrevStatementDate,
                              st.family.FamilyPrevStatementAmount, shownFamilyName(),
                              st.config.DateFormat, st.CrLf, true),
        Icon::Information, Buttons::OK});
}

void frmFRD::EMailPanel_Click() {
    ProgramState& st = ctx_.state;
    if (st.files.FamilyCount == 0 || !shownValid_ || !registered("frmEMailAddresses"))
        return;
    // Saved before GetFamily reads the record again, as pending edits would otherwise be missing
    // from the buffer.
    SaveFamilyRecord();
    if (!GetFamily(st, st.family.CurrentFamilyRecord))
        return;
    StatusBar1[3]->setFrameShadow(QFrame::Sunken);
    openForFamily(QStringLiteral("frmEMailAddresses"));
}

// --- posting date and query ---------------------------------------------------------------

void frmFRD::mnuPostingDate_Click() {
    // Comes first, before the date can be changed. The code "F" names this window as the one to
    // return to.
    unloadReceivables();
    frmSelectDate::open(ctx_, this, QStringLiteral("F"));
}

void frmFRD::mnuQuery_Click() {
    ProgramState& st = ctx_.state;
    // The test is for students, not families: without any student there is a message, whereas a
    // missing family just ends the call silently.
    if (st.files.StudentCount == 0) {
        NoRecordsMessage(ctx_);
        return;
    }
    if (shownValid_ && st.family.CurrentFamilyRecord > 0)
        openForFamily(QStringLiteral("frmQuery"));
}

} // namespace bv
