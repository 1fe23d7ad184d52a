// The category a posting's Save takes is the one the user chose: the caret
// passing through the list by the keys chooses none; the arrows highlight a
// line and Save takes it; a click chooses as it always did. Keys as X sends
// them, to whatever has the focus; the files read back after.

#include "core/windows/frmHelp.h"
#include "income/windows/frmAdjust.h"
#include "income/windows/frmChangeCharge.h"
#include "income/windows/frmCharge.h"
#include "income/windows/frmNonStudPay.h"
#include "income/windows/frmPayment.h"
#include "moneyschool.h"
#include "nonstudentschool.h"
#include "support/boxtakeskeys.h"
#include "support/typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Presses what a script names, one step at a time, to the focused control:
// "Tab", "Backtab", "Enter", "Space", "Down", "Up", "Alt+S" as X sends them; "click:N"
// clicks line N (from 1) of the list with the mouse; anything else is typed.
void Press(QListWidget* list, const char* script) {
    for (const QString& step : QString::fromLatin1(script).split(' ', Qt::SkipEmptyParts)) {
        SCOPED_TRACE(step.toStdString());
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        if (step == "Tab")
            KeyAsX(focus, Qt::Key_Tab);
        else if (step == "Enter")
            KeyAsX(focus, Qt::Key_Return);
        else if (step == "Space")
            KeyAsX(focus, Qt::Key_Space);
        else if (step == "Down")
            KeyAsX(focus, Qt::Key_Down);
        else if (step == "Up")
            KeyAsX(focus, Qt::Key_Up);
        else if (step == "Backtab")
            KeyAsX(focus, Qt::Key_Backtab);
        else if (step == "Alt+S") {
            ChordAsX(focus, Qt::Key_S, Qt::AltModifier);
            QTest::qWait(150); // a button pressed by its access key clicks after a while
        }
        else if (step.contains("click:")) {
            // click:N, ctrl+click:N (which takes a highlighted line's highlight
            // away) or dblclick:N, on line N of the list.
            const QPoint at =
                list->visualItemRect(list->item(step.section(':', 1).toInt() - 1)).center();
            if (step.startsWith("dblclick:")) {
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            } else {
                QTest::mouseClick(list->viewport(), Qt::LeftButton,
                                  step.startsWith("ctrl+") ? Qt::ControlModifier
                                                           : Qt::KeyboardModifiers(),
                                  at);
            }
        } else
            TypeInto(focus, step);
        QApplication::processEvents();
    }
}

// A case of one window: the keys pressed from where the window opens its
// caret, and the category a posting went to (0: nothing written, the help shown).
struct KeysCase {
    const char* what;
    const char* keys;
    int category;
};

// The help titles shown, by either way a window shows its help.
struct Helps {
    QStringList titles;
    explicit Helps(MoneySchool& s) {
        s.ctx.helpWindow = [this, &s] { titles << s.st.help.HelpTitle; };
        s.env.fakes.dialogs.setModalHandler([this, &s](QWidget* w) {
            if (w->objectName() == "frmHelp")
                titles << s.st.help.HelpTitle;
            return 0;
        });
    }
};

// Each case on a fresh school, for each account: the window opened on the
// account as its record window opens it, shown and given the keys; ready()
// readies the school and the window for the case; the keys pressed; check()
// reads back what was written.
template <class Window, class School = MoneySchool>
void PressEachCase(
    std::initializer_list<MoneySchool::Account> accounts, std::initializer_list<KeysCase> cases,
    const std::type_identity_t<std::function<void(School&, Window&, const KeysCase&)>>& ready,
    const std::type_identity_t<std::function<void(School&, const QStringList& helps,
                                                  MoneySchool::Account, const KeysCase&)>>& check) {
    for (const auto account : accounts) {
        for (const KeysCase& c : cases) {
            SCOPED_TRACE(std::string(account == MoneySchool::Bakers ? "family, " : "student, ") +
                         c.what);
            School s;
            Helps helps(s);
            s.show(account);
            Window w(s.ctx);
            w.Form_Load();
            w.show();
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            ready(s, w, c);
            Press(w.lstBalWindow, c.keys);
            s.env.fakes.dialogs.verifyAllUsed();
            check(s, helps.titles, account, c);
        }
    }
}

