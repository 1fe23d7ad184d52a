/*
 * Reads, repairs and writes the school's settings file and works out from it the folders in which
 * the rest of the program finds its data. At start-up the lines are parsed by position into copies
 * of the state, committed only when the whole parse succeeds, brought up to present meanings, and
 * used to build the year and studio folder, whose standard subfolders are then made. Saving runs
 * the other way: the state is laid out again as lines in the same fixed order and the file is
 * replaced in one step. Reading and writing share no common table, so a change of layout has to be
 * made on both sides. The folder paths are derived from year and location and must be rebuilt
 * whenever either changes. Smaller helpers handle the user path, the theme code and the expense
 * program's settings file.
 */
#include "core/settings.h"

#include "core/conversions.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/messagebox.h"
#include "core/values/legacy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace bv {

namespace {

// Line numbers (1-based) of the parts of BVWStud.ini.
constexpr int SchoolNameLine = 2;
// Each single setting has a header line just before it, which puts these values on even lines; the
// location names and the years are runs that share one header.
constexpr int SystemSettingsLine = 4;
constexpr int CityLine = 6;
constexpr int StateLine = 8;
constexpr int FirstOptionKeyLine = 10; // slots 1..9 on 10, 12, .., 26
constexpr int CurrentYearLine = 30;
constexpr int LocationCountLine = 32;
constexpr int FirstLocationNameLine = 34; // 34..38
constexpr int CurrentLocationLine = 40;
constexpr int FirstYearLine = 42;        // 42..61
// Header h stands on 62 + 2 * (h - 20) and its value, option slot h - 9, on the next line: header
// 25 is on 72 and slot 16 on 73.
constexpr int FirstUpperHeaderLine = 62; // headers 20..29 on 62, 64, .., 80; values after each

// Indexed by slot - 1 and used only for writing; reading takes whatever follows the "=" and does
// not compare the key.
const char* const OptionKeys[9] = {
    "App=",       "ZipCode=",       "Receipt=",     "AddStud2Fam=", "FamShare/Tuition=",
    "ClassList=", "AddStud2Class=", "PicturePath=", "PleaseReturn="};

// Three labels, each filled with blanks to ten characters.
const QString DefaultPhoneLabels = QStringLiteral("Phone 1   Phone 2   Phone 3   ");
// LoadConfiguration compares the stored header with this whole text, so changing it makes each
// settings file be saved anew at its next load.
const QString PrintCopiesHeader = QStringLiteral("[Print Copies/orientation");

// The first delimited field of a line: a comma ends it, blanks around it are
// dropped, a value in double quotes runs to the closing quote. What follows a
// comma is dropped with it, so a value holding a comma never shifts the lines after it.
QString firstField(const QString& line) {
    // A blank line gives an empty value without the reader being asked for a field that is not
    // there.
    if (line.trimmed().isEmpty())
        return QString();
    LegacyTextReader r(legacy::toCp1252(line));
    return r.field();
}

// The value of a key line: the text after the first "="; a line without one is taken whole.
QString keyValue(const QString& line) {
    // Only the first "=" splits, so "PicturePath=a=b" gives "a=b".
    const QString f = firstField(line);
    const int eq = f.indexOf(QLatin1Char('='));
    return eq >= 0 ? f.mid(eq + 1) : f;
}

// Turns the field into a number and back into text, so the slot holds plain number text and not
// the line as it was typed.
QString numberSetting(const QString& line) {
    return LegacyTextWriter::numberText(legacy::Val(firstField(line)));
}

// The index counts from 0; one outside the list, negative ones included, gives an empty string, so
// short lists need no check by the callers.
QString padded(const QStringList& list, int i) {
    return i >= 0 && i < list.size() ? list[i] : QString();
}

// A whole-number setting; a damaged line holding a huge number keeps to 16 bits.
int wholeSetting(const QString& line) {
    return legacy::toInt16HalfEven(legacy::Val(keyValue(line)));
}

// Full holds option slots 11 to 20 as well, Short ends before them, and Damaged comes with the
// reason in words.
enum class Form { Full, Short, Damaged };

// Reads the lines of a settings file into copies of the state's parts; the state
// is left alone when the file cannot be read.
Form parseConfiguration(const QStringList& lines, ConfigState& cfg, FolderState& folders,
                        QString& problem) {
    // Takes the 1-based line numbers of the constants above; a line past the end reads as empty.
    auto line = [&](int n) { return padded(lines, n - 1); };
    Form form;
    // Tested before the line count: the end line at the short form's place decides, even when more
    // lines follow it.
    if (lines.size() >= ShortConfigurationLineCount &&
        line(ShortConfigurationLineCount).trimmed() == ShortFormEndLine)
        form = Form::Short;
    else if (lines.size() >= ConfigurationLineCount)
        form = Form::Full;
    else {
        problem = QStringLiteral("It holds %1 lines; a complete settings file holds %2.")
                      .arg(lines.size())
                      .arg(ConfigurationLineCount);
        return Form::Damaged;
    }

    // Every key line must be one: a file with a line missing or added shows it here.
    QList<int> keyLines{SchoolNameLine, SystemSettingsLine, CityLine, StateLine};
    for (int i = 0; i < 9; ++i)
        keyLines << FirstOptionKeyLine + 2 * i;
    keyLines << 28 << CurrentYearLine << LocationCountLine;
    for (int i = 0; i < 5; ++i)
        keyLines << FirstLocationNameLine + i;
    keyLines << CurrentLocationLine;
    for (int i = 0; i < 20; ++i)
        keyLines << FirstYearLine + i;
    for (int n : keyLines) {
        if (!line(n).contains(QLatin1Char('='))) {
            problem = QStringLiteral("Line %1 should hold a setting but reads \"%2\".")
                          .arg(n)
                          .arg(line(n).left(60));
            return Form::Damaged;
        }
    }

    // 31 empty entries, so that header numbers 1 to 30 can be used as indexes directly; entry 0
    // stays empty. In the short form headers 20 to 29 stay empty too.
    cfg.ConfigHeaders = QStringList();
    for (int i = 0; i <= 30; ++i)
        cfg.ConfigHeaders << QString();
    auto header = [&](int h, int n) { cfg.ConfigHeaders[h] = line(n); };
    header(1, 1);
    header(2, 3);
    header(3, 5);
    header(4, 7);
    for (int h = 5; h <= 13; ++h)
        header(h, 9 + 2 * (h - 5));
    header(14, 27);
    header(15, 29);
    header(16, 31);
    header(17, 33);
    header(18, 39);
    header(19, 41);

    cfg.SchoolName = keyValue(line(SchoolNameLine));
    const QString settingsKey = firstField(line(SystemSettingsLine));
    // The case of the key's first letter carries a setting of its own: "c=5" means not shown and
    // "C=5" shown, both with the number 5. ConfigurationLines writes the letter back the same way.
    cfg.CardPasswordShown = !settingsKey.startsWith(QLatin1Char('c'));
    cfg.SystemSettingsNumber =
        legacy::toInt16HalfEven(legacy::Val(keyValue(line(SystemSettingsLine))));
    cfg.DefaultCity = keyValue(line(CityLine));
    cfg.DefaultState = keyValue(line(StateLine));
    for (int slot = 1; slot <= 9; ++slot)
        cfg.ConfigOptions[slot] = keyValue(line(FirstOptionKeyLine + 2 * (slot - 1)));
    folders.CurrentYear = keyValue(line(CurrentYearLine));
    cfg.LocationCount = wholeSetting(line(LocationCountLine));
    cfg.LocationNames = QStringList();
    for (int i = 0; i < 5; ++i)
        cfg.LocationNames << keyValue(line(FirstLocationNameLine + i));
    folders.CurrentLocation = wholeSetting(line(CurrentLocationLine));
    cfg.YearList = QStringList();
    for (int i = 0; i < 20; ++i) {
        // "NA" marks an unused year in the file and is held as an empty string; saving turns it
        // back into "NA". Location names keep their "NA" as it is.
        QString y = keyValue(line(FirstYearLine + i));
        cfg.YearList << (y == QLatin1String("NA") ? QString() : y);
    }

    // Slots 11 to 20 are not touched here and keep what the caller's copy held;
    // UpgradeConfiguration gives them values.
    if (form == Form::Short) {
        cfg.ConfigHeaders[30] = line(ShortConfigurationLineCount);
        return form;
    }
    for (int h = 20; h <= 29; ++h) {
        const int headerLine = FirstUpperHeaderLine + 2 * (h - 20);
        cfg.ConfigHeaders[h] = line(headerLine);
        const int slot = h - 9;
        const QString value = line(headerLine + 1);
        // Slot 11 holds a date and slot 13 the phone labels, which a number conversion would
        // destroy. Slot 14 is kept as the whole line because LoadConfiguration judges it by its
        // length.
        if (slot == 11 || slot == 13)
            cfg.ConfigOptions[slot] = firstField(value);
        else if (slot == 14)
            cfg.ConfigOptions[slot] = value;
        else
            cfg.ConfigOptions[slot] = numberSetting(value);
    }
    cfg.ConfigHeaders[30] = line(ConfigurationLineCount);
    return form;
}

// A failure is shown to the user here, so callers need only pass the result on.
bool writeLines(AppContext& ctx, const QString& path, const QStringList& lines) {
    QString error;
    if (!replaceFileAtomically(path, JoinTextLines(lines), false, &error)) {
        ReportFileProblem(ctx, QStringLiteral("write"), path, error);
        return false;
    }
    return true;
}

} // namespace

