/*
 * Builds the configuration window's widgets: a strip of tabs, a stack with one framed page per
 * tab, and a bottom row with a note and the Esc button. buildControls walks the tab numbers twice,
 * first for the strip and then for the stack, where buildFrame makes each page and stores its
 * widgets in the window's fields. Text boxes pass through textBox, which enters them in boxes_ and
 * attaches the event adapter, so events_ must be set before building starts. Status labels, boxes
 * and choices get no setting values here. Tab numbers run from 1, while the table, strip and stack
 * count from 0.
 */
#include "office/windows/frmConfigMain.h"

#include "core/files/layouts/studentrecord.h"
#include "core/helptopics.h"
#include "core/windows/controlevents.h"
#include "core/windows/tabrows.h"
#include "core/windows/windowtables.h"

#include "core/messagebox.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace bv {

namespace {

// The strings are plain literals read back with fromLatin1, so they must stay within Latin-1. The
// strip shows caption and tip; frame is the title of the page's group box and may differ from the
// caption, as "Pictures" and "Picture" do.
struct TabDef {
    const char* caption;
    const char* tip;
    const char* frame;
};

// The row order is the tab numbering: tab 14 reads Tabs[13]. A row moved or inserted here must be
// matched by the case numbers in explanation and buildFrame, or a caption will stand over another
// tab's page.
const std::array<TabDef, frmConfigMain::TabCount> Tabs{{
    {"City/State/Code", "", "City/State/Zip"},
    {"Apportion", " Approtion Prompt ON or OFF ", "Apportion"},
    {"Receipt", " Show or Supress Receipt Prompt ", "Receipt"},
    {"Family Share", " Turn ON or OFF Family Share Option ", "FamilyShare"},
    {"Passwords", " Change Passwords ", "Passwords"},
    {"Pictures", "", "Picture"},
    {"Class List", "", "ClassList"},
    {"Fonts", "", "Fonts"},
    {"Help", "", "Help"},
    {"Skip E-Mail Addresses", "", "Mailing Labels"},
    {"Communication", " Set Your Telephone Comm Port ", "Communication"},
    {"Phone Labels", "", "Phone Labels"},
    {"E-Mail", " Configure Brelvano For E-Mail ", "E-Mail"},
    {"EFT/Credit Card", " Set EFT/Credit Card Processors ", "EFT/Credit Card"},
    {"Pay Assist", "", "PayAssist"},
    {"Tuition Scale 1", " Set Tuition Scale For No. Of Classes ", "Tuition Scale 1"},
    {"Tuition Scale 2", " Set Tuition Scale For No. Of Hours ", "Tuition Scale 2"},
    {"AR Lists", " Include or Exclude Credit Balances ", "AR Lists"},
    {"Theme", " Your Selected Windows Version/Theme ", "Theme"},
}};

// The first break ends the current line and the second leaves an empty one, which separates
// paragraphs inside a single label.
const QString BlankLine = CrLf + CrLf;

// Puts a break between the parts but none after the last, so a caller that goes on with a new
// paragraph adds BlankLine itself.
QString lines(std::initializer_list<QString> parts) {
    return QStringList(parts).join(CrLf);
}

// The explanatory label of a tab, "" for none.
QString explanation(int tab) {
    // Must agree with buildFrame: a tab with text here gets an info label, and that tab's case
    // there has to place it in the layout. Tabs 2, 3, 4, 7, 9, 13, 16 and 17 have no text, and
    // their cases don't touch the label.
    switch (tab) {
    case 1:
        return QStringLiteral(
            "To change any of these defaults, type the change in the text box, then click O&k.");
    case 5:
        return QStringLiteral("For Information see Appendix Z and Page 5-23 in your User Manual.");
    case 6:
        return QStringLiteral("The Current Picture Path is displayed in the Text Box below.") +
               BlankLine + QStringLiteral("To change it, enter a new path, then click Change.");
    case 8:
        return QStringLiteral("If you have asked Brelvano not to remind you about the last "
                              "font/font size used for some print jobs, you can reverse those "
                              "requests.") +
               BlankLine +
               lines({QStringLiteral("If you get a new printer, you should again set the font and "
                                     "font sizes since most printers"),
                      QStringLiteral("are not 100% compatible with each other.")}) +
               BlankLine +
               QStringLiteral("If you want Brelvano to remind you about the font/font size again, "
                              "click Change.");
    case 10:
        // The leading break leaves an empty line between the frame's title and the text.
        return CrLf +
               QStringLiteral("When printing Mailing Labels and Statements, Brelvano can skip "
                              "students/families who have E-Mail Addresses on file.  This can save "
                              "paper and expensive mailing labels if you want to E-Mail those "
                              "clients rather than using \"snail mail\".  If you want Brelvano to "
                              "do that, place a check mark in the appropriate box below, then "
                              "click &Save.");
    case 11:
        return QStringLiteral("Enter below the number of the Com port in which your modem is "
                              "installed.  It is usually 3. Brelvano needs this information if "
                              "you will be using the Brelvano Phone Dialer.") +
               BlankLine + QStringLiteral("(Brelvano assumes touch tone, as opposed to pulse.)");
    case 12:
        return QStringLiteral("There are three phone numbers in both the SRD and FRD.  Brelvano "
                              "labeled these Phone 1, Phone 2, and Phone 3.  If you wish to give "
                              "them more descriptive labels, here is where you can do that.  "
                              "Enter the new names in the text boxes below, then click Ok.") +
               BlankLine + QStringLiteral("You can change them as often as you want.");
    case 14:
        // The parts given to lines break at fixed places, while the other sentences are wrapped by
        // the label to suit the page's width.
        return QStringLiteral(
                   "The default EFT/CreditCard Processor is Smart Payment Solutions (SPS).") +
               BlankLine +
               lines({QStringLiteral("If NationalEFT/AllianceACH is your EFT Processor instead of "
                                     "SPS,"),
                      QStringLiteral("you must make that selection below so that Brelvano can "
                                     "create an"),
                      QStringLiteral("EFT Transaction File compatible with AllianceACH.")}) +
               BlankLine +
               lines({QStringLiteral("(Brelvano will always assume that your Credit Card Processor "
                                     "is SPS,"),
                      QStringLiteral("even if your EFT processor is AllianceACH.)")});
    case 15:
        return QStringLiteral("ENTERING A PAYMENT - After entering the Total Amount of a payment, "
                              "if Brelvano finds a balance due that is the exact amount of the "
                              "total payment, it can ask you if you want to apply the payment to "
                              "that balance.  If you do, Brelvano will automatically complete the "
                              "payment for you.  This can save you much time when entering "
                              "payments.") +
               BlankLine + QStringLiteral("Do you want to Brelvano to do this for you?");
    case 18:
        return QStringLiteral("Brelvano includes accounts with a Credit Balance on your Accounts "
                              "Receivable lists.  This means that the Total AR figure reflects any "
                              "accounts with credit balances.") +
               BlankLine +
               QStringLiteral("EXAMPLE: Assume that you have only four accounts; three of them owe "
                              "you $10.00 each, and the fourth has a credit balance of $5.00.") +
               BlankLine +
               QStringLiteral("The total AR will be $25.00 (3 x $10 = $30.  $30 - $5 = $25).") +
               BlankLine +
               QStringLiteral(
                   "Do you want Brelvano to INCLUDE all credit balances on your AR lists?");
    case 19:
        return QStringLiteral("During the installation process Setup records and saves the Windows "
                              "Version on this computer - either XP or Vista.  Brelvano then "
                              "adjusts several Windows and displays to conform to that version.  "
                              "If you are having some display problems, you can set the specific "
                              "configuration here.");
    default:
        return QString();
    }
}

// The name is optional because only labels that are looked up or changed later need one; without
// it the object name is an empty string.
QLabel* label(QWidget* parent, const QString& text, const char* name = "") {
    QLabel* l = MakeLabel(parent, QString::fromLatin1(name), text);
    l->setWordWrap(true);
    // Stops Qt from guessing the format from the content, so characters that look like markup are
    // shown as typed and the line breaks in the text are kept.
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Used for the rate boxes and the captions beside them, so that digits and dots take equal widths.
// The style hint makes Qt choose another monospaced font when Courier New is not installed.
QFont fixedPitch() {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    return f;
}

} // namespace

// Every text box hears its events through the window's one adapter.
QLineEdit* frmConfigMain::textBox(QWidget* parent, const char* name, int maxLength) {
    QLineEdit* t = MakeTextBox(parent, QString::fromLatin1(name));
    // Zero means that no limit is set here and Qt's default for a line edit stays, as for the
    // picture path.
    if (maxLength > 0)
        t->setMaxLength(maxLength);
    // Enters the box as a plain one, with no rate, port or mail mark. Callers that need another
    // kind change the entry after this method returns, as rateBox and tab 11 do.
    boxes_.insert(t, BoxInfo{});
    // The lambdas copy the pointer t, because they run long after this method has returned. The
    // bool from box_KeyPress is handed back to the adapter as the answer to the key.
    events_->attach(t, {.gotFocus = [this, t] { box_GotFocus(t); },
                        .lostFocus = [this, t] { box_LostFocus(t); },
                        .keyPress = [this, t](int c) { return box_KeyPress(t, c); }});
    // No focus event has reached the new box yet, so its resting colours are set by hand.
    setBoxColours(t, false);
    return t;
}

// Makes a text box for one money amount of a tuition scale. The column and n stored with it tell
// the shared box handlers which rate of which scale they are dealing with.
QLineEdit* frmConfigMain::rateBox(QWidget* parent, const QString& name, RateColumn column, int n) {
    QLineEdit* t = textBox(parent, name.toLatin1().constData(), 10);
    t->setFont(fixedPitch());
    t->setAlignment(Qt::AlignRight);
    // The sample has 7 digits, a point and 2 decimals, 10 characters in all, the same as the
    // length limit above. The added 16 pixels leave room for the border and margins. The font must
    // be set before this line, since the width is measured with it.
    t->setFixedWidth(t->fontMetrics().horizontalAdvance(QStringLiteral("0000000.00")) + 16);
    // Inserting under the same key replaces the plain entry made by textBox. The values follow the
    // member order of BoxInfo; mail is left out and keeps its default of false.
    boxes_.insert(t, BoxInfo{true, column, n, false});
    // The call inside textBox ran while the box was still entered as plain, so the colours are set
    // again for its new kind.
    setBoxColours(t, false);
    return t;
}

// A handler is a member function without arguments. A null handler yields an empty function, and
// the caller then connects the click itself; the help buttons and the scale buttons do so because
// their actions need an argument.
QPushButton* frmConfigMain::button(QWidget* parent, const char* name, const QString& caption,
                                   void (frmConfigMain::*handler)()) {
    return MakeButton(parent, QString::fromLatin1(name), caption, {},
                      handler ? std::function<void()>([this, handler] { (this->*handler)(); })
                              : std::function<void()>());
}

void frmConfigMain::buildControls() {
    auto* outer = new QVBoxLayout(this);
    // Nineteen captions are wider than the screen: the tabs take rows enough
    // to show each one whole.
    TabStrip1 = new TabRows(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    // Tabs are appended in order, so tab 1 lands at index 0 of the strip and the tool tip has to
    // be set at tab - 1.
    for (int tab = 1; tab <= TabCount; ++tab) {
        const TabDef& d = Tabs[static_cast<std::size_t>(tab - 1)];
        TabStrip1->addTab(QString::fromLatin1(d.caption));
        TabStrip1->setTabToolTip(tab - 1, QString::fromLatin1(d.tip));
    }
    outer->addWidget(TabStrip1);

    frames = new QStackedWidget(this);
    frames->setObjectName(QStringLiteral("frames"));
    // Pages are added in the same order as the tabs, so the page of tab n is at index n - 1 in the
    // stack but at FrameConfig[n]. FrameConfig[0] stays null.
    for (int tab = 1; tab <= TabCount; ++tab) {
        FrameConfig[static_cast<std::size_t>(tab)] = buildFrame(tab);
        frames->addWidget(FrameConfig[static_cast<std::size_t>(tab)]);
    }
    // The stretch factor gives the pages any spare height, so the tab strip and the bottom row
    // keep their own.
    outer->addWidget(frames, 1);

    auto* bottom = new QHBoxLayout;
    lblSettingsStay = label(
        this,
        QStringLiteral(
            "When you save Configuration Settings, they stay in effect until you change them."),
        "lblSettingsStay");
    // Hidden from the start. While hidden it takes no room in the row, and the stretch added below
    // still holds the Esc button at the right edge.
    lblSettingsStay->hide();
    bottom->addWidget(lblSettingsStay, 1);
    Command1 = button(this, "Command1", QStringLiteral("Esc"), &frmConfigMain::Command1_Click);
    Command1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bottom->addStretch();
    bottom->addWidget(Command1);
    outer->addLayout(bottom);
}

// Makes the page of one tab: the frame, its vertical layout, the explanatory label if there is
// one, then the controls chosen by the switch. The order of the addWidget and row calls in a case
// is the order from top to bottom on the page.
QGroupBox* frmConfigMain::buildFrame(int tab) {
    const TabDef& d = Tabs[static_cast<std::size_t>(tab - 1)];
    auto* f = new QGroupBox(QString::fromLatin1(d.frame), this);
    f->setObjectName(QStringLiteral("FrameConfig_%1").arg(tab));
    // Installed before the switch because buildScale1, buildScale2 and buildScaleButtons fetch
    // this layout back from the frame and cast it to QVBoxLayout. Another layout type here would
    // break those casts.
    auto* v = new QVBoxLayout(f);
    const QString text = explanation(tab);
    // Stays null for a tab without explanatory text. The label is created before the switch but
    // not placed, since some tabs show it above their controls and others below.
    QLabel* info = nullptr;
    if (!text.isEmpty()) {
        // An ampersand marks the access key of the button the text names, as a label shows it.
        info = label(f, LabelCaption(text));
        info->setObjectName(QStringLiteral("lblExplain_%1").arg(tab));
        info->setTextFormat(Qt::PlainText);
    }
    // Lays widgets side by side at the left; the closing stretch takes up the remaining width so
    // that buttons aren't pulled wide.
    auto row = [&](std::initializer_list<QWidget*> widgets) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : widgets)
            h->addWidget(w);
        h->addStretch();
        v->addLayout(h);
    };
    // Shared shape of the on/off tabs: a status label above a Change button. The pointers come in
    // by reference so that the window's own fields are filled, and the label stays empty until a
    // setting is shown in it.
    auto statusTab = [&](QLabel*& status, const char* statusName, QPushButton*& change,
                         const char* changeName, void (frmConfigMain::*handler)()) {
        status = label(f, QString(), statusName);
        v->addWidget(status);
        change = button(f, changeName, QStringLiteral("&Change"), handler);
        row({change});
    };

