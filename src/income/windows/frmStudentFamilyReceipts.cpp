/*
 * Turns the entries for a calendar year, a folder count and ticked categories into receipts,
 * listed on screen or printed. Form_Load fills the window and greys Options; Ok checks the
 * entries, keeps the accepted year and opens Options. A one-account item asks for a number, finds
 * its position in the file, reads the year folders, and collects the sums for the list or the
 * printer. The items for many accounts hand the same kind of request to PrintReceiptRun. Clear
 * goes back to the starting entries and greys Options again.
 */
#include "income/windows/frmStudentFamilyReceipts.h"

#include "core/data/familylookup.h"
#include "core/data/lookups.h"
#include "core/data/returnaddress.h"
#include "core/data/studentfile.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/navigator.h"
#include "core/windows/waitcursor.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

const QString WindowName = QStringLiteral("frmStudentFamilyReceipts");

} // namespace

void frmStudentFamilyReceipts::registerWith(Navigator& navigator, AppContext& ctx) {
    // Each call makes a new window and loads it before returning it. ctx is held by reference and
    // must outlive the registration.
    navigator.registerWindow(WindowName, [&ctx] {
        auto* w = new frmStudentFamilyReceipts(ctx);
        w->Form_Load();
        return w;
    });
}

void frmStudentFamilyReceipts::Form_Load() {
    const ProgramState& st = ctx_.state;
    resize(width(), twipsToPixels(6925));
    centreOnScreen(this, -100); // 100 twips below the centre
    readCategories();
    const ReturnAddressRecord address = OpenReturnAddress(ctx_);
    returnLine1_ = legacy::padTo(address.Line1, 34);
    returnLine2_ = legacy::padTo(address.Line2, 34);
    // Options stays grey until Ok accepts the entries, because its items rely on the calendarYear_
    // that Ok stores.
    setOptionsEnabled(false);
    txtYear[1]->setText(st.folders.CurrentYear);
}

// Puts captions, greying and ticks back to what the program state says, so ticks made by hand are
// lost. Form_Load and Clear both use it. The arrays run from 1 to 20; chkCat[0] is never created
// and must not be touched.
void frmStudentFamilyReceipts::readCategories() {
    categories_ = ReadReceiptCategories(ctx_.state);
    for (std::size_t n = 1; n <= 20; ++n) {
        chkCat[n]->setText(categories_.captions[n]);
        chkCat[n]->setEnabled(categories_.inUse[n]);
        chkCat[n]->setChecked(categories_.tuition[n]);
    }
}

void frmStudentFamilyReceipts::setOptionsEnabled(bool on) {
    // Greying the menu's own action shuts the whole Options menu at once, with no need to visit
    // its items.
    mnuOptions()->menuAction()->setEnabled(on);
}

// Takes a snapshot for one job. The year is the one Ok accepted, not what the box shows now, while
// the ticks are read at this moment, so boxes changed after Ok still count.
ReceiptRequest frmStudentFamilyReceipts::request() const {
    ReceiptRequest r;
    r.calendarYear = calendarYear_;
    r.categories = categories_;
    for (std::size_t n = 1; n <= 20; ++n)
        r.checked[n] = chkCat[n]->isChecked();
    r.returnLine1 = returnLine1_;
    r.returnLine2 = returnLine2_;
    return r;
}

// --- entries -------------------------------------------------------------------------------

void frmStudentFamilyReceipts::txtYear_Change() {
    // Year 1 is always the current year.
    const QString& current = ctx_.state.folders.CurrentYear;
    // Any edit of Year 1 is undone at once. The comparison also ends the loop: setText may raise
    // another change, which then finds equal text and does nothing.
    if (txtYear[1]->text() != current)
        txtYear[1]->setText(current);
}

void frmStudentFamilyReceipts::chkCat_Click(int index) {
    QCheckBox* box = chkCat[std::size_t(index)];
    box->setToolTip(box->isChecked() ? QString()
                                     : QStringLiteral(" Click A Check Box To Select A Category "));
}

