// The master student lists of the lists window: the printed lists, the
// all-information export, and the grid printed or saved as it is sorted.
#include "reports/windows/frmLists.h"

#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/messagebox.h"
#include "core/listprinting.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/settings.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "platform/qt/gridcontrol.h"
#include "reports/masterlists.h"
#include "reports/textexports.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

// One row for each printed list that opens through this table. When copies is true, printStart
// runs the copies question for the job; when it is false, the job id is stored without asking. The
// font text goes to PrepareFont as it stands, "or" wording included.
struct PrintItem {
    int list;
    int jobId;
    bool copies;
    const char* font;
    double size;
};

// List 4 has no row because mnuPrint4_Click passes its own job and font. Rows 6 and 7 serve
// mnuPrintCodeDefinitions_Click.
constexpr PrintItem PrintItems[] = {
    {1, 13, true, "Courier New", 10},
    {2, 14, true, "Courier New  or  Condensed", 8},
    {3, 15, true, "Courier New  or  Condensed", 8},
    {5, 60, false, "Courier New", 10},
    {6, 61, true, "Courier New", 8},
    {7, 64, false, "Courier New  or  Courier", 8},
    {8, 69, true, "Courier New", 10},
};

// Searches by the list field and not by index, since the numbers skip 4: list 5 is the fourth row.
// A number without a row falls back to the first one, so it would open as list 1 with job 13.
const PrintItem& printItem(int list) {
    for (const PrintItem& item : PrintItems) {
        if (item.list == list)
            return item;
    }
    return PrintItems[0];
}

// Shared by the printed list 4 and the clipboard export, which both hand the answer to
// StartInNameOrder and both stop on an empty one.
const QString StartNumberPrompt = QStringLiteral(
    "Enter the number of the student FROM which you wish to start the list.  Or, enter [ALL] to "
    "start with the first student alphabetically and continuing through the last one.");
const QString StartNumberTitle = QStringLiteral("Master List 4 - All Info");

} // namespace

// The steps that open a printout of the window: the copies question where the
// job asks it, then the font. False when the user cancelled.
bool frmLists::printStart(int jobId, bool copies, const QString& font, double size) {
    PrintSupport print(ctx_);
    if (copies) {
        if (!print.PrepareCopies(jobId))
            return false;
    } else {
        // PrepareCopies takes the job id as its argument; when it is skipped, the id has to be put
        // into the print state here.
        ctx_.state.print.PrintJobId = jobId;
    }
    return print.PrepareFont(font, size);
}

// Returns true only for No, which tells the caller to print the whole list at once. Yes opens the
// code panel with emptied fields and the caret in the first, and returns false just as Cancel
// does, so the caller stops in both cases.
bool frmLists::AskSelectedCodesOnly() {
    const Answer a = ctx_.dialogs().message(QStringLiteral("Master Student List"),
                                            QStringLiteral("Selected Codes only?"), Icon::Question,
                                            Buttons::YesNoCancel);
    ctx_.state.print.MsgAnswer = int(a);
    if (a == Answer::Yes) {
        PanelSwitch = 1;
        ShowCodePanel(PanelSwitch);
        for (QLineEdit* t : txtCodes)
            t->clear();
        txtCodes[0]->setFocus(Qt::OtherFocusReason);
    }
    return a == Answer::No;
}

void frmLists::mnuPrintMaster_Click(int list) {
    const PrintItem& item = printItem(list);
    if (!printStart(item.jobId, item.copies, QString::fromLatin1(item.font), item.size))
        return;
    // Set before the codes question because Yes ends this method, and the list number then
    // survives only in ListMode. PrintMasterList reads it back from there.
    ListMode = QStringLiteral("P") + QString::number(list);
    if (AskSelectedCodesOnly())
        PrintMasterList(std::nullopt);
}

