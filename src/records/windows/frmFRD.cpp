/*
 * Runs the family window: picks a family from the name list, shows its record in the boxes, writes
 * edits back and manages the members. ShowFamilyRecord reads a record by its file position and
 * keeps a snapshot in shown_; SaveFamilyRecord turns the boxes back into a record when the shared
 * RecordChanged mark is -1. The mark and the record buffers live in the program state, which the
 * student window uses too. So edits are saved before another family, window or membership change
 * takes over, and the mark is cleared after a membership change.
 */
#include "records/windows/frmFRD.h"

#include "core/access.h"
#include "core/data/familyfile.h"
#include "core/data/familylookup.h"
#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/data/transactionfile.h"
#include "core/files/fileproblem.h"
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
#include "core/windows/waitcursor.h"
#include "records/studentfields.h"
#include "records/windows/frmSRD.h"
#include "records/windows/recordwindowparts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTimer>

namespace bv {

namespace {

const QString FamilyMembersCaption = QStringLiteral("Family Members: Classes");

QString familyNumberText(int number) {
    // The prompts write the number with a leading blank after their own.
    return QLatin1Char(' ') + QString::number(number);
}

// The first five characters of a member line hold the student number. QString::toInt skips blanks
// around it, so a line starting with "  123" gives 123, and text that is no number gives 0.
int memberNumberOf(const QString& line) {
    return line.left(5).toInt();
}

} // namespace

frmFRD::~frmFRD() = default;

void frmFRD::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(QStringLiteral("frmFRD"), [&ctx] {
        auto* w = new frmFRD(ctx);
        w->Form_Load();
        return w;
    });
    // Both codes lead back to this window: mnuEftStatus_Click opens its window with "F1" instead
    // of "F".
    registerReturns(navigator, QStringLiteral("frmFRD"), {QStringLiteral("F"), QStringLiteral("F1")});
}

// Every opener is live once its window is part of the program.
void frmFRD::updateOpeners() {
    // A null action means the window has no menu item here, and -1 means it has no button. The
    // button numbers are the indexes cmdMenu_Click switches on.
    const struct {
        const char* action;
        int button;
        const char* window;
    } openers[] = {{"mnuPostCharge", 12, "frmCharge"},
                   {"mnuPostPayment", 2, "frmPayment"},
                   {"mnuPostAdjustment", 1, "frmAdjust"},
                   {"mnuLedger", 0, "frmAcctLedger"},
                   {"mnuApportion", -1, "frmApportion1"},
                   {"mnuEftStatus", -1, "frmEFT"},
                   {nullptr, 4, "frmAR"},
                   {nullptr, 6, "frmAuditLedgers"},
                   {nullptr, 7, "frmIncomeCat"},
                   {nullptr, 9, "frmAttend"},
                   {nullptr, 10, "frmLists"},
                   {nullptr, 14, "frmRecital"},
                   {"mnuSRD", 3, "frmSRD"}};
    // Buttons without a row, such as 8, 11, 13 and 15, keep the state they have.
    for (const auto& o : openers) {
        const bool live = registered(o.window);
        if (o.action)
            menus_.action(QString::fromLatin1(o.action))->setEnabled(live);
        if (o.button >= 0)
            cmdMenu[static_cast<std::size_t>(o.button)]->setEnabled(live);
    }
}

// --- load ---------------------------------------------------------------------------

void frmFRD::Form_Load() {
    ProgramState& st = ctx_.state;
    setPhoneLabels();
    // Also shows the first family of the list, so the window has a record before the rest of the
    // load runs.
    FillFamilyNameList();
    ShowIncomeDateLabel();
    BuildFamiliesByName(st);
    BuildFamilyNumbers(st);
    setWindowTitle(FamilyWindowCaption(st));
    sizeAndCentre();
    lblGoToSRD->setText(QStringLiteral("To go to the SRD of a student in this family,") +
                        QLatin1Char('\n') + QStringLiteral("click the student."));
    // A name handed over by the opener starts a new family at once. This stands last because
    // registering needs the filled list and the tables built above.
    if (!st.handOver.NewFamilyName.isEmpty())
        RegisterNewFamily();
}

void frmFRD::showPlace(int place) {
    ShowFamilyAtPosition(place);
}

void frmFRD::FillFamilyNameList() {
    ProgramState& st = ctx_.state;
    WaitCursor wait;
    if (OpenFamilyFile(ctx_) == Flow::EndProgram)
        return;
    QStringList upperNames;
    ReadFamilyNameList(st, nameList_, upperNames);
    // The old index and snapshot belong to the old list. Until a family is shown again,
    // SaveFamilyRecord finds shownValid_ false and writes nothing.
    shownValid_ = false;
    st.family.CurrentFamilyListIndex = -1;
    {
        // Clearing and filling a combo box moves its current index. With the signals blocked,
        // those moves do not act as a choice by the user; the block ends with the braces.
        const QSignalBlocker block(cboName);
        cboName->clear();
        // The file position goes in as item data next to the text, so two families of the same
        // name stay apart.
        for (const NameListEntry& e : nameList_)
            cboName->addItem(e.text, e.position);
    }
    WarnEqualFamilyNames(ctx_, upperNames);
    if (!nameList_.isEmpty())
        ShowFamilyRecord(0);
}

// --- showing and saving ---------------------------------------------------------------

