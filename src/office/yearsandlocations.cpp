/*
 * Adds and renames locations and deletes and renames years, asking the user at each step through
 * message and input boxes. The operations share one pattern: refuse bad input while nothing has
 * changed, do the folder work if there is any, change the lists in ctx.state, save the settings,
 * and put the old values back if the save fails. Year changes also add a line to a log. Year and
 * location lists have fixed slots, and a location's number is its slot index plus one, so the
 * small helpers pad the lists before a slot is written.
 */
#include "office/yearsandlocations.h"

#include "core/data/familyfile.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/values/legacy.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>

namespace bv {

namespace {

// An index outside the list reads as empty text, so loops can run over the full number of slots
// even when the settings held a shorter list.
QString slotText(const QStringList& list, int i) {
    return i >= 0 && i < list.size() ? list[i] : QString();
}

// Gives back exactly YearSlots entries: a shorter list gains empty ones at the end, a longer one
// is cut. Existing years keep their positions, so a slot found by FindYear stays valid afterwards.
QStringList twentySlots(QStringList list) {
    while (list.size() < YearSlots)
        list << QString();
    return list.mid(0, YearSlots);
}

// Pads with "NA", the mark of an unused location that LocationListLines leaves out. After this any
// index below LocationSlots can be written to. A longer list is not cut.
QStringList fiveLocations(QStringList names) {
    while (names.size() < LocationSlots)
        names << QStringLiteral("NA");
    return names;
}

// Both location routines test the typed name with this before they change the names in ctx.state.
bool holdsCommaOrQuote(const QString& text) {
    return text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'));
}

void commaOrQuoteRefused(AppContext& ctx) {
    DataEntryProblem(ctx, QStringLiteral("You can not use a comma") + CrLf +
                              QStringLiteral("nor quotation marks in the Location Name."));
}

// The settings saved and read back, the expense program's file kept in step.
bool saveAndReadSettings(AppContext& ctx) {
    // On false the read-back and the expense file are not reached, and the caller still has its
    // changed list in ctx.state, which it must put back itself.
    if (!SaveConfiguration(ctx))
        return false;
    QString problem;
    ReadConfigurationFile(ctx.state, &problem);
    SyncExpenseIni(ctx);
    return true;
}

// A failure is reported here, so callers merely leave out their completion message. By then the
// year's change is saved and it stands without a log line.
bool appendYearLog(AppContext& ctx, const QString& path, const QStringList& names) {
    LegacyTextWriter w;
    w.writeLine(YearLogLine(names, ctx.clock().now()));
    QString error;
    if (!w.append(path, &error)) {
        ReportFileProblem(ctx, QStringLiteral("add a line to"), path, error);
        return false;
    }
    return true;
}

// Why a folder could not get its new name, in a box; nothing has changed.
void folderNotRenamed(AppContext& ctx, const QString& title, const QString& from,
                      const QString& to) {
    ctx.dialogs().message(MessageSpec{
        title,
        QStringLiteral("Brelvano could not give the folder") + CrLf + CrLf +
            QDir::toNativeSeparators(from) + CrLf + CrLf + QStringLiteral("the new name") + CrLf +
            CrLf + QDir::toNativeSeparators(to) + CrLf + CrLf +
            QStringLiteral("The folder may be open in another program, or you may not have the "
                           "right to change it.  Nothing has been changed."),
        Icon::Critical, Buttons::OK, 1, true});
}

// A folder name in the data folder that is taken, without regard to case.
bool takenInDataRoot(const ProgramState& st, const QString& name) {
    return pathExists(resolveCase(st.folders.DataRoot, name));
}

void folderTaken(AppContext& ctx, const QString& name) {
    DataEntryProblem(ctx, QStringLiteral("There is already a folder called ") + name +
                              QStringLiteral(" in your data folder.") + CrLf +
                              QStringLiteral("Rename or remove it first."));
}

} // namespace

// Expects text already in upper case, since lower-case letters fail the test. Seven characters
// from A-Z, 0-9 and the hyphen are required, with the hyphen allowed anywhere: "2024-25" and
// "SUMMER1" pass, while "2024/25" and "2024-2025" fail. The practice year's own name is refused.
bool IsValidNewYearName(const QString& upperName) {
    if (upperName.size() != 7 || upperName == PracticeYear)
        return false;
    for (const QChar c : upperName) {
        const bool ok = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
        if (!ok)
            return false;
    }
    return true;
}

// Works on a copy. Years after the slot move up by one and an empty entry at the end keeps the
// length: removing slot 1 from A, B, C leaves A, C and empty slots. A slot out of range gives the
// padded list with nothing removed.
QStringList WithoutYearSlot(const QStringList& yearList, int slot) {
    QStringList out = twentySlots(yearList);
    if (slot >= 0 && slot < YearSlots) {
        out.removeAt(slot);
        out << QString();
    }
    return out;
}

// "Abort" comes first and empty slots are skipped, so a line's position is not its slot; the text
// of the line has to be looked up again.
QStringList YearListLines(const ProgramState& state) {
    QStringList lines{QStringLiteral("Abort")};
    for (int i = 0; i < YearSlots; ++i) {
        const QString y = slotText(state.config.YearList, i);
        if (!y.isEmpty())
            lines << y;
    }
    return lines;
}

// Each line carries the location's real number, because skipping "NA" breaks the link between
// position and number. The names Main, NA, North, NA, NA give "1 Main", "3 North" and then the
// abort line, which stands last here and not first as in the year list.
QStringList LocationListLines(const ProgramState& state) {
    QStringList lines;
    for (int i = 0; i < LocationSlots; ++i) {
        const QString name = slotText(state.config.LocationNames, i);
        if (name != QLatin1String("NA"))
            lines << QString::number(i + 1) + QLatin1Char(' ') + name;
    }
    lines << QStringLiteral("  Abort");
    return lines;
}

// Text goes in quotation marks and the date and time between # signs, as Visual Basic's Write #
// statement does. A deletion passes one name and gets three fields; a rename passes two and gets
// four: "OLD","NEW",#yyyy-MM-dd#,#hh:mm:ss#.
QString YearLogLine(const QStringList& names, const QDateTime& when) {
    QStringList fields;
    for (const QString& n : names)
        fields << QLatin1Char('"') + n + QLatin1Char('"');
    fields << QLatin1Char('#') + when.date().toString(QStringLiteral("yyyy-MM-dd")) +
                  QLatin1Char('#');
    fields << QLatin1Char('#') + when.time().toString(QStringLiteral("hh:mm:ss")) +
                  QLatin1Char('#');
    return fields.join(QLatin1Char(','));
}

// Both year logs belong to the program folder and not to a year's folder, which these operations
// rename.
QString DeletedYearsLogPath(const ProgramState& state) {
    return resolveCase(state.folders.ProgramFolder, QStringLiteral("DelYears.log"));
}

QString RenamedYearsLogPath(const ProgramState& state) {
    return resolveCase(state.folders.ProgramFolder, QStringLiteral("RenYear.log"));
}

// --- locations ---------------------------------------------------------------------------

LocationAdding AddLocation(AppContext& ctx) {
    // Returns Nothing for a cancel, a refusal or a failed save, with the old settings in force.
    // Once the settings are saved there is no way back to the old location here, so later failures
    // return EndProgram.
    ProgramState& st = ctx.state;
    ConfigState& c = st.config;
    if (st.folders.CurrentYear == PracticeYear) {
        DataEntryProblem(ctx, QStringLiteral("You must be in a year other than 0000-00") + CrLf +
                                  QStringLiteral("to Add A New Location."));
        return LocationAdding::Nothing;
    }
    if (c.LocationCount >= LocationSlots) {
        DataEntryProblem(ctx, QStringLiteral("You already have the maximum five Locations."));
        return LocationAdding::Nothing;
    }
    // New locations go at the end: with two locations the number is 3, kept in slot 2. The lower
    // limit of 1 keeps the slot index from going negative should the saved count be below zero.
    const int number = std::max(1, c.LocationCount + 1);
    const auto answer = ctx.dialogs().input(InputSpec{
        QStringLiteral("A New Location"),
        QStringLiteral("Enter a unique NAME for your new Location No. ") + QString::number(number), QString()});
    if (!answer || answer->isEmpty())
        return LocationAdding::Nothing;
    if (holdsCommaOrQuote(*answer)) {
        commaOrQuoteRefused(ctx);
        return LocationAdding::Nothing;
    }

    // The student and family files need the location's folder: it is made
    // before anything else changes.
    const QString yearFolder = YearFolderOf(st, st.folders.CurrentYear);
    // For location 3 this is STUDIO3 inside the current year's folder. Without a year folder the
    // path stays empty, which the next test treats as a failure.
    const QString folder =
        yearFolder.isEmpty() ? QString()
                             : resolveCase(yearFolder, QStringLiteral("STUDIO") +
                                                           QString::number(number));
    // A folder that exists already is accepted. This matters after a failed save, which leaves the
    // new folder behind: a second try can then use it.
    if (folder.isEmpty() || (!folderExists(folder) && !QDir().mkpath(folder))) {
        ReportFileProblem(ctx, QStringLiteral("make the folder"),
                          folder.isEmpty() ? st.folders.CurrentYear : folder);
        return LocationAdding::Nothing;
    }

    // The whole configuration is copied, because the names and the count change together and must
    // go back together. The current location lives in st.folders and is kept separately.
    const ConfigState savedConfig = c;
    const int savedLocation = st.folders.CurrentLocation;
    c.LocationNames = fiveLocations(c.LocationNames);
    // Cuts a long name to 38 characters without a message, the same greatest length that
    // RenameLocation accepts.
    c.LocationNames[number - 1] = answer->left(38);
    c.LocationCount = number;
    st.folders.CurrentLocation = number;
    if (!SaveConfiguration(ctx)) {
        c = savedConfig;
        st.folders.CurrentLocation = savedLocation;
        // Runs after the old location number is back, so that it works from the restored state.
        BuildYearStudioFolder(st);
        return LocationAdding::Nothing;
    }
    c.LocationCaptionSuffix = LocationCaptionSuffixFor(st);
    if (!MakeStandardFolders(ctx))
        return LocationAdding::EndProgram;
    // As a switch does: a posting left half-done is taken back first.
    if (RecoverPostings(ctx) == Flow::EndProgram || OpenStudentFile(ctx) == Flow::EndProgram)
        return LocationAdding::EndProgram;
    // Needs the student file opened just before; start-up keeps the same order of student file,
    // student numbers, family file.
    LoadStudentNumbers(st);
    if (OpenFamilyFile(ctx) == Flow::EndProgram)
        return LocationAdding::EndProgram;
    return LocationAdding::Added;
}

void AddedLocationMessage(AppContext& ctx) {
    const ProgramState& st = ctx.state;
    // Takes the count as the new location's number, which holds right after AddLocation because
    // that sets both to the same value.
    const int n = st.config.LocationCount;
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("A New Location"),
        QStringLiteral("Completed creating Location ") + QString::number(n) +
            QStringLiteral(".") + CrLf + slotText(st.config.LocationNames, n - 1),
        Icon::None, Buttons::OK});
}

