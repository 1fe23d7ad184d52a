/*
 * Builds the accounts receivable window: its controls, its menu bar and the links from clicks and
 * keys to the window's methods. The constructor makes the event helper first, then the controls,
 * then the menus, and registers the operations last. Several panels and lists share the same area
 * of the window, so what the user sees depends on which of them are shown and which lies in front.
 * Many menu items start an operation by a two-letter code rather than doing the work themselves;
 * registerEMailStatements ties some of these codes to methods. The controls belong to their Qt
 * parents, so nothing here deletes them.
 */
#include "core/windows/clickhere.h"
#include "core/windows/controlevents.h"
#include "core/windows/entryboxes.h"
#include "core/windows/helpmenurow.h"
#include "core/windows/twips.h"
#include "receivables/windows/frmAR.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

namespace bv {

namespace {

// Positions are given in twips (1440 to the inch) and turned into pixels here, each of the four
// values on its own. Left and top count from the parent widget, so a control inside Frame2 is
// placed relative to Frame2 and not to the window.
void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                   twipsToPixels(height));
}

// A picker line has up to 58 characters (a count of three figures and the closed mark
// included), more than 4600 twips show in a fixed font: the picker takes the width of the
// lists in the same place and, if that is still short, a smaller size, so that the
// teacher and the enrolment are never cut off.
constexpr int ClassPickerLineLength = 58;

// Shrinks the list's font by half a point at a time until a line of the given length fits. From 9
// points the smallest result is 6.5; from 8.25 the steps are 7.75, 7.25, 6.75 and 6.25, as the
// size is tested before each cut. At that limit the loop stops even if the line is still too long.
void FitWholeLines(QListWidget* list, int characters) {
    // Room for text is the width less the frame on both sides, a vertical scroll bar and 8 spare
    // pixels. The bar is taken off even when none shows, so a long class list fits as well as a
    // short one.
    const int room = list->width() - 2 * list->frameWidth() -
                     list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) - 8;
    // Zeros can stand for any text because the picker has a fixed-width font; in a proportional
    // font wider letters could still be cut off.
    const QString line(characters, QLatin1Char('0'));
    QFont font = list->font();
    while (font.pointSizeF() > 6.5 && QFontMetrics(font).horizontalAdvance(line) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    list->setFont(font);
}

const QString OneClassTip = QStringLiteral(" You Can Only Select ONE Class To Display ");
const QString SeveralClassesTip =
    QStringLiteral(" To Select More Than One Class Press Ctrl While Clicking ");

} // namespace

// The order counts. buildControls attaches handlers through events_, so that must exist first.
// registerEMailStatements looks up menu items by name and remembers the place lst1 has at that
// moment, so the menus and the controls must be finished before it runs.
frmAR::frmAR(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmAR"));
    events_ = new ControlEvents(this, ctx_);
    buildControls();
    buildMenus();
    registerListAndStatementOperations();
    registerEMailStatements();
}

