/*
 * Declares the query window, whose controls and click handlers are public so that other code can
 * drive it as a user would, while showing results and leaving stay private. A constructed window
 * still needs Form_Load, which the factory in registerWith calls. Button indexes double as
 * question and analysis numbers.
 */
#pragma once

#include "core/appcontext.h"
#include "core/windows/windowtables.h"
#include "reports/incomequeries.h"

#include <QMainWindow>
#include <array>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace bv {

class ControlEvents;
class Navigator;

// The query window: fourteen fixed questions about the current year and
// location, their result lists, and the income category analysis frame.
class frmQuery : public QMainWindow {
    Q_OBJECT
public:
    explicit frmQuery(AppContext& ctx, QWidget* parent = nullptr);
    ~frmQuery() override;

    // Registers the window as "frmQuery", loaded afresh on every opening.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();

    void optQ_Click(int index);
    void cmdOk_Click();
    void cmdOptions_Click();
    void cmdEscape_Click();
    void lst1_DblClick();
    void lst2_DblClick();
    void lst3_DblClick();
    void mnuFonts_Click();
    void mnuHelp_Click();
    void mnuSRD_Click();
    void mnuFRD_Click();
    void mnuMainMenu_Click();
    void optICA_Click(int index);
    void cmdOk2_Click();
    void cmdHelp_Click();

    QAction* action(const QString& name) const { return menus_.action(name); }
    // The analysed category: its name and number (0 when none).
    const QString& searchText() const { return SearchText; }
    int enteredNumber() const { return EnteredNumber; }

    QGroupBox* frmFrame0 = nullptr;
    QGroupBox* frmFrame1 = nullptr;
    // The index is the question number used by the switch in cmdOk_Click.
    std::array<QRadioButton*, 14> optQ{};
    // 0 is Display, 1 is Print.
    std::array<QRadioButton*, 2> optDP{};
    QCheckBox* chkTemp = nullptr;
    QPushButton* cmdOptions = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdEscape = nullptr;
    QListWidget* lst1 = nullptr;
    QListWidget* lst2 = nullptr;
    QListWidget* lst3 = nullptr;
    QListWidget* lst4 = nullptr;
    // Its text also records whether a print font was chosen, so reword it with care.
    QLabel* Label1 = nullptr;
    QGroupBox* frameICA = nullptr;
    QLabel* lblCategory = nullptr;
    std::array<QRadioButton*, 6> optICA{};
    QPushButton* cmdOk2 = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void showResult(const queries::QueryShown& shown);
    void placeList(QListWidget* list, int left, int width);
    void setLowerOptionsVisible(bool visible);
    int selectedQuery() const;
    int selectedAnalysis() const;
    queries::QueryChoice choice();
    void openAnalysisFrame(const queries::AnalysedCategory& category);
    void ResetQueryState();
    // LeaveQueryWindow towards the window of a caller code.
    void leaveTo(const QString& callerCode);
    void openAccount(const queries::LineAccount& account);

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    // Caller code caught when the window is first shown; leaveTo falls back to "M" while it is
    // empty.
    QString opener_;
    // Set by leaveTo and not reset, so a window that has left cannot leave again.
    bool left_ = false;

    // With the next two fields, holds the category between openAnalysisFrame and cmdOk2_Click.
    QString SearchText;
    QString PromptText;
    int EnteredNumber = 0;
    // 0 lets leaveTo read the current record again; openAccount sets -1 to prevent that.
    int RecordOpened = 0;
};

} // namespace bv
