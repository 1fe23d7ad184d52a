#pragma once

#include "core/appcontext.h"

#include <QString>
#include <QStringList>

namespace bv {

// What a sending of prepared statements works on.
struct StatementSendSpec {
    QString folder;      // the statement folder, full path; empty: nothing prepared
    int readyCount = 0;  // statements prepared (ReadyCount); 0: nothing prepared
    QString subject;     // empty: the line of EmailStatementSubject.txt
    QString message;     // empty: the line of EmailStatementMessage.txt
    int classNumber = 0; // above 0: a class run, with its own done box and list texts
};

struct StatementSendResult {
    enum class End { NotStarted, Finished, Stopped } end = End::NotStarted;
    int sent = 0;
    QStringList failedNames; // the first 25 characters of each name, trimmed
    int unsent = 0;          // statements not sent when a refused login stopped the run
};

// Sends every line of the folder's ready list, one message per statement with
// the statement file attached, in batches of MaxContinuousMails with a pause
// between them; the printed list of those sent and of those that failed (job
// 72), the closing boxes and the completion message.
StatementSendResult SendReadyStatements(AppContext& ctx, const StatementSendSpec& spec);

} // namespace bv
