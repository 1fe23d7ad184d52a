#include "core/windows/controlevents.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace bv;

namespace {

// A window with two fields whose focus events are logged.
struct TwoFields {
    QWidget window;
    QLineEdit* a = new QLineEdit(&window);
    QLineEdit* b = new QLineEdit(&window);
    ControlEvents* events = new ControlEvents(&window);
    QStringList log;

    TwoFields() {
        auto handlers = [this](const QString& name) {
            return ControlHandlers{.gotFocus = [this, name] { log << name + " got"; },
                                   .lostFocus = [this, name] { log << name + " lost"; }};
        };
        events->attach(a, handlers("A"));
        events->attach(b, handlers("B"));
    }
    void focus(QWidget* w, QEvent::Type type, Qt::FocusReason reason) {
        QFocusEvent e(type, reason);
        QApplication::sendEvent(w, &e);
    }
};

TEST(ControlEvents, OneRuleForEnteringAndLeavingAField) {
    struct Step {
        char field; // 'a' or 'b'
        QEvent::Type type;
        Qt::FocusReason reason;
        bool clickFirst = false;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        QStringList log;
    };
    const auto In = QEvent::FocusIn;
    const auto Out = QEvent::FocusOut;
    const std::vector<Case> cases{
        {"tab from one field to the next",
         {{'a', In, Qt::TabFocusReason},
          {'a', Out, Qt::TabFocusReason},
          {'b', In, Qt::TabFocusReason}},
         {"A got", "A lost", "B got"}},
        {"a box over the window and back is no leave",
         {{'a', In, Qt::MouseFocusReason},
          {'a', Out, Qt::ActiveWindowFocusReason},
          {'a', In, Qt::ActiveWindowFocusReason}},
         {"A got"}},
        {"a menu opened and closed is no leave",
         {{'a', In, Qt::OtherFocusReason},
          {'a', Out, Qt::MenuBarFocusReason},
          {'a', In, Qt::MenuBarFocusReason},
          {'a', Out, Qt::PopupFocusReason},
          {'a', In, Qt::PopupFocusReason}},
         {"A got"}},
        {"a click into an inactive window enters the field and leaves the one before",
         {{'a', In, Qt::TabFocusReason},
          {'a', Out, Qt::ActiveWindowFocusReason},
          {'b', In, Qt::ActiveWindowFocusReason, true}},
         {"A got", "A lost", "B got"}},
        {"the window coming back with another field focused, not clicked, is no entry",
         {{'a', In, Qt::TabFocusReason},
          {'a', Out, Qt::ActiveWindowFocusReason},
          {'b', In, Qt::ActiveWindowFocusReason}},
         {"A got"}},
    };
    for (const Case& c : cases) {
        TwoFields w;
        for (const Step& s : c.steps) {
            QLineEdit* field = s.field == 'a' ? w.a : w.b;
            if (s.clickFirst)
                QTest::mousePress(field, Qt::LeftButton);
            w.focus(field, s.type, s.reason);
        }
        EXPECT_EQ(w.log, c.log) << c.what;
    }
}

TEST(ControlEvents, KeysAsCharacterCodes) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        int code;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", 'a'},
        {Qt::Key_A, Qt::ShiftModifier, "A", 'A'},
        {Qt::Key_Return, Qt::NoModifier, "\r", 13},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", 13},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
        {Qt::Key_V, Qt::ControlModifier, "", 22}, // no text on some platforms
        {Qt::Key_C, Qt::ControlModifier, "\x03", 3},
        {Qt::Key_Tab, Qt::NoModifier, "\t", -1},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", -1},
        {Qt::Key_Left, Qt::NoModifier, "", -1},
        {Qt::Key_Left, Qt::ControlModifier, "", -1},
        {Qt::Key_Shift, Qt::ShiftModifier, "", -1},
    };
    for (const Case& c : cases) {
        const QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
        EXPECT_EQ(ControlEvents::CharCode(e), c.code) << c.key;
    }
}

TEST(ControlEvents, MenuKeysComeFirstAndTakenKeysAreNotTyped) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(field);
    QStringList log;
    auto* events = new ControlEvents(&window);
    events->attach(field, {.keyPress =
                               [&](int code) {
                                   log << QString::number(code);
                                   return code == '%';
                               },
                           .change = [&] { log << "change"; }});

    // Ctrl+X is the text box's cut until the window has a menu item on it.
    QKeyEvent before(QEvent::ShortcutOverride, Qt::Key_X, Qt::ControlModifier);
    QApplication::sendEvent(field, &before);
    EXPECT_TRUE(before.isAccepted());
    auto* next = new QAction(QStringLiteral("&Next Student"), &window);
    next->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    window.addAction(next);
    QKeyEvent after(QEvent::ShortcutOverride, Qt::Key_X, Qt::ControlModifier);
    QApplication::sendEvent(field, &after);
    EXPECT_FALSE(after.isAccepted());
    next->setEnabled(false);
    QKeyEvent disabled(QEvent::ShortcutOverride, Qt::Key_X, Qt::ControlModifier);
    QApplication::sendEvent(field, &disabled);
    EXPECT_TRUE(disabled.isAccepted());

    QTest::keyClicks(field, "a%");
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(log, QStringList({"97", "change", "37"}));
}

} // namespace
