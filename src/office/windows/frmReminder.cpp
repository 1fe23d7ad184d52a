#include "office/windows/frmReminder.h"

#include "core/data/reminderfile.h"
#include "core/files/recordfile.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/unsavededit.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/navigator.h"
#include "office/windows/leavetomain.h"
#include "core/windows/waitcursor.h"
#include "office/reminders.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bv {

void frmReminder::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(QStringLiteral("frmReminder"), [&ctx] { return new frmReminder(ctx); });
}

int frmReminder::shownNumber() const {
    return lblNumber->text().toInt();
}

void frmReminder::Form_Load() {
    adjustSize();
    centreOnScreen(this, 660);
    const QString path = ReminderFilePath(ctx_.state);
    // Made empty when missing.
    RecordFile(path, ReminderRecord::Length).open(true);
    const QList<ReminderRecord> reminders = ReadReminders(path);
    const int due = FirstDueReminder(reminders, ctx_.clock().today());
    if (due > 0) {
        setWindowTitle(QStringLiteral("Brelvano Reminds You . . ."));
        showReminder(due);
        for (QLabel* l : lblReminder)
            l->show();
        Image1->show();
        SetBoxColours(txtDate, Qt::white, txtDate->palette().color(QPalette::Text));
        SetBoxColours(txtReminder, Qt::white, txtReminder->palette().color(QPalette::Text));
        ctx_.dialogs().beep();
    } else if (!reminders.isEmpty()) {
        showReminder(1);
    } else {
        lblNumber->setText(QStringLiteral("0"));
        for (QPushButton* b : {cmdChange, cmdDelete, cmdNext, cmdPrevious})
            b->setEnabled(false);
    }
}

bool frmReminder::showReminder(int n) {
    TypedRecordFile<ReminderRecord> file(ReminderFilePath(ctx_.state));
    if (!file.openReadOnly())
        return false;
    const auto r = file.get(n);
    if (!r)
        return false;
    events_->forgetEntered();
    lblNumber->setText(QString::number(n));
    const QDate d = legacy::dateFromDayNumber(r->Date);
    txtDate->setText(d.isValid() ? ReminderDateText(d) : QString());
    txtReminder->setText(legacy::rtrim(r->Message));
    // What is typed over it from here on is an edit to settle before it is lost.
    editedDate_ = txtDate->text();
    editedMessage_ = txtReminder->text();
    return true;
}

void frmReminder::cmdNext_Click() {
    if (!settleUnsavedEdit())
        return;
    const int count = ReadReminders(ReminderFilePath(ctx_.state)).size();
    if (count == 0)
        return;
    const int n = shownNumber() + 1;
    showReminder(n > count ? 1 : n);
}

void frmReminder::cmdPrevious_Click() {
    if (!settleUnsavedEdit())
        return;
    const int count = ReadReminders(ReminderFilePath(ctx_.state)).size();
    if (count == 0)
        return;
    const int n = shownNumber() - 1;
    showReminder(n < 1 ? count : n);
}

void frmReminder::setBrowsing(bool on) {
    for (QPushButton* b : {cmdAdd, cmdDelete, cmdNext, cmdPrevious})
        b->setEnabled(on);
    cmdSave->setEnabled(!on);
}

// A new reminder: the number after the last one in the file, saved only by Save.
void frmReminder::beginNewReminder() {
    const int count = ReadReminders(ReminderFilePath(ctx_.state)).size();
    setBrowsing(false);
    cmdChange->setEnabled(false);
    lblNumber->setText(QString::number(count + 1));
    editedDate_.clear();
    editedMessage_.clear();
    adding_ = true;
}

void frmReminder::cmdAdd_Click() {
    beginNewReminder();
    txtDate->clear();
    txtReminder->clear();
    events_->forgetEntered();
    txtDate->setFocus(Qt::OtherFocusReason);
}

// Typing with no reminder shown (a school with none yet, the caret in the date
// box as the window opens) begins a new one, as Add does, keeping what was typed.
void frmReminder::typedWithNoneShown(QLineEdit* box) {
    if (shownNumber() >= 1)
        return;
    beginNewReminder();
    if (box == txtDate)
        txtDate_GotFocus();
    else
        txtReminder_GotFocus();
}

void frmReminder::cmdChange_Click() {
    setBrowsing(false);
    editedDate_ = txtDate->text();
    editedMessage_ = txtReminder->text();
    // The next step is the change itself: the caret goes to the date, as Add puts it.
    txtDate->setFocus(Qt::OtherFocusReason);
}

