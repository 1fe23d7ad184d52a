#pragma once

#include "core/appcontext.h"
#include "records/memos.h"

#include <QMainWindow>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace bv {

class ControlEvents;

// "Memo 2 - " and the student's name: the student's dated notes of Memo2.txt,
// to add to and delete from. Emits closed() as it goes, so that the student
// window takes the keyboard again.
class frmMemo2 : public QMainWindow {
    Q_OBJECT
public:
    frmMemo2(AppContext& ctx, int studentNumber, const QString& studentName,
             QWidget* parent = nullptr);

    void Form_Load();
    void SetupListView();

    void mnuAdd_Click();
    void mnuDelete_Click();
    void mnuExit_Click();
    void mnuHelpMemo2_Click();
    bool cmdSave_Click(); // true once the note is written
    void cmdEsc_Click();
    void txtMemo2_GotFocus(int index);
    void txtMemo2_LostFocus(int index);
    bool txtMemo2_KeyPress(int index, int charCode);
    // A double quote would end the note's field early for every reader of the file.
    static bool NoteCharacterAllowed(QChar c) { return c != QLatin1Char('"'); }

    QTreeWidget* ListView1 = nullptr;
    std::array<QLineEdit*, 2> txtMemo2{};
    std::array<QLabel*, 2> lblMemo2{}; // "Initials", "Memo 2 . . ."
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdEsc = nullptr;
    int noteCount() const { return count_; }

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showInputs(bool on);
    void addItem(const DatedNote& note);
    bool settleUnsavedNote();

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    int studentNumber_;
    QString studentName_;
    int count_ = 0;
    bool closing_ = false;
};

} // namespace bv
