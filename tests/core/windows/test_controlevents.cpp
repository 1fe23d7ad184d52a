#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/frmInput.h"
#include "core/windows/windowtables.h"
#include "support/fakeservices.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>
#include <QListWidget>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace bv;

namespace {

// The state and fakes a window's adapter is given.
struct Context {
    test::FakeServices fakes;
    ProgramState state;
    AppContext ctx{state, fakes.services()};
};

// A window with two fields whose focus events are logged.
struct TwoFields {
    Context context;
    QWidget window;
    QLineEdit* a = new QLineEdit(&window);
    QLineEdit* b = new QLineEdit(&window);
    ControlEvents* events = new ControlEvents(&window, context.ctx);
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

// A shown window of one box of the given length and handlers, holding `start` selected.
struct OneBox {
    Context context;
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    OneBox(int maxLength, ControlHandlers handlers, const QString& start) {
        box->setMaxLength(maxLength);
        (new ControlEvents(&window, context.ctx))->attach(box, std::move(handlers));
        window.show();
        box->setText(start);
        box->selectAll();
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

// A box left by Tab whose leave refuses what it holds takes the focus back
// (at once, or after a question of its own over the window), or whose leave
// moves the focus on past the next field: the field the focus only passed is
// neither entered nor left, so its own leave (which here moves on to a third
// field) never runs, and the box taken back is entered again, what its leave
// selected there still selected. Without a refusal Tab enters and leaves as
// ever.
TEST(ControlEvents, AFieldTheFocusOnlyPassedIsNotLeft) {
    QWidget question; // stands for a box the leave shows over the window
    for (const char* held : {"bad", "asked", "skip", "good"}) {
        SCOPED_TRACE(held);
        Context context;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QLineEdit* a = new QLineEdit(&window);
        QLineEdit* b = new QLineEdit(&window);
        QLineEdit* c = new QLineEdit(&window);
        for (QLineEdit* box : {a, b, c})
            layout->addWidget(box);
        auto* events = new ControlEvents(&window, context.ctx);
        QStringList log;
        events->attach(a, {.gotFocus = [&] { log << "A got"; },
                           .lostFocus = [&] {
                               log << "A lost";
                               if (a->text() == "asked") {
                                   question.show();
                                   question.activateWindow();
                                   EXPECT_TRUE(QTest::qWaitForWindowActive(&question));
                                   question.hide();
                               }
                               if (a->text() == "bad" || a->text() == "asked") {
                                   a->setFocus();
                                   a->selectAll(); // typed over next
                               }
                               else if (a->text() == "skip")
                                   c->setFocus();
                           }});
        events->attach(b, {.gotFocus = [&] { log << "B got"; },
                           .lostFocus = [&] {
                               log << "B lost";
                               c->setFocus();
                           }});
        events->attach(c, {.gotFocus = [&] { log << "C got"; }});
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        a->setFocus(Qt::TabFocusReason);
        a->setText(held);
        log.clear();
        test::KeyAsX(a, Qt::Key_Tab);
        const QString text = held;
        if (text == "asked") { // the box gone, the window comes back
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        }
        if (text == "good") {
            EXPECT_EQ(window.focusWidget(), b);
            EXPECT_EQ(log, QStringList({"A lost", "B got"}));
            continue;
        }
        const bool back = text != "skip";
        EXPECT_EQ(window.focusWidget(), back ? a : c);
        EXPECT_EQ(log, QStringList({"A lost", back ? "A got" : "C got"}));
        if (back) {
            EXPECT_EQ(a->selectedText(), text);
        }
        // Where the focus came to rest is entered: Tab leaves it as ever.
        if (back) {
            log.clear();
            a->setText("good");
            test::KeyAsX(a, Qt::Key_Tab);
            EXPECT_EQ(log, QStringList({"A lost", "B got"}));
        }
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
        {Qt::Key_B, Qt::ControlModifier, "", 2}, // no text on some platforms
        {Qt::Key_B, Qt::ControlModifier, "\x02", 2},
        // Delete and the editing shortcuts type nothing, whatever text X gives them.
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", -1},
        {Qt::Key_Delete, Qt::KeypadModifier, "\x7f", -1},
        {Qt::Key_Delete, Qt::ShiftModifier, "\x7f", -1},
        {Qt::Key_Insert, Qt::ControlModifier, "", -1},
        {Qt::Key_Insert, Qt::ShiftModifier, "", -1},
        {Qt::Key_C, Qt::ControlModifier, "\x03", -1},
        {Qt::Key_X, Qt::ControlModifier, "\x18", -1},
        {Qt::Key_V, Qt::ControlModifier, "\x16", -1},
        {Qt::Key_V, Qt::ControlModifier, "", -1},
        {Qt::Key_A, Qt::ControlModifier, "\x01", -1},
        {Qt::Key_Z, Qt::ControlModifier, "\x1a", -1},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "\x1a", -1},
        {Qt::Key_Tab, Qt::NoModifier, "\t", -1},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", -1},
        {Qt::Key_Left, Qt::NoModifier, "", -1},
        {Qt::Key_Left, Qt::ControlModifier, "", -1},
        {Qt::Key_Shift, Qt::ShiftModifier, "", -1},
    };
    for (const Case& c : cases) {
        const QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
        EXPECT_EQ(ControlEvents::CharCode(e), c.code) << c.key << " " << c.modifiers.toInt();
    }
}

TEST(ControlEvents, MenuKeysComeFirstAndTakenKeysAreNotTyped) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(field);
    QStringList log;
    Context context;
    auto* events = new ControlEvents(&window, context.ctx);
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

// Delete and the editing shortcuts, with the text X gives them, never reach
// a box's key rule (here one that beeps and empties the box on any key but a
// letter): they do what they do in any text box, copying and cutting through
// the program's clipboard; a window's menu key on one of them stays its own.
TEST(ControlEvents, TheEditingKeysAreNoTypedCharacters) {
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int from, length; // the selection before the key (length 0: the cursor)
        QString text;     // afterwards
        QString clipboard = "before";
    };
    const QString start = "lucy@school.test";
    const std::vector<Case> cases{
        {"Delete", Qt::Key_Delete, Qt::NoModifier, 4, 0, "lucyschool.test"},
        {"the keypad's Delete", Qt::Key_Delete, Qt::KeypadModifier, 0, 0, "ucy@school.test"},
        {"Delete over a selection", Qt::Key_Delete, Qt::NoModifier, 0, 5, "school.test"},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, 0, 4, start, "lucy"},
        {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, 5, 6, start, "school"},
        {"Ctrl+C with nothing selected", Qt::Key_C, Qt::ControlModifier, 3, 0, start},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, 0, 5, "school.test", "lucy@"},
        {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, 11, 5, "lucy@school", ".test"},
        {"Ctrl+A, then a letter", Qt::Key_A, Qt::ControlModifier, 0, 0, "m"},
        {"Ctrl+Z after a cut", Qt::Key_Z, Qt::ControlModifier, 0, 5, start, "lucy@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Context context;
        QWidget window;
        auto* box = new QLineEdit(&window);
        int refused = 0;
        auto* events = new ControlEvents(&window, context.ctx);
        events->attach(box, {.keyPress = [&](int code) {
                           if (QChar(code).isLetter())
                               return false;
                           ++refused;
                           box->clear();
                           return true;
                       }});
        window.show();
        box->setText(start);
        box->setSelection(c.from, c.length);
        if (c.length == 0)
            box->setCursorPosition(c.from);
        context.fakes.clipboard.setText("before");
        if (c.key == Qt::Key_Z) // the cut that is undone
            test::KeyAsX(box, Qt::Key_X, Qt::ControlModifier);
        test::KeyAsX(box, c.key, c.modifiers);
        if (c.key == Qt::Key_A)
            test::TypeInto(box, "m");
        EXPECT_EQ(box->text(), c.text);
        EXPECT_EQ(context.fakes.clipboard.text(), c.clipboard);
        EXPECT_EQ(refused, 0);
    }

