#include "namesfile/windows/frmCode.h"

#include "core/messages.h"
#include "namesfile/namescodes.h"

#include <QCloseEvent>
#include <QListWidget>

namespace bv::names {

void frmCode::Form_Load() {
    EnsureNamesCodesFile(nc_);
    lines_ = ReadNamesCodes(nc_.names);
    lstCodes->clear();
    lstCodes->addItems(lines_);
    // Two columns of 27 lines: the list is as high as 27 lines.
    const int rows = (int(lines_.size()) + 1) / 2;
    lstCodes->setFixedHeight(rows * lstCodes->sizeHintForRow(0) + 2 * lstCodes->frameWidth() + 2);
    lstCodes->setMinimumWidth(2 * lstCodes->sizeHintForColumn(0) + 2 * lstCodes->frameWidth() + 24);
    adjustSize();
}

void frmCode::cmdDefine_Click() {
    const int index = lstCodes->currentRow();
    if (index <= 0 || !lstCodes->currentItem() || !lstCodes->currentItem()->isSelected()) {
        nc_.app.dialogs().beep();
        return;
    }
    const auto answer = nc_.app.dialogs().input(platform::InputSpec{
        QStringLiteral("Define A Code"),
        QStringLiteral("Enter your Code Definition below.  You are limited to 20 Characters."),
        QString(), false});
    QString line = lines_.value(index);
    switch (DefineCodeLine(line, index, answer)) {
    case DefineResult::Kept:
        return;
    case DefineResult::Refused:
        DataEntryProblem(nc_.app, QStringLiteral("A Code Definition can not hold a double quote (\")."));
        return;
    case DefineResult::Defined:
        break;
    }
    lines_[index] = line;
    lstCodes->item(index)->setText(line);
    WriteNamesCodes(nc_, lines_);
}

void frmCode::cmdPrint_Click() {
    PrintCodes(nc_.app, lines_);
}

void frmCode::cmdEsc_Click() {
    leaving_ = true;
    lstCodes->clear();
    emit closed();
    close();
}

void frmCode::closeEvent(QCloseEvent* event) {
    // The close box leaves as Esc does.
    if (!leaving_) {
        leaving_ = true;
        emit closed();
    }
    event->accept();
}

} // namespace bv::names
