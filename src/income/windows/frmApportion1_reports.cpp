/*
 * Runs the class and master apportionment reports of frmApportion1 and switches the window between
 * editing and report display. Each menu handler goes through runReport, which stores "D" or "P" in
 * reportMode_ and then calls the report method that reads it. The class reports ask for a class,
 * sum its income and put ready-made lines into lstList1; the master report fills the ListView2
 * grid with one row for each class. With "P" the same result is also printed, and the master
 * report is then written to a file as well. A report turns the navigation buttons off while it
 * holds the window, and opening the options menu hides both report views and restores editing.
 */
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/windows/controlevents.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "core/windows/windowtables.h"
#include "income/apportionreports.h"
#include "income/incomeanalysis.h"
#include "income/windows/frmApportion1.h"
#include "records/classdata.h"

#include <QAction>
#include <QDir>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <optional>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

const QString ByMonthTitle = QStringLiteral("Class Income Apportionment Report by Month");
const QString ByCategoryTitle =
    QStringLiteral("Class Income Apportionment Report by Income Category");
const QString ClassReportFont = QStringLiteral("Courier  or  Courier New");

// The class line of a class number 1..count (blank fields for a record not read).
QString classLineOf(const ProgramState& st, int number) {
    const QList<ClassRecord> classes = ReadClasses(st);
    // The list counts from 0 and classes from 1, so class 3 is classes[2]. If only two records
    // could be read, the size test sends class 3 to an empty ClassRecord instead of past the end
    // of the list.
    return ApportionClassLine(number, number <= classes.size() ? classes[number - 1] : ClassRecord{});
}

} // namespace

// Creates both report views once, hidden and as children of the same central widget. The reports
// later show and raise them over the editing controls.
void frmApportion1::buildReportControls(QWidget* central) {
    lstList1 = MakeList(central, QStringLiteral("lstList1"));
    // Report lines arrive as finished strings, so a fixed-width font is needed for columns padded
    // with spaces to line up.
    lstList1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstList1->hide();
    // A click on the report brings the distribution back, as one on the window.
    events_->attach(lstList1, {.click = [this] { restoreEditing(); }});

    ListView2 = new QTreeWidget(central);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setRootIsDecorated(false);
    // Lets Qt measure one row and use its height for the rest, which holds because the rows here
    // are single-line text in one font.
    ListView2->setUniformRowHeights(true);
    // Column 0 is the class, then come the months in the order of SchoolYearMonths, then the
    // total. MasterGridRow must deliver its texts in this same order; with twelve months, TOTAL is
    // column 13.
    QStringList headings{QStringLiteral("Class")};
    for (int month : SchoolYearMonths)
        headings << AnalysisMonthName(month).trimmed();
    headings << QStringLiteral("TOTAL");
    ListView2->setHeaderLabels(headings);
    // Starts at 1 so that the class heading keeps its left alignment; the rows in
    // MasterApportionmentReport are aligned the same way.
    for (int c = 1; c < headings.size(); ++c)
        ListView2->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    ListView2->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    ListView2->hide();
}

// Despite its name this also switches navigation off: mnuMasterReport_Opening passes false. The
// menu items and the buttons are set together so that both ways of moving between classes agree.
void frmApportion1::restoreNavigation(bool on) {
    for (const char* item : {"mnuNext", "mnuPrevious"})
        menus_.action(QString::fromLatin1(item))->setEnabled(on);
    for (QPushButton* b : {cmdNext, cmdPrevious, cmdSelect})
        b->setEnabled(on);
}

// Opening this menu ends a report on display: both views are hidden before the editing controls
// come back.
void frmApportion1::mnuOptions_Opening() {
    lstList1->hide();
    ListView2->hide();
    restoreEditing();
}

void frmApportion1::mnuClassReport_Opening() {
    for (const char* item : {"mnuNext", "mnuPrevious"})
        menus_.action(QString::fromLatin1(item))->setEnabled(false);
    ListView1->hide();
}

void frmApportion1::mnuMasterReport_Opening() {
    // No output mode is carried over from an earlier report; runReport sets it again when an item
    // is chosen.
    reportMode_.clear();
    restoreNavigation(false);
}

void frmApportion1::mnuDisplayClassByMonth_Click() {
    runReport(QStringLiteral("D"), &frmApportion1::ClassIncomeByMonth);
}

