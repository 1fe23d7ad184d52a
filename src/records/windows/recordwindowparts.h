#pragma once

#include "core/appcontext.h"
#include "core/helptopics.h"

#include <QString>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;

// What the student and family windows share of their look and their small controls.
namespace bv {

class ClickLabel;

// The status bar's ten panels (1..10; [0] unused) with their tips; a click
// calls click(panel). Panel 4 takes the room that is left.
std::array<ClickLabel*, 11> BuildStatusPanels(QStatusBar* bar,
                                              const std::array<const char*, 11>& tips,
                                              const std::function<void(int)>& click);
// Today in the date panel, the time of day in the time panel.
void ShowClock(const AppContext& ctx, QLabel* datePanel, QLabel* timePanel);
// "Income Date = " and the posting date; hidden when it is today.
void ShowIncomeDate(const AppContext& ctx, QLabel* label);

// The record windows' "Apport&ion": with no student a beep; otherwise
// TRANS.DAT is counted afresh and more than one transaction opens the
// window, else "You do not have enough Income Transactions to open this Window.".
bool ApportionWindowAvailable(AppContext& ctx);
// Entering the tuition box while the reminder is on (configuration slot 5
// 11 or 21): a beep, the help topic, and the question under title whether to
// show it again; No turns it off (10 or 20) and saves the configuration.
// True when the help was shown.
bool TuitionHelpReminder(AppContext& ctx, const HelpTopic& help, const QString& title);
// A tuition that is no figure (title "Student Tuition" or "Family Tuition"):
// a beep and the box saying so; the tuition box keeps the tuition it held.
void TuitionRefusedMessage(AppContext& ctx, const QString& title);
// The box with the focus is light yellow; the others take the style's colour per state.
void SetFocusBackground(QLineEdit* box, bool focused);
// The city picker over the city box, filled from Cities.txt, no entry current
// (so that the arrow keys reach the first one too), the box's city as its text.
void OpenCityPicker(const ProgramState& state, QComboBox* picker, QLineEdit* cityBox);
// The "Phone" panel: true when a communications port is set for the dialer;
// otherwise the "Configuration Problem" box says where to set it.
bool DialerPortSet(AppContext& ctx);
// "EFT Status - Edit": refused in the practice year, without the card and EFT
// right and with no students (each with its box); true when it may open.
bool MayOpenEftWindow(AppContext& ctx);
// Reopens the transaction file: true when it holds more than one transaction;
// otherwise the OK box under the window's title says there are not enough.
bool EnoughTransactions(AppContext& ctx, const QString& title);

} // namespace bv
