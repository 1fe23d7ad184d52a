/*
 * Checks how the office settings are changed, saved and reported. A test builds a ConfigEnv, sets
 * the starting slots, queues the dialogs it expects and calls the setting function; then it
 * compares the configuration in memory with the lines of the settings file. Expected dialogs have
 * to be queued before the call, since they are shown while it runs. Font reminders, the theme and
 * the card key live in files of their own. The card tests derive a password first and hand it to
 * the calls that show it or check an entry, which change the access held in the program state.
 */
#include "office/configoptions.h"

#include "core/files/layouts/printfontrecord.h"
#include "core/settings.h"

#include "support/schoolenv.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;

namespace {

// Starts from known settings, so a test need set no more than the slots it is about. The SchoolEnv
// base is built first, which makes state usable in the constructor body.
struct ConfigEnv : test::SchoolEnv {
    ConfigEnv() {
        // Slots 1 to 20 are filled, with the same numbers that the cases below use; index 0 is not
        // touched.
        for (int i = 1; i <= 20; ++i)
            state.config.ConfigOptions[static_cast<std::size_t>(i)] = QStringLiteral("0");
        state.config.SchoolName = QStringLiteral("Practice School of Dance");
        // This number comes back as "C=4711" in the settings file and is an input to the card
        // password, so tests that rely on either depend on it.
        state.config.SystemSettingsNumber = 4711;
    }
    // A line of BVWStud.ini as written (1-based).
    QString settingsLine(int n) const {
        // Line n is at index n - 1. Past the last line value() gives an empty text, so a short
        // file shows up as a failed comparison.
        return ReadTextLines(SettingsFilePath(state)).value(n - 1);
    }
    // Returns a reference, so the same call sets a slot before a change and reads it afterwards.
    QString& slot(int n) { return state.config.ConfigOptions[static_cast<std::size_t>(n)]; }
};

} // namespace

// Each change: the slot before and after, the status it shows, the file's line.
TEST(ConfigOptions, ToggleChangesSaveTheirSlot) {
    struct Case {
        const char* name;
        int slot;
        const char* before;
        const char* after;
        // std::function lets plain toggles and lambdas that supply an argument share one table.
        std::function<bool(AppContext&)> change;
        // Gets the configuration alone, so the text must follow from the state that the change
        // left behind.
        std::function<QString(const ConfigState&)> status;
        const char* statusText;
        // Counted from 1, as settingsLine expects.
        int line;
        const char* lineText;
        // Whether the change ends with the "Operation has been completed." message; the two pay
        // assist rows do not.
        bool completion;
    };
    // A toggle does more than swap 0 and 1. An apportion value of 7 counts as not on and becomes
    // 1. Family share changes its first digit and keeps the second: 10 becomes 20, and 21 becomes
    // 11. An empty picture path is stored as 0.
    const Case cases[] = {
        {"apportion on", 1, "0", "1", ToggleApportionPrompt, ApportionStatus,
         "The Apportion Prompt is ON.", 10, "App=1", true},
        {"apportion off", 1, "1", "0", ToggleApportionPrompt, ApportionStatus,
         "The Apportion Prompt is OFF.", 10, "App=0", true},
        {"apportion odd value", 1, "7", "1", ToggleApportionPrompt, ApportionStatus,
         "The Apportion Prompt is ON.", 10, "App=1", true},
        {"receipt", 3, "1", "0", ToggleReceiptPrompt, ReceiptStatus, "The Receipt Prompt is OFF.",
         14, "Receipt=0", true},
        {"family share off", 5, "10", "20", ToggleFamilyShare, FamilyShareStatus,
         "The Family Share Option is OFF.", 18, "FamShare/Tuition=20", true},
        {"family share on", 5, "21", "11", ToggleFamilyShare, FamilyShareStatus,
         "The Family Share Option is ON.", 18, "FamShare/Tuition=11", true},
        {"class list", 6, "0", "1", ToggleClassListSetting, ClassListStatus,
         "Your Class List is currently in Chronological Order", 20, "ClassList=1", true},
        {"class list back", 6, "1", "0", ToggleClassListSetting, ClassListStatus,
         "Your Class List is currently in Numerical Order", 20, "ClassList=0", true},
        {"pay assist", 14, "0", "1", TogglePayAssist, PayAssistStatus,
         "The current setting is YES.", 69, "1", false},
        {"pay assist back", 14, "1", "0", TogglePayAssist, PayAssistStatus,
         "The current setting is NO.", 69, "0", false},
        {"exclude credits", 18, "0", "1", [](AppContext& c) { return SaveCreditBalances(c, true); },
         CreditBalanceStatus, "Current Setting = EXCLUDE Credit Balances from all AR Lists.", 77,
         "1", true},
        {"include credits", 18, "1", "0",
         [](AppContext& c) { return SaveCreditBalances(c, false); }, CreditBalanceStatus,
         "Current Setting = INCLUDE Credit Balances on all AR Lists.", 77, "0", true},
        {"alliance", 17, "1", "2", [](AppContext& c) { return SaveEftProcessor(c, true); },
         [](const ConfigState& c) { return c.EftProcessorCode; }, "ACH", 75, "2", true},
        {"sps", 17, "2", "1", [](AppContext& c) { return SaveEftProcessor(c, false); },
         [](const ConfigState& c) { return c.EftProcessorCode; }, "SPS", 75, "1", true},
        {"comm port", 12, "3", "4", [](AppContext& c) { return SaveCommPort(c, "4"); },
         [](const ConfigState& c) { return c.ConfigOptions[12]; }, "4", 65, "4", true},
        {"pictures", 8, "0", "/home/pics", [](AppContext& c) { return SavePicturePath(c, "/home/pics"); },
         [](const ConfigState& c) { return c.ConfigOptions[8]; }, "/home/pics", 24,
         "PicturePath=/home/pics", true},
        {"no pictures", 8, "/x", "0", [](AppContext& c) { return SavePicturePath(c, ""); },
         [](const ConfigState& c) { return c.ConfigOptions[8]; }, "0", 24, "PicturePath=0", true},
        {"copies off", 16, "0", "1", [](AppContext& c) { return SetCopiesPromptOff(c, true); },
         CopiesPromptTip, " Number Of Copies And Orientation Is NOT Available ", 73, "1", true},
        {"copies on", 16, "1", "0", [](AppContext& c) { return SetCopiesPromptOff(c, false); },
         CopiesPromptTip, " Number Of Copies And Orientation Is Available ", 73, "0", true},
    };
    for (const Case& c : cases) {
        // A new environment for each row, so no slot, saved file or queued dialog carries over
        // from the row before.
        ConfigEnv env;
        env.slot(c.slot) = c.before;
        if (c.completion)
            env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                            "Operation has been completed.");
        EXPECT_TRUE(c.change(env.ctx)) << c.name;
        EXPECT_EQ(env.slot(c.slot), c.after) << c.name;
        EXPECT_EQ(c.status(env.state.config), c.statusText) << c.name;
        EXPECT_EQ(env.settingsLine(c.line), c.lineText) << c.name;
        EXPECT_EQ(env.settingsLine(82), QString()) << c.name; // the whole file, 82 lines
        EXPECT_EQ(ReadTextLines(SettingsFilePath(env.state)).size(), 82) << c.name;
        env.fakes.dialogs.verifyAllUsed();
    }
}