void frmApportion1::mnuDisplayClassByCategory_Click() {
    runReport(QStringLiteral("D"), &frmApportion1::ClassIncomeByCategory);
}

void frmApportion1::mnuPrintClass_Click() {
    runReport(QStringLiteral("P"), &frmApportion1::ClassIncomeByMonth);
}

void frmApportion1::mnuPrintClassByCategory_Click() {
    runReport(QStringLiteral("P"), &frmApportion1::ClassIncomeByCategory);
}

void frmApportion1::mnuDisplayMaster_Click() {
    runReport(QStringLiteral("D"), &frmApportion1::MasterApportionmentReport);
}

void frmApportion1::mnuPrintMaster_Click() {
    runReport(QStringLiteral("P"), &frmApportion1::MasterApportionmentReport);
}

// The mode must be stored before the call, because the report methods take no argument and read
// reportMode_ to decide whether to print.
void frmApportion1::runReport(const QString& mode, void (frmApportion1::*report)()) {
    reportMode_ = mode;
    (this->*report)();
}

// Returns the chosen class number, or 0 when there is no usable answer, which callers must take as
// a signal to stop. The class count is loaded first because the answer is checked against it.
int frmApportion1::AskReportClass() {
    ProgramState& st = ctx_.state;
    LoadClassCount(st);
    const auto answer = ctx_.dialogs().input(
        platform::FigureInput(QStringLiteral("Report for What Class?"),
                              QStringLiteral("Enter the number of the class for which you want") +
                                  st.CrLf + QStringLiteral("a Class Income Distribution Report.")));
    const ReportClassAnswer a = CheckReportClass(answer, st.files.ClassCount);
    // A refused answer beeps only when the check asks for it. Navigation is turned back on here,
    // since no report will take over the window.
    if (a.number == 0) {
        if (a.beep)
            ctx_.dialogs().beep();
        restoreNavigation(true);
    }
    return a.number;
}

// Shared by both class reports. Old lines are cleared before the list is raised, and the entry
// fields are hidden so that they don't stay usable beside the report.
void frmApportion1::showReportList() {
    lstList1->clear();
    lstList1->show();
    lstList1->raise();
    for (QWidget* w : std::initializer_list<QWidget*>{txtClass, txtAmount, cmdSave, cmdCancel})
        w->hide();
}

void frmApportion1::ClassIncomeByMonth() {
    const int number = AskReportClass();
    if (number == 0)
        return;
    for (QPushButton* b : {cmdSelect, cmdNext, cmdPrevious})
        b->setEnabled(false);
    const QString classLine = classLineOf(ctx_.state, number);
    // Holds a value only in print mode, so it also serves as the flag for the printing step at the
    // end. The job is prepared before any income is summed, so giving up there leaves lstList1
    // untouched.
    std::optional<PrintSupport> print;
    if (reportMode_ == QLatin1String("P")) {
        print.emplace(ctx_);
        if (!print->PrepareJob(ClassApportionPrintJob, ClassReportFont, 12))
            return;
    }
    WaitCursor wait;
    ClassIncome income;
    // Month 13 stands for all months, the same value that ClassIncomeByCategory offers in its
    // prompt.
    SumClassIncome(ctx_, number, 13, income);
    const ClassIncomeReport report = ClassIncomeByMonthReport(income, classLine);
    showReportList();
    lstList1->addItems(report.list);
    // The normal cursor returns before printing starts; the wait covers the summing and the
    // filling of the list.
    wait.restore();
    if (print)
        PrintClassIncomeReport(ctx_, *print, ByMonthTitle, classLine, report);
}

