#pragma once

#include "core/appcontext.h"
#include "core/values/currency.h"
#include "core/windows/windowtables.h"
#include "income/globalpostings.h"

#include <QMainWindow>
#include <QStringList>

class QListWidget;
class QMenu;
class QPushButton;

namespace bv {

class Navigator;

// "Global Adjustment for <year>": lowers one category's balance by the same
// amount in every account of a kind (students not in a family, families, or
// those of a class) that owes in it.
class frmAdjustAll : public QMainWindow {
    Q_OBJECT
public:
    explicit frmAdjustAll(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmAdjustAll"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();

    // Handlers: the four operations of the Options menu.
    void mnuNonFamily_Click();
    void mnuFamily_Click();
    void mnuNonFamilyClass_Click();
    void mnuFamilyClass_Click();
    void lst1_DblClick(int row);
    void cmdEsc_Click();

    QAction* action(const QString& name) const { return menus_.action(name); }

    QListWidget* lst1 = nullptr;
    QPushButton* cmdEsc = nullptr;
    QMenu* mnuOptions = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void ask(AdjustOperation operation);
    void clearValues();

    AppContext& ctx_;
    MenuSet menus_;
    AdjustOperation operation_ = AdjustOperation::Students;
    Currency amount_;
    QString amountText_;
    QString reason_;
    int classNumber_ = 0;
    int category_ = 0;
    QStringList closingNote_;
    bool left_ = false;
};

} // namespace bv
