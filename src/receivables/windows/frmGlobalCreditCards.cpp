/*
 * Posts credit card payments for one income category to all the accounts that owe something in it.
 * The user picks a category from the list, and its row starts a single long method that checks the
 * year, prepares the printer, asks for confirmation, settles what happens to a batch file already
 * made today, makes a restore point, posts and prints. The order matters: nothing is deleted or
 * posted before the restore point exists. The shared handOver.ModeCode is set only for a run that
 * deletes the day's files and is cleared afterwards. The ways out after the confirmation lead
 * through Leave, which hides the window and hands control back to the navigator.
 */
#include "receivables/windows/frmGlobalCreditCards.h"

#include "core/busyindicator.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "core/windows/windowtables.h"
#include "income/cardbatch.h"
#include "receivables/eftrun.h"
#include "receivables/restorepoint.h"
#include "records/cardonfile.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

// Serves as object name, as registration key and as the name given to leaveTo, so all three have
// to stay the same.
const QString WindowName = QStringLiteral("frmGlobalCreditCards");

} // namespace

// Only builds the controls; the categories are filled in by Form_Load.
frmGlobalCreditCards::frmGlobalCreditCards(AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("Global Posting Credit Card Payments"));
    events_ = new ControlEvents(this, ctx_);
    Label1 = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Double-Click A Category"));
    Label1->setAlignment(Qt::AlignCenter);
    lstBalWindow = MakeList(this, QStringLiteral("lstBalWindow"),
                            QStringLiteral(" Double-Click The Category "));
    lstBalWindow->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstBalWindow->setMinimumSize(twipsToPixels(3600), twipsToPixels(3300));
    // The double-clicked item is turned into its row number, because the posting works by row.
    connect(lstBalWindow, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { PostGlobalCardPayments(lstBalWindow->row(item)); });
    // The keyboard way in. currentRow is -1 when no row is current; PostGlobalCardPayments turns
    // that away.
    events_->attach(lstBalWindow, {.choose = [this] {
                                       PostGlobalCardPayments(lstBalWindow->currentRow());
                                   }});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(lstBalWindow);
    // The window has no Esc button: the key leaves it as its close box does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { Leave(); });
}

// The factory runs when the navigator wants the window, and loads it before handing it over. It
// keeps a reference to ctx, which must therefore outlive the registration.
void frmGlobalCreditCards::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(WindowName, [&ctx] {
        auto* w = new frmGlobalCreditCards(ctx);
        w->Form_Load();
        return w;
    });
}

void frmGlobalCreditCards::Form_Load() {
    const IncomeCategories categories = ReadIncomeCategories(IncomeCategoryFilePath(ctx_.state));
    // Emptied first, so that loading again does not double the rows. The names count from 1 and
    // the rows from 0: row 0 shows names[1].
    lstBalWindow->clear();
    for (int c = 1; c <= IncomeCategories::Count; ++c)
        lstBalWindow->addItem(categories.names[c]);
    // The twenty categories show without scrolling: the list is taller than its
    // twips where its lines need it, and the window with it.
    lstBalWindow->setMinimumHeight(std::max(
        twipsToPixels(3300),
        lstBalWindow->sizeHintForRow(0) * lstBalWindow->count() + 2 * lstBalWindow->frameWidth()));
    // The first call sets the width and a starting height; the second raises the height if the
    // layout needs more. With 20 rows of 18 pixels and a frame of 1, for instance, the list alone
    // asks for 362 pixels.
    resize(twipsToPixels(4200), twipsToPixels(4200));
    resize(width(), std::max(height(), sizeHint().height()));
    // Comes after the final size is known, since the position depends on it.
    centreOnScreen(this, 660);
}