void frmFRD::ShowFamilyRecord(int listIndex) {
    // Shows the family at a list index. The order matters: read the record, take the snapshot,
    // fill the boxes, check the members, set the panels and clear the change mark last, because
    // filling the boxes sets it.
    ProgramState& st = ctx_.state;
    CurrentFamilyState& cur = st.family;
    // An index outside the list, such as -1 for no family, leaves the window as it is.
    if (!st.files.FamilyFile || listIndex < 0 || listIndex >= nameList_.size())
        return;
    events_->forgetEntered();

    // 1. The record, where it is.
    const int position = nameList_[listIndex].position;
    // A failed read returns before the list, the boxes and the current numbers are touched, so the
    // family shown before stays in place.
    if (!GetFamily(st, position))
        return;
    // A copy, because the steps below read further records and must not depend on the shared
    // buffer still holding this family.
    const FamilyRecord r = st.files.FamilyRec;
    lstMembers->clear();
    {
        // Setting the index in code must not count as a choice in the list, which would start
        // another showing from inside this one.
        const QSignalBlocker block(cboName);
        cboName->setCurrentIndex(listIndex);
        cboName->setEditText(nameList_[listIndex].text);
    }
    cur.CurrentFamilyListIndex = listIndex;
    cur.CurrentFamilyNumber = r.Number;
    cur.CurrentFamilyRecord = position;
    StatusBar1[4]->setText(RecordPanelText(position, st.files.FamilyCount));
    lblFamNum->setText(FamilyNumberLabel(r.Number));

    // 2. The boxes; filling them marks the record changed.
    const auto texts = FamilyFieldTextsOf(r);
    // The snapshot is the base for the next save: FamilyRecordFromFields builds the new record
    // from the boxes together with the record, texts and name kept here.
    shown_ = ShownFamily{r, texts, nameList_[listIndex].text};
    tuition_.stored(texts[FamTuition]);
    shownValid_ = true;
    for (int i = 0; i < FamilyFieldCount; ++i)
        txtFRD[static_cast<std::size_t>(i)]->setText(texts[static_cast<std::size_t>(i)]);
    menus_.action(QStringLiteral("mnuPermanentDelete"))->setEnabled(false);

    // 3, 4. Flags, previous statement, the scale, the card list.
    cur.FamilyFlags = r.Flags;
    cur.FamilyPrevStatementDate = r.PrevStatementDate;
    cur.FamilyPrevStatementAmount = r.PrevStatementAmount;
    lblBasedUpon->setText(TuitionBasedUponText(st.tuition));
    if (OnAutomaticCardList(r.Flags)) {
        StatusBar1[1]->setText(QStringLiteral("ACCPL"));
        StatusBar1[1]->setToolTip(QStringLiteral("Automatic Creit Card Payment"));
    } else {
        StatusBar1[1]->clear();
        StatusBar1[1]->setToolTip(QString());
    }
    StatusBar1[5]->clear();

    // 5. Temporarily deleted: read only.
    const bool tempDeleted = FamilyTemporarilyDeleted(r.Flags);
    lblTempDeleted->setVisible(tempDeleted);
    if (tempDeleted)
        StatusBar1[5]->setText(QStringLiteral("Temp Del"));
    for (QLineEdit* t : txtFRD)
        t->setEnabled(!tempDeleted);

    // 6. Undo values; the members' classes start again.
    for (int i = 0; i < FamilyFieldCount; ++i)
        FamilyUndoValues[static_cast<std::size_t>(i)] = txtFRD[static_cast<std::size_t>(i)]->text();
    // A single zero stands in the list until ListFamilyMembers delivers the members' classes
    // below.
    cur.FamilyClasses.assign(1, 0);

    // 7. Members; a member without a student record is offered a repair. Once
    // the start said which members no student has, the lookup says no more,
    // and the repair is offered only when the family is shown.
    for (int slot = 1; slot <= 5; ++slot)
        cur.FamilyMembers[static_cast<std::size_t>(slot - 1)] = r.Members[slot];
    const bool said = FileProblemSaid(st, FamilyFilePath(st)) ||
                      FileProblemSaid(st, StudentFilePath(st));
    // True while the window is still hidden and a problem with the family or student file has
    // already been reported; the repair question then waits for a later showing.
    const bool unseen = !isVisible() && said;
    const FamilyMemberList members = ListFamilyMembers(ctx_, r, said);
    memberLines_ = members.lines;
    lstMembers->addItems(members.lines);
    cur.FamilyClasses = members.classes;
    if (members.missingMember != 0 && !unseen) {
        // The mark set by filling the boxes is put aside, so the repair does not meet a pending
        // save of this record; it is put back if nothing was repaired.
        const int changed = st.RecordChanged;
        st.RecordChanged = 0; // the repair writes the record itself
        // The callback shows the family anew through this same method. After a successful repair r
        // is out of date, so this pass stops instead of drawing old values over the new ones.
        const FamilyRepair repair = RepairFamilyMember(ctx_, position, members.missingMember,
                                                       [&] { ShowFamilyRecord(listIndex); });
        if (repair == FamilyRepair::Fixed)
            return;
        st.RecordChanged = changed;
    }

    // 8. Labels of the members' classes and minutes.
    StatusBar1[2]->clear();
    StatusBar1[3]->clear();
    Label4->setText(FamilyClassesLabel(r.MemberClasses, r.ClassMinutes));
    lblTotalFamilyMinutes->setText(QString::number(r.ClassMinutes));

    // 9. Balances.
    if (FamilyHasBalanceDue(r))
        StatusBar1[2]->setText(QStringLiteral("$"));
    cur.FamilyBalances = r.Balances;
    cur.FamilyStatuses = r.Statuses;
    cur.FamilyClassMinutes = r.ClassMinutes;

    updateRecordItems(members.memberCount, tempDeleted);

    // 10. One member or none.
    if (members.memberCount == 1) {
        ctx_.dialogs().beep();
        StatusBar1[5]->setText(QStringLiteral("1 Member"));
    } else if (members.memberCount == 0 && !tempDeleted) {
        StatusBar1[5]->setText(QStringLiteral("0 Members"));
        ctx_.dialogs().beep();
    }

    // 11, 12. E-mail and EFT.
    if (!AccountEMailAddress(st, true, r.Number).isEmpty())
        StatusBar1[3]->setText(QStringLiteral("E"));
    // Shares panel 1 with the automatic card list. A family that has both ends up with the EFT
    // text, because this step runs later.
    if (AccountHasEftAccount(st, true, r.Number)) {
        StatusBar1[1]->setText(QStringLiteral("EFT Account"));
        StatusBar1[1]->setToolTip(QStringLiteral("Electronic Funda Transfer"));
    }

    // 13-15.
    ShowIncomeDateLabel();
    // Filling the boxes can leave the mark at -1, and the record is then written once from the
    // boxes just filled. Clearing the mark afterwards keeps the showing itself from counting as an
    // edit.
    if (st.RecordChanged == -1)
        SaveFamilyRecord();
    st.RecordChanged = 0;
    setValueColours();
}

