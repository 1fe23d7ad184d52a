#pragma once

#include "core/appcontext.h"
#include "core/helptopics.h"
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
struct ControlHandlers;
class frmNewRecord;

// The student and family windows: a record of the name list at a time, the
// income date label, the city picker over the city box, the status bar with
// its clock, the menus, and what both do alike with them.
class RecordWindow : public QMainWindow, public KeepsPlace {
    Q_OBJECT
public:
    // The texts that are each window's own in what both do alike.
    struct RecordTexts {
        const char* findTitle = "";
        const char* findPrompt = "";   // the first paragraph; the two that follow are alike
        const char* foundTitle = "";
        const char* foundQuestion = "";
        bool namesSearchUpper = false; // the names-file offer gets the text upper-cased
        const char* reordered = "";    // the rename's "Done." box, after a blank line
        const char* practiceMail = ""; // E-Mail refused in the practice year
    };
    const QList<NameListEntry>& nameList() const { return nameList_; }
    QAction* action(const QString& name) const;
    // The record shown, kept when another window makes this one again.
    int shownPlace() const override;

    void ShowIncomeDateLabel();
    // Back from a window opened for this one: enabled, shown, the shown entry shown again.
    virtual void ReturnFromCaller();

    // Handlers.
    void cboName_Click(int index);
    // Typing in the name box is refused; a rename (LoopIndex -1) sets the name itself.
    void cboName_Change();
    void mnuNext_Click();
    void mnuPrevious_Click();
    // Find in the current year and location: a number, one or two letters, or a part of a name.
    void mnuFind_Click();
    virtual void mnuMainWindow_Click() = 0;
    virtual void mnuPostCharge_Click() = 0;
    virtual void mnuPostPayment_Click() = 0;
    virtual void mnuPostAdjustment_Click() = 0;
    virtual void mnuLedger_Click() = 0;
    virtual void mnuCardStatus_Click() = 0;
    virtual void mnuEftStatus_Click() = 0;
    virtual void mnuHelp_Click() = 0;
    // Enter or Tab in the city picker: its entry's city and postal code into their boxes.
    void cboCity_Choose();
    // Esc in the city picker: it closes, the city stays and the city box has the focus.
    void cboCity_Close();
    // Panels 1 (the ACCPL or EFT mark), 2 (the ledger), 3 (e-mail), 6 (help)
    // and 8 alike in both windows; the others are each window's own.
    void StatusBar1_PanelClick(int panel); // 1..10
    virtual void RemoveFromAccpl() = 0;
    virtual void EMailPanel_Click() = 0;
    // E-Mail: refused in the practice year, else as the e-mail panel.
    void mnuEMail_Click();
    virtual void MaintenancePrompt() = 0;

    QComboBox* cboName = nullptr;
    ClickLabel* lblIncDate = nullptr;
    QComboBox* cboCity = nullptr;
    std::array<ClickLabel*, 11> StatusBar1{}; // panels 1..10; [0] unused
    QMenu* mnuGoTo = nullptr;
    QMenu* mnuOptions = nullptr;
    QMenu* mnuShowMoreInfo = nullptr;

protected:
    RecordWindow(AppContext& ctx, const QString& name, const QString& title,
                 const RecordTexts& texts, QWidget* parent);

    // What the shared operations need of each window: the name-list entry on show, showing and saving a record, showing Find's hit.
    virtual int shownIndex() const = 0;
    virtual void showEntry(int listIndex) = 0;
    virtual void saveShown() = 0;
    virtual void showHit(int listIndex) = 0;
    // Find by number: shows it, or tells the user there is none.
    virtual void findNumber(int number) = 0;
    virtual void findStarts() {}
    // After Next or Previous has shown the next entry.
    virtual void moved() {}

