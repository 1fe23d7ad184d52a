/*
 * Shows a recital ticket as a card whose lines can be edited, and prints numbered copies of it.
 * Six labels hold the wording: a click copies a line into the one edit box, and leaving the box
 * writes it back. Saving, loading and printing all work on the labels. Printing starts in
 * cmdCommand_Click, which settles the font and the number of tickets, and goes on in PrintTickets,
 * which lays them out three to a laser sheet or one after another on a continuous form. The font
 * passes between them in the shared print state.
 */
#include "recital/windows/frmTickets.h"

#include "core/files/datafileopener.h"
#include "core/helptopics.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "core/windows/windowtables.h"
#include "core/windows/entryboxes.h"
#include "recital/recitalfiles.h"
#include "recital/recitalreports.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace bv {

namespace {

// Ticket lines are numbered 1 to 6, and slot 0 of the arrays is left unused. The lists for file
// and printer start at 0 instead, so line i of the card is entry i - 1 there.
constexpr int FirstTicket = 1, LastTicket = 6;

// Top of each ticket line on the card (line 5 stands at the left).
constexpr std::array<int, 7> LineTops{0, 600, 1560, 2160, 2640, 3480, 3120};

const QString EditColours = QStringLiteral("QLineEdit { background-color: #FF0000; color: #FFFFFF; }");

} // namespace