// Needs ListMode to hold "P" and the list number. An empty selection is what the No answer to the
// codes question passes. The blank-line question comes before the wait cursor, and the lines are
// complete before the print job is opened.
void frmLists::PrintMasterList(const std::optional<CodeSelection>& selection) {
    ProgramState& st = ctx_.state;
    ListViewStudents->hide();
    const Answer blank = ctx_.dialogs().message(
        QStringLiteral("Print Blank Line?"),
        QStringLiteral("Do you want to print a blank line after each entry for easier reading?"),
        Icon::Question, Buttons::YesNo);
    // Drops the leading letter: "P5" gives 5. Text that is not a number after it would give 0.
    const int list = ListMode.mid(1).toInt();
    // StartPrintJob takes its title from the shared print state, and list 8 is the only one whose
    // title is set in this method.
    if (list == 8)
        st.print.ReportTitle = QStringLiteral("Student/Birthday/Age List");
    PrintedList lines;
    {
        // The block ends the wait cursor once the lines are built, before the print job starts.
        WaitCursor wait;
        lines = BuildMasterList(st, list, selection);
    }
    lines.blankAfterEach = blank == Answer::Yes;
    lines.pageListMode = ListMode;
    PrintSupport print(ctx_);
    if (!print.StartPrintJob(st.print.ReportTitle))
        return;
    PrintListLines(ctx_, print, lines);
    // LineTab is the list's own tab moved by the user's adjustment: an adjustment of 2 and a
    // lineTab of 5 give 7.
    LineTab = st.print.HorizontalAdjust + lines.lineTab;
    if (print.EndPrintJob())
        OperationCompleteMessage(ctx_);
}

void frmLists::mnuPrint4_Click() {
    if (!printStart(47, true, QStringLiteral("Courier New"), 8))
        return;
    ListMode = QStringLiteral("P4");
    PrintMasterList4();
}

// Works in two passes: the first gathers one block of lines for each student, the second prints
// them block by block. The font step between them needs all the lines, so the passes can't be
// merged.
void frmLists::PrintMasterList4() {
    ProgramState& st = ctx_.state;
    ListMode = QStringLiteral("PB");
    const std::optional<QString> answer =
        ctx_.dialogs().input(platform::InputSpec{StartNumberTitle, StartNumberPrompt, QString()});
    // Cancel gives no answer and OK on an empty field gives an empty one. Both leave before a
    // print job is opened.
    if (!answer || answer->isEmpty())
        return;
    LineText = *answer;
    // The result is a position in StudentsByName, not a student number.
    const int start = StartInNameOrder(st, LineText, false);
    PrintSupport print(ctx_);
    platform::PrintCanvas* c = print.StartPrintJob(QStringLiteral("Master Student List"));
    if (!c)
        return;
    PrintState& p = st.print;
    // Keeps the tab at 1 or more: an adjustment of -10 becomes -6 and gives tab 1, while 0 gives
    // tab 7. The raised value stays in the shared print state after this list.
    if (p.HorizontalAdjust < -6)
        p.HorizontalAdjust = -6;
    p.PrintTab = p.HorizontalAdjust + 7;
    QList<QStringList> blocks;
    QStringList lines;
    const std::vector<int>& byName = st.files.StudentsByName;
    for (std::size_t i = std::size_t(start); i < byName.size(); ++i) {
        // GetStudent must come first, since the codes are read from the StudentRec it fills.
        // Students whose codes begin with a small "t" are left out; the test is case-sensitive.
        if (!GetStudent(st, byName[i]) || st.files.StudentRec.Codes.startsWith(QLatin1Char('t')))
            continue;
        blocks << MasterList4Block(st.files.StudentRec, st.config.DateFormat);
        lines << blocks.last();
    }
    print.UsePrintFont({{p.PrintTab, lines}});
    ListPrintout pages(ctx_, print);
    for (const QStringList& block : blocks) {
        for (const QString& line : block)
            print.PrintAt(p.PrintTab, line);
        print.PrintAt(p.PrintTab, QStringLiteral(" "));
        // The room is measured after the whole block.
        pages.BreakAfterLine(pages.RoomLeft(), 7, ListMode);
    }
    print.EndPrintJob();
}

