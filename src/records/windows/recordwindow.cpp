/*
 * Does the shared work of a window that shows one record of a name list at a time. buildWindow
 * runs the derived window's three building steps and then ties the labels and clock to the program
 * state. Choosing a name, Next, Previous, Find and the city picker save the record in the boxes
 * through saveShown before going on, and showEntry or showHit, also the derived window's, puts
 * another on show. The name list, the flag that a valid record is shown and the span of text boxes
 * are read here but filled by the derived window. The free functions at the end make and place the
 * boxes, labels and buttons.
 */
#include "records/windows/recordwindow.h"

#include "core/data/lookups.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/windows/centring.h"
#include "core/windows/clicklabel.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "records/studentfields.h"
#include "records/windows/frmNewRecord.h"
#include "records/windows/recordwindowparts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace bv {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

namespace {

// A twip is 1/1440 inch, so at 96 dots per inch these are about 643 by 493 pixels.
constexpr int WidthTwips = 9650;
constexpr int HeightTwips = 7400;
// The address block stands first in both records' boxes, in the same order.
constexpr std::size_t CityBox = 1;
// These indexes go with the order of the places table in PlaceAddressFields; a change there must
// be made here too.
constexpr std::size_t StateBox = 2;
constexpr std::size_t PostalBox = 3;

} // namespace

// Makes no controls. buildWindow calls pure virtual methods, so it has to wait until the derived
// object exists and cannot be called from here.
RecordWindow::RecordWindow(AppContext& ctx, const QString& name, const QString& title,
                           const RecordTexts& texts, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), texts_(texts) {
    setObjectName(name);
    setWindowTitle(title);
}

// Searches all descendants of the window by object name; null when no action has that name.
QAction* RecordWindow::action(const QString& name) const {
    return findChild<QAction*>(name);
}

// Gives the position stored in the entry, not its index in the list. 0 means no record: the shown
// one is not valid, or the box has no entry within nameList_.
int RecordWindow::shownPlace() const {
    const int i = cboName->currentIndex();
    return shownValid_ && i >= 0 && i < nameList_.size() ? nameList_[i].position : 0;
}

void RecordWindow::ShowIncomeDateLabel() {
    ShowIncomeDate(ctx_, lblIncDate);
}

void RecordWindow::ReturnFromCaller() {
    // Needed besides showEvent: a window that was disabled but stayed visible, as under the
    // new-record dialog, gets no show event from show().
    setEnabled(true);
    show();
    raise();
    // A name box without a current entry gives -1, which becomes the first entry. Nothing is saved
    // here before the entry is shown again.
    if (!nameList_.isEmpty())
        showEntry(std::max(0, cboName->currentIndex()));
}

// Gives each code the same way back. The window is looked up by name when the return happens, not
// now, so one made again since is found, and a missing one is passed over. The navigator is held
// by reference and must outlive these callbacks.
void RecordWindow::registerReturns(Navigator& navigator, const QString& name,
                                   std::initializer_list<QString> codes) {
    const auto back = [&navigator, name] {
        if (auto* w = qobject_cast<RecordWindow*>(navigator.window(name)))
            w->ReturnFromCaller();
    };
    for (const QString& code : codes)
        navigator.setCallerWindow(code, name, back);
}

// False as well when the context has no navigator, so callers need no test of their own.
bool RecordWindow::registered(const char* window) const {
    return ctx_.navigator && ctx_.navigator->isRegistered(QString::fromLatin1(window));
}

// Needs menus_ filled by buildRecordMenus first. Each connection keeps its own copy of run,
// because the items of the list are gone once the call ends.
void RecordWindow::wireItems(std::initializer_list<Item> items) {
    for (const Item& i : items) {
        QAction* a = menus_.action(QString::fromLatin1(i.item));
        a->setEnabled(i.live);
        // As every menu item: the box in hand is left first.
        connect(a, &QAction::triggered, this, [this, run = i.run] {
            // When the box in hand cannot be left, the command is dropped.
            if (ControlEvents::LeaveBoxInHand(this))
                run();
        });
    }
}

// --- the name list -----------------------------------------------------------------------

