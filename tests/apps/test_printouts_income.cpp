// The rows of the income printouts: audits, income ledgers, reports, ledgers and receipts.

#include "everyprintout.h"

#include "income/apportionreports.h"
#include "income/auditprint.h"
#include "income/audits.h"
#include "income/incomeanalysis.h"
#include "income/incomeyears.h"
#include "income/ledgerprint.h"
#include "income/receipts.h"
#include "income/yearreceipts.h"
#include "income/yearsschool.h"
#include "records/classdata.h"

#include <QDir>

namespace bv::test {
namespace {

using platform::Answer;

// The audit school with a payment of 999,999.99 on 8 September.
struct LargeAmountSchool : AuditSchool {
    // The payment is added to the records AuditSchool already has, so the totals expected below
    // are 999,999.99 plus the amounts of those records. The file is opened after the append so
    // that the transaction count includes it.
    LargeAmountSchool() {
        env.school.appendRecords(
            trans(), QList<TransactionRecord>{transaction(day(2024, 9, 8), 57, 1, "999999.99",
                                                          "999999.99", Check, "big", "big")});
        OpenTransFile(ctx);
    }
};

void MonthlyAuditWithALargeAmount(const AtFont& font) {
    LargeAmountSchool s;
    font.start(s.env);
    s.st.access.AccessLevel = 1;
    // Yes here brings the deposit slip as a second document, hence the 2 below.
    // DailyAuditWithTheAdditionalData answers No and expects one.
    s.env.fakes.dialogs.expectMessage("Daily Audit", Answer::Yes);
    font.printsThenDone(s.env.fakes.dialogs, 2); // the audit and the deposit slip
    // The month "09" takes in the payment of 8 September as well as the school's own records of
    // that month.
    EXPECT_EQ(PrintAuditReport(s.ctx, ReadAuditCategoryNames(s.st),
                               {AuditKind::Monthly, QStringLiteral("09")}),
              font.prints());
    // Taking 999,999.99 from the two totals leaves 248.70 for the audit and 221.00 for the
    // deposit, the share of the school's own records. A change to the records of AuditSchool
    // changes both figures.
    font.printed(s.env, {"999,999.99", "1,000,248.69", "Total Deposit =", "$1,000,220.99"});
}

// The additional data make the summary page the widest.
void DailyAuditWithTheAdditionalData(const AtFont& font) {
    // The plain school is enough here, since it is the additional columns and not a large amount
    // that make the page wide.
    AuditSchool s;
    font.start(s.env);
    // The question about the additional data comes before the one about the audit, and the queue
    // has to keep that order.
    s.env.fakes.dialogs.expectMessage("Include Additional Data?", Answer::Yes)
        .expectMessage("Daily Audit", Answer::No);
    font.printsThenDone(s.env.fakes.dialogs);
    EXPECT_EQ(PrintAuditReport(s.ctx, ReadAuditCategoryNames(s.st),
                               {AuditKind::Daily, QStringLiteral("09/03/2024")}),
              font.prints());
    font.printed(s.env, {"Receivable*", "$154.00", "Total Income", "$202.70"});
}

// Category 0 is the master ledger. The size kept is larger than the ledgers
// take, which they say and print all the same.
void IncomeLedger(const AtFont& font, int category, const char* running) {
    LargeAmountSchool s;
    font.start(s.env);
    // The complaint about the size comes before the documents, so it is queued ahead of the
    // closing box.
    s.env.fakes.dialogs.expectMessage("Print Problem", Answer::OK, "not valid");
    font.printsThenDone(s.env.fakes.dialogs);
    // The range runs from record 1 to the last one, so the running total ends with the whole file.
    EXPECT_EQ(PrintIncomeLedger(s.ctx, ReadAuditCategoryNames(s.st), category, 1,
                                s.st.files.TransactionCount),
              font.prints());
    // The running total differs by ledger: the master ends at 1,000,252.69, which is 252.70 above
    // the large payment, and category 1 at 1,000,153.99, which is 154.00 above it.
    font.printed(s.env, {"999,999.99", running});
}

void IncomeLedgerAsDisplayed(const AtFont& font) {
    LargeAmountSchool s;
    font.start(s.env);
    // Only the master flag and the last record are set; the other fields of the request keep their
    // defaults.
    IncomeGridRequest request;
    request.master = true;
    request.last = s.st.files.TransactionCount;
    const IncomeGrid grid = BuildIncomeGrid(s.ctx, ReadAuditCategoryNames(s.st), request);
    QList<QStringList> rows;
    // The printout takes lists of strings, so the columns of each grid row are copied over in
    // their order.
    for (const auto& row : grid.rows)
        rows << QStringList(row.columns.begin(), row.columns.end());
    // The range in this title is the text " 1 - 14" passed to the print call below. Both are
    // written out by hand and must be changed together.
    s.env.fakes.dialogs.expectMessage("Print Ledger As Displayed 1 - 14", Answer::OK);
    font.printsThenDone(s.env.fakes.dialogs);
    EXPECT_EQ(PrintIncomeGridAsDisplayed(s.ctx, QString(), " 1 - 14", rows), font.prints());
    font.printed(s.env, {"999,999.99"});
}

AuditCategoryNames ReportCategories() {
    AuditCategoryNames names;
    // The names are numbered from 1 and all have 12 characters: 7 becomes " 7 ---------". The two
    // real names below are padded to the same length, which keeps the columns aligned.
    for (int n = 1; n <= 30; ++n)
        names[n] = QString::number(n).rightJustified(2) + " ---------";
    names[1] = " 1 TUITION  ";
    names[3] = " 3 COSTUMES ";
    return names;
}

// Both amount arguments of the transaction get the same value. The tax is set apart and is not
// added to the amount.
TransactionRecord Paid(double when, int category, const char* amount, const char* tax) {
    TransactionRecord t = transaction(when, 57, category, amount, amount, Cash, "Cash", "");
    t.Tax = money(tax);
    return t;
}

// Tuition of 999,999.99 in October, spread over three classes; costumes in January.
struct ReportSchool : MoneySchool {
    // Kept as a member because the reports need the records again. Class n is at index n - 1.
    QList<ClassRecord> classes;
    ReportSchool() {
        for (int n = 1; n <= 10; ++n)
            classes << makeClass(n, "Mon", " 4:00P- 5:00", QString("Class %1").arg(n), "1*16 ",
                                 60, "40");
        {
            // The inner braces end the life of this object as soon as the classes are written,
            // before they are counted.
            DirectPostingWrites setUp;
            env.school.appendRecords(env.school.inYearStudio("CLASS.DAT"), classes);
        }
        LoadClassCount(st);
        TransactionRecord tuition = Paid(day(2024, 10, 5), 1, "999999.99", "0");
        int slot = 0;
        // The slots are counted from 1, so slot is raised before it is used and index 0 stays
        // untouched. Three times 333,333.33 is exactly 999,999.99, so nothing of the tuition is
        // left unassigned.
        for (int cls : {4, 7, 9}) {
            tuition.ApportionClass[++slot] = static_cast<int16_t>(cls);
            tuition.ApportionAmount[slot] = money("333333.33");
        }
        // The 25.00 is apportioned to class 9 without the 2.88 of tax. Class 9 thus has income of
        // both categories: 333,333.33 + 25.00 = 333,358.33.
        TransactionRecord costumes = Paid(day(2025, 1, 10), 3, "25", "2.88");
        costumes.ApportionClass[1] = 9;
        costumes.ApportionAmount[1] = money("25");
        DirectPostingWrites setUp;
        // The file is emptied first, so these two payments are all the reports have to add up.
        env.school.writeFile(trans(), QByteArray());
        env.school.appendRecords(trans(), QList<TransactionRecord>{tuition, costumes});
        OpenTransFile(ctx);
    }
};

// The analysis by month and category, printed as its lines or as the spreadsheet.
void IncomeAnalysisPrintout(const AtFont& font, bool spreadsheet) {
    ReportSchool s;
    font.start(s.env);
    IncomeAnalysis analysis;
    // ASSERT_TRUE leaves the function when the tables can't be built, so nothing is printed from
    // half-filled sums. It needs a function that returns void.
    ASSERT_TRUE(BuildIncomeAnalysisTables(s.ctx, analysis));
    PrintSupport print(s.ctx);
    EXPECT_TRUE(spreadsheet
                    ? PrintIncomeSpreadsheet(s.ctx, print, analysis, ReportCategories())
                    : PrintIncomeAnalysis(print, IncomeAnalysisLines(analysis, ReportCategories())));
    // Both forms show the same total, 999,999.99 + 25.00 = 1,000,024.99; the tax of 2.88 is not in
    // it.
    font.printed(s.env, {"999,999.99", "1,000,024.99"});
}

void ClassIncomeReport(const AtFont& font) {
    ReportSchool s;
    font.start(s.env);
    ClassIncome income;
    ASSERT_TRUE(SumClassIncome(s.ctx, 9, 13, income));
    // Index 8 is class 9, the class whose income was summed. The same line serves as a heading
    // argument and in the report's text.
    const QString classLine = ApportionClassLine(9, s.classes[8]);
    font.printsThenDone(s.env.fakes.dialogs);
    PrintSupport print(s.ctx);
    EXPECT_EQ(PrintClassIncomeReport(s.ctx, print, "Class Income Apportionment Report by Month",
                                     classLine, ClassIncomeByMonthReport(income, classLine)),
              font.prints());
    font.printed(s.env, {"Class 9", "$333,333.33", "$333,358.33"});
}

void MasterApportionmentReport(const AtFont& font) {
    ReportSchool s;
    font.start(s.env);
    MasterApportionment sums;
    ASSERT_TRUE(SumMasterApportionment(s.ctx, 10, sums));
    PrintSupport print(s.ctx);
    EXPECT_TRUE(PrintMasterApportionment(s.ctx, print, s.classes, sums));
    // The figures for class 9 are those of ClassIncomeReport, here without the dollar sign.
    font.printed(s.env, {"Class 9", "333,333.33", "333,358.33"});
}

void CalendarYearSpreadsheet(const AtFont& font) {
    YearsSchool s;
    s.st.folders.CurrentYear = "2024-25";
    QDir().mkpath(s.folder("2024-25"));
    // A calendar year takes in parts of two school years, so one payment of 2024 lies in each
    // folder: March in 2023-24 and September in 2024-25. Together they make 1,000,089.99, a total
    // that neither folder gives alone.
    s.addTransactions(s.folder("2023-24"), {YearsSchool::paid(2024, 3, 9, 57, 1, "999999.99")});
    s.addTransactions(s.folder("2024-25"), {YearsSchool::paid(2024, 9, 3, 57, 5, "90")});
    font.start(s.env);
    EXPECT_TRUE(RunIncomeSpreadsheet(
        s.ctx, SpreadsheetPrintout{"Calendar Year 2024 Spreadsheet", "Courier New  or  Condensed", 8},
        IncomeSheetRequest{"2024", {"2023-24", "2024-25"}, false}));
    font.printed(s.env, {"999,999.99", "1,000,089.99"});
}

QString LedgerRow(const char* date, const char* category, const char* charge, const char* paid,
                  const char* balance, const char* memo) {
    // The row text is built from nine columns by position. Three are left empty, so the arguments
    // must keep this order to land under the right headings.
    return LedgerRowText({QString(), date, category, charge, paid, QString(), balance, QString(),
                          memo});
}

void AccountLedger(const AtFont& font) {
    SchoolEnv s;
    font.start(s);
    // The document is put together by hand, so no account is read from file. The charge and the
    // check cancel out, which gives the balance of 0.00 in the second row and in the totals.
    LedgerDocument document;
    document.title = "5 Esterhill, Mara - Account Ledger";
    document.rows = {LedgerRow("09/03", " 1 Tuition", "999,999.99", "", "999,999.99",
                               "Adjabcdefghijklm"),
                     LedgerRow("09/04", " 1 Tuition", "", "999,999.99", "0.00", "Check 1001")};
    document.totals = LedgerTotalsLine("$999,999.99", "$999,999.99", "$0.00");
    PrintSupport print(s.ctx);
    font.printsThenDone(s.fakes.dialogs);
    EXPECT_EQ(PrintLedgerDocument(s.ctx, print, document), font.prints());
    // The memo is looked for at its full 16 characters, so a column that cuts it makes the row
    // fail.
    font.printed(s, {"Adjabcdefghijklm", "Check 1001", "Total Charges = $999,999.99",
                     "Current Balance = $0.00"});
}

// Eight allocations: three to a printed line.
void PaymentReceipt(const AtFont& font) {
    MoneySchool s;
    s.st.config.LocationNames = QStringList{"Main Studio"};
    font.start(s.env);
    // The function has the same name as the type and hides it here, so the type has to be written
    // with its namespace.
    bv::PaymentReceipt r;
    // The name reaches the heading through the state, so it must be set before ReceiptHeading is
    // called.
    s.st.handOver.HandOverText = "Calloway-Smithers, Priya Anne";
    r.heading = ReceiptHeading(s.st, "TOTAL Check", "100234");
    // Eight lines at three to a row fill two rows and leave two for a third. "Tr 8" below
    // therefore stands for the incomplete last row.
    for (int n = 1; n <= 8; ++n)
        AddReceiptLine(r, money("99999.99"), n, "COSTUMES", money("12499.99"));
    s.env.fakes.dialogs.expectMessage("Receipt", Answer::Yes, "Form Feed the Receipt?");
    EXPECT_TRUE(PrintPaymentReceipt(s.ctx, r));
    font.printed(s.env, {"Calloway-Smithers", "$99,999.99", "Tr 8", "12,499.99", "Thank You!"});
}

void YearEndReceipt(const AtFont& font) {
    YearsSchool s;
    s.addTransactions(s.env.school.yearStudioFolder(),
                      {YearsSchool::paid(2024, 3, 1, 57, 1, "99999.99"),
                       YearsSchool::paid(2024, 3, 1, 57, 3, "12.50"),
                       YearsSchool::paid(2024, 3, 1, 57, 5, "10.70")});
    font.start(s.env);
    ReceiptRequest r;
    r.calendarYear = "2024";
    r.categories = ReadReceiptCategories(s.st);
    // The flags are indexed by category number. Category 2 is checked although it has no payment,
    // while 1, 3 and 5 have one each.
    for (int n : {1, 2, 3, 5})
        r.checked[std::size_t(n)] = true;
    // Both address lines are brought to a fixed 34 characters before they go into the request.
    r.returnLine1 = legacy::padTo("12 Main Street", 34);
    r.returnLine2 = legacy::padTo("Springfield, IL 62701", 34);
    EXPECT_TRUE(PrintReceiptRun(s.ctx, r, ReceiptAccounts::Students, QString()));
    // The total is 99,999.99 + 12.50 + 10.70 = 100,023.19, so it holds only if all three
    // categories are counted.
    font.printed(s.env, {"Student No. 57", "99,999.99", "12.50", "10.70", "100,023.19"});
}

} // namespace

namespace {
// A row carries SaysDone exactly when its function calls printsThenDone. The ledger and analysis
// functions appear twice, with the lambda choosing the category or the form.
const Printout kIncome[] = {
    {"MonthlyAuditWithALargeAmount", MonthlyAuditWithALargeAmount, SaysDone},
    {"DailyAuditWithTheAdditionalData", DailyAuditWithTheAdditionalData, SaysDone},
    {"MasterIncomeLedger", [](const AtFont& f) { IncomeLedger(f, 0, "1,000,252.69"); }, SaysDone},
    {"CategoryIncomeLedger", [](const AtFont& f) { IncomeLedger(f, 1, "1,000,153.99"); }, SaysDone},
    {"IncomeLedgerAsDisplayed", IncomeLedgerAsDisplayed, SaysDone},
    {"IncomeAnalysis", [](const AtFont& f) { IncomeAnalysisPrintout(f, false); }},
    {"IncomeSpreadsheet", [](const AtFont& f) { IncomeAnalysisPrintout(f, true); }},
    {"ClassIncomeReport", ClassIncomeReport, SaysDone},
    {"MasterApportionment", MasterApportionmentReport},
    {"CalendarYearSpreadsheet", CalendarYearSpreadsheet},
    {"AccountLedger", AccountLedger, SaysDone},
    {"PaymentReceipt", PaymentReceipt},
    {"YearEndReceipt", YearEndReceipt},
};
BV_PRINTOUT_TABLE(Income, kIncome);
} // namespace

} // namespace bv::test
