/*
 * Lets the user view, print and export income transactions as a master ledger, a category ledger
 * or an audit. Menu handlers set shared state (ledgerMode_, masterFlag_, auditFlag_, audit_ and
 * the transaction range), and FillIncomeGrid turns that state into one request, builds the rows
 * and shows them. mnuOptions_Click puts this state back to its start, so that one choice doesn't
 * leak into the next. Printing a ledger takes its range from the from/to panel instead, while
 * Print This Display sends the rows in their present order. Clicking a row opens the student or
 * family record, and the ways out pass through leaveTo, which resets the window before handing
 * over.
 */
#include "income/windows/frmAuditLedgers.h"
#include "income/windows/frmStudentFamilyLedgers.h"
#include "income/windows/incomeyearswindow.h"

#include "core/access.h"
#include "core/data/transactionfile.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/frmNudge.h"
#include "core/windows/navigator.h"
#include "core/windows/screenfit.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "income/auditprint.h"
#include "income/incomeexport.h"
#include "records/windows/frmFRD.h"
#include "records/windows/frmSRD.h"

#include <QAction>
#include <QCloseEvent>
#include <QShowEvent>
#include <QTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

const QString WindowName = QStringLiteral("frmAuditLedgers");

// Joins the parts with the program's line break. An empty QString() between two parts gives a
// blank line in the message.
QString lines(const ProgramState& st, std::initializer_list<QString> parts) {
    QStringList list(parts);
    return list.join(st.CrLf);
}

} // namespace

void frmAuditLedgers::registerWith(Navigator& navigator, AppContext& ctx) {
    // The window is loaded inside the factory, so it already has its data when the navigator
    // receives it. The lambda keeps a reference to ctx, which must therefore outlive the
    // registration.
    navigator.registerWindow(WindowName, [&ctx] {
        auto* w = new frmAuditLedgers(ctx);
        w->Form_Load();
        return w;
    });
    frmIncTaxYear::registerWith(navigator, ctx);
    frmCombineYears::registerWith(navigator, ctx);
    frmStudentFamilyLedgers::registerWith(navigator, ctx);
}

// Fills the category list before displayMaster, because the grid is built with categories_. The
// transaction count is likewise read only after OpenTransFile has run.
void frmAuditLedgers::Form_Load() {
    ProgramState& st = ctx_.state;
    resizeInTwips(this, 9700, 6910);
    centreOnScreen(this, -150); // 150 twips below the centre
    setWindowTitle(QStringLiteral("Audits & Income Ledgers for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    // Level 1 loses the items named below and gains the help item that explains why. It also gets
    // no master ledger on opening.
    const bool level1 = st.access.AccessLevel < 2;
    for (const char* name : {"mnuPrintMaster", "mnuCategory", "mnuDisplayMaster",
                             "mnuTaxYearReport", "mnuAnalysis", "mnuCombinedYears", "mnuPandL",
                             "mnuSpreadsheet", "mnuTuitionPotential"})
        if (level1)
            menus_.action(QString::fromLatin1(name))->setEnabled(false);
    menus_.action(QStringLiteral("mnuHelpLevel2Access"))->setEnabled(level1);

    categories_ = ReadAuditCategoryNames(st);
    lstCat->clear();
    // Categories run from 1 to 30 but list rows from 0, so row 0 shows categories_[1].
    // lstCat_Click adds 1 to get back, and both must change together.
    for (int n = 1; n <= 30; ++n)
        lstCat->addItem(categories_[n]);

    OpenTransFile(ctx_);
    rangeFirst_ = 1;
    rangeLast_ = st.files.TransactionCount;
    // An empty file is skipped here, which avoids a "no transactions" message while the window is
    // still loading.
    if (st.files.TransactionCount > 0 && !level1)
        displayMaster(false);
}

void frmAuditLedgers::showHelp(int first, int last, const QString& title) {
    ShowHelpTopic(ctx_, first, last, title);
}

// Guard for the menu handlers: it beeps and returns false when the file holds no transactions, and
// the caller must then stop.
bool frmAuditLedgers::haveTransactions() {
    if (ctx_.state.files.TransactionCount > 0)
        return true;
    ctx_.dialogs().beep();
    return false;
}

void frmAuditLedgers::showAuditPanels(bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frame3, Frame4, cmdOk})
        w->setVisible(shown);
}

void frmAuditLedgers::hideRangeOptions() {
    for (std::size_t k = 0; k < 5; ++k) {
        // Qt does not let the checked button of an exclusive group be unchecked. Exclusivity is
        // lifted for the moment of clearing and then put back, otherwise the last choice would
        // stay marked.
        optRange[k]->setAutoExclusive(false);
        optRange[k]->setChecked(false);
        optRange[k]->setAutoExclusive(true);
        optRange[k]->hide();
    }
}

