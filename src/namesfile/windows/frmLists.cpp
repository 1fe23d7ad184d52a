/*
 * Answers the menus, buttons and grid clicks of the contacts' lists window: it shows contacts in
 * the grid, prints them, and writes them to text files and the clipboard. ListMode carries a
 * choice from the menu to the code panel's Ok, as "DC" for the grid or "P" and a list number for
 * paper; DeletedListKind does the same for the Display/Print panel. Commands that read the
 * contacts themselves stop when ReadContacts gives nothing. The window ends through
 * CloseListsWindow, where the shared CallerCode decides which window comes back.
 */
#include "namesfile/windows/frmLists.h"

#include "core/files/fileproblem.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/windows/centring.h"
#include "core/windows/frmBrowse.h"
#include "core/windows/frmNudge.h"
#include "core/windows/waitcursor.h"
#include "namesfile/contacts.h"
#include "namesfile/nameslists.h"
#include "platform/qt/gridcontrol.h"

#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace bv::names {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

// The file is opened before the grid is filled, because filling reads the contacts through the
// same context.
void frmLists::Form_Load() {
    centreOnScreen(this);
    show();
    OpenNamesFile(nc_);
    mnuDisplayAll_Click();
}

// One row left in the grid is its heading, so the contacts in it are dropped. The two lists are
// only hidden here and keep their items until the next clear.
void frmLists::hideResults() {
    lstDeleted->hide();
    lstEMail->hide();
    ListViewStudents->setRows(1);
    ListViewStudents->hide();
}

void frmLists::mnuTopMenu_Opening() {
    hideResults();
}

// The title goes into the shared print state as the submenu opens, before one of its three lists
// can be chosen.
void frmLists::mnuPrint_Opening() {
    lstDeleted->clear();
    lstDeleted->hide();
    nc_.state().print.ReportTitle = QStringLiteral("Kellory - Master List");
}

// The three menus are off exactly while the panel is open, so no other menu command can change
// ListMode between the panel's opening and its Ok.
void frmLists::ShowCodePanel(bool show) {
    fraCodes->setVisible(show);
    for (const char* name : {"mnuMaster", "mnuGoTo", "mnuOther"})
        menus_.menu(QLatin1String(name))->setEnabled(!show);
}

// A null selection means all contacts. Each row is sent as four cells joined by tabs, the last
// being the record position that gridRowClicked looks up.
void frmLists::fillGrid(const CodeSelection* selection) {
    BusyGuard busy(nc_.app.busy);
    WaitCursor wait;
    // Back to the heading alone, or a second display would add its rows below the first.
    ListViewStudents->setRows(1);
    ListViewStudents->show();
    ListViewStudents->setEnabled(true);
    std::vector<int> positions;
    const auto contacts = ReadContacts(nc_, true, &positions);
    // When the reading fails the grid stays in view with only its heading.
    if (!contacts)
        return;
    for (const ContactRow& row : ContactGridRows(*contacts, positions, selection))
        ListViewStudents->addRow(row.number + QLatin1Char('\t') + row.name + QLatin1Char('\t') +
                                 row.codes + QLatin1Char('\t') + QString::number(row.position));
    // Every name whole: its column as wide as the longest, the window wider only when it must.
    FitGridToColumns(ListViewStudents, 0);
    // The keys start at the first contact, highlighted only once they move or choose.
    if (ListViewStudents->rows() > 1)
        ListViewStudents->selectionModel()->setCurrentIndex(ListViewStudents->model()->index(1, 0),
                                                            QItemSelectionModel::NoUpdate);
    ListViewStudents->setFocus();
}

void frmLists::mnuDisplayAll_Click() {
    fillGrid(nullptr);
}

void frmLists::mnuDisplayCodes_Click() {
    ShowCodePanel(true);
    for (QLineEdit* box : txtCode)
        box->clear();
    // Tells cmdOk_Click to fill the grid with the selection instead of printing it.
    ListMode = QStringLiteral("DC");
    txtCode[0]->setFocus();
}

// ListMode may stay as it was: both commands that open the panel set it again before the user can
// press Ok.
void frmLists::cmdCancel_Click() {
    ShowCodePanel(false);
}

// The panel goes first, which also turns the menus back on; then ListMode says what the codes are
// for.
void frmLists::cmdOk_Click() {
    ShowCodePanel(false);
    std::array<QString, 4> boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i] = txtCode[i]->text();
    // Only optOr is asked: when it is not checked the codes are combined as And.
    const CodeSelection selection = CodeSelection::FromBoxes(boxes, optOr->isChecked());
    if (ListMode == QLatin1String("DC")) {
        fillGrid(&selection);
    } else if (ListMode.startsWith(QLatin1Char('P'))) {
        // For paper the mode is taken apart again: "P2" without its first letter is "2", so list 2
        // is printed. The grid is shown with its heading only.
        ListViewStudents->setRows(1);
        ListViewStudents->show();
        PrintMasterList(nc_, ListMode.mid(1).toInt(), &selection);
    }
}

