/*
 * Lists the income categories of MONTHS.DAT and runs the jobs that start from them: changing a
 * category, posting a charge to many accounts, posting late fees and deleting a posted charge.
 * Menu handlers set mode_ or lateFeeMode_ and enable the list; lst1_DblClick reads those two to
 * pick the next step. A global charge is gathered in charge_ by prepareGlobalCharge and posted
 * from cmdOk_Click. cancelStep, or backToShowing after a save, returns the window to its idle
 * state. Leaving goes through leave, which rebuilds the record windows before it returns to the
 * caller.
 */
#include "income/windows/frmIncomeCat.h"

#include "core/data/familyfile.h"
#include "core/files/fileproblem.h"
#include "core/helptopics.h"
#include "core/values/legacy.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/data/studentfile.h"
#include "core/windows/centring.h"
#include "core/windows/frmHelp.h"
#include "core/windows/frmSelectDate.h"
#include "core/windows/incomedatelabel.h"
#include "core/windows/navigator.h"
#include "core/windows/waitcursor.h"
#include "records/classdata.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace bv {

namespace {

// Shared by registerWith and leave, because the window must be unloaded under the name it was
// registered with.
const QString WindowName = QStringLiteral("frmIncomeCat");

} // namespace

// The factory holds ctx by reference, so ctx must outlive the registration. Form_Load runs before
// the navigator receives the window, which therefore arrives with its list filled.
void frmIncomeCat::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(WindowName, [&ctx] {
        auto* w = new frmIncomeCat(ctx);
        w->Form_Load();
        return w;
    });
}

// mnuGoTo_Opening uses the result at once, so the name passed must be one that menus_ holds.
QAction* frmIncomeCat::action(const QString& name) const {
    return menus_.action(name);
}

// Asked afresh at each opening, so a record window registered later becomes reachable. Without a
// navigator both entries are disabled.
void frmIncomeCat::mnuGoTo_Opening() {
    Navigator* nav = ctx_.navigator;
    action(QStringLiteral("mnuSRD"))->setEnabled(nav && nav->isRegistered(QStringLiteral("frmSRD")));
    action(QStringLiteral("mnuFRD"))->setEnabled(nav && nav->isRegistered(QStringLiteral("frmFRD")));
}

// --- load ---------------------------------------------------------------------------------

