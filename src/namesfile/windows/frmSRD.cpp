/*
 * Shows and edits one contact at a time, chosen from a list of names. The record display in nc_
 * stands between the boxes and the file: ShowRecord and fillControls carry a record out to the
 * boxes, takeControls and bv::SaveRecordDisplay carry it back. Commands that move to another
 * record or act on the stored one therefore save first. RecordChanged is set to -1 to mark
 * something to save, and filling_ keeps the window's own writes from counting as typing. Leaving
 * hides the window and signals the main window, so the same object is shown again later.
 */
#include "namesfile/windows/frmSRD.h"

#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/messages.h"
#include "core/sendmail.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "namesfile/contacts.h"
#include "namesfile/namesmail.h"
#include "namesfile/transfer.h"
#include "core/windows/frmBrowse2.h"
#include "core/windows/frmDialer.h"
#include "core/windows/frmInput.h"
#include "core/windows/setaside.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <algorithm>

namespace bv::names {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {
// Positions in txtSRD and in the display's array of the same name, which are copied index by index
// and so must keep one order.
constexpr int FieldPostal = 3;
constexpr int FieldEntered = 8;
constexpr int FieldBirth = 10;
constexpr int FieldCodes = 12;
constexpr int FieldEMail = 14;
// A name's box takes what the record keeps of a name.
const int NameLength = NonStudRecord::textWidth(&NonStudRecord::Name);
} // namespace

// Active and Inactive are both set so that the box keeps its colours while a message box or
// another window is in front. An editable combo box shows its text in an inner line edit, which
// needs the palette as well.
void frmSRD::setFocusColours(QWidget* box, bool focused) {
    QPalette p = box->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Base, focused ? QColor(255, 255, 192) : QColor(Qt::white));
        p.setColor(group, QPalette::Text, focused ? QColor(128, 0, 0) : QColor(0, 64, 0));
    }
    box->setPalette(p);
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        combo->lineEdit()->setPalette(p);
}

void frmSRD::Form_Load() {
    FillNameList(nc_);
    BuildNameOrder(nc_);
    BuildNumberTable(nc_);
    // The display state holds the record shown; the controls are filled from it.
    nc_.state().RecordChanged = -1;
    // This is the function in bv, not the method of the same name: the boxes are still unfilled,
    // and takeControls would copy their contents over the display.
    bv::SaveRecordDisplay(nc_);
    fillControls();
    // Across the middle of the screen, a little above it, clear of the main window's buttons;
    // centred at the width its boxes take, not the narrower one it was given.
    resize(size().expandedTo(minimumSizeHint()));
    centreOnScreen(this, 900);
}

void frmSRD::ShowFromMain() {
    setEnabled(true);
    show();
    raise();
    activateWindow();
    if (hasRecords()) {
        nc_.state().RecordChanged = -1;
        // A combo box with nothing selected reports -1, and the first name is shown then.
        ShowEntry(cboName->currentIndex() < 0 ? 0 : cboName->currentIndex());
    } else {
        fillControls();
    }
}

void frmSRD::fillControls() {
    const NamesFileState& n = nc_.names;
    const RecordDisplay& d = n.Display;
    filling_ = true;
    {
        // Emptying and refilling the box would otherwise emit changes of index and text, as if the
        // user had picked or typed a name.
        const QSignalBlocker block(cboName);
        cboName->clear();
        for (const NameEntry& e : n.Names.entries())
            cboName->addItem(e.text, e.position);
        cboName->setCurrentIndex(n.CurrentListIndex);
        cboName->setEditText(hasRecords() ? d.Name : QString());
    }
    for (int i = 0; i < RecordDisplay::FieldCount; ++i) {
        txtSRD[std::size_t(i)]->setText(d.txtSRD[std::size_t(i)]);
        // The codes box stays open on a locked record, because changing its code is how the
        // contact is reinstated.
        txtSRD[std::size_t(i)]->setEnabled(!d.locked || i == FieldCodes);
    }
    lblAge->setText(d.lblAge);
    lblTuition->setText(d.lblTuition);
    lblFamilyNumber->setText(d.lblFamilyNumber);
    lblStudNum->setText(d.lblStudNum);
    lblFYandStudio->setText(d.lblFYandStudio);
    cboName->setEnabled(!d.locked);
    for (const char* name : {"mnuChangeName", "mnuDelete", "mnuTempDelete"})
        menus_.action(QLatin1String(name))->setEnabled(!d.locked);
    filling_ = false;
    events_->forgetEntered();
}

