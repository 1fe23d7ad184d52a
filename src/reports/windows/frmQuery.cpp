/*
 * Runs a window in which the user picks one of fourteen numbered questions, starts it and reads
 * the answer in a list laid over the options. The button index passed to optQ_Click is also the
 * case number in cmdOk_Click, where most queries return a QueryShown that showResult puts on
 * screen. Question 5 opens a frame with six analyses instead, and its category waits in member
 * fields until cmdOk2_Click. A double-click turns a list line back into an account and opens its
 * record window. Each way out goes through leaveTo, which acts once per window.
 */
#include "reports/windows/frmQuery.h"

#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/helptopics.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/windows/centring.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "records/windows/frmFRD.h"
#include "records/windows/frmSRD.h"
#include "reports/incomequeries.h"
#include "reports/windows/optionarrays.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace bv {

using namespace queries;

namespace {

bool offersPrint(int option) {
    return option == 0 || option == 2 || option == 4 || option == 8 || option == 9;
}

// For these questions optQ_Click disables the checkbox about temporarily deleted students.
// Question 0 is in both sets, so it offers Print without the checkbox; question 2 is only in
// offersPrint, so it offers both.
bool noFilter(int option) {
    return option == 0 || option == 3 || option == 5 || option == 8 || option == 9 ||
           option == 10 || option == 11;
}

} // namespace

void frmQuery::registerWith(Navigator& navigator, AppContext& ctx) {
    // The factory keeps a reference to ctx, so ctx must outlive the registration. Form_Load runs
    // after construction because it works on controls and menus that must already exist.
    navigator.registerWindow(QStringLiteral("frmQuery"), [&ctx] {
        auto* w = new frmQuery(ctx);
        w->Form_Load();
        return w;
    });
}

