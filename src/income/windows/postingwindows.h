#pragma once

#include "core/appcontext.h"
#include "core/values/currency.h"
#include "core/windows/navigator.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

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

// The texts and the few differences of a posting window's shared controls;
// the defaults are the charge window's.
struct PostingWindowTexts {
    QString amountCaption = QStringLiteral("Amount of Charge:");
    QString amountTip;
    int amountLength = 0; // 0: no limit
    QString memoCaption = QStringLiteral("Memo (<Tab> to bypass):");
    QString memoTip = QStringLiteral(" Optional Memo ");
    int memoLength = 16;
    QString saveTip;
    QString escName = QStringLiteral("cmdEscape");
    QString escTip;
    QString dateName = QStringLiteral("lblLabelDate");
    QString dateTip;
    // When given, the date line reads dateLead, the income date and "." and
    // follows the income date.
    QString dateLead;
    QColor leftText = QColor(0, 100, 0); // the boxes' text once left
    bool enterInList = true; // Enter in the list moves on too; else it chooses as a double-click
};

// The charge, change and adjustment windows: one category of the current
// account chosen by a double-click and an amount typed, laid out alike (the
// amount and memo boxes with their captions, the category list, Save, Esc,
// the help button and the date line). The close box does what Esc does.
class PostingWindow : public QWidget {
    Q_OBJECT
public:
    // Handlers.
    virtual void lstBalWindow_DblClick(int row) = 0;
    void txtCharge_LostFocus();
    virtual void cmdSave_Click() = 0;
    virtual void cmdMenu_Click(int index) = 0; // 1: help
    // The window's help, which also says why an amount was refused.
    virtual void showHelp() = 0;

    int selectedCategory() const { return category_; }
    Currency chargeAmount() const { return ChargeAmount; }

    QLineEdit* txtCharge = nullptr;
    QLineEdit* txtDescription = nullptr;
    QListWidget* lstBalWindow = nullptr;
    QPushButton* cmdSave = nullptr;
    std::array<QPushButton*, 2> cmdMenu{}; // [1] help

protected:
    PostingWindow(AppContext& ctx, const QString& name, const QString& title, QWidget* parent);

    // The Esc button and the date line, which each window names itself.
    struct OwnControls {
        QPushButton* escape = nullptr;
        QLabel* date = nullptr;
    };
    // Builds the controls; escape is the window's Esc handler.
    OwnControls buildPostingControls(const PostingWindowTexts& texts,
                                     std::function<void()> escape);
    // Load: the caption, the height in twips, centred and raised by raise
    // twips (below the middle when negative).
    void placeWindow(const QString& title, int height, int raise);
    // Esc: hides the window and hands over as LeavePostingWindow does, once.
    void leave(bool backToLedger = true);
    void closeEvent(QCloseEvent* event) override;

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    int category_ = 0; // the double-clicked category, 1..20; 0: none
    Currency ChargeAmount;
    // The amount box holds no figure ("12abc", "1,50"): the save is refused.
    bool amountNoFigure_ = false;
    // A stored amount put in the amount box, held exactly while it reads so.
    void showAmount(Currency amount);
    bool leaving_ = false;

private:
    std::function<void()> escape_;
    Currency shownAmount_;
};

} // namespace bv
