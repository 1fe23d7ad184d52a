#include "core/files/layouts/reminderrecord.h"
#include "core/values/legacy.h"
#include "core/windows/navigator.h"
#include "office/windows/frmReminder.h"
#include "platform/qt/qtdialogs.h"
#include "support/schoolenv.h"
#include "support/typing.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using platform::Answer;

namespace {

ReminderRecord reminder(const QDate& date, const QString& text) {
    ReminderRecord r;
    r.Date = legacy::toDayNumber(date);
    r.Message = text;
    return r;
}

QByteArray bytesOf(const QList<ReminderRecord>& list) {
    QByteArray out;
    for (const ReminderRecord& r : list)
        out += r.encode();
    return out;
}

struct ReminderWindow : test::SchoolEnv {
    QWidget opener;
    Navigator nav{state};
    QPointer<frmReminder> w;

    explicit ReminderWindow(const QList<ReminderRecord>& reminders = {}) {
        ctx.navigator = &nav;
        nav.registerWindow("frmMainMenu", [this] { return &opener; });
        nav.setCallerWindow("M", "frmMainMenu");
        frmReminder::registerWith(nav, ctx);
        fakes.clock.setNow(QDateTime(QDate(2026, 12, 25), QTime(9, 0)));
        if (!reminders.isEmpty())
            school.writeFile(file(), bytesOf(reminders));
    }
    ~ReminderWindow() {
        nav.unload("frmReminder");
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmReminder* open() {
        w = qobject_cast<frmReminder*>(nav.open(&opener, "frmReminder", "M"));
        return w;
    }
    // The window shown and active, as a person meets it.
    frmReminder* openActive() {
        if (open()) {
            w->show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    // Add by its access key as X sends it: the caret in the empty date box.
    void addByKeys() {
        test::ChordAsX(w->focusWidget(), Qt::Key_A, Qt::AltModifier);
        // An access key clicks its button a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->cmdSave->isEnabled(); }));
        EXPECT_TRUE(w->txtDate->hasFocus());
    }
    QString file() const { return school.inData("Reminder.DAT"); }
    QByteArray bytes() const { return school.readFile(file()); }
    // The unsaved-reminder question and its answer (-1: none expected); a Yes
    // saves, which ends with the completion box.
    void expectUnsavedQuestion(int answer) {
        if (answer >= 0) {
            fakes.dialogs.expectMessage("Reminder Not Saved", Answer(answer),
                                        "This Reminder has not been saved.");
        }
        if (answer == int(Answer::Yes)) {
            fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                        "Operation has been completed.");
        }
    }
    bool shows(const QString& number, const QString& date, const QString& text) const {
        return w->lblNumber->text() == number && w->txtDate->text() == date &&
               w->txtReminder->text() == text;
    }
};

const QDate kXmas2019(2019, 12, 25);
const QDate kJune(2026, 6, 1);
const QDate kMarch(2025, 3, 9);

} // namespace

TEST(ReminderWindow, OpensOnTheFirstReminderDueToday) {
    struct Case {
        QList<ReminderRecord> file;
        const char* caption;
        const char* number;
        bool banner; // the "Reminder!" labels and the picture
    };
    const QList<Case> cases{
        {{reminder(kJune, "Order shoes"), reminder(kXmas2019, "Closed today")},
         "Brelvano Reminds You . . .", "2", true}, // due on 25 Dec of any year
        {{reminder(kJune, "Order shoes"), reminder(kXmas2019, "First"),
          reminder(QDate(2024, 12, 25), "Second")},
         "Brelvano Reminds You . . .", "2", true}, // two due: the lower number
        {{reminder(kJune, "Order shoes"), reminder(kMarch, "Taxes")},
         "BVW Reminder . . .", "1", false}, // none due: the first
        {{}, "BVW Reminder . . .", "0", false}, // none at all
    };
    for (const Case& c : cases) {
        ReminderWindow e(c.file);
        frmReminder* w = e.open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(w->lblNumber->text(), c.number);
        EXPECT_EQ(w->lblReminder[0]->isVisible(), c.banner);
        EXPECT_EQ(w->Image1->isVisible(), c.banner);
        EXPECT_EQ(e.fakes.dialogs.beeps(), c.banner ? 1 : 0);
        EXPECT_FALSE(e.opener.isEnabled());
        const bool any = !c.file.isEmpty();
        for (QPushButton* b : {w->cmdChange, w->cmdDelete, w->cmdNext, w->cmdPrevious})
            EXPECT_EQ(b->isEnabled(), any) << b->objectName().toStdString();
        EXPECT_FALSE(w->cmdSave->isEnabled());
        // The file is made when missing.
        EXPECT_EQ(e.bytes(), bytesOf(c.file));
        if (c.banner) {
            EXPECT_EQ(w->txtDate->text(), "Dec 25 2019");
        }
    }
}

TEST(ReminderWindow, BrowsingWrapsAtBothEnds) {
    ReminderWindow e({reminder(kJune, "One"), reminder(kMarch, "Two"), reminder(kMarch.addDays(1), "Three")});
    frmReminder* w = e.open();
    ASSERT_TRUE(e.shows("1", "Jun 01 2026", "One"));
    w->cmdPrevious->click();
    EXPECT_TRUE(e.shows("3", "Mar 10 2025", "Three"));
    w->cmdNext->click();
    EXPECT_TRUE(e.shows("1", "Jun 01 2026", "One"));
    w->cmdNext->click();
    EXPECT_TRUE(e.shows("2", "Mar 09 2025", "Two"));
}

TEST(ReminderWindow, AddAndSaveAppendsOneRecord) {
    const QList<ReminderRecord> before{reminder(kJune, "One")};
    ReminderWindow e(before);
    frmReminder* w = e.open();
    w->cmdAdd->click();
    EXPECT_EQ(w->lblNumber->text(), "2");
    EXPECT_TRUE(w->txtDate->text().isEmpty());
    for (QPushButton* b : {w->cmdAdd, w->cmdDelete, w->cmdNext, w->cmdPrevious, w->cmdChange})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w->cmdSave->isEnabled());

