/*
 * Builds the calculator window: the readout, the keys and their click handlers, the grid they
 * stand in and the Tab order. Widgets are created first, then placed, then chained for Tab,
 * because the later steps use the pointers set by the earlier ones. The handlers wired here are
 * the window's own methods, which pass the keys on to the Calculator.
 */
#include "core/windows/centring.h"
#include "core/windows/windowtables.h"
#include "office/windows/frmCalc.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

#include <initializer_list>

namespace bv {

frmCalc::frmCalc(AppContext& ctx, QWidget* parent) : QWidget(parent, Qt::Dialog), ctx_(ctx) {
    setObjectName(QStringLiteral("frmCalc"));
    setWindowTitle(QStringLiteral("Brelvano Calculator"));

    Readout = MakeLabel(this, QStringLiteral("Readout"), QStringLiteral("0."));
    Readout->setTextFormat(Qt::PlainText);
    Readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Readout->setFrameShape(QFrame::Panel);
    Readout->setFrameShadow(QFrame::Sunken);
    Readout->setAutoFillBackground(true);
    QPalette pal = Readout->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    Readout->setPalette(pal);
    QFont big = Readout->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    Readout->setFont(big);
    // Measured after the larger bold font is set; the hint taken earlier would be too low for it.
    Readout->setMinimumHeight(Readout->sizeHint().height() + 8);

    auto button = [this](const QString& name, const QString& caption, std::function<void()> click) {
        QPushButton* b = MakeButton(this, name, caption, {}, std::move(click));
        b->setAutoDefault(false);
        // Tab, the arrows' neighbours and Space or Enter reach every key, as the mouse does.
        b->setFocusPolicy(Qt::StrongFocus);
        b->setMinimumSize(44, 34);
        return b;
    };
    // The array position serves as name index, caption and click argument, so the three cannot
    // drift apart.
    Number = MakeArray<QPushButton, 10>([&](std::size_t i) {
        return button(ArrayName(QStringLiteral("Number"), i), QString::number(i),
                      [this, i] { Number_Click(int(i)); });
    });
    // This order fixes the Operator indexes, which the grid and the Tab order below use by number:
    // 0 is "/", 4 is "=".
    const char* const ops[] = {"/", "+", "X", "-", "="};
    Operator = MakeArray<QPushButton, 5>([&](std::size_t i) {
        return button(ArrayName(QStringLiteral("Operator"), i), QString::fromLatin1(ops[i]),
                      [this, i] { Operator_Click(int(i)); });
    });
    Cancel = button(QStringLiteral("Cancel"), QStringLiteral("C"), [this] { Cancel_Click(); });
    CancelEntry =
        button(QStringLiteral("CancelEntry"), QStringLiteral("CE"), [this] { CancelEntry_Click(); });
    Decimal = button(QStringLiteral("Decimal"), QStringLiteral("."), [this] { Decimal_Click(); });
    Percent = button(QStringLiteral("Percent"), QStringLiteral("%"), [this] { Percent_Click(); });
    cmdEsc = MakeButton(this, QStringLiteral("cmdEsc"), QStringLiteral("Esc"), {},
                        [this] { cmdEsc_Click(); });
    // Escape works through the shortcut below, which calls the same handler as this hidden button.
    cmdEsc->hide();
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &frmCalc::cmdEsc_Click);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Readout, 0, 0, 1, 5);
    // Digits by grid cell, with -1 for a cell that another key takes. Row 0 of the table goes to
    // grid row 1, under the readout, so the 7 lands at row 1, column 0.
    const int digits[4][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}, {0, -1, -1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (digits[r][c] >= 0)
                grid->addWidget(Number[std::size_t(digits[r][c])], r + 1, c);
    grid->addWidget(Decimal, 4, 1);
    grid->addWidget(Percent, 4, 2);
    grid->addWidget(Cancel, 1, 3);
    grid->addWidget(CancelEntry, 1, 4);
    grid->addWidget(Operator[2], 2, 3); // X
    grid->addWidget(Operator[0], 2, 4); // /
    grid->addWidget(Operator[1], 3, 3); // +
    grid->addWidget(Operator[3], 3, 4); // -
    grid->addWidget(Operator[4], 4, 3, 1, 2); // =
    // Tab walks the keys row by row as they stand; the keys start on the 7.
    QWidget* previous = nullptr;
    // setTabOrder links two widgets at a time, so each key is joined to the one before it and the
    // first has nothing to join.
    for (QWidget* key : std::initializer_list<QWidget*>{
             Number[7], Number[8], Number[9], Cancel, CancelEntry, Number[4], Number[5], Number[6],
             Operator[2], Operator[0], Number[1], Number[2], Number[3], Operator[1], Operator[3],
             Number[0], Decimal, Percent, Operator[4]}) {
        if (previous)
            setTabOrder(previous, key);
        previous = key;
    }
    Number[7]->setFocus();
    adjustSize();
    centreOnScreen(this);
}

} // namespace bv
