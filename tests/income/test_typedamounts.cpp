// What is typed in a money box is what is posted: a figure with its thousands
// commas is taken whole, anything else that is no figure is refused with the
// box's own message and nothing is written.

#include "core/files/layouts/ledgerentry.h"
#include "income/categories.h"
#include "income/windows/frmAdjust.h"
#include "income/windows/frmChangeCharge.h"
#include "income/windows/frmChangeNonStudPay.h"
#include "income/windows/frmChangePayment.h"
#include "income/windows/frmCharge.h"
#include "income/windows/frmNonStudPay.h"
#include "income/windows/frmPayment.h"
#include "moneyschool.h"
#include "nonstudentschool.h"
#include "paymentsteps.h"
#include "support/typing.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>

using namespace bv;
using namespace bv::test;
using platform::Answer;

namespace {

// Texts as a user types or pastes them, and the sum each stands for.
struct TypedAmount {
    const char* text;
    std::optional<const char*> amount; // nullopt: no figure, refused
};

const TypedAmount NoFigures[] = {{"12abc", {}}, {"1,50", {}}, {"1.2.3", {}},
                                 {"3\n4", {}},  {"3\t4", {}}, {"\t", {}}};

struct TypedAmountsTest : ::testing::Test {
    MoneySchool s;
    FakeDialogs& boxes = s.env.fakes.dialogs;
    QStringList helps;

    void SetUp() override {
        boxes.setModalHandler([this](QWidget* w) {
            if (w->objectName() == "frmHelp")
                helps << s.st.help.HelpTitle;
            return 0;
        });
        s.ctx.helpWindow = [this] { helps << s.st.help.HelpTitle; };
    }
    // The whole text at once, as the save finds it in the box (a real paste
    // is held sooner: APastedAmountIsTakenWholeOrRefusedWhole).
    static void paste(QLineEdit* box, const char* text) {
        box->setFocus();
        box->clear();
        box->insert(QString::fromLatin1(text));
    }
    QList<TransactionRecord> transactions() const {
        if (!QFileInfo::exists(s.trans()))
            return {};
        return s.env.school.readRecords<TransactionRecord>(s.trans());
    }
};

} // namespace

// "1,500.00" typed key by key into the TOTAL box is 1,500.00 everywhere: the
// question for large totals, what is left to allocate and TRANS.DAT.
TEST_F(TypedAmountsTest, APaymentTotalWithCommasIsTakenWhole) {
    s.setStored(MoneySchool::Jo, 1, "1500", "+");
    auto w = std::make_unique<frmPayment>(s.ctx);
    w->Form_Load();
    w->optCash->click();
    const int beeps = boxes.beeps();
    w->txtCheckAmnt->setFocus();
    QTest::keyClicks(w->txtCheckAmnt, "1,500.00");
    EXPECT_EQ(w->txtCheckAmnt->text(), "1,500.00");
    EXPECT_EQ(boxes.beeps(), beeps);
    boxes.expectMessage("Check Amount?", Answer::Yes, "Check Amount is 1,500.00.\r\nAre you sure?");
    w->txtCheckAmnt_LostFocus();
    EXPECT_EQ(w->remaining(), money("1500"));
    EXPECT_EQ(w->lblRemaining->text(), "$1,500.00");
    boxes.expectMessage("Category Status?", Answer::Yes);
    Allocate(*w, 1, "1,500.00");
    boxes.verifyAllUsed();
    EXPECT_TRUE(w->recorded());
    const auto all = transactions();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all[0].TotalPaid.raw(), 15000000);
    EXPECT_EQ(all[0].Amount.raw(), 15000000);
    EXPECT_EQ(s.stored(MoneySchool::Jo, 1), std::make_pair(Currency(), QString("P")));
}

// Pasted into the TOTAL box: a whole figure stays, anything else beeps and
// empties the box, so that no total and nothing is posted.
TEST_F(TypedAmountsTest, ThePaymentTotalRefusesWhatIsNoFigure) {
    std::vector<TypedAmount> cases(std::begin(NoFigures), std::end(NoFigures));
    cases.push_back({"1,250.00", "1250"});
    cases.push_back({"12,345", {}}); // a figure, but above 8000
    for (const TypedAmount& c : cases) {
        SCOPED_TRACE(QString::fromLatin1(c.text).toStdString());
        s.setStored(MoneySchool::Jo, 1, "1250", "+");
        auto w = std::make_unique<frmPayment>(s.ctx);
        w->Form_Load();
        w->optCash->click();
        const int beeps = boxes.beeps();
        paste(w->txtCheckAmnt, c.text);
        if (c.amount)
            boxes.expectMessage("Check Amount?", Answer::Yes);
        w->txtCheckAmnt_LostFocus();
        boxes.verifyAllUsed();
        if (c.amount) {
            EXPECT_EQ(w->txtCheckAmnt->text(), QString::fromLatin1(c.text));
            EXPECT_EQ(w->remaining(), money(*c.amount));
            EXPECT_EQ(boxes.beeps(), beeps);
            continue;
        }
        EXPECT_EQ(w->txtCheckAmnt->text(), "");
        EXPECT_EQ(w->remaining(), Currency());
        EXPECT_GE(boxes.beeps(), beeps + 1);
        // Saving then gives the help on entering a payment and posts nothing.
        helps.clear();
        boxes.expectMessage("Amount Exceeds TOTAL PAID - You sure?", Answer::Yes);
        Allocate(*w, 1, "10");
        boxes.verifyAllUsed();
        EXPECT_EQ(helps, QStringList{"Entering A Payment"});
        EXPECT_TRUE(transactions().isEmpty());
    }
}

