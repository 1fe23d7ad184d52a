// Birthdays and who's-not-here of the lists window, with their label panels.
#include "reports/windows/frmLists.h"

#include "core/busyindicator.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/labelsheet.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "core/windows/controlevents.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "records/classedit.h"
#include "reports/labels.h"
#include "reports/rosters.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

// The month question: a number to the nearest whole one. 0 when cancelled or
// empty, or (after a beep) outside 1..12.
int askMonth(AppContext& ctx, const QString& prompt) {
    // The prompt comes from the caller, because the two callers word the question differently.
    // Both treat a returned 0 as leave without doing anything, so 0 must never stand for a month.
    const std::optional<QString> answer =
        ctx.dialogs().input(platform::FigureInput(QStringLiteral("Birthday List"), prompt));
    if (!answer || answer->isEmpty())
        return 0;
    // Rounding comes before the range test, so 12.4 is taken as 12 and passes, while 0.4 becomes 0
    // and is refused. A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const int64_t m = legacy::roundHalfEven(legacy::Val(*answer));
    if (m < 1 || m > 12) {
        ctx.dialogs().beep();
        return 0;
    }
    return int(m);
}

} // namespace

// Attaches handlers to lst1 and Label1 and builds the two label panels, so both controls and
// events_ must exist before it is called. The panels sit at the same place and stay hidden until a
// list needs one.
void frmLists::buildRosterControls(QWidget* central) {
    // While files are pending a double-click only beeps and the prompt makes
    // them: Enter, which has no prompt to click, makes them as the prompt does.
    events_->attach(lst1, {.dblClick = [this] { lst1_DblClick(); },
                           .choose = [this] {
                               if (ctx_.state.handOver.ModeCode == 123)
                                   Label1_Click();
                               else
                                   lst1_DblClick();
                           }});
    events_->attach(Label1, {.click = [this] { Label1_Click(); }});

    // Files a radio button in the shared optType array under its index and makes the box its
    // parent. Qt keeps buttons with the same parent exclusive, so a choice in one panel does not
    // disturb the other, although both use the one array.
    auto option = [&](QGroupBox* box, std::size_t i, const QString& caption, const QString& tip,
                      int top) {
        auto* o = new QRadioButton(caption, box);
        o->setObjectName(ArrayName(QStringLiteral("optType"), i));
        o->setToolTip(tip);
        o->setGeometry(rectInTwips(150, top, 2950, 330));
        optType[i] = o;
    };
    Frame3 = new QGroupBox(QStringLiteral("  <<  Birthday Labels >>  "), central);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setToolTip(QStringLiteral(" Select The Type Of Labels You Are Using "));
    Frame3->setGeometry(rectInTwips(3000, 0, 3255, 2175));
    option(Frame3, 0, QStringLiteral("15/16\" Continuous Form"),
           QStringLiteral(" For Older Dot Matrix Printers Only "), 300);
    option(Frame3, 1, QStringLiteral("1\" x 4\" Laser / Ink Jet"), QString(), 660);
    // The three-across stock is 1" x 2 5/8", as the labels window names it.
    option(Frame3, 2, QStringLiteral("1\" x 2 5/8\" Laser / Ink Jet"), QString(), 1020);
    // One button is checked from the start. The print handler treats index 1 as the case left over
    // when neither 0 nor 2 is checked.
    optType[1]->setChecked(true);
    cmdPrintLabels = MakeButton(Frame3, QStringLiteral("cmdPrintLabels"), QStringLiteral("&Print"),
                                {}, [this] { cmdPrintLabels_Click(); });
    cmdPrintLabels->setGeometry(rectInTwips(150, 1500, 1400, 450));
    Command1 = MakeButton(Frame3, QStringLiteral("Command1"), QStringLiteral("&Cancel"),
                          QStringLiteral(" Cancel This Operation "), [this] { Command1_Click(); });
    Command1->setGeometry(rectInTwips(1700, 1500, 1400, 450));
    // BirthdayListForMonth shows this panel again in mode BL, once the month is known.
    Frame3->hide();

    frameNotHereLabels = new QGroupBox(QStringLiteral("  << Type of Labels >> "), central);
    frameNotHereLabels->setObjectName(QStringLiteral("frameNotHereLabels"));
    frameNotHereLabels->setGeometry(rectInTwips(3000, 0, 3255, 1815));
    // Index 4 stands above index 3 here. PrintNotHereLabels tests optType[3], so the stock follows
    // the index and not the place in the panel.
    option(frameNotHereLabels, 4, QStringLiteral("1\" x 4\" Laser / Ink Jet"),
           QStringLiteral(" Two Columns, 20 On A Page "), 300);
    option(frameNotHereLabels, 3, QStringLiteral("1\" x 2 5/8 Laser / Ink Jet"),
           QStringLiteral(" Three Columns, 30 On A Page "), 660);
    optType[4]->setChecked(true);
    cmdPrintNotHereLabels =
        MakeButton(frameNotHereLabels, QStringLiteral("cmdPrintNotHereLabels"),
                   QStringLiteral("&Print"), {}, [this] { cmdPrintNotHereLabels_Click(); });
    cmdPrintNotHereLabels->setGeometry(rectInTwips(150, 1140, 1400, 450));
    cmdCancelPrinting =
        MakeButton(frameNotHereLabels, QStringLiteral("cmdCancelPrinting"),
                   QStringLiteral("&Cancel"), {}, [this] { cmdCancelPrinting_Click(); });
    cmdCancelPrinting->setGeometry(rectInTwips(1700, 1140, 1400, 450));
    frameNotHereLabels->hide();
}

