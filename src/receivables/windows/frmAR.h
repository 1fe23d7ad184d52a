#pragma once

#include "core/appcontext.h"
#include "core/windows/windowtables.h"
#include "receivables/receivables.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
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

    const QString& ARModeCode() const { return ARModeCode_; }
    const QString& ListTitle() const { return ListTitle_; }
    const ReceivableCategories& categories() const { return categories_; }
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
    QGroupBox* frameWhatStudents = nullptr;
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
    bool leaving_ = false;
};

} // namespace bv
