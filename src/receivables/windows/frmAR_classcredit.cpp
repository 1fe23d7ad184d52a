/*
 * Shows, prints and writes to file the receivables of selected classes and the accounts with a
 * credit balance. Each operation gathers its answers first, then builds its list once and passes
 * it on to be shown, printed or written. The class operations take their classes from the
 * selection in lstClasses and their categories from the ticks, whereas the credit reports use a
 * category number, with 0 for all categories. Both displays fill lst1, which
 * SetCategoryFrame(false) must have emptied beforehand. Busy guards and wait cursors end before
 * the closing messages, so that the user can answer them normally.
 */
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/waitcursor.h"
#include "receivables/classlist.h"
#include "receivables/creditlist.h"
#include "receivables/windows/frmAR.h"

#include <QLabel>
#include <QListWidget>

#include <cmath>

// The class receivables lists and the credit-balance reports of the window.
namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// Shared by the class display and the credit display, whose lines are both opened through
// lst1_DblClick.
const QString ListTip = QStringLiteral(" Double-click A Student or Family To Go To That SRD or FRD ");

} // namespace

// Walks the rows from top to bottom, so the classes come out in picker order, whatever the order
// in which they were selected. It works on a hidden picker too, since hiding keeps the selection.
QList<int> frmAR::selectedClasses() const {
    QList<int> classes;
    for (int i = 0; i < lstClasses->count(); ++i)
        if (lstClasses->item(i)->isSelected())
            classes << PickerClassNumber(lstClasses->item(i)->text());
    return classes;
}

// --- the class lists ----------------------------------------------------------------------

bool frmAR::mnuClassFile_Click() {
    // Only explains and asks; nothing is written here. The caller goes on to the class picker or
    // the files when the result is true.
    const ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    const Answer a = ctx_.dialogs().message(
        QStringLiteral("Make Class AR File"),
        QStringLiteral("This operation will create an AR Text File for any class or classes you "
                       "select.") +
            crlf + QStringLiteral("The list(s) will be similar to a Class AR printout.") + crlf +
            crlf + QStringLiteral("The file(s) will be placed in the ") + st.folders.CurrentYear +
            QStringLiteral(", Studio ") + QString::number(st.folders.CurrentLocation) +
            QStringLiteral(" folder.") + crlf + crlf +
            QStringLiteral("You can find and view them with the Brelvano Browse Operation.") +
            crlf + QStringLiteral("Go to Lists, Other Lists, then Browse.") + crlf + crlf +
            QStringLiteral("You can import the file into a word processing program - Notepad, "
                           "for example.") +
            crlf +
            QStringLiteral("If you use Courier New as the font in your word processing program, "
                           "the format") +
            crlf + QStringLiteral("will be exactly like the printout of that list.") + crlf + crlf +
            QStringLiteral("Or, you could E-Mail the file as an attachment.") + crlf + crlf +
            QStringLiteral("Is this what you want to do?"),
        Icon::Question, Buttons::YesNo);
    // Any answer other than Yes counts as a refusal.
    if (a != Answer::Yes) {
        ctx_.dialogs().beep();
        return false;
    }
    return true;
}

void frmAR::ClassARDisplay() {
    AccountKind_.clear();
    QString pickerLine; // the first selected class alone
    // The loop ends at the first selected row with a text. With rows 3 and 7 selected, only the
    // class in row 3 is displayed.
    for (int i = 0; i < lstClasses->count() && pickerLine.isEmpty(); ++i)
        if (lstClasses->item(i)->isSelected())
            pickerLine = lstClasses->item(i)->text();
    if (pickerLine.isEmpty())
        return; // the picker keeps its HERE until a class is chosen
    SelectedClassNumber_ = PickerClassNumber(pickerLine);
    WaitCursor wait;
    // Comes before the lines are added because it empties lst1. It only hides the category boxes,
    // so checkedCategories below still reads the user's ticks.
    SetCategoryFrame(false);
    // One class goes in, and the code below uses only the first list that comes back, so the
    // builder must return a list even for a class in which nobody owes anything.
    const QList<ClassARList> lists =
        BuildClassARLists(ctx_, {SelectedClassNumber_}, checkedCategories());
    lst1->setToolTip(ListTip);
    lst1->addItems(ClassARScreenLines(lists.first()));
    lst1->show();
    // The title takes the first 36 characters of the picker line and trims the blanks around them,
    // so this width has to follow the layout of ARClassPickerLines.
    lblARTitle->setText(QStringLiteral("Accounts Receivable - Class ") +
                        pickerLine.left(36).trimmed());
    lblARTitle->show();
    // The pointer is put back first, as the message below waits for the user.
    wait.restore();
    ctx_.dialogs().message(QStringLiteral("Done"), ClassARDoneText(lists.first()));
}

