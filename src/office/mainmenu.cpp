/*
 * Holds the main window's menu and button tables, decides whether a chosen item may run, and
 * supplies the window's texts, its exit questions and the last steps of its loading. A button
 * leads by name to a menu row, and PassMenuGuards reads that row's guard bits, operation and
 * texts, stopping at the first condition that is not met. Both ways out of the program go through
 * UploadReminder before asking their question, whose wording depends on the month.
 * FinishMainWindowLoad clears class lists before it counts students, because the count goes into
 * the monthly record. The steps share the program state, including the one student record buffer.
 */
#include "office/mainmenu.h"

#include "core/appcontext.h"
#include "core/data/recordanalysis.h"
#include "core/data/studentfile.h"
#include "core/data/transactionfile.h"
#include "core/files/datafileopener.h"
#include "core/files/layouts/monthlyrecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "income/eft.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace bv {

namespace {

using A = MenuAction;
using Op = Operation;

// Shared by the four items that send bulk e-mail; PassMenuGuards shows it when one of them is
// chosen in the practice year.
constexpr const char* kEMailPractice = "The practice year does not have E-Mail operations.";

// clang-format off
// Menu bar in order. Rows of one menu follow its row; a sub-menu's rows follow it.
const MenuItemDef kItems[] = {
    {"mnuFile", "", "&File", "", A::TopMenu, "", GuardNone, {}, {}, "", true},
    {"mnuBackUp", "mnuFile", "&BackUp && Restore", "", A::OpenDisabling, "frmBackUp"},
    {"mnuBackUpHelp", "mnuFile", " ^Help", "", A::Help, "", GuardNone, {}, help::BackUpAndRestore},
    {"mnuChangeActiveStudio", "mnuFile", "Change Acti&ve Location", "Ctrl+V", A::Own},
    {"mnuChangeActiveYear", "mnuFile", "Change Active &Year", "Ctrl+Y", A::Own},
    {"mnuAdANewStudio", "mnuFile", "&Add A New Location", "", A::Own},
    {"mnuRenameStudio", "mnuFile", "Re&name A Location", "", A::Own, "", NeedsLevel2, Op::RenameLocation},
    {"mnuNewYearOptions", "mnuFile", "Ne&w Year Options", "", A::OpenDisabling, "frmNewYear"},
    {"mnuDeleteYear", "mnuFile", "Delete A Year", "", A::Own, "", NeedsLevel2, Op::DeleteYear},
    {"mnuRenameAYear", "mnuFile", "Rename A Year", "", A::Own, "", NeedsLevel2, Op::RenameYear},
    {"mnuMinimize", "mnuFile", "&Minimize", "", A::Own},
    {"mnuPrinterSetup", "mnuFile", "&Printer Setup", "", A::Own},
    // The refresh recomputes tuition; it waits for that computation.
    {"mnuRefresh", "mnuFile", "&Refresh", "Shift+F5", A::Own},
    {"mnuExit2", "mnuFile", "E&xit", "", A::Own},
    {"mnuFileMenuHelp", "mnuFile", "&File Menu Help", "", A::Help, "", GuardNone, {}, help::MainWindowFileMenu},
    // F1 shows the same help as the Help menu's item, rather than nothing.
    {"mnuHelpHelp", "mnuFile", "Main Window &Help", "F1", A::Help, "", GuardNone, {}, help::AboutTheBrelvanoMainWindow, "", true},
    {"mnuChangeDataFilePath", "mnuFile", "Change Data File Path", "", A::Own, "", NeedsLevel2, Op::ChangeDataFilePath},
    {"mnuUpdateFilesInInstalledFilePath", "mnuFile", "Update Files in Installation Folder", "", A::Own, "", NeedsLevel2, Op::UpdateInstallationFiles},
    {"mnuHelpAbout", "mnuFile", "Ab&out Brelvano", "", A::OpenDisabling, "frmAbout"},
    {"mnuConfig", "mnuFile", "&Configuration", "", A::OpenDisabling, "frmConfigMain", GuardNone, {}, {}, "", true},

    {"mnuEMailOperations", "", "&E-Mail Operations", "", A::TopMenu, "", GuardNone, {}, {}, "", true},
    {"mnuEMailAllStudents", "mnuEMailOperations", "&All Students", "", A::Own, "", NotInPracticeYear | NeedsMailServer, {}, {}, kEMailPractice, true},
    {"mnuEMailStudentsHelp", "mnuEMailOperations", " ^Help", "", A::Help, "", GuardNone, {}, help::EMailAllStudents},
    {"mnuEMailStudentsByCode", "mnuEMailOperations", "All Students with a Common &Code", "", A::Own, "", NotInPracticeYear | NeedsMailServer, {}, {}, kEMailPractice},
    {"mnuEMailStudentsByCodeHelp", "mnuEMailOperations", " ^Help", "", A::Help, "", GuardNone, {}, help::EMailAllStudentsWithACommonCode},
    {"mnuEMailSeparator1", "mnuEMailOperations", "-", "", A::Nothing},
    {"mnuEMailStudentsInAClass", "mnuEMailOperations", "All Students in &One Specified Class", "", A::Own, "", NotInPracticeYear | NeedsMailServer, {}, {}, kEMailPractice},
    {"mnuEMailClassHelp", "mnuEMailOperations", " ^Help", "", A::Help, "", GuardNone, {}, help::EMailStudentsInAClass},
    {"mnuEMailMultipleClasses", "mnuEMailOperations", "All Students in &Several Specified Classes", "", A::Own, "", NotInPracticeYear | NeedsMailServer, {}, {}, kEMailPractice},
    {"mnuEMailMultipleClassesHELP", "mnuEMailOperations", " ^Help", "", A::Help, "", GuardNone, {}, help::BulkEMailToMultipleClasses},
    {"mnuEMailSeparator2", "mnuEMailOperations", "-", "", A::Nothing},
    {"mnuDeleteEMails", "mnuEMailOperations", "&Delete E-Mails", "", A::SubMenu},
    {"mnuDeleteBulkSentEMails", "mnuDeleteEMails", "Delete &Bulk Sent E-Mails", "", A::Own, "", NeedsLevel2, Op::DeleteBulkSentEMails},
    {"mnuDeleteIndividualSentEMails", "mnuDeleteEMails", "Delete &Individual Sent E-Mails", "", A::Own, "", NeedsLevel2, Op::DeleteIndividualSentEMails},
    {"mnuEmptyImapLogFile", "mnuDeleteEMails", "&Empty imap.log File", "", A::Own},
    {"mnuEMailSeparator3", "mnuEMailOperations", "-", "", A::Nothing},
    {"mnuReceiveEMail", "mnuEMailOperations", "&Receive E-Mail", "Ctrl+E", A::OpenAsMain, "frmReceiveEMail", NeedsLevel2 | NeedsPopServer | NeedsStudents, Op::ReceiveEMail},
    {"mnuHelpReceiveEMail", "mnuEMailOperations", " ^ Help", "", A::Help, "", GuardNone, {}, help::ReceiveDisplayDeleteReplyToEMail},
    {"mnuEMailSeparator4", "mnuEMailOperations", "-", "", A::Nothing},
    {"mnuOtherEMailOperations", "mnuEMailOperations", "O&ther E-Mail Operations", "", A::Own},

    {"mnuGoTo", "", "&GoTo", "", A::TopMenu, "", GuardNone, {}, {}, "", true},
    {"mnuSRD", "mnuGoTo", "&Student Record Display", "F5", A::StudentWindow, "frmSRD"},
    {"mnuFRD", "mnuGoTo", "&Family Record Display", "F6", A::FamilyWindow, "frmFRD"},
    {"mnuImportData", "mnuGoTo", "Import Data &1", "", A::Own, "", NeedsLevel2, Op::ImportData1},
    {"mnuImportDataHelp", "mnuGoTo", " ^Help", "", A::Help, "", GuardNone, {}, help::ImportData1IntoBrelvano},
    {"mnuImportData2", "mnuGoTo", "Import Data &2", "", A::Own, "", NeedsLevel2, Op::ImportData2},
    {"mnuImportData2Help", "mnuGoTo", " ^Help", "", A::Help, "", GuardNone, {}, help::ImportData2IntoBrelvano},
    {"mnuAlarmClock", "mnuGoTo", "Alarm Cloc&k", "Ctrl+K", A::Own},
    {"mnuApportion", "mnuGoTo", "Apport&ion", "Ctrl+I", A::OpenAsMain, "frmApportion1", NeedsOneTransaction},
    {"mnuCalculator", "mnuGoTo", "Calc&ulator", "Ctrl+U", A::OpenModal, "frmCalc"},
    {"mnuCodes", "mnuGoTo", "C&odes", "", A::OpenDisabling, "frmCode"},
    {"mnuGlobalTuitionChange", "mnuGoTo", "&Global Tuition Change", "", A::OpenAsMain, "frmTuitionChange", NeedsStudents},
    {"mnuLabels", "mnuGoTo", "La&bels", "Ctrl+B", A::OpenAsMain, "frmLabels", NeedsStudents},
    {"mnuReminder", "mnuGoTo", "Re&minder", "", A::OpenDisabling, "frmReminder"},
    {"mnuQuery", "mnuGoTo", "&Query", "Ctrl+Q", A::OpenAsMain, "frmQuery", NeedsStudents},
    {"mnuSetRegistrationNumbers", "mnuGoTo", "Set Registration Numbers", "", A::Own},
    {"mnuClasses", "mnuGoTo", "   &Classes", "Ctrl+C", A::OpenAsMain, "frmClasses"},
    {"mnuAR", "mnuGoTo", "   &AR (Accounts Receivable)", "Ctrl+A", A::OpenAsMain, "frmAR", NeedsStudents},
    {"mnuLedgers", "mnuGoTo", "   &Ledgers", "Ctrl+L", A::OpenAsMain, "frmAuditLedgers", NeedsTwoTransactions},
    {"mnuPosting", "mnuGoTo", "   Income Categories/&Posting", "Ctrl+P", A::OpenPosting, "frmIncomeCat"},
    {"mnuAttendance", "mnuGoTo", "   Atte&ndance", "Ctrl+N", A::OpenAsMain, "frmAttend", NeedsStudents},
    {"mnuLists", "mnuGoTo", "   Lis&ts", "Ctrl+T", A::OpenAsMain, "frmLists", NeedsStudents},
    {"mnuRecital", "mnuGoTo", "   &Recital", "Ctrl+R", A::OpenAsMain, "frmRecital", NeedsStudents},

    {"mnuIncome", "", "&Income", "", A::TopMenu, "", GuardNone, {}, {}, "", true},
    {"mnuGlobalCreditCardPayments", "mnuIncome", "&1 Automatic Credit Card Payment", "", A::SubMenu},
    {"mnuCheckExpirationDates", "mnuGlobalCreditCardPayments", "&1 Check Expiration Dates", "", A::Own, "", NotInPracticeYear | NeedsCardAccess, Op::CheckExpirationDates, {}, "The practice year does not have the Automatic Credit Card Payment operation."},
    {"mnuHelpCheckExpirationDates", "mnuGlobalCreditCardPayments", " ^Help", "", A::Help, "", GuardNone, {}, help::CheckingCreditCardExpirationDates},
    // Its warning and the card right come before the posting window opens.
    {"mnuPostCreditCardPayments", "mnuGlobalCreditCardPayments", "&2 Post Global Credit Card Payments", "", A::Own, "frmGlobalCreditCards", NotInPracticeYear, Op::PostCreditCardPayments, {}, "The practice year does not have the Automatic Credit Card Payment operation."},
    {"mnuPrintDailyCCTransactionReport", "mnuGlobalCreditCardPayments", "Print A Daily CC Transaction Report", "", A::Disabled},
    {"mnuHelpPostCreditCardPayments", "mnuGlobalCreditCardPayments", " ^Help", "", A::Help, "", GuardNone, {}, help::PostAutomaticCreditCardPayments},
    {"mnuDisplayAutomaticCreditCardPaymentList", "mnuGlobalCreditCardPayments", "&3 Display Automatic Credit Card Payment List", "", A::Own, "", NotInPracticeYear | NeedsCardAccess, Op::DisplayCreditCardList, {}, "The practice year does not have the Automatic Credit Card Payment operation."},
    {"mnuPrintListOfCreditCards", "mnuGlobalCreditCardPayments", "&4 Print Automatic Credit Card Payment List", "", A::Own, "", NotInPracticeYear | NeedsCardAccess, Op::PrintCreditCardList, {}, "The practice year does not have the Automatic Credit Card Payment operation."},
    {"mnuRemoveAllFromACCPL", "mnuGlobalCreditCardPayments", "&5 Remove All Students && Families from ACCPL", "", A::Own, "", NeedsCardAccess, Op::RemoveAllFromCardList},
    {"mnuListAllCCclients", "mnuGlobalCreditCardPayments", "&6 List All Credit Card Clients", "", A::Own, "", NotInPracticeYear | NeedsCardAccess, Op::ListAllCardClients, {}, "The practice year does not have the Automatic Credit Card Payment operation."},
    {"mnuHelpPrintCreditCardList", "mnuGlobalCreditCardPayments", " ^Help", "", A::Help, "", GuardNone, {}, help::AboutGlobalCreditCardPayments},
    {"mnuMostRecentRestorePoint", "mnuGlobalCreditCardPayments", "&7 Go Back to Most Recent Restore Point", "", A::Own, "", NeedsCardAccess, Op::PostCreditCardPayments},
    {"mnuHelpGeneralPostCreditCardPayments", "mnuGlobalCreditCardPayments", " ^Help", "", A::Help, "", GuardNone, {}, help::OverviewOfGlobalCreditCardPayments},
    {"mnuEFToperations", "mnuIncome", "&2 EFT Operations", "Ctrl+F3", A::OpenAsMain, "frmEFT", NotInPracticeYear | NeedsCardAccess | NeedsStudents, Op::EftOperations, 0, 0, "", "The practice year does not have the EFT operation."},
    {"mnuEFTHelp", "mnuIncome", " ^Help", "", A::Help, "", GuardNone, {}, help::ElectronicFindsTransferOperationsEFT},
    {"mnuGlobalAdjustment", "mnuIncome", "&3 Global Adjustment", "", A::OpenAsMain, "frmAdjustAll", NeedsStudents},
    {"mnuIncomeDate", "mnuIncome", "Income &Date", "Ctrl+D", A::Own, "frmSelectDate"},
    {"mnuNonStudent", "mnuIncome", "&4 Non-Student Income", "", A::OpenAsMain, "frmNonStudent"},
    {"mnuCalendarYearReceipts", "mnuIncome", "&5 Calendar Year Receipts", "", A::OpenDisabling, "frmStudentFamilyReceipts"},

    {"mnuExit1", "", "E&xit", "", A::Own, "", GuardNone, {}, {}, "", true},
    {"mnuMainHelp", "", "&Help", "", A::TopMenu},
    {"mnuHelpMainWindow", "mnuMainHelp", "Main Window &Help", "", A::Help, "", GuardNone, {}, help::AboutTheBrelvanoMainWindow, "", true},
    {"mnuAboutBrelvano", "mnuMainHelp", "&About Brelvano", "", A::OpenDisabling, "frmAbout"},
    {"mnu0000Help", "", "   &0000-00 Help", "", A::Own},
};

// The last field must match the name of a row in kItems, which holds the action and guards; a
// misspelt name would make FindMainMenuItem return null. The tips repeat shortcut keys set in that
// table, so a changed shortcut has to be changed here too.
const MenuButtonDef kButtons[9] = {
    {"Classes", " Ctrl+C ", "mnuClasses"},
    {"SRD", " F5 ", "mnuSRD"},
    {"FRD", " F6 ", "mnuFRD"},
    {"AR", " Accounts Receivable - Ctrl+A ", "mnuAR"},
    {"Ledgers", " Audits And Ledgers - Ctrl+L ", "mnuLedgers"},
    {"Posting", " Posting & Income Categories - Ctrl+P ", "mnuPosting"},
    {"Attendance", " Ctrl+N ", "mnuAttendance"},
    {"Lists", " Ctrl+T ", "mnuLists"},
    {"Recital", " Ctrl+R ", "mnuRecital"},
};
// clang-format on

QString lines(std::initializer_list<QString> parts) {
    // An empty part gives a blank line: "a", "", "b" becomes "a", a blank line, then "b". No line
    // break follows the last part.
    return QStringList(parts).join(QStringLiteral("\r\n"));
}

} // namespace

