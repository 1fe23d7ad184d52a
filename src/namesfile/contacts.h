#pragma once

#include "namesfile/namesstate.h"

#include <QDate>
#include <QString>

// The names file NonStuds.DAT and its deleted-names log, as the names-file
// program works on them. The office program appends to the same file without
// a lock, so every append and removal works on the file as it is at that moment.
namespace bv {

QString NamesFileName(const NamesFileState& names);     // NonStuds.DAT
QString DeletedNamesLogPath(const NamesFileState& names); // XNonStud.DAT

// A contact whose codes begin with "t" is temporarily deleted: shown locked,
// and left off the lists, the labels and the bulk mail.
bool ContactTemporarilyDeleted(const NonStudRecord& record);

// The record window's fields for a record (the fill of ShowRecord, before
// the date-entered repair): every text without the blanks that pad it to its
// field, so that a box shown holds no more than was typed; dates in dateFormat.
RecordDisplay DisplayOf(const NonStudRecord& record, const QString& dateFormat);
// A record whose date entered is the zero date takes it from its comments:
// the "mmm dd yyyy" date at their ninth character. True when the field changed.
bool TakeEnteredDateFromComments(RecordDisplay& display, const QString& dateFormat);
// The record the window's fields make, with the number and the fields the
// window does not show; dates that are no dates become today.
NonStudRecord RecordFromDisplay(const RecordDisplay& display, const NamesFileState& names,
                                const QDate& today);
// The record a new person starts with (number 0: the caller draws it).
NonStudRecord NewContact(const QString& name, const ProgramState& state, const QDate& today);

// Opens NonStuds.DAT (made empty when missing) and counts its whole records;
// a partial record at the end is kept aside as a damaged student file is.
// False after a reported failure.
bool OpenNamesFile(NamesContext& nc);
// Reopens the file and fills the name list with every record whose name does
// not begin with a blank; shows entry 0 when there are records.
bool FillNameList(NamesContext& nc);
void BuildNameOrder(NamesContext& nc);
void BuildNumberTable(NamesContext& nc);
// Shows the record of a name-list entry (a negative index counts as 0) and
// writes the window back into it.
bool ShowRecord(NamesContext& nc, int listIndex);
// Writes the window into the record at CurrentRecord when there are records
// and the window holds changes. False after a reported failure.
bool SaveRecordDisplay(NamesContext& nc);
// Appends a new person after the last record in the file at this moment and
// adds the name to the name list. Returns the number of entries the list had before.
int AppendNewRecord(NamesContext& nc, const QString& name);
// Removes the record shown: the other records, with any the office program
// appended meanwhile, replace the file at once; only then is the deletion
// logged and the list rebuilt. False (old file kept) after a reported failure.
bool PermanentlyDeleteRecord(NamesContext& nc);
// The record shown becomes temporarily deleted ("t") and is shown locked.
bool TemporarilyDeleteRecord(NamesContext& nc);
// Every record's age from its birth date, each record written back as it was
// but its age. Beeps when there are no records. False after a failed read or
// write, reported naming the file; the pass stops there.
bool RefreshAges(NamesContext& nc);

} // namespace bv
