#pragma once

// What the tests of the two payment windows do alike, as a user does it.

#include "income/windows/paymentby.h"
#include "moneyschool.h"
#include "support/places.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace bv::test {

// One allocation: the line, the amount, Save.
inline void Allocate(PaymentWindow& w, int category, const char* amount) {
    w.lstBalWindow->setCurrentRow(category - 1);
    w.txtPayment->setText(QString::fromLatin1(amount));
    w.cmdSave_Click();
}

// A check of 100.00 (reference 1001, the memo given), 60.00 of it to the
// first line: 40.00 left, TOTAL and Reference locked, the memo empty again.
inline void PaySixtyOfAHundredCheck(PaymentWindow& w, const char* memo) {
    w.optCheck->click();
    w.txtCheckAmnt->setText("100.00");
    w.txtReference->setText("1001");
    w.txtMemo->setText(QString::fromLatin1(memo));
    Allocate(w, 1, "60");
    EXPECT_EQ(w.windowTitle(), "$40.00 Unallocated Balance - Enter an Additional Payment");
    EXPECT_EQ(w.remaining(), money("40"));
    EXPECT_EQ(w.lblRemaining->text(), "$40.00");
    EXPECT_FALSE(w.txtCheckAmnt->isEnabled());
    EXPECT_FALSE(w.txtReference->isEnabled());
    EXPECT_EQ(w.txtMemo->text(), "");
}

// The window shown and active (its places before in start); each option
// clicked in turn moves nothing; TOTAL and Reference typed, then 60.00 to the
// first line leaves 40.00.
inline void ShowAndPayFirstLine(PaymentWindow& w, WindowPlaces& start) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    start = PlacesOf(&w);
    ExpectOptionsMoveNothing(&w, {w.optCheck, w.optCash, w.optCharge, w.optCheck});
    TypeTotalAndReference(w.txtCheckAmnt, w.txtReference, w.txtMemo);
    Allocate(w, 1, "60");
    ASSERT_EQ(w.remaining(), money("40"));
}