Flow RenameLocation(AppContext& ctx) {
    // Every cancel, refusal or failed save returns Continue. EndProgram comes back after a saved
    // rename, because the program has to start again with the new name.
    ProgramState& st = ctx.state;
    ConfigState& c = st.config;
    const QString title = QStringLiteral("ReName A Location");
    if (ctx.dialogs().message(MessageSpec{
            title,
            QStringLiteral("With this operation you can rename one of your Brelvano Studio "
                           "Locations.") +
                CrLf + CrLf +
                QStringLiteral("Once you have done this, all references to the old location "
                               "name in ") +
                st.folders.CurrentYear +
                QStringLiteral(" and in all previous years will be gone.") + CrLf + CrLf +
                QStringLiteral("Brelvano will not touch any data in the location being renamed."),
            Icon::Information, Buttons::OKCancel}) != Answer::OK)
        return Flow::Continue;

    const auto numberAnswer = ctx.dialogs().input(platform::FigureInput(
        title, QStringLiteral("Enter the Location Number that you want to rename.") + CrLf + CrLf +
                   QStringLiteral("Number must be in the range 1 - ") +
                   QString::number(c.LocationCount) + QStringLiteral(".")));
    if (!numberAnswer)
        return Flow::Continue;
    const int number = legacy::toInt16HalfEven(legacy::Val(*numberAnswer));
    // The count comes from the settings, so the number is also held to LocationSlots; that keeps
    // number - 1 inside the list padded below.
    if (number < 1 || number > c.LocationCount || number > LocationSlots) {
        ctx.dialogs().message(MessageSpec{title, QStringLiteral("That is not a valid number."),
                                          Icon::Critical, Buttons::OK});
        return Flow::Continue;
    }

    const auto nameAnswer = ctx.dialogs().input(InputSpec{
        title, QStringLiteral("Enter the new name for Location ") + QString::number(number) +
                   QStringLiteral(".") + CrLf + CrLf +
                   QStringLiteral("The name must be greater than 5 characters and less than 39 "
                                  "characters in length."), QString()});
    if (!nameAnswer || nameAnswer->isEmpty())
        return Flow::Continue;
    const QString name = *nameAnswer;
    // Accepts 6 to 38 characters: five are too few and 39 too many.
    if (name.size() <= 5 || name.size() >= 39) {
        ctx.dialogs().message(MessageSpec{
            title,
            QStringLiteral("Sorry, the name must be greater than 5 characters and less than 39 "
                           "characters in length."),
            Icon::None, Buttons::OK});
        return Flow::Continue;
    }
    if (holdsCommaOrQuote(name)) {
        commaOrQuoteRefused(ctx);
        return Flow::Continue;
    }

    // The slot must exist before its old name is read for the question. If the user then cancels,
    // the added "NA" entries stay in memory, where they stand for unused slots.
    c.LocationNames = fiveLocations(c.LocationNames);
    const QString old = c.LocationNames[number - 1];
    ctx.dialogs().beep();
    if (ctx.dialogs().message(MessageSpec{title,
                                          QStringLiteral("About to ReName Location ") +
                                              QString::number(number) + QStringLiteral(", ") +
                                              old + QStringLiteral(",") + CrLf +
                                              QStringLiteral("to ") + name + QStringLiteral("."),
                                          Icon::None, Buttons::OKCancel, 2}) != Answer::OK)
        return Flow::Continue;

    c.LocationNames[number - 1] = name;
    if (!saveAndReadSettings(ctx)) {
        c.LocationNames[number - 1] = old;
        return Flow::Continue;
    }
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Brelvano Ok . . ."),
        QStringLiteral("Operation has been completed.") + CrLf + CrLf +
            QStringLiteral(
                "Brelvano will now shut down to re-configure your computer with the name change."),
        Icon::None, Buttons::OK});
    return Flow::EndProgram;
}

