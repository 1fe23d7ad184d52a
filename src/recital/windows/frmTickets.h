#pragma once

#include "core/appcontext.h"

#include <QMainWindow>
#include <QPointer>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bv {

class ControlEvents;

// "Print Recital Tickets": six lines edited on a preview of the 3 x 5 card,
// numbered tickets printed on laser cards or continuous form.
class frmTickets : public QMainWindow {
    Q_OBJECT
public:
    // Shown over the window that opened it, which rests until this one closes.
    frmTickets(AppContext& ctx, QWidget* opener);

    void lblTicket_Click(int index);
    void txtCopy_LostFocus();
    void mnuFont_Click();
    void mnuLoadCopy_Click();
    void mnuSaveCopy_Click();
    void mnuHelp_Click();
    // 0 Test, 1 Print.
    void cmdCommand_Click(int index);
    void cmdEsc_Click();
    void PrintTickets(int count);

    QStringList ticketLines() const;

    std::array<QLabel*, 7> lblTicket{}; // 1..6
    QLabel* lblPresents = nullptr;
    QLineEdit* txtCopy = nullptr;
    std::array<QRadioButton*, 3> optType{}; // 1 continuous, 2 laser
    QLineEdit* txtNumberOfTickets = nullptr;
    QLineEdit* txtStartingNumber = nullptr;
    std::array<QPushButton*, 2> cmdCommand{};
    QPushButton* cmdEsc = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void numberColours(QLineEdit* field, bool focused);

    AppContext& ctx_;
    QPointer<QWidget> opener_;
    ControlEvents* events_ = nullptr;
    int editing_ = 0; // the line in the edit box
};

} // namespace bv
