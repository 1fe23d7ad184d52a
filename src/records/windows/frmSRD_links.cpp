/*
 * Takes the user from the shown student to what lies beyond the record: the family window, memos,
 * the picture, the card on file, e-mail addresses and windows of other parts. wireLinks ties menu
 * items, labels and mouse clicks to the handlers. A typical handler checks that a student is
 * validly shown, saves the record in hand, and opens its target, often through openLinked. The
 * save can end the window, so ended_ is tested again before more work is done. Targets learn about
 * the student through ctx_.state, where the handOver fields must be filled before the target
 * opens.
 */
#include "core/access.h"
#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/data/transactionfile.h"
#include "core/files/datafileopener.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "core/windows/clicklabel.h"
#include "core/windows/controlevents.h"
#include "core/windows/frmSelectDate.h"
#include "core/windows/navigator.h"
#include "records/accountlinks.h"
#include "records/cardonfile.h"
#include "records/windows/frmFRD.h"
#include "records/windows/frmMemo.h"
#include "records/windows/frmMemo2.h"
#include "records/windows/frmSRD.h"
#include "records/windows/recordwindowparts.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

// Runs after the controls are built and events_ exists, since both are used here without a null
// test.
void frmSRD::wireLinks() {
    wireItems({
        {"mnuFRD", [this] { mnuFRD_Click(); }, registered("frmFRD")},
        {"mnuCurrentFRD", [this] { mnuCurrentFRD_Click(); }, registered("frmFRD")},
        {"mnuMemo1", [this] { mnuMemo1_Click(); }},
        {"mnuMemo2", [this] { mnuMemo2_Click(); }},
        {"mnuPicture", [this] { mnuPicture_Click(); }},
        {"mnuPreviousStatement", [this] { mnuPreviousStatement_Click(); }},
        {"mnuEMail", [this] { mnuEMail_Click(); }, registered("frmEMailAddresses")},
        {"mnuGradeAdjust", [this] { mnuGradeAdjust_Click(); }}, // the box first, then the window
        {"mnuPostingDate", [this] { mnuPostingDate_Click(); }},
        {"mnuQuery", [this] { mnuQuery_Click(); }, registered("frmQuery")},
    });
    // The date label is a second way to the posting date menu item.
    connect(lblIncDate, &ClickLabel::doubleClicked, this, [this] { mnuPostingDate_Click(); });
    // These labels go to the family as Ctrl+F6 does: the box in hand is left first.
    const auto currentFamily = [this] {
        // A false answer cancels the jump, and the family number is then not read at all.
        if (ControlEvents::LeaveBoxInHand(this))
            mnuCurrentFRD_Click();
    };
    connect(lblClickForFRD, &ClickLabel::clicked, this, currentFamily);
    events_->attach(lblFamilyNumber, {.click = currentFamily});
    // A click on the picture itself hides it, whereas the background click below goes through the
    // menu handler, which can do both.
    events_->attach(Picture1, {.click = [this] { Picture1_Click(); }});
    // The right mouse button on the window's background shows or hides the picture.
    events_->attach(centralWidget(), {.rightClick = [this] { mnuPicture_Click(); }});
    Picture1->setToolTip(QStringLiteral("Click To Hide This Picture"));
    Picture1->setFrameShape(QFrame::Box);
}

// True means the button belongs to this group, even if its handler then turned back early; false
// leaves the index for the caller to deal with.
bool frmSRD::linkButton(int index) {
    switch (index) {
    case 3:
        mnuFRD_Click();
        return true;
    case 9:
        cmdAttend_Click();
        return true;
    default:
        return false;
    }
}

// Opens a window of another part for the shown student: this window disabled, the target shown.
bool frmSRD::openLinked(const QString& window, const QString& callerCode) {
    // The ended_ test here covers callers that save and then come straight to this method. False
    // means that no window was opened.
    Navigator* nav = ctx_.navigator;
    if (ended_ || !nav || !nav->isRegistered(window))
        return false;
    // Stored before the open, so that the target can already read it while it loads.
    ctx_.state.handOver.CallerCode = callerCode;
    QWidget* w = nav->open(this, window, callerCode);
    if (w)
        w->setEnabled(true);
    return w != nullptr;
}

// --- the family window ---------------------------------------------------------------

