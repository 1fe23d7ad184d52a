/*
 * Shows the charges and payments of the current student's or family's account in a sortable grid,
 * and leads from there to posting, changing, printing and deleting them. Form_Load sets up what
 * stays the same; Form_Activate reads the ledger into view_ and rebuilds grid, totals and balances
 * panel, and runs again after each return to the window. Grid rows carry hidden data that lead
 * back to view_ and to the record numbers, so sorting does not disturb them. Other windows learn
 * the record and the caller through the hand-over fields, set before they are opened. Leaving goes
 * through btnEsc_Click, and leaving_ then stops further rebuilds.
 */
#include "income/windows/frmAcctLedger.h"

#include "core/data/transactionfile.h"
#include "core/files/fileproblem.h"
#include "core/printsupport.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/frmSelectDate.h"
#include "core/windows/incomedatelabel.h"
#include "core/windows/navigator.h"
#include "core/windows/screenfit.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "income/categories.h"
#include "income/charges.h"
#include "income/ledgerprint.h"
#include "income/payments.h"
#include "income/windows/postingwindows.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QWindow>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

// Registering and unloading both use this name, so the two must stay the same.
const QString WindowName = QStringLiteral("frmAcctLedger");

// Data roles kept on column 0 of each grid row. RowIndex is the row's place in view_.rows, which
// its place in the grid stops matching once the grid is sorted.
enum RowData { IsPayment = Qt::UserRole, Number, RowIndex };

} // namespace

void frmAcctLedger::registerWith(Navigator& navigator, AppContext& ctx) {
    RegisterLoadedWindow<frmAcctLedger>(navigator, ctx, WindowName);
}

// Sets the texts and menu states that no rebuild touches. The ledger itself is not read here but
// in Form_Activate, once the window is shown.
void frmAcctLedger::Form_Load() {
    const ProgramState& st = ctx_.state;
    resize(twipsToPixels(9545), twipsToPixels(5680));
    centreOnScreen(this, -730);
    const QString name = PayerName(st);
    setWindowTitle(QStringLiteral("Account Ledger of ") + name);
    lblCurrentTuition->setText(QStringLiteral("Current Tuition of ") + name + QStringLiteral(": ") +
                               CurrencyText(AccountTuition(st)));
    // On one line, unless that would take more than a third of the screen: a long
    // name then breaks the line rather than widening the window past the screen.
    const int oneLine =
        lblCurrentTuition->fontMetrics().horizontalAdvance(lblCurrentTuition->text()) + 1;
    // Without any screen the label simply gets its one-line width.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    lblCurrentTuition->setMinimumWidth(
        screen ? std::min(oneLine, screen->availableGeometry().width() / 3) : oneLine);
    followIncomeDateOnLedger(ctx_, lblIncDate);
    // The posting and change windows that are part of the program.
    Navigator* nav = ctx_.navigator;
    // Pairs each menu item with the window it opens; the item is enabled just when that window is
    // registered.
    const std::pair<const char*, const char*> windows[] = {{"mnuCharge", "frmCharge"},
                                                           {"mnuPayment", "frmPayment"},
                                                           {"mnuAdjustment", "frmAdjust"}};
    for (const auto& [item, window] : windows)
        menus_.action(QString::fromLatin1(item))
            ->setEnabled(nav && nav->isRegistered(QString::fromLatin1(window)));
}

void frmAcctLedger::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A spontaneous event comes from the window system, as when the window is restored from the
    // taskbar, and does not rebuild. The timer of 0 lets the showing finish first, and its
    // conditions are tested when it fires, since the window may be hidden, disabled or leaving by
    // then. Clearing the two "said" fields lets a new showing report again.
    if (!event->spontaneous()) { // rebuilt once shown, so that its questions stand over it
        noTransactionsSaid_ = false;
        fileSaid_ = {};
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && isEnabled() && !leaving_)
                Form_Activate();
        });
    }
}

