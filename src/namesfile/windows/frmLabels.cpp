/*
 * Asks which labels to print and for which codes, then hands the answers to PrintContactLabels.
 * The choices live in the controls until cmdOk_Click reads them, while the font and the print
 * adjustments come from the shared print state. The Esc button, the Escape key and the close box
 * all leave through btnEsc_Click, which hides the window and emits closed() instead of closing it.
 */
#include "namesfile/windows/frmLabels.h"

#include "core/messages.h"
#include "core/printsupport.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/frmNudge.h"
#include "core/windows/windowtables.h"
#include "namesfile/nameshelp.h"
#include "namesfile/nameslabels.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bv::names {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

frmLabels::frmLabels(NamesContext& nc, QWidget* parent) : QWidget(parent), nc_(nc) {
    setObjectName(QStringLiteral("frmLabels"));
    setWindowTitle(QStringLiteral("Printing Labels"));
    auto* frame = new QGroupBox(QStringLiteral("   << Type of Labels >>   "), this);
    // The order matters: cmdOk_Click tells the label types apart by their index in optType, so a
    // caption moved here would print another type than it names. There must be a caption for each
    // button of optType.
    const char* captions[] = {"15/16\" Continuous Form", "1\" x 4\" Laser Labels",
                              "1 x 2 5/8 Laser / Inkjet"};
    auto* types = new QVBoxLayout(frame);
    for (std::size_t i = 0; i < optType.size(); ++i) {
        optType[i] = new QRadioButton(QLatin1String(captions[i]), frame);
        optType[i]->setObjectName(ArrayName(QStringLiteral("optType"), i));
        types->addWidget(optType[i]);
    }
    optType[0]->setToolTip(QStringLiteral(" For Older Dot Matrix Printers "));
    // The buttons share one parent, so Qt lets only one be checked at a time. Starting with one
    // checked means there is a type to print from the outset.
    optType[1]->setChecked(true);

    chkCodes = new QCheckBox(QStringLiteral("Codes"), this);
    chkCodes->setObjectName(QStringLiteral("chkCodes"));
    // clicked comes from the user's clicks, not from setChecked(); code that sets the box itself
    // must call chkCodes_Click to bring the text box into line.
    connect(chkCodes, &QCheckBox::clicked, this, [this] { chkCodes_Click(); });
    txtCodes = MakeTextBox(this, QStringLiteral("txtCodes"), QStringLiteral(" Enter The Code(s) "));
    txtCodes->setMaxLength(4);
    txtCodes->hide();
    auto* events = new ControlEvents(this, nc_.app);
    events->attach(txtCodes, {.gotFocus = [this] { setCodeBoxColours(true); },
                              .lostFocus = [this] { setCodeBoxColours(false); },
                              .keyPress = [this](int c) {
                                  // 13 is the Enter key: it moves the focus on to the next
                                  // control, as Tab does. Other keys return false.
                                  if (c != 13)
                                      return false;
                                  focusNextPrevChild(true);
                                  return true;
                              }});

    cmdOk = MakeButton(this, QStringLiteral("cmdOk"), QStringLiteral("O&k"),
                       QStringLiteral(" Accept Your Selections "), [this] { cmdOk_Click(); });
    cmdFonts = MakeButton(this, QStringLiteral("cmdFonts"), QStringLiteral("&Fonts"),
                          QStringLiteral(" Select Font / Font Size "), [this] { cmdFonts_Click(); });
    cmdNudge = MakeButton(this, QStringLiteral("cmdNudge"), QStringLiteral("&Print Adjust"),
                          QStringLiteral(" Adjust Printing "), [this] { cmdNudge_Click(); });
    cmdHelp = MakeButton(this, QStringLiteral("cmdHelp"), QStringLiteral("?"), QStringLiteral("Help"),
                         [this] { cmdHelp_Click(); });
    btnEsc = MakeButton(this, QStringLiteral("btnEsc"), QStringLiteral("Esc"),
                        QStringLiteral("Close Window"), [this] { btnEsc_Click(); });
    Label2 = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("Font Not Selected"),
                       QStringLiteral(" Click Here To Select Font / Font Size "));
    events->attach(Label2, {.click = [this] { cmdFonts_Click(); }});
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { btnEsc_Click(); });

    auto* codes = new QHBoxLayout;
    codes->addWidget(chkCodes);
    codes->addWidget(txtCodes);
    codes->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdOk, cmdFonts, cmdNudge, cmdHelp, btnEsc})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(codes);
    layout->addWidget(Label2);
    layout->addLayout(buttons);
    // Gives the box its unfocused look from the start, before any focus event has come.
    setCodeBoxColours(false);
    // The size must be settled before the window is centred.
    adjustSize();
    centreOnScreen(this);
}

