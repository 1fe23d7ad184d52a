#pragma once

#include "core/appcontext.h"
#include "core/flow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace bv {

// BVWStud.ini: 30 header lines, each followed by a key line, a bare value line
// or a group of key lines; 82 lines in all. The older short form stops after
// the year lines with its end line.
inline constexpr int ConfigurationLineCount = 82;
inline constexpr int ShortConfigurationLineCount = 62;
inline const QString ShortFormEndLine = QStringLiteral("[End of Brelvano.INI file]");
inline const QString PracticeYear = QStringLiteral("0000-00");

// Files of the program folder and the data folder, in the spelling found on disk.
QString SettingsFilePath(const ProgramState& state);   // BVWStud.ini
QString UserPathFilePath(const ProgramState& state);   // UserPath.ini
QString ExpenseIniFilePath(const ProgramState& state); // BVWEXP.INI
QString InYearStudio(const ProgramState& state, const QString& name);
QString InDataRoot(const ProgramState& state, const QString& name);

// Reads the settings into the state, runs the one-time conversions, checks
// Err75.tmp, makes the year-and-location folder's standard sub-folders and
// reads ToUpload.txt. EndProgram after a missing year-and-location folder
// (the settings then point at the practice year), a settings file that
// cannot be read, or a conversion that ends the program (nothing is made
// in the data folder before it).
Flow LoadConfiguration(AppContext& ctx);
// The year-and-location folder is gone: the message, back to the practice
// year, settings saved. Always EndProgram. studioWords: "Studio (Location) "
// from the settings load, "Studio " from the student file.
Flow MissingYearStudioFolder(AppContext& ctx, const QString& studioWords);
// The same with the loader's own directions for finding the folder, ending before
// "Studio n in the year folder."
Flow MissingYearStudioFolder(AppContext& ctx, const QString& studioWords,
                             const QString& searchSteps);
// The wording of the message: "Studio " or "Location " before the number, "studio"
// or "location" in "that year and/or studio", the directions, and a closing
// paragraph (none when empty).
struct MissingFolderWords {
    QString studioWords;
    QString placeWord = QStringLiteral("studio");
    QString searchSteps =
        QStringLiteral("Go to your hard drive, then Program Files, then BVW, then look for ");
    QString closing;
};
Flow MissingYearStudioFolder(AppContext& ctx, const MissingFolderWords& words);
// BVWStud.ini read into the state without changing any file, as the names-file
// program reads it. False (state unchanged, problem set) when the file is
// missing, cannot be read or is not the complete form.
bool ReadConfigurationFile(ProgramState& state, QString* problem);
// Rewrites BVWStud.ini whole (82 lines) from the state and rebuilds the
// year-and-location folder name. A failed write is reported; false then.
bool SaveConfiguration(AppContext& ctx);
// Writes the full form over a short-form file: its own lines, then the ten
// option headers each with 0, then the end line.
bool UpgradeConfiguration(AppContext& ctx);
// Keeps BVWEXP.INI in step with the years and locations. A missing or short
// file is left alone: the expense program brings its own.
bool SyncExpenseIni(AppContext& ctx);
// Asks and flips the order of class lists (option slot 6) and saves.
void ToggleClassListOrder(AppContext& ctx);

// YearStudioFolder and the two transaction folders from DataRoot, the year and
// the location.
void BuildYearStudioFolder(ProgramState& state);
// "" at location 1, else " - " and the location's name.
QString LocationCaptionSuffixFor(const ProgramState& state);
// The current year and location as the messages name them: "2024-25, Studio 2".
QString YearAndStudioText(const ProgramState& state);

// The standard sub-folders of a year and location, each with its marker file.
struct StandardFolder {
    QString folder;
    QString marker;
    bool inDataRoot; // else in the year-and-location folder
};
const QList<StandardFolder>& StandardFolders();
// Makes each missing folder and rewrites its marker; false names the first failure.
bool MakeStandardFolders(AppContext& ctx);
// A data folder (or the year and location's folder) the system will not let
// be written, read-only media or no rights: one box names the folder and the
// cause before any file of it is tried. True when it was said.
bool ReportUnwritableDataFolder(AppContext& ctx);
// Makes one of them when missing and writes its marker anew; a failure is
// reported naming the folder or the file, false then.
bool MakeStandardFolder(AppContext& ctx, const StandardFolder& folder);
// The standard folder of this name ("E-Mails Sent"); nullptr when there is none.
const StandardFolder* FindStandardFolder(const QString& folder);

// The lines of a settings file as SaveConfiguration writes them.
QStringList ConfigurationLines(const ProgramState& state);
// The settings a new program folder starts with: the practice year, one location.
QByteArray StartingConfiguration(const QString& dataRoot);

// UserPath.ini: one line, the data folder in double quotes. nullopt when the
// file is missing or cannot be read (error says why); "" when it holds no path.
std::optional<QString> ReadUserPath(const ProgramState& state, QString* error = nullptr);
bool WriteUserPath(const ProgramState& state, const QString& path, QString* error = nullptr);
// The one value of Theme.ini in the data folder; "" when there is none.
QString ReadThemeCode(const ProgramState& state);

// A settings value that stands for "not set": 0 or text that reads as 0.
bool IsZeroSetting(const QString& value);
// The date of option slot 11 ("0" = not yet set), as stored and as read back.
QString SettingsDateText(const QDate& date);
std::optional<QDate> SettingsDate(const QString& value);

// Whole text files as the settings read them: Windows-1252, CR LF or LF lines.
QStringList ReadTextLines(const QString& path, bool* ok = nullptr, QString* reason = nullptr);
QStringList SplitTextLines(const QByteArray& data);
// The lines of a settings file (full or short form) read into the state's
// settings, year and location; false, the state untouched, when they are none.
bool ReadConfigurationLines(const QStringList& lines, ProgramState& state,
                            QString* problem = nullptr);
QByteArray JoinTextLines(const QStringList& lines);

} // namespace bv
