// The dance, vendor, participation, family and costume cost reports.
#include "recital/windows/frmRecital.h"

#include "core/data/familyfile.h"
#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "core/windows/controlevents.h"
#include "core/windows/screenfit.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "recital/recitalfiles.h"
#include "recital/recitalreports.h"
#include "records/familyfields.h"
#include "records/studentlist.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace bv {

namespace {

QString pad(const QString& text, int width) {
    return legacy::padTo(text, width);
}

} // namespace

// Reads the dances of the current performance by number, from 1 up to the count. A dance that
// can't be read still takes its place as an empty record, so dance d stands at index d - 1
// whatever happens. The reports lean on this when they print a dance's number or look one up by
// number.
QList<DanceRecord> frmRecital::allDances() const {
    QList<DanceRecord> dances;
    const int count = recital::CountDances(folder(), CurrentPerformance);
    for (int d = 1; d <= count; ++d)
        dances << recital::ReadDance(folder(), CurrentPerformance, d).value_or(DanceRecord{});
    return dances;
}

// Clears the shared list, sets a fixed-pitch font so that padded text lines up, and lays the list
// over the dance fields. Callers add their lines afterwards, since anything put in earlier is lost
// to the clear.
void frmRecital::PrepareReportList() {
    lstMisc->clear();
    lstMisc->setFont(QFont(QStringLiteral("Courier New"), 10));
    lstMisc->setGeometry(twipsToPixels(360), twipsToPixels(690), twipsToPixels(6735),
                         twipsToPixels(4600));
    lstMisc->show();
    lstMisc->raise();
    disableForReport();
}

// A report over the dance fields: Options, Performances, GoTo and the bar
// buttons rest, the change buttons go.
void frmRecital::disableForReport() {
    for (QPushButton* b : cmdChange)
        b->hide();
    for (const char* m : {"mnuOptions", "mnuPerformances", "mnuGoTo"})
        menu(QString::fromLatin1(m))->setEnabled(false);
    // Buttons 5 and 6 are left out, so they keep whatever state they had.
    for (int i : {0, 1, 2, 3, 4, 7, 8})
        cmdMenu[std::size_t(i)]->setEnabled(false);
}

// Lines that a report's own page breaks do not foresee (the footer after a full
// page, a long cast) go on to a new page rather than off the paper.
platform::PrintCanvas* frmRecital::startRecitalPrintout(PrintSupport& print, const QString& title) {
    // A null canvas is handed back as it is, and the callers here stop when they get one.
    platform::PrintCanvas* c = print.StartPrintJob(title);
    if (c)
        c->setAutoNewPage(true);
    return c;
}

// Starts a page and prints the title with its page number and the column heading, both centred.
// The texts come from the shared print state, so a report that sets ColumnHeading before its first
// line gets the same heading on later pages. Printing goes on below the heading.
void frmRecital::PrintRecitalPageHeading(PrintSupport& print) {
    platform::PrintCanvas* c = print.canvas();
    if (!c)
        return;
    const PrintState& p = ctx_.state.print;
    c->newPage();
    // Bold goes on before the widths are measured, as bold text can be wider and the centring
    // below depends on textWidth.
    c->setBold(true);
    // Each step of VerticalAdjust moves the heading by 90 units: an adjustment of 2 gives 2 * 90 +
    // 365 = 545.
    c->setCurrentY(p.VerticalAdjust * 90 + 365);
    // The page number is read after newPage, so it is the number of the page just begun.
    const QString title = p.ReportTitle + QStringLiteral(" - Page ") + QString::number(c->page());
    c->setCurrentX(c->pageWidth() / 2 - c->textWidth(title) / 2);
    c->print(title);
    c->setCurrentX(c->pageWidth() / 2 - c->textWidth(p.ColumnHeading) / 2);
    c->print(p.ColumnHeading);
    c->setBold(false);
}

// Tells whether the given number of text lines still fits between the current position and the
// foot of the page, in the current font. With 600 units left and a text height of 240, three lines
// need 720 and the answer is no. Without a canvas the answer is yes, so a caller doesn't go on to
// ask for a page break.
bool frmRecital::roomFor(PrintSupport& print, double lines) const {
    const platform::PrintCanvas* c = print.canvas();
    return !c || c->pageHeight() - c->currentY() >= lines * c->textHeight();
}

