#pragma once

#include "core/appcontext.h"
#include "platform/dialogs.h"

#include <QString>

// The fixed message boxes that windows of every part of the program share.
// Each returns the answer of its box (the value the windows keep as MsgAnswer).
namespace bv {

// Each says what the running program's profile gives: the office program's
// wording, or the names-file program's ("BVW").
// "Operation has been completed."; the main window shows its picture again.
platform::Answer OperationCompleteMessage(AppContext& ctx);
// The general refusal with the caller's detail line; empties ProblemText.
platform::Answer DataEntryProblem(AppContext& ctx, const QString& detail);
// DataEntryProblem for a step taken before a line of its list was highlighted:
// "You must select a <what> by scrolling" ... "so that it is highlighted.".
platform::Answer NoLineChosenMessage(AppContext& ctx, const QString& what);
// DataEntryProblem for an empty student file.
platform::Answer NoRecordsMessage(AppContext& ctx);
// Names handOver.SelectedNumber; empties ProblemText.
platform::Answer RecordNotFoundMessage(AppContext& ctx);
// The names-file program's search found no name; empties the search text.
platform::Answer NameNotFoundMessage(AppContext& ctx, QString& searchText);
platform::Answer InvalidCategoryMessage(AppContext& ctx);
// A letter the files cannot hold was typed or pasted: the box names it; the
// text box keeps what it held.
platform::Answer LetterNotStoredMessage(AppContext& ctx, const QString& letter);
// An e-mail address longer than its field was typed or pasted: the box says
// how long one may be; the text box keeps what it held.
platform::Answer EMailAddressTooLongMessage(AppContext& ctx, int maxLength);
// An amount pasted into a box too short for it: the box says how long one may
// be; the text box keeps what it held.
platform::Answer AmountTooLongMessage(AppContext& ctx, int maxLength);
// A paste longer than a cell or a short box holds: the box says how long what
// it holds may be; it keeps what it held.
platform::Answer PasteTooLongMessage(AppContext& ctx, int maxLength);
// A paste holding a character the box's key rule does not take: the box
// names it; the text box keeps what it held.
platform::Answer PasteNotTakenMessage(AppContext& ctx, QChar character);
// A paste into a codes field holding what is no code: a beep, as for such a
// key, and a box that says which characters codes are; the field keeps what it held.
platform::Answer NotACodeMessage(AppContext& ctx);
// Yes or No: record a category whose balance came to zero as paid.
platform::Answer AskRecordCategoryPaid(AppContext& ctx);
// Yes, No or Cancel before a payment with no charge due.
platform::Answer NoChargeDueWarning(AppContext& ctx);

// Sets the help topic and shows the help window modally (when the program has
// given one); topTwips > 0 places its top edge.
void ShowHelpTopic(AppContext& ctx, int first, int last, const QString& title, int topTwips = 0);

// Help topics of the posting windows: set the topic in the program state and
// show the help window modally (when the program has given one).
void HelpIncomePostingDate(AppContext& ctx);
void HelpEnteringPayment(AppContext& ctx);

} // namespace bv
