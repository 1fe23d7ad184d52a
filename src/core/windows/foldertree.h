#pragma once

#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

// The folder tree and file list of the file browsers: one node per folder,
// its full path kept with it; the files of a folder with their dates.
namespace bv {

// The full path a node or file entry stands for.
QString EntryPath(const QTreeWidgetItem* item);

// The tree's root node, its text the folder's path, and every folder below it.
// Folders named in leaveOut (letter case ignored) are not offered, nor what is below them.
QTreeWidgetItem* FillFolderTree(QTreeWidget* tree, const QString& root, const QStringList& leaveOut = {});
// Adds one node per sub-folder of path under parent, depth first, each added
// before its own sub-folders. Links are not followed (a link to a folder
// above would never end).
void ScanFolder(const QString& path, QTreeWidgetItem* parent, const QStringList& leaveOut = {});

// A two-column report list, "File Name" and "File Date", sorted by a click
// on a column heading.
void SetUpFileList(QTreeWidget* list);
// The list emptied and filled with the folder's files, each with its
// last-modified date in dateFormat (Qt's date format).
void ListFolderFiles(QTreeWidget* list, const QString& folder, const QString& dateFormat);

} // namespace bv
