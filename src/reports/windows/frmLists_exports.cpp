// The lists window's text files for other programs and its e-mail address lists.
#include "reports/windows/frmLists.h"

#include "core/data/familyfile.h"
#include "core/data/familylookup.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/settings.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "records/familyfields.h"
#include "reports/masterlists.h"
#include "reports/textexports.h"

#include <QLabel>
#include <QListWidget>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

// Positions and sizes come in twips (1440 to the inch), measured from the list's parent; at 15
// twips to a pixel a width of 9480 would become 632. Filling the list is left to the caller,
// before or after this call.
void frmLists::placeList(QListWidget* list, int left, int top, int width, int height) {
    list->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                      twipsToPixels(height));
    list->show();
    // The lists share one area of the window: lst2 and lst3 are both placed at 5, 485 with the
    // same size. Raising brings the requested one in front of a sibling that is still showing.
    list->raise();
}

// Has to run before the family builders, which receive only the program state. The family file is
// opened only if it is not open yet; when opening fails, neither index is built.
void frmLists::prepareFamilies() {
    ProgramState& st = ctx_.state;
    if (!st.files.FamilyFile && OpenFamilyFile(ctx_) != Flow::Continue)
        return;
    // Both indexes are rebuilt on every call, even when the file was already open, so a new list
    // does not work from the order of an earlier one.
    BuildFamiliesByName(st);
    BuildFamilyNumbers(st);
}

// The first character of the argument is the kind and the rest is wording for the messages: "1abc"
// gives kind 1, and mid(1) later gives "abc". If the first character is not a digit, toInt returns
// 0 and the call goes to the student branch.
void frmLists::mnuAsciiFile_Click(const QString& asciiFileKind) {
    // Stored before the branch because WriteStudentTextFile takes its wording from this member;
    // only the number is passed to it.
    AsciiFileKind = asciiFileKind;
    const int kind = asciiFileKind.left(1).toInt();
    if (kind == 4)
        WriteFamilyTextFile();
    else
        WriteStudentTextFile(kind);
}

// All questions come before the build, so leaving at any of them writes no file. After that the
// order is build, clipboard, file, message.
void frmLists::WriteStudentTextFile(int kind) {
    ProgramState& st = ctx_.state;
    platform::Clipboard* clipboard = ctx_.services.clipboard;
    // The clipboard service may be absent, so the pointer is tested at each use. It is emptied
    // ahead of the questions, which means a cancelled export also leaves the clipboard empty.
    if (clipboard)
        clipboard->setText(QString());
    // Only kind 1 offers a choice of name order. Yes needs no branch of its own, because false
    // already stands for last name first.
    bool firstNameFirst = false;
    if (kind == 1) {
        const Answer format = ctx_.dialogs().message(
            QStringLiteral("Select Name Format"),
            QStringLiteral("Your ASCII Text File will be created with the names LastNameFirst "
                           "(Smith, Mary).") +
                CrLf + CrLf +
                QStringLiteral("Click Yes to keep LastNameFirst (Smith, Mary).") + CrLf +
                QStringLiteral("Click No for LastNameLast (Mary Smith)."),
            Icon::Question, Buttons::YesNoCancel);
        if (format == Answer::Cancel)
            return;
        if (format == Answer::No) {
            ctx_.dialogs().message(QStringLiteral("Confirmation"),
                                   QStringLiteral("The names will be written LastNameLast "
                                                  "(Mary Smith)."),
                                   Icon::None, Buttons::OKCancel);
            firstNameFirst = true;
        }
    }
    // Kind 5 exports the temporarily deleted students themselves, so it skips the question and
    // keeps this true. For the other kinds only Yes includes them.
    bool includeDeleted = true;
    if (kind != 5) {
        const Answer a = ctx_.dialogs().message(
            QStringLiteral("Make ASCII Text File"),
            QStringLiteral("Do you want to include Temporarily Deleted students in your ASCII "
                           "text file?"),
            Icon::None, Buttons::YesNoCancel);
        if (a == Answer::Cancel)
            return;
        includeDeleted = a == Answer::Yes;
    }
    const QString kindText = QString::number(kind);
    // The kind is part of the name, so kind 2 writes STUDENT2.TXT and does not replace the file of
    // another kind.
    const QString fileName = QStringLiteral("STUDENT") + kindText + QStringLiteral(".TXT");
    if (ctx_.dialogs().message(
            QStringLiteral("Create ASCII Text File - ") + fileName,
            QStringLiteral("Ready to make an ASCII Text File of ") +
                (kind == 5 ? QStringLiteral("temporarily deleted student") : QString()) +
                AsciiFileKind.mid(1) + CrLf + CrLf +
                QStringLiteral("The name of the file will be: ") + QStringLiteral("[Student") +
                kindText + QStringLiteral(".txt].  You can find it in ") + YearAndStudioText(st) +
                QStringLiteral(" folder.") + CrLf +
                QStringLiteral("You can use the BVW Browse opration to find, display, and copy "
                               "the contents of this file.") +
                CrLf + QStringLiteral("For the Browse Operation click Other Lists, and then Browse.") +
                CrLf + CrLf +
                QStringLiteral("Brelvano will also send this file to Windows ClipBoard as a Tab "
                               "Delimited File") +
                CrLf + QStringLiteral("that can then be pasted into most Database/Spreadsheet "
                                      "programs."),
            Icon::None, Buttons::OKCancel) != Answer::OK)
        return;
    TextExport out;
    {
        // The inner block limits the life of the busy and wait objects: both are destroyed before
        // the completion message appears, and also on the early return after a failed write.
        BusyGuard busy(ctx_.busy);
        busy.setRange(1, st.files.StudentCount);
        busy.setProgress(1);
        WaitCursor wait;
        // The callback holds a reference to busy, so it must not be used after this block.
        // Positions are expected to fit the range set above, 1 to StudentCount.
        out = BuildStudentTextFile(st, kind, includeDeleted, firstNameFirst,
                                   [&busy](int position) { busy.setProgress(position); });
        // Set once at the end: the same text as a text set after every student.
        if (clipboard && !out.clipboard.isEmpty())
            clipboard->setText(out.clipboard.text());
        // The clipboard is filled by this point, so a failed write keeps the copied text and only
        // the completion message is left out.
        if (!writeTextFile(InYearStudio(st, fileName), out.fileLines))
            return;
    }
    OperationCompleteMessage(ctx_);
}

