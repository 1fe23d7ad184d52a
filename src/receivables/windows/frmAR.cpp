/*
 * Drives the receivables window from a chosen operation to its run and back to the caller. A menu
 * entry stores a code in ARModeCode_ and opens either the category frame directly or the class
 * picker first; Ok then looks that code up in operations_ and runs what SetOperation put there.
 * The list operations fill lst1, and a double-click on one of its lines opens the student's or
 * family's record window. Esc undoes one open list at a time before it leaves, while the close box
 * leaves at once; both end in leaveTo, which clears the window's state before handing over to the
 * navigator.
 */
#include "receivables/windows/frmAR.h"

#include "core/data/lookups.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/clickhere.h"
#include "core/windows/frmNudge.h"
#include "core/windows/navigator.h"
#include "receivables/statementsettings.h"
#include "receivables/windows/frmConfiguration.h"
#include "records/classdata.h"
#include "records/windows/frmFRD.h"
#include "records/windows/frmSRD.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace bv {

namespace {

const QString WindowName = QStringLiteral("frmAR");

} // namespace

// The stored factory keeps ctx by reference, so ctx has to outlive the registration. Form_Load
// runs before the window is returned, so the navigator receives it with its categories and title
// already set.
void frmAR::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(WindowName, [&ctx] {
        auto* w = new frmAR(ctx);
        w->Form_Load();
        return w;
    });
}

QAction* frmAR::action(const QString& name) const {
    return menus_.action(name);
}

QMenu* frmAR::menu(const QString& name) const {
    return menus_.menu(name);
}

// A second call with the same code replaces the earlier operation, as QHash::insert keeps one
// value per key.
void frmAR::SetOperation(const QString& code, std::function<void()> run) {
    operations_.insert(code, std::move(run));
}

// --- load ---------------------------------------------------------------------------------

