/*
 * Lets the user pick a vertical and a horizontal print shift from two lists and writes both into
 * ctx.state.print when the window closes. There is no way to cancel: Ok, Esc and the close box all
 * end in closeEvent, and a list without a selection gives 0. The instructions show the factors in
 * force before that, read while the window is built. When started through open, the window keeps
 * its opener disabled until closeEvent enables it again.
 */
#include "core/windows/frmNudge.h"

#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/twips.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bv {

namespace {

// An odd number, so that one row is the middle one; showEvent puts the 0 entry there.
constexpr int ShownRows = 5;

QListWidget* adjustmentList(QWidget* parent, const QString& name, const QString& tip) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setToolTip(tip);
    for (int v = -8; v <= 8; ++v)
        list->addItem(v < 0 ? QString::number(v) : QLatin1Char(' ') + QString::number(v));
    // No entry current either: taking the focus would otherwise make the first
    // entry (-8) look chosen while the text says the factor was something else.
    list->setCurrentIndex(QModelIndex());
    // Clearing the current entry and clearing the selection are separate matters in Qt;
    // selectedValue goes by the selection.
    list->clearSelection();
    // Several whole rows show, so that the list reads as one to scroll and click in.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row height comes from the first entry, so the list must be filled before this. With rows
    // of 20 pixels and a frame of 1, the height is 5 * 20 + 2 * 1 = 102.
    list->setFixedHeight(ShownRows * list->sizeHintForRow(0) + 2 * list->frameWidth());
    return list;
}

// Reads the number back from the entry's text. No selection gives 0, the same as choosing " 0", so
// the caller can not tell the two apart.
int selectedValue(const QListWidget* list) {
    const auto items = list->selectedItems();
    return items.isEmpty() ? 0 : int(legacy::Val(items.first()->text()));
}

} // namespace

namespace {

// The names-file program words the explanation its own way.
QString namesFileText(const PrintState& p) {
    return QStringLiteral("If your print job is not lining up satisfactorily, you can \"nudge\" it up "
                          "or down slightly by selecting a negative or a positive vertical number "
                          "below.  Each number raises (-) or lowers (+) the printing by about "
                          ".0625 inch (approx. 4.5 printers points) on the page.  The maximum up "
                          "or down adjustment is \u00BD\" (approx 1.3 centimeters).") +
           QStringLiteral("\n\n") +
           QStringLiteral("If you need to move the printing slightly to the right, select a "
                          "positive horizontal number; to the left, select a negative horizontal "
                          "number.") +
           QStringLiteral("\n\n") +
           QStringLiteral("The adjustments stay in effect until the next time you enter this "
                          "window, or until you exit BVW.") +
           QStringLiteral("\n\n") + QStringLiteral("The previous vertical adjustment factor was: ") +
           QString::number(p.VerticalAdjust) + QStringLiteral("\n") +
           QStringLiteral("The previous horizontal adjustment factor was: ") +
           QString::number(p.HorizontalAdjust) + QStringLiteral("\n\n") +
           QStringLiteral("Scroll, then click the desired adjustment factor so that it is "
                          "highlighted.  Exiting this window without highlighting an adjustment "
                          "factor, will set that factor to 0.");
}

} // namespace

