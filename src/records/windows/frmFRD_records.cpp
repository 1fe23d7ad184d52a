// The family window's registration, rename, transfer, deletions, registration
// date and search of other years.
#include "core/access.h"
#include "core/data/familyfile.h"
#include "core/data/familylookup.h"
#include "core/data/lastnumbers.h"
#include "core/data/lookups.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "core/windows/clicklabel.h"
#include "core/windows/navigator.h"
#include "core/windows/waitcursor.h"
#include "records/cardonfile.h"
#include "records/registration.h"
#include "records/studentdeletion.h"
#include "records/studentfields.h"
#include "records/studentprintout.h"
#include "records/windows/frmFRD.h"
#include "records/windows/frmNewRecord.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bv {

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::InputSpec;
using platform::MessageSpec;

constexpr int TempDeletedFlag = 1; // the second character of the flags

} // namespace

// Gives handlers to the items that buildMenus listed without one, matching them by name. E-mail
// and query also pass whether their window is registered, which decides if the item can be used.
// The income date label is a second way to the posting date.
void frmFRD::wireRecordCommands() {
    wireItems({
        {"mnuRegister", [this] { mnuRegister_Click(); }},
        {"mnuTransfer", [this] { mnuTransfer_Click(); }},
        {"mnuChangeName", [this] { mnuChangeName_Click(); }},
        {"mnuPermanentDelete", [this] { mnuPermanentDelete_Click(); }},
        {"mnuTemporaryDelete", [this] { mnuTemporaryDelete_Click(); }},
        {"mnuRegistrationDate", [this] { mnuRegistrationDate_Click(); }},
        {"mnuSearch", [this] { mnuSearch_Click(); }},
        {"mnuMemo", [this] { mnuMemo_Click(); }},
        {"mnuPreviousStatement", [this] { mnuPreviousStatement_Click(); }},
        {"mnuEMail", [this] { mnuEMail_Click(); }, registered("frmEMailAddresses")},
        {"mnuPostingDate", [this] { mnuPostingDate_Click(); }},
        {"mnuQuery", [this] { mnuQuery_Click(); }, registered("frmQuery")},
    });
    connect(lblTempDeleted, &ClickLabel::doubleClicked, this, [this] { lblTempDeleted_DblClick(); });
    connect(lblIncDate, &ClickLabel::doubleClicked, this, [this] { mnuPostingDate_Click(); });
}

// A zero marks an empty place, and empty places may lie between used ones: 12, 0, 7 counts as two
// members. It reads the family in the program state, not the lines of the list box.
int frmFRD::memberCount() const {
    const auto& m = ctx_.state.family.FamilyMembers;
    return static_cast<int>(std::count_if(m.begin(), m.end(), [](int n) { return n != 0; }));
}

// Takes the name from the record on show. The padding is cut off before the parts are turned
// round, so that it cannot end up in the middle of the result.
QString frmFRD::shownFamilyName() const {
    return FirstNameFirst(legacy::rtrim(shown_.record.Name)).trimmed();
}

// The items a shown family's state allows.
void frmFRD::updateRecordItems(int members, bool tempDeleted) {
    // Permanent deletion is offered only for a family without members that is not temporarily
    // deleted. Temporary deletion stays enabled even with members, because
    // mnuTemporaryDelete_Click refuses that case itself and says why.
    menus_.action(QStringLiteral("mnuPermanentDelete"))->setEnabled(members == 0 && !tempDeleted);
    menus_.action(QStringLiteral("mnuChangeName"))->setEnabled(!tempDeleted);
    menus_.action(QStringLiteral("mnuTemporaryDelete"))->setEnabled(!tempDeleted);
}

// --- registration -----------------------------------------------------------------------

