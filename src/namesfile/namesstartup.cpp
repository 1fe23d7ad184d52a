/*
 * Takes the names-file program from launch to a filled name list, and supplies a few texts and
 * boxes for its main window. StartNamesFile runs the steps in a fixed order because each leans on
 * the one before: ReadNamesDataRoot puts the data root into the shared ProgramState, and
 * LoadConfiguration looks for the NonStud folder under it. Both tell the user the reason before
 * they return Flow::EndProgram, and StartNamesFile passes that result up. Mail settings and
 * printer fonts return nothing, so they can not stop the start.
 */
#include "namesfile/namesstartup.h"

#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/mailsettings.h"
#include "core/messagebox.h"
#include "core/files/paths.h"
#include "core/printsupport.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/files/textfiles.h"
#include "namesfile/contacts.h"

#include <QDir>
#include <QFileInfo>

namespace bv {

namespace {

// Has no full stop of its own: LoadConfiguration adds one, ReadNamesDataRoot shows the sentence as
// it stands.
const QString FixedByStudents = QStringLiteral("Running the Brelvano Students module will fix the problem");

} // namespace

void UseNamesFileProfile(ProgramState& state) {
    state.profile = ProgramProfile::NamesFile();
    // The left side is the state's member, the right side the constant of the same name; code that
    // is given only the state, such as TransferContact, takes its line breaks from the member.
    state.CrLf = CrLf;
    state.config.PageWidthChars = 80;
    state.config.DateFormat = QStringLiteral("mmm dd yyyy");
}

Flow ReadNamesDataRoot(AppContext& ctx) {
    ProgramState& st = ctx.state;
    const QString path = UserPathFilePath(st);
    // What is no plain file (a named pipe would hold the read for good) is
    // said as it is: the office program can help only once it is moved away.
    if (ReportNotAFile(ctx, path, QString(),
                       QStringLiteral(", then run the Brelvano Students module: it will ask "
                                      "where your data files are.  Then run Kellory again.")))
        return Flow::EndProgram;
    // One that is there but can not be read is said as the office program
    // says it: running that would not help.
    const bool there = QFileInfo(path).size() > 0;
    // QFileInfo::size() is 0 for a missing file as well as for an empty one, so neither is read
    // and both end in the box that names the office program. Only a file of at least one byte
    // whose read fails is reported with the text in why.
    QString why;
    const auto root = there ? ReadUserPath(st, &why) : std::nullopt;
    if (there && !root) {
        ReportFileProblem(ctx, QStringLiteral("read"), path, why);
        return Flow::EndProgram;
    }
    // Reached without a root when the file is missing or empty, and with one when the file was
    // read but gave nothing except blanks; the user sees the same box for all of these.
    if (!root || root->trimmed().isEmpty()) {
        ctx.dialogs().beep();
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Data File Path Problem"),
            QStringLiteral("Brelvano has discovered a problem with the UserPath.ini file.") + CrLf +
                CrLf + FixedByStudents,
            Icon::None, Buttons::OK});
        return Flow::EndProgram;
    }
    // The root is kept in two places, the state and whatever SetDataFolder fills. Set both
    // together, or code that asks one will disagree with code that asks the other.
    st.folders.DataRoot = *root;
    SetDataFolder(*root);
    return Flow::Continue;
}

Flow LoadConfiguration(NamesContext& nc) {
    AppContext& ctx = nc.app;
    ProgramState& st = ctx.state;
    // One that is there but can not be read (no plain file, no rights) is
    // said as the office program says it: running that would not help.
    if (QString why; !DataFileReadable(SettingsFilePath(st), &why) && !why.isEmpty()) {
        ReportFileProblem(ctx, QStringLiteral("read"), SettingsFilePath(st), why);
        return Flow::EndProgram;
    }
    // A settings file that DataFileReadable refuses without giving a reason is not stopped above.
    // It comes through to here, and the answer of ReadConfigurationFile decides.
    QString problem;
    if (!ReadConfigurationFile(st, &problem)) {
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Settings File Problem"),
            QStringLiteral("BVW can not read the settings file") + CrLf + CrLf +
                QDir::toNativeSeparators(SettingsFilePath(st)) + CrLf + CrLf + problem + CrLf +
                CrLf + FixedByStudents + QLatin1Char('.'),
            Icon::Critical, Buttons::OK, 1, true});
        return Flow::EndProgram;
    }
    BuildYearStudioFolder(st);

    // Stored before it is tested, so the message below can show the full path that was looked for.
    // The folder is not made here: a missing one is taken as a sign that UserPath.ini names the
    // wrong place.
    nc.names.NonStudFolder = resolveCase(st.folders.DataRoot, QStringLiteral("NonStud"));
    if (!folderExists(nc.names.NonStudFolder)) {
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Data File Path Problem"),
            QStringLiteral("BVW can not find the folder of the names file:") + CrLf + CrLf +
                QDir::toNativeSeparators(nc.names.NonStudFolder) + CrLf + CrLf +
                QStringLiteral("Make sure that UserPath.ini names your data folder, and that the "
                               "NonStud folder is in it."),
            Icon::Critical, Buttons::OK, 1, true});
        return Flow::EndProgram;
    }

    // From here on a failure is reported but the result stays Continue: the names can be loaded
    // without the bulk e-mail folder. If the folder can not be made, the marker is skipped too, as
    // it would have nowhere to go.
    const QString bulk = resolveCase(nc.names.NonStudFolder, QStringLiteral("Bulk E-Mail Sent"));
    if (!folderExists(bulk) && !QDir().mkpath(bulk)) {
        ReportFileProblem(ctx, QStringLiteral("make the folder for"), bulk);
        return Flow::Continue;
    }
    // Saved on each start that gets this far, with no test for a marker already there.
    LegacyTextWriter marker;
    marker.writeFields({QStringLiteral("Kellory Bulk E-Mail Sent folder")});
    const QString markerPath = resolveCase(bulk, QStringLiteral("AAbvwBulkEMailVerification.txt"));
    QString error;
    if (!marker.save(markerPath, false, &error))
        ReportFileProblem(ctx, QStringLiteral("write"), markerPath, error);
    return Flow::Continue;
}