// Follows the same path as the student export with a single question and a fixed file name. It
// needs the family indexes, which the student export does not prepare.
void frmLists::WriteFamilyTextFile() {
    ProgramState& st = ctx_.state;
    platform::Clipboard* clipboard = ctx_.services.clipboard;
    if (clipboard)
        clipboard->setText(QString());
    if (ctx_.dialogs().message(
            QStringLiteral("Create ASCII Text File - Family1.txt"),
            QStringLiteral("Ready to make an ASCII Text File of family names and addresses.") +
                CrLf + CrLf + QStringLiteral("The name of the file will be: ") +
                QStringLiteral("[Family1.txt].  You can find it in ") + YearAndStudioText(st) +
                QStringLiteral(" folder.") + CrLf +
                QStringLiteral("You can use the BVW Browse opration to find, display, and copy "
                               "the contents of this file.") +
                CrLf + QStringLiteral("For the Browse Operation click Other Lists, and then Browse.") +
                CrLf + CrLf +
                QStringLiteral("Brelvano will also send this file to Windows ClipBoard as a Tab "
                               "Delimited File.") +
                CrLf +
                QStringLiteral("There are three fields (name, address, city/state/zip).  It can "
                               "be pasted into most") +
                CrLf + QStringLiteral("Database/Spreadsheet programs."),
            Icon::None, Buttons::OKCancel) != Answer::OK)
        return;
    {
        BusyGuard busy(ctx_.busy);
        WaitCursor wait;
        // Must come before the build, since BuildFamilyTextFile works from the state that this
        // call fills.
        prepareFamilies();
        const TextExport out = BuildFamilyTextFile(st);
        // With nothing to copy, the clipboard stays empty from the clearing above, while the file
        // is still written from fileLines.
        if (clipboard && !out.clipboard.isEmpty())
            clipboard->setText(out.clipboard.text());
        if (!writeTextFile(InYearStudio(st, QStringLiteral("Family1.txt")), out.fileLines))
            return;
    }
    OperationCompleteMessage(ctx_);
}

// Both files are made from one pass over the same entries, so their lines correspond: line n of
// the text file and line n of the CSV file describe the same entry.
void frmLists::mnuEMailAsciiTextFile_Click() {
    ProgramState& st = ctx_.state;
    if (ctx_.dialogs().message(
            QStringLiteral("E-Mail Address Files"),
            QStringLiteral("Brelvano is ready to make two E-Mail Address files.  The name of the "
                           "first file will be:") +
                CrLf +
                QStringLiteral("[E-Mail Address List.txt].  It will be a text file listing the "
                               "names and E-Mail Addresses of your students and families.") +
                CrLf + CrLf +
                QStringLiteral("The second file will be named: [E-Mail Address List.csv]. It will "
                               "be a comma delimited file of the names and E-Mail Addresses of "
                               "your students and families.") +
                CrLf + CrLf + QStringLiteral("The files will be located in the ") +
                YearAndStudioText(st) +
                QStringLiteral(" directory. You can find these files and") + CrLf +
                QStringLiteral("view their contents with the Brelvano Browse Operation (Lists, "
                               "Other Lists, Browse).") +
                CrLf + CrLf +
                QStringLiteral("These files can be imported into other programs and many other "
                               "Address Books.  They can") +
                CrLf + QStringLiteral("also be E-Mailed as an attachment."),
            Icon::None, Buttons::YesNo) != Answer::Yes)
        return;
    // Affects the CSV lines only; EMailTextLine is not given the choice. An answer other than Yes
    // counts as No, and the export goes on.
    const bool both =
        ctx_.dialogs().message(QStringLiteral("Include Multiple Addresses in CSV File?"),
                               QStringLiteral("If a student/family has two E-Mail addresses, do "
                                              "you want Brelvano to include both addresses in the "
                                              "CSV file?  We ask this because some E-Mail programs "
                                              "might not be able to handle multiple E-Mail "
                                              "addresses."),
                               Icon::None, Buttons::YesNo) == Answer::Yes;
    QStringList text;
    QStringList csv;
    {
        WaitCursor wait;
        prepareFamilies();
        for (const EMailEntry& e : CollectEMailEntries(st)) {
            text << EMailTextLine(e);
            csv << EMailCsvLine(e, both);
        }
    }
    // The text file is written first. If that fails the CSV file is not attempted; if only the CSV
    // write fails, the text file stays without a completion message.
    if (!writeTextFile(InYearStudio(st, QStringLiteral("E-Mail Address List.TXT")), text) ||
        !writeTextFile(InYearStudio(st, QStringLiteral("E-Mail Address List.CSV")), csv))
        return;
    OperationCompleteMessage(ctx_);
}