void RecordWindow::cboName_Click(int index) {
    // An entry of the list: the file holds that record.
    if (index < 0 || index >= nameList_.size())
        return;
    // Saved first, because showEntry replaces what the boxes hold. The signal also comes when the
    // entry already shown is chosen again; it is then saved and shown anew.
    saveShown();
    showEntry(index);
}

// Puts the shown entry's text back after a beep, or empties the box when no valid record is shown.
// putNewName sets LoopIndex to -1 around its own change so that it passes the first test.
void RecordWindow::cboName_Change() {
    if (ctx_.state.handOver.LoopIndex == -1)
        return;
    ctx_.dialogs().beep();
    const int i = shownIndex();
    // Keeps the combo box from signalling the restored text as one more change.
    const QSignalBlocker block(cboName);
    cboName->setEditText(shownValid_ && i >= 0 && i < nameList_.size() ? nameList_[i].text
                                                                        : QString());
}

// Steps through the list as a ring. With 5 entries, Next from 4 gives 5 and wraps to 0; Previous
// from 0 gives -1 and wraps to 4. A list of one entry shows that entry again.
void RecordWindow::moveBy(int step) {
    if (nameList_.isEmpty())
        return;
    saveShown();
    const int n = static_cast<int>(nameList_.size());
    int i = shownIndex() + step;
    if (i >= n)
        i = 0;
    if (i < 0)
        i = n - 1;
    showEntry(i);
    // Called after the entry is on show, so an override can work with the new record.
    moved();
}

// Asks for a number or a text and looks through the current list. A text is tried from the first
// entry on, whichever record is shown, and each hit is put on show before the user is asked about
// it.
void RecordWindow::mnuFind_Click() {
    if (ended_ || nameList_.isEmpty())
        return;
    // Saved before the question, since a hit will replace the record in the boxes.
    saveShown();
    const QString& CrLf = ctx_.state.CrLf;
    const FindRequest request = ParseFindAnswer(ctx_.dialogs().input(platform::InputSpec{
        QString::fromLatin1(texts_.findTitle),
        QString::fromLatin1(texts_.findPrompt) + CrLf + CrLf +
            QStringLiteral("Enter one or two letters to jump to that section of the list.") + CrLf +
            CrLf +
            QStringLiteral("(To search other years and other studios, use the Search function in "
                           "the GoTo Menu option above.)"),
        QString(), false}));
    if (request.kind == FindRequest::Kind::Nothing)
        return;
    findStarts();
    if (request.kind == FindRequest::Kind::Number) {
        // A number ends here, found or not: the offer to search the names file is for texts.
        findNumber(request.number);
        return;
    }
    const QString text = request.text;
    // ended_ is tested on each turn and again after the loop, so that a program ended while a hit
    // was shown or asked about opens no further box.
    for (int i = 0; i < nameList_.size() && !ended_; ++i) {
        if (!FindTextMatches(nameList_[i].text, text))
            continue;
        showHit(i);
        // One or two letters are a jump: "SM" stops at its first hit without a question, while
        // "SMIT" asks at each hit until the answer is Yes.
        if (text.size() <= 2)
            return;
        const Answer a = ctx_.dialogs().message(MessageSpec{
            QString::fromLatin1(texts_.foundTitle),
            QString::fromLatin1(texts_.foundQuestion) + CrLf + CrLf +
                QStringLiteral("(If No, Brelvano will continue the search for ") + text.toUpper() +
                QStringLiteral(")."),
            Icon::None, Buttons::YesNo});
        if (a == Answer::Yes)
            return;
    }
    if (ended_)
        return;
    // Reached when nothing matched and also when every hit was answered with something other than
    // Yes.
    QString fragment = texts_.namesSearchUpper ? text.toUpper() : text;
    NameNotFoundSearchNames(ctx_, fragment);
}

void RecordWindow::mnuEMail_Click() {
    if (MailOutsidePracticeYear(ctx_, QString::fromLatin1(texts_.practiceMail)))
        EMailPanel_Click();
}