TEST(ConfigOptions, ChangesThatLeaveTheSlotAlone) {
    ConfigEnv env;
    // The first digit is neither 1 nor 2, so there is nothing to flip. The call still returns true
    // and shows its message, but saves nothing.
    env.slot(5) = "30";
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    EXPECT_TRUE(ToggleFamilyShare(env.ctx));
    EXPECT_EQ(env.slot(5), "30");
    // The settings file does not exist until something is saved, so its absence shows that no save
    // took place.
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath(env.state)));

    // The check box clicked into the state it already stands for.
    env.slot(16) = "1";
    // A slot of 1 already means that the prompt is off, so the call returns false; no dialog is
    // queued for it. The same holds below for 0 and on.
    EXPECT_FALSE(SetCopiesPromptOff(env.ctx, true));
    env.slot(16) = "0";
    EXPECT_FALSE(SetCopiesPromptOff(env.ctx, false));
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath(env.state)));
}

TEST(ConfigOptions, RegistrationDefaults) {
    ConfigEnv env;
    env.fakes.dialogs.expectMessage("Brelvano Ok . . .").expectMessage("Brelvano Ok . . .");
    // The city is cut to 15 characters, in memory as well as in the file: "Springfield Gardens"
    // ends after "Gar". The ten characters of the ZIP code are kept.
    EXPECT_TRUE(SaveRegistrationDefaults(env.ctx, "Springfield Gardens", "IL", "62701-1234"));
    EXPECT_EQ(env.state.config.DefaultCity, "Springfield Gar");
    EXPECT_EQ(env.settingsLine(6), "City=Springfield Gar");
    EXPECT_EQ(env.settingsLine(8), "State=IL");
    EXPECT_EQ(env.settingsLine(12), "ZipCode=62701-1234");
    // Empty entries are not saved as empty: city and state become "--" and the ZIP code becomes 0.
    EXPECT_TRUE(SaveRegistrationDefaults(env.ctx, "", "", ""));
    EXPECT_EQ(env.settingsLine(6), "City=--");
    EXPECT_EQ(env.settingsLine(8), "State=--");
    EXPECT_EQ(env.settingsLine(12), "ZipCode=0");
}

