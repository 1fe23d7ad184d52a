/*
 * Collects a range of class numbers, a year and a starting month, and appends class dates to each
 * class in the range through AppendClassDatesToClasses. The constructor lays out and wires the
 * controls; cmdPrint_Click checks the range, then the month, then the year, and starts the work
 * only when all three pass. The Esc button, the Esc shortcut and a successful run all leave
 * through cmdCancel_Click, which gives the opener back to the user. The closed_ flag, shared with
 * closeEvent, keeps that from happening twice.
 */
#include "records/windows/frmGlobalDates.h"

#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "core/windows/windowtables.h"
#include "core/windows/entryboxes.h"
#include "records/attendance.h"
#include "records/classdata.h"
#include "records/windows/monthlist.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

namespace bv {

// The window has no Qt parent, so the opener neither owns nor deletes it. It deletes itself on
// closing and must therefore be created with new. opener_ is a plain pointer: it may be null, but
// otherwise has to live as long as this window.
frmGlobalDates::frmGlobalDates(AppContext& ctx, QWidget* opener)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ctx_(ctx), opener_(opener) {
    setObjectName(QStringLiteral("frmGlobalDates"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Add Class Dates Globally"));
    resizeInTwips(this, 4400, 3645);
    events_ = new ControlEvents(this, ctx_);

    auto* heading = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("What Classes?"));
    heading->setGeometry(rectInTwips(240, 120, 1800, 260));
    MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("From:"))->setGeometry(rectInTwips(240, 420, 800, 260));
    MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("To:"))->setGeometry(rectInTwips(1140, 420, 800, 260));
    txtFrom = MakeTextBox(this, QStringLiteral("txtFrom"), QStringLiteral(" From What Class? "));
    txtFrom->setGeometry(rectInTwips(240, 700, 800, 330));
    txtTo = MakeTextBox(this, QStringLiteral("txtTo"), QStringLiteral(" To What Class? "));
    txtTo->setGeometry(rectInTwips(1140, 700, 800, 330));
    // The maximum is the class count at the moment the window is built; cmdPrint_Click reads the
    // count again for its own check.
    Label4 = MakeLabel(this, QStringLiteral("Label4"),
                       QStringLiteral("(Max: ") + QString::number(ctx.state.files.ClassCount) +
                           QStringLiteral(")"));
    Label4->setGeometry(rectInTwips(240, 1100, 1800, 260));
    MakeLabel(this, QStringLiteral("Label5"), QStringLiteral("Year:"))->setGeometry(rectInTwips(240, 1500, 800, 260));
    txtYear = MakeTextBox(this, QStringLiteral("txtYear"), QStringLiteral(" The Calendar Year Of The Months "));
    txtYear->setGeometry(rectInTwips(240, 1780, 800, 330));
    txtYear->setText(QString::number(ctx.clock().today().year()));

    MakeLabel(this, QStringLiteral("Label6"), QStringLiteral("Select The First Month"))
        ->setGeometry(rectInTwips(2200, 120, 2000, 260));
    MakeLabel(this, QStringLiteral("Label7"), QStringLiteral(" Month:"))->setGeometry(rectInTwips(2200, 420, 800, 260));
    lstMonths = MakeMonthList(this, QStringLiteral(" Scroll Then Click To Select A Starting Month "));
    lstMonths->setGeometry(rectInTwips(3000, 420, 800, 1700));
    events_->attach(lstMonths, MonthListKeys(lstMonths, [this] { focusNextChild(); }));

    cmdPrint = MakeButton(this, QStringLiteral("cmdPrint"), QStringLiteral("O&k"),
                          QStringLiteral(" Accept The Entries "), [this] { cmdPrint_Click(); });
    cmdPrint->setGeometry(rectInTwips(600, 2500, 1300, 450));
    cmdCancel = MakeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Esc"),
                           QStringLiteral("Close Window"), [this] { cmdCancel_Click(); });
    cmdCancel->setGeometry(rectInTwips(2400, 2500, 1300, 450));
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdCancel_Click(); });

    for (QLineEdit* field : {txtFrom, txtTo, txtYear}) {
        // No focus event has come yet, so the resting colours are set by hand once.
        paintField(field, false);
        // Class numbers and a year: a paste is taken only when it is a number.
        events_->attach(field, NumberBox(ctx_, windowTitle(),
                                         {.gotFocus = [this, field] { paintField(field, true); },
                                          .lostFocus = [this, field] { paintField(field, false); },
                                          .keyPress = [this](int c) {
                                              // 13 is the Enter key: it moves to the next control
                                              // as Tab would. Every other key returns false and is
                                              // left to the box.
                                              if (c != 13)
                                                  return false;
                                              focusNextChild();
                                              return true;
                                          }}));
    }
    centreOnScreen(this);
}

// Red on pale yellow marks the box being typed in, dark green on white the others. The field's own
// palette is taken and changed, so its other colours stay as they were.
void frmGlobalDates::paintField(QLineEdit* field, bool entered) {
    QPalette p = field->palette();
    p.setColor(QPalette::Base, entered ? QColor(0xFF, 0xFF, 0xC0) : QColor(Qt::white));
    p.setColor(QPalette::Text, entered ? QColor(Qt::red) : QColor(0, 0x40, 0));
    field->setPalette(p);
}

void frmGlobalDates::cmdPrint_Click() {
    ProgramState& st = ctx_.state;
    const int count = st.files.ClassCount;
    const int from = int(legacy::Val(txtFrom->text()));
    const int to = int(legacy::Val(txtTo->text()));
    // After this test and the next, 1 <= from <= to <= count holds. With 40 classes, 5 to 3 and 41
    // to 45 both stop here, while 38 to 41 passes and is stopped by the TO test. With no classes
    // at all, every range is refused here.
    if (from < 1 || to < from || from > count) {
        DataEntryProblem(ctx_, QStringLiteral("The FROM WHAT CLASS is not a valid number."));
        return;
    }
    if (to > count) {
        DataEntryProblem(ctx_, QStringLiteral("The TO WHAT CLASS is not a valid number."));
        return;
    }
    const int month = ChosenMonth(lstMonths);
    if (month < 1) {
        NoMonthChosenMessage(ctx_);
        return;
    }
    const int year = int(legacy::Val(txtYear->text()));
    // Both limits are themselves accepted: 1753 and 9998 pass, 1752 and 9999 do not.
    if (year < 1753 || year > 9998) {
        DataEntryProblem(ctx_, QStringLiteral("The Year is not a valid number."));
        return;
    }
    // The month is left in the shared hand-over state as well as being passed as an argument
    // below.
    st.handOver.HandOverValue = month;
    bool done = false;
    {
        // The inner block ends the wait cursor and the busy guard before the completion message
        // waits for the user.
        WaitCursor wait;
        BusyGuard busy(ctx_.busy);
        LoadClassCount(st);
        done = AppendClassDatesToClasses(ctx_, from, to, year, month);
    }
    // The window stays open with its entries when the append did not finish, and this method adds
    // no message of its own.
    if (!done)
        return;
    OperationCompleteMessage(ctx_);
    cmdCancel_Click();
}

void frmGlobalDates::cmdCancel_Click() {
    if (closed_)
        return;
    // Set before close(), because closeEvent runs inside that call and accepts the event only when
    // the flag is already true.
    closed_ = true;
    if (opener_) {
        // The opener is enabled before it is activated, as a disabled window cannot take the
        // keyboard.
        opener_->setEnabled(true);
        opener_->activateWindow();
    }
    close();
}

void frmGlobalDates::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        event->ignore();
        cmdCancel_Click();
        return;
    }
    event->accept();
}

} // namespace bv