// An amount or a minute count above zero is shown in light red, zero in grey. A tuition text that
// does not parse counts as zero here.
void frmFRD::setValueColours() {
    const auto colour = [](QWidget* w, bool positive, QPalette::ColorRole role) {
        SetEnabledColour(w, role, positive ? QColor(255, 128, 128) : QColor(128, 128, 128));
    };
    colour(txtFRD[FamTuition], Currency::parseAmount(txtFRD[FamTuition]->text()).value_or(Currency()) > Currency(),
           QPalette::Text);
    colour(lblTotalFamilyMinutes, lblTotalFamilyMinutes->text().toInt() > 0, QPalette::WindowText);
}

// Writes the boxes to the current record if the mark says something changed, so callers can call
// it freely before moving on. A name given in newName replaces the family's name; without one the
// snapshot's name is kept.
void frmFRD::SaveFamilyRecord(const QString& newName) {
    ProgramState& st = ctx_.state;
    if (st.files.FamilyCount == 0)
        return;
    // A refused tuition still in its box is never written.
    if (shownValid_)
        tuition_.beforeWrite();
    if (st.RecordChanged != -1)
        return;
    // With no family properly shown, the boxes belong to no record. The mark is dropped as well,
    // so it can not cause a write to the next family shown.
    if (!shownValid_ || st.family.CurrentFamilyRecord < 1) {
        st.RecordChanged = 0;
        return;
    }
    std::array<QString, FamilyFieldCount> texts;
    for (int i = 0; i < FamilyFieldCount; ++i)
        texts[static_cast<std::size_t>(i)] = txtFRD[static_cast<std::size_t>(i)]->text();
    // The name of the family shown, even when the list already stands on the next one.
    st.files.FamilyRec = FamilyRecordFromFields(newName.isEmpty() ? shown_.name : newName, texts,
                                                shown_, st.family);
    // A failed write returns with the mark still set and the snapshot unchanged, so the next save
    // tries the same edits again.
    if (!PutFamily(ctx_, st.family.CurrentFamilyRecord))
        return;
    // From here the written record is the new base, and a second save without further edits
    // returns early.
    shown_.record = st.files.FamilyRec;
    shown_.texts = texts;
    tuition_.stored(texts[FamTuition]);
    st.RecordChanged = 0;
}

// --- moving between families ------------------------------------------------------------

int frmFRD::shownIndex() const {
    return ctx_.state.family.CurrentFamilyListIndex;
}

void frmFRD::showEntry(int listIndex) {
    ShowFamilyRecord(listIndex);
}

void frmFRD::saveShown() {
    SaveFamilyRecord();
}

bool frmFRD::ShowFamilyByNumber(int number) {
    const ProgramState& st = ctx_.state;
    // One number can stand at more than one position. If number 12 is at positions 4 and 9 and
    // position 4 is not in the name list, the search goes on from 4 and tries 9. Position 0 ends
    // it.
    for (int pos = PositionOfNumber(st.files.FamilyNumbers, st.files.FamilyCount, number); pos > 0;
         pos = PositionOfNumber(st.files.FamilyNumbers, st.files.FamilyCount, number, pos)) {
        if (ShowFamilyAtPosition(pos))
            return true;
    }
    return false;
}

bool frmFRD::ShowFamilyAtPosition(int position) {
    // Turns a file position into a list index. A record without an entry in the name list gives a
    // negative index and can not be shown.
    const int i = NameListIndexOfPosition(nameList_, position);
    if (i < 0)
        return false;
    showHit(i);
    return true;
}

void frmFRD::showHit(int listIndex) {
    // The edits of the old family are written while CurrentFamilyRecord still points to it;
    // ShowFamilyRecord moves that position on.
    SaveFamilyRecord();
    ShowFamilyRecord(listIndex);
    cboName->setFocus();
}

void frmFRD::findNumber(int number) {
    if (!ShowFamilyByNumber(number))
        DataEntryProblem(ctx_, QStringLiteral("Can't find that Family Number."));
}

// --- the boxes -------------------------------------------------------------------------------

void frmFRD::setFocusColours(int index, bool focused) {
    QLineEdit* t = txtFRD[static_cast<std::size_t>(index)];
    SetFocusBackground(t, focused);
    // The tuition keeps the text colour that setValueColours gives it by amount; the other boxes
    // are red while in use and dark green after.
    if (index == FamTuition)
        return;
    SetEnabledColour(t, QPalette::Text, focused ? QColor(Qt::red) : QColor(0, 100, 0));
}