// --- years -------------------------------------------------------------------------------

void DeleteYear(AppContext& ctx) {
    // Erases no data: the year's folder is renamed to "Deleted " plus the year, and the year
    // leaves the list. The folder goes first, since another program may hold it; then the settings
    // are saved, with the folder's name put back if that fails; the log line comes last.
    ProgramState& st = ctx.state;
    auto& dialogs = ctx.dialogs();
    const QString title = QStringLiteral("Delete A Year");
    if (dialogs.message(MessageSpec{
            QStringLiteral("Important Note: Delete A Year!"),
            QStringLiteral("With this operation you can delete one of your years from Brelvano.") +
                CrLf + CrLf +
                QStringLiteral(
                    "Once you have done this, there is no way to bring the deleted year back."),
            Icon::Exclamation, Buttons::OKCancel}) != Answer::OK)
        return;
    const auto typed = dialogs.input(InputSpec{
        title, QStringLiteral("Enter the year that you want to remove from your computer.") + CrLf +
                   CrLf + QStringLiteral("(Case is not important.)"), QString()});
    if (!typed || typed->isEmpty())
        return;
    const int slot = FindYear(st.config.YearList, *typed);
    if (slot < 0) {
        DataEntryProblem(ctx, QStringLiteral("Sorry, that year can not be found."));
        return;
    }
    const QString upper = typed->toUpper();
    if (upper.compare(st.folders.CurrentYear, Qt::CaseInsensitive) == 0) {
        dialogs.beep();
        DataEntryProblem(ctx, QStringLiteral("You can not delete the year you are in."));
        return;
    }
    if (upper == PracticeYear) {
        dialogs.beep();
        DataEntryProblem(ctx, QStringLiteral("You can not delete the PRACTICE YEAR."));
        return;
    }
    const QString deletedName = QStringLiteral("Deleted ") + upper;
    // Tested before the final question. A folder kept from an earlier deletion of a year with the
    // same name blocks a second one until the user moves it.
    if (takenInDataRoot(st, deletedName)) {
        folderTaken(ctx, deletedName);
        return;
    }
    dialogs.beep();
    if (dialogs.message(MessageSpec{
            QStringLiteral("Delete A Year - Are You CERTAIN?"),
            QStringLiteral("About to delete the year ") + upper +
                QStringLiteral(" from Brelvano and remove it from your computer.") + CrLf + CrLf +
                QStringLiteral("Please Note: Once accomplished, this action can not be undone!!") +
                CrLf + CrLf + QStringLiteral("Are you CERTAIN that this is what you want to do?"),
            Icon::Critical, Buttons::YesNo, 2}) != Answer::Yes) {
        dialogs.beep();
        return;
    }

    // Built from the entry in the list, not from the typed text, which may differ in case.
    const QString folder = YearFolderOf(st, st.config.YearList[slot]);
    const QString target = QDir(st.folders.DataRoot).filePath(deletedName);
    // True when the folder's path is known but nothing is there; the year then just leaves the
    // list. An empty path, or a file in the folder's place, does not count as missing and ends in
    // the refusal below.
    const bool missing = !folder.isEmpty() && !pathExists(folder);
    if (!missing) {
        if (folder.isEmpty() || !folderExists(folder) || !QDir().rename(folder, target)) {
            folderNotRenamed(ctx, title, folder.isEmpty() ? st.config.YearList[slot] : folder,
                             target);
            return;
        }
    }

    const QStringList before = st.config.YearList;
    st.config.YearList = WithoutYearSlot(before, slot);
    if (!saveAndReadSettings(ctx)) {
        st.config.YearList = before;
        // Undone just when the folder was renamed above, so that list and disk agree again.
        if (!missing)
            QDir().rename(target, folder);
        return;
    }
    // Waits for the saved settings, because the message says that the year is already off the
    // list.
    if (missing) {
        dialogs.beep();
        dialogs.message(MessageSpec{
            QStringLiteral("Deleted Folder"),
            QStringLiteral("The folder ") + upper +
                QStringLiteral(" could not be found.  It may have already been deleted from your "
                               "computer.") +
                CrLf + CrLf +
                QStringLiteral("Brelvano has deleted that year from your list of years."),
            Icon::None, Buttons::OK});
    }
    // Logs the year as the user typed it, whereas RenameYear logs its names in upper case.
    if (appendYearLog(ctx, DeletedYearsLogPath(st), {*typed}))
        OperationCompleteMessage(ctx);
}

