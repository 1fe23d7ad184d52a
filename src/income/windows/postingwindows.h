#pragma once

#include "core/appcontext.h"
#include "core/windows/navigator.h"

#include <QColor>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace bv {

// A posting window leaves. Opened from the account ledger (CallerCode2
// "Ledger"), the ledger is made again from its files and shown, and
// CallerCode2 cleared; otherwise the student ("S") or family window takes
// over again. The posting window itself is unloaded. A window that does not
// go back to the ledger closes it and returns to the record window.
void LeavePostingWindow(AppContext& ctx, const QString& windowName, bool backToLedger = true);

class ControlEvents;

// The list of the account's 20 category lines (BuildCategoryLines), nothing selected.
void FillBalanceList(AppContext& ctx, QListWidget* list);

// The controls the charge, change and adjustment windows share: the amount
// and memo boxes with their captions, the category list, Save, Esc, the help
// button and the date line, laid out alike.
struct PostingWindowTexts {
    QString amountCaption;
    QString amountTip;
    int amountLength = 0; // 0: no limit
    QString memoCaption;
    QString memoTip;
    int memoLength = 16;
    QString saveTip;
    QString escName;
    QString escTip;
    QString dateName;
    QString dateTip;
    QColor leftText = QColor(0, 100, 0); // the boxes' text once left
    bool enterInList = true;             // Enter in the list moves on too
};
struct PostingWindowHandlers {
    std::function<void(int row)> listDblClick;
    std::function<void()> amountLostFocus;
    std::function<void()> save;
    std::function<void()> escape;
    std::function<void()> help;
};
struct PostingWindowControls {
    QLineEdit* txtCharge = nullptr;
    QLineEdit* txtDescription = nullptr;
    QListWidget* lstBalWindow = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* escape = nullptr;
    QPushButton* help = nullptr; // cmdMenu(1)
    QLabel* date = nullptr;
};
PostingWindowControls BuildPostingWindowControls(QWidget* window, ControlEvents* events,
                                                 const PostingWindowTexts& texts,
                                                 const PostingWindowHandlers& handlers);

// The same for a posting window W with the members and handlers of that name
// (txtCharge, lstBalWindow_DblClick, cmdMenu...), which it fills; its Esc
// handler and date line are its own.
template <class W>
PostingWindowControls BuildPostingWindow(W* w, ControlEvents* events,
                                         const PostingWindowTexts& texts,
                                         std::function<void()> escape) {
    const PostingWindowControls c = BuildPostingWindowControls(
        w, events, texts,
        {.listDblClick = [w](int row) { w->lstBalWindow_DblClick(row); },
         .amountLostFocus = [w] { w->txtCharge_LostFocus(); },
         .save = [w] { w->cmdSave_Click(); },
         .escape = std::move(escape),
         .help = [w] { w->cmdMenu_Click(1); }});
    w->txtCharge = c.txtCharge;
    w->txtDescription = c.txtDescription;
    w->lstBalWindow = c.lstBalWindow;
    w->cmdSave = c.cmdSave;
    w->cmdMenu[1] = c.help;
    return c;
}

} // namespace bv