// The amount of one allocation: a figure with commas is posted whole; no
// figure gives the help, and nothing is asked about the category first.
TEST_F(TypedAmountsTest, AnAllocationAmountIsAFigureOrRefused) {
    std::vector<TypedAmount> cases(std::begin(NoFigures), std::end(NoFigures));
    cases.push_back({"1,250.00", "1250"});
    for (const TypedAmount& c : cases) {
        SCOPED_TRACE(QString::fromLatin1(c.text).toStdString());
        QFile::remove(s.trans());
        s.setStored(MoneySchool::Jo, 3, "0", "Z"); // a charge would be offered
        s.setStored(MoneySchool::Jo, 1, "2000", "+");
        auto w = std::make_unique<frmPayment>(s.ctx);
        w->Form_Load();
        w->optCash->click();
        w->txtCheckAmnt->setText("2000");
        boxes.expectMessage("Check Amount?", Answer::Yes);
        w->txtCheckAmnt_LostFocus();
        helps.clear();
        const int row = c.amount ? 1 : 3;
        w->lstBalWindow->setCurrentRow(row - 1);
        paste(w->txtPayment, c.text);
        w->cmdSave_Click();
        boxes.verifyAllUsed();
        if (!c.amount) {
            EXPECT_EQ(helps, QStringList{"Entering A Payment"});
            EXPECT_EQ(w->txtPayment->text(), "");
            EXPECT_TRUE(transactions().isEmpty());
            EXPECT_FALSE(QFileInfo::exists(s.ledger(MoneySchool::Jo)));
            continue;
        }
        const auto all = transactions();
        ASSERT_EQ(all.size(), 1);
        EXPECT_EQ(all[0].Amount, money(*c.amount));
        EXPECT_EQ(w->remaining(), money("750"));
    }
}

// A charge typed with a thousands comma posts that sum; no figure gives the
// help on posting a charge, proposes nothing and writes no ledger entry.
TEST_F(TypedAmountsTest, AChargeIsAFigureOrRefused) {
    std::vector<TypedAmount> cases(std::begin(NoFigures), std::end(NoFigures));
    cases.push_back({"1,250.00", "1250"});
    cases.push_back({"12,345", {}}); // above the 8000 of one charge
    for (const TypedAmount& c : cases) {
        for (int category : {1, 3}) { // tuition (proposes the tuition) and variable
            SCOPED_TRACE(QString("%1 in %2").arg(QString::fromLatin1(c.text)).arg(category).toStdString());
            QFile::remove(s.ledger(MoneySchool::Jo));
            s.setStored(MoneySchool::Jo, category, "0", "V");
            frmCharge w(s.ctx);
            w.Form_Load();
            helps.clear();
            paste(w.txtCharge, c.text);
            w.txtDescription->setFocus();
            w.lstBalWindow->setCurrentRow(category - 1);
            w.cmdSave_Click();
            if (!c.amount) {
                EXPECT_EQ(helps, QStringList{"Posting An Individual Charge"});
                EXPECT_EQ(w.txtCharge->text(), QString::fromLatin1(c.text));
                EXPECT_FALSE(QFileInfo::exists(s.ledger(MoneySchool::Jo)));
                EXPECT_EQ(s.stored(MoneySchool::Jo, category).first, Currency());
                continue;
            }
            EXPECT_TRUE(helps.isEmpty());
            const QByteArray bytes = s.bytes(s.ledger(MoneySchool::Jo));
            ASSERT_EQ(bytes.size(), AccountLedgerEntry::Length);
            const int64_t raw = 12500000; // 1,250.0000
            EXPECT_EQ(bytes.mid(10, 8), QByteArray(reinterpret_cast<const char*>(&raw), 8));
            EXPECT_EQ(s.stored(MoneySchool::Jo, category),
                      std::make_pair(money("1250"), QString("+")));
        }
    }
}

// Changing a charge to what is no figure is refused with the help; it never
// reads as 0, which would take the charge out of the ledger.
TEST_F(TypedAmountsTest, AChangedChargeThatIsNoFigureNeitherChangesNorVoids) {
    s.posted(MoneySchool::Jo, {entry(Sep3, 3, "25.125", "shoes")});
    const QByteArray before = s.bytes(s.ledger(MoneySchool::Jo));
    for (const char* text : {"abc", "1,50", "\t"}) {
        SCOPED_TRACE(text);
        s.show(MoneySchool::Jo);
        s.st.handOver.HandOverValue = 1;
        frmChangeCharge w(s.ctx);
        w.Form_Load();
        EXPECT_EQ(w.txtCharge->text(), "25.125"); // the stored amount, held exactly
        helps.clear();
        paste(w.txtCharge, text);
        w.lstBalWindow_DblClick(2);
        w.cmdSave_Click();
        boxes.verifyAllUsed();
        EXPECT_EQ(helps, QStringList{"Changing A Charge"});
        EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), before);
    }
    // Left as shown, the stored amount is kept to the last place.
    s.show(MoneySchool::Jo);
    frmChangeCharge w(s.ctx);
    w.Form_Load();
    w.txtDescription->setText("boots");
    w.lstBalWindow_DblClick(2);
    boxes.expectMessage("Brelvano Ok . . .");
    w.cmdSave_Click();
    const auto entries = s.env.school.readRecords<AccountLedgerEntry>(s.ledger(MoneySchool::Jo));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].Amount, money("25.125"));
    EXPECT_EQ(entries[0].Description.trimmed(), "boots");
}

