/*
 * Builds and runs the parts shared by the windows that enter or change a payment: the choice of
 * check, cash or charge, the money boxes, the list and the buttons. Free functions make the
 * controls and do the checks, and PaymentWindow joins them into one form. There a payment starts
 * with remaining_ equal to total_, and allocated() lowers it by each posted amount until nothing
 * is left. recorded_ is then set, and from that point a click on an option, the list or the
 * window's background closes the window and no longer changes the payment.
 */
#include "income/windows/paymentby.h"

#include "core/messages.h"
#include "core/unsavededit.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "income/categories.h"
#include "income/payments.h"
#include "income/transactions.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <algorithm>

namespace bv {

namespace {

// The TOTAL label's caption before an option is chosen and with each option.
const char* const TotalCaptions[] = {"TOTAL", "TOTAL Check", "TOTAL Cash", "TOTAL Charge"};

} // namespace

QLabel* MakeTotalLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // As wide as its longest caption from the start: choosing an option moves
    // neither the TOTAL box nor the window's edge.
    int width = 0;
    // The size hint follows the text, so each caption is put in and measured in turn. The measure
    // holds for the font the label has now; a font set later is not allowed for.
    for (const char* caption : TotalCaptions) {
        label->setText(QString::fromLatin1(caption));
        width = std::max(width, label->sizeHint().width());
    }
    // Measuring ends on "TOTAL Charge", so the neutral caption is put back.
    label->setText(QString::fromLatin1(TotalCaptions[0]));
    label->setMinimumWidth(width);
    return label;
}

// Keeps the grid's columns still while the labels change their text. The size policy makes the
// layout disregard the labels' own width, and the remaining amount gets a fixed minimum in its
// place.
void KeepColumnsSteady(QGridLayout* grid, int remainingColumn, QLabel* remaining,
                       std::initializer_list<QLabel*> others) {
    const auto steady = [](QLabel* label) {
        QSizePolicy p = label->sizePolicy();
        p.setHorizontalPolicy(QSizePolicy::Ignored);
        label->setSizePolicy(p);
    };
    steady(remaining);
    for (QLabel* label : others)
        steady(label);
    const QString widest = CurrencyText(Currency::fromUnits(-8000));
    // Room for minus eight thousand as CurrencyText writes it, plus the label's margins, indent
    // and 4 pixels to spare. With Qt's default margin of 0 and indent of -1 this is the text's
    // width plus 3 pixels.
    grid->setColumnMinimumWidth(remainingColumn,
                                remaining->fontMetrics().horizontalAdvance(widest) +
                                    2 * remaining->margin() + remaining->indent() + 4);
}

void MakePaymentBy(QWidget* parent, PaymentByControls& c) {
    c.fraPaymentBy = new QGroupBox(QStringLiteral("Payment by "), parent);
    c.fraPaymentBy->setObjectName(QStringLiteral("fraPaymentBy"));
    auto makeOption = [&c](const char* name, const char* caption) {
        // The group box is the parent of the three options, which makes choosing one release the
        // others. None is checked at first.
        auto* o = new QRadioButton(QString::fromLatin1(caption), c.fraPaymentBy);
        o->setObjectName(QString::fromLatin1(name));
        return o;
    };
    c.optCheck = makeOption("optCheck", "Check");
    c.optCash = makeOption("optCash", "Cash");
    c.optCharge = makeOption("optCharge", "Charge");
    c.cboCharge = new QComboBox(c.fraPaymentBy);
    c.cboCharge->setObjectName(QStringLiteral("cboCharge"));
    // CardKindMethod turns the position in this list into the payment method, so the order here
    // and the numbers there must change together.
    c.cboCharge->addItems({QStringLiteral("Visa"), QStringLiteral("MasterCard"),
                           QStringLiteral("Discover"), QStringLiteral("Amer Exp")});
    // Adding items to an empty list selects the first, so the choice is taken back after filling.
    // The list stays disabled until Charge is chosen.
    c.cboCharge->setCurrentIndex(-1);
    c.cboCharge->setEnabled(false);
    auto* options = new QHBoxLayout(c.fraPaymentBy);
    options->addWidget(c.optCheck);
    options->addWidget(c.optCash);
    options->addWidget(c.optCharge);
    options->addWidget(c.cboCharge);
}

