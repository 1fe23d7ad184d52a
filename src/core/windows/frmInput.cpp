/*
 * Lets the user type a memo or message, counts its length as it will be stored, and hands the
 * result back through ctx.state.handOver. The constructor reads CallerCode and HandOverText, so
 * both must be set before the window is built; edit does this in the right order. Saving puts the
 * text into HandOverText and also writes it to the last-message file, which the "E" caller is
 * later offered. Leaving without saving puts "." there instead. The text box and the dialog work
 * together on Enter: the box moves the focus on and signals it, and the dialog then watches the
 * newly focused button for further typing.
 */
#include "core/windows/frmInput.h"

#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/messagebox.h"
#include "core/values/legacy.h"
#include "core/windows/controlevents.h"
#include "core/windows/centring.h"
#include "core/windows/twips.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

namespace bv {

// --- MemoTextEdit -------------------------------------------------------------

MemoTextEdit::MemoTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { clampToLimit(); });
}

// Each line feed counts twice because storedText turns it into CR LF. "ab", a line feed and "cd"
// are 5 characters here but 6 when stored.
int MemoTextEdit::storedLength(const QString& plain) {
    return int(plain.size() + plain.count(QLatin1Char('\n')));
}

QString MemoTextEdit::storedText() const {
    QString t = toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void MemoTextEdit::setStoredText(const QString& text) {
    QString t = text;
    // The pairs must go first: with a lone CR replaced first, one CR LF would become two line
    // feeds and so two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(t);
}

int MemoTextEdit::room() const {
    if (maxLength_ <= 0)
        return std::numeric_limits<int>::max();
    // The selection is taken as a document fragment because toPlainText gives its line breaks as
    // line feeds, which storedLength counts; QTextCursor::selectedText would give paragraph
    // separators. With a limit of 140, 138 stored characters and 5 of them selected, the room is
    // 140 - 138 + 5 = 7.
    const QString selected = textCursor().selection().toPlainText();
    return maxLength_ - storedLength(toPlainText()) + storedLength(selected);
}

void MemoTextEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & Qt::ControlModifier)) {
        // The focus moves before the signal goes out, because the dialog's slot asks focusWidget()
        // where it went.
        focusNextChild(); // Enter moves on, as Tab does
        emit movedOnByEnter();
        return;
    }
    if (enter) {
        // A line break needs room for two stored characters, so with one left Ctrl+Enter does
        // nothing.
        if (room() >= 2)
            textCursor().insertText(QStringLiteral("\n"));
        return;
    }
    // Only printable text is held to the limit. Arrows, Backspace and the like have no text or a
    // control character, so they still work when the box is full.
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && storedLength(text) > room())
        return; // refused: the text is full
    QPlainTextEdit::keyPressEvent(event);
}

// Takes pasted or dropped content as plain text and cuts it to the room left rather than refusing
// it whole. When nothing fits, the selection stays as it is.
void MemoTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText())
        return;
    const QString text = fitted(source->text());
    if (!text.isEmpty())
        textCursor().insertText(text);
}

QString MemoTextEdit::fitted(QString text) const {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The room is worked out once, since the box does not change while the copy is shortened from
    // its end. With room for 4, "ab", a line feed and "cd" (6 stored) loses "d" and then "c", and
    // the line break stays.
    const int space = room();
    while (!text.isEmpty() && storedLength(text) > space)
        text.chop(1);
    return text;
}

// Whatever way text came in, it never stays longer than the limit.
void MemoTextEdit::clampToLimit() {
    // setPlainText below raises textChanged again, which leads back here; clamping_ stops that
    // second run. A limit of 0 or less means no limit.
    if (clamping_ || maxLength_ <= 0)
        return;
    QString plain = toPlainText();
    if (storedLength(plain) <= maxLength_)
        return;
    clamping_ = true;
    while (storedLength(plain) > maxLength_)
        plain.chop(1);
    setPlainText(plain);
    // setPlainText leaves the caret at the start, so it is put back at the end, where the text was
    // cut.
    moveCursor(QTextCursor::End);
    clamping_ = false;
}

// --- frmInput -----------------------------------------------------------------

