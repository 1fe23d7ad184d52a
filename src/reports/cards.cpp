/*
 * Prints student record cards and schedule cards, either many to a document or one student to a
 * page. A run asks its questions first, then loads each student with GetStudent, skips those it
 * does not cover, and sets the text at print columns through printAt. PrintCards draws on the
 * canvas of a CardDocument, which opens, ends or holds the print document. The place on a laser
 * sheet is kept in the caller's CardSheet, so a single card can be held open and the next run can
 * set its card below it. The small functions at the top turn a card kind and the adjustments into
 * columns and tops.
 */
#include "reports/cards.h"

#include "core/data/studentfile.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "income/categories.h"
#include "records/classdata.h"
#include "reports/labels.h"

#include <algorithm>
#include <memory>

namespace bv::cards {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

bool IsScheduleCard(int kind) {
    return kind == 2 || kind == 3 || kind == 6 || kind == 7;
}

bool IsLaser(int kind) {
    return kind >= 4 && kind <= 7;
}

bool IsPostCard(int kind) {
    return kind == 5 || kind == 7;
}

bool IsContinuous(int kind) {
    return kind >= 0 && kind <= 3;
}

// On continuous forms the heading stays at column 2 whatever the adjustment and only the two body
// columns move; on laser stock all three move. An adjustment of 0 gives 2, 4 and 67, or 18, 30 and
// 93.
CardColumns ColumnsFor(int kind, int horizontalAdjust) {
    if (IsContinuous(kind))
        return {2, horizontalAdjust + 4, horizontalAdjust + 67};
    return {horizontalAdjust + 18, horizontalAdjust + 30, horizontalAdjust + 93};
}

// Only a value that is too low changes: -3 becomes -1 on an index card but stays -3 on a post
// card. PrintCards stores the result in the print state, so the raised value outlasts the run.
int RaisedHorizontalAdjust(int kind, int horizontalAdjust) {
    return std::max(horizontalAdjust, IsPostCard(kind) ? -4 : -1);
}

// Each step of the adjustment moves the card by 90 twips, a sixteenth of an inch. With an
// adjustment of 2 the first index card starts at 2 * 90 + 1480 = 1660 and the first post card at
// 2340.
double FirstCardTop(int kind, int verticalAdjust) {
    return verticalAdjust * 90 + (IsPostCard(kind) ? 2160 : 1480);
}

// Post cards add the adjustment again for the second card, while index cards carry it only through
// the first card's top. With an adjustment of 2 a post card at 2340 is followed by one at 2340 +
// 180 + 5760 = 8280, and an index card at 1660 by ones at 5980 and 10300.
double FurtherCardTop(int kind, int verticalAdjust, double lastCardTop) {
    return IsPostCard(kind) ? lastCardTop + verticalAdjust * 90 + 5760 : lastCardTop + 4320;
}

// Changes its argument too: the caller gets the padded or cut text back. Index 72 is character 73,
// and the blank found there is dropped. A blank at index 70 gives a first line of 70 characters
// and a second of 69. A message of 20 characters splits inside its padding, so the second line is
// all blanks.
MessageLines SplitMessage(QString& handOverText) {
    handOverText = handOverText.left(140).leftJustified(140, QLatin1Char(' '));
    const qsizetype blank = handOverText.lastIndexOf(QLatin1Char(' '), 72);
    if (blank < 0)
        return {handOverText.left(73), handOverText.mid(73)};
    return {handOverText.left(blank), handOverText.mid(blank + 1)};
}

// Class numbers count from 1 while the list counts from 0, hence the - 1 below. A number past the
// end of the list gives the same ten blanks as an empty slot, so a slot naming a class that is not
// in the list does not read out of bounds.
QString ScheduleCell(const QList<ClassRecord>& classes, int classNumber) {
    if (classNumber <= 0 || classNumber > classes.size())
        return QString(10, QLatin1Char(' '));
    const ClassRecord& c = classes[classNumber - 1];
    return c.Number + c.Day + c.Time + legacy::rtrim(c.Description);
}

namespace {

bool inClass(const StudentRecord& s, int classNumber) {
    for (int slot = 1; slot <= 25; ++slot)
        if (s.Classes[std::size_t(slot)] == classNumber)
            return true;
    return false;
}

QString fiveDigits(int n) {
    return legacy::formatNumber(double(n), QStringLiteral("00000"));
}

// The labels pair with Measurements by position, from 0, unlike Classes, which is read from 1. "H"
// occurs twice, so the order of the labels alone tells the two values apart.
QString measurementLine(const StudentRecord& s) {
    static const char* labels[] = {"B: ", " W: ", " H: ", " I: ", " O: ",
                                   "G: ", " H: ", " S: ", " M: "};
    QString out;
    for (std::size_t i = 0; i < 9; ++i)
        out += QString::fromLatin1(labels[i]) + s.Measurements[i];
    return out;
}

QString phones(const StudentRecord& s) {
    return s.Phone1 + QStringLiteral(" or ") + s.Phone2 + QStringLiteral(" or ") + s.Phone3;
}

QString headerLine(const StudentRecord& s) {
    return legacy::rtrim(s.Name) + QStringLiteral(" (") + s.Codes + QStringLiteral(") No. ") +
           fiveDigits(s.Number);
}

// The print document of a run: opened when the first card needs it (or the
// held one-student sheet continued), ended, or discarded when it holds no card.
class CardDocument {
public:
    CardDocument(AppContext& ctx, CardSheet& sheet) : ctx_(ctx), sheet_(sheet) {}