// Puts the reference box, card list, TOTAL caption and stored method in step with the chosen
// option. The method is written through the reference passed in, so the caller's transaction
// changes at once.
void ChoosePaymentOption(PaymentOption option, QLineEdit* reference, QComboBox* cards,
                         QLabel* totalLabel, int16_t& method) {
    switch (option) {
    case PaymentOption::Cash:
        // Cash needs no reference from the user: the word itself is filled in and locked. The
        // other two options clear the box, or "Cash" would stay behind as a check's or card's
        // reference.
        reference->setText(QStringLiteral("Cash"));
        reference->setEnabled(false);
        cards->setEnabled(false);
        method = Cash;
        totalLabel->setText(QString::fromLatin1(TotalCaptions[2]));
        break;
    case PaymentOption::Check:
        reference->setEnabled(true);
        reference->clear();
        cards->setEnabled(false);
        method = Check;
        totalLabel->setText(QString::fromLatin1(TotalCaptions[1]));
        break;
    case PaymentOption::Charge:
        reference->setEnabled(true);
        reference->clear();
        // Enabled before it gets the focus, since a disabled list cannot take it.
        cards->setEnabled(true);
        cards->setFocus();
        // A charge counts as Visa until a card is picked from the list.
        method = Visa;
        totalLabel->setText(QString::fromLatin1(TotalCaptions[3]));
        break;
    }
}

// Positions 0 to 2 are used as the method itself, and from 3 on the result is AmericanExpress,
// whose value does not follow on. A negative index would pass through unchanged, so the caller has
// to stop it first.
int16_t CardKindMethod(int index) {
    return static_cast<int16_t>(index < 3 ? index : AmericanExpress);
}

ControlHandlers PaymentMoneyBox(AppContext& ctx, QLineEdit* box, std::function<void()> help,
                                ControlHandlers own) {
    // Replaces whatever key handler the caller passed; the caller's other handlers are kept.
    own.keyPress = EnterMovesOn();
    return MoneyBox(ctx, box, std::move(help), EntryBoxHandlers(box, std::move(own)));
}

// Checks the total while it is being typed. Text that cannot be read as a total is emptied with a
// beep and gives zero, so the caller cannot tell a refused entry from a zero one by the result.
Currency TotalBoxChange(AppContext& ctx, QLineEdit* totalBox) {
    const auto value = PaymentTotalTyped(totalBox->text());
    if (!value) {
        ctx.dialogs().beep();
        // Without the blocker, clear() would report a text change and could bring the caller back
        // in here.
        const QSignalBlocker quiet(totalBox); // emptying is no new entry
        totalBox->clear();
    }
    return value.value_or(Currency());
}

// Checks the finished total when the box is left, where TotalBoxChange looks at each state of the
// typing. True lets the user go on, and an empty box passes so that it can be left without an
// entry.
bool TotalBoxLeft(AppContext& ctx, QLineEdit* totalBox) {
    if (totalBox->text().isEmpty() || PaymentTotal(totalBox->text()))
        return true;
    ctx.dialogs().beep();
    {
        const QSignalBlocker quiet(totalBox); // emptying is no new entry
        totalBox->clear();
    }
    totalBox->setFocus();
    return false;
}