TEST(ConfigOptions, SkipEMailAddressesCodes) {
    struct Case {
        // True means that this kind of print is left out for families with an address.
        bool labels, statements;
        const char* code;
        const char* text;
    };
    // The first digit is for labels, 1 to skip and 2 to print; the second is for statements, 1 to
    // skip and 0 to print. Skipping statements alone therefore gives 21.
    const Case cases[] = {
        {true, false, "10",
         "Brelvano will NOT print Mailing Labels for students/families with E-Mail Addresses."},
        {true, true, "11",
         "Brelvano will NOT print Mailing Labels for students/families with E-Mail Addresses.\r\n"
         "Also, it will NOT print Statements for students/families with E-Mail Addresses."},
        {false, false, "20",
         "Brelvano will print Mailing Labels and Statements for students/families with E-Mail "
         "Addresses."},
        {false, true, "21",
         "Brelvano will NOT print Statements for students/families with E-Mail Addresses."},
    };
    for (const Case& c : cases) {
        ConfigEnv env;
        env.fakes.dialogs.expectMessage("Configuration Set", Answer::OK, c.text);
        EXPECT_TRUE(SaveSkipEMailAddresses(env.ctx, c.labels, c.statements));
        // Compares the whole text. The message for code 10 is the beginning of the one for 11, so
        // a match on the beginning could not tell them apart.
        EXPECT_EQ(env.fakes.dialogs.shown().back().text, c.text);
        EXPECT_EQ(env.slot(15), c.code);
        EXPECT_EQ(env.settingsLine(71), c.code);
        // Turns the code back into the two check boxes, so that saving and reading must agree on
        // all four codes.
        const SkipEMailChecks back = SkipEMailChecksFor(c.code);
        EXPECT_EQ(back.labels, c.labels) << c.code;
        EXPECT_EQ(back.statements, c.statements) << c.code;
    }
}

TEST(ConfigOptions, PhoneLabels) {
    ConfigEnv env;
    env.slot(13) = "Phone 1   Phone 2   Phone 3   ";
    // Counts the signals. The lambda is called directly when the signal is emitted, so the count
    // is up to date once SavePhoneLabels returns.
    int told = 0;
    QObject::connect(&env.state, &ProgramState::phoneLabelsChanged, [&] { ++told; });
    env.fakes.dialogs.expectMessage("Phone Labels", Answer::OK,
                                    "You can not begin a label with a space.")
        .expectMessage("Phone Labels", Answer::OK, "You must make an entry in each text box.");
    // The dialogs are queued in the order of these two calls: first the label that starts with a
    // space, then the empty one.
    EXPECT_FALSE(SavePhoneLabels(env.ctx, "Home", " Work", "Cell"));
    EXPECT_FALSE(SavePhoneLabels(env.ctx, "Home", "Work", ""));
    EXPECT_EQ(env.fakes.dialogs.shown()[0].icon, platform::Icon::Critical);
    // A refused entry must leave no trace: no signal to listeners and no saved file.
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath(env.state)));

    env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
    EXPECT_TRUE(SavePhoneLabels(env.ctx, "Home", "Work Phone", "Cell"));
    // The slot holds three labels of ten characters each, filled up with blanks. "Work Phone" is
    // exactly ten long, so "Cell" follows it without a gap.
    EXPECT_EQ(env.slot(13), "Home      Work PhoneCell      ");
    EXPECT_EQ(env.settingsLine(67), "Home      Work PhoneCell      ");
    EXPECT_EQ(told, 1);
}

TEST(ConfigOptions, FontRemindersComeBackAndNothingElseChanges) {
    ConfigEnv env;
    // Builds a record whose fields are alike except for id and font, so the records before and
    // after can differ in the sign of the id alone.
    auto rec = [](int id, const char* font) {
        PrintFontRecord r;
        r.PrintJobId = static_cast<int16_t>(id);
        r.FontName = font;
        r.FontSize = 10;
        r.VerticalAdjust = -2;
        r.HorizontalAdjust = 3;
        return r;
    };
    const QString path = env.school.inData("LastFont.Dat");
    env.school.appendRecords<PrintFontRecord>(path, {rec(-7, "Arial"), rec(12, "Courier New"),
                                                     rec(-59, "Times New Roman")});
    // Negative ids become positive, -7 to 7 and -59 to 59, while 12 stays as it is. Comparing the
    // encoded bytes of the whole file also covers the order of the records and their other fields.
    QByteArray expected = rec(7, "Arial").encode() + rec(12, "Courier New").encode() +
                          rec(59, "Times New Roman").encode();
    env.fakes.dialogs.expectMessage("Font Reminder", Answer::OK,
                                    "Done!\r\n\r\nBrelvano will now remind you again of the "
                                    "previous font/font size you used.");
    EXPECT_TRUE(RestoreFontReminders(env.ctx));
    EXPECT_EQ(env.school.readFile(path), expected);
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath(env.state)));
}