// Pasted as a user pastes (Ctrl+V, Shift+Insert), a text is a figure taken
// whole, or it is refused whole with the box's own message and the box keeps
// what it held, in every money box of the account postings: two spreadsheet
// cells are never joined into one sum.
TEST_F(TypedAmountsTest, APastedAmountIsTakenWholeOrRefusedWhole) {
    s.posted(MoneySchool::Jo, {entry(Sep3, 3, "25", "shoes")},
             {transaction(Sep3, 57, 1, "50", "50", 3, "1001", "SEPT")});
    using Open = std::function<std::unique_ptr<QWidget>(QLineEdit*&)>;
    // Window W loaded as its opener leaves it (on entry or transaction 1), and its box.
    const auto on = [this]<class W, class B>(std::type_identity<W>, QLineEdit* B::*box) -> Open {
        return [this, box](QLineEdit*& which) {
            s.st.handOver.HandOverValue = 1;
            auto w = std::make_unique<W>(s.ctx);
            w->Form_Load();
            which = w.get()->*box;
            return std::unique_ptr<QWidget>(std::move(w));
        };
    };
    const struct {
        const char* name;
        Open open;
        const char* help;
    } moneyBoxes[] = {
        {"charge", on(std::type_identity<frmCharge>{}, &frmCharge::txtCharge),
         "Posting An Individual Charge"},
        {"adjustment", on(std::type_identity<frmAdjust>{}, &frmAdjust::txtCharge),
         "Posting An Adjustment"},
        {"changed charge", on(std::type_identity<frmChangeCharge>{}, &frmChangeCharge::txtCharge),
         "Changing A Charge"},
        {"payment TOTAL", on(std::type_identity<frmPayment>{}, &frmPayment::txtCheckAmnt),
         "Entering A Payment"},
        {"payment amount", on(std::type_identity<frmPayment>{}, &frmPayment::txtPayment),
         "Entering A Payment"},
        {"changed payment TOTAL",
         on(std::type_identity<frmChangePayment>{}, &frmChangePayment::txtCheckAmnt),
         "Changing A Payment"},
        {"changed payment amount",
         on(std::type_identity<frmChangePayment>{}, &frmChangePayment::txtPayment),
         "Changing A Payment"},
    };
    const struct {
        QString pasted;
        const char* held; // "7" is what the box held before
    } pastes[] = {{"12\t50", "7"}, {"3\r\n4", "7"}, {"1,2\x1b" "50", "7"}, {"1,250.00\r\n", "1,250.00"}};
    for (const auto& b : moneyBoxes) {
        for (const PasteWay way : {PasteWay::CtrlV, PasteWay::ShiftInsert, PasteWay::MiddleButton}) {
            for (const auto& p : pastes) {
                // The middle button puts a figure where it is clicked, beside what the box held.
                if (way == PasteWay::MiddleButton && QString(p.held) != "7")
                    continue;
                SCOPED_TRACE(std::string(b.name) + ", " + PasteWayName(way) + " of " +
                             p.pasted.toStdString());
                s.show(MoneySchool::Jo);
                QLineEdit* box = nullptr;
                const auto w = b.open(box);
                box->setText("7");
                box->selectAll();
                helps.clear();
                PasteBy(way, s.env.fakes.clipboard, box, p.pasted);
                EXPECT_EQ(box->text(), p.held);
                EXPECT_EQ(helps, QString(p.held) == "7" ? QStringList{b.help} : QStringList{});
                boxes.verifyAllUsed();
            }
        }
    }

    // Saved as a user saves: a refused paste posts nothing, a whole one its sum.
    s.setStored(MoneySchool::Jo, 5, "0", "V");
    const QByteArray ledger = s.bytes(s.ledger(MoneySchool::Jo));
    frmCharge w(s.ctx);
    w.Form_Load();
    PasteInto(s.env.fakes.clipboard, w.txtCharge, "12\t50");
    EXPECT_EQ(w.txtCharge->text(), "");
    w.lstBalWindow->setCurrentRow(4);
    w.txtDescription->setFocus();
    helps.clear();
    w.cmdSave_Click();
    EXPECT_EQ(helps, QStringList{"Posting An Individual Charge"});
    EXPECT_EQ(s.bytes(s.ledger(MoneySchool::Jo)), ledger);
    PasteInto(s.env.fakes.clipboard, w.txtCharge, "1,250.00\r\n");
    w.lstBalWindow->setCurrentRow(4);
    w.cmdSave_Click();
    const QByteArray after = s.bytes(s.ledger(MoneySchool::Jo));
    ASSERT_EQ(after.size(), ledger.size() + AccountLedgerEntry::Length);
    const int64_t raw = 12500000; // 1,250.0000
    EXPECT_EQ(after.mid(ledger.size() + 10, 8), QByteArray(reinterpret_cast<const char*>(&raw), 8));
    EXPECT_EQ(s.stored(MoneySchool::Jo, 5), std::make_pair(money("1250"), QString("+")));
}

