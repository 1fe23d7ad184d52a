#pragma once

#include "core/appcontext.h"
#include "core/data/yearfolders.h"
#include "core/flow.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace bv {

inline constexpr int LocationSlots = 5;

// A year name typed for a new year or a new name, already upper-cased: seven
// characters of A-Z, 0-9 and "-", and not the practice year.
bool IsValidNewYearName(const QString& upperName);
// The list without one slot: the later entries move up, the last slot is empty.
QStringList WithoutYearSlot(const QStringList& yearList, int slot);

// The lines of the main window's lists: "Abort" and every listed year; one
// line per location in use ("2 Uptown") and "  Abort".
QStringList YearListLines(const ProgramState& state);
QStringList LocationListLines(const ProgramState& state);

// One line of RenYear.log (and of DelYears.log, in the same form): the names in
// double quotes, then #yyyy-mm-dd# and #hh:mm:ss#, separated by commas.
QString YearLogLine(const QStringList& names, const QDateTime& when);
QString DeletedYearsLogPath(const ProgramState& state); // DelYears.log
QString RenamedYearsLogPath(const ProgramState& state); // RenYear.log

// "&Add A New Location": asks the name, makes the location's folder and its
// standard sub-folders when missing, makes it current, saves the settings and
// opens its student and family files. Added: the caller loads the main window
// again and says so (AddedLocationMessage).
enum class LocationAdding { Nothing, Added, EndProgram };
LocationAdding AddLocation(AppContext& ctx);
void AddedLocationMessage(AppContext& ctx);
// "Re&name A Location": EndProgram once a location has its new name (the
// program shuts down to take it up); Continue when nothing changed.
Flow RenameLocation(AppContext& ctx);
// "Delete A Year" and "Rename A Year": the year's folder is renamed first, then
// the list and the settings change, then the log gets its line.
void DeleteYear(AppContext& ctx);
void RenameYear(AppContext& ctx);

} // namespace bv