void frmLabels::setCodeBoxColours(bool focused) {
    QPalette p = txtCodes->palette();
    // Both groups are set so that the colours stay the same when another window becomes active;
    // the Disabled group keeps its own.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Base, focused ? QColor(128, 0, 0) : QColor(Qt::white));
        p.setColor(group, QPalette::Text, focused ? QColor(Qt::white) : QColor(Qt::black));
    }
    txtCodes->setPalette(p);
}

void frmLabels::chkCodes_Click() {
    // Shown before it is given the focus, since a hidden box can not take the keyboard. Unchecking
    // empties the box, so codes typed earlier do not come back when it is checked again.
    txtCodes->setVisible(chkCodes->isChecked());
    if (chkCodes->isChecked()) {
        txtCodes->setFocus(Qt::OtherFocusReason);
    } else {
        txtCodes->clear();
    }
}

void frmLabels::cmdOk_Click() {
    AppContext& ctx = nc_.app;
    const QString crLf = ctx.state.CrLf;
    ctx.dialogs().beep();
    // PrintContactLabels gets an empty text when the box is not checked. A checked box with no
    // code would look just the same to it, so that case is turned away here.
    if (chkCodes->isChecked() && txtCodes->text().isEmpty()) {
        ctx.dialogs().message(QStringLiteral("Selection Problem"),
                              QStringLiteral("When you select the Codes Check Box,") + crLf +
                                  QStringLiteral("you must enter at least one code."));
        return;
    }
    const auto& p = ctx.state.print;
    // The last stop before printing: any answer but OK returns with the window still open and the
    // choices kept.
    if (ctx.dialogs().message(MessageSpec{
            QStringLiteral("Ready to Print Labels"),
            QStringLiteral("Brelvano is about to print labels based upon your Type of Labels "
                           "selection.") +
                crLf + crLf + QStringLiteral("Font: ") + p.PrintFontName +
                QStringLiteral("    Font Size: ") + PrintSupport::sizeText(p.PrintFontSize) + crLf +
                QStringLiteral("Vertical Adjustment: ") + PrintSupport::signedForm(p.VerticalAdjust) +
                crLf + QStringLiteral("Horizontal Adjustment: ") +
                PrintSupport::signedForm(p.HorizontalAdjust) + crLf + crLf +
                QStringLiteral("Make sure that your printer is ON and that the labels are positioned "
                               "correctly."),
            Icon::None, Buttons::OKCancel, 2}) != Answer::OK) {
        ctx.dialogs().beep();
        return;
    }
    // Button 1 needs no test, as its type is the starting value. With button 2 checked, the first
    // test fails and the second sets OneByTwoFiveEighths.
    LabelKind kind = LabelKind::OneByFour;
    if (optType[0]->isChecked())
        kind = LabelKind::Continuous;
    else if (optType[2]->isChecked())
        kind = LabelKind::OneByTwoFiveEighths;
    PrintContactLabels(nc_, kind, chkCodes->isChecked() ? txtCodes->text() : QString());
}

void frmLabels::cmdFonts_Click() {
    // Set first, so that the job id is already in the shared state when PrepareFont runs.
    nc_.state().print.PrintJobId = 20;
    PrintSupport print(nc_.app);
    // The label only informs the user: cmdOk_Click does not look at it and shows whatever font the
    // print state holds.
    if (print.PrepareFont(QStringLiteral("Courier New"), 10))
        Label2->setText(QStringLiteral("Font Selected!"));
}

void frmLabels::cmdNudge_Click() {
    frmNudge::open(nc_.app, this, QStringLiteral("L"));
}

void frmLabels::cmdHelp_Click() {
    ShowHelpTopic(nc_.app, nameshelp::MailingLabels, 2200);
}

void frmLabels::btnEsc_Click() {
    if (closing_)
        return;
    // Set before anything else, so a second Escape or a close that arrives meanwhile does not emit
    // closed() again. CallerCode is filled in before the signal, because a directly connected slot
    // runs inside the emit and may read it.
    closing_ = true;
    nc_.state().handOver.CallerCode = QStringLiteral("M");
    hide();
    emit closed();
}

void frmLabels::closeEvent(QCloseEvent* event) {
    // The first close from the close box is refused and turned into btnEsc_Click, so the window is
    // hidden but still exists. A close() that comes after that finds closing_ set and is accepted.
    if (!closing_) {
        event->ignore();
        btnEsc_Click();
        return;
    }
    event->accept();
}

} // namespace bv::names
