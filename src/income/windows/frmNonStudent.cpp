/*
 * Runs the window for non-student income: it edits the category file and leads to entering,
 * changing or voiding a payment. The window rests with its list disabled and mode_ empty; a menu
 * choice sets the mode, and the mode decides what choosing a line or pressing Save does.
 * RestingState brings it back after a save or a failed lookup. The payment windows are opened
 * through the navigator and come back through ReturnToNonStudentWindow. The transaction to change
 * travels in the shared hand-over state, which is cleared again on failure and on leaving.
 */
#include "income/windows/frmNonStudent.h"

#include "core/data/lookups.h"
#include "core/data/transactionfile.h"
#include "core/files/fileproblem.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "income/nonstudent.h"
#include "income/windows/frmChangeNonStudPay.h"
#include "income/windows/frmNonStudPay.h"
#include "income/windows/postingwindows.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace bv {

namespace {

// These names are the navigator's keys: the same string must serve for registering, opening and
// unloading a window.
const QString WindowName = QStringLiteral("frmNonStudent");
const QString PayWindow = QStringLiteral("frmNonStudPay");
const QString ChangeWindow = QStringLiteral("frmChangeNonStudPay");

} // namespace

void frmNonStudent::registerWith(Navigator& navigator, AppContext& ctx) {
    RegisterLoadedWindow<frmNonStudent>(navigator, ctx, WindowName);
    RegisterLoadedWindow<frmNonStudPay>(navigator, ctx, PayWindow);
    RegisterLoadedWindow<frmChangeNonStudPay>(navigator, ctx, ChangeWindow);
}

// Does nothing without a navigator. The unload stands outside the test for the income window, so
// the payment window goes even when the other is not there.
void ReturnToNonStudentWindow(AppContext& ctx, const QString& windowName) {
    Navigator* nav = ctx.navigator;
    if (!nav)
        return;
    if (QWidget* w = nav->window(WindowName)) {
        // Enabling comes first, since a disabled window takes no keyboard input even when it is
        // active.
        w->setEnabled(true);
        w->show();
        w->raise();
        w->activateWindow();
    }
    nav->unload(windowName);
}

QAction* frmNonStudent::action(const QString& name) const {
    return menus_.action(name);
}

void frmNonStudent::Form_Load() {
    resize(twipsToPixels(6400), twipsToPixels(4600));
    centreOnScreen(this);
    FillList();
    RestingState();
}

// Reads the file anew, so the list shows what is stored. On a read problem the list stays empty,
// and lst1_DblClick then rejects any row, so no category can be picked for editing.
void frmNonStudent::FillList() {
    const QString path = NonStudentCategoryFilePath(ctx_.state);
    categories_ = ReadNonStudentCategoriesOrStart(path);
    lst1->clear();
    if (!categories_.problems.isEmpty()) {
        // Nothing is written back from a file that did not read whole.
        ReportFileProblem(ctx_, QStringLiteral("read the non-student categories from"), path,
                          categories_.problems.join(QStringLiteral("; ")));
        return;
    }
    for (int n = 1; n <= NonStudentCategories::Count; ++n)
        lst1->addItem(NonStudentListLine(categories_, n));
}

// Today's income date shows nothing at all, not an empty box; another date stands
// out in red.
void frmNonStudent::showIncomeDate(const QDate& date, bool isToday) {
    if (isToday) {
        lblIncDate->clear();
        // The style is cleared along with the text: the date can change back to today while the
        // window is open, and the red would otherwise remain.
        lblIncDate->setStyleSheet(QString());
    } else {
        lblIncDate->setText(QStringLiteral("Income Date\n") +
                            legacy::formatDate(date, ctx_.state.config.DateFormat));
        lblIncDate->setStyleSheet(QStringLiteral("background-color: red;"));
    }
}

// --- categories ----------------------------------------------------------------------------

void frmNonStudent::showEditFields(bool on) {
    // The labels run one ahead of the boxes because lblLabel[0] is the heading over the list;
    // lblLabel[1] belongs to the name box and lblLabel[2] to the rate box.
    for (std::size_t i = 0; i < 2; ++i) {
        lblLabel[i + 1]->setVisible(on);
        txtTextBox[i]->setVisible(on);
    }
}

// Puts the window back to where no task is under way: the options can be used, the list and Save
// cannot, and category_ 0 stands for no choice.
void frmNonStudent::RestingState() {
    mnuOptions->setEnabled(true);
    showEditFields(false);
    for (QLineEdit* box : txtTextBox)
        box->clear();
    cmdSave->setEnabled(false);
    lst1->setEnabled(false);
    lblLabel[0]->hide();
    mode_.clear();
    category_ = 0;
}

// Starts creating or changing a category. The options menu is disabled until RestingState, so no
// other task can be begun from it halfway; the ways out are a successful save or leaving the
// window.
void frmNonStudent::mnuCreate_Click() {
    mode_ = QStringLiteral("C");
    lst1->setEnabled(true);
    mnuOptions->setEnabled(false);
    lblLabel[0]->show();
    lst1->setFocus();
}

