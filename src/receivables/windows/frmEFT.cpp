/*
 * Runs the EFT window and its single-entry editor: listing the accounts, adding, changing and
 * deleting them, and posting one payment run over the list. A run starts in
 * mnuPostEFTPayments_Click, which only fills the category list; lstBalWindow_RightClick then asks
 * its questions, makes the restore point, posts and prints, in that order. An account is known by
 * its 1-based place in the account file, and the grid, the delete question and the editor share
 * that number. The main window is disabled while the editor is open, and the editor hands control
 * back through RecordWindowClosed.
 */
#include "receivables/windows/frmEFT.h"

#include "core/data/familylookup.h"
#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/files/recordfile.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/unsavededit.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/entryboxes.h"
#include "core/windows/navigator.h"
#include "core/windows/screenfit.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "income/eft.h"
#include "receivables/eftlists.h"
#include "receivables/restorepoint.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

// The name the window is registered under and the name leaveTo gives the navigator when it leaves,
// so both must come from this one constant.
const QString WindowName = QStringLiteral("frmEFT");

// Each part becomes a line of its own, and an empty QString gives a blank line: {"A", "", "B"}
// reads as A, a gap, then B.
QString lines(std::initializer_list<QString> parts) {
    return QStringList(parts).join(QStringLiteral("\r\n"));
}

// The pattern follows the legacy rules, not Qt's: mm is the month here and minutes are written nn,
// so "mm/dd/yyyy" gives 01/03/2006 for January 3.
QString today(AppContext& ctx, const char* pattern) {
    return legacy::formatDate(ctx.clock().today(), QString::fromLatin1(pattern));
}

} // namespace

// The factory keeps a reference to ctx, so ctx must outlive the registration. Form_Load runs after
// the constructor has finished and before the navigator gets the window.
void frmEFT::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(WindowName, [&ctx] {
        auto* w = new frmEFT(ctx);
        w->Form_Load();
        return w;
    });
}

void frmEFT::Form_Load() {
    ProgramState& st = ctx_.state;
    lblEFTProcessor->setText(
        EftProcessorIsAch(st)
            ? QStringLiteral("* *  Your EFT Processor is NationalEFT/AllianceACH  * *")
            : QStringLiteral("* *  Your EFT Processor is Smart Payment Solutions  * *"));
    // The text has to be in the label before its size hint is read below, because the growth is
    // worked out from these lines.
    lblListAllAccounts->setText(
        QStringLiteral("To Delete A Record: double-click the Record Number\nTo Edit A Record: "
                       "click a Record Number then right-click the highlighted number\nWith the "
                       "keys: Enter deletes the highlighted Record, the Menu key or Shift+F10 "
                       "edits it"));
    // Every line of the hint shows: the banner and Esc below it move down as
    // far as it grows, and the window holds them.
    const int grow =
        std::max(0, lblListAllAccounts->sizeHint().height() - lblListAllAccounts->height());
    // A hint that needs 60 pixels in a label 45 high gives a growth of 15, and the banner and Esc
    // move down by the same 15. A label already tall enough gives 0 and nothing moves.
    lblListAllAccounts->resize(lblListAllAccounts->width(), lblListAllAccounts->height() + grow);
    for (QWidget* below : {static_cast<QWidget*>(lblEFTProcessor), static_cast<QWidget*>(cmdEsc)})
        below->move(below->x(), below->y() + grow);
    // Sizes are in twips, 1440 to the inch, so this asks for about 6.3 by 4.1 inches before the
    // height check below.
    resizeInTwips(this, 9070, 5875);
    // QRect::bottom() is the last row inside the rectangle, hence the 1: a button at y 300 and 25
    // high has a bottom() of 324 and ends at 325. The menu bar's height is added on top of that.
    const int bottom = menuBar()->sizeHint().height() + cmdEsc->geometry().bottom() + 1;
    // The window only ever grows here, to leave 120 twips under Esc. It is centred afterwards,
    // since a later change of height would put it off centre.
    if (height() < bottom + twipsToPixels(120))
        resize(width(), bottom + twipsToPixels(120));
    centreOnScreen(this);
    // The files are tightened before setCaption below counts the accounts for the title.
    TightenEftFiles(st);
    LoadStudentNumbers(st);
    BuildFamilyNumbers(st);
    setCaption(QStringLiteral("Electronic Funds Transfer (EFT) Operations - "));
    // Said when the window opens; the accounts are still shown as they read.
    EftAccountFileSound(ctx_, QStringLiteral("post EFT payments"));
}

// Remembers the prefix so that RecordWindowClosed can rebuild the title with a fresh count. The
// count is read again at each call: with 12 accounts the title ends in "12 Records".
void frmEFT::setCaption(const QString& prefix) {
    captionPrefix_ = prefix;
    setWindowTitle(prefix + QString::number(CountEftAccounts(ctx_.state)) +
                   QStringLiteral(" Records"));
}

// Every column whole where the screen has the room: the window widens about its
// centre for them before the grid scrolls sideways, and the hint, the banner and
// Esc keep their places from its right edge.
void frmEFT::fitGrid() {
    // FitGridToColumns may widen the window itself, so the old width is kept to find out by how
    // much. Going from 605 to 700 pixels gives 95: both labels get 95 wider and Esc moves 95 to
    // the right.
    const int before = width();
    FitGridToColumns(ListViewEFTAccounts, twipsToPixels(8925));
    const int wider = width() - before;
    // Without this a window that did not widen would still have its labels resized, and a narrower
    // one would shrink them.
    if (wider <= 0)
        return;
    for (QLabel* label : {lblListAllAccounts, lblEFTProcessor})
        label->resize(label->width() + wider, label->height());
    cmdEsc->move(cmdEsc->x() + wider, cmdEsc->y());
}