void frmAuditLedgers::showRangePanel(bool shown) {
    Frame1->setVisible(shown);
}

// --- the Options menu -----------------------------------------------------------------

void frmAuditLedgers::mnuOptions_Click() {
    menus_.action(QStringLiteral("mnuPrintThisDisplay"))->setVisible(false);
    if (!haveTransactions())
        return;
    lstAnalysis->hide();
    lstCat->hide();
    ListView1->hide();
    panelSwitch_ = 0;
    ShowPrintRangePanel();
    Label5->clear();
    Label5->setToolTip(QString());
    ledgerMode_.clear();
    auditFlag_ = false;
    masterFlag_ = false;
    // Zero in both ends means that no audit range is set: FillIncomeGrid takes over the audit's
    // numbers only when both are above zero.
    audit_.first = 0;
    audit_.last = 0;
    rangeFirst_ = 1;
    // The range covers the whole file until a handler narrows it, for example displayMaster to a
    // first part or a special audit to its own numbers.
    rangeLast_ = ctx_.state.files.TransactionCount;
    showRangePanel(false);
    hideRangeOptions();
    showAuditPanels(false);
    Label1->clear();
    lblTotal->clear();
}

// Sets auditFlag_, without which FillIncomeGrid would leave the audit selection out of its
// request. cmdOk_Click does the rest once the user has picked a kind.
void frmAuditLedgers::mnuAudits_Click() {
    showAuditPanels(true);
    auditFlag_ = true;
    if (ctx_.state.access.AccessLevel < 2) {
        // Level 1 may run daily audits only.
        optDaily->setChecked(true);
        optMonthly->setEnabled(false);
        optSpecial->setEnabled(false);
    }
}

void frmAuditLedgers::optSpecial_Click() {
    optSpecial->setStyleSheet(QStringLiteral("background-color: yellow;"));
    for (QRadioButton* o : {optDaily, optMonthly})
        o->setStyleSheet(QStringLiteral("background-color: darkgreen; color: white;"));
    ctx_.dialogs().message(QStringLiteral("HELP!  Special Audit . . ."),
                           lines(ctx_.state, {QStringLiteral("This option will allow you to display "
                                                             "or print an audit beginning and ending"),
                                              QStringLiteral("with any transaction numbers that you "
                                                             "select.")}));
}

// Turns the chosen kind of audit into audit_, then prints it or shows it in the grid. audit_ gets
// its new kind and key or range only after the answers have passed their checks, so a cancelled
// prompt does not start an audit.
void frmAuditLedgers::cmdOk_Click() {
    ProgramState& st = ctx_.state;
    const int count = st.files.TransactionCount;
    // Reports the reason and closes the audit panels. It returns nothing, which is why the
    // branches below can write "return refuse(...)" to report and leave in one step.
    auto refuse = [&](const QString& text) {
        DataEntryProblem(ctx_, text);
        showAuditPanels(false);
    };
    if (optDaily->isChecked()) {
        const auto answer = ctx_.dialogs().input(
            {QStringLiteral("Date of Daily Audit"),
             lines(st, {QStringLiteral("Enter the date of the day for which you want an audit."),
                        QString(), QStringLiteral("EXAMPLE:"), QStringLiteral("   January 3, 2001"),
                        QStringLiteral("   enter 01/03/2001  (mm/dd/yyyy)"),
                        QStringLiteral("   All countries!"), QString(),
                        QStringLiteral("The default is today.")}),
             legacy::formatDate(ctx_.clock().today(), "mm/dd/yyyy")});
        // A cancelled dialog gives no value and an emptied field gives an empty text; both count
        // as giving up and need no error message.
        if (!answer || answer->isEmpty()) {
            showAuditPanels(false);
            return;
        }
        if (const AuditAnswer check = CheckDailyKey(*answer); !check.ok)
            return refuse(check.refusal);
        // The key is kept as typed once it has passed the check, and it appears again in the title
        // of the closing totals message.
        audit_.kind = AuditKind::Daily;
        audit_.key = *answer;
    } else if (optMonthly->isChecked()) {
        const auto answer = ctx_.dialogs().input(platform::FigureInput(
            QStringLiteral("Monthly Audit"),
            lines(st, {QStringLiteral("Enter the number of the month for which you want an audit."),
                       QString(), QStringLiteral("EXAMPLE:"),
                       QStringLiteral("   for September, enter 09")})));
        if (!answer || answer->isEmpty())
            return;
        if (const AuditAnswer check = CheckMonthlyKey(*answer); !check.ok)
            return refuse(check.refusal);
        audit_.kind = AuditKind::Monthly;
        audit_.key = *answer;
    } else if (optSpecial->isChecked()) {
        const auto begin = ctx_.dialogs().input(platform::FigureInput(
            QStringLiteral("Special Audit"),
            QStringLiteral("Enter the number of the transaction with which you wish to BEGIN the "
                           "audit.")));
        if (!begin || begin->isEmpty())
            return;
        // The first number is checked before the second is asked for, so the next prompt can name
        // the accepted start.
        const AuditAnswer first = CheckSpecialNumber(*begin, count);
        if (!first.ok)
            return refuse(first.refusal);
        const auto end = ctx_.dialogs().input(platform::FigureInput(
            QStringLiteral("Special Audit"),
            lines(st, {QStringLiteral("Start with Transaction # ") + QString::number(first.value) +
                           QLatin1Char('.'),
                       QString(),
                       QStringLiteral("Enter the number of the transaction with which you wish to "
                                      "END the audit.")})));
        if (!end || end->isEmpty())
            return;
        // The accepted start is passed along so that the end is judged against it as well as
        // against the number of transactions.
        const AuditAnswer last = CheckSpecialNumber(*end, count, first.value);
        if (!last.ok) {
            // With the start at 0, FillIncomeGrid cannot take an earlier special audit's start and
            // end as a range, since it needs both above zero.
            audit_.first = 0;
            return refuse(last.refusal);
        }
        audit_.kind = AuditKind::Special;
        audit_.first = first.value;
        audit_.last = last.value;
    } else {
        return;
    }

    showAuditPanels(false);
    // Starts from "no clipboard" because the question below is put only for the screen; a printed
    // audit must not inherit an earlier yes.
    clipboardFlag_ = false;
    if (!optPrint->isChecked()) {
        const Answer a = ctx_.dialogs().message(
            QStringLiteral("Send to ClipBoard?"),
            QStringLiteral("Do you want this audit sent to Windows ClipBoard?"), Icon::None,
            Buttons::YesNoCancel);
        // Cancel drops the whole audit, while No goes on and only leaves the clipboard out.
        if (a == Answer::Cancel)
            return;
        clipboardFlag_ = a == Answer::Yes;
    }
    if (optPrint->isChecked())
        PrintAuditReport(ctx_, categories_, audit_);
    else
        FillIncomeGrid();
}

