/*
 * Drives the receivables settings window through its controls and checks what each action leaves
 * in the in-memory configuration, in BVWStud.ini and in Address7.dat. The fixture holds one
 * SchoolEnv, so the window, the expected dialogs and the assertions work on the same state and
 * folders. A test prepares state or files first and then calls load(), because opening the window
 * reads them. An expected message box is queued before the click or load that raises it.
 */
#include "core/data/returnaddress.h"
#include "core/settings.h"
#include "receivables/windows/frmConfiguration.h"
#include "support/schoolenv.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

struct SettingsWindowTest : ::testing::Test {
    SchoolEnv env;
    int closed = 0;

    void SetUp() override { env.state.config.StatementDate = "Sep 03 2024"; }
    QString address7() const { return env.school.inData("Address7.dat"); }
    std::unique_ptr<frmConfiguration> load() {
        auto w = std::make_unique<frmConfiguration>(env.ctx, [this] { ++closed; });
        // The unique_ptr owns the window, so Qt must not delete it on close as well; otherwise a
        // closed window would be destroyed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->Form_Load();
        return w;
    }
    // leftJustified pads but does not cut, so a line over 34 characters has to be passed in
    // already shortened.
    static QByteArray field(const char* text) { return QByteArray(text).leftJustified(34, ' '); }
};

} // namespace

TEST_F(SettingsWindowTest, TypedDates) {
    const struct {
        const char* typed;
        const char* dueDate;       // StatementDueDate after Ok
        const char* statementDate; // StatementDate after Ok
        const char* box;           // the statement-date box after Ok
        bool accepted;
        // True for the rows under ten characters: 4/15/2009 has nine, 04/15/09 eight. Those get a
        // message from both Ok buttons, while 13/45/2009, with ten, gets one from the due date and
        // only a beep from the statement date.
        bool tooShort;
    } cases[] = {
        {"04/15/2009", "Apr 15 2009", "Apr 15 2009", "Apr 15 2009", true, false},
        {"Apr 15 2009", "Apr 15 2009", "Apr 15 2009", "Apr 15 2009", true, false},
        {"2009-04-15", "Apr 15 2009", "Apr 15 2009", "Apr 15 2009", true, false},
        {"4/15/2009", "", "Sep 03 2024", "Sep 03 2024", false, true},
        {"04/15/09", "", "Sep 03 2024", "Sep 03 2024", false, true},
        {"", "", "Sep 03 2024", "Sep 03 2024", false, true},
        {"13/45/2009", "", "Sep 03 2024", "Sep 03 2024", false, false},
        {"next tuesday", "", "Sep 03 2024", "Sep 03 2024", false, false},
    };
    auto w = load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // One window serves every row, so the date is seeded afresh before the click. Jan 01 2024
        // is no row's result, so a click that does nothing cannot pass.
        env.state.config.StatementDueDate = "Jan 01 2024";
        w->txtDueDate->setText(c.typed);
        if (c.accepted)
            env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                            "Operation has been completed.");
        else
            env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                            "Incorrect Date Format");
        w->cmdOkDueDate->click();
        EXPECT_EQ(env.state.config.StatementDueDate, c.dueDate);
        // An accepted due date stays as typed, such as 2009-04-15, while the statement-date box is
        // rewritten as Apr 15 2009.
        EXPECT_EQ(w->txtDueDate->text(), c.accepted ? QString(c.typed) : QString());

        // A refused statement date must end as Sep 03 2024 in both the setting and the box, not as
        // the date seeded here and not empty as a refused due date does.
        env.state.config.StatementDate = "Jan 01 2024";
        w->txtStatementDate->setText(c.typed);
        const int beeps = env.fakes.dialogs.beeps();
        if (c.accepted)
            env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
        else if (c.tooShort)
            env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                            "Incorrect Date Format");
        w->cmdStatementDateOK->click();
        EXPECT_EQ(env.state.config.StatementDate, c.statementDate);
        EXPECT_EQ(w->txtStatementDate->text(), c.box);
        if (!c.accepted && !c.tooShort) {
            EXPECT_EQ(env.fakes.dialogs.beeps(), beeps + 1); // a beep and no box
        }
        env.fakes.dialogs.verifyAllUsed();
    }
    // Cancel: no due date.
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
    w->Command2->click();
    EXPECT_EQ(env.state.config.StatementDueDate, "");
    EXPECT_EQ(w->txtDueDate->text(), "");
}

