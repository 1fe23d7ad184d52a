#include "records/classdata.h"

#include "core/data/studentfile.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/layouts/fieldarrays.h"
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
#include <array>
#include <bit>
#include <cctype>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

HeldClasses HeldClassesAt(const QByteArray& all, int recordStart) {
    HeldClasses held;
    codec::getI16s(all, recordStart + StudentRecord::ClassesOffset, held);
    return held;
}

namespace {

// Bit s set for each slot s (1..25) holding a class number 1..classes: no
// branch on each slot (empty slots have no pattern to guess), eight slots a
// step where the processor can.
uint32_t SlotsInClasses(const HeldClasses& held, std::size_t classes) {
    uint32_t in = 0;
    std::size_t slot = 1;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Past 32,766 classes every positive number is one of them.
    const bool bounded = classes < 32767;
    const __m128i above = _mm_set1_epi16(static_cast<int16_t>(bounded ? classes + 1 : 0));
    const auto eight = [&](std::size_t first) {
        const __m128i v =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(held.data() + first));
        __m128i ok = _mm_cmpgt_epi16(v, zero);
        if (bounded)
            ok = _mm_and_si128(ok, _mm_cmpgt_epi16(above, v));
        return ok;
    };
    const uint32_t low = uint32_t(_mm_movemask_epi8(_mm_packs_epi16(eight(1), eight(9))));
    const uint32_t high = uint32_t(_mm_movemask_epi8(_mm_packs_epi16(eight(17), zero))) & 0xFF;
    in = (low << 1) | (high << 17);
    slot = 25;
#endif
    for (; slot <= 25; ++slot)
        in |= uint32_t(static_cast<unsigned>(held[slot] - 1) < classes) << slot;
    return in;
}

} // namespace

std::vector<int> EnrolledCounts(const QByteArray& all, int classCount,
                                const std::vector<int>* countedMinutes,
                                StudentTotals* totals) {
    const auto classes = static_cast<std::size_t>(std::max(classCount, 0));
    std::vector<int> enrolled(classes + 1, 0);
    // The last student counted in each class, so that a class held twice counts once.
    std::vector<int> countedFor(enrolled.size(), 0);
    const int studentCount = static_cast<int>(all.size() / StudentRecord::Length);
    // Each class's minutes are known for every class counted.
    const bool minutesOut = totals && countedMinutes && countedMinutes->size() == classes + 1;
    if (totals) {
        totals->classes.assign(minutesOut ? std::size_t(studentCount) : 0, 0);
        totals->minutes.assign(minutesOut ? std::size_t(studentCount) : 0, 0);
    }
    for (int pos = 1; pos <= studentCount; ++pos) {
        const HeldClasses held = HeldClassesAt(all, (pos - 1) * StudentRecord::Length);
        if (minutesOut)
            totals->classes[static_cast<std::size_t>(pos - 1)] = held[0];
        if (held[0] <= 0)
            continue;
        // Only the slots holding one of the classes are visited; a slot
        // outside the classes counts nowhere.
        uint32_t inClass = SlotsInClasses(held, classes);
        int minutes = 0;
        for (; inClass; inClass &= inClass - 1) {
            const auto c = static_cast<std::size_t>(held[std::size_t(std::countr_zero(inClass))]);
            enrolled[c] += countedFor[c] != pos;
            countedFor[c] = pos;
            // StudentMinutesOf's sum in the same loop: a second loop over the
            // slots costs start-up a tenth of its time.
            if (minutesOut)
                minutes += (*countedMinutes)[c];
        }
        if (minutesOut)
            totals->minutes[static_cast<std::size_t>(pos - 1)] = minutes;
    }
    return enrolled;
}

namespace {

// Whether any student holds a class, read from the enrolment bytes alone.
bool anyClassHeld(const QByteArray& all) {
    const int studentCount = static_cast<int>(all.size() / StudentRecord::Length);
    for (int pos = 1; pos <= studentCount; ++pos) {
        const HeldClasses held = HeldClassesAt(all, (pos - 1) * StudentRecord::Length);
        if (held[0] <= 0)
            continue;
        for (int slot = 1; slot <= 25; ++slot)
            if (held[static_cast<std::size_t>(slot)] >= 1)
                return true;
    }
    return false;
}

bool anyClassHeld(const ProgramState& state) {
    const auto& students = state.files.StudentFile;
    if (!students)
        return false;
    const int count = students->count();
    for (int pos = 1; pos <= count; ++pos) {
        const auto b = students->read(pos);
        if (b && anyClassHeld(*b))
            return true;
    }
    return false;
}

} // namespace

