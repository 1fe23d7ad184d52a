// The main window's automatic card payment list: expiry check, the list on
// screen and printed, emptying it, every card client, the bulk posting and
// the card restore point.

#include "core/access.h"
#include "core/busyindicator.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "core/windows/clicklabel.h"
#include "core/windows/navigator.h"
#include "core/windows/waitcursor.h"
#include "income/categories.h"
#include "office/windows/frmMainMenu.h"
#include "receivables/cardlist.h"
#include "receivables/restorepoint.h"
#include "records/cardonfile.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <algorithm>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

// An empty string in the list becomes a blank line: the three entries "A", "" and "B" give A, an
// empty line and B, with no break after the last one.
QString joined(const QString& crlf, std::initializer_list<QString> lines) {
    return QStringList(lines).join(crlf);
}

} // namespace

// Maps a menu item's name to its card operation for ownAction. True means that the name was
// handled, also when the user cancelled or the operation failed; false lets the caller go on to
// the other items.
bool frmMainMenu::cardListItem(const QString& name) {
    if (name == QLatin1String("mnuCheckExpirationDates"))
        mnuCheckExpirationDates_Click();
    else if (name == QLatin1String("mnuPostCreditCardPayments"))
        mnuPostCreditCardPayments_Click();
    else if (name == QLatin1String("mnuDisplayAutomaticCreditCardPaymentList"))
        CreditCardList(true);
    else if (name == QLatin1String("mnuPrintListOfCreditCards"))
        CreditCardList(false);
    else if (name == QLatin1String("mnuRemoveAllFromACCPL"))
        mnuRemoveAllFromACCPL_Click();
    else if (name == QLatin1String("mnuListAllCCclients"))
        mnuListAllCCclients_Click();
    else if (name == QLatin1String("mnuMostRecentRestorePoint"))
        mnuMostRecentRestorePoint_Click();
    else
        return false;
    return true;
}

// The items come by value, so the sort leaves the caller's own list in its order. The picture
// gives way to the list here, and the code that closes the list has to show Image1 again.
void frmMainMenu::showCardList(QListWidget* list, QStringList items) {
    // QString's < compares character codes, and a space comes before letters and digits. A row
    // holding one space therefore sorts first, a heading indented with several spaces next, and
    // names that start with a letter after them.
    std::sort(items.begin(),
              items.end()); // the list keeps its items sorted by text
    list->clear();
    list->addItems(items);
    Image1->hide();
    list->show();
    list->raise();
    list->setFocus();
}

// The tooltip is cleared because it belongs to the payment list of CreditCardList, while the same
// list box also serves the expiry check. Image1 returns because showCardList hid it.
void frmMainMenu::lstBadCards_DblClick() {
    lstBadCards->setToolTip(QString());
    hideList();
    lstBadCards->clear();
    Image1->show();
}