void frmFRD::mnuRegister_Click() {
    ProgramState& st = ctx_.state;
    // Emptied first, so that a name left from an earlier attempt cannot be registered by the next
    // load if this dialog is cancelled.
    st.handOver.NewFamilyName.clear();
    SaveFamilyRecord();
    const auto next = PeekNextNumber(ctx_, NumberKind::Family);
    if (!next)
        return;
    // The practice year goes without this check. The check is given the last number used, one
    // below the next: if 101 comes next, it receives 100. Cancel ends the registration before the
    // dialog opens.
    if (st.folders.CurrentYear != PracticeYear &&
        CheckNextNumber(ctx_, AccountKind::Family, *next - 1) == static_cast<int>(Answer::Cancel)) {
        ctx_.dialogs().beep();
        return;
    }
    openNewRecordDialog(new frmNewFamily(ctx_));
}

void frmFRD::RegisterNewFamily() {
    ProgramState& st = ctx_.state;
    // Takes the name and empties the hand-over in one step, so that a later load does not register
    // the same family again.
    const QString name = std::exchange(st.handOver.NewFamilyName, QString());
    WaitCursor wait;
    const RegisteredAccount r = AppendNewAccount(ctx_, AccountKind::Family, name);
    // Positions start at 1, and 0 means that no record was added.
    if (r.position == 0)
        return;
    st.RecordChanged = 0;
    // Both indexes must include the new record before the list is filled and the family looked up.
    BuildFamiliesByName(st);
    BuildFamilyNumbers(st);
    // The new family on show by its record position: its name may be there twice.
    FillFamilyNameList();
    ShowFamilyAtPosition(r.position);
    // The new family is itself in the list by now, so a count of 1 is normal. One older family of
    // the same name makes it 2 and brings the warning.
    if (CountEqualNames(nameList_, name) > 1) {
        // The normal pointer comes back before the warning waits for an answer.
        wait.restore();
        WarnSecondRegistration(ctx_, AccountKind::Family, name);
    }
}

// --- rename and transfer ----------------------------------------------------------------

void frmFRD::mnuChangeName_Click() {
    ProgramState& st = ctx_.state;
    if (st.files.FamilyCount == 0 || !shownValid_ || FamilyTemporarilyDeleted(st.family.FamilyFlags))
        return;
    // Pending edits are written under the old name first, before the dialog opens, so they are
    // kept even if no new name is given.
    SaveFamilyRecord();
    const auto name = AskNewName(ctx_, AccountKind::Family);
    if (!name)
        return;
    putNewName(*name);
    // The name is passed on because the save would otherwise use the name on show. The list and
    // the name index are rebuilt afterwards, as both still hold the old name.
    SaveFamilyRecord(*name);
    FillFamilyNameList();
    BuildFamiliesByName(st);
}

void frmFRD::mnuTransfer_Click() {
    ProgramState& st = ctx_.state;
    SaveFamilyRecord();
    const TransferredStudent t = TransferFamily(ctx_);
    // A position of 0 means that nothing was transferred, and the window stays as it is.
    if (t.position == 0)
        return;
    st.RecordChanged = 0;
    // Loads the list and the indexes again with the added family. This ends with the first family
    // on show, so the transferred one has to be displayed after it.
    Form_Load();
    ShowFamilyAtPosition(t.position);
}

// --- temporary deletion and reinstatement ------------------------------------------------

void frmFRD::setTempDeleted(bool on) {
    ProgramState& st = ctx_.state;
    st.family.FamilyFlags = WithFlagCharacter(st.family.FamilyFlags, TempDeletedFlag, on);
    st.RecordChanged = -1;
    SaveFamilyRecord();
    ShowFamilyRecord(st.family.CurrentFamilyListIndex);
}

