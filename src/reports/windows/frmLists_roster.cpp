// Class rosters of the lists window: the class list and its modes, the
// on-screen roster, the clipboard layouts, roster files and printed rosters.
#include "reports/windows/frmLists.h"

#include "core/listprinting.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "core/windows/clickhere.h"
#include "core/windows/controlevents.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "core/windows/wholeentries.h"
#include "platform/qt/gridcontrol.h"
#include "records/classdata.h"
#include "records/classedit.h"
#include "reports/rosters.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

// Has no copies flag, unlike PrintItem, because mnuPrntRoster_Click asks for copies with each
// layout in the table.
struct RosterPrintItem {
    int jobId;
    const char* font;
    double size;
};

// Layouts 1..7 of the Print Class Rosters items.
constexpr RosterPrintItem RosterPrintItems[7] = {
    {12, "Courier New", 10},
    {49, "Courier New  or  Condensed", 8},
    {50, "Courier New  or  Condensed", 8},
    {51, "Courier New", 10},
    {52, "Courier New", 10},
    {53, "Courier New", 10},
    {65, "Courier New  or  Condensed", 8},
};

// Reads the number after the two-letter prefix of a list mode: "PR7" gives 7 and "CB3" gives 3. A
// new mode that carries a layout must keep a prefix of exactly two letters.
int layoutOf(const QString& listMode) {
    return int(legacy::Val(listMode.mid(2)));
}

// Raises an adjustment below -2 to -2, so -5 becomes -2, and leaves others alone. The change is
// made in the shared print state and outlasts the roster being printed.
void raiseAdjust(PrintState& p) {
    if (p.HorizontalAdjust < -2)
        p.HorizontalAdjust = -2;
}

// A deleted class is refused and the class list goes.
bool refuseDeletedClass(AppContext& ctx, QListWidget* list, const QString& entry) {
    // The mark is looked for in the displayed line and not in the class record, so the list
    // entries must keep the word in this spelling. True tells the caller to stop.
    if (!entry.contains(QLatin1String("Deleted")))
        return false;
    ctx.dialogs().message(QStringLiteral("Class Selection Error"),
                          QStringLiteral("Sorry, this class has been deleted."), Icon::None,
                          Buttons::OK, true);
    list->hide();
    return true;
}

// The measurement sheet's ruled grid.
constexpr int RuleLeft = 490;
// The last column line of the measurement sheet falls at 4406 + 716 * 9 = 10850, exactly on this
// edge. Move the two together or the grid no longer closes.
constexpr int RuleRight = 10850;

} // namespace

// The code lives in the shared hand-over state. In the roster steps 123 means the chosen classes
// go to files, 987 means the next double-click sends a roster to the clipboard, and 0 leaves the
// decision to ListMode.
int frmLists::modeCode() const {
    return ctx_.state.handOver.ModeCode;
}

// --- the Rosters menu --------------------------------------------------------------------

void frmLists::mnuRosters_Click() {
    // Puts away what an earlier list left showing, and switches off the copy, file and grid items
    // that belong to it. The tooltip goes too, since each roster item has its own use for lst1.
    hideDisplayArea();
    Frame3->hide();
    frameNotHereLabels->hide();
    setMenuEnabled(QStringLiteral("mnuCopy"), false);
    setItemEnabled(QStringLiteral("mnuPrintToFile"), false);
    setItemEnabled(QStringLiteral("mnuPrintThisGrid"), false);
    lst1->setToolTip(QString());
}

// The "D" of "DR" selects the double-click prompt and the on-screen branch of lst1_DblClick; the
// "R" passes that method's test for rosters. RosterToClipboard decides later whether
// showScreenRoster copies the roster or offers a file.
void frmLists::mnuDisplayClassRoster_Click(bool toClipboard) {
    QFont f = lst1->font();
    f.setPointSizeF(9.75);
    lst1->setFont(f);
    ListMode = QStringLiteral("DR");
    ctx_.state.handOver.ModeCode = 0;
    RosterToClipboard = toClipboard ? 1 : 0;
    LoadRosterClassList();
    lst1->setToolTip(QStringLiteral(" Double-Click The Class "));
}

// Uses the same "PR" mode as printing, so only code 123 tells the two apart. It has to be set
// before the class list is loaded, because the prompt depends on it.
void frmLists::mnuFileRoster_Click(int layout) {
    ListMode = QStringLiteral("PR") + QString::number(layout);
    ctx_.state.handOver.ModeCode = 123;
    RosterToClipboard = 0;
    LoadRosterClassList();
}

