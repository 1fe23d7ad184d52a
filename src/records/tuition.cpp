#include "records/tuition.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/files/layouts/storedfields.h"
#include "core/files/recordcodec.h"
#include "core/files/wholerecords.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "records/classdata.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <map>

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

bool codesExempt(const QByteArray& b, int at) {
    for (int i = 0; i < 4; ++i)
        if (codec::byteAt(b, at + StudentRecord::CodesOffset + i) == 'Z')
            return true;
    return false;
}

bool miscExempt(const QByteArray& b, int at) {
    return codec::byteAt(b, at + FamilyAt::Misc) == 'Z';
}

// A record file read whole once for the passes over it. Each pass changes the
// few fields it computes where they stand; write() then puts back the records
// whose bytes are no longer what was read, in file order, neighbours with one
// write. So the file ends as if every record had been decoded, changed and
// written back by each pass in turn.
class FileImage {
public:
    FileImage(RecordFile* file, int length) : length_(length) {
        // A file that cannot be read is passed over, as each of its records would be.
        if (file) {
            if (auto all = ReadRecordBlock(file->path(), length)) {
                read_ = std::move(*all);
                bytes_ = read_;
            }
        }
    }
    int count() const { return static_cast<int>(bytes_.size() / length_); }
    // Where record pos (1..count) starts in bytes().
    int at(int pos) const { return (pos - 1) * length_; }
    const QByteArray& bytes() const { return bytes_; }
    QByteArray record(int pos) const { return bytes_.mid(at(pos), length_); }

    // Field changes; the image is copied only when a byte really changes.
    void setI16(int off, int16_t v) {
        if (codec::getI16(bytes_, off) != v)
            codec::putI16(bytes_, off, v);
    }
    void setCurrency(int off, Currency v) {
        if (codec::getCurrency(bytes_, off) != v)
            codec::putCurrency(bytes_, off, v);
    }
    // A field's stored bytes, as encoded.
    void setBytes(int off, const QByteArray& field) {
        if (std::memcmp(bytes_.constData() + off, field.constData(), field.size()) != 0)
            std::memcpy(bytes_.data() + off, field.constData(), field.size());
    }

    // A failed write is reported by failed (given the first position of the
    // write), and nothing after it is written.
    template <class Failed> Flow write(RecordFile* file, Failed failed) {
        if (!file || read_.constData() == bytes_.constData())
            return Flow::Continue;
        const int n = count();
        int pos = 1;
        while (pos <= n) {
            if (std::memcmp(read_.constData() + at(pos), bytes_.constData() + at(pos), length_) == 0) {
                ++pos;
                continue;
            }
            const int first = pos;
            QList<QByteArray> run;
            while (pos <= n && std::memcmp(read_.constData() + at(pos),
                                           bytes_.constData() + at(pos), length_) != 0)
                run.append(record(pos++));
            if (!file->writeRun(first, run))
                return failed(first, file->errorString());
        }
        read_ = bytes_;
        return Flow::Continue;
    }

private:
    int length_;
    QByteArray read_;  // as the file holds them
    QByteArray bytes_; // as the passes leave them
};

// The student and family files as the passes of one recomputation see them:
// each read whole when a pass first needs it, written back by write().
class PassFiles {
public:
    explicit PassFiles(AppContext& ctx) : ctx_(ctx) {}

    FileImage& students() {
        if (!students_)
            students_.emplace(ctx_.state.files.StudentFile.get(), StudentRecord::Length);
        return *students_;
    }
    FileImage& families() {
        if (!families_)
            families_.emplace(ctx_.state.files.FamilyFile.get(), FamilyRecord::Length);
        return *families_;
    }

    // StudentRec and FamilyRec hold the last record of a pass, as after
    // reading each into them in turn.
    void holdLastStudent() {
        if (const int n = students().count())
            ctx_.state.files.StudentRec = StudentRecord::decode(students().record(n));
    }
    void holdLastFamily() {
        if (const int n = families().count())
            ctx_.state.files.FamilyRec = FamilyRecord::decode(families().record(n));
    }