// Covers the return from a window that disabled this one without hiding it, where no show event
// would come.
void frmAcctLedger::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Enabled again by the date window: rebuilt as every activation is.
    if (event->type() == QEvent::EnabledChange && isEnabled() && isVisible() && !leaving_)
        Form_Activate();
}

// Rebuilds the whole display from the files. It runs many times in the life of the window, so
// whatever it fills is cleared first, and ticks set in the grid are lost.
void frmAcctLedger::Form_Activate() {
    // Its boxes stand over the ledger, not over the window that opened it:
    // the window manager is given a moment to make it the active window.
    if (isVisible() && !isActiveWindow()) {
        raise();
        activateWindow();
        // Waits until the window is active, but at most 300 ms in case the window manager refuses.
        // The loop is also the context of the connection, so the lambda that refers to it is
        // disconnected when the loop is destroyed.
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        connect(qApp, &QApplication::focusWindowChanged, &loop, [this, &loop] {
            if (isActiveWindow())
                loop.quit();
        });
        loop.exec();
    }
    WaitCursor wait;
    resize(twipsToPixels(9545), twipsToPixels(5730));
    // Kept in the member because mnuChangeStatus_Click later checks the typed category against the
    // same names.
    names_ = LedgerCategoryNames(ctx_.state);
    lblInsteadOfListView->hide();
    lblInfo->setText(QStringLiteral(
        "Double-click a transaction\nto change it.\nRight-click anyplace\nto display calculator."));

    ListView1->clear();
    lstPrint->clear();
    ListView1->show();
    // The rows, totals and damage texts of this reading stay in view_ until the next rebuild;
    // double-click and the printing of ticked rows rely on them.
    view_ = ReadAccountLedger(ctx_, names_, &fileSaid_);
    for (int r = 0; r < view_.rows.size(); ++r) {
        const LedgerRow& row = view_.rows[r];
        auto* item = new QTreeWidgetItem(QStringList(row.columns.begin(), row.columns.end()));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        for (int c : {3, 4, 5})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, IsPayment, row.payment);
        item->setData(0, Number, row.number);
        item->setData(0, RowIndex, r);
        ListView1->addTopLevelItem(item);
    }
    // The column last clicked is kept over rebuilds, so the order does not jump back after a
    // change.
    ListView1->sortItems(sortColumn_, Qt::AscendingOrder);
    lstPrint->addItems(view_.printLines);
    // The window shows no total of charges read only in part.
    lblTotalCharges->setText(ShownChargesText(view_));
    lblTotalPayments->setText(CurrencyText(view_.totalPayments));
    lblBalance->setText(ShownBalanceText(view_));
    fillPanel();
    fitToScreen();
    // The normal cursor is back before a message box can open below.
    wait.restore();

    // The held text goes before the damaged one; both empty means that the charges file could be
    // used.
    const QString unusable = view_.chargesHeld.isEmpty() ? view_.chargesDamaged : view_.chargesHeld;
    lblInsteadOfListView->setText(
        unusable.isEmpty()
            ? QStringLiteral(" Brelvano can find no charges or payments for this ledger.")
            : QStringLiteral(" Brelvano can not use the charges file of this ledger: ") +
                  unusable);
    // An empty ledger puts the label in the grid's place. The message comes once: the exchange
    // sets the flag as it tests it, and is not reached when the charges are unusable. Otherwise
    // each return to an empty ledger would bring the box again.
    if (view_.rows.isEmpty()) {
        ListView1->hide();
        lblInsteadOfListView->show();
        // Unknown charges are not "no transactions"; the file's box has said why.
        if (unusable.isEmpty() && !std::exchange(noTransactionsSaid_, true))
            ctx_.dialogs().message(QStringLiteral("Income Information"),
                                   QStringLiteral("There are no transactions to display."));
    } else {
        // Rows are there again, so a ledger that becomes empty later, as after Delete All Charges,
        // is announced anew.
        noTransactionsSaid_ = false;
    }
}