// Gives false for every box but the e-mail one, so a loop may pass it any index.
bool frmSRD::refusedAddress(int index) const {
    return index == FieldEMail && !IsEMailAddressText(txtSRD[FieldEMail]->text().trimmed());
}

// Copies the boxes to the display ahead of a save. The name box is not read here;
// mnuChangeName_Click puts a new name into the display itself.
void frmSRD::takeControls() {
    RecordDisplay& d = nc_.names.Display;
    for (int i = 0; i < RecordDisplay::FieldCount; ++i)
        d.txtSRD[std::size_t(i)] = txtSRD[std::size_t(i)]->text();
    // An address the box refused stays there for correcting, never stored.
    if (refusedAddress(FieldEMail))
        d.txtSRD[FieldEMail] = nc_.names.NonStudRec.EMail.trimmed();
    d.lblAge = lblAge->text();
}

bool frmSRD::SaveRecordDisplay() {
    takeControls();
    const bool saved = bv::SaveRecordDisplay(nc_);
    // The save empties the hidden fields that begin with "--".
    filling_ = true;
    // Only a box whose text differs is written, since setText moves the caret to the end. A
    // refused address is passed over: the display holds the stored one, which would wipe out the
    // text left for correcting.
    for (int i = FieldEMail; i < RecordDisplay::FieldCount; ++i)
        if (txtSRD[std::size_t(i)]->text() != nc_.names.Display.txtSRD[std::size_t(i)] &&
            !refusedAddress(i))
            txtSRD[std::size_t(i)]->setText(nc_.names.Display.txtSRD[std::size_t(i)]);
    filling_ = false;
    return saved;
}

void frmSRD::ShowEntry(int listIndex) {
    ShowRecord(nc_, listIndex);
    fillControls();
}

// Takes a record's position in the file, not its row in the list, because rows can shift when the
// list is refilled. If the position is no longer listed, the current row is used, held within the
// list: row 9 of a list now 9 names long becomes row 8.
void frmSRD::ShowPosition(int position) {
    const int index = nc_.names.Names.indexOfPosition(position);
    if (index >= 0) {
        ShowEntry(index);
        return;
    }
    // The record left the name list (a name beginning with a blank).
    ShowEntry(std::min(std::max(nc_.names.CurrentListIndex, 0), nc_.names.Names.size() - 1));
}

void frmSRD::startNewPerson() {
    mnuRegister_Click();
}

// --- the name box and the fields ----------------------------------------------

void frmSRD::cboName_Click(int index) {
    if (!hasRecords())
        return;
    // Must come before ShowEntry, which loads another record over the one being edited.
    SaveRecordDisplay();
    ShowEntry(index);
}

// Typing in the name box is refused with a beep and the stored name is put back. The blocker keeps
// that write from calling this handler again, and nameChange_ lets through the text that
// mnuChangeName_Click sets.
void frmSRD::cboName_Change() {
    if (nameChange_ || filling_)
        return;
    nc_.app.dialogs().beep();
    const QSignalBlocker block(cboName);
    cboName->setEditText(hasRecords() ? nc_.names.NonStudRec.Name.trimmed() : QString());
}

