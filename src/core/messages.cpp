/*
 * Shows the fixed boxes the windows share and sets up help topics. A message function puts its
 * text together from its arguments and the program state, hands it to the dialogs and returns the
 * box's answer. The profile decides between the office wording and the names-file wording, through
 * Word or through namesFile(). The refusals for bad entries also empty the text that led to them
 * and beep, but only after the box has been answered. Help works through the shared HelpState,
 * which has to be filled before the help window is called.
 */
#include "core/messages.h"

#include "core/data/codesfile.h"
#include "core/helptopics.h"
#include "core/messagebox.h"

namespace bv {

namespace {

// One string is one line of the box, and an empty QString gives a blank line between paragraphs.
// No line break follows the last line.
QString joinLines(std::initializer_list<QString> lines) {
    QStringList l(lines);
    return l.join(CrLf);
}

} // namespace

// The help window gets no arguments, so the topic has to stand in HelpState before it is called.
void ShowHelpTopic(AppContext& ctx, int first, int last, const QString& title, int topTwips) {
    HelpState& h = ctx.state.help;
    h.HelpFirstLine = first;
    h.HelpLastLine = last;
    h.HelpTitle = title;
    h.HelpTopTwips = topTwips;
    // A program without a help window still gets its topic recorded, and nothing is shown.
    if (ctx.helpWindow)
        ctx.helpWindow();
    // The top edge counts for this one showing. Left standing, it would also place a later window
    // whose opener does not set it.
    h.HelpTopTwips = 0;
}

// Unpacks a topic from the help tables for the overload above, which does all the work on the
// state.
void ShowHelpTopic(AppContext& ctx, const HelpTopic& topic, int topTwips) {
    ShowHelpTopic(ctx, topic.first, topic.last, TitleText(topic), topTwips);
}

// Only tells the user: refusing the letter and keeping the old text are up to the caller. The
// program's name comes from the profile and stands both as the title and in the sentence.
Answer LetterNotStoredMessage(AppContext& ctx, const QString& letter) {
    const QString& word = ctx.state.profile.Word;
    return ctx.dialogs().message(MessageSpec{
        word, joinLines({QStringLiteral("The letter \"") + letter +
                             QStringLiteral("\" cannot be stored in ") + word +
                             QStringLiteral("'s files."),
                         QStringLiteral("Please type it without that letter.")}),
        Icon::Exclamation, Buttons::OK, 1, true});
}

Answer EMailAddressTooLongMessage(AppContext& ctx, int maxLength) {
    return ctx.dialogs().message(MessageSpec{
        QStringLiteral("E-Mail Address Problem"),
        QStringLiteral("An E-Mail Address may be at most %1 characters long.").arg(maxLength),
        Icon::Exclamation, Buttons::OK, 1, true});
}

Answer AmountTooLongMessage(AppContext& ctx, int maxLength) {
    return ctx.dialogs().message(
        MessageSpec{ctx.state.profile.Word,
                    QStringLiteral("The amount may be at most %1 characters long.").arg(maxLength),
                    Icon::Exclamation, Buttons::OK, 1, true});
}

Answer PasteTooLongMessage(AppContext& ctx, int maxLength) {
    return ctx.dialogs().message(MessageSpec{
        ctx.state.profile.Word,
        joinLines({QStringLiteral("What was pasted is longer than this box takes: it holds at "
                                  "most %1 characters.")
                       .arg(maxLength),
                   QStringLiteral("Nothing was pasted.")}),
        Icon::Exclamation, Buttons::OK, 1, true});
}

Answer PasteNotTakenMessage(AppContext& ctx, QChar character) {
    // A blank is named in words, because between quotation marks it would hardly be seen. Any
    // other character is shown quoted.
    const QString named = character == QLatin1Char(' ')
                              ? QStringLiteral("a blank")
                              : QStringLiteral("\"") + character + QStringLiteral("\"");
    return ctx.dialogs().message(
        MessageSpec{ctx.state.profile.Word,
                    joinLines({QStringLiteral("What was pasted holds ") + named +
                                   QStringLiteral(", which this box does not take."),
                               QStringLiteral("Nothing was pasted.")}),
                    Icon::Exclamation, Buttons::OK, 1, true});
}

Answer NotACodeMessage(AppContext& ctx) {
    ctx.dialogs().beep(); // as a key that is no code beeps
    // The codes the program's codes list offers, as its Codes box takes them.
    const int count = CodesOffered(ctx.state.profile);
    // The codes are one unbroken run of characters, so the count fixes the last one. Counted from
    // & (38), 53 codes end at Z (38 + 53 - 1 = 90) and 54 end at [ (91).
    const QChar last(FirstCodeCharacter + count - 1);
    // These are the signs from & up to @ with the figures left out. The list is fixed while the
    // last code is worked out from the profile, so a run going on past [ would need its further
    // signs added here.
    QString signs = QStringLiteral("& ' ( ) * + , - . / : ; < = > ? @");
    if (last > QLatin1Char('Z'))
        signs += QStringLiteral(" [");
    return ctx.dialogs().message(MessageSpec{
        ctx.state.profile.Word,
        joinLines({QStringLiteral("Codes are the characters & through ") + last +
                       QStringLiteral(": the capital letters, the figures and ") + signs,
                   QStringLiteral("What was pasted holds another character; nothing was pasted.")}),
        Icon::Exclamation, Buttons::OK, 1, true});
}

// The two programs differ in more than wording: the names-file program returns straight after its
// box, and only the office program goes on to emit operationCompleted.
Answer OperationCompleteMessage(AppContext& ctx) {
    if (ctx.state.profile.namesFile())
        return ctx.dialogs().message(MessageSpec{QStringLiteral("BVW Ok . . ."),
                                                 QStringLiteral("Operation complete."), Icon::None,
                                                 Buttons::OK, 1, false});
    Answer a = ctx.dialogs().message(MessageSpec{QStringLiteral("Brelvano Ok . . ."),
                                                 QStringLiteral("Operation has been completed."),
                                                 Icon::None, Buttons::OK, 1, false});
    // Emitted once the box has been answered, so whatever is connected to the signal runs after
    // the user has read the message.
    emit ctx.state.operationCompleted();
    return a;
}

// The detail may hold line breaks of its own, as the one from NoLineChosenMessage does. Both
// wordings say the same and differ only in the line on which "it" stands.
Answer DataEntryProblem(AppContext& ctx, const QString& detail) {
    const bool names = ctx.state.profile.namesFile();
    const QString& word = ctx.state.profile.Word;
    // The text takes in the detail before ProblemText is emptied below, so a caller may pass
    // handOver.ProblemText itself as the detail.
    const QString text = joinLines(
        {QStringLiteral("Sorry, ") + word + QStringLiteral(" can't process that."),
         QStringLiteral("Make sure that your entry is within the"),
         names ? QStringLiteral("specified requested range and that")
               : QStringLiteral("specified requested range and that it"),
         names ? QStringLiteral("it references valid data.")
               : QStringLiteral("references valid data."),
         QString(), detail, QString(), QStringLiteral("Please, enter again, or see the Manual.")});
    Answer a = ctx.dialogs().message(MessageSpec{word + QStringLiteral(" Data Entry Problem"), text,
                                                 Icon::Information, Buttons::OK, 1, !names});
    // Emptied so that the reason just shown can't turn up again with a later problem.
    ctx.state.handOver.ProblemText.clear();
    ctx.dialogs().beep();
    return a;
}

Answer NoLineChosenMessage(AppContext& ctx, const QString& what) {
    const QString& crlf = ctx.state.CrLf;
    return DataEntryProblem(ctx, QStringLiteral("You must select a ") + what +
                                     QStringLiteral(" by scrolling") + crlf +
                                     QStringLiteral("then clicking your choice") + crlf +
                                     QStringLiteral("so that it is highlighted."));
}

Answer NoRecordsMessage(AppContext& ctx) {
    return DataEntryProblem(ctx, ctx.state.profile.namesFile()
                                     ? QStringLiteral("Not available - you have NO RECORDS")
                                     : QStringLiteral("Not available - you have NO STUDENTS"));
}

// SelectedNumber has to hold the number that was looked for when this is called. It is only read
// here and keeps its value.
Answer RecordNotFoundMessage(AppContext& ctx) {
    const bool names = ctx.state.profile.namesFile();
    const QString& word = ctx.state.profile.Word;
    const QString first = word + QStringLiteral(" can't find Student ") +
                          QString::number(ctx.state.handOver.SelectedNumber) + QLatin1Char('.');
    const QString text =
        names ? joinLines({first, QString(), QStringLiteral("You seem to have entered a number"),
                           QStringLiteral("for which there is no currently registered"),
                           QStringLiteral("student."), QString(),
                           QStringLiteral("Or, BVW is attempting to display a student"),
                           QStringLiteral("whose number does not exist, or who has"),
                           QStringLiteral("been deleted from your school")})
              : joinLines({first, QString(), QStringLiteral("You seem to have entered a number for"),
                           QStringLiteral("which there is no currently registered student."),
                           QString(), QStringLiteral("Or, Brelvano is attempting to display a student"),
                           QStringLiteral("whose number does not exist, or who has been"),
                           QStringLiteral("deleted from your school")});
    Answer a = ctx.dialogs().message(MessageSpec{word + QStringLiteral(" Data Entry Problem"), text,
                                                 Icon::Critical, Buttons::OK, 1, !names});
    ctx.state.handOver.ProblemText.clear();
    ctx.dialogs().beep();
    return a;
}

// The caller's own string is emptied through the reference. That has to wait until the text is
// built, since the box quotes what was searched for.
Answer NameNotFoundMessage(AppContext& ctx, QString& searchText) {
    const QString text = joinLines(
        {QStringLiteral("Can't find a Name ") + searchText + QLatin1Char('.'), QString(),
         QStringLiteral("Enter any part of an actual name in your records,"),
         QStringLiteral("and BVW will find that name."), QString(),
         QStringLiteral("Remember, this search is NOT case sensitive:"),
         QStringLiteral("UPPER and lower case letters find"),
         QStringLiteral("the same names.")});
    Answer a = ctx.dialogs().message(MessageSpec{QStringLiteral("BVW Data Entry Problem"), text,
                                                 Icon::Critical, Buttons::OK, 1, false});
    searchText.clear();
    ctx.dialogs().beep();
    return a;
}

// The check itself is the caller's: a number outside 1 to 20, or a category without a label, ends
// in this same box.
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

// Only asks. Marking the category as paid after a Yes is left to the caller.
Answer AskRecordCategoryPaid(AppContext& ctx) {
    const QString text = joinLines({QStringLiteral("The resulting balance is zero."), QString(),
                                    QStringLiteral("Record this category as PAID?")});
    return ctx.dialogs().message(MessageSpec{QStringLiteral("Category Status?"), text,
                                             Icon::Question, Buttons::YesNo, 1, true});
}

// Nothing is posted here. The caller has to tell three answers apart, as No and Cancel come back
// as different values.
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
    ShowHelpTopic(ctx, help::IncomePostingDate);
}

// The window is placed 2600 twips down, about 1.8 inches at 1440 twips to the inch. The topic
// above leaves the place at its default of 0.
void HelpEnteringPayment(AppContext& ctx) {
    ShowHelpTopic(ctx, help::EnteringAPayment, 2600);
}

} // namespace bv
