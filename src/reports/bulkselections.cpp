/*
 * Chooses the students who get a bulk e-mail by code, class or weekday and describes each run in a
 * BulkRunSpec; it also clears sent copies and words the log and mailbox displays. The spec
 * functions send and write nothing themselves: the work waits in the build callback. There the
 * full address list is made first, then WriteSelectionList reads it back and writes the chosen
 * students' lines to the recipient file. A run over several classes makes that list once and
 * carries one part per class that only selects. The build callbacks hold ctx by reference, so it
 * must outlive the specs.
 */
#include "reports/bulkselections.h"

#include "core/data/studentfile.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/messagebox.h"
#include "core/sendmail.h"
#include "core/values/legacy.h"
#include "records/classdata.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace bv {

namespace {

// Monday comes first, so index plus 1 is the day number WeekdayName hands to legacy::dayName.
// Comparisons with this table are exact, so input must be in capitals.
constexpr const char* kDays[] = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};

QString Num(int64_t n) {
    return QString::number(n);
}

// What every selection does once the message is composed: the address list
// made afresh without its question.
bool MakeAddressList(AppContext& ctx) {
    // Both fields belong to the shared state, so whatever they held before is lost here.
    ctx.state.handOver.HandOverValue = 0;
    ctx.state.handOver.CallerCode.clear();
    return MakeBulkEMailAddressList(ctx).written;
}

// who ends the sentence, such as "with Code X" or "in Class 12"; the full stop is added here.
QString SubjectPrompt(const QString& who, const QString& crLf) {
    return QStringLiteral("Brelvano will send an E-Mail to all of your students ") + who +
           QStringLiteral(".") + crLf + crLf + QStringLiteral("First, enter the E-Mail Subject below.");
}

QString BodyKindParagraph(const QString& to) {
    return QStringLiteral("You can send your ") + to +
           QStringLiteral(" as a simple, TEXT message, or you can send the message as an HTML "
                          "formatted message.");
}

QString DoneText(int sent, const QString& to) {
    return QStringLiteral("Done!  Brelvano has just sent ") + QString::number(sent) +
           QStringLiteral(" E-Mails to ") + to + QStringLiteral(".");
}

// What the code, class and weekday runs share: a printed list of names as they
// go out, the message file written again after the confirmation, the failure
// printout with an empty line before the subject, and no completion message
// after No to that printout.
BulkRunSpec SelectionRun(const QString& date) {
    // Files, texts and build are left to the caller, which may also override a setting afterwards,
    // as MultipleClassesRunSpec does with printQuestion.
    BulkRunSpec s;
    s.rewriteMessageAfterConfirm = true;
    s.printQuestion = [](int count) {
        return QStringLiteral("Would you like a printed list of the ") + QString::number(count) +
               QStringLiteral(" as they are E-Mailed?");
    };
    s.printQuestionTitle = QStringLiteral("Brelvano E-Mail");
    s.printQuestionCancel = false;
    s.printEachAsSent = true;
    s.progressExtra = 2;
    s.failureBlankLine = true;
    s.completionAfterNoToFailureList = false;
    Q_UNUSED(date);
    return s;
}