// True prints list 6, which asks for copies; false prints list 7, which does not. The row chosen
// here and the title passed to StartPrintJob must stay paired.
void frmLists::mnuPrintCodeDefinitions_Click(bool nonFamilyOnly) {
    ProgramState& st = ctx_.state;
    const PrintItem& item = printItem(nonFamilyOnly ? 6 : 7);
    if (!printStart(item.jobId, item.copies, QString::fromLatin1(item.font), item.size))
        return;
    PrintedList lines;
    {
        WaitCursor wait;
        lines = BuildCodeDefinitionList(st, nonFamilyOnly);
    }
    lines.pageListMode = ListMode;
    PrintSupport print(ctx_);
    if (!print.StartPrintJob(nonFamilyOnly ? QStringLiteral("Master Non-Family Student List")
                                           : QStringLiteral("Master Student List 7")))
        return;
    PrintListLines(ctx_, print, lines);
    LineTab = st.print.HorizontalAdjust + lines.lineTab;
    if (print.EndPrintJob())
        OperationCompleteMessage(ctx_);
}

void frmLists::mnuAllInfoClipBoard_Click() {
    ProgramState& st = ctx_.state;
    platform::Clipboard* clipboard = ctx_.services.clipboard;
    // Emptied before the first question, so declining or cancelling later leaves the clipboard
    // empty and not with its former content. The clipboard service may be null, hence the test
    // here and at the final copy.
    if (clipboard)
        clipboard->setText(QString());
    const Answer a = ctx_.dialogs().message(
        QStringLiteral("Export Data"),
        QStringLiteral("This operation will send to Windows Clipboard all data contained in the "
                       "SRD.") +
            CrLf + CrLf +
            QStringLiteral("You can then import that data from the clipboard into a Database or "
                           "Spreadsheet program (MS Works Spreadsheet, Excel, etc.).  There are 21 "
                           "fields/columns.  The final column/field is the First Class in which "
                           "the student is enrolled taken from the list of classes in "
                           "column/field 20.") +
            CrLf + CrLf + QStringLiteral("Here's How To Do That") + CrLf +
            QStringLiteral("   1  When the clipboard copy process is finished, open a "
                           "spreadsheet program.") +
            CrLf + QStringLiteral("   2  Start a blank spreadsheet.") + CrLf +
            QStringLiteral("   3  Press [Ctrl/V] on your keyboard to paste the clipboard data "
                           "into the spreadsheet.") +
            CrLf + QStringLiteral("       You now have 21 columns, ") +
            QString::number(st.files.StudentCount) +
            QStringLiteral(" rows.  Is this what you want to do?"),
        Icon::None, Buttons::YesNo);
    if (a != Answer::Yes) {
        ctx_.dialogs().beep();
        return;
    }
    ListMode = QStringLiteral("PB");
    const std::optional<QString> answer =
        ctx_.dialogs().input(platform::InputSpec{StartNumberTitle, StartNumberPrompt, QString()});
    if (!answer || answer->isEmpty())
        return;
    const int start = StartInNameOrder(st, *answer, true);
    {
        // Progress runs over positions in the name order: starting at 40 of 300 students, the
        // range is 40 to 300 and the bar begins at 40. The guard ends with this block, before the
        // finishing message is shown.
        BusyGuard busy(ctx_.busy);
        busy.setRange(start, st.files.StudentCount);
        busy.setProgress(start);
        WaitCursor wait;
        // The callback holds busy by reference, so it must not be called after this block ends.
        const ListClipboardText text =
            AllInfoText(st, start, [&busy](int position) { busy.setProgress(position); });
        // Set once: a growing text set per student costs the square of the school.
        if (clipboard)
            clipboard->setText(text.text());
    }
    ctx_.dialogs().message(QStringLiteral("Clipboard Copy Process Finished"),
                           QStringLiteral("The clipboard now contains your student data."));
}