// --- birthdays -------------------------------------------------------------------------------

void frmLists::mnuBirthdayList_Click(const QString& listMode) {
    // The mode must be stored before the call, since BirthdayListForMonth reads it to choose its
    // path: DB displays, PB prints and BL opens the label panel.
    ListMode = listMode;
    BirthdayListForMonth();
}

// One month question serves three modes. BL ends early by showing the label panel, and
// cmdPrintLabels_Click does the rest. DB and PB both build the list, fill lst4 and end by filling
// the clipboard; they differ in showing or printing it.
void frmLists::BirthdayListForMonth() {
    ProgramState& st = ctx_.state;
    platform::Clipboard* clipboard = ctx_.services.clipboard;
    // The clipboard is emptied before the question, so a cancelled run leaves it blank and not
    // holding an earlier list. The pointer may be null, which is why it is tested here and again
    // at the end.
    if (clipboard)
        clipboard->setText(QString());
    lstSort.clear();
    const int month = askMonth(ctx_, QStringLiteral("Enter the number of the month") + CrLf +
                                         QStringLiteral("for which you want birthdays (1-12).") +
                                         CrLf + CrLf +
                                         QStringLiteral("For example: Enter [ 9 ] for a list of") +
                                         CrLf + QStringLiteral("all birthdays in September."));
    if (month == 0)
        return;
    // Kept in a member because the label panel is answered later, in another event, when the local
    // month is gone.
    birthdayMonth_ = month;
    const bool print = ListMode == QLatin1String("PB");
    // Only the printing modes pass through printStart. When it returns false the method ends
    // before lst4 is cleared, so the lines already there remain.
    if (print || ListMode == QLatin1String("BL")) {
        if (!printStart(16, true, QStringLiteral("Courier New"), 10))
            return;
    }
    if (ListMode == QLatin1String("BL")) {
        Frame3->move(Frame3->x(), 0);
        Frame3->show();
        Frame3->raise();
        return;
    }
    const QString monthName = legacy::monthName(month);
    st.print.ReportTitle = BirthdayTitle(month);
    lst4->clear();
    BirthdayList list;
    {
        // The block limits the wait cursor to building and printing. It is gone before the display
        // message further down asks for a click.
        WaitCursor wait;
        if (!print) {
            placeList(lst4, 2180, 485, 5295, 4830);
            Label1->setText(st.print.ReportTitle);
            Label1->show();
        }
        // The result holds two forms of the list: lines for lst4 and the printer, and
        // clipboardLines for the text built at the end.
        list = BuildBirthdayList(st, month);
        lst4->addItems(list.lines);
        if (print) {
            PrintSupport job(ctx_);
            if (job.StartPrintJob(st.print.ReportTitle)) {
                PrintedList printed;
                printed.lineTab = 22;
                printed.lines = list.lines;
                printed.pageListMode = QStringLiteral("PB");
                PrintListLines(ctx_, job, printed);
                // The total goes on the same job after the last line, so it has to come before
                // EndPrintJob.
                job.PrintAt(1, QStringLiteral("Total student birthdays on this printout for ") +
                                   monthName + QStringLiteral(" = ") +
                                   QString::number(list.count()) + QStringLiteral(" ."));
                if (job.EndPrintJob())
                    OperationCompleteMessage(ctx_);
            }
        }
    }
    if (!print) {
        // Replaces the title shown while the list was being built. Seven birthdays in September
        // read "** 7 Birthdays in September **".
        Label1->setText(QStringLiteral("** ") + QString::number(list.count()) +
                        QStringLiteral(" Birthdays in ") + monthName + QStringLiteral(" **"));
        ctx_.dialogs().message(
            monthName + QStringLiteral(" Birthdays"),
            QStringLiteral("This list was sent to Windows ClipBoard as a Text File.  It can be "
                           "pasted into WordPad,") +
                CrLf + QStringLiteral("and most Word Processing programs."));
    }
    // Each line gets an ending, the last one included, and a month with no birthdays gives empty
    // text. A print job that did not start does not skip this step.
    QString text;
    for (const QString& l : list.clipboardLines)
        text += l + ListClipboardText::LineEnd;
    if (clipboard)
        clipboard->setText(text);
}