// Checks in two stages. The first looks at the entries as typed; the second looks at Year 2 once
// the count has settled which year boxes matter. A refusal at either stage returns early, leaving
// the menu and calendarYear_ as they were.
void frmStudentFamilyReceipts::cmdOk_Click() {
    const ProgramState& st = ctx_.state;
    ReceiptEntries e{txtYear[1]->text(), txtHowManyYears->text(), txtYear[2]->text(),
                     txtWhatYear->text(), false};
    // One ticked category is enough; the loop carries a true result through to the end.
    for (std::size_t n = 1; n <= 20; ++n)
        e.anyChecked = e.anyChecked || chkCat[n]->isChecked();
    // Shows the problem and empties just the box it names, so the other entries need not be typed
    // again.
    auto refuse = [&](const ReceiptEntryProblem& p) {
        ctx_.dialogs().message(QStringLiteral("Problem"), p.text, Icon::Critical);
        switch (p.emptied) {
        case ReceiptBox::HowManyYears: txtHowManyYears->clear(); break;
        case ReceiptBox::WhatYear: txtWhatYear->clear(); break;
        case ReceiptBox::Year2: txtYear[2]->clear(); break;
        case ReceiptBox::None: break;
        }
    };
    if (const auto p = CheckReceiptEntries(st, e)) {
        refuse(*p);
        return;
    }
    // One year needs no second box, so a count of 1 hides it with its label. Clear shows them
    // again.
    if (e.howManyYears == QLatin1String("1")) {
        txtYear[2]->hide();
        lblYear[2]->hide();
    }
    if (e.howManyYears == QLatin1String("1") || e.howManyYears == QLatin1String("2"))
        txtYear[1]->setText(st.folders.CurrentYear);
    // Read again, since the lines above may have reset the box; the second check must see what it
    // now holds.
    e.year1 = txtYear[1]->text();
    if (const auto p = CheckReceiptYear2(st, e)) {
        refuse(*p);
        return;
    }
    Frame2->setEnabled(true);
    ctx_.dialogs().message(
        QStringLiteral("Ok"),
        QStringLiteral("Please make certain that you have placed a check mark in the appropriate "
                       "Income Category Check Boxes, then click Options in the Menu Bar to select "
                       "the type of receipt you would like to display or print."));
    setOptionsEnabled(true);
    // The one place where calendarYear_ is set. Later typing in the year box has no effect on the
    // receipts until Ok accepts it.
    calendarYear_ = e.whatYear;
}

void frmStudentFamilyReceipts::cmdClear_Click() {
    txtWhatYear->clear();
    txtHowManyYears->clear();
    txtYear[2]->clear();
    // Undoes the hiding that Ok does for a count of 1.
    txtYear[2]->show();
    lblYear[2]->show();
    setOptionsEnabled(false);
    Frame2->setEnabled(false);
    // The list lies over the category boxes, so it has to go before they can be seen again.
    lst1->clear();
    lst1->hide();
    readCategories();
    // The control that had the keys may be greyed now: they start again at the year.
    txtWhatYear->setFocus(Qt::OtherFocusReason);
}

void frmStudentFamilyReceipts::mnuOptions_Click() {
    // Puts away the last receipt shown, which uncovers the categories. isHidden asks about the
    // list's own hidden state, whether or not the window itself is on screen.
    if (!lst1->isHidden()) {
        lst1->hide();
        lst1->clear();
    }
}

// --- accounts ------------------------------------------------------------------------------

bool frmStudentFamilyReceipts::twoFoldersChosen() {
    if (ReceiptTwoFolders(txtHowManyYears->text()))
        return true;
    ctx_.dialogs().message(QStringLiteral("Problem"), Year2MissingText(ctx_.state), Icon::Critical);
    return false;
}

// An empty name tells ReadReceiptFolders that there is no second folder. The Year 2 box may still
// hold text for a one-folder item, so it must not be passed on unasked.
QString frmStudentFamilyReceipts::year2For(bool twoFolders) const {
    return twoFolders ? txtYear[2]->text() : QString();
}