// Yes or OK accepts the total. No empties the box and returns to it, while Cancel returns to it
// with the typed amount still there. The buttons passed in decide which of these answers the user
// can give.
bool LargeTotalConfirmed(AppContext& ctx, QLineEdit* totalBox, Currency total,
                         platform::Buttons buttons) {
    platform::MessageSpec question{QStringLiteral("Check Amount?"),
                                   QStringLiteral("Check Amount is ") + total.toGrouped2() +
                                       QStringLiteral(".") + ctx.state.CrLf +
                                       QStringLiteral("Are you sure?"),
                                   platform::Icon::None, buttons};
    // Esc and the close box go back to the total, asked again when it is left again.
    question.escape = platform::Answer::Cancel;
    const platform::Answer a = ctx.dialogs().message(question);
    if (a == platform::Answer::Yes || a == platform::Answer::OK)
        return true;
    if (a == platform::Answer::No)
        totalBox->clear();
    totalBox->setFocus();
    return false;
}

// The result is true for Yes alone, so closing the question in another way does not save.
bool SaveWithoutReference(AppContext& ctx) {
    return ctx.dialogs().message(platform::MessageSpec{
               QStringLiteral("Have You Forgotten Something?"),
               QStringLiteral("You have not entered a Check/Charge Reference.  Save anyway?"),
               platform::Icon::None, platform::Buttons::YesNo, 1, true}) == platform::Answer::Yes;
}

// Fills in the three buttons and ties them to the caller's handlers. These stay connected as long
// as the controls live, so what they capture must live as long too.
void MakePaymentButtons(QWidget* parent, PaymentButtons& b, const QString& saveTip,
                        const PaymentHandlers& handlers) {
    b.cmdSave = MakeButton(parent, QStringLiteral("cmdSave"), QStringLiteral("&Save"), saveTip,
                           handlers.save);
    b.cmdEscape = MakeButton(parent, QStringLiteral("cmdEscape"), QStringLiteral("Esc"), QString(),
                             handlers.escape);
    b.cmdHelp = MakeButton(parent, QStringLiteral("cmdHelp"), QStringLiteral("Help"), QString(),
                           handlers.help);
    // The cancel button: Esc presses it.
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), parent), &QShortcut::activated,
                     parent, handlers.escape);
}

void MakePaymentChangeControls(QWidget* parent, PaymentChangeControls& c, const QString& listTip,
                               std::function<void(int row)> dblClick,
                               const PaymentHandlers& handlers) {
    // The heading is laid out with spaces over the list, so both need a font of equal letter
    // widths for the columns to meet.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    c.Label2 = MakeLabel(
        parent, QStringLiteral("Label2"),
        QStringLiteral("  Total Payment  Reference                 Memo              Amount"));
    c.Label2->setFont(fixed);
    c.txtCheckAmnt = MakeTextBox(
        parent, QStringLiteral("txtCheckAmnt"),
        QStringLiteral(" Enter New Total Payment (To Void This Payment, Do NOT Change This Box "));
    c.txtCheckAmnt->setMaxLength(8); // "8,000.00"
    c.txtReference = MakeTextBox(parent, QStringLiteral("txtReference"));
    c.txtReference->setMaxLength(16);
    c.txtMemo = MakeTextBox(parent, QStringLiteral("txtMemo"));
    c.txtMemo->setMaxLength(12);
    c.txtPayment =
        MakeTextBox(parent, QStringLiteral("txtPayment"),
                    QStringLiteral(" Enter The New Amount (To Delete The Payment, Enter Zero) "));
    c.txtPayment->setMaxLength(8);
    // Each box shows its whole field: a card's 16-digit reference reads from
    // its first digit, and the boxes that take letters hold them in capitals.
    for (QLineEdit* box : {c.txtCheckAmnt, c.txtPayment})
        ShowWholeField(box, box->maxLength());
    // The widths are taken from maxLength(), so the limits above have to be set first: 16 letters
    // for the reference and 12 for the memo.
    for (QLineEdit* box : {c.txtReference, c.txtMemo})
        ShowWholeField(box, box->maxLength(), FieldLetters::Capitals);

    c.lstBalWindow = MakeList(parent, QStringLiteral("lstBalWindow"), listTip);
    c.lstBalWindow->setFont(fixed);
    c.lstBalWindow->setMinimumWidth(twipsToPixels(4600));
    // The connection copies this pointer and so does not hold on to c, which is passed in by
    // reference.
    QListWidget* list = c.lstBalWindow;
    QObject::connect(list, &QListWidget::itemDoubleClicked, parent,
                     [list, dblClick](QListWidgetItem* item) { dblClick(list->row(item)); });
    c.lblTrans = MakeLabel(parent, QStringLiteral("lblTrans"));
    c.lblTodayDate = MakeLabel(parent, QStringLiteral("lblTodayDate"));

    MakePaymentButtons(parent, c, QStringLiteral(" Save The Changes "), handlers);
}