    // An empty message: a beep, nothing written, still adding.
    w->txtDate->setText("Jul 04 2026");
    w->txtReminder->setText("   ");
    w->cmdSave->click();
    EXPECT_EQ(e.fakes.dialogs.beeps(), 1);
    EXPECT_EQ(e.bytes(), bytesOf(before));
    EXPECT_TRUE(w->cmdSave->isEnabled());

    w->txtReminder->setText("  Recital tickets  ");
    e.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    QTest::keyClick(w->cmdSave, Qt::Key_Return); // Enter on the focused button saves
    e.fakes.dialogs.verifyAllUsed();
    const QByteArray after = e.bytes();
    ASSERT_EQ(after.size(), 140);
    EXPECT_EQ(after.mid(70), reminder(QDate(2026, 7, 4), "Recital tickets").encode());
    EXPECT_EQ(after.mid(78, 62), QByteArray("Recital tickets").leftJustified(62, ' '));
    EXPECT_TRUE(w->cmdAdd->isEnabled());
    EXPECT_FALSE(w->cmdSave->isEnabled());
}

TEST(ReminderWindow, ChangeRewritesTheShownRecord) {
    ReminderWindow e({reminder(kJune, "One"), reminder(kMarch, "Two")});
    frmReminder* w = e.open();
    w->cmdNext->click();
    w->cmdChange->click();
    EXPECT_TRUE(w->cmdSave->isEnabled());
    EXPECT_FALSE(w->cmdAdd->isEnabled());
    w->txtReminder->setText("Two, changed");
    e.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->cmdSave->click();
    EXPECT_EQ(e.bytes(), bytesOf({reminder(kJune, "One"), reminder(kMarch, "Two, changed")}));
}

TEST(ReminderWindow, DeleteTwoOfThree) {
    const ReminderRecord one = reminder(kJune, "One"), two = reminder(kMarch, "Two"),
                         three = reminder(kMarch.addDays(1), "Three");
    ReminderWindow e({one, two, three});
    frmReminder* w = e.open();
    w->cmdNext->click();
    // No keeps it.
    e.fakes.dialogs.expectMessage("Delete this Reminder", Answer::No,
                                  "Do you want to remove this Reminder?");
    w->cmdDelete->click();
    EXPECT_EQ(e.bytes(), bytesOf({one, two, three}));
    e.fakes.dialogs.expectMessage("Delete this Reminder", Answer::Yes)
        .expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->cmdDelete->click();
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(e.bytes(), bytesOf({one, three})); // 140 bytes: the third is now number 2
    EXPECT_FALSE(QFileInfo::exists(e.school.inData("Reminder.Tmp")));
    EXPECT_TRUE(e.opener.isEnabled());
    EXPECT_TRUE(e.w.isNull() || !e.w->isVisible());
}

TEST(ReminderWindow, LeavingTheDateBox) {
    ReminderWindow e({reminder(kJune, "One")});
    frmReminder* w = e.open();
    w->show();
    QApplication::setActiveWindow(w);
    w->txtDate->setFocus(Qt::TabFocusReason);
    w->txtDate->setText("1/5/2026");
    e.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                  "The form of the date which you entered\r\nis Not Correct.");
    w->txtReminder->setFocus(Qt::TabFocusReason);
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(w->txtDate->text(), "Dec 25 2026");
    EXPECT_TRUE(w->txtDate->hasFocus());

