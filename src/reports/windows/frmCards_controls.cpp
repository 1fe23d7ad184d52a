/*
 * Builds the window's controls in code, placing them at positions given in twips, and wires each
 * button and option to a handler by index. Construction runs in a fixed order: the event helper
 * first, then the frames and buttons, then the starting choices, and last the pass that measures
 * the range note and moves what stands below it. Only that last pass depends on the screen font.
 * The handlers themselves are only called from here.
 */
#include "reports/windows/frmCards.h"

#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/screenfit.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace bv {

namespace {

// Auto-exclusive is off, so Qt does not uncheck the neighbours when one option is chosen; the
// click handlers must do that. Rows are 290 twips apart and 280 high: row 8 starts at 280 + 8 *
// 290 = 2600 and ends at 2880, inside the 2980 of the type frame.
QRadioButton* makeOption(QGroupBox* frame, const QString& name, const QString& caption, int row) {
    auto* o = new QRadioButton(caption, frame);
    o->setObjectName(name);
    o->setAutoExclusive(false);
    o->setGeometry(rectInTwips(120, 280 + row * 290, 3300, 280));
    return o;
}

// The position of a caption is the index handed to optType_Click, so reordering the texts changes
// which card a choice stands for.
const std::array<const char*, 9> TypeCaptions{
    "3\" x 5\" SRC Continuous Form",   "3\u00bd\" x 6\" SRC Continuous Form",
    "3\" x 5\" SSC Continuous Form",   "3\u00bd\" x 6\" SSC Continuous Form",
    "3\" x 5\" SRC Laser Index Cards", "4\" x 6\" SRC Laser Post Cards",
    "3\" x 5\" SSC Laser Index Cards", "4\" x 6\" SSC Laser Post Cards",
    "4\" x 6\" SRC - one per page"};
const std::array<const char*, 4> WhomCaptions{"All Students", "A Class", "One Student",
                                              "From . . . To . . ."};

} // namespace

