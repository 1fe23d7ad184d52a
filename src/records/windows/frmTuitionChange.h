#pragma once

#include "core/appcontext.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bv {

class ControlEvents;
class Navigator;

// "Global Tuition Change": every stored tuition of the students outside a
// family, of the families, or of both, up or down by an amount or a percentage.
// Opened from the main window, which waits disabled until it is left.
class frmTuitionChange : public QWidget {
    Q_OBJECT
public:
    explicit frmTuitionChange(AppContext& ctx, QWidget* parent = nullptr);

    // Registers the window as "frmTuitionChange", loaded afresh on every opening.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    void cmdOk_Click();
    void cmdEscape_Click();

    QLabel* lblChange = nullptr;
    QLineEdit* txtChange = nullptr;
    QRadioButton* optPlus = nullptr;
    QRadioButton* optMinus = nullptr;
    QRadioButton* optAmount = nullptr;
    QRadioButton* optPercent = nullptr;
    QCheckBox* chkStudents = nullptr;
    QCheckBox* chkFamilies = nullptr;
    QLabel* lblWarning = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdEscape = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    bool left_ = false;
};

} // namespace bv
