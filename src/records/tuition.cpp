#include "records/tuition.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "records/classdata.h"

#include <QFileInfo>
#include <algorithm>

namespace bv {

namespace {

int16_t toField(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

// Reads the fourteen numbers of a scale file, writing fourteen zeros first when
// it is missing or shorter than 2 bytes.
bool readScale(AppContext& ctx, const QString& path, std::array<Currency, 14>& out) {
    out.fill(Currency());
    if (QFileInfo(path).size() < 2) {
        LegacyTextWriter w;
        for (int i = 0; i < 14; ++i)
            w.writeLine(QStringLiteral("0"));
        QString error;
        if (!w.save(path, false, &error)) {
            ReportFileProblem(ctx, QStringLiteral("write"), path, error);
            return false;
        }
    }
    auto r = LegacyTextReader::fromFile(path);
    if (!r) {
        ReportFileProblem(ctx, QStringLiteral("read"), path);
        return false;
    }
    for (int i = 0; i < 14 && !r->atEnd(); ++i)
        out[i] = Currency::fromLeadingNumber(r->field());
    return true;
}

int studentCount(const ProgramState& st) {
    return st.files.StudentFile ? st.files.StudentFile->count() : 0;
}

// Where a family's members are read from: the open student file record by record,
// or all of it read once for a pass over the families (nothing writes the
// student file while families are passed).
class StudentSource {
public:
    StudentSource(ProgramState& st, bool wholeFile) : file_(st.files.StudentFile.get()) {
        if (wholeFile && file_) {
            if (auto all = file_->readAllRecords())
                records_ = std::move(*all);
            whole_ = true;
        }
    }
    // The stored bytes of the student at pos; nullopt when there is none.
    std::optional<QByteArray> at(int pos) const {
        if (pos < 1)
            return std::nullopt;
        if (whole_)
            return pos <= records_.size() ? std::optional(records_[pos - 1]) : std::nullopt;
        return file_ ? file_->read(pos) : std::nullopt;
    }

private:
    TypedRecordFile<StudentRecord>* file_;
    bool whole_ = false;
    QList<QByteArray> records_;
};

// Each member number of slots 1..5 above 0, with SelectedNumber set to it for
// the lookups' messages.
template <class Member> void forEachMember(AppContext& ctx, const FamilyRecord& family, Member member) {
    ProgramState& st = ctx.state;
    for (int m = 1; m <= 5; ++m) {
        const int number = family.Members[m];
        st.family.FamilyMembers[m - 1] = number;
        if (number <= 0)
            continue;
        st.handOver.SelectedNumber = number;
        member(number);
    }
}

// The members' class count; lastMember becomes the position of each member read.
int memberClasses(AppContext& ctx, const FamilyRecord& family, const StudentSource& students,
                  int& lastMember) {
    int classes = 0;
    forEachMember(ctx, family, [&](int number) {
        // A member with no student record counts with no classes.
        const int spos = StRecordNum(ctx, number);
        if (const auto b = students.at(spos)) {
            lastMember = spos;
            classes += std::max<int>(0, StudentRecord::classesIn(*b)[0]);
        }
    });
    return classes;
}

// StudentRec holds the last member read, as after reading each into it in turn.
void holdLastMember(ProgramState& st, const StudentSource& students, int lastMember) {
    if (const auto b = students.at(lastMember))
        st.files.StudentRec = StudentRecord::decode(*b);
}

int memberMinutes(AppContext& ctx, const FamilyRecord& family, const StudentSource& students) {
    ProgramState& st = ctx.state;
    int sum = 0;
    forEachMember(ctx, family, [&](int number) {
        if (const auto b = students.at(StudentPosition(st, number)))
            sum += StudentRecord::classMinutesIn(*b);
    });
    return sum;
}

// Passes every record of file in turn to change, as buffer, after one read of the
// whole file; progress hears each position first. The records change alters are
// written back in file order, neighbours with one write; a record whose bytes come
// out as they were read is left as it is. A failed write is reported by failed
// (given the first position of the write), and nothing after it is written.
template <class R, class Change, class Failed>
Flow forEachRecord(TypedRecordFile<R>* file, R& buffer, Change change, Failed failed,
                   const Progress& progress) {
    if (!file)
        return Flow::Continue;
    // A file that cannot be read is passed over, as each of its records would be.
    const auto all = file->readAllRecords();
    if (!all)
        return Flow::Continue;
    QList<QByteArray> run;
    int runStart = 0;
    auto flush = [&]() {
        if (run.isEmpty() || file->writeRun(runStart, run)) {
            run.clear();
            return Flow::Continue;
        }
        return failed(runStart, file->errorString());
    };
    for (int pos = 1; pos <= all->size(); ++pos) {
        if (progress)
            progress(pos);
        const QByteArray& read = (*all)[pos - 1];
        buffer = R::decode(read);
        if (!change(buffer))
            continue;
        QByteArray bytes = buffer.encode();
        if (bytes == read)
            continue;
        if (!run.isEmpty() && runStart + run.size() != pos && flush() == Flow::EndProgram)
            return Flow::EndProgram;
        if (run.isEmpty())
            runStart = pos;
        run.append(std::move(bytes));
    }
    return flush();
}

// The pass over the student records, as StudentRec.
template <class Change>
Flow forEachStudent(AppContext& ctx, Change change, const Progress& progress = {}) {
    ProgramState& st = ctx.state;
    return forEachRecord(
        st.files.StudentFile.get(), st.files.StudentRec, change,
        [&](int pos, const QString& error) {
            return LogStudentFileProblem(ctx, QStringLiteral("write record %1 of").arg(pos), error);
        },
        progress);
}

// The same over the family records, as FamilyRec.
template <class Change> Flow forEachFamily(AppContext& ctx, Change change) {
    ProgramState& st = ctx.state;
    return forEachRecord(
        st.files.FamilyFile.get(), st.files.FamilyRec, change,
        [&](int pos, const QString& error) {
            ReportFileProblem(ctx, QStringLiteral("write record %1 of").arg(pos),
                              FamilyFilePath(st), error);
            return Flow::EndProgram;
        },
        Progress());
}

} // namespace

int FamilyMemberClasses(AppContext& ctx, const FamilyRecord& family) {
    const StudentSource students(ctx.state, false);
    int lastMember = 0;
    const int classes = memberClasses(ctx, family, students, lastMember);
    holdLastMember(ctx.state, students, lastMember);
    return classes;
}

int FamilyMemberMinutes(AppContext& ctx, const FamilyRecord& family) {
    return memberMinutes(ctx, family, StudentSource(ctx.state, false));
}

QString TuitionScaleFilePath(const ProgramState& state, int scale) {
    return InYearStudio(state, scale == 2 ? QStringLiteral("TuitionScale2.dat")
                                          : QStringLiteral("TuitionScale.dat"));
}

bool ReadTuitionScale1(AppContext& ctx) {
    std::array<Currency, 14> v;
    const bool ok = readScale(ctx, TuitionScaleFilePath(ctx.state, 1), v);
    TuitionState& t = ctx.state.tuition;
    t.StudentTuitionRates.fill(Currency());
    t.FamilyTuitionRates.fill(Currency());
    for (int i = 1; i <= 7; ++i)
        t.StudentTuitionRates[i] = v[i - 1];
    for (int i = 2; i <= 8; ++i)
        t.FamilyTuitionRates[i] = v[7 + i - 2];
    return ok;
}

bool ReadTuitionScale2(AppContext& ctx) {
    std::array<Currency, 14> v;
    const bool ok = readScale(ctx, TuitionScaleFilePath(ctx.state, 2), v);
    TuitionState& t = ctx.state.tuition;
    t.MinuteTuitionRates.fill(Currency());
    for (int i = 1; i <= 14; ++i)
        t.MinuteTuitionRates[i] = v[i - 1];
    return ok;
}

bool Scale1InUse(const TuitionState& t) {
    return t.StudentTuitionRates[1] > Currency();
}
bool Scale2InUse(const TuitionState& t) {
    return t.MinuteTuitionRates[1] > Currency();
}

Currency StudentScale1Tuition(const TuitionState& t, int classes) {
    if (classes <= 0)
        return Currency();
    return t.StudentTuitionRates[std::min(classes, 7)].times(classes);
}

Currency FamilyScale1Tuition(const TuitionState& t, int classes) {
    if (classes < 2)
        return Currency();
    return t.FamilyTuitionRates[std::min(classes, 8)].times(classes);
}

Currency Scale2Tuition(const TuitionState& t, int minutes) {
    if (minutes <= 0)
        return Currency();
    const int halfHours = minutes / 30;
    const int band = minutes < 60 ? 1 : std::min(halfHours, 14);
    return t.MinuteTuitionRates[band].times(halfHours);
}

bool IsTuitionExempt(const StudentRecord& s) {
    return s.Codes.contains(QLatin1Char('Z'));
}
bool IsTuitionExempt(const FamilyRecord& f) {
    return f.Misc.startsWith(QLatin1Char('Z'));
}

Flow UpdateStudentAges(AppContext& ctx, const Progress& progress) {
    const QDate today = ctx.clock().today();
    return forEachStudent(
        ctx,
        [&](StudentRecord& s) {
            s.Age = AgeFieldText(ComputeAge(legacy::dateFromDayNumber(s.BirthDate), today));
            return true;
        },
        progress);
}

Flow ApplyScale1ToStudents(AppContext& ctx, bool exemptionsApply) {
    ProgramState& st = ctx.state;
    if (!Scale1InUse(st.tuition))
        return Flow::Continue;
    return forEachStudent(ctx, [&](StudentRecord& s) {
        if (!exemptionsApply || !IsTuitionExempt(s))
            s.Tuition = StudentScale1Tuition(st.tuition, s.Classes[0]);
        return true;
    });
}

Flow UpdateFamilyClassCounts(AppContext& ctx, bool exemptionsApply) {
    ProgramState& st = ctx.state;
    const bool scale1 = Scale1InUse(st.tuition);
    const StudentSource students(st, true);
    int lastMember = 0;
    const Flow flow = forEachFamily(ctx, [&](FamilyRecord& f) {
        const int classes = memberClasses(ctx, f, students, lastMember);
        f.MemberClasses = toField(classes);
        if (scale1 && (!exemptionsApply || !IsTuitionExempt(f)))
            f.Tuition = FamilyScale1Tuition(st.tuition, f.MemberClasses);
        return true;
    });
    holdLastMember(st, students, lastMember);
    return flow;
}

Flow UpdateStudentMinutes(AppContext& ctx) {
    ProgramState& st = ctx.state;
    // Minutes come only from a class file read whole; otherwise they stay as they are.
    const auto whole = ReadWholeClassFile(st).classes;
    if (!whole)
        return Flow::Continue;
    const QList<ClassRecord>& classes = *whole;
    st.files.ClassCount = static_cast<int>(classes.size());
    return forEachStudent(ctx, [&](StudentRecord& s) {
        int minutes = 0;
        if (s.Classes[0] > 0) {
            for (int slot = 1; slot <= 25; ++slot) {
                const int c = s.Classes[slot];
                if (c >= 1 && c <= classes.size())
                    minutes += std::max(0, classes[c - 1].minutes());
            }
        }
        s.ClassMinutes = toField(minutes);
        return true;
    });
}

Flow ApplyScale2ToStudents(AppContext& ctx, bool exemptionsApply) {
    ProgramState& st = ctx.state;
    if (!Scale2InUse(st.tuition))
        return Flow::Continue;
    return forEachStudent(ctx, [&](StudentRecord& s) {
        if (exemptionsApply && IsTuitionExempt(s))
            return false;
        s.Tuition = Scale2Tuition(st.tuition, s.ClassMinutes);
        return true;
    });
}

Flow UpdateFamilyMinutes(AppContext& ctx) {
    ProgramState& st = ctx.state;
    const StudentSource students(st, true);
    return forEachFamily(ctx, [&](FamilyRecord& f) {
        const int minutes = memberMinutes(ctx, f, students);
        st.family.FamilyClassMinutes = minutes;
        f.ClassMinutes = toField(minutes);
        return true;
    });
}

Flow ApplyScale2ToFamilies(AppContext& ctx, bool exemptionsApply) {
    ProgramState& st = ctx.state;
    if (!Scale2InUse(st.tuition))
        return Flow::Continue;
    const StudentSource students(st, true);
    return forEachFamily(ctx, [&](FamilyRecord& f) {
        const int minutes = memberMinutes(ctx, f, students);
        st.family.FamilyClassMinutes = minutes;
        if (exemptionsApply && IsTuitionExempt(f))
            return false;
        f.Tuition = Scale2Tuition(st.tuition, minutes);
        return true;
    });
}

Flow RecomputeTuition(AppContext& ctx, const Progress& progress, bool exemptionsApply) {
    auto step = [&](int offset) {
        if (progress)
            progress(offset);
    };
    // Counts, minutes and tuition are all left alone when the classes cannot be trusted.
    if (!ClassesToComputeFrom(ctx))
        return Flow::Continue;
    step(10);
    ReadTuitionScale1(ctx);
    if (ApplyScale1ToStudents(ctx, exemptionsApply) == Flow::EndProgram)
        return Flow::EndProgram;
    if (OpenStudentFile(ctx) == Flow::EndProgram || OpenFamilyFile(ctx) == Flow::EndProgram)
        return Flow::EndProgram;
    LoadStudentNumbers(ctx.state);
    if (UpdateFamilyClassCounts(ctx, exemptionsApply) == Flow::EndProgram)
        return Flow::EndProgram;
    step(25);
    ReadTuitionScale2(ctx);
    step(35);
    if (UpdateStudentMinutes(ctx) == Flow::EndProgram)
        return Flow::EndProgram;
    step(50);
    if (ApplyScale2ToStudents(ctx, exemptionsApply) == Flow::EndProgram)
        return Flow::EndProgram;
    step(65);
    if (UpdateFamilyMinutes(ctx) == Flow::EndProgram)
        return Flow::EndProgram;
    step(85);
    return ApplyScale2ToFamilies(ctx, exemptionsApply);
}

Flow RecalculateTuition(AppContext& ctx, bool mainWindowLoaded) {
    ProgramState& st = ctx.state;
    BusyGuard busy(ctx.busy, mainWindowLoaded);
    const int count = studentCount(st);
    if (count == 0)
        return Flow::Continue;
    busy.setRange(0, count + 100);
    auto progress = [&](int value) { busy.setProgress(value); };
    Flow flow = UpdateStudentAges(ctx, progress);
    if (flow == Flow::Continue && mainWindowLoaded)
        flow = RecomputeTuition(ctx, [&](int offset) { progress(count + offset); });
    progress(count + 95);
    return flow;
}

} // namespace bv