// The class selection's files, texts and build: used alone and per class.
void SetClassPart(AppContext& ctx, BulkRunSpec& s, int64_t n, const QString& date) {
    // The number becomes part of each file name, so the classes of one run keep separate files:
    // class 12 gets EMailClass12-Subject-, then the date and .txt.
    const QString c = Num(n);
    s.subjectFile = QStringLiteral("EMailClass") + c + QStringLiteral("-Subject-") + date + QStringLiteral(".txt");
    s.messageFile = QStringLiteral("EMailClass") + c + QStringLiteral("-Message-") + date + QStringLiteral(".txt");
    s.recipientFile = QStringLiteral("EMailClass") + c + QStringLiteral("-Address-") + date + QStringLiteral(".txt");
    // A copy for the lambda below. The spec is moved or copied after this function returns, so
    // build must not refer back to it.
    const QString file = s.recipientFile;
    s.confirmText = [c](int count) {
        return QStringLiteral("Brelvano is about to send an E-Mail to ") + QString::number(count) +
               QStringLiteral(" students in Class ") + c + QStringLiteral(" who have E-Mail addresses.");
    };
    s.printTitle = [c](const QString& d) { return QStringLiteral("List of E-Mails Sent - Class ") + c + QStringLiteral(" - ") + d; };
    s.doneText = [c](int sent) { return DoneText(sent, QStringLiteral("your students in Class ") + c); };
    s.failureTitle = [c](const QString& d) { return QStringLiteral("E-Mails Not Sent - Class ") + c + QStringLiteral(" - ") + d; };
    s.failureSubjectPrefix = QStringLiteral("Class ") + c + QStringLiteral(" - ");
    // Selects only, so the address list must already exist; ClassRunSpec and
    // MultipleClassesRunSpec each see to that. Finding no student still returns true, and false
    // means the file could not be written.
    s.build = [&ctx, file, n] { return SelectByClass(ctx, file, n).has_value(); };
}

// The question of the class and several-classes runs: HTML or text, No first.
void AskBodyKindNoFirst(BulkRunSpec& s, const QString& to) {
    s.bodyKindFirstParagraph = BodyKindParagraph(to);
    s.bodyKindNoDefault = true;
    s.attachmentNoDefault = true;
    s.htmlImportTwice = false;
}

} // namespace

int64_t WholeNumberOf(const QString& text) {
    constexpr double kHuge = 1e15; // far beyond any record number
    const double v = legacy::Val(text);
    if (!std::isfinite(v))
        return 0;
    // Clamping comes before rounding so the value always fits an int64_t. The limit is also small
    // enough for a double to hold whole numbers exactly.
    return legacy::roundHalfEven(std::clamp(v, -kHuge, kHuge));
}

// A result holds either a class number of at least 1 or a weekday with classNumber 0, which is how
// the caller tells them apart.
std::optional<ClassAnswer> ParseClassAnswer(const QString& answer) {
    if (answer.isEmpty())
        return std::nullopt;
    ClassAnswer a;
    a.classNumber = WholeNumberOf(answer);
    // Weekdays are tried only when the text gives 0. So "tue" returns TUE, while "12" skips the
    // table.
    if (a.classNumber == 0) {
        const QString upper = answer.toUpper();
        for (const char* d : kDays) {
            if (upper == QLatin1String(d)) {
                a.weekday = upper;
                return a;
            }
        }
    }
    // Catches a 0 that matched no weekday, and negative numbers.
    if (a.classNumber < 1)
        return std::nullopt;
    return a;
}

// Expects the capitals that ParseClassAnswer returns; any other text gives an empty string.
QString WeekdayName(const QString& day) {
    for (int i = 0; i < 7; ++i) {
        if (day == QLatin1String(kDays[i]))
            return legacy::dayName(i + 1);
    }
    return QString();
}

std::optional<QList<int64_t>> ParseClassList(const QString& entry) {
    // Without a colon the entry is no list at all, which differs from the empty list returned when
    // there are colons but no usable number.
    if (!entry.contains(QLatin1Char(':')))
        return std::nullopt;
    QList<int64_t> out;
    auto take = [&out](const QString& place) {
        const int64_t n = WholeNumberOf(place);
        // Numbers below 1 and those after the tenth are dropped silently. Duplicates are kept, so
        // a class entered twice is listed twice.
        if (n >= 1 && out.size() < 10)
            out << n;
    };
    // The place before the first colon has no length limit, unlike those that follow.
    take(entry.left(entry.indexOf(QLatin1Char(':'))));
    for (qsizetype i = 0; i < entry.size(); ++i) {
        // Takes at most three characters after each colon and cuts them at the next one. In
        // "5:12:7" the first colon yields "12:", cut to 12, and the second yields 7, so the list
        // is 5, 12, 7.
        if (entry.at(i) == QLatin1Char(':'))
            take(entry.mid(i + 1, 3).section(QLatin1Char(':'), 0, 0));
    }
    return out;
}

