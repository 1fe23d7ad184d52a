/*
 * Drives the names program's start-up and its small message boxes against a practice school folder
 * with scripted dialogs. StartNamesFile gives Flow::Continue or Flow::EndProgram. The tests of a
 * refused start take a listing of the disk, queue the box they expect, start, and compare the
 * listing again. The other tests read the program state that start-up, LoadMailSettings or
 * SchoolCaption leaves behind. Expected boxes have to be queued before the call that shows them,
 * and a NamesEnv is built afresh for each case so that nothing carries over.
 */
#include "core/mailsettings.h"
#include "core/settings.h"
#include "namesfile/contacts.h"
#include "core/windows/runningcopy.h"
#include "namesenv.h"
#include "platform/qt/singleinstance.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace bv;
using bv::platform::Answer;
using bv::test::contact;
using bv::test::NamesEnv;

namespace {

// Every file and folder under a folder with its size, to show that nothing was touched.
QStringList tree(const QString& root) {
    QStringList out;
    // Hidden entries count too, so a stray hidden file would show. Contents are not compared: a
    // rewrite that keeps the size goes unnoticed here, which is why some tests also compare a
    // file's bytes.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out << it.filePath() + " " + QString::number(it.fileInfo().size());
    }
    // QDirIterator promises no order, so two listings can be compared only once sorted.
    out.sort();
    return out;
}

// The list counts from 0, so lines[1] is the second line of the file. Tests change entries in
// place and hand the list back to writeSettings, which keeps the other lines where they were.
QStringList settingsLines(const NamesEnv& e) {
    return ReadTextLines(e.school.inProgram("BVWStud.ini"));
}

void writeSettings(const NamesEnv& e, const QStringList& lines) {
    e.school.writeFile(e.school.inProgram("BVWStud.ini"), JoinTextLines(lines));
}

// Builds a mail settings file of label lines, each followed by its value line. The parameters
// eighth and ninth are the values at those places, counting the address as the first: the batch
// size and the pause. The ports carry spaces on both sides to show that a number is read despite
// them.
QByteArray mailFile(const QString& eighth, const QString& ninth, const QString& password) {
    QStringList l{"[E-Mail Address]", "office@school.example", "[SMTP Server]", "smtp.example",
                  "[Requires Authentication]", "1", "[Account Name]", "office",
                  "[*****]", password, "[Use APOP]", "0", "[Port]", " 465 ",
                  "[Max Continuous E-Mails]", eighth, "[E-Mail Pause Time]", ninth,
                  "[Option Flags]", "256", "[POP3 Mail Server]", "pop.example", "[POP3 Port]",
                  " 995 ", "[Reply To Address]", "reply@school.example"};
    return JoinTextLines(l);
}

} // namespace

TEST(NamesStartup, UserPathMissingOrEmptyEndsBeforeAnythingIsTouched) {
    for (bool present : {false, true}) {
        NamesEnv e;
        // The file is removed in both rounds; the second round then puts an empty one in its
        // place, and both must end the same way.
        QFile::remove(e.school.inProgram("UserPath.ini"));
        if (present)
            e.school.writeFile(e.school.inProgram("UserPath.ini"), QByteArray());
        e.writeContacts({contact(1, "Avery, Jo", QDate(1980, 1, 1))});
        // The path of the program folder's QFileInfo is its parent, so the listing also covers
        // what lies beside the program folder.
        const QStringList before = tree(QFileInfo(e.school.programFolder()).path());
        e.fakes.dialogs.expectMessage("Data File Path Problem", Answer::OK,
                                      "Brelvano has discovered a problem with the UserPath.ini "
                                      "file.\r\n\r\nRunning the Brelvano Students module will fix "
                                      "the problem");

        EXPECT_EQ(StartNamesFile(e.nc), Flow::EndProgram);

        EXPECT_EQ(tree(QFileInfo(e.school.programFolder()).path()), before) << present;
        EXPECT_EQ(e.fakes.dialogs.beeps(), 1);
    }
}