// Second half of the BL mode: it uses the month left in birthdayMonth_ by BirthdayListForMonth and
// reads the students only now.
void frmLists::cmdPrintLabels_Click() {
    ProgramState& st = ctx_.state;
    const LabelKind kind = optType[0]->isChecked()   ? LabelKind::Continuous
                           : optType[2]->isChecked() ? LabelKind::OneByTwoFiveEighths
                                                     : LabelKind::OneByFour;
    Frame3->hide();
    LabelSheet sheet(ctx_, kind, QStringLiteral("Birthday Labels"));
    // With an empty print font name no students are read and no label is placed; control goes
    // straight to Finish.
    if (!st.print.PrintFontName.isEmpty()) {
        WaitCursor wait;
        for (const StudentRecord& s : BirthdayLabelStudents(st, birthdayMonth_)) {
            // A false result ends the run at once, and Finish is then not called.
            if (!sheet.PlaceLabel(BirthdayLabelLines(s)))
                return;
        }
    }
    sheet.Finish();
}

// Cancelling here also runs the Esc handler, unlike cmdCancelPrinting_Click, which only hides its
// panel.
void frmLists::Command1_Click() {
    Frame3->hide();
    btnEsc_Click();
}

// Prepares a run by class without printing anything. The month and the mode PBC stay in members
// while the class list is loaded, and PrintBirthdaysByClass later works from the month and the
// highlighted classes.
void frmLists::mnuPrintBirthdaysByClass_Click() {
    if (!printStart(16, true, QStringLiteral("Courier New"), 12))
        return;
    const int month = askMonth(
        ctx_, QStringLiteral("Enter the number of the month for which you want birthdays (1-12).") +
                  CrLf + CrLf +
                  QStringLiteral("For example: Enter [ 9 ] for a list of all birthdays in "
                                 "September."));
    if (month == 0)
        return;
    birthdayMonth_ = month;
    ListMode = QStringLiteral("PBC");
    // Any value but 123 makes Enter on lst1 act as a double-click, so the mode is reset before the
    // class list appears.
    ctx_.state.handOver.ModeCode = 0;
    RosterToClipboard = 0;
    LoadRosterClassList();
}

// Prints one job for each highlighted class that has birthdays in birthdayMonth_, and stops at the
// first job that fails.
void frmLists::PrintBirthdaysByClass() {
    ProgramState& st = ctx_.state;
    lst4->hide();
    if (!PrintSupport(ctx_).PrepareCopies(16))
        return;
    // Starts true and is changed only by a job, so classes that are passed over or have no
    // birthdays do not count as failures.
    bool printed = true; // each class's list printed or written
    {
        WaitCursor wait;
        for (int n : highlightedClasses()) {
            // Holds the adjustment at -2 or above: -5 becomes -2, while -1 and 3 stay. It changes
            // the shared print state, so the new value outlasts this run.
            if (st.print.HorizontalAdjust < -2)
                st.print.HorizontalAdjust = -2;
            const std::optional<ClassRecord> c = ReadClassRecord(st, n);
            if (!c || RosterClassPassedBy(RosterClassLine(n, *c, true), *c))
                continue;
            st.print.ReportTitle = ClassBirthdayTitle(birthdayMonth_, n, *c);
            const QStringList lines = ClassBirthdayLines(st, birthdayMonth_, n);
            // A class without birthdays starts no job, so it costs no sheet with only a title on
            // it.
            if (lines.isEmpty())
                continue;
            PrintSupport job(ctx_);
            // A null result means the job did not start. The loop is left by break and not by
            // return, so that the class list run is still ended below.
            printed = job.StartPrintJob(st.print.ReportTitle) != nullptr;
            if (!printed)
                break;
            PrintedList list;
            list.lineTab = 22;
            list.lines = lines;
            list.pageListMode = QStringLiteral("PB");
            list.pageTitleChars = 39;
            PrintListLines(ctx_, job, list);
            printed = job.EndPrintJob();
            if (!printed)
                break;
        }
        // Reached after a full run and after a break alike.
        endClassListRun();
        Label1->hide();
    }
    if (printed)
        OperationCompleteMessage(ctx_);
}