void RenameYear(AppContext& ctx) {
    // Goes in the same order as DeleteYear: checks, folder, settings, log. It differs where the
    // folder is gone: a rename is refused then, while a deletion still clears the list.
    ProgramState& st = ctx.state;
    auto& dialogs = ctx.dialogs();
    const QString title = QStringLiteral("ReName A Year");
    if (dialogs.message(MessageSpec{
            title,
            QStringLiteral("With this operation you can rename one of your Brelvano years.") +
                CrLf + CrLf +
                QStringLiteral("Once you have done this, all references to the old year will be "
                               "gone.  Brelvano will not touch any data in the year being "
                               "renamed."),
            Icon::Exclamation, Buttons::OKCancel}) != Answer::OK)
        return;
    const auto typed = dialogs.input(InputSpec{
        title, QStringLiteral("Enter the year that you want to rename.") + CrLf + CrLf +
                   QStringLiteral("(Case is not important.)"), QString()});
    if (!typed || typed->isEmpty())
        return;
    const QString old = typed->toUpper();
    const int slot = FindYear(st.config.YearList, old);
    if (slot < 0) {
        DataEntryProblem(ctx, QStringLiteral("Sorry, that year can not be found."));
        return;
    }
    if (old.compare(st.folders.CurrentYear, Qt::CaseInsensitive) == 0) {
        dialogs.beep();
        DataEntryProblem(ctx, QStringLiteral("You can not rename the year you are in."));
        return;
    }
    if (old == PracticeYear) {
        dialogs.beep();
        DataEntryProblem(ctx, QStringLiteral("You can not rename the PRACTICE YEAR."));
        return;
    }
    const auto typedNew = dialogs.input(InputSpec{
        title, QStringLiteral("Enter the new name for the year ") + old + QStringLiteral(".") +
                   CrLf + CrLf + QStringLiteral("(Case is not important.)"), QString()});
    if (!typedNew || typedNew->isEmpty())
        return;
    // Put in upper case before the check, which rejects small letters; the folder, the list and
    // the log get this form too.
    const QString name = typedNew->toUpper();
    if (!IsValidNewYearName(name)) {
        DataEntryProblem(ctx, QStringLiteral("That is not a valid name for a year.") + CrLf +
                                  QStringLiteral("See Page 2-7."));
        return;
    }
    // The list and the disk are checked separately, since a folder can exist for a year that is
    // not listed and a listed year may have lost its folder. Typing the year's present name again
    // is refused here as well.
    if (FindYear(st.config.YearList, name) >= 0) {
        DataEntryProblem(ctx, QStringLiteral("There is already a year with that name."));
        return;
    }
    if (takenInDataRoot(st, name)) {
        folderTaken(ctx, name);
        return;
    }
    dialogs.beep();
    if (dialogs.message(MessageSpec{title,
                                    QStringLiteral("About to ReName the year ") + old +
                                        QStringLiteral(" to ") + name + QStringLiteral("."),
                                    Icon::None, Buttons::OKCancel, 2}) != Answer::OK)
        return;

    const QString folder = YearFolderOf(st, st.config.YearList[slot]);
    const QString target = QDir(st.folders.DataRoot).filePath(name);
    if (folder.isEmpty() || !folderExists(folder)) {
        dialogs.beep();
        dialogs.message(MessageSpec{
            QStringLiteral("Path/File Not Found"),
            QStringLiteral("Can not find the following path:") + CrLf + CrLf +
                QDir::toNativeSeparators(folder.isEmpty() ? st.config.YearList[slot] : folder) +
                CrLf + CrLf + QStringLiteral("Sorry, that year does not appear to be on your computer."),
            Icon::Critical, Buttons::OK});
        return;
    }
    if (!QDir().rename(folder, target)) {
        folderNotRenamed(ctx, title, folder, target);
        return;
    }
    const QStringList before = st.config.YearList;
    // Padded so that the slot can be assigned. The new name takes the old one's place, and the
    // other years keep their slots.
    st.config.YearList = twentySlots(before);
    st.config.YearList[slot] = name;
    if (!saveAndReadSettings(ctx)) {
        st.config.YearList = before;
        // The list in memory has its old name again, so the folder must get its old name back too,
        // or the year would not be found.
        QDir().rename(target, folder);
        return;
    }
    // The old name comes first in the log line, then the new one.
    if (appendYearLog(ctx, RenamedYearsLogPath(st), {old, name}))
        OperationCompleteMessage(ctx);
}

} // namespace bv