// Typed key by key into the amount box of an adjustment, a charge or a
// changed charge, a letter beeps and is not typed: the box keeps the figure
// it held, and the adjustment posts that figure.
TEST_F(TypedAmountsTest, TheAmountBoxesRefuseTypedLetters) {
    s.posted(MoneySchool::Jo, {entry(Sep3, 3, "25", "shoes")});
    s.show(MoneySchool::Jo);
    s.st.handOver.HandOverValue = 1;
    frmAdjust adjust(s.ctx);
    adjust.Form_Load();
    frmCharge charge(s.ctx);
    charge.Form_Load();
    frmChangeCharge change(s.ctx);
    change.Form_Load();
    for (QLineEdit* box : {adjust.txtCharge, charge.txtCharge, change.txtCharge}) {
        SCOPED_TRACE(box->window()->objectName().toStdString());
        box->clear();
        const int beeps = boxes.beeps();
        TypeInto(box, "-1a2x.c5");
        EXPECT_EQ(box->text(), "-12.5");
        EXPECT_EQ(boxes.beeps(), beeps + 3);
        box->clear();
        TypeInto(box, "1,250.50");
        EXPECT_EQ(box->text(), "1,250.50");
        EXPECT_EQ(boxes.beeps(), beeps + 3);
    }
    adjust.txtCharge->clear();
    TypeInto(adjust.txtCharge, "12q.5");
    TypeInto(adjust.txtDescription, "Refund");
    adjust.lstBalWindow->setCurrentRow(2);
    adjust.cmdSave_Click();
    const auto entries = s.env.school.readRecords<AccountLedgerEntry>(s.ledger(MoneySchool::Jo));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].Category, 3);
    EXPECT_EQ(entries[1].Amount, money("-12.5"));
    EXPECT_EQ(entries[1].Description.trimmed(), "AdjRefund");
    EXPECT_EQ(s.stored(MoneySchool::Jo, 3), std::make_pair(money("12.5"), QString("+")));
}

// Typed key by key into the amount box of a payment or a non-student payment,
// a letter beeps and is not typed; "1,500.00" typed among letters posts
// 1,500.00 as the transaction's amount.
TEST_F(TypedAmountsTest, ThePaymentAmountBoxesRefuseTypedLetters) {
    s.st.config.ConfigOptions[3] = "0"; // no receipt
    s.setStored(MoneySchool::Jo, 1, "1500", "+");
    s.show(MoneySchool::Jo);
    frmPayment payment(s.ctx);
    payment.Form_Load();
    std::array<QString, 11> names, rates;
    for (int n = 1; n <= 10; ++n) {
        names[n] = QStringLiteral("---------");
        rates[n] = QStringLiteral("0");
    }
    names[1] = QStringLiteral("SHOP     ");
    s.env.school.writeFile(s.env.school.inYearStudio("NSIC.DAT"),
                           NonStudentCategoryFileText(names, rates));
    frmNonStudPay nonStudent(s.ctx);
    nonStudent.Form_Load();
    const struct {
        PaymentWindow* w;
        int category; // as stored
        std::function<void()> expectBoxes;
    } cases[] = {
        {&payment, 1, [&] { boxes.expectMessage("Category Status?", Answer::Yes); }},
        {&nonStudent, 21, [&] { boxes.expectMessage("Brelvano Ok . . ."); }},
    };
    int count = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w->objectName().toStdString());
        PaymentWindow& w = *c.w;
        const int beeps = boxes.beeps();
        w.txtPayment->setFocus();
        TypeInto(w.txtPayment, "1a,5x00.c00");
        EXPECT_EQ(w.txtPayment->text(), "1,500.00");
        EXPECT_EQ(boxes.beeps(), beeps + 3);
        c.expectBoxes();
        w.optCash->click();
        w.txtCheckAmnt->setText("1500");
        w.lstBalWindow->setCurrentRow(0);
        w.cmdSave_Click();
        boxes.verifyAllUsed();
        ASSERT_TRUE(w.recorded());
        const QByteArray trans = s.bytes(s.trans());
        ASSERT_EQ(trans.size(), ++count * TransactionRecord::Length);
        const QByteArray last = trans.right(TransactionRecord::Length);
        const int64_t raw = 15000000; // 1,500.0000
        EXPECT_EQ(last.mid(36, 8), QByteArray(reinterpret_cast<const char*>(&raw), 8));
        EXPECT_EQ(transactions().last().Category, c.category);
    }
}

namespace {

// A window with a TOTAL box, opened as its opener leaves it: Enter A Payment
// for Jo Smith (category 1 owing 100.00) and Enter A Non Student Payment, each
// by check; Change A Payment on Jo's 50.00 (transaction 1) and Change A Non
// Student Payment on the hall rent of 25.00 (transaction 2).
struct TotalWindow {
    std::unique_ptr<QWidget> window;
    QLineEdit* total = nullptr;
    std::function<void()> save; // Save with the total as typed, the boxes it takes asked and answered
    int record = 0;             // the transaction Save writes
    QString kept;               // what the box holds after a total it refuses is left
    QString help;               // said then: the change windows' help, none in a new payment
};

struct TypedTotalsTest : NonStudentTest {
    TypedTotalsTest() { s.st.config.ConfigOptions[3] = "0"; } // no receipt