frmNudge::frmNudge(AppContext& ctx, QWidget* opener, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(ctx), opener_(opener) {
    setObjectName(QStringLiteral("frmNudge"));
    setWindowTitle(QStringLiteral("Print Adjustment"));
    const PrintState& p = ctx.state.print;

    // Both wordings take the old factors from the print state now, because closing the window
    // overwrites them.
    const QString text = ctx.state.profile.namesFile() ? namesFileText(p) :
        QStringLiteral(" If your print job is not lining up satisfactorily, you can    "
                       "\"nudge\" it up or down slightly by selecting a negative    or a "
                       "positive vertical number below.  Each number         raises (-) or lowers "
                       "(+) the printing by about .0625          (1/16) inch (approx. 4.5 "
                       "printers points) on the page.     The maximum up or down adjustment is "
                       "\u00BD\" (approx 1.3   centimeters).") +
        QStringLiteral("\n\n") +
        QStringLiteral("  If you need to move the printing slightly to the right,      select a "
                       "positive horizontal number; to the left, select    a negative horizontal "
                       "number.") +
        QStringLiteral("\n\n") +
        QStringLiteral("  The adjustments stay in effect until the next time you     enter this "
                       "window, or until you exit BVW.") +
        QStringLiteral("\n\n") +
        QStringLiteral("    The previous vertical adjustment factor was: ") +
        QString::number(p.VerticalAdjust) + QStringLiteral("\n") +
        QStringLiteral("    The previous horizontal adjustment factor was: ") +
        QString::number(p.HorizontalAdjust) + QStringLiteral("\n\n") +
        QStringLiteral("  Scroll, then click the desired adjustment factor so that   it is "
                       "highlighted.  Exiting without highlighting an             adjustment "
                       "factor, will set that factor to 0.");
    lblInstructions = new QLabel(text, this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    // heightForWidth gives a usable height only for a label that wraps, and it is asked about the
    // label's present width. Word wrap and the fixed width therefore have to be set before the
    // minimum height.
    lblInstructions->setWordWrap(true);
    lblInstructions->setFixedWidth(twipsToPixels(5400));
    // Its wrapped lines all show: the window is given their height.
    lblInstructions->setMinimumHeight(lblInstructions->heightForWidth(lblInstructions->width()));

    lblHeads = new QLabel(QStringLiteral("  Vertical     Horizontal"), this);
    lblHeads->setObjectName(QStringLiteral("lblHeads"));
    vList = adjustmentList(this, QStringLiteral("vList"),
                           QStringLiteral(" Scroll, Then Click To Select A Vertical Adjustment "));
    hList =
        adjustmentList(this, QStringLiteral("hList"),
                       QStringLiteral(" Scroll, Then Click To Select A Horizontal Adjustment "));
    lblArrow = new QLabel(QStringLiteral("\u2190 \u2192"), this);
    lblArrow->setObjectName(QStringLiteral("lblArrow"));
    lblArrow->setToolTip(QStringLiteral(" Moves To The Left (-) OR The Right (+) "));

    cmdOk = new QPushButton(QStringLiteral("O&k"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setToolTip(QStringLiteral(" Accept The Values And Exit Window "));
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });

    auto* lists = new QGridLayout;
    lists->addWidget(lblHeads, 0, 0, 1, 3);
    lists->addWidget(vList, 1, 0);
    lists->addWidget(hList, 1, 1);
    lists->addWidget(lblArrow, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInstructions);
    layout->addLayout(lists);
    layout->addWidget(cmdOk, 0, Qt::AlignHCenter);
    // This is a plain QWidget, without the default-button handling of a QDialog, so Enter presses
    // Ok only while the button has the focus. That is why it gets the focus as well. Pressing it
    // straight away sets both factors to 0.
    cmdOk->setDefault(true);
    cmdOk->setFocus();
    // Esc leaves as the close box does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { close(); });
}

// Shows the window and returns at once, without waiting for a choice. The pointer returned is
// valid only until the window closes, since it deletes itself then. The opener is passed on as the
// opener and not as the parent, so the window does not belong to it; opener may be null, and then
// nothing is disabled.
frmNudge* frmNudge::open(AppContext& ctx, QWidget* opener, const QString& callerCode2) {
    ctx.state.handOver.CallerCode2 = callerCode2;
    auto* w = new frmNudge(ctx, opener);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    if (opener)
        opener->setEnabled(false);
    // Done after the opener has been disabled, so that this window ends up in front and active.
    w->raise();
    w->activateWindow();
    return w;
}

// Row 8 holds " 0" because the entries start at -8. Centred among 17 rows with five showing, it
// has -2 and -1 above it and 1 and 2 below. Another range or step needs another row number here.
void frmNudge::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    centreOnScreen(this);
    // Each list shows " 0", what leaving without a choice sets, in its middle row, none
    // of it chosen.
    for (QListWidget* list : {vList, hList})
        list->scrollToItem(list->item(8), QAbstractItemView::PositionAtCenter);
}

void frmNudge::closeEvent(QCloseEvent* event) {
    // Only the first close stores the factors and enables the opener; a further close event leaves
    // both alone.
    if (!closed_) {
        closed_ = true;
        PrintState& p = ctx_.state.print;
        // A new choice replaces the old factor and is not added to it. If the factors were 3 and 1
        // and only -2 is clicked in the vertical list, they become -2 and 0.
        p.VerticalAdjust = selectedValue(vList);
        p.HorizontalAdjust = selectedValue(hList);
        // The window that opened it is enabled again whatever CallerCode2 holds:
        // a report window left disabled could never be used again.
        if (opener_)
            opener_->setEnabled(true);
    }
    event->accept();
}

} // namespace bv
