/*
 * Plays the user for the program's boxes from a queue of expected ones. The expect calls append to
 * script_; when the program shows a box, a Shown record is filled in, take() holds it against the
 * front of the queue, and the record goes into shown_ with the answer that came out. An entry
 * leaves the queue only when it matches, so after an unexpected box the same entry is still the
 * next one due. Modal windows bypass the script and go to their own handler.
 */
#include "support/fakedialogs.h"

#include "platform/qt/desktopkeys.h"

#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace bv::test {

using platform::Answer;

namespace {

const char* kindName(FakeDialogs::Kind kind) {
    switch (kind) {
    case FakeDialogs::Kind::Message:
        return "message box";
    case FakeDialogs::Kind::Input:
        return "input box";
    case FakeDialogs::Kind::SaveFile:
        return "save-file picker";
    case FakeDialogs::Kind::OpenFile:
        return "open-file picker";
    case FakeDialogs::Kind::Folder:
        return "folder picker";
    }
    return "box";
}

std::string show(const QString& s) {
    return s.toStdString();
}

} // namespace

FakeDialogs::FakeDialogs() : replacedBeeper_(platform::BeepUnusedKeysThrough(this)) {}

FakeDialogs::~FakeDialogs() {
    verifyAllUsed();
    // Setting the earlier beeper returns the one in force until now. If that is not this object,
    // another was set after it, and it is put straight back so that it keeps the beeps.
    if (platform::Dialogs* current = platform::BeepUnusedKeysThrough(replacedBeeper_); current != this)
        platform::BeepUnusedKeysThrough(current);
}

FakeDialogs& FakeDialogs::expectMessage(const QString& title, Answer answer,
                                        const QString& textContains) {
    script_.push_back({Kind::Message, title, textContains, answer, std::nullopt});
    return *this;
}

FakeDialogs& FakeDialogs::expectMessageDismissed(const QString& title, Dismissal how,
                                                 const QString& textContains) {
    // OK only fills the slot: with a dismissal set, message() works out the answer from the box
    // itself and never reads this one.
    script_.push_back({Kind::Message, title, textContains, Answer::OK, std::nullopt, how});
    return *this;
}

FakeDialogs& FakeDialogs::expectInput(const QString& title, std::optional<QString> answer,
                                      const QString& promptContains) {
    script_.push_back({Kind::Input, title, promptContains, Answer::OK, std::move(answer)});
    return *this;
}

FakeDialogs& FakeDialogs::expectSaveFile(const QString& title, std::optional<QString> path) {
    // The text to look for stays empty because a picker's record keeps its start path there, so
    // any start path matches.
    script_.push_back({Kind::SaveFile, title, QString(), Answer::OK, std::move(path)});
    return *this;
}

FakeDialogs& FakeDialogs::expectOpenFile(const QString& title, std::optional<QString> path) {
    script_.push_back({Kind::OpenFile, title, QString(), Answer::OK, std::move(path)});
    return *this;
}

FakeDialogs& FakeDialogs::expectFolder(const QString& title, std::optional<QString> path) {
    script_.push_back({Kind::Folder, title, QString(), Answer::OK, std::move(path)});
    return *this;
}

void FakeDialogs::verifyAllUsed() {
    for (const Expected& e : script_) {
        ADD_FAILURE() << "Expected " << kindName(e.kind) << " \"" << show(e.title)
                      << "\" was never shown";
    }
    // Emptied so that the destructor's own run does not report the same boxes again after a test
    // has called this itself.
    script_.clear();
}

QStringList FakeDialogs::shownTitles() const {
    QStringList titles;
    for (const Shown& s : shown_) {
        titles << s.title;
    }
    return titles;
}

std::optional<FakeDialogs::Expected> FakeDialogs::take(const Shown& box) {
    if (script_.empty()) {
        ADD_FAILURE() << "Unexpected " << kindName(box.kind) << " \"" << show(box.title)
                      << "\": " << show(box.text);
        return std::nullopt;
    }
    const Expected& next = script_.front();
    if (next.kind != box.kind || next.title != box.title ||
        (!next.textContains.isEmpty() && !box.text.contains(next.textContains))) {
        ADD_FAILURE() << "Unexpected " << kindName(box.kind) << " \"" << show(box.title)
                      << "\": " << show(box.text) << "\n  the next expected was "
                      << kindName(next.kind) << " \"" << show(next.title) << "\""
                      << (next.textContains.isEmpty()
                              ? std::string()
                              : " containing \"" + show(next.textContains) + "\"");
        return std::nullopt;
    }
    // Copied before the pop, since next refers to the element that pop_front() destroys.
    Expected e = next;
    script_.pop_front();
    return e;
}