std::span<const MenuItemDef> MainMenuItems() {
    // The view refers to a constant table that lasts as long as the program, so callers may keep
    // it and pointers to its rows.
    return kItems;
}

const MenuItemDef* FindMainMenuItem(const QString& name) {
    // Names are compared exactly, including case, and an unknown name gives null, which the caller
    // has to check. The pointer refers to the table row itself and must not be freed.
    for (const MenuItemDef& d : kItems) {
        if (name == QLatin1String(d.name))
            return &d;
    }
    return nullptr;
}

std::span<const MenuButtonDef, 9> MainMenuButtons() {
    // The count of nine is part of the return type, so adding or removing a button means changing
    // the array size, this function and its declaration together.
    return std::span<const MenuButtonDef, 9>(kButtons);
}

bool PassMenuGuards(AppContext& ctx, const MenuItemDef& item, const MenuGuardHooks& hooks) {
    // The checks run in a fixed order and the first failure returns false, so the user sees one
    // refusal at a time. An item with no guard bits set passes them all. The order shows in use:
    // in the practice year a bulk e-mail item is refused for the year before its mail server is
    // looked at.
    const unsigned g = item.guards;
    if ((g & NotInPracticeYear) && IsPracticeYear(ctx.state)) {
        // The row's own text is the body of the box, so a row with NotInPracticeYear needs its
        // practiceYearText filled in.
        ctx.dialogs().message(QStringLiteral("Practice Year Problem"),
                              QString::fromLatin1(item.practiceYearText));
        return false;
    }
    // Both access guards hand the row's operation to requireAccess, which decides from it. A row
    // with either bit therefore needs the right operation as well. No message is added here on
    // refusal.
    if ((g & NeedsLevel2) && !requireAccess(ctx, item.operation))
        return false;
    if ((g & NeedsCardAccess) && !requireAccess(ctx, item.operation))
        return false;
    // A hook, when given, takes the place of the stored setting. It is called before the guard bit
    // is tested, so it also runs for items that need no POP server and should not have side
    // effects.
    const bool popServerSet = hooks.popServerSet ? hooks.popServerSet()
                                                 : !IsZeroSetting(ctx.state.mail.PopServer);
    if ((g & NeedsPopServer) && !popServerSet) {
        ctx.dialogs().message(
            QStringLiteral("Brelvano E-Mail Problem"),
            lines({QStringLiteral("You have not configured Brelvano to receive E-Mail."), QString(),
                   QStringLiteral("To do so, go to Configuration, then click the E-Mail tab.")}),
            Icon::Critical);
        return false;
    }
    // As with the POP server, a hook takes precedence and is called whether or not the item sends
    // mail. The stored value counts as set when it is not empty, whereas the POP server is tested
    // with IsZeroSetting.
    const bool mailServerSet = hooks.mailServerSet ? hooks.mailServerSet()
                                                   : !ctx.state.mail.MailServer.isEmpty();
    if ((g & NeedsMailServer) && !mailServerSet) {
        ctx.dialogs().message(
            QStringLiteral("Brelvano E-Mail Problem"),
            lines({QLatin1String(item.name) == QLatin1String("mnuEMailStudentsByCode")
                       ? QStringLiteral("You have not configured Brelvano to send E-Mail.")
                       : QStringLiteral("You have not configured Brelvano to send E-Mails."),
                   QString(),
                   QStringLiteral("To do so, go to Configuration, then click the E-Mail tab.")}),
            Icon::Critical);
        return false;
    }
    // Uses the student count already in the state; unlike the transactions below, no file is
    // opened for it.
    if ((g & NeedsStudents) && ctx.state.files.StudentCount <= 0) {
        NoRecordsMessage(ctx);
        return false;
    }
    // The transaction file is opened only for items that need its count, and the count must be
    // read after the opening. With exactly one transaction Apportion passes and Ledgers is
    // refused; with none both are refused.
    if (g & (NeedsOneTransaction | NeedsTwoTransactions)) {
        // A damaged file is reported by the opening; its whole records still count.
        OpenTransFile(ctx);
        const int count = ctx.state.files.TransactionCount;
        if ((g & NeedsOneTransaction) && count < 1) {
            DataEntryProblem(ctx, lines({QStringLiteral("You have no income transactions, so"),
                                         QStringLiteral("that Window is unavailable.")}));
            return false;
        }
        if ((g & NeedsTwoTransactions) && count < 2) {
            // This refusal asks for a beep in its MessageSpec and has no icon, unlike the one for
            // a single missing transaction, which goes through DataEntryProblem.
            ctx.dialogs().message(MessageSpec{
                QStringLiteral("Income Ledgers Window"),
                QStringLiteral("You do not have enough Income Transactions to open this Window."),
                Icon::None, Buttons::OK, 1, /*beep=*/true});
            return false;
        }
    }
    return true;
}

