/*
 * Builds and feeds the small controls the record windows share, and decides whether certain other
 * windows may open. The functions that guard a window show their own message or beep before
 * returning false, so the caller only has to stop. TuitionBox remembers the last stored text:
 * attach comes first, stored follows each showing or writing of a record, and leave and
 * beforeWrite put that text back when the rule rejects what the box holds.
 */
#include "records/windows/recordwindowparts.h"

#include "core/access.h"
#include "core/data/lookups.h"
#include "core/data/transactionfile.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "core/windows/clicklabel.h"
#include "records/studentfields.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QStatusBar>

namespace bv {

// Panel number, tip index and array index are the same number, so entry 0 stays null and must be
// skipped by callers. The bar is the panels' parent and deletes them.
std::array<ClickLabel*, 11> BuildStatusPanels(QStatusBar* bar,
                                              const std::array<const char*, 11>& tips,
                                              const std::function<void(int)>& click) {
    std::array<ClickLabel*, 11> panels{};
    bar->setSizeGripEnabled(false);
    // Without a grip the last panel would end on the window's edge, under its frame.
    bar->setContentsMargins(0, 0, 4, 0);
    for (int p = 1; p <= 10; ++p) {
        auto* panel = new ClickLabel(bar);
        panel->setObjectName(QStringLiteral("StatusBar1_%1").arg(p));
        panel->setToolTip(QString::fromLatin1(tips[static_cast<std::size_t>(p)]));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // Room for a short mark or picture; longer texts widen their panel.
        panel->setMinimumWidth(24);
        // click is copied into the lambda, so the caller's function object may go away, but
        // whatever it refers to must live as long as the panels.
        QObject::connect(panel, &ClickLabel::clicked, bar, [click, p] { click(p); });
        bar->addWidget(panel, p == 4 ? 1 : 0);
        panels[static_cast<std::size_t>(p)] = panel;
    }
    return panels;
}

void ShowClock(const AppContext& ctx, QLabel* datePanel, QLabel* timePanel) {
    // One reading serves both panels, so date and time can't come from different sides of
    // midnight.
    const QDateTime now = ctx.clock().now();
    datePanel->setText(legacy::formatDate(now.date(), QStringLiteral("mm/dd/yyyy")));
    timePanel->setText(legacy::formatDateTime(now, QStringLiteral("h:mm AM/PM")));
}

void ShowIncomeDate(const AppContext& ctx, QLabel* label) {
    const QDate income = ctx.state.incomeDate();
    // An invalid date is treated like today's: nothing is shown, and no old text stays behind in
    // the hidden label.
    if (!income.isValid() || income == ctx.clock().today()) {
        label->clear();
        label->hide();
        return;
    }
    label->setText(QStringLiteral("Income Date = ") +
                   legacy::formatDate(income, ctx.state.config.DateFormat));
    label->show();
}

bool TuitionHelpReminder(AppContext& ctx, const HelpTopic& help, const QString& title) {
    // A reference, so the change after No is already in the configuration when SaveConfiguration
    // runs.
    QString& slot5 = ctx.state.config.ConfigOptions[5];
    if (slot5 != QLatin1String("11") && slot5 != QLatin1String("21"))
        return false;
    ctx.dialogs().beep();
    ShowHelpTopic(ctx, help);
    const platform::Answer a = ctx.dialogs().message(platform::MessageSpec{
        title, QStringLiteral("Do you want Brelvano to display that Help Window Reminder again?"),
        platform::Icon::None, platform::Buttons::YesNo});
    if (a == platform::Answer::No) {
        // Only the second digit changes: 11 becomes 10 and 21 becomes 20. Neither passes the test
        // at the top, so the next entry returns false at once.
        slot5 = slot5 == QLatin1String("11") ? QStringLiteral("10") : QStringLiteral("20");
        SaveConfiguration(ctx);
    }
    return true;
}

// Both handlers hold this object's address, so it must live as long as they can be called.
void TuitionBox::attach(QLineEdit* box, ControlHandlers& handlers) {
    box_ = box;
    handlers.takesWhole = [this](const QString& text) { return rule_(text).has_value(); };
    handlers.refused = [this] { refuse(); };
}

void TuitionBox::stored(const QString& text) {
    // Kept in the rule's own form. A text the rule refuses is kept unchanged, so a record that
    // already held one gets the same text back.
    stored_ = rule_(text).value_or(text);
}

bool TuitionBox::leave() {
    if (!box_)
        return true;
    const std::optional<QString> shown = rule_(box_->text());
    if (!shown) {
        refuse();
        return false;
    }
    // Set only when it differs, because setText moves the cursor and clears the undo history.
    if (*shown != box_->text())
        box_->setText(*shown);
    return true;
}

// Read the box only after this call, since its text may just have been replaced.
void TuitionBox::beforeWrite() {
    if (box_ && !rule_(box_->text()))
        refuse();
}

// box_ is used unchecked: leave and beforeWrite test it first, and the refused handler exists only
// after attach.
void TuitionBox::refuse() {
    // The box shows what the message says stays, before the message.
    if (box_->text() != stored_)
        box_->setText(stored_);
    ctx_.dialogs().beep();
    ctx_.dialogs().message(platform::MessageSpec{
        title_,
        QStringLiteral("The tuition must be a figure, such as 45.00 or 1,250.00.") +
            ctx_.state.CrLf + QStringLiteral("The tuition stays as it was."),
        platform::Icon::Exclamation, platform::Buttons::OK});
}

void SetFocusBackground(QLineEdit* box, bool focused) {
    // The normal colour per state, from the style: a box left while the
    // window is being disabled must not keep the disabled colour.
    const QPalette normal = QApplication::palette(box);
    // A copy of the box's own palette, of which only Base changes. The normal colour can't come
    // from here, as it may still be the yellow set earlier.
    QPalette p = box->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base,
                   focused ? QColor(255, 255, 192) : normal.color(group, QPalette::Base));
    box->setPalette(p);
}