void frmSRD::txtSRD_GotFocus(int index) {
    ProgramState& st = nc_.state();
    if (!hasRecords()) {
        NoRecordsMessage(nc_.app);
        startNewPerson();
        return;
    }
    QLineEdit* t = txtSRD[std::size_t(index)];
    // Entering the box brings back the stored address in place of a refused one, except when
    // txtSRD_LostFocus has just sent the caret back for correcting.
    if (index == FieldEMail && !keepEMailText_)
        t->setText(nc_.names.NonStudRec.EMail.trimmed());
    // Today as a birth date counts as not yet filled in, so the box is emptied for typing.
    if (index == FieldBirth &&
        t->text() == legacy::formatDate(nc_.app.clock().today(), st.config.DateFormat))
        t->clear();
    setFocusColours(t, true);
    // The "--" filler and a postal "0" are cleared on entry. If nothing is typed, txtSRD_LostFocus
    // puts "--" back.
    if (t->text().startsWith(QLatin1String("--")) ||
        (index == FieldPostal && t->text() == QLatin1String("0")))
        t->clear();
    // Remembers the box for mnuUndo_Click until it is left.
    st.handOver.HandOverValue = index;
}

bool frmSRD::txtSRD_KeyPress(int index, int charCode) {
    // Enter moves on to the next control as Tab does. True means the key has been dealt with here.
    if (charCode == 13) {
        focusNextPrevChild(true);
        return true;
    }
    // A refused code key does more than get dropped: the whole content of the box is replaced by
    // "%".
    if (index == FieldCodes && CodeKeyRefused(nc_.app.state.profile, charCode)) {
        nc_.app.dialogs().beep();
        txtSRD[FieldCodes]->setText(QStringLiteral("%"));
        return true;
    }
    // An address takes the characters the office's address boxes take; a
    // blank or an angle bracket is refused, and the box keeps what it held.
    if (index == FieldEMail && charCode >= 32 && charCode < 0x10000 &&
        !IsEMailAddressCharacter(QChar(charCode))) {
        // Control characters lie below 32, so Backspace (8) does not come here and editing still
        // works. Codes from 0x10000 up are left out because one QChar cannot hold them.
        nc_.app.dialogs().beep();
        return true;
    }
    return false;
}

void frmSRD::txtSRD_Change(int) {
    if (!filling_)
        nc_.state().RecordChanged = -1;
}