// With hint false only the grid goes and the instructions stay. ListAllAccounts shows both again,
// so hiding them here loses nothing but the view.
void frmEFT::hideGrid(bool hint) {
    ListViewEFTAccounts->hide();
    if (hint)
        lblListAllAccounts->hide();
}

// --- menus ------------------------------------------------------------------------------

void frmEFT::mnuGoTo_Opening() {
    // Opening this menu or Options puts the grid and the hint away, while the menu for listing
    // accounts leaves the hint standing.
    hideGrid(true);
}

void frmEFT::mnuOptions_Opening() {
    hideGrid(true);
}

void frmEFT::mnuListAllEFTAccounts_Opening() {
    hideGrid(false);
}

void frmEFT::mnuFind_Click() {
    FindStudent(ctx_);
}

void frmEFT::mnuFRD_Click() {
    // The letter names the window to go to, with the same letters that CallerCode starts with: F,
    // S, or M for everything else.
    leaveTo(QStringLiteral("F"));
}

void frmEFT::mnuSRD_Click() {
    leaveTo(QStringLiteral("S"));
}

// Leaves in two steps: with the grid showing, the first call only hides it, and the next one goes
// back to the window that opened this one.
void frmEFT::mnuExit_Click() {
    if (ListViewEFTAccounts->isVisible()) {
        hideGrid(false);
        return;
    }
    // Only the first letter of CallerCode counts. A code that starts with neither S nor F, an
    // empty one included, leads to M.
    const QString code = ctx_.state.handOver.CallerCode;
    leaveTo(code.startsWith(QLatin1Char('S'))   ? QStringLiteral("S")
            : code.startsWith(QLatin1Char('F')) ? QStringLiteral("F")
                                                : QStringLiteral("M"));
}

// Esc closes one layer at a time: the category list first, then the grid with its hint, and the
// window itself only when neither is open. While an entry window is open it does nothing.
void frmEFT::cmdEsc_Click() {
    if (record_)
        return;
    if (!lstBalWindow->isHidden()) {
        lstBalWindow->hide();
        return;
    }
    if (ListViewEFTAccounts->isVisible()) {
        hideGrid(true);
        return;
    }
    mnuExit_Click();
}

// The event is refused in every case, because leaving has to go through leaveTo and the navigator.
// With an entry window open the request is dropped, so that the entry cannot lose its owner.
void frmEFT::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (record_)
        return;
    // The grid must be hidden first: mnuExit_Click would otherwise take its visible grid as the
    // thing to close and stay in the window.
    hideGrid(true);
    lstBalWindow->hide();
    mnuExit_Click();
}

void frmEFT::leaveTo(const QString& target) {
    // The flag makes leaving happen once, so a second request that comes while the navigator is at
    // work is dropped.
    if (leaving_)
        return;
    leaving_ = true;
    // The opener is worked out apart from the target because the two can differ: a window opened
    // from S can be left for F through the menu. The navigator is told both.
    const QString code = ctx_.state.handOver.CallerCode;
    const QString opener = code.startsWith(QLatin1Char('S'))   ? QStringLiteral("S")
                           : code.startsWith(QLatin1Char('F')) ? QStringLiteral("F")
                                                               : QStringLiteral("M");
    // With no navigator there is nowhere to go, so the window only hides.
    if (Navigator* nav = ctx_.navigator)
        nav->leaveTo(WindowName, opener, target);
    else
        hide();
}

// --- the list -------------------------------------------------------------------------------

void frmEFT::mnuDisplayAccountsList_Click() {
    ListAllAccounts();
}

void frmEFT::mnuDisplayListAndClipBoard_Click() {
    // The request flag is set before the listing is built, since ListAllAccounts looks at it to
    // fill the clipboard. Emptying the clipboard first means that earlier content is gone by the
    // time the listing starts.
    hideGrid(false);
    clipboardRequest_ = true;
    ctx_.services.clipboard->setText(QString());
    ListAllAccounts();
}

void frmEFT::mnuPrintAccountsList_Click() {
    printRequest_ = true;
    ListAllAccounts();
}

void frmEFT::ListAllAccounts() {
    // All three menu entries end here, and the two request flags decide what happens beyond
    // filling the grid. The grid rows, the clipboard text and the print lines come from the one
    // listing, so they describe the same reading of the accounts.
    ProgramState& st = ctx_.state;
    WaitCursor wait;
    // The print request serves this listing only.
    const bool print = std::exchange(printRequest_, false);
    // The question is put only for a printed list; otherwise the value stays false and the listing
    // is built with the account numbers not eliminated.
    bool eliminate = false;
    if (print)
        eliminate =
            ctx_.dialogs().message(MessageSpec{
                QStringLiteral("Eliminate Account Numbers"),
                QStringLiteral("Do you want Brelvano to eliminate Client Account Numbers for "
                               "greater security?"),
                Icon::Question, Buttons::YesNo}) == Answer::Yes;
    setCaption(QStringLiteral("Electronic Funds Transfer (EFT) Operations - "));
    const EftListing listing = BuildEftListing(st, eliminate);

    // With sorting on, QTableWidget may move a row as soon as one of its cells is set, and the
    // remaining cells of that record would land in another row.
    ListViewEFTAccounts->setSortingEnabled(false);
    ListViewEFTAccounts->clearContents();
    // The row count has to be set before the items, because setItem needs an existing cell. The
    // table takes ownership of each item and deletes it at the next clearContents.
    ListViewEFTAccounts->setRowCount(static_cast<int>(listing.rows.size()));
    for (int r = 0; r < listing.rows.size(); ++r)
        for (int c = 0; c < 7; ++c)
            ListViewEFTAccounts->setItem(r, c, new QTableWidgetItem(listing.rows[r][c]));
    ListViewEFTAccounts->setEnabled(true);
    ListViewEFTAccounts->show();
    // Comes after the rows are in, as the columns are measured with their contents.
    fitGrid();
    // The flag is only read here; it is cleared further down, where the confirmation is given.
    if (clipboardRequest_)
        ctx_.services.clipboard->setText(listing.clipboard);
    // The normal cursor is back before the dialogs of the print job and the messages that follow.
    wait.restore();

    // If the job is refused or the printing fails, only the caption change and the completion
    // message are skipped. The clipboard confirmation and the notice about accounts not found
    // still follow.
    if (print) {
        PrintSupport printer(ctx_);
        if (printer.PrepareJob(printjob::EftAccountList, QStringLiteral("Courier New"), 10)) {
            WaitCursor printing;
            if (PrintEftAccountList(ctx_, printer, listing.prints)) {
                setCaption(QStringLiteral("Electronic Funds Transfer Operations - "));
                OperationCompleteMessage(ctx_);
            }
        }
    }
    // Reads and clears the flag in one step, so the next plain listing leaves the clipboard alone.
    if (std::exchange(clipboardRequest_, false))
        ctx_.dialogs().message(QStringLiteral("ClipBoard Confirmation"),
                               QStringLiteral("This grid has been sent to Windows ClipBoard."));
    if (listing.notFound > 0)
        ctx_.dialogs().message(QStringLiteral("Important Information About Your EFT List"),
                               EftNotFoundText(st, listing.notFound), Icon::Information);
    lblListAllAccounts->show();
    // The keys go on in the list: the arrows to an entry, Enter or the Menu key on it.
    ListViewEFTAccounts->setFocus();
}

