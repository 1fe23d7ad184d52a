/*
 * Drives the configuration window through its own controls inside a started program, and checks
 * what it shows, what the settings in memory hold and which bytes reach the data files. An Office
 * writes a practice program folder, runs the start-up sequence, makes the main window and
 * registers the others; open() then reaches the window by the main menu and select() picks a tab.
 * Dialogs, printing and the clock are fakes, so a test queues the boxes it expects, with their
 * answers, before the action that raises them. Tests of a restart release the first Office's
 * instance lock and start a second Office on the same folder.
 */
#include "office/windows/frmConfigMain.h"
#include "core/windows/tabrows.h"

#include "office/configoptions.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/printfontrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/access.h"
#include "core/windows/clicklabel.h"
#include "core/windows/frmPassWord.h"
#include "office/windows/frmMainMenu.h"
#include "core/files/recordfile.h"
#include "core/settings.h"
#include "office/windows/frmBusyStart.h"
#include "office/windows/mainstartup.h"
#include "core/windows/navigator.h"
#include "officewindows.h"
#include "platform/qt/singleinstance.h"
#include "records/studentfields.h"
#include "records/windows/frmSRD.h"

#include "../../../data/practiceyear.h"
#include "support/fakeservices.h"
#include "support/typing.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;

namespace {

// The practice year as a new installation ships it, started up, with the main
// window and the windows the program registers.
struct Office {
    // The members are built in this order and destroyed in reverse. program takes its path from
    // root, ctx takes state, the fake services and the navigator's address, and main, made from
    // ctx, goes before all of them. Keep the order when adding a member.
    QTemporaryDir root;
    QString program;
    test::FakeServices fakes;
    ProgramState state;
    Navigator navigator{state};
    AppContext ctx{state, fakes.services(), &navigator};
    // The running copy's lock in the data folder; reset as the program ends.
    std::unique_ptr<platform::SingleInstance> instance = std::make_unique<platform::SingleInstance>();
    std::unique_ptr<frmMainMenu> main;
    // Counts the calls of the end callback given to RegisterOfficeWindows. Nothing really ends in
    // a test, so a window can still be looked at after the program was asked to end.
    int ended = 0;

