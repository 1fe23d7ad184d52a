/*
 * Builds the label window's controls, places them in twips and connects each to its handler. The
 * constructor runs buildControls once, and the order inside it matters: the events object comes
 * first because controls attach to it, and each frame is made before the options parented to it.
 * Option buttons are not exclusive through Qt, so the click handlers have to keep each group
 * consistent. The last step checks the opening choices without running any click handler.
 */
#include "reports/windows/frmLabels.h"

#include "core/windows/controlevents.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "core/windows/entryboxes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace bv {

namespace {

QGroupBox* makeFrame(QWidget* parent, const QString& name, const QString& caption,
                     const QRect& at) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    f->setGeometry(at);
    return f;
}

// An option button of a control array; the window keeps each frame's options
// exclusive itself, since a frame may also have none chosen.
QRadioButton* makeOption(QGroupBox* frame, const QString& name, const QString& caption,
                         int row) {
    auto* o = new QRadioButton(caption, frame);
    o->setObjectName(name);
    // With this off, clicking a button that is already on turns it off. A click handler therefore
    // has to set the whole group again, including the clicked button, and not merely clear the
    // others.
    o->setAutoExclusive(false);
    // Rows are 330 twips apart and 300 high. In the mailing frame, row 5 starts at 300 + 5 * 330 =
    // 1950 and ends at 2250, inside the frame's 2400; a seventh row would end at 2580 and need a
    // taller frame.
    o->setGeometry(rectInTwips(120, 300 + row * 330, 3500, 300));
    return o;
}

// The position of a caption is the index its button passes to optMailing_Click, so reordering the
// texts would put them on the wrong choices. Entries 4 and 5, the two ranges, are also the ones
// buildControls gives a right click.
const std::array<const char*, 6> MailingCaptions{
    "NonFamily Students", "Families", "One Student", "All Students-Name, No., One Class",
    "From . . . [SN] To . . . [SN]", "From . . . [RN] To . . . [RN]"};
const std::array<const char*, 2> SortCaptions{"Alphabetical", "Postal (Zip) Code"};
const std::array<const char*, 3> TypeCaptions{"15/16\" Continuous Form", "1\" x 4\" Laser / Ink Jet",
                                              "1\" x 2 5/8 Laser / Ink Jet"};
const std::array<const char*, 4> ClassCaptions{"Name and Number", "Name and Address",
                                               "Name, Number, Class, Phone",
                                               "Name, Number, Class No."};

} // namespace

frmLabels::frmLabels(AppContext& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmLabels"));
    setWindowTitle(QStringLiteral("Print Labels"));
    // Closing the window does not delete it, so pointers to it stay valid until its owner destroys
    // it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildControls();
}

frmLabels::~frmLabels() = default;

