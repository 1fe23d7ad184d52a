// The family list, the deleted-records logs and the small analyses of the
// lists window.
#include "reports/windows/frmLists.h"

#include "core/data/familyfile.h"
#include "core/files/fileproblem.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "core/windows/navigator.h"
#include "core/windows/waitcursor.h"
#include "platform/qt/gridcontrol.h"
#include "records/windows/frmFRD.h"
#include "reports/familylists.h"
#include "reports/masterlists.h"

#include <QLabel>
#include <QListWidget>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// Uses the clock service when there is one, so the date in titles follows that clock; the system
// date is the fallback. ctx.clock() is called only after the pointer has been tested.
QString today(AppContext& ctx) {
    return legacy::shortDate(ctx.services.clock ? ctx.clock().today() : QDate::currentDate());
}

} // namespace

// lst3 filled with the family list; false after the family problem (the
// window has then taken its Esc action) or when the family file is empty.
bool frmLists::buildFamilyList() {
    ProgramState& st = ctx_.state;
    // Runs on every build, so the family file and its indexes are ready before BuildFamilyList
    // reads them.
    prepareFamilies();
    // List and count are reset before anything can fail, so an early return does not leave the
    // lines or the number of an earlier list behind.
    lst3->clear();
    FamilyListCount = 0;
    FamilyList list;
    {
        WaitCursor wait;
        list = BuildFamilyList(ctx_);
    }
    // Either number being non-zero marks a broken link between a family and a student. The lines
    // gathered so far are then dropped and never reach lst3.
    if (list.problemFamily != 0 || list.problemMember != 0) {
        ctx_.dialogs().message(QStringLiteral("Family Problem"),
                               QStringLiteral("There is an error in family ") +
                                   QString::number(list.problemFamily) + CrLf + CrLf +
                                   QStringLiteral("Trying to find a non-existing student ") +
                                   QString::number(list.problemMember));
        // The window has already reacted to Esc when false is returned, so callers must simply
        // return and not place or label the list.
        btnEsc_Click();
        return false;
    }
    if (st.files.FamilyCount == 0) {
        ctx_.dialogs().beep();
        return false;
    }
    // Each line carries its family's record position; lines of other lists carry none.
    for (std::size_t i = 0; i < std::size_t(list.lines.size()); ++i) {
        // Constructing the item with lst3 as parent appends it and gives lst3 ownership; a later
        // clear() deletes it.
        auto* item = new QListWidgetItem(list.lines[qsizetype(i)], lst3);
        // positions runs parallel to lines and must hold an entry for each of them. lst3_DblClick
        // reads this value back to find the family.
        item->setData(Qt::UserRole, list.positions[i]);
    }
    // The number of families comes from the builder, not from lst3->count(), because the list also
    // holds member lines and blank lines.
    FamilyListCount = list.count;
    return true;
}

// A false result needs no message here: buildFamilyList has already shown the problem or beeped.
void frmLists::mnuDisplayFamilies_Click() {
    if (!buildFamilyList())
        return;
    Label1->setText(QStringLiteral("List of ") + QString::number(FamilyListCount) +
                    QStringLiteral(" Active Families    (Double-click a family to go to that FRD.)"));
    Label1->show();
    placeList(lst3, 5, 485, 9480, 4830);
}

void frmLists::lst3_DblClick() {
    ProgramState& st = ctx_.state;
    const QListWidgetItem* line = lst3->currentItem();
    // A list can keep a current item that is not selected, so both are checked before the line
    // counts as chosen.
    if (!line || !line->isSelected())
        return;
    // The line's own family, by its record position: a member line's number
    // is a student's, and the blank line belongs to no family.
    const int position = line->data(Qt::UserRole).toInt();
    // An item without stored data gives 0. The registration date list also fills lst3, through
    // addItems, so a double-click on one of its lines ends here.
    if (position <= 0 || !ctx_.navigator)
        return;
    // The cast gives null both when there is no such window and when it is of another class.
    auto* frd = qobject_cast<frmFRD*>(ctx_.navigator->window(QStringLiteral("frmFRD")));
    // The order matters: the family is fetched first and shown only if that worked. On a failure
    // the method returns with the lists still visible, so another line can be picked.
    if (!frd || !GetFamily(st, position) || !frd->ShowFamilyAtPosition(position))
        return;
    // Clearing lst3 deletes the item that line points to, so line must not be used from here on.
    // The position was copied out earlier.
    lst3->hide();
    lst3->clear();
    lst2->hide();
    lst2->clear();
    // Set before leaving, so that the code is in place by the time leaveTo acts.
    st.handOver.CallerCode = QStringLiteral("F");
    leaveTo(QStringLiteral("F"));
}