// Children of the same parent are stacked in the order they are made, later ones in front. Frame1,
// for one, has the same left, top and width as lstClasses and covers it when shown. Moving a block
// up or down in this method changes which control hides which.
void frmAR::buildControls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);

    Frame2 = new QGroupBox(QStringLiteral("       << for Categories >>        "), central);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    place(Frame2, 120, 60, 3700, 5900);
    chkAllCat = new QCheckBox(QStringLiteral("&All Active Categories"), Frame2);
    chkAllCat->setObjectName(QStringLiteral("chkAllCat"));
    place(chkAllCat, 120, 280, 3400, 250);
    connect(chkAllCat, &QCheckBox::clicked, this, [this] { chkAllCat_Click(); });
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The category boxes count from 1; slot 0 of chkCat gets no box here, so a loop over the array
    // has to start at 1. Box 1 has its top at 560 and box 20 at 560 + 19 * 235 = 5025; that one
    // ends at 5260 and leaves the button row at 5380 free.
    for (std::size_t n = 1; n <= 20; ++n) {
        chkCat[n] = new QCheckBox(Frame2);
        chkCat[n]->setObjectName(ArrayName(QStringLiteral("chkCat"), n));
        chkCat[n]->setFont(fixed);
        place(chkCat[n], 120, 560 + int(n - 1) * 235, 3400, 235);
    }
    cmdOk = MakeButton(Frame2, QStringLiteral("cmdOk"), QStringLiteral("O&k"), {},
                       [this] { cmdOk_Click(); });
    cmdCancel = MakeButton(Frame2, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), {},
                           [this] { cmdCancel_Click(); });
    cmdHelp = MakeButton(Frame2, QStringLiteral("cmdHelp"), QStringLiteral("?"), {},
                         [this] { ShowHelpTopic(ctx_, help::SelectingCategories); });
    // Buttons 1100 wide with gaps of 80: 120 + 1100 + 80 = 1300, and 1300 + 1100 + 80 = 2480.
    // Frame1 uses the same three lefts, and the student range panel the first two.
    place(cmdOk, 120, 5380, 1100, 380);
    place(cmdCancel, 1300, 5380, 1100, 380);
    place(cmdHelp, 2480, 5380, 700, 380);

    lblARTitle = MakeLabel(central, QStringLiteral("lblARTitle"));
    place(lblARTitle, 60, 150, 9400, 350);
    lst1 = MakeList(central, QStringLiteral("lst1"));
    lst1->setFont(fixed);
    // Where every list shows (the e-mail list moves it for a while), wide enough for an
    // account's several balances.
    place(lst1, 60, 500, 9400, 4650);
    // A double-click gives the row of the clicked item, while the choose event below gives the
    // current row, which is -1 when no line is current. Both end in lst1_DblClick.
    connect(lst1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { lst1_DblClick(lst1->row(item)); });
    events_->attach(lst1, {.choose = [this] { lst1_DblClick(lst1->currentRow()); }});
    lblTotal = MakeLabel(central, QStringLiteral("lblTotal"));
    place(lblTotal, 4050, 5500, 5300, 300);

    lstClasses = MakeList(central, QStringLiteral("lstClasses"));
    lstClasses->setFont(fixed);
    lstClasses->setSelectionMode(QAbstractItemView::ExtendedSelection);
    place(lstClasses, 4050, 550, 5300, 3390);
    // Has to come after setFont and place, because the measure uses the font and the width the
    // list has at this moment.
    FitWholeLines(lstClasses, ClassPickerLineLength);
    lblClickHere = MakeLabel(central, QStringLiteral("lblClickHere"),
                             QStringLiteral("Select the class (or classes) to print, then click "
                                            "HERE."));
    lblClickHere->setWordWrap(true);
    place(lblClickHere, 4050, 4000, 4600, 600);
    AttachClickHere(*events_, lstClasses, lblClickHere, [this] { lblClickHere_Click(); });

    chkMailingLabels =
        new QCheckBox(QStringLiteral("Print Mailing Labels for these Accounts"), central);
    chkMailingLabels->setObjectName(QStringLiteral("chkMailingLabels"));
    place(chkMailingLabels, 4050, 5800, 4000, 300);
    connect(chkMailingLabels, &QCheckBox::clicked, this, [this] { chkMailingLabels_Click(); });

    // The statement panel and the student range.
    Frame1 = new QGroupBox(QStringLiteral("      << Statements for >>    "), central);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 4050, 550, 5300, 4500);
    // The index of a caption is its number in chkBox, and other code relies on it: 3 is the
    // balance due, 4 the credit balance and 5 the late fee. A new caption in the middle would
    // shift them and make that code tick the wrong option.
    const char* boxes[7] = {"NonFamily &Student Accounts",     "&Family Accounts",
                            "All Accounts in A Specific Class", "Accounts with a &Balance Due",
                            "Accounts with a &Credit Balance",  "Include A &Late Fee",
                            "Include A &Message"};
    // Rows are 300 apart: box 0 is at 300 and box 6 at 300 + 6 * 300 = 2100, ending at 2380 above
    // the statement date at 2500.
    for (std::size_t i = 0; i < 7; ++i) {
        chkBox[i] = new QCheckBox(QString::fromLatin1(boxes[i]), Frame1);
        chkBox[i]->setObjectName(ArrayName(QStringLiteral("chkBox"), i));
        place(chkBox[i], 120, 300 + int(i) * 300, 3300, 280);
        // The index is captured by value, since i is gone when a box is clicked. setChecked does
        // not send clicked, so boxes set from code do not run chkBox_Click.
        connect(chkBox[i], &QCheckBox::clicked, this, [this, i] { chkBox_Click(int(i)); });
    }
    chkBox[3]->setChecked(true); // balances due are always billed
    // The fee beside its box takes the room the box's short caption leaves,
    // so a fee of five figures shows whole.
    place(chkBox[5], 120, 1800, 2400, 280);
    lblLateFee = MakeLabel(Frame1, QStringLiteral("lblLateFee"));
    place(lblLateFee, 2600, 1800, 2600, 280);
    lblStatementDate = MakeLabel(Frame1, QStringLiteral("lblStatementDate"));
    place(lblStatementDate, 120, 2500, 5000, 280);
    lblReturnAddress = MakeLabel(Frame1, QStringLiteral("lblReturnAddress"));
    place(lblReturnAddress, 120, 2800, 5000, 280);
    Label1 = MakeLabel(Frame1, QStringLiteral("Label1"),
                       QStringLiteral("(Remember to select a font && size.)"));
    place(Label1, 120, 3100, 5000, 280);
    events_->attach(Label1, {.click = [this] { ChooseStatementFont(); }});
    cmdOk2 = MakeButton(Frame1, QStringLiteral("cmdOk2"), QStringLiteral("O&k"), {},
                        [this] { cmdOk2_Click(); });
    cmdPrintAll = MakeButton(Frame1, QStringLiteral("cmdPrintAll"), QStringLiteral("&Print"), {},
                             [this] { cmdPrintAll_Click(); });
    cmdHelp2 = MakeButton(Frame1, QStringLiteral("cmdHelp2"), QStringLiteral("?"), {},
                          [this] { showOptionsHelp(); });
    place(cmdOk2, 120, 3900, 1100, 380);
    place(cmdPrintAll, 1300, 3900, 1100, 380);
    place(cmdHelp2, 2480, 3900, 700, 380);
    // Hidden at the start because it lies over both lstClasses and lblClickHere.
    Frame1->hide();

    cboMessage = new QComboBox(central);
    cboMessage->setObjectName(QStringLiteral("cboMessage"));
    cboMessage->setEditable(true);
    // Text typed by the user stays in the edit line and is not added to the drop-down list when
    // Enter is pressed.
    cboMessage->setInsertPolicy(QComboBox::NoInsert);
    place(cboMessage, 120, 600, 9240, 330);
    events_->attach(cboMessage, {.keyPress = [this](int code) { return cboMessage_KeyPress(code); }});
    cboMessage->hide();

    frameWhatStudents = new QGroupBox(QStringLiteral("<  Students >"), central);
    frameWhatStudents->setObjectName(QStringLiteral("frameWhatStudents"));
    // Reaches from 60 to 1960 and so lies over the top of Frame1 and of the class list, which both
    // start at 550; being made later, it is in front of them.
    place(frameWhatStudents, 4050, 60, 5300, 1900);
    auto* fromLabel = MakeLabel(frameWhatStudents, QStringLiteral("lblFrom"), QStringLiteral("From"));
    place(fromLabel, 120, 330, 700, 280);
    txtFromStudent = new QLineEdit(frameWhatStudents);
    txtFromStudent->setObjectName(QStringLiteral("txtFromStudent"));
    place(txtFromStudent, 820, 300, 1200, 315);
    auto* toLabel = MakeLabel(frameWhatStudents, QStringLiteral("lblTo"), QStringLiteral("to"));
    place(toLabel, 2200, 330, 400, 280);
    txtToStudent = new QLineEdit(frameWhatStudents);
    txtToStudent->setObjectName(QStringLiteral("txtToStudent"));
    place(txtToStudent, 2600, 300, 1200, 315);
    // The handlers capture box by value, so each field's handlers keep their own pointer after the
    // loop. A reference would point to a loop variable that no longer exists when the focus
    // changes.
    for (QLineEdit* box : {txtFromStudent, txtToStudent}) {
        // Student numbers: a paste is taken only when it is a number.
        events_->attach(box, NumberBox(ctx_, QStringLiteral("Accounts Receivable"),
                                       {.gotFocus = [box] { ShowEntryFocus(box, true, Qt::blue); },
                                        .lostFocus = [box] { ShowEntryFocus(box, false, Qt::blue); },
                                        .keyPress = EnterMovesOn()}));
        ShowEntryFocus(box, false, Qt::blue);
    }
    auto* note = MakeLabel(frameWhatStudents, QStringLiteral("lblWhatStudents"),
                           QStringLiteral("Enter above two non-family student numbers in an "
                                          "alphabetical sequence."));
    note->setWordWrap(true);
    place(note, 120, 750, 5000, 500);
    cmdOkWhatStudents = MakeButton(frameWhatStudents, QStringLiteral("cmdOkWhatStudents"),
                                   QStringLiteral("O&k"), {}, [this] { cmdOkWhatStudents_Click(); });
    cmdCancelWhatStudents =
        MakeButton(frameWhatStudents, QStringLiteral("cmdCancelWhatStudents"),
                   QStringLiteral("&Cancel"), {}, [this] { cmdCancelWhatStudents_Click(); });
    place(cmdOkWhatStudents, 120, 1350, 1100, 380);
    place(cmdCancelWhatStudents, 1300, 1350, 1100, 380);
    SetTabOrder({txtFromStudent, txtToStudent, cmdOkWhatStudents, cmdCancelWhatStudents});
    frameWhatStudents->hide();
    lstHistory = MakeList(central, QStringLiteral("lstHistory"));
    place(lstHistory, 4500, 60, 2750, 2000);
    connect(lstHistory, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstHistory_Click(lstHistory->row(item)); });
    // Code 13 is the carriage return of the Enter key. Another key, or Enter with no chosen line,
    // returns false and leaves lstHistory_Click uncalled; with a chosen line Enter does what a
    // mouse click does and returns true.
    events_->attach(lstHistory, {.keyPress = [this](int code) {
                                     const int line = ControlEvents::ChosenLine(lstHistory);
                                     if (code != 13 || line < 0)
                                         return false;
                                     lstHistory_Click(line);
                                     return true;
                                 }});
    lstHistory->hide();

    cmdEsc = MakeButton(central, QStringLiteral("cmdEsc"), QStringLiteral("Esc"), {},
                        [this] { cmdEsc_Click(); });
    place(cmdEsc, 8300, 5900, 900, 380);
    // The shortcut belongs to the whole window, so Esc works whichever control has the focus, and
    // it runs the same code as the button.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { cmdEsc_Click(); });
}