// --- the grid ---------------------------------------------------------------------------

void frmAuditLedgers::FillIncomeGrid() {
    ProgramState& st = ctx_.state;
    const int count = st.files.TransactionCount;
    lstCat->hide();
    if (ctx_.services.clipboard)
        ctx_.services.clipboard->setText(QString());
    WaitCursor wait;
    BusyGuard busy(ctx_.busy);

    // Only a special audit carries its own start and end. For the other kinds the start becomes
    // the transaction count, which is what RangePanelShown then sees; with audit_.last at 0, the
    // range itself stays as it was.
    if (auditFlag_) {
        Label1->setText(AuditLabel(audit_));
        if (audit_.kind != AuditKind::Special)
            audit_.first = count;
    }
    if (ledgerMode_ == QLatin1String("D"))
        Label1->setText(categories_[chosenCategory_] + QStringLiteral(" Ledger"));
    ListView1->clear();

    // The captions come from the transaction count, as do the ranges in optRange_Click, so a
    // button's text and the rows it brings rest on the same figure.
    if (RangePanelShown(count, masterFlag_, audit_.first)) {
        const QStringList captions = RangeCaptions(count);
        for (std::size_t k = 0; k < 6; ++k) {
            optRange[k]->setText(captions[int(k)]);
            optRange[k]->show();
        }
        showRangePanel(true);
    }
    // A special audit overrides the range and hides the panel that may have just been shown. An
    // audit from 120 to 180 sets rangeFirst_ to 120 and rangeLast_ to 180, and offering parts of
    // the file would contradict it.
    if (audit_.first > 0 && audit_.last > 0) {
        rangeFirst_ = audit_.first;
        rangeLast_ = audit_.last;
        showRangePanel(false);
    }
    // The upper end is kept from falling below the lower one: a range of 1 to 0 becomes 1 to 1 for
    // the progress display.
    busy.setRange(rangeFirst_, std::max(rangeFirst_, rangeLast_));

    IncomeGridRequest request;
    request.master = masterFlag_;
    // Category 0 means that this is no category ledger. Real categories start at 1, so the two
    // cannot be confused.
    request.ledgerCategory = ledgerMode_ == QLatin1String("D") ? chosenCategory_ : 0;
    if (auditFlag_)
        request.audit = audit_;
    request.first = rangeFirst_;
    request.last = rangeLast_;
    request.clipboard = clipboardFlag_;
    const IncomeGrid grid =
        BuildIncomeGrid(ctx_, categories_, request, [&busy](int n) { busy.setProgress(n); });

    // The rows are collected first and added in one call, so the tree handles one insertion
    // instead of one for every transaction.
    QList<QTreeWidgetItem*> items;
    items.reserve(grid.rows.size());
    for (const IncomeGridRowData& row : grid.rows) {
        auto* item = new QTreeWidgetItem(QStringList(row.columns.begin(), row.columns.end()));
        // The column numbers refer to the order in IncomeGridRowData::columns. If that order
        // changes, these alignments must follow, and so must the ones read by number in
        // ListView1_Click and displayedRows.
        for (int c : {1, 6, 7, 9})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignCenter);
        items.append(item);
    }
    ListView1->addTopLevelItems(items);
    lblTotal->setText(GridTotalText(grid.total));

    if (grid.rows.isEmpty()) {
        // The cursor and the progress display are ended by hand before the message, since both
        // objects would otherwise last until the method returns and stay up behind the dialog.
        wait.restore();
        busy.close();
        ctx_.dialogs().message(QStringLiteral("Income Information"),
                               QStringLiteral("There are no transactions to display."));
        ListView1->hide();
        return;
    }
    // Set last on purpose: this title replaces any audit or category title written to Label1
    // above.
    if (masterFlag_)
        Label1->setText(QStringLiteral("Master Income Ledger"));
    Label5->setText(QStringLiteral("Click a transaction row to\ngo to that SRD or FRD.\n\n"
                                   "Click column headers to change the sort."));
    Label5->setToolTip(QStringLiteral(" Click Here For Sorting Information "));
    ListView1->show();
    // Its columns whole where the screen has room; the window widens for them, on the screen.
    FitGridToColumns(ListView1, twipsToPixels(9470));
    wait.restore();
    busy.close();
    if (clipboardFlag_) {
        // The wish for a clipboard copy holds for one fill. Clearing it here keeps a later click
        // on a range button from sending the grid again.
        clipboardFlag_ = false;
        if (ctx_.services.clipboard)
            ctx_.services.clipboard->setText(grid.clipboardText);
        ctx_.dialogs().message(
            QStringLiteral("ClipBoard Confirmation"),
            lines(st, {QStringLiteral("This grid has been sent to the Windows ClipBoard."), QString(),
                       QStringLiteral("(If you are going to export this to a database program,"),
                       QStringLiteral("you need to create 10 fields -- corresponding to Date,"),
                       QStringLiteral("Student/Family Number, Name, Category, Amount, Tax,"),
                       QStringLiteral("Method of Payment, Total Paid, Reference, and Memo."),
                       QStringLiteral("Then, use the database paste operation (Ctrl+V)."),
                       QString(),
                       QStringLiteral("In a spreadsheet, there will be 10 columns, A thru J.)")}));
    }
    // A category ledger can be printed as displayed only once its rows are there. For the master
    // ledger, displayMaster shows this menu item itself.
    if (ledgerMode_ == QLatin1String("D"))
        menus_.action(QStringLiteral("mnuPrintThisDisplay"))->setVisible(true);
    // The cash and check totals were gathered while the grid was built, so the message needs no
    // second pass over the file.
    if (auditFlag_ && audit_.kind == AuditKind::Daily)
        ctx_.dialogs().message(QStringLiteral("Daily Audit for ") + audit_.key +
                                   QStringLiteral(" - Done"),
                               DailyAuditTotalsText(st, grid.cash, grid.checks));
}