// The words not given keep the defaults of MissingFolderWords; the text and the reset are done in
// the overload that takes the struct.
Flow MissingYearStudioFolder(AppContext& ctx, const QString& studioWords) {
    MissingFolderWords words;
    words.studioWords = studioWords;
    return MissingYearStudioFolder(ctx, words);
}

Flow MissingYearStudioFolder(AppContext& ctx, const QString& studioWords,
                             const QString& searchSteps) {
    MissingFolderWords words;
    words.studioWords = studioWords;
    words.searchSteps = searchSteps;
    return MissingYearStudioFolder(ctx, words);
}

// Tells the user which path failed, points the settings at the Practice Year and ends the program.
// The caller must return the Flow at once, since the state no longer matches the folder it was
// working with.
Flow MissingYearStudioFolder(AppContext& ctx, const MissingFolderWords& words) {
    ProgramState& st = ctx.state;
    // Location and year are copied now because the message has to name the old ones, while the
    // state is reset further down.
    const QString location = QString::number(st.folders.CurrentLocation);
    const QString year = st.folders.CurrentYear;
    QString text =
        QStringLiteral("Brelvano can not find the following path to your data files:") + CrLf +
        CrLf + QDir::toNativeSeparators(st.folders.YearStudioFolder) + QDir::separator() + CrLf +
        CrLf + QStringLiteral("This means that Brelvano is trying to get into ") +
        words.studioWords + location + QStringLiteral(" of ") + year +
        QStringLiteral(".  Someone may have deleted that year and/or ") + words.placeWord +
        QStringLiteral(" from your computer, moved it to another location, or renamed the year.") +
        CrLf + CrLf +
        QStringLiteral(
            "Brelvano will set a new path to the Practice Year (0000-00), then terminate "
            "the program.  You should then run Brelvano again.  You will be in the "
            "Practice Year.") +
        CrLf + CrLf +
        QStringLiteral("If this continues to occur, you should look on your computer for the "
                       "year/studio listed in the above path.  Use My Computer to search for that "
                       "year/studio.  ") +
        words.searchSteps + QStringLiteral("Studio ") + location + QStringLiteral(" in the ") +
        year + QStringLiteral(" folder.");
    if (!words.closing.isEmpty())
        text += CrLf + CrLf + words.closing;
    ctx.dialogs().message(MessageSpec{QStringLiteral("Path/File Access Error - Help"), text,
                                      Icon::Critical, Buttons::OK});
    st.folders.CurrentYear = PracticeYear;
    st.folders.CurrentLocation = 1;
    // Also rebuilds the folder paths for the new year. The program ends whether or not the save
    // succeeded.
    SaveConfiguration(ctx);
    return Flow::EndProgram;
}

