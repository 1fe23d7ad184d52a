#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/eftaccount.h"
#include "core/windows/windowtables.h"
#include "receivables/eftrun.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace bv {

class ControlEvents;
class Navigator;
class frmEFTRecord;

// "Electronic Funds Transfer (EFT) Operations": the list of EFT accounts on
// screen, to the clipboard and on paper; new, changed and deleted entries;
// the bulk EFT posting and its restore point; the daily report and the forms.
class frmEFT : public QMainWindow {
    Q_OBJECT
public:
    explicit frmEFT(AppContext& ctx, QWidget* parent = nullptr);
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    void ListAllAccounts();

    // Handlers.
    void mnuGoTo_Opening();
    void mnuOptions_Opening();
    void mnuListAllEFTAccounts_Opening();
    void mnuFRD_Click();
    void mnuSRD_Click();
    void mnuFind_Click();
    void mnuExit_Click();
    void mnuDisplayAccountsList_Click();
    void mnuDisplayListAndClipBoard_Click();
    void mnuPrintAccountsList_Click();
    void mnuNewRecord_Click();
    void mnuPostEFTPayments_Click();
    void mnuPrintDailyReport_Click();
    void mnuPrintEFTRegistrationForm_Click();
    void mnuPrivacyPolicy_Click();
    void mnuGoBack2RestorePoint_Click();
    void ListViewEFTAccounts_RightClick();
    void ListViewEFTAccounts_DblClick();
    void ListViewEFTAccounts_HeaderClick(int column);
    void lstBalWindow_RightClick();
    void cmdEsc_Click();
    // The new or edit window handed back (saved or not).
    void RecordWindowClosed();

    QAction* action(const QString& name) const { return menus_.action(name); }
    frmEFTRecord* recordWindow() const { return record_; }

    QLabel* lblEFTProcessor = nullptr;
    QLabel* lblListAllAccounts = nullptr;
    QTableWidget* ListViewEFTAccounts = nullptr;
    QListWidget* lstBalWindow = nullptr;
    QPushButton* cmdEsc = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void setCaption(const QString& prefix);
    void hideGrid(bool hint);
    void fitGrid();
    int selectedRecord() const;
    void openRecordWindow(bool edit, int n);
    void leaveTo(const QString& target);
    bool firstHalfAsked(bool& deleteDayFiles);
    void abortRun();
    void PrintForms(const QString& title, const QString& what,
                    const std::function<int(int)>& print, const QString& doneTitle,
                    const QString& doneText);

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    QPointer<frmEFTRecord> record_;
    bool clipboardRequest_ = false;
    bool printRequest_ = false;
    bool leaving_ = false;
    QString captionPrefix_; // the caption's words before the count
    EftRunSpec run_;
};

// frmNewEFTRecord and frmEditEFTRecord: the boxes of one entry, its lookup
// and its save.
class frmEFTRecord : public QDialog {
    Q_OBJECT
public:
    // n: the record written (count + 1 for a new entry).
    frmEFTRecord(AppContext& ctx, bool edit, int n, frmEFT* owner);

    void Form_Load();
    void txtStFmNum_LostFocus();
    bool txtBankRoutingNumber_KeyPress(int charCode);
    // A paste holding anything but figures.
    void RoutingNumberPasteRefused();
    void OKButton_Click();
    void CancelButton_Click();

    QLineEdit* txtAccountHolderName = nullptr;
    QLineEdit* txtBankRoutingNumber = nullptr;
    QLineEdit* txtBankAccountNumber = nullptr;
    QLineEdit* txtStFmNum = nullptr;
    QLabel* lblStudFamName = nullptr;
    QLabel* lblHelp = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void reject() override;

private:
    void buildControls();
    void leave();
    // The four boxes' texts: holder, routing, account, number.
    std::array<QString, 4> typed() const;

    AppContext& ctx_;
    bool edit_;
    int n_;
    frmEFT* owner_;
    ControlEvents* events_ = nullptr;
    EftAccount record_;                // as read (edit)
    QString offeredAccountText_;       // the masked number offered (edit)
    std::array<QString, 4> offered_{}; // what the boxes held when the window opened
    bool left_ = false;
};

} // namespace bv
