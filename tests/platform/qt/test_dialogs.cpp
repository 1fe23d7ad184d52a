/*
 * Two suites of tests share one set of calls: message, input and execModal. The first scripts a
 * fake with expected boxes and checks its answers, its record of what was shown and the failures
 * it reports. The second opens real Qt boxes, and since such a call blocks until its box closes, a
 * test first arms a handler with whenModal and then makes the call. The handler runs inside the
 * box's event loop, copies what it sees into the test's locals, and presses a button or closes the
 * box. Checks on those locals come after the call has returned.
 */
#include "platform/qt/qtdialogs.h"
#include "support/fakedialogs.h"
#include "support/typing.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using bv::platform::Answer;
using bv::platform::Buttons;
using bv::platform::Icon;
using bv::platform::InputSpec;
using bv::platform::MessageSpec;
using bv::test::FakeDialogs;

namespace {

// Runs fn on the next modal window once it is up, as a person would act on it.
void whenModal(std::function<void(QWidget*)> fn) {
    // Call this before the call that opens the box, because that call does not return until the
    // box is gone. The timer polls every 10 ms, from whatever event loop is running, until a
    // visible modal window is active. It serves one window: an armed handler that found none would
    // go on ticking and act on the next modal window to appear.
    auto* timer = new QTimer;
    // Both captures are copies, since whenModal has returned by the time the timer fires.
    // References held inside fn must outlive the box, which they do when the test blocks in the
    // call that opens it.
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        if (QWidget* w = QApplication::activeModalWidget(); w && w->isVisible()) {
            // Stopped before fn runs, because fn may itself process events (qWaitFor does) and a
            // running timer would then enter fn a second time. It is released with deleteLater
            // because it is still emitting its own signal here.
            timer->stop();
            timer->deleteLater();
            fn(w);
            // A failed check above must not leave the test waiting on the box.
            if (w->isVisible()) {
                // The window is read again after fn, so fn may close it but must not delete it.
                w->close();
            }
        }
    });
    timer->start(10);
}

} // namespace

