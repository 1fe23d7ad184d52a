#pragma once

#include "core/appcontext.h"
#include "core/windows/windowtables.h"
#include "records/attendance.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace bv {

class AttendSurface;
class ControlEvents;
class Navigator;
namespace platform {
class GridControl;
}

// "Attendance for ...": one attendance sheet per class in a grid of dates and
// students, its operations and the attendance reports.
class frmAttend : public QMainWindow {
    Q_OBJECT
public:
    explicit frmAttend(AppContext& ctx, QWidget* parent = nullptr);
    ~frmAttend() override;

    // Registers "frmAttend" (loaded afresh on every opening) and "frmGlobalDates".
    // endProgram runs when a missing folder ends the program.
    static void registerWith(Navigator& navigator, AppContext& ctx,
                             std::function<void()> endProgram);

    void Form_Load();

    // Menus.
    void mnuOptions_Opening();
    void mnuGlobal_Click();
    void mnuClassRecord_Click();
    void mnuInitialize_Click();
    void mnuPerfect_Click(bool print);
    void mnuAbsolutePerfect_Click(bool print);
    void mnuPerfectAttendHelp_Click();
    void mnuStudent_Click(bool print);
    void mnuSRD_Click();
    void mnuFRD_Click();
    void mnuTitle_Click();
    void mnuFind_Click();
    void mnuNextClass_Click();
    void mnuPreviousClass_Click();
    void mnuAnotherClass_Click();
    void mnuNudge_Click();
    // Buttons and lists.
    void cmdButton_Click(int index);
    void cmdEsc_Click();
    void lstClasses_DblClick();
    void lst1_DblClick();
    // The grid and its editor.
    void Grid1_EnterCell(int row, int col);
    void Grid1_LeaveCell(int row, int col);
    void Grid1_KeyPress(class QKeyEvent* event);
    bool Text1_KeyPress(int charCode);
    bool Text1_KeyDown(int qtKey);
    void Text1_Change();
    // A paste into the editor is a mark as typing it would be, or is refused whole.
    std::optional<QString> Text1_Pasted(const QString& text) const;
    void Text1_PasteRefused();

    // The operations.
    void ShowAttendanceGrid();
    bool SaveAttendance();
    // The save question on marks typed and not saved. True: go on (nothing to
    // save, No, or Yes and saved); false: the sheet stays with the marks as typed.
    bool WarnUnsavedAttendance();
    void AddClassDate();
    void ChangeClassDate();
    void AddAttendanceStudent();
    void RemoveAttendanceStudent();
    void ReturnFromAttendance();

    int currentClass() const { return classNumber_; }
    QAction* action(const QString& name) const { return menus_.action(name); }
    QMenu* menu(const QString& name) const { return menus_.menu(name); }

    QLabel* Label1 = nullptr;
    QLabel* lblMenu = nullptr;
    QLabel* lblList1 = nullptr;
    QListWidget* lstClasses = nullptr;
    QListWidget* lst1 = nullptr;
    QListWidget* lstPerfect = nullptr;
    platform::GridControl* Grid1 = nullptr;
    QLineEdit* Text1 = nullptr;
    AttendSurface* surface = nullptr;
    std::array<QPushButton*, 8> cmdButton{};
    QPushButton* cmdEsc = nullptr;

signals:
    void programEnd();

protected:
    void closeEvent(class QCloseEvent* event) override;
    void mouseDoubleClickEvent(class QMouseEvent* event) override;
    void resizeEvent(class QResizeEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void showStartView();
    void hideViews();
    void showButtons(bool shown);
    void ResetAttendanceWindow();
    void goTo(const QString& target);
    void fitSurfaceToWindow();
    void LoadAttendanceClassList();
    void LoadInitializeClassList();
    void placePicker(QListWidget* picker);
    // A class chosen from the list or by moving: shown when it has students.
    bool chooseClass(int number);
    void stepClass(int step);
    void backToTheSheet();
    void placeEditor();
    void storeEditor();
    bool dropUndatedMark(int row, int col);
    void undatedMessage();
    void notALetterMessage();
    void leaveEditor();
    void moveTo(int row, int col);
    bool columnDated(int col) const;
    void sortByName();
    bool writeSheet();
    std::optional<int> askStudentNumber(const QString& title, const QString& prompt);
    bool askClipboard();
    void sendToClipboard(const QString& heading, const QStringList& lines);
    void showPerfectList(const QString& caption, const QStringList& lines, int left, int width);
    void studentRecord(bool print, int number);
    void leave(const QString& target);

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    QString opener_;
    int classNumber_ = 0;
    ClassRecord class_;
    QString classText_;
    AttendanceRecord sheet_;
    QStringList rowNames_; // the name as shown, first 20 characters; empty for no current student
    int handedOver_ = 0;
    bool busy_ = false;
    bool settingEditor_ = false;
    // A letter was typed under a column without a date: leaving the cell says why it was dropped.
    bool undatedMark_ = false;
    bool left_ = false;
};

} // namespace bv