// Applies the rules for a box being left, then saves. The dates, the codes and the e-mail address
// each have a branch of their own, and some of these return before the general save at the end.
void frmSRD::txtSRD_LostFocus(int index) {
    ProgramState& st = nc_.state();
    st.handOver.HandOverValue = -1;
    QLineEdit* t = txtSRD[std::size_t(index)];
    setFocusColours(t, false);
    if (!hasRecords())
        return;
    const QDate today = nc_.app.clock().today();
    const QString todayText = legacy::formatDate(today, st.config.DateFormat);
    // The entry date, birth date and codes are left out because their own steps below decide what
    // an empty box becomes.
    if (index != FieldEntered && index != FieldBirth && index != FieldCodes && t->text().isEmpty())
        t->setText(QStringLiteral("--"));
    // Only the length is tested: 1/2/2020 has 8 characters and is replaced by today's date, as an
    // empty box is.
    if (index == FieldEntered && t->text().size() < 10)
        t->setText(todayText);
    // Has to come before the general birth date rule, whose EmptyToday case would otherwise be
    // open to this empty box.
    if (index == FieldBirth && t->text().isEmpty() && nc_.names.Display.noBirthDate) {
        // A contact without a birth date keeps none, and no age, while the field stays empty.
        if (!lblAge->text().isEmpty()) {
            lblAge->clear();
            st.RecordChanged = -1;
        }
        SaveRecordDisplay();
        return;
    }
    if (index == FieldBirth) {
        // Kept apart because the box is overwritten with the rule's text next, while the length
        // test further down needs what the user typed.
        const QString typed = t->text();
        const BirthDateLeave r = BirthDateLeaveRule(typed, today, st.config.DateFormat);
        t->setText(r.text);
        if (r.kind == BirthDateLeave::Kind::Refused) {
            nc_.app.dialogs().beep();
            lblAge->setText(r.age);
            BirthDateMessage(nc_.app);
            // Too short a date waits for the next save; a longer one that is
            // no date is saved at once as today.
            if (typed.size() >= 10)
                SaveRecordDisplay();
            return;
        }
        if (r.kind == BirthDateLeave::Kind::EmptyToday) {
            // The rule is run a second time, on today's date as text, to obtain the age that goes
            // with it.
            const BirthDateLeave again = BirthDateLeaveRule(todayText, today, st.config.DateFormat);
            if (again.kind == BirthDateLeave::Kind::Date && lblAge->text() != again.age) {
                lblAge->setText(again.age);
                st.RecordChanged = -1;
            }
        }
        // The age is compared first, so leaving an unaltered date does not mark the record as
        // changed. The mark is set by hand because the age is a label, not one of the boxes
        // txtSRD_Change watches.
        if (r.kind == BirthDateLeave::Kind::Date && lblAge->text() != r.age) {
            lblAge->setText(r.age);
            st.RecordChanged = -1;
        }
    }
    if (index == FieldCodes) {
        // Noted before "%" goes in, since afterwards an emptied box could not be told from one
        // that already held "%".
        const bool emptied = t->text().isEmpty();
        if (emptied)
            t->setText(QStringLiteral("%"));
        // The save comes first because the test below reads the codes from NonStudRec, which must
        // already hold the new ones.
        SaveRecordDisplay();
        // Erasing the "t", or typing another code over it, reinstates the
        // contact: it is shown open at once.
        if (emptied ||
            (nc_.names.Display.locked && !ContactTemporarilyDeleted(nc_.names.NonStudRec)))
            showReinstated();
        return;
    }
    // What is no address (a name with it, brackets) is refused here, not once
    // a message has been written to it: nothing is saved, and the text stays
    // in the box for correcting, the caret at what is refused.
    const QString stored = nc_.names.NonStudRec.EMail.trimmed();
    // Text equal to the stored address passes even if it is no valid address, so an old entry can
    // be left as it is without a message.
    if (index == FieldEMail && t->text().trimmed() != stored &&
        !IsEMailAddressText(t->text().trimmed())) {
        NotAnEMailAddressMessage(nc_.app);
        // Setting the focus runs txtSRD_GotFocus, which would replace the text with the stored
        // address. The flag prevents that for this one return and falls back to its old value on
        // leaving the block.
        const QScopedValueRollback<bool> keep(keepEMailText_, true);
        t->setFocus(Qt::OtherFocusReason);
        t->setCursorPosition(int(EMailAddressRefusedAt(t->text())));
        return;
    }
    SaveRecordDisplay();
}

// Gives the control that Tab, or Shift+Tab when forward is false, would reach from the given one.
// The focus chain is a ring, so coming back to the start means there is no other stop, and the
// result is null.
QWidget* frmSRD::tabStop(QWidget* from, bool forward) const {
    // As Tab and Shift+Tab look for the next control along the focus chain.
    for (QWidget* w = from;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (w->window() == this && w->isEnabled() && w->isVisibleTo(this) && !w->focusProxy() &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return w;
    }
}

// Called once the codes box has lost the focus, which may already be on another control. Both
// neighbours are worked out before ShowEntry, because unlocking the fields changes which controls
// are tab stops.
void frmSRD::showReinstated() {
    QWidget* codes = txtSRD[FieldCodes];
    // While the fields were locked, Tab or Enter from the codes field went
    // past them to the buttons; it goes to the field that is open now.
    QWidget* lockedNext = tabStop(codes, true);
    QWidget* lockedPrevious = tabStop(codes, false);
    ShowEntry(nc_.names.CurrentListIndex);
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus == codes)
        return;
    // The focus is moved only when it sits where Tab would have landed while the fields were
    // locked and the open fields now offer a nearer stop. If the user went to some other control,
    // it stays there.
    if (focus == lockedNext && tabStop(codes, true) != lockedNext)
        tabStop(codes, true)->setFocus(Qt::TabFocusReason);
    else if (focus == lockedPrevious && tabStop(codes, false) != lockedPrevious)
        tabStop(codes, false)->setFocus(Qt::BacktabFocusReason);
}