    // Where the window has a menu item on Ctrl+X, the key is the item's.
    Context context;
    QWidget window;
    auto* box = new QLineEdit(&window);
    auto* events = new ControlEvents(&window, context.ctx);
    events->attach(box, {.keyPress = [](int) { return true; }});
    int next = 0;
    auto* item = new QAction(QStringLiteral("&Next Student"), &window);
    item->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    QObject::connect(item, &QAction::triggered, [&] { ++next; });
    window.addAction(item);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    box->setText(start);
    box->selectAll();
    test::KeyAsX(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(box->text(), start);
}

// What a paste keeps before the box's own key rule: no control or invisible
// character; a tab one blank; a line break one blank, or a line feed in a box
// of several lines.
TEST(ControlEvents, APasteLosesWhatTypingCannotEnter) {
    struct Case {
        QString pasted;
        QString oneLine;
        QString lines;
    };
    const QChar nul(0);
    const QList<Case> cases{
        {"TAP\r\nSHOES", "TAP SHOES", "TAP\nSHOES"},
        {"TAP\nSHOES\n", "TAP SHOES ", "TAP\nSHOES\n"},
        {"TAP\rSHOES", "TAP SHOES", "TAP\nSHOES"},
        {"TAP\tSHOES", "TAP SHOES", "TAP SHOES"},
        {QString("TAP") + nul + "SHOES", "TAPSHOES", "TAPSHOES"},
        {"TAP\x1b[0mSHOES", "TAP[0mSHOES", "TAP[0mSHOES"},
        {QString::fromUtf8("TAP\u200B\u00A0SHOES\u2028"), QString::fromUtf8("TAP\u00A0SHOES "),
         QString::fromUtf8("TAP\u00A0SHOES\n")},
        {QString::fromUtf8("Nowak, \u0141ukasz"), QString::fromUtf8("Nowak, \u0141ukasz"),
         QString::fromUtf8("Nowak, \u0141ukasz")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ControlEvents::PastedText(c.pasted, false), c.oneLine) << c.pasted.toStdString();
        EXPECT_EQ(ControlEvents::PastedText(c.pasted, true), c.lines) << c.pasted.toStdString();
    }
}

// Typed and pasted into an attached box with a key rule, a held box without
// events, and a box of several lines: what each holds afterwards, and the
// boxes shown. A paste holding a character the key rule refuses is refused
// whole, with a box naming it, and the box keeps what it held.
TEST(ControlEvents, ATextBoxTakesOnlyWhatTypingLetsIn) {
    struct Case {
        const char* what;
        QString start;
        bool paste; // else typed
        QString text;
        QString codes; // the codes box afterwards
        QString plain; // a box with no key rule
        QString memo;  // a memo box, as stored
        QString refused; // the letter one box names for each of the three
        QString codesRefuses = {}; // how the codes box's own refusal names what it does not take
    };
    const QString lukasz = QString::fromUtf8("Nowak, \u0141ukasz");
    const QList<Case> cases{
        {"plain text pasted", "", true, "12AB", "12AB", "12AB", "12AB", ""},
        {"a codes box refuses what its keys refuse", "9", true, "12abc", "9", "912abc", "912abc",
         "", "\"a\""},
        {"a line break", "X", true, "A\r\nB", "X", "XA B", "XA\r\nB", "", "a blank"},
        {"a tab, a NUL and an escape", "", true, QString("A\tB") + QChar(0) + "C\x1b", "", "A BC",
         "A BC", "", "a blank"},
        {"a letter the files cannot hold, pasted", "OLD", true, lukasz, "OLD", "OLD", "OLD",
         QString::fromUtf8("\u0141")},
        {"a full-width digit, pasted", "", true, QString::fromUtf8("\uFF11"), "", "", "",
         QString::fromUtf8("\uFF11")},
        {"an Arabic-Indic digit, typed", "9", false, QString::fromUtf8("\u0663"), "9", "9", "9",
         QString::fromUtf8("\u0663")},
        {"a Latin-1 letter, typed", "", false, QString::fromUtf8("\u00E9"), "",
         QString::fromUtf8("\u00E9"), QString::fromUtf8("\u00E9"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Context context;
        QWidget window;
        auto* codes = new QLineEdit(&window);
        auto* plain = new QLineEdit(&window);
        auto* memo = new MemoTextEdit(&window);
        memo->setMaxLength(298);
        auto* events = new ControlEvents(&window, context.ctx);
        events->attach(codes, {.keyPress = [](int code) { return code < 38 || code > 90; },
                               .takes = [](QChar ch) { return ch >= '&' && ch <= 'Z'; }});
        events->hold(plain);
        events->hold(memo);
        codes->setText(c.start);
        plain->setText(c.start);
        memo->setStoredText(c.start);
        memo->moveCursor(QTextCursor::End);
        for (QWidget* box : std::initializer_list<QWidget*>{codes, plain, memo}) {
            // The letter is refused with its box before the codes box's own key rule.
            if (!c.refused.isEmpty())
                context.fakes.dialogs.expectMessage(
                    "Brelvano", platform::Answer::OK,
                    "The letter \"" + c.refused + "\" cannot be stored in Brelvano's files.");
            else if (box == codes && !c.codesRefuses.isEmpty())
                context.fakes.dialogs.expectMessage(
                    "Brelvano", platform::Answer::OK,
                    "What was pasted holds " + c.codesRefuses +
                        ", which this box does not take.\r\nNothing was pasted.");
            if (c.paste)
                test::PasteInto(context.fakes.clipboard, box, c.text);
            else
                test::TypeInto(box, c.text);
        }
        EXPECT_EQ(codes->text(), c.codes);
        EXPECT_EQ(plain->text(), c.plain);
        EXPECT_EQ(memo->storedText(), c.memo);
        context.fakes.dialogs.verifyAllUsed();
    }
}

// A box that says in its own words what does not fit says so instead of
// cutting a paste, and the box keeps what it held. Typing stops at its length,
// as in every box, with nothing said: what was typed stays, never the text the
// box held before the typing.
TEST(ControlEvents, ANeverCutBoxRefusesAPasteThatWouldNotFit) {
    Context context;
    QWidget window;
    auto* box = new QLineEdit(&window);
    box->setMaxLength(8);
    int said = 0;
    auto* events = new ControlEvents(&window, context.ctx);
    events->attach(box, {.tooLong = [&] { ++said; }});
    test::PasteInto(context.fakes.clipboard, box, "a@b.test9");
    EXPECT_EQ(box->text(), "");
    EXPECT_EQ(said, 1);
    test::PasteInto(context.fakes.clipboard, box, "a@b.test");
    EXPECT_EQ(box->text(), "a@b.test");
    box->setSelection(0, 1);
    test::TypeInto(box, "c");
    EXPECT_EQ(box->text(), "c@b.test");
    EXPECT_EQ(said, 1);

    // The box shows a stored address; one typed over it stops at the box's
    // length and stays.
    box->setText("x@y.test");
    box->selectAll();
    test::TypeInto(box, "c@b.testm");
    EXPECT_EQ(box->text(), "c@b.test");
    EXPECT_EQ(said, 1);
    box->end(false);
    test::PasteInto(context.fakes.clipboard, box, "m");
    EXPECT_EQ(said, 2);
    EXPECT_EQ(box->text(), "c@b.test");
}

// A paste longer than a box's field is refused whole with a box, every way a
// paste comes in, into a line box attached or only held as the window shows,
// an editable list's text and a memo of a limited length: the box keeps what
// it held, never the first part of the paste. What fits is taken (a copied
// cell's line break at the end of the box's text left out where it would not
// fit), and typing past the field stops at its end, as before.
TEST(ControlEvents, APasteLongerThanTheFieldIsRefusedWhole) {
    enum class Box { Attached, Held, Combo, Memo };
    const struct {
        const char* what;
        Box box;
        int length;
        QString start; // the caret after it
        QString pasted;
        bool refused;
        QString taken = {}; // what the box then holds, where not its text and the paste
    } cases[] = {
        {"a phone with its extension", Box::Attached, 12, "", "217-555-0199 ext. 4455", true},
        {"a phone that fills the field", Box::Attached, 12, "", "217-555-0199", false},
        {"a year copied from a cell", Box::Attached, 4, "", "2024\r\n", false, "2024"},
        {"a name added to one already there", Box::Held, 10, "Ann", " Marie-Louise", true},
        {"an editable list's text", Box::Combo, 8, "", "Tap and Jazz", true},
        {"399 letters into a memo of 298", Box::Memo, 298, "Note", QString(399, QLatin1Char('a')), true},
        {"a memo's few more words", Box::Memo, 298, "Note", " seen", false},
    };
    for (const test::PasteWay way : {test::PasteWay::CtrlV, test::PasteWay::ShiftInsert,
                                     test::PasteWay::Menu, test::PasteWay::MiddleButton}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(test::PasteWayName(way)) + ", " + c.what);
            Context context;
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            QWidget* box = nullptr;
            std::function<QString()> text;
            if (c.box == Box::Memo) {
                auto* memo = new MemoTextEdit(&window);
                memo->setMaxLength(c.length);
                memo->setStoredText(c.start);
                memo->moveCursor(QTextCursor::End);
                box = memo;
                text = [memo] { return memo->storedText(); };
            } else if (c.box == Box::Combo) {
                auto* combo = new QComboBox(&window);
                combo->setEditable(true);
                combo->lineEdit()->setMaxLength(c.length);
                combo->setEditText(c.start);
                box = combo;
                text = [combo] { return combo->currentText(); };
            } else {
                auto* edit = new QLineEdit(&window);
                edit->setMaxLength(c.length);
                edit->setText(c.start);
                box = edit;
                text = [edit] { return edit->text(); };
            }
            layout->addWidget(box);
            auto* events = new ControlEvents(&window, context.ctx);
            if (c.box == Box::Attached)
                events->attach(box, {});
            window.show();
            if (c.refused)
                context.fakes.dialogs.expectMessage(
                    "Brelvano", platform::Answer::OK,
                    QString("What was pasted is longer than this box takes: it holds at most %1 "
                            "characters.\r\nNothing was pasted.")
                        .arg(c.length));
            test::PasteBy(way, context.fakes.clipboard, box, c.pasted);
            // The middle button puts what it pastes where it is clicked, at the start.
            const QString taken = !c.taken.isEmpty()                    ? c.taken
                                  : way == test::PasteWay::MiddleButton ? c.pasted + c.start
                                                                        : c.start + c.pasted;
            EXPECT_EQ(text(), c.refused ? c.start : taken);
            context.fakes.dialogs.verifyAllUsed();
        }
    }
    // Typed past its field, a plain box stops at its end and says nothing.
    Context context;
    QWidget window;
    auto* phone = new QLineEdit(&window);
    phone->setMaxLength(12);
    (new ControlEvents(&window, context.ctx))->attach(phone, {});
    window.show();
    test::TypeInto(phone, "217-555-0199 ext. 4455");
    EXPECT_EQ(phone->text(), "217-555-0199");
}

// A box of one value (here a figure) takes a paste whole, its blanks, tabs
// and line breaks at the ends trimmed, or refuses all of it with its own
// message, every way a paste comes in: two spreadsheet cells are never
// joined into one figure, and a figure is never cut to fit.
TEST(ControlEvents, AOneValueBoxTakesAPasteWholeOrRefusesIt) {
    const struct {
        QString pasted;
        QString held; // what the box holds afterwards; "7" is what it held before
        int refusals;
        QString letter = {};
    } cases[] = {
        {"12\t50", "7", 1},
        {"3\r\n4", "7", 1},
        {"1,2\x1b"
         "50",
         "7", 1},
        {"12abc", "7", 1},
        {"1,250.00\r\n", "1,250.00", 0},
        {" \t12.50\n", "12.50", 0},
        {"123456.78", "7", 0}, // a figure, but longer than the box: refused for its length
        {" \r\n", "7", 0},
        {QString::fromUtf8("\u0141"), "7", 0, QString::fromUtf8("\u0141")},
    };
    for (const test::PasteWay way :
         {test::PasteWay::CtrlV, test::PasteWay::ShiftInsert, test::PasteWay::Menu}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(test::PasteWayName(way)) + " of " + c.pasted.toStdString());
            int refusals = 0;
            OneBox one(8, FigureBox([&] { ++refusals; }), "7");
            test::FakeDialogs& boxes = one.context.fakes.dialogs;
            if (!c.letter.isEmpty())
                boxes.expectMessage("Brelvano", platform::Answer::OK,
                                    "The letter \"" + c.letter + "\" cannot be stored in Brelvano's files.");
            if (c.pasted.startsWith("123456"))
                boxes.expectMessage("Brelvano", platform::Answer::OK,
                                    "The amount may be at most 8 characters long.");
            test::PasteBy(way, one.context.fakes.clipboard, one.box, c.pasted);
            EXPECT_EQ(one.box->text(), c.held);
            EXPECT_EQ(refusals, c.refusals);
            boxes.verifyAllUsed();
        }
    }
}