void frmEFT::ListViewEFTAccounts_HeaderClick(int column) {
    // The order is ascending, also at a second click on the same header. Rows then no longer stand
    // in file order, which is why selectedRecord reads the number from the first column and not
    // from the row.
    ListViewEFTAccounts->sortItems(column);
}

// The entry selected; with none selected, the line the keys stand on (the
// grid takes the focus on its first line without selecting it).
int frmEFT::selectedRecord() const {
    // The record number is the text in column 0. If sorting has brought record 7 to the top, row 0
    // holds "7" and the result is 7, not 1.
    const auto rows = ListViewEFTAccounts->selectionModel()
                          ? ListViewEFTAccounts->selectionModel()->selectedRows()
                          : QModelIndexList();
    const int row = rows.isEmpty() ? ListViewEFTAccounts->currentRow() : rows.first().row();
    // currentRow() is -1 when there is no current line. That case and an empty cell both end as 0,
    // which the callers refuse with a beep.
    const QTableWidgetItem* item = row < 0 ? nullptr : ListViewEFTAccounts->item(row, 0);
    return item ? static_cast<int>(legacy::Val(item->text())) : 0;
}

void frmEFT::ListViewEFTAccounts_RightClick() {
    const int n = selectedRecord();
    // The number is checked against a fresh count, so the 0 for no entry and a number past the end
    // of the file are both turned away before the editor opens.
    if (n < 1 || n > CountEftAccounts(ctx_.state)) {
        ctx_.dialogs().beep();
        return;
    }
    ctx_.state.handOver.HandOverValue = n;
    openRecordWindow(true, n);
}

void frmEFT::ListViewEFTAccounts_DblClick() {
    ProgramState& st = ctx_.state;
    const int n = selectedRecord();
    // The accounts are read again at the moment of deletion, so the name in the question is the
    // one the file holds for this number. Record n is accounts[n - 1].
    const QList<EftAccount> accounts = ReadEftAccounts(st);
    if (n < 1 || n > accounts.size()) {
        ctx_.dialogs().beep();
        return;
    }
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Delete ETF Record No. ") + QString::number(n) + QStringLiteral("?"),
        QStringLiteral("You want to remove ") + accounts[n - 1].StudFamName.trimmed() +
            QStringLiteral(" from the EFT List?"),
        Icon::None, Buttons::YesNo, 2});
    if (a != Answer::Yes)
        return;
    {
        // The block ends the wait cursor before the completion message. If the deletion does not
        // succeed, the method returns with the grid and the caption as they were.
        WaitCursor wait;
        if (!DeleteEftAccount(ctx_, n))
            return;
    }
    setCaption(QStringLiteral("Electronic Funds Transfer Operations - "));
    OperationCompleteMessage(ctx_);
    // The grid is filled again from the file after a deletion, so the record numbers on screen go
    // on matching the places in the file.
    hideGrid(false);
    ListAllAccounts();
}

// --- new and changed entries ------------------------------------------------------------------

void frmEFT::mnuNewRecord_Click() {
    // A new entry takes the number one past the last: with 12 accounts it is opened as number 13,
    // and with none as number 1.
    openRecordWindow(false, CountEftAccounts(ctx_.state) + 1);
}

// Opens the editor for record n and blocks this window until RecordWindowClosed. The call returns
// at once, so nothing about the entry is known yet when it does.
void frmEFT::openRecordWindow(bool edit, int n) {
    hideGrid(true);
    setEnabled(false);
    record_ = new frmEFTRecord(ctx_, edit, n, this);
    // The editor deletes itself once closed, so nothing here deletes it.
    record_->setAttribute(Qt::WA_DeleteOnClose);
    // A child made under a disabled parent starts out disabled, but Qt lets a window be enabled on
    // its own. Without this call the editor would take no input.
    record_->setEnabled(true);
    record_->show();
    record_->raise();
    record_->activateWindow();
}

// Called by the editor from leave(), when it is already hidden but not yet closed. This window is
// enabled before it is activated, so that it can take the keyboard again.
void frmEFT::RecordWindowClosed() {
    setEnabled(true);
    // A new entry counts at once.
    setCaption(captionPrefix_);
    activateWindow();
}

// --- the bulk posting ---------------------------------------------------------------------------

