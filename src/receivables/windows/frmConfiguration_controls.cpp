/*
 * Builds the window's controls and wires them to the handlers of frmConfiguration. The constructor
 * creates events_ and then calls buildControls, which lays out, from top to bottom, the tab bar,
 * five frames sharing one area, the stay-in-effect label and the Esc button. Clicks reach the
 * handlers through lambdas that capture this, and the text boxes get their focus colours through
 * events_. Nothing here reads the current settings: Form_Load has to be called afterwards to fill
 * the boxes and the state-dependent labels and to leave one frame visible.
 */
#include "core/windows/controlevents.h"
#include "core/windows/windowtables.h"
#include "receivables/windows/frmConfiguration.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QVBoxLayout>

namespace bv {

namespace {

// The focus colours of the window's text boxes: light yellow with red text while
// entered, white with dark green text when left; the due date red with white text.
void showFocus(QLineEdit* box, bool focused, bool dueDate) {
    // Works on a copy of the palette, so roles other than Base and Text keep their colours, and
    // the box changes only at setPalette.
    QPalette p = box->palette();
    if (dueDate) {
        p.setColor(QPalette::Base, focused ? QColor(255, 0, 0) : QColor(Qt::white));
        p.setColor(QPalette::Text, focused ? QColor(Qt::white) : QColor(0, 64, 0));
    } else {
        p.setColor(QPalette::Base, focused ? QColor(255, 255, 128) : QColor(Qt::white));
        p.setColor(QPalette::Text, focused ? QColor(Qt::red) : QColor(0, 64, 0));
    }
    box->setPalette(p);
}

// Wrapping lets long sentences break within the frame instead of forcing the window wider. The
// text can be left out for labels filled later, such as lblPleaseReturn1 and lblStayInEffect.
QLabel* wrapped(QWidget* parent, const QString& name, const QString& text = {}) {
    QLabel* l = MakeLabel(parent, name, text);
    l->setWordWrap(true);
    return l;
}

} // namespace

// Qt::Window keeps this a window of its own even when a parent is given. ctx is held by reference
// and must outlive the window; closed may be empty, as it is tested before each call.
frmConfiguration::frmConfiguration(AppContext& ctx, std::function<void()> closed, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx_(ctx), closed_(std::move(closed)) {
    setObjectName(QStringLiteral("frmConfiguration"));
    // Closing deletes the object, so it has to be created with new and its pointer must not be
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Statement Configuration"));
    // Must exist before buildControls, which attaches the text boxes to it.
    events_ = new ControlEvents(this, ctx_);
    buildControls();
}

void frmConfiguration::buildControls() {
    auto* outer = new QVBoxLayout(this);
    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    for (const char* caption : {"Due Date", "\"Please Return . . .\" line", "Previous Date/Balance",
                                "Your Return Address", "Statement Date"})
        TabStrip1->addTab(QString::fromLatin1(caption));
    // The bar counts from 0 and the handler from 1, so index 0 becomes tab 1. A click beside the
    // tabs gives -1, which becomes 0 and is rejected there. Unlike currentChanged, tabBarClicked
    // is not emitted by setCurrentIndex, so Form_Load and the handler can move the bar without
    // calling the handler again.
    connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int i) { TabStrip1_Click(i + 1); });
    outer->addWidget(TabStrip1);

    auto* client = new QWidget(this);
    auto* stack = new QVBoxLayout(client);
    stack->setContentsMargins(0, 0, 0, 0);
    // Slots 1 to 5 match the tab numbers and slot 0 stays null. All five frames sit in one layout,
    // where hidden widgets take no room, so the visible frame gets the whole area.
    for (std::size_t n = 1; n <= 5; ++n) {
        FrameAR[n] = new QFrame(client);
        FrameAR[n]->setObjectName(ArrayName(QStringLiteral("FrameAR"), n));
        FrameAR[n]->setFrameShape(QFrame::StyledPanel);
        stack->addWidget(FrameAR[n]);
    }
    outer->addWidget(client, 1);