    switch (tab) {
    case 1: {
        auto* g = new QGridLayout;
        // A new record takes these defaults: each box takes what its field keeps.
        txtCity = textBox(f, "txtCity", StudentRecord::textWidth(&StudentRecord::City));
        // The limit named in this tip is fixed text, whereas the box takes its limit from the
        // record's field; a change of the field's width has to be repeated here.
        txtCity->setToolTip(QStringLiteral(" Enter The Default City - No Comma - Max = 15 "));
        txtState = textBox(f, "txtState", StudentRecord::textWidth(&StudentRecord::State));
        txtZip = textBox(f, "txtZip", StudentRecord::textWidth(&StudentRecord::PostalCode));
        g->addWidget(label(f, QStringLiteral("The Current City Default is:")), 0, 0);
        g->addWidget(txtCity, 0, 1);
        g->addWidget(label(f, QStringLiteral("The Current State Default is:")), 1, 0);
        g->addWidget(txtState, 1, 1);
        g->addWidget(label(f, QStringLiteral("The Current Postal (Zip) Code Default is:")), 2, 0);
        g->addWidget(txtZip, 2, 1);
        v->addLayout(g);
        // Below the boxes on this tab, unlike most tabs with a text.
        v->addWidget(info);
        cmdDefaults = button(f, "cmdDefaults", QStringLiteral("O&k"),
                             &frmConfigMain::cmdDefaults_Click);
        row({cmdDefaults});
        break;
    }
    case 2:
        statusTab(lblApportion, "lblApportion", cmdApportion, "cmdApportion",
                  &frmConfigMain::cmdApportion_Click);
        break;
    case 3:
        statusTab(lblReceipt, "lblReceipt", cmdReceipt, "cmdReceipt",
                  &frmConfigMain::cmdReceipt_Click);
        break;
    case 4:
        statusTab(lblFamilyShare, "lblFamilyShare", cmdFamilyShare, "cmdFamilyShare",
                  &frmConfigMain::cmdFamilyShare_Click);
        break;
    case 5:
        lblAccessLevel = label(f, QString(), "lblAccessLevel");
        v->addWidget(lblAccessLevel);
        cmdChangePassword = button(f, "cmdChangePassword", QStringLiteral("Change &Password"),
                                   &frmConfigMain::cmdChangePassword_Click);
        cmdCardPassword =
            button(f, "cmdCardPassword", QStringLiteral("EFT/&Credit Card Password Level"),
                   &frmConfigMain::cmdCardPassword_Click);
        txtCCPassWord = textBox(f, "txtCCPassWord", 11);
        txtCCPassWord->setEchoMode(QLineEdit::Password);
        txtCCPassWord->setToolTip(QStringLiteral(" Enter Your Credit Card Password "));
        // Hidden at first but already placed in the row below, so that it appears beside its
        // buttons once it is shown.
        txtCCPassWord->hide();
        row({cmdChangePassword, cmdCardPassword, txtCCPassWord});
        v->addWidget(info);
        break;
    case 6:
        v->addWidget(info);
        txtPicturePath = textBox(f, "txtPicturePath");
        v->addWidget(txtPicturePath);
        cmdPicturePath = button(f, "cmdPicturePath", QStringLiteral("&Change"),
                                &frmConfigMain::cmdPicturePath_Click);
        cmdPictureHelp = button(f, "cmdPictureHelp", QStringLiteral("&Help"), nullptr);
        // Naming this window as the context object ends the connection when the window is
        // destroyed, so the lambda can't run with a dead pointer.
        connect(cmdPictureHelp, &QPushButton::clicked, this, [this] {
            ShowHelpTopic(ctx_, help::AboutStudentPicturesSetting);
        });
        row({cmdPicturePath, cmdPictureHelp});
        break;
    case 7:
        statusTab(lblClassList, "lblClassList", cmdClassList, "cmdClassList",
                  &frmConfigMain::cmdClassList_Click);
        cmdClassListHelp = button(f, "cmdClassListHelp", QStringLiteral("&Help"), nullptr);
        connect(cmdClassListHelp, &QPushButton::clicked, this, [this] {
            ShowHelpTopic(ctx_, help::ClassListConfiguration);
        });
        // statusTab has already closed its own row, so this button stands on a second row under
        // Change.
        row({cmdClassListHelp});
        break;
    case 8:
        v->addWidget(info);
        cmdFonts = button(f, "cmdFonts", QStringLiteral("&Change"), &frmConfigMain::cmdFonts_Click);
        row({cmdFonts});
        chkCopies = new QCheckBox(QStringLiteral("  Some Version 7.1+ non-compatible printers "
                                                 "check here    (only upon the recommendation of "
                                                 "Brelvano Support)"),
                                  f);
        chkCopies->setObjectName(QStringLiteral("chkCopies"));
        // The clicked signal comes from the user's action and not from setChecked, so putting the
        // stored value into the box doesn't run the handler.
        connect(chkCopies, &QCheckBox::clicked, this, &frmConfigMain::chkCopies_Click);
        v->addWidget(chkCopies);
        break;
    case 9:
        cmdGeneralHelp = button(f, "cmdGeneralHelp", QStringLiteral("Configuration General Help"),
                                nullptr);
        connect(cmdGeneralHelp, &QPushButton::clicked, this, [this] {
            ShowHelpTopic(ctx_, help::UserDefinedConfigurationSettings);
        });
        row({cmdGeneralHelp});
        break;
    case 10:
        v->addWidget(info);
        chkSkipLabels = new QCheckBox(
            QStringLiteral("Skip Clients with E-Mail Addresses when Printing Labels"), f);
        chkSkipLabels->setObjectName(QStringLiteral("chkSkipLabels"));
        chkSkipStatements = new QCheckBox(
            QStringLiteral("Skip Clients with E-Mail Addresses when Printing Statements"), f);
        chkSkipStatements->setObjectName(QStringLiteral("chkSkipStatements"));
        v->addWidget(chkSkipLabels);
        v->addWidget(chkSkipStatements);
        cmdSkipSave = button(f, "cmdSkipSave", QStringLiteral("&Save"),
                             &frmConfigMain::cmdSkipSave_Click);
        row({cmdSkipSave});
        break;
    case 11:
        v->addWidget(info);
        txtCommPort = textBox(f, "txtCommPort", 3);
        // Changes the entry textBox has just made instead of replacing it. The colours are then
        // set again, as they were first chosen for a plain box.
        boxes_[txtCommPort].commPort = true;
        setBoxColours(txtCommPort, false);
        cmdCommSave = button(f, "cmdCommSave", QStringLiteral("&Save"),
                             &frmConfigMain::cmdCommSave_Click);
        row({txtCommPort, cmdCommSave});
        break;
    case 12: {
        v->addWidget(info);
        auto* h = new QHBoxLayout;
        for (int k = 0; k < 3; ++k) {
            // The array counts from 0 but the object names count from 1, so txtPhoneLabel[0] is
            // named "txtPhoneLabel_1". The byte array is a named variable so that constData stays
            // valid for the call.
            const QByteArray name = QByteArray("txtPhoneLabel_") + QByteArray::number(k + 1);
            txtPhoneLabel[static_cast<std::size_t>(k)] = textBox(f, name.constData(), 10);
            h->addWidget(txtPhoneLabel[static_cast<std::size_t>(k)]);
        }
        cmdPhoneLabels = button(f, "cmdPhoneLabels", QStringLiteral("O&k"),
                                &frmConfigMain::cmdPhoneLabels_Click);
        h->addWidget(cmdPhoneLabels);
        h->addStretch();
        v->addLayout(h);
        break;
    }
    case 13:
        // Fills the page through the frame's layout; the stretch after the switch is still added
        // below it.
        buildMailTab(f);
        break;
    case 14:
        v->addWidget(info);
        // The two radio buttons share the frame as parent, which makes Qt treat them as one
        // exclusive group: checking one clears the other. A further choice must have the same
        // parent to join them.
        optSps = new QRadioButton(QStringLiteral("EFT/Credit Card  Processor: Smart Payment Solutions"), f);
        optSps->setObjectName(QStringLiteral("optSps"));
        optAch = new QRadioButton(QStringLiteral("EFT Processor: NationalEFT/AllianceACH"), f);
        optAch->setObjectName(QStringLiteral("optAch"));
        v->addWidget(optSps);
        v->addWidget(optAch);
        cmdEftSave = button(f, "cmdEftSave", QStringLiteral("Save"), &frmConfigMain::cmdEftSave_Click);
        row({cmdEftSave});
        break;
    case 15:
        v->addWidget(info);
        // The text above ends in a question, and the status label placed under it is where the
        // current answer belongs.
        statusTab(lblPayAssist, "lblPayAssist", cmdPayAssist, "cmdPayAssist",
                  &frmConfigMain::cmdPayAssist_Click);
        break;
    case 16:
        buildScale1(f);
        break;
    case 17:
        buildScale2(f);
        break;
    case 18:
        v->addWidget(info);
        lblCreditBalances = label(f, QString(), "lblCreditBalances");
        v->addWidget(lblCreditBalances);
        cmdCreditYes = button(f, "cmdCreditYes", QStringLiteral("Yes"),
                              &frmConfigMain::cmdCreditYes_Click);
        cmdCreditNo = button(f, "cmdCreditNo", QStringLiteral("No"),
                             &frmConfigMain::cmdCreditNo_Click);
        row({cmdCreditYes, cmdCreditNo});
        break;
    case 19:
        v->addWidget(info);
        // Exclusive with the Vista button through their common parent, as on the EFT tab.
        optStandard = new QRadioButton(
            QStringLiteral(
                "Windows Standard, Windws Classic, Windows XP, or Windows XP Modified"),
            f);
        optStandard->setObjectName(QStringLiteral("optStandard"));
        optVista = new QRadioButton(QStringLiteral("Windows Vista"), f);
        optVista->setObjectName(QStringLiteral("optVista"));
        v->addWidget(optStandard);
        v->addWidget(optVista);
        v->addWidget(label(f, QStringLiteral("To find out what Theme you are using, click Start, "
                                             "then Control panel.  Click the Display icon, then "
                                             "open the Themes tab.")));
        cmdThemeSave = button(f, "cmdThemeSave", QStringLiteral("Save"),
                              &frmConfigMain::cmdThemeSave_Click);
        row({cmdThemeSave});
        break;
    default:
        break;
    }
    // Takes the spare height at the bottom, so the controls stay together at the top of the page.
    v->addStretch();
    return f;
}