// Takes the boxes as they read now, together with the chosen line and the date. The amounts are
// still text here and have not been checked.
ShownPaymentChange PaymentChangeControls::shownChange() const {
    return {{txtCheckAmnt->text(), txtReference->text(), txtMemo->text(), txtPayment->text()},
            ControlEvents::ChosenLine(lstBalWindow),
            lblTodayDate->text()};
}

void PaymentChangeControls::refuseTotal(AppContext& ctx, const QString& accepted) {
    ctx.dialogs().beep();
    {
        const QSignalBlocker quiet(txtCheckAmnt); // put back, not typed
        txtCheckAmnt->setText(accepted);
    }
    txtCheckAmnt->setFocus();
    // The restored amount is selected so that the next key replaces it.
    txtCheckAmnt->selectAll();
}

bool LeaveUnsavedPaymentChange(AppContext& ctx, const std::function<void()>& save) {
    return SettleUnsavedEdit(ctx, QStringLiteral("Change Not Saved"),
                             QStringLiteral("change to the payment"), [&save] {
                                 save(); // leaves when saved, else stays as typed
                                 return false;
                             });
}

// --- the payment windows ---------------------------------------------------------

PaymentWindow::PaymentWindow(AppContext& ctx, const QString& name, const QString& title,
                             QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    setObjectName(name);
    setWindowTitle(title);
    // Has to exist before buildPaymentControls, which attaches handlers to it.
    events_ = new ControlEvents(this, ctx_);
}

