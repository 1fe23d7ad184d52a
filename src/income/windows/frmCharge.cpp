#include "income/windows/frmCharge.h"

#include "core/values/legacy.h"
#include "core/data/lookups.h"
#include "core/windows/centring.h"
#include "core/windows/frmHelp.h"
#include "core/windows/incomedatelabel.h"
#include "core/windows/navigator.h"
#include "income/categories.h"
#include "income/charges.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace bv {

namespace {

const QString WindowName = QStringLiteral("frmCharge");

bool countsAsLeave(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

} // namespace

frmCharge::frmCharge(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("Post A Charge to An Account Ledger"));
    buildControls();
    followIncomeDate(ctx_, this, [this](const QDate& date, bool) {
        lblLabelDate->setText(QStringLiteral("The date of this charge will be ") +
                              incomeDateText(date) + QStringLiteral("."));
    });
}

void frmCharge::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(WindowName, [&ctx] {
        auto* w = new frmCharge(ctx);
        w->Form_Load();
        return w;
    });
}

void frmCharge::buildControls() {
    auto* grid = new QGridLayout(this);
    auto* amountCaption = new QLabel(QStringLiteral("Amount of Charge:"), this);
    txtCharge = new QLineEdit(this);
    txtCharge->setObjectName(QStringLiteral("txtCharge"));
    txtCharge->setToolTip(QStringLiteral(" Enter Amount Of Charge "));
    auto* memoCaption = new QLabel(QStringLiteral("Memo (<Tab> to bypass):"), this);
    txtDescription = new QLineEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setMaxLength(16);
    txtDescription->setToolTip(QStringLiteral(" Optional Memo "));
    lstBalWindow = new QListWidget(this);
    lstBalWindow->setObjectName(QStringLiteral("lstBalWindow"));
    lstBalWindow->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstBalWindow->setToolTip(QStringLiteral(" Double-Click The Category "));
    lstBalWindow->setMinimumHeight(twipsToPixels(2400));
    lstBalWindow->setMinimumWidth(300);
    connect(lstBalWindow, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lstBalWindow_DblClick(lstBalWindow->row(item)); });
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setToolTip(QStringLiteral(" Save The Charge "));
    cmdEscape = new QPushButton(QStringLiteral("Esc"), this);
    cmdEscape->setObjectName(QStringLiteral("cmdEscape"));
    cmdEscape->setToolTip(QStringLiteral("Close Window"));
    cmdEscape->setShortcut(QKeySequence(Qt::Key_Escape)); // the cancel button
    cmdMenu[1] = new QPushButton(QStringLiteral("?"), this);
    cmdMenu[1]->setObjectName(QStringLiteral("cmdMenu_1"));
    cmdMenu[1]->setToolTip(QStringLiteral("Help"));
    lblLabelDate = new QLabel(this);
    lblLabelDate->setObjectName(QStringLiteral("lblLabelDate"));
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdEscape, &QPushButton::clicked, this, [this] { cmdEscape_Click(); });
    connect(cmdMenu[1], &QPushButton::clicked, this, [this] { cmdMenu_Click(1); });

    grid->addWidget(amountCaption, 0, 0);
    grid->addWidget(txtCharge, 0, 1);
    grid->addWidget(memoCaption, 1, 0);
    grid->addWidget(txtDescription, 1, 1);
    grid->addWidget(lstBalWindow, 2, 0, 1, 3);
    grid->addWidget(lblLabelDate, 3, 0, 1, 3);
    grid->addWidget(cmdSave, 0, 2);
    grid->addWidget(cmdEscape, 1, 2);
    grid->addWidget(cmdMenu[1], 4, 2);
    for (QWidget* w : {static_cast<QWidget*>(txtCharge), static_cast<QWidget*>(txtDescription),
                       static_cast<QWidget*>(lstBalWindow)})
        w->installEventFilter(this);
    setTabOrder(txtCharge, txtDescription);
    setTabOrder(txtDescription, lstBalWindow);
    setTabOrder(lstBalWindow, cmdSave);
}