void frmSRD::lblFYandStudio_DblClick() {
    lblStudNum->setVisible(!lblStudNum->isVisible());
}

void frmSRD::Image3_Click() {
    // A dialer that is still open blocks a second one. The pointer turns null once the dialer is
    // deleted, and the picture works again.
    if (!isEnabled() || dialer_)
        return;
    // A phone typed and not yet left is dialled as shown.
    if (hasRecords())
        SaveRecordDisplay();
    caretBeforeDialer_ = SetAside(this);
    DialerSetup setup;
    setup.captions = {QStringLiteral("Phone 1"), QStringLiteral("Phone 2"),
                      QStringLiteral("Phone 3")};
    // Read when the dialer asks, not when it is set up, so it sees the phones just saved. Phone 0
    // is HomePhone, 1 is WorkPhone, and any other number gives Phone3.
    setup.phone = [this](int phone) {
        const NonStudRecord& r = nc_.names.NonStudRec;
        return phone == 0 ? r.HomePhone : phone == 1 ? r.WorkPhone : r.Phone3;
    };
    setup.topTwips = 3900;
    setup.portErrorNumber = PortErrorNumber::Left;
    setup.closed = [this] {
        // Deletion waits for the event loop because this callback belongs to the dialer itself,
        // which must not vanish while it is running.
        dialer_->deleteLater();
        TakeBack(this, caretBeforeDialer_);
        activateWindow();
    };
    dialer_ = new frmDialer(nc_.app, nc_.serial, std::move(setup));
    // Not a child: a disabled window would disable it too.
    connect(this, &QObject::destroyed, dialer_, [d = dialer_.data()] { delete d; });
    dialer_->show();
}

// --- buttons -----------------------------------------------------------------

void frmSRD::cmdMenu_Click(int index) {
    // Registering a person is the one button that works without records; finding, stepping and the
    // lists beep instead.
    switch (index) {
    case 1:
        if (hasRecords())
            mnuSelect_Click();
        else
            nc_.app.dialogs().beep();
        break;
    case 2:
        mnuRegister_Click();
        break;
    case 8:
        if (hasRecords())
            mnuNext_Click();
        else
            nc_.app.dialogs().beep();
        break;
    case 11:
        if (hasRecords())
            mnuPrevious_Click();
        else
            nc_.app.dialogs().beep();
        break;
    case 10:
        if (!hasRecords()) {
            nc_.app.dialogs().beep();
            break;
        }
        SaveRecordDisplay();
        // Set before the signal, because a directly connected slot runs inside the emit and
        // openLists goes by this code to know its opener. The window stays disabled until
        // ReturnFromList.
        nc_.state().handOver.CallerCode = QStringLiteral("S");
        setEnabled(false);
        emit listsRequested();
        break;
    default:
        break;
    }
}

void frmSRD::Command1_Click() {
    // A disabled window has another one open over it and must not be left, and closeEvent comes
    // through here too.
    if (!isEnabled())
        return;
    if (hasRecords()) {
        nc_.state().RecordChanged = -1;
        // Everything is opened for the save. ShowEntry then runs fillControls, which locks the
        // boxes again if the record calls for it.
        cboName->setEnabled(true);
        for (QLineEdit* t : txtSRD)
            t->setEnabled(true);
        menus_.menu(QStringLiteral("mnuGoto"))->setEnabled(true);
        menus_.menu(QStringLiteral("mnuOptions"))->setEnabled(true);
        SaveRecordDisplay();
        ShowEntry(nc_.names.CurrentListIndex);
    }
    mnuExit_Click();
}

void frmSRD::closeEvent(QCloseEvent* event) {
    // The close is refused and turned into the exit button's work, so the window is hidden and the
    // main window can show it again.
    event->ignore();
    Command1_Click();
}

// --- the menus ---------------------------------------------------------------