namespace {

// Unlike MissingYearStudioFolder this resets and saves nothing: the damaged file may be all that
// is left of the school's settings.
Flow unreadableSettings(AppContext& ctx, const QString& path, const QString& problem) {
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Settings File Problem"),
        QStringLiteral("Brelvano can not read its settings file") + CrLf + CrLf +
            QDir::toNativeSeparators(path) + CrLf + CrLf + problem + CrLf + CrLf +
            QStringLiteral("The file has not been changed.  Put back a good copy of it from your "
                           "backup, or remove it so that Brelvano makes a new one with the "
                           "starting settings, then run Brelvano again."),
        Icon::Critical, Buttons::OK, 1, true});
    return Flow::EndProgram;
}

// No settings file at all: a new one with the starting settings.
bool makeStartingSettings(AppContext& ctx, const QString& path) {
    QString error;
    // Only the file is made here; LoadConfiguration then reads it like any other, so the state is
    // filled in one place.
    if (!replaceFileAtomically(path, StartingConfiguration(ctx.state.folders.DataRoot), false,
                               &error)) {
        ReportFileProblem(ctx, QStringLiteral("make"), path, error);
        return false;
    }
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Settings File"),
        QStringLiteral("Brelvano did not find its settings file") + CrLf + CrLf +
            QDir::toNativeSeparators(path) + CrLf + CrLf +
            QStringLiteral("It has made a new one with the starting settings.  You will be in the "
                           "Practice Year (0000-00)."),
        Icon::Information, Buttons::OK});
    return true;
}

// Makes sure a file exists (created empty); false when it cannot be made.
bool ensureFile(const QString& path) {
    // The test has to come first: opening an existing file with WriteOnly would empty it.
    if (QFileInfo::exists(path))
        return true;
    QFile f(path);
    return OpenDataFile(f, QIODevice::WriteOnly);
}

} // namespace

// Parses lines already in memory and changes the state only when they are sound. A short form is
// accepted and leaves option slots 11 to 20 as they were. The folder paths are not rebuilt, so a
// caller that needs them must run BuildYearStudioFolder afterwards.
bool ReadConfigurationLines(const QStringList& lines, ProgramState& state, QString* problem) {
    ConfigState cfg = state.config;
    FolderState folders = state.folders;
    QString why;
    if (parseConfiguration(lines, cfg, folders, why) == Form::Damaged) {
        if (problem)
            *problem = why;
        return false;
    }
    state.config = cfg;
    // Only year and location come from the file; the other folders in the copy are not parsed
    // values.
    state.folders.CurrentYear = folders.CurrentYear;
    state.folders.CurrentLocation = folders.CurrentLocation;
    return true;
}

QString SettingsFilePath(const ProgramState& state) {
    return resolveCase(state.folders.ProgramFolder, QStringLiteral("BVWStud.ini"));
}
QString UserPathFilePath(const ProgramState& state) {
    return resolveCase(state.folders.ProgramFolder, QStringLiteral("UserPath.ini"));
}
QString ExpenseIniFilePath(const ProgramState& state) {
    return resolveCase(state.folders.ProgramFolder, QStringLiteral("BVWEXP.INI"));
}
// Good only after BuildYearStudioFolder has run for the current year and location; before that it
// points into the former folder.
QString InYearStudio(const ProgramState& state, const QString& name) {
    return resolveCase(state.folders.YearStudioFolder, name);
}
QString InDataRoot(const ProgramState& state, const QString& name) {
    return resolveCase(state.folders.DataRoot, name);
}

