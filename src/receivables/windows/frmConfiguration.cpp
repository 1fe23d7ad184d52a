/*
 * Runs the statement configuration window: Form_Load fills the five pages from the shared config
 * state and the return address record, and the handlers of the page buttons put the user's choices
 * back. The dates and the previous-statement choice are assigned straight to ctx_.state.config,
 * while the please-return choice and the address go through calls that can fail, and their
 * handlers stop there on failure. Form_Load uses the controls without null checks, so
 * buildControls must have run first. However the window is left, leaving_ lets closed_ run only
 * once.
 */
#include "receivables/windows/frmConfiguration.h"

#include "core/data/returnaddress.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "receivables/statementsettings.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace bv {

namespace {

const QString RunLong =
    QStringLiteral("This setting will stay in effect until you Exit Brelvano or change it.");
const QString Saved =
    QStringLiteral("This setting will be saved and will stay in effect until you change it.");
const QString PleaseReturnOnText = QStringLiteral("The current setting is ON -- include the line.");

} // namespace

void frmConfiguration::Form_Load() {
    ProgramState& st = ctx_.state;
    const QString crlf = QStringLiteral("\n");
    resizeInTwips(this, 10400, 5200);
    centreOnScreen(this);
    // The visible frame, shownTab_ and the tab bar have to start out in agreement, because
    // TabStrip1_Click hides only the frame that shownTab_ names.
    for (std::size_t n = 1; n <= 5; ++n)
        FrameAR[n]->setVisible(n == 1);
    shownTab_ = 1;
    TabStrip1->setCurrentIndex(0);

    txtDueDate->setText(FormatTypedDate(st, st.config.StatementDueDate));

    lblPleaseReturn1->setText(
        QStringLiteral("Do you want to place the following line on each statement?") + crlf +
        crlf +
        QStringLiteral("\"Please return the top portion of this statement with your payment.\""));
    // Only the value 1 counts as ON here, whereas the previous-statement flag below reads as YES
    // for any non-zero value, such as the -1 its handler stores.
    lblPleaseReturn2->setText(
        st.config.PleaseReturnOn == 1
            ? PleaseReturnOnText
            : QStringLiteral("The current setting is OFF -- do NOT include the line."));

    lblPreviousDate->setText(
        QStringLiteral("Brelvano can include on each statement the date and the amount billed on "
                       "the most recent previous statement.") +
        crlf + crlf +
        QStringLiteral("For example, if a student's statement last month billed $45.00, this "
                       "month's statement would carry the line \"(Previous Statement Sep 01 2009, "
                       "Balance $45.00)\".") +
        crlf + crlf +
        QStringLiteral("Do you want these statements to include that information?"));
    lblPreviousDate3->setText(st.config.PreviousStatementLineOn != 0
                                  ? QStringLiteral("Current Setting is YES.")
                                  : QStringLiteral("Current Setting is NO."));

    address_ = OpenReturnAddress(ctx_);
    txtReturnAddress1->setText(legacy::rtrim(address_.Line1));
    txtReturnAddress2->setText(legacy::rtrim(address_.Line2));
    txtReturnAddress3->setText(legacy::rtrim(address_.Telephone));

    lblStayInEffect->setText(RunLong);
    txtStatementDate->setText(st.config.StatementDate);
}

// Tabs 2 and 4 are the pages whose handlers go through SetPleaseReturn and WriteReturnAddress; the
// rest get the until-exit wording.
void frmConfiguration::showStayInEffect(int tab) {
    lblStayInEffect->setText(tab == 2 || tab == 4 ? Saved : RunLong);
}

// Takes a 1-based tab number. The tab already shown is ignored, and the range check keeps the
// index off FrameAR[0], which stays null.
void frmConfiguration::TabStrip1_Click(int tab) {
    if (tab == shownTab_ || tab < 1 || tab > 5)
        return;
    FrameAR[std::size_t(tab)]->show();
    FrameAR[std::size_t(shownTab_)]->hide();
    shownTab_ = tab;
    if (TabStrip1->currentIndex() != tab - 1)
        TabStrip1->setCurrentIndex(tab - 1);
    showStayInEffect(tab);
}