// Returns the number of lines written, where 0 means an empty list was saved, or nullopt after a
// failed save that the user has already been told about. A student needs both a line in the
// address list and a yes from chooses.
std::optional<int> WriteSelectionList(AppContext& ctx, const QString& fileName,
                                      const std::function<bool(const StudentRecord&)>& chooses,
                                      bool exactName) {
    ProgramState& st = ctx.state;
    const QString folder = BulkMailFolder(st);
    QDir().mkpath(folder);
    // The address list read once: each student number's first line.
    QHash<int64_t, BulkRecipient> lines;
    for (const BulkRecipient& r :
         ReadBulkRecipients(resolveCase(folder, QStringLiteral("EMailAddressAllStudents.txt")))) {
        // The number is text in the list and an integer in the student record, so it is converted
        // to serve as the key.
        const int64_t n = WholeNumberOf(r.number);
        if (!lines.contains(n))
            lines.insert(n, r);
    }
    LegacyTextWriter w;
    int count = 0;
    // Positions count from 1, and the output follows the order of the student file, not that of
    // the address list.
    for (int pos = 1; pos <= st.files.StudentCount; ++pos) {
        if (!GetStudent(st, pos))
            continue;
        // GetStudent fills this one shared record, so the reference is good only until the next
        // call, and the record the caller had loaded is replaced.
        const StudentRecord& s = st.files.StudentRec;
        const auto line = lines.constFind(s.Number);
        if (line == lines.cend() || !chooses(s))
            continue;
        w.writeFields({line->number, line->to, line->to2, line->name});
        ++count;
    }
    QString error;
    // An exact name goes to disk as given, without resolveCase. Names of code runs rely on this,
    // since CodeFileNamePart has already made them distinct.
    const QString path = exactName ? QDir(folder).filePath(fileName) : resolveCase(folder, fileName);
    if (!w.save(path, false, &error)) {
        ctx.dialogs().message(QStringLiteral("Brelvano E-Mail"),
                              QStringLiteral("Brelvano could not write ") + fileName + QLatin1Char('.') +
                                  st.CrLf + st.CrLf + error,
                              platform::Icon::Critical);
        return std::nullopt;
    }
    return count;
}

std::optional<int> SelectByCode(AppContext& ctx, const QString& fileName, const QString& code) {
    // The comparison is case-sensitive, so a small-letter code and its capital form select
    // different students and need different files.
    return WriteSelectionList(
        ctx, fileName, [&code](const StudentRecord& s) { return s.Codes.contains(code); }, true);
}

// Gives a code its own part of a file name, even where the file system ignores case. A code of
// plain printable ASCII without small letters is used as it is; any other gets a tilde and the hex
// of its UTF-8 bytes, so "ab" ends in ~6162 and "Ab" in ~4162.
QString CodeFileNamePart(const QString& code) {
    const QString safe = SafeFileNamePart(code);
    bool own = safe == code;
    // The tilde is excluded too, so a plain code can't look like one that carries the hex ending.
    for (const QChar c : code)
        own = own && c.unicode() >= 0x20 && c.unicode() < 0x7f && c != QLatin1Char('~') &&
              !(c >= QLatin1Char('a') && c <= QLatin1Char('z'));
    if (own)
        return code;
    return safe + QLatin1Char('~') + QString::fromLatin1(code.toUtf8().toHex().toUpper());
}

std::optional<int> SelectByClass(AppContext& ctx, const QString& fileName, int64_t classNumber) {
    return WriteSelectionList(ctx, fileName, [classNumber](const StudentRecord& s) {
        // Without this test a class number of 0 would match every student with a slot holding 0.
        if (classNumber < 1)
            return false;
        // Slots run from 1 to 25; index 0 is not used.
        for (int slot = 1; slot <= 25; ++slot) {
            if (s.Classes[std::size_t(slot)] == classNumber)
                return true;
        }
        return false;
    });
}