    w->txtDate->setText("12/31/2026");
    w->txtReminder->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->txtDate->text(), "Dec 31 2026");
    w->txtDate->setFocus(Qt::TabFocusReason);
    w->txtDate->setText("not a date");
    const int beeps = e.fakes.dialogs.beeps();
    w->txtReminder->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->txtDate->text(), "Dec 25 2026");
    EXPECT_EQ(e.fakes.dialogs.beeps(), beeps + 1);
    e.fakes.dialogs.verifyAllUsed();
}

TEST(ReminderWindow, EscReturnsToTheMainWindow) {
    ReminderWindow e;
    frmReminder* w = e.open();
    EXPECT_EQ(w->lblNumber->text(), "0");
    w->cmdExit->click();
    EXPECT_TRUE(e.opener.isEnabled());
}

// A reminder being added or changed is not lost by Esc or the close box: the
// user saves it, lets it go or stays; untouched boxes leave without a question.
TEST(ReminderWindow, LeavingAnUnsavedReminderAsksFirst) {
    const QList<ReminderRecord> before{reminder(kJune, "One")};
    struct Case {
        const char* name;
        bool change;         // Change on the shown reminder, else Add
        const char* typed;   // the message typed, nullptr: the boxes untouched
        bool closeBox;       // the window's close box, else Esc
        int answer;          // the answer to the question, -1: no question
        bool leaves;
        QByteArray file;
    };
    const Case cases[] = {
        {"add, stay", false, "Recital tickets", false, int(Answer::Cancel), false, bytesOf(before)},
        {"add, let go", false, "Recital tickets", false, int(Answer::No), true, bytesOf(before)},
        {"add, save", false, "Recital tickets", true, int(Answer::Yes), true,
         bytesOf({reminder(kJune, "One"), reminder(QDate(2026, 12, 25), "Recital tickets")})},
        {"add, nothing typed", false, nullptr, false, -1, true, bytesOf(before)},
        {"change, save", true, "One, changed", false, int(Answer::Yes), true,
         bytesOf({reminder(kJune, "One, changed")})},
        {"change, untouched", true, nullptr, true, -1, true, bytesOf(before)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReminderWindow e(before);
        frmReminder* w = e.open();
        ASSERT_NE(w, nullptr);
        (c.change ? w->cmdChange : w->cmdAdd)->click();
        if (c.typed)
            w->txtReminder->setText(QString::fromLatin1(c.typed));
        e.expectUnsavedQuestion(c.answer);
        if (c.closeBox) {
            w->close();
        } else {
            w->cmdExit->click();
        }
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(e.opener.isEnabled(), c.leaves);
        EXPECT_EQ(e.bytes(), c.file);
        if (!c.leaves) {
            ASSERT_FALSE(w == nullptr);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->txtReminder->text(), QString::fromLatin1(c.typed));
        }
    }
}