// The middle button pastes the selection by the rules every paste meets: a
// figure box takes a figure whole or nothing, any box loses what typing
// cannot enter; where the desktop keeps no selection it pastes nothing.
TEST(ControlEvents, TheMiddleButtonPastesTheSelectionByTheSameRules) {
    const struct {
        bool figure;
        std::optional<QString> selection;
        QString held;
        int refusals;
    } cases[] = {
        {true, "12\t50", "", 1},
        {true, " 12.50\n", "12.50", 0},
        {false, "TAP\r\nSHOES", "TAP SHOES", 0},
        {false, std::nullopt, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection.value_or("(no selection)").toStdString());
        Context context;
        QWidget window;
        auto* box = new QLineEdit(&window);
        box->setMaxLength(20);
        int refusals = 0;
        auto* events = new ControlEvents(&window, context.ctx);
        events->attach(box, c.figure ? FigureBox([&] { ++refusals; }) : ControlHandlers{});
        window.show();
        if (c.selection) {
            test::PasteBy(test::PasteWay::MiddleButton, context.fakes.clipboard, box, *c.selection);
        } else {
            context.fakes.clipboard.clearSelection();
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                                box->mapToGlobal(QPointF(2, 2)), Qt::MiddleButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(box, &release);
        }
        EXPECT_EQ(box->text(), c.held);
        EXPECT_EQ(refusals, c.refusals);
    }
}

