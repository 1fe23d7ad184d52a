/*
 * Shows how one transaction is spread over classes and lets one slot of it be changed at a time.
 * ShowTransaction reads a record into transaction_, and showGrid draws its slots from there.
 * Clicking a line sets slot_ and opens the entry boxes; saving passes both to SaveApportionSlot
 * and redraws, and endEdit closes the boxes again. checking_ keeps the box handlers quiet while
 * code changes the boxes or a message is up, and leaving_ lets the window be left just once.
 */
#include "income/windows/frmApportion1.h"

#include "core/data/transactionfile.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/frmNudge.h"
#include "core/windows/incomedatelabel.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "income/apportionment.h"
#include "income/windows/postingwindows.h"
#include "records/classdata.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace bv {

namespace {

const QString WindowName = QStringLiteral("frmApportion1");

const char* const HelpLines[] = {
    "",
    "      TO CHANGE A DISTRIBUTION",
    "",
    "    1. On the Distribution Grid, click",
    "        anywhere on the row you wish",
    "        to change.",
    "",
    "    2. Type your changes in the",
    "        appropriate text boxes.  Enter 0 in",
    "        Amount to void the apportion.",
    "",
    "    3. Click Save and your changes will",
    "        be saved and re-displayed.",
    "",
    "            (See Page 5-17 & 5-18.)",
};

} // namespace

void frmApportion1::registerWith(Navigator& navigator, AppContext& ctx) {
    RegisterLoadedWindow<frmApportion1>(navigator, ctx, WindowName);
}

void frmApportion1::Form_Load() {
    ProgramState& st = ctx_.state;
    // Kept for leaveTo, which tells the Navigator who opened this window even if CallerCode has
    // changed since.
    opener_ = st.handOver.CallerCode;
    resize(twipsToPixels(9600), twipsToPixels(7400));
    centreOnScreen(this);
    setWindowTitle(QStringLiteral("Income Apportionment for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    names_ = ApportionCategoryNames(st);
    QStringList help;
    for (const char* line : HelpLines)
        help << QString::fromLatin1(line);
    lblHelp->setText(help.join(QLatin1Char('\n')));
    // The file is opened before the last call of this method, which reads transaction 1.
    OpenTransFile(ctx_);
    LoadClassCount(st);
    // Read once, so that the date and the time shown belong to the same moment, even at midnight.
    const QDateTime now = ctx_.clock().now();
    Label4->setText(QStringLiteral("Today is ") + incomeDateText(now.date()) +
                    QStringLiteral(" | ") + legacy::formatDateTime(now, QStringLiteral("h:nna/p")));
    endEdit();
    mnuDisplayDistributions_Click();
}

void frmApportion1::mnuDisplayDistributions_Click() {
    for (const char* item : {"mnuNext", "mnuPrevious", "mnuFind"})
        menus_.action(QString::fromLatin1(item))->setEnabled(true);
    ShowTransaction(1);
}

// An edit in progress is dropped first, whether or not the read succeeds. If it fails, number_,
// transaction_ and the grid stay on the transaction shown before, so they keep matching each
// other.
void frmApportion1::ShowTransaction(int number) {
    endEdit();
    const auto t = ReadTransaction(ctx_, number);
    if (!t)
        return;
    number_ = number;
    transaction_ = *t;
    const auto header = ApportionHeader(ctx_.state, number, transaction_, names_);
    for (std::size_t i = 0; i < lblLabel.size(); ++i)
        lblLabel[i]->setText(header[i]);
    showGrid();
}

void frmApportion1::showGrid() {
    ListView1->clear();
    // Slots count from 1 here, so the grid has ApportionSlots - 1 lines and slot n is on line n -
    // 1. ListView1_Click and backToGrid rely on this.
    for (int slot = 1; slot < TransactionRecord::ApportionSlots; ++slot) {
        auto* item = new QTreeWidgetItem(ApportionGridRow(transaction_, slot));
        for (int c : {1, 2})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        ListView1->addTopLevelItem(item);
    }
    // Tall enough for every slot without scrolling.
    ListView1->setMinimumHeight(ListView1->header()->sizeHint().height() +
                                ListView1->topLevelItemCount() * ListView1->sizeHintForRow(0) +
                                2 * ListView1->frameWidth());
    ListView1->show();
}

// --- moving between transactions -----------------------------------------------------

void frmApportion1::cmdNext_Click() {
    ShowTransaction(NextTransactionNumber(number_, ctx_.state.files.TransactionCount));
}

void frmApportion1::cmdPrevious_Click() {
    ShowTransaction(PreviousTransactionNumber(number_, ctx_.state.files.TransactionCount));
}

void frmApportion1::cmdSelect_Click() {
    const int count = ctx_.state.files.TransactionCount;
    const auto answer = ctx_.dialogs().input(platform::FigureInput(
        QStringLiteral("Find / Select A Transaction"),
        QStringLiteral("Enter the Transaction Number (1 - ") + QString::number(count) +
            QStringLiteral(") which you wish to display.")));
    if (!answer)
        return;
    // Three outcomes: a problem text is reported, a number above 0 is shown, and with neither the
    // current transaction stays.
    const FoundTransaction found = FindTransactionNumber(*answer, count);
    if (!found.problem.isEmpty())
        DataEntryProblem(ctx_, found.problem);
    else if (found.number > 0)
        ShowTransaction(found.number);
}

// --- changing a slot -----------------------------------------------------------------

void frmApportion1::ListView1_Click(int row) {
    // A row of -1 comes from a grid with no current line.
    if (row < 0)
        return;
    if (IsVoidTransaction(transaction_)) {
        DataEntryProblem(ctx_, QStringLiteral("Sorry, you can not change a transaction") +
                                   ctx_.state.CrLf + QStringLiteral("that has been voided."));
        return;
    }
    slot_ = row + 1;
    for (QWidget* w : std::initializer_list<QWidget*>{txtClass, txtAmount, cmdSave, cmdCancel})
        w->setEnabled(true);
    txtClass->setFocus();
}

// True means that the key has been dealt with, false lets it into the box. Enter (13) moves on to
// the next control, backspace (8) and figures pass, and any other key empties the whole box.
bool frmApportion1::txtClass_KeyPress(int charCode) {
    if (charCode == 13) {
        focusNextChild();
        return true;
    }
    if (charCode == 8 || (charCode >= '0' && charCode <= '9'))
        return false;
    ctx_.dialogs().beep();
    txtClass->clear();
    return true;
}

void frmApportion1::txtClass_LostFocus() {
    // Moving the focus away while a message is up, while the window is being left or after the box
    // was disabled is no entry to check.
    if (checking_ || leaving_ || !txtClass->isEnabled())
        return;
    if (ValidApportionClass(txtClass->text(), ctx_.state.files.ClassCount))
        return;
    // The message takes the focus and setFocus moves it again; without the flag these could start
    // the same check once more.
    checking_ = true;
    ctx_.dialogs().beep();
    DataEntryProblem(ctx_, InvalidClassText);
    txtClass->clear();
    txtClass->setFocus();
    checking_ = false;
}

void frmApportion1::txtAmount_Change() {
    if (checking_ || ApportionAmountTyped(txtAmount->text()))
        return;
    // Clearing the box is itself a change and would call this handler again.
    checking_ = true;
    DataEntryProblem(ctx_, InvalidAmountText(ctx_.state));
    txtAmount->clear();
    txtAmount->setFocus();
    checking_ = false;
}

void frmApportion1::cmdSave_Click() {
    if (slot_ < 1)
        return;
    // Just a negative figure is stopped here. Text that can't be read as an amount counts as zero
    // in this test and goes on to SaveApportionSlot.
    if (Currency::parseAmount(txtAmount->text()).value_or(Currency()) < Currency()) {
        ctx_.dialogs().beep();
        txtAmount->clear();
        return;
    }
    checking_ = true; // the boxes are checked by the save itself
    const bool saved =
        SaveApportionSlot(ctx_, number_, transaction_, slot_, txtClass->text(), txtAmount->text());
    checking_ = false;
    showGrid(); // what the file holds
    // After a refused save slot_ and the boxes stay as they are, so the entry can be corrected and
    // saved again.
    if (!saved)
        return;
    backToGrid();
    OperationCompleteMessage(ctx_);
}

void frmApportion1::cmdCancel_Click() {
    backToGrid();
}

// The slot is done with: the keys go back to the grid, on its line, for the next one.
void frmApportion1::backToGrid() {
    const int slot = slot_;
    endEdit();
    if (QTreeWidgetItem* line = ListView1->topLevelItem(slot - 1))
        ListView1->setCurrentItem(line);
    ListView1->setFocus();
}

// Ends by setting checking_ to false whatever it was before, so it must not be called where the
// caller still needs the flag; cmdSave_Click lowers its own first.
void frmApportion1::endEdit() {
    checking_ = true;
    slot_ = 0;
    txtClass->clear();
    txtAmount->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{txtClass, txtAmount, cmdSave, cmdCancel})
        w->setEnabled(false);
    checking_ = false;
}

// --- the window ------------------------------------------------------------------------

void frmApportion1::restoreEditing() {
    lstList1->hide();
    ListView2->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{txtClass, txtAmount, cmdSave, cmdCancel})
        w->show();
    ListView1->show();
    restoreNavigation(true);
}

