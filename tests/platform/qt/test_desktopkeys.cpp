#include "core/windows/controlevents.h"
#include "platform/qt/desktopkeys.h"
#include "platform/qt/gridcontrol.h"
#include "platform/qt/qtdialogs.h"
#include "support/fakedialogs.h"
#include "support/keybatch.h"
#include "support/keysbythebus.h"
#include "support/typing.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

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
    // A grid whose window types what comes to a cell, as the attendance grid does.
    auto* grid = new bv::platform::GridControl(&window);
    grid->setRows(2);
    grid->setCols(2);
    grid->setCurrentCell(1, 1);
    QObject::connect(grid, &bv::platform::GridControl::keyPress, [grid](QKeyEvent* typed) {
        if (typed->text().isEmpty())
            return;
        grid->setText(grid->text() + typed->text());
        typed->accept();
    });
    auto* save = new QPushButton("&Save", &window);
    for (QWidget* w : std::initializer_list<QWidget*>{line, plain, combo, spin, grid, save})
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
        {grid, [&] { return grid->text(); }},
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

namespace {

// A window with a Save button and another beside it; Save counts its presses
// and, where it asks, asks a question in a real box (Yes its default) or an
// input box, as the windows do.
struct SaveWindow {
    enum class Asks { Nothing, Question, Input };
    explicit SaveWindow(Asks asks) {
        auto* layout = new QVBoxLayout(&window);
        save = new QPushButton("&Save", &window);
        auto* other = new QPushButton("Other", &window);
        layout->addWidget(save);
        layout->addWidget(other);
        QObject::connect(save, &QPushButton::clicked, [this, asks] {
            ++pressed;
            bv::platform::QtDialogs boxes(&window);
            if (asks == Asks::Question)
                answers.push_back(boxes.message(bv::platform::MessageSpec{
                    "Delete this Reminder", "Are you sure?", bv::platform::Icon::Question,
                    bv::platform::Buttons::YesNo, 1}));
            else if (asks == Asks::Input)
                inputs.push_back(boxes.input(bv::platform::InputSpec{"Enter A Charge", "Amount", {}}));
        });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        save->setFocus();
    }
    QWidget window;
    QPushButton* save = nullptr;
    int pressed = 0;
    std::vector<bv::platform::Answer> answers;
    std::vector<std::optional<QString>> inputs;
};

// The box open now, if any, answered by a fresh press of the key.
bool AnswerOpenBox(Qt::Key key) {
    QWidget* box = QApplication::activeModalWidget();
    if (!box)
        return false;
    KeyAsX(bv::test::KeyboardTarget(), key);
    return true;
}

} // namespace

// A key held down presses once: its repeats press no button (Enter, Space,
// an access key, the window's Esc) and answer no box the first press opened;
// the box stays for a press of its own.
TEST(DesktopKeys, AHeldKeyActsOnce) {
    bv::platform::UseDesktopKeys();
    using Asks = SaveWindow::Asks;
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Asks asks;
    };
    const std::vector<Case> cases{
        {"Enter on a focused button", Qt::Key_Return, Qt::NoModifier, Asks::Nothing},
        {"Space on a focused button", Qt::Key_Space, Qt::NoModifier, Asks::Nothing},
        {"Alt+S, the button's access key", Qt::Key_S, Qt::AltModifier, Asks::Nothing},
        {"Enter on a button that asks a question", Qt::Key_Return, Qt::NoModifier, Asks::Question},
        {"Enter on a button that opens an input box", Qt::Key_Return, Qt::NoModifier, Asks::Input},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveWindow w(c.asks);
        bool openAfter = false;
        bv::test::HoldKeyAsX(c.key, c.modifiers, 6, [&] {
            openAfter = AnswerOpenBox(Qt::Key_Escape);
        });
        QTest::qWait(150); // an access key presses its button after a while
        EXPECT_EQ(w.pressed, 1);
        EXPECT_EQ(openAfter, c.asks != Asks::Nothing);
        if (c.asks == Asks::Question) {
            EXPECT_EQ(w.answers, std::vector{bv::platform::Answer::No});
        }
        if (c.asks == Asks::Input) {
            EXPECT_EQ(w.inputs, std::vector<std::optional<QString>>{std::nullopt});
        }
    }
}

// Esc held where it asks before the window goes: the question stays for a
// press of its own, and the window's Esc is not pressed again.
TEST(DesktopKeys, AHeldEscAsksOnce) {
    bv::platform::UseDesktopKeys();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLineEdit(&window));
    int asked = 0;
    std::vector<bv::platform::Answer> answers;
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), &window), &QShortcut::activated,
                     [&] {
                         ++asked;
                         answers.push_back(bv::platform::QtDialogs(&window).message(
                             bv::platform::MessageSpec{"Unallocated Balance",
                                                       "You sure you want to exit?",
                                                       bv::platform::Icon::Question,
                                                       bv::platform::Buttons::YesNo, 1}));
                     });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.findChild<QLineEdit*>()->setFocus();
    bool openAfter = false;
    bv::test::HoldKeyAsX(Qt::Key_Escape, Qt::NoModifier, 6,
                         [&] { openAfter = AnswerOpenBox(Qt::Key_Return); });
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(answers, std::vector{bv::platform::Answer::Yes});
}