// Esc or the close box on a change to a payment not saved asks first: Yes
// saves it, No lets it go, Cancel stays with what was typed and writes
// nothing; an untouched window just closes. open() opens the change window
// on transaction number, whose memo reads was; typed is the memo typed.
template <typename Open>
void ExpectLeavingAChangeAsksFirst(MoneySchool& s, Open open, int number, const char* was,
                                   const char* typed) {
    FakeDialogs& boxes = s.env.fakes.dialogs;
    const QByteArray before = s.bytes(s.trans());
    struct Case {
        const char* name = "";
        bool typing = false;
        bool closeBox = false;
        int answer = -1; // -1: no question
        bool leaves = false;
        bool saved = false;
    };
    const Case cases[] = {
        {"stay", true, false, int(platform::Answer::Cancel), false, false},
        {"let go", true, true, int(platform::Answer::No), true, false},
        {"untouched, Esc", false, false, -1, true, false},
        {"untouched, close box", false, true, -1, true, false},
        {"save", true, false, int(platform::Answer::Yes), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = open();
        w->show();
        if (c.typing)
            w->txtMemo->setText(QString::fromLatin1(typed));
        if (c.answer >= 0) {
            boxes.expectMessage("Change Not Saved", platform::Answer(c.answer),
                                "This change to the payment has not been saved.");
        }
        if (c.answer == int(platform::Answer::Yes))
            boxes.expectMessage("Brelvano Ok . . .");
        if (c.closeBox) {
            w->close();
        } else {
            w->cmdEscape_Click();
        }
        boxes.verifyAllUsed();
        EXPECT_EQ(w->isHidden(), c.leaves);
        const auto stored = s.env.school.readRecords<TransactionRecord>(s.trans());
        EXPECT_EQ(stored.at(number - 1).Memo.trimmed(), QString::fromLatin1(c.saved ? typed : was));
        if (!c.leaves) {
            EXPECT_EQ(w->txtMemo->text(), QString::fromLatin1(typed));
            EXPECT_EQ(s.bytes(s.trans()), before);
        }
    }
}

// A refused total leaves the boxes as they were, by the keys as X sends
// them: the total box emptied and left by Tab gets back its total with the
// help, the amount and the category stay and nothing counts as changed; Esc
// then leaves without a question, nothing written. A memo typed after it
// makes Esc ask, and Yes stores that change with the total and amount as
// they were, never a void. open() opens the change window on transaction
// number, whose total and amount read total; helps() counts the help shown.
template <typename Open, typename Helps>
void ExpectARefusedTotalLeavesTheBoxes(MoneySchool& s, Open open, Helps helps, int number,
                                       const char* total) {
    FakeDialogs& boxes = s.env.fakes.dialogs;
    for (const bool memo : {false, true}) {
        SCOPED_TRACE(memo ? "a memo typed after it" : "nothing else typed");
        const QByteArray trans = s.bytes(s.trans());
        const QByteArray students = s.bytes(s.students());
        const TransactionRecord was = s.env.school.readRecords<TransactionRecord>(s.trans()).at(number - 1);
        auto w = open();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        const int row = w->lstBalWindow->currentRow();
        w->txtCheckAmnt->setFocus();
        KeyAsX(w->txtCheckAmnt, Qt::Key_End);
        while (!w->txtCheckAmnt->text().isEmpty())
            KeyAsX(w->txtCheckAmnt, Qt::Key_Backspace);
        const int helped = helps();
        KeyAsX(w->txtCheckAmnt, Qt::Key_Tab);
        boxes.verifyAllUsed();
        EXPECT_EQ(helps(), helped + 1);
        EXPECT_EQ(w->txtCheckAmnt->text(), QString::fromLatin1(total));
        EXPECT_EQ(w->txtPayment->text(), QString::fromLatin1(total));
        EXPECT_EQ(w->lstBalWindow->currentRow(), row);
        EXPECT_TRUE(w->txtCheckAmnt->hasFocus());
        if (!memo) {
            KeyAsX(w->txtCheckAmnt, Qt::Key_Escape);
            boxes.verifyAllUsed();
            EXPECT_TRUE(w->isHidden());
            EXPECT_EQ(s.bytes(s.trans()), trans);
            EXPECT_EQ(s.bytes(s.students()), students);
            continue;
        }
        w->txtMemo->setFocus();
        KeyAsX(w->txtMemo, Qt::Key_End);
        TypeInto(w->txtMemo, " 2");
        boxes.expectMessage("Change Not Saved", platform::Answer::Yes,
                            "This change to the payment has not been saved.")
            .expectMessage("Brelvano Ok . . .");
        KeyAsX(w->txtMemo, Qt::Key_Escape);
        boxes.verifyAllUsed();
        EXPECT_FALSE(boxes.shownTitles().contains("Void A Payment"));
        EXPECT_TRUE(w->isHidden());
        const TransactionRecord now = s.env.school.readRecords<TransactionRecord>(s.trans()).at(number - 1);
        EXPECT_EQ(now.Memo.trimmed(), was.Memo.trimmed() + " 2");
        EXPECT_EQ(now.TotalPaid, was.TotalPaid);
        EXPECT_EQ(now.Amount, was.Amount);
        EXPECT_EQ(now.Category, was.Category);
        EXPECT_EQ(now.AccountRef, was.AccountRef);
    }
}

// A shown change window's four boxes each show their whole field, a 16-digit
// reference (a card's number) included, as the entry window shows it; the
// reference and the memo, which take letters, in capitals too.
template <typename Window>
void ExpectTheChangeBoxesShowTheirFieldsWhole(Window& w) {
    w.show();
    ExpectWholeFields(&w,
                      std::array<QLineEdit*, 8>{w.txtCheckAmnt, w.txtReference, w.txtMemo,
                                                w.txtPayment, w.txtReference, w.txtReference,
                                                w.txtMemo, w.txtMemo},
                      {QStringLiteral("8,000.00"), QStringLiteral("4111111111111111"),
                       QStringLiteral("123456789012"), QStringLiteral("8,000.00"),
                       QString(16, QLatin1Char('W')), QString(16, QLatin1Char('M')),
                       QString(12, QLatin1Char('W')), QString(12, QLatin1Char('M'))},
                      std::array<int, 8>{8, 16, 12, 8, 16, 16, 12, 12});
}

// Typed key by key into a change window's amount box, each letter beeps and
// is not typed: the box holds the figures alone.
template <typename Window>
void TypeAmongLetters(MoneySchool& s, Window& w, const QString& typed, const QString& kept) {
    w.txtPayment->setFocus();
    w.txtPayment->clear();
    const int beeps = s.env.fakes.dialogs.beeps();
    TypeInto(w.txtPayment, typed);
    EXPECT_EQ(w.txtPayment->text(), kept);
    EXPECT_EQ(s.env.fakes.dialogs.beeps() - beeps, typed.size() - kept.size());
}

} // namespace bv::test