// Every box and help of the school takes the keys while it is up, as on X.
void BoxesTakeTheKeys(MoneySchool& s, QWidget* window) {
    s.ctx.helpWindow = [window] { BoxTakesTheKeys(window); };
    s.env.fakes.dialogs.setModalHandler([window](QWidget*) {
        BoxTakesTheKeys(window);
        return 0;
    });
    s.env.fakes.dialogs.setMessageHook(
        [window](const platform::MessageSpec&) { BoxTakesTheKeys(window); });
}

QList<AccountLedgerEntry> ledgerOf(const MoneySchool& s, MoneySchool::Account a) {
    return s.env.school.readRecords<AccountLedgerEntry>(s.ledger(a));
}

} // namespace

// Post A Charge, for a student and (F2 in the family window) for a family:
// the amount, Tab, Tab and Alt+S posts nothing and shows the help, as does
// Enter four times in an untouched window; the line the arrows or Space
// highlight is the one Save posts to; Enter in the list still moves on to Save.
TEST(ChosenCategory, PostACharge) {
    QByteArray students, families;
    PressEachCase<frmCharge>(
        {MoneySchool::Jo, MoneySchool::Bakers},
        {
            {"Tab, Tab, Alt+S", "3.33 Tab Tab Alt+S", 0},
            {"Enter four times", "Enter Enter Enter Enter", 0},
            {"Enter in the list with none highlighted, then on Save", "3.33 Tab Tab Enter Enter", 0},
            {"Up", "3.33 Tab Tab Up Alt+S", 1},
            {"Space on the caret's line", "3.33 Tab Tab Space Alt+S", 1},
            {"Down", "3.33 Tab Tab Down Alt+S", 1},
            {"Down, Down, Up", "3.33 Tab Tab Down Down Up Alt+S", 1},
            {"Down, then Enter to Save and on it", "3.33 Tab Tab Down Enter Enter", 1},
            {"Space on the highlighted line", "3.33 Tab Tab Down Down Space Alt+S", 2},
            {"a click", "3.33 click:3 Alt+S", 3},
        },
        [&](MoneySchool& s, frmCharge& w, const KeysCase&) {
            ASSERT_EQ(QApplication::focusWidget(), w.txtCharge);
            students = s.bytes(s.students());
            families = s.bytes(s.families());
        },
        [&](MoneySchool& s, const QStringList& helps, MoneySchool::Account account,
            const KeysCase& c) {
            const auto entries = ledgerOf(s, account);
            if (c.category == 0) {
                EXPECT_EQ(helps, QStringList{"Posting An Individual Charge"});
                EXPECT_TRUE(entries.isEmpty());
                EXPECT_EQ(s.bytes(s.students()), students);
                EXPECT_EQ(s.bytes(s.families()), families);
                return;
            }
            EXPECT_TRUE(helps.isEmpty());
            ASSERT_EQ(entries.size(), 1);
            EXPECT_EQ(entries[0].Category, c.category);
            EXPECT_EQ(entries[0].Amount, money("3.33"));
            EXPECT_EQ(s.stored(account, c.category).first, money("3.33"));
        });
}