TEST_F(SettingsWindowTest, PleaseReturnIsSavedAndPreviousLineIsNot) {
    env.school.writeFile(env.school.inProgram("BVWStud.ini"),
                         StartingConfiguration(env.school.dataRoot()));
    QString read;
    ASSERT_TRUE(ReadConfigurationFile(env.state, &read)) << read.toStdString();
    env.state.config.StatementDate = "Sep 03 2024";
    auto w = load();
    EXPECT_EQ(w->lblPleaseReturn2->text(), "The current setting is OFF -- do NOT include the line.");
    EXPECT_EQ(w->lblPreviousDate3->text(), "Current Setting is NO.");
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
    w->cmdYesPleaseReturn->click();
    EXPECT_EQ(w->lblPleaseReturn2->text(), "The current setting is ON -- include the line.");
    EXPECT_EQ(env.state.config.PleaseReturnOn, 1);
    w->cmdYesPreviousDate->click();
    EXPECT_EQ(w->lblPreviousDate3->text(), "Current Setting is YES.");
    EXPECT_EQ(env.state.config.PreviousStatementLineOn, -1);
    // Set in memory only; it gives the restart check below something that must not come back.
    env.state.config.StatementDueDate = "Oct 01 2024";

    // BVWStud.ini holds slot 9; a restart forgets the run-long settings.
    const QStringList ini = QString::fromLatin1(
        env.school.readFile(env.school.inProgram("BVWStud.ini"))).split("\r\n");
    EXPECT_TRUE(ini.contains("PleaseReturn=1")) << ini.join('|').toStdString();
    // A fresh ProgramState pointed at the same folders stands for the next run of the program: a
    // setting it knows must come from the ini file.
    ProgramState restarted;
    env.school.applyTo(restarted);
    QString problem;
    ASSERT_TRUE(ReadConfigurationFile(restarted, &problem)) << problem.toStdString();
    EXPECT_EQ(restarted.config.ConfigOptions[9], "1");
    EXPECT_EQ(restarted.config.PreviousStatementLineOn, 0);
    EXPECT_EQ(restarted.config.StatementDueDate, "");
    EXPECT_EQ(restarted.config.StatementDate, "");

    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
    w->cmdNoPleaseReturn->click();
    // The wording after a click differs from the one shown at load: "OFF-" here, "OFF --" there.
    // Both texts are pinned as they are.
    EXPECT_EQ(w->lblPleaseReturn2->text(), "The current setting is OFF- do NOT include the line.");
    EXPECT_EQ(env.state.config.ConfigOptions[9], "0");
    w->cmdNoPreviousDate->click();
    EXPECT_EQ(env.state.config.PreviousStatementLineOn, 0);
}

TEST_F(SettingsWindowTest, ReturnAddressBytes) {
    // A new installation: made empty, blank boxes, the address off.
    ASSERT_FALSE(QFile::exists(address7()));
    auto w = load();
    EXPECT_TRUE(QFile::exists(address7()));
    EXPECT_EQ(env.school.readFile(address7()).size(), 0);
    EXPECT_EQ(w->txtReturnAddress1->text(), "");
    EXPECT_EQ(env.state.config.ReturnAddressOn, 0);

    w->txtReturnAddress1->setText("Brelvano School of Dance and Movement Arts"); // cut to 34
    w->txtReturnAddress2->setText("12 Pine Street");
    w->txtReturnAddress3->setText("555-0199 or 555-0200 evenings only"); // the box takes 28
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
    w->Command3->click();
    EXPECT_EQ(env.school.readFile(address7()),
              QByteArray("Brelvano School of Dance and Movem") + field("12 Pine Street") +
                  field("555-0199 or 555-0200 evening"));
    EXPECT_EQ(ReadReturnAddress(env.state).Line1, "Brelvano School of Dance and Movem");
    EXPECT_EQ(env.state.config.ReturnAddressOn, -1);

    // Three blanks at the start of line 1 switch it off whatever the rest holds.
    w->txtReturnAddress1->setText("   Brelvano");
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK);
    w->Command3->click();
    // Called for the flag in the state; the returned lines are not needed.
    ReadReturnAddress(env.state);
    EXPECT_EQ(env.state.config.ReturnAddressOn, 0);
    // The first window is gone before the second opens, so the texts below must come from the
    // file, leading blanks included.
    w.reset();
    auto again = load();
    EXPECT_EQ(again->txtReturnAddress1->text(), "   Brelvano");
    EXPECT_EQ(again->txtReturnAddress2->text(), "12 Pine Street");
}

