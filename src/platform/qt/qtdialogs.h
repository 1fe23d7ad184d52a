#pragma once

#include "platform/dialogs.h"

#include <QPointer>

class QLineEdit;

namespace bv::platform {

// A line box whose text goes to a file or a message header: what comes into
// it, typed or pasted, is held to one line with no control character (a tab
// or a line break becomes a blank), as PastedText holds it.
void HoldToOneLine(QLineEdit* box);

// The real boxes on Qt Widgets. Boxes are parented to the given window, or to
// the active window when none was given.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr);

    using Dialogs::message;
    Answer message(const MessageSpec& spec) override;
    std::optional<QString> input(const InputSpec& spec) override;
    // Filters in Qt's form: "Text files (*.txt);;All files (*)".
    std::optional<QString> saveFileName(const QString& title, const QString& startPath,
                                        const QString& filter) override;
    std::optional<QString> openFileName(const QString& title, const QString& startPath,
                                        const QString& filter) override;
    std::optional<QString> folderName(const QString& title, const QString& startPath,
                                      const QStringList& offered) override;
    void beep() override;
    // A QDialog runs its own exec(); any other widget is shown application-modal
    // and the call returns (0) when it is closed, hidden or destroyed.
    int execModal(QWidget* window) override;

private:
    QWidget* parentWidget() const;
    QPointer<QWidget> parent_;
};

} // namespace bv::platform
