#pragma once

#include "core/appcontext.h"
#include "core/windows/windowtables.h"
#include "income/categories.h"

#include <QMainWindow>
#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace bv {

class ControlEvents;
class Navigator;

// "Non Student Income": the ten categories of income that belongs to no
// account, with their tax rates; the income date; the way to entering a
// non-student payment and to changing or voiding one.
class frmNonStudent : public QMainWindow {
    Q_OBJECT
public:
    explicit frmNonStudent(AppContext& ctx, QWidget* parent = nullptr);

    // Registers "frmNonStudent" and its two payment windows; each opening
    // loads them afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    void FillList();

    // Handlers.
    void mnuCreate_Click();
    void mnuEnterPay_Click();
    void mnuChangePay_Click();
    void mnuPostingDate_Click();
    void lblIncDate_DblClick();
    void lst1_DblClick(int row);
    void cmdSave_Click();
    void btnEsc_Click();

    int chosenCategory() const { return category_; }
    const QString& mode() const { return mode_; }
    QAction* action(const QString& name) const;

    QListWidget* lst1 = nullptr;
    std::array<QLabel*, 3> lblLabel{};
    std::array<QLineEdit*, 2> txtTextBox{}; // 0 name, 1 rate
    QPushButton* cmdSave = nullptr;
    QPushButton* btnEsc = nullptr;
    QLabel* lblIncDate = nullptr;
    QMenu* mnuOptions = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void showEditFields(bool on);
    void RestingState();
    void showIncomeDate(const QDate& date, bool isToday);

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    NonStudentCategories categories_;
    int category_ = 0;
    QString mode_;
    bool leaving_ = false;
};

// A non-student payment window leaves: the non-student income window is
// enabled again and takes the keyboard, and the payment window is unloaded.
void ReturnToNonStudentWindow(AppContext& ctx, const QString& windowName);

} // namespace bv