namespace {

// A key event as Qt's X platform makes it of X's: with X's key code, and
// never marked as a repeat (as Qt leaves most repeats unmarked).
std::unique_ptr<QKeyEvent> FromX(QEvent::Type type, Qt::Key key, quint32 code, const QString& text) {
    return std::make_unique<QKeyEvent>(type, key, Qt::NoModifier, code, 0, 0, text, false);
}

void XKey(uint8_t type, uint8_t code, uint32_t time) {
    xcb_key_press_event_t x{};
    x.response_type = type;
    x.detail = code;
    x.time = time;
    qApp->findChild<bv::platform::DesktopKeys*>()->nativeEventFilter("xcb_generic_event_t", &x,
                                                                     nullptr);
}

} // namespace

// Under X, Qt marks a held key's repeat only when its press already waits
// behind its release; the others come as a plain release and press, which X's
// own events tell apart: a release and a press of one key at one time. So
// they do when the key events come late through the accessibility bus (a copy
// posted to the window, with no time).
TEST(DesktopKeys, RepeatsQtLeavesUnmarkedActOnceToo) {
    bv::platform::UseDesktopKeys();
    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted ? "posted on by the accessibility bus" : "as X sends them");
        SaveWindow w(SaveWindow::Asks::Nothing);
        const quint32 returnCode = 36;
        const auto qtKey = [&](QEvent::Type type) {
            auto key = FromX(type, Qt::Key_Return, returnCode, "\r");
            if (posted) {
                QCoreApplication::postEvent(w.window.windowHandle(), key.release());
                QCoreApplication::processEvents();
            } else {
                QApplication::sendEvent(w.save, key.get());
            }
        };
        uint32_t time = 1000 + (posted ? 10000 : 0);
        XKey(XCB_KEY_PRESS, returnCode, time);
        qtKey(QEvent::KeyPress);
        time += 660;
        for (int repeat = 0; repeat < 5; ++repeat, time += 40) {
            XKey(XCB_KEY_RELEASE, returnCode, time);
            qtKey(QEvent::KeyRelease);
            XKey(XCB_KEY_PRESS, returnCode, time);
            qtKey(QEvent::KeyPress);
        }
        XKey(XCB_KEY_RELEASE, returnCode, time);
        qtKey(QEvent::KeyRelease);
        EXPECT_EQ(w.pressed, 1);
        // The next press of the key is a press again.
        XKey(XCB_KEY_PRESS, returnCode, time + 300);
        qtKey(QEvent::KeyPress);
        EXPECT_EQ(w.pressed, 2);
    }
}

