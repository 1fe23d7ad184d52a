#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/returnaddressrecord.h"
#include "core/printsupport.h"
#include "receivables/receivables.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One account's statement: its content is built once from the record and the
// run's options, then printed as a document of its own (or, later, written as
// text for e-mail); billing writes the statement date and amount back into the
// record after the document has ended.
namespace bv {

// What the statement run gives every statement.
struct StatementOptions {
    CategoryChecks checked{};    // chkCat 1..20
    bool balanceDue = false;     // chkBox(3): "+" categories print
    bool creditBalance = false;  // chkBox(4): "-" categories print
    bool lateFeeBox = false;     // chkBox(5) checked or grey; clear makes the late fee 0
    Currency LateFeeAmount;
    QString StatementMessageLine1;
    QString StatementMessageLine2;
    ReceivableCategories categories;   // CategoryNames and CategoryKinds of the year
    ReturnAddressRecord returnAddress; // read when the Statements menu opened
};

// A non-family student ('S') or a family ('F') at its record position, with
// its balance over the checked categories (late fee not included).
struct StatementAccount {
    QChar kind;
    int position = 0;
    Currency StatementBalance;
};

struct StatementContent {
    struct Line {
        QString text;
        QString amount; // 9 characters at column h + 53; empty when none
    };
    bool student = true;
    // The tear-off part.
    QString locationName; // 32, blanks with the return address off
    QString heading;      // "S T A T E M E N T - " + StatementDate
    QString returnLine1;  // 34, blanks when off
    bool returnAddressOn = false;
    QString returnLine2; // trimmed
    QString phone;       // "Phone: " + telephone trimmed
    QString classLine;   // students: "Class 3 11 (AB)"
    QString mailClassLine; // students: " Class 3 11 (AB)", the e-mailed text's
    QString addressee;   // guardian (30) or mailing name (35)
    QString accountColumn;
    QString address;
    QString cityLine;
    QString balanceLine; // "Balance" + amount + suffix
    // The details.
    QString dateColumn;       // students: statement date "mm-dd"
    QString studentName;      // students: the stored name (30)
    QStringList memberLines;  // families: "00058 Baker-Smith, Jo Class(es) 3 5 "
    QStringList memberCountLines; // families: "00058 Baker-Smith, Jo 2 Class(es)"
    QString previousLine;     // empty when not printed
    QList<Line> categoryLines;
    std::optional<Line> lateFeeLine;
    Line amountDue;
    QString messageLine1;
    QString messageLine2;
    bool pleaseReturn = false;
    // Billing.
    double statementDay = 0;
    Currency statementBalance;
};

// Reads the account's record (into StudentRec or FamilyRec; a family's
// members go through StudentRec) and builds its statement. A member not on
// file shows the not-found message: nullopt, nothing to print or bill. A
// stored previous date that is no date is taken as today.
std::optional<StatementContent> BuildStatement(AppContext& ctx, const StatementOptions& options,
                                               const StatementAccount& account);

// Prints the content on the open document at the layout's twips and columns
// (VerticalAdjust and HorizontalAdjust shift it), then the foot. False when
// the document was not printed or written (said).
bool PrintStatementBody(AppContext& ctx, PrintSupport& print, const StatementContent& content);
// The message lines and the please-return line, centred; the document ends
// (false as PrintStatementBody).
bool PrintStatementFoot(AppContext& ctx, PrintSupport& print, const StatementContent& content);

// The account billed for its statement: PreviousStatementData = the statement
// date and StatementBalance, every other byte as the file holds it; the record
// windows' copy of a shown account follows and StatementBalance is added to
// totalBilled. False after the file problem was reported.
bool BillStatement(AppContext& ctx, const StatementAccount& account,
                   const StatementContent& content, Currency& totalBilled);

enum class StatementOutcome {
    Printed, // printed and billed
    Skipped, // a family member not on file: nothing printed, the record as it was
    Stopped, // nothing could be printed or the record not written: the run stops
};

// The statement of one account as a document of its own, then its record
// billed (PreviousStatementData = statement date and StatementBalance, every
// other byte as the file holds it) and StatementBalance added to totalBilled.
// HorizontalAdjust below -4 is raised to -4 for this and later jobs.
StatementOutcome PrintOneStatement(AppContext& ctx, PrintSupport& print,
                                   const StatementOptions& options,
                                   const StatementAccount& account, Currency& totalBilled);

} // namespace bv
