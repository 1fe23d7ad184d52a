#include "core/windows/controlevents.h"
#include "core/windows/dialogwindows.h"
#include "core/windows/navigator.h"
#include "globalschool.h"
#include "income/windows/frmAdjustAll.h"
#include "income/windows/frmIncomeCat.h"
#include "support/accessletters.h"
#include "support/boxtakeskeys.h"
#include "support/typing.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

struct GlobalWindowTest : ::testing::Test {
    GlobalSchool s;
    QStringList helps;

    void SetUp() override {
        s.st.folders.CurrentYear = "0000-00";
        s.ctx.helpWindow = [this] {
            helps << s.st.help.HelpTitle +
                         QStringLiteral(" %1-%2 ")
                             .arg(s.st.help.HelpFirstLine)
                             .arg(s.st.help.HelpLastLine) +
                         s.st.handOver.HandOverText;
        };
    }
    std::unique_ptr<frmIncomeCat> incomeCat() {
        auto w = std::make_unique<frmIncomeCat>(s.ctx);
        w->Form_Load();
        w->mnuOptions_Opening();
        return w;
    }
    FakeDialogs& dialogs() { return s.env.fakes.dialogs; }
    // The global adjustment window, opened through nav.
    frmAdjustAll* adjustAll(Navigator& nav) {
        s.ctx.navigator = &nav;
        frmAdjustAll::registerWith(nav, s.ctx);
        return qobject_cast<frmAdjustAll*>(nav.window("frmAdjustAll"));
    }
    // The non-family students' adjustment by $25.00, "Refund", begun by the menu.
    void beginCostumeRefund(frmAdjustAll* w) {
        dialogs().expectInput("Amount of Adjustment?", QStringLiteral("25"));
        dialogs().expectInput("Reason for the Adjustment?", QStringLiteral("Refund"));
        w->action("mnuNonFamily")->trigger();
    }
    // Enter on the list: asked for the category named, run, said done.
    void enterAdjusts(frmAdjustAll* w, const QString& category) {
        dialogs().expectMessage("Adjust?", Answer::Yes,
                                "About to adjust the " + category + " Category by $25.00");
        dialogs().expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
        KeyAsX(w->lst1, Qt::Key_Return);
        dialogs().verifyAllUsed();
    }
};

} // namespace

// Post A Global Charge, all students, a fixed category: the frame after the
// double-click, Ok, the confirmation, "Done" with the count, the cancel step.
TEST_F(GlobalWindowTest, GlobalChargeFromTheWindow) {
    auto w = incomeCat();
    w->mnuPost_Opening();
    EXPECT_EQ(w->Label1[0]->text(), "Double Click the Category to which you wish to post.");
    w->action("mnuAll")->trigger();
    EXPECT_TRUE(w->lst1->isEnabled());
    EXPECT_FALSE(w->mnuOptions->isEnabled());
    dialogs().expectInput("Charge Description?", QStringLiteral("Recital fee"),
                          "Enter an OPTIONAL DESCRIPTION for this RECITAL   charge.");
    w->lst1_DblClick(1);
    EXPECT_FALSE(w->Frame1->isHidden());
    EXPECT_FALSE(w->cmdOk->isHidden());
    // Cancel and the frame's boxes each keep a letter of their own.
    EXPECT_TRUE(w->cmdCancel->isEnabled());
    EXPECT_EQ(SharedAccessLetters(w.get()).join("; ").toStdString(), "");

    w->cmdOk->click(); // no account box ticked: a beep, nothing else
    EXPECT_EQ(dialogs().beeps(), 1);
    w->chkBox[0]->setChecked(true);
    w->chkBox[2]->setChecked(true);
    dialogs().expectMessage("Global Posting of Charges", Answer::OK,
                            "Brelvano is about to post to  RECITAL \r\n$40.00.\r\n\r\nThis amount");
    dialogs().expectMessage("Done", Answer::OK,
                            "Brelvano has just posted a charge to 6 account ledgers.");
    w->cmdOk->click();
    dialogs().verifyAllUsed();
    EXPECT_EQ(dialogs().shown()[1].defaultButton, 2);
    EXPECT_TRUE(w->Frame1->isHidden());
    EXPECT_FALSE(w->lst1->isEnabled());
    EXPECT_TRUE(w->mnuOptions->isEnabled());
    EXPECT_EQ(s.entries(false, 10).at(0).Description, "Recital fee     ");
    EXPECT_TRUE(s.env.fakes.clipboard.text().startsWith("Charges Posted to RECITAL on "));
}

