#pragma once

#include "core/windows/frmDialer.h"
#include "core/windows/windowtables.h"
#include "namesfile/namesstate.h"

#include <QMainWindow>
#include <QPointer>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bv {
class ControlEvents;
}

namespace bv::names {

// "Kellory - Record Display": one contact of the names file at a time, edited
// field by field, with the moves, finds, new person, rename, deletions, undo,
// copy, transfer to the student file, lists and e-mail.
class frmSRD : public QMainWindow {
    Q_OBJECT
public:
    explicit frmSRD(NamesContext& nc, QWidget* parent = nullptr);

    // The load: the name list and order tables built, the first entry shown.
    void Form_Load();
    // The main window's "&Records": the selected entry shown afresh.
    void ShowFromMain();
    // Shows the name-list entry and fills the controls from it.
    void ShowEntry(int listIndex);
    // Shows the record at a file position (its name-list entry).
    void ShowPosition(int position);
    // The window's fields into the record at CurrentRecord, when changed.
    bool SaveRecordDisplay();
    // The lists or an e-mail window closed: this window is live again.
    void ReturnFromList();

    void cboName_Click(int index);
    void cboName_Change();
    void txtSRD_GotFocus(int index);
    bool txtSRD_KeyPress(int index, int charCode);
    void txtSRD_Change(int index);
    void txtSRD_LostFocus(int index);
    void cmdMenu_Click(int index);
    void Command1_Click(); // "Esc"
    void lblFYandStudio_DblClick();
    // The phone picture: the dialer opens over this window.
    void Image3_Click();
    // The dialer while it is open.
    frmDialer* dialer() const { return dialer_; }

    void mnuMenus_Opening(); // "&Goto" and "&Options" opening
    void mnuExit_Click();    // "Main &Window"
    void mnuSelect_Click();  // "&Find A Person"
    void mnuNext_Click();
    void mnuPrevious_Click();
    void mnuRegister_Click(); // "Enter A &New Person"
    void mnuTransfer_Click();
    void mnuChangeName_Click();
    void mnuDelete_Click();
    void mnuTempDelete_Click();
    void mnuUndo_Click();
    void mnuCopy_Click();
    void mnuSendEmail_Click();
    void mnuEMailAllStudents_Click();

    QAction* menuAction(const QString& name) const { return menus_.action(name); }

    QComboBox* cboName = nullptr;
    std::array<QLineEdit*, RecordDisplay::FieldCount> txtSRD{};
    std::array<QLabel*, RecordDisplay::FieldCount> lblField{};
    QLabel* lblAge = nullptr;
    QLabel* lblTuition = nullptr; // the date entered
    QLabel* lblFamilyNumber = nullptr;
    QLabel* lblStudNum = nullptr;
    QLabel* lblFYandStudio = nullptr;
    QLabel* Image3 = nullptr; // the phone picture
    std::array<QPushButton*, 12> cmdMenu{}; // 1 Find, 2 New, 8 >, 10 Lists, 11 <
    QPushButton* Command1 = nullptr;

signals:
    // "Main &Window": the main window comes back.
    void returnedToMain();
    // "&Lists": the lists window opens over this one (CallerCode "S").
    void listsRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildControls();
    void setFocusColours(QWidget* box, bool focused);
    void fillControls();   // from the display state
    void takeControls();   // into the display state
    // The address box holds what its leave refused: it stays there, never stored.
    bool refusedAddress(int index) const;
    void startNewPerson(); // with no records, focus starts a new person
    // A new person made: the caret in the first field to fill.
    void focusFirstField();
    // The contact shown has just been reinstated from the codes field.
    void showReinstated();
    // The control Tab (forward) or Shift+Tab moves to from a control, as the
    // window stands; nullptr for none.
    QWidget* tabStop(QWidget* from, bool forward) const;
    bool hasRecords() const { return nc_.names.RecordCount > 0 && nc_.names.Names.size() > 0; }
    QString exampleNames() const;

    NamesContext& nc_;
    MenuSet menus_;
    ControlEvents* events_ = nullptr;
    bool nameChange_ = false; // the program itself sets the name box's text
    bool filling_ = false;    // the controls are being filled: no change marks
    bool leaving_ = false;
    bool keepEMailText_ = false; // the address box refused what it holds and takes the caret back
    QPointer<frmDialer> dialer_;
    QPointer<QWidget> caretBeforeDialer_; // where the keys go back as the dialer closes
};

} // namespace bv::names
