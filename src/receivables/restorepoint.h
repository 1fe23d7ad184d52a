#pragma once

#include "core/appcontext.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The restore point of the bulk EFT and card runs: one folder per year and
// location (DataRoot/year/BackUpStudio<n>) holding copies of STUDENTS.DAT,
// FAMILY.DAT, TRANS.DAT and of the day's EFT and card files, dated by
// When.dat (EFT) or WhenCC.dat (cards). Every copy goes in under a temporary
// name and is renamed; the date file is written last, so a point half made
// has no date and cannot be gone back to.
namespace bv {

enum class RestoreKind { Eft, Card };

QString RestorePointFolder(const ProgramState& state);

// The day's files of both kinds, as full paths, whether they exist or not:
// every processor's EFT upload file, copy and day log, and the card batch
// file and its copy.
QStringList DayFilesOf(const ProgramState& state, const QDate& day);

// Makes the point for a run of the kind at `when`: the three files and the
// day's files copied, the other kind's date file removed, the kind's date
// file written. The open student, family and transaction files are closed
// and opened again. False when it failed (no date file is left then),
// reported in one box naming the file, saying that the run posted nothing and
// which earlier point can no longer be gone back to.
bool MakeRestorePoint(AppContext& ctx, RestoreKind kind, const QDateTime& when);

struct RestorePointDate {
    QString date; // as written: "mm-dd-yy" (EFT) or "mmddyy" (cards)
    QString time;
    QDate day;
};
// The point's date file; nullopt when the folder or the date file is missing
// or empty.
std::optional<RestorePointDate> ReadRestorePoint(const ProgramState& state, RestoreKind kind);

// Puts the point back: the copies checked (present, whole records) and
// copied beside their files, then renamed over them; the day's files that
// the point does not hold removed. Then the three files are opened again and
// the name indexes rebuilt. A failure changes nothing (reported). removed:
// the names of the day's files deleted.
bool GoBackToRestorePoint(AppContext& ctx, RestoreKind kind, QStringList* removed);

// Said when a card or EFT run stops at an account: how many were posted
// before it, and that going back to the restore point takes them back (or
// that there is nothing to take back). run: "card", "EFT".
QString RunStoppedNote(const QString& run, int posted);

} // namespace bv