void frmAR::Form_Load() {
    ProgramState& st = ctx_.state;
    resizeInTwips(this, 9600, 6900);
    centreOnScreen(this, -150);
    setWindowTitle(QStringLiteral("Accounts Receivable for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);

    // A file that did not read whole leaves every category box disabled.
    categories_ = ReadReceivableCategories(ctx_);
    // Categories are numbered from 1, so slot 0 of chkCat, captions and inUse stands for no
    // category.
    for (int n = 1; n <= ReceivableCategoryCount; ++n) {
        QCheckBox* box = chkCat[std::size_t(n)];
        QString caption = categories_.captions[std::size_t(n)];
        // Qt takes a single ampersand in a check box text as a shortcut mark, so "Books & Music"
        // is set as "Books && Music" to show one. The replacement works on a copy, and categories_
        // keeps the plain caption.
        box->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        box->setEnabled(categories_.readable && categories_.inUse[std::size_t(n)]);
    }
    // The frame starts disabled; ChooseOperation or a click on lblClickHere enables it once there
    // is an operation for the categories to serve.
    Frame2->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{lst1, lblARTitle, lblTotal, lstClasses,
                                                      lblClickHere, chkMailingLabels})
        w->hide();

    // Only an empty date is filled in, so a statement date already in the shared configuration
    // survives reopening the window.
    if (st.config.StatementDate.isEmpty())
        st.config.StatementDate = TodayStatementDate(ctx_);
}

void frmAR::colourCategoryCaptions(const QColor& colour) {
    for (std::size_t n = 1; n <= 20; ++n) {
        QPalette p = chkCat[n]->palette();
        p.setColor(QPalette::WindowText, colour);
        chkCat[n]->setPalette(p);
    }
}

// Slot 0 has no box and stays false, so the result can be indexed by category number directly.
CategoryChecks frmAR::checkedCategories() const {
    CategoryChecks checked{};
    for (std::size_t n = 1; n <= 20; ++n)
        checked[n] = chkCat[n]->isChecked();
    return checked;
}

// --- the frame of categories and the operations --------------------------------------------

void frmAR::SetCategoryFrame(bool on) {
    // Turning the frame off hides it but leaves its enabled state alone. In both directions lst1
    // is emptied and its title hidden, so an operation must call this before it fills the list,
    // not after.
    Frame2->setVisible(on);
    for (QPushButton* b : {cmdOk, cmdCancel, cmdHelp})
        b->setVisible(on);
    if (on)
        Frame2->setEnabled(true);
    lst1->clear();
    lblARTitle->hide();
    colourCategoryCaptions(QColor(0, 64, 0));
}

void frmAR::ChooseOperation(const QString& code) {
    ARModeCode_ = code;
    SetCategoryFrame(true);
    // This has to follow SetCategoryFrame, which paints the captions in the usual colour and would
    // undo it.
    if (code == QLatin1String("DM"))
        colourCategoryCaptions(QColor(7, 38, 2));
    chkAllCat->setFocus(); // the categories are the next step
}

void frmAR::ChooseClassOperation(const QString& code, const QString& caption, const QString& tip) {
    ARModeCode_ = code;
    // The number of an earlier choice is dropped, and the frame stays disabled until
    // lblClickHere_Click has set a new one.
    SelectedClassNumber_ = 0;
    lblClickHere->setText(caption);
    lblClickHere->setToolTip(tip);
    Frame2->setEnabled(false);
    FillClassPicker();
}

void frmAR::FillClassPicker() {
    ProgramState& st = ctx_.state;
    lstClasses->clear();
    lstClasses->show();
    lblClickHere->show();
    const QList<ClassRecord> classes = ReadClasses(st);
    // The count in the shared state is refreshed together with the list, so both come from the
    // same reading of the classes.
    st.files.ClassCount = int(classes.size());
    lstClasses->addItems(
        ARClassPickerLines(classes, legacy::Val(st.config.ConfigOptions[6]) == 1.0));
    GiveListTheKeys(lstClasses);
}

void frmAR::lblClickHere_Click() {
    // Class 0 would match every empty class slot: a class must be chosen.
    if (lstClasses->isHidden() ||
        !ClickHereHasLines(ctx_, lstClasses, QStringLiteral("class")))
        return;
    // The check above has to come first, since first() needs a non-empty selection. Hiding the
    // list keeps its selection, which the class operations read again when Ok runs them.
    SelectedClassNumber_ = PickerClassNumber(lstClasses->selectedItems().first()->text());
    lstClasses->hide();
    lblClickHere->hide();
    // This shows the same controls as SetCategoryFrame(true), but does not clear lst1 or hide its
    // title.
    Frame2->show();
    Frame2->setEnabled(true);
    for (QPushButton* b : {cmdOk, cmdCancel, cmdHelp})
        b->show();
    colourCategoryCaptions(QColor(0, 64, 0));
    chkAllCat->setFocus(); // the categories are the next step
}

void frmAR::chkAllCat_Click() {
    const bool on = chkAllCat->isChecked();
    // isEnabledTo(Frame2) asks for the box's own state and leaves a disabled frame out of account.
    // With isEnabled() every box would count as disabled while the frame is, and nothing would be
    // ticked.
    for (std::size_t n = 1; n <= 20; ++n)
        if (chkCat[n]->isEnabledTo(Frame2)) // categories not in use keep their state
            chkCat[n]->setChecked(on);
}

void frmAR::cmdOk_Click() {
    const CategoryChecks checked = checkedCategories();
    // The search starts after slot 0, which belongs to no category. Without a tick the frame stays
    // open and the code is kept, so the user can tick a box and press Ok again.
    if (std::none_of(checked.begin() + 1, checked.end(), [](bool b) { return b; })) {
        const QString crlf = ctx_.state.CrLf;
        DataEntryProblem(ctx_,
                         QStringLiteral("When printing/E-Mailing statements or printing") + crlf +
                             QStringLiteral("an AR list, you must select at least one") + crlf +
                             QStringLiteral("category for BVW to check balances.") + crlf +
                             QStringLiteral("Otherwise, it will not know what balance") + crlf +
                             QStringLiteral("or balances it should look for."));
        return;
    }
    const QString code = ARModeCode_;
    // "EM" leaves the category frame on screen and the list title unchanged; the other codes hide
    // the frame before their operation runs.
    if (code != QLatin1String("EM")) {
        Frame2->hide();
        ListTitle_ = QStringLiteral("Accounts Receivable");
        // "YS" runs with a fixed set of options: boxes 0, 1, 3 and 4 on, box 2 off, and all five
        // locked. Boxes 5 and 6 are not touched.
        if (code == QLatin1String("YS")) {
            for (std::size_t i : {0u, 1u, 3u, 4u})
                chkBox[i]->setChecked(true);
            chkBox[2]->setChecked(false);
            for (std::size_t i = 0; i <= 4; ++i)
                chkBox[i]->setEnabled(false);
        }
    }
    // An unknown code gives an empty function and nothing is run. The function is a copy, so the
    // operation may change operations_ while it runs.
    const auto run = operations_.value(code);
    if (run)
        run();
}

void frmAR::cmdCancel_Click() {
    // The ticks and ARModeCode_ stay as they were; the next menu choice sets a new code.
    SetCategoryFrame(false);
}

// --- menus ---------------------------------------------------------------------------------

void frmAR::hideListsAndPanels() {
    // Opening a menu abandons the operation chosen before, so an entry must be chosen again to set
    // a code.
    ARModeCode_.clear();
    lst1->clear();
    lst1->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{lblARTitle, lblTotal, lstHistory, lblClickHere,
                                                      lstClasses, frameWhatStudents, Frame1,
                                                      cmdOk2, lblStatementDate})
        w->hide();
    for (std::size_t i = 0; i <= 3; ++i)
        chkBox[i]->hide();
}

