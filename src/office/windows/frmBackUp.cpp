/*
 * Leads the user through a backup or a restore as a chain of questions, where a refusal or a no
 * stops the chain. A backup asks for a disc, a new folder name and a confirmation, then copies; a
 * restore asks for a disc, lists its folders, and a double-click leads on to restoreFolder.
 * closeProgramFiles is the dividing line: before it the user can go back to the main window, after
 * it the record files are closed and the window can only end the program. listed_ holds the path
 * behind each row of the list, and stage_ is 1 until a folder has been picked from it.
 */
#include "office/windows/frmBackUp.h"

#include "core/access.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/windows/controlevents.h"
#include "core/windows/navigator.h"
#include "core/windows/waitcursor.h"
#include "office/backup.h"
#include "office/mainmenu.h"
#include "office/windows/leavetomain.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStorageInfo>

#include <algorithm>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

// Mounted volumes a person can carry away: those the desktop mounts for
// removable discs.
QStringList RemovableVolumes() {
    QStringList out;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        // The mount point decides, not the hardware: a writable volume at /media/disk/STICK is
        // offered, while / and /home are not. A disc mounted read only is left out, for the
        // restore's list as well.
        if (v.isValid() && v.isReady() && !v.isReadOnly() &&
            (root.startsWith(QLatin1String("/media/")) ||
             root.startsWith(QLatin1String("/run/media/")) || root.startsWith(QLatin1String("/mnt/"))))
            out << root;
    }
    return out;
}

// A log with neither a date nor a year (an empty file) tells nothing of its backup.
bool LogIsBlank(const BackupLogRecord& log) {
    // Spaces and zero characters both count as blank, and so does an empty text, since all_of over
    // nothing is true.
    const auto blank = [](const QString& text) {
        return std::all_of(text.begin(), text.end(),
                           [](QChar c) { return c == QLatin1Char(' ') || c.isNull(); });
    };
    return blank(log.BackupDate) && blank(log.Year);
}

} // namespace

void frmBackUp::registerWith(Navigator& navigator, AppContext& ctx,
                             std::function<void()> endProgram) {
    // endProgram is copied into the factory, so it lives on after this call. The context is held
    // by reference and must outlive the navigator's use of the factory.
    navigator.registerWindow(QStringLiteral("frmBackUp"), [&ctx, endProgram] {
        auto* w = new frmBackUp(ctx);
        // The window is also the context object of the connection, so the connection goes when the
        // window does. An empty endProgram is allowed and does nothing.
        QObject::connect(w, &frmBackUp::programEnd, w, [endProgram] {
            if (endProgram)
                endProgram();
        });
        return w;
    });
}