void frmSRD::mnuFRD_Click() {
    // Brings up the family window on the family its list has selected. The student is saved and
    // the student file opened before that window is fetched, and each failure on the way returns
    // with this window still enabled.
    ProgramState& st = ctx_.state;
    Navigator* nav = ctx_.navigator;
    if (ended_ || !nav || !nav->isRegistered(QStringLiteral("frmFRD")))
        return;
    nav->unload(QStringLiteral("frmAR"));
    SaveStudentRecord();
    if (ended_)
        return;
    // A failed open that ends the program is passed on through endProgram, and the family window
    // is left alone.
    if (OpenStudentFile(ctx_) == Flow::EndProgram) {
        endProgram(Flow::EndProgram);
        return;
    }
    auto* frd = qobject_cast<frmFRD*>(nav->window(QStringLiteral("frmFRD")));
    if (!frd)
        return;
    frd->setEnabled(true);
    frd->show();
    frd->raise();
    frd->activateWindow();
    // Disabled last, once the family window is on show; any earlier, a return above would leave
    // the user with a window that takes no input.
    setEnabled(false);
    // A combo box with nothing selected has index -1, which becomes 0, the first family. With no
    // families or an empty list the window opens without a record being asked for.
    if (st.files.FamilyCount > 0 && !frd->nameList().isEmpty())
        frd->ShowFamilyRecord(std::max(0, frd->cboName->currentIndex()));
}

// Goes to the shown student's own family. If that family is found, mnuFRD_Click does the actual
// showing; if not, the user may have the dead reference removed from the student record.
void frmSRD::mnuCurrentFRD_Click() {
    ProgramState& st = ctx_.state;
    const QString& CrLf = st.CrLf;
    Navigator* nav = ctx_.navigator;
    if (ended_ || st.files.StudentCount == 0 || !shownValid_ || !nav ||
        !nav->isRegistered(QStringLiteral("frmFRD")))
        return;
    // Taken from the label, so it is the number on screen. 0 stands for no family and ends the
    // matter without a message.
    const int family = static_cast<int>(legacy::Val(lblFamilyNumber->text()));
    if (family == 0)
        return;
    SaveStudentRecord();
    if (ended_)
        return;
    // Loaded first: its load opens the family file and numbers its records.
    auto* frd = qobject_cast<frmFRD*>(nav->window(QStringLiteral("frmFRD")));
    if (!frd)
        return;
    st.handOver.SelectedNumber = family;
    // A negative number is not looked up: -5 fails the first test and goes straight to the
    // question below, as does a positive number that no family has.
    if (family > 0 && frd->ShowFamilyByNumber(family)) {
        mnuFRD_Click();
        return;
    }
    const QString name = shownStudentName();
    const QString n = QString::number(family);
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Serious Problem Encountered"),
            QStringLiteral("Sorry, there does not appear to be a Family #") + n +
                QStringLiteral(" in this Studio (Location).") + CrLf + CrLf +
                QStringLiteral("Would you like Brelvano to fix ") + name + QStringLiteral("'s SRD") +
                CrLf + QStringLiteral("by removing the reference to Family ") + n +
                QStringLiteral("?"),
            Icon::Critical, Buttons::YesNo}) != Answer::Yes)
        return;
    // The correction goes the way of an ordinary edit: the label is changed, the record marked as
    // changed with -1, then saved. The name and the old number were copied beforehand, as the
    // closing message still needs them.
    lblFamilyNumber->setText(QStringLiteral("0"));
    st.RecordChanged = -1;
    SaveStudentRecord();
    if (ended_)
        return;
    showStudentAgain();
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Brelvano Ok . . ."),
        QStringLiteral("Brelvano has corrected ") + name + QStringLiteral("'s SRD.") + CrLf + CrLf +
            QStringLiteral("There is no longer a reference to her being in Family ") + n +
            QStringLiteral("."),
        Icon::Information, Buttons::OK});
}

// --- the card on file -----------------------------------------------------------------

bool frmSRD::setAccplMark(bool on) {
    // Changes the mark in the flags, saves and shows the student again. True means the window is
    // still alive afterwards; both the save and the new showing can end it.
    ProgramState& st = ctx_.state;
    st.student.StudentFlags = WithAccplMark(st.student.StudentFlags, on);
    st.RecordChanged = -1;
    SaveStudentRecord();
    if (ended_)
        return false;
    showStudentAgain();
    return !ended_;
}

// Gathers what the card routines need about the shown student, or nothing if no valid record is
// shown or the window ended in the save. The save comes first so that the flags are read after
// pending edits are dealt with.
std::optional<CardAccount> frmSRD::cardAccount() {
    ProgramState& st = ctx_.state;
    if (ended_ || !shownValid_ || st.student.CurrentStudentRecord < 1)
        return std::nullopt;
    SaveStudentRecord();
    if (ended_)
        return std::nullopt;
    // The callback holds this window's pointer, so the account must not outlive the window. Both
    // callers here use it at once and drop it.
    return CardAccount{false, st.student.CurrentStudentNumber, shownStudentName().trimmed(),
                       OnAutomaticCardList(st.student.StudentFlags),
                       [this](bool on) { return setAccplMark(on); }};
}