// Adds the row of five buttons under a scale. The scale must be 1 or 2: it is the index into
// arrays of three, whose element 0 stays null, and also the suffix of the object names, such as
// "cmdScaleSave_2".
void frmConfigMain::buildScaleButtons(QGroupBox* f, int scale) {
    auto* v = static_cast<QVBoxLayout*>(f->layout());
    auto* h = new QHBoxLayout;
    // Captures by reference, which is sound because it is called only within this method. The
    // handlers passed to it outlive the method and therefore copy scale.
    auto add = [&](std::array<QPushButton*, 3>& slot, const char* name, const QString& caption,
                   std::function<void()> handler) {
        // The temporary byte array lives until the whole call has ended, and button turns the name
        // into a QString before that. The null handler leaves the click to the connect below,
        // since these handlers carry a scale number.
        auto* b = button(f, (QByteArray(name) + '_' + QByteArray::number(scale)).constData(),
                         caption, nullptr);
        connect(b, &QPushButton::clicked, this, handler);
        slot[static_cast<std::size_t>(scale)] = b;
        h->addWidget(b);
    };
    add(cmdScaleSave, "cmdScaleSave", QStringLiteral("&Save"), [this, scale] { cmdScaleSave_Click(scale); });
    add(cmdScaleClear, "cmdScaleClear", QStringLiteral("&Clear"), [this, scale] { cmdScaleClear_Click(scale); });
    add(cmdScaleDelete, "cmdScaleDelete", QStringLiteral("&Delete"),
        [this, scale] { cmdScaleDelete_Click(scale); });
    add(cmdScalePrint, "cmdScalePrint", QStringLiteral("&Print"), [this, scale] { cmdScalePrint_Click(scale); });
    add(cmdScaleHelp, "cmdScaleHelp", QStringLiteral("&Help"), [this, scale] {
        if (scale == 1)
            ShowHelpTopic(ctx_, help::TuitionScale1Configuration);
        else
            ShowHelpTopic(ctx_, help::TuitionScale2Configuration);
    });
    h->addStretch();
    v->addLayout(h);
}

