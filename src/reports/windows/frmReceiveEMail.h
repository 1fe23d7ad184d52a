#pragma once

#include "core/appcontext.h"
#include "platform/mail.h"

#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;

namespace bv {

class ClickLabel;
class Navigator;

// The school's mailbox: ten headers a page, a message shown in the mail
// viewer, answered through SendOneEMail or deleted from the server.
class frmReceiveEMail : public QWidget {
    Q_OBJECT
public:
    explicit frmReceiveEMail(AppContext& ctx, QWidget* parent = nullptr);
    ~frmReceiveEMail() override;

    // Registers the window as "frmReceiveEMail", loaded afresh on every opening.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void cmdLogIn_Click();
    void cmdPrev_Click();
    void cmdNext_Click();
    void cmdEsc_Click();
    void Image2_Click();
    void Command1_Click();
    void ListView1_Click(int row);
    void ListView1_DblClick(int row);
    // The closing effect when a page is shown, then the disconnect.
    void UnLoading();

    int messageCount() const { return MessageCount; }
    int currentPage() const { return CurrentPage; }
    bool messageOpen() const { return MessageOpen; }

    QTreeWidget* ListView1 = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdLogIn = nullptr;
    QPushButton* cmdEsc = nullptr;
    QPushButton* Command1 = nullptr;
    ClickLabel* Image1 = nullptr;
    ClickLabel* Image2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void LoadMessagePage();
    void showPageText();
    void closingEffect();
    bool refuseWhileMessageOpen();
    void leave();

    AppContext& ctx_;
    std::unique_ptr<platform::Pop3Object> PopObject;
    int MessageCount = 0;
    int PageCount = 0;
    int CurrentPage = 0;
    int SelectedIndex = 0;
    std::array<QString, 11> SenderAddresses;
    std::array<QString, 11> SenderNames;
    std::array<QString, 11> MessageSubjects;
    bool Connected = false;
    bool MessageOpen = false;
    bool pageShown_ = false;
    bool left_ = false;
};

} // namespace bv
