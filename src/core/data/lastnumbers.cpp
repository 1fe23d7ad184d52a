/*
 * Keeps the last student and family numbers in a small two-line file and hands out the ones that
 * follow. Reading turns the file into a LastNumbers value, nextOf works out the next number or
 * refuses it, and writeNumbers replaces the file. Taking a number runs all three steps under one
 * NumbersLock, while peeking reads without the lock and writes nothing. Failures travel back as an
 * empty optional or false, with the reason in the caller's problem text; the AppContext overloads
 * choose the current year's path and show that reason in a box.
 */
#include "core/data/lastnumbers.h"

#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

namespace bv {

namespace {

// The longest a caller waits, in milliseconds, for another holder to let go of the lock before the
// attempt is given up.
constexpr int kLockWaitMs = 5000;

// Only the exact text 0000-00 selects the practice file; any other year, an empty one included,
// shares the real one.
QString fileName(const QString& currentYear) {
    return currentYear == QLatin1String("0000-00") ? QStringLiteral("0000-00.DAT")
                                                   : QStringLiteral("LastNums.DAT");
}

// The problem pointer may be null, so every message goes through here instead of being assigned
// directly.
void say(QString* problem, const QString& text) {
    if (problem)
        *problem = text;
}

// One value of the file: absent counts as 0; present, a whole number 0..32000.
std::optional<int> lineValue(const QString& text, int line, QString* problem) {
    // Five digits at most keep toInt from overflowing, and signs or decimals do not match. 32001
    // to 99999 pass this pattern and are stopped by the range test below; 00012 is accepted as 12.
    static const QRegularExpression whole(QStringLiteral("^\\d{1,5}$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    if (whole.match(t).hasMatch()) {
        const int v = t.toInt();
        if (v <= HighestRegistrationNumber)
            return v;
    }
    say(problem, QStringLiteral("line %1 reads \"%2\", not a whole number from 0 to %3")
                     .arg(line)
                     .arg(t)
                     .arg(HighestRegistrationNumber));
    return std::nullopt;
}

// Works out the first of count new numbers without changing n. With last 31998, a count of 2 gives
// 31999 (and 32000 after it), while a count of 3 is refused because only 2 are left.
std::optional<int> nextOf(const LastNumbers& n, NumberKind kind, QString* problem, int count = 1) {
    const int last = kind == NumberKind::Student ? n.student : n.family;
    const QString word = kind == NumberKind::Student ? QStringLiteral("student") : QStringLiteral("family");
    if (last >= HighestRegistrationNumber) {
        say(problem, QStringLiteral("the last %1 number is %2: no number above %2 can be given")
                         .arg(word)
                         .arg(HighestRegistrationNumber));
        return std::nullopt;
    }
    // Comparing with what is left, rather than testing last + count, can not overflow however
    // large count is.
    if (count > HighestRegistrationNumber - last) {
        say(problem, QStringLiteral("the last %1 number is %2: only %3 more can be given, not %4")
                         .arg(word)
                         .arg(last)
                         .arg(HighestRegistrationNumber - last)
                         .arg(count));
        return std::nullopt;
    }
    return last + 1;
}

// A number handed out is on the disk before any record carries it: the file
// is synced before it is renamed into place, and its folder after, so that a
// power cut can not bring back the old number to be given a second time.
bool writeNumbers(const QString& path, const LastNumbers& n, QString* problem) {
    LegacyTextWriter w;
    // Student first, family second: ReadLastNumbers takes the values by position, so swapping
    // these two would exchange the counters.
    w.writeFields({static_cast<int64_t>(n.student)});
    w.writeFields({static_cast<int64_t>(n.family)});
    QString error;
    if (replaceFileDurably(path, w.data(), false, &error))
        return true;
    say(problem, error);
    return false;
}

// Holds the lock file beside the numbers file while it lives.
class NumbersLock {
public:
    explicit NumbersLock(const QString& path)
        : path_(path + QStringLiteral(".lock")), lock_(path_) {}
    bool take(QString* problem) {
        // A lock file left there is read to see whether it is stale: a named
        // pipe in its place would be waited on for good.
        if (const QString what = NotAPlainFile(path_); !what.isEmpty()) {
            say(problem, QStringLiteral("its lock file ") + QFileInfo(path_).fileName() +
                             QStringLiteral(" can not be used: ") + what);
            return false;
        }
        if (lock_.tryLock(kLockWaitMs))
            return true;
        // LockFailedError means someone else holds the lock, so trying again can help; the other
        // errors mean the lock file itself could not be made.
        say(problem, lock_.error() == QLockFile::LockFailedError
                         ? QStringLiteral("another registration is using it; try again")
                         : QStringLiteral("its lock file can not be made"));
        return false;
    }

private:
    // Must stay declared before lock_: members are initialised in declaration order, and lock_ is
    // built from this path.
    QString path_;
    QLockFile lock_;
};

} // namespace

QString LastNumbersPath(const QString& dataRoot, const QString& currentYear) {
    return resolveCase(dataRoot, fileName(currentYear));
}

QString LastNumbersPath(const ProgramState& state) {
    return LastNumbersPath(state.folders.DataRoot, state.folders.CurrentYear);
}

// Keeps two cases apart: a file that does not exist starts the count at 0, but one that exists and
// can not be opened is an error. Treating the second as 0 would give out old numbers again.
std::optional<LastNumbers> ReadLastNumbers(const QString& path, QString* problem) {
    if (!QFileInfo::exists(path))
        return LastNumbers{};
    QFile f(path);
    QString why;
    if (!OpenDataFile(f, QIODevice::ReadOnly, &why)) {
        say(problem, why);
        return std::nullopt;
    }
    LegacyTextReader in(f.readAll());
    // The end is tested before each field, so a file with one line or none yields empty text,
    // which lineValue turns into 0.
    const QString first = in.atEnd() ? QString() : in.field();
    const QString second = in.atEnd() ? QString() : in.field();
    const auto student = lineValue(first, 1, problem);
    if (!student)
        return std::nullopt;
    const auto family = lineValue(second, 2, problem);
    if (!family)
        return std::nullopt;
    return LastNumbers{*student, *family};
}

// Takes no lock, so the answer is only a preview: another program may take the same number before
// this caller does.
std::optional<int> PeekNextNumber(const QString& path, NumberKind kind, QString* problem) {
    const auto n = ReadLastNumbers(path, problem);
    if (!n)
        return std::nullopt;
    return nextOf(*n, kind, problem);
}

QString NumberUsedWithoutRecord(NumberKind kind, int number) {
    const QString what = kind == NumberKind::Family ? QStringLiteral("family")
                                                    : QStringLiteral("student");
    return QStringLiteral("; ") + what + QStringLiteral(" number ") + QString::number(number) +
           QStringLiteral(" was used, but no ") + what + QStringLiteral(" was added");
}

std::optional<int> TakeNextNumber(const QString& path, NumberKind kind, QString* problem) {
    return TakeNextNumbers(path, kind, 1, problem);
}

// The lock is taken before the read and held until return, so two callers can not both start from
// the same last number. With last 40 and count 3 the file is raised to 43 and 41 is returned; the
// caller owns 41 to 43.
std::optional<int> TakeNextNumbers(const QString& path, NumberKind kind, int count, QString* problem) {
    NumbersLock lock(path);
    if (!lock.take(problem))
        return std::nullopt;
    auto n = ReadLastNumbers(path, problem);
    if (!n)
        return std::nullopt;
    const auto next = nextOf(*n, kind, problem, count);
    if (!next)
        return std::nullopt;
    (kind == NumberKind::Student ? n->student : n->family) = *next + count - 1;
    // The number is returned only once the write has succeeded; after a failure the caller gets
    // none, even if the file was already replaced.
    if (!writeNumbers(path, *n, problem))
        return std::nullopt;
    return next;
}

// Sets both numbers without reading the old ones, so contents that ReadLastNumbers would refuse do
// not stop it. If the lock is not obtained, nothing is written.
bool WriteLastNumbers(const QString& path, const LastNumbers& numbers, QString* problem) {
    NumbersLock lock(path);
    return lock.take(problem) && writeNumbers(path, numbers, problem);
}

namespace {

// Passes the number through unchanged and shows the box only when there is none, so callers need
// not report the failure again.
std::optional<int> reported(AppContext& ctx, const QString& path, std::optional<int> number,
                            const QString& problem) {
    if (!number)
        ReportNumberNotTaken(ctx, path, problem);
    return number;
}

} // namespace

void ReportNumberNotTaken(AppContext& ctx, const QString& path, const QString& problem) {
    ReportFileProblem(ctx, QStringLiteral("take the next number from"), path, problem);
}

std::optional<int> PeekNextNumber(AppContext& ctx, NumberKind kind) {
    const QString path = LastNumbersPath(ctx.state);
    QString problem;
    const auto next = PeekNextNumber(path, kind, &problem);
    return reported(ctx, path, next, problem);
}

std::optional<int> TakeNextNumber(AppContext& ctx, NumberKind kind) {
    const QString path = LastNumbersPath(ctx.state);
    QString problem;
    const auto next = TakeNextNumber(path, kind, &problem);
    return reported(ctx, path, next, problem);
}

} // namespace bv
