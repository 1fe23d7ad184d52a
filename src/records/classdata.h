#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/classrecord.h"

#include <QList>
#include <array>
#include <cstdint>
#include <optional>
#include <QString>
#include <QStringList>
#include <vector>

namespace bv {

// CLASS.DAT of the current year and location, in the spelling found on disk.
QString ClassFilePath(const ProgramState& state);
// ClassCount from the record count of CLASS.DAT.
int LoadClassCount(ProgramState& state);
// Every class record, index 0 = class 1.
QList<ClassRecord> ReadClasses(const ProgramState& state);

// CLASS.DAT read whole, for what is computed from it (enrolled counts, class
// minutes, tuition), or why it cannot be trusted: unreadable, ending in part of
// a record, or - while students of the open student file hold classes - missing
// or empty. A new year with no classes and no enrolments has no file yet and no
// problem. The records are kept as bytes for a run of steps that each need them,
// changed in place by the steps that write.
// studentRecords: the open student file's records when the caller holds them.
struct ClassFileBytes {
    QString path;
    qint64 sizeOnDisk = 0;
    std::optional<QByteArray> records;
    QString problem;
};
ClassFileBytes ReadClassFileBytes(const ProgramState& state,
                                  const QByteArray* studentRecords = nullptr);
// Whether it can be trusted, the problem said in one box that names the file
// when not; nothing is to be computed from the classes then. known: the file
// as already read; else it is read now.
bool ClassesToComputeFrom(AppContext& ctx, const ClassFileBytes* known = nullptr);
// Why the class file is not used (kept as it is: no class is shown, counted or
// written from it): "CLASS.DAT can not be used: It can not be read (...)."; the
// box naming it said once a run. Empty when it can be used.
QString ClassFileRefusal(AppContext& ctx);
// The same box every time the user asks for a change the class file must take
// (a class dropped): true, once said, when the file can not be used.
bool SayClassFileHeld(AppContext& ctx);
// A class record that could not be read: a class file that can not be used
// is said once a run (a later read of it stays quiet); any other failure is said.
void SayClassRecordUnread(AppContext& ctx, int number);
// The weekly minutes of each class of a file read whole (index 0 = class 1).
QList<int> ClassMinutesOf(const QByteArray& classRecords);
// The minutes a student's classes add up to: index = class number ([0] is 0),
// each at least 0.
std::vector<int> CountedClassMinutes(const QByteArray& classRecords);
// A student's class count, then slots 1..25, as stored.
using HeldClasses = std::array<int16_t, 26>;
HeldClasses HeldClassesAt(const QByteArray& studentRecords, int recordStart);
// A student's weekly minutes: every slot's class counted (a class held twice
// twice), none while the class count is not above 0. Inline and without a branch
// on the slots: the start-up walks every student with it.
inline int StudentMinutesOf(const HeldClasses& held, const std::vector<int>& countedMinutes) {
    if (held[0] <= 0 || countedMinutes.empty())
        return 0;
    const auto classCount = static_cast<unsigned>(countedMinutes.size() - 1);
    int minutes = 0;
    for (std::size_t slot = 1; slot <= 25; ++slot) {
        const auto c = static_cast<unsigned>(held[slot]);
        minutes += c - 1 < classCount ? countedMinutes[c] : 0;
    }
    return minutes;
}

// What the enrolment walk reads of each student, [position - 1]: the class
// count as stored and the weekly minutes (StudentMinutesOf). Later passes over
// the same image read them here rather than from each record again.
struct StudentTotals {
    std::vector<int> classes;
    std::vector<int> minutes;
};

// The enrolled count of each class: the students whose class count is above 0
// and who hold its number in slots 1..25, each counted once. A failed write
// of the class file is reported; false then. Nothing is written to a class file
// that is not whole (see ReadClassFileBytes).
// studentRecords: the student file's records as one block when the caller has
// just read them; else the open file is read. known: the class file as already
// read, its counts changed in place. totals: given, it receives each student's
// class count and minutes from the same walk (empty when studentRecords is not).
bool CountClassEnrolments(AppContext& ctx, const QByteArray* studentRecords = nullptr,
                          ClassFileBytes* known = nullptr, StudentTotals* totals = nullptr);
// The same count over the open student file without writing: [n] = the
// students holding class n, for classes 1..classCount ([0] unused).
std::vector<int> EnrolledCounts(const ProgramState& state, int classCount);
std::vector<int> EnrolledCounts(const QByteArray& studentRecords, int classCount,
                                const std::vector<int>* countedMinutes = nullptr,
                                StudentTotals* totals = nullptr);

// ClassComments.txt of the data folder.
QString ClassCommentsPath(const ProgramState& state);
// The comment file written anew with these entries, one quoted text a line.
// A failure is reported naming the file; false then.
bool WriteClassComments(AppContext& ctx, const QStringList& entries);
// The four starting entries: " ", "Level 1", "Level 2", "by Audition".
QStringList DefaultClassComments();

// ClassComments.txt of the data folder, made with its four starting lines when
// it holds fewer than 2 bytes, read into ClassComments. A file that cannot be
// read is said once (ClassCommentsRead false then).
void LoadClassComments(AppContext& ctx);
// The box that names ClassComments.txt as unreadable and says what to do.
void ReportUnreadableClassComments(AppContext& ctx);
// Every class whose comment index lies past the comment lines: asked to be
// fixed (index 0) or ignored, which stops the check. known: the class file as
// already read, fixed in place too. Nothing when the comments were not read.
void CheckClassData(AppContext& ctx, ClassFileBytes* known = nullptr);

} // namespace bv