// --- texts -------------------------------------------------------------------

bool IsPracticeYear(const ProgramState& state) {
    // The practice year is known by its exact name alone; the guards, PracticeYearMessage and any
    // other caller rely on that one spelling.
    return state.folders.CurrentYear == QLatin1String("0000-00");
}

namespace {
QString locationName(const ProgramState& state) {
    // Locations are numbered from 1 and the list from 0, so location 3 is entry 2. Number 0 or one
    // past the end of the list gives an empty name instead of an invalid access.
    const int i = state.folders.CurrentLocation - 1;
    if (i >= 0 && i < state.config.LocationNames.size())
        return state.config.LocationNames.at(i);
    return QString();
}
} // namespace

QString MainWindowCaption(const ProgramState& state) {
    QString caption =
        QStringLiteral("Brelvano Student Operations for ") + state.folders.CurrentYear;
    // Location 1 is left out of the caption. Location 2 named "North" in year 0000-00 gives
    // "Brelvano Student Operations for 0000-00 - North". A location without a name in the list
    // leaves the dash with nothing after it.
    if (state.folders.CurrentLocation != 1)
        caption += QStringLiteral(" - ") + locationName(state);
    return caption;
}

QString UseByText(const ProgramState& state) {
    // Unlike the caption, this names the location even when it is number 1, and puts it before the
    // year.
    return locationName(state) + QStringLiteral(" - ") + state.folders.CurrentYear;
}