void frmCharge::Form_Load() {
    ProgramState& st = ctx_.state;
    if (ctx_.navigator)
        ctx_.navigator->unload(QStringLiteral("frmAR")); // its lists are rebuilt later
    const QString name =
        legacy::rtrim(ChargesFamily(st) ? st.files.FamilyRec.Name : st.files.StudentRec.Name);
    setWindowTitle(QStringLiteral("Post A Charge for ") + FirstNameFirst(name));
    resize(twipsToPixels(6600), twipsToPixels(4575));
    centreOnScreen(this, -310);
    FillCategoryList();
}

void frmCharge::FillCategoryList() {
    const CategoryLines lines = BuildCategoryLines(ctx_);
    lstBalWindow->clear();
    for (int n = 1; n <= 20; ++n)
        lstBalWindow->addItem(lines.lines[n]);
    lstBalWindow->setCurrentRow(-1);
    lstBalWindow->clearSelection();
    const IncomeCategories cats = ReadIncomeCategories(IncomeCategoryFilePath(ctx_.state));
    kinds_ = cats.kinds;
}

void frmCharge::lstBalWindow_DblClick(int row) {
    category_ = row + 1;
    if (row < 0)
        return;
    txtDescription->setFocus();
    if (legacy::Val(txtCharge->text()) != 0)
        return;
    if (auto proposed = ProposedCharge(kinds_[category_], AccountTuition(ctx_.state))) {
        txtCharge->setText(proposed->toFixed2());
        ChargeAmount = *proposed;
    }
}

void frmCharge::txtCharge_LostFocus() {
    ChargeAmount = Currency::fromLeadingNumber(txtCharge->text());
}

void frmCharge::cmdSave_Click() {
    // The amount as the box holds it now, even when the box still has the focus.
    txtCharge_LostFocus();
    lstBalWindow_DblClick(lstBalWindow->currentRow());
    const bool family = ChargesFamily(ctx_.state);
    const auto& balances =
        family ? ctx_.state.family.FamilyBalances : ctx_.state.student.StudentBalances;
    const QString line = category_ >= 1 ? lstBalWindow->item(category_ - 1)->text() : QString();
    const Currency balance = category_ >= 1 ? balances[category_] : Currency();
    if (ChargeRefused(category_, line, balance, ChargeAmount)) {
        showHelp();
        return;
    }
    if (!PostCharge(ctx_, category_, ChargeAmount, txtDescription->text()))
        return; // reported; the entries stay for another try
    FillCategoryList();
    category_ = 0;
    ChargeAmount = Currency();
    txtDescription->clear();
    txtCharge->clear();
    txtCharge->setFocus();
}

void frmCharge::showHelp() {
    frmHelp::showTopic(ctx_, 368, 384, QStringLiteral("Posting An Individual Charge"), 2600);
}

void frmCharge::cmdMenu_Click(int index) {
    if (index == 1)
        showHelp();
}

void frmCharge::cmdEscape_Click() {
    if (leaving_)
        return;
    leaving_ = true;
    ProgramState& st = ctx_.state;
    category_ = 0;
    hide();
    Navigator* nav = ctx_.navigator;
    if (nav) {
        if (st.handOver.CallerCode2 == QLatin1String("Ledger")) {
            // The ledger is made again from its files, so that it shows the new charges.
            const QString ledger = QStringLiteral("frmAcctLedger");
            nav->unload(ledger);
            if (QWidget* w = nav->window(ledger))
                w->show();
            st.handOver.CallerCode2.clear();
        } else {
            nav->returnToCaller(st.handOver.CallerCode == QLatin1String("S")
                                    ? QStringLiteral("S")
                                    : QStringLiteral("F"));
        }
        nav->unload(WindowName);
    }
}

void frmCharge::closeEvent(QCloseEvent* event) {
    event->ignore();
    cmdEscape_Click();
}

void frmCharge::setFocusColours(QLineEdit* box, bool focused) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, focused ? QColor(255, 255, 192) : QColor(Qt::white));
    p.setColor(QPalette::Text, focused ? QColor(Qt::red) : QColor(0, 100, 0));
    box->setPalette(p);
}

bool frmCharge::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (box)
            setFocusColours(box, true);
        break;
    case QEvent::FocusOut:
        if (box)
            setFocusColours(box, false);
        if (watched == txtCharge && countsAsLeave(static_cast<QFocusEvent*>(event)->reason()))
            txtCharge_LostFocus();
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            focusNextChild(); // Enter moves on as Tab does
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace bv