// In a row of options the arrows choose the option they reach, from an option
// not chosen too (none is as a window opens), as a click chooses it; check
// boxes side by side are no row.
TEST(DesktopKeys, TheArrowsChooseTheOptionTheyReach) {
    bv::platform::UseDesktopKeys();
    struct Case {
        const char* what;
        bool grouped;   // in a button group, else options side by side
        bool checkBoxes;
        int chosenFirst; // -1: none
        bool kept = false; // not exclusive: the window chooses one and clears the others
    };
    const std::vector<Case> cases{
        {"options side by side, none chosen", false, false, -1},
        {"options side by side, the first chosen", false, false, 0},
        {"options of a button group, none chosen", true, false, -1},
        {"check boxes", false, true, -1},
        {"options their window keeps to one, the first chosen", false, false, 0, true},
        {"options their window keeps to one, none chosen", false, false, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        std::vector<QAbstractButton*> row;
        QButtonGroup group;
        std::vector<QString> clicked;
        for (const char* name : {"Check", "Cash", "Charge"}) {
            QAbstractButton* b = c.checkBoxes ? static_cast<QAbstractButton*>(new QCheckBox(name, &window))
                                              : new QRadioButton(name, &window);
            layout->addWidget(b);
            if (c.grouped)
                group.addButton(b);
            if (c.kept)
                b->setAutoExclusive(false);
            QObject::connect(b, &QAbstractButton::clicked, [&clicked, &row, &c, b] {
                clicked.push_back(b->text());
                if (c.kept) {
                    for (QAbstractButton* other : row)
                        other->setChecked(other == b);
                }
            });
            row.push_back(b);
        }
        // What Tab would reach from either end of the row.
        auto* memo = new QLineEdit(&window);
        layout->addWidget(memo);
        if (c.chosenFirst >= 0)
            row[c.chosenFirst]->setChecked(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        row[0]->setFocus();
        KeyAsX(row[0], Qt::Key_Right);
        KeyAsX(QApplication::focusWidget(), Qt::Key_Right);
        KeyAsX(QApplication::focusWidget(), Qt::Key_Left);
        if (c.checkBoxes) {
            EXPECT_TRUE(clicked.empty());
            for (QAbstractButton* b : row)
                EXPECT_FALSE(b->isChecked());
            continue;
        }
        EXPECT_EQ(clicked, (std::vector<QString>{"Cash", "Charge", "Cash"}));
        EXPECT_EQ(QApplication::focusWidget(), row[1]);
        EXPECT_TRUE(row[1]->isChecked());
        EXPECT_FALSE(row[0]->isChecked() || row[2]->isChecked());
        // At the row's end the keys stay on its last option.
        KeyAsX(QApplication::focusWidget(), Qt::Key_Left);
        KeyAsX(QApplication::focusWidget(), Qt::Key_Left);
        EXPECT_EQ(clicked, (std::vector<QString>{"Cash", "Charge", "Cash", "Check"}));
        EXPECT_EQ(QApplication::focusWidget(), row[0]);
        EXPECT_TRUE(row[0]->isChecked());
        EXPECT_FALSE(row[1]->isChecked() || row[2]->isChecked());
    }
}

// In a row of options an arrow gives the focus to the option it reaches
// before it chooses it, so that a choice that hands the keys on (Charge to
// its card list) leaves them there; an arrow that reaches no other option
// chooses the one it stands on; Enter chooses the focused option as a click
// does and goes on to the window's own Enter where the keys stayed on the
// option. Options down a column take Up and Down so.
TEST(DesktopKeys, AnOptionIsChosenWhereTheFocusWent) {
    bv::platform::UseDesktopKeys();
    struct Case {
        const char* what;
        bool column;
        int from;         // the option with the focus first
        bool fromChosen;  // chosen before the keys
        const char* keys; // Left, Right, Up, Down, Enter
        int chosen;       // -1: none
        const char* focus;
        int entersOn; // Enter presses that went on to the option's own handler
    };
    const Case cases[] = {
        {"a row, Right Right to Charge", false, 0, false, "Right Right", 2, "cards", 0},
        {"a row, Right Right from a chosen Check", false, 0, true, "Right Right", 2, "cards", 0},
        {"a row, Up on Check", false, 0, false, "Up", 0, "Check", 0},
        {"a row, Right at its end", false, 2, false, "Right", 2, "cards", 0},
        {"a row, Left to Cash", false, 2, false, "Left", 1, "Cash", 0},
        {"a row, Enter on Check", false, 0, false, "Enter", 0, "Check", 1},
        {"a row, Enter on a chosen Check", false, 0, true, "Enter", 0, "Check", 1},
        {"a row, Enter on Charge", false, 2, false, "Enter", 2, "cards", 0},
        {"a column, Down Down to Charge", true, 0, false, "Down Down", 2, "cards", 0},
        {"a column, Up to Cash", true, 2, false, "Up", 1, "Cash", 0},
        {"a column, Right on Cash", true, 1, false, "Right", 1, "Cash", 0},
    };
    // Options kept to one choice by the toolkit, and by their window.
    for (const bool kept : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (kept ? ", kept by the window" : ""));
        QWidget window;
        QBoxLayout* layout = c.column ? static_cast<QBoxLayout*>(new QVBoxLayout(&window))
                                      : new QHBoxLayout(&window);
        std::vector<QRadioButton*> options;
        std::vector<QString> clicked;
        int entersOn = 0;
        struct EnterCounter : QObject {
            int& count;
            explicit EnterCounter(int& n) : count(n) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::KeyPress &&
                    static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return)
                    ++count;
                return false;
            }
        } counter(entersOn);
        for (const char* name : {"Check", "Cash", "Charge"}) {
            auto* o = new QRadioButton(name, &window);
            o->setObjectName(name);
            o->installEventFilter(&counter);
            layout->addWidget(o);
            if (kept)
                o->setAutoExclusive(false);
            QObject::connect(o, &QAbstractButton::clicked, [&clicked, &options, kept, o] {
                clicked.push_back(o->text());
                if (kept) {
                    for (QRadioButton* other : options)
                        other->setChecked(other == o);
                }
            });
            options.push_back(o);
        }
        auto* cards = new QComboBox(&window);
        cards->setObjectName("cards");
        cards->addItems({"Visa", "MasterCard"});
        layout->addWidget(cards);
        // Choosing Charge hands the keys to the card list, as the payment windows do.
        QObject::connect(options[2], &QAbstractButton::clicked, cards, [cards] { cards->setFocus(); });
        if (c.fromChosen)
            options[c.from]->setChecked(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        options[c.from]->setFocus();
        bv::test::PressKeysAsX(c.keys);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(options[i]->isChecked(), i == c.chosen) << i;
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
        EXPECT_EQ(entersOn, c.entersOn);
        // Each option chosen once on its way, none twice.
        for (std::size_t i = 1; i < clicked.size(); ++i)
            EXPECT_NE(clicked[i], clicked[i - 1]);
        if (c.fromChosen && QString(c.keys) == "Enter") {
            EXPECT_TRUE(clicked.empty());
        }
    }
}

// A letter or a figure typed where nothing takes it (an option, a button)
// beeps through the program's beep; where something takes it (a text box, a
// list, a window's own key) it does not.
TEST(DesktopKeys, ACharacterNothingTakesBeeps) {
    bv::platform::UseDesktopKeys();
    bv::test::FakeDialogs dialogs;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* option = new QRadioButton("Check", &window);
    auto* button = new QPushButton("Help", &window);
    auto* line = new QLineEdit(&window);
    auto* list = new QListWidget(&window);
    list->addItems({"Amy", "Bo"});
    for (QWidget* w : std::initializer_list<QWidget*>{option, button, line, list})
        layout->addWidget(w);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    struct Case {
        QWidget* focused;
        Qt::Key key;
        int beeps;
    };
    const std::vector<Case> cases{
        {option, Qt::Key_5, 1}, {option, Qt::Key_A, 1}, {button, Qt::Key_7, 1},
        {option, Qt::Key_Space, 0}, {line, Qt::Key_5, 0}, {list, Qt::Key_B, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused->metaObject()->className() + std::string(" ") +
                     QKeySequence(c.key).toString().toStdString());
        c.focused->setFocus();
        const int before = dialogs.beeps();
        QTest::keyClick(c.focused, c.key); // with its character, as X types it
        EXPECT_EQ(dialogs.beeps() - before, c.beeps);
    }
    EXPECT_EQ(line->text(), "5");
    EXPECT_EQ(list->currentRow(), 1);
}

