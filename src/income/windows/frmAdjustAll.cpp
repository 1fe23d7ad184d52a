/*
 * Runs one adjustment over many accounts in two stages, joined by the window's fields. A menu
 * handler calls ask(), which stores the kind of account, the class, the amount and the reason, and
 * then shows the category list. Choosing a line there asks for a Yes and hands the stored values
 * to PostGlobalAdjustment. Backing out of a question leaves the list hidden, so the second stage
 * isn't offered on half an answer. Leaving clears the values and goes back through the Navigator.
 */
#include "income/windows/frmAdjustAll.h"

#include "core/messagebox.h"
#include "core/messages.h"
#include "core/windows/centring.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "income/categories.h"
#include "records/classdata.h"

#include <QCloseEvent>
#include <QListWidget>

namespace bv {

namespace {
const QString WindowName = QStringLiteral("frmAdjustAll");
}

// The factory keeps ctx by reference, so ctx must outlive the registration. Form_Load fills lst1,
// which the constructor creates, so it can't run earlier.
void frmAdjustAll::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(WindowName, [&ctx] {
        auto* w = new frmAdjustAll(ctx);
        w->Form_Load();
        return w;
    });
}

void frmAdjustAll::Form_Load() {
    ProgramState& st = ctx_.state;
    setWindowTitle(QStringLiteral("Global Adjustment for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    const IncomeCategories categories = ReadIncomeCategories(IncomeCategoryFilePath(st), 20);
    lst1->clear();
    for (int n = 1; n <= IncomeCategories::Count; ++n)
        lst1->addItem(categories.names[static_cast<std::size_t>(n)]);
    closingNote_ = {QStringLiteral("If there is no balance due, or if there is a credit balance,"),
                    QStringLiteral("no adjustment will be made."), QString(),
                    QStringLiteral("See Page 2-12 in your User Manual.")};
    resize(twipsToPixels(5200), twipsToPixels(4995));
    centreOnScreen(this);
}

// --- asking -------------------------------------------------------------------------------------

void frmAdjustAll::mnuNonFamily_Click() {
    ask(AdjustOperation::Students);
}

void frmAdjustAll::mnuFamily_Click() {
    ask(AdjustOperation::Families);
}

void frmAdjustAll::mnuNonFamilyClass_Click() {
    ask(AdjustOperation::StudentsInClass);
}

void frmAdjustAll::mnuFamilyClass_Click() {
    ask(AdjustOperation::FamiliesInClass);
}

void frmAdjustAll::ask(AdjustOperation operation) {
    platform::Dialogs& d = ctx_.dialogs();
    operation_ = operation;
    // operation_ has just changed, so a list from an earlier round must go: left visible after a
    // cancelled question, it would pair the new kind of account with the old amount and reason.
    lst1->hide();
    if (operation == AdjustOperation::StudentsInClass ||
        operation == AdjustOperation::FamiliesInClass) {
        const auto answer = d.input(platform::FigureInput(
            QStringLiteral("Adjustment for What Class?"),
            QStringLiteral(
                "Enter the number of the class to which you want to post an adjustment.")));
        if (!answer || answer->isEmpty())
            return;
        // 0 means that the answer names no class. It is refused here, before an amount is asked
        // for.
        classNumber_ = ClassNumberAnswer(*answer, LoadClassCount(ctx_.state));
        if (classNumber_ == 0) {
            DataEntryProblem(ctx_, QStringLiteral("There is no such Class Number."));
            return;
        }
    }
    const auto amount =
        d.input(platform::AmountInput(QStringLiteral("Amount of Adjustment?"),
                                      QStringLiteral("Enter the amount of the adjustment.")));
    const auto accepted = AdjustmentAmount(amount.value_or(QString()));
    if (!accepted)
        return;
    amountText_ = *amount;
    amount_ = *accepted;
    const auto reason = d.input(platform::InputSpec{
        QStringLiteral("Reason for the Adjustment?"),
        QStringLiteral("Enter a MANDATORY description of this adjustment.") + CrLf + CrLf +
            QStringLiteral("This is the REASON for the adjustment!"),
        QString(), false, platform::InputKind::Text, AdjustmentReasonLength});
    // Cancel gives no value and an empty box an empty string. Both stop here, as lst1_DblClick
    // takes an empty reason_ to mean that there is nothing to post.
    if (!reason || reason->isEmpty())
        return;
    reason_ = *reason;
    ChooseNoLine(lst1); // the category of a new amount and reason is chosen afresh
    lst1->show();
    lst1->setFocus();
}

// --- running ------------------------------------------------------------------------------------

void frmAdjustAll::lst1_DblClick(int row) {
    platform::Dialogs& d = ctx_.dialogs();
    if (row < 0 || row >= lst1->count() || reason_.isEmpty())
        return;
    const QString line = lst1->item(row)->text();
    if (line.contains(QLatin1String("---"))) {
        InvalidCategoryMessage(ctx_);
        return;
    }
    // Rows count from 0 and categories from 1: row 4 is category 5.
    category_ = row + 1;
    const bool inClass = operation_ == AdjustOperation::StudentsInClass ||
                         operation_ == AdjustOperation::FamiliesInClass;
    if (inClass)
        d.beep();
    const QString n = QString::number(classNumber_);
    QString which;
    switch (operation_) {
    case AdjustOperation::Students:
        which = QStringLiteral("for all non-family student accounts.") + CrLf + CrLf +
                QStringLiteral("Temporarily deleted students will be bypassed.");
        break;
    case AdjustOperation::Families:
        which = QStringLiteral("for all family accounts.");
        break;
    case AdjustOperation::StudentsInClass:
        which = QStringLiteral("for all student accounts in Class ") + n + QStringLiteral(".") +
                CrLf + CrLf + QStringLiteral("Temporarily deleted students will be bypassed.");
        break;
    case AdjustOperation::FamiliesInClass:
        which = QStringLiteral("for all family accounts with a student in Class ") + n +
                QStringLiteral(".");
        break;
    }
    // The question names the category by the last nine characters of its line, less outer blanks:
    // a line ending in two blanks and "Tuition" gives "Tuition", while a longer name loses its
    // beginning.
    const Answer a =
        d.message(MessageSpec{QStringLiteral("Adjust?"),
                              QStringLiteral("About to adjust the ") + line.right(9).trimmed() +
                                  QStringLiteral(" Category by ") + CurrencyText(amount_) + CrLf +
                                  which + CrLf + CrLf + closingNote_.join(CrLf),
                              Icon::None, Buttons::YesNo, 2, false});
    // Anything but Yes posts nothing and hides the list, so the next try starts from the Options
    // menu, where ask() takes new answers.
    if (a != Answer::Yes) {
        lst1->hide();
        return;
    }
    GlobalRunResult result;
    {
        // Both guards end with this block, before the completion message is shown.
        WaitCursor hourglass;
        BusyGuard busy(ctx_.busy);
        result = PostGlobalAdjustment(ctx_, operation_, classNumber_, category_, amount_, reason_);
    }
    if (result.ok)
        OperationCompleteMessage(ctx_);
    // The run is done: another Enter must not offer the same adjustment again.
    category_ = 0;
    // The list stays visible and amount_ and reason_ are kept, so a further category can be given
    // the same adjustment without new questions.
    ChooseNoLine(lst1);
}

// --- leaving ------------------------------------------------------------------------------------

void frmAdjustAll::clearValues() {
    amount_ = Currency();
    amountText_.clear();
    reason_.clear();
    classNumber_ = 0;
    category_ = 0;
    lst1->clear();
}

void frmAdjustAll::cmdEsc_Click() {
    if (left_)
        return;
    // Set before the window is hidden and unloaded: a second Esc then returns at once, and
    // closeEvent lets a close through.
    left_ = true;
    clearValues();
    hide();
    ctx_.state.handOver.CallerCode = QStringLiteral("M");
    if (Navigator* nav = ctx_.navigator) {
        nav->returnToCaller(QStringLiteral("M"));
        nav->unload(WindowName);
    }
}

// The first close is refused and handled as Esc, so that the values are cleared and the caller
// comes back; a close after that is accepted.
void frmAdjustAll::closeEvent(QCloseEvent* event) {
    if (left_) {
        event->accept();
        return;
    }
    event->ignore();
    cmdEsc_Click();
}

} // namespace bv