    // Students first, then families, each through the file open now.
    Flow write() {
        ProgramState& st = ctx_.state;
        if (students_ && students_->write(st.files.StudentFile.get(), [&](int pos, const QString& error) {
                return LogStudentFileProblem(ctx_, QStringLiteral("write record %1 of").arg(pos),
                                             error);
            }) == Flow::EndProgram)
            return Flow::EndProgram;
        if (families_ && families_->write(st.files.FamilyFile.get(), [&](int pos, const QString& error) {
                ReportFileProblem(ctx_, QStringLiteral("write record %1 of").arg(pos),
                                  FamilyFilePath(st), error);
                return Flow::EndProgram;
            }) == Flow::EndProgram)
            return Flow::EndProgram;
        return Flow::Continue;
    }

private:
    AppContext& ctx_;
    std::optional<FileImage> students_;
    std::optional<FileImage> families_;
};

// Where a family's members are read from: the open student file record by
// record, or the student image of a pass.
class StudentSource {
public:
    explicit StudentSource(ProgramState& st) : file_(st.files.StudentFile.get()) {}
    explicit StudentSource(const FileImage& image) : image_(&image) {}

    // The class count of the student at pos; nullopt when there is none.
    std::optional<int> classes(int pos) const { return field(pos, StudentRecord::ClassesOffset); }
    int minutes(int pos) const { return field(pos, StudentRecord::ClassMinutesOffset).value_or(0); }
    std::optional<StudentRecord> record(int pos) const {
        if (pos >= 1 && image_ && pos <= image_->count())
            return StudentRecord::decode(image_->record(pos));
        if (pos >= 1 && file_)
            return file_->get(pos);
        return std::nullopt;
    }

private:
    std::optional<int> field(int pos, int off) const {
        if (pos < 1)
            return std::nullopt;
        if (image_)
            return pos <= image_->count()
                       ? std::optional<int>(codec::getI16(image_->bytes(), image_->at(pos) + off))
                       : std::nullopt;
        if (const auto b = file_ ? file_->read(pos) : std::nullopt)
            return codec::getI16(*b, off);
        return std::nullopt;
    }

    TypedRecordFile<StudentRecord>* file_ = nullptr;
    const FileImage* image_ = nullptr;
};

using Members = decltype(FamilyRecord::Members);

Members membersIn(const QByteArray& b, int at) {
    Members m{};
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = codec::getI16(b, at + FamilyAt::Members + 2 * static_cast<int>(i));
    return m;
}

// Each member number of slots 1..5 above 0, with SelectedNumber set to it for
// the lookups' messages.
template <class Member> void forEachMember(AppContext& ctx, const Members& members, Member member) {
    ProgramState& st = ctx.state;
    for (int m = 1; m <= 5; ++m) {
        const int number = members[m];
        st.family.FamilyMembers[m - 1] = number;
        if (number <= 0)
            continue;
        st.handOver.SelectedNumber = number;
        member(number);
    }
}

// The members' class count; lastMember becomes the position of each member read.
int memberClasses(AppContext& ctx, const Members& members, const StudentSource& students,
                  int& lastMember) {
    int classes = 0;
    forEachMember(ctx, members, [&](int number) {
        // A member with no student record counts with no classes.
        const int spos = StRecordNum(ctx, number);
        if (const auto c = students.classes(spos)) {
            lastMember = spos;
            classes += std::max(0, *c);
        }
    });
    return classes;
}

// StudentRec holds the last member read, as after reading each into it in turn.
void holdLastMember(ProgramState& st, const StudentSource& students, int lastMember) {
    if (auto s = students.record(lastMember))
        st.files.StudentRec = std::move(*s);
}

int memberMinutes(AppContext& ctx, const Members& members, const StudentSource& students) {
    ProgramState& st = ctx.state;
    int sum = 0;
    forEachMember(ctx, members, [&](int number) {
        sum += students.minutes(StudentPosition(st, number));
    });
    return sum;
}