// Builds two group boxes side by side, students first and then families, with seven rates in each,
// and puts the scale's buttons beneath them.
void frmConfigMain::buildScale1(QGroupBox* f) {
    auto* v = static_cast<QVBoxLayout*>(f->layout());
    auto* columns = new QHBoxLayout;
    static const char* const studentLabels[7] = {"1 Class . .", "2 Classes . .", "3 Classes .",
                                                 "4 Classes .", "5 Classes .",   "6 Classes .",
                                                 "7+Classes ."};
    static const char* const familyLabels[7] = {"2 Classes .", "3 Classes .", "4 Classes .",
                                                "5 Classes .", "6 Classes .", "7 Classes .",
                                                "8+Classes ."};
    for (bool family : {false, true}) {
        auto* box = new QGroupBox(family ? QStringLiteral(" Families ")
                                         : QStringLiteral(" Non-Family Student "),
                                  f);
        auto* g = new QGridLayout(box);
        g->addWidget(label(box, QStringLiteral("Number of Classes")), 0, 0);
        g->addWidget(label(box, QStringLiteral("Tuition Per Class")), 0, 1);
        for (int i = 0; i < 7; ++i) {
            // n is the number of classes the row stands for, and it serves as array index, name
            // suffix and stored rate number alike. Students start at 1 and families at 2, so the
            // last row, i = 6, gives n = 7 for students and n = 8 for families; this is why the
            // arrays hold 8 and 9 elements.
            const int n = family ? i + 2 : i + 1;
            const QString name = (family ? QStringLiteral("txtTuitionFamAmntPerClass_%1")
                                         : QStringLiteral("txtTuitionStudAmntPerClass_%1"))
                                     .arg(n);
            QLineEdit* t =
                rateBox(box, name, family ? RateColumn::Family : RateColumn::Student, n);
            if (i == 0)
                t->setToolTip(QStringLiteral(" Type Amount Then Press Enter "));
            if (i == 6)
                t->setToolTip(QStringLiteral(" Charge Per Class For Seven OR More "));
            if (family)
                txtTuitionFamAmntPerClass[static_cast<std::size_t>(n)] = t;
            else
                txtTuitionStudAmntPerClass[static_cast<std::size_t>(n)] = t;
            auto* l = label(box, QString::fromLatin1(family ? familyLabels[i] : studentLabels[i]));
            l->setFont(fixedPitch());
            // Row 0 holds the headings, so the rates begin at row 1.
            g->addWidget(l, i + 1, 0);
            g->addWidget(t, i + 1, 1);
        }
        columns->addWidget(box);
    }
    columns->addStretch();
    v->addLayout(columns);
    buildScaleButtons(f, 1);
}