Answer FakeDialogs::message(const platform::MessageSpec& spec) {
    // Runs before the script is consulted, so a hook can still add the entry that this very box
    // will be held against.
    if (messageHook_)
        messageHook_(spec);
    Shown box;
    box.kind = Kind::Message;
    box.title = spec.title;
    box.text = spec.text;
    box.icon = spec.icon;
    box.buttons = spec.buttons;
    box.defaultButton = spec.defaultButton;
    box.beep = spec.beep;

    const std::vector<Answer> answers = platform::ButtonAnswers(spec.buttons);
    // The fallback when nothing matches or the scripted answer is refused below; front() needs at
    // least one answer in the list.
    box.answer = answers.front();
    if (auto e = take(box)) {
        box.expected = true;
        box.dismissed = e->dismissal;
        const Answer answer = e->dismissal ? platform::EscapeAnswer(spec) : e->answer;
        // Pushed away, a question may answer Cancel, or the answer it names for
        // Esc, without showing the button.
        const bool unshownEscape =
            e->dismissal && (answer == Answer::Cancel || answer == spec.escape);
        // A Cancel scripted for a box whose answers hold only OK is reported here, and the caller
        // gets OK. Were the same box dismissed and its escape answer Cancel, Cancel would be
        // returned without a report.
        if (!unshownEscape &&
            std::find(answers.begin(), answers.end(), answer) == answers.end()) {
            ADD_FAILURE() << (e->dismissal ? "Escape answers " : "The script answers ")
                          << static_cast<int>(answer) << " to message box \""
                          << show(box.title) << "\", which has no such button (buttons "
                          << static_cast<int>(spec.buttons) << ")";
        } else {
            box.answer = answer;
        }
    }
    shown_.push_back(box);
    return box.answer;
}

std::optional<QString> FakeDialogs::input(const platform::InputSpec& spec) {
    Shown box;
    box.kind = Kind::Input;
    box.title = spec.title;
    box.text = spec.prompt;
    box.defaultText = spec.defaultText;
    box.password = spec.password;
    box.figure = spec.kind != platform::InputKind::Text;
    box.maxLength = spec.maxLength;
    // The scripted answer is recorded before any hook runs, so shown() keeps the script's text
    // even where the hook returns something else. With a hook set, the length check below is
    // passed over too, which lets a test try 25 letters on a real box that takes 20.
    const std::optional<QString> answer = reply(box);
    if (inputHook_)
        return inputHook_(spec, answer);
    // The box takes no more letters than it holds: a longer answer cannot come from it.
    if (answer && spec.maxLength > 0 && answer->size() > spec.maxLength)
        ADD_FAILURE() << "The input box \"" << show(spec.title) << "\" holds at most "
                      << spec.maxLength << " letters; the script answers \"" << show(*answer) << "\"";
    return answer;
}

// The box comes by value so that it can be completed here and then stored. An unmatched box keeps
// an empty reply, which the caller sees as Cancel; a scripted Cancel returns the same, and only
// the expected flag in the record tells the two apart.
std::optional<QString> FakeDialogs::reply(Shown box) {
    if (auto e = take(box)) {
        box.expected = true;
        box.reply = e->reply;
    }
    shown_.push_back(box);
    return box.reply;
}

std::optional<QString> FakeDialogs::fileName(Kind kind, const QString& title,
                                             const QString& startPath, const QString& filter) {
    Shown box;
    box.kind = kind;
    box.title = title;
    box.text = startPath;
    box.defaultText = filter;
    return reply(box);
}

std::optional<QString> FakeDialogs::saveFileName(const QString& title, const QString& startPath,
                                                 const QString& filter) {
    return fileName(Kind::SaveFile, title, startPath, filter);
}

std::optional<QString> FakeDialogs::openFileName(const QString& title, const QString& startPath,
                                                 const QString& filter) {
    return fileName(Kind::OpenFile, title, startPath, filter);
}

std::optional<QString> FakeDialogs::folderName(const QString& title, const QString& startPath,
                                               const QStringList& offered) {
    Shown box;
    box.kind = Kind::Folder;
    box.title = title;
    box.text = startPath;
    box.offered = offered;
    return reply(box);
}

int FakeDialogs::execModal(QWidget* window) {
    // Noted before the handler check, so a window that fails for want of a handler is still
    // listed. A null window is listed as an empty name and reaches the handler as null.
    modalWindows_ << (window ? window->objectName() : QString());
    if (!modal_) {
        ADD_FAILURE() << "A modal window was run with no handler set: "
                      << (window ? show(window->objectName()) + " \"" +
                                       show(window->windowTitle()) + "\""
                                 : std::string("(null)"));
        return 0;
    }
    return modal_(window);
}

} // namespace bv::test
