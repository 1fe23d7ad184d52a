#pragma once

#include "core/appcontext.h"
#include "core/windows/windowtables.h"
#include "income/yearreceipts.h"

#include <QMainWindow>
#include <array>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace bv {

class ControlEvents;
class Navigator;

// "Student / Family Receipts": what one account, or every account, paid in the
// checked categories during a calendar year, from the current year folder or
// from it and one more; shown in the list or printed as official tax receipts.
class frmStudentFamilyReceipts : public QMainWindow {
    Q_OBJECT
public:
    explicit frmStudentFamilyReceipts(AppContext& ctx, QWidget* parent = nullptr);
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    void cmdOk_Click();
    void cmdClear_Click();
    void cmdEsc_Click();
    void chkCat_Click(int index);
    void txtYear_Change();
    void mnuOptions_Click();
    // The Options items b) to l).
    void mnu2PrintAllStudents_Click();
    void mnuPrintAllStudentsMultipleYears_Click();
    void mnuPrintAllFamiliesMultipleYears_Click();
    void mnuDisplayOneStudent_Click(bool twoFolders);
    void mnuPrintOneStudent_Click(bool twoFolders);
    void mnuDisplayOneFamily_Click(bool twoFolders);
    void mnuPrintOneFamily_Click(bool twoFolders);

    QAction* action(const QString& name) const { return menus_.action(name); }
    QMenu* mnuOptions() const { return menus_.menu(QStringLiteral("mnuOptions")); }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtWhatYear = nullptr;
    QLineEdit* txtHowManyYears = nullptr;
    std::array<QLabel*, 3> lblYear{};   // 1, 2
    std::array<QLineEdit*, 3> txtYear{}; // 1, 2
    QGroupBox* Frame2 = nullptr;
    std::array<QCheckBox*, 21> chkCat{}; // 1..20
    QListWidget* lst1 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdEsc = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void readCategories();
    ReceiptRequest request() const;
    void setOptionsEnabled(bool on);
    // Two-folder items refuse while the entries name one folder.
    bool twoFoldersChosen();
    // The number typed for a student or a family; nullopt when the prompt was
    // left empty or the account is not found (both told).
    std::optional<int> askStudent(const QString& prompt, const QString& title);
    std::optional<int> askFamily(const QString& prompt, const QString& title, bool beepOnEmpty);
    QString year2For(bool twoFolders) const;
    // The folders of a one-account item read; what was not read is said
    // before anything shows or prints.
    ReceiptFolders readFolders(const ReceiptRequest& r, bool twoFolders, bool families);
    void showList(const QStringList& lines);

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    ReceiptCategories categories_;
    QString returnLine1_, returnLine2_;
    QString calendarYear_; // accepted by Ok
    bool leaving_ = false;
};

} // namespace bv