// The exchange lets the centring happen once; later fittings leave the window where the user has
// moved it.
void frmAcctLedger::fitToScreen() {
    // The window takes the room its columns need now, on the screen.
    FitGridToColumns(ListView1, twipsToPixels(9510));
    // Centred as it is first filled, when its width is known.
    if (!std::exchange(centred_, true))
        centreOnScreen(this, -730);
}

void frmAcctLedger::fillPanel() {
    const CategoryLines lines = BuildCategoryLines(ctx_);
    QString text;
    for (int n = 1; n <= 20; ++n)
        text += lines.lines[n] + QLatin1Char('\n');
    Label1->setText(text);
    if (Label1->isVisible())
        placePanel();
}

// Swaps the hint for the balances panel and back. The order matters: the grid is narrowed, then
// the layout is activated, then placePanel reads the grid's new geometry. Placed earlier, the
// panel would be measured against the wide grid.
void frmAcctLedger::showPanel(bool shown) {
    lblInfo->setVisible(!shown);
    if (shown) {
        ListView1->setFixedWidth(twipsToPixels(6790));
    } else {
        // Lifts the limit that the fixed width had set, so that the grid can widen to its columns
        // again.
        ListView1->setMaximumWidth(QWIDGETSIZE_MAX);
        fitToScreen();
    }
    // What stands in the grid's place narrows with it.
    lblInsteadOfListView->setFixedWidth(twipsToPixels(shown ? 6640 : 9360));
    if (QLayout* layout = centralWidget()->layout())
        layout->activate(); // the grid narrowed now, so that the panel goes beside it
    if (shown)
        placePanel();
    Label1->setVisible(shown);
}

void frmAcctLedger::placePanel() {
    // Right of the grid, down to just above Esc (over the hint it replaces), inside the
    // window's margins: the window keeps its size and Esc its place.
    const QWidget* central = centralWidget();
    const QMargins margins = central->layout() ? central->layout()->contentsMargins() : QMargins();
    const int gap = margins.right();
    const QRect grid = ListView1->geometry();
    // QRect's right() is the last pixel inside, hence the 1: a grid at 10 and 450 wide has right()
    // 459, so with a gap of 9 the panel starts at 469.
    const int left = grid.right() + 1 + gap;
    // Neither width nor height goes below 0, however small the window gets.
    const QRect area(left, grid.top(), std::max(0, central->width() - margins.right() - left),
                     std::max(0, btnEsc->y() - gap - grid.top()));
    Label1->setGeometry(area);
    // Twenty lines in the fixed-pitch face: a size smaller when they would not show whole.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QString text = Label1->text();
    // Goes down one point at a time until the text fits. At 6 points it stops and that size is
    // used, even if the text is still larger than the area.
    while (font.pointSize() > 6) {
        // The large rectangle gives the text room to be measured without being limited by the
        // panel itself.
        const QRect needed = QFontMetrics(font).boundingRect(
            QRect(0, 0, 10000, 10000), int(Label1->alignment()), text);
        if (needed.width() <= area.width() && needed.height() <= area.height())
            break;
        font.setPointSize(font.pointSize() - 1);
    }
    Label1->setFont(font);
}

// The panel is placed by hand, so it has to be placed again whenever the window's size changes.
void frmAcctLedger::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (Label1->isVisible())
        placePanel();
}

void frmAcctLedger::showHelp(int first, int last, const QString& title) {
    ShowHelpTopic(ctx_, first, last, title);
    Form_Activate(); // back from the help window
}

// --- the grid ----------------------------------------------------------------------

void frmAcctLedger::ListView1_ColumnClick(int column) {
    // Each click sorts ascending, a second click on the same column too. The printout of the
    // entire ledger follows this order.
    sortColumn_ = column;
    ListView1->sortItems(sortColumn_, Qt::AscendingOrder);
}

