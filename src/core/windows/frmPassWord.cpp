/*
 * Asks for the password at the start and turns the answer into an access level or the end of the
 * program. Form_Load reads the password file once and keeps its contents and state; leaving the
 * entry field sends the text to checkLogin, and the result leads to loggedIn, a new try or
 * endProgram. outcome_ ties this together: while it is Waiting the checks and the ways out are
 * active, and once it is settled they do nothing more. ShowLogin runs the window and reduces the
 * outcome to going on or ending.
 */
#include "core/windows/frmPassWord.h"

#include "core/access.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/messages.h"
#include "core/windows/centring.h"
#include "core/windows/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace bv {

using platform::Icon;

void frmPassWord::Form_Load() {
    QApplication::restoreOverrideCursor();
    if (mainPicture_)
        mainPicture_->hide();
    // Kept from before the login, because loggedIn changes the access level; checkLogin is given
    // this value.
    levelAtStart_ = ctx_.state.access.AccessLevel;
    const PasswordFileRead read = readPasswordFile(ctx_.state.folders.DataRoot);
    file_ = read.file;
    fileState_ = read.state;
    filePath_ = read.path;
    fileError_ = read.error;
    // Other read errors do not end the program here. The window still opens, and
    // PasswordAttemptFailed tells the user about them at the first failed try.
    if (fileState_ == PasswordFileState::Unreadable && IsDataFileRefusal(fileError_)) {
        // What the data-file gate refuses (a named pipe, a folder, a link)
        // holds no password: nobody can log in, so it is said once and the
        // program ends before anyone types.
        if (!ReportNotAFile(ctx_, filePath_, QStringLiteral("password")))
            ReportFileProblemOnce(ctx_, QStringLiteral("read"), filePath_, fileError_);
        outcome_ = Outcome::EndProgram;
        return;
    }
    if (fileState_ == PasswordFileState::Damaged) {
        const QString& crlf = ctx_.state.CrLf;
        ctx_.dialogs().message(platform::MessageSpec{
            QStringLiteral("Password File Problem"),
            QStringLiteral("The password file") + crlf + crlf +
                QDir::toNativeSeparators(filePath_) + crlf + crlf +
                QStringLiteral("is damaged.  Restore it from a backup.") + crlf + crlf +
                QStringLiteral("Until then only a password that is still whole in it can log "
                               "in, and no new password can be set."),
            Icon::Critical, platform::Buttons::OK, 1, true});
    }
    txtEntry->setFocus();
}

void frmPassWord::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen(this, 460);
    txtEntry->setFocus();
}

// Returns true when the key has been dealt with here and false when it may go on to the field. 13
// is Enter and 8 is Backspace. A character that a password can not contain costs an attempt at
// once, from the same count as a wrong password, so two such keys end the program.
bool frmPassWord::txtEntry_KeyPress(int charCode) {
    switch (charCode) {
    case 13:
        leaveEntry();
        return true;
    case 8:
        return false;
    default:
        break;
    }
    // Other control keys are characters outside the range too.
    if (!isPasswordCharacter(QChar(charCode))) {
        PasswordAttemptFailed();
        return true;
    }
    return false;
}

// Moving the focus to Command1 may already run txtEntry_LostFocus, which sets checkedOnLeave_. If
// it did not, the check is called directly, so that Enter leads to it either way without checking
// the same entry twice.
void frmPassWord::leaveEntry() {
    checkedOnLeave_ = false;
    Command1->setFocus(Qt::TabFocusReason);
    if (!checkedOnLeave_)
        txtEntry_LostFocus();
}