    explicit Office(bool writeFolder = true, const QString& folder = QString())
        : program(folder.isEmpty() ? root.filePath(QStringLiteral("Program")) : folder) {
        // With writeFolder false and a folder given, the Office works on what an earlier one left
        // there, which is how a restart is tested. Otherwise a fresh practice year is written and
        // UserPath.ini names the folder itself, in quotes, as the place of the data.
        if (writeFolder) {
            QDir().mkpath(program);
            EXPECT_TRUE(practice::writeProgramFolder(program));
            write(QDir(program).filePath("UserPath.ini"), "\"" + program.toUtf8() + "\"\r\n");
        }
        // A fixed time keeps dates and anything reckoned from them the same on each run.
        fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(10, 0)));
        state.folders.ProgramFolder = program;
    }
    // Unloads the windows and sends their deferred deletes while main, the navigator and the
    // context still exist; the members are destroyed after this body. A test that opens another
    // registered window needs it unloaded here or by itself.
    ~Office() {
        navigator.unload(QStringLiteral("frmConfigMain"));
        navigator.unload(QStringLiteral("frmSRD"));
        navigator.unload(QStringLiteral("frmClasses"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The start-up sequence, then the main window as the program makes it.
    void start(int level = 2) {
        // Written before the start-up sequence reads the file. The index counts from 0, so this is
        // the line that settingsLine(63) returns.
        setSetting(62, QStringLiteral("08/30/2024"));
        const StartupRun r = RunStartupSequence(ctx, *instance);
        ASSERT_EQ(r.flow, Flow::Continue);
        if (r.splash)
            r.splash->close();
        main = std::make_unique<frmMainMenu>(ctx);
        // The callback that would end the program only counts here, so the test goes on.
        RegisterOfficeWindows(ctx, *main, [this] { ++ended; });
        main->updateMenuStates();
        // Sets the level directly, in place of a login. Level 2 is the default because some tabs
        // and the card password are refused to level 1.
        state.setAccess(level, false);
    }
    // Goes through the menu item, so the main window is disabled and the window shown as in the
    // program, and then fetches the window from the navigator by its name.
    frmConfigMain* open() {
        main->runMenuItem(QStringLiteral("mnuConfig"));
        return window();
    }
    frmConfigMain* window() {
        return qobject_cast<frmConfigMain*>(navigator.window(QStringLiteral("frmConfigMain")));
    }
    // The window as a person sees it, with the keyboard.
    frmConfigMain* openActive() {
        frmConfigMain* w = open();
        // Keys and hasFocus() depend on the window being active, and activation may come some time
        // after the request. Tests that type or look at the focus therefore open the window this
        // way and not by open().
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // Tabs are numbered from 1 here, as in FrameConfig and currentTab(), while the strip counts
    // from 0: tab 13 is index 12. The window may refuse the change or ask first, so the wanted tab
    // need not be current afterwards.
    void select(frmConfigMain* w, int tab) { w->TabStrip1->setCurrentIndex(tab - 1); }
    // ZQR.DAT holding the two levels' passwords; its path.
    QString writePasswords(const PasswordFile& passwords) const {
        const QString zqr = passwordFilePath(state.folders.DataRoot);
        write(zqr, passwords.encode());
        return zqr;
    }
    // The window on its Passwords tab, as a person reaches it.
    frmConfigMain* openPasswordsTab() {
        frmConfigMain* w = openActive();
        select(w, 5);
        return w;
    }
    // The login "Change Password" shows is typed each entry, ended by Enter;
    // afterEach looks at it after each one.
    void typeAtLogin(const QStringList& entries,
                     std::function<void(frmPassWord*)> afterEach = {}) {
        // The handler runs later, when a button opens the login, so it holds its own copies of the
        // entries and of afterEach. A second call of typeAtLogin() installs new entries for the
        // next login.
        fakes.dialogs.setModalHandler([entries, afterEach](QWidget* dialog) {
            auto* login = qobject_cast<frmPassWord*>(dialog);
            EXPECT_NE(login, nullptr);
            // A dialog of another kind has already failed the EXPECT above; returning here avoids
            // a null pointer below.
            if (!login)
                return 0;
            for (const QString& entry : entries) {
                test::TypeInto(login->txtEntry, entry);
                test::KeyAsX(login->txtEntry, Qt::Key_Return);
                // An empty std::function throws when called, and afterEach is empty by default.
                if (afterEach)
                    afterEach(login);
            }
            // The handler stands in for running the dialog, so it hands on the result the login
            // itself arrived at.
            return login->result();
        });
    }

    QString inPractice(const QString& name) const {
        return QDir(program).filePath(QStringLiteral("0000-00/STUDIO1/") + name);
    }
    // A file that can't be opened reads as empty. A comparison before and after an action thus
    // also works for a file that is not there yet: empty before, and still empty if nothing was
    // written.
    QByteArray read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // WriteOnly empties an existing file first, and without the Text flag the bytes go out as
    // given, so callers supply their own "\r\n".
    static void write(const QString& path, const QByteArray& data) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // n counts lines from 1, and a line past the end comes back as an empty string.
    QString settingsLine(int n) const {
        return ReadTextLines(QDir(program).filePath("BVWStud.ini")).value(n - 1);
    }
    // Replaces one line and writes the file again. The index counts from 0, unlike settingsLine(),
    // and must lie within the file. The running program has its settings in memory, so call this
    // before the start-up sequence.
    void setSetting(int index, const QString& value) {
        const QString path = QDir(program).filePath("BVWStud.ini");
        QStringList lines = ReadTextLines(path);
        lines[index] = value;
        write(path, JoinTextLines(lines));
    }
    // Cuts the file into records of R::Length bytes and decodes each, in file order. It reads the
    // disk anew on each call and needs only the program folder, so it works before start() as
    // well.
    template <class R> QList<R> records(const QString& file) const {
        QList<R> out;
        for (const QByteArray& b : RecordFile::readAll(inPractice(file), R::Length))
            out << R::decode(b);
        return out;
    }
    QList<StudentRecord> students() const { return records<StudentRecord>("STUDENTS.DAT"); }
    QList<FamilyRecord> families() const { return records<FamilyRecord>("FAMILY.DAT"); }
};

// The two levels' passwords as the login stores them.
PasswordFile Passwords(const char* level1, const char* level2) {
    // Both passwords are stored scrambled, so a test can compare the encoded result with the
    // file's bytes.
    PasswordFile p;
    p.Level1 = PasswordFile::scramble(QString::fromLatin1(level1));
    p.Level2 = PasswordFile::scramble(QString::fromLatin1(level2));
    return p;
}

// Gives the fourteen rates of a scale in the order of scaleBoxes(), as shown, so "50.00" and "50"
// count as different.
QStringList texts(const std::array<QLineEdit*, 14>& boxes) {
    QStringList out;
    for (QLineEdit* b : boxes)
        out << b->text();
    return out;
}

// Every text box of the window, in a fixed order.
QStringList boxTexts(const QWidget* w) {
    // The search goes through all levels of children, so boxes on tabs not shown are included. Two
    // lists from the same window can be compared place by place.
    QStringList out;
    for (const QLineEdit* b : w->findChildren<QLineEdit*>())
        out << b->text();
    return out;
}

// Selecting the old text first makes the typing replace it. The focus stays in the box, so
// whatever the window does on leaving a box happens only when the test moves the focus on.
void type(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace

TEST(ConfigWindow, OpensFromTheMainWindowWithItsTabsAndClosesWithEsc) {
    Office o;
    o.start();
    o.main->show();
    frmConfigMain* w = o.open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Brelvano Configuration Options");
    EXPECT_FALSE(o.main->isEnabled());
    EXPECT_FALSE(o.main->lstBadCards->isVisible());
    EXPECT_FALSE(o.main->lblClickHere->isVisible());
    // A screen of 1024 x 768 holds it.
    EXPECT_LE(w->frameGeometry().width(), 1024);
    EXPECT_LE(w->frameGeometry().height(), 768);

    ASSERT_EQ(w->TabStrip1->count(), 19);
    // A sample of the captions by tab number. The strip's own calls further down take an index, so
    // tabToolTip(1) belongs to tab 2 and tabToolTip(16) to tab 17.
    const std::pair<int, const char*> tabs[] = {
        {1, "City/State/Code"}, {10, "Skip E-Mail Addresses"}, {13, "E-Mail"},
        {16, "Tuition Scale 1"}, {19, "Theme"}};
    for (auto [tab, caption] : tabs)
        EXPECT_EQ(w->TabStrip1->tabText(tab - 1), caption);
    EXPECT_EQ(w->TabStrip1->tabToolTip(1), " Approtion Prompt ON or OFF ");
    EXPECT_EQ(w->TabStrip1->tabToolTip(16), " Set Tuition Scale For No. Of Hours ");
    EXPECT_EQ(w->TabStrip1->tabToolTip(0), "");
    EXPECT_EQ(w->FrameConfig[1]->title(), "City/State/Zip");
    EXPECT_EQ(w->FrameConfig[4]->title(), "FamilyShare");
    EXPECT_EQ(w->FrameConfig[10]->title(), "Mailing Labels");
    EXPECT_EQ(w->FrameConfig[13]->title(), "E-Mail");
    EXPECT_EQ(w->frames->currentWidget(), w->FrameConfig[1]);
    EXPECT_FALSE(w->lblSettingsStay->isVisible());

    // Loaded from the settings: the starting postal code "0" shows as "--".
    EXPECT_EQ(w->txtCity->text(), "--");
    EXPECT_EQ(w->txtZip->text(), "--");
    EXPECT_EQ(w->txtPhoneLabel[1]->text(), "Phone 2   ");
    EXPECT_EQ(w->lblApportion->text(),
              "The Apportion Prompt is OFF.\r\n\r\nTo Change it, click the Change Button.");
    EXPECT_TRUE(w->optSps->isChecked());
    EXPECT_TRUE(w->optStandard->isChecked());

    // The note lblSettingsStay is hidden on the first tab and shown on this one.
    o.select(w, 2);
    EXPECT_EQ(w->frames->currentWidget(), w->FrameConfig[2]);
    EXPECT_TRUE(w->lblSettingsStay->isVisible());

    // A QPointer turns null when its object is deleted. Closing posts the delete, which must be
    // sent before the pointer can tell whether the window was unloaded.
    QPointer<frmConfigMain> alive(w);
    w->Command1->click();
    EXPECT_TRUE(o.main->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()); // unloaded
    // Nothing was edited, so neither changing the tab nor closing raised a box.
    EXPECT_TRUE(o.fakes.dialogs.shown().empty());
}

// Each control of the general tabs: what it sets, what it shows and says, the file's line.
TEST(ConfigWindow, GeneralTabsSaveThroughTheSettingsFile) {
    // One control and all its traces: act works it, slot and slotAfter are the option in memory,
    // shown reads what the window displays, and line and lineText are the line of BVWStud.ini
    // counted from 1. An empty message means that no box may follow.
    struct Case {
        int tab;
        std::function<void(frmConfigMain*)> act;
        int slot; // 0: not a slot
        const char* slotAfter;
        std::function<QString(frmConfigMain*)> shown;
        const char* shownText;
        const char* message; // title of the box that follows
        int line;
        const char* lineText;
    };
    // Turns a pointer to one of the window's labels into a function that reads it. The window
    // doesn't exist yet when the table is built, so the label can only be named by its member.
    auto status = [](QLabel* frmConfigMain::*l) {
        return [l](frmConfigMain* w) { return (w->*l)->text(); };
    };
    // Ends the label text of tabs 2, 3, 4 and 7. The table leaves it out and the loop adds it for
    // those four, so a new case whose label ends this way has to be added to that condition.
    const QString hint = "\r\n\r\nTo Change it, click the Change Button.";
    const Case cases[] = {
        {1,
         [](frmConfigMain* w) {
             w->txtCity->setText("Lakeside");
             w->txtState->setText("");
             w->txtZip->setText("60601");
             w->cmdDefaults->click();
         },
         2, "60601", [](frmConfigMain*) { return QString(); }, "", "Brelvano Ok . . .", 6,
         "City=Lakeside"},
        {2, [](frmConfigMain* w) { w->cmdApportion->click(); }, 1, "1",
         status(&frmConfigMain::lblApportion), "The Apportion Prompt is ON.", "Brelvano Ok . . .",
         10, "App=1"},
        {3, [](frmConfigMain* w) { w->cmdReceipt->click(); }, 3, "1",
         status(&frmConfigMain::lblReceipt), "The Receipt Prompt is ON.", "Brelvano Ok . . .", 14,
         "Receipt=1"},
        {4, [](frmConfigMain* w) { w->cmdFamilyShare->click(); }, 5, "11",
         status(&frmConfigMain::lblFamilyShare), "The Family Share Option is ON.",
         "Brelvano Ok . . .", 18, "FamShare/Tuition=11"},
        {6,
         [](frmConfigMain* w) {
             w->txtPicturePath->setText("/srv/pictures");
             w->cmdPicturePath->click();
         },
         8, "/srv/pictures", [](frmConfigMain*) { return QString(); }, "", "Brelvano Ok . . .",
         24, "PicturePath=/srv/pictures"},
        {7, [](frmConfigMain* w) { w->cmdClassList->click(); }, 6, "1",
         status(&frmConfigMain::lblClassList),
         "Your Class List is currently in Chronological Order", "Brelvano Ok . . .", 20,
         "ClassList=1"},
        {8, [](frmConfigMain* w) { w->chkCopies->click(); }, 16, "1",
         [](frmConfigMain* w) { return w->chkCopies->toolTip(); },
         " Number Of Copies And Orientation Is NOT Available ", "Brelvano Ok . . .", 73, "1"},
        {10,
         [](frmConfigMain* w) {
             // The two check boxes make one code of two digits. The first is 1 with labels checked
             // and 2 without; the second is 1 with statements checked and 0 without. Checking
             // statements alone gives "21".
             w->chkSkipStatements->setChecked(true);
             w->cmdSkipSave->click();
         },
         15, "21", [](frmConfigMain*) { return QString(); }, "", "Configuration Set", 71, "21"},
        {11,
         [](frmConfigMain* w) {
             w->txtCommPort->setText("4");
             w->cmdCommSave->click();
         },
         12, "4", [](frmConfigMain*) { return QString(); }, "", "Brelvano Ok . . .", 65, "4"},
        {14,
         [](frmConfigMain* w) {
             w->optAch->setChecked(true);
             w->cmdEftSave->click();
         },
         17, "2", [](frmConfigMain*) { return QString(); }, "", "Brelvano Ok . . .", 75, "2"},
        {15, [](frmConfigMain* w) { w->cmdPayAssist->click(); }, 14, "1",
         status(&frmConfigMain::lblPayAssist), "The current setting is YES.", "", 69, "1"},
        {18, [](frmConfigMain* w) { w->cmdCreditNo->click(); }, 18, "1",
         status(&frmConfigMain::lblCreditBalances),
         "Current Setting = EXCLUDE Credit Balances from all AR Lists.", "Brelvano Ok . . .", 77,
         "1"},
    };
    // Each case starts from a freshly written folder, so one control's change can't hide or cause
    // another's, and each toggle starts from the shipped setting.
    for (const Case& c : cases) {
        Office o;
        o.start();
        frmConfigMain* w = o.open();
        o.select(w, c.tab);
        ASSERT_EQ(w->currentTab(), c.tab);
        if (*c.message)
            o.fakes.dialogs.expectMessage(c.message);
        c.act(w);
        EXPECT_EQ(o.state.config.ConfigOptions[static_cast<std::size_t>(c.slot)], c.slotAfter)
            << c.tab;
        QString expectedShown = c.shownText;
        if (c.tab == 2 || c.tab == 3 || c.tab == 4 || c.tab == 7)
            expectedShown += hint;
        EXPECT_EQ(c.shown(w), expectedShown) << c.tab;
        // The memory was checked above; this reads the file, so a control that changes one without
        // the other fails.
        EXPECT_EQ(o.settingsLine(c.line), c.lineText) << c.tab;
        // A save replaces lines in place. The settings are found by their line number, so one line
        // more or less would shift those after it.
        EXPECT_EQ(ReadTextLines(QDir(o.program).filePath("BVWStud.ini")).size(), 82) << c.tab;
        EXPECT_EQ(o.fakes.dialogs.shown().size(), *c.message ? 1u : 0u) << c.tab;
        o.fakes.dialogs.verifyAllUsed();
    }
}

// A new record takes the defaults: each box takes what the record keeps of
// its field, typing stopping there, and the settings hold what the boxes showed.
TEST(ConfigWindow, TheDefaultBoxesTakeWhatARecordKeeps) {
    Office o;
    o.start();
    frmConfigMain* w = o.openActive();
    o.select(w, 1);
    // Each entry is one character or more too long. "Colorado Springs" has 16 characters and keeps
    // 15, "Colorado" keeps 4 of 8, and "80903-12345" keeps 10 of 11.
    const std::tuple<QLineEdit*, const char*, const char*> typed[] = {
        {w->txtCity, "Colorado Springs", "Colorado Spring"},
        {w->txtState, "Colorado", "Colo"},
        {w->txtZip, "80903-12345", "80903-1234"},
    };
    for (auto [box, text, shown] : typed) {
        box->setFocus();
        box->selectAll();
        // The text goes in as typing and not by setText(), because a QLineEdit's length limit is
        // what should stop it.
        test::TypeInto(box, text);
        EXPECT_EQ(box->text(), shown);
    }
    // The message box comes from the save. Memory and file must then hold the shortened texts, the
    // same as the boxes showed.
    o.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->cmdDefaults->click();
    o.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(o.settingsLine(6), "City=Colorado Spring");
    EXPECT_EQ(o.settingsLine(8), "State=Colo");
    EXPECT_EQ(o.state.config.ConfigOptions[2], "80903-1234");
}

TEST(ConfigWindow, SkipTabShowsItsCodeAndThemeIsWritten) {
    Office o;
    o.start();
    frmConfigMain* w = o.open();
    // The code in option 15, then whether labels and statements are checked. First digit 1 means
    // labels and 2 means no labels; second digit 1 means statements and 0 means none.
    const std::tuple<const char*, bool, bool> codes[] = {
        {"10", true, false}, {"11", true, true}, {"20", false, false}, {"21", false, true}};
    for (auto [code, labels, statements] : codes) {
        o.state.config.ConfigOptions[15] = code;
        // The tab reads its option when it is chosen, so the test leaves it and comes back after
        // changing the code in memory. The check boxes were not touched by hand, so leaving raises
        // no question.
        o.select(w, 1);
        o.select(w, 10);
        EXPECT_EQ(w->chkSkipLabels->isChecked(), labels) << code;
        EXPECT_EQ(w->chkSkipStatements->isChecked(), statements) << code;
    }
    o.select(w, 19);
    w->optVista->setChecked(true);
    o.fakes.dialogs.expectMessage("Brelvano Configuration Message", Answer::OK,
                                  "Thank you for setting this new operating system configuration.");
    w->cmdThemeSave->click();
    // The file holds one quoted line, and the whole of it is compared.
    EXPECT_EQ(o.read(QDir(o.program).filePath("Theme.ini")), "\"6xxxx\"\r\n");
}

TEST(ConfigWindow, PhoneLabelsRefusedOrPushedToTheOpenStudentWindow) {
    Office o;
    o.start();
    // The student window is loaded before the labels change, so the test can see that a save also
    // reaches a window already open.
    auto* srd = qobject_cast<frmSRD*>(o.navigator.window("frmSRD"));
    ASSERT_NE(srd, nullptr);
    frmConfigMain* w = o.open();
    o.select(w, 12);
    // A leading space and an empty box are each refused with a message of their own. The other two
    // boxes keep valid labels, so one bad label is enough to refuse the save.
    const std::pair<const char*, const char*> refused[] = {
        {" Home", "You can not begin a label with a space."},
        {"", "You must make an entry in each text box."}};
    for (auto [label, message] : refused) {
        w->txtPhoneLabel[0]->setText(label);
        o.fakes.dialogs.expectMessage("Phone Labels", Answer::OK, message);
        w->cmdPhoneLabels->click();
        // The three labels sit in one string, ten characters each, padded with spaces. After a
        // refusal all three are as before, in memory here and in the file below.
        EXPECT_EQ(o.state.config.ConfigOptions[13], "Phone 1   Phone 2   Phone 3   ");
    }
    EXPECT_EQ(o.settingsLine(67), "Phone 1   Phone 2   Phone 3   ");

    w->txtPhoneLabel[0]->setText("Home");
    w->txtPhoneLabel[1]->setText("Work Phone");
    w->txtPhoneLabel[2]->setText("Cell");
    o.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    w->cmdPhoneLabels->click();
    // "Home" gets six spaces and "Cell" six as well, while "Work Phone" fills its ten exactly and
    // so runs straight into the next label.
    EXPECT_EQ(o.settingsLine(67), "Home      Work PhoneCell      ");
    EXPECT_EQ(srd->lblField[FieldPhone1]->text(), "Home      ");
    EXPECT_EQ(srd->lblField[FieldPhone2]->text(), "Work Phone");
    o.navigator.unload("frmSRD");
}

TEST(ConfigWindow, FontRemindersComeBackInLastFontDat) {
    Office o;
    o.start();
    // Builds one stored record that differs from the others only in its job number, so the sign of
    // the number is the only thing the button should change.
    auto rec = [](int id) {
        PrintFontRecord r;
        r.PrintJobId = static_cast<int16_t>(id);
        r.FontName = "Courier New";
        r.FontSize = 10;
        return r.encode();
    };
    const QString path = QDir(o.program).filePath("LastFont.Dat");
    // A negative number stands for a font used without asking. The button makes -10 and -75
    // positive and leaves 11 alone; comparing all the bytes also shows that the order and the
    // fonts are kept.
    o.write(path, rec(-10) + rec(11) + rec(-75));
    frmConfigMain* w = o.open();
    o.select(w, 8);
    o.fakes.dialogs.expectMessage("Font Reminder", Answer::OK, "Done!");
    w->cmdFonts->click();
    EXPECT_EQ(o.read(path), rec(10) + rec(11) + rec(75));
}

TEST(ConfigWindow, CardPasswordShownOnceGrantedAndWithdrawn) {
    Office o;
    o.start(2);
    frmConfigMain* w = o.openActive();
    o.select(w, 5);
    EXPECT_EQ(w->lblAccessLevel->text(),
              "You have Level 2 Access.\r\n\r\nTo Change it, click the Change Button.");
    // The digits after the P can't be known beforehand, so the expected text stops there and the
    // password is taken from the box that was shown.
    o.fakes.dialogs.expectMessage("Credit Card Access PassWord", Answer::OK,
                                  "Your Credit Card/EFT Access PassWord is: P");
    w->cmdCardPassword->click();
    const QString shown = o.fakes.dialogs.shown().back().text;
    // Skips the four characters of "is: " and takes eleven: the P and ten digits, which the
    // pattern below checks.
    const QString password = shown.mid(shown.indexOf("is: ") + 4, 11);
    EXPECT_TRUE(QRegularExpression("^P\\d{10}$").match(password).hasMatch());
    EXPECT_EQ(o.settingsLine(4).left(2), "C=");
    EXPECT_TRUE(w->txtCCPassWord->isVisible());
    EXPECT_TRUE(w->txtCCPassWord->hasFocus());
    EXPECT_EQ(w->txtCCPassWord->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->txtCCPassWord->maxLength(), 11);
    // The key stays with the owner.
    const auto perms = QFileInfo(CardKeyFilePath(o.state)).permissions();
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther));

    QTest::keyClicks(w->txtCCPassWord, password);
    o.fakes.dialogs.expectMessage("Credit Card Access", Answer::OK,
                                  "You have EFT and Credit Card Access this session.");
    QTest::keyClick(w->txtCCPassWord, Qt::Key_Return);
    EXPECT_TRUE(o.state.access.CardEftAccess);
    EXPECT_EQ(o.main->lblCreditCardAccess->text(), " EFT & Credit Card Access ");
    EXPECT_TRUE(o.main->isEnabled());
    // The accepted password closed the window. Its delete is sent now, so that the next opening
    // makes a new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Again: no password shown; a wrong entry takes the access away.
    w = o.openActive();
    o.select(w, 5);
    w->cmdCardPassword->click();
    // Ten right characters and a wrong last one: the entry has the full length of eleven and still
    // must be refused. It also withdraws the access granted before.
    QTest::keyClicks(w->txtCCPassWord, password.left(10) + "x");
    o.fakes.dialogs.expectMessage("Credit Card Access", Answer::OK,
                                  "You do NOT have EFT or Credit Card Access this session.");
    QTest::keyClick(w->txtCCPassWord, Qt::Key_Return);
    EXPECT_FALSE(o.state.access.CardEftAccess);
    EXPECT_EQ(o.main->lblCreditCardAccess->text(), " No EFT/Credit Card Access ");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    o.fakes.dialogs.verifyAllUsed();

    // Not after a restart either; the same password still opens.
    o.instance.reset();
    // The folder is not written again, so the password has to be recognised by what the first run
    // stored.
    Office again(false, o.program);
    again.start(2);
    frmConfigMain* w2 = again.openActive();
    again.select(w2, 5);
    w2->cmdCardPassword->click();
    QTest::keyClicks(w2->txtCCPassWord, password);
    again.fakes.dialogs.expectMessage("Credit Card Access", Answer::OK,
                                      "You have EFT and Credit Card Access this session.");
    QTest::keyClick(w2->txtCCPassWord, Qt::Key_Return);
    EXPECT_TRUE(again.state.access.CardEftAccess);
}

// "Change Password" at level 2 sets a new password from a longer entry as the
// login compares it, says which four letters it is, and the letters typed log
// in again from the same button; the other level's password is left as it was.
TEST(ConfigWindow, ChangePasswordKeepsWhatTheLoginComparesFromALongEntry) {
    Office o;
    o.start(2);
    const PasswordFile before = Passwords("abcd", "wxyz");
    const QString zqr = o.writePasswords(before);
    frmConfigMain* w = o.openPasswordsTab();

    // The "{" marks a new password and is not part of it. Of "jazzhand" the first four letters,
    // "jazz", are kept.
    o.typeAtLogin({"{jazzhand"});
    o.fakes.dialogs.expectMessage(
        "Brelvano PassWord", Answer::OK,
        "A PassWord keeps only four letters.\r\n\r\nYour new Level 1 PassWord is:   jazz");
    w->cmdChangePassword->click();
    o.fakes.dialogs.verifyAllUsed();
    // The expected file is the old one with level 1 alone replaced, so equal bytes also show that
    // level 2's password was not touched.
    PasswordFile after = before;
    after.Level1 = PasswordFile::scramble("jazz");
    EXPECT_EQ(o.read(zqr), after.encode());
    // Setting the level 1 password also leaves the user at level 1, though the test began at level
    // 2.
    EXPECT_EQ(o.state.access.AccessLevel, 1);
    EXPECT_EQ(w->lblAccessLevel->text(),
              "You have Level 1 Access.\r\n\r\nTo Change it, click the Change Button.");

    // What was typed after the marker logs in, with no box (any box would fail
    // the test); nothing more is written.
    o.typeAtLogin({"jazzhand"});
    w->cmdChangePassword->click();
    EXPECT_EQ(o.state.access.AccessLevel, 1);
    EXPECT_EQ(o.read(zqr), after.encode());
}

// "Change Password" refuses a new level-1 password whose compared letters are
// level 2's ("tangerine" after "tangos"), so level 2 is never lost: a box says
// why, ZQR.DAT keeps its bytes, and another password is then set in the same
// window without a failed attempt.
TEST(ConfigWindow, ChangePasswordRefusesTheOtherLevelsLetters) {
    Office o;
    o.start(2);
    const PasswordFile before = Passwords("abcd", "tang");
    const QString zqr = o.writePasswords(before);
    frmConfigMain* w = o.openPasswordsTab();

    // Counts the entries, so that the checks run after the first, refused one only. By the second
    // entry a new password has been set and they would no longer hold.
    int entries = 0;
    o.typeAtLogin({"{tangerine", "{tapshoe"}, [&](frmPassWord* login) {
        if (++entries > 1)
            return;
        // This runs while the login is still open. It must go on waiting, count no failed attempt
        // and have written nothing, as the second entry is typed into the same window.
        EXPECT_EQ(login->outcome(), frmPassWord::Outcome::Waiting);
        EXPECT_EQ(login->failedAttempts(), 0);
        EXPECT_EQ(o.read(zqr), before.encode());
    });
    o.fakes.dialogs
        .expectMessage("Brelvano PassWord", Answer::OK,
                       "Your new Level 1 PassWord would be:   tang\r\n\r\nThat is the Level 2 "
                       "PassWord.  The two levels must have different PassWords")
        .expectMessage("Brelvano PassWord", Answer::OK, "Your new Level 1 PassWord is:   taps");
    w->cmdChangePassword->click();
    o.fakes.dialogs.verifyAllUsed();
    // The second entry "{tapshoe" is kept as "taps", which differs from "tang", and level 2 stays
    // as it was.
    EXPECT_EQ(o.read(zqr), Passwords("taps", "tang").encode());
    EXPECT_EQ(o.state.access.AccessLevel, 1);
}

// The nineteen tabs take rows enough to show each caption whole within a
// window that fits a 1024 x 768 screen; a click on a tab and, with the focus
// on the strip, the arrow keys choose a tab as before.
TEST(ConfigWindow, EveryTabCaptionShowsWholeAndTheTabsAnswerClicksAndKeys) {
    Office o;
    o.start();
    o.main->show();
    frmConfigMain* w = o.openActive();
    EXPECT_LE(w->frameGeometry().width(), 1024);
    EXPECT_LE(w->frameGeometry().height(), 768);
    TabRows* strip = w->TabStrip1;
    EXPECT_GT(strip->rowCount(), 1);
    // The strip's height depends on how many rows its width forces. A layout that gives it less
    // than it asks for would cut off a row.
    EXPECT_GE(strip->height(), strip->heightForWidth(strip->width()));
    for (int i = 0; i < strip->count(); ++i) {
        SCOPED_TRACE(strip->tabText(i).toStdString());
        const QRect r = strip->tabRect(i);
        EXPECT_GE(r.width(), strip->tabWidth(i));
        EXPECT_TRUE(strip->rect().contains(r));
        // Comparing each tab with those before it covers each pair once.
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(r.intersects(strip->tabRect(j)));
    }
    // The frames keep the room their controls ask for.
    for (int tab = 1; tab <= frmConfigMain::TabCount; ++tab)
        EXPECT_GE(w->frames->height(), w->FrameConfig[tab]->minimumSizeHint().height()) << tab;

    // The current tab's row lies next to the page, below the others, so that
    // the current tab, drawn reaching down to its page, covers no other tab.
    auto currentRowIsLowest = [strip] {
        // Looks for a tab whose lower edge lies below the current tab's; y grows downwards. Tabs
        // in the current row have the same edge and pass.
        for (int j = 0; j < strip->count(); ++j) {
            if (strip->tabRect(j).bottom() > strip->tabRect(strip->currentIndex()).bottom())
                return false;
        }
        return true;
    };
    EXPECT_TRUE(currentRowIsLowest());
    // Index 9 is tab 10. The rectangle is asked for at the moment of the click because the rows
    // may trade places when another tab becomes current.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(9).center());
    EXPECT_EQ(w->currentTab(), 10);
    EXPECT_EQ(w->frames->currentWidget(), w->FrameConfig[10]);
    EXPECT_TRUE(currentRowIsLowest());
    strip->setFocus(Qt::TabFocusReason);
    // From tab 10, Right leads to 11 and two Lefts to 9. End goes to the last tab, number 19,
    // which the strip calls index 18.
    test::KeyAsX(strip, Qt::Key_Right);
    EXPECT_EQ(w->currentTab(), 11);
    test::KeyAsX(strip, Qt::Key_Left);
    test::KeyAsX(strip, Qt::Key_Left);
    EXPECT_EQ(w->currentTab(), 9);
    EXPECT_EQ(w->frames->currentWidget(), w->FrameConfig[9]);
    test::KeyAsX(strip, Qt::Key_End);
    EXPECT_EQ(w->currentTab(), 19);
    EXPECT_EQ(strip->currentIndex(), 18);
    EXPECT_TRUE(currentRowIsLowest());
}

// Ctrl+Tab goes on one tab and Ctrl+Shift+Tab back one, as X sends them,
// from a box of the page as from the tabs, round past either end.
TEST(ConfigWindow, CtrlTabGoesOnAndCtrlShiftTabBack) {
    Office o;
    o.start();
    o.main->show();
    frmConfigMain* w = o.openActive();
    ASSERT_EQ(w->currentTab(), 1);
    const auto chord = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // The focus is looked up for each chord, since changing the tab can move it to another
        // widget.
        test::ChordAsX(QApplication::focusWidget(), key, modifiers);
    };
    w->txtCity->setFocus(Qt::TabFocusReason);
    chord(Qt::Key_Tab, Qt::ControlModifier);
    chord(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(w->currentTab(), 3);
    // Qt reports Tab with Shift as Key_Backtab, so that is the key sent for going back.
    chord(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->currentTab(), 2);
    w->TabStrip1->setFocus(Qt::TabFocusReason);
    chord(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->currentTab(), 1);
    // From tab 1 back leads round to the last tab, and the next step forward returns to tab 1.
    chord(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(w->currentTab(), frmConfigMain::TabCount);
    chord(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(w->currentTab(), 1);
    o.fakes.dialogs.verifyAllUsed();
}

TEST(ConfigWindow, LevelOneRefusedTheLevelTwoTabsButOpensScaleTwo) {
    Office o;
    o.start(1);
    // A refused tab closes the whole window, so the window is opened again for each. Sending the
    // deferred delete at the end of the pass clears the old one away first.
    for (int tab : {13, 14, 16}) {
        frmConfigMain* w = o.open();
        o.fakes.dialogs.expectMessage("Function Not Available", Answer::OK,
                                      "Sorry, Level 2 Access is required for this function.");
        o.select(w, tab);
        EXPECT_FALSE(w->isVisible()) << tab;
        EXPECT_TRUE(o.main->isEnabled()) << tab;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmConfigMain* w = o.open();
    o.select(w, 17);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->frames->currentWidget(), w->FrameConfig[17]);
    // Level 1 may open scale 2, whose rates are all zero as shipped.
    EXPECT_EQ(texts(w->scaleBoxes(2)), QStringList(14, "0.00"));

    // The card password is not for level 1.
    o.select(w, 5);
    o.fakes.dialogs.expectMessage("Not Valid Access", Answer::OK,
                                  "You do not have the proper Access Level to use this function.");
    w->cmdCardPassword->click();
    EXPECT_FALSE(w->txtCCPassWord->isVisible());
    // The refusal comes before any key is made, so no key file may exist.
    EXPECT_FALSE(QFileInfo::exists(CardKeyFilePath(o.state)));
}

TEST(ConfigWindow, ScaleOneTabChargesExemptRecordsWithNothingEdited) {
    Office o;
    // An exempt student and an exempt family, each with a tuition of its own.
    QList<StudentRecord> s = o.students();
    // The code "Z" and the words in Misc below mark the two exempt records. Their files are
    // written before start(), so the start-up sequence meets them and its leaving them alone is
    // tested too.
    s[2].Codes = "Z";
    s[2].Tuition = Currency::fromUnits(999);
    QList<QByteArray> bytes;
    for (const auto& r : s)
        bytes << r.encode();
    ASSERT_TRUE(RecordFile::writeAll(o.inPractice("STUDENTS.DAT"), bytes));
    FamilyRecord f = o.families()[0];
    f.Misc = "Zero tuition agreed";
    ASSERT_TRUE(RecordFile::writeAll(o.inPractice("FAMILY.DAT"), {f.encode()}));
    o.start();
    // Start-up kept them.
    EXPECT_EQ(o.students()[2].Tuition, Currency::fromUnits(999));
    // The expected records are read after the start-up, and only the fields that the tab should
    // change are set. Any other change to a record would show in the comparison of bytes.
    QList<StudentRecord> students = o.students();
    students[2].Tuition = Currency::fromUnits(120); // 3 classes x 40
    FamilyRecord family = o.families()[0];
    family.MemberClasses = 3;
    family.Tuition = Currency::fromUnits(120); // 3 classes x 40

    frmConfigMain* w = o.open();
    // Choosing the tab is the whole action: with no edit and no save the charges are worked out
    // and written.
    o.select(w, 16);
    EXPECT_EQ(texts(w->scaleBoxes(1)),
              QStringList({"50.00", "45.00", "40.00", "38.00", "36.00", "35.00", "30.00", "42.00",
                           "40.00", "38.00", "36.00", "34.00", "32.00", "30.00"}));
    QByteArray expectedStudents;
    for (const auto& r : students)
        expectedStudents += r.encode();
    // The whole file is compared, so the students who are not exempt must come out as they were as
    // well.
    EXPECT_EQ(o.read(o.inPractice("STUDENTS.DAT")), expectedStudents);
    EXPECT_EQ(o.read(o.inPractice("FAMILY.DAT")), family.encode());
    EXPECT_TRUE(o.fakes.dialogs.shown().empty());
}

TEST(ConfigWindow, RateBoxesLeftByKeys) {
    Office o;
    o.start();
    frmConfigMain* w = o.openActive();
    o.select(w, 16);
    QLineEdit* s2 = w->txtTuitionStudAmntPerClass[2];
    // A rising student rate warns and stays; Enter moves on.
    o.fakes.dialogs.expectMessage("Tuition Scale Problem", Answer::OK,
                                  "Student Text Box 2 is correct?");
    // The first box holds 50 and more classes should not cost more each, so 60 in the second
    // raises the question. It is only a warning: the rate stays and the focus goes on.
    type(s2, "60");
    QTest::keyClick(s2, Qt::Key_Return);
    EXPECT_EQ(s2->text(), "60.00");
    EXPECT_TRUE(w->txtTuitionStudAmntPerClass[3]->hasFocus());
    // "12-5" is no amount.
    QLineEdit* s7 = w->txtTuitionStudAmntPerClass[7];
    type(s7, "12-5");
    QTest::keyClick(s7, Qt::Key_Tab);
    // An entry that isn't a number becomes zero without a box. Tab then leads from the last
    // student box to the first family box, which has index 2.
    EXPECT_EQ(s7->text(), "0.00");
    EXPECT_TRUE(w->txtTuitionFamAmntPerClass[2]->hasFocus());
    // A rising family rate, named by its place in the column.
    o.fakes.dialogs.expectMessage("Tuition Scale Problem", Answer::OK,
                                  "Family Text Box 3 is correct?");
    type(w->txtTuitionFamAmntPerClass[4], "45");
    QTest::keyClick(w->txtTuitionFamAmntPerClass[4], Qt::Key_Tab);
    EXPECT_EQ(w->txtTuitionFamAmntPerClass[4]->text(), "45.00");

    // With scale 1 in use, scale 2 takes no rate: emptied, and on to its help button.
    o.fakes.dialogs.expectMessage("Setting Not Saved", Answer::No, "This Tuition Scale 1 setting");
    o.select(w, 17);
    o.fakes.dialogs.expectMessage("Tuition Scale problem", Answer::OK,
                                  "You already have entries in the Tuition Scale 1 Configuration.");
    type(w->txtTuitionHourly[1], "12");
    QTest::keyClick(w->txtTuitionHourly[1], Qt::Key_Return);
    EXPECT_EQ(w->txtTuitionHourly[1]->text(), "");
    EXPECT_TRUE(w->cmdScaleHelp[2]->hasFocus());
    o.fakes.dialogs.verifyAllUsed();
}

TEST(ConfigWindow, SaveRefusedBelowOneThenSavedEndsAndTheNextStartCharges) {
    Office o;
    o.start();
    frmConfigMain* w = o.open();
    o.select(w, 16);
    const QByteArray before = o.read(o.inPractice("TuitionScale.dat"));
    // One low box among thirteen good ones is enough to refuse the save. Each refusal leaves the
    // file, the window and the program as they were.
    for (const char* low : {"0.00", "0.50"}) {
        w->txtTuitionFamAmntPerClass[5]->setText(low);
        o.fakes.dialogs.expectMessage("Tuition Configuration Entry Problem", Answer::OK,
                                      "You must enter a value greater than 0 in each of the text "
                                      "boxes");
        w->cmdScaleSave[1]->click();
        EXPECT_EQ(o.read(o.inPractice("TuitionScale.dat")), before) << low;
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(o.ended, 0);
    }
    // Seven student rates, then seven family rates. The last one tests the comma: "1,000" is saved
    // as 1000 and shown as "1000.00". "30.5" is written without an added zero.
    const char* rates[14] = {"60", "55", "50", "45", "40", "35", "30.5",
                             "50", "48", "46", "44", "42", "40", "1,000"};
    const auto boxes = w->scaleBoxes(1);
    for (int i = 0; i < 14; ++i)
        boxes[static_cast<std::size_t>(i)]->setText(rates[i]);
    o.fakes.dialogs.expectMessage("Done", Answer::OK, "The displayed values have been saved.");
    w->cmdScaleSave[1]->click();
    EXPECT_EQ(o.read(o.inPractice("TuitionScale.dat")),
              "60\r\n55\r\n50\r\n45\r\n40\r\n35\r\n30.5\r\n50\r\n48\r\n46\r\n44\r\n42\r\n40\r\n"
              "1000\r\n");
    EXPECT_EQ(texts(boxes).last(), "1000.00");
    // A successful save asks the program to end, once, because the new rates are charged at the
    // next start.
    EXPECT_EQ(o.ended, 1);

    // The next start charges everyone by the new rates.
    o.instance.reset();
    Office next(false, o.program);
    next.start();
    const auto s = next.students();
    // A student's rate is the one for his number of classes: 55 for two, 50 for three, 60 for one.
    // The family column begins at two classes, so its three classes take the second family rate,
    // 48.
    EXPECT_EQ(s[0].Tuition, Currency::fromUnits(110)); // 2 classes x 55
    EXPECT_EQ(s[2].Tuition, Currency::fromUnits(150)); // 3 classes x 50
    EXPECT_EQ(s[4].Tuition, Currency::fromUnits(60));  // 1 class
    EXPECT_EQ(next.families()[0].Tuition, Currency::fromUnits(144)); // 3 classes x 48
}

TEST(ConfigWindow, DeleteKeepsTheRecordsAndScaleTwoTakesEntriesAtOnce) {
    Office o;
    o.start();
    // Deleting the scale clears the rates but must not recharge anyone, so both record files are
    // kept here for comparison.
    const QByteArray students = o.read(o.inPractice("STUDENTS.DAT"));
    const QByteArray families = o.read(o.inPractice("FAMILY.DAT"));
    frmConfigMain* w = o.openActive();
    o.select(w, 16);
    o.fakes.dialogs.expectMessage("Delete Tuition Scale 1 Data", Answer::Yes,
                                  "About to delete all values in your Tuition Scale 1 data file.");
    w->cmdScaleDelete[1]->click();
    // The file stays in place with a zero for each of the fourteen rates.
    EXPECT_EQ(o.read(o.inPractice("TuitionScale.dat")), QByteArray("0\r\n").repeated(14));
    EXPECT_EQ(texts(w->scaleBoxes(1)), QStringList(14, "0.00"));
    EXPECT_EQ(o.read(o.inPractice("STUDENTS.DAT")), students);
    EXPECT_EQ(o.read(o.inPractice("FAMILY.DAT")), families);

    // With scale 1 now all zeros, scale 2 accepts a rate without a restart. No box is queued, as
    // leaving the tab after the delete has nothing unsaved to ask about.
    o.select(w, 17);
    type(w->txtTuitionHourly[1], "12");
    QTest::keyClick(w->txtTuitionHourly[1], Qt::Key_Return);
    EXPECT_EQ(w->txtTuitionHourly[1]->text(), "12.00");
    o.fakes.dialogs.verifyAllUsed();

    w->cmdScaleClear[2]->click();
    // Clear leaves the boxes empty, while a delete shows "0.00".
    EXPECT_EQ(texts(w->scaleBoxes(2)), QStringList(14, ""));
}

TEST(ConfigWindow, FailedWriteIsReportedAndTheProgramGoesOn) {
    Office o;
    o.start();
    frmConfigMain* w = o.open();
    o.select(w, 17);
    const QString path = o.inPractice("TuitionScale2.dat");
    // The folder takes no new file there: a folder stands in the scale's place.
    QFile::remove(path);
    // The file has to go before a folder can take its name, and the folder inside keeps it from
    // being empty, so a new file can't be moved over it.
    QDir().mkpath(path + "/taken");
    for (QLineEdit* b : w->scaleBoxes(2))
        b->setText("20");
    o.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "TuitionScale2.dat");
    w->cmdScaleSave[2]->click();
    EXPECT_EQ(o.ended, 0);
    EXPECT_TRUE(w->isVisible());
    // The rates in memory are not taken over when the write fails, while the boxes keep what was
    // entered, now with two decimals, so the user can try again.
    EXPECT_EQ(o.state.tuition.MinuteTuitionRates[1], Currency());
    EXPECT_EQ(texts(w->scaleBoxes(2)), QStringList(14, "20.00"));
    // Only the failure is reported; a "Done" box here would mean the save went on after it.
    EXPECT_EQ(o.fakes.dialogs.shownTitles(), QStringList{"Data File Problem"});
}

TEST(ConfigWindow, ScaleTwoPrintsTheTypedRates) {
    Office o;
    o.start();
    frmConfigMain* w = o.open();
    o.select(w, 17);
    const auto boxes = w->scaleBoxes(2);
    // Falling rates from 20 down to 20 - 13 = 7, set but not saved, so the printout has to take
    // them from the boxes.
    for (int i = 0; i < 14; ++i)
        boxes[static_cast<std::size_t>(i)]->setText(QString::number(20 - i));
    o.fakes.dialogs.expectMessage("Print Tuition Scale 2", Answer::OK)
        .expectMessage("Brelvano Ok . . .");
    w->cmdScalePrint[2]->click();
    const QStringList printed = o.fakes.printing.lastDocument().texts();
    // The row with the last rate, 7, is compared with all its spaces, which hold the columns in
    // place.
    EXPECT_TRUE(printed.contains(QString(15, ' ') + "12   (720 min)" + QString(13, ' ') +
                                 "  $7.00" + QString(16, ' ') + "  $168.00"));
}

TEST(ConfigWindow, MailTabZeroChecksSaveAndAPrintoutWithoutThePassword) {
    Office o;
    o.start();
    o.main->show();
    frmConfigMain* w = o.openActive();
    o.select(w, 13);
    ASSERT_EQ(w->frames->currentWidget(), w->FrameConfig[13]);
    EXPECT_EQ(w->txtPort->text(), "25");
    EXPECT_EQ(w->txtMaxEMails->text(), "21");
    EXPECT_EQ(w->txtPauseTime->text(), "2.5");
    EXPECT_EQ(w->txtReplyTo->text(), "-");
    EXPECT_EQ(w->txtEMailPassword->echoMode(), QLineEdit::Password);

    // A text typed into a box and what the box shows once it has been left. after may be the typed
    // text, the value held before or a default.
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* message; // nullptr: none
        const char* after;
    };
    // The cases run one after another in the same window, so their order counts. The port goes
    // through 25 and 32871 to 587, and the final 587, pause time and reply address are what the
    // save below writes.
    const std::vector<Case> cases{
        {w->txtPort, "0", "Zero is not a valid Port Number.", "25"},
        {w->txtMaxEMails, "0", "Zero is not a valid number.", "21"},
        {w->txtPauseTime, "0", "Zero is not a valid time.  Use 2.5 second as the minimum.", "2.5"},
        {w->txtPauseTime, "1", nullptr, "1"},
        // Port numbers run to five digits.
        {w->txtPort, "32871", nullptr, "32871"},
        {w->txtPopPort, "32872", nullptr, "32872"},
        {w->txtPort, "587", nullptr, "587"},
        {w->txtReplyTo, "nowhere", nullptr, "-"},
        {w->txtReplyTo, "replies@school.example", nullptr, "replies@school.example"},
    };
    for (const Case& c : cases) {
        if (c.message)
            o.fakes.dialogs.expectMessage("E-Mail Configuration", Answer::OK, QString::fromLatin1(c.message));
        type(c.box, QString::fromLatin1(c.typed));
        // The check is made on leaving the box, so the focus is moved to another one.
        w->txtEMailAddress->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(c.box->text(), c.after) << c.typed;
        o.fakes.dialogs.verifyAllUsed();
    }
    // The reply address has reached the state already, before the Save button is pressed.
    EXPECT_EQ(o.state.mail.ReplyToAddress, "replies@school.example");

    w->txtEMailAddress->setText("office@school.example");
    w->txtEMailSMTPServer->setText("smtp.school.example");
    w->txtEMailAccountName->setText("office");
    // The comma shows that the password is written whole on its line, and the odd text is easy to
    // search for in the printout.
    w->txtEMailPassword->setText("se,cret");
    w->chkServerAuthentication->setChecked(true);
    o.fakes.dialogs.expectMessage("A Suggestion . . . .").expectMessage("Brelvano Ok . . .");
    w->cmdEMailSave->click();
    const QStringList file = ReadTextLines(QDir(o.program).filePath("BVWMail.INI"));
    // Each heading is followed by a line with its value. The password stands under a heading of
    // asterisks and is compared here as plain text.
    EXPECT_EQ(file.mid(0, 10), QStringList({"[E-Mail Address]", "office@school.example", "[SMTP Server]",
                                            "smtp.school.example", "[Requires Authentication]", "1",
                                            "[Account Name]", "office", "[*****]", "se,cret"}));
    // The port is written with a space on either side.
    EXPECT_EQ(file.value(13), " 587 ");
    EXPECT_EQ(file.value(17), "1");
    EXPECT_EQ(o.state.mail.SmtpPassword, "se,cret");

    o.fakes.dialogs.expectMessage("Print E-Mail Configuration Settings", Answer::Yes)
        .expectMessage("Print E-Mail Configuration Settings", Answer::OK, "Make certain that your printer is ON")
        .expectMessage("Brelvano Ok . . .");
    w->cmdEMailPrint->click();
    const QStringList printed = o.fakes.printing.lastDocument().texts();
    EXPECT_TRUE(printed.contains("E-Mail Address: office@school.example")) << printed.join("|").toStdString();
    EXPECT_TRUE(printed.contains("Server Requires Authentication: CHECKED"));
    EXPECT_TRUE(printed.contains("Pause Time Between Connections: 1 seconds"));
    EXPECT_TRUE(printed.contains("Account Name: office"));
    // The texts are joined first, so the password is found even as part of a longer line.
    EXPECT_FALSE(printed.join("|").contains("se,cret"));
}

// An edit left unsaved on any tab: Esc asks; Yes saves through the tab's own
// Save, No leaves the file as it was, Cancel keeps the window and the edit.
TEST(ConfigWindow, EscWithAnUnsavedEditAsksAndEachAnswerDoesWhatItSays) {
    // edit makes the unsaved change and file names the file that the tab's save writes. yesTitles
    // are the boxes to expect after Yes, in order, and savedPart is looked for in the file
    // afterwards. The last two have defaults that a case may leave out.
    struct Case {
        int tab = 0;
        std::function<void(frmConfigMain*)> edit;
        // The path depends on the Office's temporary folder, so it is worked out from the Office
        // when the case runs.
        std::function<QString(const Office&)> file;
        std::vector<const char*> yesTitles; // the boxes that follow a save
        const char* savedPart = "";         // in the file after Yes
        bool yesEnds = false;               // a saved scale ends the program
    };
    auto settings = [](const Office& o) { return QDir(o.program).filePath("BVWStud.ini"); };
    auto mail = [](const Office& o) { return QDir(o.program).filePath("BVWMail.INI"); };
    auto scale = [](const char* name) {
        return [name](const Office& o) { return o.inPractice(QString::fromLatin1(name)); };
    };
    // Fills all fourteen boxes of scale s with 7, since a scale with a rate of zero would be
    // refused on saving.
    auto rates = [](int s) {
        return [s](frmConfigMain* w) {
            for (QLineEdit* b : w->scaleBoxes(s))
                b->setText("7");
        };
    };
    // The mail tab comes twice, once with a typed box and once with a check box, as both kinds of
    // edit must be noticed. Where only a digit is saved, savedPart includes the line ends so that
    // it has to be a line of its own.
    const Case cases[] = {
        {1, [](frmConfigMain* w) { w->txtCity->setText("Lakeside"); }, settings,
         {"Brelvano Ok . . ."}, "City=Lakeside"},
        {6, [](frmConfigMain* w) { w->txtPicturePath->setText("/srv/pictures"); }, settings,
         {"Brelvano Ok . . ."}, "PicturePath=/srv/pictures"},
        {10, [](frmConfigMain* w) { w->chkSkipStatements->setChecked(true); }, settings,
         {"Configuration Set"}, "\r\n21\r\n"},
        {11, [](frmConfigMain* w) { w->txtCommPort->setText("7"); }, settings,
         {"Brelvano Ok . . ."}, "\r\n7\r\n"},
        {12, [](frmConfigMain* w) { w->txtPhoneLabel[1]->setText("Cell"); }, settings,
         {"Brelvano Ok . . ."}, "Cell      "},
        {13, [](frmConfigMain* w) { type(w->txtPort, "587"); }, mail,
         {"A Suggestion . . . .", "Brelvano Ok . . ."}, " 587 "},
        {13, [](frmConfigMain* w) { w->chkAPOP->setChecked(!w->chkAPOP->isChecked()); }, mail,
         {"A Suggestion . . . .", "Brelvano Ok . . ."}, "[Use APOP]"},
        {14, [](frmConfigMain* w) { w->optAch->setChecked(true); }, settings,
         {"Brelvano Ok . . ."}, "\r\n2\r\n"},
        {16, rates(1), scale("TuitionScale.dat"), {"Done"}, "7\r\n7\r\n", true},
        {17, rates(2), scale("TuitionScale2.dat"), {"Done"}, "7\r\n7\r\n", true},
        {19, [](frmConfigMain* w) { w->optVista->setChecked(true); },
         [](const Office& o) { return QDir(o.program).filePath("Theme.ini"); },
         {"Brelvano Configuration Message"}, "6xxxx"},
    };
    for (const Case& c : cases) {
        // Each answer gets a fresh Office, because Yes changes the files and a closed window can't
        // be used for the next answer.
        for (Answer answer : {Answer::Yes, Answer::No, Answer::Cancel}) {
            const std::string at = std::to_string(c.tab) + " answer " + std::to_string(int(answer));
            Office o;
            o.start();
            o.main->show();
            frmConfigMain* w = o.openActive();
            o.select(w, c.tab);
            ASSERT_EQ(w->currentTab(), c.tab) << at;
            const QByteArray before = o.read(c.file(o));
            c.edit(w);
            const QStringList edited = boxTexts(w);
            // The box names the tab by its caption on the strip, so a caption changed there
            // changes this text too.
            o.fakes.dialogs.expectMessage("Setting Not Saved", answer,
                                          "This " + w->TabStrip1->tabText(c.tab - 1) +
                                              " setting has not been saved.");
            // The save's own boxes are queued only for Yes. After No or Cancel any of them would
            // be unexpected.
            if (answer == Answer::Yes) {
                for (const char* title : c.yesTitles)
                    o.fakes.dialogs.expectMessage(title);
            }
            // Esc may delete the window, so w is used again only after alive has been checked.
            QPointer<frmConfigMain> alive(w);
            QTest::keyClick(w, Qt::Key_Escape);
            o.fakes.dialogs.verifyAllUsed();
            const QByteArray after = o.read(c.file(o));
            if (answer == Answer::Yes) {
                EXPECT_NE(after, before) << at;
                EXPECT_TRUE(after.contains(c.savedPart)) << at << " " << after.toStdString();
            } else {
                EXPECT_EQ(after, before) << at;
            }
            // Cancel keeps the window. So does Yes on a scale tab: that save asks the program to
            // end, and the callback here only counts, so the window is still standing.
            const bool stays = answer == Answer::Cancel || (answer == Answer::Yes && c.yesEnds);
            // A closed window may be deleted or merely hidden with its delete still waiting; both
            // count as gone.
            EXPECT_EQ(alive && alive->isVisible(), stays) << at;
            EXPECT_EQ(o.main->isEnabled(), !stays) << at;
            EXPECT_EQ(o.ended, answer == Answer::Yes && c.yesEnds ? 1 : 0) << at;
            if (answer == Answer::Cancel) {
                ASSERT_TRUE(alive) << at;
                EXPECT_EQ(boxTexts(w), edited) << at; // the edit is still there to save
                EXPECT_EQ(w->currentTab(), c.tab) << at;
            }
        }
    }
}

TEST(ConfigWindow, UntouchedTabsAndSavedEditsCloseWithoutAQuestion) {
    Office o;
    o.start();
    o.main->show();
    frmConfigMain* w = o.openActive();
    // Visits the tabs without touching them. Filling the boxes on entry must not count as an edit,
    // or one of these changes would ask.
    for (int tab : {1, 6, 10, 11, 12, 13, 14, 17, 19})
        o.select(w, tab);
    o.select(w, 13);
    type(w->txtPort, "587");
    o.fakes.dialogs.expectMessage("A Suggestion . . . .").expectMessage("Brelvano Ok . . .");
    // After the save the typed port is the saved value, so closing has nothing left to ask.
    w->cmdEMailSave->click();
    QPointer<frmConfigMain> alive(w);
    w->close(); // the close box
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(o.main->isEnabled());
    // Both boxes belong to the save; a third would be a question that should not have come.
    EXPECT_EQ(o.fakes.dialogs.shown().size(), 2u);
}

// Leaving a tab with an edit asks the same; No puts the boxes back as saved.
TEST(ConfigWindow, SwitchingAwayFromAnEditedTabAsksFirst) {
    Office o;
    o.start();
    o.main->show();
    frmConfigMain* w = o.openActive();
    o.select(w, 13);
    const QByteArray before = o.read(QDir(o.program).filePath("BVWMail.INI"));
    type(w->txtPort, "587");

    // On Cancel the strip has already been told to move, so the window must set it back. Tab
    // number, strip index, page and box are checked one by one, because they could fall out of
    // step.
    o.fakes.dialogs.expectMessage("Setting Not Saved", Answer::Cancel, "This E-Mail setting");
    o.select(w, 1);
    EXPECT_EQ(w->currentTab(), 13);
    EXPECT_EQ(w->TabStrip1->currentIndex(), 12);
    EXPECT_EQ(w->frames->currentWidget(), w->FrameConfig[13]);
    EXPECT_EQ(w->txtPort->text(), "587");

    // No lets the change of tab go on. The port returns to the shipped 25 and the file has not
    // been written.
    o.fakes.dialogs.expectMessage("Setting Not Saved", Answer::No, "This E-Mail setting");
    o.select(w, 1);
    EXPECT_EQ(w->currentTab(), 1);
    EXPECT_EQ(w->txtPort->text(), "25");
    EXPECT_EQ(o.read(QDir(o.program).filePath("BVWMail.INI")), before);

    // A refused save keeps the tab: the phone label must not begin with a blank.
    o.select(w, 12);
    w->txtPhoneLabel[0]->setText(" Home");
    // Yes tries to save, the save refuses the label, and so the tab must not change: moving on
    // would lose the entry the user asked to keep.
    o.fakes.dialogs.expectMessage("Setting Not Saved", Answer::Yes, "This Phone Labels setting")
        .expectMessage("Phone Labels", Answer::OK, "You can not begin a label with a space.");
    o.select(w, 2);
    EXPECT_EQ(w->currentTab(), 12);
    w->txtPhoneLabel[0]->setText("Home");
    // With the label put right, the same answer saves it and the change to tab 2 goes through.
    o.fakes.dialogs.expectMessage("Setting Not Saved", Answer::Yes, "This Phone Labels setting")
        .expectMessage("Brelvano Ok . . .");
    o.select(w, 2);
    EXPECT_EQ(w->currentTab(), 2);
    EXPECT_EQ(o.state.config.ConfigOptions[13].left(10), "Home      ");
    o.fakes.dialogs.verifyAllUsed();
}