// The dialog deletes itself when closed, so the caller must not use its pointer after that.
// Form_Load runs before show, so that the dialog is loaded by the time it appears.
void RecordWindow::openNewRecordDialog(frmNewRecord* dialog) {
    setEnabled(false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->Form_Load();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void RecordWindow::putNewName(const QString& name) {
    ProgramState& st = ctx_.state;
    ctx_.dialogs().message(MessageSpec{QStringLiteral("Brelvano Ok . . ."),
                                       QStringLiteral("Done.") + st.CrLf + st.CrLf +
                                           QString::fromLatin1(texts_.reordered),
                                       Icon::None, Buttons::OK});
    // Without the -1, cboName_Change would take the new name for typing, beep and put the old
    // entry's text back. It must return to 0 afterwards, or real typing would pass too.
    st.handOver.LoopIndex = -1;
    cboName->setEditText(name);
    st.handOver.LoopIndex = 0;
    st.RecordChanged = -1;
}

// --- the city picker -------------------------------------------------------------------------

void RecordWindow::closeCityPicker() {
    cboCity->hide();
    cboCity->clear();
}

void RecordWindow::cboCity_Close() {
    closeCityPicker();
    fields_[CityBox]->setFocus();
}

// Copies the picker's entry into the city and postal boxes and saves the record at once. The
// boxes' present texts go into the check along with the entry.
void RecordWindow::cboCity_Choose() {
    QLineEdit* city = fields_[CityBox];
    QLineEdit* postal = fields_[PostalBox];
    // A text that is no entry (a stray word) would blank the stored city: refused.
    const auto choice = CityPickerChoice(cboCity->currentText(), city->text(), postal->text());
    // A refused text leaves the picker open and both boxes as they were, so the user can choose
    // again.
    if (!choice) {
        ctx_.dialogs().beep();
        return;
    }
    BusyGuard busy(ctx_.busy, cityChoiceBusy_);
    if (cityChoiceBusy_)
        ctx_.dialogs().beep();
    city->setText(choice->first);
    postal->setText(choice->second);
    {
        // The inner block ends the wait cursor before the busy guard is closed and the focus
        // moves.
        WaitCursor wait;
        closeCityPicker();
        WriteCitiesList(ctx_);
        // Comes after both boxes are set, so the new city and code are what is saved.
        saveShown();
    }
    // Closed by hand, because the guard would otherwise last to the end of the method, past the
    // move of the focus.
    busy.close();
    // City and postal code are filled by now, so entry goes on at the state.
    fields_[StateBox]->setFocus();
}

// --- leaving -----------------------------------------------------------------------------------

void RecordWindow::leaveToMainWindow(const QString& twin) {
    ctx_.state.handOver.CallerCode.clear();
    // A box shown as the record was written (a refused tuition) took the focus
    // before the field's leave could run: no field keeps the focus colour.
    for (QLineEdit* box : fields_)
        SetFocusBackground(box, false);
    setEnabled(false);
    hide();
    Navigator* nav = ctx_.navigator;
    // The twin is put away as well, or it could stay on screen beside the main window. It may be
    // unregistered, or the navigator may have no window for it; either case is passed over.
    if (nav && nav->isRegistered(twin)) {
        if (QWidget* w = nav->window(twin)) {
            w->setEnabled(false);
            w->hide();
        }
    }
    // Last, once both record windows are hidden. With no navigator this window is hidden all the
    // same.
    if (nav)
        nav->returnToCaller(QStringLiteral("M"));
}

// --- menus ---------------------------------------------------------------------------------------

std::vector<MenuRow> RecordWindow::accountMenuRows(const char* ledgerCaption) {
    // Each row names its item, its menu, the caption, the shortcut and the handler. The handlers
    // call virtual methods, so the shared rows run the derived window's own versions; they hold
    // this, so they must not be run after the window is gone.
    return {
        {"mnuMainWindow", "mnuGoTo", "Main &Window", "Ctrl+W", [this] { mnuMainWindow_Click(); }},
        {"", "mnuGoTo", "-"},
        {"mnuPostCharge", "mnuGoTo", "Post a Charge", "F2", [this] { mnuPostCharge_Click(); }},
        {"mnuPostPayment", "mnuGoTo", "Post a Payment", "F3", [this] { mnuPostPayment_Click(); }},
        {"mnuPostAdjustment", "mnuGoTo", "Post an Adjustment", "F4",
         [this] { mnuPostAdjustment_Click(); }},
        {"mnuLedger", "mnuGoTo", ledgerCaption, "Ctrl+L", [this] { mnuLedger_Click(); }},
        {"", "mnuGoTo", "-"},
    };
}

std::vector<MenuRow> RecordWindow::moveMenuRows(const char* findCaption, const char* nextCaption,
                                                const char* previousCaption) {
    return {
        {"mnuFind", "mnuGoTo", findCaption, "Ctrl+F", [this] { mnuFind_Click(); }},
        {"mnuNext", "mnuGoTo", nextCaption, "Ctrl+X", [this] { mnuNext_Click(); }},
        {"mnuPrevious", "mnuGoTo", previousCaption, "Ctrl+Z", [this] { mnuPrevious_Click(); }},
        {"", "mnuGoTo", "-"},
    };
}

// Both items that edit a status go under mnuOptions, with the credit card's help row between them.
std::vector<MenuRow> RecordWindow::cardMenuRows(const HelpTopic& help) {
    return {
        {"mnuCardStatus", "mnuOptions", "Credit Card &Status - Edit", "Ctrl+F3",
         [this] { mnuCardStatus_Click(); }},
        HelpMenuRow("mnuCardStatusHelp", "mnuOptions", " ^Help", help),
        {"mnuEftStatus", "mnuOptions", "EFT Status - Edit", "Ctrl+Shift+F3",
         [this] { mnuEftStatus_Click(); }},
    };
}

void RecordWindow::mnuNext_Click() {
    moveBy(1);
}

void RecordWindow::mnuPrevious_Click() {
    moveBy(-1);
}

void RecordWindow::StatusBar1_PanelClick(int panel) {
    // A panel is a command as a menu item is ("Esc" among them).
    if (!ControlEvents::LeaveBoxInHand(this))
        return;
    switch (panel) {
    case 1:
        // Panel 1 acts by the text it shows: "ACCPL" and "EFT Account" each have their command,
        // and with another text a click does nothing.
        if (StatusBar1[1]->text() == QLatin1String("ACCPL"))
            RemoveFromAccpl();
        else if (StatusBar1[1]->text() == QLatin1String("EFT Account"))
            mnuEftStatus_Click();
        break;
    case 2:
        mnuLedger_Click();
        break;
    case 3:
        EMailPanel_Click();
        break;
    case 6:
        mnuHelp_Click();
        break;
    case 8:
        MaintenancePrompt();
        break;
    default:
        // Of panels 1 to 10 this takes 4, 5, 7, 9 and 10, so the "Esc" in panel 7 is run by the
        // derived window.
        ownPanelClick(panel);
        break;
    }
}

// One configuration text holds all three captions, and PhoneLabelCaption takes out number k, 0 to
// 2. The derived window must have filled phoneLabels_ by then, as its pointers start out null.
void RecordWindow::setPhoneLabels() {
    const QString labels = ctx_.state.config.ConfigOptions[13];
    for (int k = 0; k < 3; ++k)
        phoneLabels_[static_cast<std::size_t>(k)]->setText(PhoneLabelCaption(labels, k));
}

void RecordWindow::updateClock() {
    ShowClock(ctx_, StatusBar1[8], StatusBar1[9]);
}

void RecordWindow::sizeAndCentre() {
    resizeInTwips(this, WidthTwips, HeightTwips);
    centreOnScreen(this);
}

// The order matters: startFrame, meant for buildControls, makes events_, which the city picker
// needs, and followState writes the clock at once into panels that are null until the status bar
// is built.
void RecordWindow::buildWindow() {
    buildControls();
    buildMenus();
    buildStatusBar();
    followState();
}

// The connections have this window as their context, so they end with it.
void RecordWindow::followState() {
    connect(&ctx_.state, &ProgramState::incomeDateChanged, this, [this] { ShowIncomeDateLabel(); });
    connect(&ctx_.state, &ProgramState::phoneLabelsChanged, this, [this] { setPhoneLabels(); });
    clock_ = new QTimer(this);
    connect(clock_, &QTimer::timeout, this, [this] { updateClock(); });
    // Every 15 seconds, so the clock panels lag by about that much at most. The direct call after
    // it fills them now instead of at the first timeout.
    clock_->start(15000);
    updateClock();
}

// Starts the first row and leaves it open, so the derived window can add its own widgets before
// endNameRow. It also makes events_, so it must run before buildCityPicker.
RecordWindow::Frame RecordWindow::startFrame(const QString& nameTip, const QString& numberName) {
    Frame f;
    f.central = new QWidget(this);
    f.central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(f.central);
    f.outer = new QVBoxLayout(f.central);
    f.nameRow = new QHBoxLayout;
    cboName = new QComboBox(f.central);
    cboName->setObjectName(QStringLiteral("cboName"));
    // Editable first: that step installs a default completer, which is then removed so that typing
    // is not completed to another name. NoInsert keeps Enter from adding typed text to the list.
    cboName->setEditable(true);
    cboName->setInsertPolicy(QComboBox::NoInsert);
    cboName->setCompleter(nullptr);
    cboName->setToolTip(nameTip);
    cboName->setMinimumWidth(260);
    // activated comes from the user's choice, not from an index set in code, so showing an entry
    // does not call cboName_Click again.
    connect(cboName, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { cboName_Click(i); });
    f.nameRow->addWidget(cboName);
    f.number = new QLabel(f.central);
    f.number->setObjectName(numberName);
    f.nameRow->addWidget(f.number);
    events_ = new ControlEvents(this, ctx_);
    // The close box runs Esc, which saves: the box in hand is left first.
    events_->leaveBeforeClosing();
    return f;
}

// The stretch pushes the date label to the right end. The row has no parent until it is added to
// the outer layout here, so each startFrame needs its endNameRow.
void RecordWindow::endNameRow(const Frame& f) {
    f.nameRow->addStretch();
    lblIncDate = new ClickLabel(f.central);
    lblIncDate->setObjectName(QStringLiteral("lblIncDate"));
    lblIncDate->setToolTip(QStringLiteral(" Double-Click Here To Set Income Posting Date"));
    lblIncDate->hide();
    f.nameRow->addWidget(lblIncDate);
    f.outer->addLayout(f.nameRow);
}

// Needs events_ from startFrame. The picker is put into no layout here; placing it is left to
// whoever opens it.
void RecordWindow::buildCityPicker(QWidget* central, const QString& tip,
                                   std::function<void()> esc) {
    cboCity = new QComboBox(central);
    cboCity->setObjectName(QStringLiteral("cboCity"));
    cboCity->setEditable(true);
    cboCity->setInsertPolicy(QComboBox::NoInsert);
    cboCity->setToolTip(tip);
    cboCity->hide();
    events_->attach(cboCity, {.keyDown =
                                  [this](int key, Qt::KeyboardModifiers) {
                                      // Return is the main key and Enter the one on the keypad.
                                      // Tab is taken as well, or the focus would move on with
                                      // nothing chosen.
                                      if (key != Qt::Key_Return && key != Qt::Key_Enter &&
                                          key != Qt::Key_Tab)
                                          return false;
                                      cboCity_Choose();
                                      return true;
                                  },
                              .dropDown = [this] { dropCityList(); }});
    // The key the Esc button is named after; an open city picker goes first.
    auto* key = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    events_->leaveBefore(key);
    connect(key, &QShortcut::activated, this, [this, esc = std::move(esc)] {
        // isHidden asks about the picker itself, whereas isVisible would also be false whenever
        // the window around it is not shown.
        if (!cboCity->isHidden())
            cboCity_Close();
        else
            esc();
    });
}

void RecordWindow::setCityBoxHandlers(ControlHandlers& handlers, std::function<void()> open) {
    // Copied here and moved below; in the other order the double-click would get an emptied
    // function.
    handlers.dblClick = open;
    handlers.dropDown = [this, open = std::move(open)] {
        open();
        // The key asks for the list itself, not only for the box it drops from.
        if (!cboCity->isHidden())
            dropCityList();
    };
}

void RecordWindow::dropCityList() {
    // Dropped before the line is set, because showPopup selects the combo box's own current entry.
    cboCity->showPopup();
    // The list shows the box's own city and code as its line in hand (else
    // its first line), so that the arrows move on from a line seen: a list
    // dropped with none in hand takes its first line when it gets the focus,
    // unseen, and the first Down would pass over it.
    const QString shown = CityPickerEntry(fields_[CityBox]->text().trimmed(),
                                          fields_[PostalBox]->text().trimmed());
    const int line = std::max(0, cboCity->findText(shown, Qt::MatchFixedString));
    // Moves the line in the dropped view alone; the picker's text and current entry stay as they
    // are until the user chooses.
    cboCity->view()->setCurrentIndex(cboCity->model()->index(line, cboCity->modelColumn()));
}

void RecordWindow::buildRecordMenus(const std::vector<MenuRow>& rows) {
    // Stays empty without a help window, and BuildMenus is handed it that way.
    ShowHelpFn help;
    if (ctx_.helpWindow)
        help = [this](int first, int last, const QString& title) {
            ShowHelpTopic(ctx_, first, last, title);
        };
    menus_ = BuildMenus(menuBar(), rows, help);
    // The window's own help item, which the help window must be there for.
    menus_.action(QStringLiteral("mnuHelp"))->setEnabled(static_cast<bool>(ctx_.helpWindow));
    mnuGoTo = menus_.menu(QStringLiteral("mnuGoTo"));
    mnuOptions = menus_.menu(QStringLiteral("mnuOptions"));
    mnuShowMoreInfo = menus_.menu(QStringLiteral("mnuShowMoreInfo"));
    // The shortcuts work while this window is the active one, so another window can use the same
    // keys without a clash.
    for (QAction* a : menus_.actions)
        a->setShortcutContext(Qt::WindowShortcut);
}

void RecordWindow::buildRecordStatusBar(const std::array<const char*, 11>& tips,
                                        const std::function<void(int)>& click) {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1 = BuildStatusPanels(bar, tips, click);
    StatusBar1[7]->setText(QStringLiteral("Esc"));
}

void RecordWindow::showEvent(QShowEvent* event) {
    // Leaving disables the hidden window; whoever shows it again uses it.
    setEnabled(true);
    QMainWindow::showEvent(event);
}

// more is passed by value, so its rows can be moved out, handlers included, without touching a
// vector the caller still holds.
void AppendRows(std::vector<MenuRow>& rows, std::vector<MenuRow> more) {
    rows.insert(rows.end(), std::make_move_iterator(more.begin()),
                std::make_move_iterator(more.end()));
}

namespace {

// A field's box asks for just the room its field needs and takes what its
// row gives beyond that.
class FieldBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // QLineEdit's own hint asks the same width for a short field as for a long one. The minimum
    // width takes its place, while the height still follows the font and style.
    QSize sizeHint() const override {
        return {minimumWidth(), QLineEdit::sizeHint().height()};
    }
};

} // namespace

QLineEdit* MakeFieldBox(QWidget* parent, const QString& name, int chars, int holds) {
    auto* t = new FieldBox(parent);
    t->setObjectName(name);
    // With 0 the box keeps QLineEdit's own limit of 32767 characters.
    if (holds > 0)
        t->setMaxLength(holds);
    // The width may grow with the column; the height stays at the hint.
    t->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ShowWholeField(t, chars);
    return t;
}

// The label takes one column and the box starts in the next: column 0 with span 3 puts the box
// over columns 1 to 3.
void PlaceField(QGridLayout* grid, QLabel* label, QLineEdit* box, int row, int col, int span) {
    grid->addWidget(label, row, col);
    grid->addWidget(box, row, col + 1, 1, span);
}

void PlaceAddressFields(QGridLayout* grid, std::span<QLabel* const> labels,
                        std::span<QLineEdit* const> boxes) {
    // Address, city, state, postal code, the name for mail, phones 1..3, tuition.
    struct Place {
        int row = 0;
        int col = 0;
        int span = 1;
    };
    // The order is that of labels and boxes, which must each hold at least nine, as the spans are
    // not checked. Entry 2, {1, 2, 1}, puts the state's label in row 1, column 2 and its box in
    // column 3, under the right end of the address box.
    static constexpr std::array<Place, 9> places{
        {{0, 0, 3}, {1, 0, 1}, {1, 2, 1}, {2, 0, 1}, {3, 0, 3}, {4, 0, 1}, {5, 0, 1}, {6, 0, 1},
         {0, 5, 1}}};
    for (std::size_t i = 0; i < places.size(); ++i)
        PlaceField(grid, labels[i], boxes[i], places[i].row, places[i].col, places[i].span);
    boxes[1]->setToolTip(QStringLiteral(" Double-Click Text Box To Select A City/Code"));
    boxes[4]->setToolTip(
        QStringLiteral(" BVW Will Use This Name On Mailing Labels & Statements"));
    // Labels 5 to 7 are the phone captions, the ones whose text comes from the configuration.
    for (std::size_t k = 5; k <= 7; ++k)
        labels[k]->setToolTip(
            QStringLiteral(" Change Phone Labels In Configuration In The Main Window"));
}

// The button belongs to parent, which is also the context of the connection, so click is not run
// once parent is gone.
QPushButton* MakeCommandButton(QWidget* parent, int i, const char* caption, const char* tip,
                               std::function<void()> click) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QStringLiteral("cmdMenu_%1").arg(i));
    // Ignored leaves the caption's width out of the layout, so long captions do not widen the
    // window; the minimum of 20 pixels keeps a button from vanishing.
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    b->setMinimumWidth(20);
    b->setToolTip(QString::fromLatin1(tip));
    QObject::connect(b, &QPushButton::clicked, parent, std::move(click));
    return b;
}