void frmPassWord::txtEntry_LostFocus() {
    checkedOnLeave_ = true;
    // The messages and focus changes during a check can make the field lose the focus again;
    // checking_ keeps that from starting a second check inside the first.
    if (checking_ || outcome_ != Outcome::Waiting)
        return;
    checking_ = true;
    // checkLogin works on a copy. file_ takes it over only once the new password has reached the
    // disk, so after a failed save it still matches the old file.
    PasswordFile changed = file_;
    // Over a damaged or unreadable password file nobody sets a password.
    const bool fileIntact =
        fileState_ == PasswordFileState::Missing || fileState_ == PasswordFileState::Intact;
    const LoginCheck check = checkLogin(changed, txtEntry->text(), levelAtStart_,
                                        !ctx_.state.profile.namesFile(), fileIntact);
    switch (check.result) {
    case LoginResult::Nothing:
        txtEntry->setFocus();
        break;
    case LoginResult::Failed:
        // This branch returns before the common reset at the end, so it has to clear checking_
        // itself; otherwise the second attempt would not be checked.
        checking_ = false;
        PasswordAttemptFailed();
        return;
    case LoginResult::EndProgram:
        ctx_.dialogs().beep();
        endProgram();
        break;
    case LoginResult::SameAsOtherLevel:
        // An entry beginning with "{" is reported as a new level 1 password, any other as level 2.
        // This costs no attempt: the field is emptied and the user can try again.
        SameAsOtherLevelMessage(txtEntry->text().startsWith(QLatin1Char('{')) ? 1 : 2,
                                check.newPassword);
        txtEntry->clear();
        txtEntry->setFocus();
        break;
    case LoginResult::Level1:
    case LoginResult::Level2:
        // A new password can end up saved, saved with a disk error afterwards, or not saved. The
        // login goes ahead in all three cases, and file_ follows what the file now holds.
        if (check.passwordSet) {
            QString error;
            bool replaced = false;
            if (savePasswordFile(ctx_.state.folders.DataRoot, changed, &error, &replaced)) {
                file_ = changed;
                if (check.lettersLeftOut)
                    NewPasswordKeptMessage(check.result == LoginResult::Level1 ? 1 : 2,
                                           check.newPassword);
            } else if (replaced) {
                // In the file, the disk failing only after: the next login asks for it.
                file_ = changed;
                ctx_.dialogs().message(
                    QStringLiteral("Brelvano PassWord"),
                    QStringLiteral("The new password is saved, but the disk then reported an "
                                   "error.") +
                        ctx_.state.CrLf + ctx_.state.CrLf + error,
                    Icon::Exclamation);
            } else {
                // The login stands (the level could be set), but the user must
                // know that the new password was not kept.
                ctx_.dialogs().message(QStringLiteral("Brelvano PassWord"),
                                       QStringLiteral("The new password could not be saved.") +
                                           ctx_.state.CrLf + ctx_.state.CrLf + error,
                                       Icon::Critical);
            }
        }
        loggedIn(check.result == LoginResult::Level1 ? 1 : 2);
        break;
    }
    checking_ = false;
}

// The password is shown as it was kept, so that the user sees which letters count when more were
// typed.
void frmPassWord::NewPasswordKeptMessage(int level, const QString& password) {
    const QString& crlf = ctx_.state.CrLf;
    ctx_.dialogs().message(
        QStringLiteral("Brelvano PassWord"),
        QStringLiteral("A PassWord keeps only four letters.") + crlf + crlf +
            QStringLiteral("Your new Level %1 PassWord is:   ").arg(level) + password + crlf +
            crlf +
            QStringLiteral("Type these four letters to log in.  Letters typed after them are "
                           "not checked."),
        Icon::Information);
}

// The two levels must differ in the letters the login compares: level 1 is
// compared first, so the other level could never be reached again.
void frmPassWord::SameAsOtherLevelMessage(int level, const QString& password) {
    const QString& crlf = ctx_.state.CrLf;
    ctx_.dialogs().message(
        QStringLiteral("Brelvano PassWord"),
        QStringLiteral("Your new Level %1 PassWord would be:   ").arg(level) + password + crlf +
            crlf +
            QStringLiteral("That is the Level %1 PassWord.  The two levels must have different "
                           "PassWords, or Brelvano could not tell them apart.")
                .arg(level == 1 ? 2 : 1) +
            crlf + crlf +
            QStringLiteral("Nothing was changed.  Please, enter another PassWord."),
        Icon::Exclamation);
}