// Asks first, then checks the card file against today's date while the names found so far appear
// in lstBadCards. The list on screen is only a progress display: after the report it is closed
// again, whatever the outcome.
void frmMainMenu::mnuCheckExpirationDates_Click() {
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    ctx_.dialogs().beep();
    if (ctx_.dialogs().message(MessageSpec{QStringLiteral("Check Expiration Dates"),
                                           QStringLiteral("About to check the expiration dates of "
                                                          "everyone on your Automatic "
                                                          "Credit Card Payment List"),
                                           Icon::None, Buttons::YesNo}) != Answer::Yes)
        return;
    QStringList items{QStringLiteral("       List of Expired Cards"), QStringLiteral(" ")};
    showCardList(lstBadCards, items);
    // The callback gets one name at a time, and each call sorts and refills the whole list. With
    // the two heading rows and three names found, the third call shows five rows.
    const ExpiryCheck check =
        CheckCardExpiry(ctx_, CardFilePath(st), ctx_.clock().today(), [&](const QString& name) {
            items << name;
            showCardList(lstBadCards, items);
        });
    // A check that did not succeed is reported with its error and skips the print question, even
    // if some names were already listed on screen.
    if (!check.ok) {
        ctx_.dialogs().message(
            MessageSpec{QStringLiteral("ACCPL Problem"),
                        QStringLiteral("There appears to be a problem with your ACCPL file.  "
                                       "You should display "
                                       "the list so that Brelvano can ckeck it's integrity.") +
                            crlf + QStringLiteral("Error ") + check.error,
                        Icon::Exclamation, Buttons::OK});
    } else if (!check.names.isEmpty()) {
        const bool print =
            ctx_.dialogs().message(MessageSpec{
                QStringLiteral("Expired Cards - Report"),
                joined(crlf, {QStringLiteral("Number of expired credit cards found"),
                              QStringLiteral("and deleted from your ACCPL =  ") +
                                  QString::number(check.names.size()),
                              QString(), QStringLiteral("Do you want the list printed?")}),
                Icon::None, Buttons::YesNo}) == Answer::Yes;
        if (print) {
            PrintSupport printer(ctx_);
            // check is const, so a copy is sorted for the printout. The on-screen items would not
            // do here, as they also hold the heading rows.
            QStringList names = check.names;
            names.sort();
            // Printing passes three gates: PrepareJob must succeed, StartPrintJob must give a
            // canvas, and EndPrintJob must report success before the completion message appears. A
            // failure at any of them falls through to the closing of the list.
            if (printer.PrepareJob(printjob::CardPaymentList, QStringLiteral("Courier New"), 10)) {
                st.print.ReportTitle = QStringLiteral("List of Expired Cards");
                if (platform::PrintCanvas* c = printer.StartPrintJob(st.print.ReportTitle)) {
                    printer.UsePrintFont();
                    for (const QString& name : names) {
                        c->setCurrentX(printer.columnX(st.print.HorizontalAdjust + 5));
                        c->print(name);
                    }
                    if (printer.EndPrintJob())
                        OperationCompleteMessage(ctx_);
                }
            }
        }
    } else {
        ctx_.dialogs().message(QStringLiteral("Expired Cards - Report"),
                               QStringLiteral("Brelvano found no expired credit cards."));
    }
    // Every path past the first question arrives here, error and printing included, so the list
    // does not outlive the operation.
    hideList();
    lstBadCards->clear();
    Image1->show();
}