void frmEFT::mnuPostEFTPayments_Click() {
    // Nothing is posted or written in this method: it gives the warnings and shows the categories.
    // A right click on that list goes on with the run, and cancelling either question leaves no
    // list open.
    ProgramState& st = ctx_.state;
    hideGrid(true);
    // This year code marks the practice year, and the run is refused there before any other
    // question.
    if (st.folders.CurrentYear == QLatin1String("0000-00")) {
        ctx_.dialogs().message(QStringLiteral("Practice Year Problem"),
                               QStringLiteral("The practice year does not have the EFT Payment "
                                              "operation."));
        return;
    }
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("IMPORTANT WARNING!"),
            lines({QStringLiteral("It is very important that you have the latest version of "
                                  "Brelvano for this EFT Operation."),
                   QString(), QStringLiteral("Have you checked our web site today?")}),
            Icon::Critical, Buttons::OKCancel, 2}) != Answer::OK)
        return;
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Post A Payment to EFT Accounts"),
            lines({QStringLiteral("To post a payment to all accounts (student and family) in "
                                  "your EFT List, you first need to select one or more Income "
                                  "Categories.  Brelvano will post a payment to each category "
                                  "you select that has an outstanding balance."),
                   QString(),
                   QStringLiteral("When you have finished making your selection(s), click any "
                                  "highlighted category with the RIGHT Mouse Button.")}),
            Icon::None, Buttons::OKCancel, 2}) != Answer::OK)
        return;
    // The names count from 1 while list rows count from 0, so names[1] becomes row 0.
    // lstBalWindow_RightClick relies on this order when it turns rows back into categories.
    const IncomeCategories categories = ReadIncomeCategories(IncomeCategoryFilePath(st), 60);
    lstBalWindow->clear();
    for (int c = 1; c <= IncomeCategories::Count; ++c)
        lstBalWindow->addItem(categories.names[c]);
    lstBalWindow->show();
    lstBalWindow->setFocus();
}

// Used when the user turns back within firstHalfAsked. The run has by then deleted and posted
// nothing, so only the mode code has to be put back.
void frmEFT::abortRun() {
    ctx_.dialogs().message(MessageSpec{QStringLiteral("EFT Operation Aborted"),
                                       QStringLiteral("You have just aborted this EFT Global "
                                                      "Payment process."),
                                       Icon::None, Buttons::OK, 1, true});
    ctx_.state.handOver.ModeCode = 0;
}

// The day-file decision and the restore-point notice; false when aborted.
bool frmEFT::firstHalfAsked(bool& deleteDayFiles) {
    // Only asks and never deletes. The day's files are named for removal through deleteDayFiles,
    // and the caller removes them once the restore point has been made.
    ProgramState& st = ctx_.state;
    const QString date = today(ctx_, "mm/dd/yyyy");
    const EftDayFiles files = EftFilesOfDay(st, ctx_.clock().today());
    st.handOver.ModeCode = 0;
    // QFileInfo gives size 0 for a file that is not there, so a missing and an empty upload file
    // both skip the question and the run goes on to the restore-point notice.
    if (QFileInfo(files.upload).size() > 0) {
        const Answer decision = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("EFT Serious Decision"),
            lines({QStringLiteral("IMPORTANT DECISION . . . . "), QString(),
                   QStringLiteral("There is already a file containing EFT Transactions for "
                                  "today, ") +
                       date + QStringLiteral("."),
                   QString(),
                   QStringLiteral("DO YOU WANT TO DELETE THAT FILE CONTAINING TODAY'S EFT "
                                  "Transactions?"),
                   QString(),
                   QStringLiteral("If you do, click YES.  You will lose your record of those "
                                  "transactions!"),
                   QStringLiteral("   Most probably you do NOT want to delete the file."), QString(),
                   QStringLiteral("If you click NO, you will NOT delete the file."),
                   QStringLiteral("   You will be able to add these transactions to the ones "
                                  "currently in the file."),
                   QStringLiteral("   This is probably what you want to do."), QString(),
                   QStringLiteral("If you are not 100% certain what to do, Cancel this "
                                  "opertion.")}),
            Icon::Critical, Buttons::YesNoCancel, 2});
        if (decision == Answer::Cancel)
            return false;
        // Deletion needs two answers: Yes here and OK on the next question. Backing out of the
        // second one aborts the whole run; it does not fall back to adding to the file.
        if (decision == Answer::Yes) {
            if (ctx_.dialogs().message(MessageSpec{
                    QStringLiteral("EFT Operation"),
                    lines({QStringLiteral("Brelvano is about to delete an EFT File containing "
                                          "EFT Transactions"),
                           QStringLiteral("dated ") + date + QStringLiteral("."), QString(),
                           QStringLiteral("Are you certain that this is Ok?")}),
                    Icon::Critical, Buttons::OKCancel, 2}) != Answer::OK)
                return false;
            deleteDayFiles = true;
        } else if (ctx_.dialogs().message(MessageSpec{
                       QStringLiteral("EFT Operation"),
                       QStringLiteral("Brelvano will add the new EFT Transactions to the ones "
                                      "already in the \r\n") +
                           date + QStringLiteral(" EFT Transaction File."),
                       Icon::Critical, Buttons::OKCancel, 2}) != Answer::OK) {
            return false;
        }
    }
    // This time serves the notice only. The restore point is made after this method returns true,
    // and it is given a clock reading of its own.
    const QDateTime now = ctx_.clock().now();
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Restore Point"),
            lines({QStringLiteral("Brelvano is making a \"restore point\" for your Student, "
                                  "Family, and Income Transaction files."),
                   QStringLiteral("See Appendix N."), QString(),
                   QStringLiteral("The date and time of the Restore Point is ") +
                       legacy::formatDate(now.date(), QStringLiteral("dddd, mmmm d, yyyy")) +
                       QStringLiteral(", ") +
                       legacy::formatDateTime(now, QStringLiteral("hh:nn")) + QStringLiteral(".")}),
            Icon::None, Buttons::OKCancel}) != Answer::OK) {
        ctx_.dialogs().beep();
        return false;
    }
    return true;
}