// Returns to the dances by going through the menu's own handler from position 0 instead of filling
// the fields here. The participation print and clipboard reports end with it.
void frmRecital::showFirstDance() {
    CurrentDance = 0;
    mnuNextDance_Click();
}

// --- list of all dances and vendors ---------------------------------------------------------

void frmRecital::ListAllDances() {
    PrepareReportList();
    lstMisc->addItems(recital::AllDancesListLines(Label5->text(), allDances()));
    // The heading is item 0, which exists only once the lines have been added, so it is marked
    // last.
    ControlEvents::MarkHeadingLine(lstMisc->item(0));
}

void frmRecital::mnuDanceListDisplay_Click() {
    ListAllDances();
}

// Prints the dances in two columns. All texts are gathered first, because UsePrintFont is given
// each column's starting position together with its lines; the second loop then prints those same
// texts. Cancelling the preparation or failing to start the job ends the report before any dance
// is read.
void frmRecital::mnuDanceListPrint_Click() {
    PrintSupport print(ctx_);
    if (!print.PrepareJob(22, QStringLiteral("Courier  or  Courier New"), 10))
        return;
    platform::PrintCanvas* c = startRecitalPrintout(print, Label5->text());
    if (!c)
        return;
    const QList<DanceRecord> dances = allDances();
    // Per dance, names gets one entry, right two and left three. The printing loop finds them by
    // arithmetic, so an entry added or dropped here changes the indexes there. Dance 4 has
    // right[6] and right[7], and left[9] to left[11].
    QStringList names, right, left;
    for (int d = 1; d <= dances.size(); ++d) {
        const DanceRecord& dance = dances[d - 1];
        names << legacy::rtrim(dance.DanceName) + QStringLiteral(" (") + QString::number(d) +
                     QLatin1Char(')');
        right << QStringLiteral("Class(es):") + recital::ClassListText(dance)
              << pad(dance.CostumeSource, 20);
        left << QStringLiteral("Costume: ") + pad(dance.Costume, 30)
             << QStringLiteral("Music:   ") + pad(dance.Music, 25)
             << QStringLiteral("Misc: ") + pad(dance.Comments, 70);
    }
    print.UsePrintFont({{12, names}, {62, right}, {15, left}});
    for (int d = 1; d <= dances.size(); ++d) {
        const DanceRecord& dance = dances[d - 1];
        if (d > 1)
            c->newLine();
        c->setBold(true);
        c->setItalic(true);
        // The last argument false keeps the line open, so the number and the class list follow on
        // the same line as the name. The name is in bold italics and the number in bold only.
        print.PrintAt(12, legacy::rtrim(dance.DanceName) + QLatin1Char(' '), false);
        c->setItalic(false);
        c->print(QStringLiteral("(") + QString::number(d) + QStringLiteral(")"), false);
        c->setBold(false);
        print.PrintAt(62, right[2 * (d - 1)]);
        print.PrintAt(15, left[3 * (d - 1)], false);
        print.PrintAt(62, right[2 * (d - 1) + 1]);
        print.PrintAt(15, left[3 * (d - 1) + 1]);
        print.PrintAt(15, left[3 * (d - 1) + 2]);
        // A dance takes four lines, and a blank one stands before each but the first, so twelve
        // dances fill 4 * 12 + 11 = 59 lines. The second test prevents a page with nothing but a
        // heading: with 24 dances the page turns after the 12th, not after the 24th.
        if (d % 12 == 0 && d < dances.size())
            PrintRecitalPageHeading(print);
    }
    if (print.EndPrintJob())
        OperationCompleteMessage(ctx_);
}

// Asks for part of a vendor name. A cancelled box and an empty entry both come back as no value,
// so callers have a single case to test and never match against empty text.
std::optional<QString> frmRecital::askVendor() {
    const auto answer = ctx_.dialogs().input(InputSpec{
        QStringLiteral("Costume Vendor Dance List"),
        QStringLiteral("Enter any portion of the Costume Vendor name for which you want a list "
                       "of dances."), QString()});
    if (!answer || answer->isEmpty())
        return std::nullopt;
    return answer;
}