// An editable combo box has the focus and hands its keys to its own text box
// unwatched, and shows that box's menu itself: that text box is held as every
// other, attached or not, every way a paste comes in.
TEST(ControlEvents, AnEditableComboBoxIsHeldAsItsTextBox) {
    for (const bool attached : {true, false}) {
        for (const test::PasteWay way : {test::PasteWay::CtrlV, test::PasteWay::ShiftInsert,
                                         test::PasteWay::Menu, test::PasteWay::MiddleButton}) {
            SCOPED_TRACE(std::string(attached ? "attached, " : "held as the window shows, ") +
                         test::PasteWayName(way));
            Context context;
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            auto* combo = new QComboBox(&window);
            combo->setEditable(true);
            layout->addWidget(combo);
            auto* events = new ControlEvents(&window, context.ctx);
            if (attached)
                events->attach(combo, {});
            window.show();
            combo->setEditText("Recital ");
            combo->lineEdit()->end(false);
            QApplication::clipboard()->setText("costume\r\nfitting\t\x1b"); // the box's own paste
            test::PasteBy(way, context.fakes.clipboard, combo, "costume\r\nfitting\t\x1b");
            // The middle button puts it where it is clicked, at the start.
            const QString held = way == test::PasteWay::MiddleButton ? "costume fitting Recital "
                                                                     : "Recital costume fitting ";
            EXPECT_EQ(combo->currentText(), held);
            context.fakes.dialogs.expectMessage("Brelvano", platform::Answer::OK,
                                                "The letter \"" + QString::fromUtf8("\u0141") +
                                                    "\" cannot be stored in Brelvano's files.");
            test::TypeInto(combo, QString::fromUtf8("\u0141"));
            EXPECT_EQ(combo->currentText(), held);
            context.fakes.dialogs.verifyAllUsed();
        }
    }
}

// The text box's own menu pastes as Ctrl+V does; a box built after the
// adapter is held once the window shows.
TEST(ControlEvents, EveryWayInIsHeld) {
    Context context;
    QWidget window;
    auto* events = new ControlEvents(&window, context.ctx);
    auto* later = new QLineEdit(&window);
    window.show();

    later->clear();
    context.fakes.clipboard.setText("A\nB");
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), later->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(later, &menuEvent);
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            menu = m;
    }
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->text().startsWith("&Paste"))
            paste = a;
    }
    ASSERT_NE(paste, nullptr);
    paste->setEnabled(true);
    paste->trigger();
    menu->close();
    EXPECT_EQ(later->text(), "A B");
    (void)events;
}

// A window with a box whose leave rule refuses "bad" (it empties the box and
// keeps the focus, as a refused class time does), another box, a menu item on
// Ctrl+X, Undo on Alt+Backspace that works on the box in hand, a button
// "&Save", and Esc and the close box marked as saving. What each command
// does is logged after what the box's leave logged.
struct CommandWindow {
    struct Window : QMainWindow {
        QStringList* log = nullptr;
        void closeEvent(QCloseEvent* event) override {
            *log << "close";
            QMainWindow::closeEvent(event);
        }
    };
    Context context;
    Window window;
    QLineEdit* box = nullptr;
    QLineEdit* other = nullptr;
    QPushButton* save = nullptr;
    MenuSet menus;
    QStringList log;

    CommandWindow() {
        window.log = &log;
        auto* central = new QWidget(&window);
        window.setCentralWidget(central);
        auto* layout = new QVBoxLayout(central);
        box = new QLineEdit(central);
        other = new QLineEdit(central);
        save = new QPushButton(QStringLiteral("&Save"), central);
        for (QWidget* w : std::initializer_list<QWidget*>{box, other, save})
            layout->addWidget(w);
        QObject::connect(save, &QPushButton::clicked, [this] { log << "save"; });
        menus = BuildMenus(window.menuBar(),
                           {{"mnuOptions", "", "&Options"},
                            {"mnuNext", "mnuOptions", "&Next", "Ctrl+X", [this] { log << "next"; }},
                            UndoMenuRow("mnuOptions", [this] { log << "undo"; })});
        auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
        QObject::connect(esc, &QShortcut::activated, [this] { log << "esc"; });
        auto* events = new ControlEvents(&window, context.ctx);
        events->attach(box, {.gotFocus = [this] { log << "entered"; },
                             .lostFocus = [this] {
                                 log << "left " + box->text();
                                 if (box->text() == QLatin1String("bad")) {
                                     box->clear();
                                     box->setFocus();
                                 }
                             }});
        events->attach(other, {.gotFocus = [] {}, .lostFocus = [] {}});
        events->leaveBefore(esc);
        events->leaveBeforeClosing();
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void type(const QString& text) {
        box->setFocus(Qt::TabFocusReason);
        box->clear();
        test::TypeInto(box, text);
        log.clear();
    }
};

// A window command leaves the box in hand through its leave rule first, as Tab
// would leave it, whatever way it comes: a menu key, a menu item clicked, an
// access key, Esc and the close box where they save. The caret stays in the
// box, which is not entered again by that. A box that refuses what it holds
// keeps the focus and the command does not go on.
TEST(ControlEvents, AWindowCommandLeavesTheBoxInHandFirst) {
    const auto clickItem = [](CommandWindow& w) {
        QMenu* menu = w.menus.menu("mnuOptions");
        menu->popup(w.window.mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* next = w.menus.action("mnuNext");
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(next).center());
    };
    struct Case {
        const char* way;
        std::function<void(CommandWindow&)> command;
        const char* logged;
        bool movesToButton = false;
    };
    const std::vector<Case> cases{
        {"Ctrl+X", [](CommandWindow& w) { test::KeyAsX(w.box, Qt::Key_X, Qt::ControlModifier); },
         "next"},
        {"the menu item clicked", clickItem, "next"},
        {"Alt+S", [](CommandWindow& w) { test::KeyAsX(w.box, Qt::Key_S, Qt::AltModifier); },
         "save", true},
        {"Esc", [](CommandWindow& w) { test::KeyAsX(w.box, Qt::Key_Escape); }, "esc"},
        {"the close box", [](CommandWindow& w) { w.window.close(); }, "close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        CommandWindow w;
        w.type("good");
        c.command(w);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.log.size() >= 2; }, 1000));
        EXPECT_EQ(w.log, QStringList({"left good", c.logged}));
        if (!w.window.isVisible())
            continue;
        EXPECT_EQ(w.window.focusWidget(), c.movesToButton ? static_cast<QWidget*>(w.save) : w.box);
        if (!c.movesToButton) {
            // Left once: a second command does not leave it again, typing there puts it in hand.
            w.log.clear();
            c.command(w);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w.log.isEmpty(); }, 1000));
            EXPECT_EQ(w.log, QStringList({c.logged}));
            w.log.clear();
            test::TypeInto(w.box, "!");
            c.command(w);
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.log.size() >= 2; }, 1000));
            EXPECT_EQ(w.log, QStringList({"left good!", c.logged}));
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("refused, ") + c.way);
        CommandWindow w;
        w.type("bad");
        c.command(w);
        QTest::qWait(150); // an access key presses its button a moment later
        EXPECT_EQ(w.log, QStringList({"left bad", "entered"}));
        EXPECT_EQ(w.window.focusWidget(), w.box);
        EXPECT_EQ(w.box->text(), "");
        EXPECT_TRUE(w.window.isVisible());
    }

    // Undo works on the box in hand: it is not left first.
    CommandWindow w;
    w.type("bad");
    test::KeyAsX(w.box, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(w.log, QStringList({"undo"}));
    EXPECT_EQ(w.box->text(), "bad");
}

