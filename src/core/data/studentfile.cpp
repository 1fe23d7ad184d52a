#include "core/data/studentfile.h"

#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/recordcodec.h"
#include "core/files/wholerecords.h"
#include "core/files/textfiles.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/values/legacy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

namespace bv {

QString StudentFilePath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("STUDENTS.DAT"));
}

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

Flow OpenStudentFile(AppContext& ctx) {
    ProgramState& st = ctx.state;
    st.files.StudentFile.reset();
    st.files.StudentCount = 0;
    if (!folderExists(st.folders.YearStudioFolder))
        return MissingYearStudioFolder(ctx, QStringLiteral("Studio "));

    const QString path = StudentFilePath(st);
    // A folder in its place is no problem the next start can repair: said once, and the end.
    if (ReportNotAFile(ctx, path, QStringLiteral("student")))
        return Flow::EndProgram;
    const qint64 size = QFileInfo(path).size();
    if (QFileInfo(path).isFile() && size % StudentRecord::Length != 0 &&
        !KeepDamagedRecordFile(ctx, path, StudentRecord::Length, QStringLiteral("student")))
        return LogStudentFileProblem(ctx, QStringLiteral("keep a copy of the damaged file"),
                                     QString());

    auto file = std::make_unique<TypedRecordFile<StudentRecord>>(path);
    if (!file->open(true))
        return LogStudentFileProblem(ctx, QStringLiteral("open"), file->errorString());
    st.files.StudentCount = file->count();
    st.files.StudentFile = std::move(file);
    return Flow::Continue;
}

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

void LoadRecordNumbers(RecordFile* file, NumberPositions& numbers) {
    std::vector<int> read(1, 0);
    if (file) {
        const int count = file->count();
        read.reserve(count + 1);
        // A record that cannot be read holds number 0.
        const QByteArray all =
            ReadRecordBlock(file->path(), file->recordLength()).value_or(QByteArray());
        const int length = file->recordLength();
        for (int n = 1; n <= count; ++n)
            read.push_back(static_cast<qsizetype>(n) * length <= all.size()
                               ? codec::getI16(all, (n - 1) * length)
                               : 0);
    }
    numbers = std::move(read);
}

void LoadStudentNumbers(ProgramState& state) {
    LoadRecordNumbers(state.files.StudentFile.get(), state.files.StudentNumbers);
}

int PositionOfNumber(const NumberPositions& numbers, int count, int number, int after) {
    return numbers.find(number, count, after);
}

int StudentPosition(const ProgramState& state, int studentNumber, int after) {
    return PositionOfNumber(state.files.StudentNumbers, state.files.StudentCount, studentNumber,
                            after);
}

int StRecordNum(AppContext& ctx, int studentNumber) {
    ProgramState& st = ctx.state;
    if (const int pos = StudentPosition(st, studentNumber))
        return pos;
    if (st.handOver.ModeCode != 64) {
        RecordNotFoundMessage(ctx);
        st.handOver.LookupFailed = 1;
    }
    return 0;
}

int16_t ComputeAge(const QDate& birthDate, const QDate& today) {
    if (!birthDate.isValid() || !today.isValid())
        return 0;
    int age = today.year() - birthDate.year();
    if (today.month() < birthDate.month() ||
        (today.month() == birthDate.month() && today.day() < birthDate.day()))
        --age;
    age = std::clamp<int>(age, std::numeric_limits<int16_t>::min(),
                          std::numeric_limits<int16_t>::max());
    return static_cast<int16_t>(age);
}

QString AgeFieldText(int age) {
    return QString::number(age).left(2);
}

void BuildCodeText(ProgramState& state) {
    const QString codes = legacy::padTo(state.files.StudentRec.Codes, 4);
    const QStringList& defs = state.config.CodeDefinitions;
    QString text;
    for (int i = 1; i <= 54 && i < defs.size(); ++i) {
        const QString& line = defs[i];
        if (line.isEmpty() || !codes.contains(line[0], Qt::CaseSensitive))
            continue;
        text += line.right(20).trimmed() + QLatin1Char(' ');
    }
    state.config.StudentCodeText = text;
}

BirthDateLeave BirthDateLeaveRule(const QString& text, const QDate& today,
                                  const QString& dateFormat) {
    const QString todayText = legacy::formatDate(today, dateFormat);
    if (text.isEmpty())
        return BirthDateLeave{BirthDateLeave::Kind::EmptyToday, todayText, QString()};
    const BirthDateLeave refused{BirthDateLeave::Kind::Refused, todayText, QStringLiteral("0")};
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
