#pragma once

#include "core/appcontext.h"
#include "core/windows/windowtables.h"
#include "income/audits.h"

#include <QMainWindow>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace bv {

class ControlEvents;
class Navigator;
class PrintSupport;

// "Audits & Income Ledgers for <year>": the income transactions of the year
// and location as audits of a day, a month or a range, as the master income
// ledger or the ledger of one category, on screen, printed or exported. It
// writes no data file.
class frmAuditLedgers : public QMainWindow {
    Q_OBJECT
public:
    explicit frmAuditLedgers(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmAuditLedgers"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();

    // Handlers.
    void mnuOptions_Click();
    void mnuAudits_Click();
    void mnuDisplayOnly_Click();
    void DisplayTheledgerHELP_Click();
    void mnuPrintMaster_Click();
    void mnuDisplayAndClipBoard_Click();
    void mnuDisplayAndAscii_Click();
    void mnuCategory_Click();
    void mnuDisplayCategory_Click();
    void mnuPrintCategory_Click();
    void mnuHelpLevel2Access_Click();
    void mnuGoTo_Click();
    void mnuSRD_Click();
    void mnuFRD_Click();
    void mnuMainMenu_Click();
    void mnuFontSelection_Click();
    void mnuNudge_Click();
    void mnuPrintThisDisplay_Click();
    // The calendar-year and combined-years reports, over this window disabled.
    void openIncomeReport(const QString& windowName);
    // The year's income by month and category, the spreadsheet, the tuition
    // potential and the ledgers of a class.
    void mnuAnalysis_Click();
    void mnuPandL_Click();
    void mnuSpreadsheet_Click();
    void mnuTuitionPotential_Click();
    void mnuStudent_Family_Ledgers_Click();
    // Fills lstAnalysis from TRANS.DAT and shows it; with `spreadsheet` the
    // spreadsheet is printed there from the same figures (copies and font settled).
    void BuildIncomeAnalysis(PrintSupport* spreadsheet = nullptr);
    void optSpecial_Click();
    void cmdOk_Click();
    void optRange_Click(int index);
    void lstCat_Click(int row);
    void ListView1_ColumnClick(int column);
    void ListView1_Click();
    void Label5_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void btnEsc_Click();

    // Fills the grid as the window's state says.
    void FillIncomeGrid();
    void ResetAuditWindow();
    // Shows (PanelSwitch not 0) or hides the print-range panel.
    void ShowPrintRangePanel();

    QAction* action(const QString& name) const { return menus_.action(name); }
    QMenu* menu(const QString& name) const { return menus_.menu(name); }
    // The grid's rows in their present order, the eleven visible columns each.
    QList<QStringList> displayedRows() const;

    QTreeWidget* ListView1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblTotal = nullptr;
    QGroupBox* Frame1 = nullptr; // display range
    std::array<QRadioButton*, 6> optRange{};
    QGroupBox* Frame2 = nullptr;
    QRadioButton* optDisplay = nullptr;
    QRadioButton* optPrint = nullptr;
    QGroupBox* Frame3 = nullptr; // audit type
    QRadioButton* optDaily = nullptr;
    QRadioButton* optMonthly = nullptr;
    QRadioButton* optSpecial = nullptr;
    QGroupBox* Frame4 = nullptr;
    QPushButton* cmdOk = nullptr;
    QGroupBox* frmFromTo = nullptr; // print range
    QLineEdit* txtFrom = nullptr;
    QLineEdit* txtTo = nullptr;
    QLabel* lblMax = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;
    QListWidget* lstCat = nullptr;
    QListWidget* lstAnalysis = nullptr;
    QPushButton* btnEsc = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void showAuditPanels(bool shown);
    void showRangePanel(bool shown);
    void displayMaster(bool offerPrintDisplay);
    void hideRangeOptions();
    void leaveTo(const QString& target);
    void showHelp(int first, int last, const QString& title);
    bool haveTransactions();
    void styleRangeBox(QLineEdit* box, bool typing);

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    AuditCategoryNames categories_;
    int rangeFirst_ = 1, rangeLast_ = 0; // the display range
    QString ledgerMode_;                 // "", "D" or "P"
    int chosenCategory_ = 0;
    bool auditFlag_ = false;
    bool masterFlag_ = false;
    bool clipboardFlag_ = false;
    AuditSelection audit_; // kind, key, special range
    int panelSwitch_ = 0;
    bool leaving_ = false;
};

} // namespace bv