void frmAR::ClassARPrint() {
    const QList<int> classes = selectedClasses();
    if (classes.isEmpty())
        return;
    // Copies, font and blank line are all asked before the lists are built. Giving up at any of
    // these questions leaves SelectedClassNumber_ as it was.
    PrintSupport print(ctx_);
    if (!print.PrepareCopies(printjob::ReceivablesPrintout8))
        return;
    if (!print.PrepareFont(QStringLiteral("Courier New  or  Courier"), 10))
        return;
    const Answer a = ctx_.dialogs().message(
        QStringLiteral("Print Class AR List"),
        QStringLiteral("Would you like Brelvano to print a blank line between each name?"),
        Icon::Question, Buttons::YesNoCancel);
    // Cancel stops the printing, while No still prints, only without the blank lines.
    if (a == Answer::Cancel)
        return;
    const CategoryChecks checked = checkedCategories();
    BusyGuard busy(ctx_.busy);
    WaitCursor wait;
    const QList<ClassARList> lists = BuildClassARLists(ctx_, classes, checked);
    // All the classes are printed in one call, and the last stays as the current one: with 4, 9
    // and 12 selected, 12 remains.
    SelectedClassNumber_ = classes.last();
    if (!PrintClassARLists(ctx_, print, lists, categories_, checked, a == Answer::Yes))
        return; // nothing to print on (already said)
    busy.close();
    wait.restore();
    OperationCompleteMessage(ctx_);
}

void frmAR::ClassARtoFile() {
    const QList<int> classes = selectedClasses();
    if (classes.isEmpty())
        return;
    // The ticks are read once, so every file of this run covers the same categories.
    const CategoryChecks checked = checkedCategories();
    QList<ClassARList> lists;
    {
        // The inner block ends the guard and the wait cursor before the loop, whose first message
        // needs the user's answer.
        BusyGuard busy(ctx_.busy);
        WaitCursor wait;
        lists = BuildClassARLists(ctx_, classes, checked);
    }
    for (const ClassARList& list : lists) {
        // The class number and report title are set before the file's contents are made, so the
        // shared state matches the class being written.
        SelectedClassNumber_ = list.classNumber;
        ctx_.state.print.ReportTitle = QStringLiteral("AR List - Class ") + list.description;
        ctx_.dialogs().message(QStringLiteral("Make Class AR List"),
                               QStringLiteral("About to create an AR File for Class ") +
                                   list.description.trimmed() + QLatin1Char('.'));
        const QString path = ClassARFilePath(ctx_.state, list.classNumber);
        QString error;
        // Each file has its own guard, opened only after the announcement has been answered and
        // closed before a problem is reported.
        BusyGuard busy(ctx_.busy);
        const bool written = replaceFileAtomically(
            path, ClassARFileBytes(ctx_, list, categories_, checked), false, &error);
        busy.close();
        if (!written) {
            ReportFileProblem(ctx_, QStringLiteral("write"), path, error);
            // The first failure ends the run. If the second of three classes fails, the first file
            // remains, the third is not attempted and no completion message appears.
            return;
        }
    }
    OperationCompleteMessage(ctx_);
}

// --- the credit-balance reports -------------------------------------------------------------

void frmAR::mnuCreditDisplay_Click() {
    // Category 0 stands for all categories together.
    creditReport(0);
}

void frmAR::mnuCreditOne_Click() {
    const std::optional<QString> answer = ctx_.dialogs().input(platform::FigureInput(
        QStringLiteral("Credit Balance Report - One Category"),
        QStringLiteral("Enter the Category Number for which you want this Credit Balance "
                       "Report.")));
    // A cancelled question becomes 0, which the range check below refuses with the same beep as a
    // wrong number.
    const double n = answer ? legacy::Val(*answer) : 0.0;
    // Only whole numbers from 1 to ReceivableCategoryCount pass: 3 is taken, 0 is too low, and 2.5
    // is refused because its floor is 2. Checking the double first keeps the later conversion to
    // int from cutting a fraction off unnoticed.
    if (n < 1 || n > ReceivableCategoryCount || n != std::floor(n)) {
        ctx_.dialogs().beep();
        return;
    }
    creditReport(int(n));
}