// Opens the change window for the current row, a charge or a payment by the row's hidden data.
// frmAR is unloaded first, even when no row is current.
void frmAcctLedger::ListView1_DblClick() {
    ProgramState& st = ctx_.state;
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR"));
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item)
        return;
    const int number = item->data(0, Number).toInt();
    if (!item->data(0, IsPayment).toBool()) {
        // A ledger that is not whole is read for showing only: its charges are
        // changed by none but Delete All Charges.
        if (!view_.chargesDamaged.isEmpty()) {
            ReportFileProblemEveryTime(ctx_, QStringLiteral("change charge %1 in").arg(number),
                                       view_.chargesPath, view_.chargesDamaged);
            return;
        }
        openChangeWindow(QStringLiteral("frmChangeCharge"), number);
        return;
    }
    st.handOver.HandOverValue = number;
    // A family's number is stored negated in a transaction, so family 45 is compared as -45 and
    // student 57 as 57.
    const bool family = ChargesFamily(st);
    const int account =
        family ? -st.family.CurrentFamilyNumber : st.student.CurrentStudentNumber;
    // Read afresh from the file, because the transaction may have changed since the grid was
    // filled.
    const auto t = ReadTransaction(ctx_, number);
    if (!t)
        return;
    // Account 0 belongs to voided payments and non-student income, so it is refused by itself,
    // before the comparison with the current account.
    if (t->AccountRef == 0 || t->AccountRef != account) {
        ctx_.dialogs().beep();
        DataEntryProblem(ctx_, QStringLiteral("NOT A PAYMENT FOR THIS ACCOUNT"));
        return;
    }
    openChangeWindow(QStringLiteral("frmChangePayment"), number);
}

// Hands over the record number and "Ledger" as second caller before opening, since the new window
// can read them as soon as it loads. An unregistered window changes nothing.
void frmAcctLedger::openChangeWindow(const QString& window, int number) {
    Navigator* nav = ctx_.navigator;
    if (!nav || !nav->isRegistered(window))
        return; // that window is not part of the program yet
    ProgramState& st = ctx_.state;
    st.handOver.HandOverValue = number;
    st.handOver.CallerCode2 = QStringLiteral("Ledger");
    nav->open(this, window, st.handOver.CallerCode);
}

// --- posting from the ledger -------------------------------------------------------

void frmAcctLedger::openPostingWindow(const QString& window) {
    ProgramState& st = ctx_.state;
    // The panel closes even when the checks below then open no window.
    showPanel(false);
    // Only an "S" or "F" caller may post, because the account to post to is chosen by that letter.
    const QString caller = st.handOver.CallerCode;
    Navigator* nav = ctx_.navigator;
    if ((caller != QLatin1String("S") && caller != QLatin1String("F")) || !nav ||
        !nav->isRegistered(window))
        return;
    st.handOver.CallerCode2 = QStringLiteral("Ledger");
    // The payment window gets the payer's name in HandOverText, the field from which
    // ReceiptHeading takes its "From:" text.
    if (window == QLatin1String("frmPayment"))
        st.handOver.HandOverText =
            caller == QLatin1String("S") ? st.files.StudentRec.Name : st.files.FamilyRec.Name;
    nav->open(this, window, caller);
}

void frmAcctLedger::mnuCharge_Click() {
    openPostingWindow(QStringLiteral("frmCharge"));
}

void frmAcctLedger::mnuPayment_Click() {
    openPostingWindow(QStringLiteral("frmPayment"));
}

void frmAcctLedger::mnuAdjustment_Click() {
    openPostingWindow(QStringLiteral("frmAdjust"));
}

// --- the category balances -------------------------------------------------------

void frmAcctLedger::mnuBalances_Click() {
    showPanel(!Label1->isVisible());
}

void frmAcctLedger::Label1_Click() {
    showPanel(false);
}