// Text typed over the reminder shown, without Change, is not dropped by "<",
// ">", Esc or the close box: the same question as for an unsaved reminder.
TEST(ReminderWindow, AnEditWhileBrowsingIsAskedAboutBeforeItIsLost) {
    const QList<ReminderRecord> before{reminder(kJune, "One"), reminder(kMarch, "Two")};
    enum class Way { Next, Previous, Esc, CloseBox };
    struct Case {
        const char* name;
        Way way;
        bool typed = true;
        int answer = -1; // -1: no question
        QByteArray file;
        const char* number = nullptr; // shown afterwards; nullptr: the window left
        const char* text = nullptr;
    };
    const QByteArray unchanged = bytesOf(before);
    const QByteArray saved = bytesOf({reminder(kJune, "One x"), reminder(kMarch, "Two")});
    const Case cases[] = {
        {"next, stay", Way::Next, true, int(Answer::Cancel), unchanged, "1", "One x"},
        {"next, let go", Way::Next, true, int(Answer::No), unchanged, "2", "Two"},
        {"next, save", Way::Next, true, int(Answer::Yes), saved, "2", "Two"},
        {"previous, save", Way::Previous, true, int(Answer::Yes), saved, "2", "Two"},
        {"next, untouched", Way::Next, false, -1, unchanged, "2", "Two"},
        {"esc, let go", Way::Esc, true, int(Answer::No), unchanged},
        {"esc, save", Way::Esc, true, int(Answer::Yes), saved},
        {"close box, stay", Way::CloseBox, true, int(Answer::Cancel), unchanged, "1", "One x"},
        {"esc, untouched", Way::Esc, false, -1, unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReminderWindow e(before);
        frmReminder* w = e.open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(e.shows("1", "Jun 01 2026", "One"));
        if (c.typed)
            w->txtReminder->setText("One x");
        e.expectUnsavedQuestion(c.answer);
        switch (c.way) {
        case Way::Next:
            w->cmdNext->click();
            break;
        case Way::Previous:
            w->cmdPrevious->click();
            break;
        case Way::Esc:
            w->cmdExit->click();
            break;
        case Way::CloseBox:
            w->close();
            break;
        }
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(e.bytes(), c.file);
        EXPECT_EQ(e.opener.isEnabled(), c.number == nullptr);
        if (c.number) {
            ASSERT_FALSE(w == nullptr);
            EXPECT_TRUE(e.shows(c.number, w->txtDate->text(), c.text));
            EXPECT_TRUE(w->cmdNext->isEnabled());
        }
    }
}

// Alt+A with the cursor in the message box adds as a click on Add does: no
// box about a date nobody typed, the date box empty and in hand. A keyboard
// user adds one reminder after another that way.
TEST(ReminderWindow, AltAFromTheMessageBoxAddsAsAClickDoes) {
    const QList<ReminderRecord> before{reminder(kJune, "One")};
    ReminderWindow e(before);
    frmReminder* w = e.open();
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QList<ReminderRecord> after = before;
    for (int n = 2; n <= 3; ++n) {
        SCOPED_TRACE(n);
        QTest::mouseClick(w->txtReminder, Qt::LeftButton);
        ASSERT_TRUE(w->txtReminder->hasFocus());
        QTest::keyClick(w->txtReminder, 'a', Qt::AltModifier); // as X sends it: the text "a"
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->cmdSave->isEnabled(); }));
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(w->lblNumber->text(), QString::number(n));
        EXPECT_TRUE(w->txtDate->text().isEmpty());
        EXPECT_TRUE(w->txtDate->hasFocus());
        QTest::keyClicks(w->txtDate, QStringLiteral("07/0%1/2026").arg(n));
        QTest::keyClick(w->txtDate, Qt::Key_Tab);
        ASSERT_TRUE(w->txtReminder->hasFocus());
        const QString text = QStringLiteral("Reminder %1").arg(n);
        QTest::keyClicks(w->txtReminder, text);
        QTest::keyClick(w->txtReminder, Qt::Key_Return); // on to Save
        ASSERT_TRUE(w->cmdSave->hasFocus());
        e.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
        QTest::keyClick(w->cmdSave, Qt::Key_Return);
        e.fakes.dialogs.verifyAllUsed();
        after << reminder(QDate(2026, 7, n), text);
        EXPECT_EQ(e.bytes(), bytesOf(after));
    }
}