void frmEFT::lstBalWindow_RightClick() {
    // Carries the run through in an order that matters: choices, printer and questions first, then
    // the restore point, then any deletion, and the posting last. Each refusal up to the restore
    // point leaves the files untouched.
    ProgramState& st = ctx_.state;
    // The account file is checked again here, although the window already did so on opening,
    // because it is about to be used for posting.
    if (!EftAccountFileSound(ctx_, QStringLiteral("post EFT payments"))) {
        lstBalWindow->hide();
        return;
    }
    std::vector<int> rows;
    for (int r = 0; r < lstBalWindow->count(); ++r)
        if (lstBalWindow->item(r)->isSelected())
            rows.push_back(r);
    // With nothing selected the list stays open after the beep, so the user can choose and
    // right-click again.
    if (rows.empty()) {
        ctx_.dialogs().beep();
        return;
    }
    // The texts are stored from 1, leaving slot 0 empty: row 0 goes to slot 1 and row 19 to slot
    // 20, the last one. The limit of 20 keeps a longer list from running past the array.
    std::array<QString, 21> categoryLines;
    for (int r = 0; r < lstBalWindow->count() && r < 20; ++r)
        categoryLines[r + 1] = lstBalWindow->item(r)->text();
    // The choice is fixed here, before the list is hidden, and the same specification later serves
    // both the posting and the report.
    run_ = EftRunSpecFor(ctx_, rows, categoryLines);
    const QStringList apportion =
        run_.apportion
            ? QStringList{QStringLiteral("Because the Apportion Prompt is ON, Brelvano will "
                                         "apportion Tuition Payments"),
                          QStringLiteral("to the appropriate classes.")}
            : QStringList{QStringLiteral("Because the Apportion Prompt is OFF, Brelvano will not "
                                         "apportion Tuition Payments"),
                          QStringLiteral("the payments to any classes.")};
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Electronic Funds Transfer - Posting Operation"),
            lines({QStringLiteral("There must be a charge posted to a category in order for "
                                  "Brelvano to post an EFT Payment."),
                   QString(),
                   QStringLiteral("Are you certain that you posted charges to the categories you "
                                  "selected?")}),
            Icon::Question, Buttons::YesNo, 2}) != Answer::Yes) {
        ctx_.dialogs().message(MessageSpec{QStringLiteral("EFT Payment Posting Problem"),
                                           QStringLiteral("Sorry, can't continue.  You must first "
                                                          "post charges."),
                                           Icon::None, Buttons::OK, 1, true});
        lstBalWindow->hide();
        return;
    }
    lstBalWindow->hide();
    // The printer is prepared before anything is posted, so a print job that is called off ends
    // the run while there is still nothing to undo.
    PrintSupport print(ctx_);
    if (!print.PrepareJob(printjob::EftRun, QStringLiteral("Courier New  or  Condensed"), 8))
        return;
    const QString processor =
        EftProcessorIsAch(st)
            ? QStringLiteral("Brelvano will create a file that you can upload to your processor, "
                             "AllianceACH.")
            : QStringLiteral("Brelvano will create a file that you can upload to your processor, "
                             "Smart Payment Solutions.");
    // Taken once for the confirmation, the files to delete, the posting and the report, so these
    // keep one date even if the run passes midnight.
    const QDate day = ctx_.clock().today();
    QStringList confirm{
        QStringLiteral("Brelvano is ready to post EFT payments to all active accounts in Studio ") +
            QString::number(st.folders.CurrentLocation) + QStringLiteral(" of ") +
            st.folders.CurrentYear,
        QStringLiteral("with a balance due in the selected categories.  It will post a payment "
                       "equal to the amount that is currently due in each of the selected "
                       "categories.  If there is no amount due in a selected category, then "
                       "Brelvano will not post a payment."),
        QString(),
        apportion[0],
        apportion[1],
        QString(),
        QStringLiteral("Make sure that your printer is On."),
        QString(),
        processor,
        QString()};
    // The transactions carry the income date; the upload file carries today.
    confirm << RunDateLines(QStringLiteral("EFT"), QStringLiteral("upload file"), st.incomeDate(),
                            day)
            << QString() << QStringLiteral("DO YOU WANT TO POST THE EFT PAYMENTS NOW?");
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Important - Brelvano Is Ready To Post - Please Read and Confirm!"),
            confirm.join(QStringLiteral("\r\n")), Icon::None, Buttons::YesNo, 2}) != Answer::Yes) {
        ctx_.dialogs().beep();
        return;
    }

    bool deleteDayFiles = false;
    if (!firstHalfAsked(deleteDayFiles)) {
        abortRun();
        return;
    }
    WaitCursor wait;
    // The restore point must stand before the first change, and the old day files are deleted only
    // after it. If it cannot be made, the run ends with those files still in place.
    if (!MakeRestorePoint(ctx_, RestoreKind::Eft, ctx_.clock().now()))
        return;
    if (deleteDayFiles) {
        st.handOver.ModeCode = 66;
        const EftDayFiles files = EftFilesOfDay(st, day);
        // QFile::remove only returns false for a file that does not exist, so a day that lacks one
        // of the three does not stop the others from being removed.
        for (const QString& f : {files.copy, files.upload, files.dayLog})
            QFile::remove(f);
        ctx_.dialogs().message(QStringLiteral("Done!"),
                               QStringLiteral("EFT Transaction File dated ") +
                                   today(ctx_, "mm/dd/yyyy") + QStringLiteral(" deleted."));
    }

    EftRunResult result;
    {
        // The busy state lasts for this block alone and is over before the report is printed and
        // the messages appear. The range is the number of accounts, and PostEftRun reports its
        // progress through the callback.
        BusyGuard busy(ctx_.busy);
        busy.setRange(0, CountEftAccounts(st));
        result = PostEftRun(ctx_, run_, day, [&busy](int n) { busy.setProgress(n); });
    }
    // The report is printed before result.ok is looked at, so a run that stopped partway also
    // leaves a printed account of its result.
    PrintEftRunReport(ctx_, print, run_, result, day);
    ctx_.dialogs().beep();
    wait.restore();
    // Cleared before the early return below, so the mode code does not outlive the run whether it
    // succeeded or failed.
    st.handOver.ModeCode = 0;
    if (!result.ok)
        return; // the failure was named with the number posted
    ctx_.dialogs().message(QStringLiteral("Done"), QStringLiteral("Brelvano has just posted ") +
                                                       QString::number(result.count) +
                                                       QStringLiteral(" EFT Transactions."));
    ctx_.dialogs().message(
        QStringLiteral("SECURITY NOTICE"),
        lines({QStringLiteral("We strongly recommend that once you have successfully uploaded "
                              "the Transaction File to SPS, you delete that file from your "
                              "computer!  The Bank Account Number of each of your clients in that "
                              "file is not encrypted."),
               QString(),
               QStringLiteral("Brelvano creates a Copy of that file in case you need to view it "
                              "later.  In the copy, all account numbers are encrypted.")}),
        Icon::Critical);
}

