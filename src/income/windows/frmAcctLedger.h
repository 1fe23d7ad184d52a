#pragma once

#include "core/appcontext.h"
#include "core/windows/windowtables.h"
#include "income/ledgerview.h"

#include <QMainWindow>
#include <array>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace bv {

class ControlEvents;
class Navigator;

// "Account Ledger of <name>": every charge of the current student's
// (CallerCode "S") or family's ledger file and every payment of TRANS.DAT,
// with the totals and balance; the posting windows open from it, and the
// category balances can be corrected. Rebuilt each time it is shown, comes
// back from the date or help window, or is loaded again by a posting window.
class frmAcctLedger : public QMainWindow {
    Q_OBJECT
public:
    explicit frmAcctLedger(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmAcctLedger"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    // The rebuild from the ledger file and TRANS.DAT.
    void Form_Activate();

    // Handlers.
    void mnuCharge_Click();
    void mnuPayment_Click();
    void mnuAdjustment_Click();
    void mnuBalances_Click();
    void mnuChangeStatus_Click();
    void mnuDeleteAllCharges_Click();
    void ListView1_DblClick();
    void ListView1_ColumnClick(int column);
    void Label1_Click();
    void lblIncDate_DblClick();
    void btnEsc_Click();
    void mnuPrintEntireLedger_Click();
    void mnuPrintSelected_Click();
    // The ledger, or its ticked rows, e-mailed as a text file.
    void mnuEMailEntireLedger_Click();
    void mnuEMailSelected_Click();
    // Opening the menu makes the "Account Ledgers" folder when missing.
    void mnuPrintEMailAll_Click();
    // Prints every grid row in the grid's current order.
    void PrintEntireListView();
    // The calculator, shown modally; the ledger is rebuilt afterwards.
    void mnuCalc_click();

    const AccountLedgerView& ledger() const { return view_; }
    QAction* action(const QString& name) const { return menus_.action(name); }

    QTreeWidget* ListView1 = nullptr;
    QListWidget* lstPrint = nullptr; // hidden, sorted: the lines to print or mail
    QLabel* Label1 = nullptr;        // the category balance panel
    QLabel* Label3 = nullptr;
    QLabel* lblTotalCharges = nullptr;
    QLabel* lblTotalPayments = nullptr;
    QLabel* lblBalance = nullptr;
    QLabel* lblCurrentTuition = nullptr;
    QLabel* lblIncDate = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* lblInsteadOfListView = nullptr;
    QPushButton* btnEsc = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The right button released over the window or one of its labels.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void showPanel(bool shown);
    void placePanel();
    // The grid's columns whole where the screen has room, the window on the screen.
    void fitToScreen();
    void fillPanel();
    void openPostingWindow(const QString& window);
    void openChangeWindow(const QString& window, int number);
    void showHelp(int first, int last, const QString& title);
    QString totalsLine() const;
    // Every grid row's text, in the grid's order.
    QStringList gridRows() const;
    // Each ticked row's own print-list line, in the grid's order.
    QStringList tickedRows() const;
    // The "Problem" box of an empty selection; what: "print" or "E-Mail".
    void nothingTickedMessage(const QString& what);
    // The end of the selected-items box, alike for printing and mail.
    QString selectionAdvice() const;

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    std::array<QString, 21> names_;
    AccountLedgerView view_;
    int sortColumn_ = 1; // the Date column
    bool leaving_ = false;
    bool centred_ = false; // centred once its first filling gave it its width
    // "There are no transactions to display." has been said of the ledger shown:
    // a rebuild that finds it still empty (back from help, say) only covers the grid.
    bool noTransactionsSaid_ = false;
    // What was said of the ledger file since the window was shown: a file
    // that can not be used, or the damage question, once an opening.
    LedgerFileSaid fileSaid_;
};

} // namespace bv
