#pragma once

#include "core/appcontext.h"
#include "core/flow.h"

#include <QString>
#include <QStringList>
#include <functional>

// The main window's utilities on the data folder as a whole: forgetting it so
// that the next start asks for it again, and refreshing the program folder's
// copies of its own files (a second computer run from a portable drive).
namespace bv {

// "Change Data File Path": after a Yes, UserPath.ini of the program folder is
// removed and the program is to end (EndProgram). Nothing in the data folder
// is touched.
Flow ChangeDataFilePath(AppContext& ctx);

// The copies of the installation update, each attempted: the data folder's
// *.dat and *.txt files into the program folder, then the sub-folders of its
// NonStud folder and that folder's own files into the program folder's
// NonStud. Returns what could not be copied, one line each; empty when all
// went. progress gets 25, 50, 75 and 90 as the steps end.
QStringList CopyDataFolderFiles(const QString& dataRoot, const QString& programFolder,
                                const std::function<void(int)>& progress = {});

// "Update Files in Installation Folder", with its questions and boxes.
void UpdateInstallationFolder(AppContext& ctx);

} // namespace bv