QString ClockText(const QDateTime& now) {
    // Date and time are both taken from the one value passed in, so they can't fall on different
    // sides of midnight.
    const QDate d = now.date();
    const QTime t = now.time();
    const QString longDate = legacy::dayName(d.dayOfWeek()) + QStringLiteral(", ") +
                             legacy::formatDate(d, QStringLiteral("mmmm d, yyyy"));
    // Hours 0 and 12 both leave remainder 0 and must show as 12: 0:05:09 becomes "12:05:09 AM",
    // 12:05:09 becomes "12:05:09 PM" and 13:05:09 becomes "1:05:09 PM". The hour is not padded;
    // minutes and seconds are padded to two digits.
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    const QString time = QStringLiteral("%1:%2:%3 %4")
                             .arg(h12)
                             .arg(t.minute(), 2, 10, QLatin1Char('0'))
                             .arg(t.second(), 2, 10, QLatin1Char('0'))
                             .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    // Fifteen blanks set the time apart from the date within the one text.
    return longDate + QString(15, QLatin1Char(' ')) + time;
}

QString AccessLevelText(const ProgramState& state) {
    // Any level other than 1 is shown as Level 2.
    return state.access.AccessLevel == 1 ? QStringLiteral(" You Have Level 1 Access ")
                                         : QStringLiteral(" You Have Level 2 Access ");
}