    // 1: due date.
    {
        auto* g = new QVBoxLayout(FrameAR[1]);
        g->addWidget(wrapped(FrameAR[1], QStringLiteral("lblDueDate1"),
                             QStringLiteral("The Current Due Date that will appear on your "
                                            "statements is:")));
        txtDueDate = MakeTextBox(FrameAR[1], QStringLiteral("txtDueDate"));
        // A date written like Sep 01 2009 just fits in 11 characters; the limit also cuts text set
        // from code.
        txtDueDate->setMaxLength(11);
        g->addWidget(txtDueDate);
        g->addWidget(wrapped(FrameAR[1], QStringLiteral("lblDueDate2"),
                             QStringLiteral("Enter a New Due Date, or click Cancel for No Due Date "
                                            "(The default is No Due Date.)")));
        auto* row = new QHBoxLayout;
        // The same Alt keys recur on several pages. They do not clash, because Qt ignores the
        // shortcuts of hidden buttons and one page shows at a time.
        cmdOkDueDate = MakeButton(FrameAR[1], QStringLiteral("cmdOkDueDate"), QStringLiteral("O&k"),
                                  {}, [this] { cmdOkDueDate_Click(); });
        Command2 = MakeButton(FrameAR[1], QStringLiteral("Command2"), QStringLiteral("&Cancel"), {},
                              [this] { Command2_Click(); });
        row->addWidget(cmdOkDueDate);
        row->addWidget(Command2);
        row->addStretch();
        g->addLayout(row);
        g->addStretch();
    }
    // 2: please-return line.
    {
        auto* g = new QVBoxLayout(FrameAR[2]);
        lblPleaseReturn1 = wrapped(FrameAR[2], QStringLiteral("lblPleaseReturn1"));
        lblPleaseReturn2 = wrapped(FrameAR[2], QStringLiteral("lblPleaseReturn2"));
        g->addWidget(lblPleaseReturn1);
        g->addWidget(lblPleaseReturn2);
        auto* row = new QHBoxLayout;
        cmdYesPleaseReturn = MakeButton(FrameAR[2], QStringLiteral("cmdYesPleaseReturn"),
                                        QStringLiteral("&Yes"), {},
                                        [this] { cmdYesPleaseReturn_Click(); });
        cmdNoPleaseReturn = MakeButton(FrameAR[2], QStringLiteral("cmdNoPleaseReturn"),
                                       QStringLiteral("&No"), {},
                                       [this] { cmdNoPleaseReturn_Click(); });
        row->addWidget(cmdYesPleaseReturn);
        row->addWidget(cmdNoPleaseReturn);
        row->addStretch();
        g->addLayout(row);
        g->addStretch();
    }
    // 3: previous-statement line.
    {
        auto* g = new QVBoxLayout(FrameAR[3]);
        lblPreviousDate = wrapped(FrameAR[3], QStringLiteral("lblPreviousDate"));
        lblPreviousDate3 = wrapped(FrameAR[3], QStringLiteral("lblPreviousDate3"));
        g->addWidget(lblPreviousDate);
        g->addWidget(lblPreviousDate3);
        auto* row = new QHBoxLayout;
        cmdYesPreviousDate = MakeButton(FrameAR[3], QStringLiteral("cmdYesPreviousDate"),
                                        QStringLiteral("&Yes"), {},
                                        [this] { cmdYesPreviousDate_Click(); });
        cmdNoPreviousDate = MakeButton(FrameAR[3], QStringLiteral("cmdNoPreviousDate"),
                                       QStringLiteral("&No"), {},
                                       [this] { cmdNoPreviousDate_Click(); });
        row->addWidget(cmdYesPreviousDate);
        row->addWidget(cmdNoPreviousDate);
        row->addStretch();
        g->addLayout(row);
        g->addStretch();
    }
    // 4: return address.
    {
        auto* g = new QGridLayout(FrameAR[4]);
        const QString addressTip =
            QStringLiteral(" Enter Your Address OR Leave Blank For No Return Address ");
        txtReturnAddress1 = MakeTextBox(FrameAR[4], QStringLiteral("txtReturnAddress1"), addressTip);
        txtReturnAddress2 = MakeTextBox(FrameAR[4], QStringLiteral("txtReturnAddress2"), addressTip);
        txtReturnAddress3 = MakeTextBox(FrameAR[4], QStringLiteral("txtReturnAddress3"),
                                        QStringLiteral(" Telephone Number(s) To Appear On "
                                                       "Statements "));
        txtReturnAddress1->setMaxLength(ReturnAddressRecord::FieldWidth);
        txtReturnAddress2->setMaxLength(ReturnAddressRecord::FieldWidth);
        // This limit is a literal of its own and does not follow FieldWidth, to which
        // Command3_Click cuts all three entries.
        txtReturnAddress3->setMaxLength(28);
        g->addWidget(MakeLabel(FrameAR[4], QStringLiteral("lblReturnAddress1"),
                               QStringLiteral("Return Address Line 1:")),
                     0, 0);
        g->addWidget(txtReturnAddress1, 0, 1);
        g->addWidget(MakeLabel(FrameAR[4], QStringLiteral("lblReturnAddress2"),
                               QStringLiteral("Return Address Line 2:")),
                     1, 0);
        g->addWidget(txtReturnAddress2, 1, 1);
        g->addWidget(MakeLabel(FrameAR[4], QStringLiteral("lblReturnAddress3"),
                               QStringLiteral("Telephone Contact:")),
                     2, 0);
        g->addWidget(txtReturnAddress3, 2, 1);
        g->addWidget(wrapped(FrameAR[4], QStringLiteral("lblReturnAddress4"),
                             QStringLiteral("These will be printed on your statements.  If Line 1 "
                                            "is blank, nothing will be printed.")),
                     3, 0, 1, 2);
        Command3 = MakeButton(FrameAR[4], QStringLiteral("Command3"), QStringLiteral("O&k"),
                              QStringLiteral(" Accept & Save The Entries "),
                              [this] { Command3_Click(); });
        g->addWidget(Command3, 4, 0);
        // The empty row 5 takes the spare height, so rows 0 to 4 stay together at the top.
        g->setRowStretch(5, 1);
    }
    // 5: statement date.
    {
        auto* g = new QVBoxLayout(FrameAR[5]);
        g->addWidget(MakeLabel(FrameAR[5], QStringLiteral("lblStatementDate1"),
                               QStringLiteral("Statements will be Dated:")));
        txtStatementDate = MakeTextBox(FrameAR[5], QStringLiteral("txtStatementDate"));
        g->addWidget(txtStatementDate);
        cmdStatementDateOK = MakeButton(FrameAR[5], QStringLiteral("cmdStatementDateOK"),
                                        QStringLiteral("O&k"), {},
                                        [this] { cmdStatementDateOK_Click(); });
        auto* row = new QHBoxLayout;
        row->addWidget(cmdStatementDateOK);
        row->addStretch();
        g->addLayout(row);
        g->addStretch();
    }

