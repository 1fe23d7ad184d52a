#pragma once

#include "core/appcontext.h"
#include "office/restore.h"

#include <QSize>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace bv {

class Navigator;

// "BackUp & Restore for <year>": backs the school's files up into a special
// folder on a chosen disc or folder, and restores such backups. Once the
// program's files are closed for either, every way out ends the program.
class frmBackUp : public QWidget {
    Q_OBJECT
public:
    explicit frmBackUp(AppContext& ctx, QWidget* parent = nullptr);
    static void registerWith(Navigator& navigator, AppContext& ctx,
                             std::function<void()> endProgram);

    void cmdBackUp_Click();
    void cmdRestore_Click();
    void cmdCancel_Click();
    void Command1_Click();
    void lstFolders_DblClick(int row);
    void lstFolders_Backspace();

    QPushButton* cmdBackUp = nullptr;
    QPushButton* cmdRestore = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* Command1 = nullptr;
    QListWidget* lstFolders = nullptr;
    QProgressBar* pbr = nullptr;
    QLabel* lblPatient = nullptr;
    QLabel* lblAdvice = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;

    // For tests: handed to each restore run.
    RestoreFault restoreFault;

    // lblPatient's caption while a backup runs.
    static inline const QString PatientText = QStringLiteral("Please, be patient.  Thank you.");

signals:
    void programEnd();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    // The folder chosen for a backup or restore; nullopt = none (Cancel).
    std::optional<QString> chooseFolder(const QString& title);
    bool onDataFolderDisc(const QString& folder) const;
    void stopHere(bool beep);
    void restoreDeclined();
    void closeProgramFiles();
    void endProgram();
    void leave();
    void backupFailed(const QString& file, const QString& reason, const QString& special);
    void listFolders(const QString& folder, const QStringList& headings);
    void showFolderList();
    void restoreFolder(const QString& folder);
    // Takes the names-file program's lock for a plan that restores its files;
    // false after the box saying that program is open (or that it can not be
    // told): nothing is restored.
    bool namesFileProgramClosed(const RestorePlan& plan, platform::FolderLock& lock);
    QString confirmText(BackupKind kind, const BackupLogRecord& log) const;
    // Where a kind's files go, as the confirmations say it.
    QString targetText(BackupKind kind) const;

    AppContext& ctx_;
    QString lastTarget_;
    QString advice_;
    bool started_ = false;
    bool leaving_ = false;
    bool ended_ = false;
    int stage_ = 1;
    QStringList listed_; // full path of each list row; empty for the heading lines
    QString logPath_;    // the first chosen folder's log, kept for the window's life
    QSize sizeBeforeRestore_; // given back when a restore is declined
};

} // namespace bv
