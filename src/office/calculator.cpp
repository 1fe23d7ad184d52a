/*
 * A four-function calculator worked one key at a time: press sends a key to the method for it, and
 * the text to show is left in Readout. LastInput tells whether digits are being typed, NumOps
 * counts the operands in hand, and OpFlag holds the operator still waiting for its second operand.
 * An operator key therefore works out the operation before it, from left to right: 2 + 3 X 4 =
 * gives 20.
 */
#include "office/calculator.h"

#include "core/values/legacy.h"

#include <cmath>

namespace bv {

namespace {
const QLatin1String Point(".");

// A readout or operand as a number. A lone "-" (a minus pressed, no digit yet)
// reads as 0 rather than stopping the calculator.
double value(const QString& text) {
    return legacy::Val(text);
}
} // namespace

// Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3. Infinity and NaN
// become 0.
QString Calculator::NumberText(double v) {
    if (v == 0 || !std::isfinite(v))
        return QStringLiteral("0");
    QString text = QString::number(v, 'g', 15);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    return text;
}

void Calculator::Cancel() {
    Readout = QStringLiteral("0.");
    DecimalFlag = false;
    NumOps = 0;
    LastInput = QStringLiteral("NONE");
    OpFlag = QStringLiteral(" ");
    Op1 = Op2 = QStringLiteral("0");
}

// Op1, NumOps and OpFlag stay as they are, so 5 + 3 CE 4 = gives 9.
void Calculator::CancelEntry() {
    Readout = QStringLiteral("0.");
    DecimalFlag = false;
    LastInput = QStringLiteral("CE");
}

void Calculator::Number(int digit) {
    const QString d = QString::number(digit);
    // The first digit of a number starts from a lone point: 1 makes "1.", 2 makes "12.", and after
    // the point key 5 makes "12.5".
    if (LastInput != QLatin1String("NUMS")) {
        Readout = Point;
        DecimalFlag = false;
    }
    if (DecimalFlag) {
        Readout += d;
    } else {
        // The digit goes in front of the point.
        const qsizetype at = Readout.indexOf(Point);
        Readout = (at < 0 ? Readout : Readout.left(at)) + d + Point;
    }
    if (LastInput == QLatin1String("NEG"))
        Readout = QLatin1Char('-') + Readout;
    LastInput = QStringLiteral("NUMS");
}

void Calculator::Decimal() {
    if (LastInput == QLatin1String("NEG"))
        Readout = QStringLiteral("-0.");
    else if (LastInput != QLatin1String("NUMS"))
        Readout = QStringLiteral("0.");
    DecimalFlag = true;
    LastInput = QStringLiteral("NUMS");
}

// Percent takes the place of the waiting operator and is later worked out as a product: 200 X 10 %
// = multiplies 200 by 0.1 and gives 20.
void Calculator::Percent() {
    Readout = NumberText(value(Readout) / 100);
    LastInput = QStringLiteral("Ops");
    OpFlag = QStringLiteral("%");
    ++NumOps;
    DecimalFlag = true;
}

Calculator::Result Calculator::Operator(const QString& op) {
    Result result = Result::Shown;
    const QString held = Readout;
    if (LastInput == QLatin1String("NUMS"))
        ++NumOps;
    const bool minus = op == QLatin1String("-");
    if (NumOps == 0) {
        if (minus && LastInput != QLatin1String("NEG")) {
            Readout = QLatin1Char('-') + Readout;
            LastInput = QStringLiteral("NEG");
        }
    } else if (NumOps == 1) {
        Op1 = Readout;
        // A minus straight after an operator is the sign of the next number: 5 X - 3 = gives -15.
        // After = it subtracts from the result instead.
        if (minus && LastInput != QLatin1String("NUMS") && OpFlag != QLatin1String("=")) {
            Readout = QStringLiteral("-");
            LastInput = QStringLiteral("NEG");
        }
    } else {
        Op2 = held;
        const double a = value(Op1);
        const double b = value(Op2);
        if (OpFlag == QLatin1String("+"))
            Op1 = NumberText(a + b);
        else if (OpFlag == QLatin1String("-"))
            Op1 = NumberText(a - b);
        else if (OpFlag == QLatin1String("X") || OpFlag == QLatin1String("%"))
            Op1 = NumberText(a * b);
        else if (OpFlag == QLatin1String("/")) {
            // Op1 keeps the dividend, which is shown again, and the caller learns of the failure
            // from the result.
            if (b == 0)
                result = Result::DivideByZero;
            else
                Op1 = NumberText(a / b);
        } else if (OpFlag == QLatin1String("="))
            Op1 = NumberText(b);
        Readout = Op1;
        NumOps = 1;
    }
    // A minus taken as a sign must not replace the waiting operator.
    if (LastInput != QLatin1String("NEG")) {
        LastInput = QStringLiteral("OPS");
        OpFlag = op;
    }
    return result;
}

bool Calculator::press(const QString& key, Result* result) {
    Result r = Result::Shown;
    if (key.size() == 1 && key[0].isDigit())
        Number(key[0].digitValue());
    else if (key == Point)
        Decimal();
    else if (key == QLatin1String("%"))
        Percent();
    else if (key == QLatin1String("C"))
        Cancel();
    else if (key == QLatin1String("CE"))
        CancelEntry();
    else if (key == QLatin1String("/") || key == QLatin1String("+") || key == QLatin1String("X") ||
             key == QLatin1String("-") || key == QLatin1String("="))
        r = Operator(key);
    else
        return false;
    if (result)
        *result = r;
    return true;
}

} // namespace bv
