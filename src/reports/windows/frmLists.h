#pragma once

#include "core/appcontext.h"
#include "core/listrules.h"
#include "core/windows/windowtables.h"

#include <QMainWindow>
#include <QSet>
#include <array>
#include <optional>
#include <vector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;

namespace bv {

namespace platform {
class GridControl;
}
class ControlEvents;
class Navigator;

// The Lists window of the current year and location: the student grid with
// its selection by codes, the code-definition list, the record analysis, and
// the frame of the printed lists, rosters and exports.
class frmLists : public QMainWindow {
    Q_OBJECT
public:
    explicit frmLists(AppContext& ctx, QWidget* parent = nullptr);
    ~frmLists() override;

    // Registers the window as "frmLists", loaded afresh on every opening.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();

    // Opening a top menu clears the display area.
    void mnuMasterStudentLists_Click();
    void mnuOtherLists_Click();
    void mnuGoTo_Click();
    void mnuCopy_Click();
    void mnuPrint_Click();

    void mnuCopyByCodes_Click();
    void mnuCopyAllStudents_Click();
    void mnuDisplayByCodes_Click();
    void mnuDisplayAllStudents_Click();
    void mnuRecordAnalysisCurrent_Click();
    void mnuCodeDefinitionList_Click();
    void mnuSRD_Click();
    void mnuFRD_Click();
    void mnuMainWindow_Click();
    void mnuFontSelection_Click();
    void mnuPrinterAdjustment_Click();
    void mnuForm_Click();
    // frmLists_browse.cpp: the file browser and the explorer; this window waits disabled.
    void mnuBrowse_Click();
    void mnuExplorer_Click();
    void mnuCards_Click(); // both card items open the cards window

    void ListViewStudents_ColumnClick(int column);
    void ListViewStudents_DblClick();
    void ListView1_ColumnClick(int column);
    void txtCodes_GotFocus(int index);
    void txtCodes_LostFocus(int index);
    bool txtCodes_KeyPress(int index, int charCode);
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdCodeList_Click();
    void btnEsc_Click();

    // Master student lists, text files, families and analyses.
    void mnuPrintMaster_Click(int list); // items 1, 2, 3, 5 and 8
    void mnuPrint4_Click();
    void mnuPrintCodeDefinitions_Click(bool nonFamilyOnly); // items 6 and 7
    void mnuAllInfoClipBoard_Click();
    void mnuPrintThisGrid_Click();
    void mnuPrintToFile_Click();
    void mnuAsciiFile_Click(const QString& asciiFileKind);
    void mnuEMailAsciiTextFile_Click();
    void mnuEMailDisplayPrint_Click();
    void mnuNoEMailAddresses_Click();
    void mnuDisplayFamilies_Click();
    void mnuPrintFamilies_Click();
    void mnuCreateFamilyASCIIFile_Click();
    void lst3_DblClick();
    void mnuDeletedFamilies_Click();
    void mnuDeletedList_Click(bool families, bool print);
    void mnuRecordAnalysisByMonth_Click();
    void mnuRegistrationDateAndStudents_Click();
    void mnuStudentsAndHours_Click();
    void mnuStudentsByDayTime_Click();
    void PrintMasterList(const std::optional<CodeSelection>& selection);

    // Class rosters, birthdays and who's-not-here (frmLists_rosters.cpp, _birthdays.cpp).
    void mnuRosters_Click();
    void mnuDisplayClassRoster_Click(bool toClipboard);
    void mnuFileRoster_Click(int layout);
    void mnuRosterPrint_Click();
    void mnuPrntRoster_Click(int layout);
    void mnuClipBoardRoster_Click(int layout);
    void mnuRosterClipboardHelp_Click();
    void lst1_DblClick();
    void Label1_Click();
    void LoadRosterClassList();
    void ClipboardTheRoster();
    void SendAllPrintedRostersToFile();
    void PrintClassRosters();
    void mnuBirthdayList_Click(const QString& listMode); // "DB", "PB", "BL"
    void mnuPrintBirthdaysByClass_Click();
    void cmdPrintLabels_Click();
    void Command1_Click();
    void WhoIsNotHere();
    void cmdPrintNotHereLabels_Click();
    void cmdCancelPrinting_Click();
    int modeCode() const;