ClassFileBytes ReadClassFileBytes(const ProgramState& state, const QByteArray* studentRecords) {
    ClassFileBytes out;
    out.path = ClassFilePath(state);
    const QFileInfo info(out.path);
    out.sizeOnDisk = info.size();
    const bool classesHeld = studentRecords ? anyClassHeld(*studentRecords) : anyClassHeld(state);

    QByteArray all;
    if (info.exists() || info.isSymLink()) {
        // Through the gate: what the name is (a pipe is not waited on, a link
        // leading out of the data folder is not followed), then whether it is whole.
        QString reason;
        std::optional<QByteArray> read = ReadDataFileBytes(out.path, &reason);
        if (!read) {
            out.problem = QStringLiteral("It can not be read (%1).").arg(reason);
            return out;
        }
        all = std::move(*read);
        if (all.size() != info.size()) {
            out.problem = QStringLiteral("It can not be read (it changed while it was read).");
            return out;
        }
        if (const QString damage = RecordBytesDamage(all, *RecordShapeOf(QStringLiteral("CLASS.DAT")));
            !damage.isEmpty()) {
            // "It ends with 30 bytes ...", "Its record 2 holds ..."
            out.problem = damage.left(1).toUpper() + damage.mid(1) + QLatin1Char('.');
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

QList<int> ClassMinutesOf(const QByteArray& records) {
    QList<int> minutes;
    minutes.reserve(records.size() / ClassRecord::Length);
    for (qsizetype off = 0; off + ClassRecord::Length <= records.size(); off += ClassRecord::Length) {
        // Three plain digits, as the class window writes them, read as they stand.
        const char* m = records.constData() + off + ClassAt::ClassData + 1;
        if (std::isdigit(static_cast<unsigned char>(m[0])) &&
            std::isdigit(static_cast<unsigned char>(m[1])) &&
            std::isdigit(static_cast<unsigned char>(m[2]))) {
            minutes.append((m[0] - '0') * 100 + (m[1] - '0') * 10 + (m[2] - '0'));
            continue;
        }
        // Only the class data is needed to know the minutes.
        ClassRecord c;
        c.ClassData = codec::getText(records, static_cast<int>(off) + ClassAt::ClassData, 10);
        minutes.append(c.minutes());
    }
    return minutes;
}

std::vector<int> CountedClassMinutes(const QByteArray& classRecords) {
    std::vector<int> counted{0};
    for (const int m : ClassMinutesOf(classRecords))
        counted.push_back(std::max(0, m));
    return counted;
}

namespace {

MessageSpec classFileBox(const ClassFileBytes& file) {
    return MessageSpec{
        QStringLiteral("Class File Problem"),
        QStringLiteral("Brelvano can not use the class file") + CrLf + CrLf +
            QDir::toNativeSeparators(file.path) + CrLf + CrLf + file.problem +
            CrLf + CrLf +
            QStringLiteral("The class counts, class minutes and tuition of your students and "
                           "families have been left as they were.  Put back the class file from "
                           "your backup, then run Brelvano again."),
        Icon::Critical, Buttons::OK, 1, true};
}

} // namespace

bool ClassesToComputeFrom(AppContext& ctx, const ClassFileBytes* known) {
    const ClassFileBytes read = known ? ClassFileBytes() : ReadClassFileBytes(ctx.state);
    const ClassFileBytes& file = known ? *known : read;
    if (file.records)
        return true;
    // Said once a run: the class window and a year switch back say no more.
    SayFileProblemOnce(ctx, file.path, classFileBox(file));
    return false;
}

bool SayClassFileHeld(AppContext& ctx) {
    const ClassFileBytes file = ReadClassFileBytes(ctx.state);
    if (file.records)
        return false;
    SayFileProblem(ctx, file.path, classFileBox(file));
    return true;
}

QString ClassFileRefusal(AppContext& ctx) {
    const ClassFileBytes file = ReadClassFileBytes(ctx.state);
    if (ClassesToComputeFrom(ctx, &file))
        return QString();
    return QFileInfo(file.path).fileName() + QStringLiteral(" can not be used: ") + file.problem;
}

void SayClassRecordUnread(AppContext& ctx, int number) {
    if (ClassFileRefusal(ctx).isEmpty())
        ReportFileProblem(ctx, QStringLiteral("read record %1 of").arg(number),
                          ClassFilePath(ctx.state));
}

bool CountClassEnrolments(AppContext& ctx, const QByteArray* studentRecords,
                          ClassFileBytes* known, StudentTotals* totals) {
    ProgramState& st = ctx.state;
    // No class is counted empty from a student file that is missing.
    if (!StudentFileRefusal(st).isEmpty())
        return false;
    ClassFileBytes read = known ? ClassFileBytes() : ReadClassFileBytes(st, studentRecords);
    ClassFileBytes& file = known ? *known : read;
    if (!file.records)
        return false;
    const QString& path = file.path;
    RecordFile classes(path, ClassRecord::Length);
    if (!classes.open(true)) {
        ReportFileProblem(ctx, QStringLiteral("open"), path, classes.errorString());
        return false;
    }
    st.files.ClassCount = classes.count();
    const int classCount = st.files.ClassCount;
    QByteArray& all = *file.records;
    // The students' minutes come from the same walk, while the file is as counted.
    std::vector<int> counted;
    if (totals) {
        *totals = {};
        counted = CountedClassMinutes(all);
        if (!studentRecords || int(counted.size()) - 1 != classCount)
            totals = nullptr;
    }
    const std::vector<int> enrolled =
        studentRecords ? EnrolledCounts(*studentRecords, classCount,
                                        totals ? &counted : nullptr, totals)
                       : EnrolledCounts(st, classCount);
    // Each count read and changed where it stands; only a class whose count changed is written.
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

namespace {

// Lines no comment file holds: control characters are what a file of other
// bytes (or one overwritten with zeros) reads as. Such a file tells nothing
// of the classes' comments.
bool holdsNonText(const QStringList& lines) {
    for (const QString& line : lines) {
        for (const QChar c : line) {
            if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r')) ||
                c.unicode() == 0x7F)
                return true;
        }
    }
    return false;
}

} // namespace

void LoadClassComments(AppContext& ctx) {
    ProgramState& st = ctx.state;
    const QString path = ClassCommentsPath(st);
    bool written = true;
    if (QFileInfo(path).size() < 2)
        written = WriteClassComments(ctx, DefaultClassComments());
    st.files.ClassComments.clear();
    bool read = false;
    const QStringList lines = ReadTextLines(path, &read);
    read = read && !holdsNonText(lines);
    st.files.ClassCommentsRead = read;
    if (!read) {
        // Said once, naming the comment file; the class file is left alone.
        if (written)
            ReportUnreadableClassComments(ctx);
        return;
    }
    for (const QString& line : lines) {
        // One quoted text a line; a comma inside an unquoted line stays on its line.
        st.files.ClassComments << (line.trimmed().isEmpty()
                                       ? QString()
                                       : LegacyTextReader(legacy::toCp1252(line)).field());
    }
}

void ReportUnreadableClassComments(AppContext& ctx) {
    const QString path = ClassCommentsPath(ctx.state);
    QFile f(path);
    QString why;
    const QString reason =
        QFileInfo(path).isDir()      ? QStringLiteral("It is a folder, not a file.")
        : !OpenDataFile(f, QIODevice::ReadOnly, &why) ? why
        : holdsNonText(SplitTextLines(f.readAll()))
            ? QStringLiteral("It holds bytes that are not text: the file is damaged.")
            : QStringLiteral("It can not be read.");
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Class Comments Problem"),
        QStringLiteral("Brelvano could not read the file of class comments") + CrLf + CrLf +
            QDir::toNativeSeparators(path) + CrLf + CrLf + QStringLiteral("(") + reason +
            QStringLiteral(")") + CrLf + CrLf +
            QStringLiteral("Your classes keep their comments as they are: Brelvano shows no class "
                           "comments and changes none until the file can be read.  Make the file "
                           "readable again, or put it back from your backup, then run Brelvano "
                           "again."),
        Icon::Exclamation, Buttons::OK, 1, true});
}

void CheckClassData(AppContext& ctx, ClassFileBytes* known) {
    ProgramState& st = ctx.state;
    // Without the comment lines no index can be judged: nothing is asked or changed.
    if (!st.files.ClassCommentsRead)
        return;
    const QString path = known ? known->path : ClassFilePath(st);
    RecordFile classes(path, ClassRecord::Length);
    const int n = static_cast<int>(st.files.ClassComments.size());
    const int classCount = std::min(st.files.ClassCount, classes.count());
    // The comment index is the last byte of the class data: read where it stands.
    QByteArray read;
    if (!known || !known->records)
        read = ReadRecordBlock(path, ClassRecord::Length).value_or(QByteArray());
    QByteArray& all = known && known->records ? *known->records : read;
    constexpr int IndexAt = ClassAt::ClassData + 9;
    for (int i = 1; i <= classCount && i * ClassRecord::Length <= all.size(); ++i) {
        const int at = (i - 1) * ClassRecord::Length;
        if (codec::byteAt(all, at + IndexAt) <= n - 1)
            continue;
        // The comment file may be the one at fault (a short or foreign file
        // in its place): it is named, and the fix, which clears the classes'
        // comments, is never the default.
        const Answer a = ctx.dialogs().message(MessageSpec{
            QStringLiteral("Class Data Problem"),
            QStringLiteral("Brelvano has discovered a problem with some data in Class ") +
                QString::number(i) +
                QStringLiteral(
                    ".  There may be a similar problem with data in additional classes.") +
                CrLf + CrLf +
                QStringLiteral("Its comment should be on line %1 of the file of class comments")
                    .arg(codec::byteAt(all, at + IndexAt) + 1) +
                CrLf + CrLf + QDir::toNativeSeparators(ClassCommentsPath(st)) + CrLf + CrLf +
                QStringLiteral("which holds only %1.  If that file is the damaged one, answer No "
                               "and put it back from your backup.")
                    .arg(n == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(n)) +
                CrLf + CrLf + QStringLiteral("Do you want Brelvano to fix the problems?"),
            Icon::Exclamation, Buttons::YesNo, 2});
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
