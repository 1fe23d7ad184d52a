/*
 * Carries out the commands for making a new year and for moving records and balances into it. For
 * a transfer, mnuTransfer_Click asks for the two years, keeps them in years_ and shows the option
 * boxes; chkOption_Click keeps the ticks compatible, and cmdOk_Click runs the ticked options in a
 * fixed order. An empty years_.oldFolder means that no transfer is ready, and ResetWindow brings
 * the window back to that state. Balances are moved at once, without the option boxes. The Esc
 * button and the close box both end in leave, which acts once.
 */
#include "office/windows/frmNewYear.h"

#include "core/data/familyfile.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/messagebox.h"
#include "core/windows/centring.h"
#include "core/windows/navigator.h"
#include "core/windows/waitcursor.h"
#include "office/windows/leavetomain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

namespace bv {

void frmNewYear::registerWith(Navigator& navigator, AppContext& ctx,
                              std::function<void()> endProgram) {
    // The factory keeps a reference to ctx, which must outlive the registration, and its own copy
    // of endProgram for each window it makes.
    navigator.registerWindow(QStringLiteral("frmNewYear"), [&ctx, endProgram] {
        return new frmNewYear(ctx, endProgram);
    });
}

void frmNewYear::Form_Load() {
    resizeInTwips(this, 6600, 4900);
    centreOnScreen(this, 200);
    hideOptions(false);
}

// Only what is visible changes: the ticks and years_ stay, so hiding the options does not forget
// the transfer. ResetWindow does that.
void frmNewYear::hideOptions(bool emptyLabels) {
    fraOptions->hide();
    Line1->hide();
    lblFrom->hide();
    lblTo->hide();
    if (emptyLabels) {
        lblFrom->clear();
        lblTo->clear();
    }
}

void frmNewYear::ResetWindow() {
    hideOptions(true);
    for (int i : {1, 2, 4, 5, 6})
        chkOption[static_cast<std::size_t>(i)]->setChecked(false);
    // With the old folder empty, cmdOk_Click returns without doing anything until
    // mnuTransfer_Click has stored years again.
    years_.oldFolder.clear();
    years_.newFolder.clear();
}

// --- making a year -----------------------------------------------------------------------

void frmNewYear::mnuNewYear_Click() {
    // Declared outside the block so that the result outlives the wait cursor, and the messages
    // below are shown after the cursor object is gone.
    MadeYear made;
    {
        WaitCursor wait(false);
        made = MakeNewYear(ctx_);
        if (made.outcome == YearMaking::Made) {
            wait.set();
            // Location 1 of the current year is current now: its files are
            // opened, and the record windows made again on them.
            ProgramState& st = ctx_.state;
            // The order matters: postings are recovered before the student file is opened, and the
            // student numbers are loaded only once it is open. An EndProgram from the first call
            // skips the second.
            if (RecoverPostings(ctx_) == Flow::EndProgram ||
                OpenStudentFile(ctx_) == Flow::EndProgram) {
                // Calling an empty std::function throws, so it is tested first.
                if (endProgram_)
                    endProgram_();
                return;
            }
            LoadStudentNumbers(st);
            if (OpenFamilyFile(ctx_) == Flow::EndProgram) {
                if (endProgram_)
                    endProgram_();
                return;
            }
            if (Navigator* nav = ctx_.navigator) {
                nav->reloadHidden(QStringLiteral("frmSRD"));
                nav->reloadHidden(QStringLiteral("frmFRD"));
            }
            emit st.yearOrLocationChanged();
        }
    }
    if (made.outcome == YearMaking::Made)
        NewYearMadeMessage(ctx_, made.name);
    // Nothing leaves the window open for another try; any other outcome, not just Made, closes it.
    if (made.outcome != YearMaking::Nothing)
        cmdEsc_Click();
}

// --- the transfer options ----------------------------------------------------------------

void frmNewYear::OptionsWarning() {
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("New Year Options - IMPORTANT WARNING!"),
        QStringLiteral("You must use these Appendix J Options BEFORE you enter any data in your "
                       "new year.  If you have already entered some new students, or families you "
                       "can NOT now go back and use an Appendix J Option!  These options assume "
                       "that there is NO DATA in your new year!") +
            CrLf + CrLf +
            QStringLiteral("Also, note that you must be in your OLD year to transfer data.") +
            CrLf + CrLf +
            QStringLiteral("We strongly recommend that you include Option 7.  That will transfer "
                           "your AP Names, Cities List, and Tuition Options as well as your Income "
                           "and Expense Category Names."),
        Icon::Exclamation, Buttons::OK});
}

