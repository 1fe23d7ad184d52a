#pragma once

#include "platform/dialogs.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace bv::test {

// Answers boxes from a script instead of a person.
//
// The test lists the boxes it expects, in order; each shown box must match the
// next one (same kind, exact title, and the text contains the given part).
// A box nobody expected, or shown out of order, fails the test and is answered
// with its first button (an input box or file picker is cancelled). A script
// answer that is not one of the box's buttons fails too. Scripted boxes never
// shown fail the test at verifyAllUsed(), which the destructor also runs.
// While it lives, a key typed where nothing takes it beeps through it, as
// through the program's boxes (the last one made, when several live).
class FakeDialogs : public platform::Dialogs {
public:
    enum class Kind { Message, Input, SaveFile, OpenFile, Folder };
    // A message box pushed away without a button: the Escape key or its close box.
    enum class Dismissal { Escape, CloseBox };

    struct Shown {
        Kind kind = Kind::Message;
        QString title;
        QString text; // message text, input prompt, or the picker's start path
        QStringList offered; // a folder picker's offered places
        platform::Icon icon = platform::Icon::None;
        platform::Buttons buttons = platform::Buttons::OK;
        int defaultButton = 1;
        bool beep = false;
        QString defaultText; // input boxes; a picker's filter
        bool password = false;
        bool figure = false;                            // an input box asking for a figure
        int maxLength = 0;                              // the most an input box takes; 0 no limit
        bool expected = false;                          // matched a scripted box
        platform::Answer answer = platform::Answer::OK; // what the message box answered
        std::optional<Dismissal> dismissed;             // pushed away rather than answered
        std::optional<QString> reply;                   // what an input box or picker answered
    };

    FakeDialogs();
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;
    ~FakeDialogs() override;

    // textContains empty = any text.
    FakeDialogs& expectMessage(const QString& title, platform::Answer answer = platform::Answer::OK,
                               const QString& textContains = QString());
    // The box is pushed away as a person would with Escape or the close box; it
    // answers what the box gives for that, which is not Cancel where the box
    // says so, and is Cancel on a Yes/No question that keeps the user's typing.
    FakeDialogs& expectMessageDismissed(const QString& title, Dismissal how,
                                        const QString& textContains = QString());
    // nullopt = Cancel.
    FakeDialogs& expectInput(const QString& title, std::optional<QString> answer,
                             const QString& promptContains = QString());
    FakeDialogs& expectSaveFile(const QString& title, std::optional<QString> path);
    FakeDialogs& expectOpenFile(const QString& title, std::optional<QString> path);
    FakeDialogs& expectFolder(const QString& title, std::optional<QString> path);

    // Drives every modal window; without one, execModal fails the test and returns 0.
    void setModalHandler(std::function<int(QWidget*)> handler) { modal_ = std::move(handler); }
    // Called with each input box and its scripted reply; what it returns is the
    // box's answer (a test types or pastes the reply into a real input box there).
    void setInputHook(std::function<std::optional<QString>(const platform::InputSpec&,
                                                           std::optional<QString>)>
                          hook) {
        inputHook_ = std::move(hook);
    }
    // Called as each message box shows, before it is answered: lets a test
    // look at files or locks at that moment.
    void setMessageHook(std::function<void(const platform::MessageSpec&)> hook) {
        messageHook_ = std::move(hook);
    }

    void verifyAllUsed();
    std::size_t pending() const { return script_.size(); }

    const std::vector<Shown>& shown() const { return shown_; }
    // Titles of the boxes shown, in order.
    QStringList shownTitles() const;
    int beeps() const { return beeps_; } // calls of beep(), not boxes with beep set
    // objectNames of the windows run modally, in order.
    const QStringList& modalWindows() const { return modalWindows_; }

    using platform::Dialogs::message;
    platform::Answer message(const platform::MessageSpec& spec) override;
    std::optional<QString> input(const platform::InputSpec& spec) override;
    std::optional<QString> saveFileName(const QString& title, const QString& startPath,
                                        const QString& filter) override;
    std::optional<QString> openFileName(const QString& title, const QString& startPath,
                                        const QString& filter) override;
    std::optional<QString> folderName(const QString& title, const QString& startPath,
                                      const QStringList& offered) override;
    void beep() override { ++beeps_; }
    int execModal(QWidget* window) override;

private:
    struct Expected {
        Kind kind;
        QString title;
        QString textContains;
        platform::Answer answer = platform::Answer::OK;
        std::optional<QString> reply;
        std::optional<Dismissal> dismissal = std::nullopt;
    };

    // The script entry the box matches, taken off the script; nullopt after reporting.
    std::optional<Expected> take(const Shown& box);
    // Records an input or file box, answered with the script's reply.
    std::optional<QString> reply(Shown box);
    std::optional<QString> fileName(Kind kind, const QString& title, const QString& startPath,
                                    const QString& filter);

    std::deque<Expected> script_;
    std::vector<Shown> shown_;
    std::function<int(QWidget*)> modal_;
    std::function<void(const platform::MessageSpec&)> messageHook_;
    std::function<std::optional<QString>(const platform::InputSpec&, std::optional<QString>)>
        inputHook_;
    QStringList modalWindows_;
    int beeps_ = 0;
    platform::Dialogs* replacedBeeper_ = nullptr; // the beep of unused keys before this one
};

} // namespace bv::test
