#pragma once

#include "core/appcontext.h"
#include "core/data/recordanalysis.h"

#include <QString>

namespace bv {

// The record analysis of the current year and location. With HandOverValue
// 750 on entry it only counts and hands back the number of active students in
// HandOverValue; otherwise HandOverValue is left as it was, the analysis is
// shown (title "Record Analysis - " year and location) and, on Yes, printed on
// one page.
void RecordAnalysis(AppContext& ctx);

// The pieces of the message and the printout.
QString RecordAnalysisMessage(const RecordCounts& c, const QString& crlf);
// T / N as a percentage with two decimals and "%"; "0.00%" with no students.
QString DeletedShareText(const RecordCounts& c);
// M / 60 with all its decimals (up to 15 digits, as the system writes a number).
QString HoursText(const RecordCounts& c);
// The printout on a document without the start heading, ending with EndPrintJob.
// False when nothing could be printed.
bool PrintRecordAnalysis(AppContext& ctx, const RecordCounts& c);

} // namespace bv
