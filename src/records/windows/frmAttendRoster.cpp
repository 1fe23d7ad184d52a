/*
 * Takes the user through two steps in one window: choosing classes in a list, then setting the
 * options for printing their attendance rosters. The constructor builds both steps on top of each
 * other, and Form_Load fills the class list and hides the second step. Label5_Click swaps the list
 * for the options, but the hidden list keeps its selection, which cmdPrint_Click reads back
 * through selectedClasses. Leaving by button, Esc key or close box runs through cmdCancel_Click,
 * which wakes the lists window and unloads this one.
 */
#include "records/windows/frmAttendRoster.h"

#include "core/helptopics.h"
#include "core/messages.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/clickhere.h"
#include "core/windows/controlevents.h"
#include "core/windows/frmNudge.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/wholeentries.h"
#include "core/windows/windowtables.h"
#include "records/attendancereports.h"
#include "records/classdata.h"
#include "records/windows/monthlist.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

namespace bv {

namespace {
// The class step's prompt takes three lines, the class list below it; the
// options' prompt two, above the options.
const QRect PromptRect = rectInTwips(120, 60, 4700, 660);
// The prompt above ends at 60 + 660 = 720 twips, just short of the list's top at 745. The list
// reaches down to 5525, over the area of the options and buttons, so the two steps cannot show
// together.
const QRect ClassListRect = rectInTwips(452, 745, 4000, 4780);
// Ends at 60 + 440 = 500 twips, clear of the options box, which starts at 600.
const QRect OptionsPromptRect = rectInTwips(120, 60, 4700, 440);
} // namespace

frmAttendRoster::frmAttendRoster(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmAttendRoster"));
    setWindowTitle(QStringLiteral("Class Attendance Roster"));
    events_ = new ControlEvents(this, ctx_);

    Label5 = MakeLabel(this, QStringLiteral("Label5"),
                       QStringLiteral(" Select the Class or Classes for which you wish to print an "
                                      "Attendance Roster then click HERE or press Enter."),
                       QStringLiteral(" Click A Class To Select It "));
    Label5->setWordWrap(true);
    Label5->setGeometry(PromptRect);

    // The check boxes and the month list are children of this box, so showing or hiding the box
    // takes them along and stepTwo need not name them.
    options_ = new QGroupBox(QStringLiteral(" Print Options "), this);
    QGroupBox* options = options_;
    options->setGeometry(rectInTwips(452, 600, 4000, 1900));
    chkPhoneNumbers = new QCheckBox(QStringLiteral(" Include P&hone Numbers"), options);
    chkPhoneNumbers->setObjectName(QStringLiteral("chkPhoneNumbers"));
    chkPhoneNumbers->setToolTip(QStringLiteral(" Do You Want To Include Students' Phone Numbers? "));
    chkPhoneNumbers->setGeometry(rectInTwips(120, 300, 2600, 300));
    chkStudentCodes = new QCheckBox(QStringLiteral(" Include Student Codes"), options);
    chkStudentCodes->setObjectName(QStringLiteral("chkStudentCodes"));
    chkStudentCodes->setToolTip(QStringLiteral(" Do You Want To Include Each Student's Code(s) After The Name? "));
    chkStudentCodes->setGeometry(rectInTwips(120, 700, 2600, 300));
    chkClassDates = new QCheckBox(QStringLiteral(" Include Class &Dates"), options);
    chkClassDates->setObjectName(QStringLiteral("chkClassDates"));
    chkClassDates->setToolTip(QStringLiteral(" Do You Want BVW To Place Class Dates Above Each Column? "));
    chkClassDates->setGeometry(rectInTwips(120, 1100, 2600, 300));
    connect(chkClassDates, &QCheckBox::toggled, this, [this] { chkClassDates_Click(); });
    lblMonth = MakeLabel(options, QStringLiteral("lblMonth"), QStringLiteral(" Month:"),
                         QStringLiteral(" Scroll To Find First Month - Then Click The Month So That It Is Hilighted "));
    lblMonth->setGeometry(rectInTwips(2700, 300, 700, 260));
    lstMonths = MakeMonthList(options, QStringLiteral(" Scroll Then Click The Month "));
    lstMonths->setGeometry(rectInTwips(2700, 600, 700, 1200));
    // The month list hands focus on through focusNextChild, so the tab order decides where its
    // keys lead next.
    events_->attach(lstMonths, MonthListKeys(lstMonths, [this] { focusNextChild(); }));

    cmdPrint = MakeButton(this, QStringLiteral("cmdPrint"), QStringLiteral("Print"),
                          QStringLiteral(" Start The Printing "), [this] { cmdPrint_Click(); });
    cmdPrint->setGeometry(rectInTwips(452, 2700, 900, 450));
    cmdAdjust = MakeButton(this, QStringLiteral("cmdAdjust"), QStringLiteral("&Adjust"),
                           QStringLiteral(" Print Adjustment "), [this] { cmdAdjust_Click(); });
    cmdAdjust->setGeometry(rectInTwips(1452, 2700, 900, 450));
    cmdHelp = MakeButton(this, QStringLiteral("cmdHelp"), QStringLiteral("Help"), QStringLiteral("Help"),
                         [this] { cmdHelp_Click(); });
    cmdHelp->setGeometry(rectInTwips(2452, 2700, 900, 450));
    cmdCancel = MakeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Esc"),
                           QStringLiteral("Close Window"), [this] { cmdCancel_Click(); });
    cmdCancel->setGeometry(rectInTwips(3452, 2700, 900, 450));
    // A window-wide shortcut, so Esc works wherever the focus is, including in step one while the
    // Esc button is hidden.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdCancel_Click(); });