// A file under 100 bytes is emptied at opening; one that cuts record 1 short reads blank.
TEST_F(SettingsWindowTest, ShortFiles) {
    env.school.writeFile(address7(), QByteArray(50, 'x'));
    auto w = load();
    EXPECT_EQ(env.school.readFile(address7()).size(), 0);
    EXPECT_EQ(w->txtReturnAddress1->text(), "");
    w.reset();
    // 101 bytes pass the 100-byte limit, so the file is kept, but three fields need 102, so the
    // record is one byte short and the box stays blank.
    env.school.writeFile(address7(), QByteArray(101, 'x'));
    auto cut = load();
    EXPECT_EQ(env.school.readFile(address7()).size(), 101);
    EXPECT_EQ(cut->txtReturnAddress1->text(), "");
    EXPECT_EQ(env.state.config.ReturnAddressOn, 0);
}

// A short return-address file is emptied at opening, but never through a link
// leading out of the data folder: the file it leads to is the user's.
TEST_F(SettingsWindowTest, AShortFileLinkedOutOfTheDataFolderIsNotEmptied) {
    QTemporaryDir home;
    const QString letter = QDir(home.path()).filePath(QStringLiteral("letter.txt"));
    // These 15 bytes are well under 100, so an ordinary return-address file of this length would
    // be emptied.
    const QByteArray words = "Dear parents,\r\n";
    env.school.writeFile(letter, words);
    // QFile::link does not replace an existing name, so the path must be free first.
    QFile::remove(address7());
    ASSERT_TRUE(QFile::link(letter, address7()));
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK,
                                    "link leading out of the data folder");
    auto w = load();
    env.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(env.school.readFile(letter), words);
    EXPECT_EQ(w->txtReturnAddress1->text(), "");
}

TEST_F(SettingsWindowTest, TabsAndEsc) {
    auto w = load();
    EXPECT_EQ(w->TabStrip1->count(), 5);
    // tabText counts from 0, while shownTab, TabStrip1_Click and FrameAR are used from 1, so index
    // 1 here is tab 2.
    EXPECT_EQ(w->TabStrip1->tabText(1), "\"Please Return . . .\" line");
    EXPECT_EQ(w->shownTab(), 1);
    EXPECT_FALSE(w->FrameAR[1]->isHidden());
    EXPECT_EQ(w->lblStayInEffect->text(),
              "This setting will stay in effect until you Exit Brelvano or change it.");
    EXPECT_EQ(w->txtStatementDate->text(), "Sep 03 2024");
    // Starts at 4 because tab 1 is already shown, and a click on the shown tab does nothing. Tabs
    // 2 and 4 are saved; 3 and 5 last until exit. The last row leaves tab 5 shown for the step
    // after the loop.
    const struct {
        int tab;
        const char* note;
    } cases[] = {{4, "This setting will be saved and will stay in effect until you change it."},
                 {3, "This setting will stay in effect until you Exit Brelvano or change it."},
                 {2, "This setting will be saved and will stay in effect until you change it."},
                 {5, "This setting will stay in effect until you Exit Brelvano or change it."}};
    for (const auto& c : cases) {
        w->TabStrip1_Click(c.tab);
        EXPECT_EQ(w->lblStayInEffect->text(), c.note);
        for (std::size_t n = 1; n <= 5; ++n)
            EXPECT_EQ(w->FrameAR[n]->isHidden(), int(n) != c.tab);
    }
    // The tab already shown changes nothing, not even the note.
    w->lblStayInEffect->setText("x");
    w->TabStrip1_Click(5);
    EXPECT_EQ(w->lblStayInEffect->text(), "x");
    w->cmdEsc->click();
    EXPECT_EQ(closed, 1);
}