TEST(ConfigOptions, ThemeFile) {
    ConfigEnv env;
    env.fakes.dialogs
        .expectMessage("Brelvano Configuration Message", Answer::OK,
                       "Thank you for setting this new operating system configuration.")
        .expectMessage("Brelvano Configuration Message");
    EXPECT_TRUE(SaveTheme(env.ctx, true));
    EXPECT_EQ(env.school.readFile(env.school.inData("Theme.ini")), "\"6xxxx\"\r\n");
    // The second save must replace the first, as the file then holds one quoted line and not two.
    EXPECT_TRUE(SaveTheme(env.ctx, false));
    EXPECT_EQ(env.school.readFile(env.school.inData("Theme.ini")), "\"5xxxx\"\r\n");
    EXPECT_EQ(env.state.config.ThemeCode, QString()); // until the next start
}

TEST(ConfigOptions, CardPasswordIsKeyedAndTheKeyOwnerOnly) {
    ConfigEnv env;
    const auto pw = DeriveCardEftPassword(env.ctx);
    // The password is optional and is dereferenced below, so the test has to stop here if there is
    // none.
    ASSERT_TRUE(pw);
    // The letter P and ten digits, eleven characters in all.
    EXPECT_TRUE(QRegularExpression("^P\\d{10}$").match(*pw).hasMatch()) << pw->toStdString();
    const QString key = CardKeyFilePath(env.state);
    EXPECT_EQ(QFileInfo(key).size(), 32);
    // All the rights of group and others in one mask; a single one of them set on the key file
    // fails the check.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(key).permissions() & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo(key).permissions() & QFileDevice::ReadOwner);
    // The same key gives the same password; another key or settings number another.
    EXPECT_EQ(DeriveCardEftPassword(env.ctx), pw);
    env.state.config.SystemSettingsNumber = 4712;
    EXPECT_NE(DeriveCardEftPassword(env.ctx), pw);
    env.state.config.SystemSettingsNumber = 4711;
    // A second environment has its own key file but the same number, 4711, so the difference in
    // the password comes from the key.
    ConfigEnv other;
    EXPECT_NE(DeriveCardEftPassword(other.ctx), pw);

    // A damaged key is reported, and nothing typed then opens the access.
    env.school.writeFile(key, "short");
    env.fakes.dialogs.expectMessage("Data File Problem", Answer::OK, "BVWCard.key");
    const auto none = DeriveCardEftPassword(env.ctx);
    EXPECT_FALSE(none);
    env.fakes.dialogs.expectMessage("Credit Card Access", Answer::OK,
                                    "You do NOT have EFT or Credit Card Access this session.");
    EXPECT_FALSE(CheckCardEftEntry(env.ctx, "", none));
}

TEST(ConfigOptions, CardPasswordShownOnceThenRightAndWrongEntries) {
    ConfigEnv env;
    // Access level 2 without card access; the last check shows that card entries leave the level
    // alone.
    env.state.setAccess(2, false);
    const auto pw = DeriveCardEftPassword(env.ctx);
    ASSERT_TRUE(pw);
    env.fakes.dialogs.expectMessage(
        "Credit Card Access PassWord", Answer::OK,
        "               Your Credit Card/EFT Access PassWord is: " + *pw +
            "\r\n\r\nIMPORTANT WARNING:\r\n   This is the ONLY time Brelvano will release this "
            "PassWord!!\r\n   Once you click Ok, Brelvano will never again release this PassWord "
            "to anyone!\r\n   Please write it down and keep it in a safe place!!\r\n\r\n(See Page "
            "5-23 in your User Manual.)");
    ShowCardEftPasswordOnce(env.ctx, *pw);
    EXPECT_EQ(env.fakes.dialogs.beeps(), 2);
    EXPECT_TRUE(env.state.config.CardPasswordShown);
    EXPECT_EQ(env.settingsLine(4), "C=4711");

    env.fakes.dialogs
        .expectMessage("Credit Card Access", Answer::OK,
                       "You have EFT and Credit Card Access this session.")
        .expectMessage("Credit Card Access", Answer::OK,
                       "You do NOT have EFT or Credit Card Access this session.");
    EXPECT_TRUE(CheckCardEftEntry(env.ctx, *pw, pw));
    EXPECT_TRUE(env.state.access.CardEftAccess);
    // The first ten of eleven characters: an entry that is merely the beginning of the password is
    // refused, and the refusal takes back the access granted just before.
    EXPECT_FALSE(CheckCardEftEntry(env.ctx, pw->left(10), pw));
    EXPECT_FALSE(env.state.access.CardEftAccess);
    EXPECT_EQ(env.state.access.AccessLevel, 2);
}
