#pragma once

#include "core/appcontext.h"
#include "core/dialer.h"
#include "platform/serial.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace bv {

// What a program's dialer dials and where it goes back to.
struct DialerSetup {
    // The captions of the three phone choices.
    std::array<QString, 3> captions;
    // The chosen phone field (0, 1 or 2) of the opener's record, as stored.
    std::function<QString(int phone)> phone;
    // The window's top in twips; it is centred across and moved right by shiftTwips.
    int topTwips = 0;
    int shiftTwips = 0;
    PortErrorNumber portErrorNumber = PortErrorNumber::Shown;
    // "Esc" hid the window: the opener is enabled again and the window let go.
    std::function<void()> closed;
};

// "Brelvano Phone Dialer": dials one of the opener's phone numbers, or another
// number, through the modem on the configured port.
class frmDialer : public QDialog {
    Q_OBJECT
public:
    frmDialer(AppContext& ctx, platform::SerialLine* line, DialerSetup setup,
              QWidget* parent = nullptr);

    void DialButton_Click();
    void CancelButton_Click();
    void QuitButton_Click();

    QGroupBox* Frame1 = nullptr;
    QRadioButton* optPhone1 = nullptr;
    QRadioButton* optPhone2 = nullptr;
    QRadioButton* optPhone3 = nullptr;
    QRadioButton* optAnotherNumber = nullptr;
    QLabel* Status = nullptr;
    QPushButton* DialButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* QuitButton = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    // The chosen phone field as stored, or the typed number; nullopt when
    // "Another Number" was answered with nothing.
    std::optional<QString> chosenNumber();
    void restoreButtons();

    AppContext& ctx_;
    platform::SerialLine* line_;
    DialerSetup setup_;
    int port_ = 0;
    bool cancelled_ = false;
    bool leaving_ = false;
};

} // namespace bv
