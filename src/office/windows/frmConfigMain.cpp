/*
 * Runs the configuration window, whose numbered tabs each show a group of settings. Form_Load
 * fills the boxes and records their values as saved; later, tabEdited compares the boxes with that
 * record. Moving to another tab or closing goes through settleTab, which has an edit saved,
 * dropped or kept open before control moves on. Save buttons and settleTab share saveTab, so both
 * refresh the record in the same way. The flags closing_ and ended_ stop handlers that are still
 * reached while the window is going away or the program is ending.
 */
#include "office/windows/frmConfigMain.h"

#include "core/access.h"
#include "office/configoptions.h"
#include "core/windows/clicklabel.h"
#include "office/windows/frmMainMenu.h"
#include "core/windows/frmPassWord.h"
#include "core/messages.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/tabrows.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/unsavededit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>

namespace bv {

namespace {

const QColor DarkRed(128, 0, 0);
const QColor DarkGreen(0, 128, 0);
const QColor DarkBlue(0, 0, 128);
const QColor Blue(0, 0, 255);

} // namespace

frmConfigMain::frmConfigMain(AppContext& ctx, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(ctx) {
    setObjectName(QStringLiteral("frmConfigMain"));
    setWindowTitle(QStringLiteral("Brelvano Configuration Options"));
    events_ = new ControlEvents(this, ctx_);
    buildControls();
    // Connects to TabStrip1 straight away, so it must follow the building of the controls.
    connectHandlers();
}

void frmConfigMain::registerWith(Navigator& navigator, AppContext& ctx,
                                 std::function<void()> endProgram) {
    navigator.registerWindow(QStringLiteral("frmConfigMain"), [&ctx, endProgram] {
        auto* w = new frmConfigMain(ctx);
        // Connected before Form_Load, so an end of the program raised from loading onwards is
        // heard. The callback is copied into the lambda and may be empty.
        QObject::connect(w, &frmConfigMain::programEnd, w, [endProgram] {
            if (endProgram)
                endProgram();
        });
        w->Form_Load();
        return w;
    });
}

void frmConfigMain::connectHandlers() {
    // The strip counts from 0 and the tabs from 1, so index 12 is tab 13. The comparison with
    // currentTab_ leaves a click on the current tab to the second connection.
    connect(TabStrip1, &TabRows::currentChanged, this, [this](int index) {
        if (index >= 0 && index + 1 != currentTab_)
            TabStrip1_Click(index + 1);
    });
    // A click on the tab that is current already: the scale tabs show their values again.
    connect(TabStrip1, &TabRows::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index + 1 == currentTab_)
            TabStrip1_Click(index + 1);
    });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &frmConfigMain::Command1_Click);
    // The tabs by keyboard, as a tabbed dialog moves between them.
    auto step = [this](int by) {
        const int n = TabStrip1->count();
        // Adding n keeps the remainder from going negative: with 5 tabs, one step back from 0
        // gives (0 - 1 + 5) % 5 = 4. Changing the index raises currentChanged, so the keyboard
        // meets the same checks as the mouse.
        TabStrip1->setCurrentIndex((TabStrip1->currentIndex() + by + n) % n);
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated,
            this, [step] { step(1); });
    // X names the keys of Ctrl+Shift+Tab so (its key is Backtab with Shift
    // held, and no shortcut of Shift with Backtab matches it there); where the
    // key comes as it is, it is Ctrl+Shift+Backtab.
    auto* back = new QShortcut(this);
    back->setKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    connect(back, &QShortcut::activated, this, [step] { step(-1); });
}

// --- load ---------------------------------------------------------------------

