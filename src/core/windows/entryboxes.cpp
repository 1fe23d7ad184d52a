/*
 * Builds the event handlers, colours and widths that make a line edit behave as one of the
 * program's entry boxes. The box builders work in layers: where a box brings handlers of its own,
 * a builder replaces or wraps a few and hands the set back, so NumberBox goes through FigureBox,
 * and AmountBox through MoneyBox. A key handler answers true when the key is dealt with and must
 * not be typed, false to let it through. No state is kept between calls, but the handlers hold the
 * box pointer and a reference to the context, so both must outlive them.
 */
#include "core/windows/entryboxes.h"

#include "core/values/currency.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <utility>

namespace bv {

void ShowEntryFocus(QLineEdit* box, bool focused, const QColor& leftText) {
    SetBoxColours(box, focused ? QColor(255, 255, 192) : QColor(Qt::white),
                  focused ? QColor(Qt::red) : leftText);
}

void SetEnabledColour(QWidget* control, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = control->palette();
    // Both groups get the colour, so the box looks the same when its window stops being the active
    // one.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, role, colour);
    // Taken from the application's palette for this kind of control, not from the control's own,
    // so an earlier colour set there cannot linger.
    p.setColor(QPalette::Disabled, role,
               QApplication::palette(control).color(QPalette::Disabled, role));
    control->setPalette(p);
}

void SetBoxColours(QLineEdit* box, const QColor& background, const QColor& text) {
    SetEnabledColour(box, QPalette::Base, background);
    SetEnabledColour(box, QPalette::Text, text);
}

int FieldTextWidth(const QFontMetrics& metrics, int chars, FieldLetters letters) {
    if (letters == FieldLetters::Digits)
        return metrics.horizontalAdvance(QString(chars, QLatin1Char('0')));
    // Each capital measured as a whole field of it: the width the font lays
    // out, fractions of a pixel included.
    int widest = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        widest = std::max(widest, metrics.horizontalAdvance(QString(chars, QLatin1Char(c))));
    return widest;
}

void ShowWholeField(QLineEdit* box, int chars, FieldLetters letters) {
    // The font is read now: set it before calling, and call again if it changes.
    const QFontMetrics metrics(box->font());
    const QMargins margins = box->textMargins();
    // The line edit keeps two pixels clear on each side of its text.
    const int text =
        FieldTextWidth(metrics, chars, letters) + 2 * 2 + margins.left() + margins.right();
    QStyleOptionFrame frame;
    frame.initFrom(box);
    // A box drawn without a frame must not be given room for one.
    frame.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, box) : 0;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    const QSize whole = box->style()->sizeFromContents(QStyle::CT_LineEdit, &frame,
                                                       QSize(text, metrics.height()), box);
    // Only a minimum, so a layout may still make the box wider. With no margins, 80 pixels of text
    // ask the style for 84, and the style adds its frame.
    box->setMinimumWidth(whole.width());
}

std::function<bool(int)> EnterMovesOn() {
    return [](int code) {
        if (code != 13)
            return false;
        // The Tab press is handled before sendEvent returns, so the focus has already moved. With
        // nothing focused, Enter is still swallowed.
        if (QWidget* w = QApplication::focusWidget()) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(w, &tab);
        }
        return true;
    };
}

namespace {

// Whether putting text where the box's typing goes (over its selection, or at
// the caret) leaves more figures past the cent than the box held there: a
// stored amount of four places may still have its whole part changed.
bool PutsFiguresPastCents(const QLineEdit* box, const QString& text) {
    QString before = box->text();
    int at = box->cursorPosition();
    if (box->hasSelectedText()) {
        // The caret may stand at either end of a selection, but the new text goes in at its start.
        at = box->selectionStart();
        before.remove(at, box->selectionLength());
    }
    const QString after = QString(before).insert(at, text);
    // Compared with what stays in the box, not with zero: "5" after "12.34" goes from none to one
    // and is refused, while "9" before "1.2345" leaves two as two and is let in.
    return Currency::figuresPastCents(after) > Currency::figuresPastCents(before);
}

} // namespace

