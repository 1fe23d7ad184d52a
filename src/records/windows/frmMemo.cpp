/*
 * Shows the one memo of the current student or family and lets the user edit, replace or remove
 * it. EditAccountMemo drives it all: it reads the memo, asks through frmMemo::ask whether to edit,
 * opens the input window and saves the result. The dialog and its caller talk through
 * ctx.state.handOver: caller code and text go in before the dialog is built, and ModeCode comes
 * out. Yes gives 1; every other way out passes through closeWith(0).
 */
#include "records/windows/frmMemo.h"

#include "core/data/lookups.h"
#include "core/files/fileproblem.h"
#include "core/settings.h"
#include "core/windows/anykey.h"
#include "core/windows/centring.h"
#include "core/windows/frmInput.h"
#include "records/memos.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

namespace {

// The student or family the memo belongs to, first name first.
QString memoOwnerName(const ProgramState& st, bool family) {
    // The name comes from the record now held in state.files, not from an account number. The
    // caller must have the right student or family loaded, or the window and the removal question
    // name someone else.
    return FirstNameFirst(family ? st.files.FamilyRec.Name : st.files.StudentRec.Name).trimmed();
}

// Saving an emptied memo removes it: asked first, naming whose memo goes and
// what it said. No, Esc and the close box keep it.
bool removalAgreed(AppContext& ctx, bool family, const QString& memo) {
    const QString crlf = ctx.state.CrLf;
    platform::MessageSpec spec{QStringLiteral("Remove Memo"),
                               QStringLiteral("Do you want to remove the memo of ") +
                                   memoOwnerName(ctx.state, family) + QStringLiteral("?") + crlf +
                                   crlf + memo,
                               platform::Icon::Question, platform::Buttons::YesNo};
    // The second button, No, is the default, so a hasty Enter keeps the memo.
    spec.defaultButton = 2;
    return ctx.dialogs().message(spec) == platform::Answer::Yes;
}

} // namespace