void frmBackUp::Form_Load() {
    const ProgramState& st = ctx_.state;
    setWindowTitle(QStringLiteral("BackUp & Restore for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    Label5->setText(QStringLiteral("Your Data File Path = ") +
                    QDir::toNativeSeparators(st.folders.YearStudioFolder));
    // The advice is worked out at load but shown only once the backup's target has been settled.
    advice_ = BackupAdvice(ctx_.clock().today());
    const QStringList volumes = RemovableVolumes();
    // The folder chooser opens here the first time: at the first removable volume, or at the home
    // folder when there is none.
    lastTarget_ = volumes.isEmpty() ? QDir::homePath() : volumes.first();
}

std::optional<QString> frmBackUp::chooseFolder(const QString& title) {
    // The volumes are read again at each call, so a disc put in after the window opened is offered
    // too.
    QStringList offered = RemovableVolumes();
    // The last target may be a plain folder or a disc since removed; it is added only when the
    // list does not hold it already.
    if (!offered.contains(lastTarget_))
        offered << lastTarget_;
    const std::optional<QString> chosen = ctx_.dialogs().folderName(title, lastTarget_, offered);
    // A blank answer counts as a cancel. lastTarget_ is left to the callers, which set it only
    // after their own checks of the folder.
    if (!chosen || chosen->trimmed().isEmpty())
        return std::nullopt;
    return QDir::cleanPath(*chosen);
}

// A target on the same disc as the data is no backup to carry away.
bool frmBackUp::onDataFolderDisc(const QString& folder) const {
    const QStorageInfo target(folder);
    const QStorageInfo data(ctx_.state.folders.DataRoot);
    // When either volume can not be determined the answer is false, and the target is treated as
    // another disc.
    return target.isValid() && data.isValid() && target.device() == data.device() &&
           target.rootPath() == data.rootPath();
}

// A restore declined before anything was copied: the window as it was
// before "Start Restore" (once files were restored, only Cancel, which ends
// the program).
void frmBackUp::restoreDeclined() {
    lstFolders->hide();
    lblPatient->hide();
    if (started_) {
        cmdCancel->show();
        return;
    }
    lstFolders->clear();
    listed_.clear();
    // Back at stage 1, the next double-click on a special folder opens it instead of trying to
    // restore it.
    stage_ = 1;
    logPath_.clear();
    QFont plain = lblPatient->font();
    plain.setBold(false);
    lblPatient->setFont(plain);
    lblPatient->setText(PatientText);
    cmdBackUp->show();
    cmdRestore->show();
    cmdCancel->show();
    if (sizeBeforeRestore_.isValid())
        resize(sizeBeforeRestore_);
}

// A refused or declined step: only Cancel is left.
void frmBackUp::stopHere(bool beep) {
    if (beep)
        ctx_.dialogs().beep();
    // The backup and restore buttons were hidden when the step began and stay hidden, so the user
    // has to leave the window to start over.
    cmdCancel->show();
}

// Both record files are let go before a backup copies them or a restore replaces them. A second
// restore in the same session calls this again, which changes nothing more.
void frmBackUp::closeProgramFiles() {
    FileState& files = ctx_.state.files;
    files.StudentFile.reset();
    files.FamilyFile.reset();
    // From now on Cancel ends the program instead of returning to a main window whose record files
    // are closed.
    started_ = true;
}

void frmBackUp::endProgram() {
    if (ended_)
        return;
    // Set before the signal goes out, so that a close or a second call made while its receivers
    // run does not emit it again.
    ended_ = true;
    hide();
    emit programEnd();
}

void frmBackUp::leave() {
    if (leaving_)
        return;
    // Set before leaving, so that a close of this window on the way is accepted by closeEvent
    // instead of being turned into another Cancel.
    leaving_ = true;
    LeaveToMainWindow(ctx_, this, QStringLiteral("frmBackUp"));
}

void frmBackUp::cmdCancel_Click() {
    if (!started_) {
        leave();
        return;
    }
    auto& d = ctx_.dialogs();
    d.beep();
    // This box tells and does not ask: its answer is not used, and the program ends whatever is
    // pressed.
    d.message(QStringLiteral("End Brelvano"), QStringLiteral("This will end your Brelvano session."));
    d.beep();
    endProgram();
}

void frmBackUp::Command1_Click() {
    ShowHelpTopic(ctx_, help::BackUpAndRestore);
}

void frmBackUp::closeEvent(QCloseEvent* event) {
    // A close that neither leave nor endProgram began is refused and handled as Cancel, so the
    // window can not vanish while the program has its record files closed.
    if (!leaving_ && !ended_) {
        event->ignore();
        cmdCancel_Click();
        return;
    }
    event->accept();
}

// --- Backup ----------------------------------------------------------------------

void frmBackUp::backupFailed(const QString& file, const QString& reason, const QString& special) {
    // Nothing already copied is removed. The program has to end here because its record files are
    // closed by now, and the callers return straight after this call.
    const QString& n = ctx_.state.CrLf;
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Backup Problem"),
        QStringLiteral("Brelvano could not back up ") + file + QStringLiteral(".") + n + n + reason +
            n + n + QStringLiteral("What was copied so far stays in ") +
            QDir::toNativeSeparators(special) +
            QStringLiteral(", but it is not a whole backup and has no log.") + n + n +
            QStringLiteral("Brelvano will now terminate."),
        Icon::Critical, Buttons::OK, 1, true});
    endProgram();
}