void frmEFT::mnuGoBack2RestorePoint_Click() {
    // Nothing is changed until both questions have been answered with Yes: reading the restore
    // point only supplies its date and time for the second one.
    ProgramState& st = ctx_.state;
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Return to A Restore Point"),
            lines({QStringLiteral("This operation will allow you to go back to the most recent "
                                  "Restore Point you created just prior to entering your latest "
                                  "Global EFT Payment."),
                   QString(),
                   QStringLiteral("You should be aware that if you do this, all income "
                                  "transactions and the resulting student and family account "
                                  "balances will revert to the moment in time when the Restore "
                                  "Point was created.  In addition, any student and family data "
                                  "entered or changed since that Restore Point will be lost."),
                   QString(),
                   QStringLiteral("You also need to be aware that Brelvano will delete the three "
                                  "EFT Transaction Files that were created on the day of the "
                                  "Restore Point."),
                   QString(),
                   QStringLiteral("Would you like to start this process?  (You will have one "
                                  "additional opportunity to abort this operation as we "
                                  "proceed.)")}),
            Icon::Question, Buttons::YesNo}) != Answer::Yes) {
        ctx_.dialogs().beep();
        return;
    }
    // Without a restore point the method stops here, as there is nothing to go back to. The
    // message names the current year and location.
    const auto point = ReadRestorePoint(st, RestoreKind::Eft);
    if (!point) {
        ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Restore Point Problem"),
            QStringLiteral("Sorry, Brelvano can find no Restore Point for ") +
                st.folders.CurrentYear + QStringLiteral(", Location ") +
                QString::number(st.folders.CurrentLocation) + QStringLiteral("."),
            Icon::Information, Buttons::OK, 1, true});
        return;
    }
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Restore Point Found"),
            lines({QStringLiteral("Brelvano found an EFT Restore Point dated ") + point->date +
                       QStringLiteral(" at ") + point->time + QStringLiteral("."),
                   QString(),
                   QStringLiteral("If you want to go back to that DATE and TIME, click YES."),
                   QStringLiteral("If not - you want to abort - click NO.")}),
            Icon::Question, Buttons::YesNo, 2, true}) != Answer::Yes) {
        ctx_.dialogs().beep();
        return;
    }
    // GoBackToRestorePoint fills this with the transaction files it deleted, for the last message.
    // When it fails, neither closing message is shown.
    QStringList removed;
    {
        WaitCursor wait;
        if (!GoBackToRestorePoint(ctx_, RestoreKind::Eft, &removed))
            return;
    }
    ctx_.dialogs().message(QStringLiteral("Restore Point"),
                           QStringLiteral("Your student, family and income data files have been "
                                          "restored to:\r\n") +
                               point->date + QStringLiteral(" at ") + point->time +
                               QStringLiteral("."));
    ctx_.dialogs().message(
        QStringLiteral("Restore Point DONE"),
        removed.isEmpty()
            ? QStringLiteral("Brelvano found no EFT Transaction files dated ") + point->date +
                  QStringLiteral(".")
            : QStringLiteral("The following EFT Transaction Files have been deleted:\r\n\r\n") +
                  removed.join(QStringLiteral("\r\n")));
}

// --- reports and forms -----------------------------------------------------------------------

void frmEFT::mnuPrintDailyReport_Click() {
    const auto typed = ctx_.dialogs().input(platform::InputSpec{
        QStringLiteral("EFT Transactions Date"),
        lines({QStringLiteral("Enter the date of the day for which you want the report."), QString(),
               QStringLiteral("EXAMPLE:"), QStringLiteral("   January 3, 2006"),
               QStringLiteral("   enter 01/03/2006"), QString(), QStringLiteral("The default is today.")}),
        today(ctx_, "mm-dd-yyyy")});
    // Both a cancelled box and an emptied one end the request without a message.
    if (!typed || typed->isEmpty())
        return;
    // Text that yields no day key never reaches the log. It gets the same message as a day without
    // transactions, with the date quoted just as it was typed.
    const QString key = EftDayKey(*typed);
    const auto report = key.isEmpty() ? std::nullopt : ReadEftDayLog(ctx_.state, key);
    if (!report) {
        ctx_.dialogs().message(MessageSpec{QStringLiteral("EFT Report"),
                                           QStringLiteral("Brelvano can find no EFT Transactions "
                                                          "for ") +
                                               *typed + QStringLiteral(" to print."),
                                           Icon::None, Buttons::OK, 1, true});
        return;
    }
    PrintSupport print(ctx_);
    // Completion is announced only when PrintEftDayReport says it printed.
    if (PrintEftDayReport(ctx_, print, *report, *typed, key))
        OperationCompleteMessage(ctx_);
}