void frmNonStudent::lst1_DblClick(int row) {
    // The list is disabled at rest, and a choice by keyboard can arrive with row -1 when no line
    // is current; both end here.
    if (!lst1->isEnabled() || row < 0 || row >= lst1->count())
        return;
    for (QLineEdit* box : txtTextBox)
        box->clear();
    category_ = row + 1;
    // While editing, an unused line is as good as a used one, since filling it creates the
    // category. The list stays enabled, so picking another line empties the boxes and moves the
    // edit to that category.
    if (mode_ == QLatin1String("C")) {
        showEditFields(true);
        lblLabel[0]->hide();
        txtTextBox[0]->setFocus();
        cmdSave->setEnabled(true);
        return;
    }
    // In the other mode the line must be an active category. Dashes in its text, looked for from
    // the second character on, mark one that is not.
    if (lst1->item(row)->text().mid(1).contains(QLatin1String("---"))) {
        DataEntryProblem(ctx_, QStringLiteral("That is not a valid, active category."));
        RestingState();
    }
}

void frmNonStudent::cmdSave_Click() {
    if (mode_ != QLatin1String("C"))
        return;
    const QString name = txtTextBox[0]->text();
    const QString rate = txtTextBox[1]->text();
    if (!NonStudentEntryValid(category_, name, rate)) {
        DataEntryProblem(ctx_, QStringLiteral("Those are not valid numbers."));
        return;
    }
    const QString path = NonStudentCategoryFilePath(ctx_.state);
    // The file is read again just before writing, so the new entry is applied to what is stored
    // now and not to the copy loaded with the list. A file that did not read whole is not written
    // back, as that would lose the unread part.
    NonStudentCategories now = ReadNonStudentCategoriesOrStart(path);
    if (!now.problems.isEmpty()) {
        DataEntryProblem(ctx_, QStringLiteral("NSIC.DAT could not be read, so nothing was saved."));
        return;
    }
    ApplyNonStudentEntry(now, category_, name, rate);
    QString error;
    // When the write fails, the mode, the category and the typed text are kept, so Save can be
    // pressed again.
    if (!WriteNonStudentCategories(path, now, &error)) {
        ReportFileProblem(ctx_, QStringLiteral("write"), path, error);
        return;
    }
    FillList();
    RestingState();
}

// --- payments ------------------------------------------------------------------------------

void frmNonStudent::mnuEnterPay_Click() {
    if (Navigator* nav = ctx_.navigator)
        nav->open(this, PayWindow, ctx_.state.handOver.CallerCode);
}

void frmNonStudent::mnuChangePay_Click() {
    ProgramState& st = ctx_.state;
    OpenTransFile(ctx_);
    const auto answer = ctx_.dialogs().input(platform::FigureInput(
        QStringLiteral("Change / Void What Transaction"),
        QStringLiteral("Enter the Number of the Non-Student income transaction which you want to "
                       "change or void.")));
    const NonStudentTransaction found = FindNonStudentTransaction(ctx_, answer);
    // The number is handed over before the result is examined. The Found case opens the change
    // window with it in place, while the cases that break out of the switch set it back to 0
    // below.
    st.handOver.HandOverValue = found.number;
    switch (found.result) {
    case NonStudentLookup::Nothing:
        return;
    case NonStudentLookup::Found:
        // With this mode the list can be used but cmdSave_Click returns at once, because it
        // accepts the create mode alone.
        mode_ = QStringLiteral("H");
        lst1->setEnabled(true);
        if (Navigator* nav = ctx_.navigator)
            nav->open(this, ChangeWindow, st.handOver.CallerCode);
        return;
    case NonStudentLookup::NotFound:
        DataEntryProblem(ctx_, QStringLiteral("Can not find that income transaction."));
        break;
    case NonStudentLookup::NotNonStudent:
        DataEntryProblem(ctx_, QStringLiteral("That is not a non-student income transaction."));
        break;
    case NonStudentLookup::Unreadable:
        break; // reported
    }
    st.handOver.HandOverValue = 0;
    RestingState();
}

// --- income date ---------------------------------------------------------------------------

void frmNonStudent::mnuPostingDate_Click() {
    AskPostingDate(ctx_); // every window that shows the date follows the change
}

void frmNonStudent::lblIncDate_DblClick() {
    mnuPostingDate_Click();
}

// --- leaving -------------------------------------------------------------------------------

void frmNonStudent::btnEsc_Click() {
    if (leaving_)
        return;
    leaving_ = true;
    lst1->clear();
    categories_ = NonStudentCategories();
    category_ = 0;
    mode_.clear();
    ctx_.state.handOver.HandOverValue = 0;
    hide();
    if (Navigator* nav = ctx_.navigator) {
        // The caller is brought back before the unload, which concerns this very window and
        // therefore stands last.
        nav->returnToCaller(QStringLiteral("M"));
        nav->unload(WindowName);
    }
}

// The event is always ignored, so Qt does not close the window by itself; it is hidden and
// unloaded by the navigator instead.
void frmNonStudent::closeEvent(QCloseEvent* event) {
    // The close box leaves as Esc does.
    event->ignore();
    btnEsc_Click();
}

} // namespace bv
