/*
 * Opens the year's student file, decides whether it may be used, and moves single records between
 * it and the shared StudentRec. OpenStudentFile puts the file and its record count into the
 * program state; GetStudent and PutStudent then work by record position. Student numbers are
 * turned into positions through a separate list, which LoadStudentNumbers fills from the open
 * file. Failures to open or write end in LogStudentFileProblem, whose EndProgram result callers
 * pass upward. The rest works out ages, code texts and the outcome of leaving a birth date field.
 */
#include "core/data/studentfile.h"

#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/recordcodec.h"
#include "core/files/wholerecords.h"
#include "core/files/textfiles.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/values/legacy.h"

#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/recitalrecords.h"
#include "core/files/layouts/storedfields.h"
#include "core/files/layouts/transactionrecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace bv {

QString StudentFilePath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("STUDENTS.DAT"));
}

// Nothing is ended here: the caller must hand the returned EndProgram on. The log line is written
// before the box appears, because the text depends on whether that succeeded.
Flow LogStudentFileProblem(AppContext& ctx, const QString& operation, const QString& detail) {
    ProgramState& st = ctx.state;
    LegacyTextWriter log;
    log.writeLine(QStringLiteral("1"));
    const QString logPath = InYearStudio(st, QStringLiteral("Err75.tmp"));
    QString logError;
    // "Logged" only when the line is there for the next start to find.
    QString text;
    if (log.append(logPath, &logError)) {
        text =
            QStringLiteral("Brelvano has discovered and logged a data file problem.  The program "
                           "will now shut down.  You should immediately run it again so that "
                           "Brelvano can fix the problem.");
    } else {
        text = QStringLiteral("Brelvano has discovered a data file problem, but it could not log "
                              "the problem in") +
               CrLf + CrLf + QDir::toNativeSeparators(logPath) + CrLf + CrLf + QStringLiteral("(") +
               logError + QStringLiteral(")") + CrLf + CrLf +
               QStringLiteral("The program will now shut down.");
    }
    text += CrLf + CrLf + QStringLiteral("(Brelvano could not ") + operation + QStringLiteral(" ") +
            QDir::toNativeSeparators(StudentFilePath(st));
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    text += QStringLiteral(")");
    ctx.dialogs().message(
        MessageSpec{QStringLiteral("Data File Problem"), text, Icon::Critical, Buttons::OK});
    return Flow::EndProgram;
}