// An empty list can mean an empty file or a failed read; only ok tells them apart. Both pointers
// may be left out.
QStringList ReadTextLines(const QString& path, bool* ok, QString* reason) {
    const std::optional<QByteArray> bytes = ReadDataFileBytes(path, reason);
    if (ok)
        *ok = bytes.has_value();
    return bytes ? SplitTextLines(*bytes) : QStringList();
}

QStringList SplitTextLines(const QByteArray& data) {
    QString text = legacy::fromCp1252(data);
    // The old DOS end-of-file mark is taken off first; left on, it would count as one more line.
    while (text.endsWith(QChar(0x1A)))
        text.chop(1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    // Splitting "A\r\nB\r\n" gives "A", "B" and an empty rest after the last line end, and that
    // rest is no line. Only one is dropped, so a real blank line at the end is kept, and empty
    // data gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Ends each line with CR LF, the last one too. SplitTextLines relies on this to give back the same
// number of lines even when the last is blank.
QByteArray JoinTextLines(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines) {
        out.append(legacy::toCp1252(l));
        out.append("\r\n");
    }
    return out;
}

// A blank setting counts as zero, and so does any spelling of the number, such as "0.00".
bool IsZeroSetting(const QString& value) {
    const QString t = value.trimmed();
    return t.isEmpty() || legacy::Val(t) == 0.0;
}

QString SettingsDateText(const QDate& date) {
    return legacy::formatDate(date, QStringLiteral("mm/dd/yyyy"));
}

// nullopt when the text is no date; LoadConfiguration then puts today's date in its place.
std::optional<QDate> SettingsDate(const QString& value) {
    return legacy::parseDate(value);
}

// Must run after each change of year, location or data root, as nothing else here sets these three
// paths. Year 0000-00 and location 1 give "0000-00/STUDIO1" under DataRoot.
void BuildYearStudioFolder(ProgramState& state) {
    FolderState& f = state.folders;
    f.YearStudioFolder = resolvePath(f.DataRoot, f.CurrentYear + QStringLiteral("/STUDIO") +
                                                     QString::number(f.CurrentLocation));
    // Both subfolders hang on the path set just above, so the order matters.
    f.EftTransactionsFolder = resolveCase(f.YearStudioFolder, QStringLiteral("EFT Transactions"));
    f.CardTransactionsFolder = resolveCase(f.YearStudioFolder, QStringLiteral("CC Transactions"));
}

QString YearAndStudioText(const ProgramState& state) {
    return state.folders.CurrentYear + QStringLiteral(", Studio ") +
           QString::number(state.folders.CurrentLocation);
}

// The first location has no suffix. Location 2 named "North" gives " - North"; a number without a
// name in the list gives " - " alone.
QString LocationCaptionSuffixFor(const ProgramState& state) {
    const int loc = state.folders.CurrentLocation;
    if (loc == 1)
        return QString();
    return QStringLiteral(" - ") + padded(state.config.LocationNames, loc - 1);
}

// Built once and kept for the program's life, so pointers handed out by FindStandardFolder stay
// valid. The last value says whether the folder lies in the data root, shared by the years, or in
// the year and studio folder.
const QList<StandardFolder>& StandardFolders() {
    static const QList<StandardFolder> folders{
        {QStringLiteral("EFT Transactions"), QStringLiteral("AAbvwEFTVerification.txt"), false},
        {QStringLiteral("E-Mails Sent"), QStringLiteral("AAbvwEMailVerification.txt"), false},
        {QStringLiteral("CC Transactions"), QStringLiteral("AAbvwCCVerification.txt"), false},
        {QStringLiteral("Import Data"), QStringLiteral("AAbvwImportVerification.CSV"), true},
        {QStringLiteral("Bulk E-Mail Sent"), QStringLiteral("AAbvwBulkEMailVerification.txt"),
         false},
        {QStringLiteral("Recital Documents"),
         QStringLiteral("AAbvwRecitalDocumentsVerification.txt"), false},
        {QStringLiteral("Account Ledgers"), QStringLiteral("AAbvwAccountLedgersVerification.txt"),
         false},
    };
    return folders;
}

// Can be called again for a folder that exists. Relies on YearStudioFolder being set, except for
// folders in the data root.
bool MakeStandardFolder(AppContext& ctx, const StandardFolder& sf) {
    ProgramState& st = ctx.state;
    const QString parent = sf.inDataRoot ? st.folders.DataRoot : st.folders.YearStudioFolder;
    const QString folder = resolveCase(parent, sf.folder);
    if (!folderExists(folder) && !QDir().mkpath(folder)) {
        ReportFileProblem(ctx, QStringLiteral("make the folder for"), folder);
        return false;
    }
    // The marker is written each time, not just for a new folder, so a folder that exists but
    // refuses files is noticed here.
    LegacyTextWriter marker;
    marker.writeFields({QStringLiteral("Brelvano ") + sf.folder + QStringLiteral(" folder")});
    const QString path = resolveCase(folder, sf.marker);
    QString error;
    if (!marker.save(path, false, &error)) {
        ReportFileProblem(ctx, QStringLiteral("write"), path, error);
        return false;
    }
    return true;
}

// The name must match exactly, upper and lower case included; nullptr when it is not a standard
// folder.
const StandardFolder* FindStandardFolder(const QString& folder) {
    for (const StandardFolder& sf : StandardFolders()) {
        if (sf.folder == folder)
            return &sf;
    }
    return nullptr;
}

// True means a problem was found and shown, so the caller has to stop; false means carry on.
bool ReportUnwritableDataFolder(AppContext& ctx) {
    const FolderState& f = ctx.state.folders;
    for (const QString& folder : {f.DataRoot, f.YearStudioFolder}) {
        // A folder not set or not yet there is passed over; making it, and reporting a failure to
        // do so, is left to MakeStandardFolder.
        const QString refusal = folder.isEmpty() || !folderExists(folder)
                                    ? QString()
                                    : FolderWriteRefusal(folder);
        if (refusal.isEmpty())
            continue;
        const QString which = folder == f.DataRoot ? QStringLiteral("the data folder")
                                                   : QStringLiteral("the folder");
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Data File Problem"),
            QStringLiteral("Brelvano cannot write in ") + which + CrLf + CrLf +
                QDir::toNativeSeparators(folder) + CrLf + CrLf + QStringLiteral("(") + refusal +
                QStringLiteral(")") + CrLf + CrLf +
                QStringLiteral("Brelvano keeps the school's files there and cannot go on "
                               "without writing them.  Make the folder writable (or copy the "
                               "data folder to a disk that can be written), then start Brelvano "
                               "again."),
            Icon::Critical, Buttons::OK, 1, true});
        return true;
    }
    return false;
}

