#pragma once

#include "core/appcontext.h"
#include "core/data/postingjournal.h"

namespace bv {

// The record save after a posting: the account's balances and statuses in
// memory (StudentBalances and StudentStatuses, or FamilyBalances and
// FamilyStatuses) go into its record at CurrentStudentRecord or
// CurrentFamilyRecord; every other byte stays as the file holds it, so an edit
// the record window saved before the posting is kept. StudentRec or FamilyRec
// becomes the record written and RecordChanged 0.
bool SavePostedBalances(AppContext& ctx, Posting& posting, bool family);
// The record's bytes recorded in the posting's journal ahead of the first write.
void KeepAccountRecord(AppContext& ctx, Posting& posting, bool family);

} // namespace bv