// The passes themselves, each over the image of its file; change is given the
// image and where the record starts in it.
template <class Change>
void studentPass(PassFiles& files, Change change, const Progress& progress = {}) {
    FileImage& image = files.students();
    for (int pos = 1; pos <= image.count(); ++pos) {
        if (progress)
            progress(pos);
        change(image, image.at(pos));
    }
    files.holdLastStudent();
}

template <class Change> void familyPass(PassFiles& files, Change change) {
    FileImage& image = files.families();
    for (int pos = 1; pos <= image.count(); ++pos)
        change(image, image.at(pos));
    files.holdLastFamily();
}

void updateStudentAges(AppContext& ctx, PassFiles& files, const Progress& progress) {
    const QDate today = ctx.clock().today();
    std::map<int, QByteArray> ageFields; // the stored age text of each age met
    studentPass(
        files,
        [&](FileImage& image, int at) {
            const double birth = codec::getF64(image.bytes(), at + StudentAt::BirthDate);
            const int age = ComputeAge(legacy::dateFromDayNumber(birth), today);
            QByteArray& field = ageFields[age];
            if (field.isEmpty()) {
                field = QByteArray(2, ' ');
                codec::putText(field, 0, 2, AgeFieldText(age));
            }
            image.setBytes(at + StudentAt::Age, field);
        },
        progress);
}

void applyScale1ToStudents(AppContext& ctx, PassFiles& files, bool exemptionsApply) {
    const TuitionState& t = ctx.state.tuition;
    if (!Scale1InUse(t))
        return;
    studentPass(files, [&](FileImage& image, int at) {
        if (exemptionsApply && codesExempt(image.bytes(), at))
            return;
        const int classes = codec::getI16(image.bytes(), at + StudentRecord::ClassesOffset);
        image.setCurrency(at + StudentAt::Tuition, StudentScale1Tuition(t, classes));
    });
}

void updateFamilyClassCounts(AppContext& ctx, PassFiles& files, bool exemptionsApply) {
    ProgramState& st = ctx.state;
    const bool scale1 = Scale1InUse(st.tuition);
    const StudentSource students(files.students());
    int lastMember = 0;
    familyPass(files, [&](FileImage& image, int at) {
        const int16_t classes =
            toField(memberClasses(ctx, membersIn(image.bytes(), at), students, lastMember));
        image.setI16(at + FamilyAt::MemberClasses, classes);
        if (scale1 && (!exemptionsApply || !miscExempt(image.bytes(), at)))
            image.setCurrency(at + FamilyAt::Tuition,
                              FamilyScale1Tuition(st.tuition, classes));
    });
    holdLastMember(st, students, lastMember);
}

// False, with nothing changed, when the class file is not whole.
bool updateStudentMinutes(AppContext& ctx, PassFiles& files) {
    ProgramState& st = ctx.state;
    // Minutes come only from a class file read whole; otherwise they stay as they are.
    const auto classMinutes = ClassMinutesToComputeFrom(st);
    if (!classMinutes)
        return false;
    st.files.ClassCount = static_cast<int>(classMinutes->size());
    const int classCount = st.files.ClassCount;
    studentPass(files, [&](FileImage& image, int at) {
        const int classesAt = at + StudentRecord::ClassesOffset;
        int minutes = 0;
        if (codec::getI16(image.bytes(), classesAt) > 0) {
            for (int slot = 1; slot <= 25; ++slot) {
                const int c = codec::getI16(image.bytes(), classesAt + 2 * slot);
                if (c >= 1 && c <= classCount)
                    minutes += std::max(0, (*classMinutes)[c - 1]);
            }
        }
        image.setI16(at + StudentRecord::ClassMinutesOffset, toField(minutes));
    });
    return true;
}

void applyScale2ToStudents(AppContext& ctx, PassFiles& files, bool exemptionsApply) {
    const TuitionState& t = ctx.state.tuition;
    if (!Scale2InUse(t))
        return;
    studentPass(files, [&](FileImage& image, int at) {
        if (exemptionsApply && codesExempt(image.bytes(), at))
            return;
        const int minutes = codec::getI16(image.bytes(), at + StudentRecord::ClassMinutesOffset);
        image.setCurrency(at + StudentAt::Tuition, Scale2Tuition(t, minutes));
    });
}

