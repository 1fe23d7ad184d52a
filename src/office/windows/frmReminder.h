#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/reminderrecord.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bv {

class ControlEvents;
class Navigator;

// "BVW Reminder . . .": the dated reminders of Reminder.DAT, shown, added,
// changed and deleted one at a time; opened with the one due today first.
class frmReminder : public QWidget {
    Q_OBJECT
public:
    explicit frmReminder(AppContext& ctx, QWidget* parent = nullptr);
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void cmdAdd_Click();
    void cmdChange_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdHelp_Click();
    void cmdExit_Click();

    QLabel* lblNumber = nullptr;
    QLineEdit* txtDate = nullptr;
    QLineEdit* txtReminder = nullptr;
    std::array<QLabel*, 2> lblReminder{};
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void txtDate_GotFocus();
    void txtDate_LostFocus();
    void txtReminder_GotFocus();
    void txtReminder_LostFocus();
    // Reads record n from the file and shows it; false when there is none.
    bool showReminder(int n);
    void setBrowsing(bool on);
    void beginNewReminder();
    void typedWithNoneShown(QLineEdit* box);
    void leave();
    bool settleUnsavedEdit();
    int shownNumber() const;

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    bool leaving_ = false;
    bool adding_ = false; // a new reminder, not yet saved
    // The boxes as they stood when Add or Change began.
    QString editedDate_;
    QString editedMessage_;
};

} // namespace bv