std::optional<int> SelectByWeekday(AppContext& ctx, const QString& fileName, const QString& day) {
    // Read once for the whole run. The lambda may hold it by reference because WriteSelectionList
    // finishes calling it before returning.
    const QList<ClassRecord> classes = ReadClasses(ctx.state);
    return WriteSelectionList(ctx, fileName, [&classes, &day](const StudentRecord& s) {
        for (int slot = 1; slot <= 25; ++slot) {
            const int k = s.Classes[std::size_t(slot)];
            // A slot holds a class number, which is the class's place in the list counted from 1,
            // so class 3 is classes.at(2). The range test must come first, as at() needs a valid
            // index. A Day of "Monday" is compared as MON, so day must be three capitals.
            if (k > 0 && k <= classes.size() &&
                classes.at(k - 1).Day.left(3).toUpper() == day)
                return true;
        }
        return false;
    });
}

BulkRunSpec CodeRunSpec(AppContext& ctx, const QString& code) {
    const QString date = ctx.state.mainWindow.MainWindowDate;
    const QString crLf = ctx.state.CrLf;
    const QString stem = QStringLiteral("EMailCode") + CodeFileNamePart(code);
    BulkRunSpec s = SelectionRun(date);
    s.subjectFile = stem + QStringLiteral("-Subject-") + date + QStringLiteral(".txt");
    s.messageFile = stem + QStringLiteral("-Message-") + date + QStringLiteral(".txt");
    s.recipientFile = stem + QStringLiteral("-Address-") + date + QStringLiteral(".txt");
    // Must agree with SelectByCode, which writes the recipient file under its exact name.
    s.exactFileNames = true;
    // A small-letter code's subject of the same day, saved before its files
    // took their own spelling.
    if (CodeFileNamePart(code) != code)
        s.earlierSubjectFile = QStringLiteral("EMailCode") + SafeFileNamePart(code) +
                               QStringLiteral("-Subject-") + date + QStringLiteral(".txt");
    s.subjectPrompt = SubjectPrompt(QStringLiteral("with Code ") + code, crLf);
    s.askBodyKind = false;
    const QString file = s.recipientFile;
    // The order matters, since the selection reads the file that MakeAddressList writes. Values
    // are captured by copy because build runs after this function has returned.
    s.build = [&ctx, file, code] {
        if (!MakeAddressList(ctx))
            return false;
        const std::optional<int> n = SelectByCode(ctx, file, code);
        if (!n)
            return false;
        // Nobody found ends the run here with its own message, whereas the class and weekday
        // builds return true for an empty list.
        if (*n == 0) {
            ctx.dialogs().message(QStringLiteral("Brelvano E-Mail Problem"),
                                  QStringLiteral("Sorry, Brelvano can find no students with Code ") + code +
                                      QStringLiteral(" who have E-Mail Addresses."),
                                  platform::Icon::Critical);
            return false;
        }
        return true;
    };
    s.confirmText = [code](int count) {
        return QStringLiteral("Brelvano is about to send an E-Mail to ") + QString::number(count) +
               QStringLiteral(" students with Code ") + code + QStringLiteral(".");
    };
    s.printTitle = [code](const QString& d) {
        return QStringLiteral("List of E-Mails Sent to Code ") + code + QStringLiteral(" - ") + d;
    };
    s.doneText = [code](int sent) { return DoneText(sent, QStringLiteral("your students with Code ") + code); };
    s.failureTitle = [code](const QString& d) {
        return QStringLiteral("E-Mails Not Sent to Code ") + code + QStringLiteral(" - ") + d;
    };
    s.failureSubjectPrefix = QStringLiteral("Code ") + code + QStringLiteral(" - ");
    return s;
}

BulkRunSpec ClassRunSpec(AppContext& ctx, int64_t classNumber) {
    const QString date = ctx.state.mainWindow.MainWindowDate;
    BulkRunSpec s = SelectionRun(date);
    SetClassPart(ctx, s, classNumber, date);
    s.subjectPrompt = SubjectPrompt(QStringLiteral("in Class ") + Num(classNumber), ctx.state.CrLf);
    AskBodyKindNoFirst(s, QStringLiteral("message to Class ") + Num(classNumber));
    // SetClassPart's selection is copied out before s.build is replaced, so the new build can call
    // it. The && keeps it from running when the address list could not be made.
    const auto select = s.build;
    s.build = [&ctx, select] { return MakeAddressList(ctx) && select(); };
    return s;
}

