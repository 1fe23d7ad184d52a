#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/printfontrecord.h"
#include "platform/printcanvas.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace bv {

// The print job ids: the key of a job's remembered font in LastFont.Dat.
// Each printing window sets its id before the font is chosen.
namespace printjob {
constexpr int ClassListChronological = 1;
constexpr int ClassListNumerical = 2;
constexpr int WeeklyClassSchedule = 6;
constexpr int CreditBalanceList = 7;
constexpr int ReceivablesPrintout8 = 8;
constexpr int ReceivablesPrintout9 = 9;
constexpr int AccountLedger = 10;
constexpr int AttendanceRoster = 11; // also the global class dates printout
constexpr int RecordCards = 19;      // record and schedule cards
constexpr int Labels = 20;
constexpr int RecitalTickets = 21;
constexpr int Queries = 29;
constexpr int StudentCodeList = 34;
constexpr int CombinedIncomeReport = 58; // combined-year and calendar-year income
constexpr int Receipt = 59;              // read at start-up only
constexpr int CardPaymentList = 66;      // from the main window
constexpr int CardPaymentRun = 67;
constexpr int ClassListGrid = 71;
constexpr int EMailedStatements = 72; // and bulk e-mail lists
constexpr int ClassNote = 73;
constexpr int EftAccountList = 74;
constexpr int EftRun = 75;
// Groups of one window, in the order the windows number them.
constexpr std::array<int, 23> ListsWindow{12, 13, 14, 15, 16, 17, 18, 47, 49, 50, 51, 52,
                                          53, 60, 61, 62, 64, 65, 68, 69, 70, 77, 78};
constexpr std::array<int, 8> RecitalReports{22, 23, 24, 25, 26, 27, 28, 76};
constexpr std::array<int, 4> AuditsAndIncomeLedgers{31, 32, 33, 48};
constexpr std::array<int, 3> AttendanceReports{44, 45, 46};
constexpr std::array<int, 2> ApportionmentReports{55, 56};
} // namespace printjob

// Reports laid out in print columns of their font hold their widest lines on
// the page whatever size was chosen for them: the canvas's font is taken down
// half a point at a time while a line reaching print column `lastColumn`
// (counted from 1, from `x` twips) would pass the right edge of the page.
void FitColumnsToPage(platform::PrintCanvas& canvas, int lastColumn, double x = 0);
// The print column where the last visible character of the widest of `lines`
// lands when each is printed from `column` (trailing blanks leave no mark).
int LastColumn(int column, const QStringList& lines);
// Lines a report prints from one print column.
struct ColumnLines {
    int column = 1;
    QStringList lines;
};
// FitColumnsToPage for everything a report prints in print columns, each
// group of lines from its own column: the widest of them ends on the page.
void FitColumnsToPage(platform::PrintCanvas& canvas, const QList<ColumnLines>& texts,
                      double x = 0);
// Text measured in the canvas's own font (a proportional face, whose
// characters are not print columns): the font steps down the same way until
// the widest of `lines`, each printed from `x` twips, ends on the page.
void FitTextToPage(platform::PrintCanvas& canvas, const QStringList& lines, double x = 0);
// The same for the page's length: `lines` lines from `top` twips end on the page.
void FitLinesToPage(platform::PrintCanvas& canvas, int lines, double top);
// Something that must go whole on one page (a ticket, a card on the continuous
// form): when `height` twips from the current position would run past the
// page's end, the next page is started. Not at a page's very top.
void KeepWholeOnPage(platform::PrintCanvas& canvas, double height);