// Change by its access key puts the caret in the date box, the change's first
// step, as Add does; a keyboard user then changes the message and saves.
TEST(ReminderWindow, ChangeByKeysLeavesTheCaretInTheDateBox) {
    ReminderWindow e({reminder(kJune, "One"), reminder(kMarch, "Two")});
    frmReminder* w = e.open();
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->cmdNext->setFocus();
    test::KeyAsX(w->cmdNext, Qt::Key_Space);
    ASSERT_TRUE(e.shows("2", "Mar 09 2025", "Two"));
    test::ChordAsX(w->focusWidget(), Qt::Key_C, Qt::AltModifier);
    // An access key clicks its button a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->cmdSave->isEnabled(); }));
    EXPECT_TRUE(w->txtDate->hasFocus());
    EXPECT_EQ(w->txtDate->text(), "Mar 09 2025"); // the access key typed nothing
    test::KeyAsX(w->txtDate, Qt::Key_Tab);
    ASSERT_TRUE(w->txtReminder->hasFocus());
    test::KeyAsX(w->txtReminder, Qt::Key_End);
    test::TypeInto(w->txtReminder, ", changed");
    test::KeyAsX(w->txtReminder, Qt::Key_Return);
    ASSERT_TRUE(w->cmdSave->hasFocus());
    e.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    test::KeyAsX(w->cmdSave, Qt::Key_Space);
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_EQ(e.bytes(), bytesOf({reminder(kJune, "One"), reminder(kMarch, "Two, changed")}));
}

// Add, then leaving at once (Esc, the close box, the Esc button; straight
// away or after Tab past the empty date box) asks nothing, says nothing about
// a date nobody typed, and writes nothing.
TEST(ReminderWindow, LeavingAnUntouchedNewReminderAsksNothing) {
    const QList<ReminderRecord> before{reminder(kJune, "One")};
    enum class Way { EscKey, CloseBox, EscButton };
    const struct {
        const char* name;
        int tabs; // pressed before leaving
        Way way;
    } cases[] = {{"Esc", 0, Way::EscKey},
                 {"close box", 0, Way::CloseBox},
                 {"Esc button", 0, Way::EscButton},
                 {"Tab, Esc", 1, Way::EscKey},
                 {"Tab, Tab, close box", 2, Way::CloseBox}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReminderWindow e(before);
        frmReminder* w = e.openActive();
        ASSERT_NE(w, nullptr);
        e.addByKeys();
        for (int i = 0; i < c.tabs; ++i)
            test::KeyAsX(QApplication::focusWidget(), Qt::Key_Tab);
        if (c.tabs > 0) { // today, as a new reminder is dated, with no box
            EXPECT_EQ(w->txtDate->text(), "Dec 25 2026");
        }
        switch (c.way) {
        case Way::EscKey:
            test::KeyAsX(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        case Way::CloseBox:
            w->close();
            break;
        case Way::EscButton:
            QTest::mouseClick(w->cmdExit, Qt::LeftButton);
            break;
        }
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(e.fakes.dialogs.beeps(), 0);
        EXPECT_TRUE(e.opener.isEnabled());
        EXPECT_TRUE(e.w.isNull() || !e.w->isVisible());
        EXPECT_EQ(e.bytes(), bytesOf(before));
    }
}

// A new reminder with something typed keeps its questions: a date typed too
// short is refused with the data-entry box and Esc goes no further; the
// message typed after the date box was passed by Tab is asked about, and Yes
// saves it on today's date.
TEST(ReminderWindow, ANewReminderWithSomethingTypedKeepsItsQuestions) {
    const QList<ReminderRecord> before{reminder(kJune, "One")};
    ReminderWindow e(before);
    frmReminder* w = e.openActive();
    ASSERT_NE(w, nullptr);
    e.addByKeys();
    test::TypeInto(w->txtDate, "12/25/26");
    e.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                  "The form of the date which you entered\r\nis Not Correct.");
    test::KeyAsX(w->txtDate, Qt::Key_Escape);
    e.fakes.dialogs.verifyAllUsed();
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(w->txtDate->hasFocus());
    EXPECT_EQ(w->txtDate->text(), "Dec 25 2026");

    test::KeyAsX(w->txtDate, Qt::Key_Tab);
    test::TypeInto(w->txtReminder, "Recital tickets");
    e.expectUnsavedQuestion(int(Answer::Yes));
    test::KeyAsX(w->txtReminder, Qt::Key_Escape);
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(e.opener.isEnabled());
    EXPECT_EQ(e.bytes(), bytesOf({reminder(kJune, "One"), reminder(QDate(2026, 12, 25), "Recital tickets")}));
}