void frmBackUp::cmdBackUp_Click() {
    ProgramState& st = ctx_.state;
    auto& d = ctx_.dialogs();
    const QString& n = st.CrLf;
    // The stamp is taken once, so a backup that runs past midnight carries one date throughout.
    const QString stamp = BackupDateStamp(ctx_.clock().today());
    // The buttons are hidden before the first question, so that a second backup or a restore can
    // not be started while this one is asking.
    cmdBackUp->hide();
    cmdRestore->hide();
    cmdCancel->hide();
    st.print.MsgAnswer = 0;

    const std::optional<QString> chosen = chooseFolder(QStringLiteral("Backup to What Drive?"));
    if (!chosen) {
        d.beep();
        leave();
        return;
    }
    const QFileInfo where(*chosen);
    // The target must be there and be writable. The restore asks only that its folder exists,
    // because it just reads from it.
    if (!where.isDir() || !where.isWritable()) {
        DataEntryProblem(ctx_, QStringLiteral("That appears to be an incorrect drive designation."));
        stopHere(true);
        return;
    }
    const QString drive = QDir::toNativeSeparators(*chosen);
    const bool sameDisc = onDataFolderDisc(*chosen);
    // The question is put only for a target on the data's own disc. Anything but a Yes stops the
    // backup.
    if (sameDisc &&
        d.message(MessageSpec{
            QStringLiteral("Backup Drive C?"),
            QStringLiteral("Are you absolutely certain that you want to place your backup files on "
                           "Drive C:?") +
                n + n +
                QStringLiteral("(We do not recommend backing up to Drive C if that is your local "
                               "hard drive.)"),
            Icon::Critical, Buttons::YesNo, 1, false}) != Answer::Yes) {
        stopHere(true);
        return;
    }
    // Remembered only after the checks, so the next chooser opens at a folder that was accepted.
    lastTarget_ = *chosen;

    const std::optional<QString> typed = d.input(platform::InputSpec{
        QStringLiteral("Backup to What Path? | Create A Special Folder"),
        QStringLiteral("Enter a BackUp Folder (Special Folder), max of 20 characters. (Assume from "
                       "Root Directory; don't include the \\.)") +
            n + n + QStringLiteral("Can not use these characters , . / \\ | ? * : ; [ ] + = ) \"") +
            n + n + QStringLiteral("For example:") + n + n +
            QStringLiteral("[Tue 4-4 PM Studio 1]  or  [At Home Tue 3-7 AM]") + n +
            QStringLiteral("or  [Summer]  or  [Friday Night 10-13]."),
        QString()});
    if (!typed) { // Cancel or Esc: the backup ends, as at the drive question, with no box
        leave();
        return;
    }
    const SpecialFolderName name = CheckSpecialFolderName(*typed);
    // The name may be used only when there is no refusal, so this test has to come before the path
    // is built.
    if (!name.refusal.isEmpty()) {
        DataEntryProblem(ctx_, name.refusal);
        stopHere(false);
        return;
    }
    const QString special = QDir(*chosen).filePath(name.name);
    // This form, with native separators and one at the end, is for the boxes only; the backup
    // itself is given the plain path.
    const QString specialShown = QDir::toNativeSeparators(special) + QDir::separator();
    // An existing folder is refused even when it is empty, so files of two backups never mix in
    // one special folder.
    if (QFileInfo::exists(special)) {
        d.message(MessageSpec{QStringLiteral("Backup Problem"),
                              QStringLiteral("Sorry, the folder, ") + specialShown +
                                  QStringLiteral(", already exists.") + n + n +
                                  QStringLiteral("You must create a unique path name, not one that "
                                                 "is already present on your ") +
                                  drive + QStringLiteral(" drive."),
                              Icon::Critical, Buttons::OK, 1, true});
        stopHere(false);
        return;
    }
    // On the data's own disc there is nothing to put in, so the box is skipped.
    if (!sameDisc &&
        d.message(MessageSpec{QStringLiteral("Brelvano Backup"),
                              QStringLiteral("Make sure you have a disk in Drive ") + drive +
                                  QStringLiteral(", then click OK."),
                              Icon::None, Buttons::OKCancel, 1, false}) != Answer::OK) {
        stopHere(true);
        return;
    }
    lblPatient->show();
    lblAdvice->setText(advice_);
    // Location 2 in the year 2009 reads "2, 2009" in the boxes that follow.
    const QString where2 = QString::number(st.folders.CurrentLocation) + QStringLiteral(", ") +
                           st.folders.CurrentYear;
    // This is the last question before anything is written: up to here not even the special folder
    // has been made.
    if (d.message(MessageSpec{
            QStringLiteral("Brelvano Backup - Please Read Carefully!"),
            QStringLiteral("Brelvano is ready to backup all STUDENT, INCOME, EXPENSE, and PAYROLL") +
                n + QStringLiteral("data files in Location (Studio) ") + where2 +
                QStringLiteral(".") + n + n + QStringLiteral("It will back them up to: ") +
                QDir::toNativeSeparators(name.name) + QDir::separator() +
                QStringLiteral(" on Drive ") + drive,
            Icon::None, Buttons::OKCancel, 1, false}) != Answer::OK) {
        stopHere(true);
        return;
    }

    // From here every way out ends the program.
    closeProgramFiles();
    WaitCursor cursor;
    pbr->setRange(0, 100);
    pbr->setValue(3);
    pbr->show();
    // Each copying step reports through this one callback, on the bar's scale of 0 to 100.
    const auto bar = [this](int v) { pbr->setValue(v); };

    // One object serves all the steps: it keeps the target and the stamp, and after a step that
    // returns false it says which file failed and why.
    Backup backup(st.folders.DataRoot, st.folders.YearStudioFolder, special, stamp);
    if (!backup.makeSpecialFolder())
        return backupFailed(backup.problemFile(), backup.problemReason(), special);
    // The clock starts after the special folder is made, so the minutes shown begin with the
    // copying of the location's files.
    const QDateTime start = ctx_.clock().now();
    if (!backup.backUpLocation(bar))
        return backupFailed(backup.problemFile(), backup.problemReason(), special);
    // The wait cursor is taken back by hand, because the boxes that follow come while this object
    // is still alive.
    cursor.restore();
    d.beep();
    pbr->setValue(0);
    ctx_.clock().wait(1200);

    int minutes = BackupMinutes(start, ctx_.clock().now());
    d.beep();
    if (d.message(MessageSpec{QStringLiteral("Brelvano BackUp"),
                              QStringLiteral("Brelvano has just backed up data files in Location ") +
                                  where2 + QStringLiteral(".") + n + n +
                                  QStringLiteral("The backup took less than ") +
                                  QString::number(minutes) + MinutesWord(minutes) + n + n +
                                  QStringLiteral("Would you like to backup your Music data files?"),
                              Icon::Question, Buttons::YesNo, 1, false}) == Answer::Yes) {
        WaitCursor busy;
        if (!backup.backUpMusic(bar))
            return backupFailed(backup.problemFile(), backup.problemReason(), special);
        // Taken back inside the block for the same reason: the box below is shown before the block
        // ends.
        busy.restore();
        d.message(QStringLiteral("Brelvano BackUp"),
                  QStringLiteral("Brelvano has just backed up your Music files."));
    }
    pbr->setValue(0);
    if (d.message(MessageSpec{QStringLiteral("Brelvano BackUp"),
                              QStringLiteral("Finally, do you want to backup your Kellory data files?"),
                              Icon::Question, Buttons::YesNo, 1, false}) == Answer::Yes) {
        WaitCursor busy;
        if (!backup.backUpNamesFile(bar))
            return backupFailed(backup.problemFile(), backup.problemReason(), special);
    }
    // The log comes last, after all the parts the user asked for. A backup that fails while
    // copying has none, and the restore takes a missing log as a sign that the backup may be
    // incomplete.
    if (!backup.writeLog(st.folders.CurrentYear, st.folders.CurrentLocation))
        return backupFailed(backup.problemFile(), backup.problemReason(), special);
    pbr->setValue(100);
    d.beep();
    pbr->hide();

    // Counted from the same start as before, so it takes in the optional parts and also the time
    // the questions stood open.
    minutes = BackupMinutes(start, ctx_.clock().now());
    d.message(QStringLiteral("End Brelvano"),
              QStringLiteral("Brelvano has just backed up all data files as requested in Location ") +
                  where2 + QStringLiteral(".") + n + n +
                  QStringLiteral("The complete backup took less than ") + QString::number(minutes) +
                  MinutesWord(minutes) + n + n +
                  QStringLiteral("Thank you for Backing Up!  This will end your Brelvano session."));
    if (UploadReminderDue(ctx_)) {
        d.beep();
        d.message(MessageSpec{
            QStringLiteral("Reminder"),
            QStringLiteral("You created a Credit Card or EFT Transaction file today.") + n + n +
                QStringLiteral("Don't forget to upload it.") + n + n +
                QStringLiteral("Do you want Brelvano to continue to remind you about this today."),
            Icon::Critical, Buttons::YesNo, 1, false});
    }
    endProgram();
}