void frmSRD::mnuMenus_Opening() {
    // Saves as a menu opens, so its commands work on what is typed even in a box not yet left.
    if (hasRecords())
        SaveRecordDisplay();
    else
        NoRecordsMessage(nc_.app);
}

void frmSRD::mnuExit_Click() {
    OpenNamesFile(nc_);
    nc_.state().handOver.CallerCode.clear();
    // ShowFromMain undoes both the disabling and the hiding.
    setEnabled(false);
    hide();
    emit returnedToMain();
}

void frmSRD::mnuNext_Click() {
    if (!hasRecords())
        return;
    SaveRecordDisplay();
    // Wraps round at the end: with 5 names, row 4 is followed by row 0.
    int i = nc_.names.CurrentListIndex + 1;
    if (i >= nc_.names.Names.size())
        i = 0;
    ShowEntry(i);
}

void frmSRD::mnuPrevious_Click() {
    if (!hasRecords())
        return;
    SaveRecordDisplay();
    int i = nc_.names.CurrentListIndex - 1;
    // Wraps the other way, from row 0 to the last name.
    if (i < 0)
        i = nc_.names.Names.size() - 1;
    ShowEntry(i);
}

void frmSRD::mnuSelect_Click() {
    if (!hasRecords())
        return;
    const QString crLf = nc_.state().CrLf;
    auto& d = nc_.app.dialogs();
    SaveRecordDisplay();
    const auto answer = d.input(
        {QStringLiteral("Find/Display Another Record"),
         QStringLiteral("Enter any part of the name of the person whose record you wish to "
                        "display.") +
             crLf + crLf + QStringLiteral("Enter one letter to jump to that section of the list.") +
             crLf + crLf + QStringLiteral("(This operation is NOT case sensitive.)"), QString()});
    // No answer means the input was cancelled; that and an empty text end the search without a
    // message.
    if (!answer || answer->isEmpty())
        return;
    QString text = answer->toUpper();
    const NameList& names = nc_.names.Names;
    // One letter goes to the first name beginning with it and asks nothing. If there is none, the
    // not-found message below is reached.
    if (text.size() == 1) {
        for (int i = 0; i < names.size(); ++i) {
            if (names.at(i).text.left(1).toUpper() == text) {
                ShowEntry(i);
                cboName->setFocus();
                return;
            }
        }
    } else {
        // Longer text may match anywhere in a name: "an" finds "Van Dyke, Anne Marie". Each match
        // is shown before the question, so No leaves the last one on display, and when the matches
        // run out the not-found message follows.
        for (int i = 0; i < names.size(); ++i) {
            if (!names.at(i).text.toUpper().contains(text))
                continue;
            ShowEntry(i);
            cboName->setFocus();
            if (d.message(QStringLiteral("Found this Person - Ok?"),
                          QStringLiteral("IS THIS THE CORRECT PERSON?") + crLf + crLf +
                              QStringLiteral("(If No, BVW will continue the search for ") + text +
                              QStringLiteral(")."),
                          Icon::None, Buttons::YesNo) == Answer::Yes)
                return;
        }
    }
    // The message gets the text as typed, not the upper-case copy used for comparing.
    QString shown = *answer;
    NameNotFoundMessage(nc_.app, shown);
}

QString frmSRD::exampleNames() const {
    const QString crLf = nc_.state().CrLf;
    return QStringLiteral("EXAMPLES:") + crLf + QStringLiteral("    Smith, Mary") + crLf +
           QStringLiteral("    Jones, Robert (Bob)") + crLf + QStringLiteral("    Van Dyke, Anne Marie");
}