void frmFRD::mnuTemporaryDelete_Click() {
    ProgramState& st = ctx_.state;
    if (st.files.FamilyCount == 0 || !shownValid_) {
        ctx_.dialogs().beep();
        return;
    }
    SaveFamilyRecord();
    // The members themselves, not the text of a panel.
    if (memberCount() > 0) {
        DataEntryProblem(ctx_, QStringLiteral("You can't delete a family that has") + CrLf +
                                   QStringLiteral("family members."));
        return;
    }
    const QString name = shownFamilyName();
    // The question comes up only when the family has an EFT account, since the right-hand side is
    // not evaluated otherwise. Any answer but OK stops here, and OK still leads on to the general
    // question below.
    if (AccountHasEftAccount(st, true, st.family.CurrentFamilyNumber) &&
        ctx_.dialogs().message(MessageSpec{
            QStringLiteral("IMPORTANT WARNING  -  EFT Family"),
            QStringLiteral("Brelvano finds ") + name + QStringLiteral(" on your EFT List.") + CrLf +
                CrLf +
                QStringLiteral("We strongly recommend that you remove all of this family's EFT "
                               "Data before") +
                CrLf +
                QStringLiteral("temporarily deleting!!  It is not a good policy to have this data "
                               "on your computer") +
                CrLf + QStringLiteral("for families who are temporarily deleted.") + CrLf + CrLf +
                QStringLiteral("If this family should return some day, you can always re-enter "
                               "the appropriate") +
                CrLf + QStringLiteral("EFT Data as needed.") + CrLf + CrLf +
                QStringLiteral("Click Cancel to abort this request, or Ok to bypass our "
                               "recommendation"),
            Icon::Critical, Buttons::OKCancel, 2}) != Answer::OK)
        return;
    ctx_.dialogs().beep();
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Temporarily Delete"),
            QStringLiteral("About to temporarily delete ") + legacy::rtrim(shown_.record.Name).trimmed() +
                QStringLiteral(".") + CrLf + CrLf +
                QStringLiteral("The family will no longer appear on any lists,") + CrLf +
                QStringLiteral("and will be by-passed in global posting and mailing labels.") +
                CrLf + CrLf + QStringLiteral("To reinstate after temporarily deleting, click the") +
                CrLf + QStringLiteral("Temp Deleted panel in the Status Bar."),
            Icon::Exclamation, Buttons::OKCancel}) != Answer::OK)
        return;
    setTempDeleted(true);
}

// Decides by the flag itself, unlike TempDelPanel_Click, which goes by the text in the status bar.
// The receivables are unloaded before the test, so this happens even for an active family.
void frmFRD::lblTempDeleted_DblClick() {
    unloadReceivables();
    if (!shownValid_ || !FamilyTemporarilyDeleted(ctx_.state.family.FamilyFlags))
        return;
    if (ctx_.dialogs().message(MessageSpec{QStringLiteral("Re-instate?"),
                                           QStringLiteral("Re-instate ") +
                                               shown_.record.Name.trimmed() + QStringLiteral("?"),
                                           Icon::Question, Buttons::YesNo}) == Answer::Yes)
        setTempDeleted(false);
}

void frmFRD::TempDelPanel_Click() {
    // The panel can carry other notices about the family, so a click counts as a request to
    // reinstate only while it reads "Temp Del".
    if (!shownValid_ || StatusBar1[5]->text() != QLatin1String("Temp Del"))
        return;
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Re-instate?"),
            QStringLiteral("This family is temporarily deleted.  Do you want to Re-instate ") +
                shown_.record.Name.trimmed() + QStringLiteral("?"),
            Icon::Question, Buttons::YesNo}) == Answer::Yes)
        setTempDeleted(false);
}

// --- permanent deletion ---------------------------------------------------------------------