TEST(FakeDialogs, AnswersScriptedBoxesInOrderAndRecordsThem) {
    FakeDialogs dialogs;
    // The two input answers without text differ: std::nullopt stands for Cancel, a null QString
    // for OK on an empty field. The third argument of expectMessage is a part of the text to look
    // for, not the whole of it.
    dialogs.expectMessage("Font Selection", Answer::No, "Is this what you want?")
        .expectInput("Add A Class Date", QString("02/16"))
        .expectInput("Change A Class Date", std::nullopt)
        .expectInput("Password", QString());

    // The text below has a "Point: 10" line before the scripted words, so this passes by
    // containing them. After the buttons come the default button, 2, and the beep flag, which are
    // read back from the record further down.
    EXPECT_EQ(dialogs.message(MessageSpec{"Font Selection", "Point: 10\r\nIs this what you want?",
                                          Icon::None, Buttons::YesNoCancel, 2, true}),
              Answer::No);
    EXPECT_EQ(dialogs.input(InputSpec{"Add A Class Date", "Enter the new class date", "", false}),
              QString("02/16"));
    EXPECT_EQ(dialogs.input(InputSpec{"Change A Class Date", "Enter the Column", "", false}),
              std::nullopt);
    // The box offers "x" as its default, yet the scripted empty answer must come back, not the
    // default and not a cancel.
    const auto empty = dialogs.input(InputSpec{"Password", "Enter", "x", true});
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());

    // Message and input boxes go into one record in the order shown, so index 0 is the font
    // question and index 3 the password box. The size is asserted first because the indexing
    // relies on it.
    ASSERT_EQ(dialogs.shown().size(), 4u);
    const auto& box = dialogs.shown()[0];
    EXPECT_EQ(box.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_TRUE(box.beep);
    EXPECT_TRUE(box.expected);
    EXPECT_TRUE(dialogs.shown()[3].password);
    // Nothing may be left in the script, as a box still owed fails the test when the fake is
    // destroyed.
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST(FakeDialogs, FailsTheTestOnBoxesNobodyExpected) {
    // An unexpected box fails and takes its first button: Yes here, OK for a plain box.
    Answer answer = Answer::Cancel;
    // The macro passes when its block raises exactly one non-fatal failure containing the given
    // text. The fake is built inside the block so that a failure from its destructor would be
    // counted too. The answer starts as Cancel, so the Yes checked afterwards must have come from
    // the call.
    EXPECT_NONFATAL_FAILURE(
        {
            FakeDialogs dialogs;
            answer = dialogs.message("Attendance WARNING!", "DO YOU WANT TO SAVE THE CHANGES NOW?",
                                     Icon::Exclamation, Buttons::YesNo);
        },
        "Unexpected message box \"Attendance WARNING!\": DO YOU WANT TO SAVE");
    EXPECT_EQ(answer, Answer::Yes);

    // An unexpected input box is cancelled.
    std::optional<QString> typed = QString("x");
    // The variable starts with a value, so std::nullopt afterwards proves that the call set it.
    EXPECT_NONFATAL_FAILURE(
        {
            FakeDialogs dialogs;
            typed = dialogs.input(InputSpec{"Add A Class Date", "Enter", "", false});
        },
        "Unexpected input box \"Add A Class Date\"");
    EXPECT_EQ(typed, std::nullopt);

    // Another box than the next scripted one; the scripted box is then still owed.
    {
        // This fake lives outside the macros because two failures are expected from it, one from
        // the wrong box and one from the script, and each macro accepts just one. Its destructor
        // then runs with nothing catching failures, so the test passes only if verifyAllUsed has
        // already settled the owed box.
        FakeDialogs dialogs;
        dialogs.expectMessage("Grid Error!");
        EXPECT_NONFATAL_FAILURE(
            dialogs.message("Mark Attendance Problem", "You must have a Class Date"),
            "the next expected was message box \"Grid Error!\"");
        EXPECT_NONFATAL_FAILURE(dialogs.verifyAllUsed(),
                                "Expected message box \"Grid Error!\" was never shown");
    }

    // The right title but not the expected text.
    {
        FakeDialogs dialogs;
        // The title matches but the text lacks the scripted words, so the box does not use up the
        // expectation, and verifyAllUsed still reports it as owed.
        dialogs.expectMessage("Print Problem", Answer::OK, "Font Size must be between 6 and 14");
        EXPECT_NONFATAL_FAILURE(
            dialogs.message("Print Problem", "You have not selected a valid font or font size."),
            "containing \"Font Size must be between 6 and 14\"");
        EXPECT_NONFATAL_FAILURE(dialogs.verifyAllUsed(), "was never shown");
    }

    // A scripted answer the box has no button for.
    EXPECT_NONFATAL_FAILURE(
        {
            FakeDialogs dialogs;
            dialogs.expectMessage("Grid Error!", Answer::Yes);
            EXPECT_EQ(dialogs.message("Grid Error!", "Please, select only data cells."),
                      Answer::OK);
        },
        "which has no such button");

    // A scripted box never shown fails when the fake goes away.
    EXPECT_NONFATAL_FAILURE(
        {
            FakeDialogs dialogs;
            dialogs.expectSaveFile("Save List", QString("/tmp/list.txt"));
        },
        "Expected save-file picker \"Save List\" was never shown");

    // A modal window with nobody to drive it.
    EXPECT_NONFATAL_FAILURE(
        {
            FakeDialogs dialogs;
            QDialog window;
            window.setObjectName("frmFonts");
            dialogs.execModal(&window);
        },
        "A modal window was run with no handler set: frmFonts");
}

TEST(FakeDialogs, ModalHandlerDrivesTheWindow) {
    FakeDialogs dialogs;
    // What the handler returns becomes the result of execModal; 7 is a value that neither Accepted
    // (1) nor Rejected (0) could be mistaken for.
    dialogs.setModalHandler([](QWidget* w) {
        w->setWindowTitle("driven");
        return 7;
    });
    QDialog window;
    window.setObjectName("frmBusy");
    EXPECT_EQ(dialogs.execModal(&window), 7);
    EXPECT_EQ(window.windowTitle(), "driven");
    // Windows are recorded by object name, so the title the handler has just set does not appear
    // here.
    EXPECT_EQ(dialogs.modalWindows(), QStringList{"frmBusy"});
}

TEST(QtDialogs, MessageBoxShowsTitleTextDefaultButtonAndReturnsTheClick) {
    bv::platform::QtDialogs dialogs;
    QString title, text, defaultText;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // An ASSERT inside the handler leaves the handler alone, not the test. whenModal then
        // closes the box, and the test goes on to its own checks with the locals unfilled.
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        box->button(QMessageBox::Cancel)->click();
    });
    const Answer answer = dialogs.message(MessageSpec{
        "Font Selection", "Line one\r\nLine <b>two</b>", Icon::None, Buttons::YesNoCancel, 2});
    EXPECT_EQ(answer, Answer::Cancel);
    EXPECT_EQ(title, "Font Selection");
    // The CR LF pair arrives as one line feed, and the tag is still there as plain characters.
    EXPECT_EQ(text, "Line one\nLine <b>two</b>");
    // The caption carries an access mark, which is removed before comparing. Default buttons count
    // from 1, so 2 of Yes, No, Cancel is No.
    EXPECT_EQ(defaultText.remove('&'), "No");
}

