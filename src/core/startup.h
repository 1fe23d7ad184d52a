#pragma once

#include "core/appcontext.h"
#include "core/flow.h"

#include <QDate>
#include <QString>
#include <functional>

namespace bv {

// The web site the update reminder names in its title.
inline const QString ProductWebSite = QStringLiteral("www.brelvano.example");

// The folder a start works in before UserPath.ini is settled: the folder it
// names when that is a folder, else the program folder, where a first start
// writes. Read only; nothing is made.
QString FolderBeforeDataPath(const ProgramState& state);
// UserPath.ini made to exist; when it holds no path (a first run) the user is
// asked where the data files are and the answer is written there. A typed
// folder that does not exist is offered to be made, or asked again.
// EndProgram when the user declines or gives no path, when hold (asked
// with the chosen folder before it is written down) refuses it, or when
// UserPath.ini is no plain file (one box names it; it is neither read nor made).
struct DataPathChoice {
    Flow flow = Flow::Continue;
    bool newPathChosen = false;
    QString newPath;
};
DataPathChoice ChooseDataPath(AppContext& ctx,
                              const std::function<bool(const QString&)>& hold = {});
// DataRoot from UserPath.ini. A path that is no folder is reported (naming
// UserPath.ini) and the program ends; the file is left as it is.
Flow ReadDataRoot(AppContext& ctx);
// Asks whether to copy the program folder's data files, the practice year and
// the names-file folder into a newly chosen data folder, and does it.
void PopulateNewPath(AppContext& ctx, const QString& newPath);

// Gives the owner read and write permission on every file directly inside the
// year-and-location folder and the data folder, says how many, and clears the
// logged problem (Err75.tmp). Returns the count.
int FixFileAttributes(AppContext& ctx);

// More than 30 days since the last update reminder (option slot 11).
bool UpdateReminderDue(const ProgramState& state, const QDate& today);
// The reminder box; slot 11 becomes today and the settings are saved.
void ShowUpdateReminder(AppContext& ctx);

// The first reminder of Reminder.DAT on today's month and day (any year):
// a beep, and ReminderDueToday is set.
bool FindReminderDueToday(AppContext& ctx);
// Memo2.txt of the year-and-location folder made to exist.
void EnsureMemoFile(AppContext& ctx);

// The record files the windows read without a word of their own (the EFT
// accounts, the card, attendance, e-mail, memo, reminder and performance
// files), asked of the data-file gate by what each name is and by its length
// (no read): one refused is said once a run in one box naming it, and is
// then neither read nor written. The student, family, class and transaction
// files say so at their own opening.
void SayHeldDataFiles(AppContext& ctx);

} // namespace bv