// The amount of a variable category is asked in the program's input box,
// where a paste is a figure to the cent taken whole or refused whole, every
// way it comes in: two spreadsheet cells are never joined into 1,250.00 and
// posted, nor a third decimal dropped.
TEST(GlobalChargeInputBox, APastedAmountIsAFigureTakenWholeOrRefused) {
    const struct {
        QString pasted;
        QString held;       // what the box holds after the paste
        const char* posted; // to each account; nullptr: refused, nothing written
    } cases[] = {
        {"12\t50", "", nullptr},
        {"12.500", "", nullptr},
        {"1,500.00", "1,500.00", "1500"},
    };
    for (const PasteWay way :
         {PasteWay::CtrlV, PasteWay::ShiftInsert, PasteWay::Menu, PasteWay::MiddleButton}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(PasteWayName(way)) + " of " + c.pasted.toStdString());
            GlobalSchool s;
            s.st.folders.CurrentYear = "0000-00";
            installDialogWindows(s.ctx);
            FakeDialogs& boxes = s.env.fakes.dialogs;
            QString held;
            boxes.setInputHook([&](const platform::InputSpec& spec, std::optional<QString> reply) {
                if (spec.title != "Variable Category Amount")
                    return reply;
                EXPECT_EQ(spec.kind, platform::InputKind::Amount);
                return AnswerInQtInputBox(boxes, spec, [&](QLineEdit* box) {
                    PasteBy(way, s.env.fakes.clipboard, box, c.pasted);
                    held = box->text();
                });
            });
            frmIncomeCat w(s.ctx);
            w.Form_Load();
            w.mnuOptions_Opening();
            w.mnuPost_Opening();
            w.action("mnuAll")->trigger();
            boxes.expectInput("Charge Description?", QStringLiteral("Costume"))
                .expectInput("Variable Category Amount", QString());
            if (!c.posted)
                boxes.expectMessage("Variable Category Amount", Answer::OK,
                                    "What was pasted is not a number.");
            const auto before = s.env.school.yearStudioFiles();
            w.lst1_DblClick(2); // 3 COSTUMES, a variable category
            EXPECT_EQ(held, c.held);
            if (!c.posted) {
                boxes.verifyAllUsed();
                EXPECT_TRUE(w.Frame1->isHidden());
                EXPECT_EQ(s.env.school.yearStudioFiles(), before);
                continue;
            }
            ASSERT_FALSE(w.Frame1->isHidden());
            w.chkBox[0]->setChecked(true);
            w.chkBox[2]->setChecked(true);
            boxes.expectMessage("Global Posting of Charges", Answer::OK)
                .expectMessage("Done", Answer::OK, "posted a charge to");
            w.cmdOk->click();
            boxes.verifyAllUsed();
            ASSERT_EQ(s.entries(false, 10).size(), 1);
            EXPECT_EQ(s.entries(false, 10).at(0).Amount, *Currency::parse(c.posted));
        }
    }
}

