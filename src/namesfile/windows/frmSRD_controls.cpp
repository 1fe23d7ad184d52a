/*
 * Builds the record display window: its menus, its controls and the handlers that tie them to the
 * methods of frmSRD. The constructor makes the menus and then the controls; it reads no record,
 * which is left to Form_Load. One table drives the text boxes, and a row's index is both the box's
 * place in txtSRD and the argument its handlers get. Focus, key and change events go through one
 * ControlEvents object, attached after the controls it watches have been made.
 */
#include "core/data/lookups.h"
#include "core/messages.h"
#include "core/sendmail.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/twips.h"
#include "core/windows/windowtables.h"
#include "namesfile/nameshelp.h"
#include "namesfile/windows/frmSRD.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace bv::names {

namespace {

// One text box of the window. A row with a caption gets a label and a place in the grid; a row
// without one still gets its box, so that txtSRD has no gap at that index.
struct FieldRow {
    int index;
    const char* caption; // nullptr: hidden, holds no shown field
    // A pointer to a member, not into a record: it names the field without tying the box to any
    // one record, and here it gives the box its width.
    QString NonStudRecord::*field; // the text field it shows; null for a date or no field
    // Counts only where field is null: BirthDate takes 18 characters, while Address takes the
    // width of its record field.
    int typed = 0;                 // what a box of no text field takes
};

// Named because buildControls gives these two boxes checks of their own when the handlers are
// attached.
constexpr int CodesField = 12;
constexpr int EMailField = 14;

// A box takes what its field keeps, so that what it shows is what is stored;
// a date is typed in any of its forms.
constexpr FieldRow fieldRows[] = {
    {0, "Address", &NonStudRecord::Address},
    {1, "City", &NonStudRecord::City},
    {2, "State", &NonStudRecord::State},
    {3, "Postal (Zip) Code", &NonStudRecord::PostalCode},
    {4, "Guardian", &NonStudRecord::Guardian},
    {5, "Home Phone", &NonStudRecord::HomePhone},
    {6, "Work Phone", &NonStudRecord::WorkPhone},
    {7, "Phone 3", &NonStudRecord::Phone3},
    {8, nullptr, nullptr, 18},
    {9, nullptr, &NonStudRecord::YearEntered},
    {10, "BirthDate", nullptr, 18},
    {11, "Grade", &NonStudRecord::Grade},
    {CodesField, "Codes", &NonStudRecord::Codes},
    {13, "  Miscellaneous Comments", &NonStudRecord::Comments},
    {EMailField, "E-Mail Address", &NonStudRecord::EMail},
    {15, nullptr, nullptr, 4},
    {16, nullptr, nullptr, 4},
    {17, nullptr, nullptr, 4},
    {18, nullptr, nullptr, 4},
    {19, nullptr, nullptr, 4},
    {20, nullptr, nullptr, 4},
    {21, nullptr, nullptr, 4},
    {22, nullptr, nullptr, 4},
};

} // namespace

// The context is kept by reference, so it must outlive the window.
frmSRD::frmSRD(NamesContext& nc, QWidget* parent) : QMainWindow(parent), nc_(nc) {
    setObjectName(QStringLiteral("frmSRD"));
    setWindowTitle(QStringLiteral("Kellory - Record Display"));
    buildMenus();
    buildControls();
}

