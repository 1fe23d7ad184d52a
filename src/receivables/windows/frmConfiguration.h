#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/returnaddressrecord.h"

#include <QWidget>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace bv {

class ControlEvents;

// "Statement Configuration": the due date, the please-return line, the
// previous-statement line, the return address and the statement date of the
// statements. Modeless; the receivables window stays disabled until Esc.
class frmConfiguration : public QWidget {
    Q_OBJECT
public:
    // closed runs when the window is left (the opener enables itself again).
    frmConfiguration(AppContext& ctx, std::function<void()> closed, QWidget* parent = nullptr);

    void Form_Load();

    void TabStrip1_Click(int tab);
    void cmdOkDueDate_Click();
    void Command2_Click();
    void cmdYesPleaseReturn_Click();
    void cmdNoPleaseReturn_Click();
    void cmdYesPreviousDate_Click();
    void cmdNoPreviousDate_Click();
    void Command3_Click();
    void cmdStatementDateOK_Click();
    void cmdEsc_Click();

    int shownTab() const { return shownTab_; }

    QTabBar* TabStrip1 = nullptr;
    std::array<QFrame*, 6> FrameAR{}; // 1..5, one a tab
    QLineEdit* txtDueDate = nullptr;
    QPushButton* cmdOkDueDate = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* lblPleaseReturn1 = nullptr;
    QLabel* lblPleaseReturn2 = nullptr;
    QPushButton* cmdYesPleaseReturn = nullptr;
    QPushButton* cmdNoPleaseReturn = nullptr;
    QLabel* lblPreviousDate = nullptr;
    QLabel* lblPreviousDate3 = nullptr;
    QPushButton* cmdYesPreviousDate = nullptr;
    QPushButton* cmdNoPreviousDate = nullptr;
    QLineEdit* txtReturnAddress1 = nullptr;
    QLineEdit* txtReturnAddress2 = nullptr;
    QLineEdit* txtReturnAddress3 = nullptr;
    QPushButton* Command3 = nullptr;
    QLineEdit* txtStatementDate = nullptr;
    QPushButton* cmdStatementDateOK = nullptr;
    QLabel* lblStayInEffect = nullptr;
    QPushButton* cmdEsc = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showStayInEffect(int tab);

    AppContext& ctx_;
    std::function<void()> closed_;
    ControlEvents* events_ = nullptr;
    ReturnAddressRecord address_;
    int shownTab_ = 1;
    bool leaving_ = false;
};

} // namespace bv