// --- Restore ---------------------------------------------------------------------

void frmBackUp::cmdRestore_Click() {
    auto& d = ctx_.dialogs();
    // The size is kept only while no restore has run. restoreDeclined puts it back when the window
    // returns to its first state.
    if (!started_)
        sizeBeforeRestore_ = size();
    // The list and listed_ are emptied together, because a row number in one is used as the index
    // into the other.
    lstFolders->clear();
    listed_.clear();
    cmdRestore->hide();
    // The bold font and the new text last until restoreDeclined undoes them, which it does only
    // while nothing has been restored.
    QFont bold = lblPatient->font();
    bold.setBold(true);
    lblPatient->setFont(bold);
    lblPatient->setText(QStringLiteral("R E S T O R I N G"));
    lblPatient->show();
    cmdCancel->hide();
    cmdBackUp->hide();

    const std::optional<QString> chosen = chooseFolder(QStringLiteral("Restore from What Drive?"));
    if (!chosen) {
        d.beep();
        leave();
        return;
    }
    if (!QFileInfo(*chosen).isDir()) {
        DataEntryProblem(ctx_, QStringLiteral("Incorrect Drive designation."));
        stopHere(false);
        return;
    }
    // Set before the folders are listed, so a restore begun again after a refusal opens its
    // chooser at this disc.
    lastTarget_ = *chosen;
    d.message(QStringLiteral("Brelvano Restore"), QStringLiteral("Make sure that you have a disk in Drive ") +
                                                      QDir::toNativeSeparators(*chosen) +
                                                      QStringLiteral("."));
    stage_ = 1;
    listFolders(*chosen, {QStringLiteral("             Double-click the Folder from"),
                          QStringLiteral("              which you wish to Restore."),
                          QStringLiteral("   (or click here, then Backspace to abort)"),
                          QStringLiteral(" ")});
}