void frmPassWord::PasswordAttemptFailed() {
    if (outcome_ != Outcome::Waiting)
        return;
    // The first failure gives a message and another try, the second ends the program. A wrong key,
    // a wrong password and an unreadable file all count alike.
    if (attempts_ == 0) {
        attempts_ = 1;
        const QString& crlf = ctx_.state.CrLf;
        if (fileState_ == PasswordFileState::Unreadable) {
            // No key was wrong: the passwords could not be read at all.
            ctx_.dialogs().message(platform::MessageSpec{
                QStringLiteral("Password File Problem"),
                QStringLiteral("Brelvano can not read the password file") + crlf + crlf +
                    QDir::toNativeSeparators(filePath_) + crlf + crlf + QStringLiteral("(") +
                    fileError_ + QStringLiteral(")") + crlf + crlf +
                    QStringLiteral("No password can log in or be set until it can be read.  "
                                   "Restore it from a backup."),
                Icon::Critical, platform::Buttons::OK, 1, true});
        } else {
            ctx_.dialogs().message(
                QStringLiteral("PassWord - Second Attempt"),
                QStringLiteral("You pressed an incorrect PassWord key,") + crlf +
                    QStringLiteral("or the PassWord you entered was not correct.") + crlf + crlf +
                    QStringLiteral("Please, try again."));
        }
        // The label that names the level after a login serves here to show that one try is left.
        lblWhatLevel->setText(QStringLiteral("Second Attempt"));
        txtEntry->clear();
        txtEntry->setFocus();
        return;
    }
    attempts_ = 2;
    ctx_.dialogs().beep();
    DataEntryProblem(ctx_, QStringLiteral("Second PassWord attempt failed!"));
    ctx_.dialogs().beep();
    endProgram();
}

// Sets the access rights, shows the second picture for a moment and closes the window as accepted.
// outcome_ is set before the wait, so that losing the focus or closing the window from then on
// neither starts a check nor ends the program.
void frmPassWord::loggedIn(int level) {
    if (ctx_.state.profile.namesFile()) {
        // Either level opens everything; level 2 shows the main picture and
        // brings every age up to date.
        ctx_.state.setAccess(level, false);
        Image1->hide();
        Image2->show();
        outcome_ = level == 1 ? Outcome::Level1 : Outcome::Level2;
        ctx_.clock().wait(1700);
        // In the names-file program the main picture hidden by Form_Load comes back only for level
        // 2. onLevel2_ runs before accept(), so its work is done by the time ShowLogin returns.
        if (level == 2) {
            if (mainPicture_)
                mainPicture_->show();
            if (onLevel2_)
                onLevel2_();
        }
        accept();
        return;
    }
    // Level 1 always gets false as the second value, while level 2 keeps the CardEftAccess already
    // in the state.
    if (level == 1)
        ctx_.state.setAccess(1, false);
    else
        ctx_.state.setAccess(2, ctx_.state.access.CardEftAccess);
    ctx_.dialogs().beep();
    Command1->hide();
    Label1->clear();
    lblWhatLevel->setText(level == 1 ? QStringLiteral("You have LEVEL 1 Access only.")
                                     : QStringLiteral("You have LEVEL 2 Access."));
    Image1->hide();
    Image2->show();
    outcome_ = level == 1 ? Outcome::Level1 : Outcome::Level2;
    ctx_.clock().wait(1900);
    if (mainPicture_)
        mainPicture_->show();
    accept();
}

// The outcome must be set first, and the base class called by name: this class's reject() goes
// through Command1_Click, which does nothing once the outcome is settled, so the window would stay
// open.
void frmPassWord::endProgram() {
    outcome_ = Outcome::EndProgram;
    QDialog::reject();
}

void frmPassWord::Command1_Click() {
    if (outcome_ == Outcome::Waiting)
        endProgram();
}

void frmPassWord::reject() {
    // Esc and every other way of leaving without a login end the program.
    Command1_Click();
}

// After a login the outcome is already settled, so closing then leaves it as it is.
void frmPassWord::closeEvent(QCloseEvent* event) {
    if (outcome_ == Outcome::Waiting)
        endProgram();
    event->accept();
}

Flow ShowLogin(AppContext& ctx, QWidget* mainPicture, QWidget* parent,
               std::function<void()> onLevel2) {
    frmPassWord login(ctx, mainPicture, parent, std::move(onLevel2));
    // Form_Load can settle the outcome before the window is shown, as with a refused password
    // file; then it is not shown at all.
    if (login.outcome() == frmPassWord::Outcome::Waiting)
        ctx.dialogs().execModal(&login);
    switch (login.outcome()) {
    case frmPassWord::Outcome::Level1:
    case frmPassWord::Outcome::Level2:
        return Flow::Continue;
    // A window that closed while still Waiting counts as no login, so the program goes on only
    // after a level was granted.
    case frmPassWord::Outcome::Waiting:
    case frmPassWord::Outcome::EndProgram:
        break;
    }
    return Flow::EndProgram;
}

} // namespace bv