namespace {

// Takes the first four columns in the order the rows stand in the grid, so printout and file
// follow its current sorting. Row 0 is passed over; a grid with no further rows gives an empty
// result.
GridRows gridRows(const platform::GridControl* grid) {
    GridRows rows;
    for (int r = 1; r < grid->rows(); ++r)
        rows.push_back({grid->textMatrix(r, 0), grid->textMatrix(r, 1), grid->textMatrix(r, 2),
                        grid->textMatrix(r, 3)});
    return rows;
}

} // namespace

void frmLists::mnuPrintThisGrid_Click() {
    if (ctx_.dialogs().message(QStringLiteral("Print the Grid"),
                               QStringLiteral("Do you want to send the data as displayed in this "
                                              "grid to your printer?"),
                               Icon::Question, Buttons::YesNo) != Answer::Yes)
        return;
    if (!printStart(70, true, QStringLiteral("Courier New"), 10))
        return;
    PrintedList lines;
    lines.fromAdjust = false;
    lines.headingTab = 1;
    lines.lineTab = 1;
    // The heading is fixed text: the 19 spaces put "Fam" 23 columns after the start of "Name". A
    // change to the column widths in GridPrintLine needs the same change here.
    lines.columnHeading = QStringLiteral("          No.   Name") + QString(19, QLatin1Char(' ')) +
                          QStringLiteral("Fam    Code");
    lines.breakFactor = 2;
    for (const auto& row : gridRows(ListViewStudents))
        lines.lines << GridPrintLine(row);
    PrintSupport print(ctx_);
    if (!print.StartPrintJob(QStringLiteral("Master Student List Grid")))
        return;
    PrintListLines(ctx_, print, lines);
    if (print.EndPrintJob())
        OperationCompleteMessage(ctx_);
}

void frmLists::mnuPrintToFile_Click() {
    ProgramState& st = ctx_.state;
    if (ctx_.dialogs().message(QStringLiteral("Create An ASCII File"),
                               QStringLiteral("Do you want to send the information in this grid "
                                              "to a File?"),
                               Icon::Question, Buttons::YesNo) != Answer::Yes) {
        // Any answer but Yes also switches the menu item off. Cancelling the second question
        // leaves it on.
        setItemEnabled(QStringLiteral("mnuPrintToFile"), false);
        return;
    }
    const QString path = InYearStudio(st, QStringLiteral("AllStudents.TXT"));
    if (ctx_.dialogs().message(
            QStringLiteral("Create An ASCII File"),
            QStringLiteral("The name & location of the file will be:") + CrLf +
                QDir::toNativeSeparators(path) + CrLf + CrLf +
                QStringLiteral("Please write down the filename and path so that you will be able "
                               "to find it.") +
                CrLf + CrLf +
                QStringLiteral("This file can be accessed through the Brelvano Browse "
                               "operation.") +
                CrLf + CrLf +
                QStringLiteral("(Note: On some computers Progra~1 is an abbreviation for Program "
                               "Files.)"),
            Icon::None, Buttons::OKCancel) != Answer::OK)
        return;
    if (!writeTextFile(path, GridFileLines(gridRows(ListViewStudents))))
        return;
    OperationCompleteMessage(ctx_);
}

// Reports a failure itself, with the path and the error text, so callers need only stop on false.
// Success shows nothing; the completion message is left to the caller.
bool frmLists::writeTextFile(const QString& path, const QStringList& lines) {
    QString error;
    if (WriteListTextFile(path, lines, &error))
        return true;
    ReportFileProblem(ctx_, QStringLiteral("write"), path, error);
    return false;
}

} // namespace bv
