#include "office/calculator.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace bv;

namespace {

struct KeyRun {
    QString readout;
    int refusedDivisions = 0;
};

KeyRun press(const QString& keys) {
    Calculator calc;
    KeyRun run;
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
        Calculator::Result r = Calculator::Result::Shown;
        EXPECT_TRUE(calc.press(key, &r)) << key.toStdString();
        if (r == Calculator::Result::DivideByZero)
            ++run.refusedDivisions;
    }
    run.readout = calc.readout();
    return run;
}

} // namespace

TEST(Calculator, KeySequences) {
    struct Case {
        const char* keys;
        const char* readout;
        int refused = 0;
    };
    const Case cases[] = {
        {"", "0."},
        {"5", "5."},
        {"5 3", "53."},
        {"5 + 3 =", "8"},
        {"6 / 0 =", "6.", 1}, // refused: the first operand stays
        {"6 / 2 =", "3"},
        {"- 4 + 1 =", "-3"}, // a leading minus makes the number negative
        {"-", "-0."},
        {"5 + 1 0 % =", "0.5"}, // the percent takes the place of the pending "+"
        {"5 0 %", "0.5"},
        {"9 X 3 - 2 =", "25"},
        {"5 + 3 = + 1 =", "9"},
        {"5 + 3 CE 4 =", "9"},   // CE clears only the entry
        {"5 + 3 C", "0."},
        {"5 + C 2 + 3 =", "5"},  // C clears both operands
        {". 5", "0.5"},
        {"1 . 2 5 + . 7 5 =", "2"},
        {"0 . 1 + 0 . 2 =", "0.3"}, // at most 15 significant digits
        {"1 0 / 3 =", "3.33333333333333"},
        {"- . 5 + 1 =", "0.5"},
        {"5 + - 2 =", "3"},        // the minus after an operator starts a negative number
        {"5 + - = 2 =", "-2"},     // a lone minus held as an operand reads as 0
    };
    for (const Case& c : cases) {
        const KeyRun run = press(QString::fromLatin1(c.keys));
        EXPECT_EQ(run.readout, QString::fromLatin1(c.readout)) << c.keys;
        EXPECT_EQ(run.refusedDivisions, c.refused) << c.keys;
    }
}

TEST(Calculator, NumberTextUsesThePointAndFifteenDigits) {
    EXPECT_EQ(Calculator::NumberText(0.1 + 0.2), "0.3");
    EXPECT_EQ(Calculator::NumberText(-2.5), "-2.5");
    EXPECT_EQ(Calculator::NumberText(1234567.125), "1234567.125");
    EXPECT_EQ(Calculator::NumberText(1e20), "1E+20");
    Calculator c;
    EXPECT_FALSE(c.press("?"));
}
