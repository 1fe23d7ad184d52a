/*
 * Fills a folder tree and a file list straight from the disk. Each item made here keeps its full
 * path as user data in column 0, where EntryPath reads it back, so the text shown can be a bare
 * name. Both are snapshots: a change on the disk shows only when they are filled again.
 */
#include "core/windows/foldertree.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>

namespace bv {

QString EntryPath(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QTreeWidgetItem* FillFolderTree(QTreeWidget* tree, const QString& root, const QStringList& leaveOut) {
    tree->clear();
    auto* top = new QTreeWidgetItem(tree, {QDir::toNativeSeparators(root)});
    top->setData(0, Qt::UserRole, root);
    ScanFolder(root, top, leaveOut);
    top->setExpanded(true);
    return top;
}

void ScanFolder(const QString& path, QTreeWidgetItem* parent, const QStringList& leaveOut) {
    const QFileInfoList dirs = QDir(path).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& d : dirs) {
        // Skipped before the recursion, so the whole branch below goes too.
        if (leaveOut.contains(d.fileName(), Qt::CaseInsensitive))
            continue;
        auto* node = new QTreeWidgetItem(parent, {d.fileName()});
        node->setData(0, Qt::UserRole, d.absoluteFilePath());
        ScanFolder(d.absoluteFilePath(), node, leaveOut);
    }
}

void SetUpFileList(QTreeWidget* list) {
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("File Date")});
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void ListFolderFiles(QTreeWidget* list, const QString& folder, const QString& dateFormat) {
    // Sorting is off while rows are added, or each one would be sorted in as it came. Turning it
    // on again sorts once, by the column the user last chose.
    list->setSortingEnabled(false);
    list->clear();
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QTreeWidgetItem(list, {f.fileName(), f.lastModified().date().toString(dateFormat)});
        item->setData(0, Qt::UserRole, f.absoluteFilePath());
    }
    list->setSortingEnabled(true);
}

} // namespace bv
