#pragma once

#include "core/appcontext.h"
#include "platform/dialogs.h"

#include <QString>

// The fixed message boxes that windows of every part of the program share.
// Each returns the answer of its box (the value the windows keep as MsgAnswer).
namespace bv {

// "Operation has been completed."; the main window shows its picture again.
platform::Answer OperationCompleteMessage(AppContext& ctx);
// The general refusal with the caller's detail line; empties ProblemText.
platform::Answer DataEntryProblem(AppContext& ctx, const QString& detail);
// DataEntryProblem for an empty student file.
platform::Answer NoRecordsMessage(AppContext& ctx);
// Names handOver.SelectedNumber; empties ProblemText.
platform::Answer RecordNotFoundMessage(AppContext& ctx);
platform::Answer InvalidCategoryMessage(AppContext& ctx);
// Yes or No: record a category whose balance came to zero as paid.
platform::Answer AskRecordCategoryPaid(AppContext& ctx);
// Yes, No or Cancel before a payment with no charge due.
platform::Answer NoChargeDueWarning(AppContext& ctx);

// A help topic: the range and title set in the program state, the help window
// shown modally (when the program has given one).
void ShowHelpTopic(AppContext& ctx, int first, int last, const QString& title);

// Help topics of the posting windows: set the topic in the program state and
// show the help window modally (when the program has given one).
void HelpIncomePostingDate(AppContext& ctx);
void HelpEnteringPayment(AppContext& ctx);

} // namespace bv