void OpenCityPicker(const ProgramState& state, QComboBox* picker, QLineEdit* cityBox) {
    picker->clear();
    for (const auto& [city, postal] : ReadCitiesList(state))
        picker->addItem(CityPickerEntry(city, postal));
    // Filling an empty combo box makes its first entry current, so this must follow the loop. It
    // also changes the edit text, so the city is set afterwards.
    picker->setCurrentIndex(-1);
    picker->setEditText(cityBox->text());
    // These are coordinates in the parent, so picker and city box need the same parent. A box 120
    // wide gets a picker of 200; one of 260 keeps 260.
    const QRect r = cityBox->geometry();
    picker->setGeometry(r.x(), r.y(), std::max(r.width(), 200), r.height());
    picker->show();
    picker->raise();
    picker->setFocus();
}

bool ApportionWindowAvailable(AppContext& ctx) {
    ProgramState& st = ctx.state;
    // Tested first, so the transaction file isn't opened when there are no students.
    if (st.files.StudentCount == 0) {
        ctx.dialogs().beep();
        return false;
    }
    return EnoughTransactions(ctx, QStringLiteral("Income Apportion Window"));
}

bool DialerPortSet(AppContext& ctx) {
    const ProgramState& st = ctx.state;
    // Only the exact text 0 means no port; any other text passes.
    if (st.config.ConfigOptions[12] != QLatin1String("0"))
        return true;
    const QString& crlf = st.CrLf;
    ctx.dialogs().message(platform::MessageSpec{
        QStringLiteral("Configuration Problem"),
        QStringLiteral("You can't use the Brelvano Phone Dialer until you set your Comm Port.") +
            crlf + crlf +
            QStringLiteral("Please do that in the Brelvano Main Window.  Click Configuration,") +
            crlf + QStringLiteral("then the Communication tab."),
        platform::Icon::Critical, platform::Buttons::OK});
    return false;
}

bool MayOpenEftWindow(AppContext& ctx) {
    ProgramState& st = ctx.state;
    // The first check that fails ends the function, so the user sees one message even when several
    // apply.
    if (st.folders.CurrentYear == QLatin1String("0000-00")) {
        ctx.dialogs().message(platform::MessageSpec{
            QStringLiteral("Practice Year Problem"),
            QStringLiteral("The practice year does not have the EFT operation."),
            platform::Icon::None, platform::Buttons::OK});
        return false;
    }
    if (!st.access.CardEftAccess) {
        NoCardAccessMessage(ctx);
        return false;
    }
    if (st.files.StudentCount == 0) {
        NoRecordsMessage(ctx);
        return false;
    }
    return true;
}

bool EnoughTransactions(AppContext& ctx, const QString& title) {
    OpenTransFile(ctx);
    // The count is valid only after the call above. A count of 1 is still refused; 2 is the least
    // that passes.
    if (ctx.state.files.TransactionCount > 1)
        return true;
    ctx.dialogs().message(platform::MessageSpec{
        title, QStringLiteral("You do not have enough Income Transactions to open this Window."),
        platform::Icon::None, platform::Buttons::OK});
    return false;
}

} // namespace bv