    // Returns the open document's canvas, or opens one on the first call, so a run that prints
    // nobody starts no document. A held sheet is tried first and its mark is cleared either way;
    // failing that, a new document is started. Null means no document could be opened, and lost()
    // then stays true for the rest of the run.
    platform::PrintCanvas* canvas() {
        if (print_)
            return print_->canvas();
        print_ = std::make_unique<PrintSupport>(ctx_);
        platform::PrintCanvas* c = nullptr;
        if (sheet_.held && ctx_.state.print.OpenSheet) {
            c = print_->ContinueOpenSheet();
            // The true number of held cards does not matter here: any count above 0 makes
            // hasCards() true, so the next full sheet is followed by a new page.
            cards_ = 1; // the held cards
        }
        sheet_.held = false;
        if (!c)
            c = print_->StartPrintDocument(QStringLiteral("Cards"));
        if (!c) {
            print_.reset();
            lost_ = true;
        }
        return c;
    }
    bool hasCards() const { return cards_ > 0; }
    void counted() { ++cards_; }
    // May be called when nothing is open, which PrintCards does whenever its count stands at a
    // multiple of 99 or 100. Afterwards the next canvas() call opens a new document.
    void end() {
        if (print_ && cards_ > 0 && !print_->EndDocument())
            lost_ = true;
        print_.reset(); // a document without a card is discarded
        cards_ = 0;
    }
    // Cards that were not printed or written: no printer and no PDF file, or
    // a file not written.
    bool lost() const { return lost_; }
    // Leaves the document unfinished instead of ending it, and marks the sheet as held so that
    // canvas() in a later run continues it.
    void keep() {
        if (print_ && cards_ > 0) {
            print_->KeepSheetOpen();
            sheet_.held = true;
        }
        print_.reset();
        cards_ = 0;
    }

private:
    AppContext& ctx_;
    CardSheet& sheet_;
    std::unique_ptr<PrintSupport> print_;
    int cards_ = 0;
    bool lost_ = false;
};

void useChosenFont(AppContext& ctx, platform::PrintCanvas& c) {
    const PrintState& p = ctx.state.print;
    c.setFontName(p.PrintFontName);
    c.setFontSize(p.PrintFontSize > 0 ? p.PrintFontSize : p.SuggestedFontSize);
}

// The text at a print column as a tab stop puts it; a column below 1 is column 1.
void printAt(platform::PrintCanvas& c, int column, const QString& text, bool newline = true) {
    // Column 1 is the left edge, so column 13 starts twelve average character widths in.
    const double x = column <= 1 ? 0 : (column - 1) * c.averageCharWidth();
    // Text already printed past the wanted column is not overprinted: the new text goes to the
    // next line. This is also what starts a new line when a left-column text follows one in the
    // right column.
    if (c.currentX() > x)
        c.newLine();
    c.setCurrentX(x);
    c.print(text, newline);
}

// Odd slots go to the left column and even ones 40 columns further right, two to a line. No cell
// ends its own line; printAt moves down when the next odd slot goes back left. Slot 25 stands
// alone on the thirteenth line, and the blanks printed last end it.
void printSchedule(platform::PrintCanvas& c, const StudentRecord& s,
                   const QList<ClassRecord>& classes, int leftColumn) {
    for (int slot = 1; slot <= 25; ++slot)
        printAt(c, slot % 2 == 1 ? leftColumn : leftColumn + 40,
                ScheduleCell(classes, s.Classes[std::size_t(slot)]), false);
    c.print(QString(10, QLatin1Char(' ')), true);
}

// The empty lines that make up a continuous card's length.
int fillerLines(int kind) { return kind == 0 || kind == 2 ? 6 : 10; }

Answer askTemporarilyDeleted(AppContext& ctx, const QString& text) {
    return ctx.dialogs().message(MessageSpec{QStringLiteral("Include Temporarily Deleted Student?"),
                                             text, Icon::Question, Buttons::YesNoCancel, 2, false});
}

} // namespace

void EndHeldSheet(AppContext& ctx, CardSheet& sheet) {
    if (sheet.held)
        PrintSupport::FinishOpenSheet(ctx);
    sheet.held = false;
    sheet.CardsOnPage = 0;
}

// Cancelling either question returns before any setting or the sheet is touched. After that the
// result is true even when cards were lost; the only sign of it here is that the completion
// message is left out.
bool PrintCards(AppContext& ctx, CardSheet& sheet, const CardRun& run) {
    ProgramState& st = ctx.state;
    const Answer include = askTemporarilyDeleted(
        ctx, QStringLiteral("Do you want ") + st.profile.Word +
                 QStringLiteral(" to print cards for Temporarily Deleted Students?"));
    if (include == Answer::Cancel)
        return false;
    if (ctx.dialogs().message(MessageSpec{QStringLiteral("Printing Cards"),
                                          QStringLiteral("About to print the cards . . ."),
                                          Icon::None, Buttons::OKCancel, 1, false}) ==
        Answer::Cancel)
        return false;

    const int kind = run.kind;
    const bool post = IsPostCard(kind);
    const bool laser = IsLaser(kind);
    st.print.HorizontalAdjust = RaisedHorizontalAdjust(kind, st.print.HorizontalAdjust);
    const CardColumns col = ColumnsFor(kind, st.print.HorizontalAdjust);
    const int va = st.print.VerticalAdjust;
    const QList<ClassRecord> classes = ReadClasses(st);
    const QString today = legacy::formatDate(ctx.clock().today(), st.config.DateFormat);
    QString message = st.handOver.HandOverText;
    MessageLines lines;
    if (IsScheduleCard(kind)) {
        // SplitMessage pads `message` in place, and the padded text is stored back, so the
        // hand-over text is 140 characters long after a schedule run. Other kinds leave it alone.
        lines = SplitMessage(message);
        st.handOver.HandOverText = message;
    }

    BusyGuard busy(ctx.busy);
    CardDocument doc(ctx, sheet);
    int printed = 0;
    for (const int position : run.positions) {
        if (!GetStudent(st, position))
            continue;
        // A copy, so the card's values stay the same whatever later calls load into the shared
        // record.
        const StudentRecord s = st.files.StudentRec;
        if (include == Answer::No && s.Codes.contains(QLatin1Char('t')))
            continue;
        if (run.classNumber == 0 || inClass(s, run.classNumber)) {
            platform::PrintCanvas* c = doc.canvas();
            if (!c)
                break;
            if (!post)
                c->setBold(true);
            c->setFontName(st.print.DefaultFontName);
            c->setFontSize(st.print.DefaultFontSize);
            if (laser) {
                ++sheet.CardsOnPage;
                double top = 0;
                // CardsOnPage is a running count in which each multiple of 4 (3 for post cards)
                // stands for a sheet change and not for a card. Index cards therefore run 1, 2, 3,
                // then 4 turns the page and becomes 5, then 6, 7, and 8 becomes 9.
                if (sheet.CardsOnPage % (post ? 3 : 4) != 0) {
                    top = sheet.CardsOnPage == 1 ? FirstCardTop(kind, va)
                                                 : FurtherCardTop(kind, va, sheet.LastCardTop);
                } else {
                    // A document that holds no card yet already stands on an empty page; a page
                    // change here would put out a blank sheet. This happens for the first card
                    // after the run has ended a document at 99 or 100 cards.
                    if (doc.hasCards())
                        c->newPage();
                    top = FirstCardTop(kind, va);
                    ++sheet.CardsOnPage;
                }
                c->setCurrentY(top);
                sheet.LastCardTop = c->currentY();
            } else {
                // The chosen font must be set before the height is taken, since the check
                // multiplies the height of one line. It asks for 28 lines on kinds 0 and 2 and 32
                // on kinds 1 and 3.
                useChosenFont(ctx, *c);
                // A card goes whole on the form: one that would run past the
                // page's end starts the next page. Header, empty line, seven
                // body lines and thirteen schedule lines, then the fillers.
                KeepWholeOnPage(*c, (22 + fillerLines(kind)) * c->textHeight());
            }
            c->setBold(true);
            c->setUnderline(!post);
            printAt(*c, col.printTab, headerLine(s));
            c->setUnderline(false);
            c->setBold(true);
            c->newLine();
            useChosenFont(ctx, *c);
            // BuildCodeText is given only the state, so it has to run while this student is still
            // the loaded one; its text is read from the configuration just below.
            if (post)
                BuildCodeText(st);
            const QString codeText = st.config.StudentCodeText;
            const QString tuition =
                s.Guardian + QStringLiteral(" Tuition: ") + CurrencyText(s.Tuition);
            const QString address = legacy::rtrim(s.Address) + QStringLiteral("  ") +
                                    legacy::rtrim(s.City) + QLatin1Char(' ') +
                                    legacy::rtrim(s.State) + QLatin1Char(' ') +
                                    legacy::rtrim(s.PostalCode);
            const QString birthday =
                QStringLiteral("Birthday-Age: ") +
                legacy::formatDate(legacy::dateFromDayNumber(s.BirthDate), st.config.DateFormat) +
                QLatin1Char('-') + s.Age;
            const QString year = QStringLiteral("Year: ") + s.Year;
            const QString family = QStringLiteral("Fam: ") + fiveDigits(s.FamilyNumber);
            const QString grade = QStringLiteral("Grade: ") + s.Grade;
            // The right-hand column stands far right: a size too large for
            // the card's lines comes down until they all end on the page.
            QStringList leftLines{tuition, codeText};
            if (IsScheduleCard(kind))
                leftLines << lines.first << lines.second;
            else
                leftLines << address << phones(s) << birthday << legacy::rtrim(s.Misc)
                          << measurementLine(s);
            QStringList firstCells, secondCells;
            for (int slot = 1; slot <= 25; ++slot)
                (slot % 2 == 1 ? firstCells : secondCells)
                    << ScheduleCell(classes, s.Classes[std::size_t(slot)]);
            FitColumnsToPage(*c, std::max({LastColumn(col.left, leftLines + firstCells),
                                           LastColumn(col.left + 40, secondCells),
                                           LastColumn(col.right - 1, {today}),
                                           LastColumn(col.right, {year, family, grade})}));
            if (!IsScheduleCard(kind)) {
                // The left text is printed without ending its line so that the right column can
                // share it. Within a pair the left one must come first, because printAt never
                // moves back on a line.
                printAt(*c, col.left, address, false);
                printAt(*c, col.right - 1, today);
                printAt(*c, col.left, phones(s), false);
                printAt(*c, col.right, year);
                printAt(*c, col.left, tuition, false);
                printAt(*c, col.right, family);
                printAt(*c, col.left, birthday, false);
                printAt(*c, col.right, grade);
                printAt(*c, col.left, legacy::rtrim(s.Misc));
                printAt(*c, col.left, measurementLine(s));
                if (post) {
                    printAt(*c, col.left, codeText);
                    c->newLine();
                } else {
                    // A blank line in place of the code text keeps the body at the seven lines
                    // counted in the page check above.
                    printAt(*c, col.left, QStringLiteral(" "));
                }
            } else {
                printAt(*c, col.left, tuition, false);
                printAt(*c, col.right, family);
                printAt(*c, col.left, post ? codeText : QStringLiteral(" "));
                printAt(*c, col.left, lines.first);
                printAt(*c, col.left, lines.second);
                c->newLine();
                c->setUnderline(true);
                printAt(*c, col.left, QStringLiteral("Class Schedule"));
                c->setUnderline(false);
                c->newLine();
                c->setBold(true);
            }
            printSchedule(*c, s, classes, col.left);
            if (!laser)
                for (int i = 0; i < fillerLines(kind); ++i)
                    printAt(*c, col.printTab, QString(10, QLatin1Char(' ')));
            ++printed;
            doc.counted();
        }
        // 99 index cards fill 33 sheets of three and 100 post cards fill 50 sheets of two, so a
        // run begun on a fresh sheet changes documents only between sheets.
        if (printed % (post ? 100 : 99) == 0) {
            doc.end();
            if (doc.lost())
                break;
        }
    }
    if (run.oneStudent && doc.hasCards()) {
        const Answer start = ctx.dialogs().message(MessageSpec{
            QStringLiteral("Card Printing"), QStringLiteral("Start the Printing?"), Icon::None,
            Buttons::YesNo, 1, false});
        if (start == Answer::Yes) {
            doc.end();
            sheet.CardsOnPage = 0;
        } else {
            // CardsOnPage and LastCardTop are left as they are, so the next run sets its card
            // below this one.
            doc.keep();
        }
    } else {
        doc.end();
        sheet.CardsOnPage = 0;
    }
    busy.close();
    if (!doc.lost())
        OperationCompleteMessage(ctx);
    return true;
}

bool PrintOneCardPerPage(AppContext& ctx, CardSheet& sheet, int classNumber) {
    ProgramState& st = ctx.state;
    const QString crlf = st.CrLf;
    if (ctx.dialogs().message(MessageSpec{
            QStringLiteral("One SRC per Page"),
            QStringLiteral("This operation will print all information contained the SRD for each "
                           "student.  It will print it on one page per student.  The printing will "
                           "begin about 1.5 inches (4 cm) from the top of the page.  The font is "
                           "Courier New, 10 point - you can not change it.  The pages will be "
                           "sorted Alphabetically.") +
                crlf + crlf +
                QStringLiteral("You will have an opportunity to print a test before deciding to "
                               "continue."),
            Icon::Exclamation, Buttons::OKCancel, 1, false}) == Answer::Cancel) {
        ctx.dialogs().beep();
        return false;
    }
    const Answer include = askTemporarilyDeleted(
        ctx, QStringLiteral("Do you want ") + st.profile.Word +
                 QStringLiteral(" to include Temporarily Deleted Students?"));
    if (include == Answer::Cancel)
        return false;
    const Answer test = ctx.dialogs().message(MessageSpec{
        QStringLiteral("test?"),
        QStringLiteral("Do you want to test this with two students to make certain that this is "
                       "what you want?"),
        Icon::Question, Buttons::YesNoCancel, 1, false});
    // The name order must be in place before the loop reads StudentsByName, whose places count
    // from 1.
    labels::EnsureNameOrders(st);
    // A test covers the first two places in name order, so a student skipped there is not replaced
    // by a third. With two students or fewer the test is the whole file, and the question below is
    // asked as for a full run.
    const int last = test == Answer::Yes ? std::min(2, st.files.StudentCount) : st.files.StudentCount;
    if (last == st.files.StudentCount &&
        ctx.dialogs().message(MessageSpec{QStringLiteral("Printing Cards"),
                                          QStringLiteral("About to print one per page . . ."),
                                          Icon::None, Buttons::OKCancel, 1, false}) ==
            Answer::Cancel)
        return false;
    const QList<ClassRecord> classes = ReadClasses(st);
    const QString today = legacy::formatDate(ctx.clock().today(), st.config.DateFormat);
    const QString arial = QStringLiteral("Arial");
    const QString courier = QStringLiteral("Courier New");
    BusyGuard busy(ctx.busy);
    busy.setRange(1, last + 5);
    busy.setProgress(1);
    bool lost = false;
    for (int place = 1; place <= last; ++place) {
        busy.setProgress(std::min(place + 1, last + 5));
        if (!GetStudent(st, st.files.StudentsByName[std::size_t(place)]))
            continue;
        const StudentRecord s = st.files.StudentRec;
        if (include == Answer::No && s.Codes.contains(QLatin1Char('t')))
            continue;
        if (classNumber > 0 && !inClass(s, classNumber))
            continue;
        // Each student gets a document of his own, ended at the bottom of the loop. When one fails
        // the loop stops, and the pages ended before it stand.
        PrintSupport print(ctx);
        platform::PrintCanvas* c = print.StartPrintDocument(QStringLiteral("One SRC per Page"));
        if (!c) {
            lost = true;
            break;
        }
        c->setCurrentY(2040);
        c->setFontName(arial);
        c->setFontSize(10);
        c->setUnderline(true);
        printAt(*c, 13, headerLine(s), false);
        c->setUnderline(false);
        c->print(QStringLiteral("  -  ") + today);
        c->newLine();
        c->setFontName(courier);
        c->setFontSize(10);
        BuildCodeText(st);
        const QStringList body{
            legacy::rtrim(s.Address) + QStringLiteral("   ") + legacy::rtrim(s.City) +
                QLatin1Char(' ') + legacy::rtrim(s.State) + QStringLiteral("  ") +
                legacy::rtrim(s.PostalCode),
            phones(s) + QStringLiteral("    Year: ") + s.Year,
            QStringLiteral("Guardian: ") + s.Guardian + QStringLiteral(" Tuition: ") +
                CurrencyText(s.Tuition),
            QStringLiteral("Family: ") + fiveDigits(s.FamilyNumber),
            QStringLiteral("Birthday - Age: ") +
                legacy::formatDate(legacy::dateFromDayNumber(s.BirthDate), st.config.DateFormat) +
                QStringLiteral(" - ") + s.Age + QStringLiteral("    Grade: ") + s.Grade,
            legacy::rtrim(s.Misc),
            measurementLine(s),
            QStringLiteral("Code(s): ") + st.config.StudentCodeText,
        };
        for (const QString& line : body)
            printAt(*c, 12, line);
        c->newLine();
        c->setFontName(arial);
        c->setUnderline(true);
        printAt(*c, 13, QStringLiteral("Class Schedule"));
        c->setUnderline(false);
        c->newLine();
        c->setFontName(courier);
        printSchedule(*c, s, classes, 12);
        if (!print.EndDocument()) {
            lost = true;
            break;
        }
    }
    // These pages have nothing to do with the laser sheet, so the next card run starts counting at
    // its first card.
    sheet.CardsOnPage = 0;
    busy.close();
    // Pages not printed or written: no printer and no PDF file, or a file not written.
    if (!lost)
        OperationCompleteMessage(ctx);
    return true;
}

} // namespace bv::cards