TEST(NamesStartup, SettingsMissingOrShortEndWithoutWriting) {
    for (bool present : {false, true}) {
        NamesEnv e;
        // Keeps entries 0 to 61. SettingsAsRead below takes a value from entry 64, so a file cut
        // here lacks a line that start-up reads.
        if (present)
            writeSettings(e, settingsLines(e).mid(0, 62));
        else
            QFile::remove(e.school.inProgram("BVWStud.ini"));
        const QStringList before = tree(QFileInfo(e.school.programFolder()).path());
        e.fakes.dialogs.expectMessage("Settings File Problem", Answer::OK, "BVWStud.ini");

        EXPECT_EQ(StartNamesFile(e.nc), Flow::EndProgram);

        EXPECT_EQ(tree(QFileInfo(e.school.programFolder()).path()), before) << present;
        // The queued box names just a part of the text, the file name; the advice to the user is
        // checked on the box as it was shown.
        const QString text = e.fakes.dialogs.shown().at(0).text;
        EXPECT_TRUE(text.contains("Running the Brelvano Students module will fix the problem"));
    }
}

TEST(NamesStartup, MissingNamesFolderEndsAndMakesNothing) {
    NamesEnv e;
    // Removed before the listing is taken, so equal listings prove that start-up did not make the
    // folder again.
    QDir(e.school.inData("NonStud")).removeRecursively();
    const QStringList before = tree(QFileInfo(e.school.programFolder()).path());
    e.fakes.dialogs.expectMessage("Data File Path Problem", Answer::OK, "NonStud");

    EXPECT_EQ(StartNamesFile(e.nc), Flow::EndProgram);

    EXPECT_EQ(tree(QFileInfo(e.school.programFolder()).path()), before);
}

TEST(NamesStartup, SettingsAsRead) {
    NamesEnv e;
    QStringList lines = settingsLines(e);
    lines[1] = "TN=Kellory Dance";
    lines[5] = "City=Dayton";
    lines[7] = "State=OH";
    lines[11] = "ZipCode=45402";
    lines[42] = "Year2=2024-25";
    // This entry is a bare value without a key, so its place in the file alone says what it is; it
    // comes back as ConfigOptions[12].
    lines[64] = "3";
    writeSettings(e, lines);
    const QByteArray settingsBefore = e.school.readFile(e.school.inProgram("BVWStud.ini"));

    // The checks below read what a completed start leaves in the state, so the test stops here if
    // the start was refused.
    ASSERT_EQ(StartNamesFile(e.nc), Flow::Continue);

    const ProgramState& s = e.state;
    EXPECT_EQ(s.config.SchoolName, "Kellory Dance");
    EXPECT_EQ(s.config.DefaultCity, "Dayton");
    EXPECT_EQ(s.config.DefaultState, "OH");
    EXPECT_EQ(s.config.ConfigOptions[2], "45402");
    EXPECT_EQ(s.config.ConfigOptions[12], "3");
    // Year2 joins the list of years but does not become the current year: "0000-00" stays current
    // and "2024-25" stands second in YearList, with an empty entry after it.
    EXPECT_EQ(s.folders.CurrentYear, "0000-00");
    EXPECT_EQ(s.folders.CurrentLocation, 1);
    EXPECT_EQ(s.config.YearList.mid(0, 3), QStringList({"0000-00", "2024-25", ""}));
    EXPECT_EQ(e.names.NonStudFolder, e.school.inData("NonStud"));
    EXPECT_EQ(e.school.readFile(e.school.inProgram("BVWStud.ini")), settingsBefore);
    EXPECT_EQ(e.state.print.DefaultFontSize, 12);
    // The bulk e-mail folder of the names file, with its marker.
    EXPECT_EQ(e.school.readFile(e.school.inData("NonStud/Bulk E-Mail Sent/"
                                                "AAbvwBulkEMailVerification.txt")),
              QByteArray("\"Kellory Bulk E-Mail Sent folder\"\r\n"));
    // Starting without mail settings or a password file is allowed, and reading them must not
    // create them.
    EXPECT_FALSE(QFileInfo::exists(e.school.inProgram("BVWMail.INI")));
    EXPECT_FALSE(QFileInfo::exists(e.school.inData("ZQR.DAT")));
}

