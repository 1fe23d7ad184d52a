/*
 * Declares the calculator window: public key handlers that drive one private Calculator, and the
 * widgets that the constructor creates and the handlers read.
 */
#pragma once

#include "core/appcontext.h"
#include "office/calculator.h"

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace bv {

class Navigator;

// "Brelvano Calculator", shown modally; it starts afresh each time it opens.
class frmCalc : public QWidget {
    Q_OBJECT
public:
    explicit frmCalc(AppContext& ctx, QWidget* parent = nullptr);
    static void registerWith(Navigator& navigator, AppContext& ctx);

    void Number_Click(int index);
    void Operator_Click(int index);
    void Cancel_Click();
    void CancelEntry_Click();
    void Decimal_Click();
    void Percent_Click();
    void cmdEsc_Click();

    QLabel* Readout = nullptr;
    // The index is the digit itself: Number_Click(7) enters 7.
    std::array<QPushButton*, 10> Number{};
    std::array<QPushButton*, 5> Operator{}; // "/", "+", "X", "-", "="
    QPushButton* Cancel = nullptr;
    QPushButton* CancelEntry = nullptr;
    QPushButton* Decimal = nullptr;
    QPushButton* Percent = nullptr;
    QPushButton* cmdEsc = nullptr; // hidden, answers the Esc key

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The default serves the keys whose Calculator call has no result to pass on.
    void showReadout(Calculator::Result result = Calculator::Result::Shown);

    // Held by reference, so the context must outlive the window.
    AppContext& ctx_;
    Calculator calc_;
};

} // namespace bv
