#pragma once

#include "core/appcontext.h"
#include "platform/serial.h"

#include <QDialog>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace bv {

class Navigator;

// "Brelvano Phone Dialer": dials one of the shown student's or family's phone
// numbers, or another number, through the modem on the configured port.
class frmDialer : public QDialog {
    Q_OBJECT
public:
    frmDialer(AppContext& ctx, platform::SerialLine* line, QWidget* parent = nullptr);
    // The line to the modem lives as long as the navigator's registration.
    static void registerWith(Navigator& navigator, AppContext& ctx,
                             std::shared_ptr<platform::SerialLine> line);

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
    // The modem dialogue; false when the dialer went away meanwhile.
    void dial(const QString& number);
    // Collects the modem's answer until it holds "OK" (true) or the dial is
    // cancelled (false); the window stays alive meanwhile.
    bool waitForOk();
    void hangUp();

    AppContext& ctx_;
    platform::SerialLine* line_;
    int port_ = 0;
    bool cancelled_ = false;
    bool leaving_ = false;
};

} // namespace bv