void frmQuery::Form_Load() {
    ProgramState& st = ctx_.state;
    setWindowTitle(QStringLiteral("Query for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    resizeInTwips(this, 9650, 7400);
    centreOnScreen(this);
    st.print.SuggestedFontName = QStringLiteral("Courier  or  Courier New");
    st.print.SuggestedFontSize = 10;
    optDP[0]->setChecked(true);
    // The label doubles as a flag: its first wording contains "Ctrl", and mnuFonts_Click replaces
    // it once a print font is chosen. A new window therefore starts with Print disabled.
    optDP[1]->setEnabled(!Label1->text().contains(QLatin1String("Ctrl")));
    chkTemp->setChecked(false);
    menus_.action(QStringLiteral("mnuSRD"))
        ->setEnabled(ctx_.navigator && ctx_.navigator->isRegistered(QStringLiteral("frmSRD")));
    menus_.action(QStringLiteral("mnuFRD"))
        ->setEnabled(ctx_.navigator && ctx_.navigator->isRegistered(QStringLiteral("frmFRD")));
}

void frmQuery::showEvent(QShowEvent* event) {
    // The navigator sets CallerCode as it shows the window: that is the opener.
    if (opener_.isEmpty())
        opener_ = ctx_.state.handOver.CallerCode;
    QMainWindow::showEvent(event);
}

int frmQuery::selectedQuery() const {
    return ChosenOption(optQ);
}

int frmQuery::selectedAnalysis() const {
    return ChosenOption(optICA);
}

// Bundles the present Print and checkbox settings with a callback, so that a query can put a
// result on screen before it returns. The callback uses this window and must not be called after
// the window is gone.
QueryChoice frmQuery::choice() {
    return QueryChoice{optDP[1]->isChecked(), chkTemp->isChecked(),
                       [this](const QueryShown& shown) { showResult(shown); }};
}

// --- choosing and running a query ---------------------------------------------------------

void frmQuery::optQ_Click(int index) {
    ChooseOption(optQ, index);
    const bool print = offersPrint(index);
    optDP[1]->setVisible(print);
    optDP[1]->setEnabled(print);
    // A Print left selected would print a list that has no printed form.
    if (!print && optDP[1]->isChecked())
        optDP[0]->setChecked(true);
    chkTemp->setChecked(false);
    chkTemp->setEnabled(!noFilter(index));
}

void frmQuery::cmdOk_Click() {
    menus_.action(QStringLiteral("mnuOptions"))->setVisible(true);
    const QueryChoice c = choice();
    QueryShown shown;
    switch (selectedQuery()) {
    case 0: shown = ListByClassCount(ctx_, c); break;
    case 1: shown = FindByGuardian(ctx_, c); break;
    case 2: shown = ListAge(ctx_, c); break;
    case 3: shown = FindPaymentsByReference(ctx_); break;
    case 4: shown = ListYearEnrolled(ctx_, c); break;
    case 5:
        // Returns without showResult, as this question has no list until an analysis is picked in
        // the frame. If no category comes back, the options stay as they are.
        if (const auto category = AskAnalysisCategory(ctx_))
            openAnalysisFrame(*category);
        return;
    case 6: {
        // Lives only to the end of this case, so the wait cursor is gone before showResult runs.
        WaitCursor wait;
        shown = ListMisc(ctx_, c);
        break;
    }
    case 7: shown = ListPostalCode(ctx_, c); break;
    case 8: shown = FindChargesByMemo(ctx_, c); break;
    case 9:
        shown = FindPaymentsByMemo(ctx_, c);
        // showResult does nothing for None, so a list shown earlier, perhaps through the callback,
        // has to be hidden here.
        if (shown.list == ResultList::None)
            lst3->hide();
        break;
    case 10: shown = FindByAddress(ctx_, c); break;
    case 11: shown = FindByPhone(ctx_, c); break;
    case 12: shown = FindByEMail(ctx_, c); break;
    case 13: shown = ListGrade(ctx_, c); break;
    default: return;
    }
    showResult(shown);
}

// Shows one list and hides the other three, so at most one is up at a time. Raising it keeps it
// above siblings created later, such as the analysis frame.
void frmQuery::placeList(QListWidget* list, int left, int width) {
    for (QListWidget* l : {lst1, lst2, lst3, lst4})
        if (l != list)
            l->hide();
    list->setGeometry(twipsToPixels(left), 0, twipsToPixels(width), twipsToPixels(4465));
    list->show();
    list->raise();
}

void frmQuery::setLowerOptionsVisible(bool visible) {
    // Option 13 starts at 480 + 13 * 315 = 4575 twips, below the 4465 that placeList gives a list,
    // so covering is not enough and the lower buttons are hidden outright.
    for (int i = 7; i <= 13; ++i)
        optQ[std::size_t(i)]->setVisible(visible);
}

void frmQuery::showResult(const QueryShown& shown) {
    QListWidget* list = nullptr;
    // The place for lst1 and lst2. All placings share the centre 4700: 1600 + 6200 / 2, 800 + 7800
    // / 2 and 1000 + 7400 / 2. To keep it, move left by half of any change in width.
    int left = 1600, width = 6200;
    switch (shown.list) {
    case ResultList::None: return;
    case ResultList::Lst1: list = lst1; break;
    case ResultList::Lst1Wide:
        list = lst1;
        left = 800;
        width = 7800;
        {
            QFont f = lst1->font(); // regular weight until the window closes
            f.setBold(false);
            lst1->setFont(f);
        }
        break;
    case ResultList::Lst2: list = lst2; break;
    case ResultList::Lst3: list = lst3; left = 1000; width = 7400; break;
    case ResultList::Lst4: list = lst4; left = 1000; width = 7400; break;
    }
    list->clear();
    list->addItems(shown.lines);
    placeList(list, left, width);
    setLowerOptionsVisible(false);
}

// Goes back from a list or the analysis frame to the options. The lists keep their lines, since
// showResult clears a list before filling it. Enabling cmdOk undoes what openAnalysisFrame did.
void frmQuery::cmdOptions_Click() {
    for (QListWidget* l : {lst1, lst2, lst3, lst4})
        l->hide();
    frameICA->hide();
    cmdOk->setEnabled(true);
    setLowerOptionsVisible(true);
}

// --- the income category analysis frame -------------------------------------------------------

void frmQuery::openAnalysisFrame(const AnalysedCategory& category) {
    // These three fields carry the category over to cmdOk2_Click, which builds an AnalysedCategory
    // from them again. ResetQueryState empties them, so it must not run while the frame is in use.
    SearchText = category.name;
    EnteredNumber = category.number;
    PromptText = category.typed;
    for (QListWidget* l : {lst1, lst2, lst3, lst4})
        l->hide();
    frameICA->move(twipsToPixels(2550), frameICA->y());
    frameICA->show();
    frameICA->raise();
    lblCategory->setText(category.name);
    optICA[0]->setFocus();
    // While the frame is open only its own button may start a run; cmdOptions_Click or a printed
    // list turns this one on again.
    cmdOk->setEnabled(false);
    setLowerOptionsVisible(false);
    optDP[1]->show();
    optDP[1]->setEnabled(true);
}

void frmQuery::optICA_Click(int index) {
    ChooseOption(optICA, index);
    // Print and Display exclude each other, so the later setChecked wins. For 0 to 3 both are
    // enabled and Display ends up marked; 4 disables Print and marks Display; 5 disables Display
    // and leaves Print marked.
    const bool print = index != 4;
    optDP[1]->setEnabled(print);
    if (print)
        optDP[1]->setChecked(true);
    const bool display = index != 5;
    optDP[0]->setEnabled(display);
    if (display)
        optDP[0]->setChecked(true);
}

void frmQuery::cmdOk2_Click() {
    const AnalysedCategory category{EnteredNumber, SearchText, PromptText};
    const int option = selectedAnalysis();
    // Options 0 to 3 yield account lists. A printed one leaves nothing to show, so cmdOk is freed
    // here; a displayed one keeps it disabled until cmdOptions_Click.
    if (option >= 0 && option <= 3) {
        const bool print = optDP[1]->isChecked();
        WaitCursor wait;
        frameICA->hide();
        const QueryShown shown = CategoryStatusList(ctx_, category, option, print);
        if (print)
            cmdOk->setEnabled(true);
        else
            showResult(shown);
    } else if (option == 4) {
        WaitCursor wait;
        CategoryStatistics(ctx_, category);
    } else if (option == 5) {
        ClassPaymentAnalysis(ctx_, category, Label1->text().startsWith(QLatin1Char('Q')));
    }
}

void frmQuery::cmdHelp_Click() {
    ShowHelpTopic(ctx_, help::IncomeCategoryAnalysis);
}

// --- double-clicks ------------------------------------------------------------------------------

void frmQuery::lst1_DblClick() {
    QListWidgetItem* item = lst1->currentItem();
    const LineAccount account = StudentOfLine(item ? item->text() : QString());
    if (account.number <= 0)
        return;
    ProgramState& st = ctx_.state;
    st.handOver.SelectedNumber = account.number;
    auto* srd = ctx_.navigator
                    ? qobject_cast<frmSRD*>(ctx_.navigator->window(QStringLiteral("frmSRD")))
                    : nullptr;
    if (!srd || !srd->ShowStudentByNumber(account.number)) {
        RecordNotFoundMessage(ctx_);
        return;
    }
    leaveTo(QStringLiteral("S"));
}

// Serves lst2 and lst3, whose lines may belong to a student or a family. account.family selects
// the record window, and this window is left only if that one could show the number.
void frmQuery::openAccount(const LineAccount& account) {
    ProgramState& st = ctx_.state;
    if (account.number <= 0)
        return;
    st.handOver.SelectedNumber = account.number;
    Navigator* nav = ctx_.navigator;
    if (!account.family) {
        auto* srd = nav ? qobject_cast<frmSRD*>(nav->window(QStringLiteral("frmSRD"))) : nullptr;
        if (!srd || !srd->ShowStudentByNumber(account.number)) {
            RecordNotFoundMessage(ctx_);
            return;
        }
        // Tells leaveTo that a record was just opened, so it skips reading the current one again.
        RecordOpened = -1;
        ResetQueryState();
        leaveTo(QStringLiteral("S"));
        return;
    }
    auto* frd = nav ? qobject_cast<frmFRD*>(nav->window(QStringLiteral("frmFRD"))) : nullptr;
    if (!frd || !frd->ShowFamilyByNumber(account.number)) {
        DataEntryProblem(ctx_, QStringLiteral("There is no Family ") + QString::number(account.number) +
                                   QStringLiteral(".") + st.CrLf +
                                   QStringLiteral("Maybe they have been deleted?"));
        return;
    }
    RecordOpened = -1;
    ResetQueryState();
    leaveTo(QStringLiteral("F"));
}

void frmQuery::lst2_DblClick() {
    if (QListWidgetItem* item = lst2->currentItem())
        openAccount(AccountOfReferenceLine(item->text()));
}

void frmQuery::lst3_DblClick() {
    if (QListWidgetItem* item = lst3->currentItem())
        openAccount(AccountOfMemoLine(item->text()));
}

// --- font and help --------------------------------------------------------------------------

void frmQuery::mnuFonts_Click() {
    auto& p = ctx_.state.print;
    p.PrintJobId = printjob::Queries;
    p.SuggestedFontName = QStringLiteral("Courier  or  Courier New");
    p.SuggestedFontSize = 10;
    if (PrintSupport(ctx_).ChooseFontForPrintJob() == 2) {
        ctx_.dialogs().beep();
        return;
    }
    // The wording matters: Form_Load looks for "Ctrl" in this label, and cmdOk2_Click takes a
    // leading Q as the sign that a font was chosen.
    Label1->setText(QStringLiteral("Query Print Font\nHas Been Selected"));
    optDP[1]->setEnabled(true);
}

void frmQuery::mnuHelp_Click() {
    const QString crlf = ctx_.state.CrLf;
    ctx_.dialogs().message(platform::MessageSpec{
        QStringLiteral("? QUERY ?"),
        QStringLiteral("This QUERY Window will help you find various Income Transactions, "
                       "Charges, information about the status of Income Categories (who has "
                       "paid, who has never been charged, etc.).  It will also list students by "
                       "age, address, number of classes being taken, zip code, etc.") +
            crlf + crlf +
            QStringLiteral("The Reports containing a list of students can be sent to Windows "
                           "Clipboard if you wish.  All Income Analysis reports are automatically "
                           "sent to the Clipboard.") +
            crlf + crlf +
            QStringLiteral("When you open a Report in a Word Processing program (WordPad) "
                           "remember that the Report is in tabular form, so please use Courier New "
                           "to display it.  Otherwise, it will be difficult to read."),
        platform::Icon::None, platform::Buttons::OK, 1, false});
}

// --- leaving ----------------------------------------------------------------------------------

void frmQuery::ResetQueryState() {
    // RecordOpened is left alone, because leaveTo calls this method before it tests that field.
    SearchText.clear();
    PromptText.clear();
    EnteredNumber = 0;
}

void frmQuery::cmdEscape_Click() {
    // With lst1 up, the first Esc only returns to the options and the next one leaves. With
    // another list up, Esc leaves at once.
    if (!lst1->isHidden()) {
        lst1->clear();
        lst1->hide();
        cmdOptions_Click();
        return;
    }
    leaveTo(opener_);
}

void frmQuery::mnuSRD_Click() {
    leaveTo(QStringLiteral("S"));
}

void frmQuery::mnuFRD_Click() {
    leaveTo(QStringLiteral("F"));
}

void frmQuery::mnuMainMenu_Click() {
    leaveTo(QStringLiteral("M"));
}

void frmQuery::leaveTo(const QString& callerCode) {
    if (left_)
        return;
    // Set before the navigator is called, so that a close event arriving from then on is accepted
    // by closeEvent instead of starting a second exit.
    left_ = true;
    ResetQueryState();
    ProgramState& st = ctx_.state;
    // The queries read other records into the shared buffers.
    if (RecordOpened == 0 && callerCode == QLatin1String("F") && st.family.CurrentFamilyRecord > 0)
        GetFamily(st, st.family.CurrentFamilyRecord);
    if (RecordOpened == 0 && callerCode == QLatin1String("S") && st.student.CurrentStudentRecord > 0)
        GetStudent(st, st.student.CurrentStudentRecord);
    hide();
    if (Navigator* nav = ctx_.navigator)
        nav->leaveTo(QStringLiteral("frmQuery"), opener_.isEmpty() ? QStringLiteral("M") : opener_,
                     callerCode);
}

void frmQuery::closeEvent(QCloseEvent* event) {
    if (left_) {
        event->accept();
        return;
    }
    event->ignore();
    leaveTo(opener_);
}

} // namespace bv