// Replaces the mail settings as a whole: when nothing could be read, state.mail becomes a fresh
// MailSettings, so no earlier values stay behind. The batch defaults are applied only to settings
// that came from the file.
void LoadMailSettings(AppContext& ctx) {
    const auto mail = ReadMailSettingsFile(MailSettingsFilePath(ctx.state.folders.ProgramFolder));
    ctx.state.mail = mail ? *mail : MailSettings{};
    if (mail)
        ApplyMailBatchDefaults(ctx.state.mail);
}

void LoadPrinterFonts(AppContext& ctx) {
    PrintSupport(ctx).LoadPrinterFonts();
}

// The || chain carries the order, since it stops at the first part that is true. Put
// LoadConfiguration ahead of hold, and the bulk e-mail folder and marker could be written before
// hold has agreed. An empty hold counts as agreement; it is tested first because calling an empty
// std::function throws.
Flow StartNamesFile(NamesContext& nc, const std::function<bool()>& hold) {
    AppContext& ctx = nc.app;
    if (ReadNamesDataRoot(ctx) == Flow::EndProgram || (hold && !hold()) ||
        LoadConfiguration(nc) == Flow::EndProgram)
        return Flow::EndProgram;
    LoadMailSettings(ctx);
    LoadPrinterFonts(ctx);
    if (!FillNameList(nc))
        return Flow::EndProgram;
    // Both tables are built only after FillNameList has returned true, so they never start from a
    // list that failed to load.
    BuildNameOrder(nc);
    BuildNumberTable(nc);
    return Flow::Continue;
}

QString SchoolCaption(const ProgramState& st) {
    // CurrentLocation counts from 1 and the list from 0, so location 1 reads entry 0. value()
    // gives an empty text for a position outside the list, where at() would stop the program.
    const QString location = st.config.LocationNames.value(st.folders.CurrentLocation - 1);
    // With school "Dance Arts", location "North" and year "2009-10" the second line is "North -
    // 2009-10"; if the location is also called "Dance Arts", it is just "2009-10". The comparison
    // is exact, so a difference in case counts as another name.
    const QString yearLine = location == st.config.SchoolName
                                 ? st.folders.CurrentYear
                                 : location + QStringLiteral(" - ") + st.folders.CurrentYear;
    return st.config.SchoolName + QLatin1Char('\n') + yearLine;
}

bool ExitQuestion(AppContext& ctx) {
    ctx.dialogs().beep();
    const Answer a = ctx.dialogs().message(MessageSpec{
        QStringLiteral("Exit \"Kellory\""),
        QStringLiteral("This will end \"Kellory.\"") + CrLf + CrLf +
            QStringLiteral("Remember about BackingUp!"),
        Icon::None, Buttons::OKCancel});
    // Only a plain OK ends the program; any other answer keeps it running.
    return a == Answer::OK;
}

void AboutBox(AppContext& ctx) {
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("About Brelvano"),
        QStringLiteral("Brelvano - Kellory") + CrLf +
            QStringLiteral("Version 8.10.00, June 15, 2009 [05.28.09.14:59]") + CrLf + CrLf +
            QStringLiteral("The names file of Brelvano, the dance school office system.") + CrLf +
            ProductWebSite + CrLf + CrLf +
            QStringLiteral("Please check our web site at least once a month") + CrLf +
            QStringLiteral("for important information and updates.") + CrLf + CrLf +
            QStringLiteral("Thanks!"),
        Icon::None, Buttons::OK});
}

void AddressDefaultsMessage(AppContext& ctx) {
    // The values are read from the state and nothing is changed. The postal code default has no
    // named field like the other two: it sits in ConfigOptions[2].
    const ConfigState& c = ctx.state.config;
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Address Defaults"),
        QStringLiteral("The City Default is: ") + c.DefaultCity + QLatin1Char('.') + CrLf +
            QStringLiteral("The State Default is: ") + c.DefaultState + QLatin1Char('.') + CrLf +
            QStringLiteral("The Postal (Zip) Code Default is: ") + c.ConfigOptions[2] +
            QLatin1Char('.') + CrLf + CrLf +
            QStringLiteral("You change these and all other defaults from the Brelvano Student Main "
                           "Window.  Just click Configuration in the Menu Bar."),
        Icon::None, Buttons::OK});
}


} // namespace bv
