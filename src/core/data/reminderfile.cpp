/*
 * Keeps the reminders as a numbered list, a reminder's number being its place in the file, from 1.
 * FirstDueReminder gives such a number for the list ReadReminders returned. It holds only until
 * DeleteReminder moves the later ones down, so the list must be read again after a deletion.
 */
#include "core/data/reminderfile.h"

#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/settings.h"
#include "core/values/legacy.h"

namespace bv {

QString ReminderFilePath(const ProgramState& state) {
    return InDataRoot(state, QStringLiteral("Reminder.DAT"));
}

bool IsReminderDue(const ReminderRecord& reminder, const QDate& today) {
    const QDate d = legacy::dateFromDayNumber(reminder.Date);
    // The year is left out, so a reminder dated 5 March 2020 is due on 5 March of any year.
    return d.isValid() && d.month() == today.month() && d.day() == today.day();
}

int FirstDueReminder(const QList<ReminderRecord>& reminders, const QDate& today) {
    for (qsizetype i = 0; i < reminders.size(); ++i)
        if (IsReminderDue(reminders[i], today))
            return int(i) + 1;
    return 0;
}

QList<ReminderRecord> ReadReminders(const QString& path) {
    QList<ReminderRecord> out;
    for (const QByteArray& b : RecordFile::readAll(path, ReminderRecord::Length))
        out.append(ReminderRecord::decode(b));
    return out;
}

bool WriteReminder(AppContext& ctx, const QString& path, int n, const ReminderRecord& reminder) {
    TypedRecordFile<ReminderRecord> file(path);
    if (!file.open(true)) {
        ReportFileProblem(ctx, QStringLiteral("open"), path, file.errorString());
        return false;
    }
    // With 3 reminders n may be 1 to 4, where 4 adds one; the range is tested first, so no other n
    // reaches put.
    if (n < 1 || n > file.count() + 1 || !file.put(n, reminder)) {
        ReportFileProblem(ctx, QStringLiteral("write record %1 of").arg(n), path,
                          file.errorString());
        return false;
    }
    return true;
}

bool DeleteReminder(AppContext& ctx, const QString& path, int n) {
    QList<QByteArray> kept = RecordFile::readAll(path, ReminderRecord::Length);
    // Removing 2 of 4 turns 3 and 4 into 2 and 3. An n out of range removes nothing, and the list
    // is written back as read.
    if (n >= 1 && n <= kept.size())
        kept.removeAt(n - 1);
    QString error;
    if (!RecordFile::writeAll(path, kept, false, &error)) {
        ReportFileProblem(ctx, QStringLiteral("write"), path, error);
        return false;
    }
    return true;
}

} // namespace bv