// Every printout of the system runs through here:
//
//   PrintSupport print(ctx);
//   if (!print.PrepareJob(printjob::ClassNote, "Courier New", 10))
//       return;                                   // cancelled, nothing printed
//   auto* canvas = print.StartPrintJob("Class Note");
//   if (!canvas)
//       return;                                   // no printer and no PDF file
//   print.UsePrintFont();
//   print.PrintBoldLine(heading);  canvas->print(line); ...
//   canvas->newPage(); print.PrintPageHeading("Class Note"); ...
//   if (print.EndPrintJob())
//       OperationCompleteMessage(ctx);            // printed, or its PDF file written
//
// The shared print values live in ProgramState::print; MsgAnswer 2 after a
// question means the printout was cancelled. A printout says it is done only
// when it printed or wrote something: nothing is printed after the PDF offer
// is refused or its file cancelled, and a document whose file could not be
// written is said with its own box.
class PrintSupport {
public:
    explicit PrintSupport(AppContext& ctx);
    // A printout left unfinished is discarded and the busy window closed.
    ~PrintSupport();
    PrintSupport(const PrintSupport&) = delete;
    PrintSupport& operator=(const PrintSupport&) = delete;

    // Start-up: fonts, defaults, the receipt font and the printer's settings.
    // False when there is no printer and the user chose not to go on (the program ends).
    bool LoadPrinterFonts();

    // The questions before a printout, as every report asks them: copies and
    // orientation (unless option slot 16 turns them off), then the font.
    // False when the user cancelled; the printout is then abandoned.
    bool PrepareJob(int jobId, const QString& suggestedFontName, double suggestedFontSize);
    // Its two halves, for a printout that asks something of its own between them.
    bool PrepareCopies(int jobId);
    bool PrepareFont(const QString& suggestedFontName, double suggestedFontSize);

    // Unless option slot 16 turns it off, the printer takes PrinterCopies (when
    // above 0) and PrinterOrientation for its next document; false when off.
    bool ApplyCopiesAndOrientation();
    // Each leaves its answer in MsgAnswer and returns it.
    int ConfirmCopiesAndOrientation();
    int ChooseFontForPrintJob();
    int ConfirmFontSelection();
    void InvalidFontMessage();

    // Opens the document (the printer, or a PDF file the user picks when there
    // is no printer), shows the busy window and prints the page heading.
    // nullptr when nothing can be printed (MsgAnswer is then 2).
    platform::PrintCanvas* StartPrintJob(const QString& title);
    // The same document without the page heading, for printouts that lay out
    // the whole page themselves; ReportTitle is left as it was.
    platform::PrintCanvas* StartPrintDocument(const QString& title);
    // Several documents of one run (the statements of a run): without a
    // printer the PDF offer is made once, for the first document; each later
    // one goes into the chosen file's folder, named after its own title (or as
    // the chosen file when it has the first document's title), with "-2",
    // "-3", ... before ".pdf" only when that file exists already. After a
    // refused offer every later document of the series fails at once. The
    // run shows its own busy window, so the documents show none.
    void BeginDocumentSeries();
    // The name the PDF offer suggests for the next document in place of one
    // made from its title: one run's printouts of the same title each get
    // their own file.
    void SuggestPdfName(const QString& name) { pdfName_ = name; }
    // The heading again, for a report's later pages.
    void PrintPageHeading(const QString& title);
    // The two heading lines in bold at the current position, each centred by
    // characters in a line of PageWidthChars: the location, " * " and the year,
    // an empty line, then "* * ", the title and " * *".
    void PrintHeadingByCharacters(const QString& title);

