#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/windows/windowtables.h"

#include <QMainWindow>
#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace bv {

class ControlEvents;
class Navigator;

// "Income Apportionment for <year>": how each income transaction's money is
// spread over classes, one transaction at a time, changed slot by slot.
class frmApportion1 : public QMainWindow {
    Q_OBJECT
public:
    explicit frmApportion1(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmApportion1"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    void ShowTransaction(int number);

    // Handlers.
    void mnuDisplayDistributions_Click();
    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdSelect_Click();
    void ListView1_Click(int row);
    bool txtClass_KeyPress(int charCode);
    void txtClass_LostFocus();
    void txtAmount_Change();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdEsc_Click();
    void mnuGoTo_Opening();
    void mnuNudge_Click();
    void mnuSRD_Click();
    void mnuFRD_Click();
    void mnuMainMenu_Click();

    // The class income reports.
    void mnuOptions_Opening();
    void mnuClassReport_Opening();
    void mnuMasterReport_Opening();
    void mnuDisplayClassByMonth_Click();
    void mnuDisplayClassByCategory_Click();
    void mnuPrintClass_Click();
    void mnuPrintClassByCategory_Click();
    void mnuDisplayMaster_Click();
    void mnuPrintMaster_Click();
    // The class asked for a report, or 0 (navigation usable again).
    int AskReportClass();
    void ClassIncomeByMonth();
    void ClassIncomeByCategory();
    void MasterApportionmentReport();

    int number() const { return number_; }
    int chosenSlot() const { return slot_; }
    QAction* action(const QString& name) const { return menus_.action(name); }

    std::array<QLabel*, 7> lblLabel{};
    QTreeWidget* ListView1 = nullptr;
    QLineEdit* txtClass = nullptr;
    QLineEdit* txtAmount = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdEsc = nullptr;
    QLabel* lblHelp = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* lstList1 = nullptr;   // a class report
    QTreeWidget* ListView2 = nullptr;  // the master report

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void showGrid();
    void endEdit();
    void backToGrid();
    void restoreEditing();
    void buildReportControls(QWidget* central);
    void restoreNavigation(bool on);
    void showReportList();
    void runReport(const QString& mode, void (frmApportion1::*report)());
    // Leaves for the window a caller code names ("S", "F", else the main window).
    void leaveTo(const QString& target);

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    std::array<QString, 31> names_;
    TransactionRecord transaction_;
    int number_ = 0;
    int slot_ = 0;
    QString opener_;
    bool checking_ = false;
    bool leaving_ = false;
    QString reportMode_; // "D" display, "P" print, "" none
};

} // namespace bv