// The window has no Qt parent and deletes itself on closing, so it has to be created with new, and
// a pointer to it is no longer valid once it has closed. The opener is kept only so that it can be
// enabled again at the end.
frmTickets::frmTickets(AppContext& ctx, QWidget* opener)
    : QMainWindow(nullptr), ctx_(ctx), opener_(opener) {
    setObjectName(QStringLiteral("frmTickets"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowTitle(QStringLiteral("Print Recital Tickets"));
    buildControls();
    // The size is set first, as centring depends on it.
    resizeInTwips(this, 9600, 5200);
    centreOnScreen(this);
}

void frmTickets::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // Made before the controls, because the labels and boxes below are attached to it as they are
    // created.
    events_ = new ControlEvents(this, ctx_);

    auto* heading = MakeLabel(central, "Label4", QStringLiteral("Ticket measures 3\" x 5\""));
    heading->setGeometry(rectInTwips(360, 200, 5775, 260));
    // The ticket labels are siblings of this frame, not its children. The frame comes first so
    // that they lie above it, and their positions are counted from the window, not from the card.
    auto* card = new QFrame(central);
    card->setObjectName(QStringLiteral("picTicket"));
    card->setFrameShape(QFrame::Box);
    card->setStyleSheet(QStringLiteral("QFrame#picTicket { background-color: #F0F0F0; }"));
    card->setGeometry(rectInTwips(360, 480, 5775, 3375));

    const QString samples[] = {QString(),
                               ctx_.state.config.SchoolName.trimmed(),
                               QStringLiteral("Here is the Title of Your Recital"),
                               QStringLiteral("Friday Evening, May 26, 2006 - 7:30PM"),
                               QStringLiteral("Memorial Auditorium, 200 Main Street"),
                               QStringLiteral("No. A-200"),
                               QStringLiteral("Donation - $5.00")};
    for (int i = FirstTicket; i <= LastTicket; ++i) {
        auto* l = MakeLabel(central, QStringLiteral("lblTicket(%1)").arg(i), samples[i]);
        if (i == 5) {
            l->setGeometry(rectInTwips(480, LineTops[std::size_t(i)], 1215, 260));
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        } else {
            l->setGeometry(rectInTwips(480, LineTops[std::size_t(i)], 5535, 300));
            l->setAlignment(Qt::AlignCenter);
        }
        // The title shows in bold italics, as it does on the printed ticket.
        if (i == 2) {
            QFont f = l->font();
            f.setBold(true);
            f.setItalic(true);
            l->setFont(f);
        }
        // The index is captured by value, so each label reports its own line when clicked.
        events_->attach(l, ControlHandlers{.click = [this, i] { lblTicket_Click(i); }});
        lblTicket[std::size_t(i)] = l;
    }
    // This word is not one of the six lines: it has no click handler, isn't saved with the copy,
    // and is printed as a fixed text.
    lblPresents = MakeLabel(central, "lblPresents", QStringLiteral("presents"));
    lblPresents->setGeometry(rectInTwips(480, 1080, 5535, 300));
    lblPresents->setAlignment(Qt::AlignCenter);

    // One box serves all six lines. It stays hidden until a label is clicked.
    txtCopy = MakeTextBox(central, "txtCopy");
    txtCopy->setGeometry(rectInTwips(360, 3960, 5775, 300));
    txtCopy->setStyleSheet(EditColours);
    txtCopy->hide();
    // Enter (13) only moves the focus on; the loss of focus that follows stores the text, so Enter
    // and a click into another field end an edit in the same way. Returning true reports the key
    // as dealt with.
    events_->attach(txtCopy, ControlHandlers{.lostFocus = [this] { txtCopy_LostFocus(); },
                                             .keyPress = [this](int c) {
                                                 if (c != 13)
                                                     return false;
                                                 focusNextChild();
                                                 return true;
                                             }});

    auto* frame = new QGroupBox(QStringLiteral("       < < Tickets > >     "), central);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(rectInTwips(6360, 360, 3000, 3600));
    optType[1] = new QRadioButton(QStringLiteral("3\" x 5\" &Continuous Form"), frame);
    optType[1]->setObjectName(QStringLiteral("optType(1)"));
    optType[1]->setGeometry(rectInTwips(120, 300, 2760, 300));
    optType[2] = new QRadioButton(QStringLiteral("3\" x 5\" &Laser Cards"), frame);
    optType[2]->setObjectName(QStringLiteral("optType(2)"));
    optType[2]->setGeometry(rectInTwips(120, 660, 2760, 300));
    // Checked before the toggled signal is connected. The handler reaches for the Test and Print
    // buttons, which are created further down, so it must not run yet.
    optType[2]->setChecked(true);
    for (int i : {1, 2})
        connect(optType[std::size_t(i)], &QRadioButton::toggled, this, [this] {
            for (QPushButton* b : cmdCommand)
                b->setEnabled(true);
        });

    auto* l1 = MakeLabel(frame, "Label1", QStringLiteral("No. of Tickets: "));
    l1->setGeometry(rectInTwips(120, 1140, 1600, 300));
    txtNumberOfTickets = MakeTextBox(frame, "txtNumberOfTickets");
    txtNumberOfTickets->setGeometry(rectInTwips(1800, 1140, 900, 300));
    // Five characters allow up to 99999, the same limit that cmdCommand_Click puts on the count.
    txtNumberOfTickets->setMaxLength(5);
    txtNumberOfTickets->setText(QStringLiteral("4"));
    auto* l2 = MakeLabel(frame, "Label2", QStringLiteral("Starting Number: "));
    l2->setGeometry(rectInTwips(120, 1560, 1600, 300));
    txtStartingNumber = MakeTextBox(frame, "txtStartingNumber");
    txtStartingNumber->setGeometry(rectInTwips(1800, 1560, 900, 300));
    txtStartingNumber->setMaxLength(4);
    txtStartingNumber->setText(QStringLiteral("1"));
    for (QLineEdit* f : {txtNumberOfTickets, txtStartingNumber}) {
        // A count and a number: a paste is taken only when it is a number.
        events_->attach(f, NumberBox(ctx_, windowTitle(),
                                     {.gotFocus = [this, f] { numberColours(f, true); },
                                      .lostFocus = [this, f] { numberColours(f, false); },
                                      .keyPress = [this](int c) {
                                          if (c != 13)
                                              return false;
                                          focusNextChild();
                                          return true;
                                      }}));
        // Gives the box its resting colours from the start; without this they would first appear
        // after it had been entered and left.
        numberColours(f, false);
    }

    cmdCommand[0] = MakeButton(frame, "cmdCommand(0)", QStringLiteral("&Test"),
                               QStringLiteral(" Print A Test "), [this] { cmdCommand_Click(0); });
    cmdCommand[0]->setGeometry(rectInTwips(120, 2100, 1300, 420));
    cmdCommand[1] = MakeButton(frame, "cmdCommand(1)", QStringLiteral("&Print"),
                               QStringLiteral(" Start The Printing "),
                               [this] { cmdCommand_Click(1); });
    cmdCommand[1]->setGeometry(rectInTwips(1560, 2100, 1300, 420));
    cmdEsc = MakeButton(frame, "cmdEsc", QStringLiteral("Esc"), QStringLiteral("Close Window"),
                        [this] { cmdEsc_Click(); });
    cmdEsc->setGeometry(rectInTwips(840, 2700, 1300, 420));
    // Lets the Escape key do the same as the Esc button from wherever the focus is in the window.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdEsc_Click(); });

    // The second field of a row names the menu it belongs to; the empty one marks mnuOptions as a
    // menu of the bar itself.
    const std::vector<MenuRow> rows{
        {"mnuOptions", "", "&Options"},
        {"mnuFont", "mnuOptions", "&Font Selection", "Ctrl+F", [this] { mnuFont_Click(); }},
        {"mnuLoadCopy", "mnuOptions", "&Load Copy", "", [this] { mnuLoadCopy_Click(); }},
        {"mnuSaveCopy", "mnuOptions", "&Save Copy", "Ctrl+S", [this] { mnuSaveCopy_Click(); }},
        {"mnuHelp", "mnuOptions", "&Help", "F1", [this] { mnuHelp_Click(); }},
    };
    BuildMenus(menuBar(), rows);
}

void frmTickets::numberColours(QLineEdit* field, bool focused) {
    field->setStyleSheet(focused ? EditColours
                                 : QStringLiteral("QLineEdit { background-color: #FFFFFF; color: "
                                                  "#004000; }"));
}

// Gathers the wording from the labels, trimmed, in line order. Both saving and printing take it
// from here, so an edit counts only once it has been written back to its label.
QStringList frmTickets::ticketLines() const {
    QStringList lines;
    for (int i = FirstTicket; i <= LastTicket; ++i)
        lines << lblTicket[std::size_t(i)]->text().trimmed();
    return lines;
}

void frmTickets::lblTicket_Click(int index) {
    // Remembers which line is in the box, so that txtCopy_LostFocus knows where to put the text.
    editing_ = index;
    txtCopy->setText(lblTicket[std::size_t(index)]->text());
    txtCopy->show();
    txtCopy->setFocus(Qt::OtherFocusReason);
}

void frmTickets::txtCopy_LostFocus() {
    // A value of 0 means that no line is being edited, and then no label is touched.
    if (editing_ >= FirstTicket && editing_ <= LastTicket)
        lblTicket[std::size_t(editing_)]->setText(txtCopy->text().trimmed());
    // Reset before the box is hidden, so that a further loss of focus finds no line to write to.
    editing_ = 0;
    txtCopy->hide();
}

void frmTickets::mnuFont_Click() {
    PrintState& p = ctx_.state.print;
    // The job number is set before the font is prepared, in the same order as in cmdCommand_Click.
    p.PrintJobId = printjob::RecitalTickets;
    PrintSupport print(ctx_);
    print.PrepareFont(QStringLiteral("Courier  or  Courier New"), 12);
}

void frmTickets::mnuLoadCopy_Click() {
    const QString folder = ctx_.state.folders.YearStudioFolder;
    if (const auto lines = recital::ReadTicketLines(folder)) {
        // Fills all six labels. If the file has fewer lines, value gives an empty text for the
        // rest, so nothing of the earlier wording remains.
        for (int i = FirstTicket; i <= LastTicket; ++i)
            lblTicket[std::size_t(i)]->setText(lines->value(i - 1));
        return;
    }
    // A missing file is made empty, as the copy's first loading did.
    if (!QFile::exists(recital::TicketPath(folder))) {
        // Opening for writing alone creates the file but would also empty one that is there, which
        // is why the test for its existence comes first.
        QFile f(recital::TicketPath(folder));
        OpenDataFile(f, QIODevice::WriteOnly);
    }
    // Also reached when the file exists but no copy could be read from it.
    DataEntryProblem(ctx_, QStringLiteral("There is no copy saved."));
}

void frmTickets::mnuSaveCopy_Click() {
    QString error;
    if (!recital::WriteTicketLines(ctx_.state.folders.YearStudioFolder, ticketLines(), &error))
        DataEntryProblem(ctx_, QStringLiteral("The copy could not be saved. ") + error);
}

void frmTickets::mnuHelp_Click() {
    ShowHelpTopic(ctx_, help::PrintingYourRecitalTickets);
}

// Button 0 prints a test of four tickets, button 1 the number entered. Either way the font is
// settled first and the user confirms, so a cancel at any step prints nothing.
void frmTickets::cmdCommand_Click(int index) {
    PrintState& p = ctx_.state.print;
    p.PrintJobId = printjob::RecitalTickets;
    {
        // The block ends this print helper before PrintTickets makes its own; the chosen font
        // lives on in the shared print state.
        PrintSupport print(ctx_);
        if (!print.PrepareFont(QStringLiteral("Courier  or  Courier New"), 12))
            return;
    }
    int count = 4;
    if (index == 1) {
        // Read wide: a count past the 16-bit numbers is still a count.
        const double n = legacy::Val(txtNumberOfTickets->text());
        // An entry of 0 or 0.5 is refused here.
        if (n < 1) {
            DataEntryProblem(ctx_, QStringLiteral("You must include the number") + CrLf +
                                       QStringLiteral(" of tickets to be printed."));
            return;
        }
        // The limit is applied before the conversion, so the value always fits an int. A fraction
        // is cut off: 2.9 prints two tickets. The message below shows this final count, not the
        // text entered.
        count = int(std::min(n, 99999.0));
        if (ctx_.dialogs().message(MessageSpec{QStringLiteral("Ticket Printing"),
                                               QStringLiteral("About to print ") +
                                                   QString::number(count) +
                                                   QStringLiteral(" tickets as displayed."),
                                               Icon::None, Buttons::OKCancel}) != Answer::OK)
            return;
    } else if (ctx_.dialogs().message(MessageSpec{
                   QStringLiteral("Test Ticket Printing"),
                   QStringLiteral("About to print a TEST of 4 tickets as displayed."), Icon::None,
                   Buttons::OKCancel}) != Answer::OK) {
        return;
    }
    PrintTickets(count);
}

// Prints the given number of tickets, numbered upwards from the starting number. On laser cards
// each ticket gets its own height on the sheet; on the continuous form it simply follows the one
// before.
void frmTickets::PrintTickets(int count) {
    const PrintState& p = ctx_.state.print;
    PrintSupport print(ctx_);
    WaitCursor wait;
    const int64_t first = int64_t(legacy::Val(txtStartingNumber->text()));
    platform::PrintCanvas* c = print.StartPrintDocument(QStringLiteral("Recital Tickets"));
    if (!c)
        return;
    c->setFontName(p.PrintFontName);
    // Falls back on the suggested size when no font size has been chosen.
    c->setFontSize(p.PrintFontSize > 0 ? p.PrintFontSize : p.SuggestedFontSize);
    c->setBold(true);
    const QStringList lines = ticketLines();
    const bool laser = optType[2]->isChecked();
    // Laser cards turn their own sheets; the continuous form runs on through
    // the printer's pages as a line printer does.
    c->setAutoNewPage(!laser);
    // The number of characters across which a line is centred, wider for laser cards. It belongs
    // with the two fixed columns below, so a change to one calls for a look at the others.
    const int width = laser ? 80 : 50;
    auto centred = [&](int line) {
        const QString& text = lines[line - 1];
        print.PrintAt(recital::TicketColumn(int(text.size()), width), text);
    };
    // On laser cards the eight letters leave 72 of the 80 characters, 36 on each side, so the word
    // starts at column 37.
    const int presentsColumn = laser ? 37 : 21;
    const int numberColumn = laser ? 19 : 3;
    // Each step of VerticalAdjust moves the tickets by 90 units: an adjustment of 2 gives 2 * 90 +
    // 1440 = 1620.
    const double top = p.VerticalAdjust * 90 + 1440;
    double ticketTop = top;
    for (int t = 1; t <= count; ++t) {
        if (laser) {
            // A sheet holds three tickets. Without adjustment they start at 1440, 5760 and 10080;
            // ticket 4 gives (4 - 1) % 3 = 0 and so begins a new sheet at the top.
            if (t > 1 && (t - 1) % 3 == 0) {
                c->newPage();
                ticketTop = top;
            } else if (t > 1) {
                ticketTop += 4320;
            }
            c->setCurrentX(0);
            c->setCurrentY(ticketTop);
        } else {
            // A ticket goes whole on the form: its fifteen printed lines on
            // one page; the blank lines after it may run on.
            KeepWholeOnPage(*c, 15 * c->textHeight());
        }
        centred(1);
        c->print(QStringLiteral(" "));
        print.PrintAt(presentsColumn, QStringLiteral("presents"));
        c->setItalic(true);
        c->print(QStringLiteral(" "));
        c->print(QStringLiteral(" "));
        centred(2);
        c->setItalic(false);
        c->print(QStringLiteral(" "));
        c->print(QStringLiteral(" "));
        centred(3);
        c->print(QStringLiteral(" "));
        centred(4);
        c->print(QStringLiteral(" "));
        centred(6);
        c->setBold(false);
        c->print(QStringLiteral(" "));
        print.PrintAt(numberColumn, lines[4] + QString::number(first + t - 1));
        c->setBold(true);
        // Seven blank lines lead to the next ticket, which makes 22 lines for each with its
        // fifteen printed ones. Laser cards don't need them, as their position is set for each
        // ticket.
        if (!laser) {
            for (int i = 0; i < 7; ++i)
                c->print(QStringLiteral(" "));
        }
    }
    const bool printed = print.EndDocument();
    // Brings back the normal cursor before the message waits for an answer.
    wait.restore();
    if (printed)
        OperationCompleteMessage(ctx_);
}

void frmTickets::cmdEsc_Click() {
    close();
}

// Closing by the button, the Escape key or the window frame comes through here, so the opener is
// enabled and brought forward in each case. Without this it could not be used again if it had been
// disabled while this window was open.
void frmTickets::closeEvent(QCloseEvent* event) {
    if (opener_) {
        opener_->setEnabled(true);
        opener_->activateWindow();
    }
    event->accept();
}

} // namespace bv