// Serves both the report on all categories (0) and the report on one. The printing questions come
// before the clipboard or the window is touched, so cancelling one of them changes neither.
void frmAR::creditReport(int category) {
    const ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    // Read for category 0 as well, although only the one-category question shows it, so names must
    // have a slot 0.
    const QString name = legacy::rtrim(categories_.names[std::size_t(category)]);
    const Answer printAnswer =
        category == 0
            ? ctx_.dialogs().message(
                  QStringLiteral("Print the Credit Balance Report?"),
                  QStringLiteral("      This report is by default a Display.      ") + crlf +
                      crlf + QStringLiteral("      Would you like to print it instead?      "),
                  Icon::Question, Buttons::YesNo)
            : ctx_.dialogs().message(QStringLiteral("Print Credit Balance Report for ") + name +
                                         QLatin1Char('?'),
                                     QStringLiteral("This report is by default a Display of ") +
                                         name + QStringLiteral(" Credit Balances.") + crlf + crlf +
                                         QStringLiteral("Would you like to print it instead?"),
                                     Icon::Question, Buttons::YesNo);
    const bool printing = printAnswer == Answer::Yes;
    PrintSupport print(ctx_);
    bool blankLine = false;
    if (printing) {
        if (!print.PrepareCopies(printjob::CreditBalanceList))
            return;
        if (!print.PrepareFont(QStringLiteral("Courier New  or  Courier"), 10))
            return;
        const std::optional<bool> blank = askBlankLineBetween();
        // No value means cancelled, which ends the report; a plain No arrives as false and prints
        // without blank lines.
        if (!blank)
            return;
        blankLine = *blank;
    }
    // The clipboard service may be absent, so both uses below test it as well as the answer.
    platform::Clipboard* clipboard = ctx_.services.clipboard;
    const bool copy = ctx_.dialogs().message(QStringLiteral("Send List to Clipboadr?"),
                                             QStringLiteral("Do you want to send the list to "
                                                            "Windows Clipboard?"),
                                             Icon::Question, Buttons::YesNo) == Answer::Yes;
    // Emptied before the work starts, so a report that stops early does not leave older text
    // behind that could be taken for this list.
    if (copy && clipboard)
        clipboard->setText(QString());

    BusyGuard busy(ctx_.busy, !printing); // a printout shows its own
    WaitCursor wait;
    // Empties lst1 for the display below. A printed report clears the list on screen too.
    SetCategoryFrame(false);
    const MasterARList list = BuildCreditBalanceList(ctx_, category);
    // Collected whether shown or printed: the clipboard copy holds them either way.
    const QStringList lines = CreditScreenLines(list, category);
    if (printing) {
        // The job has to be started before the font is applied and the list printed. Both early
        // returns here also skip the clipboard copy.
        if (!print.StartPrintJob(CreditReportTitle(category, categories_)))
            return; // nothing to print on (already said)
        print.UsePrintFont();
        if (!PrintCreditBalanceList(ctx_, print, list, categories_, category, blankLine))
            return;
    } else {
        lst1->setToolTip(ListTip);
        lst1->addItems(lines);
        lst1->show();
        lblARTitle->setText(CreditListTitle(category, categories_));
        lblARTitle->show();
        // The total is shown at access level 2 only; at other levels the list appears without it.
        if (st.access.AccessLevel == 2) {
            lblTotal->setText(CreditTotalLabel(list, category));
            lblTotal->show();
        }
    }
    busy.close();
    wait.restore();
    OperationCompleteMessage(ctx_);
    // Reached only when the display or the printout has succeeded. The text carries the report
    // title even when the screen shows the shorter list title.
    if (copy && clipboard) {
        clipboard->setText(
            CreditClipboardText(ctx_, CreditReportTitle(category, categories_), lines));
        ctx_.dialogs().message(QStringLiteral("Accounts with A Credit Balance"),
                               QStringLiteral("This list has been sent to Windows Clipboard.  You "
                                              "can paste it into many word processor programs - "
                                              "WordPad, for example."));
    }
}

void frmAR::mnuCreditFile_Click() {
    const ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    // This message only informs: it has no buttons to choose from, and the file is made once it is
    // closed.
    ctx_.dialogs().message(
        QStringLiteral("Make Credit Balance List ASCII File"),
        QStringLiteral("Brelvano will create an ASCII Text File of the Credit Balance List for All "
                       "Categories.") +
            crlf + QStringLiteral("The format will be similar to the printout of the list.") +
            crlf + crlf + QStringLiteral("The file will be in the ") + st.folders.CurrentYear +
            QStringLiteral(", Studio ") + QString::number(st.folders.CurrentLocation) +
            QStringLiteral(" folder.  The Filename is: [Credit Balance List.txt].") + crlf + crlf +
            QStringLiteral("You can easily find it and display it's contents through the "
                           "Brelvano Browse Operation.") +
            crlf + QStringLiteral("Go to Lists, Other Lists, then Browse.") + crlf + crlf +
            QStringLiteral("You can import this file into most word processing programs.  You can "
                           "also E-Mail it") +
            crlf + QStringLiteral("as an attachment."));
    BusyGuard busy(ctx_.busy);
    WaitCursor wait;
    SetCategoryFrame(false);
    // Always covers all categories; the ticks in the category frame are not consulted.
    const MasterARList list = BuildCreditBalanceList(ctx_, 0);
    const QString path = CreditFilePath(st);
    QString error;
    const bool written =
        replaceFileAtomically(path, CreditFileBytes(ctx_, list, categories_), false, &error);
    // Guard and cursor end before the result is known to the user, so both the problem report and
    // the completion message appear in a normal window.
    busy.close();
    wait.restore();
    if (!written) {
        ReportFileProblem(ctx_, QStringLiteral("write"), path, error);
        return;
    }
    OperationCompleteMessage(ctx_);
}

} // namespace bv
