#include "core/messages.h"

#include "core/messagebox.h"

namespace bv {

namespace {

QString joinLines(std::initializer_list<QString> lines) {
    QStringList l(lines);
    return l.join(CrLf);
}

void showHelp(AppContext& ctx, int first, int last, const QString& title, int topTwips) {
    HelpState& h = ctx.state.help;
    h.HelpFirstLine = first;
    h.HelpLastLine = last;
    h.HelpTitle = title;
    h.HelpTopTwips = topTwips;
    if (ctx.helpWindow)
        ctx.helpWindow();
    h.HelpTopTwips = 0;
}

} // namespace

void ShowHelpTopic(AppContext& ctx, int first, int last, const QString& title) {
    showHelp(ctx, first, last, title, 0);
}

Answer OperationCompleteMessage(AppContext& ctx) {
    Answer a = ctx.dialogs().message(MessageSpec{QStringLiteral("Brelvano Ok . . ."),
                                                 QStringLiteral("Operation has been completed."),
                                                 Icon::None, Buttons::OK, 1, false});
    emit ctx.state.operationCompleted();
    return a;
}

Answer DataEntryProblem(AppContext& ctx, const QString& detail) {
    const QString text =
        joinLines({QStringLiteral("Sorry, Brelvano can't process that."),
                   QStringLiteral("Make sure that your entry is within the"),
                   QStringLiteral("specified requested range and that it"),
                   QStringLiteral("references valid data."), QString(), detail, QString(),
                   QStringLiteral("Please, enter again, or see the Manual.")});
    Answer a = ctx.dialogs().message(MessageSpec{QStringLiteral("Brelvano Data Entry Problem"),
                                                 text, Icon::Information, Buttons::OK, 1, true});
    ctx.state.handOver.ProblemText.clear();
    ctx.dialogs().beep();
    return a;
}

Answer NoRecordsMessage(AppContext& ctx) {
    return DataEntryProblem(ctx, QStringLiteral("Not available - you have NO STUDENTS"));
}

Answer RecordNotFoundMessage(AppContext& ctx) {
    const QString text =
        joinLines({QStringLiteral("Brelvano can't find Student ") +
                       QString::number(ctx.state.handOver.SelectedNumber) + QLatin1Char('.'),
                   QString(), QStringLiteral("You seem to have entered a number for"),
                   QStringLiteral("which there is no currently registered student."), QString(),
                   QStringLiteral("Or, Brelvano is attempting to display a student"),
                   QStringLiteral("whose number does not exist, or who has been"),
                   QStringLiteral("deleted from your school")});
    Answer a = ctx.dialogs().message(MessageSpec{QStringLiteral("Brelvano Data Entry Problem"),
                                                 text, Icon::Critical, Buttons::OK, 1, true});
    ctx.state.handOver.ProblemText.clear();
    ctx.dialogs().beep();
    return a;
}

Answer InvalidCategoryMessage(AppContext& ctx) {
    const QString text =
        joinLines({QStringLiteral("That is not a valid Income Category."), QString(),
                   QStringLiteral("The Category Number must be from 1 thru 20."), QString(),
                   QStringLiteral("The Category must be an ACTIVE category."),
                   QStringLiteral("That means that you must have assigned it a label.")});
    Answer a = ctx.dialogs().message(MessageSpec{QStringLiteral("BrelvanoData Entry Problem"), text,
                                                 Icon::Critical, Buttons::OK, 1, false});
    ctx.state.handOver.ProblemText.clear();
    ctx.dialogs().beep();
    return a;
}

Answer AskRecordCategoryPaid(AppContext& ctx) {
    const QString text = joinLines({QStringLiteral("The resulting balance is zero."), QString(),
                                    QStringLiteral("Record this category as PAID?")});
    return ctx.dialogs().message(MessageSpec{QStringLiteral("Category Status?"), text,
                                             Icon::Question, Buttons::YesNo, 1, true});
}

Answer NoChargeDueWarning(AppContext& ctx) {
    const QString text =
        joinLines({QStringLiteral("There is no charge due!"), QString(),
                   QStringLiteral("DO YOU WANT TO POST A CHARGE?"), QString(),
                   QStringLiteral("Failure to do so will result in a CREDIT BALANCE"),
                   QStringLiteral("after posting the payment.")});
    return ctx.dialogs().message(MessageSpec{QStringLiteral("Posting A Payment -- Warning"), text,
                                             Icon::Question, Buttons::YesNoCancel, 1, true});
}

void HelpIncomePostingDate(AppContext& ctx) {
    showHelp(ctx, 1013, 1040, QStringLiteral("Income Posting Date"), 0);
}

void HelpEnteringPayment(AppContext& ctx) {
    showHelp(ctx, 778, 802, QStringLiteral("Entering A Payment"), 2600);
}

} // namespace bv