// An adjustment: the amount and the reason typed, Tab into the list and
// Alt+S adjusts nothing; an arrow and Alt+S adjust the line highlighted.
TEST(ChosenCategory, PostAnAdjustment) {
    PressEachCase<frmAdjust>(
        {MoneySchool::Jo, MoneySchool::Bakers},
        {
            {"Tab, Alt+S", "5 Tab Refund Tab Alt+S", 0},
            {"Enter through to Save", "5 Enter Refund Enter Enter Enter", 0},
            {"Up", "5 Tab Refund Tab Up Alt+S", 1},
            {"Down, Down, Enter to Save and on it", "5 Tab Refund Tab Down Down Enter Enter", 2},
            {"a click", "5 Tab Refund click:3 Alt+S", 3},
        },
        [](MoneySchool&, frmAdjust& w, const KeysCase&) {
            ASSERT_EQ(QApplication::focusWidget(), w.txtCharge);
        },
        [](MoneySchool& s, const QStringList& helps, MoneySchool::Account account,
           const KeysCase& c) {
            const auto entries = ledgerOf(s, account);
            if (c.category == 0) {
                EXPECT_EQ(helps, QStringList{"Posting An Adjustment"});
                EXPECT_TRUE(entries.isEmpty());
                return;
            }
            EXPECT_TRUE(helps.isEmpty());
            ASSERT_EQ(entries.size(), 1);
            EXPECT_EQ(entries[0].Category, c.category);
            EXPECT_EQ(entries[0].Amount, money("-5")); // a zero balance becomes a credit
            EXPECT_EQ(s.stored(account, c.category), std::make_pair(money("-5"), QString("-")));
        });
}

// Enter A Payment (F3), for a student and a family: a cash total and the
// amount typed, Tab through the list and Alt+S records nothing and shows the
// help; an arrow and Alt+S record the payment in the line highlighted.
TEST(ChosenCategory, EnterAPayment) {
    // TUITION and COSTUMES owe 90.00 in both accounts.
    struct OwingSchool : MoneySchool {
        OwingSchool() {
            for (const Account a : {Jo, Bakers}) {
                setStored(a, 1, "90", "+");
                setStored(a, 3, "90", "+");
            }
            st.config.ConfigOptions[3] = "0"; // no receipt
        }
    };
    PressEachCase<frmPayment, OwingSchool>(
        {MoneySchool::Jo, MoneySchool::Bakers},
        {
            {"Tab through, Alt+S", "50 Tab Tab 50 Tab Alt+S", 0},
            {"Enter through to Save and on it", "50 Enter Enter 50 Enter Enter Enter", 0},
            {"Up", "50 Tab Tab 50 Tab Up Alt+S", 1},
            {"Down three times, Enter to Save and on it", "50 Tab Tab 50 Tab Down Down Down Enter Enter", 3},
            {"a click", "50 Tab Tab 50 click:3 Alt+S", 3},
        },
        [](OwingSchool&, frmPayment& w, const KeysCase&) {
            w.optCash->click();
            w.txtCheckAmnt->setFocus();
        },
        [](OwingSchool& s, const QStringList& helps, MoneySchool::Account account,
           const KeysCase& c) {
            const auto paid = s.env.school.readRecords<TransactionRecord>(s.trans());
            if (c.category == 0) {
                EXPECT_EQ(helps, QStringList{"Entering A Payment"});
                EXPECT_TRUE(paid.isEmpty());
                EXPECT_EQ(s.stored(account, 1), std::make_pair(money("90"), QString("+")));
                return;
            }
            EXPECT_TRUE(helps.isEmpty());
            ASSERT_EQ(paid.size(), 1);
            EXPECT_EQ(paid[0].Category, c.category);
            EXPECT_EQ(paid[0].Amount, money("50"));
            EXPECT_EQ(paid[0].AccountRef, account == MoneySchool::Jo ? 57 : -45);
            EXPECT_EQ(s.stored(account, c.category), std::make_pair(money("40"), QString("+")));
        });
}

