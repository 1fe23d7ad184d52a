/*
 * Lets the user pick a printer font and a size for the current print job and leaves the result in
 * ctx.state.print. The constructor fills the boxes from that state, preferring Courier New and the
 * recommended size. cmdOk_Click writes the choice back and closes the window only when it passes
 * the checks, while cmdEsc_Click writes the defaults and marks the job as cancelled. Callers use
 * choose and read the outcome from the state, not from a return value.
 */
#include "core/windows/frmFonts.h"

#include "core/helptopics.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/frmHelp.h"
#include "namesfile/nameshelp.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

using platform::Buttons;
using platform::Icon;

frmFonts::frmFonts(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), ctx_(ctx) {
    setObjectName(QStringLiteral("frmFonts"));
    setWindowTitle(QStringLiteral("Select Font & Font Size (Points)"));
    setModal(true);
    const PrintState& p = ctx.state.print;

    // Opened with no print job (the lists' font item) there is nothing to recommend:
    // the line is left out rather than shown with an empty font and 0 points.
    const bool recommends = !p.SuggestedFontName.trimmed().isEmpty() && p.SuggestedFontSize > 0;
    lblRecommend = new QLabel(
        recommends ? QStringLiteral("Recommend: ") + p.SuggestedFontName + QStringLiteral("; ") +
                         PrintSupport::sizeText(p.SuggestedFontSize).trimmed() +
                         QStringLiteral(" point")
                   : QString(),
        this);
    lblRecommend->setObjectName(QStringLiteral("lblRecommend"));
    lblRecommend->setToolTip(QStringLiteral(" This Is What We Recommend For This Print Job "));
    if (!recommends)
        lblRecommend->hide();

    cboFont = new QComboBox(this);
    cboFont->setObjectName(QStringLiteral("cboFont"));
    cboFont->setEditable(true);
    cboFont->setInsertPolicy(QComboBox::NoInsert);
    // Sorted in a copy, so p.PrinterFonts keeps the printer's order and the last fallback below
    // takes the printer's first font, not the first by alphabet.
    QStringList fonts = p.PrinterFonts;
    fonts.sort(Qt::CaseInsensitive);
    cboFont->addItems(fonts);
    // Courier New as the printer prints it (its twin where it lacks it), else
    // the recommended font so, else the printer's first font.
    const PrintSupport print(ctx);
    QString shown = print.installedFontFor(QStringLiteral("Courier New"));
    // The recommendation may name several fonts joined by " or ": "Arial or Helvetica" is tried as
    // Arial, then as Helvetica. The first one found stays, because the later rounds do nothing
    // once shown is filled.
    for (const QString& recommended : p.SuggestedFontName.split(QStringLiteral(" or ")))
        if (shown.isEmpty())
            shown = print.installedFontFor(recommended.trimmed());
    // value(0) gives an empty name when the printer lists no fonts, where indexing would go out of
    // range.
    if (shown.isEmpty())
        shown = p.PrinterFonts.value(0);
    // A name that is not in the list is put in as typed text, which the editable box allows
    // without adding an entry.
    if (const int at = cboFont->findText(shown); at >= 0)
        cboFont->setCurrentIndex(at);
    else
        cboFont->setCurrentText(shown);

    cboSize = new QComboBox(this);
    cboSize->setObjectName(QStringLiteral("cboSize"));
    cboSize->setEditable(true);
    cboSize->setInsertPolicy(QComboBox::NoInsert);
    cboSize->addItems({QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                       QStringLiteral("8.5"), QStringLiteral("9"), QStringLiteral("10"),
                       QStringLiteral("12")});
    // At the recommended size, when it is one the box accepts; with nothing
    // recommended, at the size chosen now; otherwise empty.
    cboSize->setCurrentIndex(-1);
    const double offered = recommends ? p.SuggestedFontSize : p.PrintFontSize;
    // The same limits as in cmdOk_Click. An offer of 8.5 is picked from the list, 11 is not listed
    // and goes in as text, and 16 leaves the box empty.
    if (offered >= 6 && offered <= 14) {
        const QString size = PrintSupport::sizeText(offered);
        if (const int at = cboSize->findText(size); at >= 0)
            cboSize->setCurrentIndex(at);
        else
            cboSize->setCurrentText(size);
    }

    lblAdjust = new QLabel(
        QStringLiteral("Vertical Adjustment = ") + QString::number(p.VerticalAdjust) +
            QStringLiteral("   Horizontal Adjustment = ") + QString::number(p.HorizontalAdjust),
        this);
    lblAdjust->setObjectName(QStringLiteral("lblAdjust"));
    lblAdjust->setToolTip(
        QStringLiteral(" How To Change These To Move The Printing To The Right or "
                       "Left, Or Up or Down - Click Here "));
    // A label has no click signal, so eventFilter watches it and calls lblAdjust_Click.
    lblAdjust->installEventFilter(this);

    cmdOk = new QPushButton(QStringLiteral("O&k"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setToolTip(QStringLiteral(" Accept The Displayed Font & Font Size "));
    cmdOk->setAutoDefault(false);
    cmdOk->setDefault(true); // Return accepts the box
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    cmdEsc = new QPushButton(QStringLiteral("Esc"), this);
    cmdEsc->setObjectName(QStringLiteral("cmdEsc"));
    cmdEsc->setToolTip(QStringLiteral("Close Window"));
    // Without this the button would become the default while it has the focus, and Return would
    // press it instead of cmdOk. The same holds for cmdHelp.
    cmdEsc->setAutoDefault(false);
    connect(cmdEsc, &QPushButton::clicked, this, [this] { cmdEsc_Click(); });
    cmdHelp = new QPushButton(QStringLiteral("?"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setToolTip(QStringLiteral("Help"));
    cmdHelp->setAutoDefault(false);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Font"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Size"), this), 0, 1);
    grid->addWidget(cboFont, 1, 0);
    grid->addWidget(cboSize, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdEsc);
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblRecommend);
    layout->addLayout(grid);
    layout->addWidget(lblAdjust);
    layout->addLayout(buttons);
    // Its boxes take what comes in, typed or pasted, as every box does.
    new ControlEvents(this, ctx_);
}

