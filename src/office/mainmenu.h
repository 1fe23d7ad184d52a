#pragma once

#include "core/access.h"
#include "core/flow.h"
#include "core/helptopics.h"
#include "platform/dialogs.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <span>

namespace bv {

struct AppContext;
class ProgramState;

// ---------------------------------------------------------------------------
// The main window's menus and button bar as one table. Each row is one item:
// its object name, caption (with "&" and the leading blanks), shortcut, what it
// does and the checks it makes first. The window builds its menus from it, and
// the nine buttons run the rows of the items they stand for.

enum class MenuAction {
    TopMenu,       // a menu of the menu bar; its row's own steps run when it opens
    SubMenu,       // a sub-menu
    Nothing,       // no action is bound to it
    OpenAsMain,    // CallerCode "M", the main window disabled, the target shown
    OpenDisabling, // the main window disabled, the target shown; CallerCode kept
    OpenModal,     // shown modally; the main window stays enabled
    OpenPosting,   // as OpenAsMain, and the main window and its buttons are hidden
    StudentWindow, // the student window, showing the current name-list entry
    FamilyWindow,  // the family window likewise
    Help,          // a topic of the help text
    Own,           // the main window's own handler
    Disabled,      // an item with no operation: shown disabled, so nobody clicks it and waits
};

// The checks, made in this order before the item acts.
enum MenuGuard : unsigned {
    GuardNone = 0,
    NotInPracticeYear = 1u << 0, // its own box, text in the row
    NeedsLevel2 = 1u << 1,       // through requireAccess
    NeedsCardAccess = 1u << 2,   // through requireAccess
    NeedsPopServer = 1u << 3,
    NeedsMailServer = 1u << 4,
    NeedsStudents = 1u << 5,        // NoRecordsMessage
    NeedsOneTransaction = 1u << 6,  // the apportionment window
    NeedsTwoTransactions = 1u << 7, // the ledgers window
};

struct MenuItemDef {
    const char* name;     // the system's menu name, the QAction's objectName
    const char* parent;   // "" for the menu bar
    const char* caption;  // exactly as shown, "&" marks the access key
    const char* shortcut; // QKeySequence text, "" for none
    MenuAction action;
    const char* window = ""; // the target window's system name
    unsigned guards = GuardNone;
    Operation operation = Operation::RenameLocation; // for NeedsLevel2 / NeedsCardAccess
    HelpTopic help = {}; // a help item's topic
    const char* practiceYearText = ""; // NotInPracticeYear: the refusal's text
    bool hidesList = false;            // lstBadCards and lblClickHere are hidden first
};

std::span<const MenuItemDef> MainMenuItems();
const MenuItemDef* FindMainMenuItem(const QString& name);

// The nine buttons (Command1 index 0..8): caption, tip, the menu item they run.
struct MenuButtonDef {
    const char* caption;
    const char* tip;
    const char* menuItem;
};
std::span<const MenuButtonDef, 9> MainMenuButtons();

// What the checks need besides the program state.
struct MenuGuardHooks {
    // Whether the mail settings name a POP3 server / an SMTP server. Until the
    // program reads them, the e-mail operations are refused as not configured.
    std::function<bool()> popServerSet;
    std::function<bool()> mailServerSet;
};

// Runs the item's checks in order; the first that fails shows its box and
// stops. True when the item may act.
bool PassMenuGuards(AppContext& ctx, const MenuItemDef& item, const MenuGuardHooks& hooks = {});

// ---------------------------------------------------------------------------
// Texts and values of the main window.

bool IsPracticeYear(const ProgramState& state);
// "Brelvano Student Operations for " + year + the location suffix.
QString MainWindowCaption(const ProgramState& state);
// The location's name, " - " and the year.
QString UseByText(const ProgramState& state);
// The long date of today, 15 blanks, the time of day.
QString ClockText(const QDateTime& now);
QString AccessLevelText(const ProgramState& state);
QString CardAccessText(const ProgramState& state);
void PracticeYearMessage(AppContext& ctx);
void AccessLevelInfo(AppContext& ctx);
void CardAccessInfo(AppContext& ctx);

// The exit. ConfirmExit answers the "E&xit" items; CloseReminder the close box.
// Both start with the upload reminder. True: the program ends.
bool ConfirmExit(AppContext& ctx);
bool CloseReminder(AppContext& ctx);
void UploadReminder(AppContext& ctx);
// UploadDate is today and one of today's upload files is there to be uploaded.
bool UploadReminderDue(AppContext& ctx);
// The month's box of each way out (for showing and for tests).
platform::MessageSpec ExitMessage(int month);
platform::MessageSpec CloseMessage(int month);

// ---------------------------------------------------------------------------
// Steps of the window's load that touch files.

// Temporarily deleted students (code field beginning "t") lose their classes.
// EndProgram when a record could not be written back (reported and logged).
Flow ClearDeletedStudentClasses(AppContext& ctx);
// Writes the month's count into MonthlyRecord.dat (made when missing).
bool WriteMonthlyRecord(const QString& yearStudioFolder, int month, int activeStudents,
                        QString* error = nullptr);
// LastNums.DAT in the data folder, made empty when missing.
bool EnsureLastNumbersFile(const QString& dataRoot);

// The file steps that end the main window's load: the deleted students'
// classes cleared, the month's count recorded (HandOverValue 750 while
// counting, 999 after) and LastNums.DAT made. EndProgram as the student file's
// writing asks.
Flow FinishMainWindowLoad(AppContext& ctx);

} // namespace bv