// Makes the common controls, connects them and lays them out. The money boxes get their handlers
// separately, through attachMoneyBox. The headings are returned because they are not members,
// except the total label, which is kept to change its caption.
PaymentWindow::Headings PaymentWindow::buildPaymentControls(const Texts& t) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Headings h;

    MakePaymentBy(this, *this);
    // clicked is sent for the user's own choice and not when code checks a button, so setting an
    // option from code does not run these handlers.
    connect(optCheck, &QRadioButton::clicked, this, [this] { optCheck_Click(); });
    connect(optCash, &QRadioButton::clicked, this, [this] { optCash_Click(); });
    connect(optCharge, &QRadioButton::clicked, this, [this] { optCharge_Click(); });
    // activated is likewise sent when the user picks a card, even the one already shown, and not
    // for setCurrentIndex.
    connect(cboCharge, &QComboBox::activated, this, [this](int i) { cboCharge_Click(i); });

    h.total = totalLabel_ = MakeTotalLabel(this, t.totalName);
    txtCheckAmnt = MakeTextBox(this, QStringLiteral("txtCheckAmnt"),
                               QStringLiteral(" Enter The Total Amount Of The Payment "));
    h.reference = MakeLabel(this, t.referenceHeadName, t.referenceHead);
    txtReference = MakeTextBox(this, QStringLiteral("txtReference"), t.referenceTip);
    txtReference->setMaxLength(16);
    // A card's or a check's 16 letters read whole, from the first.
    ShowWholeField(txtReference, txtReference->maxLength(), FieldLetters::Capitals);
    lblRemaining = MakeLabel(this, QStringLiteral("lblRemaining"));
    h.memo = MakeLabel(this, t.memoHeadName, QStringLiteral("Memo                    Amount"));
    txtMemo = MakeTextBox(this, QStringLiteral("txtMemo"), t.memoTip);
    txtMemo->setMaxLength(12);
    txtPayment = MakeTextBox(this, QStringLiteral("txtPayment"),
                             QStringLiteral(" Enter Amount Of Payment To A Category "));
    txtPayment->setMaxLength(9); // "-1,234.56"
    for (QLabel* heading : {h.reference, h.memo})
        heading->setFont(fixed);

    lstBalWindow = MakeList(this, QStringLiteral("lstBalWindow"),
                            QStringLiteral(" Double-Click The Category "));
    lstBalWindow->setFont(fixed);
    lstBalWindow->setMinimumWidth(twipsToPixels(4600));
    connect(lstBalWindow, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lstBalWindow_DblClick(lstBalWindow->row(item)); });
    // The list takes its own mouse presses, so the window's mousePressEvent does not see them.
    // This lets a press on a line close a recorded payment too.
    connect(lstBalWindow, &QListWidget::itemPressed, this, [this] { closeIfRecorded(); });
    Label3 = MakeLabel(this, QStringLiteral("Label3"));
    lblIncDate = MakeLabel(this, QStringLiteral("lblIncDate"), QString(),
                           QStringLiteral(" Payment Will Be Dated "));

    MakePaymentButtons(this, *this, QString(),
                       {.save = [this] { cmdSave_Click(); },
                        .escape = [this] { cmdEscape_Click(); },
                        .help = [this] { cmdHelp_Click(); }});
    // Enter moves on; Space on the highlighted line chooses it as a double-click does.
    events_->attach(lstBalWindow, {.keyPress = EnterMovesOn(), .choose = [this] {
                                       lstBalWindow_DblClick(ControlEvents::ChosenLine(lstBalWindow));
                                   }});
    // Leaving the card list goes to the TOTAL box.
    events_->attach(cboCharge, {.lostFocus = [this] { txtCheckAmnt->setFocus(); }});
    // The desktop's Enter chooses an option; then Enter moves on as Tab does
    // (Charge has already given the keys to the card list). Once the payment
    // is recorded, Enter on an option closes the window as a click does.
    for (QRadioButton* option : {optCheck, optCash, optCharge})
        events_->attach(option, {.keyPress = [this](int code) {
                                     // Closing is tried first, and when it succeeds the focus is
                                     // not moved in a window that is going away.
                                     return code == 13 && (closeIfRecorded() || EnterMovesOn()(code));
                                 }});

    // Row 6 is left empty and Label3 is not placed here.
    grid_ = new QGridLayout(this);
    grid_->addWidget(fraPaymentBy, 0, 0, 1, 3);
    grid_->addWidget(h.total, 0, 3);
    grid_->addWidget(txtCheckAmnt, 0, 4);
    grid_->addWidget(h.reference, 1, 0, 1, 3);
    grid_->addWidget(txtReference, 2, 0);
    grid_->addWidget(lblRemaining, 2, 2);
    grid_->addWidget(h.memo, 3, 0, 1, 3);
    grid_->addWidget(txtMemo, 4, 0);
    grid_->addWidget(txtPayment, 4, 1);
    grid_->addWidget(cmdSave, 2, 4);
    grid_->addWidget(cmdEscape, 3, 4);
    grid_->addWidget(cmdHelp, 4, 4);
    grid_->addWidget(lstBalWindow, 5, 0, 1, 5);
    grid_->addWidget(lblIncDate, 7, 0, 1, 5);
    SetTabOrder({optCheck, optCash, optCharge, cboCharge, txtCheckAmnt, txtReference, txtMemo,
                 txtPayment, lstBalWindow, cmdSave, cmdEscape, cmdHelp});
    return h;
}

void PaymentWindow::attachMoneyBox(QLineEdit* box, ControlHandlers own) {
    events_->attach(box, PaymentMoneyBox(ctx_, box, [this] { HelpEnteringPayment(ctx_); },
                                         std::move(own)));
}

