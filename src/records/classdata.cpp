#include "records/classdata.h"

#include "core/files/fileproblem.h"
#include "core/files/layouts/storedfields.h"
#include "core/files/paths.h"
#include "core/files/recordcodec.h"
#include "core/files/recordfile.h"
#include "core/files/wholerecords.h"
#include "core/files/textfiles.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/values/legacy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>

namespace bv {

QString ClassFilePath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("CLASS.DAT"));
}

int LoadClassCount(ProgramState& state) {
    RecordFile f(ClassFilePath(state), ClassRecord::Length);
    state.files.ClassCount = f.count();
    return state.files.ClassCount;
}

QList<ClassRecord> ReadClasses(const ProgramState& state) {
    QList<ClassRecord> out;
    for (const QByteArray& b : RecordFile::readAll(ClassFilePath(state), ClassRecord::Length))
        out.append(ClassRecord::decode(b));
    return out;
}

std::vector<int> EnrolledCounts(const ProgramState& st, int classCount) {
    const auto& students = st.files.StudentFile;
    // Only the enrolment is needed: read from the records' bytes, the file read once.
    return EnrolledCounts(
        students ? ReadRecordBlock(students->path(), StudentRecord::Length).value_or(QByteArray())
                 : QByteArray(),
        classCount);
}

std::vector<int> EnrolledCounts(const QByteArray& all, int classCount) {
    std::vector<int> enrolled(static_cast<std::size_t>(std::max(classCount, 0)) + 1, 0);
    // The last student counted in each class, so that a class held twice counts once.
    std::vector<int> countedFor(enrolled.size(), 0);
    const int studentCount = static_cast<int>(all.size() / StudentRecord::Length);
    for (int pos = 1; pos <= studentCount; ++pos) {
        const int classesAt = (pos - 1) * StudentRecord::Length + StudentRecord::ClassesOffset;
        if (codec::getI16(all, classesAt) <= 0)
            continue;
        for (int slot = 1; slot <= 25; ++slot) {
            const int c = codec::getI16(all, classesAt + 2 * slot);
            if (c < 1 || c > classCount)
                continue;
            int& counted = countedFor[static_cast<std::size_t>(c)];
            if (counted != pos) {
                counted = pos;
                ++enrolled[static_cast<std::size_t>(c)];
            }
        }
    }
    return enrolled;
}

namespace {

// CLASS.DAT's records as stored, or why they cannot be trusted (see ReadWholeClassFile).
struct ClassBytes {
    std::optional<QByteArray> records;
    QString problem;
};

ClassBytes readClassBytes(const ProgramState& state) {
    ClassBytes out;
    const QString path = ClassFilePath(state);
    const QFileInfo info(path);

    // Whether any student holds a class, read from the enrolment bytes alone.
    bool classesHeld = false;
    if (const auto& students = state.files.StudentFile) {
        const int count = students->count();
        for (int pos = 1; pos <= count && !classesHeld; ++pos) {
            const auto b = students->read(pos);
            if (!b || codec::getI16(*b, StudentRecord::ClassesOffset) <= 0)
                continue;
            for (int slot = 1; slot <= 25 && !classesHeld; ++slot)
                classesHeld = codec::getI16(*b, StudentRecord::ClassesOffset + 2 * slot) >= 1;
        }
    }

    QByteArray all;
    if (info.exists() || info.isSymLink()) {
        QFile f(path);
        if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
            out.problem = QStringLiteral("It can not be read (%1).")
                              .arg(info.isDir() ? QStringLiteral("it is a folder, not a file")
                                                : f.errorString());
            return out;
        }
        all = f.readAll();
        if (f.error() != QFileDevice::NoError || all.size() != info.size()) {
            out.problem = QStringLiteral("It can not be read (%1).").arg(f.errorString());
            return out;
        }
        if (all.size() % ClassRecord::Length != 0) {
            out.problem = QStringLiteral("It ends with %1 bytes that are not a whole class record.")
                              .arg(all.size() % ClassRecord::Length);
            return out;
        }
    }
    if (classesHeld && all.isEmpty()) {
        out.problem = info.exists()
                          ? QStringLiteral("It is empty, but students are enrolled in classes.")
                          : QStringLiteral("It is missing, but students are enrolled in classes.");
        return out;
    }
    out.records = std::move(all);
    return out;
}

} // namespace

WholeClassFile ReadWholeClassFile(const ProgramState& state) {
    ClassBytes read = readClassBytes(state);
    WholeClassFile out;
    out.problem = read.problem;
    if (!read.records)
        return out;
    QList<ClassRecord> classes;
    for (qsizetype off = 0; off < read.records->size(); off += ClassRecord::Length)
        classes.append(ClassRecord::decode(read.records->mid(off, ClassRecord::Length)));
    out.classes = std::move(classes);
    return out;
}

std::optional<QList<int>> ClassMinutesToComputeFrom(const ProgramState& state) {
    const auto records = readClassBytes(state).records;
    if (!records)
        return std::nullopt;
    QList<int> minutes;
    for (qsizetype off = 0; off < records->size(); off += ClassRecord::Length) {
        // Three plain digits, as the class window writes them, read as they stand.
        const char* m = records->constData() + off + ClassAt::ClassData + 1;
        if (std::isdigit(static_cast<unsigned char>(m[0])) &&
            std::isdigit(static_cast<unsigned char>(m[1])) &&
            std::isdigit(static_cast<unsigned char>(m[2]))) {
            minutes.append((m[0] - '0') * 100 + (m[1] - '0') * 10 + (m[2] - '0'));
            continue;
        }
        // Only the class data is needed to know the minutes.
        ClassRecord c;
        c.ClassData = codec::getText(*records, static_cast<int>(off) + ClassAt::ClassData, 10);
        minutes.append(c.minutes());
    }
    return minutes;
}

