#pragma once

#include "core/appcontext.h"
#include "core/windows/navigator.h"
#include "core/windows/windowtables.h"
#include "records/studentlist.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <span>
#include <vector>

class QAction;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace bv {

class ClickLabel;
class ControlEvents;

// The student and family windows: a record of the name list at a time, the
// income date label, the city picker over the city box, the status bar with
// its clock, the menus, and what both do alike with them.
class RecordWindow : public QMainWindow, public KeepsPlace {
    Q_OBJECT
public:
    const QList<NameListEntry>& nameList() const { return nameList_; }
    QAction* action(const QString& name) const;
    // The record shown, kept when another window makes this one again.
    int shownPlace() const override;

    void ShowIncomeDateLabel();

    // Handlers.
    virtual void cboName_Click(int index) = 0;
    void mnuNext_Click();
    void mnuPrevious_Click();
    virtual void mnuLedger_Click() = 0;
    virtual void mnuEftStatus_Click() = 0;
    virtual void mnuHelp_Click() = 0;
    virtual void cboCity_Choose() = 0;
    virtual void cboCity_Close() = 0;
    // Panels 1 (the ACCPL or EFT mark), 2 (the ledger), 3 (e-mail), 6 (help)
    // and 8 alike in both windows; the others are each window's own.
    void StatusBar1_PanelClick(int panel); // 1..10
    virtual void RemoveFromAccpl() = 0;
    virtual void EMailPanel_Click() = 0;
    virtual void MaintenancePrompt() = 0;

    QComboBox* cboName = nullptr;
    ClickLabel* lblIncDate = nullptr;
    QComboBox* cboCity = nullptr;
    std::array<ClickLabel*, 11> StatusBar1{}; // panels 1..10; [0] unused
    QMenu* mnuGoTo = nullptr;
    QMenu* mnuOptions = nullptr;
    QMenu* mnuShowMoreInfo = nullptr;

protected:
    RecordWindow(AppContext& ctx, const QString& name, const QString& title, QWidget* parent);

    // The central widget and its column, whose first row holds the name list
    // (its tip given), the record number label of that name and, past what
    // the window adds to the row, the income date label (endNameRow).
    struct Frame {
        QWidget* central = nullptr;
        QVBoxLayout* outer = nullptr;
        QHBoxLayout* nameRow = nullptr;
        QLabel* number = nullptr;
    };
    Frame startFrame(const QString& nameTip, const QString& numberName);
    void endNameRow(const Frame& frame);
    // The city picker, hidden until the city box asks for it; Enter or Tab
    // in it chooses. The Esc key closes it when it is open, else runs esc.
    void buildCityPicker(QWidget* central, const QString& tip, std::function<void()> esc);
    // The menus from rows, the window's own help item live only with a help
    // window, each shortcut the window's own.
    void buildRecordMenus(const std::vector<MenuRow>& rows,
                          std::function<void(int, int, const QString&)> showHelp);
    // The status bar's panels with their tips; "Esc" in panel 7.
    void buildRecordStatusBar(const std::array<const char*, 11>& tips,
                              const std::function<void(int)>& click);
    // Built in this order; then the income date label and the phone
    // captions follow the state and the clock panels run.
    void buildWindow();
    virtual void buildControls() = 0;
    virtual void buildMenus() = 0;
    virtual void buildStatusBar() = 0;
    void sizeAndCentre();
    void setPhoneLabels();

    virtual void moveBy(int step) = 0;
    virtual void ownPanelClick(int panel) = 0;
    void showEvent(QShowEvent* event) override;

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    QList<NameListEntry> nameList_;
    bool shownValid_ = false;
    std::array<QLabel*, 3> phoneLabels_{}; // the captions of phones 1..3

private:
    void updateClock();
    void followState();

    QTimer* clock_ = nullptr;
};

// The boxes of a record window's fields: none widens the window, which keeps
// the system's size.
QLineEdit* MakeFieldBox(QWidget* parent, const QString& name);
// The address block both windows have in the same places (address, city,
// state, postal code, the name for mail, the three phones) and the tuition
// box at the top of the right column, with their tips.
void PlaceAddressFields(QGridLayout* grid, std::span<QLabel* const> labels,
                        std::span<QLineEdit* const> boxes);
// A field's caption and box in a grid row; the box spans span columns.
void PlaceField(QGridLayout* grid, QLabel* label, QLineEdit* box, int row, int col,
                int span = 1);
// Command button i of the window's button bar (cmdMenu_<i>).
QPushButton* MakeCommandButton(QWidget* parent, int i, const char* caption, const char* tip,
                               std::function<void()> click);
// The window's Esc button ("Close Window").
QPushButton* MakeEscButton(QWidget* parent, const QString& name, std::function<void()> click);

// "Adding A ... (Method of)": the option in slot of the configuration
// switched between the default and the alternate method when the user wants.
void ChangeAddMethod(AppContext& ctx, int slot, const QString& title);
// The e-mail items of the practice year: beep and the box with text; false.
bool MailOutsidePracticeYear(AppContext& ctx, const QString& text);

} // namespace bv