QString CardAccessText(const ProgramState& state) {
    // The ampersand is doubled because Qt labels and buttons can take a single one as the mark of
    // a shortcut letter, as the menu captions also do.
    return state.access.CardEftAccess ? QStringLiteral(" EFT && Credit Card Access ")
                                      : QStringLiteral(" No EFT/Credit Card Access ");
}

void PracticeYearMessage(AppContext& ctx) {
    // Does nothing outside the practice year, so it can be called without testing the year first.
    if (!IsPracticeYear(ctx.state))
        return;
    const QString text = lines(
        {QStringLiteral(
             "You are in The Brelvano Tutorial - The Practice Year.  The students, families, "
             "income, etc in this year (0000-00) are all fictional.  This is where you can "
             "practice Brelvano (See Chapter 3), or where you can test operations before you "
             "use them on your actual data files."),
         QString(),
         QStringLiteral(
             "When you have finished practicing Brelvano, you should make your own year to "
             "hold your own students, families, income, etc.  To make your own year, please "
             "see Page 2-7."),
         QString(),
         QStringLiteral(
             "If you have already created your year, you can access it by clicking File, then "
             "Change Active Year.")});
    ctx.dialogs().message(MessageSpec{QStringLiteral("Help - Active Year is 0000-00"), text,
                                      Icon::None, Buttons::OK, 1, /*beep=*/true});
}