// Runs the whole operation for one row of the list. Up to the restore point each refusal ends it
// with no payment posted. A refused practice year leaves the list open for another choice; a
// printer that is not prepared leaves the window open with its list hidden; the later exits close
// the window through Leave.
void frmGlobalCreditCards::PostGlobalCardPayments(int row) {
    ProgramState& st = ctx_.state;
    // Covers -1 from an empty choice, and protects the item(row) call below, which would return
    // null for a row out of range.
    if (row < 0 || row >= lstBalWindow->count())
        return;
    const QString crlf = st.CrLf;
    const CardRunSpec spec = CardRunSpecFor(ctx_, row, lstBalWindow->item(row)->text());
    // Trimmed and compared without regard to case, so " t" counts as "T". Only that kind gets the
    // wording about apportioning; the others get a dashed line. The text merely informs: the
    // posting works from spec itself.
    const QString kind = spec.categoryFile.kinds[spec.category].trimmed();
    const QStringList apportion =
        kind.compare(QLatin1String("T"), Qt::CaseInsensitive) != 0
            ? QStringList{QString(105, QLatin1Char('-'))}
        : spec.apportion
            ? QStringList{QStringLiteral("Because the Apportion Prompt is ON, Brelvano will "
                                         "apportion the payments"),
                          QStringLiteral("to the appropriate classes.")}
            : QStringList{QStringLiteral("Because the Apportion Prompt is OFF, Brelvano will not "
                                         "apportion the payments"),
                          QStringLiteral("to any classes.")};
    // Checked before the list is hidden, so the window stays usable after the message.
    if (st.folders.CurrentYear == QLatin1String("0000-00")) {
        ctx_.dialogs().message(QStringLiteral("Practice Year Problem"),
                               QStringLiteral("The practice year does not have the Automatic "
                                              "Credit Card Payment operation."));
        return;
    }
    // From here on a second double-click cannot start another run while the dialogs are up.
    lstBalWindow->hide();
    // Set up before anything is posted, so a refusal here costs nothing; the same object prints
    // the reports at the end.
    PrintSupport print(ctx_);
    if (!print.PrepareJob(printjob::CardPaymentRun, QStringLiteral("Courier New  or  Condensed"),
                          8))
        return; // the list stays hidden until the window is closed
    const QString cardFile = CardFilePath(st);
    // Whole records only: the integer division drops an incomplete one at the end, so a file of
    // three records and a few bytes gives 3. A file that does not exist has size 0 and gives 0.
    // The figure is used only as the end of the progress range.
    const int cards = static_cast<int>(QFileInfo(cardFile).size() / CreditCardOnFile::Length);
    ctx_.dialogs().beep();
    // Read once and passed on to the file names, the posting and the reports, so these keep one
    // date even if the run passes midnight.
    const QDate day = ctx_.clock().today();
    const CardBatchFiles files = CardBatchFilesOfDay(st, day);
    const QString location = QString::number(st.folders.CurrentLocation);
    QStringList text{QStringLiteral("Brelvano is ready to post credit card payments to all "
                                    "ACCPL Accounts with "
                                    "a balance due"),
                     QStringLiteral("in the ") + spec.name +
                         QStringLiteral(" Category who are active in Studio ") + location +
                         QStringLiteral(" of ") + st.folders.CurrentYear +
                         QStringLiteral(".  It will post a payment"),
                     QStringLiteral("equal to the amount that is currently due for ") + spec.name +
                         QStringLiteral(".  If there is no amount due, then"),
                     QStringLiteral("Brelvano will not post a payment.  So you must have "
                                    "posted charges to ") +
                         spec.name + QStringLiteral("!"),
                     QString(),
                     QStringLiteral("It will also create the CC Transaction File that you can "
                                    "upload to Smart "
                                    "Payment Solutions."),
                     QStringLiteral("Filename: ") + files.batch,
                     QString(),
                     QStringLiteral("Make sure that you checked expiration dates and "
                                    "eliminated those that are "
                                    "outdated!"),
                     QString()};
    text << apportion;
    // The transactions carry the income date; the batch file's name carries today.
    text << QString() << QStringLiteral("Make sure that your printer is On.") << QString()
         << RunDateLines(QStringLiteral("CC"), QStringLiteral("CC Transaction File"),
                         st.incomeDate(), day)
         << QString() << QString()
         << QStringLiteral("DO YOU WANT TO POST THE Credit Card PAYMENTS NOW?");
    // Only Yes goes on; any other answer beeps and leaves, without the abort message, as nothing
    // has been started.
    if (ctx_.dialogs().message(
            MessageSpec{QStringLiteral("Important - Brelvano Is Ready To Post - Please Read "
                                       "and Confirm!"),
                        text.join(crlf), Icon::None, Buttons::YesNo, 2}) != Answer::Yes) {
        ctx_.dialogs().beep();
        Leave();
        return;
    }

    // Must start as false, because DayFileDecision writes to it only when the deletion has been
    // confirmed.
    bool deleteDayFiles = false;
    if (!DayFileDecision(deleteDayFiles)) {
        Aborted();
        Leave();
        return;
    }
    ctx_.dialogs().message(QStringLiteral("Restore Point"),
                           QStringLiteral("Brelvano is making a \"restore "
                                          "point\" for your Student, Family, and "
                                          "Income Transaction files.") +
                               crlf + QStringLiteral("See Appendix N."));
    // Declared outside the block so that the reports can use it after the wait cursor and the
    // progress display have ended.
    CardRunResult result;
    {
        WaitCursor wait;
        // If the restore point cannot be made, the run ends here, with the day's files and the
        // accounts as they were.
        if (!MakeRestorePoint(ctx_, RestoreKind::Card, ctx_.clock().now())) {
            Leave();
            return;
        }
        // The deletion agreed to earlier is carried out only now, behind the restore point.
        if (deleteDayFiles) {
            // Stays set throughout PostCardRun and goes back to 0 right after it, so code reading
            // the shared state meanwhile sees 66.
            st.handOver.ModeCode = 66;
            QFile::remove(files.batch);
            QFile::remove(files.copy);
            ctx_.dialogs().message(QStringLiteral("Done!"),
                                   QStringLiteral("CC Transaction Files dated ") +
                                       legacy::formatDate(day, QStringLiteral("mm-dd-yy")) +
                                       QStringLiteral(" have been deleted."));
        }
        // Its scope ends with the block, before the reports. The progress callback holds a
        // reference to it and so may be used only during the PostCardRun call.
        BusyGuard busy(ctx_.busy);
        busy.setRange(0, cards);
        result = PostCardRun(ctx_, spec, cardFile, day, [&busy](int n) { busy.setProgress(n); });
    }
    // Cleared whether or not the run succeeded, so that the value does not reach a later
    // operation.
    st.handOver.ModeCode = 0;
    // Three outcomes: a complete run prints and reports its count; one that stopped after, say, 12
    // payments prints those 12 without any "Done" message; one that stopped before the first
    // prints nothing.
    if (result.ok) {
        PrintCardRunReports(ctx_, print, spec, result, day);
        ctx_.dialogs().message(QStringLiteral("Done"),
                               QStringLiteral("Brelvano has just posted ") +
                                   QString::number(result.count) +
                                   QStringLiteral(" Credit Card Payemnts."));
        OperationCompleteMessage(ctx_);
    } else if (result.count > 0) {
        PrintCardRunReports(ctx_, print, spec, result,
                            day); // what was posted before the stop
    }
    Leave();
}