void frmFRD::txtFRD_GotFocus(int index) {
    if (index < 0 || index >= FamilyFieldCount)
        return;
    QLineEdit* t = txtFRD[static_cast<std::size_t>(index)];
    if (index != FamCity)
        closeCityPicker();
    // Remembers the box for mnuUndo_Click, since opening the menu can take the focus away from it.
    undoTarget_ = index;
    if (index == FamTuition)
        TuitionHelpReminder(ctx_, help::FamilyTuitionFieldReminder,
                            QStringLiteral("Family Tuition Help Reminder"));
    setFocusColours(index, true);
    const QString text = FamilyFocusedText(index, t->text());
    // Written back only when it differs, because setText moves the caret to the end and drops the
    // box's own undo history.
    if (text != t->text())
        t->setText(text);
    // Reset after the text above was set, so the flag stands for changes made from here on.
    if (index == FamPostalCode)
        postalChanged_ = false;
}

void frmFRD::txtFRD_Change(int index) {
    ctx_.state.RecordChanged = -1;
    if (index == FamPostalCode)
        postalChanged_ = true;
}

bool frmFRD::txtFRD_KeyPress(int, int charCode) {
    if (charCode != 13)
        return false;
    // Enter acts like Tab and moves to the next control; the true result keeps the key from the
    // box.
    focusNextPrevChild(true);
    return true;
}

void frmFRD::txtFRD_LostFocus(int index) {
    if (leaving_ || index < 0 || index >= FamilyFieldCount)
        return;
    // Saving or a message can move the focus and call this method again. The guard makes such a
    // nested call return at once, and it is lifted on leaving this method by whatever path.
    const QScopedValueRollback<bool> guard(leaving_, true);
    QLineEdit* t = txtFRD[static_cast<std::size_t>(index)];
    setFocusColours(index, false);
    // An empty box is stored as "--". The tuition is left out, as it has its own handling below.
    if (index != FamTuition && t->text().isEmpty())
        t->setText(QStringLiteral("--"));
    if (index == FamTuition) {
        tuition_.leave();
        setValueColours();
    }
    // WriteCitiesList gets the context and not the box, so the typed city is saved to the record
    // first. While the picker is open the city is still being chosen, and the list is left alone.
    if (index == FamCity && cboCity->isHidden()) {
        SaveFamilyRecord();
        WriteCitiesList(ctx_);
    }
    if (index == FamPostalCode) {
        SaveFamilyRecord();
        // The postal code is replaced after the save above, so the new text reaches the file with
        // the last save of this method.
        if (PostalCodeNeedsZeros(t->text()))
            t->setText(QStringLiteral("00000"));
        WriteCitiesList(ctx_);
    }
    // Takes in a "--" or "00000" set above. If nothing changed since the previous save, the mark
    // is clear and no record is written.
    SaveFamilyRecord();
}

void frmFRD::txtFRD_DblClick(int index) {
    if (index == FamCity)
        OpenCityPicker(ctx_.state, cboCity, txtFRD[FamCity]);
}

void frmFRD::mnuUndo_Click() {
    // The target is the box last entered, or negative before one was. It gets back the text it had
    // when the family was shown, so later edits that were already saved are undone too.
    if (undoTarget_ < 0 || undoTarget_ >= FamilyFieldCount)
        return;
    txtFRD[static_cast<std::size_t>(undoTarget_)]->setText(
        FamilyUndoValues[static_cast<std::size_t>(undoTarget_)]);
}

void frmFRD::mnuCopy_Click() {
    if (!shownValid_)
        return;
    std::array<QString, FamilyFieldCount> texts;
    for (int i = 0; i < FamilyFieldCount; ++i)
        texts[static_cast<std::size_t>(i)] = txtFRD[static_cast<std::size_t>(i)]->text();
    // The members are taken from the list as displayed, so the copy matches what the user sees.
    QStringList lines;
    for (int i = 0; i < lstMembers->count(); ++i)
        lines << lstMembers->item(i)->text();
    ctx_.services.clipboard->setText(FamilyCopyText(cboName->currentText(), texts, lines));
}

void frmFRD::mnuRefresh_Click() {
    sizeAndCentre();
    if (!MembersShareAddress(ctx_.state) || !shownValid_)
        return;
    // The address is shared from shown_.record, which holds the boxes' present texts only after a
    // save.
    SaveFamilyRecord();
    ShareFamilyAddress(ctx_, shown_.record);
}

void frmFRD::mnuHelp_Click() {
    ShowHelpTopic(ctx_, help::AboutFamiliesTheFRD);
}

// --- menus, buttons, panels ------------------------------------------------------------------

void frmFRD::unloadReceivables() {
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR"));
}

void frmFRD::mnuGoTo_Opening() {
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAuditLedgers"));
    // Saved as the menu opens, so the items in it start from a written record.
    SaveFamilyRecord();
}

void frmFRD::mnuOptions_Opening() {
    mnuGoTo_Opening();
}

void frmFRD::mnuShowMoreInfo_Opening() {
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAuditLedgers"));
}

// The common way out to another window. An unregistered window changes nothing; otherwise pending
// edits are written first and the record is read back, so the opened window finds this family in
// the shared buffer even if another lookup had used it.
void frmFRD::openForFamily(const QString& window, const QString& callerCode) {
    ProgramState& st = ctx_.state;
    Navigator* nav = ctx_.navigator;
    if (!nav || !nav->isRegistered(window))
        return;
    SaveFamilyRecord();
    // The posting windows read the family from the record buffer.
    if (st.family.CurrentFamilyRecord > 0)
        GetFamily(st, st.family.CurrentFamilyRecord);
    nav->open(this, window, callerCode);
}