void frmAR::mnuMasterARList_Opening() {
    hideListsAndPanels();
}

void frmAR::mnuClassARList_Opening() {
    hideListsAndPanels();
    // Unlike the master list, a class list needs a class first, so categories still on screen are
    // locked until one is picked.
    Frame2->setEnabled(false);
}

void frmAR::mnuGoTo_Opening() {
    frameWhatStudents->hide();
    lblStatementDate->hide();
    lst1->hide();
    lstHistory->hide();
    Navigator* nav = ctx_.navigator;
    // Each entry is available only while its record window is registered; without a navigator both
    // are disabled.
    action(QStringLiteral("mnuSRD"))->setEnabled(nav && nav->isRegistered(QStringLiteral("frmSRD")));
    action(QStringLiteral("mnuFRD"))->setEnabled(nav && nav->isRegistered(QStringLiteral("frmFRD")));
}

void frmAR::mnuStatementConfiguration_Click() {
    // The window is locked while the configuration is open, and the callback below is what unlocks
    // it again.
    setEnabled(false);
    // The callback may run after this window is gone, so it holds a QPointer, which turns null
    // when the window is destroyed, and not a bare this.
    QPointer<frmAR> self(this);
    configuration_ = new frmConfiguration(ctx_, [self] {
        if (!self)
            return;
        self->setEnabled(true);
        // The date is read again here because it may have been changed while the configuration was
        // open.
        self->lblStatementDate->setText(QStringLiteral("Statement Date: ") +
                                        FormatTypedDate(self->ctx_.state,
                                                        self->ctx_.state.config.StatementDate));
        self->activateWindow();
    });
    configuration_->Form_Load();
    configuration_->show();
    configuration_->raise();
    configuration_->activateWindow();
}

void frmAR::mnuFind_Click() {
    FindStudent(ctx_);
}

void frmAR::mnuPrintAdjustment_Click() {
    frmNudge::open(ctx_, this, QStringLiteral("AR"));
}

void frmAR::showHelp(int first, int last, const QString& title, int topTwips) {
    ShowHelpTopic(ctx_, first, last, title, topTwips);
}

// --- leaving -------------------------------------------------------------------------------

void frmAR::ResetARWindow() {
    // Forgets the choice in progress but not the categories or the registered operations. PrintTab
    // lies in the shared state, so this reset reaches beyond the window.
    ARModeCode_.clear();
    ListTitle_.clear();
    AccountKind_.clear();
    SelectedClassNumber_ = 0;
    lookup_ = NumberLookup{};
    ctx_.state.print.PrintTab = 0;
}

void frmAR::leaveTo(const QString& target) {
    if (leaving_)
        return;
    // Set before anything is closed, so that a second request to leave or a close event arriving
    // during the steps below does nothing.
    leaving_ = true;
    ResetARWindow();
    // The pointer is null when no configuration window exists or the last one has been destroyed.
    if (configuration_)
        configuration_->close();
    const QString opener = ctx_.state.handOver.CallerCode;
    if (Navigator* nav = ctx_.navigator)
        nav->leaveTo(WindowName, opener, target);
    else
        hide();
}

