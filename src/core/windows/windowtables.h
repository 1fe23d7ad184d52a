#pragma once

#include <QIcon>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace bv {

// One row of a window's menus. A row that other rows name as their parent is a
// menu; its action runs as it opens. An item without an action (and not a help
// item) is shown disabled: its window or operation is not there.
struct MenuRow {
    QString name;          // the system's menu name, the objectName
    QString parent = {};   // "" for the menu bar
    QString caption = {};  // exactly as shown, "&" marks the access key; "-" a separator
    QString shortcut = {}; // QKeySequence text, "" for none
    std::function<void()> action = {};
    std::function<bool()> guard = {}; // checked before the action; false stops it
    int helpFirst = 0;                // a help item: the range of help lines it shows
    int helpLast = 0;
    QString helpTitle = {};
    // An item that acts on the box in hand (Undo); every other item leaves that
    // box through its leave rule first, and does not run when the box refuses.
    bool keepsBoxInHand = false;
};

// The menus and items built from the rows, by name.
struct MenuSet {
    QHash<QString, QAction*> actions;
    QHash<QString, QMenu*> menus;
    QAction* action(const QString& name) const { return actions.value(name); }
    QMenu* menu(const QString& name) const { return menus.value(name); }
};

// Shows a range of help lines under a title; a help item is enabled only when
// there is one.
using ShowHelpFn = std::function<void(int first, int last, const QString& title)>;

// "&Undo" on Alt+Backspace: it puts back the text of the box in hand, which it
// does not leave.
MenuRow UndoMenuRow(const QString& parent, std::function<void()> undo);

// Builds the rows in order onto the menu bar.
MenuSet BuildMenus(QMenuBar* bar, const std::vector<MenuRow>& rows, ShowHelpFn showHelp = {});

// A label caption as the label shows it: "&x" marks an access key and shows as
// x, "&&" shows as "&"; an ampersand before a blank or at the end stays as typed.
QString LabelCaption(const QString& caption);

// Small factories for controls: each is named (objectName) and, where given,
// carries its caption and tip.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text = {},
                  const QString& tip = {});
QLineEdit* MakeTextBox(QWidget* parent, const QString& name, const QString& tip = {});
QListWidget* MakeList(QWidget* parent, const QString& name, const QString& tip = {});
// The list the window asks the user to choose from next takes the keys: on
// its first line where no line is current yet, highlighted only once the keys
// move or Space highlights it.
void GiveListTheKeys(QListWidget* list);
// A list whose choice is cleared (filled afresh, or a refusal or the help
// clearing the category): no line current or highlighted, the first in view,
// so that the next choice is the user's own.
void ChooseNoLine(QListWidget* list);
// A report-view grid: one row selected at a time, no tree decoration, the
// headings and the column widths in twips as given, in the fixed-pitch font.
QTreeWidget* MakeReportView(QWidget* parent, const QString& name, const QStringList& headings,
                            const std::vector<int>& widthsTwips);
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QString& tip, std::function<void()> click);
// The picture on the windows' help buttons: one question mark in every window.
QIcon HelpPictureIcon(const QWidget* w);

// Label, control or button of a control array: named "<name>_<index>".
inline QString ArrayName(const QString& name, std::size_t index) {
    return name + QLatin1Char('_') + QString::number(index);
}
template <class W, std::size_t N>
std::array<W*, N> MakeArray(const std::function<W*(std::size_t index)>& make) {
    std::array<W*, N> controls{};
    for (std::size_t i = 0; i < N; ++i)
        controls[i] = make(i);
    return controls;
}

} // namespace bv