// --- who's not here --------------------------------------------------------------------------

void frmLists::WhoIsNotHere() {
    // Asks for confirmation and a previous year, searches, shows the result in lst2, then offers
    // either the printed list or the labels. What the labels need is left in lstSort and
    // PreviousYearFolder.
    ProgramState& st = ctx_.state;
    setItemEnabled(QStringLiteral("mnuPrintThisGrid"), false);
    const QString location = QString::number(st.folders.CurrentLocation);
    const QString title = QStringLiteral("Who's Not Here?");
    const Answer go = ctx_.dialogs().message(
        title,
        QStringLiteral("This operation will list all active students from Studio ") + location +
            QStringLiteral(" in a") + CrLf + QStringLiteral("previous year who are not currently registered in ") +
            st.folders.CurrentYear + QStringLiteral(",") + CrLf + QStringLiteral("Studio ") +
            location + QStringLiteral(".  The search is by Student Number.") + CrLf + CrLf +
            QStringLiteral("      It is designed to answer the question:") + CrLf +
            QStringLiteral("      \"I wonder who hasn't returned from last year?\"") + CrLf + CrLf +
            QStringLiteral("After displaying the list, you will have the option of printing") +
            CrLf +
            QStringLiteral("the list, or printing mailing labels for all students on the list") +
            CrLf + QStringLiteral("in case you wish to contact them.") + CrLf + CrLf +
            QStringLiteral("Is this what you want to do?"),
        Icon::None, Buttons::YesNo);
    if (go != Answer::Yes)
        return;
    const std::optional<QString> answer = ctx_.dialogs().input(platform::InputSpec{
        QStringLiteral("Who's Not Here? from What Year?"),
        QStringLiteral("If you want Brelvano to check a previous year to find out what active "
                       "students were here then, but are not here now, then enter the previous "
                       "year below."), QString()});
    if (!answer || answer->isEmpty())
        return;
    // The typed text is matched against the configured years, and an empty result means no match.
    // Both the matched entry and the typed text go on to the search.
    const QString year = MatchYearListEntry(st.config.YearList, *answer);
    if (year.isEmpty()) {
        DataEntryProblem(ctx_, QStringLiteral("Brelvano can not find the year you entered."));
        return;
    }
    // Cleared only once the year is accepted, so a cancelled or mistyped question leaves the
    // earlier list and its label entries in place.
    lst2->clear();
    lstSort.clear();
    NotHereResult found;
    {
        BusyGuard busy(ctx_.busy);
        WaitCursor wait;
        // The total is first known inside the callback, so the range is set on each call. With a
        // total of 200 the range is 1 to 205, and done = 0 shows as 1, its low end.
        found = FindWhoIsNotHere(st, year, *answer, [&busy](int done, int total) {
            busy.setRange(1, total + 5);
            busy.setProgress(done + 1);
        });
    }
    if (!found.ok) {
        ctx_.dialogs().message(title,
                               QStringLiteral("Brelvano can not find") + CrLf + found.problem,
                               Icon::Exclamation, Buttons::OK, true);
        return;
    }
    // PrintNotHereLabels opens the student file in this folder. The folder and the entries in
    // lstSort belong together, because the entries give positions in that file.
    PreviousYearFolder = found.folder;
    for (const QString& e : found.labelEntries)
        lstSort.add(e);
    lst2->addItems(found.lines);
    placeList(lst2, 5, 485, 9480, 4830);
    // With a count of 0, 1 or 2 the list stays on screen, but neither printing nor labels are
    // offered.
    if (found.count < 3)
        return;
    if (ctx_.dialogs().message(title, QStringLiteral("Would you like this list sent to your printer?"),
                               Icon::Question, Buttons::YesNo) != Answer::Yes) {
        if (ctx_.dialogs().message(QStringLiteral("Mailing Labels for Who's Not Here??"),
                                   QStringLiteral("Would you like to print mailing labels for "
                                                  "these students?"),
                                   Icon::Question, Buttons::YesNo) == Answer::Yes) {
            // The method ends with the panel open; its Print button carries on in
            // cmdPrintNotHereLabels_Click.
            frameNotHereLabels->show();
            frameNotHereLabels->raise();
        }
        return;
    }
    if (!printStart(68, true, QStringLiteral("Courier New"), 10))
        return;
    st.print.ReportTitle = title;
    PrintSupport job(ctx_);
    if (!job.StartPrintJob(title))
        return;
    PrintedList printed;
    printed.lineTab = 1;
    printed.fromAdjust = false;
    // The first found line serves as the heading, followed by a blank one, and the rest are
    // printed from index 1 on. Taking first() needs at least one line in the list.
    printed.leadLines = {found.lines.first() + QString(5, QLatin1Char(' ')), QString()};
    for (const QString& l : found.lines.mid(1))
        printed.lines << l + QString(5, QLatin1Char(' '));
    printed.pageListMode = QStringLiteral("PB");
    PrintListLines(ctx_, job, printed);
    job.EndPrintJob();
}