void frmLists::mnuRosterPrint_Click() {
    lst1->setToolTip(QStringLiteral(" To Print Only ONE Class, Double-click The Class "));
}

// The layout must be 1 to 8. Layout 8 leaves early with its own font; the others pass through the
// file offer, where it applies, and the copies and font steps. ListMode changes only when the
// questions are passed, so a cancelled run keeps the former mode.
void frmLists::mnuPrntRoster_Click(int layout) {
    ProgramState& st = ctx_.state;
    PrintState& p = st.print;
    RosterToClipboard = 0;
    // A code left by a file or clipboard run would otherwise send the next double-click or click
    // on HERE the wrong way.
    st.handOver.ModeCode = 0;
    const QString mode = QStringLiteral("PR") + QString::number(layout);
    // This branch has to return before the table is read: RosterPrintItems has seven rows, and
    // layout 8 would index past its end.
    if (layout == 8) {
        p.PrintFontName = QStringLiteral("Courier New");
        p.PrintFontSize = 8;
        ctx_.dialogs().message(
            QStringLiteral("Printer ON?"),
            QStringLiteral("Make certain that your printer is ON.") + CrLf + CrLf +
                QStringLiteral("Brelvano will use the default font Courier New") + CrLf +
                QStringLiteral("and the default font size 8 point."));
        ListMode = mode;
        LoadRosterClassList();
        return;
    }
    if (layout == 5) {
        ctx_.dialogs().beep();
        const Answer a = ctx_.dialogs().message(
            QStringLiteral("Warning"),
            QStringLiteral("In order to get accurate student ages and average age of a class, "
                           "make certain that you recently updated all student ages by clicking "
                           "File, then Refresh from the Brelvano Main Window."),
            Icon::None, Buttons::OKCancel);
        if (a == Answer::Cancel)
            return;
    }
    // Layout 1 goes straight to the printer. For the others Yes passes the same layout to
    // mnuFileRoster_Click, which replaces the code 0 set above with 123, and the copies and font
    // steps are skipped; No goes on to print.
    if (layout >= 2) {
        const Answer a = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Create a Text File Instead?"),
            QStringLiteral("The default for this operation is to send the list to your printer.  "
                           "However, you can elect the option of sending the printout to a Text "
                           "File instead of your printer.  The file will be formatted exactly "
                           "like the printout. ") +
                CrLf + CrLf + QStringLiteral("Would you like to do that?"),
            Icon::None, Buttons::YesNoCancel, 2, false});
        if (a == Answer::Cancel)
            return;
        if (a == Answer::Yes) {
            mnuFileRoster_Click(layout);
            return;
        }
    }
    // Layouts count from 1 and rows from 0, so layout 5 reads row 4, job 52.
    const RosterPrintItem& item = RosterPrintItems[layout - 1];
    if (!printStart(item.jobId, true, QString::fromLatin1(item.font), item.size))
        return;
    // Stops layouts 2 to 7 when the font step came back without a size or a name, before any class
    // list is shown.
    if (layout >= 2 && (p.PrintFontSize == 0 || p.PrintFontName.isEmpty())) {
        PrintSupport(ctx_).InvalidFontMessage();
        ctx_.dialogs().beep();
        return;
    }
    ListMode = mode;
    LoadRosterClassList();
}

void frmLists::mnuClipBoardRoster_Click(int layout) {
    ListMode = QStringLiteral("CB") + QString::number(layout);
    // Makes lst1_DblClick call ClipboardTheRoster, whatever ListMode holds. The layout travels in
    // ListMode and the caption in RosterCaption until the class is chosen.
    ctx_.state.handOver.ModeCode = 987;
    RosterToClipboard = 0;
    RosterCaption = ClipboardLayout(layout).caption;
    LoadRosterClassList();
}

// The attendance roster window; this window waits disabled behind it.
void frmLists::mnuForm_Click() {
    Navigator* nav = ctx_.navigator;
    if (!nav || !nav->isRegistered(QStringLiteral("frmAttendRoster")))
        return;
    lst1->hide();
    if (QWidget* roster = nav->window(QStringLiteral("frmAttendRoster"))) {
        // Disabled only once the roster window is there. Done earlier, a missing window would
        // leave this one without input and nothing in front of it.
        setEnabled(false);
        roster->show();
        roster->activateWindow();
    }
}