    // The four top menus off while the code panel shows (PanelSwitch 1).
    void ShowCodePanel(int panelSwitch);
    void CloseListsWindow();

    const QString& listMode() const { return ListMode; }
    int codesToClipboard() const { return CodesToClipboard; }
    QAction* action(const QString& name) const { return menus_.action(name); }
    QMenu* menu(const QString& name) const { return menus_.menu(name); }

    platform::GridControl* ListViewStudents = nullptr;
    platform::GridControl* ListView1 = nullptr;
    QListWidget* lst1 = nullptr;
    QListWidget* lst2 = nullptr;
    QListWidget* lst3 = nullptr;
    QListWidget* lst4 = nullptr;
    QListWidget* lst5 = nullptr;
    SortedTextList lstSort; // hidden, kept sorted
    QLabel* Label1 = nullptr;
    QLabel* lblComments = nullptr;
    QPushButton* btnEsc = nullptr;
    QGroupBox* fraCodes = nullptr;
    std::array<QLabel*, 4> lblCodes{};
    std::array<QLineEdit*, 4> txtCodes{};
    QGroupBox* fraAndOr = nullptr;
    QRadioButton* optOr = nullptr;
    QRadioButton* optAnd = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdCodeList = nullptr;
    QLabel* lblInstructions = nullptr;
    QGroupBox* Frame3 = nullptr;             // birthday labels
    QGroupBox* frameNotHereLabels = nullptr; // who's-not-here labels
    std::array<QRadioButton*, 5> optType{};
    QPushButton* cmdPrintLabels = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdPrintNotHereLabels = nullptr;
    QPushButton* cmdCancelPrinting = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The student grid hidden, by whatever hides it: what acts on the grid goes with it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void showHelp(int first, int last, const QString& title);
    // Items whose Parts are not built stay disabled whatever the window asks.
    void setItemEnabled(const QString& name, bool on);
    // A menu and its title in the bar.
    void setMenuEnabled(const QString& name, bool on);
    void hideDisplayArea();
    // The student grid or the day-and-time grid placed, emptied and shown; once
    // filled, fitted to its texts (fitGrid).
    void placeGrid(platform::GridControl* grid, int heightTwips);
    void fitGrid(platform::GridControl* grid);
    void fillStudentGrid(const std::optional<CodeSelection>& selection, bool clipboard);
    void studentCountMessage(int count);
    void leaveTo(const QString& callerCode);
    // Lists, exports and analyses (frmLists_master.cpp, _exports.cpp, _families.cpp).
    bool printStart(int jobId, bool copies, const QString& font, double size);
    bool AskSelectedCodesOnly();
    void PrintMasterList4();
    void WriteStudentTextFile(int kind);
    void WriteFamilyTextFile();
    bool writeTextFile(const QString& path, const QStringList& lines);
    void prepareFamilies();
    bool buildFamilyList();
    void ShowDeletedList();
    void PrintDeletedList();
    void placeList(QListWidget* list, int left, int top, int width, int height);
    // Rosters, birthdays and who's-not-here.
    void buildRosterControls(QWidget* central);
    std::vector<int> highlightedClasses() const;
    void endClassListRun();
    void showScreenRoster(const QString& entry);
    void printRosterLayout(int layout, bool blankAfterEach);
    void PrintMeasurementRoster();
    void PrintBirthdaysByClass();
    void BirthdayListForMonth();
    void PrintNotHereLabels();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    QSet<QString> notBuilt_;
    QString opener_; // the caller code the window was opened with
    bool left_ = false;

    // Form-level state.
    QString ListMode;
    QString LineText;
    int LineTab = 0;
    std::array<QString, 4> SelectedCodes;
    QString CodeMatch;
    QString CodeScratch;
    QString DeletedListKind;
    QString AsciiFileKind;
    int CodesToClipboard = 0;
    int AllToClipboard = 0;
    int FamilyListCount = 0;
    int PanelSwitch = 0;
    int RosterToClipboard = 0;
    int RosterClassNumber = 0;
    QString RosterCaption;
    std::vector<int> SelectedClasses; // the class number of each class list line
    int birthdayMonth_ = 0;
    QString PreviousYearFolder;
};

} // namespace bv