void AccessLevelInfo(AppContext& ctx) {
    // Explains the access label only; it neither reads nor changes the user's level.
    ctx.dialogs().message(
        QStringLiteral("PassWord Level"),
        lines({QStringLiteral("Tells you what Security Level you have - Level 1 or Level 2."),
               QString(),
               QStringLiteral("With Level 2 you can perform monthly and special audits;"),
               QStringLiteral("view total Accounts Receivable amount; access Master"),
               QStringLiteral("Income Ledgers and an Income Analysis; print an Income"),
               QStringLiteral("Spreadsheet.  You also have access to Expenses/Payroll.")}));
}

void CardAccessInfo(AppContext& ctx) {
    // Gives the same explanation whatever the current right is, and changes nothing.
    ctx.dialogs().message(
        QStringLiteral("Credit Card Access"),
        lines({QStringLiteral("Tells if you have EFT and Credit Card Access."), QString(),
               QStringLiteral(
                   "If you do, then you can access student and family EFT and credit card data,"),
               QStringLiteral("and can post payments to the ACCPL and the EFT List."), QString(),
               QStringLiteral("If not, then that data is not available to you.")}));
}

// --- the exit ------------------------------------------------------------------

namespace {
const QString kExitTitle = QStringLiteral("Exit Brelvano Student Operations");
// Ends with two line breaks, so the monthly text that follows starts after a blank line.
const QString kSessionEnds = QStringLiteral("This will end your Brelvano Student session.\r\n\r\n");
} // namespace

bool UploadReminderDue(AppContext& ctx) {
    // The date is compared as text, so UploadDate has to be stored in the very same "mm-dd-yyyy"
    // layout. An empty one means nothing is due. The day's upload file must exist as well, so once
    // it is gone the reminder stops even if the date still matches.
    const QString& upload = ctx.state.config.UploadDate;
    const QDate today = ctx.clock().today();
    return !upload.isEmpty() && upload == legacy::formatDate(today, QStringLiteral("mm-dd-yyyy")) &&
           UploadFileOfDayExists(ctx.state, today);
}

