/*
 * Builds the controls of the income spreadsheet window from top to bottom, with the captions and
 * tips of the kind asked for. The constructor sets the name and title and creates the event
 * object, and buildControls then makes the boxes, places them in a grid and attaches their focus
 * handlers. The handlers lead back to the window's own methods, where the entries are checked. The
 * calendar-year kind has one row more than the combined kind, and the rows below it move down
 * accordingly.
 */
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/windowtables.h"
#include "income/windows/incomeyearswindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace bv {

// The hints ask for a title bar and no close button, so the user leaves by Cancel or Esc. kind_ is
// set before the body runs because windowName() and the captions depend on it.
IncomeYearsWindow::IncomeYearsWindow(AppContext& ctx, Kind kind, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ctx_(ctx), kind_(kind) {
    setObjectName(windowName());
    // The title has to be set before buildControls, which passes windowTitle() to the number
    // boxes. Form_Load replaces it later with the one that carries the location.
    setWindowTitle(combined() ? QStringLiteral("Income Report - Combined Years")
                              : QStringLiteral("Calendar (Tax) Year Income Report"));
    // Created before the controls, since buildControls attaches the boxes to it.
    events_ = new ControlEvents(this, ctx_);
    buildControls();
}

void IncomeYearsWindow::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* entries = new QGridLayout;
    // Goes up once per row, at the second widget, so a label and its box share a row. The count
    // box lands in row 1 for the calendar year and in row 0 for combined years.
    int row = 0;
    // Label2 and txtWhatYear stay null in the combined window, so code that uses them must ask
    // combined() first.
    if (!combined()) {
        Label2 = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("What Calendar Year?"));
        txtWhatYear = MakeTextBox(this, QStringLiteral("txtWhatYear"),
                                  QStringLiteral(" Enter A Year (2001 for example) "));
        txtWhatYear->setMaxLength(4);
        entries->addWidget(Label2, row, 0, 1, 2);
        entries->addWidget(txtWhatYear, row++, 2);
        events_->attach(txtWhatYear,
                        NumberBox(ctx_, windowTitle(), EntryBoxHandlers(txtWhatYear)));
    }
    Label1 = MakeLabel(this, QStringLiteral("Label1"),
                       combined() ? QStringLiteral("Income Report from how many years?")
                                  : QStringLiteral("Tax Year Report from how many years?"));
    txtHowManyYears = MakeTextBox(this, QStringLiteral("txtHowManyYears"),
                                  QStringLiteral(" Enter A Number Between 1 and 4 "));
    entries->addWidget(Label1, row, 0, 1, 2);
    entries->addWidget(txtHowManyYears, row++, 2);
    events_->attach(txtHowManyYears,
                    NumberBox(ctx_, windowTitle(),
                              EntryBoxHandlers(txtHowManyYears,
                                               {.gotFocus = [this] { txtHowManyYears_GotFocus(); },
                                                .lostFocus = [this] { txtHowManyYears_LostFocus(); }})));
    // The empty first entry lets a tip be found by its box number, 1 to 4.
    const char* tips[5] = {"", " Enter The First Year (2000-01 for example) ",
                           " Enter The Second Year (2001-02 for example) ",
                           " Enter The Third Year (FALL-01 for example) ",
                           " Enter The Fourth Year (SUMM-01 for example) "};
    for (std::size_t i = 1; i <= 4; ++i) {
        lblYear[i] = MakeLabel(this, ArrayName(QStringLiteral("lblYear"), i),
                               QStringLiteral("Year %1:").arg(i));
        txtYear[i] = MakeTextBox(this, ArrayName(QStringLiteral("txtYear"), i),
                                 QString::fromLatin1(tips[i]));
        // Seven letters hold both forms of a year folder's name, "2000-01" and "FALL-01".
        txtYear[i]->setMaxLength(7);
        entries->addWidget(lblYear[i], row, 1, Qt::AlignRight);
        entries->addWidget(txtYear[i], row++, 2);
        // The lambda copies i, because it runs long after the loop variable is gone.
        events_->attach(txtYear[i],
                        EntryBoxHandlers(txtYear[i], {.lostFocus = [this, i] {
                                                          txtYear_LostFocus(int(i));
                                                      }}));
    }
    layout->addLayout(entries);

    Frame1 = new QGroupBox(combined() ? QStringLiteral("<  What Studio(s) >")
                                      : QStringLiteral("  What Studio(s)?  "),
                           this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setToolTip(QStringLiteral(" Tax Year Report For One Studio Or All Studios Combined? "));
    auto* studios = new QHBoxLayout(Frame1);
    const char* captions[2] = {"&This Studio", "&All Studios"};
    for (std::size_t i = 0; i < 2; ++i) {
        // Frame1 is the parent of both buttons, which makes them exclude each other. The order
        // matters too: OK reads button 1 as all studios.
        optStudio[i] = new QRadioButton(QString::fromLatin1(captions[i]), Frame1);
        optStudio[i]->setObjectName(ArrayName(QStringLiteral("optStudio"), i));
        studios->addWidget(optStudio[i]);
    }
    // One studio is chosen from the start, so OK finds an option set even if the user passes the
    // frame by.
    optStudio[0]->setChecked(true);
    layout->addWidget(Frame1);

    auto* buttons = new QHBoxLayout;
    cmdOk = MakeButton(this, QStringLiteral("cmdOk"), QStringLiteral("O&k"),
                       combined() ? QString() : QStringLiteral(" Accept The Entries "),
                       [this] { cmdOk_Click(); });
    cmdCancel = MakeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel/Esc"),
                           combined() ? QString() : QStringLiteral("Close Window"),
                           [this] { cmdCancel_Click(); });
    // Cancel takes what the boxes hold away with the window: leaving a box for it checks nothing.
    ControlEvents::LeavingForItChecksNothing(cmdCancel);
    cmdHelp = MakeButton(this, QStringLiteral("cmdHelp"), QString(), QStringLiteral("Help"),
                         [this] { cmdHelp_Click(); });
    cmdHelp->setIcon(HelpPictureIcon(this));
    // The shortcut calls the handler directly and moves no focus, so the box being typed in is not
    // left, and not checked, before leaving_ is set.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { cmdCancel_Click(); });
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    layout->addLayout(buttons);
}

} // namespace bv