bool ClassesToComputeFrom(AppContext& ctx) {
    const ClassBytes read = readClassBytes(ctx.state);
    if (read.records)
        return true;
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Class File Problem"),
        QStringLiteral("Brelvano can not use the class file") + CrLf + CrLf +
            QDir::toNativeSeparators(ClassFilePath(ctx.state)) + CrLf + CrLf + read.problem +
            CrLf + CrLf +
            QStringLiteral("The class counts, class minutes and tuition of your students and "
                           "families have been left as they were.  Put back the class file from "
                           "your backup, then run Brelvano again."),
        Icon::Critical, Buttons::OK, 1, true});
    return false;
}

bool CountClassEnrolments(AppContext& ctx, const QByteArray* studentRecords) {
    ProgramState& st = ctx.state;
    const QString path = ClassFilePath(st);
    auto read = readClassBytes(st).records;
    if (!read)
        return false;
    RecordFile classes(path, ClassRecord::Length);
    if (!classes.open(true)) {
        ReportFileProblem(ctx, QStringLiteral("open"), path, classes.errorString());
        return false;
    }
    st.files.ClassCount = classes.count();
    const int classCount = st.files.ClassCount;
    const std::vector<int> enrolled = studentRecords ? EnrolledCounts(*studentRecords, classCount)
                                                     : EnrolledCounts(st, classCount);
    // Each count read and changed where it stands; only a class whose count changed is written.
    QByteArray& all = *read;
    for (int i = 1; i <= classCount && i * ClassRecord::Length <= all.size(); ++i) {
        const int at = (i - 1) * ClassRecord::Length;
        const int16_t count =
            static_cast<int16_t>(std::min(enrolled[static_cast<std::size_t>(i)], 32767));
        if (codec::getI16(all, at + ClassAt::Enrolled) == count)
            continue;
        codec::putI16(all, at + ClassAt::Enrolled, count);
        if (!classes.write(i, all.mid(at, ClassRecord::Length))) {
            ReportFileProblem(ctx, QStringLiteral("write record %1 of").arg(i), path,
                              classes.errorString());
            return false;
        }
    }
    return true;
}

QString ClassCommentsPath(const ProgramState& state) {
    return InDataRoot(state, QStringLiteral("ClassComments.txt"));
}

QStringList DefaultClassComments() {
    return {QStringLiteral(" "), QStringLiteral("Level 1"), QStringLiteral("Level 2"),
            QStringLiteral("by Audition")};
}

bool WriteClassComments(AppContext& ctx, const QStringList& entries) {
    LegacyTextWriter w;
    for (const QString& entry : entries)
        w.writeFields({entry});
    const QString path = ClassCommentsPath(ctx.state);
    QString error;
    if (w.save(path, false, &error))
        return true;
    ReportFileProblem(ctx, QStringLiteral("write"), path, error);
    return false;
}

void LoadClassComments(AppContext& ctx) {
    ProgramState& st = ctx.state;
    const QString path = ClassCommentsPath(st);
    if (QFileInfo(path).size() < 2)
        WriteClassComments(ctx, DefaultClassComments());
    st.files.ClassComments.clear();
    for (const QString& line : ReadTextLines(path)) {
        // One quoted text a line; a comma inside an unquoted line stays on its line.
        st.files.ClassComments << (line.trimmed().isEmpty()
                                       ? QString()
                                       : LegacyTextReader(legacy::toCp1252(line)).field());
    }
}

void CheckClassData(AppContext& ctx) {
    ProgramState& st = ctx.state;
    const QString path = ClassFilePath(st);
    RecordFile classes(path, ClassRecord::Length);
    const int n = static_cast<int>(st.files.ClassComments.size());
    const int classCount = std::min(st.files.ClassCount, classes.count());
    // The comment index is the last byte of the class data: read where it stands.
    QByteArray all = ReadRecordBlock(path, ClassRecord::Length).value_or(QByteArray());
    constexpr int IndexAt = ClassAt::ClassData + 9;
    for (int i = 1; i <= classCount && i * ClassRecord::Length <= all.size(); ++i) {
        const int at = (i - 1) * ClassRecord::Length;
        if (codec::byteAt(all, at + IndexAt) <= n - 1)
            continue;
        const Answer a = ctx.dialogs().message(MessageSpec{
            QStringLiteral("Class Data Problem"),
            QStringLiteral("Brelvano has discovered a problem with some data in Class ") +
                QString::number(i) +
                QStringLiteral(
                    ".  There may be a similar problem with data in additional classes.") +
                CrLf + CrLf + QStringLiteral("Do you want Brelvano to fix the problems?"),
            Icon::Exclamation, Buttons::YesNo});
        if (a != Answer::Yes) {
            ctx.dialogs().message(MessageSpec{
                QStringLiteral("Problem Ignored"),
                QStringLiteral(
                    "Brelvano has ignored the problem.  If you find that some data in one or "
                    "more of your classes for this Year/Studio is not correct, Brelvano can "
                    "make the corrections.  The next time you run the program, ask Brelvano "
                    "to fix the problem."),
                Icon::None, Buttons::OK});
            return;
        }
        all[at + IndexAt] = 0;
        if (!classes.write(i, all.mid(at, ClassRecord::Length))) {
            ReportFileProblem(ctx, QStringLiteral("write record %1 of").arg(i), path,
                              classes.errorString());
            return;
        }
    }
}

} // namespace bv
