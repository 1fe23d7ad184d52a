#pragma once

#include "core/labelsheet.h"
#include "namesfile/namesstate.h"

#include <QString>
#include <vector>

// Mailing labels of the names file, placed by the shared label sheet.
namespace bv {

// The addressee: the guardian (as stored, or trimmed for labels by codes),
// or the contact's name first name first; a guardian that is empty or "--"
// gives the contact's name.
QString LabelAddressee(const NonStudRecord& r, bool toGuardian, bool byCodes);
// The lines of one label: every contact's label starts with an empty line,
// a label by codes ends with one.
std::vector<LabelLine> ContactLabelLines(const NonStudRecord& r, bool toGuardian, bool byCodes);
// Whether a contact gets a label: all contacts but those temporarily deleted
// or in a family; by codes, those carrying any one character of codes.
bool GetsContactLabel(const NonStudRecord& r, const QString& codes);

// Asks the addressee question, then prints a label for every contact chosen
// in name order. codes empty: all contacts. False when nothing was printed
// or written.
bool PrintContactLabels(NamesContext& nc, LabelKind kind, const QString& codes);

} // namespace bv