// Turns a typed number into a position in the student file, which callers pass on to StudentFile
// or StudentReceiptAccount. The position is not the student's number, so the two must not be
// mixed.
std::optional<int> frmStudentFamilyReceipts::askStudent(const QString& prompt,
                                                        const QString& title) {
    ProgramState& st = ctx_.state;
    const auto answer = ctx_.dialogs().input(platform::FigureInput(title, prompt));
    if (!answer || answer->isEmpty()) {
        ctx_.dialogs().beep();
        return std::nullopt;
    }
    const int number = int(legacy::Val(*answer));
    // The numbers are loaded before the search, which looks among them.
    LoadStudentNumbers(st);
    const int position = StudentPosition(st, number);
    // Position 0 means not found. The number typed is left in handOver before the message is
    // called.
    if (position == 0) {
        st.handOver.SelectedNumber = number;
        RecordNotFoundMessage(ctx_);
        return std::nullopt;
    }
    return position;
}

// The family counterpart of askStudent: it builds the list of family numbers, then searches the
// first FamilyCount of them. Here too the result is a position and 0 means not found.
std::optional<int> frmStudentFamilyReceipts::askFamily(const QString& prompt, const QString& title,
                                                       bool beepOnEmpty) {
    ProgramState& st = ctx_.state;
    const auto answer = ctx_.dialogs().input(platform::FigureInput(title, prompt));
    if (!answer || answer->isEmpty()) {
        // The print item asks for the beep; the display item passes false, so an empty answer
        // there ends quietly.
        if (beepOnEmpty)
            ctx_.dialogs().beep();
        return std::nullopt;
    }
    const int number = int(legacy::Val(*answer));
    BuildFamilyNumbers(st);
    const int position = PositionOfNumber(st.files.FamilyNumbers, st.files.FamilyCount, number);
    if (position == 0) {
        DataEntryProblem(ctx_, st.profile.Word + QStringLiteral(" can't find that family.") +
                                   st.CrLf + st.CrLf +
                                   QStringLiteral("Be sure to enter a valid Number or Name."));
        // Left for other code to see that the lookup failed; the caller here learns it from the
        // empty result.
        st.handOver.LookupFailed = 1;
        return std::nullopt;
    }
    return position;
}

ReceiptFolders frmStudentFamilyReceipts::readFolders(const ReceiptRequest& r, bool twoFolders,
                                                     bool families) {
    ReceiptFolders folders;
    {
        // The inner block ends the wait cursor before ReportFolderReads, which may put up a box
        // that needs an answer.
        WaitCursor wait;
        folders = ReadReceiptFolders(ctx_.state, r, year2For(twoFolders), families);
    }
    ReportFolderReads(ctx_, folders.reads);
    return folders;
}

// Replaces the old lines and lifts the list to the front, because it shares its place with the
// category frame, which would otherwise cover it.
void frmStudentFamilyReceipts::showList(const QStringList& lines) {
    lst1->clear();
    lst1->addItems(lines);
    lst1->show();
    lst1->raise();
}

// --- on screen -----------------------------------------------------------------------------

void frmStudentFamilyReceipts::mnuDisplayOneStudent_Click(bool twoFolders) {
    ProgramState& st = ctx_.state;
    // Asked first, so that nobody types a number for an item that the entries rule out.
    if (twoFolders && !twoFoldersChosen())
        return;
    const auto position = askStudent(
        QStringLiteral("Please enter the number of the student whose Payments you wish to display "
                       "for ") +
            calendarYear_ + QStringLiteral(" ."),
        QStringLiteral("Display Receipt for One Student"));
    if (!position)
        return;
    lst1->clear();
    QStringList lines;
    const auto s = st.files.StudentFile->get(*position);
    // A family's member pays through the family: nothing of his own here.
    if (s && s->FamilyNumber == 0) {
        const ReceiptRequest r = request();
        // The request is made once and used for both reading and collecting, so the year and ticks
        // are the same in both steps.
        const ReceiptFolders folders = readFolders(r, twoFolders, false);
        lines = ReceiptDisplayLines(r, FirstNameFirst(s->Name.trimmed()),
                                    CollectAccount(r, folders, s->Number, false),
                                    st.folders.CurrentYear, folders.year2Read);
    }
    showList(lines);
    OperationCompleteMessage(ctx_);
    // Options is grey after this item, so Ok has to be pressed again before the next one.
    setOptionsEnabled(false);
}

