#pragma once

#include "core/appcontext.h"
#include "core/files/recordimage.h"
#include "core/flow.h"
#include "records/classdata.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace bv {

// The two tuition scales of a year and location: TuitionScale.dat (student
// rates for 1..7+ classes, then family rates for 2..8+ classes) and
// TuitionScale2.dat (a rate per half hour for each of 14 half-hour bands).
// A scale is in use when its first rate is above zero and its file was not
// found damaged; scale 1 not while scale 2's is either (that may be the one in use).
QString TuitionScaleFilePath(const ProgramState& state, int scale);
// Reads a scale into the state's rates; a file that is missing or shorter than
// 2 bytes is first written with fourteen zeros. A failed write is reported and
// the rates are zero; false then. One that cannot be read whole (not fourteen
// lines of one number each) is read as far as it goes, kept as .damaged, said
// once a run and marked damaged.
bool ReadTuitionScale1(AppContext& ctx);
bool ReadTuitionScale2(AppContext& ctx);

bool Scale1InUse(const TuitionState& t);
bool Scale2InUse(const TuitionState& t);
// Scale 1: classes x the per-class rate for that many classes (7 or more share rate 7).
Currency StudentScale1Tuition(const TuitionState& t, int classes);
// Scale 1 for a family: below 2 classes nothing; 8 or more share rate 8.
Currency FamilyScale1Tuition(const TuitionState& t, int classes);
// Scale 2: whole half hours x the rate of the band the weekly minutes fall in
// (band 1 below 60 minutes, 14 from 420 minutes).
Currency Scale2Tuition(const TuitionState& t, int minutes);
// "Z" in a student's codes, or first in a family's misc text, keeps its tuition.
bool IsTuitionExempt(const StudentRecord& s);
bool IsTuitionExempt(const FamilyRecord& f);

// The members' (slots 1..5) class counts and weekly minutes, from their
// records in the open student file; a member without a record counts nothing
// (the class count says so through StRecordNum's message). StudentRec is left
// holding the last member read.
int FamilyMemberClasses(AppContext& ctx, const FamilyRecord& family);
int FamilyMemberMinutes(AppContext& ctx, const FamilyRecord& family);

using Progress = std::function<void(int)>;

// The student and family files as a run of passes sees them: each read whole
// when a pass first needs it, changed in place, written back by write(). Start-up
// keeps one for all its passes, so the student file is read once.
class PassFiles {
public:
    explicit PassFiles(AppContext& ctx);
    RecordFileImage& students();
    RecordFileImage& families();
    // CLASS.DAT as read once for the passes (whether students hold classes
    // is read from the student image).
    ClassFileBytes& classes();
    // Each student's class count and weekly minutes ([position - 1]) when the
    // enrolment count has walked the images read now; empty otherwise. Once the
    // minutes pass has run, the minutes are as it stored them.
    StudentTotals& counted() { return counted_; }
    // The state's student numbers from the student image, once for each read of it.
    void loadStudentNumbers();
    // An image of a file that another program has added to since is read again.
    void dropStale();
    // StudentRec and FamilyRec hold the last record of a pass, as after
    // reading each into them in turn.
    void holdLastStudent();
    void holdLastFamily();
    // Students first, then families, each through the file open now. A failed
    // write is reported and ends the program.
    Flow write();

private:
    AppContext& ctx_;
    std::optional<RecordFileImage> students_;
    std::optional<RecordFileImage> families_;
    std::optional<ClassFileBytes> classes_;
    StudentTotals counted_;
    bool numbersLoaded_ = false;
};

// The passes over the open student and family files, each record read and
// written back in file order through StudentRec and FamilyRec. A failed
// write ends the program (EndProgram) after it is reported.
Flow UpdateStudentAges(AppContext& ctx, const Progress& progress = {});
Flow UpdateStudentAges(AppContext& ctx, PassFiles& files, const Progress& progress = {});
// exemptionsApply false: "Z" records are charged too (the scale-1 tab).
Flow ApplyScale1ToStudents(AppContext& ctx, bool exemptionsApply = true);
// Each family's class count from its members; then scale 1 when in use.
Flow UpdateFamilyClassCounts(AppContext& ctx, bool exemptionsApply = true);
Flow UpdateStudentMinutes(AppContext& ctx);
Flow ApplyScale2ToStudents(AppContext& ctx, bool exemptionsApply = true);
Flow UpdateFamilyMinutes(AppContext& ctx);
Flow ApplyScale2ToFamilies(AppContext& ctx, bool exemptionsApply = true);

// Scales read, then class counts, minutes and tuition of every student and
// family brought up to date (everything after the ages). Both files are open
// again afterwards. With a class file that is not whole nothing is changed and
// the problem is said once. exemptionsApply false: "Z" records are charged too.
Flow RecomputeTuition(AppContext& ctx, const Progress& progress = {},
                      bool exemptionsApply = true);
// The same on the files of a run of passes whose caller has just opened the
// student and family files: they are opened again only where something else
// replaced, cut or added to them since.
Flow RecomputeTuition(AppContext& ctx, PassFiles& files, const Progress& progress = {},
                      bool exemptionsApply = true);
// The whole recomputation with the busy window: ages, then (when the main
// window has loaded) everything RecomputeTuition does. Nothing with no students.
Flow RecalculateTuition(AppContext& ctx, bool mainWindowLoaded);

} // namespace bv
