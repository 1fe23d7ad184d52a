#pragma once

#include <QString>

namespace bv {

// The calculator's readout as a state machine driven by its keys. The readout
// always uses "." whatever the machine's settings; operands are kept as the
// text they were read from until they are computed with.
class Calculator {
public:
    enum class Result { Shown, DivideByZero };

    Calculator() { Cancel(); }

    const QString& readout() const { return Readout; }

    // Keys: digits, ".", "%", the operators "/", "+", "X", "-", "=", "C" and "CE".
    void Number(int digit);
    void Decimal();
    void Percent();
    // DivideByZero: the division was refused (the box "Can't divide by zero").
    Result Operator(const QString& op);
    void Cancel();
    void CancelEntry();
    // Any key by its caption; false for a caption the calculator has no key for.
    bool press(const QString& key, Result* result = nullptr);

    // A computed value as the readout shows it: "." as the point, at most 15
    // significant digits, no trailing point (0.1 + 0.2 shows "0.3").
    static QString NumberText(double value);

private:
    QString Readout;
    QString Op1, Op2;
    bool DecimalFlag = false;
    int NumOps = 0;
    QString LastInput; // "NONE", "NUMS", "OPS", "Ops", "NEG", "CE"
    QString OpFlag;    // " ", "+", "-", "X", "/", "=", "%"
};

} // namespace bv
