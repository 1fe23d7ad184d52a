#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace bv::platform {

// The classic message-box vocabulary the system's messages are written in.
// Values match the answers the windows test (MsgAnswer 2 = Cancel, 6 = Yes ...).
enum class Buttons {
    OK = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5
};
enum class Icon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageSpec {
    QString title;
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::OK;
    int defaultButton = 1; // 1st, 2nd or 3rd button
    bool beep = false;     // most of the system's boxes beep before they show
    // What Escape and the close box answer. Unset: Cancel where the box has one, else Abort,
    // No or OK. A box whose Cancel removes data names the answer that keeps it; a question
    // whose No drops the user's typing names Cancel, given with no Cancel button shown.
    std::optional<Answer> escape = std::nullopt;
};

// The answers of a set of buttons, left to right as the default-button number counts them.
std::vector<Answer> ButtonAnswers(Buttons buttons);
// The answer Escape and the close box give a box.
Answer EscapeAnswer(const MessageSpec& spec);

// What a paste puts into a text box before the box's own key rule: control
// and invisible characters dropped, each tab a blank, each line break (CR LF
// is one) a blank, or kept as one where the box holds lines.
QString PastedText(const QString& text, bool lineBreaks);

// What an input box asks for: any text; a figure (a class or a transaction
// number, a count), which a paste gives whole or not at all; or an amount, a
// figure typed and pasted as every money box takes it, to the cent.
enum class InputKind { Text, Figure, Amount };

struct InputSpec {
    QString title;
    QString prompt;
    QString defaultText;
    bool password = false;
    InputKind kind = InputKind::Text;
    // The most letters the answer may hold (what the files keep of it); 0: no limit.
    int maxLength = 0;
};

// An input box that asks for a figure.
inline InputSpec FigureInput(QString title, QString prompt, QString defaultText = {}) {
    return InputSpec{std::move(title), std::move(prompt), std::move(defaultText), false,
                     InputKind::Figure};
}
// An input box that asks for an amount of money.
inline InputSpec AmountInput(QString title, QString prompt, QString defaultText = {}) {
    return InputSpec{std::move(title), std::move(prompt), std::move(defaultText), false,
                     InputKind::Amount};
}

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer message(const MessageSpec& spec) = 0;
    // nullopt = Cancel; an empty string = OK with nothing typed.
    virtual std::optional<QString> input(const InputSpec& spec) = 0;
    // File pickers (save and open); nullopt = Cancel.
    virtual std::optional<QString> saveFileName(const QString& title, const QString& startPath,
                                                const QString& filter) = 0;
    virtual std::optional<QString> openFileName(const QString& title, const QString& startPath,
                                                const QString& filter) = 0;
    // A folder picker; offered folders are shown first as places to choose
    // (removable volumes, the last choice). nullopt = Cancel.
    virtual std::optional<QString> folderName(const QString& title, const QString& startPath,
                                              const QStringList& offered) = 0;
    virtual void beep() = 0;
    // Runs a modal window to its end; a fake drives it instead of a person.
    virtual int execModal(QWidget* window) = 0;

    // Shown each input box's text field before the box opens, to hold what
    // comes into it to what typing lets in (by the box's kind of answer).
    using InputWatcher = std::function<void(QWidget* box, const InputSpec& spec)>;
    void setInputWatcher(InputWatcher watcher) { inputWatcher_ = std::move(watcher); }
    const InputWatcher& inputWatcher() const { return inputWatcher_; }
    // Shown each window the platform builds for the user to type in (the
    // compose window of a message) before it opens, to hold what comes into
    // its text boxes as the program's own windows hold theirs.
    using WindowWatcher = std::function<void(QWidget* window)>;
    void setWindowWatcher(WindowWatcher watcher) { windowWatcher_ = std::move(watcher); }
    const WindowWatcher& windowWatcher() const { return windowWatcher_; }

    // Shorthand for the common forms.
    Answer message(const QString& title, const QString& text, Icon icon = Icon::None,
                   Buttons buttons = Buttons::OK, bool beep = false) {
        return message(MessageSpec{title, text, icon, buttons, 1, beep});
    }

private:
    InputWatcher inputWatcher_;
    WindowWatcher windowWatcher_;
};

} // namespace bv::platform
