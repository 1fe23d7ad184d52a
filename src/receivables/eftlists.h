#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/eftaccount.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// What the EFT accounts window lists, copies and prints, and its two forms.
namespace bv {

class PrintSupport;

struct EftListing {
    // Per entry: record number, name, holder, reference (with "*" when the
    // account is not in this year and location), account text, type, routing.
    QList<std::array<QString, 7>> rows;
    QString clipboard;  // one line an entry, each ended by LF CR
    QStringList prints; // print lines, unsorted
    int notFound = 0;
};

// The list of EFTRec.dat. Account numbers show masked ("xxxx5678"), or as
// "xxxxx" when eliminated.
EftListing BuildEftListing(const ProgramState& state, bool eliminate);

// "There appear to be n Accounts on this list ..." (the information box text).
QString EftNotFoundText(const ProgramState& state, int notFound);

// Prints the list (print job 74, font chosen already): title, heading, the
// lines in name order under the page-break rule, the count.
bool PrintEftAccountList(AppContext& ctx, PrintSupport& print, const QStringList& lines);

// The copies typed for a form: a whole number from 1 to 50, else nullopt.
std::optional<int> EftFormCopies(const std::optional<QString>& answer);

// The registration form and the privacy policy: each copy one document.
// The number of documents printed or written; fewer than asked when one was
// not (no printer and no PDF file, a file not written): the copies stop there.
int PrintEftRegistrationForms(AppContext& ctx, int copies);
int PrintPrivacyPolicies(AppContext& ctx, int copies);

} // namespace bv