void frmRecital::mnuVendorDisplay_Click() {
    // Asked before the window is changed, so a cancel leaves the dance fields as they were.
    const auto vendor = askVendor();
    if (!vendor)
        return;
    PrepareReportList();
    lstMisc->addItems(recital::VendorListLines(Label5->text(), allDances(), *vendor));
    ControlEvents::MarkHeadingLine(lstMisc->item(0));
}

// Prints the dances whose costume vendor matches the text entered. The vendor is asked for first,
// then the print job is prepared, so a cancel at either point prints nothing.
void frmRecital::mnuVendorPrint_Click() {
    const auto vendor = askVendor();
    if (!vendor)
        return;
    PrintSupport print(ctx_);
    if (!print.PrepareJob(23, QStringLiteral("Courier New  or  Courier"), 10))
        return;
    platform::PrintCanvas* c = startRecitalPrintout(print, Label5->text());
    if (!c)
        return;
    PrintState& p = ctx_.state.print;
    p.PrintTab = 7;
    // Kept in the shared print state because PrintRecitalPageHeading takes the heading for later
    // pages from there.
    p.ColumnHeading = QStringLiteral("Costume Vendor: ") + *vendor;
    const QList<DanceRecord> dances = allDances();
    QStringList names, costumes;
    // The loop runs over the whole recital, not just the matches, so that d is the dance's own
    // number. If only dances 3 and 8 match, they print as (3) and (8), not as (1) and (2).
    for (int d = 1; d <= dances.size(); ++d) {
        const DanceRecord& dance = dances[d - 1];
        if (recital::VendorMatches(dance, *vendor)) {
            names << legacy::rtrim(dance.DanceName) + QStringLiteral(" (") + QString::number(d) +
                         QStringLiteral(")");
            costumes << pad(dance.Costume, 30);
        }
    }
    print.UsePrintFont({{p.PrintTab, {p.ColumnHeading}}, {12, names}, {57, costumes}});
    print.PrintBoldLine(p.ColumnHeading);
    for (int i = 0; i < names.size(); ++i) {
        const bool room = roomFor(print, 3);
        c->setItalic(true);
        print.PrintAt(12, names[i], false);
        c->setItalic(false);
        print.PrintAt(57, costumes[i]);
        c->newLine();
        if (!room)
            PrintRecitalPageHeading(print);
    }
    print.EndPrintJob();
}

// --- participation --------------------------------------------------------------------------

QList<frmRecital::Participant> frmRecital::participants(int gap) {
    // Collects each student who is in at least one dance of the current performance, in the order
    // of the StudentsByName index, with the numbers of those dances. The index is rebuilt first,
    // and the dances are read once, ahead of the loop, rather than again for each student.
    ProgramState& st = ctx_.state;
    BuildStudentsByName(st);
    const QList<DanceRecord> dances = allDances();
    QList<Participant> out;
    // Entries are used from 1 on; entry 0 holds no student to list.
    for (std::size_t i = 1; i < st.files.StudentsByName.size(); ++i) {
        // GetStudent loads the record into the shared StudentRec. A student whose record can't be
        // loaded is left out and the list goes on.
        if (!GetStudent(st, st.files.StudentsByName[i]))
            continue;
        // This is a reference to the shared record, which the next GetStudent overwrites, so what
        // the report needs goes into a Participant before the loop moves on.
        const StudentRecord& s = st.files.StudentRec;
        const QList<int> in = recital::DancesOfStudent(dances, s.Number);
        if (in.isEmpty())
            continue;
        // A gap of 0 turns the problem test off; the print and clipboard reports pass 0 because
        // they show only names and dances.
        out << Participant{s.Name, in, gap > 0 && recital::HasParticipationProblem(in, gap)};
    }
    return out;
}