void frmApportion1::mnuGoTo_Opening() {
    restoreEditing();
}

void frmApportion1::mousePressEvent(QMouseEvent* event) {
    QMainWindow::mousePressEvent(event);
    restoreEditing();
}

void frmApportion1::mnuNudge_Click() {
    frmNudge::open(ctx_, this, QStringLiteral("Portion"));
}

void frmApportion1::cmdEsc_Click() {
    // A report shown is closed first; the next Esc closes the window.
    if (!lstList1->isHidden() || !ListView2->isHidden()) {
        restoreEditing();
        return;
    }
    // The target is the CallerCode of this moment, while opener_ is the one read at loading.
    leaveTo(ctx_.state.handOver.CallerCode);
}

void frmApportion1::mnuSRD_Click() {
    leaveTo(QStringLiteral("S"));
}

void frmApportion1::mnuFRD_Click() {
    leaveTo(QStringLiteral("F"));
}

void frmApportion1::mnuMainMenu_Click() {
    leaveTo(QString());
}

void frmApportion1::leaveTo(const QString& target) {
    if (leaving_)
        return;
    // Raised before endEdit, and not lowered again in this method, so a second Esc or menu choice
    // does nothing and the class box isn't checked on the way out.
    leaving_ = true;
    endEdit();
    Navigator* nav = ctx_.navigator;
    if (!nav) {
        hide();
        return;
    }
    nav->leaveTo(WindowName, opener_, target);
    // An empty target is the main window, where no caller is left to go back to.
    if (target.isEmpty())
        ctx_.state.handOver.CallerCode.clear();
}

// Closing the window by its frame acts as Esc: with a report shown it closes the report and the
// window stays.
void frmApportion1::closeEvent(QCloseEvent* event) {
    event->ignore();
    cmdEsc_Click();
}

} // namespace bv
