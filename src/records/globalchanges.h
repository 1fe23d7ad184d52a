#pragma once

#include "core/appcontext.h"
#include "core/values/currency.h"

#include <QString>
#include <optional>

namespace bv {

// A change of every stored tuition at once: plus or minus an amount or a percentage.
struct TuitionChange {
    bool minus = false;
    bool percent = false;
    Currency change; // the box's number, four places
};

// The new tuition: T ± c, or T ± c x T / 100 rounded half to even at four
// places; nullopt when it would be 0 or less or above 9999 (the tuition stays).
std::optional<Currency> NewTuition(Currency tuition, const TuitionChange& c);

// The change as the question names it: "$5.00" for an amount, "5%" for a
// percentage (the box's number without blanks).
QString TuitionChangeText(const TuitionChange& c, const QString& boxText);

// The change box's value: a sum of money as a money box takes it, a
// percentage also with more places; 0 (refused) for anything else.
Currency TuitionChangeValue(const QString& text, bool percent);
// A pasted change is taken only when it is a number as the box takes one (a
// figure, or a percentage with more places).
bool IsTuitionChangeText(const QString& text);
// "You must enter a number in the Change Text Box." as a data-entry problem.
void TuitionChangeNumberMessage(AppContext& ctx);

// The checks before the question, each said as a data-entry problem: a change
// below 1, no population. False when refused.
bool TuitionChangeAccepted(AppContext& ctx, const TuitionChange& c, bool students, bool families);

// The Yes/No question before the change; true on Yes.
bool ConfirmTuitionChange(AppContext& ctx, const TuitionChange& c, const QString& boxText,
                          bool students, bool families);

// The students outside a family (students) and the families (families) with a
// tuition above 0 take their new tuition. Both files are replaced whole in one
// posting: a failure leaves both as they were, said in one box naming the file.
bool ApplyTuitionChange(AppContext& ctx, const TuitionChange& c, bool students, bool families);

// The move of every student's grade.
enum class GradeChange { None = 0, Plus = 1, Minus = 2, Estimate = 3 };

// The grade field after the change, or nullopt when it stays (and the record
// is not written): plus 1..11 up one and "K" to "1"; minus 2..12 down one;
// estimate from ages 6..17 (age - 5) and 18 ("12").
std::optional<QString> NewGrade(const QString& grade, const QString& age, GradeChange kind);

// The grade change over every student record, the file replaced whole in one
// posting; a failure is said in one box naming the file, false then.
bool ApplyGradeChange(AppContext& ctx, GradeChange kind);

} // namespace bv
