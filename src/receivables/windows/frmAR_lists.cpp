/*
 * Ties the window's operation codes to their methods and produces the master AR list on screen, on
 * paper or in a text file. All three outputs build the list from the checked categories with
 * BuildMasterARList and close with the same completion message, which carries the credit note.
 * ListTitle_ is shared state: it holds the title while output is made and the credit note
 * afterwards. After a display or printout the mailing labels box appears, and its click clears the
 * list and makes labels from the categories checked at that moment.
 */
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/windows/waitcursor.h"
#include "receivables/arlabels.h"
#include "receivables/masterlist.h"
#include "receivables/windows/frmAR.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

// The handlers capture this, so they may be run only while the window exists. Several codes share
// one method, which then reads ARModeCode_ to tell them apart.
void frmAR::registerListAndStatementOperations() {
    SetOperation(QStringLiteral("DM"), [this] { MasterARListDisplayPrint(); });
    SetOperation(QStringLiteral("PM"), [this] { MasterARListDisplayPrint(); });
    SetOperation(QStringLiteral("MF"), [this] { MasterARListToFile(); });
    SetOperation(QStringLiteral("DC"), [this] { ClassARDisplay(); });
    SetOperation(QStringLiteral("PC"), [this] { ClassARPrint(); });
    SetOperation(QStringLiteral("FL"), [this] { ClassARtoFile(); });
    // These five statement codes open the same option panel; ShowStatementOptions presets its
    // boxes according to the code.
    for (const char* code : {"AS", "OS", "OF", "BC", "YS"})
        SetOperation(QString::fromLatin1(code), [this] { ShowStatementOptions(); });
    SetOperation(QStringLiteral("CL"), [this] { ShowClassStatementOptions(); });
}

namespace {

// "Operation has been completed." with the credit note.
void listCompleted(AppContext& ctx, const QString& note) {
    const QString crlf = ctx.state.CrLf;
    ctx.dialogs().message(QStringLiteral("Brelvano Ok . . ."),
                          QStringLiteral("Operation has been completed.") + crlf + crlf + note);
}

} // namespace

// Explains and asks, but writes nothing itself. After Yes it starts operation MF, whose handler
// MasterARListToFile does the writing once the categories are chosen.
void frmAR::mnuMasterFile_Click() {
    const ProgramState& st = ctx_.state;
    const QString crlf = st.CrLf;
    const Answer a = ctx_.dialogs().message(
        QStringLiteral("Make A Master AR Text File"),
        QStringLiteral("This operation will create a Master AR Text File similar to a Master AR "
                       "Printout.") +
            crlf + crlf + QStringLiteral("It will be placed in the ") + YearAndStudioText(st) +
            QStringLiteral(" folder.  The Filename will be [MasterARList.txt].") + crlf + crlf +
            QStringLiteral("You can find and view it with the Brelvano Browse Operation.") + crlf +
            QStringLiteral("Go to Lists, Other Lists, then Browse.") + crlf + crlf +
            QStringLiteral("You can import the file into a word processing program - Notepad, "
                           "for example.") +
            crlf +
            QStringLiteral("If you use Courier New as the font in your word processing program, "
                           "the format") +
            crlf + QStringLiteral("will be exactly like the printout of that list.") + crlf + crlf +
            QStringLiteral("Or, you could E-Mail the file as an attachment.") + crlf + crlf +
            QStringLiteral("Is this what you want to do?"),
        Icon::Question, Buttons::YesNo);
    if (a != Answer::Yes) {
        ctx_.dialogs().beep();
        return;
    }
    ctx_.dialogs().message(QStringLiteral("Make Category Selection"),
                           QStringLiteral("Select the Income Category or Categories to include in "
                                          "the file, then click Ok."));
    // Drops the class number an earlier class run may have left before the new operation starts.
    SelectedClassNumber_ = 0;
    ChooseOperation(QStringLiteral("MF"));
}

