#pragma once

#include "core/programstate.h"

#include <QString>
#include <QStringList>

// The year folders of the data folder, as the year list names them, and their
// location folders.
namespace bv {

inline constexpr int YearSlots = 20;

// The slot (0..19) holding a year, without regard to case; -1 when none does.
int FindYear(const QStringList& yearList, const QString& name);
// The text equals one of the 20 slots exactly; slots not in use are empty, so
// an empty text is listed while any slot is free.
bool IsListedYear(const QStringList& yearList, const QString& text);
// The folder of a year as the list names it: DataRoot and the entry. Empty when
// the entry could name anything but a folder directly inside DataRoot.
QString YearFolderOf(const ProgramState& state, const QString& listedYear);
// The folder of a year and location ("STUDIO" and the number inside the year's
// folder), in the spelling found on disk; empty as YearFolderOf is, or for a
// location outside 1..5.
QString YearLocationFolderOf(const ProgramState& state, const QString& listedYear, int location);

} // namespace bv