void frmConfigMain::Form_Load() {
    const ConfigState& c = ctx_.state.config;
    const auto& o = c.ConfigOptions;
    txtCity->setText(c.DefaultCity);
    txtState->setText(c.DefaultState);
    txtZip->setText(o[2] == QLatin1String("0") ? QStringLiteral("--") : o[2]);
    txtPicturePath->setText(o[8]);
    txtCommPort->setText(o[12].trimmed());
    // The three labels share one string, ten characters each: the second is characters 10 to 19. A
    // string that is too short gives a shorter or empty label.
    for (int k = 0; k < 3; ++k)
        txtPhoneLabel[static_cast<std::size_t>(k)]->setText(o[13].mid(k * 10, 10));
    (IsVistaTheme(c) ? optVista : optStandard)->setChecked(true);
    lblCreditBalances->setText(CreditBalanceStatus(c));
    lblPayAssist->setText(PayAssistStatus(c));
    chkCopies->setChecked(IsCopiesPromptOff(c));
    chkCopies->setToolTip(CopiesPromptTip(c));
    (AllianceAchChosen(c) ? optAch : optSps)->setChecked(true);
    lblApportion->setText(WithChangeHint(ApportionStatus(c)));
    lblReceipt->setText(WithChangeHint(ReceiptStatus(c)));
    lblFamilyShare->setText(WithChangeHint(FamilyShareStatus(c)));
    lblClassList->setText(WithChangeHint(ClassListStatus(c)));
    lblAccessLevel->setText(WithChangeHint(AccessLevelStatus(ctx_.state.access.AccessLevel)));
    loadMailTab();
    // Runs after the boxes are filled, so that loading does not count as an edit. Tabs 10, 16 and
    // 17 are filled again when opened and then record their values anew.
    for (int tab = 1; tab <= TabCount; ++tab)
        markSaved(tab);

    frames->setCurrentWidget(FrameConfig[1]);
    currentTab_ = 1;
    {
        // Without the blocker, setting the index could start TabStrip1_Click in the middle of
        // loading.
        const QSignalBlocker block(TabStrip1);
        TabStrip1->setCurrentIndex(0);
    }
    // Inside a 1024 x 768 screen, and tall enough for the rows the tabs take
    // at that width and the tallest frame.
    const int width = std::min(900, std::max(sizeHint().width(), 760));
    resize(width, std::max(600, layout()->totalHeightForWidth(width)));
    centreOnScreen(this);
    // Must follow the centring, as it shifts the window a little left of the position found there.
    move(x() - twipsToPixels(30), y());
}

// --- tabs -----------------------------------------------------------------------

void frmConfigMain::TabStrip1_Click(int tab) {
    // Takes a tab number from 1. The tab being left is settled first, then access is checked, then
    // rates are read, and only then does the frame change, so a refusal at an earlier step leaves
    // currentTab_ as it was.
    if (closing_ || ended_ || tab < 1 || tab > TabCount)
        return;
    if (tab != currentTab_ && !settleTab(currentTab_)) {
        // The strip has already moved on, so it is put back; blocked signals keep this from being
        // taken for another change of tab.
        const QSignalBlocker block(TabStrip1);
        TabStrip1->setCurrentIndex(currentTab_ - 1);
        return;
    }
    // Tested again because settling can ask a question and move the focus, and the handlers run
    // meanwhile may close the window or end the program.
    if (closing_ || ended_)
        return;
    if (TabStrip1->currentIndex() != tab - 1) {
        const QSignalBlocker block(TabStrip1);
        TabStrip1->setCurrentIndex(tab - 1);
    }
    // Without the needed access the whole window is asked to close, not just the tab.
    if ((tab == 13 || tab == 14 || tab == 16) &&
        !requireAccess(ctx_, Operation::ConfigurationLevel2Tab)) {
        FrameConfig[static_cast<std::size_t>(tab)]->hide();
        Command1_Click();
        return;
    }
    // Stands before the return for the current tab, so that a click on it reads the rates again.
    // Tab 16 is scale 1 and tab 17 is scale 2.
    if (tab == 16 || tab == 17) {
        showScale(tab - 15);
        if (ended_)
            return;
    }
    if (tab == currentTab_)
        return;
    frames->setCurrentWidget(FrameConfig[static_cast<std::size_t>(tab)]);
    currentTab_ = tab;
    // The level may have changed since loading, through the password button, so it is read afresh.
    if (tab == 5)
        lblAccessLevel->setText(WithChangeHint(AccessLevelStatus(ctx_.state.access.AccessLevel)));
    if (tab == 10) {
        const SkipEMailChecks checks = SkipEMailChecksFor(ctx_.state.config.ConfigOptions[15]);
        chkSkipLabels->setChecked(checks.labels);
        chkSkipStatements->setChecked(checks.statements);
        // The checks were just set from the stored option; recording them keeps that from looking
        // like an edit.
        markSaved(10);
    }
    lblSettingsStay->show();
}