bool MakeStandardFolders(AppContext& ctx) {
    // Asked first, so that the user reads advice about the whole folder and not a failure on a
    // single marker file.
    if (ReportUnwritableDataFolder(ctx))
        return false;
    for (const StandardFolder& sf : StandardFolders()) {
        if (!MakeStandardFolder(ctx, sf))
            return false;
    }
    // Resolved once more now that the subfolders exist on the disk.
    BuildYearStudioFolder(ctx.state);
    return true;
}

// The counterpart of parseConfiguration: the order of output fixes the line numbers, so one line
// more or less here makes the saved file unreadable. The sum is 61 lines up to the last year, 20
// for headers 20 to 29 with their values, and the end line, 82 in all.
QStringList ConfigurationLines(const ProgramState& state) {
    const ConfigState& c = state.config;
    const FolderState& f = state.folders;
    auto h = [&](int i) { return padded(c.ConfigHeaders, i); };
    QStringList out;
    out << h(1) << QStringLiteral("TN=") + c.SchoolName;
    out << h(2)
        << (c.CardPasswordShown ? QStringLiteral("C=") : QStringLiteral("c=")) +
               QString::number(c.SystemSettingsNumber);
    out << h(3) << QStringLiteral("City=") + c.DefaultCity;
    out << h(4) << QStringLiteral("State=") + c.DefaultState;
    for (int slot = 1; slot <= 9; ++slot)
        out << h(4 + slot) << QLatin1String(OptionKeys[slot - 1]) + c.ConfigOptions[slot];
    out << h(14) << QStringLiteral("ProgPath=") + f.DataRoot;
    out << h(15) << QStringLiteral("FY=") + f.CurrentYear;
    out << h(16) << QStringLiteral("NS=") + QString::number(c.LocationCount);
    out << h(17);
    // Always five names and, below, twenty years, however many the lists hold; the missing ones
    // are filled up so the later lines keep their places.
    for (int i = 0; i < 5; ++i)
        out << QStringLiteral("Studio%1=").arg(i + 1) + padded(c.LocationNames, i);
    out << h(18) << QStringLiteral("CS=") + QString::number(f.CurrentLocation);
    out << h(19);
    for (int i = 0; i < 20; ++i) {
        const QString y = padded(c.YearList, i);
        out << QStringLiteral("Year%1=").arg(i + 1) + (y.isEmpty() ? QStringLiteral("NA") : y);
    }
    for (int hdr = 20; hdr <= 29; ++hdr) {
        // Header 21 is written with this fixed text whatever was read; the others go back as they
        // were.
        out << (hdr == 21 ? QStringLiteral("[CommPort]") : h(hdr));
        out << c.ConfigOptions[hdr - 9];
    }
    out << h(30);
    return out;
}

