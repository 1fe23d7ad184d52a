#pragma once

#include "core/appcontext.h"

#include <QString>
#include <optional>

// The last student and family numbers given (LastNums.DAT of the data folder;
// 0000-00.DAT while the practice year is current, so practice registrations use
// up no real numbers). Both programs, the registrations, the import and "Set
// Registration Numbers" hand out numbers here and nowhere else: every change is
// read, raised and written in one step under a lock file beside the file, and
// the file is replaced whole and is on the disk (its folder synced) before the
// number is used.
namespace bv {

struct LastNumbers {
    int student = 0;
    int family = 0;
};

enum class NumberKind { Student, Family };

// The highest number Find, Transfer and "Set Registration Numbers" accept.
constexpr int HighestRegistrationNumber = 32000;

// The file of the data folder for a year, in the spelling found on disk.
QString LastNumbersPath(const QString& dataRoot, const QString& currentYear);
QString LastNumbersPath(const ProgramState& state);

// The two numbers. A missing or empty file is 0 and 0 (as is a line that is
// not there); a line that is not a whole number 0..32000 is refused: nullopt
// with the problem in words.
std::optional<LastNumbers> ReadLastNumbers(const QString& path, QString* problem = nullptr);
// The number the next student or family would get, without taking it; nullopt
// (with the problem) when the file is refused or the next number is past 32000.
std::optional<int> PeekNextNumber(const QString& path, NumberKind kind, QString* problem = nullptr);
// What a failed write of a record adds to its box once the record's number is
// taken: "; student number 12 was used, but no student was added".
QString NumberUsedWithoutRecord(NumberKind kind, int number);
// Takes the next number: read, raised by one and written back with the other
// number unchanged, under the lock. nullopt with the problem, nothing written
// (or, when the folder could not be synced after, the number used up by none).
std::optional<int> TakeNextNumber(const QString& path, NumberKind kind, QString* problem = nullptr);
// Takes count numbers at once (count >= 1): the last number raised by count in
// one step; the first of them, or nullopt when they do not all fit under 32000.
std::optional<int> TakeNextNumbers(const QString& path, NumberKind kind, int count,
                                   QString* problem = nullptr);
// Writes both numbers under the lock.
bool WriteLastNumbers(const QString& path, const LastNumbers& numbers, QString* problem = nullptr);

// The same for the current year, each problem reported in a box naming the file.
std::optional<int> PeekNextNumber(AppContext& ctx, NumberKind kind);
std::optional<int> TakeNextNumber(AppContext& ctx, NumberKind kind);
// That box: a number that could not be taken from the file at path, and why.
void ReportNumberNotTaken(AppContext& ctx, const QString& path, const QString& problem);

} // namespace bv