void frmSRD::buildMenus() {
    // Turns a member function into a plain callable for a menu row. The inner closure copies this
    // and handler, so it goes on working after act itself is gone.
    auto act = [this](void (frmSRD::*handler)()) { return [this, handler] { (this->*handler)(); }; };
    using namespace nameshelp;
    // A row gives its name, its parent's name (empty for a menu on the bar), the caption, the
    // shortcut and the handler. The help rows leave the handler empty and carry a topic's first
    // and last numbers and its title instead. menuAction looks actions up by these names, so
    // renaming a row affects its callers.
    const std::vector<MenuRow> rows{
        {"mnuEMail", "", "&E-Mail Operations"},
        {"mnuSendEmail", "mnuEMail", "&1 Send an E-Mail to This Record", "",
         act(&frmSRD::mnuSendEmail_Click)},
        {"mnuOneEmailHelp", "mnuEMail", " ^ Help", "", {}, {}, SendEMailToThisRecord.first,
         SendEMailToThisRecord.last, SendEMailToThisRecord.title},
        {"mnuEMailAllStudents", "mnuEMail", "&2 Send an E-Mail to All Records", "",
         act(&frmSRD::mnuEMailAllStudents_Click)},
        {"BulkEmailHelp", "mnuEMail", " ^ Help", "", {}, {}, SendBulkEMailToAllRecords.first,
         SendBulkEMailToAllRecords.last, SendBulkEMailToAllRecords.title},
        {"mnuGoto", "", "&Goto", "", act(&frmSRD::mnuMenus_Opening)},
        {"mnuExit", "mnuGoto", "Main &Window", "Ctrl+W", act(&frmSRD::mnuExit_Click)},
        {"mnuSelect", "mnuGoto", "&Find A Person", "Ctrl+F", act(&frmSRD::mnuSelect_Click)},
        {"mnuNext", "mnuGoto", "&Next Person", "Ctrl+X", act(&frmSRD::mnuNext_Click)},
        {"mnuPrevious", "mnuGoto", "&Previous Person", "Ctrl+Z", act(&frmSRD::mnuPrevious_Click)},
        {"mnuOptions", "", "&Options", "", act(&frmSRD::mnuMenus_Opening)},
        {"mnuRegister", "mnuOptions", "Enter A &New Person", "Ctrl+N",
         act(&frmSRD::mnuRegister_Click)},
        {"mnuRegisterHelp", "mnuOptions", " ^ Help", "", {}, {}, CreateANewRecord.first,
         CreateANewRecord.last, CreateANewRecord.title},
        {"mnuTransfer", "mnuOptions", "&Transfer This Person", "Ctrl+T",
         act(&frmSRD::mnuTransfer_Click)},
        {"mnuTransferHelp", "mnuOptions", " ^ Help", "", {}, {}, TransferToSRD.first,
         TransferToSRD.last, TransferToSRD.title},
        {"mnuChangeName", "mnuOptions", "&Change This Person's Name", "",
         act(&frmSRD::mnuChangeName_Click)},
        {"mnuDelete", "mnuOptions", "&Permanently Delete This Person", "Shift+Del",
         act(&frmSRD::mnuDelete_Click)},
        {"mnuTempDelete", "mnuOptions", "Te&mporarily Delete This Person", "",
         act(&frmSRD::mnuTempDelete_Click)},
        {"mnuDeleteHelp", "mnuOptions", " ^ Help", "", {}, {}, DeletingRecords.first,
         DeletingRecords.last, DeletingRecords.title},
        UndoMenuRow("mnuOptions", act(&frmSRD::mnuUndo_Click)),
        {"mnuUndoHelp", "mnuOptions", " ^ Help", "", {}, {}, UnDoAnEditingMistake.first,
         UnDoAnEditingMistake.last, UnDoAnEditingMistake.title},
        {"mnuCopy", "mnuOptions", "Copy", "Ctrl+C", act(&frmSRD::mnuCopy_Click)},
        {"mnuCopyHelp", "mnuOptions", " ^ Help", "", {}, {}, RecordDisplayCopy.first,
         RecordDisplayCopy.last, RecordDisplayCopy.title},
    };
    // One callback serves all the help rows, because the topic's range and title come in as
    // arguments.
    menus_ = BuildMenus(menuBar(), rows, [this](int first, int last, const QString& title) {
        ShowHelpTopic(nc_.app, first, last, title, 1800);
    });
}