    enum Kind { Payment, ChangePayment, NonStudent, ChangeNonStudent };
    static const char* name(Kind k) {
        static const char* const names[] = {"Enter A Payment", "Change A Payment",
                                            "Enter A Non Student Payment",
                                            "Change A Non Student Payment"};
        return names[k];
    }
    // A new payment's save: the reference and the whole total to one line.
    template <class W>
    static std::function<void()> allocating(W* w, int line) {
        return [w, line] {
            w->txtReference->setText("1001");
            Allocate(*w, line, w->txtCheckAmnt->text().toLatin1().constData());
        };
    }
    // A save that ends saying it is done.
    std::function<void()> saidDone(std::function<void()> save) {
        return [this, save = std::move(save)] {
            boxes.expectMessage("Brelvano Ok . . .");
            save();
        };
    }
    // The window W loaded (on transaction `number` for a change), its TOTAL box
    // and how it saves.
    template <class W>
    TotalWindow loaded(int number, std::function<std::function<void()>(W*)> save, const char* kept,
                       const char* help) {
        s.st.handOver.HandOverValue = number;
        auto w = std::make_unique<W>(s.ctx);
        w->Form_Load();
        TotalWindow t{nullptr, w->txtCheckAmnt, save(w.get()), number == 0 ? 4 : number,
                      QString::fromLatin1(kept), QString::fromLatin1(help)};
        t.window = std::move(w);
        return t;
    }
    TotalWindow open(Kind k) {
        switch (k) {
        case Payment:
            s.setStored(MoneySchool::Jo, 1, "100", "+");
            return loaded<frmPayment>(
                0,
                [](frmPayment* w) {
                    w->optCheck->click();
                    return allocating(w, 1);
                },
                "", "");
        case NonStudent:
            return loaded<frmNonStudPay>(
                0,
                [this](frmNonStudPay* w) {
                    w->optCheck->click();
                    return saidDone(allocating(w, 4));
                },
                "", "");
        case ChangePayment:
            s.show(MoneySchool::Jo);
            s.st.handOver.CallerCode2 = "Ledger";
            return loaded<frmChangePayment>(
                1, [this](frmChangePayment* w) { return saidDone([w] { w->cmdSave_Click(); }); },
                "50", "Changing A Payment");
        case ChangeNonStudent:
            s.st.handOver.CallerCode = "M";
            return loaded<frmChangeNonStudPay>(
                2, [this](frmChangeNonStudPay* w) { return saidDone([w] { w->cmdSave_Click(); }); },
                "25", "Changing A Non-Student Payment");
        }
        return {};
    }
    // TotalPaid of a transaction as TRANS.DAT holds it, in ten-thousandths.
    int64_t storedTotal(int record) const {
        const QByteArray bytes = s.bytes(s.trans());
        int64_t raw = 0;
        const QByteArray field = bytes.mid((record - 1) * TransactionRecord::Length + 26, 8);
        EXPECT_EQ(field.size(), 8);
        std::memcpy(&raw, field.constData(), std::min<qsizetype>(field.size(), 8));
        return raw;
    }
};

} // namespace

// Typed key by key into the TOTAL box of each payment window, a letter or a
// figure past the cent beeps and is not typed, and the figure stays; above
// 8000 the box is emptied at the key that passes it, in all four alike; a
// total starting with 0 or the point is typed whole and saved. What is no
// total (0, or below 0.01) is refused when the box is left: a new payment's
// box is emptied, a change gets back the total it held, selected, with the
// help; nothing is written, and the total typed next is the one saved.
TEST_F(TypedTotalsTest, TheTotalBoxKeepsItsFigureAsTyped) {
    const struct {
        const char* held; // the box before the keys, the caret at its end unless given
        const char* keys;
        const char* shown;
        int beeps;
        std::optional<int64_t> stored; // nullopt: refused when left, then 7 typed
        int caret = -1;
    } scripts[] = {
        {"", "12x.50", "12.50", 1, 125000},
        {"60", "a", "60", 1, 600000},
        {"", "30a5", "305", 1, 3050000},
        {"", "0.50", "0.50", 0, 5000},
        {"", ".5", ".5", 0, 5000},
        {"", "0", "0", 0, std::nullopt},
        {"", "0.001", "0.00", 1, std::nullopt},
        {"", "-5", "-5", 0, std::nullopt},
        {"", "96.505", "96.50", 1, 965000},
        {"", "3.000", "3.00", 1, 30000},
        {"12.50", "7", "12.50", 1, 125000, 3}, // between the point and the cents
        {"321", ".", "321", 1, 3210000, 0},    // a point before three figures
        {"", "8000.0175", "75", 1, 750000},   // emptied at "8000.01", then 75 typed
    };
    for (const Kind kind : {Payment, ChangePayment, NonStudent, ChangeNonStudent}) {
        for (const auto& c : scripts) {
            SCOPED_TRACE(std::string(name(kind)) + ": " + c.held + " then " + c.keys);
            const QByteArray before = s.bytes(s.trans());
            TotalWindow t = open(kind);
            t.window->show();
            t.window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(t.window.get()));
            t.total->setFocus();
            t.total->setText(c.held);
            KeyAsX(t.total, Qt::Key_End);
            if (c.caret >= 0)
                t.total->setCursorPosition(c.caret);
            const int beeps = boxes.beeps();
            TypeInto(t.total, c.keys);
            EXPECT_EQ(t.total->text(), c.shown);
            EXPECT_EQ(boxes.beeps() - beeps, c.beeps);
            helps.clear();
            KeyAsX(t.total, Qt::Key_Tab);
            boxes.verifyAllUsed();
            if (!c.stored) {
                EXPECT_EQ(QApplication::focusWidget(), t.total);
                EXPECT_EQ(t.total->text(), t.kept);
                EXPECT_EQ(t.total->selectedText(), t.kept); // typed over next
                EXPECT_EQ(boxes.beeps() - beeps, c.beeps + 1);
                EXPECT_EQ(helps, t.help.isEmpty() ? QStringList{} : QStringList{t.help});
                EXPECT_EQ(s.bytes(s.trans()), before);
                helps.clear();
                TypeInto(t.total, "7");
                EXPECT_EQ(t.total->text(), "7");
                KeyAsX(t.total, Qt::Key_Tab);
            }
            const int64_t stored = c.stored.value_or(70000);
            EXPECT_NE(QApplication::focusWidget(), t.total);
            EXPECT_TRUE(helps.isEmpty());
            if (auto* w = qobject_cast<PaymentWindow*>(t.window.get())) {
                EXPECT_EQ(w->lblRemaining->text(), CurrencyText(Currency::fromRaw(stored)));
            }
            t.save();
            boxes.verifyAllUsed();
            EXPECT_EQ(storedTotal(t.record), stored);
            EXPECT_EQ(s.bytes(s.trans()).size(),
                      before.size() + (t.record == 4 ? TransactionRecord::Length : 0));
            s.env.school.writeFile(s.trans(), before);
            OpenTransFile(s.ctx);
        }
    }
}

