/*
 * Lays out the grade window's four buttons in one row and ties them, and the Esc key, to the click
 * methods.
 */
#include "records/windows/frmAdjustGrades.h"

#include "core/windows/windowtables.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

namespace bv {

void frmAdjustGrades::buildControls() {
    // Made with the window as parent, the layout becomes the window's own, and the buttons added
    // to it are sized by it.
    auto* row = new QHBoxLayout(this);
    cmdPlus = MakeButton(this, QStringLiteral("cmdPlus"), QStringLiteral("&+"),
                         QStringLiteral(" Add One Grade Level "), [this] { cmdPlus_Click(); });
    cmdMinus = MakeButton(this, QStringLiteral("cmdMinus"), QStringLiteral("&-"),
                          QStringLiteral(" Subtract One Grade Level "),
                          [this] { cmdMinus_Click(); });
    cmdEstimate = MakeButton(this, QStringLiteral("cmdEstimate"), QStringLiteral("&Estimate"),
                             QStringLiteral(" Estimate Grade Based Upon Age "),
                             [this] { cmdEstimate_Click(); });
    cmdEscape = MakeButton(this, QStringLiteral("cmdEscape"), QStringLiteral("Esc"),
                           QStringLiteral("Close Window"), [this] { cmdEscape_Click(); });
    // The order here is the order from left to right; the buttons must already be made.
    for (QPushButton* b : {cmdPlus, cmdMinus, cmdEstimate, cmdEscape})
        row->addWidget(b);
    // Works whichever button has the focus, and ends in the same method as the Esc button.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdEscape_Click(); });
}

} // namespace bv