// A non-student payment: Tab through the list and Alt+S records nothing;
// the arrows and Alt+S record it in the category highlighted (SHOP is 21).
TEST(ChosenCategory, EnterANonStudentPayment) {
    QByteArray before;
    PressEachCase<frmNonStudPay, NonStudentSchool>(
        {MoneySchool::Jo},
        {
            {"Tab through, Alt+S", "30 Tab Tab 30 Tab Alt+S", 0},
            {"Up", "30 Tab Tab 30 Tab Up Alt+S", 21},
            {"Down four times", "30 Tab Tab 30 Tab Down Down Down Down Alt+S", 24},
            {"a click", "30 Tab Tab 30 click:4 Alt+S", 24},
        },
        [&](NonStudentSchool& s, frmNonStudPay& w, const KeysCase& c) {
            s.st.handOver.CallerCode = "M";
            before = s.bytes(s.trans());
            if (c.category != 0)
                s.env.fakes.dialogs.expectMessage("Brelvano Ok . . .");
            w.optCash->click();
            w.txtCheckAmnt->setFocus();
        },
        [&](NonStudentSchool& s, const QStringList& helps, MoneySchool::Account,
            const KeysCase& c) {
            if (c.category == 0) {
                EXPECT_EQ(helps, QStringList{"Entering A Payment"});
                EXPECT_EQ(s.bytes(s.trans()), before);
                return;
            }
            EXPECT_TRUE(helps.isEmpty());
            const auto paid = s.transactions();
            ASSERT_EQ(paid.size(), 4);
            EXPECT_EQ(paid[3].Category, c.category);
            EXPECT_EQ(paid[3].Amount, money("30"));
            EXPECT_EQ(paid[3].AccountRef, 0);
        });
}

// Change A Posted Charge, for a student and a family: the charge's own
// category opens highlighted, so a new amount alone is saved in it; after one
// line is chosen (a double-click, Space or Enter) and another highlighted (a
// click, the arrows), Save stores the one highlighted; with no line highlighted
// (its highlight taken away by Ctrl+click, or cleared by a refusal) Save shows
// the help and writes nothing.
TEST(ChosenCategory, ChangeAPostedCharge) {
    struct ChangeSchool : MoneySchool {
        ChangeSchool() {
            posted(Jo, {entry(Sep3, 1, "90", "SEPT"), entry(Sep3, 3, "40", "COSTUME")});
            posted(Bakers, {entry(Sep3, 1, "90", "SEPT"), entry(Sep3, 3, "40", "COSTUME")});
            st.handOver.HandOverValue = 2;
        }
    };
    // The amount box opens holding "40" and the memo "COSTUME"; the list on line 3.
    struct ChangeCase {
        KeysCase keys;
        const char* amount; // what entry 2 holds after
    };
    const ChangeCase cases[] = {
        {{"the amount alone, by Alt+S", "25 Alt+S", 3}, "25"},
        {{"the amount alone, Tab to Save and Enter", "25 Tab Tab Tab Enter", 3}, "25"},
        {{"a double-click on SHOP, a click on RECITAL", "dblclick:5 click:2 Alt+S", 2}, "40"},
        {{"Space on LATE FEE, the arrows to SHOP", "Tab Tab Down Space Tab Down Alt+S", 5},
         "40"},
        {{"Enter on SHOP, Up to RECITAL", "Tab Tab Down Down Enter Tab Up Up Up Alt+S", 2}, "40"},
        {{"a double-click, then the highlight taken away", "25 dblclick:5 ctrl+click:5 Alt+S", 0},
         nullptr},
        {{"a refusal, then a new amount", "9000 Alt+S 25 Alt+S", 0}, nullptr},
    };
    for (const ChangeCase& c : cases) {
        QByteArray before;
        PressEachCase<frmChangeCharge, ChangeSchool>(
            {MoneySchool::Jo, MoneySchool::Bakers}, {c.keys},
            [&](ChangeSchool& s, frmChangeCharge& w, const KeysCase& k) {
                ASSERT_EQ(QApplication::focusWidget(), w.txtCharge);
                ASSERT_EQ(w.txtCharge->text(), "40");
                w.txtCharge->selectAll(); // typing replaces the amount shown
                s.st.handOver.CallerCode2 = "Ledger";
                before = s.bytes(s.ledger(MoneySchool::Jo)) + s.bytes(s.ledger(MoneySchool::Bakers)) +
                         s.bytes(s.students()) + s.bytes(s.families());
                if (k.category != 0)
                    s.env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                                      "Operation has been completed.");
            },
            [&](ChangeSchool& s, const QStringList& helps, MoneySchool::Account account,
                const KeysCase& k) {
                if (k.category == 0) {
                    EXPECT_EQ(helps, QStringList(int(QString(k.keys).count("Alt+S")),
                                                 "Changing A Charge"));
                    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)) +
                                  s.bytes(s.ledger(MoneySchool::Bakers)) + s.bytes(s.students()) +
                                  s.bytes(s.families()),
                              before);
                    return;
                }
                EXPECT_TRUE(helps.isEmpty());
                const auto entries = ledgerOf(s, account);
                ASSERT_EQ(entries.size(), 2);
                EXPECT_EQ(entries[0].Category, 1);
                EXPECT_EQ(entries[1].Category, k.category);
                EXPECT_EQ(entries[1].Amount, money(c.amount));
                EXPECT_EQ(entries[1].Description.trimmed(), "COSTUME");
                // The 40.00 left COSTUMES and the new amount is owed where it was saved.
                const Currency costumes = k.category == 3 ? money(c.amount) : Currency();
                EXPECT_EQ(s.stored(account, 3).first, costumes);
                EXPECT_EQ(s.stored(account, k.category).first, money(c.amount));
            });
    }
}

