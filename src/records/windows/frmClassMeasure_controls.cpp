/*
 * Creates the measurement window's controls and routes their signals to the handlers that pick a
 * class, edit cells and save. Construction reads no class data: Form_Load fills the picker later,
 * and needs the controls made here. One edit box serves the whole grid, laid over whichever cell
 * is current, so the cell, click, key and scroll signals must all be connected for its text to
 * reach the right cell.
 */
#include "records/windows/frmClassMeasure.h"

#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "platform/qt/gridcontrol.h"
#include "records/classmeasure.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

namespace bv {

frmClassMeasure::frmClassMeasure(AppContext& ctx, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmClassMeasure"));
    setWindowTitle(QStringLiteral("Class Measurements - Enter/Change"));
    buildControls();
}

frmClassMeasure::~frmClassMeasure() = default;

void frmClassMeasure::buildControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    // Characters of equal width keep text aligned by character count, in the picker and in the
    // class title.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    lblSelectClass = MakeLabel(central, QStringLiteral("lblSelectClass"),
                               QStringLiteral("Double-click or press Enter to select a class."));
    lstClasses = MakeList(central, QStringLiteral("lstClasses"), QStringLiteral(" Double-Click "));
    lstClasses->setFont(fixed);
    Label1 = MakeLabel(central, QStringLiteral("Label1"));
    Label1->setFont(fixed);
    Grid1 = new platform::GridControl(central);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // The window's own font: the student column's 29 characters fit its width.
    Grid1->setTextElideMode(Qt::ElideNone);
    // A child of the grid, so that currentCellRect can be used as its geometry unchanged. Hiding
    // the grid does not make isHidden() true for the box, which is why the handlers hide it
    // separately.
    Text1 = MakeTextBox(Grid1, QStringLiteral("Text1"));
    // Typing stops at four characters: 12.75 ends as 12.7. The limit also applies to text set by
    // code.
    Text1->setMaxLength(4);
    Text1->hide();

    cmdSelect =
        MakeButton(central, QStringLiteral("cmdSelect"), QStringLiteral("Select &Another Class"),
                   QString(), [this] { cmdSelect_Click(); });
    cmdSave = MakeButton(central, QStringLiteral("cmdSave"), QStringLiteral("&Save"),
                         QStringLiteral(" Save The Grid "), [this] { cmdSave_Click(); });
    cmdHelp = MakeButton(central, QStringLiteral("cmdHelp"), QString(), QStringLiteral("Help"),
                         [this] { cmdHelp_Click(); });
    cmdHelp->setIcon(HelpPictureIcon(this));
    cmdEsc = MakeButton(central, QStringLiteral("cmdEsc"), QStringLiteral("Esc"), QString(),
                        [this] { cmdEsc_Click(); });

    // Starting places only for the picker and its caption: ShowClassPicker fits the list to its
    // entries and moves the caption with it. The grid gets its place in buildGrid.
    lblSelectClass->setGeometry(rectInTwips(2300, 60, 4850, 285));
    lstClasses->setGeometry(rectInTwips(2300, 360, 4850, 3390));
    Label1->setGeometry(rectInTwips(15, 0, 9370, 285));
    cmdSelect->setGeometry(rectInTwips(240, 5400, 2400, 420));
    cmdSave->setGeometry(rectInTwips(2760, 5400, 1200, 420));
    cmdHelp->setGeometry(rectInTwips(7080, 5400, 540, 420));
    cmdEsc->setGeometry(rectInTwips(7740, 5400, 1140, 420));

    // Same path as the button: the first Esc puts away an open grid or picker, the next leaves the
    // window.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { cmdEsc_Click(); });

    connect(Grid1, &platform::GridControl::enterCell, this,
            [this](int row, int col) { Grid1_EnterCell(row, col); });
    connect(Grid1, &platform::GridControl::leaveCell, this,
            [this](int row, int col) { Grid1_LeaveCell(row, col); });
    // Also reports a click on the cell already current, where the current cell does not change and
    // the edit box may need laying again.
    connect(Grid1, &QTableWidget::cellClicked, this,
            [this](int row, int col) { Grid1_Click(row, col); });
    connect(Grid1, &platform::GridControl::keyPress, this,
            [this](QKeyEvent* event) { Grid1_KeyPress(event); });
    connect(Grid1, &platform::GridControl::scrolled, this, [this] { Grid1_Scroll(); });

    events_ = new ControlEvents(this, ctx_);
    events_->attach(lstClasses, {.dblClick = [this] { lstClasses_DblClick(); }});
    // Enter stores the cell and moves right: from row 1, column 9 to row 2, column 1, and from the
    // last row's end back to row 1.
    events_->attach(Text1, {.keyPress = [this](int code) { return Text1_KeyPress(code); },
                            .typedAs = MeasurementTyped,
                            .refused = [this] { Text1_PasteRefused(); }});
    Text1->installEventFilter(this);
    Grid1->installEventFilter(this);
    // textEdited is not emitted for setText, so only the user's own changes end the state in which
    // a click selects the whole text again.
    connect(Text1, &QLineEdit::textEdited, this, [this] { editorUntouched_ = false; });
}

} // namespace bv
