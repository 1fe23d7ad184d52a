/*
 * Declares the label-printing window: groups of option buttons for the mailing set, the sort
 * order, the label stock and the class layout, with boxes for codes and a from/to range. Handlers
 * and control pointers are public, so code outside the class can read a control or run a click
 * without the mouse. The private part keeps what must outlast one click, such as the class range
 * and the single-student labels still held.
 */
#pragma once

#include "core/appcontext.h"
#include "core/labelsheet.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bv {

class ControlEvents;
class Navigator;

// Sheets of mailing and class labels: families, non-family students, ranges
// of students, single students held until a sheet is full, class labels.
class frmLabels : public QWidget {
    Q_OBJECT
public:
    explicit frmLabels(AppContext& ctx, QWidget* parent = nullptr);
    ~frmLabels() override;

    // Registers the window as "frmLabels", loaded afresh on every opening.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();

    void cmdOk_Click();
    void btnEsc_Click();
    void cmdFonts_Click();
    void cmdNudge_Click();
    void cmdHelp_Click();
    void cmdFind_Click();
    void cmdOkWhatStudents_Click();
    void cmdCancelWhatStudents_Click();
    void optMailing_Click(int index);
    void optMailing_RightClick(int index);
    void optSort_Click(int index);
    void optClass_Click(int index);
    void chkCodes_Click();

    int heldLabelCount() const { return HeldLabelCount; }
    int firstClassNumber() const { return FirstClassNumber; }
    LabelKind labelKind() const;

    // Null until the constructor has run buildControls. The frames and option buttons get Qt
    // parents, which delete them, so they must not be deleted here.
    QGroupBox* frameMailing = nullptr;
    std::array<QRadioButton*, 6> optMailing{};
    QGroupBox* frameSort = nullptr;
    std::array<QRadioButton*, 2> optSort{};
    QGroupBox* frameType = nullptr;
    std::array<QRadioButton*, 3> optType{};
    QGroupBox* frameClass = nullptr;
    std::array<QRadioButton*, 4> optClass{};
    QCheckBox* chkCodes = nullptr;
    QLineEdit* txtCodes = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* btnEsc = nullptr;
    QPushButton* cmdFonts = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdNudge = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdFind = nullptr;
    QGroupBox* frameWhatStudents = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtFromStudent = nullptr;
    QLineEdit* txtToStudent = nullptr;
    QPushButton* cmdOkWhatStudents = nullptr;
    QPushButton* cmdCancelWhatStudents = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void HoldOneStudentLabel();
    void PrintHeldLabels();
    void setCodesChecked(bool checked);
    void rangeBoxFocus(QLineEdit* box, bool entered);
    void codesFocus(bool entered);
    bool anyClassOption() const;
    int classOption() const;

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    int FirstClassNumber = 0;
    int LastClassNumber = 0;
    int HeldLabelCount = 0;
    // Thirty-one slots let entry n sit at index n. Index 31 is already out of bounds, so a count
    // used as an index must stop at 30.
    std::array<int, 31> HeldStudentLabels{}; // index 1..30
    bool left_ = false;
};

} // namespace bv
