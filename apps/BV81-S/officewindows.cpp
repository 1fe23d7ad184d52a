/*
 * Fills the context's navigator with the office program's windows. The work is one pass of calls
 * in which each window adds itself, given the navigator and, apart from the main window, the
 * context. Windows that may have to end the program also receive the endProgram callback. Nothing
 * is returned or checked here. The caller makes the navigator and the main window beforehand.
 */
#include "officewindows.h"

#include "core/windows/frmBrowse.h"
#include "core/windows/frmExplorer.h"
#include "core/windows/frmSelectDate.h"
#include "core/windows/navigator.h"
#include "income/windows/frmAcctLedger.h"
#include "income/windows/frmAdjust.h"
#include "income/windows/frmAdjustAll.h"
#include "income/windows/frmApportion1.h"
#include "income/windows/frmAuditLedgers.h"
#include "income/windows/frmChangeCharge.h"
#include "income/windows/frmChangePayment.h"
#include "income/windows/frmCharge.h"
#include "income/windows/frmIncomeCat.h"
#include "income/windows/frmNonStudent.h"
#include "income/windows/frmPayment.h"
#include "income/windows/frmStudentFamilyReceipts.h"
#include "office/windows/frmAbout.h"
#include "office/windows/frmBackUp.h"
#include "office/windows/frmCalc.h"
#include "office/windows/frmCode.h"
#include "office/windows/frmConfigMain.h"
#include "office/windows/officedialer.h"
#include "office/windows/frmMainMenu.h"
#include "office/windows/frmNewYear.h"
#include "office/windows/frmReminder.h"
#include "platform/qt/qtserial.h"
#include "receivables/windows/frmAR.h"
#include "receivables/windows/frmEFT.h"
#include "receivables/windows/frmGlobalCreditCards.h"
#include "recital/windows/frmRecital.h"
#include "records/windows/frmAddStudents2Class.h"
#include "records/windows/frmAdjustGrades.h"
#include "records/windows/frmAttend.h"
#include "records/windows/frmAttendRoster.h"
#include "records/windows/frmClassList.h"
#include "records/windows/frmClassMeasure.h"
#include "records/windows/frmClassMemo.h"
#include "records/windows/frmClasses.h"
#include "records/windows/frmEMailAddresses.h"
#include "records/windows/frmFRD.h"
#include "records/windows/frmSRD.h"
#include "records/windows/frmTuitionChange.h"
#include "reports/windows/frmCards.h"
#include "reports/windows/frmLabels.h"
#include "reports/windows/frmLists.h"
#include "reports/windows/frmQuery.h"
#include "reports/windows/frmReceiveEMail.h"

namespace bv {

void RegisterOfficeWindows(AppContext& ctx, frmMainMenu& mainWindow,
                           std::function<void()> endProgram) {
    // The context must already carry a navigator, because the pointer is followed without a test.
    // A context built with a null one, as the names-file program builds its own, cannot be used
    // here.
    Navigator& navigator = *ctx.navigator;
    // The main window already exists, so it registers through the object. The form classes below
    // register through static functions and need no instance yet.
    mainWindow.registerWith(navigator);
    frmSelectDate::registerWith(navigator, ctx);
    // The office program's callback only queues the exit and returns at once, so window code after
    // a call to endProgram still runs.
    frmSRD::registerWith(navigator, ctx, endProgram);
    frmFRD::registerWith(navigator, ctx);
    frmEMailAddresses::registerWith(navigator, ctx);
    frmClasses::registerWith(navigator, ctx, endProgram);
    frmClassList::registerWith(navigator, ctx);
    frmTuitionChange::registerWith(navigator, ctx);
    frmAdjustGrades::registerWith(navigator, ctx);
    frmAddStudents2Class::registerWith(navigator, ctx, endProgram);
    frmClassMeasure::registerWith(navigator, ctx, endProgram);
    frmClassMemo::registerWith(navigator, ctx);
    frmConfigMain::registerWith(navigator, ctx, endProgram);
    frmRecital::registerWith(navigator, ctx, endProgram);
    // From here through frmAbout no window is given endProgram. One that comes to need it must
    // take it in its registerWith and be passed it here.
    frmIncomeCat::registerWith(navigator, ctx);
    frmCharge::registerWith(navigator, ctx);
    frmChangeCharge::registerWith(navigator, ctx);
    frmAdjust::registerWith(navigator, ctx);
    frmPayment::registerWith(navigator, ctx);
    frmAcctLedger::registerWith(navigator, ctx);
    frmChangePayment::registerWith(navigator, ctx);
    frmApportion1::registerWith(navigator, ctx);
    frmAdjustAll::registerWith(navigator, ctx);
    frmAR::registerWith(navigator, ctx);
    frmGlobalCreditCards::registerWith(navigator, ctx);
    frmAuditLedgers::registerWith(navigator, ctx);
    frmEFT::registerWith(navigator, ctx);
    frmNonStudent::registerWith(navigator, ctx);
    frmStudentFamilyReceipts::registerWith(navigator, ctx);
    frmLabels::registerWith(navigator, ctx);
    frmLists::registerWith(navigator, ctx);
    frmBrowse::registerWith(navigator, ctx);
    frmExplorer::registerWith(navigator, ctx);
    frmCards::registerWith(navigator, ctx);
    frmQuery::registerWith(navigator, ctx);
    frmCode::registerWith(navigator, ctx);
    frmCalc::registerWith(navigator, ctx);
    frmReceiveEMail::registerWith(navigator, ctx);
    frmReminder::registerWith(navigator, ctx);
    frmAbout::registerWith(navigator, ctx);
    frmNewYear::registerWith(navigator, ctx, endProgram);
    frmBackUp::registerWith(navigator, ctx, endProgram);
    // The serial line is created here and handed over as a shared pointer. This function keeps no
    // copy, so the line lives only as long as the dialer's side holds it.
    RegisterOfficeDialer(navigator, ctx, std::make_shared<platform::QtSerialLine>());
    // endProgram is still needed this late, so the calls above pass it on without std::move.
    // Moving it earlier could leave this window with an empty callback.
    frmAttend::registerWith(navigator, ctx, endProgram);
    frmAttendRoster::registerWith(navigator, ctx);
}

} // namespace bv