// The steps run in a fixed order: build the list, choose copies, announce the file, choose the
// font, write the file, print. Each failure or cancel stops the steps after it.
void frmLists::mnuPrintFamilies_Click() {
    ProgramState& st = ctx_.state;
    if (!buildFamilyList())
        return;
    st.print.ReportTitle = QStringLiteral("Active Family List");
    PrintSupport print(ctx_);
    if (!print.PrepareCopies(17))
        return;
    ctx_.dialogs().message(
        QStringLiteral("Family List File Creation"),
        QStringLiteral("In addition to printing this list, Brelvano will also create a text") +
            CrLf +
            QStringLiteral("file of the printout.  The Filename will be [Family List.txt].") +
            CrLf + CrLf + QStringLiteral("The file will be located in the ") + YearAndStudioText(st) +
            QStringLiteral(" directory. You can find it and view its") + CrLf +
            QStringLiteral("contents with the Brelvano Browse Operation (Lists, Other Lists, "
                           "Browse)."));
    // The file is written only once the font is chosen: Cancel leaves an
    // earlier one as it was.
    if (!print.PrepareFont(QStringLiteral("Courier New"), 10))
        return;
    // The lines are read back from lst3 once and serve both the file and the printout, so the two
    // hold the same families in the same order.
    const QStringList lines = [this] {
        QStringList out;
        for (int i = 0; i < lst3->count(); ++i)
            out << lst3->item(i)->text();
        return out;
    }();
    // A failed write also stops the printing. In the other direction, a print job that does not
    // start leaves the finished file in place.
    if (!writeTextFile(InYearStudio(st, QStringLiteral("Family List.txt")),
                       FamilyListFileLines(st.print.ReportTitle, lines)))
        return;
    if (!print.StartPrintJob(st.print.ReportTitle))
        return;
    PrintedList printed;
    printed.lineTab = 5;
    printed.breakFactor = 5;
    printed.pageListMode = QStringLiteral("PB");
    printed.lines = lines;
    PrintListLines(ctx_, print, printed);
    ListMode.clear();
    // The completion message depends on the job ending properly, not just on its having started.
    if (print.EndPrintJob())
        OperationCompleteMessage(ctx_);
}

void frmLists::mnuCreateFamilyASCIIFile_Click() {
    ProgramState& st = ctx_.state;
    if (!buildFamilyList())
        return;
    // The date is added to the title here, unlike in mnuPrintFamilies_Click. Both commands write
    // Family List.txt, so its heading shows which of them made it.
    st.print.ReportTitle = QStringLiteral("Active Family List - ") + today(ctx_);
    ctx_.dialogs().message(
        QStringLiteral("Family List File Creation"),
        QStringLiteral("This operation will create an ASCII Text File of your List of Families.") +
            CrLf + QStringLiteral("The Filename will be [Family List.txt].") + CrLf + CrLf +
            QStringLiteral("The file will be located in the ") + YearAndStudioText(st) +
            QStringLiteral(" directory. You can find it and view its") + CrLf +
            QStringLiteral("contents with the Brelvano Browse Operation (Lists, Other Lists, "
                           "Browse).") +
            CrLf + CrLf +
            QStringLiteral("You can import the file into almost any of your word processing "
                           "programs,") +
            CrLf + QStringLiteral("or you can E-Mail it as an attachment."));
    // lst3 serves only as the source of the text; this method fills it through buildFamilyList but
    // does not place it on screen.
    QStringList lines;
    for (int i = 0; i < lst3->count(); ++i)
        lines << lst3->item(i)->text();
    if (!writeTextFile(InYearStudio(st, QStringLiteral("Family List.txt")),
                       FamilyListFileLines(st.print.ReportTitle, lines)))
        return;
    OperationCompleteMessage(ctx_);
}

// --- deleted records ---------------------------------------------------------------------

void frmLists::mnuDeletedFamilies_Click() {
    // Only selects the family log and sees to its file. Displaying or printing it goes through
    // mnuDeletedList_Click.
    DeletedListKind = QStringLiteral("DeletedFamilies");
    EnsureDeletedLog(DeletedLogPath(ctx_.state, true), nullptr);
}

