#pragma once

#include "core/flow.h"
#include "records/familyfields.h"
#include "records/familymembers.h"
#include "records/windows/recordwindow.h"
#include "records/windows/recordwindowparts.h"

class QListWidget;

namespace bv {

// "FRD - Family Record Display": one family of the current year and location at
// a time, its members, and the family account's links. Edits are written to
// the family file when a box is left, a menu is opened or the window moves on;
// adding and dropping members move the money between the accounts.
class frmFRD : public RecordWindow {
    Q_OBJECT
public:
    explicit frmFRD(AppContext& ctx, QWidget* parent = nullptr);
    ~frmFRD() override;

    // Registers the window as "frmFRD" (loaded on first use) and as the window
    // CallerCode "F" (and the EFT window's "F1") returns to.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    // The load: phone labels, the name list (showing the first family), the income
    // date label, both index arrays, the caption.
    void Form_Load();
    void showPlace(int place) override;

    void FillFamilyNameList();
    void ShowFamilyRecord(int listIndex);
    // newName: a rename's name instead of the shown one.
    void SaveFamilyRecord(const QString& newName = QString());
    // Shows the family with this number, by its record position; false when none has it.
    bool ShowFamilyByNumber(int number);
    // Shows the family at this record position; false when the name list has none there.
    bool ShowFamilyAtPosition(int position);

    // Handlers.
    void cmdMenu_Click(int index);
    void cmdEsc_Click();
    void cmdAdd_Click();
    void cmdDrop_Click();
    void cmdCancel_Click();
    void lstMembers_Click(int row);
    void lstMembers_DblClick(int row);
    void mnuMainWindow_Click() override;
    void mnuSRD_Click();
    void mnuUndo_Click();
    void mnuCopy_Click();
    void mnuRefresh_Click();
    void mnuHelp_Click() override;
    void mnuAddMethod_Click();
    void mnuPostCharge_Click() override;
    void mnuPostPayment_Click() override;
    void mnuPostAdjustment_Click() override;
    void mnuLedger_Click() override;
    void mnuApportion_Click();
    void mnuEftStatus_Click() override;
    void mnuGoTo_Opening();
    void mnuOptions_Opening();
    void mnuShowMoreInfo_Opening();
    void txtFRD_GotFocus(int index);
    void txtFRD_Change(int index);
    bool txtFRD_KeyPress(int index, int charCode);
    void txtFRD_LostFocus(int index);
    void txtFRD_DblClick(int index);

    // Registration, rename, transfer, the deletions, the registration date and
    // the search of other years.
    void mnuRegister_Click();
    void RegisterNewFamily(); // the load's part when a new-family name waits
    void mnuChangeName_Click();
    void mnuTransfer_Click();
    void mnuTemporaryDelete_Click();
    void lblTempDeleted_DblClick();
    void TempDelPanel_Click();
    void mnuPermanentDelete_Click();
    void MaintenancePrompt() override;
    void mnuRegistrationDate_Click();
    void mnuSearch_Click();
    // The family's links: card on file, the ACCPL, memo, previous statement,
    // e-mail, posting date, query.
    void mnuCardStatus_Click() override;
    void RemoveFromAccpl() override;
    void mnuMemo_Click();
    void mnuPreviousStatement_Click();
    void EMailPanel_Click() override;
    void mnuPostingDate_Click();
    void mnuQuery_Click();

    bool dropMode() const { return DropMode; }

    QLabel* lblFamNum = nullptr;
    std::array<QLineEdit*, FamilyFieldCount> txtFRD{};
    std::array<QLabel*, FamilyFieldCount> lblField{}; // [5..7] are Label1(1..3)
    QListWidget* lstMembers = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblTotalFamilyMinutes = nullptr;
    ClickLabel* lblBasedUpon = nullptr;
    ClickLabel* lblTempDeleted = nullptr;
    QLabel* lblGoToSRD = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDrop = nullptr;
    QPushButton* cmdCancel = nullptr;
    QComboBox* cboStudNames = nullptr;
    std::array<QPushButton*, 16> cmdMenu{};
    QPushButton* cmdEsc = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildControls() override;
    void buildMenus() override;
    void buildStatusBar() override;
    void updateOpeners();
    void setFocusColours(int index, bool focused);
    void setValueColours();
    int shownIndex() const override;
    void showEntry(int listIndex) override;
    void saveShown() override;
    void showHit(int listIndex) override;
    void findNumber(int number) override;
    void ownPanelClick(int panel) override;
    void unloadReceivables();
    // Opens a window for this family: saved first, CallerCode set, this window disabled.
    void openForFamily(const QString& window, const QString& callerCode = QStringLiteral("F"));
    void openPosting(const QString& window);
    void showInStudentWindow(int studentNumber);
    void setEditingEnabled(bool on);
    void SetDropMode(bool on);
    void BackToNormal();
    void showPickList(bool on);
    void ShowStudentPickList();
    void AddPickedStudent();
    void addStudent(int number, bool fromPickList);
    void afterMembership(int familyNumber);
    void wireRecordCommands();
    void updateRecordItems(int memberCount, bool tempDeleted);
    int memberCount() const;
    QString shownFamilyName() const; // first name first, trailing blanks removed
    void setTempDeleted(bool on);
    bool setAccplMark(bool on);

    QList<PickListEntry> pickList_;
    ShownFamily shown_;
    std::array<QString, FamilyFieldCount> FamilyUndoValues;
    int undoTarget_ = -1; // the box that last had the focus; -1 none
    TuitionBox tuition_{ctx_, QStringLiteral("Family Tuition"), FamilyTuitionLeaveRule};
    QStringList memberLines_;
    bool DropMode = false;
    bool leaving_ = false;
    bool postalChanged_ = false;
    bool memberClicksBlocked_ = false; // a drop mode double-click is being handled
};

} // namespace bv