void frmLists::mnuRosterClipboardHelp_Click() {
    ctx_.dialogs().message(QStringLiteral("Send Roster to the Clipboard"),
                           QStringLiteral("This will send the specified Class Roster to the "
                                          "Windows Clipboard in a tab-delimited format."));
}

// --- the class list ----------------------------------------------------------------------

void frmLists::LoadRosterClassList() {
    // Builds its prompt from ListMode and ModeCode, so the menu methods set both before they call
    // this.
    ProgramState& st = ctx_.state;
    lst1->hide();
    lst1->clear();
    QString prompt = ListMode.startsWith(QLatin1Char('D')) || ListMode.startsWith(QLatin1String("CB"))
                         ? QStringLiteral("Double-Click to Select A Class Roster")
                         : QStringLiteral("Highlight the class or classes to print, then click HERE or press Enter.");
    // The word HERE is more than wording: it decides below whether the label takes keys, and
    // Label1_Click ignores a prompt without it unless files are being made. Keep it when
    // rewording.
    if (st.handOver.ModeCode == 123)
        prompt = QStringLiteral("Highlight the class or classes, then click HERE or press Enter to make the file(s).");
    Label1->setText(prompt);
    Label1->show();
    Label1->raise();
    // HERE is the step after the classes: the keys reach it as the mouse does.
    if (prompt.contains(QLatin1String("HERE")))
        ControlEvents::TakeKeysAsClicks(Label1);
    else
        EndClickHere(Label1);
    lst1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A value of 1 in this option asks for the chronological order; any other value does not.
    const bool chronological = legacy::Val(st.config.ConfigOptions[6]) == 1;
    const RosterClassList list = BuildRosterClassList(ReadClasses(st), chronological);
    st.files.ClassCount = list.ClassCount;
    lst1->addItems(list.entries);
    // Each class line shows whole, teacher and count included.
    PlaceListShowingWholeEntries(this, lst1, rectInTwips(2575, 485, 4300, 5600), {btnEsc});
    // Runs parallel to the rows of lst1: the number at index i belongs to row i. Sorting, adding
    // or removing rows in lst1 alone would make highlightedClasses return the wrong classes.
    SelectedClasses = list.classNumbers;
    lst1->show();
    lst1->raise();
    // The next step is choosing classes: the caret on the first, none highlighted yet.
    GiveListTheKeys(lst1);
}

// Translates highlighted rows to class numbers by position, in list order and not in the order
// they were clicked. The result is a copy, so a run can clear lst1 and still hold its classes.
// With nothing highlighted it is empty.
std::vector<int> frmLists::highlightedClasses() const {
    std::vector<int> out;
    for (int i = 0; i < lst1->count() && i < int(SelectedClasses.size()); ++i) {
        if (lst1->item(i)->isSelected())
            out.push_back(SelectedClasses[std::size_t(i)]);
    }
    return out;
}

// Ends a print or file run, whether it succeeded or not. SelectedClasses keeps its old numbers,
// but highlightedClasses also stops at the row count of lst1, which is now 0.
void frmLists::endClassListRun() {
    lst1->clear();
    lst1->hide();
    Label1->setText(QString());
    EndClickHere(Label1);
}

// ModeCode is looked at before ListMode: 987 goes to the clipboard and 123 is refused with a beep,
// because files are started from Label1. Only then do the letters of ListMode choose between the
// screen and the printer.
void frmLists::lst1_DblClick() {
    HandOverState& h = ctx_.state.handOver;
    if (h.ModeCode == 987) {
        ClipboardTheRoster();
        // The code covers one double-click only. It is reset even when the class was refused as
        // deleted, so another try begins at the menu.
        h.ModeCode = 0;
        return;
    }
    if (h.ModeCode == 123) {
        ctx_.dialogs().beep();
        return;
    }
    // Emptied before the mode and the row are tested, so a double-click that leads to nothing
    // still clears the clipboard.
    if (ctx_.services.clipboard)
        ctx_.services.clipboard->setText(QString());
    lstSort.clear();
    // The second letter marks a roster mode: "DR" and "PR3" go on, while "PB", "P4" and an empty
    // mode stop here.
    if (ListMode.mid(1, 1) != QLatin1String("R"))
        return;
    const QListWidgetItem* item = lst1->currentItem();
    if (!item)
        return;
    const QString entry = item->text();
    // Read back from the entry text and kept in a member, from which showScreenRoster takes the
    // class.
    RosterClassNumber = RosterEntryClassNumber(entry);
    if (refuseDeletedClass(ctx_, lst1, entry))
        return;
    if (ListMode.startsWith(QLatin1Char('D'))) {
        showScreenRoster(entry);
        return;
    }
    // Only hidden, not cleared: PrintClassRosters works from the highlighted rows of lst1 and not
    // from RosterClassNumber, and endClassListRun clears the list afterwards.
    lst1->hide();
    if (ListMode.startsWith(QLatin1String("PR")))
        PrintClassRosters();
}

