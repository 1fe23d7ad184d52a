#pragma once

#include "core/flow.h"
#include "records/cardonfile.h"
#include "records/classlists.h"
#include "records/studentclasses.h"
#include "records/studentfields.h"
#include "records/windows/frmMemo2.h"
#include "records/windows/recordwindow.h"
#include "records/windows/recordwindowparts.h"

#include <QPointer>
#include <optional>

class QListWidget;

namespace bv {

// "SRD - Student Record Display": one student of the current year and location
// at a time, the name list to move between them, and every field of the record
// with its editing rules. Each edit is written to the student file when the
// field is left, a menu is opened or the window moves on.
class frmSRD : public RecordWindow {
    Q_OBJECT
public:
    explicit frmSRD(AppContext& ctx, QWidget* parent = nullptr);
    ~frmSRD() override;

    // Registers the window as "frmSRD" (loaded on first use) and as the window
    // CallerCode "S" returns to. endProgram runs when the window ends the program.
    static void registerWith(Navigator& navigator, AppContext& ctx,
                             std::function<void()> endProgram);

    // The load: captions, class lines, the name list (showing the first student),
    // the index arrays, CODES.DAT and Cities.txt.
    Flow Form_Load();
    // Back from a window opened with CallerCode "S": enabled, shown, and the
    // current name-list entry shown again.
    void ReturnFromCaller() override;
    void showPlace(int place) override;

    // Reading a record into the window and writing the window back.
    void ShowStudentRecord(int listIndex);
    void SaveStudentRecord();

    void FillStudentNameList();
    void LoadClasses();
    // Class lines, codes and the full tuition recomputation of every student and
    // family; the student is shown again as recomputed.
    void Refresh();
    // The class lines, the window and the code definitions again, without the recomputation.
    void BriefUpdateClassList();
    void SetClassEditMode(int panelSwitch);
    // Enter in the class list (adds the selected class after asking) and in the
    // schedule while dropping (drops the selected class after asking).
    void DoubleClickClassesList();
    void DoubleClickScheduleList();

    // Showing a chosen student for another window, by record position or
    // student number (never by a name, which two students may share in part).
    bool ShowStudentAtPosition(int position);
    bool ShowStudentByNumber(int number);

    // Handlers.
    void cmdMenu_Click(int index);
    void Command1_Click(); // Esc
    void mnuMainWindow_Click() override;
    void mnuUndo_Click();
    void mnuHelp_Click() override;
    void mnuGoTo_Opening();
    void mnuOptions_Opening();
    void mnuShowMoreInfo_Opening();
    void txtSRD_GotFocus(int index);
    void txtSRD_Change(int index);
    // True when the key was handled here (and is not typed).
    bool txtSRD_KeyPress(int index, int charCode);
    void txtSRD_LostFocus(int index);
    void txtSRD_DblClick(int index);
    void txtSRD_RightClick(int index);
    void PhonePanel_Click();
    // The account windows of the shown student (a family member's account is
    // the family's: a beep, nothing opens).
    void mnuPostCharge_Click() override;
    void mnuPostPayment_Click() override;
    void mnuPostAdjustment_Click() override;
    void mnuLedger_Click() override;
    void cmdLedgers_Click();
    void mnuApportion_Click();
    void cmdRecital_Click();
    void lblTuition_Click();
    void lblCity_RightClick();
    // The classes of the student.
    void cmdAdd_Click();
    void cmdDrop_Click();
    void cmdAll_Click();
    void cmdCancel_Click(); // Quit
    void lstClasses_DblClick();
    void lstSchedule_DblClick();
    void mnuAddMethod_Click();
    void mnuRefresh_Click();
    void ShowTotalClassCost();
    // Registration, the registration date, rename, transfer and the searches.
    void mnuRegister_Click();
    void RegisterNewStudent(); // the load's part when a new-student name waits
    void mnuRegistrationDate_Click();
    void mnuChangeName_Click();
    void mnuTransfer_Click();
    void mnuSearchOneYear_Click();
    void mnuSearchAllYears_Click();
    // Deletions, Copy and its printout, the code definitions, the Date panel.
    void mnuTemporaryDelete_Click();
    void mnuUnTemporarilyDeleteAll_Click();
    void mnuPermanentDelete_Click();
    void mnuCopy_Click();
    void mnuCodeList_Click();
    void lst3_Click();
    void mnuCodeDefinition_Click();
    void MaintenancePrompt() override;