// Serves both the screen and the printer. Either way one CardListing is built, then shown with the
// tuition total or printed, and at the end a repair is offered if damaged records were counted.
void frmMainMenu::CreditCardList(bool display) {
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    CardListOnScreen = display;
    PrintSupport print(ctx_);
    bool zeros = false;
    if (!display) {
        const Answer disguise = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Important Security Question"),
            joined(crlf, {QStringLiteral("IMPORTANT NOTE:  For security purposes, Brelvano can "
                                         "disguise the Credit Card Numbers in the printout."),
                          QString(),
                          QStringLiteral("Do you want Brelvano to disguise the actual Credit Card "
                                         "Number for the clients on the printed list?")}),
            Icon::Critical, Buttons::YesNoCancel});
        if (disguise == Answer::Cancel) {
            ctx_.dialogs().beep();
            return;
        }
        zeros = disguise == Answer::Yes;
        // The print job is prepared before the card file is read, so a refusal ends the operation
        // without building a listing and without the later repair offer.
        if (!print.PrepareJob(printjob::CardPaymentList, QStringLiteral("Courier  or  Courier New"),
                              8.5))
            return;
    } else {
        Image1->hide();
    }
    const QString cardFile = CardFilePath(st);
    // The callback puts its message up from inside BuildCardListing, so the user sees it before
    // any list. The damaged count in the returned listing is what drives the repair question at
    // the end.
    const CardListing listing = BuildCardListing(ctx_, cardFile, zeros, [&] {
        ctx_.dialogs().message(MessageSpec{
            QStringLiteral("ACCPL Problem"),
            joined(crlf, {QStringLiteral("Your ACCPL data file appears damaged.  There are a "
                                         "number of damaged records in the file."),
                          QString(),
                          QStringLiteral("Brelvano will attempt to display the list, however it "
                                         "will probably not be complete.  Click Ok to have "
                                         "Brelvano attempt to display the list.")}),
            Icon::Critical, Buttons::OK});
    });
    if (display) {
        lstBadCards->setToolTip(QStringLiteral(" Double-click To Close "));
        // The heading is joined to a temporary list, so listing.lines keeps the accounts alone and
        // its size can serve as their number in the message: 40 lines are reported as 40 accounts.
        showCardList(lstBadCards,
                     QStringList{QStringLiteral("                 ACCPL (Automatic Credit Card "
                                                "Payment List)")} +
                         listing.lines);
        ctx_.dialogs().message(
            QStringLiteral("Credit Card Tuition Potential"),
            joined(crlf,
                   {QStringLiteral("The Total Credit Card Tuition Payment Potential"),
                    QStringLiteral("for these ") + QString::number(listing.lines.size()) +
                        QStringLiteral(" accounts is ") + CurrencyText(listing.tuition) +
                        QStringLiteral("."),
                    QString(), QStringLiteral("This is based upon the amount in the Tuition Field"),
                    QStringLiteral("in the SRD's and FRDs.")}));
    } else if (PrintCardList(ctx_, print, listing)) {
        OperationCompleteMessage(ctx_);
    }
    // The flag covers the building of the listing and the message with the total; the list itself
    // stays visible until another step hides it.
    CardListOnScreen = false;
    if (listing.damaged == 0)
        return;
    const QString n = QString::number(listing.damaged);
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("ACCPL Problem"),
            joined(crlf,
                   {QStringLiteral("Brelvano found ") + n +
                        QStringLiteral(" damaged records in your ACCPL file.  Those "
                                       "records are not "
                                       "listed here."),
                    QString(),
                    QStringLiteral("Brelvano can attempt to fix the file for you.  Be aware, "
                                   "however, that it will most probably not be able to salvage "
                                   "the ") +
                        n +
                        QStringLiteral(" records.  Click Yes if you want to attempt "
                                       "the repair now.  "
                                       "If you click No, you can always return to "
                                       "this operation at "
                                       "a later time after you have checked your "
                                       "SRD files which "
                                       "have the ACCPL in the first panel of the "
                                       "status bar.  Just "
                                       "click Yes the next time.  We recommend that "
                                       "you attempt the "
                                       "repair at a later time.")}),
            Icon::Critical, Buttons::YesNo}) != Answer::Yes)
        return;
    // The listing built above is passed on to the repair. A failed repair ends here, without the
    // message that the file was rebuilt.
    if (!RepairCardFile(ctx_, cardFile, listing))
        return;
    ctx_.dialogs().beep();
    ctx_.dialogs().message(QStringLiteral("ACCPL Problem"),
                           QStringLiteral("Brelvano has re-built the data file.  You need to check "
                                          "the contents very carefully.  The damaged records were "
                                          "eliminated when the file was re-built."));
}

// Names the active year and location in the question, then empties the list behind a wait cursor
// and a progress display. Any answer but Yes returns before the removal starts.
void frmMainMenu::mnuRemoveAllFromACCPL_Click() {
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Empty Automatic Credit Card Payment List"),
            joined(crlf,
                   {QStringLiteral("This operation will remove all of your students and "
                                   "families from the ACCPL."),
                    QStringLiteral("In other words, the ACCPL will be empty for ") +
                        st.folders.CurrentYear + QStringLiteral(", Studio (Location) ") +
                        QString::number(st.folders.CurrentLocation) + QStringLiteral("."),
                    QString(),
                    QStringLiteral("It will not touch the ACCPL for any other year or studio."),
                    QString(),
                    QStringLiteral("It will NOT remove student/family credit card data from "
                                   "SRDs or FRDs."),
                    QString(), QStringLiteral("Is this what you want to do?")}),
            Icon::None, Buttons::YesNo, 2}) != Answer::Yes)
        return;
    // Declared outside the block so that the result survives it: the wait cursor and the busy
    // guard are gone before the completion message opens.
    bool done = false;
    {
        WaitCursor wait;
        BusyGuard busy(ctx_.busy);
        // The range is the sum of both record counts plus 10: 200 students and 80 families give 0
        // to 290. The extra 10 also keeps the range from being empty when there are no records.
        busy.setRange(0, st.files.StudentCount + st.files.FamilyCount + 10);
        done = RemoveAllFromCardList(ctx_, [&busy](int n) { busy.setProgress(n); });
    }
    if (done)
        OperationCompleteMessage(ctx_);
}

