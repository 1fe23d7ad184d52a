#pragma once

#include "core/appcontext.h"
#include "core/windows/windowtables.h"
#include "office/newyear.h"

#include <QMainWindow>
#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace bv {

class Navigator;

// "Create A New Year": makes a year, carries data of the old year into the
// new one by the seven transfer options, and carries the balances.
class frmNewYear : public QMainWindow {
    Q_OBJECT
public:
    frmNewYear(AppContext& ctx, std::function<void()> endProgram, QWidget* parent = nullptr);
    static void registerWith(Navigator& navigator, AppContext& ctx,
                             std::function<void()> endProgram);

    void mnuNewYear_Click();
    void mnuTransfer_Click();
    void mnuTransferBalances_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdEsc_Click();
    void chkOption_Click(int option);
    // The warning shown before the years of a transfer are asked.
    void OptionsWarning();

    QAction* action(const QString& name) const { return menus_.action(name); }

    QGroupBox* fraOptions = nullptr;
    std::array<QCheckBox*, 8> chkOption{}; // 1..7
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdEsc = nullptr;
    QLabel* lblFrom = nullptr;
    QLabel* lblTo = nullptr;
    QFrame* Line1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void Form_Load();
    // Hides the frame, its line and the labels, empties the labels and
    // unchecks the options other than 3 and 7.
    void ResetWindow();
    void hideOptions(bool emptyLabels);
    void leave();

    AppContext& ctx_;
    std::function<void()> endProgram_;
    MenuSet menus_;
    TransferYears years_;
    bool leaving_ = false;
};

} // namespace bv
