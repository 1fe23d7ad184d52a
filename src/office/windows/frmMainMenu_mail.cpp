#include "office/windows/frmMainMenu.h"

#include "core/bulkmail.h"
#include "core/sendmail.h"
#include "core/windows/clicklabel.h"
#include "core/windows/frmBrowse2.h"
#include "core/windows/frmInput.h"

#include <QGuiApplication>
#include <QListWidget>

namespace bv {

void frmMainMenu::mnuEMailAllStudents_Click() {
    ProgramState& s = ctx_.state;
    s.handOver.CallerCode = QStringLiteral("X");
    const BulkAddressList list = MakeBulkEMailAddressList(ctx_);
    if (!list.written) {
        s.handOver.CallerCode.clear();
        return;
    }
    Image1->hide();
    if (s.handOver.HandOverValue == 1) {
        lstBadCards->clear();
        lstBadCards->addItems(list.viewItems);
        lstBadCards->show();
        lstBadCards->raise();
        lblClickHere->show();
        lblClickHere->raise();
        QGuiApplication::restoreOverrideCursor();
        lstBadCards->setFocus();
        return;
    }
    EMailAllStudentsFinish();
}

void frmMainMenu::lblClickHere_Click() {
    lblClickHere->hide();
    lstBadCards->clear();
    lstBadCards->hide();
    Image1->show();
    EMailAllStudentsFinish();
}

bool frmMainMenu::lstBadCards_KeyPress(int) {
    hideList();
    Image1->show();
    return true;
}

void frmMainMenu::EMailAllStudentsFinish() {
    BulkRunHooks hooks;
    hooks.enterMessage = [this] { return frmInput::edit(ctx_, QStringLiteral("E"), QString()); };
    hooks.pickFile = [this](int mode) { return frmBrowse2::pick(ctx_, mode, this); };
    SendBulkRun(ctx_, AllStudentsRunSpec(ctx_.state), hooks);
    ctx_.state.handOver.CallerCode.clear();
    Image1->show();
}

} // namespace bv
