#pragma once

#include "core/appcontext.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bv {

class ControlEvents;
class Navigator;

// The two income spreadsheets of the audits window: the calendar (tax) year's
// income over one to four year folders (frmIncTaxYear), and whole year folders
// added together (frmCombineYears). One window, told which it is.
// A window the audits window opened over itself leaves: it is hidden, the
// opener enabled and given the keyboard, and the window unloaded.
void LeaveForOpener(AppContext& ctx, QWidget* window, QWidget* opener, const QString& name);

class IncomeYearsWindow : public QWidget {
    Q_OBJECT
public:
    enum class Kind { TaxYear, CombinedYears };
    IncomeYearsWindow(AppContext& ctx, Kind kind, QWidget* parent = nullptr);

    // The audits window opens it and is enabled again when it closes.
    void setOpener(QWidget* opener) { opener_ = opener; }

    void Form_Load();
    void txtHowManyYears_GotFocus();
    void txtHowManyYears_LostFocus();
    void txtYear_LostFocus(int index);
    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    const QStringList& yearSlots() const { return slots_; }
    int numberOfYears() const { return years_; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;           // the calendar year's only
    QLineEdit* txtWhatYear = nullptr;   // the calendar year's only
    QLineEdit* txtHowManyYears = nullptr;
    std::array<QLabel*, 5> lblYear{};   // 1..4
    std::array<QLineEdit*, 5> txtYear{}; // 1..4
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> optStudio{};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    bool combined() const { return kind_ == Kind::CombinedYears; }
    QString windowName() const;
    void setBoxesToIndexes(int upTo);
    void refuse(const QString& problem, QLineEdit* emptied = nullptr);

    AppContext& ctx_;
    Kind kind_;
    ControlEvents* events_ = nullptr;
    QPointer<QWidget> opener_;
    QStringList slots_{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                       QStringLiteral("4")};
    int years_ = 0;
    bool leaving_ = false;
    bool refusing_ = false;
};

// "Calendar (Tax Year) Income Report".
class frmIncTaxYear : public IncomeYearsWindow {
    Q_OBJECT
public:
    explicit frmIncTaxYear(AppContext& ctx, QWidget* parent = nullptr)
        : IncomeYearsWindow(ctx, Kind::TaxYear, parent) {}
    static void registerWith(Navigator& navigator, AppContext& ctx);
};

// "Income Report-Combined Years".
class frmCombineYears : public IncomeYearsWindow {
    Q_OBJECT
public:
    explicit frmCombineYears(AppContext& ctx, QWidget* parent = nullptr)
        : IncomeYearsWindow(ctx, Kind::CombinedYears, parent) {}
    static void registerWith(Navigator& navigator, AppContext& ctx);
};

} // namespace bv