void frmLists::Label1_Click() {
    const bool toFiles = ctx_.state.handOver.ModeCode == 123;
    // The label also carries plain captions, such as the heading of the on-screen roster. A click
    // on one of those must do nothing.
    if (!toFiles && !Label1->text().contains(QLatin1String("HERE")))
        return;
    // Nothing is printed or made for no class, and no "completed" said for it.
    if (!ClickHereHasLines(ctx_, lst1, QStringLiteral("class")))
        return;
    if (toFiles)
        SendAllPrintedRostersToFile();
    else
        PrintClassRosters();
}

// --- on screen -----------------------------------------------------------------------------

void frmLists::showScreenRoster(const QString& entry) {
    ProgramState& st = ctx_.state;
    lst1->hide();
    // Serves twice, as the caption above the roster and as the heading of the roster file.
    const QString prompt = entry + QStringLiteral(" Students");
    Label1->setText(prompt);
    lst4->clear();
    QFont f = lst4->font();
    f.setPointSizeF(8.25);
    lst4->setFont(f);
    placeList(lst4, 5, 485, 9480, 4830);

    const std::optional<ClassRecord> c = ReadClassRecord(st, RosterClassNumber);
    // Loaded at the first roster and kept in the shared state for later ones. While the list is
    // empty, each roster tries the load again.
    if (st.files.ClassComments.isEmpty())
        LoadClassComments(ctx_);
    // A class record that can't be read only blanks the comment; the roster below is built from
    // the class number and still appears.
    lblComments->setText(c ? RosterClassComment(*c, st.files.ClassComments) : QString());
    lblComments->setGeometry(twipsToPixels(120), twipsToPixels(5300), twipsToPixels(9251),
                             twipsToPixels(375));
    lblComments->show();

    // One build gives both the lines shown in lst4 and the tab-delimited text for the clipboard.
    const ScreenRoster roster = BuildScreenRoster(RosterMembers(st, RosterClassNumber));
    lst4->addItems(roster.lines);
    // Ends the roster mode: with no second letter, lst1_DblClick goes no further until a menu item
    // sets a new mode.
    ListMode.clear();

    // The clipboard run ends inside this branch; the offer of a file belongs to the display run
    // alone.
    if (RosterToClipboard == 1) {
        if (ctx_.services.clipboard)
            ctx_.services.clipboard->setText(roster.clipboard);
        ctx_.dialogs().message(
            QStringLiteral("Class Roster"),
            QStringLiteral("This Roster has been sent to Windows Clipboard (tab delimited columns).") +
                CrLf + CrLf + QStringLiteral("When Importing (Pasting) this Roster . . .") + CrLf +
                QStringLiteral("      into a Database, there will be 7 fields; into a "
                               "Spreadsheet, 7 columns.") +
                CrLf +
                QStringLiteral("      into a Word Processor, use Courier New font for clearest "
                               "format."));
        return;
    }
    const QString title = QStringLiteral("Create A Class Roster ASCII File");
    if (ctx_.dialogs().message(MessageSpec{
            title, QStringLiteral("Do you want to send this Class Roster to a File?"), Icon::None,
            Buttons::YesNo, 2, false}) != Answer::Yes) {
        // Declining the file also switches the menu item off, while Cancel at the next question
        // leaves it as it is.
        setItemEnabled(QStringLiteral("mnuPrintToFile"), false);
        return;
    }
    const QString n = QString::number(RosterClassNumber);
    const Answer a = ctx_.dialogs().message(
        title,
        QStringLiteral("The Filename of this roster will be [Class") + n + QStringLiteral(".txt].") +
            CrLf + CrLf + QStringLiteral("You can find it in the ") + st.folders.CurrentYear +
            QStringLiteral(", Studio ") + QString::number(st.folders.CurrentLocation) +
            QStringLiteral(" folder.") + CrLf + CrLf +
            QStringLiteral("Use the Browse operation (Other Lists, Browse) to find and display the "
                           "contents.") +
            CrLf + CrLf +
            QStringLiteral("You can import the contents of the file into a word processing "
                           "program, or you can") +
            CrLf + QStringLiteral("E-Mail the file as an attachment."),
        Icon::None, Buttons::OKCancel);
    if (a == Answer::Cancel)
        return;
    const QString path = InYearStudio(st, QStringLiteral("CLASS") + n + QStringLiteral(".TXT"));
    if (!writeTextFile(path, ScreenRosterFileLines(prompt, roster.lines)))
        return;
    OperationCompleteMessage(ctx_);
}

