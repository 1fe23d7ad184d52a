#pragma once

#include "core/appcontext.h"
#include "records/attendance.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace bv {

class ControlEvents;
class Navigator;

// "Class Attendance Roster": ruled attendance rosters printed for the classes
// chosen, opened from the lists window, which stays disabled behind it.
class frmAttendRoster : public QWidget {
    Q_OBJECT
public:
    explicit frmAttendRoster(AppContext& ctx, QWidget* parent = nullptr);

    // Registers "frmAttendRoster", loaded afresh on every opening.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    void Label5_Click();
    void chkClassDates_Click();
    void cmdPrint_Click();
    void cmdAdjust_Click();
    void cmdHelp_Click();
    void cmdCancel_Click();

    // The class numbers of the selected lines, in list order.
    QList<int> selectedClasses() const;
    const ClassDateList& classDates() const { return dates_; }

    QLabel* Label5 = nullptr;
    QListWidget* lst1 = nullptr;
    QCheckBox* chkPhoneNumbers = nullptr;
    QCheckBox* chkStudentCodes = nullptr;
    QCheckBox* chkClassDates = nullptr;
    QLabel* lblMonth = nullptr;
    QListWidget* lstMonths = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdAdjust = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    // What the window shows once the classes are chosen.
    std::array<QWidget*, 5> stepTwo() const;

    AppContext& ctx_;
    QGroupBox* options_ = nullptr;
    ControlEvents* events_ = nullptr;
    ClassDateList dates_;
    bool closed_ = false;
};

} // namespace bv