// The Post To frame appears in the room the window has: the window keeps its size,
// Esc and the list stay where they were, and every box shows its whole caption.
TEST_F(GlobalWindowTest, PostToFrameAppearsInTheRoomTheWindowHas) {
    auto w = incomeCat();
    w->show();
    QApplication::processEvents();
    const QSize size = w->size();
    const QRect esc = w->btnEsc->geometry();
    const QRect list = w->lst1->geometry();
    w->mnuPost_Opening();
    w->action("mnuAll")->trigger();
    dialogs().expectInput("Charge Description?", QString());
    w->lst1_DblClick(1);
    dialogs().verifyAllUsed();
    ASSERT_TRUE(w->Frame1->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(w->size(), size);
    EXPECT_EQ(w->btnEsc->geometry(), esc);
    // Its heading's smaller font may lift it a pixel; across it keeps its place.
    EXPECT_EQ(w->lst1->geometry().left(), list.left());
    EXPECT_EQ(w->lst1->geometry().right(), list.right());
    const QRect frame = w->Frame1->geometry();
    EXPECT_TRUE(w->centralWidget()->rect().contains(frame));
    EXPECT_FALSE(frame.intersects(w->lst1->geometry()));
    for (QCheckBox* box : w->chkBox)
        EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
}

// Mode "PC": the class asked; a class that does not exist is refused.
TEST_F(GlobalWindowTest, ChargeToAClassThatDoesNotExist) {
    auto w = incomeCat();
    w->mnuPost_Opening();
    w->action("mnuClass")->trigger();
    dialogs().expectInput("Charge What Class?", QStringLiteral("4"));
    dialogs().expectMessage("Brelvano Data Entry Problem", Answer::OK,
                            "There is no such Class Number.");
    w->lst1_DblClick(1);
    dialogs().verifyAllUsed();
    EXPECT_TRUE(w->Frame1->isHidden());
    EXPECT_TRUE(w->mnuOptions->isEnabled());
}

// Each step that asks for a category gives the category list the keys, on
// its first line with nothing chosen yet: Down (the first line) and Enter
// then choose as a double-click does (to change: the name box takes the keys).
TEST_F(GlobalWindowTest, EachStepThatAsksForACategoryGivesTheListTheKeys) {
    for (const char* item : {"mnuChange", "mnuAll", "mnuClass", "mnuCode", "mnuLateFee"}) {
        SCOPED_TRACE(item);
        auto w = incomeCat();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        if (QLatin1String(item) != QLatin1String("mnuChange"))
            w->mnuPost_Opening();
        w->action(item)->trigger();
        EXPECT_TRUE(w->lst1->hasFocus());
        EXPECT_EQ(w->lst1->currentRow(), 0);
        EXPECT_TRUE(w->lst1->selectedItems().isEmpty());
        if (QLatin1String(item) == QLatin1String("mnuChange")) {
            KeyAsX(w->lst1, Qt::Key_Down);
            KeyAsX(w->lst1, Qt::Key_Return);
            EXPECT_EQ(w->chosenCategory(), 1);
            EXPECT_TRUE(w->Text1[1]->hasFocus());
        }
    }
    dialogs().verifyAllUsed();
}

// Late Fee: the help with the fee, the late category, the skip question,
// "Operation has been completed."; without a LATE FEE category, the refusal.
TEST_F(GlobalWindowTest, LateFeeFromTheWindow) {
    s.set(false, 3, 1, "50", "+");
    auto w = incomeCat();
    w->mnuPost_Opening();
    w->action("mnuLateFee")->trigger();
    ASSERT_EQ(helps.size(), 1);
    EXPECT_EQ(helps[0], "Posting to the LATE FEE Category 579-587 10.00");
    EXPECT_EQ(w->Label1[0]->text(), "Double Click the Category which is Late.");
    EXPECT_TRUE(w->lateFeeMode());
    dialogs().expectMessage("Global Posting to the LATE FEE Category", Answer::No,
                            "Brelvano is about to post $10.00 to the LATE FEE category in every "
                            "account which has a balance due in the 1 TUITION category.");
    dialogs().expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->lst1_DblClick(0);
    dialogs().verifyAllUsed();
    EXPECT_FALSE(w->lateFeeMode());
    EXPECT_EQ(s.studentRecords()[2].Balances[4], Currency::fromUnits(10));

    // Then All Students prepares a charge, not another late fee.
    w->mnuOptions_Opening();
    w->mnuPost_Opening();
    w->action("mnuAll")->trigger();
    dialogs().expectInput("Charge Description?", QString());
    w->lst1_DblClick(1);
    EXPECT_FALSE(w->Frame1->isHidden());
}

TEST_F(GlobalWindowTest, NoLateFeeCategory) {
    GlobalSchool plain(" 4 SHOES    ", "V");
    plain.st.folders.CurrentYear = "0000-00";
    frmIncomeCat w(plain.ctx);
    w.Form_Load();
    w.mnuOptions_Opening();
    w.mnuPost_Opening();
    plain.env.fakes.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                          "You have no LATE FEE Category.\r\n\r\nThis operation "
                                          "requires that you have\r\na category called LATE FEE.");
    w.action("mnuLateFee")->trigger();
    plain.env.fakes.dialogs.verifyAllUsed();
    EXPECT_FALSE(w.lateFeeMode());
}