// Escape and the close box press one button: Cancel where the box has one,
// unless the box names the answer that keeps its data. The fake pushes a box
// away the same way.
TEST(QtDialogs, EscapeAndTheCloseBoxGiveTheAnswerTheBoxNames) {
    using Dismissal = FakeDialogs::Dismissal;
    struct Case {
        Buttons buttons;
        std::optional<Answer> escape;
        Answer expected;
    };
    // With no escape answer given, Cancel wins where the box has it; otherwise Yes/No gives No, OK
    // gives OK and Abort/Retry/Ignore gives Abort. A given answer overrides this, and need not be
    // a button: Yes/No with Cancel returns Cancel. Each row runs twice, once per way of
    // dismissing, and against both the real box and the fake.
    const Case cases[] = {
        {Buttons::YesNoCancel, std::nullopt, Answer::Cancel},
        {Buttons::YesNoCancel, Answer::No, Answer::No},
        {Buttons::YesNoCancel, Answer::Yes, Answer::Yes},
        {Buttons::YesNo, std::nullopt, Answer::No},
        {Buttons::YesNo, Answer::Cancel, Answer::Cancel},
        {Buttons::OKCancel, std::nullopt, Answer::Cancel},
        {Buttons::OK, std::nullopt, Answer::OK},
        {Buttons::AbortRetryIgnore, std::nullopt, Answer::Abort},
        {Buttons::RetryCancel, std::nullopt, Answer::Cancel},
    };
    bv::platform::QtDialogs dialogs;
    FakeDialogs fake;
    for (const Case& c : cases) {
        for (const Dismissal how : {Dismissal::Escape, Dismissal::CloseBox}) {
            SCOPED_TRACE(static_cast<int>(c.buttons));
            SCOPED_TRACE(how == Dismissal::Escape ? "Escape" : "close box");
            const MessageSpec spec{"Credit Card Status", "Click Cancel to REMOVE",
                                   Icon::Question, c.buttons, 1, false, c.escape};
            // Read inside the handler, before whenModal closes a box that is still open. Without
            // it, an Escape that did nothing would be hidden by that closing, which can give the
            // same answer.
            bool closed = false;
            whenModal([&](QWidget* w) {
                if (how == Dismissal::Escape)
                    QTest::keyClick(w, Qt::Key_Escape);
                else
                    w->close();
                closed = !w->isVisible();
            });
            EXPECT_EQ(dialogs.message(spec), c.expected);
            EXPECT_TRUE(closed);

            // The fake is scripted anew in each round and answers the same spec, so the two
            // implementations are held to one table. One fake serves all rounds and its record
            // keeps growing, hence back() for the latest box.
            fake.expectMessageDismissed("Credit Card Status", how, "REMOVE");
            EXPECT_EQ(fake.message(spec), c.expected);
            EXPECT_EQ(fake.shown().back().dismissed, how);
        }
    }
}