TEST(NamesStartup, SchoolCaption) {
    struct Case {
        QString location;
        QString caption;
    };
    // The second caption line is location, dash, year. A location named the same as the school is
    // left out, so "Kellory Dance" gives just "2024-25" there, while "Downtown" gives "Downtown -
    // 2024-25".
    const QList<Case> cases{
        {"Kellory Dance", "Kellory Dance\n2024-25"},
        {"Downtown", "Kellory Dance\nDowntown - 2024-25"},
    };
    for (const Case& c : cases) {
        ProgramState st;
        st.config.SchoolName = "Kellory Dance";
        st.config.LocationNames = QStringList{"Main", c.location};
        // Locations count from 1: 2 picks the second name in the list, which is the one under
        // test.
        st.folders.CurrentLocation = 2;
        st.folders.CurrentYear = "2024-25";
        EXPECT_EQ(SchoolCaption(st), c.caption);
    }
}

TEST(NamesStartup, MailSettings) {
    struct Case {
        QString eighth, ninth;
        int batch;
        double pause;
    };
    // A batch size of "0" or an empty one becomes 21 with a pause of 2.5, and in the first row the
    // "7" in the file does not survive. With "40" and "1.5" both values are taken as written.
    const QList<Case> cases{
        {"0", "7", 21, 2.5},
        {"", "", 21, 2.5},
        {"40", "1.5", 40, 1.5},
    };
    for (const Case& c : cases) {
        NamesEnv e;
        // The password holds a comma and a double quote, which must come back as plain characters
        // and neither split nor end the value.
        const QByteArray file = mailFile(c.eighth, c.ninth, "pa,ss\"word");
        e.school.writeFile(e.school.inProgram("BVWMail.INI"), file);
        LoadMailSettings(e.ctx);
        const MailSettings& m = e.state.mail;
        EXPECT_EQ(m.MaxContinuousMails, c.batch) << c.eighth.toStdString();
        // Comparing doubles exactly works here because 2.5 and 1.5 have exact binary forms.
        EXPECT_EQ(m.MailPauseSeconds, c.pause) << c.eighth.toStdString();
        EXPECT_EQ(m.FromAddress, "office@school.example");
        EXPECT_EQ(m.MailServer, "smtp.example");
        EXPECT_EQ(m.SmtpAuthentication, "1");
        EXPECT_EQ(m.SmtpAccount, "office");
        EXPECT_EQ(m.SmtpPassword, "pa,ss\"word");
        EXPECT_EQ(m.MailPort, 465);
        EXPECT_EQ(m.MailOptionFlags, "256");
        EXPECT_EQ(e.school.readFile(e.school.inProgram("BVWMail.INI")), file);
    }
    NamesEnv missing;
    // A value from before shows that loading without a file clears the settings instead of leaving
    // them. The batch size is then 0, not the 21 that an empty value in an existing file gives.
    missing.state.mail.MailServer = "left over";
    LoadMailSettings(missing.ctx);
    EXPECT_EQ(missing.state.mail.MailServer, "");
    EXPECT_EQ(missing.state.mail.MaxContinuousMails, 0);
    EXPECT_FALSE(QFileInfo::exists(missing.school.inProgram("BVWMail.INI")));
}

TEST(NamesStartup, ExitAboutAndAddressDefaults) {
    NamesEnv e;
    e.state.config.DefaultCity = "Dayton";
    e.state.config.DefaultState = "OH";
    e.state.config.ConfigOptions[2] = "45402";
    auto& d = e.fakes.dialogs;
    // The boxes are queued in the order of the calls below: Cancel makes the first ExitQuestion
    // false, OK makes the second true.
    d.expectMessage("Exit \"Kellory\"", Answer::Cancel,
                    "This will end \"Kellory.\"\r\n\r\nRemember about BackingUp!");
    d.expectMessage("Exit \"Kellory\"", Answer::OK);
    d.expectMessage("About Brelvano", Answer::OK,
                    "Brelvano - Kellory\r\nVersion 8.10.00, June 15, 2009 [05.28.09.14:59]\r\n\r\n");
    d.expectMessage("Address Defaults", Answer::OK,
                    "The City Default is: Dayton.\r\nThe State Default is: OH.\r\nThe Postal (Zip) "
                    "Code Default is: 45402.\r\n\r\nYou change these and all other defaults from "
                    "the Brelvano Student Main Window.  Just click Configuration in the Menu Bar.");

    EXPECT_FALSE(ExitQuestion(e.ctx));
    EXPECT_TRUE(ExitQuestion(e.ctx));
    AboutBox(e.ctx);
    AddressDefaultsMessage(e.ctx);

    // Four boxes but two beeps, so not every box sounds one.
    EXPECT_EQ(d.beeps(), 2);
    EXPECT_EQ(d.shown().at(0).buttons, platform::Buttons::OKCancel);
    // Index 2 is the About box, after the two exit questions. Its queued text covers the
    // beginning, and this checks the end.
    EXPECT_TRUE(d.shown().at(2).text.endsWith(
        "Please check our web site at least once a month\r\nfor important information and "
        "updates.\r\n\r\nThanks!"));
}