// A cell (here one that takes up to two letters, as capitals) takes a paste
// only as typing the same characters would, every way a paste comes in: what
// its key rule refuses, or a tab or a line break inside it, refuses the whole
// paste with the cell's own message; one too long for it is refused with a box
// that says how long it may be; the cell keeps what it held.
TEST(ControlEvents, ACellTakesAPasteOnlyAsTypingWould) {
    const struct {
        QString pasted;
        QString held; // "X" is what the cell held, selected
        int refusals;
        bool tooLong = false;
    } cases[] = {
        {"p", "P", 0},
        {" pa\r\n", "PA", 0},
        {"12", "X", 1},
        {"p\ta", "X", 1},
        {"p a", "X", 1},
        {"abc", "X", 0, true},
        {"\t\n", "X", 0},
    };
    for (const test::PasteWay way : {test::PasteWay::CtrlV, test::PasteWay::ShiftInsert,
                                     test::PasteWay::Menu, test::PasteWay::MiddleButton}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(test::PasteWayName(way)) + " of " + c.pasted.toStdString());
            int refusals = 0;
            const auto letters = [](const QString& text) -> std::optional<QString> {
                for (const QChar ch : text) {
                    if (!ch.isLetter())
                        return std::nullopt;
                }
                return text.toUpper();
            };
            // The middle button puts the text where it is clicked: into an empty cell.
            const QString start = way == test::PasteWay::MiddleButton ? "" : "X";
            OneBox cell(2, {.typedAs = letters, .refused = [&] { ++refusals; }}, start);
            if (c.tooLong)
                cell.context.fakes.dialogs.expectMessage(
                    "Brelvano", platform::Answer::OK,
                    "What was pasted is longer than this box takes: it holds at most 2 "
                    "characters.\r\nNothing was pasted.");
            test::PasteBy(way, cell.context.fakes.clipboard, cell.box, c.pasted);
            EXPECT_EQ(cell.box->text(), c.held == "X" ? start : c.held);
            EXPECT_EQ(refusals, c.refusals);
            cell.context.fakes.dialogs.verifyAllUsed();
        }
    }
}