// The charge, payment and adjustment windows: only with a family in the file.
void frmFRD::openPosting(const QString& window) {
    if (ctx_.state.files.FamilyCount == 0)
        return;
    // A second code left from an earlier opening would otherwise be handed on to the posting
    // window.
    ctx_.state.handOver.CallerCode2.clear();
    openForFamily(window);
}

void frmFRD::mnuPostCharge_Click() {
    openPosting(QStringLiteral("frmCharge"));
}

void frmFRD::mnuPostPayment_Click() {
    // The payment window is handed the family's name as a field of 30 characters. It is taken from
    // the last written record, not from the text in the combo box.
    ctx_.state.handOver.HandOverText = legacy::padTo(shown_.record.Name, 30);
    openPosting(QStringLiteral("frmPayment"));
}

void frmFRD::mnuPostAdjustment_Click() {
    openPosting(QStringLiteral("frmAdjust"));
}

void frmFRD::mnuLedger_Click() {
    ProgramState& st = ctx_.state;
    // The ledger gets the family's address on file; MailTo2 is cleared so that no second address
    // from an earlier mailing goes along.
    st.handOver.MailTo = AccountEMailAddress(st, true, st.family.CurrentFamilyNumber);
    st.handOver.MailTo2.clear();
    if (st.family.CurrentFamilyRecord > 0)
        openForFamily(QStringLiteral("frmAcctLedger"));
}

void frmFRD::mnuApportion_Click() {
    if (ApportionWindowAvailable(ctx_))
        openForFamily(QStringLiteral("frmApportion1"));
}

void frmFRD::mnuEftStatus_Click() {
    if (MayOpenEftWindow(ctx_))
        openForFamily(QStringLiteral("frmEFT"), QStringLiteral("F1"));
}

// Routes the buttons by index, the same numbers updateOpeners uses.
void frmFRD::cmdMenu_Click(int index) {
    ProgramState& st = ctx_.state;
    // The receivables window is unloaded unless the button opens it (4) or the ledger (0).
    if (index != 0 && index != 4)
        unloadReceivables();
    switch (index) {
    case 0:
        mnuLedger_Click();
        break;
    case 1:
        mnuPostAdjustment_Click();
        break;
    case 2:
        mnuPostPayment_Click();
        break;
    case 3:
        mnuSRD_Click();
        break;
    case 4:
    case 9:
    case 14: {
        // These three windows work on students, so an empty student file ends here with a message.
        if (st.files.StudentCount == 0) {
            NoRecordsMessage(ctx_);
            break;
        }
        if (index == 9)
            st.handOver.HandOverValue = 0;
        openForFamily(index == 4   ? QStringLiteral("frmAR")
                      : index == 9 ? QStringLiteral("frmAttend")
                                   : QStringLiteral("frmRecital"));
        break;
    }
    case 6: {
        if (st.files.StudentCount == 0) {
            NoRecordsMessage(ctx_);
            break;
        }
        // The file is opened before its count is tested. With 0 or 1 transactions the message
        // comes first, and the access level is checked after that.
        OpenTransFile(ctx_);
        if (st.files.TransactionCount < 2) {
            ctx_.dialogs().message(MessageSpec{
                QStringLiteral("Income Income Window"),
                QStringLiteral("You do not have enough Income Transactions to open this Window."),
                Icon::None, Buttons::OK});
            break;
        }
        if (st.access.AccessLevel < 2) {
            Level2RequiredMessage(ctx_);
            break;
        }
        // The family window stays enabled beside the audits window.
        SaveFamilyRecord();
        // Set by hand, because this window is shown directly and not through openForFamily, which
        // passes the code to the Navigator.
        st.handOver.CallerCode = QStringLiteral("F");
        if (Navigator* nav = ctx_.navigator;
            nav && nav->isRegistered(QStringLiteral("frmAuditLedgers"))) {
            if (QWidget* w = nav->window(QStringLiteral("frmAuditLedgers"))) {
                w->setEnabled(true);
                w->show();
            }
        }
        break;
    }
    case 7:
        openForFamily(QStringLiteral("frmIncomeCat"));
        break;
    case 8:
        mnuFind_Click();
        break;
    case 10:
        if (shownValid_)
            openForFamily(QStringLiteral("frmLists"));
        break;
    case 11:
        mnuPrevious_Click();
        break;
    case 12:
        mnuPostCharge_Click();
        break;
    case 13:
        mnuNext_Click();
        break;
    case 15:
        mnuRegister_Click();
        break;
    default:
        break;
    }
}

// Panel 5 the temporary deletion, 7 Esc, 10 the dialer.
void frmFRD::ownPanelClick(int panel) {
    if (panel == 5)
        TempDelPanel_Click();
    else if (panel == 7)
        cmdEsc_Click();
    else if (panel == 10 && DialerPortSet(ctx_))
        openForFamily(QStringLiteral("frmDialer"));
}

void frmFRD::mousePressEvent(QMouseEvent* event) {
    ShowIncomeDateLabel();
    QMainWindow::mousePressEvent(event);
}

// --- members ---------------------------------------------------------------------------------

void frmFRD::setEditingEnabled(bool on) {
    cboName->setEnabled(on);
    // Switching editing back on must not open the boxes of a temporarily deleted family, which are
    // read only.
    for (QLineEdit* t : txtFRD)
        t->setEnabled(on && !FamilyTemporarilyDeleted(ctx_.state.family.FamilyFlags));
    mnuGoTo->menuAction()->setEnabled(on);
    mnuOptions->menuAction()->setEnabled(on);
    mnuShowMoreInfo->menuAction()->setEnabled(on);
    // Switches the whole set, including openers whose window is not registered; updateOpeners
    // below turns those off again.
    for (QPushButton* b : cmdMenu)
        b->setEnabled(on);
    cmdEsc->setEnabled(on);
    if (on)
        updateOpeners();
}