// One names-file program per data folder; the office program may run beside
// it. A second copy brings the running one forward and ends quietly; when the
// running copy cannot be reached (another session or machine) one box says it
// holds the folder. Either way the second copy touches no file.
TEST(NamesStartup, ASecondCopyOnTheDataFolderEndsBeforeTouchingAnything) {
    using platform::FolderLock;
    using platform::SingleInstance;
    enum class Running { Listening, Unreachable, OfficeProgram };
    for (const Running running : {Running::Listening, Running::Unreachable, Running::OfficeProgram}) {
        SCOPED_TRACE(static_cast<int>(running));
        NamesEnv e;
        e.writeContacts({contact(1, "Avery, Jo", QDate(1980, 1, 1))});
        const QString data = e.state.folders.DataRoot;
        // The two holders differ in what they can answer: a SingleInstance signals
        // activationRequested when a second copy calls, while a bare FolderLock holds the folder
        // with nobody listening.
        SingleInstance first;
        FolderLock elsewhere;
        int broughtForward = 0;
        QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++broughtForward; });
        // The office program locks the same folder under another lock name, so it leaves the names
        // program's lock free.
        if (running == Running::Listening)
            ASSERT_EQ(first.tryLock(data, "BV81-N"), FolderLock::Result::Locked);
        else
            ASSERT_EQ(elsewhere.tryLock(data,
                                        running == Running::Unreachable ? platform::NamesLockName
                                                                        : platform::OfficeLockName,
                                        running == Running::Unreachable ? "BV81-N" : "BV81-S"),
                      FolderLock::Result::Locked);
        // Taken after the first lock is held, so anything that locking itself puts on the disk is
        // in both listings.
        const QStringList before = tree(QFileInfo(e.school.programFolder()).path());
        if (running == Running::Unreachable)
            e.fakes.dialogs.expectMessage("Kellory", Answer::OK,
                                          "Sorry, Kellory is already running!\r\n\r\nIt is working "
                                          "with the data folder\r\n\r\n" +
                                              QDir::toNativeSeparators(data));

        SingleInstance second;
        // The lock is tried from inside StartNamesFile through this callback, and its refusal must
        // end the start before files are touched. The instance is declared outside the call so
        // that a lock it gains outlives the start.
        const Flow started =
            StartNamesFile(e.nc, [&] { return HoldDataFolder(e.ctx, second, data); });
        e.fakes.dialogs.verifyAllUsed();
        // Here the start goes through and may write files as usual, so the comparison of listings
        // below does not apply.
        if (running == Running::OfficeProgram) {
            EXPECT_EQ(started, Flow::Continue);
            continue;
        }
        EXPECT_EQ(started, Flow::EndProgram);
        EXPECT_EQ(tree(QFileInfo(e.school.programFolder()).path()), before);
        if (running == Running::Listening) {
            EXPECT_TRUE(e.fakes.dialogs.shown().empty());
            QElapsedTimer timer;
            timer.start();
            // Both copies live in this one process, so the call to come forward arrives only while
            // events are processed. The loop stops at the first signal and gives up after 5
            // seconds, so a lost signal fails the check instead of hanging the test.
            while (broughtForward == 0 && timer.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            EXPECT_EQ(broughtForward, 1);
        }
    }
}