// A list chosen from by a double-click is chosen from by Enter (the keypad's
// too) and, where it holds one line selected at a time, by Space, on its
// highlighted line, as X sends the keys; a list that chooses by itemDoubleClicked
// gives its choice to the keys alone. A key the window takes first, a list with
// no current line or a current line not highlighted, a modifier held, or Space
// where several lines are selected choose nothing. Enter that chooses in a list
// of a dialog never presses the dialog's default button as well.
TEST(ControlEvents, EnterAndSpaceChooseInAListAsADoubleClickDoes) {
    enum class Wiring { DblClick, Choose, EnterTakenFirst };
    struct Case {
        const char* what;
        Wiring wiring;
        QAbstractItemView::SelectionMode mode;
        bool current;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int chosen;
        int defaultPressed = 0;
        bool selected = true; // the current line is selected before the key
    };
    const auto single = QAbstractItemView::SingleSelection;
    const auto multi = QAbstractItemView::MultiSelection;
    const auto none = Qt::NoModifier;
    const std::vector<Case> cases{
        {"Enter", Wiring::DblClick, single, true, Qt::Key_Return, none, 1},
        {"the keypad's Enter", Wiring::DblClick, single, true, Qt::Key_Enter, Qt::KeypadModifier, 1},
        {"Space", Wiring::DblClick, single, true, Qt::Key_Space, none, 1},
        {"Enter, itemDoubleClicked", Wiring::Choose, single, true, Qt::Key_Return, none, 1},
        {"Space, itemDoubleClicked", Wiring::Choose, single, true, Qt::Key_Space, none, 1},
        {"Enter the window takes first", Wiring::EnterTakenFirst, single, true, Qt::Key_Return, none, 0},
        {"Enter with no current line", Wiring::DblClick, single, false, Qt::Key_Return, none, 0, 1},
        {"Ctrl+Enter", Wiring::DblClick, single, true, Qt::Key_Return, Qt::ControlModifier, 0},
        {"a letter", Wiring::DblClick, single, true, Qt::Key_B, none, 0},
        {"Space in a list of several lines", Wiring::DblClick, multi, true, Qt::Key_Space, none, 0},
        {"Enter in a list of several lines", Wiring::DblClick, multi, true, Qt::Key_Return, none, 1},
        // The caret alone on a line is no choice: Enter goes on to the
        // dialog's default button, Space only highlights the line.
        {"Enter on a current line not selected", Wiring::DblClick, single, true, Qt::Key_Return, none, 0, 1, false},
        {"Space on a current line not selected", Wiring::Choose, single, true, Qt::Key_Space, none, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Context context;
        QDialog window;
        auto* layout = new QVBoxLayout(&window);
        auto* list = new QListWidget(&window);
        list->addItems({"Amy", "Bo", "Cy"});
        list->setSelectionMode(c.mode);
        auto* ok = new QPushButton("OK", &window);
        ok->setDefault(true);
        layout->addWidget(list);
        layout->addWidget(ok);
        int chosen = 0, taken = 0, pressed = 0;
        QString row;
        QStringList selectedRows;
        QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
        const auto choose = [&] {
            ++chosen;
            row = list->currentItem() ? list->currentItem()->text() : QString();
            for (const QListWidgetItem* item : list->selectedItems())
                selectedRows << item->text();
        };
        auto* events = new ControlEvents(&window, context.ctx);
        switch (c.wiring) {
        case Wiring::DblClick:
            events->attach(list, {.dblClick = choose});
            break;
        case Wiring::Choose:
            events->attach(list, {.choose = choose});
            break;
        case Wiring::EnterTakenFirst:
            events->attach(list, {.keyPress = [&](int code) { return code == 13 && ++taken; },
                                  .dblClick = choose});
            break;
        }
        window.show();
        list->setFocus();
        list->setCurrentRow(c.current ? 1 : -1);
        if (!c.selected) {
            list->setCurrentRow(0);
            list->selectionModel()->setCurrentIndex(list->model()->index(1, 0),
                                                    QItemSelectionModel::NoUpdate);
        }
        test::KeyAsX(list, c.key, c.modifiers);
        QTest::qWait(150); // a default button pressed by a key clicks after a while
        EXPECT_EQ(chosen, c.chosen);
        if (c.chosen) {
            EXPECT_EQ(row, "Bo");
            // What the keys chose is the one line selected, as a double-click leaves it.
            if (c.mode == single) {
                EXPECT_EQ(selectedRows, QStringList{"Bo"});
            }
        }
        if (!c.selected && c.key == Qt::Key_Space) {
            EXPECT_EQ(ControlEvents::ChosenLine(list), 1); // highlighted, for a later Save
        }
        EXPECT_EQ(taken, c.wiring == Wiring::EnterTakenFirst ? 1 : 0);
        EXPECT_EQ(pressed, c.defaultPressed);
    }
}

// A list the keys enter has no line chosen: Tab into it puts the caret on its
// first line, highlighting none, and Enter there chooses nothing. The arrows
// highlight a line (the first Down the first line, where the caret stands; Up
// too) and Space the caret's own; a later Save takes it (ChosenLine), and
// Enter or Space on it chooses it as a double-click does. A line chosen stays chosen when the keys
// leave the list and come back. With no caret at all (the choice cleared), an
// arrow highlights the first line, End the last. The mouse chooses as it
// always did: a click highlights, a double-click chooses.
TEST(ControlEvents, AListTheKeysEnterHasNoLineChosenUntilTheyHighlightOne) {
    using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    const auto none = Qt::NoModifier;
    enum class Start { TabIn, NoCaret, Click, DoubleClick };
    struct Case {
        const char* what;
        Start start;
        Keys keys;
        int chosenLine; // what a later Save takes
        QStringList chosen; // the lines the double-click's handler ran on
        int beeps = 0;      // Enter choosing nothing says so
    };
    const std::vector<Case> cases{
        {"Tab in", Start::TabIn, {}, -1, {}},
        {"Tab in, Enter", Start::TabIn, {{Qt::Key_Return, none}}, -1, {}, 1},
        {"Tab in, Space", Start::TabIn, {{Qt::Key_Space, none}}, 0, {}},
        {"Tab in, Space, Space", Start::TabIn, {{Qt::Key_Space, none}, {Qt::Key_Space, none}}, 0,
         {"Amy"}},
        {"Tab in, Up", Start::TabIn, {{Qt::Key_Up, none}}, 0, {}},
        {"Tab in, Down", Start::TabIn, {{Qt::Key_Down, none}}, 0, {}},
        {"Tab in, Down, Down", Start::TabIn, {{Qt::Key_Down, none}, {Qt::Key_Down, none}}, 1, {}},
        {"Tab in, End", Start::TabIn, {{Qt::Key_End, none}}, 2, {}},
        {"Tab in, Down, Down, Up", Start::TabIn,
         {{Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_Up, none}}, 0, {}},
        {"Tab in, Down, Enter", Start::TabIn, {{Qt::Key_Down, none}, {Qt::Key_Return, none}}, 0,
         {"Amy"}},
        {"Tab in, Down, Down, Space", Start::TabIn,
         {{Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_Space, none}}, 1, {"Bo"}},
        {"Tab in, Down, out and back", Start::TabIn,
         {{Qt::Key_Down, none}, {Qt::Key_Tab, none}, {Qt::Key_Backtab, Qt::ShiftModifier}}, 0, {}},
        {"no caret, Enter", Start::NoCaret, {{Qt::Key_Return, none}}, -1, {}, 1},
        {"no caret, Space", Start::NoCaret, {{Qt::Key_Space, none}}, -1, {}},
        {"no caret, Down", Start::NoCaret, {{Qt::Key_Down, none}}, 0, {}},
        {"no caret, End", Start::NoCaret, {{Qt::Key_End, none}}, 2, {}},
        {"a click", Start::Click, {}, 1, {}},
        {"a click, Enter", Start::Click, {{Qt::Key_Return, none}}, 1, {"Bo"}},
        {"a double-click", Start::DoubleClick, {}, 1, {"Bo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Context context;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QLineEdit(&window);
        auto* list = new QListWidget(&window);
        list->addItems({"Amy", "Bo", "Cy"});
        auto* after = new QPushButton("Save", &window);
        for (QWidget* w : std::initializer_list<QWidget*>{box, list, after})
            layout->addWidget(w);
        QStringList chosen;
        auto* events = new ControlEvents(&window, context.ctx);
        events->attach(list, {.dblClick = [&] { chosen << list->currentItem()->text(); }});
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const QPoint bo = list->visualItemRect(list->item(1)).center();
        switch (c.start) {
        case Start::TabIn:
            box->setFocus();
            test::KeyAsX(box, Qt::Key_Tab);
            ASSERT_TRUE(list->hasFocus());
            EXPECT_EQ(list->currentRow(), 0); // the caret shows where the keys are
            break;
        case Start::NoCaret:
            box->setFocus();
            test::KeyAsX(box, Qt::Key_Tab);
            ChooseNoLine(list);
            ASSERT_TRUE(list->hasFocus());
            break;
        case Start::Click:
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, bo);
            break;
        case Start::DoubleClick:
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, bo);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, bo);
            break;
        }
        for (const auto& [key, modifiers] : c.keys)
            test::KeyAsX(QApplication::focusWidget(), key, modifiers);
        EXPECT_EQ(ControlEvents::ChosenLine(list), c.chosenLine);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(context.fakes.dialogs.beeps(), c.beeps);
    }
}

// Every list of a window keeps the keys' rules, attached or not (a month
// list, held as the window shows), whatever it does on a line (a history list
// whose own key rule acts on Enter only on a highlighted line) and in a list
// of several (class rosters): Tab in, the first Down highlights the first
// line, and Enter with no line highlighted beeps; in a dialog it goes on to the
// default button instead.
// A window (or a dialog, with a default OK) holding a box, a list of lines
// and OK; the keys enter the list from the box by Tab, as a user's do.
struct ListOfLines {
    Context context;
    std::unique_ptr<QWidget> window;
    QLineEdit* box;
    QListWidget* list;
    QPushButton* ok;
    ControlEvents* events;