// A non-student total above 500 typed key by key is asked about once, when
// the box is left, with the figure as typed; OK keeps it and Save stores
// 725.75. Esc or the close box on the question goes back to the total as
// typed, the caret at its end, and it is asked again when left again.
TEST_F(TypedTotalsTest, ALargeNonStudentTotalIsAskedAboutOnceWhenLeft) {
    using Dismissal = FakeDialogs::Dismissal;
    for (const std::optional<Dismissal> how :
         {std::optional<Dismissal>(), std::optional(Dismissal::Escape), std::optional(Dismissal::CloseBox)}) {
        SCOPED_TRACE(!how ? "OK at once" : *how == Dismissal::Escape ? "Esc first" : "close box first");
        const QByteArray before = s.bytes(s.trans());
        const auto asked = boxes.shownTitles().count("Check Amount?");
        TotalWindow t = open(NonStudent);
        auto& w = static_cast<frmNonStudPay&>(*t.window);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.txtCheckAmnt->setFocus();
        TypeAsX("725.75"); // no box while typing: the fake fails the test on one
        boxes.verifyAllUsed();
        EXPECT_EQ(w.txtCheckAmnt->text(), "725.75");
        EXPECT_EQ(w.lblRemaining->text(), "$725.75");
        if (how) {
            boxes.expectMessageDismissed("Check Amount?", *how,
                                         "Check Amount is 725.75.\r\nAre you sure?");
            KeyAsX(w.txtCheckAmnt, Qt::Key_Tab);
            boxes.verifyAllUsed();
            EXPECT_EQ(QApplication::focusWidget(), w.txtCheckAmnt);
            EXPECT_EQ(w.txtCheckAmnt->text(), "725.75");
            EXPECT_EQ(w.txtCheckAmnt->cursorPosition(), 6);
        }
        boxes.expectMessage("Check Amount?", Answer::OK, "Check Amount is 725.75.\r\nAre you sure?");
        KeyAsX(w.txtCheckAmnt, Qt::Key_Tab);
        boxes.verifyAllUsed();
        EXPECT_EQ(QApplication::focusWidget(), w.txtReference);
        EXPECT_EQ(w.remaining(), money("725.75"));
        // Left again as it was confirmed, it is not asked about again.
        KeyAsX(w.txtReference, Qt::Key_Backtab);
        KeyAsX(w.txtCheckAmnt, Qt::Key_Tab);
        boxes.verifyAllUsed();
        EXPECT_EQ(boxes.shownTitles().count("Check Amount?"), asked + (how ? 2 : 1));
        t.save();
        boxes.verifyAllUsed();
        ASSERT_TRUE(w.recorded());
        EXPECT_EQ(storedTotal(4), 7257500);
        EXPECT_EQ(s.transactions().at(3).Amount, money("725.75"));
        s.env.school.writeFile(s.trans(), before);
        OpenTransFile(s.ctx);
    }
}

// The question on a large total shows it as money, as typed up to the cent:
// "712.4" is asked about as 712.40, "725.751" stops at 725.75 with a beep and
// is asked about so; the total stored is the one asked about.
TEST_F(TypedTotalsTest, ALargeTotalIsAskedAboutAsMoney) {
    const struct {
        Kind kind;
        const char* keys;
        const char* shown;
        int beeps;
        Answer answer;
        const char* asked;
        int64_t stored;
    } cases[] = {
        {Payment, "712.4", "712.4", 0, Answer::Yes, "Check Amount is 712.40.\r\nAre you sure?", 7124000},
        {Payment, "725.751", "725.75", 1, Answer::Yes, "Check Amount is 725.75.\r\nAre you sure?",
         7257500},
        {NonStudent, "712.4", "712.4", 0, Answer::OK, "Check Amount is 712.40.\r\nAre you sure?",
         7124000},
        {NonStudent, "1,500.5", "1,500.5", 0, Answer::OK,
         "Check Amount is 1,500.50.\r\nAre you sure?", 15005000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(name(c.kind)) + ": " + c.keys);
        const QByteArray before = s.bytes(s.trans());
        TotalWindow t = open(c.kind);
        ASSERT_TRUE(ShowActive(t.window.get()));
        t.total->setFocus();
        const int beeps = boxes.beeps();
        TypeAsX(c.keys); // no box while typing: the fake fails the test on one
        EXPECT_EQ(t.total->text(), c.shown);
        EXPECT_EQ(boxes.beeps() - beeps, c.beeps);
        boxes.expectMessage("Check Amount?", c.answer, c.asked);
        KeyAsX(t.total, Qt::Key_Tab);
        boxes.verifyAllUsed();
        t.save();
        boxes.verifyAllUsed();
        EXPECT_EQ(storedTotal(t.record), c.stored);
        s.env.school.writeFile(s.trans(), before);
        OpenTransFile(s.ctx);
    }
}