// Each button stands for one sixth of the transactions. The rest of the state is left alone, so
// the refill keeps the same kind of ledger or audit and changes only the range.
void frmAuditLedgers::optRange_Click(int index) {
    const int count = ctx_.state.files.TransactionCount;
    const auto [first, last] = RangeOfSixth(count, index);
    // The first part begins at transaction 1, so a range that already starts there is not built
    // again.
    if (index == 0 && rangeFirst_ == 1)
        return;
    rangeFirst_ = first;
    rangeLast_ = last;
    FillIncomeGrid();
}

void frmAuditLedgers::ListView1_ColumnClick(int column) {
    // Always the same direction: a second click on a column keeps its order.
    ListView1->sortItems(column, Qt::AscendingOrder);
}

// The label doubles as the help button. It is empty while no grid has been filled, and a click
// then does nothing.
void frmAuditLedgers::Label5_Click() {
    if (Label5->text().isEmpty())
        return;
    ctx_.dialogs().message(
        QStringLiteral("Sorting the Grid"),
        QStringLiteral("You can change the method by which these transactions are sorted by "
                       "clicking the column headers.  For example, click the Category header and "
                       "now the items are sorted by Category.  Then click the Student/Family Name "
                       "column, and now they are sorted primarily by Name, and secondarily by "
                       "Category.") +
            ctx_.state.CrLf + ctx_.state.CrLf +
            QStringLiteral("You can create a variety of sorts by alternating the sequence of column "
                           "header clicks."));
}