// A Yes/No question whose No drops the user's typing shows Yes and No alone,
// Yes the default; Esc, as X sends it to the button that has the keys, and the
// close box answer Cancel, while the buttons answer as before.
TEST(QtDialogs, AYesNoQuestionThatKeepsTheTypingAnswersEscWithCancel) {
    MessageSpec spec{"Attendance WARNING!", "DO YOU WANT TO SAVE THE CHANGES NOW?",
                     Icon::Exclamation, Buttons::YesNo};
    spec.escape = Answer::Cancel;
    bv::platform::QtDialogs dialogs;
    // The first two ways dismiss the box and must give Cancel; the last two press a button. Enter
    // goes to the widget with the focus and must give Yes, the default.
    const struct {
        const char* name;
        std::function<void(QMessageBox*)> act;
        Answer expected;
    } ways[] = {
        {"Esc",
         [](QMessageBox* box) { bv::test::KeyAsX(box->focusWidget(), Qt::Key_Escape); },
         Answer::Cancel},
        {"close box", [](QMessageBox* box) { box->close(); }, Answer::Cancel},
        {"No", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, Answer::No},
        {"Enter", [](QMessageBox* box) { bv::test::KeyAsX(box->focusWidget(), Qt::Key_Return); },
         Answer::Yes},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QStringList shown;
        QString defaultText;
        bool closed = false;
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            // Hidden buttons are skipped, so a Cancel button that existed but was not shown would
            // not count. The list is what the user sees.
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                if (b->isVisible())
                    shown << b->text().remove('&');
            defaultText = box->defaultButton() ? box->defaultButton()->text().remove('&') : QString();
            way.act(box);
            closed = !w->isVisible();
        });
        EXPECT_EQ(dialogs.message(spec), way.expected);
        EXPECT_TRUE(closed);
        // Sorted because the order of buttons in a box varies with the platform's style.
        shown.sort();
        EXPECT_EQ(shown, (QStringList{"No", "Yes"}));
        EXPECT_EQ(defaultText, "Yes");
    }
}

// Every button of a box has an access letter of its own, as Yes and No have
// theirs: Alt and that letter answer the box with that button.
TEST(QtDialogs, EveryButtonAnswersItsAccessLetter) {
    const struct {
        Buttons buttons;
        QStringList captions;
        Qt::Key letter;
        Answer answer;
    } cases[] = {
        {Buttons::YesNoCancel, {"&Yes", "&No", "&Cancel"}, Qt::Key_C, Answer::Cancel},
        {Buttons::YesNoCancel, {"&Yes", "&No", "&Cancel"}, Qt::Key_N, Answer::No},
        {Buttons::YesNo, {"&Yes", "&No"}, Qt::Key_Y, Answer::Yes},
        {Buttons::OKCancel, {"&OK", "&Cancel"}, Qt::Key_O, Answer::OK},
        {Buttons::OK, {"&OK"}, Qt::Key_O, Answer::OK},
        {Buttons::RetryCancel, {"&Retry", "&Cancel"}, Qt::Key_R, Answer::Retry},
        {Buttons::AbortRetryIgnore, {"&Abort", "&Retry", "&Ignore"}, Qt::Key_I, Answer::Ignore},
    };
    bv::platform::QtDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.captions.join(' ').toStdString());
        QStringList captions;
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            // The captions keep their "&" here, unlike in the other tests, because the marks are
            // what is being checked.
            for (const QAbstractButton* b : box->findChild<QDialogButtonBox*>()->buttons())
                captions << b->text();
            // An access key answers only the window that has the keys.
            EXPECT_TRUE(QTest::qWaitForWindowActive(box));
            // The wait that follows has to stay in the handler: once it returns, whenModal closes
            // a box that is still visible, and the delayed click would be lost.
            bv::test::ChordAsX(box->focusWidget() ? box->focusWidget() : box, c.letter,
                               Qt::AltModifier);
            // A button pressed by its access letter clicks after a moment.
            EXPECT_TRUE(QTest::qWaitFor([box] { return !box->isVisible(); }, 1000));
        });
        EXPECT_EQ(dialogs.message(MessageSpec{"EFT Account Not Saved",
                                              "This EFT Account has not been saved.",
                                              Icon::Question, c.buttons, 1}),
                  c.answer);
        // Both lists are sorted, since the layout order of the buttons is not under test. The
        // expected one is copied first because the table is const.
        captions.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(captions, expected);
    }
}