namespace {

// A window of three boxes where Enter moves the caret on to the next, as the
// windows' boxes do, and a Save button after them.
struct EnterWindow {
    EnterWindow() {
        auto* layout = new QVBoxLayout(&window);
        for (QLineEdit*& box : boxes) {
            box = new QLineEdit(&window);
            layout->addWidget(box);
        }
        save = new QPushButton("&Save", &window);
        save->setAutoDefault(false);
        layout->addWidget(save);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            QWidget* next = i + 1 < boxes.size() ? static_cast<QWidget*>(boxes[i + 1]) : save;
            QObject::connect(boxes[i], &QLineEdit::returnPressed,
                             [next] { next->setFocus(Qt::TabFocusReason); });
        }
        QObject::connect(save, &QPushButton::clicked, [this] { ++saved; });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
    std::array<QLineEdit*, 3> boxes{};
    QPushButton* save = nullptr;
    int saved = 0;
};

// X's time for each case's keys, well apart from the last case's.
std::uint32_t NextXTime() {
    static std::uint32_t time = 500000;
    return time += 100000;
}

} // namespace

// Two presses sent at once (a scanner or a typing tool: press, release, press
// at one time, or a millisecond or two on) come from X in one batch, all of
// X's events read before Qt hands on the first key event, and Qt marks the
// second press a repeat: each press is judged by its own time, and both act,
// with a screen reader's bus too.
TEST(DesktopKeys, TwoPressesSentAtOnceAreTwoPresses) {
    bv::platform::UseDesktopKeys();
    const std::uint8_t returnCode = 36;
    for (const bool bus : {false, true}) {
        for (const std::uint32_t apart : {0u, 1u, 2u}) {
            for (const bool onButton : {false, true}) {
                SCOPED_TRACE(QString("%1, %2 ms apart, %3")
                                 .arg(bus ? "the bus running" : "no bus")
                                 .arg(apart)
                                 .arg(onButton ? "Enter Enter on Save" : "2.22 Enter Enter x")
                                 .toStdString());
                EnterWindow w;
                std::optional<bv::test::KeysByTheBus> passer;
                if (bus)
                    passer.emplace();
                const auto handOn = [&] {
                    if (passer)
                        passer->passOn();
                };
                if (onButton) {
                    w.save->setFocus();
                } else {
                    w.boxes[0]->setFocus();
                    bv::test::TypeAsX("2.22", handOn);
                }
                bv::test::KeyBatchAsX(
                    bv::test::KeyPairAsX(Qt::Key_Return, returnCode, "\r", NextXTime(), apart));
                handOn();
                QTest::qWait(50);
                if (onButton) {
                    EXPECT_EQ(w.saved, 2);
                    continue;
                }
                // The caret moved on twice; what is typed next goes there.
                EXPECT_EQ(QApplication::focusWidget(), w.boxes[2]);
                bv::test::TypeAsX("x", handOn);
                EXPECT_EQ(w.boxes[0]->text(), "2.22");
                EXPECT_EQ(w.boxes[2]->text(), "x");
                EXPECT_EQ(w.saved, 0);
            }
        }
    }
}

// A key held while the program is busy: its press and X's repeats of it are
// all read before Qt hands on the first key event. The first press acts, and
// once, with a screen reader's bus too.
TEST(DesktopKeys, AKeyHeldWhileTheProgramIsBusyKeepsItsFirstPress) {
    bv::platform::UseDesktopKeys();
    const std::uint8_t returnCode = 36;
    for (const bool bus : {false, true}) {
        SCOPED_TRACE(bus ? "the bus running" : "no bus");
        EnterWindow w;
        std::optional<bv::test::KeysByTheBus> passer;
        if (bus)
            passer.emplace();
        w.save->setFocus();
        // X's repeats: the first its repeat delay after the press, then one
        // each repeat interval, each a release and a press at one time.
        std::uint32_t time = NextXTime();
        std::vector<bv::test::XKey> held{{true, Qt::Key_Return, returnCode, time, "\r"}};
        time += 660;
        for (int repeat = 0; repeat < 5; ++repeat, time += 40) {
            held.push_back({false, Qt::Key_Return, returnCode, time, "\r"});
            held.push_back({true, Qt::Key_Return, returnCode, time, "\r"});
        }
        held.push_back({false, Qt::Key_Return, returnCode, time, "\r"});
        bv::test::KeyBatchAsX(held);
        if (passer)
            passer->passOn();
        QTest::qWait(50);
        EXPECT_EQ(w.saved, 1);
    }
}