void frmAuditLedgers::DisplayTheledgerHELP_Click() {
    ctx_.dialogs().beep();
    ctx_.dialogs().message(
        QStringLiteral("Sorting the Income Ledger Grid"),
        lines(ctx_.state,
              {QStringLiteral("You can change the method by which these transactions are sorted by "
                              "clicking the column headers.  For example, click the Category header "
                              "and now the items are sorted by Category.  Then click the "
                              "Student/Family Name column, and now they are sorted primarily by "
                              "Name, and secondarily by Category."),
               QString(),
               QStringLiteral("You can create a variety of primary and Secondary sorts by "
                              "alternating the sequence of"),
               QStringLiteral("column header clicks."), QString(),
               QStringLiteral("Once you get the ledger sorted the way you want, you can print it as "
                              "it is now displayed by clicking Print This Display on the Menu "
                              "Bar.")}));
}

// Opens the student or family record of the clicked row. This window is left only after the other
// one has found the record; on failure the user gets a message and stays in the ledger.
void frmAuditLedgers::ListView1_Click() {
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item)
        return;
    ProgramState& st = ctx_.state;
    Navigator* nav = ctx_.navigator;
    const QString label = item->text(0);
    // Column 0 holds a letter for the kind of record and, in its last five characters, the number.
    // A label of "S00042" gives "00042" and so student 42; labels that start with neither S nor F
    // are ignored.
    const int number = int(legacy::Val(label.right(5)));
    if (label.startsWith(QLatin1Char('S'))) {
        if (number <= 0)
            return;
        st.handOver.SelectedNumber = number;
        // By the record position of the number, never by a name another name contains.
        auto* srd = nav ? qobject_cast<frmSRD*>(nav->window(QStringLiteral("frmSRD"))) : nullptr;
        if (!srd || !srd->ShowStudentByNumber(number)) {
            RecordNotFoundMessage(ctx_);
            return;
        }
        leaveTo(QStringLiteral("S"));
    } else if (label.startsWith(QLatin1Char('F'))) {
        st.handOver.SelectedNumber = number;
        // Without a navigator, or if the window is not of the expected type, frd is null and the
        // click ends in the same message as a missing family.
        auto* frd = nav ? qobject_cast<frmFRD*>(nav->window(QStringLiteral("frmFRD"))) : nullptr;
        if (!frd || !frd->ShowFamilyByNumber(number)) {
            DataEntryProblem(ctx_, QStringLiteral("There is no Family ") + QString::number(number) +
                                       QLatin1Char('.') + st.CrLf +
                                       QStringLiteral("Maybe they have been deleted?"));
            return;
        }
        leaveTo(QStringLiteral("F"));
    }
}

// Reads the tree from top to bottom, so the rows come out in the order the user has sorted them
// into. Column 0 is left out because it only serves to find the record; columns 1 to 11 are
// returned.
QList<QStringList> frmAuditLedgers::displayedRows() const {
    QList<QStringList> rows;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        QStringList columns;
        for (int c = 1; c < 12; ++c)
            columns << item->text(c);
        rows << columns;
    }
    return rows;
}

// --- ledgers ----------------------------------------------------------------------------

void frmAuditLedgers::displayMaster(bool offerPrintDisplay) {
    const int count = ctx_.state.files.TransactionCount;
    optRange[0]->setChecked(true);
    rangeFirst_ = 1;
    // Small files are shown whole and larger ones begin with their first sixth: 300 transactions
    // give the range 1 to 300, while 301 end at RangeSixth(301).
    rangeLast_ = count > 300 ? RangeSixth(count) : count;
    ledgerMode_.clear();
    masterFlag_ = true;
    clipboardFlag_ = false;
    if (offerPrintDisplay)
        menus_.action(QStringLiteral("mnuPrintThisDisplay"))->setVisible(true);
    FillIncomeGrid();
}

void frmAuditLedgers::mnuDisplayOnly_Click() {
    if (haveTransactions())
        displayMaster(true);
}

void frmAuditLedgers::mnuPrintMaster_Click() {
    if (!haveTransactions())
        return;
    // Any value but 0 makes ShowPrintRangePanel open the from/to panel. The printing itself waits
    // for cmdPrint_Click.
    panelSwitch_ = -1;
    ShowPrintRangePanel();
}

void frmAuditLedgers::mnuCategory_Click() {
    for (std::size_t k = 0; k < 5; ++k)
        optRange[k]->show();
    showRangePanel(false);
}

// Only prepares the state and opens the category list; the grid is filled by lstCat_Click. Mode
// "D" tells that method to display, where mnuPrintCategory_Click sets "P" to print.
void frmAuditLedgers::mnuDisplayCategory_Click() {
    if (!haveTransactions())
        return;
    clipboardFlag_ = false;
    ledgerMode_ = QStringLiteral("D");
    lstCat->show();
    lstCat->raise();
    rangeFirst_ = 1;
    rangeLast_ = ctx_.state.files.TransactionCount;
}

