#pragma once

#include "core/appcontext.h"
#include "reports/queries.h"

#include <QString>
#include <optional>

// The money questions of the query window: transactions by reference or memo,
// ledger charges by memo, and the analysis of one income category. They read
// TRANS.DAT, the account ledgers and MONTHS.DAT and change nothing.
namespace bv::queries {

// Option 3: display only, into lst2.
QueryShown FindPaymentsByReference(AppContext& ctx);
// Option 9: into lst3 (also when printed). An empty answer gives None.
QueryShown FindPaymentsByMemo(AppContext& ctx, const QueryChoice& choice);
// Option 8: into lst4, or printed.
QueryShown FindChargesByMemo(AppContext& ctx, const QueryChoice& choice);

// The account label of the reference list: "S-00045", "F-00012", "NonStud".
QString ReferenceAccountLabel(int accountRef);

// The category the analysis frame works on.
struct AnalysedCategory {
    int number = 0;
    QString name;  // the label without blanks around it
    QString typed; // the number as typed
};
// Option 5: the category asked for; nullopt when the answer is empty, outside
// 1 to 20 (silently) or a category not in use (after its message).
std::optional<AnalysedCategory> AskAnalysisCategory(AppContext& ctx);

// optICA 0..3: the accounts whose status character for the category is "P",
// "V", "Z" or "-". Display: into lst1; print: None. Either way the list goes
// to the clipboard and the closing box follows.
QueryShown CategoryStatusList(AppContext& ctx, const AnalysedCategory& category, int option,
                              bool print);
// optICA 4: the counts box and the list of charges on the clipboard.
void CategoryStatistics(AppContext& ctx, const AnalysedCategory& category);
// optICA 5: the printed list of one class's students and their payments into
// the category. fontChosen: a query print font has been chosen in the window.
void ClassPaymentAnalysis(AppContext& ctx, const AnalysedCategory& category, bool fontChosen);

} // namespace bv::queries