frmCards::frmCards(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmCards"));
    setWindowTitle(QStringLiteral("Print Student Record Cards & Student Schedule Cards"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildControls();
}

frmCards::~frmCards() = default;

void frmCards::buildControls() {
    // Must come before the attach calls below, which go through this pointer.
    events_ = new ControlEvents(this, ctx_);
    resize(twipsToPixels(6720), twipsToPixels(4440));

    frameType = new QGroupBox(QStringLiteral("        << Type of Card >>       "), this);
    frameType->setObjectName(QStringLiteral("frameType"));
    frameType->setGeometry(rectInTwips(120, 60, 3600, 2980));
    optType = MakeArray<QRadioButton, 9>([&](std::size_t i) {
        auto* o = makeOption(frameType, ArrayName("optType", i), QString::fromUtf8(TypeCaptions[i]),
                             int(i));
        // The index is captured by value because the connection outlives this pass of the array
        // builder.
        connect(o, &QRadioButton::clicked, this, [this, i] { optType_Click(int(i)); });
        return o;
    });

    frameWhom = new QGroupBox(QStringLiteral("  << For whom >> "), this);
    frameWhom->setObjectName(QStringLiteral("frameWhom"));
    frameWhom->setGeometry(rectInTwips(3840, 60, 2760, 1500));
    optWhom = MakeArray<QRadioButton, 4>([&](std::size_t i) {
        auto* o = makeOption(frameWhom, ArrayName("optWhom", i), WhomCaptions[i], int(i));
        // Replaces the 3300 twip width from makeOption: this frame is only 2760 wide, and 120 +
        // 2500 = 2620 stays inside it.
        o->setGeometry(rectInTwips(120, 280 + int(i) * 290, 2500, 280));
        connect(o, &QRadioButton::clicked, this, [this, i] { optWhom_Click(int(i)); });
        return o;
    });
    events_->attach(optWhom[3], {.rightClick = [this] { optWhom_RightClick(3); }});

    frameWhatStudents = new QGroupBox(QStringLiteral(" < Students > "), this);
    frameWhatStudents->setObjectName(QStringLiteral("frameWhatStudents"));
    frameWhatStudents->setGeometry(rectInTwips(3840, 1620, 2760, 1660));
    auto* fromLabel = MakeLabel(frameWhatStudents, "lblFrom", "From:");
    fromLabel->setGeometry(rectInTwips(120, 300, 600, 300));
    txtFromStudent = MakeTextBox(frameWhatStudents, "txtFromStudent");
    txtFromStudent->setGeometry(rectInTwips(700, 270, 800, 330));
    auto* toLabel = MakeLabel(frameWhatStudents, "lblTo", "To:");
    toLabel->setGeometry(rectInTwips(120, 660, 600, 300));
    txtToStudent = MakeTextBox(frameWhatStudents, "txtToStudent");
    txtToStudent->setGeometry(rectInTwips(700, 630, 800, 330));
    auto* note = MakeLabel(frameWhatStudents, "lblRange",
                           "Enter above two student Record Numbers in chronological order.");
    note->setWordWrap(true);
    note->setGeometry(rectInTwips(120, 1000, 2520, 600));
    // Each box is captured by value, so its focus handlers keep pointing at the right box after
    // the loop ends.
    for (QLineEdit* box : {txtFromStudent, txtToStudent}) {
        const QColor blue(0, 0, 255);
        // Record numbers: a paste is taken only when it is a number.
        events_->attach(box, NumberBox(ctx_, windowTitle(),
                                       {.gotFocus = [box] { ShowEntryFocus(box, true); },
                                        .lostFocus = [box, blue] { ShowEntryFocus(box, false, blue); },
                                        .keyPress = EnterMovesOn()}));
        // No focus event has arrived yet, so the unfocused look is applied once by hand.
        ShowEntryFocus(box, false, blue);
    }
    cmdOkWhatStudents = MakeButton(frameWhatStudents, "cmdOkWhatStudents", "O&k", {},
                                   [this] { cmdOkWhatStudents_Click(); });
    cmdOkWhatStudents->setGeometry(rectInTwips(1620, 270, 1000, 330));
    cmdCancelWhatStudents = MakeButton(frameWhatStudents, "cmdCancelWhatStudents", "&Cancel", {},
                                       [this] { cmdCancelWhatStudents_Click(); });
    cmdCancelWhatStudents->setGeometry(rectInTwips(1620, 630, 1000, 330));
    // Hiding the frame hides the labels, boxes and buttons inside it too, as they are its
    // children.
    frameWhatStudents->hide();

    Label1 = MakeLabel(this, "Label1", "Font Not Selected");
    Label1->setGeometry(rectInTwips(3840, 3100, 2760, 300));
    // A click on the font label does the same as the Font button, which is index 0.
    events_->attach(Label1, {.click = [this] { cmdCommand_Click(0); }});

    const std::array<const char*, 2> commands{"&Font", "&Print"};
    cmdCommand = MakeArray<QPushButton, 2>([&](std::size_t i) {
        return MakeButton(this, ArrayName("cmdCommand", i), commands[i], {},
                          [this, i] { cmdCommand_Click(int(i)); });
    });
    cmdCommand[0]->setGeometry(rectInTwips(120, 3500, 1000, 400));
    cmdCommand[1]->setGeometry(rectInTwips(1200, 3500, 1000, 400));
    cmdNudge = MakeButton(this, "cmdNudge", "&Adjust", {}, [this] { cmdNudge_Click(); });
    cmdNudge->setGeometry(rectInTwips(2280, 3500, 1000, 400));
    cmdFind = MakeButton(this, "cmdFind", "F&ind", {}, [this] { cmdFind_Click(); });
    cmdFind->setGeometry(rectInTwips(3360, 3500, 1000, 400));
    cmdHelp = MakeButton(this, "cmdHelp", "&Help", {}, [this] { cmdHelp_Click(); });
    cmdHelp->setIcon(HelpPictureIcon(this));
    cmdHelp->setGeometry(rectInTwips(4440, 3500, 1000, 400));
    cmdEsc = MakeButton(this, "cmdEsc", "Esc", {}, [this] { cmdEsc_Click(); });
    cmdEsc->setGeometry(rectInTwips(5520, 3500, 1000, 400));

    // A shortcut on the window answers Escape whichever control inside has the focus.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdEsc_Click(); });

    // setChecked does not emit clicked, so these starting choices do not run optType_Click or
    // optWhom_Click.
    optType[0]->setChecked(true);
    optWhom[0]->setChecked(true);
    // Runs last because it reads and moves the geometry of controls created above.
    fitRangeFrame(note);
}

// The range frame holds its note whole in the font the screen has; the font label
// stands below the frame and the buttons below that, the window taller where it must.
void frmCards::fitRangeFrame(QLabel* note) {
    const int gap = twipsToPixels(60);
    // The note has to grow first, since the frame height is worked out from its bottom edge.
    GrowLabelToText(note);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The note is placed
    // relative to the frame, so its bottom is directly a height: 1000 + 600 + 60 = 1660 twips,
    // just the height set earlier, and a taller note stretches the frame.
    frameWhatStudents->resize(frameWhatStudents->width(),
                              std::max(frameWhatStudents->height(), note->geometry().bottom() + 1 + gap));
    Label1->move(Label1->x(),
                 std::max(Label1->y(), frameWhatStudents->geometry().bottom() + 1 + gap));
    // All six buttons share one row, so one of them gives the shift for the rest. With the sizes
    // set above, the frame ends at 3280 twips, the label moves to 3340 and ends at 3640, and the
    // buttons go from 3500 to about 3700, a shift of 200.
    const int down =
        std::max(0, Label1->geometry().bottom() + 1 + gap - cmdCommand[0]->y());
    if (down == 0)
        return;
    for (QPushButton* button :
         {cmdCommand[0], cmdCommand[1], cmdNudge, cmdFind, cmdHelp, cmdEsc})
        button->move(button->x(), button->y() + down);
    // The window grows by the same amount as the buttons moved, which keeps the margin under them.
    resize(width(), height() + down);
}

} // namespace bv
