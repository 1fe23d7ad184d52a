#include "office/reminders.h"
#include "office/windows/frmMainMenu.h"

#include "core/windows/clicklabel.h"

#include <QApplication>
#include <QTimer>

namespace bv {

namespace {

enum class AlarmLook { Set, Off, Rung };

void showAlarm(ClickLabel* label, AlarmLook look, const QString& text) {
    QFont f = label->font();
    f.setUnderline(look == AlarmLook::Set);
    if (look != AlarmLook::Rung)
        f.setBold(look == AlarmLook::Set);
    label->setFont(f);
    if (look != AlarmLook::Rung) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, look == AlarmLook::Set ? QColor(0, 160, 0) : QColor(0, 100, 0));
        label->setPalette(p);
    }
    label->setText(text);
}

// The system-modal kind of box: once it is on screen it is raised and the
// window manager is asked to draw the user's attention to it. Its flags are
// left alone: changing them hides a box, and a hidden box ends at once.
void KeepNextBoxOnTop() {
    QTimer::singleShot(0, qApp, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        box->raise();
        box->activateWindow();
        QApplication::alert(box);
    });
}

} // namespace

void frmMainMenu::mnuAlarmClock_Click() {
    QTime& alarm = ctx_.state.mainWindow.AlarmTime;
    const QString& crlf = ctx_.state.CrLf;
    const auto answer = ctx_.dialogs().input(platform::InputSpec{
        QStringLiteral("Brelvano Alarm Clock"),
        QStringLiteral("Enter the time you want the Alarm Clock to go off.") + crlf + crlf +
            QStringLiteral("Use the 24 hour clock!") + crlf + crlf +
            QStringLiteral("Click Cancel for no alarm time."),
        alarm.isNull() ? QString() : AlarmTimeText(alarm)});
    if (answer && !answer->isEmpty()) {
        if (const auto time = ParseAlarmTime(*answer)) {
            alarm = *time;
            showAlarm(lblAlarmSet, AlarmLook::Set, AlarmSetText(alarm));
            return;
        }
        ctx_.dialogs().message(QStringLiteral("Brelvano Alarm Time Problem"),
                               QStringLiteral("The time you entered was not valid."));
    }
    alarm = QTime();
    showAlarm(lblAlarmSet, AlarmLook::Off, QStringLiteral("Brelvano Alarm Clock is Off"));
}

void frmMainMenu::RingAlarm() {
    QTime& alarm = ctx_.state.mainWindow.AlarmTime;
    const QTime now = ctx_.clock().now().time();
    if (alarm.isNull() || !AlarmDue(alarm, now))
        return;
    ctx_.dialogs().beep();
    // Off before the box: the timer goes on ticking while it is shown.
    alarm = QTime();
    showAlarm(lblAlarmSet, AlarmLook::Rung, QStringLiteral("Brelvano Alarm Clock Off"));
    KeepNextBoxOnTop();
    ctx_.dialogs().message(QStringLiteral("Brelvano Alarm Time"), AlarmRingText(now),
                           platform::Icon::Critical);
}

} // namespace bv