// Builds the hourly scale: fourteen rates in steps of half an hour, numbered 1 to 14, shown as two
// blocks of seven.
void frmConfigMain::buildScale2(QGroupBox* f) {
    auto* v = static_cast<QVBoxLayout*>(f->layout());
    auto* box = new QGroupBox(QStringLiteral("Students and Families"), f);
    auto* g = new QGridLayout(box);
    // Entry n - 1 is the caption of rate n, which stands for n half hours: n = 5 reads hours[4],
    // "2.5". The last one, n = 14, covers 7 hours and more.
    static const char* const hours[14] = {"\u00bd", "1", "1.5", "2", "2.5", "3",   "3.5",
                                          "4",      "4.5", "5", "5.5", "6", "6.5", "7+"};
    // Two columns of seven, each with its headings.
    for (int half = 0; half < 2; ++half) {
        // Each block takes three grid columns: hours, rate and an empty one 24 pixels wide as a
        // gap. The first block uses columns 0 to 2, the second 3 to 5.
        g->addWidget(label(box, QStringLiteral("   Hours    per Week")), 0, half * 3);
        g->addWidget(label(box, QStringLiteral("Tuition / \u00bd Hr")), 0, half * 3 + 1);
        g->setColumnMinimumWidth(half * 3 + 2, 24);
    }
    for (int n = 1; n <= 14; ++n) {
        QLineEdit* t = rateBox(box, QStringLiteral("txtTuitionHourly_%1").arg(n),
                               RateColumn::Hourly, n);
        if (n == 1)
            t->setToolTip(QStringLiteral(" Type Amount Then Press Enter "));
        if (n == 7)
            t->setToolTip(QStringLiteral(" Charge Per Class For Seven OR More "));
        // Indexed by n itself, so element 0 stays null and code that loops over the boxes has to
        // begin at 1.
        txtTuitionHourly[static_cast<std::size_t>(n)] = t;
        // The half sign takes two bytes in UTF-8, so reading this caption as Latin-1, as the other
        // tables are read, would show two wrong characters.
        auto* l = label(box, QString::fromUtf8(hours[n - 1]));
        l->setFont(fixedPitch());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The integer division must come before the multiplication. For n = 8, 7 / 7 * 3 gives
        // column 3 and the line below gives row 1, the top of the second block; n = 7 gives column
        // 0, row 7. Multiplying first would put n = 4 in column 1.
        const int column = (n - 1) / 7 * 3;
        const int rowAt = (n - 1) % 7 + 1;
        g->addWidget(l, rowAt, column);
        g->addWidget(t, rowAt, column + 1);
    }
    // The row with its stretch keeps the group box at its natural width at the left instead of
    // spreading it over the page.
    auto* h = new QHBoxLayout;
    h->addWidget(box);
    h->addStretch();
    v->addLayout(h);
    buildScaleButtons(f, 2);
}

} // namespace bv
