#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/reminderrecord.h"

#include <QDate>
#include <QList>
#include <QString>

// Reminder.DAT in the data folder: dated one-line notes, each due every year
// on its month and day.
namespace bv {

QString ReminderFilePath(const ProgramState& state);
bool IsReminderDue(const ReminderRecord& reminder, const QDate& today);
// The number (from 1) of the first reminder due today; 0 when none is.
int FirstDueReminder(const QList<ReminderRecord>& reminders, const QDate& today);
// Every whole record of the file; none when it is missing.
QList<ReminderRecord> ReadReminders(const QString& path);
// Writes reminder n (1..count+1); the file is made when missing. False after
// a reported failure.
bool WriteReminder(AppContext& ctx, const QString& path, int n, const ReminderRecord& reminder);
// Removes reminder n: the others, in order, go to a new file that replaces the
// old one whole, so the later ones move down one number. False after a
// reported failure (the file is then as it was).
bool DeleteReminder(AppContext& ctx, const QString& path, int n);

} // namespace bv