void frmAuditLedgers::mnuPrintCategory_Click() {
    if (!haveTransactions())
        return;
    // cmdPrint_Click reads this mode again later, to tell a category ledger from the master
    // ledger.
    ledgerMode_ = QStringLiteral("P");
    lstCat->show();
    lstCat->raise();
    rangeFirst_ = 1;
    rangeLast_ = ctx_.state.files.TransactionCount;
}

// Second step of a category ledger, after the menu has set ledgerMode_. Depending on that mode it
// fills the grid or opens the from/to panel.
void frmAuditLedgers::lstCat_Click(int row) {
    if (row < 0 || row >= 30)
        return;
    lstCat->hide();
    if (ctx_.dialogs().message(QStringLiteral("Grid to ClipBoard?"),
                               QStringLiteral("Send this Grid to Windows ClipBoard?"), Icon::None,
                               Buttons::YesNo) == Answer::Yes) {
        if (ctx_.services.clipboard)
            ctx_.services.clipboard->setText(QString());
        clipboardFlag_ = true;
    }
    // List rows start at 0 and categories at 1, so row 4 selects category 5.
    chosenCategory_ = row + 1;
    // An entry whose text contains "--" is not a usable category and ends here, before any grid or
    // print panel.
    if (lstCat->item(row)->text().contains(QLatin1String("--"))) {
        InvalidCategoryMessage(ctx_);
        return;
    }
    if (ledgerMode_ == QLatin1String("D")) {
        FillIncomeGrid();
    } else {
        panelSwitch_ = -1;
        ShowPrintRangePanel();
    }
}

// Shows or hides the from/to panel according to panelSwitch_, so callers set that field first. The
// maximum is written anew each time from the present transaction count.
void frmAuditLedgers::ShowPrintRangePanel() {
    if (panelSwitch_ != 0) {
        lblMax->setText(QStringLiteral("Maximum is ") +
                        QString::number(ctx_.state.files.TransactionCount) + QLatin1Char('.'));
        frmFromTo->show();
        frmFromTo->raise();
        txtFrom->setFocus(Qt::OtherFocusReason);
    } else {
        frmFromTo->hide();
    }
}

void frmAuditLedgers::styleRangeBox(QLineEdit* box, bool typing) {
    box->setStyleSheet(typing ? QStringLiteral("background-color: #ffffc0; color: red;")
                              : QStringLiteral("background-color: white; color: blue;"));
}

void frmAuditLedgers::cmdCancel_Click() {
    panelSwitch_ = 0;
    ShowPrintRangePanel();
}

// Checks the typed range and prints the ledger. Fractions are rounded down before the check, so
// 12.7 counts as transaction 12.
void frmAuditLedgers::cmdPrint_Click() {
    const int first = int(legacy::intFloor(legacy::Val(txtFrom->text())));
    const int last = int(legacy::intFloor(legacy::Val(txtTo->text())));
    if (!PrintRangeValid(first, last, ctx_.state.files.TransactionCount)) {
        DataEntryProblem(ctx_, QStringLiteral("The START/END numbers are not valid."));
        txtFrom->clear();
        txtTo->clear();
        txtFrom->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Category 0 asks for the master ledger. A mode other than "P", including the cleared one,
    // therefore prints across categories even if chosenCategory_ still holds a number.
    const int category = ledgerMode_ == QLatin1String("P") ? chosenCategory_ : 0;
    // When printing does not go through, the panel stays open with its numbers, so the user can
    // try again without typing them anew.
    if (!PrintIncomeLedger(ctx_, categories_, category, first, last))
        return;
    panelSwitch_ = 0;
    ShowPrintRangePanel();
}

void frmAuditLedgers::mnuPrintThisDisplay_Click() {
    // The level is tested here because this item is not among those that Form_Load disables for
    // Level 1.
    if (ctx_.state.access.AccessLevel < 2) {
        ctx_.dialogs().beep();
        ctx_.dialogs().message(QStringLiteral("Access"),
                               QStringLiteral("Sorry, A Level 2 Password is required for this "
                                              "operation."));
        return;
    }
    QString range;
    // The range is named in the heading only if its panel is in use. isHidden() looks at the
    // panel's own setting, so the answer does not depend on whether the window around it is on
    // screen.
    for (QRadioButton* o : optRange)
        if (o->isChecked() && !o->text().isEmpty() && !Frame1->isHidden())
            range = QStringLiteral(" - Trans. ") + o->text();
    const QString category =
        ledgerMode_ == QLatin1String("D") ? categories_[chosenCategory_] : QString();
    // The rows are passed as they stand in the grid, sorting included. After a successful printout
    // the item is hidden; after a failed one it stays for another try.
    if (PrintIncomeGridAsDisplayed(ctx_, category, range, displayedRows()))
        menus_.action(QStringLiteral("mnuPrintThisDisplay"))->setVisible(false);
}

// --- exports ----------------------------------------------------------------------------

void frmAuditLedgers::mnuDisplayAndClipBoard_Click() {
    ProgramState& st = ctx_.state;
    const int count = st.files.TransactionCount;
    if (!haveTransactions())
        return;
    // Only large ledgers ask first: 2200 transactions go straight through, 2201 bring up the
    // warning. Anything but OK leaves the clipboard as it was.
    if (count > 2200) {
        const Answer a = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("To Windows ClipBoard"),
            QStringLiteral("About to send your Master Income Ledger to Windows ClipBoard.") +
                st.CrLf + st.CrLf +
                QStringLiteral("WARNING: This could take a few minutes to do your ") +
                QString::number(count) +
                QStringLiteral(" Transactions.  Are you sure that's Ok to do now?"),
            Icon::None, Buttons::OKCancel, 2});
        if (a != Answer::OK)
            return;
    }
    // Declared outside the block so that the text outlives the cursor and the progress display,
    // which end with the block and are gone before a dialog appears. No value means there is no
    // text to send, and the clipboard is not touched.
    std::optional<QString> text;
    {
        WaitCursor wait;
        BusyGuard busy(ctx_.busy);
        busy.setRange(0, count);
        text = MasterLedgerClipboardText(ctx_, categories_, [&busy](int n) { busy.setProgress(n); });
    }
    if (!text)
        return;
    if (ctx_.services.clipboard)
        ctx_.services.clipboard->setText(*text);
    ctx_.dialogs().message(
        QStringLiteral("ClipBoard Confirmation"),
        lines(st, {QStringLiteral("Your Master Income Ledger has been sent to"),
                   QStringLiteral("the Windows Clipboard."), QString(),
                   QStringLiteral("(If you are going to export this to a database program,"),
                   QStringLiteral("there will be 10 fields -- corresponding to Date,"),
                   QStringLiteral("Student/Family Number, Name, Category, Amount, Tax,"),
                   QStringLiteral("Method of Payment, Total Paid, Reference, and Memo."),
                   QStringLiteral("Then, use the database paste operation (Ctrl+V)."), QString(),
                   QStringLiteral("In a spreadsheet, there will be 10 columns, A thru J,"),
                   QStringLiteral("and ") + QString::number(count) + QStringLiteral(" rows.)")}));
}