void frmLabels::buildControls() {
    // Must exist before the first attach call below.
    events_ = new ControlEvents(this, ctx_);
    resize(twipsToPixels(8160), twipsToPixels(5880));

    frameMailing = makeFrame(this, "frameMailing", "     <<  Mailing Labels >>      ",
                             rectInTwips(120, 120, 3960, 2400));
    // The index is captured by value because the connection outlives this call. The lambda turns
    // it into the int that optMailing_Click expects.
    optMailing = MakeArray<QRadioButton, 6>([&](std::size_t i) {
        auto* o = makeOption(frameMailing, ArrayName("optMailing", i), MailingCaptions[i], int(i));
        connect(o, &QRadioButton::clicked, this, [this, i] { optMailing_Click(int(i)); });
        return o;
    });
    for (int i : {4, 5})
        events_->attach(optMailing[std::size_t(i)],
                        {.rightClick = [this, i] { optMailing_RightClick(i); }});

    frameSort = makeFrame(this, "frameSort", "    << Type of Sort >>   ",
                          rectInTwips(4200, 120, 3840, 1080));
    optSort = MakeArray<QRadioButton, 2>([&](std::size_t i) {
        auto* o = makeOption(frameSort, ArrayName("optSort", i), SortCaptions[i], int(i));
        connect(o, &QRadioButton::clicked, this, [this, i] { optSort_Click(int(i)); });
        return o;
    });

    frameType = makeFrame(this, "frameType", " << Type of Labels >> ",
                          rectInTwips(4200, 1320, 3840, 1400));
    optType = MakeArray<QRadioButton, 3>([&](std::size_t i) {
        auto* o = makeOption(frameType, ArrayName("optType", i), TypeCaptions[i], int(i));
        // Choosing a stock does nothing else.
        connect(o, &QRadioButton::clicked, this, [this, i] {
            // Sets all three buttons, not just the other two: clicking stock 1 gives off, on, off,
            // and clicking it again has just toggled it off, so it must be switched back on.
            for (std::size_t k = 0; k < optType.size(); ++k)
                optType[k]->setChecked(k == i);
        });
        return o;
    });

    frameClass = makeFrame(this, "frameClass", "       << Class Labels >>       ",
                           rectInTwips(120, 2640, 3960, 1720));
    optClass = MakeArray<QRadioButton, 4>([&](std::size_t i) {
        auto* o = makeOption(frameClass, ArrayName("optClass", i), ClassCaptions[i], int(i));
        connect(o, &QRadioButton::clicked, this, [this, i] { optClass_Click(int(i)); });
        return o;
    });

    chkCodes = new QCheckBox(QStringLiteral("Codes"), this);
    chkCodes->setObjectName(QStringLiteral("chkCodes"));
    chkCodes->setGeometry(rectInTwips(4320, 2880, 1000, 300));
    connect(chkCodes, &QCheckBox::clicked, this, [this] { chkCodes_Click(); });
    txtCodes = MakeTextBox(this, "txtCodes");
    txtCodes->setGeometry(rectInTwips(5400, 2850, 1200, 330));
    // Starts hidden to match chkCodes, which starts unchecked.
    txtCodes->hide();
    events_->attach(txtCodes, {.gotFocus = [this] { codesFocus(true); },
                               .lostFocus = [this] { codesFocus(false); },
                               .keyPress = [this](int c) {
                                   // 13 is the carriage return: Enter moves to the next control
                                   // and reports the key as handled, while other characters go on
                                   // to the box.
                                   if (c != 13)
                                       return false;
                                   focusNextChild();
                                   return true;
                               }});
    // Runs the lost-focus step once by hand, so the box starts out as it will be after the focus
    // leaves it.
    codesFocus(false);

    frameWhatStudents = makeFrame(this, "frameWhatStudents", " < Students >",
                                  rectInTwips(4200, 3240, 3840, 1900));
    Label3 = MakeLabel(frameWhatStudents, "Label3");
    Label3->setWordWrap(true);
    Label3->setGeometry(rectInTwips(120, 1080, 3600, 660));
    auto* fromLabel = MakeLabel(frameWhatStudents, "lblFrom", "From:");
    fromLabel->setGeometry(rectInTwips(120, 330, 600, 300));
    txtFromStudent = MakeTextBox(frameWhatStudents, "txtFromStudent");
    txtFromStudent->setGeometry(rectInTwips(720, 300, 900, 330));
    auto* toLabel = MakeLabel(frameWhatStudents, "lblTo", "To:");
    toLabel->setGeometry(rectInTwips(120, 700, 600, 300));
    txtToStudent = MakeTextBox(frameWhatStudents, "txtToStudent");
    txtToStudent->setGeometry(rectInTwips(720, 670, 900, 330));
    // Both range boxes share one set of handlers. The pointer is captured by value, so each
    // handler keeps its own box after the loop ends.
    for (QLineEdit* box : {txtFromStudent, txtToStudent}) {
        // Student or record numbers: a paste is taken only when it is a number.
        events_->attach(box, NumberBox(ctx_, windowTitle(),
                                       {.gotFocus = [this, box] { rangeBoxFocus(box, true); },
                                        .lostFocus = [this, box] { rangeBoxFocus(box, false); },
                                        .keyPress = [this](int c) {
                                            if (c != 13)
                                                return false;
                                            focusNextChild();
                                            return true;
                                        }}));
        rangeBoxFocus(box, false);
    }
    cmdOkWhatStudents = MakeButton(frameWhatStudents, "cmdOkWhatStudents", "O&k", {},
                                   [this] { cmdOkWhatStudents_Click(); });
    cmdOkWhatStudents->setGeometry(rectInTwips(1800, 300, 900, 330));
    cmdCancelWhatStudents = MakeButton(frameWhatStudents, "cmdCancelWhatStudents", "&Cancel", {},
                                       [this] { cmdCancelWhatStudents_Click(); });
    cmdCancelWhatStudents->setGeometry(rectInTwips(1800, 670, 900, 330));
    // Hiding the frame hides the From and To boxes and their own Ok and Cancel buttons with it,
    // since they are its children.
    frameWhatStudents->hide();

    cmdOk = MakeButton(this, "cmdOk", "&Print", " Print The Labels ", [this] { cmdOk_Click(); });
    cmdOk->setGeometry(rectInTwips(120, 5280, 1200, 400));
    cmdFonts = MakeButton(this, "cmdFonts", "&Fonts", " Select A Font ", [this] { cmdFonts_Click(); });
    cmdFonts->setGeometry(rectInTwips(1440, 5280, 1200, 400));
    cmdNudge = MakeButton(this, "cmdNudge", "Print &Adjust", " Adjust The Print Position ",
                          [this] { cmdNudge_Click(); });
    cmdNudge->setGeometry(rectInTwips(2760, 5280, 1200, 400));
    cmdFind = MakeButton(this, "cmdFind", "F&ind", " Find A Student / Number ",
                         [this] { cmdFind_Click(); });
    cmdFind->setGeometry(rectInTwips(4080, 5280, 1200, 400));
    cmdHelp = MakeButton(this, "cmdHelp", "&Help", " Help ", [this] { cmdHelp_Click(); });
    cmdHelp->setGeometry(rectInTwips(5400, 5280, 1200, 400));
    btnEsc = MakeButton(this, "btnEsc", "Esc", " Close Window ", [this] { btnEsc_Click(); });
    btnEsc->setGeometry(rectInTwips(6720, 5280, 1200, 400));
    Label2 = MakeLabel(this, "Label2", "Font Not Selected", " Click To Select A Font ");
    Label2->setGeometry(rectInTwips(240, 4480, 3840, 300));
    // A click on the font label does the same as the Fonts button.
    events_->attach(Label2, {.click = [this] { cmdFonts_Click(); }});

    // A plain QWidget does not react to Escape by itself as a QDialog does. The shortcut covers
    // the whole window, whichever control has the focus.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { btnEsc_Click(); });

    // Where the window opens: non-family students, alphabetical, 1" x 4" sheets.
    optMailing[0]->setChecked(true);
    optSort[0]->setChecked(true);
    optType[1]->setChecked(true);
}

} // namespace bv
