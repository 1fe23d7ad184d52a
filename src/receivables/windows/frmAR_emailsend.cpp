/*
 * Mails the statements prepared in this opening of the window and lets the user delete the folders
 * earlier runs left behind. The maintenance menu fills lstHistory with folder names, and a click
 * takes the name back from the row's text, so that text must stay exactly the folder's name. A row
 * has to pass a prefix test and a folder check before any question is put. Two confirmations then
 * stand before RemoveStatementFolder, and its outcome decides whether the list is hidden or stays
 * open.
 */
#include "core/busyindicator.h"
#include "core/messagebox.h"
#include "core/windows/controlevents.h"
#include "receivables/statementfolders.h"
#include "receivables/statementsend.h"
#include "receivables/windows/frmAR.h"

#include <QListWidget>

namespace bv {

// Step 4: the statements prepared in this opening of the window go out.
void frmAR::mnuEMailStatements_Click() {
    SetCategoryFrame(false);
    SendReadyStatements(ctx_, {StatementFolder_, ReadyCount_, MailedStatementSubject_, MailedStatementMessage_, 0});
}

// GoTo > "E-Mail Statements Maintenance": the folders the batch and class runs
// left behind, one line each, to be deleted by a click.
void frmAR::mnuStatementMaintenance_Click() {
    SetCategoryFrame(false);
    // The names are read before the list is touched, so a failed read leaves lstHistory as it was.
    const auto names = StatementHistoryNames(ctx_.state);
    if (!names) {
        ctx_.dialogs().message(QStringLiteral("E-Mail Statements Maintenance"),
                               QStringLiteral("Brelvano could not read the list of statement folders."),
                               Icon::Critical);
        return;
    }
    lstHistory->clear();
    lstHistory->addItem(QStringLiteral("E-Mail Statement Dates"));
    ControlEvents::MarkHeadingLine(lstHistory->item(0));
    // The heading and this blank row are ordinary items that can be clicked; the click handler
    // turns them away by their text.
    lstHistory->addItem(QStringLiteral(" "));
    lstHistory->addItems(*names);
    lstHistory->show();
    lstHistory->raise();
    lstHistory->setFocus();
}

void frmAR::lstHistory_Click(int row) {
    auto& d = ctx_.dialogs();
    const QListWidgetItem* item = lstHistory->item(row);
    // item() gives null for a row outside the list, such as -1.
    if (!item)
        return;
    const QString name = item->text();
    // The comparison is case-sensitive. The heading yields "E-Mai" and the spacer row a single
    // blank, so neither reaches the folder check.
    const QString start = name.left(5);
    if ((start != QLatin1String("State") && start != QLatin1String("Class")) ||
        CheckStatementFolder(ctx_.state, name) == StatementFolderKind::Other) {
        d.beep();
        return;
    }
    const QString crLf = ctx_.state.CrLf;
    const QString title = QStringLiteral("E-Mail Statement Maintainence");
    const QString date = StatementFolderDate(name);
    d.beep();
    if (d.message(MessageSpec{title,
                              QStringLiteral("The folder \"") + name + QStringLiteral("\" contains statements sent on ") +
                                  date + QStringLiteral(",") + crLf + QStringLiteral("for the year ") +
                                  ctx_.state.folders.CurrentYear + QStringLiteral(", Studio ") +
                                  QString::number(ctx_.state.folders.CurrentLocation) + QStringLiteral(".") + crLf + crLf +
                                  QStringLiteral("Do you want to delete the folder ") + name + QStringLiteral("?"),
                              Icon::Question, Buttons::YesNo, 2}) != Answer::Yes)
        return;
    d.beep();
    if (d.message(MessageSpec{title,
                              QStringLiteral("About to remove copies of statements from ") + date +
                                  QStringLiteral("."),
                              Icon::None, Buttons::OKCancel, 2}) != Answer::OK)
        return;
    QString error;
    bool removed = false;
    {
        // The inner braces end the busy guard before either result message opens.
        BusyGuard busy(ctx_.busy);
        removed = RemoveStatementFolder(ctx_.state, name, &error);
    }
    if (!removed) {
        d.message(QStringLiteral("E-Mail Statements Maintenance"),
                  QStringLiteral("Brelvano could not delete ") + name + QStringLiteral(".") + crLf + crLf + error,
                  Icon::Critical);
        return;
    }
    d.message(QStringLiteral("E-Mail Statements Maintenance"),
              QStringLiteral("Brelvano has deleted ") + name + QStringLiteral("."));
    // Hidden after a successful deletion because the deleted name is still in it; the menu reads
    // the names afresh. After a failure the list stays up for another try.
    lstHistory->hide();
}

} // namespace bv
