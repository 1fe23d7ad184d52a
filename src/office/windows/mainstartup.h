#pragma once

#include "core/appcontext.h"
#include "core/flow.h"

#include <functional>

namespace bv::platform {
class SingleInstance;
}

namespace bv {

// The start of the office program: the single running copy, the data folder,
// the settings, the repairs, the splash window's timed steps (ages, class
// enrolment, class data, tuition), then the main window.
//
// ProgramFolder is the current folder unless the state already names one.
// EndProgram where the system ends the program (no data path, a missing
// year-and-location folder, a logged data-file problem, a second copy, the
// login declined); Continue once the main window is shown and the event loop
// should run.
Flow Main(AppContext& ctx, platform::SingleInstance& instance);

// Main up to the main window: Continue with the splash window still shown at
// the end of its steps, or EndProgram (the splash window closed).
class frmBusyStart;
struct StartupRun {
    Flow flow = Flow::EndProgram;
    frmBusyStart* splash = nullptr; // closes (and deletes) itself
};
StartupRun RunStartupSequence(AppContext& ctx, platform::SingleInstance& instance);

// The data work of start-up's later steps, in order: the student and family
// files opened, ages, class enrolment counts, reminders due today, the class
// comments and the class-data check, Memo2.txt, and the tuition recomputation
// of every student and family. Each step is announced to `before` first (the
// splash window shows it and waits there). EndProgram where a file cannot be
// opened or written.
enum class StartupStep {
    StudentFiles,
    FamilyFiles,
    Ages,
    ClassFiles,
    ClassData,
    Memo,
    Tuition,
    TuitionHalfway
};
// A switch of year or location runs the same work (atStart false) without
// looking for today's reminders again. A half-done posting is taken back
// first, unless the caller has done so already (postingsRecovered).
Flow StartupDataWork(AppContext& ctx, const std::function<void(StartupStep)>& before,
                     bool atStart = true, bool postingsRecovered = false);
// The data work of a switch to the year and location the saved settings name:
// the settings read again, the income date today, then StartupDataWork.
Flow YearSwitchWork(AppContext& ctx, const std::function<void(StartupStep)>& before);

} // namespace bv