// The job number must be in the print state before the font is prepared. Callers take false as the
// end of their command and print nothing.
bool frmLists::chooseFont(int jobId, const QString& fontName, double fontSize) {
    nc_.state().print.PrintJobId = jobId;
    PrintSupport print(nc_.app);
    return print.PrepareFont(fontName, fontSize);
}

// The font comes first, then the question. No prints all contacts at once, Yes opens the code
// panel and leaves the printing to cmdOk_Click, and Cancel ends the command.
void frmLists::mnuPrintList_Click(int list) {
    const MasterListLayout layout = MasterLayout(list, false);
    // List 3, for example, becomes "P3", which cmdOk_Click reads back if the user asks for
    // selected codes.
    ListMode = QStringLiteral("P") + QString::number(list);
    if (!chooseFont(layout.jobId, layout.fontName, layout.fontSize))
        return;
    const Answer a = nc_.app.dialogs().message(QStringLiteral("Master Non-Student List"),
                                               QStringLiteral("Selected Codes only?"), Icon::Question,
                                               Buttons::YesNoCancel);
    nc_.state().print.MsgAnswer = int(a);
    if (a == Answer::No) {
        PrintMasterList(nc_, list, nullptr);
    } else if (a == Answer::Yes) {
        ShowCodePanel(true);
        for (QLineEdit* box : txtCode)
            box->clear();
        txtCode[0]->setFocus();
    }
}

// Row 0 is the heading and a negative row means no row, so both are ignored.
void frmLists::gridRowClicked(int row) {
    NamesFileState& n = nc_.names;
    if (row < 1 || n.RecordCount <= 0)
        return;
    // An empty or non-numeric cell converts to 0 and is ignored as well.
    const int number = int(ListViewStudents->textMatrix(row, 0).toInt());
    if (number <= 0)
        return;
    // The row's own record: numbers are not unique, positions are.
    const int position = ListViewStudents->textMatrix(row, 3).toInt();
    nc_.state().handOver.SelectedNumber = number;
    // Finds the record by its position in the file. A position below 1 or a negative index ends in
    // the not-found message, with the lists window still open.
    const int index = n.Names.indexOfPosition(position);
    if (position < 1 || index < 0) {
        RecordNotFoundMessage(nc_.app);
        return;
    }
    ShowRecord(nc_, index);
    ListViewStudents->hide();
    // Must be set before CloseListsWindow, which reads it to choose closedToRecords over
    // closedToMain.
    nc_.state().handOver.CallerCode = QStringLiteral("S");
    CloseListsWindow();
}

// The kind must be 1 to 3, as it indexes the table of wordings less one: kind 1 takes "names
// only.".
void frmLists::mnuAsciiFile_Click(int kind) {
    static const char* const kinds[] = {"names only.", "names and addresses.", " guardian & address."};
    const QString crLf = nc_.state().CrLf;
    const QString path = ContactTextFilePath(nc_.names, kind);
    if (nc_.app.dialogs().message(
            QStringLiteral("Make ASCII Text File"),
            QStringLiteral("Ready to make an ASCII Text File of") + crLf +
                QLatin1String(kinds[kind - 1]) + crLf + crLf +
                QStringLiteral("The full path and name of the file will be:") + crLf + path + crLf +
                crLf + QStringLiteral("A Tab Delimited File will also be sent to Windows Clipboard.") +
                crLf + QStringLiteral("It can then be pasted into most database and spreadsheet programs."),
            Icon::None, Buttons::YesNo) != Answer::Yes)
        return;
    ContactTextFile file;
    {
        // The inner block ends the busy mark and the wait cursor before the completion message
        // appears.
        BusyGuard busy(nc_.app.busy);
        WaitCursor wait;
        const auto contacts = ReadContacts(nc_, true);
        if (!contacts)
            return;
        file = BuildContactTextFile(*contacts, kind);
        // The last contact read becomes the current one in the shared state. With no contacts
        // there is no last one to take, so the state is left alone.
        if (!contacts->empty())
            nc_.names.NonStudRec = contacts->back();
        // A failed write ends here, so the clipboard keeps what it held and no completion message
        // follows.
        if (!WriteLinesOrReport(nc_.app, path, file.fileLines))
            return;
        if (nc_.app.services.clipboard)
            nc_.app.services.clipboard->setText(file.clipboard.text());
    }
    OperationCompleteMessage(nc_.app);
}

void frmLists::mnuDeletedStudents_Click() {
    DeletedListKind = QStringLiteral("DeletedRecords");
    fraDisplayPrint->show();
    DeletedNames(nc_); // makes the log when it is missing
}

// Works only for the choice made by mnuDeletedStudents_Click; with another or an empty
// DeletedListKind the press is ignored.
void frmLists::cmdOk2_Click() {
    if (DeletedListKind != QLatin1String("DeletedRecords"))
        return;
    fraDisplayPrint->hide();
    if (optDisplay->isChecked()) {
        lstDeleted->clear();
        lstDeleted->addItems(DeletedNames(nc_));
        lstDeleted->show();
        return;
    }
    // Reached when Display is not checked. If the font is refused nothing prints, and the panel is
    // already gone.
    if (!chooseFont(18, QStringLiteral("Courier New  or  Courier"), 10))
        return;
    WaitCursor wait;
    PrintDeletedList(nc_);
}

