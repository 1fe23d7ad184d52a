#pragma once

#include "core/flow.h"
#include "core/windows/windowtables.h"
#include "namesfile/namesstate.h"

#include <QMainWindow>
#include <QPointer>
#include <array>

class QAction;
class QLabel;
class QPushButton;
class QTimer;

namespace bv::names {

class frmSRD;
class frmLists;
class frmLabels;

// The names-file program's main window: the school, the clock, the buttons to
// the record, lists, labels and codes windows, and the menus.
class frmMainMenu : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMainMenu(NamesContext& nc, QWidget* parent = nullptr);

    // The load: captions, size and place, the login, the ages brought up to
    // date. EndProgram when the login ended the program.
    Flow Form_Load();
    void SetCaptions();
    void Timer1_Timer();
    void mnuRefresh_Click();
    void mnuPrinter_Click();
    void cmdMenu_Click(int index);
    // Runs a menu item by its object name, as its click does.
    void runMenuItem(const QString& name);
    // The codes window closed: this window is enabled again.
    void codesClosed();
    // The record window went back to this window: enabled, its picture shown.
    void recordsClosed();

    // The record window, loaded hidden with this window.
    frmSRD* records() const { return records_; }
    // The lists window while it is open.
    frmLists* lists() const;
    // Opens the lists window over its opener (CallerCode "M" or "S").
    void openLists();
    // The labels window while it is open.
    frmLabels* labels() const;

    QAction* menuAction(const QString& name) const { return menus_.action(name); }

    // cmdMenu 0 "&Codes", 1 "E&xit", 2 "&Records", 10 "&Lists", 15 "&Mailing".
    std::array<QPushButton*, 16> cmdMenu{};
    QLabel* lblTN = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblQEL = nullptr;
    QLabel* Image1 = nullptr;
    QTimer* Timer1 = nullptr;

signals:
    // The user confirmed the exit: the program ends.
    void programEnd();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildControls();
    void placeWindow();
    void exitProgram();

    NamesContext& nc_;
    MenuSet menus_;
    frmSRD* records_ = nullptr;
    QPointer<frmLists> lists_;
    QPointer<frmLabels> labels_;
    bool ending_ = false;
};

} // namespace bv::names