void frmMainMenu::mnuListAllCCclients_Click() {
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    // The clipboard is emptied before the question, so its former text is gone even if the user
    // answers No. The service pointer may be null, in which case only the list on screen is
    // produced.
    if (ctx_.services.clipboard)
        ctx_.services.clipboard->setText(QString());
    ctx_.dialogs().beep();
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("List of Credit Card Accounts"),
            joined(crlf, {QStringLiteral("About to display a list of all of your clients, both "
                                         "student and family, who have Credit Card information on "
                                         "file."),
                          QString(), QStringLiteral("These are not necessarily on your ACCPL."),
                          QString(),
                          QStringLiteral("The list will be automatically sent to Windows "
                                         "Clipboard.")}),
            Icon::None, Buttons::YesNo}) != Answer::Yes)
        return;
    const CardClients clients = ListCardClients(ctx_, CardFilePath(st));
    // On failure nothing is put into lst1, and the clipboard gets no new text after being cleared
    // above.
    if (!clients.ok) {
        ctx_.dialogs().message(
            MessageSpec{QStringLiteral("CC Problem"),
                        QStringLiteral("There appears to be a problem with your "
                                       "Credit Card List file.  You "
                                       "should display the list so that Brelvano "
                                       "can ckeck it's integrity.") +
                            crlf + QStringLiteral("Error ") + clients.error,
                        Icon::Exclamation, Buttons::OK});
        return;
    }
    QStringList items{QStringLiteral("     List of Credit Card Clients"), QStringLiteral(" ")};
    items << clients.items;
    // Sorted here although showCardList sorts again: the clipboard text is made from items first,
    // and showCardList sorts only its own copy.
    std::sort(items.begin(), items.end());
    if (ctx_.services.clipboard)
        ctx_.services.clipboard->setText(CardClientsClipboardText(items, crlf));
    showCardList(lst1, items);
}

// Three steps stand before the posting window: the version warning, the access check and the
// notice about the income category. A refusal at any of them returns at once, and this method
// itself posts nothing.
void frmMainMenu::mnuPostCreditCardPayments_Click() {
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("IMPORTANT WARNING!"),
            joined(crlf, {QStringLiteral("It is very important that you have the latest version "
                                         "of Brelvano for this Credit Card Operation."),
                          QString(), QStringLiteral("Have you checked our web site today?")}),
            Icon::Critical, Buttons::OKCancel, 2}) != Answer::OK)
        return;
    if (!requireAccess(ctx_, Operation::PostCreditCardPayments))
        return;
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Post Payment to ACCPL Accounts"),
            joined(crlf, {QStringLiteral("To post to all accounts (student and family) in your "
                                         "Automatic Credit Card Payment List (ACCPL),"),
                          QStringLiteral("you will need to select an Income Category.")}),
            Icon::None, Buttons::OKCancel, 2}) != Answer::OK)
        return;
    // The caller code "M" ties the return to returnedFromWorkWindow. The navigator is tested here
    // because itemAvailable lets an own action without a window name through even when there is no
    // navigator.
    if (ctx_.navigator)
        ctx_.navigator->open(this, QStringLiteral("frmGlobalCreditCards"), QStringLiteral("M"));
}