// After a refusal the list has no line highlighted, and when the keys come
// back to it (from the help, which took them, or by Tab) the first Down
// highlights its first line, never the second: Enter A Payment (Space on a
// line not in use: the help; the amount typed again) and Change A Posted
// Charge (an amount refused: the help; a new amount). Save then posts to
// that first line.
TEST(ChosenCategory, AfterARefusalTheFirstDownHighlightsTheFirstLine) {
    struct OwingSchool : MoneySchool {
        OwingSchool() {
            setStored(Jo, 1, "90", "+");
            st.config.ConfigOptions[3] = "0"; // no receipt
        }
    };
    PressEachCase<frmPayment, OwingSchool>(
        {MoneySchool::Jo},
        {{"Space on a line not in use", "50 Tab Tab 50 Tab Down Down Down Down Down Down Space Down Backtab 50 Tab Alt+S", 1}},
        [](OwingSchool& s, frmPayment& w, const KeysCase&) {
            BoxesTakeTheKeys(s, &w);
            w.optCash->click();
            w.txtCheckAmnt->setFocus();
        },
        [](OwingSchool& s, const QStringList&, MoneySchool::Account, const KeysCase&) {
            const auto paid = s.env.school.readRecords<TransactionRecord>(s.trans());
            ASSERT_EQ(paid.size(), 1);
            EXPECT_EQ(paid[0].Category, 1);
            EXPECT_EQ(paid[0].Amount, money("50"));
            EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(money("40"), QString("+")));
        });

    struct ChangeSchool : MoneySchool {
        ChangeSchool() {
            posted(Jo, {entry(Sep3, 1, "90", "SEPT"), entry(Sep3, 3, "40", "COSTUME")});
            st.handOver.HandOverValue = 2;
        }
    };
    PressEachCase<frmChangeCharge, ChangeSchool>(
        {MoneySchool::Jo}, {{"an amount refused", "9000 Alt+S 25 Tab Tab Down Alt+S", 1}},
        [](ChangeSchool& s, frmChangeCharge& w, const KeysCase&) {
            w.txtCharge->selectAll(); // typing replaces the amount shown
            s.st.handOver.CallerCode2 = "Ledger";
            s.env.fakes.dialogs.expectMessage("Brelvano Ok . . .", Answer::OK,
                                              "Operation has been completed.");
            BoxesTakeTheKeys(s, &w);
        },
        [](ChangeSchool& s, const QStringList&, MoneySchool::Account, const KeysCase&) {
            const auto entries = ledgerOf(s, MoneySchool::Jo);
            ASSERT_EQ(entries.size(), 2);
            EXPECT_EQ(entries[1].Category, 1);
            EXPECT_EQ(entries[1].Amount, money("25"));
            EXPECT_EQ(s.stored(MoneySchool::Jo, 1).first, money("115"));
            EXPECT_EQ(s.stored(MoneySchool::Jo, 3).first, Currency());
        });
}