void frmFRD::mnuPermanentDelete_Click() {
    ProgramState& st = ctx_.state;
    unloadReceivables();
    if (st.files.FamilyCount == 0 || !shownValid_)
        return;
    SaveFamilyRecord();
    // A copy, because the display moves on to another family below while the number and name of
    // the removed one are still needed for the questions and the e-mail addresses.
    const FamilyRecord family = shown_.record;
    // Asked even though the menu item is disabled for a family with members, since
    // MaintenancePrompt calls this method without going through the menu.
    if (RefuseBlockedFamilyDeletion(ctx_, family))
        return;
    ctx_.dialogs().beep();
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("*   *   *   Warning!   *   *   *"),
            QStringLiteral("About to remove ") + legacy::padTo(family.Name, 30) + CrLf +
                QStringLiteral("from your database!"),
            Icon::Exclamation, Buttons::OKCancel, 2}) != Answer::OK)
        return;

    WaitCursor wait;
    const int position = st.family.CurrentFamilyRecord;
    const bool removed = RemoveAccountRecord(ctx_, true, position, family.Number, family.Name);
    // Open again either way: the file was closed for the rewrite.
    st.RecordChanged = 0;
    // The order of the two tests matters: the file has to be opened again even when the removal
    // failed, and with !removed in front the opening would be skipped in that case.
    if (OpenFamilyFile(ctx_) == Flow::EndProgram || !removed) {
        FillFamilyNameList();
        return;
    }
    wait.restore();
    // Asked only after the record is gone. A No keeps the extra data but does not bring the family
    // back.
    const Answer all = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Remove ALL Family Data?"),
        QStringLiteral("Do you want to remove any Registration Date and E-Mail Address "
                       "information that") +
            CrLf + QStringLiteral("might be on this computer associated with ") +
            legacy::rtrim(family.Name) + QStringLiteral("?") + CrLf + CrLf +
            QStringLiteral("NOTE:  If this family is in another Location (Studio), or if this "
                           "family is in one or") +
            CrLf +
            QStringLiteral("            more previous years, you should NOT remove this "
                           "information."),
        Icon::Question, Buttons::YesNo});
    // Also true when the user wants to keep the data. It is false only when the removal was tried
    // and did not succeed, and then the closing message is left out.
    const bool addressesDone = all != Answer::Yes || RemoveEMailAddresses(ctx_, true, family.Number);
    // The removed family must disappear from the list and from both indexes, which still refer to
    // the file as it was before the rewrite.
    FillFamilyNameList();
    BuildFamiliesByName(st);
    BuildFamilyNumbers(st);
    st.RecordChanged = -1;
    SaveFamilyRecord();
    if (addressesDone)
        OperationCompleteMessage(ctx_);
}

void frmFRD::MaintenancePrompt() {
    ProgramState& st = ctx_.state;
    if (st.files.FamilyCount == 0 || !shownValid_)
        return;
    // Its answer deletes a family: only for level 2.
    if (st.access.AccessLevel < 2) {
        Level2RequiredMessage(ctx_);
        return;
    }
    const auto answer =
        ctx_.dialogs().input(InputSpec{QStringLiteral("Brelvano"), QString(), QString(), false});
    // The expected answer is worked out from the number of the family on show. A cancelled or
    // different entry ends without a message, and a correct one still has to pass the checks and
    // the confirmation of the deletion.
    if (answer && *answer == FamilyMaintenanceCode(st.family.CurrentFamilyNumber))
        mnuPermanentDelete_Click();
}

// --- registration date and search ------------------------------------------------------------

void frmFRD::mnuRegistrationDate_Click() {
    ProgramState& st = ctx_.state;
    if (st.files.FamilyCount == 0 || !shownValid_)
        return;
    // Saving first keeps edits that are still pending, before the dialog takes over.
    SaveFamilyRecord();
    ShowRegistrationDate(ctx_, AccountKind::Family, shown_.record.Number, shown_.record.Name);
}

void frmFRD::mnuSearch_Click() {
    SaveFamilyRecord();
    // False means there is nothing to follow up, and the window stays open on the same family.
    if (!SearchFamiliesInAllYears(ctx_))
        return;
    // Back to the main window; the family window is read afresh when it opens again.
    mnuMainWindow_Click();
    // Kept as the last step: the window is dropped here, so nothing after it may use its members.
    if (ctx_.navigator && ctx_.navigator->isRegistered(QStringLiteral("frmFRD")))
        ctx_.navigator->unload(QStringLiteral("frmFRD"));
}

} // namespace bv