// Works in four stages: the explanation, the search for the restore point, a second question with
// its date and time, and the restore itself. A No or a missing restore point returns before
// GoBackToRestorePoint is called.
void frmMainMenu::mnuMostRecentRestorePoint_Click() {
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Return to A Restore Point"),
            joined(crlf,
                   {QStringLiteral("This operation will allow you to go back to the "
                                   "most recent "
                                   "Restore Point you created just prior to "
                                   "entering your latest "
                                   "Global Credit Card Payment."),
                    QString(),
                    QStringLiteral("You should be aware that if you do this, all income "
                                   "transactions and the resulting student and family account "
                                   "balances will revert to the moment in time when the "
                                   "Restore "
                                   "Point was created.  In addition, any student and family "
                                   "data "
                                   "entered or changed since that Restore Point will be lost."),
                    QString(),
                    QStringLiteral("You also need to be aware that Brelvano will "
                                   "delete all of the "
                                   "Credit Card Transaction Files that were created "
                                   "on the day of "
                                   "the Restore Point."),
                    QString(),
                    QStringLiteral("Would you like to start this process?  (You will have one "
                                   "additional opportunity to abort this operation as we "
                                   "proceed.)")}),
            Icon::None, Buttons::YesNo}) != Answer::Yes) {
        ctx_.dialogs().beep();
        return;
    }
    const QString where = st.folders.CurrentYear + QStringLiteral(", Location ") +
                          QString::number(st.folders.CurrentLocation) + QStringLiteral(".");
    const auto point = ReadRestorePoint(st, RestoreKind::Card);
    if (!point) {
        ctx_.dialogs().beep();
        // The folder test picks the wording: an existing restore folder without a card point is
        // reported differently from a folder that is not there. The variable where already ends in
        // a full stop, so both texts are complete.
        ctx_.dialogs().message(
            QStringLiteral("Restore Point Problem"),
            QFileInfo(RestorePointFolder(st)).isDir()
                ? QStringLiteral("Sorry, Brelvano can find no Credit Card Restore "
                                 "Point for ") +
                      where
                : QStringLiteral("Sorry, Brelvano can find no Restore Point for ") + where);
        return;
    }
    // The stored date is cut into pairs of characters: "090324" becomes "09-03-24". Anything past
    // the sixth character is dropped.
    const QString date = point->date.left(2) + QLatin1Char('-') + point->date.mid(2, 2) +
                         QLatin1Char('-') + point->date.mid(4, 2);
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("CC Restore Point Found"),
            joined(crlf,
                   {QStringLiteral("Brelvano found a Credit Card Restore Point dated ") + date +
                        QStringLiteral(" at ") + point->time + QStringLiteral("."),
                    QString(),
                    QStringLiteral("If you want to go back to that DATE and TIME, click YES."),
                    QStringLiteral("If not - you want to abort - click NO.")}),
            Icon::Question, Buttons::YesNo, 2}) != Answer::Yes) {
        ctx_.dialogs().beep();
        return;
    }
    QStringList removed;
    {
        WaitCursor wait;
        // A failed restore returns here, before the boxes that announce success. After a good one
        // the block ends, and with it the wait cursor, before those boxes open.
        if (!GoBackToRestorePoint(ctx_, RestoreKind::Card, &removed))
            return;
    }
    ctx_.dialogs().message(QStringLiteral("CC Restore Point"),
                           QStringLiteral("Your student, family and income data files have been "
                                          "restored to:") +
                               crlf + date + QStringLiteral(" at ") + point->time +
                               QStringLiteral("."));
    // The restore itself has succeeded by now; an empty list only means that no transaction files
    // were deleted, so it is not treated as an error.
    if (removed.isEmpty()) {
        ctx_.dialogs().message(QStringLiteral("Restore Point DONE"),
                               QStringLiteral("Brelvano found no Credit Card Transaction files "
                                              "dated ") +
                                   date + QStringLiteral("."));
        return;
    }
    QStringList names;
    // At most three names go into the box: of five deleted files the first three are listed,
    // without their folders. With fewer than three, mid(0, 3) returns them all.
    for (const QString& f : removed.mid(0, 3))
        names << QFileInfo(f).fileName();
    ctx_.dialogs().message(QStringLiteral("Credit Card Restore Point DONE"),
                           QStringLiteral("The following Credit Card Transaction Files have been "
                                          "deleted:") +
                               crlf + crlf + names.join(crlf));
}

} // namespace bv
