/*
 * Turns pasted text into what a text box may hold, and ties each button set of a message box to
 * its answers. PastedText makes one pass and builds a new string, so the caller's text stays as it
 * was. ButtonAnswers and EscapeAnswer switch over the same sets and must change together: the
 * default Escape answer is one the set's buttons give.
 */
#include "platform/dialogs.h"

namespace bv::platform {

namespace {
bool isLineBreak(QChar c) {
    switch (c.unicode()) {
    case '\n':
    case '\r':
    case 0x0B: // a line break inside a paragraph of some word processors
    case 0x0C:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

QString PastedText(const QString& text, bool lineBreaks) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Breaks and tabs go first because the category test below would drop most of them as
        // control characters and join two words: "a", CR, LF, "b" gives "a b".
        if (isLineBreak(c)) {
            // CR LF is one line break.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            out += lineBreaks ? QLatin1Char('\n') : QLatin1Char(' ');
            continue;
        }
        // A tab parts words (a spreadsheet's cells, an address's parts) as a blank does.
        if (c == QLatin1Char('\t')) {
            out += QLatin1Char(' ');
            continue;
        }
        // Each half of a surrogate pair has the category Other_Surrogate, so a pair is copied
        // whole here; a lone half falls through and is dropped.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Other_Surrogate)
            continue;
        out += c;
    }
    return out;
}

std::vector<Answer> ButtonAnswers(Buttons buttons) {
    switch (buttons) {
    case Buttons::OK:
        return {Answer::OK};
    case Buttons::OKCancel:
        return {Answer::OK, Answer::Cancel};
    case Buttons::AbortRetryIgnore:
        return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo:
        return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel:
        return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::OK};
}

Answer EscapeAnswer(const MessageSpec& spec) {
    // The box's own choice wins unchecked, even when no button shows it.
    if (spec.escape)
        return *spec.escape;
    switch (spec.buttons) {
    case Buttons::OK:
        return Answer::OK;
    case Buttons::OKCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel:
        return Answer::Cancel;
    case Buttons::AbortRetryIgnore:
        return Answer::Abort;
    case Buttons::YesNo:
        return Answer::No;
    }
    return Answer::OK;
}

} // namespace bv::platform