// Delete A Global Charge: the questions, the confirmation, the refusals.
TEST_F(GlobalWindowTest, DeleteAGlobalChargeFromTheWindow) {
    auto w = incomeCat();
    dialogs().expectInput("Charge Posted on WHAT Date?", QStringLiteral("7/3/2009"));
    dialogs().expectMessage("Brelvano Data Entry Problem", Answer::OK,
                            "You did not enter a correct date.");
    w->action("mnuDeleteGlobalCharge")->trigger();
    dialogs().expectInput("Charge Posted on WHAT Date?", QStringLiteral("09/03/2024"));
    dialogs().expectInput("Delete from WHAT Category?", QStringLiteral("21"));
    dialogs().expectMessage("Brelvano Data Entry Problem", Answer::OK,
                            "Category numbers are between 1 and 20.");
    w->action("mnuDeleteGlobalCharge")->trigger();
    dialogs().verifyAllUsed();

    s.addEntry(true, 40, entry(Sep3, 1, "100", "Fall"));
    s.set(true, 1, 1, "100", "+");
    dialogs().expectInput("Charge Posted on WHAT Date?", QStringLiteral("09/03/2024"));
    dialogs().expectInput("Delete from WHAT Category?", QStringLiteral("1"));
    dialogs().expectMessage("What Account Ledgers?", Answer::No,
                            "Both Non-family students and families?");
    dialogs().expectMessage("What Account Ledgers?", Answer::No,
                            "Only Non-family student accounts?");
    dialogs().expectMessage("Delete Charges?", Answer::OK,
                            "Brelvano is about to look through each of your family account ledgers "
                            "for a charge posted on Sep 03 2024 to Category 1 TUITION.");
    dialogs().expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->action("mnuDeleteGlobalCharge")->trigger();
    dialogs().verifyAllUsed();
    EXPECT_EQ(s.familyRecords()[0].Balances[1], Currency());
    EXPECT_EQ(s.entries(true, 40)[0].Description, "Posting Error   ");
}