// --- on the clipboard ------------------------------------------------------------------------

void frmLists::ClipboardTheRoster() {
    // Reached from lst1_DblClick with code 987. The clipboard is emptied first, so a missing row
    // or a deleted class leaves it empty.
    ProgramState& st = ctx_.state;
    platform::Clipboard* clipboard = ctx_.services.clipboard;
    if (clipboard)
        clipboard->setText(QString());
    lstSort.clear();
    const QListWidgetItem* item = lst1->currentItem();
    if (!item)
        return;
    const QString entry = item->text();
    if (refuseDeletedClass(ctx_, lst1, entry))
        return;
    lst1->hide();
    Label1->setText(QString());
    Label1->hide();
    const int layout = layoutOf(ListMode);
    // The class line itself goes in with the members, and the class number is taken from that same
    // line. The layout number comes from ListMode, so "CB2" gives layout 2.
    const QString text = ClipboardRosterText(
        layout, entry, RosterMembers(st, RosterEntryClassNumber(entry)), st.config.DateFormat);
    if (clipboard)
        clipboard->setText(text);
    // Counted from the layout's headings, so the number of fields named in the message follows the
    // layout when a column is added or dropped.
    const QString k = QString::number(ClipboardLayout(layout).headings.size());
    ctx_.dialogs().message(
        entry.left(54).trimmed(),
        RosterCaption + CrLf + CrLf +
            QStringLiteral("This Roster has been sent to Windows Clipboard (tab delimited columns).") +
            CrLf + CrLf + QStringLiteral("When Importing (Pasting) this Roster . . .") + CrLf +
            QStringLiteral("      into a Database, there will be ") + k +
            QStringLiteral(" fields; into a Spreadsheet, ") + k + QStringLiteral(" columns.") +
            CrLf +
            QStringLiteral("      into a Word Processor, use Courier New font for clearest format."));
}

// --- roster files ------------------------------------------------------------------------------

void frmLists::SendAllPrintedRostersToFile() {
    // Works through the highlighted classes and writes one file for each. The steps are the same
    // for all layouts, including 4, which has a routine of its own only when printed.
    ProgramState& st = ctx_.state;
    // Reset at the start, so the file mode is over however the run ends. The layout is still at
    // hand in ListMode.
    st.handOver.ModeCode = 0;
    const int layout = layoutOf(ListMode);
    const RosterLayout& shape = RosterLayoutOf(layout);
    {
        WaitCursor wait;
        for (int n : highlightedClasses()) {
            raiseAdjust(st.print);
            const std::optional<ClassRecord> c = ReadClassRecord(st, n);
            // A class whose record can't be read is passed over without a message, and so is one
            // that RosterClassPassedBy turns down below. The run goes on with the next class.
            if (!c)
                continue;
            const QString k = QString::number(layout);
            const QString num = QString::number(n);
            st.print.ReportTitle = QStringLiteral("Roster ") + k + QStringLiteral(" for Class ") + num;
            if (RosterClassPassedBy(RosterClassLine(n, *c, true), *c))
                continue;
            const QString fileName = RosterFileName(layout, n);
            // Shown for each class before its file is written. The answer isn't read, so this
            // message can't be used to stop the run.
            ctx_.dialogs().message(
                QStringLiteral("Class Roster Text File Creation"),
                QStringLiteral("About to create an ASCII Text File for Class ") + num +
                    QStringLiteral(", Roster ") + k + QStringLiteral(".") + CrLf +
                    QStringLiteral("The Filename will be [") + fileName + QStringLiteral("].") +
                    CrLf + CrLf + QStringLiteral("The file will be located in the ") +
                    st.folders.CurrentYear + QStringLiteral(", Studio ") +
                    QString::number(st.folders.CurrentLocation) +
                    QStringLiteral(" directory. You can find it and view its") + CrLf +
                    QStringLiteral("contents with the Brelvano Browse Operation (Lists, Other "
                                   "Lists, Browse).") +
                    CrLf + CrLf +
                    QStringLiteral("You can import the file into almost any of your word "
                                   "processing programs,") +
                    CrLf + QStringLiteral("or you can E-Mail it as an attachment."));
            const RosterLines lines =
                CollectRosterLines(layout, RosterMembers(st, n), st.config.DateFormat);
            st.print.ColumnHeading = shape.columnHeading;
            // The date comes from the clock service when there is one, and otherwise from the
            // system.
            const QDate today = ctx_.services.clock ? ctx_.services.clock->today()
                                                    : QDate::currentDate();
            // The first file that fails ends the whole run. Files written before it stay, the
            // class list is cleared, and the completion message is not shown; writeTextFile has
            // already reported the problem.
            if (!writeTextFile(InYearStudio(st, fileName),
                               RosterFileLines(layout, n, *c, lines, today))) {
                endClassListRun();
                return;
            }
        }
        endClassListRun();
    }
    OperationCompleteMessage(ctx_);
}

