#pragma once

#include "core/appcontext.h"
#include "records/emailaddresses.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bv {

class ControlEvents;
class Navigator;

// "E-Mail Addresses": the two addresses of the student window's student
// (CallerCode "S") or the family window's family ("F"), saved, removed or
// written to. The opener's "E" panel follows what is saved.
class frmEMailAddresses : public QDialog {
    Q_OBJECT
public:
    explicit frmEMailAddresses(AppContext& ctx, QWidget* parent = nullptr);

    // Registers "frmEMailAddresses", loaded afresh each time it is opened.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    void SaveStudentEMailAddresses();
    void SaveFamilyEMailAddresses();
    void cmdSave_Click();
    void cmdSendEMail_Click();
    void cmdHelp_Click();
    void cmdEsc_Click();
    void txtAddress_GotFocus(int index);
    void txtAddress_LostFocus(int index);
    bool txtAddress_KeyPress(int index, int charCode);

    QLabel* lblName = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    std::array<QLineEdit*, 3> txtAddress{}; // [1], [2]; [0] unused
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdSendEMail = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdEsc = nullptr;

protected:
    void reject() override; // Esc
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void setOpenerPanel(const QString& text);
    // One rule for both accounts: the account says which file.
    void saveAddresses();
    void showLeft(QLineEdit* box); // the colours of a box not in hand
    // What is no address is said (when say), and kept in its box with the caret there.
    void refuseAddress(QLineEdit* box, bool say);
    // False when a box holds what is no address: that box has the caret again.
    bool addressesHeld();
    QWidget* opener() const;

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    EMailAccount account_;
    QString callerCode_;
    bool leaving_ = false;
};

} // namespace bv