void updateFamilyMinutes(AppContext& ctx, PassFiles& files) {
    ProgramState& st = ctx.state;
    const StudentSource students(files.students());
    familyPass(files, [&](FileImage& image, int at) {
        const int minutes = memberMinutes(ctx, membersIn(image.bytes(), at), students);
        st.family.FamilyClassMinutes = minutes;
        image.setI16(at + FamilyAt::ClassMinutes, toField(minutes));
    });
}

void applyScale2ToFamilies(AppContext& ctx, PassFiles& files, bool exemptionsApply) {
    ProgramState& st = ctx.state;
    if (!Scale2InUse(st.tuition))
        return;
    const StudentSource students(files.students());
    familyPass(files, [&](FileImage& image, int at) {
        const int minutes = memberMinutes(ctx, membersIn(image.bytes(), at), students);
        st.family.FamilyClassMinutes = minutes;
        if (exemptionsApply && miscExempt(image.bytes(), at))
            return;
        image.setCurrency(at + FamilyAt::Tuition, Scale2Tuition(st.tuition, minutes));
    });
}

// One pass on its own: its files read, changed and written back.
template <class Pass> Flow runAlone(AppContext& ctx, Pass pass) {
    PassFiles files(ctx);
    pass(files);
    return files.write();
}

} // namespace

int FamilyMemberClasses(AppContext& ctx, const FamilyRecord& family) {
    const StudentSource students(ctx.state);
    int lastMember = 0;
    const int classes = memberClasses(ctx, family.Members, students, lastMember);
    holdLastMember(ctx.state, students, lastMember);
    return classes;
}

int FamilyMemberMinutes(AppContext& ctx, const FamilyRecord& family) {
    return memberMinutes(ctx, family.Members, StudentSource(ctx.state));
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
    return runAlone(ctx, [&](PassFiles& f) { updateStudentAges(ctx, f, progress); });
}

Flow ApplyScale1ToStudents(AppContext& ctx, bool exemptionsApply) {
    return runAlone(ctx, [&](PassFiles& f) { applyScale1ToStudents(ctx, f, exemptionsApply); });
}

Flow UpdateFamilyClassCounts(AppContext& ctx, bool exemptionsApply) {
    return runAlone(ctx, [&](PassFiles& f) { updateFamilyClassCounts(ctx, f, exemptionsApply); });
}

Flow UpdateStudentMinutes(AppContext& ctx) {
    return runAlone(ctx, [&](PassFiles& f) { updateStudentMinutes(ctx, f); });
}

Flow ApplyScale2ToStudents(AppContext& ctx, bool exemptionsApply) {
    return runAlone(ctx, [&](PassFiles& f) { applyScale2ToStudents(ctx, f, exemptionsApply); });
}

Flow UpdateFamilyMinutes(AppContext& ctx) {
    return runAlone(ctx, [&](PassFiles& f) { updateFamilyMinutes(ctx, f); });
}

Flow ApplyScale2ToFamilies(AppContext& ctx, bool exemptionsApply) {
    return runAlone(ctx, [&](PassFiles& f) { applyScale2ToFamilies(ctx, f, exemptionsApply); });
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
    // Every pass works on the files read once; what they changed is written at the end.
    PassFiles files(ctx);
    applyScale1ToStudents(ctx, files, exemptionsApply);
    if (OpenStudentFile(ctx) == Flow::EndProgram || OpenFamilyFile(ctx) == Flow::EndProgram)
        return Flow::EndProgram;
    LoadStudentNumbers(ctx.state);
    updateFamilyClassCounts(ctx, files, exemptionsApply);
    step(25);
    ReadTuitionScale2(ctx);
    step(35);
    updateStudentMinutes(ctx, files);
    step(50);
    applyScale2ToStudents(ctx, files, exemptionsApply);
    step(65);
    updateFamilyMinutes(ctx, files);
    step(85);
    applyScale2ToFamilies(ctx, files, exemptionsApply);
    return files.write();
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
