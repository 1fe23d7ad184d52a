#pragma once

#include "namesfile/namesstate.h"

#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

namespace bv::names {

// "Codes for Kellory": the meanings of the names file's code letters, defined
// one at a time and printed.
class frmCode : public QWidget {
    Q_OBJECT
public:
    explicit frmCode(NamesContext& nc, QWidget* opener = nullptr);

    void cmdDefine_Click();
    void cmdPrint_Click();
    void cmdEsc_Click();

    QListWidget* lstCodes = nullptr;
    QPushButton* cmdDefine = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdEsc = nullptr;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();

    NamesContext& nc_;
    QStringList lines_; // 0..53
    bool leaving_ = false;
};

} // namespace bv::names