    // The menu items both windows have alike: Main Window and the account's
    // postings and ledger, then Find, Next and Previous, then the card and EFT status.
    std::vector<MenuRow> accountMenuRows(const char* ledgerCaption);
    std::vector<MenuRow> moveMenuRows(const char* findCaption, const char* nextCaption,
                                      const char* previousCaption);
    std::vector<MenuRow> cardMenuRows(const HelpTopic& help);
    // Menu items and what they run; an item that is not live stays disabled.
    struct Item {
        const char* item = "";
        std::function<void()> run = {};
        bool live = true;
    };
    void wireItems(std::initializer_list<Item> items);
    bool registered(const char* window) const;

    // The new-record dialog over this window, which waits disabled.
    void openNewRecordDialog(frmNewRecord* dialog);
    // A rename's new name, after the "Done." box, in the name box (the one
    // change of its text that is allowed); the record marked changed.
    void putNewName(const QString& name);

    // The city picker closes and empties.
    void closeCityPicker();
    // Main Window's last steps: this window and its twin disabled and hidden, the main window back.
    void leaveToMainWindow(const QString& twin);
    // The window CallerCode codes return to, by ReturnFromCaller.
    static void registerReturns(Navigator& navigator, const QString& name,
                                std::initializer_list<QString> codes);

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
    // The city box's handlers: a double-click shows the city picker over it
    // (open), and Alt+Down (or F4) shows it with its list dropped, in one press.
    void setCityBoxHandlers(ControlHandlers& handlers, std::function<void()> open);
    // The city picker's list dropped, the box's own city its line in hand.
    void dropCityList();
    // The menus from rows, the window's own help item live only with a help
    // window, each shortcut the window's own.
    void buildRecordMenus(const std::vector<MenuRow>& rows);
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

    void moveBy(int step);
    virtual void ownPanelClick(int panel) = 0;
    void showEvent(QShowEvent* event) override;

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    QList<NameListEntry> nameList_;
    bool shownValid_ = false;
    std::array<QLabel*, 3> phoneLabels_{}; // the captions of phones 1..3
    std::span<QLineEdit* const> fields_;    // the window's text boxes, the address block first
    bool cityChoiceBusy_ = false;           // choosing a city shows the busy window and beeps
    bool ended_ = false;                    // the window ended the program

private:
    RecordTexts texts_;
    void updateClock();
    void followState();

    QTimer* clock_ = nullptr;
};

void AppendRows(std::vector<MenuRow>& rows, std::vector<MenuRow> more);

// The boxes of a record window's fields: each shows its field's `chars`
// characters whole, and none asks for more, so the window keeps the system's
// size. A box takes at most the `holds` characters of its field, typed or
// pasted (0: a value the field keeps otherwise, a figure or a date).
QLineEdit* MakeFieldBox(QWidget* parent, const QString& name, int chars, int holds);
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
// The whole button bar, cmdMenu_0 on; a click on button i runs click(i).
template <std::size_t N>
std::array<QPushButton*, N> MakeCommandButtons(QWidget* parent,
                                               const std::array<const char*, N>& captions,
                                               const std::array<const char*, N>& tips,
                                               const std::function<void(int)>& click) {
    std::array<QPushButton*, N> buttons{};
    for (std::size_t n = 0; n < N; ++n) {
        const int i = static_cast<int>(n);
        buttons[n] = MakeCommandButton(parent, i, captions[n], tips[n], [click, i] { click(i); });
    }
    return buttons;
}
// A value shown beside its caption in the right column (columns 5 and 6 of row).
struct ValueLabels {
    QLabel* caption = nullptr;
    QLabel* value = nullptr;
};
ValueLabels PlaceValueLabels(QGridLayout* grid, QWidget* parent, int row, const QString& caption,
                             const QString& captionName, const QString& valueName);
// The window's Esc button ("Close Window").
QPushButton* MakeEscButton(QWidget* parent, const QString& name, std::function<void()> click);

// "Adding A ... (Method of)": the option in slot of the configuration
// switched between the default and the alternate method when the user wants.
void ChangeAddMethod(AppContext& ctx, int slot, const QString& title);
// The e-mail items of the practice year: beep and the box with text; false.
bool MailOutsidePracticeYear(AppContext& ctx, const QString& text);

} // namespace bv