void frmApportion1::ClassIncomeByCategory() {
    ProgramState& st = ctx_.state;
    const int number = AskReportClass();
    if (number == 0)
        return;
    // The check turns the answer into 1 to 12 for a single month or 13 for the whole year; 0 means
    // that the answer was not accepted.
    const int month = CheckReportMonth(ctx_.dialogs().input(platform::FigureInput(
        QStringLiteral("Any Specific Month?"),
        QStringLiteral("Enter the number of the Month (1 - 12) in which the income was received.") +
            st.CrLf + QStringLiteral("Enter [13] for all months."))));
    // Leaves before the buttons are disabled and before anything is read or shown.
    if (month == 0) {
        ctx_.dialogs().beep();
        return;
    }
    for (QPushButton* b : {cmdSelect, cmdNext, cmdPrevious})
        b->setEnabled(false);
    const QString classLine = classLineOf(st, number);
    const IncomeCategories categories = ReadIncomeCategories(IncomeCategoryFilePath(st));
    std::optional<PrintSupport> print;
    if (reportMode_ == QLatin1String("P")) {
        print.emplace(ctx_);
        if (!print->PrepareJob(ClassApportionPrintJob, ClassReportFont, 12))
            return;
    }
    WaitCursor wait;
    ClassIncome income;
    SumClassIncome(ctx_, number, month, income);
    // The month goes into the report as well as into the sums, so that the text can follow the
    // period chosen. The same report object feeds the list and the printer.
    const ClassIncomeReport report =
        ClassIncomeByCategoryReport(income, categories, classLine, month);
    showReportList();
    lstList1->addItems(report.list);
    wait.restore();
    if (print)
        PrintClassIncomeReport(ctx_, *print, ByCategoryTitle, classLine, report);
}

// Shows the grid in both modes. In print mode it asks first, then fills the grid, prints, and
// writes the file last, so each later step depends on the earlier one having succeeded.
void frmApportion1::MasterApportionmentReport() {
    ProgramState& st = ctx_.state;
    const int count = LoadClassCount(st);
    ListView1->hide();
    // Removes the rows of the previous run; without this, a second report would add its classes
    // below the first.
    ListView2->clear();
    ListView2->show();
    ListView2->raise();
    for (QPushButton* b : {cmdNext, cmdPrevious, cmdSelect})
        b->setEnabled(false);
    const QString path = ApportionMasterPath(st);
    const bool printing = reportMode_ == QLatin1String("P");
    std::optional<PrintSupport> print;
    if (printing) {
        // The path is shown before any work is done because the report will replace a file of that
        // name. Any answer but OK stops here with the grid still empty.
        const Answer go = ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Master Apportion Report"),
            QStringLiteral("This report will be printed and sent to a file.  The Filename will be:") +
                st.CrLf + QDir::toNativeSeparators(path) + QLatin1Char('.'),
            Icon::Information, Buttons::OKCancel});
        if (go != Answer::OK) {
            ctx_.dialogs().beep();
            return;
        }
        print.emplace(ctx_);
        // The copies are settled before the font, and a refusal of either ends the report before
        // the sums are made.
        if (!print->PrepareCopies(MasterApportionPrintJob) ||
            !print->PrepareFont(QStringLiteral("Courier New  or  Condensed"), 8))
            return;
    }
    WaitCursor wait;
    MasterApportionment sums;
    SumMasterApportionment(ctx_, count, sums);
    // Classes and sums are both numbered from 1: with a count of 3 the rows come from sums[1] to
    // sums[3], and index 0 is not used. With a count of 0 the grid stays empty.
    for (int n = 1; n <= count; ++n) {
        auto* item = new QTreeWidgetItem(MasterGridRow(n, sums[n]));
        for (int c = 1; c < ListView2->columnCount(); ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        ListView2->addTopLevelItem(item);
    }
    if (printing) {
        // The printout and the file are both made from this one reading of the classes and from
        // the same sums as the grid, so the three agree.
        const QList<ClassRecord> classes = ReadClasses(st);
        if (!PrintMasterApportionment(ctx_, *print, classes, sums))
            return; // nothing printed: an earlier file stays as it was
        // Written whole once the printout has ended, so that a failure or a
        // refusal on the way leaves the earlier file.
        QString error;
        if (!replaceFileAtomically(path, ApportionMasterFileBytes(classes, sums), false, &error)) {
            // The wait cursor is taken off before the problem is reported, as the user has to
            // answer a dialog.
            wait.restore();
            ReportFileProblem(ctx_, QStringLiteral("write"), path, error);
            return;
        }
        wait.restore();
        ctx_.dialogs().message(QStringLiteral("Master Apportion File Created"),
                               QStringLiteral("This report was sent to a file: ") +
                                   QDir::toNativeSeparators(path) + QLatin1Char('.'));
    }
    wait.restore();
    OperationCompleteMessage(ctx_);
}

} // namespace bv
