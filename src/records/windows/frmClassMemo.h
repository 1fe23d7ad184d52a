#pragma once

#include "core/appcontext.h"

#include <QMainWindow>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace bv {

class Navigator;

// "Create A Note to A Class": one note for the class handed over (ReportTitle,
// HandOverValue), saved as a text file and printed once for each student.
class frmClassMemo : public QMainWindow {
    Q_OBJECT
public:
    explicit frmClassMemo(AppContext& ctx, QWidget* parent = nullptr);
    ~frmClassMemo() override;

    // Registered as "frmClassMemo", loaded afresh on every opening.
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Form_Load();
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdHelp_Click();
    void cmdEscape_Click();

    QString noteFileName() const { return fileName_; }

    QPlainTextEdit* txt1 = nullptr;
    QRadioButton* optAllStudents = nullptr;
    QRadioButton* optNoBalances = nullptr;
    QCheckBox* chkAddressStudent = nullptr;
    QCheckBox* chkAddressGuardian = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdEscape = nullptr;
    QLabel* lblTitle = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    bool settleUnsavedNote();

    AppContext& ctx_;
    QString fileName_;
    bool left_ = false;
    QString keptText_; // the note as last saved or printed
};

} // namespace bv
