#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/returnaddressrecord.h"
#include "core/windows/windowtables.h"
#include "receivables/receivables.h"
#include "receivables/statementmail.h"
#include "receivables/statementrun.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace bv {

class ControlEvents;
class Navigator;
class frmConfiguration;

// "Accounts Receivable": the categories that count, the operation chosen from
// the menus (ARModeCode) and dispatched by the category frame's Ok, the class
// picker, the lists' double-click back to the record windows, and the way
// back to the caller. The lists and statements are operations of their own.
class frmAR : public QMainWindow {
    Q_OBJECT
public:
    explicit frmAR(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmAR"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();

    // What the menu entries do before Ok: the code, then the category frame or
    // the class picker (the picker's caption on two lines and its tip).
    void ChooseOperation(const QString& code);
    void ChooseClassOperation(const QString& code, const QString& caption,
                              const QString& tip = QString());
    // The operation Ok runs for a code; the lists and statements give theirs.
    void SetOperation(const QString& code, std::function<void()> run);

    void SetCategoryFrame(bool on);
    void ResetARWindow();
    void StepBackOrLeave();
    void FillClassPicker();

    // Handlers.
    void mnuMasterARList_Opening();
    void mnuClassARList_Opening();
    void mnuGoTo_Opening();
    void chkAllCat_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void lblClickHere_Click();
    void cmdEsc_Click();
    void lst1_DblClick(int row);
    void mnuSRD_Click();
    void mnuFRD_Click();
    void mnuMainWindow_Click();
    void mnuFind_Click();
    void mnuPrintAdjustment_Click();
    void mnuStatementConfiguration_Click();

    // The master list and its labels.
    void MasterARListDisplayPrint();
    void MasterARListToFile();
    void mnuMasterFile_Click();
    void chkMailingLabels_Click();

    // The class lists.
    bool mnuClassFile_Click(); // true when the files are wanted
    void ClassARDisplay();
    void ClassARPrint();
    void ClassARtoFile();

    // The credit-balance reports.
    void mnuCreditDisplay_Click();
    void mnuCreditFile_Click();
    void mnuCreditOne_Click();

    // The statements.
    void mnuStatements_Opening();
    void mnuYouSelect_Click();
    void mnuFromTo_Click();
    void mnuByCode_Click();
    void ChooseStatementFont();
    void ShowStatementOptions();
    void ShowClassStatementOptions();
    void GetStatementMessages();
    void chkBox_Click(int index);
    bool cboMessage_KeyPress(int charCode);
    void cmdOk2_Click();
    void ConfirmStatementRun();
    void cmdPrintAll_Click();
    void PrintClassStatements();
    void StatementForOneStudent();
    void StatementForOneFamily();
    void FinishStatementRun();
    void cmdOkWhatStudents_Click();
    void cmdCancelWhatStudents_Click();
    void mnuMessageMaintenance_Click();

    // The e-mailed statements (batch, class, one account).
    void mnuByEMail_Opening();
    void mnuCreateMessageAndSubject_Click();
    void mnuEmailPrepareStatements_Click();
    void eMailPreparationRoutine();
    // Today's folder made and named in the history, the ready list kept or
    // emptied, the two address lists written; nullopt when it failed (reported).
    std::optional<StatementAddressLists> CreateEMailAddressList(const QString& folderName);
    void mnuEMailDisplayEditStatementList_Click();
    void mnuEditTheList_Click();
    void EMailAClass();
    // The e-mail branch of the one-account statements; false when the account
    // has no address (the panel is left as it is).
    bool EMailOneAccount(QChar kind, const QString& typedNumber);
    // The single statements' subject and message, asked for when their files hold none.
    std::optional<std::pair<QString, QString>> GetTheSubjectAndMessage();
    void SendTheOneStudentFamilyEMail(const StatementAccount& account, int number,
                                      const QString& address, const QString& name);
    const QString& MailedStatementSubject() const { return MailedStatementSubject_; }
    const QString& MailedStatementMessage() const { return MailedStatementMessage_; }
    const QString& StatementFolder() const { return StatementFolder_; }
    int ReadyCount() const { return ReadyCount_; }

    const QString& ARModeCode() const { return ARModeCode_; }
    const QString& ListTitle() const { return ListTitle_; }
    const ReceivableCategories& categories() const { return categories_; }
    Currency TotalBilled() const { return TotalBilled_; }
    Currency LateFeeAmount() const { return LateFeeAmount_; }
    const QString& StatementMessageLine1() const { return StatementMessageLine1_; }
    const QString& StatementMessageLine2() const { return StatementMessageLine2_; }
    const QString& SkipNote() const { return SkipNote_; }
    bool RangeOn() const { return RangeOn_ != 0; }
    // The statement options as the panel and the window's values stand.
    StatementOptions CurrentStatementOptions() const;
    CategoryChecks checkedCategories() const;
    int SelectedClassNumber() const { return SelectedClassNumber_; }
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;

    std::array<QCheckBox*, 21> chkCat{}; // 1..20
    QCheckBox* chkAllCat = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    QListWidget* lst1 = nullptr;
    QLabel* lblARTitle = nullptr;
    QLabel* lblTotal = nullptr;
    QListWidget* lstClasses = nullptr;
    QLabel* lblClickHere = nullptr;
    QCheckBox* chkMailingLabels = nullptr;
    QPushButton* cmdEsc = nullptr;
    // The statement panel and the student range, shown by the statement runs.
    QGroupBox* Frame1 = nullptr;
    std::array<QCheckBox*, 7> chkBox{};
    QPushButton* cmdOk2 = nullptr;
    QPushButton* cmdPrintAll = nullptr;
    QPushButton* cmdHelp2 = nullptr;
    QLabel* lblStatementDate = nullptr;
    QLabel* lblLateFee = nullptr;
    QLabel* lblReturnAddress = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cboMessage = nullptr;
    QGroupBox* frameWhatStudents = nullptr;
    QLineEdit* txtFromStudent = nullptr;
    QLineEdit* txtToStudent = nullptr;
    QPushButton* cmdOkWhatStudents = nullptr;
    QPushButton* cmdCancelWhatStudents = nullptr;
    QListWidget* lstHistory = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void colourCategoryCaptions(const QColor& colour);
    void hideListsAndPanels();
    void leaveTo(const QString& target);
    void showHelp(int first, int last, const QString& title, int topTwips = 0);
    void registerListAndStatementOperations();
    void setStatementMenus(bool enabled);
    void clearRange();
    void rangeRefused(const QString& detail);
    void showOptionsHelp();
    void oneAccountStatement(QChar kind);
    // The blank-line question of the printed lists: nullopt when cancelled.
    std::optional<bool> askBlankLineBetween();
    QList<int> selectedClasses() const;
    void creditReport(int category);
    void registerEMailStatements();
    std::optional<QString> askStatementSubject(const QString& title, const QString& prompt);
    bool askStatementMessage();
    // The run's late fee; false when the step ends (no answer, or below 0).
    bool askLateFee(const QString& title, const QString& defaultText, const QString& prompt);
    void askPreviousStatementLine(const QString& title);
    void loadBatchTexts();
    bool prepareMailedStatements(const QString& folder, const StatementAddressLists& lists,
                                 int classNumber);

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    QHash<QString, std::function<void()>> operations_;
    ReceivableCategories categories_;
    QString ARModeCode_;
    QString ListTitle_;
    QString AccountKind_;
    int SelectedClassNumber_ = 0;
    NumberLookup lookup_;
    QPointer<frmConfiguration> configuration_;
    // The statement run's values: reset by each opening of the Statements
    // menu (balances, range) or kept while the window lives (message, fee, note).
    Currency StatementBalance_;
    Currency TotalBilled_;
    Currency LateFeeAmount_;
    QString StatementMessageLine1_;
    QString StatementMessageLine2_;
    int RangeOn_ = 0;
    QString RangeFromName_;
    QString RangeToName_;
    QString StatementCode_;
    QString SkipNote_;
    ReturnAddressRecord returnAddress_;
    // The e-mailed statements: the batch's texts and folder, the class run's folder.
    QString MailedStatementSubject_;
    QString MailedStatementMessage_;
    QString StatementFolder_;
    QString ClassStatementFolder_;
    QString OneStatementFolder_; // the single statements' folder, apart from the batch's
    int ReadyCount_ = 0;
    int StudentAddressCount_ = 0;
    int FamilyAddressCount_ = 0;
    bool leaving_ = false;
};

} // namespace bv
