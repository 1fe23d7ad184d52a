#include "platform/qt/desktopkeys.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <vector>

using bv::test::ChordAsX;
using bv::test::KeyAsX;
using bv::test::MenuKeyAsX;

TEST(DesktopKeys, EnterPressesTheFocusedButtonInEveryWindow) {
    bv::platform::UseDesktopKeys();
    struct Case {
        const char* what;
        bool dialog;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool enabled;
        int pressed;
    };
    const std::vector<Case> cases{
        {"Enter in a window", false, Qt::Key_Return, Qt::NoModifier, true, 1},
        {"the keypad's Enter", false, Qt::Key_Enter, Qt::KeypadModifier, true, 1},
        {"Shift+Enter", false, Qt::Key_Return, Qt::ShiftModifier, true, 0},
        {"a button that is off", false, Qt::Key_Return, Qt::NoModifier, false, 0},
        {"Enter in a dialog with another default button", true, Qt::Key_Return, Qt::NoModifier, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> window(c.dialog ? new QDialog : new QWidget);
        auto* layout = new QVBoxLayout(window.get());
        auto* save = new QPushButton("&Save", window.get());
        save->setAutoDefault(false);
        auto* ok = new QPushButton("OK", window.get());
        ok->setDefault(c.dialog);
        layout->addWidget(save);
        layout->addWidget(ok);
        int saved = 0, oked = 0;
        QObject::connect(save, &QPushButton::clicked, [&] { ++saved; });
        QObject::connect(ok, &QPushButton::clicked, [&] { ++oked; });
        window->show();
        save->setFocus();
        save->setEnabled(c.enabled);
        KeyAsX(save, c.key, c.modifiers);
        QTest::qWait(150); // a button pressed by a key clicks after a while
        EXPECT_EQ(saved, c.pressed);
        EXPECT_EQ(oked, 0);
    }
}

TEST(DesktopKeys, AnAltLetterNoAccessKeyTookTypesNothing) {
    bv::platform::UseDesktopKeys();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLineEdit(&window);
    auto* plain = new QPlainTextEdit(&window);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    auto* spin = new QSpinBox(&window);
    auto* save = new QPushButton("&Save", &window);
    for (QWidget* w : std::initializer_list<QWidget*>{line, plain, combo, spin, save})
        layout->addWidget(w);
    int saved = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++saved; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)); // access keys work in the active window
    const std::vector<std::pair<QWidget*, std::function<QString()>>> boxes{
        {line, [&] { return line->text(); }},
        {plain, [&] { return plain->toPlainText(); }},
        {combo, [&] { return combo->currentText(); }},
        {spin, [&] { return spin->text(); }},
    };
    for (const auto& [box, text] : boxes) {
        SCOPED_TRACE(box->metaObject()->className());
        box->setFocus();
        const QString before = text();
        ChordAsX(box, Qt::Key_O, Qt::AltModifier);
        ChordAsX(box, Qt::Key_O, Qt::AltModifier | Qt::ShiftModifier);
        ChordAsX(box, Qt::Key_7, Qt::AltModifier);
        EXPECT_EQ(text(), before);
        // An access key still does its work, and types nothing either.
        ChordAsX(box, Qt::Key_S, Qt::AltModifier);
        QTest::qWait(150);
        EXPECT_EQ(text(), before);
        // So does the access key of a button that is off.
        save->setEnabled(false);
        ChordAsX(box, Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(text(), before);
        save->setEnabled(true);
    }
    EXPECT_EQ(saved, int(boxes.size()));
    // Typing itself is untouched.
    line->setFocus();
    bv::test::TypeInto(line, "os");
    EXPECT_EQ(line->text(), "os");
}

TEST(DesktopKeys, TheMenuKeyAndShiftF10AskForTheMenuOfTheCurrentLineOnce) {
    bv::platform::UseDesktopKeys();
    struct Case {
        const char* what;
        std::function<void(QWidget*)> press;
    };
    const std::vector<Case> cases{
        {"the Menu key as X sends it", [](QWidget* w) { MenuKeyAsX(w); }},
        {"the Menu key alone", [](QWidget* w) { KeyAsX(w, Qt::Key_Menu); }},
        {"Shift+F10", [](QWidget* w) { ChordAsX(w, Qt::Key_F10, Qt::ShiftModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new QListWidget(&window);
        list->addItems({"Amy", "Bo", "Cy", "Di"});
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        layout->addWidget(list);
        std::vector<QPoint> asked;
        QObject::connect(list, &QWidget::customContextMenuRequested,
                         [&](const QPoint& at) { asked.push_back(at); });
        window.show();
        list->setFocus();
        list->setCurrentRow(2);
        c.press(list);
        ASSERT_EQ(asked.size(), 1u);
        // Where the menu is asked for is the current line.
        EXPECT_EQ(list->itemAt(list->viewport()->mapFrom(list, asked[0])), list->item(2));
        // F10 alone is no right button.
        KeyAsX(list, Qt::Key_F10);
        EXPECT_EQ(asked.size(), 1u);
    }
}