    lst1 = MakeList(this, QStringLiteral("lst1"), QStringLiteral(" Hold Down Ctrl Key For Multiple Selections "));
    // A fixed-pitch face keeps the columns inside each line of text aligned; the style hint picks
    // a similar face where Courier New is not installed.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSize(9);
    lst1->setFont(fixed);
    lst1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lst1->setGeometry(ClassListRect);
    // The list shares its area with the step-two controls, so it is put on top of them.
    lst1->raise();
    AttachClickHere(*events_, lst1, Label5, [this] { Label5_Click(); });
}

// The factory runs Form_Load before handing the window over, so the navigator receives it already
// filled. It holds ctx by reference, so ctx must outlive the registration.
void frmAttendRoster::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(QStringLiteral("frmAttendRoster"), [&ctx] {
        auto* w = new frmAttendRoster(ctx);
        w->Form_Load();
        return w;
    });
}

void frmAttendRoster::Form_Load() {
    resizeInTwips(this, 5000, 6000);
    ProgramState& st = ctx_.state;
    const QList<ClassRecord> classes = ReadClasses(st);
    // The shared count is refreshed from the same read that fills the list, so the two agree.
    st.files.ClassCount = int(classes.size());
    lst1->clear();
    lst1->addItems(RosterClassLines(classes));
    // A line holds the enrolment at its end: the list is as wide as its longest.
    PlaceListShowingWholeEntries(this, lst1, ClassListRect);
    centreOnScreen(this, 80);
    // The options and buttons wait under the class list until HERE: nothing
    // hidden under it takes a key.
    for (QWidget* w : stepTwo())
        w->hide();
    lst1->show();
    // Called directly because toggled fires on a change alone: without this the month list would
    // start enabled beside an unticked box.
    chkClassDates_Click();
    GiveListTheKeys(lst1);
}

std::array<QWidget*, 5> frmAttendRoster::stepTwo() const {
    return {options_, cmdPrint, cmdAdjust, cmdHelp, cmdCancel};
}

// Reads the number back out of the line's text, so the lines must keep the class number where Val
// finds it. Hiding the list does not clear its selection, which lets this work in step two.
QList<int> frmAttendRoster::selectedClasses() const {
    QList<int> out;
    for (int i = 0; i < lst1->count(); ++i)
        if (lst1->item(i)->isSelected())
            out << int(legacy::Val(lst1->item(i)->text()));
    return out;
}

void frmAttendRoster::Label5_Click() {
    // Once the list is hidden, step two is already up and a further call does nothing. With the
    // list still showing, ClickHereHasLines must agree before the window moves on.
    if (lst1->isHidden() || !ClickHereHasLines(ctx_, lst1, QStringLiteral("class")))
        return;
    for (QWidget* w : stepTwo())
        w->show();
    // The options are shown first and take the focus before the list is hidden; otherwise Qt would
    // choose for itself where the focus goes when the focused list disappears.
    chkPhoneNumbers->setFocus();
    lst1->hide();
    EndClickHere(Label5); // nothing more to click
    Label5->setText(QStringLiteral("Now, select the options you want to include on the Attendance Roster."));
    Label5->setGeometry(OptionsPromptRect);
    // The buttons end at 2700 + 450 = 3150 twips, so the window can shrink from 6000 once the tall
    // list is gone.
    resizeInTwips(this, 5000, 3990);
}

void frmAttendRoster::chkClassDates_Click() {
    lblMonth->setEnabled(chkClassDates->isChecked());
    lstMonths->setEnabled(chkClassDates->isChecked());
}

void frmAttendRoster::cmdPrint_Click() {
    const int month = ChosenMonth(lstMonths);
    // The month is passed whether or not class dates are ticked, with the tick beside it. The year
    // is the current one by the program's clock; the user does not choose it.
    RosterOptions options{chkPhoneNumbers->isChecked(), chkStudentCodes->isChecked(),
                          chkClassDates->isChecked(), month, ctx_.clock().today().year()};
    ctx_.state.handOver.HandOverValue = month;
    PrintAttendanceRosters(ctx_, selectedClasses(), options, dates_);
}

void frmAttendRoster::cmdAdjust_Click() {
    frmNudge::open(ctx_, this, QStringLiteral("AttendRoster"));
}

void frmAttendRoster::cmdHelp_Click() {
    // The window steps aside for the help window while it shows.
    move(twipsToPixels(1250), y());
    ShowHelpTopic(ctx_, help::PrintingAnAttendanceRoster);
    centreOnScreen(this, 80);
}

void frmAttendRoster::cmdCancel_Click() {
    if (closed_)
        return;
    closed_ = true;
    // dates_ is a member, so it lasts from one printing to the next until it is emptied here.
    dates_ = {};
    hide();
    if (Navigator* nav = ctx_.navigator) {
        if (QWidget* lists = nav->window(QStringLiteral("frmLists"))) {
            lists->setEnabled(true);
            lists->activateWindow();
        }
        // Comes last because the window may be gone afterwards; nothing below it touches a member.
        nav->unload(QStringLiteral("frmAttendRoster"));
    }
}

// A close that did not start in cmdCancel_Click is refused and sent there, so the lists window is
// enabled again. By then closed_ is set, and a close arriving during the unload is accepted
// instead of looping.
void frmAttendRoster::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        event->ignore();
        cmdCancel_Click();
        return;
    }
    event->accept();
}

} // namespace bv