namespace {

// The circle spans 1.5 to 22.5, and half the pen width (0.75) outside it still falls within the 24
// pixels, so its edge is not cut off.
QPixmap questionPicture() {
    QPixmap pix(24, 24);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 60, 140), 1.5));
    p.setBrush(QColor(220, 232, 250));
    p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(15);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
    return pix;
}

} // namespace

frmInput::frmInput(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx) {
    setObjectName(QStringLiteral("frmInput"));
    setWindowTitle(QStringLiteral("Enter Memo/Message:"));
    setModal(true);
    setFixedWidth(twipsToPixels(6380));

    txt1 = new MemoTextEdit(this);
    txt1->setObjectName(QStringLiteral("txt1"));
    (new ControlEvents(this, ctx))->hold(txt1);
    cmdCommand[0] = new QPushButton(QStringLiteral("&Save as Displayed then Close"), this);
    cmdCommand[0]->setToolTip(QStringLiteral(" Closes The Window And Saves Any Text Above "));
    cmdCommand[1] = new QPushButton(QStringLiteral("Do &NOT Save (Esc)"), this);
    for (int i = 0; i < 2; ++i) {
        cmdCommand[i]->setObjectName(QStringLiteral("cmdCommand_%1").arg(i));
        cmdCommand[i]->setAutoDefault(false);
        connect(cmdCommand[i], &QPushButton::clicked, this, [this, i] { cmdCommand_Click(i); });
    }
    cmdMessageLength = new QPushButton(this);
    cmdMessageLength->setObjectName(QStringLiteral("cmdMessageLength"));
    cmdMessageLength->setIcon(QIcon(questionPicture()));
    cmdMessageLength->setToolTip(QStringLiteral("Help"));
    cmdMessageLength->setAutoDefault(false);
    connect(cmdMessageLength, &QPushButton::clicked, this, [this] { cmdMessageLength_Click(); });

    // Enter puts the caret on "Save as Displayed then Close"; a user who types
    // on has not finished: the typing goes to the end of the text, and only
    // Enter again, Alt+S or a click saves.
    connect(txt1, &MemoTextEdit::movedOnByEnter, this, [this] {
        // If the focus found no other place to go there is nothing to watch, and the text box must
        // not get the filter meant for its successor.
        QWidget* to = focusWidget();
        if (!to || to == txt1)
            return;
        movedOnTo_ = to;
        to->installEventFilter(this);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCommand[0]);
    buttons->addWidget(cmdCommand[1]);
    buttons->addStretch();
    buttons->addWidget(cmdMessageLength);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txt1);
    layout->addLayout(buttons);

    // Load: the limit by caller, the text handed over, and for a bulk e-mail
    // message the offer of the one saved last.
    HandOverState& h = ctx.state.handOver;
    const bool memo = h.CallerCode == QLatin1String("S") || h.CallerCode == QLatin1String("F");
    // Backing out of a memo leaves it as it was; the button says so.
    cmdCommand[1]->setToolTip(
        memo ? QStringLiteral(" Closes The Window And Leaves The Memo As It Was ")
             : QStringLiteral(" Closes The Window And Sets The Message To Nothing  "));
    // The limit has to be set before setStoredText, so that clampToLimit cuts a text handed over
    // too long. "C" starts empty with 140, "S" and "F" keep their text up to 298, and other codes
    // have no limit.
    if (h.CallerCode == QLatin1String("C")) {
        h.HandOverText.clear();
        txt1->setMaxLength(140);
    } else if (memo) {
        txt1->setMaxLength(298);
    }
    txt1->setStoredText(h.HandOverText);
    if (h.CallerCode == QLatin1String("E")) {
        // The code is used up here. The question is asked while the window is still being built,
        // so it appears before the window itself.
        h.CallerCode.clear();
        const Answer a = ctx.dialogs().message(
            QStringLiteral("Bulk E-Mail Message."),
            QStringLiteral("Do you want to load the most recently saved message?"), Icon::None,
            Buttons::YesNo);
        if (a == Answer::Yes) {
            const QString path = lastMessagePath();
            QFile file(path);
            if (!file.exists())
                replaceFileAtomically(path, QByteArray());
            // The saved lines are added after whatever text was handed over, and each gets its own
            // CR LF, so the text ends with a line break when the file has lines.
            QString text = txt1->storedText();
            if (auto reader = LegacyTextReader::fromFile(path)) {
                while (!reader->atEnd())
                    text += reader->line() + QStringLiteral("\r\n");
            }
            txt1->setStoredText(text);
        }
    }
}