void frmSRD::mnuCardStatus_Click() {
    if (const auto account = cardAccount())
        EditCardStatus(ctx_, *account);
}

void frmSRD::RemoveFromAccpl() {
    // The bv:: prefix picks the free function; without it the name would mean this member, which
    // takes no arguments.
    if (const auto account = cardAccount())
        bv::RemoveFromAccpl(ctx_, *account);
}

void frmSRD::mnuEftStatus_Click() {
    ProgramState& st = ctx_.state;
    if (st.folders.CurrentYear == PracticeYear) {
        ctx_.dialogs().message(
            MessageSpec{QStringLiteral("Practice Year Problem"),
                        QStringLiteral("The practice year does not have EFT operation."),
                        Icon::None, Buttons::OK});
        return;
    }
    if (!requireAccess(ctx_, Operation::StudentEftStatus))
        return;
    if (st.files.StudentCount == 0) {
        NoRecordsMessage(ctx_);
        return;
    }
    SaveStudentRecord();
    openLinked(QStringLiteral("frmEFT"), QStringLiteral("S1"));
}

// --- memos, picture, previous statement -------------------------------------------------

void frmSRD::mnuMemo1_Click() {
    ProgramState& st = ctx_.state;
    if (ended_ || st.files.StudentCount == 0 || !shownValid_)
        return;
    SaveStudentRecord();
    // Reads the student again by record position after the save; if that fails, no memo is opened.
    if (ended_ || !GetStudent(st, st.student.CurrentStudentRecord))
        return;
    EditAccountMemo(ctx_, false, st.student.CurrentStudentNumber);
}

// Does nothing while memo2_ is set, so a second call cannot open another such window over the
// first.
void frmSRD::mnuMemo2_Click() {
    ProgramState& st = ctx_.state;
    if (ended_ || st.files.StudentCount == 0 || !shownValid_ || memo2_)
        return;
    SaveStudentRecord();
    if (ended_)
        return;
    memo2_ = new frmMemo2(ctx_, st.student.CurrentStudentNumber, shownStudentName().trimmed());
    // Undoes the setEnabled(false) below; without it this window would stay locked once the memo
    // closes.
    connect(memo2_, &frmMemo2::closed, this, [this] {
        setEnabled(true);
        activateWindow();
    });
    setEnabled(false);
    memo2_->Form_Load();
    memo2_->show();
    memo2_->raise();
    memo2_->activateWindow();
}

// A toggle: a picture on show is hidden first, before any test of the student, so it can be put
// away even when no record is valid.
void frmSRD::mnuPicture_Click() {
    ProgramState& st = ctx_.state;
    if (!Picture1->isHidden()) {
        Picture1_Click();
        return;
    }
    if (ended_ || st.files.StudentCount == 0 || !shownValid_)
        return;
    const QString path = StudentPicturePath(st, st.student.CurrentStudentNumber);
    const QString folder = st.config.ConfigOptions[8];
    const QString access = QStringLiteral("Check the picture drive and the path.") + st.CrLf +
                           QStringLiteral("Brelvano can't access your pictures.");
    // The folder is tested before the file, so that a drive out of reach gives a different message
    // from a student who has no picture.
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir()) {
        DataEntryProblem(ctx_, access);
        return;
    }
    if (!QFileInfo::exists(path)) {
        DataEntryProblem(ctx_, QStringLiteral("Brelvano can not find a picture for this student."));
        return;
    }
    // Through the opener: what is no plain file (a named pipe) is not waited on.
    QFile file(path);
    // A file that will not open and one that is no readable image both end as a null image, and so
    // share one message.
    const QImage image =
        OpenDataFile(file, QIODevice::ReadOnly) ? QImageReader(&file).read() : QImage();
    if (image.isNull()) {
        DataEntryProblem(ctx_, access);
        return;
    }
    // The largest size shown. A 440 by 390 picture is scaled by 0.5, the smaller of 220/440 and
    // 260/390, to 220 by 195; one that fits is not enlarged.
    const QSize room(220, 260);
    QPixmap pix = QPixmap::fromImage(image);
    if (pix.width() > room.width() || pix.height() > room.height())
        pix = pix.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Picture1->setPixmap(pix);
    // One pixel more on each side for the box frame, so 220 by 195 becomes 222 by 197.
    Picture1->resize(pix.size() + QSize(2, 2));
    // Placed 12 pixels from the right edge: in an area 800 wide, a label of 222 starts at 566. The
    // place is worked out at each showing and so needs the size set above.
    Picture1->move(centralWidget()->width() - Picture1->width() - 12, 36);
    Picture1->show();
    Picture1->raise();
}

