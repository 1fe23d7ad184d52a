/*
 * Builds the non-student income window and connects it to its handlers. The constructor creates
 * the event hub before the controls, because the list and the date label are attached to it. The
 * left column holds the categories with their two entry boxes and buttons, the right column the
 * income date. No resting state is set here: Form_Load does that once the controls and menus
 * exist, hiding the edit fields and disabling the list.
 */
#include "core/windows/controlevents.h"
#include "core/windows/incomedatelabel.h"
#include "core/windows/twips.h"
#include "income/windows/frmNonStudent.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bv {

frmNonStudent::frmNonStudent(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmNonStudent"));
    setWindowTitle(QStringLiteral("Non Student Income"));
    events_ = new ControlEvents(this, ctx_);
    buildControls();
    buildMenus();
}

void frmNonStudent::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* outer = new QHBoxLayout(central);
    auto* left = new QVBoxLayout;

    lblLabel[0] = MakeLabel(central, ArrayName(QStringLiteral("lblLabel"), 0),
                            QStringLiteral("Double Click Category"));
    lst1 = MakeList(central, QStringLiteral("lst1"));
    lst1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lst1->setMinimumWidth(twipsToPixels(3600));
    // Ten lines and one spare in the list's own font, which is why the fixed-width font is set
    // first.
    lst1->setMinimumHeight(QFontMetrics(lst1->font()).lineSpacing() * 11); // all ten at once
    connect(lst1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lst1_DblClick(lst1->row(item)); });
    // Choosing by keyboard takes the same path as a double click. It passes the current row, which
    // may be -1; lst1_DblClick turns that away.
    events_->attach(lst1, {.choose = [this] { lst1_DblClick(lst1->currentRow()); }});
    left->addWidget(lblLabel[0]);
    left->addWidget(lst1);

    const char* captions[2] = {"Category Name", "Tax Rate"};
    const char* tips[2] = {" Enter A Category Name - Suggest UPPER Case ",
                           " Enter 0 For Non-Taxable or A Decimal Taxable Rate "};
    // Limits in characters for name and rate. A rate typed as 0.08875 has seven and just fits; one
    // more decimal is not accepted.
    const int lengths[2] = {9, 7};
    auto* fields = new QGridLayout;
    for (std::size_t i = 0; i < 2; ++i) {
        // Label i + 1 goes above box i, in the same grid column, because label 0 is already in use
        // over the list.
        lblLabel[i + 1] = MakeLabel(central, ArrayName(QStringLiteral("lblLabel"), i + 1),
                                    QString::fromLatin1(captions[i]));
        txtTextBox[i] = MakeTextBox(central, ArrayName(QStringLiteral("txtTextBox"), i),
                                    QString::fromLatin1(tips[i]));
        txtTextBox[i]->setMaxLength(lengths[i]);
        fields->addWidget(lblLabel[i + 1], 0, static_cast<int>(i));
        fields->addWidget(txtTextBox[i], 1, static_cast<int>(i));
    }
    left->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    cmdSave = MakeButton(central, QStringLiteral("cmdSave"), QStringLiteral("&Save"), {},
                         [this] { cmdSave_Click(); });
    btnEsc = MakeButton(central, QStringLiteral("btnEsc"), QStringLiteral("Esc"), {},
                        [this] { btnEsc_Click(); });
    // As a window shortcut, Escape works from the list and the entry boxes too, and ends in the
    // same handler as the button.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { btnEsc_Click(); });
    buttons->addWidget(cmdSave);
    buttons->addStretch();
    buttons->addWidget(btnEsc);
    left->addLayout(buttons);
    outer->addLayout(left);

    auto* right = new QVBoxLayout;
    lblIncDate = MakeLabel(central, QStringLiteral("lblIncDate"), QString(),
                           QStringLiteral(" Double-Click To Set Income Date "));
    lblIncDate->setAlignment(Qt::AlignCenter);
    // showIncomeDate empties this label when the income date is today. The minimum size, about
    // 1.04 by 0.42 inches at 1440 twips to the inch, keeps an area there to double-click; without
    // it the blank label could shrink until there was nothing to hit.
    lblIncDate->setMinimumSize(twipsToPixels(1500), twipsToPixels(600));
    // QLabel has no signal for a double click, so it is caught through the event hub.
    events_->attach(lblIncDate, {.dblClick = [this] { lblIncDate_DblClick(); }});
    right->addWidget(lblIncDate);
    right->addStretch();
    outer->addLayout(right);
    // Placed after the label is made, because the callback writes to lblIncDate. From then on a
    // date set from the menu or by double click reaches the label by this route, not from the
    // handler that asked for it.
    followIncomeDate(ctx_, this,
                     [this](const QDate& date, bool isToday) { showIncomeDate(date, isToday); });
}

// The first row is the menu itself and has no handler; the others name it as their parent.
// Disabling mnuOptions, as mnuCreate_Click does, therefore closes off the whole set at once.
void frmNonStudent::buildMenus() {
    const std::vector<MenuRow> rows{
        {"mnuOptions", "", "&Options"},
        {"mnuCreate", "mnuOptions", "&Create / Change Category", "",
         [this] { mnuCreate_Click(); }},
        {"mnuEnterPay", "mnuOptions", "Enter A &New Payment", "Ctrl+N",
         [this] { mnuEnterPay_Click(); }},
        {"mnuChangePay", "mnuOptions", "C&hange / Void A Payment", "",
         [this] { mnuChangePay_Click(); }},
        {"mnuPostingDate", "mnuOptions", "Income / Ledger Posting &Date", "Ctrl+D",
         [this] { mnuPostingDate_Click(); }},
    };
    // No row in the table is a help entry, so an empty help function is enough here.
    menus_ = BuildMenus(menuBar(), rows, ShowHelpFn{});
    mnuOptions = menus_.menu(QStringLiteral("mnuOptions"));
}

} // namespace bv