// Asks for a category, warns when it holds a balance, then asks for the new status. A letter sets
// that status with a zero balance; "*" asks for an amount, whose sign gives the status. Each
// refused or cancelled question ends the method before anything is changed.
void frmAcctLedger::mnuChangeStatus_Click() {
    ProgramState& st = ctx_.state;
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR"));
    // Opened first, so that the category numbers and balances can be read while the questions are
    // asked.
    showPanel(true);
    const QString crlf = st.CrLf;
    const QString title = QStringLiteral("Change A Category Status");
    const auto which = ctx_.dialogs().input(platform::FigureInput(
        title, QStringLiteral("Enter the Category Number of the category") + crlf +
                   QStringLiteral("whose status you wish to change.")));
    // Cancel and an empty answer count alike, and close the panel again; the later exits leave it
    // open.
    if (!which || which->isEmpty()) {
        showPanel(false);
        return;
    }
    const int category = StatusCategory(*which, names_);
    if (category == 0) {
        InvalidCategoryMessage(ctx_);
        return;
    }
    const bool family = ChargesFamily(st);
    const QString status = AccountStatuses(st)[category];
    // "+" and "-" mark a category with a balance, which the change replaces, so the user must
    // agree. Other statuses go straight on to the next question.
    if (status == QLatin1String("+") || status == QLatin1String("-")) {
        const QString text =
            family ? QStringLiteral("This currently shows a balance.") + crlf + crlf +
                         QStringLiteral("Changing the status will eliminate the balance!") + crlf +
                         crlf + QStringLiteral("Continue anyway?")
                   : QStringLiteral("Category ") + QString::number(category) +
                         QStringLiteral(" shows a balance.") + crlf + crlf +
                         QStringLiteral("Changing the status") + crlf +
                         QStringLiteral("will eliminate the balance.") + crlf + crlf +
                         QStringLiteral("Continue anyway?");
        if (ctx_.dialogs().message(QStringLiteral("Change Category Status"), text, Icon::None,
                                   Buttons::YesNo) != Answer::Yes)
            return;
    }
    const auto typed = ctx_.dialogs().input(platform::InputSpec{
        title, QStringLiteral("Current status is ") + CategoryStatusText(status) + crlf + crlf +
                   QStringLiteral("Enter:") + crlf +
                   QStringLiteral("        P  for Paid   (Paid)") + crlf +
                   QStringLiteral("        Z  for Zero   ($0.00)") + crlf +
                   QStringLiteral("        V  for Natural State   (-0-)"),
        QString()});
    if (!typed || typed->isEmpty())
        return;
    // StatusAnswer turns the typed text into a status letter; an empty result means that the text
    // is no valid answer.
    const QString letter = StatusAnswer(*typed);
    if (letter.isEmpty()) {
        ctx_.dialogs().beep();
        return;
    }
    if (letter != QLatin1String("*")) {
        // On failure the method ends without the "Done" message and the panel keeps its text.
        if (!ChangeCategoryStatus(ctx_, category, letter, Currency()))
            return;
        fillPanel();
        ctx_.dialogs().message(
            QStringLiteral(" Done "),
            QStringLiteral("The status has been changed.") + crlf + crlf +
                QStringLiteral("Exit the ledger; then re-enter it; then click Balances.") + crlf +
                QStringLiteral("You should see that the status has been changed."));
        return;
    }
    const auto amountText = ctx_.dialogs().input(
        platform::AmountInput(QStringLiteral("Amount of Balance"),
                              QStringLiteral("Enter an amount, ie. 123.45, or -20.25)")));
    // A cancelled box and a text that is no amount both become 0, which the next test refuses with
    // a beep. 123.45 goes on to status "+", -20.25 to "-".
    const Currency amount =
        amountText ? Currency::parseAmount(*amountText).value_or(Currency()) : Currency();
    if (amount.isZero()) {
        ctx_.dialogs().beep();
        return;
    }
    if (!ChangeCategoryStatus(ctx_, category,
                              amount > Currency() ? QStringLiteral("+") : QStringLiteral("-"),
                              amount))
        return;
    // The panel is refilled before the message, so the new balance already stands behind the box.
    fillPanel();
    ctx_.dialogs().message(QStringLiteral(" Done "),
                           QStringLiteral("Brelvano has made the change.") + crlf + crlf +
                               QStringLiteral("Exit the ledger; then re-enter it; then click "
                                              "Balances.  You should see that it is now Ok."));
}