// --- printed rosters -----------------------------------------------------------------------------

void frmLists::PrintClassRosters() {
    // This mode arrives through Label1 only, since its second letter is "B" and lst1_DblClick lets
    // nothing but "R" through. It and "PR4" are sent off before layoutOf, as their routines need
    // no layout number.
    if (ListMode == QLatin1String("PBC")) {
        PrintBirthdaysByClass();
        return;
    }
    if (ListMode == QLatin1String("PR4")) {
        PrintMeasurementRoster();
        return;
    }
    const int layout = layoutOf(ListMode);
    bool blankAfterEach = false;
    // Layout 8 is printed without the question and without blank lines.
    if (layout != 8) {
        blankAfterEach =
            ctx_.dialogs().message(QStringLiteral("Print Blank Line?"),
                                   QStringLiteral("Do you want to print a blank line after each "
                                                  "entry for easier reading?"),
                                   Icon::None, Buttons::YesNo) == Answer::Yes;
    }
    printRosterLayout(layout, blankAfterEach);
}

// Prints one job for each highlighted class. The first job that fails to start or to end clears
// printed and stops the loop; the class list is still cleared, but the completion message is left
// out.
void frmLists::printRosterLayout(int layout, bool blankAfterEach) {
    ProgramState& st = ctx_.state;
    bool printed = true; // each class's roster printed or written
    {
        WaitCursor wait;
        // Built once before the loop and only for layout 8. The other layouts pass an empty
        // function.
        const EMailOf eMailOf = layout == 8 ? RosterEMailLookup(st) : EMailOf{};
        for (int n : highlightedClasses()) {
            raiseAdjust(st.print);
            const std::optional<ClassRecord> c = ReadClassRecord(st, n);
            if (!c)
                continue;
            const QString classLine = RosterClassLine(n, *c, false);
            // Tested on the whole class line, before its end is cut off for the title.
            if (RosterClassPassedBy(classLine, *c))
                continue;
            // Drops the last three characters of the class line, so a line of 60 characters gives
            // a title of 57. A change to the end of RosterClassLine must be matched here.
            st.print.ReportTitle = classLine.chopped(3);
            const RosterLines lines =
                CollectRosterLines(layout, RosterMembers(st, n), st.config.DateFormat, eMailOf);
            PrintSupport print(ctx_);
            printed = print.StartPrintJob(st.print.ReportTitle) != nullptr;
            if (!printed)
                break;
            PrintListLines(ctx_, print, RosterPrintout(layout, lines, blankAfterEach));
            printed = print.EndPrintJob();
            if (!printed)
                break;
        }
        endClassListRun();
    }
    if (printed)
        OperationCompleteMessage(ctx_);
}

