#pragma once

#include "core/appcontext.h"
#include "core/windows/windowtables.h"
#include "income/categories.h"
#include "income/globalpostings.h"

#include <QMainWindow>
#include <array>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace bv {

class ControlEvents;
class Navigator;

// "Income Categories / Posting": the school's twenty income categories with
// their tax rates and kinds, and the income (posting) date; and the postings
// to many accounts at once: a global charge, the late fee and taking back a
// global charge.
class frmIncomeCat : public QMainWindow {
    Q_OBJECT
public:
    explicit frmIncomeCat(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmIncomeCat"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    void FillList();
    void ReloadRecordWindows();

    // Handlers.
    void mnuOptions_Opening();
    void mnuChange_Click();
    void mnuLedgerDate_Click();
    void lst1_DblClick(int row);
    void Text1_LostFocus(int index);
    void cmdSave_Click();
    void cmdCancel_Click();
    void btnEsc_Click();
    void mnuPost_Opening();
    void mnuAll_Click();
    void mnuClass_Click();
    void mnuCode_Click();
    void mnuLateFee_Click();
    void mnuDeleteGlobalCharge_Click();
    void cmdOk_Click();
    void Command1_Click();
    void mnuSRD_Click();
    void mnuFRD_Click();
    void mnuMainMenu_Click();

    int chosenCategory() const { return category_; }
    const QString& mode() const { return mode_; }
    bool lateFeeMode() const { return lateFeeMode_; }
    QAction* action(const QString& name) const;

    QListWidget* lst1 = nullptr;
    std::array<QLabel*, 4> Label1{};
    std::array<QLineEdit*, 4> Text1{}; // 1 name, 2 rate, 3 kind; [0] unused
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* btnEsc = nullptr;
    QLabel* lblIncDate = nullptr;
    QLabel* lblLabel3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QCheckBox*, 7> chkBox{};
    QPushButton* cmdOk = nullptr;
    QPushButton* Command1 = nullptr;
    QMenu* mnuOptions = nullptr;
    QMenu* mnuGoTo = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A category that cannot be made so: the box and the help say why.
    void categoryRefused();
    void buildControls();
    void buildMenus();
    void mnuGoTo_Opening();
    void showEditFields(bool on);
    void backToShowing();
    void showHelp(int first, int last, const QString& title);
    void showIncomeDate(const QDate& date, bool isToday);
    void leave(const QString& to);
    void cancelStep();
    void choosePostingMode(const QString& mode);
    void showListPrompt(const QString& text);
    void prepareGlobalCharge();
    void postLateFee(int lateCategory);
    QString listLine(int category) const;

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    IncomeCategories categories_;
    int category_ = 0;
    QString mode_;
    bool leaving_ = false;
    bool lateFeeMode_ = false;
    GlobalCharge charge_;
};

} // namespace bv