// The value label starts empty for the window to fill. Columns 5 and 6 are also those of the
// tuition caption and box in PlaceAddressFields, so the right column lines up.
ValueLabels PlaceValueLabels(QGridLayout* grid, QWidget* parent, int row, const QString& caption,
                             const QString& captionName, const QString& valueName) {
    ValueLabels l{new QLabel(caption, parent), new QLabel(parent)};
    l.caption->setObjectName(captionName);
    l.value->setObjectName(valueName);
    grid->addWidget(l.caption, row, 5);
    grid->addWidget(l.value, row, 6);
    return l;
}

// The button has no shortcut of its own: the Escape key is handled by the QShortcut in
// buildCityPicker.
QPushButton* MakeEscButton(QWidget* parent, const QString& name, std::function<void()> click) {
    auto* b = new QPushButton(QStringLiteral("Esc"), parent);
    b->setObjectName(name);
    b->setToolTip(QStringLiteral("Close Window"));
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QObject::connect(b, &QPushButton::clicked, parent, std::move(click));
    return b;
}

void ChangeAddMethod(AppContext& ctx, int slot, const QString& title) {
    // A reference into the configuration, so the assignment below changes the stored option
    // itself. slot must be a valid index.
    QString& option = ctx.state.config.ConfigOptions[static_cast<std::size_t>(slot)];
    // "1", with or without spaces around it, is the alternate method; any other text, an empty one
    // included, counts as the default.
    const bool alternate = option.trimmed() == QLatin1String("1");
    const QString current =
        alternate ? QStringLiteral("the alternate method") : QStringLiteral("the default method");
    const QString other =
        alternate ? QStringLiteral("the default method") : QStringLiteral("the alternate method");
    const QString& CrLf = ctx.state.CrLf;
    const Answer a = ctx.dialogs().message(MessageSpec{
        title,
        QStringLiteral("The current method is ") + current + QStringLiteral(".") + CrLf + CrLf +
            QStringLiteral("Do you wish to change to ") + other + QStringLiteral("?"),
        Icon::None, Buttons::YesNo});
    if (a != Answer::Yes)
        return;
    // The option is flipped and saved on Yes alone: "1" becomes "0", and anything else becomes
    // "1".
    option = alternate ? QStringLiteral("0") : QStringLiteral("1");
    SaveConfiguration(ctx);
}

// True tells the caller to go on with the mail, which is the answer for each year but the practice
// year.
bool MailOutsidePracticeYear(AppContext& ctx, const QString& text) {
    if (ctx.state.folders.CurrentYear != PracticeYear)
        return true;
    ctx.dialogs().beep();
    ctx.dialogs().message(
        MessageSpec{QStringLiteral("E-Mail Address"), text, Icon::None, Buttons::OK});
    return false;
}

} // namespace bv