// Words of a line did not stand alone on the next line of the box.
TEST(QtDialogs, MessageBoxKeepsEachLineOfItsTextWhole) {
    const QString text =
        "Brelvano keeps a copy of the Bulk E-Mails that you send in a folder named\r\n"
        "Bulk E-Mail Sent.  These are E-Mails that you send to All Students, or to\r\n"
        "All Students in A Class, or All Students with a Common Code.  It does not\r\n"
        "include E-Mailed Statements.";
    bv::platform::QtDialogs dialogs;
    int labelWidth = 0;
    int longest = 0;
    int boxWidth = 0;
    whenModal([&](QWidget* w) {
        // This is the object name Qt itself gives the text label of a QMessageBox.
        auto* label = w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        labelWidth = label->width();
        // The label holds line feeds alone by now, so splitting on them gives back the lines of
        // the text. They are measured in the label's own font, and a label at least as wide as the
        // longest has no need to wrap any of them.
        for (const QString& line : label->text().split('\n'))
            longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
        boxWidth = w->width();
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::No)->click();
    });
    dialogs.message(MessageSpec{"Delete Bulk E-Mails?", text, Icon::Question, Buttons::YesNo, 2});
    EXPECT_GE(labelWidth, longest);
    EXPECT_LE(boxWidth, 1024);
}