    ListOfLines(const QStringList& lines, bool dialog = false)
        : window(dialog ? new QDialog : new QWidget), box(new QLineEdit(window.get())),
          list(new QListWidget(window.get())), ok(new QPushButton("OK", window.get())),
          events(new ControlEvents(window.get(), context.ctx)) {
        auto* layout = new QVBoxLayout(window.get());
        list->addItems(lines);
        ok->setDefault(dialog);
        for (QWidget* w : std::initializer_list<QWidget*>{box, list, ok})
            layout->addWidget(w);
    }
    // Shows the window and gives the list the keys from the box.
    void enterList() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        box->setFocus();
        test::KeyAsX(box, Qt::Key_Tab);
        ASSERT_TRUE(list->hasFocus());
    }
    std::vector<int> highlighted() const {
        std::vector<int> rows;
        for (const QModelIndex& line : list->selectionModel()->selectedRows())
            rows.push_back(line.row());
        return rows;
    }
};

TEST(ControlEvents, EveryListHighlightsItsFirstLineByDownAndBeepsOnEnterWithNone) {
    enum class Wiring { None, KeyRuleOnHighlighted, DblClick };
    using Keys = std::vector<Qt::Key>;
    const auto single = QAbstractItemView::SingleSelection;
    const auto several = QAbstractItemView::ExtendedSelection;
    const struct {
        const char* what;
        Wiring wiring;
        QAbstractItemView::SelectionMode mode;
        Keys keys;
        std::vector<int> highlighted;
        QStringList chosen;
        int beeps;
        bool dialog = false;
        int defaultPressed = 0;
    } cases[] = {
        {"a month list, Enter", Wiring::None, single, {Qt::Key_Return}, {}, {}, 1},
        {"a month list, Down", Wiring::None, single, {Qt::Key_Down}, {0}, {}, 0},
        {"a month list, Down, Down, Enter", Wiring::None, single,
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, {1}, {}, 0},
        {"a history list, Enter", Wiring::KeyRuleOnHighlighted, single, {Qt::Key_Return}, {}, {}, 1},
        {"a history list, Down, Enter", Wiring::KeyRuleOnHighlighted, single,
         {Qt::Key_Down, Qt::Key_Return}, {0}, {"Amy"}, 0},
        {"a list of several, Enter", Wiring::DblClick, several, {Qt::Key_Return}, {}, {}, 1},
        {"a list of several, Down, Enter", Wiring::DblClick, several, {Qt::Key_Down, Qt::Key_Return},
         {0}, {"Amy"}, 0},
        {"a list of several not attached, Enter", Wiring::None, several, {Qt::Key_Return}, {}, {}, 1},
        {"a list of a dialog, Enter", Wiring::None, single, {Qt::Key_Return}, {}, {}, 0, true, 1},
        {"a list of a dialog, Down", Wiring::DblClick, single, {Qt::Key_Down}, {0}, {}, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListOfLines w({"Amy", "Bo", "Cy"}, c.dialog);
        w.list->setSelectionMode(c.mode);
        int pressed = 0;
        QObject::connect(w.ok, &QPushButton::clicked, [&] { ++pressed; });
        QStringList chosen;
        QListWidget* list = w.list;
        if (c.wiring == Wiring::KeyRuleOnHighlighted)
            w.events->attach(list, {.keyPress = [&](int code) {
                                       const int line = ControlEvents::ChosenLine(list);
                                       if (code != 13 || line < 0)
                                           return false;
                                       chosen << list->item(line)->text();
                                       return true;
                                   }});
        else if (c.wiring == Wiring::DblClick)
            w.events->attach(list, {.dblClick = [&] { chosen << list->currentItem()->text(); }});
        w.enterList();
        for (const Qt::Key key : c.keys)
            test::KeyAsX(list, key);
        QTest::qWait(c.dialog ? 150 : 0); // a default button pressed by a key clicks after a while
        EXPECT_EQ(w.highlighted(), c.highlighted);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(w.context.fakes.dialogs.beeps(), c.beeps);
        EXPECT_EQ(pressed, c.defaultPressed);
    }
}

// The keys never highlight a blank line or a heading: the first Down from
// nothing highlighted goes to the first line below the caret that can be
// chosen, and every key that moves passes over such lines; a click on one
// highlights it as before.
TEST(ControlEvents, TheKeysPassOverBlankAndHeadingLines) {
    using Keys = std::vector<Qt::Key>;
    const QStringList picker{"  ", "1 Ballet", "2 Tap", "3 Jazz"};
    const QStringList history{"E-Mail Statement Dates", " ", "Statements 1", "Statements 2"};
    const QStringList gaps{"Amy", " ", "Bo", "", "Cy", " "};
    const struct {
        const char* what;
        QStringList lines;
        int heading; // the line marked a heading, or -1
        Keys keys;
        std::vector<int> highlighted;
        QStringList chosen = {};
        int beeps = 0;
    } cases[] = {
        {"a picker, Down", picker, -1, {Qt::Key_Down}, {1}},
        {"a picker, Down Down Down", picker, -1, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, {3}},
        {"a picker, Down Up", picker, -1, {Qt::Key_Down, Qt::Key_Up}, {1}},
        {"a picker, Home", picker, -1, {Qt::Key_Home}, {1}},
        {"a picker, Up", picker, -1, {Qt::Key_Up}, {1}},
        {"a picker, End Home", picker, -1, {Qt::Key_End, Qt::Key_Home}, {1}},
        {"a picker, PageDown PageUp", picker, -1, {Qt::Key_PageDown, Qt::Key_PageUp}, {1}},
        {"a picker, Down Enter", picker, -1, {Qt::Key_Down, Qt::Key_Return}, {1}, {"1 Ballet"}},
        {"a picker, Space on the blank", picker, -1, {Qt::Key_Space}, {}, {}, 1},
        {"a picker, Enter on nothing", picker, -1, {Qt::Key_Return}, {}, {}, 1},
        {"a history, Down", history, 0, {Qt::Key_Down}, {2}},
        {"a history, Down Up Up", history, 0, {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}, {2}},
        {"a history, End Up", history, 0, {Qt::Key_End, Qt::Key_Up}, {2}},
        {"a history, Down Enter", history, 0, {Qt::Key_Down, Qt::Key_Return}, {2}, {"Statements 1"}},
        {"gaps, Down Down", gaps, -1, {Qt::Key_Down, Qt::Key_Down}, {2}},
        {"gaps, Down Down Down Down", gaps, -1,
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, {4}},
        {"gaps, End", gaps, -1, {Qt::Key_End}, {4}},
        {"gaps, End Up", gaps, -1, {Qt::Key_End, Qt::Key_Up}, {2}},
        {"only a heading and a blank, Down", {"E-Mail Statement Dates", " "}, 0, {Qt::Key_Down}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListOfLines w(c.lines);
        if (c.heading >= 0)
            ControlEvents::MarkHeadingLine(w.list->item(c.heading));
        QStringList chosen;
        w.events->attach(w.list, {.dblClick = [&] { chosen << w.list->currentItem()->text(); }});
        w.enterList();
        for (const Qt::Key key : c.keys)
            test::KeyAsX(w.list, key);
        EXPECT_EQ(w.highlighted(), c.highlighted);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(w.context.fakes.dialogs.beeps(), c.beeps);
    }
}

// A click on a blank or heading line does what it did: it is highlighted, and
// the keys go on from it to the lines that can be chosen.
TEST(ControlEvents, AClickOnABlankLineHighlightsIt) {
    ListOfLines w({"  ", "1 Ballet", "2 Tap"});
    QListWidget* list = w.list;
    QStringList chosen;
    w.events->attach(list, {.dblClick = [&] { chosen << list->currentItem()->text(); }});
    w.enterList();
    const QRect blank = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, blank.center());
    EXPECT_EQ(w.highlighted(), std::vector<int>{0});
    test::KeyAsX(list, Qt::Key_Return); // chosen as a double-click chooses it
    EXPECT_EQ(chosen, QStringList{"  "});
    test::KeyAsX(list, Qt::Key_Down);
    EXPECT_EQ(w.highlighted(), std::vector<int>{1});
    test::KeyAsX(list, Qt::Key_Up); // nothing above can be chosen: it stays
    EXPECT_EQ(w.highlighted(), std::vector<int>{1});
}

TEST(ControlEvents, TheKeysRightButtonActsOnTheCurrentLineAsTheMouseDoes) {
    Context context;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* list = new QListWidget(&window);
    list->addItems({"Amy", "Bo", "Cy"});
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* box = new QLineEdit(&window);
    auto* holder = new QWidget(&window);
    auto* inside = new QPushButton("Inside", holder);
    for (QWidget* w : std::initializer_list<QWidget*>{list, box, holder})
        layout->addWidget(w);
    QStringList heard;
    auto* events = new ControlEvents(&window, context.ctx);
    events->attach(list, {.rightClick = [&] { heard << "list " + list->currentItem()->text(); }});
    events->attach(box, {.rightClick = [&] { heard << "box"; }});
    events->attach(holder, {.rightClick = [&] { heard << "holder"; }});
    window.show();

    list->setFocus();
    list->item(0)->setSelected(true);
    list->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    test::MenuKeyAsX(list);
    test::ChordAsX(list, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(heard, (QStringList{"list Bo", "list Bo"}));

    // The mouse's right button on a line makes it the line acted on; what is selected stays.
    heard.clear();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                      list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(heard, QStringList{"list Cy"});
    EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem*>{list->item(0)});

    heard.clear();
    box->setFocus();
    test::MenuKeyAsX(box);
    EXPECT_EQ(heard, QStringList{"box"});
    for (QMenu* menu : box->findChildren<QMenu*>())
        menu->close(); // the box's own menu follows, as after the mouse's

    // The keys ask the focused control; a control holding it is not right-clicked.
    heard.clear();
    inside->setFocus();
    test::ChordAsX(inside, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(heard.isEmpty());
}

TEST(ControlEvents, ABoxThatOpensAListOnADoubleClickOpensItByTheKeys) {
    struct Case {
        const char* what;
        bool readOnly;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool opens;
    };
    const std::vector<Case> cases{
        {"F4", true, Qt::Key_F4, Qt::NoModifier, true},
        {"Alt+Down", true, Qt::Key_Down, Qt::AltModifier, true},
        {"Enter", true, Qt::Key_Return, Qt::NoModifier, true},
        {"the keypad's Enter", true, Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Space", true, Qt::Key_Space, Qt::NoModifier, true},
        {"Down", true, Qt::Key_Down, Qt::NoModifier, false},
        {"F4 in a box that takes typing", false, Qt::Key_F4, Qt::NoModifier, true},
        {"Alt+Down in a box that takes typing", false, Qt::Key_Down, Qt::AltModifier, true},
        {"Enter in a box that takes typing", false, Qt::Key_Return, Qt::NoModifier, false},
        {"Space in a box that takes typing", false, Qt::Key_Space, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Context context;
        QWidget window;
        auto* box = new QLineEdit("Level 1", &window);
        box->setReadOnly(c.readOnly);
        int opened = 0, doubled = 0;
        (new ControlEvents(&window, context.ctx))
            ->attach(box, {.dblClick = [&] { ++doubled; }, .dropDown = [&] { ++opened; }});
        window.show();
        box->setFocus();
        box->setCursorPosition(0);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers,
                        c.key == Qt::Key_Space ? QStringLiteral(" ") : test::TextAsX(c.key, c.modifiers));
        QApplication::sendEvent(box, &press);
        EXPECT_EQ(opened, c.opens ? 1 : 0);
        EXPECT_EQ(doubled, 0);
        if (c.opens) {
            EXPECT_EQ(box->text(), "Level 1");
        }
    }
}

TEST(ControlEvents, SpaceSelectsTheCurrentLineAndStaysOnIt) {
    using Mode = QAbstractItemView::SelectionMode;
    struct Case {
        const char* what;
        Mode mode;
        Qt::KeyboardModifiers modifiers;
        QStringList selected; // after Space on "  Bo" with "  Amy" selected
    };
    const std::vector<Case> cases{
        {"one line at a time", QAbstractItemView::SingleSelection, Qt::NoModifier, {"  Bo"}},
        {"each press turns a line over", QAbstractItemView::MultiSelection, Qt::NoModifier, {"  Amy", "  Bo"}},
        {"extended: Space adds", QAbstractItemView::ExtendedSelection, Qt::NoModifier, {"  Amy", "  Bo"}},
        {"extended: Ctrl+Space turns over", QAbstractItemView::ExtendedSelection, Qt::ControlModifier, {"  Amy", "  Bo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Context context;
        QWidget window;
        auto* list = new QListWidget(&window);
        list->resize(200, 200);
        // Lines in columns, each beginning with a blank.
        list->addItems({"  Amy", "  Bo", "  Cy", "  Di"});
        list->setSelectionMode(c.mode);
        (new ControlEvents(&window, context.ctx))->attach(list, {});
        window.show();
        list->setFocus();
        list->item(0)->setSelected(true);
        list->setCurrentRow(1, QItemSelectionModel::NoUpdate);
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, c.modifiers, QStringLiteral(" "));
        QApplication::sendEvent(list, &space);
        EXPECT_EQ(list->currentRow(), 1);
        QStringList selected;
        for (int r = 0; r < list->count(); ++r)
            if (list->item(r)->isSelected())
                selected << list->item(r)->text();
        EXPECT_EQ(selected, c.selected);
        if (c.mode != QAbstractItemView::SingleSelection) {
            // A second press on a line selected: Space adds in an extended list, turns over in the others.
            QApplication::sendEvent(list, &space);
            EXPECT_EQ(list->item(1)->isSelected(),
                      c.mode == QAbstractItemView::ExtendedSelection && c.modifiers == Qt::NoModifier);
        }
    }
}

} // namespace
