#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/studentrecord.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

// Students brought in from a CSV file of names and addresses ("Import Data 1"
// and "2" of the main window): eight values a student, in groups of eight
// whatever the line breaks.
namespace bv {

struct ImportedStudent {
    // last name, first name, street, city, state, postal code, guardian, phone
    std::array<QString, 8> values;
    int line = 0; // where its first value stands
};

struct ImportFile {
    QList<ImportedStudent> students;
    // "Line 4: ..." for each fault; the file is refused when there is one.
    QStringList faults;
};

// The whole file read and checked: UTF-8 when it is valid UTF-8, else
// Windows-1252. Faults: a quote not closed on its line, a quote inside a
// value, a control character or one a student record can not hold, a
// count of values that is not a multiple of eight (naming the line where the
// incomplete student begins), and a file with no value at all.
ImportFile ReadImportFile(const QByteArray& bytes);

// The student record made of an imported student.
StudentRecord ImportedStudentRecord(const ImportedStudent& student, int number,
                                    const QDate& today);

enum class ImportKind {
    IntoEmptyLocation, // "Import Data &1": only where no student is yet
    Appending,         // "Import Data &2": from the practice year, after the students there
};

// The import from the main window, start to end. pickFile shows the explorer
// in its import mode and returns the chosen file's full path (empty: none).
// The file is read and checked before the year and location are asked. Every
// refusal and failure is shown; nothing is written unless every student of the
// file can be added.
void ImportStudents(AppContext& ctx, ImportKind kind, const std::function<QString()>& pickFile);

// The students of a checked file written to the target folder's student file:
// numbers taken from LastNums.DAT, their registration dates added to StRD.dat,
// the student file replaced whole with its records and the new ones. Each
// failure is shown naming its file and the numbers used; the students then
// arrive all or none. The first number given, or nullopt.
std::optional<int> WriteImportedStudents(AppContext& ctx, const QList<ImportedStudent>& students,
                                         const QString& targetYear, const QString& studentFile);

// --- "Set Registration Numbers" ---------------------------------------------------

// An answer of the two boxes: the nearest whole number (halves to even), text
// without a numeric value counting as 0; nullopt for an empty answer or a
// number outside 0 to 32000.
std::optional<int> RegistrationNumberAnswer(const QString& answer);
void SetRegistrationNumbers(AppContext& ctx);

} // namespace bv