// A school with no reminders: the window opens with the caret in the date
// box, and a date typed there begins the first reminder, numbered 1, as Add
// would. Saved straight away, after Esc and Yes to the question, or let go by
// No, nothing ever names or writes a record 0.
TEST(ReminderWindow, ADateTypedWithNoneShownBeginsTheFirstReminder) {
    enum class Way { TabAndSave, EscYesThenAltS, EscNo };
    const struct {
        const char* name;
        Way way;
        QByteArray file;
    } cases[] = {
        {"Tab, the message, Enter, Enter", Way::TabAndSave,
         reminder(QDate(2026, 12, 31), "Year end party").encode()},
        {"Esc, Yes, the message, Alt+S", Way::EscYesThenAltS,
         reminder(QDate(2026, 12, 31), "Year end party").encode()},
        {"Esc, No", Way::EscNo, QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReminderWindow e;
        frmReminder* w = e.openActive();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->lblNumber->text(), "0");
        ASSERT_TRUE(w->txtDate->hasFocus());
        test::TypeInto(w->txtDate, "12/31/2026");
        EXPECT_EQ(w->lblNumber->text(), "1");
        EXPECT_TRUE(w->cmdSave->isEnabled());
        for (QPushButton* b : {w->cmdAdd, w->cmdChange, w->cmdDelete, w->cmdNext, w->cmdPrevious})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        switch (c.way) {
        case Way::TabAndSave:
            test::KeyAsX(w->txtDate, Qt::Key_Tab);
            ASSERT_TRUE(w->txtReminder->hasFocus());
            EXPECT_EQ(w->txtDate->text(), "Dec 31 2026");
            test::TypeInto(w->txtReminder, "Year end party");
            test::KeyAsX(w->txtReminder, Qt::Key_Return);
            ASSERT_TRUE(w->cmdSave->hasFocus());
            e.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                          "Operation has been completed.");
            test::KeyAsX(w->cmdSave, Qt::Key_Return);
            break;
        case Way::EscYesThenAltS:
            // Yes with no message: a beep and the caret in the message box.
            e.fakes.dialogs.expectMessage("Reminder Not Saved", Answer::Yes,
                                          "This Reminder has not been saved.");
            test::KeyAsX(w->txtDate, Qt::Key_Escape);
            ASSERT_TRUE(w->isVisible());
            EXPECT_EQ(e.fakes.dialogs.beeps(), 1);
            ASSERT_TRUE(w->txtReminder->hasFocus());
            test::TypeInto(w->txtReminder, "Year end party");
            e.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                          "Operation has been completed.");
            test::ChordAsX(w->txtReminder, Qt::Key_S, Qt::AltModifier);
            // An access key clicks its button a moment later.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !w->cmdSave->isEnabled(); }));
            break;
        case Way::EscNo:
            e.fakes.dialogs.expectMessage("Reminder Not Saved", Answer::No,
                                          "This Reminder has not been saved.");
            test::KeyAsX(w->txtDate, Qt::Key_Escape);
            EXPECT_TRUE(e.opener.isEnabled());
            break;
        }
        e.fakes.dialogs.verifyAllUsed();
        EXPECT_EQ(e.bytes(), c.file);
        if (c.way != Way::EscNo) { // browsing the reminder saved
            EXPECT_EQ(w->lblNumber->text(), "1");
            EXPECT_TRUE(w->cmdAdd->isEnabled());
            EXPECT_FALSE(w->cmdSave->isEnabled());
        }
    }
}

// Enter held on Delete asks once, in a real box with Yes for its default: the
// repeats of the held key neither answer the question nor the completion box
// after it, so the reminder stays until the question has an answer of its own.
TEST(ReminderWindow, EnterHeldOnDeleteAsksOnce) {
    const QList<ReminderRecord> before{reminder(kJune, "One"), reminder(kMarch, "Two")};
    ReminderWindow e(before);
    platform::QtDialogs boxes;
    e.ctx.services.dialogs = &boxes;
    frmReminder* w = e.open();
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->cmdDelete->setFocus();
    QString asking;
    test::HoldKeyAsX(Qt::Key_Return, Qt::NoModifier, 6, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asking = box->text();
            test::KeyAsX(test::KeyboardTarget(), Qt::Key_Escape); // No
        }
    });
    EXPECT_EQ(asking, "Do you want to remove this Reminder?");
    EXPECT_EQ(e.bytes(), bytesOf(before));
    EXPECT_TRUE(e.w && e.w->isVisible());
    EXPECT_FALSE(e.opener.isEnabled());
}