QByteArray StartingConfiguration(const QString& dataRoot) {
    // A scratch state: the running program's settings are not touched, and the layout comes from
    // ConfigurationLines, so a new file cannot differ in form from a saved one.
    ProgramState st;
    st.config.ConfigHeaders = QStringList{
        QString(),
        QStringLiteral("[School Name]"),
        QStringLiteral("[System Settings]"),
        QStringLiteral("[Default City]"),
        QStringLiteral("[Default State]"),
        QStringLiteral("[Apportion]"),
        QStringLiteral("[Default Zip Code]"),
        QStringLiteral("[Receipt]"),
        QStringLiteral("[Add Student To Family]"),
        QStringLiteral("[FamilyShare/TuitionHelp]"),
        QStringLiteral("[Class List Order]"),
        QStringLiteral("[Add Class To Student]"),
        QStringLiteral("[Picture Path]"),
        QStringLiteral("[PleaseReturn]"),
        QStringLiteral("[Data Path]"),
        QStringLiteral("[Current Year]"),
        QStringLiteral("[Number Of Studios]"),
        QStringLiteral("[Studio Names]"),
        QStringLiteral("[Current Studio]"),
        QStringLiteral("[Years]"),
        QStringLiteral("[Check_Web_Date]"),
        QStringLiteral("[CommPort]"),
        QStringLiteral("[Phone Labels]"),
        QStringLiteral("[Pay Assist]"),
        QStringLiteral("[Skip E-Mail Addresses]"),
        PrintCopiesHeader,
        QStringLiteral("[EFT Processor]"),
        QStringLiteral("[Exclude Credit Balances]"),
        QStringLiteral("[Config19]"),
        QStringLiteral("[Config20]"),
        ShortFormEndLine,
    };
    ConfigState& c = st.config;
    c.SchoolName = QStringLiteral("Practice School of Dance");
    c.SystemSettingsNumber = 0;
    c.CardPasswordShown = false;
    c.DefaultCity = QStringLiteral("--");
    c.DefaultState = QStringLiteral("--");
    // Indexed by slot; 0 and 10 are never written to the file. Slots 5, 15 and 17 already hold
    // what LoadConfiguration would put in place of a zero, while slot 13 is left at "0" for it to
    // fill with the phone labels.
    const char* values[21] = {"",  "0", "0", "0", "0",  "21", "0", "0", "0", "0", "",
                              "0", "1", "0", "0", "20", "0",  "1", "0", "0", "0"};
    for (int i = 0; i <= 20; ++i)
        c.ConfigOptions[i] = QLatin1String(values[i]);
    c.LocationCount = 1;
    c.LocationNames = QStringList{QStringLiteral("Studio 1"), QStringLiteral("NA"),
                                  QStringLiteral("NA"), QStringLiteral("NA"), QStringLiteral("NA")};
    c.YearList = QStringList{PracticeYear};
    st.folders.DataRoot = dataRoot;
    st.folders.CurrentYear = PracticeYear;
    st.folders.CurrentLocation = 1;
    return JoinTextLines(ConfigurationLines(st));
}

bool SaveConfiguration(AppContext& ctx) {
    const bool ok = writeLines(ctx, SettingsFilePath(ctx.state), ConfigurationLines(ctx.state));
    // Done even when the write failed, because the year or location in memory may have changed all
    // the same.
    BuildYearStudioFolder(ctx.state);
    return ok;
}

bool UpgradeConfiguration(AppContext& ctx) {
    ProgramState& st = ctx.state;
    // Keeps the 61 lines up to the last year and drops whatever the state would give for the upper
    // options; these are added afresh below.
    QStringList lines = ConfigurationLines(st).mid(0, 61);
    static const char* const headers[10] = {"[Check_Web_Date]", "[Config12]",
                                            "[Config13]",       "[Config14]",
                                            "[Config15]",       "[Printer copies/oprientation]",
                                            "[Config17]",       "[Config18]",
                                            "[Config19]",       "[Config20]"};
    // The list must reach index 30 before headers 20 to 30 are used by index.
    while (st.config.ConfigHeaders.size() <= 30)
        st.config.ConfigHeaders << QString();
    for (int i = 0; i < 10; ++i) {
        st.config.ConfigOptions[11 + i] = QStringLiteral("0");
        st.config.ConfigHeaders[20 + i] = QLatin1String(headers[i]);
        lines << QLatin1String(headers[i]) << QStringLiteral("0");
    }
    // The end line moves from its short place to the last one, behind ten headers and ten values:
    // 61 + 20 + 1 = 82 lines.
    lines << st.config.ConfigHeaders[30];
    const bool ok = writeLines(ctx, SettingsFilePath(st), lines);
    BuildYearStudioFolder(st);
    return ok;
}