// day must be one of the capital abbreviations, as it goes into the file names and is compared
// with the classes. For any other text the name in the messages would be empty.
BulkRunSpec WeekdayRunSpec(AppContext& ctx, const QString& day) {
    const QString date = ctx.state.mainWindow.MainWindowDate;
    const QString name = WeekdayName(day);
    BulkRunSpec s = SelectionRun(date);
    // With MON the files begin E-MailMONClasses-, so each weekday has its own set for a date.
    const QString stem = QStringLiteral("E-Mail") + day + QStringLiteral("Classes-");
    s.subjectFile = stem + QStringLiteral("Subject-") + date + QStringLiteral(".txt");
    s.messageFile = stem + QStringLiteral("Message-") + date + QStringLiteral(".txt");
    s.recipientFile = stem + QStringLiteral("Address-") + date + QStringLiteral(".txt");
    s.subjectPrompt = SubjectPrompt(QStringLiteral("who have class on ") + name, ctx.state.CrLf);
    AskBodyKindNoFirst(s, QStringLiteral("message to all of your students who have class on ") + name);
    const QString file = s.recipientFile;
    s.build = [&ctx, file, day] {
        return MakeAddressList(ctx) && SelectByWeekday(ctx, file, day).has_value();
    };
    s.confirmText = [name](int count) {
        return QStringLiteral("Brelvano is about to send an E-Mail to ") + QString::number(count) +
               QStringLiteral(" students in ") + name + QStringLiteral(" Classes.");
    };
    s.printTitle = [name](const QString& d) {
        return QStringLiteral("E-Mails Sent - Students in ") + name + QStringLiteral(" Classes - ") + d;
    };
    s.printColumn1 = 21;
    s.printColumn2 = 60;
    s.doneText = [name](int sent) {
        return DoneText(sent, QStringLiteral("students in ") + name + QStringLiteral(" Classes"));
    };
    s.failureTitle = [name](const QString& d) {
        return QStringLiteral("E-Mails Not Sent - ") + name + QStringLiteral(" Classes - ") + d;
    };
    s.failureSubjectPrefix = name + QStringLiteral(" Classes - ");
    s.completionMessage = false;
    return s;
}

BulkRunSpec MultipleClassesRunSpec(AppContext& ctx, const QList<int64_t>& classes) {
    const QString date = ctx.state.mainWindow.MainWindowDate;
    BulkRunSpec s = SelectionRun(date);
    s.printQuestion = nullptr;
    s.subjectPrompt = QStringLiteral("Please enter the multiple Class E-Mail Subject below.");
    s.subjectTitle = QStringLiteral("Brelvano Multiple Class E-Mail Subject");
    // This spec has no subject file of its own, only its parts do, so there is none to take a
    // default from.
    s.subjectDefaultFromFile = false;
    AskBodyKindNoFirst(s, QStringLiteral("class message"));
    // Makes the address list once for all classes. It has to run before the build of any part,
    // because those only read the list.
    s.build = [&ctx] { return MakeAddressList(ctx); };
    for (const int64_t n : classes) {
        // A plain spec, not a SelectionRun: a part carries just its class's files, texts and
        // selection, while the shared settings stay on s.
        BulkRunSpec part;
        SetClassPart(ctx, part, n, date);
        s.parts.push_back(std::move(part));
    }
    return s;
}

// --- housekeeping ---------------------------------------------------------------------