void frmBackUp::listFolders(const QString& folder, const QStringList& headings) {
    WaitCursor cursor;
    lstFolders->clear();
    listed_.clear();
    // Each heading puts an empty path into listed_, which keeps rows and indexes equal. With four
    // headings the first folder is row 4 and its path is listed_[4].
    for (const QString& h : headings) {
        lstFolders->addItem(h);
        ControlEvents::MarkHeadingLine(lstFolders->item(lstFolders->count() - 1));
        listed_ << QString();
    }
    // Only folders are listed, without "." and "..", sorted by name with no regard to case. A disc
    // without folders leaves just the headings.
    const QFileInfoList subs =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : subs) {
        lstFolders->addItem(QDir::toNativeSeparators(fi.absoluteFilePath()));
        listed_ << fi.absoluteFilePath();
    }
    showFolderList();
    cursor.restore();
    ctx_.dialogs().beep();
}

// The list is the next step: it takes the keys, its first folder current, so
// that Enter chooses as a double-click does.
void frmBackUp::showFolderList() {
    lstFolders->show();
    // A current row that already holds a folder is kept, so the user comes back to the same place
    // after a finished restore. A heading, or no row at all, moves on to the first folder.
    if (lstFolders->currentRow() < 0 || listed_.value(lstFolders->currentRow()).isEmpty()) {
        const auto first = std::find_if(listed_.cbegin(), listed_.cend(),
                                        [](const QString& f) { return !f.isEmpty(); });
        // With four headings, the first path that is not empty is at index 4, so row 4 becomes
        // current. When there are no folders it is row 0, a heading that a double-click refuses.
        lstFolders->setCurrentRow(first == listed_.cend()
                                      ? 0
                                      : static_cast<int>(first - listed_.cbegin()));
    }
    lstFolders->setFocus(Qt::OtherFocusReason);
}