void frmStudentFamilyReceipts::mnuDisplayOneFamily_Click(bool twoFolders) {
    ProgramState& st = ctx_.state;
    if (twoFolders && !twoFoldersChosen())
        return;
    const auto position =
        askFamily(twoFolders ? QStringLiteral("Enter the Number of the Family for whom you wish to "
                                              "display a receipt for ") +
                                   calendarYear_ + QLatin1Char('.')
                             : QStringLiteral("Enter the Number of the Family for whom you wish to "
                                              "display a receipt for the current year."),
                  QStringLiteral("Receipt for One Family"), false);
    if (!position)
        return;
    // get may come back empty even for a position that was found, so it is checked before the
    // record is used.
    const auto f = st.files.FamilyFile->get(*position);
    if (!f)
        return;
    const ReceiptRequest r = request();
    // The last argument says that family accounts are wanted; CollectAccount below must be given
    // the same value.
    const ReceiptFolders folders = readFolders(r, twoFolders, true);
    showList(ReceiptDisplayLines(r, FirstNameFirst(f->Name.trimmed()),
                                 CollectAccount(r, folders, f->Number, true),
                                 st.folders.CurrentYear, folders.year2Read));
    // With one folder the list appears without a completion message. Options stays open in both
    // cases, unlike in the student item.
    if (twoFolders)
        OperationCompleteMessage(ctx_);
}

// --- printed -------------------------------------------------------------------------------

void frmStudentFamilyReceipts::mnuPrintOneStudent_Click(bool twoFolders) {
    ProgramState& st = ctx_.state;
    if (twoFolders && !twoFoldersChosen())
        return;
    const auto position = askStudent(
        QStringLiteral("Please enter the number of the student whose Payments you wish to print "
                       "for ") +
            calendarYear_ + QStringLiteral(" ."),
        QStringLiteral("Print Receipt for One Student - Current Year"));
    if (!position)
        return;
    const auto s = st.files.StudentFile->get(*position);
    bool printed = true;
    if (s && s->FamilyNumber == 0) {
        const ReceiptRequest r = request();
        const ReceiptFolders folders = readFolders(r, twoFolders, false);
        // Lasts to the end of this block, so the normal cursor is back before the completion
        // message.
        WaitCursor wait;
        if (auto receipt = StudentReceiptAccount(ctx_, *position)) {
            // The account comes without its sums; they must be filled in before printing.
            receipt->sums = CollectAccount(r, folders, receipt->number, false);
            receipt->twoFolders = twoFolders;
            PrintSupport print(ctx_);
            printed = PrintOfficialReceipt(ctx_, print, r, *receipt, folders.year2Read);
        }
    }
    if (printed)
        OperationCompleteMessage(ctx_);
    setOptionsEnabled(false);
}

void frmStudentFamilyReceipts::mnuPrintOneFamily_Click(bool twoFolders) {
    if (twoFolders && !twoFoldersChosen())
        return;
    const auto position =
        askFamily(QStringLiteral("Please enter the number of the Family whose Payments you wish "
                                 "to print for ") +
                      calendarYear_ + QStringLiteral(" ."),
                  QStringLiteral("Print Receipt for One Family - Current Year"), true);
    if (!position)
        return;
    auto receipt = FamilyReceiptAccount(ctx_, *position);
    if (!receipt)
        return; // a member is gone: told, nothing printed
    const ReceiptRequest r = request();
    const ReceiptFolders folders = readFolders(r, twoFolders, true);
    receipt->sums = CollectAccount(r, folders, receipt->number, true);
    receipt->twoFolders = twoFolders;
    // Depends on the second folder having been read, not merely asked for: if it could not be
    // read, year2Read is empty and this is false.
    receipt->compiledLine = !folders.year2Read.isEmpty();
    PrintSupport print(ctx_);
    if (PrintOfficialReceipt(ctx_, print, r, *receipt, folders.year2Read))
        OperationCompleteMessage(ctx_);
}