namespace {

// A window with a menu bar as the record windows have one: "&GoTo" with
// "&Previous Student" and a submenu "S&earch", "&Options" with the items a
// stray letter must never run, the greyed "&Lists"; the address box, the
// caret at its end; the window's Esc closes it.
struct MenuWindow {
    MenuWindow() {
        auto* bar = window.menuBar();
        go = bar->addMenu("&GoTo");
        addItems(go, {"&Previous Student", "&Next Student"});
        search = go->addMenu("S&earch");
        addItems(search, {"&1 Search in One Specific Year"});
        options = bar->addMenu("&Options");
        addItems(options, {"&Transfer A Student", "&Permanently Delete This Student", "&E-Mail"});
        lists = bar->addMenu("&Lists");
        addItems(lists, {"&Roster"});
        lists->setEnabled(false);
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
        QObject::connect(esc, &QShortcut::activated, &window, &QWidget::close);
        auto* central = new QWidget(&window);
        auto* layout = new QVBoxLayout(central);
        address = new QLineEdit("12 Oak St", central);
        layout->addWidget(address);
        layout->addWidget(new QLineEdit("Springfield", central));
        window.setCentralWidget(central);
        address->installEventFilter(&focusLog);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        address->setFocus();
        address->end(false);
        focusLog.reasons.clear();
    }
    void addItems(QMenu* menu, std::initializer_list<const char*> items) {
        for (const char* item : items) {
            QObject::connect(menu->addAction(item), &QAction::triggered,
                             [this, item] { ran.push_back(item); });
        }
    }
    // The menu's opening asks about unsaved changes in a real box once the
    // menu is up, as the attendance window does: Yes saves them, No drops
    // them, Esc keeps them and gives the keys back to the address box.
    // With onceUp false the question comes as the menu comes up, not once it is up.
    void asksAsItOpens(QMenu* menu, bool always, bool onceUp = true) {
        changed = true;
        std::function<void()> ask = [this, always] {
            if (!changed)
                return;
            const auto answer = askSaveChanges();
            if (answer == bv::platform::Answer::Cancel)
                address->setFocus();
            else
                changed = always;
        };
        if (onceUp)
            ask = bv::platform::MenuOpening::onceUp(&window, ask);
        bv::platform::MenuOpening::connect(menu, &window, ask);
    }
    bv::platform::Answer askSaveChanges() {
        bv::platform::QtDialogs boxes(&window);
        const auto answer = boxes.message(bv::platform::MessageSpec{
            "Attendance WARNING!", "DO YOU WANT TO SAVE THE CHANGES NOW?",
            bv::platform::Icon::Exclamation, bv::platform::Buttons::YesNo, 1, false,
            bv::platform::Answer::Cancel});
        answers.push_back(answer);
        return answer;
    }
    // The item's work ends in a box: a question, or a help window of its own.
    // barHoldsKeys: as the item runs, the bar holds the keys, as Qt leaves
    // them under X once the keys moved in the menu.
    void endsInABox(QAction* item, bool help, bool barHoldsKeys = false) {
        QObject::connect(item, &QAction::triggered, &window, [this, help, barHoldsKeys] {
            if (barHoldsKeys)
                window.menuBar()->setFocus(Qt::MenuBarFocusReason);
            if (!help) {
                askSaveChanges();
                return;
            }
            QDialog helpWindow(&window);
            helpWindow.setModal(true);
            new QPushButton("Esc", &helpWindow);
            helpWindow.exec();
            window.activateWindow(); // as a window manager does
            answers.push_back(bv::platform::Answer::Cancel);
        });
    }
    // Why the box lost or got the focus, each time.
    struct FocusLog : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
                reasons.push_back(static_cast<QFocusEvent*>(event)->reason());
            return false;
        }
        std::vector<Qt::FocusReason> reasons;
    };
    QMainWindow window;
    QMenu* go = nullptr;
    QMenu* search = nullptr;
    QMenu* options = nullptr;
    QMenu* lists = nullptr;
    QLineEdit* address = nullptr;
    FocusLog focusLog;
    std::vector<std::string> ran;
    bool changed = false;
    std::vector<bv::platform::Answer> answers;
};

// Each box that comes up is answered by a fresh press of the key (Key_N: No
// by its letter), a moment after it shows.
struct AnswerEachBox {
    explicit AnswerEachBox(Qt::Key key) {
        QObject::connect(&timer, &QTimer::timeout, [this, key] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || box == answered)
                return;
            answered = box;
            if (key == Qt::Key_N)
                bv::test::TypeAsX("n");
            else
                AnswerOpenBox(key);
        });
        timer.start(100);
    }
    QTimer timer;
    QPointer<QWidget> answered;
};

// No menu shows, the keys are with the address box and what is typed goes
// in at its caret.
void ExpectTheTypingGoesOn(MenuWindow& w) {
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), w.address);
    bv::test::TypeAsX(" Apt 2");
    EXPECT_EQ(w.address->text(), "12 Oak St Apt 2");
}

} // namespace