void frmBackUp::lstFolders_Backspace() {
    // Backspace does not abort by itself: it brings out the Cancel button, and the list stays open
    // for a choice.
    cmdCancel->show();
}

void frmBackUp::lstFolders_DblClick(int row) {
    // Heading rows have an empty path and are refused here, like a row outside the list.
    if (row < 0 || row >= listed_.size() || listed_[row].isEmpty()) {
        DataEntryProblem(ctx_, QStringLiteral("You must select a folder from the list."));
        return;
    }
    // This has to be a copy, since listFolders empties listed_ before it reads the folder it was
    // given.
    const QString folder = listed_[row];
    lstFolders->hide();
    // At stage 1 a name that is no backup kind is taken for a special folder and opened one level
    // down. At stage 2 the same name goes on to restoreFolder, which refuses it. A dated folder
    // lying directly on the disc is restored without the extra step.
    if (stage_ == 1 && KindOfBackupFolder(QFileInfo(folder).fileName()) == BackupKind::None) {
        // A special folder: its dated folders are listed.
        stage_ = 2;
        cmdCancel->hide();
        cmdBackUp->hide();
        listFolders(folder, {QStringLiteral("              Double-click the BackUp Folder"),
                             QStringLiteral("              from which you wish to Restore."),
                             QStringLiteral("     (or click here, then Backspace to Cancel)"),
                             QStringLiteral(" ")});
        return;
    }
    // Set before the call, because restoreDeclined may put stage_ back to 1 and a later assignment
    // would undo that.
    stage_ = 2;
    restoreFolder(folder);
}

QString frmBackUp::targetText(BackupKind kind) const {
    const ProgramState& st = ctx_.state;
    switch (kind) {
    case BackupKind::Location:
        return QStringLiteral("These files will be restored to your current year and studio, "
                              "which is:") +
               st.CrLf + YearAndStudioText(st) + QStringLiteral(".");
    case BackupKind::Music:
        return QStringLiteral("These files will be restored to your Music folder.");
    case BackupKind::NamesFile:
        return QStringLiteral("These files will be restored to your Kellory folder.");
    // This is the data folder's text. A folder of no known kind never gets this far, as
    // restoreFolder turns it away first.
    default:
        return QStringLiteral("These files will be restored to your BVW folder.");
    }
}

QString frmBackUp::confirmText(BackupKind kind, const BackupLogRecord& log) const {
    const QString& n = ctx_.state.CrLf;
    // Only a location's files belong to one year and studio. The log's values are shown beside the
    // current ones, so the user can notice that a backup from another year or studio is about to
    // go over the present files.
    if (kind == BackupKind::Location) {
        return QStringLiteral("Brelvano is about to restore files that were backed up on ") +
               log.BackupDate + QStringLiteral(".") + n + n +
               QStringLiteral("The files are from the year ") + log.Year + QStringLiteral(", Studo ") +
               QString::number(log.Location) + QStringLiteral(".") + n + n + targetText(kind) + n +
               n + QStringLiteral("Are you absolutely certain that this is what you want to do?");
    }
    QString opening;
    switch (kind) {
    case BackupKind::Music:
        opening = QStringLiteral("Brelvano is about to restore Music files that were backed up on ");
        break;
    case BackupKind::NamesFile:
        opening = QStringLiteral("Brelvano is about to restore Kellory files that were backed up on ");
        break;
    default:
        opening = QStringLiteral("Brelvano is about to restore BVW files that were backed up on ");
        break;
    }
    return opening + log.BackupDate + QStringLiteral(".") + n + targetText(kind) + n + n +
           QStringLiteral("Are you certain that this is what you want to do?");
}