void PaymentWindow::cboCharge_Click(int index) {
    // Once the payment is recorded the click closes the window and the method stays as posted. A
    // negative index means that no card is chosen.
    if (closeIfRecorded() || index < 0)
        return;
    transaction_.Method = CardKindMethod(index);
}

void PaymentWindow::cmdHelp_Click() {
    showHelpEnteringPayment();
}

void PaymentWindow::showHelpEnteringPayment() {
    HelpEnteringPayment(ctx_);
    // Help starts the amount over: no line stays chosen and the box is emptied.
    ChooseNoLine(lstBalWindow);
    txtPayment->clear();
    // Save refused: the amount is typed again, where the help emptied it.
    if (saving_)
        txtPayment->setFocus();
}

// False means that the window has been closed, so the caller should do nothing more with the
// payment.
bool PaymentWindow::choosePaymentOption(PaymentOption option) {
    if (closeIfRecorded())
        return false;
    ChoosePaymentOption(option, txtReference, cboCharge, totalLabel_, transaction_.Method);
    return true;
}

// Handlers call this first and stop when it returns true, as the window is then closing.
bool PaymentWindow::closeIfRecorded() {
    if (!recorded_)
        return false;
    closeWindow();
    return true;
}

bool PaymentWindow::referenceGivenOrWaived() {
    // The order spares the user a needless question: it is put just when the payment is not cash
    // and the reference is empty.
    if (optCash->isChecked() || !txtReference->text().isEmpty() || SaveWithoutReference(ctx_))
        return true;
    txtReference->setFocus();
    return false;
}

// Copies the entries into the transaction before it is posted. TotalPaid gets the whole total and
// not the part being posted; amount serves to show the tax split in Label3.
void PaymentWindow::takeEntries(Currency amount, const QString& rate) {
    transaction_.Reference = txtReference->text();
    transaction_.TotalPaid = total_;
    transaction_.Memo = txtMemo->text();
    Label3->setText(TaxSplitText(SplitTax(amount, rate), rate));
}

// Starts the sharing out afresh, with the full total still to be given to categories.
void PaymentWindow::wholeTotalLeft() {
    remaining_ = total_;
    lblRemaining->setText(CurrencyText(remaining_));
}

// Takes one posted amount off the rest and tells whether the payment is complete. From a total of
// 100.00, posting 60.00 leaves 40.00 and returns false; posting 40.00 more leaves zero, sets
// recorded_ and returns true.
bool PaymentWindow::allocated(Currency amount) {
    remaining_ -= amount;
    lblRemaining->setText(CurrencyText(remaining_));
    // The card is fixed with the first posted amount, so the parts of one payment keep the same
    // card.
    cboCharge->setEnabled(false);
    if (remaining_ > Currency()) {
        // takeEntries reads the total and the reference again for each part, so both are locked
        // while a rest remains. The memo can differ from part to part.
        txtCheckAmnt->setEnabled(false);
        txtReference->setEnabled(false);
        txtMemo->clear();
        txtMemo->setFocus();
        // The next amount is typed afresh, never onto the one just posted.
        txtPayment->clear();
        setWindowTitle(CurrencyText(remaining_) +
                       QStringLiteral(" Unallocated Balance - Enter an Additional Payment"));
        return false;
    }
    recorded_ = true;
    setWindowTitle(QStringLiteral("This Payment Has Been Recorded"));
    // Save is disabled so that the payment is not posted twice. The focus is set afterwards,
    // because disabling the button that has it would send it on to another control.
    cmdSave->setEnabled(false);
    cmdEscape->setFocus();
    return true;
}

void PaymentWindow::closeEvent(QCloseEvent* event) {
    // Qt must not close the window on its own, so the event is refused and the Esc button's
    // handler decides.
    event->ignore();
    cmdEscape_Click();
}

void PaymentWindow::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    // Comes last because it may close the window, after which nothing here should use it.
    closeIfRecorded();
}

} // namespace bv