void frmSRD::mnuRegister_Click() {
    const QString crLf = nc_.state().CrLf;
    if (hasRecords())
        SaveRecordDisplay();
    const auto answer = nc_.app.dialogs().input(
        {QStringLiteral("Enter A New Person"),
         QStringLiteral("Enter the name of the new person :") + crLf + crLf +
             QStringLiteral("Last Name - COMMA - SPACE - First Name (Middle Name)") + crLf + crLf +
             exampleNames(),
         QString(), false, platform::InputKind::Text, NameLength});
    if (!answer || answer->isEmpty())
        return;
    // A name that begins with a blank would not appear in the name list, so the new record could
    // not be found there.
    if (answer->startsWith(QLatin1Char(' '))) {
        DataEntryProblem(nc_.app, QStringLiteral("You can't have a space before the last name.") +
                                      crLf + QStringLiteral("See the examples in the Input Box."));
        return;
    }
    // Comma and space must stand together: "Smith, Mary" passes, "Smith,Mary" does not.
    if (!answer->contains(QLatin1String(", "))) {
        DataEntryProblem(nc_.app, QStringLiteral("You must have a comma and space") + crLf +
                                      QStringLiteral("after the last name and before the first name.") +
                                      crLf + QStringLiteral("See the examples in the Input Box."));
        return;
    }
    if (AppendNewRecord(nc_, *answer) < 0)
        return;
    // The new person's own record, by its position: its number may be another's.
    const int position = nc_.names.RecordCount;
    // The list is refilled first because ShowPosition looks the new record up in it.
    FillNameList(nc_);
    ShowPosition(position);
    OpenNamesFile(nc_);
    focusFirstField();
}

void frmSRD::focusFirstField() {
    // The name box takes no typing: what comes next is the address.
    QLineEdit* first = txtSRD[0];
    first->setFocus(Qt::OtherFocusReason);
    // While the input box is still closing the window is not yet active, and
    // its coming back enters nothing: the box is entered here.
    if (events_->entered() != first)
        txtSRD_GotFocus(0);
}

void frmSRD::mnuTransfer_Click() {
    if (!hasRecords()) {
        nc_.app.dialogs().beep();
        return;
    }
    // TransferContact is given only nc_, so what is in the boxes has to be stored before the call.
    SaveRecordDisplay();
    TransferContact(nc_);
}

void frmSRD::mnuChangeName_Click() {
    if (!hasRecords()) {
        nc_.app.dialogs().beep();
        return;
    }
    const QString crLf = nc_.state().CrLf;
    SaveRecordDisplay();
    const auto answer = nc_.app.dialogs().input(
        {QStringLiteral("Change A Student Name"),
         QStringLiteral("Enter the NEW name for this student:") + crLf + crLf +
             QStringLiteral("LAST NAME - COMMA - FIRST NAME (MIDDLE NAME)") + crLf + crLf +
             exampleNames(),
         QString(), false, platform::InputKind::Text, NameLength});
    if (!answer || answer->isEmpty())
        return;
    if (!answer->contains(QLatin1String(", "))) {
        DataEntryProblem(nc_.app, QStringLiteral("You must have a comma and space") + crLf +
                                      QStringLiteral("after the last name."));
        return;
    }
    // Taken before the renaming, since the new name may put the record in another row of the list.
    const int position = nc_.names.CurrentRecord;
    // Without the flag cboName_Change would beep and put the old name back.
    nameChange_ = true;
    cboName->setEditText(*answer);
    nameChange_ = false;
    // Set directly because takeControls does not read the name box. The save must then precede the
    // two rebuilds, so that they work from the new name.
    nc_.names.Display.Name = *answer;
    nc_.state().RecordChanged = -1;
    SaveRecordDisplay();
    FillNameList(nc_);
    BuildNameOrder(nc_);
    ShowPosition(position);
}