// Writes the transactions from rangeFirst_ to rangeLast_ to a numbered text file. The range is
// whatever was set last; mnuOptions_Click puts it back to the whole file, from 1 to the
// transaction count.
void frmAuditLedgers::mnuDisplayAndAscii_Click() {
    ProgramState& st = ctx_.state;
    if (!haveTransactions())
        return;
    lstCat->hide();
    const QString path = ChooseIncomeFileName(st.folders.YearStudioFolder,
                                              [this] { return DrawIncomeFileNumber(ctx_); });
    // Takes the part after the last slash, so "a/b/Inc12.txt" is shown as "Inc12.txt".
    const QString name = path.section(QLatin1Char('/'), -1);
    const Answer a = ctx_.dialogs().message(
        QStringLiteral("Make an ASCII FILE"),
        QStringLiteral("The Filename will be: [") + name +
            QStringLiteral("].  It will be located in the ") + st.folders.CurrentYear +
            QStringLiteral(",") + st.CrLf + QStringLiteral("Studio ") +
            QString::number(st.folders.CurrentLocation) +
            QStringLiteral(" folder.  You can view this tab delimited file with the") + st.CrLf +
            QStringLiteral("Brelvano Browse operation.  Go to Lists, Other Lists, Browse."),
        Icon::Question, Buttons::YesNo);
    if (a != Answer::Yes)
        return;
    QString error;
    bool written = false;
    {
        WaitCursor wait;
        BusyGuard busy(ctx_.busy);
        busy.setRange(rangeFirst_, std::max(rangeFirst_, rangeLast_));
        // An empty path means that no free file number was found. The test comes first so that
        // nothing is written then, and error stays empty, which is how the message below picks its
        // explanation.
        written = !path.isEmpty() &&
                  WriteIncomeTextFile(ctx_, categories_, path, rangeFirst_, rangeLast_, &error,
                                      [&busy](int n) { busy.setProgress(n); });
    }
    if (!written) {
        // Covers two cases: with an error text the write itself failed, and without one the
        // numbers for new files are used up. The general name "Inc<n>.txt" stands in when there is
        // no path to show.
        ctx_.dialogs().message(MessageSpec{
            QStringLiteral("ASCII File Problem"),
            QStringLiteral("The file ") + (path.isEmpty() ? QStringLiteral("Inc<n>.txt") : path) +
                QStringLiteral(" could not be written.") + st.CrLf + st.CrLf +
                (error.isEmpty() ? QStringLiteral("Every file number from 1 to 9000 is in use.")
                                 : error),
            Icon::Critical, Buttons::OK, 1, true});
        return;
    }
    ctx_.dialogs().message(QStringLiteral("ASCII Confirmation"),
                           QStringLiteral("Your Master Income Ledger has been sent to an ASCII "
                                          "file as per your request."));
}