    // A sheet left open (a receipt not fed out): this job goes on printing on
    // it, below what it holds. nullptr when no sheet is open.
    platform::PrintCanvas* ContinueOpenSheet();
    // The document stays open for the next job that continues it.
    void KeepSheetOpen();
    // The open sheet is fed out. Any printout that starts does so first, and
    // the program at its end. False when it could not be printed or written (said).
    static bool FinishOpenSheet(AppContext& ctx);
    // Switches the page to the font chosen for the job.
    void UsePrintFont();
    // The same, no larger than lets the lines the report prints, each group
    // from its print column, end on the page.
    void UsePrintFont(const QList<ColumnLines>& lines);
    // The text in bold at print column PrintTab, then the line ends and bold is off.
    void PrintBoldLine(const QString& text);
    // The text at a print column as a tab stop puts it: on the next line when
    // the line has already passed the column.
    void PrintAt(int column, const QString& text, bool newline = true);
    // PrintAt for a text that may be longer than the line (a folder's path):
    // what would pass the page's right edge goes on the next line at the same
    // column, broken after a blank or a path separator where one fits.
    void PrintWrappedAt(int column, const QString& text);
    // Rows from print column `column`; after a row that leaves less than three
    // line heights on the page, a new page at VerticalAdjust x 90 + 365 twips
    // starts with the title and " (cont)" in bold, an empty line, the heading
    // in bold and an empty line.
    void PrintContinuedRows(const QStringList& rows, int column, const QString& title,
                            const QString& heading);
    // Footer, end of document, busy window closed. True when the document
    // was printed or its PDF file written; one that could not be is said,
    // naming the file (or the printer).
    bool EndPrintJob();
    // End of document and busy window closed, without the footer; true as EndPrintJob.
    bool EndDocument();
    // A document started here was not printed or written: the PDF offer
    // refused, its file cancelled or not written. A run of documents that
    // lost one does not say it is done.
    bool documentLost() const { return documentLost_; }

    platform::PrintCanvas* canvas() const { return canvas_.get(); }
    // The left edge of print column n (1 = the page's left edge) in the current font.
    double columnX(int column) const;
    // The column where a heading of the given length starts, centred in a line
    // of lineWidth characters (halves to the even neighbour).
    static int HeadingColumn(int length, int lineWidth);

    // The record of a job in LastFont.Dat: the first whose id without sign is jobId.
    struct FoundFont {
        int recordNumber = 0;
        PrintFontRecord record;
    };
    // anySign false: only a record stored with the id itself.
    static std::optional<FoundFont> findFont(const QString& lastFontPath, int jobId,
                                             bool anySign = true);
    QString lastFontPath() const;

    // A font the printer has (or prints in its twin), at a size from 6 to 14.
    bool isUsableFont(const QString& name, double size) const;
    // The printer font that text in the named font comes out in: the name
    // itself when the printer has it, else its installed twin (Liberation Mono
    // for Courier New); empty when there is none.
    QString installedFontFor(const QString& name) const;
    // The printer font a remembered name stands for: the name itself, or the
    // printer font whose longer name was cut to the record's 15 characters.
    QString printerFontFor(const QString& stored) const;
    static constexpr int FontNameWidth = 15;
    // " 2", "-2": a blank where a plus sign would stand.
    static QString signedForm(int value);
    // A font size as the messages show it: "10", "8.5".
    static QString sizeText(double size);

private:
    void headingLines(const QString& title, bool byCharacters);
    void takeRemembered(const PrintFontRecord& r);
    void rememberedFontUnusable(const FoundFont& found);
    bool writeFont(int recordNumber);
    void setAnswer(int answer) { ctx_.state.print.MsgAnswer = answer; }
    // The document as a PDF file; a file that cannot be made is reported.
    bool startPdf(platform::Printing& printing, const QString& title, const QString& file);

    platform::PrintCanvas* nothingToPrint(); // nullptr, MsgAnswer 2

    AppContext& ctx_;
    std::unique_ptr<platform::PrintCanvas> canvas_;
    QString pdfFile_; // the open document's PDF file; empty: it is on the printer
    bool documentLost_ = false;
    std::unique_ptr<BusyIndicator> busy_;
    bool series_ = false;
    int seriesDocuments_ = 0;
    QString pdfName_;   // the next document's suggested file name; empty: from its title
    QString seriesPdf_; // empty: no PDF was chosen
    QString seriesTitle_;  // the first document's title
    QStringList seriesFiles_; // the files of this series so far
    QString nextSeriesFile(const QString& title) const;
};

} // namespace bv
