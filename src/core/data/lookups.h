#pragma once

#include "core/appcontext.h"
#include "core/values/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Small shared routines that windows of every part of the program call.
namespace bv {

// Asks for a student number or a part of a name and shows what it finds, one
// hit at a time, in file order; a name search that runs to the end offers the
// names file. The student window is not moved. Nothing when there are no students.
void FindStudent(AppContext& ctx);

// Offers to look for a name fragment in the names file and shows each contact
// found there. Only reads the names file. The fragment is emptied.
void NameNotFoundSearchNames(AppContext& ctx, QString& fragment);

// Asks for the posting date and sets IncomeDate: a date typed as MM/DD/YYYY
// (ten characters), else today (after a message unless the user cancelled).
QDate AskPostingDate(AppContext& ctx);

// The codes field of both programs' record windows refuses every character
// but Backspace and Enter that is no code its program's codes list offers
// (below "&", or past "[" in the office and past "Z" in the names file).
bool CodeKeyRefused(const ProgramProfile& program, int charCode);
// What typing a pasted text into a codes field leaves there: the text itself;
// nothing when any of its characters is no code (typed, it would empty the
// field to "%").
std::optional<QString> CodesTyped(const ProgramProfile& program, const QString& text);

// "Smith, Jane" -> "Jane Smith"; the blanks after the comma are skipped.
// A text without a comma comes back unchanged.
QString FirstNameFirst(const QString& name);

// Int(amount x 100 + 0.5) / 100: halves go up, 2.345 -> 2.35, -2.345 -> -2.34.
inline Currency RoundToCents(Currency amount) {
    return amount.roundToCents();
}

// The exchange sort of the class pickers: ascending, equal values keep their order.
template <class T, class Less = std::less<>>
void SortVariantArray(std::vector<T>& a, Less less = {}) {
    const int upper = int(a.size()) - 1;
    for (int i = 0; i < upper; ++i) {
        for (int j = upper; j > i; --j) {
            if (less(a[j], a[j - 1]))
                std::swap(a[j - 1], a[j]);
        }
    }
}
// Texts compare by character code; an empty text sorts before any other.
void SortVariantArray(QStringList& a);

// True when a file or folder exists at the path (a trailing separator names a folder).
bool PathExists(const QString& path);

// Cities.txt of the current year and location: one line per distinct city and
// postal code of the students, in student-file order.
QString CitiesListPath(const ProgramState& state);
// Rewrites Cities.txt from the student file; a failed write is reported (false).
bool WriteCitiesList(AppContext& ctx);
// The city and postal code pairs of Cities.txt; none when it is missing.
QList<std::pair<QString, QString>> ReadCitiesList(const ProgramState& state);

} // namespace bv