// The start-up path, and its order matters: a readable file first, then the folder it names, then
// older settings, the conversions and the standard folders. A return of EndProgram means the user
// has already been told why, or declined a conversion.
Flow LoadConfiguration(AppContext& ctx) {
    ProgramState& st = ctx.state;
    const QString path = SettingsFilePath(st);
    if (!QFileInfo::exists(path) && !makeStartingSettings(ctx, path))
        return Flow::EndProgram;

    // A short-form file is upgraded and then read again in full, so that
    // everything below runs for it as for any other.
    for (int pass = 0;; ++pass) {
        bool readOk = false;
        QString why;
        const QStringList lines = ReadTextLines(path, &readOk, &why);
        if (!readOk) {
            ReportFileProblem(ctx, QStringLiteral("read"), path, why);
            return Flow::EndProgram;
        }
        // Parsed into copies, so a damaged file leaves the state as it was.
        ConfigState cfg = st.config;
        FolderState folders = st.folders;
        QString problem;
        const Form form = parseConfiguration(lines, cfg, folders, problem);
        // One upgrade is allowed. A file still short when read again ends the program here and
        // does not loop for ever.
        if (form == Form::Damaged || (form == Form::Short && pass > 0))
            return unreadableSettings(ctx, path, problem);
        st.config = cfg;
        st.folders.CurrentYear = folders.CurrentYear;
        st.folders.CurrentLocation = folders.CurrentLocation;
        if (form == Form::Full)
            break;
        // Set before the upgrade, which writes these two headers into the new file.
        st.config.ConfigHeaders[9] = QStringLiteral("[FamilyShare/TuitionHelp]");
        st.config.ConfigHeaders[13] = QStringLiteral("[PleaseReturn]");
        if (!UpgradeConfiguration(ctx))
            return Flow::EndProgram;
    }

    ConfigState& c = st.config;
    // These fields are worked out from the option slots and have to be set again when slot 18 or 9
    // changes.
    c.ExcludeCreditBalances = legacy::Val(c.ConfigOptions[18]) != 0.0;
    c.PleaseReturnOn = legacy::toInt16HalfEven(legacy::Val(c.ConfigOptions[9]));
    c.LocationCaptionSuffix = LocationCaptionSuffixFor(st);

    BuildYearStudioFolder(st);
    const QString& year = st.folders.CurrentYear;
    // The year becomes part of a path. A separator or a leading dot, as in "..", could lead out of
    // the data folder, and an empty year would leave just "/STUDIO1"; such a year is refused
    // without looking at the disk.
    const bool badYearName = year.isEmpty() || year.contains(QLatin1Char('/')) ||
                             year.contains(QLatin1Char('\\')) || year.startsWith(QLatin1Char('.'));
    if (badYearName || !folderExists(st.folders.YearStudioFolder))
        return MissingYearStudioFolder(ctx, QStringLiteral("Studio (Location) "));

    // Settings of older files take their present meaning, each saved at once.
    auto& o = c.ConfigOptions;
    auto& hd = c.ConfigHeaders;
    // Two older values are replaced: 1 becomes 11, and 0 or blank becomes 21. Neither result
    // matches a test again, so this runs once per file.
    if (legacy::Val(o[5]) == 1.0) {
        o[5] = QStringLiteral("11");
        SaveConfiguration(ctx);
    } else if (IsZeroSetting(o[5])) {
        o[5] = QStringLiteral("21");
        SaveConfiguration(ctx);
    }
    if (!SettingsDate(o[11])) {
        o[11] = SettingsDateText(ctx.clock().today());
        hd[20] = QStringLiteral("[Check_Web_Date]");
        SaveConfiguration(ctx);
    }
    // One character at most is valid here; anything longer is replaced by "0".
    if (o[14].size() > 1) {
        o[14] = QStringLiteral("0");
        hd[23] = QStringLiteral("[Pay Assist]");
        SaveConfiguration(ctx);
    }
    if (IsZeroSetting(o[15])) {
        o[15] = QStringLiteral("20");
        hd[24] = QStringLiteral("[Skip E-Mail Addresses]");
        SaveConfiguration(ctx);
    }
    // Compared as text and not with IsZeroSetting, because a good value here is words and not a
    // number.
    if (o[13].trimmed().isEmpty() || o[13].trimmed() == QLatin1String("0")) {
        o[13] = DefaultPhoneLabels;
        hd[22] = QStringLiteral("[Phone Labels]");
        SaveConfiguration(ctx);
    }
    // Only the header is renewed; the value in slot 16 stays.
    if (hd[25] != PrintCopiesHeader) {
        hd[25] = PrintCopiesHeader;
        SaveConfiguration(ctx);
    }
    if (IsZeroSetting(o[17])) {
        o[17] = QStringLiteral("1");
        hd[26] = QStringLiteral("[EFT Processor]");
        SaveConfiguration(ctx);
    }

    // The conversions come before anything is made in the folders, so that a
    // declined one (which ends the program) leaves them as they were.
    if (ConvertVersion8Files(ctx) != Flow::Continue)
        return Flow::EndProgram;

    // A logged write failure of the student file: start-up repairs it.
    const QString errLog = InYearStudio(st, QStringLiteral("Err75.tmp"));
    // Made when missing so that its size can be asked. An empty one is removed again below; one
    // with content stays for the repair.
    ensureFile(errLog);
    if (QFileInfo(errLog).size() > 0) {
        c.DataFileProblemLogged = 1;
    } else {
        QFile::remove(errLog);
        c.DataFileProblemLogged = 0;
    }

    // Writes into the folders, so it must follow the check that the year folder exists.
    if (!MakeStandardFolders(ctx))
        return Flow::EndProgram;

    // The upload reminder: an upload file written today is recalled at exit.
    const QString upload = InDataRoot(st, QStringLiteral("ToUpload.txt"));
    ensureFile(upload);
    // An empty file, or one with a single byte, holds no date and is not opened.
    if (QFileInfo(upload).size() > 1) {
        if (auto r = LegacyTextReader::fromFile(upload)) {
            const QString first = r->field();
            // The date is written with dashes here, unlike the slashes of SettingsDateText. On any
            // other day UploadDate is left alone.
            if (first == legacy::formatDate(ctx.clock().today(), QStringLiteral("mm-dd-yyyy")))
                c.UploadDate = first;
        }
    }
    return Flow::Continue;
}

