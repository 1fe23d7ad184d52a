#pragma once

#include "core/appcontext.h"
#include "core/flow.h"
#include "core/windows/windowtables.h"
#include "office/mainmenu.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;

namespace bv {

struct BulkRunSpec;
class ClickLabel;
class ControlEvents;
class Navigator;

// The hub of the office program: the clock, the access labels, the year and
// location lists, the nine buttons and the menus that open every work window.
class frmMainMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMainMenu(AppContext& ctx, QWidget* parent = nullptr);

    // Registers this window as "frmMainMenu" and as the window of CallerCode "M",
    // whose return makes the nine buttons visible again.
    void registerWith(Navigator& navigator);
    // The start-up splash window, closed by the first load.
    void setStartupSplash(QWidget* splash) { splash_ = splash; }
    // What the menu checks need beyond the program state (mail settings, the
    // transaction count of the income part).
    void setGuardHooks(MenuGuardHooks hooks) { hooks_ = std::move(hooks); }

    // The load: captions, the opening animation on the first load, the login
    // (unless HandOverValue is 1000), the access labels and the load's file steps.
    // EndProgram when the login ended the program.
    Flow Form_Load();
    void SetMainWindowCaptions();
    // The zoom-open animation in `steps` steps.
    void ExplodeForm(int steps);

    // Runs a menu item by its name through its checks, as its click does.
    // Nothing happens for a disabled item or while another item is running.
    void runMenuItem(const QString& name);
    void Command1_Click(int index);
    // Every menu item and button enabled as the program has its window or operation.
    void updateMenuStates();
    void Timer1_Timer();
    // "Alarm Cloc&k" and a click on lblAlarmSet: the alarm time asked for.
    void mnuAlarmClock_Click();
    // Each tick: a set alarm whose time has come rings once and goes off.
    void RingAlarm();
    void PrinterSetup();
    // The picture again, then ages (and, once loaded, tuition) recomputed.
    void mnuRefresh_Click();
    void lblDateTime_Click();
    // "&All Students" of the E-Mail Operations: the address list, shown first
    // when the user asks, then the run.
    void mnuEMailAllStudents_Click();
    void lblClickHere_Click();
    void EMailAllStudentsFinish();
    bool lstBadCards_KeyPress(int charCode);
    // The other bulk senders: by code, one class (or a weekday), several classes.
    void mnuEMailStudentsByCode_Click();
    void mnuEMailStudentsInAClass_Click();
    void EMailStudentsInSpecificDAYclass(const QString& day);
    void mnuEMailMultipleClasses_Click();
    // Housekeeping of what e-mail leaves behind, and the guide.
    void mnuDeleteBulkSentEMails_Click();
    void mnuDeleteIndividualSentEMails_Click();
    void mnuEmptyImapLogFile_Click();
    void mnuOtherEMailOperations_Click();
    bool lst1_KeyPress(int charCode);
    // Years and locations: the two lists, the switches (EndProgram when the
    // program ended), adding and renaming a location, deleting and renaming a year.
    void mnuChangeActiveYear_Click();
    void mnuChangeActiveStudio_Click();
    Flow lstYears_DblClick();
    Flow lstStudios_DblClick();
    void mnuAdANewStudio_Click();
    void mnuRenameStudio_Click();
    // A bulk run is sending (its pauses included).
    bool bulkRunning() const { return bulkRunning_; }

    QAction* menuAction(const QString& name) const { return menus_.action(name); }
    QMenu* menu(const QString& name) const { return menus_.menu(name); }
    const QString& loadDateText() const { return LoadDateText; }

    std::array<QPushButton*, 9> Command1{};
    ClickLabel* lblTN;
    ClickLabel* lblUseBy;
    ClickLabel* lblDateTime;
    ClickLabel* lblAccessLevel;
    ClickLabel* lblCreditCardAccess;
    ClickLabel* lblAlarmSet;
    ClickLabel* lblQEL;
    ClickLabel* Label1;
    ClickLabel* Image1;
    QListWidget* lstYears;
    QListWidget* lstStudios;
    QListWidget* lstBadCards;
    ClickLabel* lblClickHere;
    QListWidget* lst1;
    QListWidget* lstPrint;
    QTimer* Timer1;

signals:
    // The user confirmed the exit: the program ends.
    void programEnd();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    static constexpr int kWidthTwips = 9650;
    static constexpr int kHeightTwips = 7400;

    Flow loadSteps();
    void buildMenus();
    void buildControls();
    void showAccessLabels();
    void hideList();
    void topMenuOpening(const QString& name);
    bool itemAvailable(const MenuItemDef& item) const;
    void act(const MenuItemDef& item);
    void ownAction(const MenuItemDef& item);
    void exitProgram();
    void returnedFromWorkWindow();
    // Runs one bulk run with the E-Mail Operations menu disabled; a close
    // asked for meanwhile is answered when the run has ended.
    void RunBulk(const BulkRunSpec& spec);
    void DeleteSentEMails(const QString& folder, const QString& title, const QString& text);
    // frmMainMenu_years.cpp
    void attachYearLists();
    bool yearsAndLocationsItem(const QString& name);
    void EnableMainMenus(int panelSwitch);
    // frmMainMenu_data.cpp: the data path, installation update, imports and numbers.
    bool dataFolderItem(const QString& name);
    Flow SwitchYearStudio(bool location);
    void endSwitch(QListWidget* list);
    // frmMainMenu_cards.cpp
    bool cardListItem(const QString& name);
    void showCardList(QListWidget* list, QStringList items);
    void lstBadCards_DblClick();
    void mnuCheckExpirationDates_Click();
    void mnuPostCreditCardPayments_Click();
    // "&3 Display" (display) and "&4 Print" the list.
    void CreditCardList(bool display);
    void mnuRemoveAllFromACCPL_Click();
    void mnuListAllCCclients_Click();
    void mnuMostRecentRestorePoint_Click();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuGuardHooks hooks_;
    QPointer<QWidget> splash_;
    MenuSet menus_;
    QString LoadDateText;
    bool CardListOnScreen = false;
    bool running_ = false; // a menu item is running: no other starts meanwhile
    bool ending_ = false;  // the exit was confirmed: the close asks nothing more
    bool bulkRunning_ = false;
    int PanelSwitch = 1; // 0 while a year or location list is open: File and GoTo disabled
    QString afterRun_; // the exit item (or "close") asked for while a bulk run was sending
};

} // namespace bv