void frmSRD::Picture1_Click() {
    Picture1->hide();
    // Drops the pixmap too, so the next showing reads the file again.
    Picture1->clear();
}

// Only reads what is already in the state, hence no save beforehand.
void frmSRD::mnuPreviousStatement_Click() {
    const ProgramState& st = ctx_.state;
    if (ended_ || st.files.StudentCount == 0 || !shownValid_)
        return;
    ctx_.dialogs().message(MessageSpec{
        QStringLiteral("Previous Statement"),
        PreviousStatementText(st.student.StudentPrevStatementDate,
                              st.student.StudentPrevStatementAmount, shownStudentName().trimmed(),
                              st.config.DateFormat, st.CrLf),
        Icon::Information, Buttons::OK});
}

// --- e-mail -------------------------------------------------------------------------

void frmSRD::EMailPanel_Click() {
    ProgramState& st = ctx_.state;
    Navigator* nav = ctx_.navigator;
    if (ended_ || st.files.StudentCount == 0 || !shownValid_ || !nav ||
        !nav->isRegistered(QStringLiteral("frmEMailAddresses")))
        return;
    SaveStudentRecord();
    // The save must come before this read, which fetches the record again for the e-mail window; a
    // failed read stops the opening.
    if (ended_ || !GetStudent(st, st.student.CurrentStudentRecord))
        return;
    StatusBar1[3]->setFrameShadow(QFrame::Sunken);
    openLinked(QStringLiteral("frmEMailAddresses"));
}

// --- windows of other parts ---------------------------------------------------------------

void frmSRD::mnuGradeAdjust_Click() {
    ProgramState& st = ctx_.state;
    const QString& CrLf = st.CrLf;
    if (st.files.StudentCount == 0) {
        ctx_.dialogs().beep();
        return;
    }
    if (!requireAccess(ctx_, Operation::AdjustStudentsGrade))
        return;
    if (ctx_.dialogs().message(MessageSpec{
            QStringLiteral("Adjust Grade"),
            QStringLiteral("If you press [+], Brelvano will raise the number in each student's "
                           "Grade field by one.  A student in Grade [K] will be changed to Grade "
                           "[1].  A student with [0] or no entry in the Grade field will not be "
                           "changed.  For example, a student in Grade 3 will be in Grade 4.") +
                CrLf + CrLf +
                QStringLiteral("If you press [-], Brelvano will lower the number in each "
                               "student's Grade field by one.  A student in Grade [K] or [0] will "
                               "not be changed.") +
                CrLf + CrLf +
                QStringLiteral("If you press [Estimate], Brelvano will estimate the Grade based "
                               "upon the age of the student.  It will quit at Age 17.  A student "
                               "age 17 will be in Grade 12.  Remember, these grades may not be "
                               "accurate for all students, all school districts, all countries.  "
                               "They are just estimates based upon the assumption that a student "
                               "age 6 is in Grade 1!"),
            Icon::Information, Buttons::OKCancel}) != Answer::OK)
        return;
    SaveStudentRecord();
    openLinked(QStringLiteral("frmAdjustGrades"));
}

void frmSRD::mnuPostingDate_Click() {
    if (ended_)
        return;
    frmSelectDate::open(ctx_, this, QStringLiteral("S"));
}

void frmSRD::mnuQuery_Click() {
    // Record positions count from 1, so a value below 1 means that there is no current student.
    if (ended_ || ctx_.state.student.CurrentStudentRecord < 1 || !shownValid_)
        return;
    SaveStudentRecord();
    // No test of ended_ is needed after the save, because openLinked makes it.
    openLinked(QStringLiteral("frmQuery"));
}

// The cheap refusals come first: no students, then too few transactions, and the access check
// last, so it is not made for a window that could not open anyway.
void frmSRD::cmdLedgers_Click() {
    ProgramState& st = ctx_.state;
    if (st.files.StudentCount == 0) {
        ctx_.dialogs().beep();
        return;
    }
    if (!EnoughTransactions(ctx_, QStringLiteral("Income Ledgers Window")))
        return;
    if (!requireAccess(ctx_, Operation::StudentAuditsAndLedgers))
        return;
    SaveStudentRecord();
    openLinked(QStringLiteral("frmAuditLedgers"));
}

void frmSRD::cmdAttend_Click() {
    ProgramState& st = ctx_.state;
    SaveStudentRecord();
    if (ended_)
        return;
    // Set after the save and before the opening, as the attendance window is told by this number
    // which student is meant.
    st.handOver.HandOverValue = st.student.CurrentStudentNumber;
    openLinked(QStringLiteral("frmAttend"));
}

} // namespace bv
