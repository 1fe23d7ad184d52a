#include "core/windows/frmSelectDate.h"

#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/navigator.h"
#include "platform/dialogs.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bv {

frmSelectDate::frmSelectDate(AppContext& ctx, QWidget* opener, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx),
      opener_(opener) {
    setObjectName(QStringLiteral("frmSelectDate"));
    setWindowTitle(QStringLiteral("Select Income Date"));

    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setToolTip(QStringLiteral(" Click The Income Date "));
    // Names of months and days in English, and no typing in the machine's date form:
    // typed dates are read here, in the system's fixed forms.
    MonthView1->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    MonthView1->setFirstDayOfWeek(Qt::Sunday);
    MonthView1->setDateEditEnabled(false);
    // It opens on the income date in force (today until a day is picked), so
    // that Save, which keeps the day shown, keeps that date unless another is chosen.
    const QDate inForce =
        ctx.state.incomeDate().isValid() ? ctx.state.incomeDate() : ctx.clock().today();
    MonthView1->setSelectedDate(inForce);
    MonthView1->setCurrentPage(inForce.year(), inForce.month());
    MonthView1->installEventFilter(this);
    for (QWidget* child : MonthView1->findChildren<QWidget*>())
        child->installEventFilter(this);
    MonthView1->setFocus();
    // The day the arrow keys (or Home, End, Page Up, Page Down) move to is taken
    // as a click takes it; the focus stays on the calendar for the next key.
    connect(MonthView1, &QCalendarWidget::selectionChanged, this,
            [this] { takeDate(MonthView1->selectedDate()); });
    connect(MonthView1, &QCalendarWidget::clicked, this,
            [this](const QDate& d) { MonthView1_DateClick(d); });
    // Enter or a double click on a day picks it, as a click does.
    connect(MonthView1, &QCalendarWidget::activated, this,
            [this](const QDate& d) { MonthView1_DateClick(d); });

    lblTyped = new QLabel(this);
    lblTyped->setObjectName(QStringLiteral("lblTyped"));
    lblTyped->hide();

    OKButton = new QPushButton(QStringLiteral("&Save"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setToolTip(QStringLiteral(" Click To Accept The Date Clicked "));
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    CancelButton = new QPushButton(QStringLiteral("Esc"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setToolTip(QStringLiteral(" Close Window - Make Inc Date = Today "));
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { CancelButton_Click(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MonthView1);
    layout->addWidget(lblTyped);
    layout->addLayout(buttons);
}

frmSelectDate* frmSelectDate::open(AppContext& ctx, QWidget* opener,
                                   const QString& dateCallerCode) {
    ctx.state.handOver.DateCallerCode = dateCallerCode;
    if (opener)
        opener->setEnabled(false);
    auto* w = new frmSelectDate(ctx, opener);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void frmSelectDate::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(QStringLiteral("frmSelectDate"), [&ctx] {
        auto* w = new frmSelectDate(ctx);
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
}

void frmSelectDate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    centreOnScreen(this);
}

void frmSelectDate::takeDate(const QDate& date) {
    if (date.isValid())
        ctx_.state.setIncomeDate(date);
}

void frmSelectDate::MonthView1_DateClick(const QDate& date) {
    if (!date.isValid())
        return;
    // The day clicked is the day the calendar shows as chosen.
    MonthView1->setSelectedDate(date);
    takeDate(date);
    OKButton->setFocus();
}

// Save keeps the day the calendar shows, however it came there.
void frmSelectDate::OKButton_Click() {
    takeDate(MonthView1->selectedDate());
    leave();
}

void frmSelectDate::CancelButton_Click() {
    ctx_.state.setIncomeDate(ctx_.clock().today());
    leave();
}

void frmSelectDate::leave() {
    leaving_ = true;
    handBack();
    close();
}

// The opener is enabled again whoever it is: a window left disabled could never be used.
void frmSelectDate::handBack() {
    if (opener_)
        opener_->setEnabled(true);
    else if (ctx_.navigator)
        ctx_.navigator->enableCaller(ctx_.state.handOver.DateCallerCode);
}

// A window manager may give the window a close box all the same: it closes as Esc.
void frmSelectDate::closeEvent(QCloseEvent* event) {
    if (!leaving_) {
        ctx_.state.setIncomeDate(ctx_.clock().today());
        handBack();
    }
    QWidget::closeEvent(event);
}

// Typing a date on the calendar: the characters gather under it and Enter reads
// them in the system's fixed forms ("Sep 02 2024", "9/2/2024", ...).
void frmSelectDate::typedKey(QKeyEvent* event, bool* handled) {
    *handled = false;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (typed_.isEmpty())
            return;
        *handled = true;
        const auto date = legacy::parseDate(typed_.trimmed());
        typed_.clear();
        lblTyped->clear();
        lblTyped->hide();
        if (!date || !date->isValid()) {
            ctx_.dialogs().beep();
            return;
        }
        MonthView1->setSelectedDate(*date);
        MonthView1->setCurrentPage(date->year(), date->month());
        MonthView1_DateClick(*date);
        return;
    }
    if (key == Qt::Key_Backspace && !typed_.isEmpty()) {
        *handled = true;
        typed_.chop(1);
    } else {
        const QString text = event->text();
        // Alt+letter carries its letter on X: an access key, never a typed one.
        if (text.size() != 1 || !text.at(0).isPrint() ||
            event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return;
        const QChar c = text.at(0);
        // Letters start a month name; digits, blanks and separators go on a date.
        if (typed_.isEmpty() && !c.isLetterOrNumber())
            return;
        if (!(c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('/') ||
              c == QLatin1Char('-') || c == QLatin1Char(',')))
            return;
        *handled = true;
        typed_ += c;
    }
    lblTyped->setText(typed_);
    lblTyped->setVisible(!typed_.isEmpty());
}

bool frmSelectDate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            CancelButton_Click();
            return true;
        }
        bool handled = false;
        typedKey(key, &handled);
        if (handled)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace bv
