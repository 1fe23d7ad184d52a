/*
 * Builds the controls of the tuition change window in code and ties them to its handlers. Small
 * helpers make the options and check boxes without a parent, and group then puts them into a
 * titled box that owns them. buildControls lays out the rows from top to bottom and afterwards
 * attaches the entry rules and the tab order, which need the finished controls.
 */
#include "records/windows/frmTuitionChange.h"

#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/windowtables.h"
#include "records/globalchanges.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bv {

namespace {

// Besides the frame, the box gives radio buttons a common parent, and Qt lets one button be
// checked per parent. Without separate boxes, choosing Percent would clear Plus or Minus.
QGroupBox* group(QWidget* parent, const char* name, const char* caption,
                 std::initializer_list<QWidget*> members) {
    auto* box = new QGroupBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    for (QWidget* w : members) {
        w->setParent(box);
        layout->addWidget(w);
    }
    return box;
}

// Has no parent yet, so the caller must pass the button to group, or nothing will own it.
QRadioButton* option(const char* name, const char* caption, const char* tip = "") {
    auto* b = new QRadioButton(QString::fromLatin1(caption));
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(tip));
    return b;
}

// Check boxes do not exclude each other, so students and families can both be chosen.
QCheckBox* check(const char* name, const char* caption, const char* tip = "") {
    auto* b = new QCheckBox(QString::fromLatin1(caption));
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(tip));
    return b;
}

} // namespace

void frmTuitionChange::buildControls() {
    auto* outer = new QVBoxLayout(this);

    auto* changeRow = new QHBoxLayout;
    lblChange = MakeLabel(this, QStringLiteral("lblChange"), QStringLiteral("Change:"));
    txtChange = MakeTextBox(this, QStringLiteral("txtChange"),
                            QStringLiteral(" Enter Change - See Appendix B! "));
    changeRow->addWidget(lblChange);
    // The stretch of 1 gives the box all the spare width, while the label keeps its own.
    changeRow->addWidget(txtChange, 1);
    outer->addLayout(changeRow);

    optPlus = option("optPlus", "Plus ( &+ )", " Increase or Decrease The Tuition Figure? ");
    optMinus = option("optMinus", "&Minus( &- )", " Increase or Decrease The Tuition Figure? ");
    optAmount = option("optAmount", "&Amount");
    optPercent = option("optPercent", "&Percent");
    chkStudents = check("chkStudents", "All &Students", " Select All Students AND/OR All Families ");
    chkFamilies = check("chkFamilies", "All &Families", " Select All Students AND/OR All Families ");
    auto* groups = new QHBoxLayout;
    groups->addWidget(group(this, "fraHow", " << How >> ", {optPlus, optMinus}));
    groups->addWidget(group(this, "fraBy", "   << By >>  ", {optAmount, optPercent}));
    groups->addWidget(group(this, "fraFor", "     << For >>    ", {chkStudents, chkFamilies}));
    outer->addLayout(groups);

    lblWarning = MakeLabel(
        this, QStringLiteral("lblWarning"),
        QStringLiteral("This operation will change the tuition amount currently filed in "
                       "students' registration data files.  Detailed instructions can be found "
                       "in Appendix B.  Before using this operation, be sure that you have read "
                       "the WARNING!!!!"),
        QStringLiteral(" See The Instructions In The Manual - Appendix B "));
    // Without wrapping, this long text would force the window to the width of a single line.
    lblWarning->setWordWrap(true);
    outer->addWidget(lblWarning);

    auto* buttons = new QHBoxLayout;
    cmdOk = MakeButton(this, QStringLiteral("cmdOk"), QStringLiteral("O&k"),
                       QStringLiteral(" Make Certain That You Have Correctly Calculated The "
                                      "Change! "),
                       [this] { cmdOk_Click(); });
    cmdEscape = MakeButton(this, QStringLiteral("cmdEscape"), QStringLiteral("Esc"),
                           QStringLiteral("Close Window"), [this] { cmdEscape_Click(); });
    // The stretch comes before the buttons and so pushes them to the right.
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdEscape);
    outer->addLayout(buttons);
    // The button's caption alone does not bind the key; this shortcut makes Esc work wherever the
    // focus is in the window.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdEscape_Click(); });

    events_ = new ControlEvents(this, ctx_);
    // A paste that is no number is refused whole with the box's own message.
    ControlHandlers change = EntryBoxHandlers(txtChange);
    // Added on top of the standard handlers of an entry box: the test judges the whole text, and
    // the refusal shows the tuition message.
    change.takesWhole = IsTuitionChangeText;
    change.refused = [this] { TuitionChangeNumberMessage(ctx_); };
    events_->attach(txtChange, std::move(change));
    // Follows the rows as they are read: the figure, how, by what, for whom, then the buttons.
    SetTabOrder({txtChange, optPlus, optMinus, optAmount, optPercent, chkStudents, chkFamilies,
                 cmdOk, cmdEscape});
}

} // namespace bv
