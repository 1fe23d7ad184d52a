#pragma once

#include "core/appcontext.h"
#include "core/windows/windowtables.h"
#include "records/classreports.h"
#include "records/weeklyschedule.h"

#include <QMainWindow>

class QAction;
class QListWidget;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace bv {

class ControlEvents;
class Navigator;

// "Display / Print Class Lists": the classes of the current year and location
// in a grid (all, or one teacher's, studio's, comment's or kind's), the grid
// exported, the numerical and chronological lists and a studio's weekly
// timetable printed. Opened from the classes window, which it shows again on leaving.
class frmClassList : public QMainWindow {
    Q_OBJECT
public:
    explicit frmClassList(AppContext& ctx, QWidget* parent = nullptr);
    ~frmClassList() override;

    // Registers the window as "frmClassList", loaded afresh on every opening.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();

    // Handlers.
    void mnuOptions_Opening();
    void mnuDisplayOnly_Click();
    void mnuDisplayAndSendToClipBoard2_Click();
    void mnuDisplayAndSendToClipBoard_Click();
    void mnuPrntChrono_Click();
    void mnuPrntNum_Click();
    void mnuByComments_Click();
    void mnuByDescription_Click();
    void mnuByStudio_Click();
    void mnuByTeacher_Click();
    void mnuCalendar_Click();
    void mnuNudge_Click();
    void mnuPrintGridToPrinter_Click();
    void mnuPrintGridToFile_Click();
    void mnuPrintGridToClipboard_Click();
    void mnuHelpPrintGrid_Click();
    void mnuExit_Click();
    void cmdEscape_Click();
    void lstDsply1_DblClick();
    void lstDsply2_DblClick();
    void ListViewClasses_ColumnClick(int column);
    void ListViewClasses_RightClick();

    QAction* action(const QString& name) const;
    // The rows as the grid shows them, in its order.
    const QList<ClassListRow>& shownRows() const { return rows_; }

    QTreeWidget* ListViewClasses = nullptr;
    QListWidget* lstDsply1 = nullptr; // comments
    QListWidget* lstDsply2 = nullptr; // teachers and studios
    QPushButton* cmdEscape = nullptr;
    QMenu* mnuOptions = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // What a double-click in the teacher and studio picker does.
    enum class PickerUse { Teacher, Studio, Schedule };

    void buildControls();
    void buildMenus();
    void showHelp(int first, int last, const QString& title);
    void showList(const ClassListChoice& choice);
    void fillGrid();
    void showAllClasses(int clipboardKind); // 0 none, 1 spreadsheet, 2 word processing
    void showNamePicker(PickerUse use);
    void clearShown();
    void exportDone();
    void setExportEnabled(bool on);
    void leaveWindow();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    QList<ClassListRow> rows_;
    PickerUse pickerUse_ = PickerUse::Teacher;
    std::optional<Calendar> calendar_;
    bool left_ = false;
};

} // namespace bv