// The global adjustment window: its caption, the questions, the run, Esc.
TEST_F(GlobalWindowTest, GlobalAdjustmentWindow) {
    Navigator nav(s.st);
    auto* w = adjustAll(nav);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Global Adjustment for 0000-00");
    EXPECT_EQ(w->lst1->count(), 20);
    EXPECT_EQ(w->lst1->item(0)->text(), " 1 TUITION  ");
    EXPECT_TRUE(w->lst1->isHidden());

    // Amounts out of range end without a word.
    dialogs().expectInput("Amount of Adjustment?", QStringLiteral("0.50"));
    w->action("mnuNonFamily")->trigger();
    dialogs().expectInput("Adjustment for What Class?", QStringLiteral("0"));
    dialogs().expectMessage("Brelvano Data Entry Problem", Answer::OK,
                            "There is no such Class Number.");
    w->action("mnuNonFamilyClass")->trigger();
    dialogs().verifyAllUsed();
    EXPECT_TRUE(w->lst1->isHidden());

    s.set(false, 1, 3, "100", "+");
    beginCostumeRefund(w);
    EXPECT_FALSE(w->lst1->isHidden());
    dialogs().expectMessage("BrelvanoData Entry Problem");
    w->lst1_DblClick(10);
    dialogs().verifyAllUsed();
    dialogs().expectMessage("Adjust?", Answer::Yes,
                            "About to adjust the COSTUMES Category by $25.00\r\nfor all non-family "
                            "student accounts.\r\n\r\nTemporarily deleted students will be "
                            "bypassed.\r\n\r\nIf there is no balance due, or if there is a credit "
                            "balance,\r\nno adjustment will be made.\r\n\r\nSee Page 2-12 in your "
                            "User Manual.");
    dialogs().expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->lst1_DblClick(2);
    dialogs().verifyAllUsed();
    EXPECT_EQ(dialogs().shown().back().title, "Brelvano Ok . . .");
    // The amount and the class are asked as figures, the reason as text.
    for (const auto& box : dialogs().shown()) {
        if (box.kind == FakeDialogs::Kind::Input) {
            EXPECT_EQ(box.figure, box.title != "Reason for the Adjustment?")
                << box.title.toStdString();
        }
    }
    EXPECT_EQ(s.studentRecords()[0].Balances[3], Currency::fromUnits(75));
    EXPECT_FALSE(w->lst1->isHidden()); // stays for another category
    w->cmdEsc->click();
    EXPECT_FALSE(nav.window("frmAdjustAll") && nav.window("frmAdjustAll")->isVisible());
    nav.unload("frmAdjustAll");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The reason's box takes what the ledger keeps of a reason after "Adj ": a
// longer paste is refused whole with a box, the box staying empty (so the
// run ends); "Snow day credit" typed stops at "Snow day cre", the text the
// ledger then holds.
TEST_F(GlobalWindowTest, TheReasonBoxTakesWhatTheLedgerKeeps) {
    Navigator nav(s.st);
    auto* w = adjustAll(nav);
    ASSERT_TRUE(w);
    installDialogWindows(s.ctx);
    s.set(false, 1, 3, "100", "+");
    bool paste = true;
    QString held;
    dialogs().setInputHook([&](const platform::InputSpec& spec, std::optional<QString> reply) {
        if (spec.title != "Reason for the Adjustment?")
            return reply;
        return AnswerInQtInputBox(dialogs(), spec, [&](QLineEdit* box) {
            if (paste)
                PasteInto(s.env.fakes.clipboard, box, *reply);
            else
                TypeInto(box, *reply);
            held = box->text();
        });
    });
    dialogs().expectInput("Amount of Adjustment?", QStringLiteral("25"));
    dialogs().expectInput("Reason for the Adjustment?", QStringLiteral("Snow day credit"));
    dialogs().expectMessage("Brelvano", Answer::OK, "it holds at most 12 characters.");
    w->action("mnuNonFamily")->trigger();
    dialogs().verifyAllUsed();
    EXPECT_EQ(held, "");
    EXPECT_TRUE(w->lst1->isHidden());

    paste = false;
    dialogs().expectInput("Amount of Adjustment?", QStringLiteral("25"));
    dialogs().expectInput("Reason for the Adjustment?", QStringLiteral("Snow day credit"));
    w->action("mnuNonFamily")->trigger();
    EXPECT_EQ(held, "Snow day cre");
    dialogs().expectMessage("Adjust?", Answer::Yes,
                            "About to adjust the COSTUMES Category by $25.00");
    dialogs().expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->lst1_DblClick(2);
    dialogs().verifyAllUsed();
    ASSERT_EQ(s.entries(false, 10).size(), 1);
    EXPECT_EQ(s.entries(false, 10).at(0).Description, "Adj Snow day cre");
    nav.unload("frmAdjustAll");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The amount of a global adjustment is typed as in every money box: a
// letter or a figure past the cent beeps and is not typed, and the figure
// shown is the one posted.
TEST_F(GlobalWindowTest, TheAdjustmentAmountStopsAtTheCent) {
    Navigator nav(s.st);
    auto* w = adjustAll(nav);
    ASSERT_TRUE(w);
    installDialogWindows(s.ctx);
    s.set(false, 1, 3, "100", "+");
    QString held;
    int beeps = 0;
    dialogs().setInputHook([&](const platform::InputSpec& spec, std::optional<QString> reply) {
        if (spec.title != "Amount of Adjustment?")
            return reply;
        EXPECT_EQ(spec.kind, platform::InputKind::Amount);
        return AnswerInQtInputBox(dialogs(), spec, [&](QLineEdit* box) {
            const int before = dialogs().beeps();
            TypeInto(box, *reply);
            beeps = dialogs().beeps() - before;
            held = box->text();
        });
    });
    dialogs().expectInput("Amount of Adjustment?", QStringLiteral("12x.345"));
    dialogs().expectInput("Reason for the Adjustment?", QStringLiteral("Refund"));
    w->action("mnuNonFamily")->trigger();
    EXPECT_EQ(held, "12.34");
    EXPECT_EQ(beeps, 2);
    dialogs().expectMessage("Adjust?", Answer::Yes,
                            "About to adjust the COSTUMES Category by $12.34");
    dialogs().expectMessage("Brelvano Ok . . .", Answer::OK, "Operation has been completed.");
    w->lst1_DblClick(2);
    dialogs().verifyAllUsed();
    ASSERT_EQ(s.entries(false, 10).size(), 1);
    EXPECT_EQ(s.entries(false, 10).at(0).Amount, -Currency::fromCents(1234));
    EXPECT_EQ(s.studentRecords()[0].Balances[3], Currency::fromCents(8766));
    nav.unload("frmAdjustAll");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A global charge's description box takes the 16 letters the ledger keeps:
// typing stops there, and the ledger holds what the box showed.
TEST_F(GlobalWindowTest, TheChargeDescriptionBoxTakesWhatTheLedgerKeeps) {
    installDialogWindows(s.ctx);
    TypeEveryInputBoxReply(dialogs());
    auto w = incomeCat();
    w->mnuPost_Opening();
    w->action("mnuAll")->trigger();
    dialogs().expectInput("Charge Description?", QStringLiteral("Recital costume fee"));
    w->lst1_DblClick(1);
    dialogs().verifyAllUsed();
    w->chkBox[0]->setChecked(true);
    w->chkBox[2]->setChecked(true);
    dialogs()
        .expectMessage("Global Posting of Charges", Answer::OK)
        .expectMessage("Done", Answer::OK, "posted a charge to");
    w->cmdOk->click();
    dialogs().verifyAllUsed();
    ASSERT_FALSE(s.entries(false, 10).isEmpty());
    EXPECT_EQ(s.entries(false, 10).at(0).Description, "Recital costume ");
}

// After the amount and the reason, down to a category and Enter finish the
// adjustment as a double-click does. The run done, no line stays chosen:
// Enter again beeps and adjusts nothing; a category chosen anew runs again.
TEST_F(GlobalWindowTest, TheAdjustmentCategoryIsChosenByEnter) {
    Navigator nav(s.st);
    auto* w = adjustAll(nav);
    ASSERT_TRUE(w);
    s.set(false, 1, 3, "100", "+");
    beginCostumeRefund(w);
    ASSERT_FALSE(w->lst1->isHidden());
    w->lst1->setFocus();
    // Enter on COSTUMES, highlighted: asked, run, done; the balance left.
    const auto enterRuns = [&](int left) {
        enterAdjusts(w, "COSTUMES");
        EXPECT_EQ(s.studentRecords()[0].Balances[3], Currency::fromUnits(left));
    };
    w->lst1->setCurrentRow(1);
    KeyAsX(w->lst1, Qt::Key_Down);
    enterRuns(75);
    EXPECT_EQ(ControlEvents::ChosenLine(w->lst1), -1);

    const QByteArray students = s.env.school.readFile(s.students());
    const int beeps = dialogs().beeps();
    KeyAsX(w->lst1, Qt::Key_Return); // no box: the fake fails the test on one
    dialogs().verifyAllUsed();
    EXPECT_EQ(dialogs().beeps(), beeps + 1);
    EXPECT_EQ(s.env.school.readFile(s.students()), students);
    EXPECT_EQ(s.entries(false, 10).size(), 1);

    // From no line, Down reaches TUITION first; two more reach COSTUMES again.
    for (int i = 0; i < 3; ++i)
        KeyAsX(w->lst1, Qt::Key_Down);
    enterRuns(50);
    EXPECT_EQ(s.entries(false, 10).size(), 2);
    nav.unload("frmAdjustAll");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The run done and said done by a box that took the keys while it was up (as
// on X), the list they come back to has no line highlighted, and the first
// Down highlights TUITION, the first line: Enter adjusts TUITION.
TEST_F(GlobalWindowTest, AfterTheRunTheFirstDownHighlightsTheFirstLine) {
    Navigator nav(s.st);
    auto* w = adjustAll(nav);
    ASSERT_TRUE(w);
    s.set(false, 1, 1, "100", "+");
    s.set(false, 1, 3, "100", "+");
    beginCostumeRefund(w);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    dialogs().setMessageHook([w](const platform::MessageSpec&) { BoxTakesTheKeys(w); });
    w->lst1->setFocus();
    w->lst1->setCurrentRow(2);
    enterAdjusts(w, "COSTUMES");
    ASSERT_EQ(QApplication::focusWidget(), w->lst1);
    EXPECT_EQ(ControlEvents::ChosenLine(w->lst1), -1);

    KeyAsX(w->lst1, Qt::Key_Down);
    EXPECT_EQ(ControlEvents::ChosenLine(w->lst1), 0);
    enterAdjusts(w, "TUITION");
    EXPECT_EQ(s.studentRecords()[0].Balances[1], Currency::fromUnits(75));
    EXPECT_EQ(s.studentRecords()[0].Balances[3], Currency::fromUnits(75));
    dialogs().setMessageHook({});
    nav.unload("frmAdjustAll");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
