/*
 * Mails the open ledger, whole or only its ticked rows, as a LedgerDocument handed to MailLedger.
 * Both commands first ask for the address and end quietly when it is empty, then hide the balance
 * panel before mailing. Only the whole ledger carries the totals line.
 */
#include "income/ledgermail.h"
#include "income/windows/frmAcctLedger.h"

#include <QDir>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

// mkpath also creates missing parent folders and succeeds when the folder is already there, so
// repeated openings do no harm.
void frmAcctLedger::mnuPrintEMailAll_Click() {
    QDir().mkpath(LedgerMailFolder(ctx_.state));
}

void frmAcctLedger::mnuEMailEntireLedger_Click() {
    const QString address = LedgerMailAddress(ctx_);
    if (address.isEmpty())
        return;
    showPanel(false);
    MailLedger(ctx_,
               LedgerDocument{LedgerReportTitle(ctx_.state, false), gridRows(), totalsLine(), {}},
               false, address);
}

void frmAcctLedger::mnuEMailSelected_Click() {
    const QString crlf = ctx_.state.CrLf;
    const QString address = LedgerMailAddress(ctx_);
    if (address.isEmpty())
        return;
    // Gathered before the confirming box, so an empty selection ends with the "Problem" box and no
    // question.
    const QStringList rows = tickedRows();
    if (rows.isEmpty()) {
        nothingTickedMessage(QStringLiteral("E-Mail"));
        return;
    }
    const Answer go = ctx_.dialogs().message(
        QStringLiteral("E-Mail A Selected Ledger"),
        QStringLiteral("This operation will E-Mail a ledger of selected items only.  To select "
                       "the transactions which you wish to include in the E-Mail, place a check "
                       "mark in the appropriate") +
            crlf + QStringLiteral("check box to the left of each item.") + crlf + crlf +
            selectionAdvice(),
        Icon::Information, Buttons::OKCancel);
    if (go != Answer::OK)
        return;
    showPanel(false);
    // The ledger stays open, unlike after printing the selection.
    MailLedger(ctx_, LedgerDocument{LedgerReportTitle(ctx_.state, false), rows, {}, {}}, true,
               address);
}

} // namespace bv
