#pragma once

#include "core/access.h"
#include "core/appcontext.h"
#include "core/files/layouts/passwordfile.h"
#include "core/flow.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bv {

class ControlEvents;

// The login: a level-1 or level-2 password, or a new password of either level.
// In the names-file program no password is set: such an entry ends the program.
// Two failed attempts, or Esc, end the program; the window reports that as its
// outcome and its caller unwinds.
class frmPassWord : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { Waiting, Level1, Level2, EndProgram };

    // mainPicture: the main window's picture, hidden while the login is up.
    // onLevel2: what a level-2 login does besides (the names-file program's ages).
    explicit frmPassWord(AppContext& ctx, QWidget* mainPicture = nullptr,
                         QWidget* parent = nullptr, std::function<void()> onLevel2 = {});

    Outcome outcome() const { return outcome_; }
    int failedAttempts() const { return attempts_; }

    QLineEdit* txtEntry;
    QPushButton* Command1;
    QLabel* Label1;
    QLabel* lblWhatLevel;
    QLabel* Image1;
    QLabel* Image2;

    // The check of the entry, run when the entry loses the focus (and on Enter).
    void txtEntry_LostFocus();
    // A key outside the password characters is a failed attempt the moment it is typed.
    bool txtEntry_KeyPress(int charCode);
    // Esc: the program ends.
    void Command1_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void Form_Load();
    void leaveEntry();
    void PasswordAttemptFailed();
    // Says which letters became the password when more were typed.
    void NewPasswordKeptMessage(int level, const QString& password);
    // Says why a new password equal to the other level's was refused.
    void SameAsOtherLevelMessage(int level, const QString& password);
    void loggedIn(int level);
    void endProgram();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    QPointer<QWidget> mainPicture_;
    std::function<void()> onLevel2_;
    PasswordFile file_;
    PasswordFileState fileState_ = PasswordFileState::Missing;
    QString filePath_;
    QString fileError_;
    int levelAtStart_ = 0;
    int attempts_ = 0;
    bool checking_ = false;
    bool checkedOnLeave_ = false;
    Outcome outcome_ = Outcome::Waiting;
};

// Shows the login modally (through the dialogs, so tests drive it) and applies
// its outcome to the access level. EndProgram when the login failed or was left.
Flow ShowLogin(AppContext& ctx, QWidget* mainPicture, QWidget* parent,
               std::function<void()> onLevel2 = {});

} // namespace bv