// The quiet reader: it shows no message, writes nothing and gives the reason in problem. It sets
// the caption suffix, but neither the folder paths nor the fields LoadConfiguration works out from
// the options.
bool ReadConfigurationFile(ProgramState& st, QString* problem) {
    const QString path = SettingsFilePath(st);
    QString why;
    bool readOk = false;
    const QStringList lines = QFileInfo::exists(path) ? ReadTextLines(path, &readOk) : QStringList();
    if (!QFileInfo::exists(path))
        why = QStringLiteral("The file is missing.");
    else if (!readOk)
        why = QStringLiteral("The file can not be read.");
    ConfigState cfg = st.config;
    FolderState folders = st.folders;
    // From here an empty why stands for success, which works because parseConfiguration gives a
    // reason for each damaged file.
    if (why.isEmpty()) {
        const Form form = parseConfiguration(lines, cfg, folders, why);
        // A short form would have to be upgraded, which means writing the file, so here it counts
        // as incomplete.
        if (form == Form::Short)
            why = QStringLiteral("It holds %1 lines; a complete settings file holds %2.")
                      .arg(lines.size())
                      .arg(ConfigurationLineCount);
    }
    if (!why.isEmpty()) {
        if (problem)
            *problem = why;
        return false;
    }
    st.config = cfg;
    st.folders.CurrentYear = folders.CurrentYear;
    st.folders.CurrentLocation = folders.CurrentLocation;
    st.config.LocationCaptionSuffix = LocationCaptionSuffixFor(st);
    return true;
}

// False only when writing failed. With no expense file, or one that cannot be read or is under 50
// lines, there is nothing to bring in line, and the answer is true.
bool SyncExpenseIni(AppContext& ctx) {
    ProgramState& st = ctx.state;
    const QString path = ExpenseIniFilePath(st);
    if (!QFileInfo::exists(path))
        return true;
    bool ok = false;
    QStringList lines = ReadTextLines(path, &ok);
    if (!ok || lines.size() < 50)
        return true;
    lines[17] = st.folders.CurrentYear;
    lines[19] = QString::number(st.config.LocationCount);
    for (int i = 0; i < 5; ++i)
        lines[21 + i] = padded(st.config.LocationNames, i);
    // Unused years are written as blank lines here, not as the "NA" of the main settings file.
    for (int i = 0; i < 20; ++i)
        lines[29 + i] = padded(st.config.YearList, i);
    return writeLines(ctx, path, lines.mid(0, 50));
}

void ToggleClassListOrder(AppContext& ctx) {
    ProgramState& st = ctx.state;
    // Zero stands for numerical order, any other number for chronological order.
    const bool numerical = legacy::Val(st.config.ConfigOptions[6]) == 0.0;
    const QString now =
        numerical ? QStringLiteral("Numerical Order") : QStringLiteral("Chronological Order");
    const QString other =
        numerical ? QStringLiteral("Chronological Order") : QStringLiteral("Numerical Order");
    const Answer a = ctx.dialogs().message(MessageSpec{
        QStringLiteral("Class List Configuration"),
        QStringLiteral("The list is now in ") + now + QStringLiteral(".") + CrLf + CrLf +
            QStringLiteral("Do you want to change it to ") + other + QStringLiteral("?"),
        Icon::None, Buttons::YesNo});
    if (a != Answer::Yes)
        return;
    st.config.ConfigOptions[6] = numerical ? QStringLiteral("1") : QStringLiteral("0");
    SaveConfiguration(ctx);
    // Set only after a Yes, so that a changed order can be told from an unchanged one.
    st.config.ClassListOrderChanged = -1;
}

std::optional<QString> ReadUserPath(const ProgramState& state, QString* error) {
    // Through the opener: a name that is no plain file is not waited on.
    const std::optional<QByteArray> data = ReadDataFileBytes(UserPathFilePath(state), error);
    // nullopt means the file could not be read, with the reason in error; a file that was read
    // gives its first field, even an empty one.
    if (!data)
        return std::nullopt;
    LegacyTextReader r(*data);
    return r.field();
}

bool WriteUserPath(const ProgramState& state, const QString& path, QString* error) {
    LegacyTextWriter w;
    // Written as a delimited field, the form ReadUserPath takes apart again.
    w.writeFields({path});
    return w.save(UserPathFilePath(state), false, error);
}

QString ReadThemeCode(const ProgramState& state) {
    // Kept in the data root and not beside the settings file. A file that cannot be opened gives
    // an empty code, the same as an empty first field.
    const QString path = InDataRoot(state, QStringLiteral("Theme.ini"));
    auto r = LegacyTextReader::fromFile(path);
    if (!r)
        return QString();
    return r->field();
}

} // namespace bv
