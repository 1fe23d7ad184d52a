#pragma once

#include "core/listrules.h"
#include "core/windows/windowtables.h"
#include "namesfile/namesstate.h"

#include <QMainWindow>
#include <array>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace bv::platform {
class GridControl;
}

namespace bv::names {

// "Lists of Kellory": the contacts in a grid, on paper, in text files and on
// the clipboard, the deleted names, the e-mail addresses and the analysis.
class frmLists : public QMainWindow {
    Q_OBJECT
public:
    explicit frmLists(NamesContext& nc, QWidget* parent = nullptr);

    // The load: the file opened, the grid of all contacts.
    void Form_Load();

    void mnuTopMenu_Opening(); // "&Master Lists", "O&ther Lists", "&GoTo"
    void mnuPrint_Opening();
    void mnuDisplayAll_Click();
    void mnuDisplayCodes_Click();
    void mnuPrintList_Click(int list); // 1..3
    void mnuAsciiFile_Click(int kind); // 1..3
    void mnuBrowse_Click();
    void mnuDeletedStudents_Click();
    void mnuEmailASCII_Click();
    void mnuEmailDisplayPrint_Click();
    void mnuRecordAnalysis_Click();
    void mnuFonts_Click();
    void mnuNudge_Click();
    void cmdOk_Click();     // the code panel
    void cmdCancel_Click(); // the code panel
    void cmdOk2_Click();    // the Display/Print panel
    // A click on a grid row: that contact in the record window.
    void gridRowClicked(int row);
    void CloseListsWindow();

    QAction* menuAction(const QString& name) const { return menus_.action(name); }

    platform::GridControl* ListViewStudents = nullptr; // "ID Number", "Name", "Code"
    QGroupBox* fraCodes = nullptr;
    QRadioButton* optAnd = nullptr;
    QRadioButton* optOr = nullptr;
    std::array<QLineEdit*, 4> txtCode{};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QGroupBox* fraDisplayPrint = nullptr;
    QRadioButton* optDisplay = nullptr;
    QRadioButton* optPrint = nullptr;
    QPushButton* cmdOk2 = nullptr;
    QListWidget* lstDeleted = nullptr;
    QListWidget* lstEMail = nullptr;
    QPushButton* cmdEsc = nullptr;

    QString ListMode;

signals:
    // The window closed: back to the record window (CallerCode "S") or the main window.
    void closedToRecords();
    void closedToMain();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildControls();
    void ShowCodePanel(bool show);
    void hideResults();
    void fillGrid(const CodeSelection* selection);
    bool chooseFont(int jobId, const QString& fontName, double fontSize);
    void setCodeBoxColours(QLineEdit* box, bool focused);

    NamesContext& nc_;
    MenuSet menus_;
    QString DeletedListKind;
    bool closing_ = false;
};

} // namespace bv::names