void frmConfiguration::cmdOkDueDate_Click() {
    ConfigState& c = ctx_.state.config;
    const QString typed = txtDueDate->text();
    // Stored before the check. Unless the entry is Accepted, the setting and the box are both
    // cleared below, so a rejected date leaves no due date rather than the former one.
    c.StatementDueDate = FormatTypedDate(ctx_.state, typed);
    if (CheckTypedDate(typed) == TypedDate::Accepted) {
        OperationCompleteMessage(ctx_);
        return;
    }
    c.StatementDueDate.clear();
    txtDueDate->clear();
    DataEntryProblem(ctx_, QStringLiteral("Incorrect Date Format"));
}

void frmConfiguration::Command2_Click() {
    txtDueDate->clear();
    ctx_.state.config.StatementDueDate.clear();
    OperationCompleteMessage(ctx_);
}

void frmConfiguration::cmdYesPleaseReturn_Click() {
    if (!SetPleaseReturn(ctx_, true))
        return;
    lblPleaseReturn2->setText(PleaseReturnOnText);
    OperationCompleteMessage(ctx_);
}

void frmConfiguration::cmdNoPleaseReturn_Click() {
    if (!SetPleaseReturn(ctx_, false))
        return;
    lblPleaseReturn2->setText(QStringLiteral("The current setting is OFF- do NOT include the line."));
    OperationCompleteMessage(ctx_);
}

void frmConfiguration::cmdYesPreviousDate_Click() {
    ctx_.state.config.PreviousStatementLineOn = -1;
    lblPreviousDate3->setText(QStringLiteral("Current Setting is YES."));
}

void frmConfiguration::cmdNoPreviousDate_Click() {
    ctx_.state.config.PreviousStatementLineOn = 0;
    lblPreviousDate3->setText(QStringLiteral("Current Setting is NO."));
}

void frmConfiguration::Command3_Click() {
    ReturnAddressRecord r;
    r.Line1 = txtReturnAddress1->text().left(ReturnAddressRecord::FieldWidth);
    r.Line2 = txtReturnAddress2->text().left(ReturnAddressRecord::FieldWidth);
    r.Telephone = txtReturnAddress3->text().left(ReturnAddressRecord::FieldWidth);
    // address_ takes the new record only after the write has succeeded.
    if (!WriteReturnAddress(ctx_, r))
        return;
    address_ = r;
    OperationCompleteMessage(ctx_);
}

void frmConfiguration::cmdStatementDateOK_Click() {
    ConfigState& c = ctx_.state.config;
    const QString typed = txtStatementDate->text();
    c.StatementDate = FormatTypedDate(ctx_.state, typed);
    // Accepted shows the formatted date and returns. The two rejecting cases replace the stored
    // value with TodayStatementDate and break to the shared setText; TooShort gives a message,
    // NotADate only a beep.
    switch (CheckTypedDate(typed)) {
    case TypedDate::TooShort:
        DataEntryProblem(ctx_, QStringLiteral("Incorrect Date Format"));
        c.StatementDate = TodayStatementDate(ctx_);
        break;
    case TypedDate::Accepted:
        txtStatementDate->setText(c.StatementDate);
        OperationCompleteMessage(ctx_);
        return;
    case TypedDate::NotADate:
        ctx_.dialogs().beep();
        c.StatementDate = TodayStatementDate(ctx_);
        break;
    }
    txtStatementDate->setText(c.StatementDate);
}

void frmConfiguration::cmdEsc_Click() {
    if (leaving_)
        return;
    // Set before close(), whose closeEvent would otherwise run closed_ a second time. An empty
    // closed_ is skipped because calling it would throw.
    leaving_ = true;
    if (closed_)
        closed_();
    close();
}

void frmConfiguration::closeEvent(QCloseEvent* event) {
    // The close box leaves as Esc does.
    if (!leaving_) {
        // Reached only when closing did not start in cmdEsc_Click; after Esc just the accept()
        // below remains.
        leaving_ = true;
        if (closed_)
            closed_();
    }
    event->accept();
}

} // namespace bv