// Shows the participants in a grid and, if asked, those whose dances come too close together in a
// second list, lstTemp. The gap chosen stays in ParticipationGap because lstTemp_RightClick needs
// it later for the closing line of the printed list.
void frmRecital::mnuParticipationDisplay_Click() {
    const QString word = ctx_.state.profile.Word;
    const Answer want = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Participation Problem List?"),
        word +
            QStringLiteral(" can check your students' participation, then list for you all "
                           "students who have less than three numbers between dances.") +
            CrLf + CrLf + QStringLiteral("After it is displayed, right click to print the list.") +
            CrLf + CrLf + QStringLiteral("Would you like that list displayed for you?"),
        Icon::Question, Buttons::YesNo});
    // Stays 0 when the problem list is declined, and participants then flags nobody.
    ParticipationGap = 0;
    if (want == Answer::Yes) {
        const auto answer = ctx_.dialogs().input(platform::FigureInput(
            QStringLiteral("Number Between Dances"),
            QStringLiteral("The default is less than THREE numbers between dances.  You can "
                           "change that default of 3 by entering another number below.")));
        // A cancelled box counts as 0, so it falls to the default of 3 like an entry of 0 or 12.
        // An entry of 4 is taken as 4, and 2.5 is cut down to 2.
        const double gap = answer ? legacy::Val(*answer) : 0;
        if (gap <= 0 || gap > 10) {
            ctx_.dialogs().message(MessageSpec{
                QStringLiteral("Invalid Entry"),
                QStringLiteral("The number is not valid.  ") + word +
                    QStringLiteral(" will use the default of THREE (3)."),
                Icon::None, Buttons::OK});
            ParticipationGap = 3;
        } else {
            ParticipationGap = int(gap);
        }
    }
    lstTemp->clear();
    // The heading takes item 0, which is why the printing of this list starts at item 1.
    lstTemp->addItem(QStringLiteral("        PROBLEMS"));
    lstTemp->setGeometry(twipsToPixels(4800), twipsToPixels(690), twipsToPixels(2400),
                         twipsToPixels(1590));
    disableForReport();
    // The entry boxes and the dancers list make way for the grid; hideParticipationGrid brings
    // them back.
    for (QLineEdit* t : txtRecital)
        t->hide();
    lstDancers->hide();
    int problems = 0;
    {
        // The wait cursor and the busy mark last only for this block, so both are released before
        // the message with the count comes up.
        WaitCursor wait;
        BusyGuard busy(ctx_.busy);
        ListViewStudents->setGeometry(twipsToPixels(360), twipsToPixels(690),
                                      twipsToPixels(6735), twipsToPixels(4500));
        ListViewStudents->setEnabled(true);
        ListViewStudents->clear();
        ListViewStudents->show();
        ListViewStudents->raise();
        for (const Participant& s : participants(ParticipationGap)) {
            // The tree given as parent takes the row in and owns it; the clear above deletes the
            // rows of an earlier report.
            auto* row = new QTreeWidgetItem(ListViewStudents);
            row->setText(0, s.name.left(20));
            row->setText(1, recital::DanceNumbersText(s.dances));
            if (s.problem) {
                lstTemp->addItem(s.name.left(20));
                ++problems;
            }
        }
        // Every dancer's dances read whole where the screen has the room.
        FitGridToColumns(ListViewStudents, twipsToPixels(6735));
    }
    ctx_.dialogs().message(MessageSpec{QStringLiteral("Problems"),
                                       ctx_.state.profile.Word + QStringLiteral(" found ") +
                                           QString::number(problems) +
                                           QStringLiteral(" problems."),
                                       Icon::None, Buttons::OK});
    if (want == Answer::Yes) {
        lstTemp->show();
        lstTemp->raise();
    }
}

// Undoes the display report: the grid goes, and the boxes, dancers list, menus and change buttons
// come back. The problem list isn't touched here; a double-click on it hides it.
void frmRecital::hideParticipationGrid() {
    ListViewStudents->hide();
    for (QLineEdit* t : txtRecital)
        t->show();
    lstDancers->show();
    setMenusEnabled(true);
    for (QPushButton* b : cmdChange)
        b->show();
}

void frmRecital::lstTemp_DblClick() {
    lstTemp->hide();
}

// Prints the problem list from the items on screen, so it holds the names found by the last
// display report and doesn't search the students again.
void frmRecital::lstTemp_RightClick() {
    PrintSupport print(ctx_);
    if (!print.PrepareJob(76, QStringLiteral("Courier  or  Courier New"), 12))
        return;
    platform::PrintCanvas* c =
        startRecitalPrintout(print, QStringLiteral("Problem Students - ") + Label5->text());
    if (!c)
        return;
    QStringList names[2];
    // Odd items go to names[1], for column 5, and even items to names[0], for column 47. Within
    // its half, item i stands at (i - 1) / 2: item 5 is names[1][2] and item 6 is names[0][2].
    for (int i = 1; i < lstTemp->count(); ++i)
        names[i % 2] << FirstNameFirst(lstTemp->item(i)->text().trimmed());
    // The closing line names the gap that was used; 3 stands in when none has been set.
    const QString closing =
        recital::ProblemListClosingLine(ParticipationGap > 0 ? ParticipationGap : 3);
    // The closing line is counted among the left column's texts because it is printed at column 5
    // too.
    print.UsePrintFont({{5, names[1] + QStringList{closing}}, {47, names[0]}});
    for (int i = 1; i < lstTemp->count(); ++i)
        print.PrintAt(i % 2 ? 5 : 47, names[i % 2][(i - 1) / 2], i % 2 != 0);
    c->newLine();
    c->newLine();
    print.PrintAt(5, closing);
    c->newLine();
    if (print.EndPrintJob())
        OperationCompleteMessage(ctx_);
}