// A box of more lines than the screen holds (a list of a thousand accounts)
// shows its text whole in a scrolling part as tall as the screen leaves room
// for: its buttons stay on the screen, the keys that move through a text
// scroll it whichever button has the keyboard, and Enter still answers the
// button that has it. A box that fits shows its text as before.
TEST(QtDialogs, ABoxTallerThanTheScreenScrollsItsTextAndKeepsItsButtonsOnIt) {
    QStringList lines{"1 student balances were transferred.", "",
                      "Not transferred, because the account is not in the new year:"};
    // The amounts run from 10 to 99, so all have two digits: n = 1 gives 11, n = 89 gives 99 and n
    // = 90 starts again at 10. With the three heading lines the text has 1,223 lines.
    for (int n = 1; n <= 1220; ++n)
        lines << QStringLiteral("No. %1   $%2.00").arg(n).arg(n % 90 + 10);
    const QString text = lines.join("\r\n");
    bv::platform::QtDialogs dialogs;
    QString shown;
    QRect screen, frame, yes;
    int scrollMaximum = 0;
    std::vector<std::pair<const char*, int>> after;
    QString focusAtEnd;
    whenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        shown = box->text();
        screen = w->screen()->availableGeometry();
        frame = w->frameGeometry();
        QAbstractButton* yesButton = box->button(QMessageBox::Yes);
        // A button's own position is relative to its parent, so it is mapped to global coordinates
        // before being compared with the screen.
        yes = QRect(yesButton->mapToGlobal(QPoint(0, 0)), yesButton->size());
        auto* area = w->findChild<QScrollArea*>("scrollText");
        ASSERT_NE(area, nullptr);
        QScrollBar* bar = area->verticalScrollBar();
        scrollMaximum = bar->maximum();
        // The order matters, as each key starts from where the last one left the bar: Page Down
        // leaves the top, Down goes further, End reaches the maximum, Up comes back from it and
        // Home returns to 0.
        const std::pair<const char*, Qt::Key> keys[] = {
            {"Page Down", Qt::Key_PageDown}, {"Down", Qt::Key_Down}, {"End", Qt::Key_End},
            {"Up", Qt::Key_Up},              {"Home", Qt::Key_Home}};
        // Keys go to the widget with the focus, not to the scroll area, which is how the test
        // shows that scrolling works from a button.
        ASSERT_NE(w->focusWidget(), nullptr);
        for (const auto& [name, key] : keys) {
            QTest::keyClick(w->focusWidget(), key);
            after.emplace_back(name, bar->value());
        }
        // The focus must still be on a button after the scrolling keys. The Return sent next
        // presses that button, and the Yes it gives is checked below.
        focusAtEnd = qobject_cast<QAbstractButton*>(w->focusWidget())->text();
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.message(MessageSpec{"Transfer Results", text, Icon::Information,
                                          Buttons::YesNo, 1}),
              Answer::Yes);
    // The whole text must be there, with nothing cut to make it fit.
    EXPECT_EQ(shown, QString(text).replace("\r\n", "\n"));
    EXPECT_TRUE(screen.contains(frame)) << frame.height() << " of " << screen.height();
    EXPECT_TRUE(screen.contains(yes));
    EXPECT_GT(scrollMaximum, 0);
    // The entries are indexed below, and the list would be short if the handler had stopped at one
    // of its own asserts.
    ASSERT_EQ(after.size(), 5u);
    EXPECT_GT(after[0].second, 0) << after[0].first;
    EXPECT_GT(after[1].second, after[0].second) << after[1].first;
    EXPECT_EQ(after[2].second, scrollMaximum) << after[2].first;
    EXPECT_LT(after[3].second, scrollMaximum) << after[3].first;
    EXPECT_EQ(after[4].second, 0) << after[4].first;
    EXPECT_EQ(focusAtEnd.remove('&'), "Yes");

    // Starts as true, so the false expected below must come from the handler having looked.
    bool scrolls = true;
    whenModal([&](QWidget* w) {
        scrolls = w->findChild<QScrollArea*>() != nullptr;
        w->close();
    });
    // Twelve lines, the three of the heading and nine accounts, fit on the screen without a
    // scrolling part.
    dialogs.message(MessageSpec{"Transfer Results", lines.mid(0, 12).join("\r\n"),
                                Icon::Information, Buttons::OK});
    EXPECT_FALSE(scrolls);
}

// The scrolling box of results, with OK alone, closes by Esc as by OK; the
// key reaches it whichever part has the keyboard.
TEST(QtDialogs, AScrollingBoxWithOKAloneClosesByEsc) {
    QStringList lines{"0 family balances were transferred."};
    for (int n = 1; n <= 1220; ++n)
        lines << QStringLiteral("No. %1   $%2.00").arg(n).arg(n % 90 + 10);
    bv::platform::QtDialogs dialogs;
    bool scrolls = false, closedByEsc = false;
    whenModal([&](QWidget* w) {
        scrolls = w->findChild<QScrollArea*>("scrollText") != nullptr;
        ASSERT_NE(w->focusWidget(), nullptr);
        // A scrolling key comes first, so Esc is tried after the text has moved as well as with
        // the focus where the box put it.
        QTest::keyClick(w->focusWidget(), Qt::Key_PageDown);
        QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
        // OK is also the answer when whenModal closes the box, so the answer alone would not show
        // that Esc worked.
        closedByEsc = !w->isVisible();
    });
    EXPECT_EQ(dialogs.message(MessageSpec{"Transfer Results", lines.join("\r\n"),
                                          Icon::Information, Buttons::OK}),
              Answer::OK);
    EXPECT_TRUE(scrolls);
    EXPECT_TRUE(closedByEsc);
}