void frmFRD::SetDropMode(bool on) {
    DropMode = on;
    setEditingEnabled(!on);
    cmdAdd->setVisible(!on);
    cmdDrop->setVisible(!on);
    Label7->setVisible(on);
    cmdCancel->setVisible(on);
    // The list stays usable in drop mode, because a double-click in it picks the member to remove.
    lstMembers->setEnabled(true);
}

// The pick list takes the place of the hint under the member list, which
// does not apply while the list waits for a choice.
void frmFRD::showPickList(bool on) {
    cboStudNames->setVisible(on);
    lblGoToSRD->setVisible(!on);
}

// Ends drop mode and the lock of the pick list alike. It does not hide or empty the pick list, so
// callers that had it open do that themselves.
void frmFRD::BackToNormal() {
    DropMode = false;
    setEditingEnabled(true);
    lstMembers->setEnabled(true);
    cmdAdd->show();
    cmdDrop->show();
    cmdAdd->setEnabled(true);
    Label7->hide();
    cmdCancel->hide();
}

void frmFRD::cmdAdd_Click() {
    ProgramState& st = ctx_.state;
    unloadReceivables();
    if (StatusBar1[5]->text() == QLatin1String("Temp Del")) {
        ctx_.dialogs().beep();
        return;
    }
    // With the pick list open, the same button confirms the choice: the first click opens the list
    // and the second adds the selected student.
    if (!cboStudNames->isHidden()) {
        AddPickedStudent();
        return;
    }
    // Option 4 chooses the method: "1" opens the pick list, another value asks for the number.
    // mnuAddMethod_Click changes the same option.
    if (st.config.ConfigOptions[4].trimmed() == QLatin1String("1")) {
        ShowStudentPickList();
        return;
    }
    if (st.files.FamilyCount == 0 || !shownValid_)
        return;
    SaveFamilyRecord();
    const int family = st.family.CurrentFamilyNumber;
    const std::optional<QString> answer = ctx_.dialogs().input(platform::FigureInput(
        QStringLiteral("Add A Family Member"),
        QStringLiteral("Enter the number of the student you wish to add to Family ") +
            familyNumberText(family) + QStringLiteral(".") + CrLf + CrLf +
            QStringLiteral("If the student has a ledger, it will be added to the family's "
                           "ledger.  All the student's charges and payments will now belong to "
                           "the family.")));
    if (!answer || answer->isEmpty()) {
        BackToNormal();
        return;
    }
    // A fraction is rounded half to even: 12.5 asks for student 12 and 13.5 for 14. addStudent
    // refuses numbers outside 1 to 32767.
    addStudent(static_cast<int>(legacy::roundHalfEven(legacy::Val(*answer))), false);
}

// Steps 5 to 9 of adding, by either method.
void frmFRD::addStudent(int number, bool fromPickList) {
    ProgramState& st = ctx_.state;
    const int family = st.family.CurrentFamilyNumber;
    // Closes the pick list and restores the window in one go. Refusals from the list do not call
    // it, so the list stays open for another choice.
    const auto closePickList = [this] {
        showPickList(false);
        cboStudNames->clear();
        pickList_.clear();
        BackToNormal();
        Label4->setText(FamilyMembersCaption);
    };
    st.handOver.SelectedNumber = number;
    // Member slots are 16-bit integers, so 32767 is the largest number that fits one. A number out
    // of range becomes position 0 and is reported as not found.
    const int pos = number > 0 && number <= 32767 ? StudentPosition(st, number) : 0;
    if (pos <= 0 || !GetStudent(st, pos)) {
        RecordNotFoundMessage(ctx_);
        if (!fromPickList)
            BackToNormal();
        return;
    }
    // A copy, since s.Number is still needed after JoinFamily, when the buffer may hold something
    // else.
    const StudentRecord s = st.files.StudentRec;
    // Family number 0 means no family; a student can belong to one family at a time.
    if (s.FamilyNumber != 0) {
        ctx_.dialogs().beep();
        ctx_.dialogs().message(MessageSpec{QStringLiteral("Problem"),
                                           QString::number(number) + QLatin1Char(' ') +
                                               FirstNameFirst(s.Name.trimmed()) + CrLf +
                                               QStringLiteral("is already a family student."),
                                           Icon::Exclamation, Buttons::OK});
        if (fromPickList)
            Label4->setText(FamilyMembersCaption);
        else
            BackToNormal();
        return;
    }
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Add this Student?"),
        QStringLiteral("Add ") + legacy::padTo(s.Name, 30) + CrLf + QStringLiteral("to Family ") +
            familyNumberText(family) + QStringLiteral("?"),
        Icon::Question, Buttons::YesNo, 2});
    if (a != Answer::Yes) {
        fromPickList ? closePickList() : BackToNormal();
        return;
    }
    FamilyRecord current = shown_.record;
    // Record slots count from 1 and the state's array from 0, so slot 5 takes FamilyMembers[4].
    // The copy is used just to see whether a slot is free.
    for (int slot = 1; slot <= 5; ++slot)
        current.Members[slot] = static_cast<int16_t>(st.family.FamilyMembers[slot - 1]);
    if (!FindFreeMemberSlot(current)) {
        ctx_.dialogs().beep();
        ctx_.dialogs().message(
            MessageSpec{QStringLiteral("Entry Problem"),
                        QStringLiteral("1. The Maximum Family Size is 5.") + CrLf + CrLf +
                            QStringLiteral("2. You must enter a valid Student Number.") + CrLf +
                            CrLf + QStringLiteral("3. The student must be a non-family student."),
                        Icon::Exclamation, Buttons::OK});
        if (fromPickList)
            Label4->setText(FamilyMembersCaption);
        else
            BackToNormal();
        return;
    }
    // Pending edits go to the file before JoinFamily changes the record there by position, so the
    // join builds on them.
    SaveFamilyRecord();
    const bool joined = JoinFamily(ctx_, st.family.CurrentFamilyRecord, pos);
    if (fromPickList)
        closePickList();
    else
        BackToNormal();
    if (joined)
        afterMembership(s.Number);
    else
        ShowFamilyRecord(st.family.CurrentFamilyListIndex);
}

