#include "income/windows/frmIncomeCat.h"

#include "core/data/familyfile.h"
#include "core/files/fileproblem.h"
#include "core/values/legacy.h"
#include "core/messagebox.h"
#include "core/messages.h"
#include "core/data/studentfile.h"
#include "core/windows/centring.h"
#include "core/windows/frmHelp.h"
#include "core/windows/frmSelectDate.h"
#include "core/windows/incomedatelabel.h"
#include "core/windows/navigator.h"
#include "core/windows/waitcursor.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace bv {

namespace {

const QString WindowName = QStringLiteral("frmIncomeCat");

struct HelpTopic {
    int first, last;
    const char* title;
};
constexpr HelpTopic CreateHelp{482, 501, "Creating and Naming Income Categories"};
constexpr HelpTopic LateFeeHelp{1398, 1429, "Creating A LATE FEE Category"};

} // namespace

void frmIncomeCat::registerWith(Navigator& navigator, AppContext& ctx) {
    navigator.registerWindow(WindowName, [&ctx] {
        auto* w = new frmIncomeCat(ctx);
        w->Form_Load();
        return w;
    });
}

QAction* frmIncomeCat::action(const QString& name) const {
    return menus_.action(name);
}

void frmIncomeCat::mnuGoTo_Opening() {
    Navigator* nav = ctx_.navigator;
    action(QStringLiteral("mnuSRD"))->setEnabled(nav && nav->isRegistered(QStringLiteral("frmSRD")));
    action(QStringLiteral("mnuFRD"))->setEnabled(nav && nav->isRegistered(QStringLiteral("frmFRD")));
}

// --- load ---------------------------------------------------------------------------------

void frmIncomeCat::Form_Load() {
    ProgramState& st = ctx_.state;
    setWindowTitle(QStringLiteral("Income Categories / Posting for ") + st.folders.CurrentYear +
                   st.config.LocationCaptionSuffix);
    FillList();
    OpenStudentFile(ctx_);
    LoadStudentNumbers(st);
    lst1->setEnabled(false);
    showEditFields(false);
    cmdSave->setEnabled(false);
    cmdCancel->setEnabled(false);
    resize(twipsToPixels(9600), twipsToPixels(6200));
    centreOnScreen(this);
}

void frmIncomeCat::showIncomeDate(const QDate& date, bool isToday) {
    if (isToday) {
        lblIncDate->clear();
        lblLabel3->setText(legacy::formatDate(date, QStringLiteral("dddd, mmmm d, yyyy")));
    } else {
        lblIncDate->setText(QStringLiteral("Income Date\n") + incomeDateText(date));
        lblLabel3->setText(QStringLiteral("<< See Income Posting Date!"));
    }
}

void frmIncomeCat::FillList() {
    const QString path = IncomeCategoryFilePath(ctx_.state);
    categories_ = ReadIncomeCategories(path);
    lst1->clear();
    if (categories_.missing || !categories_.problems.isEmpty()) {
        // Nothing is ever written back from a file that did not read whole.
        DataEntryProblem(ctx_, categories_.missing
                                   ? QStringLiteral("MONTHS.DAT is missing.")
                                   : QStringLiteral("MONTHS.DAT is damaged: ") +
                                         categories_.problems.join(QStringLiteral("; ")));
        return;
    }
    for (int n = 1; n <= IncomeCategories::Count; ++n)
        lst1->addItem(IncomeCategoryListLine(categories_, n));
}

// --- options -------------------------------------------------------------------------------

void frmIncomeCat::mnuOptions_Opening() {
    FillList();
    Label1[0]->setText(QStringLiteral("Current Income Categories"));
    mode_.clear();
    Frame1->hide();
}

void frmIncomeCat::showEditFields(bool on) {
    for (int i = 1; i <= 3; ++i) {
        Label1[i]->setVisible(on);
        Text1[i]->setVisible(on);
    }
}

void frmIncomeCat::mnuChange_Click() {
    mode_ = QStringLiteral("C");
    lst1->setEnabled(true);
    showEditFields(true);
    for (int i = 1; i <= 3; ++i)
        Text1[i]->clear();
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    Label1[0]->setText(QStringLiteral("Double Click the Category to change."));
    mnuOptions->setEnabled(false);
    category_ = 0;
}

void frmIncomeCat::lst1_DblClick(int row) {
    if (!lst1->isEnabled() || row < 0)
        return;
    category_ = row + 1;
    if (mode_ == QLatin1String("C"))
        Text1[1]->setFocus();
}

void frmIncomeCat::Text1_LostFocus(int index) {
    const QString kind = NormalizedKind(Text1[3]->text());
    if (kind != Text1[3]->text())
        Text1[3]->setText(kind);
    if (index != 1)
        return;
    const QString name = Text1[1]->text();
    if (IsUnusedCategoryName(name)) {
        Text1[2]->setText(QStringLiteral("0"));
        Text1[3]->setText(QStringLiteral("V"));
        cmdSave->setFocus();
    } else if (name.startsWith(QLatin1String("LATE FEE"))) {
        showHelp(LateFeeHelp.first, LateFeeHelp.last, LateFeeHelp.title);
    }
}

