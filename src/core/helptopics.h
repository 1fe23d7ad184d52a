/*
 * Ties each help title to a range of lines in one text file, so that a window names a constant and
 * no line numbers of its own. A caller passes one of the constants to ShowHelpTopic, while
 * OfficeHelpTopics gives the table as a span for code that goes through it. The constants stand in
 * ascending order of their first line, but the ranges may overlap, repeat or leave lines between
 * them. Nothing here ties the numbers to the text, so an edit that adds or removes lines in the
 * text file has to be followed by the same shift in this table.
 */
#pragma once

#include <QString>
#include <span>

namespace bv {

// A topic of a help file: its lines first to last, shown under the title. The
// topic's first line opens with its title; a range that windows show under
// several titles opens with a heading that names each. The windows cite help
// only through these tables.
struct HelpTopic {
    // Lines count from 1, where the first topic of the table starts; no constant below uses the
    // default 0. A line inserted into the text at 40 would make {30, 49} into {30, 50} and push
    // each range that starts after it down by one.
    int first = 0;
    // The last line belongs to the topic, so a range has last - first + 1 lines: {84, 85} is two
    // lines, and {1, 29} is followed by {30, 49} with no line shared or lost.
    int last = 0;
    // Not owned: copying a topic copies the pointer alone. The constants point at string literals,
    // which last as long as the program; a topic built on a temporary string's bytes would be left
    // with a dangling title.
    const char* title = "";
};

// Every topic of BV81Help.txt that a window of the office program shows.
// Some ranges share lines on purpose: 944-962 is one text for students and
// families, 1573-1595 leaves out the closing line of 1573-1596, 1677-1678 close
// one topic and open the next, 1679-1704 is read in the family and the student
// tuition topics, 1810-1828 serves both record windows, 2610-2617 and 2709-2717
// are read in two topics each (each opening with a sentence that names its
// title), and 3129-3160 is the short form of 3129-3188. The labels topic
// 652-683 goes on with line 684 and 1539-1550.
namespace help {
// clang-format off
inline constexpr HelpTopic MainWindowFileMenu{1, 29, "Main Window File Menu"};
inline constexpr HelpTopic AboutTheBrelvanoMainWindow{30, 49, "About the Brelvano Main Window"};
inline constexpr HelpTopic MakingAGlobalAdjustment{50, 61, "Making A Global Adjustment"};
inline constexpr HelpTopic PrintingStatementsForAll{62, 78, "Printing Statements for All"};
inline constexpr HelpTopic AStatementForOneFamily{84, 85, "A Statement for One Family"};
inline constexpr HelpTopic AStatementForOneStudent{86, 87, "A Statement for One Student"};
inline constexpr HelpTopic StatementsYOUSELECT{88, 104, "Statements - YOU SELECT"};
inline constexpr HelpTopic StatementsFromSNToSN{105, 127, "Statements - From . . . [SN] to . . . (SN)"};
inline constexpr HelpTopic PrintStatementsByCode{128, 141, "Print Statements by Code"};
inline constexpr HelpTopic SelectingCategories{142, 150, "Selecting Categories"};
inline constexpr HelpTopic StatementsForCheckBoxes{151, 167, "Statements for Check Boxes . . ."};
inline constexpr HelpTopic PrintingAnAttendanceRoster{176, 191, "Printing An Attendance Roster"};
inline constexpr HelpTopic MarkingClassAttendance{193, 229, "Marking Class Attendance"};
inline constexpr HelpTopic SendingOutStatements{230, 250, "Sending Out Statements"};
inline constexpr HelpTopic PostingAnAdjustment{251, 268, "Posting An Adjustment"};
inline constexpr HelpTopic PrintingRecordAndScheduleCards{269, 303, "Printing Record and Schedule Cards"};
inline constexpr HelpTopic ChangingACharge{304, 317, "Changing A Charge"};
inline constexpr HelpTopic ChangingANonStudentPayment{318, 340, "Changing A Non-Student Payment"};
inline constexpr HelpTopic ChangingAPayment{341, 367, "Changing A Payment"};
inline constexpr HelpTopic PostingAnIndividualCharge{368, 384, "Posting An Individual Charge"};
inline constexpr HelpTopic UserDefinedConfigurationSettings{386, 410, "User-Defined Configuration Settings"};
inline constexpr HelpTopic RegisteringANewFamily{411, 434, "Registering A New Family"};
inline constexpr HelpTopic TransferingAFamily{435, 456, "Transfering A Family"};
inline constexpr HelpTopic TransferingAStudent{457, 478, "Transfering A Student"};
inline constexpr HelpTopic CopyingFRDFamilyData{479, 481, "Copying FRD Family Data"};
inline constexpr HelpTopic CreatingAndNamingIncomeCategories{482, 501, "Creating and Naming Income Categories"};
inline constexpr HelpTopic AboutToPostToCheckBoxes{527, 550, "About to Post to . . . Check Boxes"};
inline constexpr HelpTopic PostingToStudentsWithACommonCode{552, 561, "Posting to Students with a Common Code"};
inline constexpr HelpTopic PostingToStudentsFamiliesInAClass{562, 578, "Posting To Students / Families In A Class"};
// PostingToTheLATEFEECategory carries the same title over other lines, 1495 to 1515. A title does
// not identify a topic, so a lookup by title could find either; tell them apart by constant or by
// range.
inline constexpr HelpTopic LateFeeRunNotice{579, 587, "Posting to the LATE FEE Category"};
inline constexpr HelpTopic ExportAnIncomeGridToTheClipboard{588, 600, "Export An Income Grid to The Clipboard"};
inline constexpr HelpTopic ExportAnIncomeGridToATextFile{612, 624, "Export An Income Grid To A Text File"};
inline constexpr HelpTopic CalendarTaxYearReport{625, 651, "Calendar (Tax) Year Report"};
inline constexpr HelpTopic MailingAndOtherLabels{652, 683, "Mailing and Other Labels"};
inline constexpr HelpTopic DisplayingTheMasterStudentList{697, 706, "Displaying the Master Student List"};
inline constexpr HelpTopic ExportingTheStudentDataToClipBoard{717, 746, "Exporting the Student Data To ClipBoard"};
inline constexpr HelpTopic TransferingDataFromYearToYear{747, 777, "Transfering Data from Year to Year"};
inline constexpr HelpTopic EnteringAPayment{778, 802, "Entering A Payment"};
inline constexpr HelpTopic IncomeCategoryAnalysis{825, 848, "Income Category Analysis"};
inline constexpr HelpTopic ManagingYourRecital{849, 876, "Managing Your Recital"};
inline constexpr HelpTopic RecitalListsAndLabels{877, 890, "Recital Lists and Labels"};
inline constexpr HelpTopic BrelvanoReminder{892, 918, "Brelvano Reminder"};
// The title ends with a space, and TitleText keeps it: a comparison with the same words without
// the space fails.
inline constexpr HelpTopic RegisteringANewStudent{919, 935, "Registering A New Student "};
// This range is written out twice, here and in the next constant. A change to one has to be made
// in the other, or students and families get different text.
inline constexpr HelpTopic DeletingStudents{944, 962, "Deleting Students"};
inline constexpr HelpTopic DeletingFamilies{944, 962, "Deleting Families"};
inline constexpr HelpTopic RefreshingTheSRD{963, 973, "Refreshing the SRD"};
inline constexpr HelpTopic UnDoAnEditingMistake{974, 986, "UnDo An Editing Mistake"};
inline constexpr HelpTopic CopyingSRDData{987, 990, "Copying SRD Data"};
inline constexpr HelpTopic PrintingYourRecitalTickets{991, 1012, "Printing Your Recital Tickets"};
inline constexpr HelpTopic IncomePostingDate{1013, 1040, "Income Posting Date"};
// The widest gap of the table lies before this topic: the previous one ends at 1040, which leaves
// the 338 lines from 1041 to 1378 outside every range.
inline constexpr HelpTopic EnteringMeasurementsForAClass{1379, 1397, "Entering Measurements for A Class"};
inline constexpr HelpTopic CreatingALATEFEECategory{1398, 1429, "Creating A LATE FEE Category"};
inline constexpr HelpTopic Birthdays{1430, 1453, "Birthdays"};
inline constexpr HelpTopic DeletingAGlobalPosting{1454, 1494, "Deleting A Global Posting"};
inline constexpr HelpTopic PostingToTheLATEFEECategory{1495, 1515, "Posting to the LATE FEE Category"};
inline constexpr HelpTopic PrintingStatementsForAClass{1517, 1538, "Printing Statements for A Class"};
inline constexpr HelpTopic GlobalPosting{1551, 1572, "Global Posting"};
// This and the next constant have the same title and first line, and differ only in the last. An
// edit inside the text moves both ends together, so they stay one line apart.
inline constexpr HelpTopic AboutStudentPicturesSetting{1573, 1595, "About Student Pictures"};
inline constexpr HelpTopic AboutStudentPictures{1573, 1596, "About Student Pictures"};
inline constexpr HelpTopic ClassRosters{1597, 1621, "Class Rosters"};
inline constexpr HelpTopic MakingAnASCIITextFileClipboardTabFile{1622, 1633, "Making an ASCII Text File/Clipboard Tab File"};
inline constexpr HelpTopic TwoWaysToAddAStudentToAClass{1634, 1650, "Two Ways to Add a Student to a Class"};
inline constexpr HelpTopic ClassListConfiguration{1651, 1660, "Class List Configuration"};
inline constexpr HelpTopic TwoWaysToAddAStudentToAFamily{1662, 1678, "Two Ways to Add a Student to a Family"};
inline constexpr HelpTopic FamilyTuitionFieldReminder{1677, 1704, "Family Tuition Field Reminder"};
inline constexpr HelpTopic TheStudentTuitionField{1679, 1707, "The Student Tuition Field"};
inline constexpr HelpTopic StudentTuitionFieldReminder{1679, 1707, "Student Tuition Field Reminder"};
inline constexpr HelpTopic SelectingPrinterFontsAndFontSizes{1710, 1741, "Selecting Printer Fonts and Font Sizes"};
inline constexpr HelpTopic AddingManyStudentsToAClassAtOneTime{1742, 1768, "Adding Many Students to A Class At One Time"};
inline constexpr HelpTopic TheStudentFamilyAccountLedger{1769, 1784, "The Student / Family Account Ledger"};
inline constexpr HelpTopic AboutFamiliesTheFRD{1785, 1809, "About Families - the FRD"};
inline constexpr HelpTopic AutomaticCreditCardPaymentSRD{1810, 1828, "Automatic Credit Card Payment (SRD)"};
inline constexpr HelpTopic AutomaticCreditCardPaymentFRD{1810, 1828, "Automatic Credit Card Payment (FRD)"};
inline constexpr HelpTopic AboutGlobalCreditCardPayments{1829, 1844, "About Global Credit Card Payments"};
inline constexpr HelpTopic CheckingCreditCardExpirationDates{1845, 1850, "Checking Credit Card Expiration Dates"};
inline constexpr HelpTopic StudentRecordDisplaySRD{1879, 1901, "Student Record Display (SRD)"};
inline constexpr HelpTopic BackUpAndRestore{1902, 1980, "BackUp and Restore"};
inline constexpr HelpTopic CombinedAcademicYearReport{1990, 2013, "Combined Academic Year Report"};
inline constexpr HelpTopic MailingLabelsFromSNToSN{2014, 2034, "Mailing Labels - From . . . [SN] To . . . [SN]"};
inline constexpr HelpTopic MailingLabelsFromRNToRN{2035, 2054, "Mailing Labels - From . . . [RN] To . . . [RN]"};
inline constexpr HelpTopic CardsFromSNToSN{2055, 2076, "Cards - From . . . [SN] To . . . [SN]"};
inline constexpr HelpTopic DisplayingAndPrintingClassLists{2077, 2114, "Displaying and Printing Class Lists"};
inline constexpr HelpTopic PostAutomaticCreditCardPayments{2116, 2134, "Post Automatic Credit Card Payments"};
inline constexpr HelpTopic SendStatementsByEMail{2135, 2195, "Send Statements by E-Mail"};
inline constexpr HelpTopic EMailAllStudentsWithACommonCode{2241, 2247, "E-Mail All Students with A Common Code"};
inline constexpr HelpTopic FRDRefresh{2248, 2255, "FRD Refresh"};
inline constexpr HelpTopic EMailAllStudents{2256, 2281, "E-Mail All Students"};
inline constexpr HelpTopic EnteringAndCreatingClassComments{2282, 2307, "Entering and Creating Class Comments"};
inline constexpr HelpTopic EMailStudentsInAClass{2308, 2332, "E-Mail Students in A Class"};
inline constexpr HelpTopic ParticipationReports{2333, 2345, "Participation Reports"};
// Its window shows "Browse " + the year + " Brelvano Files" as the title.
inline constexpr HelpTopic BrowseBrelvanoFiles{2346, 2410, "Browse Brelvano Files"};
inline constexpr HelpTopic CreateANoteForAClass{2424, 2449, "Create A Note For A Class"};
inline constexpr HelpTopic EMailStatementMaintenance{2453, 2476, "E-Mail Statement Maintenance"};
inline constexpr HelpTopic PrintEMailPartOfThisAccountLedger{2477, 2508, "Print / E-Mail Part Of This Account Ledger"};
inline constexpr HelpTopic PrintEMailThisCompleteAccountLedger{2509, 2533, "Print / E-Mail This Complete Account Ledger"};
inline constexpr HelpTopic BrelvanoEMailConfiguration{2535, 2600, "Brelvano E-Mail Configuration"};
inline constexpr HelpTopic ElectronicFindsTransferOperationsEFT{2601, 2617, "Electronic Finds Transfer Operations (EFT)"};
inline constexpr HelpTopic EFTOperations{2610, 2717, "EFT Operations"};
inline constexpr HelpTopic DailyEFTTransactionsReport{2709, 2718, "Daily EFT Transactions Report"};
inline constexpr HelpTopic TransferingPreviousYearBalances{2719, 2746, "Transfering Previous Year Balances"};
inline constexpr HelpTopic ImportData1IntoBrelvano{2747, 2800, "Import Data 1 Into Brelvano"};
inline constexpr HelpTopic AccountsWithACreditBalance{2801, 2806, "Accounts with A Credit Balance"};
// The ampersand is plain text here. A Qt button or menu item takes a single one as the mark of a
// shortcut key, so it would have to be doubled before the title is shown there.
inline constexpr HelpTopic ReceiveDisplayDeleteReplyToEMail{2808, 2889, "Receive, Display, Delete & Reply to E-Mail"};
inline constexpr HelpTopic OverviewOfGlobalCreditCardPayments{2891, 2919, "Overview of Global Credit Card Payments"};
inline constexpr HelpTopic DeletingEFTTransactionFiles{2930, 2944, "Deleting EFT Transaction Files"};
inline constexpr HelpTopic TuitionScale1Configuration{2946, 3017, "Tuition Scale 1 - Configuration"};
inline constexpr HelpTopic TuitionScale2Configuration{3018, 3091, "Tuition Scale 2 - Configuration"};
inline constexpr HelpTopic AboutFamilyTuition{3099, 3125, "About Family Tuition"};
// Starts on the same line as the next topic, with 32 lines against its 60. Sorting by the first
// line alone would leave the order of the two open.
inline constexpr HelpTopic CalendarYearReceipts{3129, 3160, "Calendar Year Receipts"};
inline constexpr HelpTopic StudentFamilyCalendarYearReceipts{3129, 3188, "Student/Family Calendar Year Receipts"};
inline constexpr HelpTopic EMailingStatementsForAClass{3189, 3204, "E-Mailing Statements for A Class"};
inline constexpr HelpTopic EMailAddresses{3205, 3221, "E-Mail Addresses"};
inline constexpr HelpTopic ImportData2IntoBrelvano{3223, 3278, "Import Data 2 Into Brelvano"};
inline constexpr HelpTopic EnteringTheCityAndThePostalCode{3280, 3298, "Entering the City and the Postal Code"};
// Its last line is the highest in the table: a help text with fewer than 3314 lines can not fill
// every range.
inline constexpr HelpTopic BulkEMailToMultipleClasses{3300, 3314, "Bulk E-Mail to Multiple Classes"};
// clang-format on
} // namespace help

// The whole table, in file order.
std::span<const HelpTopic> OfficeHelpTopics();

// Latin-1 makes one character of each byte. The titles above are plain ASCII and come out
// unchanged, but an accented letter saved as UTF-8 would turn into two wrong characters. A default
// topic gives an empty string.
inline QString TitleText(const HelpTopic& topic) {
    return QString::fromLatin1(topic.title);
}

// Declared only, which is enough for the reference below and spares the files that include this
// header the full definition.
struct AppContext;
// Sets the topic and shows the help window modally (when the program has given
// one); topTwips > 0 places its top edge.
void ShowHelpTopic(AppContext& ctx, const HelpTopic& topic, int topTwips = 0);

} // namespace bv
