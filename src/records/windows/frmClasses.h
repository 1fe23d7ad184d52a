#pragma once

#include "core/appcontext.h"
#include "core/windows/windowtables.h"
#include "records/classedit.h"

#include <QMainWindow>
#include <array>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace bv {

class ControlEvents;
class Navigator;

// "Classes - Add/Change/Delete": the classes of the current year and location,
// one at a time by number, and the class comment list.
class frmClasses : public QMainWindow {
    Q_OBJECT
public:
    explicit frmClasses(AppContext& ctx, QWidget* parent = nullptr);
    ~frmClasses() override;

    // Registers the window as "frmClasses", loaded afresh on every opening.
    // endProgram runs when a failed write of the student file ends the program.
    static void registerWith(Navigator& navigator, AppContext& ctx,
                             std::function<void()> endProgram);

    void Form_Load();
    void OpenClassFile();
    void ShowClass(int number);

    // Handlers.
    void cmdAdd_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdEmpty_Click();
    void cmdClose_Click();
    void cmdGoTo_Click();
    void mnuNext_Click();
    void mnuPrevious_Click();
    void cmdEscape_Click();
    void mnuRefresh_Click();
    void mnuRemoveCommentsFromAllClasses_Click();
    void mnuLists_Click();
    void mnuAddStudentsToaClass_Click();
    void mnuEnterMeasurements_Click();
    void mnuWriteAndPrintMemo_Click();
    void lblComments_Click();
    void lblComments_RightClick();
    void txtComments_DblClick();
    void Combo1_LostFocus();
    bool Combo1_KeyPress(int charCode);
    // True when the key was handled here (and is not typed).
    bool Field_KeyPress(QLineEdit* field, int charCode);
    void Field_GotFocus(QLineEdit* field);
    void Field_LostFocus(QLineEdit* field);

    int shownClass() const { return shownNumber_; }
    bool newClassMode() const { return newMode_; }
    QAction* action(const QString& name) const;

    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdEmpty = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdGoTo = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdListClasses = nullptr;
    QPushButton* cmdEscape = nullptr;
    QLineEdit* txtDay = nullptr;
    QLineEdit* txtTime = nullptr;
    QLineEdit* txtDesc = nullptr;
    QLineEdit* txtTeacher = nullptr;
    QLineEdit* txtStudio = nullptr;
    QLineEdit* txtLength = nullptr;
    QLineEdit* txtAmount = nullptr;
    QLineEdit* txtComments = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* lblClassNum = nullptr;
    QLabel* lblNumInClass = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblComments = nullptr;
    std::array<QLabel*, 10> lblHelp{}; // [6] is the refresh reminder
    QMenu* mnuOptions = nullptr;

signals:
    void programEnd();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Settled { GoOn, Stay, Left };

    void buildControls();
    void buildMenus();
    std::array<QLineEdit*, 7> entryFields() const;
    void setNewClassMode(bool on);
    // The class shown is a record of CLASS.DAT: not a new class left unsaved
    // by Esc, whose number lies past the file's end or on a deleted slot.
    bool shownClassOnFile() const;
    void setFieldColours(QLineEdit* field, bool editing);
    void showReminder();
    void showHelp();
    void fillCommentList();
    // The comment the list holds: its blank entry (shown empty) as the blank it is.
    QString listedComment() const;
    Settled settlePendingChanges();
    void moveBy(int step);
    void recomputeIfReminded();
    void leaveWindow();
    void classDataFault(int number, const ClassDataFault& fault);

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    int shownNumber_ = 0;   // the class shown, 0 for none
    bool fileHeld_ = false; // the class file can not be used: nothing was changed
    int16_t enrolled_ = 0;  // its enrolled count as read
    int commentIndex_ = 0;  // its comment index as read
    bool closed_ = false;   // its closed flag, as the next save writes it
    bool commentEditing_ = false; // another comment was chosen in the list
    bool newClass_ = false; // the class shown is new and not yet saved
    bool newMode_ = false;  // only Save, Esc and the fields are usable
    bool leaving_ = false;  // a field's leave is running
    bool tabbing_ = false;  // Tab or Shift+Tab is leaving the amount
    bool left_ = false;
    QStringList choices_;   // the comment list's entries
};

} // namespace bv
