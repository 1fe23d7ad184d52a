#pragma once

#include "core/data/numberpositions.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/recordfile.h"
#include "core/mailsettings.h"
#include "core/programprofile.h"
#include "core/values/currency.h"
#include "platform/printcanvas.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>
#include <memory>
#include <vector>

namespace bv {

// Folders and the current year and location.
struct FolderState {
    QString ProgramFolder; // the current folder at start, holds the settings files
    QString DataRoot;      // from UserPath.ini
    QString CurrentYear;   // e.g. "0000-00"
    int CurrentLocation = 1;
    QString YearStudioFolder; // DataRoot/year/STUDIOn, no trailing separator
    QString EftTransactionsFolder;
    QString CardTransactionsFolder;
};

// What BVWStud.ini holds, as read.
struct ConfigState {
    QString SchoolName;
    QStringList ConfigHeaders; // the header lines as read
    QStringList YearList;      // up to 20 years
    QStringList LocationNames; // index 0 = location 1
    int LocationCount = 1;
    std::array<QString, 21> ConfigOptions; // slots 1..9 and 11..20; 0 and 10 unused
    QString LocationCaptionSuffix;
    bool ExcludeCreditBalances = false;
    bool CardPasswordShown = false;
    // ConfigHeaders holds 31 entries: headers 1..30, index 0 unused.
    int SystemSettingsNumber = 0; // 16-bit, written back unchanged
    QString DefaultCity;
    QString DefaultState;
    int PleaseReturnOn = 0;
    QString EftProcessorCode;      // "SPS" or "ACH"
    QString ThemeCode;             // Theme.ini of the data folder
    QString UploadDate;            // "mm-dd-yyyy" when an upload file was written today
    int DataFileProblemLogged = 0; // 1 when Err75.tmp holds data
    int ClassListOrderChanged = 0; // -1 after the class list order was toggled
    // Statement settings: the due date, the statement date ("mmm dd yyyy") and
    // the previous-statement line (-1 on) last until the program ends; the return
    // address is on (-1) when Address7.dat's line 1 is, read with the file.
    QString StatementDueDate;
    QString StatementDate;
    int PreviousStatementLineOn = 0;
    int ReturnAddressOn = 0;
    int PageWidthChars = 80;
    QString TabChar = QStringLiteral("\t");
    QString DateFormat = QStringLiteral("mmm dd yyyy");
    QStringList CodeDefinitions; // lines 0..54 of CODES.DAT
    QString StudentCodeText;     // built by BuildCodeText
};

// Login.
struct AccessState {
    int AccessLevel = 0; // 1 or 2 after login
    bool CardEftAccess = false;
};

// The main window's run-long values that others read.
struct MainWindowState {
    int MainWindowLoaded = 0; // 1 once the first load has run its opening animation
    QTime AlarmTime;          // null = the alarm clock is off
    QString MainWindowDate;   // "mm-dd-yy" of the main window's last load
};

// Values one window hands the next.
struct HandOverState {
    QString CallerCode;
    QString CallerCode2;
    QString DateCallerCode;
    int HandOverValue = 0;
    QString HandOverText;
    int SelectedNumber = 0;
    int ModeCode = 0;
    int LookupFailed = 0;
    QString ProblemText;
    QString NewStudentName;
    QString NewFamilyName;
    int LoopIndex = 0; // -1 lets the program change the student name list's text (rename)
    // What SendOneEMail is handed; MailSubject and MailAttachment are empty
    // again after every send.
    QString MailTo; // also the account's e-mail address, for the ledger by e-mail
    QString MailTo2;
    QString MailToName;
    QString MailSubject;
    QString MailAttachment; // relative to the year-and-location folder
    QString MailCopyAddress;
    QString ChosenAttachment; // the attachment picker's choice, full path
    int BulkAddressCount = 0; // lines of the bulk address list
};

// Help topic to show.
struct HelpState {
    int HelpFirstLine = 0;
    int HelpLastLine = 0;
    QString HelpTitle;
    int HelpTopTwips = 0; // top edge of the help window for one showing; 0 = centred
};

// Print job in progress.
struct PrintState {
    int PrintJobId = 0;
    int VerticalAdjust = 0;
    int HorizontalAdjust = 0;
    int MsgAnswer = 0; // 2 after a cancelled font or copies question
    QStringList PrinterFonts;
    int ReceiptHorizontalAdjust = 0;
    QString ReceiptFontName;
    double ReceiptFontSize = 0;
    QString SuggestedFontName; // set by a job before its font is chosen
    double SuggestedFontSize = 0;
    QString PrintFontName; // the font chosen for the job
    double PrintFontSize = 0;
    QString DefaultFontName;
    double DefaultFontSize = 11;
    int PrinterCopies = 0;      // 0: the driver can not set copies (or no printer)
    int PrinterOrientation = 1; // 1 portrait, 2 landscape
    QString ReportTitle;
    QString ColumnHeading;
    int PrintTab = 0; // a print column
    int PageWidthChars = 0;
    // A receipt sheet not fed out, so that the next receipt prints below it;
    // it goes out before any other printout starts and when the program ends.
    std::unique_ptr<platform::PrintCanvas> OpenSheet;
    QString OpenSheetPdf; // the PDF file it goes to; empty: the printer
};

// Record counts and the index arrays of the open student and family files.
struct FileState {
    int StudentCount = 0;
    int FamilyCount = 0;
    int TransactionCount = 0;
    NumberPositions StudentNumbers; // [position] -> student number; index 0 unused
    NumberPositions FamilyNumbers;
    std::vector<int> StudentsByName; // record positions in name order
    int DuplicateNamesChecked = 0;   // -1 once the student name list was checked for equal names
    std::vector<int> FamiliesByName;
    // The student and family files stay open from start-up to exit; every
    // part reads and writes them through these (OpenStudentFile, OpenFamilyFile).
    std::unique_ptr<TypedRecordFile<StudentRecord>> StudentFile;
    std::unique_ptr<TypedRecordFile<FamilyRecord>> FamilyFile;
    StudentRecord StudentRec; // the buffer of every read and write of the student file
    FamilyRecord FamilyRec;
    int ClassCount = 0;        // records in CLASS.DAT
    QStringList ClassComments; // lines of ClassComments.txt, index 0 upward
    // False when ClassComments.txt could not be read: no class's comment is
    // judged or changed against the empty list.
    bool ClassCommentsRead = false;
    // Files found missing or empty while others refer to them, by path: why
    // they are neither made nor written this run ("" once found unreferred).
    QHash<QString, QString> MissingFileRefusals;
    // Of those, the ones there but not whole (RefusalForDamagedFile), by path:
    // the size and time of change they were judged at, so that a file left as
    // it was is not read again to be judged again.
    QHash<QString, std::pair<qint64, QDateTime>> DamagedFileStamps;
    // Files whose damage was said this run (SayFileProblem), by path.
    QSet<QString> FileProblemsSaid;
    // Of those, the ones said for a length that is no whole number of records:
    // found whole again, they are said anew when next cut.
    QSet<QString> CutFilesSaid;
    bool ReminderDueToday = false;
};

// The student shown in the student window.
struct CurrentStudentState {
    int CurrentStudentRecord = 0;
    int CurrentStudentNumber = 0;
    int CurrentStudentListIndex = -1;
    std::array<int, 26> StudentSchedule{};
    std::array<Currency, 21> StudentBalances{};
    std::array<QString, 21> StudentStatuses{};
    QString StudentFlags;
    double StudentPrevStatementDate = 0;
    Currency StudentPrevStatementAmount;
    int StudentClassMinutes = 0;
    Currency StudentClassFees;
    std::array<QString, 23> StudentUndoValues{};
};

// The family shown in the family window.
struct CurrentFamilyState {
    int CurrentFamilyRecord = 0;
    int CurrentFamilyNumber = 0;
    int CurrentFamilyListIndex = -1;
    std::array<int, 5> FamilyMembers{};
    int FamilyClassMinutes = 0; // running sum of the members' weekly minutes
    std::array<Currency, 21> FamilyBalances{};
    std::array<QString, 21> FamilyStatuses{};
    QString FamilyFlags;
    double FamilyPrevStatementDate = 0;
    Currency FamilyPrevStatementAmount;
    // [0] = the members' total class count, then their class numbers one after another;
    // grows with the members (five members of 25 classes each fit).
    std::vector<int> FamilyClasses;
};

// Tuition scales in memory; a scale is in use when its first rate is above zero.
struct TuitionState {
    std::array<Currency, 15> StudentTuitionRates{}; // index 1..14
    std::array<Currency, 15> FamilyTuitionRates{};
    std::array<Currency, 15> MinuteTuitionRates{};
    // [scale]: its file could not be read whole when last read. No tuition is
    // computed from the scales meanwhile (the rates may be wrong, and a damaged
    // scale 2 may be the one in use).
    std::array<bool, 3> ScaleFileDamaged{};
};

// The program-wide shared values, owned by the application and passed to what
// needs them. Windows follow its signals instead of writing into each other.
class ProgramState : public QObject {
    Q_OBJECT
public:
    explicit ProgramState(QObject* parent = nullptr) : QObject(parent) {}

    ProgramProfile profile;
    FolderState folders;
    ConfigState config;
    MailSettings mail;
    AccessState access;
    MainWindowState mainWindow;
    HandOverState handOver;
    HelpState help;
    PrintState print;
    FileState files;
    CurrentStudentState student;
    CurrentFamilyState family;
    TuitionState tuition;

    int RecordChanged = 0; // -1 unsaved edits of the shown record
    QString CrLf = QStringLiteral("\r\n");

    QDate incomeDate() const { return IncomeDate_; }
    void setIncomeDate(const QDate& d) {
        if (d == IncomeDate_)
            return;
        IncomeDate_ = d;
        emit incomeDateChanged(d);
    }
    void setAccess(int level, bool cardEft) {
        access.AccessLevel = level;
        access.CardEftAccess = cardEft;
        emit accessChanged();
    }

signals:
    void incomeDateChanged(const QDate& date);
    void accessChanged();
    void phoneLabelsChanged();
    void yearOrLocationChanged();
    // CODES.DAT of the current year and location was written anew.
    void codeDefinitionsChanged();
    // A finished operation said so: the main window shows its picture again.
    void operationCompleted();

private:
    QDate IncomeDate_;
};

} // namespace bv