void frmLists::mnuEMailDisplayPrint_Click() {
    ProgramState& st = ctx_.state;
    lst2->clear();
    // A changed copy of the font is set back on the list. The size stays at 8 points afterwards,
    // so the list of missing addresses, which also uses lst2, appears in it too.
    QFont f = lst2->font();
    f.setPointSize(8);
    lst2->setFont(f);
    setItemEnabled(QStringLiteral("mnuPrintThisGrid"), false);
    // Entries are collected here rather than added straight to lst2, so the screen, the count in
    // the question and the printout share one order and one set of lines.
    SortedTextList sorted;
    {
        WaitCursor wait;
        prepareFamilies();
        for (const EMailEntry& e : CollectEMailEntries(st))
            sorted.add(EMailDisplayLine(e));
    }
    lst2->addItems(sorted.items());
    placeList(lst2, 5, 485, 9480, 4830);
    ctx_.dialogs().beep();
    if (ctx_.dialogs().message(platform::MessageSpec{
            QStringLiteral("Student and Family E-Mail Addresses."),
            QStringLiteral("Send this list of ") + QString::number(sorted.count()) +
                QStringLiteral(" E-Mail addresses to your printer?"),
            Icon::Question, Buttons::YesNo, 2, false}) != Answer::Yes)
        return;
    // Declining here or above ends the method with the list still on screen.
    if (!printStart(62, true, QStringLiteral("Courier New"), 10))
        return;
    PrintEMailAddressList(ctx_, sorted.items());
}

// The list is shown first and printing is offered afterwards, both from the same sorted names.
void frmLists::mnuNoEMailAddresses_Click() {
    ProgramState& st = ctx_.state;
    if (ctx_.dialogs().message(QStringLiteral("No E-Mail Address"),
                               QStringLiteral("This operation will display/print a list of all "
                                              "students and families who do NOT have an E-Mail "
                                              "Address on file."),
                               Icon::None, Buttons::OKCancel) != Answer::OK)
        return;
    lst2->clear();
    SortedTextList sorted;
    {
        // Runs ahead of the range below because FamilyCount is part of it, and the family file may
        // only be opened by this call.
        prepareFamilies();
        BusyGuard busy(ctx_.busy);
        // With 200 students and 80 families the range runs from 1 to 283.
        busy.setRange(1, st.files.StudentCount + st.files.FamilyCount + 3);
        busy.setProgress(1);
        WaitCursor wait;
        // The counter starts at the position already shown and is raised before each use, so the
        // first callback reports 2.
        int value = 1;
        // NoEMailNames is called once for the whole loop. Its callback changes value and busy by
        // reference, so both have to outlive the call.
        for (const QString& name : NoEMailNames(st, [&] { busy.setProgress(++value); }))
            sorted.add(name);
    }
    lst2->addItems(sorted.items());
    Label1->setText(QStringLiteral("List of ") + QString::number(sorted.count()) +
                    QStringLiteral(" Students and Families with NO E-Mail Address"));
    Label1->show();
    placeList(lst2, 2200, 485, 5080, 5000);
    if (ctx_.dialogs().message(QStringLiteral("Print the List?"),
                               QStringLiteral("Would you like this list printed?"), Icon::None,
                               Buttons::YesNo) != Answer::Yes)
        return;
    if (!printStart(78, true, QStringLiteral("Courier New"), 10))
        return;
    PrintedList lines;
    lines.fromAdjust = false;
    lines.headingTab = 1;
    lines.lineTab = 1;
    lines.pageListMode = QStringLiteral("PB");
    // The 15 leading spaces exist only on paper; an 11-character name prints as 26 characters,
    // while lst2 shows it without the indent.
    for (const QString& item : sorted.items())
        lines.lines << QString(15, QLatin1Char(' ')) + item;
    PrintSupport print(ctx_);
    // EndPrintJob is reached only for a job that did start.
    if (!print.StartPrintJob(QStringLiteral("List of Students/Families with No E-Mail Addresses")))
        return;
    PrintListLines(ctx_, print, lines);
    print.EndPrintJob();
}

} // namespace bv