// Looks in order at families, classes, ledgers, transactions and casts, and stops at the first
// reference. It reads the files in the folder itself and uses no program state, so it can run
// before any of them is opened.
QString StudentsReferredTo(const QString& yearStudioFolder) {
    const QDir folder(yearStudioFolder);
    auto records = [&](const QString& name, int length) {
        return RecordFile::readAll(resolveCase(yearStudioFolder, name), length);
    };
    for (const QByteArray& b : records(QStringLiteral("FAMILY.DAT"), FamilyRecord::Length)) {
        const FamilyRecord f = FamilyRecord::decode(b);
        for (int slot = 1; slot <= 5; ++slot) {
            if (f.Members[slot] > 0)
                return QStringLiteral("family %1 (%2) names student %3 among its members")
                    .arg(f.Number)
                    .arg(f.Name.trimmed())
                    .arg(f.Members[slot]);
        }
    }
    for (const QByteArray& b : records(QStringLiteral("CLASS.DAT"), ClassRecord::Length)) {
        const ClassRecord c = ClassRecord::decode(b);
        if (c.Enrolled > 0)
            return QStringLiteral("class %1 (%2) counts %3 enrolled")
                .arg(c.Number.trimmed(), c.Description.trimmed())
                .arg(c.Enrolled == 1 ? QStringLiteral("1 student")
                                     : QStringLiteral("%1 students").arg(c.Enrolled));
    }
    static const QRegularExpression ledger(QStringLiteral("^ST([0-9]+)\\.DAT$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The name alone is the evidence: a ledger counts even when it holds no entries.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (const auto m = ledger.match(name); m.hasMatch())
            return QStringLiteral("the ledger %1 of student %2 is there").arg(name, m.captured(1));
    }
    {
        const QString trans = resolveCase(yearStudioFolder, QStringLiteral("TRANS.DAT"));
        // A block that cannot be read counts as empty, and the search goes on to the casts.
        const QByteArray all =
            ReadRecordBlock(trans, TransactionRecord::Length).value_or(QByteArray());
        // The offset is in bytes, and the test keeps a cut last record from being read past its
        // end. Offset 0 is reported as transaction 1.
        for (int at = 0; at + TransactionRecord::Length <= all.size();
             at += TransactionRecord::Length) {
            const int account = StoredTransaction(all, at).accountRef();
            if (account > 0)
                return QStringLiteral("income transaction %1 in TRANS.DAT is of student %2")
                    .arg(at / TransactionRecord::Length + 1)
                    .arg(account);
        }
    }
    static const QRegularExpression dances(QStringLiteral("^([0-9]+)PERFORM\\.DAT$"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        const auto m = dances.match(name);
        if (!m.hasMatch())
            continue;
        // The performance number comes from the file name, without leading zeros: 03PERFORM.DAT is
        // reported as performance 3. The dance number is the record's place in that file.
        const QList<QByteArray> all = RecordFile::readAll(folder.filePath(name), DanceRecord::Length);
        for (int d = 0; d < all.size(); ++d) {
            const DanceRecord dance = DanceRecord::decode(all[d]);
            // Slot 0 is passed over; cast members are looked for from slot 1 on.
            for (int slot = 1; slot < DanceRecord::CastSlots; ++slot) {
                if (dance.Cast[std::size_t(slot)] > 0)
                    return QStringLiteral("dance %1 of performance %2 has student %3 in its cast")
                        .arg(d + 1)
                        .arg(m.captured(1).toInt())
                        .arg(dance.Cast[std::size_t(slot)]);
            }
        }
    }
    return QString();
}

namespace {
// Shared by the missing and the damaged case, so that both boxes describe the same consequence.
QString StudentsWithoutTheFile() {
    return QStringLiteral("Brelvano shows no students and changes nothing that refers to them.");
}
} // namespace

QString StudentFileRefusal(const ProgramState& state) {
    return HeldFileRefusal(state, StudentFilePath(state), StudentFileShape());
}

Flow OpenStudentFile(AppContext& ctx) {
    ProgramState& st = ctx.state;
    // Cleared before anything can return, so that no early exit leaves the file or count of the
    // folder opened before.
    st.files.StudentFile.reset();
    st.files.StudentCount = 0;
    if (!folderExists(st.folders.YearStudioFolder))
        return MissingYearStudioFolder(ctx, QStringLiteral("Studio "));

    const QString path = StudentFilePath(st);
    // A folder in its place is no problem the next start can repair: said once, and the end.
    if (ReportNotAFile(ctx, path, QStringLiteral("student")))
        return Flow::EndProgram;
    // Gone while families, classes, ledgers or casts still name students: not
    // made again empty, so that nothing is computed from no students.
    const QString refusal = RefusalForMissingFile(
        ctx, path, QStringLiteral("student"),
        [&] { return StudentsReferredTo(st.folders.YearStudioFolder); },
        StudentsWithoutTheFile());
    if (!refusal.isEmpty()) {
        // The run goes on with a StudentCount of 0, and the object kept here carries the reason
        // for refusing writes.
        st.files.StudentFile = TypedRecordFile<StudentRecord>::refusingWrites(path, refusal);
        return Flow::Continue;
    }
    // Cut or overwritten: held as a missing one is, since what is left of it
    // would change every file that refers to its students.
    // The one read of the file that checks it serves the start-up's passes too.
    auto file = std::make_unique<TypedRecordFile<StudentRecord>>(path);
    bool opened = false;
    if (const QString damage = file->openCheckedWhole(StudentFileShape(), &opened);
        !damage.isEmpty()) {
        st.files.StudentFile = TypedRecordFile<StudentRecord>::heldAsMissing(
            path, RefusalForDamagedFile(ctx, path, QStringLiteral("student"), damage,
                                        StudentsWithoutTheFile()));
        return Flow::Continue;
    }
    // An empty damage text does not yet mean success: a file that could not be opened also gets
    // here, and opened tells the two apart.
    if (!opened)
        return LogStudentFileProblem(ctx, QStringLiteral("open"), file->errorString());
    // The count is taken before the move, which leaves file empty.
    st.files.StudentCount = file->count();
    st.files.StudentFile = std::move(file);
    return Flow::Continue;
}

// On failure StudentRec keeps the student read before, so the result must be checked before the
// record is used.
bool GetStudent(ProgramState& state, int position) {
    auto& f = state.files.StudentFile;
    if (!f)
        return false;
    auto r = f->get(position);
    if (!r)
        return false;
    state.files.StudentRec = *r;
    return true;
}

// Writes whatever StudentRec holds at that moment, so it must belong to this position.
// StudentCount and StudentNumbers are not changed here; a caller that adds a record or alters a
// number has to bring them up to date.
Flow PutStudent(AppContext& ctx, int position) {
    auto& f = ctx.state.files.StudentFile;
    if (!f)
        return LogStudentFileProblem(ctx, QStringLiteral("write record %1 of").arg(position),
                                     QStringLiteral("the file is not open"));
    if (!f->put(position, ctx.state.files.StudentRec))
        return LogStudentFileProblem(ctx, QStringLiteral("write record %1 of").arg(position),
                                     f->errorString());
    return Flow::Continue;
}

void LoadRecordNumbers(const QByteArray& block, int recordLength, NumberPositions& numbers) {
    // The division drops a cut last record: with records of 100 bytes, a block of 250 gives
    // positions 1 and 2, read at offsets 0 and 100.
    const int count = static_cast<int>(block.size() / recordLength);
    std::vector<int> read;
    read.reserve(static_cast<std::size_t>(count) + 1);
    // Fills index 0, so that list positions equal record positions, which count from 1.
    read.push_back(0);
    for (int n = 1; n <= count; ++n)
        read.push_back(codec::getI16(block, (n - 1) * recordLength));
    // Replaced in one step at the end; nothing of an earlier list remains.
    numbers = std::move(read);
}

void LoadRecordNumbers(RecordFile* file, NumberPositions& numbers) {
    if (!file) {
        // Without a file the list still has its unused index 0, but no positions.
        numbers = std::vector<int>(1, 0);
        return;
    }
    // A record that cannot be read holds number 0.
    QByteArray all = ReadRecordBlock(file->path(), file->recordLength()).value_or(QByteArray());
    const int count = file->count();
    // Fits the block to the open file's own count: a short or unread block is filled up with
    // zeros, a longer one is cut, and the list always has count + 1 entries.
    all.resize(static_cast<qsizetype>(count) * file->recordLength(), '\0');
    LoadRecordNumbers(all, file->recordLength(), numbers);
}

// OpenStudentFile sets the count but not this list, so run this after it and before any lookup by
// number.
void LoadStudentNumbers(ProgramState& state) {
    LoadRecordNumbers(state.files.StudentFile.get(), state.files.StudentNumbers);
}

int PositionOfNumber(const NumberPositions& numbers, int count, int number, int after) {
    return numbers.find(number, count, after);
}

// Passing the position just found as after goes on to the next record with the same number.
int StudentPosition(const ProgramState& state, int studentNumber, int after) {
    return PositionOfNumber(state.files.StudentNumbers, state.files.StudentCount, studentNumber,
                            after);
}

// A number that is found leaves LookupFailed as it was, so a caller that tests it must clear it
// beforehand.
int StRecordNum(AppContext& ctx, int studentNumber) {
    ProgramState& st = ctx.state;
    if (const int pos = StudentPosition(st, studentNumber))
        return pos;
    // In mode 64 a miss is silent: no message, LookupFailed untouched, and the 0 returned is the
    // sole sign.
    if (st.handOver.ModeCode != 64) {
        // With the student file missing, the one box at its opening said why.
        if (StudentFileRefusal(st).isEmpty())
            RecordNotFoundMessage(ctx);
        st.handOver.LookupFailed = 1;
    }
    return 0;
}

AgesOn::AgesOn(const QDate& today) : valid_(today.isValid()) {
    today.getDate(&year_, &month_, &day_);
    // The table reaches back 127 years and must not go below year 2, so it is built from year 129
    // on. Otherwise it stays empty and ofDayNumber converts each date instead.
    if (!valid_ || year_ - LastAge < 2)
        return;
    for (int a = 0; a <= LastAge; ++a) {
        // The birthday of a years ago; a 29 February falls on the 28th in other years.
        QDate last(year_ - a, month_, day_);
        if (!last.isValid())
            last = QDate(year_ - a, month_, day_ - 1);
        lastBirthDay_.push_back(static_cast<qint64>(legacy::toDayNumber(last)));
    }
}

int16_t AgesOn::ofDayNumber(double day) const {
    // Infinite, not-a-number and very large values are kept away from the integer cast, where they
    // could be out of range.
    if (!lastBirthDay_.empty() && std::isfinite(day) && std::fabs(day) <= 3.0e6) {
        const auto born = static_cast<qint64>(std::floor(day));
        const auto& last = lastBirthDay_;
        // Days after today, or so old that the age is 127 or more, fall through to the conversion
        // below. The two bounds also keep both loops inside the table.
        if (born <= last[0] && born > last[LastAge]) {
            // Counted in years of 366 days the age is never too high, and a step or two short.
            std::size_t a = std::min<std::size_t>((last[0] - born) / 366, LastAge - 1);
            // On 1 June 2024, someone born on 1 June 2014 is 3653 days old; divided by 366 that
            // gives 9. The entry for 10 is that very birthday, so the loop steps up to 10 and
            // stops.
            while (born <= last[a + 1])
                ++a;
            while (born > last[a])
                --a;
            return static_cast<int16_t>(a);
        }
    }
    return of(legacy::dateFromDayNumber(day));
}

namespace {

// The age on the day (year, month, day) of a birth date; 0 for no date.
int16_t ageOn(int year, int month, int day, const QDate& birthDate) {
    if (!birthDate.isValid())
        return 0;
    // Taken apart once: every part asked alone costs a whole conversion.
    int y = 0, m = 0, d = 0;
    birthDate.getDate(&y, &m, &d);
    int age = year - y;
    // The year's birthday is still to come: born 15 September 2010, on 14 September 2024 the age
    // is 14 - 1 = 13. Someone born on 29 February turns a year older on 1 March in a common year.
    if (month < m || (month == m && day < d))
        --age;
    // Limited before the narrowing cast, so that a far-off year cannot wrap round to a wrong age.
    age = std::clamp<int>(age, std::numeric_limits<int16_t>::min(),
                          std::numeric_limits<int16_t>::max());
    return static_cast<int16_t>(age);
}

} // namespace

int16_t AgesOn::of(const QDate& birthDate) const {
    return valid_ ? ageOn(year_, month_, day_, birthDate) : 0;
}

// Shares ageOn with AgesOn::of, so both count birthdays alike; a change to the rule must also be
// carried into the AgesOn table.
int16_t ComputeAge(const QDate& birthDate, const QDate& today) {
    if (!today.isValid())
        return 0;
    int year = 0, month = 0, day = 0;
    today.getDate(&year, &month, &day);
    return ageOn(year, month, day, birthDate);
}

QString AgeFieldText(int age) {
    return QString::number(age).left(2);
}

void BuildCodeText(ProgramState& state) {
    const QString codes = legacy::padTo(state.files.StudentRec.Codes, 4);
    const QStringList& defs = state.config.CodeDefinitions;
    QString text;
    // Index 0 is skipped, and a shorter list of definitions ends the loop early.
    for (int i = 1; i <= 54 && i < defs.size(); ++i) {
        const QString& line = defs[i];
        // A line's first character is its code, and case matters. The texts come out in the order
        // of the definitions, not of the student's codes: codes BA give A's text first when its
        // line stands first.
        if (line.isEmpty() || !codes.contains(line[0], Qt::CaseSensitive))
            continue;
        // The text is taken from the last 20 characters of the line.
        text += line.right(20).trimmed() + QLatin1Char(' ');
    }
    state.config.StudentCodeText = text;
}

// Touches no window: the caller puts the returned texts into the field and label.
BirthDateLeave BirthDateLeaveRule(const QString& text, const QDate& today,
                                  const QString& dateFormat) {
    const QString todayText = legacy::formatDate(today, dateFormat);
    // No age is supplied for this kind; its text stays empty.
    if (text.isEmpty())
        return BirthDateLeave{BirthDateLeave::Kind::EmptyToday, todayText, QString()};
    // A refused entry also brings today's date as the field's new text, not what was typed.
    const BirthDateLeave refused{BirthDateLeave::Kind::Refused, todayText, QStringLiteral("0")};
    // The length is tested before parsing, so 1/2/2015, with 8 characters, is refused without
    // being read as a date.
    if (text.size() < 10)
        return refused;
    const auto date = legacy::parseDate(text);
    if (!date)
        return refused;
    return BirthDateLeave{BirthDateLeave::Kind::Date, legacy::formatDate(*date, dateFormat),
                          QString::number(ComputeAge(*date, today))};
}

void BirthDateMessage(AppContext& ctx) {
    ctx.dialogs().message(platform::MessageSpec{
        QStringLiteral("Entering A Birth Date"),
        QStringLiteral("You must enter a birthdate.  If you do not, it will default to today's "
                       "date.  When entering a birthdate, use the format for your country setting "
                       "defined in the International Section of the Control Panel.  You must enter "
                       "two digits for both the Month and Day; and four digits for any year "
                       "through 2099."),
        platform::Icon::None, platform::Buttons::OK});
}

} // namespace bv