// Removes the account's posted charges after a question, shows the emptied ledger, reports
// completion and then closes the window. Payments are not part of the operation.
void frmAcctLedger::mnuDeleteAllCharges_Click() {
    const QString crlf = ctx_.state.CrLf;
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR"));
    showPanel(false);
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Delete All Charges"),
        QStringLiteral("This will remove ALL of the posted charges from this ledger.") + crlf +
            QStringLiteral(
                "As a result of the operation, there will be no charges listed on the ledger.") +
            crlf + crlf + QStringLiteral("Are you sure that this is what you want to do?"),
        Icon::Question, Buttons::YesNo, 2, true});
    if (a != Answer::Yes)
        return;
    {
        // The wait cursor lives just as long as this block, so it has ended before the rebuild and
        // the completion message.
        WaitCursor wait;
        if (!DeleteAllCharges(ctx_))
            return; // reported; every file as it was
    }
    Form_Activate();
    OperationCompleteMessage(ctx_);
    btnEsc_Click();
}

// --- printing ------------------------------------------------------------------------

QString frmAcctLedger::totalsLine() const {
    // Taken from the labels, so the paper carries the same totals as the window, including what it
    // shows for charges read only in part.
    return LedgerTotalsLine(lblTotalCharges->text(), lblTotalPayments->text(),
                            lblBalance->text());
}

void frmAcctLedger::mnuPrintEntireLedger_Click() {
    PrintEntireListView();
}

void frmAcctLedger::PrintEntireListView() {
    PrintSupport print(ctx_);
    // The copies are settled before the panel is closed or any row is collected; ending here
    // leaves the window as it was.
    if (!print.PrepareCopies(printjob::AccountLedger))
        return;
    showPanel(false);
    // The rows are taken from the grid and so print in the order now shown.
    const LedgerDocument document{LedgerReportTitle(ctx_.state, false), gridRows(), totalsLine(),
                                  {}};
    if (!print.PrepareFont(QStringLiteral("Courier  or  Courier New"), 10))
        return;
    PrintLedgerDocument(ctx_, print, document);
}

QStringList frmAcctLedger::gridRows() const {
    QStringList rows;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        // All nine columns are read back from the grid, since LedgerRowText builds its line from
        // the full set.
        std::array<QString, 9> columns;
        for (int c = 0; c < 9; ++c)
            columns[c] = item->text(c);
        rows << LedgerRowText(columns);
    }
    return rows;
}

// Collects the ticked rows in grid order, but takes their text from view_. A row that was number 4
// in view_ and is sorted to the top still carries RowIndex 4 and finds its own line; the range
// test guards that lookup.
QStringList frmAcctLedger::tickedRows() const {
    QStringList rows;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        const int r = item->data(0, RowIndex).toInt();
        if (item->checkState(0) == Qt::Checked && r >= 0 && r < view_.rows.size())
            rows << SelectedLedgerRowText(view_.rows[r].printLine);
    }
    return rows;
}

// The argument ends the sentence "that you want to ...", so it has to be a verb such as "print".
void frmAcctLedger::nothingTickedMessage(const QString& what) {
    const QString crlf = ctx_.state.CrLf;
    ctx_.dialogs().message(
        QStringLiteral("Problem"),
        QStringLiteral("Can't continue because you have not selected any items.") + crlf + crlf +
            QStringLiteral("You must select the Ledger items that you want to ") + what +
            QStringLiteral("."),
        Icon::Critical);
}