void frmIncomeCat::Form_Load() {
    ProgramState& st = ctx_.state;
    setWindowTitle(QStringLiteral("Income Categories / Posting for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    FillList();
    OpenStudentFile(ctx_);
    LoadStudentNumbers(st);
    // The idle state: the list can be read but not chosen from, and the edit fields, Save and
    // Cancel wait for a menu command.
    lst1->setEnabled(false);
    showEditFields(false);
    cmdSave->setEnabled(false);
    cmdCancel->setEnabled(false);
    resize(twipsToPixels(9600), twipsToPixels(6200));
    centreOnScreen(this);
}

// The two labels trade roles. For today's date lblLabel3 carries the date itself and lblIncDate is
// blank; for another date lblIncDate carries it and lblLabel3 points to it.
void frmIncomeCat::showIncomeDate(const QDate& date, bool isToday) {
    if (isToday) {
        lblIncDate->clear();
        lblLabel3->setText(legacy::formatDate(date, QStringLiteral("dddd, mmmm d, yyyy")));
    } else {
        lblIncDate->setText(QStringLiteral("Income Date\n") + incomeDateText(date));
        lblLabel3->setText(QStringLiteral("<< See Income Posting Date!"));
    }
}

// Rereads the file into categories_ and the list. The list is emptied before the read is judged,
// so after a failed read it stays empty and there is no category to choose.
void frmIncomeCat::FillList() {
    const QString path = IncomeCategoryFilePath(ctx_.state);
    categories_ = ReadIncomeCategories(path);
    lst1->clear();
    if (categories_.missing || !categories_.problems.isEmpty()) {
        // Nothing is ever written back from a file that did not read whole.
        DataEntryProblem(ctx_, categories_.missing
                                   ? QStringLiteral("MONTHS.DAT is missing.")
                                   : QStringLiteral("MONTHS.DAT is damaged: ") +
                                         categories_.problems.join(QStringLiteral("; ")));
        return;
    }
    // Category n lands on row n - 1, and the other methods rely on this: a double-click on row 4
    // means category 5.
    for (int n = 1; n <= IncomeCategories::Count; ++n)
        lst1->addItem(IncomeCategoryListLine(categories_, n));
}

// --- options -------------------------------------------------------------------------------

void frmIncomeCat::mnuOptions_Opening() {
    // Each opening of the menu starts clean: the names come from disk again, and the mode left by
    // an earlier choice is dropped before a new command sets its own.
    FillList();
    Label1[0]->setText(QStringLiteral("Current Income Categories"));
    mode_.clear();
    lateFeeMode_ = false;
    Frame1->hide();
}

// Index 0 is left out because Label1[0] is the heading above the list, which stays visible. Boxes
// 1, 2 and 3 hold the name, the rate and the kind.
void frmIncomeCat::showEditFields(bool on) {
    for (int i = 1; i <= 3; ++i) {
        Label1[i]->setVisible(on);
        Text1[i]->setVisible(on);
    }
}

// Starts a change: the user picks a line, fills the three boxes and saves. Save works on
// category_, which lst1_DblClick sets.
void frmIncomeCat::mnuChange_Click() {
    mode_ = QStringLiteral("C");
    lst1->setEnabled(true);
    showEditFields(true);
    for (int i = 1; i <= 3; ++i)
        Text1[i]->clear();
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    Label1[0]->setText(QStringLiteral("Double Click the Category to change."));
    // Opening this menu would run mnuOptions_Opening and clear mode_ in mid-change, so it stays
    // shut until the step is saved or cancelled.
    mnuOptions->setEnabled(false);
    // Zero stands for no category chosen yet, since categories count from 1.
    category_ = 0;
    // The list is what the window asks for next; Enter chooses as a double-click does.
    GiveListTheKeys(lst1);
}

// Sends a chosen row to the step that the current mode waits for. Rows outside the list are
// ignored, as is a double-click while the list is disabled.
void frmIncomeCat::lst1_DblClick(int row) {
    if (!lst1->isEnabled() || row < 0 || row >= lst1->count())
        return;
    // A line with dashes has no usable category to post to. Change mode lets it through, so that
    // such a line can be given a name.
    if (mode_ != QLatin1String("C") && lst1->item(row)->text().contains(QLatin1String("---"))) {
        InvalidCategoryMessage(ctx_);
        return;
    }
    // Tested before category_ is set: the row chosen here is the overdue category, which goes to
    // postLateFee as an argument.
    if (lateFeeMode_) {
        postLateFee(row + 1);
        return;
    }
    category_ = row + 1;
    if (mode_ == QLatin1String("C"))
        Text1[1]->setFocus();
    else if (mode_.startsWith(QLatin1Char('P')))
        prepareGlobalCharge();
}

// Tidies the entry as the user moves between boxes. The kind is normalized whichever box lost the
// focus, while the name rules below apply to box 1.
void frmIncomeCat::Text1_LostFocus(int index) {
    const QString kind = NormalizedKind(Text1[3]->text());
    if (kind != Text1[3]->text())
        Text1[3]->setText(kind);
    if (index != 1)
        return;
    const QString name = Text1[1]->text();
    // A name that marks the category as unused needs no rate or kind from the user, so 0 and V are
    // filled in and the focus goes straight to Save.
    if (IsUnusedCategoryName(name)) {
        Text1[2]->setText(QStringLiteral("0"));
        Text1[3]->setText(QStringLiteral("V"));
        cmdSave->setFocus();
    } else if (name.startsWith(QLatin1String("LATE FEE"))) {
        ShowHelpTopic(ctx_, help::CreatingALATEFEECategory);
    }
}

// The message promises a help window on Enter, so the help topic has to follow it.
void frmIncomeCat::categoryRefused() {
    ctx_.dialogs().beep();
    DataEntryProblem(ctx_,
                     QStringLiteral("Category creation error.  Press <Enter> for a Help Window."));
    ShowHelpTopic(ctx_, help::CreatingAndNamingIncomeCategories);
}

// Checks the entry, asks about a percentage late fee, then writes the changed category to the
// file. A refusal or failure returns early with change mode and the boxes as they are, so the user
// can correct the entry and save again.
void frmIncomeCat::cmdSave_Click() {
    const QString name = Text1[1]->text();
    const QString rate = Text1[2]->text();
    const QString kind = NormalizedKind(Text1[3]->text());
    // Normalized here as well, so the check and the file get the same form of the kind without
    // relying on Text1_LostFocus having run.
    Text1[3]->setText(kind);
    const CategoryEntry check = CheckCategoryEntry(category_, name, rate, kind);
    switch (check) {
    case CategoryEntry::LateFeeTaxable:
    case CategoryEntry::LateFeeNoAmount:
    case CategoryEntry::LateFeeUnreasonable:
        DataEntryProblem(ctx_, CategoryEntryProblem(check));
        return;
    case CategoryEntry::Refused:
        categoryRefused();
        return;
    case CategoryEntry::LateFeePercent:
        // The question quotes kind as the percentage: for this sort of late fee the figure stands
        // in the kind box. An answer other than OK returns before the file is touched.
        if (ctx_.dialogs().message(MessageSpec{
                QStringLiteral("LATE FEE Category"),
                QStringLiteral("Brelvano will create a LATE FEE Category for ") + kind +
                    QStringLiteral(" percent."),
                Icon::Question, Buttons::OKCancel, 1, false}) != Answer::OK)
            return;
        break;
    case CategoryEntry::Ok:
        break;
    }

    const QString path = IncomeCategoryFilePath(ctx_.state);
    // The change is applied to a copy read just now, not to categories_, so the other categories
    // are written back as the file holds them at this moment.
    IncomeCategories now = ReadIncomeCategories(path);
    // Writing after a partial read would replace good entries with missing ones, so the save stops
    // here.
    if (now.missing || !now.problems.isEmpty()) {
        DataEntryProblem(ctx_, QStringLiteral("MONTHS.DAT could not be read, so nothing was saved."));
        return;
    }
    ApplyCategoryEntry(now, category_, name, rate, kind);
    QString error;
    if (!WriteIncomeCategories(path, now, &error)) {
        ReportFileProblem(ctx_, QStringLiteral("write"), path, error);
        return;
    }
    // Reached after a successful write, so the refill inside shows the category as it was saved.
    backToShowing();
}

// Ends a change after a save. Unlike cancelStep it rereads the file, because the names on show may
// have just changed.
void frmIncomeCat::backToShowing() {
    mode_.clear();
    showEditFields(false);
    for (int i = 1; i <= 3; ++i)
        Text1[i]->clear();
    cmdSave->setEnabled(false);
    cmdCancel->setEnabled(false);
    FillList();
    lst1->setEnabled(false);
    Label1[0]->setText(QStringLiteral("Current Income Categories"));
    mnuOptions->setEnabled(true);
    category_ = 0;
}

void frmIncomeCat::cmdCancel_Click() {
    ctx_.dialogs().beep();
    cancelStep();
}

// Ends every operation of the window.
void frmIncomeCat::cancelStep() {
    Frame1->hide();
    cmdOk->hide();
    // Takes back the small green lettering that showListPrompt gave the heading.
    Label1[0]->setStyleSheet(QString());
    Label1[0]->setFont(font());
    Label1[0]->setText(QStringLiteral("Current Income Categories"));
    showEditFields(false);
    for (int i = 1; i <= 3; ++i)
        Text1[i]->clear();
    lst1->setEnabled(false);
    mnuOptions->setEnabled(true);
    cmdSave->setEnabled(false);
    cmdCancel->setEnabled(false);
    // With both modes cleared, a later double-click has no step to start. charge_ may keep old
    // answers, since prepareGlobalCharge replaces it before use.
    mode_.clear();
    lateFeeMode_ = false;
    category_ = 0;
}

void frmIncomeCat::mnuLedgerDate_Click() {
    frmSelectDate::open(ctx_, this, QStringLiteral("I"));
}

void frmIncomeCat::showHelp(int first, int last, const QString& title) {
    ShowHelpTopic(ctx_, first, last, title);
}

// --- global charges ------------------------------------------------------------------------------

QString frmIncomeCat::listLine(int category) const {
    // Gives an empty string for category 0 or one past the end, as after a failed read that left
    // the list empty; slicing an empty string is harmless to the callers.
    return category >= 1 && category <= lst1->count() ? lst1->item(category - 1)->text()
                                                       : QString();
}

// Turns the heading into a green instruction for the step under way; cancelStep restores its plain
// look.
void frmIncomeCat::showListPrompt(const QString& text) {
    QFont small = Label1[0]->font();
    small.setPointSizeF(8.25);
    Label1[0]->setFont(small);
    Label1[0]->setStyleSheet(QStringLiteral("color: green"));
    Label1[0]->setText(text);
}

// Sets the "P" that choosePostingMode insists on. With no students it reports that and sets
// nothing, so the posting commands have no mode to start from.
void frmIncomeCat::mnuPost_Opening() {
    if (ctx_.state.files.StudentCount == 0) {
        NoRecordsMessage(ctx_);
        return;
    }
    mode_ = QStringLiteral("P");
    showListPrompt(QStringLiteral("Double Click the Category to which you wish to post."));
    cmdCancel->setEnabled(true);
}

// Replaces the bare "P" with the scope chosen: "P" for no narrower scope, "PC" for a class,
// "PCode" for a code. It does nothing unless mnuPost_Opening has prepared the way.
void frmIncomeCat::choosePostingMode(const QString& mode) {
    if (ctx_.state.files.StudentCount == 0 || !mode_.startsWith(QLatin1Char('P')))
        return;
    mode_ = mode;
    lateFeeMode_ = false;
    lst1->setEnabled(true);
    // Keeps mnuOptions_Opening from clearing the mode while the user picks a category.
    mnuOptions->setEnabled(false);
    cmdCancel->setEnabled(true);
    GiveListTheKeys(lst1);
}

void frmIncomeCat::mnuAll_Click() {
    choosePostingMode(QStringLiteral("P"));
}

void frmIncomeCat::mnuClass_Click() {
    choosePostingMode(QStringLiteral("PC"));
}

void frmIncomeCat::mnuCode_Click() {
    choosePostingMode(QStringLiteral("PCode"));
}

void frmIncomeCat::Command1_Click() {
    ShowHelpTopic(ctx_, help::AboutToPostToCheckBoxes);
}

// First half of a global charge: asks for the class or code, the description and, for a variable
// category, the amount, and stores the answers in charge_. Nothing is posted until the user ticks
// boxes and presses OK.
void frmIncomeCat::prepareGlobalCharge() {
    ProgramState& st = ctx_.state;
    platform::Dialogs& d = ctx_.dialogs();
    const QString line = listLine(category_);
    // Starts from a blank charge, so a class number, code or amount from an earlier run can't slip
    // into this one.
    charge_ = GlobalCharge();
    charge_.category = category_;
    // The name is cut from the list line by position: nine characters starting with the fourth. A
    // change to the layout made by IncomeCategoryListLine must be matched here.
    charge_.categoryName = line.mid(3, 9).trimmed();
    charge_.kind = categories_.kinds[static_cast<std::size_t>(category_)];
    // For a question that was dismissed or left blank: it beeps and ends the whole operation,
    // where a wrong answer gets a message instead.
    auto giveUp = [&] {
        d.beep();
        cancelStep();
    };
    // Compared as a whole string, because "PC" is also the beginning of "PCode".
    if (mode_ == QLatin1String("PC")) {
        charge_.mode = GlobalChargeMode::Class;
        const int classCount = LoadClassCount(st);
        const auto answer = d.input(platform::FigureInput(
            QStringLiteral("Charge What Class?"),
            QStringLiteral("Enter the Class Number for which you wish to post a charge to student "
                           "and / or family accounts.")));
        if (!answer || answer->isEmpty())
            return giveUp();
        charge_.classNumber = ClassNumberAnswer(*answer, classCount);
        // Zero is the answer for a number that names no class, so it can't serve as a class
        // number.
        if (charge_.classNumber == 0) {
            DataEntryProblem(ctx_, QStringLiteral("There is no such Class Number."));
            return cancelStep();
        }
    } else if (mode_ == QLatin1String("PCode")) {
        charge_.mode = GlobalChargeMode::Code;
        const auto answer = d.input(platform::InputSpec{
            QStringLiteral("Post Charge to What Code?"),
            QStringLiteral("Enter the Code for which you wish to post a charge to student accounts."), QString()});
        if (!answer || answer->isEmpty())
            return giveUp();
        // A code is one character, so an answer of "AB" is taken as "A".
        charge_.code = answer->left(1);
    }
    const auto description = d.input(platform::InputSpec{
        QStringLiteral("Charge Description?"),
        QStringLiteral("Enter an OPTIONAL DESCRIPTION for this ") + line.mid(4, 9) +
            QStringLiteral(" charge."),
        QString(), false, platform::InputKind::Text, AccountLedgerEntry::DescriptionWidth});
    // The description is optional: a dismissed box counts as blank here and does not end the
    // operation. Padding brings the text up to the ledger's column width.
    charge_.description =
        legacy::padTo(description.value_or(QString()), AccountLedgerEntry::DescriptionWidth);
    // Kind V has no amount of its own, so the user supplies one; for other kinds charge_.amount
    // stays at its default.
    if (charge_.kind.trimmed().compare(QLatin1String("V"), Qt::CaseInsensitive) == 0) {
        const auto amount = d.input(platform::AmountInput(
            QStringLiteral("Variable Category Amount"),
            line.mid(3, 9) + QStringLiteral(" is a Variable Category.") + CrLf + CrLf +
                QStringLiteral("Enter below the amount to be posted to this category.")));
        if (!amount || amount->isEmpty())
            return giveUp();
        // Text that can't be read as an amount becomes zero, and zero ends the operation, so a
        // variable charge that reaches cmdOk_Click has a real figure.
        charge_.amount = Currency::parseAmount(*amount).value_or(Currency());
        if (charge_.amount.isZero())
            return cancelStep();
    }
    // The method ends here and the operation waits for cmdOk_Click, with charge_ carrying the
    // answers across.
    for (QCheckBox* box : chkBox)
        box->show();
    cmdOk->show();
    Frame1->show();
}

// Second half of a global charge: adds the check boxes to charge_, settles how often a family is
// charged, and posts. Leaving through cancelStep ends the operation; a bare return keeps the boxes
// up for another try.
void frmIncomeCat::cmdOk_Click() {
    platform::Dialogs& d = ctx_.dialogs();
    GlobalCharge& c = charge_;
    c.boxes.students = chkBox[0]->isChecked();
    c.boxes.families = chkBox[1]->isChecked();
    // The status boxes come after the two account boxes, so chkBox[2] to chkBox[6] fill
    // statuses[0] to statuses[4].
    for (std::size_t i = 0; i < 5; ++i)
        c.boxes.statuses[i] = chkBox[i + 2]->isChecked();
    // With neither kind of account ticked there is nobody to charge; the frame stays open so that
    // the user can tick one.
    if (!c.boxes.students && !c.boxes.families) {
        d.beep();
        return;
    }
    const QString kind = c.kind.trimmed();
    const bool variable = kind.compare(QLatin1String("V"), Qt::CaseInsensitive) == 0;
    const bool tuition = kind.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
    const QString line = listLine(c.category);

    // A variable charge to families alone may be meant per household or per student, so the user
    // is asked. Yes posts at once through PostChargePerMember and ends the operation; Cancel goes
    // back to the check boxes.
    if (c.boxes.families && !c.boxes.students && variable) {
        const Answer a = d.message(MessageSpec{
            QStringLiteral("Posting to Families"),
            QStringLiteral("You have selected Families only, and the category to which you wish "
                           "to post is a Variable Category.") +
                CrLf + CrLf + QStringLiteral("Brelvano can post the ") + CurrencyText(c.amount) +
                QStringLiteral(" charge ONCE to each family or AS MANY TIMES AS THERE ARE STUDENTS "
                               "in each family.") +
                CrLf + CrLf +
                QStringLiteral("If you wish to post as many times as there are students in each "
                               "family, click the YES button.") +
                CrLf + CrLf +
                QStringLiteral("If you wish to post only once, regardless of the number of "
                               "students in each family, click the NO button.") +
                CrLf + CrLf +
                QStringLiteral("(Posting will begin immediately after clicking either Yes or No.)"),
            Icon::Question, Buttons::YesNoCancel, 1, false});
        if (a == Answer::Cancel) {
            d.beep();
            return;
        }
        if (a == Answer::Yes) {
            GlobalRunResult result;
            {
                // Both objects live in this inner block, so they are gone before the message below
                // appears.
                WaitCursor hourglass;
                BusyGuard busy(ctx_.busy);
                cmdCancel->setEnabled(false);
                result = PostChargePerMember(ctx_, c);
            }
            if (result.ok)
                d.message(MessageSpec{QStringLiteral("Posting Charges to Families Only"),
                                      QStringLiteral("The charges have been posted.") + CrLf +
                                          CrLf +
                                          QStringLiteral("The list of postings has been sent to "
                                                         "Windows ClipBoard."),
                                      Icon::None, Buttons::OK, 1, false});
            return cancelStep();
        }
    }

    // Tuition differs from account to account, so the confirmation names its source instead of a
    // figure. Other kinds have one amount, and a zero tuition is passed because it plays no part
    // in the text.
    QString amountText = tuition ? QStringLiteral("the Tuition amount contained in registration records")
                                 : CurrencyText(GlobalChargeAmount(c, Currency()));
    if (c.mode == GlobalChargeMode::Class)
        amountText += QStringLiteral(" for students in Class ") + QString::number(c.classNumber);
    else if (c.mode == GlobalChargeMode::Code)
        amountText = QStringLiteral("for all accounts with students with Code ") + c.code;

    // Set on each run, since charge_ outlives a single press of OK; below, a Yes to the class
    // question is what turns it off.
    c.familyPostOnce = true;
    if (c.boxes.families && c.mode == GlobalChargeMode::Class) {
        const QString n = QString::number(c.classNumber);
        const Answer a = d.message(MessageSpec{
            QStringLiteral("Posting - Families in A Class"),
            QStringLiteral("Brelvano will post according to the check boxes to all active families "
                           "with at least one family member in Class ") +
                n +
                QStringLiteral(".  If more than one family member is in that class, Brelvano can "
                               "post only once, or it can post as many times as there are family "
                               "members in that class.") +
                CrLf + CrLf +
                QStringLiteral("To post as many times as there are family members in Class ") + n +
                QStringLiteral(", click YES.") + CrLf + CrLf +
                QStringLiteral("To post only once, regardless of how many family members are in "
                               "Class ") +
                n + QStringLiteral(", click NO."),
            Icon::None, Buttons::YesNo, 1, false});
        // With two members of a family in the chosen class, Yes charges the family twice. An
        // answer other than Yes leaves it at one charge.
        c.familyPostOnce = a != Answer::Yes;
    }

    d.beep();
    const Answer go = d.message(MessageSpec{
        QStringLiteral("Global Posting of Charges"),
        QStringLiteral("Brelvano is about to post to ") + line.mid(3, 9) + CrLf + amountText +
            QStringLiteral(".") + CrLf + CrLf +
            QStringLiteral("This amount will be posted to all accounts which you") + CrLf +
            QStringLiteral("selected in the \"Post to . . .\" Check Boxes to the right.") + CrLf +
            CrLf + QStringLiteral("Temporarily deleted students will be bypassed."),
        Icon::None, Buttons::OKCancel, 2, false});
    // Last way out before the ledgers are touched; it drops the whole operation, not just this
    // question.
    if (go != Answer::OK)
        return cancelStep();

    GlobalRunResult result;
    {
        WaitCursor hourglass;
        BusyGuard busy(ctx_.busy);
        // Cancel can't stop a run under way, and cancelStep leaves the button disabled afterwards.
        cmdCancel->setEnabled(false);
        result = PostGlobalCharge(ctx_, c);
    }
    if (result.ok)
        d.message(MessageSpec{
            QStringLiteral("Done"),
            QStringLiteral("Brelvano has just posted a charge to ") + QString::number(result.count) +
                QStringLiteral(" account ledgers.") + CrLf + CrLf +
                QStringLiteral("The list of postings has been sent to Windows ClipBoard."),
            Icon::None, Buttons::OK, 1, false});
    cancelStep();
}

// --- the late fee -------------------------------------------------------------------------------------

void frmIncomeCat::mnuLateFee_Click() {
    // Starts a late fee run: checks that a LATE FEE category exists, shows the notice, then waits
    // for a double-click on the overdue category.
    if (ctx_.state.files.StudentCount == 0)
        return;
    const auto fee = FindLateFee(categories_);
    if (!fee) {
        DataEntryProblem(ctx_, QStringLiteral("You have no LATE FEE Category.") + CrLf + CrLf +
                                   QStringLiteral("This operation requires that you have") + CrLf +
                                   QStringLiteral("a category called LATE FEE."));
        return cancelStep();
    }
    // Stored before the help call, so the text of the fee is already in the hand-over state when
    // the notice opens.
    ctx_.state.handOver.HandOverText = LateFeeText(*fee);
    ShowHelpTopic(ctx_, help::LateFeeRunNotice);
    // lateFeeMode_ steers the double-click from here. An empty mode_ also keeps the refusal of
    // dashed lines in force, as it is waived for "C" alone.
    mode_.clear();
    lst1->setEnabled(true);
    lateFeeMode_ = true;
    mnuOptions->setEnabled(false);
    cmdCancel->setEnabled(true);
    showListPrompt(QStringLiteral("Double Click the Category which is Late."));
    GiveListTheKeys(lst1);
}

// lateCategory is the category whose unpaid balances are looked for; the fee itself goes to the
// LATE FEE category found below.
void frmIncomeCat::postLateFee(int lateCategory) {
    platform::Dialogs& d = ctx_.dialogs();
    const auto fee = FindLateFee(categories_);
    if (!fee)
        return cancelStep();
    const QString line = listLine(lateCategory);
    // A percentage fee is described in words by LateFeeText, since its amount varies; a fixed fee
    // is shown as a sum of money.
    const Answer a = d.message(MessageSpec{
        QStringLiteral("Global Posting to the LATE FEE Category"),
        QStringLiteral("Brelvano is about to post ") +
            (fee->percent ? LateFeeText(*fee) : CurrencyText(fee->value)) +
            QStringLiteral(" to the LATE FEE category in every account which has a balance due in "
                           "the ") +
            line.mid(2, 10).trimmed() +
            QStringLiteral(" category.  Brelvano will ignore amounts due in all other categories.") +
            CrLf + CrLf +
            QStringLiteral("If there is already an amount due in the LATE FEE category in a "
                           "particular student or family ledger, it can skip that account if you "
                           "wish.  In other words, it will post to LATE FEE only if that student "
                           "or family has no current LATE FEE balance.") +
            CrLf + CrLf + QStringLiteral("Do you want Brelvano to skip such accounts?"),
        Icon::Question, Buttons::YesNoCancel, 1, false});
    if (a != Answer::Cancel) {
        GlobalRunResult result;
        {
            WaitCursor hourglass;
            BusyGuard busy(ctx_.busy);
            cmdCancel->setEnabled(false);
            // The last argument is the skip choice: Yes passes over accounts that already owe a
            // late fee, No charges them too.
            result = PostLateFee(ctx_, *fee, lateCategory, line, a == Answer::Yes);
        }
        if (result.ok)
            OperationCompleteMessage(ctx_);
    }
    lateFeeMode_ = false;
    cancelStep();
}

// --- taking back a global charge ----------------------------------------------------------------------

void frmIncomeCat::mnuDeleteGlobalCharge_Click() {
    platform::Dialogs& d = ctx_.dialogs();
    // Gathers date, category and kind of account, and confirms them before DeleteGlobalCharge
    // runs. The list and the modes take no part, so the early returns have nothing to reset.
    const auto dateText = d.input(platform::InputSpec{
        QStringLiteral("Charge Posted on WHAT Date?"),
        QStringLiteral("Enter the date of the charge that you want to delete."), QString()});
    if (!dateText || dateText->isEmpty())
        return;
    if (const QString problem = GlobalChargeDateProblem(*dateText); !problem.isEmpty()) {
        DataEntryProblem(ctx_, problem);
        return;
    }
    // The parsed date is used without a test of its own, so GlobalChargeDateProblem above must
    // report text that parseDate can't read.
    const QDate date = *legacy::parseDate(*dateText);
    const auto categoryText = d.input(platform::FigureInput(
        QStringLiteral("Delete from WHAT Category?"),
        QStringLiteral("Now, enter the number of the category from which you want to delete a "
                       "charge")));
    // A dismissed box ends the operation quietly, while an empty answer goes on to
    // GlobalChargeCategoryProblem with the rest.
    if (!categoryText)
        return;
    const IncomeCategories categories = ReadIncomeCategories(IncomeCategoryFilePath(ctx_.state));
    int category = 0;
    // The check also delivers the number: category is filled in through the pointer and later
    // indexes the names.
    if (const QString problem = GlobalChargeCategoryProblem(*categoryText, categories, &category);
        !problem.isEmpty()) {
        DataEntryProblem(ctx_, problem);
        return;
    }

    const QString opening = QStringLiteral("Brelvano is about to look through each of your ");
    // The kind of ledger goes between opening and target, giving "each of your family account
    // ledgers for a charge posted on" and then the date.
    const QString target =
        QStringLiteral(" for a charge posted on ") +
        legacy::formatDate(date, ctx_.state.config.DateFormat) + QStringLiteral(" to Category ") +
        categories.names[static_cast<std::size_t>(category)].trimmed() + QStringLiteral(".") +
        CrLf + CrLf;
    LedgerAccounts accounts = LedgerAccounts::Both;
    QString text;
    // Two yes-or-no questions cover three choices: Yes means both, No then Yes means non-family
    // students, No then No means families.
    if (d.message(MessageSpec{QStringLiteral("What Account Ledgers?"),
                              QStringLiteral("Both Non-family students and families?"), Icon::None,
                              Buttons::YesNo, 1, false}) == Answer::Yes) {
        text = opening + QStringLiteral("account ledgers") + target +
               QStringLiteral("Each time it finds such a charge, if there is a balance due in "
                              "that category, it will delete the charge and adjust the category "
                              "balance accordingly.");
    } else {
        const bool students =
            d.message(MessageSpec{QStringLiteral("What Account Ledgers?"),
                                  QStringLiteral("Only Non-family student accounts?"), Icon::None,
                                  Buttons::YesNo, 1, false}) == Answer::Yes;
        accounts = students ? LedgerAccounts::Students : LedgerAccounts::Families;
        text = opening +
               (students ? QStringLiteral("non-family account ledgers")
                         : QStringLiteral("family account ledgers")) +
               target +
               QStringLiteral("Each time it finds such a charge, if there is a balance in that "
                              "category, it will delete it and adjust the category balance "
                              "accordingly.");
    }
    if (d.message(MessageSpec{QStringLiteral("Delete Charges?"), text, Icon::None,
                              Buttons::OKCancel, 2, false}) != Answer::OK) {
        d.beep();
        return;
    }
    GlobalRunResult result;
    {
        WaitCursor hourglass;
        BusyGuard busy(ctx_.busy);
        // The callback refers to the local busy guard, so it may be called during
        // DeleteGlobalCharge but not kept after it.
        result = DeleteGlobalCharge(ctx_, date, category, accounts, [&](int done, int total) {
            busy.setRange(0, total);
            busy.setProgress(done);
        });
    }
    if (result.ok)
        OperationCompleteMessage(ctx_);
}

// --- leaving -------------------------------------------------------------------------------------

void frmIncomeCat::ReloadRecordWindows() {
    // Reopens the student and family files before the record windows are remade, so the windows
    // load against freshly opened files.
    WaitCursor hourglass;
    ProgramState& st = ctx_.state;
    // CallerCode is kept aside because remaking the windows may change it, and leaving depends on
    // it afterwards.
    const QString caller = st.handOver.CallerCode;
    categories_ = IncomeCategories();
    category_ = 0;
    // The record windows are made again, so that they show the changed names,
    // each on the record it showed.
    OpenStudentFile(ctx_);
    OpenFamilyFile(ctx_);
    if (Navigator* nav = ctx_.navigator) {
        for (const QString& name : {QStringLiteral("frmSRD"), QStringLiteral("frmFRD")})
            nav->reloadHidden(name, true);
    }
    st.handOver.CallerCode = caller;
}

// The single way out of the window; to is "S", "F" or "M". Without a navigator the window is
// merely hidden.
void frmIncomeCat::leave(const QString& to) {
    if (leaving_)
        return;
    // Set before the work below, so that a close event or second command arriving meanwhile can't
    // start the exit again.
    leaving_ = true;
    ReloadRecordWindows();
    ProgramState& st = ctx_.state;
    Navigator* nav = ctx_.navigator;
    hide();
    if (nav) {
        if (to == QLatin1String("M"))
            st.handOver.CallerCode = QStringLiteral("M");
        // With no students on file, a request for "S" leads to the main menu instead. The family
        // window and the menu itself stay reachable.
        if (st.files.StudentCount == 0 && to != QLatin1String("M") &&
            to != QLatin1String("F")) {
            st.handOver.CallerCode.clear();
            nav->returnToCaller(QStringLiteral("M"));
        } else {
            nav->returnToCaller(to);
        }
        // Comes last, after the caller is back, as nothing here may use the window once it is
        // unloaded.
        nav->unload(WindowName);
    }
}

void frmIncomeCat::btnEsc_Click() {
    const QString code = ctx_.state.handOver.CallerCode;
    // Esc goes back to the student or family window that opened this one; another code, or an
    // empty one, leads to the main menu.
    leave(code == QLatin1String("S") || code == QLatin1String("F") ? code : QStringLiteral("M"));
}

void frmIncomeCat::mnuSRD_Click() {
    leave(QStringLiteral("S"));
}

void frmIncomeCat::mnuFRD_Click() {
    leave(QStringLiteral("F"));
}

void frmIncomeCat::mnuMainMenu_Click() {
    leave(QStringLiteral("M"));
}

void frmIncomeCat::closeEvent(QCloseEvent* event) {
    // The close box leaves as Esc does.
    event->ignore();
    // While leave is running the event is simply ignored, since hiding and unloading are already
    // in hand.
    if (!leaving_)
        btnEsc_Click();
}

} // namespace bv
