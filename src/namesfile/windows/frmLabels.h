#pragma once

#include "namesfile/namesstate.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bv::names {

// "Printing Labels": mailing labels for the contacts, all or by codes, on one
// of the three label stocks.
class frmLabels : public QWidget {
    Q_OBJECT
public:
    explicit frmLabels(NamesContext& nc, QWidget* parent = nullptr);

    void chkCodes_Click();
    void cmdOk_Click();
    void cmdFonts_Click();
    void cmdNudge_Click();
    void cmdHelp_Click();
    void btnEsc_Click();

    std::array<QRadioButton*, 3> optType{};
    QCheckBox* chkCodes = nullptr;
    QLineEdit* txtCodes = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdFonts = nullptr;
    QPushButton* cmdNudge = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* btnEsc = nullptr;
    QLabel* Label2 = nullptr;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setCodeBoxColours(bool focused);

    NamesContext& nc_;
    bool closing_ = false;
};

} // namespace bv::names
