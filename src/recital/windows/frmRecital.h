#pragma once

#include "core/appcontext.h"
#include "core/flow.h"
#include "core/files/layouts/recitalrecords.h"
#include "core/files/layouts/studentrecord.h"
#include "core/printsupport.h"
#include "core/windows/windowtables.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace bv {

class ControlEvents;
class PrintSupport;
namespace platform {
class PrintCanvas;
}
class Navigator;

// The recital of the current year and location: its performances and, one at
// a time, the dances of the chosen performance with their classes and cast.
class frmRecital : public QMainWindow {
    Q_OBJECT
public:
    explicit frmRecital(AppContext& ctx, QWidget* parent = nullptr);
    ~frmRecital() override;

    // Registers the window as "frmRecital", loaded afresh on every opening.
    // endProgram runs when the load ends the program.
    static void registerWith(Navigator& navigator, AppContext& ctx,
                             std::function<void()> endProgram = {});

    // EndProgram when the student file could not be opened (the program ends).
    Flow Form_Load();
    void ShowDance();

    void mnuNewPerformance_Click();
    void mnuSelectPerformance_Click();
    void mnuChangeLabel_Click();
    void lstPerformances_Click(int row);
    void mnuNextDance_Click();
    void mnuPreviousDance_Click();
    void mnuRefresh_Click();
    void mnuFind_Click();
    void mnuSRD_Click();
    void mnuFRD_Click();
    void mnuMainWindow_Click();
    void mnuPrinterAdjustment_Click();
    void mnuHelp_Click();
    void cmdEsc_Click();
    void cmdMenu_Click(int index);

    // Dances and casts.
    void mnuNewDance_Click();
    void cmdChange_Click(int index);
    void ChangeDance();
    void SaveNewDance();
    void CancelDance();
    void SaveChanges();
    void mnuDeleteDance_Click();
    void mnuOrder_Click();
    void lstMisc_DblClick(int row);
    void Label7_Click();
    void mnuAddDancer_Click();
    void mnuCutDancer_Click();

    // Lists and reports.
    void mnuDanceListDisplay_Click();
    void mnuDanceListPrint_Click();
    void mnuVendorDisplay_Click();
    void mnuVendorPrint_Click();
    void mnuParticipationDisplay_Click();
    void mnuParticipationPrint_Click();
    void mnuParticipationClipboard_Click();
    void mnuFamilies_Click();
    void mnuCostumeCost_Click();
    void mnuCastPrint_Click();
    void mnuCastClipboard_Click();
    void mnuCastPrintAll_Click();
    void NamesAllDancesOneFile();
    void mnuDataFiles_Click();
    void mnuMeasurementsPrint_Click();
    void mnuMeasurementsFile_Click();
    void mnuMeasurementsPrintAll_Click();
    void mnuMeasurementsFileAll_Click();
    void mnuAges_Click();
    void mnuCastTextFiles_Click();
    void mnuLabelsHelp_Click();
    // 0 continuous form, 1 the 1" x 4" sheets, 2 the 1" x 2 5/8" sheets.
    void PrintCastLabels(int kind);
    void mnuTickets_Click();
    void lstTemp_DblClick();
    void lstTemp_RightClick();

    void txtRecital_Change(int index);
    void txtRecital_GotFocus(int index);
    void txtRecital_LostFocus(int index);
    bool txtRecital_KeyPress(int index, int charCode);

    int performanceCount() const { return PerformanceCount; }
    int currentPerformance() const { return CurrentPerformance; }
    int danceCount() const { return DanceCount; }
    int currentDance() const { return CurrentDance; }
    int danceEditState() const { return DanceEditState; }
    int orderMode() const { return OrderMode; }
    const DanceRecord& shownDance() const { return dance_; }
    QAction* action(const QString& name) const { return menus_.action(name); }
    QMenu* menu(const QString& name) const { return menus_.menu(name); }

    QLabel* Label5 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    std::array<QLineEdit*, 10> txtRecital{};
    QListWidget* lstDancers = nullptr;
    QListWidget* lstPerformances = nullptr;
    QListWidget* lstMisc = nullptr;
    QListWidget* lstTemp = nullptr;
    QTreeWidget* ListViewStudents = nullptr;
    std::array<QPushButton*, 4> cmdChange{};
    std::array<QPushButton*, 10> cmdMenu{};
    QPushButton* cmdEsc = nullptr;

signals:
    // The load met a failure the system answers by ending the program.
    void programEnd();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void setBarButtons(bool on);
    void clearDanceFields();
    void showStoredField(int index);
    void ResetRecitalWindow();
    void leaveTo(const QString& callerCode);
    // Menus and bar buttons while a dance is entered or changed (off) and after.
    void setEditing(bool editing);
    void setMenusEnabled(bool on);
    void fieldsToDance();
    void writeCurrentDance();
    void finishSave();
    bool repairUnknownStudent(int number);
    void ListAllDances();
    void EndOrderMode();
    // The dances listed for a change of their order, with its HERE under them.
    void showOrderList();
    // The lists over the dance fields go; the change-order mode ends with them.
    void closeLists();
    QList<DanceRecord> allDances() const;
    void PrepareReportList();
    void disableForReport();
    void PrintRecitalPageHeading(PrintSupport& print);
    platform::PrintCanvas* startRecitalPrintout(PrintSupport& print, const QString& title);
    // At least `lines` lines of text fit below the current height.
    bool roomFor(PrintSupport& print, double lines) const;
    void showFirstDance();
    std::optional<QString> askVendor();
    struct Participant {
        QString name; // the stored name
        QList<int> dances;
        bool problem = false;
    };
    // The students in name order who dance in the performance; gap 0 asks for no problems.
    QList<Participant> participants(int gap);
    void hideParticipationGrid();
    bool noDanceDisplayed();
    // The dancers of the cast list on display.
    QList<StudentRecord> shownCast();
    // The dancers of a dance by its cast; nullopt after the unknown-student message.
    std::optional<QList<StudentRecord>> castOfDance(const DanceRecord& dance, int position,
                                                    bool dataFile);
    void abortAllDances();
    bool confirm(const QString& title, const QString& text);
    QString folderText() const;
    // The heading of a dance's printout; the font holds it and the body's
    // lines on the page.
    void PrintDanceHeading(PrintSupport& print, int position, const DanceRecord& dance,
                           bool firstPage, const QList<ColumnLines>& body);
    bool printCastNames(PrintSupport& print, int position, const DanceRecord& dance,
                        const QList<StudentRecord>& cast);
    void PrintMeasurementHeading(PrintSupport& print);
    void measurementColumnRules(platform::PrintCanvas* c, double bottom);
    bool printMeasurements(PrintSupport& print, int position, const DanceRecord& dance,
                           const QList<StudentRecord>& cast);
    bool writeDocument(const QString& name, const QByteArray& bytes);
    QString folder() const;

    AppContext& ctx_;
    ControlEvents* events_ = nullptr;
    MenuSet menus_;
    int PerformanceCount = 0;
    int CurrentPerformance = 0;
    int DanceCount = 0;
    int CurrentDance = 0;
    int DanceToShow = 0;
    int DanceEditState = 0;
    int OrderMode = 0;
    int ParticipationGap = 0;
    int LabelKind = 0;
    DanceRecord dance_;
    bool filling_ = false; // the window itself is writing the fields
    bool left_ = false;
};

} // namespace bv