// One Esc closes a menu of the menu bar, however it was opened, and the keys
// go back to the box that had them: what is typed next goes on at its caret,
// no menu item runs, and the box was never left (no leave rule ran). Esc in a
// submenu closes that submenu alone. Alt pressed and let go alone leaves the
// keys with the box.
TEST(DesktopKeys, OneEscClosesAMenuAndTheTypingGoesBackToTheBox) {
    bv::platform::UseDesktopKeys();
    struct Case {
        const char* what;
        std::function<void(MenuWindow&, const std::function<void()>&)> open;
        int escapes; // 0: no menu opens
    };
    const std::vector<Case> cases{
        {"Alt+G", [](MenuWindow& w, auto&) { ChordAsX(w.address, Qt::Key_G, Qt::AltModifier); },
         1},
        {"a click on GoTo",
         [](MenuWindow& w, auto&) {
             QMenuBar* bar = w.window.menuBar();
             QTest::mouseClick(bar, Qt::LeftButton, {},
                               bar->actionGeometry(w.go->menuAction()).center());
         },
         1},
        {"Alt+G, then the Search submenu by its letter",
         [](MenuWindow& w, auto& handOn) {
             ChordAsX(w.address, Qt::Key_G, Qt::AltModifier);
             bv::test::TypeAsX("e", handOn);
         },
         2},
        {"Alt pressed and let go alone",
         [](MenuWindow& w, auto& handOn) {
             // As X sends it: each with the modifiers held before it.
             QTest::simulateEvent(w.address, true, Qt::Key_Alt, Qt::NoModifier, QString(), false);
             QTest::simulateEvent(w.address, false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
             handOn();
         },
         0},
    };
    for (const bool bus : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (bus ? ", the bus running" : ""));
            MenuWindow w;
            std::optional<bv::test::KeysByTheBus> passer;
            if (bus)
                passer.emplace();
            const std::function<void()> handOn = [&] {
                if (passer)
                    passer->passOn();
            };
            const auto esc = [&] {
                KeyAsX(bv::test::KeyboardTarget(), Qt::Key_Escape);
                handOn();
            };
            c.open(w, handOn);
            if (c.escapes > 0) {
                ASSERT_TRUE(
                    QTest::qWaitFor([&] { return QApplication::activePopupWidget(); }, 1000));
                QTest::qWait(50); // open a moment, as a person sees it
            }
            if (c.escapes > 1) {
                ASSERT_EQ(QApplication::activePopupWidget(), w.search);
                esc();
                EXPECT_EQ(QApplication::activePopupWidget(), w.go);
            }
            if (c.escapes > 0)
                esc();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget(), w.address);
            EXPECT_EQ(w.address->cursorPosition(), 9);
            EXPECT_FALSE(w.address->hasSelectedText());
            bv::test::TypeAsX(" Apt 2", handOn);
            EXPECT_EQ(w.address->text(), "12 Oak St Apt 2");
            EXPECT_TRUE(w.ran.empty()) << w.ran.front();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            for (const Qt::FocusReason reason : w.focusLog.reasons)
                EXPECT_TRUE(bv::ControlEvents::IsWindowActivation(reason)) << reason;
        }
    }
}

// An Alt+letter of a greyed menu title beeps and leaves the keys with the box:
// what is typed next goes in, with no more beeps, and no menu opens.
TEST(DesktopKeys, AnAccessKeyOfAGreyedTitleBeepsAndTheKeysStayWithTheBox) {
    bv::platform::UseDesktopKeys();
    bv::test::FakeDialogs dialogs;
    MenuWindow w;
    ChordAsX(w.address, Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), w.address);
    bv::test::TypeAsX(" Apt 2");
    EXPECT_EQ(w.address->text(), "12 Oak St Apt 2");
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_TRUE(w.ran.empty());
    // Its title usable again, the same key opens it.
    w.lists->setEnabled(true);
    ChordAsX(w.address, Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == w.lists; }, 1000));
    KeyAsX(bv::test::KeyboardTarget(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w.address);
}

// F10 opens the window's first menu, its first item highlighted, as its
// access key does; the first that is not greyed. One Esc closes it and gives
// the keys back to the box, the window staying open.
TEST(DesktopKeys, F10OpensTheFirstMenuAndEscGivesTheKeysBack) {
    bv::platform::UseDesktopKeys();
    for (const bool firstGreyed : {false, true}) {
        SCOPED_TRACE(firstGreyed ? "the first title greyed" : "the first title usable");
        MenuWindow w;
        w.go->setEnabled(!firstGreyed);
        QMenu* first = firstGreyed ? w.options : w.go;
        KeyAsX(w.address, Qt::Key_F10);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == first; }, 1000));
        EXPECT_EQ(first->activeAction(), first->actions().first());
        EXPECT_EQ(QApplication::focusWidget(), w.window.menuBar()); // as its access key leaves them
        KeyAsX(bv::test::KeyboardTarget(), Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(w.window.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w.address);
        bv::test::TypeAsX(" Apt 2");
        EXPECT_EQ(w.address->text(), "12 Oak St Apt 2");
        EXPECT_TRUE(w.ran.empty());
        for (const Qt::FocusReason reason : w.focusLog.reasons)
            EXPECT_TRUE(bv::ControlEvents::IsWindowActivation(reason)) << reason;
    }
}

// A menu opened by the keys whose opening asks a question in a real box: the
// box closes the menu as it comes up. An answer that goes on opens the menu
// again (its opening asks no more); Esc, where the window gives the keys to
// its box, leaves them there. Either way the menu bar never holds the keys
// with no menu shown: what is typed after Esc goes into the box, no menu
// item runs. A menu whose opening asks every time stays closed after its
// second question, the keys back with the box.
TEST(DesktopKeys, AfterAQuestionTheMenuOpensOrTheKeysGoBackToTheBox) {
    bv::platform::UseDesktopKeys();
    using bv::platform::Answer;
    struct Case {
        const char* what;
        Qt::Key open; // Alt+letter, or F10
        Qt::Key answer;
        bool asksAlways;
        std::vector<Answer> answers;
        bool menuAfter;
    };
    const Case cases[] = {
        {"Alt+G, Yes", Qt::Key_G, Qt::Key_Return, false, {Answer::Yes}, true},
        {"Alt+G, No", Qt::Key_G, Qt::Key_N, false, {Answer::No}, true},
        {"Alt+G, Esc", Qt::Key_G, Qt::Key_Escape, false, {Answer::Cancel}, false},
        {"F10, Yes", Qt::Key_F10, Qt::Key_Return, false, {Answer::Yes}, true},
        {"F10, Esc", Qt::Key_F10, Qt::Key_Escape, false, {Answer::Cancel}, false},
        {"Alt+G, asked every time", Qt::Key_G, Qt::Key_Return, true, {Answer::Yes, Answer::Yes},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWindow w;
        w.asksAsItOpens(w.go, c.asksAlways);
        AnswerEachBox answering(c.answer);
        if (c.open == Qt::Key_F10)
            KeyAsX(w.address, Qt::Key_F10);
        else
            ChordAsX(w.address, c.open, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.answers.size() == c.answers.size(); }, 3000));
        QTest::qWait(300); // a further question would come now
        answering.timer.stop();
        EXPECT_EQ(w.answers, c.answers);
        if (c.menuAfter) {
            EXPECT_EQ(QApplication::activePopupWidget(), w.go);
            EXPECT_EQ(w.go->activeAction(), w.go->actions().first());
            KeyAsX(bv::test::KeyboardTarget(), Qt::Key_Escape);
        }
        ExpectTheTypingGoesOn(w);
        EXPECT_TRUE(w.window.isVisible());
        EXPECT_TRUE(w.ran.empty()) << w.ran.front();
    }
}