QStringList DeleteSentMailCopies(const QString& folder) {
    // Creates a missing folder, which then simply lists as empty. The result names the files that
    // could not be deleted, so an empty list means no deletion failed.
    QDir().mkpath(folder);
    QStringList failed;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    for (const QFileInfo& f : files) {
        // Only real files ending in .txt, in either case, are removed; links and other files stay.
        // Hidden and system files are listed above, so they go as well.
        if (f.isSymLink() || !f.isFile() || !f.fileName().endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
            continue;
        // A failure is noted and the loop goes on, so one locked file doesn't keep the others.
        if (!QFile::remove(f.absoluteFilePath()))
            failed << f.fileName();
    }
    return failed;
}

LogSizeAdvice AdviseOnLogSize(int64_t bytes) {
    LogSizeAdvice a;
    // Whole division, so anything under 1020 bytes gives 0, reads as empty and brings no question.
    // 102000 bytes give 100, still "Ok"; 103020 give 101, the first "big enough".
    a.units = bytes / 1020;
    if (a.units > 100)
        a.advice = QStringLiteral("That's probably big enough.  If you want to empty it, click Yes.");
    else if (a.units >= 1)
        a.advice = QStringLiteral("That's Ok.  There's no reason to empty it, unless you want to.");
    else
        a.advice = QStringLiteral("The file is empty.");
    a.askToEmpty = a.units > 0;
    return a;
}

QString EmptyLogText(const LogSizeAdvice& advice, const QString& crLf) {
    return QStringLiteral("Brelvano keeps a Log File of all transactions with your E-Mail server.  If you do "
                          "a high volume of E-Mailing, after awhile that file may get very large.  It's a "
                          "good idea to empty it every now and then, but it's not a necessity.  You don't "
                          "have to.") +
           crLf + crLf + QStringLiteral("At the present time the size of that file is ") +
           QString::number(advice.units) + QStringLiteral("KB.") + crLf + crLf + advice.advice;
}

// --- the mailbox ----------------------------------------------------------------------

int MailboxPageCount(int messages) {
    // Rounds up, so a single message beyond a full page adds a page, and no messages give 0 pages.
    return messages / kMailboxPageSize + (messages % kMailboxPageSize ? 1 : 0);
}

int MailboxPageFirst(int page) {
    // Pages count from 0 but messages from 1, so page 0 starts at message 1.
    return page * kMailboxPageSize + 1;
}

int MailboxPageLast(int page, int messages) {
    // The last page stops at the final message. With no messages page 0 runs from 1 to 0, an empty
    // range.
    return std::min(MailboxPageFirst(page) + kMailboxPageSize - 1, messages);
}

QString MailboxCaption(int messages) {
    return QStringLiteral("Brelvano Has Found ") + QString::number(messages) +
           (messages == 1 ? QStringLiteral(" Message on the Server") : QStringLiteral(" Messages on the Server"));
}

QString MailboxStatusText(int page, int messages) {
    if (messages <= 0)
        return QString();
    const int first = MailboxPageFirst(page);
    const QString head = QStringLiteral("Page ") + QString::number(page + 1) + QStringLiteral(" - Messages ") +
                         QString::number(first) + QStringLiteral(" to ");
    // A page ending exactly on the last message fails this strict test and so gets "End of
    // Messages" too.
    if (first + kMailboxPageSize - 1 < messages)
        return head + QString::number(first + kMailboxPageSize - 1);
    return head + QString::number(messages) + QStringLiteral(" - End of Messages");
}

QString MailboxDateColumn(const QString& dateHeader) {
    QString text = dateHeader.simplified();
    // A trailing comment such as "(UTC)" is no part of the date.
    const qsizetype comment = text.indexOf(QLatin1Char('('));
    // A bracket at the very start is left alone, as cutting there would leave no text to read.
    if (comment > 0)
        text = text.left(comment).trimmed();
    const QDateTime when = QDateTime::fromString(text, Qt::RFC2822Date);
    if (!when.isValid())
        return dateHeader.left(3) + dateHeader.mid(4, 7);
    const QDate d = when.date(); // the day as the sender wrote it, in its own zone
    // The day is padded to two digits, so the column keeps an even width.
    return legacy::dayName(d.dayOfWeek()).left(3) + QLatin1Char(' ') +
           QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) + QLatin1Char(' ') +
           legacy::monthShortName(d.month());
}

} // namespace bv