// Used for both writing and reading, so that the message offered is looked for where the last save
// put it.
QString frmInput::lastMessagePath() const {
    // The names-file program keeps its last message in its own folder.
    const QString folder = ctx_.state.profile.namesFile()
                               ? resolveCase(ctx_.state.folders.DataRoot, QStringLiteral("NonStud"))
                               : ctx_.state.folders.YearStudioFolder;
    return resolveCase(folder, QStringLiteral("LastE-MailMessage.txt"));
}

QString frmInput::edit(AppContext& ctx, const QString& callerCode, const QString& text,
                       bool* saved) {
    // Both values must be in place before the window is constructed, as the constructor reads
    // them. Without a save the return value is "." for memos too, so a caller that must leave a
    // memo alone has to check saved or the "." before storing the result.
    ctx.state.handOver.CallerCode = callerCode;
    ctx.state.handOver.HandOverText = text;
    frmInput w(ctx);
    ctx.dialogs().execModal(&w);
    if (saved)
        *saved = w.saved_;
    return ctx.state.handOver.HandOverText;
}

void frmInput::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen(this, 200);
    txt1->setFocus();
}

// Watches the widget that Enter moved to, until the focus leaves it or a character is typed there.
// A space is printable, so it goes on with the text instead of pressing the button; Enter and
// Alt+S are not counted as typing and pass through.
bool frmInput::eventFilter(QObject* watched, QEvent* event) {
    if (!movedOnTo_ || watched != movedOnTo_)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        movedOnTo_->removeEventFilter(this);
        movedOnTo_ = nullptr;
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (typed) {
            // The filter goes before the focus does: setFocus sends a FocusOut to the watched
            // widget, which would otherwise come back through this method.
            movedOnTo_->removeEventFilter(this);
            movedOnTo_ = nullptr;
            txt1->setFocus(Qt::OtherFocusReason);
            txt1->moveCursor(QTextCursor::End);
            // The same key, to the text box and its rules (the length limit among them).
            QKeyEvent again(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                            key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                            key->isAutoRepeat(), key->count());
            QApplication::sendEvent(txt1, &again);
            // Swallows the original key, so that the button does not act on it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmInput::cmdCommand_Click(int index) {
    HandOverState& h = ctx_.state.handOver;
    saved_ = index == 0;
    if (index == 0) {
        // The caller gets its text from HandOverText, so a failed file write is reported but does
        // not stop the save. The file is written for every caller code, not just for e-mail.
        h.HandOverText = txt1->storedText();
        LegacyTextWriter out;
        out.writeLine(h.HandOverText);
        QString error;
        if (!out.save(lastMessagePath(), false, &error))
            ctx_.dialogs().message(QStringLiteral("File Problem"),
                                   QStringLiteral("Brelvano could not save the message in ") +
                                       lastMessagePath() + QStringLiteral(".") + ctx_.state.CrLf +
                                       error,
                                   Icon::Exclamation);
        accept();
    } else {
        h.HandOverText = QStringLiteral(".");
        // Calls the base class by name: this class's own reject() leads back here and would
        // recurse without end.
        QDialog::reject();
    }
}

void frmInput::reject() {
    cmdCommand_Click(1);
}

// The figures 140 and 298 repeat the limits set in the constructor, so the two places must change
// together.
void frmInput::cmdMessageLength_Click() {
    const QString crlf = ctx_.state.CrLf;
    ctx_.dialogs().message(
        QStringLiteral("Maximum Length"),
        QStringLiteral("The maximum length of the message on SRCs is 140 characters.") + crlf +
            crlf + QStringLiteral("The maximum length for a SRD/FRD Memo is 298 characters.") +
            crlf + crlf +
            QStringLiteral("The maximum length of a message in an E-Mail is limited only") + crlf +
            QStringLiteral(" by the memory constraints on your system for a multi-line text") +
            crlf + QStringLiteral(" box - usually around 32K.") + crlf + crlf + crlf +
            QStringLiteral(" (Use <Ctrl>/<Enter> for a carriage return instead of <Enter>.)"),
        Icon::None, Buttons::OK);
}

} // namespace bv