namespace {

// A box of a window its opener left, and the help a refused entry there shows.
struct MoneyBoxIn {
    std::unique_ptr<QWidget> window;
    QLineEdit* box = nullptr;
    QString help;
};

// The money boxes beside the TOTAL: the amount of each payment window and of
// the charge, the adjustment and the changed charge (of Jo's 25.125 entry);
// Jo owes 100.00 in category 1.
struct AmountBoxesTest : TypedTotalsTest {
    AmountBoxesTest() {
        // The charge windows' help is a window of its own.
        boxes.setModalHandler([this](QWidget* w) {
            if (w->objectName() == "frmHelp")
                helps << s.st.help.HelpTitle;
            return 0;
        });
        s.posted(MoneySchool::Jo, {entry(Sep3, 3, "25.125", "shoes")});
        s.setStored(MoneySchool::Jo, 1, "100", "+");
    }

    enum Box { PaymentAmount, ChangePaymentAmount, NonStudentAmount, ChangeNonStudentAmount,
               Charge, Adjustment, ChangedCharge };
    static constexpr Box Boxes[] = {PaymentAmount, ChangePaymentAmount, NonStudentAmount,
                                    ChangeNonStudentAmount, Charge, Adjustment, ChangedCharge};
    static const char* boxName(Box b) {
        static const char* const names[] = {"payment amount", "changed payment amount",
                                            "non-student amount", "changed non-student amount",
                                            "charge", "adjustment", "changed charge"};
        return names[b];
    }
    template <class W>
    MoneyBoxIn loaded(QLineEdit* W::*box, int number, const char* help) {
        s.st.handOver.HandOverValue = number;
        auto w = std::make_unique<W>(s.ctx);
        w->Form_Load();
        QLineEdit* b = w.get()->*box;
        return {std::move(w), b, QString::fromLatin1(help)};
    }
    MoneyBoxIn open(Box b) {
        s.show(MoneySchool::Jo);
        switch (b) {
        case PaymentAmount:
            return loaded<frmPayment>(&frmPayment::txtPayment, 0, "Entering A Payment");
        case ChangePaymentAmount:
            s.st.handOver.CallerCode2 = "Ledger";
            return loaded<frmChangePayment>(&frmChangePayment::txtPayment, 1, "Changing A Payment");
        case NonStudentAmount:
            s.st.handOver.CallerCode = "M";
            return loaded<frmNonStudPay>(&frmNonStudPay::txtPayment, 0, "Entering A Payment");
        case ChangeNonStudentAmount:
            s.st.handOver.CallerCode = "M";
            return loaded<frmChangeNonStudPay>(&frmChangeNonStudPay::txtPayment, 2, "Changing A Non-Student Payment");
        case Charge:
            return loaded<frmCharge>(&frmCharge::txtCharge, 0, "Posting An Individual Charge");
        case Adjustment:
            return loaded<frmAdjust>(&frmAdjust::txtCharge, 0, "Posting An Adjustment");
        case ChangedCharge:
            return loaded<frmChangeCharge>(&frmChangeCharge::txtCharge, 1, "Changing A Charge");
        }
        return {};
    }
};

} // namespace

// Typed key by key into an amount box, a figure past the cent beeps and is
// not typed, as a letter is not, wherever the caret stands; a stored amount
// of more places keeps them while its whole part is changed.
TEST_F(AmountBoxesTest, AFigurePastTheCentIsNotTyped) {
    const struct {
        const char* held;
        int caret; // -1: at the end
        const char* keys;
        const char* shown;
        int beeps;
    } scripts[] = {
        {"", -1, "12.345", "12.34", 1},  {"", -1, "1a.505", "1.50", 2},
        {"", -1, "-3.000", "-3.00", 1},  {"12.50", 3, "7", "12.50", 1},
        {"321", 0, ".", "321", 1},       {"1234", 2, ".", "12.34", 0},
        {"25.125", 0, "1", "125.125", 0},
    };
    for (const Box b : Boxes) {
        for (const auto& c : scripts) {
            SCOPED_TRACE(std::string(boxName(b)) + ": " + c.held + " then " + c.keys);
            MoneyBoxIn m = open(b);
            m.box->setFocus();
            m.box->setText(c.held);
            m.box->setCursorPosition(c.caret < 0 ? m.box->text().size() : c.caret);
            const int beeps = boxes.beeps();
            TypeInto(m.box, c.keys);
            EXPECT_EQ(m.box->text(), c.shown);
            EXPECT_EQ(boxes.beeps() - beeps, c.beeps);
            EXPECT_TRUE(helps.isEmpty());
            boxes.verifyAllUsed();
        }
    }
}

