#include "income/windows/postingwindows.h"

#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "income/categories.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

namespace bv {

void LeavePostingWindow(AppContext& ctx, const QString& windowName, bool backToLedger) {
    ProgramState& st = ctx.state;
    Navigator* nav = ctx.navigator;
    if (!nav)
        return;
    const bool fromLedger = st.handOver.CallerCode2 == QLatin1String("Ledger");
    if (fromLedger && !backToLedger) {
        nav->unload(QStringLiteral("frmAcctLedger"));
        st.handOver.CallerCode2.clear();
    }
    if (fromLedger && backToLedger) {
        const QString ledger = QStringLiteral("frmAcctLedger");
        nav->unload(ledger);
        st.handOver.CallerCode2.clear();
        if (QWidget* w = nav->window(ledger)) {
            w->show();
            w->raise();
            w->activateWindow();
        }
    } else {
        nav->returnToCaller(st.handOver.CallerCode == QLatin1String("S") ? QStringLiteral("S")
                                                                        : QStringLiteral("F"));
    }
    nav->unload(windowName);
}

void FillBalanceList(AppContext& ctx, QListWidget* list) {
    const CategoryLines lines = BuildCategoryLines(ctx);
    list->clear();
    for (int n = 1; n <= 20; ++n)
        list->addItem(lines.lines[n]);
    list->setCurrentRow(-1);
    list->clearSelection();
}

PostingWindowControls BuildPostingWindowControls(QWidget* w, ControlEvents* events,
                                                 const PostingWindowTexts& t,
                                                 const PostingWindowHandlers& h) {
    PostingWindowControls c;
    auto* grid = new QGridLayout(w);
    auto* amountCaption = MakeLabel(w, QStringLiteral("Label1"), t.amountCaption);
    c.txtCharge = MakeTextBox(w, QStringLiteral("txtCharge"), t.amountTip);
    if (t.amountLength > 0)
        c.txtCharge->setMaxLength(t.amountLength);
    auto* memoCaption = MakeLabel(w, QStringLiteral("Label2"), t.memoCaption);
    c.txtDescription = MakeTextBox(w, QStringLiteral("txtDescription"), t.memoTip);
    c.txtDescription->setMaxLength(t.memoLength);
    c.lstBalWindow = MakeList(w, QStringLiteral("lstBalWindow"),
                              QStringLiteral(" Double-Click The Category "));
    c.lstBalWindow->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    c.lstBalWindow->setMinimumHeight(twipsToPixels(2400));
    c.lstBalWindow->setMinimumWidth(twipsToPixels(4200));
    QListWidget* list = c.lstBalWindow;
    QObject::connect(list, &QListWidget::itemDoubleClicked, w,
                     [list, f = h.listDblClick](QListWidgetItem* item) { f(list->row(item)); });
    c.cmdSave = MakeButton(w, QStringLiteral("cmdSave"), QStringLiteral("&Save"), t.saveTip, h.save);
    c.escape = MakeButton(w, t.escName, QStringLiteral("Esc"), t.escTip, h.escape);
    // The cancel button: Esc presses it.
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), w), &QShortcut::activated, w,
                     h.escape);
    c.help = MakeButton(w, ArrayName(QStringLiteral("cmdMenu"), 1), QStringLiteral("?"),
                        QStringLiteral("Help"), h.help);
    c.date = MakeLabel(w, t.dateName, QString(), t.dateTip);
    c.date->setWordWrap(true);

    // Enter moves on as Tab does; the entry boxes show where the typing goes.
    const auto enterMovesOn = EnterMovesOn();
    QLineEdit* amount = c.txtCharge;
    QLineEdit* memo = c.txtDescription;
    const QColor left = t.leftText;
    events->attach(amount, {.gotFocus = [amount] { ShowEntryFocus(amount, true); },
                            .lostFocus =
                                [amount, left, f = h.amountLostFocus] {
                                    ShowEntryFocus(amount, false, left);
                                    f();
                                },
                            .keyPress = enterMovesOn});
    events->attach(memo, {.gotFocus = [memo] { ShowEntryFocus(memo, true); },
                          .lostFocus = [memo, left] { ShowEntryFocus(memo, false, left); },
                          .keyPress = enterMovesOn});
    if (t.enterInList)
        events->attach(list, {.keyPress = enterMovesOn});

    grid->addWidget(amountCaption, 0, 0);
    grid->addWidget(amount, 0, 1);
    grid->addWidget(c.cmdSave, 0, 2);
    grid->addWidget(memoCaption, 1, 0);
    grid->addWidget(memo, 1, 1);
    grid->addWidget(c.escape, 1, 2);
    grid->addWidget(list, 2, 0, 1, 3);
    grid->addWidget(c.date, 3, 0, 1, 2);
    grid->addWidget(c.help, 3, 2);
    QWidget::setTabOrder(amount, memo);
    QWidget::setTabOrder(memo, list);
    QWidget::setTabOrder(list, c.cmdSave);
    return c;
}

} // namespace bv