// Draws its ruled sheet directly on the canvas instead of going through PrintListLines. Row rules
// are drawn as the rows are printed; the column lines follow when the page is full or the roster
// ends, because only then is their lower end known.
void frmLists::PrintMeasurementRoster() {
    ProgramState& st = ctx_.state;
    PrintState& p = st.print;
    // Replaces whatever the font step chose. The column lines stand at fixed positions, and text
    // of another width would no longer fall between them.
    p.PrintFontName = QStringLiteral("Courier New");
    p.PrintFontSize = 10;
    bool printed = true; // each class's roster printed or written
    {
        WaitCursor wait;
        p.PageWidthChars = 80;
        for (int n : highlightedClasses()) {
            raiseAdjust(p);
            const std::optional<ClassRecord> c = ReadClassRecord(st, n);
            if (!c)
                continue;
            p.ReportTitle = MeasurementRosterTitle(n, *c);
            // Uses its own test in place of RosterClassPassedBy: a title containing "Deleted", or
            // an enrolled count of 0 or less, skips the class before a job is opened.
            if (p.ReportTitle.contains(QLatin1String("Deleted")) || c->Enrolled <= 0)
                continue;
            QStringList lines;
            for (const StudentRecord& s : RosterMembers(st, n))
                lines << MeasurementRosterLine(s);
            // Collects the finished lines as text and supplies the order in which they are
            // printed, so the start of each line decides its place.
            SortedTextList sorted;
            for (const QString& l : lines)
                sorted.add(l);

            PrintSupport print(ctx_);
            platform::PrintCanvas* canvas = print.StartPrintJob(p.ReportTitle);
            printed = canvas != nullptr;
            if (!printed)
                break;
            platform::PrintCanvas& cv = *canvas;
            // Draws the top of a page: a thick rule, the bold titles and a second thick rule. It
            // runs for the first page and again after each page break, and turns bold off so the
            // rows print plain.
            auto heading = [&] {
                print.UsePrintFont();
                cv.setFontSize(p.PrintFontSize > 0 ? p.PrintFontSize : p.SuggestedFontSize);
                cv.line(RuleLeft, cv.currentY(), RuleRight, cv.currentY(), 4);
                cv.setFontSize(10);
                cv.setBold(true);
                print.PrintAt(11, QStringLiteral("Name") + QString(24, QLatin1Char(' ')) +
                                      QStringLiteral("Bust  Wast  Hips  Insm  Otsm  Grth  Hght  "
                                                     "Size  Misc"));
                cv.line(RuleLeft, cv.currentY(), RuleRight, cv.currentY(), 4);
                cv.newLine();
                cv.setBold(false);
            };
            // Draws ten vertical lines from the heading down to bottom: the first at 4406, the
            // second at 5122, the tenth at 10850. The tenth is the right edge and so gets the
            // thickness 4 of the outer rules.
            auto columnLines = [&](double bottom) {
                // The top is fixed and does not follow the heading: a vertical adjustment of 0
                // gives 1340 and one of 2 gives 1520. If the heading grows or shrinks, this has to
                // change with it.
                const double top = p.VerticalAdjust * 90 + 1340;
                for (int i = 1; i <= 10; ++i) {
                    const double x = 4406 + 716 * (i - 1);
                    cv.line(x, top, x, bottom, i == 10 ? 4 : 2);
                }
            };
            heading();
            ListPrintout pages(ctx_, print);
            // Starts at the end of the heading, so a class without rows still gets a defined lower
            // end for its columns.
            double bottom = cv.currentY();
            for (const QString& line : sorted.items()) {
                // Measured before the row is printed, unlike in PrintMasterList4. With a text
                // height of 200 the limit is 1000: a row that starts with 900 left is still
                // printed, and the page is changed after it.
                const double room = pages.RoomLeft();
                print.PrintAt(5, line);
                const double y = cv.currentY();
                cv.line(RuleLeft, y, RuleRight, y, 2);
                bottom = y;
                if (room < 5 * cv.textHeight()) {
                    // Must come before newPage, or the lines would land on the next page.
                    columnLines(y);
                    cv.newPage();
                    cv.setCurrentY(0);
                    heading();
                    // Starts over on the new page. When the break follows the last row, the
                    // columns there end at the heading and not at a height from the page before.
                    bottom = cv.currentY();
                }
            }
            // Closes the grid with a thick rule, then draws the columns of the last page down to
            // its last row.
            const double end = cv.currentY();
            cv.line(RuleLeft, end, RuleRight, end, 4);
            columnLines(bottom);
            // A job that fails to end stops the remaining classes, as in printRosterLayout, and
            // the class list is cleared all the same.
            printed = print.EndPrintJob();
            if (!printed)
                break;
        }
        endClassListRun();
    }
    if (printed)
        OperationCompleteMessage(ctx_);
}

} // namespace bv
