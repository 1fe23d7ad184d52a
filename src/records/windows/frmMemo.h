#pragma once

#include "core/appcontext.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace bv {

// "Memo 1 - " and the name: the one memo of the current student ("S") or
// family, and the question whether to edit it. ModeCode 1 = edit.
class frmMemo : public QDialog {
    Q_OBJECT
public:
    explicit frmMemo(AppContext& ctx, QWidget* parent = nullptr);

    // Shows the memo modally for the caller; returns ModeCode.
    static int ask(AppContext& ctx, const QString& callerCode, const QString& memo);

    void cmdYes_Click();
    void cmdNo_Click();

    QLabel* lblMemo = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdYes = nullptr;
    QPushButton* cmdNo = nullptr;

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeWith(int mode);

    AppContext& ctx_;
};

// The memo of a student or family (Memo 1 of the student window, Memo of the
// family window): shown, and when the user wants to, edited in the input
// window and written back. Refused in the practice year.
void EditAccountMemo(AppContext& ctx, bool family, int number);

} // namespace bv