bool frmBackUp::namesFileProgramClosed(const RestorePlan& plan, platform::FolderLock& lock) {
    const QString& n = ctx_.state.CrLf;
    const platform::FolderLock::Result result = KeepNamesFileProgramOut(plan, lock);
    // The lock belongs to the caller, so it is still held after this returns. A plan that leaves
    // the names file alone gives Locked as well and passes.
    if (result == platform::FolderLock::Result::Locked)
        return true;
    const QString dataFolder = QDir::toNativeSeparators(plan.dataRoot);
    // Any result besides Locked stops the restore. If the lock file can not be opened, nobody
    // knows whether the other program runs, and that is handled as if it did.
    const QString text =
        result == platform::FolderLock::Result::Held
            ? QStringLiteral("Kellory, the names file program, is open on this data folder:") + n +
                  n + dataFolder + n + n +
                  QStringLiteral("It keeps the Kellory files open and would write its records "
                                 "back over the restored ones.") +
                  n + n +
                  QStringLiteral("Nothing was restored.  Close Kellory, then start the restore "
                                 "again.")
            : QStringLiteral("Brelvano can not tell whether Kellory, the names file program, is "
                             "open on this data folder: its lock file") +
                  n + n + QDir::toNativeSeparators(lock.path()) + n + n +
                  QStringLiteral("can not be opened (") + lock.error() + QStringLiteral(").") + n +
                  n + QStringLiteral("Nothing was restored.");
    ctx_.dialogs().message(MessageSpec{QStringLiteral("Brelvano Restore"), text,
                                       Icon::Exclamation, Buttons::OK, 1, true});
    return false;
}

