#pragma once

#include "core/appcontext.h"
#include "records/classmeasure.h"

#include <QMainWindow>
#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace bv {

namespace platform {
class GridControl;
}
class ControlEvents;
class Navigator;

// "Class Measurements - Enter/Change": the nine costume measurements of every
// student of one class in one grid, edited cell by cell and saved together.
class frmClassMeasure : public QMainWindow {
    Q_OBJECT
public:
    explicit frmClassMeasure(AppContext& ctx, QWidget* parent = nullptr);
    ~frmClassMeasure() override;

    // Registered as "frmClassMeasure", loaded afresh on every opening.
    static void registerWith(Navigator& navigator, AppContext& ctx,
                             std::function<void()> endProgram);

    void Form_Load();
    void ShowClassPicker();
    void lstClasses_DblClick();
    void cmdSelect_Click();
    void cmdSave_Click();
    void cmdEsc_Click();
    void cmdHelp_Click();
    void Grid1_Click(int row, int col);
    void Grid1_EnterCell(int row, int col);
    void Grid1_LeaveCell(int row, int col);
    void Grid1_Scroll();
    void Grid1_KeyPress(QKeyEvent* event);
    bool Text1_KeyPress(int charCode);
    // A paste of more than one measurement (a tab or a line break inside it).
    void Text1_PasteRefused();

    int chosenClass() const { return classNumber_; }
    // The grid's rows as the save would write them.
    QList<MeasureRow> gridRows() const;

    QListWidget* lstClasses = nullptr;
    QLabel* lblSelectClass = nullptr;
    QLabel* Label1 = nullptr;
    platform::GridControl* Grid1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdEsc = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void programEnd();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildGrid();
    void hidePicker();
    bool isDataCell(int row, int col) const;
    // Tab (next) or Shift+Tab from the current cell: on to the next
    // measurement cell, a row's last one to the next row's first; past the
    // grid's last (or before its first) on to the window's other controls.
    void tabFromCell(bool next);
    // The grid entered by Tab (forward) or Shift+Tab: its first or last cell.
    void enterGridByTab(bool forward);
    void storeEditor();
    // The unsaved-grid warning, when a cell differs from what was shown or
    // last saved; Yes saves.
    // The save question on a grid changed and not saved. True: go on (nothing
    // changed, No, or Yes and saved); false: the grid stays as typed.
    bool warnUnsaved();
    bool save();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    int classNumber_ = 0;
    QList<MeasureRow> savedRows_; // the grid as built or last saved
    bool noClickYet_ = false;
    int editRow_ = -1; // the cell the edit box lies over
    int editCol_ = -1;
    bool left_ = false;
    // The edit box shows its cell's text as placed there, nothing typed yet.
    bool editorUntouched_ = false;
};

} // namespace bv