void frmConfigMain::showScale(int scale) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    Flow flow = Flow::Continue;
    if (scale == 1)
        flow = Scale1ShowCurrentValues(ctx_);
    else
        Scale2ShowCurrentValues(ctx_);
    // Override cursors are stacked, so each one set needs one restore; it is done before the
    // program can be ended below.
    QGuiApplication::restoreOverrideCursor();
    const ScaleValues rates = ScaleRatesInMemory(ctx_.state.tuition, scale);
    const auto boxes = scaleBoxes(scale);
    for (int i = 0; i < 14; ++i)
        boxes[static_cast<std::size_t>(i)]->setText(ScaleRateText(rates[static_cast<std::size_t>(i)]));
    // The reverse of tab - 15: scale 1 is recorded under tab 16.
    markSaved(15 + scale);
    endProgram(flow);
}

void frmConfigMain::Command1_Click() {
    if (closing_)
        return;
    // The current tab first: only it can hold an edit, as leaving a tab asks.
    if (!ended_) {
        // An unsettled edit stops the close here and the window stays open and usable.
        if (!settleTab(currentTab_))
            return;
        for (int tab = 1; tab <= TabCount; ++tab) {
            if (tab != currentTab_ && !settleTab(tab))
                return;
        }
    }
    if (closing_ || ended_)
        return;
    // Set before hiding, because hiding can take the focus from a box, and box_LostFocus does
    // nothing once this is true.
    closing_ = true;
    setEnabled(false);
    hide();
    if (Navigator* nav = ctx_.navigator) {
        nav->returnToCaller(QStringLiteral("M"));
        nav->unload(QStringLiteral("frmConfigMain"));
    } else {
        // Deletion waits for the event loop, so the handler now running can finish on a live
        // object.
        deleteLater();
    }
}

void frmConfigMain::closeEvent(QCloseEvent* event) {
    // The close box is first refused and sent through Command1_Click, so unsaved edits are asked
    // about. Only a close that comes once closing_ is set is accepted.
    if (!closing_) {
        event->ignore();
        Command1_Click();
        return;
    }
    event->accept();
}

void frmConfigMain::endProgram(Flow flow) {
    if (flow != Flow::EndProgram || ended_)
        return;
    // Set before the signal, so that handlers run by it already see the ending, and a second call
    // does not emit again.
    ended_ = true;
    emit programEnd();
}

// --- the general tabs -------------------------------------------------------------

void frmConfigMain::cmdDefaults_Click() {
    saveTab(1);
}

void frmConfigMain::cmdApportion_Click() {
    ToggleApportionPrompt(ctx_);
    lblApportion->setText(WithChangeHint(ApportionStatus(ctx_.state.config)));
}

void frmConfigMain::cmdReceipt_Click() {
    ToggleReceiptPrompt(ctx_);
    lblReceipt->setText(WithChangeHint(ReceiptStatus(ctx_.state.config)));
}

void frmConfigMain::cmdFamilyShare_Click() {
    // The toggle may leave the option as it was; the label is rewritten only when the value
    // differs.
    const QString before = ctx_.state.config.ConfigOptions[5];
    ToggleFamilyShare(ctx_);
    if (ctx_.state.config.ConfigOptions[5] != before)
        lblFamilyShare->setText(WithChangeHint(FamilyShareStatus(ctx_.state.config)));
}