void frmLists::cmdPrintNotHereLabels_Click() {
    frameNotHereLabels->hide();
    PrintNotHereLabels();
}

void frmLists::cmdCancelPrinting_Click() {
    frameNotHereLabels->hide();
}

// Relies on lstSort and PreviousYearFolder as WhoIsNotHere left them. It reads each student again
// from the earlier year's file, since the entries hold only what is needed to find the record.
void frmLists::PrintNotHereLabels() {
    if (!printStart(20, false, QStringLiteral("Courier  or  Courier New"), 10))
        return;
    const Answer a = ctx_.dialogs().message(
        QStringLiteral("Label Addressed To Guardian . . . ?"),
        QStringLiteral("Brelvano will print these labels addressed to the Guardian.  If this is "
                       "Ok, click YES.") +
            CrLf + CrLf +
            QStringLiteral("If this is not Ok; you would rather have the labels addressed with the "
                           "Student Name instead of the Guardian Name, click NO."),
        Icon::Question, Buttons::YesNoCancel);
    if (a == Answer::Cancel) {
        ctx_.dialogs().beep();
        return;
    }
    // Cancel has already left, so this is Yes for the guardian's name and No for the student's.
    const bool toGuardian = a == Answer::Yes;
    const LabelKind kind =
        optType[3]->isChecked() ? LabelKind::OneByTwoFiveEighths : LabelKind::OneByFour;
    const QString path = resolveCase(PreviousYearFolder, QStringLiteral("STUDENTS.DAT"));
    RecordFile earlier(path, StudentRecord::Length);
    // The file is opened before the label sheet is created, so a missing file ends here with no
    // sheet begun.
    if (!earlier.openReadOnly()) {
        ctx_.dialogs().message(QStringLiteral("Who's Not Here?"),
                               QStringLiteral("Brelvano can not find") + CrLf + path,
                               Icon::Exclamation, Buttons::OK, true);
        return;
    }
    LabelSheet sheet(ctx_, kind, QStringLiteral("Who's Not Here? Labels"));
    {
        WaitCursor wait;
        for (const QString& entry : lstSort.items()) {
            // Labels come out in the order lstSort holds its entries, and each entry is turned
            // back into a record position.
            const std::optional<QByteArray> bytes = earlier.read(NotHereEntryPosition(entry));
            // A record that can't be read, or is shorter than a full student record, is passed
            // over and the run goes on. Decoding therefore gets exactly StudentRecord::Length
            // bytes.
            if (!bytes || bytes->size() != StudentRecord::Length)
                continue;
            if (!sheet.PlaceLabel(labels::StudentLines(StudentRecord::decode(*bytes), toGuardian)))
                return;
        }
    }
    earlier.close();
    sheet.Finish();
}

} // namespace bv