void UploadReminder(AppContext& ctx) {
    if (!UploadReminderDue(ctx))
        return;
    // A reference to the setting in the state, so clear() below changes that setting and not a
    // copy.
    QString& upload = ctx.state.config.UploadDate;
    const QString text = lines(
        {QStringLiteral("You created a Credit Card or EFT Transaction file today.  Don't forget to "
                        "upload it."),
         QString(),
         QStringLiteral(
             "After uploading the file to SPS, be sure to delete it from your computer!  There "
             "is a Copy of that file with the sensitive client account information encrypted "
             "for security."),
         QString(),
         QStringLiteral("Do you want Brelvano to continue to remind you about this today.")});
    const Answer a = ctx.dialogs().message(MessageSpec{QStringLiteral("Security Reminder"), text,
                                                       Icon::Critical, Buttons::YesNo, 1, true});
    // Only No ends the reminders: ToUpload.txt is removed and the date emptied, which makes
    // UploadReminderDue false from then on. Any other answer changes nothing, so the question
    // returns at the next exit while it is still due.
    if (a == Answer::No) {
        QFile::remove(resolveCase(ctx.state.folders.DataRoot, QStringLiteral("ToUpload.txt")));
        upload.clear();
    }
}

MessageSpec ExitMessage(int month) {
    // Starts as an information box with OK and Cancel; the cases below change the icon and fill in
    // the text. The title and the buttons stay the same for every month, and ConfirmExit relies on
    // OK meaning yes.
    MessageSpec m{kExitTitle, QString(), Icon::Information, Buttons::OKCancel, 1, false};
    // February and August get the critical icon, the remaining even months an exclamation mark,
    // and the odd months keep the information icon. A number outside 1 to 12 also ends in the
    // default, so the text is never empty.
    switch (month) {
    case 2:
    case 8:
        m.icon = Icon::Critical;
        m.text =
            kSessionEnds +
            lines({QStringLiteral("PLEASE, be sure you remember to BackUp your data files daily!"),
                   month == 2
                       ? QStringLiteral("The five minutes it takes can save you hours & hours of "
                                        "frustration later.  It's not IF your computer crashes; "
                                        "it's WHEN your computer crashes.")
                       : QStringLiteral("The five minutes it takes can save you hours & hours of "
                                        "frustration later.\r\nIt's not IF your computer crashes; "
                                        "it's WHEN your computer crashes."),
                   QString(), QStringLiteral("We thank you very much!  Take care.")});
        break;
    case 4:
    case 6:
    case 10:
    case 12:
        m.icon = Icon::Exclamation;
        m.text =
            kSessionEnds +
            lines(
                {QStringLiteral("PLEASE, be sure you remember to BackUp daily!"),
                 QStringLiteral(
                     "The five minutes it takes can save you hours & hours of frustration later."),
                 QString(), QStringLiteral("We thank you very much!  Take care.")});
        break;
    default: // 1, 3, 5, 7, 9, 11
        m.text =
            kSessionEnds +
            lines({QStringLiteral("PLEASE, backup your data on a regular schedule!"),
                   QStringLiteral(
                       "It takes less than 5 minutes & can save you hours of frustration later."),
                   QString(), QStringLiteral("THANK YOU!")});
        break;
    }
    return m;
}

MessageSpec CloseMessage(int month) {
    // Starts as an exclamation box without a beep, which January, for example, keeps. March and
    // July raise it to the critical icon and add the beep.
    MessageSpec m{kExitTitle, QString(), Icon::Exclamation, Buttons::OKCancel, 1, false};
    // The stronger texts fall in odd months here and in even months in ExitMessage, so a given
    // month does not bring the critical icon in both. Even months and numbers out of range take
    // the default.
    switch (month) {
    case 3:
    case 7:
        m.icon = Icon::Critical;
        m.beep = true;
        m.text =
            kSessionEnds +
            lines({QStringLiteral(
                       "PLEASE, take precautions!  BackUp your data files and computer regularly!"),
                   QString(),
                   QStringLiteral("The five minutes it takes to backup can save you hours of "
                                  "frustration later!")});
        break;
    case 1:
    case 5:
    case 9:
    case 11:
        m.text =
            kSessionEnds +
            lines({QStringLiteral("PLEASE, remember to BackUp!  Don't become a statistic!"),
                   QString(), QStringLiteral("It takes less than five minutes,"),
                   QStringLiteral(
                       "and it will save you many hours of frustration some day in the future!")});
        break;
    default: // 2, 4, 6, 8, 10, 12
        m.text =
            kSessionEnds +
            lines(
                {QStringLiteral("PLEASE, don't forget about BackingUp!  It takes about 5 minutes."),
                 QString(),
                 QStringLiteral("Take 5 minutes now; save yourself hours of frustration later.")});
        break;
    }
    return m;
}

bool ConfirmExit(AppContext& ctx) {
    // Comes first and returns no answer, so whatever the user says about the upload, the exit
    // question still follows.
    UploadReminder(ctx);
    MessageSpec box;
    // A null AlarmTime means no alarm is set. When one is set, its warning replaces the monthly
    // backup text, so the user gets one question and not two. Cancel keeps the program open in
    // either case.
    if (!ctx.state.mainWindow.AlarmTime.isNull())
        box = MessageSpec{
            kExitTitle, QStringLiteral("Exiting Brelvano now will turn OFF your Alarm Time."),
            Icon::None, Buttons::OKCancel,
            1,          true};
    else
        box = ExitMessage(ctx.clock().today().month());
    return ctx.dialogs().message(box) == Answer::OK;
}