// Gives true for Yes, false for No and no value for Cancel. The caller must keep No and Cancel
// apart, since No still prints and Cancel ends the operation.
std::optional<bool> frmAR::askBlankLineBetween() {
    const QString crlf = ctx_.state.CrLf;
    ctx_.dialogs().beep();
    const Answer a = ctx_.dialogs().message(
        QStringLiteral("Optional AR List Format"),
        QStringLiteral("Brelvano can print your Master AR list with a blank line (space) "
                       "between each student entry.  Some studios believe that such a format "
                       "is a little easier to read and use.") +
            crlf + crlf + QStringLiteral("Do you want that blank line?"),
        Icon::Question, Buttons::YesNoCancel);
    if (a == Answer::Cancel)
        return std::nullopt;
    return a == Answer::Yes;
}

void frmAR::MasterARListDisplayPrint() {
    ProgramState& st = ctx_.state;
    // Code PM gives true here and DM gives false.
    const bool printing = ARModeCode_.startsWith(QLatin1Char('P'));
    PrintSupport print(ctx_);
    bool blankLine = false;
    // Every question comes before the list is built and before the window changes, so backing out
    // of any of them leaves the screen as it was.
    if (printing) {
        if (!print.PrepareCopies(printjob::CreditBalanceList))
            return;
        if (!print.PrepareFont(QStringLiteral("Courier New  or  Courier"), 10))
            return;
        const std::optional<bool> blank = askBlankLineBetween();
        if (!blank)
            return;
        blankLine = *blank;
    }
    BusyGuard busy(ctx_.busy, !printing); // a printout shows its own
    WaitCursor wait;
    SetCategoryFrame(false);
    // Read once and used for both the list and the credit note, so the note describes the list
    // that was really built.
    const bool exclude = ExcludeCreditBalances(st);
    const MasterARList list = BuildMasterARList(ctx_, checkedCategories(), exclude);
    if (printing) {
        // ListTitle_ is still the title here and for the label in the other branch; the credit
        // note may replace it only after both uses.
        if (!print.StartPrintJob(ListTitle_))
            return; // nothing to print on (already said)
        print.UsePrintFont();
        if (!PrintMasterARList(ctx_, print, list, categories_, blankLine))
            return;
    } else {
        lst1->setToolTip(
            QStringLiteral(" Double-click A Student or Family To Go To That SRD or FRD "));
        lst1->addItems(MasterARScreenLines(list));
        lst1->show();
        lblARTitle->setText(ListTitle_);
        lblARTitle->show();
        // The total is put on screen for access level 2 alone; other levels see the list without
        // it.
        if (st.access.AccessLevel == 2) {
            lblTotal->setText(MasterARTotalLabel(list));
            lblTotal->show();
        }
    }
    // The busy display and wait cursor end here by hand, because the completion message opens
    // before the method returns.
    busy.close();
    wait.restore();
    chkMailingLabels->setChecked(false);
    chkMailingLabels->show();
    ListTitle_ = CreditNote(exclude);
    listCompleted(ctx_, ListTitle_);
}

void frmAR::MasterARListToFile() {
    ProgramState& st = ctx_.state;
    BusyGuard busy(ctx_.busy);
    WaitCursor wait;
    SetCategoryFrame(false);
    const bool exclude = ExcludeCreditBalances(st);
    const MasterARList list = BuildMasterARList(ctx_, checkedCategories(), exclude);
    const QString path = MasterARFilePath(st);
    QString error;
    // The complete file content is built first and handed over in one call. The result is kept so
    // that the indicators can be closed before success or failure is reported.
    const bool written =
        replaceFileAtomically(path, MasterARFileBytes(ctx_, list, categories_), false, &error);
    busy.close();
    wait.restore();
    // On failure ListTitle_ keeps its value and no completion message appears.
    if (!written) {
        ReportFileProblem(ctx_, QStringLiteral("write"), path, error);
        return;
    }
    ListTitle_ = CreditNote(exclude);
    listCompleted(ctx_, ListTitle_);
}

void frmAR::chkMailingLabels_Click() {
    chkMailingLabels->hide();
    lblTotal->hide();
    lst1->clear();
    lst1->hide();
    lblARTitle->hide();
    Frame2->show();
    colourCategoryCaptions(QColor(0, 64, 0));
    // The categories are read from the boxes again, not remembered from the list, so a box changed
    // since then changes the labels. Frame2 stays up during the call and is hidden afterwards.
    ARMailingLabels(ctx_, checkedCategories());
    Frame2->hide();
}

} // namespace bv