void frmAR::cmdEsc_Click() {
    if (!chkMailingLabels->isHidden())
        chkMailingLabels->hide();
    StepBackOrLeave();
}

// Takes one step per call. With the history open over a list, the first Esc hides the history, the
// second clears and hides the list, and the third leaves the window.
void frmAR::StepBackOrLeave() {
    if (!lstHistory->isHidden()) {
        lstHistory->hide();
        return;
    }
    // Hiding this entry does not count as a step; the same call goes on to the list or to leaving.
    if (QAction* edit = action(QStringLiteral("mnuEditTheList")); edit->isVisible())
        edit->setVisible(false);
    if (!lst1->isHidden()) {
        ARModeCode_.clear();
        lst1->clear();
        lst1->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{lblARTitle, lblTotal, Frame1, cmdOk2})
            w->hide();
        for (std::size_t i = 0; i <= 3; ++i)
            chkBox[i]->hide();
        return;
    }
    const QString code = ctx_.state.handOver.CallerCode;
    // Only "S" and "F" lead back to their caller. Any other CallerCode, an empty one included,
    // goes to "M".
    leaveTo(code == QLatin1String("S") || code == QLatin1String("F") ? code : QStringLiteral("M"));
}

void frmAR::mnuSRD_Click() {
    leaveTo(QStringLiteral("S"));
}

void frmAR::mnuFRD_Click() {
    leaveTo(QStringLiteral("F"));
}

void frmAR::mnuMainWindow_Click() {
    leaveTo(QStringLiteral("M"));
}

// The event is ignored in every case, so Qt does not close the window itself and leaveTo decides
// what happens to it. Open lists are not stepped through first.
void frmAR::closeEvent(QCloseEvent* event) {
    // The close box leaves as Esc does from the empty window.
    event->ignore();
    if (leaving_)
        return;
    const QString code = ctx_.state.handOver.CallerCode;
    leaveTo(code == QLatin1String("S") || code == QLatin1String("F") ? code : QStringLiteral("M"));
}

// --- back to an account of a list ------------------------------------------------------------

void frmAR::lst1_DblClick(int row) {
    QListWidgetItem* item = lst1->item(row);
    if (!item)
        return;
    ProgramState& st = ctx_.state;
    Navigator* nav = ctx_.navigator;
    // The account is read back from the text of the line, so the format of the list lines and
    // ParseARListLine must change together.
    const ARListAccount account = ParseARListLine(item->text());
    QWidget* shown = nullptr;
    // A student number must be above 0, while a family number need only differ from 0. So 'F' with
    // -3 is looked up, but 'S' with -3 ends in the last branch and does nothing, like a line
    // without an account.
    if (account.kind == QLatin1Char('S') && account.number > 0) {
        // SelectedNumber is set before the record window is asked for, and it stays set when the
        // record is not found.
        st.handOver.SelectedNumber = account.number;
        // By the record position of the number, never by a name another name contains.
        auto* srd = nav ? qobject_cast<frmSRD*>(nav->window(QStringLiteral("frmSRD"))) : nullptr;
        if (!srd || !srd->ShowStudentByNumber(account.number)) {
            RecordNotFoundMessage(ctx_);
            return;
        }
        shown = srd;
    } else if (account.kind == QLatin1Char('F') && account.number != 0) {
        st.handOver.SelectedNumber = account.number;
        auto* frd = nav ? qobject_cast<frmFRD*>(nav->window(QStringLiteral("frmFRD"))) : nullptr;
        if (!frd || !frd->ShowFamilyByNumber(account.number)) {
            DataEntryProblem(ctx_, QStringLiteral("There is no Family ") +
                                       QString::number(account.number) + QLatin1Char('.') +
                                       st.CrLf + QStringLiteral("Maybe they have been deleted?"));
            return;
        }
        shown = frd;
    } else {
        return;
    }
    // The receivables window stays open beneath the record window.
    shown->setEnabled(true);
    shown->show();
    shown->raise();
    shown->activateWindow();
}

} // namespace bv