bool CloseReminder(AppContext& ctx) {
    // Follows the same order as ConfirmExit, but asks with CloseMessage and does not look at the
    // alarm.
    UploadReminder(ctx);
    return ctx.dialogs().message(CloseMessage(ctx.clock().today().month())) == Answer::OK;
}

// --- load steps ----------------------------------------------------------------

Flow ClearDeletedStudentClasses(AppContext& ctx) {
    ProgramState& s = ctx.state;
    // Record numbers start at 1, so the loop runs up to and including StudentCount; with no
    // students it does nothing.
    for (int n = 1; n <= s.files.StudentCount; ++n) {
        if (!GetStudent(s, n))
            continue; // a record that cannot be read: go on with the next
        // r refers to the shared buffer that GetStudent has just filled and that PutStudent, which
        // is given only the number, writes from. No other student may be read between the change
        // and the write, or the wrong record would be stored.
        StudentRecord& r = s.files.StudentRec;
        // The mark is a lower-case "t" as the first character of Codes; a capital "T" or a "t"
        // further on does not count. Records without it are not written.
        if (!r.Codes.startsWith(QLatin1Char('t')))
            continue;
        // Zeroes each class entry and leaves the other fields of the record as they were read.
        r.Classes.fill(0);
        // Ending the program is passed up at once, leaving the remaining records unprocessed;
        // those already written stay changed.
        if (PutStudent(ctx, n) == Flow::EndProgram)
            return Flow::EndProgram;
    }
    return Flow::Continue;
}

bool WriteMonthlyRecord(const QString& yearStudioFolder, int month, int activeStudents,
                        QString* error) {
    // The month is also the record number, so it must be from 1 to 12. This refusal sets no error
    // text, unlike the file failures below, and error itself may be null.
    if (month < 1 || month > 12)
        return false;
    TypedRecordFile<MonthlyRecord> file(
        resolveCase(yearStudioFolder, QStringLiteral("MonthlyRecord.dat")));
    if (!file.open(true)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Months never recorded before this one read as zero, as a gap in the file would.
    while (file.count() < month - 1) {
        // Record numbers start at 1, so 0 from add means that it failed. Returning here also keeps
        // the loop from running forever when the count can't grow.
        if (file.add(MonthlyRecord{}) == 0) {
            if (error)
                *error = file.errorString();
            return false;
        }
    }
    // Starts from the month's existing record, if there is one, so its other fields survive the
    // update. A month not yet recorded starts from a default record.
    MonthlyRecord r = file.get(month).value_or(MonthlyRecord{});
    // The field is 16 bits wide, so the count is limited before the cast: 40000 is stored as 32767
    // and -3 as 0. Casting first could turn a large count negative.
    r.ActiveStudents = static_cast<int16_t>(
        std::clamp(activeStudents, 0, static_cast<int>(std::numeric_limits<int16_t>::max())));
    if (!file.put(month, r)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool EnsureLastNumbersFile(const QString& dataRoot) {
    const QString path = resolveCase(dataRoot, QStringLiteral("LastNums.DAT"));
    // Must come before the opening, because WriteOnly would empty a file that already holds
    // numbers.
    if (QFileInfo::exists(path))
        return true;
    QFile f(path);
    // Opening for writing is enough to create the empty file; f closes it on leaving the function.
    return OpenDataFile(f, QIODevice::WriteOnly);
}

Flow FinishMainWindowLoad(AppContext& ctx) {
    ProgramState& s = ctx.state;
    // Runs before the count and the monthly record, and an EndProgram from it skips all the later
    // steps.
    if (ClearDeletedStudentClasses(ctx) == Flow::EndProgram)
        return Flow::EndProgram;
    s.handOver.HandOverValue = 750;
    // The field carries the count of active students only until it is set to 999 further down, so
    // whatever needs the count has to come between the two assignments.
    s.handOver.HandOverValue = CountRecords(s).activeStudents();
    // No month is recorded with no students from a student file that is missing.
    if (StudentFileRefusal(s).isEmpty())
        WriteMonthlyRecord(s.folders.YearStudioFolder, ctx.clock().today().month(),
                           s.handOver.HandOverValue);
    s.handOver.HandOverValue = 999;
    // The result is not used here either; the load continues whether or not the file could be
    // made.
    EnsureLastNumbersFile(s.folders.DataRoot);
    return Flow::Continue;
}

} // namespace bv