// The refusals and questions come in order, and until the last Yes the live files are left as they
// were. A folder of the wrong kind brings the list back; the other refusals go through
// restoreDeclined.
void frmBackUp::restoreFolder(const QString& folder) {
    ProgramState& st = ctx_.state;
    auto& d = ctx_.dialogs();
    const QString& n = st.CrLf;
    const BackupKind kind = KindOfBackupFolder(QFileInfo(folder).fileName());
    if (kind == BackupKind::None) {
        DataEntryProblem(ctx_, QStringLiteral("That folder is not a Brelvano backup folder."));
        cmdCancel->show();
        showFolderList();
        return;
    }
    // The data folder holds the passwords.
    if (kind == BackupKind::DataFolder && st.access.AccessLevel < 2) {
        Level2RequiredMessage(ctx_);
        restoreDeclined();
        return;
    }
    // The plan settles which files go where without copying any, and the later checks and the
    // restore all work from this one plan.
    const RestorePlan plan = PlanRestore(kind, folder, st.folders);
    if (!plan.refusal.isEmpty()) {
        d.message(MessageSpec{QStringLiteral("Brelvano Restore"),
                              QStringLiteral("Brelvano will not restore this folder:") + n + n +
                                  plan.refusal + n + n + QStringLiteral("Nothing was restored."),
                              Icon::Critical, Buttons::OK, 1, true});
        restoreDeclined();
        return;
    }
    // The names-file program would write its contacts back over the restored
    // ones: its folder is restored only while it is closed, and it can not
    // start until this restore is done (the lock goes with this call).
    platform::FolderLock namesFileLock;
    if (!namesFileProgramClosed(plan, namesFileLock)) {
        restoreDeclined();
        return;
    }
    // A damaged record file would take the place of a good one, and be met only
    // at the next start: said, and restored only when the user says so.
    if (const QList<RestoreProblem> damaged = DamagedRecordFiles(plan); !damaged.isEmpty()) {
        QString text = damaged.size() == 1
                           ? QStringLiteral("A record file of this backup is damaged:")
                           : QStringLiteral("%1 record files of this backup are damaged:")
                                 .arg(damaged.size());
        for (const RestoreProblem& p : damaged)
            text += n + n + p.file + n + QStringLiteral("(") + p.reason + QStringLiteral(")");
        text += n + n +
                (damaged.size() == 1
                     ? QStringLiteral("Restoring it puts the damaged file in place of yours.")
                     : QStringLiteral("Restoring it puts the damaged files in place of yours.")) +
                n + n +
                QStringLiteral("Do you want to restore this backup anyway?  No restores nothing.");
        d.beep();
        // Only a Yes goes on, and it does not replace the confirmation below, which is still
        // asked.
        if (d.message(MessageSpec{QStringLiteral("Damaged Backup"), text, Icon::Exclamation,
                                  Buttons::YesNo, 2, false}) != Answer::Yes) {
            restoreDeclined();
            return;
        }
    }
    if (logPath_.isEmpty())
        logPath_ = BackupLogPath(folder);
    QString logProblem;
    const std::optional<BackupLogRecord> log = ReadBackupLog(logPath_, &logProblem);

    // Without a whole log, or with one that holds nothing, the backup's date,
    // year and studio are not known: the one box says so, and where the files
    // would go.
    const QString logShown = QDir::toNativeSeparators(logPath_);
    QString unknown;
    // The order of these tests matters. A damaged or unreadable log also gives no record, so the
    // problem text is looked at first, or such a log would be reported as missing. The blank test
    // reads the record and may come only after the test that there is one.
    if (!logProblem.isEmpty())
        unknown = QStringLiteral("The log of this backup (") + logShown + QStringLiteral(") ") +
                  logProblem + QStringLiteral(", so the backup may be incomplete.");
    else if (!log)
        unknown = QStringLiteral("This backup has no log (") + logShown +
                  QStringLiteral("), so it may be incomplete.");
    else if (LogIsBlank(*log))
        unknown = QStringLiteral("The log of this backup (") + logShown +
                  QStringLiteral(") is empty, so the backup may be incomplete.");
    // The record is read only when unknown is empty, and that is so only when there is a log with
    // something in it.
    const MessageSpec confirm =
        unknown.isEmpty()
            ? MessageSpec{QStringLiteral("Please Confirm Restore"), confirmText(kind, *log),
                          Icon::Question, Buttons::YesNo, 2, false}
            : MessageSpec{QStringLiteral("Please Confirm Restore"),
                          unknown + n + n + targetText(kind) + n + n +
                              QStringLiteral("Are you certain that you want to restore it?"),
                          Icon::Exclamation, Buttons::YesNo, 2, false};
    d.beep();
    if (d.message(confirm) != Answer::Yes) {
        restoreDeclined();
        return;
    }

    // From here every way out ends the program.
    closeProgramFiles();
    pbr->setValue(0);
    pbr->show();
    RestoreProblem problem;
    // Seconds are included, so two restores in one session keep their replaced files in different
    // folders. The time is written with dots, 9:07:40 as 09.07.40, because Windows allows no colon
    // in a folder name.
    const QString stamp = ctx_.clock().now().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    const bool ok = RunRestore(
        plan, stamp,
        [this](int done, int total) {
            // The total comes with each report, so the range is set each time before the value.
            // The backup's scale of 0 to 100 does not apply here: the bar counts to the restore's
            // own total.
            pbr->setRange(0, total);
            pbr->setValue(done);
        },
        &problem, restoreFault);
    pbr->setValue(0);
    pbr->hide();
    if (!ok) {
        // The marker tells the two failures apart. It is written once the staging copies are
        // complete, so if it is there some live files may already be exchanged and the next start
        // finishes the work. Without it no live file has been moved.
        const bool marked = QFileInfo::exists(QDir(st.folders.DataRoot).filePath(RestoreMarkerName));
        d.message(MessageSpec{
            QStringLiteral("Restore Problem"),
            QStringLiteral("Brelvano could not restore ") + problem.file + QStringLiteral(".") + n +
                n + problem.reason + n + n +
                (marked ? QStringLiteral("Brelvano will finish this restore when it starts again.")
                        : QStringLiteral("Your files were left as they were.")) +
                n + n + QStringLiteral("Brelvano will now terminate."),
            Icon::Critical, Buttons::OK, 1, true});
        endProgram();
        return;
    }
    // For another folder the same list is shown again. started_ stays true, so a later refusal
    // leaves only Cancel, and that ends the program. The names file lock goes as this call returns
    // and is asked for anew by the next restore.
    if (d.message(MessageSpec{QStringLiteral("Brelvano Restore (More?)"),
                              QStringLiteral("Done.  Do you want to restore more files?"),
                              Icon::Question, Buttons::YesNo, 1, false}) == Answer::Yes) {
        showFolderList();
        return;
    }
    d.message(QStringLiteral("Restore Completed"),
              QStringLiteral("Brelvano will now close so that your system can re-set these newly "
                             "restored data files."));
    cmdCancel->show();
    lblPatient->hide();
    // The record files were closed before the restore, so the program has to end; the next start
    // opens the restored ones.
    endProgram();
}

} // namespace bv
