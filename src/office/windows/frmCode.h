#pragma once

#include "core/appcontext.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace bv {

class Navigator;

// "Student Codes for <year>": the meanings of the code letters of the current
// year and location, defined one at a time and printed.
class frmCode : public QWidget {
    Q_OBJECT
public:
    explicit frmCode(AppContext& ctx, QWidget* parent = nullptr);
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void DefineCode();
    void cmdPrint_Click();
    void cmdEsc_Click();

    QListWidget* lstCodes = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdDefine = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdEsc = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void leave();

    AppContext& ctx_;
    QStringList lines_; // 0..54, as CODES.DAT holds them
    bool leaving_ = false;
};

} // namespace bv