void frmLists::mnuDeletedList_Click(bool families, bool print) {
    // ShowDeletedList and PrintDeletedList take no argument and read this member to pick the log,
    // so it must be set before either is called.
    DeletedListKind = families ? QStringLiteral("DeletedFamilies") : QStringLiteral("DeletedStudents");
    const QString path = DeletedLogPath(ctx_.state, families);
    QString error;
    // The log has to be in order before it is read; otherwise the problem is reported with its
    // path and neither display nor print is tried.
    if (!EnsureDeletedLog(path, &error)) {
        ReportFileProblem(ctx_, QStringLiteral("open"), path, error);
        return;
    }
    if (print)
        PrintDeletedList();
    else
        ShowDeletedList();
}

void frmLists::ShowDeletedList() {
    // Any value other than "DeletedFamilies" selects the student log.
    const bool families = DeletedListKind == QLatin1String("DeletedFamilies");
    lst5->clear();
    // The list is placed before it is filled, so with an empty log the message appears over an
    // empty list.
    placeList(lst5, 1550, 485, 6350, 4830);
    lst5->addItems(ReadDeletedLog(DeletedLogPath(ctx_.state, families)));
    if (lst5->count() == 0)
        ctx_.dialogs().message(QStringLiteral("Display ") + DeletedListKind,
                               QStringLiteral("There are no deleted records to display."));
}

void frmLists::PrintDeletedList() {
    ProgramState& st = ctx_.state;
    const bool families = DeletedListKind == QLatin1String("DeletedFamilies");
    // The job number is put in the state before PrintSupport is created and asked for a font.
    st.print.PrintJobId = 18;
    PrintSupport print(ctx_);
    if (!print.PrepareFont(QStringLiteral("Courier New  or  Courier"), 10))
        return;
    WaitCursor wait;
    // The wait cursor object lives to the end of the method, so it covers the start of the job,
    // the reading and the printing.
    if (!print.StartPrintJob(families ? QStringLiteral("List of Deleted Families")
                                      : QStringLiteral("List of Deleted Students")))
        return;
    // lst1 is a work list here: it is emptied before use and again after printing, and it is never
    // placed on screen by this method.
    lst1->clear();
    lst1->addItems(ReadDeletedLog(DeletedLogPath(st, families)));
    PrintedList printed;
    printed.lineTab = 30;
    printed.pageListMode = QStringLiteral("PB");
    for (int i = 0; i < lst1->count(); ++i)
        printed.lines << lst1->item(i)->text();
    PrintListLines(ctx_, print, printed);
    print.EndPrintJob();
    lst1->clear();
}

// --- analyses ----------------------------------------------------------------------------

void frmLists::mnuRecordAnalysisByMonth_Click() {
    lst5->clear();
    // Only the family name of the font changes; size and style are kept. With a fixed-pitch font,
    // columns padded with spaces line up. The font stays on lst5, so the deleted records shown
    // there later use it too.
    QFont f = lst5->font();
    f.setFamily(QStringLiteral("Courier New"));
    lst5->setFont(f);
    placeList(lst5, 2550, 485, 4800, 3650);
    lst5->addItems(MonthlyCountLines(ctx_.state));
}