frmMemo::frmMemo(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmMemo"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Plain text keeps a name holding something like <b> from being read as markup; the memo label
    // below needs the same.
    Label1->setTextFormat(Qt::PlainText);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    layout->addWidget(Label1);
    lblMemo = new QLabel(this);
    lblMemo->setObjectName(QStringLiteral("lblMemo"));
    lblMemo->setTextFormat(Qt::PlainText);
    lblMemo->setWordWrap(true);
    lblMemo->setMinimumWidth(360);
    lblMemo->setFrameShape(QFrame::Panel);
    lblMemo->setFrameShadow(QFrame::Sunken);
    lblMemo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMemo->setMinimumHeight(90);
    layout->addWidget(lblMemo);
    Label2 = new QLabel(QStringLiteral("Do you want to edit this memo?"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* row = new QHBoxLayout;
    row->addWidget(Label2);
    row->addStretch();
    cmdYes = new QPushButton(QStringLiteral("&Yes"), this);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    // Push buttons in a QDialog answer Enter unless this is off. With it off, Enter is no click on
    // Yes or No and falls under the any-key rule.
    cmdYes->setAutoDefault(false);
    cmdNo = new QPushButton(QStringLiteral("&No"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    cmdNo->setAutoDefault(false);
    row->addWidget(cmdYes);
    row->addWidget(cmdNo);
    layout->addLayout(row);
    connect(cmdYes, &QPushButton::clicked, this, [this] { cmdYes_Click(); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { cmdNo_Click(); });
    // Every key goes to the window first.
    cmdYes->installEventFilter(this);
    cmdNo->installEventFilter(this);

    const HandOverState& h = ctx_.state.handOver;
    const bool student = h.CallerCode == QLatin1String("S");
    QString name = memoOwnerName(ctx_.state, !student);
    setWindowTitle(QStringLiteral("Memo 1 - ") + name);
    if (!student) {
        // The label shows its text as it stands: one ampersand is one ampersand.
        const int amp = name.indexOf(QLatin1Char('&'));
        // Keeps the first ampersand and at most 20 characters after it. For "Al & Bo" the
        // ampersand is at 3, so "Al &" and " Bo" join to the same name; only a longer tail is cut.
        // The title was set above and keeps the full name.
        if (amp >= 0)
            name = name.left(amp + 1) + name.mid(amp + 1, 20);
        ctx_.state.handOver.ModeCode = 0;
    }
    Label1->setText(name);
    lblMemo->setText(h.HandOverText);
}

// The constructor reads CallerCode and HandOverText, so both must be set before the dialog is
// created. ModeCode starts at 0, so anything but Yes counts as no edit. The answer is read from
// the shared state, not from the modal call.
int frmMemo::ask(AppContext& ctx, const QString& callerCode, const QString& memo) {
    ctx.state.handOver.CallerCode = callerCode;
    ctx.state.handOver.HandOverText = memo;
    ctx.state.handOver.ModeCode = 0;
    frmMemo w(ctx);
    ctx.dialogs().execModal(&w);
    return ctx.state.handOver.ModeCode;
}

// ModeCode is written before the dialog ends, since ask() reads it right after. The base reject()
// is named in full because this class's own reject() calls closeWith(0), and a plain call would
// recurse without end.
void frmMemo::closeWith(int mode) {
    ctx_.state.handOver.ModeCode = mode;
    if (mode == 1)
        accept();
    else
        QDialog::reject();
}

void frmMemo::cmdYes_Click() {
    closeWith(1);
}

void frmMemo::cmdNo_Click() {
    closeWith(0);
}

// QDialog sends the close box here, so ModeCode is set on that way out too.
void frmMemo::reject() {
    closeWith(0);
}

// The event is not passed to QDialog, so its own handling of Esc and Enter never runs;
// ClosesAtAnyKey alone decides.
void frmMemo::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (ClosesAtAnyKey(*event))
        closeWith(0);
}

// Labels ignore mouse presses and hand them to the dialog, so a click on the memo text closes the
// window as well as one on the background. The buttons keep their own clicks.
void frmMemo::mousePressEvent(QMouseEvent* event) {
    QDialog::mousePressEvent(event);
    closeWith(0);
}

// A button with the focus gets a key before the dialog does, so the any-key rule has to be applied
// here too. True withholds the key from the button. With the focus on No, a plain X closes the
// window, while Space, Tab and Alt+Y go through.
bool frmMemo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!ClosesAtAnyKey(*key))
            return true; // Alt alone: Alt+Y is on its way
        // The buttons answer their own keys; any other key closes the window.
        if (key->key() != Qt::Key_Space && key->key() != Qt::Key_Tab &&
            key->key() != Qt::Key_Backtab && !(key->modifiers() & Qt::AltModifier)) {
            closeWith(0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmMemo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The size is settled before centring, which would otherwise work from the size before the
    // texts were laid out. No takes the focus, so Space leaves the memo alone.
    adjustSize();
    centreOnScreen(this, 800);
    cmdNo->setFocus();
}

void EditAccountMemo(AppContext& ctx, bool family, int number) {
    ProgramState& st = ctx.state;
    if (st.folders.CurrentYear == PracticeYear) {
        ctx.dialogs().beep();
        ctx.dialogs().message(platform::MessageSpec{
            QStringLiteral("Memo Problem"),
            family ? QStringLiteral("Families in the Tutorial Year do not have memos.")
                   : QStringLiteral("Students in the Tutorial Year do not have memos."),
            platform::Icon::None, platform::Buttons::OK});
        return;
    }
    const QString caller = family ? QStringLiteral("F") : QStringLiteral("S");
    const QString path = family ? FamilyMemoPath(st) : StudentMemoPath(st);
    const MemoOnFile found = FindMemo(path, number);
    // Stopping here keeps an unreadable file from being shown as an empty memo and then written
    // over.
    if (!found.readOk) {
        ReportFileProblem(ctx, QStringLiteral("read"), path, found.error);
        return;
    }
    st.handOver.HandOverText.clear();
    if (frmMemo::ask(ctx, caller, found.memo) != 1)
        return;
    // ask() has left 1 behind; it is cleared before the input window opens.
    st.handOver.ModeCode = 0;
    bool saved = false;
    const QString answer = frmInput::edit(ctx, caller, found.memo, &saved);
    // No value means there is nothing to store; an empty value is different and means the memo is
    // to go.
    const auto memo = MemoToStore(answer, saved);
    if (!memo)
        return;
    // If the memo on file was blank too, there is nothing to remove and no question is asked. If
    // it held "Call home", removalAgreed asks, and Yes goes on to SaveMemo with the empty text.
    if (memo->isEmpty() &&
        (found.memo.trimmed().isEmpty() || !removalAgreed(ctx, family, found.memo)))
        return;
    QString error;
    if (!SaveMemo(path, number, *memo, &error))
        ReportFileProblem(ctx, QStringLiteral("write"), path, error);
}

} // namespace bv
