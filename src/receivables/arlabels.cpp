/*
 * Prints address labels for the accounts that owe in the checked categories. After the question,
 * ForEachReceivableAccount walks the accounts, and the callback reads the current one from the
 * shared StudentRec or FamilyRec, so these must hold that account whenever it runs. The first
 * label that cannot be placed ends the printing.
 */
#include "receivables/arlabels.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/values/legacy.h"

namespace bv {

using legacy::padTo;
using legacy::rtrim;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

bool HasCheckedBalanceDue(const CategoryStatus& statuses, const CategoryChecks& checked) {
    // Categories count from 1, so element 0 of both arrays is never looked at.
    for (int n = 1; n <= ReceivableCategoryCount; ++n)
        if (checked[std::size_t(n)] && statuses[std::size_t(n)].startsWith(QLatin1Char('+')))
            return true;
    return false;
}

namespace {

// Trailing blanks of city and state are dropped before joining: "Dayton   ", "OH" and "45402" give
// "Dayton OH  45402", the postal code filled up to ten places.
QString cityLine(const QString& city, const QString& state, const QString& postalCode) {
    return rtrim(city) + QLatin1Char(' ') + rtrim(state) + QStringLiteral("  ") +
           padTo(postalCode, 10);
}

} // namespace

std::vector<LabelLine> ARStudentLabel(const StudentRecord& s) {
    return {{QString()},
            {s.Guardian.trimmed()},
            {padTo(s.Address, 30)},
            {cityLine(s.City, s.State, s.PostalCode)}};
}

std::vector<LabelLine> ARFamilyLabel(const FamilyRecord& f) {
    return {{rtrim(f.MailingName)}, {rtrim(f.Address)}, {cityLine(f.City, f.State, f.PostalCode)}};
}

bool ARMailingLabels(AppContext& ctx, const CategoryChecks& checked) {
    ProgramState& st = ctx.state;
    const QString crlf = st.CrLf;
    const Answer a = ctx.dialogs().message(
        QStringLiteral("AR Mailing Labels"),
        QStringLiteral("Brelvano will print a Mailing Label for each Student") + crlf +
            QStringLiteral("and Family with a balance due in any of the checked categories.") +
            crlf + crlf +
            QStringLiteral("The labels will be 1 x 2 5/8 inch, addressed to the Student") + crlf +
            QStringLiteral("Guardian or the Family Mailing Name.") + crlf + crlf +
            QStringLiteral("Make certain that you have your printer on and ready.") + crlf +
            QStringLiteral("The printing will begin when you click Ok."),
        Icon::None, Buttons::OKCancel);
    if (a == Answer::Cancel) {
        ctx.dialogs().beep();
        return false;
    }
    LabelSheet sheet(ctx, LabelKind::OneByTwoFiveEighths, QStringLiteral("AR Mailing Labels"));
    bool opened = true;
    ForEachReceivableAccount(st, [&](const ReceivableAccount& account) {
        // The callback has no way to end the walk, so after a failed label it passes over the
        // accounts that remain.
        if (!opened)
            return;
        if (account.kind == QLatin1Char('S')) {
            const StudentRecord& s = st.files.StudentRec;
            if (!s.Codes.startsWith(QLatin1Char('t')) && HasCheckedBalanceDue(s.Statuses, checked))
                opened = sheet.PlaceLabel(ARStudentLabel(s));
        } else if (HasCheckedBalanceDue(st.files.FamilyRec.Statuses, checked)) {
            opened = sheet.PlaceLabel(ARFamilyLabel(st.files.FamilyRec));
        }
    });
    // Finish is left out, yet the answer is true: false tells the caller that the user cancelled.
    if (!opened)
        return true; // no printer and no PDF: nothing printed
    sheet.Finish();
    return true;
}

} // namespace bv
