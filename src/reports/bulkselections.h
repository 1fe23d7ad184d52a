#pragma once

#include "core/appcontext.h"
#include "core/bulkmail.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace bv {

struct StudentRecord;

// --- the selections of a bulk run --------------------------------------------------

// An entry's whole number (halves to the even one); huge values stay huge
// instead of overflowing.
int64_t WholeNumberOf(const QString& text);

// The answer to the class question: a class of 1 or more, or a weekday.
struct ClassAnswer {
    int64_t classNumber = 0;
    QString weekday; // "MON".."SUN" when the answer names a weekday
};
// nullopt for an answer that is neither (empty, 0, "Tuesday", "x").
std::optional<ClassAnswer> ParseClassAnswer(const QString& answer);
// "Monday".."Sunday" for "MON".."SUN".
QString WeekdayName(const QString& day);

// The several-classes entry "12:2:36": the number before the first colon, then
// the number in the up to three characters after each colon; places without a
// class of 1 or more are passed over, at most ten classes are taken. nullopt
// when the entry holds no colon; an empty list when no place names a class.
std::optional<QList<int64_t>> ParseClassList(const QString& entry);

// Writes `fileName` in "Bulk E-Mail Sent" afresh with the address-list line of
// every student of the open student file (in file order) that `chooses`, each
// student at most once; students without a line are passed over. The number
// of recipients, or nullopt when the file could not be written (reported).
// `exactName`: the file is found by its exact name, not regardless of case.
std::optional<int> WriteSelectionList(AppContext& ctx, const QString& fileName,
                                      const std::function<bool(const StudentRecord&)>& chooses,
                                      bool exactName = false);

// The students whose codes hold `code` as a run of characters (letter case counts).
std::optional<int> SelectByCode(AppContext& ctx, const QString& fileName, const QString& code);
// The code as it stands in the names of its run's files ("EMailCode" + this +
// "-Subject-" + date + ".txt"). File names are matched without regard to
// letter case, so two codes must never share a spelling: a code of capitals,
// digits and marks a file name can hold keeps its own spelling; any other code
// (one with a small letter, "a") is followed by "~" and the hexadecimal UTF-8
// bytes of the code ("a~61", "aB~6142").
QString CodeFileNamePart(const QString& code);
// The students holding class n in one of their slots 1 to 25.
std::optional<int> SelectByClass(AppContext& ctx, const QString& fileName, int64_t classNumber);
// The students with a class whose day begins with `day` ("TUE"), any letter case.
std::optional<int> SelectByWeekday(AppContext& ctx, const QString& fileName, const QString& day);

// The runs of the four selections; `date` comes from MainWindowDate.
BulkRunSpec CodeRunSpec(AppContext& ctx, const QString& code);
BulkRunSpec ClassRunSpec(AppContext& ctx, int64_t classNumber);
BulkRunSpec WeekdayRunSpec(AppContext& ctx, const QString& day);
BulkRunSpec MultipleClassesRunSpec(AppContext& ctx, const QList<int64_t>& classes);

// --- housekeeping ---------------------------------------------------------------------

// Deletes the regular ".txt" files directly in `folder` (letter case ignored,
// links left alone), making the folder when it is missing. The names of the
// files that could not be deleted.
QStringList DeleteSentMailCopies(const QString& folder);

// The log's size in units of 1020 bytes and the advice shown with it.
struct LogSizeAdvice {
    int64_t units = 0;
    QString advice;
    bool askToEmpty = false; // Yes/No; else OK alone
};
LogSizeAdvice AdviseOnLogSize(int64_t bytes);
QString EmptyLogText(const LogSizeAdvice& advice, const QString& crLf);

// --- the mailbox ----------------------------------------------------------------------

constexpr int kMailboxPageSize = 10;
int MailboxPageCount(int messages);
// The first and last message number (from 1) of page `page` (from 0).
int MailboxPageFirst(int page);
int MailboxPageLast(int page, int messages);
// "Brelvano Has Found 1 Message on the Server", "... 0 Messages ...".
QString MailboxCaption(int messages);
// "Page 1 - Messages 1 to 10", or "... - End of Messages" on the last page;
// empty when there are no messages.
QString MailboxStatusText(int page, int messages);
// "Tue 05 Mar" from a Date header; a date that cannot be read gives the
// header's first three characters and the seven from its fifth.
QString MailboxDateColumn(const QString& dateHeader);

} // namespace bv
