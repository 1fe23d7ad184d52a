#include "platform/qt/qtdialogs.h"

#include "platform/qt/scrollbars.h"
#include "platform/titlewidth.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QUrl>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <vector>

namespace bv::platform {

namespace {

struct ButtonAnswer {
    QMessageBox::StandardButton button;
    Answer answer;
};

QMessageBox::StandardButton standardButton(Answer answer) {
    switch (answer) {
    case Answer::OK:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Abort:
        return QMessageBox::Abort;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Ignore:
        return QMessageBox::Ignore;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// The buttons of each set, left to right as the default-button number counts them.
std::vector<ButtonAnswer> buttonsOf(Buttons buttons) {
    std::vector<ButtonAnswer> out;
    for (const Answer answer : ButtonAnswers(buttons))
        out.push_back({standardButton(answer), answer});
    return out;
}

// The width a box needs for its title: bold in the window's frame, beside the frame's
// icon and buttons, and never wider than the screen.
int widthForTitle(const QWidget& box, const QString& title) {
    int width = TitleWidth(box, title);
    if (const QScreen* screen = box.screen())
        width = std::min(width, screen->availableGeometry().width() - 80);
    return width;
}

// The box wraps its text at half the screen's width, which leaves single words of a
// longer line on lines of their own, and it does not look at its title, which the
// title bar then cuts short; it is made wide enough for its longest line and for its
// title instead, as far as the screen allows.
// A scrolling text gives up the scroll bar's width beside its lines.
void keepLinesWhole(QMessageBox& box, const QString& text, int scrollBar) {
    const QFontMetrics metrics(box.font());
    int longest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        longest = std::max(longest, metrics.horizontalAdvance(line));
    }
    // the icon's column and the margins
    int width = std::max(longest + 100 + scrollBar, widthForTitle(box, box.windowTitle()));
    if (const QScreen* screen = box.screen()) {
        width = std::min(width, screen->availableGeometry().width() - 80);
    }
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

// Moves a scrolling text by the keys that move through a text, whichever button
// has the keyboard: Up, Down, Page Up, Page Down, Home and End. Left, Right and
// Tab still go from button to button, and Enter and Esc answer the box.
class ScrollKeys : public QObject {
public:
    ScrollKeys(QScrollBar* bar, QObject* parent) : QObject(parent), bar_(bar) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        if (ScrollByTextKey(bar_, static_cast<QKeyEvent*>(event)->key()))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QScrollBar* bar_;
};

// The height a box's frame adds in the window manager's title bar and borders:
// as the window it opens over has it, and never less than a usual title bar.
int frameHeight(const QWidget* over) {
    constexpr int usual = 40;
    if (over && over->isVisible())
        return std::max(usual, over->frameGeometry().height() - over->height());
    return usual;
}

// The room a box's text has on the screen, or 0 when the whole box fits: a box
// taller than the screen would put its buttons past the bottom edge.
int textRoomOnScreen(QMessageBox& box, const QLabel& label) {
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const int room = screen->availableGeometry().height() - frameHeight(box.parentWidget());
    const int needed = box.layout()->totalSizeHint().height();
    if (needed <= room)
        return 0;
    return std::max(label.sizeHint().height() - (needed - room), 8 * label.fontMetrics().lineSpacing());
}

// Holds a text too tall for the screen in a scrolling part of the box, as tall
// as the screen leaves room for, so that the buttons stay on the screen. The
// text is the same label, whole; only the box's view of it scrolls.
void scrollText(QMessageBox& box, QLabel* label, int height) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("scrollText"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    delete grid->replaceWidget(label, area);
    area->setWidget(label);
    area->setFixedHeight(height);
    auto* keys = new ScrollKeys(area->verticalScrollBar(), &box);
    for (QAbstractButton* button : box.buttons())
        button->installEventFilter(keys);
}

QMessageBox::Icon iconOf(Icon icon) {
    switch (icon) {
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Every button of a box answers its access letter, as Yes and No do: one the
// platform's caption lacks (Cancel, OK) is its first letter no other button
// of the box takes.
void giveAccessLetters(const std::vector<QAbstractButton*>& buttons) {
    const auto letterOf = [](const QString& caption) -> QChar {
        for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
            if (caption[i] == QLatin1Char('&') && caption[i + 1] != QLatin1Char('&'))
                return caption[i + 1].toLower();
            if (caption[i] == QLatin1Char('&'))
                ++i;
        }
        return {};
    };
    QString taken;
    for (const QAbstractButton* b : buttons) {
        if (const QChar letter = letterOf(b->text()); !letter.isNull())
            taken += letter;
    }
    for (QAbstractButton* b : buttons) {
        QString caption = b->text();
        if (!letterOf(caption).isNull() || caption.contains(QLatin1Char('&')))
            continue;
        for (qsizetype i = 0; i < caption.size(); ++i) {
            if (caption[i].isLetter() && !taken.contains(caption[i].toLower())) {
                taken += caption[i].toLower();
                b->setText(caption.insert(i, QLatin1Char('&')));
                break;
            }
        }
    }
}

// Messages are composed with CR LF line ends; a label wants plain line feeds.
QString displayText(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Quits a local event loop when the watched window closes or hides.
class CloseWatcher : public QObject {
public:
    CloseWatcher(QWidget* window, QEventLoop* loop) : QObject(window), loop_(loop) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close || event->type() == QEvent::Hide) {
            loop_->quit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop* loop_;
};

// Gives the keyboard back to the window that had it when a box closes. A window
// manager does this itself; without one the keys would go nowhere.
class KeyboardBack {
public:
    KeyboardBack() : window_(QApplication::activeWindow()) {}
    ~KeyboardBack() {
        if (window_ && window_->isVisible() && window_->isEnabled() && !window_->isActiveWindow())
            window_->activateWindow();
    }
    KeyboardBack(const KeyboardBack&) = delete;
    KeyboardBack& operator=(const KeyboardBack&) = delete;

private:
    QPointer<QWidget> window_;
};

} // namespace

QtDialogs::QtDialogs(QWidget* parent) : parent_(parent) {}

QWidget* QtDialogs::parentWidget() const {
    return parent_ ? parent_.data() : QApplication::activeWindow();
}

Answer QtDialogs::message(const MessageSpec& spec) {
    if (spec.beep) {
        QApplication::beep();
    }
    const KeyboardBack back;
    QMessageBox box(parentWidget());
    box.setWindowTitle(spec.title);
    // Plain text: names and notes typed by users must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(spec.text));
    box.setIcon(iconOf(spec.icon));

    const auto buttons = buttonsOf(spec.buttons);
    std::vector<QAbstractButton*> made;
    for (const auto& b : buttons) {
        made.push_back(box.addButton(b.button));
    }
    giveAccessLetters(made);
    const int index = spec.defaultButton - 1;
    if (index >= 0 && index < static_cast<int>(made.size())) {
        box.setDefaultButton(static_cast<QPushButton*>(made[index]));
    } else {
        box.setDefaultButton(static_cast<QPushButton*>(made.front()));
    }
    // Escape and the close box press this button, never one the box did not name.
    // An answer none of its buttons gives (Cancel on a Yes/No question) is given by
    // a button never shown, which neither Tab nor a click reaches.
    const Answer escape = EscapeAnswer(spec);
    QAbstractButton* escapeButton = nullptr;
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (buttons[i].answer == escape) {
            escapeButton = made[i];
        }
    }
    if (!escapeButton) {
        escapeButton = box.addButton(standardButton(escape));
        escapeButton->setObjectName(QStringLiteral("unshownEscape"));
        escapeButton->hide();
    }
    box.setEscapeButton(escapeButton);
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const int textRoom = label ? textRoomOnScreen(box, *label) : 0;
    keepLinesWhole(box, box.text(),
                   textRoom > 0 ? box.style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
    if (textRoom > 0)
        scrollText(box, label, textRoom);
    box.exec();

    QAbstractButton* clicked = box.clickedButton();
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (made[i] == clicked) {
            return buttons[i].answer;
        }
    }
    return escape;
}

void HoldToOneLine(QLineEdit* box) {
    // Typing puts no control character into a line: neither does a paste.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString held = PastedText(text, false);
        if (held == text)
            return;
        const int cursor = box->cursorPosition() - int(text.size() - held.size());
        box->setText(held);
        box->setCursorPosition(std::max(0, cursor));
    });
}

std::optional<QString> QtDialogs::input(const InputSpec& spec) {
    const KeyboardBack back;
    QInputDialog dialog(parentWidget());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(spec.title);
    // The prompt is the box's shortcut label: its "&" ("Smith, Mr & Mrs John")
    // is doubled to be shown, never taken as the mark of a shortcut.
    dialog.setLabelText(displayText(spec.prompt).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // A long prompt wraps, as the system's input box wraps it, instead of
    // widening the box past the edge of the screen.
    // Wide enough for its title, which a wrapped prompt alone would cut short (the box
    // sizes itself from its contents, so the prompt carries the width).
    const int width = std::max(320, widthForTitle(dialog, spec.title));
    if (auto* label = dialog.findChild<QLabel*>()) {
        label->setWordWrap(true);
        label->setMinimumWidth(width);
    }
    dialog.setTextValue(spec.defaultText);
    if (spec.password) {
        dialog.setTextEchoMode(QLineEdit::Password);
    }
    auto* box = dialog.findChild<QLineEdit*>();
    // The box takes no more than is kept of its answer.
    if (box && spec.maxLength > 0)
        box->setMaxLength(spec.maxLength);
    if (box && inputWatcher())
        inputWatcher()(box, spec);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // One line with no control character, whatever the text it was given.
    return PastedText(dialog.textValue(), false);
}

std::optional<QString> QtDialogs::saveFileName(const QString& title, const QString& startPath,
                                               const QString& filter) {
    const KeyboardBack back;
    const QString name = QFileDialog::getSaveFileName(parentWidget(), title, startPath, filter);
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return name;
}

std::optional<QString> QtDialogs::openFileName(const QString& title, const QString& startPath,
                                               const QString& filter) {
    const KeyboardBack back;
    const QString name = QFileDialog::getOpenFileName(parentWidget(), title, startPath, filter);
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return name;
}

std::optional<QString> QtDialogs::folderName(const QString& title, const QString& startPath,
                                             const QStringList& offered) {
    const KeyboardBack back;
    QFileDialog dialog(parentWidget(), title, startPath);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    QList<QUrl> places;
    for (const QString& folder : offered)
        places << QUrl::fromLocalFile(folder);
    for (const QUrl& url : dialog.sidebarUrls()) {
        if (!places.contains(url))
            places << url;
    }
    dialog.setSidebarUrls(places);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

void QtDialogs::beep() {
    QApplication::beep();
}

int QtDialogs::execModal(QWidget* window) {
    if (window == nullptr) {
        return 0;
    }
    const KeyboardBack back;
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        return dialog->exec();
    }
    QEventLoop loop;
    // The watcher is the window's child, so it goes with a window deleted on close.
    QPointer<QObject> watcher = new CloseWatcher(window, &loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    if (window->isVisible()) {
        loop.exec(QEventLoop::DialogExec);
    }
    delete watcher.data();
    return 0;
}

} // namespace bv::platform