// The copies asked (1 to 50, else a beep), each printed as a document of its own.
void frmEFT::PrintForms(const QString& title, const QString& what,
                        const std::function<int(int)>& print, const QString& doneTitle,
                        const QString& doneText) {
    // The callback does the printing and returns how many copies came out. That number fills the
    // %1 in doneText, so a doneText passed in needs this placeholder.
    const auto copies = EftFormCopies(ctx_.dialogs().input(platform::FigureInput(
        title, lines({QStringLiteral("How many copies of the ") + what +
                          QStringLiteral(" do you want Brelvano to print?"),
                      QString(), QStringLiteral("(Maximum of 50 at a time.)")}))));
    if (!copies) {
        ctx_.dialogs().beep();
        return;
    }
    // Declared outside the block so that the wait cursor is gone before the closing message. With
    // 3 copies asked and 2 printed there is no message; with 3 of 3 it names 3.
    int printed = 0;
    {
        WaitCursor wait;
        printed = print(*copies);
    }
    // Copies not printed or written (no printer and no PDF file) are not said to be finished.
    if (printed < *copies)
        return;
    ctx_.dialogs().message(doneTitle, doneText.arg(printed));
}

void frmEFT::mnuPrintEFTRegistrationForm_Click() {
    PrintForms(QStringLiteral("Print EFT Registration Form"), QStringLiteral("EFT Registration Form"),
               [this](int n) { return PrintEftRegistrationForms(ctx_, n); },
               QStringLiteral("EFT Operations"),
               QStringLiteral("Finished printing %1 EFT Registration Forms"));
}

void frmEFT::mnuPrivacyPolicy_Click() {
    PrintForms(QStringLiteral("Print Privacy Policy"), QStringLiteral("Privacy Policy"),
               [this](int n) { return PrintPrivacyPolicies(ctx_, n); },
               QStringLiteral("Privacy Policy"),
               QStringLiteral("Finished printing %1 Privacy Policy document."));
}

// --- frmNewEFTRecord and frmEditEFTRecord ------------------------------------------------------

void frmEFTRecord::Form_Load() {
    // A new entry has nothing to load, but its starting texts are still noted, so that Cancel can
    // tell an untouched window from one with typing in it.
    if (!edit_) {
        setWindowTitle(QStringLiteral("New EFT Record #") + QString::number(n_));
        offered_ = typed();
        return;
    }
    setWindowTitle(QStringLiteral("Edit EFT Record #") + QString::number(n_));
    const QList<EftAccount> accounts = ReadEftAccounts(ctx_.state);
    if (n_ < 1 || n_ > accounts.size())
        return;
    // The whole stored record is kept, not just the texts shown: OKButton_Click starts from it, so
    // fields without a box here survive an edit.
    record_ = accounts[n_ - 1];
    // The number is offered masked; left as offered, the stored number stays.
    offeredAccountText_ = MaskedAccountNumber(unscrambleAccountNumber(record_.AccountNumber));
    txtAccountHolderName->setText(record_.HolderName.trimmed());
    txtBankRoutingNumber->setText(record_.RoutingNumber.trimmed());
    txtBankAccountNumber->setText(offeredAccountText_);
    lblStudFamName->setText(record_.StudFamName.trimmed());
    txtStFmNum->setText(record_.AccountReference.trimmed());
    // Must come after all the boxes are filled. Taken earlier, the loaded values would count as
    // typing, and Cancel would ask about an entry nobody changed.
    offered_ = typed();
}

// Holds the texts of the four boxes the user can type in. The student or family name is left out
// because it is looked up from the reference, not typed.
std::array<QString, 4> frmEFTRecord::typed() const {
    return {txtAccountHolderName->text(), txtBankRoutingNumber->text(),
            txtBankAccountNumber->text(), txtStFmNum->text()};
}

// Sends the dialog's own way of being dismissed through Cancel, so that unsaved typing is asked
// about there too.
void frmEFTRecord::reject() {
    CancelButton_Click();
}

// The one way out, after a save as well as after Cancel. The flag is set before hide() and
// close(), so a reject() or a lost focus that either sets off finds it and does no further work.
void frmEFTRecord::leave() {
    if (left_)
        return;
    left_ = true;
    hide();
    // The owner is enabled and activated while this window still exists; close() then sets off its
    // deletion. Callers do nothing more after leave().
    owner_->RecordWindowClosed();
    close();
}

void frmEFTRecord::CancelButton_Click() {
    // An entry typed and not saved is asked about before Esc or the close box drops it.
    if (!left_ && typed() != offered_ &&
        !SettleUnsavedEdit(ctx_, QStringLiteral("EFT Account Not Saved"),
                           QStringLiteral("EFT Account"), [this] {
                               OKButton_Click(); // leaves once saved, else stays as typed
                               return false;
                           }))
        return;
    // Reached when nothing was typed or when SettleUnsavedEdit allowed the entry to be dropped. If
    // the window has already been left, the call has no effect.
    leave();
}

// Returns true when the key has been dealt with and false to let it into the box. A 7 passes
// through, while an x beeps, empties the whole box and is swallowed. Code 13, Enter, is handed to
// EnterMovesOn.
bool frmEFTRecord::txtBankRoutingNumber_KeyPress(int charCode) {
    if (charCode == 13)
        return EnterMovesOn()(charCode);
    if (charCode >= '0' && charCode <= '9')
        return false;
    ctx_.dialogs().beep();
    txtBankRoutingNumber->clear();
    return true;
}

// Only tells the user; the text already in the box is not touched, unlike a wrong key, which
// empties it.
void frmEFTRecord::RoutingNumberPasteRefused() {
    ctx_.dialogs().beep();
    ctx_.dialogs().message(QStringLiteral("EFT Entry Problem"),
                           QStringLiteral("A bank routing number is figures only; what was pasted "
                                          "holds another character.  Nothing was pasted."));
}