TEST(QtDialogs, MessageBoxIsWideEnoughForItsTitle) {
    bv::platform::QtDialogs dialogs;
    int boxWidth = 0;
    int titleWidth = 0;
    whenModal([&](QWidget* w) {
        QFont bold = w->font();
        // The title is measured in bold, generally wider than the plain weight, which makes the
        // check stricter.
        bold.setBold(true);
        titleWidth = QFontMetrics(bold).horizontalAdvance(w->windowTitle());
        boxWidth = w->width();
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
    });
    dialogs.message(MessageSpec{"Brelvano E-Mail - Spring recital and summer classes",
                                "Brelvano is about to send 1 E-Mails.", Icon::None,
                                Buttons::OKCancel, 1});
    EXPECT_GE(boxWidth, titleWidth + 100);
}

TEST(QtDialogs, InputBoxTellsCancelFromEmpty) {
    bv::platform::QtDialogs dialogs;
    whenModal([](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // The field starts with "05/01", so the empty result must come from this clearing.
        // Accepting it has to give an empty string, not std::nullopt.
        dialog->setTextValue(QString());
        dialog->accept();
    });
    const auto empty = dialogs.input(InputSpec{"Add A Class Date", "Enter", "05/01", false});
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());

    QString shownDefault;
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        shownDefault = dialog->textValue();
        dialog->reject();
    });
    // Cancelling gives std::nullopt even though the field still holds the default text.
    EXPECT_EQ(dialogs.input(InputSpec{"Add A Class Date", "Enter", "05/01", false}), std::nullopt);
    EXPECT_EQ(shownDefault, "05/01");
}

// A paste into an input box comes in as one line with no control character,
// as typing would enter it.
TEST(QtDialogs, InputBoxTakesAPasteOnOneLine) {
    bv::platform::QtDialogs dialogs;
    whenModal([](QWidget* w) {
        auto* box = w->findChild<QLineEdit*>();
        ASSERT_NE(box, nullptr);
        // Three things are tried at once: the CR LF pair becomes a single space, the tab becomes a
        // space, and the escape character at the end disappears, giving "Smith, Jo Ann". This
        // replaces whatever the clipboard held.
        QApplication::clipboard()->setText(QStringLiteral("Smith,\r\nJo\tAnn\x1b"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        qobject_cast<QDialog*>(w)->accept();
    });
    EXPECT_EQ(dialogs.input(InputSpec{"Change A Family Name", "Enter", "", false}),
              QStringLiteral("Smith, Jo Ann"));
}

// A prompt is shown as it is: an "&" in it is no shortcut mark, which would
// hide it and underline the letter after it.
TEST(QtDialogs, InputBoxShowsTheAmpersandOfItsPrompt) {
    bv::platform::QtDialogs dialogs;
    QLabel* label = nullptr;
    QString shown;
    whenModal([&](QWidget* w) {
        for (QLabel* l : w->findChildren<QLabel*>()) {
            // Searched by a word away from the "&", so the label is found however the ampersand is
            // written.
            if (l->text().contains("Mrs"))
                label = l;
        }
        ASSERT_NE(label, nullptr);
        // The text is copied while the box is up, because the label belongs to the box and its
        // pointer must not be used after the call.
        shown = label->text();
        qobject_cast<QDialog*>(w)->reject();
    });
    dialogs.input(InputSpec{"Change A Family Name", "Smith, Mr & Mrs John", "", false});
    // Beside the box it labels, "&&" is how a label shows one "&".
    EXPECT_EQ(shown, "Smith, Mr && Mrs John");
}

TEST(QtDialogs, InputBoxWrapsALongPromptToFitTheScreen) {
    const QString prompt =
        "This operation will look for a student in the current year/studio.  Enter the Student "
        "Number or any part of the Name of the Student whose record you wish to find.  The "
        "search is NOT case sensitive.\r\n\r\nEnter one or two letters to jump to that section "
        "of the list.\r\n\r\n(To search other years and other studios, use the Search function "
        "in the GoTo Menu option above.)";
    bv::platform::QtDialogs dialogs;
    int width = 0;
    QString shown;
    whenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        width = dialog->width();
        shown = dialog->labelText();
        dialog->reject();
    });
    dialogs.input(InputSpec{"Find/Display Another Student - Current Year/Location", prompt, "",
                            false});
    // Apart from CR LF becoming a line feed the prompt is unchanged, so long lines are wrapped in
    // display and not by inserted breaks.
    EXPECT_EQ(shown, QString(prompt).replace("\r\n", "\n"));
    EXPECT_GT(width, 300);
    EXPECT_LE(width, 700); // well inside a 1,024-pixel screen
}