// Prints one line for each participant. The window returns to the first dance only after a job
// that ended well; a cancelled or failed one leaves it as it was.
void frmRecital::mnuParticipationPrint_Click() {
    PrintSupport print(ctx_);
    if (!print.PrepareJob(24, QStringLiteral("Courier New  or  Courier"), 10))
        return;
    {
        WaitCursor wait;
        platform::PrintCanvas* c = startRecitalPrintout(print, Label5->text());
        if (!c)
            return;
        PrintState& p = ctx_.state.print;
        // Set before the first line, as PrintRecitalPageHeading repeats it on each further page.
        p.ColumnHeading = QStringLiteral("             Student              Dances . . .");
        QStringList lines;
        for (const Participant& s : participants(0))
            lines << recital::ParticipationLine(s.name, s.dances, 25);
        print.UsePrintFont({{p.PrintTab, {p.ColumnHeading}}, {7, lines}});
        print.PrintBoldLine(p.ColumnHeading);
        for (const QString& line : lines) {
            // Checked before the line is printed, so a new page is begun only when there is a line
            // to put on it.
            if (!roomFor(print, 4))
                PrintRecitalPageHeading(print);
            print.PrintAt(7, line);
        }
        if (!print.EndPrintJob())
            return;
    }
    OperationCompleteMessage(ctx_);
    showFirstDance();
}

void frmRecital::mnuParticipationClipboard_Click() {
    {
        // Both guards end with the block, before the closing message waits for an answer.
        WaitCursor wait;
        BusyGuard busy(ctx_.busy);
        PrintState& p = ctx_.state.print;
        p.ReportTitle = Label5->text();
        // The tab character parts the two fields, so a program that splits pasted text at tabs
        // gets the name and the dances in separate columns.
        p.ColumnHeading = QStringLiteral("Student") + ctx_.state.config.TabChar +
                          QStringLiteral("Dances  .  .  .  .");
        // Title and column heading are each followed by a line with one space; the participants
        // come after these four lines.
        QStringList lines{p.ReportTitle, QStringLiteral(" "), p.ColumnHeading, QStringLiteral(" ")};
        for (const Participant& s : participants(0))
            lines << recital::ParticipationClipboardLine(s.name, s.dances);
        // The clipboard service can be absent, and then nothing is sent. Where it is present, the
        // old content is emptied before the report goes in.
        if (ctx_.services.clipboard) {
            ctx_.services.clipboard->setText(QString());
            ctx_.services.clipboard->setText(recital::CrLines(lines));
        }
    }
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Done"),
        QStringLiteral(
            "The Participation Report has been sent to Windows Clipboard.  There are two fields."),
        Icon::None, Buttons::OK});
    showFirstDance();
}

// --- families and costume costs ------------------------------------------------------------