void frmIncomeCat::cmdSave_Click() {
    const QString name = Text1[1]->text();
    const QString rate = Text1[2]->text();
    const QString kind = NormalizedKind(Text1[3]->text());
    Text1[3]->setText(kind);
    const CategoryEntry check = CheckCategoryEntry(category_, name, rate, kind);
    switch (check) {
    case CategoryEntry::LateFeeTaxable:
    case CategoryEntry::LateFeeNoAmount:
    case CategoryEntry::LateFeeUnreasonable:
        DataEntryProblem(ctx_, CategoryEntryProblem(check));
        return;
    case CategoryEntry::Refused:
        ctx_.dialogs().beep();
        DataEntryProblem(ctx_,
                         QStringLiteral("Category creation error.  Press <Enter> for a Help Window."));
        showHelp(CreateHelp.first, CreateHelp.last, CreateHelp.title);
        return;
    case CategoryEntry::LateFeePercent:
        if (ctx_.dialogs().message(MessageSpec{
                QStringLiteral("LATE FEE Category"),
                QStringLiteral("Brelvano will create a LATE FEE Category for ") + kind +
                    QStringLiteral(" percent."),
                Icon::Question, Buttons::OKCancel, 1, false}) != Answer::OK)
            return;
        break;
    case CategoryEntry::Ok:
        break;
    }

    const QString path = IncomeCategoryFilePath(ctx_.state);
    IncomeCategories now = ReadIncomeCategories(path);
    if (now.missing || !now.problems.isEmpty()) {
        DataEntryProblem(ctx_, QStringLiteral("MONTHS.DAT could not be read, so nothing was saved."));
        return;
    }
    ApplyCategoryEntry(now, category_, name, rate, kind);
    QString error;
    if (!WriteIncomeCategories(path, now, &error)) {
        ReportFileProblem(ctx_, QStringLiteral("write"), path, error);
        return;
    }
    backToShowing();
}

void frmIncomeCat::backToShowing() {
    mode_.clear();
    showEditFields(false);
    for (int i = 1; i <= 3; ++i)
        Text1[i]->clear();
    cmdSave->setEnabled(false);
    cmdCancel->setEnabled(false);
    FillList();
    lst1->setEnabled(false);
    Label1[0]->setText(QStringLiteral("Current Income Categories"));
    mnuOptions->setEnabled(true);
    category_ = 0;
}

void frmIncomeCat::cmdCancel_Click() {
    ctx_.dialogs().beep();
    Frame1->hide();
    cmdOk->hide();
    Label1[0]->setText(QStringLiteral("Current Income Categories"));
    showEditFields(false);
    for (int i = 1; i <= 3; ++i)
        Text1[i]->clear();
    lst1->setEnabled(false);
    mnuOptions->setEnabled(true);
    cmdSave->setEnabled(false);
    cmdCancel->setEnabled(false);
    mode_.clear();
    category_ = 0;
}

void frmIncomeCat::mnuLedgerDate_Click() {
    frmSelectDate::open(ctx_, this, QStringLiteral("I"));
}

void frmIncomeCat::showHelp(int first, int last, const QString& title) {
    HelpState& h = ctx_.state.help;
    h.HelpFirstLine = first;
    h.HelpLastLine = last;
    h.HelpTitle = title;
    if (ctx_.helpWindow)
        ctx_.helpWindow();
}

// --- leaving -------------------------------------------------------------------------------------

void frmIncomeCat::ReloadRecordWindows() {
    WaitCursor hourglass;
    ProgramState& st = ctx_.state;
    const QString caller = st.handOver.CallerCode;
    categories_ = IncomeCategories();
    category_ = 0;
    // The record windows are made again, so that they show the changed names.
    OpenStudentFile(ctx_);
    OpenFamilyFile(ctx_);
    if (Navigator* nav = ctx_.navigator) {
        for (const QString& name : {QStringLiteral("frmSRD"), QStringLiteral("frmFRD")}) {
            if (!nav->isRegistered(name))
                continue;
            nav->unload(name);
            if (QWidget* w = nav->window(name))
                w->hide();
        }
    }
    st.handOver.CallerCode = caller;
}

void frmIncomeCat::leave(const QString& to) {
    if (leaving_)
        return;
    leaving_ = true;
    ReloadRecordWindows();
    ProgramState& st = ctx_.state;
    Navigator* nav = ctx_.navigator;
    hide();
    if (nav) {
        if (to == QLatin1String("M"))
            st.handOver.CallerCode = QStringLiteral("M");
        if (st.files.StudentCount == 0 && to != QLatin1String("M") &&
            to != QLatin1String("F")) {
            st.handOver.CallerCode.clear();
            nav->returnToCaller(QStringLiteral("M"));
        } else {
            nav->returnToCaller(to);
        }
        nav->unload(WindowName);
    }
}

void frmIncomeCat::btnEsc_Click() {
    const QString code = ctx_.state.handOver.CallerCode;
    leave(code == QLatin1String("S") || code == QLatin1String("F") ? code : QStringLiteral("M"));
}

void frmIncomeCat::mnuSRD_Click() {
    leave(QStringLiteral("S"));
}

void frmIncomeCat::mnuFRD_Click() {
    leave(QStringLiteral("F"));
}

void frmIncomeCat::mnuMainMenu_Click() {
    leave(QStringLiteral("M"));
}

void frmIncomeCat::closeEvent(QCloseEvent* event) {
    // The close box leaves as Esc does.
    event->ignore();
    if (!leaving_)
        btnEsc_Click();
}

} // namespace bv