void frmLists::mnuRegistrationDateAndStudents_Click() {
    ProgramState& st = ctx_.state;
    const QString title = QStringLiteral("List of Students & Their Registration Dates");
    if (ctx_.dialogs().message(
            QStringLiteral("List All Students & Their Registration Date"),
            QStringLiteral("This will display/print a list of all students who have a "
                           "registration date as part of their data.") +
                CrLf +
                QStringLiteral("The list will include the Registration Date, Student Name, and "
                               "Student Number.") +
                CrLf +
                QStringLiteral("It is sorted by Registration Date and will be sent to the "
                               "Clipboard."),
            Icon::None, Buttons::OKCancel) != Answer::OK) {
        // Cancel ends here with a beep, before the clipboard and the lists have been touched.
        ctx_.dialogs().beep();
        return;
    }
    platform::Clipboard* clipboard = ctx_.services.clipboard;
    if (clipboard)
        clipboard->setText(QString());
    Label1->setText(title);
    Label1->show();
    lst4->clear();
    lst3->clear();
    RegistrationDateList list;
    {
        WaitCursor wait;
        list = BuildRegistrationDateList(st);
    }
    // The keys go to lst4, which is not placed here; the readable lines go to lst3, which is. The
    // question below takes its count from the keys.
    lst4->addItems(list.keys);
    lst3->addItems(list.shown);
    placeList(lst3, 1730, 485, 6145, 4830);
    // The clipboard gets the text before the print question, so answering No still leaves the list
    // there.
    if (clipboard)
        clipboard->setText(RegistrationDateClipboard(list.shown, today(ctx_)));
    if (ctx_.dialogs().message(platform::MessageSpec{
            QStringLiteral("Print the List?"),
            QStringLiteral("There are ") + QString::number(list.keys.size()) +
                QStringLiteral(" on the list.  It has been sent to Windows Clipboard.") + CrLf +
                CrLf + QStringLiteral("Would you like to print this list?"),
            Icon::None, Buttons::YesNo, 2, false}) != Answer::Yes)
        return;
    if (!printStart(77, true, QStringLiteral("Courier New"), 10))
        return;
    PrintedList printed;
    printed.fromAdjust = false;
    printed.headingTab = 1;
    printed.lineTab = 1;
    printed.pageListMode = QStringLiteral("PB");
    // The indent of 15 spaces is added for the printout alone; lst3 and the clipboard are built
    // from the lines without it.
    for (const QString& line : list.shown)
        printed.lines << QString(15, QLatin1Char(' ')) + line;
    PrintSupport print(ctx_);
    if (!print.StartPrintJob(title))
        return;
    PrintListLines(ctx_, print, printed);
    print.EndPrintJob();
}

void frmLists::mnuStudentsAndHours_Click() {
    ProgramState& st = ctx_.state;
    platform::Clipboard* clipboard = ctx_.services.clipboard;
    if (clipboard)
        clipboard->setText(QString());
    // The answer only selects the order: Yes sorts by name, anything else by minutes. There is no
    // way to cancel, and the clipboard has already been emptied.
    const bool byName =
        ctx_.dialogs().message(
            QStringLiteral("List All Students & Minutes (Hours) Enrolled"),
            QStringLiteral("This will display and send to Windows Clipboard a list of all "
                           "students and the Number of Minutes (Hours) for which they are "
                           "enrolled per week.") +
                CrLf + CrLf + QStringLiteral("It will skip Temporarily Deleted Students.") + CrLf +
                CrLf +
                QStringLiteral("The list is sorted by Number of Minutes.  Would you rather it be "
                               "sorted by Student Name?"),
            Icon::None, Buttons::YesNo) == Answer::Yes;
    Label1->setText(QStringLiteral("List of Active Students & Minutes (Hours)"));
    Label1->show();
    lst4->clear();
    QStringList lines;
    {
        WaitCursor wait;
        lines = MinutesLines(st, byName);
    }
    lst4->addItems(lines);
    placeList(lst4, 1600, 485, 6405, 4830);
    if (clipboard) {
        QString text;
        // Each line gets its own line feed, the last one included: "A" and "B" become "A\nB\n".
        // With no lines the clipboard receives an empty text.
        for (const QString& line : lines)
            text += line + QLatin1Char('\n');
        clipboard->setText(text);
    }
}

void frmLists::mnuStudentsByDayTime_Click() {
    ProgramState& st = ctx_.state;
    if (ctx_.dialogs().message(
            QStringLiteral("Students-Day/Time"),
            QStringLiteral("This report lists all active students and the Day and the Time each "
                           "student has class.  The list can be sorted by Student Name or by "
                           "Day.") +
                CrLf + CrLf + QStringLiteral("This list answers the question, ") +
                QStringLiteral("\"What students are supposed to be here on what day and at what "
                               "time?\""),
            Icon::Information, Buttons::OKCancel) != Answer::OK)
        return;
    placeGrid(ListView1, 6200);
    WaitCursor wait;
    const auto rows = DayAndTimeRows(st);
    // One row more than the data, because row 0 is kept for the headings: 24 entries need 25 rows
    // and fill rows 1 to 24. Without entries only row 0 remains.
    ListView1->setRows(int(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // DayAndTimeRows must supply at least three texts per row, one for each column filled
        // here.
        for (int c = 0; c < 3; ++c)
            ListView1->setTextMatrix(int(i) + 1, c, rows[i][std::size_t(c)]);
    }
    // The position -1, -1 lies outside the grid, so no entry appears as chosen after filling.
    ListView1->setCurrentCell(-1, -1);
    // Comes last because the grid can be fitted to its contents only once the rows are filled.
    fitGrid(ListView1);
}

} // namespace bv