void frmFonts::choose(AppContext& ctx) {
    frmFonts w(ctx);
    ctx.dialogs().execModal(&w);
}

// The base class comes first, because QDialog places a dialog not yet moved when it is shown, and
// that would undo the placing done here.
void frmFonts::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen(this, 1600);
}

void frmFonts::cmdOk_Click() {
    PrintState& p = ctx_.state.print;
    // The choice goes into the shared state before it is checked. After a refusal the refused
    // values stay there until the next O&k or Esc replaces them, and the window remains open.
    p.PrintFontName = cboFont->currentText();
    // A name the printer neither has nor prints in a twin gets a size the next
    // test refuses.
    const bool printable = p.PrinterFonts.contains(p.PrintFontName) ||
                           !PrintSupport(ctx_).installedFontFor(p.PrintFontName).isEmpty();
    // 4 lies below the lower limit, so an unknown font and a bad size share one refusal: an
    // unknown font at size 10 becomes 4 and fails. For a printable font 6 and 14 pass, while 5.5
    // and 14.5 fail.
    p.PrintFontSize = printable ? legacy::Val(cboSize->currentText()) : 4;
    if (p.PrintFontSize < 6 || p.PrintFontSize > 14) {
        ctx_.dialogs().beep();
        const QString& crlf = ctx_.state.CrLf;
        // The names-file program says how to choose.
        const QString how =
            ctx_.state.profile.namesFile()
                ? crlf + crlf +
                      QStringLiteral("You make a selection by clicking the appropriate font") +
                      crlf +
                      QStringLiteral("and font size in each list box.  When you do, it will "
                                     "become") +
                      crlf + QStringLiteral("highlighted (white on dark blue).")
                : QString();
        ctx_.dialogs().message(
            ctx_.state.profile.Word + QStringLiteral(" Print Format Problem"),
            QStringLiteral(" You must select a valid Font Name for your printer.") + crlf + crlf +
                QStringLiteral("The Font Size must be between 6 and 14.") + how,
            Icon::None, Buttons::OK);
        ctx_.dialogs().beep();
        return;
    }
    accept();
}

// Puts the default font and size into the state, replacing any values left by a refused
// cmdOk_Click. MsgAnswer 2 is what tells the caller of the cancel; cmdOk_Click does not set
// MsgAnswer itself.
void frmFonts::cmdEsc_Click() {
    PrintState& p = ctx_.state.print;
    p.PrintFontName = p.DefaultFontName;
    p.PrintFontSize = p.DefaultFontSize;
    p.MsgAnswer = 2;
    // Calls the base class directly, since this class's reject leads back here and would never
    // end.
    QDialog::reject();
}

// The Escape key and the closing of the window by its frame both arrive here, so they restore the
// defaults just as the button does.
void frmFonts::reject() {
    cmdEsc_Click();
}

void frmFonts::lblAdjust_Click() {
    ctx_.dialogs().message(QStringLiteral("Printer Adjustment"),
                           QStringLiteral("To adjust your printing vertically and/or horizontally, "
                                          "click Printer Adjustment in GoTo in most ") +
                               ctx_.state.profile.Word + QStringLiteral(" window menu bars"),
                           Icon::None, Buttons::OK);
}

void frmFonts::cmdHelp_Click() {
    // Each program has its own help file.
    const HelpTopic& topic = ctx_.state.profile.namesFile()
                                 ? nameshelp::SelectingPrinterFontsAndFontSizes
                                 : help::SelectingPrinterFontsAndFontSizes;
    // Opens modally on top of this window, so the font and size entered so far are still in the
    // boxes afterwards.
    frmHelp::showTopic(ctx_, topic);
}

bool frmFonts::eventFilter(QObject* watched, QEvent* event) {
    // Acts on the release of whichever mouse button was used, and returning true ends the event
    // there.
    if (watched == lblAdjust && event->type() == QEvent::MouseButtonRelease) {
        lblAdjust_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace bv