    // Runs after all pages are built, since the list copies the pointers as they stand now. The
    // lambdas capture box and due by value because both are gone once the loop moves on, while the
    // focus events come later.
    for (QLineEdit* box : {txtDueDate, txtReturnAddress1, txtReturnAddress2, txtReturnAddress3,
                           txtStatementDate}) {
        const bool due = box == txtDueDate;
        events_->attach(box, {.gotFocus = [box, due] { showFocus(box, true, due); },
                              .lostFocus = [box, due] { showFocus(box, false, due); }});
    }

    // A child of the window rather than of a frame, so it stays visible on every tab while
    // showStayInEffect changes its text.
    lblStayInEffect = wrapped(this, QStringLiteral("lblStayInEffect"));
    outer->addWidget(lblStayInEffect);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    cmdEsc = MakeButton(this, QStringLiteral("cmdEsc"), QStringLiteral("Esc"),
                        QStringLiteral("Close Window"), [this] { cmdEsc_Click(); });
    bottom->addWidget(cmdEsc);
    outer->addLayout(bottom);
    // A plain QWidget does not close on Escape as a QDialog does, so the key needs its own
    // shortcut. It shares cmdEsc_Click with the button, where leaving_ makes a repeated call
    // harmless.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { cmdEsc_Click(); });
}

} // namespace bv
