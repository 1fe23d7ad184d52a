#pragma once

#include "core/appcontext.h"
#include "records/registration.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bv {

class ControlEvents;

// The twin dialogs that take the name of the student or family about to be
// registered: the coming number in the caption, the last name and the first
// names under a filter of allowed characters. Ok hands the name back and
// reloads the record window, whose load registers the record; nothing is
// written here.
class frmNewRecord : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Student, Family };
    frmNewRecord(AppContext& ctx, Kind kind, QWidget* parent = nullptr);
    ~frmNewRecord() override;

    void Form_Load();
    void OKButton_Click();
    void CancelButton_Click(); // Esc
    void cmdHelp_Click();
    // True when the key was taken here (and is not typed).
    bool txtName_KeyPress(QLineEdit* box, NameBox kind, int charCode);

    static constexpr int kShortHeightTwips = 2180;
    static constexpr int kTallHeightTwips = 4950;

    QLabel* Label1 = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* cmdHelp = nullptr;
    QLabel* lblHelp = nullptr;
    QLabel* Image1 = nullptr;

protected:
    void reject() override;

private:
    void buildControls();
    void setHeightTwips(int twips);
    void refuse(QLineEdit* box);
    void finish(); // hidden, and gone when it was made to go on closing
    NameBox firstNameBox() const;
    QString recordWindow() const;
    QString callerCode() const;

    AppContext& ctx_;
    Kind kind_;
    ControlEvents* events_ = nullptr;
    int heightTwips_ = kShortHeightTwips;
    bool done_ = false;
};

class frmNewStudent : public frmNewRecord {
    Q_OBJECT
public:
    explicit frmNewStudent(AppContext& ctx, QWidget* parent = nullptr)
        : frmNewRecord(ctx, Kind::Student, parent) {}
};

class frmNewFamily : public frmNewRecord {
    Q_OBJECT
public:
    explicit frmNewFamily(AppContext& ctx, QWidget* parent = nullptr)
        : frmNewRecord(ctx, Kind::Family, parent) {}
};

} // namespace bv
