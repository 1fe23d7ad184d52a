#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/labelsheet.h"
#include "receivables/receivables.h"

#include <vector>

// Mailing labels, 1" x 2 5/8", for the accounts with a balance due in the
// checked categories.
namespace bv {

// Some checked category has the status letter "+" (a "P", "Z" or credit never counts).
bool HasCheckedBalanceDue(const CategoryStatus& statuses, const CategoryChecks& checked);
// A student's label: an empty line, the guardian, the address, the city line.
std::vector<LabelLine> ARStudentLabel(const StudentRecord& s);
// A family's label: the mailing name, the address, the city line.
std::vector<LabelLine> ARFamilyLabel(const FamilyRecord& f);

// After the question: one label for each non-family student (not temporarily
// deleted) and each family owing in a checked category, all on one document,
// then "Operation has been completed.". False when the question was cancelled.
bool ARMailingLabels(AppContext& ctx, const CategoryChecks& checked);

} // namespace bv