// "12.345" typed into the amount of each payment window posts 12.34: a new
// payment's allocation is appended, a change rewrites its transaction.
TEST_F(AmountBoxesTest, AnAmountTypedPastTheCentIsPostedToTheCent) {
    const struct {
        Box box;
        std::function<void(QWidget*)> save; // the rest of the entries, and Save
        int record;
    } cases[] = {
        {PaymentAmount,
         [](QWidget* w) {
             auto* p = static_cast<frmPayment*>(w);
             p->optCash->click();
             p->txtCheckAmnt->setText("20");
             p->lstBalWindow->setCurrentRow(0); // Jo's category 1, 100.00 owing
             p->cmdSave_Click();
         },
         4},
        {NonStudentAmount,
         [](QWidget* w) {
             auto* p = static_cast<frmNonStudPay*>(w);
             p->optCash->click();
             p->txtCheckAmnt->setText("20");
             p->lstBalWindow->setCurrentRow(3); // RENTALS
             p->cmdSave_Click();
         },
         4},
        {ChangePaymentAmount,
         [this](QWidget* w) {
             boxes.expectMessage("WARNING! - Apportionment Warning!", Answer::OK)
                 .expectMessage("Brelvano Ok . . .");
             static_cast<frmChangePayment*>(w)->cmdSave_Click();
         },
         1},
        {ChangeNonStudentAmount,
         [this](QWidget* w) {
             boxes.expectMessage("Brelvano Ok . . .");
             static_cast<frmChangeNonStudPay*>(w)->cmdSave_Click();
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(boxName(c.box));
        const QByteArray before = s.bytes(s.trans());
        MoneyBoxIn m = open(c.box);
        m.box->setFocus();
        m.box->selectAll();
        TypeInto(m.box, "12.345");
        EXPECT_EQ(m.box->text(), "12.34");
        c.save(m.window.get());
        boxes.verifyAllUsed();
        EXPECT_TRUE(helps.isEmpty());
        const auto all = s.transactions();
        ASSERT_GE(all.size(), c.record);
        EXPECT_EQ(all[c.record - 1].Amount.raw(), 123400);
        EXPECT_EQ(all.size(), before.size() / TransactionRecord::Length + (c.record == 4 ? 1 : 0));
        s.env.school.writeFile(s.trans(), before);
        OpenTransFile(s.ctx);
    }
}

// A paste that would put a figure past the cent is refused whole with the
// box's help, however it comes in, and the box keeps what it held; one that
// keeps to the cent is taken. The TOTAL boxes and the amount boxes alike.
TEST_F(AmountBoxesTest, APastePastTheCentIsRefusedWhole) {
    std::vector<std::function<MoneyBoxIn()>> opens;
    for (const Kind k : {Payment, ChangePayment, NonStudent, ChangeNonStudent}) {
        opens.push_back([this, k] {
            TotalWindow t = TypedTotalsTest::open(k);
            return MoneyBoxIn{std::move(t.window), t.total,
                              k == Payment || k == NonStudent ? QStringLiteral("Entering A Payment")
                                                              : t.help};
        });
    }
    for (const Box b : Boxes)
        opens.push_back([this, b] { return open(b); });
    const struct {
        const char* held;
        bool selected; // the whole of it, else the caret at its end
        const char* pasted;
        const char* shown;
    } pastes[] = {
        {"7", true, "12.345", "7"},
        {"7", true, "3.000\r\n", "7"},
        {"12.34", false, "5", "12.34"},
        {"12", false, ".345", "12"},
        {"12", false, ".5", "12.5"},
    };
    for (const auto& opening : opens) {
        for (const PasteWay way : {PasteWay::CtrlV, PasteWay::ShiftInsert, PasteWay::MiddleButton}) {
            for (const auto& p : pastes) {
                // The middle button puts it where it is clicked, before what the box held.
                if (way == PasteWay::MiddleButton && !p.selected)
                    continue;
                MoneyBoxIn m = opening();
                SCOPED_TRACE(m.window->objectName().toStdString() + " " +
                             m.box->objectName().toStdString() + ", " + PasteWayName(way) +
                             " of " + p.pasted);
                m.box->setFocus();
                m.box->setText(p.held);
                if (p.selected)
                    m.box->selectAll();
                helps.clear();
                PasteBy(way, s.env.fakes.clipboard, m.box, QString::fromLatin1(p.pasted));
                EXPECT_EQ(m.box->text(), p.shown);
                const bool refused = QString(p.shown) == p.held;
                EXPECT_EQ(helps, refused ? QStringList{m.help} : QStringList{});
                boxes.verifyAllUsed();
            }
        }
    }
}

// Save with no amount gives the help on entering a payment, which empties the
// amount box: the caret is there for the amount, whether Save was clicked or
// pressed by its key. The Help button leaves the caret on itself.
TEST_F(TypedTotalsTest, AfterTheHelpOnSaveTheCaretIsInTheAmountBox) {
    for (const Kind kind : {Payment, NonStudent}) {
        for (const bool byMouse : {true, false}) {
            SCOPED_TRACE(std::string(name(kind)) + (byMouse ? ", Save clicked" : ", Alt+S"));
            const QByteArray before = s.bytes(s.trans());
            TotalWindow t = open(kind);
            auto* w = static_cast<PaymentWindow*>(t.window.get());
            ASSERT_TRUE(ShowActive(w));
            w->optCash->click();
            w->txtCheckAmnt->setFocus();
            TypeAsX("20");
            KeyAsX(w->txtCheckAmnt, Qt::Key_Tab);
            w->lstBalWindow->setCurrentRow(kind == Payment ? 0 : 3);
            helps.clear();
            if (byMouse)
                QTest::mouseClick(w->cmdSave, Qt::LeftButton);
            else
                ChordAsX(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
            QTest::qWait(150); // a button pressed by its access key clicks after a while
            boxes.verifyAllUsed();
            EXPECT_EQ(helps, QStringList{"Entering A Payment"});
            EXPECT_EQ(QApplication::focusWidget(), w->txtPayment);
            EXPECT_EQ(s.bytes(s.trans()), before);
            // Typed there now, it is the amount Save posts.
            TypeAsX("12.345");
            EXPECT_EQ(w->txtPayment->text(), "12.34");
            w->lstBalWindow->setCurrentRow(kind == Payment ? 0 : 3);
            ChordAsX(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
            QTest::qWait(150);
            boxes.verifyAllUsed();
            ASSERT_EQ(s.transactions().size(), 4);
            EXPECT_EQ(s.transactions().at(3).Amount, money("12.34"));
            // Asked for, the help leaves the caret on its button.
            helps.clear();
            QTest::mouseClick(w->cmdHelp, Qt::LeftButton);
            EXPECT_EQ(helps, QStringList{"Entering A Payment"});
            EXPECT_EQ(QApplication::focusWidget(), w->cmdHelp);
            s.env.school.writeFile(s.trans(), before);
            OpenTransFile(s.ctx);
        }
    }
}
