/*
 * Lets the user change the active year or location from two lists laid over the main window, and
 * runs the menu commands that add, rename or delete them. A menu command fills and shows a list;
 * Enter or a double click calls that list's handler, which writes the choice into
 * ctx_.state.folders and then calls SwitchYearStudio. The state must hold the new choice before
 * that call, because the switch takes its year and location from there. Afterwards endSwitch puts
 * the list away and gives the menus back. A result of Flow::EndProgram from the switch leads to
 * exitProgram.
 */
#include "office/windows/frmMainMenu.h"

#include "core/messagebox.h"
#include "core/messages.h"
#include "core/files/paths.h"
#include "core/settings.h"
#include "core/windows/controlevents.h"
#include "core/windows/navigator.h"
#include "core/windows/twips.h"
#include "core/windows/waitcursor.h"
#include "office/windows/mainstartup.h"
#include "office/yearsandlocations.h"

#include <QGridLayout>
#include <QListWidget>

namespace bv {

void frmMainMenu::attachYearLists() {
    auto enterOrDoubleClick = [this](QListWidget* list, Flow (frmMainMenu::*chosen)()) {
        events_->attach(list, {.keyPress =
                                   [this, chosen](int c) {
                                       // 13 is the carriage return, so Enter chooses the row as a
                                       // double click does; for other keys the handler reports
                                       // false.
                                       if (c != 13)
                                           return false;
                                       (this->*chosen)();
                                       return true;
                                   },
                               .dblClick = [this, chosen] { (this->*chosen)(); }});
    };
    enterOrDoubleClick(lstYears, &frmMainMenu::lstYears_DblClick);
    enterOrDoubleClick(lstStudios, &frmMainMenu::lstStudios_DblClick);
    // Over the picture's top-left corner, in their own sizes.
    lstYears->setFixedSize(twipsToPixels(1215), twipsToPixels(2500));
    lstStudios->setFixedSize(twipsToPixels(5135), twipsToPixels(1380));
    // The lists have a fixed size, and a grid centres such a widget in a larger cell unless an
    // alignment is given. A parent with another kind of layout is left alone.
    for (QListWidget* list : {lstYears, lstStudios}) {
        if (auto* grid = qobject_cast<QGridLayout*>(list->parentWidget()->layout()))
            grid->setAlignment(list, Qt::AlignTop | Qt::AlignLeft);
    }
}

// The result tells whether the name belongs to this group, not whether the command succeeded: a
// cancelled or refused command still gives true.
bool frmMainMenu::yearsAndLocationsItem(const QString& name) {
    if (name == QLatin1String("mnuChangeActiveYear"))
        mnuChangeActiveYear_Click();
    else if (name == QLatin1String("mnuChangeActiveStudio"))
        mnuChangeActiveStudio_Click();
    else if (name == QLatin1String("mnuAdANewStudio"))
        mnuAdANewStudio_Click();
    else if (name == QLatin1String("mnuRenameStudio"))
        mnuRenameStudio_Click();
    else if (name == QLatin1String("mnuDeleteYear"))
        DeleteYear(ctx_);
    else if (name == QLatin1String("mnuRenameAYear"))
        RenameYear(ctx_);
    else
        return false;
    return true;
}

// The handlers here pass 0 while a list is open and 1 once it is put away. The value is stored
// first so that it is in place when updateMenuStates runs.
void frmMainMenu::EnableMainMenus(int panelSwitch) {
    PanelSwitch = panelSwitch;
    updateMenuStates();
}

void frmMainMenu::mnuChangeActiveYear_Click() {
    EnableMainMenus(0);
    lstYears->clear();
    lstYears->addItems(YearListLines(ctx_.state));
    lstYears->show();
    lstYears->raise();
    // A current row is needed for Enter to work at once, since lstYears_DblClick does nothing
    // without a current item.
    lstYears->setCurrentRow(0);
    lstYears->setFocus();
}

void frmMainMenu::mnuChangeActiveStudio_Click() {
    // This test comes before EnableMainMenus(0), so the early return leaves the menus as they
    // were.
    if (IsPracticeYear(ctx_.state)) {
        DataEntryProblem(ctx_, QStringLiteral("The Practice Year 0000-00") + CrLf +
                                   QStringLiteral("has only one location."));
        return;
    }
    EnableMainMenus(0);
    // Needed because the Abort row of this list only hides it: the rows of the last opening are
    // still there and would otherwise appear twice.
    lstStudios->clear();
    lstStudios->addItems(LocationListLines(ctx_.state));
    lstStudios->show();
    lstStudios->raise();
    lstStudios->setCurrentRow(0);
    lstStudios->setFocus();
}

Flow frmMainMenu::lstYears_DblClick() {
    QListWidgetItem* item = lstYears->currentItem();
    if (!lstYears->isVisible() || !item)
        return Flow::Continue;
    const QString chosen = item->text();
    // Abort skips the switch but still goes through endSwitch, so the main window is refreshed
    // even when the year stays the same.
    if (chosen != QLatin1String("Abort")) {
        FolderState& f = ctx_.state.folders;
        // The location number is carried over to the new year, except for the practice year, which
        // has just one location: coming from location 3, the number becomes 1.
        f.CurrentYear = chosen;
        if (chosen == PracticeYear)
            f.CurrentLocation = 1;
        if (SwitchYearStudio(false) == Flow::EndProgram) {
            exitProgram();
            return Flow::EndProgram;
        }
    }
    endSwitch(lstYears);
    return ending_ ? Flow::EndProgram : Flow::Continue;
}

Flow frmMainMenu::lstStudios_DblClick() {
    QListWidgetItem* item = lstStudios->currentItem();
    if (!lstStudios->isVisible() || !item)
        return Flow::Continue;
    const QString chosen = item->text();
    // The two leading spaces are part of the row's text, unlike the Abort row of the year list;
    // the comparison fails without them.
    if (chosen == QLatin1String("  Abort")) {
        lstStudios->hide();
        EnableMainMenus(1);
        return Flow::Continue;
    }
    // The row starts with the location's number, and one character is read: a row starting with
    // "2" gives 2. This holds for numbers up to 9.
    ctx_.state.folders.CurrentLocation = chosen.left(1).toInt();
    if (SwitchYearStudio(true) == Flow::EndProgram) {
        exitProgram();
        return Flow::EndProgram;
    }
    endSwitch(lstStudios);
    return ending_ ? Flow::EndProgram : Flow::Continue;
}

// The year and location now in the state become current: settings saved and
// read again, the files of the folder opened and brought up to date, and the
// main window loaded again without a login.
Flow frmMainMenu::SwitchYearStudio(bool location) {
    ProgramState& st = ctx_.state;
    WaitCursor wait;
    if (!SaveConfiguration(ctx_)) {
        // The settings still name the old year and location: stay there.
        ReadConfigurationFile(st, nullptr);
        BuildYearStudioFolder(st);
        // Continue here means that nothing was switched; the caller still closes the list and
        // refreshes the window on the old year.
        return Flow::Continue;
    }
    if (!folderExists(st.folders.YearStudioFolder)) {
        MissingFolderWords words;
        if (location) {
            words.studioWords = QStringLiteral("Location ");
            words.placeWord = QStringLiteral("location");
        } else {
            words.studioWords = QStringLiteral("Studio ");
            words.closing = QStringLiteral(
                "You might want to delete that year from your List of Years.  From the Main "
                "Window, click File, then Delete A Year.");
        }
        // Returned before any file is opened. EndProgram makes the list handler end the program;
        // another result only closes the list.
        return MissingYearStudioFolder(ctx_, words);
    }

    st.handOver.HandOverValue = 1000;
    BusyGuard busy(ctx_.busy);
    busy.setRange(0, 100);
    busy.setProgress(10);
    Navigator* nav = ctx_.navigator;
    // The bar stands at 10 before the work, moves to 20, 40 and 70 as steps are reported, and to
    // 90 after the record windows are reloaded. Other steps leave it where it is.
    const Flow data = YearSwitchWork(ctx_, [&](StartupStep step) {
        switch (step) {
        case StartupStep::ClassFiles:
            busy.setProgress(20);
            break;
        case StartupStep::Tuition:
            busy.setProgress(40);
            break;
        case StartupStep::TuitionHalfway:
            busy.setProgress(70);
            break;
        default:
            break;
        }
    });
    if (data == Flow::EndProgram)
        return Flow::EndProgram;
    // Made again on the counts, minutes and tuition the switch has just written.
    if (nav) {
        nav->reloadHidden(QStringLiteral("frmSRD"));
        nav->reloadHidden(QStringLiteral("frmFRD"));
    }
    busy.setProgress(90);
    // Ended by hand because both objects would otherwise last until the return, which comes after
    // Form_Load.
    busy.close();
    wait.restore();
    emit st.yearOrLocationChanged();
    return Form_Load();
}

void frmMainMenu::endSwitch(QListWidget* list) {
    list->clear();
    list->hide();
    unsetCursor();
    EnableMainMenus(1);
    mnuRefresh_Click();
    ctx_.state.files.DuplicateNamesChecked = 0;
}

void frmMainMenu::mnuAdANewStudio_Click() {
    const LocationAdding added = AddLocation(ctx_);
    if (added == LocationAdding::EndProgram) {
        exitProgram();
        return;
    }
    if (added != LocationAdding::Added)
        return;
    WaitCursor wait;
    emit ctx_.state.yearOrLocationChanged();
    // Not a switch: the login is asked again.
    if (Form_Load() == Flow::EndProgram) {
        exitProgram();
        return;
    }
    SyncExpenseIni(ctx_);
    // The navigator may be null. Here the record windows are reloaded after Form_Load, whereas
    // SwitchYearStudio does it before.
    if (Navigator* nav = ctx_.navigator) {
        nav->reloadHidden(QStringLiteral("frmSRD"));
        nav->reloadHidden(QStringLiteral("frmFRD"));
    }
    // The normal cursor comes back before the message waits for the user.
    wait.restore();
    AddedLocationMessage(ctx_);
}

void frmMainMenu::mnuRenameStudio_Click() {
    if (RenameLocation(ctx_) == Flow::EndProgram)
        exitProgram();
}

} // namespace bv
