#pragma once

#include "core/files/layouts/studentrecord.h"
#include "namesfile/namesstate.h"

#include <QString>

// Making the contact shown a student of a chosen year and location: the only
// write of the names-file program into the office program's files.
namespace bv {

// The new student record for a contact: the contact's name, address, phones,
// birth date, age, grade, year and comments; no tuition, family, classes or
// balances; code "%", every category never posted ("V").
StudentRecord StudentFromContact(const NonStudRecord& contact, int number);

// The whole transfer of NonStudRec with its questions and refusals. It takes
// the office program's running-copy lock before any file is touched and holds
// it to the end. True when the student was added.
bool TransferContact(NamesContext& nc);

} // namespace bv
