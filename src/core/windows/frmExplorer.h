#pragma once

#include "core/appcontext.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

namespace bv {

class Navigator;

// "Brelvano Explorer": drives, folders and files, and a search for files
// below a folder. The main window's import picks a CSV file with it (modal,
// HandOverValue 65); the lists window opens it as a file finder.
class frmExplorer : public QDialog {
    Q_OBJECT
public:
    static constexpr int ImportMode = 65;
    // The most entries the found list holds.
    static constexpr int MostFound = 32767;

    explicit frmExplorer(AppContext& ctx, QWidget* parent = nullptr);

    static void registerWith(Navigator& navigator, AppContext& ctx);
    // The import's pick: HandOverValue 65 while shown. The chosen file's full
    // path; empty when none was chosen.
    static QString pickImportFile(AppContext& ctx, QWidget* parent = nullptr);

    // Import mode: the chosen file's name in upper case, and its full path.
    QString ImportFileName;
    QString ImportFilePath;

    QLineEdit* txtSearchSpec = nullptr;
    QComboBox* drvList = nullptr;
    QListWidget* dirList = nullptr;
    QListWidget* filList = nullptr;
    QListWidget* lstFoundFiles = nullptr;
    QLabel* lblCount = nullptr;
    QLabel* lblfound = nullptr;
    QLabel* lblCriteria = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdExit = nullptr;
    QWidget* picControls = nullptr; // drives, folders and files
    QWidget* picResults = nullptr;  // the found files

    // The folder list's path and the entry selected in it.
    QString dirPath() const { return dirPath_; }
    QString dirSelected() const;
    void setDirPath(const QString& path);
    void drvList_Change();
    void dirList_LostFocus();
    void filList_DblClick(QListWidgetItem* item);
    void cmdSearch_Click();
    void cmdExit_Click();
    bool searching() const { return searchFlag_; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillDrives();
    void fillFiles();
    QStringList patterns() const;
    // false once the search is to end (the list is full).
    bool searchFolder(const QString& folder);
    void reset();
    void leaving();

    AppContext& ctx_;
    bool importMode_ = false;
    QString dirPath_;
    bool searchFlag_ = false;
    bool listFull_ = false;
    bool left_ = false;
};

} // namespace bv