// The width of the box that open() shows, and the width of its title.
static std::pair<int, int> boxAndTitleWidths(const std::function<void()>& open) {
    // open must show one modal window and block until it closes. The handler is armed first,
    // measures the box, then closes it, so both widths are set when open returns. The title is
    // measured in the window's own font.
    int width = 0;
    int titleWidth = 0;
    whenModal([&](QWidget* w) {
        width = w->width();
        titleWidth = w->fontMetrics().horizontalAdvance(w->windowTitle());
        w->close();
    });
    open();
    return {width, titleWidth};
}

TEST(QtDialogs, InputBoxWithAShortPromptIsStillWideEnoughForItsTitle) {
    bv::platform::QtDialogs dialogs;
    const auto [width, titleWidth] = boxAndTitleWidths([&] {
        dialogs.input(InputSpec{"Amount of Adjustment?", "Enter the amount of the adjustment.", "",
                                false});
    });
    EXPECT_GT(width, titleWidth + 100);
    EXPECT_LE(width, 700);
}

TEST(QtDialogs, MessageBoxWithAShortTextIsStillWideEnoughForItsTitle) {
    bv::platform::QtDialogs dialogs;
    // "Done." is far narrower than the title, so a box sized by its text alone would fail the
    // lower bound.
    const auto [width, titleWidth] = boxAndTitleWidths([&] {
        dialogs.message(
            MessageSpec{"Permission to Empty A Class", "Done.", Icon::None, Buttons::OK, 1});
    });
    EXPECT_GT(width, titleWidth + 100);
    EXPECT_LE(width, 700);
}

// Without a window manager nobody else hands the keyboard back after a box.
TEST(QtDialogs, TheWindowThatHadTheKeyboardHasItAgainAfterEachBox) {
    QWidget owner;
    owner.show();
    owner.activateWindow();
    // The owner has to be active before the first box opens, or getting the keyboard back would
    // prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    bv::platform::QtDialogs dialogs;
    const std::function<void()> boxes[] = {
        [&] { dialogs.input(InputSpec{"Find", "Enter", "", false}); },
        [&] { dialogs.message(MessageSpec{"Note", "Text", Icon::None, Buttons::OK}); },
        [&] {
            QDialog window;
            dialogs.execModal(&window);
        },
    };
    for (const auto& box : boxes) {
        // A handler serves one box, so a new one is armed in each round before the box opens.
        whenModal([](QWidget* w) { w->close(); });
        box();
        // Activation comes through the event loop some time after the box closes, hence a wait and
        // not a direct check.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&owner));
    }
}

TEST(QtDialogs, ExecModalReturnsWhenAPlainWindowCloses) {
    bv::platform::QtDialogs dialogs;
    // A plain QWidget has no exec and no result code of its own, so execModal must make it modal,
    // wait for it to close and return 0. whenModal finds it only while it is the active modal
    // window.
    QWidget window;
    whenModal([](QWidget* w) { w->close(); });
    EXPECT_EQ(dialogs.execModal(&window), 0);
    EXPECT_FALSE(window.isVisible());
}
