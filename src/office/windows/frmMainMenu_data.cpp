/*
 * Runs the menu items that deal with the data folder, picked by item name, and tells the caller
 * whether the name was one of them.
 */
#include "office/windows/frmMainMenu.h"

#include "core/dataimport.h"
#include "core/datafolder.h"
#include "core/windows/frmExplorer.h"

namespace bv {

// True means only that the name was known, not that the work succeeded. False means nothing was
// done, so the caller can try the name elsewhere.
bool frmMainMenu::dataFolderItem(const QString& name) {
    if (name == QLatin1String("mnuChangeDataFilePath")) {
        if (ChangeDataFilePath(ctx_) == Flow::EndProgram)
            exitProgram();
    } else if (name == QLatin1String("mnuUpdateFilesInInstalledFilePath")) {
        UpdateInstallationFolder(ctx_);
    } else if (name == QLatin1String("mnuImportData") || name == QLatin1String("mnuImportData2")) {
        ImportStudents(ctx_,
                       name == QLatin1String("mnuImportData") ? ImportKind::IntoEmptyLocation
                                                              : ImportKind::Appending,
                       [this] { return frmExplorer::pickImportFile(ctx_, this); });
    } else if (name == QLatin1String("mnuSetRegistrationNumbers")) {
        SetRegistrationNumbers(ctx_);
    } else {
        return false;
    }
    return true;
}

} // namespace bv