void frmConfigMain::cmdChangePassword_Click() {
    // Stays null when there is no navigator or no main menu window to take the picture from.
    QWidget* picture = nullptr;
    if (ctx_.navigator) {
        if (auto* main = qobject_cast<frmMainMenu*>(
                ctx_.navigator->window(QStringLiteral("frmMainMenu"))))
            picture = main->Image1;
    }
    if (ShowLogin(ctx_, picture, this) == Flow::EndProgram) {
        endProgram(Flow::EndProgram);
        return;
    }
    if (currentTab_ == 5)
        lblAccessLevel->setText(WithChangeHint(AccessLevelStatus(ctx_.state.access.AccessLevel)));
}

void frmConfigMain::cmdCardPassword_Click() {
    if (!requireAccess(ctx_, Operation::CardPasswordLevel))
        return;
    // A separate flag is needed because the derivation may yield no password; testing the value
    // alone would then repeat it on each click.
    if (!cardPasswordDerived_) {
        cardPassword_ = DeriveCardEftPassword(ctx_);
        cardPasswordDerived_ = true;
    }
    if (!ctx_.state.config.CardPasswordShown && cardPassword_)
        ShowCardEftPasswordOnce(ctx_, *cardPassword_);
    txtCCPassWord->clear();
    txtCCPassWord->show();
    txtCCPassWord->setFocus(Qt::OtherFocusReason);
}

void frmConfigMain::txtCCPassWord_LostFocus() {
    // An entry is handled once: after that the box is hidden, and later focus losses end here.
    if (txtCCPassWord->isHidden() || closing_)
        return;
    // Read before the box is cleared, so the check below gets the entry while the box no longer
    // holds it.
    const QString entry = txtCCPassWord->text();
    txtCCPassWord->clear();
    txtCCPassWord->hide();
    CheckCardEftEntry(ctx_, entry, cardPassword_);
    // The window is asked to close whatever came of the check.
    Command1_Click();
}

void frmConfigMain::cmdPicturePath_Click() {
    saveTab(6);
}

void frmConfigMain::cmdClassList_Click() {
    ToggleClassListSetting(ctx_);
    lblClassList->setText(WithChangeHint(ClassListStatus(ctx_.state.config)));
}

void frmConfigMain::cmdFonts_Click() {
    RestoreFontReminders(ctx_);
}

void frmConfigMain::chkCopies_Click() {
    if (SetCopiesPromptOff(ctx_, chkCopies->isChecked()))
        chkCopies->setToolTip(CopiesPromptTip(ctx_.state.config));
}

void frmConfigMain::cmdSkipSave_Click() {
    saveTab(10);
}

void frmConfigMain::cmdCommSave_Click() {
    saveTab(11);
}

void frmConfigMain::cmdPhoneLabels_Click() {
    saveTab(12);
}

void frmConfigMain::cmdEftSave_Click() {
    saveTab(14);
}

void frmConfigMain::cmdPayAssist_Click() {
    TogglePayAssist(ctx_);
    lblPayAssist->setText(PayAssistStatus(ctx_.state.config));
}

void frmConfigMain::cmdCreditYes_Click() {
    // The argument is the reverse of the button: Yes passes false and No passes true.
    SaveCreditBalances(ctx_, false);
    lblCreditBalances->setText(CreditBalanceStatus(ctx_.state.config));
}

void frmConfigMain::cmdCreditNo_Click() {
    SaveCreditBalances(ctx_, true);
    lblCreditBalances->setText(CreditBalanceStatus(ctx_.state.config));
}

void frmConfigMain::cmdThemeSave_Click() {
    saveTab(19);
}

// --- edits not saved ------------------------------------------------------------------