void frmRecital::mnuFamilies_Click() {
    // Lists the families with their members and stars those who dance in this performance. It
    // first works out who dances and passes the numbers through a work file, which is written,
    // read back and removed at the end. Then it walks the families by name and looks up each
    // member.
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Family Participation Report"),
        QStringLiteral("This will display a list of all of your families and family members.  It "
                       "will tell you what family members ARE and ARE NOT in this performance.") +
            CrLf + CrLf +
            QStringLiteral("This will help you schedule syblings in the same performance.") + CrLf +
            CrLf + QStringLiteral("A Star (*) means that family member is in this performance."),
        Icon::None, Buttons::YesNo});
    if (a != Answer::Yes)
        return;
    ProgramState& st = ctx_.state;
    // The list is filled before it is placed and shown further down, so this report doesn't go
    // through PrepareReportList.
    lstMisc->clear();
    disableForReport();
    WaitCursor wait;
    // The family file is opened only if it isn't open yet; any result but Continue ends the
    // report.
    if (!st.files.FamilyFile && OpenFamilyFile(ctx_) != Flow::Continue)
        return;
    // Family members who dance in this performance.
    BuildStudentsByName(st);
    const QList<DanceRecord> dances = allDances();
    QList<int> dancing;
    for (std::size_t i = 1; i < st.files.StudentsByName.size(); ++i) {
        // GetStudent has to stand first: the tests after it read the record it loads, and they are
        // skipped when loading fails. Students without a family number are passed over, since only
        // family members are starred.
        if (GetStudent(st, st.files.StudentsByName[i]) && st.files.StudentRec.FamilyNumber > 0 &&
            !recital::DancesOfStudent(dances, st.files.StudentRec.Number).isEmpty())
            dancing << st.files.StudentRec.Number;
    }
    QString error;
    if (!recital::WriteFamMemInPerf(folder(), dancing, &error)) {
        DataEntryProblem(ctx_, error);
        return;
    }
    const QList<int> inPerformance = recital::ReadFamMemInPerf(folder());
    BuildFamiliesByName(st);
    for (std::size_t i = 1; i < st.files.FamiliesByName.size(); ++i) {
        if (!GetFamily(st, st.files.FamiliesByName[i]))
            continue;
        // Taken as a copy, because the member lookups below go on working with the shared file
        // state.
        const FamilyRecord family = st.files.FamilyRec;
        // A 1 as the second character of Flags leaves the family out. If Flags is shorter than
        // that, mid gives an empty text and the family is listed.
        if (family.Flags.mid(1, 1) == QLatin1String("1"))
            continue;
        lstMisc->addItem(recital::FamilyLine(family.Number, family.Name));
        // Member slots run from 1 to 6, and a 0 marks an empty one. Empty slots are skipped rather
        // than ending the loop, so a gap between members does no harm.
        for (int slot = 1; slot <= 6; ++slot) {
            const int member = family.Members[std::size_t(slot)];
            if (member == 0)
                continue;
            st.handOver.SelectedNumber = member;
            // Turns the member's student number into a record position, which is what GetStudent
            // takes; the two aren't interchangeable. A position below 1 means that no record was
            // found.
            const int pos = StRecordNum(ctx_, member);
            if (pos < 1) {
                // The lookup has said so; the report goes on without the member.
                st.handOver.LookupFailed = 0;
                continue;
            }
            if (GetStudent(st, pos))
                lstMisc->addItem(recital::FamilyMemberLine(inPerformance.contains(member), member,
                                                           st.files.StudentRec.Name));
        }
        lstMisc->addItem(QStringLiteral(" "));
    }
    lstMisc->setGeometry(twipsToPixels(1060), twipsToPixels(690), twipsToPixels(5335),
                         twipsToPixels(4600));
    lstMisc->setFont(QFont(QStringLiteral("Courier New"), 10));
    lstMisc->show();
    lstMisc->raise();
    // The normal cursor returns before the closing message, which waits for the user.
    wait.restore();
    // The numbers are already held in inPerformance, so the work file has done its part.
    recital::RemoveFamMemInPerf(folder());
    OperationCompleteMessage(ctx_);
}