// --- help, fonts, printer adjustment ----------------------------------------------------

void frmAuditLedgers::mnuHelpLevel2Access_Click() {
    ctx_.dialogs().message(QStringLiteral("Access"),
                           QStringLiteral("Because you have only Level 1 Access, some of the "
                                          "Options in this window are not available."));
}

void frmAuditLedgers::mnuFontSelection_Click() {
    auto& p = ctx_.state.print;
    PrintSupport print(ctx_);
    // The suggestions must be in place before ConfirmFontSelection runs, as it takes no arguments
    // and shares this print state.
    p.SuggestedFontName = QStringLiteral("Courier New");
    p.SuggestedFontSize = 8;
    if (print.ConfirmFontSelection() == 2 || p.PrintFontSize == 100)
        p.PrintFontSize = 10;
    // Tested after the size has been corrected above, so a size of 10 set there passes and only a
    // missing font name can still fail in that case.
    if (p.PrintFontSize == 0 || p.PrintFontName.isEmpty()) {
        print.InvalidFontMessage();
        ctx_.dialogs().beep();
    }
}

void frmAuditLedgers::mnuNudge_Click() {
    frmNudge::open(ctx_, this, QStringLiteral("Audit"));
}

// --- leaving ----------------------------------------------------------------------------

void frmAuditLedgers::mnuGoTo_Click() {
    menus_.action(QStringLiteral("mnuPrintThisDisplay"))->setVisible(false);
}

// Clears what belongs to one visit. The range becomes 1 to 0, which is empty, and the categories
// are dropped too, so Form_Load has to run before the window can show a ledger again.
void frmAuditLedgers::ResetAuditWindow() {
    Label1->clear();
    Label5->clear();
    lblTotal->clear();
    audit_ = AuditSelection{};
    rangeFirst_ = 1;
    rangeLast_ = 0;
    ledgerMode_.clear();
    chosenCategory_ = 0;
    auditFlag_ = false;
    masterFlag_ = false;
    lstCat->clear();
    categories_ = AuditCategoryNames{};
}

// Common way out to the student, family or main window. leaving_ is set before anything else
// happens, so a close event or a second click that arrives during the change does nothing.
void frmAuditLedgers::leaveTo(const QString& target) {
    if (leaving_)
        return;
    leaving_ = true;
    ResetAuditWindow();
    // The opener is read before control goes to the navigator, because CallerCode changes as the
    // window is left.
    const QString opener = ctx_.state.handOver.CallerCode;
    if (Navigator* nav = ctx_.navigator)
        nav->leaveTo(WindowName, opener, target);
    else
        hide();
}

// Works in two steps: with the analysis list open, Esc only closes that list and clears its
// surroundings, and the next Esc leaves the window.
void frmAuditLedgers::btnEsc_Click() {
    if (lstAnalysis->isVisible()) {
        lstAnalysis->clear();
        lstAnalysis->hide();
        hideRangeOptions();
        showRangePanel(false);
        showAuditPanels(false);
        Label1->clear();
        lblTotal->clear();
        frmFromTo->hide();
        return;
    }
    const QString code = ctx_.state.handOver.CallerCode;
    // Goes back to the student or family window if one of them opened this one; any other code
    // leads to the main menu. A CallerCode of "F" returns to "F", an empty one gives "M".
    leaveTo(code == QLatin1String("S") || code == QLatin1String("F") ? code : QStringLiteral("M"));
}

void frmAuditLedgers::mnuSRD_Click() {
    leaveTo(QStringLiteral("S"));
}

void frmAuditLedgers::mnuFRD_Click() {
    leaveTo(QStringLiteral("F"));
}

void frmAuditLedgers::mnuMainMenu_Click() {
    leaveTo(QStringLiteral("M")); // CallerCode becomes "M" as it leaves
}

// Qt marks show events that come from the window system, such as restoring a minimised window, as
// spontaneous. Only a show made by the program brings the window to the front.
void frmAuditLedgers::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Loaded with its master ledger before it shows: it comes up over its opener.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, [this] {
            // The timer runs after the show has been handled, and by then the window may have been
            // hidden again. Since the window is the timer's context, the call is dropped if the
            // window no longer exists.
            if (isVisible()) {
                raise();
                activateWindow();
            }
        });
}

void frmAuditLedgers::closeEvent(QCloseEvent* event) {
    // The close box leaves as Esc does.
    event->ignore();
    // The event is refused above in either case, so Qt does not close the window itself; while a
    // change of window is under way, there is nothing more to do.
    if (leaving_)
        return;
    const QString code = ctx_.state.handOver.CallerCode;
    leaveTo(code == QLatin1String("S") || code == QLatin1String("F") ? code : QStringLiteral("M"));
}

} // namespace bv
