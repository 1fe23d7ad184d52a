#pragma once

#include "core/appcontext.h"
#include "core/windows/windowtables.h"
#include "records/enrolment.h"

#include <QMainWindow>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace bv {

class ControlEvents;
class Navigator;

// "Add Students To A Class": pick a class, then double-click students one
// after another to enrol them; leaving after an add brings every student's
// and family's class counts, minutes and tuition up to date.
class frmAddStudents2Class : public QMainWindow {
    Q_OBJECT
public:
    explicit frmAddStudents2Class(AppContext& ctx, QWidget* parent = nullptr);
    ~frmAddStudents2Class() override;

    // Registered as "frmAddStudents2Class", loaded afresh on every opening.
    // endProgram runs when a failed write of the student file ends the program.
    static void registerWith(Navigator& navigator, AppContext& ctx,
                             std::function<void()> endProgram);

    void Form_Load();
    void mnuSelectAClass_Click();
    void lstClasses_DblClick();
    void lstStudents_DblClick();
    void cmdEsc_Click();
    void cmdHelp_Click();

    int chosenClass() const { return classNumber_; }
    bool studentAdded() const { return added_; }
    QAction* action(const QString& name) const { return menus_.action(name); }

    QListWidget* lstClasses = nullptr;
    QListWidget* lstStudents = nullptr;
    QListWidget* lstInTheClass = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Image1 = nullptr; // the arrow beside the chosen class
    QPushButton* cmdEsc = nullptr;
    QPushButton* cmdHelp = nullptr;

signals:
    void programEnd();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void listStudents();
    void placeClassPicker();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    int classNumber_ = 0;
    bool added_ = false;
    bool left_ = false;
    QList<EnrolmentEntry> entries_; // lstStudents' rows
};

} // namespace bv