// Lists each participating student with the cost of the costume for each dance, taken from the
// text of the costume field. The list on screen is also the source for printing: the second half
// reads the lines back from lstMisc, so a change to their text or order changes the printout too.
void frmRecital::mnuCostumeCost_Click() {
    const Answer a = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Student/Costume/Cost List"),
        QStringLiteral("This list contains each student, the dance s/he is in, and the cost of "
                       "the costume for each dance.") +
            CrLf + CrLf +
            QStringLiteral("This will work only of you entered a costume cost (ie., a number "
                           "preceeded by a dollar sign as in: $35.50) in the costume field for "
                           "each dance.") +
            CrLf + CrLf + QStringLiteral("Is this what you want?"),
        Icon::None, Buttons::YesNo});
    if (a != Answer::Yes)
        return;
    PrepareReportList();
    {
        WaitCursor wait;
        BusyGuard busy(ctx_.busy);
        ProgramState& st = ctx_.state;
        lstMisc->addItem(QStringLiteral(" STUDENT/DANCE/COSTUME COST"));
        ControlEvents::MarkHeadingLine(lstMisc->item(0));
        lstMisc->addItem(QStringLiteral(" "));
        BuildStudentsByName(st);
        const QList<DanceRecord> dances = allDances();
        for (std::size_t i = 1; i < st.files.StudentsByName.size(); ++i) {
            if (!GetStudent(st, st.files.StudentsByName[i]))
                continue;
            const StudentRecord& s = st.files.StudentRec;
            const QList<int> in = recital::DancesOfStudent(dances, s.Number);
            if (in.isEmpty())
                continue;
            // These three spaces mark the start of a student. The printing loop compares with
            // exactly this text to find where it may change columns, while the blank line under
            // the heading has a single space and so isn't mistaken for a mark.
            lstMisc->addItem(QStringLiteral("   "));
            lstMisc->addItem(s.Name.left(20));
            // Dance numbers start at 1 and the list at 0, hence d - 1.
            for (int d : in)
                lstMisc->addItem(recital::CostumeCostLine(
                    d, dances[d - 1].DanceName, recital::CostumeCost(dances[d - 1].Costume)));
        }
    }
    const Answer printIt = ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Recital"), QStringLiteral("Would you like to print this list?"),
        Icon::None, Buttons::YesNo});
    if (printIt != Answer::Yes)
        return;
    PrintSupport print(ctx_);
    if (!print.PrepareJob(25, QStringLiteral("Courier New"), 8))
        return;
    WaitCursor wait;
    platform::PrintCanvas* c = startRecitalPrintout(print, Label5->text());
    if (!c)
        return;
    PrintState& p = ctx_.state.print;
    p.ColumnHeading = QStringLiteral("Student / Dances / Costume Cost");
    constexpr int FirstColumn = 1800, SecondColumn = 6500;
    // The heading and the school name are measured along with the list, since they are printed as
    // well.
    QStringList lines{p.ColumnHeading, ctx_.state.config.SchoolName};
    for (int i = 1; i < lstMisc->count(); ++i)
        lines << lstMisc->item(i)->text();
    // A column's lines stay clear of the next column and of the page's edge.
    auto fitColumns = [&] {
        print.UsePrintFont();
        FitColumnsToPage(*c, LastColumn(1, lines),
                         std::max<double>(SecondColumn,
                                          c->pageWidth() - (SecondColumn - FirstColumn)));
    };
    fitColumns();
    c->setBold(true);
    c->setCurrentX(c->pageWidth() / 2 - c->textWidth(p.ColumnHeading) / 2);
    c->print(p.ColumnHeading);
    c->setBold(false);
    // The height just below the heading is kept so that the second column can start level with the
    // first.
    const double top = c->currentY();
    int x = FirstColumn;
    // Item 0 is the list's own heading, and the centred one above takes its place on paper.
    for (int i = 1; i < lstMisc->count(); ++i) {
        const QString line = lstMisc->item(i)->text();
        // Columns change only at the start of a student. Ten lines leave room for the mark, the
        // name and eight dances, so a student with up to eight dances isn't split between columns.
        if (i > 1 && line == QLatin1String("   ") && !roomFor(print, 10)) {
            // The columns are filled in turn: from the first the print moves over to the second,
            // and from the second to the first column of a new page.
            if (x == FirstColumn) {
                x = SecondColumn;
            } else {
                PrintRecitalPageHeading(print);
                // The fit is made again after each page heading, before more of the list is
                // printed.
                fitColumns();
                x = FirstColumn;
            }
            c->setCurrentY(top);
        }
        c->setCurrentX(x);
        c->print(line);
    }
    // The footer follows the last line, at the second column whichever column the list ended in:
    // school name, then date and studio number.
    c->newLine();
    c->setCurrentX(SecondColumn);
    c->print(ctx_.state.config.SchoolName);
    c->setCurrentX(SecondColumn);
    c->print(legacy::formatDate(ctx_.clock().now().date(), ctx_.state.config.DateFormat) +
             QStringLiteral(", Studio ") + QString::number(ctx_.state.folders.CurrentLocation));
    const bool printed = print.EndDocument();
    wait.restore();
    if (printed)
        OperationCompleteMessage(ctx_);
}

} // namespace bv