// A header click sorts by a single column, so the advice names three clicks in turn; the last, on
// the date, becomes the main order.
QString frmAcctLedger::selectionAdvice() const {
    const QString crlf = ctx_.state.CrLf;
    return QStringLiteral("You can select as many items as you want.  The selected "
                          "transactions do not have") +
           crlf + QStringLiteral("to be contiguous.") + crlf + crlf +
           QStringLiteral("IMPORTANT: You must change the sort for this print option by "
                          "clicking the Charge Header, then the Category Header, then the "
                          "Date Header.") +
           crlf + crlf + QStringLiteral("If you have not selected any transactions, click Cancel.");
}

void frmAcctLedger::mnuPrintSelected_Click() {
    const QString crlf = ctx_.state.CrLf;
    // Collected before any box opens, because a rebuild of the grid clears the ticks.
    const QStringList rows = tickedRows();
    if (rows.isEmpty()) {
        nothingTickedMessage(QStringLiteral("print"));
        return;
    }
    PrintSupport print(ctx_);
    if (!print.PrepareCopies(printjob::AccountLedger))
        return;
    const Answer go = ctx_.dialogs().message(
        QStringLiteral("Print Selected Ledger"),
        QStringLiteral("This will print a ledger of selected items only.  To select the "
                       "transactions which you") +
            crlf +
            QStringLiteral("wish to include in the printout, place a check mark in the "
                           "appropriate check box to") +
            crlf + QStringLiteral("the left of each item.") + crlf + crlf + selectionAdvice(),
        Icon::Information, Buttons::OKCancel);
    if (go != Answer::OK)
        return;
    showPanel(false);
    const LedgerDocument document{LedgerReportTitle(ctx_.state, true), rows, totalsLine()};
    if (!print.PrepareFont(QStringLiteral("Courier  or  Courier New"), 10))
        return;
    // A printed selection closes the ledger, while a failed one leaves it open with its ticks for
    // another try.
    if (PrintLedgerDocument(ctx_, print, document))
        btnEsc_Click();
}

// --- calculator, date and leaving -----------------------------------------------------

void frmAcctLedger::mnuCalc_click() {
    Navigator* nav = ctx_.navigator;
    // Without this test a right-click arriving while the window is being left could still open the
    // calculator.
    if (!nav || leaving_)
        return;
    QWidget* calc = nav->window(QStringLiteral("frmCalc"));
    if (!calc)
        return;
    // Returns when the calculator is closed; the state of the window is tested again because it
    // may have changed meanwhile.
    ctx_.dialogs().execModal(calc);
    // Coming back is an activation: the ledger is read again.
    if (isVisible() && isEnabled() && !leaving_)
        Form_Activate();
}

void frmAcctLedger::mouseReleaseEvent(QMouseEvent* event) {
    // The base class gets the event first; a right-button release that reaches the window then
    // opens the calculator, wherever the pointer stands.
    QMainWindow::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        mnuCalc_click();
}


void frmAcctLedger::lblIncDate_DblClick() {
    // No rebuild is called here: changeEvent does it when this window is enabled again.
    frmSelectDate::open(ctx_, this, QStringLiteral("L"));
}

// The one way out, shared by the button, the closing of the window, Delete All Charges and the
// printed selection.
void frmAcctLedger::btnEsc_Click() {
    if (leaving_)
        return;
    // Set before hiding, so that events caused by hiding or unloading neither enter here a second
    // time nor start a rebuild.
    leaving_ = true;
    ProgramState& st = ctx_.state;
    showPanel(false);
    hide();
    Navigator* nav = ctx_.navigator;
    if (!nav)
        return;
    // The caller is opened again just when no second caller is set; any CallerCode other than "S"
    // returns to "F".
    if (st.handOver.CallerCode2.isEmpty())
        nav->returnToCaller(st.handOver.CallerCode == QLatin1String("S") ? QStringLiteral("S")
                                                                        : QStringLiteral("F"));
    // Comes last, when nothing of the window is needed any more.
    nav->unload(WindowName);
}

void frmAcctLedger::closeEvent(QCloseEvent* event) {
    // Qt is kept from closing the window by itself, so the title bar's close button takes the same
    // steps as Esc.
    event->ignore();
    btnEsc_Click();
}

} // namespace bv