// After a join or a removal: both windows show the records as the posting left them.
void frmFRD::afterMembership(int studentNumber) {
    ProgramState& st = ctx_.state;
    // The boxes still show the record from before the change. Without clearing the mark, a save
    // could write them over what the posting has just stored.
    st.RecordChanged = 0;
    if (ctx_.navigator) {
        if (auto* srd = qobject_cast<frmSRD*>(ctx_.navigator->window(QStringLiteral("frmSRD"))))
            if (st.student.CurrentStudentNumber == studentNumber)
                srd->ShowStudentByNumber(studentNumber);
    }
    // Showing the student can set the shared mark again, so it is cleared a second time before the
    // family is read anew.
    st.RecordChanged = 0;
    ShowFamilyRecord(st.family.CurrentFamilyListIndex);
}

void frmFRD::ShowStudentPickList() {
    ProgramState& st = ctx_.state;
    WaitCursor wait;
    SaveFamilyRecord();
    // Locks the window while a student is being chosen. The Add button is switched off with the
    // rest and must be enabled again afterwards, because it confirms the choice.
    setEditingEnabled(false);
    lstMembers->setEnabled(false);
    cmdDrop->setEnabled(false);
    cmdAdd->setEnabled(true);
    Label4->setText(QStringLiteral("Select Student, then Click &+Add"));
    if (OpenStudentFile(ctx_) == Flow::EndProgram)
        return;
    LoadStudentNumbers(st);
    pickList_ = StudentPickList(st);
    cboStudNames->clear();
    // The student number goes in as item data, which is what AddPickedStudent reads.
    for (const PickListEntry& e : pickList_)
        cboStudNames->addItem(e.text, e.number);
    showPickList(true);
    if (!pickList_.isEmpty())
        cboStudNames->setCurrentIndex(0);
}

void frmFRD::AddPickedStudent() {
    if (ctx_.state.files.FamilyCount == 0)
        return;
    const int i = cboStudNames->currentIndex();
    // Without a valid selection the adding is called off: the list is closed, the window is
    // restored and a beep tells the user.
    if (i < 0 || i >= pickList_.size()) {
        BackToNormal();
        showPickList(false);
        cboStudNames->clear();
        pickList_.clear();
        cmdDrop->setEnabled(true);
        Label4->setText(FamilyMembersCaption);
        ctx_.dialogs().beep();
        return;
    }
    // The number from the entry's data, never read back from its text.
    addStudent(cboStudNames->itemData(i).toInt(), true);
}

void frmFRD::cmdDrop_Click() {
    unloadReceivables();
    if (StatusBar1[5]->text() == QLatin1String("Temp Del")) {
        ctx_.dialogs().beep();
        return;
    }
    if (ctx_.state.files.FamilyCount == 0 || !shownValid_)
        return;
    SaveFamilyRecord();
    // Nothing is removed yet. The window now waits for a double-click on a member, or for Cancel.
    SetDropMode(true);
}

void frmFRD::cmdCancel_Click() {
    // No edit is lost by this: cmdDrop_Click saved before the boxes were locked.
    ctx_.state.RecordChanged = 0;
    BackToNormal();
}

void frmFRD::lstMembers_Click(int row) {
    // A plain click opens the student window, so it is ignored in drop mode and for a short time
    // after a double-click there.
    if (memberClicksBlocked_ || DropMode || row < 0 || row >= lstMembers->count() ||
        ctx_.state.files.StudentCount == 0)
        return;
    unloadReceivables();
    const int number = memberNumberOf(lstMembers->item(row)->text());
    showInStudentWindow(number);
}

void frmFRD::showInStudentWindow(int number) {
    ProgramState& st = ctx_.state;
    Navigator* nav = ctx_.navigator;
    if (!nav || !nav->isRegistered(QStringLiteral("frmSRD")))
        return;
    auto* srd = qobject_cast<frmSRD*>(nav->window(QStringLiteral("frmSRD")));
    // Saved before the student window shows its own record, since both windows share the change
    // mark.
    SaveFamilyRecord();
    st.handOver.SelectedNumber = number;
    if (!srd || !srd->ShowStudentByNumber(number)) {
        RecordNotFoundMessage(ctx_);
        return;
    }
    // This window is disabled only once the student has been found and shown, so a failed search
    // leaves the user here with a usable window.
    setEnabled(false);
    srd->setEnabled(true);
    srd->show();
    srd->raise();
    srd->activateWindow();
}

