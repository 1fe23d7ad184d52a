#pragma once

#include "core/appcontext.h"
#include "core/listprinting.h"
#include "core/printsupport.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The query window's questions as rules: each asks its input, reads the files,
// and gives the lines to show, the clipboard text, the printout and its
// closing box. A query whose answer is empty changes nothing on screen.
namespace bv::queries {

// Where a query's lines go: lst1 (the student and family lists, the category
// status lists), lst1 placed wide (the e-mail query), lst2 (references),
// lst3 (payment memos), lst4 (charge memos). None: the window stays as it was.
enum class ResultList { None, Lst1, Lst1Wide, Lst2, Lst3, Lst4 };

struct QueryShown {
    ResultList list = ResultList::None;
    QStringList lines;
};

// The window's choices a query reads as it runs.
struct QueryChoice {
    bool print = false;  // optDP(1)
    bool filter = false; // chkTemp: leave temporarily deleted records out
    // Puts the lines on screen, so that the closing box stands over the list it counts.
    std::function<void(const QueryShown&)> showList{};
};

// --- the shared conventions ------------------------------------------------------------

// A title preceded by Int((width - length) / 2) blanks; none when it is as long.
QString Centred(const QString& title, int width = 58);
// A student number right-aligned in five characters.
QString NumberColumn(int number);
// The number a typed answer starts with, kept wide ("99999" stays 99999).
int64_t TypedNumber(const QString& text);
// A "t" anywhere in the four code characters.
bool TemporarilyDeleted(const QString& codes);

// The clipboard text of one run: built whole and placed on the clipboard once.
// The title line ends LF CR; the lines end as each query says.
class QueryClip {
public:
    explicit QueryClip(AppContext& ctx) : ctx_(ctx) {}
    // Empties the clipboard (the first step of a query that asks about it).
    void clear();
    // AskClipboard: "Clipboard?" Yes or No.
    bool ask();
    bool yes() const { return yes_; }
    void setYes(bool yes) { yes_ = yes; }
    QString& text() { return text_; }
    void add(const QString& piece) {
        if (yes_)
            text_ += piece;
    }
    // The whole text onto the clipboard (only after Yes).
    void publish();
    static inline const QString TitleEnd = QStringLiteral("\n\r");

private:
    AppContext& ctx_;
    bool yes_ = false;
    QString text_;
};

// An input box's answer; empty after Cancel.
QString AskText(AppContext& ctx, const QString& title, const QString& prompt);
// A box with OK that does not beep.
void ShowBox(AppContext& ctx, const QString& title, const QString& text);
// The closing box of a query, over its list when the list is displayed.
void ShowClosingBox(AppContext& ctx, const QueryChoice& choice, const QueryShown& shown,
                    const QString& title, const QString& text);

// The closing sentence after a clipboard question.
QString Closing(bool yes, const QString& sentYes, const QString& sentNo);

// The printed form of a query: BeginQueryPrint, items with the page-break
// rule, two columns, the end of the job.
class QueryPrinter {
public:
    explicit QueryPrinter(AppContext& ctx) : ctx_(ctx), print_(ctx), pages_(ctx, print_) {}
    // The copies question (a cancel beeps and ends), the job with its heading
    // and ReportTitle, then the query font. False: nothing is printed.
    bool begin(const QString& title, bool courierTen = false);
    // Only the copies question and then the job: for reports that ask between them.
    bool confirmCopies();
    bool startJob(const QString& title, bool courierTen = false);
    platform::PrintCanvas* canvas() const { return print_.canvas(); }
    // An item at a print column (below 1 prints at column 1), then the page
    // break when the room before it was under k lines.
    void item(int column, const QString& text, int k, bool newline = true, bool keepBold = false);
    // Odd items at column a, even ones at b; no item ends its line.
    void twoColumns(const QString& text, int a, int b, int k);
    void restartColumns() { counter_ = 1; }
    // Text at a column without the page-break test.
    void at(int column, const QString& text, bool newline = true);
    void emptyLine();
    // False when the printout was not printed or written (said): no closing box follows.
    bool end();

private:
    AppContext& ctx_;
    PrintSupport print_;
    ListPrintout pages_;
    int counter_ = 1;
};

// --- the student and family queries (options 0, 1, 2, 4, 6, 7, 10, 11, 12, 13) ----------

QueryShown ListByClassCount(AppContext& ctx, const QueryChoice& choice);
QueryShown FindByGuardian(AppContext& ctx, const QueryChoice& choice);
QueryShown ListAge(AppContext& ctx, const QueryChoice& choice);
QueryShown ListYearEnrolled(AppContext& ctx, const QueryChoice& choice);
QueryShown ListMisc(AppContext& ctx, const QueryChoice& choice);
QueryShown ListPostalCode(AppContext& ctx, const QueryChoice& choice);
QueryShown FindByAddress(AppContext& ctx, const QueryChoice& choice);
QueryShown FindByPhone(AppContext& ctx, const QueryChoice& choice);
QueryShown FindByEMail(AppContext& ctx, const QueryChoice& choice);
QueryShown ListGrade(AppContext& ctx, const QueryChoice& choice);

// The account a double-clicked line names.
struct LineAccount {
    bool family = false;
    int number = 0; // 0: the line names none
};
// lst1: the number the line starts with (0 or less: none).
LineAccount StudentOfLine(const QString& line);
// lst2: "S" or "F" first, the number in characters 3 to 7.
LineAccount AccountOfReferenceLine(const QString& line);
// lst3: the letter in character 28, the number in characters 30 to 34.
LineAccount AccountOfMemoLine(const QString& line);

} // namespace bv::queries