std::function<bool(int)> AmountKeys(AppContext& ctx, QLineEdit* box, std::function<bool(int)> own) {
    return [&ctx, box, own = std::move(own)](int code) {
        // Control codes such as Enter (13) and Backspace (8) skip the amount test and go on to
        // own.
        if (code >= 32 && code != 127 &&
            (!Currency::isAmountCharacter(QChar(code)) || PutsFiguresPastCents(box, QChar(code)))) {
            ctx.dialogs().beep();
            return true;
        }
        return own && own(code);
    };
}

ControlHandlers EnterRuns(std::function<void()> choose) {
    return ControlHandlers{.keyPress = [choose = std::move(choose)](int code) {
        if (code != 13)
            return false;
        choose();
        return true;
    }};
}

ControlHandlers EntryBoxHandlers(QLineEdit* box, ControlHandlers own) {
    // Copied before the moves below, which empty only the two handlers that h replaces.
    ControlHandlers h = own;
    h.gotFocus = [box, got = std::move(own.gotFocus)] {
        // The colours come first, so the box's own handler can still change them.
        ShowEntryFocus(box, true);
        if (got)
            got();
    };
    h.lostFocus = [box, lost = std::move(own.lostFocus)] {
        ShowEntryFocus(box, false);
        if (lost)
            lost();
    };
    if (!h.keyPress)
        h.keyPress = EnterMovesOn();
    return h;
}

bool IsFigure(const QString& text) {
    // Blank text is ruled out apart, whatever parseAmount makes of it.
    return !text.trimmed().isEmpty() && Currency::parseAmount(text).has_value();
}

ControlHandlers FigureBox(std::function<void()> message, ControlHandlers own) {
    own.takesWhole = IsFigure;
    own.refused = std::move(message);
    return own;
}

ControlHandlers MoneyBox(AppContext& ctx, QLineEdit* box, std::function<void()> message,
                         ControlHandlers own) {
    own.keyPress = AmountKeys(ctx, box, std::move(own.keyPress));
    // A figure by itself may still not fit: "45" pasted after "12.3" would make "12.345", so it is
    // refused.
    own.takesWhole = [box](const QString& text) {
        return IsFigure(text) && !PutsFiguresPastCents(box, text);
    };
    own.refused = std::move(message);
    return own;
}

namespace {

std::function<void()> NotANumberPasted(AppContext& ctx, QString title) {
    return [&ctx, title = std::move(title)] {
        ctx.dialogs().message(platform::MessageSpec{
            title,
            QStringLiteral("What was pasted is not a number.  Only a number can be pasted "
                           "here, such as 12 or 1,250.00."),
            platform::Icon::Exclamation, platform::Buttons::OK, 1, true});
    };
}

} // namespace

ControlHandlers NumberBox(AppContext& ctx, QString title, ControlHandlers own) {
    return FigureBox(NotANumberPasted(ctx, std::move(title)), std::move(own));
}

ControlHandlers AmountBox(AppContext& ctx, QLineEdit* box, QString title) {
    return MoneyBox(ctx, box, NotANumberPasted(ctx, std::move(title)));
}

ControlHandlers DigitsBox(std::function<void()> message, ControlHandlers own) {
    own.typedAs = [](const QString& text) -> std::optional<QString> {
        for (const QChar c : text) {
            // Compared with 0 to 9 rather than by isDigit, which also accepts the digits of other
            // scripts.
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        return text;
    };
    own.refused = std::move(message);
    return own;
}

void SetTabOrder(std::initializer_list<QWidget*> controls) {
    QWidget* before = nullptr;
    for (QWidget* w : controls) {
        if (before)
            QWidget::setTabOrder(before, w);
        before = w;
    }
}

} // namespace bv