void frmFRD::lstMembers_DblClick(int row) {
    ProgramState& st = ctx_.state;
    if (!DropMode || row < 0 || row >= lstMembers->count())
        return;
    // The double-click's own release reaches the list as a click, often while
    // a question below is open: it must not take the user to the student window.
    memberClicksBlocked_ = true;
    // The guard runs on each way out of this method. It lifts the block one double-click interval
    // later, when the stray click has arrived, and the timer is dropped if the window is destroyed
    // first.
    const auto unblock = qScopeGuard([this] {
        QTimer::singleShot(QApplication::doubleClickInterval(), this,
                           [this] { memberClicksBlocked_ = false; });
    });
    SetDropMode(false);
    BackToNormal();
    const int number = memberNumberOf(lstMembers->item(row)->text());
    st.handOver.SelectedNumber = number;
    const int pos = StudentPosition(st, number);
    if (pos <= 0 || !GetStudent(st, pos)) {
        RecordNotFoundMessage(ctx_);
        return;
    }
    // A copy for the questions below, as the student window's work may change the shared buffer.
    const StudentRecord s = st.files.StudentRec;
    // The student window shows this student, by number, and keeps its pending edit.
    if (ctx_.navigator && ctx_.navigator->isRegistered(QStringLiteral("frmSRD")))
        if (auto* srd = qobject_cast<frmSRD*>(ctx_.navigator->window(QStringLiteral("frmSRD")))) {
            srd->ShowStudentByNumber(number);
            st.RecordChanged = -1;
            srd->SaveStudentRecord();
        }
    ctx_.dialogs().beep();
    const Answer a = ctx_.dialogs().message(
        MessageSpec{QStringLiteral("Drop this Student?"),
                    QStringLiteral("Remove ") + FirstNameFirst(s.Name.trimmed()) + CrLf +
                        QStringLiteral("from Family ") +
                        familyNumberText(st.family.CurrentFamilyNumber) + QStringLiteral("?"),
                    Icon::Question, Buttons::OKCancel});
    if (a != Answer::OK)
        return;
    bool transfer = false;
    const auto& m = st.family.FamilyMembers;
    // True when the member to go is the last one: members 12, 0, 0, 0, 0 with row 0 chosen bring
    // the ledger question, while 12, 15, 0, 0, 0 skip it and the ledger stays with the family.
    if (row == 0 && std::all_of(m.begin() + 1, m.end(), [](int n) { return n == 0; })) {
        ctx_.dialogs().beep();
        const Answer t = ctx_.dialogs().message(MessageSpec{
            QStringLiteral(" * * * * Transfer Ledger? * * * *"),
            QStringLiteral("WARNING . . .") + CrLf + CrLf +
                QStringLiteral("After removing the student, the family will have no members!") +
                CrLf + CrLf +
                QStringLiteral("If you want, Brelvano can transfer the family's ledger to ") +
                FirstNameFirst(s.Name.trimmed()) +
                QStringLiteral(".  Then, you will be able to delete the family, and, in that "
                               "process, not loose any of this family's payments and charges.") +
                CrLf + CrLf +
                QStringLiteral("We strongly recommend that after removing all students from a "
                               "family, you transfer the family's ledger to the last family "
                               "member removed!  Then, if you want, you can delete the family!") +
                CrLf + CrLf + QStringLiteral("Transfer the ledger?"),
            Icon::Exclamation, Buttons::YesNoCancel});
        // Cancel stops here with the member still in the family. No removes the student and leaves
        // the ledger where it is; Yes moves it too.
        if (t == Answer::Cancel)
            return;
        transfer = t == Answer::Yes;
    }
    SaveFamilyRecord();
    if (!RemoveFamilyMember(ctx_, st.family.CurrentFamilyRecord, pos, transfer)) {
        // After a failed removal the family is read again, so the window shows what the file now
        // holds.
        ShowFamilyRecord(st.family.CurrentFamilyListIndex);
        return;
    }
    afterMembership(number);
    OperationCompleteMessage(ctx_);
}

void frmFRD::mnuAddMethod_Click() {
    ChangeAddMethod(ctx_, 4, QStringLiteral("Method of Adding A Student"));
}

// --- leaving -----------------------------------------------------------------------------------

void frmFRD::mnuSRD_Click() {
    ProgramState& st = ctx_.state;
    // With no students there is nothing to show in the student window, so the way out leads to the
    // main window.
    if (st.files.StudentCount == 0) {
        mnuMainWindow_Click();
        return;
    }
    // A member selected in the list is the student to show, as a click on it shows it.
    if (const QList<QListWidgetItem*> chosen = lstMembers->selectedItems(); !chosen.isEmpty()) {
        lstMembers_Click(lstMembers->row(chosen.first()));
        return;
    }
    Navigator* nav = ctx_.navigator;
    if (!nav || !nav->isRegistered(QStringLiteral("frmSRD")))
        return;
    SaveFamilyRecord();
    QWidget* srd = nav->window(QStringLiteral("frmSRD"));
    if (!srd)
        return;
    setEnabled(false);
    st.RecordChanged = -1;
    nav->returnToCaller(QStringLiteral("S"));
}

void frmFRD::cmdEsc_Click() {
    unloadReceivables();
    // The Cancel button is visible in drop mode only, so Esc ends that mode before it leaves.
    if (!cmdCancel->isHidden())
        cmdCancel_Click();
    mnuMainWindow_Click();
}

void frmFRD::mnuMainWindow_Click() {
    // Saves first, while the boxes still match the current record. The steps after it end drop
    // mode and the pick list, because the window stays loaded and should be in its normal state
    // when it is shown again.
    SaveFamilyRecord();
    OpenFamilyFile(ctx_);
    BackToNormal();
    showPickList(false);
    cboStudNames->clear();
    pickList_.clear();
    cmdDrop->setEnabled(true);
    Label4->setText(FamilyMembersCaption);
    leaveToMainWindow(QStringLiteral("frmSRD"));
}

void frmFRD::closeEvent(QCloseEvent* event) {
    // The close box leaves the window loaded and does what Esc does.
    event->ignore();
    cmdEsc_Click();
}

} // namespace bv