void frmStudentFamilyReceipts::mnu2PrintAllStudents_Click() {
    // This run uses the current folder alone, so a count that calls for two folders is turned away
    // and pointed to the other items.
    if (ReceiptTwoFolders(txtHowManyYears->text())) {
        ctx_.dialogs().message(
            QStringLiteral("Problem"),
            QStringLiteral("This item prints the receipts from the current year only.  To print "
                           "them from two years, use items c) and d)."),
            Icon::Exclamation);
        return;
    }
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Confirm Print Operation"),
        QStringLiteral("About to print a one-page receipt for each non-family student and for "
                       "each family for the Fiscal Year ") +
            calendarYear_ + QStringLiteral(".  The data will be taken from the Year ") +
            ctx_.state.folders.CurrentYear + QLatin1Char('.'),
        Icon::None, Buttons::OKCancel});
    if (a == Answer::Cancel)
        return;
    WaitCursor wait;
    // The empty last argument means no second folder. PrintReceiptRun also has a form that takes
    // folders already read, used by the multiple-year student run.
    const bool printed =
        PrintReceiptRun(ctx_, request(), ReceiptAccounts::StudentsAndFamilies, QString());
    // The cursor object lives to the end of the method, so it is restored by hand before the
    // message box.
    wait.restore();
    if (printed)
        OperationCompleteMessage(ctx_);
}

void frmStudentFamilyReceipts::mnuPrintAllStudentsMultipleYears_Click() {
    if (!twoFoldersChosen())
        return;
    // The folders are read first, so that the question names only the years
    // that will be read, after the box of what could not be.
    const ReceiptRequest r = request();
    const ReceiptFolders folders = readFolders(r, true, false);
    const QString& current = ctx_.state.folders.CurrentYear;
    // With 2006-07 current and 2007-08 read, the question says "the years 2006-07 and 2007-08"; if
    // the second was not read, it says "the Year 2006-07".
    const QString from = folders.year2Read.isEmpty()
                             ? QStringLiteral("the Year ") + current
                             : QStringLiteral("the years ") + current + QStringLiteral(" and ") +
                                   folders.year2Read;
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Receipts"),
        QStringLiteral("This operation will print a one page receipt for each non-family "
                       "student.  The data will be taken from ") +
            from + QLatin1Char('.'),
        Icon::None, Buttons::OKCancel});
    if (a == Answer::Cancel) {
        ctx_.dialogs().beep();
        return;
    }
    WaitCursor wait;
    // Passes on the folders read above, so the run prints from the very data the question
    // described.
    const bool printed = PrintReceiptRun(ctx_, r, ReceiptAccounts::Students, folders);
    wait.restore();
    if (printed)
        OperationCompleteMessage(ctx_);
}

void frmStudentFamilyReceipts::mnuPrintAllFamiliesMultipleYears_Click() {
    if (!twoFoldersChosen())
        return;
    WaitCursor wait;
    // Unlike the student run, this one asks no question and passes just the name of the second
    // year.
    const bool printed =
        PrintReceiptRun(ctx_, request(), ReceiptAccounts::Families, txtYear[2]->text());
    wait.restore();
    if (printed)
        OperationCompleteMessage(ctx_);
}

// --- leaving -------------------------------------------------------------------------------

void frmStudentFamilyReceipts::cmdEsc_Click() {
    // A close event that arrives while the window is already leaving ends here, so the return and
    // the unload happen once.
    if (leaving_)
        return;
    leaving_ = true;
    hide();
    if (Navigator* nav = ctx_.navigator) {
        // Control goes back to the caller before the unload, since this window may be gone after
        // it.
        nav->returnToCaller(QStringLiteral("M"));
        nav->unload(WindowName);
    } else {
        // Deleted later, not at once, because this runs inside a handler of the window's own
        // button, key or close event.
        deleteLater();
    }
}

void frmStudentFamilyReceipts::closeEvent(QCloseEvent* event) {
    // The close box leaves as Esc does.
    event->ignore();
    cmdEsc_Click();
}

} // namespace bv