void frmLists::mnuEmailASCII_Click() {
    ProgramState& st = nc_.state();
    const QString crLf = st.CrLf;
    // The same path is shown in the question and written to; only the shown text gets native
    // separators.
    const QString path = EMailFilePath(st);
    if (nc_.app.dialogs().message(
            QStringLiteral("EMail Text File"),
            QStringLiteral("     The location and name of this file will be:") + crLf +
                QStringLiteral("     ") + QDir::toNativeSeparators(path) + crLf +
                crLf +
                QStringLiteral("You can import that file into Microsoft Works DataBase.  Then, if you "
                               "want, you can export it from there into your Internet Address Book.") +
                crLf + crLf +
                QStringLiteral("This operation will also send the information as a tab delimited file "
                               "to Windows Clipboard."),
            Icon::None, Buttons::OKCancel) != Answer::OK)
        return;
    const auto contacts = ReadContacts(nc_, false);
    if (!contacts)
        return;
    const ContactTextFile file = BuildEMailFile(*contacts);
    if (!WriteLinesOrReport(nc_.app, path, file.fileLines))
        return;
    if (nc_.app.services.clipboard)
        nc_.app.services.clipboard->setText(file.clipboard.text());
    OperationCompleteMessage(nc_.app);
}

void frmLists::mnuEmailDisplayPrint_Click() {
    const auto contacts = ReadContacts(nc_, false);
    if (!contacts)
        return;
    // Built once, so the paper carries the very lines that the list shows.
    const QStringList lines = EMailDisplayLines(*contacts);
    hideResults(); // the list has the window's width to itself
    lstEMail->clear();
    lstEMail->addItems(lines);
    // Each entry whole (the name's 30 characters and the address's 52) beside
    // the scroll bar: the window widens when the list needs it.
    if (lstEMail->count() > 0)
        lstEMail->setMinimumWidth(
            lstEMail->sizeHintForColumn(0) + 2 * lstEMail->frameWidth() +
            lstEMail->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstEMail));
    lstEMail->show();
    nc_.app.dialogs().beep();
    if (nc_.app.dialogs().message(MessageSpec{QStringLiteral("E-Mail Addresses"),
                                              QStringLiteral("Send this list to your printer?"),
                                              Icon::Question, Buttons::YesNo, 2}) != Answer::Yes)
        return;
    // Refusing the printer or the font leaves the list on the screen.
    if (!chooseFont(62, QStringLiteral("Courier New"), 10))
        return;
    PrintEMailList(nc_, lines);
}

void frmLists::mnuRecordAnalysis_Click() {
    const auto contacts = ReadContacts(nc_, false);
    if (!contacts)
        return;
    nc_.app.dialogs().message(QStringLiteral("Kellory Record Analysis"),
                              RecordAnalysisText(*contacts, nc_.state().CrLf));
}

// CallerCode is "L" only during the call to the font window. The earlier value waits in
// CallerCode2 and is put back, because CloseListsWindow later depends on it.
void frmLists::mnuFonts_Click() {
    HandOverState& h = nc_.state().handOver;
    nc_.state().print.MsgAnswer = 0;
    h.CallerCode2 = h.CallerCode;
    h.CallerCode = QStringLiteral("L");
    if (nc_.app.fontWindow)
        nc_.app.fontWindow();
    h.CallerCode = h.CallerCode2;
}

// The browser's Esc closes it; the lists window comes back once it is gone.
void frmLists::mnuBrowse_Click() {
    setEnabled(false);
    auto* browser = new frmBrowse(nc_.app, BrowseRules::forNamesFile(nc_.names.NonStudFolder));
    // Hangs on the browser's destruction, so hiding it alone would leave this window disabled.
    // With this window as the context, the connection ends if this window goes first.
    connect(browser, &QObject::destroyed, this, [this] {
        setEnabled(true);
        show();
        activateWindow();
    });
    browser->show();
    browser->activateWindow();
}

void frmLists::mnuNudge_Click() {
    frmNudge::open(nc_.app, this, QStringLiteral("Lists"));
}

// The closing_ mark lets one closing signal out per window, however often Esc, the button or a row
// asks. It is not reset here, so the object serves for one showing.
void frmLists::CloseListsWindow() {
    if (closing_)
        return;
    closing_ = true;
    ListMode.clear();
    DeletedListKind.clear();
    lstDeleted->clear();
    lstEMail->clear();
    const bool toRecords = nc_.state().handOver.CallerCode == QLatin1String("S");
    hide();
    if (toRecords)
        emit closedToRecords();
    else
        emit closedToMain();
}

// A close from the title bar is refused and turned into CloseListsWindow, so the waiting window
// still gets its signal. A close that comes after that is accepted.
void frmLists::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        event->ignore();
        CloseListsWindow();
        return;
    }
    event->accept();
}

} // namespace bv::names