void frmSRD::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    cboName = new QComboBox(central);
    cboName->setObjectName(QStringLiteral("cboName"));
    cboName->setEditable(true);
    // The default policy adds typed text to the list on Enter; the list must hold only what the
    // program puts there.
    cboName->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box comes with a completer that fills in the rest of a name by itself;
    // without it, cboName_Change sees just what was typed. This has to follow setEditable, which
    // creates that completer.
    cboName->setCompleter(nullptr);
    cboName->setMinimumWidth(twipsToPixels(4000));
    // The activated signal comes only when the user picks an entry, so code that sets the current
    // entry does not set off cboName_Click.
    connect(cboName, qOverload<int>(&QComboBox::activated), this, [this](int i) { cboName_Click(i); });

    auto* fields = new QGridLayout;
    // A label and its box take two grid columns, so column is 0 for the left pair and 2 for the
    // right. Boxes 0 to 7 fill rows 0 to 3, BirthDate and Grade fill row 4, and Codes takes the
    // left of row 5.
    int row = 0, column = 0;
    for (const FieldRow& f : fieldRows) {
        const auto i = std::size_t(f.index);
        QLineEdit* box = MakeTextBox(central, ArrayName(QStringLiteral("txtSRD"), i));
        box->setMaxLength(f.field ? NonStudRecord::textWidth(f.field) : f.typed);
        txtSRD[i] = box;
        if (!f.caption) {
            // A hidden box stays out of the grid and its lblField entry stays null, so code that
            // walks lblField must allow for that.
            box->hide();
            continue;
        }
        ShowWholeField(box, box->maxLength());
        lblField[i] = MakeLabel(central, ArrayName(QStringLiteral("lblField"), i),
                                QLatin1String(f.caption));
        lblField[i]->setBuddy(box);
        const bool wide = f.index == 13 || f.index == EMailField;
        // A wide box needs a row to itself. Codes leaves the right half of row 5 open, so the
        // comments box moves down to row 6, and the e-mail box then takes row 7.
        if (wide && column != 0) {
            ++row;
            column = 0;
        }
        fields->addWidget(lblField[i], row, column);
        fields->addWidget(box, row, column + 1, 1, wide ? 3 : 1);
        if (wide || column == 2) {
            ++row;
            column = 0;
        } else {
            column = 2;
        }
    }
    lblAge = MakeLabel(central, QStringLiteral("lblAge"), QString(),
                       QStringLiteral(" Ages Are Automatically Updated Each Time You Run Brelvano "));
    lblTuition = MakeLabel(central, QStringLiteral("lblTuition"));
    lblFamilyNumber = MakeLabel(central, QStringLiteral("lblFamilyNumber"));
    // It is in no layout, so if shown it would sit in the corner over other controls.
    lblFamilyNumber->hide();
    // At this point row is the first free one, 8 with the present table. That holds only while the
    // last captioned box is wide or in the right pair; one in the left pair would share its row
    // with the age.
    fields->addWidget(MakeLabel(central, QStringLiteral("lblAgeCaption"), QStringLiteral("Age")), row, 0);
    fields->addWidget(lblAge, row, 1);
    fields->addWidget(MakeLabel(central, QStringLiteral("lblEntered"), QStringLiteral("Date Entered")),
                      row, 2);
    fields->addWidget(lblTuition, row, 3);

    lblStudNum = MakeLabel(central, QStringLiteral("lblStudNum"));
    lblFYandStudio = MakeLabel(central, QStringLiteral("lblFYandStudio"));
    Image3 = MakeLabel(central, QStringLiteral("Image3"), QStringLiteral("\u260E"),
                       QStringLiteral(" Double-Click To Place A Call "));

    struct ButtonRow {
        int index;
        const char* caption;
    };
    // The index is the place in cmdMenu and the argument to cmdMenu_Click, while the order here is
    // the order on screen. Places of cmdMenu without a row stay null.
    constexpr ButtonRow buttonRows[] = {{2, "&New"}, {1, "&Find"}, {11, "<"}, {8, ">"}, {10, "&Lists"}};
    auto* buttons = new QHBoxLayout;
    for (const ButtonRow& b : buttonRows) {
        // Copied so that the closure keeps the number itself; b refers to a table that is gone
        // once this function returns.
        const int index = b.index;
        cmdMenu[std::size_t(index)] =
            MakeButton(central, ArrayName(QStringLiteral("cmdMenu"), std::size_t(index)),
                       QLatin1String(b.caption), {}, [this, index] { cmdMenu_Click(index); });
        buttons->addWidget(cmdMenu[std::size_t(index)]);
    }
    Command1 = MakeButton(central, QStringLiteral("Command1"), QStringLiteral("Esc"), {},
                          [this] { Command1_Click(); });
    buttons->addWidget(Command1);
    // A shortcut fires without moving the focus, so by itself it would reach Command1_Click before
    // the box being edited had been left. That is why leaveBefore is given this shortcut further
    // down.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] { Command1_Click(); });

    auto* top = new QHBoxLayout;
    top->addWidget(cboName, 1);
    top->addWidget(Image3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblStudNum);
    bottom->addStretch();
    bottom->addWidget(lblFYandStudio);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->addLayout(bottom);

    events_ = new ControlEvents(this, nc_.app);
    // Esc and the close box save: the box in hand is left first.
    events_->leaveBefore(esc);
    events_->leaveBeforeClosing();
    events_->attach(cboName, {.gotFocus = [this] {
                                  setFocusColours(cboName, true);
                                  // Set to -1 both on entering and on leaving the name box, so
                                  // that no value set during a visit outlasts it.
                                  nc_.state().handOver.HandOverValue = -1;
                                  if (!hasRecords())
                                      startNewPerson();
                              },
                              .lostFocus = [this] {
                                  setFocusColours(cboName, false);
                                  nc_.state().handOver.HandOverValue = -1;
                              },
                              .change = [this] { cboName_Change(); }});
    // Makes the handlers for one box. The index is captured by value, so each box keeps its own
    // number.
    events_->attach(txtSRD, [this](int i) {
        ControlHandlers h{.gotFocus = [this, i] { txtSRD_GotFocus(i); },
                          .lostFocus = [this, i] { txtSRD_LostFocus(i); },
                          .keyPress = [this, i](int c) { return txtSRD_KeyPress(i, c); },
                          .change = [this, i] { txtSRD_Change(i); }};
        if (i == CodesField) {
            // The profile is read when the text is typed, not when the window is built, so a later
            // change of profile takes effect here.
            h.typedAs = [this](const QString& text) {
                return CodesTyped(nc_.app.state.profile, text);
            };
            h.refused = [this] { NotACodeMessage(nc_.app); };
        }
        // The address is judged by IsEMailAddressText and has two messages, one for text that is
        // too long and one for text that is no address.
        if (i == EMailField) {
            h.tooLong = [this] { EMailAddressTooLongMessage(nc_.app, NonStudRecord::EMailWidth); };
            h.takesWhole = IsEMailAddressText;
            h.refused = [this] { NotAnEMailAddressMessage(nc_.app); };
        }
        return h;
    });
    events_->attach(lblFYandStudio, {.dblClick = [this] { lblFYandStudio_DblClick(); }});
    events_->attach(Image3, {.click = [this] { Image3_Click(); }});

    // No focus event has come yet, so the unfocused colours are set by hand.
    for (QLineEdit* box : txtSRD)
        setFocusColours(box, false);
    setFocusColours(cboName, false);
    resize(twipsToPixels(9090), twipsToPixels(5340));
}

} // namespace bv::names