// A question asked as the menu comes up (not once it is up): the menu comes
// up once it is answered, whatever the answer, and one Esc then gives the keys
// back to the box.
TEST(DesktopKeys, AQuestionAskedAsTheMenuComesUpLeavesItOpenAndEscGivesTheKeysBack) {
    bv::platform::UseDesktopKeys();
    for (const Qt::Key answer : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(answer == Qt::Key_Return ? "Yes" : "Esc");
        MenuWindow w;
        w.asksAsItOpens(w.go, false, false);
        AnswerEachBox answering(answer);
        ChordAsX(w.address, Qt::Key_G, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.answers.size() == 1; }, 3000));
        QTest::qWait(300);
        answering.timer.stop();
        EXPECT_EQ(QApplication::activePopupWidget(), w.go);
        KeyAsX(bv::test::KeyboardTarget(), Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(w.window.focusWidget(), w.address);
        // The window is active again as a window manager makes it.
        w.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        ExpectTheTypingGoesOn(w);
        EXPECT_TRUE(w.window.isVisible());
        EXPECT_TRUE(w.ran.empty()) << w.ran.front();
    }
}

// A menu item chosen by its keys runs once, whatever box its work raises, and
// the keys then go back to the window as after a click on the item: no menu
// opens again after the box, what is typed goes into the box that had the
// keys, and one Esc then reaches the window. A menu whose opening asked opens
// again after that question, and its item's own box still leaves it closed.
TEST(DesktopKeys, AnItemChosenByKeysRunsOnceAndTheKeysGoBackToTheWindow) {
    bv::platform::UseDesktopKeys();
    enum class Box { Question, Help };
    struct Case {
        const char* what;
        std::function<void(MenuWindow&)> choose;
        const char* item;
        Box box;
        Qt::Key answer;
        bool openingAsks;
    };
    // The menu opened by its key, then letters typed or keys pressed in it.
    const auto keys = [](Qt::Key title, std::vector<Qt::Key> then, const char* letters = "") {
        return [title, then, letters](MenuWindow& w) {
            if (title == Qt::Key_F10)
                KeyAsX(w.address, Qt::Key_F10);
            else
                ChordAsX(w.address, title, Qt::AltModifier);
            ASSERT_TRUE(
                QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 1000));
            for (const Qt::Key key : then)
                KeyAsX(bv::test::KeyboardTarget(), key);
            bv::test::TypeAsX(letters);
        };
    };
    const Case cases[] = {
        {"Alt+G P, a question, Enter", keys(Qt::Key_G, {}, "p"), "&Previous Student",
         Box::Question, Qt::Key_Return, false},
        {"Alt+G P, a question, Esc", keys(Qt::Key_G, {}, "p"), "&Previous Student",
         Box::Question, Qt::Key_Escape, false},
        {"Alt+G P, a question, No by its letter", keys(Qt::Key_G, {}, "p"),
         "&Previous Student", Box::Question, Qt::Key_N, false},
        {"Alt+G E 1, a submenu's item", keys(Qt::Key_G, {}, "e1"),
         "&1 Search in One Specific Year", Box::Question, Qt::Key_Return, false},
        {"Alt+O T, a help window, Esc", keys(Qt::Key_O, {}, "t"), "&Transfer A Student",
         Box::Help, Qt::Key_Escape, false},
        {"F10, Enter on the first item", keys(Qt::Key_F10, {Qt::Key_Return}),
         "&Previous Student", Box::Question, Qt::Key_Return, false},
        {"Alt+O Down Down Enter, a question",
         keys(Qt::Key_O, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}), "&E-Mail", Box::Question,
         Qt::Key_Return, false},
        {"Alt+G asks as it opens, Yes, then P", keys(Qt::Key_G, {}), "&Previous Student",
         Box::Question, Qt::Key_Return, true},
    };
    for (const bool barHoldsKeys : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (barHoldsKeys ? ", the bar holding the keys" : ""));
        MenuWindow w;
        QAction* item = nullptr;
        for (QMenu* m : {w.go, w.search, w.options}) {
            for (QAction* a : m->actions()) {
                if (a->text() == QLatin1String(c.item))
                    item = a;
            }
        }
        ASSERT_NE(item, nullptr);
        w.endsInABox(item, c.box == Box::Help, barHoldsKeys);
        if (c.openingAsks)
            w.asksAsItOpens(w.go, false);
        AnswerEachBox answering(c.answer);
        c.choose(w);
        if (c.openingAsks) {
            // The opening's question answered, the menu is there again for the item.
            ASSERT_TRUE(QTest::qWaitFor([&] { return w.answers.size() == 1; }, 3000));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return QApplication::activePopupWidget() == w.go; }, 1000));
            bv::test::TypeAsX("p");
        }
        const std::size_t boxes = c.openingAsks ? 2 : 1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.answers.size() == boxes; }, 3000));
        QTest::qWait(300); // a menu would open again now
        answering.timer.stop();
        EXPECT_EQ(w.ran, std::vector<std::string>{c.item});
        ExpectTheTypingGoesOn(w);
        EXPECT_EQ(w.ran.size(), 1u);
        // One Esc reaches the window.
        KeyAsX(bv::test::KeyboardTarget(), Qt::Key_Escape);
        EXPECT_FALSE(w.window.isVisible());
    }
}

