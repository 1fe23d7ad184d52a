#pragma once

#include "core/appcontext.h"
#include "core/helptopics.h"
#include "core/windows/controlevents.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <utility>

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
// The tuition box of the student and family windows. A tuition the window's
// rule refuses is never written and never left on show: typed and the box
// left, still in the box when the record is written (a menu key moving to
// another record, Esc, the close box) or pasted, the box gives way to the
// tuition last stored, with a beep and one box under title saying so.
class TuitionBox {
public:
    // rule(text) shows a tuition as its .text, or .refused it.
    template <class Rule>
    TuitionBox(AppContext& ctx, QString title, Rule rule)
        : ctx_(ctx), title_(std::move(title)),
          rule_([rule](const QString& text) -> std::optional<QString> {
              const auto r = rule(text);
              return r.refused ? std::nullopt : std::optional<QString>(r.text);
          }) {}
    TuitionBox(const TuitionBox&) = delete; // the box's handlers hold this one
    TuitionBox& operator=(const TuitionBox&) = delete;

    // The box; a paste into it is taken whole when it is a tuition, else refused as above.
    void attach(QLineEdit* box, ControlHandlers& handlers);
    // The record was shown or written with this text in the box.
    void stored(const QString& text);
    // The box left: a tuition shown as the rule shows it, or, refused, the one
    // stored back (false).
    bool leave();
    // The record about to be written: a refused tuition gives way to the one
    // stored; any other text, perhaps still being typed, stays as it is.
    void beforeWrite();

private:
    void refuse();

    AppContext& ctx_;
    QString title_;
    std::function<std::optional<QString>(const QString&)> rule_;
    QLineEdit* box_ = nullptr;
    QString stored_;
};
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