QList<QWidget*> frmConfigMain::tabEdits(int tab) const {
    // The boxes whose values a tab saves as a group. Their order is the order of the recorded
    // values, so tabValues and setTabValues must both go through this list. A box left out would
    // not be asked about when the tab is left.
    switch (tab) {
    case 1:
        return {txtCity, txtState, txtZip};
    case 6:
        return {txtPicturePath};
    case 10:
        return {chkSkipLabels, chkSkipStatements};
    case 11:
        return {txtCommPort};
    case 12:
        return {txtPhoneLabel[0], txtPhoneLabel[1], txtPhoneLabel[2]};
    case 13:
        return {txtEMailAddress, txtEMailSMTPServer, txtPort, chkServerAuthentication,
                txtEMailAccountName, txtEMailPassword, chkOptionFlags, txtPOPServer,
                txtPopPort, chkAPOP, txtMaxEMails, txtPauseTime, txtReplyTo};
    case 14:
        return {optSps, optAch};
    case 16:
    case 17: {
        QList<QWidget*> out;
        for (QLineEdit* b : scaleBoxes(tab - 15))
            out << b;
        return out;
    }
    case 19:
        return {optStandard, optVista};
    default: // the other tabs save on each click
        return {};
    }
}

QStringList frmConfigMain::tabValues(int tab) const {
    QStringList out;
    // Text boxes give their text, check boxes and radio buttons "1" or "0". On tab 14 with optAch
    // chosen, the result is "0", "1".
    for (QWidget* w : tabEdits(tab)) {
        if (auto* box = qobject_cast<QLineEdit*>(w))
            out << box->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            out << (b->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return out;
}

void frmConfigMain::setTabValues(int tab, const QStringList& values) {
    const QList<QWidget*> edits = tabEdits(tab);
    // Stops at the shorter of the two lists, so a tab with no recorded values is left unchanged.
    for (qsizetype i = 0; i < edits.size() && i < values.size(); ++i) {
        const bool on = values[i] == QLatin1String("1");
        if (auto* box = qobject_cast<QLineEdit*>(edits[i]))
            box->setText(values[i]);
        else if (auto* c = qobject_cast<QCheckBox*>(edits[i]))
            c->setChecked(on);
        else if (auto* r = qobject_cast<QRadioButton*>(edits[i]); r && on)
            r->setChecked(true); // the other of the pair clears itself
    }
}

void frmConfigMain::markSaved(int tab) {
    // The tab number is the index itself, so savedValues_ must have a place for TabCount.
    savedValues_[static_cast<std::size_t>(tab)] = tabValues(tab);
}

bool frmConfigMain::tabEdited(int tab) const {
    return tabValues(tab) != savedValues_[static_cast<std::size_t>(tab)];
}

bool frmConfigMain::saveTab(int tab) {
    // True means the caller may go on. After a failed save the record is left alone, so the tab
    // still counts as edited.
    bool saved = false;
    switch (tab) {
    case 1:
        saved = SaveRegistrationDefaults(ctx_, txtCity->text(), txtState->text(), txtZip->text());
        break;
    case 6:
        saved = SavePicturePath(ctx_, txtPicturePath->text());
        break;
    case 10:
        saved = SaveSkipEMailAddresses(ctx_, chkSkipLabels->isChecked(),
                                       chkSkipStatements->isChecked());
        break;
    case 11:
        saved = SaveCommPort(ctx_, txtCommPort->text());
        break;
    case 12:
        saved = SavePhoneLabels(ctx_, txtPhoneLabel[0]->text(), txtPhoneLabel[1]->text(),
                                txtPhoneLabel[2]->text());
        break;
    case 13:
        saved = saveMailTab();
        break;
    case 14:
        saved = SaveEftProcessor(ctx_, optAch->isChecked());
        break;
    case 16:
    case 17:
        // A saved scale ends the program; the window stays until it does.
        cmdScaleSave_Click(tab - 15);
        return false;
    case 19:
        saved = SaveTheme(ctx_, optVista->isChecked());
        break;
    default:
        // Tabs without grouped boxes have nothing waiting to be saved.
        return true;
    }
    if (saved)
        markSaved(tab);
    return saved;
}

// Returns true when nothing unsaved remains on the tab, and false when the user must stay on it.
bool frmConfigMain::settleTab(int tab) {
    if (!tabEdited(tab))
        return true;
    // A box being typed in gets its leave rules first, as a click on Save would give it.
    if (tab == currentTab_ && boxes_.contains(focusWidget())) {
        // Moving the focus runs box_LostFocus, which may rewrite the text; if that brings back the
        // recorded value, there is nothing to ask.
        TabStrip1->setFocus(Qt::OtherFocusReason);
        if (!tabEdited(tab))
            return true;
    }
    const QString what = TabStrip1->tabText(tab - 1) + QStringLiteral(" setting");
    // The save is passed as a callback, so it runs only if the question calls for it. A scale
    // tab's saveTab returns false even after saving, as the program is then ending.
    if (!SettleUnsavedEdit(ctx_, QStringLiteral("Setting Not Saved"), what,
                           [this, tab] { return saveTab(tab); }))
        return false;
    if (tabEdited(tab)) // No: the boxes show what is on file again
        setTabValues(tab, savedValues_[static_cast<std::size_t>(tab)]);
    return true;
}

// --- the tuition scales -------------------------------------------------------------

std::array<QLineEdit*, 14> frmConfigMain::scaleBoxes(int scale) const {
    // Puts the boxes of a scale in the order in which rates and texts are copied by index. Scale 2
    // is hourly boxes 1 to 14. Scale 1 is student boxes 1 to 7 and then family boxes 2 to 8:
    // position 9 is family box 9 - 7 + 2 = 4.
    std::array<QLineEdit*, 14> out{};
    for (int i = 0; i < 14; ++i) {
        if (scale == 2)
            out[static_cast<std::size_t>(i)] = txtTuitionHourly[static_cast<std::size_t>(i + 1)];
        else
            out[static_cast<std::size_t>(i)] =
                i < 7 ? txtTuitionStudAmntPerClass[static_cast<std::size_t>(i + 1)]
                      : txtTuitionFamAmntPerClass[static_cast<std::size_t>(i - 7 + 2)];
    }
    return out;
}

ScaleTexts frmConfigMain::scaleTexts(int scale) const {
    ScaleTexts out;
    const auto boxes = scaleBoxes(scale);
    for (std::size_t i = 0; i < 14; ++i)
        out[i] = boxes[i]->text();
    return out;
}

void frmConfigMain::cmdScaleSave_Click(int scale) {
    const auto boxes = scaleBoxes(scale);
    // Nothing a box's leave would refuse reaches the file.
    const ScaleTexts texts = CleanRateTexts(ctx_, scaleTexts(scale));
    // The cleaned texts go back into the boxes, so that what is shown matches what is handed to
    // the save, even if the save does not go through.
    for (std::size_t i = 0; i < 14; ++i)
        boxes[i]->setText(texts[i]);
    if (SaveTuitionScale(ctx_, scale, texts) != ScaleSave::Saved)
        return;
    // Shows the rates as they are now held in memory, in the display format, rather than as typed.
    const ScaleValues rates = ScaleRatesInMemory(ctx_.state.tuition, scale);
    for (std::size_t i = 0; i < 14; ++i)
        boxes[i]->setText(ScaleRateText(rates[i]));
    TuitionScaleSavedMessage(ctx_);
    // Comes after the message, since ending the program may leave no window to show it.
    endProgram(Flow::EndProgram);
}

void frmConfigMain::cmdScaleClear_Click(int scale) {
    // Empties only the boxes; the stored scale stays until a save, and leaving the tab asks about
    // the change.
    for (QLineEdit* b : scaleBoxes(scale))
        b->clear();
}

void frmConfigMain::cmdScaleDelete_Click(int scale) {
    if (!DeleteTuitionScale(ctx_, scale))
        return;
    for (QLineEdit* b : scaleBoxes(scale))
        b->setText(QStringLiteral("0.00"));
    // The zeros stand for the deleted scale, so they become the recorded values and are not asked
    // about.
    markSaved(15 + scale);
}

void frmConfigMain::cmdScalePrint_Click(int scale) {
    // Scale 2 prints from the texts now in the boxes, saved or not; scale 1 is printed without
    // them.
    if (scale == 1)
        PrintTuitionScale1(ctx_);
    else
        PrintTuitionScale2(ctx_, scaleTexts(2));
}

// --- the text boxes -------------------------------------------------------------------

void frmConfigMain::setBoxColours(QLineEdit* box, bool focused) {
    // A box that was not registered gets a default BoxInfo.
    const BoxInfo info = boxes_.value(box);
    QPalette p = box->palette();
    if (focused) {
        p.setColor(QPalette::Base, DarkRed);
        p.setColor(QPalette::Text, Qt::white);
    } else {
        p.setColor(QPalette::Base, Qt::white);
        // Away from the focus, the comm port is dark blue, hourly rates are blue and the other
        // boxes dark green.
        const bool blue = info.commPort || (info.rate && info.column == RateColumn::Hourly);
        p.setColor(QPalette::Text, info.commPort ? DarkBlue : blue ? Blue : DarkGreen);
    }
    box->setPalette(p);
}

void frmConfigMain::rateBox_LostFocus(QLineEdit* box) {
    const BoxInfo info = boxes_.value(box);
    QString previous;
    // The box above is passed to the leave rules. Student boxes start at 1 and family boxes at 2,
    // so the first with a predecessor are 2 and 3; student box 4 gets the text of box 3, and
    // hourly boxes get an empty text.
    if (info.column == RateColumn::Student && info.n > 1)
        previous = txtTuitionStudAmntPerClass[static_cast<std::size_t>(info.n - 1)]->text();
    if (info.column == RateColumn::Family && info.n >= 3)
        previous = txtTuitionFamAmntPerClass[static_cast<std::size_t>(info.n - 1)]->text();
    setBoxColours(box, false);
    const RateLeave r = LeaveRateBox(ctx_, info.column, info.n, box->text(), previous);
    box->setText(r.text);
    // The help buttons are indexed by scale: hourly rates belong to scale 2, student and family
    // rates to scale 1.
    if (r.toHelp)
        cmdScaleHelp[info.column == RateColumn::Hourly ? 2 : 1]->setFocus(Qt::OtherFocusReason);
}

void frmConfigMain::box_GotFocus(QLineEdit* box) {
    setBoxColours(box, true);
}

void frmConfigMain::box_LostFocus(QLineEdit* box) {
    if (closing_)
        return;
    if (box == txtCCPassWord) {
        // Colours are reset first, because the handler that follows can close the window.
        setBoxColours(box, false);
        txtCCPassWord_LostFocus();
    } else if (boxes_.value(box).rate) {
        rateBox_LostFocus(box);
    } else if (boxes_.value(box).mail) {
        setBoxColours(box, false);
        mailBox_LostFocus(box);
    } else {
        setBoxColours(box, false);
    }
}

bool frmConfigMain::box_KeyPress(QLineEdit* box, int charCode) {
    // 13 is the carriage return; other keys are reported as not handled.
    if (charCode != 13)
        return false;
    if (boxes_.value(box).rate)
        setBoxColours(box, false);
    // Enter moves on as Tab does, so the box being left goes through its usual leave rules.
    focusNextPrevChild(true);
    // A box the leave rules answered with a message is entered while the window
    // is inactive: it shows its focus colours all the same.
    if (auto* next = qobject_cast<QLineEdit*>(focusWidget()); next && boxes_.contains(next))
        setBoxColours(next, true);
    return true;
}

} // namespace bv
