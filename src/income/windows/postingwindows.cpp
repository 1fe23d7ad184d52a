/*
 * Runs the shared part of the windows that post one amount to one category of an account. The
 * constructor only names the window and makes its event hub; the controls exist once a derived
 * window has called buildPostingControls, which must come before showAmount or a click on the
 * close box. Text typed in the amount box becomes ChargeAmount when the box loses the focus, and
 * amountNoFigure_ marks text that could not be read. The Esc button, the Esc key and the close box
 * run one handler, and leave passes control on through LeavePostingWindow.
 */
#include "income/windows/postingwindows.h"

#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/incomedatelabel.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "income/categories.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

namespace bv {

void LeavePostingWindow(AppContext& ctx, const QString& windowName, bool backToLedger) {
    ProgramState& st = ctx.state;
    Navigator* nav = ctx.navigator;
    if (!nav)
        return;
    const bool fromLedger = st.handOver.CallerCode2 == QLatin1String("Ledger");
    // fromLedger was read before CallerCode2 is cleared here, so the test below still sees where
    // the window was opened from, and this case goes on to its else branch and the record window.
    if (fromLedger && !backToLedger) {
        nav->unload(QStringLiteral("frmAcctLedger"));
        st.handOver.CallerCode2.clear();
    }
    if (fromLedger && backToLedger) {
        const QString ledger = QStringLiteral("frmAcctLedger");
        // The old ledger goes before the navigator is asked for one, so that the window shown is
        // built anew with the posting in it. If none comes back, the posting window is still
        // unloaded below.
        nav->unload(ledger);
        st.handOver.CallerCode2.clear();
        if (QWidget* w = nav->window(ledger)) {
            w->show();
            w->raise();
            w->activateWindow();
        }
    } else {
        // Any CallerCode other than "S", an empty one too, leads to the family window.
        nav->returnToCaller(st.handOver.CallerCode == QLatin1String("S") ? QStringLiteral("S")
                                                                        : QStringLiteral("F"));
    }
    // The posting window goes last, after the window that follows it has been dealt with.
    nav->unload(windowName);
}

void FillBalanceList(AppContext& ctx, QListWidget* list) {
    const CategoryLines lines = BuildCategoryLines(ctx);
    list->clear();
    // Entry 0 of the lines is unused, so list row 0 holds category 1 and a double-click on row 4
    // means category 5.
    for (int n = 1; n <= 20; ++n)
        list->addItem(lines.lines[n]);
    ChooseNoLine(list);
}

PostingWindow::PostingWindow(AppContext& ctx, const QString& name, const QString& title,
                             QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    // leave() hands this object name to the navigator for unloading, so it must be the name the
    // navigator knows the window by.
    setObjectName(name);
    setWindowTitle(title);
    events_ = new ControlEvents(this, ctx_);
}

void PostingWindow::txtCharge_LostFocus() {
    const auto amount = Currency::parseAmount(txtCharge->text(), shownAmount_);
    // With "12abc" in the box the flag is set and ChargeAmount becomes zero; the flag is what
    // tells this from a typed zero.
    amountNoFigure_ = !amount;
    ChargeAmount = amount.value_or(Currency());
}

void PostingWindow::showAmount(Currency amount) {
    // Setting the text does not move the focus, so txtCharge_LostFocus does not run and the amount
    // and flag are set here. shownAmount_ lets a later loss of focus return the stored amount when
    // the text is unchanged.
    shownAmount_ = amount;
    ChargeAmount = amount;
    amountNoFigure_ = false;
    txtCharge->setText(amount.toPlain());
}

void PostingWindow::placeWindow(const QString& title, int height, int raise) {
    setWindowTitle(title);
    // The size is set before centring, which depends on it.
    resize(twipsToPixels(6600), twipsToPixels(height));
    centreOnScreen(this, raise);
}

void PostingWindow::leave(bool backToLedger) {
    if (leaving_)
        return;
    // Set before anything is hidden or unloaded, so that an Esc or a close arriving meanwhile
    // cannot hand over a second time. This class does not set it back.
    leaving_ = true;
    category_ = 0;
    hide();
    LeavePostingWindow(ctx_, objectName(), backToLedger);
}

void PostingWindow::closeEvent(QCloseEvent* event) {
    // Qt must not close the widget by itself: the Esc handler decides whether the window leaves.
    // The handler has to be set by then, as calling an empty std::function throws.
    event->ignore();
    escape_();
}

PostingWindow::OwnControls PostingWindow::buildPostingControls(const PostingWindowTexts& t,
                                                               std::function<void()> escape) {
    // Stored first because the Esc button and the shortcut below take copies of it; a later change
    // to escape_ would reach the close box alone.
    escape_ = std::move(escape);
    OwnControls own;
    QWidget* w = this;
    auto* grid = new QGridLayout(w);
    auto* amountCaption = MakeLabel(w, QStringLiteral("Label1"), t.amountCaption);
    txtCharge = MakeTextBox(w, QStringLiteral("txtCharge"), t.amountTip);
    // The 0 must not be passed on: setMaxLength(0) would let nothing be typed.
    if (t.amountLength > 0)
        txtCharge->setMaxLength(t.amountLength);
    auto* memoCaption = MakeLabel(w, QStringLiteral("Label2"), t.memoCaption);
    txtDescription = MakeTextBox(w, QStringLiteral("txtDescription"), t.memoTip);
    txtDescription->setMaxLength(t.memoLength);
    lstBalWindow = MakeList(w, QStringLiteral("lstBalWindow"),
                            QStringLiteral(" Double-Click The Category "));
    // A fixed-pitch font keeps the columns of the category lines under one another.
    lstBalWindow->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstBalWindow->setMinimumHeight(twipsToPixels(2400));
    lstBalWindow->setMinimumWidth(twipsToPixels(4200));
    QListWidget* list = lstBalWindow;
    QObject::connect(list, &QListWidget::itemDoubleClicked, w,
                     [this, list](QListWidgetItem* item) { lstBalWindow_DblClick(list->row(item)); });
    cmdSave = MakeButton(w, QStringLiteral("cmdSave"), QStringLiteral("&Save"), t.saveTip,
                         [this] { cmdSave_Click(); });
    own.escape = MakeButton(w, t.escName, QStringLiteral("Esc"), t.escTip, escape_);
    // The cancel button: Esc presses it.
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), w), &QShortcut::activated, w,
                     escape_);
    cmdMenu[1] = MakeButton(w, ArrayName(QStringLiteral("cmdMenu"), 1), QStringLiteral("?"),
                            QStringLiteral("Help"), [this] { cmdMenu_Click(1); });
    own.date = MakeLabel(w, t.dateName, QString(), t.dateTip);
    own.date->setWordWrap(true);
    // The lead is copied into the callback, as the texts may be gone when the income date next
    // changes. Without a lead the label stays empty here.
    if (!t.dateLead.isEmpty()) {
        QLabel* date = own.date;
        followIncomeDate(ctx_, this, [date, lead = t.dateLead](const QDate& day, bool) {
            date->setText(lead + incomeDateText(day) + QStringLiteral("."));
        });
    }

    // Enter moves on as Tab does; the entry boxes show where the typing goes.
    const auto enterMovesOn = EnterMovesOn();
    QLineEdit* amount = txtCharge;
    QLineEdit* memo = txtDescription;
    const QColor left = t.leftText;
    events_->attach(amount, MoneyBox(ctx_, amount, [this] { showHelp(); },
                                     {.gotFocus = [amount] { ShowEntryFocus(amount, true); },
                                      .lostFocus =
                                          [this, amount, left] {
                                              // The colour is restored first, then the text is
                                              // read into ChargeAmount, so the amount is current
                                              // once the focus has left.
                                              ShowEntryFocus(amount, false, left);
                                              txtCharge_LostFocus();
                                          },
                                      .keyPress = enterMovesOn}));
    events_->attach(memo, {.gotFocus = [memo] { ShowEntryFocus(memo, true); },
                           .lostFocus = [memo, left] { ShowEntryFocus(memo, false, left); },
                           .keyPress = enterMovesOn});
    // Space (and Enter, where it does not move on) on the highlighted line
    // chooses it as a double-click does.
    ControlHandlers listKeys{
        .choose = [this, list] { lstBalWindow_DblClick(ControlEvents::ChosenLine(list)); }};
    if (t.enterInList)
        listKeys.keyPress = enterMovesOn;
    events_->attach(list, std::move(listKeys));

    grid->addWidget(amountCaption, 0, 0);
    grid->addWidget(amount, 0, 1);
    grid->addWidget(cmdSave, 0, 2);
    grid->addWidget(memoCaption, 1, 0);
    grid->addWidget(memo, 1, 1);
    grid->addWidget(own.escape, 1, 2);
    grid->addWidget(list, 2, 0, 1, 3);
    grid->addWidget(own.date, 3, 0, 1, 2);
    grid->addWidget(cmdMenu[1], 3, 2);
    QWidget::setTabOrder(amount, memo);
    QWidget::setTabOrder(memo, list);
    QWidget::setTabOrder(list, cmdSave);
    return own;
}

} // namespace bv