void frmSRD::mnuTempDelete_Click() {
    if (!hasRecords()) {
        nc_.app.dialogs().beep();
        return;
    }
    const QString crLf = nc_.state().CrLf;
    auto& d = nc_.app.dialogs();
    SaveRecordDisplay();
    d.beep();
    const QChar q(QLatin1Char('"'));
    if (d.message(QStringLiteral("Temporarily Delete"),
                  QStringLiteral("About to temporarily delete ") +
                      legacy::rtrim(nc_.names.NonStudRec.Name) + QStringLiteral(".") + crLf + crLf +
                      QStringLiteral("The person will no longer appear on any lists, and will be "
                                     "by-passed on mailing labels.") +
                      crLf + crLf + QStringLiteral("To reinstate after temporarily deleting, erase the ") +
                      q + QStringLiteral(" t ") + q + QStringLiteral(" code."),
                  Icon::None, Buttons::OKCancel) != Answer::OK)
        return;
    // fillControls only redraws the display without reading the record again, so
    // TemporarilyDeleteRecord must leave the display up to date.
    TemporarilyDeleteRecord(nc_);
    fillControls();
}

void frmSRD::mnuDelete_Click() {
    if (!hasRecords()) {
        nc_.app.dialogs().beep();
        return;
    }
    auto& d = nc_.app.dialogs();
    SaveRecordDisplay();
    d.beep();
    d.beep();
    if (d.message(MessageSpec{QStringLiteral("*   *   *   Warning!   *   *   *"),
                              QStringLiteral("About to remove ") +
                                  legacy::padTo(nc_.names.NonStudRec.Name, 30) + nc_.state().CrLf +
                                  QStringLiteral("from your database!"),
                              Icon::Exclamation, Buttons::OKCancel, 2}) != Answer::OK)
        return;
    // Redrawing also covers the case where the last record went: the name box is then left blank.
    PermanentlyDeleteRecord(nc_);
    fillControls();
}

void frmSRD::mnuUndo_Click() {
    int i = nc_.state().handOver.HandOverValue;
    // Next, Find and the like leave the field first; the caret stays in it.
    if (i < 0)
        i = ControlEvents::CaretIn(txtSRD);
    // Neither a remembered box nor one with the caret: there is nothing to undo.
    if (i < 0 || i >= RecordDisplay::FieldCount)
        return;
    // Only the box is put back here; the record follows with the next save.
    txtSRD[std::size_t(i)]->setText(nc_.names.UndoValues[std::size_t(i)]);
}

void frmSRD::mnuCopy_Click() {
    auto* clipboard = nc_.app.services.clipboard;
    if (!clipboard)
        return;
    auto field = [this](int i) { return txtSRD[std::size_t(i)]->text().trimmed(); };
    clipboard->setText(QString());
    // Tabs part the name, field 0 and the rest, so a spreadsheet takes them as three columns. With
    // fields A, B, C and D the text is the name, tab, A, tab, "B C D".
    clipboard->setText(cboName->currentText().trimmed() + QLatin1Char('\t') + field(0) +
                       QLatin1Char('\t') + field(1) + QLatin1Char(' ') + field(2) +
                       QLatin1Char(' ') + field(3));
}

void frmSRD::mnuSendEmail_Click() {
    if (hasRecords())
        SaveRecordDisplay();
    // Passes the text in the box, not the stored address, because a refused address is kept out of
    // the record and would otherwise go unnoticed here.
    SendEMailToContact(nc_, txtSRD[FieldEMail]->text());
}

void frmSRD::mnuEMailAllStudents_Click() {
    if (hasRecords())
        SaveRecordDisplay();
    BulkRunHooks hooks;
    hooks.enterMessage = [this] { return frmInput::edit(nc_.app, QStringLiteral("E"), QString()); };
    hooks.pickFile = [this](int mode) { return frmBrowse2::pick(nc_.app, mode, this); };
    // The pointer turns null if the control is deleted during the run, so TakeBack is not handed a
    // dangling one.
    const QPointer<QWidget> caret = SetAside(this);
    EMailAllRecords(nc_, hooks);
    TakeBack(this, caret);
}

// Counterpart of the lists button, which disabled this window. The current record is read again
// through ShowEntry, with row 0 standing in for an index of -1.
void frmSRD::ReturnFromList() {
    setEnabled(true);
    show();
    activateWindow();
    if (hasRecords()) {
        ShowEntry(std::max(nc_.names.CurrentListIndex, 0));
    } else {
        fillControls();
    }
}

} // namespace bv::names