void frmNewYear::mnuTransfer_Click() {
    OptionsWarning();
    bool refused = false;
    QString from;
    const auto years = AskTransferYears(ctx_, QStringLiteral("transfer some files"), &refused, &from);
    // The old year may be known even when no pair of years comes back, so its label is set before
    // that check.
    if (!from.isEmpty()) {
        lblFrom->setText(QStringLiteral("From: ") + from);
        lblFrom->show();
    }
    // A refusal clears the window; ending without years for another reason leaves the ticks and
    // years_ as they were.
    if (!years) {
        if (refused)
            ResetWindow();
        return;
    }
    years_ = *years;
    fraOptions->show();
    Line1->show();
    lblTo->setText(QStringLiteral("To: ") + years_.to);
    lblTo->show();
}

void frmNewYear::chkOption_Click(int option) {
    auto uncheck = [this](std::initializer_list<int> options) {
        for (int i : options)
            chkOption[static_cast<std::size_t>(i)]->setChecked(false);
    };
    const bool marked = chkOption[static_cast<std::size_t>(option)]->isChecked();
    // Option 1 excludes 2, 4, 5 and 6, and option 6 also excludes 4 and 5, while 3 and 7 go with
    // everything. With 2 and 4 ticked, ticking 6 clears 4 and keeps 2; ticking 1 then clears both
    // 2 and 6.
    switch (option) {
    case 1:
        if (marked)
            uncheck({2, 4, 5, 6});
        break;
    case 2:
        // No test of marked is needed: 1 and 2 are never ticked together, so unticking 2 finds 1
        // already clear.
        uncheck({1});
        break;
    case 4:
    case 5:
        if (marked)
            uncheck({1, 6});
        break;
    case 6:
        if (marked)
            uncheck({1, 4, 5});
        break;
    default:
        break;
    }
}

void frmNewYear::cmdOk_Click() {
    if (years_.oldFolder.isEmpty())
        return;
    TransferChoices choices;
    OptionHooks hooks;
    hooks.beforeSelecting = [this] { hideOptions(false); };
    const TransferYears years = years_;
    // Employees go first, then the rest in number order. With 3, 5 and 7 ticked, a Stopped from 5
    // means that 7 is not run, but the window stays open and is reset; Failed closes it at once.
    for (int option : {3, 1, 2, 4, 5, 6, 7}) {
        if (!chkOption[static_cast<std::size_t>(option)]->isChecked())
            continue;
        const OptionRun run = RunTransferOption(ctx_, years, option, choices, hooks);
        if (run == OptionRun::Failed) {
            cmdEsc_Click();
            return;
        }
        if (run == OptionRun::Stopped)
            break;
    }
    ResetWindow();
}

void frmNewYear::cmdCancel_Click() {
    hideOptions(true);
}

// --- balances ----------------------------------------------------------------------------

void frmNewYear::mnuTransferBalances_Click() {
    // The years are kept in a local variable, so a transfer already prepared in years_ is not
    // redirected by moving balances.
    bool refused = false;
    const auto years = AskTransferYears(ctx_, QStringLiteral("transfer balances"), &refused);
    if (!years) {
        if (refused)
            ResetWindow();
        return;
    }
    TransferBalances(ctx_, *years);
}

// --- leaving -----------------------------------------------------------------------------

void frmNewYear::cmdEsc_Click() {
    leave();
}

void frmNewYear::leave() {
    if (leaving_)
        return;
    // Set before the call, so that a close event arriving while the window is being left does not
    // start leaving again.
    leaving_ = true;
    LeaveToMainWindow(ctx_, this, QStringLiteral("frmNewYear"));
}

void frmNewYear::closeEvent(QCloseEvent* event) {
    leave();
    event->accept();
}

} // namespace bv