void frmEFTRecord::txtStFmNum_LostFocus() {
    // Checks a reference of S or F plus a number and looks up the name that goes with it.
    // OKButton_Click saves the name from the label set here, not from a lookup of its own.
    ProgramState& st = ctx_.state;
    const QString text = txtStFmNum->text();
    // Leaving the window also takes the focus from this box; the left_ test keeps that from
    // raising a message about an entry being dropped.
    if (text.isEmpty() || left_)
        return;
    // The comparison is case-sensitive, so a small s or f in the text is refused.
    if (!text.startsWith(QLatin1Char('S')) && !text.startsWith(QLatin1Char('F'))) {
        ctx_.dialogs().message(QStringLiteral("EFT Entry Problem"),
                               QStringLiteral("You must enter an S or an F + a number"));
        txtStFmNum->clear();
        return;
    }
    // Takes at most five characters after the letter: S1234 gives 1234 and S123456 gives 12345.
    // F32001 is over the limit and refused, and so is a bare S, which gives 0.
    const double number = legacy::Val(text.mid(1, 5));
    if (number < 1 || number > 32000) {
        ctx_.dialogs().beep();
        txtStFmNum->clear();
        return;
    }
    // Any fraction is cut off, so S12.7 is looked up as student 12.
    const int n = static_cast<int>(number);
    // Position 0 means not found; another value is the place of the record in the student or
    // family file, used below to read the name.
    int position = 0;
    if (text.startsWith(QLatin1Char('S'))) {
        position = StudentPosition(st, n);
        if (position == 0) {
            st.handOver.SelectedNumber = n;
            RecordNotFoundMessage(ctx_);
        }
    } else {
        position = PositionOfNumber(st.files.FamilyNumbers, st.files.FamilyCount, n);
        if (position == 0)
            DataEntryProblem(ctx_, QStringLiteral("Brelvano can't find that family.\r\n\r\nBe sure "
                                                  "to enter a valid Number or Name."));
    }
    // Both kinds of failed lookup meet here. The box is emptied, so a reference that belongs to
    // nobody does not stay in it to be saved.
    if (position == 0) {
        st.handOver.LookupFailed = 0;
        txtStFmNum->clear();
        ctx_.dialogs().beep();
        return;
    }
    // Stays empty when the record cannot be read at that position, and the label is then blank.
    QString name;
    if (text.startsWith(QLatin1Char('S'))) {
        if (auto r = st.files.StudentFile->get(position))
            name = r->Name;
    } else if (auto r = st.files.FamilyFile->get(position)) {
        name = r->Name;
    }
    lblStudFamName->setText(name.trimmed());
    lblStudFamName->show();
}

void frmEFTRecord::OKButton_Click() {
    // A refused value is cleared and its box gets the focus, so the user starts that entry again;
    // the other boxes keep their texts.
    auto refuse = [this](QLineEdit* box, const QString& problem) {
        ctx_.dialogs().message(MessageSpec{QStringLiteral("EFT Entry Problem"), problem,
                                           Icon::None, Buttons::OK, 1, true});
        box->clear();
        box->setFocus();
    };
    const QString holder = txtAccountHolderName->text();
    const QString routing = txtBankRoutingNumber->text();
    const QString reference = txtStFmNum->text();
    const QString problem = EftEntryProblem(holder, routing, reference);
    if (!problem.isEmpty()) {
        // The box is found by words in the message itself: "Holder" first, then "Routing", and
        // anything else means the reference. New wording in EftEntryProblem must keep these words,
        // or the wrong box is emptied.
        QLineEdit* box = problem.contains(QLatin1String("Holder"))    ? txtAccountHolderName
                         : problem.contains(QLatin1String("Routing")) ? txtBankRoutingNumber
                                                                      : txtStFmNum;
        refuse(box, problem);
        return;
    }
    const Answer save = ctx_.dialogs().message(MessageSpec{
        edit_ ? QStringLiteral("Save EFT Account") : QStringLiteral("New EFT Account"),
        edit_ ? QStringLiteral("Carefully check all of your entries.  Should Brelvano save EFT "
                               "Account Record #") +
                    QString::number(n_) + QStringLiteral(".")
              : QStringLiteral("Carefully check all of your entries.  Should Brelvano save this "
                               "new EFT Account #") +
                    QString::number(n_) + QStringLiteral("."),
        Icon::None, Buttons::YesNo});
    // Without a Yes the window stays open with everything as typed.
    if (save != Answer::Yes)
        return;
    const Answer checking = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Assume Checking Account?"),
        QStringLiteral("Brelvano assumes that this is a Checking Account.  If so, click YES.\r\n"
                       "\r\nIf it is a Savings Account, click NO."),
        Icon::None, Buttons::YesNo});
    // An edit begins with the stored record and a new entry with an empty one; the lines below
    // then replace the fields this window handles.
    EftAccount a = record_;
    a.HolderName = holder.trimmed();
    a.RoutingNumber = routing;
    const QString typed = txtBankAccountNumber->text();
    // An unchanged box still shows the mask, and storing that would replace the real number with
    // it, so record_ keeps its stored number then. A new entry always takes the typed text. The
    // local typed hides the method of the same name here.
    if (!edit_ || typed != offeredAccountText_)
        a.AccountNumber = scrambleAccountNumber(typed.trimmed());
    // This S means savings and has nothing to do with the S that starts a student reference.
    a.AccountType = checking == Answer::Yes ? QStringLiteral("C") : QStringLiteral("S");
    a.StudFamName = lblStudFamName->text().trimmed();
    a.AccountReference = reference.trimmed();
    // If the record cannot be written, the window stays open and the typed values are kept for
    // another attempt.
    if (!WriteEftAccount(ctx_, n_, a))
        return;
    OperationCompleteMessage(ctx_);
    leave();
}

} // namespace bv
