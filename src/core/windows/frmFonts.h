#pragma once

#include "core/appcontext.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace bv {

// "Select Font & Font Size (Points)": the printer font and size of the current
// print job, into PrintFontName and PrintFontSize; Esc gives the printer's
// default and MsgAnswer 2 (the job is cancelled).
class frmFonts : public QDialog {
    Q_OBJECT
public:
    explicit frmFonts(AppContext& ctx, QWidget* parent = nullptr);

    // Shows the window modally.
    static void choose(AppContext& ctx);

    QComboBox* cboFont = nullptr;
    QComboBox* cboSize = nullptr;
    QLabel* lblRecommend = nullptr;
    QLabel* lblAdjust = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdEsc = nullptr;
    QPushButton* cmdHelp = nullptr;

    void cmdOk_Click();
    void cmdEsc_Click();
    void lblAdjust_Click();
    void cmdHelp_Click();

protected:
    void reject() override; // Escape
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    AppContext& ctx_;
};

} // namespace bv
