#pragma once

#include "core/appcontext.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bv {

class ControlEvents;
class Navigator;

// "Print Student/Family Ledgers": the current account ledger of every student
// of one class (the family's for a family student), printed one after another.
class frmStudentFamilyLedgers : public QWidget {
    Q_OBJECT
public:
    explicit frmStudentFamilyLedgers(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmStudentFamilyLedgers"; each opening loads it afresh.
    static void registerWith(Navigator& navigator, AppContext& ctx);
    // The audits window opens it and is enabled again when it closes.
    void setOpener(QWidget* opener) { opener_ = opener; }

    void Form_Load();
    void cmdFontSelection_Click();
    void cmdPrint_Click();
    void CancelButton_Click();

    QLineEdit* txtClass = nullptr;
    QPushButton* cmdFontSelection = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* CancelButton = nullptr;
    QLabel* lblHelp = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    QPointer<QWidget> opener_;
    bool leaving_ = false;
};

} // namespace bv