// F10 as the desktop has it: the first menu opens with its first item
// highlighted and no submenu out, even where that item is a submenu; F10
// again, with a menu or a submenu open, closes them all and gives the keys
// back; in a window with no menu to open F10 beeps. Typing afterwards goes
// into the box, and nothing ran.
TEST(DesktopKeys, F10OpensAndClosesTheMenusAsTheDesktopHasIt) {
    bv::platform::UseDesktopKeys();
    bv::test::FakeDialogs dialogs;
    struct Case {
        const char* what;
        bool submenuFirst;
        std::function<void(MenuWindow&)> then; // with the first menu open
    };
    const Case cases[] = {
        {"a submenu first, then Esc", true,
         [](MenuWindow& w) {
             EXPECT_EQ(w.go->activeAction(), w.search->menuAction());
             EXPECT_FALSE(w.search->isVisible());
             KeyAsX(bv::test::KeyboardTarget(), Qt::Key_Escape);
         }},
        {"F10 again", false,
         [](MenuWindow&) { KeyAsX(bv::test::KeyboardTarget(), Qt::Key_F10); }},
        {"F10 again with a submenu out", true,
         [](MenuWindow& w) {
             KeyAsX(bv::test::KeyboardTarget(), Qt::Key_Right);
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] { return QApplication::activePopupWidget() == w.search; }, 1000));
             KeyAsX(bv::test::KeyboardTarget(), Qt::Key_F10);
         }},
        {"Alt+O, then F10", false,
         [](MenuWindow& w) {
             KeyAsX(bv::test::KeyboardTarget(), Qt::Key_Escape);
             ChordAsX(w.address, Qt::Key_O, Qt::AltModifier);
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] { return QApplication::activePopupWidget() == w.options; }, 1000));
             KeyAsX(bv::test::KeyboardTarget(), Qt::Key_F10);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWindow w;
        if (c.submenuFirst)
            w.go->insertMenu(w.go->actions().first(), w.search);
        KeyAsX(w.address, Qt::Key_F10);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == w.go; }, 1000));
        c.then(w);
        EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 1000));
        ExpectTheTypingGoesOn(w);
        EXPECT_TRUE(w.ran.empty()) << w.ran.front();
        EXPECT_TRUE(w.window.isVisible());
        EXPECT_EQ(dialogs.beeps(), 0);
    }
    {
        SCOPED_TRACE("a window with no menu");
        QWidget window;
        auto* box = new QLineEdit("Tap", &window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        box->end(false);
        KeyAsX(box, Qt::Key_F10);
        EXPECT_EQ(dialogs.beeps(), 1);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        bv::test::TypeAsX(" I");
        EXPECT_EQ(box->text(), "Tap I");
    }
}

// The arrows go on from a menu to a title that runs at once (the bar's Exit):
// its menu closes and the title stays highlighted with the keys in the bar, as
// X leaves them. Enter or Space runs it once with the keys back in the box;
// Esc or F10 runs nothing and gives the keys back; the window's own Esc does
// not act behind the bar.
TEST(DesktopKeys, ATitleWithNoMenuReachedByTheArrowsRunsOnEnter) {
    bv::platform::UseDesktopKeys();
    bv::test::FakeDialogs dialogs;
    for (const Qt::Key last : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape, Qt::Key_F10}) {
        SCOPED_TRACE(QKeySequence(last).toString().toStdString());
        MenuWindow w;
        QMenuBar* bar = w.window.menuBar();
        QAction* exitTitle = bar->addAction("E&xit");
        QObject::connect(exitTitle, &QAction::triggered, [&w] { w.ran.push_back("Exit"); });
        KeyAsX(w.address, Qt::Key_F10);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == w.go; }, 1000));
        KeyAsX(bv::test::KeyboardTarget(), Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == w.options; }, 1000));
        KeyAsX(bv::test::KeyboardTarget(), Qt::Key_Right); // past the greyed Lists
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }, 1000));
        QTest::qWait(50); // the closed menus settled
        ASSERT_EQ(bar->activeAction(), exitTitle);
        // Here the window is not active again as under X: it is made so, its bar holding the keys.
        QApplication::setActiveWindow(&w.window);
        bar->setFocus(Qt::MenuBarFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), bar);
        KeyAsX(bar, last);
        const bool runs = last == Qt::Key_Return || last == Qt::Key_Space;
        EXPECT_EQ(w.ran, runs ? std::vector<std::string>{"Exit"} : std::vector<std::string>{});
        EXPECT_EQ(bar->activeAction(), nullptr);
        ExpectTheTypingGoesOn(w);
        EXPECT_TRUE(w.window.isVisible());
        EXPECT_EQ(dialogs.beeps(), 0);
    }
}