// Returns true to go on and false to give up the run. It asks and records the answer but touches
// no file itself. With no earlier transactions it returns true at once; Yes then OK returns true
// with deleteDayFiles set; No then OK returns true with the flag untouched, so the new
// transactions are added; any Cancel returns false.
bool frmGlobalCreditCards::DayFileDecision(bool& deleteDayFiles) {
    ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    const QDate day = ctx_.clock().today();
    const QString date = legacy::formatDate(day, QStringLiteral("mm-dd-yy"));
    st.handOver.ModeCode = 0;
    // QFileInfo gives size 0 for a file that does not exist, so a missing and an empty file both
    // pass without a question.
    if (QFileInfo(CardBatchFilesOfDay(st, day).batch).size() <= 0)
        return true;
    const Answer decision = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Credit Card Serious Warning"),
        QStringList{QStringLiteral("IMPORTANT DECISION . . . . "), QString(),
                    QStringLiteral("There is already a file containing CC Transactions "
                                   "for today, ") +
                        date + QStringLiteral("."),
                    QString(),
                    QStringLiteral("Do you want Brelvano to delete that file containing today's CC "
                                   "Transactions?"),
                    QString(),
                    QStringLiteral("If you do, click YES.  You will lose your record of those "
                                   "transactions!"),
                    QStringLiteral("   Most probably you do NOT want to delete the file."),
                    QString(), QStringLiteral("If you click NO, you will NOT delete the file."),
                    QStringLiteral("   You will be able to add these transactions to the ones "
                                   "currently in the file."),
                    QString(),
                    QStringLiteral("If you are not 100% certain what to do, Cancel this opertion.")}
            .join(crlf),
        Icon::Critical, Buttons::YesNoCancel, 2});
    if (decision == Answer::Cancel)
        return false;
    if (decision == Answer::Yes) {
        // Deleting needs a second consent. Declining it gives up the whole run; it does not fall
        // back to adding to the file.
        if (ctx_.dialogs().message(MessageSpec{
                QStringLiteral("Credit Card Operation"),
                QStringList{QStringLiteral("Brelvano is about to delete a CC File containing CC "
                                           "Transactions"),
                            QStringLiteral("dated ") + date + QStringLiteral("."), QString(),
                            QStringLiteral("Are you certain that this is Ok?")}
                    .join(crlf),
                Icon::Critical, Buttons::OKCancel, 2}) != Answer::OK)
            return false;
        deleteDayFiles = true;
        return true;
    }
    // Reached when the answer was No: keeping the file also has to be confirmed, and Cancel ends
    // the run here too.
    return ctx_.dialogs().message(
               MessageSpec{QStringLiteral("Credit Card Operation"),
                           QStringLiteral("Brelvano will add the new CC Transactions to the "
                                          "ones already in "
                                          "the ") +
                               crlf + date + QStringLiteral(" CC Transaction File."),
                           Icon::Critical, Buttons::OKCancel, 2}) == Answer::OK;
}

// Tells the user and clears the mode, but leaves the window open; the caller follows it with
// Leave.
void frmGlobalCreditCards::Aborted() {
    ctx_.dialogs().beep();
    ctx_.dialogs().message(QStringLiteral("CC Operation Aborted"),
                           QStringLiteral("You have just aborted this CC Global Payment process."));
    ctx_.state.handOver.ModeCode = 0;
}

void frmGlobalCreditCards::Leave() {
    if (leaving_)
        return;
    // Set before hide and leaveTo, so a close event that arrives during either finds the work
    // under way and does not start it again.
    leaving_ = true;
    hide();
    // Without a navigator the window is simply hidden.
    if (Navigator* nav = ctx_.navigator)
        nav->leaveTo(WindowName, QStringLiteral("M"), QStringLiteral("M"));
}

// The event is refused so that Qt does not close the window on its own; Leave hides it and tells
// the navigator. During a leave already under way, only the refusal remains.
void frmGlobalCreditCards::closeEvent(QCloseEvent* event) {
    event->ignore();
    Leave();
}

} // namespace bv