// A row gives a name, its parent's name, a caption, a shortcut and a handler. An empty parent puts
// it on the menu bar, and a row that others name as parent holds them as a submenu, as
// mnuCreditBalance does. The names are keys: registerEMailStatements finds its items by them and
// adds the handlers that those rows lack here, so a renamed row must be renamed there too.
void frmAR::buildMenus() {
    // The rows that use this helper or the next one capture it by copy with [=, this], because
    // they run on a menu click, long after buildMenus has returned and its locals are gone. A
    // capture by reference would dangle.
    const auto classCaption = [](const char* first) {
        return QString::fromLatin1(first) + QStringLiteral("\nthen click HERE.");
    };
    // Enter on the highlighted classes goes on as a click on HERE does.
    const auto arListCaption = [](const char* first) {
        return QString::fromLatin1(first) + QStringLiteral("\nthen click HERE or press Enter.");
    };
    const std::vector<MenuRow> rows{
        {"mnuMasterARList", "", "Master A&R List", "", [this] { mnuMasterARList_Opening(); }},
        {"mnuMasterDisplay", "mnuMasterARList", "&Display", "",
         [this] { ChooseOperation(QStringLiteral("DM")); }},
        {"mnuMasterPrint", "mnuMasterARList", "&Print", "",
         [this] { ChooseOperation(QStringLiteral("PM")); }},
        {"mnuMasterFile", "mnuMasterARList", "&Send to a File", "", [this] { mnuMasterFile_Click(); }},
        {"mnuCreditBalance", "mnuMasterARList", "&Credit Balance Accounts"},
        {"mnuCreditAll", "mnuCreditBalance", "&All Income Categories"},
        {"mnuCreditDisplay", "mnuCreditAll", "&1 Display or Print", "",
         [this] { mnuCreditDisplay_Click(); }},
        {"mnuCreditFile", "mnuCreditAll", "&2 Make ASCII Text File", "",
         [this] { mnuCreditFile_Click(); }},
        {"mnuCreditOne", "mnuCreditBalance", "&Only One Income Category", "",
         [this] { mnuCreditOne_Click(); }},
        HelpMenuRow("mnuCreditHelp", "mnuMasterARList", " ^ Help", help::AccountsWithACreditBalance),
        {"mnuClassARList", "", "Class AR L&ist", "", [this] { mnuClassARList_Opening(); }},
        {"mnuClassDisplay", "mnuClassARList", "&Display", "",
         [=, this] {
             ChooseClassOperation(QStringLiteral("DC"),
                                  arListCaption("Select the Class AR List to display,"),
                                  OneClassTip);
         }},
        {"mnuClassPrint", "mnuClassARList", "&Print", "",
         [=, this] {
             ChooseClassOperation(QStringLiteral("PC"),
                                  arListCaption("Select the Class or Classes to Print AR List(s),"),
                                  SeveralClassesTip);
         }},
        {"mnuClassFile", "mnuClassARList", "&Send to a File", "",
         [=, this] {
             // mnuClassFile_Click decides first: when it returns false, the class picker does not
             // open and no operation is chosen.
             if (mnuClassFile_Click())
                 ChooseClassOperation(QStringLiteral("FL"),
                                      arListCaption("Select the Class or Classes for AR File(s),"),
                                      SeveralClassesTip);
         }},
        {"mnuStatements", "", "S&tatements", "", [this] { mnuStatements_Opening(); }},
        {"mnuAll", "mnuStatements", "&1 All", "",
         [this] { ChooseOperation(QStringLiteral("AS")); }},
        HelpMenuRow("mnuAllHelp", "mnuStatements", " ^ Help", help::PrintingStatementsForAll),
        {"mnuClass", "mnuStatements", "&2 Class"},
        {"mnuClassEMail", "mnuClass", "&E-Mail the Statement", "",
         [=, this] {
             ChooseClassOperation(QStringLiteral("EM"),
                                  classCaption("Select a class to E-Mail statements,"));
         }},
        HelpMenuRow("mnuClassEMailHelp", "mnuClass", " ^ Help", help::EMailingStatementsForAClass),
        {"mnuClassStatements", "mnuClass", "&Print the Statement", "",
         [=, this] {
             ChooseClassOperation(QStringLiteral("CL"),
                                  classCaption("Select the class (or classes) to print,"));
         }},
        HelpMenuRow("mnuClassStatementsHelp", "mnuClass", " ^ Help", help::PrintingStatementsForAClass),
        {"mnuOneFamily", "mnuStatements", "&3 One Family"},
        {"mnuOneFamilyPrint", "mnuOneFamily", "&Print the Statement", "",
         [this] { ChooseOperation(QStringLiteral("OF")); }},
        {"mnuOneFamilyEMail", "mnuOneFamily", "&E-Mail the Statement", "",
         [this] { ChooseOperation(QStringLiteral("EF")); }},
        HelpMenuRow("mnuOneFamilyHelp", "mnuStatements", " ^ Help", help::AStatementForOneFamily),
        {"mnuOneStudent", "mnuStatements", "&4 One Student"},
        {"mnuOneStudentPrint", "mnuOneStudent", "&Print the Statement", "",
         [this] { ChooseOperation(QStringLiteral("OS")); }},
        {"mnuOneStudentEMail", "mnuOneStudent", "&E-Mail the Statement", "",
         [this] { ChooseOperation(QStringLiteral("ES")); }},
        HelpMenuRow("mnuOneStudentHelp", "mnuStatements", " ^ Help", help::AStatementForOneStudent),
        {"mnuYouSelect", "mnuStatements", "&5 You Select", "", [this] { mnuYouSelect_Click(); }},
        HelpMenuRow("mnuYouSelectHelp", "mnuStatements", " ^ Help", help::StatementsYOUSELECT),
        {"mnuFromTo", "mnuStatements", "&6 From ... [SN] to ... [SN]", "",
         [this] { mnuFromTo_Click(); }},
        HelpMenuRow("mnuFromToHelp", "mnuStatements", " ^ Help", help::StatementsFromSNToSN),
        {"mnuByCode", "mnuStatements", "&7 Students By Code", "", [this] { mnuByCode_Click(); }},
        HelpMenuRow("mnuByCodeHelp", "mnuStatements", " ^ Help", help::PrintStatementsByCode),
        {"mnuByEMail", "mnuStatements", "&8 by E-Mail"},
        {"mnuCreateMessageAndSubject", "mnuByEMail", "&1 Create E-Mail Subject && Message"},
        {"mnuEmailPrepareStatements", "mnuByEMail", "&2 Prepare the Statements"},
        {"mnuEMailDisplayEditStatementList", "mnuByEMail",
         "&3 View/Edit the Statement List (optional)"},
        {"mnuEMailStatements", "mnuByEMail", "&4 Send the Statements", "",
         [this] { mnuEMailStatements_Click(); }},
        HelpMenuRow("mnuByEMailHelp", "mnuStatements", " ^ Help", help::SendStatementsByEMail),
        {"", "mnuStatements", "-"},
        {"mnuStatementFont", "mnuStatements", "Statement &Font Selection", "",
         [this] { ChooseStatementFont(); }},
        {"mnuStatementConfiguration", "mnuStatements", "&Statement Configuration", "",
         [this] { mnuStatementConfiguration_Click(); }},
        HelpMenuRow("mnuStatementsHelp", "mnuStatements", "&Help", help::SendingOutStatements, "F1"),
        {"mnuGoTo", "", "&GoTo", "", [this] { mnuGoTo_Opening(); }},
        {"mnuSRD", "mnuGoTo", "Student Record Display (SRD)", "F5", [this] { mnuSRD_Click(); }},
        {"mnuFRD", "mnuGoTo", "Family Record Display (FRD)", "F6", [this] { mnuFRD_Click(); }},
        {"mnuMainWindow", "mnuGoTo", "Main &Window", "Ctrl+W",
         [this] { mnuMainWindow_Click(); }},
        {"mnuFind", "mnuGoTo", "&Find A Student / Number", "Ctrl+F", [this] { mnuFind_Click(); }},
        {"mnuPrintAdjustment", "mnuGoTo", "Print &Adjustment", "",
         [this] { mnuPrintAdjustment_Click(); }},
        {"mnuStatementMaintenance", "mnuGoTo", "&E-Mail Statements Maintenance", "",
         [this] { mnuStatementMaintenance_Click(); }},
        HelpMenuRow("mnuStatementMaintenanceHelp", "mnuGoTo", " ^Help", help::EMailStatementMaintenance),
        {"mnuMessageMaintenance", "mnuGoTo", "Statement &Message Maintenance", "",
         [this] { mnuMessageMaintenance_Click(); }},
        {"mnuEditTheList", "", "    <Edit This List>    "},
    };
    // The help function is passed on only when the context has a help window; otherwise BuildMenus
    // gets an empty one. The lambda is wrapped in ShowHelpFn because both sides of the ?: must
    // have one type.
    menus_ = BuildMenus(menuBar(), rows,
                        ctx_.helpWindow ? ShowHelpFn([this](int f, int l, const QString& t) {
                            showHelp(f, l, t);
                        })
                                        : ShowHelpFn{});
    // Stays out of sight until the ready statements are displayed:
    // mnuEMailDisplayEditStatementList_Click shows it and mnuEditTheList_Click hides it again.
    menus_.action(QStringLiteral("mnuEditTheList"))->setVisible(false);
}

} // namespace bv
