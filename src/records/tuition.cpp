#include "records/tuition.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/layouts/fieldarrays.h"
#include "core/files/layouts/storedfields.h"
#include "core/files/recordcodec.h"
#include "core/files/wholerecords.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "records/classdata.h"

#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace bv {

namespace {

int16_t toField(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

// Why the bytes of a scale file are not a whole scale: it holds exactly
// fourteen lines, each one plain decimal number; empty when they are.
QString scaleDamage(const QByteArray& bytes) {
    // One shorter than 2 bytes is written anew with zeros, as a missing one is.
    if (bytes.size() < 2)
        return QString();
    QStringList lines = SplitTextLines(bytes);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    static const QRegularExpression number(
        QStringLiteral("^ *-?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][-+]?[0-9]+)? *$"));
    for (int i = 0; i < std::min<qsizetype>(lines.size(), 14); ++i) {
        if (!number.match(lines[i]).hasMatch())
            return QStringLiteral("its line %1 is not a rate").arg(i + 1);
    }
    if (lines.size() != 14)
        return (lines.size() == 1 ? QStringLiteral("it holds 1 line")
                                  : QStringLiteral("it holds %1 lines").arg(lines.size())) +
               QStringLiteral(", where a tuition scale holds 14");
    return QString();
}

// A scale file that cannot be read whole: a copy is kept and the user told,
// once a run, that no tuition is computed from the scales until it is put right.
void sayScaleDamaged(AppContext& ctx, int scale, const QString& path, const QString& damage) {
    if (FileProblemSaid(ctx.state, path))
        return;
    QString error;
    const QString copy = KeepDamagedCopy(path, &error);
    SayFileProblem(
        ctx, path,
        MessageSpec{QStringLiteral("Data File Problem"),
                    QStringLiteral("The tuition scale file") + CrLf + CrLf +
                        QDir::toNativeSeparators(path) + CrLf + CrLf +
                        QStringLiteral("can not be read whole: ") + damage + QStringLiteral(".") +
                        CrLf + CrLf +
                        (copy.isEmpty()
                             ? QStringLiteral("Brelvano could not keep a copy of it (") + error +
                                   QStringLiteral(").")
                             : QStringLiteral("Brelvano has kept a copy of it as") + CrLf + CrLf +
                                   QDir::toNativeSeparators(copy)) +
                        CrLf + CrLf +
                        QStringLiteral("No tuition is computed from the tuition scales until it "
                                       "is put right: every student and family keeps the tuition "
                                       "it has.  Put the file back from your backup, or enter the "
                                       "rates again on the Tuition Scale %1 tab of the "
                                       "configuration and save them.")
                            .arg(scale),
                    Icon::Exclamation, Buttons::OK, 1, true});
}

// Whether a scale file, as read, is whole; one that is not is marked damaged
// (no tuition is computed from the scales) and said.
bool judgeScaleBytes(AppContext& ctx, int scale, const QString& path, const QByteArray& bytes) {
    const QString damage = scaleDamage(bytes);
    ctx.state.tuition.ScaleFileDamaged[std::size_t(scale)] = !damage.isEmpty();
    if (!damage.isEmpty())
        sayScaleDamaged(ctx, scale, path, damage);
    return damage.isEmpty();
}

// The same of the file as it is now; one that cannot be read is said when it is read.
bool judgeScaleFile(AppContext& ctx, int scale) {
    const QString path = TuitionScaleFilePath(ctx.state, scale);
    return judgeScaleBytes(ctx, scale, path, ReadDataFileBytes(path).value_or(QByteArray()));
}

// Reads the fourteen numbers of a scale file, writing fourteen zeros first when
// it is missing or shorter than 2 bytes. One that cannot be read whole is read
// as far as it goes and marked damaged.
bool readScale(AppContext& ctx, int scale, std::array<Currency, 14>& out) {
    const QString path = TuitionScaleFilePath(ctx.state, scale);
    out.fill(Currency());
    // Read once: its rates, and whether it is whole.
    std::optional<QByteArray> bytes = ReadDataFileBytes(path);
    if (!bytes || bytes->size() < 2) {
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
        bytes = ReadDataFileBytes(path);
        if (!bytes) {
            ReportFileProblem(ctx, QStringLiteral("read"), path);
            return false;
        }
    }
    LegacyTextReader r(*bytes);
    for (int i = 0; i < 14 && !r.atEnd(); ++i)
        out[i] = Currency::fromLeadingNumber(r.field());
    judgeScaleBytes(ctx, scale, path, *bytes);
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

} // namespace

PassFiles::PassFiles(AppContext& ctx) : ctx_(ctx) {}

RecordFileImage& PassFiles::students() {
    if (!students_)
        students_.emplace(ctx_.state.files.StudentFile.get(), StudentRecord::Length);
    return *students_;
}

RecordFileImage& PassFiles::families() {
    if (!families_)
        families_.emplace(ctx_.state.files.FamilyFile.get(), FamilyRecord::Length);
    return *families_;
}

ClassFileBytes& PassFiles::classes() {
    if (!classes_)
        classes_ = ReadClassFileBytes(ctx_.state, &students().bytes());
    return *classes_;
}

void PassFiles::loadStudentNumbers() {
    if (numbersLoaded_)
        return;
    const RecordFileImage& image = students();
    LoadRecordNumbers(image.bytes(), StudentRecord::Length, ctx_.state.files.StudentNumbers);
    numbersLoaded_ = true;
}

void PassFiles::dropStale() {
    const auto stale = [](const std::optional<RecordFileImage>& image, const RecordFile* file) {
        return image && (!file || QFileInfo(file->path()).size() != image->sizeOnDisk());
    };
    ProgramState& st = ctx_.state;
    if (stale(students_, st.files.StudentFile.get())) {
        students_.reset();
        numbersLoaded_ = false;
    }
    if (stale(families_, st.files.FamilyFile.get()))
        families_.reset();
    // The class file again too when it has grown, or the students changed under it.
    if (classes_ && (!students_ || QFileInfo(classes_->path).size() != classes_->sizeOnDisk))
        classes_.reset();
    if (!students_ || !classes_)
        counted_ = {};
}

void PassFiles::holdLastStudent() {
    if (const int n = students().count())
        ctx_.state.files.StudentRec = StudentRecord::decode(students().record(n));
}

void PassFiles::holdLastFamily() {
    if (const int n = families().count())
        ctx_.state.files.FamilyRec = FamilyRecord::decode(families().record(n));
}

Flow PassFiles::write() {
    ProgramState& st = ctx_.state;
    if (students_ && students_->write(st.files.StudentFile.get(), [&](int pos, const QString& error) {
            return LogStudentFileProblem(ctx_, QStringLiteral("write record %1 of").arg(pos), error);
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

namespace {

// Where a family's members are read from: the open student file record by
// record, or the student image of a pass. Given, classes and minutes hold what
// the image's records hold ([position - 1]): read there, a member costs no
// visit to its record.
class StudentSource {
public:
    explicit StudentSource(ProgramState& st) : file_(st.files.StudentFile.get()) {}
    explicit StudentSource(const RecordFileImage& image, const std::vector<int>* classes = nullptr,
                           const std::vector<int>* minutes = nullptr)
        : image_(&image), classes_(held(classes)), minutes_(held(minutes)) {}

    // The class count of the student at pos; nullopt when there is none.
    std::optional<int> classes(int pos) const {
        if (classes_ && pos >= 1 && pos <= image_->count())
            return (*classes_)[std::size_t(pos - 1)];
        return field(pos, StudentRecord::ClassesOffset);
    }
    int minutes(int pos) const {
        if (minutes_ && pos >= 1 && pos <= image_->count())
            return (*minutes_)[std::size_t(pos - 1)];
        return field(pos, StudentRecord::ClassMinutesOffset).value_or(0);
    }
    std::optional<StudentRecord> record(int pos) const {
        if (pos >= 1 && image_ && pos <= image_->count())
            return StudentRecord::decode(image_->record(pos));
        if (pos >= 1 && file_)
            return file_->get(pos);
        return std::nullopt;
    }

private:
    // One entry for each student of the image, or none.
    const std::vector<int>* held(const std::vector<int>* v) const {
        return v && v->size() == std::size_t(image_->count()) ? v : nullptr;
    }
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
    const RecordFileImage* image_ = nullptr;
    const std::vector<int>* classes_ = nullptr;
    const std::vector<int>* minutes_ = nullptr;
};

using Members = decltype(FamilyRecord::Members);

Members membersIn(const QByteArray& b, int at) {
    Members m;
    codec::getI16s(b, at + FamilyAt::Members, m);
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
        member(m, number);
    }
}

// What the first family pass of a recomputation found, for the later ones:
// member numbers and student minutes stay as they are meanwhile.
struct FamilyPassMemo {
    std::vector<std::array<int, 5>> positions; // [family pos - 1][slot - 1]
};

// Members that no student has, met by a family pass: said once, naming the
// family file, where a box for each would follow another.
struct UnknownMembers {
    int count = 0;
    QString first; // "family 12 (Smith, Ann) names student 31"

    void add(AppContext& ctx, const RecordFileImage& families, int at, int number) {
        if (ctx.state.handOver.ModeCode != 64)
            ctx.state.handOver.LookupFailed = 1;
        if (count++ > 0)
            return;
        const FamilyRecord f =
            FamilyRecord::decode(QByteArray::fromRawData(families.bytes().constData() + at,
                                                         FamilyRecord::Length));
        first = QStringLiteral("family %1 (%2) names student %3")
                    .arg(f.Number)
                    .arg(f.Name.trimmed())
                    .arg(number);
    }
    // Nothing when the family or the student file was said damaged this run:
    // its box is the one said.
    void say(AppContext& ctx) const {
        const ProgramState& st = ctx.state;
        const QString families = FamilyFilePath(st);
        if (count == 0 || FileProblemSaid(st, StudentFilePath(st)))
            return;
        const QString crlf = QStringLiteral("\r\n");
        SayFileProblemOnce(
            ctx, families,
            MessageSpec{QStringLiteral("Data File Problem"),
                        QStringLiteral("The family file") + crlf + crlf +
                            QDir::toNativeSeparators(families) + crlf + crlf +
                            (count == 1 ? QStringLiteral("names a member that")
                                        : QStringLiteral("names %1 members that").arg(count)) +
                            QStringLiteral(" the student file ") +
                            QFileInfo(StudentFilePath(st)).fileName() +
                            QStringLiteral(" does not hold: ") + first +
                            (count == 1 ? QString() : QStringLiteral(", and more")) +
                            QStringLiteral(".") + crlf + crlf +
                            QStringLiteral("They count with no classes and no minutes.  If the "
                                           "family file or the student file was damaged, put it "
                                           "back from your backup; a family whose member is "
                                           "gone can be repaired in the family window."),
                        Icon::Exclamation, Buttons::OK, 1, true});
    }
};

// The members' class count; lastMember becomes the position of each member read.
// unknown is called with each member number no student has; a template, so
// that a family pass allocates nothing for each family.
template <class Unknown>
int memberClasses(AppContext& ctx, const Members& members, const StudentSource& students,
                  int& lastMember, std::array<int, 5>* found, Unknown unknown) {
    int classes = 0;
    forEachMember(ctx, members, [&](int m, int number) {
        // A member with no student record counts with no classes.
        const int spos = StudentPosition(ctx.state, number);
        if (spos == 0)
            unknown(number);
        if (found)
            (*found)[m - 1] = spos;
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

int memberMinutes(AppContext& ctx, const Members& members, const StudentSource& students,
                  const std::array<int, 5>* known = nullptr) {
    ProgramState& st = ctx.state;
    int sum = 0;
    forEachMember(ctx, members, [&](int m, int number) {
        sum += students.minutes(known ? (*known)[m - 1] : StudentPosition(st, number));
    });
    return sum;
}

// The passes themselves, each over the image of its file; change is given the
// image and where the record starts in it.
template <class Change>
void studentPass(PassFiles& files, Change change, const Progress& progress = {}) {
    RecordFileImage& image = files.students();
    for (int pos = 1; pos <= image.count(); ++pos) {
        if (progress)
            progress(pos);
        change(image, image.at(pos));
    }
    files.holdLastStudent();
}

template <class Change> void familyPass(PassFiles& files, Change change) {
    RecordFileImage& image = files.families();
    for (int pos = 1; pos <= image.count(); ++pos)
        change(image, image.at(pos));
    files.holdLastFamily();
}

void updateStudentAges(AppContext& ctx, PassFiles& files, const Progress& progress) {
    const AgesOn ages(ctx.clock().today());
    // The stored age text of each age met; ages of people in school first.
    std::array<QByteArray, 128> youngFields;
    std::map<int, QByteArray> ageFields;
    studentPass(
        files,
        [&](RecordFileImage& image, int at) {
            const double birth = codec::getF64(image.bytes(), at + StudentAt::BirthDate);
            const int age = ages.ofDayNumber(birth);
            QByteArray& field = age >= 0 && age < int(youngFields.size())
                                    ? youngFields[static_cast<std::size_t>(age)]
                                    : ageFields[age];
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
    studentPass(files, [&](RecordFileImage& image, int at) {
        if (exemptionsApply && codesExempt(image.bytes(), at))
            return;
        const int classes = codec::getI16(image.bytes(), at + StudentRecord::ClassesOffset);
        image.setCurrency(at + StudentAt::Tuition, StudentScale1Tuition(t, classes));
    });
}

// Scale 1's tuition of the family at `at` from its members' class count, unless exempt.
void setScale1FamilyTuition(RecordFileImage& image, int at, const TuitionState& t, int classes,
                            bool exemptionsApply) {
    if (!exemptionsApply || !miscExempt(image.bytes(), at))
        image.setCurrency(at + FamilyAt::Tuition, FamilyScale1Tuition(t, classes));
}

// tuitionToo: scale 1's family tuition in the same walk; else it is left to
// applyScale1ToFamilies.
void updateFamilyClassCounts(AppContext& ctx, PassFiles& files, bool exemptionsApply,
                             FamilyPassMemo* memo = nullptr, bool tuitionToo = true) {
    ProgramState& st = ctx.state;
    const bool scale1 = tuitionToo && Scale1InUse(st.tuition);
    const StudentSource students(files.students(), &files.counted().classes);
    int lastMember = 0;
    if (memo)
        memo->positions.assign(static_cast<std::size_t>(files.families().count()), {});
    UnknownMembers unknown;
    familyPass(files, [&](RecordFileImage& image, int at) {
        std::array<int, 5>* found =
            memo ? &memo->positions[static_cast<std::size_t>(at / FamilyRecord::Length)] : nullptr;
        const int16_t classes = toField(memberClasses(
            ctx, membersIn(image.bytes(), at), students, lastMember, found,
            [&](int number) { unknown.add(ctx, image, at, number); }));
        image.setI16(at + FamilyAt::MemberClasses, classes);
        if (scale1)
            setScale1FamilyTuition(image, at, st.tuition, classes, exemptionsApply);
    });
    holdLastMember(st, students, lastMember);
    unknown.say(ctx);
}

// Scale 1's family tuition from the class counts the families hold.
void applyScale1ToFamilies(AppContext& ctx, PassFiles& files, bool exemptionsApply) {
    const TuitionState& t = ctx.state.tuition;
    if (!Scale1InUse(t))
        return;
    familyPass(files, [&](RecordFileImage& image, int at) {
        setScale1FamilyTuition(image, at, t,
                               codec::getI16(image.bytes(), at + FamilyAt::MemberClasses),
                               exemptionsApply);
    });
}

// Scale 2's tuition of the student at `at` from its stored minutes, unless exempt.
void setScale2Tuition(RecordFileImage& image, int at, const TuitionState& t,
                      bool exemptionsApply) {
    if (exemptionsApply && codesExempt(image.bytes(), at))
        return;
    const int minutes = codec::getI16(image.bytes(), at + StudentRecord::ClassMinutesOffset);
    image.setCurrency(at + StudentAt::Tuition, Scale2Tuition(t, minutes));
}

// Each student's minutes, then (thenScale2) scale 2's tuition from them when in
// use, in the same walk. False, with nothing changed, when the class file is not whole.
bool updateStudentMinutes(AppContext& ctx, PassFiles& files, bool thenScale2 = false,
                          bool exemptionsApply = true) {
    ProgramState& st = ctx.state;
    // Minutes come only from a class file read whole; otherwise they stay as they are.
    const ClassFileBytes& classFile = files.classes();
    std::vector<int>& known = files.counted().minutes;
    if (!classFile.records) {
        known.clear();
        return false;
    }
    const std::vector<int> counted = CountedClassMinutes(*classFile.records);
    st.files.ClassCount = static_cast<int>(counted.size()) - 1;
    // What the enrolment count found on the same images, else each student's
    // slots; the minutes known are left as stored, for the family passes.
    const bool minutesKnown = known.size() == std::size_t(files.students().count());
    if (!minutesKnown)
        known.clear();
    const TuitionState& t = st.tuition;
    const bool scale2 = thenScale2 && Scale2InUse(t);
    studentPass(files, [&](RecordFileImage& image, int at) {
        const int minutes =
            minutesKnown ? known[std::size_t(at / StudentRecord::Length)]
                         : StudentMinutesOf(HeldClassesAt(image.bytes(), at), counted);
        const int16_t stored = toField(minutes);
        image.setI16(at + StudentRecord::ClassMinutesOffset, stored);
        if (minutesKnown)
            known[std::size_t(at / StudentRecord::Length)] = stored;
        if (scale2)
            setScale2Tuition(image, at, t, exemptionsApply);
    });
    return true;
}

void applyScale2ToStudents(AppContext& ctx, PassFiles& files, bool exemptionsApply) {
    const TuitionState& t = ctx.state.tuition;
    if (!Scale2InUse(t))
        return;
    studentPass(files, [&](RecordFileImage& image, int at) {
        setScale2Tuition(image, at, t, exemptionsApply);
    });
}

// Scale 2's tuition of the family at `at` from its members' minutes, unless exempt.
void setScale2FamilyTuition(RecordFileImage& image, int at, const TuitionState& t, int minutes,
                            bool exemptionsApply) {
    if (!exemptionsApply || !miscExempt(image.bytes(), at))
        image.setCurrency(at + FamilyAt::Tuition, Scale2Tuition(t, minutes));
}

// storedMinutes: each student's minutes as the image holds them, when known.
// thenScale2: scale 2's tuition from them when in use, in the same walk.
void updateFamilyMinutes(AppContext& ctx, PassFiles& files, const FamilyPassMemo* memo = nullptr,
                         const std::vector<int>* storedMinutes = nullptr, bool thenScale2 = false,
                         bool exemptionsApply = true) {
    ProgramState& st = ctx.state;
    const StudentSource students(files.students(), nullptr, storedMinutes);
    const bool known = memo && memo->positions.size() == std::size_t(files.families().count());
    const bool scale2 = thenScale2 && Scale2InUse(st.tuition);
    familyPass(files, [&](RecordFileImage& image, int at) {
        const std::size_t f = static_cast<std::size_t>(at / FamilyRecord::Length);
        const int minutes = memberMinutes(ctx, membersIn(image.bytes(), at), students,
                                          known ? &memo->positions[f] : nullptr);
        st.family.FamilyClassMinutes = minutes;
        image.setI16(at + FamilyAt::ClassMinutes, toField(minutes));
        if (scale2)
            setScale2FamilyTuition(image, at, st.tuition, minutes, exemptionsApply);
    });
}

void applyScale2ToFamilies(AppContext& ctx, PassFiles& files, bool exemptionsApply) {
    ProgramState& st = ctx.state;
    if (!Scale2InUse(st.tuition))
        return;
    const StudentSource students(files.students());
    familyPass(files, [&](RecordFileImage& image, int at) {
        const int minutes = memberMinutes(ctx, membersIn(image.bytes(), at), students);
        st.family.FamilyClassMinutes = minutes;
        setScale2FamilyTuition(image, at, st.tuition, minutes, exemptionsApply);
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
    // One family: its unknown member is said as the lookup says it.
    const int classes = memberClasses(ctx, family.Members, students, lastMember, nullptr,
                                      [&](int number) { StRecordNum(ctx, number); });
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
    const bool ok = readScale(ctx, 1, v);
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
    const bool ok = readScale(ctx, 2, v);
    TuitionState& t = ctx.state.tuition;
    t.MinuteTuitionRates.fill(Currency());
    for (int i = 1; i <= 14; ++i)
        t.MinuteTuitionRates[i] = v[i - 1];
    return ok;
}

bool Scale1InUse(const TuitionState& t) {
    // Not while a scale file is damaged: scale 2 may be the one in use.
    return !t.ScaleFileDamaged[1] && !t.ScaleFileDamaged[2] &&
           t.StudentTuitionRates[1] > Currency();
}
bool Scale2InUse(const TuitionState& t) {
    return !t.ScaleFileDamaged[2] && t.MinuteTuitionRates[1] > Currency();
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
    PassFiles files(ctx);
    return UpdateStudentAges(ctx, files, progress);
}

Flow UpdateStudentAges(AppContext& ctx, PassFiles& files, const Progress& progress) {
    files.dropStale();
    updateStudentAges(ctx, files, progress);
    return files.write();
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

namespace {

// reopen: the student and family files are opened (and checked) again first;
// otherwise only where they changed since the caller opened them.
Flow recomputeTuition(AppContext& ctx, PassFiles& files, const Progress& progress,
                      bool exemptionsApply, bool reopen) {
    auto step = [&](int offset) {
        if (progress)
            progress(offset);
    };
    // Counts, minutes and tuition are all left alone when the student file is
    // missing (its opening said so) or the classes cannot be trusted.
    if (!StudentFileRefusal(ctx.state).isEmpty() || !ClassesToComputeFrom(ctx, &files.classes()))
        return Flow::Continue;
    step(10);
    ReadTuitionScale1(ctx);
    // Scale 2 is read at its turn, but judged now: a damaged one may be the
    // scale in use, so scale 1 is not applied either.
    judgeScaleFile(ctx, 2);
    // Every pass works on the files read once; what they changed is written at the end.
    files.dropStale();
    const auto unchanged = [](const RecordFile* file) {
        return file && file->unchangedSinceChecked();
    };
    ProgramState& st = ctx.state;
    if (reopen || !unchanged(st.files.StudentFile.get()) || !unchanged(st.files.FamilyFile.get())) {
        if (OpenStudentFile(ctx) == Flow::EndProgram || OpenFamilyFile(ctx) == Flow::EndProgram)
            return Flow::EndProgram;
    }
    files.loadStudentNumbers();
    FamilyPassMemo memo;
    updateFamilyClassCounts(ctx, files, exemptionsApply, &memo, false);
    step(25);
    ReadTuitionScale2(ctx);
    // Scale 1's tuition is set only where scale 2 will not replace it; no pass
    // reads tuition before this. (Set and then put back, every family record
    // was copied and compared at every start.)
    if (!Scale2InUse(ctx.state.tuition)) {
        applyScale1ToFamilies(ctx, files, exemptionsApply);
        applyScale1ToStudents(ctx, files, exemptionsApply);
    }
    step(35);
    // Scale 2 follows each student's minutes in the same walk.
    const bool minutesSet = updateStudentMinutes(ctx, files, true, exemptionsApply);
    step(50);
    if (!minutesSet)
        applyScale2ToStudents(ctx, files, exemptionsApply);
    step(65);
    // Scale 2 follows each family's minutes in the same walk.
    updateFamilyMinutes(ctx, files, &memo, minutesSet ? &files.counted().minutes : nullptr, true,
                        exemptionsApply);
    step(85);
    return files.write();
}

} // namespace

Flow RecomputeTuition(AppContext& ctx, const Progress& progress, bool exemptionsApply) {
    PassFiles files(ctx);
    return recomputeTuition(ctx, files, progress, exemptionsApply, true);
}

Flow RecomputeTuition(AppContext& ctx, PassFiles& files, const Progress& progress,
                      bool exemptionsApply) {
    return recomputeTuition(ctx, files, progress, exemptionsApply, false);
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