void frmReminder::cmdSave_Click() {
    const QString message = txtReminder->text().trimmed();
    if (message.isEmpty()) {
        ctx_.dialogs().beep();
        txtReminder->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QDate today = ctx_.clock().today();
    const auto typed = legacy::parseDate(txtDate->text());
    ReminderRecord r;
    r.Date = legacy::toDayNumber(typed ? *typed : today);
    r.Message = message;
    // Record numbers start at 1: with none shown, what is saved is a new one.
    if (shownNumber() < 1)
        beginNewReminder();
    if (!WriteReminder(ctx_, ReminderFilePath(ctx_.state), shownNumber(), r))
        return;
    editedDate_ = txtDate->text();
    editedMessage_ = txtReminder->text();
    adding_ = false;
    OperationCompleteMessage(ctx_);
    setBrowsing(true);
}

void frmReminder::cmdDelete_Click() {
    if (ctx_.dialogs().message(platform::MessageSpec{
            QStringLiteral("Delete this Reminder"),
            QStringLiteral("Do you want to remove this Reminder?"), platform::Icon::None,
            platform::Buttons::YesNo, 1, true}) != platform::Answer::Yes)
        return;
    {
        WaitCursor wait;
        if (!DeleteReminder(ctx_, ReminderFilePath(ctx_.state), shownNumber()))
            return;
    }
    OperationCompleteMessage(ctx_);
    cmdExit_Click();
}

void frmReminder::cmdHelp_Click() {
    ShowHelpTopic(ctx_, help::BrelvanoReminder, 1710);
}

// --- the two boxes ----------------------------------------------------------------------------

void frmReminder::txtDate_GotFocus() {
    if (lblNumber->text() == QLatin1String("0")) {
        cmdHelp->setFocus(Qt::OtherFocusReason);
        return;
    }
    ShowEntryFocus(txtDate, true);
}

void frmReminder::txtDate_LostFocus() {
    if (leaving_ || lblNumber->text() == QLatin1String("0"))
        return;
    const ReminderDateLeave left =
        LeaveReminderDate(txtDate->text(), ctx_.clock().today(), adding_);
    switch (left.kind) {
    case ReminderDateLeave::Kind::Shown:
        ShowEntryFocus(txtDate, false);
        break;
    case ReminderDateLeave::Kind::Untyped:
        ShowEntryFocus(txtDate, false);
        // The program's date, not the user's: leaving a new reminder nobody
        // typed in asks nothing.
        editedDate_ = left.text;
        break;
    case ReminderDateLeave::Kind::NotADate:
        ShowEntryFocus(txtDate, false);
        ctx_.dialogs().beep();
        break;
    case ReminderDateLeave::Kind::TooShort:
        DataEntryProblem(ctx_, QStringLiteral("The form of the date which you entered") +
                                   ctx_.state.CrLf + QStringLiteral("is Not Correct."));
        txtDate->setText(left.text);
        txtDate->setFocus(Qt::OtherFocusReason);
        return;
    }
    txtDate->setText(left.text);
}

void frmReminder::txtReminder_GotFocus() {
    if (lblNumber->text() == QLatin1String("0")) {
        cmdHelp->setFocus(Qt::OtherFocusReason);
        return;
    }
    SetBoxColours(txtReminder, Qt::red, Qt::white);
}

void frmReminder::txtReminder_LostFocus() {
    SetBoxColours(txtReminder, Qt::white, Qt::blue);
    if (!leaving_ && cmdSave->isEnabled())
        cmdSave->setFocus(Qt::OtherFocusReason);
}

// --- leaving ------------------------------------------------------------------------------------

void frmReminder::cmdExit_Click() {
    if (!settleUnsavedEdit())
        return;
    leave();
    close();
}

// A reminder being added or changed, or typed over while browsing, is saved or
// let go by the user's answer before the window closes or shows another one;
// false: the user stays with it.
bool frmReminder::settleUnsavedEdit() {
    if (leaving_ || (txtDate->text() == editedDate_ && txtReminder->text() == editedMessage_))
        return true;
    return SettleUnsavedEdit(ctx_, QStringLiteral("Reminder Not Saved"), QStringLiteral("Reminder"),
                             [this] {
                                 if (!cmdSave->isEnabled())
                                     cmdChange_Click(); // typed over while browsing
                                 cmdSave_Click();
                                 return !cmdSave->isEnabled(); // saved: browsing again
                             });
}

void frmReminder::leave() {
    if (leaving_)
        return;
    leaving_ = true;
    LeaveToMainWindow(ctx_, this, QStringLiteral("frmReminder"));
}

// A window manager's close box leaves as Esc does.
void frmReminder::closeEvent(QCloseEvent* event) {
    if (!settleUnsavedEdit()) {
        event->ignore();
        return;
    }
    leave();
    event->accept();
}

} // namespace bv
