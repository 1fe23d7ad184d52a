/*
 * Fills the codes window and answers its buttons. Form_Load reads the codes into lines_, and
 * defining and printing work from that copy; a row of the list and its entry in lines_ share one
 * index.
 */
#include "namesfile/windows/frmCode.h"

#include "core/windows/codeslist.h"
#include "core/windows/controlevents.h"
#include "namesfile/namescodes.h"

#include <QCloseEvent>
#include <QListWidget>

namespace bv::names {

void frmCode::Form_Load() {
    EnsureNamesCodesFile(nc_);
    lines_ = ReadNamesCodes(nc_.names);
    FillCodesList(lstCodes, lines_);
    adjustSize();
}

void frmCode::cmdDefine_Click() {
    const int index = ControlEvents::ChosenLine(lstCodes);
    if (DefineNamesCode(nc_, lines_, index))
        lstCodes->item(index)->setText(lines_[index]);
}

void frmCode::cmdPrint_Click() {
    PrintNamesCodes(nc_, lines_);
}

void frmCode::cmdEsc_Click() {
    // Set before close(), so that closeEvent does not emit closed() a second time.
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