    // The links of the shown student: the family window, the card on file and
    // the automatic-payment list, the memos, the picture, the previous
    // statement, the e-mail addresses and the windows of other parts.
    void mnuFRD_Click();
    void mnuCurrentFRD_Click();
    void mnuCardStatus_Click() override;
    void RemoveFromAccpl() override;
    void mnuEftStatus_Click() override;
    void mnuMemo1_Click();
    void mnuMemo2_Click();
    void mnuPicture_Click();
    void Picture1_Click();
    void mnuPreviousStatement_Click();
    void EMailPanel_Click() override;
    void mnuGradeAdjust_Click();
    void mnuPostingDate_Click();
    void mnuQuery_Click();
    void cmdAttend_Click();
    frmMemo2* memo2Window() const { return memo2_; }

    const ClassLists& classLists() const { return classLists_; }

    std::array<QLineEdit*, StudentFieldCount> txtSRD{};
    std::array<QLabel*, StudentFieldCount> lblField{}; // field captions; [8] is Label3_0
    QLabel* Label3_0 = nullptr;                        // the tuition heading
    QLabel* lblAgeCaption = nullptr;
    QLabel* lblAge = nullptr;
    QLabel* lblFamilyCaption = nullptr;
    QLabel* lblFamilyNumber = nullptr;
    QLabel* lblStudNum = nullptr;
    QLabel* lblWhatClasses = nullptr;
    ClickLabel* lblClickForFRD = nullptr;
    QListWidget* lst3 = nullptr;
    QListWidget* lstSchedule = nullptr;
    QListWidget* lstClasses = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDrop = nullptr;
    QPushButton* cmdAll = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Picture1 = nullptr;
    std::array<QPushButton*, 17> cmdMenu{};
    QPushButton* Command1 = nullptr;

signals:
    // A failure the system answers by ending the program (a failed write of
    // the student file, a missing year folder).
    void programEnd();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Buttons whose operations this window has; the others wait for their windows.
    static constexpr std::array<int, 4> kBuiltButtons{1, 2, 8, 11};

    void buildControls() override;
    void buildMenus() override;
    void buildStatusBar() override;
    void setFieldFocusColours(int index, bool focused);
    void setTuitionColour(bool familyMember);
    int shownIndex() const override;
    void showEntry(int listIndex) override;
    void saveShown() override;
    void showHit(int listIndex) override;
    void findNumber(int number) override;
    void findStarts() override;
    void moved() override;
    bool buttonAvailable(int index) const;
    void enableButtonBar();
    bool readyToPost();
    void openPostingWindow(const QString& window);
    void ownPanelClick(int panel) override;
    void writeCitiesList();
    void endProgram(Flow flow);
    // Class editing.
    bool refreshWindow();
    bool classEditing() const;
    void leaveClassEditing();
    void hideClassControls();
    void placeClassList();
    void enableMenuButtons();
    void disableMenuButtons();
    void showStudentAgain();
    QString shownStudentName() const;
    StudentEnrolment shownEnrolment() const;
    bool saveEnrolment(const StudentEnrolment& enrolment);
    void addPickedClass(int classNumber);
    void addTypedClasses();
    void dropScheduleClass(int classNumber);
    bool dropRefusedForClassFile();
    // The window read afresh after a search: Esc, then unloaded and loaded again.
    void reloadAfterSearch();
    // Links: their items and controls wired; a button's link, false when it has none.
    void wireLinks();
    bool linkButton(int index);
    bool openLinked(const QString& window, const QString& callerCode = QStringLiteral("S"));
    bool setAccplMark(bool on);
    // The shown student's card account, its pending edit written; nullopt when none is shown.
    std::optional<CardAccount> cardAccount();
    // Deletions and Copy.
    void buildCommands();
    void enableDeleteItems(const StudentRecord& shown);
    bool readShownStudent();
    void closeReceivables();

    ClassLists classLists_;
    ShownStudent shown_;
    StudentLinks links_;
    bool PostalCodeChanged = false;
    bool DropMode = false;
    int PanelSwitch = 1;
    std::array<bool, 17> menuButtonsBefore_{}; // cmdMenu as class editing found it
    bool tuitionFamilyMember_ = false;
    // The tuition reminder has just shown for the click that gave the box the focus.
    bool tuitionReminderShown_ = false;
    TuitionBox tuition_{ctx_, QStringLiteral("Student Tuition"), TuitionLeaveRule};
    bool leaving_ = false; // a field's leave is running
    int transferredPosition_ = 0; // the next load shows this record (a transfer)
    QPointer<frmMemo2> memo2_;
};

} // namespace bv
